// The rules of the game and the formation applied to a freshly integrated situation.
#include "worldmodel/WorldModel.h"

#include "formation/Formation.h"
#include "player/Configuration.h"
#include "player/Log.h"
#include "player/Math.h"
#include "worldmodel/Field.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <vector>

namespace {

char const* const FUNCTION = "improveConsistency";

Vector polar(double length, double direction) { return Vector(length, direction, Vector::POLAR, Vector::DEGREES); }

std::string textOf(Vector const& v) {
  std::ostringstream text;
  text << v;
  return text.str();
}

std::string textOf(double value) {
  std::ostringstream text;
  text << value;
  return text.str();
}

bool onField(Vector const& p, double margin) {
  return std::fabs(p.x) <= Field::theFieldLength / 2.0 + margin && std::fabs(p.y) <= Field::theFieldWidth / 2.0 + margin;
}

// Difference of two directions in [-180, 180); UNDEF_DOUBLE when either is undefined.
double directionDifference(double a, double b) {
  if (a == UNDEF_DOUBLE || b == UNDEF_DOUBLE) return UNDEF_DOUBLE;
  double const difference = normalizeAngle(a - b);
  // The fold makes the sign tell the side: 350 against 10 gives 340 and then -20. An exact half
  // turn becomes -180.
  return difference >= 180.0 ? difference - 360.0 : difference;
}

// The upper bound takes in the unnumbered teammate, whom countPlayers tallies separately; the
// opponent test below works the same way.
bool isTeammate(PLAYER_ID id) { return id >= TEAMMATE_1 && id <= UNKNOWN_TEAMMATE; }
bool isOpponent(PLAYER_ID id) { return id >= OPPONENT_1 && id <= UNKNOWN_OPPONENT; }

// Rule 1: a ball outside the field goes back onto its border along the ray from
// the own player (or from the centre when the own player is outside as well).
void keepBallOnField(Ball& ball, Situation const& situation) {
  if (onField(ball.pos, 0.0)) return;
  double const halfLength = Field::theFieldLength / 2.0;
  double const halfWidth = Field::theFieldWidth / 2.0;
  if (ball.pos.isDefined()) {
    Vector const own = situation.myself().pos;
    Vector const start = own.isDefined() && onField(own, 0.0) ? own : Vector(0.0, 0.0);
    double const a = (ball.pos - start).angle(Vector::DEGREES);
    // Distances from the start point to the two borders the ray heads for: the side line at
    // positive or negative y, and the goal line at positive or negative x.
    double const sideDistance = a <= 180.0 ? halfWidth - start.y : halfWidth + start.y;
    double const goalDistance = (a <= 90.0 || a >= 270.0) ? halfLength - start.x : halfLength + start.x;
    // Folds the direction into the acute angle with the x axis, 0 to 90. The border choice above
    // already holds the quadrant, so only the sizes of sine and cosine are needed.
    double folded = a;
    if (folded > 270.0) {
      folded = 360.0 - folded;
    } else if (folded > 180.0) {
      folded = folded - 180.0;
    } else if (folded > 90.0) {
      folded = 180.0 - folded;
    }
    Math const* math = Math::instance();
    double const r = std::min(goalDistance / std::fabs(math->cosDeg(folded)), sideDistance / std::fabs(math->sinDeg(folded)));
    ball.pos = start + polar(r, a);
  }
  // A projected ball lies on the border, well inside this margin, so the error line is left for a
  // position that could not be projected.
  if (!onField(ball.pos, 3.0)) logError(FUNCTION, "BallPos out of field " + textOf(ball.pos));
}

// Rule 2: a ball faster than the server allows is stopped.
void limitBallSpeed(Ball& ball, int time) {
  Configuration const* conf = Configuration::instance();
  double const maxVel = conf->ball_decay * conf->ball_speed_max * (1.0 + std::sqrt(2.0) * conf->ball_rand);
  // The test is per component and against twice the limit: with maxVel 2.5 a component of 4 is
  // left as it is, one of 5.1 stops the ball. Reliability 0 with deviation maxVel then marks the
  // zero velocity as a placeholder, not as an observation.
  if (std::fabs(ball.vel.x) > 2.0 * maxVel || std::fabs(ball.vel.y) > 2.0 * maxVel) {
    logError(FUNCTION, "BallVel(" + textOf(ball.vel) + ") > 2.0 * maxVel(" + textOf(maxVel) + ")  --> set vel to 0");
    ball.vel = Vector(0.0, 0.0);
    ball.velConf = confidence(time, maxVel, 0.0);
  }
}

// Rule 3: just after a change of play mode the ball rests.
void stopBallAfterModeChange(Ball& ball, Situation const& situation) {
  PLAY_MODE const mode = situation.playMode;
  if (mode == PLAY_ON || mode == GOAL_KICK_L || mode == GOAL_KICK_R) return;
  // The rule holds in the step of the change and the one after it: for a change at 100, in steps
  // 100 and 101.
  if (situation.simStep > situation.lastPlayModeChange + 1) return;
  ball.vel = Vector(0.0, 0.0);
  ball.velConf = confidence(situation.time, 0.0, 1.0);
  bool const catchFreeKick = mode == CATCH_BALL_AND_FREE_KICK_L || mode == CATCH_BALL_AND_FREE_KICK_R;
  // A position already well known becomes exact, because the ball now rests. After a catch its
  // confidence is left as it was.
  if (!catchFreeKick && ball.posConf.reliability > 0.89) ball.posConf = confidence(situation.time, 0.0, 1.0);
}

// Rule 4: the ball on its set-piece spot.
void placeBallOnSpot(Ball& ball, Situation& situation, PLAY_MODE previousMode) {
  Configuration const* conf = Configuration::instance();
  bool const ownSideLeft = conf->playingSide == 0;
  bool const ownSideRight = conf->playingSide == 1;
  double const halfLength = Field::theFieldLength / 2.0;
  double const halfWidth = Field::theFieldWidth / 2.0;
  int const time = situation.time;
  // The believed y only selects between the two mirrored spots of a goal kick or corner; y = 0
  // counts as the positive side. keepBallOnField has run before, so a defined position is already
  // on the field or its border.
  bool const lower = ball.pos.y < 0.0;
  Vector spot;
  switch (situation.playMode) {
    case BEFORE_KICK_OFF:
      for (Player& player : situation.players) {
        player.vel = Vector(0.0, 0.0);
        player.velConf = confidence(time, 0.0, 1.0);
      }
      // The players were changed in place, so the cache is marked stale and the change counted.
      situation.cacheValid = false;
      ++situation.changeCounter;
      spot = Vector(0.0, 0.0);
      break;
    case KICK_OFF_L:
    case KICK_OFF_R:
      spot = Vector(0.0, 0.0);
      break;
    case GOAL_KICK_L:
      // Only the first situation of a goal kick gets the spot; afterwards the tracked position
      // stands.
      if (previousMode == GOAL_KICK_L) return;
      // Coordinates are seen from the own team, whose goal lies at negative x. An own goal kick is
      // therefore at -47 whichever side the team plays on, and an own corner lies at positive x.
      spot = Vector(ownSideLeft ? -47.0 : 47.0, lower ? -9.16 : 9.16);
      break;
    case GOAL_KICK_R:
      if (previousMode == GOAL_KICK_R) return;
      spot = Vector(ownSideRight ? -47.0 : 47.0, lower ? -9.16 : 9.16);
      break;
    case CORNER_KICK_L:
      spot = Vector(ownSideLeft ? halfLength - conf->ckick_margin : -halfLength + conf->ckick_margin,
                    lower ? -halfWidth + conf->ckick_margin : halfWidth - conf->ckick_margin);
      break;
    case CORNER_KICK_R:
      spot = Vector(ownSideRight ? halfLength - conf->ckick_margin : -halfLength + conf->ckick_margin,
                    lower ? -halfWidth + conf->ckick_margin : halfWidth - conf->ckick_margin);
      break;
    default:
      return;
  }
  // Only the position is set here. The velocity comes from the earlier rules, which zero it just
  // after a mode change.
  ball.pos = spot;
  ball.posConf = confidence(time, 0.0, 1.0);
}

struct PlayerCounts {
  int teammates = 0;
  int unnumberedTeammates = 0;
  int opponents = 0;
  int unnumberedOpponents = 0;
  int undefined = 0;

