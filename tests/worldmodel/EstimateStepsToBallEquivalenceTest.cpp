// Situation::estimateStepsToBall against the straightforward form it was first
// written in (kept here as the reference): the same cache on thousands of random
// situations with mixed player types, stamina, confidences, tackle timers, goalies,
// unnumbered and unplaced players and balls at rest, rolling and leaving the field.
#include "worldmodel/Situation.h"

#include "player/Configuration.h"
#include "player/TableData.h"
#include "support/player/DefaultServerSettings.h"
#include "support/player/RecordedPlayerTypes.h"
#include "worldmodel/Field.h"
#include "worldmodel/PlayerTypes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace {

// What the reference leaves in the cache.
struct StepCache {
  // Has no initial value here; referenceEstimate() fills it with NOT_REACHED before anything else.
  int steps[Situation::STEP_ENTRIES];
  // This and the four below are positions in Situation::players, not player ids.
  int nearestTeammate = Situation::NO_ENTRY;
  int secondTeammate = Situation::NO_ENTRY;
  int nearestOpponent = Situation::NO_ENTRY;
  int secondOpponent = Situation::NO_ENTRY;
  int restingBallOpponent = Situation::NO_ENTRY;
};

// What stays the same for one player over all cycles, worked out once before the search.
struct Chaser {
  Player const* player;
  int index;
  bool teammate;
  // Set for the first entry carrying the own id only, should the id occur twice.
  bool own;
  int type;
  double radius;
  double decay;
  // Distance to where the ball is now, used for the opponent who would reach a resting ball.
  double restDist;
  // The distance table suited to the player's stamina, called with type, running steps and start
  // speed.
  double (PlayerTypes::*reach)(int, int, double) const;
};

