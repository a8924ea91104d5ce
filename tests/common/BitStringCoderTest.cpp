/*
 * Checks the coder that packs ints, reals, bools and strings as fields of '0' and '1' characters
 * and turns such bit strings into say texts. Writers append to the end of a string and readers
 * take from its front, so fields must be read in the order, width and range in which they were
 * written. Within a field the lowest bit comes first, while a block of 31 bits becomes five
 * base-74 characters with the highest digit first. The fixture swaps the coder's shared reporter
 * for one that collects messages; the last test looks at the default reporter without it.
 */
#include "common/BitStringCoder.h"
#include "common/SayAlphabet.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

// One call of the reporter, kept in call order so that tests can compare kind, function name and
// text.
struct Report {
  BitStringCoder::FaultKind kind;
  std::string function;
  std::string text;
};

// Collects the coder's reports for the duration of a test.
class BitStringCoderTest : public ::testing::Test {
protected:
  void SetUp() override {
    BitStringCoder::setReporter(
        [this](BitStringCoder::FaultKind kind, std::string const& function, std::string const& text) {
          reports.push_back({kind, function, text});
        });
  }
  // The lambda set above holds this, so it has to be replaced before the fixture is destroyed; a
  // later report would otherwise go into a dead vector.
  void TearDown() override { BitStringCoder::setReporter(nullptr); }

  // Leaves out LOSSY_INT_RANGE, so a test that uses too few bits on purpose can still demand that
  // no other kind was reported.
  std::vector<Report> errorReports() const {
    std::vector<Report> errors;
    for (auto const& r : reports) {
      if (r.kind != BitStringCoder::LOSSY_INT_RANGE) errors.push_back(r);
    }
    return errors;
  }

  std::vector<Report> reports;
};

std::string zeros(std::size_t count) { return std::string(count, '0'); }

bool allInAlphabet(std::string const& text) {
  for (char c : text) {
    if (!SayAlphabet::contains(c)) return false;
  }
  return true;
}

}  // namespace

TEST(SayAlphabet, DigitValuesFollowThePositions) {
  struct Case {
    char character;
    int digit;
  };
  // Digits run 0-9, a-z, A-Z, then the punctuation, with the blank last at 73. Characters outside
  // the alphabet give -1; 0xff is negative where char is signed, so it cannot serve directly as a
  // table index.
  const Case cases[] = {{'0', 0},  {'9', 9},  {'a', 10}, {'z', 35}, {'A', 36}, {'Z', 61},
                        {'+', 62}, {'/', 65}, {'?', 72}, {' ', 73}, {'~', -1}, {'"', -1},
                        {'\0', -1}, {'\x7f', -1}, {static_cast<char>(0xff), -1}};
  for (auto const& c : cases) EXPECT_EQ(SayAlphabet::digitOf(c.character), c.digit) << c.character;
}

TEST(SayAlphabet, HoldsSeventyFourDistinctCharacters) {
  // Going from digit to character and back proves the characters distinct: if two digits shared
  // one, digitOf could return only one of them.
  for (int digit = 0; digit < SayAlphabet::size; ++digit) {
    EXPECT_EQ(SayAlphabet::digitOf(SayAlphabet::characterOf(digit)), digit);
  }
  EXPECT_EQ(SayAlphabet::characterOf(74), '0');
  EXPECT_EQ(SayAlphabet::characterOf(-1), '0');
  // 74^4 is the weight of the first of a block's five characters; the exponent 5 lies past that
  // and gives 0.
  EXPECT_EQ(SayAlphabet::power(4), 29986576);
  EXPECT_EQ(SayAlphabet::power(5), 0);
}

