#include "SkillTestFixture.h"

#include <cmath>

namespace {

class SkillDribbleTest : public SkillTest {
protected:
  double kickable() const { return types->params[PlayerTypes::KICKABLE_AREA][0]; }

  // Own player at `pos` facing 0 with `vel`, the ball resting at `pos` + (0.5, 0).
  static Situation dribbling(Vector const& pos = Vector(0.0, 0.0), Vector const& vel = Vector(0.0, 0.0)) {
    return makeSituation(pos, vel, 0.0, pos + Vector(0.5, 0.0), Vector(0.0, 0.0));
  }

  // A ball position whose direction, as the system computes it, is at least |dir| away from 0
  // on the side of dir (the angle tables round the direction by a few 1e-5 degrees).
  static Vector ballAt(double dist, double dir) {
    double wanted = dir;
    Vector pos = polar(dist, wanted);
    auto offAxis = [](Vector const& v) {
      double a = v.angle();
      return a > 180.0 ? a - 360.0 : a;
    };
    while (std::fabs(offAxis(pos)) < std::fabs(dir)) {
      wanted += dir > 0.0 ? 1e-5 : -1e-5;
      pos = polar(dist, wanted);
    }
    return pos;
  }

  static Action dribbleOn(Situation& s, Vector const& target, Skill::DRIBBLE_TYPE_ENUM type,
                          double staminaLimit = 0.0) {
    return Skill::dribble(s, ME, target, 0.0, type, staminaLimit);
  }

  // dribble gives the same command and leaves the same situation as the smart kick to `kickTo`.
  void expectKickTo(Situation const& start, Vector const& target, Skill::DRIBBLE_TYPE_ENUM type, Vector const& kickTo,
                    double endSpeed, double staminaLimit = 0.0) {
    Situation a = start;
    Situation b = start;
    Action const got = dribbleOn(a, target, type, staminaLimit);
    Action const want = Skill::smartKick(b, ME, kickTo, endSpeed, 0.05, 1);
    EXPECT_EQ(got.type, KICK);
    EXPECT_TRUE(sameAction(got, want)) << type << ": " << got.commandString() << " vs " << want.commandString();
    expectSameSituation(a, b);
  }

