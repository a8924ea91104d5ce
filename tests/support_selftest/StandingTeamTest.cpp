/*
 * Plays StandingTeam against a FakeServer in the same process. join and play block, so the tests
 * that need an answering server run them through std::async while the test thread acts as the
 * server. admitEleven answers the inits and returns the client addresses, which sendToAll then
 * uses for the messages of the game. join has to finish before play starts, and its future is read
 * before the team's side, numbers or problem.
 */
#include "support/StandingTeam.h"

#include "support/FakeServer.h"

#include <gtest/gtest.h>

#include <future>
#include <set>
#include <string>
#include <vector>

using namespace std::chrono_literals;
using Channel = FakeServer::Channel;

namespace {

// Answers the eleven inits in arrival order from the Reply socket, the
// first a goalie's, after a forged reply from another host to each.
std::vector<sockaddr_in> admitEleven(FakeServer& server) {
  std::vector<sockaddr_in> clients;
  for (int number = 1; number <= StandingTeam::PLAYERS; ++number) {
    // The prefix leaves out the last bracket, so it matches both the goalie's init and the plain
    // one.
    auto const init = server.waitFor(TextMatch::prefix("(init Standing (version 12)"), 5s);
    if (!init) {
      ADD_FAILURE() << "no init of player " << number;
      break;
    }
    EXPECT_EQ(init->text, number == 1 ? "(init Standing (version 12)(goalie))" : "(init Standing (version 12))");
    // The forged reply goes out first and names side r and number 9, so a client that took it
    // would spoil the side and numbers checked later. The std::string is needed because adding a
    // char to a literal would move a pointer instead of appending the terminator.
    server.sendRawTo(init->sender, std::string("(init r 9 before_kick_off)") + '\0', Channel::Attacker);
    server.sendRawTo(init->sender, "(init l " + std::to_string(number) + " before_kick_off)" + '\0', Channel::Reply);
    // Kept in order of arrival, so the front is the goalie's address.
    clients.push_back(init->sender);
  }
  return clients;
}

void sendToAll(FakeServer& server, std::vector<sockaddr_in> const& clients, std::string const& text,
               Channel from = Channel::Reply) {
  for (sockaddr_in const& client : clients) server.sendRawTo(client, text + '\0', from);
}

// The texts that arrive within `timeout` until `count` of them match `text`.
int countArrivals(FakeServer& server, std::string const& text, int count, std::chrono::milliseconds timeout) {
  // Each wait gets the whole timeout again, and the first one that fails ends the count. Eleven
  // answers with 3 seconds each may thus take up to 33 seconds.
  int seen = 0;
  while (seen < count && server.waitFor(TextMatch::exact(text), timeout)) ++seen;
  return seen;
}

}  // namespace

