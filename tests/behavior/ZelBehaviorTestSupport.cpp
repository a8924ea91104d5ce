#include "tests/behavior/ZelBehaviorTestSupport.h"

#include "server/Effectors.h"
#include "server/Sensors.h"
#include "server/ServerCommunicator.h"
#include "support/FakeServer.h"

#include <gtest/gtest.h>

namespace engine {

std::vector<std::string>& events() {
  static std::vector<std::string> log;
  return log;
}

std::map<std::string, bool>& switches() {
  static std::map<std::string, bool> values;
  return values;
}

SwitchCondition::SwitchCondition(std::string const& switchKey, AnalyzerPool& pool, Formation const& formation)
    : Condition("switch", pool, formation), key(switchKey) {}

bool SwitchCondition::result(Situation const&) { return switches()[key]; }

ProbeOption::ProbeOption(std::string const& name, double turnMoment) : BasicOption(name), moment(turnMoment) {}

ProbeOption::~ProbeOption() { events().push_back("~" + name); }

void ProbeOption::init(Situation const&) { events().push_back("init:" + name); }

Action ProbeOption::execute(Situation const& situation, Neck&) {
  events().push_back("exec:" + name);
  return Action(command, situation.time, moment);
}

ProbeOption* basic(std::string const& name, Option::OptionStateEnum state, double maxUtility) {
  ProbeOption* const option = new ProbeOption(name);
  option->state = state;
  option->maxUtility = maxUtility;
  return option;
}

namespace {
template <typename Inner>
Inner* inner(std::string const& name, Option::OptionStateEnum state, std::initializer_list<Option*> children,
             double maxUtility) {
  Inner* const option = new Inner(name);
  option->state = state;
  option->maxUtility = maxUtility;
  for (Option* child : children) {
    option->addSubOption(child);
    child->parent = option;
  }
  return option;
}
}  // namespace

ChoiceOption* choice(std::string const& name, Option::OptionStateEnum state, std::initializer_list<Option*> children,
                     double maxUtility) {
  return inner<ChoiceOption>(name, state, children, maxUtility);
}

SequenceOption* sequence(std::string const& name, Option::OptionStateEnum state,
                         std::initializer_list<Option*> children, double maxUtility) {
  return inner<SequenceOption>(name, state, children, maxUtility);
}

Option* pre(Option* option, std::string const& key, AnalyzerPool& pool, Formation const& formation) {
  option->addPreCond(new SwitchCondition(key, pool, formation));
  return option;
}

Option* post(Option* option, std::string const& key, AnalyzerPool& pool, Formation const& formation) {
  option->addPostCond(new SwitchCondition(key, pool, formation));
  return option;
}

Option* brk(Option* option, std::string const& key, AnalyzerPool& pool, Formation const& formation) {
  option->addBreakCond(new SwitchCondition(key, pool, formation));
  return option;
}

Option* coefficient(Option* option, std::string const& symbol, double weight) {
  option->addAnalyzerCoefficient(symbol, weight);
  return option;
}

namespace {
// Swaps the slot's analyzer (its summary goes to the captured stream).
template <typename Base>
RecordingAnalyzer<Base>* replaceSlot(Base*& slot, std::string const& name, ZelBehavior& behavior) {
  testing::internal::CaptureStdout();
  delete slot;
  testing::internal::GetCapturedStdout();
  RecordingAnalyzer<Base>* const recording =
      new RecordingAnalyzer<Base>(name, behavior.analyzerPool, *behavior.formation, *behavior.worldModel);
  slot = recording;
  return recording;
}
}  // namespace

RecordingAnalyzer<AssistAnalyzer>* recordAssist(ZelBehavior& behavior) {
  return replaceSlot(behavior.analyzerManager.theAssistAnalyzer, "ASSIST", behavior);
}

RecordingAnalyzer<MarkAnalyzer>* recordMark(ZelBehavior& behavior) {
  return replaceSlot(behavior.analyzerManager.theMarkAnalyzer, "MARK", behavior);
}

RecordingAnalyzer<ViewDataAnalyzer>* recordViewData(ZelBehavior& behavior) {
  return replaceSlot(behavior.analyzerManager.theViewDataAnalyzer, "VIEW_DATA", behavior);
}

TimerRig::TimerRig(ZelBehavior& behavior, WorldModel& worldModel)
    : server_(new FakeServer()),
      communicator_(new ServerCommunicator("127.0.0.1", server_->port())),
      sensors_(new Sensors(*communicator_)),
      effectors_(new Effectors(*communicator_)),
      timer_(new CountingTimer(*sensors_, *effectors_, behavior, worldModel)) {}

TimerRig::~TimerRig() {
  timer_.reset();
  effectors_.reset();
  sensors_.reset();
  communicator_.reset();
  server_.reset();
}

}  // namespace engine

void EngineTest::SetUp() {
  WorldModelTestBase::SetUp();
  initModel();
  engine::events().clear();
  engine::switches().clear();
  formation.reset(new Formation(shippedFormation()));
  model->setFormationPtr(formation.get());
  behaviorDir.reset(new BehaviorDir());
}

void EngineTest::TearDown() {
  behaviorDir.reset();
  model->setFormationPtr(nullptr);
  WorldModelTestBase::TearDown();
  formation.reset();
}

std::string EngineTest::stage(std::string const& fixture) {
  std::string const name = fixture.substr(fixture.find_last_of('/') + 1);
  behaviorDir->write(name, behaviorFixture("engine/" + fixture));
  return name;
}

std::unique_ptr<ZelBehavior> EngineTest::build(std::string const& fixture) {
  std::string const name = stage(fixture);
  std::unique_ptr<ZelBehavior> behavior;
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  try {
    behavior.reset(new ZelBehavior(name, behaviorDir->path(), *formation, *model, false, true, false));
  } catch (char const* text) {
    ADD_FAILURE() << "behaviour " << fixture << " unreadable: " << text;
  }
  buildOut = testing::internal::GetCapturedStdout();
  buildErr = testing::internal::GetCapturedStderr();
  return behavior;
}

void EngineTest::installTree(ZelBehavior& behavior, Option* root) {
  delete behavior.rootOption;
  behavior.rootOption = root;
  behavior.lastExecutedOption = nullptr;
  // As the reader leaves a root.
  if (root != nullptr) root->activation = 1.0;
  // A neck behaviour for the whole tree keeps the executions free of the fallback line.
  if (root != nullptr && root->getNeckBehavior() == Neck::NO_NECK_BEHAVIOR) root->setNeckBehavior(Neck::TO_BALL);
  testing::internal::CaptureStderr();
  behavior.propagateAllAttributes(true);
  testing::internal::GetCapturedStderr();
}

std::unique_ptr<ZelBehavior> EngineTest::withTree(Option* root) {
  std::unique_ptr<ZelBehavior> behavior = build("minimal.xml");
  if (behavior) {
    installTree(*behavior, root);
  } else {
    delete root;
  }
  engine::events().clear();
  return behavior;
}

Option* EngineTest::find(ZelBehavior& behavior, std::string const& name) {
  Option* const option = findOption(behavior.rootOption, name);
  EXPECT_NE(option, nullptr) << "no option " << name;
  return option;
}
