/*
 * Assigns rows to columns at the smallest total weight by matching one more row per round. Each
 * round searches the cheapest path from a free row to a free column, flips the pairs along it and
 * then rewrites the weights so that the next Dijkstra search again sees non-negative ones. The
 * three steps share `match` and MatchingState and must run in this order: the flip follows the
 * links left by the search, and the rewriting needs both the search's distances and the new
 * owners. The heap functions keep the rows ordered by distance during the search.
 */
#include "worldmodel/Matching.h"

#include "player/Log.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <limits>
#include <sstream>

namespace {

// Stands for "not reached" in the distance arrays.
constexpr double LARGEST = std::numeric_limits<double>::max();
// Marks a matched pair in place of its weight. reduceWeights stores absolute values, so a
// rewritten weight cannot be mistaken for it.
constexpr double IN_MATCHING = -1.0;

// Frees the adjacency lists however the matching ends.
struct AdjacencyLists {
  // Slot 0 stays null, so 1-based row numbers index the lists directly.
  explicit AdjacencyLists(int rows) : lists(static_cast<std::size_t>(rows) + 1, nullptr) {}
  ~AdjacencyLists() {
    for (Matching::nodelist* list : lists) Matching::delete1(list);
  }
  // A copy would free the same lists a second time.
  AdjacencyLists(AdjacencyLists const&) = delete;
  AdjacencyLists& operator=(AdjacencyLists const&) = delete;

  std::vector<Matching::nodelist*> lists;
};

// Working arrays of one call, 1-based. Row slot rows + 1 of `rowDistance` holds the
// best total of a round.
struct MatchingState {
  MatchingState(int rows, int columns)
      : rowDistance(static_cast<std::size_t>(rows) + 2, 0.0),
        rowEdge(static_cast<std::size_t>(rows) + 1, nullptr),
        heap(static_cast<std::size_t>(rows) + 1, 0),
        heapPos(static_cast<std::size_t>(rows) + 1, -1),
        columnDistance(static_cast<std::size_t>(columns) + 1, LARGEST),
        columnFrom(static_cast<std::size_t>(columns) + 1, 0),
        columnEdge(static_cast<std::size_t>(columns) + 1, nullptr),
        columnRow(static_cast<std::size_t>(columns) + 1, 0),
        potential(static_cast<std::size_t>(columns) + 1, 0.0) {}

