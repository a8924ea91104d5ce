/*
 * Checks how a formation rates and picks a position in which the own player can receive a pass.
 * rateOpenPassingCandidates lists the base, ring points around it and possibly the own position,
 * each with a score; getOpenPassingPosition returns the best of them or the base as given. The
 * tests fix the order and place of the candidates first, then the effect of opponents on the
 * scores and finally the choice. The fixture sets the own id in the process-wide configuration, so
 * situations must place that same player.
 */
#include "formation/Formation.h"

#include "formation/FormationTestSupport.h"
#include "player/Configuration.h"
#include "player/Math.h"
#include "worldmodel/Situation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

PLAYER_ID const ME = TEAMMATE_7;
// About 58 m from the base (10, 0) used in most tests, so the own position does not join the
// candidates and the lists hold only the base and its rings.
Vector const FAR_AWAY(-40, 30);

// Configuration is shared by the whole process, so the own id is saved before it is changed and
// put back after each test; otherwise later tests would run as TEAMMATE_7.
class OpenPassingPositionTest : public ::testing::Test {
protected:
  void SetUp() override {
    useTestPlayerNumber();
    Math::instance();
    conf = Configuration::instance();
    savedId = conf->myId;
    conf->myId = ME;
  }
  void TearDown() override { conf->myId = savedId; }

  // Builds a player at rest with the same confidence throughout, so situations differ only in id,
  // position and body direction.
  static Player player(PLAYER_ID id, Vector const& pos, double bodyDir) {
    confidence const sure(10, 0.1, 1.0);
    return Player(id, pos, Vector(0, 0), bodyDir, bodyDir, pointToStruct(), UNDEF_PLAYER, 0,
                  VIEW_NORMAL, VIEW_HIGH, 8000.0, 1.0, 1.0, false, sure, sure, sure, sure, sure,
                  sure, sure, sure, true, true);
  }

  // Places only the own player; a test adds the opponents or teammates it needs with setPlayer.
  static Situation situation(Vector const& me, double myBody) {
    Situation s(10, 10, PLAY_ON);
    s.setPlayer(player(ME, me, myBody));
    return s;
  }

  // Passes one radius for both radius parameters, as the tests of this file do throughout.
  std::vector<Formation::OpenPassingCandidate> candidates(Situation const& s, Vector const& base,
                                                          Vector const& ball, double radius,
                                                          double xLimit) const {
    return formation().rateOpenPassingCandidates(s, base, ball, radius, radius, xLimit);
  }

  static Formation const& formation() { return shippedFormation(); }

  Configuration* conf = nullptr;
  PLAYER_ID savedId = UNDEF_PLAYER;
};

std::string text(Vector const& v) {
  return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ")";
}

// Compares order as well as position, because the order decides ties later. The size check leaves
// the function on a mismatch, which keeps the indexing within both lists.
void expectPoints(std::vector<Formation::OpenPassingCandidate> const& rated,
                  std::vector<Vector> const& expected) {
  ASSERT_EQ(rated.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_NEAR(rated[i].position.x, expected[i].x, 1e-9) << i << " " << text(expected[i]);
    EXPECT_NEAR(rated[i].position.y, expected[i].y, 1e-9) << i << " " << text(expected[i]);
  }
}

// The cases sit on both sides of each threshold: 3.99 still gives 5 points and 4.0 gives 9, so a
// radius equal to the threshold already adds its ring.
TEST_F(OpenPassingPositionTest, RingsGrowWithTheRadius) {
  Situation const s = situation(FAR_AWAY, 0.0);
  Vector const ball(0, 0);
  Vector const base(10, 0);
  struct Case {
    double radius;
    std::size_t count;
  };
  // Base + 4, + 4 from 4 on, + 4 from 8 on, + 12 from 10 on; none leaves the field here.
  Case const cases[] = {{3.0, 5}, {3.99, 5}, {4.0, 9}, {7.9, 9}, {8.0, 13}, {9.9, 13}, {10.0, 25}};
  for (Case const& c : cases) {
    EXPECT_EQ(candidates(s, base, ball, c.radius, 52.5).size(), c.count) << c.radius;
  }
}

