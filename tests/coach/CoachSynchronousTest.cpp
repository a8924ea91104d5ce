// The coach as a process against a scripted synchronous server before
// kick-off: the substitution of player types and the situation message.
#include "CoachTestSupport.h"

#include "support/FakeServer.h"
#include "support/ProcessRunner.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

using Channel = FakeServer::Channel;
using Millis = std::chrono::milliseconds;
using Step = FakeServer::Step;

// The search may take until 7 s after the coach's start (longer in a sanitised build).
Millis const SEARCH_CYCLE(20000);
// Bounds the wait for ordinary answers, where no search for the best types is running.
Millis const CYCLE(5000);

// The own team with the numbers 1 to `last` (the goalie first) and the
// opponents 1 to `opponents`, all inside the field in the server's frame.
std::string teamView(int time, int last, int opponents, std::string const& extra = "") {
  // Player n of the own team stands at (-50 + 4n, 30 - 5n), so number 1 is at (-46, 25) and number
  // 11 at (-6, -25). The opponents mirror this through the centre: number 1 at (46, -25), number
  // 11 at (6, 25). The ball rests on the centre spot.
  std::vector<std::string> players;
  for (int number = 1; number <= last; ++number) {
    players.push_back("((p \"Velmora\" " + std::to_string(number) + (number == 1 ? " goalie" : "") + ") " +
                      std::to_string(-50 + 4 * number) + " " + std::to_string(30 - 5 * number) + " 0 0 0 0)");
  }
  for (int number = 1; number <= opponents; ++number) {
    players.push_back("((p \"Opp\" " + std::to_string(number) + (number == 1 ? " goalie" : "") + ") " +
                      std::to_string(50 - 4 * number) + " " + std::to_string(-30 + 5 * number) + " 0 0 0 0)");
  }
  // An empty text would still add a separating blank to the message, so it is left out.
  if (!extra.empty()) players.push_back(extra);
  return seeGlobal(time, "0 0 0 0", players);
}

// Each test calls start() first, then cycle() once per simulated server step, and finish() last,
// which ends the process and checks its exit.
class CoachSynchronousTest : public testing::Test {
protected:
  // Starts the coach, answers its init on the left side and sends the
  // recorded synchronous parameters with the first `types` player types.
  void start(std::size_t types) {
    server.requireNul = false;
    // The port comes from the running server object, and the file has to be in place before the
    // process starts in that folder.
    writeCoachSettings(dir, server.port());
    coach = std::make_unique<ProcessRunner>(KIV_COACH_PATH, std::vector<std::string>{"-host", "127.0.0.1"},
                                            ProcessOptions(dir.path()));
    ASSERT_TRUE(server.run({Step(TextMatch::exact(COACH_INIT_TEXT), "(init l ok)", Channel::Reply, COACH_START_WAIT)}));
    std::vector<std::string> parameters = recordedMessages("synch/coach.txt", "(server_param");
    ASSERT_EQ(parameters.size(), 1u);
    // Guards the recording: without this mode the exchange of "(think)" and "(done)" would not be
    // the thing tested.
    ASSERT_NE(parameters[0].find("(synch_mode 1)"), std::string::npos);
    parameters.push_back(recordedMessages("synch/coach.txt", "(player_param")[0]);
    std::vector<std::string> const recordedTypes = recordedMessages("synch/coach.txt", "(player_type");
    ASSERT_EQ(recordedTypes.size(), 18u);
    // Cuts the list from the end: 17 sends types 0 to 16 and leaves out type 17. The size check
    // above keeps `types` up to 18 within the list.
    parameters.insert(parameters.end(), recordedTypes.begin(), recordedTypes.begin() + types);
    for (std::string const& text : parameters) server.send(text, Channel::Reply);
    // Waiting for this message here keeps it out of what the first cycle() collects.
    ASSERT_TRUE(server.waitFor(TextMatch::prefix("(eye on)"), CYCLE));
  }

