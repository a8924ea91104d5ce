// The out-play analyzer: gaps and candidates, lay-on, dribble, side lay-on and the
// free space before the goalie.
#include "analyzer/OutPlayAnalyzer.h"
#include "tests/analyzer/AnalyzerTestSupport.h"
#include "tests/support/ErrorOutput.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

// Fixture that puts me as OFF_MIDFIELD into a hand-made situation and reads the analyzer's
// decisions from the shared pool. Tests either run the whole pass with deliberatorAnalyze or call
// one stage: calculateTargets sets the check flags and candidate lists, which calculateLayOn and
// calculateDribble then work on. A test that calls a later stage directly has to fill those flags
// and lists itself.
class OutPlayAnalyzerTest : public AnalyzerTest {
protected:
  void SetUp() override {
    // The base set-up comes first, because playAs, formation and make belong to the base fixture.
    AnalyzerTest::SetUp();
    playAs(OFF_MIDFIELD);
    // Every preferred walking zone is emptied before the analyzer is made, so the expected
    // candidates follow from the geometry of the scene alone.
    for (auto& zones : formation.preferredWalkDirZones) zones.clear();
    analyzer = make<OutPlayAnalyzer>();
  }

  // Me at the place with the body direction, the ball and the opponents.
  Situation scene(Vector const& mePos, double bodyDir, Vector const& ball, std::vector<Player> const& opponents) const {
    // The ball rests, so the expected values depend on places and not on ball movement.
    Situation s = situationWith(makePlayer(OFF_MIDFIELD, mePos, bodyDir), makeBall(ball, Vector(0.0, 0.0)));
    for (Player const& p : opponents) s.setPlayer(p);
    return s;
  }
  // Opponents look along 180 degrees, against the direction 0 that most scenes give me.
  static Player opponentAt(PLAYER_ID id, Vector const& pos, bool goalie = false) {
    Player p = makePlayer(id, pos, 180.0);
    p.goalie = goalie;
    return p;
  }
  // The goalie takes the id OPPONENT_1, so a field player in the same scene needs another id, such
  // as OPP.
  static Player goalieAt(Vector const& pos) { return opponentAt(OPPONENT_1, pos, true); }
  // Opponents 1 to n at the distance from the origin in the directions.
  static std::vector<Player> opponentsAround(double dist, std::vector<double> const& directions) {
    std::vector<Player> players;
    // Ids follow the order of the directions: {30, 330} puts the first opponent at 30 degrees and
    // the second at 330.
    int id = 1;
    for (double dir : directions)
      players.push_back(opponentAt(static_cast<PLAYER_ID>(id++), Vector(dist, dir, Vector::POLAR, Vector::DEGREES)));
    return players;
  }
  // Values that no pass writes, in every out-play result.
  void presetResults() {
    // 7.0 differs from the reset value 0.0, and (7, 7) is a defined point, so expectResetValues
    // can only succeed after a pass has cleared each result. A result added here belongs in
    // expectResetValues too.
    for (double* value : {&pool.OutPlayDribbleActivation, &pool.OutPlayLayOnEndVel, &pool.OutPlayLayOnActivation,
                          &pool.OutPlayActivation, &pool.FreeSpaceProb, &pool.FreeSpaceLayOnEndVel,
                          &pool.FreeSpaceLayOnActivation, &pool.FreeSpaceDribbleActivation,
                          &pool.LayOnSideActivation, &pool.LayOnSideEndVel})
      *value = 7.0;
    for (Vector* point : {&pool.OutPlayDribblePath, &pool.OutPlayLayOnTarget, &pool.FreeSpaceDribbleDir,
                          &pool.FreeSpaceLayOnTarget, &pool.LayOnSideTarget})
      *point = Vector(7.0, 7.0);
  }
  void expectResetValues() const {
    for (double value : {pool.OutPlayDribbleActivation, pool.OutPlayLayOnEndVel, pool.OutPlayLayOnActivation,
                         pool.OutPlayActivation, pool.FreeSpaceProb, pool.FreeSpaceLayOnEndVel,
                         pool.FreeSpaceLayOnActivation, pool.FreeSpaceDribbleActivation, pool.LayOnSideActivation,
                         pool.LayOnSideEndVel})
      EXPECT_EQ(value, 0.0);
    for (Vector const* point : {&pool.OutPlayDribblePath, &pool.OutPlayLayOnTarget, &pool.FreeSpaceDribbleDir,
                                &pool.FreeSpaceLayOnTarget, &pool.LayOnSideTarget})
      EXPECT_FALSE(point->isDefined());
  }
  static std::vector<double> directionsOf(std::vector<Vector> const& points, Vector const& from) {
    std::vector<double> dirs;
    for (Vector const& p : points) dirs.push_back((p - from).angle(Vector::DEGREES));
    return dirs;
  }
  // Directions to opponents placed by the angle tables are exact to about 1e-3 degrees.
  static void expectDirections(std::vector<double> const& actual, std::vector<double> const& expected) {
    // The size check guards the indexing below. A failed ASSERT leaves only this helper; the
    // calling test goes on.
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t k = 0; k < expected.size(); ++k) EXPECT_NEAR(actual[k], expected[k], 1e-3) << "entry " << k;
  }

  // Made anew for each test, but its flags and lists survive from one call to the next within a
  // test.
  std::unique_ptr<OutPlayAnalyzer> analyzer;
};

