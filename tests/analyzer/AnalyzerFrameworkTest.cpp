/*
 * Drives the analyzer framework through AnalyzerManager and a small counting subclass, checking id
 * and pass lookups, creation, dispatch, the once-per-stamp rule, pass timing and the summaries
 * printed on destruction. Most tests share the AnalyzerFrameworkTest fixture, which swaps the
 * process-wide clock for a queue of scripted readings and puts it back afterwards. Analyzers write
 * their results into an AnalyzerPool, so several tests take a byte image of the pool after
 * construction and compare it after the passes have run. RealAnalyzerPassTest does this for each
 * kind of analyzer on a concrete scene, masking out the byte range that the analyzer owns.
 * Deleting an analyzer or manager is what prints its summary, so tests that read the text allocate
 * with new and delete inside a stdout capture.
 */
#include "analyzer/AnalyzerId.h"
#include "analyzer/AnalyzerManager.h"
#include "analyzer/AnalyzerPool.h"
#include "analyzer/AnalyzerTemplate.h"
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
#include "tests/analyzer/InterceptTestSupport.h"

#include "player/EnumMap.h"
#include "player/Log.h"
#include "support/ErrorOutput.h"
#include "worldmodel/Situation.h"
#include "worldmodel/WorldModel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

namespace {

// An empty world model: the passes tested with situations of their own never read it.
WorldModel const& emptyWorldModel() {
  // Built on first use and kept until the program ends, so analyzers may hold a reference to it
  // for as long as they like.
  static WorldModel const model;
  return model;
}

// A clock that answers with scripted readings, so that pass durations are exact.
std::deque<UniTime> clockReadings;
// A pass that runs takes two readings, one at its start and one at its end. With the queue empty
// both are zero, so tests that don't care about timing get passes of zero length without scripting
// anything.
UniTime scriptedClock() {
  if (clockReadings.empty()) return UniTime(0, 0);
  UniTime const reading = clockReadings.front();
  clockReadings.pop_front();
  return reading;
}

// The cycle number and the sensor stamp are set independently. The framework decides on the stamp
// whether a pass runs, and reports the cycle as the time of the longest pass, so a test can give a
// situation a later cycle with an earlier stamp.
Situation situationAt(int time, UniTime stamp) {
  Situation situation(time, time, PLAY_ON);
  situation.creationTime = stamp;
  return situation;
}

// Replaces both passes with counters, so a test can tell whether the framework really entered a
// pass, apart from the call count that the base class keeps itself.
class CountingAnalyzer : public AnalyzerTemplate {
public:
  explicit CountingAnalyzer(AnalyzerPool& pool)
      : AnalyzerTemplate(pool, shippedFormation(), emptyWorldModel()) {
    // The summary title is looked up from the id, so the expected texts for this class read
    // "Summary for Analyzer ASSIST:" although no assist analysis takes place.
    id = AnalyzerId::ASSIST;
  }
  void deliberatorAnalyze(Situation const&) override { ++deliberatorRuns; }
  void executorAnalyze(Situation const&) override { ++executorRuns; }
  // Counts entries into the overridden pass. Tests compare it with the base's deliberatorCalls:
  // after a repeated stamp both must stay at the same value.
  int deliberatorRuns = 0;
  int executorRuns = 0;
};

class AnalyzerFrameworkTest : public ::testing::Test {
protected:
  void SetUp() override {
    Log::instance()->playerNumber = 7;
    shippedFormation();  // read before any test captures the output; some passes read it
    // The queue is global, so readings left over from an earlier test would otherwise shift the
    // durations measured in this one.
    clockReadings.clear();
    // readClock is shared by all analyzers in the process. The old pointer has to be saved before
    // the next line overwrites it, or TearDown could not restore it for tests that use other
    // fixtures.
    savedClock = AnalyzerTemplate::readClock;
    AnalyzerTemplate::readClock = scriptedClock;
  }
  void TearDown() override { AnalyzerTemplate::readClock = savedClock; }

  // Destroys the analyzer and returns what it printed.
  template <typename T>
  static std::string summaryOf(T* analyzer) {
    ::testing::internal::CaptureStdout();
    // The destructor does the printing, so the deletion has to fall between the start and the end
    // of the capture. The function takes ownership: the pointer must come from new, and neither it
    // nor anything the object owned may be used afterwards. Tests that ignore the returned text
    // call this to free the object and keep its summary out of the test output.
    delete analyzer;
    return ::testing::internal::GetCapturedStdout();
  }

