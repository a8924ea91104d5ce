/*
 * Chooses what the player says to its team, which team mate it listens to and where it points its
 * arm. getSayAction lets chooseSayMessage settle a message type and up to two player ids, then has
 * TeamCommunicator build the action. Candidates are ranked by distance to DistToPos::cmpPos, a
 * static that must be set before each sort. getAttentionId carries attentionIndex and
 * lastAttentionId from call to call to rotate through the formation's list, while getPointToAction
 * keeps no state and signals the expected stamina with the arm.
 */
#include "behavior/ZelBehavior.h"

#include "formation/Formation.h"
#include "player/Configuration.h"
#include "server/TeamCommunicator.h"
#include "worldmodel/Field.h"
#include "worldmodel/Situation.h"
#include "worldmodel/WorldModel.h"

#include <algorithm>
#include <list>
#include <vector>

// Reference point shared by every DistToPos object. The comparator carries no position of its own,
// so a sort uses whatever was stored here last.
Vector ZelBehavior::DistToPos::cmpPos;

namespace {

typedef TeamCommunicator::TEAM_MESSAGE_TYPE MessageType;

double const CALLER_SEARCH_LIMIT = 1000.0;
double const RELIABLE_BALL = 0.88;
double const RELIABLE_PLAYER = 0.85;
double const RELIABLE_GOALIE = 0.76;

bool isTeammate(PLAYER_ID id) { return id >= TEAMMATE_1 && id <= TEAMMATE_11; }
bool isOpponent(PLAYER_ID id) { return id >= OPPONENT_1 && id <= OPPONENT_11; }

bool isReliablySeen(Player const& player) {
  // The goalie passes with a lower reliability than a field player: at 0.80 a goalie counts as
  // seen (above 0.76), a field player does not (0.85 is needed).
  return player.posConf.reliability > (player.goalie ? RELIABLE_GOALIE : RELIABLE_PLAYER);
}

// The player of the list with that id without an error line; null when absent.
Player const* findPlayer(Situation const& situation, PLAYER_ID id) {
  for (Player const& player : situation.players) {
    if (player.id == id) return &player;
  }
  return nullptr;
}

// The team mate nearest to the ball (first of equals, below the search limit);
// the own player only when includeSelf.
Player const* nearestTeammateToBall(Situation const& situation, bool includeSelf) {
  PLAYER_ID const myId = Configuration::instance()->myId;
  Player const* nearest = nullptr;
  // Starting at the limit instead of at the first player means that someone 1000 m away or at an
  // undefined distance is not chosen, so the result can be null although team mates are listed.
  double nearestDistance = CALLER_SEARCH_LIMIT;
  for (Player const& player : situation.players) {
    if (!isTeammate(player.id) || (!includeSelf && player.id == myId)) continue;
    double const distance = player.distTo(situation.ball.pos);
    if (distance < nearestDistance) {
      nearestDistance = distance;
      nearest = &player;
    }
  }
  return nearest;
}

bool ballInOpponentsPenaltyArea(Vector const& ball) {
  Vector const upper = Field::posOfPoint(9);
  Vector const lower = Field::posOfPoint(11);
  return ball.x >= upper.x && ball.y <= upper.y && ball.y >= lower.y;
}

bool contains(std::vector<PLAYER_ID> const& list, PLAYER_ID id) {
  return std::find(list.begin(), list.end(), id) != list.end();
}

}  // namespace

double ZelBehavior::DistToPos::squaredDistance(Player const& player) {
  Vector const difference = player.pos - cmpPos;
  // An undefined position yields the largest value, so such players sort behind those with a known
  // place and the ordering stays consistent. The root is left out because only the order matters.
  if (!difference.isDefined()) return UNDEF_DOUBLE;
  return difference.x * difference.x + difference.y * difference.y;
}

bool ZelBehavior::DistToPos::operator()(Player const& a, Player const& b) const {
  return squaredDistance(a) < squaredDistance(b);
}

Action ZelBehavior::getSayAction(Situation const& situation, Action const& bodyAction) {
  SayChoice const choice = chooseSayMessage(situation);
  return TeamCommunicator::sayMessage(choice.type, situation, bodyAction, choice.first, choice.second,
                                      worldModel->passedBall);
}

