/*
 * Turns the text of a player's error tables into Table records in one pass over the lines. A
 * "Takt" line opens a table, and the Simstep, ID and ball rows after it fill the newest one. Rows
 * before the first table are dropped, while mismatch lines count anywhere in the text.
 */
#include "tests/realserver/ModelErrorLog.h"

#include <cstdlib>
#include <sstream>

namespace {

// "\ta  1.2345\tb  0.5000" gives a and b; cells without a letter are left out.
std::map<char, double> readCells(std::string const& text) {
  std::map<char, double> cells;
  std::istringstream parts(text);
  std::string part;
  while (std::getline(parts, part, '\t')) {
    if (part.size() < 2 || part[0] < 'a' || part[0] > 'o') continue;
    char* end = nullptr;
    double const value = std::strtod(part.c_str() + 1, &end);
    // Without a number after the letter, strtod leaves end where it began; the cell then stays
    // absent instead of reading as 0.
    if (end != part.c_str() + 1) cells[part[0]] = value;
  }
  return cells;
}

bool startsWith(std::string const& text, std::string const& prefix) { return text.compare(0, prefix.size(), prefix) == 0; }

}  // namespace

ModelErrorLog ModelErrorLog::parse(std::string const& text) {
  ModelErrorLog log;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    if (startsWith(line, "EE Simstep mismatch")) {
      ++log.mismatches_;
    } else if (startsWith(line, "Takt\t")) {
      log.tables_.emplace_back();
    } else if (log.tables_.empty()) {
      continue;
    } else if (startsWith(line, "Simstep\t")) {
      log.tables_.back().simstep = std::atoi(line.c_str() + 8);
    } else if (startsWith(line, "ID:")) {
      log.tables_.back().players[std::atoi(line.c_str() + 3)] = readCells(line);
    } else if (startsWith(line, "\t\tj")) {
      log.tables_.back().ball = readCells(line);
    }
  }
  return log;
}
