// kiv-player as a process from its start to its end: a synchronous and a
// real-time game against a scripted server, SIGINT, a silent server, failing
// starts, the coach's formation, and the team start script.
#include "common/BitStringCoder.h"
#include "player/Agent.h"
#include "player/Configuration.h"
#include "common/CoachMessageLayout.h"
#include "common/SayAlphabet.h"
#include "support/CommandText.h"
#include "support/FakeServer.h"
#include "support/FixtureFile.h"
#include "support/FixturePath.h"
#include "support/PacedCycles.h"
#include "support/ProcessRunner.h"
#include "support/RemoteReference.h"
#include "support/SynchRecording.h"
#include "support/TcpListener.h"
#include "support/TeamDataDir.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <future>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

namespace {

using Channel = FakeServer::Channel;
using Clock = std::chrono::steady_clock;
using Millis = std::chrono::milliseconds;
using Step = FakeServer::Step;

// Upper bound for one player process, passed to the final wait and to the pumping of a replay. It
// is a limit for a hung process, not an expected duration.
Millis const PROCESS_DEADLINE(60000);

// expectOrderlyEnd() splits this text at its newlines and searches the player's stdout for one
// line after the other, so each line has to match the printed text literally, odd spelling and
// indentation included.
std::string const AGENT_END =
    "<< Terminate Agent (leave main())\n"
    ">> destructing agent:\n"
    "    leaving field --> okay\n"
    "    deleting objects\n"
    "    memory freed\n"
    "<< agent desctucted\n";

// A copy of the team's data and a working folder with an empty player.conf.
class Team {
public:
  // The empty file is the default. A test that needs settings overwrites it before it starts the
  // player, as the failing starts do.
  Team() { work.write("player.conf", ""); }
  // The extra variables go behind those of the team data. In the tests the Team is declared before
  // the ProcessRunner, so it is destroyed after it and its folders outlive the runner.
  ProcessOptions options(std::vector<std::pair<std::string, std::string>> extra = {}) const {
    std::vector<std::pair<std::string, std::string>> environment = data.environment();
    environment.insert(environment.end(), extra.begin(), extra.end());
    return ProcessOptions(work.path(), environment);
  }
  TeamDataDir data;
  TempDir work;
};

// The init handshake; a loaded machine may start the player slowly.
Step initStep() {
  // Matching only the prefix lets the goalie's longer init pass too. The reply puts the player on
  // the left side with number 2, which is why the expected error lines say "player(2)".
  return Step(TextMatch::prefix("(init Velmora"), "(init l 2 before_kick_off)", Channel::Reply, Millis(20000));
}

// The formation is always default.xml here. Tests that want another formation, or none, write out
// their own argument list.
std::vector<std::string> playerArguments(FakeServer const& server, std::vector<std::string> extra = {}) {
  std::vector<std::string> arguments = {"-h", "127.0.0.1", "-p", std::to_string(server.port()), "-f", "default.xml"};
  arguments.insert(arguments.end(), extra.begin(), extra.end());
  return arguments;
}

std::vector<std::string> recorded(std::string const& fixture) {
  return FixtureFile::read(fixturePath(fixture)).fromServer();
}

// The server's datagrams after the init reply up to the first sense_body.
std::vector<std::string> startUpLines(std::string const& fixture) {
  // Element 0 is the recorded init reply. It is left out because initStep() has already sent one,
  // and a second would not belong to the session.
  std::vector<std::string> const all = recorded(fixture);
  std::vector<std::string> lines;
  for (std::size_t i = 1; i < all.size() && all[i].rfind("(sense_body", 0) != 0; ++i) lines.push_back(all[i]);
  return lines;
}

// The synchronous recording after the init reply, up to the first "(think)"
// after the referee's time_over.
std::vector<std::string> synchSessionUntilTimeOver() {
  // Each message is stored before it is examined, so both the time_over and the "(think)" after it
  // are part of the result. That last "(think)" gives the player one more cycle in which to notice
  // the end. Without a time_over the whole rest of the recording is returned.
  std::vector<std::string> const all = recorded("synch/player-field.txt");
  std::vector<std::string> session;
  bool timeOver = false;
  for (std::size_t i = 1; i < all.size(); ++i) {
    session.push_back(all[i]);
    if (all[i] == "(hear 300 referee time_over)") timeOver = true;
    if (timeOver && all[i] == "(think)") break;
  }
  return session;
}

std::string firstRecorded(std::string const& fixture, std::string const& prefix) {
  for (std::string const& message : recorded(fixture)) {
    if (message.rfind(prefix, 0) == 0) return message;
  }
  // The failure is not fatal: the test is marked as failed, but the caller goes on with an empty
  // text.
  ADD_FAILURE() << "no " << prefix << " in " << fixture;
  return "";
}

// A recorded sense_body or see of the real-time recording with another cycle number.
std::string forCycle(std::string const& message, int cycle) {
  // The anchor limits the change to the number behind the message name: "(see 17 ((b) 5 0))"
  // becomes "(see 4 ((b) 5 0))" for cycle 4. Other messages come back unchanged.
  return std::regex_replace(message, std::regex("^\\((sense_body|see) [0-9]+ "),
                            "($1 " + std::to_string(cycle) + " ");
}

// Compares whole texts, so a command that merely contains the text is not counted.
std::size_t countOf(std::vector<std::string> const& texts, std::string const& text) {
  std::size_t count = 0;
  for (std::string const& t : texts) count += t == text ? 1 : 0;
  return count;
}

// Counts occurrences that do not overlap, since the search resumes behind each hit. The part must
// not be empty, or the position would never advance.
std::size_t countOf(std::string const& text, std::string const& part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++count;
  return count;
}

// The commands of one cycle: at most one body command, first; at most one of
// each other kind; nothing but cycle commands.
testing::AssertionResult validCycle(std::vector<std::string> const& commands) {
  std::map<std::string, int> kinds;
  for (std::size_t i = 0; i < commands.size(); ++i) {
    std::string const& text = commands[i];
    // Demanding index 0 also rules out a second body command, because that one would stand at
    // index 1 or later.
    if (isBodyCommand(text)) {
      if (i != 0) return testing::AssertionFailure() << "body command not first: " << text;
      continue;
    }
    std::smatch kind;
    // The space or bracket after the name ends it, so a longer word that starts with "say" does
    // not pass. A "(bye)" or "(synch_see)" inside a cycle is reported here as well.
    if (!std::regex_search(text, kind, std::regex("^\\((turn_neck|change_view|say|pointto|attentionto)[ )]"))) {
      return testing::AssertionFailure() << "not a command of a cycle: " << text;
    }
    // A new map entry starts at 0, so the first command of a kind counts to 1 and the second one
    // to 2, which fails.
    if (++kinds[kind[1]] > 1) return testing::AssertionFailure() << "second " << kind[1] << ": " << text;
    if (kind[1] == "say") {
      // (say "<10 characters of the say alphabet>")
      bool valid = text.size() == 18 && text.compare(0, 6, "(say \"") == 0 && text.compare(16, 2, "\")") == 0;
      // The length of 18 is 6 for the opening, 10 for the text and 2 for the closing, so the text
      // lies at positions 6 to 15. Testing `valid` first keeps the index inside the string when
      // the length was wrong, and stops at the first bad character.
      for (std::size_t c = 6; valid && c < 16; ++c) valid = SayAlphabet::contains(text[c]);
      if (!valid) return testing::AssertionFailure() << "say text not 10 characters of the alphabet: " << text;
    }
  }
  return testing::AssertionSuccess();
}

// The terminate line and the Agent's destructor lines in this order (the
// behaviour engine may report between them), then only the singletons' and
// factories' farewell lines.
void expectOrderlyEnd(ProcessResult const& result, int status) {
  // A failed ASSERT leaves only this helper. The calling test carries on with its own checks.
  ASSERT_TRUE(result.exited) << result.describe();
  EXPECT_EQ(result.exitStatus, status) << result.describe();
  std::size_t at = 0;
  std::istringstream lines(AGENT_END);
  for (std::string line; std::getline(lines, line);) {
    // The newline on both sides makes this a match of a whole line. The search starts one
    // character back because the newline that ended the last line may also be the one that begins
    // the next. With a hit at 100 and a line of 10 characters, `at` becomes 112 and the next
    // search starts at 111, on that shared newline.
    std::size_t const found = result.out.find("\n" + line + "\n", at == 0 ? 0 : at - 1);
    ASSERT_NE(found, std::string::npos) << "missing in order: " << line << "\n" << result.describe();
    at = found + line.size() + 2;
  }
  // Everything behind the last destructor line has to fit the pattern to the very end: at least
  // one Singleton line, then any number of "(S)" lines. A stray message after the Agent's end, or
  // a Singleton line after an "(S)" line, fails.
  std::string const rest = result.out.substr(at);
  EXPECT_TRUE(std::regex_match(
      rest, std::regex("(<< destroying [A-Za-z]+ Singleton\n)+(<< destroying [A-Za-z]+ \\(S\\)\n)*")))
      << rest;
}

// Reads the client's datagrams and the player's output until `until`.
void pumpUntil(FakeServer& server, ProcessRunner& player, Clock::time_point until) {
  // The two waits are short and alternate, so neither the socket nor the player's output is left
  // unread for long. The last round may overrun `until` by a few milliseconds.
  for (Clock::time_point now = Clock::now(); now < until; now = Clock::now()) {
    // duration_cast truncates, so with 0.4 ms left it yields 0. The added millisecond turns that
    // into a real wait instead of a busy loop, and the cap of 5 ms gives the output its turn.
    server.next(std::min(std::chrono::duration_cast<Millis>(until - now) + Millis(1), Millis(5)));
    // Waiting for a control character that the player is not expected to print turns this call
    // into a timed read of its output.
    player.waitForOutput(std::string(1, '\x01'), Millis(2));
  }
}

// Starts a real-time player: init reply, start-up lines (with
// synch_see_offset 30), "(ok synch_see)" to its "(synch_see)", play_on.
testing::AssertionResult startRealTimeGame(FakeServer& server) {
  testing::AssertionResult handshake =
      server.run({initStep()});
  if (!handshake) return handshake;
  // The recorded offset is replaced by a fixed 30, because pacedCycles() computes its see wait
  // from that value. The two have to be changed together.
  std::vector<std::string> lines = startUpLines("normal/player-field.txt");
  for (std::string& line : lines) {
    line = std::regex_replace(line, std::regex("\\(synch_see_offset [0-9]+\\)"), "(synch_see_offset 30)");
  }
  testing::AssertionResult replayed = server.replayTexts(lines, FakeServer::ReplayOptions(Channel::Reply));
  if (!replayed) return replayed;
  // The player's "(synch_see)" marks the end of its start-up. Only then does the server confirm it
  // and send play_on, so no cycle starts before the player is ready.
  if (!server.waitFor(TextMatch::exact("(synch_see)"), Millis(30000))) {
    return testing::AssertionFailure() << "no (synch_see)";
  }
  server.send("(ok synch_see)", Channel::Reply);
  server.send("(hear 0 referee play_on)", Channel::Reply);
  return testing::AssertionSuccess();
}

// A real-time server for the player that waits for each cycle's body command
// (see PacedCycles), with the player's see wait at its default settings
// (synch_see_offset 30 + sendActionTimeOffset 20).
PacedCycles pacedCycles(FakeServer& server, ProcessRunner& player) {
  PacedCycles::Timing timing;
  timing.seeWait = Millis(50);
  // The callback holds references, so the server and the player must outlive the returned object.
  // The tests declare both before it.
  return PacedCycles(server, Channel::Reply,
                     [&server, &player](Clock::time_point until) { pumpUntil(server, player, until); }, timing);
}

// Real-time cycles from `first` on: a sense_body every 100 ms or once the
// player has answered the last one, the first `narrow` cycles at narrow width
// with a see 30 ms later, then `normal` cycles at normal width with a see in
// every second one.
void playRealTimeCycles(PacedCycles& cycles, int first, int narrow, int normal = 0) {
  // One recorded sense_body and one recorded see serve for the whole run. Only the cycle number
  // and the view mode change, so the player is shown the same situation again and again.
  std::string const body = firstRecorded("normal/player-field.txt", "(sense_body");
  std::string const see = firstRecorded("normal/player-field.txt", "(see ");
  for (int k = 0; k < narrow + normal; ++k) {
    int const cycle = first + k;
    bool const isNarrow = k < narrow;
    // With first 1, narrow 50 and normal 20, cycles 1 to 50 each bring a see, and of cycles 51 to
    // 70 only the even ones do: 52, 54 and so on up to 70.
    bool const withSee = isNarrow || cycle % 2 == 0;
    // The announced width has to fit the rhythm of the see messages sent below, so it is rewritten
    // together with the cycle number.
    std::string const bodyText =
        std::regex_replace(forCycle(body, cycle), std::regex("\\(view_mode [a-z]+ [a-z]+\\)"),
                           isNarrow ? "(view_mode high narrow)" : "(view_mode high normal)");
    // After a failed cycle the rest is not played. The function returns nothing, so the caller
    // learns of it only from its later checks.
    if (!cycles.play(cycle, bodyText, withSee ? forCycle(see, cycle) : "")) return;
  }
}

// ------------------------------------------------------------------ games

TEST(KivPlayerStart, SynchronousGameUntilTimeOver) {
  Team team;
  FakeServer server;
  ProcessRunner player(KIV_PLAYER_PATH, playerArguments(server), team.options());
  ASSERT_TRUE(player.started()) << player.result().startError;
  ASSERT_TRUE(server.run({initStep()}));
  std::vector<std::string> const session = synchSessionUntilTimeOver();
  // The expected numbers of "(done)" and of cycles are derived from the recording, so a different
  // recording needs no new constants here.
  std::size_t const thinks = countOf(session, "(think)");
  // The replay blocks until the player has answered each "(think)" with "(done)". It therefore
  // runs in its own thread, while this one keeps reading the player's output so that the player
  // cannot block on it.
  auto replay = std::async(std::launch::async, [&server, &session] {
    return server.replayTexts(session, FakeServer::ReplayOptions(Channel::Reply, "(think)",
                                                                 TextMatch::exact("(done)"), Millis(30000)));
  });
  EXPECT_TRUE(whilePumping(player, replay, PROCESS_DEADLINE));
  ProcessResult const& result = player.wait(PROCESS_DEADLINE);
  // Picks up datagrams that arrived but were not read yet. Without it the player's last texts,
  // such as the "(bye)", could be absent from the checks below.
  server.drain();

  expectOrderlyEnd(result, 0);
  EXPECT_NE(result.out.find(">> creating PlayerTypes Singleton\n"), std::string::npos);
  EXPECT_NE(result.out.find("  TableData::initTables()          [4 Tables]\n"), std::string::npos);
  std::vector<std::string> const texts = server.receivedTexts(Channel::Reply);
  EXPECT_EQ(countOf(texts, "(done)"), thinks);
  EXPECT_EQ(countOf(texts, "(synch_see)"), 1u);
  EXPECT_EQ(countOf(texts, "(bye)"), 1u);
  EXPECT_EQ(texts.back(), "(bye)");
  std::vector<std::vector<std::string>> const cycles = commandCycles(texts);
  // The extra element is what follows the last "(done)". It should hold nothing but the "(bye)",
  // so the loop below stops before it and the last check of the test looks at it alone.
  ASSERT_EQ(cycles.size(), thinks + 1);
  std::size_t bodies = 0;
  for (std::size_t k = 0; k + 1 < cycles.size(); ++k) {
    EXPECT_TRUE(validCycle(cycles[k])) << "cycle " << k;
    // A body command can only be the first of a valid cycle, so looking at the front is enough.
    // The empty check comes first because a cycle may have no command at all.
    bodies += !cycles[k].empty() && isBodyCommand(cycles[k].front()) ? 1 : 0;
  }
  // Only the cycles after the recorded tackle time ran out take a body
  // command, and most of them do.
  std::size_t const free = sensesWithoutTackleTime(session);
  // With 100 free cycles, 51 to 100 body commands pass. The upper bound catches commands sent
  // while a tackle still holds the player, the lower one a player that mostly stands idle.
  EXPECT_GT(bodies, free / 2);
  EXPECT_LE(bodies, free);
  EXPECT_EQ(cycles.back(), std::vector<std::string>{"(bye)"});
}

// Plays 50 narrow and 20 normal cycles, then interrupts the game from outside. The end has to look
// the same as after time_over: one "(bye)" as the last text, and status 0.
TEST(KivPlayerStart, RealTimeGameOneCommandPerCycleThenSigIntEndsItNormally) {
  Team team;
  FakeServer server;
  ProcessRunner player(KIV_PLAYER_PATH, playerArguments(server), team.options());
  ASSERT_TRUE(player.started()) << player.result().startError;
  ASSERT_TRUE(startRealTimeGame(server));
  PacedCycles cycles = pacedCycles(server, player);
  playRealTimeCycles(cycles, 1, 50, 20);
  // Leaves the last cycle time to be answered before the signal. Otherwise that cycle could lack
  // its body command and the check at the end would fail.
  pumpUntil(server, player, Clock::now() + Millis(100));
  EXPECT_TRUE(player.sendSignal(SIGINT));
  ProcessResult const& result = player.wait(PROCESS_DEADLINE);
  server.drain();

  expectOrderlyEnd(result, 0);
  std::vector<std::string> const texts = server.receivedTexts(Channel::Reply);
  EXPECT_EQ(countOf(texts, "(bye)"), 1u);
  EXPECT_EQ(texts.back(), "(bye)");
  // Every cycle gets one body command after its sense_body and its due see.
  EXPECT_TRUE(cycles.answeredOnceEach(validCycle));
}

// Ctrl-C reaches a player twice: the terminal's SIGINT to the process group,
// then the team script's own. SIGINTs that come while the player ends (from
// right after its "(bye)" until it has ended, one about every millisecond)
// change nothing: every run ends with the normal lines and status 0.
TEST(KivPlayerStart, FurtherSigIntsDuringTheEndChangeNothing) {
  // The team data is shared by the five runs, while each run gets a new server and a new player.
  // Repeating the run varies the moments at which the signals arrive.
  Team team;
  for (int run = 0; run < 5; ++run) {
    SCOPED_TRACE("run " + std::to_string(run));
    FakeServer server;
    ProcessRunner player(KIV_PLAYER_PATH, playerArguments(server), team.options());
    ASSERT_TRUE(player.started()) << player.result().startError;
    ASSERT_TRUE(startRealTimeGame(server));
    PacedCycles cycles = pacedCycles(server, player);
    playRealTimeCycles(cycles, 1, 3);
    EXPECT_TRUE(player.sendSignal(SIGINT));
    // The "(bye)" shows that the first signal has taken effect, so the ones sent from here on fall
    // into the player's end and not into its game.
    EXPECT_TRUE(server.waitFor(TextMatch::exact("(bye)"), Millis(20000)).has_value());
    int further = 0;
    while (player.running()) {
      // Counts only signals that could be sent, since the player may end between the check of the
      // loop and this call.
      further += player.sendSignal(SIGINT) ? 1 : 0;
      player.waitForOutput(std::string(1, '\x01'), Millis(1));
      std::this_thread::sleep_for(Millis(1));
    }
    ProcessResult const& result = player.wait(PROCESS_DEADLINE);
    // Without at least one further signal the run would have shown nothing about a second Ctrl-C.
    EXPECT_GT(further, 0);
    expectOrderlyEnd(result, 0);
  }
}

// After five normal cycles the server keeps its socket open but sends nothing more. The player has
// to notice the silence by itself, say so once and still end with status 0.
TEST(KivPlayerStart, ASilentServerEndsThePlayerWithOneErrorLineAndBye) {
  Team team;
  FakeServer server;
  ProcessRunner player(KIV_PLAYER_PATH, playerArguments(server), team.options());
  ASSERT_TRUE(player.started()) << player.result().startError;
  ASSERT_TRUE(startRealTimeGame(server));
  PacedCycles cycles = pacedCycles(server, player);
  playRealTimeCycles(cycles, 1, 5);
  EXPECT_TRUE(server.waitFor(TextMatch::exact("(bye)"), Millis(20000)).has_value());
  ProcessResult const& result = player.wait(PROCESS_DEADLINE);

  expectOrderlyEnd(result, 0);
  EXPECT_EQ(countOf(result.err, "EE: player(2) function(mainLoop) : no message from the server for 3 s\n"), 1u)
      << result.err;
}

TEST(KivPlayerStart, AGoalieWithItsOwnBehaviourFileSkipsTheRoleCheckAndPlays) {
  Team team;
  FakeServer server;
  // With "-g" alone the same slot is refused, as the first of the failing starts shows. Naming a
  // behaviour file is what makes the difference.
  ProcessRunner player(KIV_PLAYER_PATH, playerArguments(server, {"-g", "-b", "defender.xml"}), team.options());
  ASSERT_TRUE(player.started()) << player.result().startError;
  ASSERT_TRUE(startRealTimeGame(server));
  // Sent before the first cycle, so that a single sense_body is enough to bring the player to its
  // end.
  server.send("(hear 0 referee time_over)", Channel::Reply);
  PacedCycles cycles = pacedCycles(server, player);
  playRealTimeCycles(cycles, 1, 1);
  EXPECT_TRUE(server.waitFor(TextMatch::exact("(bye)"), Millis(10000)).has_value());
  ProcessResult const& result = player.wait(PROCESS_DEADLINE);
  server.drain();

  expectOrderlyEnd(result, 0);
  EXPECT_EQ(result.err.find("don't match"), std::string::npos) << result.err;
  // The init goes to the main channel, the later commands to the reply channel. The full text is
  // compared here because the handshake checked only its beginning.
  std::vector<std::string> const texts = server.receivedTexts(Channel::Main);
  ASSERT_FALSE(texts.empty());
  EXPECT_EQ(texts.front(), "(init Velmora (version 12)(goalie))");
}

// ------------------------------------------------------------------ failing starts

struct FailingStart {
  // One row of the table below. The name appears in the trace of a failure, and playerConf
  // replaces the whole content of player.conf.
  char const* name;
  std::vector<std::string> arguments;
  std::string playerConf;
  // Status 255 stands for the cases in which the process ends at once. The test expects no "(bye)"
  // from them and exactly one from the others.
  int status;
  std::string errorLine;  // a line of stderr
  bool terminates;        // terminate line and destructor lines with "okay"
};

TEST(KivPlayerStart, FailingStartsEndWithTheirStatusAndLeaveTheField) {
  std::vector<FailingStart> const cases = {
      {"goalie in a field player's slot", {"-g"}, "", 1,
       "EE: player(2) function(Agent) : globalConf.isGoalie and RoleType in Formation don't match\n", true},
      {"a world model that cannot be set up", {}, "worldModelHistory 0\n", 255,
       "EE: player(0) function(Agent) : WM.init() failed! - exit ...\n", false},
      {"an empty learned-dribbling file name", {}, "vffile_dribbleStdSlow \"\"\n", 255,
       "EE: player(2) function(init) : vffile_dribbleStdSlow not specified\n", false},
      {"learning with an unregistered learning timer", {"--learning"}, "", 1,
       "EE: player(2) function(createTimer) : no timer registered under the name LearnDribblingSmart\n", true},
      {"an unregistered timer", {}, "timer \"Foo\"\n", 1,
       "EE: player(2) function(createTimer) : no timer registered under the name Foo\n", true},
  };
  // Each case gets its own team folder, server and process, so the settings of one row cannot
  // reach the next.
  for (FailingStart const& c : cases) {
    SCOPED_TRACE(c.name);
    Team team;
    team.work.write("player.conf", c.playerConf);
    FakeServer server;
    ProcessRunner player(KIV_PLAYER_PATH, playerArguments(server, c.arguments), team.options());
    ASSERT_TRUE(player.started()) << player.result().startError;
    ASSERT_TRUE(
        server.run({initStep()}));
    EXPECT_TRUE(server.replayTexts(startUpLines("normal/player-field.txt"), FakeServer::ReplayOptions(Channel::Reply)));
    ProcessResult const& result = player.wait(PROCESS_DEADLINE);
    server.drain();

    ASSERT_TRUE(result.exited) << result.describe();
    EXPECT_EQ(result.exitStatus, c.status) << result.describe();
    EXPECT_NE(result.err.find(c.errorLine), std::string::npos) << result.err;
    if (c.terminates) {
      expectOrderlyEnd(result, c.status);
      // These starts fail before the game begins, so the player must not have asked for
      // synchronised vision yet.
      EXPECT_EQ(countOf(server.receivedTexts(Channel::Reply), "(synch_see)"), 0u);
    }
    // The player never stays registered after it has ended, except where the process ends at once.
    EXPECT_EQ(countOf(server.receivedTexts(Channel::Reply), "(bye)"), c.status == 255 ? 0u : 1u);
  }
}

TEST(KivPlayerStart, AFormationThatExistsNowhereIsOneErrorLine) {
  Team team;
  FakeServer server;
  // The arguments are written out because playerArguments() would already name default.xml.
  ProcessRunner player(KIV_PLAYER_PATH, {"-h", "127.0.0.1", "-p", std::to_string(server.port()), "-f", "nowhere.xml"},
                       team.options());
  ASSERT_TRUE(player.started()) << player.result().startError;
  ASSERT_TRUE(server.run({initStep()}));
  EXPECT_TRUE(server.replayTexts(startUpLines("normal/player-field.txt"), FakeServer::ReplayOptions(Channel::Reply)));
  EXPECT_TRUE(server.waitFor(TextMatch::exact("(bye)"), Millis(30000)).has_value());
  ProcessResult const& result = player.wait(PROCESS_DEADLINE);

  ASSERT_TRUE(result.exited) << result.describe();
  EXPECT_EQ(result.exitStatus, 1) << result.describe();
  EXPECT_EQ(countOf(result.err, "EE exeption in main() : "), 1u) << result.err;
  // The error reaches main() as an exception, so the destructor's lines are not expected, although
  // the player must still have said "(bye)".
  EXPECT_EQ(result.out.find("destructing agent"), std::string::npos) << result.out;
}

// A formation or behaviour file whose schema lies at a URL: the player opens no
// connection, names the URL in one error line and ends as with an invalid file.
TEST(KivPlayerStart, AFileWithItsSchemaAtAUrlIsRefusedWithoutAConnection) {
  // The function and the thrown text tell the two rows apart in stderr: the first stands in the
  // line that names the URL, the second in the line that main() prints.
  struct Row {
    char const* folder;  // below the team data
    char const* file;
    char const* root;
    char const* function;
    char const* thrown;
  };
  Row const rows[] = {
      {"formations", "default.xml", "kiv-formation", "readFormationFile", "im FormationParser ist was schiefgegangen!"},
      {"behavior", "defender.xml", "zel-behavior", "readBehaviorSpec", "im Behaviorparser ist was schiefgegangen!"},
  };
  for (Row const& row : rows) {
    SCOPED_TRACE(row.file);
    // Listens at the address named in the schema reference, so any attempt to fetch the schema
    // would be counted as a connection.
    TcpListener listener;
    Team team;
    std::string const path = team.data.root() + "/" + row.folder + "/" + row.file;
    std::string const schema = listener.url("/schema.xsd");
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    // The file is read completely and closed before it is opened for writing, because opening it
    // for writing empties it. The temporary output stream closes at the end of its statement, so
    // the new text is on disk before the player starts. Only the Team's own copy is changed.
    in.close();
    std::ofstream(path) << withReference(text.str(), row.root, ReferenceKind::SchemaLocation, schema);

    FakeServer server;
    ProcessRunner player(KIV_PLAYER_PATH, playerArguments(server, {"-b", "defender.xml"}), team.options());
    ASSERT_TRUE(player.started()) << player.result().startError;
    ASSERT_TRUE(server.run({initStep()}));
    EXPECT_TRUE(server.replayTexts(startUpLines("normal/player-field.txt"), FakeServer::ReplayOptions(Channel::Reply)));
    EXPECT_TRUE(server.waitFor(TextMatch::exact("(bye)"), Millis(30000)).has_value());
    ProcessResult const& result = player.wait(PROCESS_DEADLINE);

    // Checked after the process has ended, so no later attempt can slip past the count.
    EXPECT_EQ(listener.connections(), 0);
    ASSERT_TRUE(result.exited) << result.describe();
    EXPECT_EQ(result.exitStatus, 1) << result.describe();
    std::string const refusal = std::string("EE: player(2) function(") + row.function + ") : refused to read '" +
                                schema + "': only local files below the data folders are read\n";
    EXPECT_EQ(countOf(result.err, refusal), 1u) << result.err;
    EXPECT_EQ(countOf(result.err, std::string("EE exeption in main() : ") + row.thrown + "\n"), 1u) << result.err;
  }
}

TEST(KivPlayerStart, AStartUpWaitThatTimesOutLeavesTheField) {
  Team team;
  FakeServer server;
  // The server answers the init and then sends nothing, so the player waits for parameters that
  // never come. The limit of 2 seconds keeps the test short.
  ProcessRunner player(KIV_PLAYER_PATH, playerArguments(server), team.options({{"KIV_STARTUP_TIMEOUT", "2"}}));
  ASSERT_TRUE(player.started()) << player.result().startError;
  ASSERT_TRUE(server.run({initStep()}));
  EXPECT_TRUE(server.waitFor(TextMatch::exact("(bye)"), Millis(30000)).has_value());
  ProcessResult const& result = player.wait(PROCESS_DEADLINE);

  ASSERT_TRUE(result.exited) << result.describe();
  EXPECT_EQ(result.exitStatus, 1) << result.describe();
  // A position of 0 means that stderr begins with this text. What follows server_param is left
  // open, so further missing names may be listed.
  EXPECT_EQ(result.err.rfind("EE exeption in main() : start-up wait ended: timed out after 2 s, missing: server_param",
                             0),
            0u)
      << result.err;
}

// ------------------------------------------------------------------ coach formation

std::string coachFormationMessage(std::string const& name) {
  // The kind goes in first and the name behind it, in one bit string that is then turned into
  // characters a say message may carry. The kind's width and range come from the shared layout, so
  // this message follows any change made there.
  std::string bits;
  BitStringCoder::writeIntToBitString(CoachMessageLayout::FORMATION_NAME, CoachMessageLayout::kind.bits,
                                      CoachMessageLayout::kind.min, CoachMessageLayout::kind.max, bits);
  BitStringCoder::writeStringToBitString(name, bits);
  return "(hear 5 online_coach_left (freeform \"" + BitStringCoder::bitStringToSayString(bits) + "\"))";
}

TEST(KivPlayerStart, TheCoachsFormationStartsThePlay) {
  Team team;
  FakeServer server;
  // There is no "-f" here: the formation's name is to come from the coach's message alone.
  ProcessRunner player(KIV_PLAYER_PATH,
                       {"-h", "127.0.0.1", "-p", std::to_string(server.port()), "--waitForCoachFormation"},
                       team.options());
  ASSERT_TRUE(player.started()) << player.result().startError;
  ASSERT_TRUE(server.run({initStep()}));
  std::vector<std::string> const session = synchSessionUntilTimeOver();
  // The start-up and the first five cycles, waiting for the coach.
  std::size_t split = 0;
  // The increment still runs after the fifth "(think)", so `split` ends one position behind it.
  // The first part then closes with a complete cycle and the rest begins with the next one.
  for (int thinks = 0; split < session.size() && thinks < 5; ++split) thinks += session[split] == "(think)" ? 1 : 0;
  FakeServer::ReplayOptions const synch(Channel::Reply, "(think)", TextMatch::exact("(done)"), Millis(30000));
  EXPECT_TRUE(server.replayTexts(std::vector<std::string>(session.begin(), session.begin() + split), synch));
  server.drain();
  std::vector<std::string> waiting = server.receivedTexts(Channel::Reply);
  waiting.erase(waiting.begin(), waiting.begin() + 5);  // ear and clang commands
  // Besides its start-up commands the player may send only one "(done)" for each of the five
  // cycles. A body command or an early "(synch_see)" would show up here.
  EXPECT_EQ(waiting, std::vector<std::string>(5, "(done)"));

  ASSERT_TRUE(server.send(coachFormationMessage("default.xml"), Channel::Reply));
  // The "(synch_see)" was absent while the player waited, so its arrival shows that the formation
  // was accepted. The rest of the session is played only after that.
  EXPECT_TRUE(server.waitFor(TextMatch::exact("(synch_see)"), Millis(30000)).has_value());
  std::vector<std::string> const rest(session.begin() + split, session.end());
  auto replay = std::async(std::launch::async, [&server, &rest, &synch] { return server.replayTexts(rest, synch); });
  EXPECT_TRUE(whilePumping(player, replay, PROCESS_DEADLINE));
  ProcessResult const& result = player.wait(PROCESS_DEADLINE);
  server.drain();

  expectOrderlyEnd(result, 0);
  // Counts over both parts of the replay: the cycles spent waiting had to be answered just like
  // those of the game.
  EXPECT_EQ(countOf(server.receivedTexts(Channel::Reply), "(done)"), countOf(session, "(think)"));
}

// ------------------------------------------------------------------ team start

// kiv-player processes still running with this port argument.
std::vector<int> playersOnPort(int port) {
  std::vector<int> pids;
  DIR* proc = opendir("/proc");
  // Without a readable /proc the list stays empty, which the callers cannot tell from no player
  // running.
  if (proc == nullptr) return pids;
  // The arguments in cmdline are each ended by a zero byte. Including it on both sides of the
  // number keeps port 6000 from matching 60001. The byte is added as a char because a string
  // literal would end at it.
  std::string const needle = std::string("-p") + '\0' + std::to_string(port) + '\0';
  for (dirent* entry = readdir(proc); entry != nullptr; entry = readdir(proc)) {
    std::string const name = entry->d_name;
    // Only the folders with purely numeric names belong to processes.
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    // A process may end between the listing and this read. Its text is then empty and does not
    // match below.
    std::ifstream in("/proc/" + name + "/cmdline", std::ios::binary);
    std::stringstream cmdline;
    cmdline << in.rdbuf();
    std::string const text = cmdline.str();
    // The command line has to start with the player's path, so a shell that merely mentions the
    // path further on is not counted.
    if (text.rfind(KIV_PLAYER_PATH, 0) == 0 && text.find(needle) != std::string::npos) pids.push_back(std::stoi(name));
  }
  closedir(proc);
  return pids;
}

// Plays the server for a whole team: every new client's init is answered from
// Reply with "(init l N before_kick_off)" and the start-up lines, and every
// 100 ms each client gets a sense_body. Returns when `done` says so or at
// `until`. Meanwhile the script's output is read, so no player blocks on it.
class TeamServer {
public:
  TeamServer(FakeServer& fakeServer, ProcessRunner& teamScript) : server(fakeServer), script(teamScript) {
    body = firstRecorded("normal/player-field.txt", "(sense_body");
    startUp = startUpLines("normal/player-field.txt");
  }

