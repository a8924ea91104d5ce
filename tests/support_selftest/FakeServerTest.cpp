/*
 * Checks the fake server over real UDP sockets: clients send datagrams, the tests take them with
 * next, waitFor or a script, and compare text, bytes, channel, sender and order with what was
 * sent. Traffic the other way needs a known client, so tests that make the server send first let a
 * client send something. Test failures that the server raises on purpose are held back by a
 * capturing helper while it is in scope. The last test checks the text matchers by themselves,
 * without a socket.
 */
#include "support/FakeServer.h"

#include "support/UdpClient.h"
#include "support/TempDir.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <poll.h>

#include <future>
#include <regex>

using namespace std::chrono_literals;
using Channel = FakeServer::Channel;

namespace {

// Collects the test failures raised while it lives, instead of reporting them.
class CapturedFailures {
 public:
  // Interception is limited to the constructing thread; failures raised on another thread still go
  // to the normal reporter.
  CapturedFailures()
      : reporter_(testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &results_) {}
  int count() const { return results_.size(); }
  // Joins the messages in the order they were raised, each closed by a line end; the result is
  // empty when nothing failed.
  std::string text() const {
    std::string all;
    for (int i = 0; i < results_.size(); ++i) all += std::string(results_.GetTestPartResult(i).message()) + "\n";
    return all;
  }

 private:
  // Must stay declared before reporter_, which holds its address: members are built in this order
  // and destroyed in reverse, so the array outlives the reporter that writes into it.
  testing::TestPartResultArray results_;
  testing::ScopedFakeTestPartResultReporter reporter_;
};

}  // namespace

TEST(FakeServer, RecordsTextSenderChannelAndMonotonicTime) {
  FakeServer server;
  UdpClient client;
  // Taken before the first send, so that the chain before, first, second, now encloses both stamps
  // from either side.
  auto before = FakeServer::Clock::now();
  ASSERT_TRUE(client.sendText("(init Velmora (version 12))", server.port()));
  ASSERT_TRUE(client.sendText("(move -10 -5)", server.port()));

  auto first = server.next(2s);
  auto second = server.next(2s);
  ASSERT_TRUE(first && second);
  EXPECT_EQ(first->text, "(init Velmora (version 12))");
  // bytes keeps the datagram as it came, final NUL included, while text above has that NUL
  // removed.
  EXPECT_EQ(first->bytes, std::string("(init Velmora (version 12))") + '\0');
  EXPECT_TRUE(first->nulTerminated);
  EXPECT_EQ(first->channel, Channel::Main);
  EXPECT_EQ(first->senderPort(), client.port());
  EXPECT_EQ(first->senderAddress(), "127.0.0.1:" + std::to_string(client.port()));
  EXPECT_LE(before, first->receivedAt);
  EXPECT_LE(first->receivedAt, second->receivedAt);
  EXPECT_LE(second->receivedAt, FakeServer::Clock::now());
  EXPECT_EQ(second->text, "(move -10 -5)");
  // next has already handed both datagrams out, yet the log still lists them: reading does not
  // remove entries.
  EXPECT_EQ(server.receivedTexts(), (std::vector<std::string>{"(init Velmora (version 12))", "(move -10 -5)"}));
  EXPECT_FALSE(server.next(0ms)) << "nothing further was sent";
}

TEST(FakeServer, TakesTheArrivalTimeFromTheKernelNotFromReading) {
  FakeServer server;
  UdpClient client;
  ASSERT_TRUE(client.sendText("(turn 10)", server.port()));
  // Reference point t for both limits below. The second datagram leaves at about t + 5 ms and
  // reading starts at about t + 55 ms.
  auto between = FakeServer::Clock::now();
  poll(nullptr, 0, 5);  // a gap the two stamps must show
  ASSERT_TRUE(client.sendText("(dash 10)", server.port()));
  poll(nullptr, 0, 50);  // read late: a stamp taken at reading would be after this
  auto first = server.next(2s);
  auto second = server.next(2s);
  ASSERT_TRUE(first && second);
  // A stamp made while reading would be t + 55 ms or later, so a limit of 25 ms tells the two
  // apart and leaves room for a slow machine.
  EXPECT_LT(first->receivedAt, between + 25ms);
  // One millisecond less than the 5 ms gap, as tolerance for the timer.
  EXPECT_GT(second->receivedAt, between + 4ms);
}

