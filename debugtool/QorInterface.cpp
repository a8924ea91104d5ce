/*
 * Runs the UDP link between the player and the debugging tool: it opens and closes the socket,
 * checks who sent a datagram, classifies what arrived and holds the player until the tool lets it
 * continue. connectToQor comes first, since it sets up the socket, the tool's address and the
 * agent number. receiveDatagram fills buffer and receivedLength, from which messageType and
 * waitForContinue read the header. Outgoing messages are assembled in the same buffer without
 * touching receivedLength, so a received datagram must be evaluated before the next send.
 */
#include "debugtool/QorInterface.h"

#include "player/Configuration.h"
#include "player/Log.h"
#include "player/Timer.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <sys/select.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iostream>

namespace {

constexpr int REQUESTED_BUFFER_SIZE = 524288;
constexpr int UDP_PROTOCOL = 17;
// Queued datagrams of strangers passed over in one timed read at most.
constexpr int maxDropsPerRead = 64;

std::string systemText(int error) { return std::strerror(error); }

std::string senderText(sockaddr_in const& sender) {
  char address[INET_ADDRSTRLEN] = {0};
  inet_ntop(AF_INET, &sender.sin_addr, address, sizeof(address));
  return std::string(address) + ":" + std::to_string(ntohs(sender.sin_port));
}

double secondsOf(timeval const& time) { return static_cast<double>(time.tv_sec) + time.tv_usec / 1e6; }

// Splits seconds into whole seconds and truncated microseconds: 1.25 becomes 1 s and 250000 us. A
// negative value, as left by a deadline already passed, becomes zero, because select rejects a
// negative time-out with an error while zero makes it a plain poll.
timeval timevalOf(double seconds) {
  if (seconds < 0.0) seconds = 0.0;
  timeval time;
  time.tv_sec = static_cast<time_t>(seconds);
  time.tv_usec = static_cast<suseconds_t>((seconds - static_cast<double>(time.tv_sec)) * 1e6);
  return time;
}

// The monotonic clock does not jump when the system time is set, so the deadline computed from it
// in connectToQor keeps its length.
double monotonicSeconds() {
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<double>(now.tv_sec) + now.tv_nsec / 1e9;
}

}  // namespace

timeval const QorInterface::connectWait = {1, 0};
timeval const QorInterface::continueWait = {5, 0};

QorInterface* QorInterface::instance() {
  static QorInterface theInstance;
  return &theInstance;
}

QorInterface::QorInterface()
    : socketFd(-1),
      toolAddress(),
      toolAddressLength(0),
      agentNumber(0),
      toolStep(-1),
      receivedLength(0),
      buffer(new char[qor::AREA_SIZE]()),
      scratch(new char[qor::AREA_SIZE]()),
      conditionValues(),
      zeroedConditionValues(),
      conditionArrayBytes(0),
      conditionCount(0),
      targetPoint(),
      targetSet(false),
      quitReceived(false),
      storedDrawings(),
      actions(),
      ownsSocket(true),
      pinned(false),
      toolHost(),
      reportedSenders() {
  std::cout << ">> creating QorInterface Singleton" << std::endl;
}

// Copies the descriptor number, not the socket: both objects read from one queue, so a datagram
// taken by one is gone for the other. Buffers and condition arrays are duplicated, and
// receivedLength comes along, so the copy can still classify the datagram last received. The
// target is left out, which keeps sendTarget silent until the copy gets its own.
QorInterface::QorInterface(QorInterface const& other)
    : socketFd(other.socketFd),
      toolAddress(other.toolAddress),
      toolAddressLength(other.toolAddressLength),
      agentNumber(other.agentNumber),
      toolStep(other.toolStep),
      receivedLength(other.receivedLength),
      buffer(new char[qor::AREA_SIZE]),
      scratch(new char[qor::AREA_SIZE]),
      conditionValues(),
      zeroedConditionValues(),
      conditionArrayBytes(other.conditionArrayBytes),
      conditionCount(other.conditionCount),
      targetPoint(),
      targetSet(false),
      quitReceived(other.quitReceived),
      storedDrawings(other.storedDrawings),
      actions(other.actions),
      ownsSocket(false),
      pinned(other.pinned),
      toolHost(other.toolHost),
      reportedSenders(other.reportedSenders) {
  std::cout << ">> creating QorInterface Singleton" << std::endl;
  std::memcpy(buffer.get(), other.buffer.get(), qor::AREA_SIZE);
  std::memcpy(scratch.get(), other.scratch.get(), qor::AREA_SIZE);
  if (other.conditionValues) {
    conditionValues.reset(new int[other.conditionCount]);
    zeroedConditionValues.reset(new int[other.conditionCount]);
    std::copy(other.conditionValues.get(), other.conditionValues.get() + other.conditionCount, conditionValues.get());
    std::copy(other.zeroedConditionValues.get(), other.zeroedConditionValues.get() + other.conditionCount,
              zeroedConditionValues.get());
  }
}

