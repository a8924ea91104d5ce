// The objectReliability and lastSeen conditions.
#include "formation/VectorTarget.h"
#include "plugins/conditions/LastSeenCondition.h"
#include "plugins/conditions/ObjectReliabilityCondition.h"
#include "tests/conditions/ConditionTestSupport.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using Parameters = std::vector<std::pair<std::string, std::string>>;

PLAYER_ID const ME = static_cast<PLAYER_ID>(19);

class ObservationConditionsTest : public SituationConditionTest {
protected:
  // The tests put their own player under ME, so the configuration has to name the same id.
  ObservationConditionsTest() { conf->myId = ME; }

  // Works on a copy of the player, so the caller's object keeps its reliability.
  static Player withReliability(Player player, double reliability) {
    player.posConf.reliability = reliability;
    return player;
  }
};

// ---- objectReliability ------------------------------------------------------

TEST_F(ObservationConditionsTest, ReliabilityDefaultsAcceptTheWholeRangeOfTheBall) {
  auto condition = make("objectReliability");
  ObjectReliabilityCondition const& reliability = dynamic_cast<ObjectReliabilityCondition&>(*condition);
  EXPECT_EQ(reliability.minimum, 0.0);
  EXPECT_EQ(reliability.maximum, 1.0);
  EXPECT_EQ(reliability.object, 0);
  struct Row {
    double value;
    bool result;
  };
  // Both bounds belong to the range. NaN fails every ordered comparison, so it is refused only if
  // the condition asks for a value inside the bounds rather than for one outside them.
  Row const rows[] = {{0.0, true},   {1.0, true},    {0.5, true},
                      {-0.01, false}, {1.01, false}, {std::numeric_limits<double>::quiet_NaN(), false}};
  for (Row const& row : rows) {
    situation.ball.posConf.reliability = row.value;
    EXPECT_EQ(condition->result(situation), row.result) << row.value;
  }
}

// Every source gets a reliability of its own, from 0.31 to 0.35, so a word that reads the wrong
// one misses its band. OPPONENT_4 stands 1 from the ball and the goalie 40, which makes OPPONENT_4
// the nearest opponent.
TEST_F(ObservationConditionsTest, ReliabilityOfEachObject) {
  Player myself = seenPlayer(ME, Vector(0.0, 0.0));
  myself.faceDirConf.reliability = 0.31;
  put(myself);
  Player goalie = withReliability(seenPlayer(OPPONENT_1, Vector(50.0, 0.0)), 0.32);
  goalie.goalie = true;
  put(goalie);
  put(withReliability(seenPlayer(OPPONENT_4, Vector(10.0, 1.0)), 0.33));
  putBall(Vector(10.0, 0.0), Vector(1.0, 0.0));
  situation.ball.velConf.reliability = 0.34;
  situation.ball.posConf.reliability = 0.35;
  struct Row {
    char const* object;
    double reliability;
  };
  Row const rows[] = {{"BALL", 0.35},     {"BALL_VEL", 0.34},         {"OPPONENT_GOALIE", 0.32},
                      {"FACE_DIR", 0.31}, {"NEAREST_OPPONENT", 0.33}, {"NEAREST_OPPONENT_RESTING_BALL", 0.33}};
  for (Row const& row : rows) {
    SCOPED_TRACE(row.object);
    // A band of the single value 0.3, which none of the sources has, so each object must be
    // refused.
    auto exact = make("objectReliability", {{"object", row.object}, {"min", "0.3"}, {"max", "0.3"}});
    EXPECT_FALSE(exact->result(situation));
    // std::to_string writes six decimals, "0.350000" for 0.35, which reads back as the same
    // double; a band with equal bounds therefore still accepts it.
    std::string const value = std::to_string(row.reliability);
    auto hit = make("objectReliability", {{"object", row.object}, {"min", value}, {"max", value}});
    EXPECT_TRUE(hit->result(situation));
  }
}