  // One cycle: the texts, "(think)"; what the coach sent before its "(done)".
  std::vector<std::string> cycle(std::vector<std::string> const& texts, Millis deadline = CYCLE) {
    // Anything still pending is taken in before `first` is set, so that a late message is not
    // counted for the new cycle.
    server.drain();
    std::size_t const first = server.received().size();
    for (std::string const& text : texts) server.send(text, Channel::Reply);
    server.send("(think)", Channel::Reply);
    EXPECT_TRUE(server.waitFor(TextMatch::exact("(done)"), deadline)) << "no done";
    std::vector<std::string> sent;
    for (std::size_t i = first; i < server.received().size(); ++i) {
      // The comparison uses the text, but the raw bytes are returned, because the tests also check
      // the NUL characters that end a command.
      if (server.received()[i].text != "(done)") sent.push_back(server.received()[i].bytes);
    }
    return sent;
  }

  // Runs one cycle with the given messages, then three with the complete team. The caller thus
  // decides what the coach knows before it sees eleven players.
  void expectNoSubstitution(std::vector<std::string> const& beforeTheTeam) {
    EXPECT_TRUE(cycle(beforeTheTeam).empty());
    for (int time = 0; time < 3; ++time) EXPECT_TRUE(cycle({teamView(time, 11, 1)}).empty()) << time;
    ProcessResult const& result = finish(3);
    // "Ermittle" opens the report of the search and the other text the report of an incomplete
    // team. With both absent the substitution was not even considered, rather than tried without a
    // result.
    EXPECT_EQ(result.out.find("Ermittle"), std::string::npos);
    EXPECT_EQ(result.out.find("Es sind noch nicht alle"), std::string::npos);
  }

  // The referee's time_over makes the coach end by itself; a status other than 0 or a death by
  // signal fails the test.
  ProcessResult const& finish(int time) {
    server.send("(hear " + std::to_string(time) + " referee time_over)", Channel::Reply);
    ProcessResult const& result = coach->wait(Millis(30000));
    EXPECT_TRUE(result.exited) << result.describe();
    EXPECT_EQ(result.exitStatus, 0) << result.describe();
    return result;
  }

  FakeServer server;
  TempDir dir;
  std::unique_ptr<ProcessRunner> coach;
};

// Goes through the stages in order: a cycle without any view, one with ten own players, one with
// all eleven. Only the third may bring commands.
TEST_F(CoachSynchronousTest, SubstitutionOnceTheWholeTeamIsThereBeforeKickOff) {
  start(18);
  EXPECT_TRUE(cycle({}).empty());
  EXPECT_TRUE(cycle({teamView(0, 10, 1)}).empty());
  std::vector<std::string> const changes = cycle({teamView(0, 11, 1)}, SEARCH_CYCLE);
  ASSERT_EQ(changes.size(), 10u);
  // The two NUL characters are appended as chars, since a NUL inside the literal would end the
  // pattern early.
  std::regex const command(std::string("\\(change_player_type ([0-9]+) ([0-9]+)\\)") + '\0' + '\0');
  std::set<int> types;
  // The commands come in the order of the numbers 1 to 10; number 11 gets none.
  for (int number = 1; number <= 10; ++number) {
    std::smatch match;
    ASSERT_TRUE(std::regex_match(changes[number - 1], match, command)) << changes[number - 1];
    EXPECT_EQ(std::stoi(match[1]), number);
    int const type = std::stoi(match[2]);
    // Eighteen types, 0 to 17, were sent, yet 0 and 17 must not be chosen.
    EXPECT_TRUE(type >= 1 && type <= 16) << type;
    types.insert(type);
  }
  // A set of ten means that no type was given to two players.
  EXPECT_EQ(types.size(), 10u);
  for (int number = 1; number <= 10; ++number) {
    // The server's receipt of each change.
    server.send("(ok change_player_type " + std::to_string(number) + " 1)", Channel::Reply);
  }
  // The same view again, the kick-off and the first running cycle must all stay silent: the
  // substitution happens once.
  EXPECT_TRUE(cycle({teamView(0, 11, 1)}).empty());
  EXPECT_TRUE(cycle({"(hear 0 referee kick_off_l)", teamView(0, 11, 1)}).empty());
  EXPECT_TRUE(cycle({teamView(1, 11, 1)}).empty());

  ProcessResult const& result = finish(2);
  std::string const& out = result.out;
  EXPECT_EQ(countOf(out, "Coach hat noch nichts gesehen\n"), 1u);
  EXPECT_EQ(countOf(out, "Es sind noch nicht alle Spieler angemeldet --> Es wird noch nicht gewechselt\n"), 1u);
  // Compared as a whole, so one further line of error output fails the test.
  EXPECT_EQ(result.err, "Situation::playerWithId --> No player with id = 22 in situation!\n");
  std::string const header = "Type\tMaxVel\tStamInc\tDecay\tInertia\tDPR\tSize\tMargin\tRand\tXTRStam\tEfMax\tEfMin\n";
  std::size_t const tables = out.find(header);
  ASSERT_NE(tables, std::string::npos) << out;
  std::vector<std::string> const lines = linesOf(out.substr(tables));
  for (int type = 0; type < 18; ++type) EXPECT_EQ(lines[1 + type].rfind(std::to_string(type) + "\t", 0), 0u) << type;
  for (char const* heading : {"\nKICK_RANGE\n", "\nMAX_POSSIBLE_VEL\n", "\nMAX_POSSIBLE_VEL_WITH_MIN_STAMINA\n",
                              "\nSTAMINA_CONSUME_PER_CYCLE\n", "\nMAX_DIST_AFTER_STEPS_15\n",
                              "\nMAX_DIST_AFTER_STEPS_60\n", "\nSTEPS_FOR_TURN_35\n", "\nSTEPS_FOR_TURN_135\n"}) {
    EXPECT_EQ(countOf(out, heading), 1u) << heading;
  }
  EXPECT_EQ(countOf(out, "\nErmittle die beste Auswechslungszuordnung\n"
                         "Spielertyp 0 kommt fuer Auswechslungen nicht in Frage --> zu lahm ("),
            1u);
  EXPECT_EQ(countOf(out, "\nFormationgain: "), 1u);
  // Time and number of trials differ from run to run, so their form is checked and not their
  // value.
  std::regex const line("Change Player ([0-9]+) to Type ([0-9]+)\tZeit\t[0-9]+\\.[0-9]{9}\tTestdurchlaeufe\t[0-9]+");
  int number = 0;
  for (std::string const& text : linesOf(out)) {
    std::smatch match;
    if (!std::regex_match(text, match, line)) continue;
    ++number;
    EXPECT_EQ(std::stoi(match[1]), number);
    // The log and the command sent must name the same pair of player and type, in the same order.
    EXPECT_EQ("(change_player_type " + std::string(match[1]) + " " + std::string(match[2]) + ")" + '\0' + '\0',
              changes[number - 1]);
  }
  EXPECT_EQ(number, 10);
}

