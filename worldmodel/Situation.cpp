/*
 * Holds and advances one snapshot of a football match: setters and the forward model change
 * players, ball and play mode, and the queries read them. An action is applied with
 * updateWithAction while the stored bodyInfo still has the old counters, and simulate then moves
 * players, ball and time forward together. Questions about who gets to the ball first share one
 * cache that is filled lazily by estimateStepsToBall, so code that changes players or ball has to
 * clear cacheValid. The cache stores positions in the player list, not pointers, which ties it to
 * the list's current order.
 */
#include "worldmodel/Situation.h"

#include "player/Configuration.h"
#include "player/Log.h"
#include "player/Math.h"
#include "player/TableData.h"
#include "server/Action.h"
#include "worldmodel/Field.h"
#include "worldmodel/PlayerTypes.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <vector>

Player const Situation::theUndefPlayer;
Situation::PlayerList::iterator const Situation::PlayerNullIterator{};

namespace {

// simulate cuts larger requests to this limit, and time and simStep then advance by the cut number
// too.
constexpr int MAX_SIMULATED_CYCLES = 100;
// Reverses a velocity and keeps a tenth of it: (2.0, 0.0) becomes (-0.2, 0.0).
constexpr double COLLISION_VELOCITY_FACTOR = -0.1;
// Limits both the ball's speed and each of its coordinates; values beyond it are treated as
// unusable by estimateStepsToBall.
constexpr double BALL_SANITY_BOUND = 1000.0;

// Side a play mode favours: 0 left, 1 right, 2 neither.
int favouredSide(PLAY_MODE mode, int time) {
  // Modes named after a fault or a goal stand under the other side: OFFSIDE_R and GOAL_R both
  // return 0, because the left side plays the ball next.
  switch (mode) {
    case KICK_OFF_L: case KICK_IN_L: case FREE_KICK_L: case CORNER_KICK_L: case GOAL_KICK_L:
    case GOAL_R: case OFFSIDE_R: case PENALTY_KICK_L: case BACK_PASS_R: case FREE_KICK_FAULT_R:
    case CATCH_FAULT_R: case INDIRECT_FREE_KICK_L: case PENALTY_SETUP_L: case PENALTY_READY_L:
    case PENALTY_TAKEN_L: case PENALTY_MISS_R: case PENALTY_SCORE_R: case GOALIE_CATCH_BALL_L:
    case CATCH_BALL_AND_FREE_KICK_L:
      return 0;
    case KICK_OFF_R: case KICK_IN_R: case FREE_KICK_R: case CORNER_KICK_R: case GOAL_KICK_R:
    case GOAL_L: case OFFSIDE_L: case PENALTY_KICK_R: case BACK_PASS_L: case FREE_KICK_FAULT_L:
    case CATCH_FAULT_L: case INDIRECT_FREE_KICK_R: case PENALTY_SETUP_R: case PENALTY_READY_R:
    case PENALTY_TAKEN_R: case PENALTY_MISS_L: case PENALTY_SCORE_L: case GOALIE_CATCH_BALL_R:
    case CATCH_BALL_AND_FREE_KICK_R:
      return 1;
    case BEFORE_KICK_OFF: {
      // The left side kicks off in the first half, the right side in the second.
      long long const halfCycles = static_cast<long long>(Configuration::instance()->half_time) * 10;
      // Keeps the division below from dividing by zero. With a half_time of 300 a half has 3000
      // cycles, so time 2999 gives 0, 3000 gives 1 and 6000 gives 0 again.
      if (halfCycles <= 0) return 0;
      return (time / halfCycles) % 2 == 0 ? 0 : 1;
    }
    default:
      return 2;
  }
}

// In these modes simulate leaves time as it is, while simStep still counts on.
bool timeStands(PLAY_MODE mode) {
  return mode == BEFORE_KICK_OFF || mode == TIME_OVER || mode == GOAL_L || mode == GOAL_R;
}

bool isCatchFreeKick(PLAY_MODE mode) {
  return mode == CATCH_BALL_AND_FREE_KICK_L || mode == CATCH_BALL_AND_FREE_KICK_R;
}

// The unknown ids can belong to several players at once, so they cannot identify the entry to
// replace in setPlayer.
bool isKnownId(PLAYER_ID id) {
  return id != UNKNOWN_OPPONENT && id != UNKNOWN_TEAMMATE && id != UNDEF_PLAYER;
}

Vector polar(double length, double direction) {
  return Vector(length, direction, Vector::POLAR, Vector::DEGREES);
}

// An undefined velocity passes through unscaled and so stays recognisable as undefined.
Vector scaledIfDefined(Vector const& v, double factor) { return v.isDefined() ? v * factor : v; }

std::string actionText(Action const& action) {
  std::ostringstream text;
  text << "( Action for simStep " << action.cycle;
  if (action.type == UNDEF_ACTION)
    text << " none )";
  else
    text << " message: " << action.commandString() << " )";
  return text.str();
}

void reportLostAction(Action const& action) { logError("updateWithAction", "Action was lost " + actionText(action)); }

}  // namespace

