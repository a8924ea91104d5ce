/*
 * Checks how a Situation takes in a newly seen one: mergePlayer() for one pair of players, merge()
 * for the ball, the pairing of players and the bookkeeping. A typical test fills a modelled and a
 * seen situation from the fixture's helpers, calls merge() on the modelled one and inspects it
 * afterwards, since it is changed in place. Error reports are read from captured stderr, so their
 * wording is part of what is checked. The helpers put the own player at the origin facing 0;
 * objects at negative x are therefore behind him, and unseen ones there stay where they are unless
 * they are very near.
 */
#include "SituationSeeTestSupport.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

// Supplies both sides of a merge. The two builders share the default time 5, which avoids the
// report about different Simsteps, and both contain the own player, so that he forms a pair in
// every plain merge. Tests add further players behind him in the list.
class SituationMergeTest : public SeeTestBase {
protected:
  // A seen situation of `time` with the own player at (0, 0) facing 0 and no ball seen.
  static Situation seenSituation(int time = 5) {
    Situation s(time, time, PLAY_ON);
    s.players.push_back(self(Vector(0.0, 0.0), 0.0));
    // "Not seen" is expressed by reliability 0, not by an undefined position. These are also the
    // confidences a modelled ball takes over when merge() finds it should have been in view, which
    // is why later tests expect 0.0 there.
    Ball const unseen(Vector(0.0, 0.0), Vector(0.0, 0.0), confidence(time, 50.0, 0.0), confidence(time, 3.0, 0.0));
    s.ball = unseen;
    s.relBall = unseen;
    s.seeIntegrated = true;
    return s;
  }

  // A modelled situation of `time` with the own player at (0, 0).
  static Situation modelledSituation(int time = 5) {
    Situation s(time, time, PLAY_ON);
    s.players.push_back(player(kMe, Vector(0.0, 0.0)));
    return s;
  }

  static Player seenOpponent(PLAYER_ID id, Vector const& pos) {
    Player p = player(id, pos);
    p.posConf = confidence(5, 0.5, 1.0);
    p.posSeen = true;
    // An opponent without a number keeps his team confidence and loses only the number's. He can
    // then be paired by team and distance, and the modelled number survives the merge.
    if (id == UNKNOWN_OPPONENT) p.numberConf = confidence(5, 1.0, 0.0);
    return p;
  }

  // Keeps the list order, so comparing the result checks the order of the merged players as well
  // as who is present.
  static std::vector<PLAYER_ID> ids(Situation const& s) {
    std::vector<PLAYER_ID> out;
    for (Player const& p : s.players) out.push_back(p.id);
    return out;
  }

  // Returns the first match, or nullptr when the id is absent. The pointer refers into s.players
  // and must not be used after that list changes.
  static Player const* find(Situation const& s, PLAYER_ID id) {
    for (Player const& p : s.players)
      if (p.id == id) return &p;
    return nullptr;
  }
};

// ------------------------------------------------------------------ mergePlayer

TEST_F(SituationMergeTest, IdentityFromTheMoreReliableSide) {
  // With different teams, the team reliability decides and a tie goes to the seen side: TEAMMATE_6
  // at 0.7 loses against OPPONENT_4 at 0.8, but wins at 1.0. The number's reliability then comes
  // along with the id, even when it is lower, as 0.0 instead of 0.2 in OtherTeamTie. Within one
  // team the number reliability decides the id, while the larger team reliability is kept: 0.9 and
  // 0.3 leave 0.9.
  struct Case {
    char const* name;
    PLAYER_ID modelledId;
    double modelledNumber;
    double modelledTeam;
    PLAYER_ID seenId;
    double seenNumber;
    double seenTeam;
    PLAYER_ID id;
    double number;
    double team;
  };
  Case const cases[] = {
      {"OtherTeamMoreReliable", OPPONENT_4, 1.0, 0.8, TEAMMATE_6, 1.0, 1.0, TEAMMATE_6, 1.0, 1.0},
      {"OtherTeamLessReliable", OPPONENT_4, 1.0, 0.8, TEAMMATE_6, 1.0, 0.7, OPPONENT_4, 1.0, 0.8},
      {"OtherTeamTie", OPPONENT_4, 0.2, 0.8, UNKNOWN_TEAMMATE, 0.0, 0.8, UNKNOWN_TEAMMATE, 0.0, 0.8},
      {"SameTeamNumberWins", UNKNOWN_OPPONENT, 0.0, 0.5, OPPONENT_9, 1.0, 1.0, OPPONENT_9, 1.0, 1.0},
      {"SameTeamNumberTie", OPPONENT_2, 0.6, 0.9, OPPONENT_9, 0.6, 0.3, OPPONENT_9, 0.6, 0.9},
      {"SameTeamNumberLoses", OPPONENT_2, 1.0, 0.2, UNKNOWN_OPPONENT, 0.0, 1.0, OPPONENT_2, 1.0, 1.0},
  };
  for (Case const& c : cases) {
    Player a = player(c.modelledId, Vector(1.0, 1.0));
    a.numberConf.reliability = c.modelledNumber;
    a.teamConf.reliability = c.modelledTeam;
    Player b = player(c.seenId, Vector(2.0, 2.0));
    b.numberConf.reliability = c.seenNumber;
    b.teamConf.reliability = c.seenTeam;
    Situation s(5, 5, PLAY_ON);
    // mergePlayer() returns its result, yet it also counts as one change of the situation it is
    // called on.
    int const counter = s.changeCounter;
    Player const r = s.mergePlayer(a, b);
    EXPECT_EQ(r.id, c.id) << c.name;
    EXPECT_DOUBLE_EQ(r.numberConf.reliability, c.number) << c.name;
    EXPECT_DOUBLE_EQ(r.teamConf.reliability, c.team) << c.name;
    EXPECT_EQ(s.changeCounter, counter + 1) << c.name;
  }
}

