/*
 * Checks how names turn into the four enum parts of a role (type, task, pos and side) and what
 * happens when a name is empty or misspelt. One test runs the player program as a separate process
 * and reads its output, because the line it looks for appears during start-up, ahead of the
 * banner. The others stay in this process: they compare the static name maps with fixed values,
 * build roles from strings while stderr is captured, and compare the outcome part by part. The
 * captured text carries the player number, so that number has to be set before a role is built.
 */
#include "FormationTestSupport.h"

#include "formation/RoleType.h"
#include "support/ProcessRunner.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <type_traits>

namespace {

static_assert(sizeof(RoleType::RoleTypeEnum) == 4 && sizeof(RoleType::RoleTypeTaskEnum) == 4 &&
                  sizeof(RoleType::RoleTypePosEnum) == 4 && sizeof(RoleType::RoleTypeSideEnum) == 4,
              "every role part is a 32-bit int");
static_assert(std::is_trivially_copyable<RoleType>::value, "a role is a plain value");

TEST(RoleTypeLoadTime, ProgressLinePrintedOnceBeforeTheBanner) {
  ProcessResult result = ProcessRunner::run(KIV_PLAYER_PATH, {"--help"}, {}, std::chrono::seconds(30));
  ASSERT_TRUE(result.exited) << result.describe();
  std::string const line = ">> RoleType::initRoleTypeMaps()        [17 RoleTypes]\n";
  // The search starts again one character after the first hit, so a second copy of the whole line
  // anywhere later in the output is found.
  std::size_t const first = result.out.find(line);
  ASSERT_NE(first, std::string::npos) << result.out;
  EXPECT_EQ(result.out.find(line, first + 1), std::string::npos) << "printed twice:\n" << result.out;
  std::size_t const banner = result.out.find("Soccer Simulation Agent");
  ASSERT_NE(banner, std::string::npos) << result.out;
  EXPECT_LT(first, banner);
}

TEST(RoleTypeMaps, HoldTheSeventeenNamesWithTheirValues) {
  // The type map holds 7 names and is compared in full below. The sum leaves 10 for the other
  // three maps, so an added or lost name shows there too, although just a few of their values are
  // read.
  EXPECT_EQ(RoleType::theRoleTypeMap.size() + RoleType::theRoleTypeTaskMap.size() +
                RoleType::theRoleTypePosMap.size() + RoleType::theRoleTypeSideMap.size(),
            17u);
  std::map<std::string, RoleType::RoleTypeEnum> const types = {
      {"UNKNOWN", RoleType::UNKNOWN}, {"DEFENDER", RoleType::DEFENDER}, {"MIDFIELDER", RoleType::MIDFIELDER},
      {"FORWARD", RoleType::FORWARD}, {"GOALIE", RoleType::GOALIE},     {"TEST_ROLE", RoleType::TEST_ROLE},
      {"OTHER", RoleType::OTHER}};
  EXPECT_EQ(RoleType::theRoleTypeMap, types);
  EXPECT_EQ(RoleType::theRoleTypeMap.at("GOALIE"), 4);
  EXPECT_EQ(RoleType::theRoleTypeTaskMap.at("OFFENSIVE"), 2);
  EXPECT_EQ(RoleType::theRoleTypeTaskMap.at("UNKNOWN"), 0);
  EXPECT_EQ(RoleType::theRoleTypePosMap.at("CENTER"), 3);
  EXPECT_EQ(RoleType::theRoleTypePosMap.at("WINGER"), 2);
  EXPECT_EQ(RoleType::theRoleTypeSideMap.at("RIGHT"), 2);
  EXPECT_EQ(RoleType::theRoleTypeSideMap.at("UNKNOWN"), 0);
}

struct NamedRoleCase {
  // Becomes the last part of the test's name through the lambda at the end of the instantiation,
  // so it must be unique and made of letters and digits.
  char const* label;
  char const* type;
  char const* task;
  char const* pos;
  char const* side;
  RoleType expected;
  char const* errors;  // error lines of player 7, in order
};

class RoleTypeFromNames : public testing::TestWithParam<NamedRoleCase> {};

TEST_P(RoleTypeFromNames, LooksUpEachNonEmptyPart) {
  NamedRoleCase const& c = GetParam();
  useTestPlayerNumber();
  // The capture encloses nothing but the constructor call, so the text compared below comes from
  // the name lookups alone.
  testing::internal::CaptureStderr();
  RoleType const role(c.type, c.task, c.pos, c.side);
  std::string const err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(role.type, c.expected.type);
  EXPECT_EQ(role.task, c.expected.task);
  EXPECT_EQ(role.pos, c.expected.pos);
  EXPECT_EQ(role.side, c.expected.side);
  // Comparing the whole text checks the order of the messages as well, and an empty string demands
  // that nothing was reported.
  EXPECT_EQ(err, c.errors);
}


// An empty part gives the unknown value 0 without a message, while a misspelt one is reported and
// takes the first key in the map's sorted order. So "forward" becomes DEFENDER, which sorts before
// FORWARD, and not UNKNOWN.
INSTANTIATE_TEST_SUITE_P(
    Cases, RoleTypeFromNames,
    testing::Values(
        NamedRoleCase{"EmptyTask", "FORWARD", "", "WINGER", "LEFT",
                      RoleType(RoleType::FORWARD, RoleType::UNKNOWN_TASK, RoleType::WINGER, RoleType::LEFT), ""},
        NamedRoleCase{"LowerCaseType", "forward", "OFFENSIVE", "INNER", "RIGHT",
                      RoleType(RoleType::DEFENDER, RoleType::OFFENSIVE, RoleType::INNER, RoleType::RIGHT),
                      "EE: player(7) function(getEnumFromString) : forward has no corresponding type in "
                      "RoleType::theRoleTypeMap\n"},
        // Misspelt parts fall back to the first name of their map, in the order type, task, pos, side.
        NamedRoleCase{"ThreeMisspelt", "GOALIE", "offensive", "Inner", "links",
                      RoleType(RoleType::GOALIE, RoleType::DEFENSIVE, RoleType::CENTER, RoleType::LEFT),
                      "EE: player(7) function(getEnumFromString) : offensive has no corresponding type in "
                      "RoleType::theRoleTypeTaskMap\n"
                      "EE: player(7) function(getEnumFromString) : Inner has no corresponding type in "
                      "RoleType::theRoleTypePosMap\n"
                      "EE: player(7) function(getEnumFromString) : links has no corresponding type in "
                      "RoleType::theRoleTypeSideMap\n"},
        NamedRoleCase{"AllUnknown", "UNKNOWN", "UNKNOWN", "UNKNOWN", "UNKNOWN", RoleType::UNDEF_ROLE_TYPE, ""},
        NamedRoleCase{"AllEmpty", "", "", "", "", RoleType::UNDEF_ROLE_TYPE, ""},
        NamedRoleCase{"AllGiven", "MIDFIELDER", "DEFENSIVE", "CENTER", "RIGHT",
                      RoleType(RoleType::MIDFIELDER, RoleType::DEFENSIVE, RoleType::CENTER, RoleType::RIGHT), ""}),
    [](testing::TestParamInfo<NamedRoleCase> const& info) { return std::string(info.param.label); });

TEST(RoleTypeValues, UndefinedRoleIsAllUnknownAndEqualsTheDefault) {
  EXPECT_EQ(RoleType::UNDEF_ROLE_TYPE, RoleType());
  EXPECT_EQ(RoleType::UNDEF_ROLE_TYPE.type, 0);
  EXPECT_EQ(RoleType::UNDEF_ROLE_TYPE.task, 0);
  EXPECT_EQ(RoleType::UNDEF_ROLE_TYPE.pos, 0);
  EXPECT_EQ(RoleType::UNDEF_ROLE_TYPE.side, 0);
  // One named part is enough to make a role differ from the undefined one, even with the other
  // three left empty.
  EXPECT_NE(RoleType("GOALIE", "", "", ""), RoleType::UNDEF_ROLE_TYPE);
}

}  // namespace
