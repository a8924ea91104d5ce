/*
 * Supplies the shared sources of initial weights and manages the owned state, which is created on
 * loading if absent.
 */
#include "vantor/ValueFunction.h"

#include <cfloat>
#include <cstdlib>

double ValueFunction::value = 0.0;
double ValueFunction::minValue = -0.5;
double ValueFunction::maxValue = 0.5;

double ValueFunction::getValue() { return value; }

double ValueFunction::getRandomValue() {
  // With the default bounds a draw of 0 gives -0.5 and half the range gives 0.
  return minValue + rand() * (1.0 / 2147483648.0) * (maxValue - minValue);
}

ValueFunction::ValueFunction(State* state)
    : state(state),
      initFunction(&ValueFunction::getValue),
      minWeight(-DBL_MAX),
      maxWeight(DBL_MAX),
      storeEpisode(false),
      loadFailed(false) {}

ValueFunction::~ValueFunction() { delete state; }

bool ValueFunction::loadState(FILE* file) {
  if (state == nullptr) {
    state = new State();
  }
  return state->load(file);
}