// Groups of fields are chosen by their own confidence, so the merged player may mix both sides.
// Here position, face direction and arm come from b, while velocity, body direction and stamina
// stay with a. Effort and recovery have no confidence of their own in this test and follow the
// stamina.
TEST_F(SituationMergeTest, FieldGroupsFromTheMoreReliableSide) {
  Player a = player(OPPONENT_3, Vector(1.0, 1.0), 0.5);
  a.vel = Vector(0.1, 0.0);
  a.faceDir = 10.0;
  a.bodyDir = 20.0;
  a.arm = pointToStruct(0, 30.0, Vector(), 0);
  a.stamina = 3000.0;
  a.effort = 0.8;
  a.recovery = 0.7;
  a.viewWidth = VIEW_WIDE;
  a.attentionId = TEAMMATE_5;
  a.posSeen = true;
  a.velSeen = true;
  Player b = player(OPPONENT_3, Vector(2.0, 2.0), 0.5);
  b.vel = Vector(0.2, 0.0);
  b.faceDir = 11.0;
  b.bodyDir = 21.0;
  b.arm = pointToStruct(2, 0.0, Vector(), 20);
  b.stamina = 4000.0;
  b.effort = 1.0;
  b.recovery = 1.0;
  b.goalie = true;
  b.posSeen = false;
  b.velSeen = false;
  b.posConf.reliability = 0.5;       // tie: the seen value wins
  // The gap is 0.0002. The ball test below accepts a gap of 0.00009, so the tolerated margin lies
  // between these two values.
  b.velConf.reliability = 0.4998;    // below by more than the margin
  b.faceDirConf.reliability = 0.6;
  b.bodyDirConf.reliability = 0.1;
  b.pointToConf.reliability = 0.50009;
  b.staminaConf.reliability = 0.4;

  Situation s(5, 5, PLAY_ON);
  Player const r = s.mergePlayer(a, b);
  EXPECT_EQ(r.pos, b.pos);
  EXPECT_EQ(r.vel, a.vel);
  EXPECT_DOUBLE_EQ(r.faceDir, 11.0);
  EXPECT_DOUBLE_EQ(r.faceDirConf.reliability, 0.6);
  EXPECT_DOUBLE_EQ(r.bodyDir, 20.0);
  EXPECT_EQ(r.arm.mode, 2);
  EXPECT_DOUBLE_EQ(r.stamina, 3000.0);
  EXPECT_DOUBLE_EQ(r.effort, 0.8);
  EXPECT_DOUBLE_EQ(r.recovery, 0.7);
  EXPECT_EQ(r.viewWidth, VIEW_WIDE);
  EXPECT_EQ(r.attentionId, TEAMMATE_5);
  EXPECT_TRUE(r.goalie);
  // Both flags come from the seen side, even for the velocity, whose value was kept from the
  // modelled side.
  EXPECT_FALSE(r.posSeen);
  EXPECT_FALSE(r.velSeen);
}