// The estimate as first written: every player, every cycle of the ball path, with
// both directions worked out each time.
StepCache referenceEstimate(Situation const& s) {
  // Works in three stages: collect the chasers, lay out the ball path, then walk it cycle by cycle
  // and note who gets there first. Cycles are the outer loop, so of two players arriving in the
  // same cycle the one earlier in the player list wins. An early return leaves every entry at
  // NOT_REACHED and NO_ENTRY.
  StepCache cache;
  std::fill(cache.steps, cache.steps + Situation::STEP_ENTRIES, Situation::NOT_REACHED);
  Configuration const* conf = Configuration::instance();
  PlayerTypes const* types = PlayerTypes::instance();
  Vector const start = s.ball.pos;
  double speed = 0.0;
  double direction = 0.0;
  double const length = s.ball.vel.length();
  // An undefined or absurdly large velocity counts as a ball at rest; an unusable position, below,
  // ends the estimate instead.
  if (s.ball.vel.isDefined() && !(length > 1000.0)) {
    speed = length;
    direction = s.ball.vel.angle();
  }
  if (!start.isDefined() || std::fabs(start.x) > 1000.0 || std::fabs(start.y) > 1000.0) return cache;
  if (s.players.empty()) return cache;

  std::vector<Chaser> chasers;
  int mates = 0;
  int others = 0;
  bool ownPending = false;
  bool ownFound = false;
  int index = 0;
  for (Player const& p : s.players) {
    Chaser c;
    c.player = &p;
    // Counted before unplaced players are dropped, so the index still matches the player list.
    c.index = index++;
    c.teammate = Situation::teamOf(p.id) == OWN_TEAM;
    c.own = p.id == conf->myId && !ownFound;
    ownFound = ownFound || c.own;
    c.type = types->typeOfPlayer(p.id);
    double const kickable = types->params[PlayerTypes::KICKABLE_AREA][c.type];
    c.radius = p.goalie ? conf->catchable_area_l : kickable;
    c.decay = types->params[PlayerTypes::PLAYER_DECAY][c.type];
    c.restDist = p.distTo(start);
    // Stands when the stamina is not reliable enough: such a player is taken to run at full
    // strength.
    c.reach = &PlayerTypes::getMaxDistAfterSteps;
    if (p.staminaConf.reliability > 0.5) {
      if (p.stamina > types->highStaminaThreshold)
        c.reach = &PlayerTypes::getMaxDistAfterSteps;
      else if (p.stamina < types->lowStaminaThreshold)
        c.reach = &PlayerTypes::getMinDistAfterSteps;
      else
        c.reach = &PlayerTypes::getAverageDistAfterSteps;
    }
    if (c.teammate) ++mates; else ++others;
    if (c.own) {
      ownPending = true;
      // Uses the kickable area even for a goalie, whose catch radius counts only in the search. An
      // own player already in reach gets 0 steps and is no longer pending, but still competes as a
      // teammate.
      if (p.tackleTimer == 0 && c.restDist < kickable - 0.1) {
        cache.steps[Situation::MYSELF] = 0;
        ownPending = false;
      }
    }
    if (p.pos.isDefined()) chasers.push_back(c);
  }
  // Capped by the size of each side, so a team of one does not keep the search waiting for a
  // second player. Unplaced players are counted too, though they can never arrive; then the search
  // runs to the end of the path.
  int needMates = std::min(mates, 2);
  int needOpps = std::min(others, 2);
  int needRest = 1;

  int const cycles = Situation::BALL_PATH_CYCLES;
  std::vector<Vector> path(cycles + 1);
  path[0] = start;
  // One column per 0.05 of speed: 1.23 gives 24.6, rounded to column 25. Faster balls than the
  // table covers use its last column.
  int speedColumn = static_cast<int>(std::lrint(20.0 * speed));
  if (speedColumn <= 0) speedColumn = 0;
  else if (speedColumn > TableData::SPEED_COLUMNS - 2) speedColumn = TableData::SPEED_COLUMNS - 1;
  bool stopped = false;
  for (int k = 1; k <= cycles; ++k) {
    if (!stopped) {
      path[k] = start + Vector(TableData::ballDistTable[k][speedColumn], direction, Vector::POLAR, Vector::DEGREES);
      stopped = std::fabs(path[k].x) > Field::theFieldLength / 2.0 || std::fabs(path[k].y) > Field::theFieldWidth / 2.0;
    }
    // Also replaces the first point outside the field, so the ball waits at its last place inside.
    // A ball that starts outside and is still outside after one cycle stays at its start.
    if (stopped) path[k] = path[k - 1];
  }

  for (int j = 0; j <= cycles && (needMates > 0 || needOpps > 0 || needRest > 0); ++j) {
    for (Chaser const& c : chasers) {
      Player const& p = *c.player;
      // A player still held by a tackle cannot move yet; the timer is also taken off the running
      // steps below.
      if (!(p.tackleTimer <= j)) continue;
      Vector const d = path[j] - p.pos;
      double const dist = d.length();
      double startSpeed = 0.0;
      int turns = 0;
      if (p.velConf.reliability > 0.8 && p.vel.isDefined()) {
        // The part of the velocity that points at the ball, negative when the player runs away
        // from it. At distance 0 there is no direction to divide by.
        startSpeed = dist > 0.0 ? (d.x * p.vel.x + d.y * p.vel.y) / dist : 0.0;
        double angle = normalizeAngle(d.angle() - p.vel.angle());
        // Folds the angle into 0 to 180, so 350 degrees becomes 10.
        if (angle >= 180.0) angle = 360.0 - angle;
        if (dist >= 1.2) {
          // A faster player needs a second turn sooner. At 120 degrees, a standing player gets 120
          // * 1.1 = 132 and one turn, one at speed 0.5 gets 120 * 1.6 = 192 and two. Each turn
          // costs a step and one decay of the start speed; closer than 1.2 m none is charged.
          double const w = p.vel.length() + 1.1;
          if (angle * w >= 160.0) {
            turns = 2;
            startSpeed *= c.decay * c.decay;
          } else if (angle > 20.0) {
            turns = 1;
            startSpeed *= c.decay;
          }
        }
      } else if (c.teammate) {
        // Without a reliable velocity the guess is cautious for teammates, one turn from
        // standstill, and generous for opponents, who get some speed and no turn.
        turns = 1;
      } else {
        startSpeed = 0.3;
      }
      // Measured to the ball's present place with 1 m to spare and without charging turns. The
      // start speed is still the one worked out towards path[j], which a faster form has to
      // reproduce to give the same cycle.
      if (!c.teammate && needRest > 0 &&
          (types->*c.reach)(c.type, std::max(0, j - p.tackleTimer), startSpeed) > c.restDist - c.radius - 1.0) {
        cache.restingBallOpponent = c.index;
        cache.steps[Situation::OPPONENT_RESTING_BALL] = j;
        needRest = 0;
      }
      // At distance 10 and radius 1, a teammate must cover more than 9.1 and an opponent only more
      // than 8.8, so doubtful balls go to the opponent.
      double const margin = c.teammate ? 0.1 : -0.2;
      if (!((types->*c.reach)(c.type, std::max(0, j - turns - p.tackleTimer), startSpeed) > dist - c.radius + margin))
        continue;
      if (c.teammate) {
        // Comes before the own player's entry: once two teammates are found, MYSELF stays
        // NOT_REACHED if the own player has not arrived by then.
        if (needMates <= 0) continue;
        if (ownPending && c.own) {
          cache.steps[Situation::MYSELF] = j;
          ownPending = false;
        }
        if (cache.nearestTeammate == Situation::NO_ENTRY) {
          cache.nearestTeammate = c.index;
          cache.steps[Situation::NEAREST_TEAMMATE] = j;
          --needMates;
        } else if (c.index != cache.nearestTeammate) {
          // The nearest teammate goes on reaching the ball in later cycles, so the index check
          // above keeps him from being entered as the second one too.
          cache.secondTeammate = c.index;
          cache.steps[Situation::SECOND_TEAMMATE] = j;
          --needMates;
        }
      } else {
        if (needOpps <= 0) continue;
        if (cache.nearestOpponent == Situation::NO_ENTRY) {
          cache.nearestOpponent = c.index;
          cache.steps[Situation::NEAREST_OPPONENT] = j;
          --needOpps;
        } else if (c.index != cache.nearestOpponent) {
          cache.secondOpponent = c.index;
          cache.steps[Situation::SECOND_OPPONENT] = j;
          --needOpps;
        }
      }
    }
  }
  return cache;
}