TEST_F(BitStringCoderTest, WritesKnownCodes) {
  std::string bits;
  // 5 is 0101 in four bits and is written lowest bit first, hence 1010.
  BitStringCoder::writeIntToBitString(5, 4, 0, 9, bits);
  EXPECT_EQ(bits, "1010");

  bits.clear();
  BitStringCoder::writeDoubleToBitString(0.0, 9, -55, 55, bits);
  EXPECT_EQ(bits, "000000001");  // 255.5 rounds to the even 256
  // Code 256 reads back as 256 * 110 / 511 - 55 = 0.1076, half a step away from the 0.0 that was
  // written.
  EXPECT_NEAR(BitStringCoder::readDoubleFromBitString(9, -55, 55, bits), 0.10763, 1e-5);
  EXPECT_TRUE(bits.empty());
  EXPECT_TRUE(reports.empty());
}

// Clamping has to come before the conversion to an integer code, as C++ leaves that conversion
// undefined for NaN, the infinities and reals that are too large. NaN goes to the minimum, like
// the values below it.
TEST_F(BitStringCoderTest, RealsOutsideTheRangeAreClampedSilently) {
  struct Case {
    double value;
    std::string expected;
  };
  const Case cases[] = {
      {-60.0, "000000000"},
      {std::nan(""), "000000000"},
      {-std::numeric_limits<double>::infinity(), "000000000"},
      {60.0, "111111111"},
      {55.0, "111111111"},
      {std::numeric_limits<double>::infinity(), "111111111"},
  };
  for (auto const& c : cases) {
    std::string bits;
    BitStringCoder::writeDoubleToBitString(c.value, 9, -55, 55, bits);
    EXPECT_EQ(bits, c.expected) << c.value;
  }
  EXPECT_TRUE(reports.empty());
}

// The range 22 fits into the 31 of five bits, so the code is taken as a plain offset: 0 + 31,
// although the maximum is 22. A caller that needs the range has to check the value itself.
TEST_F(BitStringCoderTest, IntReadsAreNotClampedToTheRange) {
  std::string bits = "11111";
  EXPECT_EQ(BitStringCoder::readIntFromBitString(5, 0, 22, bits), 31);
  EXPECT_TRUE(bits.empty());
}

// A range that does not fit is scaled: 5 in two bits over 0 to 6 gives 5 * 3 / 6 = 2.5 and rounds
// to 2. A range that fits uses value - min as the code, so 40, clamped to 9 over -3 to 9, gives
// 12, written 0011.
TEST_F(BitStringCoderTest, IntQuantisationRoundsHalvesToEven) {
  struct Case {
    int value, bits, min, max;
    std::string expected;
  };
  const Case cases[] = {
      {1, 1, 0, 2, "0"},    // 0.5 -> 0
      {2, 1, 0, 2, "1"},    // 1.0
      {1, 2, 0, 6, "00"},   // 0.5 -> 0
      {3, 2, 0, 6, "01"},   // 1.5 -> 2 (bit 0 first)
      {5, 2, 0, 6, "01"},   // 2.5 -> 2
      {6, 2, 0, 6, "11"},   // 3
      {-9, 4, -3, 9, "0000"},  // clamped to min, exact range 12 <= 15
      {40, 4, -3, 9, "0011"},  // clamped to max, code 12
      {7, 3, 0, 7, "111"},
  };
  for (auto const& c : cases) {
    std::string bits;
    BitStringCoder::writeIntToBitString(c.value, c.bits, c.min, c.max, bits);
    EXPECT_EQ(bits, c.expected) << c.value << " in " << c.bits << " bits over [" << c.min << ", "
                                << c.max << "]";
  }
  // Some rows have too few bits for their range and do raise the lossy warning, so only the other
  // kinds are checked.
  EXPECT_TRUE(errorReports().empty());
}

// A range is lossy when it holds more values than the bits have codes: 0 to 6 has 7 values for 4
// codes, while 0 to 7 just fits the 8 codes of three bits.
TEST_F(BitStringCoderTest, LossyIntRangeIsReportedAsAWarningOnly) {
  std::string bits;
  BitStringCoder::writeIntToBitString(3, 2, 0, 6, bits);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].kind, BitStringCoder::LOSSY_INT_RANGE);
  EXPECT_EQ(reports[0].function, "writeIntToBitString");
  EXPECT_EQ(reports[0].text,
            "insufficient #bits for lossless encoding! (try to encode 7 in 4 values)");
  reports.clear();
  BitStringCoder::writeIntToBitString(3, 3, 0, 7, bits);
  EXPECT_TRUE(reports.empty());
}

