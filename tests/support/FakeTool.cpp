/*
 * Plays the tool's end of a binary datagram protocol and checks what the player sent. A session
 * starts with answerConnect, which takes the CONNECT and replies from a second socket; cycles()
 * later groups what arrived on that socket, working from the server's full record. The async
 * variants run the same steps on another thread without a lock, so the test's thread must wait for
 * the future before it reads the results.
 */
#include "support/FakeTool.h"

#include "support/CommandText.h"
#include "support/DebugToolWire.h"

#include <cmath>

// Binary messages may end in any byte, and the NUL check would add a test failure for such a
// datagram.
FakeTool::FakeTool() { sockets.requireNul = false; }

testing::AssertionResult FakeTool::answerConnect(int step, Millis deadline) {
  // The end is fixed once, so datagrams passed over below do not prolong the wait.
  FakeServer::Clock::time_point const end = FakeServer::Clock::now() + deadline;
  for (;;) {
    Millis const left = std::chrono::duration_cast<Millis>(end - FakeServer::Clock::now());
    std::optional<Datagram> datagram = sockets.next(left.count() > 0 ? left : Millis(0));
    if (!datagram) return testing::AssertionFailure() << "no CONNECT within " << deadline.count() << " ms";
    // A datagram skipped here is already taken: a later next() does not return it, though
    // received() still lists it.
    if (datagram->channel != Channel::Main || datagram->bytes.size() != 4) continue;
    toolwire::Header const header = toolwire::header(datagram->bytes);
    if (header.type != 1) continue;
    agent_ = header.agent;
    if (!sockets.sendRawTo(datagram->sender, message(2, header.agent, {step}), Channel::Reply)) {
      return testing::AssertionFailure() << "cannot answer the CONNECT";
    }
    return testing::AssertionSuccess();
  }
}

std::future<testing::AssertionResult> FakeTool::answerConnectAsync(int step, Millis deadline) {
  return std::async(std::launch::async, [this, step, deadline] { return answerConnect(step, deadline); });
}

std::future<testing::AssertionResult> FakeTool::serveAsync(int step, std::atomic<bool> const& stop,
                                                           Millis deadline) {
  // `stop` is held by reference and must outlive the task. The loop runs even when the CONNECT was
  // not answered, so the future becomes ready only after `stop` is set.
  return std::async(std::launch::async, [this, step, &stop, deadline] {
    testing::AssertionResult answered = answerConnect(step, deadline);
    while (!stop) sockets.next(Millis(20));
    return answered;
  });
}

std::optional<FakeTool::Datagram> FakeTool::waitForType(int type, Millis timeout) {
  FakeServer::Clock::time_point const end = FakeServer::Clock::now() + timeout;
  for (;;) {
    Millis const left = std::chrono::duration_cast<Millis>(end - FakeServer::Clock::now());
    std::optional<Datagram> datagram = sockets.next(left.count() > 0 ? left : Millis(0));
    if (!datagram) return std::nullopt;
    if (datagram->bytes.size() >= 2 && toolwire::header(datagram->bytes).type == type) return datagram;
  }
}

bool FakeTool::send(std::string const& bytes, Channel from) {
  sockets.drain();  // learns the player's address from what it sent so far
  return sockets.sendRaw(bytes, from);
}

std::string FakeTool::message(int type, int agent, std::vector<int> const& fields) {
  // For example, message(2, 7, {5}) is the U16 values 2, 7 and 5 in that order.
  std::string bytes = toolwire::u16(type) + toolwire::u16(agent);
  for (int field : fields) bytes += toolwire::u16(field);
  return bytes;
}

std::vector<std::vector<std::string>> FakeTool::cycles() const {
  std::vector<std::vector<std::string>> result;
  std::vector<std::string> current;
  bool started = false;
  for (Datagram const& datagram : sockets.received()) {
    if (datagram.channel != Channel::Reply || datagram.bytes.size() < 4) continue;
    int const type = toolwire::header(datagram.bytes).type;
    // Once set, this stays set: types 3, 5, 7, 6, 5 give the single cycle 5, 7, 6, as the last 5
    // has no closing 6.
    started = started || type == 5;
    if (!started) continue;
    current.push_back(datagram.bytes);
    if (type == 6) {
      result.push_back(current);
      current.clear();
    }
  }
  return result;
}

namespace {

// The server's keyword of an action kind.
std::string keywordOf(int type) {
  // The index is the record type, so two kinds share a keyword where it stands twice: 9 and 10 are
  // both pointto.
  static char const* const keywords[] = {"dash",    "turn",        "kick",       "tackle",     "move",
                                         "catch",   "say",         "turn_neck",  "change_view", "pointto",
                                         "pointto", "attentionto", "attentionto"};
  return type >= 0 && type <= 12 ? keywords[type] : "?";
}

}  // namespace

testing::AssertionResult FakeTool::sameCommands(std::string const& actionsDatagram,
                                                std::vector<std::string> const& commands) {
  std::vector<toolwire::ActionRecord> actions;
  if (!toolwire::readActions(actionsDatagram, actions)) {
    return testing::AssertionFailure() << "not an ACTIONS datagram: " << toolwire::hex(actionsDatagram);
  }
  // Equal counts keep commands[k] in range below.
  if (actions.size() != commands.size()) {
    return testing::AssertionFailure() << actions.size() << " records for " << commands.size() << " commands";
  }
  for (std::size_t k = 0; k < actions.size(); ++k) {
    toolwire::ActionRecord const& action = actions[k];
    std::string const& command = commands[k];
    if (keywordOf(action.type) != commandKind(command)) {
      return testing::AssertionFailure() << "record " << k << " of kind " << action.type << " for " << command;
    }
    std::vector<double> const numbers = commandNumbers(command);
    // The tolerance is about 0.000015: 50 matches 50.00001 but not 50.001. The empty test comes
    // first because numbers[0] needs an element.
    if (action.type == 0 && (numbers.empty() || std::fabs(numbers[0] - action.reals.at(0)) > 1.0 / 65536.0)) {
      return testing::AssertionFailure() << "dash " << action.reals.at(0) << " for " << command;
    }
    // The whole command is rebuilt, so quotes and spacing must match too.
    if (action.type == 6 && command != "(say \"" + action.text + "\")") {
      return testing::AssertionFailure() << "say \"" << action.text << "\" for " << command;
    }
  }
  return testing::AssertionSuccess();
}
