#ifndef KIV_TESTS_PACEDCYCLES_H
#define KIV_TESTS_PACEDCYCLES_H

#include "support/FakeServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

// Real-time cycles played to one client by a scripted server that waits for
// the client: each sense_body goes out one step after the one before, and not
// before the client has answered that one with a body command. A loaded
// machine then stretches the cycles instead of making the client miss them,
// and each cycle's answer can be told apart from the next one's.
//
//   PacedCycles cycles(server, Channel::Reply, [&](Clock::time_point until) { ...read until... });
//   for (...) cycles.play(number, bodyText, seeText);       // seeText empty: no see
//   EXPECT_TRUE(cycles.answeredOnceEach(...));
class PacedCycles {
public:
  using Clock = std::chrono::steady_clock;
  using Millis = std::chrono::milliseconds;
  // Reads the client's datagrams (and whatever else the test must keep
  // going) until the given time.
  using Pump = std::function<void(Clock::time_point)>;

  struct Timing {
    Millis step{100};           // from one sense_body to the next
    Millis seeOffset{30};       // from a sense_body to its cycle's see
    Millis seeWait{50};         // how long after its sense_body a client waits at least for a due see
    Millis answerBound{10000};  // the longest wait for an answer before the play gives up
  };

  // One cycle as it was played.
  struct Cycle {
    int number = 0;
    bool withSee = false;
    Clock::time_point bodySent;
    Clock::time_point seeSent;
    // The cycle's commands: its body command and what followed it up to the
    // next body command or "(bye)"; empty when no body command came before
    // the next cycle.
    std::vector<std::string> commands;
    Clock::time_point answeredAt;  // arrival of the body command
    int bodyCommands = 0;          // body commands between this sense_body and the next
  };

  PacedCycles(FakeServer& server, FakeServer::Channel channel, Pump pump, Timing timing);

  // Sends the sense_body and, after the see offset, the see (when not empty),
  // then waits for the body command. False when the client gave none within
  // the answer bound; the cycles after it are not played then.
  bool play(int number, std::string const& body, std::string const& see);
  bool gaveUp() const { return gaveUp_; }

  // The played cycles with the client's commands, read from what the server
  // has received by now.
  std::vector<Cycle> cycles() const;

  // Every cycle got exactly one body command, first among its commands, that
  // came after the cycle's see or once the client had waited the see wait
  // for it; `validCommands` judges each cycle's commands.
  testing::AssertionResult answeredOnceEach(
      std::function<testing::AssertionResult(std::vector<std::string> const&)> const& validCommands) const;

private:
  bool awaitBodyCommand(Clock::time_point sentAt);

  FakeServer& server_;
  FakeServer::Channel channel_;
  Pump pump_;
  Timing timing_;
  std::vector<Cycle> played_;
  bool gaveUp_ = false;
};

#endif