// --- candidate targets -----------------------------------------------------

TEST_F(OutPlayAnalyzerTest, ConstructorValues) {
  EXPECT_EQ(analyzer->id, AnalyzerId::OUTPLAY);
  EXPECT_FALSE(analyzer->checkLayOn || analyzer->checkDribble || analyzer->checkFreeSpace ||
               analyzer->checkLayOnToSide);
  // With a body direction of 0, 60 degrees to each side give the cone from 300 to 60 used below,
  // and steps of 10 give 13 directions in it.
  EXPECT_EQ(analyzer->openingAngle, 60.0);
  EXPECT_EQ(analyzer->angleStep, 10.0);
}

TEST_F(OutPlayAnalyzerTest, ComparatorsOrderSignedYAndFoldedRightEdges) {
  OutPlayAnalyzer::AbsolutY byY;
  // The sign counts: -5 comes before 2, although its magnitude is larger.
  EXPECT_TRUE(byY(opponentAt(OPP, Vector(0.0, -5.0)), opponentAt(OPP2, Vector(0.0, 2.0))));
  EXPECT_FALSE(byY(opponentAt(OPP, Vector(0.0, 2.0)), opponentAt(OPP2, Vector(0.0, -5.0))));
  // The second value of a pair is the right edge. Angles from 180 up are compared as the angle
  // minus 360, so 327 counts as -33 and comes before 27.
  OutPlayAnalyzer::RightEdgeAsc byRight;
  EXPECT_TRUE(byRight({0.0, 181.0}, {0.0, 327.0}));   // -179 before -33
  EXPECT_TRUE(byRight({0.0, 327.0}, {0.0, 27.0}));
  EXPECT_TRUE(byRight({0.0, 27.0}, {0.0, 60.0}));
  EXPECT_TRUE(byRight({0.0, 180.0}, {0.0, 179.0}));  // -180 before 179
  EXPECT_FALSE(byRight({0.0, 179.0}, {0.0, 180.0}));
  // 360 folds to 0, so the two edges are equal and neither comes first, as sorting requires of a
  // strict order.
  EXPECT_FALSE(byRight({0.0, 360.0}, {0.0, 0.0}));
}

