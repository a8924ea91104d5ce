/*
 * Checks the conditions that read plain game state: play mode, initiative, last kicker, random
 * draw, player difference and role type. A test builds a condition by name from parameter texts,
 * writes the state it depends on into the situation, the analyzer pool, the formation or the
 * global configuration, and then compares the result. State can be written after the condition is
 * built, because the conditions look it up at evaluation. Parameters pile up on a condition, so
 * the table tests build a new one for each row.
 */
#include "player/Configuration.h"
#include "plugins/conditions/InitiativeCondition.h"
#include "plugins/conditions/LastKickedCondition.h"
#include "plugins/conditions/PlayerDiffCondition.h"
#include "plugins/conditions/RandomCondition.h"
#include "plugins/conditions/RoleTypeCondition.h"
#include "tests/conditions/ConditionTestSupport.h"
#include "worldmodel/Situation.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

using Parameters = std::vector<std::pair<std::string, std::string>>;

// Holds the situation that the conditions are evaluated on and guards the own player id, which
// lives in the process-wide configuration rather than in the fixture.
class GameStateTest : public ConditionTest {
protected:
  GameStateTest() : situation(100, 100, PLAY_ON), savedId(Configuration::instance()->myId) {}
  // The role type tests overwrite myId in the singleton; without this line their last id would
  // leak into whichever test runs next.
  ~GameStateTest() override { Configuration::instance()->myId = savedId; }

  Situation situation;
  PLAYER_ID savedId;
};

// The number 3 lies outside the values 0 to 2 that the initiative test uses, so a condition
// without parameters matches no situation. For the player difference the start range is wide
// instead, so it accepts by default.
TEST_F(GameStateTest, StartValuesOfTheMembers) {
  auto initiative = make("initiative");
  EXPECT_EQ(dynamic_cast<InitiativeCondition&>(*initiative).initiative, 3);
  auto lastKicked = make("lastKicked");
  EXPECT_EQ(dynamic_cast<LastKickedCondition&>(*lastKicked).team, 3);
  auto random = make("random");
  EXPECT_EQ(dynamic_cast<RandomCondition&>(*random).probability, 0.5);
  auto playerDiff = make("playerDiff");
  EXPECT_EQ(dynamic_cast<PlayerDiffCondition&>(*playerDiff).minimum, -1000);
  EXPECT_EQ(dynamic_cast<PlayerDiffCondition&>(*playerDiff).maximum, 1000);
  auto roleType = make("roleType");
  RoleTypeCondition const& role = dynamic_cast<RoleTypeCondition&>(*roleType);
  EXPECT_EQ(role.type, RoleType::UNKNOWN);
  EXPECT_EQ(role.task, RoleType::UNKNOWN_TASK);
  EXPECT_EQ(role.pos, RoleType::UNKNOWN_POS);
  EXPECT_EQ(role.side, RoleType::UNKNOWN_SIDE);
}

// Mode names are compared without regard to case, and a parameter with another name adds no mode.
// An empty list matches nothing, not everything.
TEST_F(GameStateTest, PlayModeMatchesAnyListedMode) {
  struct Row {
    Parameters parameters;
    PLAY_MODE mode;
    bool result;
  };
  Parameters const two = {{"playMode", "play_on"}, {"playMode", "kick_in_l"}};
  Row const rows[] = {
      {two, PLAY_ON, true},         {two, KICK_IN_L, true},      {two, KICK_IN_R, false},
      {two, BEFORE_KICK_OFF, false}, {{}, PLAY_ON, false},        {{}, KICK_IN_L, false},
      {{{"playMode", "Goal_Kick_R"}}, GOAL_KICK_R, true},
      {{{"playMode", "PENALTY_TAKEN_L"}, {"other", "PLAY_ON"}}, PLAY_ON, false},
  };
  for (Row const& row : rows) {
    SCOPED_TRACE(row.parameters.size());
    auto condition = make("playMode", row.parameters);
    // The field is written directly; setPlayMode would also record the step of the change.
    situation.playMode = row.mode;
    EXPECT_EQ(condition->result(situation), row.result) << row.mode;
  }
}

