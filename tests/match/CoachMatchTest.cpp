// The team with its online coach against the scripted servers: the coach's
// situation message as the players read it, on both sides, and players that
// wait for the coach's formation before their cycle starts.
#include "tests/match/MatchTeam.h"

#include "server/SensorRecords.h"
#include "server/TeamCommunicator.h"
#include "support/ErrorOutput.h"
#include "worldmodel/PlayerTypes.h"
#include "worldmodel/Situation.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Seconds = std::chrono::seconds;

// Both teams before kick-off, inside the field, off any grid of the message's steps.
FieldState scriptedField() {
  FieldState field;
  field.playMode = "before_kick_off";
  field.ball = {3.217, -7.651};
  for (int number = 1; number <= 11; ++number) {
    field.players.push_back({true, number, {-49.3 + 4.37 * number, 29.7 - 5.41 * number}, 10.0 * number, number == 1});
  }
  for (int number = 1; number <= 11; ++number) {
    field.players.push_back({false, number, {48.7 - 4.41 * number, -30.9 + 5.77 * number}, 0.0, number == 1});
  }
  return field;
}

// The types the coach chose: uniform number -> type, from its change_player_type commands.
std::map<int, int> typeChanges(std::vector<std::string> const& commands) {
  std::map<int, int> changes;
  for (std::string const& command : commands) {
    if (commandKind(command) != "change_player_type") continue;
    std::vector<double> const numbers = commandNumbers(command);
    if (numbers.size() == 2) changes[static_cast<int>(numbers[0])] = static_cast<int>(numbers[1]);
  }
  return changes;
}

// The goalie first, then ten field players, all on `side`.
void startPlayers(MatchTeam& team, char side, std::vector<std::string> const& options = {},
                  std::string const& formation = "default.xml") {
  team.start(true, options, formation);
  for (int i = 0; i < 10; ++i) team.start(false, options, formation);
  ASSERT_TRUE(team.match.admit(11, seatsInArrivalOrder(side), "before_kick_off", Seconds(60), true));
}

// Ends the game and checks that every program ended well and no player
// refused a message of its coach.
void endGame(MatchTeam& team, FieldState field, int time) {
  field.playMode = "time_over";
  EXPECT_TRUE(team.match.cycle(time, [&field](MatchServer::Client const&) { return field; }, {"time_over"},
                               Seconds(30)));
  EXPECT_TRUE(team.match.awaitBye(Seconds(10)));
  for (std::unique_ptr<ProcessRunner>& player : team.players) {
    ProcessResult const& result = player->wait(Seconds(10));
    EXPECT_TRUE(result.exited && result.exitStatus == 0) << result.describe();
    EXPECT_EQ(result.err.find("function(hearCoachMessage)"), std::string::npos) << result.err;
  }
  ProcessResult const& coach = team.coach->wait(Seconds(10));
  EXPECT_TRUE(coach.exited && coach.exitStatus == 0) << coach.describe();
  EXPECT_NE(coach.out.find("<< Terminate Coach"), std::string::npos);
}

class CoachMatchTest : public testing::TestWithParam<char> {};

