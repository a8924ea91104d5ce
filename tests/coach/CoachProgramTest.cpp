// The coach program as a process against a scripted server: command line,
// handshake failures, the recorded sessions in both modes, the peer rule, a
// silent server and the team-names request.
#include "CoachTestSupport.h"

#include "coach/Coach.h"
#include "coach/Configuration.h"
#include "coach/Globals.h"
#include "common/BitStringCoder.h"
#include "common/CoachMessageLayout.h"
#include "support/FakeServer.h"
#include "support/FixtureFile.h"
#include "support/FixturePath.h"
#include "support/ProcessRunner.h"
#include "support/TempDir.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using Channel = FakeServer::Channel;
using Millis = std::chrono::milliseconds;
using Step = FakeServer::Step;

// Runs the coach as a child process in a temporary directory whose settings lead to a scripted UDP
// server, then compares exit status, both output streams and the datagrams the server received.
// The usual order is to write the settings, start the process, answer its init text, send server
// messages, wait for the exit, and then drain and read the received datagrams. The
// recorded-session fixture takes the first steps in its set-up, so its tests begin with a coach
// past the handshake. Command line parsing is also tested inside the test process, through the
// global configuration.
Millis const PROCESS_DEADLINE(30000);
std::string const& INIT_TEXT = COACH_INIT_TEXT;

// UsageText compares the complete standard output with this, so a change of wording or spacing in
// the program must be repeated here. The parser also accepts options that are not listed, such as
// -sf and -formation.
std::string const USAGE =
    "Usage: coach [options]\n"
    " == General Options\n"
    "  -team TeamName             Set team name to TeamName\n"
    "  -name CoachName            Set coach name to CoachName\n"
    "  -host ServerName           Connect to server ServerName\n"
    "  -port ServerPort           Use ServerPort to connect to soccerserver\n"
    "  -reconnect                 Reconnect\n"
    "  --help                     Print this help\n"
    " == Behavior Options\n"
    "  -opponents | -op #ofOpponents    Tell the agent the # of opponents\n"
    "  -teammates | -tm #ofOwnPlayers   Tell the agent the # of teammates\n";

// A working directory whose coach.conf points the coach at the server.
void writeSettings(TempDir const& dir, FakeServer const& server, std::string const& more = "") {
  // The main port alone goes into the settings. The coach has to take the reply port from the
  // sender of the init reply, which is why its later commands arrive on Channel::Reply.
  writeCoachSettings(dir, server.port(), more);
}

std::vector<std::string> const HOST = {"-host", "127.0.0.1"};

std::vector<std::string> arguments(std::vector<std::string> extra = {}) {
  // The host goes in front because the parser stops at --help or at an unknown option; words
  // behind such an option would have no effect.
  std::vector<std::string> all = HOST;
  all.insert(all.end(), extra.begin(), extra.end());
  return all;
}

// Returns what arrived at one of the server's sockets. It drains first, so that datagrams still
// waiting in the sockets are in the record too.
std::vector<std::string> bytesOn(FakeServer& server, Channel channel) {
  server.drain();
  std::vector<std::string> bytes;
  for (auto const& datagram : server.received()) {
    if (datagram.channel == channel) bytes.push_back(datagram.bytes);
  }
  return bytes;
}

// Compares whole datagrams, trailing NUL bytes included, so callers build the expected text with
// an explicit length or append '\0'.
std::size_t countBytes(std::vector<std::string> const& all, std::string const& bytes) {
  return static_cast<std::size_t>(std::count(all.begin(), all.end(), bytes));
}

// The recorded server messages after the init reply, up to the end of the game.
std::vector<std::string> recordedGame(std::string const& file) {
  std::vector<std::string> texts = FixtureFile::read(fixturePath(file)).fromServer();
  EXPECT_FALSE(texts.empty());
  EXPECT_EQ(texts.front(), "(init l ok)");
  auto const end = std::find(texts.begin(), texts.end(), "(hear 300 referee time_over)");
  EXPECT_NE(end, texts.end());
  // Leaves out the init reply, because the fixture's set-up has already sent one, and keeps
  // time_over, because that message makes the coach finish.
  return std::vector<std::string>(texts.begin() + 1, end + 1);
}

