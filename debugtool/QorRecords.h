#ifndef KIV_DEBUGTOOL_QORRECORDS_H
#define KIV_DEBUGTOOL_QORRECORDS_H

#include "worldmodel/Situation.h"

#include <cstddef>

class Action;
class Player;
struct bodyInfoStruct;

// The records of the debugging link's situation and action messages: writers
// in the manner of QorWire.h, and readers of a situation the tool sends back.
namespace qor {

// Bytes of the fixed part of a situation record, of a player, a ball and a
// sense-body record.
constexpr unsigned int SITUATION_FIXED_SIZE = 200;
constexpr unsigned int SITUATION_HEAD_SIZE = 64;
constexpr unsigned int PLAYER_SIZE = 148;
constexpr unsigned int BALL_SIZE = 36;
constexpr unsigned int BODY_INFO_SIZE = 64;
// Where the player count stands in a situation record.
constexpr unsigned int PLAYER_COUNT_OFFSET = 62;

// The whole situation. The nearest-player cache is computed first when it is
// not valid (field 8 still says how it was found); the list positions of the
// nearest and second-nearest team mate and opponent are 0xFFFF unless they
// designate a listed player.
void addSituation(Situation const& situation, char*& cursor, unsigned int& length);
void addPlayer(Player const& player, char*& cursor, unsigned int& length);
void addBodyInfo(bodyInfoStruct const& bodyInfo, char*& cursor, unsigned int& length);
// The command's kind and its arguments; a kind without a record (13 to 23,
// above 24) keeps its kind and writes an error line.
void addAction(Action const& action, char*& cursor, unsigned int& length);

// A situation record between `cursor` and `end`. `valid` is false when the
// bytes end before the record does or a field lies outside its range (play
// mode, player ids, view width and quality, arm mode, focus side); the result
// is then not to be used. The cursor is advanced past what was read.
Situation getSituation(char const*& cursor, char const* end, bool& valid);
Player getPlayer(char const*& cursor, char const* end, bool& valid);

// Where the situation record of a tool's SITUATION datagram starts: after the
// header and two more bytes.
constexpr unsigned int TOOL_SITUATION_OFFSET = 6;

enum class ToolSituation { NOT_A_SITUATION, INVALID, VALID };
// Reads the situation a tool's datagram of `length` bytes carries, never
// past its end. Not of type 5, or an invalid record: `situation` becomes the
// empty Situation(-1, -1, UNDEF_PLAY_MODE).
ToolSituation readToolSituation(char const* bytes, std::size_t length, Situation& situation);

}  // namespace qor

#endif
