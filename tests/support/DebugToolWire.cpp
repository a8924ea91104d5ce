/*
 * Decodes the binary datagrams of the debug link into plain records, with small helpers to build
 * and print bytes. A Reader carries the position and a failure flag, and the read functions pull
 * their fields from it one after the other, so the order of their statements is the wire format.
 * Single fields are not checked: data that ends early yields zeros and empty strings, and the bool
 * functions report it at the end through ok().
 */
#include "support/DebugToolWire.h"

#include <cstdio>

namespace toolwire {

// Masking gives negative values their two's complement form: u16(-2) is FF FE, which Reader::s16
// turns back into -2.
std::string u16(int value) {
  std::string out(2, '\0');
  out[0] = static_cast<char>((value >> 8) & 0xFF);
  out[1] = static_cast<char>(value & 0xFF);
  return out;
}

std::string bytes(std::initializer_list<int> values) {
  std::string out;
  for (int value : values) out += static_cast<char>(value & 0xFF);
  return out;
}

std::string hex(std::string const& data) {
  std::string out;
  char digits[4];
  for (std::size_t i = 0; i < data.size(); ++i) {
    // Without the cast a byte of 0x80 or more could be sign-extended to an int and print as more
    // than two digits.
    std::snprintf(digits, sizeof digits, "%02X", static_cast<unsigned char>(data[i]));
    if (i > 0) out += ' ';
    out += digits;
  }
  return out;
}

// Must succeed before data_ is indexed. A failure is permanent, so a later, narrower field cannot
// succeed with bytes that belong to the field that failed.
bool Reader::take(std::size_t width) {
  if (!ok_ || remaining() < width) {
    ok_ = false;
    return false;
  }
  return true;
}

unsigned int Reader::u16() {
  if (!take(2)) return 0;
  unsigned int const value = (static_cast<unsigned char>(data_[at_]) << 8) | static_cast<unsigned char>(data_[at_ + 1]);
  at_ += 2;
  return value;
}

int Reader::s16() {
  unsigned int const value = u16();
  return value >= 0x8000 ? static_cast<int>(value) - 0x10000 : static_cast<int>(value);
}

std::int32_t Reader::s32() {
  if (!take(4)) return 0;
  std::uint32_t value = 0;
  for (int k = 0; k < 4; ++k) value = (value << 8) | static_cast<unsigned char>(data_[at_ + k]);
  at_ += 4;
  // The subtraction is done in 64 bits because 2^32 does not fit into 32. The bytes FF FF 00 00
  // give 4294901760 - 4294967296 = -65536, which fx32 turns into -1.0.
  long long const signedValue = value >= 0x80000000u ? static_cast<long long>(value) - 0x100000000LL : value;
  return static_cast<std::int32_t>(signedValue);
}

double Reader::fx32() { return s32() / 65536.0; }

std::string Reader::str() {
  unsigned int const count = u16();
  // A count larger than the bytes left fails the reader and gives an empty string, not a shortened
  // one.
  if (!take(count)) return "";
  std::string const text = data_.substr(at_, count);
  at_ += count;
  return text;
}

// A datagram shorter than four bytes gives 0 for the fields it lacks, and the result does not tell
// this from a real 0.
Header header(std::string const& datagram) {
  Reader in(datagram);
  Header result;
  result.type = in.s16();
  result.agent = in.s16();
  return result;
}

namespace {

Confidence readConfidence(Reader& in) {
  Confidence conf;
  conf.time = in.u16();
  conf.deviation = in.fx32();
  conf.reliability = in.fx32();
  return conf;
}

PlayerRecord readPlayer(Reader& in) {
  PlayerRecord p;
  p.id = in.s16();
  p.x = in.fx32();
  p.y = in.fx32();
  p.vx = in.fx32();
  p.vy = in.fx32();
  p.faceDir = in.fx32();
  p.bodyDir = in.fx32();
  p.armMode = in.s16();
  p.armDirection = in.fx32();
  p.armTargetX = in.fx32();
  p.armTargetY = in.fx32();
  p.armTimer = in.u16();
  p.attention = in.s16();
  p.tackleTimer = in.u16();
  p.viewWidth = in.s16();
  p.viewQuality = in.s16();
  p.stamina = in.fx32();
  p.effort = in.fx32();
  p.recovery = in.fx32();
  // Flags take a whole U16 on the wire, and only the value 1 counts as true.
  p.goalie = in.u16() == 1;
  for (Confidence& conf : p.confidences) conf = readConfidence(in);
  p.posSeen = in.u16() == 1;
  p.velSeen = in.u16() == 1;
  return p;
}

BallRecord readBall(Reader& in) {
  BallRecord ball;
  ball.x = in.fx32();
  ball.y = in.fx32();
  ball.vx = in.fx32();
  ball.vy = in.fx32();
  ball.position = readConfidence(in);
  ball.velocity = readConfidence(in);
  return ball;
}

BodyRecord readBody(Reader& in) {
  BodyRecord body;
  body.viewWidth = in.s16();
  body.viewQuality = in.s16();
  body.stamina = in.fx32();
  body.effort = in.fx32();
  body.speedAmount = in.fx32();
  body.speedDirection = in.fx32();
  body.headAngle = in.fx32();
  for (unsigned int& count : body.commandCounts) count = in.u16();
  body.armMovable = in.u16();
  body.armExpires = in.u16();
  body.armTargetDistance = in.fx32();
  body.armTargetDirection = in.fx32();
  body.armCount = in.u16();
  body.focusSide = in.s16();
  body.focusNumber = in.u16();
  body.focusCount = in.u16();
  body.tackleExpires = in.u16();
  body.tackleCount = in.u16();
  return body;
}

// Declared ahead because readCondition and readConditionList call each other.
std::vector<ConditionEntry> readConditionList(Reader& in);

// Past the end of the data str() gives an empty name, which has no sub-entries, so the recursion
// ends there.
ConditionEntry readCondition(Reader& in) {
  ConditionEntry entry;
  entry.name = in.str();
  if (entry.name == "not") {
    entry.subs.push_back(readCondition(in));
  } else if (entry.name == "or" || entry.name == "and") {
    entry.subs = readConditionList(in);
  }
  return entry;
}

std::vector<ConditionEntry> readConditionList(Reader& in) {
  std::vector<ConditionEntry> list;
  unsigned int const count = in.u16();
  // The ok() test stops the loop once the bytes run out; otherwise a damaged count could add up to
  // 65535 empty entries.
  for (unsigned int k = 0; k < count && in.ok(); ++k) list.push_back(readCondition(in));
  return list;
}

OptionNode readNode(Reader& in) {
  OptionNode node;
  node.kind = in.s16();
  node.name = in.str();
  // A basic option has no child count on the wire. For the other kinds the count stands before the
  // three condition lists, but the children themselves follow after them.
  unsigned int const children = node.kind == 0 ? 0 : in.u16();
  for (auto& list : node.conditions) list = readConditionList(in);
  for (unsigned int k = 0; k < children && in.ok(); ++k) node.children.push_back(readNode(in));
  return node;
}

}  // namespace

// Takes the caller's reader and leaves it behind the record, so further data may follow. When the
// result is false the record is partly filled.
bool readSituation(Reader& in, SituationRecord& r) {
  r.simStep = in.u16();
  r.time = in.u16();
  r.playMode = in.s16();
  r.lastPlayModeChange = in.u16();
  r.initiative = in.s16();
  r.lastKicker = in.s16();
  r.catchBan = in.u16();
  r.cacheValid = in.u16() == 1;
  r.ownScore = in.u16();
  r.opponentScore = in.u16();
  for (bool& flag : r.flags) flag = in.u16() == 1;
  r.selfCorrectionX = in.fx32();
  r.selfCorrectionY = in.fx32();
  r.seconds = in.s32();
  r.nanoseconds = in.s32();
  for (unsigned int& step : r.steps) step = in.u16();
  for (unsigned int& position : r.positions) position = in.u16();
  unsigned int const count = in.u16();
  // The fixed arrays are overwritten, but the list would keep the players of an earlier call if
  // the record is used again.
  r.players.clear();
  for (unsigned int k = 0; k < count && in.ok(); ++k) r.players.push_back(readPlayer(in));
  r.ball = readBall(in);
  r.relativeBall = readBall(in);
  r.body = readBody(in);
  return in.ok();
}

bool readActions(std::string const& datagram, std::vector<ActionRecord>& actions) {
  Reader in(datagram);
  if (in.s16() != 36) return false;
  // The second header field is read only to move on to the count.
  in.u16();
  unsigned int const count = in.u16();
  actions.clear();
  for (unsigned int k = 0; k < count && in.ok(); ++k) {
    ActionRecord action;
    action.type = in.s16();
    switch (action.type) {
      case 0: case 1: case 3: case 5: case 7:
        action.reals.push_back(in.fx32());
        break;
      case 2: case 4: case 9:
        action.reals.push_back(in.fx32());
        action.reals.push_back(in.fx32());
        break;
      case 6:
        action.text = in.str();
        break;
      case 8:
        action.values.push_back(in.s16());
        action.values.push_back(in.s16());
        break;
      case 11:
        action.values.push_back(in.s16());
        break;
      // Other types are taken to have no arguments. If one had some, the records after it would be
      // read out of step.
      default:
        break;
    }
    actions.push_back(action);
  }
  return in.ok() && in.remaining() == 0;
}

// Joins the chunks in the order of the vector, since no position is read from them. Comparing
// `announced` with the joined length is left to the caller. An empty vector gives false.
bool joinStructure(std::vector<std::string> const& datagrams, std::string& structure, unsigned int& announced) {
  structure.clear();
  bool first = true;
  for (std::string const& datagram : datagrams) {
    Reader in(datagram);
    if (in.s16() != 34) return false;
    in.u16();
    unsigned int const total = in.u16();
    unsigned int const chunk = in.u16();
    // The chunk length must match the rest of the datagram exactly, so extra bytes are refused as
    // well as missing ones.
    if (!in.ok() || in.remaining() != chunk) return false;
    if (!first && total != announced) return false;
    announced = total;
    first = false;
    structure += datagram.substr(in.offset());
  }
  return !first;
}

bool readStructure(std::string const& structure, Structure& result) {
  Reader in(structure);
  result.behaviorName = in.str();
  result.optionCount = in.u16();
  result.conditionCount = in.u16();
  result.root = readNode(in);
  return in.ok() && in.remaining() == 0;
}

// Counts the node itself, so a choice with two basic children gives 3.
std::size_t nodeCount(OptionNode const& node) {
  std::size_t count = 1;
  for (OptionNode const& child : node.children) count += nodeCount(child);
  return count;
}

bool readOptionStates(std::string const& datagram, unsigned int& optionCount, std::vector<OptionState>& states) {
  Reader in(datagram);
  int const type = in.s16();
  if (type != 27 && type != 28) return false;
  in.u16();
  optionCount = in.u16();
  // An entry is a U16 state, followed in type 27 by a 16-bit activation. Twelve bytes thus hold
  // three states in type 27 and six in type 28, and a remainder means a cut entry.
  std::size_t const width = type == 27 ? 4 : 2;
  if (!in.ok() || in.remaining() % width != 0) return false;
  states.clear();
  while (in.remaining() > 0) {
    OptionState state;
    state.state = in.u16();
    state.activation = type == 27 ? in.s16() : 0;
    states.push_back(state);
  }
  return in.ok();
}

}  // namespace toolwire
