#ifndef KIV_TESTS_FAKESERVER_H
#define KIV_TESTS_FAKESERVER_H

#include "support/TextMatch.h"

#include <gtest/gtest.h>
#include <netinet/in.h>

#include <chrono>
#include <cstddef>
#include <future>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// A scripted stand-in for the simulation server: UDP sockets on the loopback
// interface, no threads of its own, every wait bounded by a deadline.
//
//   FakeServer server;                                  // 127.0.0.1, ephemeral port
//   ProcessRunner player(KIV_PLAYER_PATH, {"-p", std::to_string(server.port())}, {dir.path()});
//   ASSERT_TRUE(server.run({
//       {TextMatch::prefix("(init Velmora"), "(init l 2 before_kick_off)", FakeServer::Channel::Reply},
//   }));
//   FakeServer::ReplayOptions options(FakeServer::Channel::Reply, "(think)", TextMatch::exact("(done)"));
//   options.skip = 1;                                   // the recorded init reply, sent above
//   EXPECT_TRUE(server.replay(fixturePath("synch/player-field.txt"), options));
//   player.sendSignal(SIGINT);
//   EXPECT_TRUE(server.waitFor(TextMatch::exact("(bye)"), std::chrono::seconds(3)));
//   for (auto const& d : server.received()) ...          // everything, with time and sender
//
// Channels: Main is the published port (where "(init" goes); Reply is a second
// socket on 127.0.0.1, as the real server answers from a port per client;
// Attacker is bound to 127.0.0.2, at the Reply port number when that is free.
// After a handshake answered from Reply, Main is a stranger with the right
// address and Attacker one with the right port.
// All three are watched; a datagram from the client on any of them is recorded.
//
// Every received datagram must end in exactly one NUL (the client sends
// NUL-terminated texts); one that does not adds a test failure (non-fatal),
// unless requireNul is switched off.
class FakeServer {
 public:
  using Clock = std::chrono::steady_clock;
  using Millis = std::chrono::milliseconds;

  enum class Channel { Main, Reply, Attacker };

  struct Datagram {
    std::string text;      // bytes without the last one when that is NUL
    std::string bytes;     // bytes as received
    bool nulTerminated;    // last byte NUL and no other NUL
    Clock::time_point receivedAt;  // arrival (kernel stamp) on the monotonic clock
    sockaddr_in sender;
    Channel channel;       // the socket that received it
    int senderPort() const;
    std::string senderAddress() const;  // "127.0.0.1:40000"
  };

  // One "expect, then send" step: waits at most 'deadline' for the next
  // datagram matching 'expect' (others are passed over, but stay recorded),
  // then sends 'reply' to its sender unless 'reply' is empty.
  struct Step {
    Step(TextMatch expect, std::string reply = "", Channel replyFrom = Channel::Main, Millis deadline = Millis(3000))
        : expect(std::move(expect)), reply(std::move(reply)), replyFrom(replyFrom), deadline(deadline) {}
    TextMatch expect;
    std::string reply;
    Channel replyFrom;
    Millis deadline;
  };

  // Replays the "<" datagrams of a recorded session to the last client.
  // After each datagram equal to 'waitAfter' (when not empty) it waits for the
  // next datagram matching 'awaitReply' before going on. Without such waits
  // the datagrams go out at once, and a long session can overrun the client's
  // receive buffer: limit it with 'count'.
  struct ReplayOptions {
    ReplayOptions(Channel from = Channel::Main, std::string waitAfter = "", TextMatch awaitReply = TextMatch::any(),
                  Millis deadline = Millis(3000))
        : from(from), waitAfter(std::move(waitAfter)), awaitReply(std::move(awaitReply)), deadline(deadline) {}
    Channel from;
    std::string waitAfter;
    TextMatch awaitReply;
    Millis deadline;                            // per awaited reply
    std::size_t skip = 0;                       // "<" datagrams left out at the start
    std::size_t count = static_cast<std::size_t>(-1);  // at most this many sent
  };

  // Binds Main at 127.0.0.1:'port' (0: ephemeral) and Reply at an ephemeral port.
  // Throws std::runtime_error when a socket cannot be set up.
  explicit FakeServer(int port = 0);
  ~FakeServer();
  FakeServer(FakeServer const&) = delete;
  FakeServer& operator=(FakeServer const&) = delete;

  int port() const;                  // Main
  int port(Channel channel);         // any channel (opens Attacker on first use)

  bool requireNul = true;

  // --- receiving -------------------------------------------------------------
  // The next datagram not yet taken by next()/waitFor(), waiting at most 'timeout'.
  std::optional<Datagram> next(Millis timeout);
  // Takes datagrams until one matches; nullopt when none did within 'timeout'.
  std::optional<Datagram> waitFor(TextMatch const& match, Millis timeout);
  // Passes when no datagram arrives within 'window'; otherwise fails naming
  // what came (which next() and waitFor() still return).
  testing::AssertionResult expectSilence(Millis window);
  // Reads whatever is pending without waiting; returns how many arrived.
  std::size_t drain();
  // Every datagram received so far, in arrival order.
  std::vector<Datagram> const& received() const { return received_; }
  std::vector<std::string> receivedTexts() const;
  std::vector<std::string> receivedTexts(Channel channel) const;  // those on one socket

  // --- sending ---------------------------------------------------------------
  bool hasClient() const { return hasClient_; }
  sockaddr_in client() const { return client_; }  // sender of the last datagram
  // Sends text + NUL to the last client; fails the test when there is none.
  bool send(std::string const& text, Channel from = Channel::Main);
  // Sends the bytes as they are (no NUL added), to the last client.
  bool sendRaw(std::string const& bytes, Channel from = Channel::Main);
  bool sendRawTo(sockaddr_in const& to, std::string const& bytes, Channel from);

  // --- scripts ---------------------------------------------------------------
  testing::AssertionResult run(std::vector<Step> const& steps);
  testing::AssertionResult replay(std::string const& fixtureFile, ReplayOptions const& options);
  testing::AssertionResult replayTexts(std::vector<std::string> const& texts,
                                       ReplayOptions const& options);
  // Runs the script on a thread of its own, for code under test that blocks
  // the test's thread (an in-process handshake). Do not touch the server
  // until the future is ready, and declare the future after the server so
  // that it is waited for first.
  std::future<testing::AssertionResult> runAsync(std::vector<Step> steps);

 private:
  int socketOf(Channel channel);
  void openAttacker();
  // Waits until 'until' for at least one datagram; reads all pending ones.
  bool receiveUntil(Clock::time_point until);
  std::size_t readPending();
  void record(Datagram datagram);
  std::string describeSince(std::size_t first) const;

  int mainFd_ = -1;
  int replyFd_ = -1;
  int attackerFd_ = -1;
  std::vector<Datagram> received_;
  std::size_t cursor_ = 0;
  bool hasClient_ = false;
  sockaddr_in client_{};
};

std::string channelName(FakeServer::Channel channel);

#endif
