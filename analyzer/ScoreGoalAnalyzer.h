#ifndef KIV_ANALYZER_SCOREGOALANALYZER_H
#define KIV_ANALYZER_SCOREGOALANALYZER_H

#include "analyzer/AnalyzerTemplate.h"

class Player;
class Vector;

// Rates the own team's chance to score from the ball's position and picks the
// point of the goal line to shoot at (in a penalty shoot-out: on the penalty goal).
// The shot models are static and stateless, so other analyzers rate shots with them too.
class ScoreGoalAnalyzer : public AnalyzerTemplate {
public:
  typedef double (*HitGoalProbFunction)(Vector const& from, Vector const& target, Vector const& upperPost,
                                        Vector const& lowerPost);
  typedef double (*PassGoalieProbFunction)(Vector const& from, Vector const& target, Player const& goalie);

  ScoreGoalAnalyzer(AnalyzerPool& pool, Formation const& formation, WorldModel const& worldModel);
  ~ScoreGoalAnalyzer() override;

  // Both passes: the penalty goal in the penalty modes, the opponents' goal otherwise.
  void deliberatorAnalyze(Situation const& situation) override;
  void executorAnalyze(Situation const& situation) override;

  // Writes "GoaliePassProb", "ScoreGoalProb" and ScoreGoalTarget.
  void calculateOurProb(Situation const& situation);
  // Writes "PenaltyScoreGoalProb" and PenaltyScoreGoalTarget.
  void calculatePenaltyProb(Situation const& situation);

  // Best product of goalie-pass and goal-hit probability over n + 1 points from the
  // lower to the upper post (x of the upper post). 0 without a valid sampling
  // (n <= 0, posts at one place or swapped).
  static double calculateScoreGoalProb(Vector const& from, Player const& goalie, Vector const& upperPost,
                                       Vector const& lowerPost, int n);
  // Best goal-hit chance over the points calculateScoreGoalProb samples. No goalie-pass
  // chance exceeds 1, so this bounds the scoring chance from above without the goalie model.
  static double bestHitGoalProb(Vector const& from, Vector const& upperPost, Vector const& lowerPost, int n);
  // Chance that a shot from `from` at `target`, scattered sideways, passes between the posts.
  static double hitGoalProbV12New(Vector const& from, Vector const& target, Vector const& upperPost,
                                  Vector const& lowerPost);
  // Chance that the goalie does not reach the shot before it leaves the field.
  static double passGoalieProbV12Sim(Vector const& from, Vector const& target, Player const& goalie);
  // Chance that one field opponent does not get to the shot.
  static double passOpponentProb(Vector const& from, Vector const& target, Vector const& opponentPosition);

  // Every use of the two models calls through these.
  static HitGoalProbFunction theHitGoalProbFunction;
  static PassGoalieProbFunction thePassGoalieProbFunction;

  int goalLineIntervals;
  double maxShotDistance;

private:
  void analyze(Situation const& situation);
};

#endif
