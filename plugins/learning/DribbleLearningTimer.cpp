/*
 * Runs one dribble learner in step with the soccer server: it sets up actions and value function,
 * plays episodes, and prunes and saves on a schedule. Within a step, takeAction sends a command
 * and updates the run counters, observeState senses the outcome and refreshes the State's
 * variables, and calculateReward judges the same command by those counters, so it depends on both.
 * finishEpisode gathers statistics and, every 10000 episodes, reports, adjusts the parameters,
 * resets the counters and saves. The counters per action are kept by index and must follow the
 * value function's action order.
 */
#include "plugins/learning/DribbleLearningTimer.h"

#include "player/Log.h"
#include "plugins/learning/MetaAction.h"
#include "plugins/learning/RLInterface.h"
#include "server/Action.h"
#include "vantor/ActionTileCoding.h"
#include "vantor/State.h"
#include "vantor/Types.h"
#include "worldmodel/PlayerTypes.h"
#include "worldmodel/Situation.h"
#include "worldmodel/WorldModel.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <limits>
#include <utility>

namespace {

// Start value for the distance extremes, so that the first finished episode replaces both.
double const LARGEST = std::numeric_limits<double>::max();

// The environment variable takes precedence over the configured directory.
std::string learningDirectory() {
  char const* fromEnvironment = std::getenv("LEARNING_DIR");
  return fromEnvironment != nullptr ? std::string(fromEnvironment) : Configuration::instance()->learningDir;
}

// An angle brought into [0, 360) by whole turns.
double intoFullTurn(double angle) {
  // 750 loses two turns and becomes 30. Below, -30 gains one turn and becomes 330.
  if (angle > 360.0) angle -= 360.0 * std::floor(angle / 360.0);
  if (angle < 0.0) angle += 360.0 * (std::floor(angle / -360.0) + 1.0);
  return angle;
}

char const* selectionName(int selection) {
  switch (selection) {
    case Types::GREEDY:
      return "GREEDY";
    case Types::EPSILON_GREEDY:
      return "EPSILON_GREEDY";
    case Types::SOFTMAX:
      return "SOFTMAX";
    default:
      return "UNKNOWN";
  }
}

// The average length of runs, a floating division: "inf" for a sum without
// runs, "nan" (never "-nan") for none at all.
double rowAverage(int sum, int rows) {
  double const average = static_cast<double>(sum) / rows;
  return std::isnan(average) ? std::fabs(average) : average;
}

void deleteActions(std::vector<MetaAction const*> const& actions) {
  for (MetaAction const* action : actions) delete action;
}

}  // namespace

DribbleLearningTimer::DribbleLearningTimer(Constants const& learnerConstants, std::string const& rlConfFile,
                                           Sensors& sensorsRef, Effectors& effectorsRef, ZelBehavior& behaviorRef,
                                           WorldModel& worldModelRef)
    : Watkins(rlConfFile),
      SyncModeTimer(sensorsRef, effectorsRef, behaviorRef, worldModelRef),
      constants(learnerConstants),
      rlState(nullptr),
      actionCount(0),
      maxSteps(learnerConstants.maxSteps),
      kickRowFactor(learnerConstants.kickRowFactor),
      dashRowFactor(learnerConstants.dashRowFactor),
      collisionReward(learnerConstants.collisionReward),
      failureReward(learnerConstants.failureReward),
      emptyActionReward(learnerConstants.emptyActionReward),
      variableIds{-1, -1, -1, -1, -1, -1, -1},
      totalSteps(0),
      distanceSum(0.0),
      dashCount(0),
      kickCount(0),
      emptyCount(0),
      collisionCount(0),
      maxDistance(-LARGEST),
      minDistance(LARGEST),
      dashRow(0),
      maxDashRow(0),
      dashRowSum(0),
      dashRows(0),
      kickRow(0),
      maxKickRow(0),
      kickRowSum(0),
      kickRows(0),
      episodeLengthHistogram{},
      distanceHistogram{},
      simOutDash(0),
      simOutKick(0),
      tEpisodes(0),
      pruneThreshold(learnerConstants.pruneThreshold) {
  Configuration const* conf = Configuration::instance();
  std::string const directory = learningDirectory();
  // maSetting is a pointer to a Configuration member. The ->* operator binds tighter than +, so
  // the setting is read first and then appended to the path.
  maFile = directory + "/" + conf->*constants.maSetting;
  vfFile = directory + "/" + conf->*constants.vfSetting;

  // The action file has to be written first, because both branches below read it. With newMA on
  // and newVF off, the loaded value function must already have as many actions as the new set, or
  // set-up ends the program.
  if (conf->newMA) writeNewActionSet();
  if (conf->newVF) {
    buildValueFunction();
  } else {
    loadValueFunction();
  }
  if (actionCount == 0) failSetUp("no actions in metaActionFile " + maFile);

  // Sized once for the initial action count. Pruning later lowers actionCount but leaves these
  // vectors as long as they are, so loops over them stop at the smaller of the two.
  actionUses.assign(actionCount, 0);
  actionFailures.assign(actionCount, 0);
  resetStatistics();
  tEpisodes = conf->tEpisodes;
  // Takes in a first cycle, so that a world state can be present before the episodes begin;
  // without a think signal it sets stopNow.
  senseCycle();
}

