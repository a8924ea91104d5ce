/*
 * Tests a file name by a list of allowed characters: "4-3-3.dat" passes, while "a..b", "-x" and
 * "dir/x" are refused.
 */
#include "formation/FileNameCheck.h"

namespace {

bool isPlainCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
         c == '_' || c == '-';
}

}  // namespace

bool isPlainFileName(std::string const& name) {
  if (name.empty() || name[0] == '-') return false;
  if (name.find("..") != std::string::npos) return false;
  for (char c : name) {
    if (!isPlainCharacter(c)) return false;
  }
  return true;
}
