/*
 * Tests a bipartite matching of rows to columns that looks for the most pairs first and the
 * smallest total weight second. Fixed matrices pin exact answers, and random ones are compared
 * with an exhaustive search: runMatching produces an Outcome, and expectOptimal checks that it is
 * valid and as good as the result of bruteForce. The heap and the adjacency list used for the
 * matching are also tested directly. Rows and columns count from 1 in the match array, where 0
 * means a free row, but from 0 in the weight matrix.
 */
#include "worldmodel/Matching.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

namespace {

using Matrix = std::vector<std::vector<double>>;

// Neither 0 nor a column number, so an overwritten guard slot cannot pass unnoticed.
constexpr int CANARY = -7;

struct Outcome {
  int result;
  std::vector<int> match;  // match[1..rows]
};

// Runs the matching with one guard slot behind the rows + 1 ints it may write.
Outcome runMatching(Matrix const& weights, double bound) {
  // Three rows give five slots: 0 to 3 for the matching and 4 for the guard.
  std::vector<int> match(weights.size() + 2, CANARY);
  int const result = Matching::minWeightBipartiteMatching(weights, bound, match.data());
  EXPECT_EQ(match.back(), CANARY) << "wrote past match[rows]";
  EXPECT_EQ(match[0], 0);
  match.pop_back();
  return {result, match};
}

// The first row sets the number of columns. A shorter row lacks its last columns, and a longer one
// is cut. The bound itself is excluded, and NaN fails the comparison, so it is no pair. The matrix
// must have at least one row.
bool admissible(Matrix const& weights, double bound, std::size_t row, std::size_t column) {
  return column < weights[0].size() && column < weights[row].size() &&
         weights[row][column] < bound;
}

struct Optimum {
  // Starts below 0 so that the first complete assignment replaces it, even one without a single
  // pair.
  int pairs = -1;
  double total = 0.0;
};

// Tries every assignment of rows to distinct admissible columns.
void bruteForce(Matrix const& weights, double bound, std::size_t row, unsigned usedColumns,
                int pairs, double total, Optimum& best) {
  if (row == weights.size()) {
    // More pairs win at any cost; the total is compared only between assignments with equally many
    // pairs.
    if (pairs > best.pairs || (pairs == best.pairs && total < best.total)) best = {pairs, total};
    return;
  }
  // Leaving the row free has to be tried as well, since a full matching may not exist.
  bruteForce(weights, bound, row + 1, usedColumns, pairs, total, best);
  for (std::size_t column = 0; column < weights[0].size(); ++column) {
    // Each bit stands for one taken column: with columns 0 and 2 in use the mask is 5.
    if ((usedColumns & (1u << column)) != 0 || !admissible(weights, bound, row, column)) continue;
    bruteForce(weights, bound, row + 1, usedColumns | (1u << column), pairs + 1,
               total + weights[row][column], best);
  }
}

// Checks a result against the optimum: a valid matching of admissible pairs with the
// largest number of pairs and, among those, the smallest total weight.
void expectOptimal(Matrix const& weights, double bound, Outcome const& outcome) {
  std::size_t const rows = weights.size();
  // One slot more than there are columns, because the column numbers in the outcome start at 1.
  std::vector<bool> taken(weights.empty() ? 0 : weights[0].size() + 1, false);
  int pairs = 0;
  double total = 0.0;
  for (std::size_t row = 1; row <= rows; ++row) {
    int const column = outcome.match[row];
    if (column == 0) continue;
    ASSERT_GE(column, 1);
    ASSERT_LE(static_cast<std::size_t>(column), weights[0].size());
    ASSERT_TRUE(admissible(weights, bound, row - 1, static_cast<std::size_t>(column) - 1))
        << "row " << row << " column " << column;
    ASSERT_FALSE(taken[column]) << "column " << column << " given twice";
    taken[column] = true;
    ++pairs;
    total += weights[row - 1][column - 1];
  }
  Optimum best;
  bruteForce(weights, bound, 0, 0u, 0, 0.0, best);
  EXPECT_EQ(pairs, best.pairs);
  // The two totals may be summed from different pairs, so they can differ by rounding; the
  // tolerance grows with the size of the total.
  EXPECT_NEAR(total, best.total, 1e-9 * (1.0 + std::fabs(best.total)));
  // The result is 1 exactly when no row stays free.
  EXPECT_EQ(outcome.result, pairs == static_cast<int>(rows) ? 1 : 0);
}

Matrix randomMatrix(std::mt19937& random, int rows, int columns, bool integral, bool shortRows) {
  std::uniform_real_distribution<double> real(0.0, 10.0);
  // Whole weights from 0 to 4 make ties frequent, and several optimal matchings are then possible.
  // That is why the comparison looks at pair count and total and not at the columns chosen.
  std::uniform_int_distribution<int> small(0, 4);
  std::uniform_int_distribution<int> length(0, columns);
  Matrix weights(static_cast<std::size_t>(rows));
  for (int row = 0; row < rows; ++row) {
    // Row 0 keeps its full length, as a shorter one would reduce the number of columns for the
    // whole matrix. The others may even be empty.
    int const size = (shortRows && row > 0) ? length(random) : columns;
    for (int column = 0; column < size; ++column) {
      weights[row].push_back(integral ? small(random) : real(random));
    }
  }
  return weights;
}

}  // namespace

