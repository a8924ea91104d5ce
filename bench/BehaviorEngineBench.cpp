#include "bench/BenchBehavior.h"

#include <benchmark/benchmark.h>

namespace {

// One deliberation and one execution per cycle on a tree of about fifty options
// with three analyzers attached at several levels.
void BM_DeliberateAndExecute(benchmark::State& state) {
  BenchBehavior bench;
  if (!bench.ready()) {
    state.SkipWithError("no temporary folder");
    return;
  }
  ZelBehavior& behavior = *bench.behavior;
  for (auto _ : state) {
    behavior.callDeliberator(ZelBehavior::CONTINUE_DELIBERATION);
    benchmark::DoNotOptimize(behavior.callExecutor());
  }
  if (behavior.lastExecutedOption == nullptr) state.SkipWithError("nothing was executed");
}

}  // namespace

BENCHMARK(BM_DeliberateAndExecute);
