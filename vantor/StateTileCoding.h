/*
 * Offers tile coding through the state-value interface. Groups are added with registerTiling or
 * read from a file, and the state-value calls then run over all of them. Overrides settle the
 * calls that both bases declare.
 */
#ifndef KIV_VANTOR_STATETILECODING_H
#define KIV_VANTOR_STATETILECODING_H

#include <string>

#include "vantor/StateTilings.h"
#include "vantor/StateValueFunction.h"
#include "vantor/TileCoding.h"

// Tile-coded state values over groups of StateTilings.
class StateTileCoding : public StateValueFunction, public TileCoding {
 public:
  // Starts without groups, so the value is 0.0 until one is registered.
  explicit StateTileCoding(State* state);
  explicit StateTileCoding(std::string const& fileName);

  void initWeights(Types::InitFunction function) override;
  void initEligibilityTraces() override;
  void updateWeights(double alpha, double delta) override;
  void updateEligibilityTraces(double gamma, double lambda) override;
  void accumulatingTraces(double value) override;
  void replacingTraces(double value) override;
  void checkWeightLimit() override;
  double getMinWeight() const override;
  double getAvgWeight(bool absolute) const override;
  double getMaxWeight() const override;
  void setState() override;
  void storeState() override;
  void initEpisodeStateHistory() override;
  void valueEpisode(double value) override;
  using StateValueFunction::load;
  using StateValueFunction::save;
  bool save(FILE* file) const override;
  bool load(FILE* file) override;
  double getStateValue() const override;

  // Takes ownership of the group and lays it out over this object's state; null is ignored.
  virtual void registerTiling(StateTilings* group);

 private:
  // Adds the active tiles of all groups to their episode histories, if storeEpisode is set.
  void storeEpisodeTiles();
};

#endif
