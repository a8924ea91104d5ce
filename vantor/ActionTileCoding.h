/*
 * Combines two bases: ActionValueFunction owns the actions and selects the active one, while
 * TileCoding holds the groups of tilings. The overrides direct the value function interface to the
 * tiling side. Actions are registered before tilings, since a group takes its size from the action
 * count at that moment.
 */
#ifndef KIV_VANTOR_ACTIONTILECODING_H
#define KIV_VANTOR_ACTIONTILECODING_H

#include <string>

#include "vantor/ActionTilings.h"
#include "vantor/ActionValueFunction.h"
#include "vantor/TileCoding.h"

// Tile-coded action values over groups of ActionTilings.
class ActionTileCoding : public ActionValueFunction, public TileCoding {
 public:
  explicit ActionTileCoding(State* state);
  // The outcome of the load is left in loadFailed.
  explicit ActionTileCoding(std::string const& fileName);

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
  using ActionValueFunction::load;
  using ActionValueFunction::save;
  bool save(FILE* file) const override;
  bool load(FILE* file) override;
  double getActionValue(int action) const override;
  void removeAction(int action) override;

  // A null group is ignored.
  virtual void registerTiling(ActionTilings* group);
  // Sets the value in every weight of the action, not only at the active tiles.
  virtual void setActionValue(int action, double value);

 private:
  void storeEpisodeTiles();
};

#endif
