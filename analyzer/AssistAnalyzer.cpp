#include "analyzer/AssistAnalyzer.h"

#include "analyzer/AnalyzerPool.h"
#include "analyzer/ScoreGoalAnalyzer.h"
#include "player/Configuration.h"
#include "player/TableData.h"
#include "worldmodel/Field.h"
#include "worldmodel/PlayerTypes.h"
#include "worldmodel/Situation.h"
#include "worldmodel/SkillGeometry.h"

#include <algorithm>
#include <cmath>

namespace {

// The search runs only with the ball nearer than this to the own player, and
// finds something only when the own player is beyond ATTACKING_X.
double const BALL_DISTANCE = 3.0;
double const ATTACKING_X = 30.0;
// Candidate receivers.
double const OFFSIDE_MARGIN = 2.0;
double const RECEIVER_RELIABILITY = 0.7;
double const RECEIVER_DISTANCE = 30.0;
double const GOAL_DISTANCE = 25.0;
// Opponents farther from the own player are left out of the simulated pass.
double const OPPONENT_RADIUS = 40.0;
// The aim point stays this far inside each post.
double const POST_MARGIN = 0.5;
// A receiver facing the goal within the tolerance (degrees) saves a step.
double const BODY_RELIABILITY = 0.8;
double const FACING_TOLERANCE = 20.0;
// The arrival speeds tried, from the first one down.
double const FIRST_END_SPEED = 2.0;
double const END_SPEED_STEP = 0.2;
int const END_SPEED_COUNT = 12;
double const LEAST_END_SPEED = 0.1;
int const LEAST_END_SPEED_COLUMN = 2;
double const DEFAULT_END_SPEED = 0.6;
// The goalie may move during the arrival time minus these steps.
int const GOALIE_SLACK = 3;
int const GOAL_LINE_INTERVALS = 10;

struct Assist {
  PLAYER_ID receiver;
  Vector target;
  double endVel;
  double utility;
};

bool isTeammate(PLAYER_ID id) { return id >= 12 && id <= 23; }

bool isWithin(Vector const& v, double bound) { return v.isDefined() && v.length() <= bound; }

// Steps the receiver needs for the distance, by its stamina level, plus one.
int receiverSteps(Player const& c, double dist) {
  PlayerTypes const* types = PlayerTypes::instance();
  int const type = types->typeOfPlayer(c.id);
  int steps;
  if (c.stamina > types->highStaminaThreshold)
    steps = types->getMinStepsForDist(type, dist);
  else if (c.stamina < types->lowStaminaThreshold)
    steps = types->getMaxStepsForDist(type, dist);
  else
    steps = types->getAverageStepsForDist(type, dist);
  return steps + 1;
}

// Whether the receiver's body points along `direction` (degrees) within the tolerance.
bool facesAlong(Player const& c, double direction) {
  if (c.bodyDirConf.reliability < BODY_RELIABILITY || c.bodyDir == UNDEF_DOUBLE || direction == UNDEF_DOUBLE)
    return false;
  double const delta = normalizeAngle(direction - c.bodyDir);
  double const deviation = delta < 180.0 ? std::fabs(delta) : std::fabs(delta - 360.0);
  return deviation < FACING_TOLERANCE;
}

// The opponents' goalie, moved along the goal line toward the aim point by what it
// covers in the arrival time less the slack; at (0, 0) when unknown.
Player shiftedGoalie(Situation const& s, Vector const& aim, int arrival) {
  Player k = s.goalie(OPPONENT_TEAM);
  if (!k.pos.isDefined()) {
    k.pos = Vector(0.0, 0.0);
    return k;
  }
  PlayerTypes const* types = PlayerTypes::instance();
  int const steps = std::min(std::max(arrival - GOALIE_SLACK, 0), PlayerTypes::MAX_STEPS);
  double const reach = types->getMaxDistAfterSteps(types->typeOfPlayer(k.id), steps, 0.0);
  double const dy = aim.y - k.pos.y;
  if (dy > 0.0)
    k.pos.y += std::min(reach, std::fabs(dy));
  else if (dy < 0.0)
    k.pos.y -= std::min(reach, std::fabs(dy));
  return k;
}

}  // namespace

AssistAnalyzer::AssistAnalyzer(AnalyzerPool& pool, Formation const& formation, WorldModel const& worldModel)
    : AnalyzerTemplate(pool, formation, worldModel) {
  id = AnalyzerId::ASSIST;
}

AssistAnalyzer::~AssistAnalyzer() {}

void AssistAnalyzer::deliberatorAnalyze(Situation const& s) {
  pool.AssistReceiver = UNDEF_PLAYER;
  pool.AssistTarget = Vector();
  pool.AssistEndVel = DEFAULT_END_SPEED;
  pool.AssistUtility = 0.0;
  Player const& me = s.playerWithId(Configuration::instance()->myId);
  Vector const toBall = differenceIfDefined(s.ball.pos, me.pos);
  if (toBall.isDefined() && toBall.length() < BALL_DISTANCE) calculate(s);
}