// In the second case the limit is 12 - 1 = 11. Ring points start from the base as given and are
// held afterwards: the left one is 12 - 3 = 9 and not 11 - 3 = 8. The right one moves from 15 to
// 11 and then equals the held base, yet it stays in the list as an entry of its own.
TEST_F(OpenPassingPositionTest, RadiusThreeGivesTheBaseAndFourRingPoints) {
  Situation const s = situation(FAR_AWAY, 0.0);
  // The pass runs along 0 degrees: ahead, behind, left and right of the base.
  expectPoints(candidates(s, Vector(10, 0), Vector(0, 0), 3.0, 52.5),
               {Vector(10, 0), Vector(13, 0), Vector(7, 0), Vector(10, 3), Vector(10, -3)});
  // Along 90 degrees, and every point held at x <= xLimit - 1.
  expectPoints(candidates(s, Vector(12, 10), Vector(12, 0), 3.0, 12.0),
               {Vector(11, 10), Vector(11, 13), Vector(11, 7), Vector(9, 10), Vector(11, 10)});
}

// No candidates are rated when the ball's distance to the base less the radius exceeds 30, or when
// either point is undefined. From (0, -0.5) to (0, 34) it is 34.5 - 3 = 31.5, so that base is too
// far. The caller then gets its base back without the x limit: (40, 0) is returned although the
// limit is 20.
TEST_F(OpenPassingPositionTest, FarAwayOrUndefinedBaseComesBackUnchanged) {
  Situation const s = situation(FAR_AWAY, 0.0);
  struct Case {
    Vector base;
    Vector ball;
    double radius;
  };
  Case const cases[] = {
      {Vector(40, 0), Vector(0, 0), 3.0},  // 40 - 3 > 30, beyond xLimit - 1 as well
      {Vector(0, 34), Vector(0, -0.5), 3.0},
      {Vector(), Vector(0, 0), 3.0},
      {Vector(10, 0), Vector(), 8.0},
  };
  for (Case const& c : cases) {
    EXPECT_TRUE(candidates(s, c.base, c.ball, c.radius, 20.0).empty()) << text(c.base);
    Vector const result =
        formation().getOpenPassingPosition(s, c.base, c.ball, c.radius, c.radius, 20.0);
    EXPECT_EQ(result, c.base) << text(c.base);
  }
  // 33 - 3 is not more than 30: rated, and the base is held at x = 19.
  std::vector<Formation::OpenPassingCandidate> const near =
      candidates(s, Vector(33, 0), Vector(0, 0), 3.0, 20.0);
  ASSERT_FALSE(near.empty());
  EXPECT_EQ(near.front().position, Vector(19, 0));
}

// The field test has to come before the x limit is applied. Held first, the point at x = 54 would
// move to 51.5 and wrongly stay in the list. Dropped points leave no gap, so the indices of the
// later ones shift.
TEST_F(OpenPassingPositionTest, RingPointsOutsideTheFieldAreDropped) {
  Situation const s = situation(FAR_AWAY, 0.0);
  // Ahead of the base lies x = 54 > 52.5; the base itself is held at x = 51.5.
  expectPoints(candidates(s, Vector(51, 0), Vector(30, 0), 3.0, 52.5),
               {Vector(51, 0), Vector(48, 0), Vector(51, 3), Vector(51, -3)});
  // Beside the base lies y = 35 > 34; the base is never tested against the field.
  expectPoints(candidates(s, Vector(10, 32), Vector(10, 20), 3.0, 52.5),
               {Vector(10, 32), Vector(10, 29), Vector(7, 32), Vector(13, 32)});
}

