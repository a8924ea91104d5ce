/*
 * Drives a ServerCommunicator over real loopback UDP sockets and checks what it sends, accepts,
 * drops and logs. The LinkTest cases talk to a FakeServer whose channels stand for different
 * senders, and pinning decides which of them the link listens to and answers. Dropped datagrams
 * leave no message behind, so these tests send a marker message last, read until it arrives, and
 * then count the lines captured from stderr. The plain ServerCommunicatorTest cases need no peer
 * and cover socket flags, closed or missing sockets and interrupted waits.
 */
#include "server/ServerCommunicator.h"

#include "support/FakeServer.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

#include <atomic>
#include <memory>
#include <chrono>
#include <csignal>
#include <regex>
#include <string>
#include <thread>
#include <vector>

namespace {

using Channel = FakeServer::Channel;
using Millis = std::chrono::milliseconds;
using Clock = std::chrono::steady_clock;

// Polls the link until a non-empty message arrives or the deadline passes.
std::string receiveWithin(ServerCommunicator const& link, Millis deadline = Millis(3000)) {
  auto const until = Clock::now() + deadline;
  while (Clock::now() < until) {
    // Waits in slices of 20 ms, so the deadline is overrun by about one slice at most. An empty
    // result counts as nothing received.
    std::string message = link.getNextMessage(timeval{0, 20000});
    if (!message.empty()) return message;
  }
  return "";
}

// Polls until 'last' arrives; returns every message taken on the way, 'last' included.
std::vector<std::string> receiveUntil(ServerCommunicator const& link, std::string const& last,
                                      Millis deadline = Millis(3000)) {
  std::vector<std::string> messages;
  auto const until = Clock::now() + deadline;
  while (Clock::now() < until) {
    std::string message = link.getNextMessage(timeval{0, 20000});
    if (message.empty()) continue;
    messages.push_back(message);
    if (message == last) break;
  }
  // On a timeout the list comes back without 'last', so a caller comparing it with the expected
  // messages fails and shows what did arrive.
  return messages;
}

// Counts non-overlapping matches. The pattern is a regular expression, so literal parentheses need
// escaping; the pattern "\n" counts whole log lines.
std::size_t countMatches(std::string const& text, std::string const& pattern) {
  std::regex const expression(pattern);
  return static_cast<std::size_t>(
      std::distance(std::sregex_iterator(text.begin(), text.end(), expression), std::sregex_iterator()));
}

// A plain UDP socket on a loopback address, for senders the fake server has not.
class LoopbackSocket {
 public:
  // Does not fail by itself: callers must check 'bound' before using the socket. The port is left
  // at 0, so the kernel picks a free one and getsockname reads it back.
  explicit LoopbackSocket(char const* address) : fd(socket(AF_INET, SOCK_DGRAM, 0)) {
    sockaddr_in local{};
    local.sin_family = AF_INET;
    inet_pton(AF_INET, address, &local.sin_addr);
    bound = fd >= 0 && bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof(local)) == 0;
    socklen_t length = sizeof(local);
    getsockname(fd, reinterpret_cast<sockaddr*>(&local), &length);
    port = ntohs(local.sin_port);
  }
  ~LoopbackSocket() {
    if (fd >= 0) close(fd);
  }
  // The destructor closes fd, so a copy would close the same descriptor twice.
  LoopbackSocket(LoopbackSocket const&) = delete;
  LoopbackSocket& operator=(LoopbackSocket const&) = delete;

  bool sendTo(sockaddr_in const& to, std::string const& text) const {
    // Appends the terminating NUL, which is sent as part of the datagram: "(see 0)" goes out as 8
    // bytes.
    std::string bytes = text + '\0';
    return sendto(fd, bytes.data(), bytes.size(), 0, reinterpret_cast<sockaddr const*>(&to),
                  sizeof(to)) == static_cast<ssize_t>(bytes.size());
  }

  int fd;
  bool bound = false;
  int port = 0;
};

// A link to the fake server's main port whose first datagram the server has seen.
class LinkTest : public testing::Test {
 protected:
  void SetUp() override {
    // Without this, getNextMessage() with no timeout would block on an idle socket, and several
    // tests call it to show that nothing is left.
    ASSERT_TRUE(link.setSocketNonBlock(true));
    ASSERT_TRUE(link.sendMessage("(hello)"));
    auto first = server.waitFor(TextMatch::exact("(hello)"), Millis(3000));
    ASSERT_TRUE(first.has_value());
    ASSERT_EQ(first->channel, Channel::Main);
  }

