/*
 * Turns a configured word into the address of a member of the analyzer pool and later compares the
 * id stored there with the own player's id. setParameter does the look-up through memberOfWord,
 * and result follows the stored pointer, so a known word has to be set before the first
 * evaluation.
 */
#include "plugins/conditions/PlayerIdCondition.h"

#include "analyzer/AnalyzerPool.h"
#include "player/Configuration.h"
#include "player/Log.h"
#include "plugins/conditions/ConditionParameter.h"

PlayerIdCondition::PlayerIdCondition(std::string name, AnalyzerPool& pool, Formation const& formation)
    : Condition(name, pool, formation), executorId(nullptr) {}

PlayerIdCondition::~PlayerIdCondition() {}

bool PlayerIdCondition::result(Situation const&) {
  // Still null when no known word has been set; the dereference below relies on this test.
  if (executorId == nullptr) {
    logError("result", "Hier wurde doch was vergessen!");
    return false;
  }
  return Configuration::instance()->myId == *executorId;
}

// Matches the word exactly, including letter case. The pointer leads into the pool, so it must not
// be deleted here and is good only while the pool lives. Null means an unknown word.
PLAYER_ID* PlayerIdCondition::memberOfWord(std::string const& word) const {
  if (word == "freeKickExecutor") return &pool->FreeKickExecutor;
  if (word == "cornerKickExecutor") return &pool->CornerKickExecutor;
  if (word == "kickOffExecutor") return &pool->KickOffExecutor;
  if (word == "goalKickExecutor") return &pool->GoalKickExecutor;
  if (word == "goalKickAttacker") return &pool->GoalKickAttacker;
  if (word == "kickInExecutor") return &pool->KickInExecutor;
  if (word == "indirectFreeKickExecutor") return &pool->IndirectFreeKickExecutor;
  if (word == "penaltyExecutor") return &pool->PenaltyExecutor;
  // The break-through forward of the game-play analyzer.
  if (word == "breakThroughActivationForwardId") return &pool->BreakThroughForward;
  return nullptr;
}

void PlayerIdCondition::setParameter(std::string parameterName, std::string value) {
  if (parameterName != "playerId") return;
  PLAYER_ID* const member = memberOfWord(value);
  // An unknown word leaves an earlier choice in force, while a later known word replaces it, since
  // one pointer is kept.
  if (member == nullptr) ConditionParameter::reportUnknownWord("PlayerIDConditionType", value);
  else executorId = member;
}

namespace __playerid__ {
Condition* createCondition(std::string const& name, AnalyzerPool& pool, Formation const& formation) {
  return new PlayerIdCondition(name, pool, formation);
}
}  // namespace __playerid__
