#ifndef KIV_COMMON_BITSTRINGCODER_H
#define KIV_COMMON_BITSTRINGCODER_H

#include <functional>
#include <string>

// Packs say messages: values are quantised into bit strings ('0'/'1' characters,
// least significant bit first), and 31 bits become 5 characters of the say alphabet.
// Writers append to the bit string, readers consume from its front.
//
// The coder depends on no program: faults go to a reporting hook that the player and
// the coach each set to write their own lines.
class BitStringCoder {
public:
  enum FaultKind {
    NON_POSITIVE_RANGE,  // max - min is 0 or less; nothing written or read
    CODE_ABOVE_STEPS,    // a real number's code exceeded 2^bits - 1 and was capped
    LOSSY_INT_RANGE      // an int range has more values than the bits can tell apart
  };

  // function: the coder operation's name; text: "negative or zero range! (min=3 max=3)",
  // "range problem!" or "insufficient #bits for lossless encoding! (try to encode 23 in 16 values)".
  using Reporter =
      std::function<void(FaultKind kind, std::string const& function, std::string const& text)>;

  // An empty reporter restores the default, which writes the two error kinds to stderr.
  static void setReporter(Reporter reporter);

  static constexpr int BLOCK_BITS = 31;
  static constexpr int MAX_BITS = 20;           // wider fields are coded with 20 bits
  static constexpr int MAX_STRING_LENGTH = 255; // longer texts are cut to this

  static void writeBoolToBitString(bool value, std::string& bitString);
  static bool readBoolFromBitString(std::string& bitString);

  static void writeIntToBitString(int value, int bits, int min, int max, std::string& bitString);
  static int readIntFromBitString(int bits, int min, int max, std::string& bitString);

  static void writeDoubleToBitString(double value, int bits, double min, double max,
                                     std::string& bitString);
  static double readDoubleFromBitString(int bits, double min, double max, std::string& bitString);

  static void writeStringToBitString(std::string const& text, std::string& bitString);
  static std::string readStringFromBitString(std::string& bitString);

  static std::string bitBlockToSayBlock(std::string const& bitBlock);
  static std::string sayBlockToBitBlock(std::string const& sayBlock);
  static std::string bitStringToSayString(std::string const& bitString);
  static std::string sayStringToBitString(std::string const& sayString);
};

#endif
