#ifndef KIV_SERVER_EFFECTORS_H
#define KIV_SERVER_EFFECTORS_H

#include "server/ServerTypes.h"

#include <string>

class Action;
class ServerCommunicator;

// The command side of the server protocol: the init handshake, one datagram per
// command, and "(bye)" when the player leaves the field.
class Effectors {
public:
  // Answer of initPlayer.
  struct initReplyStruct {
    int side;           // 0 left, 1 right; 2 when the field was already entered
    PLAYER_ID id;       // uniform number + 11; UNDEF_PLAYER when already entered
    std::string playMode;
  };

  explicit Effectors(ServerCommunicator& communicator);
  ~Effectors();

  // Sends text every 100 ms until a datagram comes back, timeout seconds have
  // passed or SIGINT or SIGTERM asked the player to stop; returns that
  // datagram. Throws the failure texts.
  std::string connectWithString(std::string text, int timeout);
  initReplyStruct initPlayer(int timeout, std::string teamName, int version, bool goalie);
  bool leaveField();
  bool sendCommand(Action const& action);
  bool initCoach(int timeout, std::string teamName, std::string name, int version);

  ServerCommunicator& serverCommunicator;
  bool fieldEntered;

private:
  Effectors(Effectors const&) = delete;
  Effectors& operator=(Effectors const&) = delete;
};

#endif