// The middle datagram goes to another socket than its neighbours. A server that emptied one socket
// before looking at the next would log (a), (c), (b).
TEST(FakeServer, LogKeepsTheOrderOfArrivalAcrossSockets) {
  FakeServer server;
  UdpClient client;
  client.sendText("(a)", server.port(Channel::Reply));
  client.sendText("(b)", server.port(Channel::Main));
  client.sendText("(c)", server.port(Channel::Reply));
  // Waits for the datagram sent last, so that the earlier two have had their chance to be logged
  // before the comparison.
  auto last = server.waitFor(TextMatch::exact("(c)"), 2s);
  ASSERT_TRUE(last);
  EXPECT_EQ(server.receivedTexts(), (std::vector<std::string>{"(a)", "(b)", "(c)"}));
  EXPECT_EQ(server.received()[1].channel, Channel::Main);
}

// Datagrams sent back to back on one socket arrive within microseconds; the
// log must keep their order even when their stamps come close or tie.
TEST(FakeServer, LogKeepsTheOrderOfOneSocketForBackToBackDatagrams) {
  FakeServer server;
  UdpClient client;
  // The texts run from "(n 0)" to "(n 63)", so a swapped, lost or repeated datagram shows up when
  // the whole log is compared with the list.
  constexpr int COUNT = 64;
  std::vector<std::string> sent;
  for (int i = 0; i < COUNT; ++i) {
    sent.push_back("(n " + std::to_string(i) + ")");
    ASSERT_TRUE(client.sendText(sent.back(), server.port(Channel::Reply)));
  }
  auto last = server.waitFor(TextMatch::exact(sent.back()), 2s);
  ASSERT_TRUE(last);
  EXPECT_EQ(server.receivedTexts(), sent);
}

TEST(FakeServer, RoundTripReachesTheLastClientWithTrailingNul) {
  FakeServer server;
  UdpClient client;
  ASSERT_TRUE(client.sendText("(init T (version 12))", server.port()));
  // The init has to be taken in before the server is asked about its client.
  ASSERT_TRUE(server.next(2s));
  ASSERT_TRUE(server.hasClient());
  // sin_port is in network byte order and has to be converted before it can be compared with the
  // client's port number.
  EXPECT_EQ(ntohs(server.client().sin_port), client.port());

  ASSERT_TRUE(server.send("(init l 2 before_kick_off)"));
  auto reply = client.receive(2000ms);
  ASSERT_TRUE(reply);
  // send adds the NUL itself: the 26 characters given arrive as 27 bytes.
  EXPECT_EQ(reply->bytes, std::string("(init l 2 before_kick_off)") + '\0');
  EXPECT_EQ(reply->address, "127.0.0.1");
  EXPECT_EQ(reply->port, server.port());
}

TEST(FakeServer, SendsFromEachChannelWithItsOwnAddressAndPort) {
  struct Case {
    Channel channel;
    char const* address;
  };
  // One client datagram to Main is enough for sending from all three channels. Main and Reply
  // share an address and differ by port, while the third channel has a loopback address of its
  // own.
  const Case cases[] = {{Channel::Main, "127.0.0.1"}, {Channel::Reply, "127.0.0.1"}, {Channel::Attacker, "127.0.0.2"}};
  FakeServer server;
  UdpClient client;
  ASSERT_TRUE(client.sendText("(init T (version 12))", server.port()));
  ASSERT_TRUE(server.next(2s));
  for (auto const& c : cases) {
    SCOPED_TRACE(channelName(c.channel));
    ASSERT_TRUE(server.send("(see 0)", c.channel));
    auto reply = client.receive(2000ms);
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->bytes, std::string("(see 0)") + '\0');
    EXPECT_EQ(reply->address, c.address);
    EXPECT_EQ(reply->port, server.port(c.channel));
  }
  EXPECT_NE(server.port(Channel::Reply), server.port(Channel::Main));
  EXPECT_EQ(server.port(Channel::Attacker), server.port(Channel::Reply))
      << "the attacker copies the reply port, so that only its address differs";
}

