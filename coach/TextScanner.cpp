/*
 * Turns text into numbers through strtol and strtod, with range checks that those calls leave to
 * their user. scan builds on the two readers and walks pattern and text side by side, while the
 * leading functions replace a missing number by 0.
 */
#include "coach/TextScanner.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>

bool TextScanner::isBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

TextScanner::NumberStatus TextScanner::readInt(char const* text, int& value, char const** end, int base) {
  char* stop = nullptr;
  // strtol sets errno on overflow but does not clear it, so an old ERANGE would spoil a good
  // number.
  errno = 0;
  long const parsed = std::strtol(text, &stop, base);
  if (end != nullptr) *end = stop;
  if (stop == text) return NO_NUMBER;
  // Where long is wider than int, 3000000000 parses without ERANGE and is caught by the comparison
  // with INT_MAX.
  if (errno == ERANGE || parsed > INT_MAX || parsed < INT_MIN) return OUT_OF_RANGE;
  value = static_cast<int>(parsed);
  return NUMBER_READ;
}

TextScanner::NumberStatus TextScanner::readDouble(char const* text, double& value, char const** end) {
  char* stop = nullptr;
  double const parsed = std::strtod(text, &stop);
  if (end != nullptr) *end = stop;
  if (stop == text) return NO_NUMBER;
  if (!std::isfinite(parsed)) return OUT_OF_RANGE;
  value = parsed;
  return NUMBER_READ;
}

bool TextScanner::leadingInt(std::string const& word, int& value) {
  int read = 0;
  NumberStatus const status = readInt(word.c_str(), read);
  if (status == OUT_OF_RANGE) return false;
  value = status == NUMBER_READ ? read : 0;
  return true;
}

double TextScanner::leadingDouble(std::string const& word) {
  double value = 0.0;
  return readDouble(word.c_str(), value) == NUMBER_READ ? value : 0.0;
}

// Values stored before a mismatch stay stored. The pattern "(%d,%lf)" on "(7;2.5)" stores 7 and
// returns 1. A mismatch after the last conversion does not show in the count: "(7,2.5" returns 2
// although the closing bracket is absent.
int TextScanner::scan(std::string const& text, char const* pattern, std::vector<Target> const& targets) {
  char const* at = text.c_str();
  char const* const textEnd = at + text.size();
  std::size_t next = 0;
  int stored = 0;
  for (char const* p = pattern; *p != '\0'; ++p) {
    if (isBlank(*p)) {
      while (at < textEnd && isBlank(*at)) ++at;
      continue;
    }
    if (*p == '%' && p[1] == '%') {
      ++p;
      if (at >= textEnd || *at != '%') return stored;
      ++at;
      continue;
    }
    if (*p == '%') {
      bool const isDouble = p[1] == 'l' && p[2] == 'f';
      bool const isInt = p[1] == 'd';
      if ((!isDouble && !isInt) || next >= targets.size()) return stored;
      Target const& target = targets[next];
      if (at >= textEnd) return stored;
      char const* stop = at;
      if (isInt && target.kind == Target::INT) {
        int value = 0;
        if (readInt(at, value, &stop) != NUMBER_READ) return stored;
        *static_cast<int*>(target.address) = value;
      } else if (isDouble && target.kind == Target::DOUBLE) {
        double value = 0.0;
        if (readDouble(at, value, &stop) != NUMBER_READ) return stored;
        *static_cast<double*>(target.address) = value;
      } else {
        return stored;
      }
      at = stop;
      ++next;
      ++stored;
      // Skips the letters of the conversion; the loop's own step takes the percent sign.
      p += isDouble ? 2 : 1;
      continue;
    }
    if (at >= textEnd || *at != *p) return stored;
    ++at;
  }
  return stored;
}
