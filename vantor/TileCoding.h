#ifndef KIV_VANTOR_TILECODING_H
#define KIV_VANTOR_TILECODING_H

#include <cstdio>
#include <functional>
#include <list>

#include "vantor/Tilings.h"
#include "vantor/Types.h"

// Tile-coded approximator: the value is the sum of the active tiles' weights of
// all tiling groups, which it owns and to which it forwards every operation.
class TileCoding {
 public:
  std::list<Tilings*> tilings;
  int nTilingsTotal;

  TileCoding();
  virtual ~TileCoding();
  TileCoding(TileCoding const&) = delete;
  TileCoding& operator=(TileCoding const&) = delete;

  virtual void initWeights(Types::InitFunction function);
  virtual void initEligibilityTraces();
  virtual void updateWeights(double alpha, double delta);
  virtual void updateEligibilityTraces(double gamma, double lambda);
  virtual void setTraceStorage(Types::TRACE_STORAGE storage);
  virtual void accumulatingTraces(double value) = 0;
  virtual void replacingTraces(double value) = 0;
  virtual double getMinWeight() const;
  virtual double getAvgWeight(bool absolute) const;
  virtual double getMaxWeight() const;
  virtual void setState();
  virtual void initEpisodeStateHistory();
  virtual void valueEpisode(double value);
  virtual bool save(FILE* file) const;
  virtual bool load(FILE* file) = 0;
  virtual void freeMemory();

 protected:
  void appendGroup(Tilings* group);
  void checkGroupWeightLimits(double min, double max);
  // Reads the group count and that many groups made by `makeGroup`; a group
  // whose record fails is dropped and ends the load.
  bool loadGroups(FILE* file, std::function<Tilings*()> const& makeGroup);
};

#endif
