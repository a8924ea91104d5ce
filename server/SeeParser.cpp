/*
 * Breaks see and see_global messages into objects and turns their names and values into ids and
 * player records. takeObject peels one object at a time off the front of the text; its name then
 * goes to landmarkId, lineId or the player-name functions, and its values to one of the value
 * readers. Player values are split at single blanks, because their number decides which fields are
 * present. The reader for see messages keeps what it can, while the one for see_global rejects a
 * malformed player. All functions work only on their arguments.
 */
#include "server/SeeParser.h"

#include "server/PatternParser.h"

#include <algorithm>
#include <iostream>

bool SeeParser::takeObject(std::string& rest, SeenObject& object) {
  std::size_t open = rest.find('(');
  if (open == std::string::npos) return false;
  std::size_t firstClose = rest.find(')', open);
  if (firstClose == std::string::npos) return false;
  std::size_t secondClose = rest.find(')', firstClose + 1);
  if (secondClose == std::string::npos) return false;
  // For "((b) 10 20) ((g r) 5 6)" the first ")" is at 3 and the second at 10, which gives the name
  // "b" and the values "10 20"; 12 characters are dropped. The min calls keep the start from
  // passing the end, so "()" yields an empty name.
  std::size_t nameStart = std::min(open + 2, firstClose);
  object.name = rest.substr(nameStart, firstClose - nameStart);
  std::size_t valuesStart = std::min(firstClose + 2, secondClose);
  object.values = rest.substr(valuesStart, secondClose - valuesStart);
  std::size_t drop = secondClose + 1;
  if (drop < rest.size() && rest[drop] == ' ') ++drop;
  rest.erase(0, drop);
  return true;
}

int SeeParser::landmarkId(std::string const& name) {
  // Guarantees that name[2] exists here and in fieldFlagId.
  if (name.size() < 3) return -1;
  if (name[0] == 'g') {
    return name[2] == 'l' ? 12 : name[2] == 'r' ? 13 : -1;
  }
  return name[0] == 'f' ? fieldFlagId(name) : -1;
}

int SeeParser::fieldFlagId(std::string const& name) {
  switch (name[2]) {
    case 'c':
      // The centre flag has only three characters, so it must be matched before the length check.
      // "f c t" and "f c b" give 1 and 4, between the corner ids of goalLineFlagId.
      if (name == "f c") return 14;
      if (name.size() < 5) return -1;
      return name[4] == 't' ? 1 : name[4] == 'b' ? 4 : -1;
    case 't':
    case 'b':
      return sideFlagId(name[2], name);
    case 'l':
    case 'r':
      return goalLineFlagId(name[2], name);
    case 'g':
    case 'p':
      return goalOrPenaltyFlagId(name[2], name);
    default:
      return -1;
  }
}

// Flags along the top ('t') or bottom ('b') touch line.
int SeeParser::sideFlagId(char side, std::string const& name) {
  if (name.size() < 5) return -1;
  bool top = side == 't';
  if (name[4] == '0') return top ? 51 : 52;
  if (name.size() < 7 || name[6] < '1' || name[6] > '5') return -1;
  // Only the tens digit is used: "f t l 10" has '1' at index 6 and gives 19 + 0, and "f b r 50"
  // gives 34 + 4 = 38. Each side and half takes five consecutive ids.
  int step = name[6] - '1';
  if (name[4] == 'l') return (top ? 19 : 29) + step;
  if (name[4] == 'r') return (top ? 24 : 34) + step;
  return -1;
}

// Corner and goal-line flags of the left ('l') or right ('r') goal line.
int SeeParser::goalLineFlagId(char side, std::string const& name) {
  bool left = side == 'l';
  // Corners are the names without a distance. "f l t" is 0, while the longer "f l t 30" goes on to
  // the step calculation and gives 39 + 2 = 41.
  if (name == (left ? "f l t" : "f r t")) return left ? 0 : 2;
  if (name == (left ? "f l b" : "f r b")) return left ? 3 : 5;
  if (name.size() < 5) return -1;
  if (name[4] == '0') return left ? 53 : 54;
  if (name.size() < 7 || name[6] < '1' || name[6] > '3') return -1;
  int step = name[6] - '1';
  if (name[4] == 't') return (left ? 39 : 45) + step;
  if (name[4] == 'b') return (left ? 42 : 48) + step;
  return -1;
}