Situation::Situation(int step, int gameTime, PLAY_MODE mode)
    : simStep(step),
      time(gameTime),
      playMode(mode),
      initiative(0),
      players(),
      ball(),
      relBall(),
      lastKickerId(UNDEF_PLAYER),
      setPlayTakerId(UNDEF_PLAYER),
      theCyclesUntilBallCatchable(0),
      bodyInfo(),
      cacheValid(false),
      nearestTeammateIndex(NO_ENTRY),
      secondNearestTeammateIndex(NO_ENTRY),
      nearestOpponentIndex(NO_ENTRY),
      secondNearestOpponentIndex(NO_ENTRY),
      opponentRestingBallIndex(NO_ENTRY),
      steps{NOT_REACHED, NOT_REACHED, NOT_REACHED, NOT_REACHED, NOT_REACHED, NOT_REACHED},
      scores{0, 0},
      selfCorrection(0.0, 0.0),
      creationTime(UniTime::now()),
      updateTime(),
      ballPosUpdated(false),
      ballVelUpdated(false),
      seeIntegrated(false),
      ballCollision(false),
      lastPlayModeChange(-1),
      changeCounter(-1) {
  // Needs playMode and time to be set already. It also raises changeCounter from -1 to 0 and
  // replaces the placeholder value of initiative.
  calculateInitiative();
}

// Relies on the order of the ids. Each range ends with its unknown id, so a player whose number is
// not known still counts for its team.
TEAM_ID Situation::teamOf(PLAYER_ID id) {
  if (id >= TEAMMATE_1 && id <= UNKNOWN_TEAMMATE) return OWN_TEAM;
  if (id >= OPPONENT_1 && id <= UNKNOWN_OPPONENT) return OPPONENT_TEAM;
  return NO_TEAM;
}

// Returns the first match in list order, which matters for the unknown ids, as several entries may
// carry them; end() means no match.
Situation::PlayerList::iterator Situation::findPlayer(PLAYER_ID id) {
  return std::find_if(players.begin(), players.end(), [id](Player const& p) { return p.id == id; });
}

Situation::PlayerList::const_iterator Situation::findPlayer(PLAYER_ID id) const {
  return std::find_if(players.begin(), players.end(), [id](Player const& p) { return p.id == id; });
}

// Walks the list, since it has no random access. An index past the end is answered like a negative
// one.
Player const& Situation::playerAt(int index) const {
  if (index < 0) return theUndefPlayer;
  int position = 0;
  for (Player const& p : players) {
    if (position == index) return p;
    ++position;
  }
  return theUndefPlayer;
}

void Situation::calculateInitiative() {
  ++changeCounter;
  if (playMode == PLAY_ON) {
    initiative = BOTH_TEAMS;
    return;
  }
  // A mode that favours neither side gives 2, which equals no playing side of 0 or 1, so the
  // initiative goes to OPPONENT_TEAM.
  int const side = favouredSide(playMode, time);
  initiative = side == Configuration::instance()->playingSide ? OWN_TEAM : OPPONENT_TEAM;
}

// Chooses its branch from the stored mode and the new one together, so playMode must keep its old
// value until a branch replaces it. The stored result can differ from the mode passed in.
void Situation::setPlayMode(PLAY_MODE mode) {
  ++changeCounter;
  if (mode != playMode) lastPlayModeChange = simStep;
  // Any interruption ends the ban on a second touch. Only the change to PLAY_ON further down can
  // name a new taker.
  if (mode != PLAY_ON) setPlayTakerId = UNDEF_PLAYER;

  bool stopBall = true;
  // A free kick that follows the goalie's catch is stored as the combined mode. That mode makes
  // simulate carry the ball with the goalie instead of letting it roll.
  bool const catchFreeKick = (playMode == GOALIE_CATCH_BALL_L && mode == FREE_KICK_L) ||
                             (playMode == GOALIE_CATCH_BALL_R && mode == FREE_KICK_R);
  bool const catchAgain = (playMode == CATCH_BALL_AND_FREE_KICK_L && mode == GOALIE_CATCH_BALL_L) ||
                          (playMode == CATCH_BALL_AND_FREE_KICK_R && mode == GOALIE_CATCH_BALL_R);
  if (catchFreeKick) {
    playMode = mode == FREE_KICK_L ? CATCH_BALL_AND_FREE_KICK_L : CATCH_BALL_AND_FREE_KICK_R;
  } else if (catchAgain) {
    // The goalie still holds the ball.
  } else if (playMode == PLAY_ON && mode != PLAY_ON) {
    lastKickerId = UNDEF_PLAYER;
    playMode = mode;
  } else if (mode == BEFORE_KICK_OFF) {
    // A half starts with ball and players reset, no last kicker and no remaining catch ban.
    ball.halfTimeReset(time);
    for (Player& p : players) p.halfTimeReset(time);
    lastKickerId = UNDEF_PLAYER;
    theCyclesUntilBallCatchable = 0;
    playMode = BEFORE_KICK_OFF;
  } else {
    // Has to run before playMode is overwritten, because the old mode tells whose set play it was:
    // going from KICK_IN_L to PLAY_ON with playingSide 0 records one of our players as the taker.
    if (mode == PLAY_ON && playMode != PLAY_ON &&
        favouredSide(playMode, time) == Configuration::instance()->playingSide)
      noteSetPlayTaker();
    playMode = mode;
    // Only a change to PLAY_ON, or staying in it, lets the ball keep its velocity.
    stopBall = mode != PLAY_ON;
  }

  if (stopBall) {
    ball.vel = Vector(0.0, 0.0);
    ball.velConf = confidence(time, 0.0, 1.0);
    // Who reaches the ball first changes with it.
    cacheValid = false;
  }
  // Comes last because it derives the initiative from the final playMode.
  calculateInitiative();
}

