// Whole players on the shipped data against the scripted synchronous server
// with full state: one row per situation, each played as side l and as side r.
#include "formation/Formation.h"
#include "tests/match/MatchTeam.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <functional>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int CYCLES = 100;
constexpr double PI = 3.14159265358979323846;
Point const GOAL{52.5, 0.0};

// ---- geometry in the own frame ---------------------------------------------

Point operator+(Point a, Point b) { return {a.x + b.x, a.y + b.y}; }
Point operator-(Point a, Point b) { return {a.x - b.x, a.y - b.y}; }
Point polar(double length, double degrees) {
  return {length * std::cos(degrees * PI / 180.0), length * std::sin(degrees * PI / 180.0)};
}
double direction(Point v) { return std::atan2(v.y, v.x) * 180.0 / PI; }
double angleBetween(double a, double b) {
  double d = std::fmod(a - b + 180.0, 360.0);
  if (d < 0.0) d += 360.0;
  return d - 180.0;
}
// The direction of `target` as kick, turn and catch take it from a player at
// `from` with body direction `body`: relative to the body, in the server's sense.
double serverRelative(Point from, double body, Point target) { return -angleBetween(direction(target - from), body); }

// ---- the shipped formation, read in this process ---------------------------

Formation const& shippedFormation() {
  static ShippedTeamData const data;
  static Formation const formation("default.xml", data.formationDir(), false, true, false);
  return formation;
}

Point kickOffPosition(int number) {
  Vector const& p = shippedFormation().getKickOffPositionOurInitiative(static_cast<PLAYER_ID>(number + 11));
  return {p.x, p.y};
}

// ---- scenarios --------------------------------------------------------------

using Commands = std::vector<std::vector<std::string>>;  // per cycle

std::vector<std::string> noReferee(int) { return {}; }

// Open play unless a scenario says otherwise.
struct Scenario {
  std::string name;
  std::vector<int> numbers;  // the players started; 1 is the goalie
  std::string initMode = "play_on";
  bool timeStands = false;  // before kick-off the server's clock stays at 0
  std::function<FieldState(int cycle)> state;
  std::function<std::vector<std::string>(int cycle)> referee = noReferee;
  // Checks the commands of one player (its number, its side).
  std::function<void(int number, char side, Commands const& cycles)> check;
};

std::string describe(Commands const& cycles, std::size_t first, std::size_t count) {
  std::ostringstream text;
  for (std::size_t c = first; c < cycles.size() && c < first + count; ++c) {
    text << "\n  cycle " << c << ":";
    for (std::string const& command : cycles[c]) text << " " << command;
  }
  return text.str();
}

// The first cycle in [first, first + count) whose body command passes `test`; -1 if none.
int firstCycleWith(Commands const& cycles, int first, int count,
                   std::function<bool(std::string const& body)> const& test) {
  for (int c = first; c < first + count && c < static_cast<int>(cycles.size()); ++c) {
    if (test(bodyCommand(cycles[c]))) return c;
  }
  return -1;
}

// Whether a body command is a kick.
bool isKick(std::string const& body) { return commandKind(body) == "kick"; }

std::function<bool(std::string const&)> commandTowards(std::string const& kind, std::size_t argument,
                                                       double expected, double tolerance) {
  return [=](std::string const& body) {
    if (commandKind(body) != kind) return false;
    std::vector<double> const numbers = commandNumbers(body);
    return numbers.size() > argument && std::fabs(angleBetween(numbers[argument], expected)) <= tolerance;
  };
}

void expectNoBodyCommand(Commands const& cycles, std::vector<std::string> const& kinds, int first, int last) {
  for (int c = first; c <= last && c < static_cast<int>(cycles.size()); ++c) {
    std::string const kind = commandKind(bodyCommand(cycles[c]));
    for (std::string const& unwanted : kinds) {
      EXPECT_NE(kind, unwanted) << "cycle " << c << describe(cycles, c, 1);
    }
  }
}

// More than half of the cycles dash, each with a power above `above` and at
// most `atMost` (either direction).
void expectMostlyDashesWithPower(Commands const& cycles, double above, double atMost) {
  int dashes = 0;
  for (std::size_t c = 0; c < cycles.size(); ++c) {
    std::string const body = bodyCommand(cycles[c]);
    if (commandKind(body) != "dash") continue;
    ++dashes;
    std::vector<double> const power = commandNumbers(body);
    ASSERT_FALSE(power.empty()) << body;
    EXPECT_GT(std::fabs(power[0]), above) << describe(cycles, c, 1);
    EXPECT_LE(std::fabs(power[0]), atMost) << describe(cycles, c, 1);
  }
  EXPECT_GT(dashes, CYCLES / 2) << describe(cycles, 0, 3);
}

// Before kick-off: every player of the team moves to its kick-off position.
Scenario kickOffPositions() {
  Scenario s;
  s.name = "EveryPlayerMovesToItsKickOffPosition";
  s.numbers = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
  s.initMode = "before_kick_off";
  s.timeStands = true;
  s.state = [](int) {
    FieldState state;
    state.playMode = "before_kick_off";
    for (int number = 1; number <= 11; ++number) {
      state.players.push_back({true, number, {-5.0 - 3.0 * number, 30.0}, 90.0, number == 1});
    }
    return state;
  };
  s.check = [](int number, char, Commands const& cycles) {
    Point const target = kickOffPosition(number);
    int const moved = firstCycleWith(cycles, 0, 3, [&](std::string const& body) {
      std::vector<double> const xy = commandNumbers(body);
      return commandKind(body) == "move" && xy.size() == 2 && std::fabs(xy[0] - target.x) < 1e-6 &&
             std::fabs(xy[1] + target.y) < 1e-6;
    });
    EXPECT_GE(moved, 0) << "player " << number << " to (" << target.x << ", " << target.y << ")"
                        << describe(cycles, 0, 3);
    expectNoBodyCommand(cycles, {"kick", "dash", "catch", "tackle"}, 0, CYCLES - 1);
  };
  return s;
}

Point defensivePosition(int number, Point ball) {
  Vector const p = shippedFormation().getStrategicPosition(static_cast<PLAYER_ID>(number + 11), Vector(ball.x, ball.y),
                                                           0.0, false, Formation::DEFENSIVE_SP);
  return {p.x, p.y};
}

// The opponents hold the ball deep in their half, forward 10 (not started) is
// the nearest team mate. Defender 2 stands 10 m beside its strategic position,
// far from the ball: it walks there (dash power at most 50) to keep its stamina
// capacity. Defender 3 stands 12 m ahead of its position: it runs back at full power.
Point const FAR_BALL{45.0, 0.0};

Scenario positionWalkOrRun() {
  Scenario s;
  s.name = "FarFromTheBallDefenderWalksUnlessItRunsBack";
  s.numbers = {2, 3};
  s.state = [](int) {
    FieldState state;
    state.playMode = "play_on";
    state.ball = FAR_BALL;
    state.players = {{true, 2, defensivePosition(2, FAR_BALL) + Point{0.0, 10.0}, -90.0},
                     {true, 3, defensivePosition(3, FAR_BALL) + Point{12.0, 0.0}, 180.0},
                     {true, 10, FAR_BALL + Point{-3.0, 3.0}, 0.0},
                     {false, 9, FAR_BALL + Point{0.5, 0.0}, 180.0},
                     {false, 1, {50.0, 0.0}, 180.0, true}};
    return state;
  };
  s.check = [](int number, char, Commands const& cycles) {
    expectNoBodyCommand(cycles, {"kick", "move", "catch", "tackle"}, 0, CYCLES - 1);
    if (number == 2) {
      expectMostlyDashesWithPower(cycles, 0.0, 50.0);
    } else {
      expectMostlyDashesWithPower(cycles, 90.0, 100.0);
    }
  };
  return s;
}

// The opponents hold the ball at the far touch line of the halfway area; left
// defender 2 marks the forward waiting on the other side, 45 m from the ball:
// it follows its man at power 60 at most, keeping its stamina capacity. It
// faces its marking point, 2 m from the forward toward the ball.
Point const WIDE_BALL{-5.0, -25.0};
Point const FAR_MARKER{-40.0, 12.0};
Point const MARKED{-34.0, 19.0};

Scenario markFarFromTheBall() {
  Scenario s;
  s.name = "FarFromTheBallDefenderMarksAtReducedPower";
  s.numbers = {2};
  s.state = [](int) {
    FieldState state;
    state.playMode = "play_on";
    state.ball = WIDE_BALL;
    Point const markPoint = MARKED + polar(2.0, direction(WIDE_BALL - MARKED));
    state.players = {{true, 2, FAR_MARKER, direction(markPoint - FAR_MARKER)},
                     {true, 8, WIDE_BALL + Point{-3.0, 3.0}, 0.0},
                     {false, 9, WIDE_BALL + Point{0.5, 0.0}, 180.0},
                     {false, 10, MARKED, 180.0},
                     {false, 1, {50.0, 0.0}, 180.0, true}};
    return state;
  };
  s.check = [](int, char, Commands const& cycles) {
    expectNoBodyCommand(cycles, {"kick", "move", "catch", "tackle"}, 0, CYCLES - 1);
    expectMostlyDashesWithPower(cycles, 0.0, 60.0);
  };
  return s;
}

// Forward 10 with the ball at its feet, facing up the field a little to the
// right, an opponent 1.5 m from the ball: it shoots at the goal centre.
Point const SHOOTER{30.0, 10.0};
double const SHOOTER_BODY = -20.0;
Point const BALL_AT_FEET = SHOOTER + polar(0.6, SHOOTER_BODY);

Scenario shotUnderPressure() {
  Scenario s;
  s.name = "BallHolderUnderPressureKicksAtTheGoal";
  s.numbers = {10};
  s.state = [](int) {
    FieldState state;
    state.playMode = "play_on";
    state.ball = BALL_AT_FEET;
    state.players = {{true, 10, SHOOTER, SHOOTER_BODY}, {false, 4, BALL_AT_FEET + Point{1.0, 1.1}, 180.0}};
    return state;
  };
  s.check = [](int, char, Commands const& cycles) {
    double const goal = serverRelative(SHOOTER, SHOOTER_BODY, GOAL);
    EXPECT_GE(firstCycleWith(cycles, 0, 2, commandTowards("kick", 1, goal, 10.0)), 0)
        << "no kick toward " << goal << describe(cycles, 0, 2);
    expectNoBodyCommand(cycles, {"move", "catch", "tackle"}, 0, CYCLES - 1);
  };
  return s;
}

