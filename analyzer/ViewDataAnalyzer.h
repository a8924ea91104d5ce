#ifndef KIV_ANALYZER_VIEWDATAANALYZER_H
#define KIV_ANALYZER_VIEWDATAANALYZER_H

#include "analyzer/AnalyzerTemplate.h"
#include "player/Vector.h"

#include <vector>

class Player;

// Keeps what the player has seen lately: the last steps in which the opponents' goal
// and goalie were seen, and a short history of the own position, face direction,
// view cone and see flag.
class ViewDataAnalyzer : public AnalyzerTemplate {
public:
  ViewDataAnalyzer(AnalyzerPool& pool, Formation const& formation, WorldModel const& worldModel);
  ~ViewDataAnalyzer() override;

  void deliberatorAnalyze(Situation const& situation) override;
  // Only when the situation changed since the deliberator pass.
  void executorAnalyze(Situation const& situation) override;

  void calculate(Situation const& situation);
  // Sightings of the goal and the goalie in one past see situation.
  void checkSituation(Situation const& situation);

  bool goalSeen;
  bool goalieSeen;
  int historyLength;
  std::vector<Vector> positionHistory;
  std::vector<double> faceDirHistory;
  std::vector<double> viewWidthHistory;
  std::vector<bool> seenHistory;
  int lastStep;
  int lastChangeCount;

private:
  void shiftHistories(Situation const& situation);
  void publishHistories();
  // Inside the player's view cone of the given full width; an unknown position or
  // face direction is outside.
  static bool insideCone(Player const& me, double coneWidth, Vector const& point);
  static bool withinRange(Player const& me, Vector const& point);
};

#endif
