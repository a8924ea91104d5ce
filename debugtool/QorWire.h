#ifndef KIV_DEBUGTOOL_QORWIRE_H
#define KIV_DEBUGTOOL_QORWIRE_H

#include <cstddef>
#include <cstdint>
#include <string>

// The field encodings of the debugging link. All fields are big-endian and
// follow each other without gaps. A writer puts one field at `cursor` and
// advances `cursor` and the running `length` by its width.
//
// Every writer is bounded: `length` counts the bytes from the start of the
// area the message is assembled in (QorInterface's buffer or scratch, AREA_SIZE
// bytes each), and a field that would end past AREA_SIZE is not written. Its
// width still goes into `length` (the cursor stays), so a message that does
// not fit is measured completely and can be refused by its length.
namespace qor {

enum MessageType : int {
  NO_MESSAGE = 0,
  CONNECT = 1,
  CONNECTION_ESTABLISHED = 2,
  DISCONNECT = 3,
  QUIT = 4,
  SITUATION = 5,
  DONE_REQUEST = 6,
  STEP_UPDATE = 7,
  OUTDATED_STEP_UPDATE = 8,
  WRONG_AGENT = 9,
  POINT = 10,
  POINT_LIST = 11,
  LINE = 12,
  LINE_LIST = 13,
  CIRCLE = 14,
  CIRCLE_LIST = 15,
  CIRCLE_ARC = 16,
  CIRCLE_ARC_LIST = 17,
  RECTANGLE = 18,
  RECTANGLE_LIST = 19,
  CROSS = 20,
  CROSS_LIST = 21,
  PLUS = 22,
  PLUS_LIST = 23,
  ARROW = 24,
  ARROW_LIST = 25,
  STRING = 26,
  OPTION_TREE_WITH_ACTIVATIONS = 27,
  OPTION_TREE = 28,
  CONDITION_VALUES_1 = 29,
  CONDITION_VALUES_2 = 30,
  TARGET = 31,
  WAIT_FOR_CONTINUE = 32,
  CONTINUE = 33,
  OPTION_TREE_STRUCTURE = 34,
  BUFFER = 35,
  ACTIONS = 36
};

// Largest datagram received; a sent one has at most MAX_MESSAGE bytes.
constexpr unsigned int MAXMESG = 8192;
constexpr unsigned int MAX_MESSAGE = 8191;
// Size of each assembly area.
constexpr unsigned int AREA_SIZE = 131072;
constexpr unsigned int HEADER_SIZE = 4;
// Longest text of one STR field.
constexpr unsigned int MAX_STRING = 65535;

// A colour of the drawing messages.
struct colorStruct {
  std::int16_t red;
  std::int16_t green;
  std::int16_t blue;
};

// U16: the low 16 bits of the value.
void addUnsignedInt(unsigned int value, char*& cursor, unsigned int& length);
// BOOL: U16 1 or 0.
void addBool(bool value, char*& cursor, unsigned int& length);
// FX32: value * 65536 truncated toward zero, low 32 bits; NaN and products of
// magnitude 2^63 or more give 0.
void addFixed(double value, char*& cursor, unsigned int& length);
// S32: a 32-bit two's complement value.
void addSignedInt(std::int32_t value, char*& cursor, unsigned int& length);
// MS16: value * 1000 rounded to nearest, ties to even, as a signed 16-bit value;
// NaN and results outside -32768..32767 give -32768.
void addMilli(double value, char*& cursor, unsigned int& length);
// STR: U16 byte count, then the bytes; a text longer than MAX_STRING is cut.
void addString(std::string const& text, char*& cursor, unsigned int& length);
// Raw bytes, as they are.
void addBytes(char const* bytes, unsigned int count, char*& cursor, unsigned int& length);
// RGB: red, green, blue as three U16.
void addColorStruct(colorStruct const& colour, char*& cursor, unsigned int& length);
// The header of a message at the start of an area: type and agent number.
void addHeader(MessageType type, std::int16_t agentNumber, char*& cursor, unsigned int& length);

// The encoded values themselves, for code that patches fields in place.
std::int32_t fixedValue(double value);
std::int16_t milliValue(double value);
// The low 16 bits of a real value rounded half away from zero; NaN and
// magnitudes of 2^63 or more give 0.
std::uint16_t roundedLowBits(double value);
// Overwrites the U16 at `at` (which must lie inside an area).
void patchUnsignedInt(unsigned int value, char* at);

// The start of a datagram from the tool, read only within its `length` bytes.
// Fields the datagram is too short for stay 0.
struct DatagramHead {
  bool hasHeader;       // at least HEADER_SIZE bytes: type and agent were read
  bool hasStep;         // at least STEP_MESSAGE_SIZE bytes: step was read
  int type;             // signed 16-bit, at offset 0
  std::int16_t agent;   // at offset 2
  unsigned int step;    // U16 at offset 4
};
constexpr unsigned int STEP_MESSAGE_SIZE = 6;
DatagramHead readDatagramHead(char const* bytes, std::size_t length);

// Reads fields from received bytes, never past `end`. A field that does not fit
// reads as 0 and clears `ok`; the cursor then stays at `end`.
class FieldReader {
public:
  FieldReader(char const* begin, char const* end) : cursor(begin), end(end), ok(true) {}

  std::uint16_t unsignedShort();
  std::int16_t signedShort();
  bool boolean();
  double fixed();
  std::int32_t signedInt();
  void skip(unsigned int bytes);
  unsigned int remaining() const { return static_cast<unsigned int>(end - cursor); }

  char const* cursor;
  char const* end;
  bool ok;

private:
  bool take(unsigned int width);
};

}  // namespace qor

#endif
