/*
 * Adds a single value per current state to ValueFunction, and file access by name.
 */
#ifndef KIV_VANTOR_STATEVALUEFUNCTION_H
#define KIV_VANTOR_STATEVALUEFUNCTION_H

#include "vantor/ValueFunction.h"

// Values of states.
class StateValueFunction : public ValueFunction {
 public:
  explicit StateValueFunction(State* state);

  using ValueFunction::load;
  using ValueFunction::save;
  // Fails without a state to write.
  bool save(std::string const& fileName) const override;
  bool load(std::string const& fileName) override;

  virtual double getStateValue() const = 0;
};

#endif