// A control signal that came after the last step would otherwise be delivered
// when the learner unblocks it, after SIGINT's default action is back, and end
// the player by the signal: it is taken here.
DribbleLearningTimer::~DribbleLearningTimer() { checkPendingSignals(); }

// Learning needs both settings: synch_mode, so that the server waits for the player's done, and
// full state for the player's own side, where playingSide 1 means right.
bool DribbleLearningTimer::serverGrantsLearning(char const* className) {
  Configuration const* conf = Configuration::instance();
  bool const rightSide = conf->playingSide == 1;
  bool const fullState = rightSide ? conf->fullstate_r : conf->fullstate_l;
  if (conf->synch_mode && fullState) return true;
  logError(className, std::string("learning needs a server with synch_mode and ") +
                          (rightSide ? "fullstate_r" : "fullstate_l") + " on");
  return false;
}

// Does not return: the process ends inside the constructor, so callers need no error path after
// it.
void DribbleLearningTimer::failSetUp(std::string const& text) const {
  logError(constants.className, text);
  std::exit(-1);
}

// The generated list serves only to fill the file. buildValueFunction and loadValueFunction read
// their actions back from there, so freeing it here leaves no user behind.
void DribbleLearningTimer::writeNewActionSet() const {
  std::vector<MetaAction const*> const generated = DribbleLearnerData::newActionSet(constants.learner);
  MetaAction::writeMetaActionFile(maFile, generated);
  deleteActions(generated);
}

// The actions read back from the file become the value function's.
void DribbleLearningTimer::buildValueFunction() {
  std::vector<MetaAction const*> const actions = MetaAction::readMetaActionFile(maFile);
  adoptValueFunction(DribbleLearnerData::newValueFunction(constants.learner, actions));
  std::cout << "number of actions = " << actionCount << std::endl;
}

void DribbleLearningTimer::loadValueFunction() {
  ActionTileCoding* tileCoding = new ActionTileCoding(vfFile);
  valueFunction = tileCoding;
  // This check comes before adoptValueFunction, which uses the State pointer without testing it.
  if (tileCoding->loadFailed || tileCoding->state == nullptr) failSetUp("cannot load valueFunction " + vfFile);
  tileCoding->storeEpisode = true;
  adoptValueFunction(tileCoding);
  std::cout << "ACTIONS = " << actionCount << std::endl;

  std::vector<MetaAction const*> const actions = MetaAction::readMetaActionFile(maFile);
  // Weights and actions are matched by index alone, so differing counts mean that the two files do
  // not belong together. Equal counts are accepted without comparing the actions themselves.
  if (actions.size() != actionCount) {
    std::size_t const read = actions.size();
    deleteActions(actions);
    failSetUp("number of actions in valueFunction (" + std::to_string(actionCount) +
              ") does not match to metaActionFile (" + std::to_string(read) + ")");
  }
  for (std::size_t i = 0; i < actions.size(); ++i) valueFunction->setAction(static_cast<int>(i), actions[i]);
}

