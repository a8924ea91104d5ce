/*
 * Turns a situation, or the name of a formation, into the bits of one say message, appended to the
 * caller's string. A situation message starts with a header of kind, cycle and ball position; the
 * kind then picks the body: all players, one team or the penalty kicker. Layout fields go through
 * two small helpers that take width and range from the field, so the order of the calls is the
 * message format. No state is kept between calls; half_time comes from the global configuration.
 */
#include "coach/CoachMessageWriter.h"

#include "coach/Action.h"
#include "coach/Configuration.h"
#include "coach/Globals.h"
#include "coach/Situation.h"
#include "common/BitStringCoder.h"

#include <algorithm>

namespace {

using Layout = CoachMessageLayout;

constexpr double KICKER_DISTANCE_FROM_CENTRE = 10.0;

// The value is clamped while still a long long, before the cast, so a large count or time ends at
// the field's bound instead of being cut down to its low bits.
void writeInt(Layout::IntField const& field, long long value, std::string& bits) {
  long long const clamped = value < field.min ? field.min : (value > field.max ? field.max : value);
  BitStringCoder::writeIntToBitString(static_cast<int>(clamped), field.bits, field.min, field.max, bits);
}

// Unlike writeInt this does not clamp: a value outside the field's range reaches the coder as it
// is.
void writeReal(Layout::RealField const& field, double value, std::string& bits) {
  BitStringCoder::writeDoubleToBitString(value, field.bits, field.min, field.max, bits);
}

constexpr int STRING_CODE_BITS = 8;
constexpr int STRING_CODE_MAX = 255;
constexpr unsigned char HIGHEST_WRITTEN_BYTE = 127;

// A byte above 127 is a negative char and is written as 0.
int codeOfByte(char byte) {
  // Without the cast a signed char would pass the test below: the byte 0xE4 is -28 as a signed
  // char but 228 here, and so becomes 0.
  unsigned char const value = static_cast<unsigned char>(byte);
  return value > HIGHEST_WRITTEN_BYTE ? 0 : value;
}

// Writes the length and then one code per byte, so "abc" becomes the four codes 3, 97, 98, 99. A
// text longer than MAX_STRING_LENGTH is cut without a report, and the length written is that of
// the cut text.
void writeString(std::string const& text, std::string& bits) {
  std::size_t const length = std::min<std::size_t>(text.size(), BitStringCoder::MAX_STRING_LENGTH);
  BitStringCoder::writeIntToBitString(static_cast<int>(length), STRING_CODE_BITS, 0, STRING_CODE_MAX, bits);
  for (std::size_t i = 0; i < length; ++i) {
    BitStringCoder::writeIntToBitString(codeOfByte(text[i]), STRING_CODE_BITS, 0, STRING_CODE_MAX, bits);
  }
}

}  // namespace

long long CoachMessageWriter::cycleOf(int time) {
  // With half_time 300 a half has 3000 cycles, so time 3001 gives 1. The test below also keeps the
  // modulo from dividing by zero.
  long long const cyclesPerHalf = static_cast<long long>(globalConf.half_time) * 10;
  return cyclesPerHalf > 0 ? time % cyclesPerHalf : time;
}

Player const* CoachMessageWriter::penaltyKicker(Situation const& situation) {
  Vector const centre(0.0, 0.0);
  for (Player const& player : situation.players) {
    if (player.goalie) continue;
    // isDefined() is asked first, so no distance is computed from an unknown position. List order
    // decides, not the greatest distance, and a player at exactly 10.0 is passed over.
    if (!player.position.isDefined() || (player.position - centre).length() > KICKER_DISTANCE_FROM_CENTRE) {
      return &player;
    }
  }
  return nullptr;
}

