#ifndef KIV_TESTS_DEBUGTOOL_DEBUGLINKTESTSUPPORT_H
#define KIV_TESTS_DEBUGTOOL_DEBUGLINKTESTSUPPORT_H

#include "debugtool/QorInterface.h"
#include "support/DebugToolWire.h"
#include "support/ErrorOutput.h"
#include "support/FakeTool.h"
#include "support/player/DefaultServerSettings.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

using Millis = std::chrono::milliseconds;

// Player 7 on the left side (server defaults) with the link on and pointed at a fake tool; the
// settings and the loop flag are put back afterwards. Each test makes its own
// QorInterface objects (the quit notice is never cleared).
class DebugLinkTest : public testing::Test {
protected:
  DebugLinkTest();
  ~DebugLinkTest() override;

  // A link connected to the tool, which answered with `step`; its creation and
  // connection lines are swallowed.
  std::unique_ptr<QorInterface> connectedLink(int step = 5);
  // A link that was never connected.
  std::unique_ptr<QorInterface> quietLink();
  // The next datagram the tool receives (empty after a second without one).
  std::string nextAtTool(Millis timeout = Millis(2000));
  // No datagram reaches the tool within a short while.
  testing::AssertionResult toolHearsNothing();

  DefaultServerSettings settings;
  FakeTool tool;

private:
  bool savedQor;
  std::string savedHost;
  int savedPort;
  int savedNumber;
  int savedSide;
  int savedLogNumber;
};

#endif