  // Lets the server's reply socket answer and fixes the link on it.
  void pinOnReplySocket() {
    // The reply must be received before pinning, because pinLastSender takes the sender of a
    // message already read and fails when there is none.
    ASSERT_TRUE(server.send("(init l 3 before_kick_off)", Channel::Reply));
    ASSERT_EQ(receiveWithin(link), "(init l 3 before_kick_off)");
    ASSERT_TRUE(link.pinLastSender());
  }

  // Builds host:port in the form the link's drop message uses, so tests can search for it in the
  // captured log.
  std::string address(Channel channel) {
    return "127.0.0." + std::string(channel == Channel::Attacker ? "2" : "1") + ":" +
           std::to_string(server.port(channel));
  }

  FakeServer server;
  // Declared after the server because its initializer asks the server for its port; members are
  // built in declaration order.
  ServerCommunicator link{"127.0.0.1", server.port()};
};

TEST_F(LinkTest, SendsTextFollowedByOneNul) {
  for (std::string const& text :
       std::vector<std::string>{"", "(dash 100)", "(say \"abc\")", std::string(3000, 'x')}) {
    SCOPED_TRACE(text.substr(0, 20));
    ASSERT_TRUE(link.sendMessage(text));
    auto datagram = server.next(Millis(3000));
    ASSERT_TRUE(datagram.has_value());
    // Compares the raw bytes, since the NUL is part of what is checked: empty text must still give
    // a datagram of one byte.
    EXPECT_EQ(datagram->bytes, text + std::string(1, '\0'));
  }
}

TEST_F(LinkTest, ReceivedTextEndsAtFirstNulOrBufferSize) {
  struct Case {
    std::string raw;
    std::string expected;
  };
  // Strings holding a NUL are built with an explicit length, as a plain literal would stop there:
  // 24 characters of text, the NUL and "junk" make 29. The long cases surround the 16384-byte
  // buffer: 20000 bytes are cut to 16384, while 16383 + "d" fills it exactly and only the NUL
  // falls outside.
  std::vector<Case> const cases = {
      {std::string("(see 1)\0", 8), "(see 1)"},
      {std::string("(hear 1 referee play_on)\0junk", 29), "(hear 1 referee play_on)"},
      {"(sense_body 3) without nul", "(sense_body 3) without nul"},
      {std::string(16384, 'a'), std::string(16384, 'a')},
      {std::string(20000, 'b'), std::string(16384, 'b')},
      {std::string(16383, 'c') + std::string("d\0", 2), std::string(16383, 'c') + "d"},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.raw.substr(0, 30));
    ASSERT_TRUE(server.sendRaw(c.raw));
    EXPECT_EQ(receiveWithin(link), c.expected);
  }
  // The socket is non-blocking, so an empty result means the queue is drained: the cut-off tail of
  // the 20000-byte datagram does not turn up as a message of its own.
  EXPECT_EQ(link.getNextMessage(), "");
}

// Before pinning the host alone decides: a reply from another port of the server's host is
// accepted, yet receiving it does not move the destination of later commands.
TEST_F(LinkTest, BeforePinningRepliesFromServerHostAreTakenButSendsStayOnConfiguredPort) {
  ASSERT_TRUE(server.send("(from reply port)", Channel::Reply));
  EXPECT_EQ(receiveWithin(link), "(from reply port)");
  EXPECT_FALSE(link.isPinned());

  ASSERT_TRUE(link.sendMessage("(still main)"));
  auto datagram = server.next(Millis(3000));
  ASSERT_TRUE(datagram.has_value());
  EXPECT_EQ(datagram->text, "(still main)");
  EXPECT_EQ(datagram->channel, Channel::Main);
}

TEST_F(LinkTest, BeforePinningOtherHostsAreDroppedWithOneLine) {
  testing::internal::CaptureStderr();
  for (int i = 0; i < 5; ++i) ASSERT_TRUE(server.send("(init l 3 play_on)", Channel::Attacker));
  // Sent last as the end marker: once it is read, the five foreign datagrams before it have been
  // handled, and they must have left one line between them, not five.
  ASSERT_TRUE(server.send("(server_param (port 6000))", Channel::Main));
  std::vector<std::string> messages = receiveUntil(link, "(server_param (port 6000))");
  std::string const errors = testing::internal::GetCapturedStderr();

  EXPECT_EQ(messages, std::vector<std::string>{"(server_param (port 6000))"});
  EXPECT_EQ(countMatches(errors, "\n"), 1u) << errors;
  EXPECT_NE(errors.find("function(getNextMessage) : datagram from unexpected sender " +
                        address(Channel::Attacker) + " dropped\n"),
            std::string::npos)
      << errors;

  // The attacker's datagrams did not redirect the commands.
  ASSERT_TRUE(link.sendMessage("(dash 10)"));
  auto datagram = server.waitFor(TextMatch::exact("(dash 10)"), Millis(3000));
  ASSERT_TRUE(datagram.has_value());
  EXPECT_EQ(datagram->channel, Channel::Main);
}

