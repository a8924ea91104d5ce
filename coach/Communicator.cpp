/*
 * Runs the UDP exchange with the server: it resolves the host, opens the socket, sends texts and
 * takes one datagram per receive. serverAddress is both the target of sendMessage and the
 * yardstick for accepted senders, so pinLastSender changes both directions at once. A receive
 * loops over foreign datagrams until an accepted one, an empty socket, an error or a limit ends
 * it. The time-out is measured from lastNews, which setReceiveTimeout and each accepted datagram
 * renew.
 */
#include "coach/Communicator.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iostream>

namespace {

std::string senderText(sockaddr_in const& sender) {
  char address[INET_ADDRSTRLEN] = {0};
  inet_ntop(AF_INET, &sender.sin_addr, address, sizeof(address));
  return std::string(address) + ":" + std::to_string(ntohs(sender.sin_port));
}

}  // namespace

// The descriptor must be -1 before openConnection runs, because that calls closeConnection, which
// would otherwise close an arbitrary descriptor. A failed opening does not throw; it shows only in
// a descriptor still at -1.
Communicator::Communicator(std::string const& host, int port)
    : socketDescriptor(-1), serverAddress(), addressLength(sizeof(sockaddr_in)), pinned(false), senderKnown(false),
      lastSender(), reportedSenders(), receiveTimeoutSeconds(0), lastNews(), timeoutPassed(false) {
  openConnection(host, port);
}

Communicator::~Communicator() { closeConnection(); }

bool Communicator::openConnection(std::string const& host, int port) {
  addrinfo hints{};
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_DGRAM;
  addrinfo* found = nullptr;
  int const resolved = getaddrinfo(host.c_str(), nullptr, &hints, &found);
  if (resolved != 0 || found == nullptr) {
    std::cerr << "Error: " << gai_strerror(resolved) << " in gethostbyname(...)\n";
    if (found != nullptr) freeaddrinfo(found);
    return false;
  }
  in_addr const hostAddress = reinterpret_cast<sockaddr_in const*>(found->ai_addr)->sin_addr;
  freeaddrinfo(found);

  int const descriptor = socket(AF_INET, SOCK_DGRAM, 17);
  if (descriptor < 0) {
    std::cerr << "Error: " << std::strerror(errno) << " in socket(...)\n";
    return false;
  }
  // The old socket is closed only once the host is resolved and the new socket exists, so a failed
  // reopening leaves the former link as it was.
  closeConnection();
  socketDescriptor = descriptor;
  std::memset(&serverAddress, 0, sizeof(serverAddress));
  serverAddress.sin_family = AF_INET;
  serverAddress.sin_addr = hostAddress;
  serverAddress.sin_port = htons(static_cast<std::uint16_t>(port));
  addressLength = sizeof(serverAddress);
  pinned = false;
  senderKnown = false;
  reportedSenders.clear();
  return true;
}

void Communicator::closeConnection() {
  if (socketDescriptor == -1) return;
  close(socketDescriptor);
  socketDescriptor = -1;
}

bool Communicator::getSocketNonBlockStatus() const {
  if (socketDescriptor == -1) return false;
  int const flags = fcntl(socketDescriptor, F_GETFL);
  return flags != -1 && (flags & O_NONBLOCK) != 0;
}

bool Communicator::setSocketNonBlock(bool nonBlock) const {
  if (socketDescriptor == -1) return false;
  int flags = fcntl(socketDescriptor, F_GETFL);
  if (flags == -1) return false;
  // Only the O_NONBLOCK bit changes; the other status flags read above are written back unchanged.
  flags = nonBlock ? (flags | O_NONBLOCK) : (flags & ~O_NONBLOCK);
  return fcntl(socketDescriptor, F_SETFL, flags) != -1;
}

void Communicator::setReceiveTimeout(int seconds) {
  receiveTimeoutSeconds = seconds;
  lastNews = UniTime::now();
  timeoutPassed = false;
}

bool Communicator::isAcceptedSender(sockaddr_in const& sender) const {
  if (sender.sin_family != AF_INET) return false;
  if (sender.sin_addr.s_addr != serverAddress.sin_addr.s_addr) return false;
  // Address and port are compared in network byte order on both sides, so no conversion is needed.
  // Before pinning the port is ignored, which lets a reply from another port of the host through.
  return !pinned || sender.sin_port == serverAddress.sin_port;
}