int Situation::score(TEAM_ID team) const {
  if (team == OWN_TEAM) return scores[0];
  if (team == OPPONENT_TEAM) return scores[1];
  logError("score", "Situation::score --> Called with wrong teamId --> returning 0");
  return 0;
}

// A wrong team is logged and leaves both scores unchanged, though changeCounter has already gone
// up.
void Situation::setScore(TEAM_ID team, int goals) {
  ++changeCounter;
  if (team == OWN_TEAM) {
    scores[0] = goals;
  } else if (team == OPPONENT_TEAM) {
    scores[1] = goals;
  } else {
    std::ostringstream text;
    text << "Situation::setScore --> Called with wrong TeamId = " << static_cast<int>(team);
    logError("setScore", text.str());
  }
}

// Returns the first goalie of the team in list order. A missing one is not logged, unlike in
// playerWithId.
Player const& Situation::goalie(TEAM_ID team) const {
  for (Player const& p : players)
    if (p.goalie && teamOf(p.id) == team) return p;
  return theUndefPlayer;
}

// The reference points into the player list, so a later setPlayer for the same id changes what the
// caller sees through it.
Player const& Situation::playerWithId(PLAYER_ID id) const {
  PlayerList::const_iterator it = findPlayer(id);
  if (it != players.end()) return *it;
  std::ostringstream text;
  text << " Situation::playerWithId --> No player with id = " << static_cast<int>(id) << " in situation! ( "
       << (id > 10 ? "teammate " : "opponent ") << Action::uniformNumber(id) << " )  "
       << "  myId = " << static_cast<int>(Configuration::instance()->myId);
  logError("playerWithId", text.str());
  return theUndefPlayer;
}

Player const& Situation::myself() const { return playerWithId(Configuration::instance()->myId); }

// Known ids replace their entry or are appended. Unknown ids are appended while there is room:
// with a maxPlayerCount of 22 and 21 entries, an UNKNOWN_OPPONENT becomes the 22nd, and the next
// one overwrites the first UNKNOWN_OPPONENT in the list. A full list still grows when no entry has
// the id.
void Situation::setPlayer(Player const& player) {
  ++changeCounter;
  cacheValid = false;
  bool const full = static_cast<int>(players.size()) >= Configuration::instance()->maxPlayerCount;
  if (isKnownId(player.id) || full) {
    PlayerList::iterator it = findPlayer(player.id);
    if (it != players.end()) {
      *it = player;
      return;
    }
  }
  ++changeCounter;
  cacheValid = false;
  players.push_back(player);
}

void Situation::setBall(Ball const& newBall) {
  ++changeCounter;
  cacheValid = false;
  ball = newBall;
  updateRelativeBall();
}

void Situation::updateRelativeBall() {
  ++changeCounter;
  computeRelativeBall();
}

// Turns the offset to the ball into the own body's frame: standing at (0, 0) and facing 90
// degrees, a ball at (0, 5) has the relative position (5, 0). The velocity is just the difference
// of both velocities and keeps the field's axes. Callers raise changeCounter themselves.
void Situation::computeRelativeBall() {
  PlayerList::const_iterator me = findPlayer(Configuration::instance()->myId);
  // Without the own player relBall keeps its previous value.
  if (me == players.end()) return;
  Vector const offset = ball.pos - me->pos;
  Vector relative;
  if (offset.isDefined() && me->bodyDir != UNDEF_DOUBLE)
    relative = polar(offset.length(), normalizeAngle(offset.angle() - me->bodyDir));
  relBall = Ball(relative, ball.vel - me->vel, ball.posConf, ball.velConf);
}

