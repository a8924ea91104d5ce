/*
 * Exchanges text datagrams with the server over one UDP socket. openConnection resolves the host
 * and creates the socket, sendMessage writes to serverAddress, and both getNextMessage overloads
 * read through receive, which drops datagrams from other hosts. receive also remembers the last
 * accepted sender; pinLastSender then makes that address the target and the only accepted source.
 * Failures are logged and show up as false or an empty string.
 */
#include "server/ServerCommunicator.h"

#include "player/Log.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <sys/select.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <iostream>

namespace {

constexpr int maxDatagramSize = 16384;
// Dropped datagrams skipped within one receive before it gives up.
constexpr int maxDropsPerReceive = 64;

std::string errnoText(std::string const& prefix, int error) {
  return prefix + std::to_string(error) + "  -  " + std::strerror(error);
}

std::string senderText(sockaddr_in const& sender) {
  char address[INET_ADDRSTRLEN] = {0};
  inet_ntop(AF_INET, &sender.sin_addr, address, sizeof(address));
  return std::string(address) + ":" + std::to_string(ntohs(sender.sin_port));
}

struct SignalName {
  int number;
  char const* name;
};

// Order in which a failed wait looks for the signal that interrupted it.
SignalName const thePendingSignalTable[] = {
    {SIGHUP, "SIGHUP"},   {SIGINT, "SIGINT"},       {SIGQUIT, "SIGQUIT"},     {SIGILL, "SIGILL"},
    {SIGABRT, "SIGABRT"}, {SIGFPE, "SIGFPE"},       {SIGKILL, "SIGKILL"},     {SIGSEGV, "SIGSEGV"},
    {SIGPIPE, "SIGPIPE"}, {SIGALRM, "SIGALRM"},     {SIGTERM, "SIGTERM"},     {SIGUSR1, "SIGUSR1"},
    {SIGUSR2, "SIGUSR2"}, {SIGCHLD, "SIGCHLD"},     {SIGCONT, "SIGCONT"},     {SIGSTOP, "SIGSTOP"},
    {SIGTSTP, "SIGTSTP"}, {SIGTTIN, "SIGTTIN"},     {SIGTTOU, "SIGTTOU"},     {SIGBUS, "SIGBUS"},
    {SIGPOLL, "SIGPOLL"}, {SIGPROF, "SIGPROF"},     {SIGSYS, "SIGSYS"},       {SIGTRAP, "SIGTRAP"},
    {SIGURG, "SIGURG"},   {SIGVTALRM, "SIGVTALRM"}, {SIGXCPU, "SIGXCPU"},     {SIGXFSZ, "SIGXFSZ"},
    {SIGSTKFLT, "SIGSTKFLT"}, {SIGPWR, "SIGPWR"},   {SIGWINCH, "SIGWINCH"},
};

// Logs the first table entry that sigpending lists, that is, a signal raised while blocked and not
// yet delivered. If none matches, the last line is logged.
void reportPendingSignal() {
  sigset_t pending;
  sigemptyset(&pending);
  if (sigpending(&pending) != 0) {
    logError("getNextMessage", std::string("sigpending Error: ") + std::strerror(errno));
    return;
  }
  for (SignalName const& signal : thePendingSignalTable) {
    if (sigismember(&pending, signal.number) == 1) {
      logError("getNextMessage", std::string("received ") + signal.name + "\n");
      return;
    }
  }
  logError("getNextMessage", "received unknown signal\n");
}

}  // namespace

// socketFd has to be -1 before openConnection runs, since that starts by closing any open socket.
// A failed open leaves it at -1 and throws nothing.
ServerCommunicator::ServerCommunicator(std::string const& host, int port)
    : bufferSize(maxDatagramSize),
      socketFd(-1),
      serverAddress(),
      addressLength(sizeof(sockaddr_in)),
      pinned(false),
      senderKnown(false),
      lastSender() {
  openConnection(host, port);
}

ServerCommunicator::~ServerCommunicator() { closeConnection(); }