// With another socket open on the same port number but a different address, the datagram must
// still be logged under Reply.
TEST(FakeServer, RecordsDatagramsOnTheReplyAndAttackerSockets) {
  FakeServer server;
  UdpClient client;
  server.port(Channel::Attacker);  // opens it
  ASSERT_TRUE(client.sendText("(dash 80)", server.port(Channel::Reply)));
  auto datagram = server.next(2s);
  ASSERT_TRUE(datagram);
  EXPECT_EQ(datagram->text, "(dash 80)");
  EXPECT_EQ(datagram->channel, Channel::Reply);
}

TEST(FakeServer, SendRawAddsNoNul) {
  FakeServer server;
  UdpClient client;
  ASSERT_TRUE(client.sendText("(init T (version 12))", server.port()));
  ASSERT_TRUE(server.next(2s));
  // Far larger than a usual Ethernet frame, but below the UDP limit of 65507 bytes over IPv4, so
  // it must come back whole from one receive.
  std::string big(20000, 'x');
  ASSERT_TRUE(server.sendRaw(big));
  auto reply = client.receive(2000ms);
  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->bytes, big);
}

TEST(FakeServer, FlagsDatagramsWithoutExactlyOneTrailingNul) {
  struct Case {
    std::string bytes;
    bool nulTerminated;
    std::string text;
  };
  // The flag is true when the last byte is a NUL and no other byte is. The text loses one final
  // NUL at most: "(a)" with two NULs gives false and a text of four bytes. The length 7 is passed
  // explicitly because a string built from a plain literal would end at the first NUL.
  const Case cases[] = {
      {std::string("(dash 10)") + '\0', true, "(dash 10)"},
      {"(dash 10)", false, "(dash 10)"},
      {std::string("(a)\0(b)", 7) + '\0', false, std::string("(a)\0(b)", 7)},
      {std::string(1, '\0'), true, ""},
      {std::string("(a)") + '\0' + '\0', false, std::string("(a)") + '\0'},
  };
  for (auto const& c : cases) {
    // PrintToString escapes the NUL bytes, which would otherwise be invisible in the trace.
    SCOPED_TRACE(testing::PrintToString(c.bytes));
    // A new server for each case keeps the datagrams of one case out of the next.
    FakeServer server;
    UdpClient client;
    ASSERT_TRUE(client.sendBytes(c.bytes, server.port()));
    std::optional<FakeServer::Datagram> datagram;
    {
      // next raises a test failure for a datagram that breaks the NUL rule. Without the capture
      // the test would fail on its own input.
      CapturedFailures failures;
      datagram = server.next(2s);
      EXPECT_EQ(failures.count(), c.nulTerminated ? 0 : 1) << failures.text();
      if (!c.nulTerminated) {
        EXPECT_NE(failures.text().find("NUL"), std::string::npos) << failures.text();
      }
    }
    // A datagram that breaks the rule is still handed over, with flag and text filled in.
    ASSERT_TRUE(datagram);
    EXPECT_EQ(datagram->nulTerminated, c.nulTerminated);
    EXPECT_EQ(datagram->text, c.text);
  }
}

TEST(FakeServer, NulCheckCanBeSwitchedOff) {
  FakeServer server;
  // Turns off the failure, not the detection: the flag below is still false. No capture is needed
  // here, and a failure raised by next would fail this test.
  server.requireNul = false;
  UdpClient client;
  ASSERT_TRUE(client.sendBytes("no nul", server.port()));
  auto datagram = server.next(2s);
  ASSERT_TRUE(datagram);
  EXPECT_FALSE(datagram->nulTerminated);
}