// The same without an opponent: the forward dribbles, with soft kicks and
// forward dashes, toward the goal; every other cycle the ball has run 2 m ahead.
Scenario dribbleWithoutPressure() {
  Scenario s;
  s.name = "BallHolderWithoutPressureDribbles";
  s.numbers = {10};
  s.state = [](int cycle) {
    FieldState state;
    state.playMode = "play_on";
    state.ball = cycle % 2 == 0 ? BALL_AT_FEET : SHOOTER + polar(2.0, SHOOTER_BODY);
    state.players = {{true, 10, SHOOTER, SHOOTER_BODY}, {true, 11, {-10.0, -20.0}, 0.0}};
    return state;
  };
  s.check = [](int, char, Commands const& cycles) {
    double const goal = serverRelative(SHOOTER, SHOOTER_BODY, GOAL);
    int kicks = 0;
    int dashes = 0;
    for (std::size_t c = 0; c < cycles.size(); ++c) {
      std::string const body = bodyCommand(cycles[c]);
      std::vector<double> const numbers = commandNumbers(body);
      std::string const kind = commandKind(body);
      if (kind == "kick") {
        ++kicks;
        ASSERT_EQ(numbers.size(), 2u) << body;
        EXPECT_LT(numbers[0], 100.0) << "a dribble kick, not a shot" << describe(cycles, c, 1);
        EXPECT_LE(std::fabs(angleBetween(numbers[1], goal)), 45.0) << describe(cycles, c, 1);
      } else if (kind == "dash") {
        ++dashes;
        ASSERT_FALSE(numbers.empty()) << body;
        EXPECT_GT(numbers[0], 0.0) << describe(cycles, c, 1);
      } else {
        EXPECT_TRUE(kind == "turn" || kind.empty()) << describe(cycles, c, 1);
      }
    }
    EXPECT_GT(kicks, 0) << describe(cycles, 0, 6);
    EXPECT_GT(dashes, 0) << describe(cycles, 0, 6);
  };
  return s;
}

// Own kick-off: forward 10 stands at its kick-off spot beside the ball, forward
// 11 open ahead; after the kick (cycle 2 on) play goes on with the ball where
// `ballAfterKick` puts it.
Point const KICK_OFF_MATE{18.0, -5.0};

Scenario ownKickOffScene(std::string name, std::function<Point()> ballAfterKick,
                         std::function<void(int number, char side, Commands const& cycles)> check) {
  Scenario s;
  s.name = std::move(name);
  s.numbers = {10};
  s.initMode = "before_kick_off";
  s.state = [ballAfterKick](int cycle) {
    FieldState state;
    state.playMode = cycle < 2 ? "kick_off_{own}" : "play_on";
    state.ball = cycle < 2 ? Point{0.0, 0.0} : ballAfterKick();
    state.players = {{true, 10, kickOffPosition(10), 0.0}, {true, 11, KICK_OFF_MATE, 0.0},
                     {false, 9, {9.5, 2.0}, 180.0}};
    return state;
  };
  s.referee = [](int cycle) { return cycle == 0 ? std::vector<std::string>{"kick_off_{own}"}
                                                : cycle == 2 ? std::vector<std::string>{"play_on"}
                                                             : std::vector<std::string>{}; };
  s.check = std::move(check);
  return s;
}

// The kick-off is one pass to forward 11; then play goes on far from the taker.
Scenario ownKickOff() {
  return ownKickOffScene("OwnKickOffIsOnePassToTheOpenMate", [] { return Point{20.0, -5.0}; },
                         [](int, char, Commands const& cycles) {
                           double const mate = serverRelative(kickOffPosition(10), 0.0, KICK_OFF_MATE);
                           EXPECT_TRUE(commandTowards("kick", 1, mate, 10.0)(bodyCommand(cycles.at(0))))
                               << describe(cycles, 0, 2);
                           expectNoBodyCommand(cycles, {"move", "catch", "tackle"}, 0, CYCLES - 1);
                         });
}

// The pass stays at the taker's feet: forward 10 may not play the ball again
// before another player has (the server's free kick fault), so it leaves it,
// though nobody else comes. The ball is placed when the scenario runs: the
// formation may only be read once the program runs.
Scenario kickOffTakerLeavesTheBall() {
  return ownKickOffScene("KickOffTakerLeavesTheBallToItsMates",
                         [] { return kickOffPosition(10) + Point{-0.6, -0.4}; },
                         [](int, char, Commands const& cycles) {
                           EXPECT_EQ(commandKind(bodyCommand(cycles.at(0))), "kick") << describe(cycles, 0, 2);
                           expectNoBodyCommand(cycles, {"kick", "tackle", "move", "catch"}, 2, CYCLES - 1);
                         });
}

// Forward 10 runs for a ball 3 m ahead; once the ball lies at its feet, with an
// opponent near, the running gives way to the shot in the next two cycles.
Scenario interceptThenShoot() {
  Scenario s;
  s.name = "RunningForTheBallGivesWayToTheShot";
  s.numbers = {10};
  s.state = [](int cycle) {
    FieldState state;
    state.playMode = "play_on";
    state.ball = cycle < 5 ? SHOOTER + polar(3.0, SHOOTER_BODY) : BALL_AT_FEET;
    state.players = {{true, 10, SHOOTER, SHOOTER_BODY}, {false, 4, BALL_AT_FEET + Point{1.0, 1.1}, 180.0}};
    return state;
  };
  s.check = [](int, char, Commands const& cycles) {
    for (int c = 0; c < 5; ++c) EXPECT_EQ(commandKind(bodyCommand(cycles.at(c))), "dash") << describe(cycles, c, 1);
    double const goal = serverRelative(SHOOTER, SHOOTER_BODY, GOAL);
    EXPECT_GE(firstCycleWith(cycles, 5, 2, commandTowards("kick", 1, goal, 10.0)), 0) << describe(cycles, 4, 4);
  };
  return s;
}

// Forward 10 is the nearest to a ball 8 m away: it turns to it and runs.
Point const CHASER{20.0, 0.0};
Point const LOOSE_BALL{28.0, 0.0};

Scenario chaseTheBall() {
  Scenario s;
  s.name = "NearestPlayerRunsForTheBall";
  s.numbers = {10};
  s.state = [](int cycle) {
    FieldState state;
    state.playMode = "play_on";
    state.ball = LOOSE_BALL;
    state.players = {{true, 10, CHASER, cycle < 50 ? 90.0 : 0.0}, {true, 11, {0.0, -20.0}, 0.0},
                     {false, 5, {45.0, 20.0}, 180.0}};
    return state;
  };
  s.check = [](int, char, Commands const& cycles) {
    double const ball = serverRelative(CHASER, 90.0, LOOSE_BALL);
    for (int c = 0; c < 50; ++c) {
      EXPECT_TRUE(commandTowards("turn", 0, ball, 10.0)(bodyCommand(cycles.at(c)))) << describe(cycles, c, 1);
    }
    for (int c = 51; c < CYCLES; ++c) {
      std::string const body = bodyCommand(cycles.at(c));
      EXPECT_EQ(commandKind(body), "dash") << describe(cycles, c, 1);
      std::vector<double> const power = commandNumbers(body);
      EXPECT_TRUE(!power.empty() && power[0] > 0.0) << describe(cycles, c, 1);
    }
    expectNoBodyCommand(cycles, {"kick", "move", "catch", "tackle"}, 0, CYCLES - 1);
  };
  return s;
}

// Forward 11 is three steps nearer to that ball, so the team has it: forward 10
// leaves the ball to its mate and moves up, to be open for the pass near its
// offensive strategic position (ahead of the defensive one, not at the ball).
Scenario leaveTheBallToTheMate() {
  Scenario s;
  s.name = "SecondPlayerMovesUpToBeOpenForThePass";
  s.numbers = {10};
  s.state = [](int) {
    FieldState state;
    state.playMode = "play_on";
    state.ball = LOOSE_BALL;
    state.players = {{true, 10, CHASER, 0.0}, {true, 11, LOOSE_BALL + Point{0.0, 3.0}, -90.0},
                     {false, 5, {45.0, 20.0}, 180.0}};
    return state;
  };
  s.check = [](int, char, Commands const& cycles) {
    double const ball = serverRelative(CHASER, 0.0, LOOSE_BALL);
    std::string const first = bodyCommand(cycles.at(0));
    EXPECT_EQ(commandKind(first), "turn") << describe(cycles, 0, 2);
    EXPECT_FALSE(commandTowards("turn", 0, ball, 20.0)(first)) << "it runs for the mate's ball" << describe(cycles, 0, 2);
    expectNoBodyCommand(cycles, {"kick", "move", "catch", "tackle"}, 0, CYCLES - 1);
  };
  return s;
}

// Forward 10 runs at 0.28 m per cycle toward a nearly resting ball 1.2 m
// ahead, an opponent close to the ball: out of its kickable area (1.085 m),
// though its drift alone brings it within reach (no step to go for the
// intercept analyzer). A kick now would miss; it goes on running and never
// kicks while the ball stays there.
Point const RUNNER{21.37, -1.27};
Point const DRIFT_BALL = RUNNER + Point{1.2, -0.05};

Scenario noKickOutOfReach() {
  Scenario s;
  s.name = "ABallOnlyDriftedOntoIsNotKicked";
  s.numbers = {10};
  s.state = [](int) {
    FieldState state;
    state.playMode = "play_on";
    state.ball = DRIFT_BALL;
    state.ballVel = {-0.04, 0.0};
    state.players = {{true, 10, RUNNER, 0.0, false, {0.28, 0.0}}, {false, 4, DRIFT_BALL + Point{1.5, 1.0}, 180.0}};
    return state;
  };
  s.check = [](int, char, Commands const& cycles) {
    expectNoBodyCommand(cycles, {"kick", "move", "catch", "tackle"}, 0, CYCLES - 1);
    EXPECT_GE(firstCycleWith(cycles, 0, 3, [](std::string const& body) { return commandKind(body) == "dash"; }), 0)
        << describe(cycles, 0, 3);
  };
  return s;
}

// The goalie far outside its penalty area with the ball at rest at its feet:
// a catch there is a fault of the goalie; it plays the ball with a kick.
Point const KEEPER_OUTSIDE{-29.0, -1.0};
Point const BALL_AT_KEEPER_OUTSIDE = KEEPER_OUTSIDE + polar(0.6, 20.0);

Scenario noCatchOutsideTheArea() {
  Scenario s;
  s.name = "GoalieOutsideItsAreaKicksInsteadOfCatching";
  s.numbers = {1};
  s.state = [](int) {
    FieldState state;
    state.playMode = "play_on";
    state.ball = BALL_AT_KEEPER_OUTSIDE;
    state.players = {{true, 1, KEEPER_OUTSIDE, 0.0, true}, {false, 9, {-10.0, 10.0}, 180.0}};
    return state;
  };
  s.check = [](int, char, Commands const& cycles) {
    expectNoBodyCommand(cycles, {"catch", "move", "tackle"}, 0, CYCLES - 1);
    EXPECT_GE(firstCycleWith(cycles, 0, 2, isKick), 0) << describe(cycles, 0, 2);
  };
  return s;
}

// The goalie with a ball at rest 0.9 m away in its penalty area catches it;
// after the catch and the free kick it kicks the ball away.
Point const KEEPER{-48.0, 2.0};
double const KEEPER_BODY = 10.0;
Point const BALL_AT_KEEPER = KEEPER + polar(0.9, KEEPER_BODY + 30.0);