// The inverse of the lossy write is min + code * (max - min) / (2^bits - 1). The last row fits its
// bits and is not scaled: 0101 is 2 + 8 = 10.
TEST_F(BitStringCoderTest, IntReadsScaleLossyCodesBack) {
  struct Case {
    std::string bits;
    int bitCount, min, max, expected;
  };
  const Case cases[] = {
      {"10", 2, 0, 6, 2},      // 1 * 6 / 3
      {"01", 2, 0, 6, 4},
      {"11", 2, 0, 6, 6},
      {"1", 1, 10, 13, 13},
      {"0101", 4, -3, 9, 7},   // exact: -3 + 10
  };
  for (auto const& c : cases) {
    std::string bits = c.bits;
    EXPECT_EQ(BitStringCoder::readIntFromBitString(c.bitCount, c.min, c.max, bits), c.expected)
        << c.bits;
  }
}

// Neither side touches the string on such a range, so a writer and a reader given the same range
// stay in step. Readers return 0 even when that is far from the limits, as with 1000000.
TEST_F(BitStringCoderTest, NonPositiveRangesReportAndLeaveTheStringAlone) {
  struct Case {
    char const* function;
    std::string text;
  };
  std::string bits = "1011";

  BitStringCoder::writeIntToBitString(3, 4, 3, 3, bits);
  BitStringCoder::writeIntToBitString(3, 4, 5, 2, bits);
  EXPECT_EQ(BitStringCoder::readIntFromBitString(4, 1000000, 1000000, bits), 0);
  BitStringCoder::writeDoubleToBitString(1.0, 4, -55.5, -55.5, bits);
  EXPECT_EQ(BitStringCoder::readDoubleFromBitString(4, 2.0, 1.0, bits), 0.0);
  // A comparison with NaN is false, so a test for max <= min alone would let this range through.
  EXPECT_EQ(BitStringCoder::readDoubleFromBitString(4, std::nan(""), 1.0, bits), 0.0);
  EXPECT_EQ(bits, "1011");

  const Case expected[] = {
      {"writeIntToBitString", "negative or zero range! (min=3 max=3)"},
      {"writeIntToBitString", "negative or zero range! (min=5 max=2)"},
      {"readIntFromBitString", "negative or zero range! (min=1000000 max=1000000)"},
      {"writeDoubleToBitString", "negative or zero range! (min=-55.5 max=-55.5)"},
      {"readDoubleFromBitString", "negative or zero range! (min=2 max=1)"},
      {"readDoubleFromBitString", "negative or zero range! (min=nan max=1)"},
  };
  // One index walks both arrays below, so a different count has to end the test here.
  ASSERT_EQ(reports.size(), std::size(expected));
  for (std::size_t i = 0; i < reports.size(); ++i) {
    EXPECT_EQ(reports[i].kind, BitStringCoder::NON_POSITIVE_RANGE);
    EXPECT_EQ(reports[i].function, expected[i].function);
    EXPECT_EQ(reports[i].text, expected[i].text);
  }
}

// The span from INT_MIN to INT_MAX is 4294967295 and does not fit an int, so the difference needs
// a wider type. A step in 20 bits is about 4096, so 0 comes back as roughly 2048, inside the
// tolerance.
TEST_F(BitStringCoderTest, IntRangesAtTheLimitsDoNotOverflow) {
  std::string bits;
  BitStringCoder::writeIntToBitString(0, 20, INT_MIN, INT_MAX, bits);
  BitStringCoder::writeIntToBitString(INT_MAX, 20, INT_MIN, INT_MAX, bits);
  EXPECT_EQ(bits.size(), 40u);
  EXPECT_NEAR(BitStringCoder::readIntFromBitString(20, INT_MIN, INT_MAX, bits), 0.0, 4200.0);
  EXPECT_EQ(BitStringCoder::readIntFromBitString(20, INT_MIN, INT_MAX, bits), INT_MAX);

  // This range fits, so code 31 is an offset to INT_MAX - 1; the sum would pass INT_MAX, and the
  // result stops there instead of wrapping.
  std::string high = "11111";
  EXPECT_EQ(BitStringCoder::readIntFromBitString(5, INT_MAX - 1, INT_MAX, high), INT_MAX);
}

