/*
 * Groups error lines that differ just in their numbers and counts them per group. add splits the
 * output into lines, kindOf turns each counted line into its kind by scanning it once from left to
 * right, and the count goes into a nested map that total and describe read. Both maps are sorted,
 * so describe prints in a stable order.
 */
#include "tests/realserver/ErrorLineTally.h"

#include <cctype>
#include <sstream>

namespace {

// The cast matters: isdigit is undefined for negative values, which bytes of UTF-8 text can be
// where char is signed.
bool isDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

// Length of the number (sign, digits, fraction, exponent) that starts at 'at', 0 for none.
std::size_t numberLength(std::string const& text, std::size_t at) {
  std::size_t i = at;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
  std::size_t const digitsStart = i;
  while (i < text.size() && isDigit(text[i])) ++i;
  // A sign without a digit after it is no number.
  if (i == digitsStart) return 0;
  // The point needs a digit after it, so in "took 3." the full stop stays in the kind.
  if (i + 1 < text.size() && text[i] == '.' && isDigit(text[i + 1])) {
    ++i;
    while (i < text.size() && isDigit(text[i])) ++i;
  }
  if (i + 1 < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    // The exponent is tried with its own index: in "5em" no digit follows, so i stays put and the
    // number is just "5".
    std::size_t j = i + 1;
    if (j < text.size() && (text[j] == '-' || text[j] == '+')) ++j;
    if (j < text.size() && isDigit(text[j])) {
      while (j < text.size() && isDigit(text[j])) ++j;
      i = j;
    }
  }
  return i - at;
}

}  // namespace

std::string ErrorLineTally::kindOf(std::string const& line) {
  auto isWordChar = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_'; };
  std::string kind;
  for (std::size_t i = 0; i < line.size();) {
    char const c = line[i];
    if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
      // A word keeps its digits: player2, TIME_UP.
      std::size_t end = i;
      while (end < line.size() && isWordChar(line[end])) ++end;
      kind.append(line, i, end - i);
      i = end;
      continue;
    }
    // A sign belongs to the number only where no word or number ends before it.
    bool const signAllowed = i == 0 || !isWordChar(line[i - 1]);
    bool const startsNumber = isDigit(c) || (signAllowed && (c == '-' || c == '+'));
    std::size_t const length = startsNumber ? numberLength(line, i) : 0;
    if (length > 0) {
      kind += 'N';
      i += length;
    } else {
      kind += c;
      ++i;
    }
  }
  return kind;
}

void ErrorLineTally::add(std::string const& errorOutput, std::string const& group) {
  std::istringstream lines(errorOutput);
  std::string line;
  while (std::getline(lines, line)) {
    if (line.empty() || line[0] == ' ' || line[0] == '\t') continue;
    // Missing entries are created with a count of zero before the increment.
    ++counts_[kindOf(line)][group];
  }
}

int ErrorLineTally::total(std::string const& kind) const {
  // find leaves the map unchanged for an unknown kind, and counts_ is const here, which rules out
  // operator[].
  auto const found = counts_.find(kind);
  if (found == counts_.end()) return 0;
  int sum = 0;
  for (auto const& entry : found->second) sum += entry.second;
  return sum;
}

std::string ErrorLineTally::describe() const {
  std::ostringstream text;
  for (auto const& kind : counts_) {
    for (auto const& group : kind.second) text << group.first << " " << group.second << "  ";
    text << "| " << kind.first << "\n";
  }
  return text.str();
}
