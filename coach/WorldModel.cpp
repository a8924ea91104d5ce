/*
 * Keeps the coach's picture of the game as a bounded list of situations, oldest first. init must
 * succeed before anything else, since see and hear input is dropped while the list is empty. Each
 * see message appends a situation converted to the own team's frame, and referee messages then
 * change the newest entry in place. Receipts and sent actions update counters and player types,
 * analysePlayerTypes compares the last two situations, and the say methods encode the newest
 * situation or a formation as text.
 */
#include "coach/WorldModel.h"

#include "coach/Action.h"
#include "coach/CoachMessageWriter.h"
#include "coach/Configuration.h"
#include "coach/Globals.h"
#include "coach/Math.h"
#include "coach/PlayerTypes.h"
#include "common/BitStringCoder.h"

#include <algorithm>
#include <cmath>
#include <iostream>

namespace {

// The server's play-mode words; a word's position is its PLAY_MODE.
char const* const PLAY_MODE_WORDS[] = {
    "before_kick_off",        "time_over",              "play_on",             "kick_off_l",
    "kick_off_r",             "kick_in_l",              "kick_in_r",           "free_kick_l",
    "free_kick_r",            "corner_kick_l",          "corner_kick_r",       "goal_kick_l",
    "goal_kick_r",            "goal_l",                 "goal_r",              "drop_ball",
    "offside_l",              "offside_r",              "penalty_kick_l",      "penalty_kick_r",
    "first_half_over",        "pause",                  "human_judge",         "foul_charge_l",
    "foul_charge_r",          "foul_push_l",            "foul_push_r",         "foul_multiple_attack_l",
    "foul_multiple_attack_r", "foul_ballout_l",         "foul_ballout_r",      "back_pass_l",
    "back_pass_r",            "free_kick_fault_l",      "free_kick_fault_r",   "catch_fault_l",
    "catch_fault_r",          "indirect_free_kick_l",   "indirect_free_kick_r", "penalty_setup_l",
    "penalty_setup_r",        "penalty_ready_l",        "penalty_ready_r",     "penalty_taken_l",
    "penalty_taken_r",        "penalty_miss_l",         "penalty_miss_r",      "penalty_score_l",
    "penalty_score_r",        "goalie_catch_ball_l",    "goalie_catch_ball_r"};

constexpr int PLAYERS_PER_TEAM = 11;
constexpr int UNKNOWN_COUNT = 100;  // a player id out of range stops the counting
constexpr double LEAST_MOVE_FOR_TYPE = 0.1;  // shorter moves tell too little about a type
constexpr double NO_TYPE_DIFFERENCE = 100.0;

// Mode 2 goes with an absent pointing direction; playerFromSeen changes it to 0 once it can
// compute one.
pointToStruct notPointing() { return pointToStruct{2, 0.0, Vector(), globalConf.point_to_duration}; }

}  // namespace

WorldModel::WorldModel()
    : history(), field(), playOnStartTime(0), cyclesSinceRefereeMessage(0), cyclesSinceSay(0),
      saysSinceRefereeMessage(0), cyclesSinceSubstitution(0), saysUsed(0), predicted(), empty() {}

Player WorldModel::restingPlayer(PLAYER_ID id, Vector const& position) {
  return Player(id, position, Vector(0.0, 0.0), 0.0, 0.0, notPointing(), UNDEF_PLAYER, 0, VIEW_NORMAL, VIEW_HIGH,
                globalConf.stamina_max, globalConf.effort_max, globalConf.recover_init, false);
}

// Players with a placeholder id cannot be told apart, so they are appended until the list holds
// maxPlayerCount entries. An identified player replaces the entry with the same id and keeps its
// place in the list; the limit does not apply to it.
void WorldModel::addPlayer(Situation& situation, Player const& player) {
  if (player.id == UNKNOWN_OPPONENT || player.id == UNKNOWN_TEAMMATE || player.id == UNDEF_PLAYER) {
    if (static_cast<int>(situation.players.size()) < globalConf.maxPlayerCount) situation.players.push_back(player);
    return;
  }
  for (Player& known : situation.players) {
    if (known.id == player.id) {
      known = player;
      return;
    }
  }
  situation.players.push_back(player);
}

