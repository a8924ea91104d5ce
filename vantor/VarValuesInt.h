#ifndef KIV_VANTOR_VARVALUESINT_H
#define KIV_VANTOR_VARVALUESINT_H

#include "vantor/VarValues.h"

// Integer state variable (lookup tables).
class VarValuesInt : public VarValues {
 public:
  int value;
  int min;
  int max;

  VarValuesInt(std::string const& name, int min, int max);
  explicit VarValuesInt(FILE* file);
  bool save(FILE* file) const override;
  bool load(FILE* file) override;

  // Midpoint of a range, truncated toward zero; exact for any int bounds.
  static int midpoint(int min, int max);
};

#endif
