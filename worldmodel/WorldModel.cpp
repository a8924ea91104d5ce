/*
 * Keeps a bounded history of situations, newest last, and brings it up to date from the agent's
 * own actions and the server's messages. registerSentAction queues actions, integrateBodyInfo
 * replays them on a copy of the newest situation, simulates one cycle and appends the result, and
 * integrateSeeInfo then refines that newest entry in place. The flag seeDone links the last two: a
 * body message clears it and a see message sets it, so outside learning mode one see is used per
 * body message.
 */
#include "worldmodel/WorldModel.h"

#include "player/Configuration.h"
#include "player/Log.h"
#include "server/PlayMode.h"
#include "worldmodel/PlayerTypes.h"

#include <algorithm>
#include <iostream>
#include <limits>
#include <sstream>

namespace {

// A collision turns the ball back with a tenth of its speed: (2, 0) becomes (-0.2, 0).
constexpr double COLLISION_VELOCITY_FACTOR = -0.1;
constexpr double COLLISION_VISIBLE_MARGIN = 0.2;

Vector polar(double length, double direction) {
  return Vector(length, direction, Vector::POLAR, Vector::DEGREES);
}

// Relies on the penalty modes lying next to each other in the enum.
bool isPenaltyShootOut(PLAY_MODE mode) { return mode >= PENALTY_SETUP_L && mode <= PENALTY_SCORE_R; }

bool isReplayed(ACTION_ID type) { return type != SAY && type != CLANG && type != DONE && type != UNDEF_ACTION; }

Vector scaledIfDefined(Vector const& v, double factor) { return v.isDefined() ? v * factor : v; }

// A move of the situation's cycle that the sense_body's move counter confirms; the
// server refuses moves in play, and a refused one must not place the player.
bool isConfirmedMove(Action const& action, Situation const& before, bodyInfoStruct const& info) {
  // The count in before must still be the old one. integrateBodyInfo therefore stores the new body
  // info after the replay.
  return action.type == MOVE && action.cycle == before.time && info.moveCount > before.bodyInfo.moveCount;
}

}  // namespace

WorldModel::WorldModel()
    : errorLog(),
      history(),
      formation(nullptr),
      groundTruth(-1, 0, BEFORE_KICK_OFF),
      errorTableCount(0),
      seeDone(false),
      sentActions(),
      passedBall(),
      passBallSender(UNDEF_PLAYER),
      foulHoldThinks(0),
      unconfirmedMove() {}

// Offset 0 is the newest situation and -1 the one before it. Positive offsets count as 0, and an
// offset beyond the stored entries gives the oldest one. The reference points into the history, so
// it sees later changes to that entry.
Situation const& WorldModel::situation(int offset) const {
  if (history.empty()) {
    // Nothing to read before a successful init.
    static Situation const beforeInit(-1, 0, BEFORE_KICK_OFF);
    return beforeInit;
  }
  if (offset >= 0) return history.back();
  int const depth = Configuration::instance()->worldModelHistory;
  if (offset < -depth) {
    std::cerr << "WM situation() --> offset < -worldModelHistory  -->  offset = -worldModelHistory" << std::endl;
    offset = -depth;
  }
  std::list<Situation>::const_reverse_iterator it = history.rbegin();
  for (int back = 0; back < -offset && std::next(it) != history.rend(); ++back) ++it;
  return *it;
}

// Searches from the newest entry back, so the latest one wins if several share a time. A reverse
// iterator's base lies one element further on, hence the step back.
std::list<Situation>::iterator WorldModel::entryWithTime(int time) {
  for (std::list<Situation>::reverse_iterator it = history.rbegin(); it != history.rend(); ++it)
    if (it->time == time) return std::prev(it.base());
  return history.end();
}