  // Tests create their analyzers on this pool and delete them before the test body ends, so the
  // pool outlives the references held to it.
  AnalyzerPool pool;
  UniTime (*savedClock)();
};

// Indexed by id minus one, so the order must follow the enumerator values 1 to 17: NAMES[0]
// belongs to ASSIST and NAMES[16] to VIEW_DATA.
std::string const NAMES[] = {"ASSIST",         "BREAK_THROUGH",    "BREAK_THROUGH_PASS",
                             "CLEAR_BALL",     "DIRECT_PASS",      "DRIBBLE",
                             "GAMEPLAY",       "GOALIE_POSITION",  "INTERCEPT",
                             "LEADING_PASS",   "MARK",             "OUTPLAY",
                             "PENALTY_GOALIE", "PENALTY_STRIKER",  "SCORE_GOAL",
                             "STANDARD_SITUATION", "VIEW_DATA"};

// Same index as NAMES. These are the member names that callAnalyzer prints when the slot of that
// id is still null.
std::string const SLOT_NAMES[] = {
    "theAssistAnalyzer",         "theBreakThroughAnalyzer",      "theBreakThroughPassAnalyzer",
    "theClearBallAnalyzer",      "theDirectPassAnalyzer",        "theDribbleAnalyzer",
    "theGamePlayAnalyzer",       "theGoaliePositionAnalyzer",    "theInterceptAnalyzer",
    "theLeadingPassAnalyzer",    "theMarkAnalyzer",              "theOutPlayAnalyzer",
    "thePenaltyGoalieAnalyzer",  "thePenaltyStrikerAnalyzer",    "theScoreGoalAnalyzer",
    "theStandardSituationAnalyzer", "theViewDataAnalyzer"};

TEST_F(AnalyzerFrameworkTest, IdMapNamesEachAnalyzerByItsEnumerator) {
  // Together with the loop this proves the map holds exactly these entries: 17 distinct names are
  // found, and a size of 17 leaves no room for another.
  ASSERT_EQ(AnalyzerId::theAnalyzerIdMap.size(), 17u);
  for (int value = 1; value <= 17; ++value) {
    std::string const& name = NAMES[value - 1];
    // Checks both directions for each value, name to number here and number to name below, so a
    // swapped pair cannot pass.
    EXPECT_EQ(AnalyzerId::theAnalyzerIdMap.at(name), value) << name;
    EXPECT_EQ(getStringFromEnum(static_cast<AnalyzerId::AnalyzerIdEnum>(value),
                                AnalyzerId::theAnalyzerIdMap, "theAnalyzerIdMap"),
              name);
  }
  ::testing::internal::CaptureStderr();
  // The lookup is case-sensitive. An unknown name still returns a usable enumerator, ASSIST, so
  // the line on stderr is what tells this result from a real match.
  EXPECT_EQ(getEnumFromString(std::string("assist"), AnalyzerId::theAnalyzerIdMap, "theAnalyzerIdMap"),
            AnalyzerId::ASSIST);
  // 18 is the first value past the last enumerator. The text returned is a fixed phrase, not an
  // empty string or an exception.
  EXPECT_EQ(getStringFromEnum(static_cast<AnalyzerId::AnalyzerIdEnum>(18),
                              AnalyzerId::theAnalyzerIdMap, "theAnalyzerIdMap"),
            "not a known enum");
  // One capture spans both failed lookups, so this also fixes that each prints a single line and
  // that the lines come in call order.
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            errorLine("getEnumFromString", "assist has no corresponding type in theAnalyzerIdMap") +
                errorLine("getStringFromEnum", "type 18 in theAnalyzerIdMap not found"));
}

TEST_F(AnalyzerFrameworkTest, PassNamesAreTheThreeExactWords) {
  struct Case {
    std::string name;
    int pass;
  };
  // The match is exact: lower case and a trailing blank are both refused. A refused name gives 0,
  // which is none of the three pass values, plus one error line, while an accepted name prints
  // nothing.
  Case const cases[] = {{"DELIBERATOR", 1}, {"EXECUTOR", 2}, {"BOTH", 3},
                        {"both", 0},        {"", 0},         {"BOTH ", 0}};
  for (Case const& c : cases) {
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(AnalyzerId::getPassIdEnum(c.name), c.pass) << c.name;
    std::string const expected =
        c.pass == 0 ? errorLine("getPassIdEnum", c.name + " is not a PassIdEnum") : "";
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), expected) << c.name;
  }
}

TEST_F(AnalyzerFrameworkTest, CreateKeepsTheFirstAnalyzerAndRefusesUnknownIds) {
  auto* manager = new AnalyzerManager(pool, shippedFormation(), emptyWorldModel());
  // The second request for the same id further down must leave this object in place. Replacing it
  // would throw away its call counts and stamps and leave the pointer held in first dangling.
  manager->createAnalyzer(AnalyzerId::INTERCEPT);
  InterceptAnalyzer* const first = manager->theInterceptAnalyzer;
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->id, AnalyzerId::INTERCEPT);
  manager->createAnalyzer(AnalyzerId::INTERCEPT);
  EXPECT_EQ(manager->theInterceptAnalyzer, first);

  // One value below the valid range 1 to 17, one above it and a negative one. Each must produce
  // the error line and create nothing.
  for (int id : {0, 18, -1}) {
    ::testing::internal::CaptureStderr();
    manager->createAnalyzer(static_cast<AnalyzerId::AnalyzerIdEnum>(id));
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              errorLine("createAnalyzer", "AnalyzerManager::createAnalyzer : unknown AnalyzerId"))
        << id;
  }

  std::string const output = summaryOf(manager);
  std::string const title = "Summary for Analyzer INTERCEPT:";
  // The summary text proves what exists: the INTERCEPT title appears once although creation was
  // requested twice, and the search from at + 1 finds no further title, so the refused ids left no
  // analyzer behind.
  std::size_t const at = output.find(title);
  ASSERT_NE(at, std::string::npos) << output;
  EXPECT_EQ(output.find(title, at + 1), std::string::npos) << output;
  EXPECT_EQ(output.find("Summary for Analyzer", at + 1), std::string::npos) << output;
}

TEST_F(AnalyzerFrameworkTest, CallReportsBadPassesIdsAndMissingAnalyzers) {
  AnalyzerManager manager(pool, shippedFormation(), emptyWorldModel());
  // ASSIST exists here so that the cases with a bad pass fail because of the pass and not because
  // the slot is null.
  manager.createAnalyzer(AnalyzerId::ASSIST);
  Situation const s = situationAt(10, UniTime(5, 0));
  struct Case {
    int id;
    int pass;
    std::string text;
  };
  // callAnalyzer runs one pass at a time, so BOTH is refused just like 0. The case with id 18 and
  // BOTH is wrong in both arguments and expects the pass message alone, which fixes that the pass
  // is checked before the id.
  Case const cases[] = {
      {AnalyzerId::MARK, AnalyzerId::DELIBERATOR, "theMarkAnalyzer = NULL!"},
      {AnalyzerId::VIEW_DATA, AnalyzerId::EXECUTOR, "theViewDataAnalyzer = NULL!"},
      {AnalyzerId::ASSIST, AnalyzerId::BOTH, "AnalyzerManager::callAnalyzer : unknown PassId"},
      {AnalyzerId::ASSIST, 0, "AnalyzerManager::callAnalyzer : unknown PassId"},
      {18, AnalyzerId::BOTH, "AnalyzerManager::callAnalyzer : unknown PassId"},
      {18, AnalyzerId::EXECUTOR, "AnalyzerManager::callAnalyzer : unknown AnalyzerId"},
      {0, AnalyzerId::DELIBERATOR, "AnalyzerManager::callAnalyzer : unknown AnalyzerId"},
  };
  for (Case const& c : cases) {
    ::testing::internal::CaptureStderr();
    manager.callAnalyzer(static_cast<AnalyzerId::AnalyzerIdEnum>(c.id),
                         static_cast<AnalyzerId::PassIdEnum>(c.pass), s);
    // The whole captured text is compared, so a call that reports twice fails as well as one that
    // stays silent.
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), errorLine("callAnalyzer", c.text))
        << c.id << "/" << c.pass;
  }
  // The refused calls went to an existing analyzer, yet neither counter may move: an invalid pass
  // is rejected before any work starts.
  EXPECT_EQ(manager.theAssistAnalyzer->deliberatorCalls, 0);
  EXPECT_EQ(manager.theAssistAnalyzer->executorCalls, 0);

  // Every slot has its own name in the missing-analyzer line.
  AnalyzerManager empty(pool, shippedFormation(), emptyWorldModel());
  for (int id = 1; id <= 17; ++id) {
    ::testing::internal::CaptureStderr();
    empty.callAnalyzer(static_cast<AnalyzerId::AnalyzerIdEnum>(id), AnalyzerId::DELIBERATOR, s);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              errorLine("callAnalyzer", SLOT_NAMES[id - 1] + " = NULL!"));
  }
}

