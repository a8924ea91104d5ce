#ifndef KIV_COMMON_SAYALPHABET_H
#define KIV_COMMON_SAYALPHABET_H

// The 74 characters that say texts are written in. A character's digit value is
// its position in `characters` ('0' is 0, 'a' 10, 'A' 36, '+' 62, the blank 73).
class SayAlphabet {
public:
  static constexpr char characters[] =
      "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ+*-/._()<>? ";
  static constexpr int size = 74;
  static constexpr int blockLength = 5;

  // Digit value of c, or -1 when c is not in the alphabet.
  static int digitOf(char c);
  static bool contains(char c) { return digitOf(c) >= 0; }
  // Character of a digit value 0..73 (digits outside map to the first character).
  static char characterOf(int digit);
  // 74^exponent for exponent 0..4 (0 outside).
  static long long power(int exponent);
};

#endif