// Bytes waiting in the receive queue of the local UDP socket on this port;
// -1 when no such socket is listed.
long receiveQueueOf(int port) {
  // Linux lists one UDP socket per line here, with the addresses, ports and queue sizes in
  // hexadecimal.
  std::ifstream table("/proc/net/udp");
  std::string line;
  // The first line holds the column headings.
  std::getline(table, line);
  while (std::getline(table, line)) {
    std::istringstream fields(line);
    std::string slot, local, remote, state, queues;
    fields >> slot >> local >> remote >> state >> queues;
    std::size_t const colon = local.find(':');
    // The port follows the colon in hexadecimal: "0100007F:1770" gives 6000. The address is not
    // compared, so the first socket with this port counts.
    if (colon == std::string::npos || std::stol(local.substr(colon + 1), nullptr, 16) != port) continue;
    // The field reads send queue, colon, receive queue: "00000000:00000300" means 768 bytes not
    // yet read by the client.
    return std::stol(queues.substr(queues.find(':') + 1), nullptr, 16);
  }
  return -1;
}

// Sends the texts in chunks; before each chunk the client must have read what came before.
testing::AssertionResult replayPaced(FakeServer& server, std::vector<std::string> const& texts) {
  // The client is known only after the server has received something from it, so the handshake
  // must come first. sin_port is in network byte order and needs converting before it can be
  // compared with the table.
  int const clientPort = ntohs(server.client().sin_port);
  // UDP drops datagrams without notice when the receive queue is full, so few may be outstanding
  // at a time. With 45 texts the chunks are 0 to 19, 20 to 39 and 40 to 44.
  std::size_t const chunk = 20;
  for (std::size_t first = 0; first < texts.size(); first += chunk) {
    // The ten seconds start afresh for each chunk, so a long game does not run out of time as long
    // as the client keeps reading.
    auto const deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // A result of -1, when the client's socket is gone, also ends the wait; the tests then notice
    // the early exit by the process result.
    while (receiveQueueOf(clientPort) > 0) {
      if (std::chrono::steady_clock::now() > deadline) {
        return testing::AssertionFailure() << "the client does not read its messages";
      }
      std::this_thread::sleep_for(Millis(1));
    }
    std::size_t const last = std::min(texts.size(), first + chunk);
    for (std::size_t i = first; i < last; ++i) {
      if (!server.send(texts[i], Channel::Reply)) return testing::AssertionFailure() << "cannot send " << i;
    }
  }
  return testing::AssertionSuccess();
}

// What must remain on the error stream, in this order, once the repeated lines about the missing
// player are taken out. Both recorded games have to produce exactly this.
std::string const RECORDED_ERRORS =
    "Sensors-> Die folgende error-message wurde empfangen : (error unknown_command)\n"
    "Sensors-> Die folgende Warnung wurde empfangen : (warning no_left_of_that_type)\n"
    "WM::parsePlayMode --> unknown PlayMode : time_up\n"
    "WM::processHearMessage --> ignoring UNDEF_PLAY_MODE!\n";

// Players of the own team have their number plus 11 as id, so number 11 is looked up as 22.
std::string const MISSING_ELEVEN = "Situation::playerWithId --> No player with id = 22 in situation!\n";
std::string const WAITING_FOR_TEAM = "Es sind noch nicht alle Spieler angemeldet --> Es wird noch nicht gewechselt\n";

// The recorded sessions hold two players of the own team: the substitution
// waits in every cycle before kick-off, reporting the missing number 11.
void expectRecordedErrors(ProcessResult const& result) {
  std::string errors = result.err;
  // Counted before the loop below removes the lines, since the number is compared with the waiting
  // messages on standard output.
  std::size_t const missing = countOf(errors, MISSING_ELEVEN);
  // The search resumes at the same position after an erase, because the text behind the removed
  // line has moved there. This also catches lines that follow each other directly.
  for (std::size_t at = errors.find(MISSING_ELEVEN); at != std::string::npos; at = errors.find(MISSING_ELEVEN, at)) {
    errors.erase(at, MISSING_ELEVEN.size());
  }
  EXPECT_EQ(errors, RECORDED_ERRORS);
  EXPECT_GT(missing, 20u);
  EXPECT_EQ(countOf(result.out, WAITING_FOR_TEAM), missing);
  // The search for the best substitution must not have begun while the team was incomplete.
  EXPECT_EQ(result.out.find("Ermittle die beste Auswechslungszuordnung"), std::string::npos);
}

