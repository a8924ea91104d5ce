/*
 * Answers one of four questions about a goalie, chosen by type, using two radii: catchRadius, the
 * farthest reach of the catchable box, and safeRadius, which is shorter by safetyDist. The own
 * goalie's case is the most detailed: it splits the ball's distance at these radii, plans an
 * approach in the ring between them and turns to the ball's path when a catch is ruled out. The
 * other cases rest on distance and a field area. Nothing is remembered between calls except the
 * parameters and the radius.
 */
#include "plugins/conditions/CatchPossibleCondition.h"

#include "analyzer/AnalyzerPool.h"
#include "player/Configuration.h"
#include "player/Math.h"
#include "plugins/conditions/ConditionGeometry.h"
#include "plugins/conditions/ConditionParameter.h"
#include "worldmodel/CatchArea.h"
#include "worldmodel/Field.h"
#include "worldmodel/Situation.h"
#include "worldmodel/Skill.h"

#include <cmath>
#include <iostream>
#include <limits>

namespace {

double catchRadiusOfServer() {
  Configuration const* conf = Configuration::instance();
  // The box reaches its full length ahead but only half its width to each side. A length of 1.2
  // and a width of 1.0 would give sqrt(1.44 + 0.25) = 1.3.
  return std::sqrt(conf->catchable_area_l * conf->catchable_area_l +
                   conf->catchable_area_w * conf->catchable_area_w / 4.0);
}

// Distance along a path to a boundary `across` away, for a path `factor`
// (|cos| or |sin| of its angle to the boundary's normal); a path along the
// boundary never meets it.
double pathTo(double across, double factor) {
  // The check also keeps 0 / 0 from producing a NaN, which would spoil the comparison of the two
  // paths.
  return factor != 0.0 ? across / factor : std::numeric_limits<double>::infinity();
}

}  // namespace

CatchPossibleCondition::CatchPossibleCondition(std::string name, AnalyzerPool& pool, Formation const& formation)
    : Condition(name, pool, formation), safetyDist(0.1), type(MYSELF), catchRadius(catchRadiusOfServer()) {}

CatchPossibleCondition::~CatchPossibleCondition() {}

bool CatchPossibleCondition::result(Situation const& situation) {
  switch (type) {
    case MYSELF: return ownGoalieCatches(situation);
    case NEXTSTEP: return nextStepCatches(situation);
    case OUR_GOALIE: return ownTeamGoalieCatches(situation);
    case OPPONENT_GOALIE: return opponentGoalieCatches(situation);
    default: return false;
  }
}

bool CatchPossibleCondition::ownGoalieCatches(Situation const& situation) const {
  TEAM_ID const area = Field::catchArea(OWN_TEAM, situation.playMode);
  double const distance = situation.relBall.pos.length();
  if (distance < catchRadius && Field::isPositionInPenaltyArea(area, situation.ball.pos) &&
      situation.theCyclesUntilBallCatchable <= 0) {
    // Behind the directions the server lets the catch take, only a box at
    // the range's end can hold the ball; otherwise the try fails and bans the
    // next ones, so the goalie had better play the ball.
    if (!CatchArea::withinRange(situation.relBall.pos)) return CatchArea::reaches(situation.relBall.pos, safetyDist);
    // The planning runs only in the ring between the two radii: with a catch radius of 1.3 and a
    // safety distance of 0.1, for distances from 1.2 up to 1.3.
    return distance < safeRadius() || approachSucceeds(situation);
  }
  // A ball that is too far away, outside the area or not yet catchable is judged by its path
  // instead, so true here means that a goal threatens, not that the ball is in reach.
  return ballEntersGoal(situation);
}

// The ball is just out of the safe radius: can the goalie step to where it will
// be? A plan of two commands means it can; otherwise only an opponent that
// cannot play the ball leaves it no chance.
bool CatchPossibleCondition::approachSucceeds(Situation const& situation) const {
  PLAYER_ID const me = Configuration::instance()->myId;
  // Only the own player is put into this situation, so no other player can influence the plan.
  Situation alone(situation.simStep, situation.time, situation.playMode);
  alone.setPlayer(situation.playerWithId(me));
  // The target is the ball's place one cycle ahead.
  Vector const target = situation.ball.pos + situation.ball.vel;
  std::vector<Action> const plan =
      Skill::goToTarget(alone, me, target, safeRadius(), 0.0, Skill::NORMAL, Skill::UNDEF_TURN_BEHAVIOR,
                        Configuration::instance()->maxpower, 2, UNDEF_DOUBLE, UNDEF_DOUBLE, false);
  if (plan.size() >= 2) return true;
  Player const& opponent = situation.nearestPlayer(OPPONENT_TEAM);
  bool const opponentOutOfPlay = opponent.distTo(situation.ball.pos) > ConditionGeometry::kickableArea(opponent.id) &&
                                 pool->OpponentTackleProb < 0.01;
  // Without a two-step plan the answer is still true if the nearest opponent has the ball within
  // its kickable area or the tackle probability is at least 0.01.
  return !opponentOutOfPlay;
}