// Goal posts ('g') and penalty-area flags ('p').
int SeeParser::goalOrPenaltyFlagId(char kind, std::string const& name) {
  if (name.size() < 7 || (name[4] != 'l' && name[4] != 'r')) return -1;
  bool left = name[4] == 'l';
  char which = name[6];
  if (kind == 'g') {
    // Posts take two ids per side and penalty flags three: "f g r b" gives 17 + 1 = 18, and "f p l
    // c" gives 6 + 1 = 7.
    int base = left ? 15 : 17;
    return which == 't' ? base : which == 'b' ? base + 1 : -1;
  }
  int base = left ? 6 : 9;
  return which == 't' ? base : which == 'c' ? base + 1 : which == 'b' ? base + 2 : -1;
}

int SeeParser::lineId(std::string const& name) {
  if (name.size() < 3) return 5;
  switch (name[2]) {
    case 't': return 0;
    case 'b': return 1;
    case 'l': return 2;
    case 'r': return 3;
    default: return 5;
  }
}

bool SeeParser::readDistanceDirection(std::string const& values, double& distance,
                                      double& direction) {
  // Reading into locals makes the result all or nothing: with only one number present, neither
  // output changes. Values after the second are ignored.
  double first = 0.0;
  double second = 0.0;
  if (PatternParser::scan(values, "%lf %lf", {&first, &second}) != 2) return false;
  distance = first;
  direction = second;
  return true;
}

std::vector<std::string> SeeParser::splitAtBlanks(std::string const& text) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (true) {
    std::size_t blank = text.find(' ', start);
    if (blank == std::string::npos) break;
    parts.push_back(text.substr(start, blank - start));
    start = blank + 1;
  }
  // Runs even for an empty text, so the result has at least one element.
  parts.push_back(text.substr(start));
  return parts;
}

std::vector<std::string> SeeParser::words(std::string const& text) {
  std::vector<std::string> result;
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t start = text.find_first_not_of(" \t\r\n", pos);
    if (start == std::string::npos) break;
    std::size_t end = text.find_first_of(" \t\r\n", start);
    if (end == std::string::npos) end = text.size();
    result.push_back(text.substr(start, end - start));
    pos = end;
  }
  return result;
}

bool SeeParser::splitPlayerName(std::string const& name, std::string& team,
                                std::vector<std::string>& after) {
  std::size_t open = name.find('"');
  if (open == std::string::npos) return false;
  std::size_t close = name.find('"', open + 1);
  if (close == std::string::npos) return false;
  team = name.substr(open + 1, close - open - 1);
  // For p "Team" 3 goalie the team is Team and the remaining words are 3 and goalie. Quoting lets
  // a team name contain blanks.
  after = words(name.substr(close + 1));
  return true;
}

bool SeeParser::readUniformNumber(std::string const& word, int& unum) {
  int number = 0;
  if (!PatternParser::isWholeInt(word, number) || number < 1 || number > 11) return false;
  unum = number;
  return true;
}

bool SeeParser::readNumberSlots(std::vector<std::string> const& words, std::size_t count,
                                double* const slots[]) {
  for (std::size_t i = 0; i < count; ++i) {
    // Slots are filled in order, and those before the first bad word keep their new values. The
    // slots array must hold at least count pointers.
    if (i >= words.size() || !PatternParser::isWholeDouble(words[i], *slots[i])) return false;
  }
  return true;
}

// A word that is the tackle mark (beginning with 't') or else a pointing direction.
void SeeParser::readPointOrTackle(std::string const& word, double& point, bool& tackle, bool& ok) {
  if (!word.empty() && word[0] == 't') {
    tackle = true;
  } else if (!PatternParser::isWholeDouble(word, point)) {
    ok = false;
  }
}