TEST_F(ObservationConditionsTest, NearestOpponentIsTheOneNearestTheBallNotATeamMate) {
  put(seenPlayer(ME, Vector(-20.0, 0.0)));
  // Nearest to the ball of all players, but its 0.9 lies above the maximum of 0.5, so picking a
  // team mate would turn the answer to false.
  put(withReliability(seenPlayer(TEAMMATE_2, Vector(0.5, 0.0)), 0.9));
  put(withReliability(seenPlayer(OPPONENT_2, Vector(3.0, 0.0)), 0.2));
  put(withReliability(seenPlayer(OPPONENT_6, Vector(30.0, 0.0)), 0.7));
  putBall(Vector(0.0, 0.0));
  auto low = make("objectReliability", {{"object", "NEAREST_OPPONENT"}, {"max", "0.5"}});
  EXPECT_TRUE(low->result(situation));

  // The other opponent comes nearer than the first.
  situation = Situation(100, 100, PLAY_ON);
  put(seenPlayer(ME, Vector(-20.0, 0.0)));
  put(withReliability(seenPlayer(TEAMMATE_2, Vector(0.5, 0.0)), 0.9));
  put(withReliability(seenPlayer(OPPONENT_2, Vector(30.0, 0.0)), 0.2));
  put(withReliability(seenPlayer(OPPONENT_6, Vector(3.0, 0.0)), 0.7));
  putBall(Vector(0.0, 0.0));
  // OPPONENT_6 with 0.7 is now the nearest and exceeds 0.5. The same condition object answers both
  // times, so it must look the opponent up at each evaluation.
  EXPECT_FALSE(low->result(situation));
}

TEST_F(ObservationConditionsTest, MissingPlayersReadTheUndefinedPlayersReliability) {
  put(seenPlayer(ME, Vector(0.0, 0.0)));
  putBall(Vector(5.0, 0.0));
  // No opponent is on the field, so each of these words falls back to the undefined player, whose
  // reliability is 0.
  for (char const* object : {"OPPONENT_GOALIE", "NEAREST_OPPONENT", "NEAREST_OPPONENT_RESTING_BALL"}) {
    // The band from 0 to 0 accepts exactly the value 0, while the one from 0.01 on excludes it;
    // together they pin the value.
    auto zero = make("objectReliability", {{"object", object}, {"max", "0"}});
    auto positive = make("objectReliability", {{"object", object}, {"min", "0.01"}});
    EXPECT_TRUE(zero->result(situation)) << object;
    EXPECT_FALSE(positive->result(situation)) << object;
  }
}

TEST_F(ObservationConditionsTest, ReliabilityWordsAndNames) {
  auto condition = make("objectReliability", {{"object", "FACE_DIR"}});
  ObjectReliabilityCondition const& reliability = dynamic_cast<ObjectReliabilityCondition&>(*condition);
  EXPECT_EQ(stderrOf([&] { condition->setParameter("object", "BALLS"); }),
            errorLine("setParameter", "unknown FieldObjectEnum BALLS"));
  // FACE_DIR was stored as 3, and the refused word leaves it there.
  EXPECT_EQ(reliability.object, 3);
  // Names this condition does not know are dropped without a message, both the wrong case of "Min"
  // and "type" in place of "object".
  EXPECT_EQ(stderrOf([&] {
              condition->setParameter("Min", "0.5");
              condition->setParameter("type", "BALL");
            }),
            "");
  EXPECT_EQ(reliability.minimum, 0.0);
  EXPECT_EQ(reliability.object, 3);
}

// ---- lastSeen: goal and goalie ---------------------------------------------