Scenario goalieCatchesAndClears() {
  Scenario s;
  s.name = "GoalieCatchesThenKicksTheFreeKick";
  s.numbers = {1};
  s.state = [](int cycle) {
    FieldState state;
    state.playMode = cycle < 1 ? "play_on" : cycle == 1 ? "goalie_catch_ball_{own}" : cycle < 8 ? "free_kick_{own}"
                                                                                                : "play_on";
    state.ball = cycle < 8 ? BALL_AT_KEEPER : Point{-10.0, 5.0};
    state.players = {{true, 1, KEEPER, KEEPER_BODY, true}, {false, 9, {-30.0, 10.0}, 180.0}};
    return state;
  };
  s.referee = [](int cycle) {
    if (cycle == 1) return std::vector<std::string>{"goalie_catch_ball_{own}"};
    if (cycle == 2) return std::vector<std::string>{"free_kick_{own}"};
    if (cycle == 8) return std::vector<std::string>{"play_on"};
    return std::vector<std::string>{};
  };
  s.check = [](int, char, Commands const& cycles) {
    double const ball = serverRelative(KEEPER, KEEPER_BODY, BALL_AT_KEEPER);
    EXPECT_TRUE(commandTowards("catch", 0, ball, 5.0)(bodyCommand(cycles.at(0)))) << describe(cycles, 0, 2);
    EXPECT_GE(firstCycleWith(cycles, 2, 5, isKick), 0) << describe(cycles, 1, 6);
    expectNoBodyCommand(cycles, {"move", "tackle"}, 0, CYCLES - 1);
  };
  return s;
}

// Defenders and defensive midfielders in open play, opponents spread over
// their half, the ball with a team mate far ahead: they mark or keep position.
Scenario defenceInOpenPlay() {
  Scenario s;
  s.name = "DefendersAndMidfieldersMarkOrKeepPosition";
  s.numbers = {2, 6};
  s.state = [](int cycle) {
    FieldState state;
    state.playMode = "play_on";
    state.ball = {-5.0 + 0.1 * cycle, 4.0};
    state.players = {{true, 2, {-35.0, 7.0}, 0.0},        {true, 6, {-15.0, 8.0}, 0.0},
                     {true, 9, {-6.0, 4.0}, 0.0},         {false, 9, {-25.0, 9.0}, 180.0},
                     {false, 10, {-20.0, -6.0}, 180.0},   {false, 7, {-2.0, 6.0}, 180.0},
                     {false, 1, {50.0, 0.0}, 180.0, true}};
    return state;
  };
  s.check = [](int, char, Commands const& cycles) {
    expectNoBodyCommand(cycles, {"kick", "move", "catch", "tackle"}, 0, CYCLES - 1);
    int const moving =
        firstCycleWith(cycles, 0, CYCLES, [](std::string const& body) { return !body.empty(); });
    EXPECT_GE(moving, 0) << describe(cycles, 0, 3);
  };
  return s;
}

// An opponent dribbles at defender 2, which faces it; the ball lies 1.6 m
// straight ahead of the defender, a tackle chance of 1 - 0.8^6 = 0.74: the
// defender tackles at once rather than wait for the dribbler to pass it.
Point const FACING_DEFENDER{-35.0, 3.0};
Point const BALL_BEFORE_DEFENDER = FACING_DEFENDER + Point{1.6, 0.0};

Scenario tackleTheOncomingDribbler() {
  Scenario s;
  s.name = "DefenderTacklesTheDribblerInReach";
  s.numbers = {2};
  s.state = [](int) {
    FieldState state;
    state.playMode = "play_on";
    state.ball = BALL_BEFORE_DEFENDER;
    state.players = {{true, 2, FACING_DEFENDER, 0.0},
                     {false, 9, BALL_BEFORE_DEFENDER + Point{0.6, 0.0}, 180.0},
                     {false, 1, {50.0, 0.0}, 180.0, true}};
    return state;
  };
  s.check = [](int, char, Commands const& cycles) {
    EXPECT_GE(firstCycleWith(cycles, 0, 2, [](std::string const& body) { return commandKind(body) == "tackle"; }),
              0)
        << describe(cycles, 0, 3);
    expectNoBodyCommand(cycles, {"kick", "move", "catch"}, 0, CYCLES - 1);
  };
  return s;
}

// Forward 10 with the ball at its feet 22 m before the goal; three opponents
// stand between it and the goal and one presses from behind, so the shot is
// blocked. Forward 11 stands open on the other side, onside: it gets the pass
// (to its feet or led a few metres into the run toward the goal).
Point const PASSER{31.0, 8.0};
double const PASSER_BODY = 0.0;
Point const BALL_AT_PASSER = PASSER + polar(0.6, PASSER_BODY);
Point const OPEN_MATE{29.0, -10.0};

Scenario passWhenTheShotIsBlocked() {
  Scenario s;
  s.name = "BlockedShotGivesWayToThePassToTheOpenMate";
  s.numbers = {10};
  s.state = [](int) {
    FieldState state;
    state.playMode = "play_on";
    state.ball = BALL_AT_PASSER;
    state.players = {{true, 10, PASSER, PASSER_BODY},
                     {true, 11, OPEN_MATE, 0.0},
                     {false, 2, PASSER + Point{3.0, -1.2}, 180.0},
                     {false, 3, PASSER + Point{3.2, 0.6}, 180.0},
                     {false, 4, PASSER + Point{4.5, -2.5}, 180.0},
                     {false, 6, PASSER + Point{-1.4, 1.2}, 0.0},
                     {false, 1, {50.0, 2.0}, 180.0, true}};
    return state;
  };
  s.check = [](int, char, Commands const& cycles) {
    double const mate = serverRelative(PASSER, PASSER_BODY, OPEN_MATE);
    EXPECT_GE(firstCycleWith(cycles, 0, 3, commandTowards("kick", 1, mate, 30.0)), 0)
        << "no pass toward " << mate << describe(cycles, 0, 3);
    double const goal = serverRelative(PASSER, PASSER_BODY, GOAL);
    EXPECT_LT(firstCycleWith(cycles, 0, 3, commandTowards("kick", 1, goal, 15.0)), 0) << describe(cycles, 0, 3);
    expectNoBodyCommand(cycles, {"move", "catch", "tackle"}, 0, CYCLES - 1);
  };
  return s;
}

// The first of the first three cycles with a hard kick from `shooter` (body
// turned to `body`) toward a point between the opponents' posts; -1 if none.
int firstShotBetweenThePosts(Point shooter, double body, Commands const& cycles) {
  double const upper = serverRelative(shooter, body, {52.5, 7.0});
  double const lower = serverRelative(shooter, body, {52.5, -7.0});
  return firstCycleWith(cycles, 0, 3, [&](std::string const& command) {
    std::vector<double> const numbers = commandNumbers(command);
    return commandKind(command) == "kick" && numbers.size() == 2 && numbers[0] >= 60.0 &&
           std::min(upper, lower) <= numbers[1] && numbers[1] <= std::max(upper, lower);
  });
}

// Within the first three cycles a shot between the posts; no move, catch or tackle.
void expectShotBetweenThePosts(Point shooter, double body, Commands const& cycles) {
  EXPECT_GE(firstShotBetweenThePosts(shooter, body, cycles), 0) << "no hard kick between the posts"
                                                                << describe(cycles, 0, 3);
  expectNoBodyCommand(cycles, {"move", "catch", "tackle"}, 0, CYCLES - 1);
}

// Forward 10 with the ball 13 m before the goal, the goalie on the far post's
// side and nobody in between; a team mate stands open too: it shoots, hard,
// between the posts.
Point const STRIKER{40.0, 4.0};
double const STRIKER_BODY = 0.0;
Point const BALL_AT_STRIKER = STRIKER + polar(0.6, STRIKER_BODY);

Scenario shotAtTheOpenGoal() {
  Scenario s;
  s.name = "OpenGoalIsShotAt";
  s.numbers = {10};
  s.state = [](int) {
    FieldState state;
    state.playMode = "play_on";
    state.ball = BALL_AT_STRIKER;
    state.players = {{true, 10, STRIKER, STRIKER_BODY},
                     {true, 11, {36.0, -12.0}, 0.0},
                     {false, 4, STRIKER + Point{-2.0, 1.5}, 0.0},
                     {false, 1, {51.0, -4.0}, 180.0, true}};
    return state;
  };
  s.check = [](int, char, Commands const& cycles) { expectShotBetweenThePosts(STRIKER, STRIKER_BODY, cycles); };
  return s;
}

// Defender 2 with the ball in its own penalty area, two opponents pressing it:
// it clears the ball hard, away from its goal, at once.
Point const CLEARER{-42.0, 6.0};
double const CLEARER_BODY = 150.0;
Point const BALL_AT_CLEARER = CLEARER + polar(0.6, CLEARER_BODY);

Scenario clearanceUnderPressure() {
  Scenario s;
  s.name = "PressedDefenderClearsFromItsPenaltyArea";
  s.numbers = {2};
  s.state = [](int) {
    FieldState state;
    state.playMode = "play_on";
    state.ball = BALL_AT_CLEARER;
    state.players = {{true, 2, CLEARER, CLEARER_BODY},
                     {true, 6, {-20.0, 10.0}, 0.0},
                     {false, 9, BALL_AT_CLEARER + Point{-1.2, 0.6}, 0.0},
                     {false, 10, BALL_AT_CLEARER + Point{0.3, 1.5}, -90.0},
                     {false, 11, {-35.0, -5.0}, 180.0},
                     {false, 1, {50.0, 0.0}, 180.0, true}};
    return state;
  };
  s.check = [](int, char, Commands const& cycles) {
    int const cleared = firstCycleWith(cycles, 0, 3, [](std::string const& body) {
      std::vector<double> const numbers = commandNumbers(body);
      if (commandKind(body) != "kick" || numbers.size() != 2 || numbers[0] < 60.0) return false;
      // Away from the own goal: the kick's direction in the own frame has a forward part.
      double const ownDirection = CLEARER_BODY - numbers[1];
      return std::cos(ownDirection * PI / 180.0) > 0.0;
    });
    EXPECT_GE(cleared, 0) << describe(cycles, 0, 3);
    expectNoBodyCommand(cycles, {"move", "catch"}, 0, CYCLES - 1);
  };
  return s;
}

// Forward 10 with the ball on the edge of the penalty area, 18 m before the
// goal; the goalie stands a little off the centre, nobody in between, a team
// mate open far on the wing: it shoots hard between the posts.
Point const EDGE_STRIKER{34.5, 5.0};
double const EDGE_STRIKER_BODY = 0.0;
Point const BALL_AT_EDGE_STRIKER = EDGE_STRIKER + polar(0.6, EDGE_STRIKER_BODY);

