/*
 * Saves and loads a state-value function by file name, with the state first and the function's own
 * data after it. True means failure.
 */
#include "vantor/StateValueFunction.h"

StateValueFunction::StateValueFunction(State* state) : ValueFunction(state) {}

bool StateValueFunction::save(std::string const& fileName) const {
  if (state == nullptr) {
    return true;
  }
  FILE* file = fopen(fileName.c_str(), "w+b");
  if (file == nullptr) {
    return true;
  }
  bool failed = state->save(file) || save(file);
  // Buffered data may only reach the file here, so a failed close counts as a failed save.
  if (fclose(file) != 0) {
    failed = true;
  }
  return failed;
}

bool StateValueFunction::load(std::string const& fileName) {
  FILE* file = fopen(fileName.c_str(), "rb");
  if (file == nullptr) {
    return true;
  }
  bool failed = loadState(file) || load(file);
  if (fclose(file) != 0) {
    failed = true;
  }
  return failed;
}