// A seen timer of 0 or below clears the result. Otherwise a modelled timer that is positive and
// not above t is kept, and t is used in the remaining cases: with t = 10, a modelled 3 stays 3 and
// a modelled 0 becomes 10.
TEST_F(SituationMergeTest, TackleTimer) {
  struct Case {
    int modelled;
    int seen;
    int modelledPosTime;
    int expected;
  };
  // time 5: t = seen + 5 - modelled position time
  Case const cases[] = {{7, 0, 5, 0}, {7, -1, 5, 0}, {0, 10, 5, 10}, {3, 10, 5, 3},
                        {12, 10, 3, 12}, {13, 10, 3, 12}, {-2, 10, 4, 11}};
  for (Case const& c : cases) {
    Player a = player(OPPONENT_3, Vector(1.0, 1.0));
    a.tackleTimer = c.modelled;
    // The age of the modelled position shifts t. Position time 3 is two cycles before time 5, so a
    // seen 10 gives t = 12: a modelled 12 is kept and a modelled 13 is cut to 12.
    a.posConf.time = c.modelledPosTime;
    Player b = player(OPPONENT_3, Vector(1.0, 1.0));
    b.tackleTimer = c.seen;
    Situation s(5, 5, PLAY_ON);
    EXPECT_EQ(s.mergePlayer(a, b).tackleTimer, c.expected) << c.modelled << " " << c.seen;
  }
}

// ------------------------------------------------------------------ bookkeeping

TEST_F(SituationMergeTest, DifferentTimesAreReportedUnlessLearning) {
  // The modelled time is 8 throughout. A seen time of 7 is reported only while learning is off,
  // and equal times are silent in any case. The report does not stop the merge.
  struct Case {
    bool learning;
    int seenTime;
    bool reported;
  };
  Case const cases[] = {{false, 7, true}, {true, 7, false}, {false, 8, false}};
  for (Case const& c : cases) {
    conf->learning = c.learning;
    Situation modelled = modelledSituation(8);
    Situation seen = seenSituation(c.seenTime);
    // The modelled situation has no ball set, so finding this position afterwards proves that
    // merging went on past the report.
    seen.ball = ballAt(Vector(5.0, 0.0));
    std::string const err = stderrOf([&] { modelled.merge(seen); });
    std::string const line = "function(merge) : ERROR different Simsteps in Merge! SimStep seenSituation = 7  "
                             "situation = 8\n";
    EXPECT_EQ(contains(err, line), c.reported) << err;
    EXPECT_EQ(modelled.ball.pos, Vector(5.0, 0.0));   // merged all the same
    EXPECT_TRUE(modelled.seeIntegrated);
    EXPECT_FALSE(modelled.cacheValid);
  }
}

// ------------------------------------------------------------------ ball

TEST_F(SituationMergeTest, SeenBallReplacesALessReliableOne) {
  struct Case {
    double seen;
    double modelled;
    bool replaced;
  };
  // The seen ball wins ties and may even be slightly less reliable: 0.5 replaces 0.50009, but not
  // 0.6. Its absolute reliability does not matter, as 0.1 against 0.0 shows.
  Case const cases[] = {{0.5, 0.5, true}, {0.5, 0.50009, true}, {0.5, 0.6, false}, {1.0, 0.0, true},
                        {0.1, 0.0, true}};
  for (Case const& c : cases) {
    Situation modelled = modelledSituation();
    // Lying behind at 20 m, the old ball is not shifted by the rule for unseen balls, so a changed
    // position can only come from the replacement.
    modelled.ball = ballAt(Vector(-20.0, 0.0), c.modelled);   // behind, out of view
    Situation seen = seenSituation();
    seen.ball = ballAt(Vector(7.0, 1.0), c.seen);
    // The y sign differs from that of the absolute ball, so the check can tell that the relative
    // ball was taken over as well and not filled from the absolute one.
    seen.relBall = ballAt(Vector(7.0, -1.0), c.seen);
    seen.ballPosUpdated = true;
    seen.ballVelUpdated = true;
    modelled.merge(seen);
    EXPECT_EQ(modelled.ball.pos, c.replaced ? Vector(7.0, 1.0) : Vector(-20.0, 0.0)) << c.modelled;
    EXPECT_EQ(modelled.relBall.pos == Vector(7.0, -1.0), c.replaced);
    EXPECT_EQ(modelled.ballPosUpdated && modelled.ballVelUpdated, c.replaced);
  }
}

