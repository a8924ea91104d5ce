// The player-type substitution before kick-off: when the step waits, the type
// tables, the scores and the random search. The search's clock counts from the
// program's start: these tests move that start 20 s back, so that every search
// ends at its first clock check (100,000 attempts).
#include "CoachTestSupport.h"

#include "coach/Coach.h"
#include "coach/Configuration.h"
#include "coach/Globals.h"
#include "coach/PlayerTypes.h"
#include "coach/Substitute.h"
#include "coach/WorldModel.h"
#include "common/UniTime.h"
#include "support/ErrorOutput.h"

#include <gtest/gtest.h>

#include <iomanip>
#include <iostream>
#include <list>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <string>

namespace {

// Starts each test with all conditions for the search met: types counted as received, a view seen
// and a fresh world model. A test then takes away just the condition it is about.
class SubstitutionTest : public CoachTest {
protected:
  void SetUp() override {
    CoachTest::SetUp();
    // The start time is static and outlives the test, so it is saved here and put back in
    // TearDown.
    startedAt = UniTime::startTime;
    UniTime::startTime = UniTime::now() - UniTime(20, 0);
    globalConf.host = "127.0.0.1";
    globalPlayerTypes.init();
    // No type message arrives in these tests; the counter alone tells the step that the tables are
    // complete.
    globalPlayerTypes.receivedPlayerTypes = PlayerTypes::TYPE_COUNT;
    startWorldModel(0);
    coach = std::make_unique<Coach>(globalConf);
    coach->sensors.seeGlobalReceived = true;
  }

  void TearDown() override {
    UniTime::startTime = startedAt;
    CoachTest::TearDown();
  }

  // The step's result, with what it wrote to stdout and stderr.
  bool step(std::string& out, std::string& err) {
    // The two captures nest because they hold different streams. Both strings are overwritten on
    // each call, so a test sees the output of its latest step only.
    bool result = false;
    testing::internal::CaptureStdout();
    err = stderrOf([&] { result = coach->substitutionBeforeKickOff(); });
    out = testing::internal::GetCapturedStdout();
    return result;
  }

