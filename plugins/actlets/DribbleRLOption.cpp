/*
 * Dribbles with learned skills: it describes ball and player as a few numbers, asks the learning
 * interface for a meta action and lets that calculate the command. On each execution the general
 * type (RL_FAST or RL_SLOW) is first resolved to a concrete skill from player type and stamina,
 * then stamina is checked, and only then is the skill asked. Holding the ball is the answer when
 * stamina is short or no meta action comes back. The resolved type is stored in the option and
 * carries over to later calls.
 */
#include "plugins/actlets/DribbleRLOption.h"

#include "behavior/BasicOptionFactory.h"
#include "player/Configuration.h"
#include "player/Log.h"
#include "plugins/actlets/ActletAngle.h"
#include "plugins/actlets/ActletParameter.h"
#include "plugins/learning/MetaAction.h"
#include "plugins/learning/RLInterface.h"
#include "worldmodel/PlayerTypes.h"
#include "worldmodel/Situation.h"

#include <cmath>

namespace {

// Kickable area of the standard type with the server's defaults, as the standard skills learned it.
double const STANDARD_KICKABLE_AREA = 1.085;
double const FAST_DASH_POWER = 100.0;
double const SLOW_DASH_POWER = 45.0;
// Below this stamina margin a fast dribble turns slow for good.
double const FAST_STAMINA_MARGIN = 100.0;

// A range test, so it depends on the order of the enumerators: the learned types must stay
// together between these two.
bool isLearnedType(int type) { return type >= Skill::RL_SLOW && type <= Skill::RL_HETERO_FAST; }

double lengthOf(Vector const& v) { return v.isDefined() ? v.length() : UNDEF_DOUBLE; }

// A distance minus a reach; unknown stays unknown.
double beyond(double dist, double reach) { return dist == UNDEF_DOUBLE ? UNDEF_DOUBLE : dist - reach; }

}  // namespace

DribbleRLOption::DribbleRLOption(std::string name, AnalyzerPool& pool, Formation const& formation)
    : BasicOption(name),
      staminaLimit(Configuration::instance()->recover_dec_thr * Configuration::instance()->stamina_max + 1.0),
      dribbleType(Skill::RL_FAST),
      target(pool, formation, VectorTargetId::DRIBBLE_PATH) {
  target.value = Vector(0.0, 0.0);
}

DribbleRLOption::~DribbleRLOption() {}

void DribbleRLOption::setParameter(std::string parameterName, std::string value) {
  if (parameterName == "staminaLimit") {
    staminaLimit = ActletParameter::toDouble(value);
  } else if (parameterName == "dribbleType") {
    Skill::DRIBBLE_TYPE_ENUM const type = Skill::getDribbleTypeFromString(value);
    if (isLearnedType(type)) {
      dribbleType = type;
    } else {
      // A type outside the learned range is reported and replaced by RL_FAST, so askSkill does not
      // meet a hand-written dribble type.
      ActletParameter::writeError("invalid dribbleType ( " + std::to_string(type) + " ) for DribbleRLOption\n");
      dribbleType = Skill::RL_FAST;
    }
  } else {
    ActletParameter::writeError("unknown OptionParameterName: " + ActletParameter::quoted(parameterName) +
                                " in DribbleRLOption");
  }
}

VectorTarget* DribbleRLOption::getTarget() { return &target; }

// Overwrites the member, so a decision lasts until setParameter sets the type again. Player type 0
// turns RL_FAST into RL_STD_FAST, others into RL_HETERO_FAST; a margin of 80 then lowers either to
// RL_STD_SLOW, and a later recovery does not bring the fast skill back.
void DribbleRLOption::resolveDribbleType(int playerType, double margin) {
  if (dribbleType == Skill::RL_FAST) dribbleType = playerType == 0 ? Skill::RL_STD_FAST : Skill::RL_HETERO_FAST;
  if (dribbleType == Skill::RL_SLOW) dribbleType = Skill::RL_STD_SLOW;
  bool const fast = dribbleType == Skill::RL_STD_FAST || dribbleType == Skill::RL_HETERO_FAST;
  if (fast && margin < FAST_STAMINA_MARGIN) dribbleType = Skill::RL_STD_SLOW;
}

DribbleRLOption::Features DribbleRLOption::featuresOf(Situation const& situation, Player const& me) {
  Features f;
  f.relBallX = situation.relBall.pos.x;
  f.relBallY = situation.relBall.pos.y;
  f.ballVelAbs = lengthOf(situation.ball.vel);
  f.playerVelAbs = lengthOf(me.vel);
  Vector const ballVel = situation.ball.vel;
  // Stays undefined unless both the ball's velocity and the body direction are known.
  f.ballVelDev = UNDEF_DOUBLE;
  if (ballVel.isDefined() && me.bodyDir != UNDEF_DOUBLE) {
    // Mirrored for a ball on the negative side; a negative deviation goes on as 360 plus it.
    double deviation = ActletAngle::toHalfTurn(ballVel.angle() - me.bodyDir);
    // Goes together with the fabs(relBallY) in askSkill: both sides are mapped onto one, so the
    // angle must flip too. With relBallY = -0.3, a deviation of 30 becomes -30 and is passed on as
    // 330.
    if (f.relBallY < 0.0) deviation = -deviation;
    f.ballVelDev = ActletAngle::toFullTurn(deviation);
  }
  return f;
}