// A ball modelled inside the view cone but not seen must be somewhere else, so it is turned to the
// nearer edge at the same distance: 10 degrees goes to 45, 350 to 315. A ball closer than 3 m is
// also pushed out to 3 m, even behind the player. A ball outside the cone and far enough away is
// left alone.
TEST_F(SituationMergeTest, UnseenBallLeavesTheViewCone) {
  struct Case {
    char const* name;
    VIEW_WIDTH width;
    double distance;
    double direction;   // of the modelled ball, from the own player facing 0
    double toDistance;
    double toDirection;
    bool confidencesReplaced;
  };
  // The confidences are replaced only when the sideways shift exceeds 0.5 m. From 44 to 45 degrees
  // at 10 m it is 10 sin 1 degree, about 0.17 m, so they stay. BehindAndNear moves by a whole
  // metre, but straight outwards, and keeps them too.
  Case const cases[] = {
      {"LeftOfFace", VIEW_NORMAL, 10.0, 10.0, 10.0, 45.0, true},
      {"RightOfFace", VIEW_NORMAL, 10.0, 350.0, 10.0, 315.0, true},
      {"NearTheEdge", VIEW_NORMAL, 10.0, 44.0, 10.0, 45.0, false},
      {"BehindAndNear", VIEW_NORMAL, 2.0, 180.0, 3.0, 180.0, false},
      {"InsideAndNear", VIEW_NORMAL, 2.0, 10.0, 3.0, 45.0, true},
      {"BehindAndFar", VIEW_NORMAL, 10.0, 180.0, 10.0, 180.0, false},
      {"OutsideNarrowCone", VIEW_NARROW, 10.0, 30.0, 10.0, 30.0, false},
      {"InsideWideCone", VIEW_WIDE, 10.0, 80.0, 10.0, 90.0, true},
  };
  for (Case const& c : cases) {
    Situation modelled = modelledSituation();
    modelled.ball = ballAt(polar(c.distance, c.direction));
    // Its length of about 1.41 m matches none of the target distances 3 and 10, so the length
    // alone shows below whether the relative ball was computed anew.
    modelled.relBall = ballAt(Vector(1.0, 1.0));
    Situation seen = seenSituation();
    // The width of the cone is taken from the own player of the seen situation; the modelled one
    // is not given a width here.
    seen.players.front().viewWidth = c.width;
    modelled.merge(seen);
    EXPECT_NEAR(modelled.ball.pos.length(), c.toDistance, 1e-6) << c.name;
    EXPECT_NEAR(modelled.ball.pos.angle(), c.toDirection, 1e-3) << c.name;
    EXPECT_DOUBLE_EQ(modelled.ball.posConf.reliability, c.confidencesReplaced ? 0.0 : 1.0) << c.name;
    EXPECT_DOUBLE_EQ(modelled.ball.velConf.reliability, c.confidencesReplaced ? 0.0 : 1.0) << c.name;
    // A moved ball gets its relative ball anew, with its confidences; an untouched one keeps it.
    bool const moved = c.toDistance != c.distance || c.toDirection != c.direction;
    EXPECT_DOUBLE_EQ(modelled.relBall.posConf.reliability, modelled.ball.posConf.reliability) << c.name;
    EXPECT_NEAR(modelled.relBall.pos.length(), moved ? c.toDistance : std::sqrt(2.0), 1e-6) << c.name;
    EXPECT_FALSE(modelled.ballPosUpdated) << c.name;
  }
  // The worked numbers: 10 sin 35 degrees is about 5.7 m, above the 0.5 m limit.
  EXPECT_NEAR(10.0 * std::sin(35.0 * 3.141592653589793 / 180.0), 5.7, 0.05);
}

// The ball 2 m behind is pushed out to 3 m in direction 180. The relative position is measured
// from the own body direction, so with the body at 90 the expected angle is 180 - 90 = 90,
// although the face direction is 0.
TEST_F(SituationMergeTest, MovedBallGetsANewRelativeBall) {
  Situation modelled = modelledSituation();
  modelled.players.front().bodyDir = 90.0;
  modelled.players.front().vel = Vector(0.1, 0.0);
  modelled.ball = ballAt(polar(2.0, 180.0));
  Situation seen = seenSituation();
  modelled.merge(seen);
  EXPECT_NEAR(modelled.relBall.pos.length(), 3.0, 1e-6);
  EXPECT_NEAR(modelled.relBall.pos.angle(), 90.0, 1e-3);
  EXPECT_NEAR(modelled.relBall.vel.x, -0.1, 1e-12);
}