// A width above MAX_BITS is cut to MAX_BITS, and one of zero or less writes nothing. Readers
// follow the same rule, so the bool written last is still found after three odd fields.
TEST_F(BitStringCoderTest, FieldWidthsOutsideTheTableStayInStep) {
  std::string bits;
  BitStringCoder::writeIntToBitString(3, 25, 0, 100, bits);
  EXPECT_EQ(bits.size(), static_cast<std::size_t>(BitStringCoder::MAX_BITS));
  BitStringCoder::writeIntToBitString(3, -4, 0, 100, bits);
  BitStringCoder::writeDoubleToBitString(3.0, 0, 0.0, 100.0, bits);
  EXPECT_EQ(bits.size(), static_cast<std::size_t>(BitStringCoder::MAX_BITS));
  BitStringCoder::writeBoolToBitString(true, bits);

  EXPECT_EQ(BitStringCoder::readIntFromBitString(25, 0, 100, bits), 3);
  EXPECT_EQ(BitStringCoder::readIntFromBitString(-4, 0, 100, bits), 0);
  EXPECT_EQ(BitStringCoder::readDoubleFromBitString(0, 0.0, 100.0, bits), 0.0);
  EXPECT_TRUE(BitStringCoder::readBoolFromBitString(bits));
  EXPECT_TRUE(bits.empty());
}

TEST_F(BitStringCoderTest, RoundTripsWithinHalfAStep) {
  struct Field {
    int bits;
    double min, max;
  };
  const Field fields[] = {{9, -55, 55}, {8, -37, 37}, {7, 0, 360}, {6, 0, 1}, {14, -3, 3},
                          {1, 0, 1},    {20, -1e6, 1e6}};
  std::mt19937 random(20240611);
  for (auto const& f : fields) {
    std::uniform_real_distribution<double> value(f.min, f.max);
    // 2^bits codes have 2^bits - 1 steps between them: nine bits over -55 to 55 give 110 / 511 / 2
    // = 0.1076.
    double const halfStep = (f.max - f.min) / ((1 << f.bits) - 1) / 2;
    for (int i = 0; i < 200; ++i) {
      double const v = value(random);
      std::string bits = "1";  // a leading field that must stay untouched
      BitStringCoder::writeDoubleToBitString(v, f.bits, f.min, f.max, bits);
      ASSERT_EQ(bits.size(), static_cast<std::size_t>(f.bits) + 1);
      ASSERT_TRUE(BitStringCoder::readBoolFromBitString(bits));
      double const back = BitStringCoder::readDoubleFromBitString(f.bits, f.min, f.max, bits);
      // The tiny factor leaves room for floating-point error in values that lie about midway
      // between two codes.
      ASSERT_NEAR(back, v, halfStep * (1 + 1e-9)) << f.bits << " bits, value " << v;
      ASSERT_TRUE(bits.empty());
    }
  }
  EXPECT_TRUE(reports.empty());
}

// Each range spans at most 2^bits - 1, the condition for an exact round trip; 1 to 4 in two bits
// just fits with codes 0 to 3. Not even the lossy warning may appear.
TEST_F(BitStringCoderTest, IntRoundTripsAreExactWhenTheBitsSuffice) {
  struct Field {
    int bits, min, max;
  };
  const Field fields[] = {{5, 0, 24}, {4, 0, 9}, {11, -1000, 1000}, {2, 1, 4}, {8, 0, 255}};
  for (auto const& f : fields) {
    for (int v = f.min; v <= f.max; ++v) {
      std::string bits;
      BitStringCoder::writeIntToBitString(v, f.bits, f.min, f.max, bits);
      ASSERT_EQ(BitStringCoder::readIntFromBitString(f.bits, f.min, f.max, bits), v);
    }
  }
  EXPECT_TRUE(reports.empty());
}

