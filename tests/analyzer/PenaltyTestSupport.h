#ifndef KIV_TESTS_ANALYZER_PENALTYTESTSUPPORT_H
#define KIV_TESTS_ANALYZER_PENALTYTESTSUPPORT_H

#include "tests/analyzer/AnalyzerTestSupport.h"

// The ground of the penalty shoot-out tests: the own side and the shoot-out's
// side left unless a test says otherwise, the own player given by the test.
// Players stand still with full stamina, everything seen in cycle 100.
class PenaltyAnalyzerTest : public AnalyzerTest {
protected:
  // The set-up of AnalyzerTest, then the own player and the shoot-out on the left.
  void setUpAs(PLAYER_ID me) {
    AnalyzerTest::SetUp();
    Log::instance()->playerNumber = me - 11;
    conf->myId = me;
    conf->penaltySide = 0;
  }

  static Player player(PLAYER_ID id, Vector const& pos, bool goalie = false) {
    confidence const sure(TIME, 0.0, 1.0);
    return Player(id, pos, Vector(0.0, 0.0), 0.0, 0.0, pointToStruct(), UNDEF_PLAYER, 0, VIEW_NORMAL, VIEW_HIGH,
                  4000.0, 1.0, 1.0, goalie, sure, sure, sure, sure, sure, sure, sure, sure, true, true);
  }
  // No player yet, the ball at rest at `ball`.
  static Situation withBall(PLAY_MODE mode, Vector const& ball) {
    confidence const sure(TIME, 0.0, 1.0);
    Situation s(TIME, TIME, mode);
    s.ball = Ball(ball, Vector(0.0, 0.0), sure, sure);
    return s;
  }
};

#endif
