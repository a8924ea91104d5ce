#ifndef KIV_ANALYZER_GAMEPLAYANALYZER_H
#define KIV_ANALYZER_GAMEPLAYANALYZER_H

#include "analyzer/AnalyzerTemplate.h"
#include "player/Vector.h"

#include <string>

class Player;

// Classifies the game situation: offside lines, danger, tackling.
class GamePlayAnalyzer : public AnalyzerTemplate {
public:
  GamePlayAnalyzer(AnalyzerPool& pool, Formation const& formation, WorldModel const& worldModel);
  ~GamePlayAnalyzer() override;

  void deliberatorAnalyze(Situation const& situation) override;
  void executorAnalyze(Situation const& situation) override;

  // Offensivity, defensivity and danger levels and the two goal-chance flags.
  void calculateSituationClassification(Situation const& situation);
  // The tackle chances of the own player and of the opponent at the ball, and the
  // best of 36 tackle directions tried on copies of the situation.
  void calculateTackleData(Situation const& situation);
  // The opponent nearest to the ball and where it stands in the way.
  void calculateObstruction(Situation const& situation);
  // "OffsideX" and "ProgressiveOffsideX".
  void calculateProgressiveOffside(Situation const& situation);
  // Whether a striker falls back while the ball stays deep in the own half.
  void calculateDangerPositioningStriker(Situation const& situation);
  // The forward that starts a break-through run (called for forwards only).
  void calculateBreakThroughActivationForward(Situation const& situation);
  // Own defenders minus the opponents' attackers in the defensive zone.
  void calculateMinorityMajorityDefense(Situation const& situation);

  // Success probability of a tackle by the player on the ball at `ball`, with the
  // player's front along `reference` (degrees); 0 while its own tackle still holds it
  // and for an undefined position or direction.
  static double tackleProbability(Player const& player, Vector const& ball, double reference);
  // True when `me` stands behind the opponent who can kick the ball.
  static bool isBehindTheBallHolder(Situation const& situation, Player const& me, Player const& opponent);
  // The value of a tackle that sends the ball into or close by the own goal: below
  // every other direction's, which lie in [-1.2, 1] after the reach margin.
  static constexpr double INTO_OWN_GOAL_VALUE = -5.0;
  // The worth of a tackled ball (before the reach margin), from where it lay (`start`);
  // `trial` is the situation one cycle after the tackle and is advanced further. Into or
  // close by the own goal: INTO_OWN_GOAL_VALUE, from anywhere; from x = -30 on (the own
  // player's x) also towards the own penalty area. Otherwise, from x = -30 on
  // (the own player's x): towards their goal from close range the nearer it ends, else
  // the opponents' steps to it; below: the distance it gains from the goal mouth.
  double tackleDirectionValue(Situation& trial, Vector const& start, double myX) const;

  // Ascending signed x.
  struct AbsolutX {
    bool operator()(Player const& a, Player const& b) const;
  };

  // The striker counters back to program start (tests only).
  static void resetStrikerCounters();

  // The own team had the ball while the own player stood beyond the offside line.
  bool teamInPossession;

  // Striker-rule counters shared by every instance.
  static int deepCycles;
  static int bandCycles;
  static int totalCycles;

private:
  int ourInterceptSteps() const;
  int opponentInterceptSteps() const;

  // The best of the 36 tackle directions (0 when none gets the ball out of reach).
  double bestTackleDirection(Situation const& situation, double myX) const;
  // Everything the direction search reads, byte for byte: the own id, the
  // situation's time, play mode, ball and players, and the player types.
  static std::string tackleSearchInputs(Situation const& situation);

  // The last direction search and what it read: the executor pass of a cycle
  // runs on the situation the deliberator pass searched already. (The server's
  // and the player types' parameters are fixed before the game starts.)
  std::string lastTackleInputs;
  double lastTackleDirection;
};

#endif
