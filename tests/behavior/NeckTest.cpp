/*
 * Checks the Neck class, which holds where the player looks and how wide, and turns that into view
 * and neck commands. One group of tests covers the setters, the name lookups and the static width
 * rules, which need no world model content; the other fills a model's history, because
 * setViewBehavior and the commands read its newest situation. Both depend on settings in
 * process-wide singletons, which the fixture sets before each test and for the most part puts back
 * afterwards. Situations are built by hand, with the own player at the origin, so the x coordinate
 * of the ball is also its distance.
 */
#include "behavior/Neck.h"

#include "analyzer/AnalyzerPool.h"
#include "player/Configuration.h"
#include "player/Log.h"
#include "support/player/ShippedFormation.h"
#include "worldmodel/Field.h"
#include "worldmodel/PlayerTypes.h"
#include "worldmodel/Situation.h"
#include "worldmodel/WorldModel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <limits>
#include <string>

namespace {

PLAYER_ID const ME = TEAMMATE_5;

// An empty world model for what does not read the newest situation.
WorldModel const& emptyWorldModel() {
  static WorldModel const model;
  return model;
}

// Configuration outlives the single test, so the values changed here are saved first and restored
// in TearDown; otherwise one test's visible angle would reach the next.
class NeckTest : public ::testing::Test {
protected:
  void SetUp() override {
    Log::instance()->playerNumber = 7;
    conf = Configuration::instance();
    saved.myId = conf->myId;
    saved.side = conf->playingSide;
    saved.synch = conf->synchSeeConfirmed;
    saved.visibleAngle = conf->visible_angle;
    conf->myId = ME;
    conf->playingSide = 0;
    conf->synchSeeConfirmed = false;
    PlayerTypes* const types = PlayerTypes::instance();
    // Gives each slot type 0, the type whose kickable area kickableArea() reads, so the distances
    // computed in the tests fit the players placed by player().
    std::fill(std::begin(types->typeOfSlot), std::end(types->typeOfSlot), 0);
    types->init();
  }
  void TearDown() override {
    conf->myId = saved.myId;
    conf->playingSide = saved.side;
    conf->synchSeeConfirmed = saved.synch;
    conf->visible_angle = saved.visibleAngle;
  }

  // A type-0 player standing still.
  static Player player(PLAYER_ID id, Vector const& pos) {
    confidence const sure(0, 0.1, 1.0);
    confidence const staminaUnknown(0, 0.0, 0.0);
    return Player(id, pos, Vector(0, 0), 0.0, 0.0, pointToStruct(), UNDEF_PLAYER, 0, VIEW_NORMAL,
                  VIEW_HIGH, 8000.0, 1.0, 1.0, false, sure, sure, sure, sure, sure, sure, sure,
                  staminaUnknown, true, true);
  }

  // The own player at the origin, the ball resting at `ball`.
  static Situation situationWithBall(Vector const& ball) {
    Situation s(10, 10, PLAY_ON);
    s.setPlayer(player(ME, Vector(0, 0)));
    s.setBall(Ball(ball, Vector(0, 0), confidence(0, 0.1, 1.0), confidence(0, 0.1, 1.0)));
    return s;
  }

  // params is indexed by parameter first and by player type second. It is read after SetUp has
  // called init().
  static double kickableArea() {
    return PlayerTypes::instance()->params[PlayerTypes::KICKABLE_AREA][0];
  }

