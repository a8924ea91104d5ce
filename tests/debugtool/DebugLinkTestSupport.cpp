/*
 * Prepares the shared settings for a test and restores them afterwards: the constructor saves them
 * and points the configuration at the fake tool, and the destructor writes the saved values back.
 * quietLink builds a link with its creation line swallowed, and connectedLink takes such a link
 * and connects it to the answering tool. The settings must be in place before a link connects,
 * since it takes address and agent number from them.
 */
#include "tests/debugtool/DebugLinkTestSupport.h"

#include "player/Configuration.h"
#include "player/Log.h"
#include "player/Timer.h"

DebugLinkTest::DebugLinkTest() {
  Configuration* conf = Configuration::instance();
  savedQor = conf->qor;
  savedHost = conf->qorhost;
  savedPort = conf->qorport;
  savedNumber = conf->playerNumber;
  savedSide = conf->playingSide;
  savedLogNumber = Log::instance()->playerNumber;
  conf->qor = true;
  conf->qorhost = "127.0.0.1";
  conf->qorport = tool.port();
  conf->playerNumber = 7;
  conf->playingSide = 0;
  Log::instance()->playerNumber = 7;
}

DebugLinkTest::~DebugLinkTest() {
  Configuration* conf = Configuration::instance();
  conf->qor = savedQor;
  conf->qorhost = savedHost;
  conf->qorport = savedPort;
  conf->playerNumber = savedNumber;
  conf->playingSide = savedSide;
  Log::instance()->playerNumber = savedLogNumber;
  // Set to a fixed true, not to a saved value, because tests may clear the flag.
  Timer::continueLoop = true;
}

std::unique_ptr<QorInterface> DebugLinkTest::quietLink() {
  testing::internal::CaptureStdout();
  auto link = std::make_unique<QorInterface>();
  testing::internal::GetCapturedStdout();
  return link;
}

std::unique_ptr<QorInterface> DebugLinkTest::connectedLink(int step) {
  std::unique_ptr<QorInterface> link = quietLink();
  // Started first, as connectToQor blocks until the reply.
  auto answered = tool.answerConnectAsync(step);
  testing::internal::CaptureStdout();
  std::string const err = stderrOf([&] { link->connectToQor(); });
  std::string const out = testing::internal::GetCapturedStdout();
  EXPECT_TRUE(answered.get());
  EXPECT_EQ(out, "Agent 7 connected to Qor!\n");
  // The kernel may grant another send buffer than asked for.
  EXPECT_TRUE(err.empty() || err.find("requestedSendBufferSize = 524288") != std::string::npos) << err;
  EXPECT_EQ(link->toolStep, step);
  return link;
}

std::string DebugLinkTest::nextAtTool(Millis timeout) {
  std::optional<FakeTool::Datagram> datagram = tool.next(timeout);
  return datagram ? datagram->bytes : std::string();
}

testing::AssertionResult DebugLinkTest::toolHearsNothing() { return tool.sockets.expectSilence(Millis(100)); }
