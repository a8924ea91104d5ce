#ifndef KIV_VANTOR_ACTIONLOOKUPTABLE_H
#define KIV_VANTOR_ACTIONLOOKUPTABLE_H

#include <string>

#include "vantor/Types.h"
#include "vantor/ActionValueFunction.h"
#include "vantor/LookupTable.h"

// Action values in a lookup table: each state's weights hold all actions side by
// side, action a of the current state at weights[activeIndex + a].
class ActionLookupTable : public ActionValueFunction, public LookupTable {
 public:
  explicit ActionLookupTable(State* state);
  explicit ActionLookupTable(std::string const& fileName);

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
  void storeState() override;
  void initEpisodeStateHistory() override;
  void valueEpisode(double value) override;
  using ActionValueFunction::load;
  using ActionValueFunction::save;
  bool save(FILE* file) const override;
  bool load(FILE* file) override;
  double getActionValue(int action) const override;
  void removeAction(int action) override;

  virtual void create();
  virtual void storeActiveIndex(int action);
  virtual void storeEpisodeState(int action);
  virtual void setActionValue(int action, double value);
  virtual void setActiveActionValue(int action, double value);

 private:
  // Weight index of an action in the current state; -1 when there is none.
  int entryIndex(int action) const;
};

#endif
