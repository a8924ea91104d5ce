/*
 * Estimates how many steps the own player, the two nearest team mates and the two nearest
 * opponents need to the ball, and derives the next pass position from the smallest count. The
 * order in the deliberator pass matters: the best opponent count limits the own search, the own
 * count is reused among the team mates, and the next pass position reads the results of all three.
 * Results go to the shared pool. The executor pass repeats only the own search and relies on the
 * opponent count the deliberator left behind.
 */
#include "analyzer/InterceptAnalyzer.h"

#include "analyzer/AnalyzerPool.h"
#include "analyzer/GoalieInterceptionSearch.h"
#include "analyzer/InterceptBallPath.h"
#include "analyzer/InterceptResult.h"
#include "analyzer/InterceptScene.h"
#include "analyzer/InterceptionSearch.h"
#include "player/Configuration.h"
#include "worldmodel/PlayerTypes.h"
#include "worldmodel/Situation.h"
#include "worldmodel/SkillGeometry.h"
#include "worldmodel/WorldModel.h"

#include <algorithm>
#include <cmath>

namespace {

// Step count of a player that cannot reach the ball, and of a team mate that is not known.
int const NEVER = 1000;
// Just below NEVER, so an unknown mate sorts ahead of one that is known not to reach the ball.
int const UNKNOWN_MATE = 999;
// Step count of our set play's taker for itself: behind every team mate, even one that never gets there.
int const LEFT_TO_OTHERS = NEVER + 1;

// One unit above the level where the soccer server starts to cut recovery: a threshold of 0.3 and
// a maximum of 4000 give 1201.
double staminaReserve() {
  Configuration const* conf = Configuration::instance();
  return conf->recover_dec_thr * conf->stamina_max + 1.0;
}

Player const* findPlayer(Situation const& situation, PLAYER_ID id) {
  for (Player const& p : situation.players)
    if (p.id == id) return &p;
  return nullptr;
}

// Whether a seen ball velocity agrees with the announced one: at most 20 degrees
// apart and the faster at most 1.2 times the slower.
bool agrees(Vector const& seen, Vector const& announced) {
  double const seenDir = SkillGeometry::direction(seen);
  double const announcedDir = SkillGeometry::direction(announced);
  if (seenDir == UNDEF_DOUBLE || announcedDir == UNDEF_DOUBLE) return false;
  if (std::fabs(SkillGeometry::angleDiff(seenDir, announcedDir)) > 20.0) return false;
  double const a = seen.length();
  double const b = announced.length();
  // Speeds of 1.0 and 1.2 agree, 1.0 and 1.3 do not, whichever of the two was seen.
  return std::max(a, b) <= 1.2 * std::min(a, b);
}

}  // namespace

// Until a deliberator pass has run, the own search works as if no opponent could reach the ball.
InterceptAnalyzer::InterceptAnalyzer(AnalyzerPool& pool, Formation const& formation, WorldModel const& worldModel)
    : AnalyzerTemplate(pool, formation, worldModel),
      interceptWindow(4),
      planSearchLimit(25),
      myInterceptSteps(NEVER),
      fastestOpponentSteps(NEVER),
      deliberatorChangeCount(-1) {
  id = AnalyzerId::INTERCEPT;
}

InterceptAnalyzer::~InterceptAnalyzer() {}

Situation InterceptAnalyzer::correctedSituation(Situation const& s) const {
  Situation corrected(s);
  Ball const& announced = worldModel.passedBall;
  int const announcedTime = announced.posConf.time;
  // An announcement older than the situation is ignored, and a time of 0 or less counts as none.
  if (!(announcedTime > 0 && announcedTime >= s.time)) return corrected;
  if (s.ball.velConf.time == s.time && agrees(s.ball.vel, announced.vel)) return corrected;

  corrected.setBall(announced);
  // The passer cannot be at the ball right after its kick. A passer the copy does
  // not hold (none recorded, or no longer seen) is left out.
  Player const* sender = findPlayer(corrected, worldModel.passBallSender);
  if (sender != nullptr) {
    // Copied out first, since sender points into the situation that setPlayer() is about to
    // change.
    Player passer = *sender;
    // A tackle timer other than 0 bars the zero-step shortcut in calculateMinIntercept().
    passer.tackleTimer = 1;
    corrected.setPlayer(passer);
  }
  return corrected;
}

bool InterceptAnalyzer::isOwnGoalie(Situation const& s) const {
  Player const* me = findPlayer(s, Configuration::instance()->myId);
  return me != nullptr && me->goalie;
}

void InterceptAnalyzer::deliberatorAnalyze(Situation const& s) {
  Situation const corrected = correctedSituation(s);
  calculateOpponentsIntercept(corrected);
  // The goalie's search gets the situation as seen, without the announced ball.
  if (isOwnGoalie(s)) calculateGoalieIntercept(s);
  else calculateMyIntercept(corrected);
  calculateTeammatesIntercept(corrected);
  calculateNextPassPosition(corrected);
  deliberatorChangeCount = s.changeCounter;
}

void InterceptAnalyzer::executorAnalyze(Situation const& s) {
  if (s.changeCounter == deliberatorChangeCount) return;
  if (isOwnGoalie(s)) calculateGoalieIntercept(s);
  else calculateMyIntercept(correctedSituation(s));
}

// The count is also kept in the member, because stepsOf() returns it for the own player instead of
// planning again.
void InterceptAnalyzer::writeOwnResult(InterceptResult const& result) {
  pool.MyInterceptSteps = result.steps;
  pool.MyInterceptPoint = result.point;
  pool.InterceptPossible = result.possible;
  pool.InterceptImpossible = result.impossible;
  pool.MyInterceptType = result.interceptCase;
  myInterceptSteps = result.steps;
}

