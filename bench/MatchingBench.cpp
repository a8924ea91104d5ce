/*
 * Times the minimum-weight bipartite matching on one fixed 22 by 22 distance matrix under two
 * bounds.
 */
#include "worldmodel/Matching.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

namespace {

// Distances between 22 seen and 22 modelled players, a few beyond the bound.
std::vector<std::vector<double>> playerDistances(unsigned seed) {
  // The fixed seed gives both bounds the same matrix.
  std::mt19937 random(seed);
  std::uniform_real_distribution<double> distance(0.0, 120.0);
  std::vector<std::vector<double>> weights(22, std::vector<double>(22));
  for (auto& row : weights) {
    for (double& weight : row) weight = distance(random);
  }
  return weights;
}

void BM_Matching22x22(benchmark::State& state) {
  std::vector<std::vector<double>> const weights = playerDistances(42);
  double const bound = static_cast<double>(state.range(0));
  std::vector<int> match(weights.size() + 1);
  for (auto _ : state) {
    benchmark::DoNotOptimize(Matching::minWeightBipartiteMatching(weights, bound, match.data()));
    benchmark::ClobberMemory();
  }
}

}  // namespace

// Distances stay below 120, so a bound of 200 excludes no pair, while 60 puts about half of them
// beyond it.
BENCHMARK(BM_Matching22x22)->Arg(200)->Arg(60);