Scenario shotFromTheEdgeOfTheArea() {
  Scenario s;
  s.name = "BallHolderOnTheEdgeOfTheAreaShoots";
  s.numbers = {10};
  s.state = [](int) {
    FieldState state;
    state.playMode = "play_on";
    state.ball = BALL_AT_EDGE_STRIKER;
    state.players = {{true, 10, EDGE_STRIKER, EDGE_STRIKER_BODY},
                     {true, 7, {30.0, -22.0}, 0.0},
                     {false, 4, EDGE_STRIKER + Point{-2.5, 2.0}, 0.0},
                     {false, 1, {50.0, 1.5}, 180.0, true}};
    return state;
  };
  s.check = [](int, char, Commands const& cycles) {
    expectShotBetweenThePosts(EDGE_STRIKER, EDGE_STRIKER_BODY, cycles);
  };
  return s;
}

// Forward 10 with the ball 34 m before the goal, nobody between it and the
// goal, the goalie a little off the centre, its only team mate behind it and
// marked: it shoots hard between the posts from there.
Point const RANGE_STRIKER{19.0, 6.0};
double const RANGE_STRIKER_BODY = 0.0;
Point const BALL_AT_RANGE_STRIKER = RANGE_STRIKER + polar(0.6, RANGE_STRIKER_BODY);

Scenario shotFromRange() {
  Scenario s;
  s.name = "BallHolderInShootingRangeShoots";
  s.numbers = {10};
  s.state = [](int) {
    FieldState state;
    state.playMode = "play_on";
    state.ball = BALL_AT_RANGE_STRIKER;
    state.players = {{true, 10, RANGE_STRIKER, RANGE_STRIKER_BODY},
                     {true, 9, {5.0, -20.0}, 0.0},
                     {false, 6, {6.5, -19.0}, 180.0},
                     {false, 4, RANGE_STRIKER + Point{-6.0, 3.0}, 0.0},
                     {false, 1, {51.0, 2.5}, 180.0, true}};
    return state;
  };
  s.check = [](int, char, Commands const& cycles) {
    expectShotBetweenThePosts(RANGE_STRIKER, RANGE_STRIKER_BODY, cycles);
  };
  return s;
}

// Forward 11 with the ball beside the goal, near the goal line (28 m from the
// goal's centre, so within shooting range), the goalie in its goal; a team mate
// stands in the area: from that angle it does not shoot.
Point const WIDE_HOLDER{47.0, -27.0};
double const WIDE_HOLDER_BODY = 90.0;
Point const BALL_AT_WIDE_HOLDER = WIDE_HOLDER + polar(0.6, WIDE_HOLDER_BODY);

Scenario noShotFromBesideTheGoal() {
  Scenario s;
  s.name = "BallHolderBesideTheGoalDoesNotShoot";
  s.numbers = {11};
  s.state = [](int) {
    FieldState state;
    state.playMode = "play_on";
    state.ball = BALL_AT_WIDE_HOLDER;
    state.players = {{true, 11, WIDE_HOLDER, WIDE_HOLDER_BODY},
                     {true, 10, {40.0, -3.0}, 0.0},
                     {false, 4, {44.0, -12.0}, 180.0},
                     {false, 1, {51.0, -2.0}, 180.0, true}};
    return state;
  };
  s.check = [](int, char, Commands const& cycles) {
    EXPECT_LT(firstShotBetweenThePosts(WIDE_HOLDER, WIDE_HOLDER_BODY, cycles), 0)
        << "a hard kick between the posts" << describe(cycles, 0, 3);
    expectNoBodyCommand(cycles, {"move", "catch", "tackle"}, 0, CYCLES - 1);
  };
  return s;
}

// Forward 11 with the ball at the opponents' goal line, wide of the area and
// facing out, nobody near: it plays the ball back into the field, never on
// toward the goal line.
Point const BYLINE_HOLDER{50.5, 24.0};
double const BYLINE_HOLDER_BODY = 0.0;

Scenario noDribbleOverTheGoalLine() {
  Scenario s;
  s.name = "BallHolderAtTheGoalLineKeepsTheBallInPlay";
  s.numbers = {11};
  s.state = [](int) {
    FieldState state;
    state.playMode = "play_on";
    state.ball = BYLINE_HOLDER + polar(0.6, BYLINE_HOLDER_BODY);
    state.players = {{true, 11, BYLINE_HOLDER, BYLINE_HOLDER_BODY},
                     {true, 10, {38.0, 6.0}, 0.0},
                     {false, 4, {42.0, 10.0}, 180.0},
                     {false, 1, {51.0, 3.0}, 180.0, true}};
    return state;
  };
  s.check = [](int, char, Commands const& cycles) {
    double const toLine = serverRelative(BYLINE_HOLDER, BYLINE_HOLDER_BODY, BYLINE_HOLDER + Point{1.0, 0.0});
    int const outward = firstCycleWith(cycles, 0, CYCLES, commandTowards("kick", 1, toLine, 72.5));
    EXPECT_LT(outward, 0) << "a kick toward the goal line" << describe(cycles, outward, 1);
    EXPECT_GE(firstCycleWith(cycles, 0, CYCLES, isKick), 0) << describe(cycles, 0, 6);
  };
  return s;
}

// Midfielder 9 with the ball at the halfway line, an opponent closing in from
// behind; forward 10 stands free 14 m ahead, wing midfielder 7 free beside it:
// it passes forward to the forward, not sideways.
Point const HALFWAY_HOLDER{0.0, 0.0};
double const HALFWAY_HOLDER_BODY = 0.0;
Point const BALL_AT_HALFWAY_HOLDER = HALFWAY_HOLDER + polar(0.6, HALFWAY_HOLDER_BODY);
Point const MATE_AHEAD{14.0, 3.0};
Point const MATE_BESIDE{-1.0, 14.0};

Scenario forwardPassFromMidfield() {
  Scenario s;
  s.name = "MidfielderPassesToTheMateFreeAhead";
  s.numbers = {9};
  s.state = [](int) {
    FieldState state;
    state.playMode = "play_on";
    state.ball = BALL_AT_HALFWAY_HOLDER;
    state.players = {{true, 9, HALFWAY_HOLDER, HALFWAY_HOLDER_BODY},
                     {true, 10, MATE_AHEAD, 0.0},
                     {true, 7, MATE_BESIDE, 0.0},
                     {false, 8, HALFWAY_HOLDER + Point{-1.8, -1.2}, 0.0},
                     {false, 6, {8.0, -12.0}, 180.0},
                     {false, 2, {30.0, 6.0}, 180.0},
                     {false, 3, {30.0, -6.0}, 180.0},
                     {false, 1, {50.0, 0.0}, 180.0, true}};
    return state;
  };
  s.check = [](int, char, Commands const& cycles) {
    double const ahead = serverRelative(HALFWAY_HOLDER, HALFWAY_HOLDER_BODY, MATE_AHEAD);
    double const beside = serverRelative(HALFWAY_HOLDER, HALFWAY_HOLDER_BODY, MATE_BESIDE);
    EXPECT_GE(firstCycleWith(cycles, 0, 3, commandTowards("kick", 1, ahead, 20.0)), 0)
        << "no pass toward " << ahead << describe(cycles, 0, 3);
    EXPECT_LT(firstCycleWith(cycles, 0, 3, commandTowards("kick", 1, beside, 20.0)), 0) << describe(cycles, 0, 3);
    expectNoBodyCommand(cycles, {"move", "catch", "tackle"}, 0, CYCLES - 1);
  };
  return s;
}

// Midfielder 9 with the ball in its own half, the nearest opponent 12 m ahead:
// the dribble round it leads the ball about 3.5 m ahead, not the 1 m touch kept
// for an opponent close in front. Ball speed after the kick: the power times
// kick_power_rate, less a quarter for the ball's distance beyond the player's
// and ball's sizes over the kickable margin (default type).
Point const ROOMY_HOLDER{-15.0, 5.0};
double const ROOMY_HOLDER_BODY = 0.0;
Point const BALL_AT_ROOMY_HOLDER = ROOMY_HOLDER + polar(0.6, ROOMY_HOLDER_BODY);

Scenario dribbleWithRoomLeadsTheBall() {
  Scenario s;
  s.name = "MidfielderWithRoomLeadsTheBallAhead";
  s.numbers = {9};
  s.state = [](int) {
    FieldState state;
    state.playMode = "play_on";
    state.ball = BALL_AT_ROOMY_HOLDER;
    state.players = {{true, 9, ROOMY_HOLDER, ROOMY_HOLDER_BODY},
                     {false, 9, ROOMY_HOLDER + Point{12.0, 0.0}, 180.0},
                     {false, 6, {12.0, -10.0}, 180.0},
                     {false, 2, {30.0, 6.0}, 180.0},
                     {false, 1, {50.0, 0.0}, 180.0, true}};
    return state;
  };
  s.check = [](int, char, Commands const& cycles) {
    int const first = firstCycleWith(cycles, 0, 3, isKick);
    ASSERT_GE(first, 0) << describe(cycles, 0, 3);
    std::vector<double> const numbers = commandNumbers(bodyCommand(cycles[first]));
    ASSERT_EQ(numbers.size(), 2u) << describe(cycles, first, 1);
    double const beyondSizes = 0.6 - 0.3 - 0.085;
    double const speed = numbers[0] * 0.027 * (1.0 - 0.25 * beyondSizes / 0.7);
    EXPECT_LT(numbers[0], 60.0) << "a dribble kick, not a pass" << describe(cycles, first, 1);
    EXPECT_GE(speed, 0.42) << "the ball only touched ahead" << describe(cycles, first, 1);
    expectNoBodyCommand(cycles, {"move", "catch", "tackle"}, 0, CYCLES - 1);
  };
  return s;
}

// Midfielder 9 with the ball just past the halfway line, hemmed in by
// opponents ahead of it and beside it, the opponents' defence closing the space
// behind them; forward 10 stands ahead on the left with an opponent 3.5 m
// behind it. The dribble past the opponent ahead would lose the ball: it
// passes to the forward instead.
Point const HEMMED_HOLDER{5.0, 0.0};
double const HEMMED_HOLDER_BODY = 0.0;
Point const BALL_AT_HEMMED_HOLDER = HEMMED_HOLDER + polar(0.6, HEMMED_HOLDER_BODY);
Point const MARKED_FORWARD{18.0, 10.0};