  // Each round checks the condition, sends a cycle if one is due, reads the script's output and
  // then sorts the new datagrams. It can be called again later and carries on with the same
  // clients and cycle numbers.
  template <typename Done>
  bool serveUntil(Clock::time_point until, Done done) {
    while (Clock::now() < until) {
      if (done()) return true;
      if (Clock::now() >= nextCycle) sendCycle();
      script.waitForOutput(std::string(1, '\x01'), Millis(5));
      // Eleven players send faster than one datagram at a time is taken: read all that is pending.
      if (server.drain() == 0) server.next(Millis(10));
      std::vector<FakeServer::Datagram> const& received = server.received();
      // `handled` is kept between calls, so each datagram is sorted once. After the SIGINT the
      // second call goes on where the first one stopped.
      for (; handled < received.size(); ++handled) {
        FakeServer::Datagram const& datagram = received[handled];
        if (datagram.channel == Channel::Main && datagram.text.rfind("(init ", 0) == 0) {
          answerInit(datagram);
        } else if (datagram.channel == Channel::Reply) {
          byClient[datagram.senderAddress()].push_back(datagram.text);
        }
      }
    }
    // The last round may have read just the datagram that was still awaited, so the condition gets
    // one more chance at the deadline.
    return done();
  }

  // Per client: its number of commands and its first and last one.
  std::string describe() const {
    std::ostringstream text;
    text << inits.size() << " inits\n";
    for (auto const& client : byClient) {
      // back() is valid because serveUntil() creates a client's entry only together with its first
      // text.
      text << client.first << ": " << client.second.size() << " commands, " << countOf(client.second, "(synch_see)")
           << " synch_see, " << countOf(client.second, "(bye)") << " bye, last " << client.second.back() << "\n";
    }
    return text.str();
  }