bool CoachMessageWriter::writeSituation(Layout::COACH_MESSAGE_TYPE kind, Situation const& situation,
                                        std::string& bits) {
  // The header is written inside the cases, not ahead of the switch, so that a refused kind leaves
  // bits untouched.
  switch (kind) {
    case Layout::SITUATION_ALL_PLAYERS:
      writeHeader(kind, situation, bits);
      writeAllPlayers(situation, bits);
      return true;
    case Layout::SITUATION_OWN_TEAM:
    case Layout::SITUATION_OPPONENTS:
      writeHeader(kind, situation, bits);
      writeTeam(kind == Layout::SITUATION_OWN_TEAM, situation, bits);
      return true;
    case Layout::PENALTY_KICKER:
      writeHeader(kind, situation, bits);
      writePenaltyKicker(situation, bits);
      return true;
    default:
      return false;
  }
}

void CoachMessageWriter::writeFormation(std::string const& name, std::string& bits) {
  writeInt(Layout::kind, Layout::FORMATION_NAME, bits);
  writeString(name, bits);
}

void CoachMessageWriter::writeHeader(Layout::COACH_MESSAGE_TYPE kind, Situation const& situation,
                                     std::string& bits) {
  writeInt(Layout::kind, kind, bits);
  writeInt(Layout::cycle, cycleOf(situation.time), bits);
  writeReal(Layout::ballX, situation.ball.position.x, bits);
  writeReal(Layout::ballY, situation.ball.position.y, bits);
}

// Every player of the list; a count above the field's range is written as
// its largest value, and every record follows all the same.
void CoachMessageWriter::writeAllPlayers(Situation const& situation, std::string& bits) {
  writeInt(Layout::allCount, static_cast<long long>(situation.players.size()), bits);
  for (Player const& player : situation.players) {
    writeInt(Layout::allId, player.id, bits);
    BitStringCoder::writeBoolToBitString(player.goalie, bits);
    writeInt(Layout::allType, player.type(), bits);
    writeReal(Layout::allX, player.position.x, bits);
    writeReal(Layout::allY, player.position.y, bits);
  }
}

// The players of one side: ids 12..23 for the own team, 0..11 for the other.
void CoachMessageWriter::writeTeam(bool ownTeam, Situation const& situation, std::string& bits) {
  TEAM_ID const team = ownTeam ? OWN_TEAM : OPPONENT_TEAM;
  long long count = 0;
  // The count precedes the records, so the list is walked twice with the same test; ids 11 and 23
  // count as well.
  for (Player const& player : situation.players) count += teamOfPlayer(player.id) == team ? 1 : 0;
  writeInt(Layout::teamCount, count, bits);
  for (Player const& player : situation.players) {
    if (teamOfPlayer(player.id) == team) writeTeamPlayer(player, bits);
  }
}

void CoachMessageWriter::writeTeamPlayer(Player const& player, std::string& bits) {
  writeInt(Layout::teamNumber, Action::uniformNumberOf(player.id), bits);
  BitStringCoder::writeBoolToBitString(player.goalie, bits);
  writeInt(Layout::teamType, player.type(), bits);
  writeReal(Layout::teamX, player.position.x, bits);
  writeReal(Layout::teamY, player.position.y, bits);
  writeReal(Layout::teamVel, player.velocity.x, bits);
  writeReal(Layout::teamVel, player.velocity.y, bits);
  writeReal(Layout::teamBodyDir, player.bodyDirection, bits);
  writeReal(Layout::teamFaceDir, player.neckDirection, bits);
}

void CoachMessageWriter::writePenaltyKicker(Situation const& situation, std::string& bits) {
  writeReal(Layout::ballVel, situation.ball.velocity.x, bits);
  writeReal(Layout::ballVel, situation.ball.velocity.y, bits);
  Player const* kicker = penaltyKicker(situation);
  // Without a kicker the message ends after the ball's velocity, and writeSituation still returns
  // true.
  if (kicker == nullptr) return;
  writeInt(Layout::kickerId, kicker->id, bits);
  writeInt(Layout::kickerType, kicker->type(), bits);
  writeReal(Layout::kickerX, kicker->position.x, bits);
  writeReal(Layout::kickerY, kicker->position.y, bits);
  writeReal(Layout::kickerVel, kicker->velocity.x, bits);
  writeReal(Layout::kickerVel, kicker->velocity.y, bits);
  writeReal(Layout::kickerDir, kicker->bodyDirection, bits);
  writeReal(Layout::kickerDir, kicker->neckDirection, bits);
}
