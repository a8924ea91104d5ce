/*
 * Encodes and decodes the big-endian fields of the debugging link. The public writers turn a value
 * into an integer and pass its bytes through putBytes, which alone decides whether they still fit
 * the area. All fields of a message must share one cursor and one length, since the bound is
 * checked on the length and not on the cursor. In the other direction FieldReader walks over
 * received bytes, and readDatagramHead uses it to pick out the first fields of a datagram.
 */
#include "debugtool/QorWire.h"

#include <climits>
#include <cmath>
#include <cstring>

namespace qor {

namespace {

constexpr double TWO_TO_63 = 9223372036854775808.0;

// The first test keeps the subtraction from wrapping. At length 131070 a 2-byte field fits and a
// 4-byte field does not.
bool fits(unsigned int length, unsigned int width) { return length <= AREA_SIZE && width <= AREA_SIZE - length; }

// Stops at UINT_MAX, because a wrapped length would look small again and let later fields through.
void grow(unsigned int& length, unsigned int width) { length = length > UINT_MAX - width ? UINT_MAX : length + width; }

// A refused field pushes the length past AREA_SIZE, so no later field is written either and the
// bytes in the area stay free of gaps.
void putBytes(unsigned char const* bytes, unsigned int width, char*& cursor, unsigned int& length) {
  if (fits(length, width)) {
    std::memcpy(cursor, bytes, width);
    cursor += width;
  }
  grow(length, width);
}

void putU16(std::uint16_t value, char*& cursor, unsigned int& length) {
  unsigned char const bytes[2] = {static_cast<unsigned char>(value >> 8), static_cast<unsigned char>(value & 0xFF)};
  putBytes(bytes, 2, cursor, length);
}

void putU32(std::uint32_t value, char*& cursor, unsigned int& length) {
  unsigned char const bytes[4] = {static_cast<unsigned char>(value >> 24), static_cast<unsigned char>(value >> 16),
                                  static_cast<unsigned char>(value >> 8), static_cast<unsigned char>(value & 0xFF)};
  putBytes(bytes, 4, cursor, length);
}

}  // namespace

void addUnsignedInt(unsigned int value, char*& cursor, unsigned int& length) {
  putU16(static_cast<std::uint16_t>(value & 0xFFFFu), cursor, length);
}

void addBool(bool value, char*& cursor, unsigned int& length) { putU16(value ? 1 : 0, cursor, length); }

// 1.5 becomes 98304. 40000.0 exceeds 32 bits after scaling and keeps only the low ones, which read
// back as -25536.0. The magnitude test comes before the cast because converting an out-of-range
// double to an integer is undefined.
std::int32_t fixedValue(double value) {
  double const scaled = value * 65536.0;
  if (std::isnan(scaled) || std::fabs(scaled) >= TWO_TO_63) return 0;
  auto const truncated = static_cast<unsigned long long>(static_cast<long long>(scaled));
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(truncated & 0xFFFFFFFFull));
}

void addFixed(double value, char*& cursor, unsigned int& length) {
  putU32(static_cast<std::uint32_t>(fixedValue(value)), cursor, length);
}

void addSignedInt(std::int32_t value, char*& cursor, unsigned int& length) {
  putU32(static_cast<std::uint32_t>(value), cursor, length);
}

// 0.5 becomes 500 and 40.0 becomes -32768. NaN needs its own test, since both range comparisons
// are false for it and it would reach the cast.
std::int16_t milliValue(double value) {
  double const scaled = value * 1000.0;
  if (std::isnan(scaled)) return INT16_MIN;
  double const rounded = std::nearbyint(scaled);
  if (rounded < INT16_MIN || rounded > INT16_MAX) return INT16_MIN;
  return static_cast<std::int16_t>(rounded);
}

void addMilli(double value, char*& cursor, unsigned int& length) {
  putU16(static_cast<std::uint16_t>(milliValue(value)), cursor, length);
}

