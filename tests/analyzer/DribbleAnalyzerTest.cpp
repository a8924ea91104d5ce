// The dribble analyzer: direction search through the gaps between the opponents,
// the border check, open space ahead and the backwards-dribbling target.
#include "analyzer/DribbleAnalyzer.h"
#include "support/ErrorOutput.h"
#include "tests/analyzer/AnalyzerTestSupport.h"
#include "worldmodel/SkillGeometry.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

// Directions computed from positions carry the error of the angle tables.
double const ANGLE_TOLERANCE = 0.01;

// Builds small scenes around the own forward, runs the deliberator pass of the dribble analyzer on
// them and compares the values it leaves in the shared pool. Each call of deliberate makes a new
// analyzer, so results reach the checks through the pool, not through the analyzer object. The
// pool lives as long as the test, so several deliberate calls in one test write over the same
// fields. The formation supplies the walk direction, and walkTowards has to change it before the
// analysis that should use it.
class DribbleAnalyzerTest : public AnalyzerTest {
protected:
  // The own forward at `me` with the body along `body`, the ball 0.5 m ahead of
  // `me` along +x, and opponents.
  Situation scene(Vector const& me, double body, std::vector<Vector> const& opponents = {}) const {
    // The ball offset is fixed to +x and does not turn with the body: with body 180 the ball lies
    // behind the player's back, but still at his feet.
    Situation s = situationWith(makePlayer(FORWARD, me, body), makeBall(me + Vector(0.5, 0.0), Vector(0.0, 0.0)));
    int number = 0;
    // Opponents get the player numbers 0, 1, 2 and so on in list order, so the list must stay
    // shorter than the first number of the own team.
    for (Vector const& pos : opponents) s.setPlayer(makePlayer(static_cast<PLAYER_ID>(number++), pos, 180.0));
    return s;
  }

  void deliberate(Situation const& s) { make<DribbleAnalyzer>()->deliberatorAnalyze(s); }

  // The forward's walk direction everywhere on the field.
  void walkTowards(double direction) {
    Formation::directionZoneStruct zone{Vector(-52.5, -34.0), Vector(52.5, 34.0), direction};
    // The zone table is indexed by player number minus 12, and the assignment replaces any zones
    // the forward had before.
    formation.preferredWalkDirZones[FORWARD - 12] = {zone};
  }

  static Vector polarFrom(Vector const& from, double length, double direction) {
    return from + SkillGeometry::polar(length, direction);
  }
};

TEST_F(DribbleAnalyzerTest, SafetyTableAtItsBounds) {
  struct Row {
    double distance;
    double angle;
    double safety;
  };
  // The expected values lie on straight ramps over the angle, one per distance band. From 3 m up
  // to 6 m the ramp gains 0.02 per degree: 25 degrees give 0.4, 40 give 0.7, 55 give 1.0. Nearer
  // bands start at 0 for 30 degrees and reach 1 at 60, 70 and 90 degrees. A bound of 2, 3 or 6 m
  // belongs to the farther band, while exactly 1.0 m still belongs to the nearest one.
  Row const rows[] = {
      {6.0, 0.0, 1.0},    {5.99, 25.0, 0.4},  {5.99, 40.0, 0.7}, {3.0, 55.0, 1.0},   {3.0, 25.0, 0.4},
      {2.99, 30.0, 0.0},  {2.99, 45.0, 0.5},  {2.0, 60.0, 1.0},  {1.99, 30.0, 0.0},  {1.99, 50.0, 0.5},
      {1.01, 70.0, 1.0},  {1.0, 30.0, 0.0},   {1.0, 60.0, 0.5},  {1.0, 90.0, 1.0},   {0.0, 180.0, 1.0},
  };
  for (Row const& row : rows)
    EXPECT_NEAR(DribbleAnalyzer::safety(row.distance, row.angle), row.safety, 1e-12)
        << row.distance << " m, " << row.angle << " degrees";
}

