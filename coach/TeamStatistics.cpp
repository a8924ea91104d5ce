/*
 * Gathers statistic results for the opponents' field players and cuts single sections out of them.
 * getTeamStatisticsForAllPlayers refills six collections with one result per counted player. A
 * result is a run of number pairs in which marker pairs from 1000 upwards close the sections, so
 * the section getters turn their argument into two marker numbers and leave the cutting to
 * extractSection. The collections are shared by all TeamStatistics objects, so an update through
 * one object replaces what the getters of another return.
 */
#include "coach/TeamStatistics.h"

#include "coach/Player.h"
#include "coach/Situation.h"

#include <utility>

namespace {

int const LAST_BASE_MARKER = FIRST_MARKER + PLAY_SITUATION_COUNT - 1;  // 1003
int const LAST_STANDARDS_MARKER = FIRST_MARKER + 7;                   // 1007
int const LAST_WALK_MARKER = FIRST_MARKER + 2 * PLAY_SITUATION_COUNT - 1;  // 1007

// The position of each kind of set play's section in the result.
int const STANDARDS_ORDER[] = {
    2,  // CORNER_LEFT_WITH_NEGATIVE_Y_BALL
    3,  // CORNER_LEFT_WITH_POSITIVE_Y_BALL
    4,  // CORNER_RIGHT_WITH_NEGATIVE_Y_BALL
    5,  // CORNER_RIGHT_WITH_POSITIVE_Y_BALL
    0,  // GOAL_KICK_LEFT
    1,  // GOAL_KICK_RIGHT
    6,  // CATCH_BALL_FREE_KICK_LEFT
    7   // CATCH_BALL_FREE_KICK_RIGHT
};

// Sections of results that hold n sections: section i (0..n-1) lies between
// the markers first + i - 1 and first + i; section 0 opens the result.
PlayerSections sectionOf(std::vector<StatisticResult> const& collection, int index, int lastMarker) {
  // Section i is closed by marker 1000 + i and opened by the marker before it. With 1003 as the
  // last marker, index 2 gives 1001 to 1002, while index 0 gives 1003 to 1000; that reversed order
  // tells extractSection that the section starts a result.
  int const closing = FIRST_MARKER + index;
  int const opening = index == 0 ? lastMarker : closing - 1;
  return TeamStatistics::extractSection(collection, opening, closing);
}

// A value outside OFFENSIVE to GOAL_SUPPORT is read as PENALTY_AREA_SUPPORT, so a stray argument
// still selects a section.
PLAY_SITUATION withinPlaySituations(PLAY_SITUATION playSituation) {
  return playSituation >= OFFENSIVE && playSituation <= GOAL_SUPPORT ? playSituation : PENALTY_AREA_SUPPORT;
}

}  // namespace

TeamStatistics::TeamStatistics() : situationClassification(), playerStatistics() {}

TeamStatistics::Collections& TeamStatistics::mutableCollections() {
  static Collections theCollections;
  return theCollections;
}

TeamStatistics::Collections const& TeamStatistics::collections() { return mutableCollections(); }

void TeamStatistics::resetMemoryForTests(Collections collections) {
  mutableCollections() = std::move(collections);
}

bool TeamStatistics::isCountedPlayer(Player const& player) { return isStatisticsPlayer(player.id) && !player.goalie; }

void TeamStatistics::getTeamStatisticsForAllPlayers(Situation const& situation, bool standardsOnly) {
  Collections& all = mutableCollections();
  all.baseSectors.clear();
  all.baseSectorsStandards.clear();
  all.baseSectorsTotal.clear();
  all.pass.clear();
  all.dribble.clear();
  all.walk.clear();
  // Classified once, so that all players of this update are judged under the same play situation.
  PLAY_SITUATION const playSituation = situationClassification.getPlaySituation(situation);
  for (Player const& player : situation.players) {
    if (!isCountedPlayer(player)) continue;
    if (standardsOnly) {
      playerStatistics.getPlayerStatistics(situation, player.id, playSituation, BASE_SECTORS_STANDARDS);
      continue;
    }
    struct Entry {
      PLAYER_STATISTICS_FUNCTION_PARAMETER parameter;
      std::vector<StatisticResult>& collection;
    };
    Entry const order[] = {{BASE_SECTORS, all.baseSectors},
                           {BASE_SECTORS_STANDARDS, all.baseSectorsStandards},
                           {BASE_SECTORS_TOTAL, all.baseSectorsTotal},
                           {PASS, all.pass},
                           {DRIBBLE, all.dribble},
                           {WALK, all.walk}};
    for (Entry const& entry : order) {
      // One push per counted player and collection keeps index i the same player in all six. The
      // index follows the list order, not the id, so an opponent can get another key in a cycle
      // whose list is ordered differently.
      entry.collection.push_back(
          playerStatistics.getPlayerStatistics(situation, player.id, playSituation, entry.parameter));
    }
  }
}

