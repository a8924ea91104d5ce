/*
 * Sets up a runnable ZelBehavior for benchmarks without a real team configuration, and removes it
 * again. The constructor prepares the global singletons, loads a minimal behavior file from a
 * temporary folder, then swaps in a generated option tree and analyzers with empty analysis
 * methods, so that mainly the engine's own work is measured. The order counts: the model must
 * exist before the behavior that refers to it, and the destructor releases them in reverse.
 */
#include "bench/BenchBehavior.h"

#include "analyzer/AssistAnalyzer.h"
#include "analyzer/MarkAnalyzer.h"
#include "analyzer/ViewDataAnalyzer.h"
#include "behavior/BasicOption.h"
#include "behavior/ChoiceOption.h"
#include "behavior/SequenceOption.h"
#include "bench/BenchFormation.h"
#include "player/Configuration.h"
#include "player/Log.h"
#include "worldmodel/Field.h"
#include "worldmodel/PlayerTypes.h"

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <iostream>

namespace {

class BenchOption : public BasicOption {
public:
  explicit BenchOption(std::string const& name) : BasicOption(name) {}
  void setParameter(std::string, std::string) override {}
  // Every leaf returns a valid dash at once, so an execution costs almost nothing beyond the path
  // that leads to it.
  Action execute(Situation const& situation, Neck&) override { return Action(DASH, situation.time, 50.0); }
};

// An analyzer that only takes the framework's path.
template <typename Base>
class QuietAnalyzer : public Base {
public:
  QuietAnalyzer(AnalyzerPool& pool, Formation const& formation, WorldModel const& model)
      : Base(pool, formation, model) {}
  void deliberatorAnalyze(Situation const&) override {}
  void executorAnalyze(Situation const&) override {}
};

// Takes the pointer by reference so that the manager's own slot is changed; with a copy, the
// manager would keep pointing at the deleted analyzer.
template <typename Base>
void quiet(Base*& slot, ZelBehavior& behavior) {
  delete slot;
  slot = new QuietAnalyzer<Base>(behavior.analyzerPool, *behavior.formation, *behavior.worldModel);
}

template <typename Inner>
Inner* inner(std::string const& name, std::initializer_list<Option*> children) {
  Inner* const option = new Inner(name);
  for (Option* child : children) {
    option->addSubOption(child);
    child->parent = option;
  }
  return option;
}

// Builds 1 root, 4 branches, 12 groups and 36 leaves, 53 options in total. VIEW_DATA, ASSIST and
// MARK are attached at the root, branch and group levels.
Option* benchTree() {
  ChoiceOption* const root = new ChoiceOption("root");
  root->addAnalyzer("VIEW_DATA", "BOTH");
  for (int branch = 0; branch < 4; ++branch) {
    std::string const b = "b" + std::to_string(branch);
    ChoiceOption* const branchOption = new ChoiceOption(b);
    branchOption->addAnalyzer("ASSIST", "DELIBERATOR");
    // The coefficient runs from 1 to 4, so the branches do not all carry the same weight.
    branchOption->addAnalyzerCoefficient("AssistUtility", 1.0 + branch);
    for (int group = 0; group < 3; ++group) {
      std::string const g = b + "g" + std::to_string(group);
      // The middle group of each branch is a sequence and the outer two are choices, so both kinds
      // of inner option are exercised.
      Option* groupOption = group == 1 ? static_cast<Option*>(inner<SequenceOption>(g, {}))
                                       : static_cast<Option*>(inner<ChoiceOption>(g, {}));
      groupOption->addAnalyzer("MARK", "EXECUTOR");
      for (int leaf = 0; leaf < 3; ++leaf) {
        Option* const leafOption = new BenchOption(g + "l" + std::to_string(leaf));
        leafOption->addAnalyzerCoefficient("DirectPassUtility", 0.5);
        leafOption->parent = groupOption;
        // The cast finds the concrete type again, as groupOption is only held as an Option
        // pointer.
        if (ChoiceOption* c = dynamic_cast<ChoiceOption*>(groupOption)) c->addSubOption(leafOption);
        else static_cast<SequenceOption*>(groupOption)->addSubOption(leafOption);
      }
      groupOption->parent = branchOption;
      branchOption->addSubOption(groupOption);
    }
    branchOption->parent = root;
    root->addSubOption(branchOption);
  }
  root->state = Option::ACTIVE;
  root->activation = 1.0;
  root->setNeckBehavior(Neck::TO_BALL);
  return root;
}

// The stream closes when the function returns, so the file is complete before the behavior is
// constructed.
void writeFile(std::string const& path, std::string const& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
}

}  // namespace

BenchBehavior::BenchBehavior() {
  Configuration* const conf = Configuration::instance();
  conf->setDefaultServerParameters();
  conf->myId = TEAMMATE_7;
  conf->playerNumber = 7;
  conf->playingSide = 0;
  Log::instance()->playerNumber = 7;
  PlayerTypes::instance()->init();
  Field::init();

  // Without a buffer, output to std::cout is discarded during the setup. The old buffer has to be
  // put back on each way out, including the early return.
  std::streambuf* const out = std::cout.rdbuf(nullptr);
  Formation const& formation = benchShippedFormation();
  // A writable array is required because mkdtemp replaces the X characters in place.
  char folder[] = "/tmp/kivbench-XXXXXX";
  if (mkdtemp(folder) == nullptr) {
    std::cout.rdbuf(out);
    return;
  }
  // Set only after the folder exists; an empty root tells the destructor that there is nothing to
  // delete.
  root = folder;
  mkdir((root + "/pp").c_str(), 0700);
  writeFile(root + "/pp/bench.xml.pp",
            "<zel-behavior name=\"bench\"><root-option><choice-option name=\"root\"/></root-option></zel-behavior>");

  model = std::make_unique<WorldModel>();
  model->init();
  model->setFormationPtr(&formation);
  behavior = std::make_unique<ZelBehavior>("bench.xml", root, formation, *model, false, false, true);
  // The root option from the small file only served construction and is replaced by the generated
  // tree.
  delete behavior->rootOption;
  behavior->rootOption = benchTree();
  // Must match benchTree: 1 + 4 + 12 + 36 = 53. Changing a loop bound there requires a change
  // here.
  behavior->optionCount = 53;
  behavior->propagateAllAttributes(true);
  AnalyzerManager& manager = behavior->analyzerManager;
  quiet(manager.theViewDataAnalyzer, *behavior);
  quiet(manager.theAssistAnalyzer, *behavior);
  quiet(manager.theMarkAnalyzer, *behavior);
  *behavior->analyzerPool.theAnalyzerDoubleSymbolMap["AssistUtility"] = 0.5;
  *behavior->analyzerPool.theAnalyzerDoubleSymbolMap["DirectPassUtility"] = 0.5;
  std::cout.rdbuf(out);
}

BenchBehavior::~BenchBehavior() {
  std::streambuf* const out = std::cout.rdbuf(nullptr);
  // The behavior goes first because it was constructed with a reference to the model.
  behavior.reset();
  model.reset();
  std::cout.rdbuf(out);
  if (root.empty()) return;
  // rmdir removes only empty folders, so the file goes first, then pp, then the root folder.
  unlink((root + "/pp/bench.xml.pp").c_str());
  rmdir((root + "/pp").c_str());
  rmdir(root.c_str());
}
