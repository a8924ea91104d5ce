#ifndef KIV_TESTS_REALSERVER_MODELERRORLOG_H
#define KIV_TESTS_REALSERVER_MODELERRORLOG_H

#include <map>
#include <string>
#include <vector>

// The world model's error tables as a player writes them (one table per
// fullstate message): model against ground truth, per player row the cells
// a (ball distance), b (distance to the true own position), c, d (x and y
// error), f, g, h, i; the ball row j, k (x and y error), l, m, n, o.
// An undefined value is written as the largest double.
class ModelErrorLog {
 public:
  struct Table {
    int simstep = -1;
    std::map<int, std::map<char, double>> players;  // by player id
    std::map<char, double> ball;
  };

  static ModelErrorLog parse(std::string const& text);

  std::vector<Table> const& tables() const { return tables_; }
  int mismatches() const { return mismatches_; }  // "EE Simstep mismatch" lines

  static bool isUndefined(double value) { return value > 1e100; }

 private:
  std::vector<Table> tables_;
  int mismatches_ = 0;
};

#endif