TEST_F(OutPlayAnalyzerTest, GapDirectionsEveryAngleStep) {
  struct Row {
    std::string name;
    double a, b;
    std::vector<double> directions;
  };
  // Directions start at the right edge a and go up in steps of 10 while they stay within the left
  // edge b. From 355 to 10 that gives 355 and 5, since the next one, 15, lies outside. A gap must
  // be wider than one step: 20 to 30 gives nothing, 20 to 30.5 gives two directions. 360 stays 360
  // instead of becoming 0, and the comparison is on plain numbers.
  std::vector<Row> const rows = {
      {"whole cone across 0", 300.0, 60.0,
       {300, 310, 320, 330, 340, 350, 360, 10, 20, 30, 40, 50, 60}},
      {"350 to 10", 350.0, 10.0, {350, 360, 10}},
      {"355 to 10", 355.0, 10.0, {355, 5}},
      {"exactly one step wide", 20.0, 30.0, {}},
      {"a little wider", 20.0, 30.5, {20, 30}},
      {"not across 0, reversed", 100.0, 50.0, {}},
  };
  for (Row const& row : rows) {
    SCOPED_TRACE(row.name);
    // The pair takes the left edge first, so b comes before a.
    OutPlayAnalyzer::anglePair gap{row.b, row.a};
    expectDirections(analyzer->gapDirections({gap}), row.directions);
  }
}

TEST_F(OutPlayAnalyzerTest, OpponentsInTheConeSplitIt) {
  Situation const s = scene(Vector(0.0, 0.0), 0.0, Vector(0.5, 0.0), opponentsAround(10.0, {30.0, 330.0}));
  // The first entry of the players is me and is skipped; an entry for me would otherwise be
  // treated as an opponent in the cone.
  std::list<Player> cone(std::next(s.players.begin()), s.players.end());
  std::vector<OutPlayAnalyzer::anglePair> const gaps =
      OutPlayAnalyzer::gapsBetween(analyzer->blockedIntervals(s.myself(), cone, 300.0, 60.0));
  ASSERT_EQ(gaps.size(), 3u);
  // At 10 m an opponent blocks 3 degrees to each side, so those at 330 and 30 cut out 327 to 333
  // and 27 to 33. Three gaps remain of the cone from 300 to 60.
  std::vector<std::pair<double, double>> const expected = {{300, 327}, {333, 27}, {33, 60}};
  for (std::size_t k = 0; k < 3; ++k) {
    EXPECT_NEAR(gaps[k].rightEdge, expected[k].first, 1e-3);
    EXPECT_NEAR(gaps[k].leftEdge, expected[k].second, 1e-3);
  }
  // Each gap starts its steps anew at its own right edge: the middle one gives 333, 343, 353, 3,
  // 13 and 23, not multiples of ten.
  expectDirections(analyzer->gapDirections(gaps), {300, 310, 320, 333, 343, 353, 3, 13, 23, 33, 43, 53});

  // Close opponents block 15 degrees each side; their overlapping intervals merge into 355..45.
  Situation const near = scene(Vector(0.0, 0.0), 0.0, Vector(0.5, 0.0), opponentsAround(4.0, {10.0, 30.0}));
  std::list<Player> nearCone(std::next(near.players.begin()), near.players.end());
  std::vector<OutPlayAnalyzer::anglePair> const merged =
      OutPlayAnalyzer::gapsBetween(analyzer->blockedIntervals(near.myself(), nearCone, 300.0, 60.0));
  // The blocked parts 355 to 25 and 15 to 45 overlap between 15 and 25, so no gap is left between
  // the two opponents.
  ASSERT_EQ(merged.size(), 2u);
  EXPECT_NEAR(merged[0].rightEdge, 300.0, 1e-3);
  EXPECT_NEAR(merged[0].leftEdge, 355.0, 1e-3);
  EXPECT_NEAR(merged[1].rightEdge, 45.0, 1e-3);
  EXPECT_NEAR(merged[1].leftEdge, 60.0, 1e-3);
}

