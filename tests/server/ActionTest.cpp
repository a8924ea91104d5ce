/*
 * Pins down the exact text an Action produces for the server, and which constructor a call
 * selects. The static assertions check at compile time what must not convert; the tests build
 * actions, compare commandString() with literal text and watch standard error for messages. Valid
 * kinds must stay silent there, while invalid kinds and view settings must give an empty string
 * and one exact message.
 */
#include "server/Action.h"

#include <gtest/gtest.h>

#include <string>
#include <type_traits>

// Calls that would silently pick the wrong constructor must not compile:
// an int power is ambiguous between the double and the bool form, and a
// plain int is no player id or view setting.
static_assert(!std::is_constructible_v<Action, ACTION_ID, int, int>);
// The counterpart to the assertion above: with a double the same call is accepted, so it is the
// int power alone that is rejected.
static_assert(std::is_constructible_v<Action, ACTION_ID, int, double>);
// Tests implicit conversion only; the explicit form PLAYER_ID(14) is used below and stays allowed.
static_assert(!std::is_convertible_v<int, PLAYER_ID>);
static_assert(!std::is_convertible_v<int, VIEW_WIDTH>);
static_assert(!std::is_convertible_v<int, TEAM_ID>);

// The rows fix the sign rules: angles are negated, so a turn of 30 is sent as -30 and a turn of 0
// as "-0", and a move negates only its second coordinate. A negative dash power becomes positive
// with direction 180, and a dash direction of 0 is left out. Numbers keep six significant digits,
// as 33.333333 shows. The row with the literal "xyz" matters because C++ prefers converting a
// string literal to bool over std::string, so a missing overload would show up here.
TEST(Action, CommandTextOfEveryKind) {
  struct Case {
    Action action;
    const char* text;
  } const cases[] = {
      {Action(DASH, 3, 100.0), "(dash 100)"},
      {Action(DASH, 3, 33.333333), "(dash 33.3333)"},
      {Action(DASH, 3, 0.00001), "(dash 1e-05)"},
      {Action(DASH, 3, -45.5), "(dash 45.5 180)"},
      {Action(DASH, 3, 80.0, 30.0), "(dash 80 -30)"},
      {Action(DASH, 3, 80.0, -135.0), "(dash 80 135)"},
      {Action(DASH, 3, 80.0, 0.0), "(dash 80)"},
      {Action(TURN, 3, 0.0), "(turn -0)"},
      {Action(TURN, 3, 30.0), "(turn -30)"},
      {Action(TURN, 3, -90.0), "(turn 90)"},
      {Action(KICK, 3, 100.0, 30.0), "(kick 100 -30)"},
      {Action(TACKLE, 3, 45.0), "(tackle -45)"},
      {Action(MOVE, 0, -10.0, 5.0), "(move -10 -5)"},
      {Action(MOVE, 0, -52.5, -34.0), "(move -52.5 34)"},
      {Action(CATCH, 3, -20.0), "(catch 20)"},
      {Action(SAY, 3, std::string("abc")), "(say \"abc\")"},
      {Action(SAY, 3, std::string()), "(say \"\")"},
      {Action(SAY, 3, "xyz"), "(say \"xyz\")"},
      {Action(SAY_FREEFORM, 3, ""), "(say (freeform \"\"))"},
      {Action(TURN_NECK, 3, 12.5), "(turn_neck -12.5)"},
      {Action(CHANGE_VIEW, 3, VIEW_NARROW, VIEW_LOW), "(change_view narrow low)"},
      {Action(CHANGE_VIEW, 3, VIEW_NORMAL, VIEW_HIGH), "(change_view normal high)"},
      {Action(CHANGE_VIEW, 3, VIEW_WIDE, VIEW_HIGH), "(change_view wide high)"},
      {Action(POINTTO, 3, 20.0, 45.0), "(pointto 20 -45)"},
      {Action(POINTTO_OFF, 3), "(pointto off)"},
      {Action(ATTENTIONTO, 3, PLAYER_ID(14)), "(attentionto our 3)"},
      {Action(ATTENTIONTO, 3, PLAYER_ID(4)), "(attentionto opp 5)"},
      {Action(ATTENTIONTO_OFF, 3), "(attentionto off)"},
      {Action(CHECK_BALL, 3), "(check_ball)"},
      {Action(LOOK, 3), "(look)"},
      {Action(EYE, 3, true), "(eye on)"},
      {Action(EYE, 3, false), "(eye off)"},
      {Action(TEAM_NAMES, 3), "(team_names)"},
      {Action(CHANGE_PLAYER_TYPE, 0, PLAYER_ID(13), 5), "(change_player_type 2 5)"},
      {Action(SAY_FREEFORM, 3, std::string("hello")), "(say (freeform \"hello\"))"},
      {Action(CLANG, 0, 7, 8), "(clang (ver 7 8))"},
      {Action(EAR, 0, false, OPPONENT_TEAM, false), "(ear (off opp p))"},
      {Action(EAR, 0, false, OPPONENT_TEAM, true), "(ear (off opp c))"},
      {Action(EAR, 0, false, OWN_TEAM, false), "(ear (off our p))"},
      {Action(EAR, 0, true, OWN_TEAM, true), "(ear (on our c))"},
      {Action(EAR, 0, true, NO_TEAM, true), "(ear (on opp c))"},
      {Action(SYNCH_SEE, 0), "(synch_see)"},
      {Action(DONE, 0), "(done)"},
      {Action(BYE, 0), "(bye)"},
      {Action(UNDEF_ACTION, 0), ""},
      {Action(), ""},
  };
  // One capture spans all rows, so a message from any of them fails the test. That includes
  // UNDEF_ACTION, which gives an empty text without complaint.
  testing::internal::CaptureStderr();
  for (auto const& c : cases) EXPECT_EQ(c.action.commandString(), c.text) << c.text;
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

// Ids 0 to 10 are opponents with number id + 1, and ids 12 to 22 are own players with number id -
// 11, so 12 gives 1 and 22 gives 11. The other ids tested give number 0: 11 and -1 on the
// opponents' side, 23 and above on the own side. The player type command uses the same number but
// names no team.
TEST(Action, UniformNumbersOfPlayerIds) {
  struct Case {
    int id;
    const char* attention;
    int uniform;
  } const cases[] = {
      {0, "(attentionto opp 1)", 1},   {10, "(attentionto opp 11)", 11}, {11, "(attentionto opp 0)", 0},
      {12, "(attentionto our 1)", 1},  {22, "(attentionto our 11)", 11}, {23, "(attentionto our 0)", 0},
      {24, "(attentionto our 0)", 0},  {-1, "(attentionto opp 0)", 0},   {1000, "(attentionto our 0)", 0},
  };
  for (auto const& c : cases) {
    // The cast is needed because an int does not convert by itself, and it lets ids outside the
    // valid range through.
    PLAYER_ID const id = static_cast<PLAYER_ID>(c.id);
    EXPECT_EQ(Action(ATTENTIONTO, 0, id).commandString(), c.attention) << c.id;
    EXPECT_EQ(Action(CHANGE_PLAYER_TYPE, 0, id, 3).commandString(),
              "(change_player_type " + std::to_string(c.uniform) + " 3)")
        << c.id;
  }
}

TEST(Action, DefaultsAndFieldsOfTheConstructors) {
  Action none;
  EXPECT_EQ(none.type, UNDEF_ACTION);
  EXPECT_EQ(none.cycle, -1);
  EXPECT_EQ(none.value1, 0.0);
  EXPECT_EQ(none.value2, 0.0);
  EXPECT_EQ(none.text, "");

  // The fields keep the values as given; the angle changes sign only in the text, where -15
  // becomes 15.
  Action kick(KICK, 42, 80.0, -15.0);
  EXPECT_EQ(kick.cycle, 42);
  EXPECT_EQ(kick.value1, 80.0);
  EXPECT_EQ(kick.value2, -15.0);
  Action copy = kick;
  EXPECT_EQ(copy.commandString(), "(kick 80 15)");

  // Two ints after the cycle fill the integer fields and leave value1 at 0, unlike the two doubles
  // of the kick above.
  Action clang(CLANG, 0, 7, 8);
  EXPECT_EQ(clang.intValue1, 7);
  EXPECT_EQ(clang.intValue2, 8);
  EXPECT_EQ(clang.value1, 0.0);
  EXPECT_EQ(Action::convertAngleToServerSystem(12.0), -12.0);
}

// Expects an empty text together with the exact message. In the row where width and quality are
// both invalid only the width is reported, so the width has to be checked first.
TEST(Action, InvalidKindsAndViewSettingsGiveNothingToSend) {
  struct Case {
    Action action;
    const char* error;
  } const cases[] = {
      {Action(static_cast<ACTION_ID>(25), 0), "EE Action::commandString(): invalid action with id 25\n"},
      {Action(static_cast<ACTION_ID>(-1), 0), "EE Action::commandString(): invalid action with id -1\n"},
      {Action(CHANGE_VIEW, 0, static_cast<VIEW_WIDTH>(3), VIEW_LOW),
       "Action::commandString --> CHANGE_VIEW has unknown width as parameter !  return \"\" !\n"},
      {Action(CHANGE_VIEW, 0, static_cast<VIEW_WIDTH>(-1), static_cast<VIEW_QUALITY>(9)),
       "Action::commandString --> CHANGE_VIEW has unknown width as parameter !  return \"\" !\n"},
      {Action(CHANGE_VIEW, 0, VIEW_WIDE, static_cast<VIEW_QUALITY>(2)),
       "Action::commandString --> CHANGE_VIEW has unknown quality as parameter !  return \"\" !\n"},
  };
  for (auto const& c : cases) {
    // Captured anew for each row, because every message is compared in full and must not mix with
    // the one before.
    testing::internal::CaptureStderr();
    EXPECT_EQ(c.action.commandString(), "");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.error);
  }
}
