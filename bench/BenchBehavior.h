#ifndef KIV_BENCH_BENCHBEHAVIOR_H
#define KIV_BENCH_BENCHBEHAVIOR_H

#include "behavior/ZelBehavior.h"
#include "worldmodel/WorldModel.h"

#include <memory>
#include <string>

// Player 7 on the left with the shipped formation (benchShippedFormation) and a
// behaviour engine on the benchmarks' tree: four branches of three groups of three basic options
// (53 options), the analyzers and coefficients on the inner nodes, the three
// attached analyzers reduced to the framework's path. Standard output is quiet
// while it is built and taken down.
class BenchBehavior {
public:
  BenchBehavior();
  ~BenchBehavior();
  BenchBehavior(BenchBehavior const&) = delete;
  BenchBehavior& operator=(BenchBehavior const&) = delete;

  // False when the engine could not be built; nothing else is set then.
  bool ready() const { return behavior != nullptr; }

  std::unique_ptr<WorldModel> model;
  std::unique_ptr<ZelBehavior> behavior;

private:
  std::string root;
};

#endif
