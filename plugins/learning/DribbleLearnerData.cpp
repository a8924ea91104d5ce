/*
 * Turns fixed tables and number grids into the two things a dribble learner starts from: a list of
 * heap-allocated actions and a tile-coded value function over them. The functions in the unnamed
 * namespace supply the data, and the public methods pick among them by learner, with the slow
 * learner as the default. writeNewFiles joins the steps: generate, write, read back, build, save.
 * Within a table, variables and tilings are linked by name alone.
 */
#include "plugins/learning/DribbleLearnerData.h"

#include "vantor/ActionTileCoding.h"
#include "vantor/ActionTilings.h"
#include "vantor/State.h"

#include <cmath>
#include <list>

namespace {

// Range of one State variable. Its span divided by a tile width tells how finely an axis is cut:
// kickRangeDist runs from -0.3 to 0.3, so a width of 0.05 makes 12 divisions.
struct VariableRange {
  char const* name;
  double min;
  double max;
};

// One axis of a tiling group. The name must also stand in the variables of the same table, because
// newValueFunction turns it into an id through the State built from them.
struct TiledVariable {
  char const* name;
  double width;
  Types::TILINGS_VAR_KIND kind;
};

// The axes of one group are tiled jointly, so the tile count grows with the product of their
// divisions: relBallX and relBallY, both at width 0.04, need about 54 by 27 tiles for each tiling.
struct TilingGroup {
  int nTilings;
  std::vector<TiledVariable> variables;
};

struct LearnerTable {
  std::vector<VariableRange> variables;
  std::vector<TilingGroup> groups;
};

Types::TILINGS_VAR_KIND const WRAP = Types::WRAP_AROUND;
Types::TILINGS_VAR_KIND const OPEN = Types::OPEN;

// The static local is built on the first call and lives until the program ends, so callers may
// keep the reference.
LearnerTable const& stdSlowTable() {
  static LearnerTable const table{
      {{"relBallX", -1.085, 1.085},
       {"relBallY", 0.0, 1.085},
       {"ballVelAbs", 0.0, 0.5},
       {"playerVelAbs", 0.0, 0.25},
       {"ballVelDevFull", 0.0, 360.0},
       {"ballVelDevCut", -20.0, 20.0},
       {"kickRangeDist", -0.3, 0.3}},
      {{3, {{"kickRangeDist", 0.05, OPEN}}},
       {3, {{"ballVelDevFull", 10.0, WRAP}}},
       {3, {{"kickRangeDist", 0.1, OPEN}, {"relBallX", 0.3, OPEN}}},
       {3, {{"kickRangeDist", 0.1, OPEN}, {"relBallY", 0.15, OPEN}, {"ballVelDevFull", 20.0, WRAP}}},
       {4, {{"relBallX", 0.04, OPEN}, {"relBallY", 0.04, OPEN}}},
       {3, {{"relBallX", 0.05, OPEN}, {"ballVelDevCut", 3.0, OPEN}}},
       {3, {{"relBallY", 0.05, OPEN}, {"ballVelDevCut", 3.0, OPEN}}},
       {3, {{"relBallX", 0.15, OPEN}, {"relBallY", 0.15, OPEN}, {"playerVelAbs", 0.1, WRAP}}},
       {3, {{"ballVelAbs", 0.05, OPEN}, {"ballVelDevCut", 3.0, OPEN}, {"playerVelAbs", 0.05, OPEN}}},
       {4, {{"relBallX", 0.05, OPEN}, {"ballVelAbs", 0.05, OPEN}}}}};
  return table;
}

// Uses the slow table's variables and axes with wider speed ranges: ballVelAbs up to 1.5 instead
// of 0.5, playerVelAbs up to 0.45 instead of 0.25. Two groups differ too: relBallY beside
// ballVelDevFull has width 0.1 instead of 0.15, and the group of ballVelAbs, ballVelDevCut and
// playerVelAbs has 4 tilings instead of 3. A change meant for both learners has to be made in both
// tables.
LearnerTable const& stdFastTable() {
  static LearnerTable const table{
      {{"relBallX", -1.085, 1.085},
       {"relBallY", 0.0, 1.085},
       {"ballVelAbs", 0.0, 1.5},
       {"playerVelAbs", 0.0, 0.45},
       {"ballVelDevFull", 0.0, 360.0},
       {"ballVelDevCut", -20.0, 20.0},
       {"kickRangeDist", -0.3, 0.3}},
      {{3, {{"kickRangeDist", 0.05, OPEN}}},
       {3, {{"ballVelDevFull", 10.0, WRAP}}},
       {3, {{"kickRangeDist", 0.1, OPEN}, {"relBallX", 0.3, OPEN}}},
       {3, {{"kickRangeDist", 0.1, OPEN}, {"relBallY", 0.1, OPEN}, {"ballVelDevFull", 20.0, WRAP}}},
       {4, {{"relBallX", 0.04, OPEN}, {"relBallY", 0.04, OPEN}}},
       {3, {{"relBallX", 0.05, OPEN}, {"ballVelDevCut", 3.0, OPEN}}},
       {3, {{"relBallY", 0.05, OPEN}, {"ballVelDevCut", 3.0, OPEN}}},
       {3, {{"relBallX", 0.15, OPEN}, {"relBallY", 0.15, OPEN}, {"playerVelAbs", 0.1, WRAP}}},
       {4, {{"ballVelAbs", 0.05, OPEN}, {"ballVelDevCut", 3.0, OPEN}, {"playerVelAbs", 0.05, OPEN}}},
       {4, {{"relBallX", 0.05, OPEN}, {"ballVelAbs", 0.05, OPEN}}}}};
  return table;
}

// Here the deviation is called ballVelDev, there is no ballVelDevCut, and heteroSpeedScale is
// added, so code that finds variables by name needs a name list of its own for this learner.
LearnerTable const& heteroFastTable() {
  static LearnerTable const table{
      {{"relBallX", -1.0, 1.0},
       {"relBallY", 0.0, 1.0},
       {"ballVelAbs", 0.0, 1.5},
       {"playerVelAbs", 0.0, 0.6},
       {"ballVelDev", 0.0, 360.0},
       {"kickRangeDist", -0.3, 0.3},
       {"heteroSpeedScale", 0.7, 1.5}},
      {{3, {{"kickRangeDist", 0.05, OPEN}}},
       {3, {{"kickRangeDist", 0.1, OPEN}, {"relBallX", 0.3, OPEN}}},
       {3, {{"kickRangeDist", 0.1, OPEN}, {"relBallY", 0.1, OPEN}, {"ballVelDev", 5.0, WRAP}}},
       {4, {{"relBallX", 0.05, OPEN}, {"relBallY", 0.05, OPEN}}},
       {4, {{"relBallX", 0.1, OPEN}, {"relBallY", 0.1, OPEN}, {"ballVelDev", 3.0, WRAP}}},
       {3, {{"relBallX", 0.15, OPEN}, {"relBallY", 0.15, OPEN}, {"playerVelAbs", 0.1, WRAP}}},
       {3, {{"relBallX", 0.15, OPEN}, {"heteroSpeedScale", 0.1, OPEN}}},
       {4, {{"ballVelAbs", 0.05, OPEN}, {"playerVelAbs", 0.05, OPEN}, {"heteroSpeedScale", 0.1, OPEN}}},
       {3, {{"relBallX", 0.1, OPEN}, {"playerVelAbs", 0.1, OPEN}, {"heteroSpeedScale", 0.1, OPEN}}}}};
  return table;
}

LearnerTable const& tableOf(DribbleLearnerData::Learner learner) {
  switch (learner) {
    case DribbleLearnerData::STD_FAST:
      return stdFastTable();
    case DribbleLearnerData::HETERO_FAST:
      return heteroFastTable();
    default:
      return stdSlowTable();
  }
}

typedef std::vector<MetaAction const*> ActionList;

// KICK_VELOCITY kicks: speeds as a running sum, angles 0, step, 2 step, ...; every
// angle above 0 directly followed by its mirror 360 - angle.
void appendVelocityKicks(ActionList& actions, double firstSpeed, double speedStep, int speeds, double angleStep,
                         int angles) {
  // With the slow learner's values, 11 speeds from 0.24 to about 0.54 and 8 angles from 0 to 21,
  // each speed gives one kick at angle 0 and 7 mirrored pairs: 15 kicks, 165 in all.
  double speed = firstSpeed;
  for (int i = 0; i < speeds; ++i, speed += speedStep) {
    double angle = 0.0;
    for (int j = 0; j < angles; ++j, angle += angleStep) {
      actions.push_back(new MetaAction(MetaAction::KICK_VELOCITY, speed, angle));
      // Angle 0 gets no mirror, since 360 would be the same direction a second time.
      if (angle > 0.0) actions.push_back(new MetaAction(MetaAction::KICK_VELOCITY, speed, 360.0 - angle));
    }
  }
}

// Ball positions (x, y) of a grid, both running sums from (firstX, 0), that lie in
// the ring 0.3 <= r <= 1.0 around the player; row by row.
void appendRingPositions(ActionList& actions, MetaAction::metaActionType type, double firstX, double step, int rows,
                         int columns) {
  double x = firstX;
  for (int i = 0; i < rows; ++i, x += step) {
    double y = 0.0;
    for (int j = 0; j < columns; ++j, y += step) {
      // The test uses the summed coordinates, so rounding can decide points close to the rim, and
      // computing i * step instead could change the set. In the fast learner's grid (0, 0.25) is
      // dropped, (0, 0.4) is kept, and (0.75, 0.7), with r about 1.03, is dropped.
      double const r = std::sqrt(x * x + y * y);
      if (r >= 0.3 && r <= 1.0) actions.push_back(new MetaAction(type, x, y));
    }
  }
}

// Every pair of a grid whose rows and columns are running sums; row by row.
void appendGrid(ActionList& actions, MetaAction::metaActionType type, double firstRow, double rowStep, int rows,
                double firstColumn, double columnStep, int columns) {
  double row = firstRow;
  for (int i = 0; i < rows; ++i, row += rowStep) {
    double column = firstColumn;
    for (int j = 0; j < columns; ++j, column += columnStep) actions.push_back(new MetaAction(type, row, column));
  }
}

ActionList stdSlowActions() {
  ActionList actions;
  // Being registered first, the dash gets index 0, which the learning timer's pruning loop does
  // not reach.
  actions.push_back(new MetaAction(MetaAction::DASH, 45.0, 0.0));
  appendVelocityKicks(actions, 0.24, 0.03, 11, 3.0, 8);
  return actions;
}

ActionList stdFastActions() {
  ActionList actions;
  appendRingPositions(actions, MetaAction::KICK_POSITION_ADVANCED, -0.3, 0.05, 22, 15);
  appendGrid(actions, MetaAction::KICK_ALIGN_ADVANCED, 0.75, 0.05, 6, 0.0, 0.05, 14);
  appendVelocityKicks(actions, 0.7, 0.05, 6, 5.0, 6);
  return actions;
}

// Position and alignment grids use half the fast learner's step, 0.025 instead of 0.05, so 46 by
// 30 positions are tested against the ring where the fast learner tests 22 by 15.
ActionList heteroFastActions() {
  ActionList actions;
  for (double margin : {0.12, 0.15, 0.18, 0.21}) actions.push_back(new MetaAction(MetaAction::DASH_MAX, margin, 0.0));
  appendRingPositions(actions, MetaAction::KICK_POSITION_ADVANCED_SCALE, -0.3, 0.025, 46, 30);
  appendGrid(actions, MetaAction::KICK_ALIGN_SCALE, 0.75, 0.025, 10, 0.35, 0.025, 14);
  appendVelocityKicks(actions, 0.65, 0.025, 12, 3.0, 7);
  return actions;
}

// Only for lists that no value function has taken over; after that the actions have another owner
// and would be freed twice.
void deleteActions(ActionList const& actions) {
  for (MetaAction const* action : actions) delete action;
}

}  // namespace

