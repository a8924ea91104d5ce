/*
 * Derives a formation from where players have been most often and logs it. For a cycle, analyse
 * first advances the team statistics, then classifies the ball's zone and asks getRoleTypes for
 * roles. That method turns sector centres into two orderings, by depth and by lateral position;
 * formLines cuts the first into lines and roleOf combines a line with the second. Roles come out
 * only when the lines hold exactly ten players.
 */
#include "coach/AnalyzeStatistics.h"

#include "coach/Situation.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iostream>
#include <vector>

namespace {

int const LINE_COUNT = 4;
int const DEFENDERS = 3;
double const LINE_DEPTH = 5.0;
std::size_t const FORMATION_PLAYERS = 10;

char const* const ROLE_NAMES[] = {"",
                                  "STRIKER_LEFT",
                                  "STRIKER_LEFT_MIDDLE",
                                  "STRIKER_CENTER",
                                  "STRIKER_RIGHT_MIDDLE",
                                  "STRIKER_RIGHT",
                                  "OFFENSIVE_MIDFIELDER_LEFT",
                                  "OFFENSIVE_MIDFIELDER_LEFT_MIDDLE",
                                  "OFFENSIVE_MIDFIELDER_CENTER",
                                  "OFFENSIVE_MIDFIELDER_RIGHT_MIDDLE",
                                  "OFFENSIVE_MIDFIELDER_RIGHT",
                                  "DEFENSIVE_MIDFIELDER_LEFT",
                                  "DEFENSIVE_MIDFIELDER_LEFT_MIDDLE",
                                  "DEFENSIVE_MIDFIELDER_CENTER",
                                  "DEFENSIVE_MIDFIELDER_RIGHT_MIDDLE",
                                  "DEFENSIVE_MIDFIELDER_RIGHT",
                                  "DEFENDER_LEFT",
                                  "DEFENDER_LEFT_MIDDLE",
                                  "DEFENDER_CENTER",
                                  "DEFENDER_RIGHT_MIDDLE",
                                  "DEFENDER_RIGHT"};

using Lines = std::vector<int>[LINE_COUNT];

// Lines from the players ordered by depth: a player within 5 m of the line's
// first player joins it, any other opens the next line. Openers of a fifth or
// later line belong to no line; the players that join them go to the last line.
// Returns how many lines were opened.
int formLines(std::multimap<double, int> const& depth, Lines& lines) {
  int opened = 0;
  double reference = 0.0;
  for (auto const& [x, key] : depth) {
    // The distance is measured from the line's opener, not from the previous player, so lines do
    // not chain: depths 10, 14 and 16 give one line with 10 and 14, and 16 opens the next although
    // it is only 2 behind.
    if (opened > 0 && x <= reference + LINE_DEPTH) {
      lines[std::min(opened, LINE_COUNT) - 1].push_back(key);
      continue;
    }
    opened += 1;
    reference = x;
    if (opened <= LINE_COUNT) lines[opened - 1].push_back(key);
  }
  return opened;
}

// The role of line 0..3 at lateral position y.
ROLE_TYPE_OPPONENT roleOf(int line, double y) {
  double const inner = line == DEFENDERS ? 2.0 : 5.0;
  int band = 4;
  if (y < -15.0) {
    band = 0;
  } else if (y <= -inner) {
    band = 1;
  } else if (y < inner) {
    band = 2;
  } else if (y <= 15.0) {
    band = 3;
  }
  return static_cast<ROLE_TYPE_OPPONENT>(5 * line + band + 1);
}

}  // namespace

AnalyzeStatistics::AnalyzeStatistics()
    : playerStatistics(), teamStatistics(), sectors(), situationClassificationGlobal(),
      situationClassificationLocal() {}

char const* AnalyzeStatistics::roleName(ROLE_TYPE_OPPONENT role) {
  // Keeps the index within ROLE_NAMES, whose order must match the enum values.
  if (role < STRIKER_LEFT || role > DEFENDER_RIGHT) return "";
  return ROLE_NAMES[role];
}

