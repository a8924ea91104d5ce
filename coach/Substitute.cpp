/*
 * Searches at random for a good assignment of player types to positions and queues one type change
 * per position. getSubstitutions lets startSearch clear the cache and take type 0 as the base,
 * then repeats attempt until the attempt limit or the clock ends it. Scores are weighted sums of
 * feature values relative to type 0. globalPlayerTypes must be filled before a search or a table
 * print, since both read it directly.
 */
#include "coach/Substitute.h"

#include "coach/Globals.h"
#include "common/UniTime.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <iomanip>
#include <iostream>
#include <numeric>
#include <utility>

// Features: max speed, max speed with minimal stamina, distance after 15 and
// after 60 dashes, turns for 35 and for 135 degrees, stamina per cycle,
// kickable margin, kick randomness.
double const Substitute::featureWeights[POSITIONS][PlayerTypes::FEATURE_COUNT] = {
    {0, 0, 1, 0, 0, 0, 1.5, 1, 0},        {0, 0, 1, 0, 0, 0, 1.5, 1, 0},   {0, 0, 1, 0, 0, 0, 1.5, 1, 0},
    {0, 0, 1, 0.5, 0, 0, 2, 1, 0},        {0, 0, 1, 0.5, 0, 0, 2, 1, 0},   {0, 1, 0.5, 1.5, 0, 0, 2, 1, 0},
    {0.5, 1, 0, 0, 0, 0, 1, 0, 0},        {0.5, 1, 0, 0, 0, 0, 1, 0, 0},   {0.5, 0, 1, 0, 0, 0, 0, 1.5, 1},
    {0.5, 0, 1, 0, 0, 0, 0, 1.5, 1}};

// Weight of each position's ratio to type 0. They add up to 9.3, the score of an all-standard team
// when no base is 0.
double const Substitute::playerWeights[POSITIONS] = {1, 1, 1, 0.95, 0.95, 1, 0.9, 0.9, 0.8, 0.8};

// Runs on over all searches in the process, so the count printed with each change is a running
// total.
long Substitute::attemptCount = 0;

namespace {

using TypeFigure = std::function<double(int type)>;

// The 18 types in ascending order of a figure, equal values in type order.
void printRanking(std::ostream& out, char const* heading, TypeFigure const& figure, bool withPlace) {
  int types[PlayerTypes::TYPE_COUNT];
  std::iota(types, types + PlayerTypes::TYPE_COUNT, 0);
  // figure is evaluated anew for each comparison, so it has to return the same value for a type
  // throughout the sort.
  std::stable_sort(types, types + PlayerTypes::TYPE_COUNT, [&figure](int a, int b) { return figure(a) < figure(b); });
  out << heading;
  for (int rank = 0; rank < PlayerTypes::TYPE_COUNT; ++rank) {
    int const type = types[rank];
    out << "PLAYER_TYPE:\t" << type << "\t" << "VALUE:\t";
    if (withPlace) {
      // Counts down along the ascending order: of 18 types the smallest value gets place 17 and
      // the largest 0, for stamina consumption too.
      out << figure(type) << "\t" << "PLATZIERUNG:\t" << PlayerTypes::TYPE_COUNT - 1 - rank << "\n";
    } else {
      out << static_cast<int>(figure(type)) << "\n";
    }
  }
}

void printServerValues(std::ostream& out) {
  PlayerTypes const& types = globalPlayerTypes;
  out << "Type\tMaxVel\tStamInc\tDecay\tInertia\tDPR\tSize\tMargin\tRand\tXTRStam\tEfMax\tEfMin\n";
  for (int t = 0; t < PlayerTypes::TYPE_COUNT; ++t) {
    out << t << "\t" << types.player_speed_max[t] << "\t" << types.stamina_inc_max[t] << "\t" << types.player_decay[t]
        << "\t" << types.inertia_moment[t] << "\t" << types.dash_power_rate[t] << "\t" << types.player_size[t] << "\t"
        << types.kickable_margin[t] << "\t" << types.kick_rand[t] << "\t" << types.extra_stamina[t] << "\t"
        << types.effort_max[t] << "\t" << types.effort_min[t] << "\n";
  }
}

double distanceAfter(int type, int dashes) { return globalPlayerTypes.getMaxDistAfterSteps(type, 0.0, dashes); }

void printDerivedValues(std::ostream& out) {
  PlayerTypes const& types = globalPlayerTypes;
  out << "Type\tRange\tMaxVel\tMaxVelMinStam\tStam/Cycle\tDist15\tDist60\tTurn35\tTurn135\n";
  for (int t = 0; t < PlayerTypes::TYPE_COUNT; ++t) {
    out << t << "\t" << types.kickableArea[t] << "\t" << types.maxVel[t] << "\t" << types.maxVelWithMinStamina[t]
        << "\t\t" << types.staminaConsumePerCycle[t] << "\t\t" << distanceAfter(t, 15) << "\t" << distanceAfter(t, 60)
        << "\t" << types.stepsForTurn35[t] << "\t" << types.stepsForTurn135[t] << "\n";
  }
}

}  // namespace

