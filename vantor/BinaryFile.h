#ifndef KIV_VANTOR_BINARYFILE_H
#define KIV_VANTOR_BINARYFILE_H

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// Field readers and writers of value-function files: host byte order, int32 and
// float64. Like every save and load of the library they return true on failure.
// Counts read from a file are checked against the bytes left in it, and arrays
// grow only as their bytes arrive, so a hostile count never sizes an allocation.
class BinaryFile {
 public:
  static bool writeInt32(FILE* file, int value);
  static bool writeDouble(FILE* file, double value);
  static bool writeBytes(FILE* file, void const* data, std::size_t size);
  static bool writeInts(FILE* file, std::vector<int> const& values);
  static bool writeDoubles(FILE* file, std::vector<double> const& values);

  static bool readInt32(FILE* file, int& value);
  static bool readDouble(FILE* file, double& value);
  static bool readBytes(FILE* file, void* data, std::size_t size);
  static bool readString(FILE* file, std::string& text, std::int64_t length);
  static bool readInts(FILE* file, std::vector<int>& values, std::int64_t count);
  static bool readDoubles(FILE* file, std::vector<double>& values, std::int64_t count);

  // Bytes between the read position and the end of the file; -1 when unknown.
  static std::int64_t bytesLeft(FILE* file);
  // True when `count` records of `recordBytes` each cannot be in the rest of the file.
  static bool exceedsFile(FILE* file, std::int64_t count, std::int64_t recordBytes);
};

#endif
