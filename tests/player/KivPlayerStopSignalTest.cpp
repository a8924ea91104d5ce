// kiv-player asked to stop by SIGINT or SIGTERM at moments spread over its
// start-up, from the start of main to its first cycles, against a scripted
// server. Every run ends by exit, never by the signal: with status 0 after its
// "(bye)" once the server has answered its init, else with status 1.
//
// The moments are reached by what the player shows: its first line, its
// datagrams, the server's messages sent to it, and the files it reads. Those
// files are named pipes here: the player's open waits until the test opens the
// other end, so the signal comes while the player is at that file.
#include "support/CommandText.h"
#include "support/FakeServer.h"
#include "support/FixtureFile.h"
#include "support/FixturePath.h"
#include "support/ProcessRunner.h"
#include "support/TeamDataDir.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using Channel = FakeServer::Channel;
using Clock = std::chrono::steady_clock;
using Millis = std::chrono::milliseconds;

// A loaded machine may take long for any step of the start-up.
Millis const EVENT_DEADLINE(30000);
Millis const PROCESS_DEADLINE(60000);

std::string const AGENT_END[] = {
    "<< Terminate Agent (leave main())", ">> destructing agent:", "    leaving field --> okay",
    "    deleting objects",               "    memory freed",       "<< agent desctucted",
};

