#ifndef KIV_PLUGINS_CONDITIONS_CONDITIONPARAMETER_H
#define KIV_PLUGINS_CONDITIONS_CONDITIONPARAMETER_H

#include <initializer_list>
#include <string>

// Reading of behaviour-file parameter values and the error lines of the
// conditions' setParameter, shared by every condition of this library.
class ConditionParameter {
public:
  // strtol base 10: text that is no number gives 0, trailing text is ignored,
  // a value outside the int range ends at INT_MIN or INT_MAX.
  static int toInt(std::string const& value);
  // strtod: text that is no number gives 0, trailing text is ignored.
  static double toDouble(std::string const& value);
  // Position of the value among the words (exact, case-sensitive); -1 if none matches.
  static int wordIndex(std::string const& value, std::initializer_list<char const*> words);

  // "unknown " + kind + " " + word, where kind is usually the class name + "Type".
  static void reportUnknownWord(std::string const& kind, std::string const& word);
  // "unknown Parameter " + name + " in " + className.
  static void reportUnknownParameter(std::string const& name, std::string const& className);
};

#endif
