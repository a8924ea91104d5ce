/*
 * Checks the skills that keep, catch or tackle the ball by comparing them with the basic kick they
 * are expected to choose. A skill and the expected kick each run on their own copy of one start
 * situation, since each call advances the situation it is given; then both the actions and the
 * resulting situations must agree. The limits are derived from the kickable area and player size
 * in PlayerTypes, so the cases follow those values.
 */
#include "SkillTestFixture.h"

#include <cmath>

namespace {

class SkillBallControlTest : public SkillTest {
protected:
  double kickable() const { return types->params[PlayerTypes::KICKABLE_AREA][0]; }
  double size() const { return types->params[PlayerTypes::PLAYER_SIZE][0]; }

  // Own player resting at the origin facing 0 (so its next position is the origin), ball at rest.
  static Situation holding(Vector const& ballPos) {
    // With the player at rest, its position is the same now and in the next cycle, so the
    // distances in the cases can be read directly from the ball's coordinates.
    return makeSituation(Vector(0.0, 0.0), Vector(0.0, 0.0), 0.0, ballPos, Vector(0.0, 0.0));
  }

  static void addOpponent(Situation& s, Vector const& pos) {
    s.setPlayer(makePlayer(OPP, pos, Vector(0.0, 0.0), 0.0));
  }

