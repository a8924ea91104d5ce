/*
 * Opens the session with the server, sends commands and says goodbye. initPlayer and initCoach
 * build an init command, let connectWithString repeat it until a reply comes, and parse that reply
 * with a ReplyReader. Only a well-formed reply sets fieldEntered and pins the sender; a failure
 * throws and leaves the flag unset, so another try remains possible. The flag is shared by player
 * and coach, so a second init is refused until leaveField clears it.
 */
#include "server/Effectors.h"

#include "common/UniTime.h"
#include "player/Configuration.h"
#include "player/Log.h"
#include "player/StopSignals.h"
#include "player/ThrownText.h"
#include "server/Action.h"
#include "server/ServerCommunicator.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <ctime>
#include <iostream>

namespace {

// Longest play-mode word taken from an init reply.
constexpr std::size_t maxPlayModeLength = 1023;

// Reads text the way a scanf format does: a blank skips any white space, other
// characters must match one by one.
class ReplyReader {
public:
  // Keeps a reference, so the string must outlive the reader.
  explicit ReplyReader(std::string const& text) : text(text), position(0) {}

  // A blank also matches no white space at all. A mismatch does not rewind the position, so a
  // reader is of no further use after a failure.
  bool literal(char const* expected) {
    for (char const* c = expected; *c != '\0'; ++c) {
      if (*c == ' ') {
        skipBlanks();
      } else if (position < text.size() && text[position] == *c) {
        ++position;
      } else {
        return false;
      }
    }
    return true;
  }

  // Takes the next character as it is, white space included.
  bool character(char& c) {
    if (position >= text.size()) return false;
    c = text[position++];
    return true;
  }

  // An integer in C notation (decimal, octal or hexadecimal, with sign).
  bool integer(long& value) {
    // The position never passes the end of the text, so strtol stops at the terminating null at
    // the latest.
    char const* start = text.c_str() + position;
    char* end = nullptr;
    errno = 0;
    // Base 0 lets the prefix choose the notation: "010" reads as 8 and "0x0b" as 11. Leading white
    // space is skipped.
    value = std::strtol(start, &end, 0);
    if (end == start) return false;
    // An overflowing number still counts as read; the range check in readPlayerInitReply rejects
    // it.
    if (errno == ERANGE) value = value < 0 ? LONG_MIN : LONG_MAX;
    position += static_cast<std::size_t>(end - start);
    return true;
  }

  // Takes letters, digits and underscores. A word longer than maxLength is split there, so the
  // literal expected next fails to match.
  bool word(std::string& result, std::size_t maxLength) {
    std::size_t start = position;
    while (position < text.size() && position - start < maxLength && isWordCharacter(text[position])) {
      ++position;
    }
    if (position == start) return false;
    result = text.substr(start, position - start);
    return true;
  }

private:
  static bool isWordCharacter(char c) {
    // The cast is needed because isalnum is undefined for negative char values.
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_';
  }
  void skipBlanks() {
    while (position < text.size() && std::isspace(static_cast<unsigned char>(text[position])) != 0) {
      ++position;
    }
  }

  std::string const& text;
  std::size_t position;
};

// "(init SIDE NUMBER PLAYMODE)" with side l or r and a uniform number 1 to 11.
bool readPlayerInitReply(std::string const& reply, int& side, int& uniformNumber, std::string& playMode) {
  ReplyReader reader(reply);
  char sideCharacter = '\0';
  long number = 0;
  std::string word;
  // "(init l 7 before_kick_off)" gives side 0, number 7 and that play mode. Text after the closing
  // parenthesis is not looked at.
  if (!reader.literal("(init ") || !reader.character(sideCharacter) || !reader.literal(" ") ||
      !reader.integer(number) || !reader.literal(" ") || !reader.word(word, maxPlayModeLength) ||
      !reader.literal(")")) {
    return false;
  }
  if (sideCharacter != 'l' && sideCharacter != 'r') return false;
  if (number < 1 || number > 11) return false;
  // The outputs are written only after every check, so a rejected reply leaves them untouched.
  side = sideCharacter == 'l' ? 0 : 1;
  uniformNumber = static_cast<int>(number);
  playMode = word;
  return true;
}

// "(init SIDE ok)"
bool readCoachInitReply(std::string const& reply, char& side) {
  ReplyReader reader(reply);
  return reader.literal("(init ") && reader.character(side) && reader.literal(" ok)");
}

// Counts completed seconds: from 10.9 to 12.1 the difference of 2 drops to 1, as the nanoseconds
// have not caught up.
int wholeSecondsSince(UniTime const& start) {
  UniTime now = UniTime::now();
  int seconds = now.seconds - start.seconds;
  if (now.nanoseconds < start.nanoseconds) seconds -= 1;
  return seconds;
}

void sleepBetweenTries() {
  // 100000000 ns are 100 ms. A signal ends nanosleep early and the rest is not slept, so a stop
  // request is noticed at once.
  timespec pause{0, 100000000};
  nanosleep(&pause, nullptr);
}

bool startsWith(std::string const& text, std::string const& prefix) {
  return text.compare(0, prefix.size(), prefix) == 0;
}

}  // namespace

