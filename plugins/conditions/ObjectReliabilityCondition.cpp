/*
 * Reads one reliability from the situation, chosen by object, and tests it against a range with
 * both ends included. The value is looked up anew on each call of result, so the condition keeps
 * nothing but its parameters between calls.
 */
#include "plugins/conditions/ObjectReliabilityCondition.h"

#include "player/Configuration.h"
#include "plugins/conditions/ConditionParameter.h"
#include "worldmodel/Situation.h"

// The defaults test the ball's position against 0 to 1; a "min" of 0.7 alone thus asks for 0.7 to
// 1.
ObjectReliabilityCondition::ObjectReliabilityCondition(std::string name, AnalyzerPool& pool,
                                                       Formation const& formation)
    : Condition(name, pool, formation), minimum(0.0), maximum(1.0), object(BALL) {}

ObjectReliabilityCondition::~ObjectReliabilityCondition() {}

bool ObjectReliabilityCondition::result(Situation const& situation) {
  double const reliability = reliabilityOf(situation);
  // A reliability that is not a number fails both comparisons.
  return minimum <= reliability && reliability <= maximum;
}

double ObjectReliabilityCondition::reliabilityOf(Situation const& situation) const {
  // Two choices concern the ball: BALL_VEL reads the confidence in its velocity, while BALL
  // reaches the default and reads that of its position. FACE_DIR refers to the own player.
  switch (object) {
    case BALL_VEL: return situation.ball.velConf.reliability;
    case OPPONENT_GOALIE: return situation.goalie(OPPONENT_TEAM).posConf.reliability;
    case FACE_DIR: return situation.playerWithId(Configuration::instance()->myId).faceDirConf.reliability;
    case NEAREST_OPPONENT: return situation.nearestPlayer(OPPONENT_TEAM).posConf.reliability;
    case NEAREST_OPPONENT_RESTING_BALL: return situation.nearestOpponentRestingBall().posConf.reliability;
    default: return situation.ball.posConf.reliability;
  }
}

void ObjectReliabilityCondition::setParameter(std::string parameterName, std::string value) {
  if (parameterName == "object") {
    // The word's index becomes object, so the list must follow the enum's order. An unknown word
    // leaves object as it was.
    int const word = ConditionParameter::wordIndex(value, {"BALL", "BALL_VEL", "OPPONENT_GOALIE", "FACE_DIR",
                                                           "NEAREST_OPPONENT", "NEAREST_OPPONENT_RESTING_BALL"});
    if (word < 0) ConditionParameter::reportUnknownWord("FieldObjectEnum", value);
    else object = word;
  } else if (parameterName == "min") {
    minimum = ConditionParameter::toDouble(value);
  } else if (parameterName == "max") {
    maximum = ConditionParameter::toDouble(value);
  }
}

namespace __objectreliability__ {
Condition* createCondition(std::string const& name, AnalyzerPool& pool, Formation const& formation) {
  return new ObjectReliabilityCondition(name, pool, formation);
}
}  // namespace __objectreliability__
