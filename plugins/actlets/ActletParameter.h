#ifndef KIV_PLUGINS_ACTLETS_ACTLETPARAMETER_H
#define KIV_PLUGINS_ACTLETS_ACTLETPARAMETER_H

#include "formation/DoubleTarget.h"
#include "formation/VectorTarget.h"

#include <string>

// Reading of behaviour-file parameter values and the lines that the basic
// options' setParameter writes, shared by every option of this library.
class ActletParameter {
public:
  // strtod: text that is no number gives 0, trailing text is ignored.
  static double toDouble(std::string const& value);
  // strtol base 10: text that is no number gives 0, trailing text is ignored,
  // a value outside the int range ends at INT_MIN or INT_MAX.
  static int toInt(std::string const& value);
  // A value that starts with a letter names something; anything else is a number.
  static bool isName(std::string const& value);

  // Point-target id of a name (the look-up reports an unknown one and gives
  // the map's alphabetically first id).
  static VectorTargetId::TargetIdEnum pointTargetId(std::string const& value);
  // Number-target id of a name, likewise.
  static DoubleTargetId::TargetIdEnum numberTargetId(std::string const& value);

  // The text as it stands on stderr, unflushed.
  static void writePlain(std::string const& text);
  // The player's error line of setParameter, flushed.
  static void writeError(std::string const& text);
  // '"' + name + '"', the form in which the lines quote a parameter name.
  static std::string quoted(std::string const& name);

  // "targetID": the id of the name goes into the target, whatever it is; a name
  // that gives UNKNOWN also writes the error line unknownLead + value + a line break.
  static void setPointTargetId(VectorTarget& target, std::string const& value, std::string const& unknownLead);
  // A number-target name, likewise with the line "Unknown TARGET: " + value.
  static void setNumberTargetId(DoubleTarget& target, std::string const& value);

  // The point parameters of an option that goes for a target: "x" and "y" set one
  // coordinate of the fixed point and put the point into the target's value,
  // "targetID" sets its id as setPointTargetId does. False, with nothing changed,
  // for any other name.
  static bool setPointParameter(std::string const& parameterName, std::string const& value, double& x, double& y,
                                VectorTarget& target, std::string const& unknownLead);

  // The largest finite double: "use the name instead of the number".
  static double const NAME_MARK;
};

#endif
