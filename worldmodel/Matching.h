#ifndef KIV_WORLDMODEL_MATCHING_H
#define KIV_WORLDMODEL_MATCHING_H

#include <vector>

// Minimum-weight bipartite matching of rows to columns by successive shortest
// augmenting paths. Keeps no state between calls.
class Matching {
public:
  // One entry of a row's adjacency list. `weight` is the pair's reduced weight,
  // or -1.0 while the pair belongs to the matching.
  struct nodelist {
    int column;  // 1-based
    double weight;
    nodelist* next;
  };

  // Pairs whose weight is strictly below `bound` are admissible; the column count
  // is the first row's size, and an entry a shorter row lacks is not admissible.
  // Builds a matching with as many rows as possible and, among those, the smallest
  // total weight. match[0] = 0 and match[k] = 1-based column of row k - 1, or 0;
  // `match` must hold rows + 1 ints. Returns 1 when every row got a column (and
  // for no rows), else 0.
  static int minWeightBipartiteMatching(std::vector<std::vector<double>> const& weights,
                                        double bound, int* match);

  // Indexed binary min-heap of rows, all arrays 1-based: key[] the row distances,
  // heap[] the rows in heap order, pos[] each row's heap position (-1 once removed).
  static void upheap(int k, double* key, int* heap, int* pos);
  static void downheap(int k, double* key, int count, int* heap, int* pos);
  static void insert(int row, double* key, int& count, int* heap, int* pos);
  static int extract_min(double* key, int& count, int* heap, int* pos);
  static void decrease_key(int k, double value, double* key, int* heap, int* pos);
  static void increase_key(int k, double value, int count, double* key, int* heap, int* pos);

  static nodelist* n_insert(int column, double weight, nodelist* next);
  static void delete1(nodelist* list);
};

#endif
