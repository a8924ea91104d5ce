/*
 * Decides how many steps the own player needs to get the ball and at which point. The run ends at
 * once for a ball within reach; a slow ball is treated as lying still, and otherwise the search
 * walks along the predicted ball path until the table reach covers a step. That step opens a
 * window of later steps, which real movement plans narrow down to one choice. A last rule may
 * shift the point for a defender. The situation and formation are held by reference and must
 * outlive the search.
 */
#include "analyzer/InterceptionSearch.h"

#include "formation/Formation.h"
#include "formation/RoleType.h"
#include "player/Configuration.h"
#include "player/Math.h"
#include "worldmodel/Field.h"
#include "worldmodel/PlayerTypes.h"
#include "worldmodel/Situation.h"
#include "worldmodel/SkillGeometry.h"

#include <algorithm>
#include <cmath>

namespace {

int const LAST_STEP = 51;   // steps from here on count as never

PLAYER_ID myId() { return Configuration::instance()->myId; }

}  // namespace

InterceptionSearch::InterceptionSearch(Situation const& s, Formation const& ownFormation, int opponentSteps,
                                       int window, int searchLimit)
    : situation(s),
      formation(ownFormation),
      fastestOpponentSteps(opponentSteps),
      interceptWindow(window),
      planSearchLimit(searchLimit),
      scene(s, s.playerWithId(myId()), s.ball),
      path(s.ball),
      type(PlayerTypes::instance()->typeOfPlayer(myId())) {
  Configuration const* conf = Configuration::instance();
  PlayerTypes const* types = PlayerTypes::instance();
  kickableArea = types->params[PlayerTypes::KICKABLE_AREA][type];
  reachMargin = kickableArea - 0.1;
  staminaLimit = conf->recover_dec_thr * conf->stamina_max + 1.0;
  approachSpeed = conf->ball_speed_max + types->params[PlayerTypes::PLAYER_SPEED_MAX][type];
}

double InterceptionSearch::foldedAngle(double a, double b) {
  return SkillGeometry::absOrUndef(SkillGeometry::angleDiff(a, b));
}

// Above the high threshold the longest tabled distance is used, between the thresholds the average
// and below the low one the shortest, so a tired player is credited with less ground.
double InterceptionSearch::reach(int n, double u) const {
  PlayerTypes const* types = PlayerTypes::instance();
  double const stamina = scene.player().stamina;
  if (stamina > types->highStaminaThreshold) return types->getMaxDistAfterSteps(type, n, u);
  if (stamina >= types->lowStaminaThreshold) return types->getAverageDistAfterSteps(type, n, u);
  return types->getMinDistAfterSteps(type, n, u);
}

bool InterceptionSearch::reaches(Vector const& q, int k, TurnRule rule) const {
  Player const& me = scene.player();
  Vector const offset = q - me.pos;
  double const d = offset.length();
  double const a = foldedAngle(SkillGeometry::direction(offset), me.bodyDir);
  bool turn = true;
  if (a != UNDEF_DOUBLE) {
    if (rule == FIRST_STEP_RULE) turn = a > 45.0 || (d > 1.5 && a > 30.0) || (d > 3.0 && a > 15.0);
    else turn = a > 30.0 || (d > 2.0 && a > 15.0);
  }
  double const startSpeed = turn ? 0.0 : me.vel.length();
  // A turn costs one cycle and the start speed, and tackle cycles are lost too: k = 6 with a turn
  // and tackleTimer 2 leaves 3 dashes. A negative count is raised to 0 before the table is asked.
  long long const dashes = static_cast<long long>(k) - (turn ? 1 : 0) - me.tackleTimer;
  return !(reach(static_cast<int>(std::max(0LL, dashes)), startSpeed) + reachMargin < d);
}

int InterceptionSearch::planLength(Vector const& target) const {
  return scene.planLength(target, reachMargin, staminaLimit, Skill::NORMAL);
}

bool InterceptionSearch::isOutside(Vector const& point) const {
  return std::fabs(point.x) > Field::theFieldLength / 2.0 || std::fabs(point.y) > Field::theFieldWidth / 2.0;
}