QorInterface::~QorInterface() {
  std::cout << "<< destroying QorInterface Singleton" << std::endl;
  if (ownsSocket) disconnectFromQor();
}

bool QorInterface::linkEnabled() const { return Configuration::instance()->qor; }

// An owner closes the descriptor, a copy merely forgets it. Either way the object ends up as owner
// of no socket, so the one that connectToQor opens next belongs to it, and pinned is cleared
// because the next peer may answer from another port.
void QorInterface::closeOwnSocket() {
  if (socketFd != -1 && ownsSocket) close(socketFd);
  socketFd = -1;
  ownsSocket = true;
  pinned = false;
}

// --------------------------------------------------------------------- connection

void QorInterface::connectToQor() {
  closeOwnSocket();
  reportedSenders.clear();
  Configuration const* conf = Configuration::instance();

  addrinfo hints{};
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_DGRAM;
  addrinfo* found = nullptr;
  errno = 0;
  int const resolved = getaddrinfo(conf->qorhost.c_str(), nullptr, &hints, &found);
  if (resolved != 0 || found == nullptr) {
    int const error = errno;
    logError("connectToQor", std::string("gethostbyname --> Error: ") +
                                 (resolved == EAI_SYSTEM ? systemText(error) : gai_strerror(resolved)));
    if (found != nullptr) freeaddrinfo(found);
    return;
  }
  toolHost = reinterpret_cast<sockaddr_in const*>(found->ai_addr)->sin_addr;
  freeaddrinfo(found);

  socketFd = socket(AF_INET, SOCK_DGRAM, UDP_PROTOCOL);
  if (socketFd < 0) {
    int const error = errno;
    socketFd = -1;
    logError("connectToQor", "socket --> Error: " + systemText(error));
    return;
  }
  int requested = REQUESTED_BUFFER_SIZE;
  if (setsockopt(socketFd, SOL_SOCKET, SO_SNDBUF, &requested, sizeof requested) != 0) {
    logError("connectToQor", "setsockopt SO_SNDBUF error = " + systemText(errno));
  }
  int current = 0;
  socklen_t currentLength = sizeof current;
  if (getsockopt(socketFd, SOL_SOCKET, SO_SNDBUF, &current, &currentLength) != 0) {
    logError("connectToQor", "getsockopt SO_SNDBUF error = " + systemText(errno));
  } else if (current != REQUESTED_BUFFER_SIZE) {
    logError("connectToQor", "requestedSendBufferSize = " + std::to_string(REQUESTED_BUFFER_SIZE) +
                                 "  !=  currentSendBufferSize = " + std::to_string(current));
  }
  if (setsockopt(socketFd, SOL_SOCKET, SO_RCVBUF, &requested, sizeof requested) != 0) {
    logError("connectToQor", "setsockopt SO_RCVBUF error = " + systemText(errno));
  }

  std::memset(&toolAddress, 0, sizeof toolAddress);
  toolAddress.sin_family = AF_INET;
  toolAddress.sin_addr = toolHost;
  toolAddress.sin_port = htons(static_cast<std::uint16_t>(conf->qorport));
  toolAddressLength = sizeof toolAddress;
  // Players of side 0 keep their number, those of the other side get 11 added: player 7 becomes
  // agent 7 or agent 18. The tool has to put the same number into its datagrams, since messageType
  // rejects those with another one.
  long long const number = static_cast<long long>(conf->playerNumber) + (conf->playingSide == 0 ? 0 : 11);
  agentNumber = static_cast<std::int16_t>(static_cast<std::uint16_t>(number & 0xFFFF));

  char* cursor = buffer.get();
  unsigned int length = 0;
  qor::addHeader(qor::CONNECT, agentNumber, cursor, length);
  sendToQor(buffer.get(), static_cast<int>(length));

  // The reply, within connectWait; dropped datagrams do not end the wait.
  double const deadline = monotonicSeconds() + secondsOf(connectWait);
  Receipt receipt = Receipt::Nothing;
  do {
    receipt = receiveWithin(timevalOf(deadline - monotonicSeconds()));
  } while (receipt == Receipt::Dropped && monotonicSeconds() < deadline);
  if (receipt != Receipt::Datagram) receivedLength = 0;

  // Unless QUIT came earlier, a receivedLength of 0 keeps the CONNECT still lying in buffer from
  // being taken for a reply. A missing reply is only logged: the socket stays open and later sends
  // still go out.
  if (messageType(false) == qor::CONNECTION_ESTABLISHED) {
    std::cout << "Agent " << agentNumber << " connected to Qor!" << std::endl;
  } else {
    logError("connectToQor",
             "Agent " + std::to_string(agentNumber) + " connected but CONNECTION_ESTABLISHED was lost!");
  }
}

