// Who played the ball last, besides the own player's kicks.
#include "worldmodel/Situation.h"

#include "player/Configuration.h"
#include "worldmodel/PlayerTypes.h"

namespace {

bool isSeenRecently(Player const& player, int time) {
  // Accepts a position stamped in this cycle or the one before: at time 100, stamps of 99 and
  // later pass.
  return player.pos.isDefined() && player.posConf.time >= time - 1;
}

struct Candidate {
  PLAYER_ID id = UNDEF_PLAYER;
  double distance = UNDEF_DOUBLE;
};

}  // namespace

void Situation::noteKickerAtBall(Ball const& predicted, PLAYER_ID me) {
  if (playMode != PLAY_ON || !ballPosUpdated || !ball.pos.isDefined()) return;
  Configuration const* conf = Configuration::instance();
  PlayerTypes const* types = PlayerTypes::instance();
  bool const jumped = ball.vel.isDefined() && predicted.vel.isDefined() &&
                      (ball.vel - predicted.vel).length() > KICK_VELOCITY_JUMP;
  // The negated comparison also turns away a decay that is not a number. With a decay of 0.9 and a
  // seen velocity of 1.8 the ball moved 2.0 in its last step, so the kick is placed 2.0 back along
  // its path.
  if (!jumped || !(conf->ball_decay > 0.0)) return;
  // The kick moved the ball once since it was played.
  Vector const kickedAt = ball.pos - ball.vel / conf->ball_decay;

  Candidate ours;
  Candidate theirs;
  for (Player const& p : players) {
    if (p.id == me || p.id == UNDEF_PLAYER || !isSeenRecently(p, time)) continue;
    double const reach = types->paramOfPlayer(PlayerTypes::KICKABLE_AREA, p.id);
    double const distance = p.distTo(kickedAt);
    if (!(distance <= reach + KICK_REACH_SLACK)) continue;
    Candidate& team = teamOf(p.id) == OWN_TEAM ? ours : theirs;
    if (distance < team.distance) team = Candidate{p.id, distance};
  }
  // Both teams at a kicked ball: the ball runs toward the goal of the side that
  // did not kick it.
  Candidate const* kicker = ours.distance <= theirs.distance ? &ours : &theirs;
  // With candidates from both teams the direction overrules the distance, and a vel.x of 0 counts
  // as ours. With only one candidate the line above has already picked it, because the empty side
  // still holds UNDEF_DOUBLE.
  if (ours.id != UNDEF_PLAYER && theirs.id != UNDEF_PLAYER) kicker = ball.vel.x < 0.0 ? &theirs : &ours;
  if (kicker->id == UNDEF_PLAYER) return;
  lastKickerId = kicker->id;
  notePlayedBy(kicker->id);
}

void Situation::noteSetPlayTaker() {
  if (!ball.pos.isDefined()) return;
  PLAYER_ID taker = UNDEF_PLAYER;
  double nearest = UNDEF_DOUBLE;
  for (Player const& p : players) {
    if (p.id < TEAMMATE_1 || p.id > TEAMMATE_11 || !p.pos.isDefined()) continue;
    double const distance = p.distTo(ball.pos);
    if (!(distance < nearest)) continue;
    nearest = distance;
    taker = p.id;
  }
  // An own kick on record stays, even when a team mate is nearer to the ball.
  if (taker != UNDEF_PLAYER && lastKickerId != Configuration::instance()->myId) lastKickerId = taker;
  // If the last kicker is no team mate, setPlayTakerId keeps its earlier value.
  if (lastKickerId >= TEAMMATE_1 && lastKickerId <= TEAMMATE_11) setPlayTakerId = lastKickerId;
}

void Situation::notePlayedBy(PLAYER_ID player) {
  if (player != setPlayTakerId) setPlayTakerId = UNDEF_PLAYER;
}
