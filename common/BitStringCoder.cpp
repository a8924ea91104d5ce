/*
 * Turns numbers, flags and texts into fields of '0' and '1' characters, and such bit strings into
 * say characters. A writer brings the value into its range, turns it into an integer code and
 * appends that; a reader removes the same number of characters and reverses the arithmetic. Fields
 * carry no marks, so reading must repeat the widths, ranges and order of writing. The say
 * conversion then treats each 31 bits as one number in base 74. The current reporter is the one
 * piece of shared state.
 */
#include "common/BitStringCoder.h"

#include "common/SayAlphabet.h"

#include <algorithm>
#include <cmath>
#include <iostream>
#include <limits>
#include <sstream>

namespace {

// This is 2147483647. Five base 74 digits reach 2219006623, so a say block can exceed 31 bits and
// is masked with this.
constexpr long long LOW_31_BITS = (1LL << BitStringCoder::BLOCK_BITS) - 1;

void writeToStandardError(BitStringCoder::FaultKind kind, std::string const& function,
                          std::string const& text) {
  // A lossy int field is still written, with a rounded code, so the default reporter passes over
  // it.
  if (kind == BitStringCoder::LOSSY_INT_RANGE) return;
  std::cerr << "EE: function(" << function << ") : " << text << std::endl;
}

BitStringCoder::Reporter& currentReporter() {
  static BitStringCoder::Reporter theReporter = writeToStandardError;
  return theReporter;
}

void report(BitStringCoder::FaultKind kind, char const* function, std::string const& text) {
  currentReporter()(kind, function, text);
}

template <typename Number>
std::string rangeText(Number min, Number max) {
  std::ostringstream text;
  text << "negative or zero range! (min=" << min << " max=" << max << ")";
  return text.str();
}

// Writers and readers both pass their width through here, so they agree on a field's length even
// for a width below 0 or above 20.
int limitBits(int bits) { return std::clamp(bits, 0, BitStringCoder::MAX_BITS); }

long long stepsOf(int bits) { return (1LL << bits) - 1; }

// Rounds to the nearest integer, halves to the even neighbour.
long long roundEven(double value) { return static_cast<long long>(std::nearbyint(value)); }

// Lowest bit first: code 3 in 4 bits becomes "1100".
void appendCode(long long code, int bits, std::string& bitString) {
  for (int bit = 0; bit < bits; ++bit) bitString += ((code >> bit) & 1) != 0 ? '1' : '0';
}

// Consumes up to `bits` characters; positions past the end count as '0'.
long long takeCode(int bits, std::string& bitString) {
  std::size_t const taken = std::min<std::size_t>(static_cast<std::size_t>(bits), bitString.size());
  long long code = 0;
  for (std::size_t bit = 0; bit < taken; ++bit) {
    if (bitString[bit] == '1') code |= 1LL << bit;
  }
  bitString.erase(0, taken);
  return code;
}

int toInt(long long value) {
  return static_cast<int>(std::clamp<long long>(value, std::numeric_limits<int>::min(),
                                                std::numeric_limits<int>::max()));
}

// First character most significant; missing characters count as '0'.
std::string bitsToSayBlock(char const* bits, std::size_t count) {
  long long value = 0;
  for (std::size_t i = 0; i < static_cast<std::size_t>(BitStringCoder::BLOCK_BITS); ++i) {
    value = value * 2 + (i < count && bits[i] == '1' ? 1 : 0);
  }
  std::string block(SayAlphabet::blockLength, SayAlphabet::characters[0]);
  int position = SayAlphabet::blockLength - 1;
  // Fills from the last place backwards, the untouched places keeping their '0': 75 gives "00011".
  // Five places suffice because 74^5 exceeds 2^31.
  do {
    block[position] = SayAlphabet::characterOf(static_cast<int>(value % SayAlphabet::size));
    value /= SayAlphabet::size;
    --position;
  } while (value != 0 && position >= 0);
  return block;
}

// Missing characters and characters outside the alphabet count as '0'; a value of
// 2^31 or more keeps its low 31 bits.
std::string sayToBitBlock(char const* say, std::size_t count) {
  long long value = 0;
  for (int k = 0; k < SayAlphabet::blockLength; ++k) {
    int const digit = static_cast<std::size_t>(k) < count ? SayAlphabet::digitOf(say[k]) : 0;
    if (digit > 0) value += digit * SayAlphabet::power(SayAlphabet::blockLength - 1 - k);
  }
  value &= LOW_31_BITS;
  std::string block(BitStringCoder::BLOCK_BITS, '0');
  for (int position = BitStringCoder::BLOCK_BITS - 1; value != 0 && position >= 0; --position) {
    if ((value & 1) != 0) block[position] = '1';
    value >>= 1;
  }
  return block;
}

}  // namespace