TEST_F(BitStringCoderTest, ShortStringsReadPastTheEndAsZeros) {
  struct Case {
    std::string bits;
    int bitCount;
    int expected;
  };
  // Missing bits count as 0 and are the high ones, since the lowest comes first: 101 read as eight
  // bits is 1 + 4 = 5. The single 1 in a one-bit field is scaled up to 255.
  const Case cases[] = {{"101", 8, 5}, {"", 8, 0}, {"1", 1, 255}, {"0000000001", 4, 0}};
  for (auto const& c : cases) {
    std::string bits = c.bits;
    EXPECT_EQ(BitStringCoder::readIntFromBitString(c.bitCount, 0, 255, bits), c.expected);
    // The sizes are unsigned, so the comparison has to guard the subtraction: 3 - 8 would wrap to
    // a huge number.
    std::size_t const left = c.bits.size() > static_cast<std::size_t>(c.bitCount)
                                 ? c.bits.size() - c.bitCount
                                 : 0;
    EXPECT_EQ(bits.size(), left);
  }
  std::string empty;
  // Code 0 stands for the minimum, so an empty string reads as -55 and not as 0.
  EXPECT_EQ(BitStringCoder::readDoubleFromBitString(9, -55, 55, empty), -55.0);
  EXPECT_FALSE(BitStringCoder::readBoolFromBitString(empty));
  EXPECT_TRUE(empty.empty());

  std::string bools = "10";
  EXPECT_TRUE(BitStringCoder::readBoolFromBitString(bools));
  EXPECT_EQ(bools, "0");
  EXPECT_FALSE(BitStringCoder::readBoolFromBitString(bools));
}

// A string field is a length in 8 bits followed by 8 bits for each character. The int behind it is
// found only if the reader has taken exactly the string's bits. The explicit size 3 keeps the zero
// byte, where the literal would otherwise end.
TEST_F(BitStringCoderTest, StringsRoundTripByteForByte) {
  const std::string texts[] = {"", "f433.xml", std::string("a\0b", 3), "\xe4\xf6\xfc\xff",
                               std::string(255, 'x')};
  for (auto const& text : texts) {
    std::string bits;
    BitStringCoder::writeStringToBitString(text, bits);
    BitStringCoder::writeIntToBitString(9, 4, 0, 15, bits);
    EXPECT_EQ(bits.size(), 8 * (text.size() + 1) + 4);
    EXPECT_EQ(BitStringCoder::readStringFromBitString(bits), text);
    EXPECT_EQ(BitStringCoder::readIntFromBitString(4, 0, 15, bits), 9);
  }
  EXPECT_TRUE(reports.empty());
}

// Eight bits count to 255 at most, so of the 300 characters the first 255 are written and the
// length says 255. Were the rest written too, the bool would be read out of a leftover b.
TEST_F(BitStringCoderTest, OverlongStringsKeepLengthAndCharactersInStep) {
  std::string const text = std::string(255, 'a') + std::string(45, 'b');
  std::string bits;
  BitStringCoder::writeStringToBitString(text, bits);
  BitStringCoder::writeBoolToBitString(true, bits);
  EXPECT_EQ(bits.size(), 8u * 256u + 1u);
  EXPECT_EQ(BitStringCoder::readStringFromBitString(bits), std::string(255, 'a'));
  EXPECT_TRUE(BitStringCoder::readBoolFromBitString(bits));
  EXPECT_TRUE(bits.empty());
}