Substitute::Substitute() : cache() {
  // The zeros from cache() would pass for computed values, because val treats only negative
  // entries as empty.
  for (auto& row : cache) std::fill(std::begin(row), std::end(row), NOT_COMPUTED);
}

void Substitute::printTypeTables(std::ostream& out) {
  out << std::fixed << std::setprecision(6);
  printServerValues(out);
  printDerivedValues(out);
  printRanking(out, "KICK_RANGE\n", [](int t) { return globalPlayerTypes.kickableArea[t]; }, true);
  printRanking(out, "\nMAX_POSSIBLE_VEL\n", [](int t) { return globalPlayerTypes.maxVel[t]; }, true);
  printRanking(out, "\nMAX_POSSIBLE_VEL_WITH_MIN_STAMINA\n",
               [](int t) { return globalPlayerTypes.maxVelWithMinStamina[t]; }, true);
  printRanking(out, "\nSTAMINA_CONSUME_PER_CYCLE\n", [](int t) { return globalPlayerTypes.staminaConsumePerCycle[t]; },
               true);
  printRanking(out, "\nMAX_DIST_AFTER_STEPS_15\n", [](int t) { return distanceAfter(t, 15); }, true);
  printRanking(out, "\nMAX_DIST_AFTER_STEPS_60\n", [](int t) { return distanceAfter(t, 60); }, true);
  printRanking(out, "\nSTEPS_FOR_TURN_35\n", [](int t) { return globalPlayerTypes.stepsForTurn35[t]; }, false);
  printRanking(out, "\nSTEPS_FOR_TURN_135\n", [](int t) { return globalPlayerTypes.stepsForTurn135[t]; }, false);
  out << std::flush;
}

// The cache is keyed by position and type alone, so another weight table needs a cleared cache
// first, or old sums come back.
double Substitute::val(int position, int type, FeatureWeights* weights) {
  double& cached = cache[position][type];
  if (cached < 0.0) {
    double sum = 0.0;
    for (int feature = 0; feature < PlayerTypes::FEATURE_COUNT; ++feature) {
      sum += globalPlayerTypes.featureValues[type][feature] * weights[position][feature];
    }
    cached = sum;
  }
  return cached;
}

double Substitute::val(int const* assignment, double const* weights, FeatureWeights* features, double const* base) {
  double score = 0.0;
  for (int position = 0; position < POSITIONS; ++position) {
    // A position whose standard value is 0 has no ratio and is left out. Otherwise a value of 5
    // against a base of 4 at weight 0.95 adds 1.1875.
    if (base[position] == 0.0) continue;
    score += val(position, assignment[position], features) * weights[position] / base[position];
  }
  return score;
}