// Both checks come before any change, so a failed init leaves an existing history as it was. An
// unreadable play mode is not a failure and becomes BEFORE_KICK_OFF.
bool WorldModel::init() {
  if (globalConf.playingSide == 2) {
    std::cerr << "WM::init --> Playingside is not defined!" << std::endl;
    return false;
  }
  if (globalConf.worldModelHistory < 1) {
    std::cerr << "WM::init --> worldModelHistory < 1!" << std::endl;
    return false;
  }
  PLAY_MODE mode = parsePlayMode(globalConf.playModeWord);
  if (mode == UNDEF_PLAY_MODE) {
    std::cerr << "WM::init --> playMode == UNDEF_PLAY_MODE! Setting to BEFORE_KICK_OFF!" << std::endl;
    mode = BEFORE_KICK_OFF;
  }
  field = Field();
  Situation start(0, mode);
  start.ball = Ball(Vector(0.0, 0.0), Vector(0.0, 0.0));
  // At most a team's worth of players per side are placed.
  int const own = std::min(globalConf.numberOfOwnPlayers, PLAYERS_PER_TEAM);
  int const opponents = std::min(globalConf.numberOfOpponents, PLAYERS_PER_TEAM);
  // Teammate j gets the id 11 + j, so 12 to 22, and stands at x = -3 to -33. Opponents get 0 to 10
  // and stand mirrored on the positive side.
  for (int j = 1; j <= own; ++j) {
    addPlayer(start, restingPlayer(static_cast<PLAYER_ID>(11 + j), Vector(-3.0 * j, 37.0)));
  }
  for (int c = 0; c < opponents; ++c) {
    addPlayer(start, restingPlayer(static_cast<PLAYER_ID>(c), Vector(3.0 * (c + 1), 37.0)));
  }
  // The list starts full of equal copies, so looking back works from the first cycle on.
  history.assign(static_cast<std::size_t>(globalConf.worldModelHistory), start);
  return true;
}

// Offset 0 is the newest situation, and a negative offset goes back but stops at the oldest: with
// three entries, -5 gives the same as -2. A positive offset simulates a copy of the newest. That
// copy lives in one member, so the next call with a positive offset overwrites what an earlier
// pointer shows. Pointers into the history hold until their entry is trimmed.
Situation* WorldModel::situation(int offset) {
  if (history.empty()) return &empty;
  if (offset > 0) {
    predicted = history.back();
    predicted.simulate(offset);
    return &predicted;
  }
  std::list<Situation>::reverse_iterator entry = history.rbegin();
  // The offset is widened before the minus sign because the smallest int has no positive
  // counterpart.
  for (int back = 0; back < -static_cast<long long>(offset) && std::next(entry) != history.rend(); ++back) ++entry;
  return &*entry;
}

PLAY_MODE WorldModel::parsePlayMode(std::string const& word) const {
  // These two words have no table entry of their own; a foul by one side is treated as a free kick
  // for the other.
  if (word == "foul_l") return FREE_KICK_R;
  if (word == "foul_r") return FREE_KICK_L;
  int const count = static_cast<int>(sizeof(PLAY_MODE_WORDS) / sizeof(PLAY_MODE_WORDS[0]));
  // The index is cast straight to PLAY_MODE, so the word table and the enum must be changed
  // together.
  for (int mode = 0; mode < count; ++mode) {
    if (word == PLAY_MODE_WORDS[mode]) return static_cast<PLAY_MODE>(mode);
  }
  std::cerr << "WM::parsePlayMode --> unknown PlayMode : " << word << std::endl;
  return UNDEF_PLAY_MODE;
}

Vector WorldModel::toOwnFrame(Vector const& seen) {
  // Negating UNDEF_VALUE would give a number that no longer equals the marker, so an undefined
  // vector is returned before any sign changes.
  if (!seen.isDefined()) return Vector();
  // Side 0 mirrors y and the other side mirrors x: a seen (10,5) becomes (10,-5) or (-10,5).
  if (globalConf.playingSide == 0) return Vector(seen.x, -seen.y);
  return Vector(-seen.x, seen.y);
}

