// kiv-player --learning against the scripted synchronous server with full
// state: the start of a learner, its episodes, how a run ends and when the
// player refuses to learn.
#include "support/CommandText.h"
#include "support/FakeServer.h"
#include "support/ProcessRunner.h"
#include "support/TeamDataDir.h"
#include "support/TempDir.h"
#include "support/player/MatchServer.h"
#include "support/player/TimerRig.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using Millis = std::chrono::milliseconds;

// Splits at newlines; a newline at the very end adds no empty entry, so "a\nb\n" gives two lines.
// The line counts expected below depend on that.
std::vector<std::string> lines(std::string const& text) {
  std::vector<std::string> result;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) result.push_back(line);
  return result;
}

// The search resumes one character after each hit, so overlapping hits count too: "aa" occurs
// twice in "aaa".
std::size_t occurrences(std::string const& text, std::string const& part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

// A folder that cannot be opened gives the same empty list as an empty folder. The names are
// sorted because readdir promises no order and a test compares them with a fixed list.
std::vector<std::string> folderEntries(std::string const& path) {
  std::vector<std::string> names;
  DIR* dir = opendir(path.c_str());
  if (dir == nullptr) return names;
  while (dirent* entry = readdir(dir)) {
    std::string const name = entry->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  closedir(dir);
  std::sort(names.begin(), names.end());
  return names;
}

// Player 2 at the centre facing along +x, the ball that far ahead, both at rest.
FieldState ballAhead(double distance) {
  FieldState state;
  state.playMode = "before_kick_off";
  state.ball = {distance, 0.0};
  state.players.push_back(PlacedPlayer{true, 2, {0.0, 0.0}, 0.0});
  return state;
}

// One learning player against the scripted server: LEARNING_DIR is the empty
// folder `learning`, player.conf names the learner.
class LearningRun {
public:
  // Writes the configuration but starts no process. Until start() is called, a test can still put
  // action files into `learning` or change the server's parameters.
  explicit LearningRun(std::string const& learnerClass) {
    work.write("player.conf", "learningClass \"" + learnerClass + "\"\n");
  }
  ~LearningRun() {
    // A failed ASSERT leaves a test early with the player still running; it is killed here so that
    // it does not outlive the test.
    if (player && player->running()) player->sendSignal(SIGKILL);
  }

  void start(std::vector<std::string> const& extra) {
    std::vector<std::string> arguments{"-h", "127.0.0.1", "-p", std::to_string(server.port()),
                                       "-f", "default.xml", "--learning", "--useFullState"};
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    std::vector<std::pair<std::string, std::string>> environment = data.environment();
    // Redirects an entry that is already in the list; none is added if LEARNING_DIR is absent.
    for (auto& entry : environment) {
      if (entry.first == "LEARNING_DIR") entry.second = learning.path();
    }
    player = std::make_unique<ProcessRunner>(KIV_PLAYER_PATH, arguments, ProcessOptions(work.path(), environment));
  }

  testing::AssertionResult admit() {
    // The client gets the pair 'l' and 2, matching the player that ballAhead() places and the
    // "player(2)" in the expected error lines.
    return match.admit(
        1, [](std::string const&) { return std::make_pair('l', 2); }, "before_kick_off", Millis(30000));
  }

  // One cycle with `state`; a cycle the player does not answer is an error.
  testing::AssertionResult cycle(FieldState const& state) {
    // The time is raised before use, so the first cycle is number 1, and cycle() and untilMove()
    // can be mixed without repeating a number. The lambda holds its own copy of the state.
    return match.cycle(++time, [state](MatchServer::Client const&) { return state; }, {}, Millis(20000));
  }
  // Cycles of `state` until one carries a move; false after `limit` cycles.
  testing::AssertionResult untilMove(FieldState const& state, int limit) {
    // On success the move is in the last recorded cycle, so callers take cycles.size() - 1 as its
    // index. The same state is sent in every round.
    for (int i = 0; i < limit; ++i) {
      testing::AssertionResult const answered = cycle(state);
      // An unanswered cycle ends the wait at once with its own message instead of using up the
      // limit.
      if (!answered) return answered;
      if (commandKind(bodyCommand(client().cycles.back())) == "move") return testing::AssertionSuccess();
    }
    return testing::AssertionFailure() << "no move in " << limit << " cycles";
  }

  // Needs an admitted client, so call it after admit() has succeeded.
  MatchServer::Client& client() { return match.clients().front(); }
  // The commands of a cycle without the start-up's ear and clang commands,
  // which the server files under the first cycle.
  std::vector<std::string> commands(std::size_t cycle) {
    // An index beyond the recorded cycles throws through at(). An empty result means that the
    // player sent no command of its own in that cycle, which the tests use to recognise a step
    // with nothing but "(done)".
    std::vector<std::string> result;
    for (std::string const& text : client().cycles.at(cycle)) {
      std::string const kind = commandKind(text);
      if (kind != "ear" && kind != "clang") result.push_back(text);
    }
    return result;
  }
  std::string learningPath(std::string const& name) const { return learning.path() + "/" + name; }

  // The order of these members matters: `match` is built on `server`, and `player`, declared last,
  // is destroyed first, while the server and the folders still exist.
  FakeServer server;
  MatchServer match{server};
  TeamDataDir data;
  TempDir work;
  TempDir learning;
  // Null until start().
  std::unique_ptr<ProcessRunner> player;
  // Number of the last cycle sent.
  int time = 0;
};

// SIGINT, taken after the step of the next cycle; the player leaves the field and ends normally.
void stopRun(LearningRun& run) {
  run.player->sendSignal(SIGINT);
  // The player needs further cycles to act on the signal, so up to three are sent. The loop ends
  // as soon as "(bye)" is seen, because a player that has left would not answer another cycle.
  for (int c = 0; c < 3 && !run.client().bye; ++c) EXPECT_TRUE(run.cycle(ballAhead(0.9)));
  EXPECT_TRUE(run.match.awaitBye(Millis(20000)));
  ProcessResult const& result = run.player->wait(Millis(20000));
  EXPECT_TRUE(result.exited && result.exitStatus == 0) << result.describe();
}

// Kept as one string so that a single search proves that these lines follow each other directly.
// The refusal test expects the same ending although its exit status is 1.
std::string const agentEnd =
    "<< Terminate Agent (leave main())\n>> destructing agent:\n    leaving field --> okay\n    deleting objects\n";

// ---------------------------------------------------------------- start

TEST(LearningRunTest, SlowLearnerStartsWithANewActionSetAndMovesToTheCentre) {
  LearningRun run("LearnDribblingStdSlow");
  // The learning folder is still empty here, so both the actions and the value function have to be
  // made anew.
  run.start({"--newMA", "--newVF"});
  ASSERT_TRUE(run.admit());
  ASSERT_TRUE(run.untilMove(ballAhead(0.5), 50)) << run.player->out() << run.player->err();
  ASSERT_TRUE(run.cycle(ballAhead(0.5)));

  std::vector<std::string> const file = lines(run.learning.read("dribbleStdSlow.ma"));
  // One header line and 166 actions, the same number that the output below reports as written and
  // loaded. The checks therefore begin at index 1.
  ASSERT_EQ(file.size(), 167u);
  EXPECT_EQ(file[1], "DASH \t45");
  EXPECT_EQ(file[2], "KICK_VELOCITY \t0.24 \t0");
  EXPECT_EQ(file[3], "KICK_VELOCITY \t0.24 \t3");
  EXPECT_EQ(file[4], "KICK_VELOCITY \t0.24 \t357");
  // While the learner runs, its folder holds the action file and the configuration but no value
  // function.
  EXPECT_EQ(folderEntries(run.learning.path()), (std::vector<std::string>{"dribbleStdSlow.ma", "rl-dribble.conf"}));
  EXPECT_NE(run.learning.read("rl-dribble.conf").find("ALPHA 0.1\n"), std::string::npos);

  // Only "(done)" before the first move, which is alone in its cycle.
  std::size_t move = 0;
  while (move < run.client().cycles.size() && run.commands(move).empty()) ++move;
  // If no cycle had a command, `move` would equal the number of cycles and the lookup below would
  // throw.
  ASSERT_LT(move, run.client().cycles.size());
  // The text is compared, not the numbers, so the minus sign of the second zero has to be there.
  EXPECT_EQ(run.commands(move), std::vector<std::string>{"(move 0 -0)"});
  EXPECT_EQ(std::count(run.client().sent.begin(), run.client().sent.end(), "(synch_see)"), 0);

  stopRun(run);
  EXPECT_FALSE(run.learning.exists("dribbleStdSlow.vf"));
  std::string const ma = run.learningPath("dribbleStdSlow.ma");
  // The expected text is one piece, so the file must be written first and then loaded again from
  // the same path.
  EXPECT_NE(run.player->out().find(". write ActionList to file: " + ma + "\n. wrote 166 metaActions\n" +
                                   ". load MetaActionList from file: " + ma + "\n. loaded 166 metaActions\n" +
                                   "number of actions = 166\n"),
            std::string::npos)
      << run.player->out();
}

// ---------------------------------------------------------------- episodes

// With a one-line action file every step takes that action.
TEST(LearningRunTest, KicksAlternateWithMovesWhileEveryKickLosesTheBall) {
  LearningRun run("LearnDribblingStdSlow");
  // Written before the start and used because --newMA is not given. With a single action, the
  // learner's choice cannot change the outcome.
  run.learning.write("dribbleStdSlow.ma", "# metaActionFile generated by agent\nKICK_VELOCITY \t0.3 \t0\n");
  run.start({"--newVF"});
  ASSERT_TRUE(run.admit());
  ASSERT_TRUE(run.untilMove(ballAhead(0.5), 50)) << run.player->err();
  std::size_t const firstMove = run.client().cycles.size() - 1;
  // Ball 0.5 m ahead after each move, 5 m away after each kick.
  for (int step = 0; step < 200; ++step) {
    // The next state follows from the last command: after a move the ball is within reach, after a
    // kick it is lost. The loss ends the episode, and the next answer is a move again.
    std::string const last = commandKind(bodyCommand(run.client().cycles.back()));
    ASSERT_TRUE(run.cycle(ballAhead(last == "move" ? 0.5 : 5.0))) << run.player->err();
  }
  for (std::size_t c = firstMove; c < run.client().cycles.size(); ++c) {
    std::vector<std::string> const commands = run.commands(c);
    ASSERT_EQ(commands.size(), 1u) << c;
    // Counted from the first move, even offsets are moves and odd ones kicks: 0 move, 1 kick, 2
    // move.
    EXPECT_EQ(commandKind(commands[0]), (c - firstMove) % 2 == 0 ? "move" : "kick") << c;
  }
  // The 200 steps hold 100 kicks, at offsets 1, 3 and so on up to 199, and each ends an episode.
  // The line may arrive after the last answer, so it is waited for.
  EXPECT_TRUE(run.player->waitForOutput("episodes = 100\n", Millis(5000), ProcessRunner::Stream::Err));
  EXPECT_EQ(occurrences(run.player->err(), "episodes = 100\n"), 1u) << run.player->err();
  // Together with the check above this shows that no other episode count was printed on the way to
  // 100.
  EXPECT_EQ(occurrences(run.player->err(), "episodes = "), 1u);

  stopRun(run);
}

TEST(LearningRunTest, KickWithTheBallOutOfReachSendsOnlyDone) {
  LearningRun run("LearnDribblingStdSlow");
  run.learning.write("dribbleStdSlow.ma", "# metaActionFile generated by agent\nKICK_VELOCITY \t0.3 \t0\n");
  run.start({"--newVF"});
  ASSERT_TRUE(run.admit());
  ASSERT_TRUE(run.untilMove(ballAhead(1.2), 50)) << run.player->err();
  std::size_t const firstMove = run.client().cycles.size() - 1;
  // Ten more cycles give offsets 0 to 10: six moves and, between them, five steps without a
  // command. The kick is not sent, yet its episode ends and a move follows.
  for (int step = 0; step < 10; ++step) ASSERT_TRUE(run.cycle(ballAhead(1.2)));
  for (std::size_t c = firstMove; c < run.client().cycles.size(); ++c) {
    if ((c - firstMove) % 2 == 0) {
      EXPECT_EQ(run.commands(c), std::vector<std::string>{"(move 0 -0)"}) << c;
    } else {
      EXPECT_TRUE(run.commands(c).empty()) << c;
    }
  }
  stopRun(run);
}

TEST(LearningRunTest, DashingWithTheBallAtTheFeetLastsThirtyFiveSteps) {
  LearningRun run("LearnDribblingStdSlow");
  run.learning.write("dribbleStdSlow.ma", "# metaActionFile generated by agent\nDASH \t45\n");
  run.start({"--newVF"});
  ASSERT_TRUE(run.admit());
  ASSERT_TRUE(run.untilMove(ballAhead(0.9), 50)) << run.player->err();
  std::size_t const firstMove = run.client().cycles.size() - 1;
  // The limit of 40 leaves some room above the 36 cycles expected, so a slightly longer episode
  // fails at the exact count below and not here.
  ASSERT_TRUE(run.untilMove(ballAhead(0.9), 40)) << run.player->err();
  std::size_t const cycles = run.client().cycles.size();
  // The distance between the two moves is 36 cycles, which leaves 35 dashes between them. With the
  // first move at index 4, the second is at 40 and the dashes fill 5 to 39.
  ASSERT_EQ(cycles - 1 - firstMove, 36u);
  // Starts after the first move and stops before the last cycle, which holds the second one.
  for (std::size_t c = firstMove + 1; c + 1 < cycles; ++c) {
    EXPECT_EQ(run.commands(c), std::vector<std::string>{"(dash 45)"}) << c;
  }
  stopRun(run);
}

// ---------------------------------------------------------------- ends

class LearningEndTest : public ::testing::Test {
protected:
  // A dashing learner in the middle of an episode.
  void startDashing() {
    // An ASSERT in here leaves just this helper, so tests call it through ASSERT_NO_FATAL_FAILURE
    // to stop as well.
    run.learning.write("dribbleStdSlow.ma", "# metaActionFile generated by agent\nDASH \t45\n");
    run.start({"--newVF"});
    ASSERT_TRUE(run.admit());
    ASSERT_TRUE(run.untilMove(ballAhead(0.9), 50)) << run.player->err();
    // Three steps are far below the 35 after which an episode ends by itself, so the tests begin
    // in mid-episode.
    for (int step = 0; step < 3; ++step) ASSERT_TRUE(run.cycle(ballAhead(0.9)));
  }

  // Cycles answered from the one at index `from` on.
  int answeredSince(std::size_t from) { return std::max(0, run.client().done - static_cast<int>(from) + 1); }

  LearningRun run{"LearnDribblingStdSlow"};
};

TEST_F(LearningEndTest, InterruptEndsTheRunAfterTheCurrentStep) {
  ASSERT_NO_FATAL_FAILURE(startDashing());
  // The size is also the index of the next cycle, the first one sent after the signal.
  std::size_t const signalled = run.client().cycles.size();
  ASSERT_TRUE(run.player->sendSignal(SIGINT));
  for (int c = 0; c < 3 && !run.client().bye; ++c) ASSERT_TRUE(run.cycle(ballAhead(0.9)));
  EXPECT_TRUE(run.match.awaitBye(Millis(20000)));
  // Zero is allowed too, since the player may take the signal before it answers another cycle.
  EXPECT_LE(answeredSince(signalled), 1);
  EXPECT_EQ(run.client().sent.back(), "(bye)");
  ProcessResult const& result = run.player->wait(Millis(20000));
  EXPECT_TRUE(result.exited && result.exitStatus == 0) << result.describe();
  EXPECT_NE(result.out.find(agentEnd), std::string::npos) << result.out;
  EXPECT_NE(result.out.find("<< agent desctucted\n"), std::string::npos);
  // An interrupted run leaves no value function behind.
  EXPECT_FALSE(run.learning.exists("dribbleStdSlow.vf"));
}

TEST_F(LearningEndTest, TerminateEndsTheRunAfterTheEpisode) {
  ASSERT_NO_FATAL_FAILURE(startDashing());
  std::size_t const signalled = run.client().cycles.size();
  ASSERT_TRUE(run.player->sendSignal(SIGTERM));
  // Unlike SIGINT, SIGTERM lets the episode go on, so these cycles must still be answered with
  // dashes. Three before the signal and three here make six steps, still short of the limit of 35.
  for (int step = 0; step < 3; ++step) ASSERT_TRUE(run.cycle(ballAhead(0.9)));
  // The ball out of reach ends the episode and the run.
  for (int c = 0; c < 2 && !run.client().bye; ++c) ASSERT_TRUE(run.cycle(ballAhead(5.0)));
  EXPECT_TRUE(run.match.awaitBye(Millis(20000)));
  for (std::size_t c = signalled; c < signalled + 3; ++c) {
    EXPECT_EQ(run.commands(c), std::vector<std::string>{"(dash 45)"}) << c;
  }
  // A move would mean that another episode had begun after the signal.
  for (std::size_t c = signalled; c < run.client().cycles.size(); ++c) {
    EXPECT_NE(commandKind(bodyCommand(run.client().cycles[c])), "move") << c;
  }
  EXPECT_EQ(run.client().sent.back(), "(bye)");
  ProcessResult const& result = run.player->wait(Millis(20000));
  EXPECT_TRUE(result.exited && result.exitStatus == 0) << result.describe();
  EXPECT_NE(result.out.find(agentEnd), std::string::npos) << result.out;
}

TEST_F(LearningEndTest, SilentServerEndsTheRunWithOneErrorLine) {
  ASSERT_NO_FATAL_FAILURE(startDashing());
  // Remembers how much was sent so far, so that the commands sent during the silence can be told
  // apart below.
  std::size_t const sentBefore = run.client().sent.size();
  // The server falls silent simply because the test calls no further cycle().
  auto const silence = std::chrono::steady_clock::now();
  EXPECT_TRUE(run.match.awaitBye(Millis(10000)));
  ProcessResult const& result = run.player->wait(Millis(10000));
  // The player gives up after 3 s, as its message says; the bound leaves about 2 s for leaving and
  // shutting down. The longer waits above let a slow end fail here, at the measured time.
  EXPECT_LT(std::chrono::steady_clock::now() - silence, Millis(5000));
  EXPECT_TRUE(result.exited && result.exitStatus == 0) << result.describe();
  EXPECT_EQ(occurrences(result.err, "no message from the server"), 1u) << result.err;
  EXPECT_NE(result.err.find("EE: player(2) function(mainLoop) : no message from the server for 3 s\n"),
            std::string::npos);
  std::vector<std::string> const after(run.client().sent.begin() + static_cast<long>(sentBefore),
                                       run.client().sent.end());
  // Nothing else may be sent during the silence, neither a dash nor a move.
  EXPECT_EQ(after, std::vector<std::string>{"(bye)"});
}

// SIGINT while the learner waits for the cycle of its move, then the server
// falls silent: no step takes the signal, the learner does on its way out.
TEST_F(LearningEndTest, SignalThatNoStepTookStillEndsThePlayerNormally) {
  // Does not use startDashing(), because this test needs an action that ends its episode in one
  // step.
  run.learning.write("dribbleStdSlow.ma", "# metaActionFile generated by agent\nKICK_VELOCITY \t0.3 \t0\n");
  run.start({"--newVF"});
  ASSERT_TRUE(run.admit());
  ASSERT_TRUE(run.untilMove(ballAhead(1.2), 50)) << run.player->err();
  ASSERT_TRUE(run.cycle(ballAhead(1.2)));
  // Move, a step without a command, move again: two cycles are enough. Afterwards the learner is
  // waiting for the cycle that follows its move, which is the moment the signal has to hit.
  ASSERT_TRUE(run.untilMove(ballAhead(1.2), 2));
  ASSERT_TRUE(run.player->sendSignal(SIGINT));
  // No cycle is sent after the signal, so the player leaves once its wait for the server runs out;
  // 10 s is well above those 3 s.
  EXPECT_TRUE(run.match.awaitBye(Millis(10000)));
  ProcessResult const& result = run.player->wait(Millis(10000));
  EXPECT_TRUE(result.exited && result.exitStatus == 0) << result.describe();
  EXPECT_NE(result.out.find("<< agent desctucted\n"), std::string::npos) << result.out;
}

// ---------------------------------------------------------------- refusals

std::vector<std::string> parametersWith(std::vector<std::string> parameters, std::string const& from,
                                        std::string const& to) {
  // Works on a copy, so the caller's list is unchanged. In each message the first match is
  // replaced; if `from` occurs nowhere, the list comes back as it was.
  for (std::string& message : parameters) {
    std::size_t const at = message.find(from);
    if (at != std::string::npos) message.replace(at, from.size(), to);
  }
  return parameters;
}

TEST(LearningRefusalTest, ServerWithoutSynchronousModeOrFullStateIsRefused) {
  std::vector<std::string> const cases[] = {
      recordedParameters("normal/player-field.txt"),
      parametersWith(serverParameters(), "(fullstate_l 1)", "(fullstate_l 0)"),
  };
  for (std::vector<std::string> const& parameters : cases) {
    LearningRun run("LearnDribblingStdSlow");
    // Set before the start, so that the player is admitted under these parameters.
    run.match.parameters = parameters;
    run.start({"--newMA", "--newVF"});
    // The refusal comes after the admission: the player joins, then signs off by itself without a
    // cycle being sent.
    ASSERT_TRUE(run.admit());
    EXPECT_TRUE(run.match.awaitBye(Millis(30000)));
    ProcessResult const& result = run.player->wait(Millis(20000));
    EXPECT_TRUE(result.exited && result.exitStatus == 1) << result.describe();
    EXPECT_NE(result.err.find("EE: player(2) function(LearnDribblingStdSlow) : learning needs a server with "
                              "synch_mode and fullstate_l on\n"),
              std::string::npos)
        << result.err;
    EXPECT_NE(result.out.find(agentEnd), std::string::npos) << result.out;
    // Although --newMA asks for a new action file, the refusal comes before anything is written to
    // the folder.
    EXPECT_TRUE(folderEntries(run.learning.path()).empty());
  }
}

TEST(LearningRefusalTest, ValueFunctionAndActionsThatCannotBeUsedEndThePlayer) {
  // Separate from the learner's own folder, so that each case below receives just the files it
  // names.
  TempDir generated;
  ProcessResult const tool =
      ProcessRunner::run(KIV_MAKE_LEARNING_DATA_PATH, {generated.path()}, {}, Millis(60000));
  ASSERT_TRUE(tool.exited && tool.exitStatus == 0) << tool.describe();
  std::string const vf = generated.read("dribbleStdSlow.vf");
  std::string const header = "# metaActionFile generated by agent\n";
  std::vector<std::string> const generatedLines = lines(generated.read("dribbleStdSlow.ma"));
  ASSERT_EQ(generatedLines.size(), 167u);
  std::string shortFile = header;
  // Index 0 is the old header, replaced by `header`, and index 166, the last action, is left out.
  // That makes 165 actions against the 166 of the value function.
  for (std::size_t i = 1; i <= 165; ++i) shortFile += generatedLines[i] + "\n";
  struct Case {
    bool withVf;
    std::string ma;  // empty: none
    std::vector<std::string> arguments;
    // Text after the fixed prefix of the error line. {D} stands for the learning folder, whose
    // path is not known until the run exists.
    std::string line;
  } const cases[] = {
      {false, "", {}, "cannot load valueFunction {D}/dribbleStdSlow.vf"},
      {true, shortFile, {}, "number of actions in valueFunction (166) does not match to metaActionFile (165)"},
      {false, header, {"--newVF"}, "no actions in metaActionFile {D}/dribbleStdSlow.ma"},
  };
  for (Case const& c : cases) {
    // A new run for each case, so no file of an earlier case is left in the folder.
    LearningRun run("LearnDribblingStdSlow");
    if (c.withVf) run.learning.write("dribbleStdSlow.vf", vf);
    if (!c.ma.empty()) run.learning.write("dribbleStdSlow.ma", c.ma);
    run.start(c.arguments);
    ASSERT_TRUE(run.admit());
    ProcessResult const& result = run.player->wait(Millis(30000));
    // These endings give status 255, while a server that does not suit gives 1.
    EXPECT_TRUE(result.exited && result.exitStatus == 255) << result.describe();
    std::string line = c.line;
    std::size_t const at = line.find("{D}");
    // The case with the differing action counts names no path, so its line stays as it is.
    if (at != std::string::npos) line.replace(at, 3, run.learning.path());
    EXPECT_NE(result.err.find("EE: player(2) function(LearnDribblingStdSlow) : " + line + "\n"), std::string::npos)
        << result.err;
  }
}

}  // namespace
