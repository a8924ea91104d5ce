/*
 * Keeps one slot per analyzer id, fills a slot on request and routes a pass to the analyzer in it.
 * createAnalyzer must have run for an id before callAnalyzer can reach its analyzer. Both
 * callAnalyzer overloads go through analyzerForPass, which checks pass, id and slot and logs what
 * fails; the analyzer then decides by its own time stamp whether the situation is new. A further
 * id needs a slot in the constructor and destructor and a case in createAnalyzer, analyzerOf and
 * slotName, which have to agree.
 */
#include "analyzer/AnalyzerManager.h"

#include "analyzer/AssistAnalyzer.h"
#include "analyzer/BreakThroughAnalyzer.h"
#include "analyzer/BreakThroughPassAnalyzer.h"
#include "analyzer/ClearBallAnalyzer.h"
#include "analyzer/DirectPassAnalyzer.h"
#include "analyzer/DribbleAnalyzer.h"
#include "analyzer/GamePlayAnalyzer.h"
#include "analyzer/GoaliePositionAnalyzer.h"
#include "analyzer/InterceptAnalyzer.h"
#include "analyzer/LeadingPassAnalyzer.h"
#include "analyzer/MarkAnalyzer.h"
#include "analyzer/OutPlayAnalyzer.h"
#include "analyzer/PenaltyGoalieAnalyzer.h"
#include "analyzer/PenaltyStrikerAnalyzer.h"
#include "analyzer/ScoreGoalAnalyzer.h"
#include "analyzer/StandardSituationAnalyzer.h"
#include "analyzer/ViewDataAnalyzer.h"
#include "player/Log.h"

#include <string>

// Builds no analyzer yet. The null slots matter: createAnalyzer takes null as "not built", and the
// destructor deletes whatever a slot holds. Pool, formation and world model are kept as references
// and handed on to the analyzers, so they must outlive the manager's use of them.
AnalyzerManager::AnalyzerManager(AnalyzerPool& analyzerPool, Formation const& ownFormation,
                                 WorldModel const& model)
    : pool(analyzerPool),
      formation(ownFormation),
      worldModel(model),
      theAssistAnalyzer(nullptr),
      theBreakThroughAnalyzer(nullptr),
      theBreakThroughPassAnalyzer(nullptr),
      theClearBallAnalyzer(nullptr),
      theDirectPassAnalyzer(nullptr),
      theDribbleAnalyzer(nullptr),
      theGamePlayAnalyzer(nullptr),
      theGoaliePositionAnalyzer(nullptr),
      theInterceptAnalyzer(nullptr),
      theLeadingPassAnalyzer(nullptr),
      theMarkAnalyzer(nullptr),
      theOutPlayAnalyzer(nullptr),
      thePenaltyGoalieAnalyzer(nullptr),
      thePenaltyStrikerAnalyzer(nullptr),
      theScoreGoalAnalyzer(nullptr),
      theStandardSituationAnalyzer(nullptr),
      theViewDataAnalyzer(nullptr) {}

// Deleting a null slot does nothing, so analyzers that were never created print no summary. The
// summaries look up names in AnalyzerId::theAnalyzerIdMap, so the manager has to be destroyed
// while that static map still exists.
AnalyzerManager::~AnalyzerManager() {
  delete theAssistAnalyzer;
  delete theBreakThroughAnalyzer;
  delete theBreakThroughPassAnalyzer;
  delete theClearBallAnalyzer;
  delete theDirectPassAnalyzer;
  delete theDribbleAnalyzer;
  delete theGamePlayAnalyzer;
  delete theGoaliePositionAnalyzer;
  delete theInterceptAnalyzer;
  delete theLeadingPassAnalyzer;
  delete theMarkAnalyzer;
  delete theOutPlayAnalyzer;
  delete thePenaltyGoalieAnalyzer;
  delete thePenaltyStrikerAnalyzer;
  delete theScoreGoalAnalyzer;
  delete theStandardSituationAnalyzer;
  delete theViewDataAnalyzer;
}

