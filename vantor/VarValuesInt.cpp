/*
 * Keeps an integer variable's range and stores it after the name; loading resets the value to the
 * midpoint.
 */
#include "vantor/VarValuesInt.h"

#include <cstdint>

#include "vantor/BinaryFile.h"

VarValuesInt::VarValuesInt(std::string const& name, int min, int max)
    : VarValues(name), value(midpoint(min, max)), min(min), max(max) {}

VarValuesInt::VarValuesInt(FILE* file) : value(0), min(0), max(0) { load(file); }

int VarValuesInt::midpoint(int min, int max) {
  // The sum is formed in 64 bits because two large ints would overflow; -3 and 0 give -1.
  return static_cast<int>((static_cast<std::int64_t>(min) + static_cast<std::int64_t>(max)) / 2);
}

bool VarValuesInt::save(FILE* file) const {
  return saveName(file) || BinaryFile::writeInt32(file, min) || BinaryFile::writeInt32(file, max);
}

bool VarValuesInt::load(FILE* file) {
  int lower = 0;
  int upper = 0;
  // The 8 bytes are the two bounds.
  if (loadName(file, 8) || BinaryFile::readInt32(file, lower) || BinaryFile::readInt32(file, upper)) {
    return true;
  }
  min = lower;
  max = upper;
  value = midpoint(min, max);
  return false;
}