// The change is recorded at step 100, and the condition holds up to one step later: 101 passes,
// 102 fails. Steps before the change, such as 99, pass too, so only the upper end is bounded.
TEST_F(GameStateTest, PlayModeChangedHoldsInTheStepOfTheChangeAndTheNext) {
  auto condition = make("playModeChanged");
  situation.setPlayMode(KICK_IN_L);
  ASSERT_EQ(situation.lastPlayModeChange, 100);
  struct Row {
    int step;
    bool result;
  };
  for (Row const row : {Row{99, true}, Row{100, true}, Row{101, true}, Row{102, false}, Row{3000, false}}) {
    situation.simStep = row.step;
    EXPECT_EQ(condition->result(situation), row.result) << row.step;
  }

  // With no change yet the recorded step is -1, which makes step 0 the last one that passes (-1 +
  // 1) and step 1 the first that fails.
  Situation unchanged(0, 0, BEFORE_KICK_OFF);
  ASSERT_EQ(unchanged.lastPlayModeChange, -1);
  for (Row const row : {Row{-5, true}, Row{0, true}, Row{1, false}, Row{2, false}}) {
    unchanged.simStep = row.step;
    EXPECT_EQ(condition->result(unchanged), row.result) << row.step;
  }
  // Extreme steps from outside compare without overflow.
  unchanged.lastPlayModeChange = INT_MAX;
  // Here both the last change plus 1 and the difference of the two steps lie outside the range of
  // int.
  unchanged.simStep = INT_MIN;
  EXPECT_TRUE(condition->result(unchanged));
}

// Unlike the play mode names, these words must match exactly: "both" and "Our" are stored as 3
// like an unknown word, and then fail for all three situations.
TEST_F(GameStateTest, InitiativeWordsAndTheirSituations) {
  struct Row {
    char const* word;
    int stored;
  };
  Row const rows[] = {{"OUR", 0}, {"OPPONENT", 1}, {"BOTH", 2}, {"both", 3}, {"Our", 3}, {"", 3}};
  for (Row const& row : rows) {
    SCOPED_TRACE(row.word);
    auto condition = make("initiative", {{"initiative", row.word}});
    EXPECT_EQ(dynamic_cast<InitiativeCondition&>(*condition).initiative, row.stored);
    for (int initiative = 0; initiative <= 2; ++initiative) {
      situation.initiative = initiative;
      EXPECT_EQ(condition->result(situation), row.stored == initiative) << initiative;
    }
  }
}

// Ids 12 to 22 count as our players and 0 to 10 as opponents. The ids 11, 23 and 24 satisfy
// neither condition, and without a team no kicker is accepted.
TEST_F(GameStateTest, LastKickedAcceptsKnownPlayersOfTheTeamOnly) {
  auto our = make("lastKicked", {{"teamID", "OUR"}});
  auto opponent = make("lastKicked", {{"teamID", "OPPONENT"}});
  auto none = make("lastKicked");
  for (int kicker = 0; kicker <= 24; ++kicker) {
    situation.lastKickerId = static_cast<PLAYER_ID>(kicker);
    EXPECT_EQ(our->result(situation), kicker >= 12 && kicker <= 22) << kicker;
    EXPECT_EQ(opponent->result(situation), kicker >= 0 && kicker <= 10) << kicker;
    EXPECT_FALSE(none->result(situation)) << kicker;
  }
}

TEST_F(GameStateTest, RandomDrawsOneNumberPerEvaluation) {
  auto condition = make("random", {{"prob", "0.3"}});
  // A fixed seed makes the draws repeatable. At 0.3 about 3000 hits are expected in 10000 draws
  // with a standard deviation near 46, so the limits of 200 either way leave room for another
  // generator.
  std::srand(12345);
  int hits = 0;
  std::vector<bool> results;
  for (int i = 0; i < 10000; ++i) results.push_back(condition->result(situation));
  for (bool hit : results) hits += hit;
  EXPECT_GE(hits, 2800);
  EXPECT_LE(hits, 3200);

  // The same sequence drawn by hand gives the same answers, one number each.
  std::srand(12345);
  for (std::size_t i = 0; i < results.size(); ++i) {
    // A draw equal to the probability counts as a hit. If an evaluation took a second number or
    // none, the two sequences would drift apart here although the hit count above might still fit.
    bool const expected = 0.3 >= static_cast<double>(std::rand()) / 2147483647.0;
    ASSERT_EQ(results[i], expected) << i;
  }
}

// Text that is no number becomes 0.0, which a draw of exactly 0 would still satisfy; a condition
// that must fail for every draw therefore needs a negative value.
TEST_F(GameStateTest, RandomBounds) {
  auto always = make("random", {{"prob", "1"}});
  auto never = make("random", {{"prob", "-0.1"}});
  auto text = make("random", {{"prob", "abc"}});
  EXPECT_EQ(dynamic_cast<RandomCondition&>(*text).probability, 0.0);
  std::srand(99);
  for (int i = 0; i < 200; ++i) {
    EXPECT_TRUE(always->result(situation));
    EXPECT_FALSE(never->result(situation));
  }
}

