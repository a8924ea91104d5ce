/*
 * Checks the option library from inside and outside the test process. The fixture tests hold the
 * factory's registered creators against a hand-written set of names and a table of classes and
 * targets, then make options and look at their starting state. The ActletLibrary tests need no
 * fixture: they run readelf or the player program and search the text it prints for linked
 * libraries and for the line that the factory writes. Factory and configuration are process-wide,
 * so what a test changes there is seen by options made later.
 */
#include "behavior/BasicOptionFactory.h"
#include "plugins/actlets/CatchOption.h"
#include "plugins/actlets/DribbleOption.h"
#include "plugins/actlets/DribbleRLOption.h"
#include "plugins/actlets/FreezeBallOption.h"
#include "plugins/actlets/GoToOption.h"
#include "plugins/actlets/HoldBallOption.h"
#include "plugins/actlets/KickOption.h"
#include "plugins/actlets/MarkOption.h"
#include "plugins/actlets/MoveOption.h"
#include "plugins/actlets/ScanFieldOption.h"
#include "plugins/actlets/SuperFreezeOption.h"
#include "plugins/actlets/TackleOption.h"
#include "plugins/actlets/TurnToOption.h"
#include "plugins/actlets/WaitOption.h"
#include "support/ProcessRunner.h"
#include "support/TempDir.h"
#include "tests/actlets/ActletTestSupport.h"

#include <functional>
#include <set>