  AnalyzerPool pool;
  Configuration* conf = nullptr;
  struct {
    PLAYER_ID myId;
    int side;
    bool synch;
    double visibleAngle;
  } saved{};
};

// Builds the complete error line of a refused setter. form is the number of the overload as it
// appears in the message, so "2" and 4 give "Neck::setNeckBehavior 2--> called with wrong behavior
// : 4".
std::string refusal(std::string const& form, int behavior) {
  return "EE: player(7) function(setNeckBehavior) : Neck::setNeckBehavior " + form +
         "--> called with wrong behavior : " + std::to_string(behavior) + "\n";
}

TEST_F(NeckTest, StartsLookingStraightWithNormalHighView) {
  Neck const neck(emptyWorldModel(), shippedFormation(), pool);
  EXPECT_EQ(neck.neckBehavior, Neck::TO_CENTER);
  EXPECT_EQ(neck.neckAlignment, Neck::CENTER);
  EXPECT_EQ(neck.viewWidth, VIEW_NORMAL);
  EXPECT_EQ(neck.viewQuality, VIEW_HIGH);
  // Player, target and position start undefined. The setter test relies on this when it checks
  // that a refused call stored nothing.
  EXPECT_FALSE(neck.neckPos.isDefined());
  EXPECT_EQ(neck.neckPlayer, UNDEF_PLAYER);
  EXPECT_EQ(neck.neckTarget.id, VectorTargetId::UNKNOWN);
  EXPECT_EQ(&neck.neckTarget.pool, &pool);
  EXPECT_TRUE(neck.oscillationSide);
  EXPECT_EQ(neck.defaultOverlap, 10.0);
  EXPECT_EQ(neck.minOscillationOverlap, 20.0);
  EXPECT_EQ(neck.overlap, 10.0);
  EXPECT_EQ(neck.lastAlignmentTime, UniTime::startTime);
}

// Without confirmed synchronous seeing, the narrow and normal widths follow the configured angle:
// 100 gives 50 and 100 * 1 / 2 is also how 90 gives 45. With it they are fixed, so an angle of 100
// still gives 120 for the normal width. Wide is 180 in both modes.
TEST_F(NeckTest, ViewConeAngles) {
  struct Case {
    bool synch;
    double visibleAngle;
    VIEW_WIDTH width;
    double degrees;
  };
  Case const cases[] = {
      {false, 90.0, VIEW_NARROW, 45.0}, {false, 90.0, VIEW_NORMAL, 90.0},
      {false, 90.0, VIEW_WIDE, 180.0},  {false, 100.0, VIEW_NARROW, 50.0},
      {true, 90.0, VIEW_NARROW, 60.0},  {true, 90.0, VIEW_NORMAL, 120.0},
      {true, 90.0, VIEW_WIDE, 180.0},   {true, 100.0, VIEW_NORMAL, 120.0},
  };
  for (Case const& c : cases) {
    conf->synchSeeConfirmed = c.synch;
    conf->visible_angle = c.visibleAngle;
    EXPECT_EQ(Neck::viewWidth2Deg(c.width), c.degrees)
        << c.synch << " " << c.visibleAngle << " " << c.width;
  }
}

// Each name goes through all three lookups, and a lookup that does not know it returns its own
// fallback: 12 for behaviour, 5 for alignment, 6 for view. "TO_BALL" thus gives 5, 5, 6, where
// only the first 5 is a hit. Case matters, so "to_ball" and "narrow" get fallbacks throughout. The
// enum values are written as plain numbers, so renumbering an enum fails here.
TEST_F(NeckTest, NamesOfTheBehaviourFile) {
  struct Case {
    std::string name;
    int behavior;
    int alignment;
    int view;
  };
  Case const cases[] = {
      {"TO_CENTER", 0, 5, 6},     {"TO_TARGET", 3, 5, 6},
      {"TO_BALL", 5, 5, 6},       {"BALL_AND_GOALIE", 11, 5, 6},
      {"AUTO", 12, 4, 6},         {"to_ball", 12, 5, 6},
      {"", 12, 5, 6},             {"CENTER", 12, 0, 6},
      {"OSCILLATE", 12, 3, 6},    {"foo", 12, 5, 6},
      {"NARROW", 12, 5, 0},       {"AUTO_WIDTH", 12, 5, 3},
      {"GOALIE_POSITION_WIDTH", 12, 5, 5}, {"narrow", 12, 5, 6},
  };
  for (Case const& c : cases) {
    EXPECT_EQ(Neck::getNeckBehavior(c.name), c.behavior) << c.name;
    EXPECT_EQ(Neck::getNeckAlignment(c.name), c.alignment) << c.name;
    EXPECT_EQ(Neck::getViewBehavior(c.name), c.view) << c.name;
  }
}

// Tries each overload with each value from -1 to 14, one step beyond the valid range 0 to 13 at
// both ends. A behaviour that needs a player, a target or a position is accepted only by the
// overload that supplies it.
TEST_F(NeckTest, EachSetterFormTakesOnlyItsBehaviours) {
  // form: 1 none, 2 player, 3 target, 4 position
  for (int form = 1; form <= 4; ++form) {
    for (int behavior = -1; behavior <= 14; ++behavior) {
      Neck neck(emptyWorldModel(), shippedFormation(), pool);
      // Puts the neck into a state that differs from both the defaults and the values set below,
      // so that a refused call which changed something would be noticed.
      neck.setNeckBehavior(Neck::TO_BALL, Neck::LEFT, 30.0);
      auto const b = static_cast<Neck::NECK_BEHAVIOR>(behavior);
      bool accepted = false;
      ::testing::internal::CaptureStderr();
      switch (form) {
        case 1:
          neck.setNeckBehavior(b, Neck::OSCILLATE, 25.0);
          // 3, 4 and 6 are the behaviours that need an extra argument, so the form without one
          // refuses them.
          accepted = behavior >= 0 && behavior <= 13 && behavior != 3 && behavior != 4 &&
                     behavior != 6;
          break;
        case 2:
          neck.setNeckBehavior(b, Neck::OSCILLATE, 25.0, TEAMMATE_9);
          accepted = behavior == Neck::TO_PLAYER;
          break;
        case 3:
          neck.setNeckBehavior(b, Neck::OSCILLATE, 25.0, VectorTargetId::MARK);
          accepted = behavior == Neck::TO_TARGET;
          break;
        case 4:
          neck.setNeckBehavior(b, Neck::OSCILLATE, 25.0, Vector(7.0, 8.0));
          accepted = behavior == Neck::TO_POS;
          break;
      }
      std::string const err = ::testing::internal::GetCapturedStderr();
      SCOPED_TRACE("form " + std::to_string(form) + ", behaviour " + std::to_string(behavior));
      if (accepted) {
        EXPECT_EQ(err, "");
        EXPECT_EQ(neck.neckBehavior, behavior);
        EXPECT_EQ(neck.neckAlignment, Neck::OSCILLATE);
        EXPECT_EQ(neck.overlap, 25.0);
      } else {
        EXPECT_EQ(err, refusal(std::to_string(form), behavior));
        // A refusal is complete: behaviour, alignment and overlap all keep the values from the
        // first call, not just the behaviour.
        EXPECT_EQ(neck.neckBehavior, Neck::TO_BALL);
        EXPECT_EQ(neck.neckAlignment, Neck::LEFT);
        EXPECT_EQ(neck.overlap, 30.0);
      }
      // The extra argument is stored only by the form that takes it and only on success. In the
      // other cases the three fields still hold the undefined values the new neck started with.
      EXPECT_EQ(neck.neckPlayer, accepted && form == 2 ? TEAMMATE_9 : UNDEF_PLAYER);
      EXPECT_EQ(neck.neckTarget.id,
                accepted && form == 3 ? VectorTargetId::MARK : VectorTargetId::UNKNOWN);
      EXPECT_EQ(neck.neckPos, accepted && form == 4 ? Vector(7.0, 8.0) : Vector());
    }
  }
}

// Spells out the error line in full, which also pins the wording that refusal() assembles for the
// test above. TO_POS needs a position, so the form with a player must refuse it and keep the
// starting state.
TEST_F(NeckTest, RefusedPlayerFormWithToPos) {
  Neck neck(emptyWorldModel(), shippedFormation(), pool);
  ::testing::internal::CaptureStderr();
  neck.setNeckBehavior(Neck::TO_POS, Neck::CENTER, 10.0, TEAMMATE_3);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "EE: player(7) function(setNeckBehavior) : Neck::setNeckBehavior 2--> called with "
            "wrong behavior : 4\n");
  EXPECT_EQ(neck.neckBehavior, Neck::TO_CENTER);
  EXPECT_EQ(neck.neckPlayer, UNDEF_PLAYER);
}

