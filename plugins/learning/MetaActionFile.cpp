/*
 * Reads and writes meta-actions as text, one per line, and keeps the table that ties type names to
 * enum values. Reading passes each usable line to the parser, which creates an action or logs why
 * it refused the line, so one bad line does not stop the rest. Writing gathers the actions of a
 * value function or takes a given list, and both ways end in the same routine. The name map has to
 * be filled before the first line is parsed.
 */
#include "plugins/learning/MetaAction.h"

#include "player/EnumMap.h"
#include "player/Log.h"
#include "vantor/ActionValueFunction.h"

#include <cctype>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iostream>

namespace {

// The position of a name is its enum value: both the map and the output operator rely on it, so a
// new type needs the same place in the enum, here and in TYPE_COUNT.
char const* const TYPE_NAMES[] = {"DASH",          "DASH_MAX",           "KICK_POSITION",
                                  "KICK_POSITION_ADVANCED", "KICK_POSITION_ADVANCED_SCALE",
                                  "KICK_VELOCITY", "KICK_VELOCITY_SCALE", "KICK_ALIGN",
                                  "KICK_ALIGN_ADVANCED",    "KICK_ALIGN_SCALE"};
int const TYPE_COUNT = 10;

// Longest type-name word read from a line; a longer word is no type name.
int const WORD_LENGTH = 31;
int const LINE_BUFFER = 128;

std::string systemError(int number) {
  return "  errno = " + std::to_string(number) + "  -  " + std::strerror(number);
}

// The letters tell the cases apart: a for no word, b for a dash without its number, c for a kick
// without two numbers, d for an unknown type.
void reportIllegalLine(char const* line, char reason) {
  logError("readMetaActionFile",
           std::string("Illegal line: (") + line + ") in metaActionFile (" + reason + ")");
}

// Index of a type name, -1 for any other word.
int typeIndexOf(char const* word) {
  for (int i = 0; i < TYPE_COUNT; ++i) {
    if (std::strcmp(word, TYPE_NAMES[i]) == 0) return i;
  }
  return -1;
}

// One action from a line, or null after its error line.
MetaAction const* parseLine(char const* line) {
  char word[WORD_LENGTH + 1] = {0};
  int wordEnd = 0;
  // The width 31 has to match WORD_LENGTH. The %n gives the offset behind the word, including
  // leading blanks, and does not count in the result, so success is 1.
  if (std::sscanf(line, "%31s%n", word, &wordEnd) != 1) {
    reportIllegalLine(line, 'a');
    return nullptr;
  }
  char const next = line[wordEnd];
  // A word cut at 31 characters is followed by another letter and is refused here. The cast is
  // needed because isspace is undefined for negative char values.
  bool const wholeWord = next == '\0' || std::isspace(static_cast<unsigned char>(next));
  int const index = wholeWord ? typeIndexOf(word) : -1;
  if (index < 0) {
    reportIllegalLine(line, 'd');
    return nullptr;
  }
  auto const type = getEnumFromString(std::string(word), MetaAction::theMetaActionTypeMap,
                                      "MetaAction::theMetaActionTypeMap");
  // The %f conversion needs float targets. A 0.6 is therefore held only to float precision, but
  // the six digits the stream writes give 0.6 again.
  float first = 0.0f;
  float second = 0.0f;
  char const* numbers = line + wordEnd;
  if (MetaAction::isDashType(type)) {
    if (std::sscanf(numbers, "%f", &first) != 1) {
      reportIllegalLine(line, 'b');
      return nullptr;
    }
    return new MetaAction(type, first, 0.0);
  }
  if (std::sscanf(numbers, "%f %f", &first, &second) != 2) {
    reportIllegalLine(line, 'c');
    return nullptr;
  }
  return new MetaAction(type, first, second);
}

}  // namespace

std::map<std::string, MetaAction::metaActionType> MetaAction::theMetaActionTypeMap;

// Filled when the plug-in is loaded, after the map above (same unit, so in order).
static bool const theMetaActionTypeMapReady = MetaAction::initMetaActionTypeMap();

