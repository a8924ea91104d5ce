/*
 * Drives a complete player cycle by hand. The constructor fills the configuration singletons, then
 * stacks the world model, the behaviour engine, the counting timer and the cycle on one another.
 * playCycle puts body, referee and sight data into the sensors, integrating each before the next,
 * and then lets the cycle act. The commands that result raise counters that become the next
 * cycle's body record. Without an engine there is no timer or cycle, so playCycle needs an empty
 * failure().
 */
#include "bench/BenchPlayer.h"

#include "analyzer/AnalyzerId.h"
#include "analyzer/AnalyzerTemplate.h"
#include "bench/BenchFormation.h"
#include "bench/BenchScene.h"
#include "bench/BenchSight.h"
#include "player/Configuration.h"
#include "player/Log.h"
#include "plugins/learning/RLInterface.h"

#include <stdlib.h>

#include <algorithm>
#include <iostream>

namespace {

// Cheap facts first, so that later analyzers find this cycle's results.
AnalyzerId::AnalyzerIdEnum const kEveryAnalyzer[] = {
    AnalyzerId::VIEW_DATA,     AnalyzerId::INTERCEPT,          AnalyzerId::GAMEPLAY,        AnalyzerId::MARK,
    AnalyzerId::GOALIE_POSITION, AnalyzerId::STANDARD_SITUATION, AnalyzerId::SCORE_GOAL,    AnalyzerId::DIRECT_PASS,
    AnalyzerId::LEADING_PASS,  AnalyzerId::ASSIST,             AnalyzerId::OUTPLAY,         AnalyzerId::BREAK_THROUGH,
    AnalyzerId::BREAK_THROUGH_PASS, AnalyzerId::CLEAR_BALL,    AnalyzerId::DRIBBLE,         AnalyzerId::PENALTY_STRIKER,
    AnalyzerId::PENALTY_GOALIE};

// Searches the name-to-id map by value; an id that is not in it gives an empty string.
std::string analyzerName(AnalyzerId::AnalyzerIdEnum id) {
  for (auto const& entry : AnalyzerId::theAnalyzerIdMap)
    if (entry.second == id) return entry.first;
  return std::string();
}

void prepareLearning() {
  static bool done = false;
  if (done) return;
  done = true;
  setenv("LEARNING_DIR", KIV_LEARNING_DATA_DIR, 1);
  RLInterface::instance()->init();
}

}  // namespace

// An undefined action is neither registered nor counted. The others raise their counter in body,
// which playCycle copies into the sensors at the next cycle, so a KICK issued in cycle 5 shows up
// as kickCount + 1 in the body record of cycle 6.
void BenchPlayer::CommandCounter::sendAction(Action const& action) {
  if (action.type == UNDEF_ACTION) return;
  worldModel.registerSentAction(action);
  switch (action.type) {
    case KICK: ++body.kickCount; break;
    case DASH: ++body.dashCount; break;
    case TURN: ++body.turnCount; break;
    case SAY: ++body.sayCount; break;
    case TURN_NECK: ++body.turnNeckCount; break;
    case CATCH: ++body.catchCount; break;
    case MOVE: ++body.moveCount; break;
    case CHANGE_VIEW: ++body.changeViewCount; break;
    case POINTTO: case POINTTO_OFF: ++body.armCount; break;
    case ATTENTIONTO: case ATTENTIONTO_OFF: ++body.focusCount; break;
    case TACKLE: ++body.tackleCount; break;
    default: break;
  }
}