// Only the largest double stands for "no overlap given" and is replaced by 10. Zero, negative and
// very large values such as 1e300 are stored as they are, without limits.
TEST_F(NeckTest, MissingOverlapMeansTheDefault) {
  Neck neck(emptyWorldModel(), shippedFormation(), pool);
  struct Case {
    double overlap;
    double stored;
  };
  Case const cases[] = {{std::numeric_limits<double>::max(), 10.0},
                        {0.0, 0.0},
                        {-5.0, -5.0},
                        {1e300, 1e300}};
  for (Case const& c : cases) {
    neck.setNeckBehavior(Neck::NO_NECK_BEHAVIOR, Neck::CENTER, c.overlap);
    EXPECT_EQ(neck.overlap, c.stored) << c.overlap;
    EXPECT_EQ(neck.neckBehavior, Neck::NO_NECK_BEHAVIOR);
  }
  // The form with a position follows the same rule, here with the named constant.
  neck.setNeckBehavior(Neck::TO_POS, Neck::CENTER, UNDEF_DOUBLE, Vector(1, 1));
  EXPECT_EQ(neck.overlap, 10.0);
}

// Being at the ball ends between 1.9 and 2.1 beyond the kickable area. Take AUTO_WIDTH at distance
// 20: alone the width is normal, with a player at 1.9 it is narrow, at 2.1 normal again.
// INTERCEPT_WIDTH narrows only for an opponent, not for a teammate, and stays normal at 40.
// GOALIE_POSITION_WIDTH is already wide at 40, where the automatic width is still normal at 49.
// NO_VIEW_BEHAVIOR gives the same widths as AUTO_WIDTH at 10 and 60.
TEST_F(NeckTest, ViewWidthRulesByBallDistanceAndPlayersAtTheBall) {
  double const near = kickableArea() + 1.9;  // counts as at the ball
  double const far = kickableArea() + 2.1;   // does not
  struct Case {
    Neck::VIEW_BEHAVIOR behavior;
    double ballX;
    PLAYER_ID other;  // UNDEF_PLAYER: nobody else
    double otherDistance;
    VIEW_WIDTH width;
  };
  Case const cases[] = {
      {Neck::NARROW, 60.0, UNDEF_PLAYER, 0.0, VIEW_NARROW},
      {Neck::NORMAL, 5.0, UNDEF_PLAYER, 0.0, VIEW_NORMAL},
      {Neck::WIDE, 5.0, UNDEF_PLAYER, 0.0, VIEW_WIDE},
      {Neck::AUTO_WIDTH, 10.0, UNDEF_PLAYER, 0.0, VIEW_NARROW},
      {Neck::AUTO_WIDTH, 20.0, UNDEF_PLAYER, 0.0, VIEW_NORMAL},
      {Neck::AUTO_WIDTH, 20.0, OPPONENT_4, near, VIEW_NARROW},
      {Neck::AUTO_WIDTH, 20.0, OPPONENT_4, far, VIEW_NORMAL},
      {Neck::AUTO_WIDTH, 20.0, TEAMMATE_2, near, VIEW_NARROW},
      {Neck::AUTO_WIDTH, 30.0, OPPONENT_4, near, VIEW_NORMAL},
      {Neck::AUTO_WIDTH, 49.0, UNDEF_PLAYER, 0.0, VIEW_NORMAL},
      {Neck::AUTO_WIDTH, 60.0, UNDEF_PLAYER, 0.0, VIEW_WIDE},
      {Neck::NO_VIEW_BEHAVIOR, 60.0, UNDEF_PLAYER, 0.0, VIEW_WIDE},
      {Neck::NO_VIEW_BEHAVIOR, 10.0, UNDEF_PLAYER, 0.0, VIEW_NARROW},
      {Neck::INTERCEPT_WIDTH, 14.0, UNDEF_PLAYER, 0.0, VIEW_NARROW},
      {Neck::INTERCEPT_WIDTH, 20.0, OPPONENT_4, near, VIEW_NARROW},
      {Neck::INTERCEPT_WIDTH, 20.0, TEAMMATE_2, near, VIEW_NORMAL},
      {Neck::INTERCEPT_WIDTH, 20.0, UNDEF_PLAYER, 0.0, VIEW_NORMAL},
      {Neck::INTERCEPT_WIDTH, 40.0, OPPONENT_4, near, VIEW_NORMAL},
      {Neck::GOALIE_POSITION_WIDTH, 19.0, UNDEF_PLAYER, 0.0, VIEW_NARROW},
      {Neck::GOALIE_POSITION_WIDTH, 25.0, OPPONENT_4, near, VIEW_NARROW},
      {Neck::GOALIE_POSITION_WIDTH, 25.0, UNDEF_PLAYER, 0.0, VIEW_NORMAL},
      {Neck::GOALIE_POSITION_WIDTH, 40.0, UNDEF_PLAYER, 0.0, VIEW_WIDE},
  };
  for (Case const& c : cases) {
    Situation s = situationWithBall(Vector(c.ballX, 0.0));
    // The other player stands beside the ball with the same x, so its distance to the ball is
    // exactly otherDistance.
    if (c.other != UNDEF_PLAYER) s.setPlayer(player(c.other, Vector(c.ballX, c.otherDistance)));
    // The last argument is what an unknown behaviour would get back; the rows here all use known
    // ones.
    EXPECT_EQ(Neck::viewWidthFor(c.behavior, s, VIEW_WIDE), c.width)
        << c.behavior << " ball " << c.ballX << " other " << c.other;
  }
}

