/*
 * Decides which opponent the own player marks and publishes the choice in result blocks of the
 * pool. Stopped play recomputes only the standard block; open play clears that one and, unless the
 * own player is a forward, recomputes the double and dynamic blocks. Each calculation runs the
 * same way: clear its block, collect markers and targets, turn their distances into a cost table,
 * let assign pair them, and fill the block from the own player's pair. A block that still holds
 * UNDEF_PLAYER afterwards means that the own player got no opponent.
 */
#include "analyzer/MarkAnalyzer.h"

#include "analyzer/AnalyzerPool.h"
#include "formation/Formation.h"
#include "worldmodel/Matching.h"
#include "worldmodel/Situation.h"

#include <cmath>

namespace {

bool isTeammateNumber(PLAYER_ID id) { return id >= TEAMMATE_1 && id <= UNKNOWN_TEAMMATE; }

// Uniform numbers 1 to 5.
bool isDefenderNumber(PLAYER_ID id) { return id >= TEAMMATE_1 && id <= TEAMMATE_5; }

}  // namespace

MarkAnalyzer::MarkAnalyzer(AnalyzerPool& pool, Formation const& formation, WorldModel const& worldModel)
    : AnalyzerTemplate(pool, formation, worldModel) {
  id = AnalyzerId::MARK;
  pool.MarkBallLength = 2.0;
  pool.MarkGoalLength = 2.0;
  pool.MarkPassLength = 2.0;
  pool.MarkBisectorLength = 1.5;
}

MarkAnalyzer::~MarkAnalyzer() {}

void MarkAnalyzer::deliberatorAnalyze(Situation const& situation) { calculate(situation); }

void MarkAnalyzer::executorAnalyze(Situation const& /*situation*/) {}

// In stopped play the dynamic and double blocks are not touched, so they keep the values of the
// last open-play calculation.
void MarkAnalyzer::calculate(Situation const& situation) {
  RoleType const role = formation.getRoleType(situation.myself().id);
  if (situation.playMode != PLAY_ON) {
    calculateStandardMarking(situation);
    return;
  }
  // Forwards keep their open-play blocks as they are.
  if (role.type != RoleType::FORWARD) {
    calculateNewDoubleMarking(situation);
    calculateNew(situation);
  }
  clear(standardBlock());
}

// A Block consists of references into the pool, so clear and fill change the pool's own fields,
// even though they take the Block as const.
MarkAnalyzer::Block MarkAnalyzer::dynamicBlock() {
  return Block{pool.DynamicMarkOpponent, pool.DynamicMarkOpponentPos, pool.DynamicMarkOpponentVel,
               pool.DynamicMarkUtility};
}

MarkAnalyzer::Block MarkAnalyzer::doubleBlock() {
  return Block{pool.DoubleMarkOpponent, pool.DoubleMarkOpponentPos, pool.DoubleMarkOpponentVel,
               pool.DynamicMarkUtilityDouble};
}

MarkAnalyzer::Block MarkAnalyzer::standardBlock() {
  return Block{pool.StandardMarkOpponent, pool.StandardMarkOpponentPos, pool.StandardMarkOpponentVel,
               pool.DynamicMarkUtilityStandard};
}

void MarkAnalyzer::clear(Block const& block) {
  block.opponent = UNDEF_PLAYER;
  block.position = Vector();
  block.velocity = Vector();
  block.utility = 0.0;
}

void MarkAnalyzer::fill(Block const& block, Player const& opponent, double utility) {
  block.opponent = opponent.id;
  block.position = opponent.pos;
  block.velocity = opponent.vel;
  block.utility = utility;
}

std::vector<std::vector<double>> MarkAnalyzer::distanceCosts(PlayerRefs const& markers, PlayerRefs const& targets) {
  std::vector<std::vector<double>> costs(markers.size(), std::vector<double>(targets.size()));
  for (std::size_t i = 0; i < markers.size(); ++i)
    for (std::size_t j = 0; j < targets.size(); ++j) costs[i][j] = markers[i]->distTo(targets[j]->pos);
  return costs;
}

