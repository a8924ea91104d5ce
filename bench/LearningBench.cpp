#include "plugins/learning/DribbleLearnerData.h"
#include "plugins/learning/RLInterface.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

char const* const NAMES[] = {"dribbleStdSlow", "dribbleStdFast", "dribbleHeteroFast"};

// Runs a piece of code with the standard output thrown away (the file readers talk).
template <typename Code>
void quietly(Code code) {
  std::fflush(stdout);
  int const saved = dup(1);
  FILE* sink = std::fopen("/dev/null", "w");
  if (sink != nullptr) dup2(fileno(sink), 1);
  code();
  std::fflush(stdout);
  if (saved >= 0) {
    dup2(saved, 1);
    close(saved);
  }
  if (sink != nullptr) std::fclose(sink);
}

// The untrained data of the three learners in a directory of its own.
class GeneratedData {
public:
  GeneratedData() {
    char pattern[] = "/tmp/kivbench-XXXXXX";
    if (mkdtemp(pattern) == nullptr) return;
    dir = pattern;
    quietly([this] {
      for (int i = 0; i < 3; ++i) {
        std::string const base = dir + "/" + NAMES[i];
        DribbleLearnerData::writeNewFiles(static_cast<DribbleLearnerData::Learner>(i), base + ".vf", base + ".ma");
      }
    });
  }
  ~GeneratedData() {
    for (char const* name : NAMES) {
      std::remove((dir + "/" + name + ".vf").c_str());
      std::remove((dir + "/" + name + ".ma").c_str());
    }
    rmdir(dir.c_str());
  }
  std::string dir;
};

GeneratedData& data() {
  static GeneratedData theData;
  return theData;
}

// What every player does at start-up: load the three value functions (about 70 MB).
void BM_RLInterfaceInit(benchmark::State& state) {
  setenv("LEARNING_DIR", data().dir.c_str(), 1);
  for (auto _ : state) {
    quietly([] { RLInterface::instance()->init(); });
  }
}
BENCHMARK(BM_RLInterfaceInit)->Unit(benchmark::kMillisecond);

// The learned dribble's per-cycle question to the heterogeneous skill (1427 actions).
void BM_RLInterfaceHeteroQuery(benchmark::State& state) {
  setenv("LEARNING_DIR", data().dir.c_str(), 1);
  quietly([] { RLInterface::instance()->init(); });
  srand(1);
  for (auto _ : state) {
    double const x = rand() / 2147483648.0;
    benchmark::DoNotOptimize(RLInterface::instance()->getDribbleHeteroFastMetaAction(
        x - 0.5, x, 0.8 * x, 0.4 * x, 360.0 * x, 0.2 - 0.4 * x, 0.8 + 0.5 * x));
  }
}
BENCHMARK(BM_RLInterfaceHeteroQuery);

}  // namespace
