/*
 * Chooses where a forward or offensive midfielder runs in near the progressive offside line, and
 * derives the phases' open passing positions. The opponents near the line and the ends of a y band
 * form gaps; the role and the mate nearest the planned ball set a wanted y, and the best-scored
 * gap supplies the final y. The deliberator pass stores that point in the pool before it computes
 * the open positions, since the break-through one starts from it. The executor pass repeats only
 * the second step with the point the pool then holds.
 */
#include "analyzer/BreakThroughAnalyzer.h"

#include "analyzer/AnalyzerPool.h"
#include "formation/Formation.h"
#include "player/Configuration.h"
#include "worldmodel/Field.h"
#include "worldmodel/Situation.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Half-width of the band across the field in which opponents and gaps count.
double const BAND_Y = 28.0;
// How far beyond the line (towards the opponents' goal) an opponent still counts.
double const RANGE_BEYOND_LINE = 8.0;
// Ball x from which the goal-support position sets the wanted y.
double const GOAL_SUPPORT_BALL_X = 37.0;
// The level above which an open position of a phase is computed.
double const PHASE_LEVEL = 0.2;

bool isTeammate(PLAYER_ID id) { return Situation::teamOf(id) == OWN_TEAM; }

// Numbered team mates (ids 12 to 22).
bool isNumberedTeammate(PLAYER_ID id) { return id >= TEAMMATE_1 && id <= TEAMMATE_11; }

// The upper bound is applied first, so low wins should the bounds ever cross. A value that is not
// a number comes out as high, because each comparison with it is false.
double limited(double value, double low, double high) { return std::max(low, std::min(high, value)); }

// Zero has no side: a y of exactly 0 gives 0 and cancels the sideways offsets multiplied by this
// sign in calculate().
double signOf(double value) { return value > 0.0 ? 1.0 : (value < 0.0 ? -1.0 : 0.0); }

double square(double value) { return value * value; }

// The role's task is left out, so a midfielder in the centre matches MIDFIELDER and CENTER
// whatever his task.
bool is(RoleType const& role, RoleType::RoleTypeEnum type, RoleType::RoleTypePosEnum pos) {
  return role.type == type && role.pos == pos;
}

// Guards both the computation of the run-in point and its later use in calculateOpenPositions().
// The two must agree, or an open position would start from a point not computed for this role.
bool runsIn(RoleType const& role) {
  return role.type == RoleType::FORWARD ||
         (role.type == RoleType::MIDFIELDER && role.task == RoleType::OFFENSIVE);
}

// Room kept between the run-in point and a point that bounds its gap.
double marginTo(double squaredXDistance) {
  // The y distance at which a point on x = runX is 5 m from the bound: a bound 3 m away in x gives
  // sqrt(25 - 9) = 4. From 5 m in x onwards the root is 0 and the floor of 2 below takes over.
  double const margin = squaredXDistance <= 25.0 ? std::sqrt(25.0 - squaredXDistance) : 0.0;
  return std::max(margin, 2.0);
}

}  // namespace

BreakThroughAnalyzer::BreakThroughAnalyzer(AnalyzerPool& pool, Formation const& formation,
                                           WorldModel const& worldModel)
    : AnalyzerTemplate(pool, formation, worldModel),
      opponentRangeBeforeLine(8.0),
      goalLineMargin(5.0),
      forwardDepth(1.0) {
  // The id is a member of the base class, so it cannot stand in the initializer list above.
  id = AnalyzerId::BREAK_THROUGH;
}

BreakThroughAnalyzer::~BreakThroughAnalyzer() {}

// The sort needs a strict ordering, so players without a defined position have to be filtered out
// before this is used.
bool BreakThroughAnalyzer::AbsolutY::operator()(Player const& first, Player const& second) const {
  return first.pos.y < second.pos.y;
}

void BreakThroughAnalyzer::deliberatorAnalyze(Situation const& situation) {
  // Must come first: calculateOpenPositions() reads the run-in point that this call puts into the
  // pool.
  if (runsIn(formation.getRoleType(Configuration::instance()->myId))) calculate3232(situation);
  calculateOpenPositions(situation);
}

void BreakThroughAnalyzer::executorAnalyze(Situation const& situation) { calculateOpenPositions(situation); }

Vector BreakThroughAnalyzer::plannedBallPosition(Situation const& situation) const {
  return pool.NextPassPosition.isDefined() ? pool.NextPassPosition : situation.ball.pos;
}