class EstimateStepsToBallEquivalenceTest : public ::testing::Test {
protected:
  void SetUp() override {
    Configuration* conf = Configuration::instance();
    conf->playingSide = 0;
    conf->maxPlayerCount = 22;
    // The ball path reads ballDistTable, and the player types have to be parsed before any reach
    // is looked up, so both are set up ahead of the first estimate.
    TableData::initTables();
    PlayerTypes* types = PlayerTypes::instance();
    for (char const* message : kRecordedPlayerTypes) types->parsePlayerTypeMessage(message);
  }

  DefaultServerSettings settings;
};

// A random situation: up to 22 players (now and then unnumbered, unplaced or a
// goalie), near the ball or anywhere, with every kind of confidence and timer.
Situation randomSituation(std::mt19937& random) {
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  std::uniform_real_distribution<double> x(-55.0, 55.0);
  std::uniform_real_distribution<double> y(-36.0, 36.0);
  std::uniform_real_distribution<double> angle(0.0, 360.0);
  std::uniform_int_distribution<int> count(0, 22);
  std::uniform_int_distribution<int> id(0, 24);
  std::uniform_int_distribution<int> timer(0, 3);

  Situation s(100, 100, PLAY_ON);
  // The order in which the two coordinates are drawn is up to the compiler, so a seed may give
  // other situations elsewhere. Both estimates still work on the same one.
  Vector const ballPos = unit(random) < 0.02 ? Vector() : Vector(x(random), y(random));
  double const ballSpeed = unit(random) < 0.3 ? 0.0 : 3.2 * unit(random);
  Vector const ballVel = unit(random) < 0.02 ? Vector() : Vector(ballSpeed, angle(random), Vector::POLAR, Vector::DEGREES);
  int const players = count(random);
  for (int k = 0; k < players; ++k) {
    PLAYER_ID const pid = static_cast<PLAYER_ID>(id(random));
    Vector pos;
    // 3 % have no position, 47 % stand within 12 m of the ball if it has one, and the rest are
    // anywhere. The crowd near the ball makes close races and ties frequent.
    double const where = unit(random);
    if (where < 0.03)
      pos = Vector();
    else if (where < 0.5 && ballPos.isDefined())
      pos = ballPos + Vector(12.0 * unit(random), angle(random), Vector::POLAR, Vector::DEGREES);
    else
      pos = Vector(x(random), y(random));
    Vector const vel = unit(random) < 0.05 ? Vector()
                                           : Vector(1.1 * unit(random), angle(random), Vector::POLAR, Vector::DEGREES);
    double const body = angle(random);
    confidence const posConf(100, 0.1, unit(random));
    // Half the draws lie above the 0.8 limit and half below, so measured and assumed start speeds
    // both get used.
    confidence const velConf(100, 0.1, unit(random) < 0.5 ? 0.81 + 0.19 * unit(random) : 0.8 * unit(random));
    confidence const staminaConf(100, 0.0, unit(random));
    Player p(pid, pos, vel, body, body, pointToStruct(), UNDEF_PLAYER, unit(random) < 0.2 ? timer(random) : 0,
             VIEW_NORMAL, VIEW_HIGH, 1000.0 + 7000.0 * unit(random), 1.0, 1.0, unit(random) < 0.1, posConf, posConf,
             posConf, velConf, posConf, posConf, posConf, staminaConf, true, true);
    s.setPlayer(p);
  }
  s.setBall(Ball(ballPos, ballVel, confidence(100, 0.1, 1.0), confidence(100, 0.1, 1.0)));
  return s;
}

