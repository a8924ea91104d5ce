/*
 * Gives each test object its own scratch directory, deleted with its contents on destruction, and
 * turns numbers into the raw bytes that tests join into files.
 */
#include "TempDir.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "vantor-test-XXXXXX").string();
  std::vector<char> buffer(pattern.begin(), pattern.end());
  // mkdtemp replaces the X's in place, so it needs a writable, null-terminated copy.
  buffer.push_back('\0');
  char* made = mkdtemp(buffer.data());
  if (made == nullptr) {
    ADD_FAILURE() << "cannot create a temporary directory";
    // dir stays empty, which keeps the destructor from removing anything.
    return;
  }
  dir = made;
}

TempDir::~TempDir() {
  if (!dir.empty()) {
    // The overload with an error code is used since a destructor must not throw when removal
    // fails.
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
  }
}

std::string TempDir::path(std::string const& name) const { return dir + "/" + name; }

void TempDir::write(std::string const& name, std::string const& bytes) const {
  std::ofstream out(path(name), std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string TempDir::read(std::string const& name) const {
  std::ifstream in(path(name), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string int32Bytes(int value) {
  std::int32_t const field = value;
  char bytes[sizeof field];
  std::memcpy(bytes, &field, sizeof field);
  return std::string(bytes, sizeof bytes);
}

std::string doubleBytes(double value) {
  char bytes[sizeof value];
  std::memcpy(bytes, &value, sizeof value);
  return std::string(bytes, sizeof bytes);
}
