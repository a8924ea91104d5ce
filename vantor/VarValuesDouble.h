/*
 * Declares a real variable whose record holds a name and two bounds.
 */
#ifndef KIV_VANTOR_VARVALUESDOUBLE_H
#define KIV_VANTOR_VARVALUESDOUBLE_H

#include "vantor/VarValues.h"

// Real-valued state variable (tile coding, neural networks).
class VarValuesDouble : public VarValues {
 public:
  double value;
  double min;
  double max;

  VarValuesDouble(std::string const& name, double min, double max);
  // A failed load is not reported here; the range then stays 0 to 0.
  explicit VarValuesDouble(FILE* file);
  bool save(FILE* file) const override;
  bool load(FILE* file) override;
};

#endif
