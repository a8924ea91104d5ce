// kiv-player as a process against a scripted server: init handshake, ear and
// clang commands, refused replies, and the link's peer pinning.
#include "player/Agent.h"
#include "player/Configuration.h"
#include "support/FakeServer.h"
#include "support/FixtureFile.h"
#include "support/FixturePath.h"
#include "support/ProcessRunner.h"
#include "support/TeamDataDir.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <future>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Channel = FakeServer::Channel;
using Millis = std::chrono::milliseconds;
using Step = FakeServer::Step;

Millis const PROCESS_DEADLINE(30000);
// A new player process on a loaded machine may take long to send its init.
Millis const START_WAIT(20000);

// The lines are searched for one by one and in this order, and must match the program's output
// letter for letter, including its spelling.
std::string const AGENT_END =
    "<< Terminate Agent (leave main())\n"
    ">> destructing agent:\n"
    "    leaving field --> okay\n"
    "    deleting objects\n"
    "    memory freed\n"
    "<< agent desctucted\n";

// Counts occurrences that do not overlap, since each search resumes behind the last hit. The part
// must not be empty, or the search would find the same place forever.
std::size_t countOf(std::string const& text, std::string const& part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) {
    ++count;
  }
  return count;
}

// Points the player at the fake server on the loopback address. Further options go behind these.
std::vector<std::string> commandLine(FakeServer const& server, std::vector<std::string> extra = {}) {
  std::vector<std::string> arguments = {"-h", "127.0.0.1", "-p", std::to_string(server.port())};
  arguments.insert(arguments.end(), extra.begin(), extra.end());
  return arguments;
}

// The recorded parameter messages that the player awaits after the init reply.
std::vector<std::string> startUpParameters() {
  std::vector<std::string> messages;
  for (std::string const& message : FixtureFile::read(fixturePath("normal/player-field.txt")).fromServer()) {
    // rfind with start 0 can match only at the beginning, so this is a prefix test. The recorded
    // order of the messages is kept.
    if (message.rfind("(server_param", 0) == 0 || message.rfind("(player_", 0) == 0) messages.push_back(message);
  }
  return messages;
}

// The full list fits an Agent that is destroyed without playing. For a player that goes on to the
// field only the first five entries are compared, as other commands come before its "(bye)".
std::vector<std::string> const COMMANDS_AFTER_INIT = {
    "(ear (off opp p))", "(ear (off opp c))", "(ear (off our p))", "(ear (on our c))", "(clang (ver 7 8))",
    "(bye)"};

// A player that entered the field: the commands after the init, then the
// request for sees, the commands of the game's last cycle and "(bye)".
void expectCommandsAfterInit(std::vector<std::string> const& texts) {
  // At least seven texts are needed: five commands, the request for sees and "(bye)". The
  // assertion has to stop here on fewer, because the lines below step five entries on and read
  // index 5.
  ASSERT_GE(texts.size(), COMMANDS_AFTER_INIT.size() + 1);
  EXPECT_EQ(std::vector<std::string>(texts.begin(), texts.begin() + 5),
            std::vector<std::string>(COMMANDS_AFTER_INIT.begin(), COMMANDS_AFTER_INIT.begin() + 5));
  EXPECT_EQ(texts[5], "(synch_see)");
  EXPECT_EQ(texts.back(), "(bye)");
  EXPECT_EQ(std::count(texts.begin(), texts.end(), "(bye)"), 1);
}

// Where the Agent's end lines stop, all found in their order (the behaviour
// engine reports between them); npos when one is missing.
std::size_t agentEndPosition(std::string const& out) {
  // The search position moves behind each line found, so lines in the wrong order count as
  // missing. For complete output it ends right after the last of them.
  std::size_t at = 0;
  std::istringstream lines(AGENT_END);
  for (std::string line; std::getline(lines, line);) {
    std::size_t const found = out.find(line + "\n", at);
    if (found == std::string::npos) return found;
    at = found + line.size() + 1;
  }
  return at;
}

