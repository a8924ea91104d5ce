#ifndef KIV_VANTOR_ACTIONTILINGS_H
#define KIV_VANTOR_ACTIONTILINGS_H

#include "vantor/Tilings.h"

// A tiling group with one weight per tile and action; action a's copy of a tile
// lies a * nTilings above action 0's.
class ActionTilings : public Tilings {
 public:
  int nActions;

  ActionTilings(int nTilings, std::list<Types::TILINGS_VAR_STRUCT> const& vars);
  ActionTilings(State* state, int nActions, FILE* file);

  bool load(FILE* file) override;

  virtual void create(State* state, int nActions);
  virtual void accumulatingTraces(double value, int action);
  virtual void replacingTraces(double value, int action);
  virtual void storeActiveTiles(int action);
  virtual double getActionValue(int action) const;
  virtual void storeEpisodeState(int action);
  virtual void setActionValue(int action, double value);
  virtual void setActiveActionValue(int action, double value);
  virtual bool removeAction(int action);

 private:
  bool isAction(int action) const;
  void replacingSparseTraces(double value, int action);
};

#endif
