/*
 * Declares the tiling group used for state values, with a shift of 0 throughout.
 */
#ifndef KIV_VANTOR_STATETILINGS_H
#define KIV_VANTOR_STATETILINGS_H

#include "vantor/Tilings.h"

// A tiling group with one weight per tile.
class StateTilings : public Tilings {
 public:
  StateTilings(int nTilings, std::list<Types::TILINGS_VAR_STRUCT> const& vars);
  StateTilings(State* state, FILE* file);

  // Discards earlier weights, traces and positions, and must run before values can be learned.
  virtual void create(State* state);
  virtual void accumulatingTraces(double value);
  virtual void replacingTraces(double value);
  virtual void storeActiveTiles();
  virtual double getStateValue() const;
  virtual void storeEpisodeState();
};

#endif