std::string fileContent(std::string const& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::size_t countOf(std::vector<std::string> const& texts, std::string const& text) {
  std::size_t count = 0;
  for (std::string const& t : texts) count += t == text ? 1 : 0;
  return count;
}

// A file the player reads, replaced by a named pipe with the same content.
class FileGate {
public:
  explicit FileGate(std::string filePath) : path(std::move(filePath)), content(fileContent(path)) {
    EXPECT_FALSE(content.empty()) << path;
    EXPECT_EQ(unlink(path.c_str()), 0) << path;
    EXPECT_EQ(mkfifo(path.c_str(), 0600), 0) << path << ": " << std::strerror(errno);
  }
  ~FileGate() {
    if (fd >= 0) close(fd);
  }
  FileGate(FileGate const&) = delete;
  FileGate& operator=(FileGate const&) = delete;

  // True once a reader has opened the pipe (the writing end is then held open
  // until release()).
  bool reached() {
    if (released) return true;
    if (fd < 0) fd = open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    return fd >= 0;
  }

  // After reached(): hands over the content and closes. False while the pipe
  // is full; call again after the reader had time.
  bool release() {
    while (!released && written < content.size()) {
      ssize_t const n = write(fd, content.data() + written, content.size() - written);
      if (n < 0) {
        if (errno == EAGAIN || errno == EINTR) return false;
        break;  // the reader has gone
      }
      written += static_cast<std::size_t>(n);
    }
    close(fd);
    fd = -1;
    released = true;
    return true;
  }

  bool isReleased() const { return released; }

private:
  std::string path;
  std::string content;
  int fd = -1;
  std::size_t written = 0;
  bool released = false;
};

// The team's data with gates on a learned skill's first and last file read,
// the formation file and the behaviour file's XInclude resolver.
class GatedTeam {
public:
  GatedTeam() {
    work.write("player.conf", "");
    linkLearningFiles();
    firstSkill = std::make_unique<FileGate>(learning.path() + "/dribbleStdSlow.ma");
    lastSkill = std::make_unique<FileGate>(learning.path() + "/dribbleHeteroFast.ma");
    formation = std::make_unique<FileGate>(data.formationDir() + "/default.xml");
    gateResolver();
  }

  ProcessOptions options() const {
    std::vector<std::pair<std::string, std::string>> environment;
    for (auto const& variable : data.environment()) {
      environment.push_back(variable.first == "LEARNING_DIR" ? std::make_pair(variable.first, learning.path())
                                                             : variable);
    }
    return ProcessOptions(work.path(), environment);
  }

  // Hands over every gate the player has come to, except `held`.
  void releaseReached(FileGate const* held = nullptr) {
    for (FileGate* gate : {firstSkill.get(), lastSkill.get(), formation.get(), resolver.get()}) {
      if (gate != held && !gate->isReleased() && gate->reached()) gate->release();
    }
  }

  TeamDataDir data;
  TempDir work;
  TempDir learning;
  std::unique_ptr<FileGate> firstSkill;
  std::unique_ptr<FileGate> lastSkill;
  std::unique_ptr<FileGate> formation;
  std::unique_ptr<FileGate> resolver;

private:
  // Links to the build's files; a gate replaces its link.
  void linkLearningFiles() {
    std::string const source = learningDataDir();
    DIR* dir = opendir(source.c_str());
    ASSERT_NE(dir, nullptr) << source;
    for (dirent* entry = readdir(dir); entry != nullptr; entry = readdir(dir)) {
      std::string const name = entry->d_name;
      if (name == "." || name == "..") continue;
      std::string const link = learning.path() + "/" + name;
      EXPECT_EQ(symlink((source + "/" + name).c_str(), link.c_str()), 0) << link;
    }
    closedir(dir);
  }

  // The resolver first reads a gate of its own, then runs as shipped.
  void gateResolver() {
    std::string const dir = data.behaviorDir();
    std::string const shipped = dir + "/XInclude_resolver.shipped.sh";
    ASSERT_EQ(std::rename((dir + "/XInclude_resolver.sh").c_str(), shipped.c_str()), 0);
    data.writeBehavior("resolver-gate", "open\n");
    data.writeBehavior("XInclude_resolver.sh",
                       "#!/bin/sh\n: < '" + dir + "/resolver-gate'\nexec '" + shipped + "' \"$@\"\n");
    ASSERT_EQ(chmod((dir + "/XInclude_resolver.sh").c_str(), 0755), 0);
    resolver = std::make_unique<FileGate>(dir + "/resolver-gate");
  }
};

// The server's datagrams after the init reply up to the first sense_body,
// with the synch_see offset the real-time start uses.
std::vector<std::string> startUpLines() {
  std::vector<std::string> const all = FixtureFile::read(fixturePath("normal/player-field.txt")).fromServer();
  std::vector<std::string> lines;
  for (std::size_t i = 1; i < all.size() && all[i].rfind("(sense_body", 0) != 0; ++i) {
    lines.push_back(std::regex_replace(all[i], std::regex("\\(synch_see_offset [0-9]+\\)"), "(synch_see_offset 30)"));
  }
  return lines;
}

std::string firstRecorded(std::string const& prefix) {
  for (std::string const& message : FixtureFile::read(fixturePath("normal/player-field.txt")).fromServer()) {
    if (message.rfind(prefix, 0) == 0) return message;
  }
  ADD_FAILURE() << "no " << prefix;
  return "";
}

std::string forCycle(std::string const& message, int cycle) {
  return std::regex_replace(message, std::regex("^\\((sense_body|see) [0-9]+ "),
                            "($1 " + std::to_string(cycle) + " ");
}

// One player's start-up, driven step by step by the scripted server.
class StartUp {
public:
  StartUp() : player(KIV_PLAYER_PATH, arguments(), team.options()), lines(startUpLines()) {}

  // Runs the steps up to and including `last`.
  testing::AssertionResult reach(std::size_t last) {
    if (!player.started()) return testing::AssertionFailure() << player.result().startError;
    for (std::size_t step = 0; step <= last; ++step) {
      StepFunction const function = steps().at(step);
      testing::AssertionResult const done = (this->*function)();
      if (!done) return testing::AssertionFailure() << "step " << step << ": " << done.message();
    }
    return testing::AssertionSuccess();
  }

  // Hands over every file the player comes to and reads its datagrams until it has ended.
  ProcessResult const& finish() {
    Clock::time_point const end = Clock::now() + PROCESS_DEADLINE;
    while (player.running() && Clock::now() < end) {
      team.releaseReached();
      server.next(Millis(2));
      player.waitForOutput(std::string(1, '\x01'), Millis(3));
    }
    ProcessResult const& result = player.wait(Millis(1000));
    server.drain();
    return result;
  }

  GatedTeam team;
  FakeServer server;
  ProcessRunner player;

private:
  std::vector<std::string> lines;

  using StepFunction = testing::AssertionResult (StartUp::*)();
  static std::vector<StepFunction> const& steps();

  std::vector<std::string> arguments() const {
    return {"-h", "127.0.0.1", "-p", std::to_string(server.port()), "-f", "default.xml"};
  }

  testing::AssertionResult output(std::string const& text) {
    if (player.waitForOutput(text, EVENT_DEADLINE)) return testing::AssertionSuccess();
    return testing::AssertionFailure() << "no output " << text << "\n" << player.result().describe();
  }

  testing::AssertionResult datagram(TextMatch const& match) {
    return datagramWhere([&match](std::string const& text) { return match.matches(text); }, match.describe());
  }

  testing::AssertionResult datagramWhere(std::function<bool(std::string const&)> const& wanted,
                                         std::string const& description) {
    Clock::time_point const end = Clock::now() + EVENT_DEADLINE;
    while (Clock::now() < end) {
      std::optional<FakeServer::Datagram> const next = server.next(Millis(5));
      if (next && wanted(next->text)) return testing::AssertionSuccess();
      player.waitForOutput(std::string(1, '\x01'), Millis(2));
    }
    return testing::AssertionFailure() << "no datagram " << description << "\n" << player.result().describe();
  }

  testing::AssertionResult gate(FileGate& gate) {
    Clock::time_point const end = Clock::now() + EVENT_DEADLINE;
    while (Clock::now() < end) {
      team.releaseReached(&gate);
      if (gate.reached()) return testing::AssertionSuccess();
      server.next(Millis(2));
      player.waitForOutput(std::string(1, '\x01'), Millis(3));
    }
    return testing::AssertionFailure() << "the player did not come to a gated file\n" << player.result().describe();
  }

  testing::AssertionResult send(std::vector<std::string> const& texts) {
    for (std::string const& text : texts) {
      if (!server.send(text, Channel::Reply)) return testing::AssertionFailure() << "cannot send " << text;
    }
    return testing::AssertionSuccess();
  }

  // Cycles from..to: a sense_body and a see each, then the player's body command.
  testing::AssertionResult cycles(int from, int to) {
    std::string const body = firstRecorded("(sense_body");
    std::string const see = firstRecorded("(see ");
    for (int cycle = from; cycle <= to; ++cycle) {
      testing::AssertionResult const sent = send({forCycle(body, cycle), forCycle(see, cycle)});
      if (!sent) return sent;
      testing::AssertionResult const answered = datagramWhere(&isBodyCommand, "a body command");
      if (!answered) return answered;
    }
    return testing::AssertionSuccess();
  }

  testing::AssertionResult mainStarted() { return output(">> Start Agent (enter main())\n"); }
  testing::AssertionResult firstInit() { return datagram(TextMatch::prefix("(init Velmora")); }
  testing::AssertionResult thirdInit() {
    testing::AssertionResult const second = datagram(TextMatch::prefix("(init Velmora"));
    return second ? datagram(TextMatch::prefix("(init Velmora")) : second;
  }
  testing::AssertionResult initReply() { return send({"(init l 2 before_kick_off)"}); }
  testing::AssertionResult earCommand() { return datagram(TextMatch::prefix("(ear ")); }
  testing::AssertionResult clangCommand() { return datagram(TextMatch::prefix("(clang ")); }
  testing::AssertionResult serverParameters() { return send({lines.at(0)}); }
  testing::AssertionResult playerParameters() { return send({lines.at(1)}); }
  testing::AssertionResult halfThePlayerTypes() {
    return send(std::vector<std::string>(lines.begin() + 2, lines.begin() + 2 + (lines.size() - 2) / 2));
  }
  testing::AssertionResult restOfTheStartUp() {
    return send(std::vector<std::string>(lines.begin() + 2 + (lines.size() - 2) / 2, lines.end()));
  }
  testing::AssertionResult firstSkillFile() { return gate(*team.firstSkill); }
  testing::AssertionResult lastSkillFile() { return gate(*team.lastSkill); }
  testing::AssertionResult formationFile() { return gate(*team.formation); }
  testing::AssertionResult behaviourFile() { return gate(*team.resolver); }
  testing::AssertionResult synchSee() {
    team.releaseReached();
    return datagram(TextMatch::exact("(synch_see)"));
  }
  testing::AssertionResult synchSeeConfirmed() { return send({"(ok synch_see)"}); }
  testing::AssertionResult playOn() { return send({"(hear 0 referee play_on)"}); }
  testing::AssertionResult firstCycle() { return cycles(1, 1); }
  testing::AssertionResult thirdCycle() { return cycles(2, 3); }
  testing::AssertionResult tenthCycle() { return cycles(4, 10); }
};

std::vector<StartUp::StepFunction> const& StartUp::steps() {
  static std::vector<StepFunction> const all = {
      &StartUp::mainStarted,       &StartUp::firstInit,        &StartUp::thirdInit,
      &StartUp::initReply,         &StartUp::earCommand,       &StartUp::clangCommand,
      &StartUp::serverParameters,  &StartUp::playerParameters, &StartUp::halfThePlayerTypes,
      &StartUp::restOfTheStartUp,  &StartUp::firstSkillFile,   &StartUp::lastSkillFile,
      &StartUp::formationFile,     &StartUp::behaviourFile,    &StartUp::synchSee,
      &StartUp::synchSeeConfirmed, &StartUp::playOn,           &StartUp::firstCycle,
      &StartUp::thirdCycle,        &StartUp::tenthCycle,
  };
  return all;
}

// Steps before the init reply end the start-up unanswered; the timer takes
// the signal over from its "(synch_see)" on.
std::size_t const INIT_REPLY_STEP = 3;
std::size_t const SYNCH_SEE_STEP = 14;

struct Moment {
  char const* name;
  std::size_t step;  // the signal comes after this step
  int signal;
  bool toGroup;      // to the player's process group, as a terminal's Ctrl-C
};

std::string signalName(int signal) { return signal == SIGINT ? "SIGINT" : "SIGTERM"; }

// Normal lines for the status: the Agent's end after "(bye)", else the error
// line that names the signal; never a play after a stop in the start-up.
void expectNormalEnd(Moment const& moment, StartUp const& run, ProcessResult const& result) {
  ASSERT_TRUE(result.exited) << result.describe();
  ASSERT_FALSE(result.signaled) << result.describe();
  std::vector<std::string> const texts = run.server.receivedTexts(Channel::Reply);
  bool const bye = countOf(texts, "(bye)") == 1;
  if (moment.step < INIT_REPLY_STEP) {
    EXPECT_EQ(result.exitStatus, 1) << result.describe();
  }
  if (moment.step > INIT_REPLY_STEP) {
    EXPECT_EQ(result.exitStatus, 0) << result.describe();
  }
  if (result.exitStatus == 0) {
    ASSERT_TRUE(bye) << result.describe();
    EXPECT_EQ(texts.back(), "(bye)");
    std::size_t at = 0;
    for (std::string const& line : AGENT_END) {
      at = result.out.find("\n" + line + "\n", at);
      ASSERT_NE(at, std::string::npos) << "missing in order: " << line << "\n" << result.describe();
    }
  } else {
    EXPECT_EQ(result.exitStatus, 1) << result.describe();
    EXPECT_EQ(countOf(texts, "(bye)"), 0u);
    EXPECT_NE(result.err.find("EE exeption in main() : stopped by " + signalName(moment.signal) + " before "),
              std::string::npos)
        << result.err;
  }
  std::string const stopLine = "<< start-up stopped by " + signalName(moment.signal) + "\n";
  if (moment.step > INIT_REPLY_STEP && moment.step < SYNCH_SEE_STEP) {
    EXPECT_NE(result.out.find(stopLine), std::string::npos) << result.out;
    EXPECT_EQ(countOf(texts, "(synch_see)"), 0u);
  }
  if (moment.step >= SYNCH_SEE_STEP) {
    EXPECT_EQ(result.out.find(stopLine), std::string::npos) << result.out;
  }
}

class KivPlayerStopSignal : public testing::TestWithParam<Moment> {
protected:
  // A gate's reader that has gone must not end the test program.
  void SetUp() override {
    struct sigaction ignore;
    std::memset(&ignore, 0, sizeof ignore);
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGPIPE, &ignore, &savedPipeAction);
  }
  void TearDown() override { sigaction(SIGPIPE, &savedPipeAction, nullptr); }

private:
  struct sigaction savedPipeAction {};
};

