#ifndef KIV_FUZZ_FUZZSUPPORT_H
#define KIV_FUZZ_FUZZSUPPORT_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Pieces shared by the fuzz targets. A target writes no fixed path, opens no
// socket and prints nothing per input.

// Sends std::cout, std::cerr and std::clog to a stream that drops everything.
void silenceStandardStreams();

// A file of this process that lives in memory (memfd); readers that take a file
// name open it by path(). One per process, rewritten for every input.
class MemoryFile {
public:
  MemoryFile();
  ~MemoryFile();
  MemoryFile(MemoryFile const&) = delete;
  MemoryFile& operator=(MemoryFile const&) = delete;

  // Replaces the content by the given bytes.
  void write(std::uint8_t const* data, std::size_t size);
  void write(std::string const& text) { write(reinterpret_cast<std::uint8_t const*>(text.data()), text.size()); }
  std::string const& path() const { return path_; }

private:
  int fd_;
  std::string path_;
};

// A fresh directory below the system's temporary folder for this process,
// removed with its content when the object goes.
class ProcessTempDir {
public:
  ProcessTempDir();
  ~ProcessTempDir();
  ProcessTempDir(ProcessTempDir const&) = delete;
  ProcessTempDir& operator=(ProcessTempDir const&) = delete;

  std::string const& path() const { return path_; }

private:
  std::string path_;
};

// The input as text lines: a server datagram per line, at most `limit` of them.
std::vector<std::string> linesOf(std::uint8_t const* data, std::size_t size, std::size_t limit);

#endif
