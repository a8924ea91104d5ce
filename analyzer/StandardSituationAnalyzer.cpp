#include "analyzer/StandardSituationAnalyzer.h"

#include "analyzer/AnalyzerPool.h"
#include "player/Vector.h"

StandardSituationAnalyzer::StandardSituationAnalyzer(AnalyzerPool& pool, Formation const& formation,
                                                     WorldModel const& worldModel)
    : AnalyzerTemplate(pool, formation, worldModel) {
  id = AnalyzerId::STANDARD_SITUATION;
  pool.FreeKickExecutor = UNKNOWN_TEAMMATE;
  pool.CornerKickExecutor = UNKNOWN_TEAMMATE;
  pool.KickOffExecutor = UNKNOWN_TEAMMATE;
  pool.GoalKickExecutor = UNKNOWN_TEAMMATE;
  pool.GoalKickAttacker = UNKNOWN_TEAMMATE;
  pool.KickInExecutor = UNKNOWN_TEAMMATE;
  pool.IndirectFreeKickExecutor = UNKNOWN_TEAMMATE;
  pool.GoalKickAttackPosition = Vector();
}

StandardSituationAnalyzer::~StandardSituationAnalyzer() {}

void StandardSituationAnalyzer::deliberatorAnalyze(Situation const& /*situation*/) {}
