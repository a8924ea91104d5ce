// Dynamic and double marking of MarkAnalyzer (open play).
#include "analyzer/AnalyzerPool.h"
#include "analyzer/MarkAnalyzer.h"
#include "formation/Formation.h"
#include "player/Configuration.h"
#include "worldmodel/Field.h"
#include "worldmodel/Situation.h"

#include <algorithm>
#include <cmath>

namespace {

// Matching bound of open play: markers 40 m or more away never pair.
double const OPEN_PLAY_BOUND = 40.0;
// Danger level from which only the deep players count.
double const HIGH_DANGER = 0.2;
// Opponents this wide (|y|) are not marked; they set their side's flag.
double const WIDE_Y = 22.0;

// The range includes UNKNOWN_TEAMMATE, so a team mate seen without his number is not mistaken for
// an opponent.
bool isTeammateNumber(PLAYER_ID id) { return id >= TEAMMATE_1 && id <= UNKNOWN_TEAMMATE; }

double limitToUnit(double value) { return std::max(0.0, std::min(1.0, value)); }

}  // namespace

// With the ball in the own half the limit moves with the offside line while danger is low: at
// ProgressiveOffsideX = -20, opponents up to x = 5 count. From HIGH_DANGER on it is fixed at -25.
// With the ball further up, double marking skips the central strip of |y| below 10.
bool MarkAnalyzer::isOpenPlayTarget(Player const& player, Vector const& ball, bool doubleMarking) const {
  Vector const& pos = player.pos;
  if (ball.x < 0.0) {
    if (pool.DangerLevel < HIGH_DANGER) return pos.x < pool.ProgressiveOffsideX + 25.0;
    return pos.x <= -25.0;
  }
  if (!doubleMarking) return pos.x < 20.0;
  return pos.x < 10.0 && (pos.y <= -10.0 || pos.y >= 10.0);
}

// The limits in the own half lie a little deeper than those for targets, 20 m instead of 25 m past
// the offside line and -28 instead of -25, so a marker tends to be on the goal side. With the ball
// further up only midfielders mark.
bool MarkAnalyzer::isOpenPlayMarker(Player const& player, Vector const& ball, bool doubleMarking) const {
  RoleType const role = formation.getRoleType(player.id);
  PLAYER_ID const id = player.id;
  if (ball.x < 0.0) {
    if (player.goalie || role.type == RoleType::FORWARD || id == TEAMMATE_7 || id == TEAMMATE_8) return false;
    if (pool.DangerLevel < HIGH_DANGER) return player.pos.x < pool.ProgressiveOffsideX + 20.0;
    return player.pos.x <= -28.0 && id != TEAMMATE_1;
  }
  if (role.type != RoleType::MIDFIELDER) return false;
  if (doubleMarking) return role.task == RoleType::DEFENSIVE;
  return role.task == RoleType::DEFENSIVE || role.pos == RoleType::INNER;
}

// Without wide opponents each marker is listed once. In dynamic marking, an upper one alone drops
// TEAMMATE_4 and a lower one alone drops TEAMMATE_5; with both flags set these two are listed once
// and the others twice. Two entries are two rows of the cost table, so such a player can be paired
// with two opponents.
int MarkAnalyzer::markerEntries(Player const& player, bool upper, bool lower, bool doubleMarking) const {
  int entries = 0;
  if (upper && player.id != TEAMMATE_4) ++entries;
  if (doubleMarking) {
    RoleType const role = formation.getRoleType(player.id);
    if (player.id != TEAMMATE_5 && role.type != RoleType::MIDFIELDER && role.task != RoleType::DEFENSIVE &&
        role.side != RoleType::RIGHT)
      ++entries;
  } else if (lower && player.id != TEAMMATE_5) {
    ++entries;
  }
  if (!upper && !lower) ++entries;
  return entries;
}

// The opponents need a complete pass of their own before the team mates are looked at, because the
// number of entries of each marker depends on the final wide flags. An opponent at y = 25 sets
// upper but never becomes a target himself.
MarkAnalyzer::OpenPlayChoice MarkAnalyzer::chooseOpenPlay(Situation const& situation, bool doubleMarking) const {
  OpenPlayChoice choice;
  Vector const& ball = situation.ball.pos;
  bool upper = false;
  bool lower = false;
  for (Player const& player : situation.players) {
    if (isTeammateNumber(player.id) || !isOpenPlayTarget(player, ball, doubleMarking)) continue;
    if (std::fabs(player.pos.y) < WIDE_Y)
      choice.targets.push_back(&player);
    else if (player.pos.y > 0.0)
      upper = true;
    else
      lower = true;
  }
  for (Player const& player : situation.players) {
    if (!isTeammateNumber(player.id) || !isOpenPlayMarker(player, ball, doubleMarking)) continue;
    int const entries = markerEntries(player, upper, lower, doubleMarking);
    for (int k = 0; k < entries; ++k) choice.markers.push_back(&player);
  }
  return choice;
}