TEST(StandingTeam, JoinsGoalieFirstMovesToItsHalfAndAnswersEveryThink) {
  FakeServer server;
  StandingTeam team("127.0.0.1", server.port(), "Standing");
  // join returns only after the replies, which this thread has yet to send, so calling it here
  // directly would block the test.
  std::future<bool> joined = std::async(std::launch::async, [&team] { return team.join(5s); });
  std::vector<sockaddr_in> const clients = admitEleven(server);
  ASSERT_TRUE(joined.get()) << team.problem();
  EXPECT_EQ(team.side(), 'l');
  EXPECT_EQ(team.numbers(), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));

  std::set<std::string> movers;
  for (int i = 0; i < StandingTeam::PLAYERS; ++i) {
    auto const move = server.waitFor(TextMatch::prefix("(move "), 3s);
    ASSERT_TRUE(move) << "only " << i << " moves";
    // Sent to the port of the real reply, not to the forged one's.
    EXPECT_EQ(move->channel, Channel::Reply);
    // A set, so that a client moving twice counts once: eleven moves from eleven different
    // addresses mean one per player.
    movers.insert(move->senderAddress());
    // sin_port is in network byte order and has to be converted before the comparison.
    if (move->senderPort() == ntohs(clients.front().sin_port)) {
      EXPECT_EQ(move->text, "(move -50 0)");
    }
  }
  EXPECT_EQ(movers.size(), 11u);
  for (int number = 1; number <= StandingTeam::PLAYERS; ++number) {
    StandingTeam::Position const at = StandingTeam::kickOffPosition(number);
    EXPECT_LT(at.x, 0.0) << number;
    // Compares squares, which saves the root: each position must lie more than 9.15 from the
    // origin.
    EXPECT_GT(at.x * at.x + at.y * at.y, 9.15 * 9.15) << number;
  }

  // Declared before the future that uses it. The destructor of a future from std::async waits for
  // its task, so the flag is still alive while play reads it, even when an assertion leaves the
  // test early.
  std::atomic<bool> stop{false};
  std::future<StandingTeam::End> played =
      std::async(std::launch::async, [&team, &stop] { return team.play(stop, 10s); });
  // A think from the published port is no server's: the connected sockets drop it.
  sendToAll(server, clients, "(think)", Channel::Main);
  sendToAll(server, clients, "(sense_body 0 (view_mode high normal))");
  // One silence covers both messages before it: the think from the wrong port and the sense_body,
  // which calls for no answer.
  EXPECT_TRUE(server.expectSilence(300ms));
  for (int cycle = 0; cycle < 3; ++cycle) {
    // The next think goes out after the answers to the last have been counted, so a missing (done)
    // is charged to its own cycle.
    sendToAll(server, clients, "(think)");
    EXPECT_EQ(countArrivals(server, "(done)", StandingTeam::PLAYERS, 3s), StandingTeam::PLAYERS) << "cycle " << cycle;
  }
  sendToAll(server, clients, "(hear 3000 referee time_over)");
  EXPECT_EQ(countArrivals(server, "(bye)", StandingTeam::PLAYERS, 3s), StandingTeam::PLAYERS);
  // get would block without limit, so the end of play is awaited with a bound first.
  ASSERT_EQ(played.wait_for(5s), std::future_status::ready);
  EXPECT_EQ(played.get(), StandingTeam::End::TimeOver);
}

TEST(StandingTeam, LeavesWithByeWhenStopped) {
  FakeServer server;
  StandingTeam team("127.0.0.1", server.port(), "Standing");
  std::future<bool> joined = std::async(std::launch::async, [&team] { return team.join(5s); });
  std::vector<sockaddr_in> const clients = admitEleven(server);
  ASSERT_TRUE(joined.get()) << team.problem();
  std::atomic<bool> stop{false};
  std::future<StandingTeam::End> played =
      std::async(std::launch::async, [&team, &stop] { return team.play(stop, 10s); });
  // The flag may be set before the other thread has entered play; the byes and the result must be
  // the same either way. No server message takes part.
  stop = true;
  EXPECT_EQ(countArrivals(server, "(bye)", StandingTeam::PLAYERS, 3s), StandingTeam::PLAYERS);
  EXPECT_EQ(played.get(), StandingTeam::End::Stopped);
}

TEST(StandingTeam, RefusalOrNoServerIsAProblem) {
  {
    FakeServer server;
    StandingTeam team("127.0.0.1", server.port(), "Standing");
    std::future<bool> joined = std::async(std::launch::async, [&team] { return team.join(5s); });
    // The script answers a single init, so one refusal must be enough to end join, and its text
    // must appear in the problem.
    EXPECT_TRUE(server.run({{TextMatch::prefix("(init Standing"), "(error no_more_team_or_player_or_goalie)"}}));
    EXPECT_FALSE(joined.get());
    EXPECT_EQ(team.problem(), "the server refused a player: (error no_more_team_or_player_or_goalie)");
  }
  {
    FakeServer server;
    StandingTeam team("127.0.0.1", server.port(), "Standing");
    // The server is there but stays silent. With nobody to act for it, join can run on this thread
    // and has to give up by itself.
    EXPECT_FALSE(team.join(200ms));
    EXPECT_EQ(team.problem(), "no init reply within the wait");
  }
  // Port 0 names no server, so this fails with an address problem and not with the missing reply
  // of the case above.
  StandingTeam nowhere("127.0.0.1", 0, "Standing");
  EXPECT_FALSE(nowhere.join(200ms));
  EXPECT_NE(nowhere.problem().find("cannot resolve"), std::string::npos);
}
