/*
 * Converts lists of cycle times per player to text and back, and pools several records into one.
 * read hands a file's whole content to parse, which works line by line. parse and operator+= both
 * append under the player's name, so repeated names accumulate.
 */
#include "support/CycleCpuRecord.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

std::string CycleCpuRecord::text(Players const& players) {
  std::string out;
  for (auto const& player : players) {
    out += player.first;
    for (double const millis : player.second) {
      char value[32];
      std::snprintf(value, sizeof value, " %.4f", millis);
      out += value;
    }
    out += "\n";
  }
  return out;
}

CycleCpuRecord CycleCpuRecord::read(std::string const& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  // A file that cannot be opened leaves the text empty, which gives a record without players.
  text << in.rdbuf();
  return parse(text.str());
}

CycleCpuRecord CycleCpuRecord::parse(std::string const& text) {
  CycleCpuRecord record;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream words(line);
    std::string name;
    if (!(words >> name)) continue;
    std::vector<double> cycles;
    bool good = true;
    for (std::string word; words >> word;) {
      char* end = nullptr;
      double const value = std::strtod(word.c_str(), &end);
      // strtod also accepts "nan" and "inf", hence the finite test; the end test rejects trailing
      // characters as in "1.2x".
      if (*end != '\0' || !std::isfinite(value) || value < 0.0) {
        good = false;
        break;
      }
      cycles.push_back(value);
    }
    if (!good) {
      ++record.unreadLines_;
      continue;
    }
    // A line with only a name still creates a player, with no cycles.
    std::vector<double>& kept = record.players_[name];
    kept.insert(kept.end(), cycles.begin(), cycles.end());
  }
  return record;
}

CycleCpuRecord& CycleCpuRecord::operator+=(CycleCpuRecord const& other) {
  for (auto const& player : other.players_) {
    std::vector<double>& kept = players_[player.first];
    kept.insert(kept.end(), player.second.begin(), player.second.end());
  }
  unreadLines_ += other.unreadLines_;
  return *this;
}
