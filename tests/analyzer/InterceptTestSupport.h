#ifndef KIV_TESTS_ANALYZER_INTERCEPTTESTSUPPORT_H
#define KIV_TESTS_ANALYZER_INTERCEPTTESTSUPPORT_H

#include "analyzer/InterceptAnalyzer.h"
#include "tests/analyzer/AnalyzerTestSupport.h"
#include "worldmodel/Skill.h"

#include <memory>
#include <string>

// The intercept searches' tests: the analyzer fixture with the ball's path and the
// player's plans worked out on their own.
class InterceptTest : public AnalyzerTest {
protected:
  // The ball's point after k cycles from the ball tables, computed here on its own.
  static Vector ballAfter(Ball const& ball, int k);
  // Commands of goToTarget for a one-player copy of the situation (the ball as in it).
  static int planLength(Situation const& s, PLAYER_ID id, Vector const& target, double margin, double staminaLimit,
                        Skill::GOTO_BEHAVIOR behavior = Skill::NORMAL);
  static double staminaReserve() {
    Configuration const* c = Configuration::instance();
    return c->recover_dec_thr * c->stamina_max + 1.0;
  }

  // Replays the plan on the situation and tells whether the player is within
  // `margin` of where the ball is after `steps` cycles.
  static bool reachesBallInTime(Situation const& s, PLAYER_ID id, Vector const& point, double margin, int steps);

  std::unique_ptr<InterceptAnalyzer> makeAnalyzer() { return make<InterceptAnalyzer>(); }
};

#endif