// The learner owns it from here; its State's variables are found by name.
void DribbleLearningTimer::adoptValueFunction(ActionTileCoding* tileCoding) {
  valueFunction = tileCoding;
  rlState = tileCoding->state;
  // The place of a name in variableNames decides which feature is stored under it, so that list
  // must keep the order in which the features array is filled.
  for (int i = 0; i < VARIABLE_COUNT; ++i) variableIds[i] = rlState->getVariableId(constants.variableNames[i]);
  actionCount = static_cast<unsigned int>(tileCoding->nActions);
}

// Starts a new reporting period. tEpisodes and pruneThreshold are left alone because they carry
// the schedule across periods.
void DribbleLearningTimer::resetStatistics() {
  totalSteps = 0;
  distanceSum = 0.0;
  dashCount = 0;
  kickCount = 0;
  emptyCount = 0;
  collisionCount = 0;
  maxDistance = -LARGEST;
  minDistance = LARGEST;
  dashRow = 0;
  maxDashRow = 0;
  dashRowSum = 0;
  dashRows = 0;
  kickRow = 0;
  maxKickRow = 0;
  kickRowSum = 0;
  kickRows = 0;
  // Clears the entries of the actions still registered. After pruning, entries past actionCount
  // may keep old numbers, but the ranking and the pruning loop do not read them.
  std::fill(actionUses.begin(), actionUses.begin() + std::min<std::size_t>(actionCount, actionUses.size()), 0);
  std::fill(actionFailures.begin(),
            actionFailures.begin() + std::min<std::size_t>(actionCount, actionFailures.size()), 0);
  for (int i = 0; i <= maxSteps && i < HISTOGRAM_ENTRIES; ++i) episodeLengthHistogram[i] = 0;
  for (int i = 0; i < DISTANCE_ENTRIES; ++i) distanceHistogram[i] = 0;
  simOutDash = 0;
  simOutKick = 0;
}

void DribbleLearningTimer::mainLoop() { controlLoop(); }

// ---------------------------------------------------------------- the world

Situation const& DribbleLearningTimer::newest() const { return worldModel.situation(); }

Player const& DribbleLearningTimer::ownPlayer(Situation const& situation) const {
  return situation.playerWithId(Configuration::instance()->myId);
}

double DribbleLearningTimer::kickableAreaOf(Situation const&) const {
  return PlayerTypes::instance()->paramOfPlayer(PlayerTypes::KICKABLE_AREA, Configuration::instance()->myId);
}

// Expects the features in the order of variableNames, since entry i goes to variableIds[i].
void DribbleLearningTimer::storeFeatures(Features const& features) {
  for (int i = 0; i < VARIABLE_COUNT; ++i) RLInterface::setClampedValue(rlState, variableIds[i], features[i]);
}

// Mirrors the angle when the ball lies on the negative y side, to match the absolute relBall.y in
// standardFeatures, so that mirrored scenes share one state. With relBall.y at -0.4, an angle of
// 30 becomes 330. An undefined velocity gives UNDEF_DOUBLE, which callers have to handle.
double DribbleLearningTimer::ballVelocityDeviation(Situation const& situation) {
  Vector const& velocity = situation.ball.vel;
  if (!velocity.isDefined()) return UNDEF_DOUBLE;
  double const angle = velocity.angle();
  return situation.relBall.pos.y < 0.0 ? intoFullTurn(-angle) : angle;
}

// Plays one cycle on a copy of the situation and returns the ball's distance from the player
// afterwards. The dashed player is itself a copy and counts only once setPlayer has put it back;
// the live world model stays untouched.
double DribbleLearningTimer::relativeBallAfterDash(Situation const& situation, double power) {
  PLAYER_ID const me = Configuration::instance()->myId;
  Situation copy(situation);
  Player dashed = copy.playerWithId(me);
  dashed.dash(power);
  copy.setPlayer(dashed);
  copy.simulate(1, me);
  return copy.relBall.pos.length();
}

