/*
 * Joins the state-value interface to the lookup-table storage, so that a learner holding a
 * StateValueFunction can drive a table. The overrides settle which base answers each call that
 * both bases declare, and the using declarations keep overloads visible that the overrides would
 * otherwise hide.
 */
#ifndef KIV_VANTOR_STATELOOKUPTABLE_H
#define KIV_VANTOR_STATELOOKUPTABLE_H

#include <string>

#include "vantor/Types.h"
#include "vantor/LookupTable.h"
#include "vantor/StateValueFunction.h"

// State values in a lookup table: the current state's value is weights[activeIndex].
class StateLookupTable : public StateValueFunction, public LookupTable {
 public:
  // Lays the table out and initialises it at once.
  explicit StateLookupTable(State* state);
  // Both state pointers start null, and the outcome of the load is kept in loadFailed, which is
  // true on failure.
  explicit StateLookupTable(std::string const& fileName);

  void initWeights(Types::InitFunction function) override;
  void initEligibilityTraces() override;
  void updateWeights(double alpha, double delta) override;
  void updateEligibilityTraces(double gamma, double lambda) override;
  void accumulatingTraces(double value) override;
  void replacingTraces(double value) override;
  using LookupTable::checkWeightLimit;
  void checkWeightLimit() override;
  double getMinWeight() const override;
  double getAvgWeight(bool absolute) const override;
  double getMaxWeight() const override;
  void setState() override;
  // Runs storeActiveIndex and then storeEpisodeState; a subclass can replace either half alone.
  void storeState() override;
  void initEpisodeStateHistory() override;
  void valueEpisode(double value) override;
  using StateValueFunction::load;
  using StateValueFunction::save;
  bool save(FILE* file) const override;
  bool load(FILE* file) override;
  double getStateValue() const override;

  virtual void storeActiveIndex();
  virtual void storeEpisodeState();
};

#endif