BenchPlayer::BenchPlayer(int number)
    : communicator("127.0.0.1", 9), sensors(communicator), effectors(communicator), time(0) {
  BenchScene::prepareModel();
  prepareLearning();
  Configuration* const conf = Configuration::instance();
  conf->playerNumber = number;
  // Numbers start at 1, so number 7 becomes TEAMMATE_1 + 6. The id also selects the behaviour file
  // below.
  conf->myId = static_cast<PLAYER_ID>(TEAMMATE_1 + number - 1);
  conf->isGoalie = number == 1;
  conf->useFullState = false;
  Log::instance()->playerNumber = number;
  Formation const& formation = benchShippedFormation();

  std::streambuf* const out = std::cout.rdbuf(nullptr);
  model = std::make_unique<WorldModel>();
  model->init();
  model->setFormationPtr(&formation);
  try {
    engine = std::make_unique<ZelBehavior>(formation.getBehaviorFile(conf->myId), benchDataRoot() + "/behavior",
                                           formation, *model, false, true, false);
  } catch (char const* text) {
    // The text is kept for failure(), and control goes on to restore standard output before the
    // constructor returns early.
    readFailure = text;
  }
  std::cout.rdbuf(out);
  if (!engine) {
    if (readFailure.empty()) readFailure = "no behaviour";
    return;
  }
  attachEveryAnalyzer();
  timer = std::make_unique<CommandCounter>(sensors, effectors, *engine, *model);
  timer->body.stamina = 8000.0;
  timer->body.effort = 1.0;
  engine->setTimerPtr(timer.get());
  cycle = std::make_unique<PlayerCycle>(*timer);
}

// Takes the parts down in reverse order of construction, because the cycle refers to the timer,
// the timer to the engine and the model, and the engine to the model.
BenchPlayer::~BenchPlayer() {
  std::streambuf* const out = std::cout.rdbuf(nullptr);
  cycle.reset();
  timer.reset();
  engine.reset();
  model.reset();
  std::cout.rdbuf(out);
}

void BenchPlayer::attachEveryAnalyzer() {
  Option* const root = engine->rootOption;
  for (AnalyzerId::AnalyzerIdEnum id : kEveryAnalyzer) {
    // Only the root's own attachments count: an analyzer attached solely to an inner option is
    // added to the root as well.
    bool const attached = std::any_of(root->analyzers.begin(), root->analyzers.end(),
                                      [id](AnalyzerAttachment const& a) { return a.id == id; });
    if (attached) continue;
    engine->analyzerManager.createAnalyzer(id);
    root->addAnalyzer(analyzerName(id), "BOTH");
  }
}

std::vector<std::pair<std::string, double>> BenchPlayer::analyzerMicros() const {
  std::vector<std::pair<std::string, double>> micros;
  if (!engine) return micros;
  for (AnalyzerId::AnalyzerIdEnum id : kEveryAnalyzer) {
    AnalyzerTemplate const* const analyzer = engine->analyzerManager.analyzerOf(id);
    if (analyzer == nullptr) continue;
    // Adds the two passes' means and converts nanoseconds to microseconds: 2500 ns and 500 ns give
    // 3.0. Analyzers the manager does not hold were skipped above.
    double const perCycle = 1e-3 * static_cast<double>(analyzer->deliberatorMeanTime.totalNanoseconds() +
                                                       analyzer->executorMeanTime.totalNanoseconds());
    micros.emplace_back(analyzerName(id), perCycle);
  }
  return micros;
}

void BenchPlayer::playCycle(BenchSight const& sight, std::string const& refereeCall) {
  // time starts at 0, so the first cycle is number 1; the body and see records share this number
  // and one timestamp.
  ++time;
  UniTime const now = UniTime::now();
  sensors.bodyInfo = timer->body;
  sensors.bodyInfoCycle = time;
  sensors.bodyInfoTime = now;
  sensors.bodyInfoArrived = true;
  cycle->integrateMessage();
  if (!refereeCall.empty()) {
    // In cycle 3 the call free_kick_l becomes "(hear 3 referee free_kick_l)". It is integrated
    // before the see, so the play mode is in place when the sight is processed.
    sensors.parseSensoryData("(hear " + std::to_string(time) + " referee " + refereeCall + ")");
    cycle->integrateMessage();
  }
  sensors.seenFlags = sight.flags;
  sensors.seenLines = sight.lines;
  sensors.seenPlayers = sight.players;
  sensors.seenBall = sight.ball;
  sensors.seeInfoCycle = time;
  sensors.seeInfoTime = now;
  sensors.seeInfoArrived = true;
  cycle->integrateMessage();
  cycle->act();
}