// Finds the second-last player of the given team in its own half and takes the ball instead if
// that is nearer to the team's goal line. With opponents at x 48, 30 and 20 the line is 30 for a
// ball at 10, but 35 for a ball at 35. The result is never below 0 for the opponents and never
// above 0 for the own team.
double Situation::offsideLineX(TEAM_ID team) const {
  if (team != OWN_TEAM && team != OPPONENT_TEAM) {
    std::ostringstream text;
    text << "Situation::offSideLineX --> wrong teamId = " << static_cast<int>(team) << " --> returning 0.0!!!";
    logError("offsideLineX", text.str());
    return 0.0;
  }
  // There is no offside from a kick-in, so the line moves back to the goal line.
  if (playMode == KICK_IN_L || playMode == KICK_IN_R)
    return team == OPPONENT_TEAM ? 0.5 * Field::theFieldLength : -0.5 * Field::theFieldLength;

  // An unknown ball counts as lying on the halfway line, where it cannot move the result.
  double const ballX = ball.pos.isDefined() ? ball.pos.x : 0.0;
  double first = 0.0;
  double second = 0.0;
  if (team == OPPONENT_TEAM) {
    for (Player const& p : players) {
      // Skips just the own team, so a player of no known team is counted as a defender here.
      if (teamOf(p.id) == OWN_TEAM) continue;
      // Field players need a fairly reliable position, while the goalie counts however old its
      // position is.
      if (!p.goalie && p.posConf.reliability < 0.6) continue;
      if (!p.pos.isDefined() || p.pos.x <= 0.0) continue;
      if (p.pos.x > first) {
        // The former last player becomes the second-last. With fewer than two players in the half,
        // second stays 0 and the halfway line or the ball decides.
        second = first;
        first = p.pos.x;
      } else if (p.pos.x > second) {
        second = p.pos.x;
      }
    }
    return std::max(second, ballX);
  }
  // Mirrors the loop above for negative x, but takes only players known to be ours and does not
  // test their reliability.
  for (Player const& p : players) {
    if (teamOf(p.id) != OWN_TEAM) continue;
    if (!p.pos.isDefined() || p.pos.x >= 0.0) continue;
    if (p.pos.x < first) {
      second = first;
      first = p.pos.x;
    } else if (p.pos.x < second) {
      second = p.pos.x;
    }
  }
  return std::min(second, ballX);
}

// ---------------------------------------------------------------------------
// Forward model

void Situation::simulate(int cycles, PLAYER_ID actor) {
  // Players and time move first, because a ball held by the goalie is placed from the goalie's new
  // position and the new time. A collision is tested once, at the positions after all cycles, and
  // not along the way.
  ++changeCounter;
  // Negative counts become 0 and 250 becomes 100; with 0 the flags below are still reset.
  int const n = std::max(0, std::min(cycles, MAX_SIMULATED_CYCLES));
  for (Player& p : players) p.simulate(n);
  if (!timeStands(playMode)) time += n;
  simStep += n;

  if (isCatchFreeKick(playMode)) {
    moveBallWithGoalie();
  } else {
    ball.simulate(n);
    ++changeCounter;
    computeRelativeBall();
  }

  // Describes the latest call only. With UNDEF_PLAYER as actor no collision is looked for.
  ballCollision = false;
  if (actor != UNDEF_PLAYER) resolveCollision(actor);

  // The ban cannot go below 0: 3 cycles left and 5 simulated give 0.
  theCyclesUntilBallCatchable = std::max(0, theCyclesUntilBallCatchable - n);
  cacheValid = false;
  // What was seen or corrected belonged to the earlier cycle; the state is now a prediction.
  ballPosUpdated = false;
  ballVelUpdated = false;
  seeIntegrated = false;
  selfCorrection = Vector(0.0, 0.0);
}

// Expects one of the two combined catch modes, since any other would select the opponents' goalie.
// If the list has no such goalie, the ball stays where it is.
void Situation::moveBallWithGoalie() {
  int const side = Configuration::instance()->playingSide;
  bool const ownGoalie = (side == 0 && playMode == CATCH_BALL_AND_FREE_KICK_L) ||
                         (side == 1 && playMode == CATCH_BALL_AND_FREE_KICK_R);
  TEAM_ID const team = ownGoalie ? OWN_TEAM : OPPONENT_TEAM;
  for (Player const& p : players) {
    if (p.goalie && teamOf(p.id) == team) {
      ball.moveWithGoalie(p, time);
      return;
    }
  }
}

void Situation::resolveCollision(PLAYER_ID actor) {
  PlayerList::iterator it = findPlayer(actor);
  if (it == players.end()) {
    std::ostringstream text;
    text << "Situation::simulate (CollisionDetection) --> Player with Id = " << static_cast<int>(actor)
         << " not found!";
    logError("simulate", text.str());
    return;
  }
  if (!it->pos.isDefined() || !ball.pos.isDefined()) return;
  // Distance of the centres at which both just touch. The player's part depends on its player
  // type.
  double const touching =
      PlayerTypes::instance()->paramOfPlayer(PlayerTypes::PLAYER_SIZE, actor) + Configuration::instance()->ball_size;
  // Exact contact is no collision, and the negated test also returns for a distance that is not a
  // number.
  if (!(it->pos.distanceTo(ball.pos) < touching)) return;

  // Both are pushed apart along the line through their centres until they touch.
  Vector const centre = (it->pos + ball.pos) * 0.5;
  // With a touching distance of 0.4, a player at (0, 0) and the ball at (0.2, 0), the centre is
  // (0.1, 0); the ball goes to (0.3, 0) and the player to (-0.1, 0).
  double const half = 0.5 * touching;
  double const ballDir = (ball.pos - centre).angle();
  ball.pos = centre + polar(half, ballDir);
  ball.vel = scaledIfDefined(ball.vel, COLLISION_VELOCITY_FACTOR);
  ++changeCounter;
  computeRelativeBall();
  // Opposite to the ball, also when both lay on the same point.
  it->pos = centre + polar(half, normalizeAngle(ballDir + 180.0));
  it->vel = scaledIfDefined(it->vel, COLLISION_VELOCITY_FACTOR);
  ballCollision = true;
}