bool ServerCommunicator::openConnection(std::string const& host, int port) {
  closeConnection();
  pinned = false;
  senderKnown = false;
  reportedSenders.clear();

  addrinfo hints{};
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_DGRAM;
  addrinfo* found = nullptr;
  // getaddrinfo reports through its return value and need not set errno. Clearing it first keeps
  // an older error out of the log line.
  errno = 0;
  if (getaddrinfo(host.c_str(), nullptr, &hints, &found) != 0 || found == nullptr) {
    int error = errno;
    logError("openConnection", errnoText("gethostbyname --> errno = ", error));
    return false;
  }
  in_addr hostAddress = reinterpret_cast<sockaddr_in const*>(found->ai_addr)->sin_addr;
  freeaddrinfo(found);

  // The socket is neither bound nor connected. The first sendto gives it a local port, so a
  // message has to go out before the server can answer.
  socketFd = socket(AF_INET, SOCK_DGRAM, 17);
  if (socketFd < 0) {
    int error = errno;
    socketFd = -1;
    logError("openConnection", errnoText("socket --> errno = ", error));
    return false;
  }

  std::memset(&serverAddress, 0, sizeof(serverAddress));
  serverAddress.sin_family = AF_INET;
  serverAddress.sin_addr = hostAddress;
  serverAddress.sin_port = htons(static_cast<std::uint16_t>(port));
  addressLength = sizeof(serverAddress);
  return true;
}

// Resetting the descriptor makes a second call harmless; otherwise it could close an unrelated
// file that got the same number.
int ServerCommunicator::closeConnection() {
  if (socketFd == -1) return -1;
  int result = close(socketFd);
  socketFd = -1;
  return result;
}

// "(move 0 0)" has 10 characters and goes out as 11 bytes. After pinLastSender the target is the
// pinned port.
bool ServerCommunicator::sendMessage(std::string const& text) const {
  std::size_t length = text.size() + 1;  // with the closing NUL
  ssize_t sent = sendto(socketFd, text.c_str(), length, 0,
                        reinterpret_cast<sockaddr const*>(&serverAddress), sizeof(serverAddress));
  if (sent < 0 || static_cast<std::size_t>(sent) != length) {
    logError("sendMessage", errnoText("sendto --> errno = ", errno));
    return false;
  }
  return true;
}

// Until pinning, any port of the server's host is accepted, so an answer may come from a port
// other than the one first contacted. Afterwards the port must match too.
bool ServerCommunicator::isAcceptedSender(sockaddr_in const& sender) const {
  if (sender.sin_family != AF_INET) return false;
  if (sender.sin_addr.s_addr != serverAddress.sin_addr.s_addr) return false;
  return !pinned || sender.sin_port == serverAddress.sin_port;
}

// Each sender is logged once. The cap bounds both the list and the log; once it is reached, new
// senders are dropped without a line.
void ServerCommunicator::reportDroppedSender(sockaddr_in const& sender) const {
  std::pair<std::uint32_t, std::uint16_t> key(sender.sin_addr.s_addr, sender.sin_port);
  if (std::find(reportedSenders.begin(), reportedSenders.end(), key) != reportedSenders.end()) return;
  if (reportedSenders.size() >= maxReportedSenders) return;
  reportedSenders.push_back(key);
  logError("getNextMessage", "datagram from unexpected sender " + senderText(sender) + " dropped");
}

std::string ServerCommunicator::getNextMessage() const {
  Receipt receipt = Receipt::Nothing;
  return receive(receipt);
}

std::string ServerCommunicator::receive(Receipt& receipt) const {
  char buffer[maxDatagramSize + 1];
  // A negative bufferSize becomes 0 and 20000 becomes 16384. The buffer has one byte more, so the
  // NUL written at index received always fits.
  std::size_t const capacity =
      static_cast<std::size_t>(std::clamp(bufferSize, 0, maxDatagramSize));
  int flags = 0;
  receipt = Receipt::Nothing;
  for (int drops = 0; drops < maxDropsPerReceive; ++drops) {
    sockaddr_in sender{};
    socklen_t senderLength = sizeof(sender);
    ssize_t received = recvfrom(socketFd, buffer, capacity, flags,
                                reinterpret_cast<sockaddr*>(&sender), &senderLength);
    if (received < 0) {
      int error = errno;
      // receipt stays OnlyDropped here if foreign datagrams were skipped before, which tells the
      // timed overload to go on waiting. For other errors it is set back to Nothing, which ends
      // the wait.
      if (error == EAGAIN || error == EWOULDBLOCK) return "";
      // A signal ends a timed wait as well.
      receipt = Receipt::Nothing;
      if (error == EINTR) return "";
      logError("getNextMessage", errnoText("recvfrom --> errno = ", error));
      return "";
    }
    if (!isAcceptedSender(sender)) {
      reportDroppedSender(sender);
      receipt = Receipt::OnlyDropped;
      flags = MSG_DONTWAIT;  // skip foreign datagrams, but never wait for another one
      continue;
    }
    buffer[received] = '\0';
    lastSender = sender;
    senderKnown = true;
    addressLength = senderLength;
    receipt = Receipt::Accepted;
    // The string ends at the first NUL, so bytes behind it are ignored.
    return std::string(buffer);
  }
  return "";
}