  std::vector<double> rowDistance;
  // The list entry through which a row is matched, null while the row is free.
  std::vector<Matching::nodelist*> rowEdge;
  std::vector<int> heap;
  std::vector<int> heapPos;
  std::vector<double> columnDistance;
  // The row from which a column was reached in this search, 0 for none.
  std::vector<int> columnFrom;
  std::vector<Matching::nodelist*> columnEdge;
  // The inverse of `match`: the row that owns a column, 0 while it is free.
  std::vector<int> columnRow;
  // What earlier rounds took off the weights into a free column, less the best total of each
  // round. It lasts through the whole call, while the distances are reset for each search.
  std::vector<double> potential;
  int bestColumn = -1;
};

// Builds each row's list of admissible pairs (columns in descending order) and
// returns the number of augmenting rounds worth trying.
int buildAdjacency(std::vector<std::vector<double>> const& weights, double bound, int columns,
                   AdjacencyLists& adjacency) {
  std::vector<bool> columnUsed(static_cast<std::size_t>(columns) + 1, false);
  int rowsWithPairs = 0;
  for (std::size_t row = 0; row < weights.size(); ++row) {
    std::size_t const available = std::min(weights[row].size(), static_cast<std::size_t>(columns));
    Matching::nodelist*& list = adjacency.lists[row + 1];
    for (std::size_t column = 0; column < available; ++column) {
      double const weight = weights[row][column];
      if (weight < bound) {
        list = Matching::n_insert(static_cast<int>(column) + 1, weight, list);
        columnUsed[column + 1] = true;
      }
    }
    if (list != nullptr) ++rowsWithPairs;
  }
  int const columnsWithPairs = static_cast<int>(std::count(columnUsed.begin(), columnUsed.end(), true));
  // Each round matches one more row, so neither count can be exceeded: three rows that share two
  // columns allow at most two rounds.
  return std::min(rowsWithPairs, columnsWithPairs);
}

// One Dijkstra search from all free rows over the reduced weights; leaves the best
// free column (or -1) in state.bestColumn.
void searchShortestPaths(int rows, AdjacencyLists const& adjacency, int const* match,
                         MatchingState& state) {
  // columnEdge keeps its old entries; they do no harm because columnFrom is back at 0 for columns
  // not reached.
  std::fill(state.columnDistance.begin(), state.columnDistance.end(), LARGEST);
  std::fill(state.columnFrom.begin(), state.columnFrom.end(), 0);
  double& bestTotal = state.rowDistance[static_cast<std::size_t>(rows) + 1];
  bestTotal = LARGEST;
  state.bestColumn = -1;

  double* key = state.rowDistance.data();
  int* heap = state.heap.data();
  int* pos = state.heapPos.data();
  int count = 0;
  for (int row = 1; row <= rows; ++row) {
    // Matched rows enter the heap too, at LARGEST, so that decrease_key can lower them once their
    // column is reached.
    key[row] = match[row] == 0 ? 0.0 : LARGEST;
    Matching::insert(row, key, count, heap, pos);
  }

  for (int extracted = 0; extracted < rows && count > 0; ++extracted) {
    int const row = Matching::extract_min(key, count, heap, pos);
    if (key[row] == LARGEST) break;
    for (Matching::nodelist* pair = adjacency.lists[row]; pair != nullptr; pair = pair->next) {
      int const column = pair->column;
      // The row's own pair holds the marker and not a weight, so it must not be added up.
      if (column == match[row]) continue;
      double const distance = key[row] + pair->weight;
      if (distance < state.columnDistance[column]) {
        state.columnDistance[column] = distance;
        state.columnFrom[column] = row;
        state.columnEdge[column] = pair;
      }
      double const reached = state.columnDistance[column];
      int const owner = state.columnRow[column];
      if (owner == 0) {
        // Adding the potential makes free columns comparable again, since their weights were
        // reduced by different amounts.
        double const total = reached + state.potential[column];
        if (total < bestTotal) {
          bestTotal = total;
          state.bestColumn = column;
        }
      } else if (reached < key[owner] && pos[owner] >= 1) {
        // Going back from a column to its owner costs nothing, so the owner takes over the
        // column's distance. A position below 1 means the row has left the heap and its distance
        // is final.
        Matching::decrease_key(pos[owner], reached, key, heap, pos);
      }
    }
  }
}

// Flips the pairs along the path that ends in the best free column.
void augment(int rows, int* match, MatchingState& state) {
  // Walks back from the free column. If row 1 holds column 1 and column 2 was reached through it
  // from free row 2, row 1 moves to column 2 first and row 2 then takes column 1.
  int column = state.bestColumn;
  for (int step = 0; step <= rows; ++step) {
    int const row = state.columnFrom[column];
    Matching::nodelist* const pair = state.columnEdge[column];
    if (row == 0 || pair == nullptr) return;
    pair->weight = IN_MATCHING;
    // The given-up pair keeps the marker although match no longer names it; reduceWeights
    // recognises it by that and sets it to 0.
    if (state.rowEdge[row] != nullptr) state.rowEdge[row]->weight = IN_MATCHING;
    int const previousColumn = match[row];
    state.columnRow[column] = row;
    match[row] = column;
    state.rowEdge[row] = pair;
    if (previousColumn == 0) return;
    column = previousColumn;
  }
}

// For the rows {2, 5} and {3, 9} round one matches row 1 to column 1 and leaves 0 for its other
// pair, 1 and 4 for row 2, and potential 5 - 2 = 3 for column 2. Round two then compares 4 + 3 = 7
// with 1 + 0 + 3 = 4 and picks the path through row 1, for a total weight of 8 and not 11.
void reduceWeights(int rows, int columns, AdjacencyLists const& adjacency, int const* match,
                   MatchingState& state) {
  for (int row = 1; row <= rows; ++row) {
    for (Matching::nodelist* pair = adjacency.lists[row]; pair != nullptr; pair = pair->next) {
      if (pair->weight != IN_MATCHING) {
        double const reduced =
            pair->weight + state.rowDistance[row] - state.columnDistance[pair->column];
        if (reduced < 0.0) {
          std::ostringstream text;
          text << "Error : iter->weight = " << reduced;
          logError("minWeightBipartiteMatching", text.str());
        }
        pair->weight = std::fabs(reduced);
      } else if (pair->column != match[row]) {
        pair->weight = 0.0;
      }
    }
  }
  double const bestTotal = state.rowDistance[static_cast<std::size_t>(rows) + 1];
  for (int column = 1; column <= columns; ++column) {
    if (state.columnRow[column] == 0) {
      state.potential[column] += state.columnDistance[column] - bestTotal;
    }
  }
}

}  // namespace