Effectors::Effectors(ServerCommunicator& communicator)
    : serverCommunicator(communicator), fieldEntered(false) {}

// The communicator may already be gone here; nothing to release.
Effectors::~Effectors() {}

std::string Effectors::connectWithString(std::string text, int timeout) {
  std::string reply;
  UniTime start = UniTime::now();
  // With a timeout of 0 or less nothing is sent, and the call ends in the "didn't respond"
  // failure.
  while (wholeSecondsSince(start) < timeout && reply.empty() && !StopSignals::arrived()) {
    std::cout << ">> Effectors::connect: --> " << text << std::endl;
    if (!serverCommunicator.sendMessage(text)) throwText("connect to server failed\n");
    sleepBetweenTries();
    reply = serverCommunicator.getNextMessage();
  }
  // A reply that arrived together with the stop signal still counts; only an empty one is reported
  // as stopped.
  if (reply.empty() && StopSignals::arrived()) {
    throwText("stopped by " + StopSignals::firstName() + " before the server replied\n");
  }
  std::cout << "<< Effectors::connect: <-- " << reply << std::endl;
  if (reply.empty()) throwText("Server didn't respond\n");
  // A refusal is thrown with the server's own words, before the init parsers see it.
  if (startsWith(reply, "(error ") || startsWith(reply, "(can")) throwText(reply);
  return reply;
}

Effectors::initReplyStruct Effectors::initPlayer(int timeout, std::string teamName, int version,
                                                 bool goalie) {
  if (fieldEntered) {
    std::cerr << "EE Field already entered. Ignoring command.\n";
    return initReplyStruct{2, UNDEF_PLAYER, ""};
  }
  // The goalie flag goes inside the outer parentheses: "(init Name (version 12)(goalie))".
  std::string command = "(init " + teamName + " (version " + std::to_string(version) + ")";
  if (goalie) command += "(goalie)";
  command += ")";

  std::string reply = connectWithString(command, timeout);
  int side = 0;
  int uniformNumber = 0;
  std::string playMode;
  if (!readPlayerInitReply(reply, side, uniformNumber, playMode)) {
    throwText("unexpected init reply: " + reply + "\n");
  }
  fieldEntered = true;
  // Must follow the accepted reply directly, while its sender is still the last one.
  serverCommunicator.pinLastSender();
  // Uniform number 7 becomes id 18, in the own team's block 12 to 22; Action::uniformNumber
  // reverses this.
  return initReplyStruct{side, static_cast<PLAYER_ID>(uniformNumber + 11), playMode};
}

bool Effectors::leaveField() {
  if (!fieldEntered) {
    std::cerr << "WW Field not entered. Ignoring command.\n";
    return false;
  }
  // The send result is ignored: the field counts as left even if the datagram could not be sent.
  serverCommunicator.sendMessage("(bye)");
  fieldEntered = false;
  return true;
}

// False means that nothing went out, either because the action has no text or because sending
// failed; only the latter is logged. fieldEntered is not checked.
bool Effectors::sendCommand(Action const& action) {
  std::string text = action.commandString();
  if (text.empty()) return false;
  if (!serverCommunicator.sendMessage(text)) {
    logError("sendCommand", "Error sending action");
    return false;
  }
  return true;
}

bool Effectors::initCoach(int timeout, std::string teamName, std::string name, int version) {
  if (fieldEntered) {
    std::cerr << "EE Field already entered. Ignoring command.\n";
    return false;
  }
  std::string command =
      "(init " + teamName + " " + name + " (version " + std::to_string(version) + "))";
  std::string reply = connectWithString(command, timeout);
  char side = '\0';
  if (!readCoachInitReply(reply, side)) throwText("unexpected init reply: " + reply + "\n");
  fieldEntered = true;
  serverCommunicator.pinLastSender();
  // The coach's side goes into the shared Configuration, whereas initPlayer hands its side back to
  // the caller.
  Configuration::instance()->playingSide = side == 'l' ? 0 : 1;
  return true;
}
