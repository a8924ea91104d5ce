/*
 * Tests how the dribbleRL option picks a learned skill, which features it hands over and when it
 * holds the ball instead. Each test builds a scene, runs execute and compares the resulting
 * command with one computed from the expected skill's action, or with the hold-ball command.
 * Asking a skill leaves the features in the state of its slot, and the tests read that state to
 * see what was passed and which slot was asked. The slots, player types and configuration are
 * process-wide, so SetUp prepares them before each test and a test that takes a slot out must put
 * it back.
 */
#include "plugins/actlets/DribbleRLOption.h"

#include "analyzer/AnalyzerPool.h"
#include "behavior/BasicOptionFactory.h"
#include "behavior/Neck.h"
#include "formation/Formation.h"
#include "support/ErrorOutput.h"
#include "support/FixturePath.h"
#include "support/player/ShippedFormation.h"
#include "tests/learning/RLInterfaceTestSupport.h"
#include "worldmodel/Skill.h"
#include "worldmodel/WorldModel.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

PLAYER_ID const ME = TEAMMATE_5;
// Scenes give the own player this much stamina plus a margin, so the margin is what lies above the
// option's default limit.
double const STAMINA_RESERVE = 1201.0;  // recover_dec_thr · stamina_max + 1 with the server's defaults

// The three small skills of the learning tests loaded (the fast one prefers its
// action 0, the slow one its action 2, the heterogeneous one its action 1), the
// server's defaults, the own player #5 on the left, error lines of player 5.
class DribbleRLOptionTest : public learningtest::LearningSettingsTest {
protected:
  // Runs after the members below are constructed. The base class goes first, then the
  // configuration and tables, and the skills are loaded last.
  void SetUp() override {
    LearningSettingsTest::SetUp();
    conf = Configuration::instance();
    conf->myId = ME;
    conf->playingSide = 0;
    conf->maxPlayerCount = 22;
    Math::instance();
    TableData::initTables();
    // A fatal failure in SetUp keeps the test body from running, so no test works on skills that
    // failed to load.
    ASSERT_EQ(initFrom(learningtest::smallSkillsDir()), "");
  }

  // Gives the tests the concrete class, so that they can read its fields. Setting the parameters
  // must write no error line; tests that expect one call setParameter themselves.
  std::unique_ptr<DribbleRLOption> make(std::vector<std::pair<std::string, std::string>> const& parameters = {}) {
    std::unique_ptr<BasicOption> option(
        BasicOptionFactory::instance()->createBasicOption("dribbleRL", "n", pool, formation));
    auto* dribble = dynamic_cast<DribbleRLOption*>(option.get());
    EXPECT_NE(dribble, nullptr);
    // The first owner lets go before the second takes over, so the option is deleted exactly once.
    option.release();
    std::unique_ptr<DribbleRLOption> result(dribble);
    EXPECT_EQ(stderrOf([&] {
                for (auto const& p : parameters) result->setParameter(p.first, p.second);
              }),
              "");
    return result;
  }

  // The own player at the origin facing bodyDir with the given stamina, and the ball; PLAY_ON.
  static Situation scene(double stamina, Vector const& ball, Vector const& ballVel, double bodyDir = 10.0) {
    confidence const sure(100, 0.0, 1.0);
    Situation s(100, 100, PLAY_ON);
    s.setPlayer(Player(ME, Vector(0.0, 0.0), Vector(0.0, 0.0), bodyDir, bodyDir, pointToStruct(), UNDEF_PLAYER, 0,
                       VIEW_NORMAL, VIEW_HIGH, stamina, 1.0, 1.0, false, sure, sure, sure, sure, sure, sure, sure,
                       sure, true, true));
    // A single opponent behind the own player, about 22.4 m away (the root of 20² + 10²).
    s.setPlayer(Player(OPPONENT_7, Vector(-20.0, 10.0), Vector(0.0, 0.0), 0.0, 0.0, pointToStruct(), UNDEF_PLAYER, 0,
                       VIEW_NORMAL, VIEW_HIGH, 4000.0, 1.0, 1.0, false, sure, sure, sure, sure, sure, sure, sure,
                       sure, true, true));
    s.setBall(Ball(ball, ballVel, sure, sure));
    return s;
  }
  // The usual scene: the ball 0.95 m ahead, rolling on at 0.6 along x.
  static Situation dribbleScene(double margin) {
    // A margin of 500 gives a stamina of 1701. Only the stamina differs between these scenes; ball
    // and player stay the same, so the ball features do too.
    return scene(STAMINA_RESERVE + margin, Vector(0.9, 0.3), Vector(0.6, 0.0));
  }

