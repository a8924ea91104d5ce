#ifndef KIV_PLUGINS_CONDITIONS_LASTSEENCONDITION_H
#define KIV_PLUGINS_CONDITIONS_LASTSEENCONDITION_H

#include "behavior/Condition.h"
#include "player/Vector.h"

#include <string>

// "lastSeen": whether the opponent goal, the opponent goalie or a target point
// has been inside the own view cone within the last `notBefore` steps. The
// target is checked against the current cone and the view-data analyzer's
// history of past cones.
class LastSeenCondition : public Condition {
public:
  enum LastSeenObject { TARGET = 0, OPPONENT_GOAL = 1, OPPONENT_GOALIE = 2 };
  // The view-data analyzer's history length, for a pool that has none yet.
  static constexpr int DEFAULT_HISTORY_LENGTH = 5;

  LastSeenCondition(std::string name, AnalyzerPool& pool, Formation const& formation);
  ~LastSeenCondition() override;

  bool result(Situation const& situation) override;
  // "object": OPPONENT_GOAL, OPPONENT_GOALIE; "targetID" (target name); "notBefore"
  // (integer); "safetyAngle" (real).
  void setParameter(std::string parameterName, std::string value) override;
  void setTarget(VectorTarget* target) override;

  int object;
  VectorTarget* theTarget;
  bool targetShared;
  int notBefore;
  double safetyAngle;
  int historyLength;

private:
  bool seenSince(int lastSeen, Situation const& situation) const;
  bool targetSeen(Situation const& situation) const;
  bool inCurrentView(Vector const& target, Situation const& situation) const;
  bool inPastViews(Vector const& target) const;
  // Whether the target lies within half the cone width (less the safety angle)
  // of the face direction, seen from the position.
  bool inCone(Vector const& target, Vector const& position, double faceDir, double coneWidth) const;
};

namespace __lastseen__ {
Condition* createCondition(std::string const& name, AnalyzerPool& pool, Formation const& formation);
}

#endif