TEST_F(BitStringCoderTest, TruncatedStringFieldReadsZerosWithinItsLength) {
  std::string bits;
  BitStringCoder::writeStringToBitString("abc", bits);
  bits.resize(8 + 12);  // length, "a" and the low half of "b" (98)
  // The length still says 3, so three characters come back: a whole, the low half of 98 (0x62) as
  // 2, and a zero byte in place of c.
  EXPECT_EQ(BitStringCoder::readStringFromBitString(bits), std::string("a\x02\0", 3));
  EXPECT_TRUE(bits.empty());
}

TEST_F(BitStringCoderTest, PacksKnownSayTexts) {
  struct Case {
    std::string bits;
    std::string say;
  };
  // The block's first character is the highest of 31 bits, so a lone 1 is 2^30 = 1073741824;
  // divided by 74^4 this gives 35, the digit z. Five characters suffice because 74^5 = 2219006624
  // exceeds 2^31.
  const Case cases[] = {
      {"1010", "IUdUY"},
      {"1", "zXTuM"},
      {std::string(31, '1'), ">JAZl"},
      {std::string(31, '0'), "00000"},
      {"", ""},
      {std::string(31, '0') + "1", "00000zXTuM"},
  };
  for (auto const& c : cases) EXPECT_EQ(BitStringCoder::bitStringToSayString(c.bits), c.say);
  EXPECT_EQ(BitStringCoder::bitStringToSayString(std::string(32, '1')).size(), 10u);
  EXPECT_EQ(BitStringCoder::bitBlockToSayBlock("1010" + zeros(27)), "IUdUY");
}

TEST_F(BitStringCoderTest, CoachFormationTextsPackBitForBit) {
  struct Case {
    std::string name;
    std::string say;
  };
  const Case cases[] = {{"f433.xml", "Sl4nKVlb7bNQp0c"}, {"../x.xml", "Slf0biwkvfNQp0c"}};
  for (auto const& c : cases) {
    std::string bits;
    BitStringCoder::writeIntToBitString(3, 3, 0, 7, bits);
    BitStringCoder::writeStringToBitString(c.name, bits);
    EXPECT_EQ(BitStringCoder::bitStringToSayString(bits), c.say);

    std::string heard = BitStringCoder::sayStringToBitString(c.say);
    EXPECT_EQ(BitStringCoder::readIntFromBitString(3, 0, 7, heard), 3);
    EXPECT_EQ(BitStringCoder::readStringFromBitString(heard), c.name);
    // The fields take 3 bits, 8 for the length and 64 for the eight characters, 75 in all. That
    // needs three blocks of 31, so 18 zeros of padding remain.
    EXPECT_EQ(heard, zeros(93 - 3 - 8 * 9));
  }
}

TEST_F(BitStringCoderTest, UnpacksKnownSayTexts) {
  EXPECT_EQ(BitStringCoder::sayStringToBitString("IUdUY"), "1010" + zeros(27));
  EXPECT_EQ(BitStringCoder::sayBlockToBitBlock(">JAZl"), std::string(31, '1'));
  EXPECT_EQ(BitStringCoder::sayStringToBitString(""), "");

  // Seven characters make two blocks, and the three missing ones count as the character 0.
  std::string const seven = BitStringCoder::sayStringToBitString("IUdUYzX");
  ASSERT_EQ(seven.size(), 62u);
  EXPECT_EQ(seven.substr(0, 31), "1010" + zeros(27));
  EXPECT_EQ(seven.substr(31), BitStringCoder::sayBlockToBitBlock("zX000"));
}

TEST_F(BitStringCoderTest, PackingRoundTripPadsToWholeBlocks) {
  std::mt19937 random(7);
  std::bernoulli_distribution coin(0.5);
  for (std::size_t length = 0; length <= 100; ++length) {
    std::string bits;
    for (std::size_t i = 0; i < length; ++i) bits += coin(random) ? '1' : '0';
    std::string const say = BitStringCoder::bitStringToSayString(bits);
    // Rounds up: 31 bits give one block, 32 give two and none give none.
    std::size_t const blocks = (length + 30) / 31;
    ASSERT_EQ(say.size(), 5 * blocks);
    ASSERT_TRUE(allInAlphabet(say)) << say;
    ASSERT_EQ(BitStringCoder::sayStringToBitString(say), bits + zeros(31 * blocks - length));
  }
}

