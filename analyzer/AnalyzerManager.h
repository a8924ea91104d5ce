#ifndef KIV_ANALYZER_ANALYZERMANAGER_H
#define KIV_ANALYZER_ANALYZERMANAGER_H

#include "analyzer/AnalyzerId.h"

class AnalyzerPool;
class AnalyzerTemplate;
class Formation;
class Situation;
class WorldModel;

class AssistAnalyzer;
class BreakThroughAnalyzer;
class BreakThroughPassAnalyzer;
class ClearBallAnalyzer;
class DirectPassAnalyzer;
class DribbleAnalyzer;
class GamePlayAnalyzer;
class GoaliePositionAnalyzer;
class InterceptAnalyzer;
class LeadingPassAnalyzer;
class MarkAnalyzer;
class OutPlayAnalyzer;
class PenaltyGoalieAnalyzer;
class PenaltyStrikerAnalyzer;
class ScoreGoalAnalyzer;
class StandardSituationAnalyzer;
class ViewDataAnalyzer;

// Creates the analyzers the behaviour file attaches (at most one per id), owns
// them and runs one pass of one analyzer on request.
class AnalyzerManager {
 public:
  AnalyzerManager(AnalyzerPool& pool, Formation const& formation, WorldModel const& worldModel);
  // Deletes the analyzers in id order; each prints its summary.
  ~AnalyzerManager();

  AnalyzerManager(AnalyzerManager const&) = delete;
  AnalyzerManager& operator=(AnalyzerManager const&) = delete;

  // Builds the analyzer of the id unless it exists already.
  void createAnalyzer(AnalyzerId::AnalyzerIdEnum id);
  // Runs the deliberator (1) or executor (2) pass of the analyzer on the situation.
  void callAnalyzer(AnalyzerId::AnalyzerIdEnum id, AnalyzerId::PassIdEnum pass,
                    Situation const& situation);
  // The same on the world model's newest situation.
  void callAnalyzer(AnalyzerId::AnalyzerIdEnum id, AnalyzerId::PassIdEnum pass);
  // The analyzer of a slot, or null; unknown ids give null and no name.
  AnalyzerTemplate* analyzerOf(AnalyzerId::AnalyzerIdEnum id) const;

  AnalyzerPool& pool;
  Formation const& formation;
  WorldModel const& worldModel;
  AssistAnalyzer* theAssistAnalyzer;
  BreakThroughAnalyzer* theBreakThroughAnalyzer;
  BreakThroughPassAnalyzer* theBreakThroughPassAnalyzer;
  ClearBallAnalyzer* theClearBallAnalyzer;
  DirectPassAnalyzer* theDirectPassAnalyzer;
  DribbleAnalyzer* theDribbleAnalyzer;
  GamePlayAnalyzer* theGamePlayAnalyzer;
  GoaliePositionAnalyzer* theGoaliePositionAnalyzer;
  InterceptAnalyzer* theInterceptAnalyzer;
  LeadingPassAnalyzer* theLeadingPassAnalyzer;
  MarkAnalyzer* theMarkAnalyzer;
  OutPlayAnalyzer* theOutPlayAnalyzer;
  PenaltyGoalieAnalyzer* thePenaltyGoalieAnalyzer;
  PenaltyStrikerAnalyzer* thePenaltyStrikerAnalyzer;
  ScoreGoalAnalyzer* theScoreGoalAnalyzer;
  StandardSituationAnalyzer* theStandardSituationAnalyzer;
  ViewDataAnalyzer* theViewDataAnalyzer;

 private:
  // The analyzer that is to run the pass; null after the error line when there is none.
  AnalyzerTemplate* analyzerForPass(AnalyzerId::AnalyzerIdEnum id,
                                    AnalyzerId::PassIdEnum pass) const;
  static char const* slotName(AnalyzerId::AnalyzerIdEnum id);
};

#endif
