// QorInterface: connection, the peer rule, classification, stepping, disconnection.
#include "player/Configuration.h"
#include "player/Timer.h"
#include "tests/debugtool/DebugLinkTestSupport.h"

#include <arpa/inet.h>
#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <future>
#include <limits>
#include <vector>

namespace {

using Channel = FakeServer::Channel;
using toolwire::bytes;
using toolwire::hex;

// The complete error output expected when agent 7 gets no confirmation. Tests compare it with the
// whole captured text, so one additional error line is enough to make them fail.
std::string const LOST_LINE = errorLine("connectToQor", "Agent 7 connected but CONNECTION_ESTABLISHED was lost!");

// Error lines but the kernel's answer to the requested send buffer.
std::string withoutBufferLine(std::string const& err) {
  // Goes line by line and keeps each newline, so the lines that stay join up to exactly the text
  // they came from. That allows comparing the result with errorLine output by plain equality.
  std::string kept;
  std::size_t start = 0;
  while (start < err.size()) {
    std::size_t end = err.find('\n', start);
    // Makes end the index one past the newline, or the end of the text if the last line has none.
    // For "a\nb" the first round takes "a\n" and moves start to 2, the second takes "b" and stops
    // the loop at 3.
    end = end == std::string::npos ? err.size() : end + 1;
    std::string const line = err.substr(start, end - start);
    if (line.find("requestedSendBufferSize = 524288") == std::string::npos) kept += line;
    start = end;
  }
  return kept;
}

// A loopback port that nothing listens on (any more).
int closedPort() {
  // The address is zeroed, so bind asks for port 0 and the kernel picks a free UDP port.
  // getsockname must run after bind and before close, because the chosen number can be read only
  // while the socket is bound.
  int const fd = socket(AF_INET, SOCK_DGRAM, 0);
  sockaddr_in where{};
  where.sin_family = AF_INET;
  where.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof where;
  bind(fd, reinterpret_cast<sockaddr*>(&where), sizeof where);
  getsockname(fd, reinterpret_cast<sockaddr*>(&where), &length);
  close(fd);
  return ntohs(where.sin_port);
}

// Counts directory entries, so ".", ".." and the descriptor that opendir itself holds are
// included. The number is meant for comparing two calls, where these extras cancel out; -1 means
// the directory could not be opened.
int openDescriptors() {
  int count = 0;
  DIR* dir = opendir("/proc/self/fd");
  if (dir == nullptr) return -1;
  while (readdir(dir) != nullptr) ++count;
  closedir(dir);
  return count;
}

// Puts the bytes into the link's buffer as if they had just been received.
void received(QorInterface& link, std::string const& datagram) {
  // Nothing checks the size here, so the datagram must fit into the link's buffer. Bytes of a
  // longer earlier datagram stay behind the new ones, and receivedLength alone tells how much
  // counts.
  std::copy(datagram.begin(), datagram.end(), link.buffer.get());
  link.receivedLength = static_cast<int>(datagram.size());
}

// Adds the steps that the tests below share: connecting without an answer, receiving plus
// classifying, and probing the link's state through a done request. ContinueTest derives from it
// to use the same set.
class ConnectionTest : public DebugLinkTest {
protected:
  // Connects while the tool stays silent; returns the error output.
  std::string connectUnanswered(QorInterface& link) {
    // Googletest allows one stdout capture at a time, so a caller must not have one open. The
    // empty result proves that no "connected" line was printed.
    testing::internal::CaptureStdout();
    std::string const err = stderrOf([&] { link.connectToQor(); });
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    return withoutBufferLine(err);
  }

  // The link reads what arrived (waiting at most a second) and classifies it.
  int readAndClassify(QorInterface& link, bool keepStep = false) {
    // Gives -1 if the wait ends without a usable datagram, which includes one dropped because of
    // its sender. Otherwise messageType decides, and it may also change toolStep and quitReceived.
    timeval wait = {1, 0};
    if (!link.waitForMessageFromQor(wait)) return -1;
    return link.messageType(keepStep);
  }