// No reply arrives, so the player repeats its init until the connect time of one second is over
// and then ends with status 1.
TEST(KivPlayerHandshake, SilentServerEndsTheStartWithOneErrorLine) {
  TempDir dir;
  dir.write("player.conf", "connectTimeout 1\n");
  FakeServer server;
  ProcessResult const result = ProcessRunner::run(KIV_PLAYER_PATH, commandLine(server), {dir.path()},
                                                  PROCESS_DEADLINE);
  server.drain();

  ASSERT_TRUE(result.exited) << result.describe();
  EXPECT_EQ(result.exitStatus, 1) << result.describe();
  EXPECT_EQ(result.err, "EE exeption in main() : Server didn't respond\n\n");

  std::vector<FakeServer::Datagram> const& received = server.received();
  // One try per 100 ms for a second; a loaded machine may manage fewer.
  EXPECT_GE(received.size(), 5u);
  // Ten tries fit into a second at 100 ms each; the limit leaves room for one more at the edge.
  EXPECT_LE(received.size(), 11u);
  for (auto const& datagram : received) {
    // The text has 27 characters and the player sends a terminating zero byte as well. The
    // explicit length of 28 keeps that byte in the comparison.
    EXPECT_EQ(datagram.bytes, std::string("(init Velmora (version 12))\0", 28));
    EXPECT_EQ(datagram.channel, Channel::Main);
  }
  // Ties the output to the network: each datagram that arrived has exactly one progress line.
  EXPECT_EQ(countOf(result.out, ">> Effectors::connect: --> (init Velmora (version 12))\n"), received.size())
      << result.out;
  EXPECT_EQ(countOf(result.out, "<< Effectors::connect: <-- "), 1u);
  // Together with the line above this says that the single reply line is the empty one.
  EXPECT_EQ(countOf(result.out, "<< Effectors::connect: <-- \n"), 1u);
  // An object whose constructor throws has no destructor call, so the Agent's end lines must be
  // missing after a failed start.
  EXPECT_EQ(result.out.find("destructing agent"), std::string::npos) << result.out;
}

// A connect time of 0 leaves no room for even one try, yet the player ends with the same error
// text and status as after a silent server.
TEST(KivPlayerHandshake, NoConnectTimeSendsNothing) {
  TempDir dir;
  dir.write("player.conf", "connectTimeout 0\n");
  FakeServer server;
  ProcessResult const result = ProcessRunner::run(KIV_PLAYER_PATH, commandLine(server), {dir.path()},
                                                  PROCESS_DEADLINE);
  server.drain();

  ASSERT_TRUE(result.exited) << result.describe();
  EXPECT_EQ(result.exitStatus, 1) << result.describe();
  EXPECT_EQ(result.err, "EE exeption in main() : Server didn't respond\n\n");
  EXPECT_TRUE(server.received().empty());
  EXPECT_EQ(countOf(result.out, ">> Effectors::connect: --> "), 0u);
  EXPECT_EQ(countOf(result.out, "<< Effectors::connect: <-- \n"), 1u);
}

// The init goes to the main port but is answered from the reply port, and from then on the player
// has to talk to the latter. The script gives it the init reply, the parameters and the end of the
// game, in this order, so that it leaves by itself.
TEST(KivPlayerHandshake, EntersTheFieldAndLeavesThroughTheReplyPort) {
  TempDir dir;
  dir.write("player.conf", "");
  TeamDataDir data;
  FakeServer server;
  ProcessRunner player(KIV_PLAYER_PATH, commandLine(server, {"-f", "default.xml"}),
                       {dir.path(), data.environment()});
  ASSERT_TRUE(player.started()) << player.result().startError;
  EXPECT_TRUE(server.run({Step(TextMatch::exact("(init Velmora (version 12))"), "(init r 7 before_kick_off)",
                               Channel::Reply, START_WAIT)}));
  EXPECT_TRUE(server.replayTexts(startUpParameters(), FakeServer::ReplayOptions(Channel::Reply)));
  EXPECT_TRUE(server.replayTexts(gameEndMessages(), FakeServer::ReplayOptions(Channel::Reply)));
  ProcessResult const& result = player.wait(PROCESS_DEADLINE);
  server.drain();

  ASSERT_TRUE(result.exited) << result.describe();
  EXPECT_EQ(result.exitStatus, 0) << result.describe();
  EXPECT_EQ(result.err, "");
  expectCommandsAfterInit(server.receivedTexts(Channel::Reply));
  // The init may have been repeated before the reply came, so the number of these texts is left
  // open. Nothing else may reach the main port.
  for (std::string const& text : server.receivedTexts(Channel::Main)) EXPECT_EQ(text, "(init Velmora (version 12))");

  std::string const playModes = ">> PlayMode::initPlayModeMap()         [54 PlayModes]\n";
  // Progress lines of the static name maps come ahead of the banner.
  std::size_t const banner = result.out.find("\n\n*** Velmora 2008 Soccer Simulation Agent****\n");
  // Must end the test when the banner is missing, since the text in front of it is cut out by this
  // position.
  ASSERT_NE(banner, std::string::npos) << result.out;
  std::string const beforeBanner = result.out.substr(0, banner);
  // Matches only if each line before the banner starts with the progress mark, so a stray message
  // there fails the test.
  EXPECT_TRUE(std::regex_match(beforeBanner, std::regex("(>> [^\n]*\n)*"))) << beforeBanner;
  EXPECT_NE(beforeBanner.find(playModes), std::string::npos) << beforeBanner;
  EXPECT_EQ(countOf(result.out, "<< Effectors::connect: <-- (init r 7 before_kick_off)\n"), 1u) << result.out;
  std::size_t const end = agentEndPosition(result.out);
  ASSERT_NE(end, std::string::npos) << result.out;
  // Only singletons' and factories' farewell lines follow the Agent's part.
  std::string const rest = result.out.substr(end);
  EXPECT_TRUE(std::regex_match(
      rest, std::regex("(<< destroying [A-Za-z]+ Singleton\n)*(<< destroying [A-Za-z]+ \\(S\\)\n)*")))
      << rest;
}