TEST_F(OutPlayAnalyzerTest, CandidatesSplitIntoDribbleAndLayOnAndTheLastBestLayOnWins) {
  // Both opponents stand 50 m away, at about 323 and 0 degrees. These directions lie inside the
  // cone, yet the cone stays uncut at this distance.
  Situation const s = scene(Vector(0.0, 0.0), 0.0, Vector(0.5, 0.0),
                            {opponentAt(OPP, Vector(40.0, -30.0)), goalieAt(Vector(50.0, 0.0))});
  analyzer->calculateTargets(s);
  std::vector<Vector> const dribble(analyzer->dribbleTargets.begin(), analyzer->dribbleTargets.end());
  std::vector<Vector> const layOn(analyzer->layOnTargets.begin(), analyzer->layOnTargets.end());
  // 13 directions with two distances each make 26 points per list.
  ASSERT_EQ(dribble.size(), 26u);
  ASSERT_EQ(layOn.size(), 26u);
  std::vector<double> const directions = {300, 310, 320, 330, 340, 350, 0, 10, 20, 30, 40, 50, 60};
  for (std::size_t k = 0; k < 26; ++k) {
    // The lists run through the directions, with the shorter distance first: entry 5 is direction
    // 320 at 13 m for dribbling and at 23 m for the lay-on.
    double const dir = directions[k / 2] * M_PI / 180.0;
    double const near = k % 2 == 0 ? 8.0 : 13.0;
    double const far = k % 2 == 0 ? 18.0 : 23.0;
    EXPECT_NEAR(dribble[k].x, near * std::cos(dir), 0.01) << k;
    EXPECT_NEAR(dribble[k].y, near * std::sin(dir), 0.01) << k;
    EXPECT_NEAR(layOn[k].x, far * std::cos(dir), 0.01) << k;
    EXPECT_NEAR(layOn[k].y, far * std::sin(dir), 0.01) << k;
  }
  EXPECT_TRUE(analyzer->checkLayOn);
  // Dribbling stays off although dribble points exist, because lay-on points are available.
  EXPECT_FALSE(analyzer->checkDribble || analyzer->checkFreeSpace || analyzer->checkLayOnToSide);

  // The preset makes the zeros and undefined points below prove that the pass has written them.
  presetResults();
  analyzer->deliberatorAnalyze(s);
  // This is the last entry of the list, 60 degrees at 23 m: 23 * cos 60 = 11.50 and 23 * sin 60 =
  // 19.92. Among equally good points the later one replaces the earlier.
  EXPECT_NEAR(pool.OutPlayLayOnTarget.x, 11.50, 0.01);
  EXPECT_NEAR(pool.OutPlayLayOnTarget.y, 19.92, 0.01);
  EXPECT_EQ(pool.OutPlayLayOnEndVel, 0.4);
  EXPECT_EQ(pool.OutPlayLayOnActivation, 1.0);
  EXPECT_EQ(pool.OutPlayActivation, 1.0);
  EXPECT_FALSE(pool.OutPlayDribblePath.isDefined());
  EXPECT_EQ(pool.OutPlayDribbleActivation, 0.0);
  EXPECT_EQ(pool.LayOnSideActivation, 0.0);
  EXPECT_FALSE(pool.LayOnSideTarget.isDefined());
  EXPECT_EQ(pool.FreeSpaceProb, 0.0);
  EXPECT_EQ(pool.FreeSpaceDribbleActivation + pool.FreeSpaceLayOnActivation, 0.0);
}

TEST_F(OutPlayAnalyzerTest, BallAwayOrMeUnknownLeavesTheResetValues) {
  std::vector<Player> const opponents = {opponentAt(OPP, Vector(40.0, -30.0))};
  presetResults();
  // With the ball 3 m from me the pass still has to clear old results, though it chooses nothing
  // new.
  analyzer->deliberatorAnalyze(scene(Vector(0.0, 0.0), 0.0, Vector(3.0, 0.0), opponents));
  expectResetValues();
  EXPECT_FALSE(analyzer->checkLayOn);

  presetResults();
  Situation unknown = scene(Vector(0.0, 0.0), 0.0, Vector(0.5, 0.0), opponents);
  Player me = unknown.myself();
  // A default Vector is an undefined position. The changed copy of me must be put back with
  // setPlayer to take effect.
  me.pos = Vector();
  unknown.setPlayer(me);
  analyzer->deliberatorAnalyze(unknown);
  expectResetValues();
}