TEST(FakeServer, SendingWithoutAClientFails) {
  FakeServer server;
  CapturedFailures failures;
  // Nobody has sent to the server yet, so there is no address to send to and the result is false.
  EXPECT_FALSE(server.send("(see 0)"));
  EXPECT_EQ(failures.count(), 1);
}

// waitFor uses up what it passes over: after "(bye)" the next datagram is the kick, not the
// skipped turn or dash. The log still holds all four.
TEST(FakeServer, WaitForPassesOverOtherDatagramsButRecordsThem) {
  FakeServer server;
  UdpClient client;
  for (char const* text : {"(turn 10)", "(dash 50)", "(bye)", "(kick 1 2)"}) client.sendText(text, server.port());
  auto bye = server.waitFor(TextMatch::exact("(bye)"), 2s);
  ASSERT_TRUE(bye);
  EXPECT_EQ(bye->text, "(bye)");
  auto after = server.next(2s);
  ASSERT_TRUE(after);
  EXPECT_EQ(after->text, "(kick 1 2)");
  EXPECT_EQ(server.received().size(), 4u);
}

TEST(FakeServer, ExpectSilenceNamesWhatArrived) {
  FakeServer server;
  // Nothing has been sent yet, so the silence has to last the full 50 ms.
  EXPECT_TRUE(server.expectSilence(50ms));
  UdpClient client;
  client.sendText("(say hello)", server.port());
  testing::AssertionResult result = server.expectSilence(2s);
  EXPECT_FALSE(result);
  EXPECT_NE(std::string(result.message()).find("(say hello)"), std::string::npos) << result.message();
}

TEST(FakeServer, BindsAGivenPort) {
  int port;
  {
    // The inner block closes this server and frees its port before the second one binds the same
    // number.
    FakeServer first;
    port = first.port();
  }
  FakeServer second(port);
  EXPECT_EQ(second.port(), port);
  // second still holds the port, so the constructor has to throw instead of sharing it or choosing
  // another.
  EXPECT_THROW(FakeServer third(port), std::runtime_error);
}

TEST(FakeServer, ScriptAnswersEachExpectedDatagram) {
  FakeServer server;
  UdpClient client;
  // All four are sent before the script starts and wait in the socket. The "(ear" text matches no
  // step, so step 2 has to pass over it to reach the move.
  for (char const* text : {"(init Velmora (version 12)(goalie))", "(ear (on our complete))", "(move -50 0)", "(bye)"}) {
    client.sendText(text, server.port());
  }
  EXPECT_TRUE(server.run({
      {TextMatch::prefix("(init Velmora"), "(init l 1 before_kick_off)", Channel::Reply},
      {TextMatch::regex(R"(\(move -?[0-9.]+ -?[0-9.]+\))"), "(sense_body 0)", Channel::Reply},
      {TextMatch::exact("(bye)")},
  }));
  auto init = client.receive(2000ms);
  auto sense = client.receive(2000ms);
  ASSERT_TRUE(init && sense);
  EXPECT_EQ(init->bytes, std::string("(init l 1 before_kick_off)") + '\0');
  // The client wrote to Main, but the step names Reply, so the answer comes from the other port.
  EXPECT_EQ(init->port, server.port(Channel::Reply));
  EXPECT_EQ(sense->bytes, std::string("(sense_body 0)") + '\0');
  EXPECT_FALSE(client.receive(0ms)) << "the last step has no reply";
}

TEST(FakeServer, ScriptAnswersTheSenderOfTheMatchedDatagram) {
  FakeServer server;
  UdpClient player;
  UdpClient other;
  player.sendText("(init T (version 12))", server.port());
  // Sent after the player's init, so a script that answered the latest sender would send its reply
  // here.
  other.sendText("(init Opp (version 12))", server.port());
  ASSERT_TRUE(server.run({{TextMatch::exact("(init T (version 12))"), "(init l 1 play_on)"}}));
  auto reply = player.receive(2000ms);
  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->bytes, std::string("(init l 1 play_on)") + '\0');
  EXPECT_FALSE(other.receive(0ms));
}

