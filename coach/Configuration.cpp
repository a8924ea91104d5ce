/*
 * Fills the coach's options from three sources: built-in defaults, the configuration file and the
 * server's parameter message. Two tables, built from the option lists, map an option's name to the
 * address of its member, its type and its default; strings have a table of their own, which is
 * searched first. The constructor stores the defaults, and both readers look names up in the same
 * tables, so a later source overwrites an earlier one. File lines are first joined and cleaned by
 * readLine, while the server message is cut into its bracketed groups. The two readers differ in
 * how they treat booleans, strings and bad numbers.
 */
#include "coach/Configuration.h"

#include "coach/Globals.h"
#include "coach/PlayerTypes.h"
#include "coach/TextScanner.h"

#include <strings.h>

#include <climits>
#include <cstring>
#include <iostream>

namespace {

// The longest logical line that fits the line buffer with its closing NUL.
constexpr std::size_t MAX_LINE_LENGTH = Configuration::LINE_BUFFER_SIZE - 1;

// One physical line of a file: at most MAX_LINE_LENGTH + 1 characters are kept
// (enough to tell that a line is too long), the line feed included.
struct PhysicalLine {
  std::string text;
  bool truncated = false;
  bool continues = false;  // ends with a backslash and a line feed
};

// Consumes the whole line even when it is too long, so the next call starts on a new line. False
// means the end of the file with nothing read; a last line without a line feed still counts.
bool readPhysicalLine(FILE* file, PhysicalLine& line) {
  line = PhysicalLine();
  char last = '\0';
  bool any = false;
  for (int c = std::getc(file); c != EOF; c = std::getc(file)) {
    any = true;
    if (line.text.size() <= MAX_LINE_LENGTH) {
      line.text.push_back(static_cast<char>(c));
    } else {
      line.truncated = true;
    }
    if (c == '\n') {
      // The previous character is tracked apart from the kept text, so the test also works on a
      // truncated line. A carriage return between backslash and line feed prevents the
      // continuation.
      line.continues = last == '\\';
      break;
    }
    last = static_cast<char>(c);
  }
  return any;
}

// The words of a line as "%s" reads them.
std::vector<std::string> wordsOf(char const* line, std::size_t count) {
  std::vector<std::string> words;
  char const* at = line;
  while (words.size() < count) {
    while (*at != '\0' && TextScanner::isBlank(*at)) ++at;
    if (*at == '\0') break;
    char const* start = at;
    while (*at != '\0' && !TextScanner::isBlank(*at)) ++at;
    words.emplace_back(start, at);
  }
  return words;
}

// The text after the first word of a line.
char const* afterFirstWord(char const* line) {
  char const* at = line;
  while (*at != '\0' && TextScanner::isBlank(*at)) ++at;
  while (*at != '\0' && !TextScanner::isBlank(*at)) ++at;
  return at;
}

// Case is ignored, and any other word, "true" and "1" included, means false.
bool isTrueWord(std::string const& word) {
  return strcasecmp(word.c_str(), "yes") == 0 || strcasecmp(word.c_str(), "on") == 0;
}

void reportIllegalLine(char const* line) { std::cerr << "Illegal line: (" << line << ")\n"; }

void reportUnreadParameter(std::string const& name, std::string const& value) {
  std::cerr << "Configuration -> Parameter konnte nicht gelesen werden! (evtl. unbekannt)\n"
            << "  Parametername = " << name << "\n"
            << "  Parametervalue = " << value << std::endl;
}

void reportUnhandledType(int type) {
  std::cerr << "Configuration --> Parameter of Type " << type << " not handled!" << std::endl;
}

char const* skipBlanks(char const* at) {
  while (*at != '\0' && TextScanner::isBlank(*at)) ++at;
  return at;
}

// Key, element count and the rest of an array line ("%s %d %[^\n]").
bool readArrayHead(char const* line, std::string& key, int& count, std::string& rest) {
  // On false the output arguments may already be partly filled. Both scanners then return before
  // clearing their target, so the old array survives.
  std::vector<std::string> const words = wordsOf(line, 1);
  if (words.empty()) return false;
  key = words[0];
  char const* at = afterFirstWord(line);
  char const* end = nullptr;
  if (TextScanner::readInt(at, count, &end) != TextScanner::NUMBER_READ) return false;
  at = skipBlanks(end);
  char const* restEnd = at;
  while (*restEnd != '\0' && *restEnd != '\n') ++restEnd;
  if (restEnd == at) return false;
  rest.assign(at, restEnd);
  // A negative count must be refused here, because the scanners cast it to size_t, where -1 would
  // become a huge limit.
  return count >= 0;
}

}  // namespace