TEST_F(OutPlayAnalyzerTest, NoCandidateNearTheCornerClearsEveryFlag) {
  // The flags start out true, so that the test sees calculateTargets clear them.
  analyzer->checkLayOn = analyzer->checkDribble = true;
  // Even the nearest points at the edges of the cone lie at x = 50 + 8 * cos 60 = 54, beyond the
  // goal line at 52.5, so every candidate is off the field.
  analyzer->calculateTargets(scene(Vector(50.0, 31.0), 0.0, Vector(50.5, 31.0), {opponentAt(OPP, Vector(51.0, 20.0))}));
  EXPECT_TRUE(analyzer->dribbleTargets.empty() && analyzer->layOnTargets.empty());
  EXPECT_FALSE(analyzer->checkLayOn || analyzer->checkDribble || analyzer->checkFreeSpace ||
               analyzer->checkLayOnToSide);
}

TEST_F(OutPlayAnalyzerTest, NobodyToBeatOrPenaltyAreaMeansFreeSpace) {
  // The goalie does not count as somebody to beat: with him as the only opponent the free-space
  // stage takes over.
  analyzer->calculateTargets(scene(Vector(0.0, 0.0), 0.0, Vector(0.5, 0.0), {goalieAt(Vector(50.0, 0.0))}));
  EXPECT_TRUE(analyzer->checkFreeSpace);
  EXPECT_FALSE(analyzer->checkLayOn || analyzer->checkDribble || analyzer->checkLayOnToSide);
  EXPECT_TRUE(analyzer->dribbleTargets.empty() && analyzer->layOnTargets.empty());

  // Here a field player stands in front of me, but my own place in the penalty area decides for
  // free space.
  analyzer->calculateTargets(scene(Vector(40.0, 0.0), 0.0, Vector(40.5, 0.0), {opponentAt(OPP, Vector(45.0, 0.0))}));
  EXPECT_TRUE(analyzer->checkFreeSpace);
}

// --- lay-on, dribble and side lay-on ----------------------------------------

TEST_F(OutPlayAnalyzerTest, SurroundedAtTwentyMetresDribblesAndLaysOnToTheSide) {
  // The ring at 20 m lies between the two lay-on distances of 18 and 23 m, while the dribble
  // points at 8 and 13 m are inside it.
  std::vector<Player> const ring = opponentsAround(20.0, {300.0, 330.0, 0.0, 30.0, 60.0});
  Situation const straight = scene(Vector(0.0, 0.0), 0.0, Vector(0.3, 0.0), ring);
  analyzer->calculateTargets(straight);
  EXPECT_TRUE(analyzer->layOnTargets.empty());
  EXPECT_TRUE(analyzer->checkDribble);
  EXPECT_TRUE(analyzer->checkLayOnToSide);

  analyzer->deliberatorAnalyze(straight);
  EXPECT_TRUE(pool.OutPlayDribblePath.isDefined());
  EXPECT_EQ(pool.OutPlayDribbleActivation, 1.0);
  EXPECT_FALSE(pool.OutPlayLayOnTarget.isDefined());
  // Both sides equally turned: no side lay-on.
  EXPECT_EQ(pool.LayOnSideActivation, 0.0);
  EXPECT_FALSE(pool.LayOnSideTarget.isDefined());

  Situation const turned = scene(Vector(0.0, 0.0), 10.0, Vector(0.3, 0.0), ring);
  analyzer->deliberatorAnalyze(turned);
  EXPECT_NEAR(pool.LayOnSideTarget.x, 0.0, 1e-9);
  // Either lay-on distance to the side, 4 m or 6 m, is accepted.
  EXPECT_TRUE(std::fabs(pool.LayOnSideTarget.y - 4.0) < 1e-9 || std::fabs(pool.LayOnSideTarget.y - 6.0) < 1e-9)
      << pool.LayOnSideTarget.y;
  EXPECT_EQ(pool.LayOnSideEndVel, 0.4);
  EXPECT_EQ(pool.LayOnSideActivation, 1.0);
  EXPECT_EQ(pool.OutPlayActivation, 1.0);
}