  std::string doneRequestAtTool(QorInterface& link) {
    // Serves as a probe: the six bytes hold type, agent number and tool step, two bytes each with
    // the high byte first. "00 06 00 07 00 05" is type 6, agent 7, step 5. If nothing arrives
    // within two seconds the empty string fails the caller's comparison.
    link.sendDoneRequest();
    std::optional<FakeTool::Datagram> done = tool.waitForType(qor::DONE_REQUEST, Millis(2000));
    if (!done) return "";
    EXPECT_EQ(done->channel, Channel::Reply) << "sends go to the pinned reply port";
    return hex(done->bytes);
  }
};

TEST_F(ConnectionTest, ConstructionAndDestructionLines) {
  testing::internal::CaptureStdout();
  {
    // The inner scope ends the link's life while stdout is still captured, so the destructor's
    // line is part of the compared text.
    QorInterface link;
    EXPECT_EQ(link.socketFd, -1);
    EXPECT_EQ(link.toolStep, -1);
    EXPECT_EQ(link.agentNumber, 0);
    EXPECT_EQ(link.receivedLength, 0);
    EXPECT_FALSE(link.quitReceived);
    EXPECT_FALSE(link.targetPoint.isDefined());
    EXPECT_FALSE(link.targetSet);
    EXPECT_EQ(link.conditionCount, 0);
    EXPECT_EQ(link.conditionValues, nullptr);
  }
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            ">> creating QorInterface Singleton\n<< destroying QorInterface Singleton\n");
  // Never connected: nothing went out.
  EXPECT_TRUE(toolHearsNothing());
}

TEST_F(ConnectionTest, ConnectSendsConnectAndPinsTheReplyPort) {
  // The tool answers from its reply port with step 5. The CONNECT itself must have reached the
  // main port, while the done request and the final DISCONNECT must arrive at the reply port.
  std::unique_ptr<QorInterface> link = connectedLink(5);
  ASSERT_FALSE(tool.sockets.received().empty());
  FakeTool::Datagram const& connect = tool.sockets.received().front();
  EXPECT_EQ(hex(connect.bytes), "00 01 00 07");
  EXPECT_EQ(connect.channel, Channel::Main);
  EXPECT_EQ(doneRequestAtTool(*link), "00 06 00 07 00 05");

  testing::internal::CaptureStdout();
  // Destroying a connected link sends DISCONNECT, which consists of type 3 and the agent number
  // without a step.
  link.reset();
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "<< destroying QorInterface Singleton\n");
  std::optional<FakeTool::Datagram> bye = tool.next(Millis(2000));
  ASSERT_TRUE(bye.has_value());
  EXPECT_EQ(hex(bye->bytes), "00 03 00 07");
  EXPECT_EQ(bye->channel, Channel::Reply);
}

TEST_F(ConnectionTest, AgentNumberFromNumberAndSide) {
  struct Case {
    int number;
    int side;
    char const* connect;
    char const* line;
  };
  // A side other than 0 adds 11 to the player number: 7 becomes 18 (0x12), and 3 with side 2
  // becomes 14, not 25. The largest int is 0x7FFFFFFF, whose low 16 bits FFFF read as -1; eleven
  // more gives 0x8000000A, so 10 remains.
  Case const cases[] = {
      {7, 0, "00 01 00 07", "Agent 7 connected to Qor!\n"},
      {7, 1, "00 01 00 12", "Agent 18 connected to Qor!\n"},
      {11, 1, "00 01 00 16", "Agent 22 connected to Qor!\n"},
      {3, 2, "00 01 00 0E", "Agent 14 connected to Qor!\n"},
      // The player number before the init reply: low 16 bits, printed signed.
      {std::numeric_limits<int>::max(), 0, "00 01 FF FF", "Agent -1 connected to Qor!\n"},
      {std::numeric_limits<int>::max(), 1, "00 01 00 0A", "Agent 10 connected to Qor!\n"},
  };
  Configuration* conf = Configuration::instance();
  for (Case const& c : cases) {
    SCOPED_TRACE(c.connect);
    conf->playerNumber = c.number;
    conf->playingSide = c.side;
    std::unique_ptr<QorInterface> link = quietLink();
    // The tool's record of datagrams grows over the cases, so the count before connecting is the
    // index of this case's CONNECT.
    std::size_t const first = tool.sockets.received().size();
    // The answer has to be prepared in the background before connectToQor is called, because that
    // call holds this thread while it waits for the reply.
    auto answered = tool.answerConnectAsync(3);
    testing::internal::CaptureStdout();
    std::string const err = stderrOf([&] { link->connectToQor(); });
    EXPECT_EQ(testing::internal::GetCapturedStdout(), c.line);
    EXPECT_TRUE(answered.get());
    EXPECT_EQ(withoutBufferLine(err), "");
    ASSERT_GT(tool.sockets.received().size(), first);
    EXPECT_EQ(hex(tool.sockets.received()[first].bytes), c.connect);
    testing::internal::CaptureStdout();
    link.reset();
    testing::internal::GetCapturedStdout();
    // The link's destructor has just sent a DISCONNECT. Draining keeps it from being taken for a
    // datagram of the next case.
    tool.sockets.drain();
  }
}