// Each reply is refused for a different reason: an error from the server, a player number of 99, a
// side other than l or r, and a message that is no init reply at all. A fresh server and process
// per reply keep the cases apart.
TEST(KivPlayerHandshake, GoalieInitAndRefusedReplies) {
  std::string const goalieInit = "(init Foo (version 12)(goalie))";
  std::vector<std::string> const replies = {"(error no_more_team_or_player_or_goalie)", "(init l 99 play_on)",
                                            "(init x 3 play_on)", "(see 0 ((b) 1 2))"};
  TempDir dir;
  dir.write("player.conf", "");
  for (std::string const& reply : replies) {
    SCOPED_TRACE(reply);
    FakeServer server;
    ProcessRunner player(KIV_PLAYER_PATH, commandLine(server, {"-t", "Foo", "-g"}), {dir.path()});
    ASSERT_TRUE(player.started()) << player.result().startError;
    // Takes whatever the player sends first, so the reply goes out in any case and the init text
    // is checked separately below.
    EXPECT_TRUE(server.run({Step(TextMatch::any(), reply, Channel::Reply, START_WAIT)}));
    ProcessResult const& result = player.wait(PROCESS_DEADLINE);
    server.drain();

    ASSERT_TRUE(result.exited) << result.describe();
    EXPECT_EQ(result.exitStatus, 1) << result.describe();
    // An error reply is passed on as it is and followed by one line end. Other replies are named
    // as unexpected and followed by two.
    std::string const expected = reply.rfind("(error ", 0) == 0
                                     ? "EE exeption in main() : " + reply + "\n"
                                     : "EE exeption in main() : unexpected init reply: " + reply + "\n\n";
    EXPECT_EQ(result.err, expected);
    // After a refusal the player sends nothing to the port the reply came from, not even a
    // "(bye)".
    EXPECT_TRUE(server.receivedTexts(Channel::Reply).empty());
    std::vector<std::string> const sent = server.receivedTexts(Channel::Main);
    ASSERT_FALSE(sent.empty());
    for (std::string const& text : sent) EXPECT_EQ(text, goalieInit);
    EXPECT_EQ(result.out.find("destructing agent"), std::string::npos);
  }
}

// A reply counts only when it comes from the server's host. Once one is accepted, the link stays
// with the port it came from, and datagrams from other addresses or ports must not change the
// outcome.
TEST(KivPlayerHandshake, ForeignSendersCannotTakeOverTheLink) {
  TempDir dir;
  dir.write("player.conf", "");
  TeamDataDir data;
  FakeServer server;
  // The second loopback address makes this a different host on the same machine. The text is the
  // sender as the error line names it.
  std::string const attacker = "127.0.0.2:" + std::to_string(server.port(Channel::Attacker));
  ProcessRunner player(KIV_PLAYER_PATH, commandLine(server, {"-f", "default.xml"}),
                       {dir.path(), data.environment()});
  ASSERT_TRUE(player.started()) << player.result().startError;

  TextMatch const init = TextMatch::exact("(init Velmora (version 12))");
  // Wait for a first init before the foreign reply goes out, so that the player is known to be in
  // its handshake by then.
  ASSERT_TRUE(server.run({Step(init, "", Channel::Main, START_WAIT)}));
  ASSERT_TRUE(server.send("(init l 3 play_on)", Channel::Attacker));
  // Two more inits must arrive after the foreign reply, which shows that it did not end the
  // handshake. The second of them gets the real answer.
  EXPECT_TRUE(server.run({Step(init, "", Channel::Main, START_WAIT),
                          Step(init, "(init r 7 before_kick_off)", Channel::Reply, START_WAIT)}));
  auto const firstEar = server.waitFor(TextMatch::prefix("(ear "), START_WAIT);
  ASSERT_TRUE(firstEar.has_value());
  // The first ear command already goes to the port of the accepted reply instead of the main port.
  EXPECT_EQ(firstEar->channel, Channel::Reply);
  // Another port of the server host, then the server's own port.
  server.send("(init l 3 play_on)", Channel::Main);
  server.send("(server_param (port 6000))", Channel::Reply);
  EXPECT_TRUE(server.replayTexts(startUpParameters(), FakeServer::ReplayOptions(Channel::Reply)));
  EXPECT_TRUE(server.replayTexts(gameEndMessages(), FakeServer::ReplayOptions(Channel::Reply)));

  ProcessResult const& result = player.wait(PROCESS_DEADLINE);
  server.drain();

  ASSERT_TRUE(result.exited) << result.describe();
  EXPECT_EQ(result.exitStatus, 0) << result.describe();
  expectCommandsAfterInit(server.receivedTexts(Channel::Reply));
  EXPECT_TRUE(server.receivedTexts(Channel::Attacker).empty());
  std::vector<std::string> const sent = server.receivedTexts(Channel::Main);
  EXPECT_GE(sent.size(), 3u);  // the init went on after the foreign reply
  for (std::string const& text : sent) EXPECT_EQ(text, "(init Velmora (version 12))");
  // The foreign sender may be reported once or not at all, so the count has an upper limit only.
  // The next check requires that a mention, if there is one, stands in the full error line.
  EXPECT_LE(countOf(result.err, "127.0.0.2"), 1u) << result.err;
  EXPECT_EQ(countOf(result.err, "datagram from unexpected sender " + attacker + " dropped\n"),
            countOf(result.err, "127.0.0.2"))
      << result.err;
  EXPECT_NE(result.out.find("<< Effectors::connect: <-- (init r 7 before_kick_off)\n"), std::string::npos);
  EXPECT_NE(agentEndPosition(result.out), std::string::npos) << result.describe();
}