// Without parameters the range is -1000 to 1000, both ends included. A minimum above the maximum
// is not swapped: with 5 and 2 the value 3 fails both bounds.
TEST_F(GameStateTest, PlayerDiffBoundsAreInclusive) {
  struct Row {
    Parameters parameters;
    int difference;
    bool result;
  };
  Parameters const one = {{"min", "1"}, {"max", "1"}};
  Row const rows[] = {
      {one, 0, false},  {one, 1, true},  {one, 2, false}, {one, -1, false},
      {{}, -1000, true}, {{}, 1000, true}, {{}, 1001, false}, {{}, -1001, false},
      {{{"min", "-2"}, {"max", "3"}}, -2, true}, {{{"min", "-2"}, {"max", "3"}}, 3, true},
      {{{"min", "5"}, {"max", "2"}}, 3, false},
  };
  for (Row const& row : rows) {
    auto condition = make("playerDiff", row.parameters);
    pool.MinorityMajorityDefense = row.difference;
    EXPECT_EQ(condition->result(situation), row.result) << row.difference;
  }
}

// The game-play analyzer is the only writer of the difference; without it the
// pool's own start value is read, even over memory full of garbage.
TEST_F(GameStateTest, PlayerDiffReadsANeutralPoolWithoutTheAnalyzer) {
  alignas(AnalyzerPool) static unsigned char storage[sizeof(AnalyzerPool)];
  // Must run before the construction below, so that a member the constructor leaves alone keeps
  // these bytes and does not read as 0 by luck.
  std::memset(storage, 0xA5, sizeof storage);
  // Written without parentheses on purpose of the check: "AnalyzerPool()" could zero the memory
  // first and hide a member that has no start value.
  AnalyzerPool* const fresh = new (storage) AnalyzerPool;
  EXPECT_EQ(fresh->MinorityMajorityDefense, 0);
  struct Row {
    Parameters parameters;
    bool result;
  };
  Row const rows[] = {{{{"min", "1"}, {"max", "1"}}, false}, {{{"min", "0"}, {"max", "0"}}, true}, {{}, true}};
  for (Row const& row : rows) {
    // Calls makeCondition directly because the condition has to read this pool, not the fixture's.
    // It is destroyed at the end of each pass, before the pool is.
    std::unique_ptr<Condition> condition = makeCondition("playerDiff", *fresh, formation);
    for (auto const& parameter : row.parameters) condition->setParameter(parameter.first, parameter.second);
    EXPECT_EQ(condition->result(situation), row.result);
  }
  // Placement new has no matching delete, so the destructor is called by hand; the static storage
  // itself stays.
  fresh->~AnalyzerPool();
}

TEST_F(GameStateTest, RoleTypeWithOnlyTheSide) {
  auto right = make("roleType", {{"side", "RIGHT"}});
  auto left = make("roleType", {{"side", "LEFT"}});
  auto any = make("roleType");
  for (int id = 0; id <= 24; ++id) {
    Configuration::instance()->myId = static_cast<PLAYER_ID>(id);
    bool const own = id >= 12 && id <= 22;
    // The test of own comes first because id - 12 is a valid index only for ids 12 to 22.
    RoleType::RoleTypeSideEnum const side = own ? formation.roleTypes[id - 12].side : RoleType::UNKNOWN_SIDE;
    EXPECT_EQ(right->result(situation), own && side == RoleType::RIGHT) << id;
    EXPECT_EQ(left->result(situation), own && side == RoleType::LEFT) << id;
    EXPECT_TRUE(any->result(situation)) << id;
  }
  // The shipped 4-4-2 has right-side players (#3, #5, #8, #11); each of them passes.
  int rightSide = 0;
  for (RoleType const& role : formation.roleTypes) rightSide += role.side == RoleType::RIGHT;
  EXPECT_EQ(rightSide, 4);
}

// The parts that are set are joined by "and", while an unset part is ignored: one wrong side fails
// a row whose other three parts match.
TEST_F(GameStateTest, RoleTypeTestsEachPartThatIsSet) {
  // Index 6 belongs to TEAMMATE_7, the id set on the next line; the two must change together.
  formation.roleTypes[6] = RoleType(RoleType::MIDFIELDER, RoleType::OFFENSIVE, RoleType::WINGER, RoleType::RIGHT);
  Configuration::instance()->myId = TEAMMATE_7;
  struct Row {
    Parameters parameters;
    bool result;
  };
  Row const rows[] = {
      {{{"type", "MIDFIELDER"}}, true},
      {{{"type", "DEFENDER"}}, false},
      {{{"task", "OFFENSIVE"}, {"pos", "WINGER"}}, true},
      {{{"task", "DEFENSIVE"}, {"pos", "WINGER"}}, false},
      {{{"pos", "CENTER"}}, false},
      {{{"type", "MIDFIELDER"}, {"task", "OFFENSIVE"}, {"pos", "WINGER"}, {"side", "RIGHT"}}, true},
      {{{"type", "MIDFIELDER"}, {"task", "OFFENSIVE"}, {"pos", "WINGER"}, {"side", "LEFT"}}, false},
  };
  for (Row const& row : rows) {
    auto condition = make("roleType", row.parameters);
    EXPECT_EQ(condition->result(situation), row.result) << row.parameters.front().second;
  }
}

}  // namespace