TEST_F(AnalyzerFrameworkTest, CallRunsTheRequestedPassOfTheRequestedAnalyzer) {
  AnalyzerManager manager(pool, shippedFormation(), emptyWorldModel());
  manager.createAnalyzer(AnalyzerId::ASSIST);
  manager.createAnalyzer(AnalyzerId::INTERCEPT);
  Situation const s = situationAt(10, UniTime(5, 0));
  // The assist pass looks for the own player, whom the empty situation lacks.
  ::testing::internal::CaptureStderr();
  manager.callAnalyzer(AnalyzerId::ASSIST, AnalyzerId::DELIBERATOR, s);
  ::testing::internal::GetCapturedStderr();
  // A different pass on a different analyzer, so the four counters below would reveal a mix-up of
  // slots as well as a mix-up of passes.
  manager.callAnalyzer(AnalyzerId::INTERCEPT, AnalyzerId::EXECUTOR, s);
  EXPECT_EQ(manager.theAssistAnalyzer->deliberatorCalls, 1);
  EXPECT_EQ(manager.theAssistAnalyzer->executorCalls, 0);
  EXPECT_EQ(manager.theInterceptAnalyzer->deliberatorCalls, 0);
  EXPECT_EQ(manager.theInterceptAnalyzer->executorCalls, 1);
}

// Shows that a pass runs only for a stamp newer than the last one it handled, and that the two
// passes remember their stamps separately.
TEST_F(AnalyzerFrameworkTest, EachPassRunsOncePerSensorStamp) {
  CountingAnalyzer* analyzer = new CountingAnalyzer(pool);
  Situation const now = situationAt(20, UniTime(100, 500));
  Situation const copy = now;  // the deliberation's copy carries the stamp
  // One nanosecond earlier than now but one cycle later, so a check based on the cycle instead of
  // the stamp would wrongly run it.
  Situation const older = situationAt(21, UniTime(100, 499));
  // The nanosecond part, 0, is smaller than the 500 of now, while the second is larger. The pass
  // runs only if seconds are compared before nanoseconds.
  Situation const later = situationAt(22, UniTime(101, 0));

  analyzer->callDeliberatorAnalyze(now);
  analyzer->callDeliberatorAnalyze(copy);
  EXPECT_EQ(analyzer->deliberatorRuns, 1);
  EXPECT_EQ(analyzer->deliberatorCalls, 1);
  EXPECT_EQ(analyzer->lastDeliberatorStamp, UniTime(100, 500));

  // The deliberator has already handled this stamp, but the executor has not, so the first of
  // these calls runs and the second is skipped.
  analyzer->callExecutorAnalyze(now);
  analyzer->callExecutorAnalyze(now);
  EXPECT_EQ(analyzer->executorRuns, 1);
  EXPECT_EQ(analyzer->executorCalls, 1);

  analyzer->callDeliberatorAnalyze(older);
  analyzer->callExecutorAnalyze(older);
  EXPECT_EQ(analyzer->deliberatorRuns, 1);
  EXPECT_EQ(analyzer->executorRuns, 1);
  // A skipped older situation must not move the remembered stamp back. If it did, the situation
  // with 100 s and 500 ns would count as new and run again.
  EXPECT_EQ(analyzer->lastDeliberatorStamp, UniTime(100, 500));

  analyzer->callDeliberatorAnalyze(later);
  EXPECT_EQ(analyzer->deliberatorRuns, 2);
  EXPECT_EQ(analyzer->deliberatorCalls, 2);
  summaryOf(analyzer);
}

TEST_F(AnalyzerFrameworkTest, TimingKeepsTheMeanAndTheLongestPass) {
  CountingAnalyzer* analyzer = new CountingAnalyzer(pool);
  // 2 ms at time 31, then 4 ms at time 32.
  clockReadings = {UniTime(10, 0), UniTime(10, 2000000), UniTime(11, 999000000),
                   UniTime(12, 3000000)};
  // This call uses the first two readings, 10 s and 10.002 s. With a single pass the mean equals
  // that duration, 2,000,000 ns.
  analyzer->callDeliberatorAnalyze(situationAt(31, UniTime(1, 0)));
  EXPECT_EQ(analyzer->deliberatorMeanTime, UniTime(0, 2000000));
  // The second pair crosses a second boundary: 12.003 s minus 11.999 s is 4 ms, which comes out
  // right only if the subtraction borrows a second for the nanoseconds.
  analyzer->callDeliberatorAnalyze(situationAt(32, UniTime(2, 0)));
  // The new mean weighs the old one by the earlier calls: (2 ms * 1 + 4 ms) / 2 = 3 ms.
  EXPECT_EQ(analyzer->deliberatorMeanTime, UniTime(0, 3000000));
  EXPECT_EQ(analyzer->deliberatorMaxTime, UniTime(0, 4000000));
  EXPECT_EQ(analyzer->deliberatorMaxCycle, 32);
  // The layout is fixed to the character, including the blank before the last bracket, which the
  // deliberator half does not have. A pass that never ran shows zero times and the cycle -1.
  EXPECT_EQ(summaryOf(analyzer),
            "-----\nSummary for Analyzer ASSIST:\n"
            "  Calls, avgTime & maxTime (Deliberator / Executor):  2 [3.00ms] [4.00ms in 32]  /  "
            "0 [0.00ms] [0.00ms in -1 ]\n");
}