// Index 2 is the ring point behind the base, by the order base, ahead, behind, left, right. One
// opponent can reduce a single candidate to exactly 0 while others stay usable, so threats are
// weighed per candidate and not for the pass as a whole.
TEST_F(OpenPassingPositionTest, OpponentCloseToACandidateOffItsLaneSpoilsIt) {
  Vector const ball(0, 0);
  Vector const base(10, 0);
  Situation calm = situation(FAR_AWAY, 0.0);
  Situation threatened = calm;
  // 37 degrees off the pass and 4.2 m from the candidate (7, 0).
  threatened.setPlayer(player(OPPONENT_4, Vector(4, -3), 0.0));
  std::vector<Formation::OpenPassingCandidate> const before =
      candidates(calm, base, ball, 3.0, 52.5);
  std::vector<Formation::OpenPassingCandidate> const after =
      candidates(threatened, base, ball, 3.0, 52.5);
  ASSERT_EQ(after.size(), 5u);
  // Guards the index used below: the scores only mean something if this entry is still the point
  // (7, 0).
  ASSERT_EQ(after[2].position, Vector(7, 0));
  EXPECT_GT(before[2].score, 0.0);
  EXPECT_EQ(after[2].score, 0.0);
  // The base is 6.7 m from the opponent: still open.
  EXPECT_GT(after[0].score, 0.0);
}

// The opponent at about 40 degrees is just outside the cone, whereas the one at 37 degrees in the
// test before counts. Scores are compared for exact equality, since a player who is no threat must
// not enter the calculation at all.
TEST_F(OpenPassingPositionTest, TeammatesAndPlayersOutsideTheConeAreNoThreat) {
  Vector const ball(0, 0);
  Vector const base(10, 0);
  Situation const calm = situation(FAR_AWAY, 0.0);
  std::vector<Formation::OpenPassingCandidate> const reference =
      candidates(calm, base, ball, 3.0, 52.5);
  struct Case {
    std::string what;
    PLAYER_ID id;
    Vector pos;
  };
  Case const cases[] = {
      {"teammate on the lane", TEAMMATE_3, Vector(5, 0)},
      {"unknown teammate on the lane", UNKNOWN_TEAMMATE, Vector(5, 0)},
      {"opponent 40 degrees off", OPPONENT_2, Vector(3.83, -3.21)},
      {"opponent beyond the lane's end", OPPONENT_2, Vector(16.5, 0)},
      {"opponent without a position", OPPONENT_2, Vector()},
  };
  for (Case const& c : cases) {
    Situation s = calm;
    s.setPlayer(player(c.id, c.pos, 0.0));
    std::vector<Formation::OpenPassingCandidate> const rated = candidates(s, base, ball, 3.0, 52.5);
    ASSERT_EQ(rated.size(), reference.size()) << c.what;
    for (std::size_t i = 0; i < rated.size(); ++i)
      EXPECT_EQ(rated[i].score, reference[i].score) << c.what << " candidate " << i;
  }
  // An opponent of unknown number on the lane does count.
  Situation s = calm;
  // The number is unknown but the team is not, and that is enough to lower the score of the base.
  s.setPlayer(player(UNKNOWN_OPPONENT, Vector(5, 0), 0.0));
  EXPECT_LT(candidates(s, base, ball, 3.0, 52.5)[0].score, reference[0].score);
}

// The base is 1 m from the ball and the radius is 3 m. In that case opponents are left out
// entirely, so even one standing between ball and base changes no score.
TEST_F(OpenPassingPositionTest, BaseInsideTheRadiusHasNoThreats) {
  Vector const ball(0, 0);
  Vector const base(1, 0);
  Situation const calm = situation(FAR_AWAY, 0.0);
  Situation crowded = calm;
  crowded.setPlayer(player(OPPONENT_2, Vector(0.5, 0), 0.0));
  crowded.setPlayer(player(OPPONENT_3, Vector(2, 1), 0.0));
  std::vector<Formation::OpenPassingCandidate> const a = candidates(calm, base, ball, 3.0, 52.5);
  std::vector<Formation::OpenPassingCandidate> const b = candidates(crowded, base, ball, 3.0, 52.5);
  ASSERT_EQ(a.size(), b.size());
  for (std::size_t i = 0; i < a.size(); ++i) EXPECT_EQ(a[i].score, b[i].score) << i;
}

