/*
 * Loads the value functions of three dribbling skills and answers a query with the greedy
 * meta-action for the given features. init must run before the queries: through loadSlot it fills
 * one Slot per skill, joining a value function, the variable ids of its State and the actions read
 * from a file. A query clamps its features into that State and lets greedyAction evaluate them.
 * Successive queries of a slot share the State, so each overwrites the values of the one before.
 * Without a loaded value function, or with one that has no actions, a query answers null.
 */
#include "plugins/learning/RLInterface.h"

#include "player/Configuration.h"
#include "player/Log.h"
#include "server/ServerTypes.h"
#include "vantor/ActionTileCoding.h"
#include "vantor/State.h"
#include "vantor/VarValuesDouble.h"

#include <cmath>
#include <cstdlib>
#include <iostream>
#include <vector>

namespace {

// The State::kind that setClampedValue requires before it treats a variable as a VarValuesDouble.
int const KIND_DOUBLE = 2;

// The order must match StandardVariable: loadSlot stores the id of name i in variableIds[i], and
// queryStandard reads it back by enumerator, so DEV_CUT (5) has to meet ballVelDevCut.
char const* const STANDARD_VARIABLES[RLInterface::VARIABLE_COUNT] = {
    "relBallX", "relBallY", "ballVelAbs", "playerVelAbs", "ballVelDevFull", "ballVelDevCut", "kickRangeDist"};
// The order must match the features array in getDribbleHeteroFastMetaAction, which pairs names and
// values by index alone.
char const* const HETERO_VARIABLES[RLInterface::VARIABLE_COUNT] = {
    "relBallX", "relBallY", "ballVelAbs", "playerVelAbs", "ballVelDev", "kickRangeDist", "heteroSpeedScale"};

// Positions of the standard skills' variables in Slot::variableIds.
enum StandardVariable { REL_BALL_X, REL_BALL_Y, BALL_VEL_ABS, PLAYER_VEL_ABS, DEV_FULL, DEV_CUT, KICK_RANGE_DIST };

// Does not return, so loadSlot needs no path for a half-filled slot. std::exit still runs static
// destructors, so an interface built by instance() releases its slots on the way out.
[[noreturn]] void failInit(std::string const& text) {
  logError("init", text);
  std::exit(-1);
}

std::string learningDirectory() {
  // A set variable wins over the configured directory; the warning is printed only for the
  // fallback.
  char const* fromEnvironment = std::getenv("LEARNING_DIR");
  if (fromEnvironment != nullptr) return fromEnvironment;
  std::cerr << "Environment variable LEARNING_DIR not set! (using default)" << std::endl;
  return Configuration::instance()->learningDir;
}

}  // namespace

RLInterface* RLInterface::instance() {
  // Built on the first call and destroyed at normal process exit, so callers must not delete it.
  static RLInterface theInterface;
  return &theInterface;
}

RLInterface::RLInterface() { std::cout << ">> creating RLInterface Singleton" << std::endl; }

RLInterface::~RLInterface() {
  std::cout << "<< destroying RLInterface Singleton" << std::endl;
  releaseSlot(dribbleStdFast);
  releaseSlot(dribbleStdSlow);
  releaseSlot(dribbleHeteroFast);
}

void RLInterface::releaseSlot(Slot& slot) {
  // The State and the meta-actions go with the value function, so action pointers from earlier
  // queries dangle after this. The reset leaves null pointers and ids of -1, so a second release
  // only deletes null.
  delete slot.valueFunction;
  slot = Slot();
}

void RLInterface::init() {
  Configuration const* conf = Configuration::instance();
  std::string const directory = learningDirectory();
  loadSlot(dribbleStdSlow, directory, "vffile_dribbleStdSlow", conf->vffile_dribbleStdSlow,
           conf->mafile_dribbleStdSlow, STANDARD_VARIABLES);
  loadSlot(dribbleStdFast, directory, "vffile_dribbleStdFast", conf->vffile_dribbleStdFast,
           conf->mafile_dribbleStdFast, STANDARD_VARIABLES);
  loadSlot(dribbleHeteroFast, directory, "vffile_dribbleHeteroFast", conf->vffile_dribbleHeteroFast,
           conf->mafile_dribbleHeteroFast, HETERO_VARIABLES);
}

// The value function comes first: its action count decides how many lines the
// meta-action file must hold. A file that cannot be loaded is as fatal as a mismatch.
void RLInterface::loadSlot(Slot& slot, std::string const& directory, std::string const& vfSetting,
                           std::string const& vfName, std::string const& maName, char const* const* variableNames) {
  // Lets a repeated init replace the old value function instead of leaking it.
  releaseSlot(slot);
  if (vfName.empty()) failInit(vfSetting + " not specified");
  std::string const vfPath = directory + "/" + vfName;
  std::string const maPath = directory + "/" + maName;

  slot.valueFunction = new ActionTileCoding(vfPath);
  // Borrowed from the value function; it must not be deleted separately.
  slot.state = slot.valueFunction->state;
  if (slot.valueFunction->loadFailed || slot.state == nullptr) failInit("cannot load valueFunction " + vfPath);
  // Names are resolved once per load, so queries work with ids alone. A negative id makes
  // setClampedValue skip that variable.
  for (int i = 0; i < VARIABLE_COUNT; ++i) slot.variableIds[i] = slot.state->getVariableId(variableNames[i]);

  int const count = slot.valueFunction->nActions;
  std::vector<MetaAction const*> actions = MetaAction::readMetaActionFile(maPath);
  if (static_cast<int>(actions.size()) != count) {
    // The actions still belong to this function here; they pass to the value function only through
    // setAction below.
    for (MetaAction const* action : actions) delete action;
    failInit("number of actions in valueFunction " + vfPath + "(" + std::to_string(count) +
             ") does not match to metaActionFile " + maPath + " (" + std::to_string(actions.size()) + ")");
  }
  // Entry i of the file becomes action i, so the order of the file decides what a greedy index
  // means.
  for (int i = 0; i < count; ++i) slot.valueFunction->setAction(i, actions[static_cast<std::size_t>(i)]);
}