TEST_P(KivPlayerStopSignal, EndsNormally) {
  Moment const& moment = GetParam();
  StartUp run;
  ASSERT_TRUE(run.reach(moment.step));
  if (moment.toGroup) {
    ASSERT_EQ(kill(-run.player.pid(), moment.signal), 0) << std::strerror(errno);
  } else {
    ASSERT_TRUE(run.player.sendSignal(moment.signal)) << run.player.result().describe();
  }
  ProcessResult const& result = run.finish();
  expectNormalEnd(moment, run, result);
}

Moment const SIGINT_MOMENTS[] = {
    {"MainStarted", 0, SIGINT, false}, {"FirstInit", 1, SIGINT, false},
    {"ThirdInit", 2, SIGINT, false}, {"InitReplySent", 3, SIGINT, false},
    {"EarCommand", 4, SIGINT, false}, {"ClangCommand", 5, SIGINT, false},
    {"ServerParameters", 6, SIGINT, false}, {"PlayerParameters", 7, SIGINT, false},
    {"HalfThePlayerTypes", 8, SIGINT, false}, {"AllStartUpMessages", 9, SIGINT, false},
    {"FirstSkillFile", 10, SIGINT, false}, {"LastSkillFile", 11, SIGINT, false},
    {"FormationFile", 12, SIGINT, false}, {"BehaviourFile", 13, SIGINT, false},
    {"SynchSee", 14, SIGINT, false}, {"SynchSeeConfirmed", 15, SIGINT, false},
    {"PlayOn", 16, SIGINT, false}, {"FirstCycle", 17, SIGINT, false},
    {"ThirdCycle", 18, SIGINT, false}, {"TenthCycle", 19, SIGINT, false},
};

