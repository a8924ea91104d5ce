#ifndef KIV_SERVER_SERVERCOMMUNICATOR_H
#define KIV_SERVER_SERVERCOMMUNICATOR_H

#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// The player's UDP link to the simulation server: text datagrams out (with a
// closing NUL) and in (text up to the first NUL).
//
// Peer rule: until the server's init reply has been accepted, only datagrams
// from the resolved server host are taken and commands go to the configured
// host and port. pinLastSender() fixes the link on the sender of the accepted
// reply (host and its port); from then on commands go there and datagrams from
// any other address or port are dropped. Each dropped sender is reported once.
class ServerCommunicator {
public:
  ServerCommunicator(std::string const& host, int port);
  ~ServerCommunicator();

  bool openConnection(std::string const& host, int port);
  int closeConnection();

  bool sendMessage(std::string const& text) const;

  // One pending datagram without waiting; "" when none (or only dropped ones).
  std::string getNextMessage() const;
  // Waits at most timeout for a datagram; datagrams of other senders that are
  // dropped meanwhile do not end the wait early.
  std::string getNextMessage(timeval timeout) const;

  bool setSocketNonBlock(bool on) const;
  bool getSocketNonBlockStatus() const;
  bool setToInteruptBasedCommunication();

  // Fixes the server address on the sender of the last message returned.
  // False when no message was returned yet.
  bool pinLastSender();
  bool isPinned() const { return pinned; }

  // Largest number of senders reported as dropped; later ones stay silent.
  static constexpr std::size_t maxReportedSenders = 32;

  int bufferSize;
  int socketFd;
  mutable sockaddr_in serverAddress;
  mutable socklen_t addressLength;

private:
  ServerCommunicator(ServerCommunicator const&) = delete;
  ServerCommunicator& operator=(ServerCommunicator const&) = delete;

  // What one receive found besides the text it returns.
  enum class Receipt { Accepted, OnlyDropped, Nothing };
  std::string receive(Receipt& receipt) const;

  bool isAcceptedSender(sockaddr_in const& sender) const;
  void reportDroppedSender(sockaddr_in const& sender) const;

  bool pinned;
  mutable bool senderKnown;
  mutable sockaddr_in lastSender;
  mutable std::vector<std::pair<std::uint32_t, std::uint16_t>> reportedSenders;
};

#endif
