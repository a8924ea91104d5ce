#ifndef KIV_TESTS_TEMPDIR_H
#define KIV_TESTS_TEMPDIR_H

#include <string>

// A fresh, empty directory below $TMPDIR (or /tmp), removed with all its
// content when the object goes. Suits a working directory of a program under test.
//
//   TempDir dir;
//   dir.write("player.conf", "teamName Velmora\n");
//   ProcessRunner player(KIV_PLAYER_PATH, {}, {dir.path()});
class TempDir {
 public:
  TempDir();  // throws std::runtime_error when no directory can be made
  ~TempDir();
  TempDir(TempDir const&) = delete;
  TempDir& operator=(TempDir const&) = delete;

  std::string const& path() const { return path_; }
  // Writes 'content' to 'relative' (sub-folders are made) and returns the full path;
  // fails the test when it cannot.
  std::string write(std::string const& relative, std::string const& content) const;
  // The content of a file in the directory; empty and a test failure when unreadable.
  std::string read(std::string const& relative) const;
  bool exists(std::string const& relative) const;

 private:
  std::string path_;
};

#endif