// Applies a command only when its counter in the new body information has risen above the one in
// bodyInfo, which shows that the server executed it. bodyInfo is not updated here, so the caller
// must not replace it before this call.
void Situation::updateWithAction(Action const& action, bodyInfoStruct const& newBodyInfo, PLAYER_ID player) {
  ++changeCounter;
  // Any cycle other than the current time is refused, later ones as well as earlier ones.
  if (action.cycle != time) {
    std::ostringstream text;
    text << "Action too old! Ignoring! " << actionText(action) << " - simStep = " << time;
    logError("updateWithAction", text.str());
    cacheValid = false;
    return;
  }
  PlayerList::iterator it = findPlayer(player);
  if (it == players.end()) {
    std::ostringstream text;
    text << "Player with Id = " << static_cast<int>(player) << " not found!";
    logError("updateWithAction", text.str());
    return;
  }
  Player& p = *it;
  bodyInfoStruct const& old = bodyInfo;
  switch (action.type) {
    case DASH:
      // A stored dashCount of 41 and a new one of 42 apply the dash; 41 and 41 mean it was lost,
      // which is logged and leaves the player unchanged. The other commands follow the same
      // pattern.
      if (newBodyInfo.dashCount > old.dashCount) p.dash(action.value1, action.value2); else reportLostAction(action);
      break;
    case TURN:
      if (newBodyInfo.turnCount > old.turnCount) p.turn(action.value1); else reportLostAction(action);
      break;
    case KICK:
      if (newBodyInfo.kickCount > old.kickCount) {
        ball.kick(action.value1, action.value2, p);
        // Both notes belong to an executed kick: one remembers the kicker, the other lets our set
        // play's taker play again if this is another player.
        lastKickerId = player;
        notePlayedBy(player);
      } else {
        reportLostAction(action);
      }
      break;
    case TACKLE:
      // A tackle that was not counted is dropped without a log entry. The timer set below keeps
      // the player out of the search in estimateStepsToBall until it has run down.
      if (newBodyInfo.tackleCount > old.tackleCount) {
        ball.tackle(action.value1, p);
        p.tackleTimer = Configuration::instance()->tackle_cycles;
      }
      break;
    case MOVE:
      if (newBodyInfo.moveCount > old.moveCount) p.move(action.value1, action.value2, time);
      else reportLostAction(action);
      break;
    case CATCH:
      // The counter only proves that the catch was tried; applyCatch decides whether it held the
      // ball.
      if (newBodyInfo.catchCount > old.catchCount) applyCatch(action, p); else reportLostAction(action);
      break;
    case TURN_NECK:
      if (newBodyInfo.turnNeckCount > old.turnNeckCount) p.turnNeck(action.value1); else reportLostAction(action);
      break;
    case CHANGE_VIEW:
      if (newBodyInfo.changeViewCount > old.changeViewCount) {
        p.viewWidth = action.viewWidth;
        p.viewQuality = action.viewQuality;
      } else {
        reportLostAction(action);
      }
      break;
    case POINTTO:
      if (newBodyInfo.armCount > old.armCount) p.pointTo(action.value1, action.value2); else reportLostAction(action);
      break;
    case POINTTO_OFF:
      // Undefined values for the target stand for lowering the arm, and both arm commands share
      // one counter.
      if (newBodyInfo.armCount > old.armCount) p.pointTo(UNDEF_DOUBLE, UNDEF_DOUBLE); else reportLostAction(action);
      break;
    case ATTENTIONTO:
      if (newBodyInfo.focusCount > old.focusCount) p.attentionTo(action.playerId);
      else if (action.cycle > 0) reportLostAction(action);
      break;
    case ATTENTIONTO_OFF:
      if (newBodyInfo.focusCount > old.focusCount) p.attentionTo(UNDEF_PLAYER); else reportLostAction(action);
      break;
    default:
      reportLostAction(action);
      break;
  }
  cacheValid = false;
}

bool Situation::ballWithinKickableArea(Player const& player) const {
  return player.distTo(ball.pos) <= PlayerTypes::instance()->paramOfPlayer(PlayerTypes::KICKABLE_AREA, player.id);
}

void Situation::forgetOwnKickAwayFromBall(PLAYER_ID me) {
  if (lastKickerId != me) return;
  // Written as a negation so that a distance that is not a number also counts as away.
  bool const away = !(playerWithId(me).distTo(ball.pos) <= OWN_KICK_REACH);
  bool const opponentAtBall = std::any_of(players.begin(), players.end(), [this](Player const& p) {
    return p.id >= OPPONENT_1 && p.id <= UNKNOWN_OPPONENT && ballWithinKickableArea(p);
  });
  if (away || opponentAtBall) lastKickerId = UNDEF_PLAYER;
}

