/*
 * Gives fuzz targets muted standard streams, an in-memory input file, a temporary directory and a
 * splitter of input into lines. Both constructors abort when the system refuses the resource, so a
 * target that gets past them holds a usable path().
 */
#include "fuzz/FuzzSupport.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <streambuf>
#include <sys/mman.h>
#include <unistd.h>

namespace {

class NullBuffer : public std::streambuf {
protected:
  int overflow(int c) override { return traits_type::not_eof(c); }
  std::streamsize xsputn(char const*, std::streamsize count) override { return count; }
};

}  // namespace

void silenceStandardStreams() {
  // Never freed: destructors of other static objects still write at exit.
  static NullBuffer* const nullBuffer = new NullBuffer();
  std::cout.rdbuf(nullBuffer);
  std::cerr.rdbuf(nullBuffer);
  std::clog.rdbuf(nullBuffer);
}

MemoryFile::MemoryFile() : fd_(memfd_create("kiv-fuzz-input", 0)) {
  if (fd_ < 0) {
    std::perror("memfd_create");
    std::abort();
  }
  path_ = "/proc/self/fd/" + std::to_string(fd_);
}

MemoryFile::~MemoryFile() { close(fd_); }

void MemoryFile::write(std::uint8_t const* data, std::size_t size) {
  // Emptying first drops the tail of a longer earlier input: 4 bytes written after 10 leave 4, not
  // 10.
  if (ftruncate(fd_, 0) != 0) std::abort();
  std::size_t done = 0;
  while (done < size) {
    // One call may take fewer bytes than asked, so the loop goes on from done.
    ssize_t const written = pwrite(fd_, data + done, size - done, static_cast<off_t>(done));
    if (written <= 0) std::abort();
    done += static_cast<std::size_t>(written);
  }
}

ProcessTempDir::ProcessTempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "kiv-fuzz-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) {
    std::perror("mkdtemp");
    std::abort();
  }
  path_ = pattern;
}

ProcessTempDir::~ProcessTempDir() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

std::vector<std::string> linesOf(std::uint8_t const* data, std::size_t size, std::size_t limit) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  // With <= the text after the last newline counts as a line even when empty: "a\n" gives "a" and
  // "", and size 0 gives one empty line.
  while (start <= size && lines.size() < limit) {
    std::size_t end = start;
    while (end < size && data[end] != '\n') ++end;
    lines.emplace_back(reinterpret_cast<char const*>(data) + start, end - start);
    start = end + 1;
  }
  return lines;
}