void SeeParser::readPlayerValues(std::string const& values, sensedPlayerStruct& player) {
  std::vector<std::string> const parts = splitAtBlanks(values);
  double* const numbers[] = {&player.distance,   &player.direction,     &player.distChange,
                             &player.dirChange,  &player.bodyDirection, &player.headDirection};
  std::size_t const n = parts.size();
  // Two or six leading numbers may be followed by a pointing direction, a tackle mark, or both in
  // that order. "20 10 90 t" has n = 4 and leading = 2, so 90 is the pointing direction and "t"
  // the mark.
  std::size_t const leading = (n >= 6) ? 6 : 2;
  bool ok = true;
  if (n != 2 && n != 3 && n != 4 && n != 6 && n != 7 && n != 8) {
    // With an unexpected count, up to six leading numbers are still stored before the error is
    // reported.
    readNumberSlots(parts, std::min<std::size_t>(n, 6), numbers);
    ok = false;
  } else {
    ok = readNumberSlots(parts, leading, numbers);
    if (ok && n == leading + 1) readPointOrTackle(parts[leading], player.pointDirection, player.tackle, ok);
    if (ok && n == leading + 2) {
      ok = PatternParser::isWholeDouble(parts[leading], player.pointDirection);
      if (ok && !parts[leading + 1].empty() && parts[leading + 1][0] == 't') {
        player.tackle = true;
      } else if (ok) {
        // Here ok stays true, so the pointing direction is kept and the general error line below
        // is not printed as well.
        std::cerr << "Sensors::parseSeeInfo --> Expected Tackle but no \"t\" found! parameterValues = "
                  << values << std::endl;
      }
    }
  }
  if (!ok) std::cerr << "Sensors::parseSeeInfo --> Error parameterValues = " << values << std::endl;
}

bool SeeParser::readGlobalPlayer(std::string const& name, std::string const& values,
                                 ServerTypes::Coach::seenPlayerStruct& player) {
  if (name.empty() || name[0] != 'p') {
    std::cerr << "Sensors::parseSeeGlobalInfo --> Error occured! Object not a player!  message = "
              << name << std::endl;
    return false;
  }
  // The values are read only when the name was accepted.
  return readGlobalName(name, player) && readGlobalValues(values, player);
}

bool SeeParser::readGlobalName(std::string const& name, ServerTypes::Coach::seenPlayerStruct& player) {
  std::vector<std::string> after;
  if (!splitPlayerName(name, player.team, after)) {
    std::cerr << "Sensors::parseSeeGlobalInfo --> Error occured! Player without Teamname!  message = "
              << name << std::endl;
    return false;
  }
  // A name with nothing after the team is accepted, and the uniform number then keeps its previous
  // value.
  if (!after.empty() && !readUniformNumber(after[0], player.unum)) {
    std::cerr << "Sensors::parseSeeGlobalInfo --> Error occured! uniform number out of range!  message = "
              << name << std::endl;
    return false;
  }
  if (after.size() >= 2) player.goalie = after[1] == "goalie";
  // A second word other than "goalie", or any third word, rejects the player without an error
  // line.
  return after.size() < 2 || (after.size() == 2 && player.goalie);
}

bool SeeParser::readGlobalValues(std::string const& values, ServerTypes::Coach::seenPlayerStruct& player) {
  std::vector<std::string> const parts = splitAtBlanks(values);
  double* const numbers[] = {&player.x, &player.y, &player.vx, &player.vy,
                             &player.bodyDirection, &player.neckDirection};
  std::size_t const n = parts.size();
  char const* error = nullptr;
  // The order of this chain matters: the count is checked before parts[6] and parts[7] are used,
  // and emptiness before their first character. Some conditions also store numbers as they test
  // them, so a rejected player may be partly filled. Exactly six good values match no branch and
  // succeed.
  if (n < 6 || n > 8 || !readNumberSlots(parts, 6, numbers)) {
    error = "Error occured! values = ";
  } else if (n >= 7 && parts[6].empty()) {
    error = "Error occured! pointto or tacke expected --> values = ";
  } else if (n == 7) {
    bool ok = true;
    readPointOrTackle(parts[6], player.pointDirection, player.tackle, ok);
    if (!ok) error = "Error occured! values = ";
  } else if (n == 8 && !PatternParser::isWholeDouble(parts[6], player.pointDirection)) {
    error = "Error occured! values = ";
  } else if (n == 8 && parts[7].empty()) {
    error = "Error occured! tackling expected --> values = ";
  } else if (n == 8 && parts[7][0] != 't') {
    error = "Error occured! Player is not tackling! values = ";
  } else if (n == 8) {
    player.tackle = true;
  }
  if (error != nullptr) {
    std::cerr << "Sensors::parseSeeGlobalInfo --> " << error << values << std::endl;
    return false;
  }
  return true;
}
