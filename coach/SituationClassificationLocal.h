#ifndef KIV_COACH_SITUATIONCLASSIFICATIONLOCAL_H
#define KIV_COACH_SITUATIONCLASSIFICATIONLOCAL_H

#include "coach/CoachTypes.h"
#include "coach/StatisticsTypes.h"

class Situation;

// Who is at the ball. A side is the own team (ids 12..23) or the opponents
// (ids 0..11); a player is at the ball when its distance to it is at most the
// kickable area of the type PlayerTypes assumes for it plus a margin.
//
// The last-kicker and pass memories exist once in the process, in slots 0..10
// that the caller names (the statistics use the observed opponent's id); a slot
// outside 0..10 changes nothing and gets the neutral answer.
class SituationClassificationLocal {
public:
  struct LastKickTable {
    PLAYER_ID id[STATISTICS_PLAYER_COUNT];
    bool stored[STATISTICS_PLAYER_COUNT] = {};
    LastKickTable();
  };
  struct Memory {
    LastKickTable lastKickOur;
    LastKickTable lastKickOpponent;
    bool passPendingOur[STATISTICS_PLAYER_COUNT] = {};
    bool passPendingOpponent[STATISTICS_PLAYER_COUNT] = {};
  };

  // The side's player at the ball (the last one in list order), or 24.
  PLAYER_ID dribbleIdOur(Situation const& situation, double margin) const;
  PLAYER_ID dribbleIdOpponent(Situation const& situation, double margin) const;

  // While a player of the side is at the ball: remembers it in the slot and
  // gives 24; otherwise the player remembered in the slot, or 24.
  PLAYER_ID lastKickIdOur(Situation const& situation, double margin, PLAYER_ID slot);
  PLAYER_ID lastKickIdOpponent(Situation const& situation, double margin, PLAYER_ID slot);

  // lastKicker is the side's last-kicker answer of this cycle for the slot.
  // True once: in the first cycle the side is at the ball again after the ball
  // was free after one of its players.
  bool passReceivedOur(PLAYER_ID lastKicker, PLAYER_ID slot);
  bool passReceivedOpponent(PLAYER_ID lastKicker, PLAYER_ID slot);

  // Distance from the ball to the side's nearest player; 1000 without one.
  double nearestPlayerOurDistToBall(Situation const& situation) const;
  double nearestPlayerOpponentDistToBall(Situation const& situation) const;

  // The process-wide memory (created on first use).
  static Memory const& memory();
  // Tests only: back to the start values.
  static void resetMemoryForTests();

private:
  static Memory& mutableMemory();
  static PLAYER_ID dribbleId(Situation const& situation, double margin, TEAM_ID team);
  static PLAYER_ID lastKickId(LastKickTable& table, PLAYER_ID dribbler, PLAYER_ID slot);
  static bool passReceived(bool* pending, PLAYER_ID lastKicker, PLAYER_ID slot);
  static double nearestDistToBall(Situation const& situation, TEAM_ID team);
};

#endif
