/*
 * Checks how a state registers int or double variables and how its binary section is written and
 * read back. Sections come from saving a state or from joining raw fields, and are then handed to
 * load, where a true result means failure. Names and ordered bounds are stored but values are not,
 * so values come back as midpoints. Malformed sections go through both a regular file and a pipe
 * to see which variables survive.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <string>

#include <unistd.h>

#include "TempDir.h"
#include "vantor/State.h"
#include "vantor/VarValuesDouble.h"
#include "vantor/VarValuesInt.h"

namespace {

VarValuesInt* intVar(State& state, int id) { return dynamic_cast<VarValuesInt*>(state.variables.at(id)); }
VarValuesDouble* doubleVar(State& state, int id) { return dynamic_cast<VarValuesDouble*>(state.variables.at(id)); }

// A temporary file holding `bytes`, positioned at its start.
FILE* fileWith(std::string const& bytes) {
  FILE* file = tmpfile();
  if (file != nullptr) {
    fwrite(bytes.data(), 1, bytes.size(), file);
    rewind(file);
  }
  return file;
}

// Takes the length from the position that save leaves behind, so the section has to be the last
// thing written; the bytes are then read from the start of the same file.
std::string savedBytes(State const& state) {
  FILE* file = tmpfile();
  EXPECT_FALSE(state.save(file));
  std::string bytes(static_cast<std::size_t>(ftell(file)), '\0');
  rewind(file);
  EXPECT_EQ(bytes.size(), fread(&bytes[0], 1, bytes.size(), file));
  fclose(file);
  return bytes;
}

struct IntRangeCase {
  int first;
  int second;
  int min;
  int max;
  int value;
};

// Midpoints are truncated toward zero, not floored: -3 and 0 give -1.5 and so -1, -4 and -1 give
// -2.5 and so -2. Rows with both bounds near one end of int have sums outside int, so adding the
// bounds as ints would overflow. The full range gives -0.5 and so 0.
const IntRangeCase INT_RANGES[] = {
    {0, 3, 0, 3, 1},           {5, 1, 1, 5, 3},
    {-3, 0, -3, 0, -1},        {-4, -1, -4, -1, -2},
    {7, 7, 7, 7, 7},           {INT_MAX, INT_MAX, INT_MAX, INT_MAX, INT_MAX},
    {INT_MIN, INT_MIN, INT_MIN, INT_MIN, INT_MIN}, {INT_MIN, INT_MAX, INT_MIN, INT_MAX, 0},
    {INT_MAX, INT_MAX - 2, INT_MAX - 2, INT_MAX, INT_MAX - 1},
};

TEST(StateVariables, IntegerRegistrationOrdersBoundsAndStartsAtTheTruncatedMidpoint) {
  for (IntRangeCase const& c : INT_RANGES) {
    State state;
    ASSERT_EQ(0, state.registerVariable("x", c.first, c.second));
    EXPECT_EQ(1, state.kind);
    VarValuesInt* v = intVar(state, 0);
    ASSERT_NE(nullptr, v);
    EXPECT_EQ(c.min, v->min) << c.first << "," << c.second;
    EXPECT_EQ(c.max, v->max) << c.first << "," << c.second;
    EXPECT_EQ(c.value, v->value) << c.first << "," << c.second;
  }
}

TEST(StateVariables, DoubleRegistrationSwapsAReversedRange) {
  State state;
  ASSERT_EQ(0, state.registerVariable("d", 1.0, -1.0));
  ASSERT_EQ(1, state.registerVariable("e", 0.5, 2.5));
  EXPECT_EQ(2, state.kind);
  EXPECT_EQ(-1.0, doubleVar(state, 0)->min);
  EXPECT_EQ(1.0, doubleVar(state, 0)->max);
  EXPECT_EQ(0.0, doubleVar(state, 0)->value);
  EXPECT_EQ(1.5, doubleVar(state, 1)->value);
}

// The first registration fixes the kind. A refused one returns -1 and adds no entry, so it uses up
// no id: the double after the refused int gets id 1.
TEST(StateVariables, KindsDoNotMix) {
  State ints;
  ASSERT_EQ(0, ints.registerVariable("i", 0, 1));
  EXPECT_EQ(-1, ints.registerVariable("d", 0.0, 1.0));
  EXPECT_EQ(1u, ints.variables.size());
  EXPECT_EQ(1, ints.kind);
  State doubles;
  ASSERT_EQ(0, doubles.registerVariable("d", 0.0, 1.0));
  EXPECT_EQ(-1, doubles.registerVariable("i", 0, 1));
  EXPECT_EQ(1u, doubles.variables.size());
  EXPECT_EQ(2, doubles.kind);
  EXPECT_EQ(1, doubles.registerVariable("e", 0.0, 1.0));
}

TEST(StateVariables, IdLookupTakesTheFirstExactMatch) {
  State state;
  state.registerVariable("dist", 0.0, 1.0);
  state.registerVariable("angle", 0.0, 1.0);
  state.registerVariable("dist", 0.0, 2.0);
  // The explicit length keeps the embedded null character and the b behind it; a comparison that
  // stopped at the null would wrongly match the lookup of "a".
  state.registerVariable(std::string("a\0b", 3), 0.0, 2.0);
  struct {
    std::string name;
    int id;
  } const cases[] = {{"dist", 0}, {"angle", 1}, {"Dist", -1}, {"dis", -1}, {"distance", -1}, {"", -1},
                     {"a", -1},   {std::string("a\0b", 3), 3}};
  for (auto const& c : cases) {
    EXPECT_EQ(c.id, state.getVariableId(c.name)) << c.name;
  }
}

TEST(StateFile, SectionBytesAreExact) {
  State state;
  state.registerVariable("a", 0, 3);
  state.registerVariable("bc", 5, 1);
  // Count and kind, then per variable the name length, the name without terminator, min and max.
  // That is 8 + (4 + 1 + 8) + (4 + 2 + 8) = 35 bytes, and the reversed range 5, 1 is already
  // stored as 1, 5.
  std::string const expected = int32Bytes(2) + int32Bytes(1) + int32Bytes(1) + "a" + int32Bytes(0) + int32Bytes(3) +
                               int32Bytes(2) + "bc" + int32Bytes(1) + int32Bytes(5);
  ASSERT_EQ(35u, expected.size());
  EXPECT_EQ(expected, savedBytes(state));
}

TEST(StateFile, IntegerStateIsReadBackWithMidpoints) {
  State state;
  state.registerVariable("a", 0, 3);
  state.registerVariable("bc", 5, 1);
  // Moved off the midpoint to show that the current value is not stored: it is 1 after loading.
  intVar(state, 0)->value = 3;
  FILE* file = fileWith(savedBytes(state));
  State loaded;
  // Loading has to replace this variable and the double kind, not add to them.
  loaded.registerVariable("old", 0.0, 1.0);
  ASSERT_FALSE(loaded.load(file));
  fclose(file);
  EXPECT_EQ(1, loaded.kind);
  ASSERT_EQ(2u, loaded.variables.size());
  EXPECT_EQ("a", loaded.variables[0]->name);
  EXPECT_EQ("bc", loaded.variables[1]->name);
  EXPECT_EQ(0, intVar(loaded, 0)->min);
  EXPECT_EQ(3, intVar(loaded, 0)->max);
  EXPECT_EQ(1, intVar(loaded, 0)->value);
  EXPECT_EQ(1, intVar(loaded, 1)->min);
  EXPECT_EQ(5, intVar(loaded, 1)->max);
  EXPECT_EQ(3, intVar(loaded, 1)->value);
}

TEST(StateFile, DoubleStateIsReadBackThroughTheFileConstructor) {
  State state;
  state.registerVariable("x", -2.5, 7.25);
  state.registerVariable("", 1e-300, 1e300);
  FILE* file = fileWith(savedBytes(state));
  State loaded(file);
  fclose(file);
  EXPECT_EQ(2, loaded.kind);
  ASSERT_EQ(2u, loaded.variables.size());
  EXPECT_EQ("x", loaded.variables[0]->name);
  EXPECT_EQ(-2.5, doubleVar(loaded, 0)->min);
  EXPECT_EQ(7.25, doubleVar(loaded, 0)->max);
  EXPECT_EQ(2.375, doubleVar(loaded, 0)->value);
  EXPECT_EQ("", loaded.variables[1]->name);
  EXPECT_EQ(1e300, doubleVar(loaded, 1)->max);
}

TEST(StateFile, ExtremeIntegerBoundsFromAFileGiveAnExactMidpoint) {
  std::string const bytes = int32Bytes(1) + int32Bytes(1) + int32Bytes(1) + "m" + int32Bytes(INT_MAX) + int32Bytes(INT_MAX);
  FILE* file = fileWith(bytes);
  State loaded;
  ASSERT_FALSE(loaded.load(file));
  fclose(file);
  EXPECT_EQ(INT_MAX, intVar(loaded, 0)->value);
}

TEST(StateFile, UnknownKindGivesAStateWithoutVariables) {
  for (int kind : {0, 3, -1, 7}) {
    // The count of 2 and the filler have no effect: with these kinds loading succeeds, adds no
    // variable and keeps the kind as read.
    FILE* file = fileWith(int32Bytes(2) + int32Bytes(kind) + std::string(40, 'z'));
    State loaded;
    EXPECT_FALSE(loaded.load(file)) << kind;
    fclose(file);
    EXPECT_EQ(kind, loaded.kind);
    EXPECT_TRUE(loaded.variables.empty());
  }
}

struct HostileStateCase {
  const char* name;
  std::string bytes;
  std::size_t variablesKept;
};

std::string goodIntRecord() { return int32Bytes(1) + "a" + int32Bytes(0) + int32Bytes(3); }

// In CountBeyondFile two whole records are present but none is kept, as a count of 3 can't fit in
// the remaining bytes. In CutInsideName the length 5 takes five of the last eight bytes and leaves
// three for two 4-byte bounds, so only the first record stays. MaxNameLength has 16 bytes behind
// the length, enough for two double bounds, so only the length is bad.
const HostileStateCase HOSTILE_STATES[] = {
    {"Empty", "", 0},
    {"HalfHeader", int32Bytes(1) + "\x01\x00", 0},
    {"NegativeCount", int32Bytes(-1) + int32Bytes(1) + goodIntRecord(), 0},
    {"HugeCount", int32Bytes(INT_MAX) + int32Bytes(2) + goodIntRecord(), 0},
    {"CountBeyondFile", int32Bytes(3) + int32Bytes(1) + goodIntRecord() + goodIntRecord(), 0},
    {"NegativeNameLength", int32Bytes(1) + int32Bytes(1) + int32Bytes(-1) + "a" + int32Bytes(0) + int32Bytes(3), 0},
    {"HugeNameLength", int32Bytes(1) + int32Bytes(1) + int32Bytes(1000000000) + "a" + int32Bytes(0) + int32Bytes(3), 0},
    {"MaxNameLength", int32Bytes(1) + int32Bytes(2) + int32Bytes(INT_MAX) + std::string(16, 'q'), 0},
    {"CutInsideName", int32Bytes(2) + int32Bytes(1) + goodIntRecord() + int32Bytes(5) + "abcdefgh", 1},
    {"CutInsideBounds", int32Bytes(2) + int32Bytes(1) + goodIntRecord() + int32Bytes(1) + "b" + int32Bytes(0) + "\x01\x02\x03", 1},
    {"CutDoubleBound", int32Bytes(1) + int32Bytes(2) + int32Bytes(1) + "d" + doubleBytes(0.5), 0},
};

class HostileStateFiles : public ::testing::TestWithParam<HostileStateCase> {};

TEST_P(HostileStateFiles, AreRejectedWithoutAHalfReadVariable) {
  FILE* file = fileWith(GetParam().bytes);
  ASSERT_NE(nullptr, file);
  State loaded;
  EXPECT_TRUE(loaded.load(file));
  fclose(file);
  EXPECT_EQ(GetParam().variablesKept, loaded.variables.size());
  for (VarValues const* v : loaded.variables) {
    EXPECT_EQ("a", v->name);
  }
}

// The same bytes from a pipe, whose size is unknown: still rejected, and arrays
// grow only with the bytes that arrive.
TEST_P(HostileStateFiles, AreRejectedFromAPipe) {
  int fds[2];
  ASSERT_EQ(0, pipe(fds));
  std::string const& bytes = GetParam().bytes;
  // Written in one go before anything reads, which works since each case is far smaller than a
  // pipe's buffer.
  ASSERT_EQ(static_cast<ssize_t>(bytes.size()), write(fds[1], bytes.data(), bytes.size()));
  // With the write end still open, the reader would wait for more bytes instead of reaching the
  // end of the data.
  close(fds[1]);
  FILE* file = fdopen(fds[0], "rb");
  ASSERT_NE(nullptr, file);
  State loaded;
  EXPECT_TRUE(loaded.load(file));
  fclose(file);
  // Without a known size the count of 3 in CountBeyondFile can't be refused up front, so its two
  // whole records may already have been added.
  EXPECT_LE(loaded.variables.size(), 2u);
  for (VarValues const* v : loaded.variables) {
    EXPECT_EQ("a", v->name);
  }
}

INSTANTIATE_TEST_SUITE_P(Files, HostileStateFiles, ::testing::ValuesIn(HOSTILE_STATES),
                         [](::testing::TestParamInfo<HostileStateCase> const& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
