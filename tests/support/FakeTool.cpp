#include "support/FakeTool.h"

#include "support/DebugToolWire.h"

FakeTool::FakeTool() { sockets.requireNul = false; }

testing::AssertionResult FakeTool::answerConnect(int step, Millis deadline) {
  FakeServer::Clock::time_point const end = FakeServer::Clock::now() + deadline;
  for (;;) {
    Millis const left = std::chrono::duration_cast<Millis>(end - FakeServer::Clock::now());
    std::optional<Datagram> datagram = sockets.next(left.count() > 0 ? left : Millis(0));
    if (!datagram) return testing::AssertionFailure() << "no CONNECT within " << deadline.count() << " ms";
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
  std::string bytes = toolwire::u16(type) + toolwire::u16(agent);
  for (int field : fields) bytes += toolwire::u16(field);
  return bytes;
}