TEST_F(ConnectionTest, NoToolListeningGivesTheLostLineAfterASecondAndALaterReplyStillCounts) {
  std::unique_ptr<QorInterface> link = quietLink();
  // The tool's socket is open but nobody answers. The link reports the loss and yet keeps its
  // socket, which is what lets a late reply come through further down.
  EXPECT_EQ(connectUnanswered(*link), LOST_LINE);
  EXPECT_NE(link->socketFd, -1) << "the socket stays open";
  EXPECT_EQ(link->toolStep, -1);
  // Before any step the done request carries FF FF; it goes to qorhost:qorport.
  link->sendDoneRequest();
  std::optional<FakeTool::Datagram> done = tool.waitForType(qor::DONE_REQUEST, Millis(2000));
  ASSERT_TRUE(done.has_value());
  EXPECT_EQ(hex(done->bytes), "00 06 00 07 FF FF");
  // No reply has arrived, so no port is pinned and the request goes to the configured one.
  EXPECT_EQ(done->channel, Channel::Main);

  // The late confirmation does the same work as a prompt one: it sets the step to 9 and pins the
  // reply port, which the next done request then uses.
  ASSERT_TRUE(tool.send(FakeTool::message(qor::CONNECTION_ESTABLISHED, 7, {9}), Channel::Reply));
  EXPECT_EQ(readAndClassify(*link), qor::CONNECTION_ESTABLISHED);
  EXPECT_EQ(link->toolStep, 9);
  EXPECT_EQ(doneRequestAtTool(*link), "00 06 00 07 00 09");
}

TEST_F(ConnectionTest, NothingAtTheToolsPortAtAll) {
  // The port must be changed before connecting, as the fixture's constructor has already entered
  // the fake tool's port. A tool that is absent leads to the same error line as one that stays
  // silent.
  Configuration::instance()->qorport = closedPort();
  std::unique_ptr<QorInterface> link = quietLink();
  EXPECT_EQ(connectUnanswered(*link), LOST_LINE);
  // Sends into the void are not reported on an unconnected socket.
  EXPECT_EQ(stderrOf([&] { link->sendDoneRequest(); }), "");
}

TEST_F(ConnectionTest, FirstRepliesThatAreNoConfirmation) {
  struct Case {
    std::string reply;
    int toolStep;
    bool quit;
  };
  // A first reply can change the link without confirming the connection: the step update sets
  // toolStep to 5 and the quit sets quitReceived, yet the lost line still appears. A confirmation
  // needs six bytes, so the replies of four and five bytes fail although their type and agent are
  // right.
  Case const cases[] = {
      {FakeTool::message(qor::STEP_UPDATE, 7, {5}), 5, false},
      {FakeTool::message(qor::QUIT, 7), -1, true},
      // Short replies are no message: the CONNECT's own bytes must not be read.
      {bytes({0x00, 0x02}), -1, false},
      {bytes({0x00, 0x02, 0x00, 0x07}), -1, false},
      {bytes({0x00, 0x02, 0x00, 0x07, 0x00}), -1, false},
      {FakeTool::message(qor::CONNECTION_ESTABLISHED, 8, {5}), -1, false},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(hex(c.reply));
    std::unique_ptr<QorInterface> link = quietLink();
    // The reply goes to the address the CONNECT came from, since the link's own port is not known
    // beforehand. The task refers to the loop's case, so its result is fetched before the loop
    // moves on.
    auto answer = std::async(std::launch::async, [this, &c] {
      std::optional<FakeTool::Datagram> connect = tool.waitForType(qor::CONNECT, Millis(5000));
      return connect.has_value() && tool.sockets.sendRawTo(connect->sender, c.reply, Channel::Reply);
    });
    testing::internal::CaptureStdout();
    std::string const err = withoutBufferLine(stderrOf([&] { link->connectToQor(); }));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_TRUE(answer.get());
    std::string expected = LOST_LINE;
    // The fourth byte is the low byte of the agent number, and 8 occurs there just in the last
    // case. The size test comes first because one reply has only two bytes.
    if (c.reply.size() >= 4 && c.reply[3] == 8) {
      expected = errorLine("messageType", "Wrong agent --> agentNumber = 8") + LOST_LINE;
    }
    EXPECT_EQ(err, expected);
    EXPECT_EQ(link->toolStep, c.toolStep);
    EXPECT_EQ(link->quitReceived, c.quit);
    testing::internal::CaptureStdout();
    link.reset();
    testing::internal::GetCapturedStdout();
    tool.sockets.drain();
  }
}