// Pinning narrows the check from host to host and port, so even the main port, accepted until
// then, now counts as unexpected. Commands follow the pinned sender.
TEST_F(LinkTest, PinnedLinkSendsToReplySocketAndDropsEveryOtherSender) {
  pinOnReplySocket();
  EXPECT_TRUE(link.isPinned());

  testing::internal::CaptureStderr();
  // 20 rounds make 40 dropped datagrams from two senders, but the log may gain only two lines, one
  // for each sender.
  for (int i = 0; i < 20; ++i) {
    ASSERT_TRUE(server.send("(init l 3 play_on)", Channel::Main));
    ASSERT_TRUE(server.send("(hear 0 referee goal_l_1)", Channel::Attacker));
  }
  ASSERT_TRUE(server.send("(sense_body 1)", Channel::Reply));
  std::vector<std::string> messages = receiveUntil(link, "(sense_body 1)");
  std::string const errors = testing::internal::GetCapturedStderr();

  EXPECT_EQ(messages, std::vector<std::string>{"(sense_body 1)"});
  EXPECT_EQ(countMatches(errors, "datagram from unexpected sender " + address(Channel::Main) + " dropped"),
            1u)
      << errors;
  EXPECT_EQ(countMatches(errors, "datagram from unexpected sender " + address(Channel::Attacker) +
                                     " dropped"),
            1u)
      << errors;
  EXPECT_EQ(countMatches(errors, "\n"), 2u) << errors;

  ASSERT_TRUE(link.sendMessage("(turn 30)"));
  auto datagram = server.waitFor(TextMatch::exact("(turn 30)"), Millis(3000));
  ASSERT_TRUE(datagram.has_value());
  EXPECT_EQ(datagram->channel, Channel::Reply);
}

TEST_F(LinkTest, ReportedSendersAreBounded) {
  // Keeps all sockets open together so that each has its own port and counts as a separate sender,
  // although they share one address.
  std::vector<std::unique_ptr<LoopbackSocket>> senders;
  std::size_t const senderCount = ServerCommunicator::maxReportedSenders + 8;
  for (std::size_t i = 0; i < senderCount; ++i) {
    senders.push_back(std::make_unique<LoopbackSocket>("127.0.0.3"));
    ASSERT_TRUE(senders.back()->bound);
  }
  // The extra sockets need the link's own address to send to, and the server learns it from this
  // datagram.
  ASSERT_TRUE(link.sendMessage("(where)"));
  auto datagram = server.next(Millis(3000));
  ASSERT_TRUE(datagram.has_value());
  sockaddr_in const linkAddress = datagram->sender;

  testing::internal::CaptureStderr();
  // The second round repeats the same senders: those already reported must stay quiet, and the 8
  // beyond the limit must not be reported then either. So 2 * (maxReportedSenders + 8) datagrams
  // give maxReportedSenders lines.
  for (int round = 0; round < 2; ++round) {
    for (auto const& sender : senders) ASSERT_TRUE(sender->sendTo(linkAddress, "(see 0)"));
    ASSERT_TRUE(server.send("(round done)", Channel::Main));
    EXPECT_EQ(receiveUntil(link, "(round done)"), std::vector<std::string>{"(round done)"});
  }
  std::string const errors = testing::internal::GetCapturedStderr();
  EXPECT_EQ(countMatches(errors, "datagram from unexpected sender 127\\.0\\.0\\.3:[0-9]+ dropped\n"),
            ServerCommunicator::maxReportedSenders)
      << errors;
  EXPECT_EQ(countMatches(errors, "\n"), ServerCommunicator::maxReportedSenders);
}

TEST_F(LinkTest, PinNeedsAReceivedMessage) {
  ServerCommunicator fresh("127.0.0.1", server.port());
  EXPECT_FALSE(fresh.pinLastSender());
  EXPECT_FALSE(fresh.isPinned());
}

TEST_F(LinkTest, TimedReceiveReturnsPendingMessageOrNothing) {
  testing::internal::CaptureStderr();
  // A zero timeout is a pure poll. Running out of time is a normal result, so neither call may log
  // anything.
  EXPECT_EQ(link.getNextMessage(timeval{0, 0}), "");
  EXPECT_EQ(link.getNextMessage(timeval{0, 1000}), "");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");

  ASSERT_TRUE(server.send("(see 12)"));
  EXPECT_EQ(link.getNextMessage(timeval{3, 0}), "(see 12)");
}

