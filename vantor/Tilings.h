#ifndef KIV_VANTOR_TILINGS_H
#define KIV_VANTOR_TILINGS_H

#include <cstdint>
#include <cstdio>
#include <list>
#include <map>
#include <set>
#include <vector>

#include "vantor/State.h"
#include "vantor/Types.h"

// A tiling group: several displaced tilings of one grid over some double state
// variables. Every tiling has one active tile per state; weight index of a tile:
// tiling + sum of tile_i * strides[i] (action copies nTilings apart).
class Tilings {
 public:
  int nTilings;
  int nVars;
  Types::TRACE_STORAGE traceStorage;
  std::vector<Types::TILINGS_VAR_STRUCT> vars;
  std::vector<int> nTiles;
  std::vector<double> tileWidth;
  std::vector<int> strides;
  std::vector<int> activeTiles;
  std::vector<int> storedTiles;
  std::vector<std::vector<double>> offsets;
  int nWeights;
  std::vector<double> weights;
  std::vector<double> traceArray;
  std::map<int, double> traceMap;
  State* state;
  std::set<int> episodeHistory;

  Tilings(int nTilings, std::list<Types::TILINGS_VAR_STRUCT> const& vars);
  virtual ~Tilings();
  Tilings(Tilings const&) = delete;
  Tilings& operator=(Tilings const&) = delete;

  virtual void initWeights(Types::InitFunction function);
  virtual void initEligibilityTraces();
  virtual void updateWeights(double alpha, double delta);
  virtual void updateEligibilityTraces(double gamma, double lambda);
  virtual void checkWeightLimit(double min, double max);
  virtual double getMinWeight() const;
  virtual double getWeightSum(bool absolute, int& count) const;
  virtual double getMaxWeight() const;
  virtual void activateTiles();
  virtual void initEpisodeStateHistory();
  virtual void valueEpisode(double value);
  virtual bool save(FILE* file) const;
  virtual bool load(FILE* file);
  virtual void allocateMemory();
  virtual void allocateMemoryWeights();
  virtual void freeMemory();

  // Largest number of weights of a group.
  static const std::int64_t MAX_WEIGHTS = 2147483647;

 protected:
  bool hasWeights() const;
  bool isWeight(std::int64_t index) const;
  // Lays the group out for `copies` weights per tile (actions, or 1); a layout
  // beyond MAX_WEIGHTS leaves the group without weights.
  void layOut(State* state, std::int64_t copies);
  void computeStrides(std::int64_t copies);
  bool loadRecord(FILE* file, std::int64_t copies);
  void markTrace(std::int64_t index, double value, bool accumulate);
  void clearTrace(std::int64_t index);
  void forgetPositions();
  void storeTiles(std::int64_t shift);
  void recordEpisodeTiles(std::int64_t shift);
  double activeSum(std::int64_t shift) const;

 private:
  struct Variable {
    double value;
    double min;
    double max;
  };
  Variable variable(int i) const;
  void layOutVariable(int i);
  // Tile of variable i in tiling t; -1 when the tiling has no active tile.
  int tileOf(int t, int i) const;
  void sizeArrays();
};

#endif
