/*
 * Manages the list of actions and chooses the active one from the values that a subclass returns
 * by getActionValue. The selection methods store their choice in activeAction and return its
 * value, or -1 and -DBL_MAX when nothing can be chosen. Saving and loading by name handle the
 * state and the action count here, then call the subclass's FILE* overload for the rest. These
 * file methods return true on failure.
 */
#include "vantor/ActionValueFunction.h"

#include <cfloat>
#include <cmath>
#include <cstdlib>

#include "vantor/BinaryFile.h"

ActionValueFunction::ActionValueFunction(State* state) : ValueFunction(state), nActions(0), activeAction(-1) {}

ActionValueFunction::~ActionValueFunction() { deleteActions(); }

void ActionValueFunction::deleteActions() {
  for (AbstractAction const* action : actions) {
    delete action;
  }
  actions.clear();
}

bool ActionValueFunction::save(std::string const& fileName) const {
  // Checked before fopen, because opening with "w+b" would empty an existing file.
  if (state == nullptr) {
    return true;
  }
  FILE* file = fopen(fileName.c_str(), "w+b");
  if (file == nullptr) {
    return true;
  }
  // Writes state, action count and body in the order load reads them; the first failure skips the
  // rest.
  bool failed = state->save(file) || BinaryFile::writeInt32(file, nActions) || save(file);
  // Buffered data may be written only at closing, so a failed fclose counts as a failed save.
  if (fclose(file) != 0) {
    failed = true;
  }
  return failed;
}

bool ActionValueFunction::load(std::string const& fileName) {
  FILE* file = fopen(fileName.c_str(), "rb");
  if (file == nullptr) {
    return true;
  }
  activeAction = -1;
  bool failed = loadState(file);
  if (!failed) {
    // The old actions are kept until the new state has been read.
    deleteActions();
    failed = loadActionCount(file) || load(file);
  }
  if (fclose(file) != 0) {
    failed = true;
  }
  return failed;
}

bool ActionValueFunction::loadActionCount(FILE* file) {
  int count = 0;
  nActions = 0;
  if (BinaryFile::readInt32(file, count) || count < 0 || count >= MAX_FILE_ACTIONS) {
    return true;
  }
  // The file holds only the number of actions, so the slots start as null and setAction can fill
  // them later.
  actions.assign(static_cast<std::size_t>(count), nullptr);
  nActions = count;
  return false;
}

void ActionValueFunction::registerAction(AbstractAction const* action) {
  actions.push_back(action);
  ++nActions;
}

void ActionValueFunction::unregisterAction(AbstractAction const* action) {
  for (std::size_t i = 0; i < actions.size(); ++i) {
    if (actions[i] == action) {
      unregisterAction(static_cast<int>(i));
      return;
    }
  }
}

void ActionValueFunction::unregisterAction(int index) {
  if (index < 0 || index >= nActions || index >= static_cast<int>(actions.size())) {
    return;
  }
  actions.erase(actions.begin() + index);
  // removeAction still needs the old nActions to find the weights of this action, so the count is
  // lowered last.
  removeAction(index);
  --nActions;
}

void ActionValueFunction::setAction(int index, AbstractAction const* action) {
  if (index < 0 || index >= nActions || index >= static_cast<int>(actions.size())) {
    return;
  }
  // The slot may still be null after a load, which delete accepts.
  delete actions[index];
  actions[index] = action;
}

int ActionValueFunction::drawIndex(int count) const {
  // Scales rand() to a fraction of 2^31 and then to the count: a draw of 1610612736 is 0.75, which
  // gives index 3 of 4. The checks below keep the result within range.
  int index = static_cast<int>(std::floor(rand() * (1.0 / 2147483648.0) * count));
  if (index > count - 1) {
    index = count - 1;
  }
  return index < 0 ? 0 : index;
}

double ActionValueFunction::noActionSelected() {
  activeAction = -1;
  return -DBL_MAX;
}

double ActionValueFunction::setGreedyActionIndex() {
  double best = -DBL_MAX;
  std::vector<int> ties;
  for (int i = 0; i < nActions; ++i) {
    double const v = getActionValue(i);
    if (v > best) {
      // A better value starts the list of ties afresh. Values 1, 3, 3 end with ties 1 and 2, and
      // one of them is drawn. A NaN matches neither test and is never chosen.
      ties.assign(1, i);
      best = v;
    } else if (v == best) {
      ties.push_back(i);
    }
  }
  if (ties.empty()) {
    return noActionSelected();
  }
  activeAction = ties[static_cast<std::size_t>(drawIndex(static_cast<int>(ties.size())))];
  return best;
}

double ActionValueFunction::setRandomActionIndex() {
  if (nActions <= 0) {
    return noActionSelected();
  }
  activeAction = drawIndex(nActions);
  return getActionValue(activeAction);
}

double ActionValueFunction::setSoftMaxActionIndex(double temperature) {
  if (nActions <= 0) {
    return noActionSelected();
  }
  softMaxValues.resize(static_cast<std::size_t>(nActions));
  double lo = DBL_MAX;
  double hi = -DBL_MAX;
  for (int i = 0; i < nActions; ++i) {
    double const v = getActionValue(i);
    softMaxValues[i] = v;
    if (v < lo) lo = v;
    if (v > hi) hi = v;
  }
  // Equal values would make the divisor zero, so that case draws uniformly instead.
  if (hi - lo != 0.0) {
    // Scaling by the spread makes the temperature independent of the size of the values. For
    // values 1 and 3 with temperature 0.5, t is 1, the exponentials are 1 and about 7.39, and the
    // shares about 12% and 88%.
    double const t = temperature * (hi - lo);
    double sum = 0.0;
    for (double& entry : softMaxValues) {
      entry = std::exp((entry - lo) / t);
      sum += entry;
    }
    double const r = rand();
    double mass = 0.0;
    // Preset to the last action in case rounding keeps the total mass from exceeding r.
    activeAction = nActions - 1;
    for (int i = 0; i < nActions; ++i) {
      mass += softMaxValues[i] / sum * 2147483647.0;
      if (mass > r) {
        activeAction = i;
        break;
      }
    }
  } else {
    activeAction = drawIndex(nActions);
  }
  return getActionValue(activeAction);
}
