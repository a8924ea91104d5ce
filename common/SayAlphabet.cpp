/*
 * Translates between say characters and digit values, and supplies the place values that combine
 * five digits into one number. The way from character to digit uses a 256-entry table, built from
 * the alphabet itself on the first lookup, so both directions agree.
 */
#include "common/SayAlphabet.h"

#include <array>

namespace {

std::array<signed char, 256> buildDigitTable() {
  std::array<signed char, 256> table;
  table.fill(-1);
  for (int digit = 0; digit < SayAlphabet::size; ++digit) {
    table[static_cast<unsigned char>(SayAlphabet::characters[digit])] =
        static_cast<signed char>(digit);
  }
  return table;
}

constexpr long long thePowersOf74[SayAlphabet::blockLength] = {1LL, 74LL, 5476LL, 405224LL,
                                                                29986576LL};

}  // namespace

// The extra 1 is the string's terminating zero, which is no digit.
static_assert(sizeof(SayAlphabet::characters) == SayAlphabet::size + 1,
              "say alphabet must hold 74 characters");

int SayAlphabet::digitOf(char c) {
  static const std::array<signed char, 256> theDigitTable = buildDigitTable();
  return theDigitTable[static_cast<unsigned char>(c)];
}

char SayAlphabet::characterOf(int digit) {
  if (digit < 0 || digit >= size) return characters[0];
  return characters[digit];
}

long long SayAlphabet::power(int exponent) {
  if (exponent < 0 || exponent >= blockLength) return 0;
  return thePowersOf74[exponent];
}