TEST_F(ConnectionTest, MessageTypes) {
  std::unique_ptr<QorInterface> link = quietLink();
  // Set by hand because this link never connects. It would otherwise still be 0, and messages for
  // agent 7 would count as another agent's.
  link->agentNumber = 7;
  struct Case {
    std::string datagram;
    bool keepStep;
    int type;
    int toolStepAfter;
    std::string err;
  };
  // With toolStep at 12, step 10 is outdated while an equal 12 is accepted. Steps are read
  // unsigned, so 65535 is newer; agent and type are read signed, so 0x8001 becomes 32769 - 65536 =
  // -32767. A confirmation sets the step even backwards, to 3. Messages of type 2 and 7 need six
  // bytes whatever keepStep says, whereas CONTINUE is complete with four.
  Case const cases[] = {
      {FakeTool::message(qor::STEP_UPDATE, 7, {10}), false, qor::OUTDATED_STEP_UPDATE, 12, ""},
      {FakeTool::message(qor::STEP_UPDATE, 7, {12}), false, qor::STEP_UPDATE, 12, ""},
      {FakeTool::message(qor::STEP_UPDATE, 7, {13}), true, qor::STEP_UPDATE, 12, ""},
      {FakeTool::message(qor::STEP_UPDATE, 7, {65535}), false, qor::STEP_UPDATE, 65535, ""},
      {FakeTool::message(qor::CONNECTION_ESTABLISHED, 7, {3}), false, qor::CONNECTION_ESTABLISHED, 3, ""},
      {FakeTool::message(qor::QUIT, 8), false, qor::WRONG_AGENT, 12,
       errorLine("messageType", "Wrong agent --> agentNumber = 8")},
      {FakeTool::message(qor::CONTINUE, -3), false, qor::WRONG_AGENT, 12,
       errorLine("messageType", "Wrong agent --> agentNumber = -3")},
      {bytes({0x00}), false, qor::NO_MESSAGE, 12, ""},
      {bytes({0x00, 0x07, 0x00}), false, qor::NO_MESSAGE, 12, ""},
      {bytes({0x00, 0x07, 0x00, 0x07, 0x00}), false, qor::NO_MESSAGE, 12, ""},
      {bytes({0x00, 0x07, 0x00, 0x07, 0x00}), true, qor::NO_MESSAGE, 12, ""},
      {bytes({0x00, 0x02, 0x00, 0x07, 0x00}), false, qor::NO_MESSAGE, 12, ""},
      {FakeTool::message(qor::CONTINUE, 7), false, qor::CONTINUE, 12, ""},
      {FakeTool::message(qor::SITUATION, 7, {0, 1, 2}), false, qor::SITUATION, 12, ""},
      {FakeTool::message(0x8001, 7), false, -32767, 12, ""},
      {"", false, qor::NO_MESSAGE, 12, ""},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(hex(c.datagram));
    // Some cases change the step, so each one starts again from 12.
    link->toolStep = 12;
    // Whatever stood in the buffer before must not count.
    received(*link, FakeTool::message(qor::STEP_UPDATE, 7, {99}));
    // For the empty datagram the buffer still holds the entire update with step 99. Only a
    // receivedLength of 0 rules it out; if the length were ignored, toolStep would become 99.
    received(*link, c.datagram);
    int type = 0;
    EXPECT_EQ(stderrOf([&] { type = link->messageType(c.keepStep); }), c.err);
    EXPECT_EQ(type, c.type);
    EXPECT_EQ(link->toolStep, c.toolStepAfter);
    // The one QUIT among the cases is addressed to agent 8, and another agent's quit must not stop
    // this link.
    EXPECT_FALSE(link->quitReceived);
  }
}