TEST_F(AnalyzerFrameworkTest, ExecutorTimingIsKeptApart) {
  CountingAnalyzer* analyzer = new CountingAnalyzer(pool);
  clockReadings = {UniTime(0, 0), UniTime(0, 1500000)};
  // One executor pass of 1,500,000 ns must appear as 1.50ms in the right half, while the
  // deliberator half keeps its start values.
  analyzer->callExecutorAnalyze(situationAt(7, UniTime(1, 0)));
  EXPECT_EQ(summaryOf(analyzer),
            "-----\nSummary for Analyzer ASSIST:\n"
            "  Calls, avgTime & maxTime (Deliberator / Executor):  0 [0.00ms] [0.00ms in -1]  /  "
            "1 [1.50ms] [1.50ms in 7 ]\n");
}

TEST_F(AnalyzerFrameworkTest, MeanCarriesAFullSecondOfNanoseconds) {
  CountingAnalyzer* analyzer = new CountingAnalyzer(pool);
  // 0.5 s, then 1.5 s: the mean is exactly one second.
  clockReadings = {UniTime(0, 0), UniTime(0, 500000000), UniTime(1, 0), UniTime(2, 500000000)};
  analyzer->callDeliberatorAnalyze(situationAt(1, UniTime(1, 0)));
  analyzer->callDeliberatorAnalyze(situationAt(2, UniTime(2, 0)));
  // The durations add up to 2 s, and half of that is 1 s with no nanoseconds. A mean left as 0 s
  // and 1,000,000,000 ns would fail this comparison.
  EXPECT_EQ(analyzer->deliberatorMeanTime, UniTime(1, 0));
  // One whole second has the same text as a zero mean, so the UniTime comparison above is the
  // check that proves the carry.
  EXPECT_EQ(UniTime::msString(analyzer->deliberatorMeanTime), "0.00ms");
  EXPECT_EQ(analyzer->deliberatorMaxTime, UniTime(1, 500000000));
  summaryOf(analyzer);
}

TEST_F(AnalyzerFrameworkTest, SummariesFollowTheIdOrder) {
  auto* manager = new AnalyzerManager(pool, shippedFormation(), emptyWorldModel());
  // Created in reverse on purpose: VIEW_DATA has the highest id and ASSIST the lowest, so output
  // in creation order would fail. The exact comparison also shows that slots left null print
  // nothing.
  manager->createAnalyzer(AnalyzerId::VIEW_DATA);
  manager->createAnalyzer(AnalyzerId::ASSIST);
  std::string const output = summaryOf(manager);
  std::string const never = "  Calls, avgTime & maxTime (Deliberator / Executor):  0 [0.00ms] "
                            "[0.00ms in -1]  /  0 [0.00ms] [0.00ms in -1 ]\n";
  EXPECT_EQ(output, "-----\nSummary for Analyzer ASSIST:\n" + never +
                        "-----\nSummary for Analyzer VIEW_DATA:\n" + never);
}

// Byte image of the pool: a pass that writes any member changes it.
std::vector<unsigned char> imageOf(AnalyzerPool const& pool) {
  // The image covers padding too and sees only bytes stored in the pool object itself, not data
  // reached through a pointer. Compare images of one and the same pool object, since two equal
  // pools may differ in their padding.
  std::vector<unsigned char> image(sizeof(AnalyzerPool));
  std::memcpy(image.data(), static_cast<void const*>(&pool), sizeof(AnalyzerPool));
  return image;
}

// The manager's analyzers in slot order (id order), null where none was created.
std::vector<AnalyzerTemplate const*> slotsOf(AnalyzerManager const& m) {
  // Entry id - 1 is the analyzer with that id, matching NAMES. The pointers stay owned by the
  // manager and dangle once it is deleted.
  return {m.theAssistAnalyzer,         m.theBreakThroughAnalyzer,    m.theBreakThroughPassAnalyzer,
          m.theClearBallAnalyzer,      m.theDirectPassAnalyzer,      m.theDribbleAnalyzer,
          m.theGamePlayAnalyzer,       m.theGoaliePositionAnalyzer,  m.theInterceptAnalyzer,
          m.theLeadingPassAnalyzer,    m.theMarkAnalyzer,            m.theOutPlayAnalyzer,
          m.thePenaltyGoalieAnalyzer,  m.thePenaltyStrikerAnalyzer,  m.theScoreGoalAnalyzer,
          m.theStandardSituationAnalyzer, m.theViewDataAnalyzer};
}

// The analyzers whose passes compute and publish results here. The penalty striker
// computes only in the shoot-out modes, so it stays silent here.
bool publishesResults(int id) {
  // An id listed here is left out of the test that expects an untouched pool. Of the ids 1 to 17
  // only PENALTY_STRIKER reaches the default branch, so that test currently exercises this one
  // analyzer.
  switch (id) {
    case AnalyzerId::ASSIST:
    case AnalyzerId::BREAK_THROUGH:
    case AnalyzerId::BREAK_THROUGH_PASS:
    case AnalyzerId::CLEAR_BALL:
    case AnalyzerId::DIRECT_PASS:
    case AnalyzerId::DRIBBLE:
    case AnalyzerId::GAMEPLAY:
    case AnalyzerId::GOALIE_POSITION:
    case AnalyzerId::INTERCEPT:
    case AnalyzerId::LEADING_PASS:
    case AnalyzerId::MARK:
    case AnalyzerId::OUTPLAY:
    case AnalyzerId::PENALTY_GOALIE:
    case AnalyzerId::SCORE_GOAL:
    case AnalyzerId::STANDARD_SITUATION:
    case AnalyzerId::VIEW_DATA:
      return true;
    default:
      return false;
  }
}

