/*
 * Tells whether an object or point was in view recently enough. For the opponent goal and goalie a
 * last-seen step from the pool is compared with the current step; a target point is tested against
 * the current view cone and then against the cones kept in the pool's histories. notBefore limits
 * the look-back on both paths. The target's ownership follows the rules of ConditionTarget, so
 * each change of the pointer goes through it.
 */
#include "plugins/conditions/LastSeenCondition.h"

#include "analyzer/AnalyzerPool.h"
#include "behavior/Neck.h"
#include "formation/VectorTarget.h"
#include "player/Configuration.h"
#include "player/Log.h"
#include "plugins/conditions/ConditionGeometry.h"
#include "plugins/conditions/ConditionParameter.h"
#include "plugins/conditions/ConditionTarget.h"
#include "worldmodel/Situation.h"

#include <algorithm>

LastSeenCondition::LastSeenCondition(std::string name, AnalyzerPool& pool, Formation const& formation)
    : Condition(name, pool, formation),
      object(TARGET),
      theTarget(nullptr),
      targetShared(false),
      notBefore(0),
      safetyAngle(0.0),
      // The pool gets its length only when the view-data analyzer is made, which may be later.
      historyLength(pool.ViewHistoryLength > 0 ? pool.ViewHistoryLength : DEFAULT_HISTORY_LENGTH) {}

// Only a target built from "targetID" is deleted here; one received through setTarget outlives the
// condition.
LastSeenCondition::~LastSeenCondition() { ConditionTarget::release(theTarget, targetShared); }

bool LastSeenCondition::result(Situation const& situation) {
  if (object == OPPONENT_GOAL) return seenSince(pool->OpponentGoalLastSeen, situation);
  if (object == OPPONENT_GOALIE) return seenSince(pool->OpponentGoalieLastSeen, situation);
  return targetSeen(situation);
}

bool LastSeenCondition::seenSince(int lastSeen, Situation const& situation) const {
  // At step 100 with notBefore = 5, a sighting at step 95 passes and one at 94 does not. The
  // subtraction is done in a wider type so that extreme values cannot overflow.
  return static_cast<long long>(lastSeen) >=
         static_cast<long long>(situation.simStep) - static_cast<long long>(notBefore);
}

bool LastSeenCondition::targetSeen(Situation const& situation) const {
  // The pointer is null until "targetID" or setTarget has supplied a target, and again after
  // setTarget was given null.
  if (theTarget == nullptr) {
    logError("result", "major error in LastSeenCondition::result");
    return false;
  }
  Vector const target = theTarget->getValue(situation);
  // The present cone counts only once this cycle's visual information has been worked in;
  // otherwise only earlier cones can give true.
  if (situation.seeIntegrated && inCurrentView(target, situation)) return true;
  return inPastViews(target);
}

bool LastSeenCondition::inCurrentView(Vector const& target, Situation const& situation) const {
  Player const& myself = situation.playerWithId(Configuration::instance()->myId);
  return inCone(target, myself.pos, myself.faceDir, Neck::viewWidth2Deg(myself.viewWidth));
}

// Entry i of the histories is the cone of i steps ago; the look-back ends with
// the shortest of the four histories.
bool LastSeenCondition::inPastViews(Vector const& target) const {
  // With notBefore = 3 and a longer history, the entries 1 to 3 are tested. With 0 only entry 0 is
  // visited, which is skipped, and a negative value runs no pass at all, so both give false.
  int const steps = std::min(historyLength, notBefore);
  auto position = pool->MyPositionHistory.begin();
  auto faceDir = pool->FaceDirHistory.begin();
  auto width = pool->ViewWidthHistory.begin();
  auto seen = pool->PositionSeenHistory.begin();
  for (int i = 0; i <= steps; ++i, ++position, ++faceDir, ++width, ++seen) {
    // The four iterators advance together so that they describe the same step, and each is checked
    // for its end before it is read.
    if (position == pool->MyPositionHistory.end() || faceDir == pool->FaceDirHistory.end() ||
        width == pool->ViewWidthHistory.end() || seen == pool->PositionSeenHistory.end())
      return false;
    // Entry 0 is the present step, which targetSeen has already handled under its own condition.
    // Steps without a seen position are passed over but still use up look-back.
    if (i == 0 || !*seen) continue;
    if (inCone(target, *position, *faceDir, *width)) return true;
  }
  return false;
}

bool LastSeenCondition::inCone(Vector const& target, Vector const& position, double faceDir,
                               double coneWidth) const {
  Vector const offset = differenceIfDefined(target, position);
  double const direction = offset.isDefined() ? offset.angle() : UNDEF_DOUBLE;
  double const deviation = ConditionGeometry::deviation(direction, faceDir);
  // The safety angle narrows the cone on each side: a width of 90 and an angle of 5 accept
  // deviations up to and including 40.
  return deviation <= coneWidth / 2.0 - safetyAngle;
}

void LastSeenCondition::setParameter(std::string parameterName, std::string value) {
  if (parameterName == "object") {
    // An owned target goes; a shared one stays where it is.
    if (!targetShared) ConditionTarget::release(theTarget, false);
    // The list position plus one is stored, so the two words give 1 and 2 and the object constants
    // have to match. An unknown word leaves the object as it was, although an owned target is
    // already gone.
    int const word = ConditionParameter::wordIndex(value, {"OPPONENT_GOAL", "OPPONENT_GOALIE"});
    if (word < 0) ConditionParameter::reportUnknownWord("FieldObjectEnum", value);
    else object = word + 1;
  } else if (parameterName == "targetID") {
    // This switches result back to the target path after an earlier "object" parameter.
    object = TARGET;
    ConditionTarget::setFromName(theTarget, targetShared, value, *pool, *formation);
  } else if (parameterName == "notBefore") {
    notBefore = ConditionParameter::toInt(value);
  } else if (parameterName == "safetyAngle") {
    safetyAngle = ConditionParameter::toDouble(value);
  } else {
    ConditionParameter::reportUnknownParameter(parameterName, "LastSeenCondition");
  }
}

// The object choice is left alone, so a target given here has no effect while the goal or goalie
// is selected.
void LastSeenCondition::setTarget(VectorTarget* target) { ConditionTarget::setShared(theTarget, targetShared, target); }

namespace __lastseen__ {
Condition* createCondition(std::string const& name, AnalyzerPool& pool, Formation const& formation) {
  return new LastSeenCondition(name, pool, formation);
}
}  // namespace __lastseen__