TEST_F(ConnectionTest, AfterAQuitEverythingIsAQuit) {
  std::unique_ptr<QorInterface> link = connectedLink(5);
  // The two additional values after the header do not matter; a QUIT is recognised by its type and
  // agent.
  ASSERT_TRUE(tool.send(FakeTool::message(qor::QUIT, 7, {1, 2})));
  EXPECT_EQ(readAndClassify(*link), qor::QUIT);
  EXPECT_TRUE(link->quitReceived);
  ASSERT_TRUE(tool.send(FakeTool::message(qor::STEP_UPDATE, 7, {20})));
  // Ten minutes would stall the test if the link really waited. After a quit both forms of the
  // wait return true at once, and messageType reports QUIT without looking at the step update, so
  // toolStep stays 5.
  timeval const long_wait = {600, 0};
  EXPECT_TRUE(link->waitForMessageFromQor(long_wait));
  EXPECT_TRUE(link->waitForMessageFromQor());
  EXPECT_EQ(link->messageType(false), qor::QUIT);
  EXPECT_EQ(link->toolStep, 5);
  // The senders go on.
  EXPECT_EQ(doneRequestAtTool(*link), "00 06 00 07 00 05");
}

TEST_F(ConnectionTest, StrangersAreDroppedOnceTheLinkIsPinned) {
  std::unique_ptr<QorInterface> link = connectedLink(5);
  std::string const update = FakeTool::message(qor::STEP_UPDATE, 7, {9});
  // Main: the tool's host, another port. Attacker: another host.
  std::string err;
  // The main port comes up twice, but a sender is reported once. Three dropped datagrams therefore
  // give two error lines, which err collects in order.
  for (Channel stranger : {Channel::Main, Channel::Attacker, Channel::Main}) {
    ASSERT_TRUE(tool.send(update, stranger));
    err += stderrOf([&] { EXPECT_EQ(readAndClassify(*link), -1); });
    // A dropped datagram leaves a length of 0, so classifying after the failed wait finds no
    // message and cannot apply the stranger's step 9.
    EXPECT_EQ(link->receivedLength, 0);
    EXPECT_EQ(link->messageType(false), qor::NO_MESSAGE);
  }
  std::string const main = "127.0.0.1:" + std::to_string(tool.port());
  std::string const attacker = "127.0.0.2:" + std::to_string(tool.sockets.port(Channel::Attacker));
  EXPECT_EQ(err, errorLine("waitForMessageFromQor", "datagram from unexpected sender " + main + " dropped") +
                     errorLine("waitForMessageFromQor", "datagram from unexpected sender " + attacker + " dropped"));
  EXPECT_EQ(link->toolStep, 5);
  EXPECT_EQ(doneRequestAtTool(*link), "00 06 00 07 00 05");

  ASSERT_TRUE(tool.send(update, Channel::Reply));
  EXPECT_EQ(readAndClassify(*link), qor::STEP_UPDATE);
  EXPECT_EQ(doneRequestAtTool(*link), "00 06 00 07 00 09");

  // Strangers queued before the tool's datagram do not hide it.
  for (int k = 0; k < 10; ++k) ASSERT_TRUE(tool.send(FakeTool::message(qor::QUIT, 7), Channel::Attacker));
  ASSERT_TRUE(tool.send(FakeTool::message(qor::STEP_UPDATE, 7, {11}), Channel::Reply));
  timeval const wait = {1, 0};
  EXPECT_TRUE(link->waitForMessageFromQor(wait));
  EXPECT_EQ(link->messageType(false), qor::STEP_UPDATE);
  EXPECT_EQ(link->toolStep, 11);
  EXPECT_FALSE(link->quitReceived);
}

