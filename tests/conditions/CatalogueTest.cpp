/*
 * Checks that the condition factory knows exactly the expected names and makes the right class for
 * each. One table pairs a name with its class and creator function, and a separate list repeats
 * the names so that a slip in either shows. The tests compare both with the factory's creators
 * map, which the whole process shares, and make conditions through it. Two further tests run
 * readelf and the player as child processes, to see that the player is linked to the conditions
 * library and announces the factory once, ahead of its banner.
 */
#include "behavior/ConditionFactory.h"
#include "plugins/conditions/AndCondition.h"
#include "plugins/conditions/BallControlCondition.h"
#include "plugins/conditions/CatchPossibleCondition.h"
#include "plugins/conditions/GamePlayCondition.h"
#include "plugins/conditions/InitiativeCondition.h"
#include "plugins/conditions/InterceptCondition.h"
#include "plugins/conditions/KickImpossibleCondition.h"
#include "plugins/conditions/KickPossibleCondition.h"
#include "plugins/conditions/LastKickedCondition.h"
#include "plugins/conditions/LastSeenCondition.h"
#include "plugins/conditions/NotCondition.h"
#include "plugins/conditions/ObjectPosCondition.h"
#include "plugins/conditions/ObjectReliabilityCondition.h"
#include "plugins/conditions/ObjectVelCondition.h"
#include "plugins/conditions/OffsideCondition.h"
#include "plugins/conditions/OrCondition.h"
#include "plugins/conditions/PenaltyLayOnPossibleCondition.h"
#include "plugins/conditions/PlayModeChangedCondition.h"
#include "plugins/conditions/PlayModeCondition.h"
#include "plugins/conditions/PlayerDiffCondition.h"
#include "plugins/conditions/PlayerIdCondition.h"
#include "plugins/conditions/RandomCondition.h"
#include "plugins/conditions/ReachedTargetCondition.h"
#include "plugins/conditions/RoleTypeCondition.h"
#include "plugins/conditions/StaminaCondition.h"
#include "plugins/conditions/StepCondition.h"
#include "plugins/conditions/StepDiffCondition.h"
#include "plugins/conditions/TackleCondition.h"
#include "plugins/conditions/TurnedToCondition.h"
#include "support/ProcessRunner.h"
#include "support/TempDir.h"
#include "tests/conditions/ConditionTestSupport.h"

#include <gmock/gmock.h>

#include <chrono>
#include <set>
#include <typeinfo>

