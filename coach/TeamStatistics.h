#ifndef KIV_COACH_TEAMSTATISTICS_H
#define KIV_COACH_TEAMSTATISTICS_H

#include "coach/PlayerStatistics.h"
#include "coach/SituationClassificationGlobal.h"
#include "coach/StatisticsTypes.h"

#include <list>
#include <map>
#include <vector>

class Player;
class Situation;

// Player key (position among the opponents' field players in the situation's
// list) to the data pairs of one section of a statistic.
using PlayerSections = std::map<int, StatisticPairs>;

// The statistics of all opponent field players for the current cycle. The
// per-cycle update asks PlayerStatistics for every opponent field player and
// keeps the results in six collections that exist once in the process; the
// getters cut one section out of a collection per player.
class TeamStatistics {
public:
  // Element i of each collection is the result of the player with key i.
  struct Collections {
    std::vector<StatisticResult> baseSectors;
    std::vector<StatisticResult> baseSectorsStandards;
    std::vector<StatisticResult> baseSectorsTotal;
    std::vector<StatisticResult> pass;
    std::vector<StatisticResult> dribble;
    std::vector<StatisticResult> walk;
  };

  TeamStatistics();

  // Empties the collections, then asks the statistics of every opponent field
  // player with an id 0..10 (list order). standardsOnly: only the set-play
  // counters advance and the collections stay empty.
  void getTeamStatisticsForAllPlayers(Situation const& situation, bool standardsOnly);

  // Per player in key order: passes, failed passes, successful passes.
  std::list<int> getPossiblePassCounts(Situation const& situation) const;

  // The section getters read the collections as the last update left them;
  // the situation is not consulted.
  PlayerSections getMostVisitedBaseSectors(Situation const& situation, PLAY_SITUATION playSituation) const;
  PlayerSections getMostVisitedBaseSectorsTotal(Situation const& situation) const;
  PlayerSections getMostVisitedBaseSectorsStandards(Situation const& situation,
                                                    STANDARD_SITUATION_PARAMETER parameter) const;
  PlayerSections getHighestFrequencyOfPassStartSectors(Situation const& situation) const;
  PlayerSections getPassStartSectorsWithEndSector(Situation const& situation) const;
  PlayerSections getHighestFrequencyOfWalkStartSectors(Situation const& situation,
                                                       PLAY_SITUATION playSituation) const;
  PlayerSections getWalkStartSectorsWithAngles(Situation const& situation, PLAY_SITUATION playSituation) const;
  PlayerSections getHighestFrequencyOfDribbleStartSectors(Situation const& situation) const;
  PlayerSections getDribbleStartSectorsWithAngles(Situation const& situation) const;

  // Whether the player takes part in the statistics: an opponent with a known
  // number (id 0..10) that is not the goalie.
  static bool isCountedPlayer(Player const& player);

  // The section between the marker pairs (opening, opening) and (closing, ...)
  // of every result, by player key. A section that opens a result (opening
  // marker above the closing one) takes the previous result's last marker as
  // its opening marker.
  static PlayerSections extractSection(std::vector<StatisticResult> const& collection, int opening, int closing);

  // The process-wide collections (created on first use).
  static Collections const& collections();
  // Tests only: the given collections (empty by default).
  static void resetMemoryForTests(Collections collections = Collections());

private:
  static Collections& mutableCollections();

  SituationClassificationGlobal situationClassification;
  PlayerStatistics playerStatistics;
};

#endif