InterceptResult InterceptionSearch::run() {
  InterceptResult result;
  double const ballDist = situation.relBall.pos.length();
  if (ballDist <= kickableArea - 0.05) {
    result.steps = 0;
    result.point = situation.ball.pos;
    result.possible = true;
    result.impossible = false;
    result.interceptCase = InterceptResult::AT_BALL;
    return result;
  }
  if (isSlowBall(ballDist)) {
    takeSlowBall(result);
  } else {
    int k = 0;
    if (!findFirstReachable(ballDist, k, result)) chooseInWindow(k, result);
  }
  applyDefenderRule(result);
  return result;
}

bool InterceptionSearch::isSlowBall(double ballDist) const {
  if (!situation.ball.vel.isDefined()) return false;
  double const speed = situation.ball.vel.length();
  // The farther away the ball is, the faster it may be and still count as slow: a speed of 0.5
  // does at 25 m but not at 15 m.
  return speed < 0.05 || (speed < 0.2 && ballDist > 10.0) || (speed < 1.0 && ballDist > 20.0);
}

void InterceptionSearch::takeSlowBall(InterceptResult& result) const {
  int const n = planLength(situation.ball.pos);
  result.steps = n;
  result.point = situation.ball.pos;
  if (fastestOpponentSteps >= n) {
    result.possible = true;
    result.impossible = false;
    result.interceptCase = InterceptResult::AT_BALL;
  } else {
    result.possible = false;
    // A draw goes to the own player. An opponent lead of one or two steps is neither possible nor
    // ruled out: with n = 10, 8 opponent steps leave both flags false and 7 set impossible.
    result.impossible = fastestOpponentSteps - n < -2;
    result.interceptCase = InterceptResult::OPPONENT_FIRST;
  }
}

bool InterceptionSearch::findFirstReachable(double ballDist, int& k, InterceptResult& result) const {
  // Computed in double, so an unknown distance cannot overflow the int.
  double const guess = std::floor((ballDist - reachMargin) / approachSpeed);
  // With reachMargin 1 and approachSpeed 4, a ball 21 m away starts the search at k = 5, since the
  // two cannot close in faster. The start is no later than the opponent's step, so the
  // OPPONENT_FIRST test still meets the first k beyond it.
  k = static_cast<int>(std::min(std::max(guess, -1.0), static_cast<double>(std::min(fastestOpponentSteps, 1000))));
  while (k < LAST_STEP) {
    Vector const ballPoint = path.at(k);
    if (isOutside(ballPoint)) {
      endEarly(k - 1, InterceptResult::LEAVES_FIELD, result);
      return true;
    }
    if (fastestOpponentSteps < k) {
      endEarly(k, InterceptResult::OPPONENT_FIRST, result);
      return true;
    }
    if (!reaches(ballPoint, k, FIRST_STEP_RULE)) {
      ++k;
      continue;
    }
    if (k < 1) {
      result.steps = k;
      result.point = situation.ball.pos + situation.ball.vel;
      result.possible = true;
      result.impossible = false;
      result.interceptCase = InterceptResult::WINDOW_MIDDLE;
      return true;
    }
    return false;
  }
  return false;
}

void InterceptionSearch::endEarly(int k, int interceptCase, InterceptResult& result) const {
  int const n = planLength(path.at(k));
  // The steps reported are those of the plan, not k; the ball counts as possible only if the plan
  // ends by k.
  result.steps = n;
  result.point = path.at(k);
  result.possible = n <= k;
  result.impossible = n > k;
  result.interceptCase = interceptCase;
}

int InterceptionSearch::lastWindowStep(int k) const {
  int j = k + 1;
  if (k + 1 < LAST_STEP) {
    // The steps of the second team mate come from a cache that has to be filled before it is read.
    if (!situation.cacheValid) situation.estimateStepsToBall();
    int const secondMateSteps = situation.steps[Situation::SECOND_TEAMMATE];
    for (; j < LAST_STEP; ++j) {
      Vector const ballPoint = path.at(j);
      if (!reaches(ballPoint, j, WINDOW_RULE) || isOutside(ballPoint) || j > secondMateSteps + 1 ||
          j > fastestOpponentSteps || j > k + interceptWindow) {
        --j;
        break;
      }
    }
  }
  // The window closes before the opponent arrives: for k = 5, interceptWindow 3 and an opponent at
  // 7, the loop stops at j = 7 if nothing else ends it, and this line makes it 6.
  if (j > k && fastestOpponentSteps <= j) j = fastestOpponentSteps - 1;
  return std::max(j, k);
}