Scenario passRatherThanDribblePastTheOpponent() {
  Scenario s;
  s.name = "HemmedInMidfielderPassesToTheForward";
  s.numbers = {9};
  s.state = [](int) {
    FieldState state;
    state.playMode = "play_on";
    state.ball = BALL_AT_HEMMED_HOLDER;
    state.players = {{true, 9, HEMMED_HOLDER, HEMMED_HOLDER_BODY},
                     {true, 10, MARKED_FORWARD, 0.0},
                     {false, 8, HEMMED_HOLDER + Point{4.0, 1.0}, 180.0},
                     {false, 7, HEMMED_HOLDER + Point{2.5, -2.5}, 90.0},
                     {false, 5, HEMMED_HOLDER + Point{6.0, -1.5}, 180.0},
                     {false, 11, HEMMED_HOLDER + Point{1.0, 3.0}, -90.0},
                     {false, 6, MARKED_FORWARD + Point{-3.5, 0.0}, 90.0},
                     {false, 4, {22.0, 8.0}, 180.0},
                     {false, 3, {22.0, -10.0}, 180.0},
                     {false, 2, {25.0, 0.0}, 180.0},
                     {false, 1, {50.0, 0.0}, 180.0, true}};
    return state;
  };
  s.check = [](int, char, Commands const& cycles) {
    double const mate = serverRelative(HEMMED_HOLDER, HEMMED_HOLDER_BODY, MARKED_FORWARD);
    EXPECT_GE(firstCycleWith(cycles, 0, 3, commandTowards("kick", 1, mate, 20.0)), 0)
        << "no pass toward " << mate << describe(cycles, 0, 6);
    expectNoBodyCommand(cycles, {"move", "catch", "tackle"}, 0, CYCLES - 1);
  };
  return s;
}

// Midfielder 9 with the ball at the halfway line and room around it: the
// nearest opponent stands 10 m away. Forward 10 waits 13 m further up with an
// opponent near it. Against a pressing team such passes into a forward's run
// were intercepted one time in two or more, while the dribble round the
// opponent ahead kept the ball: while the dribble is safe the midfielder keeps
// the ball and carries it forward (no pass toward the forward in the first
// cycles, but a dribble kick).
Point const ROOMY_MIDFIELD_HOLDER{2.0, 0.0};
double const ROOMY_MIDFIELD_HOLDER_BODY = 0.0;
Point const BALL_AT_ROOMY_MIDFIELD_HOLDER = ROOMY_MIDFIELD_HOLDER + polar(0.6, ROOMY_MIDFIELD_HOLDER_BODY);
Point const COVERED_FORWARD{15.0, 8.0};

Scenario roomyMidfielderWithCoveredForward(std::string name, Point coverFromForward) {
  Scenario s;
  s.name = std::move(name);
  s.numbers = {9};
  s.state = [coverFromForward](int) {
    FieldState state;
    state.playMode = "play_on";
    state.ball = BALL_AT_ROOMY_MIDFIELD_HOLDER;
    state.players = {{true, 9, ROOMY_MIDFIELD_HOLDER, ROOMY_MIDFIELD_HOLDER_BODY},
                     {true, 10, COVERED_FORWARD, 0.0},
                     {false, 6, COVERED_FORWARD + coverFromForward, 180.0},
                     {false, 8, ROOMY_MIDFIELD_HOLDER + Point{-6.0, -8.0}, 0.0},
                     {false, 4, {26.0, 8.0}, 180.0},
                     {false, 3, {26.0, -8.0}, 180.0},
                     {false, 2, {30.0, 0.0}, 180.0},
                     {false, 1, {50.0, 0.0}, 180.0, true}};
    return state;
  };
  s.check = [](int, char, Commands const& cycles) {
    double const forward =
        serverRelative(ROOMY_MIDFIELD_HOLDER, ROOMY_MIDFIELD_HOLDER_BODY, COVERED_FORWARD);
    EXPECT_LT(firstCycleWith(cycles, 0, 3, commandTowards("kick", 1, forward, 10.0)), 0)
        << "a pass toward the covered forward" << describe(cycles, 0, 3);
    int const first = firstCycleWith(cycles, 0, 3, isKick);
    ASSERT_GE(first, 0) << describe(cycles, 0, 3);
    std::vector<double> const numbers = commandNumbers(bodyCommand(cycles[first]));
    ASSERT_EQ(numbers.size(), 2u) << describe(cycles, first, 1);
    EXPECT_LT(numbers[0], 60.0) << "a dribble kick, not a pass" << describe(cycles, first, 1);
    EXPECT_LT(std::fabs(numbers[1]), 60.0) << "the ball carried forward" << describe(cycles, first, 1);
    expectNoBodyCommand(cycles, {"move", "catch", "tackle"}, 0, CYCLES - 1);
  };
  return s;
}

// The opponent 3 m goal-side of the forward: the pass into its run is valued
// about 0.8.
Scenario dribbleRatherThanPassToTheCoveredForward() {
  return roomyMidfielderWithCoveredForward("MidfielderWithRoomKeepsTheBallFromTheCoveredForward", {3.0, 0.0});
}

// The opponent 4 m from the forward on the side of the ball: the pass into its
// run is valued nearly full (0.96), as most of those that were intercepted.
Scenario dribbleRatherThanPassToTheHalfCoveredForward() {
  return roomyMidfielderWithCoveredForward("MidfielderWithRoomKeepsTheBallFromTheHalfCoveredForward", {-3.0, 3.0});
}

// Midfielder 9 holds the ball at the halfway line; forward 10 stands 10 m
// ahead of it facing the touch line, the space in front of it free (the
// opponents' defence far back): it turns to run on into that space.
Point const FORWARD_AHEAD{10.0, 6.0};

Scenario mateMovesAheadOfTheBall() {
  Scenario s;
  s.name = "MateMovesIntoTheFreeSpaceAheadOfTheBall";
  s.numbers = {10};
  s.state = [](int) {
    FieldState state;
    state.playMode = "play_on";
    state.ball = BALL_AT_HALFWAY_HOLDER;
    state.players = {{true, 10, FORWARD_AHEAD, 90.0},
                     {true, 9, HALFWAY_HOLDER, HALFWAY_HOLDER_BODY},
                     {false, 8, {-6.0, -4.0}, 0.0},
                     {false, 2, {32.0, 8.0}, 180.0},
                     {false, 3, {32.0, -8.0}, 180.0},
                     {false, 1, {50.0, 0.0}, 180.0, true}};
    return state;
  };
  s.check = [](int, char, Commands const& cycles) {
    // Facing the left touch line, it first turns toward the goal side of the field.
    std::string const first = bodyCommand(cycles.at(0));
    ASSERT_EQ(commandKind(first), "turn") << describe(cycles, 0, 2);
    std::vector<double> const moment = commandNumbers(first);
    ASSERT_FALSE(moment.empty()) << first;
    // The new body direction in the own frame (a turn's moment is in the server's sense).
    double const heading = 90.0 - moment[0];
    EXPECT_GT(std::cos(heading * PI / 180.0), 0.5) << "turning toward " << heading << describe(cycles, 0, 2);
    expectNoBodyCommand(cycles, {"kick", "move", "catch", "tackle"}, 0, CYCLES - 1);
  };
  return s;
}

// ---- the own goal under attack ----------------------------------------------

Point const PENALTY_MARK{-41.5, 0.0};

// The own-frame direction a body command moves or turns a player at `body`
// to; NAN for other commands. A dash runs along the body, to the rear with a
// negative power or a rear direction; a turn turns the body by -moment.
double commandDirection(std::string const& body, double bodyDir) {
  std::string const kind = commandKind(body);
  std::vector<double> const numbers = commandNumbers(body);
  if (numbers.empty()) return NAN;
  if (kind == "turn") return bodyDir - numbers[0];
  if (kind != "dash") return NAN;
  double const rear = numbers[0] < 0.0 ? 180.0 : 0.0;
  double const relative = numbers.size() > 1 ? -numbers[1] : 0.0;
  return bodyDir + rear + relative;
}

// The point of the segment from a to b nearest to p.
Point nearestOnSegment(Point a, Point b, Point p) {
  Point const ab = b - a;
  double const length2 = ab.x * ab.x + ab.y * ab.y;
  double t = length2 > 0.0 ? ((p.x - a.x) * ab.x + (p.y - a.y) * ab.y) / length2 : 0.0;
  t = std::max(0.0, std::min(1.0, t));
  return {a.x + t * ab.x, a.y + t * ab.y};
}

// Whether the direction `dir` from `from` crosses the segment from a to b.
bool pointsAtSegment(double dir, Point from, Point a, Point b) {
  double const toA = direction(a - from);
  double const toB = direction(b - from);
  return std::fabs(angleBetween(dir, toA)) + std::fabs(angleBetween(dir, toB)) <=
         std::fabs(angleBetween(toA, toB)) + 1e-9;
}

// A scene before a goal of the sparring matches: the ball near the own goal
// line, an opponent with it, one waiting for the cut-back in front of the goal.
struct GoalScene {
  std::string name;
  Point ball;
  Point ballVel;
  Point goalie;
  double goalieBody;
  Point goalieTarget;  // in the goal mouth, between the ball and the goal
  std::vector<PlacedPlayer> defenders;
  Point carrier;  // the opponent at the ball
  Point shooter;  // the opponent the cut-back goes to
};

// The first body command of each player (within three cycles) moves it toward
// where it is needed, or turns it to run there: the goalie back into its goal
// mouth, a defender toward the space between the ball and the penalty mark or
// toward the shooter.
Scenario goalLineScene(GoalScene const& g) {
  Scenario s;
  s.name = g.name;
  s.numbers = {1};
  for (PlacedPlayer const& d : g.defenders) s.numbers.push_back(d.number);
  s.state = [g](int) {
    FieldState state;
    state.playMode = "play_on";
    state.ball = g.ball;
    state.ballVel = g.ballVel;
    state.players = {{true, 1, g.goalie, g.goalieBody, true}, {false, 11, g.carrier, 0.0},
                     {false, 9, g.shooter, 180.0}, {false, 1, {50.0, 0.0}, 180.0, true}};
    state.players.insert(state.players.end(), g.defenders.begin(), g.defenders.end());
    return state;
  };
  s.check = [g](int number, char, Commands const& cycles) {
    expectNoBodyCommand(cycles, {"move", "kick"}, 0, CYCLES - 1);
    Point from = g.goalie;
    double body = g.goalieBody;
    std::vector<Point> targets{g.goalieTarget};
    bool defender = false;
    for (PlacedPlayer const& d : g.defenders) {
      if (d.number != number) continue;
      from = d.pos;
      body = d.bodyDir;
      defender = true;
      targets = {nearestOnSegment(g.ball, PENALTY_MARK, d.pos), g.shooter};
    }
    double const tolerance = number == 1 ? 45.0 : 60.0;
    int const first = firstCycleWith(cycles, 0, 3, [](std::string const& command) { return !command.empty(); });
    ASSERT_GE(first, 0) << describe(cycles, 0, 3);
    std::string const command = bodyCommand(cycles.at(first));
    double const moved = commandDirection(command, body);
    ASSERT_FALSE(std::isnan(moved)) << describe(cycles, first, 1);
    // A turn may line the back up for a backward run.
    bool const turn = commandKind(command) == "turn";
    bool toward = false;
    std::ostringstream wanted;
    for (Point const& target : targets) {
      double const want = direction(target - from);
      wanted << " " << want << " (to " << target.x << ", " << target.y << ")";
      if (std::fabs(angleBetween(moved, want)) <= tolerance) toward = true;
      if (turn && std::fabs(angleBetween(moved + 180.0, want)) <= tolerance) toward = true;
    }
    // A defender may also head for any other point of the cut-back's way, the ball's end too.
    if (defender && pointsAtSegment(moved, from, g.ball, PENALTY_MARK)) toward = true;
    EXPECT_TRUE(toward) << "player " << number << " goes " << moved << ", wanted" << wanted.str()
                        << describe(cycles, first, 1);
  };
  return s;
}

