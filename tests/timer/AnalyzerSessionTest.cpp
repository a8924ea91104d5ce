// The recorded synchronous session played with the analyzers of the game situation
// attached: every think answered, every pool number finite, every analyzer run.
#include "analyzer/AnalyzerPool.h"
#include "analyzer/AnalyzerTemplate.h"
#include "analyzer/GamePlayAnalyzer.h"
#include "analyzer/OutPlayAnalyzer.h"
#include "analyzer/StandardSituationAnalyzer.h"
#include "analyzer/ViewDataAnalyzer.h"
#include "support/player/TimerRig.h"
#include "timer/SyncModeTimer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using Channel = FakeServer::Channel;
using Millis = std::chrono::milliseconds;

// Builds a dash option that carries one analyzer element per name, placed before the neck control,
// so that the session runs with them attached.
std::string probeWithAnalyzers() {
  std::string analyzers;
  for (char const* name : {"INTERCEPT", "GAMEPLAY", "OUTPLAY", "VIEW_DATA", "STANDARD_SITUATION"})
    analyzers += std::string("<analyzer name=\"") + name + "\" caller-pass=\"BOTH\"/>";
  return "<basic-option name=\"dash\" type=\"timerProbeDash\" say-strategy=\"BALL\">" + analyzers +
         "<neck-control behavior=\"TO_BALL\"/></basic-option>";
}

TEST(AnalyzerSession, GameSituationAnalyzersPlayTheRecordedSession) {
  FakeServer server;
  TimerRig rig(server, probeWithAnalyzers());
  SyncModeTimer timer(*rig.sensors, *rig.effectors, *rig.behavior, *rig.worldModel);
  LoopThread loop(timer);
  // The player speaks first. Its (synch_see) shows that the loop is running and gives the server
  // the address to replay to.
  ASSERT_TRUE(server.waitFor(TextMatch::exact("(synch_see)"), Millis(10000)).has_value());
  std::vector<std::string> const session = synchSessionUntilTimeOver();
  // Counted from the recording itself, so the expected number of answers follows the session when
  // that changes.
  std::size_t const thinks = countOf(session, "(think)");
  EXPECT_TRUE(server.replayTexts(session, FakeServer::ReplayOptions(Channel::Main, "(think)",
                                                                    TextMatch::exact("(done)"), Millis(10000))));
  // The session runs to time_over, which ends the loop. Joining first also means that the pool and
  // the counters below are no longer being written while they are read.
  EXPECT_TRUE(loop.join(Millis(10000)));
  // Takes in datagrams still queued, so that a surplus (done) would be counted and break the
  // equality.
  server.drain();
  EXPECT_EQ(countOf(server.receivedTexts(), "(done)"), thinks);

  AnalyzerPool& pool = rig.behavior->analyzerPool;
  // The map holds pointers, and symbols without a number behind them are null and skipped. A NaN
  // or an infinity is reported under its symbol.
  for (auto const& entry : pool.theAnalyzerDoubleSymbolMap)
    if (entry.second != nullptr) { EXPECT_TRUE(std::isfinite(*entry.second)) << entry.first; }
  AnalyzerManager const& manager = rig.behavior->analyzerManager;
  std::vector<std::pair<char const*, AnalyzerTemplate const*>> const analyzers = {
      {"GAMEPLAY", manager.theGamePlayAnalyzer},
      {"OUTPLAY", manager.theOutPlayAnalyzer},
      {"VIEW_DATA", manager.theViewDataAnalyzer},
      {"STANDARD_SITUATION", manager.theStandardSituationAnalyzer}};
  for (auto const& analyzer : analyzers) {
    // Ends the test on a missing analyzer, because the next check reads through the pointer.
    ASSERT_NE(analyzer.second, nullptr) << analyzer.first;
    // A bound far above a few calls shows that the analyzer kept running through the session and
    // not just at its start.
    EXPECT_GT(analyzer.second->deliberatorCalls, 250) << analyzer.first;
  }
}

}  // namespace