  // The greedy action of a slot, turned into the command for the situation.
  static std::string greedyCommand(RLInterface::Slot const& slot, int best, Situation const& s) {
    // The index must be the action which the loaded skill prefers: 0 for the fast slot, 2 for the
    // slow one and 1 for the heterogeneous one. The cast relies on the slot's actions being
    // meta-actions.
    auto const* action = static_cast<MetaAction const*>(slot.valueFunction->actions[static_cast<std::size_t>(best)]);
    return action->calculateAction(s).commandString();
  }
  static std::string holdBallCommand(Situation const& s) {
    // Works on a copy, so the caller's situation is the same when it is used again for the option
    // or another comparison.
    Situation copy(s);
    return Skill::holdBall(copy, ME).commandString();
  }
  // Puts every slot's state at the lower ends of its ranges, so that a later question shows.
  void clearStates() const {
    // The returned meta-actions are dropped; the calls are made because asking overwrites the
    // slot's state.
    rl->getDribbleStdSlowMetaAction(-9.0, -9.0, -9.0, -9.0, 0.0, -9.0);
    rl->getDribbleStdFastMetaAction(-9.0, -9.0, -9.0, -9.0, 0.0, -9.0);
    rl->getDribbleHeteroFastMetaAction(-9.0, -9.0, -9.0, -9.0, 0.0, -9.0, -9.0);
  }
  // Every slot's state values, to tell which slot was asked.
  std::vector<std::vector<double>> states() const {
    // The order is part of the contract: 0 slow, 1 fast, 2 heterogeneous. Tests index the result
    // with these numbers.
    return {learningtest::valuesOf(rl->dribbleStdSlow.state), learningtest::valuesOf(rl->dribbleStdFast.state),
            learningtest::valuesOf(rl->dribbleHeteroFast.state)};
  }
  // The recorded heterogeneous type 3 for the own player.
  static void makeMeType3() {
    std::ifstream in(fixturePath("synch/player-field.txt"));
    std::string line;
    while (std::getline(in, line)) {
      // The closing bracket after the 3 keeps ids such as 30 from matching. The first two
      // characters of the recorded line are not part of the message and are cut off before
      // parsing.
      if (line.rfind("< (player_type (id 3)", 0) == 0) {
        ASSERT_TRUE(PlayerTypes::instance()->parsePlayerTypeMessage(line.substr(2)));
      }
    }
    // The table of slots is indexed from the first team mate, hence the difference of the two ids.
    PlayerTypes::instance()->typeOfSlot[ME - TEAMMATE_1] = 3;
  }

  DefaultServerSettings settings;
  Configuration* conf = nullptr;
  AnalyzerPool pool;
  Formation formation{shippedFormation()};
  WorldModel worldModel;
  // Declared after the world model, formation and pool, because members are constructed in this
  // order and the neck is given all three.
  Neck neck{worldModel, formation, pool};
  // The same instance that the option asks, so swapping a slot or reading its state here concerns
  // the option too.
  RLInterface* rl = RLInterface::instance();
};

// RL_FAST is the type before any execute; it names no particular skill yet and is resolved by the
// first cycle. The target returned is the option's own member, not a copy.
TEST_F(DribbleRLOptionTest, Defaults) {
  std::unique_ptr<DribbleRLOption> option = make();
  EXPECT_EQ(option->dribbleType, Skill::RL_FAST);
  EXPECT_DOUBLE_EQ(option->staminaLimit, STAMINA_RESERVE);
  EXPECT_EQ(option->getTarget(), &option->target);
  EXPECT_EQ(option->target.id, VectorTargetId::DRIBBLE_PATH);
}

