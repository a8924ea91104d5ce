// The stamina, playerId, tackle and offside conditions.
#include "analyzer/AnalyzerPool.h"
#include "plugins/conditions/OffsideCondition.h"
#include "plugins/conditions/PlayerIdCondition.h"
#include "plugins/conditions/StaminaCondition.h"
#include "plugins/conditions/TackleCondition.h"
#include "tests/conditions/ConditionTestSupport.h"

#include <gtest/gtest.h>

namespace {

using Parameters = std::vector<std::pair<std::string, std::string>>;

// The id of the player the conditions judge; the fixture enters it in the configuration and the
// helpers put the own player under it.
PLAYER_ID const ME = static_cast<PLAYER_ID>(21);

class OwnPlayerConditionsTest : public SituationConditionTest {
protected:
  OwnPlayerConditionsTest() { conf->myId = ME; }

  void ownStamina(double stamina) {
    Player myself = seenPlayer(ME, Vector(0.0, 0.0));
    myself.stamina = stamina;
    put(myself);
  }
  void ownX(double x) { put(seenPlayer(ME, Vector(x, 5.0))); }
};

// ---- stamina ----------------------------------------------------------------

TEST_F(OwnPlayerConditionsTest, StaminaBand) {
  ASSERT_EQ(conf->stamina_max, 4000.0);
  // The rows below rest on these two values: the default minimum is 0.3 * 4000 + 1 = 1201.
  ASSERT_EQ(conf->recover_dec_thr, 0.3);
  struct Row {
    Parameters parameters;
    double stamina;
    bool result;
  };
  // Both bounds belong to the band, from 1201 to 4000 by default. "Max-stamina" is neither a known
  // word nor a number and leaves the minimum at 1201. Numbers are read as far as they go: ".5e3"
  // is 500, so 499 is too low, and "3000x" is 3000, so 3001 is too high.
  Row const rows[] = {
      {{}, 1201.0, true},
      {{}, 4000.0, true},
      {{}, 1200.0, false},
      {{}, 4000.5, false},
      {{{"min", "max-stamina"}}, 4000.0, true},
      {{{"min", "max-stamina"}}, 3999.9, false},
      {{{"max", "recovery-limit"}, {"min", "0"}}, 1201.0, true},
      {{{"max", "recovery-limit"}, {"min", "0"}}, 1201.1, false},
      {{{"min", "Max-stamina"}}, 1201.0, true},
      {{{"min", "-5"}}, -5.0, true},
      {{{"min", "-5"}}, -5.1, false},
      {{{"min", ".5e3"}}, 499.0, false},
      {{{"min", "2000"}, {"max", "3000x"}}, 3000.0, true},
      {{{"min", "2000"}, {"max", "3000x"}}, 3001.0, false},
  };
  for (Row const& row : rows) {
    auto condition = make("stamina", row.parameters);
    ownStamina(row.stamina);
    EXPECT_EQ(condition->result(situation), row.result) << row.parameters.size() << " at " << row.stamina;
  }
}

TEST_F(OwnPlayerConditionsTest, StaminaDefaultsAndWordsFollowTheServerParameters) {
  auto condition = make("stamina");
  StaminaCondition const& stamina = dynamic_cast<StaminaCondition&>(*condition);
  EXPECT_DOUBLE_EQ(stamina.min, 1201.0);
  EXPECT_DOUBLE_EQ(stamina.max, 4000.0);
  // Changed after the first condition was made, to show when the parameters are read. A new
  // condition gets 0.25 * 8000 + 1 = 2001 as its minimum, the existing one keeps 1201.
  conf->stamina_max = 8000.0;
  conf->recover_dec_thr = 0.25;
  auto later = make("stamina");
  EXPECT_DOUBLE_EQ(dynamic_cast<StaminaCondition&>(*later).min, 2001.0);
  EXPECT_DOUBLE_EQ(dynamic_cast<StaminaCondition&>(*later).max, 8000.0);
  EXPECT_DOUBLE_EQ(stamina.min, 1201.0);
  // The words are turned into numbers when the parameter is set, so the old condition now takes
  // over the current server values.
  condition->setParameter("min", "recovery-limit");
  condition->setParameter("max", "max-stamina");
  EXPECT_DOUBLE_EQ(stamina.min, 2001.0);
  EXPECT_DOUBLE_EQ(stamina.max, 8000.0);
}

TEST_F(OwnPlayerConditionsTest, StaminaOtherWordsAreSilentUnknownNamesAreNot) {
  auto condition = make("stamina");
  StaminaCondition const& stamina = dynamic_cast<StaminaCondition&>(*condition);
  // Values that are neither word nor number leave the bounds alone and write nothing; an unknown
  // parameter name, further down, does write a line.
  EXPECT_EQ(stderrOf([&] {
              condition->setParameter("min", "Max-stamina");
              condition->setParameter("max", "full");
            }),
            "");
  EXPECT_DOUBLE_EQ(stamina.min, 1201.0);
  EXPECT_DOUBLE_EQ(stamina.max, 4000.0);
  EXPECT_EQ(stderrOf([&] { condition->setParameter("minimum", "5"); }),
            errorLine("setParameter", "unknown Parameter minimum in StaminaCondition"));
}

// ---- playerId -----------------------------------------------------------------

TEST_F(OwnPlayerConditionsTest, PlayerIdFollowsThePoolMemberAsItChanges) {
  struct Row {
    char const* word;
    // A pointer to member lets a row name a field of the pool, which is then read and written
    // through pool.*member.
    PLAYER_ID AnalyzerPool::*member;
  };
  Row const rows[] = {
      {"freeKickExecutor", &AnalyzerPool::FreeKickExecutor},
      {"cornerKickExecutor", &AnalyzerPool::CornerKickExecutor},
      {"kickOffExecutor", &AnalyzerPool::KickOffExecutor},
      {"goalKickExecutor", &AnalyzerPool::GoalKickExecutor},
      {"goalKickAttacker", &AnalyzerPool::GoalKickAttacker},
      {"kickInExecutor", &AnalyzerPool::KickInExecutor},
      {"indirectFreeKickExecutor", &AnalyzerPool::IndirectFreeKickExecutor},
      {"penaltyExecutor", &AnalyzerPool::PenaltyExecutor},
      {"breakThroughActivationForwardId", &AnalyzerPool::BreakThroughForward},
  };
  // Has to list the same members as the rows: one left out would not be preset to ME, and a
  // condition reading it by mistake could go unnoticed.
  PLAYER_ID AnalyzerPool::*const all[] = {
      &AnalyzerPool::FreeKickExecutor, &AnalyzerPool::CornerKickExecutor,       &AnalyzerPool::KickOffExecutor,
      &AnalyzerPool::GoalKickExecutor, &AnalyzerPool::GoalKickAttacker,         &AnalyzerPool::KickInExecutor,
      &AnalyzerPool::IndirectFreeKickExecutor, &AnalyzerPool::PenaltyExecutor, &AnalyzerPool::BreakThroughForward};
  for (Row const& row : rows) {
    SCOPED_TRACE(row.word);
    auto condition = make("playerId", {{"playerId", row.word}});
    // The condition keeps the address of the pool's member and not its value, so it follows later
    // changes without being set again.
    EXPECT_EQ(dynamic_cast<PlayerIdCondition&>(*condition).executorId, &(pool.*row.member));
    // Every member names the own player first and then only the selected one changes. A condition
    // that read another member would still answer true and fail the next check.
    for (auto member : all) pool.*member = ME;
    pool.*row.member = TEAMMATE_2;
    EXPECT_FALSE(condition->result(situation));
    pool.*row.member = ME;
    EXPECT_TRUE(condition->result(situation));
    // An undefined executor is not the own player, so the answer is false.
    pool.*row.member = UNDEF_PLAYER;
    EXPECT_FALSE(condition->result(situation));
  }
}

TEST_F(OwnPlayerConditionsTest, PlayerIdWithoutSelectionReportsAtEveryEvaluation) {
  // The name "other" is ignored, so the condition stays without a selection although the value is
  // a known word.
  auto condition = make("playerId", {{"other", "kickOffExecutor"}});
  std::string const line = errorLine("result", "Hier wurde doch was vergessen!");
  // Two rounds show that the message comes with each evaluation and not just once.
  for (int i = 0; i < 2; ++i) {
    Outcome const outcome = evaluate(*condition);
    EXPECT_FALSE(outcome.result);
    EXPECT_EQ(outcome.err, line);
  }
  EXPECT_EQ(stderrOf([&] { condition->setParameter("playerId", "kickoffexecutor"); }),
            errorLine("setParameter", "unknown PlayerIDConditionType kickoffexecutor"));
  EXPECT_EQ(dynamic_cast<PlayerIdCondition&>(*condition).executorId, nullptr);
  // A later unknown word keeps the selection.
  condition->setParameter("playerId", "penaltyExecutor");
  // The call runs inside stderrOf() to catch its message; only the kept selection matters here.
  stderrOf([&] { condition->setParameter("playerId", "PenaltyExecutor"); });
  EXPECT_EQ(dynamic_cast<PlayerIdCondition&>(*condition).executorId, &pool.PenaltyExecutor);
}

// ---- tackle -------------------------------------------------------------------

TEST_F(OwnPlayerConditionsTest, TackleProbabilityBand) {
  struct Row {
    Parameters parameters;
    double mine;
    double opponents;
    bool result;
  };
  // Both bounds belong to the band, from 0 to 1 by default. Some rows give the side not asked for
  // a value that would turn the answer round: with a minimum of 0.8, 0.79 fails although the
  // opponents' 0.9 would pass. In the last row the later "type" wins, so 0.2 counts and not 1.5.
  Row const rows[] = {
      {{}, 0.0, 0.5, true},
      {{}, 1.0, 0.5, true},
      {{}, 1.01, 0.5, false},
      {{{"minProb", "0.8"}}, 0.79, 0.9, false},
      {{{"minProb", "0.8"}}, 0.8, 0.0, true},
      {{{"maxProb", "0.3"}}, 0.31, 0.0, false},
      {{{"type", "OPPONENT"}, {"minProb", "0.8"}}, 0.9, 0.79, false},
      {{{"type", "OPPONENT"}, {"minProb", "0.8"}}, 0.0, 0.8, true},
      {{{"type", "OPPONENT"}, {"type", "MYSELF"}}, 0.2, 1.5, true},
  };
  for (Row const& row : rows) {
    auto condition = make("tackle", row.parameters);
    pool.MyTackleProb = row.mine;
    pool.OpponentTackleProb = row.opponents;
    EXPECT_EQ(condition->result(situation), row.result) << row.mine << " " << row.opponents;
  }
}

// ---- offside ------------------------------------------------------------------

// The opponents' line at x 20 (their second-last player), the own team's at -20.
TEST_F(OwnPlayerConditionsTest, OffsideAgainstTheLines) {
  put(seenPlayer(OPPONENT_1, Vector(45.0, 0.0)));
  put(seenPlayer(OPPONENT_2, Vector(20.0, 10.0)));
  put(seenPlayer(TEAMMATE_1, Vector(-45.0, 0.0)));
  put(seenPlayer(TEAMMATE_2, Vector(-20.0, 3.0)));
  putBall(Vector(0.0, 0.0));
  // The rows are worked out from these two lines, so the test stops here if the players give
  // others.
  ASSERT_EQ(situation.offsideLineX(OPPONENT_TEAM), 20.0);
  ASSERT_EQ(situation.offsideLineX(OWN_TEAM), -20.0);
  pool.ProgressiveOffsideX = 10.0;
  struct Row {
    Parameters parameters;
    double x;
    bool result;
  };
  // By default the answer is true from the opponents' line less the safety on: 20 - 0.5 = 19.5.
  // PROGRESSIVE takes the pool's line instead, 10 - 0.5 = 9.5, or 8 with a safety of 2. OVERRIDE
  // turns the comparison round and is true up to 1 in front of the own line, -20 + 1 = -19; the
  // safety has no part in it, as the rows with 5 show.
  Row const rows[] = {
      {{}, 19.5, true},
      {{}, 19.49, false},
      {{}, 30.0, true},
      {{{"safety", "0"}}, 19.99, false},
      {{{"type", "PROGRESSIVE"}}, 9.5, true},
      {{{"type", "PROGRESSIVE"}}, 9.49, false},
      {{{"type", "PROGRESSIVE"}, {"safety", "2"}}, 8.0, true},
      {{{"type", "OVERRIDE"}}, -19.0, true},
      {{{"type", "OVERRIDE"}}, -18.99, false},
      {{{"type", "OVERRIDE"}, {"safety", "5"}}, -19.0, true},
      {{{"type", "OVERRIDE"}, {"safety", "5"}}, -18.5, false},
  };
  for (Row const& row : rows) {
    auto condition = make("offside", row.parameters);
    ownX(row.x);
    // The own player has just been moved. If that shifted the own team's line, the OVERRIDE rows
    // would be measured against another value.
    ASSERT_EQ(situation.offsideLineX(OWN_TEAM), -20.0);
    EXPECT_EQ(condition->result(situation), row.result) << row.parameters.size() << " at " << row.x;
  }
}

// Pins what a condition does when the behaviour file gives no parameter; type 0 is the own tackle
// probability and the opponents' line.
TEST_F(OwnPlayerConditionsTest, TackleAndOffsideStartValues) {
  auto tackle = make("tackle");
  EXPECT_EQ(dynamic_cast<TackleCondition&>(*tackle).minProb, 0.0);
  EXPECT_EQ(dynamic_cast<TackleCondition&>(*tackle).maxProb, 1.0);
  EXPECT_EQ(dynamic_cast<TackleCondition&>(*tackle).type, 0);
  auto offside = make("offside");
  EXPECT_EQ(dynamic_cast<OffsideCondition&>(*offside).type, 0);
  EXPECT_EQ(dynamic_cast<OffsideCondition&>(*offside).safety, 0.5);
}

}  // namespace