// A "(say (freeform ...))" command with a kind 0 message of that many players.
void expectSituationSay(std::string const& bytes, int players) {
  std::string const head = "(say (freeform \"";
  // The NUL is appended as a character; written inside the literal it would end the text there and
  // be lost.
  std::string const tail = std::string("\"))") + '\0';
  // Must stop the check here when the datagram is too short: the sizes are unsigned, and the
  // subtractions below would wrap around to huge values.
  ASSERT_GT(bytes.size(), head.size() + tail.size()) << bytes;
  EXPECT_EQ(bytes.substr(0, head.size()), head);
  EXPECT_EQ(bytes.substr(bytes.size() - tail.size()), tail);
  std::string const text = bytes.substr(head.size(), bytes.size() - head.size() - tail.size());
  std::string bits = BitStringCoder::sayStringToBitString(text);
  using Layout = CoachMessageLayout;
  // Each read takes its bits off the front of the shared string, so the fields have to be read in
  // the order of the message layout.
  auto const take = [&bits](Layout::IntField const& f) {
    return BitStringCoder::readIntFromBitString(f.bits, f.min, f.max, bits);
  };
  EXPECT_EQ(take(Layout::kind), Layout::SITUATION_ALL_PLAYERS);
  // The cycle and the two ball coordinates are read just to move on to the player count; their
  // values are not checked.
  take(Layout::cycle);
  BitStringCoder::readDoubleFromBitString(Layout::ballX.bits, Layout::ballX.min, Layout::ballX.max, bits);
  BitStringCoder::readDoubleFromBitString(Layout::ballY.bits, Layout::ballY.min, Layout::ballY.max, bits);
  EXPECT_EQ(take(Layout::allCount), players);
}

void expectRecordedOutput(std::string const& out, std::size_t clangs) {
  // Searching backwards from position 0 can match at the very start only, which makes this a
  // prefix test.
  EXPECT_EQ(out.rfind(">> Start KIV-Coach\n--> " + INIT_TEXT + "\n", 0), 0u) << out;
  EXPECT_EQ(countOf(out, "<-- (init l ok)\n"), 1u);
  EXPECT_EQ(countOf(out, "ServerParams received !\n"), 1u);
  EXPECT_EQ(countOf(out, "PlayerParams received !\n"), 1u);
  EXPECT_EQ(countOf(out, "PlayerType received !\n"), 18u);
  EXPECT_EQ(countOf(out, "clang message received\n"), clangs);
  EXPECT_EQ(countOf(out, "WorldModel::updateWithAction --> Ab jetzt kommen SeeInfos!\n"), 1u);
  std::string const end = "<< Terminate Coach\n";
  ASSERT_GE(out.size(), end.size());
  EXPECT_EQ(out.substr(out.size() - end.size()), end);
}

TEST(CoachProgram, UsageText) {
  TempDir empty;
  // The directory is empty, so the coach also has to cope without coach.conf: it warns and carries
  // on.
  ProcessResult const help = ProcessRunner::run(KIV_COACH_PATH, {"--help"}, {empty.path()}, PROCESS_DEADLINE);
  ASSERT_TRUE(help.exited) << help.describe();
  EXPECT_EQ(help.exitStatus, 0);
  EXPECT_EQ(help.out, ">> Start KIV-Coach\n" + USAGE);
  EXPECT_EQ(help.err, "WARNING: Can't open config file coach.conf\n");

  // Parsing ends at -x, so the -team without a value behind it causes no further message. Help and
  // an unknown option lead to the same usage text and to status 0.
  ProcessResult const unknown = ProcessRunner::run(KIV_COACH_PATH, {"-tm", "3", "-x", "-team"}, {empty.path()},
                                                   PROCESS_DEADLINE);
  ASSERT_TRUE(unknown.exited) << unknown.describe();
  EXPECT_EQ(unknown.exitStatus, 0);
  EXPECT_EQ(unknown.out, ">> Start KIV-Coach\n" + USAGE);
  EXPECT_EQ(unknown.err,
            "WARNING: Can't open config file coach.conf\nUnknown option in Commandline : -x is ignored.\n");

  // With a server configured, the usage text sends nothing.
  FakeServer server;
  TempDir dir;
  writeSettings(dir, server);
  ProcessResult const quiet = ProcessRunner::run(KIV_COACH_PATH, arguments({"--help"}), {dir.path()}, PROCESS_DEADLINE);
  EXPECT_EQ(quiet.exitStatus, 0);
  EXPECT_EQ(quiet.err, "");
  server.drain();
  EXPECT_TRUE(server.received().empty());
}