TEST(FakeServer, ScriptFailsAtTheStepWhoseDeadlinePasses) {
  FakeServer server;
  UdpClient client;
  client.sendText("(init T (version 12))", server.port());
  client.sendText("(move 0 0)", server.port());
  // Step 1 answers the init. Step 2 sees just the move and gives up after 100 ms, so step 3, which
  // would accept any text, is not reached.
  testing::AssertionResult result = server.run({
      {TextMatch::prefix("(init"), "(init l 1 before_kick_off)"},
      {TextMatch::exact("(bye)"), "", Channel::Main, 100ms},
      {TextMatch::any(), "never sent"},
  });
  ASSERT_FALSE(result);
  std::string message = result.message();
  // Steps are counted from one in the message: the second entry is "step 2".
  EXPECT_NE(message.find("step 2"), std::string::npos) << message;
  EXPECT_NE(message.find("exact \"(bye)\""), std::string::npos) << message;
  EXPECT_NE(message.find("(move 0 0)"), std::string::npos) << "names what came instead: " << message;
  auto init = client.receive(2000ms);
  ASSERT_TRUE(init);
  EXPECT_FALSE(client.receive(0ms)) << "steps after the failing one do not run";
}

TEST(FakeServer, ScriptOnItsOwnThreadServesABlockingClient) {
  FakeServer server;
  UdpClient client;
  // Runs beside this thread, which blocks in receive and could not serve the script itself.
  auto script = server.runAsync({
      {TextMatch::prefix("(init"), "(init r 7 play_on)", Channel::Reply},
      {TextMatch::exact("(bye)")},
  });
  std::optional<UdpClient::Reply> reply;
  // At most 50 tries of 100 ms, so about 5 s. An init sent once too often does no harm, as the
  // second step passes over it.
  for (int attempt = 0; attempt < 50 && !reply; ++attempt) {  // resent like a handshake
    client.sendText("(init Opp (version 12))", server.port());
    reply = client.receive(100ms);
  }
  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->bytes, std::string("(init r 7 play_on)") + '\0');
  client.sendText("(bye)", reply->port);
  // Bounded wait before get, which would block without limit if the script hung.
  ASSERT_EQ(script.wait_for(10s), std::future_status::ready);
  EXPECT_TRUE(script.get());
  // The "(bye)" went to the port the reply came from, so the last log entry belongs to Reply.
  EXPECT_EQ(server.received().back().channel, Channel::Reply);
}

TEST(TextMatch, Kinds) {
  struct Case {
    TextMatch match;
    std::string text;
    bool matches;
  };
  // A prefix counts its blank: "(init" is one character short of "(init ". A regex has to cover
  // the whole text, and its dot does not match a line end.
  const Case cases[] = {
      {TextMatch::any(), "", true},
      {TextMatch::any(), "(see 0)", true},
      {TextMatch::exact("(bye)"), "(bye)", true},
      {TextMatch::exact("(bye)"), "(bye) ", false},
      {TextMatch::exact("(bye)"), "(by", false},
      {TextMatch::exact(""), "", true},
      {TextMatch::prefix("(init "), "(init l 1 play_on)", true},
      {TextMatch::prefix("(init "), "(init", false},
      {TextMatch::prefix("(init "), " (init x", false},
      {TextMatch::prefix(""), "anything", true},
      {TextMatch::regex(R"(\(dash -?\d+\))"), "(dash -100)", true},
      {TextMatch::regex(R"(\(dash -?\d+\))"), "(dash 100) ", false},  // whole text only
      {TextMatch::regex(R"(\(dash -?\d+\))"), "x(dash 100)", false},
      {TextMatch::regex("a.b"), std::string("a\nb"), false},
  };
  for (auto const& c : cases) {
    EXPECT_EQ(c.match.matches(c.text), c.matches) << c.match.describe() << " on \"" << c.text << "\"";
  }
  // A malformed pattern throws when the matcher is built, not later during a wait.
  EXPECT_THROW(TextMatch::regex("(unclosed"), std::regex_error);
}
