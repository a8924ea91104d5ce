/*
 * Picks one point and accepts it only if five ranges all hold: x, y, the distance to the own
 * player, and the x and y offsets from that player. The ranges start wide, so a behaviour needs to
 * set just the bounds it cares about. Parameters take effect in the order they arrive: a penalty
 * area and the single x and y bounds overwrite one another, so the later one wins.
 */
#include "plugins/conditions/ObjectPosCondition.h"

#include "analyzer/AnalyzerPool.h"
#include "formation/VectorTarget.h"
#include "player/Configuration.h"
#include "plugins/conditions/ConditionParameter.h"
#include "plugins/conditions/ConditionTarget.h"
#include "worldmodel/Field.h"
#include "worldmodel/Situation.h"

namespace {

// Both ends belong to the range; a value that is not a number is in no range.
bool within(double low, double value, double high) { return low <= value && value <= high; }

}  // namespace

ObjectPosCondition::ObjectPosCondition(std::string name, AnalyzerPool& pool, Formation const& formation)
    : Condition(name, pool, formation),
      object(BALL),
      theTarget(nullptr),
      minX(-1000.0),
      maxX(1000.0),
      minY(-1000.0),
      maxY(1000.0),
      minDist(0.0),
      maxDist(1000.0),
      minXDist(-1000.0),
      maxXDist(1000.0),
      minYDist(-1000.0),
      maxYDist(1000.0) {}

ObjectPosCondition::~ObjectPosCondition() { dropTarget(); }

bool ObjectPosCondition::result(Situation const& situation) {
  // A named target takes precedence; the object code is consulted only while there is none.
  Vector const point = theTarget != nullptr ? theTarget->getValue(situation) : pointOf(situation);
  Vector const own = situation.playerWithId(Configuration::instance()->myId).pos;
  double const distance = differenceIfDefined(own, point).length();
  // The offsets keep their sign, unlike the distance: own x 10 and point x 4 give -6, which a
  // minXDist of 0 rejects.
  return within(minX, point.x, maxX) && within(minY, point.y, maxY) && within(minDist, distance, maxDist) &&
         within(minXDist, point.x - own.x, maxXDist) && within(minYDist, point.y - own.y, maxYDist);
}

Vector ObjectPosCondition::pointOf(Situation const& situation) const {
  switch (object) {
    case MYSELF: return situation.playerWithId(Configuration::instance()->myId).pos;
    case NEAREST_OPPONENT: return situation.nearestPlayer(OPPONENT_TEAM).pos;
    case OUR_GOAL: return Field::theFlagPositions[12];
    case OPPONENT_GOAL: return Field::theFlagPositions[13];
    case OPPONENT_GOALIE: return situation.goalie(OPPONENT_TEAM).pos;
    case NEXT_PASS_POS: return pool->NextPassPosition;
    // BALL has no case of its own and ends here, as would a number outside the enum, since object
    // is a plain public int.
    default: return situation.ball.pos;
  }
}

void ObjectPosCondition::dropTarget() { ConditionTarget::release(theTarget, false); }

// The margin widens the area towards midfield and to both sides, but not behind the goal line.
// With a field 105 long, an area 16.5 by 40 and a margin of 1, the own box runs from x -52.5 to
// -35 and the opponent's from 35 to 52.5, both with y from -21 to 21.
void ObjectPosCondition::setPenaltyArea(bool own, double margin) {
  double const halfLength = Field::theFieldLength / 2.0;
  if (own) {
    minX = -halfLength;
    maxX = -halfLength + Field::thePenaltyAreaLength + margin;
  } else {
    minX = halfLength - Field::thePenaltyAreaLength - margin;
    maxX = halfLength;
  }
  minY = -(Field::thePenaltyAreaWidth / 2.0 + margin);
  maxY = Field::thePenaltyAreaWidth / 2.0 + margin;
}

// The pointer leads into this object, so setParameter can write the bound through it.
double* ObjectPosCondition::boundNamed(std::string const& parameterName) {
  if (parameterName == "minX") return &minX;
  if (parameterName == "maxX") return &maxX;
  if (parameterName == "minY") return &minY;
  if (parameterName == "maxY") return &maxY;
  if (parameterName == "minDist") return &minDist;
  if (parameterName == "maxDist") return &maxDist;
  if (parameterName == "minXDist") return &minXDist;
  if (parameterName == "maxXDist") return &maxXDist;
  if (parameterName == "minYDist") return &minYDist;
  if (parameterName == "maxYDist") return &maxYDist;
  return nullptr;
}

void ObjectPosCondition::setParameter(std::string parameterName, std::string value) {
  if (parameterName == "object") {
    // This comes before the word is looked up, so an unknown word also drops the target, while
    // object keeps its former value.
    dropTarget();
    // The index found is stored as object, so these words must stay in the order of the enum.
    int const word = ConditionParameter::wordIndex(
        value, {"BALL", "MYSELF", "NEAREST_OPPONENT", "OUR_GOAL", "OPPONENT_GOAL", "OPPONENT_GOALIE", "NEXT_PASS_POS"});
    if (word < 0) ConditionParameter::reportUnknownWord("ObjectPosConditionType", value);
    else object = word;
  } else if (parameterName == "targetID") {
    // No coordinates here: a FIXED target holds the undefined point.
    bool shared = false;
    ConditionTarget::setFromName(theTarget, shared, value, *pool, *formation);
  } else if (parameterName == "penaltyAreaOpponent") {
    setPenaltyArea(false, ConditionParameter::toDouble(value));
  } else if (parameterName == "penaltyAreaOur") {
    setPenaltyArea(true, ConditionParameter::toDouble(value));
  } else if (double* const bound = boundNamed(parameterName)) {
    *bound = ConditionParameter::toDouble(value);
  } else {
    ConditionParameter::reportUnknownParameter(parameterName, "ObjectPosCondition");
  }
}

namespace __objectpos__ {
Condition* createCondition(std::string const& name, AnalyzerPool& pool, Formation const& formation) {
  return new ObjectPosCondition(name, pool, formation);
}
}  // namespace __objectpos__
