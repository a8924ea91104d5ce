/*
 * Catches or tackles the ball, and keeps it close to the player with small kicks. Catch and tackle
 * work on a copy of the ball that is stored before the cycle is simulated. The freezing and
 * holding skills pick a point near the player, either in front of the body or on the side away
 * from an opponent, and leave the command to kickOnce, kick or smartKick. Freezing measures from
 * the player's next position, holding from the present one.
 */
#include "worldmodel/Skill.h"

#include "player/Configuration.h"
#include "worldmodel/Ball.h"
#include "worldmodel/Field.h"
#include "worldmodel/Player.h"
#include "worldmodel/PlayerTypes.h"
#include "worldmodel/Situation.h"
#include "worldmodel/SkillGeometry.h"

namespace {

// What the ball-control skills need to know of the acting player.
struct Holder {
  // A copy, so it keeps its values when the situation is simulated. It must stay declared before
  // next, which is initialised from it.
  Player player;
  Vector next;           // position one cycle later without a dash
  double kickable;       // kickable area of its type
  double size;           // player_size of its type

  Holder(Situation const& situation, PLAYER_ID id)
      : player(situation.playerWithId(id)),
        next(SkillGeometry::sum(player.pos, player.vel)),
        kickable(PlayerTypes::instance()->paramOfPlayer(PlayerTypes::KICKABLE_AREA, id)),
        size(PlayerTypes::instance()->paramOfPlayer(PlayerTypes::PLAYER_SIZE, id)) {}
};

}  // namespace

Action Skill::simpleCatch(Situation& situation, PLAYER_ID id, double direction) {
  int const time = situation.time;
  Player goalie = situation.playerWithId(id);
  Ball ball = situation.ball;
  // The catch is given the following cycle, while the returned action carries the present one.
  // Ball and goalie are both handed over and both stored back.
  ball.catchBall(direction, goalie, time + 1, Field::catchArea(Situation::teamOf(id), situation.playMode));
  situation.setBall(ball);
  situation.setPlayer(goalie);
  situation.simulate(1, id);
  return Action(CATCH, time, direction);
}

Action Skill::simpleTackle(Situation& situation, PLAYER_ID id, double direction) {
  // Refers into the situation, so it is read before anything there is changed.
  Player const& tackler = situation.playerWithId(id);
  Ball ball = situation.ball;
  ball.tackle(direction, tackler);
  situation.setBall(ball);
  int const time = situation.time;
  situation.simulate(1, id);
  return Action(TACKLE, time, direction);
}

Action Skill::freezeBall(Situation& situation, PLAYER_ID id) {
  Holder const h(situation, id);
  double const ballDist = (situation.ball.pos - h.next).length();
  // The ball lies well inside the kickable area even after the player's own movement, so it is
  // asked to stay where it is with speed 0.
  if (h.kickable - 0.3 > ballDist) return kickOnce(situation, id, situation.ball.pos, 0.0);
  double const ballSize = Configuration::instance()->ball_size;
  // Otherwise the target is close in front of the body: size 0.3 and ball size 0.1 put it 0.2 from
  // the centre of the next position.
  Vector const front = SkillGeometry::sum(h.next, SkillGeometry::polar((h.size + ballSize) * 0.5, h.player.bodyDir));
  return kickOnce(situation, id, front, (h.next - situation.ball.pos).length());
}

Action Skill::superFreeze(Situation& situation, PLAYER_ID id) {
  Holder const h(situation, id);
  Player const& opponent = situation.nearestOpponentRestingBall();
  Vector const away = h.next - opponent.pos;
  double const ballDist = (situation.ball.pos - h.next).length();

  Vector target = SkillGeometry::sum(h.next, SkillGeometry::polar(h.size + 0.3, h.player.bodyDir));
  // An opponent nearer than 2.5 moves the target to the far side of the player. Opponent at (0,
  // 0), next position (2, 0) and kickable area 1.0 give the target (2.7, 0).
  if (away.isDefined() && away.length() < 2.5)
    target = SkillGeometry::sum(h.next, SkillGeometry::polar(h.kickable - 0.3, SkillGeometry::direction(away)));
  Vector const ballPos = situation.ball.pos;
  double const targetDist = (target - ballPos).length();

  // Already near the target, clear of the body and within reach: for size 0.3 and kickable area
  // 1.0 that is a distance between 0.45 and 0.8. The ball is then only stopped.
  if (targetDist < 0.3 && ballDist > h.size + 0.15 && ballDist < h.kickable - 0.2)
    return kickOnce(situation, id, ballPos, 0.0);
  // The speed equals the distance, so the ball covers the way in one cycle.
  if (targetDist < 1.0) return kick(situation, id, target, targetDist, 0.05, 1);

  double const way = SkillGeometry::direction(target - ballPos);
  Vector const halfWay = SkillGeometry::sum(ballPos, SkillGeometry::polar(targetDist * 0.5, way));
  Vector const oneMetre = SkillGeometry::sum(ballPos, SkillGeometry::polar(1.0, way));
  // For longer ways an intermediate point is used if it keeps 0.15 clear of the body: first half
  // way, then one metre along. If both are too close to the body, two kicks to the target itself
  // are allowed, with the looser tolerance 0.2.
  if ((halfWay - h.next).length() > h.size + 0.15) return kick(situation, id, halfWay, targetDist * 0.5, 0.05, 1);
  if ((oneMetre - h.next).length() <= h.size + 0.15) return kick(situation, id, target, targetDist, 0.2, 2);
  return kick(situation, id, oneMetre, 1.0, 0.05, 1);
}

Action Skill::holdBall(Situation& situation, PLAYER_ID id) {
  Holder const h(situation, id);
  Player const& opponent = situation.nearestOpponentRestingBall();
  Vector const away = h.player.pos - opponent.pos;
  // With no opponent position to shield from, or one more than 5 away, the ball is kept in front
  // of the body.
  if (!away.isDefined() || away.length() > 5.0) {
    Vector const front = SkillGeometry::sum(h.player.pos, SkillGeometry::polar(h.size + 0.2, h.player.bodyDir));
    return smartKick(situation, id, front, 0.1, 0.05, 2);
  }
  Vector const farSide =
      SkillGeometry::sum(h.player.pos, SkillGeometry::polar(h.kickable - 0.25, SkillGeometry::direction(away)));
  double const dist = (situation.ball.pos - farSide).length();
  // A ball near the far side is placed gently (end speed 0.1, tolerance 0.05); from 0.4 on, a
  // faster and less exact kick is accepted. The undefined distance is a sentinel and must be
  // excluded before comparing.
  if (dist != UNDEF_DOUBLE && dist < 0.4) return smartKick(situation, id, farSide, 0.1, 0.05, 2);
  return smartKick(situation, id, farSide, 0.6, 0.2, 2);
}
