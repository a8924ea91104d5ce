// A behaviour file that shoots and passes with the score-goal, direct-pass and
// assist analyzers, read and run with the real plug-ins.
#include "behavior/ChoiceOption.h"
#include "behavior/ZelBehavior.h"
#include "support/TeamDataDir.h"
#include "tests/actlets/ActletTestSupport.h"
#include "player/TableData.h"
#include "worldmodel/Skill.h"
#include "worldmodel/SkillGeometry.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

namespace {

// Every name the three analyzers give behaviour files: the analyzers, their
// coefficients and their point and number targets.
std::string const OPTIONS =
    "<neck-control behavior=\"TO_BALL\"/>\n"
    "      <analyzer name=\"SCORE_GOAL\" caller-pass=\"BOTH\"/>\n"
    "      <analyzer name=\"DIRECT_PASS\" caller-pass=\"BOTH\"/>\n"
    "      <analyzer name=\"ASSIST\" caller-pass=\"DELIBERATOR\"/>\n"
    "      <basic-option name=\"shoot\" type=\"kick\">\n"
    "        <parameter name=\"targetID\" value=\"SCORE_GOAL\"/>\n"
    "        <analyzer-coefficient name=\"ScoreGoalProb\" value=\"0.5\"/>\n"
    "        <analyzer-coefficient name=\"GoaliePassProb\" value=\"0.0\"/>\n"
    "      </basic-option>\n"
    "      <basic-option name=\"penaltyShot\" type=\"kick\">\n"
    "        <parameter name=\"targetID\" value=\"PENALTY_SCORE_GOAL\"/>\n"
    "        <analyzer-coefficient name=\"PenaltyScoreGoalProb\" value=\"1.0\"/>\n"
    "      </basic-option>\n"
    "      <basic-option name=\"pass\" type=\"kick\">\n"
    "        <parameter name=\"targetID\" value=\"DIRECT_PASS\"/>\n"
    "        <analyzer-coefficient name=\"DirectPassUtility\" value=\"1.0\"/>\n"
    "      </basic-option>\n"
    "      <basic-option name=\"assist\" type=\"kick\">\n"
    "        <parameter name=\"targetID\" value=\"ASSIST\"/>\n"
    "        <parameter name=\"targetSpeed\" value=\"ASSIST_SPEED\"/>\n"
    "        <analyzer-coefficient name=\"AssistUtility\" value=\"1.0\"/>\n"
    "        <analyzer-coefficient name=\"AssistEndVel\" value=\"0.0\"/>\n"
    "      </basic-option>";

// Both ids are the shirt number plus 11: 10 + 11 = 21 here and 2 + 11 = 13 for the defender.
PLAYER_ID const FORWARD = static_cast<PLAYER_ID>(21);   // #10
PLAYER_ID const DEFENDER = static_cast<PLAYER_ID>(13);  // #2

// Runs a behaviour from file to command. A test calls read() first, then sets the offside line in
// the pool of the behaviour it got, and then calls play(). The pool belongs to the behaviour, so
// values for it cannot be set any earlier.
class ShotAndPassBehaviorTest : public ActletTest {
protected:
  // Reads the file from the data copy as a player does: preprocessed, validated.
  std::unique_ptr<ZelBehavior> read() {
    // The file has to be in the behaviour directory before the constructor below opens it by name.
    data.writeBehavior("shot-and-pass.xml", TeamDataDir::behaviorDocument(OPTIONS));
    std::unique_ptr<ZelBehavior> behavior;
    // GoogleTest allows only one capture per stream at a time, so both must be ended before
    // returning. This is why an exception is caught here: if it left the function, the captures
    // would stay open and disturb the next one. Standard output is thrown away, while anything on
    // stderr fails the test.
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    try {
      behavior.reset(
          new ZelBehavior("shot-and-pass.xml", data.behaviorDir(), formation, worldModel, false, true, false));
    } catch (char const* text) {
      // The behaviour stays null in this case, so callers check for null before using it.
      ADD_FAILURE() << text;
    }
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    return behavior;
  }

  // One deliberation and execution on the situation; fails the test when they write anything.
  Action play(ZelBehavior& behavior, Situation const& s) {
    showToNeck(s);
    Action action;
    std::string const err = stderrOf([&] {
      behavior.callDeliberator(ZelBehavior::RESTART_DELIBERATION);
      // The state is read between the two calls, so it shows what the deliberator chose, whatever
      // the executor does to it afterwards.
      stateAfterDeliberation = stateOf(behavior);
      action = behavior.callExecutor();
    });
    EXPECT_EQ(err, "");
    return action;
  }

  // The intended child after the deliberation, or "".
  static std::string stateOf(ZelBehavior const& behavior) {
    // A root of another type gives a null pointer and thus the empty name, which matches none of
    // the expected options.
    auto const* root = dynamic_cast<ChoiceOption const*>(behavior.rootOption);
    if (root == nullptr) return "";
    for (auto it = root->getOptionlistBegin(); it != root->getOptionlistEnd(); ++it)
      if ((*it)->state == Option::INTENDED) return (*it)->name;
    return "";
  }

  Situation scene(PLAY_MODE mode, Vector const& me, std::vector<Player> const& mates) const {
    // The ball lies 0.5 ahead of the player along x, and he faces that way. For a player at (30,
    // 10) it is at (30.5, 10), and the kick directions below are measured from there.
    Situation s = situation(me, 0.0, me + Vector(0.5, 0.0));
    s.setPlayMode(mode);
    for (Player const& p : mates) s.setPlayer(p);
    return s;
  }

