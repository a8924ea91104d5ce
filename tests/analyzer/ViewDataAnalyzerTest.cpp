// The view-data analyzer: sightings of the opponents' goal and goalie in the world
// model's see situations, and the six-entry histories of the own view.
#include "analyzer/ViewDataAnalyzer.h"
#include "tests/analyzer/AnalyzerTestSupport.h"
#include "tests/support/ErrorOutput.h"

#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

// Drives the analyzer with hand-built situations and reads the results from the analyzer's own
// fields and from the shared pool. Two ways lead in: checkSituation judges one situation for goal
// and goalie, while deliberatorAnalyze and executorAnalyze also scan the world model's history and
// shift the view histories. A new analyzer sets the pool's sighting steps back to -1, so tests
// that need a clean start per row construct one per row. Steps count from a lastStep of -1, which
// makes 0 the first step that causes no gap report.
class ViewDataAnalyzerTest : public AnalyzerTest {
protected:
  void SetUp() override {
    AnalyzerTest::SetUp();
    // The full width of the normal view in degrees; the angles in the tables below are chosen
    // around it. visible_distance is the radius within which things count even outside the cone,
    // as for the goal centre.
    conf->visible_angle = 90.0;
    conf->visible_distance = 3.0;
    conf->worldModelHistory = 20;
    // Puts the posts at y = 7.01 and -7.01, on which the goal rows rest. A fatal failure here ends
    // SetUp before the analyzer exists, and googletest then skips the test body.
    ASSERT_DOUBLE_EQ(Field::theGoalWidth, 14.02);
    analyzer = make<ViewDataAnalyzer>();
  }

  // A situation of the step (time = step) with me at the place, facing faceDir.
  Situation seeing(int step, Vector const& pos, double faceDir, VIEW_WIDTH width = VIEW_NORMAL,
                   bool see = true) const {
    Player me = makePlayer(conf->myId, pos, faceDir);
    me.viewWidth = width;
    Situation s(step, step, PLAY_ON);
    s.setPlayer(me);
    // False stands for a cycle without a see message, which the history scan has to pass over.
    s.seeIntegrated = see;
    return s;
  }
  static Player goalieAt(Vector const& pos) {
    Player goalie = makePlayer(OPPONENT_1, pos, 180.0);
    goalie.goalie = true;
    return goalie;
  }
  // The pool keeps its histories as lists; a vector can be compared with a braced row of expected
  // values.
  template <typename T>
  static std::vector<T> entries(std::list<T> const& history) {
    return std::vector<T>(history.begin(), history.end());
  }

  std::unique_ptr<ViewDataAnalyzer> analyzer;
};

TEST_F(ViewDataAnalyzerTest, ConstructorStartValues) {
  EXPECT_EQ(analyzer->id, AnalyzerId::VIEW_DATA);
  EXPECT_EQ(pool.OpponentGoalLastSeen, -1);
  EXPECT_EQ(pool.OpponentGoalieLastSeen, -1);
  EXPECT_EQ(pool.ViewHistoryLength, 5);
  EXPECT_EQ(analyzer->positionHistory, std::vector<Vector>(6, Vector(0.0, 0.0)));
  EXPECT_EQ(analyzer->seenHistory, std::vector<bool>(6, false));
  EXPECT_EQ(analyzer->lastStep, -1);
  EXPECT_EQ(analyzer->lastChangeCount, -1);
}

TEST_F(ViewDataAnalyzerTest, GoalNeedsCentreAndAPostInConeOrRange) {
  struct Row {
    std::string name;
    Vector pos;
    double faceDir;
    VIEW_WIDTH width;
    bool seen;
  };
  // With the goal line at x = 52.5, a player at x = 40 has the posts about 29 degrees off its
  // front. From x = 50 they are about 70 degrees off and 7.4 m away, so only the wide view takes
  // them in. From x = 51, facing 90, the centre is 1.5 m away and one post about 12 degrees off.
  std::vector<Row> const rows = {
      {"in front, normal view", Vector(40.0, 0.0), 0.0, VIEW_NORMAL, true},
      {"close, narrow: posts outside and out of range", Vector(50.0, 0.0), 0.0, VIEW_NARROW, false},
      {"close, wide", Vector(50.0, 0.0), 0.0, VIEW_WIDE, true},
      {"centre in range, post in the cone", Vector(51.0, 0.0), 90.0, VIEW_NORMAL, true},
      {"looking away", Vector(40.0, 0.0), 180.0, VIEW_WIDE, false},
      {"face direction unknown", Vector(40.0, 0.0), UNDEF_DOUBLE, VIEW_NORMAL, false},
  };
  for (Row const& row : rows) {
    SCOPED_TRACE(row.name);
    // Without the reset to -1 by the constructor, the 42 of a seen row would remain in the pool
    // for the next unseen one.
    ViewDataAnalyzer fresh(pool, formation, worldModel);
    std::string const errors = stderrOf([&] { fresh.checkSituation(seeing(42, row.pos, row.faceDir, row.width)); });
    EXPECT_EQ(fresh.goalSeen, row.seen);
    EXPECT_EQ(pool.OpponentGoalLastSeen, row.seen ? 42 : -1);
    EXPECT_EQ(errors, "");
  }
}