void QorInterface::disconnectFromQor() {
  char* cursor = buffer.get();
  unsigned int length = 0;
  qor::addHeader(qor::DISCONNECT, agentNumber, cursor, length);
  sendToQor(buffer.get(), static_cast<int>(length));
  closeOwnSocket();
}

void QorInterface::sendToQor(void const* data, int length) const {
  if (socketFd == -1 || length < 0) return;
  ssize_t const sent = sendto(socketFd, data, static_cast<std::size_t>(length), 0,
                              reinterpret_cast<sockaddr const*>(&toolAddress), toolAddressLength);
  // The literal is split because a hex escape takes in all hex digits that follow, and the b would
  // count as one.
  if (sent < 0) logError("sendToQor", "Fehler bei \xDC" "bertragung zum Qor --> " + systemText(errno));
}

// ---------------------------------------------------------------------- receiving

bool QorInterface::isAcceptedSender(sockaddr_in const& sender) const {
  if (sender.sin_family != AF_INET) return false;
  // Before pinning the port is left open, as the reply may come from another port than qorport.
  // Addresses and ports stay in network byte order on both sides, so they compare directly.
  if (!pinned) return sender.sin_addr.s_addr == toolHost.s_addr;
  return sender.sin_addr.s_addr == toolAddress.sin_addr.s_addr && sender.sin_port == toolAddress.sin_port;
}

void QorInterface::reportDroppedSender(sockaddr_in const& sender) {
  std::pair<std::uint32_t, std::uint16_t> const key(sender.sin_addr.s_addr, sender.sin_port);
  if (std::find(reportedSenders.begin(), reportedSenders.end(), key) != reportedSenders.end()) return;
  if (reportedSenders.size() >= maxReportedSenders) return;
  reportedSenders.push_back(key);
  logError("waitForMessageFromQor", "datagram from unexpected sender " + senderText(sender) + " dropped");
}

qor::DatagramHead QorInterface::receivedHead() const {
  // The length limits the parse to what arrived; bytes beyond it may be left over from earlier
  // messages in the shared buffer.
  return qor::readDatagramHead(buffer.get(), receivedLength > 0 ? static_cast<std::size_t>(receivedLength) : 0);
}

bool QorInterface::carriesOwnAgentNumber() const {
  qor::DatagramHead const head = receivedHead();
  return head.hasHeader && head.agent == agentNumber;
}

QorInterface::Receipt QorInterface::receiveDatagram(int flags) {
  sockaddr_in sender{};
  socklen_t senderLength = sizeof sender;
  ssize_t const received = recvfrom(socketFd, buffer.get(), qor::MAXMESG, flags,
                                    reinterpret_cast<sockaddr*>(&sender), &senderLength);
  if (received < 0) {
    receivedLength = 0;
    return Receipt::Nothing;
  }
  if (!isAcceptedSender(sender)) {
    receivedLength = 0;
    reportDroppedSender(sender);
    return Receipt::Dropped;
  }
  receivedLength = static_cast<int>(received);
  // Pinning needs both the right host and the own agent number. A datagram for another agent is
  // still handed on and ends as WRONG_AGENT in messageType, but leaves the address unchanged. From
  // here on sends go to the sender's port, even if it is not qorport.
  if (!pinned && carriesOwnAgentNumber()) {
    toolAddress = sender;
    toolAddressLength = sizeof toolAddress;
    pinned = true;
  }
  return Receipt::Datagram;
}

// The time-out is taken by value because select may change it, as Linux does.
QorInterface::Receipt QorInterface::receiveWithin(timeval timeout) {
  // FD_SET on a descriptor outside 0 to FD_SETSIZE - 1 is undefined behaviour.
  if (socketFd < 0 || socketFd >= FD_SETSIZE) {
    receivedLength = 0;
    return Receipt::Nothing;
  }
  fd_set readSet;
  FD_ZERO(&readSet);
  FD_SET(socketFd, &readSet);
  int const result = select(socketFd + 1, &readSet, nullptr, nullptr, &timeout);
  if (result == 1) {
    // Strangers' datagrams already queued are passed over, without waiting for more.
    Receipt receipt = Receipt::Dropped;
    for (int drops = 0; drops < maxDropsPerRead && receipt == Receipt::Dropped; ++drops) {
      // select can report a datagram that is gone when it is read, for instance after a failed
      // checksum; MSG_DONTWAIT turns that into Nothing instead of blocking past the time-out.
      // After 64 drops in a row the caller gets Dropped and decides whether to wait again.
      receipt = receiveDatagram(MSG_DONTWAIT);
    }
    return receipt;
  }
  receivedLength = 0;
  if (result == -1) {
    int const error = errno;
    logError("waitForMessageFromQor", "select --> errno = " + std::to_string(error) + "  -  " + systemText(error));
  } else if (result != 0) {
    logError("waitForMessageFromQor", "Unknown returnValue from select --> " + std::to_string(result));
  }
  return Receipt::Nothing;
}