void WorldModel::registerSentAction(Action const& action) {
  // A view change is written to the newest situation at once and is not queued for the replay.
  if (action.type == CHANGE_VIEW) {
    if (history.empty()) return;
    Situation& newest = history.back();
    PLAYER_ID const myId = Configuration::instance()->myId;
    Player self = newest.myself();
    if (self.id != myId) return;
    self.viewWidth = action.viewWidth;
    self.viewQuality = action.viewQuality;
    newest.setPlayer(self);
    return;
  }
  if (action.type == SYNCH_SEE || action.type == UNDEF_ACTION) return;
  // Kept apart from the queue, which is emptied at the next sense_body, so that a move confirmed
  // later can still be applied.
  if (action.type == MOVE) unconfirmedMove = action;
  sentActions.push_back(action);
}

void WorldModel::integrateBodyInfo(bodyInfoStruct const& info, int time, UniTime const& received) {
  if (history.empty()) return;
  Configuration const* conf = Configuration::instance();
  Situation const& newest = history.back();

  Situation next(newest);
  // Where the player stood before this cycle's motion. A confirmed move replaces it below with the
  // move's own target.
  Vector startPos = newest.myself().pos;
  bool const moveCounted = info.moveCount > newest.bodyInfo.moveCount;
  bool const moveQueued = std::any_of(sentActions.begin(), sentActions.end(), [&](Action const& action) {
    return isConfirmedMove(action, next, info);
  });
  if (moveCounted && !moveQueued && unconfirmedMove.type == MOVE) {
    // The server carried out a move after the sense_body that should have confirmed
    // it (the player was behind the server's messages): the counter tells it now.
    Action late = unconfirmedMove;
    late.cycle = next.time;
    startPos = Vector(late.value1, late.value2);
    next.updateWithAction(late, info, conf->myId);
  }
  // Once the counter has risen the pending move is settled, whichever branch applied it; until
  // then it stays pending.
  if (moveCounted) unconfirmedMove = Action();
  for (Action const& action : sentActions) {
    if (!isReplayed(action.type)) continue;
    if (isConfirmedMove(action, next, info)) startPos = Vector(action.value1, action.value2);
    next.updateWithAction(action, info, conf->myId);
  }
  sentActions.clear();

  next.simulate(1, UNDEF_PLAYER);

  Player self = next.myself();
  bool const selfKnown = self.id == conf->myId;
  // The simulated position is saved before the body info is worked in, because the collision
  // handling starts from the simulation.
  Vector const cyclePos = self.pos;
  self.updateWithBodyInfo(info, time, startPos);

  next.ballCollision = false;
  // Must run before the new entry is pushed: resolveBallCollision reads the previous cycle's ball
  // from the back of the history.
  if (info.collision & 1) {
    next.ballCollision = true;
    resolveBallCollision(next, self, startPos, cyclePos);
  }
  // self is a copy, so its changes take effect here, and only when the own player is known.
  if (selfKnown) next.setPlayer(self);
  next.forgetOwnKickAwayFromBall(conf->myId);

  next.time = time;
  next.creationTime = received;
  next.bodyInfo = info;
  next.ballPosUpdated = false;
  next.ballVelUpdated = false;
  next.seeIntegrated = false;

  if (!isPenaltyShootOut(next.playMode)) improveConsistency(next, true);

  history.push_back(next);
  // At least one entry is kept even with a configured history of 0, as later updates build on the
  // newest.
  std::size_t const depth = static_cast<std::size_t>(std::max(1, conf->worldModelHistory));
  while (history.size() > depth) history.pop_front();
  seeDone = false;
}