void RLInterface::setClampedValue(State* state, int id, double value) {
  // The kind check guards the static_cast below. When this returns early nothing is written, and a
  // variable keeps the value it had.
  if (state == nullptr || state->kind != KIND_DOUBLE || id < 0 || id >= static_cast<int>(state->variables.size())) {
    return;
  }
  auto* variable = static_cast<VarValuesDouble*>(state->variables[static_cast<std::size_t>(id)]);
  // Comparisons keep a NaN as it is; the tilings give it no tile.
  if (value < variable->min) value = variable->min;
  if (value > variable->max) value = variable->max;
  variable->value = value;
}

// Wraps the angle into [-180, 180), then cuts it to 20 degrees on either side: 350 becomes -10,
// 725 becomes 5, and -190 becomes 170 and ends at 20. The undefined marker is tested first, as it
// would otherwise be wrapped like an angle.
double RLInterface::ballVelDevCut(double ballVelDev) {
  if (ballVelDev == UNDEF_DOUBLE) return 20.0;
  double angle = ballVelDev;
  if (angle > 360.0) angle -= 360.0 * std::floor(angle / 360.0);
  // For -10 the floor is 0, so the added 1 gives one full turn and the result 350. For -360 two
  // turns are added, and the resulting 360 becomes 0 in the next step.
  if (angle < 0.0) angle += 360.0 * (std::floor(angle / -360.0) + 1.0);
  // Exactly 180 becomes -180 and ends at -20, while 179 ends at 20.
  if (angle >= 180.0) angle -= 360.0;
  if (angle < -20.0) angle = -20.0;
  if (angle > 20.0) angle = 20.0;
  return angle;
}

// The features must already be in the slot's State, since setState runs before the greedy index is
// chosen and read back from activeAction.
MetaAction const* RLInterface::greedyAction(Slot& slot) {
  ActionTileCoding* vf = slot.valueFunction;
  vf->setState();
  vf->setGreedyActionIndex();
  int const index = vf->activeAction;
  // The index must fit both the declared count and the stored list; otherwise the answer is null,
  // which callers must expect even after a successful init.
  if (index < 0 || index >= vf->nActions || index >= static_cast<int>(vf->actions.size())) return nullptr;
  // The cast relies on loadSlot having installed MetaAction objects.
  return static_cast<MetaAction const*>(vf->actions[static_cast<std::size_t>(index)]);
}

// Features in the order of the standard queries; the deviation goes in twice.
MetaAction const* RLInterface::queryStandard(Slot& slot, double const (&features)[6]) {
  if (slot.valueFunction == nullptr || slot.valueFunction->nActions <= 0) return nullptr;
  int const* ids = slot.variableIds;
  setClampedValue(slot.state, ids[REL_BALL_X], features[0]);
  setClampedValue(slot.state, ids[REL_BALL_Y], features[1]);
  setClampedValue(slot.state, ids[BALL_VEL_ABS], features[2]);
  setClampedValue(slot.state, ids[PLAYER_VEL_ABS], features[3]);
  // A deviation of 45 goes in here as 45, subject to the variable's own range, and on the next
  // line as 20.
  setClampedValue(slot.state, ids[DEV_FULL], features[4]);
  setClampedValue(slot.state, ids[DEV_CUT], ballVelDevCut(features[4]));
  setClampedValue(slot.state, ids[KICK_RANGE_DIST], features[5]);
  return greedyAction(slot);
}

MetaAction const* RLInterface::getDribbleStdFastMetaAction(double relBallX, double relBallY, double ballVelAbs,
                                                           double playerVelAbs, double ballVelDev,
                                                           double kickRangeDist) {
  return queryStandard(dribbleStdFast, {relBallX, relBallY, ballVelAbs, playerVelAbs, ballVelDev, kickRangeDist});
}

MetaAction const* RLInterface::getDribbleStdSlowMetaAction(double relBallX, double relBallY, double ballVelAbs,
                                                           double playerVelAbs, double ballVelDev,
                                                           double kickRangeDist) {
  return queryStandard(dribbleStdSlow, {relBallX, relBallY, ballVelAbs, playerVelAbs, ballVelDev, kickRangeDist});
}

MetaAction const* RLInterface::getDribbleHeteroFastMetaAction(double relBallX, double relBallY, double ballVelAbs,
                                                              double playerVelAbs, double ballVelDev,
                                                              double kickRangeDist, double heteroSpeedScale) {
  Slot& slot = dribbleHeteroFast;
  if (slot.valueFunction == nullptr || slot.valueFunction->nActions <= 0) return nullptr;
  double const features[VARIABLE_COUNT] = {relBallX,   relBallY,      ballVelAbs,      playerVelAbs,
                                           ballVelDev, kickRangeDist, heteroSpeedScale};
  // Unlike the standard skills, the deviation is limited only by its variable's range here, not
  // cut to 20 degrees.
  for (int i = 0; i < VARIABLE_COUNT; ++i) setClampedValue(slot.state, slot.variableIds[i], features[i]);
  return greedyAction(slot);
}