void BitStringCoder::setReporter(Reporter reporter) {
  // An empty std::function throws when called, so it is replaced here and report() needs no check.
  currentReporter() = reporter ? std::move(reporter) : Reporter(writeToStandardError);
}

void BitStringCoder::writeBoolToBitString(bool value, std::string& bitString) {
  bitString += value ? '1' : '0';
}

bool BitStringCoder::readBoolFromBitString(std::string& bitString) {
  if (bitString.empty()) return false;
  bool const value = bitString[0] == '1';
  bitString.erase(0, 1);
  return value;
}

void BitStringCoder::writeIntToBitString(int value, int bits, int min, int max,
                                         std::string& bitString) {
  long long const range = static_cast<long long>(max) - min;
  if (range <= 0) {
    report(NON_POSITIVE_RANGE, "writeIntToBitString", rangeText(min, max));
    return;
  }
  bits = limitBits(bits);
  long long const steps = stepsOf(bits);
  long long code = std::clamp<long long>(value, min, max) - min;
  if (range > steps) {
    report(LOSSY_INT_RANGE, "writeIntToBitString",
           "insufficient #bits for lossless encoding! (try to encode " + std::to_string(range + 1) +
               " in " + std::to_string(steps + 1) + " values)");
    // Squeezes the range onto the available codes. With 4 bits for 0 to 22, value 11 gives 11 * 15
    // / 22 = 7.5, rounded to 8, and is read back as 8 * 22 / 15 = 11.73, so 12.
    code = std::min(roundEven(static_cast<double>(code) * static_cast<double>(steps) /
                              static_cast<double>(range)),
                    steps);
  }
  appendCode(code, bits, bitString);
}

int BitStringCoder::readIntFromBitString(int bits, int min, int max, std::string& bitString) {
  long long const range = static_cast<long long>(max) - min;
  if (range <= 0) {
    // Nothing is consumed, matching the writer, which appends nothing for such a range.
    report(NON_POSITIVE_RANGE, "readIntFromBitString", rangeText(min, max));
    return 0;
  }
  bits = limitBits(bits);
  long long const steps = stepsOf(bits);
  long long const code = takeCode(bits, bitString);
  if (range > steps) {
    if (steps == 0) return min;
    return toInt(min + roundEven(static_cast<double>(code) * static_cast<double>(range) /
                                 static_cast<double>(steps)));
  }
  return toInt(min + code);
}