// Works in stages: resolve AUTO, adapt the type to how well the ball is known, collect and sort
// the reliably seen players, then reduce the type if too few were found. Types that carry no
// player ids leave early with both ids undefined.
ZelBehavior::SayChoice ZelBehavior::chooseSayMessage(Situation const& situation) {
  PLAYER_ID const myId = Configuration::instance()->myId;
  Player const& me = situation.playerWithId(myId);
  SayChoice choice{sayType, UNDEF_PLAYER, UNDEF_PLAYER};
  PLAYER_ID excluded = UNDEF_PLAYER;

  if (choice.type == TeamCommunicator::AUTO) {
    // AUTO depends on who is nearest to the ball. That player reports the ball itself. A player on
    // the attention list of the nearest one reports players around him, and the others report the
    // ball.
    Player const* const caller = nearestTeammateToBall(situation, true);
    choice.type = TeamCommunicator::BALL_AND_CALLER;
    excluded = myId;
    if (caller != nullptr && caller->id == myId) {
      DistToPos::cmpPos = me.pos;
    } else {
      std::vector<PLAYER_ID> const& listeners = formation->getAttentionList(caller ? caller->id : UNDEF_PLAYER);
      if (contains(listeners, myId)) {
        choice.type = TeamCommunicator::CALLER_AND_TWO_PLAYERS;
        // The nearest player knows his own position, so he is left out of the report, and
        // distances are measured from him rather than from the own player.
        excluded = caller->id;
        DistToPos::cmpPos = caller->pos;
      } else {
        // Nobody extra is excluded here; the collecting loop skips the own id in any case.
        excluded = UNDEF_PLAYER;
        DistToPos::cmpPos = me.pos;
      }
    }
  } else {
    DistToPos::cmpPos = me.pos;
  }

  bool collectAtOnce = false;
  // A poorly known ball position is dropped from the message. With a reliability of 0.80,
  // BALL_AND_CALLER becomes CALLER_AND_PLAYER and the velocity test below no longer applies.
  if (situation.ball.posConf.reliability < RELIABLE_BALL) {
    if (choice.type == TeamCommunicator::BALL_CALLER_AND_PLAYER) {
      choice.type = TeamCommunicator::CALLER_AND_TWO_PLAYERS;
    } else if (choice.type == TeamCommunicator::BALL_AND_CALLER) {
      choice.type = TeamCommunicator::CALLER_AND_PLAYER;
    }
  }
  // Position known but velocity not: the message changes to the type with one player. For example,
  // position 0.95 and velocity 0.50 turn BALL_AND_CALLER into BALL_CALLER_AND_PLAYER.
  if (situation.ball.velConf.reliability < RELIABLE_BALL && choice.type == TeamCommunicator::BALL_AND_CALLER) {
    choice.type = TeamCommunicator::BALL_CALLER_AND_PLAYER;
    collectAtOnce = true;
  }

  bool const two = choice.type == TeamCommunicator::CALLER_AND_TWO_PLAYERS;
  if (!collectAtOnce) {
    // Only a configured sayType can lead here, since AUTO has been replaced by another type above.
    // The pass message ranks opponents by its own reference point and overwrites cmpPos.
    if (choice.type == TeamCommunicator::PASS) return choosePassMessage(situation);
    if (choice.type != TeamCommunicator::BALL_CALLER_AND_PLAYER && !two &&
        choice.type != TeamCommunicator::CALLER_AND_PLAYER) {
      return choice;
    }
  }

  std::list<Player> teammates;
  std::list<Player> opponents;
  bool goalieFirst = false;
  bool const ballInPenaltyArea = ballInOpponentsPenaltyArea(situation.ball.pos);
  for (Player const& player : situation.players) {
    if (player.id == myId || player.id == excluded || !isReliablySeen(player)) continue;
    if (isTeammate(player.id)) {
      teammates.push_back(player);
    } else if (isOpponent(player.id)) {
      // With the ball in the opponents' penalty area their goalie takes the first slot whatever
      // his distance, and he stays out of the sorted list so that he cannot be named twice.
      if (player.goalie && ballInPenaltyArea) {
        choice.first = player.id;
        goalieFirst = true;
      } else {
        opponents.push_back(player);
      }
    }
  }
  // std::list sorting is stable, so players at equal distance keep their order in the situation.
  teammates.sort(DistToPos());
  opponents.sort(DistToPos());

  // Opponents take precedence over team mates. With opponents at 4 m and 9 m and a team mate at 2
  // m, the two opponents are reported; team mates fill a slot only when opponents are short.
  if (goalieFirst) {
    if (!opponents.empty()) {
      choice.second = opponents.front().id;
    } else if (!teammates.empty()) {
      choice.second = teammates.front().id;
    }
  } else if (opponents.size() >= 2) {
    choice.first = opponents.front().id;
    choice.second = std::next(opponents.begin())->id;
  } else if (opponents.size() == 1) {
    if (!teammates.empty()) {
      choice.first = opponents.front().id;
      choice.second = teammates.front().id;
    }
  } else {
    if (!teammates.empty()) choice.first = teammates.front().id;
    if (teammates.size() >= 2) choice.second = std::next(teammates.begin())->id;
  }

  // The order of these reductions matters: CALLER_AND_TWO_PLAYERS without any player first becomes
  // CALLER_AND_PLAYER and then, by the next test, CALLER.
  if (choice.second == UNDEF_PLAYER && two) choice.type = TeamCommunicator::CALLER_AND_PLAYER;
  if (choice.type == TeamCommunicator::CALLER_AND_PLAYER && choice.first == UNDEF_PLAYER) {
    choice.type = TeamCommunicator::CALLER;
  }
  if (choice.type == TeamCommunicator::BALL_CALLER_AND_PLAYER && choice.first == UNDEF_PLAYER) {
    choice.type = TeamCommunicator::BALL_AND_CALLER;
  }
  return choice;
}

