// A whole player on a probe behaviour that attaches the intercept analyzer and then
// the leading-pass, break-through, break-through-pass, clear-ball, dribble and
// game-play analyzers, with options that use their targets and coefficients: it
// plays 100 synchronous cycles with the ball at its feet among opponents, as side
// l and as side r, silently, and every analyzer ran.
#include "tests/match/MatchTeam.h"

#include <gtest/gtest.h>

#include <csignal>

#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int CYCLES = 100;
constexpr int NUMBER = 7;

char const* const ANALYZERS[] = {"LEADING_PASS", "BREAK_THROUGH", "BREAK_THROUGH_PASS",
                                 "CLEAR_BALL",   "DRIBBLE",       "GAMEPLAY"};

// The root choice with the team's neck and say settings, the analyzers in this
// order and options on their targets and coefficients.
std::string probeBehavior() {
  std::string options = "<analyzer name=\"INTERCEPT\" caller-pass=\"BOTH\"/>\n";
  for (char const* name : ANALYZERS) options += "<analyzer name=\"" + std::string(name) + "\" caller-pass=\"BOTH\"/>\n";
  options +=
      "<basic-option name=\"leadingPass\" type=\"kick\">\n"
      "  <parameter name=\"targetID\" value=\"LEADING_PASS\"/>\n"
      "  <parameter name=\"targetSpeed\" value=\"LEADING_PASS_SPEED\"/>\n"
      "  <analyzer-coefficient name=\"LeadingPassUtility\" value=\"1.0\"/>\n"
      "</basic-option>\n"
      "<basic-option name=\"dribble\" type=\"dribble\">\n"
      "  <parameter name=\"targetID\" value=\"DRIBBLE_PATH\"/>\n"
      "  <analyzer-coefficient name=\"DribbleSafety\" value=\"0.9\"/>\n"
      "</basic-option>\n"
      "<basic-option name=\"runIn\" type=\"goTo\">\n"
      "  <parameter name=\"targetID\" value=\"OFFSIDE_BREAK_TROUGH_POSITION\"/>\n"
      "  <analyzer-coefficient name=\"BreakThroughPassUtility\" value=\"1.0\"/>\n"
      "</basic-option>\n"
      "<basic-option name=\"tackle\" type=\"tackle\">\n"
      "  <analyzer-coefficient name=\"TackleUtility\" value=\"0.5\"/>\n"
      "</basic-option>\n";
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<zel-behavior name=\"probe\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
         "xsi:noNamespaceSchemaLocation=\"../../schema/zel-behavior.xsd\">\n"
         "  <root-option>\n"
         "    <choice-option name=\"root\" say-strategy=\"AUTO\">\n"
         "      <neck-control behavior=\"LOOK_SMART\" align=\"CENTER\" view-width=\"AUTO_WIDTH\"/>\n" +
         options +
         "    </choice-option>\n"
         "  </root-option>\n"
         "</zel-behavior>\n";
}

// The own #7 with the ball at its feet, team mates ahead and opponents around it.
FieldState probeState() {
  FieldState state;
  state.playMode = "play_on";
  state.ball = {0.6, 0.0};
  state.players = {
      {true, NUMBER, {0.0, 0.0}, 0.0},  {true, 9, {12.0, 10.0}, 0.0},    {true, 10, {15.0, -6.0}, 0.0},
      {false, 2, {3.0, 2.0}, 180.0},    {false, 3, {-2.0, 3.5}, 300.0},  {false, 4, {6.0, -4.0}, 150.0},
      {false, 5, {20.0, 0.0}, 180.0},   {false, 1, {50.0, 0.0}, 180.0, true},
  };
  return state;
}

// The deliberator calls of an analyzer's summary in the player's standard output; -1 without one.
int deliberatorCalls(std::string const& out, std::string const& name) {
  std::string const title = "Summary for Analyzer " + name + ":\n";
  std::size_t const at = out.find(title);
  if (at == std::string::npos) return -1;
  std::string const calls = "(Deliberator / Executor):  ";
  std::size_t const line = out.find(calls, at + title.size());
  if (line == std::string::npos) return -1;
  std::istringstream count(out.substr(line + calls.size()));
  int n = -1;
  count >> n;
  return n;
}

class AnalyzerProbeTest : public testing::TestWithParam<char> {};

TEST_P(AnalyzerProbeTest, EveryAnalyzerRunsSilently) {
  char const side = GetParam();
  MatchTeam team;
  team.data.writeBehavior("probe.xml", probeBehavior());
  ProcessRunner& player = team.start(false, {"-b", "probe.xml"});
  ASSERT_TRUE(team.match.admit(1, [side](std::string const&) { return std::make_pair(side, NUMBER); }, "play_on",
                               std::chrono::seconds(60)));
  if (!team.match.awaitTimers(std::chrono::seconds(60))) {
    player.sendSignal(SIGINT);
    FAIL() << "the player's timer did not start\n" << player.wait(std::chrono::seconds(10)).describe();
  }
  FieldState const state = probeState();
  for (int cycle = 0; cycle < CYCLES; ++cycle) {
    ASSERT_TRUE(team.match.cycle(100 + cycle, [&state](MatchServer::Client const&) { return state; }, {},
                                 std::chrono::seconds(30)));
  }
  FieldState end = state;
  end.playMode = "time_over";
  ASSERT_TRUE(team.match.cycle(100 + CYCLES, [&end](MatchServer::Client const&) { return end; }, {"time_over"},
                               std::chrono::seconds(30)));
  EXPECT_TRUE(team.match.awaitBye(std::chrono::seconds(10)));

  ProcessResult const& result = player.wait(std::chrono::seconds(10));
  EXPECT_TRUE(result.exited && result.exitStatus == 0) << result.describe();
  std::istringstream lines(result.err);
  for (std::string line; std::getline(lines, line);) {
    if (!line.empty()) { EXPECT_EQ(line, "Sensors --> Receipt for synch_see -> OK"); }
  }
  for (char const* name : ANALYZERS) EXPECT_GT(deliberatorCalls(result.out, name), 0) << name;

  // The player did something with the ball: at least one body command each cycle it had one.
  MatchServer::Client const* client = team.match.clientWithNumber(NUMBER);
  ASSERT_NE(client, nullptr);
  int bodyCommands = 0;
  for (std::vector<std::string> const& commands : client->cycles) bodyCommands += bodyCommand(commands).empty() ? 0 : 1;
  EXPECT_GT(bodyCommands, CYCLES / 2);
}

INSTANTIATE_TEST_SUITE_P(Match, AnalyzerProbeTest, testing::Values('l', 'r'),
                         [](testing::TestParamInfo<char> const& info) { return std::string("side_") + info.param; });

}  // namespace
