/*
 * Converts the server's full state message into a Situation in the own team's frame and keeps it
 * as groundTruth. With useFullState set, that result also replaces the history entry of the same
 * time and the player types are taken over. Each accepted player record goes through
 * fullStatePlayer, and the ball follows once the players are in place. Substitutions take a
 * separate path that writes the player type first and then resets the stamina values in the newest
 * history entry.
 */
#include "worldmodel/WorldModel.h"

#include "player/Configuration.h"
#include "player/Log.h"
#include "server/PlayMode.h"
#include "worldmodel/PlayerTypes.h"

#include <algorithm>
#include <sstream>

namespace {

constexpr int MIN_UNIFORM_NUMBER = 1;
constexpr int MAX_UNIFORM_NUMBER = 11;

bool validUniformNumber(int number) { return number >= MIN_UNIFORM_NUMBER && number <= MAX_UNIFORM_NUMBER; }

bool validPlayerType(int type) { return type >= 0 && type < PlayerTypes::TYPE_COUNT; }

// The server's frame into the own one: the own team plays towards +x.
Vector ownFramePoint(double x, double y) {
  // The y axis is mirrored between the frames, and side 1 is also turned by 180 degrees, which
  // leaves one sign change in either case. There is no offset, so velocities can be converted here
  // too. Server point (10, 5) becomes (-10, 5) for side 1 and (10, -5) otherwise.
  return Configuration::instance()->playingSide == 1 ? Vector(-x, y) : Vector(x, -y);
}

// Must stay consistent with ownFramePoint: mirroring reverses the sense of rotation, hence the
// subtraction. Server direction 30 gives 180 - 30 = 150 for side 1.
double ownFrameDirection(double serverDirection) {
  double const base = Configuration::instance()->playingSide == 1 ? 180.0 : 0.0;
  return normalizeAngle(base - serverDirection);
}

Vector polar(double length, double direction) {
  return Vector(length, direction, Vector::POLAR, Vector::DEGREES);
}

// Slot of a player in the slot table: team mates 0..10, opponents 11..21, else -1.
int slotOf(PLAYER_ID id) {
  if (id >= TEAMMATE_1 && id <= TEAMMATE_11) return id - TEAMMATE_1;
  if (id >= OPPONENT_1 && id <= OPPONENT_11) return id - OPPONENT_1 + 11;
  return -1;
}

}  // namespace

void WorldModel::setCorrectSituation(fullStateStruct const& state, std::vector<playerFullStateStruct> const& players,
                                     ballFullStateStruct const& ball, int time) {
  Configuration const* conf = Configuration::instance();
  // Starting from a copy means that whatever is not overwritten below, such as bodyInfo, carries
  // over from situation(0).
  Situation truth(situation(0));
  truth.time = time;
  truth.setPlayMode(PlayMode::getPlayModeFromString(state.playMode));

  for (playerFullStateStruct const& record : players) {
    if (!validUniformNumber(record.unum)) {
      std::ostringstream text;
      text << "uniform number = " << record.unum << " out of range  --> record skipped !";
      logError("setCorrectSituation", text.str());
      continue;
    }
    PLAYER_ID const id =
        static_cast<PLAYER_ID>(record.side == conf->playingSide ? record.unum + 11 : record.unum - 1);
    truth.setPlayer(fullStatePlayer(state, record, id, time));
    // Without useFullState the type in the record is ignored and the slot table stays as it was.
    if (conf->useFullState) {
      int type = record.type;
      if (!validPlayerType(type)) {
        std::ostringstream text;
        text << "player type = " << type << " out of range  --> type = 0 !";
        logError("setCorrectSituation", text.str());
        type = 0;
      }
      writePlayerType(id, type);
    }
  }

  confidence const certain(time, 0.0, 1.0);
  truth.setBall(Ball(ownFramePoint(ball.x, ball.y), ownFramePoint(ball.vx, ball.vy), certain, certain));
  // Runs after the players and the ball are set, so that it works on the new values.
  truth.updateRelativeBall();
  truth.ballPosUpdated = true;
  truth.ballVelUpdated = true;
  truth.seeIntegrated = true;

  groundTruth = truth;
  if (conf->useFullState) {
    // The entry is looked up by time, not assumed to be the newest; if none matches, history stays
    // unchanged.
    std::list<Situation>::iterator const entry = entryWithTime(groundTruth.time);
    if (entry != history.end()) *entry = groundTruth;
    seeDone = true;
  }
}

