/*
 * Builds the surroundings in which tests read behaviour files, and hands back everything a read
 * left behind. BehaviorDir lays out a temporary tree with schema and resolver link, readBehavior
 * constructs a ZelBehavior on a file in such a tree while capturing both output streams, and
 * findOption then searches the option tree. The player number lives in process-wide singletons, so
 * useTestPlayerNumber has to run before a read whose error lines or file names are checked.
 */
#include "tests/behavior/BehaviorTestSupport.h"

#include "behavior/ChoiceOption.h"
#include "behavior/SequenceOption.h"
#include "player/Configuration.h"
#include "player/Log.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>
#include <sstream>

void useTestPlayerNumber() {
  Log::instance()->playerNumber = 7;
  Configuration::instance()->playerNumber = 7;
}

std::string behaviorFixturePath(std::string const& relative) {
  return std::string(KIV_SOURCE_DIR) + "/tests/behavior/data/" + relative;
}

std::string behaviorFixture(std::string const& relative) {
  std::ifstream in(behaviorFixturePath(relative), std::ios::binary);
  // A missing fixture fails the test without stopping it; the caller then goes on with empty text.
  EXPECT_TRUE(in.good()) << "missing fixture " << relative;
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// dir_ is derived from temp_, which works because temp_ is declared first and so is constructed
// first.
BehaviorDir::BehaviorDir() : dir_(temp_.path() + "/behavior") {
  std::ifstream schema(std::string(KIV_SOURCE_DIR) + "/data/schema/zel-behavior.xsd", std::ios::binary);
  std::ostringstream schemaText;
  schemaText << schema.rdbuf();
  temp_.write("schema/zel-behavior.xsd", schemaText.str());
  // The empty file brings behavior/pp into being, and with it the folder in which the link below
  // is placed.
  temp_.write("behavior/pp/.keep", "");
  std::string const resolver = std::string(KIV_SOURCE_DIR) + "/scripts/XInclude_resolver.sh";
  EXPECT_EQ(symlink(resolver.c_str(), (dir_ + "/XInclude_resolver.sh").c_str()), 0);
}

std::string BehaviorDir::addFixture(std::string const& relative) const {
  return temp_.write("behavior/" + relative, behaviorFixture(relative));
}

std::string BehaviorDir::write(std::string const& relative, std::string const& text) const {
  return temp_.write("behavior/" + relative, text);
}

ReadOutcome readBehavior(std::string const& file, std::string const& dir, bool useDatFiles, bool validateFiles,
                         bool skipPP) {
  ReadOutcome outcome;
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  try {
    // The engine is stored only once its constructor has returned, so behavior stays null when the
    // read throws.
    outcome.behavior.reset(new ZelBehavior(file, dir, shippedFormation(), startedWorldModel(), useDatFiles,
                                           validateFiles, skipPP));
  } catch (char const* text) {
    outcome.threw = true;
    outcome.thrown = text;
  }
  outcome.out = testing::internal::GetCapturedStdout();
  outcome.err = testing::internal::GetCapturedStderr();
  return outcome;
}

namespace {
// A template, so that one search serves both inner option types through their equally named list
// getters. It and findOption call each other; the first hit in list order ends the search.
template <typename Inner>
Option* findInChildren(Inner* inner, std::string const& name) {
  for (auto child = inner->getOptionlistBegin(); child != inner->getOptionlistEnd(); ++child) {
    if (Option* found = findOption(*child, name)) return found;
  }
  return nullptr;
}
}  // namespace

// The name is compared before descending, so a parent wins over a child of the same name. Options
// that are neither choice nor sequence are leaves.
Option* findOption(Option* root, std::string const& name) {
  if (root == nullptr) return nullptr;
  if (root->name == name) return root;
  if (ChoiceOption* choice = dynamic_cast<ChoiceOption*>(root)) return findInChildren(choice, name);
  if (SequenceOption* sequence = dynamic_cast<SequenceOption*>(root)) return findInChildren(sequence, name);
  return nullptr;
}