TEST_F(OutPlayAnalyzerTest, UnknownBodyDirectionChoosesNoDribblePoint) {
  Situation const s =
      scene(Vector(0.0, 0.0), UNDEF_DOUBLE, Vector(0.3, 0.0), opponentsAround(20.0, {300.0, 330.0, 0.0, 30.0, 60.0}));
  // Standard error is captured to show that the undefined angle is handled without a message.
  std::string const errors = stderrOf([&] { analyzer->deliberatorAnalyze(s); });
  // The flag comes from the target stage and stays set; only the later choice of a point fails, so
  // path and activations stay empty.
  EXPECT_TRUE(analyzer->checkDribble);
  EXPECT_FALSE(pool.OutPlayDribblePath.isDefined());
  EXPECT_EQ(pool.OutPlayDribbleActivation, 0.0);
  EXPECT_EQ(pool.OutPlayActivation, 0.0);
  EXPECT_EQ(errors, "");
}

TEST_F(OutPlayAnalyzerTest, DribbleInThePenaltyAreaGoesNearestToTheGoal) {
  // Flag and list are set by hand, because calculateTargets chooses free space for a place in the
  // penalty area.
  analyzer->checkDribble = true;
  analyzer->dribbleTargets = {Vector(45.0, 10.0), Vector(50.0, 3.0), Vector(48.0, -1.0), Vector(50.0, -3.0)};
  analyzer->calculateDribble(scene(Vector(40.0, 0.0), 0.0, Vector(40.3, 0.0),
                                   opponentsAround(1.0, {0.0, 90.0, 180.0})));
  // Measured to the goal centre (52.5, 0), (50, 3) and (50, -3) are both about 3.9 m away, (48,
  // -1) about 4.6 m and (45, 10) 12.5 m. On a tie the earlier point is kept, unlike in the lay-on
  // choice.
  EXPECT_EQ(pool.OutPlayDribblePath, Vector(50.0, 3.0));
  EXPECT_EQ(pool.OutPlayDribbleActivation, 1.0);
}

TEST_F(OutPlayAnalyzerTest, LayOnLeadAndHandOverToDribbling) {
  // One opponent close to the first target, none near the second.
  analyzer->checkLayOn = true;
  analyzer->layOnTargets = {Vector(20.0, 0.0), Vector(0.0, 20.0), Vector(0.0, -20.0)};
  Situation const s = scene(Vector(0.0, 0.0), 0.0, Vector(0.3, 0.0), {opponentAt(OPP, Vector(21.0, 0.0))});
  analyzer->calculateLayOn(s);
  EXPECT_EQ(pool.OutPlayLayOnTarget, Vector(0.0, -20.0));  // equal leads: the later point
  // A target where the opponent has the advantage is not dropped but handed over as a dribble
  // point.
  EXPECT_EQ(analyzer->dribbleTargets, std::list<Vector>{Vector(20.0, 0.0)});
  // Dribbling is not switched on, since a lay-on was found.
  EXPECT_FALSE(analyzer->checkDribble);

  // calculateLayOn adds to this list, so the point from the first call has to go before the size
  // is checked again.
  analyzer->dribbleTargets.clear();
  analyzer->layOnTargets = {Vector(20.0, 0.0)};
  analyzer->calculateLayOn(s);
  // The first call left (0, -20) here, so the stage must clear its old target when no lay-on
  // remains.
  EXPECT_FALSE(pool.OutPlayLayOnTarget.isDefined());
  EXPECT_EQ(pool.OutPlayLayOnActivation, 0.0);
  // With its only target handed over, the lay-on stage turns dribbling on itself. The dribble
  // stage must therefore run after it to use the point.
  EXPECT_TRUE(analyzer->checkDribble);
  EXPECT_EQ(analyzer->dribbleTargets.size(), 1u);
}

// --- free space before the goalie -----------------------------------------

