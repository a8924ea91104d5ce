// The kickPossible and kickImpossible conditions.
#include "plugins/conditions/KickImpossibleCondition.h"
#include "plugins/conditions/KickPossibleCondition.h"
#include "tests/conditions/ConditionTestSupport.h"
#include "worldmodel/PlayerTypes.h"

#include <gmock/gmock.h>

namespace {

using Parameters = std::vector<std::pair<std::string, std::string>>;
using testing::StartsWith;

// Number 18 is one of our players, with mates on both sides of it; the higher-teammate test relies
// on 21 being above it.
PLAYER_ID const ME = static_cast<PLAYER_ID>(18);

// Makes 18 the own player and adds helpers for the two values that decide most rows here, the
// distance to the ball and the tackle timer.
class KickReachConditionsTest : public SituationConditionTest {
protected:
  KickReachConditionsTest() { conf->myId = ME; }

  // The own player at the origin, free or with its tackle timer, and the ball
  // `distance` away as the self-relative ball says.
  void ownBallDistance(double distance, int tackleTimer = 0) {
    // Places only the own player and the relative ball. The global ball position is left as it
    // was, so this serves conditions that measure the own distance from relBall.
    Player myself = seenPlayer(ME, Vector(0.0, 0.0));
    myself.tackleTimer = tackleTimer;
    put(myself);
    // An undefined distance becomes a default vector, which counts as undefined. On the x axis the
    // length of the vector is the distance itself, free of rounding from a root.
    situation.relBall.pos = distance == UNDEF_DOUBLE ? Vector() : Vector(distance, 0.0);
  }
  // Works on its own copy, so the player passed in keeps its timer.
  static Player tackling(Player player, int tackleTimer) {
    player.tackleTimer = tackleTimer;
    return player;
  }
  // The cast to a reference throws if the condition has another type, and the test then fails
  // instead of reading foreign members.
  static KickPossibleCondition& possible(Condition& condition) {
    return dynamic_cast<KickPossibleCondition&>(condition);
  }
};

// The sign gives the direction in which the safety distance moves the bound. From the kickable
// area 1.085 kickPossible gets 1.085 - 0.05 = 1.035 and kickImpossible 1.085 + 0.05 = 1.135, so
// between the two neither holds.
TEST_F(KickReachConditionsTest, StartValues) {
  auto kick = make("kickPossible");
  EXPECT_EQ(possible(*kick).safetyDist, 0.05);
  EXPECT_EQ(possible(*kick).safetySign, -1.0);
  EXPECT_EQ(possible(*kick).nextSteps, 1);
  EXPECT_EQ(possible(*kick).type, 0);
  EXPECT_FALSE(possible(*kick).checkBallCollision);
  auto no = make("kickImpossible");
  KickImpossibleCondition const& impossible = dynamic_cast<KickImpossibleCondition&>(*no);
  EXPECT_EQ(impossible.type, 0);
  EXPECT_EQ(impossible.safetyDist, 0.05);
  EXPECT_EQ(impossible.safetySign, 1.0);
  // The bounds throughout the tests below are worked out from this number; another player type
  // would shift them all.
  EXPECT_DOUBLE_EQ(PlayerTypes::instance()->paramOfPlayer(PlayerTypes::KICKABLE_AREA, ME), 1.085);
}

TEST_F(KickReachConditionsTest, OwnPlayerWithStrictBounds) {
  struct Row {
    char const* type;
    Parameters parameters;
    double distance;
    int tackleTimer;
    bool result;
  };
  Row const rows[] = {
      {"kickPossible", {}, 1.0349, 0, true},
      {"kickPossible", {}, 1.035, 0, false},
      {"kickPossible", {}, 0.3, 1, false},
      {"kickPossible", {{"safetyDist", "0"}}, 1.0849, 0, true},
      {"kickPossible", {{"safetyDist", "-0.1"}}, 1.18, 0, true},
      {"kickPossible", {}, UNDEF_DOUBLE, 0, false},
      {"kickImpossible", {}, 1.135, 0, false},
      {"kickImpossible", {}, 1.1351, 0, true},
      {"kickImpossible", {}, 0.2, 2, true},
      {"kickImpossible", {}, 0.2, 0, false},
      {"kickImpossible", {{"safetyDist", "0"}}, 1.0851, 0, true},
      {"kickImpossible", {}, UNDEF_DOUBLE, 0, true},
  };
  for (Row const& row : rows) {
    auto condition = make(row.type, row.parameters);
    ownBallDistance(row.distance, row.tackleTimer);
    EXPECT_EQ(condition->result(situation), row.result)
        << row.type << " at " << row.distance << " tackle timer " << row.tackleTimer;
  }
}

// Values above 1 are cut to 1, while zero and negative ones are kept. Text without a number gives
// 0.
TEST_F(KickReachConditionsTest, NextStepsKeepsAPositiveNumberAsOne) {
  struct Row {
    char const* value;
    int stored;
  };
  Row const rows[] = {{"3", 1}, {"1", 1}, {"0", 0}, {"-2", -2}, {"abc", 0}, {"2.9", 1}};
  for (Row const& row : rows) {
    auto condition = make("kickPossible", {{"nextSteps", row.value}});
    EXPECT_EQ(possible(*condition).nextSteps, row.stored) << row.value;
  }
}

// Only the beginning of the text counts, so "onward", "1x" and "11" switch the check on. The word
// must be wholly lower or wholly upper case, which rules out "On", "True" and "Yes", and a leading
// blank is not skipped.
TEST_F(KickReachConditionsTest, CheckBallCollisionWords) {
  struct Row {
    char const* value;
    bool stored;
  };
  Row const rows[] = {{"onward", true}, {"TRUE!", true}, {"1x", true},   {"yes", true},  {"YES", true},
                      {"ON", true},     {"true", true},  {"On", false},  {"0", false},   {"True", false},
                      {"", false},      {"no", false},   {" on", false}, {"Yes", false}, {"11", true}};
  for (Row const& row : rows) {
    // The flag is switched on first, so a row expecting false proves that the word switches it
    // off; from the start value false it would pass even if the word were ignored.
    auto condition = make("kickPossible", {{"checkBallCollision", "on"}, {"checkBallCollision", row.value}});
    EXPECT_EQ(possible(*condition).checkBallCollision, row.stored) << '"' << row.value << '"';
  }
}

// One cycle ahead: the player at (0.2, 0), the ball where its velocity takes it.
TEST_F(KickReachConditionsTest, NextStepPredictionAndBallCollision) {
  struct Row {
    Parameters parameters;
    double ballVelX;
    int tackleTimer;
    bool result;
  };
  // Differs from the first row only by the collision check, which turns the same predicted
  // distance of 0.4 from true to false.
  Parameters const collision = {{"type", "NEXTSTEP"}, {"checkBallCollision", "TRUE"}};
  // The predicted distance is 1.0 plus the ball's velocity minus the player's 0.2, for example 1.0
  // - 0.4 - 0.2 = 0.4. It must stay below 1.035, and with the collision check also outside 0.485.
  // The tackle timer may be at most nextSteps: 1 passes with the start value 1 but not with 0.
  Row const rows[] = {
      {{{"type", "NEXTSTEP"}}, -0.4, 0, true},    // predicted distance 0.4
      {collision, -0.4, 0, false},                // within 0.3 + 0.085 + 0.1 of the player
      {collision, -0.2, 0, true},                 // 0.6
      {collision, 0.1, 0, true},                  // 0.9
      {{{"type", "NEXTSTEP"}}, 0.3, 0, false},    // 1.1: out of reach next cycle
      {{{"type", "NEXTSTEP"}}, -0.4, 1, true},    // the timer runs out in time
      {{{"type", "NEXTSTEP"}}, -0.4, 2, false},
      {{{"type", "NEXTSTEP"}, {"nextSteps", "0"}}, -0.4, 1, false},
      {{{"type", "NEXTSTEP"}, {"nextSteps", "0"}}, -0.4, 0, true},
      // A negative count lies below every tackle timer, even a free player's 0.
      {{{"type", "NEXTSTEP"}, {"nextSteps", "-5"}}, -0.4, 0, false},
  };
  for (Row const& row : rows) {
    auto condition = make("kickPossible", row.parameters);
    // A new situation for each row keeps the ball and player of the previous row out of the
    // prediction.
    situation = Situation(100, 100, PLAY_ON);
    // The third argument is the velocity that moves the player to (0.2, 0).
    Player myself = seenPlayer(ME, Vector(0.0, 0.0), Vector(0.2, 0.0));
    myself.tackleTimer = row.tackleTimer;
    put(myself);
    putBall(Vector(1.0, 0.0), Vector(row.ballVelX, 0.0));
    EXPECT_EQ(condition->result(situation), row.result) << row.parameters.back().second << " " << row.ballVelX << " "
                                                        << row.tackleTimer;
  }
}

// The taker of our set play leaves the ball until another player has played it
// (a second touch is the server's free kick fault); others may play it.
TEST_F(KickReachConditionsTest, OurSetPlayTakerLeavesTheBall) {
  struct Row {
    char const* name;
    PLAYER_ID taker;
    Parameters parameters;
    bool result;
  };
  Parameters const nextStep = {{"type", "NEXTSTEP"}};
  // The ball lies 0.5 away and at rest, within reach now and in the next step, so the taker alone
  // decides each row.
  Row const rows[] = {
      {"I took it", ME, {}, false},
      {"I took it, next step", ME, nextStep, false},
      {"a team mate took it", TEAMMATE_3, {}, true},
      {"a team mate took it, next step", TEAMMATE_3, nextStep, true},
      {"nobody waits", UNDEF_PLAYER, {}, true},
  };
  for (Row const& row : rows) {
    auto condition = make("kickPossible", row.parameters);
    situation = Situation(100, 100, PLAY_ON);
    put(seenPlayer(ME, Vector(0.0, 0.0)));
    putBall(Vector(0.5, 0.0), Vector(0.0, 0.0));
    // Set along with the global ball because the own player's present distance is taken from the
    // relative one, while the prediction needs position and velocity.
    situation.relBall.pos = Vector(0.5, 0.0);
    // Has to follow the reset of the situation above, which would wipe it out.
    situation.setPlayTakerId = row.taker;
    EXPECT_EQ(condition->result(situation), row.result) << row.name;
  }
}

// For OUR and OPPONENT the distance runs from the team's nearest player to the global ball.
// TEAMMATE_5 is 1.1 away, the own player 31.1, and the opponent about 30, so OUR is decided by
// TEAMMATE_5 alone.
TEST_F(KickReachConditionsTest, NearestPlayersOfEachTeam) {
  put(seenPlayer(ME, Vector(-30.0, 0.0)));
  put(seenPlayer(TEAMMATE_5, Vector(0.0, 0.0)));
  put(seenPlayer(OPPONENT_2, Vector(0.0, 30.0)));
  putBall(Vector(1.1, 0.0));
  struct Row {
    char const* type;
    Parameters parameters;
    bool result;
  };
  // Choosing OPPONENT turns the sign of the safety distance, and a later OUR changes the team
  // without turning it back. That is why 1.1 passes kickPossible against 1.135 after both words,
  // but fails against 1.035 with OUR alone. The order of the parameters therefore matters.
  Row const rows[] = {
      {"kickPossible", {{"type", "OUR"}}, false},                       // 1.1 against 1.035
      {"kickPossible", {{"type", "OPPONENT"}, {"type", "OUR"}}, true},  // against 1.135
      {"kickPossible", {{"type", "OUR"}, {"safetyDist", "-0.1"}}, true},
      {"kickImpossible", {{"type", "OUR"}}, false},
      {"kickImpossible", {{"type", "OPPONENT"}, {"type", "OUR"}}, true},  // against 1.035
  };
  for (Row const& row : rows) {
    auto condition = make(row.type, row.parameters);
    EXPECT_EQ(condition->result(situation), row.result) << row.type << " " << row.parameters.size();
  }

  // The opponents' nearest player 1.1 m from the ball.
  situation = Situation(100, 100, PLAY_ON);
  put(seenPlayer(ME, Vector(-30.0, 0.0)));
  put(seenPlayer(OPPONENT_2, Vector(0.0, 0.0)));
  putBall(Vector(1.1, 0.0));
  // Both conditions are built once and evaluated on several ball positions, so they may not keep a
  // distance from an earlier call.
  auto opponent = make("kickPossible", {{"type", "OPPONENT"}});
  auto notOpponent = make("kickImpossible", {{"type", "OPPONENT"}});
  // For opponents the bounds are swapped, 1.135 for possible and 1.035 for impossible. At 1.1 both
  // conditions hold, so one is not the negation of the other.
  EXPECT_TRUE(opponent->result(situation));
  EXPECT_TRUE(notOpponent->result(situation));
  // At 1.0 the ball is inside 1.035, and impossible no longer holds.
  putBall(Vector(1.0, 0.0));
  EXPECT_FALSE(notOpponent->result(situation));
  // At 1.14 it is beyond 1.135, and possible no longer holds.
  putBall(Vector(1.14, 0.0));
  EXPECT_FALSE(opponent->result(situation));

  // A tackling nearest player cannot kick.
  putBall(Vector(0.5, 0.0));
  // At 0.5 the distance would allow a kick under either bound, so the timer alone turns both
  // answers.
  put(tackling(seenPlayer(OPPONENT_2, Vector(0.0, 0.0)), 3));
  EXPECT_FALSE(opponent->result(situation));
  EXPECT_TRUE(notOpponent->result(situation));
}

// The partner's id comes from the pool, not from a search for the nearest player. OPPONENT_4 is
// 1.0 from the ball and free. OPPONENT_7 is about 1.118 away, over the bound of 1.035, and
// tackling as well, while OPPONENT_8 is 19 away.
TEST_F(KickReachConditionsTest, MarkPartnersFromThePool) {
  put(seenPlayer(ME, Vector(-30.0, 0.0)));
  put(seenPlayer(OPPONENT_4, Vector(0.0, 0.0)));
  put(tackling(seenPlayer(OPPONENT_7, Vector(0.0, 0.5)), 1));
  put(seenPlayer(OPPONENT_8, Vector(20.0, 0.0)));
  putBall(Vector(1.0, 0.0));
  struct Row {
    char const* type;
    PLAYER_ID partner;
    bool result;
  };
  Row const rows[] = {
      {"MARK_PARTNER", OPPONENT_4, true},         {"MARK_PARTNER", OPPONENT_7, false},
      {"MARK_PARTNER", OPPONENT_8, false},        {"MARK_PARTNER_DOUBLE", OPPONENT_4, true},
      {"MARK_PARTNER_DOUBLE", OPPONENT_7, false}, {"MARK_PARTNER_DOUBLE", OPPONENT_8, false},
  };
  for (Row const& row : rows) {
    auto condition = make("kickPossible", {{"type", row.type}});
    bool const isDouble = std::string(row.type) == "MARK_PARTNER_DOUBLE";
    // The field that the type should not read gets OPPONENT_8, far from the ball. Reading the
    // wrong one would make the OPPONENT_4 rows false.
    pool.DynamicMarkOpponent = isDouble ? OPPONENT_8 : row.partner;
    pool.DoubleMarkOpponent = isDouble ? row.partner : OPPONENT_8;
    EXPECT_EQ(condition->result(situation), row.result) << row.type << " " << row.partner;
  }
  // 1.04 from the ball: beyond kickable area - safety distance.
  pool.DynamicMarkOpponent = OPPONENT_4;
  // With the sign used for OPPONENT the bound would be 1.135 and 1.04 would pass; mark partners
  // keep the minus sign.
  putBall(Vector(1.04, 0.0));
  EXPECT_FALSE(make("kickPossible", {{"type", "MARK_PARTNER"}})->result(situation));

  // The pool's start value names no player: false, with the situation's line.
  AnalyzerPool fresh;
  // The condition reads this separate pool, which is declared before it and so is destroyed after
  // it.
  auto none = makeCondition("kickPossible", fresh, formation);
  none->setParameter("type", "MARK_PARTNER");
  Outcome const outcome = evaluate(*none);
  EXPECT_FALSE(outcome.result);
  // Only the start of the line is compared, which leaves the wording after the function name free.
  EXPECT_THAT(outcome.err, StartsWith("EE: player(7) function(playerWithId) : "));
}

// True needs a mate with a number above the own one within 0.985 of the ball, and the own distance
// below 1.085. The own tackle timer has no influence, as the row with 3 shows. With own number 22
// the known mate 21 is too low and only UNKNOWN_TEAMMATE qualifies; an opponent does not count.
TEST_F(KickReachConditionsTest, HigherTeammateCountsOnlyHigherNumbers) {
  conf->myId = static_cast<PLAYER_ID>(22);
  struct Row {
    std::vector<Player> mates;
    double ownDistance;
    int ownTackleTimer;
    bool result;
  };
  Player const mate21 = seenPlayer(static_cast<PLAYER_ID>(21), Vector(0.5, 0.0));
  Player const mate23 = seenPlayer(UNKNOWN_TEAMMATE, Vector(0.5, 0.0));
  // At 1.0 this mate is within the kickable area of 1.085 but beyond the tighter bound, which lies
  // 0.1 below it.
  Player const far23 = seenPlayer(UNKNOWN_TEAMMATE, Vector(1.0, 0.0));  // 1.0 against 0.985
  Player const opponent = seenPlayer(OPPONENT_10, Vector(0.5, 0.0));
  Row const rows[] = {
      {{mate21}, 0.5, 0, false},         {{mate23}, 0.5, 0, true},       {{mate21, mate23}, 0.5, 0, true},
      {{far23}, 0.5, 0, false},          {{opponent}, 0.5, 0, false},   {{}, 0.5, 0, false},
      {{mate23}, 1.0849, 0, true},       {{mate23}, 1.085, 0, false},   {{mate23}, 0.5, 3, true},
      {{mate23}, UNDEF_DOUBLE, 0, false},
  };
  for (Row const& row : rows) {
    situation = Situation(100, 100, PLAY_ON);
    putBall(Vector(0.0, 0.0));
    for (Player const& mate : row.mates) put(mate);
    // The position 40 m away contradicts the relative ball on purpose of the table: a true row
    // shows that the own distance comes from relBall, not from the two global positions.
    Player myself = seenPlayer(conf->myId, Vector(-40.0, 0.0));
    myself.tackleTimer = row.ownTackleTimer;
    put(myself);
    situation.relBall.pos = row.ownDistance == UNDEF_DOUBLE ? Vector() : Vector(0.0, row.ownDistance);
    auto condition = make("kickPossible", {{"type", "HIGHER_TEAMMATE"}});
    EXPECT_EQ(condition->result(situation), row.result) << row.mates.size() << " " << row.ownDistance;
  }

  // For a lower own number the team mates above it count.
  conf->myId = ME;
  // Mate 21, rejected above for own number 22, is now higher than 18 and near enough, and 0.7 is
  // below 1.085.
  situation = Situation(100, 100, PLAY_ON);
  putBall(Vector(0.0, 0.0));
  put(mate21);
  put(seenPlayer(ME, Vector(0.5, 0.5)));
  situation.relBall.pos = Vector(0.7, 0.0);
  EXPECT_TRUE(make("kickPossible", {{"type", "HIGHER_TEAMMATE"}})->result(situation));
}

// With every kind of player in place, only the undefined ball can cause the answers below.
TEST_F(KickReachConditionsTest, UndefinedBallNobodyCanKick) {
  put(seenPlayer(ME, Vector(0.0, 0.0)));
  put(seenPlayer(TEAMMATE_3, Vector(1.0, 0.0)));
  put(seenPlayer(UNKNOWN_TEAMMATE, Vector(1.0, 1.0)));
  put(seenPlayer(OPPONENT_4, Vector(0.5, 0.0)));
  // Both partners name a player who is present, so a false result does not come from a failed
  // lookup as in the pool test above.
  pool.DynamicMarkOpponent = OPPONENT_4;
  pool.DoubleMarkOpponent = OPPONENT_4;
  // The rest depends on the fixture starting without a ball; if it ever placed one, the test stops
  // here.
  ASSERT_FALSE(situation.ball.pos.isDefined());
  ASSERT_FALSE(situation.relBall.pos.isDefined());
  for (char const* type :
       {"MYSELF", "NEXTSTEP", "OUR", "OPPONENT", "MARK_PARTNER", "MARK_PARTNER_DOUBLE", "HIGHER_TEAMMATE"}) {
    // Runs with the collision check on as well, where an undefined predicted distance must not
    // pass as being clear of the player.
    for (char const* collision : {"no", "yes"}) {
      auto condition = make("kickPossible", {{"type", type}, {"checkBallCollision", collision}});
      EXPECT_FALSE(condition->result(situation)) << type;
    }
  }
  // The opposite condition answers true, so an unknown ball counts as one that cannot be kicked.
  for (char const* type : {"MYSELF", "OUR", "OPPONENT"}) {
    auto condition = make("kickImpossible", {{"type", type}});
    EXPECT_TRUE(condition->result(situation)) << type;
  }
}

}  // namespace