TEST_F(ViewDataAnalyzerTest, GoalieNeedsConeAndRange) {
  struct Row {
    std::string name;
    Vector goalie;
    double faceDir;
    bool seen;
  };
  // Unlike the goal, the goalie needs both conditions: 2.2 m away and 27 degrees off counts, but
  // 11 m straight ahead does not.
  std::vector<Row> const rows = {{"near, in the cone", Vector(42.0, 1.0), 0.0, true},
                                 {"far, in the cone", Vector(51.0, 0.0), 0.0, false},
                                 {"near, behind", Vector(42.0, 1.0), 180.0, false}};
  for (Row const& row : rows) {
    SCOPED_TRACE(row.name);
    ViewDataAnalyzer fresh(pool, formation, worldModel);
    Situation s = seeing(42, Vector(40.0, 0.0), row.faceDir);
    s.setPlayer(goalieAt(row.goalie));
    fresh.checkSituation(s);
    EXPECT_EQ(fresh.goalieSeen, row.seen);
    EXPECT_EQ(pool.OpponentGoalieLastSeen, row.seen ? 42 : -1);
  }
}

TEST_F(ViewDataAnalyzerTest, ScanTakesTheNewestSeeSituationOfTheKeptHistory) {
  Situation withGoalie = seeing(3, Vector(40.0, 0.0), 0.0);
  withGoalie.setPlayer(goalieAt(Vector(42.0, 1.0)));
  worldModel.history.push_back(withGoalie);
  worldModel.history.push_back(seeing(4, Vector(40.0, 0.0), 0.0));
  worldModel.history.push_back(seeing(5, Vector(40.0, 0.0), 0.0));
  worldModel.history.push_back(seeing(6, Vector(40.0, 0.0), 0.0, VIEW_NORMAL, false));  // no see message
  stderrOf([&] { analyzer->deliberatorAnalyze(worldModel.situation()); });  // the first call, late
  // Step 6 is newer but has no see message. Goal and goalie are searched separately: steps 4 and 5
  // show no goalie, so that search goes on back to 3.
  EXPECT_EQ(pool.OpponentGoalLastSeen, 5);
  EXPECT_EQ(pool.OpponentGoalieLastSeen, 3);

  // Sightings older than the kept history are not found; the steps keep their values.
  conf->worldModelHistory = 3;
  Situation goalieOnly = seeing(10, Vector(0.0, 0.0), 180.0);
  goalieOnly.setPlayer(goalieAt(Vector(0.0, 2.0)));
  worldModel.history.push_front(goalieOnly);
  // The situation passed in would itself show the goal at step 7; the result stays 5 because the
  // scan reads worldModel.history.
  analyzer->deliberatorAnalyze(seeing(7, Vector(0.0, 0.0), 0.0));
  EXPECT_EQ(pool.OpponentGoalLastSeen, 5);
  EXPECT_EQ(pool.OpponentGoalieLastSeen, 3);
}

TEST_F(ViewDataAnalyzerTest, HistoriesKeepStepsBackOverAGap) {
  std::string errors;
  for (int step : {0, 1, 3})
    errors += stderrOf([&] { analyzer->deliberatorAnalyze(seeing(step, Vector(10.0 + step, 0.0), 5.0 * step)); });
  EXPECT_EQ(errors, errorLine("calculate", "ViewDataAnalyzer::calculate was not called in 2 timeSteps"));
  std::vector<double> xs;
  for (Vector const& v : pool.MyPositionHistory) xs.push_back(v.x);
  // Step 3 lies two after step 1, so 11 and 10 move from places 0 and 1 to 2 and 3. Place 1, the
  // skipped step 2, keeps its old 10, and only its seen flag, cleared below, tells that the value
  // is not a sighting.
  EXPECT_EQ(xs, (std::vector<double>{13.0, 10.0, 11.0, 10.0, 0.0, 0.0}));
  EXPECT_EQ(entries(pool.FaceDirHistory), (std::vector<double>{15.0, 0.0, 5.0, 0.0, 0.0, 0.0}));
  EXPECT_EQ(entries(pool.PositionSeenHistory), (std::vector<bool>{true, false, true, true, false, false}));
  EXPECT_EQ(entries(pool.ViewWidthHistory).front(), 90.0);
  EXPECT_EQ(analyzer->lastStep, 3);

  // A first calculation late in the game: nothing moves, five lines, see flags 1 to 5 cleared.
  ViewDataAnalyzer late(pool, formation, worldModel);
  // Set to true beforehand, so that the cleared flags can be told from the start values.
  late.seenHistory.assign(6, true);
  errors = stderrOf([&] { late.deliberatorAnalyze(seeing(100, Vector(1.0, 2.0), 0.0)); });
  // The gap of 2 above gave one line; this one of 101 stops at five.
  std::string fiveLines;
  for (int k = 0; k < 5; ++k)
    fiveLines += errorLine("calculate", "ViewDataAnalyzer::calculate was not called in 101 timeSteps");
  EXPECT_EQ(errors, fiveLines);
  EXPECT_EQ(late.seenHistory, (std::vector<bool>{true, false, false, false, false, false}));
  EXPECT_EQ(late.positionHistory[1], Vector(0.0, 0.0));
}

TEST_F(ViewDataAnalyzerTest, ExecutorRunsOnlyOnAChangedSituation) {
  Situation s = seeing(0, Vector(10.0, 0.0), 0.0);
  analyzer->deliberatorAnalyze(s);
  int const counter = s.changeCounter;
  EXPECT_EQ(analyzer->lastChangeCount, counter);
  // Written directly, the new time leaves changeCounter as it was, so the executor pass skips the
  // situation although its step is new.
  s.simStep = s.time = 1;
  analyzer->executorAnalyze(s);
  EXPECT_EQ(analyzer->lastStep, 0);

  s.setPlayer(makePlayer(conf->myId, Vector(12.0, 0.0), 0.0));
  analyzer->executorAnalyze(s);
  EXPECT_EQ(analyzer->lastStep, 1);
  EXPECT_EQ(pool.MyPositionHistory.front(), Vector(12.0, 0.0));
  // The executor pass calculates but does not store the new count; the remembered one is still the
  // deliberator's.
  EXPECT_EQ(analyzer->lastChangeCount, counter);
}

}  // namespace
