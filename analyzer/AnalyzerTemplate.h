#ifndef KIV_ANALYZER_ANALYZERTEMPLATE_H
#define KIV_ANALYZER_ANALYZERTEMPLATE_H

#include "analyzer/AnalyzerId.h"
#include "common/UniTime.h"

class AnalyzerPool;
class Formation;
class Situation;
class WorldModel;

// Base of every analyzer: the references it works with, the rule that each pass
// runs at most once per situation stamp, and the timing printed at destruction.
class AnalyzerTemplate {
public:
  AnalyzerTemplate(AnalyzerPool& pool, Formation const& formation, WorldModel const& worldModel);
  // Prints the analyzer's timing summary.
  virtual ~AnalyzerTemplate();

  AnalyzerTemplate(AnalyzerTemplate const&) = delete;
  AnalyzerTemplate& operator=(AnalyzerTemplate const&) = delete;

  virtual void deliberatorAnalyze(Situation const& situation);
  virtual void executorAnalyze(Situation const& situation);

  // Run the pass unless it already ran on this (or a later) sensor time stamp.
  void callDeliberatorAnalyze(Situation const& situation);
  void callExecutorAnalyze(Situation const& situation);
  // The same on the world model's newest situation.
  void callDeliberatorAnalyze();
  void callExecutorAnalyze();

  // The monotonic clock the timing reads; tests put a scripted clock here.
  static UniTime (*readClock)();

  AnalyzerId::AnalyzerIdEnum id;
  AnalyzerPool& pool;
  Formation const& formation;
  WorldModel const& worldModel;
  UniTime lastDeliberatorStamp;
  UniTime lastExecutorStamp;
  UniTime deliberatorMeanTime;
  UniTime executorMeanTime;
  UniTime deliberatorMaxTime;
  UniTime executorMaxTime;
  int deliberatorMaxCycle;
  int executorMaxCycle;
  int deliberatorCalls;
  int executorCalls;

private:
  struct PassRecord {
    UniTime& lastStamp;
    UniTime& meanTime;
    UniTime& maxTime;
    int& maxCycle;
    int& calls;
  };
  PassRecord deliberatorRecord();
  PassRecord executorRecord();
  // Whether the pass may run on this situation.
  static bool isNewStamp(PassRecord const& record, Situation const& situation);
  static void recordDuration(PassRecord const& record, UniTime const& start, UniTime const& end,
                             int cycle);
};

#endif