double WorldModel::toOwnDirection(double seenDirection) {
  if (seenDirection == UNDEF_VALUE) return Math::normalizeAngle(UNDEF_VALUE);
  double const base = globalConf.playingSide == 0 ? 0.0 : 180.0;
  // Matches the mirroring in toOwnFrame: a seen direction of 30 becomes -30 for side 0 and 150 for
  // the other side, before normalizing.
  return Math::normalizeAngle(base - seenDirection);
}

// Number 7 gives 18 for the own team and 6 for the opponents. The sum is formed in long long so
// that an extreme number cannot overflow; the callers check the range.
long long WorldModel::seenPlayerId(seenPlayerStruct const& seen) {
  bool const own = seen.teamName == globalConf.teamName;
  return own ? static_cast<long long>(seen.uniformNumber) + 11 : static_cast<long long>(seen.uniformNumber) - 1;
}

Player WorldModel::playerFromSeen(seenPlayerStruct const& seen, long long wideId, Situation const& newest) const {
  PLAYER_ID const id = wideId >= 0 && wideId <= UNDEF_PLAYER ? static_cast<PLAYER_ID>(wideId) : UNDEF_PLAYER;
  bool const bothDefined = seen.bodyDirection != UNDEF_VALUE && seen.neckDirection != UNDEF_VALUE;
  double const body = toOwnDirection(seen.bodyDirection);
  // The seen neck direction is relative to the body, so both are needed for the absolute one. The
  // pointing direction below is added to the body in the same way.
  double const neck = toOwnDirection(bothDefined ? seen.bodyDirection + seen.neckDirection : UNDEF_VALUE);
  pointToStruct pointing = notPointing();
  pointing.timer = 0;
  if (seen.pointingDirection != UNDEF_VALUE && seen.bodyDirection != UNDEF_VALUE) {
    pointing.mode = 0;
    pointing.direction = toOwnDirection(seen.bodyDirection + seen.pointingDirection);
  }
  int tackling = 0;
  if (seen.tackling) {
    Player const* before = newest.findPlayer(id);
    // The full tackle_cycles are set when the tackle first shows; while the player was already
    // tackling in the newest stored situation, the value is 1.
    tackling = before != nullptr && before->tackling ? 1 : globalConf.tackle_cycles;
  }
  return Player(id, toOwnFrame(seen.position), toOwnFrame(seen.velocity), neck, body, pointing, UNDEF_PLAYER,
                tackling, VIEW_NORMAL, VIEW_HIGH, globalConf.stamina_max, globalConf.effort_max,
                globalConf.recover_init, seen.goalie);
}

void WorldModel::processSeeInfo(seenBallStruct const& ball, std::list<seenPlayerStruct> const& players, int time) {
  if (history.empty()) return;
  Situation const& newest = history.back();
  // Starting from a copy carries over what a see message does not bring, such as the play mode and
  // the goals.
  Situation next = newest;
  next.time = time;
  next.ball = Ball(toOwnFrame(ball.position), toOwnFrame(ball.velocity));
  next.players.clear();
  int ownCount = 0;
  int opponentCount = 0;
  for (seenPlayerStruct const& seen : players) {
    long long const id = seenPlayerId(seen);
    if (id >= FIRST_TEAMMATE && id <= LAST_TEAMMATE) {
      ++ownCount;
    } else if (id >= FIRST_OPPONENT && id <= LAST_OPPONENT) {
      ++opponentCount;
    } else {
      std::cerr << "WorldModel::processSeeInfo --> Unknown player in SeeInfo! id = " << id << std::endl;
      // Both counts are raised because the player's team is in doubt; later increments keep them
      // above the limit of 12 tested below.
      ownCount = UNKNOWN_COUNT;
      opponentCount = UNKNOWN_COUNT;
    }
    // Appended directly and not through addPlayer, so the list keeps the order of the message and
    // an unknown player is stored too.
    next.players.push_back(playerFromSeen(seen, id, newest));
  }
  // The team sizes follow what is seen once the newest mode is no longer BEFORE_KICK_OFF; until
  // then the configured sizes stay.
  if (ownCount < 12 && opponentCount < 12 && newest.playMode != BEFORE_KICK_OFF) {
    globalConf.numberOfOwnPlayers = ownCount;
    globalConf.numberOfOpponents = opponentCount;
    globalConf.maxPlayerCount = ownCount + opponentCount;
  }
  history.push_back(next);
  // With a history of one entry the trimming removes the situation that newest refers to, so that
  // reference must not be used from here on.
  std::size_t const keep = static_cast<std::size_t>(std::max(1, globalConf.worldModelHistory));
  while (history.size() > keep) history.pop_front();
  // These count see messages, not game time.
  ++cyclesSinceRefereeMessage;
  ++cyclesSinceSay;
  ++cyclesSinceSubstitution;
}