  TeamDataDir data;
  // Written by play(), so it has a meaning only after that call.
  std::string stateAfterDeliberation;
};

TEST_F(ShotAndPassBehaviorTest, ReadsWithTheRealPluginsAndAttachesTheThreeAnalyzers) {
  std::unique_ptr<ZelBehavior> behavior = read();
  ASSERT_NE(behavior, nullptr);
  std::vector<std::pair<AnalyzerId::AnalyzerIdEnum, AnalyzerId::PassIdEnum>> attached;
  // The pairs are collected in the order of the attachments and compared as a whole, so order,
  // number and pass must all agree with the file.
  for (AnalyzerAttachment const& a : behavior->rootOption->analyzers) attached.emplace_back(a.id, a.pass);
  std::vector<std::pair<AnalyzerId::AnalyzerIdEnum, AnalyzerId::PassIdEnum>> const expected{
      {AnalyzerId::SCORE_GOAL, AnalyzerId::BOTH},
      {AnalyzerId::DIRECT_PASS, AnalyzerId::BOTH},
      {AnalyzerId::ASSIST, AnalyzerId::DELIBERATOR}};
  EXPECT_EQ(attached, expected);
  EXPECT_NE(behavior->analyzerManager.theScoreGoalAnalyzer, nullptr);
  EXPECT_NE(behavior->analyzerManager.theDirectPassAnalyzer, nullptr);
  EXPECT_NE(behavior->analyzerManager.theAssistAnalyzer, nullptr);
}

// The indirect free kick: the shot counts half, the pass to #10 all its scoring chance.
TEST_F(ShotAndPassBehaviorTest, IndirectFreeKickPassesToTheForward) {
  std::unique_ptr<ZelBehavior> behavior = read();
  ASSERT_NE(behavior, nullptr);
  // With the line at 45, the forward at x = 40 is 5 short of it and the pass to him is not ruled
  // out by his position.
  behavior->analyzerPool.OffsideX = 45.0;
  Situation const s = scene(INDIRECT_FREE_KICK_L, Vector(30.0, 10.0),
                            {player(FORWARD, Vector(40.0, 0.0), 0.0), player(DEFENDER, Vector(20.0, 20.0), 0.0)});
  Action const action = play(*behavior, s);
  AnalyzerPool const& pool = behavior->analyzerPool;
  EXPECT_NEAR(pool.DirectPassUtility, 0.9875, 1e-6);
  // The factor is the coefficient of "shoot" in OPTIONS. Even a ScoreGoalProb of 1 would count
  // only 0.5, well below the 0.9875 of the pass.
  EXPECT_LT(0.5 * pool.ScoreGoalProb, pool.DirectPassUtility);
  EXPECT_EQ(stateAfterDeliberation, "pass");

  Situation copy(s);
  // The pass option names no speed, so the default of the kick applies, which has to give the same
  // command as the maximum ball speed. The skill gets a copy because s is const.
  Action const expected = Skill::kick(copy, ME, Vector(40.0, 0.0), conf->ball_speed_max, 0.15, 2);
  EXPECT_EQ(action.type, KICK);
  EXPECT_EQ(action.commandString(), expected.commandString());
  // The direction runs from the ball and not from the player: (40, 0) - (30.5, 10) = (9.5, -10).
  EXPECT_EQ(worldModel.passedBall.vel, polar(conf->ball_speed_max, (Vector(40.0, 0.0) - s.ball.pos).angle()));
}

// Before the goal in play-on, #10's position a little unsure (which halves the direct
// pass, not the assist): the assist arrives with the analyzer's end speed.
TEST_F(ShotAndPassBehaviorTest, AssistKickArrivesWithTheAssistEndSpeed) {
  std::unique_ptr<ZelBehavior> behavior = read();
  ASSERT_NE(behavior, nullptr);
  behavior->analyzerPool.OffsideX = 45.0;
  Player forward = player(FORWARD, Vector(35.0, 0.0), 180.0);
  forward.posConf.reliability = 0.75;
  Situation const s = scene(PLAY_ON, Vector(32.0, 10.0), {forward});
  Action const action = play(*behavior, s);
  AnalyzerPool const& pool = behavior->analyzerPool;
  // The assist target and end speed read below belong to this receiver, so the test stops here if
  // another one or none was found.
  ASSERT_EQ(pool.AssistReceiver, FORWARD);
  EXPECT_EQ(pool.AssistUtility, 1.0);
  EXPECT_LT(pool.DirectPassUtility, 1.0);
  // The assist is worth exactly 1.0, so the two other choices must stay strictly below that for
  // the decision to be clear.
  EXPECT_LT(0.5 * pool.ScoreGoalProb, 1.0);
  EXPECT_EQ(stateAfterDeliberation, "assist");

  Vector const target = pool.AssistTarget;
  // The coefficient of this value in OPTIONS is 0.0, so it has no weight in the choice. It reaches
  // the kick through the parameter targetSpeed with the name ASSIST_SPEED.
  double const endVel = pool.AssistEndVel;
  Situation copy(s);
  Action const expected = Skill::smartKick(copy, ME, target, endVel, 0.15, 2);
  EXPECT_EQ(action.type, KICK);
  EXPECT_EQ(action.commandString(), expected.commandString());
  // The passed ball carries its speed at the start, not on arrival. The table gives the start
  // speed for a distance and a wanted end speed, and both have to be turned into indices first.
  double const startVel = TableData::initialBallVelTable[SkillGeometry::distanceIndex(s.ball.pos.distanceTo(target))]
                                                        [SkillGeometry::speedIndex(endVel)];
  // The polar velocity comes from the angle tables.
  EXPECT_NEAR(worldModel.passedBall.vel.length(), startVel, 1e-6);
  EXPECT_NEAR(worldModel.passedBall.vel.angle(), (target - s.ball.pos).angle(), 1e-3);
}

}  // namespace
