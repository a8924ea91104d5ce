#ifndef KIV_COACH_EFFECTORS_H
#define KIV_COACH_EFFECTORS_H

#include <string>

class Action;
class Communicator;

// The coach's command side: the init and reconnect handshakes, leaving the
// field and sending commands. Handshake failures are thrown as character
// strings that stay valid after the Effectors are gone.
class Effectors {
public:
  explicit Effectors(Communicator& communicator);

  bool enterField();
  bool reenterField();
  bool leaveField();
  // Sends the command's text; a sent command is registered with the world model.
  void sendCommand(Action const& action);

  Communicator& communicator;
  bool fieldEntered;

private:
  // Sends the text every 100 ms until a reply comes or the time-out passes;
  // "" when none came.
  std::string exchangeGreeting(std::string const& text);
  [[noreturn]] static void throwText(std::string const& text);
};

#endif