// The matching takes one int per row plus one; markers may stand in the list
// twice, so the rows can be more than a team.
std::vector<int> MarkAnalyzer::assign(std::vector<std::vector<double>> const& costs, double bound) {
  // The matching counts rows and columns from 1, and 0 stands for a row without a partner. So
  // match[1] == 3 means that marker 0 gets target 2.
  std::vector<int> match(costs.size() + 1, 0);
  Matching::minWeightBipartiteMatching(costs, bound, match.data());
  std::vector<int> targetOf(costs.size(), -1);
  for (std::size_t i = 0; i < costs.size(); ++i) {
    int const column = match[i + 1];
    // The range check matters because callers use the result as an index into their target list
    // and test only for negative values.
    if (column >= 1 && static_cast<std::size_t>(column) <= costs[i].size()) targetOf[i] = column - 1;
  }
  return targetOf;
}

// Goal kicks and catches count wherever the ball is, kick-ins and free kicks only while it lies in
// the opponents' half.
bool MarkAnalyzer::isRestrictedRestart(Situation const& situation) {
  if (situation.initiative != 1) return false;
  switch (situation.playMode) {
    case GOAL_KICK_L:
    case GOAL_KICK_R:
    case CATCH_BALL_AND_FREE_KICK_L:
    case CATCH_BALL_AND_FREE_KICK_R:
      return true;
    // Coordinates are the own side's, so the side letter says nothing about the half.
    case KICK_IN_L:
    case KICK_IN_R:
    case FREE_KICK_L:
    case FREE_KICK_R:
      return situation.ball.pos.x > 0.0;
    default:
      return false;
  }
}

void MarkAnalyzer::calculateStandardMarking(Situation const& situation) {
  Block const block = standardBlock();
  // Clearing comes first so that leaving early, or ending without a pair, does not report the
  // opponent of an earlier cycle.
  clear(block);
  PLAYER_ID const me = situation.myself().id;
  bool const restricted = isRestrictedRestart(situation);

  PlayerRefs markers;
  PlayerRefs targets;
  for (Player const& player : situation.players) {
    // Goalies of both sides neither mark nor get marked. After this, an id outside the team mates'
    // range is taken as an opponent.
    if (player.goalie) continue;
    if (isTeammateNumber(player.id)) {
      if (!(restricted && isDefenderNumber(player.id))) markers.push_back(&player);
    } else if (player.distTo(situation.ball.pos) < 50.0) {
      targets.push_back(&player);
    }
  }
  if (markers.empty() || targets.empty()) return;

  std::vector<std::vector<double>> costs = distanceCosts(markers, targets);
  bool const opponentsGoalKick =
      (situation.playMode == GOAL_KICK_L || situation.playMode == GOAL_KICK_R) && situation.initiative == 1;
  if (opponentsGoalKick) {
    // Wingers go for the deep opponents; the central deep ones are left alone.
    for (std::size_t j = 0; j < targets.size(); ++j) {
      Vector const& pos = targets[j]->pos;
      if (!(pos.x > 36.0)) continue;
      for (std::size_t i = 0; i < markers.size(); ++i) {
        if (formation.getRoleType(markers[i]->id).pos == RoleType::WINGER)
          costs[i][j] = std::max(costs[i][j] - 30.0, 0.0);
        // Added after the floor at 0, so a central deep opponent costs at least 100 for wingers
        // too and stays beyond the bound of 75. A winger 40 m from a deep opponent pays 10 if that
        // one stands at y = 25, but 110 at y = 5.
        if (std::fabs(pos.y) <= 17.0) costs[i][j] += 100.0;
      }
    }
  }

  std::vector<int> const targetOf = assign(costs, opponentsGoalKick ? 75.0 : 35.0);
  for (std::size_t i = 0; i < markers.size(); ++i) {
    // The whole team has to be matched to find one's own pair; the other pairs are dropped here.
    if (targetOf[i] < 0 || markers[i]->id != me) continue;
    Player const& target = *targets[targetOf[i]];
    // A poorly known opponent is still reported with id, position and velocity, only with utility
    // 0.
    fill(block, target, target.posConf.reliability < 0.3 ? 0.0 : 1.0);
  }
}
