/*
 * Brings the modelled situation up to date with what was seen. The ball is settled first, as a
 * whole; then PlayerMerge takes both player lists apart and rebuilds the modelled one in stages,
 * from goalies over certain identities and certain teams to whatever is left. Each stage consumes
 * the players it pairs, so later stages work only on the rest and the order of the calls matters.
 * The view cone, built from the seen own player, decides which unseen modelled objects contradict
 * the view and have to move.
 */
#include "worldmodel/Situation.h"

#include "player/Configuration.h"
#include "player/Log.h"
#include "player/Math.h"
#include "worldmodel/Field.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <vector>

// A seen situation merged into the modelled one of the same cycle: the better
// value wins field group by field group, seen players are paired with modelled
// ones, and modelled objects that should have been seen are moved out of view.

namespace {

constexpr double SEEN_BALL_THRESHOLD = 0.1;
constexpr double TIE_MARGIN = 0.0001;
constexpr double IDENTITY_THRESHOLD = 0.95;
constexpr double SIDEWAYS_SHIFT_LIMIT = 0.5;
constexpr double UNSEEN_PLAYER_FACTOR = 0.9;

typedef Situation::PlayerList PlayerList;
typedef PlayerList::iterator PlayerIt;

Vector polar(double length, double direction) {
  return Vector(length, direction, Vector::POLAR, Vector::DEGREES);
}

// The seen value wins when its reliability plus the margin exceeds the modelled one.
bool seenWins(confidence const& seen, confidence const& modelled) {
  // Equal reliabilities go to the seen side: 1.0 + 0.0001 > 1.0, and likewise for 0.0 against 0.0.
  return seen.reliability + TIE_MARGIN > modelled.reliability;
}

// The own player's view cone. Usable only with a defined own position and face direction.
class ViewCone {
public:
  explicit ViewCone(Player const* own) : usable(false), origin(), face(0.0), half(0.0), nearDist(0.0) {
    if (own == nullptr || !own->pos.isDefined() || own->faceDir == UNDEF_DOUBLE || !std::isfinite(own->faceDir))
      return;
    Configuration const* conf = Configuration::instance();
    // Any width other than narrow and normal counts double. With a visible_angle of 90 the half
    // angle becomes 22.5, 45 or 90 degrees.
    double const factor = own->viewWidth == VIEW_NARROW ? 0.5 : (own->viewWidth == VIEW_NORMAL ? 1.0 : 2.0);
    usable = true;
    origin = own->pos;
    face = own->faceDir;
    half = conf->visible_angle * factor / 2.0;
    nearDist = conf->visible_distance;
  }

  // Tells whether the cone can judge q at all, not whether q is in view. Ask this first, because
  // the other questions do not check usable.
  bool covers(Vector const& q) const { return usable && q.isDefined(); }
  double distanceTo(Vector const& q) const { return origin.distanceTo(q); }
  double directionTo(Vector const& q) const { return (q - origin).angle(); }
  // Direction of q relative to the face, in [0, 360].
  double relative(Vector const& q) const { return normalizeAngle(directionTo(q) - face); }
  bool inside(Vector const& q) const {
    // Folds both sides of the face together: 350 becomes 10, which is inside for a half angle of
    // 45. A point exactly on the edge is outside, so an object moved there no longer counts as in
    // the cone.
    double a = relative(q);
    if (a > 180.0) a = 360.0 - a;
    return a < half;
  }
  bool near(Vector const& q) const { return distanceTo(q) <= nearDist; }
  // The cone edge on q's side.
  double edgeFor(Vector const& q) const {
    return relative(q) > 180.0 ? normalizeAngle(face - half) : normalizeAngle(face + half);
  }
  Vector at(double distance, double direction) const { return origin + polar(distance, direction); }

  bool usable;
  Vector origin;
  double face;
  double half;
  double nearDist;
};

// Difference of two directions in [-180, 180).
double angleDifference(double a, double b) {
  // For 10 and 350 the result is 20; for 350 and 10 it is 340, shifted to -20.
  double d = normalizeAngle(a - b);
  if (d >= 180.0) d -= 360.0;
  return d;
}

bool nearerTo(Vector const& target, Player const& a, Player const& b) {
  double const da = a.distTo(target);
  double const db = b.distTo(target);
  return da != UNDEF_DOUBLE && (db == UNDEF_DOUBLE || da < db);
}

// Strictly nearer to the own goal than to the opponents' goal.
bool nearerToOwnGoal(Player const& p) {
  double const own = p.distTo(Field::theFlagPositions[12]);
  double const other = p.distTo(Field::theFlagPositions[13]);
  return own != UNDEF_DOUBLE && other != UNDEF_DOUBLE && own < other;
}

}  // namespace