// Calls the parser directly. The results stay in globalConf, so a test that parses several command
// lines resets the globals between them.
class CoachCommandLine : public CoachTest {
protected:
  // Takes the words by value because argv needs writable characters. The error text is captured
  // and thrown away; the tests look at the return value and the settings.
  static int read(std::vector<std::string> words) {
    // Inserted before the pointers are collected, because an insertion moves the strings and would
    // leave earlier pointers dangling.
    words.insert(words.begin(), "coach");
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    testing::internal::CaptureStderr();
    int const result = Coach::readCommandLineArguments(static_cast<int>(argv.size()), argv.data());
    testing::internal::GetCapturedStderr();
    return result;
  }
};

TEST_F(CoachCommandLine, OptionsSetTheSettings) {
  EXPECT_EQ(read({"-tm", "10"}), 0);
  EXPECT_EQ(globalConf.numberOfOwnPlayers, 10);
  // The maximum is the sum of both teams: 10 own players and the default 11 opponents make 21.
  // Below, 11 and 4 make 15.
  EXPECT_EQ(globalConf.maxPlayerCount, 21);

  resetCoachGlobals();
  EXPECT_EQ(read({"-team", "A", "-name", "N", "-host", "h", "-port", "7000", "-reconnect", "-sf", "-formation", "f.xml",
                  "-op", "4"}),
            0);
  EXPECT_EQ(globalConf.teamName, "A");
  EXPECT_EQ(globalConf.coachName, "N");
  EXPECT_EQ(globalConf.host, "h");
  EXPECT_EQ(globalConf.port, 7000);
  // The -port option leaves the other port setting at its default.
  EXPECT_EQ(globalConf.olcoach_port, 6002);
  EXPECT_TRUE(globalConf.reconnect);
  EXPECT_TRUE(globalConf.sayFormation);
  EXPECT_EQ(globalConf.formation_xml_file, "f.xml");
  EXPECT_EQ(globalConf.numberOfOpponents, 4);
  EXPECT_EQ(globalConf.maxPlayerCount, 15);

  resetCoachGlobals();
  EXPECT_EQ(read({"-teammates", "5", "-opponents", "6", "-sayFormation"}), 0);
  EXPECT_EQ(globalConf.maxPlayerCount, 11);
  EXPECT_TRUE(globalConf.sayFormation);

  resetCoachGlobals();
  // An option at the end without its value is no error: the result is 0 and the default name
  // stays.
  EXPECT_EQ(read({"-team"}), 0);
  EXPECT_EQ(globalConf.teamName, "Velmora");

  resetCoachGlobals();
  // Settings made before the unknown option are kept, those behind it are not read: 3 opponents,
  // but still 11 own players.
  EXPECT_EQ(read({"-op", "3", "-x", "-tm", "4"}), 1);
  EXPECT_EQ(globalConf.numberOfOpponents, 3);
  EXPECT_EQ(globalConf.numberOfOwnPlayers, 11);

  resetCoachGlobals();
  EXPECT_EQ(read({"--help", "-tm", "5"}), 1);
  EXPECT_EQ(globalConf.numberOfOwnPlayers, 11);

  resetCoachGlobals();
  // Text without digits becomes 0 and a number too large for an int is cut to the largest one.
  // Their sum, 0 + 2147483647, still fits.
  EXPECT_EQ(read({"-tm", "abc", "-op", "99999999999"}), 0);
  EXPECT_EQ(globalConf.numberOfOwnPlayers, 0);
  EXPECT_EQ(globalConf.numberOfOpponents, 2147483647);
  EXPECT_EQ(globalConf.maxPlayerCount, 2147483647);
}