Moment const SIGTERM_MOMENTS[] = {
    {"MainStarted", 0, SIGTERM, false}, {"ThirdInit", 2, SIGTERM, false},
    {"ServerParameters", 6, SIGTERM, false}, {"FirstSkillFile", 10, SIGTERM, false},
    {"BehaviourFile", 13, SIGTERM, false}, {"FirstCycle", 17, SIGTERM, false},
};

// Ctrl-C in a terminal reaches the programs the player runs to read its files
// as well: the file that could not be read then ends the start-up as the stop does.
Moment const CTRL_C_MOMENTS[] = {
    {"FirstInit", 1, SIGINT, true}, {"FormationFile", 12, SIGINT, true},
    {"BehaviourFile", 13, SIGINT, true}, {"FirstCycle", 17, SIGINT, true},
};

std::string momentName(testing::TestParamInfo<Moment> const& info) { return info.param.name; }

INSTANTIATE_TEST_SUITE_P(SigInt, KivPlayerStopSignal, testing::ValuesIn(SIGINT_MOMENTS), momentName);
INSTANTIATE_TEST_SUITE_P(SigTerm, KivPlayerStopSignal, testing::ValuesIn(SIGTERM_MOMENTS), momentName);
INSTANTIATE_TEST_SUITE_P(CtrlC, KivPlayerStopSignal, testing::ValuesIn(CTRL_C_MOMENTS), momentName);

}  // namespace
