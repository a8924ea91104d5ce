/*
 * Opens a loopback port, then takes, closes and counts the connections made to it. The constructor
 * listens before it starts the thread that runs serve(). That thread and connections() both empty
 * the queue through acceptWaiting(), which is why the count is atomic. The destructor stops and
 * joins the thread before it closes the socket.
 */
#include "support/TcpListener.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

TcpListener::TcpListener() : fd_(socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0)), port_(0) {
  if (fd_ < 0) throw std::runtime_error(std::string("socket: ") + std::strerror(errno));
  // The port stays 0, so the kernel picks a free one; getsockname() then tells which.
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof(address);
  if (bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 || listen(fd_, 16) != 0 ||
      getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    // close() may overwrite errno, so it is kept for the message.
    int const error = errno;
    close(fd_);
    throw std::runtime_error(std::string("listen: ") + std::strerror(error));
  }
  port_ = ntohs(address.sin_port);
  thread_ = std::thread([this] { serve(); });
}

TcpListener::~TcpListener() {
  stop_ = true;
  thread_.join();
  close(fd_);
}

std::string TcpListener::url(std::string const& path, std::string const& scheme) const {
  return scheme + "://127.0.0.1:" + std::to_string(port_) + path;
}

int TcpListener::acceptWaiting() {
  int taken = 0;
  // The listening socket does not block, so accept4() returns -1 on an empty queue and ends the
  // loop.
  for (int client; (client = accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC)) >= 0;) {
    close(client);
    ++taken;
  }
  count_ += taken;
  return taken;
}

void TcpListener::serve() {
  while (!stop_) {
    // The 20 ms timeout bounds how long the destructor waits for the thread to see stop_.
    pollfd waiting{fd_, POLLIN, 0};
    if (poll(&waiting, 1, 20) > 0) acceptWaiting();
  }
}

int TcpListener::connections() {
  acceptWaiting();
  return count_;
}
