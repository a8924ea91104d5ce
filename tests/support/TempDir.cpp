/*
 * Makes a uniquely named directory, reads and writes files below it, and deletes the whole tree at
 * the end. Failure to make the directory throws, while failures in write() and read() mark the
 * running test as failed and return normally.
 */
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>
#include <ftw.h>

namespace {

// remove() deletes files and empty folders alike; a result other than 0 ends the tree walk.
int removeEntry(char const* path, struct stat const*, int, FTW*) { return remove(path); }

}  // namespace

TempDir::TempDir() {
  char const* base = std::getenv("TMPDIR");
  std::string pattern = std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/kivtest-XXXXXX";
  // mkdtemp() replaces the X's in place, so it needs a writable, NUL-terminated buffer.
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  if (mkdtemp(name.data()) == nullptr) {
    throw std::runtime_error("cannot make a temporary directory from " + pattern + ": " + std::strerror(errno));
  }
  path_ = name.data();
}

// FTW_DEPTH visits a folder after its content, when it can be removed. FTW_PHYS does not follow
// links, so their targets outside the directory stay.
TempDir::~TempDir() { nftw(path_.c_str(), removeEntry, 16, FTW_DEPTH | FTW_PHYS); }

std::string TempDir::write(std::string const& relative, std::string const& content) const {
  std::string full = path_ + "/" + relative;
  // For "a/b/c.txt" this makes "a", then "a/b"; a folder that exists already is fine.
  for (std::size_t slash = relative.find('/'); slash != std::string::npos; slash = relative.find('/', slash + 1)) {
    std::string folder = path_ + "/" + relative.substr(0, slash);
    if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
      ADD_FAILURE() << "cannot make " << folder << ": " << std::strerror(errno);
      return full;
    }
  }
  std::ofstream out(full, std::ios::binary | std::ios::trunc);
  out << content;
  // Closing flushes the buffer, so the check below also sees late write errors.
  out.close();
  if (!out) ADD_FAILURE() << "cannot write " << full;
  return full;
}

std::string TempDir::read(std::string const& relative) const {
  std::string full = path_ + "/" + relative;
  std::ifstream in(full, std::ios::binary);
  if (!in) {
    ADD_FAILURE() << "cannot read " << full;
    return "";
  }
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

bool TempDir::exists(std::string const& relative) const {
  struct stat info {};
  return stat((path_ + "/" + relative).c_str(), &info) == 0;
}