// Positions from the sparring matches' game logs, in the own frame (the
// server's y mirrored). Before each goal the goalie stood beside its post and
// the defenders on the goal line. The goalie faces the ball: where the stand
// point lies behind it, it runs there backwards.
Scenario goalieBesideThePostAsTheBallRollsIn() {
  return goalLineScene({"BallRollingInFromTheGoalLineGoalieBackIntoItsGoal",
                        {-49.5, -16.5},
                        {0.6, 1.2},
                        {-50.5, -13.5},
                        270.0,
                        {-51.5, -6.0},
                        {{true, 2, {-50.0, 5.0}, 0.0}, {true, 3, {-50.0, -4.0}, 0.0}},
                        {-50.0, -16.9},
                        {-44.4, -5.8}});
}

Scenario ballAtTheGoalLineBesideThePost() {
  return goalLineScene({"BallAtTheGoalLineGoalieStaysInItsGoal",
                        {-50.8, 11.4},
                        {0.05, -0.09},
                        {-51.7, 7.6},
                        90.0,
                        {-52.0, 6.3},
                        {{true, 2, {-50.0, 4.0}, 0.0}, {true, 3, {-49.7, -4.1}, 0.0}},
                        {-51.3, 12.1},
                        {-46.8, -1.0}});
}

Scenario cutBackFromTheGoalLine() {
  return goalLineScene({"CutBackFromTheGoalLineGoalieBackIntoItsGoal",
                        {-45.4, 8.8},
                        {1.2, -1.9},
                        {-50.7, 12.9},
                        270.0,
                        {-51.5, 3.0},
                        {{true, 2, {-49.5, 5.5}, 0.0}, {true, 3, {-49.5, -3.0}, 0.0}},
                        {-48.5, 13.5},
                        {-41.9, 3.0}});
}

// A shot of the sparring matches a moment before it crossed the line: the
// goalie runs along the goal line toward the ball's path, its body 20 degrees
// off the way to where it meets the ball. A turn loses the cycle the catch
// needs; within its catch reach of that point the run needs no turn.
Point const SHOT_KEEPER{-52.41, -2.90};
double const SHOT_KEEPER_BODY = -92.4;

// Where a ball kicked from `ball` with `vel` lies after `cycles` cycles (decay 0.94).
Point rolledBall(Point ball, Point vel, int cycles) {
  for (int c = 0; c < cycles; ++c) {
    ball = ball + vel;
    vel = {vel.x * 0.94, vel.y * 0.94};
  }
  return ball;
}

Point shotBall(int cycle) { return rolledBall({-46.42, -4.79}, {-1.96, -0.47}, cycle); }

Scenario shotAtTheGoalIsRunAtWithoutTurning() {
  Scenario s;
  s.name = "ShotAtTheGoalTheGoalieRunsWithoutTurning";
  s.numbers = {1};
  s.state = [](int cycle) {
    FieldState state;
    state.playMode = "play_on";
    // Once past the goalie the ball lies far away again.
    state.ball = cycle < 3 ? shotBall(cycle) : Point{-10.0, 20.0};
    Point const vel = shotBall(cycle + 1) - shotBall(cycle);
    state.ballVel = cycle < 3 ? vel : Point{0.0, 0.0};
    state.players = {{true, 1, SHOT_KEEPER, SHOT_KEEPER_BODY, true, {-0.01, -0.26}},
                     {false, 9, {-38.0, -3.0}, 180.0}};
    return state;
  };
  s.check = [](int, char, Commands const& cycles) {
    std::string const first = bodyCommand(cycles.at(0));
    EXPECT_EQ(commandKind(first), "dash") << describe(cycles, 0, 3);
    double const moved = commandDirection(first, SHOT_KEEPER_BODY);
    EXPECT_LE(std::fabs(angleBetween(moved, SHOT_KEEPER_BODY)), 1.0) << describe(cycles, 0, 3);
    expectNoBodyCommand(cycles, {"turn", "move", "kick", "tackle"}, 0, 1);
  };
  return s;
}

// A shot of the sparring matches from its kick on: the ball rolls until it is
// past the goal line, then lies far away. The goalie sees where it crosses the
// line and from its second cycle on (the first sees the scene for the first
// time) runs there (a backward run counts) or turns to run there; no dash
// takes it elsewhere while the ball comes.
struct ShotScene {
  std::string name;
  Point ball;
  Point ballVel;
  Point goalie;
  double goalieBody;
  Point shooter;
};

Point shotPoint(ShotScene const& g, int cycle) { return rolledBall(g.ball, g.ballVel, cycle); }

// Where the ball's path meets the goal line.
Point shotCrossing(ShotScene const& g) {
  for (int c = 0; c < 50; ++c) {
    Point const next = shotPoint(g, c + 1);
    if (next.x <= -52.5) return shotPoint(g, c);
  }
  return shotPoint(g, 50);
}

Scenario shotScene(ShotScene const& g) {
  Scenario s;
  s.name = g.name;
  s.numbers = {1};
  s.state = [g](int cycle) {
    FieldState state;
    state.playMode = "play_on";
    Point const ball = shotPoint(g, cycle);
    bool const rolling = ball.x > -52.5;
    state.ball = rolling ? ball : Point{-10.0, 20.0};
    state.ballVel = rolling ? shotPoint(g, cycle + 1) - ball : Point{0.0, 0.0};
    state.players = {{true, 1, g.goalie, g.goalieBody, true}, {false, 9, g.shooter, 180.0}};
    return state;
  };
  s.check = [g](int, char, Commands const& cycles) {
    expectNoBodyCommand(cycles, {"move", "kick", "tackle"}, 0, 3);
    double const want = direction(shotCrossing(g) - g.goalie);
    std::string const first = bodyCommand(cycles.at(1));
    double const moved = commandDirection(first, g.goalieBody);
    ASSERT_FALSE(std::isnan(moved)) << describe(cycles, 1, 1);
    bool const toward = std::fabs(angleBetween(moved, want)) <= 45.0 ||
                        (commandKind(first) == "turn" && std::fabs(angleBetween(moved + 180.0, want)) <= 45.0);
    EXPECT_TRUE(toward) << "goes " << moved << ", wanted " << want << describe(cycles, 1, 1);
    for (int c = 1; c < 4; ++c) {
      std::string const body = bodyCommand(cycles.at(c));
      if (commandKind(body) != "dash") continue;
      EXPECT_LE(std::fabs(angleBetween(commandDirection(body, g.goalieBody), want)), 45.0)
          << "wanted " << want << describe(cycles, c, 1);
    }
  };
  return s;
}

// The goalie at its stand point, an opponent with the ball in front of the area:
// it stays there and turns its body across the line to the ball, so that a shot
// to either side is run at with a dash instead of a turn.
Scenario goalieAtItsPointStandsAcrossTheBall() {
  Scenario s;
  s.name = "GoalieAtItsPointStandsAcrossTheBall";
  s.numbers = {1};
  s.state = [](int) {
    FieldState state;
    state.playMode = "play_on";
    state.ball = {-38.0, 0.0};
    state.players = {{true, 1, {-51.0, 0.0}, 0.0, true}, {false, 9, {-37.4, 0.0}, 180.0}};
    return state;
  };
  s.check = [](int, char, Commands const& cycles) {
    expectNoBodyCommand(cycles, {"move", "kick", "tackle", "dash"}, 0, 3);
    int const first = firstCycleWith(cycles, 0, 4, [](std::string const& command) { return !command.empty(); });
    ASSERT_GE(first, 0) << describe(cycles, 0, 4);
    std::string const turn = bodyCommand(cycles.at(first));
    ASSERT_EQ(commandKind(turn), "turn") << describe(cycles, first, 1);
    double const facing = commandDirection(turn, 0.0);
    EXPECT_NEAR(std::fabs(angleBetween(facing, 0.0)), 90.0, 15.0) << describe(cycles, first, 1);
  };
  return s;
}

// The ball close behind the goalie, within kicking reach but beyond any catch:
// the server turns a catch 90 degrees from the body at most, so a catch fails
// there and bans the next ones. The goalie plays the ball or turns instead.
Scenario ballBehindTheGoalieIsNotCaught() {
  Scenario s;
  s.name = "BallBehindTheGoalieIsNotCaught";
  s.numbers = {1};
  s.state = [](int) {
    FieldState state;
    state.playMode = "play_on";
    state.ball = {-50.85, 0.2};
    state.players = {{true, 1, {-50.0, 0.0}, 0.0, true}, {false, 9, {-44.0, 3.0}, 180.0}};
    return state;
  };
  s.check = [](int, char, Commands const& cycles) {
    expectNoBodyCommand(cycles, {"catch", "move"}, 0, 4);
    int const first = firstCycleWith(cycles, 0, 4, [](std::string const& body) {
      return commandKind(body) == "kick" || commandKind(body) == "turn";
    });
    EXPECT_GE(first, 0) << describe(cycles, 0, 4);
  };
  return s;
}

// Two shots of the sparring matches (own frame, the server's y mirrored): one
// across the goalie from the near post, one from the edge of the goal area
// inside the far post.
Scenario shotAcrossTheGoalie() {
  return shotScene({"ShotAcrossTheGoalieIsRunAtOnce", {-41.9, -8.6}, {-1.94, 1.99}, {-51.82, -4.65}, 63.0,
                    {-41.0, -9.5}});
}

Scenario shotInsideTheFarPost() {
  return shotScene({"ShotInsideTheFarPostIsRunAtOnce", {-45.7, -6.1}, {-1.75, 1.64}, {-51.87, -5.26}, -92.0,
                    {-44.8, -6.6}});
}

// ---- set plays and penalties ------------------------------------------------

// A restart of the own team, `switchAt` cycles long, then open play with the
// ball far away. The executor `number` stands with the ball at its feet; the
// other team mates and opponents of `others` stand still.
Scenario ownRestart(std::string name, std::string mode, int number, Point ball, Point executor,
                    std::vector<PlacedPlayer> others, int switchAt,
                    std::function<void(Commands const&)> checkKick) {
  Scenario s;
  s.name = std::move(name);
  s.numbers = {number};
  s.state = [=](int cycle) {
    FieldState state;
    state.playMode = cycle < switchAt ? mode : "play_on";
    state.ball = cycle < switchAt ? ball : Point{-5.0, 30.0};
    state.players = {{true, number, executor, direction(ball - executor), number == 1}};
    state.players.insert(state.players.end(), others.begin(), others.end());
    return state;
  };
  s.referee = [=](int cycle) {
    if (cycle == 0) return std::vector<std::string>{mode};
    if (cycle == switchAt) return std::vector<std::string>{"play_on"};
    return std::vector<std::string>{};
  };
  s.check = [=](int, char, Commands const& cycles) {
    int const kick = firstCycleWith(cycles, 0, switchAt, isKick);
    ASSERT_GE(kick, 0) << describe(cycles, 0, switchAt);
    checkKick(Commands(cycles.begin() + kick, cycles.begin() + kick + 1));
    expectNoBodyCommand(cycles, {"move", "catch", "tackle"}, 0, CYCLES - 1);
  };
  return s;
}

