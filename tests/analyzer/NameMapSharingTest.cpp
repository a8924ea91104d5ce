// The static name maps exist once per process: the program defines them before main,
// and a plug-in loaded later uses the program's objects instead of copies of its own.
#include "analyzer/AnalyzerId.h"
#include "formation/DoubleTarget.h"
#include "formation/RoleType.h"
#include "formation/VectorTarget.h"

#include "support/ProcessRunner.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <chrono>
#include <cstddef>
#include <string>

namespace {

// Filled by the plug-in's kivProbeMaps with the maps as the plug-in sees them. The function is
// reached through dlsym and a cast, so the compiler cannot check the layout: order and types of
// the fields must match what kivProbeMaps writes.
struct KivMapProbe {
  void const* vectorTargetMap;
  std::size_t vectorTargetCount;
  void const* doubleTargetMap;
  std::size_t doubleTargetCount;
  void const* analyzerIdMap;
  std::size_t analyzerIdCount;
  void const* roleTypeMap;
  std::size_t roleTypeCount;
  int markId;
};

TEST(NameMapSharing, PluginSeesTheProgramsMaps) {
  // RTLD_NOW binds all symbols while loading, so an unresolved one gives a null handle here
  // instead of a failure at a later call.
  void* const plugin = dlopen(KIV_TEST_PLUGIN_PATH, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(plugin, nullptr) << dlerror();
  auto const probeMaps = reinterpret_cast<void (*)(KivMapProbe*)>(dlsym(plugin, "kivProbeMaps"));
  ASSERT_NE(probeMaps, nullptr) << dlerror();
  // Starts as nulls and zeros, so a field the plug-in leaves unwritten fails its comparison below.
  KivMapProbe probe{};
  probeMaps(&probe);

  using VectorTargetBase = Target<Vector, VectorTargetId::TargetIdEnum>;
  using DoubleTargetBase = Target<double, DoubleTargetId::TargetIdEnum>;
  // Addresses are compared, not contents: a private copy in the plug-in would hold equal entries
  // at another address.
  EXPECT_EQ(probe.vectorTargetMap, &VectorTargetBase::theTargetIdMap);
  EXPECT_EQ(probe.doubleTargetMap, &DoubleTargetBase::theTargetIdMap);
  EXPECT_EQ(probe.analyzerIdMap, &AnalyzerId::theAnalyzerIdMap);
  EXPECT_EQ(probe.roleTypeMap, &RoleType::theRoleTypeMap);
  // The counts show that the shared maps are also filled, since an empty map would pass the
  // address checks.
  EXPECT_EQ(probe.vectorTargetCount, 87u);
  EXPECT_EQ(probe.doubleTargetCount, 10u);
  EXPECT_EQ(probe.analyzerIdCount, 17u);
  EXPECT_EQ(probe.roleTypeCount, 7u);
  EXPECT_EQ(probe.markId, VectorTargetId::MARK);
  EXPECT_EQ(dlclose(plugin), 0);
}

// The search resumes one character after each hit, so overlapping hits count too: "aa" occurs
// twice in "aaa".
std::size_t occurrences(std::string const& text, std::string const& part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
    ++count;
  }
  return count;
}

TEST(NameMapSharing, ProgramAnnouncesEachMapOnceBeforeTheBanner) {
  TempDir dir;
  ProcessResult const result = ProcessRunner::run(KIV_PLAYER_PATH, {"--help"}, {dir.path()},
                                                  std::chrono::milliseconds(30000));
  ASSERT_TRUE(result.started) << result.startError;
  ASSERT_TRUE(result.exited) << result.describe();
  std::size_t const banner = result.out.find("*** Velmora");
  ASSERT_NE(banner, std::string::npos) << result.describe();
  for (char const* line : {">> VectorTarget::initTargetIdMap()     [87 Targets]\n",
                           ">> DoubleTarget::initTargetIdMap()     [10 Targets]\n",
                           ">> AnalyzerId::initAnalyzerIdMap()     [17 registered IDs]\n"}) {
    // The text includes the number of entries and the line end, so a map of another size counts as
    // zero occurrences.
    EXPECT_EQ(occurrences(result.out, line), 1u) << line << result.describe();
    // A missing line gives npos, the largest position, and fails here as well.
    EXPECT_LT(result.out.find(line), banner) << line;
  }
  // A map destroyed twice would make the sanitizer fail the exit.
  EXPECT_EQ(result.err.find("AddressSanitizer"), std::string::npos) << result.err;
}

}  // namespace
