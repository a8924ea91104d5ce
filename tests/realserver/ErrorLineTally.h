#ifndef KIV_TESTS_REALSERVER_ERRORLINETALLY_H
#define KIV_TESTS_REALSERVER_ERRORLINETALLY_H

#include <map>
#include <string>
#include <vector>

// Counts the lines that players wrote to their standard error stream, by kind:
// the line's text with every number replaced by "N", so that
//   "EE: player(7) function(kick) : Kick not possible !!! Player-Ball Dist = 1.56707"
// is of the kind "EE: player(N) function(kick) : Kick not possible !!! Player-Ball Dist = N".
// A line that starts with a blank continues the line before it and is not counted.
class ErrorLineTally {
 public:
  static std::string kindOf(std::string const& line);

  // Adds every line of one player's error output, counted for 'group' (a side).
  void add(std::string const& errorOutput, std::string const& group);

  // kind -> group -> count
  std::map<std::string, std::map<std::string, int>> const& counts() const { return counts_; }
  int total(std::string const& kind) const;
  // A table for the test's output: one line per kind with the count per group.
  std::string describe() const;

 private:
  std::map<std::string, std::map<std::string, int>> counts_;
};

#endif
