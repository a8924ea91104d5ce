/*
 * Reads and writes the numbers and arrays of a binary file, returning true on failure and false on
 * success throughout. Array reads pass through readArray, which compares the requested count with
 * the bytes left before it allocates. Values are stored in the byte order and format of the
 * machine.
 */
#include "vantor/BinaryFile.h"

#include <cstdint>
#include <limits>

namespace {

// Elements read per piece when an array grows from the file.
const std::int64_t READ_CHUNK = 65536;

template <typename T>
bool readArray(FILE* file, std::vector<T>& values, std::int64_t count) {
  values.clear();
  if (count < 0 || BinaryFile::exceedsFile(file, count, static_cast<std::int64_t>(sizeof(T)))) {
    return true;
  }
  // A count that the file can hold is allocated once; from a stream of unknown
  // size the array grows only as its bytes arrive.
  if (BinaryFile::bytesLeft(file) >= 0) values.reserve(static_cast<std::size_t>(count));
  std::int64_t done = 0;
  while (done < count) {
    // Limits each step to one chunk: 150000 elements are read as 65536, 65536 and 18928.
    std::int64_t const piece = count - done < READ_CHUNK ? count - done : READ_CHUNK;
    values.resize(static_cast<std::size_t>(done + piece));
    std::size_t const got = fread(values.data() + done, sizeof(T), static_cast<std::size_t>(piece), file);
    if (got != static_cast<std::size_t>(piece)) {
      // Drops the elements that were never filled, so the array holds just what was read.
      values.resize(static_cast<std::size_t>(done) + got);
      return true;
    }
    done += piece;
  }
  return false;
}

}  // namespace

bool BinaryFile::writeBytes(FILE* file, void const* data, std::size_t size) {
  // A size of zero succeeds without touching data, which may be null for an empty vector.
  return size != 0 && fwrite(data, 1, size, file) != size;
}

bool BinaryFile::writeInt32(FILE* file, int value) {
  // The copy fixes the field at four bytes whatever the size of int.
  std::int32_t const field = value;
  return writeBytes(file, &field, sizeof field);
}

bool BinaryFile::writeDouble(FILE* file, double value) { return writeBytes(file, &value, sizeof value); }

bool BinaryFile::writeInts(FILE* file, std::vector<int> const& values) {
  for (int value : values) {
    if (writeInt32(file, value)) {
      return true;
    }
  }
  return false;
}

bool BinaryFile::writeDoubles(FILE* file, std::vector<double> const& values) {
  return writeBytes(file, values.data(), values.size() * sizeof(double));
}

bool BinaryFile::readBytes(FILE* file, void* data, std::size_t size) {
  return size != 0 && fread(data, 1, size, file) != size;
}

bool BinaryFile::readInt32(FILE* file, int& value) {
  std::int32_t field = 0;
  if (readBytes(file, &field, sizeof field)) {
    return true;
  }
  // Assigned only after a full read, so the caller's value survives a failure.
  value = field;
  return false;
}

bool BinaryFile::readDouble(FILE* file, double& value) { return readBytes(file, &value, sizeof value); }

bool BinaryFile::readString(FILE* file, std::string& text, std::int64_t length) {
  std::vector<char> bytes;
  bool const failed = readArray(file, bytes, length);
  // The text is replaced even on failure, by whatever part was read.
  text.assign(bytes.begin(), bytes.end());
  return failed;
}

bool BinaryFile::readInts(FILE* file, std::vector<int>& values, std::int64_t count) {
  // readArray fills the ints directly from the file, which works only if both types have the same
  // size.
  static_assert(sizeof(int) == sizeof(std::int32_t), "int32 fields are read as int");
  return readArray(file, values, count);
}

bool BinaryFile::readDoubles(FILE* file, std::vector<double>& values, std::int64_t count) {
  return readArray(file, values, count);
}

// Measures by seeking to the end and back, so the reading position is unchanged on success. The
// result is -1 when the stream cannot seek, and 0 when the position lies beyond the end.
std::int64_t BinaryFile::bytesLeft(FILE* file) {
  off_t const position = ftello(file);
  if (position < 0 || fseeko(file, 0, SEEK_END) != 0) {
    return -1;
  }
  off_t const end = ftello(file);
  if (fseeko(file, position, SEEK_SET) != 0) {
    return -1;
  }
  return end < position ? 0 : static_cast<std::int64_t>(end - position);
}

bool BinaryFile::exceedsFile(FILE* file, std::int64_t count, std::int64_t recordBytes) {
  if (count < 0) {
    return true;
  }
  std::int64_t const left = bytesLeft(file);
  if (left < 0) {
    return false;  // unknown size: arrays still grow only as bytes arrive
  }
  // Guards the product below against overflow: with 8-byte records, counts above
  // 1152921504606846975 are rejected here.
  if (recordBytes > 0 && count > std::numeric_limits<std::int64_t>::max() / recordBytes) {
    return true;
  }
  // With 100 bytes left, 12 records of 8 bytes fit, while 13 need 104 and do not.
  return count * recordBytes > left;
}