// Same one-cycle forecast as relativeBallAfterDash, but the ball is changed and the player does
// not dash.
double DribbleLearningTimer::relativeBallAfterKick(Situation const& situation, Action const& kick) {
  PLAYER_ID const me = Configuration::instance()->myId;
  Situation copy(situation);
  Ball kicked = copy.ball;
  kicked.kick(kick.value1, kick.value2, copy.playerWithId(me));
  copy.setBall(kicked);
  copy.simulate(1, me);
  return copy.relBall.pos.length();
}

void DribbleLearningTimer::standardFeatures(Situation const& situation, double dashPower, Features& features) {
  Vector const& relBall = situation.relBall.pos;
  double const deviation = ballVelocityDeviation(situation);
  features[0] = relBall.x;
  features[1] = std::fabs(relBall.y);
  features[2] = situation.ball.vel.length();
  features[3] = situation.playerWithId(Configuration::instance()->myId).vel.length();
  // An undefined deviation is stored as 360, the upper end of the variable's range in the standard
  // tables, while ballVelDevCut on the next line still receives the undefined mark itself.
  features[4] = deviation == UNDEF_DOUBLE ? 360.0 : deviation;
  features[5] = RLInterface::ballVelDevCut(deviation);
  // Signed distance to the edge of the kickable area after a simulated dash: at or below 0 the
  // ball would still be in reach, above 0 the dash would lose it.
  features[6] = relativeBallAfterDash(situation, dashPower) - STANDARD_KICKABLE_AREA;
}

void DribbleLearningTimer::computeVariables(Situation const& situation) {
  Features features;
  standardFeatures(situation, constants.simulatedDashPower, features);
  storeFeatures(features);
}

bool DribbleLearningTimer::kickAllowed(Situation const& situation) const {
  Vector const& relBall = situation.relBall.pos;
  // The defined check comes first so that an unknown ball position refuses the kick before its
  // length is compared.
  return relBall.isDefined() && relBall.length() <= STANDARD_KICKABLE_AREA;
}

double DribbleLearningTimer::observedKickableArea(Situation const& situation) const {
  return kickableAreaOf(situation);
}

Vector DribbleLearningTimer::startPosition() const { return Vector(0.0, 0.0); }

// Measures from the absolute positions of ball and player, not from relBall, which observeState
// tests separately.
bool DribbleLearningTimer::ballOutOfReach(Situation const& situation, double kickableArea) const {
  Vector const offset = differenceIfDefined(situation.ball.pos, ownPlayer(situation).pos);
  return offset.length() > kickableArea;
}

// ---------------------------------------------------------------- the episode

bool DribbleLearningTimer::senseCycle() {
  sense();
  if (thinkReceived()) return true;
  stopNow = true;
  return false;
}

void DribbleLearningTimer::setInitialState() {
  Vector const start = startPosition();
  *currentAction = Action(MOVE, worldModel.groundTruth.time, start.x, start.y);
  sendAction(*currentAction);
  // The done has to follow the move, because in synch_mode the server waits for it before it goes
  // on with the cycle.
  sendAction(Action(DONE, newest().time));
  if (!senseCycle()) return;
  // The exact state must be in the history before the variables are computed, so that the
  // episode's first state rests on it.
  copyGroundTruthIntoHistory();
  episodeStarted();
  computeVariables(newest());
}

void DribbleLearningTimer::copyGroundTruthIntoHistory() {
  // Searches from the back and replaces only the first entry with the ground truth's time. If none
  // matches, the history stays as it is, yet seeDone is set all the same.
  for (auto entry = worldModel.history.rbegin(); entry != worldModel.history.rend(); ++entry) {
    if (entry->time == worldModel.groundTruth.time) {
      *entry = worldModel.groundTruth;
      break;
    }
  }
  worldModel.seeDone = true;
}