void BitStringCoder::writeDoubleToBitString(double value, int bits, double min, double max,
                                            std::string& bitString) {
  double const range = max - min;
  // Written as a negation so that a NaN bound is refused too.
  if (!(range > 0.0)) {
    report(NON_POSITIVE_RANGE, "writeDoubleToBitString", rangeText(min, max));
    return;
  }
  bits = limitBits(bits);
  long long const steps = stepsOf(bits);
  double clamped = value;
  // NaN fails this comparison as well and is coded as min.
  if (!(clamped > min)) {
    clamped = min;
  } else if (clamped >= max) {
    clamped = max;
  }
  // For 8 bits over 0 to 360, 90 gives 63.75 and so code 64, which reads back as about 90.35.
  double const scaled = std::nearbyint((clamped - min) * static_cast<double>(steps) / range);
  long long code = 0;
  // Infinite bounds can make scaled NaN; the negated test catches it before the conversion to an
  // integer, which would be undefined.
  if (!(scaled <= static_cast<double>(steps))) {
    report(CODE_ABOVE_STEPS, "writeDoubleToBitString", "range problem!");
    code = steps;
  } else if (scaled > 0.0) {
    code = static_cast<long long>(scaled);
  }
  appendCode(code, bits, bitString);
}

double BitStringCoder::readDoubleFromBitString(int bits, double min, double max,
                                               std::string& bitString) {
  double const range = max - min;
  if (!(range > 0.0)) {
    report(NON_POSITIVE_RANGE, "readDoubleFromBitString", rangeText(min, max));
    return 0.0;
  }
  bits = limitBits(bits);
  long long const steps = stepsOf(bits);
  long long const code = takeCode(bits, bitString);
  if (steps == 0) return min;
  // Code 0 gives min and the highest code gives max, so a field missing from the end of the
  // message reads as min.
  return min + range * static_cast<double>(code) / static_cast<double>(steps);
}

void BitStringCoder::writeStringToBitString(std::string const& text, std::string& bitString) {
  std::size_t const length = std::min<std::size_t>(text.size(), MAX_STRING_LENGTH);
  // The length goes first, as the reader has no other way to find the end of the text.
  writeIntToBitString(static_cast<int>(length), 8, 0, 255, bitString);
  for (std::size_t i = 0; i < length; ++i) {
    // Without the cast, a char above 127 could be negative and would be clamped to 0.
    writeIntToBitString(static_cast<unsigned char>(text[i]), 8, 0, 255, bitString);
  }
}

std::string BitStringCoder::readStringFromBitString(std::string& bitString) {
  int const length = readIntFromBitString(8, 0, 255, bitString);
  std::string text;
  text.reserve(static_cast<std::size_t>(length));
  for (int i = 0; i < length; ++i) {
    // When the bits run out early, the remaining characters become zero bytes and the text keeps
    // its announced length.
    text += static_cast<char>(readIntFromBitString(8, 0, 255, bitString));
  }
  return text;
}

std::string BitStringCoder::bitBlockToSayBlock(std::string const& bitBlock) {
  return bitsToSayBlock(bitBlock.data(), bitBlock.size());
}

std::string BitStringCoder::sayBlockToBitBlock(std::string const& sayBlock) {
  return sayToBitBlock(sayBlock.data(), sayBlock.size());
}

std::string BitStringCoder::bitStringToSayString(std::string const& bitString) {
  std::size_t const blockBits = BLOCK_BITS;
  std::string sayString;
  sayString.reserve((bitString.size() + blockBits - 1) / blockBits * SayAlphabet::blockLength);
  for (std::size_t start = 0; start < bitString.size(); start += blockBits) {
    std::size_t const count = std::min(blockBits, bitString.size() - start);
    sayString += bitsToSayBlock(bitString.data() + start, count);
  }
  return sayString;
}

// Yields 31 bits for each started block of 5 characters, so the zeros that filled the last block
// come back too: 40 bits sent as 10 characters return as 62.
std::string BitStringCoder::sayStringToBitString(std::string const& sayString) {
  std::size_t const blockLength = SayAlphabet::blockLength;
  std::string bitString;
  bitString.reserve((sayString.size() + blockLength - 1) / blockLength * BLOCK_BITS);
  for (std::size_t start = 0; start < sayString.size(); start += blockLength) {
    std::size_t const count = std::min(blockLength, sayString.size() - start);
    bitString += sayToBitBlock(sayString.data() + start, count);
  }
  return bitString;
}
