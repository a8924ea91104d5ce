// The bounded pattern reader under the sensor parsers.
#include "server/PatternParser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>

namespace {

TEST(SensorsPattern, ConversionsAndLiterals) {
  int number = 0;
  double real = 0.0;
  std::string word;
  // The result is the number of values stored, not of characters read. %s runs up to the next
  // white space, so it takes the closing parenthesis along.
  EXPECT_EQ(PatternParser::scan("(a 5 2.5 xyz)", "(a %d %lf %s", {&number, &real, &word}), 3);
  EXPECT_EQ(number, 5);
  EXPECT_DOUBLE_EQ(real, 2.5);
  EXPECT_EQ(word, "xyz)");
  // A blank of the pattern matches any run of white space, also none.
  EXPECT_EQ(PatternParser::scan("(a)(b 7)", "(a) (b %d)", {&number}), 1);
  EXPECT_EQ(number, 7);
  EXPECT_EQ(PatternParser::scan("(a   \t 8)", "(a %d)", {&number}), 1);
  EXPECT_EQ(number, 8);
}

TEST(SensorsPattern, ReadingStopsAtTheFirstMismatchAndKeepsUnreadTargets) {
  // Literals after the last conversion don't change the count. The row with the zero byte has an
  // explicit length of 10: the byte is neither a blank nor a digit, so the second %d fails there
  // and only one value is stored.
  struct Case {
    std::string text;
    int stored;
  } const cases[] = {
      {"(x 1 2 3)", 3}, {"(x 1 2", 2}, {"(x 1 2 y)", 2}, {"(x 1)", 1}, {"(x", 0}, {"", 0},
      {"(y 1 2 3)", 0}, {std::string("(x 1\0 2 3)", 10), 1},
  };
  for (Case const& c : cases) {
    int a = -1;
    int b = -1;
    int d = -1;
    EXPECT_EQ(PatternParser::scan(c.text, "(x %d %d %d)", {&a, &b, &d}), c.stored) << c.text;
    int const values[] = {a, b, d};
    // The numbers in the texts are 1, 2 and 3, so a stored target holds its index plus one and the
    // others still hold -1.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(values[i], i < c.stored ? i + 1 : -1) << c.text;
  }
}

// scanUntilEnd counts as scan, but a text that ends before the first conversion
// gives -1, as sscanf's EOF does.
TEST(SensorsPattern, ScanUntilEndTellsATextThatEndedBeforeTheFirstConversion) {
  // "(x" ends before a number could start and gives -1, while "(x y" has a character there that
  // doesn't fit and gives 0. Once one value has been stored, a text that ends early just gives the
  // count.
  struct Case {
    std::string text;
    int stored;
  } const cases[] = {
      {"", -1},        {"(x", -1},      {"(x ", -1},      {"(x  \t", -1}, {"(y", 0},      {"(x y", 0},
      {"(x 1", 1},     {"(x 1 ", 1},    {"(x 1 2 3)", 3}, {"(x 1 2 3", 3},
  };
  for (Case const& c : cases) {
    int a = -1;
    int b = -1;
    int d = -1;
    EXPECT_EQ(PatternParser::scanUntilEnd(c.text, "(x %d %d %d)", {&a, &b, &d}), c.stored) << c.text;
    // scan doesn't make this difference and gives 0 where scanUntilEnd gives -1.
    EXPECT_EQ(PatternParser::scan(c.text, "(x %d %d %d)", {&a, &b, &d}), std::max(c.stored, 0)) << c.text;
  }
  std::string word;
  EXPECT_EQ(PatternParser::scanUntilEnd("(x ", "(x %[a-z]", {&word}), -1);
  EXPECT_EQ(PatternParser::scanUntilEnd("(x", "(x%[a-z]", {&word}), -1);
  // Without a blank in the pattern the set conversion meets the blank of the text. That is a
  // mismatch, not the end of the text, so the result is 0; in the first of the three lines the
  // pattern's blank has consumed it.
  EXPECT_EQ(PatternParser::scanUntilEnd("(x ", "(x%[a-z]", {&word}), 0);
}

TEST(SensorsPattern, IntegersAreClampedAndRealsMustBeFinite) {
  int number = 0;
  // A number too large for int still counts as read and takes the nearest limit. A sign without
  // digits is no number at all.
  EXPECT_EQ(PatternParser::scan("99999999999999999999", "%d", {&number}), 1);
  EXPECT_EQ(number, INT_MAX);
  EXPECT_EQ(PatternParser::scan("-99999999999999999999", "%d", {&number}), 1);
  EXPECT_EQ(number, INT_MIN);
  EXPECT_EQ(PatternParser::scan("-", "%d", {&number}), 0);
  for (std::string const text : {"nan", "inf", "-infinity", "1e999", "x"}) {
    // A value that can't occur in the results shows that a refused real leaves its target alone.
    // 1e999 is refused because it is too large for a double.
    double real = 4.0;
    EXPECT_EQ(PatternParser::scan(text, "%lf", {&real}), 0) << text;
    EXPECT_EQ(real, 4.0) << text;
  }
}

TEST(SensorsPattern, WordAndSetWidthsCutLongWords) {
  std::string first;
  std::string second;
  // The width ends the first word after eight letters, and the second conversion goes on right
  // there, without a blank in between.
  EXPECT_EQ(PatternParser::scan("abcdefghij", "%8s%8s", {&first, &second}), 2);
  EXPECT_EQ(first, "abcdefgh");
  EXPECT_EQ(second, "ij");
  // The set stops before the parenthesis after four characters, well below its width of eight.
  EXPECT_EQ(PatternParser::scan("(target r 11) (count 2)", "(target %8[^)])", {&first}), 1);
  EXPECT_EQ(first, "r 11");
  // Parentheses and the blank belong to the set, so the reading runs to the end of the text, 15
  // characters in all.
  EXPECT_EQ(PatternParser::scan("(ball) (post)))", "%30[a-z() ]", {&first}), 1);
  EXPECT_EQ(first, "(ball) (post)))");
  EXPECT_EQ(PatternParser::scan("none123", "%3[a-z]%s", {&first, &second}), 2);
  EXPECT_EQ(first, "non");
  EXPECT_EQ(second, "e123");
  // A set conversion needs at least one character and does not skip blanks.
  EXPECT_EQ(PatternParser::scan(" abc", "%[a-z]", {&first}), 0);
}

TEST(SensorsPattern, WholeWords) {
  int number = 0;
  double real = 0.0;
  EXPECT_TRUE(PatternParser::isWholeInt("12", number));
  EXPECT_EQ(number, 12);
  // The text must be used up completely; a number followed by something else isn't accepted.
  EXPECT_FALSE(PatternParser::isWholeInt("12)", number));
  EXPECT_FALSE(PatternParser::isWholeInt("", number));
  EXPECT_TRUE(PatternParser::isWholeDouble("-30.5", real));
  EXPECT_DOUBLE_EQ(real, -30.5);
  EXPECT_FALSE(PatternParser::isWholeDouble("1.5x", real));
  EXPECT_FALSE(PatternParser::isWholeDouble("t", real));
  // "1.5x" begins with a readable number, yet the target still holds the value of the last
  // success.
  EXPECT_DOUBLE_EQ(real, -30.5);
}

}  // namespace