  std::vector<std::string> inits;
  std::map<std::string, std::vector<std::string>> byClient;  // Reply-channel texts by sender

private:
  void answerInit(FakeServer::Datagram const& init) {
    std::string const address = init.senderAddress();
    // A repeated init from the same address gets no second answer. Otherwise one player would use
    // up two numbers and receive each sense_body twice.
    if (answered.count(address) != 0) return;
    answered.insert(address);
    // Stored before the reply is built, so that the size is the new player's number: the first
    // client gets 1, the eleventh 11.
    inits.push_back(init.text);
    clients.push_back(init.sender);
    reply(init.sender, "(init l " + std::to_string(inits.size()) + " before_kick_off)");
    for (std::string const& line : startUp) reply(init.sender, line);
  }

  void sendCycle() {
    ++cycle;
    // Counted from now and not from the last due time, so a late cycle delays the following ones
    // instead of releasing a burst of them.
    nextCycle = Clock::now() + Millis(100);
    // All clients get the same cycle number. A player that joins late starts with the current one,
    // not with 1.
    for (sockaddr_in const& client : clients) reply(client, forCycle(body, cycle));
  }

  void reply(sockaddr_in const& to, std::string const& text) {
    // The raw send gets the ending zero byte added here. It is built as a string of length 1,
    // because appending the literal would add nothing.
    server.sendRawTo(to, text + std::string(1, '\0'), Channel::Reply);
  }