TEST_F(EstimateStepsToBallEquivalenceTest, FillsTheSameCacheAsTheReferenceOnRandomSituations) {
  std::mt19937 random(2029);
  std::uniform_int_distribution<int> slotType(0, 3);
  // The range ends with UNDEF_PLAYER and covers ids that may not be on the field, so rounds
  // without an own player occur as well.
  std::uniform_int_distribution<int> own(TEAMMATE_1, UNDEF_PLAYER);
  PlayerTypes* types = PlayerTypes::instance();
  for (int round = 0; round < 4000; ++round) {
    for (int slot = 0; slot < PlayerTypes::SLOT_COUNT; ++slot) types->typeOfSlot[slot] = slotType(random);
    Configuration::instance()->myId = static_cast<PLAYER_ID>(own(random));
    Situation const s = randomSituation(random);
    testing::internal::CaptureStderr();
    StepCache const expected = referenceEstimate(s);
    s.estimateStepsToBall();
    // The text is dropped; only the caches are compared.
    testing::internal::GetCapturedStderr();
    std::string const name = "round " + std::to_string(round);
    ASSERT_TRUE(s.cacheValid) << name;
    for (int k = 0; k < Situation::STEP_ENTRIES; ++k) ASSERT_EQ(s.steps[k], expected.steps[k]) << name << " entry " << k;
    ASSERT_EQ(s.nearestTeammateIndex, expected.nearestTeammate) << name;
    ASSERT_EQ(s.secondNearestTeammateIndex, expected.secondTeammate) << name;
    ASSERT_EQ(s.nearestOpponentIndex, expected.nearestOpponent) << name;
    ASSERT_EQ(s.secondNearestOpponentIndex, expected.secondOpponent) << name;
    ASSERT_EQ(s.opponentRestingBallIndex, expected.restingBallOpponent) << name;
  }
}

}  // namespace

