/*
 * Plays cycles to a client one at a time and afterwards judges its answers from the server's
 * record of datagrams. play() sends and then pumps until a body command arrives; once an answer
 * fails to come, later cycles are refused. cycles() works out from arrival times which commands
 * belong to which cycle, and answeredOnceEach() checks that result, so it belongs after the last
 * play().
 */
#include "support/PacedCycles.h"

#include "support/CommandText.h"

#include <algorithm>
#include <utility>

PacedCycles::PacedCycles(FakeServer& server, FakeServer::Channel channel, Pump pump, Timing timing)
    : server_(server), channel_(channel), pump_(std::move(pump)), timing_(timing) {}

bool PacedCycles::play(int number, std::string const& body, std::string const& see) {
  if (gaveUp_) return false;
  if (!played_.empty()) pump_(played_.back().bodySent + timing_.step);
  Cycle cycle;
  cycle.number = number;
  cycle.withSee = !see.empty();
  // Taken before the send, so that the answer cannot be stamped earlier than its cycle.
  cycle.bodySent = Clock::now();
  server_.send(body, channel_);
  if (cycle.withSee) {
    pump_(cycle.bodySent + timing_.seeOffset);
    cycle.seeSent = Clock::now();
    server_.send(see, channel_);
  }
  // Recorded before the wait, so that a cycle without an answer is in played_ and can be named in
  // the failure message.
  played_.push_back(cycle);
  if (!awaitBodyCommand(cycle.bodySent)) gaveUp_ = true;
  return !gaveUp_;
}

bool PacedCycles::awaitBodyCommand(Clock::time_point sentAt) {
  Clock::time_point const limit = sentAt + timing_.answerBound;
  // `seen` keeps its place between pumps, so a datagram is looked at once per wait; the time test
  // passes over answers to earlier cycles. The clock is read after the scan, so what the last pump
  // brought in is still examined before giving up.
  for (std::size_t seen = 0;;) {
    std::vector<FakeServer::Datagram> const& received = server_.received();
    for (; seen < received.size(); ++seen) {
      FakeServer::Datagram const& datagram = received[seen];
      if (datagram.channel == channel_ && datagram.receivedAt >= sentAt && isBodyCommand(datagram.text)) return true;
    }
    Clock::time_point const now = Clock::now();
    if (now >= limit) return false;
    pump_(std::min(limit, now + Millis(5)));
  }
}

std::vector<PacedCycles::Cycle> PacedCycles::cycles() const {
  std::vector<FakeServer::Datagram const*> commands;
  for (FakeServer::Datagram const& datagram : server_.received()) {
    if (datagram.channel == channel_ && !played_.empty() && datagram.receivedAt >= played_.front().bodySent) {
      commands.push_back(&datagram);
    }
  }
  std::vector<Cycle> cycles = played_;
  for (std::size_t i = 0; i < cycles.size(); ++i) {
    Cycle& cycle = cycles[i];
    bool const last = i + 1 == cycles.size();
    bool first = true;
    for (std::size_t k = 0; k < commands.size(); ++k) {
      FakeServer::Datagram const& command = *commands[k];
      // A cycle owns the arrivals from its own send up to, but not including, the next send; the
      // last cycle has no upper end.
      if (command.receivedAt < cycle.bodySent || (!last && command.receivedAt >= cycles[i + 1].bodySent)) continue;
      if (!isBodyCommand(command.text)) continue;
      ++cycle.bodyCommands;
      // Later body commands only raise the count: for body command A, other command b, body
      // command C the cycle has bodyCommands 2 and commands A, b.
      if (!first) continue;
      first = false;
      cycle.answeredAt = command.receivedAt;
      cycle.commands.push_back(command.text);
      // Up to the next body command; a "(bye)" ends the play.
      for (std::size_t j = k + 1;
           j < commands.size() && !isBodyCommand(commands[j]->text) && commands[j]->text != "(bye)"; ++j) {
        cycle.commands.push_back(commands[j]->text);
      }
    }
  }
  return cycles;
}

testing::AssertionResult PacedCycles::answeredOnceEach(
    std::function<testing::AssertionResult(std::vector<std::string> const&)> const& validCommands) const {
  if (gaveUp_) {
    return testing::AssertionFailure() << "no body command within " << timing_.answerBound.count()
                                       << " ms after the sense_body of cycle " << played_.back().number;
  }
  for (Cycle const& cycle : cycles()) {
    // This also makes answeredAt usable in the see test below, as it is not filled in without a
    // body command.
    if (cycle.bodyCommands != 1) {
      return testing::AssertionFailure() << "cycle " << cycle.number << ": " << cycle.bodyCommands
                                         << " body commands";
    }
    testing::AssertionResult const valid = validCommands(cycle.commands);
    if (!valid) return testing::AssertionFailure() << "cycle " << cycle.number << ": " << valid.message();
    // Before the see only once the client has waited for it long enough;
    // a loaded machine can only make that later.
    if (cycle.withSee && cycle.answeredAt <= cycle.seeSent && cycle.answeredAt < cycle.bodySent + timing_.seeWait) {
      auto const after = std::chrono::duration_cast<std::chrono::microseconds>(cycle.answeredAt - cycle.bodySent);
      return testing::AssertionFailure() << "cycle " << cycle.number << ": the body command came before the see, "
                                         << after.count() << " us after the sense_body";
    }
  }
  return testing::AssertionSuccess();
}