TEST_F(OutPlayAnalyzerTest, FreeSpaceWithoutOpponentsDribblesToTheGoal) {
  analyzer->deliberatorAnalyze(scene(Vector(10.0, 0.0), 0.0, Vector(10.5, 0.0), {}));
  EXPECT_TRUE(analyzer->checkFreeSpace);
  // With no goalie to pass, the goal centre is the destination and the chance is full.
  EXPECT_EQ(pool.FreeSpaceDribbleDir, Vector(52.5, 0.0));
  EXPECT_EQ(pool.FreeSpaceProb, 1.0);
  EXPECT_EQ(pool.FreeSpaceDribbleActivation, 1.0);
  EXPECT_EQ(pool.FreeSpaceLayOnActivation, 0.0);
}

TEST_F(OutPlayAnalyzerTest, FreeSpaceCasesBeforeTheGoalie) {
  struct Row {
    std::string name;
    Vector me, ball, goalie;
    Vector dribbleDir;
  };
  std::vector<Row> const rows = {
      {"deep central goalie: goal side", Vector(37.0, 2.0), Vector(37.5, 2.0), Vector(40.0, 0.0), Vector(47.0, -5.0)},
      {"no grid candidate: the goal centre", Vector(30.0, 33.9), Vector(30.5, 33.5), Vector(30.0, 29.0),
       Vector(52.5, 0.0)},
      {"goalie behind me: goal side", Vector(30.0, 5.0), Vector(30.5, 5.0), Vector(27.0, 4.0), Vector(47.0, -5.0)},
  };
  for (Row const& row : rows) {
    SCOPED_TRACE(row.name);
    // Presetting in every row keeps a result of the row before from passing.
    presetResults();
    analyzer->deliberatorAnalyze(scene(row.me, 0.0, row.ball, {goalieAt(row.goalie)}));
    EXPECT_EQ(pool.FreeSpaceDribbleDir, row.dribbleDir);
    EXPECT_EQ(pool.FreeSpaceDribbleActivation, 1.0);
    EXPECT_EQ(pool.FreeSpaceLayOnActivation, 0.0);
    // The rows fix the destination only; of the chance they demand just the range from 0 to 1.
    EXPECT_GE(pool.FreeSpaceProb, 0.0);
    EXPECT_LE(pool.FreeSpaceProb, 1.0);
  }
}

TEST_F(OutPlayAnalyzerTest, FreeSpaceChanceNeverBelowZero) {
  // The ball is 2.9 m from me but only 0.5 m from the goalie, and the tackle timer of 10 holds me
  // back further. The chance is worst here and must stop at 0.
  Situation s = scene(Vector(30.0, 0.0), 0.0, Vector(32.9, 0.0), {goalieAt(Vector(32.9, 0.5))});
  Player me = s.myself();
  me.tackleTimer = 10;
  s.setPlayer(me);
  analyzer->deliberatorAnalyze(s);
  ASSERT_TRUE(analyzer->checkFreeSpace);
  EXPECT_EQ(pool.FreeSpaceProb, 0.0);
  // A chance of 0 does not suppress the decision: one of the two actions is still chosen.
  EXPECT_EQ(pool.FreeSpaceDribbleActivation + pool.FreeSpaceLayOnActivation, 1.0);
}