namespace {

// The cut-short estimate finds the wanted players, and their steps, as the full
// one does; it leaves the cache invalid, also over a valid one.
TEST_F(EstimateStepsToBallEquivalenceTest, CutShortEstimateFindsTheWantedPlayersOfTheFullOne) {
  struct Wanted {
    int teammates;
    int opponents;
    bool restingBall;
  };
  // Reaches from a single player to two of a side, with and without the resting-ball opponent,
  // which alone makes up the last row.
  Wanted const table[] = {{1, 0, true}, {0, 1, false}, {2, 0, false}, {0, 2, true}, {1, 1, false}, {0, 0, true}};
  std::mt19937 random(2031);
  std::uniform_int_distribution<int> slotType(0, 3);
  std::uniform_int_distribution<int> own(TEAMMATE_1, UNDEF_PLAYER);
  PlayerTypes* types = PlayerTypes::instance();
  for (int round = 0; round < 2000; ++round) {
    for (int slot = 0; slot < PlayerTypes::SLOT_COUNT; ++slot) types->typeOfSlot[slot] = slotType(random);
    Configuration::instance()->myId = static_cast<PLAYER_ID>(own(random));
    Situation const full = randomSituation(random);
    testing::internal::CaptureStderr();
    full.estimateStepsToBall();
    for (Wanted const& w : table) {
      // The copy starts from the estimated situation, so the shortened run has to replace a filled
      // cache and mark it invalid.
      Situation const cut(full);
      cut.estimateStepsToBall(Situation::StepsWanted{w.teammates, w.opponents, w.restingBall});
      std::string const name = "round " + std::to_string(round) + " wanting " + std::to_string(w.teammates) + "/" +
                               std::to_string(w.opponents) + "/" + std::to_string(w.restingBall);
      ASSERT_FALSE(cut.cacheValid) << name;
      if (w.teammates >= 1) {
        ASSERT_EQ(cut.nearestTeammateIndex, full.nearestTeammateIndex) << name;
        ASSERT_EQ(cut.steps[Situation::NEAREST_TEAMMATE], full.steps[Situation::NEAREST_TEAMMATE]) << name;
      }
      if (w.teammates >= 2) {
        ASSERT_EQ(cut.secondNearestTeammateIndex, full.secondNearestTeammateIndex) << name;
        ASSERT_EQ(cut.steps[Situation::SECOND_TEAMMATE], full.steps[Situation::SECOND_TEAMMATE]) << name;
        // Compared only when two teammates are wanted. With one, the shortened search may end
        // before the own player arrives, while the full one goes on and enters him.
        ASSERT_EQ(cut.steps[Situation::MYSELF], full.steps[Situation::MYSELF]) << name;
      }
      if (w.opponents >= 1) {
        ASSERT_EQ(cut.nearestOpponentIndex, full.nearestOpponentIndex) << name;
        ASSERT_EQ(cut.steps[Situation::NEAREST_OPPONENT], full.steps[Situation::NEAREST_OPPONENT]) << name;
      }
      if (w.opponents >= 2) {
        ASSERT_EQ(cut.secondNearestOpponentIndex, full.secondNearestOpponentIndex) << name;
        ASSERT_EQ(cut.steps[Situation::SECOND_OPPONENT], full.steps[Situation::SECOND_OPPONENT]) << name;
      }
      if (w.restingBall) {
        ASSERT_EQ(cut.opponentRestingBallIndex, full.opponentRestingBallIndex) << name;
        ASSERT_EQ(cut.steps[Situation::OPPONENT_RESTING_BALL], full.steps[Situation::OPPONENT_RESTING_BALL]) << name;
      }
      // The next query estimates in full again.
      ASSERT_EQ(&cut.nearestPlayer(OWN_TEAM) == &Situation::theUndefPlayer,
                &full.nearestPlayer(OWN_TEAM) == &Situation::theUndefPlayer) << name;
      // nearestPlayer() above found the cache invalid and filled it again, so the second opponent
      // must now be right even in rows that did not ask for him.
      ASSERT_TRUE(cut.cacheValid) << name;
      ASSERT_EQ(cut.secondNearestOpponentIndex, full.secondNearestOpponentIndex) << name;
    }
    testing::internal::GetCapturedStderr();
  }
}

}  // namespace
