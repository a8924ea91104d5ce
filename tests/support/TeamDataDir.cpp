/*
 * Builds a temporary data tree for a player under test and supplies texts to feed it. The
 * constructor copies the schemas and the chosen formation and behavior folders from the source
 * tree, then adds the pp folders and the resolver link. environment() gives the folders of that
 * tree to the program, with the learning data taken from the build folder instead.
 */
#include "support/TeamDataDir.h"

#include "support/FixtureFile.h"
#include "support/FixturePath.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <utility>
#include <vector>

namespace {

// An unreadable file marks the test as failed but does not stop it; the caller goes on with empty
// text.
std::string sourceFile(std::string const& relative) {
  std::ifstream in(std::string(KIV_SOURCE_DIR) + "/" + relative, std::ios::binary);
  if (!in) ADD_FAILURE() << "cannot read " << KIV_SOURCE_DIR << "/" << relative;
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The build folder: the player program lives at its top.
std::string buildDir() {
  // A player at "/x/build/player" gives "/x/build".
  std::string const player = KIV_PLAYER_PATH;
  return player.substr(0, player.find_last_of('/'));
}

}  // namespace

std::string learningDataDir() { return buildDir() + "/data/learning"; }

namespace {

// The plain files of the repository's folder `source` (sub-folders included,
// pp/ and links left out), copied below `target` into `temp`.
void copyDataFolder(TempDir const& temp, std::string const& source, std::string const& target) {
  namespace fs = std::filesystem;
  fs::path const from = fs::path(KIV_SOURCE_DIR) / source;
  for (auto it = fs::recursive_directory_iterator(from); it != fs::recursive_directory_iterator(); ++it) {
    if (it->is_directory() && it->path().filename() == "pp") {
      // continue alone would skip just the folder's own entry; the iterator would still go down
      // into it.
      it.disable_recursion_pending();
      continue;
    }
    // is_regular_file() follows links, so links need their own check.
    if (it->is_symlink() || !it->is_regular_file()) continue;
    // The path below the source folder is kept: with target "schema", "a/b.xsd" becomes
    // "schema/a/b.xsd".
    std::string const relative = fs::relative(it->path(), from).string();
    temp.write(target + "/" + relative, sourceFile(source + "/" + relative));
  }
}

}  // namespace

TeamDataDir::TeamDataDir(std::string const& behaviorSource, std::string const& formationSource) {
  copyDataFolder(temp_, "data/schema", "schema");
  copyDataFolder(temp_, formationSource, "formations");
  copyDataFolder(temp_, behaviorSource, "behavior");
  // write() makes missing folders, so an empty file is enough to create pp.
  temp_.write("formations/pp/.keep", "");
  temp_.write("behavior/pp/.keep", "");
  std::string const resolver = std::string(KIV_SOURCE_DIR) + "/scripts/XInclude_resolver.sh";
  // The link needs the behavior folder to exist, so it comes after the writes.
  EXPECT_EQ(symlink(resolver.c_str(), (behaviorDir() + "/XInclude_resolver.sh").c_str()), 0);
}

std::string TeamDataDir::writeBehavior(std::string const& name, std::string const& text) const {
  return temp_.write("behavior/" + name, text);
}

// The options go in verbatim and must be well-formed XML. From a file in behavior/pp,
// "../../schema" leads to the copied schema folder.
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

// Only the first recorded sense_body follows the referee's message; without one in the recording,
// the referee's message stands alone.
std::vector<std::string> gameEndMessages() {
  std::vector<std::string> messages = {"(hear 0 referee time_over)"};
  for (std::string const& message : FixtureFile::read(fixturePath("normal/player-field.txt")).fromServer()) {
    if (message.rfind("(sense_body", 0) == 0) {
      messages.push_back(message);
      break;
    }
  }
  return messages;
}