// The situation has no ball, so no distance can be compared and each rule ends in its last case.
// The width passed in differs from the expected one in these three calls, which shows that the
// result comes from the rule.
TEST_F(NeckTest, ViewWidthOfAnUndefinedBallOrAnUnknownBehaviour) {
  Situation s(10, 10, PLAY_ON);
  s.setPlayer(player(ME, Vector(0, 0)));
  // No bound is passed without a distance.
  EXPECT_EQ(Neck::viewWidthFor(Neck::AUTO_WIDTH, s, VIEW_NORMAL), VIEW_WIDE);
  EXPECT_EQ(Neck::viewWidthFor(Neck::INTERCEPT_WIDTH, s, VIEW_WIDE), VIEW_NORMAL);
  EXPECT_EQ(Neck::viewWidthFor(Neck::GOALIE_POSITION_WIDTH, s, VIEW_NARROW), VIEW_WIDE);
  // For a number outside the enum the width passed in is returned unchanged. 7 lies directly
  // behind 6, the value an unknown view name is given.
  for (int unknown : {7, 100, -1}) {
    EXPECT_EQ(Neck::viewWidthFor(static_cast<Neck::VIEW_BEHAVIOR>(unknown), s, VIEW_NARROW),
              VIEW_NARROW)
        << unknown;
  }
}