TEST(CoachProgram, HandshakeFailuresEndWithStatusOne) {
  {
    SCOPED_TRACE("silent server");
    FakeServer server;
    TempDir dir;
    writeSettings(dir, server);
    ProcessResult const result = ProcessRunner::run(KIV_COACH_PATH, arguments(), {dir.path()}, PROCESS_DEADLINE);
    ASSERT_TRUE(result.exited) << result.describe();
    EXPECT_EQ(result.exitStatus, 1);
    EXPECT_EQ(result.err, "EE exeption in main() : Server didn't respond\n");
    std::vector<std::string> const sent = bytesOn(server, Channel::Main);
    ASSERT_FALSE(sent.empty());
    // How often the coach sends its init text is left open, but each datagram must be the same and
    // have its line in the output.
    for (std::string const& bytes : sent) EXPECT_EQ(bytes, INIT_TEXT + '\0');
    EXPECT_EQ(countOf(result.out, "--> " + INIT_TEXT + "\n"), sent.size());
    EXPECT_EQ(countOf(result.out, "<-- \n"), 1u);
  }
  // An error text is passed on unchanged, while a reply that starts like an init reply without
  // having the expected form gets a prefix. The expected reconnect text already holds one NUL, 19
  // characters plus 1, so that datagram ends with two.
  struct Case {
    std::vector<std::string> extra;
    std::string expect;
    std::string reply;
  } const cases[] = {
      {{}, INIT_TEXT, "(error no_more_team_or_player_or_goalie)"},
      {{}, INIT_TEXT, "(init l 1 play_on)"},
      {{"-reconnect"}, std::string("(reconnect Velmora)\0", 20), "(can't reconnect)"},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.reply);
    FakeServer server;
    server.requireNul = false;
    TempDir dir;
    writeSettings(dir, server);
    // Started in the background, because the server has to answer while the coach is running;
    // ProcessRunner::run would wait for the exit first.
    ProcessRunner coach(KIV_COACH_PATH, arguments(c.extra), {dir.path()});
    EXPECT_TRUE(server.run({Step(TextMatch::exact(c.expect), c.reply, Channel::Reply)}));
    ProcessResult const& result = coach.wait(PROCESS_DEADLINE);
    ASSERT_TRUE(result.exited) << result.describe();
    EXPECT_EQ(result.exitStatus, 1);
    std::string const thrown = c.reply.rfind("(init", 0) == 0 ? "unexpected init reply: " + c.reply : c.reply;
    EXPECT_EQ(result.err, "EE exeption in main() : " + thrown + "\n");
    // Looks at the first datagram alone, since the coach may have repeated its request before the
    // reply reached it.
    EXPECT_EQ(bytesOn(server, Channel::Main).front(), c.expect + '\0');
    // After a refused handshake the coach sends nothing to the address that replied, not even a
    // bye.
    EXPECT_TRUE(bytesOn(server, Channel::Reply).empty());
  }
}

// Starts a coach and completes the handshake, so that a test body begins with the first message
// after the init reply.
class CoachRecordedSession : public testing::Test {
protected:
  void SetUp() override {
    server.requireNul = false;
    writeSettings(dir, server);
    // Held by pointer because the process may start only after the settings file has been written.
    coach = std::make_unique<ProcessRunner>(KIV_COACH_PATH, arguments(), ProcessOptions(dir.path()));
    ASSERT_TRUE(coach->started()) << coach->result().startError;
    // The reply leaves from the Reply socket, which becomes the coach's partner from here on. A
    // failed ASSERT in the set-up keeps the test body from running.
    ASSERT_TRUE(server.run({Step(TextMatch::exact(INIT_TEXT), "(init l ok)", Channel::Reply, COACH_START_WAIT)}));
  }

  // Waits for the exit before draining, so that the bye sent on the way out is in the record.
  ProcessResult const& finish() {
    ProcessResult const& result = coach->wait(PROCESS_DEADLINE);
    server.drain();
    return result;
  }

  FakeServer server;
  TempDir dir;
  // Declared last and therefore destroyed first, while the server and the working directory still
  // exist.
  std::unique_ptr<ProcessRunner> coach;
};