// Builds the Agent inside the test process, so the fields it sets from the init reply can be read
// directly. In both rows the id is 11 plus the number: 7 gives 18 and 1 gives 12, although the
// sides differ.
TEST(AgentEntersField, InitReplySetsSideIdNumberAndPlayMode) {
  struct Case {
    std::string reply;
    int side;
    int id;
    int number;
    std::string playMode;
  };
  std::vector<Case> const cases = {
      {"(init r 7 before_kick_off)", 1, 18, 7, "before_kick_off"},
      {"(init l 1 play_on)", 0, 12, 1, "play_on"},
  };
  Configuration* config = Configuration::instance();
  // The settings are shared by the whole process, and both the test and the Agent change them.
  // They are saved here and put back at the end for the tests that follow.
  std::string const savedServerName = config->serverName;
  int const savedPort = config->port;
  int const savedSide = config->playingSide;
  PLAYER_ID const savedId = config->myId;
  int const savedNumber = config->playerNumber;
  std::string const savedPlayMode = config->startPlayMode;
  std::string const savedFormation = config->formationFile;
  // The Agent goes on to build its components from the team's data.
  TeamDataDir data;
  for (auto const& variable : data.environment()) setenv(variable.first.c_str(), variable.second.c_str(), 1);
  config->formationFile = "default.xml";
  for (Case const& c : cases) {
    SCOPED_TRACE(c.reply);
    FakeServer server;
    config->serverName = "127.0.0.1";
    // Each case has its own server and so its own port, which must be set before the Agent is
    // built.
    config->port = server.port();
    std::vector<Step> const steps = {Step(TextMatch::prefix("(init "), c.reply, Channel::Reply),
                                     Step(TextMatch::exact("(clang (ver 7 8))"))};
    // The Agent's constructor waits for the server, so the script has to run on another thread or
    // neither side would get on. The server is used by reference and must outlive the script; the
    // steps are copied.
    auto script = std::async(std::launch::async, [&server, steps] {
      testing::AssertionResult const handshake = server.run(steps);
      // A failed handshake is returned at once, as sending the parameters would then only hide the
      // real cause.
      if (!handshake) return handshake;
      return server.replayTexts(startUpParameters(), FakeServer::ReplayOptions(Channel::Reply));
    });
    {
      // The inner block ends the Agent's life before the server is examined. Its destructor takes
      // leave of the field, which adds the "(bye)" to the expected commands.
      Agent agent;
      EXPECT_EQ(config->playingSide, c.side);
      EXPECT_EQ(static_cast<int>(config->myId), c.id);
      EXPECT_EQ(config->playerNumber, c.number);
      EXPECT_EQ(config->startPlayMode, c.playMode);
    }
    // get waits for the script's thread to finish, so from here on only this thread uses the
    // server.
    EXPECT_TRUE(script.get());
    server.drain();
    // No cycle was played, so there is no request for sees between the clang command and the
    // "(bye)", and the whole list can be compared.
    EXPECT_EQ(server.receivedTexts(Channel::Reply), COMMANDS_AFTER_INIT);
  }
  config->serverName = savedServerName;
  config->port = savedPort;
  config->playingSide = savedSide;
  config->myId = savedId;
  config->playerNumber = savedNumber;
  config->startPlayMode = savedPlayMode;
  config->formationFile = savedFormation;
  // The variables are removed again, as their directory belongs to this test alone.
  for (auto const& variable : data.environment()) unsetenv(variable.first.c_str());
}

}  // namespace