TEST_F(ConnectionTest, AtMostThirtyTwoStrangersAreReported) {
  std::unique_ptr<QorInterface> link = connectedLink(5);
  sockaddr_in player{};
  socklen_t playerLength = sizeof player;
  ASSERT_EQ(getsockname(link->socketFd, reinterpret_cast<sockaddr*>(&player), &playerLength), 0);
  // The socket may be bound to the wildcard address, which is no destination for these senders.
  // Only the port from getsockname is kept and the host is set to loopback.
  player.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  std::string const update = FakeTool::message(qor::STEP_UPDATE, 7, {9});
  std::vector<int> strangers;
  for (int k = 0; k < 40; ++k) {
    int const fd = socket(AF_INET, SOCK_DGRAM, 0);
    ASSERT_GE(fd, 0);
    // The sockets stay open until the link has read everything, so the 40 senders have 40
    // different ports. If one were closed early, the kernel could hand out its port again, and a
    // sender already reported would add no line.
    strangers.push_back(fd);
    ASSERT_EQ(sendto(fd, update.data(), update.size(), 0, reinterpret_cast<sockaddr*>(&player), sizeof player),
              static_cast<ssize_t>(update.size()));
  }
  std::string const err = stderrOf([&] {
    timeval const wait = {0, 200000};
    // The condition is true only if a stranger's datagram is delivered, which is the failure
    // recorded here. When the link drops them all, the first wait runs out after 200 ms and ends
    // the loop.
    for (int k = 0; k < 40 && link->waitForMessageFromQor(wait); ++k) ADD_FAILURE() << "a stranger's datagram read";
  });
  for (int fd : strangers) close(fd);
  std::size_t lines = 0;
  // Continuing one character after each hit keeps find from returning the same position forever.
  for (std::size_t at = err.find("datagram from unexpected sender 127.0.0.1:"); at != std::string::npos;
       at = err.find("datagram from unexpected sender 127.0.0.1:", at + 1)) {
    ++lines;
  }
  EXPECT_EQ(lines, QorInterface::maxReportedSenders) << err;
  // Counting newlines as well shows that nothing else was printed: the strangers beyond the limit
  // are dropped without any line, not summed up in one.
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), static_cast<long>(QorInterface::maxReportedSenders)) << err;
  EXPECT_EQ(link->toolStep, 5);
}

TEST_F(ConnectionTest, BeforeThePinOnlyTheToolsHostCountsAndOnlyOwnMessagesPin) {
  std::unique_ptr<QorInterface> link = quietLink();
  EXPECT_EQ(connectUnanswered(*link), LOST_LINE);
  // Another host is dropped even before the pin.
  ASSERT_TRUE(tool.send(FakeTool::message(qor::CONNECTION_ESTABLISHED, 7, {4}), Channel::Attacker));
  std::string const err = stderrOf([&] { EXPECT_EQ(readAndClassify(*link), -1); });
  EXPECT_NE(err.find("datagram from unexpected sender 127.0.0.2:"), std::string::npos) << err;
  // Another agent's message from the tool's host is read, but pins nothing.
  ASSERT_TRUE(tool.send(FakeTool::message(qor::STEP_UPDATE, 3, {4}), Channel::Main));
  // Had this message pinned the main port, the update that follows from the reply port would be
  // dropped as a stranger's. Its acceptance with step 4 proves that a wrong agent does not pin.
  stderrOf([&] { EXPECT_EQ(readAndClassify(*link), qor::WRONG_AGENT); });
  ASSERT_TRUE(tool.send(FakeTool::message(qor::STEP_UPDATE, 7, {4}), Channel::Reply));
  EXPECT_EQ(readAndClassify(*link), qor::STEP_UPDATE);
  EXPECT_EQ(doneRequestAtTool(*link), "00 06 00 07 00 04");
  // Disconnecting clears the pin: the next connection starts at qorhost:qorport.
  link->disconnectFromQor();
  // The DISCONNECT is taken from the tool's queue first, so that the answering task below meets
  // the new CONNECT.
  ASSERT_TRUE(tool.waitForType(qor::DISCONNECT, Millis(2000)).has_value());
  auto answered = tool.answerConnectAsync(6);
  testing::internal::CaptureStdout();
  stderrOf([&] { link->connectToQor(); });
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Agent 7 connected to Qor!\n");
  EXPECT_TRUE(answered.get());
}

