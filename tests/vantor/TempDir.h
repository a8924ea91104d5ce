#ifndef KIV_TESTS_VANTOR_TEMPDIR_H
#define KIV_TESTS_VANTOR_TEMPDIR_H

#include <string>
#include <vector>

// A fresh directory below the system's temporary folder, removed with its files.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(TempDir const&) = delete;
  TempDir& operator=(TempDir const&) = delete;

  std::string path(std::string const& name) const;
  void write(std::string const& name, std::string const& bytes) const;
  std::string read(std::string const& name) const;

 private:
  std::string dir;
};

// Bytes of int32 and float64 fields in host order, for building files.
std::string int32Bytes(int value);
std::string doubleBytes(double value);

#endif