TEST_F(DribbleAnalyzerTest, WithFewerThanTwoOpponentsWithin10mTheWalkDirectionIsSafe) {
  Vector const me(0.0, 0.0);
  // The last case has two opponents, but the one at 10.1 m does not count, which leaves one. The
  // body points to 90, so a result of 0 cannot come from the body direction.
  std::vector<std::vector<Vector>> const cases = {
      {}, {Vector(5.0, 0.0)}, {Vector(3.0, 1.0), Vector(-10.1, 0.0)}};
  for (std::vector<Vector> const& opponents : cases) {
    deliberate(scene(me, 90.0, opponents));
    EXPECT_EQ(pool.DribbleDir, 0.0) << opponents.size();
    EXPECT_EQ(pool.DribbleSafety, 1.0) << opponents.size();
  }
}

TEST_F(DribbleAnalyzerTest, TheBisectorStaysWithin60DegreesOfTheWalkDirection) {
  Vector const me(0.0, 0.0);
  // The gap from 100 round to 80 degrees holds the walk direction 0; its bisector
  // 270 is turned to 300. The second opponent counts at exactly 10 m.
  for (double farDistance : {5.0, 10.0}) {
    // The gap is 340 degrees wide, so its bisector is 100 + 170 = 270. That is 90 degrees from the
    // walk direction, and the 60 degree limit turns it to 360 - 60 = 300.
    deliberate(scene(me, 0.0, {polarFrom(me, 5.0, 80.0), polarFrom(me, farDistance, 100.0)}));
    EXPECT_NEAR(pool.DribbleDir, 300.0, ANGLE_TOLERANCE) << farDistance;
    EXPECT_EQ(pool.DribbleSafety, 1.0) << farDistance;
  }
  // Beyond 10 m it is ignored: one opponent left, the walk direction.
  deliberate(scene(me, 0.0, {polarFrom(me, 5.0, 80.0), polarFrom(me, 10.1, 100.0)}));
  // Exact equality works here because the walk direction is passed on as it is, without a detour
  // through computed angles.
  EXPECT_EQ(pool.DribbleDir, 0.0);
}

TEST_F(DribbleAnalyzerTest, ABisectorWithin10DegreesOfTheBodyGivesTheBodyDirection) {
  Vector const me(0.0, 0.0);
  struct Row {
    double body;
    double expected;
  };
  // The body is compared with the turned direction 300, not with the bisector 270: body 305 is 35
  // degrees from 270 but 5 from 300. The body may also win outside the 60 degree limit, as 291 is
  // 69 degrees from the walk direction. Bodies at 310.5 and 289.5 miss by half a degree.
  Row const rows[] = {{305.0, 305.0}, {291.0, 291.0}, {310.5, 300.0}, {289.5, 300.0}};
  for (Row const& row : rows) {
    deliberate(scene(me, row.body, {polarFrom(me, 5.0, 80.0), polarFrom(me, 5.0, 100.0)}));
    EXPECT_NEAR(pool.DribbleDir, row.expected, ANGLE_TOLERANCE) << row.body;
  }
}

TEST_F(DribbleAnalyzerTest, OpponentsInOneDirectionBehindLeaveNoCandidateGap) {
  // Both opponents are within 10 m, so the gap search runs, but they share the direction 180. The
  // direction 0 is also a valid result, so the safety of 0 is what marks the failed search.
  deliberate(scene(Vector(0.0, 0.0), 0.0, {Vector(-4.0, 0.0), Vector(-8.0, 0.0)}));
  EXPECT_EQ(pool.DribbleDir, 0.0);
  EXPECT_EQ(pool.DribbleSafety, 0.0);
}

