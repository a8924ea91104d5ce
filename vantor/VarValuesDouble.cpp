/*
 * Keeps a real variable's range and writes it after the name; the value itself is not stored but
 * reset to the midpoint.
 */
#include "vantor/VarValuesDouble.h"

#include "vantor/BinaryFile.h"

VarValuesDouble::VarValuesDouble(std::string const& name, double min, double max)
    : VarValues(name), value((min + max) * 0.5), min(min), max(max) {}

VarValuesDouble::VarValuesDouble(FILE* file) : value(0.0), min(0.0), max(0.0) { load(file); }

bool VarValuesDouble::save(FILE* file) const {
  return saveName(file) || BinaryFile::writeDouble(file, min) || BinaryFile::writeDouble(file, max);
}

bool VarValuesDouble::load(FILE* file) {
  double lower = 0.0;
  double upper = 0.0;
  // The 16 bytes are the two bounds. If reading them fails, the old range and value remain.
  if (loadName(file, 16) || BinaryFile::readDouble(file, lower) || BinaryFile::readDouble(file, upper)) {
    return true;
  }
  min = lower;
  max = upper;
  value = (min + max) * 0.5;
  return false;
}