TEST_F(DribbleRLOptionTest, StandardPlayerAsksTheFastStandardSkill) {
  std::unique_ptr<DribbleRLOption> option = make({{"dribbleType", "RL_FAST"}});
  Situation const s = dribbleScene(500.0);
  // Taken before execute, so that an unchanged state afterwards shows a slot was left alone.
  std::vector<std::vector<double>> const before = states();
  std::string const command = option->execute(s, neck).commandString();
  // For a player of the standard type, execute replaces RL_FAST in the option itself, so the
  // resolved type stays for later cycles.
  EXPECT_EQ(option->dribbleType, Skill::RL_STD_FAST);

  RLInterface::Slot const& fast = rl->dribbleStdFast;
  EXPECT_DOUBLE_EQ(learningtest::valueOf(fast, 0), s.relBall.pos.x);
  EXPECT_DOUBLE_EQ(learningtest::valueOf(fast, 1), s.relBall.pos.y);
  EXPECT_DOUBLE_EQ(learningtest::valueOf(fast, 2), 0.6);
  EXPECT_DOUBLE_EQ(learningtest::valueOf(fast, 3), 0.0);
  // Ball direction 0 against the body's 10: -10, passed on as 350.
  EXPECT_DOUBLE_EQ(learningtest::valueOf(fast, 4), 350.0);
  // The same angle as a signed deviation: 350 is 10 degrees short of a full turn, so -10. It lies
  // within the limit of 20 and passes uncut.
  EXPECT_DOUBLE_EQ(learningtest::valueOf(fast, 5), -10.0);
  // After a dash of 100 (0.6 m along 10°) the ball at (1.5, 0.3) is 0.930 m away.
  EXPECT_NEAR(learningtest::valueOf(fast, 6), std::hypot(1.5 - 0.6 * std::cos(M_PI / 18.0),
                                                         0.3 - 0.6 * std::sin(M_PI / 18.0)) - 1.085,
              1e-4);
  EXPECT_EQ(command, greedyCommand(fast, 0, s));
  // The other two skills were not asked.
  std::vector<std::vector<double>> const after = states();
  EXPECT_EQ(after[0], before[0]);
  EXPECT_EQ(after[2], before[2]);
}

// With the default type RL_FAST a player of another type gets the heterogeneous skill. Its ball
// position is divided by the player's own kickable area, and value 6 is here a speed scale, not
// the distance margin of the standard skill.
TEST_F(DribbleRLOptionTest, HeterogeneousPlayerAsksTheHeteroSkillInItsOwnScale) {
  makeMeType3();
  PlayerTypes const* types = PlayerTypes::instance();
  double const kickArea = types->params[PlayerTypes::KICKABLE_AREA][3];
  // The way this type covers in three dashes from rest, divided by the way of type 0. Above 1 the
  // player is faster than the standard one.
  double const scale = types->getMaxDistAfterSteps(3, 3, 0.0) / types->getMaxDistAfterSteps(0, 3, 0.0);
  // Were the two kickable areas equal, dividing by the wrong one would go unnoticed. The two
  // bounds below confirm that the recorded type gives a moderate scale.
  ASSERT_NE(kickArea, types->params[PlayerTypes::KICKABLE_AREA][0]);
  ASSERT_GT(scale, 0.7);
  ASSERT_LT(scale, 1.5);

  std::unique_ptr<DribbleRLOption> option = make();
  Situation const s = dribbleScene(500.0);
  std::vector<std::vector<double>> const before = states();
  std::string const command = option->execute(s, neck).commandString();
  EXPECT_EQ(option->dribbleType, Skill::RL_HETERO_FAST);
  RLInterface::Slot const& hetero = rl->dribbleHeteroFast;
  EXPECT_DOUBLE_EQ(learningtest::valueOf(hetero, 0), s.relBall.pos.x / kickArea);
  EXPECT_DOUBLE_EQ(learningtest::valueOf(hetero, 1), s.relBall.pos.y / kickArea);
  EXPECT_DOUBLE_EQ(learningtest::valueOf(hetero, 4), 350.0);
  EXPECT_DOUBLE_EQ(learningtest::valueOf(hetero, 6), scale);
  EXPECT_EQ(command, greedyCommand(hetero, 1, s));
  std::vector<std::vector<double>> const after = states();
  EXPECT_EQ(after[0], before[0]);
  EXPECT_EQ(after[1], before[1]);
}

