#include "support/TeamDataDir.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>
#include <sstream>
#include <utility>
#include <vector>

namespace {

std::string sourceFile(std::string const& relative) {
  std::ifstream in(std::string(KIV_SOURCE_DIR) + "/" + relative, std::ios::binary);
  if (!in) ADD_FAILURE() << "cannot read " << KIV_SOURCE_DIR << "/" << relative;
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The build folder: the player program lives at its top.
std::string buildDir() {
  std::string const player = KIV_PLAYER_PATH;
  return player.substr(0, player.find_last_of('/'));
}

}  // namespace

std::string learningDataDir() { return buildDir() + "/data/learning"; }

TeamDataDir::TeamDataDir() {
  for (char const* schema : {"kiv-formation.xsd", "zel-behavior.xsd"}) {
    temp_.write(std::string("schema/") + schema, sourceFile(std::string("data/schema/") + schema));
  }
  temp_.write("formations/default.xml", sourceFile("data/formations/default.xml"));
  temp_.write("formations/pp/.keep", "");
  temp_.write("behavior/pp/.keep", "");
  std::string const resolver = std::string(KIV_SOURCE_DIR) + "/scripts/XInclude_resolver.sh";
  EXPECT_EQ(symlink(resolver.c_str(), (behaviorDir() + "/XInclude_resolver.sh").c_str()), 0);
}

std::string TeamDataDir::writeBehavior(std::string const& name, std::string const& text) const {
  return temp_.write("behavior/" + name, text);
}

std::string TeamDataDir::behaviorDocument(std::string const& options) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<zel-behavior name=\"probe\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
         "xsi:noNamespaceSchemaLocation=\"../../schema/zel-behavior.xsd\">\n"
         "  <root-option>\n"
         "    <choice-option name=\"root\">\n"
         "      " + options + "\n"
         "    </choice-option>\n"
         "  </root-option>\n"
         "</zel-behavior>\n";
}

std::vector<std::pair<std::string, std::string>> TeamDataDir::environment() const {
  return {{"FORMATION_DIR", formationDir()}, {"BEHAVIOR_DIR", behaviorDir()}, {"LEARNING_DIR", learningDataDir()}};
}