Player Situation::mergePlayer(Player const& modelled, Player const& seen) {
  ++changeCounter;
  Player r = modelled;
  // The id carries team and number together. Within one team the number can therefore change on
  // its own reliability, but across teams the whole identity is taken or left on the team's
  // reliability, so that a number never ends up with the wrong team.
  if (teamOf(modelled.id) == teamOf(seen.id)) {
    if (seenWins(seen.numberConf, modelled.numberConf)) {
      r.id = seen.id;
      r.numberConf = seen.numberConf;
    }
    if (seenWins(seen.teamConf, modelled.teamConf)) r.teamConf = seen.teamConf;
  } else if (seenWins(seen.teamConf, modelled.teamConf)) {
    r.id = seen.id;
    r.numberConf = seen.numberConf;
    r.teamConf = seen.teamConf;
  }

  if (seenWins(seen.posConf, modelled.posConf)) {
    r.pos = seen.pos;
    r.posConf = seen.posConf;
  }
  if (seenWins(seen.velConf, modelled.velConf)) {
    r.vel = seen.vel;
    r.velConf = seen.velConf;
  }
  if (seenWins(seen.bodyDirConf, modelled.bodyDirConf)) {
    r.bodyDir = seen.bodyDir;
    r.bodyDirConf = seen.bodyDirConf;
  }
  if (seenWins(seen.faceDirConf, modelled.faceDirConf)) {
    r.faceDir = seen.faceDir;
    r.faceDirConf = seen.faceDirConf;
  }
  if (seenWins(seen.pointToConf, modelled.pointToConf)) {
    r.arm = seen.arm;
    r.pointToConf = seen.pointToConf;
  }
  if (seenWins(seen.staminaConf, modelled.staminaConf)) {
    r.stamina = seen.stamina;
    r.staminaConf = seen.staminaConf;
  }

  r.goalie = modelled.goalie || seen.goalie;
  if (seen.tackleTimer <= 0) {
    r.tackleTimer = 0;
  } else {
    // Counts from the cycle of the modelled position. With a seen timer of 10, time 100 and a
    // modelled position from cycle 98, t is 12; a modelled timer of 7 is already running and
    // stays, while one of 0 is replaced by 12. The wide type keeps the sum from overflowing before
    // it is capped at UNDEF_INT.
    long long const t = static_cast<long long>(seen.tackleTimer) + time - modelled.posConf.time;
    bool const keepModelled = modelled.tackleTimer > 0 && modelled.tackleTimer < t;
    r.tackleTimer = keepModelled ? modelled.tackleTimer : static_cast<int>(std::min<long long>(t, UNDEF_INT));
  }
  r.posSeen = seen.posSeen;
  r.velSeen = seen.velSeen;
  return r;
}

namespace {

// The player lists of one merge: seen (S) and modelled (O) players not yet merged,
// and the rebuilt list.
class PlayerMerge {
public:
  // Works on copies of both lists and empties the situation's own one, which from then on holds
  // just the players already merged or kept. The modelled copy has to be made before the clear.
  PlayerMerge(Situation& target, PlayerList const& seenPlayers)
      : situation(target), seen(seenPlayers), modelled(target.players) {
    situation.players.clear();
  }

  // Uses up both players, so neither iterator may be used afterwards. Callers hold on to iterators
  // to other elements across these erases, which needs a list type whose erase invalidates only
  // the erased element.
  void pair(PlayerIt o, PlayerIt s) {
    situation.players.push_back(situation.mergePlayer(*o, *s));
    modelled.erase(o);
    seen.erase(s);
  }