void WorldModel::resolveBallCollision(Situation& next, Player& self, Vector const& startPos,
                                      Vector const& cyclePos) const {
  Configuration const* conf = Configuration::instance();
  double const touching =
      PlayerTypes::instance()->paramOfPlayer(PlayerTypes::PLAYER_SIZE, conf->myId) + conf->ball_size;
  Ball ball = next.ball;
  double const distance = cyclePos.isDefined() ? cyclePos.distanceTo(ball.pos) : UNDEF_DOUBLE;

  // With a touching distance of 0.4, the player at 0 and the ball at 0.2, the centre is 0.1; the
  // ball goes to 0.3 and the player to -0.1.
  if (distance < touching) {
    // Both pushed apart along the line through their centres until they just touch;
    // the player goes opposite to the ball, also when both lay on one point.
    Vector const centre = (cyclePos + ball.pos) * 0.5;
    double const ballDir = (ball.pos - centre).angle();
    ball.pos = centre + polar(touching / 2.0, ballDir);
    ball.vel = scaledIfDefined(ball.vel, COLLISION_VELOCITY_FACTOR);
    next.setBall(ball);
    next.updateRelativeBall();
    self.pos = centre + polar(touching / 2.0, normalizeAngle(ballDir + 180.0));
    return;
  }
  // The simulation shows no overlap, but the server reports a contact. If the ball was near enough
  // in the last cycle, the report is believed: the ball is set touching the player, who stays at
  // the simulated position.
  double const lastDistance = startPos.distanceTo(history.back().ball.pos);
  if (cyclePos.isDefined() && ball.pos.isDefined() && lastDistance < conf->visible_distance + COLLISION_VISIBLE_MARGIN) {
    ball.pos = cyclePos + polar(touching, (ball.pos - cyclePos).angle());
    ball.vel = scaledIfDefined(ball.vel, COLLISION_VELOCITY_FACTOR);
    next.setBall(ball);
    next.updateRelativeBall();
    self.pos = cyclePos;
    return;
  }
  logError("integrateBodyInfo", "inconsistent collision info");
}

int WorldModel::integrateSeeInfo(std::vector<sensedFlagStruct> const& flags, std::vector<sensedLineStruct> const& lines,
                                 std::vector<sensedPlayerStruct> const& players, sensedBallStruct const& ball, int time,
                                 UniTime const& received) {
  if (history.empty()) return 0;
  Configuration const* conf = Configuration::instance();
  Situation const& newest = history.back();
  // A second see for the same body message is ignored with 0, except in learning mode when it
  // carries another time.
  if (seeDone && !(conf->learning && time != newest.time)) return 0;

  Situation modelled(newest);
  // With a single entry in the history this is the newest situation itself.
  Situation const& previous = situation(-1);
  Situation seen(modelled.simStep, time, modelled.playMode);
  seen.bodyInfo = modelled.bodyInfo;
  seen.modelOfSelf(modelled.myself(), flags, lines);
  seen.addSeenObjects(players, ball, modelled.ball, modelled.relBall, previous.ball);

  bool const newCycle = time != modelled.time;
  // In learning mode a see from another cycle starts with a ball at rest, so the modelled velocity
  // is not carried into it.
  if (conf->learning && newCycle) {
    Ball resting = seen.ball;
    resting.vel = Vector(0.0, 0.0);
    resting.velConf = confidence(time, 0.0, 1.0);
    seen.setBall(resting);
  }
  // After a collision the ball's path has a kink, so it is not tracked across that cycle.
  if (seen.ballPosUpdated && !modelled.ballCollision && (!conf->learning || time > previous.time))
    trackBall(seen);

  modelled.merge(seen);
  // newest refers to the history entry, which still holds the ball from before this see until it
  // is overwritten at the end.
  if (!modelled.ballCollision) modelled.noteKickerAtBall(newest.ball, conf->myId);
  modelled.estimatePlayerVel(previous);
  if (!isPenaltyShootOut(modelled.playMode)) improveConsistency(modelled, false);

  ++modelled.changeCounter;
  modelled.creationTime = received;
  modelled.updateTime = received;

  // The entry of the situation just built, the newest; never the entry of the message's
  // cycle, which is an older one when the see repeats an old cycle (low view quality).
  std::list<Situation>::iterator const entry = entryWithTime(modelled.time);
  if (entry != history.end()) *entry = modelled;
  seeDone = true;
  return 1;
}
