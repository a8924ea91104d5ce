#ifndef KIV_ANALYZER_GAMEPLAYANALYZER_H
#define KIV_ANALYZER_GAMEPLAYANALYZER_H

#include "analyzer/AnalyzerTemplate.h"
#include "player/Vector.h"

class Player;

// Classifies the game situation: offside lines, danger, tackling.
class GamePlayAnalyzer : public AnalyzerTemplate {
public:
  GamePlayAnalyzer(AnalyzerPool& pool, Formation const& formation, WorldModel const& worldModel);
  ~GamePlayAnalyzer() override;

  void deliberatorAnalyze(Situation const& situation) override;
  void executorAnalyze(Situation const& situation) override;

  // The tackle chances of the own player and of the opponent at the ball, and the
  // best of 36 tackle directions tried on copies of the situation.
  void calculateTackleData(Situation const& situation);

  // Success probability of a tackle by the player on the ball at `ball`, with the
  // player's front along `reference` (degrees); 0 while its own tackle still holds it
  // and for an undefined position or direction.
  static double tackleProbability(Player const& player, Vector const& ball, double reference);
  // The worth of a tackled ball (before the reach margin), from where it lay (`start`);
  // `trial` is the situation one cycle after the tackle and is advanced further. From
  // x = -30 on (the own player's x): towards their goal from close range the nearer
  // it ends, otherwise the opponents' steps to it; below: 0 into or close by the own
  // goal, otherwise the distance it gains from the goal mouth.
  double tackleDirectionValue(Situation& trial, Vector const& start, double myX) const;
};

#endif
