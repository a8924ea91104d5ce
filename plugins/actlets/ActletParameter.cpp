/*
 * Turns the text of behaviour-file parameters into numbers and target ids, and writes the messages
 * for what does not fit. The functions keep no state: an option passes in its own coordinates and
 * target, and setPointParameter changes them in place. Its return value tells the option whether
 * the name was handled or must be looked at further.
 */
#include "plugins/actlets/ActletParameter.h"

#include "player/EnumMap.h"
#include "player/Log.h"
#include "player/Vector.h"

#include <cctype>
#include <cfloat>
#include <climits>
#include <cstdlib>
#include <iostream>

double const ActletParameter::NAME_MARK = DBL_MAX;

double ActletParameter::toDouble(std::string const& value) { return std::strtod(value.c_str(), nullptr); }

int ActletParameter::toInt(std::string const& value) {
  // Where long is wider than int, the value must be clamped before the cast: "3000000000" then
  // ends at INT_MAX.
  long const number = std::strtol(value.c_str(), nullptr, 10);
  if (number > INT_MAX) return INT_MAX;
  if (number < INT_MIN) return INT_MIN;
  return static_cast<int>(number);
}

bool ActletParameter::isName(std::string const& value) {
  // The cast is needed because isalpha is undefined for negative char values. "-5" and an empty
  // text both count as no name.
  return !value.empty() && std::isalpha(static_cast<unsigned char>(value[0])) != 0;
}

VectorTargetId::TargetIdEnum ActletParameter::pointTargetId(std::string const& value) {
  return getEnumFromString<VectorTargetId::TargetIdEnum>(
      value, Target<Vector, VectorTargetId::TargetIdEnum>::theTargetIdMap, "XXX-TargetIdMap");
}

DoubleTargetId::TargetIdEnum ActletParameter::numberTargetId(std::string const& value) {
  return getEnumFromString<DoubleTargetId::TargetIdEnum>(
      value, Target<double, DoubleTargetId::TargetIdEnum>::theTargetIdMap, "XXX-TargetIdMap");
}

void ActletParameter::setPointTargetId(VectorTarget& target, std::string const& value,
                                       std::string const& unknownLead) {
  target.id = pointTargetId(value);
  if (target.id == VectorTargetId::UNKNOWN) writeError(unknownLead + value + "\n");
}

void ActletParameter::setNumberTargetId(DoubleTarget& target, std::string const& value) {
  target.id = numberTargetId(value);
  if (target.id == DoubleTargetId::UNKNOWN) writeError("Unknown TARGET: " + value + "\n");
}

bool ActletParameter::setPointParameter(std::string const& parameterName, std::string const& value, double& x,
                                        double& y, VectorTarget& target, std::string const& unknownLead) {
  if (parameterName == "x") {
    x = toDouble(value);
  } else if (parameterName == "y") {
    y = toDouble(value);
  } else if (parameterName == "targetID") {
    setPointTargetId(target, value, unknownLead);
    return true;
  } else {
    return false;
  }
  // Rebuilt from both coordinates, so x and y may come in either order: starting at (0, 0), x = 10
  // gives (10, 0), then y = 5 gives (10, 5).
  target.value = Vector(x, y);
  return true;
}

void ActletParameter::writePlain(std::string const& text) { std::cerr << text; }

void ActletParameter::writeError(std::string const& text) { logError("setParameter", text); }

std::string ActletParameter::quoted(std::string const& name) { return "\"" + name + "\""; }