Configuration::Configuration()
    : configFileName("coach.conf"),
      teamName("Velmora"),
      coachName(""),
      opponentTeamName(""),
      host("localhost"),
      reconnect(false),
      uniformNumber(INT_MAX),
      numberOfOwnPlayers(11),
      numberOfOpponents(11),
      ownPlayerId(UNDEF_PLAYER),
      playingSide(2),
      playModeWord("before_kick_off"),
      maxPlayerCount(22),
      sayFormation(false),
      lineBuffer() {
  // The tables carry the addresses of this object's own members, so the loop can set every
  // registered option without naming it, and a new entry in an option list gets its default with
  // no change here.
  StringOptionMap strings = getStringOptionMap();
  OptionMap options = getOptionMap();
  for (OptionMap::iterator entry = options.begin(); entry != options.end(); ++entry) {
    double const value = entry->second.second;
    switch (getOptionType(entry)) {
      case PARAM_INT:
        *getIntPtr(entry) = static_cast<int>(value);
        break;
      case PARAM_DOUBLE:
        *getDoublePtr(entry) = value;
        break;
      case PARAM_BOOL:
        *getBoolPtr(entry) = value != 0.0;
        break;
      case PARAM_VECTOR:
        *getVectorPtr(entry) = Vector();
        break;
      // For the array types the number in the table is the length, not an element: 3 would give
      // three default vectors.
      case PARAM_VECTOR_ARRAY:
        *static_cast<std::vector<Vector>*>(entry->second.first.first) =
            std::vector<Vector>(static_cast<std::size_t>(value), Vector());
        break;
      case PARAM_INT_ARRAY:
        *static_cast<std::vector<int>*>(entry->second.first.first) =
            std::vector<int>(static_cast<std::size_t>(value), 0);
        break;
      default:
        // Thrown as a plain string literal, so a handler has to catch char const* and not
        // std::exception.
        throw "Unknown Parametertype";
    }
  }
  for (auto& entry : strings) *entry.second.first = entry.second.second;
}

Configuration::OptionMap Configuration::getOptionMap() {
  OptionMap options;
// The key is the member's own name turned into text, so renaming a member also renames the option
// in the file and in the server message.
#define KIV_COACH_REGISTER_INT(name, value) options[#name] = {{&name, PARAM_INT}, value};
#define KIV_COACH_REGISTER_DOUBLE(name, value) options[#name] = {{&name, PARAM_DOUBLE}, value};
#define KIV_COACH_REGISTER_BOOL(name, value) options[#name] = {{&name, PARAM_BOOL}, (value) ? 1.0 : 0.0};
  KIV_COACH_INT_OPTIONS(KIV_COACH_REGISTER_INT)
  KIV_COACH_DOUBLE_OPTIONS(KIV_COACH_REGISTER_DOUBLE)
  KIV_COACH_BOOL_OPTIONS(KIV_COACH_REGISTER_BOOL)
#undef KIV_COACH_REGISTER_INT
#undef KIV_COACH_REGISTER_DOUBLE
#undef KIV_COACH_REGISTER_BOOL
  return options;
}

Configuration::StringOptionMap Configuration::getStringOptionMap() {
  StringOptionMap strings;
#define KIV_COACH_REGISTER_STRING(name, value) strings[#name] = {&name, value};
  KIV_COACH_STRING_OPTIONS(KIV_COACH_REGISTER_STRING)
#undef KIV_COACH_REGISTER_STRING
  return strings;
}

// This cast and its siblings below are unchecked: call them only for an entry whose getOptionType
// matches, or memory of another type is overwritten.
int* Configuration::getIntPtr(OptionMap::iterator entry) { return static_cast<int*>(entry->second.first.first); }

double* Configuration::getDoublePtr(OptionMap::iterator entry) {
  return static_cast<double*>(entry->second.first.first);
}

bool* Configuration::getBoolPtr(OptionMap::iterator entry) { return static_cast<bool*>(entry->second.first.first); }

Vector* Configuration::getVectorPtr(OptionMap::iterator entry) {
  return static_cast<Vector*>(entry->second.first.first);
}

Configuration::PARAM_TYPE Configuration::getOptionType(OptionMap::iterator entry) {
  return entry->second.first.second;
}

