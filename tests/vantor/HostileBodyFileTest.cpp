/*
 * Writes small binary files, most of them with a broken body, and loads them into the tile coding
 * and neural network classes. A valid state section comes first, so the fault lies in what follows
 * it. Two tables of bodies feed parameterized tests: the load must set loadFailed, and the usual
 * calls for evaluating and learning must still work on the object afterwards. For each table a
 * further test loads the valid body its cases are derived from, which shows that they fail through
 * their change alone.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <string>
#include <vector>

#include "TempDir.h"
#include "vantor/ActionNeuralNetwork.h"
#include "vantor/ActionTileCoding.h"
#include "vantor/StateNeuralNetwork.h"
#include "vantor/VarValuesDouble.h"

namespace {

// State section of one double variable "v" [0, 10].
std::string oneVariableSection() {
  return int32Bytes(1) + int32Bytes(2) + int32Bytes(1) + "v" + doubleBytes(0.0) + doubleBytes(10.0);
}

// Eight zero bytes read back as the double 0.0.
std::string zeros(long long doubles) { return std::string(static_cast<std::size_t>(doubles) * 8, '\0'); }

// Fields of one tiling-group record over variable 0; a valid record for 2 actions:
// 2 tilings, 5 tiles, stride 4, 20 weights.
struct Record {
  int nTilings = 2;
  int nVars = 1;
  int id = 0;
  int nTiles = 5;
  int stride = 4;
  // 2 tilings * 5 tiles * 2 actions = 20. The last tile starts at 4 * stride = 16 and its four
  // weights end at 19; a stride of 5 would start it at 20, past the end.
  int nWeights = 20;
  // Kept apart from nWeights, so that a record can promise more weights than it holds.
  long long weightsWritten = 20;

  // Writes the fields of one variable whatever nVars says, so a changed nVars is a count that the
  // rest of the record does not match.
  std::string bytes() const {
    std::string out = int32Bytes(nTilings) + int32Bytes(nVars) + int32Bytes(0);
    out += int32Bytes(id) + doubleBytes(1.0) + int32Bytes(Types::BOUNDED);
    out += doubleBytes(2.0) + int32Bytes(nTiles) + int32Bytes(stride) + doubleBytes(0.0) + doubleBytes(1.0);
    return out + int32Bytes(nWeights) + zeros(weightsWritten);
  }
};

// A group without tilings over three variables of the most tiles and the widest
// strides an int holds: no weight, but each variable's last tile lies 2^62 away.
std::string hugeStridesWithoutTilings() {
  // The last tile has index INT_MAX - 1, so its distance is just under 2^62. Two such distances
  // still fit into a signed 64-bit sum, the third takes it past 2^63: a bounds check that simply
  // adds them up would overflow.
  std::string out = int32Bytes(0) + int32Bytes(3) + int32Bytes(0);
  for (int i = 0; i < 3; ++i) out += int32Bytes(0) + doubleBytes(1.0) + int32Bytes(Types::BOUNDED);
  for (int i = 0; i < 3; ++i) out += doubleBytes(2.0);
  for (int i = 0; i < 3; ++i) out += int32Bytes(INT_MAX);
  for (int i = 0; i < 3; ++i) out += int32Bytes(INT_MAX);
  return out + int32Bytes(0);
}

// Returns a valid record with the given change, so a case differs from a loadable file only in
// what it names. Lambdas without captures convert to the plain function pointer.
Record with(void (*change)(Record&)) {
  Record r;
  change(r);
  return r;
}

struct HostileTileCase {
  const char* name;
  std::string body;  // after the action count 2
};

// Where the weight count is wrong but the file complete, nWeights and weightsWritten change
// together, so only the layout check can object. The second group cut at 40 of its 224 bytes ends
// right after nTiles.
const HostileTileCase HOSTILE_TILE_BODIES[] = {
    {"NoGroupCount", ""},
    {"NegativeGroupCount", int32Bytes(-1) + Record().bytes()},
    {"HugeGroupCount", int32Bytes(INT_MAX) + Record().bytes()},
    {"GroupMissing", int32Bytes(2) + Record().bytes()},
    {"SecondGroupCutShort", int32Bytes(2) + Record().bytes() + Record().bytes().substr(0, 40)},
    {"NegativeTilings", int32Bytes(1) + with([](Record& r) { r.nTilings = -1; }).bytes()},
    {"HugeTilings", int32Bytes(1) + with([](Record& r) { r.nTilings = INT_MAX; }).bytes()},
    {"NegativeVariables", int32Bytes(1) + with([](Record& r) { r.nVars = -1; }).bytes()},
    {"HugeVariables", int32Bytes(1) + with([](Record& r) { r.nVars = INT_MAX; }).bytes()},
    {"VariableOutsideTheState", int32Bytes(1) + with([](Record& r) { r.id = 1; }).bytes()},
    {"NegativeVariableId", int32Bytes(1) + with([](Record& r) { r.id = -1; }).bytes()},
    {"NoTiles", int32Bytes(1) + with([](Record& r) { r.nTiles = 0; }).bytes()},
    {"NegativeTiles", int32Bytes(1) + with([](Record& r) { r.nTiles = -5; }).bytes()},
    {"HugeTiles", int32Bytes(1) + with([](Record& r) { r.nTiles = INT_MAX; }).bytes()},
    {"NegativeStride", int32Bytes(1) + with([](Record& r) { r.stride = -4; }).bytes()},
    {"StrideBeyondTheWeights", int32Bytes(1) + with([](Record& r) { r.stride = 5; }).bytes()},
    {"HugeStrideBeyondTheWeights", int32Bytes(1) + with([](Record& r) { r.stride = INT_MAX; }).bytes()},
    {"StridesBeyondAnyIndex", int32Bytes(1) + hugeStridesWithoutTilings()},
    {"WeightsNotTheLayout", int32Bytes(1) + with([](Record& r) { r.nWeights = 19; r.weightsWritten = 19; }).bytes()},
    {"WeightsOfOneAction", int32Bytes(1) + with([](Record& r) { r.nWeights = 10; r.weightsWritten = 10; }).bytes()},
    {"NegativeWeights", int32Bytes(1) + with([](Record& r) { r.nWeights = -20; }).bytes()},
    {"HugeWeights", int32Bytes(1) + with([](Record& r) { r.nWeights = INT_MAX; }).bytes()},
    {"WeightsCutShort", int32Bytes(1) + with([](Record& r) { r.weightsWritten = 19; }).bytes()},
};

class HostileTileBodies : public ::testing::TestWithParam<HostileTileCase> {};

TEST_P(HostileTileBodies, AreRejectedAndTheFunctionStaysUsable) {
  TempDir dir;
  dir.write("bad.vf", oneVariableSection() + int32Bytes(2) + GetParam().body);
  ActionTileCoding f(dir.path("bad.vf"));
  EXPECT_TRUE(f.loadFailed);
  ASSERT_NE(nullptr, f.state);
  // The state section was valid, so its variable exists even after the failed load. 9.9 lies close
  // to the upper bound 10, where a wrong tile layout would reach furthest.
  static_cast<VarValuesDouble*>(f.state->variables[0])->value = 9.9;
  f.setState();
  f.setGreedyActionIndex();
  f.initEligibilityTraces();
  f.replacingTraces(1.0);
  f.storeState();
  f.updateWeights(0.1, 1.0);
  // The file names two actions, 0 and 1; -1 and 2 lie just outside and must give a number as well.
  for (int a = -1; a <= 2; ++a) EXPECT_FALSE(std::isnan(f.getActionValue(a)));
  // Any group that is kept must hold as many weights as it claims. With no groups left this holds
  // trivially.
  for (Tilings const* group : f.tilings) EXPECT_EQ(static_cast<std::size_t>(group->nWeights), group->weights.size());
}

INSTANTIATE_TEST_SUITE_P(Files, HostileTileBodies, ::testing::ValuesIn(HOSTILE_TILE_BODIES),
                         [](::testing::TestParamInfo<HostileTileCase> const& info) {
                           return std::string(info.param.name);
                         });

// If the unchanged record were rejected too, the cases above would pass for the wrong reason. Two
// groups of 2 tilings give the total of 4.
TEST(TileCodingFile, TheValidRecordOfTheHostileTableLoads) {
  TempDir dir;
  dir.write("good.vf", oneVariableSection() + int32Bytes(2) + int32Bytes(2) + Record().bytes() + Record().bytes());
  ActionTileCoding f(dir.path("good.vf"));
  EXPECT_FALSE(f.loadFailed);
  EXPECT_EQ(4, f.nTilingsTotal);
}

// State section of two double variables.
std::string twoVariableSection() {
  // The two leading integers are written once; the name with its length in front and the two
  // bounds repeat for each variable.
  return int32Bytes(2) + int32Bytes(2) + int32Bytes(1) + "x" + doubleBytes(-1.0) + doubleBytes(1.0) + int32Bytes(1) +
         "y" + doubleBytes(-1.0) + doubleBytes(1.0);
}

// A network body: counts, then `doubles` float64 values and the two bias fields.
std::string networkBody(int inputs, int hidden, int outputs, long long doubles, int biasBytes = 8) {
  // The amount of data is given separately from the counts, so a body can claim sizes that its
  // bytes do not cover.
  return int32Bytes(inputs) + int32Bytes(hidden) + int32Bytes(outputs) + zeros(doubles) +
         std::string(static_cast<std::size_t>(biasBytes), '\0');
}

struct HostileNetworkCase {
  const char* name;
  std::string body;
};

// A valid body for 2 variables and 3 hidden units holds 9 + 4 + 2 doubles.
const HostileNetworkCase HOSTILE_NETWORK_BODIES[] = {
    {"Empty", ""},
    {"HugeInputs", networkBody(INT_MAX, 4, 1, 15)},
    {"HugeHidden", networkBody(3, INT_MAX, 1, 15)},
    {"HugeOutputs", networkBody(3, 4, INT_MAX, 15)},
    {"NegativeInputs", networkBody(-3, 4, 1, 15)},
    {"NoInputs", networkBody(0, 4, 1, 15)},
    {"NoHidden", networkBody(3, 0, 1, 15)},
    {"NoOutputs", networkBody(3, 4, 0, 15)},
    {"ManyOutputsFewBytes", networkBody(3, 4, 50000, 15)},
    {"WeightsCutShort", networkBody(3, 4, 1, 10, 0)},
    {"BiasCutShort", networkBody(3, 4, 1, 15, 5)},
};

class HostileNetworkBodies : public ::testing::TestWithParam<HostileNetworkCase> {};

// The same body is tried in both network classes; the action network's file has the action count 2
// in front of it.
TEST_P(HostileNetworkBodies, AreRejectedAndTheNetworkStaysUsable) {
  TempDir dir;
  dir.write("bad.vf", twoVariableSection() + GetParam().body);
  StateNeuralNetwork net(dir.path("bad.vf"));
  EXPECT_TRUE(net.loadFailed);
  net.setState();
  double const value = net.getStateValue();
  // Both comparisons are false for NaN, so this rejects NaN as well as values out of range.
  EXPECT_TRUE(value >= 0.0 && value <= 1.0);
  net.initEligibilityTraces();
  net.updateEligibilityTraces(0.9, 0.5);
  net.updateWeights(0.1, 1.0);
  dir.write("bad-action.vf", twoVariableSection() + int32Bytes(2) + GetParam().body);
  ActionNeuralNetwork action(dir.path("bad-action.vf"));
  EXPECT_TRUE(action.loadFailed);
  action.setState();
  action.setGreedyActionIndex();
  action.updateWeights(0.1, 1.0);
}

INSTANTIATE_TEST_SUITE_P(Files, HostileNetworkBodies, ::testing::ValuesIn(HOSTILE_NETWORK_BODIES),
                         [](::testing::TestParamInfo<HostileNetworkCase> const& info) {
                           return std::string(info.param.name);
                         });

// Found by fuzzing: counts whose product over the actions passes the 64-bit range
// overflowed in the size check before it could reject them.
TEST(NeuralNetworkFile, CountsWhoseProductOverflowsAreRejected) {
  TempDir dir;
  // INT_MAX cubed is about 2^93, beyond 64 bits even before the four actions are counted.
  dir.write("huge.vf", twoVariableSection() + int32Bytes(4) + networkBody(INT_MAX, INT_MAX, INT_MAX, 15));
  ActionNeuralNetwork net(dir.path("huge.vf"));
  EXPECT_TRUE(net.loadFailed);
  net.setState();
  net.setGreedyActionIndex();
  // INT_MAX squared is just under 2^62 and still fits; times 5 it passes even the unsigned limit
  // of 2^64, which times 4 would just miss.
  dir.write("huge-hidden.vf", twoVariableSection() + int32Bytes(5) + networkBody(INT_MAX, INT_MAX, 1, 15));
  ActionNeuralNetwork hidden(dir.path("huge-hidden.vf"));
  EXPECT_TRUE(hidden.loadFailed);
}

// Found by fuzzing: without actions no weight count bounds the output units, so a
// 58-byte file made the network allocate and fill two arrays of 84 million values.
TEST(NeuralNetworkFile, OutputUnitsBeyondTheFileAreRejectedWithoutActions) {
  TempDir dir;
  dir.write("no-actions.vf", twoVariableSection() + int32Bytes(0) + networkBody(3, 4, 1000000, 15));
  ActionNeuralNetwork net(dir.path("no-actions.vf"));
  EXPECT_TRUE(net.loadFailed);
  // The rejected count of 1000000 must not have sized this array.
  EXPECT_TRUE(net.output.empty());
  net.setState();
  // With no action to choose from, the call must still return.
  net.setGreedyActionIndex();
}

TEST(NeuralNetworkFile, TheValidBodyOfTheHostileTableLoads) {
  TempDir dir;
  dir.write("good.vf", twoVariableSection() + networkBody(3, 4, 1, 15));
  StateNeuralNetwork net(dir.path("good.vf"));
  EXPECT_FALSE(net.loadFailed);
  // Three inputs (two variables and the bias) times three hidden units (four less the bias) make
  // 9.
  EXPECT_EQ(9, net.nHiddenWeights);
  net.setState();
  // With all weights zero the inputs have no effect, and the output rests in the middle of its
  // range from 0 to 1.
  EXPECT_EQ(0.5, net.getStateValue());
  // Index 2 is the bias input, after the two variables. The low four bytes of 1.0 are zero anyway,
  // so zeros written over them change nothing.
  EXPECT_EQ(1.0, net.input[2]) << "four zero bytes over the low half of 1.0 leave it 1.0 (little-endian host)";
}

}  // namespace
