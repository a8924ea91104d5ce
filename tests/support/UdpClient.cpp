/*
 * Sends and receives single datagrams through a loopback UDP socket. The constructor binds the
 * socket, so port() can name it before anything is sent, and receive() waits for one datagram and
 * reports its sender.
 */
#include "support/UdpClient.h"

#include <arpa/inet.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

UdpClient::UdpClient() : fd_(socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0)) {
  // Port 0 lets the kernel pick a free port.
  sockaddr_in local{};
  local.sin_family = AF_INET;
  local.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (fd_ < 0 || bind(fd_, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0) {
    throw std::runtime_error("UdpClient: no socket");
  }
}

UdpClient::~UdpClient() { close(fd_); }

int UdpClient::port() const {
  sockaddr_in local{};
  socklen_t length = sizeof local;
  getsockname(fd_, reinterpret_cast<sockaddr*>(&local), &length);
  return ntohs(local.sin_port);
}

// True only when the kernel took the full length.
bool UdpClient::sendBytes(std::string const& bytes, int port) const {
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  to.sin_port = htons(static_cast<uint16_t>(port));
  return sendto(fd_, bytes.data(), bytes.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to) ==
         static_cast<ssize_t>(bytes.size());
}

std::optional<UdpClient::Reply> UdpClient::receive(std::chrono::milliseconds timeout) const {
  pollfd in{fd_, POLLIN, 0};
  // A timeout of zero just looks once, and a negative one waits without limit. Timeout and error
  // both give nullopt.
  if (poll(&in, 1, static_cast<int>(timeout.count())) <= 0) return std::nullopt;
  // Larger than any UDP payload over IPv4, so no datagram is cut.
  char buffer[65536];
  sockaddr_in from{};
  socklen_t length = sizeof from;
  ssize_t n = recvfrom(fd_, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&from), &length);
  if (n < 0) return std::nullopt;
  char address[INET_ADDRSTRLEN] = "";
  inet_ntop(AF_INET, &from.sin_addr, address, sizeof address);
  // The length comes from recvfrom(), so NULs stay in the bytes.
  return Reply{std::string(buffer, static_cast<std::size_t>(n)), address, ntohs(from.sin_port)};
}
