// The gamePlay condition: the analyzers' flags and the winger test of the left
// and right defensive midfielders.
#include "plugins/conditions/GamePlayCondition.h"
#include "tests/conditions/ConditionTestSupport.h"

#include <gtest/gtest.h>

namespace {

// The names hold only for the roles the formation gives these ids. Roles are looked up at the id
// less TEAMMATE_1, and the winger test assigns the role for 20 itself.
PLAYER_ID const LEFT_DEFENSIVE_MIDFIELDER = static_cast<PLAYER_ID>(17);
PLAYER_ID const RIGHT_DEFENSIVE_MIDFIELDER = static_cast<PLAYER_ID>(20);
PLAYER_ID const LEFT_WING_MIDFIELDER = static_cast<PLAYER_ID>(18);

class GamePlayConditionTest : public SituationConditionTest {
protected:
  GamePlayConditionTest() { conf->myId = LEFT_DEFENSIVE_MIDFIELDER; }

  // Asks the winger question for one pair of players. The own player stands at the origin, so
  // otherPos is also the offset between the two. The id is set before put(), and the situation is
  // new, so nobody from an earlier call can affect the answer.
  bool winger(PLAYER_ID me, PLAYER_ID other, Vector const& otherPos) {
    conf->myId = me;
    situation = Situation(100, 100, PLAY_ON);
    put(seenPlayer(me, Vector(0.0, 0.0)));
    put(seenPlayer(other, otherPos));
    auto condition = make("gamePlay", {{"type", "NO_INTERCEPT_WHEN_STRIKER_WINGER_OPP_IS_BEHIND"}});
    return condition->result(situation);
  }
};

// Type 8 is the start value when no word is set. All five flags are true and the opponent stands
// where the winger test answers true, so any type that looked at either would show up here.
TEST_F(GamePlayConditionTest, WithoutTypeAlwaysFalse) {
  auto condition = make("gamePlay");
  EXPECT_EQ(dynamic_cast<GamePlayCondition&>(*condition).type, 8);
  pool.IsGoalChance = pool.IsNotGoalChance = pool.ExecuteKickIn = pool.ExecuteFreeKick = pool.ExecuteCornerKick =
      true;
  put(seenPlayer(LEFT_DEFENSIVE_MIDFIELDER, Vector(0.0, 0.0)));
  put(seenPlayer(OPPONENT_3, Vector(-2.5, 15.0)));
  EXPECT_FALSE(condition->result(situation));
}

TEST_F(GamePlayConditionTest, FlagTypesReadTheirPoolMemberOnly) {
  struct Row {
    char const* word;
    int number;
    // A pointer to member lets one loop set and clear the flag that belongs to each word.
    bool AnalyzerPool::*member;
  };
  Row const rows[] = {
      {"GOAL_CHANCE", 0, &AnalyzerPool::IsGoalChance},
      {"NOT_GOAL_CHANCE", 1, &AnalyzerPool::IsNotGoalChance},
      {"EXECUTE_KICK_IN_OUR", 2, &AnalyzerPool::ExecuteKickIn},
      {"EXECUTE_FREEKICK_OUR", 3, &AnalyzerPool::ExecuteFreeKick},
      {"EXECUTE_CORNER_OUR", 4, &AnalyzerPool::ExecuteCornerKick},
  };
  bool AnalyzerPool::*const all[] = {&AnalyzerPool::IsGoalChance, &AnalyzerPool::IsNotGoalChance,
                                     &AnalyzerPool::ExecuteKickIn, &AnalyzerPool::ExecuteFreeKick,
                                     &AnalyzerPool::ExecuteCornerKick};
  for (Row const& row : rows) {
    SCOPED_TRACE(row.word);
    auto condition = make("gamePlay", {{"type", row.word}});
    EXPECT_EQ(dynamic_cast<GamePlayCondition&>(*condition).type, row.number);
    // Sets every flag except the row's own, so a condition that reads a wrong one answers true and
    // fails the next check.
    for (auto member : all) pool.*member = member != row.member;
    EXPECT_FALSE(condition->result(situation));
    pool.*row.member = true;
    EXPECT_TRUE(condition->result(situation));
  }
}

// The flag alone decides: the answer follows it in all four play modes, also where no kick-in is
// being taken.
TEST_F(GamePlayConditionTest, KickInFlagCountsOutsideAKickInToo) {
  auto condition = make("gamePlay", {{"type", "EXECUTE_KICK_IN_OUR"}});
  for (PLAY_MODE mode : {PLAY_ON, KICK_IN_L, CORNER_KICK_R, BEFORE_KICK_OFF}) {
    situation.setPlayMode(mode);
    pool.ExecuteKickIn = true;
    EXPECT_TRUE(condition->result(situation)) << mode;
    pool.ExecuteKickIn = false;
    EXPECT_FALSE(condition->result(situation)) << mode;
  }
}

TEST_F(GamePlayConditionTest, InterceptTypesAreAlwaysFalse) {
  for (char const* word : {"EXECUTE_INTERCEPT_AFTER_GOAL_KICK_OUR", "EXECUTE_INTERCEPT_BUT_NOT_STANDARD_EXECUTOR"}) {
    auto condition = make("gamePlay", {{"type", word}});
    pool.ExecuteKickIn = pool.ExecuteFreeKick = pool.ExecuteCornerKick = true;
    // The own player is named as executor for all three kicks and their flags are set, and both
    // words still answer false in each mode.
    pool.KickInExecutor = pool.FreeKickExecutor = pool.CornerKickExecutor = LEFT_DEFENSIVE_MIDFIELDER;
    for (PLAY_MODE mode : {GOAL_KICK_L, KICK_IN_L, CORNER_KICK_L, FREE_KICK_L, PLAY_ON}) {
      situation.setPlayMode(mode);
      EXPECT_FALSE(condition->result(situation)) << word << " " << mode;
    }
  }
}

TEST_F(GamePlayConditionTest, WingerBehindTheDefensiveMidfielder) {
  struct Row {
    PLAYER_ID me;
    PLAYER_ID other;
    Vector otherPos;
    bool result;
  };
  // Both limits are exclusive: the other player has to be more than 2 m behind and more than 10 m
  // to the side. So (-2.5, 15.0) is true, while x = -2.0 or y = 10.0 is false. The side itself
  // does not matter, as y = -15.0 is true for the left midfielder too.
  Row const rows[] = {
      {LEFT_DEFENSIVE_MIDFIELDER, OPPONENT_3, Vector(-2.5, 15.0), true},
      {LEFT_DEFENSIVE_MIDFIELDER, OPPONENT_3, Vector(-2.5, -15.0), true},
      {LEFT_DEFENSIVE_MIDFIELDER, OPPONENT_3, Vector(-1.5, 15.0), false},
      {LEFT_DEFENSIVE_MIDFIELDER, OPPONENT_3, Vector(-2.0, 15.0), false},
      {LEFT_DEFENSIVE_MIDFIELDER, OPPONENT_3, Vector(-2.5, 9.0), false},
      {LEFT_DEFENSIVE_MIDFIELDER, OPPONENT_3, Vector(-2.5, 10.0), false},
      // A player of unknown number and team counts like an opponent.
      {LEFT_DEFENSIVE_MIDFIELDER, UNDEF_PLAYER, Vector(-2.5, 15.0), true},
      {LEFT_DEFENSIVE_MIDFIELDER, UNKNOWN_OPPONENT, Vector(-2.5, 15.0), true},
      // Team mates, known or not, never count.
      {LEFT_DEFENSIVE_MIDFIELDER, TEAMMATE_3, Vector(-2.5, 15.0), false},
      {LEFT_DEFENSIVE_MIDFIELDER, UNKNOWN_TEAMMATE, Vector(-2.5, 15.0), false},
      {RIGHT_DEFENSIVE_MIDFIELDER, OPPONENT_3, Vector(-2.5, -15.0), true},
      // Other roles never ask.
      {LEFT_WING_MIDFIELDER, OPPONENT_3, Vector(-2.5, 15.0), false},
      {TEAMMATE_1, OPPONENT_3, Vector(-20.0, 30.0), false},
      {OPPONENT_5, OPPONENT_3, Vector(-20.0, 30.0), false},
  };
  // #9 as the right defensive midfielder of a 4-4-2 with two of them.
  formation.roleTypes[RIGHT_DEFENSIVE_MIDFIELDER - TEAMMATE_1] =
      RoleType(RoleType::MIDFIELDER, RoleType::DEFENSIVE, RoleType::INNER, RoleType::RIGHT);
  // The role above is assigned before the loop because winger() hands this formation to the
  // condition it makes.
  for (Row const& row : rows) {
    EXPECT_EQ(winger(row.me, row.other, row.otherPos), row.result)
        << row.me << " " << row.other << " at " << row.otherPos;
  }
}

TEST_F(GamePlayConditionTest, CentreDefensiveMidfielderDoesNotAsk) {
  // A reference, so the edits below change the fixture's own formation, which the next winger()
  // call uses.
  RoleType& role = formation.roleTypes[LEFT_DEFENSIVE_MIDFIELDER - TEAMMATE_1];
  role.side = RoleType::UNKNOWN_SIDE;
  role.pos = RoleType::CENTER;
  // The opponent is 20 m behind and 30 m to the side, well past both limits, so the false comes
  // from the role.
  EXPECT_FALSE(winger(LEFT_DEFENSIVE_MIDFIELDER, OPPONENT_3, Vector(-20.0, 30.0)));
  // Only the side changes and pos stays CENTER, yet the answer turns true: having a left or right
  // side is what counts.
  role.side = RoleType::RIGHT;
  EXPECT_TRUE(winger(LEFT_DEFENSIVE_MIDFIELDER, OPPONENT_3, Vector(-20.0, 30.0)));
}

TEST_F(GamePlayConditionTest, UnknownWordAndName) {
  auto condition = make("gamePlay", {{"type", "GOAL_CHANCE"}});
  // Words are matched with their case, so the lower-case spelling is unknown.
  EXPECT_EQ(stderrOf([&] { condition->setParameter("type", "goal_chance"); }),
            "EE: player(7) function(setParameter) : unknown GamePlayConditionType goal_chance\n");
  EXPECT_EQ(stderrOf([&] { condition->setParameter("foo", "GOAL_CHANCE"); }),
            "EE: player(7) function(setParameter) : unknown Parameter foo in GamePlayCondition\n");
  // Still the number of GOAL_CHANCE: neither rejected call has changed the type set at the start.
  EXPECT_EQ(dynamic_cast<GamePlayCondition&>(*condition).type, 0);
}

}  // namespace