TEST(Matching, KnownMatrices) {
  double const nan = std::nan("");
  struct Case {
    char const* name;
    Matrix weights;
    double bound;
    std::vector<int> match;  // rows 1..n
    int result;
  };
  // In the crossed case the diagonal costs 1 + 10 = 11 and the crossing 2 + 1 = 3. With bound 5 an
  // entry of 5 is out, so only the 1 in row 2 remains. For equal weights both matchings cost the
  // same, and the expected {2, 1} pins which one the algorithm picks; a change in its tie-breaking
  // shows up here first.
  const Case cases[] = {
      {"diagonal", {{1, 10}, {10, 1}}, 100, {1, 2}, 1},
      {"crossed is cheaper", {{1, 2}, {1, 10}}, 100, {2, 1}, 1},
      {"bound leaves a row free", {{1, 10}, {10, 10}}, 5, {1, 0}, 0},
      {"entry equal to the bound", {{5, 5}, {1, 5}}, 5, {0, 1}, 0},
      {"more rows than columns", {{1, 2}, {3, 1}, {2, 2}}, 100, {1, 2, 0}, 0},
      {"more columns than rows", {{3, 1, 2}, {1, 3, 2}}, 100, {2, 1}, 1},
      {"equal weights", {{1, 1}, {1, 1}}, 100, {2, 1}, 1},
      {"nothing admissible", {{7, 8}, {9, 7}}, 7, {0, 0}, 0},
      {"not a number is no pair", {{nan, 1}, {2, nan}}, 100, {2, 1}, 1},
      {"empty first row has no columns", {{}, {1, 2}}, 100, {0, 0}, 0},
      {"short row lacks its columns", {{1, 2, 3}, {5}}, 100, {2, 1}, 1},
      {"longer row is cut to the first", {{1}, {5, 0}}, 100, {1, 0}, 0},
      {"single pair", {{4}}, 100, {1}, 1},
  };
  for (auto const& c : cases) {
    SCOPED_TRACE(c.name);
    Outcome const outcome = runMatching(c.weights, c.bound);
    EXPECT_EQ(outcome.result, c.result);
    EXPECT_EQ(std::vector<int>(outcome.match.begin() + 1, outcome.match.end()), c.match);
  }
}

TEST(Matching, NoRowsGiveOneAndOnlyClearMatchZero) {
  // With no rows there is nothing left unmatched, hence 1. The buffer has two slots here, so the
  // guard directly follows match[0].
  Outcome const outcome = runMatching({}, 100);
  EXPECT_EQ(outcome.result, 1);
}

