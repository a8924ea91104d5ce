#ifndef KIV_ANALYZER_GOALIEPOSITIONANALYZER_H
#define KIV_ANALYZER_GOALIEPOSITIONANALYZER_H

#include "analyzer/AnalyzerTemplate.h"
#include "player/Vector.h"

class Player;

// Where the own goalie stands in front of its goal, which way it faces there,
// how hard it dashes and whether it runs there backwards. The newer method
// stands between the lines from the next pass position to the posts; the older
// one stands on x = -51 on the bisector of the angle the posts span from the ball.
class GoaliePositionAnalyzer : public AnalyzerTemplate {
public:
  GoaliePositionAnalyzer(AnalyzerPool& pool, Formation const& formation,
                         WorldModel const& worldModel);
  ~GoaliePositionAnalyzer() override;

  // Both passes choose the method by the x of the next pass position.
  void deliberatorAnalyze(Situation const& situation) override;
  void executorAnalyze(Situation const& situation) override;

  void calculate(Situation const& situation);
  void calculateOld(Situation const& situation);

  // Most cycles by which the older method advances a moving ball.
  int maxBallSimulationSteps;

  // Half the goal width of the band the newer method keeps its stand point in.
  static constexpr double POST_BAND = 7.01;
  // Smallest x distance between the next pass position and the goal line.
  static constexpr double MIN_GOAL_LINE_DISTANCE = 0.01;

  // Where the post's ball line (through post and pass) meets the goalie line
  // xg, or the boundary line it leaves the band |y| <= 5 through.
  static Vector postPoint(Vector const& post, Vector const& pass, double xg);
  // Stand point of the newer method from the two post points.
  static Vector standPoint(Vector const& upper, Vector const& lower, double xg);

  // The older method's y on x = -51 for the ball b.
  static double bisectorY(Vector const& b);

  // The rules both methods share, for the goalie p, the ball b and the stand point t.
  static double bodyDirection(Player const& p, Vector const& b);
  static double dashPower(Player const& p, Vector const& b, Vector const& t);
  static bool runBackwards(Player const& p, Vector const& b, Vector const& t);

private:
  void choose(Situation const& situation);
  void writeResults(Player const& p, Vector const& b, Vector const& t, bool backwards);
  // The older method's advanced ball: where it is when the goalie has to act.
  Vector advancedBall(Situation const& situation) const;
};

#endif
