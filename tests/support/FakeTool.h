#ifndef KIV_TESTS_FAKETOOL_H
#define KIV_TESTS_FAKETOOL_H

#include "support/FakeServer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <future>
#include <optional>
#include <string>
#include <vector>

// A stand-in for the outside debugging tool: the FakeServer's sockets, which
// take binary datagrams here (no closing NUL). The player's CONNECT goes to
// Main; the tool answers from Reply, so that Main is afterwards a stranger at
// the right address and Attacker (127.0.0.2) one at another host.
//
//   FakeTool tool;
//   conf->qorhost = "127.0.0.1"; conf->qorport = tool.port();
//   auto answered = tool.answerConnectAsync(5);   // while the player connects
//   link.connectToQor();
//   EXPECT_TRUE(answered.get());
//   auto done = tool.waitForType(6, Millis(3000));  // its bytes: done->bytes
class FakeTool {
public:
  using Channel = FakeServer::Channel;
  using Millis = std::chrono::milliseconds;
  using Datagram = FakeServer::Datagram;

  FakeTool();

  int port() const { return sockets.port(); }

  // Waits for the 4-byte CONNECT on Main and answers CONNECTION_ESTABLISHED
  // carrying `step` from Reply, with the agent number of the CONNECT.
  testing::AssertionResult answerConnect(int step, Millis deadline = Millis(5000));
  // The same on a thread of its own, for a player blocked in connectToQor. Do
  // not touch the tool until the future is ready.
  std::future<testing::AssertionResult> answerConnectAsync(int step, Millis deadline = Millis(5000));

  // Answers the CONNECT as answerConnect does, then goes on reading whatever
  // arrives until `stop` is set, so that a long session overruns no socket buffer.
  std::future<testing::AssertionResult> serveAsync(int step, std::atomic<bool> const& stop,
                                                   Millis deadline = Millis(5000));

  // The agent number of the CONNECT answered last (-1 before).
  int agent() const { return agent_; }

  // The next datagram not taken yet.
  std::optional<Datagram> next(Millis timeout) { return sockets.next(timeout); }
  // Takes datagrams until one of the message type arrives.
  std::optional<Datagram> waitForType(int type, Millis timeout);
  // Sends the bytes to the player (the sender of the last datagram received).
  bool send(std::string const& bytes, Channel from = Channel::Reply);

  // A message: type, agent number, then U16 fields.
  static std::string message(int type, int agent, std::vector<int> const& fields = {});

  // The datagrams of the player's cycles, as the tool received them on
  // Reply, each cycle ending with its DONE_REQUEST; datagrams before the
  // first SITUATION (the structure) and after the last DONE_REQUEST are left out.
  std::vector<std::vector<std::string>> cycles() const;
  // The records of an ACTIONS datagram stand for these server commands: the
  // same kinds in the same order, dash powers and say texts as sent.
  static testing::AssertionResult sameCommands(std::string const& actionsDatagram,
                                               std::vector<std::string> const& commands);

  FakeServer sockets;

private:
  int agent_ = -1;
};

#endif
