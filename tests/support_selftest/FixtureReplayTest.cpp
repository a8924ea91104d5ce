/*
 * Checks how recorded sessions are split into client and server lines, and how the fake server
 * plays the server's side of one to a client. The parsing tests compare text, direction and line
 * number with tables and with the recordings themselves. The replay tests let a client send an
 * init first, because the server needs someone to send to, and then check what arrives, in which
 * order and where the replay stops. A short built-in session serves both groups.
 */
#include "support/FakeServer.h"
#include "support/FixtureFile.h"
#include "support/FixturePath.h"
#include "support/TempDir.h"

#include "support/UdpClient.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <fstream>
#include <future>

using namespace std::chrono_literals;
using Direction = FixtureLine::Direction;

namespace {

// One parsed entry. lineNumber counts from 1 and names the line with the marker, so an entry after
// a two-line one starts at 3.
struct Expected {
  Direction direction;
  std::string text;
  std::size_t lineNumber;
};

// Runs the action and returns how many test failures it raised on this thread, without letting
// them fail the calling test.
int failuresWhile(std::function<void()> const& action) {
  testing::TestPartResultArray results;
  {
    // The inner block ends the interception before the count is returned, so later failures are
    // reported as usual.
    testing::ScopedFakeTestPartResultReporter reporter(
        testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &results);
    action();
  }
  return results.size();
}

// Three client lines and six server lines. Both "(think)" lines are followed by "(done)", which
// gives the replay tests two places to wait; the first is the third server line.
constexpr char kSmallSession[] =
    "> (init T (version 12))\n"
    "< (init l 3 before_kick_off)\n"
    "< (sense_body 0 (view_mode high normal))\n"
    "< (think)\n"
    "> (done)\n"
    "< (see 0 ((b) 10 0))\n"
    "< (think)\n"
    "> (done)\n"
    "< (sense_body 1 (view_mode high normal))\n";

}  // namespace

TEST(FixtureFile, ParsesMarkedLinesAndContinuations) {
  struct Case {
    std::string content;
    std::vector<Expected> lines;
    int failures;
  };
  // A marker is "<" or ">" with a blank after it. A line without one continues the entry above,
  // joined by a line end, so the empty line after "(ok team_names x)" leaves a final line end in
  // that text. The line end that closes the last line adds nothing. A line before the first marker
  // belongs to no entry and raises one failure.
  const Case cases[] = {
      {"", {}, 0},
      {"> (init T (version 12))\n< (init l 1 play_on)\n",
       {{Direction::FromClient, "(init T (version 12))", 1}, {Direction::FromServer, "(init l 1 play_on)", 2}},
       0},
      {"< (see 0)", {{Direction::FromServer, "(see 0)", 1}}, 0},  // no final line end
      {"< \n> (bye)\n", {{Direction::FromServer, "", 1}, {Direction::FromClient, "(bye)", 2}}, 0},
      {"< (ok team_names x)\n\n< (see_global 0)\n",
       {{Direction::FromServer, "(ok team_names x)\n", 1}, {Direction::FromServer, "(see_global 0)", 3}},
       0},
      {"< (a\nb)\n> (c)\n", {{Direction::FromServer, "(a\nb)", 1}, {Direction::FromClient, "(c)", 3}}, 0},
      {"< (a)\n<(b)\n", {{Direction::FromServer, "(a)\n<(b)", 1}}, 0},  // "<" without blank is no marker
      {"junk\n< (a)\n", {{Direction::FromServer, "(a)", 2}}, 1},
      {"\n", {}, 1},
  };
  for (auto const& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.content));
    FixtureFile file;
    EXPECT_EQ(failuresWhile([&] { file = FixtureFile::parse(c.content); }), c.failures);
    // Has to stop the test on a mismatch, because the loop indexes both lists by the expected
    // size.
    ASSERT_EQ(file.lines().size(), c.lines.size());
    for (std::size_t i = 0; i < c.lines.size(); ++i) {
      EXPECT_EQ(file.lines()[i].direction, c.lines[i].direction) << i;
      EXPECT_EQ(file.lines()[i].text, c.lines[i].text) << i;
      EXPECT_EQ(file.lines()[i].lineNumber, c.lines[i].lineNumber) << i;
    }
  }
}

TEST(FixtureFile, SplitsDirections) {
  FixtureFile file = FixtureFile::parse(kSmallSession);
  EXPECT_EQ(file.fromClient(), (std::vector<std::string>{"(init T (version 12))", "(done)", "(done)"}));
  EXPECT_EQ(file.fromServer().size(), 6u);
  EXPECT_EQ(file.fromServer().front(), "(init l 3 before_kick_off)");
}