// Reads the outcome of a catch from the play mode, so setPlayMode has to run first for the cycle.
void Situation::applyCatch(Action const& action, Player& player) {
  Configuration const* conf = Configuration::instance();
  // A successful catch would have stopped play. The failed one still starts the ban, unless one
  // was running already, and the ball is left alone.
  if (playMode == PLAY_ON) {
    logError("updateWithAction", "Catch was not successfull!");
    if (theCyclesUntilBallCatchable == 0) {
      theCyclesUntilBallCatchable = conf->catch_ban_cycle;
    } else {
      std::ostringstream text;
      text << "Catch was not allowed, but I catched anyway!"
           << " --> So nothing happened!  theCyclesUntilBallCatchable = " << theCyclesUntilBallCatchable;
      logError("updateWithAction", text.str());
    }
    return;
  }
  if (theCyclesUntilBallCatchable > 0) {
    std::ostringstream text;
    text << "Catch not possible! Cycles until ball catchable = " << theCyclesUntilBallCatchable;
    logError("updateWithAction", text.str());
  } else if (!player.goalie) {
    logError("updateWithAction", "Catch not possible! I'm not the Goalie!");
  } else {
    theCyclesUntilBallCatchable = conf->catch_ban_cycle;
    // The catch is dated one cycle ahead, and the area depends on the goalie's team and the play
    // mode.
    ball.catchBall(action.value1, player, time + 1, Field::catchArea(teamOf(player.id), playMode));
  }
}

// ---------------------------------------------------------------------------
// Nearest-to-ball cache

void Situation::resetCache() const {
  // Does not touch cacheValid. NOT_REACHED lies far above the look-ahead of 50 cycles, so
  // comparing entries of steps works for players that were never found.
  nearestTeammateIndex = NO_ENTRY;
  secondNearestTeammateIndex = NO_ENTRY;
  nearestOpponentIndex = NO_ENTRY;
  secondNearestOpponentIndex = NO_ENTRY;
  opponentRestingBallIndex = NO_ENTRY;
  std::fill(steps, steps + STEP_ENTRIES, NOT_REACHED);
}

namespace {

// What estimateStepsToBall needs of one player, fixed for the whole estimate.
struct Chaser {
  // Points into the player list, which must not change while the estimate runs.
  Player const* player;
  // Counts every list entry, including those left out for an unknown position, so that it fits
  // playerAt.
  int index;
  bool teammate;
  bool own;
  int type;
  double radius;      // catchable or kickable area
  double decay;
  double restDist;    // distance to the resting ball
  double (PlayerTypes::*reach)(int, int, double) const;
  double const* farthest;  // the type's largest reach within n steps, by n
  bool useVel;        // the velocity is known well enough to start from
  double velAngle;    // its direction, when used
  double turnWeight;  // its length + 1.1, when used
};

}  // namespace

void Situation::estimateStepsToBall() const {
  // Clears cacheValid, so the flag is set afterwards. That also holds for an estimate that gave up
  // on an unusable ball, which saves repeating it on every query.
  estimateStepsToBall(StepsWanted{2, 2, true});
  cacheValid = true;
}