// The null test in each case makes repeated requests harmless. If MARK is requested twice, the
// second call keeps the first MarkAnalyzer with its stamps, call counts and times; building
// another would leak the first one and lose its statistics.
void AnalyzerManager::createAnalyzer(AnalyzerId::AnalyzerIdEnum id) {
  switch (id) {
    case AnalyzerId::ASSIST:
      if (theAssistAnalyzer == nullptr)
        theAssistAnalyzer = new AssistAnalyzer(pool, formation, worldModel);
      return;
    case AnalyzerId::BREAK_THROUGH:
      if (theBreakThroughAnalyzer == nullptr)
        theBreakThroughAnalyzer = new BreakThroughAnalyzer(pool, formation, worldModel);
      return;
    case AnalyzerId::BREAK_THROUGH_PASS:
      if (theBreakThroughPassAnalyzer == nullptr)
        theBreakThroughPassAnalyzer = new BreakThroughPassAnalyzer(pool, formation, worldModel);
      return;
    case AnalyzerId::CLEAR_BALL:
      if (theClearBallAnalyzer == nullptr)
        theClearBallAnalyzer = new ClearBallAnalyzer(pool, formation, worldModel);
      return;
    case AnalyzerId::DIRECT_PASS:
      if (theDirectPassAnalyzer == nullptr)
        theDirectPassAnalyzer = new DirectPassAnalyzer(pool, formation, worldModel);
      return;
    case AnalyzerId::DRIBBLE:
      if (theDribbleAnalyzer == nullptr)
        theDribbleAnalyzer = new DribbleAnalyzer(pool, formation, worldModel);
      return;
    case AnalyzerId::GAMEPLAY:
      if (theGamePlayAnalyzer == nullptr)
        theGamePlayAnalyzer = new GamePlayAnalyzer(pool, formation, worldModel);
      return;
    case AnalyzerId::GOALIE_POSITION:
      if (theGoaliePositionAnalyzer == nullptr)
        theGoaliePositionAnalyzer = new GoaliePositionAnalyzer(pool, formation, worldModel);
      return;
    case AnalyzerId::INTERCEPT:
      if (theInterceptAnalyzer == nullptr)
        theInterceptAnalyzer = new InterceptAnalyzer(pool, formation, worldModel);
      return;
    case AnalyzerId::LEADING_PASS:
      if (theLeadingPassAnalyzer == nullptr)
        theLeadingPassAnalyzer = new LeadingPassAnalyzer(pool, formation, worldModel);
      return;
    case AnalyzerId::MARK:
      if (theMarkAnalyzer == nullptr)
        theMarkAnalyzer = new MarkAnalyzer(pool, formation, worldModel);
      return;
    case AnalyzerId::OUTPLAY:
      if (theOutPlayAnalyzer == nullptr)
        theOutPlayAnalyzer = new OutPlayAnalyzer(pool, formation, worldModel);
      return;
    case AnalyzerId::PENALTY_GOALIE:
      if (thePenaltyGoalieAnalyzer == nullptr)
        thePenaltyGoalieAnalyzer = new PenaltyGoalieAnalyzer(pool, formation, worldModel);
      return;
    case AnalyzerId::PENALTY_STRIKER:
      if (thePenaltyStrikerAnalyzer == nullptr)
        thePenaltyStrikerAnalyzer = new PenaltyStrikerAnalyzer(pool, formation, worldModel);
      return;
    case AnalyzerId::SCORE_GOAL:
      if (theScoreGoalAnalyzer == nullptr)
        theScoreGoalAnalyzer = new ScoreGoalAnalyzer(pool, formation, worldModel);
      return;
    case AnalyzerId::STANDARD_SITUATION:
      if (theStandardSituationAnalyzer == nullptr)
        theStandardSituationAnalyzer = new StandardSituationAnalyzer(pool, formation, worldModel);
      return;
    case AnalyzerId::VIEW_DATA:
      if (theViewDataAnalyzer == nullptr)
        theViewDataAnalyzer = new ViewDataAnalyzer(pool, formation, worldModel);
      return;
    // Reached by values outside 1 to 17, for example the 0 that operator[] on theAnalyzerIdMap
    // yields for a word it does not hold. No slot is changed.
    default:
      logError("createAnalyzer", "AnalyzerManager::createAnalyzer : unknown AnalyzerId");
      return;
  }
}

void AnalyzerManager::callAnalyzer(AnalyzerId::AnalyzerIdEnum id, AnalyzerId::PassIdEnum pass,
                                   Situation const& situation) {
  // analyzerForPass has already logged the reason when it returns null, so the call just ends here
  // without a second message.
  AnalyzerTemplate* const analyzer = analyzerForPass(id, pass);
  if (analyzer == nullptr) return;
  // Only DELIBERATOR and EXECUTOR get past analyzerForPass, so the else branch can only mean
  // EXECUTOR.
  if (pass == AnalyzerId::DELIBERATOR) {
    analyzer->callDeliberatorAnalyze(situation);
  } else {
    analyzer->callExecutorAnalyze(situation);
  }
}

// Makes the same checks as the overload above but leaves the choice of situation to the analyzer,
// which asks its own world model reference for it.
void AnalyzerManager::callAnalyzer(AnalyzerId::AnalyzerIdEnum id, AnalyzerId::PassIdEnum pass) {
  AnalyzerTemplate* const analyzer = analyzerForPass(id, pass);
  if (analyzer == nullptr) return;
  if (pass == AnalyzerId::DELIBERATOR) {
    analyzer->callDeliberatorAnalyze();
  } else {
    analyzer->callExecutorAnalyze();
  }
}

