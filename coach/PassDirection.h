#ifndef KIV_COACH_PASSDIRECTION_H
#define KIV_COACH_PASSDIRECTION_H

#include "coach/CoachTypes.h"
#include "coach/Field.h"
#include "coach/Sectors.h"
#include "coach/SituationClassificationLocal.h"
#include "coach/StatisticsTypes.h"

#include <utility>

class Situation;

// Detects the start and the end of an opponent's pass. Both detectors keep a
// process-wide memory and advance the pass memory of the classifier, so each
// must be called once per opponent and cycle, the start first. An opponent id
// outside 0..10 changes nothing and gets (NO_SECTOR, true) or NO_SECTOR.
class PassDirection {
public:
  struct Memory {
    bool ourTeamHadBallLast = false;
    bool kickSeen[STATISTICS_PLAYER_COUNT] = {};
    bool ballElsewhere[STATISTICS_PLAYER_COUNT] = {};
    bool lastPassFailed[STATISTICS_PLAYER_COUNT];
    Memory();
  };

  PassDirection();

  // The ball's sector while opponent id's pass is under way: the ball is free
  // after id played it, no own player is within 0.5 m and the own team was not
  // the last at the ball; NO_SECTOR otherwise.
  int getPassStartSectorOpponent(Situation const& situation, PLAYER_ID id);
  // (ball sector, failed) in the cycle opponent id's pass ends; otherwise
  // (NO_SECTOR, outcome of its last pass).
  std::pair<int, bool> getPassEndSector(Situation const& situation, PLAYER_ID id);

  static Memory const& memory();
  // Tests only: back to the start values.
  static void resetMemoryForTests();

private:
  static Memory& mutableMemory();
  int ballSector(Situation const& situation) const;

  Field field;
  SituationClassificationLocal classification;
  Sectors sectors;
};

#endif
