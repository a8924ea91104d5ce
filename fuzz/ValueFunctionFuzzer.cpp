// Value-function files of each kind (lookup table, tile coding, neural network;
// action and state forms) and bare State sections. The first byte picks the
// kind, the rest is the file. A function that loaded, or failed to, is used once
// as the learner would use it. A tile-coding group that loaded must have a weight
// for the last tile of its last tiling and copy; one past them aborts, as the
// weights are only read through bounds checks that would hide it. Half of the
// mutations move one of the file's small integers (counts, tile counts, strides)
// by one, so that the readers' bounds are tried one past either side.
#include "fuzz/FuzzSupport.h"
#include "fuzz/SmallIntegerNudge.h"
#include "vantor/ActionLookupTable.h"
#include "vantor/ActionNeuralNetwork.h"
#include "vantor/ActionTileCoding.h"
#include "vantor/ActionTilings.h"
#include "vantor/State.h"
#include "vantor/StateLookupTable.h"
#include "vantor/StateNeuralNetwork.h"
#include "vantor/StateTileCoding.h"
#include "vantor/Tilings.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>

namespace {

MemoryFile* file = nullptr;

// A file may name up to a million actions without a weight for them (tile coding
// without groups); a learner has far fewer, and visiting all of them per input
// would only slow the fuzzing down.
int const USED_ACTIONS = 4096;

void use(ActionValueFunction& function) {
  if (function.state == nullptr || function.nActions > USED_ACTIONS) return;
  function.setState();
  function.setGreedyActionIndex();
  for (int action = 0; action < function.nActions; ++action) function.getActionValue(action);
  function.initEligibilityTraces();
  function.replacingTraces(1.0);
  function.updateWeights(0.1, 1.0);
}

void use(StateValueFunction& function) {
  if (function.state == nullptr) return;
  function.setState();
  function.getStateValue();
  function.initEligibilityTraces();
  function.replacingTraces(1.0);
  function.updateWeights(0.1, 1.0);
}

void checkLastTile(Tilings const& group, std::int64_t copies) {
  if (group.nWeights <= 0 || group.nTilings < 1) return;
  std::int64_t last = static_cast<std::int64_t>(group.nTilings) * copies - 1;
  for (int i = 0; i < group.nVars; ++i) last += static_cast<std::int64_t>(group.nTiles[i] - 1) * group.strides[i];
  if (last >= group.nWeights) {
    std::fprintf(stderr, "tile-coding group loaded with its last tile at weight %lld of %d\n",
                 static_cast<long long>(last), group.nWeights);
    std::abort();
  }
}

void checkLastTiles(ActionTileCoding const& function) {
  for (Tilings const* group : function.tilings)
    checkLastTile(*group, static_cast<ActionTilings const*>(group)->nActions);
}

void checkLastTiles(StateTileCoding const& function) {
  for (Tilings const* group : function.tilings) checkLastTile(*group, 1);
}

template <typename Function>
void checkLastTiles(Function const&) {}

template <typename Function>
void loadAndUse() {
  Function function(file->path());
  checkLastTiles(function);
  use(function);
}

void loadState() {
  FILE* stream = std::fopen(file->path().c_str(), "rb");
  if (stream == nullptr) return;
  State state;
  state.load(stream);
  std::fclose(stream);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  silenceStandardStreams();
  file = new MemoryFile();
  return 0;
}

#ifdef KIV_LIBFUZZER
extern "C" std::size_t LLVMFuzzerMutate(std::uint8_t* data, std::size_t size, std::size_t maxSize);

extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t* data, std::size_t size, std::size_t maxSize,
                                               unsigned int seed) {
  std::minstd_rand random(seed);
  // Byte 0 picks the kind of file; the file starts after it.
  if (random() % 2 == 0 && nudgeSmallInteger(data, size, 1, static_cast<unsigned>(random()))) return size;
  return LLVMFuzzerMutate(data, size, maxSize);
}
#endif

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size) {
  if (size < 1) return 0;
  file->write(data + 1, size - 1);
  switch (data[0] % 7) {
    case 0: loadAndUse<ActionLookupTable>(); break;
    case 1: loadAndUse<ActionTileCoding>(); break;
    case 2: loadAndUse<ActionNeuralNetwork>(); break;
    case 3: loadAndUse<StateLookupTable>(); break;
    case 4: loadAndUse<StateTileCoding>(); break;
    case 5: loadAndUse<StateNeuralNetwork>(); break;
    default: loadState(); break;
  }
  return 0;
}