BreakThroughAnalyzer::NearestMate BreakThroughAnalyzer::nearestMate(Situation const& situation,
                                                                   Vector const& point) const {
  NearestMate nearest{UNKNOWN_TEAMMATE, Vector(), RoleType::UNDEF_ROLE_TYPE};
  // The strict comparison keeps the first of equally near mates. The own player is not excluded,
  // so the result can be the own player with the own role.
  double best = 1000.0;
  for (Player const& p : situation.players) {
    if (!isNumberedTeammate(p.id)) continue;
    double const distance = p.distTo(point);
    if (distance < best) {
      best = distance;
      nearest.id = p.id;
      nearest.pos = p.pos;
    }
  }
  nearest.role = formation.getRoleType(nearest.id);
  return nearest;
}

// The ascending order is what bestGapY() relies on to pair neighbours, and the y filter keeps each
// opponent between the two band ends it adds.
std::list<Player> BreakThroughAnalyzer::opponentsNearLine(Situation const& situation, double lineX) const {
  std::list<Player> opponents;
  for (Player const& p : situation.players) {
    if (isTeammate(p.id) || !p.pos.isDefined()) continue;
    if (p.pos.x < lineX - opponentRangeBeforeLine || p.pos.x > lineX + RANGE_BEYOND_LINE) continue;
    if (p.pos.y < -BAND_Y || p.pos.y > BAND_Y) continue;
    opponents.push_back(p);
  }
  opponents.sort(AbsolutY());
  return opponents;
}

double BreakThroughAnalyzer::runInX(double lineX, double depth) const {
  double const deepest = Field::theFieldLength / 2.0 - goalLineMargin;
  // With lineX 20 and depth 1.5 the point lies at 18.5. The negated comparisons below also catch
  // an x that is not a number and set it to the deepest value.
  double x = lineX - depth;
  if (!(x < deepest)) x = deepest;
  if (!(x > -0.3)) x = -0.3;
  return x;
}

BreakThroughAnalyzer::GapChoice BreakThroughAnalyzer::rateGap(Vector const& from, Vector const& to, double runX,
                                                              double wantedY, double myY, YRange const& range) const {
  // The length is the full distance between the bounds, not their y difference, so two opponents
  // staggered in x can form a long gap that is narrow in y.
  double const length = from.distanceTo(to);

  // The point of the line x = runX equally far from both bounds, kept between them.
  double const d = to.y - from.y;
  // Setting a + t * t equal to b + (d - t) * (d - t) gives t = (a - b - d * d) / (-2 * d). With a
  // = 4, b = 0 and d = 8, t is 3.75, nearer in y to the bound that is farther away in x. Bounds at
  // the same y would divide by zero and use shift 0.
  double const a = square(from.x - runX);
  double const b = square(to.x - runX);
  double const quotient = (a - b - d * d) / (-2.0 * d);
  double const shift = (d == 0.0 || !std::isfinite(quotient)) ? 0.0 : std::min(d, std::max(0.0, quotient));
  double y = from.y + shift;
  // A range with lowY above highY means no limit. The y found so far serves gaps up to 10 long;
  // longer ones choose theirs below.
  if (range.lowY <= range.highY) y = limited(y, range.lowY, range.highY);

  // A wide gap offers the wanted y, or its nearer end, with room to both bounds.
  double cost;
  if (length > 10.0) {
    // For bounds on the run-in line at y = 0 and 14 the margins are 5 each, which leaves 5 to 9. A
    // wanted y of 7 then costs nothing, while 12 is moved to 9 at cost 3.
    double const low = from.y + marginTo(a);
    double const high = to.y - marginTo(b);
    if (low <= wantedY && wantedY <= high) {
      y = wantedY;
      cost = 0.0;
    } else if (std::fabs(wantedY - low) < std::fabs(wantedY - high)) {
      cost = std::fabs(wantedY - low);
      y = low;
    } else {
      cost = std::fabs(wantedY - high);
      y = high;
    }
  } else {
    cost = std::fabs(wantedY - y);
  }

  // Length counts fully from 9 on, cost up to 6, and the way to the own player's y up to 10.
  // Length 6, cost 9 and a way of 20 give 0.8 * 0.8 * 0.9 = 0.576.
  double const gapFactor = limited(length / 15.0 + 0.4, 0.05, 1.0);
  double const costFactor = limited(1.4 - cost / 15.0, 0.05, 1.0);
  double const nearFactor = limited(1.1 - 0.01 * std::fabs(y - myY), 0.6, 1.0);
  return GapChoice{y, nearFactor * costFactor * gapFactor};
}

double BreakThroughAnalyzer::bestGapY(std::list<Player> const& opponents, double lineX, double runX, double wantedY,
                                      double myY, YRange const& range) const {
  // The band ends act as bounds at the line's x, so even without opponents there is one gap to
  // rate.
  std::vector<Vector> bounds;
  bounds.push_back(Vector(lineX, -BAND_Y));
  for (Player const& p : opponents) bounds.push_back(p.pos);
  bounds.push_back(Vector(lineX, BAND_Y));

  double best = 0.0;
  // The lower limits in rateGap() keep each score at 0.0015 or more, so the first gap already
  // replaces this starting value.
  double bestY = wantedY;
  for (std::size_t k = 0; k + 1 < bounds.size(); ++k) {
    GapChoice const gap = rateGap(bounds[k], bounds[k + 1], runX, wantedY, myY, range);
    if (gap.score > best) {
      best = gap.score;
      bestY = gap.y;
    }
  }
  return bestY;
}

