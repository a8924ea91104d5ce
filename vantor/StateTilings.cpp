/*
 * Specialises a tiling group for state values by laying out one copy of the tiles. The index in
 * activeTiles is therefore the weight index itself, and the shift passed to the Tilings helpers is
 * 0.
 */
#include "vantor/StateTilings.h"

StateTilings::StateTilings(int nTilings, std::list<Types::TILINGS_VAR_STRUCT> const& vars)
    : Tilings(nTilings, vars) {}

StateTilings::StateTilings(State* state, FILE* file) : Tilings(0, std::list<Types::TILINGS_VAR_STRUCT>()) {
  this->state = state;
  load(file);
}

void StateTilings::create(State* layoutState) { layOut(layoutState, 1); }

// A tiling that does not cover the current state has -1 and gets no trace.
void StateTilings::accumulatingTraces(double value) {
  for (int tile : activeTiles) {
    if (tile != -1) markTrace(tile, value, true);
  }
}

void StateTilings::replacingTraces(double value) {
  for (int tile : activeTiles) {
    if (tile != -1) markTrace(tile, value, false);
  }
}

void StateTilings::storeActiveTiles() { storeTiles(0); }

double StateTilings::getStateValue() const { return activeSum(0); }

void StateTilings::storeEpisodeState() { recordEpisodeTiles(0); }