// Runs the choice on whole situations and checks each result twice: against a point given by hand,
// and against a search through the rated candidates. In the first case the x limit of 5 would hold
// the base at 4, but as no score is above 0 the untouched (10, 0) has to come back.
TEST_F(OpenPassingPositionTest, ChoiceByStrictlyGreaterScore) {
  struct Case {
    std::string what;
    Vector me;
    double myBody;
    std::vector<Vector> opponents;
    Vector base;
    double xLimit;
    Vector expected;
  };
  Case const cases[] = {
      // The opponent next to the ball closes every lane: the base as given, not held.
      {"everything closed", FAR_AWAY, 0.0, {Vector(5, 0)}, Vector(10, 0), 5.0, Vector(10, 0)},
      // Ahead, behind and the base are closed; the two sides tie and the earlier one wins.
      {"equal sides",
       Vector(-1, 0),
       UNDEF_DOUBLE,
       {Vector(0.5, 0)},
       Vector(10, 0),
       52.5,
       Vector(10, 3)},
      // Without threats the unmoved base beats the ring.
      {"open base", FAR_AWAY, UNDEF_DOUBLE, {}, Vector(10, 0), 52.5, Vector(10, 0)},
      // The own position (rated last) suits the body direction; the others do not.
      {"own position", Vector(11.5, 1), 0.0, {}, Vector(10, 0), 52.5, Vector(11.5, 1)},
      // Facing the other way the own position loses to the base.
      {"own position, turned", Vector(11.5, 1), 180.0, {}, Vector(10, 0), 52.5, Vector(10, 0)},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.what);
    Situation s = situation(c.me, c.myBody);
    // Opponents get consecutive ids from OPPONENT_1 on, so that each one is a player of its own in
    // the situation.
    PLAYER_ID opponent = OPPONENT_1;
    for (Vector const& o : c.opponents) {
      s.setPlayer(player(opponent, o, 0.0));
      opponent = static_cast<PLAYER_ID>(opponent + 1);
    }
    Vector const result =
        formation().getOpenPassingPosition(s, c.base, Vector(0, 0), 3.0, 3.0, c.xLimit);
    EXPECT_NEAR(result.x, c.expected.x, 1e-9);
    EXPECT_NEAR(result.y, c.expected.y, 1e-9);

    // The result is the first candidate of the highest score above 0.
    std::vector<Formation::OpenPassingCandidate> const rated =
        formation().rateOpenPassingCandidates(s, c.base, Vector(0, 0), 3.0, 3.0, c.xLimit);
    Vector first = c.base;
    // Starting at 0 with a strict comparison has two effects: a candidate scoring 0 is never
    // chosen, and of equal scores the earlier one stays, such as the left side (10, 3) before the
    // right side (10, -3).
    double best = 0.0;
    for (Formation::OpenPassingCandidate const& r : rated) {
      if (r.score > best) {
        best = r.score;
        first = r.position;
      }
    }
    EXPECT_EQ(result, first);
  }
}

// The own position must lie within the radius of the base, 3 m included and 3.1 m not. It must
// also respect the x limit less 1: x = 21 is refused at 21.5, where the bound is 20.5, and
// accepted at 22. It is dropped and not moved to the bound.
TEST_F(OpenPassingPositionTest, OwnPositionIsACandidateOnlyNearTheBaseAndAwayFromTheBall) {
  Vector const ball(0, 0);
  Vector const base(20, 0);
  struct Case {
    Vector me;
    double xLimit;
    bool candidate;
  };
  Case const cases[] = {
      {Vector(21, 2), 52.5, true},  {Vector(23, 0), 52.5, true}, {Vector(23.1, 0), 52.5, false},
      {Vector(21, 0), 21.5, false}, {Vector(21, 0), 22.0, true},
  };
  for (Case const& c : cases) {
    Situation const s = situation(c.me, 0.0);
    std::vector<Formation::OpenPassingCandidate> const rated =
        candidates(s, base, ball, 3.0, c.xLimit);
    // The own position is appended last, so looking at the final entry is enough; the empty check
    // protects back().
    bool const last = !rated.empty() && rated.back().position == c.me;
    EXPECT_EQ(last, c.candidate) << text(c.me) << " xLimit " << c.xLimit;
  }
  // Within 10 m of the ball the own position is no candidate.
  Situation const close = situation(Vector(9, 0), 0.0);
  std::vector<Formation::OpenPassingCandidate> const rated =
      candidates(close, Vector(8, 0), ball, 3.0, 52.5);
  // Here the own player is only 1 m from the base, so its 9 m distance to the ball is what keeps
  // it out.
  EXPECT_NE(rated.back().position, Vector(9, 0));
}

}  // namespace
