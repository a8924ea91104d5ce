/*
 * Runs the options for several cycles on one shared situation and compares a text description of
 * it with the one taken before the first run.
 */
#include "tests/actlets/ActletTestSupport.h"

namespace {

using SituationCopyTest = ActletTest;

// Every option works on its own copy: the engine's situation stays as it was,
// cycle after cycle.
TEST_F(SituationCopyTest, ExecuteLeavesTheCallersSituation) {
  struct Case {
    char const* type;
    ParameterList parameters;
  };
  Case const cases[] = {
      {"catch", {}},
      {"freezeBall", {}},
      {"holdBall", {}},
      {"superFreeze", {}},
      {"tackle", {}},
      {"wait", {}},
      {"kick", {{"targetID", "FIXED"}, {"x", "30"}, {"y", "-10"}}},
      {"kick", {{"targetID", "FIXED"}, {"x", "30"}, {"targetSpeed", "1.0"}}},
      {"dribble", {{"targetID", "FIXED"}, {"x", "30"}, {"dribbleType", "FAST"}}},
      {"move", {{"targetID", "FIXED"}, {"x", "-10"}, {"y", "5"}}},
      {"turnTo", {{"targetID", "FIXED"}, {"x", "-10"}, {"y", "5"}}},
      {"scanField", {}},
      {"dribbleRL", {}},
      {"dribbleRL", {{"dribbleType", "RL_SLOW"}}},
  };
  Situation s = situation(Vector(-20.0, 3.0), 30.0, Vector(-19.4, 3.2), Vector(0.3, -0.1));
  s.setPlayer(player(OPPONENT_7, Vector(-17.5, 4.0), 200.0));
  s.setPlayer(player(TEAMMATE_8, Vector(-5.0, -10.0), 90.0));
  // The estimate comes after both players are placed, and the description is taken only once the
  // setup is complete, so later differences can come only from the options.
  s.estimateStepsToBall();
  showToNeck(s);
  pool.TackleAngle = 15.0;
  std::string const before = describeSituation(s);
  for (Case const& c : cases) {
    std::unique_ptr<BasicOption> option = make(c.type, c.parameters);
    option->init(s);
    // The same option object runs three times, so a change that needs state from an earlier cycle
    // is found too.
    for (int cycle = 0; cycle < 3; ++cycle) {
      // Messages are swallowed, since only the situation matters here.
      stderrOf([&] { option->execute(s, neck); });
      ASSERT_EQ(describeSituation(s), before) << c.type << " cycle " << cycle;
    }
  }
}

}  // namespace