  FakeServer& server;
  ProcessRunner& script;
  std::string body;
  std::vector<std::string> startUp;
  std::set<std::string> answered;
  // One address for each answered init, in the order of arrival; every cycle is sent to all of
  // them.
  std::vector<sockaddr_in> clients;
  int cycle = 0;
  // Starts as due, so the first round of serveUntil() already sends a cycle, to no one as long as
  // nobody has joined.
  Clock::time_point nextCycle = Clock::now();
  std::size_t handled = 0;
};

// Starts scripts/start-team.sh with the arguments against `server`.
std::unique_ptr<ProcessRunner> startTeam(Team const& team, FakeServer const& server,
                                         std::vector<std::string> const& extra) {
  std::vector<std::string> arguments = {"-h", "127.0.0.1", "-p", std::to_string(server.port())};
  arguments.insert(arguments.end(), extra.begin(), extra.end());
  // The script learns from the environment which player to start and where to keep its run files.
  // That folder lies in the Team's working folder, so test runs do not share it.
  return std::make_unique<ProcessRunner>(
      std::string(KIV_SOURCE_DIR) + "/scripts/start-team.sh", arguments,
      team.options({{"KIV_PLAYER", KIV_PLAYER_PATH}, {"KIV_RUN_DIR", team.work.path() + "/run"}}));
}

void expectTeamInits(std::vector<std::string> const& inits, std::string const& teamName) {
  // Guards the front() and the loop below, which are only reached with eleven inits.
  ASSERT_EQ(inits.size(), 11u);
  // The inits are in order of arrival, so this also requires the goalie to be the first to reach
  // the server.
  EXPECT_EQ(inits.front(), "(init " + teamName + " (version 12)(goalie))");
  for (std::size_t i = 1; i < inits.size(); ++i) EXPECT_EQ(inits[i], "(init " + teamName + " (version 12))");
}

TEST(KivPlayerStart, TheTeamScriptStartsElevenPlayersAndStopsThemOnSigInt) {
  Team team;
  FakeServer server;
  std::unique_ptr<ProcessRunner> script = startTeam(team, server, {});
  ASSERT_TRUE(script->started()) << script->result().startError;

  TeamServer teamServer(server, *script);
  auto const allPlaying = [&teamServer] {
    std::size_t playing = 0;
    // A player counts only with exactly one "(synch_see)". One that asked twice would keep the
    // total below 11 and let the wait run out.
    for (auto const& client : teamServer.byClient) playing += countOf(client.second, "(synch_see)") == 1 ? 1 : 0;
    return playing == 11;
  };
  bool const started = teamServer.serveUntil(Clock::now() + Millis(60000), allPlaying);
  EXPECT_TRUE(started) << teamServer.describe() << script->err();
  expectTeamInits(teamServer.inits, "Velmora");

  // SIGINT to the script's process group, as Ctrl-C in a terminal.
  ASSERT_EQ(kill(-script->pid(), SIGINT), 0);
  auto const allLeft = [&teamServer] {
    std::size_t left = 0;
    for (auto const& client : teamServer.byClient) left += countOf(client.second, "(bye)") == 1 ? 1 : 0;
    return left == 11;
  };
  // The server goes on sending cycles and reading output during the end, so that no player is held
  // up or takes the server for silent.
  bool const left = teamServer.serveUntil(Clock::now() + Millis(10000), allLeft);
  ProcessResult const& result = script->wait(Millis(10000));
  EXPECT_TRUE(left) << teamServer.describe() << result.describe();
  EXPECT_FALSE(result.timedOut) << result.describe();
  // The script's own end does not prove that its players are gone, so the process table is
  // searched for this server's port.
  EXPECT_TRUE(playersOnPort(server.port()).empty());
}

TEST(KivPlayerStart, TheTeamScriptNamesItsTeam) {
  Team team;
  FakeServer server;
  std::unique_ptr<ProcessRunner> script = startTeam(team, server, {"-t", "Foo"});
  ASSERT_TRUE(script->started()) << script->result().startError;
  TeamServer teamServer(server, *script);
  // Waits only for the eleven inits, not for the start of play. The SIGINT below may therefore
  // meet players that are still starting up.
  bool const entered =
      teamServer.serveUntil(Clock::now() + Millis(60000), [&teamServer] { return teamServer.inits.size() == 11; });
  EXPECT_TRUE(entered) << teamServer.describe() << script->err();
  expectTeamInits(teamServer.inits, "Foo");
  ASSERT_EQ(kill(-script->pid(), SIGINT), 0);
  ProcessResult const& result = script->wait(Millis(10000));
  EXPECT_FALSE(result.timedOut) << result.describe();
  EXPECT_TRUE(playersOnPort(server.port()).empty());
}

// ------------------------------------------------------------------ in this process

// Builds an Agent in this process against a server that answers with `reply`
// and the synchronous recording's parameters (full state for the left side only).
void buildAgent(std::string const& reply) {
  FakeServer server;
  // The configuration is one object shared by the whole process, so the address of this server has
  // to be set before the Agent is built. The caller puts the old values back.
  Configuration* config = Configuration::instance();
  config->serverName = "127.0.0.1";
  config->port = server.port();
  // The Agent's start-up needs the server's answers while this thread is busy building it, so the
  // server's part runs in a second thread.
  auto script = std::async(std::launch::async, [&server, reply] {
    testing::AssertionResult const handshake =
        server.run({Step(TextMatch::prefix("(init "), reply, Channel::Reply, Millis(20000))});
    if (!handshake) return handshake;
    return server.replayTexts(startUpLines("synch/player-field.txt"), FakeServer::ReplayOptions(Channel::Reply));
  });
  { Agent agent; }
  // Fetched after the Agent has been built and destroyed. get() waits for the server's part and
  // reports a failed handshake or replay.
  EXPECT_TRUE(script.get());
}

TEST(AgentStart, FullStateOnlyWhereTheServerGrantsIt) {
  Configuration* config = Configuration::instance();
  // What this test and the recorded parameters change.
  auto const saved = std::make_tuple(config->serverName, config->port, config->playingSide, config->myId,
                                     config->playerNumber, config->startPlayMode, config->formationFile,
                                     config->useFullState, config->timer, config->synch_mode, config->fullstate_l,
                                     config->fullstate_r);
  TeamDataDir data;
  // The Agent runs in this process, so the paths of the team data go into the test's own
  // environment instead of that of a child.
  for (auto const& variable : data.environment()) setenv(variable.first.c_str(), variable.second.c_str(), 1);
  config->formationFile = "default.xml";
  struct Case {
    std::string reply;
    bool useFullState;
  };
  for (Case const& c : {Case{"(init l 2 before_kick_off)", true}, Case{"(init r 2 before_kick_off)", false}}) {
    SCOPED_TRACE(c.reply);
    // Both values are set anew for each case, because building an Agent changes them. Otherwise
    // the second case would start with the timer already switched, and its check would prove
    // nothing.
    config->useFullState = true;
    config->timer = "asyncTimer";
    buildAgent(c.reply);
    // The granted side is the left one, so full state stays on for "l" and has to be switched off
    // for "r", although both cases asked for it.
    EXPECT_EQ(config->useFullState, c.useFullState);
    // The server runs in synchronous mode.
    EXPECT_EQ(config->timer, "syncModeTimer");
  }
  for (auto const& variable : data.environment()) unsetenv(variable.first.c_str());
  // The order must be the same as where the values were saved. Several members may share a type,
  // so the compiler need not notice two that were swapped.
  std::tie(config->serverName, config->port, config->playingSide, config->myId, config->playerNumber,
           config->startPlayMode, config->formationFile, config->useFullState, config->timer, config->synch_mode,
           config->fullstate_l, config->fullstate_r) = saved;
}

}  // namespace