AnalyzeStatistics::RoleTypes AnalyzeStatistics::getRoleTypes(Situation const& situation,
                                                              PLAY_SITUATION playSituation) {
  PlayerSections sections;
  if (situation.playMode == PLAY_ON) sections = teamStatistics.getMostVisitedBaseSectors(situation, playSituation);
  std::multimap<double, int> lateral;
  std::multimap<double, int> depth;
  int number = 0;
  for (auto const& [key, pairs] : sections) {
    for (std::pair<int, int> const& pair : pairs) {
      // Pairs alternate between lateral and depth use. The count runs on across keys and also
      // counts skipped pairs, so the alternation fits the players only while each key has an even
      // number of pairs.
      bool const withNeighbours = number % 2 != 0;
      number += 1;
      if (pair.first <= 0) continue;
      Vector const centre = sectors.getSectorCentre(pair.first);
      if (withNeighbours) {
        depth.emplace(centre.x, key);
      } else {
        lateral.emplace(centre.y, key);
      }
    }
  }
  Lines lines;
  // With exactly three lines the deepest one is the defence, so it moves to slot 3 and the empty
  // slot 2 means no defensive midfield.
  if (formLines(depth, lines) == 3) {
    lines[DEFENDERS].swap(lines[2]);
  }
  RoleTypes roles;
  std::size_t inLines = 0;
  for (std::vector<int> const& line : lines) inLines += line.size();
  // Also catches the empty case outside play_on, and ten players spread over five or more lines,
  // where the fifth opener is in no line and at most nine are counted.
  if (inLines != FORMATION_PLAYERS) {
    for (int key = 0; key < static_cast<int>(FORMATION_PLAYERS); ++key) roles.emplace(key, NO_ROLE_OPPONENT);
    return roles;
  }
  std::cout << "FORMATION\n"
            << "DEFENDER_SIZE\t" << lines[3].size() << "\n"
            << "DEFENSIVE_MIDFIELDER_SIZE\t" << lines[2].size() << "\n"
            << "OFFENSIVE_MIDFIELDER_SIZE\t" << lines[1].size() << "\n"
            << "STRIKER_SIZE\t" << lines[0].size() << "\n";
  // Players come in order of rising y, and emplace keeps the first role for a key. A player in a
  // line but without a lateral entry gets no entry in the result.
  for (auto const& [y, key] : lateral) {
    for (int line = 0; line < LINE_COUNT; ++line) {
      for (int const member : lines[line]) {
        if (member == key) roles.emplace(key, roleOf(line, y));
      }
    }
  }
  return roles;
}

void AnalyzeStatistics::analyse(Situation const& situation) {
  teamStatistics.getTeamStatisticsForAllPlayers(situation, false);
  // Cleared so that an old error is not reported as the reason; the value is saved below before
  // stream output can change it.
  errno = 0;
  std::ofstream log("formationLog.txt", std::ios::out | std::ios::app);
  if (!log.is_open()) {
    int const reason = errno;
    std::cerr << "AnalyzeStatistics --> cannot open formationLog.txt: "
              << (reason != 0 ? std::strerror(reason) : "unknown reason") << std::endl;
  }
  // On a file that did not open, these writes have no effect, so the statistics still advance and
  // the rest runs on.
  log << "--------SIMSTEP----------\t" << situation.time << "\n";
  if (situation.playMode == PLAY_ON) {
    PLAY_SITUATION const zone = situationClassificationGlobal.getPlaySituation(situation);
    if (zone == DEFENSIVE || zone == OFFENSIVE) {
      log << (zone == DEFENSIVE ? "DEFENSIVE\n" : "OFFENSIVE\n");
      for (auto const& [key, role] : getRoleTypes(situation, zone)) {
        if (role != NO_ROLE_OPPONENT) log << "PLAYER_ID\t" << key << "\t" << roleName(role) << "\n";
      }
    }
  }
  log.close();
}