// The newest situation of a world model decides the view width and the commands.
class NeckWithWorldModelTest : public NeckTest {
protected:
  // Leaves the given situation as the only one in the history and therefore the newest.
  void setNewest(Situation const& situation) {
    model.history.clear();
    model.history.push_back(situation);
  }
  WorldModel model;
};

TEST_F(NeckWithWorldModelTest, ViewBehaviourSetsTheWidthFromTheNewestSituation) {
  // One neck serves all rows although the history is replaced each time. This works because the
  // neck refers to the model and reads it anew on each call.
  Neck neck(model, shippedFormation(), pool);
  struct Case {
    Neck::VIEW_BEHAVIOR behavior;
    double ballX;
    bool opponentAtBall;
    VIEW_WIDTH width;
  };
  Case const cases[] = {
      {Neck::AUTO_WIDTH, 10.0, false, VIEW_NARROW},
      {Neck::AUTO_WIDTH, 20.0, false, VIEW_NORMAL},
      {Neck::AUTO_WIDTH, 20.0, true, VIEW_NARROW},
      {Neck::AUTO_WIDTH, 60.0, false, VIEW_WIDE},
      {Neck::INTERCEPT_WIDTH, 20.0, true, VIEW_NARROW},
      {Neck::INTERCEPT_WIDTH, 40.0, true, VIEW_NORMAL},
      {Neck::GOALIE_POSITION_WIDTH, 40.0, false, VIEW_WIDE},
      {Neck::NARROW, 60.0, false, VIEW_NARROW},
  };
  for (Case const& c : cases) {
    Situation s = situationWithBall(Vector(c.ballX, 0.0));
    // Half a unit from the ball is well inside the limit for being at the ball.
    if (c.opponentAtBall) s.setPlayer(player(OPPONENT_4, Vector(c.ballX, 0.5)));
    setNewest(s);
    // A new neck has high quality, so finding VIEW_LOW afterwards shows that the argument was
    // stored.
    neck.setViewBehavior(c.behavior, VIEW_LOW);
    EXPECT_EQ(neck.viewWidth, c.width) << c.behavior << " ball " << c.ballX;
    EXPECT_EQ(neck.viewQuality, VIEW_LOW);
  }
}