TEST_F(DribbleAnalyzerTest, TheBorderCheckPullsAProbeNearTheLinesBackIn) {
  struct Row {
    char const* name;
    Vector me;
    double walkDir;
    double direction;
    double safety;
  };
  // No opponents take part, so the walk direction enters the border check with safety 1. In the
  // second row the probe 3 m ahead is at (2.12, 32.12); pulled to y = 31 it gives the offset
  // (2.12, 1) and about 25 degrees. In the third row it goes from y = 35 to 31, which is 1 m
  // behind the player at 32, hence 270.
  Row const rows[] = {
      {"free field", Vector(0.0, 0.0), 45.0, 45.0, 1.0},
      {"probe beyond y = 32, pulled to 31", Vector(0.0, 30.0), 45.0,
       SkillGeometry::direction(Vector(3.0 * std::cos(M_PI / 4.0), 1.0)), 1.0},
      {"straight at the side line: the probe lies behind", Vector(0.0, 32.0), 90.0, 270.0, 1.0},
      {"towards the goal line", Vector(50.0, 0.0), 0.0, 180.0, 1.0},
      {"outside the field, pulled in and still out", Vector(0.0, 38.0), 0.0, 0.0, 0.0},
  };
  for (Row const& row : rows) {
    walkTowards(row.walkDir);
    deliberate(scene(row.me, 180.0));
    // Comparing by angle difference keeps a result just below 360 equal to an expected 0.
    EXPECT_NEAR(SkillGeometry::angleDiff(pool.DribbleDir, row.direction), 0.0, 0.01) << row.name;
    EXPECT_EQ(pool.DribbleSafety, row.safety) << row.name;
  }
}

TEST_F(DribbleAnalyzerTest, OpenSpaceEndsAtTheFirstOpponentThatBlocks) {
  Vector const me(0.0, 0.0);
  Vector const ball(0.5, 0.0);
  struct Row {
    char const* name;
    Vector opponent;
    double open;
  };
  // The rows come in pairs on both sides of a limit: 1 m around the ball, 45 degrees up to 6 m,
  // and 30 degrees up to 9 m. The opponent 0.4 m behind the player is also 0.9 m from the ball.
  // The two beside the ball stand more than 60 degrees off, so the ball distance decides there,
  // not the cone.
  Row const rows[] = {
      {"0.4 m behind me", Vector(-0.4, 0.0), 0.0},
      {"0.6 m behind me", Vector(-0.6, 0.0), 1.0},
      {"0.9 m beside the ball", ball + Vector(0.0, -0.9), 0.0},
      {"1.0 m beside the ball", ball + Vector(0.0, -1.0), 1.0},
      {"5.9 m, 44 degrees off", polarFrom(me, 5.9, 44.0), 0.0},
      {"6.1 m, 44 degrees off", polarFrom(me, 6.1, 44.0), 1.0},
      {"5 m, 46 degrees off", polarFrom(me, 5.0, 46.0), 1.0},
      {"8.9 m, 29 degrees off", polarFrom(me, 8.9, 29.0), 0.0},
      {"9.1 m, 29 degrees off", polarFrom(me, 9.1, 29.0), 1.0},
      {"8 m, 31 degrees off", polarFrom(me, 8.0, -31.0), 1.0},
  };
  for (Row const& row : rows) {
    deliberate(scene(me, 0.0, {row.opponent}));
    // The angles in the table hold for a dribbling direction of 0, so the test stops if that does
    // not hold.
    ASSERT_EQ(pool.DribbleDir, 0.0) << row.name;
    EXPECT_EQ(pool.OpenSpaceDribbling, row.open) << row.name;
  }
  // Team mates never block.
  Situation s = scene(me, 0.0);
  // Both places would block if an opponent stood there.
  s.setPlayer(makePlayer(MATE, Vector(-0.3, 0.0), 0.0));
  s.setPlayer(makePlayer(MATE2, Vector(3.0, 0.0), 0.0));
  deliberate(s);
  EXPECT_EQ(pool.OpenSpaceDribbling, 1.0);
}

