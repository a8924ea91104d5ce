/*
 * Turns a known situation into the records a player would receive from looking at it. The
 * constructor takes the player's face direction, passes flags, other players and the ball through
 * seenAt for rounded polar values and a cone test, and then drops details by distance. The field
 * line is not taken from the geometry but searched for, so that the world model recovers the face
 * direction from it. The true positions are kept beside the records for comparison.
 */
#include "bench/BenchSight.h"

#include "player/Vector.h"
#include "worldmodel/Field.h"
#include "worldmodel/Situation.h"

#include <cmath>

namespace {

double const kHalfCone = 45.0;
double const kUnumFar = 20.0;
double const kTeamFar = 40.0;

// The server's direction of a field angle seen with face direction `face`: clockwise, -180..180.
double serverDirection(double face, double angle) {
  // With face 0 a target at field angle 90 comes out as -90, and one at 270 as 90.
  double const d = normalizeAngle(face - angle);
  return d > 180.0 ? d - 360.0 : d;
}

struct Polar {
  double distance;
  double direction;
  bool inCone;
};

Polar seenAt(Vector const& from, double face, Vector const& target) {
  Vector const offset = target - from;
  double const direction = offset.length() > 0.0 ? serverDirection(face, offset.angle()) : 0.0;
  // The cone is tested on the unrounded direction: a target at 45.3 degrees is outside although it
  // rounds to 45. A target on the viewer's own spot counts as straight ahead.
  return {std::round(offset.length() * 10.0) / 10.0, std::round(direction), std::fabs(direction) <= kHalfCone};
}

// A line and direction the world model reads back as `face`.
sensedLineStruct faceLine(double face) {
  for (int id = Field::LINE_TOP; id <= Field::LINE_RIGHT; ++id) {
    for (double base : {0.0, 90.0, 180.0, 270.0, 360.0}) {
      sensedLineStruct line;
      line.id = id;
      line.distance = 30.0;
      line.direction = face - base;
      // For face 0 the base 0 would give direction 0 and is skipped; base 90 gives -90, which may
      // be tried.
      if (line.direction == 0.0 || std::fabs(line.direction) > 90.0) continue;
      double const read = Field::calculateFaceDir({line}, face);
      // The difference is wrapped before the comparison, so readings just below 360 and at 0 count
      // as equal. If no candidate reads back, a default record is returned, and the constructor
      // still stores it.
      if (read != UNDEF_DOUBLE && std::fabs(serverDirection(read, face)) < 1e-6) return line;
    }
  }
  return sensedLineStruct();
}

}  // namespace

BenchSight::BenchSight(Situation const& scene, PLAYER_ID me, std::string const& ownTeam,
                       std::string const& opponentTeam) {
  Player const& self = scene.playerWithId(me);
  double const face = self.faceDir;
  truePosition = self.pos;
  trueBall = scene.ball.pos;
  for (int id = 0; id < Field::FLAG_COUNT; ++id) {
    Polar const seen = seenAt(self.pos, face, Field::posOfPoint(id));
    if (!seen.inCone) continue;
    sensedFlagStruct flag;
    flag.id = id;
    flag.distance = seen.distance;
    flag.direction = seen.direction;
    flags.push_back(flag);
  }
  lines.push_back(faceLine(face));
  for (Player const& other : scene.players) {
    if (other.id == me) continue;
    Polar const seen = seenAt(self.pos, face, other.pos);
    if (!seen.inCone) continue;
    sensedPlayerStruct player;
    player.distance = seen.distance;
    player.direction = seen.direction;
    // The limits apply to the rounded distance, so a player at 40.04 m still shows its team.
    // Fields not set here keep the record's defaults.
    if (seen.distance <= kTeamFar) player.team = other.id >= TEAMMATE_1 ? ownTeam : opponentTeam;
    if (seen.distance <= kUnumFar) {
      // Opponent ids start at 0, so id 4 is number 5; TEAMMATE_1 + 6 is number 7.
      player.unum = other.id >= TEAMMATE_1 ? other.id - TEAMMATE_1 + 1 : other.id + 1;
      player.goalie = other.goalie;
      player.distChange = 0.0;
      player.dirChange = 0.0;
      player.bodyDirection = std::round(serverDirection(face, other.bodyDir));
      player.headDirection = std::round(serverDirection(face, other.faceDir));
    }
    players.push_back(player);
  }
  Polar const seenBall = seenAt(self.pos, face, scene.ball.pos);
  // Within 3 m the ball is reported even behind the player, with its real direction.
  ball.seen = seenBall.inCone || seenBall.distance <= 3.0;
  if (ball.seen) {
    ball.distance = seenBall.distance;
    ball.direction = seenBall.direction;
    ball.distChange = 0.0;
    ball.dirChange = 0.0;
  }
}
