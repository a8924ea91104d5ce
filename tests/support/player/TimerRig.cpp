/*
 * Sets up and tears down the objects a timer needs, runs its loop on a thread and checks the
 * commands of a cycle. The rig feeds recorded parameters to the sensors, then builds the world
 * model and the formation before the behaviour engine, which takes both. It changes process-wide
 * state: the Configuration singleton, the log's player number, the working folder and
 * Timer::continueLoop, through which a LoopThread stops the loop.
 */
#include "support/player/TimerRig.h"

#include "behavior/BasicOption.h"
#include "behavior/BasicOptionFactory.h"
#include "common/SayAlphabet.h"
#include "player/Configuration.h"
#include "player/Log.h"
#include "player/TableData.h"
#include "support/FixtureFile.h"
#include "support/FixturePath.h"
#include "worldmodel/Field.h"
#include "worldmodel/Situation.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <map>

namespace {

// Dashes in every cycle.
class ProbeDashOption : public BasicOption {
public:
  explicit ProbeDashOption(std::string const& name) : BasicOption(name) {}
  void setParameter(std::string, std::string) override {}
  Action execute(Situation const& situation, Neck&) override { return Action(DASH, situation.time, 40.0); }
};

BasicOption* createProbeDash(std::string const& name, AnalyzerPool&, Formation const&) {
  return new ProbeDashOption(name);
}

// Registered during static initialization, so the name is known before a rig's behaviour file asks
// for it.
bool const probeRegistered = BasicOptionFactory::instance()->registerOption("timerProbeDash", createProbeDash);

}  // namespace

std::vector<std::string> recordedParameters(std::string const& fixture) {
  std::vector<std::string> messages;
  for (std::string const& message : FixtureFile::read(fixturePath(fixture)).fromServer()) {
    if (message.rfind("(server_param", 0) == 0 || message.rfind("(player_", 0) == 0) messages.push_back(message);
  }
  return messages;
}

std::vector<std::string> synchSessionUntilTimeOver() {
  std::vector<std::string> const recorded = FixtureFile::read(fixturePath("synch/player-field.txt")).fromServer();
  std::vector<std::string> session;
  bool timeOver = false;
  for (std::size_t i = 1; i < recorded.size(); ++i) {
    session.push_back(recorded[i]);
    if (recorded[i] == "(hear 300 referee time_over)") timeOver = true;
    // The think that ends the time_over cycle is still included; without a time_over the whole
    // recording is kept.
    if (timeOver && recorded[i] == "(think)") break;
  }
  return session;
}

std::size_t countOf(std::vector<std::string> const& texts, std::string const& text) {
  std::size_t count = 0;
  for (std::string const& t : texts) count += t == text ? 1 : 0;
  return count;
}

std::string TimerRig::probeOptions() {
  return "<basic-option name=\"dash\" type=\"timerProbeDash\" say-strategy=\"BALL\">"
         "<neck-control behavior=\"TO_BALL\"/></basic-option>";
}

TimerRig::TimerRig(FakeServer& server, std::string const& options, std::function<void()> const& adjust) {
  EXPECT_TRUE(probeRegistered);
  Configuration* config = Configuration::instance();
  config->playingSide = 0;
  config->myId = static_cast<PLAYER_ID>(13);
  config->playerNumber = 2;
  config->synchSeeConfirmed = false;
  Log::instance()->playerNumber = 2;
  Timer::continueLoop = true;
  // With a null buffer getcwd allocates the text, hence the free; on failure the saved folder
  // stays empty and the destructor does not change back.
  char* here = getcwd(nullptr, 0);
  previousWorkDir = here != nullptr ? here : "";
  std::free(here);
  EXPECT_EQ(chdir(workDir.path().c_str()), 0);

  communicator = std::make_unique<ServerCommunicator>("127.0.0.1", server.port());
  communicator->setSocketNonBlock(true);
  effectors = std::make_unique<Effectors>(*communicator);
  sensors = std::make_unique<Sensors>(*communicator);
  for (std::string const& message : recordedParameters("normal/player-field.txt")) sensors->parseSensoryData(message);
  if (adjust) adjust();

  Field::init();
  TableData::initTables();
  worldModel = std::make_unique<WorldModel>();
  EXPECT_TRUE(worldModel->init());
  formation = std::make_unique<Formation>("default.xml", data.formationDir(), false, true, false);
  worldModel->setFormationPtr(formation.get());
  data.writeBehavior("probe.xml", TeamDataDir::behaviorDocument(options));
  behavior = std::make_unique<ZelBehavior>("probe.xml", data.behaviorDir(), *formation, *worldModel, false, true,
                                           false);
}

TimerRig::~TimerRig() {
  // Users go before what they were given: the engine before formation and world model, sensors and
  // effectors before the communicator.
  behavior.reset();
  formation.reset();
  worldModel.reset();
  sensors.reset();
  effectors.reset();
  communicator.reset();
  Configuration::instance()->synchSeeConfirmed = false;
  Timer::continueLoop = true;
  // The member workDir is destroyed after this body, so the process leaves that folder first.
  if (!previousWorkDir.empty()) {
    EXPECT_EQ(chdir(previousWorkDir.c_str()), 0);
  }
}

// Members initialize in declaration order: the promise exists before its future is taken, and the
// thread starts last, when both are ready.
LoopThread::LoopThread(Timer& timer) : endedFuture(ended.get_future()), thread([this, &timer] {
  timer.mainLoop();
  ended.set_value();
}) {}

LoopThread::~LoopThread() {
  // With a zero deadline a loop still running is told to stop at once, then joined; destroying a
  // joinable thread would terminate the program.
  if (thread.joinable()) join(std::chrono::milliseconds(0));
}

bool LoopThread::join(std::chrono::milliseconds deadline) {
  bool const endedInTime = endedFuture.wait_for(deadline) == std::future_status::ready;
  // The flag is static, so it stays false for later timers until a rig is made or destroyed. The
  // join below still waits for the loop to return.
  if (!endedInTime) Timer::continueLoop = false;
  if (thread.joinable()) thread.join();
  return endedInTime;
}

testing::AssertionResult validCycleCommands(std::vector<std::string> const& commands) {
  std::map<std::string, int> counts;
  for (std::size_t i = 0; i < commands.size(); ++i) {
    std::string const& text = commands[i];
    std::string const kind = commandKind(text);
    if (isBodyCommand(text)) {
      // A second body command fails here too, since its index cannot be 0.
      if (i != 0) return testing::AssertionFailure() << "body command not first: " << text;
      continue;
    }
    if (kind != "turn_neck" && kind != "change_view" && kind != "say" && kind != "pointto" &&
        kind != "attentionto") {
      return testing::AssertionFailure() << "unexpected command in a cycle: " << text;
    }
    if (++counts[kind] > 1) return testing::AssertionFailure() << "second " << kind << ": " << text;
    if (kind == "say") {
      std::string const prefix = "(say \"";
      // Ten characters plus the closing quote and bracket make 12; with the 6 of the prefix a
      // valid say is 18 long.
      bool valid = text.size() == prefix.size() + 12 && text.rfind(prefix, 0) == 0 &&
                   text.compare(text.size() - 2, 2, "\")") == 0;
      for (std::size_t c = prefix.size(); valid && c < text.size() - 2; ++c) valid = SayAlphabet::contains(text[c]);
      if (!valid) return testing::AssertionFailure() << "say text not 10 characters of the alphabet: " << text;
    }
  }
  return testing::AssertionSuccess();
}