void InterceptAnalyzer::calculateMyIntercept(Situation const& s) {
  if (s.leavesBallToOthers(Configuration::instance()->myId)) {
    writeOwnResult(leftToOthers(s));
    return;
  }
  InterceptionSearch search(s, formation, fastestOpponentSteps, interceptWindow, planSearchLimit);
  writeOwnResult(search.run());
}

// Our set play's taker may not play the ball again before another player has.
InterceptResult InterceptAnalyzer::leftToOthers(Situation const& s) {
  InterceptResult result;
  // At 1001 the taker sorts behind a mate at 999 or 1000, so it does not become the first team
  // mate count.
  result.steps = LEFT_TO_OTHERS;
  result.point = s.ball.pos;
  result.impossible = true;
  result.interceptCase = InterceptResult::WINDOW_MIDDLE;
  return result;
}

void InterceptAnalyzer::calculateGoalieIntercept(Situation const& s) {
  GoalieInterceptionSearch search(s, fastestOpponentSteps, interceptWindow);
  InterceptResult const result = search.run();
  writeOwnResult(result);
  pool.InterceptImpossible = false;
  pool.GoalieInterceptSteps = result.steps;
  pool.GoalieInterceptPoint = result.point;
  pool.GoalieCanIntercept = result.possible;
  pool.GoalieInterceptStaminaLimit = result.staminaLimit;
  pool.GoalieInterceptBackwards = result.backward;
  pool.GoalieInterceptType = result.interceptCase;
}

int InterceptAnalyzer::calculateMinIntercept(Situation const& s, Player const& p, int startSteps, double margin,
                                             double staminaLimit) {
  // No plan on an unknown position (no such player known).
  if (!p.pos.isDefined()) return NEVER;
  if (p.tackleTimer == 0 && p.distTo(s.ball.pos) < margin) return 0;

  InterceptScene const scene(s, p);
  InterceptBallPath const path(s.ball);
  int k = startSteps;
  int lastMove = 0;
  // Stays NEVER when startSteps is 50 or more, as no plan is made then.
  int n = NEVER;
  for (int trial = 0; trial < 3 && k < 50; ++trial) {
    n = scene.planLength(path.at(k), margin, staminaLimit, Skill::NORMAL);
    // Positive when the player comes too late for B(k), so k moves on; otherwise k moves back.
    // Starting at 10, plans of 15, 14 and 13 steps move k to 12 and then 13, where the third trial
    // stops and 13 is returned.
    int const e = n - k;
    if (e > 2) {
      k += 2;
      lastMove = 2;
    } else if (e > 0) {
      // Stepping forward again would return to a k already planned, so the search ends with the
      // latest plan. The test for lastMove == 1 below does the same in the other direction.
      if (lastMove == -1) break;
      k += 1;
      lastMove = 1;
    } else if (e >= -2) {
      if (lastMove == 1) break;
      k -= 1;
      lastMove = -1;
    } else {
      k -= 2;
      lastMove = -2;
    }
  }
  return std::max(n, 0);
}

int InterceptAnalyzer::stepsOf(Situation const& s, Player const& p, int estimate, bool ownTeam) {
  PLAYER_ID const myId = Configuration::instance()->myId;
  if (ownTeam && (p.id < TEAMMATE_1 || p.id > TEAMMATE_11)) return UNKNOWN_MATE;
  if (ownTeam && p.id == myId) return myInterceptSteps;
  if (ownTeam && s.leavesBallToOthers(p.id)) return NEVER;
  // A goalie is measured by the length of its catch area, other players by their kickable area.
  double const margin = p.goalie ? Configuration::instance()->catchable_area_l
                                 : PlayerTypes::instance()->paramOfPlayer(PlayerTypes::KICKABLE_AREA, p.id);
  return calculateMinIntercept(s, p, estimate, margin, staminaReserve());
}

void InterceptAnalyzer::teamSteps(Situation const& s, TEAM_ID team, int steps[2]) {
  bool const own = team == OWN_TEAM;
  Player const& nearest = s.nearestPlayer(team);
  Player const& second = s.secondNearestPlayer(team);
  int const nearestEstimate = s.steps[own ? Situation::NEAREST_TEAMMATE : Situation::NEAREST_OPPONENT];
  int const secondEstimate = s.steps[own ? Situation::SECOND_TEAMMATE : Situation::SECOND_OPPONENT];
  int const a = stepsOf(s, nearest, nearestEstimate, own);
  int const b = stepsOf(s, second, secondEstimate, own);
  // The smaller count comes first, whichever player is nearer: 9 for the nearest and 7 for the
  // second are stored as 7, 9.
  steps[0] = std::min(a, b);
  steps[1] = std::max(a, b);
}

void InterceptAnalyzer::calculateTeammatesIntercept(Situation const& s) {
  teamSteps(s, OWN_TEAM, pool.TeammateInterceptSteps);
}

void InterceptAnalyzer::calculateOpponentsIntercept(Situation const& s) {
  teamSteps(s, OPPONENT_TEAM, pool.OpponentInterceptSteps);
  fastestOpponentSteps = pool.OpponentInterceptSteps[0];
}

void InterceptAnalyzer::calculateNextPassPosition(Situation const& s) {
  int const q = std::min({pool.MyInterceptSteps, pool.TeammateInterceptSteps[0], pool.OpponentInterceptSteps[0]});
  // Below two steps the ball is taken where it is now. Counts of 12, 8 and 15 give its position
  // after 8 steps. The cap of 99 covers counts such as NEVER, when nobody gets there.
  if (q < 2) pool.NextPassPosition = s.ball.pos;
  else pool.NextPassPosition = InterceptBallPath(s.ball).at(std::min(q, 99));
}