  UniTime startedAt;
  std::unique_ptr<Coach> coach;
};

// Each block mends the condition it broke before the next one breaks another, so every refusal has
// a single cause.
TEST_F(SubstitutionTest, StepWaitsForTypesViewAndTeam) {
  std::string out;
  std::string err;
  // One type short of the 18 needed: the step refuses without a word, whereas the later refusals
  // give a reason.
  globalPlayerTypes.receivedPlayerTypes = 17;
  EXPECT_FALSE(step(out, err));
  EXPECT_EQ(out + err, "");

  globalPlayerTypes.receivedPlayerTypes = 18;
  coach->sensors.seeGlobalReceived = false;
  EXPECT_FALSE(step(out, err));
  EXPECT_EQ(out, "Coach hat noch nichts gesehen\n");
  coach->sensors.seeGlobalReceived = true;

  std::list<Player>& players = globalWorldModel.situation(0)->players;
  // Own ids are the shirt number plus 11, so 22 is number 11, the last player of a full team.
  players.remove_if([](Player const& p) { return p.id == 22; });
  EXPECT_FALSE(step(out, err));
  EXPECT_EQ(out, "Es sind noch nicht alle Spieler angemeldet --> Es wird noch nicht gewechselt\n");
  EXPECT_EQ(err, "Situation::playerWithId --> No player with id = 22 in situation!\n");
  globalConf.numberOfOwnPlayers = 10;  // a team of ten is complete with number 10
  EXPECT_TRUE(step(out, err));
  EXPECT_TRUE(coach->substitutionDone);
}

// The play mode alone blocks the step here, as everything else is ready. Three rounds show that
// the refusal repeats silently and does not mark the substitution as done.
TEST_F(SubstitutionTest, NoSearchOnceTheGameHasStarted) {
  globalWorldModel.situation(0)->playMode = KICK_OFF_L;
  std::string out;
  std::string err;
  for (int cycle = 0; cycle < 3; ++cycle) {
    EXPECT_FALSE(step(out, err));
    EXPECT_EQ(out + err, "");
  }
  EXPECT_FALSE(coach->substitutionDone);
}

// With identical types every assignment scores the same as the standard type everywhere, so no
// draw can improve on the first and the gain is exactly 1.
TEST_F(SubstitutionTest, EqualTypesKeepTheFirstAssignmentWithGainOne) {
  std::string out;
  std::string err;
  ASSERT_TRUE(step(out, err));
  EXPECT_EQ(err, "");
  std::vector<std::string> const lines = linesOf(out);
  ASSERT_GT(lines.size(), 40u);
  EXPECT_EQ(lines[0], "Type\tMaxVel\tStamInc\tDecay\tInertia\tDPR\tSize\tMargin\tRand\tXTRStam\tEfMax\tEfMin");
  EXPECT_EQ(lines[1], "0\t1.200000\t45.000000\t0.400000\t5.000000\t0.006000\t0.300000\t0.700000\t0.100000\t0.000000"
                      "\t1.000000\t0.600000");
  EXPECT_EQ(lines[19], "Type\tRange\tMaxVel\tMaxVelMinStam\tStam/Cycle\tDist15\tDist60\tTurn35\tTurn135");
  // 28 characters cover the type and its first three values; the rest of the row is not compared.
  EXPECT_EQ(lines[20].substr(0, 28), "0\t1.085000\t1.000000\t0.450000");
  EXPECT_EQ(lines[38], "KICK_RANGE");
  // Equal values are ranked in reverse: type 0 gets place 17 and type 17 gets place 0.
  EXPECT_EQ(lines[39], "PLAYER_TYPE:\t0\tVALUE:\t1.085000\tPLATZIERUNG:\t17");
  EXPECT_EQ(lines[56], "PLAYER_TYPE:\t17\tVALUE:\t1.085000\tPLATZIERUNG:\t0");
  for (char const* heading : {"MAX_POSSIBLE_VEL", "MAX_POSSIBLE_VEL_WITH_MIN_STAMINA", "STAMINA_CONSUME_PER_CYCLE",
                              "MAX_DIST_AFTER_STEPS_15", "MAX_DIST_AFTER_STEPS_60", "STEPS_FOR_TURN_35"}) {
    // The newline after the heading matters: without it MAX_POSSIBLE_VEL would also match the
    // longer heading that begins with it, and the count would be 2.
    EXPECT_EQ(countOf(out, std::string("\n\n") + heading + "\n"), 1u) << heading;
  }
  EXPECT_NE(out.find("\n\nSTEPS_FOR_TURN_135\nPLAYER_TYPE:\t0\tVALUE:\t2\nPLAYER_TYPE:\t1\tVALUE:\t2\n"),
            std::string::npos);
  EXPECT_NE(out.find("PLAYER_TYPE:\t17\tVALUE:\t2\n"
                     "Ermittle die beste Auswechslungszuordnung\n"
                     "Spielertyp 0 kommt fuer Auswechslungen nicht in Frage --> zu lahm (1.000000)\tchoiceCount\t1\n"
                     "Formationgain: 1.000000\n"),
            std::string::npos)
      << out;
  // The time has to begin with a 2 because the fixture moved the program's start back by 20 s,
  // which leaves almost 10 s for the test itself.
  std::regex const change(
      "Change Player ([0-9]+) to Type ([0-9]+)\tZeit\t2[0-9]\\.[0-9]{9}\tTestdurchlaeufe\t([0-9]+)");
  // The changes are the last thing printed, one line for each of the ten players.
  std::vector<std::string> const tail(lines.end() - 10, lines.end());
  std::set<int> types;
  auto queued = coach->substitutionQueue.begin();
  // Stops the test on a short queue, since the loop below steps the iterator ten times without
  // looking for the end.
  ASSERT_EQ(coach->substitutionQueue.size(), 10u);
  for (int number = 1; number <= 10; ++number, ++queued) {
    std::smatch match;
    ASSERT_TRUE(std::regex_match(tail[number - 1], match, change)) << tail[number - 1];
    EXPECT_EQ(std::stoi(match[1]), number);
    int const type = std::stoi(match[2]);
    // Of the 18 types, 0 and 17 must not be handed out.
    EXPECT_GE(type, 1);
    EXPECT_LE(type, 16);
    types.insert(type);
    // The search can only end where it reads the clock, so the attempts are a multiple of that
    // interval. All ten lines carry the same final count.
    EXPECT_EQ(std::stol(match[3]) % Substitute::ATTEMPTS_PER_CLOCK_CHECK, 0);
    EXPECT_EQ(std::stol(match[3]), Substitute::attemptCount);
    EXPECT_EQ(queued->kind, CHANGE_PLAYER_TYPE);
    // Number 1 is id 12 and number 10 is id 21. The queue holds the id, while the command text
    // uses the number.
    EXPECT_EQ(queued->player, number + 11);
    EXPECT_EQ(queued->value, type);
    // The terminating zero byte belongs to the command string and counts in the comparison.
    EXPECT_EQ(queued->commandString(),
              "(change_player_type " + std::to_string(number) + " " + std::to_string(type) + ")" + '\0');
  }
  // Ten players with ten different types: no type is given out twice.
  EXPECT_EQ(types.size(), 10u);

  // Once per program: the queue is reported until it is sent, then nothing.
  EXPECT_TRUE(step(out, err));
  EXPECT_EQ(out, "");
  // Emptying the queue stands in for sending it. The step then returns false and does not search
  // again.
  coach->substitutionQueue.clear();
  EXPECT_FALSE(step(out, err));
  EXPECT_EQ(out, "");
}

// A single score is the sum of weight times feature value. An assignment's score adds, for each
// position, its weight times the score of its type divided by that of type 0.
TEST_F(SubstitutionTest, ScoresAreWeightedRelativeToTypeZero) {
  Substitute substitute;
  PlayerTypes& types = globalPlayerTypes;
  types.featureValues[5][2] = 2.0;  // twice the distance after 15 dashes
  types.featureValues[5][6] = 0.5;
  // Position 0: features 2, 6, 7 weigh 1, 1.5, 1.
  EXPECT_DOUBLE_EQ(substitute.val(0, 0, Substitute::featureWeights), 1 + 1.5 * types.featureValues[0][6] + 1);
  // 1 x 2.0 + 1.5 x 0.5 + 1 x 1 = 3.75.
  EXPECT_DOUBLE_EQ(substitute.val(0, 5, Substitute::featureWeights), 2 + 0.75 + 1);
  types.featureValues[5][2] = 7.0;  // cached for the search
  EXPECT_DOUBLE_EQ(substitute.val(0, 5, Substitute::featureWeights), 2 + 0.75 + 1);

  Substitute::Search search{};
  substitute.startSearch(search);
  // With type 0 everywhere each ratio is 1, so the reference is the plain sum of the ten position
  // weights, 9.3.
  double const weightSum = 1 + 1 + 1 + 0.95 + 0.95 + 1 + 0.9 + 0.9 + 0.8 + 0.8;
  EXPECT_NEAR(search.referenceScore, weightSum, 1e-12);
  // Only position 0 departs from the standard type. Its weight is 1, so its share of 1 is replaced
  // by 8.75 / base0, where 8.75 already contains the new 7 instead of the cached 2.
  int const assignment[10] = {5, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  double const base0 = search.base[0];
  EXPECT_NEAR(substitute.val(assignment, Substitute::playerWeights, Substitute::featureWeights, search.base),
              weightSum - 1 + (7 + 0.75 + 1) / base0, 1e-12);
  // A zero base would mean dividing by zero; the position drops out of the sum instead, leaving
  // 9.3 - 1 = 8.3.
  search.base[0] = 0.0;  // left out
  EXPECT_NEAR(substitute.val(assignment, Substitute::playerWeights, Substitute::featureWeights, search.base),
              weightSum - 1, 1e-12);
}

// A type is too slow when its speed is not above 0.95 times that of type 0. Five slow types are
// set up, but type 0 takes the first of the four reports, so 8 and 10 go unmentioned.
TEST_F(SubstitutionTest, SlowTypesAreReportedFourTimesAtMost) {
  PlayerTypes& types = globalPlayerTypes;
  for (int t : {2, 4, 6, 8, 10}) {
    // The speed comparison uses a derived value, so the dependent parameters are recalculated
    // after every change to the raw one.
    types.player_speed_max[t] = 0.9;
    types.calculateDependentParameters(t);
  }
  types.player_speed_max[3] = 0.951;  // 0.951 > 0.95 x 1.0
  types.calculateDependentParameters(3);
  std::list<Action> queue;
  Substitute substitute;
  testing::internal::CaptureStdout();
  // The expected text has six decimals and the stream keeps its format between tests, so the
  // format is set here explicitly.
  std::cout << std::fixed << std::setprecision(6);
  substitute.getSubstitutions(queue, 0);
  std::string const out = testing::internal::GetCapturedStdout();
  std::string const tail = " kommt fuer Auswechslungen nicht in Frage --> zu lahm (";
  // Searching backwards from position 0 can only match at the very beginning, so this is a prefix
  // test. The gain following directly after type 6 proves that no fifth report came.
  EXPECT_EQ(out.rfind("Spielertyp 0" + tail + "1.000000)\tchoiceCount\t1\n"
                      "Spielertyp 2" + tail + "0.900000)\tchoiceCount\t2\n"
                      "Spielertyp 4" + tail + "0.900000)\tchoiceCount\t3\n"
                      "Spielertyp 6" + tail + "0.900000)\tchoiceCount\t4\n"
                      "Formationgain: ",
                      0),
            0u)
      << out;
  // The search itself still draws from all types 1 to 16.
  EXPECT_EQ(queue.size(), 10u);
}

// Scores the queued assignment a second time and compares the result with the printed gain, so the
// queue must hold the very assignment that the gain was reported for.
TEST_F(SubstitutionTest, RecordedTypesGainWhatTheQueuedAssignmentScores) {
  loadRecordedParameters("normal/coach.txt");
  Substitute substitute;
  std::list<Action> queue;
  testing::internal::CaptureStdout();
  std::cout << std::fixed << std::setprecision(6);
  substitute.getSubstitutions(queue, 0);
  std::string const out = testing::internal::GetCapturedStdout();
  std::size_t const at = out.find("Formationgain: ");
  ASSERT_NE(at, std::string::npos);
  // 15 is the length of the searched label; the conversion stops at the first character after the
  // number.
  double const gain = std::stod(out.substr(at + 15));
  int assignment[10];
  int position = 0;
  // The queue runs in order of player numbers, so the first action belongs to position 0.
  for (Action const& action : queue) assignment[position++] = action.value;
  Substitute::Search search{};
  substitute.startSearch(search);
  double const score = substitute.val(assignment, Substitute::playerWeights, Substitute::featureWeights, search.base);
  // The gain was printed with six decimals, so rounding alone can account for a difference of up
  // to 0.0000005.
  EXPECT_NEAR(gain, score / search.referenceScore, 1e-6);
  EXPECT_GT(gain, 1.0);  // of 100,000 draws some beat the standard type
}

}  // namespace