namespace {

using testing::HasSubstr;

// The type_info can be held by reference, because the objects that typeid refers to live until the
// program ends.
struct CatalogueRow {
  char const* type;
  std::type_info const& condition;
  ConditionCreator creator;
};

// The catalogue: every condition of the library, by registration unit, with its
// class and creator.
CatalogueRow const CATALOGUE[] = {
    {"not", typeid(NotCondition), __not__::createCondition},
    {"or", typeid(OrCondition), __or__::createCondition},
    {"and", typeid(AndCondition), __and__::createCondition},
    {"gamePlay", typeid(GamePlayCondition), __gameplay__::createCondition},
    {"roleType", typeid(RoleTypeCondition), __roletype__::createCondition},
    {"lastKicked", typeid(LastKickedCondition), __lastkicked__::createCondition},
    {"random", typeid(RandomCondition), __random__::createCondition},
    {"playerDiff", typeid(PlayerDiffCondition), __playerdiff__::createCondition},
    {"intercept", typeid(InterceptCondition), __intercept__::createCondition},
    {"ballControl", typeid(BallControlCondition), __ballcontrol__::createCondition},
    {"stepDiff", typeid(StepDiffCondition), __stepdiff__::createCondition},
    {"step", typeid(StepCondition), __step__::createCondition},
    {"kickPossible", typeid(KickPossibleCondition), __kickpossible__::createCondition},
    {"kickImpossible", typeid(KickImpossibleCondition), __kickimpossible__::createCondition},
    {"catchPossible", typeid(CatchPossibleCondition), __catchpossible__::createCondition},
    {"penaltyLayOnPossible", typeid(PenaltyLayOnPossibleCondition), __penaltylayonpossible__::createCondition},
    {"playerId", typeid(PlayerIdCondition), __playerid__::createCondition},
    {"stamina", typeid(StaminaCondition), __stamina__::createCondition},
    {"playMode", typeid(PlayModeCondition), __playmode__::createCondition},
    {"playModeChanged", typeid(PlayModeChangedCondition), __playmodechanged__::createCondition},
    {"initiative", typeid(InitiativeCondition), __initiative__::createCondition},
    {"lastSeen", typeid(LastSeenCondition), __lastseen__::createCondition},
    {"objectReliability", typeid(ObjectReliabilityCondition), __objectreliability__::createCondition},
    {"reachedTarget", typeid(ReachedTargetCondition), __reachedtarget__::createCondition},
    {"turnedTo", typeid(TurnedToCondition), __turnedto__::createCondition},
    {"objectPos", typeid(ObjectPosCondition), __objectpos__::createCondition},
    {"objectVel", typeid(ObjectVelCondition), __objectvel__::createCondition},
    {"tackle", typeid(TackleCondition), __tackle__::createCondition},
    {"offside", typeid(OffsideCondition), __offside__::createCondition},
};

// The twenty-nine names of the catalogue table, written out once more on their own.
std::set<std::string> const CATALOGUE_NAMES = {
    "not", "or", "and", "playMode", "playModeChanged", "initiative", "lastKicked", "random", "playerDiff",
    "roleType", "gamePlay", "step", "stepDiff", "ballControl", "intercept", "objectReliability", "lastSeen",
    "kickPossible", "kickImpossible", "catchPossible", "penaltyLayOnPossible", "stamina", "playerId",
    "tackle", "offside", "objectPos", "objectVel", "reachedTarget", "turnedTo"};

// Counts occurrences that do not overlap: aa is found twice in aaaa, not three times. part must
// not be empty, as the search would then stay at the same position and never end.
std::size_t countOf(std::string const& text, std::string const& part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++count;
  return count;
}

using CatalogueTest = ConditionTest;

TEST_F(CatalogueTest, LoadingRegistersExactlyTheCatalogueBeforeMain) {
  std::set<std::string> rows;
  for (CatalogueRow const& row : CATALOGUE) rows.insert(row.type);
  // A set drops repeated names silently, so the size is checked as well: one name written twice in
  // place of another would leave 28.
  ASSERT_EQ(CATALOGUE_NAMES.size(), 29u);
  EXPECT_EQ(rows, CATALOGUE_NAMES);
  std::set<std::string> registered;
  // The test registers nothing itself, so the names must have been entered already. The sets are
  // compared for equality, so a surplus name fails just like a missing one.
  for (auto const& entry : ConditionFactory::instance()->creators) registered.insert(entry.first);
  EXPECT_EQ(registered, CATALOGUE_NAMES);
}

TEST_F(CatalogueTest, EachNameMakesItsClassNamedByTheType) {
  for (CatalogueRow const& row : CATALOGUE) {
    SCOPED_TRACE(row.type);
    // at throws for a missing name and so fails the test, whereas operator[] would add an empty
    // entry to the shared map.
    EXPECT_EQ(ConditionFactory::instance()->creators.at(row.type), row.creator);
    std::unique_ptr<Condition> condition = makeCondition(row.type, pool, formation);
    ASSERT_NE(condition, nullptr);
    // typeid on the object gives its exact class; a dynamic_cast would also accept a derived one.
    EXPECT_TRUE(typeid(*condition) == row.condition) << typeid(*condition).name();
    // turnedTo alone carries its class name.
    std::string const name = std::string(row.type) == "turnedTo" ? "TurnedToCondition" : row.type;
    EXPECT_EQ(condition->name, name);
    // Addresses are compared, so the condition has to point to the fixture's own objects and not
    // to copies. Those objects must therefore outlive it.
    EXPECT_EQ(condition->pool, &pool);
    EXPECT_EQ(condition->formation, &formation);
  }
}

TEST_F(CatalogueTest, UnknownNameIsRefusedWithTheFactoryLine) {
  // Names are case-sensitive: Intercept and NOT differ from registered names only in their
  // capitals. The empty name is refused the same way, with nothing after the colon.
  for (std::string const type : {"bogus", "Intercept", "NOT", ""}) {
    // Declared outside the lambda so that the result can still be checked once the capture has
    // ended.
    std::unique_ptr<Condition> condition;
    std::string const err = stderrOf([&] { condition = makeCondition(type, pool, formation); });
    EXPECT_EQ(condition, nullptr) << type;
    EXPECT_EQ(err, errorLine("createCondition", "unknown conditionId: " + type));
  }
}

// Fits the signature of a creator but makes a different class from the one expected for not, so
// the object itself tells which creator was used.
Condition* createStranger(std::string const& name, AnalyzerPool& pool, Formation const& formation) {
  return new AndCondition(name, pool, formation);
}

TEST_F(CatalogueTest, SecondRegistrationKeepsTheFirstCreator) {
  // A refused registration returns false. The factory is shared, so if this call replaced the
  // entry, later tests in the same process would get an AndCondition for not.
  EXPECT_FALSE(ConditionFactory::instance()->registerCondition("not", createStranger));
  std::unique_ptr<Condition> condition = makeCondition("not", pool, formation);
  EXPECT_NE(dynamic_cast<NotCondition*>(condition.get()), nullptr);
}

TEST_F(CatalogueTest, PlayerSideCodeFindsTheLogicalClassesByRunTimeType) {
  std::unique_ptr<Condition> andCondition = makeCondition("and", pool, formation);
  std::unique_ptr<Condition> orCondition = makeCondition("or", pool, formation);
  std::unique_ptr<Condition> notCondition = makeCondition("not", pool, formation);
  EXPECT_NE(dynamic_cast<AndCondition*>(andCondition.get()), nullptr);
  EXPECT_NE(dynamic_cast<OrCondition*>(orCondition.get()), nullptr);
  EXPECT_NE(dynamic_cast<NotCondition*>(notCondition.get()), nullptr);
  // The null results matter as much as the matches: code that picks a branch by dynamic_cast, as
  // collectNames does in the behaviour file tests, would take a wrong one if these classes derived
  // from each other.
  EXPECT_EQ(dynamic_cast<OrCondition*>(andCondition.get()), nullptr);
  EXPECT_EQ(dynamic_cast<AndCondition*>(notCondition.get()), nullptr);
}

TEST(PlayerLinkTest, PlayerNeedsTheLibrary) {
  // readelf -d lists the dynamic section, where a NEEDED entry makes the loader bring in the
  // library when the player starts.
  ProcessResult const result =
      ProcessRunner::run("/usr/bin/readelf", {"-d", KIV_PLAYER_PATH}, {}, std::chrono::seconds(60));
  // A machine without readelf tells nothing about the player, so the test is skipped rather than
  // failed.
  if (!result.started) GTEST_SKIP() << "readelf not available: " << result.startError;
  ASSERT_TRUE(result.exited) << result.describe();
  EXPECT_THAT(result.out, HasSubstr("(NEEDED)             Shared library: [libconditions.so]"));
}

TEST(PlayerLinkTest, FactoryIsAnnouncedOnceBeforeTheBanner) {
  TempDir dir;
  ProcessResult const result =
      ProcessRunner::run(KIV_PLAYER_PATH, {"--help"}, {dir.path()}, std::chrono::seconds(60));
  ASSERT_TRUE(result.exited) << result.describe();
  std::string const created = ">> creating ConditionFactory (S)\n";
  std::string const banner = "*** Velmora 2008 Soccer Simulation Agent****";
  // Asking for exactly one line catches a factory that is created twice as well as one that is not
  // announced.
  EXPECT_EQ(countOf(result.out, created), 1u) << result.out;
  // Without a banner, find gives npos, the largest size_t, and the order check below would pass by
  // accident; its presence is therefore asserted first.
  ASSERT_NE(result.out.find(banner), std::string::npos) << result.out;
  EXPECT_LT(result.out.find(created), result.out.find(banner));
}

}  // namespace