TEST_F(AnalyzerFrameworkTest, ConstructorsSetTheirStartValuesAndNothingElse) {
  // Has to be taken before any analyzer exists, because the constructors write start values into
  // the pool.
  std::vector<unsigned char> const fresh = imageOf(pool);
  AnalyzerManager* manager = new AnalyzerManager(pool, shippedFormation(), emptyWorldModel());
  for (int id = 1; id <= 17; ++id) manager->createAnalyzer(static_cast<AnalyzerId::AnalyzerIdEnum>(id));

  std::vector<AnalyzerTemplate const*> const slots = slotsOf(*manager);
  for (int id = 1; id <= 17; ++id) {
    AnalyzerTemplate const* const analyzer = slots[id - 1];
    ASSERT_NE(analyzer, nullptr) << NAMES[id - 1];
    EXPECT_EQ(analyzer->id, id) << NAMES[id - 1];
    EXPECT_EQ(analyzer->deliberatorCalls, 0) << NAMES[id - 1];
    EXPECT_EQ(analyzer->executorCalls, 0) << NAMES[id - 1];
  }
  // These values belong to the analyzers themselves, whereas the block after it checks the ones
  // their constructors store in the shared pool.
  EXPECT_EQ(manager->theGoaliePositionAnalyzer->maxBallSimulationSteps, 5);
  EXPECT_EQ(manager->theInterceptAnalyzer->interceptWindow, 4);
  EXPECT_EQ(manager->theInterceptAnalyzer->planSearchLimit, 25);
  EXPECT_EQ(manager->theInterceptAnalyzer->deliberatorChangeCount, -1);
  EXPECT_EQ(manager->theDirectPassAnalyzer->opponentConeAngle, 40.0);
  EXPECT_EQ(manager->theScoreGoalAnalyzer->goalLineIntervals, 30);
  EXPECT_EQ(manager->theScoreGoalAnalyzer->maxShotDistance, 35.0);

  EXPECT_EQ(pool.MarkBallLength, 2.0);
  EXPECT_EQ(pool.MarkGoalLength, 2.0);
  EXPECT_EQ(pool.MarkPassLength, 2.0);
  EXPECT_EQ(pool.MarkBisectorLength, 1.5);
  EXPECT_EQ(pool.PenaltyExecutor, UNKNOWN_TEAMMATE);
  PLAYER_ID const executors[] = {pool.FreeKickExecutor, pool.CornerKickExecutor,
                                 pool.KickOffExecutor,  pool.GoalKickExecutor,
                                 pool.GoalKickAttacker, pool.KickInExecutor,
                                 pool.IndirectFreeKickExecutor};
  for (PLAYER_ID executor : executors) EXPECT_EQ(executor, 23);
  // This member is not undone below, so the byte comparison also requires that it was already
  // undefined in the fresh pool.
  EXPECT_FALSE(pool.GoalKickAttackPosition.isDefined());
  EXPECT_EQ(pool.OpponentGoalLastSeen, -1);
  EXPECT_EQ(pool.OpponentGoalieLastSeen, -1);
  EXPECT_EQ(pool.ViewHistoryLength, 5);

  // Undoing the listed start values gives back the fresh pool, byte for byte.
  pool.MarkBallLength = pool.MarkGoalLength = pool.MarkPassLength = pool.MarkBisectorLength = 0.0;
  // The list must name each pool member a constructor changes. If a constructor gains a start
  // value, the image check at the end fails until that member is reset here to what a fresh pool
  // holds.
  pool.PenaltyExecutor = pool.FreeKickExecutor = pool.CornerKickExecutor = pool.KickOffExecutor =
      pool.GoalKickExecutor = pool.GoalKickAttacker = pool.KickInExecutor =
          pool.IndirectFreeKickExecutor = UNDEF_PLAYER;
  pool.OpponentGoalLastSeen = pool.OpponentGoalieLastSeen = pool.ViewHistoryLength = 0;
  EXPECT_TRUE(imageOf(pool) == fresh);
  summaryOf(manager);
}

TEST_F(AnalyzerFrameworkTest, PassesOfThePlaceholdersPublishNothing) {
  AnalyzerManager* manager = new AnalyzerManager(pool, shippedFormation(), emptyWorldModel());
  for (int id = 1; id <= 17; ++id) manager->createAnalyzer(static_cast<AnalyzerId::AnalyzerIdEnum>(id));
  // Taken after construction, so the start values are part of the reference and only writes made
  // by the passes can show up as a difference.
  std::vector<unsigned char> const started = imageOf(pool);
  Situation const s = situationAt(40, UniTime(9, 0));
  std::vector<AnalyzerTemplate const*> const slots = slotsOf(*manager);
  for (int id = 1; id <= 17; ++id) {
    if (publishesResults(id)) continue;
    ::testing::internal::CaptureStderr();
    // Both passes get the same situation, and both run, because each keeps its own last stamp.
    manager->callAnalyzer(static_cast<AnalyzerId::AnalyzerIdEnum>(id), AnalyzerId::DELIBERATOR, s);
    manager->callAnalyzer(static_cast<AnalyzerId::AnalyzerIdEnum>(id), AnalyzerId::EXECUTOR, s);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "") << NAMES[id - 1];
    // Both passes did run.
    EXPECT_EQ(slots[id - 1]->deliberatorCalls, 1) << NAMES[id - 1];
    // Without these counts the unchanged pool would prove nothing, since a call that was refused
    // or skipped leaves it unchanged too.
    EXPECT_EQ(slots[id - 1]->executorCalls, 1) << NAMES[id - 1];
    EXPECT_TRUE(imageOf(pool) == started) << NAMES[id - 1];
  }
  summaryOf(manager);
}

// A pool member range [first, last] of one analyzer's results, as byte offsets.
struct ResultRange {
  std::size_t begin;
  // One past the last byte, so the range is half open and end - begin is its length.
  std::size_t end;
};

template <typename First, typename Last>
ResultRange resultRange(AnalyzerPool const& pool, First const& first, Last const& last) {
  // Both members must lie in the given pool, with first declared no later than last. For example,
  // a first member at offset 16 and an 8-byte last member at offset 40 give begin 16 and end 48.
  // Members declared between the two fall into the range, so the result depends on the declaration
  // order in AnalyzerPool.
  char const* const base = reinterpret_cast<char const*>(&pool);
  return {static_cast<std::size_t>(reinterpret_cast<char const*>(&first) - base),
          static_cast<std::size_t>(reinterpret_cast<char const*>(&last) - base) + sizeof(Last)};
}