// Only the general RL_FAST depends on the player type. A type that already names the standard
// skill is not exchanged, although the player has type 3.
TEST_F(DribbleRLOptionTest, StandardFastGivenDirectlyIsKeptByAHeterogeneousPlayer) {
  makeMeType3();
  std::unique_ptr<DribbleRLOption> option = make({{"dribbleType", "RL_STD_FAST"}});
  Situation const s = dribbleScene(500.0);
  EXPECT_EQ(option->execute(s, neck).commandString(), greedyCommand(rl->dribbleStdFast, 0, s));
  EXPECT_EQ(option->dribbleType, Skill::RL_STD_FAST);
}

// The type a cycle uses, and which skill (or the hold-ball) answers.
TEST_F(DribbleRLOptionTest, DribbleTypeResolutionSticks) {
  // One cycle: the stamina margin going in, the type the option must have afterwards and who must
  // have answered.
  struct Step {
    double margin;
    Skill::DRIBBLE_TYPE_ENUM type;
    int slot;  // 0 slow, 1 fast, -1 hold the ball
  };
  // The steps of a row run on one option, so each starts with the type that the step before left
  // behind.
  struct Row {
    char const* given;
    std::vector<Step> steps;
  } const rows[] = {
      // Below 100 the fast dribble turns slow for good; short of stamina it holds the ball.
      {"RL_FAST", {{500.0, Skill::RL_STD_FAST, 1}, {99.0, Skill::RL_STD_SLOW, 0}, {1000.0, Skill::RL_STD_SLOW, 0},
                   {44.0, Skill::RL_STD_SLOW, -1}, {45.0, Skill::RL_STD_SLOW, 0}}},
      {"RL_FAST", {{30.0, Skill::RL_STD_SLOW, -1}}},
      {"RL_SLOW", {{500.0, Skill::RL_STD_SLOW, 0}}},
      {"RL_STD_SLOW", {{30.0, Skill::RL_STD_SLOW, -1}}},
      {"RL_STD_FAST", {{99.0, Skill::RL_STD_SLOW, 0}}},
  };
  for (Row const& row : rows) {
    // A fresh option for each row, kept through its steps. In the first row margin 99 turns the
    // type slow, and the following 1000 does not turn it back. Margin 44 then holds the ball while
    // 45 dribbles again, so holding, unlike the change to slow, does not stick.
    std::unique_ptr<DribbleRLOption> option = make({{"dribbleType", row.given}});
    for (Step const& step : row.steps) {
      Situation const s = dribbleScene(step.margin);
      // The ball features are equal in all steps. Without this reset a slot asked in the previous
      // step would already hold them, and asking it again, for instance at margin 44 after 1000,
      // would leave no trace.
      clearStates();
      std::vector<std::vector<double>> const before = states();
      std::string const command = option->execute(s, neck).commandString();
      std::string const label = std::string(row.given) + " at margin " + std::to_string(step.margin);
      EXPECT_EQ(option->dribbleType, step.type) << label;
      if (step.slot < 0) {
        EXPECT_EQ(command, holdBallCommand(s)) << label;
        // Holding the ball must not ask any skill, not even to drop its answer.
        EXPECT_EQ(states(), before) << label;
      } else {
        RLInterface::Slot const& asked = step.slot == 0 ? rl->dribbleStdSlow : rl->dribbleStdFast;
        EXPECT_EQ(command, greedyCommand(asked, step.slot == 0 ? 2 : 0, s)) << label;
        // The reset put this value at its lower end, so finding the ball's position there proves
        // that the slot was asked in this step.
        EXPECT_DOUBLE_EQ(learningtest::valueOf(asked, 0), s.relBall.pos.x) << label;
        // 1 - slot is the other standard skill: 1 when the slow one was asked, 0 when the fast one
        // was. Index 2 below is the heterogeneous skill.
        EXPECT_EQ(states()[1 - step.slot], before[1 - step.slot]) << label;
        EXPECT_EQ(states()[2], before[2]) << label;
      }
    }
  }
}