  int sum() const { return teammates + unnumberedTeammates + opponents + unnumberedOpponents + undefined; }
};

// Sorts the players into five disjoint groups. An id outside them is logged and not counted, so it
// also shows up as a shortfall in sum().
PlayerCounts countPlayers(Situation::PlayerList const& players) {
  PlayerCounts counts;
  for (Player const& player : players) {
    PLAYER_ID const id = player.id;
    if (id >= TEAMMATE_1 && id <= TEAMMATE_11) {
      ++counts.teammates;
    } else if (id >= OPPONENT_1 && id <= OPPONENT_11) {
      ++counts.opponents;
    } else if (id == UNKNOWN_TEAMMATE) {
      ++counts.unnumberedTeammates;
    } else if (id == UNKNOWN_OPPONENT) {
      ++counts.unnumberedOpponents;
    } else if (id == UNDEF_PLAYER) {
      ++counts.undefined;
    } else {
      logError(FUNCTION, "id = " + std::to_string(static_cast<int>(id)) + " unbekannt!");
    }
  }
  return counts;
}

// Gives the one unnumbered player of a complete team the lowest free number on the
// field. False (after an error line) when a numbered player's number is not on the field.
bool numberTheUnnumbered(Situation::PlayerList& players, bool ownTeam, int teamSize, int time) {
  PLAYER_ID const unnumbered = ownTeam ? UNKNOWN_TEAMMATE : UNKNOWN_OPPONENT;
  std::vector<int> const onField = Configuration::instance()->numbersOnField(ownTeam);
  // Runs parallel to onField, which here is the list of shirt numbers and hides the function of
  // that name. Entry i tells whether the number onField[i] is in use.
  std::vector<bool> taken(onField.size(), false);
  for (Player const& player : players) {
    bool const numbered =
        ownTeam ? (player.id >= TEAMMATE_1 && player.id <= TEAMMATE_11) : (player.id >= OPPONENT_1 && player.id <= OPPONENT_11);
    if (!numbered) continue;
    int const index = ownTeam ? player.id - TEAMMATE_1 : player.id - OPPONENT_1;
    std::vector<int>::const_iterator const place = std::find(onField.begin(), onField.end(), index + 1);
    if (place == onField.end()) {
      logError(FUNCTION, "index = " + std::to_string(index) + (ownTeam ? "  numberOfOwnPlayers = " : "  numberOfOpponents = ") +
                             std::to_string(teamSize));
      return false;
    }
    taken[static_cast<std::size_t>(place - onField.begin())] = true;
  }
  // With 1, 2, 3 and 5 on the field and 1, 2 and 5 taken, the third entry is free and the player
  // becomes number 3.
  std::vector<bool>::const_iterator const free = std::find(taken.begin(), taken.end(), false);
  if (free == taken.end()) return true;
  int const number = onField[static_cast<std::size_t>(free - taken.begin())];
  for (Player& player : players) {
    if (player.id != unnumbered) continue;
    // Turns a shirt number back into an id, the reverse of the index computed above: number 7 is
    // id 18 for a teammate and 6 for an opponent. It depends on the order of the PLAYER_ID values.
    player.id = static_cast<PLAYER_ID>(ownTeam ? number + 11 : number - 1);
    player.numberConf = confidence(time, 0.0, 1.0);
    break;
  }
  return true;
}

// Rule 6. False when the pass must be abandoned.
bool repairPlayerCounts(Situation::PlayerList& players, int time) {
  Configuration const* conf = Configuration::instance();
  PlayerCounts const counts = countPlayers(players);
  std::string const myNumber = "   my Playernumber = " + std::to_string(conf->playerNumber);
  // Wrong totals are only reported, here and in the two team checks below; the repair goes on with
  // what can be concluded.
  if (counts.sum() != conf->maxPlayerCount) {
    logError(FUNCTION, "SituationPlayerSum = " + std::to_string(counts.sum()) +
                           "  should be (conf) = " + std::to_string(conf->maxPlayerCount) + myNumber);
  }
  if (counts.teammates + counts.unnumberedTeammates != conf->numberOfOwnPlayers) {
    logError(FUNCTION, "Zu viele/wenig Teammates in der Situation!\nteammates = " + std::to_string(counts.teammates) +
                           "  undef Teammates = " + std::to_string(counts.unnumberedTeammates) +
                           "  globalConf.numberOfOwnPlayers = " + std::to_string(conf->numberOfOwnPlayers) + myNumber);
  }
  if (counts.opponents + counts.unnumberedOpponents != conf->numberOfOpponents) {
    logError(FUNCTION, "Zu viele/wenig Opponents in der Situation!\nopponents = " + std::to_string(counts.opponents) +
                           "  undef Opponents = " + std::to_string(counts.unnumberedOpponents) +
                           "  globalConf.numberOfOpponents = " + std::to_string(conf->numberOfOpponents) + myNumber);
  }

  bool const ownComplete = counts.teammates + counts.unnumberedTeammates == conf->numberOfOwnPlayers;
  bool const opponentsComplete = counts.opponents + counts.unnumberedOpponents == conf->numberOfOpponents;
  bool const ownShort = counts.teammates + counts.unnumberedTeammates < conf->numberOfOwnPlayers;
  bool const opponentsShort = counts.opponents + counts.unnumberedOpponents < conf->numberOfOpponents;
  PLAYER_ID team = UNDEF_PLAYER;
  // Undefined players can be assigned only when one team is complete and the other short. If both
  // are short, their team stays open and they remain undefined.
  if (ownComplete && opponentsShort) {
    team = UNKNOWN_OPPONENT;
  } else if (opponentsComplete && ownShort) {
    team = UNKNOWN_TEAMMATE;
  }
  if (team != UNDEF_PLAYER) {
    for (Player& player : players) {
      if (player.id != UNDEF_PLAYER) continue;
      player.id = team;
      player.teamConf = confidence(time, 0.0, 1.0);
    }
  }

  // Numbers are given by the counts taken before the undefined players joined a team.
  if (ownComplete && counts.unnumberedTeammates == 1 &&
      !numberTheUnnumbered(players, true, conf->numberOfOwnPlayers, time)) {
    return false;
  }
  if (opponentsComplete && counts.unnumberedOpponents == 1 &&
      !numberTheUnnumbered(players, false, conf->numberOfOpponents, time)) {
    // The caller works on a copy, so a number just given to a teammate is dropped along with the
    // rest.
    return false;
  }
  return true;
}

void moveTo(Player& player, Vector const& target, int time) {
  // Measured before the position is overwritten. The jump is added to the uncertainty, so a
  // deviation of 2 and a move of 5 give 7; an undefined value on either side keeps the result
  // undefined.
  double const moved = player.pos.distanceTo(target);
  double const deviation =
      (player.posConf.deviation == UNDEF_DOUBLE || moved == UNDEF_DOUBLE) ? UNDEF_DOUBLE : player.posConf.deviation + moved;
  player.pos = target;
  player.posConf = confidence(time, deviation, 1.0);
}

// Rule 7: teammates on their formation positions in set pieces.
void placeTeammates(Situation::PlayerList& players, Situation const& situation, Formation const& formation,
                    Ball const& ball) {
  PLAYER_ID const myId = Configuration::instance()->myId;
  int const time = situation.time;
  bool const ours = situation.initiative == OWN_TEAM;
  PLAY_MODE const mode = situation.playMode;
  for (Player& player : players) {
    if (!isTeammate(player.id) || player.id == myId) continue;
    switch (mode) {
      case BEFORE_KICK_OFF:
      case KICK_OFF_L:
      case KICK_OFF_R:
        if (ours) {
          player.pos = formation.getKickOffPositionOurInitiative(player.id);
          player.goalie = formation.getRoleType(player.id).type == RoleType::GOALIE;
        } else {
          player.pos = formation.getKickOffPositionTheirInitiative(player.id);
        }
        player.posConf = confidence(time, 0.0, 1.0);
        break;
      case CORNER_KICK_L:
      case CORNER_KICK_R:
        // A teammate whose position is still reliable enough keeps it; the formation fills in only
        // for those the model has lost track of.
        if (ours && player.posConf.reliability < 0.65) {
          moveTo(player,
                 ball.pos.y <= 0.0 ? formation.getRightCornerPositionsOurInitiative(player.id)
                                   : formation.getLeftCornerPositionsOurInitiative(player.id),
                 time);
        }
        break;
      case CATCH_BALL_AND_FREE_KICK_L:
      case CATCH_BALL_AND_FREE_KICK_R:
        if (ours && player.posConf.reliability < 0.65) {
          moveTo(player, formation.getGoalKickAfterCatchPositionsOurInitiative(player.id), time);
        }
        break;
      default:
        // The mode is the same for every player, so other modes end the whole pass at the first
        // teammate.
        return;
    }
  }
}

// Rule 8: an opponent near the ball that runs away from it is taken as having dashed.
void advanceRunningOpponents(Situation::PlayerList& players, Ball const& ball) {
  double const decay = Configuration::instance()->player_decay;
  if (!(decay > 0.0)) return;
  for (Player& player : players) {
    if (!isOpponent(player.id)) continue;
    double const distance = player.distTo(ball.pos);
    if (distance == UNDEF_DOUBLE || distance > 10.0) continue;
    if (!player.vel.isDefined() || player.bodyDirConf.reliability < 0.7) continue;
    // Compares the body direction with the direction from ball to player; within 45 degrees of it
    // the opponent faces away from the ball.
    double const difference = directionDifference(player.bodyDir, (player.pos - ball.pos).angle(Vector::DEGREES));
    if (difference == UNDEF_DOUBLE || std::fabs(difference) > 45.0) continue;
    // Dividing by the decay recovers the speed before the last step's decay. The player is set
    // back by that step and the step is run again with a dash: speed 0.4 with decay 0.4 means
    // going back 1.0 first.
    Vector const velocity = polar(player.vel.length() / decay, player.vel.angle(Vector::DEGREES));
    player.vel = velocity;
    player.pos -= velocity;
    player.dash(100.0);
    player.simulate(1);
  }
}

}  // namespace

