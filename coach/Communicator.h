#ifndef KIV_COACH_COMMUNICATOR_H
#define KIV_COACH_COMMUNICATOR_H

#include "common/UniTime.h"

#include <netinet/in.h>
#include <sys/socket.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// The coach's UDP link to the server's online-coach port: text datagrams out
// (with their closing NUL) and in (text up to the first NUL).
//
// Peer rule: until the handshake reply has been accepted, only datagrams from
// the resolved server host are taken and commands go to the configured host
// and port. pinLastSender() fixes the link on the sender of the accepted reply
// (host and its port); from then on commands go there and datagrams from any
// other address or port are dropped, each sender reported once.
//
// With a receive time-out set, a blocking receive waits at most that long after
// the last datagram taken from the server; then it gives up and timedOut() holds.
class Communicator {
public:
  static constexpr int MAX_DATAGRAM_SIZE = 16384;
  // Foreign datagrams skipped within one receive before it gives up.
  static constexpr int MAX_DROPS_PER_RECEIVE = 64;
  // Largest number of senders reported as dropped; later ones stay silent.
  static constexpr std::size_t MAX_REPORTED_SENDERS = 32;

  Communicator(std::string const& host, int port);
  ~Communicator();
  Communicator(Communicator const&) = delete;
  Communicator& operator=(Communicator const&) = delete;

  bool openConnection(std::string const& host, int port);
  void closeConnection();
  bool getSocketNonBlockStatus() const;
  bool setSocketNonBlock(bool nonBlock) const;

  // One datagram from the server; "" when none is waiting on a non-blocking
  // socket, the receive was interrupted or failed, or the time-out passed.
  std::string getNextMessage();
  bool sendMessage(std::string const& text) const;

  // Fixes the link on the sender of the last message taken; false when none was taken.
  bool pinLastSender();
  bool isPinned() const { return pinned; }

  // Seconds a blocking receive waits for the server (0 or less: no limit);
  // the wait counts from now and from every datagram taken afterwards.
  void setReceiveTimeout(int seconds);
  bool timedOut() const { return timeoutPassed; }

  int socketDescriptor;
  sockaddr_in serverAddress;
  socklen_t addressLength;

private:
  bool isAcceptedSender(sockaddr_in const& sender) const;
  void reportDroppedSender(sockaddr_in const& sender);
  // Waits until a datagram is readable or the time-out passed; false on time-out or failure.
  bool waitUntilReadable();

  bool pinned;
  bool senderKnown;
  sockaddr_in lastSender;
  std::vector<std::pair<std::uint32_t, std::uint16_t>> reportedSenders;
  int receiveTimeoutSeconds;
  UniTime lastNews;
  bool timeoutPassed;
};

#endif