TEST_F(CoachRecordedSession, RealTimeServer) {
  // This mode has no think and done exchange to hold the sender back, so the replay watches the
  // client's receive queue instead.
  EXPECT_TRUE(replayPaced(server, recordedGame("normal/coach.txt")));
  ProcessResult const& result = finish();
  ASSERT_TRUE(result.exited) << result.describe();
  EXPECT_EQ(result.exitStatus, 0) << result.describe();
  expectRecordedErrors(result);
  expectRecordedOutput(result.out, 3);
  std::vector<std::string> const sent = bytesOn(server, Channel::Reply);
  // One eye request, one say and one bye. The eye request is 8 characters with two NULs, the bye 5
  // characters with one.
  ASSERT_EQ(sent.size(), 3u);
  EXPECT_EQ(sent.front(), std::string("(eye on)\0\0", 10));
  expectSituationSay(sent[1], 3);
  EXPECT_EQ(sent.back(), std::string("(bye)\0", 6));
}

TEST_F(CoachRecordedSession, SynchronousServer) {
  std::vector<std::string> const game = recordedGame("synch/coach.txt");
  // Here the coach's "(done)" answers pace the replay, so the receive queue need not be watched.
  FakeServer::ReplayOptions options(Channel::Reply, "(think)", TextMatch::exact("(done)"));
  EXPECT_TRUE(server.replayTexts(game, options));
  ProcessResult const& result = finish();
  ASSERT_TRUE(result.exited) << result.describe();
  EXPECT_EQ(result.exitStatus, 0) << result.describe();
  expectRecordedErrors(result);
  expectRecordedOutput(result.out, 2);

  std::vector<std::string> const sent = bytesOn(server, Channel::Reply);
  ASSERT_GE(sent.size(), 2u);
  EXPECT_EQ(sent.front(), std::string("(eye on)\0\0", 10));
  EXPECT_EQ(sent.back(), std::string("(bye)\0", 6));
  EXPECT_EQ(countBytes(sent, std::string("(eye on)\0\0", 10)), 1u);
  // Exactly one "(done)" per "(think)", each after its "(think)".
  std::size_t const thinks = static_cast<std::size_t>(std::count(game.begin(), game.end(), "(think)"));
  EXPECT_GT(thinks, 250u);
  EXPECT_EQ(countBytes(sent, std::string("(done)\0", 7)), thinks);
  // One say: kick_off_l lasted more than 50 cycles.
  auto const say = std::find_if(sent.begin(), sent.end(), [](std::string const& b) { return b.rfind("(say", 0) == 0; });
  ASSERT_NE(say, sent.end());
  expectSituationSay(*say, 3);
  // The three besides the done answers are the eye request, the say and the bye, which rules out
  // any other command.
  EXPECT_EQ(sent.size(), thinks + 3);
}

TEST_F(CoachRecordedSession, ForeignSendersAreDroppedAfterTheReply) {
  // This sender differs from the reply socket in its address, the main socket in its port alone,
  // so the test covers both parts of the comparison.
  std::string const attacker = "127.0.0.2:" + std::to_string(server.port(Channel::Attacker));
  std::string const main = "127.0.0.1:" + std::to_string(server.port());
  server.send(recordedMessages("normal/coach.txt", "(server_param")[0], Channel::Reply);
  // The eye request shows that the coach has handled the parameters, so the foreign messages that
  // follow meet a coach already in the game.
  ASSERT_TRUE(server.waitFor(TextMatch::prefix("(eye on)"), Millis(5000)));
  // Had a foreign time_over been accepted, the coach would have ended before "(ok eye on)" and the
  // line about the see messages would be missing from its output.
  server.send("(hear 50 referee time_over)", Channel::Main);
  server.send("(hear 50 referee time_over)", Channel::Attacker);
  server.send("(hear 51 referee time_over)", Channel::Attacker);
  server.send("(ok eye on)", Channel::Reply);
  server.send("(hear 52 referee time_over)", Channel::Reply);
  ProcessResult const& result = finish();
  ASSERT_TRUE(result.exited) << result.describe();
  EXPECT_EQ(result.exitStatus, 0) << result.describe();
  EXPECT_NE(result.out.find("Ab jetzt kommen SeeInfos!\n<< Terminate Coach\n"), std::string::npos) << result.out;
  // A sender is reported once: the second socket sends two messages, for cycles 50 and 51, but has
  // a single line here.
  EXPECT_EQ(result.err, "Communicator::getNextMessage --> datagram from unexpected sender " + main + " dropped\n"
                        "Communicator::getNextMessage --> datagram from unexpected sender " + attacker + " dropped\n");
  EXPECT_EQ(bytesOn(server, Channel::Reply),
            (std::vector<std::string>{std::string("(eye on)\0\0", 10), std::string("(bye)\0", 6)}));
  EXPECT_TRUE(bytesOn(server, Channel::Attacker).empty());
  // Once the reply has come, nothing more goes to the configured port.
  for (std::string const& bytes : bytesOn(server, Channel::Main)) EXPECT_EQ(bytes, INIT_TEXT + '\0');
}