// Ball rules come first, because the player rules use the corrected ball. Within them the order
// matters too: the border rule settles the side the set-piece spot is chosen by, and the mode
// change may replace the zero confidence left by the speed limit with certainty.
void WorldModel::improveConsistency(Situation& situation, bool afterBodyInfo) {
  Ball ball = situation.ball;
  keepBallOnField(ball, situation);
  limitBallSpeed(ball, situation.time);
  stopBallAfterModeChange(ball, situation);
  placeBallOnSpot(ball, situation, this->situation(-1).playMode);
  situation.setBall(ball);
  // The absolute ball may have moved, so its relative form is derived again.
  situation.updateRelativeBall();

  // Copied only after the ball rules, since before a kick-off these zero the velocities in
  // situation.players; an earlier copy would bring the old ones back when it is stored below.
  Situation::PlayerList players = situation.players;
  // On failure the ball corrections stay in the situation, but the changes to the copied players
  // are discarded.
  if (!repairPlayerCounts(players, situation.time)) return;
  if (formation != nullptr) placeTeammates(players, situation, *formation, ball);
  // Each run adds a dash, so repeating it on the same situation would push the opponents further;
  // it is therefore tied to the pass after body information.
  if (afterBodyInfo && situation.playMode == PLAY_ON) advanceRunningOpponents(players, ball);
  situation.players = players;
  situation.cacheValid = false;
  ++situation.changeCounter;
}
