/*
 * Reads a file two bytes at a time and turns each pair into one character of text.
 */
#include "behavior/EncodedXMLFile.h"

#include <cstdint>
#include <cstdio>

namespace {

// The second byte is added as a signed number, so a set top bit borrows one from the first. For
// 0x3D and 0x80, 0x3D00 - 0x80 = 0x3C80, whose high byte is 0x3C.
char decodePair(int first, int second) {
  std::uint16_t const high = static_cast<std::uint16_t>(static_cast<unsigned>(first) << 8);
  std::int16_t const low = static_cast<std::int8_t>(static_cast<std::uint8_t>(second));
  std::uint16_t const value = static_cast<std::uint16_t>(high + static_cast<std::uint16_t>(low));
  return static_cast<char>(static_cast<unsigned char>(value >> 8));
}

}  // namespace

std::string decodeXMLFile(std::string const& path) {
  std::string text;
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return text;
  for (;;) {
    int const first = std::fgetc(file);
    if (first == EOF) break;
    int second = std::fgetc(file);
    if (second == EOF) second = first;
    text.push_back(decodePair(first, second));
  }
  std::fclose(file);
  return text;
}
