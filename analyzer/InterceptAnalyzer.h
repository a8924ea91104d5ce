#ifndef KIV_ANALYZER_INTERCEPTANALYZER_H
#define KIV_ANALYZER_INTERCEPTANALYZER_H

#include "analyzer/AnalyzerTemplate.h"
#include "server/ServerTypes.h"

struct InterceptResult;
class Player;

// Finds who reaches the ball first, and where: the own player (field player or
// goalie), the two nearest team mates and opponents, and the next pass position.
class InterceptAnalyzer : public AnalyzerTemplate {
public:
  InterceptAnalyzer(AnalyzerPool& pool, Formation const& formation, WorldModel const& worldModel);
  ~InterceptAnalyzer() override;

  void deliberatorAnalyze(Situation const& situation) override;
  // Redoes only the own search, and only when the situation changed since the deliberator pass.
  void executorAnalyze(Situation const& situation) override;

  void calculateMyIntercept(Situation const& situation);
  void calculateGoalieIntercept(Situation const& situation);
  // Steps the player needs to the ball: up to three plans around startSteps.
  int calculateMinIntercept(Situation const& situation, Player const& player, int startSteps, double margin,
                            double staminaLimit);
  void calculateTeammatesIntercept(Situation const& situation);
  void calculateOpponentsIntercept(Situation const& situation);
  void calculateNextPassPosition(Situation const& situation);

  // The situation with the ball of the last announced pass when the own eyes did
  // not confirm the seen one in this cycle.
  Situation correctedSituation(Situation const& situation) const;

  int interceptWindow;
  int planSearchLimit;
  int myInterceptSteps;
  int fastestOpponentSteps;
  int deliberatorChangeCount;

private:
  bool isOwnGoalie(Situation const& situation) const;
  static InterceptResult leftToOthers(Situation const& situation);
  void writeOwnResult(InterceptResult const& result);
  // Steps of the nearest and second-nearest player of a team, in that order.
  void teamSteps(Situation const& situation, TEAM_ID team, int steps[2]);
  int stepsOf(Situation const& situation, Player const& player, int estimate, bool ownTeam);
};

#endif