void Communicator::reportDroppedSender(sockaddr_in const& sender) {
  std::pair<std::uint32_t, std::uint16_t> const key(sender.sin_addr.s_addr, sender.sin_port);
  if (std::find(reportedSenders.begin(), reportedSenders.end(), key) != reportedSenders.end()) return;
  if (reportedSenders.size() >= MAX_REPORTED_SENDERS) return;
  reportedSenders.push_back(key);
  std::cerr << "Communicator::getNextMessage --> datagram from unexpected sender " << senderText(sender)
            << " dropped" << std::endl;
}

bool Communicator::waitUntilReadable() {
  // Counting from the last accepted datagram keeps foreign ones from prolonging the wait: with a
  // limit of 10 s and news 4 s ago, at most 6 s remain.
  UniTime const deadline = lastNews + UniTime(receiveTimeoutSeconds, 0);
  for (;;) {
    UniTime const now = UniTime::now();
    if (!(now < deadline)) {
      // Stays set until setReceiveTimeout is called again; a later datagram does not clear it.
      timeoutPassed = true;
      return false;
    }
    UniTime const left = deadline - now;
    // Rounded up, so that 0.4 ms left becomes a wait of 1 ms and not a busy loop of zero waits.
    // The cap below keeps the value within int; a longer wait goes on in the next pass.
    long long const millis = left.totalNanoseconds() / 1000000 + 1;
    pollfd watched{socketDescriptor, POLLIN, 0};
    int const ready = poll(&watched, 1, static_cast<int>(std::min(millis, 1000000LL)));
    if (ready > 0) return true;
    if (ready < 0 && errno != EINTR) {
      std::cerr << "Error: " << std::strerror(errno) << " in recvfrom(...)\n";
      return false;
    }
    if (ready < 0) return false;  // interrupted: the caller sees an empty message
  }
}

std::string Communicator::getNextMessage() {
  // One byte more than the largest datagram for the closing NUL.
  char buffer[MAX_DATAGRAM_SIZE + 1];
  bool const blocking = socketDescriptor != -1 && !getSocketNonBlockStatus();
  bool const limited = blocking && receiveTimeoutSeconds > 0;
  for (int drops = 0; drops < MAX_DROPS_PER_RECEIVE; ++drops) {
    if (limited && !waitUntilReadable()) return "";
    sockaddr_in sender{};
    socklen_t senderLength = sizeof(sender);
    // Even after poll reports data, the datagram may be gone by the time it is read, and a
    // blocking recvfrom would then outlast the time-out. After a drop the call must not block
    // either, so an unlimited receive returns "" when only a foreign datagram was waiting.
    int const flags = limited || drops > 0 ? MSG_DONTWAIT : 0;
    ssize_t const received = recvfrom(socketDescriptor, buffer, MAX_DATAGRAM_SIZE, flags,
                                      reinterpret_cast<sockaddr*>(&sender), &senderLength);
    if (received < 0) {
      int const error = errno;
      if (error == EAGAIN || error == EWOULDBLOCK || error == EINTR) {
        // This pass also counts towards MAX_DROPS_PER_RECEIVE, so the loop stays bounded.
        if (limited) continue;  // readable, but nothing came: wait again
        return "";
      }
      std::cerr << "Error: " << std::strerror(error) << " in recvfrom(...)\n";
      return "";
    }
    if (!isAcceptedSender(sender)) {
      reportDroppedSender(sender);
      continue;
    }
    // At most MAX_DATAGRAM_SIZE bytes were received, so the index is inside the buffer.
    buffer[received] = '\0';
    lastSender = sender;
    senderKnown = true;
    addressLength = senderLength;
    lastNews = UniTime::now();
    return std::string(buffer);
  }
  return "";
}

bool Communicator::sendMessage(std::string const& text) const {
  std::size_t const length = text.size() + 1;  // with the closing NUL
  ssize_t const sent = sendto(socketDescriptor, text.c_str(), length, 0,
                              reinterpret_cast<sockaddr const*>(&serverAddress), sizeof(serverAddress));
  if (sent < 0 || static_cast<std::size_t>(sent) != length) {
    std::cerr << "Error: " << std::strerror(errno) << " in send(...)\n";
    return false;
  }
  return true;
}

// Call this right after the reply has been accepted: every further message taken overwrites
// lastSender.
bool Communicator::pinLastSender() {
  if (!senderKnown) return false;
  serverAddress = lastSender;
  addressLength = sizeof(serverAddress);
  pinned = true;
  return true;
}
