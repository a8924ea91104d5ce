/*
 * Extends a tiling group by an action dimension. The base class finds the active tiles for action
 * 0, and the methods here add action * nTilings to reach the copy for another action. Within a
 * block of nTilings * nActions weights the tiling is therefore the fastest digit and the action
 * the next. An entry of -1 in activeTiles means no tile and is skipped before the offset is added,
 * since the sum could look like a valid index.
 */
#include "vantor/ActionTilings.h"

#include <cfloat>
#include <iterator>

ActionTilings::ActionTilings(int nTilings, std::list<Types::TILINGS_VAR_STRUCT> const& vars)
    : Tilings(nTilings, vars), nActions(0) {}

ActionTilings::ActionTilings(State* state, int nActions, FILE* file)
    : Tilings(0, std::list<Types::TILINGS_VAR_STRUCT>()), nActions(nActions) {
  // The state and the action count are in place before load, which hands the count to loadRecord.
  this->state = state;
  load(file);
}

bool ActionTilings::isAction(int action) const { return action >= 0 && action < nActions; }

bool ActionTilings::load(FILE* file) { return loadRecord(file, nActions > 0 ? nActions : 0); }

void ActionTilings::create(State* layoutState, int actions) {
  nActions = actions > 0 ? actions : 0;
  layOut(layoutState, nActions);
}

void ActionTilings::accumulatingTraces(double value, int action) {
  if (!isAction(action)) return;
  for (int tile : activeTiles) {
    // The product is taken in 64 bits, so a large layout cannot overflow an int.
    if (tile != -1) markTrace(tile + static_cast<std::int64_t>(action) * nTilings, value, true);
  }
}

void ActionTilings::replacingTraces(double value, int action) {
  if (!isAction(action)) return;
  if (traceStorage == Types::SPARSE) {
    replacingSparseTraces(value, action);
    return;
  }
  for (int tile : activeTiles) {
    if (tile == -1) continue;
    // For each active tile the chosen action's trace is replaced and the copies for the other
    // actions are cleared.
    for (int a = 0; a < nActions; ++a) {
      std::int64_t const index = tile + static_cast<std::int64_t>(a) * nTilings;
      if (a == action) {
        markTrace(index, value, false);
      } else {
        clearTrace(index);
      }
    }
  }
}

// As above, but only the weights that carry a trace are visited: a weight's
// tiling is its index modulo nTilings, its action the next digit.
void ActionTilings::replacingSparseTraces(double value, int action) {
  for (auto entry = traceMap.begin(); entry != traceMap.end();) {
    // Splits the index into its digits. With 4 tilings and 3 actions, index 18 has tiling 2 and
    // action 1, and its tile for action 0 is 18 - 4 = 14, which is compared with activeTiles[2].
    std::int64_t const index = entry->first;
    std::size_t const tiling = static_cast<std::size_t>(index % nTilings);
    std::int64_t const traced = (index / nTilings) % nActions;
    bool const atActiveTile = tiling < activeTiles.size() && activeTiles[tiling] != -1 &&
                              index - traced * nTilings == activeTiles[tiling];
    // erase returns the following entry, so the loop goes on without touching the erased one.
    entry = atActiveTile && traced != action ? traceMap.erase(entry) : std::next(entry);
  }
  // Marking comes after the sweep, so the map gains no entries while it is being walked.
  for (int tile : activeTiles) {
    if (tile != -1) markTrace(tile + static_cast<std::int64_t>(action) * nTilings, value, false);
  }
}

void ActionTilings::storeActiveTiles(int action) {
  if (!isAction(action)) {
    // Clears the stored tiles, so that those of an earlier action are not taken for this one.
    storedTiles.assign(static_cast<std::size_t>(nTilings), -1);
    return;
  }
  storeTiles(static_cast<std::int64_t>(action) * nTilings);
}

double ActionTilings::getActionValue(int action) const {
  if (nTilings < 1) return 0.0;
  if (!hasWeights()) return DBL_MAX;
  return isAction(action) ? activeSum(static_cast<std::int64_t>(action) * nTilings) : 0.0;
}

void ActionTilings::storeEpisodeState(int action) {
  if (isAction(action)) recordEpisodeTiles(static_cast<std::int64_t>(action) * nTilings);
}

void ActionTilings::setActionValue(int action, double value) {
  if (!isAction(action) || !hasWeights()) return;
  std::int64_t const block = static_cast<std::int64_t>(nTilings) * nActions;
  // Each block covers all actions. With 2 tilings, 3 actions and action 1, the block size is 6 and
  // the weights written are 2, 3, 8, 9 and so on.
  for (std::int64_t base = 0; base < nWeights; base += block) {
    for (int t = 0; t < nTilings; ++t) {
      std::int64_t const index = base + static_cast<std::int64_t>(action) * nTilings + t;
      if (isWeight(index)) weights[static_cast<std::size_t>(index)] = value;
    }
  }
}

void ActionTilings::setActiveActionValue(int action, double value) {
  if (!isAction(action)) return;
  for (int tile : activeTiles) {
    std::int64_t const index = tile + static_cast<std::int64_t>(action) * nTilings;
    if (tile != -1 && isWeight(index)) weights[static_cast<std::size_t>(index)] = value;
  }
}

bool ActionTilings::removeAction(int action) {
  if (nActions <= 1 || !hasWeights() || !isAction(action)) return false;
  std::vector<double> kept;
  kept.reserve(weights.size());
  for (std::int64_t index = 0; index < nWeights; ++index) {
    // The filter must run while nActions is still the old count. With 2 tilings, 3 actions and 12
    // weights, removing action 1 drops 2, 3, 8 and 9 and keeps eight.
    if ((index / nTilings) % nActions != action) kept.push_back(weights[static_cast<std::size_t>(index)]);
  }
  --nActions;
  // The strides depend on the action count, so they are recomputed after it is lowered.
  computeStrides(nActions);
  for (int t = 0; t < nTilings; ++t) {
    for (int i = 0; i < nVars; ++i) offsets[t][i] = t * vars[static_cast<std::size_t>(i)].width;
  }
  // Tile positions found under the old strides no longer point to the same weights.
  forgetPositions();
  if (static_cast<std::size_t>(nWeights) == kept.size()) {
    weights.swap(kept);
  } else {
    // If the counts disagree, the group is left without weights rather than with values in the
    // wrong places.
    weights.clear();
    nWeights = 0;
  }
  return true;
}