  // The skill's outcome equals that of the expected kick on a copy.
  template <typename SkillCall, typename ExpectedCall>
  void expectKick(Situation const& start, SkillCall skill, ExpectedCall expected, std::string const& label) {
    // Two copies are needed because the skill and the expected kick both modify their argument; on
    // a shared situation the second would start from the first one's result.
    Situation a = start;
    Situation b = start;
    testing::internal::CaptureStderr();   // kicks of balls out of reach are reported
    Action const got = skill(a);
    Action const want = expected(b);
    testing::internal::GetCapturedStderr();
    EXPECT_TRUE(sameAction(got, want)) << label << ": " << got.commandString() << " vs " << want.commandString();
    expectSameSituation(a, b);
  }
};

TEST_F(SkillBallControlTest, FreezeBallStopsWellInsideElsePullsToTheFront) {
  double const ka = kickable();
  double const front = (size() + conf->ball_size) * 0.5;
  struct Case {
    double ballDist;
    bool stop;
  };
  // The limit is exclusive: a ball closer than ka - 0.3 is stopped where it is, while one exactly
  // at that distance is already pulled to the front. The step of 1e-9 pins the comparison down.
  Case const cases[] = {{0.5, true}, {ka - 0.3 - 1e-9, true}, {ka - 0.3, false}, {ka - 0.1, false}, {1.5, false}};
  for (Case const& c : cases) {
    Situation s = holding(Vector(0.0, c.ballDist));
    Vector const ballPos = s.ball.pos;
    expectKick(
        s, [](Situation& x) { return Skill::freezeBall(x, ME); },
        [&](Situation& x) {
          // The last argument of the pulling kick is the ball's distance from the player, not its
          // way to the target as in the superFreeze tests.
          return c.stop ? Skill::kickOnce(x, ME, ballPos, 0.0) : Skill::kickOnce(x, ME, Vector(front, 0.0), c.ballDist);
        },
        std::to_string(c.ballDist));
  }
}

TEST_F(SkillBallControlTest, FreezeBallUsesTheNextPosition) {
  // Moving player: the next position decides, not the present one.
  Situation s = makeSituation(Vector(0.0, 0.0), Vector(0.5, 0.0), 0.0, Vector(0.9, 0.0), Vector(0.0, 0.0));
  // The ball is 0.9 away now, but the player moves on by 0.5, which leaves 0.4. That is less than
  // the 0.5 at which the previous test expects a stop.
  Vector const ballPos = s.ball.pos;
  expectKick(
      s, [](Situation& x) { return Skill::freezeBall(x, ME); },
      [&](Situation& x) { return Skill::kickOnce(x, ME, ballPos, 0.0); }, "moving");
}

TEST_F(SkillBallControlTest, SuperFreezeTakesTheFarSideOnlyForAnOpponentCloserThan2_5) {
  double const ka = kickable();
  struct Case {
    double opponentDist;
    bool farSide;
  };
  Case const cases[] = {{2.5, false}, {2.49, true}, {5.0, false}, {1.5, true}};
  for (Case const& c : cases) {
    // Opponent below the player: the far side is straight up.
    Situation s = holding(Vector(0.6, 0.0));
    // The opponent stands at -90 degrees, so the point facing away from it lies at 90 degrees. A
    // distance of exactly 2.5 no longer counts as close.
    addOpponent(s, Vector(0.0, -c.opponentDist));
    Vector const ballPos = s.ball.pos;
    expectKick(
        s, [](Situation& x) { return Skill::superFreeze(x, ME); },
        [&](Situation& x) {
          if (!c.farSide) return Skill::kickOnce(x, ME, ballPos, 0.0);   // target in front: ball already there
          Vector const target = polar(ka - 0.3, 90.0);
          // The last argument is the ball's way to the target, here from (0.6, 0) up to (0, ka -
          // 0.3).
          return Skill::kickOnce(x, ME, target, (target - ballPos).length());
        },
        std::to_string(c.opponentDist));
  }
}

TEST_F(SkillBallControlTest, SuperFreezeStopsOnlyStrictlyInsideTheBand) {
  double const ka = kickable();
  double const ps = size();
  Vector const target(ps + 0.3, 0.0);   // in front, no opponent
  struct Case {
    double ballX;
    bool stop;
  };
  // Both ends of the band, ps + 0.15 and ka - 0.2, are excluded. At ps + 0.15 the ball is
  // therefore kicked the remaining 0.15 to the target at ps + 0.3, while at ps + 0.16 it is
  // stopped short of it.
  Case const cases[] = {
      {ps + 0.15, false}, {ps + 0.16, true}, {target.x, true}, {ka - 0.21, true}, {ka - 0.2, false},
  };
  for (Case const& c : cases) {
    Situation s = holding(Vector(c.ballX, 0.0));
    Vector const ballPos = s.ball.pos;
    double const dT = (target - ballPos).length();
    expectKick(
        s, [](Situation& x) { return Skill::superFreeze(x, ME); },
        [&](Situation& x) {
          return c.stop ? Skill::kickOnce(x, ME, ballPos, 0.0) : Skill::kickOnce(x, ME, target, dT);
        },
        std::to_string(c.ballX));
  }
}

TEST_F(SkillBallControlTest, SuperFreezeLongWaysInStages) {
  double const ps = size();
  Vector const target(ps + 0.3, 0.0);
  enum Stage { HALF, ONE_METRE, TWO_KICKS };
  struct Case {
    Vector ball;
    Stage stage;
  };
  // Ways of 1 m or more are tried in order: half the way, then 1 m, then a kick over the full way.
  // An intermediate point is rejected when it falls on the player at the origin. From (-0.8, 0)
  // the 1-m point is (0.2, 0) and the half-way point ((ps - 0.5) / 2, 0), so neither is usable.
  Case const cases[] = {
      {Vector(ps + 0.3 - 3.0, 0.0), HALF},       // 3 m away, half-way point far from the player
      {Vector(ps + 0.3, -3.0), HALF},
      {Vector(-0.4, -0.2), ONE_METRE},           // half-way point at the player, 1-m point not
      {Vector(-0.8, 0.0), TWO_KICKS},            // both points at the player
  };
  for (Case const& c : cases) {
    Situation s = holding(c.ball);
    double const dT = (target - c.ball).length();
    // Guards the table: with another player size a row could fall below 1 m and would no longer
    // test the staged kicks.
    ASSERT_GE(dT, 1.0);
    double const way = (target - c.ball).angle();
    expectKick(
        s, [](Situation& x) { return Skill::superFreeze(x, ME); },
        [&](Situation& x) {
          switch (c.stage) {
            case HALF: return Skill::kickOnce(x, ME, c.ball + polar(dT * 0.5, way), dT * 0.5);
            case ONE_METRE: return Skill::kickOnce(x, ME, c.ball + polar(1.0, way), 1.0);
            default: return Skill::kick(x, ME, target, dT, 0.2, 2);
          }
        },
        std::to_string(c.stage));
  }
}

TEST_F(SkillBallControlTest, HoldBallKeepsAwayFromAnOpponentWithinFive) {
  double const ka = kickable();
  double const ps = size();
  struct Case {
    double opponentDist;
    Vector ball;
    bool farSide;
    double endSpeed;
    double endTolerance;
  };
  // Here the limit includes 5.0 itself, unlike the 2.5 of superFreeze. On the far side, a ball
  // still far from its target gets the higher end speed and wider tolerance, 0.6 and 0.2; near the
  // target the tight pair 0.1 and 0.05 applies.
  Case const cases[] = {
      {5.01, Vector(0.5, 0.3), false, 0.1, 0.05},
      {5.0, Vector(0.5, 0.3), true, 0.6, 0.2},    // far from the far-side point
      {5.0, Vector(0.1, 0.7), true, 0.1, 0.05},   // already near it
      {2.0, Vector(0.0, 0.5), true, 0.1, 0.05},
  };
  for (Case const& c : cases) {
    Situation s = holding(c.ball);
    addOpponent(s, Vector(0.0, -c.opponentDist));
    Vector const target = c.farSide ? polar(ka - 0.25, 90.0) : Vector(ps + 0.2, 0.0);
    Situation a = s;
    Situation b = s;
    testing::internal::CaptureStderr();
    Action const got = Skill::holdBall(a, ME);
    Action const want = Skill::smartKick(b, ME, target, c.endSpeed, c.endTolerance, 2);
    testing::internal::GetCapturedStderr();
    EXPECT_TRUE(sameAction(got, want)) << c.opponentDist << " " << c.ball;
    expectSameSituation(a, b);
    // The kick may take one or two cycles, in line with the limit of 2 passed to smartKick.
    EXPECT_LE(a.time, 102);
    EXPECT_GE(a.time, 101);
  }
}

TEST_F(SkillBallControlTest, NoOpponentKeepsTheBallInFront) {
  Situation s = holding(Vector(0.0, 0.7));
  Situation a = s;
  Situation b = s;
  Action const hold = Skill::holdBall(a, ME);
  // Expects the same target and end values as for an opponent more than 5 away.
  Action const want = Skill::smartKick(b, ME, Vector(size() + 0.2, 0.0), 0.1, 0.05, 2);
  EXPECT_TRUE(sameAction(hold, want));
}

TEST_F(SkillBallControlTest, CatchIsStampedForTheNextCycle) {
  Situation s(100, 100, PLAY_ON);
  Player goalie = makePlayer(ME, Vector(-48.0, 0.0), Vector(0.0, 0.0), 0.0);
  goalie.goalie = true;
  s.setPlayer(goalie);
  s.setBall(makeBall(Vector(-47.5, 0.0), Vector(0.5, 0.0)));
  testing::internal::CaptureStderr();
  Action const a = Skill::simpleCatch(s, ME, 0.0);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(a.type, CATCH);
  // The action carries the cycle in which it is sent, 100, while the situation and the velocity
  // confidences already describe cycle 101.
  EXPECT_EQ(a.cycle, 100);
  EXPECT_EQ(a.value1, 0.0);
  EXPECT_EQ(s.time, 101);
  EXPECT_EQ(s.ball.velConf.time, 101);
  EXPECT_EQ(s.ball.vel, Vector(0.0, 0.0));
  Player const& after = s.playerWithId(ME);
  EXPECT_EQ(after.velConf.time, 101);
  // The goalie ends up touching the ball from behind. The ball's old x of -47.5 counts, not the
  // -47.0 it would have rolled to, because the catch stops it.
  EXPECT_NEAR(after.pos.x, -47.5 - (conf->ball_size + size()), 1e-9);
}

TEST_F(SkillBallControlTest, TackleAcceleratesTheBall) {
  Situation s = holding(Vector(1.0, 0.0));
  Action const a = Skill::simpleTackle(s, ME, 0.0);
  EXPECT_EQ(a.type, TACKLE);
  EXPECT_EQ(a.cycle, 100);
  EXPECT_EQ(s.time, 101);
  // A lower bound suffices: the resting ball at x = 1.0 must gain more than 0.5 within a single
  // cycle.
  EXPECT_GT(s.ball.pos.x, 1.5);
}

TEST_F(SkillBallControlTest, AbsentPlayerStillGivesAKick) {
  Situation s = holding(Vector(0.5, 0.0));
  testing::internal::CaptureStderr();
  // OPP2 was never added. All three calls work on the same situation one after another, so only
  // the type of each action is checked, and the error output is discarded.
  Action const f = Skill::freezeBall(s, OPP2);
  Action const h = Skill::holdBall(s, OPP2);
  Action const z = Skill::superFreeze(s, OPP2);
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(f.type, KICK);
  EXPECT_EQ(h.type, KICK);
  EXPECT_EQ(z.type, KICK);
}

}  // namespace