// Only writes lines; attempt draws its types without regard to them. Type 0 always gets the first
// line and counts toward the limit.
void Substitute::reportSlowTypes(std::ostream& out) const {
  int lines = 0;
  for (int type = 0; type < PlayerTypes::TYPE_COUNT; ++type) {
    double const speed = globalPlayerTypes.maxVel[type];
    bool const slow = speed <= 0.95 * globalPlayerTypes.maxVel[0] && lines < MAX_SLOW_TYPE_LINES;
    if (type != 0 && !slow) continue;
    ++lines;
    out << "Spielertyp " << type << " kommt fuer Auswechslungen nicht in Frage --> zu lahm (" << speed << ")" << "\t"
        << "choiceCount\t" << lines << std::endl;
  }
}

void Substitute::startSearch(Search& search) {
  // Cached sums may rest on earlier type data, so they go first; base must then be complete before
  // the reference score divides by it.
  for (auto& row : cache) std::fill(std::begin(row), std::end(row), NOT_COMPUTED);
  int const standard[POSITIONS] = {};
  for (int position = 0; position < POSITIONS; ++position) {
    search.base[position] = val(position, 0, featureWeights);
    search.best[position] = 0;
  }
  search.referenceScore = val(standard, playerWeights, featureWeights, search.base);
  // Negative, so that the first score of 0 or more replaces it.
  search.bestScore = NOT_COMPUTED;
}

bool Substitute::timeIsUp() {
  UniTime const elapsed = UniTime::now() - UniTime::startTime;
  // Measured from UniTime::startTime, not from the start of the search. Exactly the limit is still
  // in time, one nanosecond more is not.
  return elapsed.seconds > SECONDS_AFTER_START || (elapsed.seconds == SECONDS_AFTER_START && elapsed.nanoseconds > 0);
}

bool Substitute::attempt(Search& search) {
  ++attemptCount;
  int choices[CHOICES];
  std::iota(choices, choices + CHOICES, FIRST_CHOICE);
  // Shuffles in place, with a partner from 0..j, j itself included. The numbers stay distinct, so
  // no type goes to two positions.
  for (int j = 1; j < CHOICES; ++j) std::swap(choices[j], choices[std::rand() % (j + 1)]);
  double const score = val(choices, playerWeights, featureWeights, search.base);
  if (score > search.bestScore) {
    search.bestScore = score;
    std::copy(choices, choices + POSITIONS, search.best);
  }
  // The clock is read only at multiples of ATTEMPTS_PER_CLOCK_CHECK, and after the scoring, so the
  // last attempt still counts.
  return attemptCount % ATTEMPTS_PER_CLOCK_CHECK != 0 || !timeIsUp();
}

void Substitute::getSubstitutions(std::list<Action>& queue, int time) {
  reportSlowTypes(std::cout);
  Search search{};
  startSearch(search);
  for (long tries = 0; tries < MAX_ATTEMPTS; ++tries) {
    if (!attempt(search)) break;
  }
  // Above 1 means a better score than a team made up of type 0.
  std::cout << "Formationgain: " << search.bestScore / search.referenceScore << std::endl;
  for (int number = 1; number <= POSITIONS; ++number) {
    int const type = search.best[number - 1];
    // Number 1 becomes id 12, the first of the own team, and number 10 becomes id 21.
    queue.emplace_back(CHANGE_PLAYER_TYPE, time, static_cast<PLAYER_ID>(number + 11), type);
    UniTime const elapsed = UniTime::now() - UniTime::startTime;
    // Nine padded digits keep the fraction right: 5 s and 1234567 ns print as 5.001234567. The
    // fill character persists on the stream, so it is set back.
    std::cout << "Change Player " << number << " to Type " << type << "\t" << "Zeit\t" << elapsed.seconds << "."
              << std::setw(9) << std::setfill('0') << elapsed.nanoseconds << std::setfill(' ') << "\t"
              << "Testdurchlaeufe\t" << attemptCount << std::endl;
  }
}