// A foreign sender floods the pinned link every 10 ms; the server's message comes
// after 200 ms, or not at all. The timed wait neither ends at the first dropped
// datagram nor before its time is up.
TEST_F(LinkTest, TimedReceiveWaitsThroughDroppedDatagrams) {
  pinOnReplySocket();
  ASSERT_TRUE(link.sendMessage("(where)"));
  auto datagram = server.waitFor(TextMatch::exact("(where)"), Millis(3000));
  ASSERT_TRUE(datagram.has_value());
  sockaddr_in const linkAddress = datagram->sender;
  LoopbackSocket foreign("127.0.0.3");
  ASSERT_TRUE(foreign.bound);

  struct Case {
    bool serverSends;
    Millis wait;
    std::string expected;
  };
  // In the first case the message ends a 5 s wait early; in the second nothing valid comes, so the
  // full 300 ms must pass despite a steady stream of drops.
  std::vector<Case> const cases = {{true, Millis(5000), "(sense_body 1)"}, {false, Millis(300), ""}};
  for (Case const& c : cases) {
    SCOPED_TRACE(c.serverSends);
    std::atomic<bool> stop(false);
    // Nothing between here and the join may return early, so no ASSERT belongs there: destroying a
    // thread that is still joinable ends the process.
    std::thread flood([&] {
      auto const start = Clock::now();
      // Starting as true turns the server's message off for the case where it must stay silent.
      bool sent = !c.serverSends;
      while (!stop) {
        foreign.sendTo(linkAddress, "(hear 0 referee goal_l_1)");
        if (!sent && Clock::now() - start >= Millis(200)) sent = server.send("(sense_body 1)", Channel::Reply);
        std::this_thread::sleep_for(Millis(10));
      }
    });
    // Captured only to keep the drop message out of the test output; the text is discarded.
    testing::internal::CaptureStderr();
    auto const start = Clock::now();
    std::string const message =
        link.getNextMessage(timeval{static_cast<time_t>(c.wait.count() / 1000),
                                    static_cast<suseconds_t>(c.wait.count() % 1000 * 1000)});
    Millis const waited = std::chrono::duration_cast<Millis>(Clock::now() - start);
    // Must come before the join, or the flood loop would run on and the join would not return.
    stop = true;
    flood.join();
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(message, c.expected);
    // Only the lower bound is checked, since a busy machine may well make the wait longer.
    if (c.expected.empty()) {
      EXPECT_GE(waited.count(), c.wait.count());
    }
  }
}