// Returns the next logical line, or null at the end of the file. The result lies in lineBuffer and
// is valid only until the next call.
char* Configuration::readLine(FILE* file) {
  for (;;) {
    std::string logical;
    bool tooLong = false;
    bool gathered = false;
    PhysicalLine physical;
    for (;;) {
      if (!readPhysicalLine(file, physical)) break;
      // text[0] exists, since a successful read holds at least one character. These lines are
      // skipped between continued pieces too, so a comment in the middle of a continued entry does
      // not end it.
      if (physical.text[0] == '#' || physical.text[0] == '\n') continue;
      gathered = true;
      if (!tooLong) {
        logical += physical.text;
        // The two extra characters leave room for the backslash and line feed that a join removes
        // again.
        tooLong = physical.truncated || logical.size() > MAX_LINE_LENGTH + 2;
      }
      // An overlong entry is still followed through its continuations, so that its remaining
      // pieces are not taken for lines of their own.
      if (physical.continues && (tooLong || logical.size() > 1)) {
        // Drops the backslash and line feed without putting in a blank: "size: 1\" followed by "2"
        // becomes "size: 12".
        if (!tooLong) logical.resize(logical.size() - 2);
        continue;
      }
      break;
    }
    if (!gathered) return nullptr;
    if (tooLong || logical.size() > MAX_LINE_LENGTH) {
      std::cerr << "Illegal line: longer than " << MAX_LINE_LENGTH << " characters, skipped" << std::endl;
      continue;
    }
    // Only the first colon turns into a blank, so "host: a:b" keeps the second one. In a line
    // without a colon after the key, a colon inside the value is the one replaced.
    std::size_t const colon = logical.find(':');
    if (colon != std::string::npos) logical[colon] = ' ';
    std::memcpy(lineBuffer, logical.c_str(), logical.size() + 1);
    return lineBuffer;
  }
}

// A file that cannot be opened costs only a warning, and the values set so far remain.
void Configuration::readConfigurationFile() {
  OptionMap options = getOptionMap();
  StringOptionMap strings = getStringOptionMap();
  FILE* file = std::fopen(configFileName.c_str(), "r");
  if (file == nullptr) {
    std::cerr << "WARNING: Can't open config file " << configFileName << std::endl;
    return;
  }
  for (char* line = readLine(file); line != nullptr; line = readLine(file)) {
    applyConfigurationLine(line, options, strings);
  }
  std::fclose(file);
}

void Configuration::applyConfigurationLine(char const* line, OptionMap& options, StringOptionMap& strings) {
  std::vector<std::string> const words = wordsOf(line, 2);
  // Happens for a line of blanks only, as readLine skips just those that begin with "#" or a line
  // feed. An indented "#" therefore arrives here as a key.
  if (words.empty()) {
    reportIllegalLine(line);
    return;
  }
  std::string const& key = words[0];
  StringOptionMap::iterator text = strings.find(key);
  // A string option takes only the second word, so a value with blanks ends at its first blank.
  if (text != strings.end()) {
    if (words.size() < 2) {
      reportIllegalLine(line);
      return;
    }
    *text->second.first = words[1];
    return;
  }
  OptionMap::iterator entry = options.find(key);
  if (entry == options.end()) {
    std::cerr << "Illegal line in config file (" << key << ")\n";
    return;
  }
  char const* value = afterFirstWord(line);
  switch (getOptionType(entry)) {
    case PARAM_INT: {
      int number = 0;
      // An unreadable number leaves the option at its former value, without a message.
      if (TextScanner::readInt(value, number) == TextScanner::NUMBER_READ) *getIntPtr(entry) = number;
      break;
    }
    case PARAM_DOUBLE: {
      double number = 0.0;
      if (TextScanner::readDouble(value, number) == TextScanner::NUMBER_READ) *getDoublePtr(entry) = number;
      break;
    }
    case PARAM_BOOL:
      if (words.size() < 2) {
        reportIllegalLine(line);
        return;
      }
      *getBoolPtr(entry) = isTrueWord(words[1]);
      break;
    case PARAM_VECTOR: {
      double x = 0.0;
      double y = 0.0;
      if (TextScanner::scan(value, " (%lf, %lf)", {&x, &y}) == 2) *getVectorPtr(entry) = Vector(x, y);
      break;
    }
    case PARAM_VECTOR_ARRAY:
      // The scanner gets the whole line because it reads the key and count itself; it does not
      // write through the pointer.
      scanArrayOfVector(const_cast<char*>(line), static_cast<std::vector<Vector>*>(entry->second.first.first));
      break;
    case PARAM_INT_ARRAY:
      scanArrayOfInt(const_cast<char*>(line), static_cast<std::vector<int>*>(entry->second.first.first));
      break;
    default:
      reportUnhandledType(getOptionType(entry));
      break;
  }
}