TEST_F(ObservationConditionsTest, GoalAndGoalieSeenWithinNotBefore) {
  struct Row {
    int lastSeen;
    bool result;
  };
  // At step 100 with notBefore 3 the limit is 100 - 3 = 97: 97 still counts and 96 does not. A
  // step after the current one, 120, counts as seen.
  Row const rows[] = {{100, true}, {97, true}, {96, false}, {-1, false}, {120, true}};
  for (char const* object : {"OPPONENT_GOAL", "OPPONENT_GOALIE"}) {
    auto condition = make("lastSeen", {{"object", object}, {"notBefore", "3"}});
    for (Row const& row : rows) {
      // The member of the other object gets 1000, which would count as seen, so reading the wrong
      // one shows up in the rows that expect false.
      pool.OpponentGoalLastSeen = std::string(object) == "OPPONENT_GOAL" ? row.lastSeen : 1000;
      pool.OpponentGoalieLastSeen = std::string(object) == "OPPONENT_GOALIE" ? row.lastSeen : 1000;
      EXPECT_EQ(condition->result(situation), row.result) << object << " " << row.lastSeen;
    }
  }
  // Extreme steps from a behaviour file compare without overflow.
  auto far = make("lastSeen", {{"object", "OPPONENT_GOAL"}, {"notBefore", "-2147483648"}});
  // The limit is 100 + 2147483648 = 2147483748, which no int can hold. The largest int lies 101
  // below it, so the answer is false; a limit wrapped to a negative number would give true.
  pool.OpponentGoalLastSeen = 2147483647;
  EXPECT_FALSE(far->result(situation));
}

// ---- lastSeen: a target -----------------------------------------------------

class LastSeenTargetTest : public ObservationConditionsTest {
protected:
  // Seen from the own player at the origin, the target lies at 0°, so a face direction is also the
  // angle to the target.
  LastSeenTargetTest() : target(pool, formation, Vector(10.0, 0.0)) {
    conf->synchSeeConfirmed = true;
    Player myself = seenPlayer(ME, Vector(0.0, 0.0));
    put(myself);
  }

  // Changes the face direction only; the other values of the own player are read back and stored
  // again.
  void faceTo(double faceDir) {
    Player myself = me();
    myself.faceDir = faceDir;
    put(myself);
  }
  std::unique_ptr<Condition> onTarget(Parameters const& parameters) {
    auto condition = make("lastSeen");
    // The target comes before the parameters because "targetID" and "object" act on the target
    // already set; the other order would test something else.
    condition->setTarget(&target);
    for (auto const& parameter : parameters) condition->setParameter(parameter.first, parameter.second);
    return condition;
  }
  // History entries 0..n-1: seen from the origin, face to `faceDirs`, normal cone.
  void history(std::vector<double> const& faceDirs) {
    // One index means the same entry in all four lists, so they are filled to one length. The
    // width of 120 is the whole cone, which leaves 60° to each side of the face direction.
    pool.MyPositionHistory.assign(faceDirs.size(), Vector(0.0, 0.0));
    pool.FaceDirHistory.assign(faceDirs.begin(), faceDirs.end());
    pool.ViewWidthHistory.assign(faceDirs.size(), 120.0);
    pool.PositionSeenHistory.assign(faceDirs.size(), true);
  }
  // Face directions that see the target (at 0°) only at the given entries.
  static std::vector<double> seenAt(std::size_t length, std::vector<std::size_t> const& entries) {
    // 180° looks straight away from the target. The entries must be smaller than length, as the
    // index is not checked.
    std::vector<double> dirs(length, 180.0);
    for (std::size_t entry : entries) dirs[entry] = 0.0;
    return dirs;
  }

  // Lent to the conditions, which must not delete it; it outlives those created in the test
  // bodies.
  VectorTarget target;
};

TEST_F(LastSeenTargetTest, CurrentConeWithTheSafetyAngle) {
  // notBefore stays at 0, so no history entry can help and only the current cone decides.
  auto condition = onTarget({{"safetyAngle", "5"}});
  situation.seeIntegrated = true;
  struct Row {
    double faceDir;
    bool result;
  };
  // Half of the 120° cone less the safety angle is 60 - 5 = 55. The angle has to wrap around: 305
  // is 55° to the other side and passes, 304 is 56° off and fails.
  Row const rows[] = {{55.0, true}, {56.0, false}, {305.0, true}, {304.0, false}, {0.0, true}, {180.0, false}};
  for (Row const& row : rows) {
    faceTo(row.faceDir);
    EXPECT_EQ(condition->result(situation), row.result) << row.faceDir;
  }
  // Without the see of this step, the current cone does not count.
  faceTo(0.0);
  situation.seeIntegrated = false;
  EXPECT_FALSE(condition->result(situation));
}

