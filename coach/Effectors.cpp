/*
 * Runs the coach's conversation with the server from the greeting to the farewell. Entering and
 * re-entering both send a greeting until an answer arrives, check it, store side and player data
 * in globalConf and then pin the sender in the communicator. The flag fieldEntered is set as the
 * last step, so a handshake that throws leaves the field not entered and can be tried again.
 * Sending a command does not check that flag.
 */
#include "coach/Effectors.h"

#include "coach/Action.h"
#include "coach/Communicator.h"
#include "coach/Configuration.h"
#include "coach/Globals.h"
#include "coach/WorldModel.h"

#include <sys/time.h>

#include <ctime>
#include <iostream>

namespace {

// Holds the text of the last thrown failure until the process ends.
std::string& thrownText() {
  static std::string text;
  return text;
}

// Counts full seconds by borrowing one when the microseconds have not caught up: from 10.9 s to
// 12.1 s the difference 2 becomes 1.
long wholeSecondsSince(timeval const& start) {
  timeval now{};
  gettimeofday(&now, nullptr);
  long seconds = static_cast<long>(now.tv_sec - start.tv_sec);
  if (now.tv_usec < start.tv_usec) --seconds;
  return seconds;
}

bool startsWith(std::string const& text, std::string const& prefix) { return text.compare(0, prefix.size(), prefix) == 0; }

}  // namespace

Effectors::Effectors(Communicator& communicator) : communicator(communicator), fieldEntered(false) {}

// The text is copied to static storage first because the caller's string is destroyed while the
// stack unwinds. Handlers must catch char const*, and a later failure overwrites the text of an
// earlier one.
void Effectors::throwText(std::string const& text) {
  thrownText() = text;
  throw thrownText().c_str();
}

std::string Effectors::exchangeGreeting(std::string const& text) {
  communicator.setSocketNonBlock(true);
  timeval start{};
  gettimeofday(&start, nullptr);
  std::string reply;
  // The time-out is in whole seconds and is tested before sending, so a value of 0 sends nothing
  // and yields an empty reply.
  while (wholeSecondsSince(start) < globalConf.communicationTimeout && reply.empty()) {
    std::cout << "--> " << text << "\n";
    if (!communicator.sendMessage(text)) throwText("Anmelden klappt nicht. send(...) will nicht\n");
    timespec pause{0, 100000000};
    nanosleep(&pause, nullptr);
    reply = communicator.getNextMessage();
  }
  communicator.setSocketNonBlock(false);
  std::cout << "<-- " << reply << std::endl;
  return reply;
}

bool Effectors::enterField() {
  if (fieldEntered) {
    std::cerr << "Field already entered. Ignoring command.\n";
    return false;
  }
  std::string const reply =
      exchangeGreeting("(init " + globalConf.teamName + " " + globalConf.coachName + " (version 12))");
  if (reply.empty()) throwText("Server didn't respond");
  if (startsWith(reply, "(error ")) throwText(reply);
  if (reply == "(init l ok)") {
    globalConf.playingSide = 0;
  } else if (reply == "(init r ok)") {
    globalConf.playingSide = 1;
  } else {
    throwText("unexpected init reply: " + reply);
  }
  communicator.pinLastSender();
  fieldEntered = true;
  return true;
}

bool Effectors::reenterField() {
  if (fieldEntered) {
    std::cerr << "Field already entered. Ignoring command.\n";
    return false;
  }
  std::string const reply = exchangeGreeting("(reconnect " + globalConf.teamName + ")" + '\0');
  if (reply.empty()) throwText("Server didn't respond");
  if (startsWith(reply, "(error ") || startsWith(reply, "(can")) throwText(reply);
  std::string const head = "(reconnect ";
  char const side = reply.size() > head.size() ? reply[head.size()] : '\0';
  if (!startsWith(reply, head) || (side != 'l' && side != 'r')) throwText("unexpected init reply: " + reply);
  // The play mode: the word after the side, up to the next ")" or blank.
  std::string word;
  // In "(reconnect r play_on)" the head has 11 characters, so the side is at index 11, the blank
  // at 12 and the word starts at 13.
  std::size_t const wordStart = head.size() + 2;
  if (reply.size() > wordStart && reply[head.size() + 1] == ' ') {
    std::size_t const wordEnd = reply.find_first_of(") \t\n", wordStart);
    word = reply.substr(wordStart, wordEnd == std::string::npos ? std::string::npos : wordEnd - wordStart);
  }
  globalConf.playingSide = side == 'l' ? 0 : 1;
  int const number = globalConf.uniformNumber;
  globalConf.ownPlayerId = number >= 1 && number <= 11 ? static_cast<PLAYER_ID>(number + 11) : UNDEF_PLAYER;
  if (!word.empty()) globalConf.playModeWord = word;
  communicator.pinLastSender();
  fieldEntered = true;
  return true;
}

bool Effectors::leaveField() {
  if (!fieldEntered) {
    std::cerr << "Field not entered. Ignoring command.\n";
    return false;
  }
  // The result of sending is not looked at: the field counts as left even when the farewell could
  // not be sent.
  communicator.sendMessage(Action(BYE, 0).commandString());
  fieldEntered = false;
  return true;
}

void Effectors::sendCommand(Action const& action) {
  std::string const text = action.commandString();
  // An action without text is dropped silently, neither sent nor registered.
  if (text.empty()) return;
  if (communicator.sendMessage(text)) {
    globalWorldModel.registerSentAction(action);
  } else {
    std::cerr << "Effectors::sendCommand --> Error sending action" << std::endl;
  }
}