// Once the head is read the old content is gone, even if too few elements follow. The result is 1
// for a bad head or a half-given element, 2 when the count is reached, and otherwise what the last
// scan gave: "key 3 (1,2) (3,4)" stores two vectors, reports the shortage and also returns 2.
int Configuration::scanArrayOfVector(char* line, std::vector<Vector>* target) {
  std::string key;
  int count = 0;
  std::string rest;
  if (!readArrayHead(line, key, count, rest)) return 1;
  target->clear();
  int lastRead = 0;
  for (;;) {
    double x = 0.0;
    double y = 0.0;
    lastRead = TextScanner::scan(rest, "(%lf,%lf)", {&x, &y});
    if (lastRead == 1) {
      std::cerr << "Incomplete element given for array " << key << std::endl;
      return 1;
    }
    if (lastRead == 0) break;
    // Tested before storing, so with count 2 and three elements given the first two are kept and
    // the third is reported.
    if (target->size() >= static_cast<std::size_t>(count)) {
      std::cerr << "Too many elements given for array " << key << std::endl;
      break;
    }
    target->push_back(Vector(x, y));
    std::size_t const close = rest.find(')');
    std::string const after = rest.substr(close + 1);
    std::size_t const next = after.find_first_not_of(" \t\n\r\v\f");
    if (next == std::string::npos) break;
    rest = after.substr(next);
  }
  if (target->size() >= static_cast<std::size_t>(count)) return 2;
  std::cerr << "Not enough elements given for array " << key << std::endl;
  return lastRead;
}

// Works like scanArrayOfVector, but moves a pointer through rest instead of shortening it, so rest
// must stay unchanged during the loop.
int Configuration::scanArrayOfInt(char* line, std::vector<int>* target) {
  std::string key;
  int count = 0;
  std::string rest;
  if (!readArrayHead(line, key, count, rest)) return 1;
  target->clear();
  int lastRead = 0;
  char const* at = rest.c_str();
  for (;;) {
    int element = 0;
    char const* end = nullptr;
    lastRead = TextScanner::readInt(at, element, &end, 0) == TextScanner::NUMBER_READ ? 1 : 0;
    if (lastRead == 0) break;
    if (target->size() >= static_cast<std::size_t>(count)) {
      std::cerr << "Too many elements given for array " << key << std::endl;
      break;
    }
    target->push_back(element);
    at = skipBlanks(end);
    if (*at == '\0') break;
  }
  if (target->size() >= static_cast<std::size_t>(count)) return 2;
  std::cerr << "Not enough elements given for array " << key << std::endl;
  return lastRead;
}

// Skips the first word, then takes each group up to its first ")". In "(server_param (half_time
// 300))" the search starts behind the first blank, finds the name half_time with the value 300,
// and ends at the last bracket because no "(" follows.
void Configuration::parseServerParameters(std::string const& message) {
  OptionMap options = getOptionMap();
  StringOptionMap strings = getStringOptionMap();
  std::size_t const firstBlank = message.find(' ');
  std::size_t at = firstBlank == std::string::npos ? message.size() : firstBlank + 1;
  // Every pass consumes at least one group; a "(" without ")" ends the parse.
  for (;;) {
    std::size_t const open = message.find('(', at);
    if (open == std::string::npos) break;
    std::size_t const close = message.find(')', open);
    if (close == std::string::npos) break;
    std::size_t const blank = message.find(' ', open);
    // A blank behind the closing bracket belongs to a later group: in "(a)(b 1)" the name a has no
    // value and is reported.
    if (blank == std::string::npos || blank > close) {
      reportUnreadParameter(message.substr(open + 1, close - open - 1), "");
    } else {
      applyServerParameter(message.substr(open + 1, blank - open - 1), message.substr(blank + 1, close - blank - 1),
                           options, strings);
    }
    at = close + 1;
  }
  // Must stay behind the loop, when all parameters are stored; it also runs if the message held
  // none.
  globalPlayerTypes.init();
}

// Unlike in the file, a string option receives the whole value, blanks included.
void Configuration::applyServerParameter(std::string const& name, std::string const& value, OptionMap& options,
                                         StringOptionMap& strings) {
  StringOptionMap::iterator text = strings.find(name);
  if (text != strings.end()) {
    *text->second.first = value;
    return;
  }
  OptionMap::iterator entry = options.find(name);
  if (entry == options.end()) {
    reportUnreadParameter(name, value);
    return;
  }
  switch (getOptionType(entry)) {
    case PARAM_INT: {
      int number = 0;
      TextScanner::NumberStatus const status = TextScanner::readInt(value.c_str(), number);
      // A text without a number is stored too, with number as readInt left it from its start at 0;
      // the file reader leaves the option alone in that case. Any other status changes nothing.
      if (status == TextScanner::NUMBER_READ || status == TextScanner::NO_NUMBER) *getIntPtr(entry) = number;
      break;
    }
    case PARAM_DOUBLE: {
      double number = 0.0;
      TextScanner::NumberStatus const status = TextScanner::readDouble(value.c_str(), number);
      if (status == TextScanner::NUMBER_READ || status == TextScanner::NO_NUMBER) *getDoublePtr(entry) = number;
      break;
    }
    // Only the exact text "1" is true here; the file's words "yes" and "on" give false.
    case PARAM_BOOL:
      *getBoolPtr(entry) = value == "1";
      break;
    default:
      std::cerr << "Configuration --> Parameter of Type " << getOptionType(entry) << " not handled!\n";
      break;
  }
}
