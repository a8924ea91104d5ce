/*
 * Runs the kick skills on small hand-built situations and checks both the command they return and
 * the situation they leave behind. The kick skills change the situation passed in, advancing it
 * from cycle 100 by the kicks they plan, so a test that compares two calls copies the situation
 * first and gives each call its own copy. The single kick is pinned down first, by its rate,
 * direction range and behaviour at full power. The multi-kick search and the table-driven smart
 * kick are then measured against it. The table indices are tested last, without a situation.
 */
#include "SkillTestFixture.h"

#include "worldmodel/SkillGeometry.h"

#include <cmath>

namespace {

// The player rests at the origin, so a ball position is also the ball's offset from the player,
// and the time left in a situation minus 100 is the number of kicks planned.
class SkillKickTest : public SkillTest {
protected:
  // Own player resting at the origin facing 0, the ball at `ballPos` with `ballVel`.
  static Situation kickSituation(Vector const& ballPos, Vector const& ballVel, double bodyDir = 0.0) {
    return makeSituation(Vector(0.0, 0.0), Vector(0.0, 0.0), bodyDir, ballPos, ballVel);
  }

  // Gives only the rate and drops the maximum acceleration, which kickRate hands back through its
  // other output argument.
  static double rateOf(Situation const& s, PLAYER_ID id) {
    double rate = 0.0;
    double maxAcc = 0.0;
    Skill::kickRate(s, s.playerWithId(id), rate, maxAcc);
    return rate;
  }

