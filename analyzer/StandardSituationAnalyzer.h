#ifndef KIV_ANALYZER_STANDARDSITUATIONANALYZER_H
#define KIV_ANALYZER_STANDARDSITUATIONANALYZER_H

#include "analyzer/AnalyzerTemplate.h"

// Chooses the executors of the set plays, the forward that attacks the opponents'
// goal kick, when the indirect free kick is passed and where to stand before the
// opponents' indirect free kick at the own goal line.
class StandardSituationAnalyzer : public AnalyzerTemplate {
public:
  StandardSituationAnalyzer(AnalyzerPool& pool, Formation const& formation,
                            WorldModel const& worldModel);
  ~StandardSituationAnalyzer() override;

  void deliberatorAnalyze(Situation const& situation) override;
  // The same without the defensive indirect free kick.
  void executorAnalyze(Situation const& situation) override;

  void calculateFreeKick(Situation const& situation);
  void calculateCorner(Situation const& situation);
  void calculateKickOff(Situation const& situation);
  void calculateOpponentGoalKickAfterGoalOut(Situation const& situation);
  void calculateKickIn(Situation const& situation);
  void calculateIndirectFreeKickOffensive(Situation const& situation);
  void calculateIndirectFreeKickDefensive(Situation const& situation);

  // The indirect-free-kick state back to program start (tests only).
  static void resetIndirectFreeKickState();

  // Passes as indirect-free-kick executor since the last PLAY_ON or back pass, and
  // whether one of them saw a team mate with a goal chance; shared by every instance.
  static int indirectFreeKickCycles;
  static bool indirectFreeKickChance;
};

#endif