// The learned skills see the ball on the positive side only. When its relative y is negative, y
// and the angles change sign together, so the geometry stays consistent.
TEST_F(DribbleRLOptionTest, BallOnTheNegativeSideMirrorsTheFeatures) {
  std::unique_ptr<DribbleRLOption> option = make({{"dribbleType", "RL_STD_FAST"}});
  // Body direction 0; the ball at relative y -0.5 rolls off at 30°.
  Situation const s = scene(STAMINA_RESERVE + 500.0, Vector(0.5, -0.5),
                            Vector(0.4, 30.0, Vector::POLAR, Vector::DEGREES), 0.0);
  option->execute(s, neck);
  // Mirrored from -0.5.
  EXPECT_DOUBLE_EQ(learningtest::valueOf(rl->dribbleStdFast, 1), 0.5);
  // (The velocity's direction comes from the angle tables.)
  EXPECT_NEAR(learningtest::valueOf(rl->dribbleStdFast, 4), 330.0, 1e-3);
  // Mirroring turns 30 degrees into -30, which is 330 as an angle; as a deviation it is cut at
  // -20.
  EXPECT_DOUBLE_EQ(learningtest::valueOf(rl->dribbleStdFast, 5), -20.0);

  // Relative y -2 goes in as 2 (the skill keeps it at its upper end); the kick
  // of the learned action cannot reach that ball and says so.
  stderrOf([&] { option->execute(scene(STAMINA_RESERVE + 500.0, Vector(0.5, -2.0), Vector(0.4, 0.0), 0.0), neck); });
  EXPECT_DOUBLE_EQ(learningtest::valueOf(rl->dribbleStdFast, 1), 1.085);
}

// A vector made without arguments is the undefined velocity. The option must neither complain
// about it nor refuse to dribble, and the skill's ranges turn it into ordinary numbers.
TEST_F(DribbleRLOptionTest, UnknownBallVelocityGoesInAsTheUndefinedValue) {
  std::unique_ptr<DribbleRLOption> option = make({{"dribbleType", "RL_STD_FAST"}});
  Situation const s = scene(STAMINA_RESERVE + 500.0, Vector(0.5, -0.5), Vector());
  std::string const err = stderrOf([&] { option->execute(s, neck); });
  EXPECT_EQ(err, "");
  // The largest double, clamped: the upper ends; the deviation's cut takes 20 for it.
  EXPECT_DOUBLE_EQ(learningtest::valueOf(rl->dribbleStdFast, 2), 1.5);
  EXPECT_DOUBLE_EQ(learningtest::valueOf(rl->dribbleStdFast, 4), 360.0);
  EXPECT_DOUBLE_EQ(learningtest::valueOf(rl->dribbleStdFast, 5), 20.0);
}

// Mend: without a meta-action the ball is held; nothing is dereferenced.
TEST_F(DribbleRLOptionTest, EmptySlotHoldsTheBall) {
  // The pointer to member lets one loop empty a different slot for each row.
  struct Row {
    RLInterface::Slot RLInterface::*slot;
    char const* type;
    bool hetero;
  } const rows[] = {
      {&RLInterface::dribbleStdFast, "RL_STD_FAST", false},
      {&RLInterface::dribbleStdSlow, "RL_STD_SLOW", false},
      {&RLInterface::dribbleHeteroFast, "RL_FAST", true},
  };
  for (Row const& row : rows) {
    // The player type stays changed for the rest of the test, so the heterogeneous row comes last.
    if (row.hetero) makeMeType3();
    RLInterface::Slot empty;
    // Puts an empty slot in place of the loaded one, whose content waits in the local variable.
    std::swap(rl->*row.slot, empty);
    std::unique_ptr<DribbleRLOption> option = make({{"dribbleType", row.type}});
    // Margin 500 is far above the 45 needed for dribbling, so the ball is held because of the
    // empty slot and not for lack of stamina.
    Situation const s = dribbleScene(500.0);
    std::string const command = option->execute(s, neck).commandString();
    // The loaded skill goes back before the check, since the slot belongs to the shared instance
    // and later rows and tests use it.
    std::swap(rl->*row.slot, empty);
    EXPECT_EQ(command, holdBallCommand(s)) << row.type;
  }
}

