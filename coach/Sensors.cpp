/*
 * Takes server messages one at a time from the communicator and turns them into records that the
 * rest of the coach can read. parseSensoryData picks a parser by the message's opening word;
 * sight, hearing and receipts are parsed here, while parameter and player type messages go to the
 * global configuration and player type objects. The parsers walk through the text with string
 * views, cutting off each piece once it is read. A ready flag is raised only after its message was
 * parsed to the end, so it should be checked before the matching record is used.
 */
#include "coach/Sensors.h"

#include "coach/Communicator.h"
#include "coach/Configuration.h"
#include "coach/Globals.h"
#include "coach/PlayerTypes.h"
#include "coach/TextScanner.h"

#include <algorithm>
#include <iostream>

namespace {

using View = std::string_view;
// Passed to substr as a length, this means "up to the end", which parseSeenPlayer relies on for a
// head without a goalie mark.
constexpr std::size_t NONE = View::npos;

bool startsWith(View text, View prefix) { return text.substr(0, prefix.size()) == prefix; }

// The characters from 'begin' up to (not including) 'end'; empty when the range is empty.
View slice(View text, std::size_t begin, std::size_t end) {
  // substr throws when the start lies beyond the end of the text, which a cut-off message could
  // cause; this test returns an empty view instead.
  if (begin >= end || begin >= text.size()) return View();
  return text.substr(begin, end - begin);
}

// Removes the first 'count' characters, or all when there are fewer.
void dropFront(View& text, std::size_t count) { text.remove_prefix(std::min(count, text.size())); }

// The scanner is given a string of its own because a view into the message does not end where the
// word ends.
double numberOf(View word) { return TextScanner::leadingDouble(std::string(word)); }

bool intOf(View word, int& value) { return TextScanner::leadingInt(std::string(word), value); }

}  // namespace

Sensors::Sensors(Communicator& communicator)
    : communicator(communicator), seeTime(0), seenBall(), seenPlayers(), hearTime(0), hearMessage(), receipt(),
      seeInfoReady(false), hearInfoReady(false), receiptReady(false), serverParamReceived(false),
      seeGlobalReceived(false), thinkReceived(false) {}

// True means that a message arrived and was handled, not that it was understood; the ready flags
// tell that.
bool Sensors::waitForNextSenseInfo() {
  std::string const message = communicator.getNextMessage();
  if (message.empty()) return false;
  parseSensoryData(message);
  return true;
}

// None of the opening words is the beginning of another, so the order of the tests does not affect
// the result.
void Sensors::parseSensoryData(std::string const& message) {
  if (startsWith(message, "(see_global")) {
    parseSeeInfo(message);
    // Set even when parsing failed. Only seeInfoReady says whether the contents are usable.
    seeGlobalReceived = true;
  } else if (startsWith(message, "(hear")) {
    parseHearMessage(message);
  } else if (startsWith(message, "(think)")) {
    thinkReceived = true;
  } else if (startsWith(message, "(server_param")) {
    std::cout << "ServerParams received !" << std::endl;
    globalConf.parseServerParameters(message);
    serverParamReceived = true;
  } else if (startsWith(message, "(player_param")) {
    globalPlayerTypes.parsePlayerParamMessage(message);
    std::cout << "PlayerParams received !" << std::endl;
  } else if (startsWith(message, "(player_type")) {
    globalPlayerTypes.parsePlayerTypeMessage(message);
    std::cout << "PlayerType received !" << std::endl;
  } else if (startsWith(message, "(change_player_type")) {
    globalPlayerTypes.parseSubstituteMessage(message);
  } else if (startsWith(message, "(ok")) {
    parseReceipt(message);
  } else if (startsWith(message, "(clang")) {
    std::cout << "clang message received" << std::endl;
  } else if (startsWith(message, "(error")) {
    std::cerr << "Sensors-> Die folgende error-message wurde empfangen : " << message << std::endl;
  } else if (startsWith(message, "(warning")) {
    std::cerr << "Sensors-> Die folgende Warnung wurde empfangen : " << message << std::endl;
  } else {
    std::cerr << "Sensors -> Etwas schreckliches ist in den Sensoren passiert! Die Nachricht ist unbekannt!\n"
              << "Message = " << message << std::endl;
  }
}