TEST(FixtureFile, ReadsEveryRecordedSession) {
  for (char const* name : {"normal/coach.txt", "normal/player-field.txt", "normal/player-goalie.txt",
                           "normal/player-opponent.txt", "synch/coach.txt", "synch/player-field.txt",
                           "synch/player-goalie.txt", "synch/player-opponent.txt"}) {
    SCOPED_TRACE(name);
    std::string path = fixturePath(name);
    std::ifstream in(path);
    // Counts the marked lines independently of the parser, as the number of entries it has to
    // return.
    std::size_t marked = 0;
    for (std::string line; std::getline(in, line);) {
      // rfind with position 0 looks at the start of the line and nowhere else, so it works as a
      // "starts with" test.
      if (line.rfind("< ", 0) == 0 || line.rfind("> ", 0) == 0) ++marked;
    }
    FixtureFile file = FixtureFile::read(path);
    ASSERT_EQ(file.lines().size(), marked);
    // An unreadable or empty recording would give zero on both sides and pass the comparison
    // above; this limit catches it.
    EXPECT_GT(marked, 100u);
    EXPECT_EQ(file.lines().front().direction, Direction::FromClient);
    EXPECT_EQ(file.lines().front().text.rfind("(init ", 0), 0u) << file.lines().front().text;
    EXPECT_EQ(file.fromServer().front().rfind("(init ", 0), 0u) << file.fromServer().front();
  }
}

TEST(FixtureFile, MissingFileFailsTheTest) {
  FixtureFile file;
  // The failed read still returns a file object, which replaces the old one and has no lines.
  EXPECT_EQ(failuresWhile([&] { file = FixtureFile::read("/nonexistent/kivtest.txt"); }), 1);
  EXPECT_TRUE(file.lines().empty());
}

TEST(FakeServerReplay, SendsServerLinesAndWaitsForTheAwaitedReply) {
  TempDir dir;
  std::string session = dir.write("session.txt", kSmallSession);
  FakeServer server;
  UdpClient client;
  client.sendText("(init T (version 12))", server.port());
  ASSERT_TRUE(server.waitFor(TextMatch::prefix("(init "), 2s));

  // The replay blocks at each "(think)" until the reply comes, so it needs its own thread while
  // this one plays the client.
  auto replay = std::async(std::launch::async, [&] {
    return server.replay(session, {FakeServer::Channel::Reply, "(think)", TextMatch::exact("(done)"), 5s});
  });
  std::vector<std::string> got;
  // Ends after the six server lines or after 5 s without a datagram. In the second case the short
  // list fails the comparison at the end.
  while (got.size() < 6) {
    auto datagram = client.receive(5000ms);
    if (!datagram) break;
    EXPECT_EQ(datagram->port, server.port(FakeServer::Channel::Reply));
    ASSERT_FALSE(datagram->bytes.empty());
    EXPECT_EQ(datagram->bytes.back(), '\0');
    // Removes the NUL added for sending, so that the texts can be compared with the parsed
    // session.
    got.push_back(datagram->bytes.substr(0, datagram->bytes.size() - 1));
    if (got.back() == "(think)") {
      client.sendText("(turn 10)", datagram->port);  // passed over
      // This is the awaited reply that lets the replay go on to the next server line.
      client.sendText("(done)", datagram->port);
    }
  }
  ASSERT_EQ(replay.wait_for(10s), std::future_status::ready);
  EXPECT_TRUE(replay.get());
  EXPECT_EQ(got, FixtureFile::parse(kSmallSession).fromServer());
}

TEST(FakeServerReplay, FailsWhenTheAwaitedReplyStaysAway) {
  TempDir dir;
  std::string session = dir.write("session.txt", kSmallSession);
  FakeServer server;
  UdpClient client;
  client.sendText("(init T (version 12))", server.port());
  ASSERT_TRUE(server.next(2s));

  testing::AssertionResult result =
      server.replay(session, {FakeServer::Channel::Main, "(think)", TextMatch::exact("(done)"), 100ms});
  ASSERT_FALSE(result);
  EXPECT_NE(std::string(result.message()).find("(think)"), std::string::npos) << result.message();
  EXPECT_NE(std::string(result.message()).find("exact \"(done)\""), std::string::npos) << result.message();
  std::vector<std::string> got;
  while (auto datagram = client.receive(0ms)) got.push_back(datagram->bytes);
  // The init reply, the first sense_body and the "(think)" itself had gone out before the wait.
  EXPECT_EQ(got.size(), 3u) << "stops after the first unanswered (think)";
}

TEST(FakeServerReplay, NeedsAClient) {
  FakeServer server;
  // Reported by the return value alone: no failures are captured here, so one raised inside would
  // fail the test.
  EXPECT_FALSE(server.replayTexts({"(see 0)"}, {}));
}

TEST(FakeServerReplay, SkipsAndLimitsRecordedDatagrams) {
  std::string path = fixturePath("synch/player-field.txt");
  std::vector<std::string> recorded = FixtureFile::read(path).fromServer();
  // Entries 1 to 20 are replayed, and at least one more has to follow them, or the silence at the
  // end would prove nothing about the limit.
  ASSERT_GT(recorded.size(), 21u);
  FakeServer server;
  UdpClient client;
  client.sendText("(init Velmora (version 12))", server.port());
  ASSERT_TRUE(server.next(2s));

  FakeServer::ReplayOptions options;
  options.skip = 1;  // the init reply
  options.count = 20;
  // The client sends nothing during this call, so with these options the replay has to run through
  // without waiting for a reply.
  ASSERT_TRUE(server.replay(path, options));
  for (std::size_t i = 1; i <= 20; ++i) {
    auto datagram = client.receive(2000ms);
    ASSERT_TRUE(datagram) << i;
    // Index 0 is the skipped init reply, so the first datagram to arrive is recorded entry 1.
    EXPECT_EQ(datagram->bytes, recorded[i] + '\0') << i;
  }
  EXPECT_FALSE(client.receive(0ms));
}
