// The field encodings of the debugging link and the action records.
#include "debugtool/QorRecords.h"
#include "debugtool/QorWire.h"
#include "player/Log.h"
#include "server/Action.h"
#include "support/DebugToolWire.h"
#include "support/ErrorOutput.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

using toolwire::hex;

// Runs the encoders on a zeroed area and compares the resulting bytes as hex text. The log is a
// process-wide singleton, so the player number is pinned to 7 for one test and put back in the
// destructor, which runs after a failed assertion too.
class WireFormatTest : public testing::Test {
protected:
  WireFormatTest() : savedNumber(Log::instance()->playerNumber) { Log::instance()->playerNumber = 7; }
  ~WireFormatTest() override { Log::instance()->playerNumber = savedNumber; }

  // What a writer puts at the start of an empty area.
  template <typename Write>
  std::string written(Write write) {
    area.assign(qor::AREA_SIZE, '\0');
    char* cursor = area.data();
    // Both variables go to the writer by reference and must advance by the same amount, which the
    // check after the call enforces. The write has to fit the area: a field that does not fit
    // still adds to the length while the cursor stays put.
    unsigned int length = 0;
    write(cursor, length);
    EXPECT_EQ(cursor, area.data() + length);
    return std::string(area.data(), length);
  }

  std::string actionRecord(Action const& action) {
    return written([&](char*& cursor, unsigned int& length) { qor::addAction(action, cursor, length); });
  }

  std::vector<char> area;
  int savedNumber;
};

TEST_F(WireFormatTest, DashPowersAsFixedPoint) {
  double const nan = std::numeric_limits<double>::quiet_NaN();
  double const inf = std::numeric_limits<double>::infinity();
  struct Case {
    double power;
    char const* record;
  };
  // A record is the two-byte kind, 0 for DASH, followed by the power times 65536 as a 32-bit
  // integer, high byte first. 52.5 gives 3440640, or 00 34 80 00. The fraction is cut toward zero,
  // so -0.00001 (about -0.66 after scaling) becomes 0, not -1. 1.4e14 scales to about 9.18e18 and
  // still fits a signed 64-bit integer; 1.5e14 does not and is sent as 0, as are NaN and the
  // infinities.
  Case const cases[] = {
      {52.5, "00 00 00 34 80 00"},   {-1.0, "00 00 FF FF 00 00"},   {0.5, "00 00 00 00 80 00"},
      {-0.00001, "00 00 00 00 00 00"}, {UNDEF_DOUBLE, "00 00 00 00 00 00"}, {nan, "00 00 00 00 00 00"},
      {inf, "00 00 00 00 00 00"},    {-inf, "00 00 00 00 00 00"},   {32768.0, "00 00 80 00 00 00"},
      // Only the low 32 bits of the 64-bit product are sent.
      {65537.0, "00 00 00 01 00 00"}, {1.4e14, "00 00 C0 00 00 00"}, {1.5e14, "00 00 00 00 00 00"},
      {-1.5e14, "00 00 00 00 00 00"},
  };
  for (Case const& c : cases) {
    EXPECT_EQ(hex(actionRecord(Action(DASH, 0, c.power))), c.record) << c.power;
  }
}

