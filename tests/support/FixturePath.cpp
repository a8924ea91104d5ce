/*
 * Joins KIV_FIXTURE_DIR and a relative path, and returns the result even when stat fails and a
 * test failure is recorded.
 */
#include "support/FixturePath.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

std::string fixturePath(std::string const& relative) {
  std::string path = std::string(KIV_FIXTURE_DIR) + "/" + relative;
  struct stat info {};
  if (stat(path.c_str(), &info) != 0) {
    ADD_FAILURE() << "fixture not found: " << path << " (set KIV_FIXTURE_DIR)";
  }
  return path;
}