double MarkAnalyzer::openPlayUtility(Situation const& situation, Player const& target) const {
  // Comes before everything else, so that even the penalty area rule at the end cannot raise the
  // utility of an opponent whose position is uncertain.
  if (target.posConf.reliability < 0.7) return 0.0;
  Player const& me = situation.myself();
  double const danger = pool.DangerLevel;
  Formation::strategicPositionTypeEnum const set =
      danger >= HIGH_DANGER ? Formation::GOAL_SUPPORT_POSITIONING_SP : Formation::DEFENSIVE_SP;
  Vector const strategic =
      formation.getStrategicPosition(me.id, situation.ball.pos, pool.ProgressiveOffsideX, true, set);
  double const fromMe = target.pos.distanceTo(me.pos);
  double const fromStrategic = target.pos.distanceTo(strategic);
  // The first factor is full up to 25 m from the own player and reaches 0 at 50 m, the second is
  // full up to 30 m from the strategic position and reaches 0 at 60 m. An opponent 30 m from me
  // and 45 m from that position gets 0.8 * 0.5 = 0.4.
  double utility = limitToUnit(2.0 - fromMe / 25.0) * limitToUnit(2.0 - fromStrategic / 30.0);
  // At low danger an opponent in the own penalty area overrides the distances, provided
  // MinorityMajorityDefense is at least 1.
  if (danger < HIGH_DANGER && Field::isPositionInPenaltyArea(OWN_TEAM, target.pos) &&
      pool.MinorityMajorityDefense >= 1)
    utility = 1.0;
  return utility;
}

void MarkAnalyzer::calculateNew(Situation const& situation) {
  Block const block = dynamicBlock();
  clear(block);
  OpenPlayChoice const choice = chooseOpenPlay(situation, false);
  if (choice.markers.empty() || choice.targets.empty()) return;
  PLAYER_ID const me = situation.myself().id;
  std::vector<int> const targetOf = assign(distanceCosts(choice.markers, choice.targets), OPEN_PLAY_BOUND);
  // With the own player listed twice the later assigned entry decides.
  for (std::size_t i = 0; i < choice.markers.size(); ++i) {
    if (targetOf[i] < 0 || choice.markers[i]->id != me) continue;
    Player const& target = *choice.targets[targetOf[i]];
    fill(block, target, openPlayUtility(situation, target));
  }
}

// Runs up to two matchings. With five marker entries and three targets at least two entries stay
// free in the first; the second offers them all three targets again, which is how an opponent gets
// a second marker.
void MarkAnalyzer::calculateNewDoubleMarking(Situation const& situation) {
  Block const block = doubleBlock();
  clear(block);
  OpenPlayChoice const choice = chooseOpenPlay(situation, true);
  if (choice.markers.empty() || choice.targets.empty()) return;

  PLAYER_ID const myId = Configuration::instance()->myId;
  std::vector<int> const targetOf = assign(distanceCosts(choice.markers, choice.targets), OPEN_PLAY_BOUND);
  PlayerRefs remaining;
  bool ownAssigned = false;
  for (std::size_t i = 0; i < choice.markers.size(); ++i) {
    // A player listed twice can be assigned with one entry and left over with the other.
    if (targetOf[i] < 0) {
      remaining.push_back(choice.markers[i]);
    } else if (choice.markers[i]->id == myId) {
      Player const& target = *choice.targets[targetOf[i]];
      fill(block, target, openPlayUtility(situation, target));
      ownAssigned = true;
    }
  }
  // A pair from the first round is final, so the own player's spare entry cannot replace it in the
  // second.
  if (ownAssigned || remaining.empty()) return;

  // The markers left over share out the same opponents once more.
  PLAYER_ID const me = situation.myself().id;
  std::vector<int> const secondTargetOf = assign(distanceCosts(remaining, choice.targets), OPEN_PLAY_BOUND);
  for (std::size_t i = 0; i < remaining.size(); ++i) {
    if (secondTargetOf[i] < 0 || remaining[i]->id != me) continue;
    Player const& target = *choice.targets[secondTargetOf[i]];
    fill(block, target, openPlayUtility(situation, target));
  }
}
