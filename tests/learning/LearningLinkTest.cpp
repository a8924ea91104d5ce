// How the learning plug-in is linked and loaded into kiv-player.
#include "support/ProcessRunner.h"

#include <gtest/gtest.h>

#include <chrono>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

// Cuts the player's path at its last slash, so the plug-in is looked for next to the player:
// "/b/kiv-player" gives "/b". A path without a slash comes back whole.
std::string buildDir() {
  std::string const player = KIV_PLAYER_PATH;
  return player.substr(0, player.rfind('/'));
}

// The NEEDED entries of a binary's dynamic section.
std::vector<std::string> neededLibraries(std::string const& binary) {
  // A failed readelf is recorded as a test failure but does not stop the caller, which then works
  // on whatever was parsed, perhaps an empty list.
  ProcessResult const result = ProcessRunner::run("/usr/bin/readelf", {"-d", binary}, {}, std::chrono::seconds(30));
  EXPECT_TRUE(result.exited && result.exitStatus == 0) << result.describe();
  std::vector<std::string> needed;
  std::regex const entry("\\(NEEDED\\)\\s+Shared library: \\[([^\\]]+)\\]");
  for (std::sregex_iterator it(result.out.begin(), result.out.end(), entry), end; it != end; ++it) {
    needed.push_back((*it)[1]);
  }
  return needed;
}

bool isRuntime(std::string const& library) {
  // The match must cover the whole name: "libm.so.6" passes, "libmath.so" does not.
  static std::regex const runtime("lib(c|m|stdc\\+\\+|gcc_s|asan|ubsan|pthread|dl)\\.so(\\.[0-9.]+)?|ld-linux.*");
  return std::regex_match(library, runtime);
}

TEST(LearningLinkTest, PluginNamesOnlyTheRuntimes) {
  std::vector<std::string> const needed = neededLibraries(buildDir() + "/liblearning.so");
  // On an empty list the loop below would pass without checking a name.
  ASSERT_FALSE(needed.empty());
  for (std::string const& library : needed) EXPECT_TRUE(isRuntime(library)) << library;
}

TEST(LearningLinkTest, PlayerNeedsThePluginAndVantor) {
  std::vector<std::string> const needed = neededLibraries(KIV_PLAYER_PATH);
  // The set folds repeated names, so a count is 0 or 1 even if a library is listed twice.
  std::set<std::string> const names(needed.begin(), needed.end());
  EXPECT_EQ(names.count("liblearning.so"), 1u);
  EXPECT_EQ(names.count("libVantor.so"), 1u);
}

TEST(LearningLinkTest, TypeMapLineComesOnceBeforeTheBanner) {
  ProcessResult const result = ProcessRunner::run(KIV_PLAYER_PATH, {"--help"}, {}, std::chrono::seconds(30));
  ASSERT_TRUE(result.exited) << result.describe();
  std::string const line = ">> MetaAction::initMetaActionTypeMap() [10 MetaActionTypes]\n";
  std::size_t const first = result.out.find(line);
  ASSERT_NE(first, std::string::npos) << result.describe();
  // Searching on from one past the first hit finds a second copy, if there is one.
  EXPECT_EQ(result.out.find(line, first + 1), std::string::npos);
  std::size_t const banner = result.out.find("*** Velmora 2008 Soccer Simulation Agent****");
  ASSERT_NE(banner, std::string::npos);
  EXPECT_LT(first, banner);
}

}  // namespace
