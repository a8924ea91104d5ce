#ifndef KIV_TESTS_BEHAVIOR_ZELBEHAVIORTESTSUPPORT_H
#define KIV_TESTS_BEHAVIOR_ZELBEHAVIORTESTSUPPORT_H

#include "analyzer/AnalyzerManager.h"
#include "analyzer/AssistAnalyzer.h"
#include "analyzer/MarkAnalyzer.h"
#include "analyzer/ViewDataAnalyzer.h"
#include "behavior/BasicOption.h"
#include "behavior/ChoiceOption.h"
#include "behavior/Condition.h"
#include "behavior/SequenceOption.h"
#include "behavior/ZelBehavior.h"
#include "formation/Formation.h"
#include "player/Timer.h"
#include "support/TempDir.h"
#include "tests/behavior/BehaviorTestSupport.h"
#include "tests/worldmodel/WorldModelTestSupport.h"
#include "worldmodel/Ball.h"

#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class Effectors;
class FakeServer;
class Sensors;
class ServerCommunicator;

namespace engine {

// Everything the test objects below report, in order: "init:x", "exec:x",
// "~x", "ASSIST:D", "ASSIST:E", "interrupt", ...
std::vector<std::string>& events();
// The value of every switch condition, by key (missing: false).
std::map<std::string, bool>& switches();

// A condition whose value the test sets through switches()[key].
class SwitchCondition : public Condition {
public:
  SwitchCondition(std::string const& key, AnalyzerPool& pool, Formation const& formation);
  bool result(Situation const& situation) override;
  std::string key;
};

// A basic option that records init, execute and its destruction. Its command is
// `command` (a turn unless set) with `moment` in the situation's cycle; it may plan
// a pass ball.
class ProbeOption : public BasicOption {
public:
  explicit ProbeOption(std::string const& name, double moment = 0.0);
  ~ProbeOption() override;
  void setParameter(std::string, std::string) override {}
  void init(Situation const& situation) override;
  Action execute(Situation const& situation, Neck& neck) override;
  Ball* getPassedBall() override { return passedBall ? &*passedBall : nullptr; }
  double moment;
  ACTION_ID command = TURN;
  std::optional<Ball> passedBall;
};

// An option of none of the three kinds.
class StrangeOption : public Option {
public:
  explicit StrangeOption(std::string const& name) : Option(name) {}
  std::string getTypeAsString() const override { return "STRANGE_OPTION"; }
  void setParameter(std::string, std::string) override {}
};

// Tree building: children get their parent set; states and utilities by argument.
ProbeOption* basic(std::string const& name, Option::OptionStateEnum state = Option::SLEEPING,
                   double maxUtility = 1.0);
ChoiceOption* choice(std::string const& name, Option::OptionStateEnum state, std::initializer_list<Option*> children,
                     double maxUtility = 1.0);
SequenceOption* sequence(std::string const& name, Option::OptionStateEnum state,
                         std::initializer_list<Option*> children, double maxUtility = 1.0);
// Attaches a switch condition (pre, post or break).
Option* pre(Option* option, std::string const& key, AnalyzerPool& pool, Formation const& formation);
Option* post(Option* option, std::string const& key, AnalyzerPool& pool, Formation const& formation);
Option* brk(Option* option, std::string const& key, AnalyzerPool& pool, Formation const& formation);
// Adds the weighted pool result to the option's value.
Option* coefficient(Option* option, std::string const& symbol, double weight);

// An analyzer that records its passes as "<NAME>:D" and "<NAME>:E" and may write a
// pool value in its deliberator pass.
template <typename Base>
class RecordingAnalyzer : public Base {
public:
  RecordingAnalyzer(std::string const& name, AnalyzerPool& pool, Formation const& formation, WorldModel const& model)
      : Base(pool, formation, model), name(name) {}
  ~RecordingAnalyzer() override { events().push_back("~" + name); }
  void deliberatorAnalyze(Situation const&) override {
    events().push_back(name + ":D");
    if (!writeSymbol.empty()) *this->pool.theAnalyzerDoubleSymbolMap[writeSymbol] = writeValue;
  }
  void executorAnalyze(Situation const&) override { events().push_back(name + ":E"); }
  std::string name;
  std::string writeSymbol;
  double writeValue = 0.0;
};

// Replaces the manager's assist (mark, view-data) analyzer by a recording one.
RecordingAnalyzer<AssistAnalyzer>* recordAssist(ZelBehavior& behavior);
RecordingAnalyzer<MarkAnalyzer>* recordMark(ZelBehavior& behavior);
RecordingAnalyzer<ViewDataAnalyzer>* recordViewData(ZelBehavior& behavior);

// A timer that records every interrupt; its server link is a fake server on 127.0.0.1.
class CountingTimer : public Timer {
public:
  CountingTimer(Sensors& sensors, Effectors& effectors, ZelBehavior& behavior, WorldModel& worldModel)
      : Timer(sensors, effectors, behavior, worldModel) {}
  void mainLoop() override {}
  int interrupt() override {
    ++interrupts;
    events().push_back("interrupt");
    return 0;
  }
  int interrupts = 0;
};

class TimerRig {
public:
  TimerRig(ZelBehavior& behavior, WorldModel& worldModel);
  ~TimerRig();
  CountingTimer& timer() { return *timer_; }

private:
  std::unique_ptr<FakeServer> server_;
  std::unique_ptr<ServerCommunicator> communicator_;
  std::unique_ptr<Sensors> sensors_;
  std::unique_ptr<Effectors> effectors_;
  std::unique_ptr<CountingTimer> timer_;
};

}  // namespace engine

// A real world model (player 7, id 18), a real formation and a behaviour folder.
class EngineTest : public WorldModelTestBase {
protected:
  void SetUp() override;
  void TearDown() override;

  // Builds the engine from tests/behavior/data/engine/<fixture>; fails the test
  // when the read throws. Keeps what it wrote to stdout and stderr.
  std::unique_ptr<ZelBehavior> build(std::string const& fixture);
  // Copies tests/behavior/data/engine/<fixture> into the behaviour folder; returns its file name.
  std::string stage(std::string const& fixture);
  // Builds the engine from the minimal file and puts the tree in its place, with
  // the inherited defaults filled in (a root without neck behaviour gets TO_BALL).
  std::unique_ptr<ZelBehavior> withTree(Option* root);
  static void installTree(ZelBehavior& behavior, Option* root);

  Option* find(ZelBehavior& behavior, std::string const& name);

  std::unique_ptr<Formation> formation;  // a copy of the shipped one
  std::unique_ptr<BehaviorDir> behaviorDir;
  std::string buildOut;
  std::string buildErr;
};

#endif