  void mergeGoalies() {
    PlayerIt seenOwn = seen.end(), seenOpp = seen.end();
    for (PlayerIt it = seen.begin(); it != seen.end(); ++it) {
      if (!it->goalie) continue;
      TEAM_ID const team = Situation::teamOf(it->id);
      if (team == OWN_TEAM) {
        if (seenOwn == seen.end()) seenOwn = it; else logError("merge", "ourGoalieIndexSeen != UNDEF_INT");
      } else if (team == OPPONENT_TEAM) {
        if (seenOpp == seen.end()) seenOpp = it; else logError("merge", "oppGoalieIndexSeen != UNDEF_INT");
      } else {
        logError("merge", "Goalie seen with undef Team ???");
      }
    }
    PlayerIt oldOwn = modelled.end(), oldOpp = modelled.end(), u1 = modelled.end(), u2 = modelled.end();
    for (PlayerIt it = modelled.begin(); it != modelled.end(); ++it) {
      if (!it->goalie) continue;
      TEAM_ID const team = Situation::teamOf(it->id);
      if (team == OWN_TEAM) {
        if (oldOwn == modelled.end()) oldOwn = it; else logError("merge", "ourGoalieIndexOld != UNDEF_INT");
      } else if (team == OPPONENT_TEAM) {
        if (oldOpp == modelled.end()) oldOpp = it; else logError("merge", "oppGoalieIndexOld != UNDEF_INT");
      } else if (u1 == modelled.end()) {
        u1 = it;
      } else if (u2 == modelled.end()) {
        u2 = it;
      } else {
        logError("merge", "More than 2 undef goalies.");
      }
    }
    PlayerIt const none = modelled.end();

    if (seenOwn != seen.end()) {
      if (oldOwn != none) {
        pair(oldOwn, seenOwn);
      } else if (u1 != none && u2 != none) {
        mergeNearerUndefGoalie(u1, u2, seenOwn);
      } else if (u1 != none) {
        // A lone goalie of unknown team is taken for ours when the opponents' goalie is already
        // known, or else when it stands nearer to our goal. Resetting u1 afterwards keeps the
        // opponents' branch below from using an erased element.
        if (oldOpp != none || nearerToOwnGoal(*u1)) {
          pair(u1, seenOwn);
          u1 = none;
        }
      }
    }
    if (seenOpp != seen.end()) {
      if (oldOpp != none) {
        pair(oldOpp, seenOpp);
      } else if (u1 != none && u2 != none) {
        mergeNearerUndefGoalie(u1, u2, seenOpp);
      } else if (u1 != none) {
        pair(u1, seenOpp);
      }
    }
  }

  void mergeKnownIdentities() {
    for (PlayerIt s = seen.begin(); s != seen.end();) {
      PlayerIt o = modelled.end();
      if (s->numberConf.reliability > IDENTITY_THRESHOLD) {
        PLAYER_ID const id = s->id;
        o = std::find_if(modelled.begin(), modelled.end(), [id](Player const& p) {
          return p.id == id && p.numberConf.reliability > IDENTITY_THRESHOLD;
        });
      }
      if (o == modelled.end()) {
        ++s;
        continue;
      }
      // The successor is fetched first because pair erases s.
      PlayerIt const next = std::next(s);
      pair(o, s);
      s = next;
    }
  }

  // Both teams are split before anything is paired; this works because pairing our players erases
  // none of the opponents' elements. Players whose team is not certain stay behind for mergeRest.
  void mergeKnownTeams() {
    std::vector<PlayerIt> seenOwn, seenOpp, oldOwn, oldOpp;
    splitByTeam(seen, seenOwn, seenOpp);
    splitByTeam(modelled, oldOwn, oldOpp);
    mergeMatched(seenOwn, oldOwn);
    mergeMatched(seenOpp, oldOpp);
  }

  void mergeRest() {
    std::vector<PlayerIt> rows, columns;
    for (PlayerIt it = seen.begin(); it != seen.end(); ++it) rows.push_back(it);
    for (PlayerIt it = modelled.begin(); it != modelled.end(); ++it) columns.push_back(it);
    mergeMatched(rows, columns);
  }

  // Seen players enter the rebuilt list only through pair, so one that found no modelled partner
  // is logged and dropped here.
  void dropSeenLeftovers() {
    if (seen.empty()) return;
    std::ostringstream text;
    text << "seenPlayers.size( " << seen.size() << " ) != 0";
    logError("merge", text.str());
    seen.clear();
  }

  // Modelled players that were not seen; those the own player should have seen are
  // moved out of its view and trusted less.
  void keepUnseen(ViewCone const& cone) {
    // A negative setting becomes 0 before the cast, which would otherwise turn it into a huge
    // limit. Modelled players beyond the limit are dropped by the clear at the end.
    std::size_t const limit = static_cast<std::size_t>(std::max(0, Configuration::instance()->maxPlayerCount));
    while (!modelled.empty() && situation.players.size() < limit) {
      Player const& x = modelled.front();
      if (!cone.covers(x.pos)) {
        situation.players.push_back(x);
        modelled.pop_front();
        continue;
      }
      bool const inside = cone.inside(x.pos);
      bool const near = cone.near(x.pos);
      if (!inside && !near) {
        situation.players.push_back(x);
        modelled.pop_front();
        continue;
      }
      Player y = x;
      // First swung to the nearer cone edge at the same distance, then pushed out along the new
      // direction. With face 0, half 45 and nearDist 3, a player at distance 2 and direction 10
      // goes to distance 2 at 45, then to 3 at 45. The deviation below grows by the total move,
      // here about 1.78.
      if (inside) y.pos = cone.at(cone.distanceTo(x.pos), cone.edgeFor(x.pos));
      if (near) y.pos = cone.at(cone.nearDist, cone.directionTo(y.pos));
      y.posConf.reliability *= UNSEEN_PLAYER_FACTOR;
      if (y.posConf.deviation != UNDEF_DOUBLE) y.posConf.deviation += x.pos.distanceTo(y.pos);
      situation.players.push_back(y);
      modelled.pop_front();
    }
    modelled.clear();
  }

private:
  // Takes the iterators by reference so that the caller goes on with the goalie left over: it is
  // always in u1 afterwards, and u2 is empty. A tie in distance gives u2 to the seen goalie.
  void mergeNearerUndefGoalie(PlayerIt& u1, PlayerIt& u2, PlayerIt goalie) {
    if (nearerTo(goalie->pos, *u1, *u2)) {
      pair(u1, goalie);
      u1 = u2;
    } else {
      pair(u2, goalie);
    }
    u2 = modelled.end();
  }

