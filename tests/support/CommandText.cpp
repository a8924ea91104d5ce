/*
 * Turns the raw command strings of a client into keywords, numbers and groups per cycle.
 * commandKind is the basis: isBodyCommand compares its result with a fixed set of keywords, and
 * bodyCommand applies that test to one cycle's commands.
 */
#include "support/CommandText.h"

#include <cstdlib>
#include <sstream>

std::string commandKind(std::string const& command) {
  if (command.empty() || command[0] != '(') return "";
  std::size_t const end = command.find_first_of(" )", 1);
  // The search starts behind the parenthesis: "(turn_neck 10)" has its first blank at index 10, so
  // 9 characters are taken.
  return command.substr(1, end == std::string::npos ? std::string::npos : end - 1);
}

std::vector<double> commandNumbers(std::string const& command) {
  std::vector<double> numbers;
  if (command.size() < 2 || command[0] != '(') return numbers;
  std::size_t const close = command.find(')');
  std::istringstream words(command.substr(1, close == std::string::npos ? std::string::npos : close - 1));
  std::string word;
  words >> word;
  while (words >> word) {
    char* end = nullptr;
    double const value = std::strtod(word.c_str(), &end);
    // strtod leaves end at the start of a word that begins with no number, so "off" is dropped.
    if (end != word.c_str()) numbers.push_back(value);
  }
  return numbers;
}

bool isBodyCommand(std::string const& command) {
  std::string const kind = commandKind(command);
  return kind == "dash" || kind == "turn" || kind == "kick" || kind == "tackle" || kind == "move" ||
         kind == "catch";
}

std::string bodyCommand(std::vector<std::string> const& commands) {
  for (std::string const& command : commands) {
    if (isBodyCommand(command)) return command;
  }
  return "";
}

std::vector<std::vector<std::string>> commandCycles(std::vector<std::string> const& texts) {
  // Starting with one empty cycle keeps back() valid before the first "(done)".
  std::vector<std::vector<std::string>> cycles(1);
  bool playing = false;
  for (std::string const& text : texts) {
    if (!playing) {
      playing = text == "(synch_see)";
    } else if (text == "(done)") {
      cycles.emplace_back();
    } else {
      cycles.back().push_back(text);
    }
  }
  return cycles;
}
