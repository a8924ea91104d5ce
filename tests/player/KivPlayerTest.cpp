// kiv-player as a process: banner, usage text, player.conf faults, exit statuses.
#include "support/FakeServer.h"
#include "support/FixtureFile.h"
#include "support/FixturePath.h"
#include "support/ProcessRunner.h"
#include "support/TeamDataDir.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <regex>
#include <stdexcept>
#include <sstream>
#include <string>
#include <vector>

namespace {

using std::chrono::seconds;

// Tests match this block as a whole, so its spacing and the three parameter counts are part of the
// expectation. The 180 must agree with the size of theServerConfigMap that
// ServerParametersTest.cpp checks.
std::string const BANNER =
    "\n\n*** Velmora 2008 Soccer Simulation Agent****\n"
    "...\n"
    ">> Start Agent (enter main())\n"
    ">> creating Configuration Singleton\n"
    "   Configuration::initAgentConfigMap   [48 config parameters]\n"
    "   Configuration::initCoachConfigMap   [2 config parameters]\n"
    "   Configuration::initServerConfigMap  [180 config parameters]\n";

// Unlike BANNER, this text is never compared in one piece: agentEndPosition cuts it at the
// newlines and looks for each line on its own. The spelling has to stay exactly as the program
// prints it.
std::string const AGENT_END =
    "<< Terminate Agent (leave main())\n"
    ">> destructing agent:\n"
    "    leaving field --> okay\n"
    "    deleting objects\n"
    "    memory freed\n"
    "<< agent desctucted\n";

// Expected when the run's TempDir holds no player.conf. Errno 2 is ENOENT, and the words after the
// dash are the system's text for it. Tests that compare stderr with something else write a
// player.conf first to keep this line away.
std::string const NO_PLAYER_CONF =
    "EE: player(0) function(readConfigurationFile) : Can't open config file player.conf  errno = 2  "
    "-  No such file or directory\n";

ProcessResult runPlayer(TempDir const& dir, std::vector<std::string> const& arguments) {
  ProcessResult result =
      ProcessRunner::run(KIV_PLAYER_PATH, arguments, {dir.path()}, std::chrono::milliseconds(30000));
  // The ASSERT_ macros need a function returning void, so failures are only recorded here and the
  // caller still receives the result, even of a process that did not start.
  EXPECT_TRUE(result.started) << result.startError;
  EXPECT_FALSE(result.timedOut) << result.describe();
  return result;
}

// The recorded parameter messages that the player awaits after the init reply:
// server_param, player_param and the player types.
std::vector<std::string> startUpParameters() {
  std::vector<std::string> messages;
  for (std::string const& message : FixtureFile::read(fixturePath("normal/player-field.txt")).fromServer()) {
    // Calling rfind with position 0 tries only the start of the text, which makes it a prefix
    // test. The shorter "(player_" covers both player_param and the player types, and the recorded
    // order is kept.
    if (message.rfind("(server_param", 0) == 0 || message.rfind("(player_", 0) == 0) messages.push_back(message);
  }
  return messages;
}

// Where the Agent's end lines stop, all found in their order (the behaviour
// engine reports between them); npos when one is missing.
std::size_t agentEndPosition(std::string const& out) {
  std::size_t at = 0;
  std::istringstream lines(AGENT_END);
  for (std::string line; std::getline(lines, line);) {
    // Each search starts where the previous line ended, which is what enforces the order. The
    // added newline demands that the line is complete up to its end, while other text may stand
    // before it.
    std::size_t const found = out.find(line + "\n", at);
    if (found == std::string::npos) return found;
    // Steps over the line and its newline: the first end line has 33 characters, so a match at 100
    // continues the search at 134.
    at = found + line.size() + 1;
  }
  return at;
}

// Runs the player on the team's data against a fake server that answers its
// init, sends the parameters and ends the game after one cycle.
ProcessResult runEnteringPlayer(TempDir const& dir, std::vector<std::string> arguments) {
  // Locals are destroyed in reverse order, so the data directory and the server, declared before
  // the player process, outlive it on every way out of this function.
  TeamDataDir data;
  FakeServer server;
  // The server must exist by now because its port goes into the command line. The caller's options
  // come first, and since the list was passed by value the caller's own copy stays as it was.
  arguments.insert(arguments.end(), {"-h", "127.0.0.1", "-p", std::to_string(server.port()), "-f", "default.xml"});
  ProcessRunner player(KIV_PLAYER_PATH, arguments, {dir.path(), data.environment()});
  EXPECT_TRUE(player.started()) << player.result().startError;
  // The steps follow the player's own order: its init is answered first, then come the parameters
  // it awaits, then the end of the game. Swapping them would leave the player without the message
  // it is waiting for.
  EXPECT_TRUE(server.run({FakeServer::Step(TextMatch::prefix("(init "), "(init l 2 before_kick_off)",
                                           FakeServer::Channel::Reply)}));
  EXPECT_TRUE(server.replayTexts(startUpParameters(), FakeServer::ReplayOptions(FakeServer::Channel::Reply)));
  EXPECT_TRUE(server.replayTexts(gameEndMessages(), FakeServer::ReplayOptions(FakeServer::Channel::Reply)));
  // Waiting comes last, since the process can only be expected to end once the game end has been
  // sent. After 30 seconds the run counts as a failure.
  ProcessResult result = player.wait(std::chrono::milliseconds(30000));
  EXPECT_FALSE(result.timedOut) << result.describe();
  return result;
}

// The handshake's lines between the banner and the Agent's end, then the
// singletons made when the server's parameters arrive (player types first).
std::string const CONNECT_LINES =
    "(>> Effectors::connect: --> \\(init Velmora \\(version 12\\)\\)\n)+"
    "<< Effectors::connect: <-- \\(init l 2 before_kick_off\\)\n"
    ">> creating PlayerTypes Singleton\n(>> creating [A-Za-z]+ Singleton\n)*";

// The output from the banner on; progress lines of static name maps may come before it.
std::string fromBanner(std::string const& out) {
  std::size_t at = out.find(BANNER);
  // Without a banner the whole output goes back, so the caller's own comparison fails and can show
  // the text.
  if (at == std::string::npos) return out;
  // The extra character is the first of the banner's two leading newlines. With the banner at
  // position 0 this gives just "\n"; anything printed earlier has to begin with ">> ".
  std::string before = out.substr(0, at + 1);
  EXPECT_TRUE(before == "\n" || before.rfind(">> ", 0) == 0) << "before the banner:\n" << before;
  return out.substr(at);
}

// 127.0.0.1:6000 when free, else an ephemeral port given with -p.
std::unique_ptr<FakeServer> serverOnDefaultPort(std::vector<std::string>& arguments) {
  try {
    // The player is started without -p here, so its default port has to be the one listened on;
    // only then does an empty list of received messages prove that it sent nothing. The
    // constructor throws when the port cannot be had, and the fallback then names its own port in
    // the caller's argument list.
    return std::make_unique<FakeServer>(6000);
  } catch (std::runtime_error const&) {
    auto server = std::make_unique<FakeServer>();
    arguments.push_back("-p");
    arguments.push_back(std::to_string(server->port()));
    return server;
  }
}

TEST(KivPlayer, HelpPrintsUsageAndExitsWithOne) {
  TempDir dir;
  std::vector<std::string> arguments{"--help"};
  std::unique_ptr<FakeServer> server = serverOnDefaultPort(arguments);
  ProcessResult result = runPlayer(dir, arguments);

  EXPECT_TRUE(result.exited);
  EXPECT_EQ(result.exitStatus, 1) << result.describe();
  EXPECT_EQ(result.err, NO_PLAYER_CONF);

  // The plug-ins' factories are built before main and so are destroyed last.
  std::string out = std::regex_replace(fromBanner(result.out),
                                       std::regex("(<< destroying [A-Za-z]+ \\(S\\)\n)+$"), "");
  // The usage text follows directly on the creation of the Log singleton, so no line of a running
  // agent may come between them.
  std::string head = BANNER + ">> creating Log Singleton\nUsage: kiv-player [options]\n";
  ASSERT_EQ(out.substr(0, head.size()), head) << result.describe();
  std::string tail = "<< destroying Log Singleton\n<< destroying Configuration Singleton\n";
  // Guards the subtraction below: the sizes are unsigned, and an output shorter than the tail
  // would wrap to a huge position.
  ASSERT_GE(out.size(), tail.size());
  EXPECT_EQ(out.substr(out.size() - tail.size()), tail);

  std::string listing = out.substr(head.size(), out.size() - head.size() - tail.size());
  std::size_t from = 0;
  for (char const* caption : {"General options:", "Debug options:", "Behavior options:",
                              "BehaviorParser options:", "Learning (RL) options:"}) {
    // Searching on from the last hit checks the order of the captions, and the newline keeps a
    // caption from matching in the middle of a line.
    std::size_t at = listing.find(std::string(caption) + "\n", from);
    ASSERT_NE(at, std::string::npos) << caption << " in order in\n" << listing;
    from = at + 1;
  }
  for (char const* help :
       {"set teamname", "set hostname of the server machine", "set port to connect to server",
        "connect as goalie", "print help message", "connect player to Qor",
        "set hostname of the Qor machine", "set port to connect to Qor",
        "print option tree (ASCII) in execute and deliberate", "set behavior specification file",
        "set formation specification file", "use formation specification assigned by online",
        "set the number of opponents on the field", "set the number of teammates on the field",
        "use fullstate to overwrite seen situations", "use *.dat (encoded) behavior files for parsing",
        "validate behavior files against ZEL-SCHEMA", "no xslt preprocessing, assumes that all .pp-files",
        "enables RL, loads a learning-timer", "sets the tEpisodes counter for resuming learning",
        "filename of the RL configuration", "creates a new valueFunction",
        "creates a new set of metaActions"}) {
    EXPECT_NE(listing.find(help), std::string::npos) << help;
  }
  // The two blanks in front matter: they show that -h belongs to --host, and that --help is listed
  // without a short form.
  EXPECT_NE(listing.find("  -h [ --host ] arg "), std::string::npos);
  EXPECT_NE(listing.find("  --help "), std::string::npos);

  server->drain();
  // The message after << is evaluated only when the expectation fails, that is when the list is
  // not empty, so front() has an element to return.
  EXPECT_TRUE(server->received().empty()) << server->received().front().text;
}

TEST(KivPlayer, CommandLineFaultsGiveOneErrorLineAndExitOne) {
  struct Case {
    std::vector<std::string> arguments;
    std::string text;
  };
  // The last case shows that the whole command line is parsed before --help is acted on: the
  // unknown option wins and no usage text appears.
  std::vector<Case> cases = {
      {{"--nosuchoption"}, "unrecognised option '--nosuchoption'"},
      {{"-p", "abc"}, "the argument ('abc') for option '--port' is invalid"},
      {{"-p"}, "the required argument for option '--port' is missing"},
      {{"extra"}, "too many positional options have been specified on the command line"},
      {{"-h"}, "the required argument for option '--host' is missing"},
      {{"--help", "--nosuchoption"}, "unrecognised option '--nosuchoption'"},
  };
  TempDir dir;
  // An empty file keeps NO_PLAYER_CONF off stderr, so that the single error line can be compared
  // exactly.
  dir.write("player.conf", "");
  for (Case const& c : cases) {
    ProcessResult result = runPlayer(dir, c.arguments);
    EXPECT_TRUE(result.exited) << c.arguments.front();
    EXPECT_EQ(result.exitStatus, 1) << result.describe();
    EXPECT_EQ(result.err, "EE exeption in main() : " + c.text + "\n") << c.arguments.front();
    EXPECT_EQ(result.out.find("Usage:"), std::string::npos) << c.arguments.front();
    // These faults end the program before there is an agent to tear down, so its end lines must be
    // missing.
    EXPECT_EQ(result.out.find("destructing agent"), std::string::npos) << c.arguments.front();
  }
}

TEST(KivPlayer, FaultyPlayerConfIsReportedAndTheProgramGoesOn) {
  TempDir dir;
  // Five of the seven lines are reported. The blank before #x makes it an unknown name instead of
  // a comment, whereas "# comment" and the empty line pass silently.
  dir.write("player.conf",
            "foo 1\n"
            "connectTimeout\n"
            "   \n"
            "teamName Velmora\n"
            " #x 1\n"
            "# comment\n"
            "\n");
  ProcessResult result = runEnteringPlayer(dir, {});
  std::string const prefix = "EE: player(0) function(";
  // Errors come in file order. A rejected line is quoted together with its own newline, so each
  // "Illegal line" report covers two lines of output.
  EXPECT_EQ(result.err,
            prefix + "getEnumFromString) : foo has no corresponding type in theAgentConfigMap\n" +
                prefix + "readConfigurationFile) : Illegal line: (connectTimeout\n) in config file (n=1)\n" +
                prefix + "readConfigurationFile) : Illegal line: (   \n) in config file (n=-1)\n" +
                prefix + "readConfigurationFile) : Illegal line for STRING-param: (teamName Velmora\n) in config file\n" +
                prefix + "getEnumFromString) : #x has no corresponding type in theAgentConfigMap\n");
  EXPECT_TRUE(result.exited);
  EXPECT_EQ(result.exitStatus, 0) << result.describe();
  EXPECT_NE(agentEndPosition(result.out), std::string::npos) << result.describe();
}

TEST(KivPlayer, RunsTheAgentAndEndsNormally) {
  TempDir dir;
  dir.write("player.conf", "");
  ProcessResult result = runEnteringPlayer(dir, {});
  EXPECT_TRUE(result.exited);
  EXPECT_EQ(result.exitStatus, 0) << result.describe();
  EXPECT_EQ(result.err, "");
  std::string out = fromBanner(result.out);
  // Stops the test here if the banner is missing, because the position check further down counts
  // from the banner's start.
  ASSERT_EQ(out.rfind(BANNER, 0), 0u) << result.describe();
  std::smatch agentPart;
  EXPECT_TRUE(std::regex_search(out, agentPart, std::regex(CONNECT_LINES)));
  // A match right at the banner's length means that nothing was printed between the banner and the
  // first connect line.
  EXPECT_EQ(agentPart.position(0), static_cast<std::ptrdiff_t>(BANNER.size())) << result.describe();
  // The components' start-up and the game lie between the connection and the Agent's end.
  EXPECT_NE(agentEndPosition(out.substr(agentPart.position(0) + agentPart.length(0))), std::string::npos)
      << result.describe();
}

TEST(KivPlayer, ExportsTheConfigurationSingleton) {
  TempDir dir;
  // With -D nm lists the dynamic symbols and -C demangles them. Code loaded at run time can bind
  // to the executable's instance() only if it stands in that table.
  ProcessResult result = ProcessRunner::run("/usr/bin/nm", {"-DC", KIV_PLAYER_PATH}, {dir.path()},
                                            std::chrono::milliseconds(30000));
  ASSERT_TRUE(result.started) << result.startError;
  EXPECT_EQ(result.exitStatus, 0) << result.err;
  EXPECT_NE(result.out.find("Configuration::instance()"), std::string::npos);
}

}  // namespace