bool MetaAction::initMetaActionTypeMap() {
  std::cout << ">> MetaAction::initMetaActionTypeMap() ";
  for (int i = 0; i < TYPE_COUNT; ++i) {
    // Assigning by key makes a second call harmless: it sets the same ten entries again.
    theMetaActionTypeMap[TYPE_NAMES[i]] = static_cast<metaActionType>(i);
  }
  std::cout << "[" << theMetaActionTypeMap.size() << " MetaActionTypes]" << std::endl;
  return true;
}

char* MetaAction::readLine(FILE* file) {
  static char buffer[LINE_BUFFER];
  if (file == nullptr) return nullptr;
  while (std::fgets(buffer, LINE_BUFFER, file) != nullptr) {
    // Only the first character is tested, so a line of blanks is returned and the parser rejects
    // it with reason a.
    if (buffer[0] != '#' && buffer[0] != '\n') return buffer;
  }
  return nullptr;
}

std::vector<MetaAction const*> MetaAction::readMetaActionFile(std::string path) {
  std::vector<MetaAction const*> actions;
  std::cout << ". load MetaActionList from file: " << path << std::endl;
  FILE* file = std::fopen(path.c_str(), "r");
  if (file == nullptr) {
    // Saved at once, because building the message or logging it may change errno.
    int const number = errno;
    logError("readMetaActionFile", "Can't open metaActionFile " + path + systemError(number));
    return actions;
  }
  for (char const* line = readLine(file); line != nullptr; line = readLine(file)) {
    MetaAction const* action = parseLine(line);
    if (action != nullptr) actions.push_back(action);
  }
  if (std::fclose(file) != 0) {
    int const number = errno;
    logError("readMetaActionFile", "fclose errno = " + std::to_string(number) + "  -  " + std::strerror(number));
    // The actions are already parsed, so a failed close is logged but does not discard them.
    return actions;
  }
  std::cout << ". loaded " << actions.size() << " metaActions" << std::endl;
  return actions;
}

int MetaAction::writeMetaActionFile(std::string path, ActionValueFunction* valueFunction) {
  std::vector<MetaAction const*> actions;
  if (valueFunction != nullptr) {
    for (int i = 0; i < valueFunction->nActions && i < static_cast<int>(valueFunction->actions.size()); ++i) {
      // The cast gives null for null entries and for actions of another class, and both are left
      // out of the file.
      auto const* action = dynamic_cast<MetaAction const*>(valueFunction->actions[static_cast<std::size_t>(i)]);
      if (action != nullptr) actions.push_back(action);
    }
  }
  return writeActions(path, actions);
}

int MetaAction::writeMetaActionFile(std::string path, std::vector<MetaAction const*> actions) {
  return writeActions(path, actions);
}

int MetaAction::writeActions(std::string const& path, std::vector<MetaAction const*> const& actions) {
  std::cout << ". write ActionList to file: " << path << std::endl;
  // Opening truncates, so the old content is gone before the first action is written.
  std::ofstream out(path.c_str(), std::ios::out | std::ios::trunc);
  if (!out.is_open()) {
    logError("writeMetaActionFile", "unable to write to " + path);
    return 0;
  }
  out << "# metaActionFile generated by agent\n";
  int count = 0;
  for (MetaAction const* action : actions) {
    if (action == nullptr) continue;
    out << *action << '\n';
    // Hands each line to the system at once, so the lines so far do not wait in the stream's
    // buffer.
    out.flush();
    ++count;
  }
  out.close();
  // A write that did not reach the file must not count as written.
  if (out.fail()) {
    logError("writeMetaActionFile", "unable to write to " + path);
    return 0;
  }
  std::cout << ". wrote " << count << " metaActions" << std::endl;
  return count;
}

std::ostream& operator<<(std::ostream& out, MetaAction const& action) {
  if (!MetaAction::isKnownType(action.type)) {
    // The leading # makes this a comment line, which readLine skips when the file is loaded again.
    return out << "# unhandled MetaActionType: " << static_cast<int>(action.type);
  }
  out << TYPE_NAMES[action.type] << " \t" << action.value1;
  if (!MetaAction::isDashType(action.type)) out << " \t" << action.value2;
  return out;
}
