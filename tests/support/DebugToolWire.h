#ifndef KIV_TESTS_DEBUGTOOLWIRE_H
#define KIV_TESTS_DEBUGTOOLWIRE_H

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

// The debugging tool's reading of the link's datagrams, written from the
// protocol's tables on its own (big-endian U16, FX32 = value * 2^16 as a
// signed 32-bit number, S32, STR = U16 count and bytes), so that a mistake of
// the player's writers cannot hide behind a shared reader.
namespace toolwire {

// Two bytes: the low 16 bits of the value, big-endian.
std::string u16(int value);
// Bytes from their values: bytes({0x00, 0x05}).
std::string bytes(std::initializer_list<int> values);
// "00 01 00 02": the bytes in hexadecimal, for comparisons and messages.
std::string hex(std::string const& data);

// Reads fields in order; past the end every field is 0 and ok() false.
class Reader {
public:
  explicit Reader(std::string const& data, std::size_t offset = 0) : data_(data), at_(offset) {}
  unsigned int u16();
  int s16();
  double fx32();
  std::int32_t s32();
  std::string str();
  bool ok() const { return ok_; }
  std::size_t offset() const { return at_; }
  std::size_t remaining() const { return at_ < data_.size() ? data_.size() - at_ : 0; }

private:
  bool take(std::size_t width);
  std::string const& data_;
  std::size_t at_;
  bool ok_ = true;
};

struct Header {
  int type;
  int agent;
};
Header header(std::string const& datagram);

struct Confidence {
  unsigned int time;
  double deviation;
  double reliability;
};

struct PlayerRecord {
  int id;
  double x, y, vx, vy, faceDir, bodyDir;
  int armMode;
  double armDirection, armTargetX, armTargetY;
  unsigned int armTimer;
  int attention;
  unsigned int tackleTimer;
  int viewWidth, viewQuality;
  double stamina, effort, recovery;
  bool goalie;
  Confidence confidences[8];
  bool posSeen, velSeen;
};

struct BallRecord {
  double x, y, vx, vy;
  Confidence position, velocity;
};

struct BodyRecord {
  int viewWidth, viewQuality;
  double stamina, effort, speedAmount, speedDirection, headAngle;
  unsigned int commandCounts[8];
  unsigned int armMovable, armExpires;
  double armTargetDistance, armTargetDirection;
  unsigned int armCount;
  int focusSide;
  unsigned int focusNumber, focusCount, tackleExpires, tackleCount;
};

struct SituationRecord {
  unsigned int simStep, time;
  int playMode;
  unsigned int lastPlayModeChange;
  int initiative, lastKicker;
  unsigned int catchBan;
  bool cacheValid;
  unsigned int ownScore, opponentScore;
  bool flags[4];
  double selfCorrectionX, selfCorrectionY;
  std::int32_t seconds, nanoseconds;
  // Own player, nearest and second team mate, nearest and second opponent.
  unsigned int steps[5];
  unsigned int positions[4];
  std::vector<PlayerRecord> players;
  BallRecord ball, relativeBall;
  BodyRecord body;
};

// A situation record (false when the bytes end before it does).
bool readSituation(Reader& in, SituationRecord& record);

struct ActionRecord {
  int type;
  std::vector<double> reals;  // FX32 arguments
  std::vector<int> values;    // U16 arguments
  std::string text;           // SAY
};
// An ACTIONS datagram: its records, or false when it is not one or ends early.
bool readActions(std::string const& datagram, std::vector<ActionRecord>& actions);

// A condition entry: its name, then for "not" one entry, for "or" and "and" a
// list; a missing condition is an empty name.
struct ConditionEntry {
  std::string name;
  std::vector<ConditionEntry> subs;
};
// kind 0 basic, 1 choice, 2 sequence; conditions pre, post, break.
struct OptionNode {
  int kind;
  std::string name;
  std::vector<ConditionEntry> conditions[3];
  std::vector<OptionNode> children;
};
struct Structure {
  std::string behaviorName;
  unsigned int optionCount;
  unsigned int conditionCount;
  OptionNode root;
};
// The chunks of OPTION_TREE_STRUCTURE datagrams, joined; `announced` is the
// total they all name (false when they disagree or a chunk is short).
bool joinStructure(std::vector<std::string> const& datagrams, std::string& structure, unsigned int& announced);
// The whole structure must be read, nothing left over.
bool readStructure(std::string const& structure, Structure& result);
// Options of a node and its subtree, in pre-order.
std::size_t nodeCount(OptionNode const& node);

struct OptionState {
  unsigned int state;
  int activation;  // MS16, or 0 without activations
};
// An option-state datagram (27 with activations, 28 without): the announced
// option count and the states in pre-order.
bool readOptionStates(std::string const& datagram, unsigned int& optionCount, std::vector<OptionState>& states);

}  // namespace toolwire

#endif