std::string ServerCommunicator::getNextMessage(timeval timeout) const {
  if (socketFd < 0) return getNextMessage();  // reports the closed link
  // FD_SET with a descriptor this large would write outside the set.
  if (socketFd >= FD_SETSIZE) {
    logError("getNextMessage", "select --> descriptor " + std::to_string(socketFd) + " out of range");
    return "";
  }
  using Clock = std::chrono::steady_clock;
  // Fixed once on a steady clock, so neither dropped datagrams nor a change of the system time can
  // stretch the wait.
  Clock::time_point const deadline = Clock::now() + std::chrono::seconds(timeout.tv_sec) +
                                     std::chrono::microseconds(timeout.tv_usec);
  for (;;) {
    // select overwrites the set, so it is rebuilt in each round.
    fd_set readSet;
    FD_ZERO(&readSet);
    FD_SET(socketFd, &readSet);
    int result = select(socketFd + 1, &readSet, nullptr, nullptr, &timeout);
    if (result == 0) return "";
    if (result == -1) {
      logError("getNextMessage", errnoText("select --> errno = ", errno));
      reportPendingSignal();
      return "";
    }
    if (result != 1) {
      logError("getNextMessage", "Unknown returnValue from select --> " + std::to_string(result));
      return "";
    }
    Receipt receipt = Receipt::Nothing;
    std::string message = receive(receipt);
    if (receipt != Receipt::OnlyDropped) return message;
    // Only other senders' datagrams: wait on for the rest of the time.
    Clock::duration const left = deadline - Clock::now();
    if (left <= Clock::duration::zero()) return "";
    // Rounded up, so 400 ns left still waits 1 microsecond instead of polling with 0. 1250000
    // microseconds split into 1 s and 250000.
    std::chrono::microseconds const micros = std::chrono::ceil<std::chrono::microseconds>(left);
    timeout.tv_sec = static_cast<time_t>(micros.count() / 1000000);
    timeout.tv_usec = static_cast<suseconds_t>(micros.count() % 1000000);
  }
}

bool ServerCommunicator::setSocketNonBlock(bool on) const {
  if (socketFd < 0) return false;
  int flags = fcntl(socketFd, F_GETFL);
  if (flags == -1) {
    logError("setSocketNonBlock", errnoText("errno = ", errno));
    return false;
  }
  // Changes only O_NONBLOCK and keeps the other flags, such as the O_ASYNC set below.
  flags = on ? (flags | O_NONBLOCK) : (flags & ~O_NONBLOCK);
  if (fcntl(socketFd, F_SETFL, flags) == -1) {
    logError("setSocketNonBlock", errnoText("errno = ", errno));
    return false;
  }
  return true;
}

bool ServerCommunicator::getSocketNonBlockStatus() const {
  if (socketFd < 0) return false;
  int flags = fcntl(socketFd, F_GETFL);
  if (flags == -1) {
    logError("getSocketNonBlockStatus", errnoText("errno = ", errno));
    return false;
  }
  return (flags & O_NONBLOCK) != 0;
}

// Makes the kernel send SIGIO to this process when the socket becomes ready. The default action of
// SIGIO ends the process, so a handler has to be installed first.
bool ServerCommunicator::setToInteruptBasedCommunication() {
  if (socketFd < 0) return false;
  if (fcntl(socketFd, F_SETOWN, getpid()) == -1) {
    int error = errno;
    std::cerr << "Erorr fcntl - errno = " << error << "  - " << std::strerror(error) << std::endl;
  }
  int flags = fcntl(socketFd, F_GETFL);
  if (flags == -1 || fcntl(socketFd, F_SETFL, flags | O_ASYNC) == -1) {
    logError("setToInteruptBasedCommunication", errnoText("errno = ", errno));
    return false;
  }
  return true;
}

// Needs a message accepted since the last openConnection. That sender already passed the host
// check, so in effect only the port can change, for sending as well as receiving.
bool ServerCommunicator::pinLastSender() {
  if (!senderKnown) return false;
  serverAddress = lastSender;
  addressLength = sizeof(serverAddress);
  pinned = true;
  return true;
}