TEST_F(OutPlayAnalyzerTest, FreeSpaceResultsStayFiniteAroundTheGoalie) {
  // Goalies all around me, at the distances where a boundary line turns vertical
  // (3.2 m at 45 degrees) and beside the goal line (my x = 52).
  std::vector<Vector> const places = {Vector(36.0, -10.0), Vector(40.0, 25.0), Vector(52.0, 25.0), Vector(48.0, 0.0)};
  for (Vector const& place : places) {
    for (double dist : {0.5, 3.2, 4.9}) {
      // 24 directions at three distances around each place; the trace below names the combination
      // that failed.
      for (int dir = 0; dir < 360; dir += 15) {
        Vector const goalie = place + Vector(dist, static_cast<double>(dir), Vector::POLAR, Vector::DEGREES);
        // Goalies beyond the goal lines or side lines are left out, which mostly concerns the
        // places near an edge.
        if (std::fabs(goalie.x) > 52.5 || std::fabs(goalie.y) > 34.0) continue;
        SCOPED_TRACE(testing::Message() << "me " << place.x << "," << place.y << " goalie at " << dist << " m, "
                                        << dir << " deg");
        analyzer->deliberatorAnalyze(scene(place, 0.0, place + Vector(0.3, 0.0), {goalieAt(goalie)}));
        ASSERT_TRUE(analyzer->checkFreeSpace);
        EXPECT_EQ(pool.FreeSpaceDribbleActivation + pool.FreeSpaceLayOnActivation, 1.0);
        // Only the point of the active action is checked, because the other one may rightly be
        // undefined.
        Vector const result =
            pool.FreeSpaceDribbleActivation == 1.0 ? pool.FreeSpaceDribbleDir : pool.FreeSpaceLayOnTarget;
        EXPECT_TRUE(std::isfinite(result.x) && std::isfinite(result.y) && result.isDefined());
        EXPECT_TRUE(std::isfinite(pool.FreeSpaceLayOnEndVel));
        EXPECT_TRUE(pool.FreeSpaceProb >= 0.0 && pool.FreeSpaceProb <= 1.0);
      }
    }
  }
}

TEST_F(OutPlayAnalyzerTest, FreeSpaceLayOnBesideTheGoalieWithItsEndSpeed) {
  // The goalie stands 4.8 m to my side at the same x.
  Situation s = scene(Vector(36.0, -10.0), 0.0, Vector(36.3, -10.0), {goalieAt(Vector(36.0, -5.2))});
  analyzer->deliberatorAnalyze(s);
  ASSERT_EQ(pool.FreeSpaceLayOnActivation, 1.0);
  EXPECT_EQ(pool.FreeSpaceDribbleActivation, 0.0);
  // A copy is needed, because the second pass below overwrites the pool and the old target is
  // compared again.
  Vector const target = pool.FreeSpaceLayOnTarget;
  EXPECT_TRUE(Field::isPositionInPenaltyArea(OPPONENT_TEAM, target));
  int const mine = types->getMinStepsForDist(0, Vector(36.0, -10.0).distanceTo(target));
  // The bounds also keep mine - 1 a valid, non-negative index for the decay table.
  EXPECT_GT(mine, 8);
  EXPECT_LT(mine, 25);
  double const dist = target.distanceTo(Vector(36.3, -10.0));
  double const startSpeed = dist / TableData::ballDecayPartialSumTable[mine - 1];
  // The table has steps of 0.5 m and 0.05 in speed, and both indices are rounded to the nearest:
  // 10.3 m gives row 21, a speed of 1.23 gives column 25.
  int const cycles = TableData::ballStepsForDistStartVelTable[std::lrint(2.0 * dist)][std::lrint(20.0 * startSpeed)];
  // The speed left on arrival: each cycle keeps 94 percent, so after 10 cycles about 54 percent of
  // the start speed remains.
  EXPECT_DOUBLE_EQ(pool.FreeSpaceLayOnEndVel, std::pow(0.94, cycles) * startSpeed);
  EXPECT_EQ(pool.FreeSpaceProb, 1.0);

  // Too little stamina left after the run: dribble there instead.
  Player me = s.myself();
  // The stamina grows with the steps to the target, for example 2400 for 10 steps, so the case
  // does not depend on where the target lies.
  me.stamina = 1400.0 + 100.0 * mine;
  s.setPlayer(me);
  analyzer->deliberatorAnalyze(s);
  EXPECT_EQ(pool.FreeSpaceLayOnActivation, 0.0);
  EXPECT_EQ(pool.FreeSpaceDribbleActivation, 1.0);
  // Only the kind of action changes; the point chosen beside the goalie stays the same.
  EXPECT_EQ(pool.FreeSpaceDribbleDir, target);
  EXPECT_FALSE(pool.FreeSpaceLayOnTarget.isDefined());
}

}  // namespace