// The pass is examined first, then the id, then the slot.
AnalyzerTemplate* AnalyzerManager::analyzerForPass(AnalyzerId::AnalyzerIdEnum id,
                                                   AnalyzerId::PassIdEnum pass) const {
  // BOTH (3) is refused here just like 0, because one call runs one pass. Running both passes
  // takes two calls, one with DELIBERATOR and one with EXECUTOR.
  if (pass != AnalyzerId::DELIBERATOR && pass != AnalyzerId::EXECUTOR) {
    logError("callAnalyzer", "AnalyzerManager::callAnalyzer : unknown PassId");
    return nullptr;
  }
  // The name doubles as the test for a known id. analyzerOf returns null both for an unknown id
  // and for an empty slot, so it could not tell the two errors apart.
  char const* const name = slotName(id);
  if (name == nullptr) {
    logError("callAnalyzer", "AnalyzerManager::callAnalyzer : unknown AnalyzerId");
    return nullptr;
  }
  AnalyzerTemplate* const analyzer = analyzerOf(id);
  // A known id whose analyzer was never created ends here: MARK without an earlier createAnalyzer
  // logs "theMarkAnalyzer = NULL!" and the caller receives null.
  if (analyzer == nullptr) logError("callAnalyzer", std::string(name) + " = NULL!");
  return analyzer;
}

// Each return converts the concrete pointer to its base class AnalyzerTemplate, which needs the
// full class definitions included above. The manager keeps ownership, so callers must not delete
// the result.
AnalyzerTemplate* AnalyzerManager::analyzerOf(AnalyzerId::AnalyzerIdEnum id) const {
  switch (id) {
    case AnalyzerId::ASSIST:
      return theAssistAnalyzer;
    case AnalyzerId::BREAK_THROUGH:
      return theBreakThroughAnalyzer;
    case AnalyzerId::BREAK_THROUGH_PASS:
      return theBreakThroughPassAnalyzer;
    case AnalyzerId::CLEAR_BALL:
      return theClearBallAnalyzer;
    case AnalyzerId::DIRECT_PASS:
      return theDirectPassAnalyzer;
    case AnalyzerId::DRIBBLE:
      return theDribbleAnalyzer;
    case AnalyzerId::GAMEPLAY:
      return theGamePlayAnalyzer;
    case AnalyzerId::GOALIE_POSITION:
      return theGoaliePositionAnalyzer;
    case AnalyzerId::INTERCEPT:
      return theInterceptAnalyzer;
    case AnalyzerId::LEADING_PASS:
      return theLeadingPassAnalyzer;
    case AnalyzerId::MARK:
      return theMarkAnalyzer;
    case AnalyzerId::OUTPLAY:
      return theOutPlayAnalyzer;
    case AnalyzerId::PENALTY_GOALIE:
      return thePenaltyGoalieAnalyzer;
    case AnalyzerId::PENALTY_STRIKER:
      return thePenaltyStrikerAnalyzer;
    case AnalyzerId::SCORE_GOAL:
      return theScoreGoalAnalyzer;
    case AnalyzerId::STANDARD_SITUATION:
      return theStandardSituationAnalyzer;
    case AnalyzerId::VIEW_DATA:
      return theViewDataAnalyzer;
    // Logs nothing, so a caller that needs to know why it got null must check the id itself.
    default:
      return nullptr;
  }
}

// The names are string literals, so the pointers stay valid for the whole run. An id with a case
// in analyzerOf but none here would be reported as unknown even with its slot filled.
char const* AnalyzerManager::slotName(AnalyzerId::AnalyzerIdEnum id) {
  switch (id) {
    case AnalyzerId::ASSIST:
      return "theAssistAnalyzer";
    case AnalyzerId::BREAK_THROUGH:
      return "theBreakThroughAnalyzer";
    case AnalyzerId::BREAK_THROUGH_PASS:
      return "theBreakThroughPassAnalyzer";
    case AnalyzerId::CLEAR_BALL:
      return "theClearBallAnalyzer";
    case AnalyzerId::DIRECT_PASS:
      return "theDirectPassAnalyzer";
    case AnalyzerId::DRIBBLE:
      return "theDribbleAnalyzer";
    case AnalyzerId::GAMEPLAY:
      return "theGamePlayAnalyzer";
    case AnalyzerId::GOALIE_POSITION:
      return "theGoaliePositionAnalyzer";
    case AnalyzerId::INTERCEPT:
      return "theInterceptAnalyzer";
    case AnalyzerId::LEADING_PASS:
      return "theLeadingPassAnalyzer";
    case AnalyzerId::MARK:
      return "theMarkAnalyzer";
    case AnalyzerId::OUTPLAY:
      return "theOutPlayAnalyzer";
    case AnalyzerId::PENALTY_GOALIE:
      return "thePenaltyGoalieAnalyzer";
    case AnalyzerId::PENALTY_STRIKER:
      return "thePenaltyStrikerAnalyzer";
    case AnalyzerId::SCORE_GOAL:
      return "theScoreGoalAnalyzer";
    case AnalyzerId::STANDARD_SITUATION:
      return "theStandardSituationAnalyzer";
    case AnalyzerId::VIEW_DATA:
      return "theViewDataAnalyzer";
    default:
      return nullptr;
  }
}