// Moving unseen objects needs the own player's seen position and face direction. If one is
// missing, neither ball nor players move, and nothing is reported. An undefined ball position
// affects the ball alone: the players are still moved.
TEST_F(SituationMergeTest, UndefinedGeometryLeavesBallAndUnseenPlayersAlone) {
  struct Case {
    char const* name;
    bool ownInSeen;
    Vector ownPos;
    double ownFace;
    Vector ballPos;
    bool playersMoved;   // only the ball lacks a position
  };
  Case const cases[] = {
      {"NoOwnPlayerSeen", false, Vector(0.0, 0.0), 0.0, Vector(5.0, 0.0), false},
      {"OwnPositionUndefined", true, Vector(), 0.0, Vector(5.0, 0.0), false},
      {"FaceDirectionUndefined", true, Vector(0.0, 0.0), UNDEF_DOUBLE, Vector(5.0, 0.0), false},
      {"BallPositionUndefined", true, Vector(0.0, 0.0), 0.0, Vector(), true},
  };
  for (Case const& c : cases) {
    Situation modelled = modelledSituation();
    modelled.ball = ballAt(c.ballPos);
    // At about 1.1 m and 27 degrees this opponent is both inside the cone and too near, so he is
    // certain to move whenever the geometry is defined. OPPONENT_8 has no position and has to stay
    // that way in all cases.
    modelled.players.push_back(player(OPPONENT_7, Vector(1.0, 0.5)));
    modelled.players.push_back(player(OPPONENT_8, Vector()));
    Situation seen = seenSituation();
    if (!c.ownInSeen) seen.players.clear();
    else {
      seen.players.front().pos = c.ownPos;
      seen.players.front().faceDir = c.ownFace;
    }
    std::string const err = stderrOf([&] { modelled.merge(seen); });
    EXPECT_EQ(err, "") << c.name;
    EXPECT_EQ(modelled.ball.pos, c.ballPos) << c.name;
    EXPECT_DOUBLE_EQ(modelled.ball.posConf.reliability, 1.0) << c.name;
    Player const* seven = find(modelled, OPPONENT_7);
    ASSERT_NE(seven, nullptr) << c.name;
    EXPECT_EQ(seven->pos == Vector(1.0, 0.5), !c.playersMoved) << c.name;
    EXPECT_DOUBLE_EQ(seven->posConf.reliability, c.playersMoved ? 0.9 : 1.0) << c.name;
    Player const* eight = find(modelled, OPPONENT_8);
    ASSERT_NE(eight, nullptr) << c.name;
    EXPECT_FALSE(eight->pos.isDefined()) << c.name;
  }
}

// ------------------------------------------------------------------ players

TEST_F(SituationMergeTest, KnownNumberMergesWhateverTheDistance) {
  // TEAMMATE_6 was modelled 69 m from where he is now seen, while TEAMMATE_7 stands 1 m from that
  // spot. Pairing by distance would pick the wrong one, so equal ids have to be matched before
  // distances are considered.
  Situation modelled = modelledSituation();
  modelled.players.push_back(player(TEAMMATE_6, Vector(40.0, 0.0)));
  modelled.players.push_back(player(TEAMMATE_7, Vector(-30.0, 0.0)));
  Situation seen = seenSituation();
  Player p = player(TEAMMATE_6, Vector(-29.0, 0.0));
  p.posSeen = true;
  seen.players.push_back(p);
  EXPECT_EQ(stderrOf([&] { modelled.merge(seen); }), "");
  EXPECT_EQ(ids(modelled), (std::vector<PLAYER_ID>{kMe, TEAMMATE_6, TEAMMATE_7}));
  EXPECT_EQ(find(modelled, TEAMMATE_6)->pos, Vector(-29.0, 0.0));
  EXPECT_TRUE(find(modelled, TEAMMATE_6)->posSeen);
  EXPECT_EQ(find(modelled, TEAMMATE_7)->pos, Vector(-30.0, 0.0));   // behind the player, not seen
}