  // Two dribble types act alike.
  static bool actAlike(Situation const& start, Vector const& target, Skill::DRIBBLE_TYPE_ENUM first,
                       Skill::DRIBBLE_TYPE_ENUM second, double staminaLimit) {
    Situation a = start;
    Situation b = start;
    return sameAction(dribbleOn(a, target, first, staminaLimit), dribbleOn(b, target, second, staminaLimit));
  }
};

TEST_F(SkillDribbleTest, TypeNames) {
  struct Case {
    char const* name;
    int value;
  };
  Case const cases[] = {{"STOP", 0},        {"SAFE", 1},        {"SLOW", 2},          {"FAST", 3},
                        {"RL_SLOW", 4},     {"RL_FAST", 5},     {"RL_STD_SLOW", 6},   {"RL_STD_FAST", 7},
                        {"RL_HETERO_FAST", 8}, {"fast", 3},      {"", 3},              {"FAST ", 3},
                        {"safe", 3},        {"RL_HETERO", 3}};
  for (Case const& c : cases)
    EXPECT_EQ(static_cast<int>(Skill::getDribbleTypeFromString(c.name)), c.value) << '"' << c.name << '"';
}

TEST_F(SkillDribbleTest, KickDistanceAndEndSpeedPerType) {
  Vector const target(30.0, 0.0);
  struct Case {
    Skill::DRIBBLE_TYPE_ENUM type;
    double ahead;
    double endSpeed;
  };
  Case const cases[] = {
      {Skill::STOP, 7.0, 0.3},        {Skill::SAFE, 1.0, 0.26},       {Skill::SLOW, 3.5, 0.3},
      {Skill::FAST, 7.0, 0.3},        {Skill::RL_SLOW, 7.0, 0.3},     {Skill::RL_FAST, 7.0, 0.3},
      {Skill::RL_STD_SLOW, 7.0, 0.3}, {Skill::RL_STD_FAST, 7.0, 0.3}, {Skill::RL_HETERO_FAST, 7.0, 0.3},
  };
  for (Case const& c : cases) {
    Situation s = dribbling();
    expectKickTo(s, target, c.type, Vector(0.5 + c.ahead, 0.0), c.endSpeed);
  }
}

TEST_F(SkillDribbleTest, StaminaDowngradesTheType) {
  Vector const target(30.0, 0.0);
  Situation const s = dribbling();
  double const stamina = s.playerWithId(ME).stamina;
  // 699 above the limit: FAST is SLOW; 700: it is not.
  EXPECT_TRUE(actAlike(s, target, Skill::FAST, Skill::SLOW, stamina - 699.0));
  EXPECT_FALSE(actAlike(s, target, Skill::FAST, Skill::SLOW, stamina - 700.0));
  // 299: every type is SAFE; 300: only the fast one is downgraded, and to SLOW.
  for (int type = Skill::STOP; type <= Skill::RL_HETERO_FAST; ++type) {
    auto const t = static_cast<Skill::DRIBBLE_TYPE_ENUM>(type);
    EXPECT_TRUE(actAlike(s, target, t, Skill::SAFE, stamina - 299.0)) << type;
    if (t != Skill::SAFE) { EXPECT_FALSE(actAlike(s, target, t, Skill::SAFE, stamina - 300.0)) << type; }
  }
}

TEST_F(SkillDribbleTest, MotionBonus) {
  Vector const target(30.0, 0.0);
  struct Case {
    Vector vel;
    double bonus;
  };
  Case const cases[] = {
      {Vector(0.0, 0.0), 0.0}, {Vector(0.4, 0.0), 0.5}, {Vector(-0.4, 0.0), -0.5}, {Vector(0.0, 0.4), 0.0},
      {Vector(0.3, 0.3), 0.5 * (0.3 / Vector(0.3, 0.3).length())},
  };
  for (Case const& c : cases) {
    Situation s = dribbling(Vector(0.0, 0.0), c.vel);
    expectKickTo(s, target, Skill::STOP, Vector(0.5, 0.0) + polar(7.0 + c.bonus, 0.0), 0.3);
  }
}

TEST_F(SkillDribbleTest, BallAtTheReachLimitIsNotKicked) {
  double const ka = kickable();
  struct Case {
    double ballDist;
    bool kicked;
  };
  Case const cases[] = {{ka - 0.05 - 1e-9, true}, {ka - 0.05, false}, {ka, false}};
  for (Case const& c : cases) {
    Situation s = makeSituation(Vector(0.0, 0.0), Vector(0.0, 0.0), 0.0, Vector(c.ballDist, 0.0), Vector(0.0, 0.0));
    Action const a = dribbleOn(s, Vector(30.0, 0.0), Skill::FAST);
    EXPECT_EQ(a.type == KICK, c.kicked) << c.ballDist << " " << a.commandString();
    if (!c.kicked) { EXPECT_EQ(a.type, DASH) << c.ballDist; }
  }
}

// An option whose path was lost hands an undefined target: the ball within
// reach is kept as the hold-ball skill keeps it, for every dribble type.
TEST_F(SkillDribbleTest, UndefinedTargetKeepsTheBall) {
  Situation const start = makeSituation(Vector(10.0, 5.0), Vector(0.0, 0.0), 0.0, Vector(10.5, 5.0),
                                        Vector(0.0, 0.0));
  for (Skill::DRIBBLE_TYPE_ENUM type : {Skill::SAFE, Skill::SLOW, Skill::FAST}) {
    Situation a = start;
    Situation b = start;
    Action const got = dribbleOn(a, Vector(), type);
    Action const want = Skill::holdBall(b, ME);
    EXPECT_TRUE(sameAction(got, want)) << type << ": " << got.commandString() << " vs " << want.commandString();
    if (got.type == KICK) EXPECT_LT(got.value1, 100.0) << type << ": " << got.commandString();
  }
}

TEST_F(SkillDribbleTest, OneDashOnlyWithinThirtyDegrees) {
  struct Case {
    double ballDir;
    double ballDist;
    ACTION_ID type;
    double power;   // for dashes
  };
  Case const cases[] = {
      {0.0, 1.1, DASH, (1.1 - (1.085 - 0.5)) / 0.006},
      {20.0, 1.5, DASH, 100.0},
      {-20.0, 1.5, DASH, 100.0},
      {29.5, 1.5, DASH, 100.0},
      {30.0, 1.5, TURN, 0.0},
      {-30.0, 1.5, TURN, 0.0},
      {45.0, 1.5, TURN, 0.0},
      {0.0, 5.0, DASH, 100.0},   // too far for one dash: the run, which dashes straight at it
  };
  for (Case const& c : cases) {
    Situation s = makeSituation(Vector(0.0, 0.0), Vector(0.0, 0.0), 0.0, ballAt(c.ballDist, c.ballDir),
                                Vector(0.0, 0.0));
    Action const a = dribbleOn(s, Vector(30.0, 0.0), Skill::FAST);
    EXPECT_EQ(a.type, c.type) << c.ballDir << " " << a.commandString();
    if (c.type == DASH) { EXPECT_NEAR(a.value1, c.power, 1e-6) << c.ballDir; }
    EXPECT_EQ(a.cycle, 100);
  }
}

TEST_F(SkillDribbleTest, DashPowerLimitedByTheStaminaBudget) {
  double const stamina = 4000.0;
  struct Case {
    Vector ballPos;
    Vector ballVel;
    double aboveLimit;
    ACTION_ID type;
    double power;
  };
  Case const cases[] = {
      {Vector(1.2, 0.0), Vector(0.0, 0.0), 50.0, DASH, 50.0},           // one dash of at most 50
      {Vector(1.5, 0.0), Vector(0.0, 0.0), 50.0, DASH, 50.0},           // 50 is not enough: the run, on the same budget
      {Vector(1.1, 0.0), Vector(-0.3, 0.0), -10.0, DASH, -10.0},        // below the limit: always maxDash
      {Vector(1.06, 0.0), Vector(0.0, 0.0), -10.0, UNDEF_ACTION, 0.0},  // and no dash in the run
  };
  for (Case const& c : cases) {
    Situation s = makeSituation(Vector(0.0, 0.0), Vector(0.0, 0.0), 0.0, c.ballPos, c.ballVel, stamina);
    Action const a = dribbleOn(s, Vector(30.0, 0.0), Skill::SAFE, stamina - c.aboveLimit);
    EXPECT_EQ(a.type, c.type) << c.ballPos << " " << a.commandString();
    if (c.type == DASH) { EXPECT_NEAR(a.value1, c.power, 1e-9); }
  }
}

TEST_F(SkillDribbleTest, OpponentAndFieldChecks) {
  Vector const target(30.0, 0.0);
  struct Case {
    Skill::DRIBBLE_TYPE_ENUM type;
    Vector opponent;   // undefined: none
    double ahead;
    double endSpeed;
  };
  Case const cases[] = {
      {Skill::FAST, Vector(-2.5, 0.0), 7.0, 0.3},   // 10 m from the 7-m point, behind the player
      {Skill::FAST, Vector(7.5, 10.0), 3.5, 0.3},   // 10 m from it in front; 10.6 from the 3.5-m point
      {Skill::FAST, Vector(7.5, 3.0), 1.0, 0.26},   // close to both points
      {Skill::FAST, Vector(7.5, 12.0), 7.0, 0.3},   // 12 m from the 7-m point
      {Skill::SLOW, Vector(4.0, 6.0), 1.0, 0.26},   // 6 m from the 3.5-m point, in front
      {Skill::SLOW, Vector(4.0, 7.0), 3.5, 0.3},
      {Skill::SLOW, Vector(-2.0, 0.0), 3.5, 0.3},   // 6 m from the 3.5-m point but behind
      {Skill::STOP, Vector(7.5, 1.0), 7.0, 0.3},    // no checks
      {Skill::SAFE, Vector(1.5, 0.5), 1.0, 0.26},
  };
  for (Case const& c : cases) {
    Situation s = dribbling();
    s.setPlayer(makePlayer(OPP, c.opponent, Vector(0.0, 0.0), 180.0));
    expectKickTo(s, target, c.type, Vector(0.5 + c.ahead, 0.0), c.endSpeed);
  }
}

TEST_F(SkillDribbleTest, KickPointsOutsideTheFieldAreShortened) {
  struct Case {
    Skill::DRIBBLE_TYPE_ENUM type;
    Vector player;
    Vector target;
    double ahead;
    double endSpeed;
  };
  Case const cases[] = {
      {Skill::SLOW, Vector(0.0, 31.0), Vector(0.0, 34.0), 1.0, 0.26},    // 3.5-m point beyond the side line
      {Skill::FAST, Vector(0.0, 27.0), Vector(0.0, 34.0), 3.5, 0.3},     // 7 m beyond, 3.5 m inside
      {Skill::FAST, Vector(0.0, 31.0), Vector(0.0, 34.0), 1.0, 0.26},    // both beyond
      {Skill::FAST, Vector(46.0, 0.0), Vector(52.5, 0.0), 3.5, 0.3},     // beyond the goal line
      {Skill::STOP, Vector(0.0, 31.0), Vector(0.0, 34.0), 7.0, 0.3},     // no checks
  };
  for (Case const& c : cases) {
    Vector const ball = c.player + polar(0.5, (c.target - c.player).angle());
    Situation s = makeSituation(c.player, Vector(0.0, 0.0), 0.0, ball, Vector(0.0, 0.0));
    Vector const kickTo = ball + polar(c.ahead, (c.target - ball).angle());
    expectKickTo(s, c.target, c.type, kickTo, c.endSpeed);
  }
}

TEST_F(SkillDribbleTest, EmptyRunPlanIsReported) {
  // Two team mates reach the ball first, so the own player's cycles are unknown (1000) and
  // the meeting point is where the ball comes to rest: exactly where the player stands.
  Vector const ballVel(1.0, 0.0);
  Vector const rest(TableData::ballDistTable[99][20], 0.0);
  Situation s = makeSituation(rest, Vector(0.0, 0.0), 0.0, Vector(0.0, 0.0), ballVel);
  s.setPlayer(makePlayer(MATE, Vector(0.5, 0.5), Vector(0.0, 0.0), 0.0));
  s.setPlayer(makePlayer(static_cast<PLAYER_ID>(17), Vector(-0.5, 0.5), Vector(0.0, 0.0), 0.0));
  testing::internal::CaptureStderr();
  Action const a = dribbleOn(s, Vector(30.0, 0.0), Skill::FAST);
  std::string const err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(a.type, UNDEF_ACTION);
  EXPECT_EQ(a.cycle, 100);
  EXPECT_EQ(s.time, 100);
  EXPECT_EQ(s.steps[Situation::MYSELF], 1000);
  EXPECT_NE(err.find(") function(dribble) : beim dribblen weiss ich nicht so richtig was ich tun soll\n\n"),
            std::string::npos)
      << err;
}

TEST_F(SkillDribbleTest, AbsentPlayerRunsAndEnds) {
  Situation s = dribbling();
  testing::internal::CaptureStderr();
  Action const a = Skill::dribble(s, OPP2, Vector(30.0, 0.0), 0.0, Skill::FAST, 0.0);
  std::string const err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(a.type, UNDEF_ACTION);
  EXPECT_NE(err.find("function(dribble)"), std::string::npos);
}

}  // namespace