std::vector<MetaAction const*> DribbleLearnerData::newActionSet(Learner learner) {
  switch (learner) {
    case STD_FAST:
      return stdFastActions();
    case HETERO_FAST:
      return heteroFastActions();
    default:
      return stdSlowActions();
  }
}

ActionTileCoding* DribbleLearnerData::newValueFunction(Learner learner, std::vector<MetaAction const*> const& actions) {
  LearnerTable const& table = tableOf(learner);
  auto* state = new State();
  // The variables have to be registered before the tilings below ask the State for their ids.
  for (VariableRange const& variable : table.variables) state->registerVariable(variable.name, variable.min, variable.max);

  auto* valueFunction = new ActionTileCoding(state);
  for (MetaAction const* action : actions) valueFunction->registerAction(action);
  for (TilingGroup const& group : table.groups) {
    std::list<Types::TILINGS_VAR_STRUCT> variables;
    for (TiledVariable const& tiled : group.variables) {
      variables.push_back({state->getVariableId(tiled.name), tiled.width, tiled.kind});
    }
    valueFunction->registerTiling(new ActionTilings(group.nTilings, variables));
  }
  valueFunction->setTraceStorage(Types::SPARSE);
  return valueFunction;
}

bool DribbleLearnerData::writeNewFiles(Learner learner, std::string const& vfPath, std::string const& maPath) {
  ActionList const generated = newActionSet(learner);
  // A count below the number generated means an incomplete file. The generated actions are freed
  // before the early return, so neither outcome leaks them.
  int const written = MetaAction::writeMetaActionFile(maPath, generated);
  bool const complete = written == static_cast<int>(generated.size());
  deleteActions(generated);
  if (!complete) return false;

  ActionList const actions = MetaAction::readMetaActionFile(maPath);
  // Until newValueFunction takes the actions over they belong to this function, so a wrong count
  // has to free them here.
  if (static_cast<int>(actions.size()) != written) {
    deleteActions(actions);
    return false;
  }
  ActionTileCoding* valueFunction = newValueFunction(learner, actions);
  bool const saveFailed = valueFunction->save(vfPath);
  // save reports failure with true, hence the negation in the return. The actions went over to the
  // value function, so this path has no deleteActions.
  delete valueFunction;
  return !saveFailed;
}