// Without a planned ball position it returns early and the pool keeps its previous run-in point.
// Roles outside the three handled below keep wanted y 0 and no range.
void BreakThroughAnalyzer::calculate3232(Situation const& situation) {
  PLAYER_ID const myId = Configuration::instance()->myId;
  Vector const ballPos = plannedBallPosition(situation);
  if (!ballPos.isDefined()) return;
  Player const& me = situation.playerWithId(myId);
  RoleType const& role = formation.getRoleType(myId);
  double const lineX = pool.ProgressiveOffsideX;

  // Distance kept behind the line: forwards stand closest to it, and midfielders other than
  // wingers and centres keep these 3 m.
  double depth = 3.0;
  if (role.type == RoleType::FORWARD)
    depth = 1.5;
  else if (role.type == RoleType::MIDFIELDER && (role.pos == RoleType::WINGER || role.pos == RoleType::CENTER))
    depth = 2.0;

  std::list<Player> const opponents = opponentsNearLine(situation, lineX);
  NearestMate const mate = nearestMate(situation, ballPos);
  RoleType const& mateRole = mate.role;
  bool const mateForward = mateRole.type == RoleType::FORWARD;
  bool const mateCentral = is(mateRole, RoleType::MIDFIELDER, RoleType::CENTER);
  bool const mateWinger = is(mateRole, RoleType::MIDFIELDER, RoleType::WINGER);

  double wanted = 0.0;
  YRange range{1.0, -1.0};
  bool const innerForward = is(role, RoleType::FORWARD, RoleType::INNER);
  bool const centralMidfielder = is(role, RoleType::MIDFIELDER, RoleType::CENTER);
  bool const wingMidfielder = is(role, RoleType::MIDFIELDER, RoleType::WINGER);
  if (innerForward || centralMidfielder || wingMidfielder) {
    Vector const offensive =
        formation.getStrategicPosition(myId, ballPos, lineX, true, Formation::OFFENSIVE_SP);
    Vector const goalSupport =
        formation.getStrategicPosition(myId, ballPos, lineX, true, Formation::GOAL_SUPPORT_POSITIONING_SP);
    // Close to the opponents' goal the goal-support formation sets the y. The inner forward and
    // the central midfielder fall back to the offensive one when the mate nearest the planned ball
    // has none of the roles listed for them.
    wanted = ballPos.x > GOAL_SUPPORT_BALL_X ? goalSupport.y : offensive.y;
    if (innerForward) {
      if (!(mateForward || mateCentral || mateWinger)) wanted = offensive.y;
      range = YRange{-25.0, 25.0};
    } else if (centralMidfielder) {
      if (!(mateForward || mateWinger)) wanted = offensive.y;
      range = YRange{-20.0, 20.0};
    } else {
      // With the ball and the inner forward both far out on a wing, the wing midfielder aims for
      // the goal-support y of that forward instead of his own.
      if (is(mateRole, RoleType::FORWARD, RoleType::INNER) && std::fabs(ballPos.y) > 25.0 &&
          std::fabs(mate.pos.y) > 20.0)
        wanted = formation
                     .getStrategicPosition(mate.id, ballPos, lineX, true, Formation::GOAL_SUPPORT_POSITIONING_SP)
                     .y;
      range = YRange{-30.0, 30.0};
    }
  }

  double const x = runInX(lineX, depth);
  pool.OffsideBreakThroughPosition = Vector(x, bestGapY(opponents, lineX, x, wanted, me.pos.y, range));
}