bool CatchPossibleCondition::ballEntersGoal(Situation const& situation) {
  Vector const ball = situation.ball.pos;
  Vector const next = ConditionGeometry::moved(ball, situation.ball.vel);
  double const halfLength = Field::theFieldLength / 2.0;
  double const halfWidth = Field::theFieldWidth / 2.0;
  // Only a ball that will be more than 5 cm behind the own goal line after the next cycle is
  // examined; on a field 105 long that means x below -52.55.
  if (!next.isDefined() || !(next.x < -halfLength - 0.05)) return false;

  double const direction = situation.ball.vel.angle();
  // Directions above 180 degrees lead toward negative y, so the distance is taken to that side
  // line; the next line picks the goal line in the same way.
  double const toSide = direction > 180.0 ? halfWidth + ball.y : halfWidth - ball.y;
  double const toGoalLine = direction > 90.0 && direction < 270.0 ? halfLength + ball.x : halfLength - ball.x;
  double folded = direction;
  // Folds the direction into the acute angle to the x axis, so the distances can be divided by
  // plain cosines and sines: 135 becomes 45, 200 becomes 20 and 300 becomes 60.
  if (direction > 270.0) folded = 360.0 - direction;
  else if (direction > 180.0) folded = direction - 180.0;
  else if (direction > 90.0) folded = 180.0 - direction;

  Math const* math = Math::instance();
  double path = pathTo(toGoalLine, std::fabs(math->cosDeg(folded)));
  double const sidePath = pathTo(toSide, std::fabs(math->sinDeg(folded)));
  // The shorter path belongs to the boundary the ball meets first. From (-50, 2) in direction 180
  // with the goal line at -52.5, the goal line is 2.5 away and the side line infinitely far, so
  // the crossing is (-52.5, 2).
  if (sidePath <= path) path = sidePath;
  Vector const crossing = ball + Vector(path, direction, Vector::POLAR, Vector::DEGREES);

  std::cout << "keinePenaltyArea\n"
            << "IntersectPos" << crossing << "\n"
            << std::flush;
  // The mouth is widened by 0.5 at each post. A path that ends at a side line has a |y| of half
  // the field width and so fails on a field wider than that.
  return std::fabs(crossing.y) < Field::theGoalWidth / 2.0 + 0.5;
}

bool CatchPossibleCondition::nextStepCatches(Situation const& situation) const {
  Player const& myself = situation.playerWithId(Configuration::instance()->myId);
  Vector const ball = ConditionGeometry::moved(situation.ball.pos, situation.ball.vel);
  Vector const own = ConditionGeometry::moved(myself.pos, myself.vel);
  double const distance = differenceIfDefined(ball, own).length();
  // A timer of 1 still passes, since the question is about the next cycle.
  if (myself.tackleTimer > 1) return false;
  if (!(distance < safeRadius())) return false;
  // The ball must still be inside the field after its move; the penalty area is not asked about.
  if (std::fabs(ball.x) > Field::theFieldLength / 2.0) return false;
  return std::fabs(ball.y) <= Field::theFieldWidth / 2.0;
}

bool CatchPossibleCondition::ownTeamGoalieCatches(Situation const& situation) const {
  double const distance = situation.goalie(OWN_TEAM).distTo(situation.ball.pos);
  return distance < safeRadius() && Field::isPositionInPenaltyArea(OWN_TEAM, situation.ball.pos);
}

bool CatchPossibleCondition::opponentGoalieCatches(Situation const& situation) const {
  // The radius comes from the server's configuration, so the same one serves for both teams'
  // goalies.
  double const distance = situation.goalie(OPPONENT_TEAM).distTo(situation.ball.pos);
  if (!(distance < safeRadius())) return false;
  TEAM_ID const area = Field::catchArea(OPPONENT_TEAM, situation.playMode);
  return Field::isPositionInPenaltyArea(area, situation.ball.pos);
}

void CatchPossibleCondition::setParameter(std::string parameterName, std::string value) {
  if (parameterName == "type") {
    int const word = ConditionParameter::wordIndex(value, {"MYSELF", "NEXTSTEP", "OUR_GOALIE", "OPPONENT_GOALIE"});
    if (word < 0) ConditionParameter::reportUnknownWord("CatchPossibleConditionType", value);
    else type = word;
  } else if (parameterName == "safetyDist") {
    // A larger distance shrinks the safe radius from the next call on. Text without a number
    // becomes 0, which makes the safe radius equal to the catch radius.
    safetyDist = ConditionParameter::toDouble(value);
  } else {
    ConditionParameter::reportUnknownParameter(parameterName, "CatchPossibleCondition");
  }
}

namespace __catchpossible__ {
Condition* createCondition(std::string const& name, AnalyzerPool& pool, Formation const& formation) {
  return new CatchPossibleCondition(name, pool, formation);
}
}  // namespace __catchpossible__