  static void splitByTeam(PlayerList& list, std::vector<PlayerIt>& own, std::vector<PlayerIt>& opponents) {
    for (PlayerIt it = list.begin(); it != list.end(); ++it) {
      if (!(it->teamConf.reliability > IDENTITY_THRESHOLD)) continue;
      TEAM_ID const team = Situation::teamOf(it->id);
      if (team == OWN_TEAM) own.push_back(it);
      else if (team == OPPONENT_TEAM) opponents.push_back(it);
    }
  }

  void mergeMatched(std::vector<PlayerIt> const& rows, std::vector<PlayerIt> const& columns) {
    if (rows.empty() || columns.empty()) return;
    // The matching counts from 1 and 0 means no partner: match[2] = 3 pairs rows[1] with
    // columns[2]. No column may appear twice, because pair erases its element.
    std::vector<int> match(rows.size() + 1, 0);
    situation.calculatePlayerMatching(rows, columns, match.data());
    for (std::size_t k = 1; k <= rows.size(); ++k) {
      int const column = match[k];
      if (column < 1 || static_cast<std::size_t>(column) > columns.size()) continue;
      pair(columns[static_cast<std::size_t>(column) - 1], rows[k - 1]);
    }
  }

  Situation& situation;
  PlayerList seen;
  PlayerList modelled;
};

}  // namespace

void Situation::merge(Situation const& seen) {
  Configuration const* conf = Configuration::instance();
  ++changeCounter;
  cacheValid = false;
  // Differing cycles are only logged; the merge goes on regardless.
  if (seen.time != time && !conf->learning) {
    std::ostringstream text;
    text << "ERROR different Simsteps in Merge! SimStep seenSituation = " << seen.time << "  situation = " << time;
    logError("merge", text.str());
  }

  // Without an own player in the seen situation the cone is unusable, and no unseen object is
  // moved.
  PlayerList::const_iterator const ownSeen = seen.findPlayer(conf->myId);
  ViewCone const cone(ownSeen != seen.players.end() ? &*ownSeen : nullptr);

  if (seen.ball.posConf.reliability >= SEEN_BALL_THRESHOLD) {
    // The reliability of the position decides for the whole ball, velocity and relative ball
    // included.
    if (ball.posConf.reliability <= seen.ball.posConf.reliability + TIE_MARGIN) {
      ball = seen.ball;
      relBall = seen.relBall;
      ballPosUpdated = seen.ballPosUpdated;
      ballVelUpdated = seen.ballVelUpdated;
    }
  } else if (cone.covers(ball.pos) && (cone.inside(ball.pos) || cone.near(ball.pos))) {
    if (cone.inside(ball.pos)) {
      double const d = cone.distanceTo(ball.pos);
      double const a = cone.directionTo(ball.pos);
      double const edge = cone.edgeFor(ball.pos);
      ball.pos = cone.at(d, edge);
      // The sideways distance from the old place to the edge line. A ball at distance 10 and 10
      // degrees inside the edge gives about 1.74, so it takes over the seen ball's low
      // confidences; at 2 degrees it is about 0.35 and the modelled ones stay.
      double const shift = d * Math::instance()->sinDeg(std::fabs(angleDifference(edge, a)));
      if (shift > SIDEWAYS_SHIFT_LIMIT) {
        ball.posConf = seen.ball.posConf;
        ball.velConf = seen.ball.velConf;
        relBall.posConf = seen.relBall.posConf;
        relBall.velConf = seen.relBall.velConf;
      }
    }
    if (cone.near(ball.pos)) ball.pos = cone.at(cone.nearDist, cone.directionTo(ball.pos));
    ++changeCounter;
    // The relative ball has to follow the absolute one, which was just moved.
    computeRelativeBall();
  }

  PlayerMerge playerMerge(*this, seen.players);
  playerMerge.mergeGoalies();
  playerMerge.mergeKnownIdentities();
  playerMerge.mergeKnownTeams();
  playerMerge.mergeRest();
  playerMerge.dropSeenLeftovers();
  playerMerge.keepUnseen(cone);

  seeIntegrated = seen.seeIntegrated;
  selfCorrection = seen.selfCorrection;
}