// Also withdraws the readiness left by an earlier message, because the player list has been
// cleared or partly refilled by then.
void Sensors::reportSeeFault(char const* words, View text) {
  std::cerr << "Sensors::parseSeeInfo --> Error occured! " << words << text << std::endl;
  seeInfoReady = false;
}

// Expects a text such as (see_global 42 ((g l) -52.5 0) ((g r) 52.5 0) ((b) 1 2 0 0) ((p "A" 1) 3
// 4 0 0 90 -10)). The steps remove the opening word, the time, both goals and the ball, and then
// one player per round. Fields are stored as they are read, so after a fault the time, the ball
// and some players may already be new while seeInfoReady is false.
void Sensors::parseSeeInfo(std::string const& message) {
  seenPlayers.clear();
  View text(message);
  std::size_t blank = text.find(' ');
  if (blank == NONE) return reportSeeFault("message = ", message);
  dropFront(text, blank + 1);
  blank = text.find(' ');
  int time = 0;
  if (blank == NONE || !intOf(text.substr(0, blank), time)) return reportSeeFault("message = ", message);
  seeTime = time;
  dropFront(text, blank + 1);

  // The two goals come first: skip up to the fourth ")" and the character after it.
  std::size_t close = NONE;
  std::size_t from = 0;
  for (int found = 0; found < 4; ++found) {
    close = text.find(')', from);
    if (close == NONE) return reportSeeFault("message = ", message);
    from = close + 1;
  }
  dropFront(text, close + 2);

  // The first bracket closes "(b" and the second closes the whole ball entry. The text handed to
  // the scanner stops before that second bracket, so success is judged by the count of numbers
  // read.
  std::size_t const firstClose = text.find(')');
  std::size_t const ballEnd = firstClose == NONE ? NONE : text.find(')', firstClose + 1);
  if (ballEnd == NONE) return reportSeeFault("message = ", message);
  double values[4] = {0.0, 0.0, 0.0, 0.0};
  int const read = TextScanner::scan(std::string(text.substr(0, ballEnd)), "((b) %lf %lf %lf %lf)",
                                     {&values[0], &values[1], &values[2], &values[3]});
  if (read != 4) {
    std::cerr << "Sensors::parseSeeInfo --> Error occured! n = " << read << " != 4  -  message = " << message
              << std::endl;
    seeInfoReady = false;
    return;
  }
  seenBall.position = Vector(values[0], values[1]);
  seenBall.velocity = Vector(values[2], values[3]);
  // Skips the bracket and the character after it. Without players that character is the message's
  // last bracket, the text becomes empty and the loop below ends at once with a valid, empty list.
  dropFront(text, ballEnd + 2);

  for (;;) {
    std::size_t const open = text.find('(');
    std::size_t const headEnd = text.find(')');
    std::size_t const valuesEnd = headEnd == NONE ? NONE : text.find(')', headEnd + 1);
    // Running out of complete entries is the normal end of the message and the only place where
    // the sight becomes ready.
    if (open == NONE || headEnd == NONE || valuesEnd == NONE) {
      seeInfoReady = true;
      return;
    }
    // For ((p "A" 1) 3 4 0 0 90 -10) the head is p "A" 1 and the values are 3 4 0 0 90 -10, both
    // without their brackets.
    View const head = slice(text, open + 2, headEnd);
    View const playerValues = slice(text, headEnd + 2, valuesEnd);
    dropFront(text, valuesEnd + 2);
    seenPlayerStruct player;
    // One unreadable player makes the whole sight unusable, although the players read before it
    // stay in the list.
    if (parseSeenPlayer(head, playerValues, message, player) != PLAYER_READ) {
      seeInfoReady = false;
      return;
    }
    seenPlayers.push_back(player);
  }
}

