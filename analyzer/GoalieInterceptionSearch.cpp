/*
 * Works out when and where the own goalie can get the ball by testing predicted ball positions,
 * step by step, against full run plans. A ball already in reach, or one that is slow or poorly
 * seen, is settled before the search. Otherwise the search goes forward until a plan fits, then
 * compares a short window of later steps by how little the goalie must turn. If the ball goes out
 * or an opponent is earlier, three fallback runs are tried in turn. The object holds a reference
 * to the situation, which must outlive it.
 */
#include "analyzer/GoalieInterceptionSearch.h"

#include "analyzer/InterceptionSearch.h"
#include "player/Configuration.h"
#include "worldmodel/Field.h"
#include "worldmodel/PlayerTypes.h"
#include "worldmodel/Situation.h"
#include "worldmodel/SkillGeometry.h"

#include <algorithm>
#include <cmath>

namespace {

int const LAST_STEP = 51;   // steps from here on count as never
int const IN_TIME = 10000;  // steps reported when a normal run is in time

PLAYER_ID myId() { return Configuration::instance()->myId; }

}  // namespace

GoalieInterceptionSearch::GoalieInterceptionSearch(Situation const& s, int opponentSteps, int window)
    : situation(s),
      fastestOpponentSteps(opponentSteps),
      interceptWindow(window),
      scene(s, s.playerWithId(myId()), s.ball),
      path(s.ball),
      type(PlayerTypes::instance()->typeOfPlayer(myId())) {
  Configuration const* conf = Configuration::instance();
  PlayerTypes const* types = PlayerTypes::instance();
  catchMargin = catchReach();
  staminaLimit = conf->recover_dec_thr * conf->stamina_max + 1.0;
  approachSpeed = conf->ball_speed_max + types->params[PlayerTypes::PLAYER_SPEED_MAX][type];
  standOff = conf->ball_size + types->params[PlayerTypes::PLAYER_SIZE][type] + 0.1;
}

double GoalieInterceptionSearch::catchReach() {
  Configuration const* conf = Configuration::instance();
  double const halfWidth = conf->catchable_area_w / 2.0;
  // With a length of 1.2 and a width of 1.0 this gives sqrt(1.44 + 0.25) - 0.1 = 1.2.
  return std::sqrt(conf->catchable_area_l * conf->catchable_area_l + halfWidth * halfWidth) - 0.1;
}

int GoalieInterceptionSearch::normalPlan(Vector const& target) const {
  return scene.planLength(target, catchMargin, staminaLimit, Skill::NORMAL);
}

int GoalieInterceptionSearch::backwardPlan(Vector const& target) const {
  return scene.planLength(target, catchMargin, staminaLimit, Skill::BACKWARD);
}

int GoalieInterceptionSearch::forwardPlan(Vector const& target) const {
  return scene.planLength(target, catchMargin, staminaLimit, Skill::FORWARD);
}

int GoalieInterceptionSearch::plainPlan(Vector const& target) const {
  return scene.planLength(target, catchMargin, 0.0, Skill::NORMAL);
}

bool GoalieInterceptionSearch::isOutside(Vector const& point) const {
  return std::fabs(point.x) > Field::theFieldLength / 2.0 || std::fabs(point.y) > Field::theFieldWidth / 2.0;
}

double GoalieInterceptionSearch::bodyAngleTo(Vector const& point) const {
  Player const& goalie = scene.player();
  return InterceptionSearch::foldedAngle(SkillGeometry::direction(point - goalie.pos), goalie.bodyDir);
}

InterceptResult GoalieInterceptionSearch::run() {
  InterceptResult result;
  result.impossible = false;
  result.backward = false;
  result.staminaLimit = staminaLimit;
  double const ballDist = (situation.ball.pos - scene.player().pos).length();
  if (ballDist <= catchMargin) {
    result.steps = 0;
    result.point = situation.ball.pos;
    result.possible = true;
    result.interceptCase = InterceptResult::AT_BALL;
    return result;
  }
  if (isSlowOrUnsure(ballDist)) {
    takeSlowBall(result);
    return result;
  }

  // Computed in double, so an unknown distance cannot overflow the int.
  double const guess = std::floor((ballDist - catchMargin) / approachSpeed);
  // A gap of 18 m closing at 4 m per step gives 4.5, so the search starts at step 4. The cap of
  // 1000 lies above LAST_STEP, so a huge distance takes the branch below and skips the loop.
  int k = static_cast<int>(std::min(std::max(guess, 0.0), 1000.0));
  bool backward = false;
  if (k >= LAST_STEP) {
    choose(k, windowEnd(k), backward, result);
    return result;
  }
  while (k < LAST_STEP) {
    Vector const ballPoint = path.at(k);
    if (isOutside(ballPoint)) {
      double const postY = std::fabs(Field::theGoalWidth / 2.0);
      bool const nearGoal = ballPoint.x < -Field::theFieldLength / 2.0 && std::fabs(ballPoint.y) < postY + 1.0;
      // B(k) is already outside, so the goalie aims at the ball position one step earlier.
      tryThreeRuns(path.at(k - 1), k, backward,
                   nearGoal ? InterceptResult::OWN_GOAL_LINE : InterceptResult::LEAVES_FIELD, result);
      return result;
    }
    if (fastestOpponentSteps < k) {
      tryThreeRuns(ballPoint, k, backward, InterceptResult::OPPONENT_FIRST, result);
      return result;
    }
    double const a = bodyAngleTo(ballPoint);
    int n = normalPlan(ballPoint);
    // A backward plan is made only when the point lies behind the goalie or the angle is unknown.
    // It must be strictly shorter to replace the normal one.
    if (a == UNDEF_DOUBLE || a > 90.0) {
      int const nb = backwardPlan(ballPoint);
      if (nb < n) {
        n = nb;
        backward = true;
      }
    }
    if (k < n) {
      ++k;
      if (k >= LAST_STEP) {
        choose(k, LAST_STEP + 1, backward, result);
        return result;
      }
      continue;
    }
    break;
  }
  choose(k, windowEnd(k), backward, result);
  return result;
}

