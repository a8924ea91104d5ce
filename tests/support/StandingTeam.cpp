/*
 * Drives eleven UDP clients from the calling thread as one passive team. The constructor resolves
 * the server, join registers the clients one after another and then places them, and play answers
 * datagrams until the match or the wait is over. The inGame flag ties these steps together: it is
 * set once a client has its init reply, cleared when it says goodbye, and decides which sockets
 * are polled. A socket starts unconnected and is connected to the port its reply came from, so
 * later sends need no address.
 */
#include "support/StandingTeam.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

using Clock = std::chrono::steady_clock;

// The %g format drops needless zeros, so -50.0 and 0.0 end up as "(move -50 0)".
std::string number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}

// "(init l 7 before_kick_off)": side and uniform number; false for anything else.
bool readInitReply(std::string const& text, char& side, int& uniform) {
  char letter = 0;
  int value = 0;
  // Both fields must be read; whatever follows the number is ignored. The outputs are written only
  // after all checks, so a rejected reply leaves the client's number at 0.
  if (std::sscanf(text.c_str(), "(init %c %d", &letter, &value) != 2) return false;
  if ((letter != 'l' && letter != 'r') || value < 1 || value > StandingTeam::PLAYERS) return false;
  side = letter;
  uniform = value;
  return true;
}

// rfind from position 0 matches only at the very start, so the text must begin with "(hear ", as
// in "(hear 3000 referee time_over)".
bool isTimeOver(std::string const& text) {
  return text.rfind("(hear ", 0) == 0 && text.find(" referee time_over") != std::string::npos;
}

}  // namespace

// A failure here does not throw: resolved_ stays false and join reports it.
StandingTeam::StandingTeam(std::string host, int port, std::string team)
    : host_(std::move(host)), port_(port), team_(std::move(team)), clients_(PLAYERS) {
  addrinfo hints{};
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_DGRAM;
  addrinfo* found = nullptr;
  if (port_ > 0 && port_ < 65536 && getaddrinfo(host_.c_str(), nullptr, &hints, &found) == 0 && found != nullptr) {
    // The hints ask for IPv4 only, which makes this cast valid. No service was passed to
    // getaddrinfo, so the port is filled in separately, in network byte order.
    server_ = *reinterpret_cast<sockaddr_in const*>(found->ai_addr);
    server_.sin_port = htons(static_cast<uint16_t>(port_));
    resolved_ = true;
  }
  if (found != nullptr) freeaddrinfo(found);
}

StandingTeam::~StandingTeam() {
  // The goodbyes need open sockets, so they go out before the closing.
  leave();
  for (Client& client : clients_) {
    if (client.fd >= 0) close(client.fd);
  }
}

StandingTeam::Position StandingTeam::kickOffPosition(int number) {
  static Position const positions[PLAYERS] = {
      {-50.0, 0.0},                                              // goalie
      {-36.0, 7.0},  {-36.0, -7.0},  {-33.0, 20.0}, {-33.0, -20.0},  // defenders
      {-20.0, 7.0},  {-15.0, 22.0},  {-15.0, -22.0}, {-20.0, -7.0},  // midfielders
      {-12.0, 5.0},  {-12.0, -5.0}};                              // forwards
  // Numbers start at 1, so number 1 reads index 0, the goalie at (-50, 0). Others outside 1 to 11
  // get a spot in the own half.
  if (number < 1 || number > PLAYERS) return {-20.0, 0.0};
  return positions[number - 1];
}

std::vector<int> StandingTeam::numbers() const {
  std::vector<int> result;
  for (Client const& client : clients_) {
    if (client.number > 0) result.push_back(client.number);
  }
  return result;
}

bool StandingTeam::join(std::chrono::milliseconds timeout) {
  if (!resolved_) {
    problem_ = "cannot resolve " + host_ + " port " + std::to_string(port_);
    return false;
  }
  // The timeout applies to each client, so with 10 seconds a full join may take up to about 110.
  // On a failure the clients already in the game stay there until leave or the destructor.
  for (std::size_t i = 0; i < clients_.size(); ++i) {
    if (!joinOne(clients_[i], i == 0, timeout)) return false;
  }
  for (Client const& client : clients_) {
    // The position follows the uniform number the server gave, not the join order.
    Position const at = kickOffPosition(client.number);
    if (!send(client, "(move " + number(at.x) + " " + number(at.y) + ")")) {
      problem_ = "player " + std::to_string(client.number) + " could not send its move";
      return false;
    }
  }
  return true;
}