// Gives nullptr for an index outside the registered actions and for an action that is not a
// MetaAction; takeAction then sends an empty action.
MetaAction const* DribbleLearningTimer::activeMetaAction() const {
  int const index = valueFunction->activeAction;
  if (index < 0 || index >= valueFunction->nActions || index >= static_cast<int>(valueFunction->actions.size())) {
    return nullptr;
  }
  return dynamic_cast<MetaAction const*>(valueFunction->actions[static_cast<std::size_t>(index)]);
}

// When dashMaxIsDash is off, a DASH_MAX falls through to the kick branch of takeAction: it needs
// the ball in kicking range and counts as a kick.
bool DribbleLearningTimer::takesDashBranch(MetaAction const& action) const {
  return action.type == MetaAction::DASH || (constants.dashMaxIsDash && action.type == MetaAction::DASH_MAX);
}

void DribbleLearningTimer::countDash() {
  ++dashCount;
  ++dashRow;
  maxDashRow = std::max(maxDashRow, dashRow);
  // A dash ends the current run of kicks. After kick, kick, dash, kickRowSum has grown by 2 and
  // kickRows by 1, and dashRow stands at 1.
  if (kickRow > 0) {
    kickRowSum += kickRow;
    ++kickRows;
  }
  kickRow = 0;
}

void DribbleLearningTimer::countKick() {
  ++kickCount;
  ++kickRow;
  maxKickRow = std::max(maxKickRow, kickRow);
  if (dashRow > 0) {
    dashRowSum += dashRow;
    ++dashRows;
  }
  dashRow = 0;
}

void DribbleLearningTimer::forecastDash(Situation const& situation) {
  // Counts dashes whose forecast already loses the ball; it only feeds the report and does not
  // alter the action.
  if (relativeBallAfterDash(situation, constants.simulatedDashPower) > kickableAreaOf(situation)) ++simOutDash;
}

void DribbleLearningTimer::forecastKick(Situation const& situation) {
  // An action on the kick branch need not have turned into a KICK command, and only such a command
  // carries the values that the forecast needs.
  if (currentAction->type != KICK) return;
  if (relativeBallAfterKick(situation, *currentAction) > kickableAreaOf(situation)) ++simOutKick;
}

void DribbleLearningTimer::takeAction() {
  Situation const& situation = newest();
  MetaAction const* action = activeMetaAction();
  // The use is counted before it is known whether the action can be carried out, so a kick chosen
  // with the ball out of range still counts as a use.
  if (action != nullptr) ++actionUses[static_cast<std::size_t>(valueFunction->activeAction)];
  if (action != nullptr && takesDashBranch(*action)) {
    *currentAction = action->calculateAction(situation);
    countDash();
    if (constants.forecasts) forecastDash(situation);
  } else if (action != nullptr && kickAllowed(situation)) {
    *currentAction = action->calculateAction(situation);
    countKick();
    if (constants.forecasts) forecastKick(situation);
  } else {
    *currentAction = Action(UNDEF_ACTION, situation.time);
    // An empty action breaks both runs, and their lengths do not enter the sums behind the
    // averages. calculateReward ends the episode for this command type.
    dashRow = 0;
    kickRow = 0;
  }
  sendAction(*currentAction);
  sendAction(Action(DONE, situation.time));
}

bool DribbleLearningTimer::observeState() {
  if (!senseCycle()) return false;
  Situation const& situation = newest();
  // The variables are refreshed before the reach test, so the State describes the new situation
  // even when the ball was lost.
  computeVariables(situation);
  Situation const& truth = worldModel.groundTruth;
  if (truth.relBall.pos.length() > observedKickableArea(truth) ||
      ballOutOfReach(situation, observedKickableArea(situation))) {
    int const index = valueFunction->activeAction;
    // Charges the loss to the action just taken. removeUnusedActions subtracts these failures from
    // the uses.
    if (index >= 0 && index < static_cast<int>(actionFailures.size())) ++actionFailures[static_cast<std::size_t>(index)];
    return false;
  }
  return true;
}

// Grows with the length of the dash run up to a cap: with a cap of 5, the seventh dash in a row
// earns 5 times the factor. A dash below the minimum power earns nothing, although takeAction has
// already lengthened the run.
double DribbleLearningTimer::dashReward(double power) const {
  if (power < constants.minRewardedDashPower) return 0.0;
  return dashRowFactor * std::max(0, std::min(dashRow, constants.dashRowCap));
}