void AssistAnalyzer::executorAnalyze(Situation const& /*situation*/) {}

void AssistAnalyzer::calculate(Situation const& s) {
  Configuration const* conf = Configuration::instance();
  Assist best{UNDEF_PLAYER, Vector(0.0, 0.0), DEFAULT_END_SPEED, 0.0};
  auto const publish = [&]() {
    pool.AssistReceiver = best.receiver;
    pool.AssistTarget = best.target;
    pool.AssistEndVel = best.endVel;
    pool.AssistUtility = best.utility;
  };

  Player const& me = s.playerWithId(conf->myId);
  if (!(me.pos.x > ATTACKING_X)) {
    publish();
    return;
  }
  Vector const goalCentre = Field::posOfPoint(13);
  Vector const upperPost = Field::theFlagPositions[17];
  Vector const lowerPost = Field::theFlagPositions[18];

  Situation::PlayerList candidates;
  Situation base(s.simStep, s.time, s.playMode);
  for (Player const& p : s.players) {
    if (!isTeammate(p.id)) {
      if (isWithin(p.pos - me.pos, OPPONENT_RADIUS)) base.players.push_back(p);
      continue;
    }
    if (p.id == conf->myId || !(p.pos.x <= pool.OffsideX - OFFSIDE_MARGIN) || p.goalie ||
        p.posConf.reliability < RECEIVER_RELIABILITY || !isWithin(p.pos - me.pos, RECEIVER_DISTANCE) ||
        !isWithin(p.pos - goalCentre, GOAL_DISTANCE))
      continue;
    candidates.push_back(p);
  }

  for (Player const& c : candidates) {
    double const aimY =
        std::min(std::max(c.pos.y, lowerPost.y + POST_MARGIN), upperPost.y - POST_MARGIN);
    Vector const aim(goalCentre.x, aimY);
    double const dist = c.pos.distanceTo(aim);
    double const dir = SkillGeometry::direction(aim - c.pos);
    int const n = dist > 12.0 ? 5 : (dist > 7.0 ? 4 : 3);
    // The nearby opponents and the receiver where he stands; each sample puts in its ball.
    Situation pass(base);
    pass.setPlayer(c);

    for (int k = 0; k <= n; ++k) {
      double const run = static_cast<double>(k) / (2.0 * n) * dist;
      Vector const p = c.pos + SkillGeometry::polar(run, dir);
      int r = receiverSteps(c, run);
      if (facesAlong(c, dir)) --r;

      // The fastest arrival speed at which the receiver is there before the ball.
      int const row = SkillGeometry::distanceIndex(p.distanceTo(me.pos));
      double endVel = FIRST_END_SPEED;
      int column = SkillGeometry::speedIndex(endVel);
      for (int tried = 0; tried < END_SPEED_COUNT; ++tried) {
        column = SkillGeometry::speedIndex(endVel);
        if (r < TableData::ballStepsForDistEndVelTable[row][column]) break;
        if (tried + 1 < END_SPEED_COUNT) endVel -= END_SPEED_STEP;
      }
      if (endVel < LEAST_END_SPEED) {
        endVel = LEAST_END_SPEED;
        column = LEAST_END_SPEED_COLUMN;
      }
      int const ballSteps = TableData::ballStepsForDistEndVelTable[row][column];
      // The start speed is that of the receiver's run, not of the pass length.
      double const startVel = TableData::initialBallVelTable[SkillGeometry::distanceIndex(run)][column];

      // The pass as it leaves the own player.
      Ball ball = s.ball;
      ball.pos = ball.pos + SkillGeometry::polar(startVel, SkillGeometry::direction(p - ball.pos));
      ball.vel = SkillGeometry::polar(startVel * conf->ball_decay, SkillGeometry::direction(p - ball.pos));
      pass.setBall(ball);
      pass.estimateStepsToBall();
      int const receiverArrival = pass.steps[Situation::NEAREST_TEAMMATE];
      int const opponentArrival = pass.steps[Situation::NEAREST_OPPONENT];

      int const arrival = std::min(std::max(ballSteps, r), receiverArrival);
      int const cap = arrival >= 8 ? 3 : 2;
      int lead = pass.nearestPlayer(OPPONENT_TEAM).goalie ? opponentArrival - arrival : opponentArrival + 1 - arrival;
      lead = std::min(lead, cap);
      double const safety = 0.1 + 0.9 * std::max(lead, 0) / cap;
      // A chance of at most 1 cannot lift the utility above the safety.
      if (safety < best.utility) continue;

      double const chance = ScoreGoalAnalyzer::calculateScoreGoalProb(p, shiftedGoalie(s, aim, arrival), upperPost,
                                                                      lowerPost, GOAL_LINE_INTERVALS);
      double const utility = std::rint(20.0 * chance) / 20.0 * safety;
      // Ties go to the later sample.
      if (utility >= best.utility) best = Assist{c.id, p, endVel, utility};
    }
  }
  publish();
}
