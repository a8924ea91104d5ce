#ifndef KIV_COACH_TEXTSCANNER_H
#define KIV_COACH_TEXTSCANNER_H

#include <string>
#include <vector>

// Bounded readers of numbers and scan patterns for the coach's parsers.
// Nothing is read past the end of a text, no number overflows, and no value
// that is not a finite number is ever stored.
class TextScanner {
public:
  enum NumberStatus { NUMBER_READ, NO_NUMBER, OUT_OF_RANGE };

  // After white space: an optional sign and digits (base 10, or 0 for the
  // decimal, octal and hexadecimal forms of "%i"). OUT_OF_RANGE when the value
  // does not fit an int; value is set only for NUMBER_READ. 'end' (optional)
  // receives the first character after the number.
  static NumberStatus readInt(char const* text, int& value, char const** end = nullptr, int base = 10);
  // After white space: a floating-point number as strtod reads it. Text that
  // gives no finite number (nan, inf, overflow) is OUT_OF_RANGE.
  static NumberStatus readDouble(char const* text, double& value, char const** end = nullptr);

  // The int at the start of a word as atoi would read it (0 when there are no
  // digits); false only when the digits do not fit an int.
  static bool leadingInt(std::string const& word, int& value);
  // The double at the start of a word; 0 when it holds no finite number.
  static double leadingDouble(std::string const& word);

  // One output of a pattern conversion.
  struct Target {
    enum Kind { INT, DOUBLE } kind;
    void* address;
    Target(int* value) : kind(INT), address(value) {}
    Target(double* value) : kind(DOUBLE), address(value) {}
  };

  // Reads the text with a C scan pattern: a blank matches any run of white
  // space (also none), "%d" an int, "%lf" a finite double, "%%" a percent sign,
  // every other character itself. Stops at the first mismatch or failed
  // conversion; returns the number of values stored.
  static int scan(std::string const& text, char const* pattern, std::vector<Target> const& targets);

  static bool isBlank(char c);
};

#endif