TEST_F(BitStringCoderTest, MalformedSayTextsDecodeWithinTheirBlocks) {
  // "?????" is worth more than 2^31: only its low 31 bits are kept.
  long long value = 0;
  // The sum is 2188609272 = 2^31 + 41125624, so the bits that are kept are those of 41125624.
  for (int k = 0; k < 5; ++k) value = value * 74 + SayAlphabet::digitOf('?');
  ASSERT_GE(value, 1LL << 31);
  std::string lowBits(31, '0');
  for (int position = 30; position >= 0; --position, value >>= 1) {
    if (value & 1) lowBits[position] = '1';
  }
  struct Case {
    std::string say;
    std::string bits;
  };
  const Case cases[] = {
      {"?????", lowBits},
      {"~~~~~", zeros(31)},                                       // outside the alphabet
      {"I~dUY", BitStringCoder::sayBlockToBitBlock("I0dUY")},     // one bad character
      {std::string("\xff\x80\0\n\"", 5), zeros(31)},
      {"IUdUY~", "1010" + zeros(27) + zeros(31)},                 // overlong by one
      {"IU", BitStringCoder::sayBlockToBitBlock("IU000")},        // truncated block
  };
  for (auto const& c : cases) {
    std::string const bits = BitStringCoder::sayStringToBitString(c.say);
    EXPECT_EQ(bits, c.bits) << c.say;
  }
  EXPECT_EQ(BitStringCoder::sayBlockToBitBlock("IUdUYzXTuM").size(), 31u);  // overlong block
  EXPECT_EQ(BitStringCoder::sayBlockToBitBlock("").size(), 31u);
  EXPECT_EQ(BitStringCoder::bitBlockToSayBlock("1").size(), 5u);
  EXPECT_EQ(BitStringCoder::bitBlockToSayBlock(std::string(40, '1')), ">JAZl");
  // A character other than 1 counts as a 0 bit.
  EXPECT_EQ(BitStringCoder::bitBlockToSayBlock("x1"), BitStringCoder::bitBlockToSayBlock("01"));
}

TEST_F(BitStringCoderTest, ArbitraryHeardTextsAlwaysGiveWholeBitBlocks) {
  std::mt19937 random(99);
  // The standard integer distributions are not defined for char types, so bytes are drawn as int
  // and cast.
  std::uniform_int_distribution<int> byte(0, 255);
  std::uniform_int_distribution<int> length(0, 40);
  for (int i = 0; i < 500; ++i) {
    std::string say(static_cast<std::size_t>(length(random)), '\0');
    for (char& c : say) c = static_cast<char>(byte(random));
    std::string bits = BitStringCoder::sayStringToBitString(say);
    ASSERT_EQ(bits.size(), 31 * ((say.size() + 4) / 5));
    ASSERT_EQ(bits.find_first_not_of("01"), std::string::npos);
    // Reading more fields than the text holds ends in zeros and an empty string.
    for (int field = 0; field < 10; ++field) {
      BitStringCoder::readStringFromBitString(bits);
      BitStringCoder::readDoubleFromBitString(9, -55, 55, bits);
    }
    ASSERT_TRUE(bits.empty());
  }
}

TEST(BitStringCoderDefaultReporter, WritesErrorsToStandardErrorButNoWarnings) {
  // A null function brings back the default reporter. This test stays outside the fixture, whose
  // SetUp would install the collecting one.
  BitStringCoder::setReporter(nullptr);
  std::string bits;
  testing::internal::CaptureStderr();
  BitStringCoder::writeIntToBitString(3, 4, 3, 3, bits);
  BitStringCoder::writeIntToBitString(3, 2, 0, 6, bits);
  std::string const written = testing::internal::GetCapturedStderr();
  EXPECT_EQ(written,
            "EE: function(writeIntToBitString) : negative or zero range! (min=3 max=3)\n");
}