TEST_F(LastSeenTargetTest, ConeWidthFollowsTheViewWidth) {
  auto condition = onTarget({});
  situation.seeIntegrated = true;
  Player myself = me();
  // At 80° the target is outside the 60° half of the normal cone, so the answer must come from the
  // width set here: the wide cone reaches it, the narrow one does not.
  myself.faceDir = 80.0;
  myself.viewWidth = VIEW_WIDE;
  put(myself);
  EXPECT_TRUE(condition->result(situation));
  myself.viewWidth = VIEW_NARROW;
  put(myself);
  EXPECT_FALSE(condition->result(situation));
}

TEST_F(LastSeenTargetTest, HistoryEntriesOneToNotBeforeWithinTheLength) {
  // Takes the current cone out of play, so only the history can give true.
  situation.seeIntegrated = false;
  // Has to be set before onTarget(), since a condition takes over the length when it is
  // constructed.
  pool.ViewHistoryLength = 5;
  struct Row {
    char const* notBefore;
    std::vector<std::size_t> seen;
    bool result;
  };
  // Looks at entries 1 to min(notBefore, 5). With "10" entry 5 is the last one and 6 is too old;
  // with "3" entry 4 is too old. Entry 0 does not count, and a notBefore of 0 or less leaves
  // nothing to look at.
  Row const rows[] = {
      {"10", {5}, true},  {"10", {6}, false}, {"10", {0}, false}, {"10", {1}, true},
      {"3", {3}, true},   {"3", {4}, false},  {"0", {0, 1}, false}, {"-4", {1, 2}, false},
  };
  for (Row const& row : rows) {
    auto condition = onTarget({{"notBefore", row.notBefore}});
    // Eight entries are more than the length of 5, so the limits decide here and not the end of
    // the lists.
    history(seenAt(8, row.seen));
    EXPECT_EQ(condition->result(situation), row.result) << row.notBefore << " " << row.seen.front();
  }
}

TEST_F(LastSeenTargetTest, EntriesSeenWithoutOwnPositionAndTheirOwnCones) {
  // The safety angle leaves 60 - 10 = 50° to each side of a normal cone.
  auto condition = onTarget({{"notBefore", "5"}, {"safetyAngle", "10"}});
  // Entry 2 faces the target, but its flag is cleared below, so an entry without a seen own
  // position must not count.
  history(seenAt(6, {2}));
  std::list<bool> seen(6, true);
  *std::next(seen.begin(), 2) = false;
  pool.PositionSeenHistory = seen;
  EXPECT_FALSE(condition->result(situation));

  // Each entry has its own position, face direction and cone width.
  history(std::vector<double>(6, 55.0));
  // Every entry is 55° off and the limit is 50°, so none of them sees the target.
  EXPECT_FALSE(condition->result(situation));
  *std::next(pool.ViewWidthHistory.begin(), 4) = 140.0;
  EXPECT_TRUE(condition->result(situation));  // 55 <= 140 / 2 - 10
  // Refilling also puts the width of entry 4 back to 120, so only the changed position can make
  // the next answer true.
  history(std::vector<double>(6, 180.0));
  *std::next(pool.MyPositionHistory.begin(), 3) = Vector(20.0, 0.0);
  EXPECT_TRUE(condition->result(situation));  // from (20, 0) the target lies at 180°
}

TEST_F(LastSeenTargetTest, LookBackEndsWhereTheShortestHistoryEnds) {
  auto condition = onTarget({{"notBefore", "5"}});
  history(seenAt(6, {4}));
  EXPECT_TRUE(condition->result(situation));
  // Entries 0 to 3 remain in this list, so entry 4 is out of reach although the other three still
  // have it.
  pool.FaceDirHistory.resize(4);
  EXPECT_FALSE(condition->result(situation));
  history(seenAt(6, {4}));
  pool.PositionSeenHistory.resize(3);
  EXPECT_FALSE(condition->result(situation));
  // With empty lists even entry 0 is missing, so the look-back has to test for the end before its
  // first step.
  pool.MyPositionHistory.clear();
  pool.FaceDirHistory.clear();
  pool.ViewWidthHistory.clear();
  pool.PositionSeenHistory.clear();
  EXPECT_FALSE(condition->result(situation));
}