void WorldModel::processHearMessage(hearMessageStruct const& message, int time) {
  // Messages from senders other than 0 are ignored, and an unknown word below returns before any
  // counter is reset.
  if (message.sender != 0 || history.empty()) return;
  PLAY_MODE const mode = parsePlayMode(message.message);
  if (mode == UNDEF_PLAY_MODE) {
    std::cerr << "WM::processHearMessage --> ignoring UNDEF_PLAY_MODE!" << std::endl;
    return;
  }
  Situation& newest = history.back();
  newest.setPlayMode(mode);
  if (mode == PLAY_ON) playOnStartTime = newest.time;
  cyclesSinceRefereeMessage = 0;
  saysSinceRefereeMessage = 0;
  long long const halfTimes = 2LL * globalConf.half_time;
  // With a half_time of 3000 the condition can hold at 6000, 12000 and so on. The test for a
  // positive half_time must precede the modulo, which would otherwise divide by zero.
  if (mode != BEFORE_KICK_OFF && mode != TIME_OVER && globalConf.half_time > 0 && time > 0 && time % halfTimes == 0) {
    // Subtracting instead of zeroing can take the counter below 0: 100 used with a limit of 128
    // leaves -28.
    saysUsed -= globalConf.say_coach_cnt_max;
  }
  // The side decides whose score the number is: for side 0, GOAL_L sets the own goals and GOAL_R
  // the opponent's.
  if (mode == GOAL_L) {
    (globalConf.playingSide == 1 ? newest.opponentGoals : newest.ownGoals) = message.goals;
  } else if (mode == GOAL_R) {
    (globalConf.playingSide != 0 ? newest.ownGoals : newest.opponentGoals) = message.goals;
  }
}

void WorldModel::updateWithAction(receiptStruct const& receipt) {
  switch (receipt.kind) {
    case 4:
      ++saysUsed;
      ++saysSinceRefereeMessage;
      globalConf.sayFormation = false;
      break;
    case 5: {
      // An invalid type returns here, before it can reach the type table or the substitution
      // count.
      if (!PlayerTypes::isValidType(receipt.playerType)) {
        std::cerr << "WorldModel::updateWithAction --> unknown player type " << receipt.playerType << " ignored!"
                  << std::endl;
        return;
      }
      long long const id = static_cast<long long>(receipt.uniformNumber) + 11;
      bool const hasSlot = (id >= FIRST_TEAMMATE && id <= LAST_TEAMMATE) || (id >= FIRST_OPPONENT && id <= LAST_OPPONENT);
      if (hasSlot) {
        globalPlayerTypes.setTypeOfPlayer(static_cast<int>(id), receipt.playerType, true);
      } else {
        std::cerr << "referenced thePlayerMap with undef PlayerId\n";
      }
      // Changes made before kick-off do not count as substitutions.
      if (!history.empty() && history.back().playMode != BEFORE_KICK_OFF) ++globalPlayerTypes.substitutionCount;
      break;
    }
    case 2:
      std::cout << "WorldModel::updateWithAction --> Ab jetzt kommen " << (receipt.eyeOn ? "" : "keine ")
                << "SeeInfos!" << std::endl;
      break;
    default:
      break;
  }
}

// The waiting counters restart on sending, while the number of says used rises only with the
// receipt in updateWithAction.
void WorldModel::registerSentAction(Action const& action) {
  if (action.kind == SAY_FREEFORM) cyclesSinceSay = 0;
  if (action.kind == CHANGE_PLAYER_TYPE) cyclesSinceSubstitution = 0;
}

