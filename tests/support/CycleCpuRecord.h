#ifndef KIV_TESTS_CYCLECPURECORD_H
#define KIV_TESTS_CYCLECPURECORD_H

#include <map>
#include <string>
#include <vector>

// The CPU time per cycle of each player of a match (CycleCpuSampler) as a text
// file, one line per player: its name, then its milliseconds of each cycle.
//   ours/player-3 0.412 0.398 1.207
// Reading skips lines without a name or with a value that is no finite
// number of zero or more; they are counted.
class CycleCpuRecord {
 public:
  using Players = std::map<std::string, std::vector<double>>;

  static std::string text(Players const& players);
  static CycleCpuRecord parse(std::string const& text);
  static CycleCpuRecord read(std::string const& path);

  Players const& players() const { return players_; }
  int unreadLines() const { return unreadLines_; }
  // Appends the cycles of `other`'s players to those of the same name.
  CycleCpuRecord& operator+=(CycleCpuRecord const& other);

 private:
  Players players_;
  int unreadLines_ = 0;
};

#endif