TEST_F(DribbleAnalyzerTest, TheBackwardsTargetIsTheFreePointFarthestFromTheOpponentAtTheBall) {
  // Without opponents the first free point is kept: 6 m back, 6 m to the right.
  Situation s = scene(Vector(0.0, 0.0), 0.0);
  // Team mates on both far corners show that they do not make a point unfree.
  s.setPlayer(makePlayer(MATE, Vector(6.0, -6.0), 0.0));
  s.setPlayer(makePlayer(MATE2, Vector(-6.0, 6.0), 0.0));
  deliberate(s);
  EXPECT_EQ(pool.BackwardsDribbleActivation, 1.0);
  EXPECT_EQ(pool.BackwardsDribbleTarget, Vector(6.0, -6.0));

  // An opponent on that point: the points it reaches first are not free; the
  // farthest from it is the corner on the other side.
  deliberate(scene(Vector(0.0, 0.0), 0.0, {Vector(6.0, -6.0)}));
  EXPECT_EQ(pool.BackwardsDribbleActivation, 1.0);
  // This corner is about 17 m from the opponent, the two neighbouring corners are 12 m away.
  EXPECT_EQ(pool.BackwardsDribbleTarget, Vector(-6.0, 6.0));

  // Near the corner only points 2 m inside the field are tried (x <= 50.5, y <= 32).
  deliberate(scene(Vector(49.0, 31.0), 0.0, {Vector(40.0, 31.0)}));
  EXPECT_EQ(pool.BackwardsDribbleActivation, 1.0);
  // The target is the player's position plus (-2, -6), about 9.2 m from the opponent at (40, 31).
  EXPECT_EQ(pool.BackwardsDribbleTarget, Vector(47.0, 25.0));
}

TEST_F(DribbleAnalyzerTest, InsideTheOwnPenaltyAreaNoBackwardsTarget) {
  deliberate(scene(Vector(-45.0, 0.0), 0.0));
  EXPECT_EQ(pool.BackwardsDribbleActivation, 0.0);
  EXPECT_FALSE(pool.BackwardsDribbleTarget.isDefined());
  // Just outside, the points inside the area are left out.
  deliberate(scene(Vector(-35.0, 0.0), 0.0));
  EXPECT_EQ(pool.BackwardsDribbleActivation, 1.0);
  // The area ends at x = -36, that is 16.5 m in front of the goal line at -52.5.
  EXPECT_GT(pool.BackwardsDribbleTarget.x, -36.0);
}

TEST_F(DribbleAnalyzerTest, WithoutTheBallAtTheFeetEverythingStaysReset) {
  struct Row {
    char const* name;
    Ball ball;
  };
  Row const rows[] = {
      {"3.0 m away", makeBall(Vector(3.0, 0.0), Vector(0.0, 0.0))},
      {"unknown", Ball()},
  };
  for (Row const& row : rows) {
    Situation s = scene(Vector(0.0, 0.0), 0.0);
    s.setBall(row.ball);
    // The pool is filled with other values first, so the checks prove a reset and not just
    // untouched defaults.
    pool.DribbleDir = 90.0;
    pool.DribbleSafety = pool.OpenSpaceDribbling = pool.BackwardsDribbleActivation = 0.5;
    pool.BackwardsDribbleTarget = Vector(1.0, 1.0);
    // An unknown ball is a normal case and must not write to the error output.
    EXPECT_EQ(stderrOf([&] { deliberate(s); }), "") << row.name;
    EXPECT_EQ(pool.DribbleDir, 0.0) << row.name;
    EXPECT_EQ(pool.DribbleSafety, 0.0) << row.name;
    EXPECT_EQ(pool.OpenSpaceDribbling, 0.0) << row.name;
    EXPECT_EQ(pool.BackwardsDribbleActivation, 0.0) << row.name;
    EXPECT_FALSE(pool.BackwardsDribbleTarget.isDefined()) << row.name;
  }
}

TEST_F(DribbleAnalyzerTest, TheExecutorPassChangesNothing) {
  pool.DribbleDir = 33.0;
  pool.DribbleSafety = 0.25;
  pool.OpenSpaceDribbling = 1.0;
  pool.BackwardsDribbleTarget = Vector(4.0, 5.0);
  pool.BackwardsDribbleActivation = 1.0;
  // Two opponents close in front give the gap search something to work on, so an executor pass
  // that did analyze would show up in the odd values set above.
  make<DribbleAnalyzer>()->executorAnalyze(scene(Vector(0.0, 0.0), 0.0, {Vector(2.0, 1.0), Vector(2.0, -1.0)}));
  EXPECT_EQ(pool.DribbleDir, 33.0);
  EXPECT_EQ(pool.DribbleSafety, 0.25);
  EXPECT_EQ(pool.OpenSpaceDribbling, 1.0);
  EXPECT_EQ(pool.BackwardsDribbleTarget, Vector(4.0, 5.0));
  EXPECT_EQ(pool.BackwardsDribbleActivation, 1.0);
}

}  // namespace