TEST_F(WireFormatTest, EveryActionKindHasItsRecord) {
  struct Case {
    Action action;
    char const* record;
    bool errorLine;
  };
  // Numbers follow the kind as 16.16 fixed point, so the -20 of the KICK is FF EC 00 00. A text
  // has a two-byte count in front, and a player id takes two bytes: TEAMMATE_3 is 14, hence 00 0E.
  // The last three kinds send their number alone and report an error, whereas UNDEF_ACTION sends
  // its number silently.
  Case const cases[] = {
      {Action(TURN, 3, 30.0), "00 01 00 1E 00 00", false},
      {Action(KICK, 3, 50.0, -20.0), "00 02 00 32 00 00 FF EC 00 00", false},
      {Action(TACKLE, 3, 90.0), "00 03 00 5A 00 00", false},
      {Action(MOVE, 3, -10.0, 5.5), "00 04 FF F6 00 00 00 05 80 00", false},
      {Action(CATCH, 3, 45.0), "00 05 00 2D 00 00", false},
      {Action(SAY, 3, std::string("abc")), "00 06 00 03 61 62 63", false},
      {Action(TURN_NECK, 3, -90.0), "00 07 FF A6 00 00", false},
      {Action(CHANGE_VIEW, 3, VIEW_NARROW, VIEW_LOW), "00 08 00 00 00 00", false},
      {Action(POINTTO, 3, 10.0, 2.0), "00 09 00 0A 00 00 00 02 00 00", false},
      {Action(POINTTO_OFF, 3), "00 0A", false},
      {Action(ATTENTIONTO, 3, TEAMMATE_3), "00 0B 00 0E", false},
      {Action(ATTENTIONTO_OFF, 3), "00 0C", false},
      {Action(UNDEF_ACTION, 3), "00 18", false},
      {Action(CHECK_BALL, 3), "00 0D", true},
      {Action(DONE, 3), "00 16", true},
      {Action(SYNCH_SEE, 3), "00 15", true},
  };
  for (Case const& c : cases) {
    std::string record;
    // The record is filled inside the captured call, so bytes and error text come from the same
    // single encoding.
    std::string const err = stderrOf([&] { record = actionRecord(c.action); });
    EXPECT_EQ(hex(record), c.record) << c.action.type;
    EXPECT_EQ(err, c.errorLine ? errorLine("addAction", "Actiontype not implemented! Sorry!") : "") << c.action.type;
  }
  // A kind beyond the table.
  Action strange(UNDEF_ACTION, 0);
  // An unknown kind keeps its number on the wire, 40 as 00 28, and is reported with the same line
  // as the unimplemented ones.
  strange.type = static_cast<ACTION_ID>(40);
  std::string record;
  EXPECT_EQ(stderrOf([&] { record = actionRecord(strange); }),
            errorLine("addAction", "Actiontype not implemented! Sorry!"));
  EXPECT_EQ(hex(record), "00 28");
}

TEST_F(WireFormatTest, MilliValuesRoundToEvenAndSaturateToTheLowest) {
  double const nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    double value;
    char const* field;
  };
  // The value times 1000 goes out as a signed 16-bit integer. Ties go to the even neighbour:
  // 0.0005 is 0.5 and becomes 0, 0.0015 is 1.5 and becomes 2, -0.0025 is -2.5 and becomes -2.
  // Whatever does not fit turns into 80 00, even the positive 40.0, so a receiver cannot tell it
  // from a real -32.768.
  Case const cases[] = {
      {0.25, "00 FA"},   {0.0005, "00 00"}, {0.0015, "00 02"},   {40.0, "80 00"},  {-0.0025, "FF FE"},
      {32.767, "7F FF"}, {-32.768, "80 00"}, {-40.0, "80 00"},   {nan, "80 00"},   {1.0, "03 E8"},
  };
  for (Case const& c : cases) {
    EXPECT_EQ(hex(written([&](char*& cursor, unsigned int& length) { qor::addMilli(c.value, cursor, length); })),
              c.field)
        << c.value;
  }
}

TEST_F(WireFormatTest, SmallFieldsAndHeader) {
  // Each use starts again at the beginning of a cleared area, so no expectation depends on an
  // earlier field.
  auto field = [this](auto write) { return hex(written(write)); };
  EXPECT_EQ(field([](char*& c, unsigned int& l) { qor::addUnsignedInt(static_cast<unsigned int>(-1), c, l); }),
            "FF FF");
  EXPECT_EQ(field([](char*& c, unsigned int& l) { qor::addUnsignedInt(UNDEF_INT, c, l); }), "FF FF");
  // Despite its name the field is two bytes wide and keeps the low 16 bits, while addSignedInt
  // below writes four.
  EXPECT_EQ(field([](char*& c, unsigned int& l) { qor::addUnsignedInt(0x12345, c, l); }), "23 45");
  EXPECT_EQ(field([](char*& c, unsigned int& l) {
              qor::addBool(true, c, l);
              qor::addBool(false, c, l);
            }),
            "00 01 00 00");
  EXPECT_EQ(field([](char*& c, unsigned int& l) { qor::addSignedInt(-2, c, l); }), "FF FF FF FE");
  EXPECT_EQ(field([](char*& c, unsigned int& l) { qor::addColorStruct(qor::colorStruct{255, 154, -1}, c, l); }),
            "00 FF 00 9A FF FF");
  EXPECT_EQ(field([](char*& c, unsigned int& l) { qor::addHeader(qor::DONE_REQUEST, 18, c, l); }), "00 06 00 12");
  EXPECT_EQ(field([](char*& c, unsigned int& l) { qor::addString("abc", c, l); }), "00 03 61 62 63");
  EXPECT_EQ(field([](char*& c, unsigned int& l) { qor::addString("", c, l); }), "00 00");
}