TEST_F(LinkTest, NonBlockingReceiveOnIdleSocketIsSilent) {
  testing::internal::CaptureStderr();
  EXPECT_EQ(link.getNextMessage(), "");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST(ServerCommunicatorTest, NonBlockFlagFollowsEachCall) {
  ServerCommunicator link("127.0.0.1", 6000);
  struct Step {
    bool set;
    bool expected;
  };
  EXPECT_FALSE(link.getSocketNonBlockStatus());
  // Each value is set twice in a row, so setting a mode that is already active must succeed and
  // change nothing.
  for (Step const step : {Step{true, true}, Step{true, true}, Step{false, false}, Step{false, false},
                          Step{true, true}}) {
    EXPECT_TRUE(link.setSocketNonBlock(step.set));
    EXPECT_EQ(link.getSocketNonBlockStatus(), step.expected);
  }
}

TEST(ServerCommunicatorTest, ClosedLinkFailsWithItsLines) {
  ServerCommunicator link("127.0.0.1", 6000);
  EXPECT_EQ(link.closeConnection(), 0);
  EXPECT_EQ(link.closeConnection(), -1);

  // Two groups with separate captures: the mode calls on a closed link fail without a word, while
  // sending and receiving report the error.
  testing::internal::CaptureStderr();
  EXPECT_FALSE(link.setSocketNonBlock(true));
  EXPECT_FALSE(link.getSocketNonBlockStatus());
  EXPECT_FALSE(link.setToInteruptBasedCommunication());
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");

  testing::internal::CaptureStderr();
  EXPECT_FALSE(link.sendMessage("(bye)"));
  EXPECT_EQ(link.getNextMessage(), "");
  EXPECT_EQ(link.getNextMessage(timeval{0, 0}), "");
  std::string const errors = testing::internal::GetCapturedStderr();
  // errno 9 is EBADF on Linux. The tail of the pattern asks for some error text without fixing its
  // wording.
  EXPECT_EQ(countMatches(errors, "function\\(sendMessage\\) : sendto --> errno = 9  -  \\S.*\n"), 1u)
      << errors;
  // Two lines, one for each form of getNextMessage; the timed one also fails at recvfrom.
  EXPECT_EQ(countMatches(errors, "function\\(getNextMessage\\) : recvfrom --> errno = 9  -  \\S.*\n"), 2u)
      << errors;
}

TEST(ServerCommunicatorTest, UnknownHostLeavesLinkWithoutSocket) {
  testing::internal::CaptureStderr();
  ServerCommunicator link("", 6000);
  std::string const errors = testing::internal::GetCapturedStderr();
  // A failed host lookup ends in the constructor without an exception: the link exists, but its
  // descriptor stays at -1.
  EXPECT_EQ(link.socketFd, -1);
  EXPECT_EQ(countMatches(errors, "function\\(openConnection\\) : gethostbyname --> errno = "), 1u)
      << errors;
  EXPECT_EQ(link.bufferSize, 16384);
}

// SIGUSR2 would end the process by default, so a handler has to be installed even though it does
// nothing.
void ignoreSignal(int) {}

TEST(ServerCommunicatorTest, InterruptedWaitReportsTheSignal) {
  ServerCommunicator link("127.0.0.1", 6000);
  struct sigaction handler {};
  struct sigaction previous {};
  handler.sa_handler = ignoreSignal;
  sigemptyset(&handler.sa_mask);
  handler.sa_flags = 0;  // no restart: the wait must see EINTR
  ASSERT_EQ(sigaction(SIGUSR2, &handler, &previous), 0);

  std::atomic<bool> done(false);
  // The signal is aimed at this thread, because only the thread sitting in the wait gets
  // interrupted.
  pthread_t const waiter = pthread_self();
  std::thread interrupter([&] {
    // Repeats every 10 ms, since a single signal could land before the wait has begun and be lost.
    while (!done) {
      pthread_kill(waiter, SIGUSR2);
      std::this_thread::sleep_for(Millis(10));
    }
  });
  testing::internal::CaptureStderr();
  std::string const message = link.getNextMessage(timeval{30, 0});
  // The sender must be stopped and joined before the old handler returns below; a late SIGUSR2
  // could otherwise meet the default action and kill the process.
  done = true;
  interrupter.join();
  std::string const errors = testing::internal::GetCapturedStderr();
  sigaction(SIGUSR2, &previous, nullptr);

  EXPECT_EQ(message, "");
  // errno 4 is EINTR. One line is expected, so the wait gives up at the first interruption instead
  // of starting again.
  EXPECT_EQ(countMatches(errors, "function\\(getNextMessage\\) : select --> errno = 4  -  \\S.*\n"), 1u)
      << errors;
  EXPECT_NE(errors.find("function(getNextMessage) : received unknown signal\n\n"), std::string::npos)
      << errors;
}

TEST_F(LinkTest, SignalDrivenModeRaisesSigioOnArrival) {
  sigset_t sigio;
  sigset_t previous;
  sigemptyset(&sigio);
  sigaddset(&sigio, SIGIO);
  // Blocks SIGIO before the mode is switched on. It then stays pending for sigtimedwait to
  // collect, where the default action would end the process.
  ASSERT_EQ(pthread_sigmask(SIG_BLOCK, &sigio, &previous), 0);

  EXPECT_TRUE(link.setToInteruptBasedCommunication());
  EXPECT_NE(fcntl(link.socketFd, F_GETFL) & O_ASYNC, 0);
  EXPECT_TRUE(link.getSocketNonBlockStatus());
  ASSERT_TRUE(server.send("(see 5)"));
  timespec const deadline{3, 0};
  EXPECT_EQ(sigtimedwait(&sigio, nullptr, &deadline), SIGIO);
  // The signal only announces the datagram; the message must still be read from the socket.
  EXPECT_EQ(link.getNextMessage(), "(see 5)");

  int const flags = fcntl(link.socketFd, F_GETFL);
  // Cleanup order matters: first stop new signals, then take the pending ones with a zero timeout,
  // and only then restore the mask. A SIGIO still pending at that point would be delivered at
  // once.
  fcntl(link.socketFd, F_SETFL, flags & ~O_ASYNC);
  timespec const none{0, 0};
  while (sigtimedwait(&sigio, nullptr, &none) == SIGIO) {
  }
  pthread_sigmask(SIG_SETMASK, &previous, nullptr);
}

}  // namespace