// The two parts of the call are independent: the error line concerns the width alone, and the
// quality is taken over all the same.
TEST_F(NeckWithWorldModelTest, UnknownViewBehaviourKeepsTheWidthButSetsTheQuality) {
  setNewest(situationWithBall(Vector(10.0, 0.0)));
  for (int unknown : {7, 42, -1}) {
    Neck neck(model, shippedFormation(), pool);
    // Both fields start with values other than those a new neck has. The ball at 10 would make the
    // automatic width narrow, so a width that is still wide shows that no rule was applied.
    neck.viewWidth = VIEW_WIDE;
    neck.viewQuality = VIEW_LOW;
    ::testing::internal::CaptureStderr();
    neck.setViewBehavior(static_cast<Neck::VIEW_BEHAVIOR>(unknown), VIEW_HIGH);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "EE: player(7) function(setViewBehavior) : unknown VIEW_BEHAVIOR" +
                  std::to_string(unknown) + "\n");
    EXPECT_EQ(neck.viewWidth, VIEW_WIDE);
    EXPECT_EQ(neck.viewQuality, VIEW_HIGH);
  }
}

// The wanted view is compared with the one the own player has in the newest situation, and a
// difference in either width or quality is enough for a command. With no difference the empty
// command comes back, still stamped with the current cycle.
TEST_F(NeckWithWorldModelTest, ChangeViewOnlyWhenTheWantedViewDiffers) {
  struct Case {
    VIEW_WIDTH wantedWidth;
    VIEW_QUALITY wantedQuality;
    ACTION_ID command;
  };
  // The own player has the normal width and the high quality.
  Case const cases[] = {{VIEW_NORMAL, VIEW_HIGH, UNDEF_ACTION},
                        {VIEW_WIDE, VIEW_HIGH, CHANGE_VIEW},
                        {VIEW_NORMAL, VIEW_LOW, CHANGE_VIEW},
                        {VIEW_NARROW, VIEW_LOW, CHANGE_VIEW}};
  // Two situations with different times: the expected cycle 42 shows that the last entry of the
  // history is used and not the first, which would give 41.
  Situation older = situationWithBall(Vector(5.0, 0.0));
  older.time = 41;
  Situation newest = situationWithBall(Vector(5.0, 0.0));
  newest.time = 42;
  model.history.clear();
  model.history.push_back(older);
  model.history.push_back(newest);
  for (Case const& c : cases) {
    Neck neck(model, shippedFormation(), pool);
    neck.viewWidth = c.wantedWidth;
    neck.viewQuality = c.wantedQuality;
    Action const action = neck.changeViewAction();
    EXPECT_EQ(action.type, c.command) << c.wantedWidth << "/" << c.wantedQuality;
    EXPECT_EQ(action.cycle, 42);
    // Width and quality are checked only for a real command; for the empty one just type and cycle
    // are fixed.
    if (c.command == CHANGE_VIEW) {
      EXPECT_EQ(action.viewWidth, c.wantedWidth);
      EXPECT_EQ(action.viewQuality, c.wantedQuality);
    }
  }
}

// Even with a dash as the main action the result is the empty command. Its cycle is 17, the time
// of the newest situation as well as the cycle of the dash.
TEST_F(NeckWithWorldModelTest, TurnNeckGivesTheEmptyCommandForNow) {
  Situation newest = situationWithBall(Vector(5.0, 0.0));
  newest.time = 17;
  setNewest(newest);
  Neck neck(model, shippedFormation(), pool);
  Action const action = neck.turnNeckAction(Action(DASH, 17, 100.0));
  EXPECT_EQ(action.type, UNDEF_ACTION);
  EXPECT_EQ(action.cycle, 17);
}

}  // namespace
