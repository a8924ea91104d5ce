#ifndef KIV_PLUGINS_LEARNING_DRIBBLELEARNERDATA_H
#define KIV_PLUGINS_LEARNING_DRIBBLELEARNERDATA_H

#include "plugins/learning/MetaAction.h"

#include <string>
#include <vector>

class ActionTileCoding;

// What the three dribble learners start from: their generated action sets and
// their new, untrained value functions (State variables with ranges, tiling
// groups, sparse traces). The learning timers and the data tool both use these.
class DribbleLearnerData {
public:
  enum Learner { STD_SLOW = 0, STD_FAST = 1, HETERO_FAST = 2 };

  // The learner's generated action set, in file order; the caller owns it.
  static std::vector<MetaAction const*> newActionSet(Learner learner);
  // A new tile-coded value function with the learner's State and tilings; the
  // actions are registered first (the groups are sized by the action count) and
  // belong to the value function from then on. Weights start at 0.0.
  static ActionTileCoding* newValueFunction(Learner learner, std::vector<MetaAction const*> const& actions);
  // What a learning timer does with newMA and newVF on: writes the generated set,
  // reads it back (single precision), builds the value function on the read
  // actions and saves it. False when a file could not be written or read.
  static bool writeNewFiles(Learner learner, std::string const& vfPath, std::string const& maPath);

private:
  DribbleLearnerData() = delete;
};

#endif