bool QorInterface::waitForMessageFromQor() {
  if (quitReceived) return true;
  // A read error ends the loop as well, with receivedLength 0, so the true returned below does not
  // prove that a datagram came; messageType tells the caller.
  while (receiveDatagram(0) == Receipt::Dropped) {
  }
  return true;
}

bool QorInterface::waitForMessageFromQor(timeval timeout) {
  if (quitReceived) return true;
  return receiveWithin(timeout) == Receipt::Datagram;
}

// ------------------------------------------------------------------ classification

void QorInterface::reportWrongAgent(std::int16_t agent) const {
  logError("messageType", "Wrong agent --> agentNumber = " + std::to_string(agent));
}

int QorInterface::messageType(bool keepStep) {
  if (quitReceived) return qor::QUIT;
  qor::DatagramHead const head = receivedHead();
  if (!head.hasHeader) return qor::NO_MESSAGE;
  if (head.agent != agentNumber) {
    reportWrongAgent(head.agent);
    return qor::WRONG_AGENT;
  }
  switch (head.type) {
    case qor::QUIT:
      quitReceived = true;
      return qor::QUIT;
    case qor::STEP_UPDATE:
      if (!head.hasStep) return qor::NO_MESSAGE;
      // With toolStep 120 a datagram for step 119 is outdated and leaves toolStep alone, while 120
      // again is a normal update. keepStep skips both the comparison and the storing, so a late
      // step then also comes back as STEP_UPDATE.
      if (keepStep) return qor::STEP_UPDATE;
      if (static_cast<int>(head.step) < toolStep) return qor::OUTDATED_STEP_UPDATE;
      toolStep = static_cast<int>(head.step);
      return qor::STEP_UPDATE;
    case qor::CONNECTION_ESTABLISHED:
      if (!head.hasStep) return qor::NO_MESSAGE;
      // Set without a comparison, so a tool that starts over at a lower step is followed.
      toolStep = static_cast<int>(head.step);
      return qor::CONNECTION_ESTABLISHED;
    default:
      return head.type;
  }
}

// ------------------------------------------------------------------------ stepping

void QorInterface::sendDoneRequest() {
  if (!linkEnabled()) return;
  char* cursor = buffer.get();
  unsigned int length = 0;
  qor::addHeader(qor::DONE_REQUEST, agentNumber, cursor, length);
  // Names the step last stored in toolStep, so messageType(false) has to classify a STEP_UPDATE
  // before the request for that step is sent.
  qor::addUnsignedInt(static_cast<unsigned int>(toolStep), cursor, length);
  sendToQor(buffer.get(), static_cast<int>(length));
}

void QorInterface::waitForContinue(std::string const& first, std::string const& second, unsigned int requestNumber) {
  if (!linkEnabled() || quitReceived || !Timer::continueLoop) return;
  // Without a socket nothing could answer.
  if (socketFd < 0 || socketFd >= FD_SETSIZE) return;
  char* cursor = buffer.get();
  unsigned int length = 0;
  qor::addHeader(qor::WAIT_FOR_CONTINUE, agentNumber, cursor, length);
  qor::addString(first, cursor, length);
  qor::addString(second, cursor, length);
  qor::addUnsignedInt(requestNumber, cursor, length);
  if (length > qor::MAX_MESSAGE) {
    logError("waitForContinue", "size = " + std::to_string(length) + " --> wait message too long, not sent");
    return;
  }
  sendToQor(buffer.get(), static_cast<int>(length));

  while (Timer::continueLoop) {
    // The request is sent once; a time-out only leads back to the loop condition, so a cleared
    // continueLoop can take up to 5 seconds to be noticed.
    if (receiveWithin(continueWait) != Receipt::Datagram) continue;
    qor::DatagramHead const head = receivedHead();
    if (!head.hasHeader) continue;
    if (head.agent != agentNumber) {
      reportWrongAgent(head.agent);
      continue;
    }
    if (head.type == qor::QUIT) {
      quitReceived = true;
      return;
    }
    // Other kinds are read and lost here, STEP_UPDATE among them, which leaves toolStep unchanged;
    // just a new CONNECTION_ESTABLISHED moves it.
    if (head.type == qor::CONNECTION_ESTABLISHED && head.hasStep) toolStep = static_cast<int>(head.step);
    if (head.type == qor::CONTINUE) return;
  }
}