// Real analyzers on a small scene: the shipped formation, the own player, one
// team mate, two opponents and a rolling ball.
class RealAnalyzerPassTest : public InterceptTest {
protected:
  // The ball starts at (-2, 0) and rolls along x at 0.5. An own position of (-2.5, 0) is therefore
  // half a metre behind it, and (-10, 0) is eight metres away. The id passed as me must not be
  // MATE, because the team mate is set under that id afterwards.
  Situation scene(PLAYER_ID me, Vector const& myPosition, PLAY_MODE mode) const {
    Situation s = situationWith(makePlayer(me, myPosition, 0.0), makeBall(Vector(-2.0, 0.0), Vector(0.5, 0.0)), mode);
    s.setPlayer(makePlayer(MATE, Vector(0.0, 10.0), 180.0));
    s.setPlayer(makePlayer(OPP, Vector(-5.0, -5.0), 0.0));
    s.setPlayer(makePlayer(OPP2, Vector(20.0, 5.0), 180.0));
    return s;
  }
};

// Each row runs one analyzer alone on a pool of its own and asks two things: did the passes
// compute what the scene calls for, and did they leave everything outside their own results
// untouched.
TEST_F(RealAnalyzerPassTest, PassesPublishOnlyTheAnalyzersOwnResults) {
  struct Row {
    AnalyzerId::AnalyzerIdEnum id;
    PLAYER_ID me;
    Vector myPosition;
    PLAY_MODE mode;
    // A plain function pointer, which the lambdas below can convert to only as long as they
    // capture nothing. The range is therefore worked out from the pool passed in.
    ResultRange (*results)(AnalyzerPool const&);
    // Guards against a row passing because the analyzer did nothing. The second MARK row accepts
    // any result, so there only the range check counts.
    bool (*published)(AnalyzerPool const&);
  };
  auto const goaliePosition = [](AnalyzerPool const& p) {
    return resultRange(p, p.GoaliePositionTarget, p.GoaliePositionRunBackwards);
  };
  auto const intercept = [](AnalyzerPool const& p) {
    return resultRange(p, p.MyInterceptSteps, p.NextPassPosition);
  };
  // The marking distances are the constructor's, not the passes'.
  auto const mark = [](AnalyzerPool const& p) {
    return resultRange(p, p.DynamicMarkOpponent, p.DynamicMarkUtilityStandard);
  };
  auto const penaltyGoalie = [](AnalyzerPool const& p) {
    return resultRange(p, p.GoaliePenaltyDefensePosition, p.GoaliePenaltyBehindGoalLinePosition);
  };
  // Unlike the marking distances, PenaltyExecutor is both a constructor start value and a result
  // of the passes, so it belongs inside the range.
  auto const penaltyStriker = [](AnalyzerPool const& p) {
    return resultRange(p, p.PenaltyExecutor, p.PenaltyDribbleTargetBack);
  };
  auto const leadingPass = [](AnalyzerPool const& p) {
    return resultRange(p, p.LeadingPassReceiver, p.LeadingPassUtility);
  };
  auto const breakThrough = [](AnalyzerPool const& p) {
    return resultRange(p, p.OffsideBreakThroughPosition, p.OffsideBreakThroughOpenPosition);
  };
  auto const breakThroughPass = [](AnalyzerPool const& p) {
    return resultRange(p, p.BreakThroughPassTarget, p.BreakThroughPassUtility);
  };
  auto const clearBall = [](AnalyzerPool const& p) { return resultRange(p, p.ClearBallSafety, p.ClearBallTarget); };
  auto const dribble = [](AnalyzerPool const& p) {
    return resultRange(p, p.DribbleSafety, p.BackwardsDribbleActivation);
  };
  // Classification, tackling, obstruction, lines and the defence count.
  auto const gamePlay = [](AnalyzerPool const& p) {
    return resultRange(p, p.OffensivityLevel, p.MinorityMajorityDefense);
  };
  auto const outPlay = [](AnalyzerPool const& p) { return resultRange(p, p.OutPlayDribblePath, p.LayOnSideTarget); };
  auto const standardSituation = [](AnalyzerPool const& p) {
    return resultRange(p, p.FreeKickExecutor, p.PassActivationForIndirectFreeKick);
  };
  auto const viewData = [](AnalyzerPool const& p) {
    return resultRange(p, p.OpponentGoalLastSeen, p.PositionSeenHistory);
  };
  auto const assist = [](AnalyzerPool const& p) { return resultRange(p, p.AssistReceiver, p.AssistUtility); };
  auto const directPass = [](AnalyzerPool const& p) {
    return resultRange(p, p.DirectPassReceiver, p.DirectPassUtility);
  };
  auto const scoreGoal = [](AnalyzerPool const& p) {
    return resultRange(p, p.GoaliePassProb, p.PenaltyScoreGoalTarget);
  };
  // The own position picks the situation: at (-2.5, 0) the player has the ball close by, elsewhere
  // he plays without it. In the free kick row he stands at (-10, 0), about 7.1 m from OPP at (-5,
  // -5) and about 30.4 m from OPP2 at (20, 5), which is why OPP is the expected match.
  Row const rows[] = {
      // The ball 0.5 m from the own player: the ball-holder analyzers compute.
      {AnalyzerId::LEADING_PASS, FORWARD, Vector(-2.5, 0.0), PLAY_ON, leadingPass,
       [](AnalyzerPool const& p) { return p.LeadingPassReceiver == FORWARD && p.LeadingPassTarget.isDefined(); }},
      {AnalyzerId::BREAK_THROUGH, FORWARD, Vector(-2.5, 0.0), PLAY_ON, breakThrough,
       [](AnalyzerPool const& p) { return p.OffsideBreakThroughPosition.isDefined(); }},
      // No receiver ahead: the reset results.
      {AnalyzerId::BREAK_THROUGH_PASS, FORWARD, Vector(-2.5, 0.0), PLAY_ON, breakThroughPass,
       [](AnalyzerPool const& p) { return !p.BreakThroughPassTarget.isDefined() && p.BreakThroughPassEndVel == 0.0; }},
      {AnalyzerId::CLEAR_BALL, DEFENDER, Vector(-2.5, 0.0), PLAY_ON, clearBall,
       [](AnalyzerPool const& p) { return p.ClearBallTarget.isDefined() && p.ClearBallSafety > 0.0; }},
      {AnalyzerId::DRIBBLE, FORWARD, Vector(-2.5, 0.0), PLAY_ON, dribble,
       [](AnalyzerPool const& p) { return p.DribbleSafety > 0.0 && p.BackwardsDribbleActivation == 1.0; }},
      {AnalyzerId::GAMEPLAY, FORWARD, Vector(-2.5, 0.0), PLAY_ON, gamePlay,
       [](AnalyzerPool const& p) {
         // The tackle values rest on the half metre between player and ball, and the obstructing
         // opponent is the one placed at (-5, -5), so moving anything in scene can upset this row.
         return p.MyTackleProb > 0.9 && p.TackleUtility == p.MyTackleProb && p.ObstructionOpponent == OPP &&
                p.OffsideX == 0.0 && p.BreakThroughForward == FORWARD;
       }},
      // The ball at the feet with room ahead: a way past the opponents.
      {AnalyzerId::OUTPLAY, OFF_MIDFIELD, Vector(-2.5, 0.0), PLAY_ON, outPlay,
       [](AnalyzerPool const& p) { return p.OutPlayActivation == 1.0; }},
      {AnalyzerId::STANDARD_SITUATION, FORWARD, Vector(-2.5, 0.0), PLAY_ON, standardSituation,
       [](AnalyzerPool const& p) { return p.KickOffExecutor == FORWARD || p.KickOffExecutor == MATE; }},
      {AnalyzerId::VIEW_DATA, FORWARD, Vector(-2.5, 0.0), PLAY_ON, viewData,
       [](AnalyzerPool const& p) { return p.MyPositionHistory.front() == Vector(-2.5, 0.0); }},
      // With the ball at the feet short of x = 30: the assist search finds nothing.
      {AnalyzerId::ASSIST, FORWARD, Vector(-2.5, 0.0), PLAY_ON, assist,
       [](AnalyzerPool const& p) { return p.AssistTarget == Vector(0.0, 0.0) && p.AssistEndVel == 0.6; }},
      {AnalyzerId::DIRECT_PASS, FORWARD, Vector(-2.5, 0.0), PLAY_ON, directPass,
       [](AnalyzerPool const& p) { return p.DirectPassReceiver == MATE && p.DirectPassTarget.isDefined(); }},
      // The ball is far from the goal: the target inside a post.
      {AnalyzerId::SCORE_GOAL, FORWARD, Vector(-10.0, 0.0), PLAY_ON, scoreGoal,
       [](AnalyzerPool const& p) { return p.ScoreGoalTarget.isDefined() && p.ScoreGoalProb == 0.0; }},
      {AnalyzerId::GOALIE_POSITION, GOALIE, Vector(-50.0, 0.0), PLAY_ON, goaliePosition,
       [](AnalyzerPool const& p) { return p.GoaliePositionTarget.isDefined(); }},
      {AnalyzerId::INTERCEPT, FORWARD, Vector(-10.0, 0.0), PLAY_ON, intercept,
       [](AnalyzerPool const& p) { return p.NextPassPosition.isDefined() && p.MyInterceptSteps < 100; }},
      // The opponents' free kick: the own player is matched to the nearer opponent.
      {AnalyzerId::MARK, DEF_MIDFIELD, Vector(-10.0, 0.0), FREE_KICK_R, mark,
       [](AnalyzerPool const& p) { return p.StandardMarkOpponent == OPP; }},
      {AnalyzerId::MARK, DEF_MIDFIELD, Vector(-10.0, 0.0), PLAY_ON, mark,
       [](AnalyzerPool const&) { return true; }},
      // The goalie analyzer computes in any play mode.
      {AnalyzerId::PENALTY_GOALIE, GOALIE, Vector(-50.0, 0.0), PLAY_ON, penaltyGoalie,
       [](AnalyzerPool const& p) { return p.GoaliePenaltyDefensePosition.isDefined(); }},
      {AnalyzerId::PENALTY_GOALIE, GOALIE, Vector(-50.0, 0.0), PENALTY_SETUP_L, penaltyGoalie,
       [](AnalyzerPool const& p) { return p.GoaliePenaltyBehindGoalLinePosition.isDefined(); }},
      // The own set-up: the taker, the decisions and set positions of the taker.
      {AnalyzerId::PENALTY_STRIKER, DEF_MIDFIELD, Vector(-10.0, 0.0), PENALTY_SETUP_L, penaltyStriker,
       [](AnalyzerPool const& p) { return p.PenaltyExecutor == DEF_MIDFIELD && p.PenaltyKickTarget.isDefined(); }},
      // Not the taker: only the taker is written.
      {AnalyzerId::PENALTY_STRIKER, MATE2, Vector(-10.0, 0.0), PENALTY_SETUP_L, penaltyStriker,
       [](AnalyzerPool const& p) { return p.PenaltyExecutor == MATE && !p.PenaltyKickTarget.isDefined(); }},
  };
  // The loop uses EXPECT and no ASSERT, because an early return would leak the manager and leave
  // the static penalty values changed for whatever test runs next.
  for (Row const& row : rows) {
    // The mode number is part of the label because some analyzers have a row for more than one
    // play mode.
    std::string const name =
        getStringFromEnum(row.id, AnalyzerId::theAnalyzerIdMap, "theAnalyzerIdMap") + " " + std::to_string(row.mode);
    playAs(row.me);
    // Declared before the manager and destroyed at the end of the iteration, after the manager's
    // deletion, so the analyzer's reference to it stays valid.
    AnalyzerPool rowPool;
    auto* manager = new AnalyzerManager(rowPool, formation, worldModel);
    manager->createAnalyzer(row.id);
    // Taken after createAnalyzer, so constructor values outside the analyzer's range, such as the
    // marking distances, are part of the reference.
    std::vector<unsigned char> const started = imageOf(rowPool);
    Situation const s = scene(row.me, row.myPosition, row.mode);
    ::testing::internal::CaptureStderr();
    ::testing::internal::CaptureStdout();
    manager->callAnalyzer(row.id, AnalyzerId::DELIBERATOR, s);
    manager->callAnalyzer(row.id, AnalyzerId::EXECUTOR, s);
    ::testing::internal::GetCapturedStdout();
    ::testing::internal::GetCapturedStderr();
    AnalyzerTemplate const* const analyzer = slotsOf(*manager)[row.id - 1];
    EXPECT_EQ(analyzer->deliberatorCalls, 1) << name;
    EXPECT_EQ(analyzer->executorCalls, 1) << name;
    EXPECT_TRUE(row.published(rowPool)) << name;

    // Everything outside the analyzer's own results is as the constructor left it.
    std::vector<unsigned char> image = imageOf(rowPool);
    ResultRange const range = row.results(rowPool);
    // Puts the constructor's bytes back into the analyzer's own range of the copy. With a range of
    // 16 to 48, bytes 16 to 47 come from started, and any difference still left lies outside the
    // analyzer's results. The pool itself is not changed.
    std::copy(started.begin() + range.begin, started.begin() + range.end, image.begin() + range.begin);
    EXPECT_TRUE(image == started) << name;
    ::testing::internal::CaptureStdout();
    delete manager;
    ::testing::internal::GetCapturedStdout();
    // The penalty analyzers' process-wide values as a new process has them.
    PenaltyStrikerAnalyzer::orderBuilt = false;
    // These are static members that outlive both the manager and the pool. Without the reset, the
    // second penalty striker row, which expects MATE as the taker, would start from the state left
    // by the first, which expects DEF_MIDFIELD.
    PenaltyStrikerAnalyzer::readyCycles = PenaltyStrikerAnalyzer::takenCycles = 0;
    PenaltyGoalieAnalyzer::defenceLineDistance = 12.0;
    PenaltyGoalieAnalyzer::deepOpponentX = 40.0;
    PenaltyGoalieAnalyzer::ballSideSign = 0.0;
  }
}

