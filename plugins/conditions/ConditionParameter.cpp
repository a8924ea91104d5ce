/*
 * Turns parameter text into numbers or word positions and logs what a condition does not know; bad
 * text never throws here.
 */
#include "plugins/conditions/ConditionParameter.h"

#include "player/Log.h"

#include <climits>
#include <cstdlib>

int ConditionParameter::toInt(std::string const& value) {
  long const number = std::strtol(value.c_str(), nullptr, 10);
  // A long can be wider than an int, so the value is clamped before the cast. "12abc" gives 12 and
  // text without a number gives 0.
  if (number > INT_MAX) return INT_MAX;
  if (number < INT_MIN) return INT_MIN;
  return static_cast<int>(number);
}

double ConditionParameter::toDouble(std::string const& value) { return std::strtod(value.c_str(), nullptr); }

// Callers store the index as their enum value, so the words must be listed in enum order; the
// match is exact, including case.
int ConditionParameter::wordIndex(std::string const& value, std::initializer_list<char const*> words) {
  int index = 0;
  for (char const* word : words) {
    if (value == word) return index;
    ++index;
  }
  return -1;
}

void ConditionParameter::reportUnknownWord(std::string const& kind, std::string const& word) {
  logError("setParameter", "unknown " + kind + " " + word);
}

void ConditionParameter::reportUnknownParameter(std::string const& name, std::string const& className) {
  logError("setParameter", "unknown Parameter " + name + " in " + className);
}