// Walks all results as one stream of pairs, either collecting or skipping. With opening 1000 and
// closing 1001, the pairs (5,3) (1000,1000) (7,2) (1001,1001) give key 0 the list (7,2): the
// opening marker raises the key from -1 to 0 and the closing marker stores the list. An empty
// section still gets an entry. Markers and data share the same pairs, so data numbers must stay
// clear of the marker numbers.
PlayerSections TeamStatistics::extractSection(std::vector<StatisticResult> const& collection, int opening,
                                              int closing) {
  bool const opensResult = opening > closing;
  PlayerSections result;
  StatisticPairs collected;
  // The first player's opening section has no marker ahead of it, so collecting starts at once
  // with key 0.
  int key = opensResult ? 0 : -1;
  bool skipping = !opensResult;
  for (StatisticResult const& playerResult : collection) {
    for (StatisticPairs const& list : playerResult) {
      for (std::pair<int, int> const& pair : list) {
        if (pair.first == closing) {
          result.emplace(key, collected);
          skipping = true;
        } else if (pair.second != closing && !skipping) {
          collected.push_back(pair);
        } else {
          skipping = true;
          if (pair.first == opening && pair.second == opening) {
            // emplace leaves an existing entry alone, so a list stored at the closing marker is
            // kept.
            if (!collected.empty()) result.emplace(key, collected);
            key += 1;
            collected.clear();
            skipping = false;
          }
        }
      }
    }
  }
  return result;
}

std::list<int> TeamStatistics::getPossiblePassCounts(Situation const&) const {
  int const countsEnd = FIRST_MARKER;
  int const resultEnd = FIRST_MARKER + 2;
  std::list<int> counts;
  bool skipping = false;
  for (StatisticResult const& playerResult : collections().pass) {
    for (StatisticPairs const& list : playerResult) {
      for (std::pair<int, int> const& pair : list) {
        // The first number of each pair ahead of marker 1000 is a count. The rest of the result is
        // skipped until the pair (1002,1002) switches collecting on again for the next player.
        if (pair.first == countsEnd) {
          skipping = true;
        } else if (pair.second != countsEnd && !skipping) {
          counts.push_back(pair.first);
        } else {
          skipping = !(pair.first == resultEnd && pair.second == resultEnd);
        }
      }
    }
  }
  return counts;
}

PlayerSections TeamStatistics::getMostVisitedBaseSectors(Situation const&, PLAY_SITUATION playSituation) const {
  return sectionOf(collections().baseSectors, withinPlaySituations(playSituation), LAST_BASE_MARKER);
}

PlayerSections TeamStatistics::getMostVisitedBaseSectorsTotal(Situation const&) const {
  return extractSection(collections().baseSectorsTotal, FIRST_MARKER, FIRST_MARKER + 1);
}

PlayerSections TeamStatistics::getMostVisitedBaseSectorsStandards(Situation const&,
                                                                  STANDARD_SITUATION_PARAMETER parameter) const {
  int const kind = parameter >= CORNER_LEFT_WITH_NEGATIVE_Y_BALL && parameter <= CATCH_BALL_FREE_KICK_LEFT
                       ? parameter
                       : CATCH_BALL_FREE_KICK_RIGHT;
  // Sections stand in another order than the parameter values: GOAL_KICK_LEFT, the fifth table
  // entry, is section 0 and is read from the head of a result up to marker 1000.
  return sectionOf(collections().baseSectorsStandards, STANDARDS_ORDER[kind], LAST_STANDARDS_MARKER);
}

PlayerSections TeamStatistics::getHighestFrequencyOfPassStartSectors(Situation const&) const {
  return extractSection(collections().pass, FIRST_MARKER, FIRST_MARKER + 1);
}

PlayerSections TeamStatistics::getPassStartSectorsWithEndSector(Situation const&) const {
  return extractSection(collections().pass, FIRST_MARKER + 1, FIRST_MARKER + 2);
}

PlayerSections TeamStatistics::getHighestFrequencyOfWalkStartSectors(Situation const&,
                                                                     PLAY_SITUATION playSituation) const {
  // Each play situation owns two neighbouring walk sections, sectors first and angles second. A
  // situation with the value 1 has sections 2 and 3, closed by 1002 and 1003.
  return sectionOf(collections().walk, 2 * withinPlaySituations(playSituation), LAST_WALK_MARKER);
}

PlayerSections TeamStatistics::getWalkStartSectorsWithAngles(Situation const&, PLAY_SITUATION playSituation) const {
  return sectionOf(collections().walk, 2 * withinPlaySituations(playSituation) + 1, LAST_WALK_MARKER);
}

PlayerSections TeamStatistics::getHighestFrequencyOfDribbleStartSectors(Situation const&) const {
  return sectionOf(collections().dribble, 0, FIRST_MARKER + 1);
}

PlayerSections TeamStatistics::getDribbleStartSectorsWithAngles(Situation const&) const {
  return sectionOf(collections().dribble, 1, FIRST_MARKER + 1);
}