// Predicts the ball for each coming cycle and asks which players could have run to it by then. As
// cycles are tried in rising order, the first cycle that fits a player is its number of steps;
// players that fit in the same cycle are ranked by list order.
void Situation::estimateStepsToBall(StepsWanted const& wanted) const {
  ++changeCounter;
  resetCache();
  cacheValid = false;
  Configuration const* conf = Configuration::instance();
  PlayerTypes const* types = PlayerTypes::instance();
  Vector const start = ball.pos;

  double speed = 0.0;
  double direction = 0.0;
  double const length = ball.vel.length();
  // With an unusable velocity the ball is taken to lie still, and the estimate goes on.
  if (!ball.vel.isDefined() || length > BALL_SANITY_BOUND) {
    std::ostringstream text;
    text << "Situation::estimateStepsToBall --> Ballvel = " << ball.vel;
    logError("estimateStepsToBall", text.str());
  } else {
    speed = length;
    direction = ball.vel.angle();
  }

  // Without a usable position nothing can be estimated, and the reset cache answers that no player
  // was found.
  if (!start.isDefined() || std::fabs(start.x) > BALL_SANITY_BOUND || std::fabs(start.y) > BALL_SANITY_BOUND) {
    std::ostringstream text;
    text << "Situation::estimateStepsToBall --> Ballpos = " << start;
    logError("estimateStepsToBall", text.str());
    return;
  }
  if (players.empty()) return;

  PLAYER_ID const myId = conf->myId;
  std::vector<Chaser> chasers;
  chasers.reserve(players.size());
  int mates = 0;
  int others = 0;
  bool ownPending = false;
  bool ownFound = false;
  int index = 0;
  for (PlayerList::const_iterator it = players.begin(); it != players.end(); ++it, ++index) {
    Player const& p = *it;
    Chaser c;
    c.player = &p;
    c.index = index;
    c.teammate = teamOf(p.id) == OWN_TEAM;
    c.own = p.id == myId && !ownFound;
    ownFound = ownFound || c.own;
    c.type = types->typeOfPlayer(p.id);
    double const kickable = types->params[PlayerTypes::KICKABLE_AREA][c.type];
    // A goalie is given the longer catching reach wherever it stands.
    c.radius = p.goalie ? conf->catchable_area_l : kickable;
    c.decay = types->params[PlayerTypes::PLAYER_DECAY][c.type];
    c.restDist = p.distTo(start);
    c.reach = &PlayerTypes::getMaxDistAfterSteps;
    // When the stamina is known well enough it selects the reach table: high uses the maximum, low
    // the minimum, anything between the average. Otherwise the maximum stays.
    if (p.staminaConf.reliability > 0.5) {
      if (p.stamina > types->highStaminaThreshold)
        c.reach = &PlayerTypes::getMaxDistAfterSteps;
      else if (p.stamina < types->lowStaminaThreshold)
        c.reach = &PlayerTypes::getMinDistAfterSteps;
      else
        c.reach = &PlayerTypes::getAverageDistAfterSteps;
    }
    c.farthest = types->maxReachWithin[c.type];
    c.useVel = p.velConf.reliability > 0.8 && p.vel.isDefined();
    c.velAngle = c.useVel ? p.vel.angle() : 0.0;
    c.turnWeight = c.useVel ? p.vel.length() + 1.1 : 0.0;
    if (c.teammate) ++mates; else ++others;
    if (c.own) {
      ownPending = true;
      // The own player already has the ball, with 0.1 to spare. Clearing ownPending keeps the
      // search from overwriting this 0.
      if (p.tackleTimer == 0 && c.restDist < kickable - 0.1) {
        steps[MYSELF] = 0;
        ownPending = false;
      }
    }
    // A player without a position cannot be searched for, but it was counted above, so the search
    // may then run through all cycles.
    if (p.pos.isDefined()) chasers.push_back(c);
  }
  // Never waits for more players than the team has: one teammate with two wanted gives 1, so the
  // loop can still stop early.
  int needMates = std::min(mates, wanted.teammates);
  int needOpps = std::min(others, wanted.opponents);
  int needRest = wanted.restingBall ? 1 : 0;

  // Ball path; a ball leaving the field stops at its last point inside.
  Vector path[BALL_PATH_CYCLES + 1];
  path[0] = start;
  // The table has 20 columns per unit of speed: 1.37 gives 27.4 and so column 27. Faster balls
  // than the table covers use its last column.
  int speedColumn = static_cast<int>(std::lrint(20.0 * speed));
  if (speedColumn <= 0) speedColumn = 0;
  else if (speedColumn > TableData::SPEED_COLUMNS - 2) speedColumn = TableData::SPEED_COLUMNS - 1;
  // The polar steps of the path, with the direction's cosine and sine read once.
  Math const* math = Math::instance();
  double const cosine = math->cosDeg(direction);
  double const sine = math->sinDeg(direction);
  bool stopped = false;
  for (int k = 1; k <= BALL_PATH_CYCLES; ++k) {
    if (!stopped) {
      // The distance covered since the start, not since the previous cycle, hence the addition to
      // start below.
      double const covered = TableData::ballDistTable[k][speedColumn];
      path[k] = start + Vector(covered * cosine, covered * sine);
      stopped = std::fabs(path[k].x) > Field::theFieldLength / 2.0 || std::fabs(path[k].y) > Field::theFieldWidth / 2.0;
    }
    // Also replaces the point just found outside. On a field 105 long, x values of 50, 52 and 53
    // become 50, 52 and 52.
    if (stopped) path[k] = path[k - 1];
  }

  for (int j = 0; j <= BALL_PATH_CYCLES && (needMates > 0 || needOpps > 0 || needRest > 0); ++j) {
    for (Chaser const& c : chasers) {
      Player const& p = *c.player;
      // A tackling player is out until its timer has passed: with a timer of 4 it is first tried
      // at cycle 4, having run 0 steps.
      if (!(p.tackleTimer <= j)) continue;
      // A player that can no longer change the cache is not looked at.
      if (c.teammate) {
        if (needMates <= 0 || c.index == nearestTeammateIndex) continue;
      } else if (needRest <= 0 && (needOpps <= 0 || c.index == nearestOpponentIndex)) {
        continue;
      }
      Vector const d = path[j] - p.pos;
      double const dist = d.length();
      // Judges the own team more strictly: for a distance of 5.0 and a radius of 1.0, a teammate
      // must run more than 4.1, an opponent just more than 3.8.
      double const margin = c.teammate ? 0.1 : -0.2;
      // No start speed or turn gets a player farther than its table's largest reach.
      double const farthest = c.farthest[std::max(0, j - p.tackleTimer)];
      // A cheap test before the costlier one, with no cycles taken off for turning, so that it
      // does not drop a player who could still get there.
      bool const mayRest = !c.teammate && needRest > 0 && farthest > c.restDist - c.radius - 1.0;
      if (!mayRest && !(farthest > dist - c.radius + margin)) continue;

      double startSpeed = 0.0;
      int turns = 0;
      if (c.useVel) {
        // Only the part of the velocity that points to the ball helps, and it is negative when
        // running away: an offset of (3, 4) and a velocity of (0.5, 0) give 1.5 / 5 = 0.3.
        startSpeed = dist > 0.0 ? (d.x * p.vel.x + d.y * p.vel.y) / dist : 0.0;
        if (dist >= 1.2) {
          double angle = normalizeAngle(d.angle() - c.velAngle);
          // Folds the angle into 0 to 180, so 270 degrees count as 90.
          if (angle >= 180.0) angle = 360.0 - angle;
          double const w = c.turnWeight;
          // A faster player turns less per cycle. At speed 0.4 the weight is 1.5: 110 degrees give
          // 165 and need two turns, 100 degrees give 150 and need one, and 15 degrees need none.
          // Each turn costs a cycle and one decay of the speed.
          if (angle * w >= 160.0) {
            turns = 2;
            startSpeed *= c.decay * c.decay;
          } else if (angle > 20.0) {
            turns = 1;
            startSpeed *= c.decay;
          }
        }
      } else if (c.teammate) {
        // With an unknown velocity a teammate starts from rest and pays for a turn, while an
        // opponent is already moving at 0.3 and pays for none.
        turns = 1;
      } else {
        startSpeed = 0.3;
      }

      // Measured to the ball's present place, without turns and with 1.0 to spare, so the first
      // opponent that might get there is taken.
      if (!c.teammate && needRest > 0 &&
          (types->*c.reach)(c.type, std::max(0, j - p.tackleTimer), startSpeed) > c.restDist - c.radius - 1.0) {
        opponentRestingBallIndex = c.index;
        steps[OPPONENT_RESTING_BALL] = j;
        needRest = 0;
      }

      // Cycles spent turning or tackling are not run: cycle 6 with one turn and a timer of 2
      // leaves 3 steps. The lower limit keeps the table index from going negative.
      if (!((types->*c.reach)(c.type, std::max(0, j - turns - p.tackleTimer), startSpeed) > dist - c.radius + margin))
        continue;

      if (c.teammate) {
        if (needMates <= 0) continue;
        // Recorded only while teammates are still wanted. If two others are faster, the own entry
        // stays NOT_REACHED.
        if (ownPending && c.own) {
          steps[MYSELF] = j;
          ownPending = false;
        }
        if (nearestTeammateIndex == NO_ENTRY) {
          nearestTeammateIndex = c.index;
          steps[NEAREST_TEAMMATE] = j;
          --needMates;
        } else if (c.index != nearestTeammateIndex) {
          secondNearestTeammateIndex = c.index;
          steps[SECOND_TEAMMATE] = j;
          --needMates;
        }
      } else {
        // An opponent can get this far just for the resting ball, after all wanted opponents have
        // been found.
        if (needOpps <= 0) continue;
        if (nearestOpponentIndex == NO_ENTRY) {
          nearestOpponentIndex = c.index;
          steps[NEAREST_OPPONENT] = j;
          --needOpps;
        } else if (c.index != nearestOpponentIndex) {
          secondNearestOpponentIndex = c.index;
          steps[SECOND_OPPONENT] = j;
          --needOpps;
        }
      }
    }
  }
}