namespace {

// One row of expectations for a name. The target id is compared only where hasTarget is true.
struct CatalogueEntry {
  char const* type;
  std::function<bool(BasicOption*)> isOfClass;
  bool hasTarget;
  // The id of the embedded target when the option is made.
  VectorTargetId::TargetIdEnum targetId;
};

// The fourteen basic-option names of the catalogue, written out on their own.
std::set<std::string> const OPTION_NAMES = {"catch",    "dribble", "dribbleRL", "freezeBall", "goTo",
                                            "holdBall", "kick",    "mark",      "move",       "scanField",
                                            "superFreeze", "tackle", "turnTo", "wait"};

// Wraps the class into a run-time test, so that rows for different classes fit into one table. A
// null pointer gives false, and a class derived from the asked one gives true.
template <typename Class>
std::function<bool(BasicOption*)> classCheck() {
  return [](BasicOption* option) { return dynamic_cast<Class*>(option) != nullptr; };
}

std::vector<CatalogueEntry> const& catalogue() {
  // Has the same value as the UNKNOWN written out in other rows; the separate name marks rows
  // without a target, as opposed to a target whose id is still unknown.
  VectorTargetId::TargetIdEnum const none = VectorTargetId::UNKNOWN;
  // Built on the first call and kept, so the returned reference stays valid for the rest of the
  // program.
  static std::vector<CatalogueEntry> const entries = {
      {"catch", classCheck<CatchOption>(), false, none},
      {"dribble", classCheck<DribbleOption>(), true, VectorTargetId::UNKNOWN},
      {"dribbleRL", classCheck<DribbleRLOption>(), true, VectorTargetId::DRIBBLE_PATH},
      {"freezeBall", classCheck<FreezeBallOption>(), false, none},
      {"goTo", classCheck<GoToOption>(), true, VectorTargetId::UNKNOWN},
      {"holdBall", classCheck<HoldBallOption>(), false, none},
      {"kick", classCheck<KickOption>(), true, VectorTargetId::UNKNOWN},
      {"mark", classCheck<MarkOption>(), true, VectorTargetId::MARK},
      {"move", classCheck<MoveOption>(), true, VectorTargetId::UNKNOWN},
      {"scanField", classCheck<ScanFieldOption>(), false, none},
      {"superFreeze", classCheck<SuperFreezeOption>(), false, none},
      {"tackle", classCheck<TackleOption>(), false, none},
      {"turnTo", classCheck<TurnToOption>(), true, VectorTargetId::UNKNOWN},
      {"wait", classCheck<WaitOption>(), false, none},
  };
  return entries;
}

using OptionCatalogueTest = ActletTest;

// The library registers exactly the catalogue's names, each with an entry below.
TEST_F(OptionCatalogueTest, FactoryHoldsTheCataloguedNames) {
  // Comparing whole sets catches both directions, a name that is missing and one that is too many.
  // The second comparison does the same for the table, so a new option must be added to the names
  // and to the table before the tests pass.
  std::set<std::string> registered;
  for (auto const& creator : BasicOptionFactory::instance()->creators) registered.insert(creator.first);
  EXPECT_EQ(registered, OPTION_NAMES);
  std::set<std::string> described;
  for (CatalogueEntry const& entry : catalogue()) described.insert(entry.type);
  EXPECT_EQ(described, OPTION_NAMES);
}

TEST_F(OptionCatalogueTest, EveryNameGivesItsClassWithTheGivenName) {
  for (CatalogueEntry const& entry : catalogue()) {
    std::unique_ptr<BasicOption> option = create(entry.type, "n");
    // Fatal, because the lines below dereference the option.
    ASSERT_NE(option, nullptr) << entry.type;
    EXPECT_TRUE(entry.isOfClass(option.get())) << entry.type;
    EXPECT_EQ(option->name, "n") << entry.type;
    EXPECT_EQ(option->getTypeAsString(), "BASIC_OPTION") << entry.type;
    EXPECT_EQ(option->getTarget() != nullptr, entry.hasTarget) << entry.type;
    // Nothing has been passed before the first execute.
    EXPECT_EQ(option->getPassedBall(), nullptr) << entry.type;
  }
}

// The creator of another name is offered for "kick". It must be refused and the old entry kept,
// which also leaves the shared factory as the other tests expect it.
TEST_F(OptionCatalogueTest, RegisteringATakenNameKeepsTheFirstCreator) {
  BasicOptionFactory* const factory = BasicOptionFactory::instance();
  BasicOptionCreator const first = factory->creators.at("kick");
  BasicOptionCreator const other = factory->creators.at("wait");
  EXPECT_FALSE(factory->registerOption("kick", other));
  EXPECT_EQ(factory->creators.at("kick"), first);
}

TEST_F(OptionCatalogueTest, EmbeddedTargetsStartWithTheirIdAtTheOrigin) {
  for (CatalogueEntry const& entry : catalogue()) {
    // Options without a target return null from getTarget, so they must be skipped before the
    // dereference below.
    if (!entry.hasTarget) continue;
    std::unique_ptr<BasicOption> option = create(entry.type);
    VectorTarget const* target = option->getTarget();
    EXPECT_EQ(target->id, entry.targetId) << entry.type;
    EXPECT_EQ(target->value, Vector(0.0, 0.0)) << entry.type;
    // The target lives in the option: the same address every time.
    EXPECT_EQ(option->getTarget(), target) << entry.type;
  }
}

// Shows that the configuration is read once, in the constructor. The first two options are made
// before the values change and the other two after, and both pairs are checked at the end.
TEST_F(OptionCatalogueTest, DefaultsComeFromTheConfigurationAtConstruction) {
  std::unique_ptr<BasicOption> dribble = create("dribble");
  std::unique_ptr<BasicOption> kick = create("kick");
  EXPECT_DOUBLE_EQ(dynamic_cast<DribbleOption&>(*dribble).staminaLimit, 1201.0);
  EXPECT_DOUBLE_EQ(dynamic_cast<KickOption&>(*kick).speed, 3.0);

  // Values that arrived later belong to options made later.
  conf->recover_dec_thr = 0.25;
  conf->stamina_max = 8000.0;
  conf->ball_speed_max = 2.7;
  std::unique_ptr<BasicOption> laterDribble = create("dribble");
  std::unique_ptr<BasicOption> laterKick = create("kick");
  // 0.25 · 8000 + 1 = 2001; the earlier 1201 follows the same rule with the values valid at that
  // time.
  EXPECT_DOUBLE_EQ(dynamic_cast<DribbleOption&>(*laterDribble).staminaLimit, 2001.0);
  EXPECT_DOUBLE_EQ(dynamic_cast<KickOption&>(*laterKick).speed, 2.7);
  // The earlier options keep their numbers, so a change of the configuration does not reach
  // options that already exist.
  EXPECT_DOUBLE_EQ(dynamic_cast<DribbleOption&>(*dribble).staminaLimit, 1201.0);
  EXPECT_DOUBLE_EQ(dynamic_cast<KickOption&>(*kick).speed, 3.0);
}

// readelf -d lists the dynamic section, where a library needed at load time appears as "Shared
// library: [name]". The brackets in the search text make the name match as a whole.
TEST(ActletLibrary, PlayerNeedsTheLibrary) {
  ProcessResult const result =
      ProcessRunner::run("/usr/bin/readelf", {"-d", KIV_PLAYER_PATH}, {}, std::chrono::seconds(30));
  ASSERT_TRUE(result.exited) << result.describe();
  EXPECT_NE(result.out.find("Shared library: [libactlets.so]"), std::string::npos) << result.out;
}

// The learning plug-in's classes are found in the running program.
TEST(ActletLibrary, LibraryNamesNoOtherLibrary) {
  std::string const player = KIV_PLAYER_PATH;
  // The library is looked for beside the player: a player at /build/player gives
  // /build/libactlets.so.
  std::string const library = player.substr(0, player.rfind('/')) + "/libactlets.so";
  ProcessResult const result = ProcessRunner::run("/usr/bin/readelf", {"-d", library}, {}, std::chrono::seconds(30));
  ASSERT_TRUE(result.exited) << result.describe();
  // The names are beginnings without suffix or bracket, so one entry covers a whole family, such
  // as the separate libraries whose names start with libboost.
  for (char const* name : {"liblearning", "libconditions", "libVantor", "libtimer", "libxerces", "libboost"}) {
    EXPECT_EQ(result.out.find(name), std::string::npos) << name << "\n" << result.out;
  }
}

// The creation line must appear exactly once and at a smaller offset in the output than the
// banner. That shows the factory was built before the program announced itself, and that no second
// instance was made.
TEST(ActletLibrary, FactoryIsBuiltOnceBeforeTheBanner) {
  TempDir dir;
  ProcessResult const result = ProcessRunner::run(KIV_PLAYER_PATH, {"--help"}, {dir.path()}, std::chrono::seconds(30));
  ASSERT_TRUE(result.exited) << result.describe();
  std::string const line = ">> creating BasicOptionFactory (S)\n";
  std::size_t const at = result.out.find(line);
  ASSERT_NE(at, std::string::npos) << result.out;
  // Searching from one character after the first hit finds a repeated line, if there is one.
  EXPECT_EQ(result.out.find(line, at + 1), std::string::npos) << result.out;
  std::size_t const banner = result.out.find("*** Velmora 2008 Soccer Simulation Agent****");
  ASSERT_NE(banner, std::string::npos) << result.out;
  EXPECT_LT(at, banner);
}

}  // namespace