TEST_F(ConnectionTest, ASecondConnectClosesTheFirstSocket) {
  std::unique_ptr<QorInterface> link = connectedLink(5);
  // Counted while the link holds one socket. Each of the three further connects opens a new one,
  // so an old socket left open would raise the second count by as much as three.
  int const descriptors = openDescriptors();
  for (int k = 0; k < 3; ++k) {
    auto answered = tool.answerConnectAsync(6);
    testing::internal::CaptureStdout();
    stderrOf([&] { link->connectToQor(); });
    testing::internal::GetCapturedStdout();
    EXPECT_TRUE(answered.get());
  }
  EXPECT_EQ(openDescriptors(), descriptors);
  EXPECT_EQ(link->toolStep, 6);
}

TEST_F(ConnectionTest, ACopyDoesNotOwnTheSocket) {
  std::unique_ptr<QorInterface> link = connectedLink(5);
  link->actions.push_back(Action(DASH, 1, 10.0));
  link->targetSet = true;
  link->targetPoint = Vector(1.0, 2.0);
  testing::internal::CaptureStdout();
  {
    // The copy shares the descriptor number, the step and the actions, but gets its own buffer and
    // an unset target. Since it does not own the socket, its end must neither close the descriptor
    // nor send a DISCONNECT; otherwise the original could no longer reach the tool.
    QorInterface copy(*link);
    EXPECT_EQ(copy.socketFd, link->socketFd);
    EXPECT_EQ(copy.toolStep, 5);
    EXPECT_EQ(copy.actions.size(), 1u);
    EXPECT_FALSE(copy.targetSet);
    EXPECT_FALSE(copy.targetPoint.isDefined());
    EXPECT_NE(copy.buffer.get(), link->buffer.get());
  }
  testing::internal::GetCapturedStdout();
  EXPECT_TRUE(toolHearsNothing()) << "no DISCONNECT from the copy";
  // The original's socket still works.
  EXPECT_EQ(doneRequestAtTool(*link), "00 06 00 07 00 05");
}

TEST_F(ConnectionTest, ASocketlessLinkReceivesNothing) {
  std::unique_ptr<QorInterface> link = quietLink();
  timeval const wait = {0, 0};
  // With a timeout a link without a socket reports false; without one it returns true although
  // nothing was read. A caller therefore has to rely on messageType, which sees the length 0 and
  // answers NO_MESSAGE.
  EXPECT_EQ(stderrOf([&] { EXPECT_FALSE(link->waitForMessageFromQor(wait)); }), "");
  EXPECT_TRUE(link->waitForMessageFromQor());
  EXPECT_EQ(link->receivedLength, 0);
  EXPECT_EQ(link->messageType(false), qor::NO_MESSAGE);
  // Nothing to close, nothing sent.
  EXPECT_EQ(stderrOf([&] { link->disconnectFromQor(); }), "");
  EXPECT_TRUE(toolHearsNothing());
}

TEST_F(ConnectionTest, WithTheSettingOffConnectingStillWorksButNoDoneRequestIsSent) {
  std::unique_ptr<QorInterface> link = connectedLink(5);
  // The setting is switched off after connecting, so the socket and the pin exist. The done
  // request and the wait check the setting and do nothing, while disconnecting still tells the
  // tool.
  Configuration::instance()->qor = false;
  link->sendDoneRequest();
  link->waitForContinue("a", "b", 1);
  EXPECT_TRUE(toolHearsNothing());
  link->disconnectFromQor();
  std::optional<FakeTool::Datagram> bye = tool.next(Millis(2000));
  ASSERT_TRUE(bye.has_value());
  EXPECT_EQ(hex(bye->bytes), "00 03 00 07");
}

// ------------------------------------------------------------------ waitForContinue