// The seen opponents have no number and are paired by distance: the first lies about 1.1 m from
// OPPONENT_5, the second equally near to OPPONENT_3. The merged players keep the modelled numbers
// and appear in the order of the seen list, with the unseen team mate last.
TEST_F(SituationMergeTest, TeamsMatchedByDistance) {
  Situation modelled = modelledSituation();
  modelled.players.push_back(player(OPPONENT_3, Vector(-10.0, 10.0)));
  modelled.players.push_back(player(OPPONENT_5, Vector(-10.0, -10.0)));
  modelled.players.push_back(player(TEAMMATE_9, Vector(-11.0, -10.0)));
  Situation seen = seenSituation();
  seen.players.push_back(seenOpponent(UNKNOWN_OPPONENT, Vector(-10.5, -9.0)));
  seen.players.push_back(seenOpponent(UNKNOWN_OPPONENT, Vector(-9.5, 9.0)));
  EXPECT_EQ(stderrOf([&] { modelled.merge(seen); }), "");
  // The team mate nearer to the first seen opponent stays out of the opponents' matching.
  EXPECT_EQ(ids(modelled), (std::vector<PLAYER_ID>{kMe, OPPONENT_5, OPPONENT_3, TEAMMATE_9}));
  EXPECT_EQ(find(modelled, OPPONENT_5)->pos, Vector(-10.5, -9.0));
  EXPECT_EQ(find(modelled, OPPONENT_3)->pos, Vector(-9.5, 9.0));
  EXPECT_EQ(find(modelled, TEAMMATE_9)->pos, Vector(-11.0, -10.0));
}

// The list is rebuilt phase by phase: goalie pairs, pairs of equal id, team mates by distance,
// opponents by distance, players without a team, and finally the unseen ones. Both input lists are
// shuffled against this order, so the expected result cannot arise from simply keeping one of
// them.
TEST_F(SituationMergeTest, RebuiltListOrder) {
  Situation modelled = modelledSituation();
  modelled.players.push_back(player(UNKNOWN_TEAMMATE, Vector(-20.0, 5.0)));           // unseen
  modelled.players.push_back(player(OPPONENT_2, Vector(-10.0, 2.0)));                 // team pair
  modelled.players.push_back(player(TEAMMATE_4, Vector(-10.0, -2.0)));                // team pair
  Player nameless = player(UNDEF_PLAYER, Vector(-15.0, 0.0));                         // rest pair
  nameless.teamConf.reliability = 0.0;
  modelled.players.push_back(nameless);
  modelled.players.push_back(player(OPPONENT_1, Vector(-40.0, 0.0), 1.0, true));      // goalie pair
  modelled.players.push_back(player(TEAMMATE_10, Vector(-30.0, 3.0)));                // identity pair

  Situation seen = seenSituation();
  // About 0.2 m from TEAMMATE_4, he takes that number. The modelled UNKNOWN_TEAMMATE has the same
  // id but is over 10 m away, and is expected to remain as the unseen player at the end.
  Player mate = player(UNKNOWN_TEAMMATE, Vector(-10.2, -2.1));
  mate.numberConf.reliability = 0.0;
  seen.players.push_back(mate);
  seen.players.push_back(seenOpponent(UNKNOWN_OPPONENT, Vector(-10.3, 2.2)));
  Player blur = player(UNDEF_PLAYER, Vector(-15.5, 0.5));
  blur.numberConf.reliability = 0.0;
  blur.teamConf.reliability = 0.0;
  seen.players.push_back(blur);
  seen.players.push_back(player(TEAMMATE_10, Vector(-31.0, 3.0)));
  seen.players.push_back(seenOpponent(OPPONENT_1, Vector(-41.0, 0.0)));
  seen.players.back().goalie = true;

  EXPECT_EQ(stderrOf([&] { modelled.merge(seen); }), "");
  EXPECT_EQ(ids(modelled), (std::vector<PLAYER_ID>{OPPONENT_1, kMe, TEAMMATE_10, TEAMMATE_4, OPPONENT_2,
                                                    UNDEF_PLAYER, UNKNOWN_TEAMMATE}));
}