  // Equal commands alone would not show that both calls predicted the same future, so the
  // resulting situations are compared too.
  void expectSameOutcome(Action const& a, Situation const& sa, Action const& b, Situation const& sb) {
    EXPECT_TRUE(sameAction(a, b)) << a.commandString() << " vs " << b.commandString();
    expectSameSituation(sa, sb);
  }
};

TEST_F(SkillKickTest, KickRateFromDistanceAndDirection) {
  // Within this distance, 0.385, the distance term is zero. Beyond it the rate loses up to 0.25
  // over the next 0.7, and direction costs another 0.25 at 180 degrees from the body. A ball at
  // (0, 0.6) is 90 degrees off: 1 - 0.125 - 0.25 * 0.215 / 0.7 is about 0.798.
  double const size = 0.3 + 0.085;
  struct Case {
    Vector ballPos;
    double expected;
  };
  Case const cases[] = {
      {Vector(0.5, 0.0), 1.0 - 0.25 * (0.5 - size) / 0.7},
      {Vector(0.0, 0.6), 0.875 - 0.25 * (0.6 - size) / 0.7},
      {Vector(-0.5, 0.0), 0.75 - 0.25 * (0.5 - size) / 0.7},
      {Vector(0.3, 0.0), 1.0},   // touching: no distance term
      {Vector(0.0, -0.385), 0.875},
  };
  for (Case const& c : cases) {
    Situation s = kickSituation(c.ballPos, Vector(0.0, 0.0));
    // The team mate shares the own player's position and body direction, so both ways of finding
    // the ball must give the same rate.
    s.setPlayer(makePlayer(MATE, Vector(0.0, 0.0), Vector(0.0, 0.0), 0.0));
    EXPECT_NEAR(rateOf(s, ME), c.expected, 1e-3) << c.ballPos;     // through relBall
    EXPECT_NEAR(rateOf(s, MATE), c.expected, 1e-3) << c.ballPos;   // through the geometry
  }
}

TEST_F(SkillKickTest, OwnPlayerReadsTheRelativeBall) {
  Situation s = kickSituation(Vector(0.5, 0.0), Vector(0.0, 0.0));
  // Only the relative ball moves; the absolute one stays at (0.5, 0). The rate must follow the
  // former, about 0.727, where the absolute position would give about 0.959.
  s.relBall.pos = polar(0.8, 90.0);
  EXPECT_NEAR(rateOf(s, ME), 0.875 - 0.25 * (0.8 - 0.385) / 0.7, 1e-3);

  // An unknown relative ball: the factor is computed from UNDEF_DOUBLE itself.
  s.relBall.pos = Vector();
  double rate = 0.0;
  double maxAcc = 0.0;
  Skill::kickRate(s, s.playerWithId(ME), rate, maxAcc);
  EXPECT_LT(rate, -2.4e305);
  EXPECT_LT(maxAcc, 0.0);
  // Even with a negative rate the power comes out as exactly 100, neither negative nor beyond the
  // limit.
  Action const a = Skill::kickOnce(s, ME, Vector(10.0, 0.0), 1.0);
  EXPECT_EQ(a.value1, 100.0);
}

TEST_F(SkillKickTest, ReachableKickGivesTheWantedVelocity) {
  struct Case {
    Vector ballPos;
    Vector ballVel;
    double bodyDir;
    Vector target;
    double speed;
  };
  Case const cases[] = {
      {Vector(0.5, 0.0), Vector(0.0, 0.0), 0.0, Vector(10.0, 10.0), 1.5},
      {Vector(0.5, 0.0), Vector(0.3, -0.2), 0.0, Vector(-5.0, 8.0), 1.0},
      {Vector(0.6, 0.0), Vector(0.0, 0.0), 90.0, Vector(0.0, -20.0), 0.8},
      {Vector(0.5, 0.0), Vector(0.0, 0.0), 0.0, Vector(20.0, 0.0), 4.0},   // capped, still out of reach: full power on the line
  };
  for (Case const& c : cases) {
    Situation s = kickSituation(c.ballPos, c.ballVel, c.bodyDir);
    Action const a = Skill::kickOnce(s, ME, c.target, c.speed);
    EXPECT_EQ(a.type, KICK);
    EXPECT_EQ(a.cycle, 100);
    EXPECT_EQ(s.time, 101);
    EXPECT_GE(a.value2, -180.0);
    EXPECT_LT(a.value2, 180.0);
    // The step made in this cycle shows the velocity right after the kick, whereas the ball's
    // stored velocity has already decayed.
    Vector const moved = s.ball.pos - c.ballPos;
    double const wantedDir = (c.target - c.ballPos).angle();
    // Adding 540, taking the remainder by 360 and subtracting 180 maps the difference to
    // -180..180, so directions on either side of 0 compare as close: 359.99 becomes -0.01.
    EXPECT_NEAR(std::fabs(std::fmod(moved.angle() - wantedDir + 540.0, 360.0) - 180.0), 0.0, 0.05) << c.target;
    if (c.speed <= 2.0) { EXPECT_NEAR(moved.length(), c.speed, 1e-3) << c.target; }
    EXPECT_LE(a.value1, 100.0);
  }
}

TEST_F(SkillKickTest, DirectionAlwaysInHalfOpenRange) {
  // Straight back from a player facing 0: the computed 180 becomes -180.
  Situation s = kickSituation(Vector(0.5, 0.0), Vector(0.0, 0.0));
  Action const back = Skill::kickOnce(s, ME, Vector(-10.0, 0.0), 1.0);
  EXPECT_EQ(back.value2, -180.0);
  // The command text carries the direction with its sign reversed, so -180 is sent as 180. The
  // leading space in the expected ending rules out "-180)".
  EXPECT_EQ(back.commandString().substr(back.commandString().size() - 5), " 180)");
  for (double body = 0.0; body < 360.0; body += 22.5) {
    for (double targetDir = 0.0; targetDir < 360.0; targetDir += 30.0) {
      for (double ballSpeed : {0.0, 1.0, 2.9}) {
        Situation k = kickSituation(polar(0.6, body + 20.0), polar(ballSpeed, targetDir + 100.0), body);
        Action const a = Skill::kickOnce(k, ME, polar(15.0, targetDir), 2.0);
        EXPECT_GE(a.value2, -180.0) << body << " " << targetDir;
        EXPECT_LT(a.value2, 180.0) << body << " " << targetDir;
      }
    }
  }
}

TEST_F(SkillKickTest, WantedSpeedZeroStopsOrKicksAgainstTheMotion) {
  // Slow: exactly the power that cancels the velocity.
  Vector const slow(0.3, 0.1);
  Situation s = kickSituation(Vector(0.5, 0.0), slow);
  // Must be read before the kick, which moves the ball and so changes the rate.
  double const rate = rateOf(s, ME);
  Action const stop = Skill::kickOnce(s, ME, s.ball.pos, 0.0);
  EXPECT_NEAR(stop.value1, slow.length() / (conf->kick_power_rate * rate), 1e-6);
  // The angle of the reversed velocity is about 198.4 in the 0 to 360 range; subtracting 360 gives
  // about -161.6, which fits the half-open range.
  EXPECT_NEAR(stop.value2, (-slow).angle() - 360.0, 1e-3);
  EXPECT_LT(s.ball.vel.length(), 1e-3);

  // Too fast to stop: full power against its motion.
  Situation f = kickSituation(Vector(0.5, 0.0), Vector(2.9, 0.0));
  Action const brake = Skill::kickOnce(f, ME, f.ball.pos, 0.0);
  EXPECT_EQ(brake.value1, 100.0);
  EXPECT_NEAR(brake.value2, -180.0, 1e-6);
  // Decay alone would leave 2.9 * 0.94 = 2.726, so anything less shows that the kick itself braked
  // the ball.
  EXPECT_LT(f.ball.vel.length(), 2.9 * 0.94);
}

TEST_F(SkillKickTest, UnreachableSpeedKeepsTheWantedLine) {
  // Ball crossing in front of the player; the wanted velocity is too far away for one kick.
  Situation s = kickSituation(Vector(0.5, 0.0), Vector(0.0, 1.0));
  // Turning (0, 1) into (3, 0) needs a change of (3, -1), about 3.16 long. The sideways part has
  // to be cancelled in full and only the rest of the power goes forwards, so speed is given up
  // before direction.
  Action const a = Skill::kickOnce(s, ME, Vector(20.0, 0.0), 3.0);
  EXPECT_EQ(a.value1, 100.0);
  Vector const moved = s.ball.pos - Vector(0.5, 0.0);
  EXPECT_NEAR(moved.y, 0.0, 0.05) << moved;
  EXPECT_GT(moved.x, 1.0);
}

TEST_F(SkillKickTest, FewerThanTwoKicksIsKickOnceWithTheCappedSpeed) {
  for (int maxKicks : {1, 0, -1, -100}) {
    for (double speed : {1.0, 2.0, 3.5}) {
      Situation a = kickSituation(Vector(0.4, 0.3), Vector(0.2, 0.0));
      Situation b = a;
      Action const viaKick = Skill::kick(a, ME, Vector(-10.0, 20.0), speed, 0.05, maxKicks);
      // The cap is applied here by hand: a wanted 3.5 through kick must equal 3.0 through
      // kickOnce, while 1.0 and 2.0 pass unchanged.
      Action const viaOnce = Skill::kickOnce(b, ME, Vector(-10.0, 20.0), std::min(speed, 3.0));
      expectSameOutcome(viaKick, a, viaOnce, b);
      EXPECT_EQ(a.time, 101);
    }
  }
}

TEST_F(SkillKickTest, AcceptedSingleKickLeavesOneCycle) {
  Situation a = kickSituation(Vector(0.5, 0.0), Vector(0.0, 0.0));
  Situation b = a;
  // Two kicks are an upper limit, not a demand: a first kick within the 0.05 tolerance ends the
  // plan, and the time stops at 101.
  Action const planned = Skill::kick(a, ME, Vector(10.0, 3.0), 1.5, 0.05, 2);
  Action const once = Skill::kickOnce(b, ME, Vector(10.0, 3.0), 1.5);
  expectSameOutcome(planned, a, once, b);
  EXPECT_EQ(a.time, 101);
}

TEST_F(SkillKickTest, BallOutOfReachNextCycleIsStoppedAtOnce) {
  struct Case {
    Vector ballPos;
    Vector ballVel;
    int maxKicks;
  };
  // Left alone, the ball would go from 1.0 to 3.5 or 3.8 from the player, far past the reach of
  // 0.385 + 0.7 = 1.085, so no second kick could follow.
  Case const cases[] = {
      {Vector(1.0, 0.0), Vector(2.5, 0.0), 2},
      {Vector(1.0, 0.0), Vector(2.5, 0.0), 3},
      {Vector(0.0, 1.0), Vector(0.0, 2.8), 2},
  };
  for (Case const& c : cases) {
    Situation a = kickSituation(c.ballPos, c.ballVel);
    Situation b = a;
    Action const planned = Skill::kick(a, ME, Vector(20.0, 10.0), 2.0, 0.0, c.maxKicks);
    Action const stop = Skill::kickOnce(b, ME, c.ballPos, 0.0);
    expectSameOutcome(planned, a, stop, b);
    EXPECT_EQ(a.time, 101);
  }
}

TEST_F(SkillKickTest, TwoKickPlanLeavesTheStateAfterBothKicks) {
  // Ball behind the player: one kick cannot give it 2.5 forwards.
  Situation s = kickSituation(Vector(-0.5, 0.1), Vector(0.0, 0.0));
  Situation single = s;
  Action const once = Skill::kickOnce(single, ME, Vector(30.0, 0.0), 2.5);
  Action const planned = Skill::kick(s, ME, Vector(30.0, 0.0), 2.5, 0.05, 2);
  EXPECT_EQ(planned.type, KICK);
  EXPECT_EQ(planned.cycle, 100);
  EXPECT_FALSE(sameAction(planned, once));
  // Only the first kick is returned, stamped with cycle 100, but the situation has already been
  // carried through the second.
  EXPECT_EQ(s.time, 102);
  // After both kicks the ball runs towards the target faster than after the single kick.
  double const dir = s.ball.vel.angle();
  EXPECT_LT(std::fabs(std::fmod(dir + 540.0, 360.0) - 180.0), 5.0);
  EXPECT_GT(s.ball.vel.length(), single.ball.vel.length());
}

TEST_F(SkillKickTest, DeeperSearchEnds) {
  for (int maxKicks : {3, 4}) {
    Situation s = kickSituation(Vector(-0.5, 0.1), Vector(0.0, 0.0));
    Action const a = Skill::kick(s, ME, Vector(30.0, 0.0), 2.9, 0.0, maxKicks);
    EXPECT_EQ(a.type, KICK);
    EXPECT_EQ(a.cycle, 100);
    // A deeper search may settle for fewer kicks, so only the range is fixed: at least one cycle
    // on, at most one for each allowed kick.
    EXPECT_GE(s.time, 101);
    EXPECT_LE(s.time, 100 + maxKicks);
  }
}

TEST_F(SkillKickTest, SmartKickStartsWithTheTableSpeed) {
  Situation a = kickSituation(Vector(0.5, 0.0), Vector(0.0, 0.0));
  Situation b = a;
  Vector const target(10.5, 0.0);   // 10 m: row 20
  // The column comes from the wanted end speed, 0.5 / 0.05 = 10, and the row from the distance
  // between ball and target, not between player and target.
  double const start = TableData::initialBallVelTable[20][10];
  Action const smart = Skill::smartKick(a, ME, target, 0.5, 0.05, 2);
  Action const once = Skill::kickOnce(b, ME, target, start);
  expectSameOutcome(smart, a, once, b);
  EXPECT_EQ(a.time, 101);
}

TEST_F(SkillKickTest, SmartKickWithoutToleranceNeverAcceptsOneKick) {
  Situation a = kickSituation(Vector(0.5, 0.0), Vector(0.0, 0.0));
  Situation b = a;
  Vector const target(10.5, 0.0);
  Action const strict = Skill::smartKick(a, ME, target, 0.5, 0.0, 2);
  Action const once = Skill::kickOnce(b, ME, target, TableData::initialBallVelTable[20][10]);
  // Either a two-kick plan (two cycles on) or a stopping kick: never the accepted single kick.
  EXPECT_FALSE(a.time == 101 && sameAction(strict, once)) << strict.commandString();
}

TEST_F(SkillKickTest, DistancesAndSpeedsBeyondTheTablesUseTheLastRowOrColumn) {
  struct Case {
    Vector target1;
    double end1;
    Vector target2;
    double end2;
  };
  // Both targets of a case lie on the same line from the ball, so with a single kick the outcomes
  // can differ only through the speed looked up.
  Case const cases[] = {
      {Vector(60.0, 0.0), 0.5, Vector(90.0, 0.0), 0.5},   // both past 49.5 m
      {Vector(10.5, 0.0), 2.75, Vector(10.5, 0.0), 4.0},  // both past 2.75
      {Vector(10.5, 0.0), 0.0, Vector(10.5, 0.0), -1.0},  // both at the first column
  };
  for (Case const& c : cases) {
    Situation a = kickSituation(Vector(0.5, 0.0), Vector(0.0, 0.0));
    Situation b = a;
    Action const first = Skill::smartKick(a, ME, c.target1, c.end1, 0.05, 1);
    Action const second = Skill::smartKick(b, ME, c.target2, c.end2, 0.05, 1);
    expectSameOutcome(first, a, second, b);
  }
}

TEST(SkillGeometryTest, TableIndices) {
  struct Case {
    double value;
    int distance;
    int speed;
  };
  // Values are rounded to the nearest step, 0.5 for distances and 0.05 for speeds, then limited to
  // the table: 0.74 gives 1.48, row 1, and 14.8, column 15. The limit must also hold for
  // UNDEF_DOUBLE, since converting a double too large for an int is undefined.
  Case const cases[] = {
      {-3.0, 0, 0},   {0.0, 0, 0},     {0.2, 0, 4},     {0.26, 1, 5},   {0.74, 1, 15},  {2.75, 6, 55},
      {10.0, 20, 55}, {49.4, 99, 55},  {49.5, 99, 55},  {80.0, 99, 55}, {UNDEF_DOUBLE, 99, 55},
  };
  for (Case const& c : cases) {
    EXPECT_EQ(SkillGeometry::distanceIndex(c.value), c.distance) << c.value;
    EXPECT_EQ(SkillGeometry::speedIndex(c.value), c.speed) << c.value;
  }
  EXPECT_EQ(SkillGeometry::speedIndex(0.024), 0);
  EXPECT_EQ(SkillGeometry::speedIndex(0.026), 1);
  // NaN fails every ordered comparison, so ordinary limit checks can let it through; it has to end
  // up at a valid index, here the first row.
  EXPECT_EQ(SkillGeometry::distanceIndex(std::nan("")), 0);
  EXPECT_EQ(SkillGeometry::cycleIndex(-5), 0);
  EXPECT_EQ(SkillGeometry::cycleIndex(1000), 99);
  EXPECT_EQ(SkillGeometry::cycleIndex(42), 42);
}

}  // namespace