// Reports the reliably seen opponent nearest to the own team's player that
// reaches the passed ball first (the own player waits a cycle), or the own id.
ZelBehavior::SayChoice ZelBehavior::choosePassMessage(Situation const& situation) const {
  PLAYER_ID const myId = Configuration::instance()->myId;
  std::list<Player> opponents;
  for (Player const& player : situation.players) {
    // The field player threshold holds for the goalie too, unlike in isReliablySeen.
    if (isOpponent(player.id) && player.posConf.reliability > RELIABLE_PLAYER) opponents.push_back(player);
  }
  // The prediction runs on a copy, so the caller's situation keeps its real ball and player.
  Situation passed(situation);
  passed.setBall(worldModel->passedBall);
  if (Player const* self = findPlayer(passed, myId)) {
    passed.updateRelativeBall();
    // Copied before the change because self points into the same situation that setPlayer
    // modifies. The tackle timer of 1 makes the own player wait.
    Player waiting = *self;
    waiting.tackleTimer = 1;
    passed.setPlayer(waiting);
  }
  DistToPos::cmpPos = passed.nearestPlayer(OWN_TEAM).pos;
  opponents.sort(DistToPos());
  SayChoice choice{TeamCommunicator::PASS, opponents.empty() ? myId : opponents.front().id, UNDEF_PLAYER};
  return choice;
}