// The kick of a one-cycle command list goes toward `target` seen from `from`,
// where the executor stands facing the ball at `ball`.
std::function<void(Commands const&)> kickToward(Point from, Point ball, Point target, double tolerance) {
  return [=](Commands const& kick) {
    double const expected = serverRelative(from, direction(ball - from), target);
    EXPECT_TRUE(commandTowards("kick", 1, expected, tolerance)(bodyCommand(kick.at(0)))) << describe(kick, 0, 1);
  };
}

// The offensive centre midfielder takes the own kick-in and passes to the open wing midfielder.
Point const KICK_IN_BALL{10.0, -34.0};
Point const KICK_IN_TAKER = KICK_IN_BALL + Point{-0.4, -0.3};
Point const KICK_IN_MATE{20.0, -24.0};

Scenario ownKickIn() {
  return ownRestart("OwnKickInIsPassedByTheCentreMidfielder", "kick_in_{own}", 9, KICK_IN_BALL, KICK_IN_TAKER,
                    {{true, 8, KICK_IN_MATE, 0.0}, {false, 6, {0.0, -20.0}, 180.0}, {false, 1, {50.0, 0.0}, 180.0, true}},
                    6, kickToward(KICK_IN_TAKER, KICK_IN_BALL, KICK_IN_MATE, 15.0));
}

// The left wing midfielder takes the corner on the left; it kicks once.
Point const CORNER_BALL{52.0, 33.5};
Point const CORNER_TAKER = CORNER_BALL + Point{0.3, 0.4};

Scenario ownCorner() {
  return ownRestart("OwnCornerIsKickedByTheWingMidfielder", "corner_kick_{own}", 7, CORNER_BALL, CORNER_TAKER,
                    {{true, 10, {44.0, 5.0}, 0.0}, {true, 11, {45.0, -5.0}, 0.0}, {false, 2, {47.0, 2.0}, 180.0},
                     {false, 1, {51.0, 0.0}, 180.0, true}},
                    6, [](Commands const&) {});
}

// The centre midfielder takes the own free kick in midfield with one kick.
Point const FREE_KICK_BALL{5.0, 10.0};
Point const FREE_KICK_TAKER = FREE_KICK_BALL + Point{-0.5, 0.0};

Scenario ownFreeKick() {
  return ownRestart("OwnFreeKickIsTakenByTheCentreMidfielder", "free_kick_{own}", 9, FREE_KICK_BALL, FREE_KICK_TAKER,
                    {{true, 10, {20.0, 15.0}, 0.0}, {true, 7, {10.0, 28.0}, 0.0}, {false, 8, {12.0, 8.0}, 180.0},
                     {false, 1, {50.0, 0.0}, 180.0, true}},
                    6, [](Commands const&) {});
}

// Before the goal a direct shot of an indirect free kick cannot score: the
// centre midfielder passes to a forward instead.
Point const INDIRECT_BALL{40.0, 0.0};
Point const INDIRECT_TAKER = INDIRECT_BALL + Point{-0.5, 0.0};
Point const INDIRECT_MATE{44.0, -9.0};

Scenario ownIndirectFreeKick() {
  return ownRestart("OwnIndirectFreeKickIsPassed", "indirect_free_kick_{own}", 9, INDIRECT_BALL, INDIRECT_TAKER,
                    {{true, 10, INDIRECT_MATE, 0.0}, {false, 2, {47.0, 3.0}, 180.0}, {false, 3, {46.0, -2.0}, 180.0},
                     {false, 1, {51.0, 0.0}, 180.0, true}},
                    6, [](Commands const& kick) {
                      double const goal = serverRelative(INDIRECT_TAKER, 0.0, GOAL);
                      EXPECT_FALSE(commandTowards("kick", 1, goal, 15.0)(bodyCommand(kick.at(0))))
                          << describe(kick, 0, 1);
                    });
}

// The goalie takes the own goal kick with one kick, at full power along the
// near touchline, past the opponents who wait on the edge of the area.
Point const GOAL_KICK_BALL{-47.0, 9.16};
Point const GOAL_KICK_TAKER = GOAL_KICK_BALL + Point{-0.5, 0.0};
Point const GOAL_KICK_AIM{-25.0, 34.0};

Scenario ownGoalKick() {
  return ownRestart("OwnGoalKickGoesHardAlongTheNearTouchline", "goal_kick_{own}", 1, GOAL_KICK_BALL,
                    GOAL_KICK_TAKER,
                    {{true, 2, {-30.0, 15.0}, 0.0}, {true, 4, {-20.0, 30.0}, 0.0}, {false, 9, {-33.0, 0.0}, 180.0},
                     {false, 10, {-33.0, 8.0}, 180.0}, {false, 11, {-33.0, 16.0}, 180.0}},
                    6, [](Commands const& kick) {
                      kickToward(GOAL_KICK_TAKER, GOAL_KICK_BALL, GOAL_KICK_AIM, 5.0)(kick);
                      std::vector<double> const numbers = commandNumbers(bodyCommand(kick.at(0)));
                      ASSERT_FALSE(numbers.empty()) << describe(kick, 0, 1);
                      EXPECT_GE(numbers[0], 99.0) << describe(kick, 0, 1);
                    });
}

// With the ball at the edge of its reach the goalie does not kick the goal kick
// yet: one kick from there leaves weakly. It steps up to the ball first.
Point const GOAL_KICK_FAR_TAKER = GOAL_KICK_BALL + Point{-0.9, 0.0};

Scenario goalKickNotFromTheEdgeOfReach() {
  Scenario s;
  s.name = "GoalieStepsUpToTheBallBeforeItsGoalKick";
  s.numbers = {1};
  s.state = [](int) {
    FieldState state;
    state.playMode = "goal_kick_{own}";
    state.ball = GOAL_KICK_BALL;
    state.players = {{true, 1, GOAL_KICK_FAR_TAKER, 0.0, true},
                     {true, 2, {-30.0, 15.0}, 0.0},
                     {false, 9, {-33.0, 16.0}, 180.0}};
    return state;
  };
  s.referee = [](int cycle) {
    if (cycle == 0) return std::vector<std::string>{"goal_kick_{own}"};
    return std::vector<std::string>{};
  };
  s.check = [](int, char, Commands const& cycles) {
    expectNoBodyCommand(cycles, {"kick", "move", "catch", "tackle"}, 0, 10);
    int const dash = firstCycleWith(cycles, 0, 10, [](std::string const& body) { return commandKind(body) == "dash"; });
    ASSERT_GE(dash, 0) << describe(cycles, 0, 10);
    double const moved = commandDirection(bodyCommand(cycles.at(dash)), 0.0);
    EXPECT_LE(std::fabs(angleBetween(moved, direction(GOAL_KICK_BALL - GOAL_KICK_FAR_TAKER))), 45.0)
        << describe(cycles, dash, 1);
  };
  return s;
}

// After its catch the goalie kicks the free kick; the ball it kicked then rolls
// away slowly in open play, still within its catchable area: it does not catch
// its own kick again.
Scenario goalieDoesNotCatchItsOwnFreeKick() {
  Scenario s;
  s.name = "GoalieKicksItsFreeKickOnceAndLetsItGo";
  s.numbers = {1};
  s.state = [](int cycle) {
    FieldState state;
    state.playMode = cycle < 1 ? "goalie_catch_ball_{own}" : cycle < 6 ? "free_kick_{own}" : "play_on";
    state.ball = cycle < 6 ? BALL_AT_KEEPER : KEEPER + Point{1.5 + 0.5 * (cycle - 6), 0.0};
    state.ballVel = cycle < 6 ? Point{0.0, 0.0} : Point{0.5, 0.0};
    state.players = {{true, 1, KEEPER, KEEPER_BODY, true},
                     {true, 2, {-30.0, 15.0}, 0.0},
                     {false, 9, {-30.0, 10.0}, 180.0}};
    return state;
  };
  s.referee = [](int cycle) {
    if (cycle == 0) return std::vector<std::string>{"goalie_catch_ball_{own}"};
    if (cycle == 1) return std::vector<std::string>{"free_kick_{own}"};
    if (cycle == 6) return std::vector<std::string>{"play_on"};
    return std::vector<std::string>{};
  };
  s.check = [](int, char, Commands const& cycles) {
    int const kick = firstCycleWith(cycles, 1, 5, isKick);
    EXPECT_GE(kick, 0) << describe(cycles, 0, 6);
    expectNoBodyCommand(cycles, {"catch", "move", "tackle"}, 0, CYCLES - 1);
  };
  return s;
}

// At a restart of the opponents a player next to the ball never plays it and
// sets off for its position of the set play.
Scenario opponentRestart(std::string name, std::string mode, Point ball) {
  Scenario s;
  s.name = std::move(name);
  s.numbers = {9};
  Point const me = ball + Point{-0.6, 0.0};
  s.state = [=](int) {
    FieldState state;
    state.playMode = mode;
    state.ball = ball;
    state.players = {{true, 9, me, 0.0}, {false, 7, ball + Point{1.0, 0.5}, 180.0}, {false, 1, {-50.0, 0.0}, 0.0, true}};
    return state;
  };
  s.referee = [=](int cycle) { return cycle == 0 ? std::vector<std::string>{mode} : std::vector<std::string>{}; };
  s.check = [](int, char, Commands const& cycles) {
    expectNoBodyCommand(cycles, {"kick", "catch", "move", "tackle"}, 0, CYCLES - 1);
    // The scripted body stays as it is: a turn, then turns again.
    EXPECT_GE(firstCycleWith(cycles, 0, 3,
                             [](std::string const& body) {
                               return commandKind(body) == "dash" || commandKind(body) == "turn";
                             }),
              0)
        << describe(cycles, 0, 3);
  };
  return s;
}

