/*
 * Feeds parameters to the options as name and value text, the form in which behaviour files give
 * them, and checks the stored members together with what is written to stderr. Most tests walk
 * through a table: a fresh option is created for each row, the parameters are set in the listed
 * order, and the captured text and the members are compared. The order matters for kick and
 * turnTo, where a later parameter can switch the option to another mode and discard an earlier
 * one. Refused names and words must leave the members alone, whereas some unknown words for an
 * enum select a fallback value instead.
 */
#include "plugins/actlets/CatchOption.h"
#include "plugins/actlets/DribbleOption.h"
#include "plugins/actlets/KickOption.h"
#include "plugins/actlets/MoveOption.h"
#include "plugins/actlets/ScanFieldOption.h"
#include "plugins/actlets/TurnToOption.h"
#include "tests/actlets/ActletTestSupport.h"

#include <cfloat>
#include <climits>
#include <sstream>

namespace {

using OptionParameterTextTest = ActletTest;

// Wraps a message in the form used for errors reported from setParameter, so the tables hold only
// the part that differs between options.
std::string setParameterLine(std::string const& text) { return errorLine("setParameter", text); }

TEST_F(OptionParameterTextTest, UnknownParameterNamesWriteTheOptionsLine) {
  struct Case {
    char const* type;
    std::string text;
  };
  // The texts are compared in full, so capital letters, the closing stop and the prefix all count.
  // They differ between the options: wait starts with "EE:", tackle with "ERROR:", and turnTo
  // calls itself TurnOption.
  Case const cases[] = {
      {"catch", "ERROR: Unknown optionparametername: \"foo\" in CatchOption\n"},
      {"freezeBall", "ERROR: Unknown optionparametername: \"foo\" in FreezeBallOption\n"},
      {"holdBall", "ERROR: Unknown optionparametername: \"foo\" in HoldBallOption\n"},
      {"superFreeze", "ERROR: Unknown optionparametername: \"foo\" in SuperFreezeOption\n"},
      {"kick", "ERROR: Unknown optionparametername: \"foo\" in KickOption\n"},
      {"tackle", "ERROR: Unknown OptionParameterName: \"foo\" in TackleOption\n"},
      {"wait", "EE: Unknown OptionParameterName: \"foo\" in WaitOption.\n"},
      {"dribble", setParameterLine("unknown OptionParameterName: \"foo\" in DribbleOption")},
      {"dribbleRL", setParameterLine("unknown OptionParameterName: \"foo\" in DribbleRLOption")},
      {"move", setParameterLine("unknown OptionParameterName: \"foo\" in MoveOption.")},
      {"turnTo", setParameterLine("unknown OptionParameterName: \"foo\" in TurnOption.")},
      {"scanField", setParameterLine("unknown OptionParameterName: \"foo\" in ScanFieldOption")},
  };
  for (Case const& c : cases) {
    std::unique_ptr<BasicOption> option = create(c.type);
    EXPECT_EQ(stderrOf([&] { option->setParameter("foo", "1"); }), c.text) << c.type;
  }
}

TEST_F(OptionParameterTextTest, OptionsWithoutParametersRefuseEveryName) {
  for (char const* type : {"freezeBall", "holdBall", "superFreeze", "wait"}) {
    for (char const* name : {"x", "targetID", "speed", ""}) {
      std::unique_ptr<BasicOption> option = create(type);
      std::string const err = stderrOf([&] { option->setParameter(name, "1"); });
      // Only the quoted name is searched for, since the wording around it differs between the
      // options. For the empty name this means that two adjacent quotation marks must appear.
      EXPECT_NE(err.find(std::string("\"") + name + "\""), std::string::npos) << type << " " << name << ": " << err;
    }
  }
}

// The name "power" is recognised, so it gets a warning of its own in place of the line for unknown
// names.
TEST_F(OptionParameterTextTest, TacklePowerOnlyWarns) {
  std::unique_ptr<BasicOption> option = create("tackle");
  EXPECT_EQ(stderrOf([&] { option->setParameter("power", "100"); }),
            "WW: Power ist not supported as a tackle parameter anymore!\n");
}

TEST_F(OptionParameterTextTest, CatchKeepsItsSafetyDistanceSilently) {
  std::unique_ptr<BasicOption> option = make("catch", {{"safetyDist", "2.5"}});
  EXPECT_DOUBLE_EQ(dynamic_cast<CatchOption&>(*option).safetyDist, 2.5);
}

// A point-target name: the look-up's own line first, then the option's only for id 0.
TEST_F(OptionParameterTextTest, PointTargetNames) {
  struct Case {
    char const* type;
    char const* value;
    VectorTargetId::TargetIdEnum id;
    std::string text;
  };
  // "BAL" is missing from the look-up's map. The look-up reports that and falls back to ASSIST,
  // which is not UNKNOWN, so the option adds no line of its own. "UNKNOWN" is the opposite case:
  // the look-up finds it without complaint, and the option then refuses the resulting id.
  std::string const misspelt = errorLine("getEnumFromString", "BAL has no corresponding type in XXX-TargetIdMap");
  Case const cases[] = {
      {"dribble", "UNKNOWN", VectorTargetId::UNKNOWN, setParameterLine("unknown TARGET: UNKNOWN\n")},
      {"kick", "UNKNOWN", VectorTargetId::UNKNOWN, setParameterLine("Unknown TARGET: UNKNOWN\n")},
      {"move", "UNKNOWN", VectorTargetId::UNKNOWN, setParameterLine("Unknown TARGET: UNKNOWN\n")},
      {"turnTo", "UNKNOWN", VectorTargetId::UNKNOWN, setParameterLine("Unknown TARGET: UNKNOWN\n")},
      {"goTo", "UNKNOWN", VectorTargetId::UNKNOWN, setParameterLine("Unknown TARGET: UNKNOWN\n")},
      {"dribble", "BAL", VectorTargetId::ASSIST, misspelt},
      {"kick", "BAL", VectorTargetId::ASSIST, misspelt},
      {"move", "BAL", VectorTargetId::ASSIST, misspelt},
      {"turnTo", "BAL", VectorTargetId::ASSIST, misspelt},
      {"goTo", "BAL", VectorTargetId::ASSIST, misspelt},
      {"dribble", "FIXED", VectorTargetId::FIXED, ""},
      {"kick", "DRIBBLE_PATH", VectorTargetId::DRIBBLE_PATH, ""},
      {"move", "INTERCEPT", VectorTargetId::INTERCEPT, ""},
      {"turnTo", "BALL", VectorTargetId::BALL, ""},
      {"goTo", "OPPONENT_GOALIE", VectorTargetId::OPPONENT_GOALIE, ""},
  };
  for (Case const& c : cases) {
    std::unique_ptr<BasicOption> option = create(c.type);
    // Starting from FIXED shows that the call really replaces the id, also in the rows where the
    // name is refused and the id ends as UNKNOWN or ASSIST.
    option->getTarget()->id = VectorTargetId::FIXED;
    EXPECT_EQ(stderrOf([&] { option->setParameter("targetID", c.value); }), c.text) << c.type << " " << c.value;
    EXPECT_EQ(option->getTarget()->id, c.id) << c.type << " " << c.value;
    // Choosing a target by name leaves the stored point at the origin.
    EXPECT_EQ(option->getTarget()->value, Vector(0.0, 0.0)) << c.type << " " << c.value;
  }
}

// "x" and "y" change one coordinate of the stored point and never the id.
TEST_F(OptionParameterTextTest, CoordinatesGoIntoTheStoredPoint) {
  for (char const* type : {"dribble", "kick", "move", "turnTo", "goTo"}) {
    std::unique_ptr<BasicOption> option = make(type, {{"x", "10"}, {"y", "-5"}});
    // The reference stays bound to the option's own target, so the parameters set further down
    // show through it.
    VectorTarget const& target = *option->getTarget();
    EXPECT_EQ(target.id, VectorTargetId::UNKNOWN) << type;
    EXPECT_EQ(target.value, Vector(10.0, -5.0)) << type;
    // Unknown: the target's own error and the origin.
    std::string const err = stderrOf([&] { EXPECT_EQ(target.getValue(Situation(1, 1, PLAY_ON)), Vector(0, 0)); });
    EXPECT_EQ(err, errorLine("getValue", "VectorTarget::getValue() : UNKNOWN Target !\n")) << type;

    option->setParameter("targetID", "FIXED");
    option->setParameter("y", "7");
    option->setParameter("y", "3abc");   // the later value wins; trailing text is ignored
    // Only y was set again, first to 7 and then to 3, so x keeps the 10 from the start.
    EXPECT_EQ(target.getValue(Situation(1, 1, PLAY_ON)), Vector(10.0, 3.0)) << type;
    option->setParameter("x", "abc");    // no number: 0
    EXPECT_EQ(target.value, Vector(0.0, 3.0)) << type;
  }
}

TEST_F(OptionParameterTextTest, KickSpeedParametersChooseTheMode) {
  struct Case {
    ParameterList parameters;
    std::string text;
    double speed;
    double targetSpeed;
    DoubleTargetId::TargetIdEnum speedTarget;
  };
  // DBL_MAX marks a speed that is not in use. Giving "speed" sets targetSpeed to DBL_MAX and
  // giving "targetSpeed" does the reverse, so the later of the two decides: targetSpeed 1.0
  // followed by speed 2.5 leaves 2.5 and DBL_MAX. Text such as "-3" or ".5" is read as a number.
  // Other text is looked up as a name; then both numbers are DBL_MAX and the id in speedTarget
  // stands for the speed. A name that is not found falls back to ASSIST_SPEED.
  Case const cases[] = {
      {{}, "", 3.0, 0.0, DoubleTargetId::UNKNOWN},
      {{{"targetSpeed", "1.0"}}, "", DBL_MAX, 1.0, DoubleTargetId::UNKNOWN},
      {{{"targetSpeed", "-3"}}, "", DBL_MAX, -3.0, DoubleTargetId::UNKNOWN},
      {{{"targetSpeed", ".5"}}, "", DBL_MAX, 0.5, DoubleTargetId::UNKNOWN},
      {{{"targetSpeed", "LEADING_PASS_SPEED"}}, "", DBL_MAX, DBL_MAX, DoubleTargetId::LEADING_PASS_SPEED},
      {{{"targetSpeed", "xyz"}},
       errorLine("getEnumFromString", "xyz has no corresponding type in XXX-TargetIdMap"),
       DBL_MAX,
       DBL_MAX,
       DoubleTargetId::ASSIST_SPEED},
      {{{"targetSpeed", "UNKNOWN"}}, setParameterLine("Unknown TARGET: UNKNOWN\n"), DBL_MAX, DBL_MAX,
       DoubleTargetId::UNKNOWN},
      {{{"targetSpeed", "1.0"}, {"speed", "2.5"}}, "", 2.5, DBL_MAX, DoubleTargetId::UNKNOWN},
      {{{"speed", "2.5"}, {"targetSpeed", "1.0"}}, "", DBL_MAX, 1.0, DoubleTargetId::UNKNOWN},
  };
  for (Case const& c : cases) {
    std::unique_ptr<BasicOption> option = create("kick");
    // The whole list is set within one capture, so the expected text covers all parameters of the
    // row in their order.
    EXPECT_EQ(stderrOf([&] {
                for (auto const& p : c.parameters) option->setParameter(p.first, p.second);
              }),
              c.text);
    auto const& kick = dynamic_cast<KickOption&>(*option);
    EXPECT_EQ(kick.speed, c.speed) << c.text;
    EXPECT_EQ(kick.targetSpeed, c.targetSpeed) << c.text;
    EXPECT_EQ(kick.speedTarget.id, c.speedTarget) << c.text;
  }
}

TEST_F(OptionParameterTextTest, KickNumbersAndStepsWithClampedIntegers) {
  struct Case {
    char const* value;
    int steps;
  };
  // Reading stops at the first character that is not part of the number, so "4x" gives 4 and
  // "many" gives 0. 99999999999 is beyond the range of a 32-bit int and is held at INT_MAX, its
  // negative at INT_MIN. Negative values within the range, such as -2, are stored unchanged.
  Case const cases[] = {{"3", 3},   {"0", 0},   {"-2", -2},  {"4x", 4},
                        {"many", 0}, {"99999999999", INT_MAX}, {"-99999999999", INT_MIN}};
  for (Case const& c : cases) {
    std::unique_ptr<BasicOption> option = make("kick", {{"maxSteps", c.value}});
    EXPECT_EQ(dynamic_cast<KickOption&>(*option).maxSteps, c.steps) << c.value;
  }
  std::unique_ptr<BasicOption> option =
      make("kick", {{"targetSpeedTolerance", "0.3"}, {"speedTolerance", "0.05"}});
  auto const& kick = dynamic_cast<KickOption&>(*option);
  EXPECT_DOUBLE_EQ(kick.targetSpeedTolerance, 0.3);
  EXPECT_DOUBLE_EQ(kick.speedTolerance, 0.05);
}

TEST_F(OptionParameterTextTest, DribbleTypeWordsAndNumbers) {
  struct Case {
    char const* word;
    Skill::DRIBBLE_TYPE_ENUM type;
  };
  // Only the three exact words select their type. Everything else ends as SLOW, including "fast"
  // in lower case, the empty word and the words "RL_FAST" and "STOP".
  Case const cases[] = {{"SAFE", Skill::SAFE}, {"SLOW", Skill::SLOW},    {"FAST", Skill::FAST},
                        {"fast", Skill::SLOW}, {"RL_FAST", Skill::SLOW}, {"STOP", Skill::SLOW}, {"", Skill::SLOW}};
  for (Case const& c : cases) {
    std::unique_ptr<BasicOption> option = make("dribble", {{"dribbleType", c.word}});
    EXPECT_EQ(dynamic_cast<DribbleOption&>(*option).dribbleType, c.type) << c.word;
  }
  std::unique_ptr<BasicOption> option = make("dribble", {{"targetMargin", "0.5"}, {"staminaLimit", "2000"}});
  auto const& dribble = dynamic_cast<DribbleOption&>(*option);
  EXPECT_DOUBLE_EQ(dribble.targetMargin, 0.5);
  EXPECT_DOUBLE_EQ(dribble.staminaLimit, 2000.0);
}

TEST_F(OptionParameterTextTest, TurnToBehaviourWords) {
  struct Case {
    char const* word;
    Skill::TURN_BEHAVIOR behavior;
  };
  // Words are case-sensitive here too: "smart" matches none of the three and leaves the behaviour
  // undefined.
  Case const cases[] = {{"SMART", Skill::SMART},
                        {"CLOCKWISE", Skill::CLOCKWISE},
                        {"COUNTER_CLOCKWISE", Skill::COUNTER_CLOCKWISE},
                        {"smart", Skill::UNDEF_TURN_BEHAVIOR}};
  for (Case const& c : cases) {
    std::unique_ptr<BasicOption> option = make("turnTo", {{"behavior", c.word}});
    EXPECT_EQ(dynamic_cast<TurnToOption&>(*option).behavior, c.behavior) << c.word;
  }
}

TEST_F(OptionParameterTextTest, TurnToLastCoordinateDecidesCartesianOrPolar) {
  struct Case {
    ParameterList parameters;
    Vector point;
  };
  // The last parameter decides which pair forms the point, and the other pair is then ignored.
  // Length 10 and direction 90 degrees give (0, 10), but a following x = 3 switches to Cartesian
  // with y still 0, so the point is (3, 0). A direction without a length uses 20, hence (-20, 0)
  // for 180 degrees even after x = 3 and y = 4. A negative length points backwards: -2 at
  // direction 0 is (-2, 0).
  Case const cases[] = {
      {{{"length", "10"}, {"direction", "90"}}, Vector(0.0, 10.0)},
      {{{"length", "10"}, {"direction", "90"}, {"x", "3"}}, Vector(3.0, 0.0)},
      {{{"x", "3"}, {"y", "4"}, {"direction", "180"}}, Vector(-20.0, 0.0)},
      {{{"direction", "90"}}, Vector(0.0, 20.0)},
      {{{"y", "4"}, {"length", "-2"}}, Vector(-2.0, 0.0)},
  };
  for (Case const& c : cases) {
    std::unique_ptr<BasicOption> option = make("turnTo", c.parameters);
    Vector const point = option->getTarget()->value;
    // The polar form goes through sine and cosine, which do not hit values such as 0 exactly, so a
    // small tolerance is needed.
    EXPECT_NEAR(point.x, c.point.x, 1e-6) << c.point;
    EXPECT_NEAR(point.y, c.point.y, 1e-6) << c.point;
  }
}

TEST_F(OptionParameterTextTest, ScanFieldDirectionWords) {
  struct Case {
    ParameterList parameters;
    std::string text;
    int direction;
  };
  // A repeated name overwrites the earlier value, so CLOCK_WISE followed by AUTO ends as AUTO. A
  // refused word keeps what was there: LEFT after CLOCK_WISE leaves CLOCK_WISE, and "auto" leaves
  // the default.
  Case const cases[] = {
      {{}, "", ScanFieldOption::AUTO},
      {{{"direction", "CLOCK_WISE"}}, "", ScanFieldOption::CLOCK_WISE},
      {{{"direction", "COUNTER_CLOCK_WISE"}}, "", ScanFieldOption::COUNTER_CLOCK_WISE},
      {{{"direction", "CLOCK_WISE"}, {"direction", "AUTO"}}, "", ScanFieldOption::AUTO},
      {{{"direction", "CLOCK_WISE"}, {"direction", "LEFT"}}, setParameterLine("Unknown scanFieldDirection: LEFT\n"),
       ScanFieldOption::CLOCK_WISE},
      {{{"direction", "auto"}}, setParameterLine("Unknown scanFieldDirection: auto\n"), ScanFieldOption::AUTO},
  };
  for (Case const& c : cases) {
    std::unique_ptr<BasicOption> option = create("scanField");
    EXPECT_EQ(stderrOf([&] {
                for (auto const& p : c.parameters) option->setParameter(p.first, p.second);
              }),
              c.text);
    EXPECT_EQ(dynamic_cast<ScanFieldOption&>(*option).direction, c.direction) << c.text;
  }
  std::unique_ptr<BasicOption> option = make("scanField", {{"overlapping", "12.5"}});
  EXPECT_DOUBLE_EQ(dynamic_cast<ScanFieldOption&>(*option).overlapping, 12.5);
}

// An unknown name changes nothing of the option.
std::string kickMembers(KickOption const& k) {
  std::ostringstream out;
  // Seventeen significant digits are enough to tell any two different doubles apart, whereas the
  // stream's default of six could hide a small change.
  out.precision(17);
  out << k.x << ' ' << k.y << ' ' << k.target.id << ' ' << k.target.value << ' ' << k.speedTarget.id << ' '
      << k.targetSpeed << ' ' << k.targetSpeedTolerance << ' ' << k.speed << ' ' << k.speedTolerance << ' '
      << k.maxSteps << ' ' << k.remainingKicks;
  return out.str();
}

// Does the same for turnTo. Both coordinate pairs are listed besides the target's point, because a
// change to the pair not in use would not show in the point.
std::string turnMembers(TurnToOption const& t) {
  std::ostringstream out;
  out.precision(17);
  out << t.x << ' ' << t.y << ' ' << t.length << ' ' << t.direction << ' ' << t.behavior << ' ' << t.target.id
      << ' ' << t.target.value;
  return out.str();
}

TEST_F(OptionParameterTextTest, UnknownNameLeavesEveryMember) {
  // Several members are moved away from their defaults first, so that a reset to the defaults
  // would show up as a difference.
  std::unique_ptr<BasicOption> kickOption =
      make("kick", {{"x", "4"}, {"targetID", "FIXED"}, {"targetSpeed", "1.5"}, {"maxSteps", "3"}});
  auto const& kick = dynamic_cast<KickOption&>(*kickOption);
  std::string const kickBefore = kickMembers(kick);
  // These names differ from real ones only in case or by a trailing blank, so the comparison of
  // names must be exact. The capture keeps the expected error lines out of the test output, and
  // its result is not needed.
  for (char const* name : {"X", "Speed", "targetid", "x "}) stderrOf([&] { kickOption->setParameter(name, "9"); });
  EXPECT_EQ(kickMembers(kick), kickBefore);

  std::unique_ptr<BasicOption> turnOption = make("turnTo", {{"length", "5"}, {"behavior", "SMART"}});
  auto const& turn = dynamic_cast<TurnToOption&>(*turnOption);
  std::string const turnBefore = turnMembers(turn);
  // "BALL" is a valid target name, so if "targetId" were taken for "targetID", the id in the text
  // would change.
  for (char const* name : {"targetId", "Length", "dir"}) stderrOf([&] { turnOption->setParameter(name, "BALL"); });
  EXPECT_EQ(turnMembers(turn), turnBefore);
}

}  // namespace