void InterceptionSearch::chooseInWindow(int k, InterceptResult& result) const {
  int const j = lastWindowStep(k);
  int best = -1;
  if (k <= planSearchLimit) {
    int bestPlan = 1000;
    bool fitting = false;
    for (int t = k; t <= j; ++t) {
      int const n = planLength(path.at(t));
      if (n > t) {
        // Steps before the first plan that fits are dropped by moving k up, while t runs on by
        // itself. Plans of 7, 6, 5 and 6 for t = 5 to 8 move k to 6 and, with the opponent later
        // than 7, make 7 the best.
        if (!fitting) ++k;
        continue;
      }
      if (n < bestPlan && t < fastestOpponentSteps && t < j) {
        best = t;
        bestPlan = n;
      }
      fitting = true;
    }
  }
  int const m = std::max(k, std::min(j, fastestOpponentSteps));
  result.possible = true;
  result.impossible = false;
  if (m - k < 1) {
    result.steps = k;
    result.interceptCase = InterceptResult::FIRST_REACHABLE;
  } else if (best >= 0) {
    result.steps = best;
    result.interceptCase = InterceptResult::SHORTEST_PLAN;
  } else {
    Player const& me = scene.player();
    int straight = -1;
    // Under 10 degrees both turn rules in reaches count no turn.
    for (int t = k; t <= m && straight < 0; ++t) {
      double const a = foldedAngle(SkillGeometry::direction(path.at(t) - me.pos), me.bodyDir);
      if (a != UNDEF_DOUBLE && a < 10.0) straight = t;
    }
    if (straight >= 0) {
      result.steps = straight;
      result.interceptCase = InterceptResult::STRAIGHT_AHEAD;
    } else if (m - k == 1) {
      result.steps = k;
      result.interceptCase = InterceptResult::FIRST_REACHABLE;
    } else {
      result.steps = (k + m) / 2;
      result.interceptCase = InterceptResult::WINDOW_MIDDLE;
    }
  }
  result.point = path.at(result.steps);
}

// A defender that would arrive late stays between the ball and the own goal: the
// point moves to the foot of the perpendicular from the player on the line to the goal.
void InterceptionSearch::applyDefenderRule(InterceptResult& result) const {
  if (situation.playMode != PLAY_ON || result.interceptCase != InterceptResult::OPPONENT_FIRST) return;
  RoleType const& role = formation.getRoleType(myId());
  bool const defensive =
      role.type == RoleType::DEFENDER || (role.type == RoleType::MIDFIELDER && role.task == RoleType::DEFENSIVE);
  if (!defensive) return;

  Vector const p = result.point;
  double const postY = Field::theGoalWidth / 2.0;
  if (!p.isDefined()) return;
  Vector const goal(-Field::theFieldLength / 2.0, std::min(std::max(p.y, -postY), postY));
  Vector const me = scene.player().pos;
  double const toMe = SkillGeometry::direction(me - p);
  double const toGoal = SkillGeometry::direction(goal - p);
  if (toMe == UNDEF_DOUBLE || toGoal == UNDEF_DOUBLE) return;
  double const a = foldedAngle(toMe, toGoal);
  double const h = (p - me).length() * Math::instance()->sinDeg(a);
  if (!(h > 2.0 && a > 20.0)) return;
  double const meToGoal = (me - goal).length();
  // Pythagoras gives the distance from the goal to the foot: 5 m from player to goal and h = 3
  // give 4. Rounding could make the difference negative, hence the limit at 0.
  double const t = std::sqrt(std::max(0.0, meToGoal * meToGoal - h * h));
  // Only a foot nearer to the goal than the point moves it; steps keeps the value found for the
  // old point.
  if ((goal - p).length() > t) result.point = goal + SkillGeometry::unit(p - goal) * t;
}