// The team is complete before kick-off, so the missing eighteenth type alone holds the
// substitution back.
TEST_F(CoachSynchronousTest, NoSubstitutionWithSeventeenTypes) {
  start(17);
  expectNoSubstitution({});
}

// All types are known here, but the kick-off is reported one cycle before the eleven players are
// seen.
TEST_F(CoachSynchronousTest, NoSubstitutionWhenTheTeamIsCompleteOnlyAfterKickOff) {
  start(18);
  expectNoSubstitution({"(hear 0 referee kick_off_l)"});
}

// Before kick-off with the whole field inside: a situation message every
// cycle until the server acknowledges one.
TEST_F(CoachSynchronousTest, SituationMessageBeforeKickOffUntilItsReceipt) {
  // With 17 types no substitution takes place, so the situation message is the one thing the coach
  // can send.
  start(17);
  std::string const head = "(say (freeform \"";
  // Opponent 11 at x = 53 is beyond the goal line at 52.5. All 22 players are seen, yet the
  // message is held back.
  EXPECT_TRUE(cycle({teamView(0, 11, 10, "((p \"Opp\" 11) 53 0 0 0 0 0)")}).empty()) << "one outside";
  for (int time = 0; time < 3; ++time) {
    std::vector<std::string> const sent = cycle({teamView(0, 11, 11)});
    ASSERT_EQ(sent.size(), 1u) << time;
    EXPECT_EQ(sent[0].rfind(head, 0), 0u) << sent[0];
    // 16 characters of head, 125 of content and 4 of ending make 145 bytes. The ending is a quote,
    // two brackets and a single NUL, where a type change has two.
    EXPECT_EQ(sent[0].size(), head.size() + 125 + 4);
    EXPECT_EQ(sent[0].substr(sent[0].size() - 4), std::string("\"))") + '\0');
  }
  // The receipt arrives ahead of the view in the same cycle, so this cycle is already silent.
  EXPECT_TRUE(cycle({"(ok say)", teamView(0, 11, 11)}).empty());
  EXPECT_TRUE(cycle({teamView(0, 11, 11)}).empty());
  finish(1);
}

}  // namespace