TEST_F(SituationMergeTest, GoaliesWithoutATeam) {
  // A seen own goalie may be paired with a modelled goalie whose team is unknown. Of two
  // candidates the nearer is taken, the second on a tie; a third only causes a report. A single
  // candidate 1 m away is accepted at x = -40 but not at x = 5, unless an opponent goalie is
  // already modelled, which leaves only the own team for him.
  struct Case {
    char const* name;
    std::vector<Vector> undefGoalies;   // modelled goalies without a team
    bool opponentGoalie;                // a modelled opponent goalie far away
    Vector seenGoalie;                  // the seen own goalie
    int mergedIndex;                    // which undefined goalie was merged in the goalie phase, -1 none
    bool tooMany;
  };
  Case const cases[] = {
      {"NearerOfTwo", {Vector(-30.0, 5.0), Vector(-40.0, 0.0)}, false, Vector(-41.0, 0.0), 1, false},
      {"NearerOfTwoFirst", {Vector(-40.0, 0.0), Vector(-30.0, 5.0)}, false, Vector(-41.0, 0.0), 0, false},
      {"EqualDistancesTakeTheSecond", {Vector(-40.0, 1.0), Vector(-40.0, -1.0)}, false, Vector(-40.0, 0.0), 1,
       false},
      {"ThirdIsReported", {Vector(-30.0, 5.0), Vector(-40.0, 0.0), Vector(-20.0, 0.0)}, false,
       Vector(-41.0, 0.0), 1, true},
      {"OneNearOwnGoal", {Vector(-40.0, 0.0)}, false, Vector(-41.0, 0.0), 0, false},
      {"OneNearOpponentGoal", {Vector(5.0, 0.0)}, false, Vector(4.0, 0.0), -1, false},
      {"OneWithOpponentGoalieKnown", {Vector(5.0, 0.0)}, true, Vector(4.0, 0.0), 0, false},
  };
  for (Case const& c : cases) {
    Situation modelled = modelledSituation();
    for (Vector const& v : c.undefGoalies) {
      Player g = player(UNDEF_PLAYER, v, 1.0, true);
      g.teamConf.reliability = 0.0;
      g.numberConf.reliability = 0.0;
      modelled.players.push_back(g);
    }
    if (c.opponentGoalie) modelled.players.push_back(player(OPPONENT_1, Vector(-51.0, 30.0), 1.0, true));
    Situation seen = seenSituation();
    // Facing away from every goalie, so the unmerged ones are not moved.
    seen.players.front().faceDir = 90.0;
    Player g = player(TEAMMATE_1, c.seenGoalie, 1.0, true);
    g.posSeen = true;
    seen.players.push_back(g);

    std::string const err = stderrOf([&] { modelled.merge(seen); });
    EXPECT_EQ(contains(err, "function(merge) : More than 2 undef goalies.\n"), c.tooMany) << c.name << err;
    // Goalie pairs open the rebuilt list, so its first entry tells whether the goalie phase made a
    // pair; without one the own player comes first.
    Player const& first = modelled.players.front();
    if (c.mergedIndex < 0) {
      EXPECT_EQ(first.id, kMe) << c.name;
    } else {
      EXPECT_EQ(first.id, TEAMMATE_1) << c.name;
      EXPECT_EQ(first.pos, c.seenGoalie) << c.name;
      EXPECT_TRUE(first.goalie) << c.name;
      // The other undefined goalies are still there, unchanged.
      for (std::size_t k = 0; k < c.undefGoalies.size(); ++k) {
        bool present = false;
        // Comparing exact positions works because the unmerged goalies have not moved. The merged
        // one now has the id TEAMMATE_1 and no longer counts as present.
        for (Player const& p : modelled.players) present = present || (p.id == UNDEF_PLAYER && p.pos == c.undefGoalies[k]);
        EXPECT_EQ(present, static_cast<int>(k) != c.mergedIndex) << c.name << " " << k;
      }
    }
  }
}

TEST_F(SituationMergeTest, DuplicateGoaliesAreReported) {
  Situation modelled = modelledSituation();
  modelled.players.push_back(player(TEAMMATE_1, Vector(-50.0, 0.0), 1.0, true));
  modelled.players.push_back(player(TEAMMATE_11, Vector(-48.0, 0.0), 1.0, true));
  modelled.players.push_back(player(OPPONENT_1, Vector(50.0, 0.0), 1.0, true));
  modelled.players.push_back(player(OPPONENT_2, Vector(48.0, 0.0), 1.0, true));
  Situation seen = seenSituation();
  // Two goalies per team on both sides, plus a seen one without a team, trigger all five reports
  // in one merge. The opponents come first in this list, yet the own goalie is expected first in
  // the result, so the order is set by the goalie phase and not by the input.
  for (PLAYER_ID id : {OPPONENT_1, OPPONENT_2, TEAMMATE_1, TEAMMATE_11, UNDEF_PLAYER}) {
    Player g = player(id, Vector(45.0, static_cast<double>(id)), 1.0, true);
    seen.players.push_back(g);
  }
  std::string const err = stderrOf([&] { modelled.merge(seen); });
  for (char const* text : {"ourGoalieIndexSeen != UNDEF_INT", "oppGoalieIndexSeen != UNDEF_INT",
                           "Goalie seen with undef Team ???", "ourGoalieIndexOld != UNDEF_INT",
                           "oppGoalieIndexOld != UNDEF_INT"})
    EXPECT_TRUE(contains(err, std::string("function(merge) : ") + text + "\n")) << text << "\n" << err;
  // The first goalies of each team are paired in the goalie phase.
  std::vector<PLAYER_ID> const order = ids(modelled);
  // Stops the test before the two index accesses below if the list came out too short.
  ASSERT_GE(order.size(), 2u);
  EXPECT_EQ(order[0], TEAMMATE_1);
  EXPECT_EQ(order[1], OPPONENT_1);
}