bool WorldModel::collision(Player const& player) {
  Situation const& newest = *situation(0);
  double const ownSize = globalPlayerTypes.player_size[player.type()];
  double const ballDistance = (player.position - newest.ball.position).length();
  // Contact means a gap below 0.01 between the edges. Two players of size 0.3 at a distance of
  // 0.605 have a gap of 0.005 and count as touching. An undefined ball position yields a huge
  // distance and so no contact.
  if (ballDistance - ownSize - globalConf.ball_size < 0.01) return true;
  for (Player const& other : newest.players) {
    if (other.id == player.id) continue;
    double const distance = (player.position - other.position).length();
    if (distance - ownSize - globalPlayerTypes.player_size[other.type()] < 0.01) return true;
  }
  return false;
}

// Belongs after processSeeInfo, which supplies the newer of the two situations. With a history of
// one entry both are the same object, no player has moved and nothing is inferred.
void WorldModel::analysePlayerTypes() {
  if (history.empty() || newest().playMode != PLAY_ON) return;
  Situation const& current = *situation(0);
  Situation const& before = *situation(-1);
  for (Player const& player : current.players) inferPlayerType(player, before, current.time);
}

bool WorldModel::isOnField(Vector const& position) const {
  return std::fabs(position.x) <= field.length / 2.0 && std::fabs(position.y) <= field.width / 2.0;
}

// Unless pushed, a player's speed after a cycle is its type's player_decay
// times the distance it moved in that cycle; the global view is exact.
void WorldModel::inferPlayerType(Player const& player, Situation const& before, int time) {
  Player const& previous = *before.playerWithId(player.id);
  double const moved = (player.position - previous.position).length();
  if (moved <= LEAST_MOVE_FOR_TYPE) return;
  // A referee message sets the counter to 0 and the next see message makes it 1, so the first
  // situation after a message is left out, as are players in contact or off the field.
  if (cyclesSinceRefereeMessage <= 1 || collision(player) || !isOnField(player.position)) return;
  // A speed of 0.2 after a move of 0.5 gives 0.4, and the type whose player_decay lies nearest is
  // chosen. On a tie the strict comparison keeps the lower type number.
  double const ratio = player.velocity.length() / moved;
  int chosen = -1;
  double best = NO_TYPE_DIFFERENCE;
  for (int type = 0; type < PlayerTypes::TYPE_COUNT; ++type) {
    double const difference = std::fabs(globalPlayerTypes.player_decay[type] - ratio);
    if (difference < best) {
      best = difference;
      chosen = type;
    }
  }
  if (chosen < 0) {
    std::cerr << "Es konnte kein Spielertyp ermittelt werden!" << std::endl;
    return;
  }
  // A type already known is left as it is, whether it came from a receipt or an earlier inference.
  if (globalPlayerTypes.isTypeKnown(player.id)) return;
  globalPlayerTypes.setTypeOfPlayer(player.id, chosen, true);
  std::cerr << "Player with id = " << player.id << "  type = " << chosen << "\t" << time << std::endl;
}

Situation const& WorldModel::newest() const { return history.empty() ? empty : history.back(); }

std::string WorldModel::sayText(char const* function, std::string const& bits) {
  std::string const text = BitStringCoder::bitStringToSayString(bits);
  // The limit applies to the encoded text, not to the bits. A negative limit is raised to 0 first,
  // as the cast to an unsigned type would turn it into a huge one.
  if (text.size() > static_cast<std::size_t>(std::max(globalConf.say_coach_msg_size, 0))) {
    std::cerr << "WorldModel(Coach)::" << function << " --> message.length(" << text.size() << ") > say_coach_msg_size("
              << globalConf.say_coach_msg_size << ")" << std::endl;
    return "";
  }
  return text;
}

std::string WorldModel::saySituation(CoachMessageLayout::COACH_MESSAGE_TYPE kind) const {
  std::string bits;
  // An unknown kind gives an empty string, the same answer as a text that is too long.
  if (!CoachMessageWriter::writeSituation(kind, newest(), bits)) {
    std::cerr << "WorldModel(Coach)::saySituation --> Unknown MESSAGE_TYPE = " << static_cast<int>(kind)
              << std::endl;
    return "";
  }
  return sayText("saySituation", bits);
}

std::string WorldModel::sayFormation(std::string const& name) const {
  std::string bits;
  CoachMessageWriter::writeFormation(name, bits);
  return sayText("sayFormation", bits);
}