// The type is written straight into the field, past setParameter, to reach the branch for types
// that are no learned dribble. The option then writes one error line and still returns a usable
// command.
TEST_F(DribbleRLOptionTest, OtherTypesAreAProblemAndHoldTheBall) {
  std::unique_ptr<DribbleRLOption> option = make();
  option->dribbleType = Skill::FAST;
  Situation const s = dribbleScene(500.0);
  std::string command;
  EXPECT_EQ(stderrOf([&] { command = option->execute(s, neck).commandString(); }),
            errorLine("execute", "Problem in DribbleRLOption!", 5));
  EXPECT_EQ(command, holdBallCommand(s));
}

// Mend: degenerate tables (no standard reach in three dashes) give the scale 1.
TEST_F(DribbleRLOptionTest, ZeroStandardReachGivesSpeedScaleOne) {
  makeMeType3();
  PlayerTypes* types = PlayerTypes::instance();
  // The entry for type 0, three dashes and speed 0 is cleared at every stamina level, so the reach
  // is 0 whichever level is looked up. The assertion below confirms that the divisor of the scale
  // really is 0.
  for (int level = 0; level < PlayerTypes::STAMINA_LEVELS; ++level) {
    types->playerDistTable[level][0][3][PlayerTypes::speedIndex(0.0)] = 0.0;
  }
  ASSERT_EQ(types->getMaxDistAfterSteps(0, 3, 0.0), 0.0);
  // The default RL_FAST with player type 3 leads to the heterogeneous skill, the one that takes
  // the scale.
  make()->execute(dribbleScene(500.0), neck);
  EXPECT_DOUBLE_EQ(learningtest::valueOf(rl->dribbleHeteroFast, 6), 1.0);
}

TEST_F(DribbleRLOptionTest, ParameterLines) {
  // The name and value to set, the type expected afterwards and the exact error text, which is
  // empty for an accepted value.
  struct Row {
    char const* name;
    char const* value;
    Skill::DRIBBLE_TYPE_ENUM type;
    std::string err;
  } const rows[] = {
      {"dribbleType", "RL_SLOW", Skill::RL_SLOW, ""},
      {"dribbleType", "RL_STD_SLOW", Skill::RL_STD_SLOW, ""},
      {"dribbleType", "RL_STD_FAST", Skill::RL_STD_FAST, ""},
      {"dribbleType", "RL_HETERO_FAST", Skill::RL_HETERO_FAST, ""},
      {"dribbleType", "SAFE", Skill::RL_FAST,
       errorLine("setParameter", "invalid dribbleType ( 1 ) for DribbleRLOption\n", 5)},
      {"dribbleType", "rl_fast", Skill::RL_FAST,
       errorLine("setParameter", "invalid dribbleType ( 3 ) for DribbleRLOption\n", 5)},
      {"foo", "RL_SLOW", Skill::RL_STD_SLOW,
       errorLine("setParameter", "unknown OptionParameterName: \"foo\" in DribbleRLOption", 5)},
  };
  for (Row const& row : rows) {
    // Starting from RL_STD_SLOW separates the two kinds of error: an invalid value puts the type
    // back to RL_FAST, while an unknown name leaves RL_STD_SLOW in place. Names are
    // case-sensitive, so "rl_fast" is invalid.
    std::unique_ptr<DribbleRLOption> option = make({{"dribbleType", "RL_STD_SLOW"}});
    EXPECT_EQ(stderrOf([&] { option->setParameter(row.name, row.value); }), row.err) << row.value;
    EXPECT_EQ(option->dribbleType, row.type) << row.value;
    // No row may touch the stamina limit, whether its line was accepted or not.
    EXPECT_DOUBLE_EQ(option->staminaLimit, STAMINA_RESERVE) << row.value;
  }
  // The limit can be given as a fraction and replaces the default taken from the configuration.
  std::unique_ptr<DribbleRLOption> option = make({{"staminaLimit", "900.5"}});
  EXPECT_DOUBLE_EQ(option->staminaLimit, 900.5);
}

}  // namespace