TEST_F(LastSeenTargetTest, HistoryLengthIsThePoolsAtConstruction) {
  history(seenAt(8, {3}));
  pool.ViewHistoryLength = 2;
  auto shortOne = onTarget({{"notBefore", "10"}});
  EXPECT_EQ(dynamic_cast<LastSeenCondition&>(*shortOne).historyLength, 2);
  // Entry 3 would be within the new length of 5, but the condition keeps the 2 it was made with.
  pool.ViewHistoryLength = 5;
  EXPECT_FALSE(shortOne->result(situation));
}

// The pool's length is set by the view-data analyzer, which the behaviour file
// may attach after the condition is read: a condition made before then looks
// back as far as the analyzer keeps its histories.
TEST_F(LastSeenTargetTest, PoolWithoutHistoryLengthGivesTheAnalyzersFive) {
  // Zero and negative lengths both count as not set and give 5: entry 5 is then still looked at,
  // entry 6 is not.
  for (int length : {0, -3}) {
    pool.ViewHistoryLength = length;
    auto condition = onTarget({{"notBefore", "10"}});
    EXPECT_EQ(dynamic_cast<LastSeenCondition&>(*condition).historyLength, 5);
    history(seenAt(8, {5}));
    EXPECT_TRUE(condition->result(situation));
    history(seenAt(8, {6}));
    EXPECT_FALSE(condition->result(situation));
  }
}

// An unknown face direction must not count as looking at the target.
TEST_F(LastSeenTargetTest, UndefinedFaceDirectionSeesNothing) {
  auto condition = onTarget({{"notBefore", "3"}});
  situation.seeIntegrated = true;
  faceTo(UNDEF_DOUBLE);
  EXPECT_FALSE(condition->result(situation));
  situation.seeIntegrated = false;
  // Entry 0 faces the target but is not part of the look-back, and the others have no direction.
  history({0.0, UNDEF_DOUBLE, UNDEF_DOUBLE, UNDEF_DOUBLE});
  EXPECT_FALSE(condition->result(situation));
  // An undefined entry is passed over and does not end the look-back: entry 1 is unknown, entry 2
  // sees the target.
  history({0.0, UNDEF_DOUBLE, 0.0, UNDEF_DOUBLE});
  EXPECT_TRUE(condition->result(situation));
}

TEST_F(LastSeenTargetTest, UndefinedTargetPointSeesNothing) {
  VectorTarget nowhere(pool, formation, Vector());
  auto condition = make("lastSeen", {{"notBefore", "3"}});
  condition->setTarget(&nowhere);
  situation.seeIntegrated = true;
  // The entries face 0° and would see a target there, so only the undefined point can make the
  // answer false.
  history(seenAt(4, {1, 2, 3}));
  EXPECT_EQ(evaluate(*condition).result, false);
}

TEST_F(LastSeenTargetTest, WithoutTargetEveryEvaluationReports) {
  auto condition = make("lastSeen", {{"notBefore", "3"}});
  situation.seeIntegrated = true;
  history(seenAt(4, {1}));
  std::string const line = errorLine("result", "major error in LastSeenCondition::result");
  // Evaluated twice to show that the message is not limited to the first time.
  for (int i = 0; i < 2; ++i) {
    Outcome const outcome = evaluate(*condition);
    EXPECT_FALSE(outcome.result);
    EXPECT_EQ(outcome.err, line);
  }
  // A shared null target from the basic option is no target either.
  condition->setTarget(nullptr);
  EXPECT_EQ(evaluate(*condition).err, line);
}