class ContinueTest : public ConnectionTest {
protected:
  // Runs waitForContinue while the tool plays `script` after the WAIT_FOR_CONTINUE.
  template <typename Script>
  std::string waitWhileTheToolPlays(QorInterface& link, Script script) {
    std::string wait;
    // The tool's part needs its own thread because waitForContinue blocks the calling one. The
    // task fills wait and the caller reads it after get(), which makes sure the writing is
    // finished.
    auto tool_side = std::async(std::launch::async, [&] {
      std::optional<FakeTool::Datagram> request = tool.waitForType(qor::WAIT_FOR_CONTINUE, Millis(5000));
      if (!request) return false;
      wait = request->bytes;
      script();
      return true;
    });
    // 258 is 0x0102, so its two bytes differ and a swapped byte order would show up in the
    // compared request.
    std::string const err = stderrOf([&] { link.waitForContinue("option", "why", 258); });
    EXPECT_TRUE(tool_side.get());
    EXPECT_EQ(err, "");
    return wait;
  }
};

TEST_F(ContinueTest, WaitsUntilContinueKeepingStepUpdatesOut) {
  std::unique_ptr<QorInterface> link = connectedLink(5);
  // While waiting, the link passes over step updates 30 and 31 but takes the step from the
  // confirmation, so 11 remains. CONTINUE must come last, as it ends the wait.
  std::string const wait = waitWhileTheToolPlays(*link, [this] {
    tool.send(FakeTool::message(qor::STEP_UPDATE, 7, {30}));
    tool.send(FakeTool::message(qor::CONNECTION_ESTABLISHED, 7, {11}));
    tool.send(FakeTool::message(qor::STEP_UPDATE, 7, {31}));
    tool.send(FakeTool::message(qor::CONTINUE, 7));
  });
  // After the header come two texts, each led by its length in two bytes, and then the number.
  EXPECT_EQ(hex(wait), hex(FakeTool::message(qor::WAIT_FOR_CONTINUE, 7) + toolwire::u16(6) + "option" +
                           toolwire::u16(3) + "why" + toolwire::u16(258)));
  EXPECT_EQ(link->toolStep, 11);
  EXPECT_FALSE(link->quitReceived);
}

TEST_F(ContinueTest, AQuitEndsTheWaitForGood) {
  std::unique_ptr<QorInterface> link = connectedLink(5);
  waitWhileTheToolPlays(*link, [this] {
    // Two bytes are too short for a message, so the wait has to go on until the QUIT behind them.
    tool.send(bytes({0x00, 0x21}));
    tool.send(FakeTool::message(qor::QUIT, 7));
  });
  EXPECT_TRUE(link->quitReceived);
  // Returns at once from now on, sending nothing.
  link->waitForContinue("a", "b", 1);
  EXPECT_TRUE(toolHearsNothing());
}

TEST_F(ContinueTest, AClearedLoopFlagEndsTheWaitAfterTheNextDatagram) {
  std::unique_ptr<QorInterface> link = connectedLink(5);
  waitWhileTheToolPlays(*link, [this] {
    // The flag is cleared before the datagram is sent. The link looks at it again only once
    // something has arrived, so the update is there to wake it; the fixture sets the flag back to
    // true.
    Timer::continueLoop = false;
    tool.send(FakeTool::message(qor::STEP_UPDATE, 7, {40}));
  });
  EXPECT_FALSE(link->quitReceived);
  // With the flag cleared nothing is sent any more.
  link->waitForContinue("a", "b", 1);
  EXPECT_TRUE(toolHearsNothing());
}

TEST_F(ContinueTest, ReturnsAtOnceWithoutASocketAndRefusesAnOverlongRequest) {
  std::unique_ptr<QorInterface> unconnected = quietLink();
  // Without a socket no CONTINUE could ever arrive, so the call must return instead of waiting.
  unconnected->waitForContinue("a", "b", 1);

  std::unique_ptr<QorInterface> link = connectedLink(5);
  std::string const first(8000, 'f');
  std::string const second(186, 's');  // 4 + 8002 + 188 + 2 = 8196 bytes
  // The request is refused as a whole, neither shortened nor split. The call also returns without
  // waiting, because the tool never learns that an answer is expected.
  EXPECT_EQ(stderrOf([&] { link->waitForContinue(first, second, 1); }),
            errorLine("waitForContinue", "size = 8196 --> wait message too long, not sent"));
  EXPECT_TRUE(toolHearsNothing());
}

}  // namespace