double DribbleLearningTimer::calculateReward() {
  // Later checks override earlier ones: the command sets a reward, a collision replaces it, and a
  // lost ball replaces both.
  double reward = 0.0;
  switch (currentAction->type) {
    case DASH:
      reward = dashReward(currentAction->value1);
      break;
    case KICK:
      // Quadratic in the run length, which already includes this kick: the third kick in a row
      // gives 9 times the factor.
      reward = kickRowFactor * kickRow * kickRow;
      break;
    default:
      ++emptyCount;
      reward = emptyActionReward;
      inEpisode = false;
      break;
  }
  Situation const& situation = newest();
  if (situation.ballCollision) {
    ++collisionCount;
    reward = collisionReward;
    if (dashRow > 0) {
      // The colliding dash is left out of the run's length, so a run of 4 adds 3. Setting dashRow
      // to 0 keeps closeRuns from adding the run again.
      dashRowSum += dashRow - 1;
      ++dashRows;
      dashRow = 0;
    }
  }
  Situation const& truth = worldModel.groundTruth;
  // Either view is enough to end the episode, the exact ground truth or the player's own
  // observation.
  if (ballOutOfReach(truth, kickableAreaOf(truth)) || ballOutOfReach(situation, kickableAreaOf(situation))) {
    inEpisode = false;
    return failureReward;
  }
  // Reaching the step limit ends the episode but keeps the reward, unlike a lost ball.
  if (stepCount == maxSteps) inEpisode = false;
  return reward;
}

// Runs are otherwise added up when the other kind of action follows, so the one still open at the
// end of an episode has to be added here.
void DribbleLearningTimer::closeRuns() {
  if (kickRow > 0) {
    kickRowSum += kickRow;
    ++kickRows;
    kickRow = 0;
  }
  if (dashRow > 0) {
    dashRowSum += dashRow;
    ++dashRows;
    dashRow = 0;
  }
}

// The last entry collects distances that are undefined, not finite or too large. Others go to the
// nearest whole number, with halves going to the even one in the default rounding mode: 2.5 lands
// in entry 2 and 3.5 in entry 4.
int DribbleLearningTimer::distanceEntry(double distance) {
  if (distance == UNDEF_DOUBLE || !std::isfinite(distance)) return DISTANCE_ENTRIES - 1;
  double const rounded = std::nearbyint(distance);
  if (rounded <= 0.0) return 0;
  if (rounded > DISTANCE_ENTRIES - 2) return DISTANCE_ENTRIES - 1;
  return static_cast<int>(rounded);
}

void DribbleLearningTimer::finishEpisode() {
  closeRuns();
  double const distance = ownPlayer(worldModel.groundTruth).pos.length();
  distanceSum += distance;
  maxDistance = std::max(maxDistance, distance);
  minDistance = std::min(minDistance, distance);
  totalSteps += stepCount;
  if (stepCount >= 0 && stepCount < HISTOGRAM_ENTRIES) ++episodeLengthHistogram[stepCount];
  ++distanceHistogram[distanceEntry(distance)];

  if (episodeCount % 100 == 0) std::cerr << "episodes = " << episodeCount << std::endl;
  if (episodeCount % 10000 != 0) return;
  // tEpisodes counts thousands, so 10000 episodes add 10, and the report multiplies by 1000 again.
  tEpisodes += 10;
  // The order matters: the report divides by episodeCount and pruning needs the use counters, so
  // both come before the resets. Saving comes last and stores the pruned value function.
  printStatistics();
  setLearningParams();
  episodeCount = 0;
  resetStatistics();
  saveValueFunction();
}