Player WorldModel::fullStatePlayer(fullStateStruct const& state, playerFullStateStruct const& record, PLAYER_ID id,
                                   int time) const {
  Configuration const* conf = Configuration::instance();
  bool const self = id == conf->myId;
  Vector const pos = ownFramePoint(record.x, record.y);
  double const bodyDir = ownFrameDirection(record.bodyDirection);
  // The neck angle is relative to the body, so both are added in the server's frame before
  // converting. Body 40 and neck 20 give 180 - 60 = 120 for side 1.
  double const faceDir = ownFrameDirection(record.bodyDirection + record.neckDirection);

  // Default for a player who is not pointing: no target, and a timer already at the full duration.
  pointToStruct arm(2, 0.0, Vector(), conf->point_to_duration);
  if (record.pointDistance != UNDEF_DOUBLE && record.pointDirection != UNDEF_DOUBLE) {
    arm.mode = 1;
    // pointDirection is relative to the face and still has the server's sense of rotation, so it
    // is subtracted. With faceDir 120 and pointDirection 10 the arm points to 110.
    Vector const offset = polar(record.pointDistance, normalizeAngle(faceDir - record.pointDirection));
    arm.target = offset.isDefined() ? pos + offset : Vector();
    // armExpires counts down while the timer counts up: a duration of 20 with 5 left gives 15. It
    // is applied to the own player only; others start at 0.
    arm.timer = self ? conf->point_to_duration - state.armExpires : 0;
  }

  confidence const certain(time, 0.0, 1.0);
  return Player(id, pos, ownFramePoint(record.vx, record.vy), faceDir, bodyDir, arm, UNDEF_PLAYER, 0,
                self ? state.viewWidth : VIEW_NORMAL, self ? state.viewQuality : VIEW_HIGH, record.stamina,
                record.effort, record.recovery, record.goalie, certain, certain, certain, certain, certain, certain,
                certain, certain, true, true);
}

void WorldModel::writePlayerType(PLAYER_ID id, int type) const {
  int const slot = slotOf(id);
  // An id without a slot is dropped here, which keeps the index inside the table. The table
  // belongs to the singleton, so the method can be const.
  if (slot >= 0) PlayerTypes::instance()->typeOfSlot[slot] = type;
}

void WorldModel::playerSubstitution(substitutionStruct const& change) {
  if (!validUniformNumber(change.unum)) {
    std::ostringstream text;
    text << "uniform number = " << change.unum << " out of range  --> ignored !";
    logError("playerSubstitution", text.str());
    return;
  }
  bool const own = validPlayerType(change.type);
  PLAYER_ID const id = static_cast<PLAYER_ID>(own ? change.unum + 11 : change.unum - 1);
  // Stored before the history lookup, so the type is kept even if the player is not found there. A
  // type out of range is recorded as 0.
  writePlayerType(id, own ? change.type : 0);

  Situation* newest = history.empty() ? nullptr : &history.back();
  Situation::PlayerList::const_iterator it;
  if (newest != nullptr)
    it = std::find_if(newest->players.begin(), newest->players.end(), [id](Player const& p) { return p.id == id; });
  // The null test has to come first, because the iterator is unassigned when history is empty.
  if (newest == nullptr || it == newest->players.end()) {
    std::ostringstream text;
    text << "WorldModel::playerSubstitution --> player with id " << id
         << " couldn't update stamina, effort and recovery!";
    logError("playerSubstitution", text.str());
    return;
  }
  Configuration const* conf = Configuration::instance();
  // The list is searched through a const iterator, so a copy is changed and handed back with
  // setPlayer. Position and velocity stay as they were.
  Player fresh = *it;
  fresh.stamina = conf->stamina_max;
  fresh.effort = conf->effort_max;
  fresh.recovery = conf->recover_max;
  newest->setPlayer(fresh);
}
