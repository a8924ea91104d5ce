/*
 * Finds small 32-bit integers at any byte offset of a buffer and moves one of them by one in
 * place, leaving the size unchanged.
 */
#include "fuzz/SmallIntegerNudge.h"

#include <cstring>

namespace {

std::int32_t readInt32(std::uint8_t const* bytes) {
  std::uint32_t value = 0;
  // Starting at the highest byte makes the result independent of the host's byte order: 01 02 00
  // 00 reads as 513.
  for (int i = 3; i >= 0; --i) value = (value << 8) | bytes[i];
  std::int32_t result = 0;
  std::memcpy(&result, &value, sizeof result);
  return result;
}

void writeInt32(std::uint8_t* bytes, std::int32_t value) {
  std::uint32_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  for (int i = 0; i < 4; ++i) bytes[i] = static_cast<std::uint8_t>(bits >> (8 * i));
}

}  // namespace

std::vector<std::size_t> smallIntegerOffsets(std::uint8_t const* data, std::size_t size, std::size_t first) {
  std::vector<std::size_t> offsets;
  for (std::size_t offset = first; offset + 4 <= size; ++offset) {
    std::int32_t const value = readInt32(data + offset);
    if (value >= 1 && value <= SMALL_INTEGER_MAX) offsets.push_back(offset);
  }
  return offsets;
}

bool nudgeSmallInteger(std::uint8_t* data, std::size_t size, std::size_t first, unsigned choice) {
  std::vector<std::size_t> const offsets = smallIntegerOffsets(data, size, first);
  if (offsets.empty()) return false;
  // Bit 0 is shifted out because it sets the direction: choice 7 with two offsets gives 3 % 2 = 1,
  // the second offset, and adds one.
  std::size_t const offset = offsets[(choice >> 1) % offsets.size()];
  writeInt32(data + offset, readInt32(data + offset) + ((choice & 1) != 0 ? 1 : -1));
  return true;
}