// At the opponents' corner an inner defender runs to its corner position at the near post.
Scenario opponentCorner() {
  Scenario s;
  s.name = "TheirCornerTheDefenderTakesItsCornerPosition";
  s.numbers = {2};
  Point const me{-20.0, 0.0};
  s.state = [=](int) {
    FieldState state;
    state.playMode = "corner_kick_{opp}";
    state.ball = {-52.0, 33.5};
    state.players = {{true, 2, me, 0.0}, {false, 7, {-52.5, 34.5}, 180.0}, {false, 10, {-40.0, 5.0}, 180.0}};
    return state;
  };
  s.referee = [](int cycle) {
    return cycle == 0 ? std::vector<std::string>{"corner_kick_{opp}"} : std::vector<std::string>{};
  };
  s.check = [=](int, char, Commands const& cycles) {
    Vector const& p = shippedFormation().getRightCornerPositionsOpponentInitiative(static_cast<PLAYER_ID>(13));
    double const target = serverRelative(me, 0.0, {p.x, p.y});
    EXPECT_TRUE(commandTowards("turn", 0, target, 20.0)(bodyCommand(cycles.at(0))))
        << "toward (" << p.x << ", " << p.y << ")" << describe(cycles, 0, 2);
    expectNoBodyCommand(cycles, {"kick", "catch", "move", "tackle"}, 0, CYCLES - 1);
  };
  return s;
}

// Penalty shoot-out at the opponents' goal: inner defender 2, first of the
// field players in the kick order, is the taker; it touches the ball in the
// ready phase and shoots or plays it on while the kick runs, and never kicks
// during the set-up.
Point const PENALTY_SPOT{41.5, 0.0};

Scenario penaltyTaken() {
  Scenario s;
  s.name = "OwnPenaltyIsTaken";
  s.numbers = {2};
  s.state = [](int cycle) {
    FieldState state;
    state.playMode = cycle < 3 ? "penalty_setup_{own}" : cycle < 6 ? "penalty_ready_{own}" : "penalty_taken_{own}";
    state.ball = cycle < 6 ? PENALTY_SPOT : Point{44.0, 1.0};
    Point const me = cycle < 6 ? PENALTY_SPOT + Point{-0.6, 0.0} : Point{43.4, 1.0};
    state.players = {{true, 2, me, 0.0}, {true, 1, {-54.5, 22.0}, 0.0, true}, {false, 1, {51.0, 0.0}, 180.0, true}};
    for (int number = 3; number <= 11; ++number) state.players.push_back({true, number, {0.0, 1.5 * number - 10.0}, 0.0});
    return state;
  };
  s.referee = [](int cycle) {
    if (cycle == 0) return std::vector<std::string>{"penalty_onfield_{opp}", "penalty_setup_{own}"};
    if (cycle == 3) return std::vector<std::string>{"penalty_ready_{own}"};
    if (cycle == 6) return std::vector<std::string>{"penalty_taken_{own}"};
    return std::vector<std::string>{};
  };
  s.check = [](int, char, Commands const& cycles) {
    expectNoBodyCommand(cycles, {"kick", "catch", "move", "tackle"}, 0, 2);
    EXPECT_GE(firstCycleWith(cycles, 3, 3, isKick), 0) << describe(cycles, 0, 6);
    EXPECT_GE(firstCycleWith(cycles, 6, 20, isKick), 0) << describe(cycles, 6, 10);
    expectNoBodyCommand(cycles, {"catch", "move", "tackle"}, 0, CYCLES - 1);
  };
  return s;
}

// Penalty shoot-out at the own goal: the opponents' ball rolls at the goalie,
// which waits during set-up and ready phase and catches it once it can.
Point const PENALTY_KEEPER{-50.0, 0.0};

Point savedPenaltyBall(int cycle) {
  if (cycle < 6) return {-41.5, 0.0};
  double const x = -41.5 - 1.2 * (cycle - 6);
  return {x < -49.0 ? -49.0 : x, 0.2};
}

Scenario penaltySaved() {
  Scenario s;
  s.name = "TheirPenaltyIsCaughtByTheGoalie";
  s.numbers = {1};
  s.state = [](int cycle) {
    FieldState state;
    state.playMode = cycle < 3 ? "penalty_setup_{opp}" : cycle < 6 ? "penalty_ready_{opp}" : "penalty_taken_{opp}";
    state.ball = savedPenaltyBall(cycle);
    state.ballVel = savedPenaltyBall(cycle + 1) - savedPenaltyBall(cycle);
    state.players = {{true, 1, PENALTY_KEEPER, 0.0, true}, {false, 9, {cycle < 6 ? -40.8 : -39.0, 0.0}, 180.0}};
    return state;
  };
  s.referee = [](int cycle) {
    if (cycle == 0) return std::vector<std::string>{"penalty_onfield_{own}", "penalty_setup_{opp}"};
    if (cycle == 3) return std::vector<std::string>{"penalty_ready_{opp}"};
    if (cycle == 6) return std::vector<std::string>{"penalty_taken_{opp}"};
    return std::vector<std::string>{};
  };
  s.check = [](int, char, Commands const& cycles) {
    expectNoBodyCommand(cycles, {"catch", "kick", "move", "tackle"}, 0, 5);
    EXPECT_GE(firstCycleWith(cycles, 6, 20, [](std::string const& body) { return commandKind(body) == "catch"; }), 0)
        << describe(cycles, 6, 14);
  };
  return s;
}

std::vector<Scenario> const& scenarios() {
  static std::vector<Scenario> const all{kickOffPositions(),   shotUnderPressure(), dribbleWithoutPressure(),
                                         ownKickOff(),         kickOffTakerLeavesTheBall(), interceptThenShoot(),
                                         chaseTheBall(),
                                         leaveTheBallToTheMate(), noKickOutOfReach(),
                                         goalieCatchesAndClears(), noCatchOutsideTheArea(),
                                         defenceInOpenPlay(), positionWalkOrRun(), markFarFromTheBall(),
                                         tackleTheOncomingDribbler(),
                                         passWhenTheShotIsBlocked(),
                                         shotAtTheOpenGoal(),   clearanceUnderPressure(),
                                         // the own goal under attack
                                         goalieAtItsPointStandsAcrossTheBall(), ballBehindTheGoalieIsNotCaught(),
                                         goalieBesideThePostAsTheBallRollsIn(), ballAtTheGoalLineBesideThePost(),
                                         cutBackFromTheGoalLine(), shotAtTheGoalIsRunAtWithoutTurning(),
                                         shotAcrossTheGoalie(), shotInsideTheFarPost(),
                                         shotFromTheEdgeOfTheArea(), shotFromRange(), noShotFromBesideTheGoal(),
                                         noDribbleOverTheGoalLine(),
                                         forwardPassFromMidfield(), passRatherThanDribblePastTheOpponent(),
                                         dribbleRatherThanPassToTheCoveredForward(),
                                         dribbleRatherThanPassToTheHalfCoveredForward(), dribbleWithRoomLeadsTheBall(),
                                         mateMovesAheadOfTheBall(),
                                         // set plays of both sides, penalties
                                         ownKickIn(), ownCorner(), ownFreeKick(), ownIndirectFreeKick(), ownGoalKick(),
                                         goalKickNotFromTheEdgeOfReach(), goalieDoesNotCatchItsOwnFreeKick(),
                                         opponentRestart("TheirKickInIsNotTouched", "kick_in_{opp}", {0.0, -34.0}),
                                         opponentRestart("TheirFreeKickIsNotTouched", "free_kick_{opp}", {-10.0, 5.0}),
                                         opponentRestart("TheirIndirectFreeKickIsNotTouched",
                                                         "indirect_free_kick_{opp}", {-20.0, -5.0}),
                                         opponentRestart("TheirGoalKickIsNotTouched", "goal_kick_{opp}", {47.0, 9.16}),
                                         opponentRestart("TheirFreeKickAfterACatchIsNotTouched",
                                                         "goalie_catch_ball_{opp}", {45.0, 0.0}),
                                         opponentCorner(), penaltyTaken(), penaltySaved()};
  return all;
}

// What a player may write on stderr in these games: the receipt of its synch_see.
std::vector<std::string> const EXPECTED_ERROR_LINES{"Sensors --> Receipt for synch_see -> OK"};

// ---- playing a scenario -----------------------------------------------------

struct Case {
  std::size_t scenario;
  char side;
};

void PrintTo(Case const& c, std::ostream* out) { *out << scenarios()[c.scenario].name << " as side " << c.side; }

class ScenarioTest : public testing::TestWithParam<Case> {};

TEST_P(ScenarioTest, PlaysAsDesigned) {
  Scenario const& s = scenarios()[GetParam().scenario];
  char const side = GetParam().side;
  MatchTeam team;
  std::deque<int> fieldNumbers;
  for (int number : s.numbers) {
    if (number != 1) fieldNumbers.push_back(number);
  }
  // The goalie first, as the start script does.
  for (int number : s.numbers) {
    if (number == 1) team.start(true);
  }
  for (std::size_t i = 0; i < fieldNumbers.size(); ++i) team.start(false);
  auto seating = [&fieldNumbers, side](std::string const& init) {
    if (init.find("(goalie)") != std::string::npos) return std::make_pair(side, 1);
    int const number = fieldNumbers.front();
    fieldNumbers.pop_front();
    return std::make_pair(side, number);
  };
  ASSERT_TRUE(team.match.admit(s.numbers.size(), seating, s.initMode, std::chrono::seconds(60)));
  ASSERT_TRUE(team.match.awaitTimers(std::chrono::seconds(120)));

  auto timeOf = [&s](int cycle) { return s.timeStands ? 0 : 100 + cycle; };
  for (int cycle = 0; cycle < CYCLES; ++cycle) {
    FieldState const state = s.state(cycle);
    ASSERT_TRUE(team.match.cycle(timeOf(cycle), [&state](MatchServer::Client const&) { return state; },
                                 s.referee(cycle), std::chrono::seconds(30)));
  }
  FieldState end = s.state(CYCLES);
  end.playMode = "time_over";
  ASSERT_TRUE(team.match.cycle(timeOf(CYCLES), [&end](MatchServer::Client const&) { return end; }, {"time_over"},
                               std::chrono::seconds(30)));
  EXPECT_TRUE(team.match.awaitBye(std::chrono::seconds(10)));

  for (MatchServer::Client const& client : team.match.clients()) {
    SCOPED_TRACE("player " + std::to_string(client.number));
    s.check(client.number, side, client.cycles);
  }
  for (std::unique_ptr<ProcessRunner>& player : team.players) {
    ProcessResult const& result = player->wait(std::chrono::seconds(10));
    EXPECT_TRUE(result.exited && result.exitStatus == 0) << result.describe();
    std::istringstream lines(result.err);
    for (std::string line; std::getline(lines, line);) {
      if (line.empty()) continue;
      EXPECT_NE(std::find(EXPECTED_ERROR_LINES.begin(), EXPECTED_ERROR_LINES.end(), line),
                EXPECTED_ERROR_LINES.end())
          << "unexpected error line: " << line;
    }
  }
}

std::vector<Case> allCases() {
  std::vector<Case> cases;
  for (std::size_t i = 0; i < scenarios().size(); ++i) {
    for (char side : {'l', 'r'}) cases.push_back({i, side});
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Match, ScenarioTest, testing::ValuesIn(allCases()),
                         [](testing::TestParamInfo<Case> const& info) {
                           return scenarios()[info.param.scenario].name + "_side_" +
                                  std::string(1, info.param.side);
                         });

}  // namespace
