#include "analyzer/AnalyzerManager.h"
#include "analyzer/AnalyzerPool.h"
#include "worldmodel/Situation.h"
#include "worldmodel/WorldModel.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// Analyzer coefficients look their symbol up once per coefficient and cycle.
void BM_PoolDoubleSymbolLookup(benchmark::State& state) {
  AnalyzerPool pool;
  std::string const name = "PassActivationForIndirectFreeKick";
  for (auto _ : state) benchmark::DoNotOptimize(pool.getDoubleSymbolValue(name));
}

// An analyzer attached to many options is asked again and again for a situation
// it has already analysed; the repeated calls take the skip path.
void BM_CallAnalyzerSkipPath(benchmark::State& state) {
  AnalyzerPool pool;
  alignas(64) static unsigned char standIn[64];  // handed on, never read by the placeholders
  WorldModel const model;
  AnalyzerManager manager(pool, *reinterpret_cast<Formation const*>(standIn), model);
  manager.createAnalyzer(AnalyzerId::INTERCEPT);
  Situation const situation(1, 1, PLAY_ON);
  manager.callAnalyzer(AnalyzerId::INTERCEPT, AnalyzerId::DELIBERATOR, situation);
  for (auto _ : state) {
    manager.callAnalyzer(AnalyzerId::INTERCEPT, AnalyzerId::DELIBERATOR, situation);
  }
}

}  // namespace

BENCHMARK(BM_PoolDoubleSymbolLookup);
BENCHMARK(BM_CallAnalyzerSkipPath);