int Matching::minWeightBipartiteMatching(std::vector<std::vector<double>> const& weights,
                                         double bound, int* match) {
  assert(match != nullptr && "match must hold rows + 1 ints");
  int const rows = static_cast<int>(weights.size());
  if (match == nullptr) return rows == 0 ? 1 : 0;
  std::fill(match, match + rows + 1, 0);
  if (rows == 0) return 1;

  int const columns = static_cast<int>(weights[0].size());
  MatchingState state(rows, columns);
  AdjacencyLists adjacency(rows);
  int const rounds = buildAdjacency(weights, bound, columns, adjacency);

  for (int round = 0; round < rounds; ++round) {
    searchShortestPaths(rows, adjacency, match, state);
    // No free column can be reached from a free row, so further rounds would not match more rows.
    if (state.bestColumn < 0) break;
    augment(rows, match, state);
    reduceWeights(rows, columns, adjacency, match, state);
  }

  for (int row = 1; row <= rows; ++row) {
    if (match[row] == 0) return 0;
  }
  return 1;
}

// Expects heap order everywhere except that the key at k may be too small. Larger parents slide
// down, each with its pos entry, and the row is written once at the end.
void Matching::upheap(int k, double* key, int* heap, int* pos) {
  int const row = heap[k];
  double const value = key[row];
  while (k > 1 && key[heap[k / 2]] > value) {
    heap[k] = heap[k / 2];
    pos[heap[k]] = k;
    k /= 2;
  }
  heap[k] = row;
  pos[row] = k;
}

// The counterpart for a key at k that may be too large. The smaller child moves up; an equal child
// stops the descent.
void Matching::downheap(int k, double* key, int count, int* heap, int* pos) {
  int const row = heap[k];
  double const value = key[row];
  while (2 * k <= count) {
    int child = 2 * k;
    if (child < count && key[heap[child + 1]] < key[heap[child]]) ++child;
    if (!(key[heap[child]] < value)) break;
    heap[k] = heap[child];
    pos[heap[k]] = k;
    k = child;
  }
  heap[k] = row;
  pos[row] = k;
}

void Matching::insert(int row, double* key, int& count, int* heap, int* pos) {
  ++count;
  heap[count] = row;
  pos[row] = count;
  upheap(count, key, heap, pos);
}

// Returns 0, which is no row number, when the heap is empty. pos[top] is cleared after
// pos[heap[1]] is set because both are the same row when one element is left.
int Matching::extract_min(double* key, int& count, int* heap, int* pos) {
  if (count <= 0) return 0;
  int const top = heap[1];
  heap[1] = heap[count];
  pos[heap[1]] = 1;
  pos[top] = -1;
  --count;
  if (count > 0) downheap(1, key, count, heap, pos);
  return top;
}

// `value` must not exceed the present key, since the row is moved only towards the top.
void Matching::decrease_key(int k, double value, double* key, int* heap, int* pos) {
  key[heap[k]] = value;
  upheap(k, key, heap, pos);
}

void Matching::increase_key(int k, double value, int count, double* key, int* heap, int* pos) {
  key[heap[k]] = value;
  downheap(k, key, count, heap, pos);
}

// The new entry goes in front and belongs to the list, which delete1 frees as a whole.
Matching::nodelist* Matching::n_insert(int column, double weight, nodelist* next) {
  return new nodelist{column, weight, next};
}

void Matching::delete1(nodelist* list) {
  while (list != nullptr) {
    nodelist* const next = list->next;
    delete list;
    list = next;
  }
}