TEST_F(WireFormatTest, ATextLongerThanACountCanSayIsCutSoCountAndBytesAgree) {
  std::string const text(70000, 'x');
  std::string const field =
      written([&](char*& cursor, unsigned int& length) { qor::addString(text, cursor, length); });
  // The two count bytes can say 65535 at most, so 4465 of the 70000 characters are dropped. This
  // has to be an assertion, because substr(2) throws on a shorter string.
  ASSERT_EQ(field.size(), 2u + 65535u);
  EXPECT_EQ(hex(field.substr(0, 2)), "FF FF");
  EXPECT_EQ(field.substr(2), std::string(65535, 'x'));
}

TEST_F(WireFormatTest, NothingIsWrittenPastTheArea) {
  // The area and a guard behind it.
  std::vector<char> memory(qor::AREA_SIZE + 64, '\x5A');
  char* cursor = memory.data() + qor::AREA_SIZE - 3;
  unsigned int length = qor::AREA_SIZE - 3;
  qor::addUnsignedInt(1, cursor, length);  // fits
  EXPECT_EQ(length, qor::AREA_SIZE - 1);
  // One byte of the area is left from here on, too little for any of the following fields.
  char* const stop = cursor;
  qor::addFixed(1.0, cursor, length);  // would end past the area
  qor::addUnsignedInt(2, cursor, length);
  qor::addString(std::string(100, 'y'), cursor, length);
  qor::addColorStruct(qor::colorStruct{1, 2, 3}, cursor, length);
  Action const say(SAY, 0, std::string(300, 'z'));
  // The SAY record is measured as 2 bytes for the kind plus 302 for the text field, 2 of count and
  // 300 of characters.
  qor::addAction(say, cursor, length);
  // Measured completely, written not at all.
  EXPECT_EQ(length, qor::AREA_SIZE - 1 + 4 + 2 + 102 + 6 + 2 + 302);
  EXPECT_EQ(cursor, stop);
  // The last free byte is untouched as well: a field is written whole or left out, not cut at the
  // border.
  EXPECT_EQ(memory[qor::AREA_SIZE - 1], '\x5A');
  for (std::size_t k = qor::AREA_SIZE; k < memory.size(); ++k) ASSERT_EQ(memory[k], '\x5A') << k;
}

TEST_F(WireFormatTest, FieldReaderStopsAtTheEnd) {
  std::string const data = toolwire::bytes({0x00, 0x05, 0xFF, 0xFF, 0x00, 0x01, 0x80});
  qor::FieldReader in(data.data(), data.data() + data.size());
  EXPECT_EQ(in.unsignedShort(), 5u);
  EXPECT_EQ(in.signedShort(), -1);
  EXPECT_TRUE(in.boolean());
  EXPECT_TRUE(in.ok);
  // A fixed-point number needs four bytes. The short read yields 0.0 and clears ok, and the next
  // read yields 0 instead of picking up the stray 0x80.
  EXPECT_EQ(in.fixed(), 0.0);  // one byte left
  EXPECT_FALSE(in.ok);
  EXPECT_EQ(in.unsignedShort(), 0u);
  EXPECT_EQ(in.cursor, in.end);
}

}  // namespace