TEST_F(AnalyzerFrameworkTest, EachPlaceholderCarriesItsId) {
  AnalyzerManager* manager = new AnalyzerManager(pool, shippedFormation(), emptyWorldModel());
  for (int id = 1; id <= 17; ++id) manager->createAnalyzer(static_cast<AnalyzerId::AnalyzerIdEnum>(id));
  std::string const output = summaryOf(manager);
  // Each search starts behind the previous title, so the loop proves the order of the summaries as
  // well as their presence.
  std::size_t from = 0;
  for (std::string const& name : NAMES) {
    // The colon and line break belong to the search text because one name can begin another:
    // without them BREAK_THROUGH would also match the title of BREAK_THROUGH_PASS.
    std::size_t const at = output.find("Summary for Analyzer " + name + ":\n", from);
    ASSERT_NE(at, std::string::npos) << name;
    from = at + 1;
  }
}

TEST_F(AnalyzerFrameworkTest, CallWithoutSituationRunsOnTheNewestOne) {
  WorldModel model;
  // Two situations are needed to show which end of the history is used: cycle 51 and stamp 31 s in
  // the checks below can only come from the one added last.
  model.history.push_back(situationAt(50, UniTime(30, 0)));
  model.history.push_back(situationAt(51, UniTime(31, 0)));
  AnalyzerManager* manager = new AnalyzerManager(pool, shippedFormation(), model);
  manager->createAnalyzer(AnalyzerId::ASSIST);
  // The scripted clock makes each pass 1 ms long.
  clockReadings = {UniTime(0, 0), UniTime(0, 1000000), UniTime(1, 0), UniTime(1, 1000000)};
  ::testing::internal::CaptureStderr();  // no own player in these situations
  manager->callAnalyzer(AnalyzerId::ASSIST, AnalyzerId::DELIBERATOR);
  // The history has not grown, so this call meets the same stamp again and is skipped. The
  // remaining two readings are thus left for the executor pass.
  manager->callAnalyzer(AnalyzerId::ASSIST, AnalyzerId::DELIBERATOR);
  ::testing::internal::GetCapturedStderr();
  manager->callAnalyzer(AnalyzerId::ASSIST, AnalyzerId::EXECUTOR);
  // Refers to an object owned by the manager, so it may be used only until summaryOf deletes the
  // manager at the end.
  AssistAnalyzer const& assist = *manager->theAssistAnalyzer;
  EXPECT_EQ(assist.deliberatorCalls, 1);
  EXPECT_EQ(assist.executorCalls, 1);
  EXPECT_EQ(assist.lastDeliberatorStamp, UniTime(31, 0));
  // A duration above zero matters here: it exceeds the initial longest time of zero, so the
  // recorded cycle moves from -1 to 51 whatever the rule for equal times is.
  EXPECT_EQ(assist.deliberatorMaxCycle, 51);
  EXPECT_EQ(assist.executorMaxCycle, 51);

  struct Case {
    int id;
    int pass;
    std::string text;
  };
  // The overload without a situation must report the same three kinds of error, with the same
  // texts, as the one that is given a situation.
  Case const cases[] = {
      {AnalyzerId::MARK, AnalyzerId::EXECUTOR, "theMarkAnalyzer = NULL!"},
      {AnalyzerId::ASSIST, AnalyzerId::BOTH, "AnalyzerManager::callAnalyzer : unknown PassId"},
      {18, AnalyzerId::DELIBERATOR, "AnalyzerManager::callAnalyzer : unknown AnalyzerId"},
  };
  for (Case const& c : cases) {
    ::testing::internal::CaptureStderr();
    manager->callAnalyzer(static_cast<AnalyzerId::AnalyzerIdEnum>(c.id),
                          static_cast<AnalyzerId::PassIdEnum>(c.pass));
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), errorLine("callAnalyzer", c.text));
  }
  // The analyzers refer to the local model, so the manager has to be deleted before the test body
  // ends.
  summaryOf(manager);
}

}  // namespace