TEST_P(CoachMatchTest, SituationMessageGivesThePlayersTheScriptedField) {
  char const side = GetParam();
  MatchTeam team;
  ASSERT_TRUE(team.startCoach().started());
  ASSERT_TRUE(team.match.admitCoach(side, Seconds(30)));
  FieldState const field = scriptedField();
  auto const fieldOf = [&field](MatchServer::Client const&) { return field; };

  // The coach's first cycle comes before the players: its first message and
  // the substitution, whose search may take until 7 s after the coach's start.
  ASSERT_TRUE(team.match.cycle(0, fieldOf, {}, Seconds(60)));
  std::map<int, int> const changes = typeChanges(team.match.coach().cycles[0]);
  ASSERT_EQ(changes.size(), 10u);
  for (auto const& [number, type] : changes) {
    team.match.sendToCoach("(ok change_player_type " + std::to_string(number) + " " + std::to_string(type) + ")");
  }
  ASSERT_EQ(team.match.coach().says.size(), 1u);

  startPlayers(team, side);
  ASSERT_TRUE(team.match.awaitTimers(Seconds(120)));
  // Until the server acknowledges one, a message every cycle, each relayed.
  for (int cycle = 0; cycle < 3; ++cycle) ASSERT_TRUE(team.match.cycle(0, fieldOf, {}, Seconds(30)));
  team.match.sendToCoach("(ok say)");
  for (int cycle = 0; cycle < 2; ++cycle) ASSERT_TRUE(team.match.cycle(0, fieldOf, {}, Seconds(30)));
  std::vector<std::string> const says = team.match.coach().says;
  ASSERT_EQ(says.size(), 4u);
  EXPECT_EQ(says.back().size(), 125u);

  // The last message read as the players read it.
  Situation heard(0, 0, BEFORE_KICK_OFF);
  hearMessageStruct message;
  message.sender = side == 'l' ? TeamCommunicator::COACH_LEFT : TeamCommunicator::COACH_RIGHT;
  message.text = says.back();
  stderrOf([&] { TeamCommunicator::hearCoachMessage(message, heard, 0); });  // no players to start from here
  ASSERT_EQ(heard.players.size(), 22u);
  EXPECT_NEAR(heard.ball.pos.x, field.ball.x, 0.0033);
  EXPECT_NEAR(heard.ball.pos.y, field.ball.y, 0.0021);
  auto player = heard.players.begin();
  for (PlacedPlayer const& placed : field.players) {
    SCOPED_TRACE((placed.ownTeam ? "own " : "opponent ") + std::to_string(placed.number));
    int const id = placed.ownTeam ? placed.number + 11 : placed.number - 1;
    EXPECT_EQ(player->id, id);
    EXPECT_EQ(player->goalie, placed.goalie);
    int const type = placed.ownTeam && changes.count(placed.number) != 0 ? changes.at(placed.number) : 0;
    EXPECT_EQ(PlayerTypes::instance()->typeOfPlayer(static_cast<PLAYER_ID>(id)), type);
    EXPECT_NEAR(player->pos.x, placed.pos.x, 0.027);
    EXPECT_NEAR(player->pos.y, placed.pos.y, 0.018);
    ++player;
  }
  endGame(team, field, 1);
  EXPECT_EQ(team.coach->result().err, "");
}

INSTANTIATE_TEST_SUITE_P(Match, CoachMatchTest, testing::Values('l', 'r'),
                         [](testing::TestParamInfo<char> const& info) { return std::string("side_") + info.param; });

// Players told to wait for the coach's formation, on a formation file that
// does not exist: they can only play on the coach's.
TEST(CoachMatch, PlayersStartTheirCycleOnTheCoachsFormation) {
  MatchTeam team;
  ASSERT_TRUE(team.startCoach({"-sf", "-formation", "default.xml"}).started());
  ASSERT_TRUE(team.match.admitCoach('l', Seconds(30)));
  FieldState const field = scriptedField();
  FieldState withoutEleven = field;
  withoutEleven.players.erase(withoutEleven.players.begin() + 10);
  auto const fieldOf = [&field](MatchServer::Client const&) { return field; };

  // The team names, and the substitution, before the players come.
  ASSERT_TRUE(team.match.cycle(0, fieldOf, {}, Seconds(60)));
  EXPECT_EQ(team.match.coach().cycles[0].front(), "(team_names)");
  startPlayers(team, 'l', {"--waitForCoachFormation"}, "missing.xml");
  // Own number 11 not seen: no formation message yet, and no player starts.
  ASSERT_TRUE(team.match.cycle(0, [&withoutEleven](MatchServer::Client const&) { return withoutEleven; }, {},
                               Seconds(30)));
  EXPECT_TRUE(team.match.coach().says.empty());
  team.server.drain();
  for (MatchServer::Client const& client : team.match.clients()) EXPECT_FALSE(client.synchSee) << client.number;

  // The players leave their start-up wait with the message and answer this
  // cycle's think only once their timers run.
  ASSERT_TRUE(team.match.cycle(0, fieldOf, {}, Seconds(120)));
  ASSERT_EQ(team.match.coach().says.size(), 1u);
  EXPECT_EQ(team.match.coach().says[0], "Y i54tfFUlwpM4?YvxsI");
  ASSERT_TRUE(team.match.awaitTimers(Seconds(120)));
  team.match.sendToCoach("(ok say)");
  for (int cycle = 0; cycle < 3; ++cycle) ASSERT_TRUE(team.match.cycle(0, fieldOf, {}, Seconds(30)));
  EXPECT_EQ(team.match.coach().says.size(), 1u);
  endGame(team, field, 1);
  // The formation message and the substitution step each looked for number 11 once.
  std::string const missing = "Situation::playerWithId --> No player with id = 22 in situation!\n";
  EXPECT_EQ(team.coach->result().err, missing + missing);
}

}  // namespace