// Predicts the ball's distance one cycle after a dash. The dash is applied to a copy of the
// player, so that copy must be put back before the simulation runs, or the dash would have no
// effect on the result.
double DribbleRLOption::ballDistAfterDash(Situation const& situation, double power) {
  Situation sim(situation);
  Player p = sim.playerWithId(Configuration::instance()->myId);
  p.dash(power);
  sim.setPlayer(p);
  sim.simulate(1, p.id);
  return lengthOf(sim.relBall.pos);
}

MetaAction const* DribbleRLOption::askSkill(Situation const& situation, Player const& me, int playerType) const {
  Features const f = featuresOf(situation, me);
  RLInterface* rl = RLInterface::instance();
  switch (dribbleType) {
    case Skill::RL_STD_FAST: {
      // Negative while the ball would still be kickable after the dash: a distance of 0.9 gives
      // 0.9 - 1.085 = -0.185.
      double const kickRangeDist = beyond(ballDistAfterDash(situation, FAST_DASH_POWER), STANDARD_KICKABLE_AREA);
      return rl->getDribbleStdFastMetaAction(f.relBallX, std::fabs(f.relBallY), f.ballVelAbs, f.playerVelAbs,
                                             f.ballVelDev, kickRangeDist);
    }
    case Skill::RL_HETERO_FAST: {
      PlayerTypes const* types = PlayerTypes::instance();
      // Unlike the standard skills, this one passes the power through dashPowerForSend for the
      // player before simulating.
      double const dist = ballDistAfterDash(situation, Skill::dashPowerForSend(me, FAST_DASH_POWER));
      double const kickArea = types->params[PlayerTypes::KICKABLE_AREA][playerType];
      // The own type's reach in three dashes against the standard type's (1 when that is 0).
      double const standardReach = types->getMaxDistAfterSteps(0, 3, 0.0);
      // A type that covers 2.2 in three dashes against the standard type's 2.0 gets a scale of
      // 1.1.
      double const speedScale =
          standardReach == 0.0 ? 1.0 : types->getMaxDistAfterSteps(playerType, 3, 0.0) / standardReach;
      // The ball's position is given in units of the type's own kickable area, so 1 means its edge
      // for each type; the predicted distance beyond the area stays in metres.
      return rl->getDribbleHeteroFastMetaAction(f.relBallX / kickArea, std::fabs(f.relBallY) / kickArea, f.ballVelAbs,
                                                f.playerVelAbs, f.ballVelDev, beyond(dist, kickArea), speedScale);
    }
    case Skill::RL_STD_SLOW: {
      double const kickRangeDist = beyond(ballDistAfterDash(situation, SLOW_DASH_POWER), STANDARD_KICKABLE_AREA);
      return rl->getDribbleStdSlowMetaAction(f.relBallX, std::fabs(f.relBallY), f.ballVelAbs, f.playerVelAbs,
                                             f.ballVelDev, kickRangeDist);
    }
    // RL_FAST and RL_SLOW have no case of their own, so resolveDribbleType must run before this
    // switch.
    default:
      logError("execute", "Problem in DribbleRLOption!");
      return nullptr;
  }
}

Action DribbleRLOption::execute(Situation const& situation, Neck&) {
  PLAYER_ID const myId = Configuration::instance()->myId;
  Situation copy(situation);
  Player const me = copy.playerWithId(myId);
  double const margin = me.stamina - staminaLimit;
  PlayerTypes const* types = PlayerTypes::instance();
  int const playerType = types->typeOfPlayer(me.id);
  // Must come before the tests below, since it can turn a fast type into a slow one within this
  // very call.
  resolveDribbleType(playerType, margin);

  bool const fast = dribbleType == Skill::RL_STD_FAST || dribbleType == Skill::RL_HETERO_FAST;
  // A slow dribble needs a margin of at least one cycle's largest stamina gain. If that is 45, a
  // fast dribble with margin 60 turns slow and goes on, while with margin 30 the ball is held.
  if (!fast && margin < types->params[PlayerTypes::STAMINA_INC_MAX][playerType]) return Skill::holdBall(copy, myId);
  MetaAction const* meta = askSkill(copy, me, playerType);
  // Without a learned action the ball is kept.
  if (meta == nullptr) return Skill::holdBall(copy, myId);
  return meta->calculateAction(copy);
}

namespace {

BasicOption* createDribbleRLOption(std::string const& name, AnalyzerPool& pool, Formation const& formation) {
  return new DribbleRLOption(name, pool, formation);
}

// Defined ahead of the registration that reads it, as initialisation follows the order in the
// file.
std::string const typeName("dribbleRL");
bool const registered = BasicOptionFactory::instance()->registerOption(typeName, createDribbleRLOption);

}  // namespace
