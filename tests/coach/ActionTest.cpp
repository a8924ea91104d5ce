// The coach's commands: their texts and the angle conversion.
#include "coach/Action.h"
#include "support/ErrorOutput.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

TEST(CoachAction, CommandTexts) {
  struct Case {
    Action action;
    // Texts that end in a zero byte need the constructor with a length, since the one taking only
    // a pointer stops at that byte: "(eye on)" has 8 characters and the zero makes 9. Player ids
    // become numbers from 1 to 11: 12 gives 1, 22 and 10 both give 11, while 11, 23 and -4 give 0.
    std::string text;
  } const cases[] = {
      {Action(CHECK_BALL, 1), "(check_ball)"},
      {Action(LOOK, 1), "(look)"},
      {Action(EYE, 1, true), std::string("(eye on)\0", 9)},
      {Action(EYE, 1, false), std::string("(eye off)\0", 10)},
      {Action(TEAM_NAMES, 1), "(team_names)"},
      {Action(SAY_FREEFORM, 1, std::string("a(b)\"")), "(say (freeform \"a(b)\"\"))"},
      {Action(CHANGE_PLAYER_TYPE, 1, static_cast<PLAYER_ID>(12), 5), std::string("(change_player_type 1 5)\0", 25)},
      {Action(CHANGE_PLAYER_TYPE, 1, static_cast<PLAYER_ID>(22), 17), std::string("(change_player_type 11 17)\0", 27)},
      {Action(CHANGE_PLAYER_TYPE, 1, static_cast<PLAYER_ID>(10), 0), std::string("(change_player_type 11 0)\0", 26)},
      {Action(CHANGE_PLAYER_TYPE, 1, static_cast<PLAYER_ID>(11), 5), std::string("(change_player_type 0 5)\0", 25)},
      {Action(CHANGE_PLAYER_TYPE, 1, static_cast<PLAYER_ID>(23), 5), std::string("(change_player_type 0 5)\0", 25)},
      {Action(CHANGE_PLAYER_TYPE, 1, static_cast<PLAYER_ID>(-4), 5), std::string("(change_player_type 0 5)\0", 25)},
      {Action(DONE, 1), "(done)"},
      {Action(BYE, 1), "(bye)"},
      {Action(UNDEF_ACTION, 1), ""},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(stderrOf([&] { EXPECT_EQ(c.action.commandString(), c.text); }), "");
  }
  // Unlike UNDEF_ACTION, whose empty text comes silently, an id outside the known commands is also
  // named on stderr.
  Action const invalid(static_cast<ACTION_ID>(9), 1);
  EXPECT_EQ(stderrOf([&] { EXPECT_EQ(invalid.commandString(), ""); }), "Invalid Action with id 9\n");
  Action const fields(CHANGE_PLAYER_TYPE, 7, static_cast<PLAYER_ID>(14), 3);
  EXPECT_EQ(fields.kind, CHANGE_PLAYER_TYPE);
  EXPECT_EQ(fields.cycle, 7);
  EXPECT_EQ(fields.player, 14);
  EXPECT_EQ(fields.value, 3);
}

// The angle is negated and brought into the range from -180 up to but not including 180: 270
// becomes -270 and then 90, and 180 gives -180.
TEST(CoachAction, AnglesInTheServersSense) {
  struct Case {
    double angle;
    double server;
  } const cases[] = {{90, -90}, {270, 90}, {450, -90}, {-90, 90}, {0, 0}, {180, -180}, {360, 0},
                     {-360, 0}, {720.5, -0.5}, {179.5, -179.5}, {180.5, 179.5}};
  for (Case const& c : cases) {
    SCOPED_TRACE(c.angle);
    double const server = Action::convertAngleToServerSystem(c.angle);
    EXPECT_DOUBLE_EQ(server, c.server);
    // Negating 0 gives -0.0, which compares equal to 0.0, so only the sign bit can show it.
    EXPECT_FALSE(std::signbit(server) && server == 0.0);
  }
  // Neighbouring doubles of this size lie far more than 360 apart, so only the range is checked.
  double const huge = Action::convertAngleToServerSystem(1e300);
  EXPECT_GE(huge, -180.0);
  EXPECT_LT(huge, 180.0);
  double result = 0.0;
  EXPECT_EQ(stderrOf([&] { result = Action::convertAngleToServerSystem(std::numeric_limits<double>::max()); }),
            " cannot normalize undef angle\n");
  // The largest double is not normalised: it comes back merely negated, with the message. For NaN
  // only the message is checked.
  EXPECT_EQ(result, -std::numeric_limits<double>::max());
  EXPECT_EQ(stderrOf([&] { result = Action::convertAngleToServerSystem(std::nan("")); }),
            " cannot normalize undef angle\n");
}

}  // namespace