bool StandingTeam::joinOne(Client& client, bool goalie, std::chrono::milliseconds timeout) {
  client.fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (client.fd < 0) {
    problem_ = std::string("socket: ") + std::strerror(errno);
    return false;
  }
  std::string const init = "(init " + team_ + " (version 12)" + (goalie ? "(goalie)" : "") + ")";
  // Sent from an unconnected socket, because a connected one would drop a reply that comes from a
  // different port.
  if (!send(client, init, &server_)) {
    problem_ = std::string("cannot send the init: ") + std::strerror(errno);
    return false;
  }
  auto const end = Clock::now() + timeout;
  while (Clock::now() < end) {
    auto const left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now());
    pollfd ready{client.fd, POLLIN, 0};
    // The cast cuts fractions: 0.4 ms left becomes 0, and the added 1 keeps poll from returning at
    // once over and over. A timeout or an interruption leads back to the deadline check.
    if (poll(&ready, 1, static_cast<int>(left.count()) + 1) <= 0) continue;
    std::string text;
    sockaddr_in from{};
    // Only the address is compared, as the reply's port may differ from the one the init went to.
    if (!receive(client, text, &from) || from.sin_addr.s_addr != server_.sin_addr.s_addr) continue;
    if (text.rfind("(error", 0) == 0) {
      problem_ = "the server refused a player: " + text;
      return false;
    }
    char side = '?';
    // Any other datagram is skipped and the wait goes on within the same deadline.
    if (!readInitReply(text, side, client.number)) continue;
    // From now on only the port of the reply is heard.
    if (connect(client.fd, reinterpret_cast<sockaddr const*>(&from), sizeof from) != 0) {
      problem_ = std::string("connect: ") + std::strerror(errno);
      return false;
    }
    side_ = side;
    client.inGame = true;
    return true;
  }
  problem_ = "no init reply within the wait";
  return false;
}

StandingTeam::End StandingTeam::play(std::atomic<bool> const& stop, std::chrono::milliseconds silence) {
  // One clock for the whole team: a datagram to any client restarts the silence.
  auto lastHeard = Clock::now();
  while (!stop) {
    // Rebuilt in each round so that clients that have left drop out. Entry i of both lists belongs
    // to the same client, which is how a poll result finds its owner.
    std::vector<pollfd> watched;
    std::vector<Client*> owners;
    for (Client& client : clients_) {
      if (!client.inGame) continue;
      watched.push_back({client.fd, POLLIN, 0});
      owners.push_back(&client);
    }
    // Also the immediate result when no client has joined.
    if (watched.empty()) return End::TimeOver;
    if (Clock::now() - lastHeard > silence) {
      leave();
      return End::Silence;
    }
    // The 100 ms limit bounds how long a set stop flag or a passed silence goes unnoticed while
    // nothing arrives.
    int const count = poll(watched.data(), watched.size(), 100);
    if (count < 0 && errno != EINTR) {
      problem_ = std::string("poll: ") + std::strerror(errno);
      leave();
      return End::Failed;
    }
    // After an interrupted poll count is negative and revents mean nothing, so the loop is
    // skipped.
    for (std::size_t i = 0; count > 0 && i < watched.size(); ++i) {
      if ((watched[i].revents & POLLIN) == 0) continue;
      std::string text;
      // Empties the socket's queue in one go. inGame is tested first, so nothing more is read for
      // a client that has just left on time_over.
      while (owners[i]->inGame && receive(*owners[i], text)) {
        lastHeard = Clock::now();
        answer(*owners[i], text);
      }
    }
  }
  leave();
  return End::Stopped;
}

bool StandingTeam::answer(Client& client, std::string const& text) {
  // The exact comparison works because receive has already cut the text at its NUL.
  if (text == "(think)") {
    send(client, "(done)");
  } else if (isTimeOver(text)) {
    send(client, "(bye)");
    client.inGame = false;
    return true;
  }
  return false;
}

// Clearing the flag makes a repeated call harmless: after play has ended, the destructor sends no
// second goodbye.
void StandingTeam::leave() {
  for (Client& client : clients_) {
    if (!client.inGame) continue;
    send(client, "(bye)");
    client.inGame = false;
  }
}

bool StandingTeam::send(Client const& client, std::string const& text, sockaddr_in const* to) {
  // The terminating NUL is part of the datagram: "(bye)" goes out as 6 bytes. Without an address
  // the socket must already be connected.
  std::string const bytes = text + '\0';
  ssize_t const sent = to != nullptr ? sendto(client.fd, bytes.data(), bytes.size(), 0,
                                              reinterpret_cast<sockaddr const*>(to), sizeof *to)
                                     : ::send(client.fd, bytes.data(), bytes.size(), 0);
  return sent == static_cast<ssize_t>(bytes.size());
}

bool StandingTeam::receive(Client& client, std::string& text, sockaddr_in* from) {
  char buffer[8192];
  sockaddr_in sender{};
  socklen_t length = sizeof sender;
  // Never blocks, which lets play read until the queue is empty. Bytes beyond the buffer's 8192
  // are lost, and an empty datagram counts as received, with empty text.
  ssize_t const got = recvfrom(client.fd, buffer, sizeof buffer, MSG_DONTWAIT, reinterpret_cast<sockaddr*>(&sender),
                               &length);
  if (got < 0) return false;
  std::size_t size = static_cast<std::size_t>(got);
  void const* nul = std::memchr(buffer, '\0', size);
  if (nul != nullptr) size = static_cast<std::size_t>(static_cast<char const*>(nul) - buffer);
  text.assign(buffer, size);
  if (from != nullptr) *from = sender;
  return true;
}