// Shares the gap search with calculate3232() and writes the same pool entry, so whichever runs
// last decides. It differs in the depth and in how the wanted y is chosen.
void BreakThroughAnalyzer::calculate(Situation const& situation) {
  PLAYER_ID const myId = Configuration::instance()->myId;
  Vector const ballPos = plannedBallPosition(situation);
  if (!ballPos.isDefined()) return;
  Player const& me = situation.playerWithId(myId);
  RoleType const& role = formation.getRoleType(myId);
  double const lineX = pool.ProgressiveOffsideX;
  double const depth = role.type == RoleType::FORWARD ? forwardDepth : 3.0;

  std::list<Player> const opponents = opponentsNearLine(situation, lineX);
  NearestMate const mate = nearestMate(situation, ballPos);
  double const by = ballPos.y;

  double wanted = 0.0;
  YRange range{1.0, -1.0};
  if (is(role, RoleType::FORWARD, RoleType::CENTER)) {
    // The centre moves from the ball's y towards the middle and possibly past it: ball y 18 gives
    // 18 - 13 = 5, and ball y 6 gives -5.
    if (is(mate.role, RoleType::FORWARD, RoleType::WINGER))
      wanted = limited(by - signOf(by) * (std::fabs(by) / 6.0 + 10.0), -12.0, 12.0);
    else
      wanted = formation.getStrategicPosition(myId, ballPos, lineX, false, Formation::OFFENSIVE_SP).y;
    range = YRange{-15.0, 15.0};
  } else if (is(role, RoleType::FORWARD, RoleType::WINGER)) {
    // The side of the winger's home position, not of his present one, so he keeps his wing while
    // he crosses the field.
    double const homeSide = signOf(formation.getHomePosition(myId).y);
    double const my = mate.pos.y;
    if (is(mate.role, RoleType::FORWARD, RoleType::CENTER)) {
      if (std::fabs(by) > 25.0 && std::fabs(my) > 20.0)
        wanted = by - signOf(by) * (std::fabs(by) / 6.0 + 10.0);
      else
        wanted = limited((by + my) / 2.0 + homeSide * ((Field::theFieldLength / 2.0 - lineX) * 0.33 + 8.0), -25.0,
                         25.0);
    } else if (is(mate.role, RoleType::FORWARD, RoleType::WINGER) && mate.id != myId) {
      // The ball is with the other winger, so this one stays on his own side of it: ball y -20 and
      // home side 1 give -20 + 21 = 1.
      wanted = limited(by + homeSide * (std::fabs(by) * 0.2 + 17.0), -15.0, 15.0);
    } else if (ballPos.x >= 30.0) {
      // Nearer the goal the winger moves in: with home side 1 and ball y -20 he wants 3 here,
      // against 7 in the branch below.
      wanted = homeSide * 9.0 + 0.3 * by;
    } else {
      wanted = homeSide * 16.0 + 0.45 * by;
    }
    range = YRange{-25.0, 25.0};
  }

  double const x = runInX(lineX, depth);
  pool.OffsideBreakThroughPosition = Vector(x, bestGapY(opponents, lineX, x, wanted, me.pos.y, range));
}

// An entry is rewritten only while its phase condition holds; otherwise the pool keeps the older
// value, so readers have to consider the phase levels too.
void BreakThroughAnalyzer::calculateOpenPositions(Situation const& situation) {
  PLAYER_ID const myId = Configuration::instance()->myId;
  RoleType const& role = formation.getRoleType(myId);
  double const lineX = pool.ProgressiveOffsideX;
  Vector const& ballPos = situation.ball.pos;
  Vector const nextPos = plannedBallPosition(situation);
  bool const attacker = role.type == RoleType::MIDFIELDER || role.type == RoleType::FORWARD;

  // The phases' positions are planned around the ball; without one they stay.
  if (ballPos.isDefined()) {
    // The base position follows the actual ball, while the search is given the planned one. That
    // is defined here as well, because it falls back to the ball.
    if (pool.OffensivityLevel > PHASE_LEVEL) {
      Vector const base = formation.getStrategicPosition(myId, ballPos, lineX, true, Formation::OFFENSIVE_SP);
      pool.OffensiveOpenPosition = formation.getOpenPassingPosition(situation, base, nextPos, attacker ? 2.1 : 7.1,
                                                                    attacker ? 5.0 : 7.0, lineX);
    }
    if (pool.IsGoalChance) {
      Vector const base =
          formation.getStrategicPosition(myId, ballPos, lineX, true, Formation::GOAL_SUPPORT_POSITIONING_SP);
      double const radius = attacker || role.type == RoleType::DEFENDER ? 15.0 : 6.1;
      pool.GoalSupportOpenPosition = formation.getOpenPassingPosition(situation, base, nextPos, radius, radius, lineX);
    }
    if (pool.DefensivityLevel > PHASE_LEVEL) {
      Vector const base = formation.getStrategicPosition(myId, ballPos, lineX, false, Formation::DEFENSIVE_SP);
      pool.DefensiveOpenPosition =
          formation.getOpenPassingPosition(situation, base, nextPos, 4.1, runsIn(role) ? 8.1 : 6.0, lineX);
    }
  }
  // Needs only the planned position, so a known next pass position is enough even while the ball
  // is not seen.
  if (runsIn(role) && nextPos.isDefined()) {
    double const radius = role.type == RoleType::FORWARD ? 4.1 : 5.1;
    pool.OffsideBreakThroughOpenPosition =
        formation.getOpenPassingPosition(situation, pool.OffsideBreakThroughPosition, nextPos, radius, 10.0, lineX);
  }
}
