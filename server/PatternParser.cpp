/*
 * Implements a small scanf-like reader over std::string. The scan functions walk pattern and text
 * side by side in scanAt, which passes each conversion to a read...At helper that moves a shared
 * position forward only over what it accepted, plus any leading blanks it skipped. The
 * single-value functions call the same helpers from position 0, so numbers follow the same rules
 * everywhere. Targets are written through caller-owned pointers, and only after a conversion has
 * succeeded.
 */
#include "server/PatternParser.h"

#include <cctype>
#include <climits>
#include <cmath>
#include <cstdlib>

namespace {

// The cast matters: std::isspace is undefined for negative values other than EOF, which a plain
// char can hold.
bool isBlank(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

// Reads the width digits of a conversion; 0 means no limit.
std::size_t readWidth(char const*& p) {
  std::size_t width = 0;
  while (*p >= '0' && *p <= '9') {
    // Further digits are consumed but no longer added once the width reaches 1000000, so it cannot
    // overflow.
    if (width < 1000000) width = width * 10 + static_cast<std::size_t>(*p - '0');
    ++p;
  }
  return width;
}

// Reads "[set]" (p at '['); returns the set text including a leading '^'.
std::string readSetSpec(char const*& p) {
  std::string set;
  ++p;  // '['
  if (*p == '^') set += *p++;
  // A ']' directly after '[' or '^' is a member of the set, not its end, as in scanf.
  if (*p == ']') set += *p++;
  while (*p != '\0' && *p != ']') set += *p++;
  // An unterminated set leaves p on the terminating zero, so the pattern loop in scanAt ends
  // there.
  if (*p == ']') ++p;
  return set;
}

}  // namespace

void PatternParser::skipBlanks(std::string const& text, std::size_t& pos) {
  while (pos < text.size() && isBlank(text[pos])) ++pos;
}

bool PatternParser::readIntAt(std::string const& text, std::size_t& pos, int& value) {
  skipBlanks(text, pos);
  std::size_t p = pos;
  bool negative = false;
  if (p < text.size() && (text[p] == '+' || text[p] == '-')) negative = text[p++] == '-';
  long long number = 0;
  std::size_t digits = 0;
  while (p < text.size() && text[p] >= '0' && text[p] <= '9') {
    // Accumulation stops once the number exceeds INT_MAX. The largest possible value, INT_MAX * 10
    // + 9, still fits long long, and the clamp below brings it back into int range.
    if (number <= INT_MAX) number = number * 10 + (text[p] - '0');
    ++p;
    ++digits;
  }
  // A lone sign is no number. pos then stays on the sign, with only the blanks before it skipped.
  if (digits == 0) return false;
  if (negative) number = -number;
  if (number > INT_MAX) number = INT_MAX;
  if (number < INT_MIN) number = INT_MIN;
  value = static_cast<int>(number);
  pos = p;
  return true;
}

bool PatternParser::readDoubleAt(std::string const& text, std::size_t& pos, double& value) {
  skipBlanks(text, pos);
  if (pos >= text.size()) return false;
  char const* start = text.c_str() + pos;
  char* end = nullptr;
  double number = std::strtod(start, &end);
  // strtod also accepts words such as "inf" and "nan" and returns infinity on overflow; the finite
  // check rejects them all.
  if (end == start || !std::isfinite(number)) return false;
  pos += static_cast<std::size_t>(end - start);
  value = number;
  return true;
}

bool PatternParser::readWordAt(std::string const& text, std::size_t& pos, std::size_t width,
                               std::string& value) {
  skipBlanks(text, pos);
  std::size_t p = pos;
  while (p < text.size() && !isBlank(text[p]) && (width == 0 || p - pos < width)) ++p;
  if (p == pos) return false;
  value = text.substr(pos, p - pos);
  pos = p;
  return true;
}

bool PatternParser::inSet(std::string const& set, char c) {
  bool negated = !set.empty() && set[0] == '^';
  bool found = false;
  // A '-' forms a range only with a character on both sides, so in "a-" it stands for itself. For
  // the set "^)", 'x' is not found, and the negation turns that into a match.
  for (std::size_t i = negated ? 1 : 0; i < set.size() && !found; ++i) {
    if (i + 2 < set.size() && set[i + 1] == '-') {
      found = set[i] <= c && c <= set[i + 2];
      i += 2;
    } else {
      found = set[i] == c;
    }
  }
  return found != negated;
}

bool PatternParser::readSetAt(std::string const& text, std::size_t& pos, std::size_t width,
                              std::string const& set, std::string& value) {
  // Unlike the other conversions, a set does not skip leading blanks, since a blank may itself be
  // a member. An empty run counts as failure.
  std::size_t p = pos;
  while (p < text.size() && inSet(set, text[p]) && (width == 0 || p - pos < width)) ++p;
  if (p == pos) return false;
  value = text.substr(pos, p - pos);
  pos = p;
  return true;
}

int PatternParser::scan(std::string const& text, char const* pattern,
                        std::vector<Target> const& targets) {
  bool textEnded = false;
  return scanAt(text, pattern, targets, textEnded);
}

int PatternParser::scanUntilEnd(std::string const& text, char const* pattern,
                                std::vector<Target> const& targets) {
  bool textEnded = false;
  int const stored = scanAt(text, pattern, targets, textEnded);
  // -1 needs both conditions: a text that ends after one stored value still returns 1.
  return stored == 0 && textEnded ? -1 : stored;
}

int PatternParser::scanAt(std::string const& text, char const* pattern,
                          std::vector<Target> const& targets, bool& textEnded) {
  std::size_t pos = 0;
  std::size_t next = 0;
  int stored = 0;
  char const* p = pattern;
  textEnded = false;
  while (*p != '\0') {
    if (isBlank(*p)) {
      skipBlanks(text, pos);
      ++p;
      continue;
    }
    if (*p != '%' || p[1] == '%') {
      // For "%%" this moves to the second '%', which is then compared like any literal character.
      if (*p == '%') ++p;
      textEnded = pos >= text.size();
      // The result counts conversions, not literals: "(score 1 2" without its parenthesis still
      // gives 2 for "(score %d %d)".
      if (textEnded || text[pos] != *p) return stored;
      ++pos;
      ++p;
      continue;
    }
    ++p;  // '%'
    std::size_t width = readWidth(p);
    if (next >= targets.size()) return stored;
    Target const& target = targets[next++];
    bool ok = false;
    bool const skipsBlanks = *p != '[';
    if (*p == 'd') {
      ++p;
      // The kind is tested before the cast, so a target of the wrong type ends the scan instead of
      // being written through a wrong pointer.
      ok = target.kind == Target::INT && readIntAt(text, pos, *static_cast<int*>(target.address));
    } else if (*p == 'l' && p[1] == 'f') {
      p += 2;
      ok = target.kind == Target::DOUBLE &&
           readDoubleAt(text, pos, *static_cast<double*>(target.address));
    } else if (*p == 's') {
      ++p;
      ok = target.kind == Target::TEXT &&
           readWordAt(text, pos, width, *static_cast<std::string*>(target.address));
    } else if (*p == '[') {
      std::string set = readSetSpec(p);
      ok = target.kind == Target::TEXT &&
           readSetAt(text, pos, width, set, *static_cast<std::string*>(target.address));
    }
    if (!ok) {
      std::size_t rest = pos;
      // Looks past trailing blanks so that a text of blanks alone counts as ended for %d, %lf and
      // %s.
      if (skipsBlanks) skipBlanks(text, rest);
      textEnded = rest >= text.size();
      return stored;
    }
    ++stored;
  }
  return stored;
}

bool PatternParser::readInt(std::string const& text, int& value) {
  std::size_t pos = 0;
  return readIntAt(text, pos, value);
}

bool PatternParser::readDouble(std::string const& text, double& value) {
  std::size_t pos = 0;
  return readDoubleAt(text, pos, value);
}

bool PatternParser::isWholeDouble(std::string const& word, double& value) {
  std::size_t pos = 0;
  double number = 0.0;
  // Leading white space passes, but anything after the number fails, even a blank: "1.5 " is
  // rejected. The local variable keeps the caller's value unchanged in that case.
  if (!readDoubleAt(word, pos, number) || pos != word.size()) return false;
  value = number;
  return true;
}

bool PatternParser::isWholeInt(std::string const& word, int& value) {
  std::size_t pos = 0;
  int number = 0;
  if (!readIntAt(word, pos, number) || pos != word.size()) return false;
  value = number;
  return true;
}