TEST_F(SituationMergeTest, UnseenPlayersInViewAreMovedOut) {
  struct Case {
    char const* name;
    Vector pos;
    Vector moved;
    double reliability;
  };
  Case const cases[] = {
      {"AheadInsideTheCone", polar(20.0, 10.0), polar(20.0, 45.0), 0.9},
      {"RightInsideTheCone", polar(20.0, 340.0), polar(20.0, 315.0), 0.9},
      {"BehindAndFar", Vector(-10.0, 0.0), Vector(-10.0, 0.0), 1.0},
      {"BehindAndNear", Vector(-2.0, 0.0), Vector(-3.0, 0.0), 0.9},
  };
  for (Case const& c : cases) {
    Situation modelled = modelledSituation();
    Player x = player(OPPONENT_6, c.pos);
    x.posConf.deviation = 0.3;
    modelled.players.push_back(x);
    Situation seen = seenSituation();
    modelled.merge(seen);
    Player const* y = find(modelled, OPPONENT_6);
    ASSERT_NE(y, nullptr) << c.name;
    EXPECT_NEAR(y->pos.x, c.moved.x, 1e-6) << c.name;
    EXPECT_NEAR(y->pos.y, c.moved.y, 1e-6) << c.name;
    EXPECT_DOUBLE_EQ(y->posConf.reliability, c.reliability) << c.name;
    EXPECT_NEAR(y->posConf.deviation, 0.3 + c.pos.distanceTo(c.moved), 1e-9) << c.name;
  }
}

TEST_F(SituationMergeTest, MaxPlayerCountDropsFurtherUnseenPlayers) {
  // The limit includes the own player. With 3, only two of the four unseen opponents fit, and they
  // are taken in the order of the modelled list.
  conf->maxPlayerCount = 3;
  Situation modelled = modelledSituation();
  for (PLAYER_ID id : {OPPONENT_1, OPPONENT_2, OPPONENT_3, OPPONENT_4})
    modelled.players.push_back(player(id, Vector(-20.0, static_cast<double>(id))));
  Situation seen = seenSituation();
  modelled.merge(seen);
  EXPECT_EQ(ids(modelled), (std::vector<PLAYER_ID>{kMe, OPPONENT_1, OPPONENT_2}));
}

TEST_F(SituationMergeTest, SeenPlayerWithoutPartnerIsDropped) {
  Situation modelled = modelledSituation();
  Situation seen = seenSituation();
  // Even a seen player with a known number needs a modelled partner, because merge() does not add
  // him by itself. The number in the report is the count of seen players left over after pairing.
  seen.players.push_back(seenOpponent(OPPONENT_4, Vector(10.0, 0.0)));
  std::string const err = stderrOf([&] { modelled.merge(seen); });
  EXPECT_TRUE(contains(err, "function(merge) : seenPlayers.size( 1 ) != 0\n")) << err;
  EXPECT_EQ(ids(modelled), (std::vector<PLAYER_ID>{kMe}));
}

TEST_F(SituationMergeTest, SeeFlagsAndCorrectionCarriedOver) {
  Situation modelled = modelledSituation();
  modelled.seeIntegrated = false;
  Situation seen = seenSituation();
  seen.selfCorrection = Vector(0.3, -0.2);
  // As mergePlayer() adds one per call, the total depends on the number of pairs; adding a matched
  // player to this scene would raise the expected value.
  int const counter = modelled.changeCounter;
  modelled.merge(seen);
  EXPECT_TRUE(modelled.seeIntegrated);
  EXPECT_EQ(modelled.selfCorrection, Vector(0.3, -0.2));
  // One for the merge, one for the own player's pair.
  EXPECT_EQ(modelled.changeCounter, counter + 2);
}

}  // namespace