PLAYER_ID ZelBehavior::getAttentionId(Situation const& situation) {
  Configuration const* const conf = Configuration::instance();
  // The range test relies on the penalty play modes being consecutive in the enumeration.
  if (situation.playMode >= PENALTY_SETUP_L && situation.playMode <= PENALTY_SCORE_R) {
    // The goalie itself cannot attend to itself: the server refuses it.
    PLAYER_ID const goalie = situation.goalie(OWN_TEAM).id;
    return goalie == conf->myId ? UNDEF_PLAYER : goalie;
  }

  Player const& me = situation.myself();
  Player const* const holder = nearestTeammateToBall(situation, false);
  // A team mate within 3 m of the ball is heard first, but only if he is closer than 35 m and the
  // ball lies beyond the own visible distance. This leaves the rotation state untouched, so the
  // rotation later resumes where it stopped.
  if (holder != nullptr && holder->distTo(situation.ball.pos) < 3.0) {
    double const distanceToMe = holder->distTo(me.pos);
    double const myBallDistance = situation.relBall.pos.length();  // UNDEF_DOUBLE: the largest
    if (distanceToMe != UNDEF_DOUBLE && distanceToMe < 35.0 && myBallDistance > conf->visible_distance) {
      return holder->id;
    }
  }

  std::vector<PLAYER_ID> const& listeners = formation->getAttentionList(conf->myId);
  std::size_t const count = listeners.size();
  // At most one full round is made, and an empty list skips the loop, so the modulo never divides
  // by zero. With three entries and attentionIndex 4, the search starts at entry 1. The index also
  // advances past rejected candidates.
  for (std::size_t attempt = 0; attempt < count; ++attempt) {
    PLAYER_ID const candidate = listeners[attentionIndex % count];
    ++attentionIndex;
    if (Action::uniformNumber(candidate) > conf->numberOfOwnPlayers) continue;
    // The same player is not returned twice in a row by the rotation; a list with a single usable
    // entry therefore gives UNDEF_PLAYER on the following call.
    if (candidate == lastAttentionId || candidate == UNDEF_PLAYER) continue;
    Player const* const player = findPlayer(situation, candidate);
    Player const& seen = player != nullptr ? *player : Situation::theUndefPlayer;
    double const distance = seen.distTo(me.pos);
    double const reach = distance == UNDEF_DOUBLE ? UNDEF_DOUBLE : distance + 5.0;
    // Skipped only when he is both out of earshot and reliably placed. With a 5 m margin and a cut
    // distance of 50, a player at 46 m is out (51 > 50), but a vaguely known one is still tried.
    if (reach > conf->audio_cut_dist && seen.posConf.reliability > 0.65) continue;
    lastAttentionId = candidate;
    return candidate;
  }
  return UNDEF_PLAYER;
}

Action ZelBehavior::getPointToAction(Action const& bodyAction) const {
  Configuration const* const conf = Configuration::instance();
  Situation const& newest = worldModel->situation(0);
  Player const& me = newest.myself();
  // Stamina is predicted one cycle ahead, including the cost of a dash chosen for this cycle,
  // while the arm state is read from the current player.
  Player next(me);
  if (bodyAction.type == DASH) next.dash(bodyAction.value1, bodyAction.value2);
  next.simulate(1);
  double const stamina = next.stamina;
  int const cycle = newest.time;

  bool const pointsAtPosition = me.arm.mode == 1;
  bool const pointsDown =
      pointsAtPosition && me.arm.target.isDefined() && me.arm.target.angle(Vector::DEGREES) > 180.0;
  bool const pointsUp = pointsAtPosition && !pointsDown;

  if (stamina > 2000.0) {
    // Above 2000 no signal is needed, so a raised arm is taken down once the ban on a new arm
    // command has passed.
    if (pointsAtPosition && me.arm.timer >= conf->point_to_ban) return Action(POINTTO_OFF, cycle);
    return Action(UNDEF_ACTION, cycle);
  }
  // Low stamina: arm up; middle stamina: arm down.
  bool const low = stamina <= 1500.0;
  // The target is so far away that the direction is practically straight up or down the y axis
  // from anywhere on the field.
  Vector const target = low ? Vector(0.0, 1000000.0) : Vector(0.0, -1000000.0);
  bool const pointsOpposite = low ? pointsDown : pointsUp;
  if (me.arm.timer < conf->point_to_ban) return Action(UNDEF_ACTION, cycle);
  // A fitting signal is left alone until its last cycle. It is renewed early only if the arm has
  // mode 2 or shows the opposite direction.
  if (me.arm.mode != 2 && !pointsOpposite && me.arm.timer < conf->point_to_duration - 1) {
    return Action(UNDEF_ACTION, cycle);
  }
  Vector const toTarget = target - me.pos;
  double distance = UNDEF_DOUBLE;
  double direction = UNDEF_DOUBLE;
  if (toTarget.isDefined() && me.faceDir != UNDEF_DOUBLE) {
    distance = toTarget.length();
    // The direction is relative to the face and folded into -180 up to but not including 180: 270
    // becomes -90, and 180 becomes -180.
    direction = normalizeAngle(toTarget.angle(Vector::DEGREES) - me.faceDir);
    if (direction >= 360.0) direction -= 360.0;
    if (direction >= 180.0) direction -= 360.0;
  } else if (toTarget.isDefined()) {
    distance = toTarget.length();
  }
  return Action(POINTTO, cycle, distance, direction);
}