// The head holds the team name in quotes, the number and perhaps "goalie". The values hold
// position, velocity, body and neck direction, then optionally a pointing direction and a tackle
// mark. Optional fields that are not sent keep the defaults of the record.
Sensors::PlayerParse Sensors::parseSeenPlayer(View head, View values, std::string const& message,
                                              seenPlayerStruct& player) {
  if (head.empty() || head[0] != 'p') {
    reportSeeFault("Object not a player!  message = ", head);
    return PLAYER_FAULT;
  }
  std::size_t const openQuote = head.find('"');
  std::size_t const closeQuote = openQuote == NONE ? NONE : head.find('"', openQuote + 1);
  if (closeQuote == NONE) {
    reportSeeFault("Player without Teamname!  message = ", head);
    return PLAYER_FAULT;
  }
  player.teamName = std::string(head.substr(openQuote + 1, closeQuote - openQuote - 1));
  dropFront(head, closeQuote + 2);

  std::size_t const blank = head.find(' ');
  // Any other word after the number ends the parsing of the message without a line on the error
  // stream, unlike the faults around it.
  if (blank != NONE && head.substr(blank + 1) != "goalie") return PLAYER_SILENT_END;
  if (!intOf(head.substr(0, blank), player.uniformNumber)) {
    reportSeeFault("message = ", message);
    return PLAYER_FAULT;
  }
  player.goalie = blank != NONE;

  double leading[5] = {0.0, 0.0, 0.0, 0.0, 0.0};
  // Each of these five numbers must be followed by a blank, since the neck direction still has to
  // come.
  for (double& value : leading) {
    std::size_t const end = values.find(' ');
    if (end == NONE) {
      reportSeeFault("values = ", values);
      return PLAYER_FAULT;
    }
    value = numberOf(values.substr(0, end));
    dropFront(values, end + 1);
  }
  player.position = Vector(leading[0], leading[1]);
  player.velocity = Vector(leading[2], leading[3]);
  player.bodyDirection = leading[4];

  // Of the endings, "-10" is the neck alone, "-10 45" adds a pointing direction, "-10 t" a tackle
  // and "-10 45 t" both.
  std::size_t const neckEnd = values.find(' ');
  if (neckEnd == NONE) {
    player.neckDirection = numberOf(values);
    return PLAYER_READ;
  }
  player.neckDirection = numberOf(values.substr(0, neckEnd));
  dropFront(values, neckEnd + 1);
  std::size_t const pointEnd = values.find(' ');
  if (pointEnd != NONE) {
    player.pointingDirection = numberOf(values.substr(0, pointEnd));
    View const rest = values.substr(pointEnd + 1);
    if (rest.empty()) {
      reportSeeFault("tackling expected --> values = ", values);
      return PLAYER_FAULT;
    }
    // Only the first letter of the tackle mark is compared.
    if (rest[0] != 't') {
      reportSeeFault("Player is not tackling! values = ", values);
      return PLAYER_FAULT;
    }
    player.tackling = true;
    return PLAYER_READ;
  }
  if (values.empty()) {
    reportSeeFault("pointto or tacke expected --> values = ", values);
    return PLAYER_FAULT;
  }
  // A single extra word can be either option; the letter t tells a tackle from a number.
  if (values[0] == 't') {
    player.tackling = true;
  } else {
    player.pointingDirection = numberOf(values);
  }
  return PLAYER_READ;
}

// Accepts forms such as (hear 42 referee play_on) and (hear 42 (p "A" 7) "go"). Each step that
// fails falls through to the one report at the end, leaving hearInfoReady and the previous message
// as they were.
void Sensors::parseHearMessage(std::string const& message) {
  View text(message);
  bool understood = false;
  std::size_t blank = text.find(' ');
  if (blank != NONE) {
    dropFront(text, blank + 1);
    blank = text.find(' ');
    int time = 0;
    if (blank != NONE && intOf(text.substr(0, blank), time)) {
      dropFront(text, blank + 1);
      blank = text.find(' ');
      if (blank != NONE) {
        View const sender = text.substr(0, blank);
        dropFront(text, blank + 1);
        if (sender == "referee") {
          understood = parseRefereeMessage(text, time);
        } else if (sender == "(p") {
          // Cutting at the blank leaves "(p" as the sender, so the rest begins with the quoted
          // team name.
          understood = parsePlayerMessage(text, time);
        }
      }
    }
  }
  if (!understood) {
    std::cerr << "Sensors::parseHearMessage --> Die hearmessage sieht merkwuerdig aus : " << message << std::endl;
    return;
  }
  hearInfoReady = true;
}