TEST(Matching, MatchesBruteForceOnRandomMatrices) {
  std::mt19937 random(4711);
  std::uniform_int_distribution<int> size(1, 5);
  struct Variant {
    bool integral;
    bool shortRows;
    double bound;
  };
  // A bound of 100 admits all generated weights. The smaller bounds shut some out: 8 cuts the
  // reals drawn up to 10, 3 leaves the whole weights 0 to 2, and 4 excludes only the 4.
  const Variant variants[] = {{false, false, 8.0}, {false, false, 100.0}, {true, false, 3.0},
                              {true, false, 100.0}, {false, true, 8.0},   {true, true, 4.0}};
  for (auto const& v : variants) {
    for (int i = 0; i < 600; ++i) {
      Matrix const weights = randomMatrix(random, size(random), size(random), v.integral, v.shortRows);
      SCOPED_TRACE(::testing::Message() << "variant integral=" << v.integral << " shortRows="
                                        << v.shortRows << " bound=" << v.bound << " case " << i);
      expectOptimal(weights, v.bound, runMatching(weights, v.bound));
      // The assertions in expectOptimal leave that function only, so the loop has to stop by
      // itself to keep the output to the first failing matrix.
      if (::testing::Test::HasFailure()) return;
    }
  }
}

TEST(Matching, MatchesBruteForceOnLargerMatrices) {
  std::mt19937 random(1234);
  // The exhaustive search grows steeply with the size, so larger matrices get far fewer cases.
  std::uniform_int_distribution<int> size(5, 7);
  for (int i = 0; i < 60; ++i) {
    bool const integral = i % 2 == 0;
    Matrix const weights = randomMatrix(random, size(random), size(random), integral, false);
    double const bound = integral ? 3.0 : 7.0;
    SCOPED_TRACE(::testing::Message() << "case " << i);
    expectOptimal(weights, bound, runMatching(weights, bound));
    if (::testing::Test::HasFailure()) return;
  }
}

TEST(Matching, HeapExtractsByKeyAndKeepsPositions) {
  // Index 0 is a filler, since rows and heap positions start at 1.
  double key[] = {0.0, 5.0, 3.0, 8.0, 1.0, 4.0};
  int heap[6] = {0};
  int pos[6] = {0};
  int count = 0;
  for (int row = 1; row <= 5; ++row) Matching::insert(row, key, count, heap, pos);
  // pos is the inverse of heap: it tells where a row sits, and each exchange in the heap has to
  // update both.
  for (int row = 1; row <= 5; ++row) EXPECT_EQ(heap[pos[row]], row);

  // The first argument is a position in the heap, not a row, so it must be read from pos at the
  // moment of the call; earlier changes may have moved the row.
  Matching::decrease_key(pos[3], 0.5, key, heap, pos);     // row 3: 8 -> 0.5
  Matching::increase_key(pos[4], 9.0, count, key, heap, pos);  // row 4: 1 -> 9
  std::vector<int> order;
  while (count > 0) {
    int const row = Matching::extract_min(key, count, heap, pos);
    EXPECT_EQ(pos[row], -1);
    order.push_back(row);
  }
  // The keys are now 5, 3, 0.5, 9 and 4 for rows 1 to 5, which gives this order.
  EXPECT_EQ(order, (std::vector<int>{3, 2, 5, 1, 4}));
  // An empty heap answers 0, which is no row number.
  EXPECT_EQ(Matching::extract_min(key, count, heap, pos), 0);
}

TEST(Matching, HeapTiesFollowStrictComparisons) {
  double key[] = {0.0, 0.0, 0.0, 0.0, 0.0};
  int heap[5] = {0};
  int pos[5] = {0};
  int count = 0;
  for (int row = 1; row <= 4; ++row) Matching::insert(row, key, count, heap, pos);
  std::vector<int> order;
  while (count > 0) order.push_back(Matching::extract_min(key, count, heap, pos));
  // Equal keys do not move up on insertion, so the heap starts as 1, 2, 3, 4. Taking out 1 puts
  // the last entry, 4, at the top, where it stays because no child is strictly smaller; then 3
  // follows in the same way.
  EXPECT_EQ(order, (std::vector<int>{1, 4, 3, 2}));
}

TEST(Matching, AdjacencyListsKeepInsertionFront) {
  Matching::nodelist* list = nullptr;
  // Each insertion returns the new head, which has to be kept, or the new entry is lost.
  for (int column = 1; column <= 3; ++column) list = Matching::n_insert(column, column * 1.5, list);
  std::vector<int> columns;
  for (Matching::nodelist* pair = list; pair != nullptr; pair = pair->next) columns.push_back(pair->column);
  EXPECT_EQ(columns, (std::vector<int>{3, 2, 1}));
  Matching::delete1(list);
  Matching::delete1(nullptr);
}