bool GoalieInterceptionSearch::isSlowOrUnsure(double ballDist) const {
  Vector const& vel = situation.ball.vel;
  if (situation.ball.velConf.reliability < 0.6) return true;
  if (!vel.isDefined()) return false;
  double const speed = vel.length();
  // The farther away the ball is, the faster it may be and still count as slow: a speed of 0.5
  // does at 25 m but not at 15 m.
  return speed < 0.05 || (speed < 0.2 && ballDist > 10.0) || (speed < 1.0 && ballDist > 20.0);
}

// The point stand-off short of the ball on the line from the goalie.
void GoalieInterceptionSearch::takeSlowBall(InterceptResult& result) const {
  Vector const ball = situation.ball.pos;
  Vector const way = SkillGeometry::unit(ball - scene.player().pos);
  Vector const target = way.isDefined() ? ball - way * standOff : Vector();
  result.steps = normalPlan(target);
  result.point = target;
  result.possible = true;
  result.backward = false;
  result.interceptCase = InterceptResult::AT_BALL;
}

int GoalieInterceptionSearch::windowEnd(int k) const {
  if (k + 1 >= LAST_STEP) return k + 1;
  int forward = -1;   // the forward plan to B(k), made once when first needed
  int j = k + 1;
  for (; j < LAST_STEP; ++j) {
    if (forward < 0) forward = forwardPlan(path.at(k));
    // The forward plan stays the same while j grows, so it can only close the window at the first
    // test: with k = 10 and a forward plan of 13 steps the window is just step 10. Otherwise a
    // window of 4 ends at step 14 at the latest.
    if (forward > j || isOutside(path.at(j)) || fastestOpponentSteps < j || j > k + interceptWindow) {
      --j;
      break;
    }
  }
  return j;
}

void GoalieInterceptionSearch::choose(int k, int j, bool backward, InterceptResult& result) const {
  int const last = std::max(j, k);
  // The default lies near the end of the window: k = 10 and last = 14 give max(12, 13) = 13, while
  // last = 11 gives 10.
  int steps = std::max((last + k) / 2, last - 1);
  // A backward run with just one extra step to choose from is kept; a longer window turns it into
  // a normal run.
  if (last - k > 0 && !(backward && last - k == 1)) {
    double best = 20.0;
    for (int t = k; t <= last; ++t) {
      double const a = bodyAngleTo(path.at(t));
      // Only angles below 20 degrees count and the smallest wins, the earlier step on a tie. If no
      // step qualifies, the default above stays.
      if (a != UNDEF_DOUBLE && a < best) {
        steps = t;
        best = a;
      }
    }
    backward = false;
  }
  result.steps = steps;
  result.point = path.at(steps);
  result.possible = true;
  result.backward = backward;
  result.staminaLimit = staminaLimit;
  result.interceptCase = InterceptResult::AT_BALL;
}

// Normal run, backward run, then a normal run without stamina reserve; when
// none is in time, the normal or backward run that comes closer meanwhile.
void GoalieInterceptionSearch::tryThreeRuns(Vector const& target, int k, bool backward, int interceptCase,
                                            InterceptResult& result) const {
  result.point = target;
  result.interceptCase = interceptCase;
  result.possible = true;
  result.staminaLimit = staminaLimit;
  int const normal = normalPlan(target);
  // Arriving in exactly k steps counts as late, here and in the two tests below. With k = 12, a
  // normal plan of 14 and a backward plan of 11, the goalie runs backwards.
  if (normal < k) {
    // This is a marker, not a plan length. It drops out of the minimum in
    // InterceptAnalyzer::calculateNextPassPosition() whenever another player has a smaller count.
    result.steps = IN_TIME;
    result.backward = backward;
    return;
  }
  int const back = backwardPlan(target);
  if (back < k) {
    result.steps = back;
    result.backward = true;
    return;
  }
  int const plain = plainPlan(target);
  if (plain < k) {
    result.steps = plain;
    // Tells the caller that this run is in time only if it may use up the reserve.
    result.staminaLimit = 0.0;
    result.backward = false;
    return;
  }
  // Too late either way: the run that comes closer before the ball gets there.
  result.possible = false;
  result.steps = normal;
  // Clamped before the cast, because a negative k would become a huge unsigned count.
  unsigned int const time = static_cast<unsigned int>(std::max(k, 0));
  result.backward = scene.distanceAfter(target, catchMargin, staminaLimit, Skill::BACKWARD, time) <
                    scene.distanceAfter(target, catchMargin, staminaLimit, Skill::NORMAL, time);
}