// Works on local values until everything is read, so a refused message changes nothing. For
// "goal_l_3" it stores the word "goal_l" and 3 goals.
bool Sensors::parseRefereeMessage(View text, int time) {
  std::size_t const close = text.find(')');
  if (close == NONE) return false;
  View word = text.substr(0, close);
  // More than six characters are required because substr(7) below would throw on a shorter word.
  bool const goal = word.size() > 6 && (startsWith(word, "goal_l") || startsWith(word, "goal_r"));
  // Starts from the stored number, so words without a goal count keep the last one. The uniform
  // number of an earlier player message also stays and has no meaning for the referee.
  int goals = hearMessage.goals;
  if (goal && !intOf(word.substr(7), goals)) return false;
  if (goal) word = word.substr(0, 6);
  hearTime = time;
  hearMessage.sender = 0;
  hearMessage.message = std::string(word);
  hearMessage.goals = goals;
  return true;
}

bool Sensors::parsePlayerMessage(View text, int time) {
  std::size_t blank = text.find(' ');
  // The position is unsigned, so without this test blank - 2 would wrap round to a huge length.
  // For "A" in quotes the blank is at 3, and one character from position 1 is the name.
  if (blank == NONE || blank < 2) return false;
  std::string const team(text.substr(1, blank - 2));
  dropFront(text, blank + 1);
  blank = text.find(' ');
  if (blank == NONE || blank < 1) return false;
  int number = 0;
  // The character before the blank is the bracket that closes the sender, so "7)" is read as 7.
  if (!intOf(text.substr(0, blank - 1), number)) return false;
  dropFront(text, blank + 1);
  std::size_t const openQuote = text.find('"');
  std::size_t const closeQuote = openQuote == NONE ? NONE : text.find('"', openQuote + 1);
  hearTime = time;
  hearMessage.sender = team == globalConf.teamName ? 2 : 3;
  hearMessage.uniformNumber = number;
  // A message without quoted text still counts as understood and gets an empty text.
  hearMessage.message =
      closeQuote == NONE ? std::string() : std::string(text.substr(openQuote + 1, closeQuote - openQuote - 1));
  return true;
}

// Handles texts such as (ok say), (ok eye on) and (ok change_player_type 7 3). Only the fields
// belonging to the kind are written; the others keep values from earlier receipts, so kind must be
// looked at first.
void Sensors::parseReceipt(std::string const& message) {
  auto strange = [&message] {
    std::cerr << "Sensors::parseReceipt --> Die Quittung sieht merkwuerdig aus : " << message << std::endl;
  };
  View text(message);
  std::size_t const firstBlank = text.find(' ');
  if (firstBlank == NONE) return strange();
  dropFront(text, firstBlank + 1);
  std::size_t const blank = text.find(' ');
  // A receipt without further words, such as (ok say), has no second blank, and its kind ends at
  // the bracket.
  std::size_t const end = blank != NONE ? blank : text.find(')');
  if (end == NONE) return strange();
  View const kind = text.substr(0, end);
  dropFront(text, end + 1);

  if (kind == "change_player_type") {
    std::size_t const numberEnd = text.find(' ');
    std::size_t const typeEnd = numberEnd == NONE ? NONE : text.find(')', numberEnd + 1);
    int number = 0;
    int type = 0;
    // The order matters: the numbers are read only once both ends are known. They go into local
    // variables first, so a malformed receipt leaves the record unchanged.
    if (typeEnd == NONE || !intOf(text.substr(0, numberEnd), number) ||
        !intOf(slice(text, numberEnd + 1, typeEnd), type)) {
      return strange();
    }
    receipt.kind = 5;
    receipt.uniformNumber = number;
    receipt.playerType = type;
  } else if (kind == "say") {
    receipt.kind = 4;
  } else if (kind == "eye") {
    std::size_t const close = text.find(')');
    View const word = close == NONE ? View() : text.substr(0, close);
    if (close == NONE || (word != "on" && word != "off")) return strange();
    receipt.kind = 2;
    receipt.eyeOn = word == "on";
  } else if (kind == "team_names") {
    // Side 0 looks for the entry of the right team and any other side for that of the left, so
    // playingSide must be set before this message arrives.
    View const entry = globalConf.playingSide == 0 ? "(team r " : "(team l ";
    std::size_t const start = text.find(entry);
    std::size_t const close = start == NONE ? NONE : text.find(')', start + entry.size());
    if (close != NONE) globalConf.opponentTeamName = std::string(slice(text, start + entry.size(), close));
    // Team names only update the configuration, so this returns before receiptReady is raised. If
    // the entry is not found, the stored name stays.
    return;
  } else {
    std::cerr << "Sensors::parseReceipt --> Unknown receipt! Message = " << message << std::endl;
    return;
  }
  receiptReady = true;
}
