#ifndef KIV_SERVER_PATTERNPARSER_H
#define KIV_SERVER_PATTERNPARSER_H

#include <cstddef>
#include <string>
#include <vector>

// A bounded reader of formatted text with the rules of a C scan pattern:
// a blank in the pattern matches any run of white space (also none), other
// characters must match exactly, and the conversions are
//   %d      an int (optional sign, digits; values outside int are clamped),
//   %lf     a finite double,
//   %Ns     a word of at most N non-blank characters (N optional),
//   %N[..]  a run of at most N characters of the set (ranges a-z, ^ negates).
// Reading stops at the first mismatch; targets of unread conversions keep
// their values. Nothing is read past the end of the text.
class PatternParser {
public:
  // One output of a conversion, in pattern order.
  struct Target {
    enum Kind { INT, DOUBLE, TEXT } kind;
    void* address;
    Target(int* value) : kind(INT), address(value) {}
    Target(double* value) : kind(DOUBLE), address(value) {}
    Target(std::string* value) : kind(TEXT), address(value) {}
  };

  // Reads the text with the pattern; returns the number of conversions stored.
  static int scan(std::string const& text, char const* pattern, std::vector<Target> const& targets);
  // Like scan, but -1 (as sscanf's EOF) when the text ends before the first conversion.
  static int scanUntilEnd(std::string const& text, char const* pattern, std::vector<Target> const& targets);

  // One int at the start of the text (after white space); false when there is none.
  static bool readInt(std::string const& text, int& value);
  // One finite double at the start of the text (after white space); false when there is none.
  static bool readDouble(std::string const& text, double& value);
  // Like readDouble, but the whole word must be the number.
  static bool isWholeDouble(std::string const& word, double& value);
  // Like readInt, but the whole word must be the number.
  static bool isWholeInt(std::string const& word, int& value);

private:
  // scan; textEnded tells whether reading stopped at the end of the text.
  static int scanAt(std::string const& text, char const* pattern, std::vector<Target> const& targets,
                    bool& textEnded);
  static bool readIntAt(std::string const& text, std::size_t& pos, int& value);
  static bool readDoubleAt(std::string const& text, std::size_t& pos, double& value);
  static bool readWordAt(std::string const& text, std::size_t& pos, std::size_t width,
                         std::string& value);
  static bool readSetAt(std::string const& text, std::size_t& pos, std::size_t width,
                        std::string const& set, std::string& value);
  static bool inSet(std::string const& set, char c);
  static void skipBlanks(std::string const& text, std::size_t& pos);
};

#endif