// The count is taken after cutting, so it matches the bytes that follow: 70000 bytes of text give
// a count of 65535.
void addString(std::string const& text, char*& cursor, unsigned int& length) {
  unsigned int const count = text.size() > MAX_STRING ? MAX_STRING : static_cast<unsigned int>(text.size());
  putU16(static_cast<std::uint16_t>(count), cursor, length);
  putBytes(reinterpret_cast<unsigned char const*>(text.data()), count, cursor, length);
}

void addBytes(char const* bytes, unsigned int count, char*& cursor, unsigned int& length) {
  putBytes(reinterpret_cast<unsigned char const*>(bytes), count, cursor, length);
}

void addColorStruct(colorStruct const& colour, char*& cursor, unsigned int& length) {
  putU16(static_cast<std::uint16_t>(colour.red), cursor, length);
  putU16(static_cast<std::uint16_t>(colour.green), cursor, length);
  putU16(static_cast<std::uint16_t>(colour.blue), cursor, length);
}

void addHeader(MessageType type, std::int16_t agentNumber, char*& cursor, unsigned int& length) {
  addUnsignedInt(static_cast<unsigned int>(type), cursor, length);
  putU16(static_cast<std::uint16_t>(agentNumber), cursor, length);
}

std::uint16_t roundedLowBits(double value) {
  if (std::isnan(value) || std::fabs(value) >= TWO_TO_63) return 0;
  auto const rounded = static_cast<unsigned long long>(static_cast<long long>(std::round(value)));
  return static_cast<std::uint16_t>(rounded & 0xFFFFu);
}

// Has no bounds check and moves neither cursor nor length.
void patchUnsignedInt(unsigned int value, char* at) {
  at[0] = static_cast<char>((value >> 8) & 0xFF);
  at[1] = static_cast<char>(value & 0xFF);
}

DatagramHead readDatagramHead(char const* bytes, std::size_t length) {
  DatagramHead head{false, false, 0, 0, 0};
  FieldReader in(bytes, bytes + length);
  if (length >= HEADER_SIZE) {
    head.hasHeader = true;
    head.type = in.signedShort();
    head.agent = in.signedShort();
  }
  // The two reads above left the reader at offset 4, where the step stands.
  if (length >= STEP_MESSAGE_SIZE) {
    head.hasStep = true;
    head.step = in.unsignedShort();
  }
  return head;
}

// Only checks; the caller advances the cursor. A failure is final: with 3 bytes left, signedInt()
// gives 0, drops them, and later fields read as 0, so testing `ok` once at the end is enough.
bool FieldReader::take(unsigned int width) {
  if (!ok || remaining() < width) {
    ok = false;
    cursor = end;
    return false;
  }
  return true;
}

std::uint16_t FieldReader::unsignedShort() {
  if (!take(2)) return 0;
  // Plain char may be signed; reading through unsigned char keeps a byte such as 0xFF from
  // spreading its sign over the upper bits.
  auto const* bytes = reinterpret_cast<unsigned char const*>(cursor);
  cursor += 2;
  return static_cast<std::uint16_t>((bytes[0] << 8) | bytes[1]);
}

std::int16_t FieldReader::signedShort() { return static_cast<std::int16_t>(unsignedShort()); }

// Any value other than 1 counts as false, and so does a field that does not fit.
bool FieldReader::boolean() { return unsignedShort() == 1; }

std::int32_t FieldReader::signedInt() {
  if (!take(4)) return 0;
  auto const* bytes = reinterpret_cast<unsigned char const*>(cursor);
  cursor += 4;
  std::uint32_t const value = (static_cast<std::uint32_t>(bytes[0]) << 24) |
                              (static_cast<std::uint32_t>(bytes[1]) << 16) |
                              (static_cast<std::uint32_t>(bytes[2]) << 8) | bytes[3];
  return static_cast<std::int32_t>(value);
}

// Undoes the scaling of fixedValue: 98304 gives 1.5.
double FieldReader::fixed() { return signedInt() / 65536.0; }

void FieldReader::skip(unsigned int bytes) {
  if (take(bytes)) cursor += bytes;
}

}  // namespace qor