// Into a temporary file beside the value function, renamed into place only
// when complete: a failed or interrupted save keeps the last good file.
void DribbleLearningTimer::saveValueFunction() {
  std::cerr << "saving ... " << std::flush;
  // The process id keeps players that share a learning directory from writing to the same
  // temporary file.
  std::string const temporary = vfFile + ".tmp." + std::to_string(getpid());
  bool failed = valueFunction->save(temporary);
  if (!failed && std::rename(temporary.c_str(), vfFile.c_str()) != 0) failed = true;
  if (failed) std::remove(temporary.c_str());
  std::cerr << (failed ? "failed\n" : "okay\n") << std::flush;
}

// ---------------------------------------------------------------- schedule, pruning, report

DribbleLearningTimer::ScheduleStage const& DribbleLearningTimer::stageOf(int t) const {
  std::vector<ScheduleStage> const& stages = constants.schedule;
  std::size_t found = 0;
  for (std::size_t i = 0; i < stages.size(); ++i) {
    if (stages[i].from <= t) found = i;
  }
  return stages[found];
}

void DribbleLearningTimer::setLearningParams() {
  int const t = tEpisodes;
  ScheduleStage const& stage = stageOf(t);
  // NaN in a stage means that the current value is kept.
  if (!std::isnan(stage.alpha)) alpha = stage.alpha;
  if (!std::isnan(stage.epsilon)) epsilon = stage.epsilon;
  if (stage.selection == ScheduleStage::ALWAYS_GREEDY) actionSelection = Types::GREEDY;
  if (t % 10 != 0 || stage.threshold < 0) return;
  // A TOGGLE stage alternates: one period ends by switching to greedy without pruning, the next
  // prunes by the counts of that greedy period and returns to epsilon-greedy.
  if (stage.selection == ScheduleStage::TOGGLE && actionSelection != Types::GREEDY) {
    actionSelection = Types::GREEDY;
    return;
  }
  int threshold = stage.threshold;
  if (stage.raise > 0) {
    // The threshold climbs from call to call until the stage's own value caps it: starting at 5
    // with a raise of 5 and a stage threshold of 12, the calls use 5, 10, 12.
    threshold = std::min(pruneThreshold, stage.threshold);
    pruneThreshold += stage.raise;
  }
  removeUnusedActions(threshold);
  if (stage.selection == ScheduleStage::TOGGLE) actionSelection = Types::EPSILON_GREEDY;
}

void DribbleLearningTimer::removeUnusedActions(int threshold) {
  int const before = valueFunction->nActions;
  if (constants.thresholdRemovalTexts) {
    std::cout << "Removing Actions (threshold: " << threshold << ")\n";
  } else {
    std::cout << "before remove actions: " << before << "\n";
  }
  int const counted = static_cast<int>(std::min(actionUses.size(), actionFailures.size()));
  // Runs downwards so that a removal does not move the actions still to be tested away from their
  // counters. It stops at 1, so action 0 always stays and the set cannot become empty.
  for (int i = std::min(before, counted) - 1; i >= 1; --i) {
    // Uses without a failure decide: 12 uses with 5 failures make 7, which survives a threshold of
    // 6 but not one of 7.
    if (actionUses[static_cast<std::size_t>(i)] - actionFailures[static_cast<std::size_t>(i)] > threshold) continue;
    AbstractAction const* removed = valueFunction->actions[static_cast<std::size_t>(i)];
    auto const* action = dynamic_cast<MetaAction const*>(removed);
    std::cout << (constants.thresholdRemovalTexts ? "    - remove " : "remove Action: ");
    if (action != nullptr) std::cout << *action;
    std::cout << "\n";
    // The value function lets go of the action without deleting it.
    valueFunction->unregisterAction(i);
    delete removed;
  }
  actionCount = static_cast<unsigned int>(valueFunction->nActions);
  if (constants.thresholdRemovalTexts) {
    std::cout << "Removed " << (before - valueFunction->nActions) << " actions  /  " << actionCount
              << " actions left.\n";
  } else {
    std::cout << "after remove actions: " << actionCount << "\n";
  }
  // Rewrites the file from the shortened set, so that its count and order fit the value function
  // that finishEpisode saves afterwards.
  MetaAction::writeMetaActionFile(maFile, valueFunction);
}