TEST_F(CoachRecordedSession, SilentServerAfterTheParametersEndsTheCoach) {
  server.send(recordedMessages("normal/coach.txt", "(server_param")[0], Channel::Reply);
  // Datagrams of strangers are no news from the server.
  server.send("(think)", Channel::Main);
  ProcessResult const& result = finish();
  ASSERT_TRUE(result.exited) << result.describe();
  EXPECT_EQ(result.exitStatus, 1);
  EXPECT_EQ(result.err, "Communicator::getNextMessage --> datagram from unexpected sender 127.0.0.1:" +
                            std::to_string(server.port()) + " dropped\n"
                            "EE exeption in main() : Server didn't respond\n");
  EXPECT_EQ(result.out.find("<< Terminate Coach"), std::string::npos);
  // The bye is sent even though the coach leaves through an exception with status 1.
  EXPECT_EQ(bytesOn(server, Channel::Reply),
            (std::vector<std::string>{std::string("(eye on)\0\0", 10), std::string("(bye)\0", 6)}));
}

TEST_F(CoachRecordedSession, SilentServerBeforeTheParametersEndsTheCoach) {
  ProcessResult const& result = finish();
  ASSERT_TRUE(result.exited) << result.describe();
  EXPECT_EQ(result.exitStatus, 1);
  EXPECT_EQ(result.err, "EE exeption in main() : Server didn't respond\n");
  // The eye request depends on the server parameters, so without them the bye is all that is sent.
  EXPECT_EQ(bytesOn(server, Channel::Reply), std::vector<std::string>{std::string("(bye)\0", 6)});
}

TEST_F(CoachRecordedSession, UnexpectedThinkIsReportedUntilOtherNews) {
  // The parameters come from the recording of the normal mode, so a "(think)" is not expected and
  // gets no "(done)".
  server.send(recordedMessages("normal/coach.txt", "(server_param")[0], Channel::Reply);
  for (std::string const text : {"(think)", "(clang (ver 7 8))", "(hear 1 referee play_on)", "(hear 2 referee time_over)"}) {
    server.send(text, Channel::Reply);
  }
  ProcessResult const& result = finish();
  ASSERT_TRUE(result.exited) << result.describe();
  EXPECT_EQ(result.exitStatus, 0) << result.describe();
  // One think gives two reports: the clang message after it does not clear it, the hear message
  // does.
  EXPECT_EQ(result.err, "Coach::run --> unbekannter Sensorinput !\nCoach::run --> unbekannter Sensorinput !\n");
  EXPECT_EQ(countBytes(bytesOn(server, Channel::Reply), std::string("(done)\0", 7)), 0u);
}

