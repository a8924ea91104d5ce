/*
 * Checks the look-ups behind option parameters: bool results by name from the pool, number targets
 * by name, and the test that tells a name from a number. Failed look-ups return a fallback and
 * write a line to stderr, so most tests compare both.
 */
#include "formation/DoubleTarget.h"
#include "player/EnumMap.h"
#include "plugins/actlets/ActletParameter.h"
#include "tests/actlets/ActletTestSupport.h"

#include <map>

namespace {

using LookupTest = ActletTest;

TEST_F(LookupTest, BoolSymbolFollowsThePoolMember) {
  for (bool const value : {true, false, true}) {
    pool.InterceptPossible = value;
    // Preset to the opposite, so a look-up that assigns nothing is noticed.
    bool result = !value;
    EXPECT_EQ(stderrOf([&] { result = pool.getBoolSymbolValue("InterceptPossible"); }), "");
    EXPECT_EQ(result, value);
  }
}

TEST_F(LookupTest, UnknownBoolSymbolIsFalseAndReportedEveryTime) {
  std::string const line = errorLine("getBoolSymbolValue", "unknown Symbol nope in theAnalyzerBoolSymbolMap");
  for (int call = 0; call < 3; ++call) {
    bool result = true;
    EXPECT_EQ(stderrOf([&] { result = pool.getBoolSymbolValue("nope"); }), line) << call;
    EXPECT_FALSE(result);
  }
  // The first look-up left an empty entry behind.
  ASSERT_EQ(pool.theAnalyzerBoolSymbolMap.count("nope"), 1u);
  // From the second call on the key exists with a null pointer, so finding the key is not enough
  // to call a symbol known.
  EXPECT_EQ(pool.theAnalyzerBoolSymbolMap.at("nope"), nullptr);
}

TEST_F(LookupTest, NumberTargetNames) {
  struct Case {
    char const* name;
    DoubleTargetId::TargetIdEnum id;
    std::string text;
  };
  // A name that is not found gives ASSIST_SPEED, not UNKNOWN, and a wrong case counts as not
  // found.
  Case const cases[] = {
      {"LEADING_PASS_SPEED", DoubleTargetId::LEADING_PASS_SPEED, ""},
      {"LAY_ON_SIDE_END_VEL", DoubleTargetId::LAY_ON_SIDE_END_VEL, ""},
      {"UNKNOWN", DoubleTargetId::UNKNOWN, ""},
      {"xyz", DoubleTargetId::ASSIST_SPEED,
       errorLine("getEnumFromString", "xyz has no corresponding type in XXX-TargetIdMap")},
      {"leading_pass_speed", DoubleTargetId::ASSIST_SPEED,
       errorLine("getEnumFromString", "leading_pass_speed has no corresponding type in XXX-TargetIdMap")},
  };
  for (Case const& c : cases) {
    DoubleTargetId::TargetIdEnum id = DoubleTargetId::UNKNOWN;
    EXPECT_EQ(stderrOf([&] { id = ActletParameter::numberTargetId(c.name); }), c.text) << c.name;
    EXPECT_EQ(id, c.id) << c.name;
  }
}

TEST_F(LookupTest, EmptyNumberTargetMapGivesZero) {
  std::map<std::string, DoubleTargetId::TargetIdEnum> const empty;
  // Starts with a value other than the expected one, so the assignment shows.
  DoubleTargetId::TargetIdEnum id = DoubleTargetId::ASSIST_SPEED;
  EXPECT_EQ(stderrOf([&] {
              id = getEnumFromString<DoubleTargetId::TargetIdEnum>("LEADING_PASS_SPEED", empty, "XXX-TargetIdMap");
            }),
            errorLine("getEnumFromString", "XXX-TargetIdMap is empty"));
  EXPECT_EQ(id, DoubleTargetId::UNKNOWN);
}

TEST_F(LookupTest, NumberOrNameByTheFirstCharacter) {
  struct Case {
    char const* value;
    bool name;
  };
  // Only an ASCII letter in front makes a name, so "nan" is one. The byte 0xE4 is negative where
  // char is signed and has to be handled as no letter.
  Case const cases[] = {{"-3", false}, {"3", false},  {".5", false},  {"", false},   {" x", false},
                        {"x", true},   {"Z1", true},  {"nan", true},  {"\xe4", false}};
  for (Case const& c : cases) EXPECT_EQ(ActletParameter::isName(c.value), c.name) << c.value;
}

}  // namespace
