// match-figures: the figures of measured matches (bench/match.sh).
//
//   match-figures FOLDER...
//
// Each FOLDER is one match's bench-server folder: logs/rcssserver.rcg and
// cpu.txt. Prints one row per match (and their sum for more than one) with
// goals, possession, ball in each half, completed passes, shots on goal and
// kicks of both sides (shots l:r are the shots on r's and on l's goal), the
// goalies' share of cycles beside their posts with the ball in their penalty
// area (support/MatchFigures.h), then each player's CPU time
// per cycle over all the matches: mean and 99th percentile (nearest rank).
// Exit status 0, 1 when a game log is missing or empty, 1 without folders.
#include "support/CycleCpuRecord.h"
#include "support/CycleCpuSampler.h"
#include "support/GameLog.h"
#include "support/MatchFigures.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <tuple>
#include <vector>

namespace {

std::string format(char const* pattern, double a, double b = 0.0) {
  char text[64];
  std::snprintf(text, sizeof text, pattern, a, b);
  return text;
}

// The goalie's share of the tested cycles beside its posts; "-" without any.
std::string goalieOut(MatchFigures::Side const& side) {
  if (side.goalieTested == 0) return "-";
  return format("%.1f", 100.0 * side.goalieOut / side.goalieTested);
}

std::string pair(int left, int right) { return std::to_string(left) + ":" + std::to_string(right); }

std::string padded(std::string text, std::size_t width) {
  if (text.size() < width) text.append(width - text.size(), ' ');
  return text + " ";
}

void printHeader() {
  std::cout << padded("match", 12) << padded("goals", 8) << padded("possess.", 9) << padded("own half", 13)
            << padded("passes", 9) << padded("shots", 9) << padded("kicks", 9) << padded("goalie out", 13)
            << "play_on\n"
            << padded("", 12) << padded("l:r", 8) << padded("l %", 9) << padded("l % / r %", 13)
            << padded("l:r", 9) << padded("l:r", 9) << padded("l:r", 9) << padded("l % / r %", 13) << "cycles\n";
}

void printRow(std::string const& name, MatchFigures const& figures) {
  MatchFigures::Side const& l = figures.side('l');
  MatchFigures::Side const& r = figures.side('r');
  int const contested = l.possession + r.possession;
  double const possession = contested > 0 ? 100.0 * l.possession / contested : 0.0;
  std::cout << padded(name, 12) << padded(pair(l.goals, r.goals), 8) << padded(format("%.1f", possession), 9)
            << padded(format("%.1f / %.1f", figures.percentOfPlay(l.ownHalf), figures.percentOfPlay(r.ownHalf)), 13)
            << padded(pair(l.passes, r.passes), 9) << padded(pair(l.shots, r.shots), 9)
            << padded(pair(l.kicks, r.kicks), 9) << padded(goalieOut(l) + " / " + goalieOut(r), 13)
            << figures.playOnCycles() << "\n";
}

// "ours/player-10" after "ours/player-9".
std::tuple<std::string, int, std::string> playerOrder(std::string const& name) {
  std::size_t const dash = name.find_last_of('-');
  int number = 0;
  if (dash != std::string::npos) number = std::atoi(name.c_str() + dash + 1);
  return {name.substr(0, dash == std::string::npos ? name.size() : dash), number, name};
}

void printCpu(CycleCpuRecord const& cpu) {
  std::vector<std::tuple<std::string, int, std::string>> names;
  for (auto const& player : cpu.players()) names.push_back(playerOrder(player.first));
  std::sort(names.begin(), names.end());
  std::cout << "\n" << padded("player", 18) << padded("cycles", 8) << padded("mean ms", 9) << "p99 ms\n";
  for (auto const& name : names) {
    std::vector<double> const& cycles = cpu.players().at(std::get<2>(name));
    std::cout << padded(std::get<2>(name), 18) << padded(std::to_string(cycles.size()), 8)
              << padded(format("%.3f", CycleCpuSampler::mean(cycles)), 9)
              << format("%.3f", CycleCpuSampler::percentile99(cycles)) << "\n";
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::cerr << "usage: match-figures FOLDER...\n";
    return 1;
  }
  MatchFigures sum;
  CycleCpuRecord cpu;
  int status = 0;
  bool headed = false;
  for (int i = 1; i < argc; ++i) {
    std::string const folder = argv[i];
    GameLog const log = GameLog::read(folder + "/logs/rcssserver.rcg");
    if (log.shows().empty()) {
      std::cerr << "match-figures: no game in " << folder << "/logs/rcssserver.rcg\n";
      status = 1;
      continue;
    }
    if (!headed) {
      std::cout << "l = " << log.team('l') << ", r = " << log.team('r') << "\n";
      printHeader();
      headed = true;
    }
    MatchFigures const figures = MatchFigures::of(log);
    printRow(std::to_string(i), figures);
    sum += figures;
    cpu += CycleCpuRecord::read(folder + "/cpu.txt");
    if (log.unreadLines() > 0) std::cerr << "match-figures: " << log.unreadLines() << " unread lines in " << folder << "\n";
  }
  if (sum.matches() > 1) printRow("sum (" + std::to_string(sum.matches()) + ")", sum);
  if (!cpu.players().empty()) printCpu(cpu);
  return status;
}
