#ifndef KIV_PLAYER_AGENT_H
#define KIV_PLAYER_AGENT_H

#include <string>

class ServerCommunicator;
class Effectors;
class Sensors;
class ZelBehavior;
class Formation;
class Timer;
class WorldModel;

// The player's top-level object: builds and owns its components, hands control to
// the timer and leaves the field when destroyed.
class Agent {
public:
  Agent();
  ~Agent();

  // Runs the timer's main loop; returns at once when there is no timer or a
  // stop was asked before it.
  void run();

  // Init handshake (throws when it fails), then the ear commands.
  void enterField();

  // True when construction stopped before a timer was made (a start-up failure).
  bool startUpFailed() const { return startUpStopped; }

private:
  Agent(Agent const&) = delete;
  Agent& operator=(Agent const&) = delete;

  // Reads the server's messages until its parameters, the player parameters and
  // every announced player type are in (and the coach's formation, when awaited)
  // or a stop is asked. Throws when the server falls silent for 3 s or the
  // overall limit passes.
  void waitForStartUpMessages();
  bool startUpMessagesComplete() const;
  // Passes of the wait: the world model once the server parameters are in,
  // then heard messages to the world model.
  void buildWorldModelWhenReady();
  void dispatchHeardMessage();

  // Everything after the wait: player number and log, learned skills,
  // formation, behaviour engine and timer. Stops early (startUpStopped) when
  // the role does not fit the goalie setting or no timer can be made, and
  // after the step during which a stop was asked.
  void buildComponents();
  bool roleMatchesGoalieSetting() const;
  void clearSensorFlags();
  // True once SIGINT or SIGTERM asked the player to stop; says so the first time.
  bool stopAsked();
  // The items still awaited, each after a blank.
  std::string missingStartUpMessages() const;

  // Sends "(bye)"; false when there is no server link.
  bool leaveField();
  void deleteComponents();

  ServerCommunicator* communicator;
  Effectors* effectors;
  Sensors* sensors;
  ZelBehavior* behavior;
  Formation* formation;
  Timer* timer;
  WorldModel* worldModel;

  bool startUpStopped;
  bool stopReported;
};

#endif