// Const for the caller, yet it may fill the cache and it raises changeCounter.
Player const& Situation::nearestPlayer(TEAM_ID team) const {
  ++changeCounter;
  if (!cacheValid) estimateStepsToBall();
  switch (team) {
    case OWN_TEAM: return playerAt(nearestTeammateIndex);
    case OPPONENT_TEAM: return playerAt(nearestOpponentIndex);
    case BOTH_TEAMS:
      // A tie goes to the opponent. If neither team reaches the ball, both entries are 1000 and
      // the opponent's NO_ENTRY leads to theUndefPlayer.
      return playerAt(steps[NEAREST_TEAMMATE] < steps[NEAREST_OPPONENT] ? nearestTeammateIndex : nearestOpponentIndex);
    default: return theUndefPlayer;
  }
}

Player const& Situation::secondNearestPlayer(TEAM_ID team) const {
  ++changeCounter;
  if (!cacheValid) estimateStepsToBall();
  switch (team) {
    case OWN_TEAM: return playerAt(secondNearestTeammateIndex);
    case OPPONENT_TEAM: return playerAt(secondNearestOpponentIndex);
    case BOTH_TEAMS:
      // Compares the second of each team: with teammates at 3 and 8 and opponents at 5 and 9
      // steps, the answer is the teammate at 8.
      return playerAt(steps[SECOND_TEAMMATE] < steps[SECOND_OPPONENT] ? secondNearestTeammateIndex
                                                                       : secondNearestOpponentIndex);
    default: return theUndefPlayer;
  }
}

Player const& Situation::nearestOpponentRestingBall() const {
  ++changeCounter;
  if (!cacheValid) estimateStepsToBall();
  // Uses the index found for a ball that stays where it is now, so it can name another player than
  // nearestPlayer does for a rolling ball.
  return playerAt(opponentRestingBallIndex);
}