void DribbleLearningTimer::printStatistics() {
  // Held as a double so that the averages below are not cut to whole numbers.
  double const episodes = episodeCount;
  std::cout << "\n*** LEARNING STATISTICS ***\n";
  std::cout << " Episodes = " << tEpisodes * 1000 << "\n";
  std::cout << " ActionSelection: " << selectionName(actionSelection) << "  Alpha: " << alpha
            << "  Epsilon: " << epsilon << "\n";
  std::cout << " Actions: " << actionCount << "\n";
  std::cout << "   Dashes = " << dashCount << " (rowSum = " << dashRowSum << ")"
            << "   Kicks = " << kickCount << " (rowSum = " << kickRowSum << ")\n";
  std::cout << "   Empties = " << emptyCount << "   Collisions = " << collisionCount << "\n";
  std::cout << "   -->  AVG Steps = " << totalSteps / episodes << " / " << maxSteps
            << "   -->  Dist (min/avg/max)  = " << minDistance << " / " << distanceSum / episodes << " / "
            << maxDistance << "\n";
  std::cout << "   -->  AVG Row (dash/kick) = " << rowAverage(dashRowSum, dashRows) << " / "
            << rowAverage(kickRowSum, kickRows) << "   -->  MAX Row (dash/kick) = " << maxDashRow
            << " / " << maxKickRow << "\n";
  std::cout << "   -->  Weights (min/avg/|avg|/max) = " << valueFunction->getMinWeight() << " / "
            << valueFunction->getAvgWeight(false) << " / " << valueFunction->getAvgWeight(true) << " / "
            << valueFunction->getMaxWeight() << "\n";
  printRanking();
  if (constants.forecasts) std::cout << "\nSim Out dash = " << simOutDash << "  kick = " << simOutKick << "\n";
  std::cout << "  Distribution of real EpisodeLength\n   ";
  for (int i = 0; i <= maxSteps && i < HISTOGRAM_ENTRIES; ++i) std::cout << episodeLengthHistogram[i] << " - ";
  std::cout << "\n\n";
  std::cout << "  Distribution of reached distances\n   ";
  for (int i = 0; i < constants.distanceEntriesShown && i < DISTANCE_ENTRIES; ++i) {
    std::cout << distanceHistogram[i] << (i % 10 == 9 ? " | " : " - ");
  }
  std::cout << "\n" << std::flush;
}

void DribbleLearningTimer::printRanking() const {
  int const count = static_cast<int>(std::min<std::size_t>(actionCount, actionUses.size()));
  std::vector<std::pair<int, int>> ranking;
  for (int i = 0; i < count; ++i) ranking.emplace_back(actionUses[static_cast<std::size_t>(i)], i);
  // Pairs sort by uses and then by index, so equally used actions appear with the lower index
  // first. The second list reads from the back and shows such ties the other way round.
  std::sort(ranking.begin(), ranking.end());
  long const unused = std::count_if(ranking.begin(), ranking.end(), [](auto const& entry) { return entry.first == 0; });

  std::cout << "   Am wenigsten genutzt (0 = " << unused << "): \n";
  // With few actions the two lists overlap, as both are limited only by the count and their own
  // maximum.
  int const leastListed = std::min(count, 20);
  for (int n = 0; n < leastListed; ++n) printActionLine(n + 1, ranking[static_cast<std::size_t>(n)].second);
  std::cout << "   Am haeufigsten genutzt: \n";
  int const mostListed = std::min(count, constants.mostUsedListed);
  for (int n = 0; n < mostListed; ++n) {
    printActionLine(n + 1, ranking[static_cast<std::size_t>(count - 1 - n)].second);
  }
}

void DribbleLearningTimer::printActionLine(int number, int index) const {
  std::size_t const i = static_cast<std::size_t>(index);
  std::cout << "    " << number << " - " << actionUses[i] << "  (" << actionFailures[i] << ")" << " \t- Action: = ";
  auto const* action =
      i < valueFunction->actions.size() ? dynamic_cast<MetaAction const*>(valueFunction->actions[i]) : nullptr;
  if (action != nullptr) std::cout << *action;
  std::cout << "\n";
}
