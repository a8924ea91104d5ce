/*
 * Converts situations, players and actions to flat binary records, and reads situations and
 * players back. The writers append at a cursor and add to a running length; the readers take the
 * same fields in the same order through a FieldReader. Nothing in a record names its fields, so
 * each writer and its reader must be changed together. Reading gathers errors in one valid flag
 * that is only ever cleared, and readToolSituation hands out a situation only if that flag is
 * still set at the end.
 */
#include "debugtool/QorRecords.h"

#include "debugtool/QorWire.h"
#include "player/Log.h"
#include "server/Action.h"
#include "server/SensorRecords.h"
#include "worldmodel/Ball.h"
#include "worldmodel/Player.h"

namespace qor {

namespace {

// Marks a cached player that has no place in the player list. The reader accepts only positions
// below the player count, and a 16-bit count is at most 65535, so this value can never pass as a
// position.
constexpr unsigned int NO_POSITION = 0xFFFF;
constexpr int CACHED_PLAYERS = 4;

// The cast turns a negative int into a large unsigned value before it is written. A field that may
// be negative therefore has to be read back with signedShort, as getSituation does for initiative.
void addU16(int value, char*& cursor, unsigned int& length) {
  addUnsignedInt(static_cast<unsigned int>(value), cursor, length);
}

void addVector(Vector const& vector, char*& cursor, unsigned int& length) {
  addFixed(vector.x, cursor, length);
  addFixed(vector.y, cursor, length);
}

void addConfidence(confidence const& conf, char*& cursor, unsigned int& length) {
  addU16(conf.time, cursor, length);
  addFixed(conf.deviation, cursor, length);
  addFixed(conf.reliability, cursor, length);
}

void addBall(Ball const& ball, char*& cursor, unsigned int& length) {
  addVector(ball.pos, cursor, length);
  addVector(ball.vel, cursor, length);
  addConfidence(ball.posConf, cursor, length);
  addConfidence(ball.velConf, cursor, length);
}

// The list positions of the cached players, in the order of the record.
void cachedPositions(Situation const& situation, int (&positions)[CACHED_PLAYERS]) {
  // getSituation assigns the positions in this same order, so the two lists have to be kept alike.
  positions[0] = situation.nearestTeammateIndex;
  positions[1] = situation.secondNearestTeammateIndex;
  positions[2] = situation.nearestOpponentIndex;
  positions[3] = situation.secondNearestOpponentIndex;
}

// A signed field that must lie in [low, high].
int ranged(FieldReader& in, int low, int high, bool& valid) {
  // An out-of-range value clears the flag but is still returned, and reading goes on. This keeps
  // the later fields aligned and lets one flag cover many checks; the caller must test it before
  // relying on the result.
  int const value = in.signedShort();
  if (value < low || value > high) valid = false;
  return value;
}

// The range ends at UNDEF_PLAYER, so an undefined player is accepted as a regular value.
PLAYER_ID playerId(FieldReader& in, bool& valid) {
  return static_cast<PLAYER_ID>(ranged(in, OPPONENT_1, UNDEF_PLAYER, valid));
}

Vector readVector(FieldReader& in) {
  // Separate statements fix the order of reading. As arguments of one constructor call the two
  // reads could be evaluated in either order, which would swap x and y.
  double const x = in.fixed();
  double const y = in.fixed();
  return Vector(x, y);
}

confidence readConfidence(FieldReader& in) {
  int const time = in.unsignedShort();
  double const deviation = in.fixed();
  double const reliability = in.fixed();
  return confidence(time, deviation, reliability);
}

Ball readBall(FieldReader& in) {
  // Both vectors come before both confidences, matching addBall.
  Vector const position = readVector(in);
  Vector const velocity = readVector(in);
  confidence const positionConf = readConfidence(in);
  confidence const velocityConf = readConfidence(in);
  return Ball(position, velocity, positionConf, velocityConf);
}

// Counterpart of addPlayer, field by field. Enumerated fields are range-checked; a bad one clears
// valid, but the whole record is still consumed.
Player readPlayer(FieldReader& in, bool& valid) {
  PLAYER_ID const id = playerId(in, valid);
  Vector const pos = readVector(in);
  Vector const vel = readVector(in);
  double const faceDir = in.fixed();
  double const bodyDir = in.fixed();
  int const armMode = ranged(in, 0, 2, valid);
  double const armDirection = in.fixed();
  Vector const armTarget = readVector(in);
  int const armTimer = in.unsignedShort();
  PLAYER_ID const attention = playerId(in, valid);
  int const tackleTimer = in.unsignedShort();
  auto const viewWidth = static_cast<VIEW_WIDTH>(ranged(in, VIEW_NARROW, VIEW_WIDE, valid));
  auto const viewQuality = static_cast<VIEW_QUALITY>(ranged(in, VIEW_LOW, VIEW_HIGH, valid));
  double const stamina = in.fixed();
  double const effort = in.fixed();
  double const recovery = in.fixed();
  bool const goalie = in.boolean();
  // The eight confidences arrive in the order number, team, position, velocity, face direction,
  // body direction, pointing, stamina, and are handed to the constructor in that order.
  confidence conf[8];
  for (confidence& c : conf) c = readConfidence(in);
  bool const posSeen = in.boolean();
  bool const velSeen = in.boolean();
  // Running out of bytes is recorded by the reader itself, so it is merged into valid here.
  if (!in.ok) valid = false;
  return Player(id, pos, vel, faceDir, bodyDir, pointToStruct(armMode, armDirection, armTarget, armTimer), attention,
                tackleTimer, viewWidth, viewQuality, stamina, effort, recovery, goalie, conf[0], conf[1], conf[2],
                conf[3], conf[4], conf[5], conf[6], conf[7], posSeen, velSeen);
}

bodyInfoStruct readBodyInfo(FieldReader& in, bool& valid) {
  bodyInfoStruct body;
  body.viewWidth = static_cast<VIEW_WIDTH>(ranged(in, VIEW_NARROW, VIEW_WIDE, valid));
  body.viewQuality = static_cast<VIEW_QUALITY>(ranged(in, VIEW_LOW, VIEW_HIGH, valid));
  body.stamina = in.fixed();
  body.effort = in.fixed();
  body.speedAmount = in.fixed();
  body.speedDirection = in.fixed();
  body.headAngle = in.fixed();
  // The addresses stand in the order in which addBodyInfo writes the counters; moving one here
  // without the other would exchange two counters unnoticed.
  for (int* count : {&body.kickCount, &body.dashCount, &body.turnCount, &body.sayCount, &body.turnNeckCount,
                     &body.catchCount, &body.moveCount, &body.changeViewCount, &body.armMovable, &body.armExpires}) {
    *count = in.unsignedShort();
  }
  body.armTargetDistance = in.fixed();
  body.armTargetDirection = in.fixed();
  body.armCount = in.unsignedShort();
  body.focusSide = ranged(in, 0, 2, valid);
  body.focusUnum = in.unsignedShort();
  body.focusCount = in.unsignedShort();
  body.tackleExpires = in.unsignedShort();
  body.tackleCount = in.unsignedShort();
  // The record has no collision field, so it is given a fixed value instead.
  body.collision = 0;
  return body;
}

}  // namespace

// The order and width of these fields are shared with readPlayer. A new field also changes the
// record size, which getSituation takes from PLAYER_SIZE when it checks that all players are
// present.
void addPlayer(Player const& player, char*& cursor, unsigned int& length) {
  addU16(player.id, cursor, length);
  addVector(player.pos, cursor, length);
  addVector(player.vel, cursor, length);
  addFixed(player.faceDir, cursor, length);
  addFixed(player.bodyDir, cursor, length);
  addU16(player.arm.mode, cursor, length);
  addFixed(player.arm.direction, cursor, length);
  addVector(player.arm.target, cursor, length);
  addU16(player.arm.timer, cursor, length);
  addU16(player.attentionId, cursor, length);
  addU16(player.tackleTimer, cursor, length);
  addU16(player.viewWidth, cursor, length);
  addU16(player.viewQuality, cursor, length);
  addFixed(player.stamina, cursor, length);
  addFixed(player.effort, cursor, length);
  addFixed(player.recovery, cursor, length);
  addBool(player.goalie, cursor, length);
  for (confidence const* conf : {&player.numberConf, &player.teamConf, &player.posConf, &player.velConf,
                                 &player.faceDirConf, &player.bodyDirConf, &player.pointToConf, &player.staminaConf}) {
    addConfidence(*conf, cursor, length);
  }
  addBool(player.posSeen, cursor, length);
  addBool(player.velSeen, cursor, length);
}

// Writes everything readBodyInfo expects; the collision value is left out.
void addBodyInfo(bodyInfoStruct const& body, char*& cursor, unsigned int& length) {
  addU16(body.viewWidth, cursor, length);
  addU16(body.viewQuality, cursor, length);
  for (double value : {body.stamina, body.effort, body.speedAmount, body.speedDirection, body.headAngle}) {
    addFixed(value, cursor, length);
  }
  for (int count : {body.kickCount, body.dashCount, body.turnCount, body.sayCount, body.turnNeckCount, body.catchCount,
                    body.moveCount, body.changeViewCount, body.armMovable, body.armExpires}) {
    addU16(count, cursor, length);
  }
  addFixed(body.armTargetDistance, cursor, length);
  addFixed(body.armTargetDirection, cursor, length);
  for (int value : {body.armCount, body.focusSide, body.focusUnum, body.focusCount, body.tackleExpires,
                    body.tackleCount}) {
    addU16(value, cursor, length);
  }
}

void addSituation(Situation const& situation, char*& cursor, unsigned int& length) {
  for (int value : {situation.simStep, situation.time, static_cast<int>(situation.playMode),
                    situation.lastPlayModeChange, situation.initiative, static_cast<int>(situation.lastKickerId),
                    situation.theCyclesUntilBallCatchable}) {
    addU16(value, cursor, length);
  }
  // This is the state of the cache on entry, written before the estimate below may refresh it.
  addBool(situation.cacheValid, cursor, length);
  addU16(situation.scores[OWN_TEAM], cursor, length);
  addU16(situation.scores[OPPONENT_TEAM], cursor, length);
  for (bool flag : {situation.ballPosUpdated, situation.ballVelUpdated, situation.seeIntegrated,
                    situation.ballCollision}) {
    addBool(flag, cursor, length);
  }
  addVector(situation.selfCorrection, cursor, length);
  addSignedInt(situation.updateTime.seconds, cursor, length);
  addSignedInt(situation.updateTime.nanoseconds, cursor, length);

  // The steps written next, and the list positions fetched further down, come from the cache, so a
  // stale one has to be renewed first.
  if (!situation.cacheValid) situation.estimateStepsToBall();
  for (int step : {situation.steps[Situation::MYSELF], situation.steps[Situation::NEAREST_TEAMMATE],
                   situation.steps[Situation::SECOND_TEAMMATE], situation.steps[Situation::NEAREST_OPPONENT],
                   situation.steps[Situation::SECOND_OPPONENT]}) {
    addU16(step, cursor, length);
  }

  // Place holders, filled in below once the cached players have been written.
  char* const holders = cursor;
  // Tells whether all four two-byte holders lie inside the area, so that patching them later stays
  // within it. The first test keeps the unsigned subtraction from wrapping when length is already
  // beyond AREA_SIZE. With 8 bytes left the result is true, with 7 it is false.
  bool const holdersWritten = length <= AREA_SIZE && AREA_SIZE - length >= 2 * CACHED_PLAYERS;
  for (int k = 0; k < CACHED_PLAYERS; ++k) addUnsignedInt(NO_POSITION, cursor, length);

  int positions[CACHED_PLAYERS];
  cachedPositions(situation, positions);
  addU16(static_cast<int>(situation.players.size()), cursor, length);
  int position = 0;
  for (Player const& player : situation.players) {
    addPlayer(player, cursor, length);
    for (int k = 0; k < CACHED_PLAYERS; ++k) {
      // Position 2 for the nearest teammate, k = 0, puts a 2 in the first holder when the third
      // player is written. An index that matches no player, such as -1, leaves NO_POSITION. The
      // loop does not stop at a match, so one player may fill several holders.
      if (holdersWritten && positions[k] == position) {
        patchUnsignedInt(static_cast<unsigned int>(position), holders + 2 * k);
      }
    }
    ++position;
  }
  addBall(situation.ball, cursor, length);
  addBall(situation.relBall, cursor, length);
  addBodyInfo(situation.bodyInfo, cursor, length);
}

// The type comes first and decides which parameters follow, so the length of an action can only be
// told from its type.
void addAction(Action const& action, char*& cursor, unsigned int& length) {
  addU16(action.type, cursor, length);
  switch (action.type) {
    case DASH:
    case TURN:
    case TACKLE:
    case CATCH:
    case TURN_NECK:
      addFixed(action.value1, cursor, length);
      break;
    case KICK:
    case MOVE:
    case POINTTO:
      addFixed(action.value1, cursor, length);
      addFixed(action.value2, cursor, length);
      break;
    case SAY:
      addString(action.text, cursor, length);
      break;
    case CHANGE_VIEW:
      addU16(action.viewWidth, cursor, length);
      addU16(action.viewQuality, cursor, length);
      break;
    case ATTENTIONTO:
      addU16(action.playerId, cursor, length);
      break;
    // These types have no parameters; the type alone is the record.
    case POINTTO_OFF:
    case ATTENTIONTO_OFF:
    case UNDEF_ACTION:
      break;
    default:
      // The type has already been written at this point, so an unknown action still takes up a
      // record without parameters.
      logError("addAction", "Actiontype not implemented! Sorry!");
      break;
  }
}

// Reads one player and moves the caller's cursor behind it. The flag is never set to true here, so
// the caller must do that beforehand.
Player getPlayer(char const*& cursor, char const* end, bool& valid) {
  FieldReader in(cursor, end);
  Player player = readPlayer(in, valid);
  cursor = in.cursor;
  return player;
}

// Counterpart of addSituation. The caller starts with valid set to true and may use the result
// only if it still is.
Situation getSituation(char const*& cursor, char const* end, bool& valid) {
  FieldReader in(cursor, end);
  int const simStep = in.unsignedShort();
  int const time = in.unsignedShort();
  auto const playMode = static_cast<PLAY_MODE>(ranged(in, BEFORE_KICK_OFF, UNDEF_PLAY_MODE, valid));
  // A play mode outside the enumeration is not stored; the situation gets UNDEF_PLAY_MODE in its
  // place.
  Situation situation(simStep, time, valid ? playMode : UNDEF_PLAY_MODE);
  situation.lastPlayModeChange = in.unsignedShort();
  situation.initiative = in.signedShort();
  situation.lastKickerId = playerId(in, valid);
  situation.theCyclesUntilBallCatchable = in.unsignedShort();
  // The value is not needed, but its two bytes must be consumed to keep the following fields
  // aligned.
  in.unsignedShort();  // the writer's cache flag
  situation.scores[OWN_TEAM] = in.unsignedShort();
  situation.scores[OPPONENT_TEAM] = in.unsignedShort();
  for (bool* flag : {&situation.ballPosUpdated, &situation.ballVelUpdated, &situation.seeIntegrated,
                     &situation.ballCollision}) {
    *flag = in.boolean();
  }
  situation.selfCorrection = readVector(in);
  int const seconds = in.signedInt();
  int const nanoseconds = in.signedInt();
  situation.updateTime = UniTime(seconds, nanoseconds);
  for (Situation::StepIndex step : {Situation::MYSELF, Situation::NEAREST_TEAMMATE, Situation::SECOND_TEAMMATE,
                                    Situation::NEAREST_OPPONENT, Situation::SECOND_OPPONENT}) {
    situation.steps[step] = in.unsignedShort();
  }
  unsigned int positions[CACHED_PLAYERS];
  for (unsigned int& p : positions) p = in.unsignedShort();
  // The count comes from the message and is not trusted until the remaining bytes have been
  // compared with what that many players, two balls and the body record need.
  unsigned int const count = in.unsignedShort();

  // The players, both balls and the body record must all be there.
  if (!in.ok || in.remaining() < count * PLAYER_SIZE + 2 * BALL_SIZE + BODY_INFO_SIZE) {
    valid = false;
    // The rest of the message is skipped, since no later record could be located in it. The
    // situation returned holds only the leading fields.
    cursor = in.end;
    return situation;
  }
  for (unsigned int k = 0; k < count; ++k) situation.players.push_back(readPlayer(in, valid));
  int* const cached[CACHED_PLAYERS] = {&situation.nearestTeammateIndex, &situation.secondNearestTeammateIndex,
                                       &situation.nearestOpponentIndex, &situation.secondNearestOpponentIndex};
  for (int k = 0; k < CACHED_PLAYERS; ++k) {
    // A position outside the list, NO_POSITION included, leaves the index as the constructor set
    // it. With 22 players 21 is taken over and 22 is not.
    if (positions[k] < count) *cached[k] = static_cast<int>(positions[k]);
  }
  situation.ball = readBall(in);
  situation.relBall = readBall(in);
  situation.bodyInfo = readBodyInfo(in, valid);
  // The cache counts as stale whatever the writer's flag said, so writing this situation again
  // makes addSituation estimate the steps anew.
  situation.cacheValid = false;
  if (!in.ok) valid = false;
  cursor = in.cursor;
  return situation;
}

ToolSituation readToolSituation(char const* bytes, std::size_t length, Situation& situation) {
  // The result is reset first, so every outcome other than VALID leaves the undefined situation
  // behind.
  situation = Situation(-1, -1, UNDEF_PLAY_MODE);
  // The length test comes first because the type field needs two bytes. Another type is reported
  // apart from a damaged record, so the caller can ignore it without an error.
  if (length < 2 || FieldReader(bytes, bytes + length).signedShort() != SITUATION) {
    return ToolSituation::NOT_A_SITUATION;
  }
  // The situation record begins at a fixed offset from the start of the message; a shorter message
  // cannot contain one, and the pointer formed below would lie past its end.
  if (length < TOOL_SITUATION_OFFSET) return ToolSituation::INVALID;
  bool valid = true;
  char const* cursor = bytes + TOOL_SITUATION_OFFSET;
  // Reading goes into a local object that is copied out only when valid, so a half-read situation
  // never reaches the caller.
  Situation read = getSituation(cursor, bytes + length, valid);
  if (!valid) return ToolSituation::INVALID;
  situation = read;
  return ToolSituation::VALID;
}

}  // namespace qor
