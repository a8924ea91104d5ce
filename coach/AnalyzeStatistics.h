#ifndef KIV_COACH_ANALYZESTATISTICS_H
#define KIV_COACH_ANALYZESTATISTICS_H

#include "coach/PlayerStatistics.h"
#include "coach/Sectors.h"
#include "coach/SituationClassificationGlobal.h"
#include "coach/SituationClassificationLocal.h"
#include "coach/StatisticsTypes.h"
#include "coach/TeamStatistics.h"

#include <map>

class Situation;

// The opponents' formation from the most visited sectors of their field
// players: lines from their strikers (smallest x) back to their defenders, a
// role per player from its line and lateral position. The coach holds one but
// does not call it: analyse advances the statistics itself, so calling it
// beside the report would count every cycle twice.
class AnalyzeStatistics {
public:
  using RoleTypes = std::map<int, ROLE_TYPE_OPPONENT>;

  AnalyzeStatistics();

  // Player key to role in play_on from the sectors of the play situation. Ten
  // players in lines: the line sizes go to the standard output. Otherwise (or
  // outside play_on) keys 0..9 with no role.
  RoleTypes getRoleTypes(Situation const& situation, PLAY_SITUATION playSituation);
  // Advances the team statistics for the cycle and appends the step and, in
  // play_on with the ball in the defensive or offensive zone, the roles to
  // "formationLog.txt"; a file that cannot be opened is reported on the
  // standard error stream.
  void analyse(Situation const& situation);

  // The role's name; "" for no role and for values outside 1..20.
  static char const* roleName(ROLE_TYPE_OPPONENT role);

private:
  PlayerStatistics playerStatistics;
  TeamStatistics teamStatistics;
  Sectors sectors;
  SituationClassificationGlobal situationClassificationGlobal;
  SituationClassificationLocal situationClassificationLocal;
};

#endif
