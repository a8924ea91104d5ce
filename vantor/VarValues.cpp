/*
 * Stores a variable's name as a length followed by its characters, for use in the records of the
 * concrete kinds.
 */
#include "vantor/VarValues.h"

#include "vantor/BinaryFile.h"

VarValues::VarValues(std::string const& name) : name(name) {}

VarValues::~VarValues() = default;

bool VarValues::saveName(FILE* file) const {
  return BinaryFile::writeInt32(file, static_cast<int>(name.size())) ||
         BinaryFile::writeBytes(file, name.data(), name.size());
}

bool VarValues::loadName(FILE* file, std::int64_t boundsBytes) {
  int length = 0;
  // The length is checked together with the bounds that follow, before any character is read; a
  // failure keeps the old name.
  if (BinaryFile::readInt32(file, length) || length < 0 ||
      BinaryFile::exceedsFile(file, static_cast<std::int64_t>(length) + boundsBytes, 1)) {
    return true;
  }
  std::string text;
  if (BinaryFile::readString(file, text, length)) {
    return true;
  }
  name = text;
  return false;
}