TEST(CoachProgram, NoHistoryEndsBeforeTheEye) {
  FakeServer server;
  server.requireNul = false;
  TempDir dir;
  // A history of 0 leaves no room for a single situation, so the world model refuses to
  // initialise.
  writeSettings(dir, server, "worldModelHistory 0\n");
  ProcessRunner coach(KIV_COACH_PATH, arguments(), {dir.path()});
  ASSERT_TRUE(server.run({Step(TextMatch::exact(INIT_TEXT), "(init r ok)", Channel::Reply, COACH_START_WAIT)}));
  server.send(recordedMessages("normal/coach.txt", "(server_param")[0], Channel::Reply);
  ProcessResult const& result = coach.wait(PROCESS_DEADLINE);
  ASSERT_TRUE(result.exited) << result.describe();
  // The status is 1, although the message on the error stream speaks of exit(0).
  EXPECT_EQ(result.exitStatus, 1);
  EXPECT_EQ(result.err,
            "WM::init --> worldModelHistory < 1!\n"
            "Agent::run --> WM kann nicht initialisiert werden! --> exit(0) !!!\n");
  // The coach gives up before its first command after the handshake, so there is neither an eye
  // request nor a bye.
  EXPECT_TRUE(bytesOn(server, Channel::Reply).empty());
}

// A view of the own team with the numbers 1 to `last` and one opponent.
std::string ownTeamView(int time, int last) {
  std::vector<std::string> players;
  for (int number = 1; number <= last; ++number) {
    // The players stand 4 m apart along y = 10: number 1 at x = -46, number 11 at x = -6.
    players.push_back("((p \"Velmora\" " + std::to_string(number) + ") " + std::to_string(-50 + 4 * number) +
                      " 10 0 0 0 0)");
  }
  players.push_back("((p \"Opp\" 1 goalie) 50 0 0 0 0 0)");
  return seeGlobal(time, "0 0 0 0", players);
}

// With -sf: the team names first, then the formation message every cycle
// once the whole own team is seen, until the server acknowledges a say.
TEST(CoachProgram, FormationModeAsksForTheTeamNamesThenNamesTheFormation) {
  FakeServer server;
  server.requireNul = false;
  TempDir dir;
  writeSettings(dir, server);
  ProcessRunner coach(KIV_COACH_PATH, arguments({"-sf", "-formation", "default.xml"}), {dir.path()});
  ASSERT_TRUE(server.run({Step(TextMatch::exact(INIT_TEXT), "(init l ok)", Channel::Reply, COACH_START_WAIT)}));
  server.send(recordedMessages("normal/coach.txt", "(server_param")[0], Channel::Reply);
  // The request for the names is left unanswered for three cycles, so the coach has to repeat it
  // in each. Waiting for it before sending the next view keeps the cycles apart.
  for (int time = 0; time < 3; ++time) {
    server.send(ownTeamView(time, 11), Channel::Reply);
    EXPECT_TRUE(server.waitFor(TextMatch::exact("(team_names)"), Millis(5000))) << time;
  }
  server.send("(ok team_names (team l Velmora) (team r Opp))", Channel::Reply);
  // With ten players seen no say may go out; this cycle accounts for the single line expected on
  // the error stream.
  server.send(ownTeamView(3, 10), Channel::Reply);  // number 11 not there yet
  std::string const formationSay = "(say (freeform \"Y i54tfFUlwpM4?YvxsI\"))";
  for (int time = 4; time < 7; ++time) {
    server.send(ownTeamView(time, 11), Channel::Reply);
    EXPECT_TRUE(server.waitFor(TextMatch::exact(formationSay), Millis(5000))) << time;
  }
  // The receipt ends the repetition, so the views of cycles 7 and 8 must not add to the three says
  // counted below.
  server.send("(ok say)", Channel::Reply);
  server.send(ownTeamView(7, 11), Channel::Reply);
  server.send(ownTeamView(8, 11), Channel::Reply);
  server.send("(hear 8 referee time_over)", Channel::Reply);
  ProcessResult const& result = coach.wait(PROCESS_DEADLINE);
  ASSERT_TRUE(result.exited) << result.describe();
  EXPECT_EQ(result.exitStatus, 0) << result.describe();
  EXPECT_EQ(result.err, MISSING_ELEVEN);
  std::vector<std::string> const sent = bytesOn(server, Channel::Reply);
  EXPECT_EQ(countBytes(sent, std::string("(team_names)\0", 13)), 3u);
  EXPECT_EQ(countBytes(sent, formationSay + '\0'), 3u);
  EXPECT_EQ(sent.size(), 1u + 3u + 3u + 1u) << "eye, team names, says, bye";
  EXPECT_EQ(sent.back(), std::string("(bye)\0", 6));
}

}  // namespace