TEST_F(LastSeenTargetTest, OwnTargetFromTargetIdWithoutFixedPoint) {
  // "targetID" makes the condition create a target of its own, which it must also delete;
  // targetShared tells the two kinds apart.
  auto condition = make("lastSeen", {{"targetID", "FIXED"}});
  LastSeenCondition const& lastSeen = dynamic_cast<LastSeenCondition&>(*condition);
  ASSERT_NE(lastSeen.theTarget, nullptr);
  EXPECT_EQ(lastSeen.theTarget->id, VectorTargetId::FIXED);
  EXPECT_FALSE(lastSeen.targetShared);
  EXPECT_EQ(lastSeen.object, 0);

  // The later "targetID" sets object back to 0, so the condition asks for the target and no longer
  // for the goalie.
  auto ball = make("lastSeen", {{"object", "OPPONENT_GOALIE"}, {"targetID", "BALL"}, {"notBefore", "2"}});
  EXPECT_EQ(dynamic_cast<LastSeenCondition&>(*ball).object, 0);
  putBall(Vector(0.0, 10.0));
  // The ball at (0, 10) lies at 90° from the origin, so faces at 90° look straight at it.
  history(std::vector<double>(3, 90.0));
  EXPECT_TRUE(ball->result(situation));
}

TEST_F(LastSeenTargetTest, TargetOwnership) {
  // A "targetID" after the option's target: the shared one stays alive (ASan
  // would see it freed), the own one goes with the condition.
  auto condition = onTarget({{"targetID", "BALL"}});
  LastSeenCondition& lastSeen = dynamic_cast<LastSeenCondition&>(*condition);
  ASSERT_NE(lastSeen.theTarget, &target);
  EXPECT_FALSE(lastSeen.targetShared);
  condition.reset();
  // Reads the shared target after the condition is gone; had the condition deleted it, this would
  // touch freed memory.
  EXPECT_EQ(target.id, VectorTargetId::FIXED);

  // "object" after "targetID" frees the own target (the leak checker would see it).
  auto owned = make("lastSeen", {{"targetID", "BALL"}, {"object", "OPPONENT_GOAL"}});
  EXPECT_EQ(dynamic_cast<LastSeenCondition&>(*owned).theTarget, nullptr);
  EXPECT_EQ(dynamic_cast<LastSeenCondition&>(*owned).object, 1);
  auto dropped = make("lastSeen", {{"targetID", "BALL"}});
  // Even a word that is refused costs the condition its own target: it ends up with object 0 and
  // no target.
  EXPECT_EQ(stderrOf([&] { dropped->setParameter("object", "GOAL"); }),
            errorLine("setParameter", "unknown FieldObjectEnum GOAL"));
  EXPECT_EQ(dynamic_cast<LastSeenCondition&>(*dropped).theTarget, nullptr);
  EXPECT_EQ(dynamic_cast<LastSeenCondition&>(*dropped).object, 0);

  // "object" keeps a shared target where it is.
  auto shared = onTarget({{"object", "OPPONENT_GOALIE"}});
  EXPECT_EQ(dynamic_cast<LastSeenCondition&>(*shared).theTarget, &target);
  EXPECT_TRUE(dynamic_cast<LastSeenCondition&>(*shared).targetShared);
}

TEST_F(LastSeenTargetTest, StartValuesAndUnknownName) {
  auto condition = make("lastSeen");
  LastSeenCondition const& lastSeen = dynamic_cast<LastSeenCondition&>(*condition);
  EXPECT_EQ(lastSeen.object, 0);
  EXPECT_EQ(lastSeen.theTarget, nullptr);
  EXPECT_FALSE(lastSeen.targetShared);
  EXPECT_EQ(lastSeen.notBefore, 0);
  EXPECT_EQ(lastSeen.safetyAngle, 0.0);
  EXPECT_EQ(stderrOf([&] { condition->setParameter("notbefore", "3"); }),
            errorLine("setParameter", "unknown Parameter notbefore in LastSeenCondition"));
  // Reading an integer stops at the point without a message, so "3.7" stores 3.
  EXPECT_EQ(stderrOf([&] { condition->setParameter("notBefore", "3.7"); }), "");
  EXPECT_EQ(lastSeen.notBefore, 3);
}

}  // namespace
