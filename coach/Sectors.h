#ifndef KIV_COACH_SECTORS_H
#define KIV_COACH_SECTORS_H

#include "coach/CoachTypes.h"
#include "coach/Field.h"
#include "coach/StatisticsTypes.h"
#include "coach/Vector.h"

#include <list>
#include <map>
#include <utility>

class Situation;

// The field cut into 160 numbered sectors: 10 columns of 10 m from the own goal
// line to x = 47.5, 16 rows of 4.25 m from y = -34; number = 10 * row + column + 1.
// Every sector is open at its lower and closed at its upper bounds.
//
// It also keeps the opponents' occupancy counters: per opponent (ids 0..10) the
// cycles counted and the cycles spent in each sector, once for all play_on
// cycles, per play situation and per kind of set play. The counters exist once
// in the process, shared by every Sectors object.
class Sectors {
public:
  static constexpr int COLUMNS = 10;
  static constexpr int ROWS = 16;
  static constexpr int COUNT = COLUMNS * ROWS;
  static constexpr int MAX_NEIGHBOURS = 8;

  // Per opponent: the cycles counted and the cycles spent in each sector (by number).
  struct OccupancyTable {
    int cycles[STATISTICS_PLAYER_COUNT] = {};
    int sectors[STATISTICS_PLAYER_COUNT][COUNT + 1] = {};
  };
  struct Counters {
    OccupancyTable total;
    OccupancyTable bySituation[PLAY_SITUATION_COUNT];
    // Indexed by the corner's STANDARD_SITUATION_PARAMETER (0..3).
    OccupancyTable corner[4];
    OccupancyTable goalKick[2];            // left, right
    OccupancyTable freeKickAfterCatch[2];  // left, right
  };

  // One opponent's occupancy in one table, read in place: per cent by ascending sector.
  class Occupancy {
  public:
    Occupancy() = default;  // nothing counted
    Occupancy(int const* sectorCycles, int cycles) : sectorCycles(sectorCycles), cycles(cycles) {}

    template <typename Visit>
    void forEach(Visit visit) const {
      if (sectorCycles == nullptr) return;
      for (int sector = 1; sector <= COUNT; ++sector) {
        if (sectorCycles[sector] > 0) visit(sector, perCentOf(sectorCycles[sector], cycles));
      }
    }
    std::map<int, double> toMap() const;

  private:
    int const* sectorCycles = nullptr;
    int cycles = 0;
  };

  // The five groups of occupancy tables.
  enum class OccupancyGroup { TOTAL, PLAY_SITUATION, CORNER, GOAL_KICK, FREE_KICK_AFTER_CATCH };

  Sectors();

  static bool isSector(int number) { return number >= 1 && number <= COUNT; }

  // (left x, top y) and (right x, bottom y); both undefined outside 1..160.
  std::pair<Vector, Vector> getSectorEdges(int number) const;
  Vector getSectorCentre(int number) const;
  // The sector holding the point; NO_SECTOR outside the grid, for undefined
  // points and for points that are no numbers.
  int isInsideSquareSectorWithNumber(Vector point) const;
  // Sectors touching the given one: same row (left, right), then the row below
  // and the row above (each: straight, right, left); empty outside 1..160.
  std::list<int> getSectorNeighbours(int number) const;
  // The same into a caller's array; returns how many.
  static int neighboursOf(int number, int (&neighbours)[MAX_NEIGHBOURS]);

  // Occupancy in per cent of the counted cycles, by ascending sector. Each
  // counts the player's cycle first where its rules say so. An opponent id
  // outside 0..10 (or a play situation outside 0..3) counts nothing and gets an
  // empty map.
  std::map<int, double> getSectorFrequencyTotal(Situation const& situation, PLAYER_ID id);
  std::map<int, double> getSectorFrequency(Situation const& situation, PLAYER_ID id, PLAY_SITUATION playSituation,
                                            bool count);
  std::map<int, double> getSectorFrequencyCorner(Situation const& situation, PLAYER_ID id,
                                                 STANDARD_SITUATION_PARAMETER parameter, bool count);
  std::map<int, double> getSectorFrequencyGoalKick(Situation const& situation, PLAYER_ID id,
                                                   STANDARD_SITUATION_PARAMETER parameter, bool count);
  std::map<int, double> getSectorFrequencyFreeKickAfterCatch(Situation const& situation, PLAYER_ID id,
                                                             STANDARD_SITUATION_PARAMETER parameter, bool count);
  // What the getter of the group does, without building the map: counts (when
  // `count` and the group's rules allow) and gives the table that `parameter`
  // (the play situation or set-play kind; unused for TOTAL) names.
  Occupancy countOccupancy(Situation const& situation, PLAYER_ID id, OccupancyGroup group, int parameter,
                           bool count);

  // Per cent of `cycles` out of `counted`: 100 * cycles / counted, which is
  // exact when both are equal (cycles / (counted / 100) is not).
  static double perCentOf(int cycles, int counted) { return 100.0 * cycles / counted; }

  // The process-wide counters (created on first use).
  static Counters const& counters();
  // Tests only: back to the empty counters.
  static void resetMemoryForTests();

private:
  static Counters& mutableCounters();
  // One cycle of the player into the table: the cycle, then its sector.
  void countCycle(OccupancyTable& table, Situation const& situation, PLAYER_ID id) const;
  static Occupancy occupancyOf(OccupancyTable const& table, PLAYER_ID id);
  static int cornerTableCounted(Situation const& situation);
  static int cornerTableRead(int parameter);
  double firstRightEdge() const;
  double firstTopEdge() const;

  Field field;
};

#endif
