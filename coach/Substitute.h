#ifndef KIV_COACH_SUBSTITUTE_H
#define KIV_COACH_SUBSTITUTE_H

#include "coach/Action.h"
#include "coach/PlayerTypes.h"

#include <iosfwd>
#include <list>

// The choice of heterogeneous player types for the own players with the
// uniform numbers 1 to 10 before kick-off: a random search over assignments
// of ten different types from 1 to 16, scored with weights per position and
// per feature of a type (PlayerTypes::featureValues) against type 0.
class Substitute {
public:
  static constexpr int POSITIONS = 10;
  static constexpr int FIRST_CHOICE = 1;  // types drawn: 1..16
  static constexpr int CHOICES = 16;
  static constexpr long MAX_ATTEMPTS = 10000000;
  static constexpr long ATTEMPTS_PER_CLOCK_CHECK = 100000;
  static constexpr int SECONDS_AFTER_START = 7;  // the search ends once the program ran longer
  static constexpr int MAX_SLOW_TYPE_LINES = 4;

  using FeatureWeights = double const[PlayerTypes::FEATURE_COUNT];
  // Weight of each feature for the position (uniform number - 1).
  static double const featureWeights[POSITIONS][PlayerTypes::FEATURE_COUNT];
  // Weight of each position in the score.
  static double const playerWeights[POSITIONS];

  // One search's state: the best assignment so far and the base value of each position.
  struct Search {
    int best[POSITIONS];
    double bestScore;
    double base[POSITIONS];
    double referenceScore;
  };

  Substitute();

  // The figures of all types and their rankings (fixed notation, six decimals; the stream stays so).
  static void printTypeTables(std::ostream& out);
  // Searches the best assignment and appends ten change_player_type commands
  // for the uniform numbers 1 to 10 to the queue.
  void getSubstitutions(std::list<Action>& queue, int time);
  // Value of a type for a position, cached per search.
  double val(int position, int type, FeatureWeights* weights);
  // Score of an assignment: the positions' values relative to their base,
  // weighted; positions with a base of 0 are left out.
  double val(int const* assignment, double const* weights, FeatureWeights* features, double const* base);

  // Empties the cache and sets the base values and the reference score.
  void startSearch(Search& search);
  // One attempt: counts it, draws an assignment with rand() and keeps it when
  // it scores better; false when the search must end (the clock check).
  bool attempt(Search& search);

  // Attempts of all searches of the process.
  static long attemptCount;

private:
  static constexpr double NOT_COMPUTED = -100000.0;

  void reportSlowTypes(std::ostream& out) const;
  static bool timeIsUp();

  double cache[POSITIONS][PlayerTypes::TYPE_COUNT];
};

#endif
