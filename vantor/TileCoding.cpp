/*
 * Runs a list of tiling groups as one approximator by passing each operation to every group and
 * combining the results. It owns the groups and keeps nTilingsTotal equal to the sum of their
 * tiling counts, which sets the share of the learning rate each tile receives. Saving writes the
 * group count and then the groups in list order, and loading rebuilds them in that order.
 */
#include "vantor/TileCoding.h"

#include <cfloat>
#include <memory>

#include "vantor/BinaryFile.h"

namespace {

// Smallest tiling-group record: three header words and the weight count.
const std::int64_t MIN_GROUP_RECORD_BYTES = 16;

}  // namespace

TileCoding::TileCoding() : nTilingsTotal(0) {}

TileCoding::~TileCoding() {
  for (Tilings* group : tilings) delete group;
}

void TileCoding::freeMemory() {
  for (Tilings* group : tilings) delete group;
  tilings.clear();
  nTilingsTotal = 0;
}

// List and total change together, since updateWeights divides by the total.
void TileCoding::appendGroup(Tilings* group) {
  tilings.push_back(group);
  nTilingsTotal += group->nTilings;
}

void TileCoding::initWeights(Types::InitFunction function) {
  for (Tilings* group : tilings) group->initWeights(function);
}

void TileCoding::initEligibilityTraces() {
  for (Tilings* group : tilings) group->initEligibilityTraces();
}

// The rate is shared among all tilings because their weights are summed. With alpha 0.1 and two
// groups of 4 tilings, each tile learns at 0.1 / 8 = 0.0125. The early return avoids dividing by
// zero.
void TileCoding::updateWeights(double alpha, double delta) {
  if (nTilingsTotal <= 0) return;
  for (Tilings* group : tilings) group->updateWeights(alpha / nTilingsTotal, delta);
}

void TileCoding::updateEligibilityTraces(double gamma, double lambda) {
  for (Tilings* group : tilings) group->updateEligibilityTraces(gamma, lambda);
}

void TileCoding::setTraceStorage(Types::TRACE_STORAGE storage) {
  for (Tilings* group : tilings) group->traceStorage = storage;
}

// Skips the pass over all weights when both limits are at the extremes of double, as nothing
// finite could be cut.
void TileCoding::checkGroupWeightLimits(double min, double max) {
  if (min > -DBL_MAX || max < DBL_MAX) {
    for (Tilings* group : tilings) group->checkWeightLimit(min, max);
  }
}

// Without groups the result stays DBL_MAX, and getMaxWeight gives -DBL_MAX.
double TileCoding::getMinWeight() const {
  double result = DBL_MAX;
  for (Tilings const* group : tilings) {
    double const w = group->getMinWeight();
    if (w < result) result = w;
  }
  return result;
}

double TileCoding::getMaxWeight() const {
  double result = -DBL_MAX;
  for (Tilings const* group : tilings) {
    double const w = group->getMaxWeight();
    if (w > result) result = w;
  }
  return result;
}

// Sums and counts are gathered over all groups before dividing, so a large group weighs more than
// a small one.
double TileCoding::getAvgWeight(bool absolute) const {
  double sum = 0.0;
  int count = 0;
  for (Tilings const* group : tilings) sum += group->getWeightSum(absolute, count);
  return count > 0 ? sum / count : 0.0;
}

void TileCoding::setState() {
  for (Tilings* group : tilings) group->activateTiles();
}

void TileCoding::initEpisodeStateHistory() {
  for (Tilings* group : tilings) group->initEpisodeStateHistory();
}

void TileCoding::valueEpisode(double value) {
  for (Tilings* group : tilings) group->valueEpisode(value);
}

bool TileCoding::save(FILE* file) const {
  if (BinaryFile::writeInt32(file, static_cast<int>(tilings.size()))) return true;
  for (Tilings const* group : tilings) {
    if (group->save(file)) return true;
  }
  return false;
}

// Existing groups are deleted first, even if the load then fails. Groups read before a failing
// record remain in the list.
bool TileCoding::loadGroups(FILE* file, std::function<Tilings*()> const& makeGroup) {
  freeMemory();
  int count = 0;
  if (BinaryFile::readInt32(file, count) || count < 0 || BinaryFile::exceedsFile(file, count, MIN_GROUP_RECORD_BYTES)) {
    return true;
  }
  for (int i = 0; i < count; ++i) {
    // Holds the group until its record has been read, so a failed one is deleted on return.
    std::unique_ptr<Tilings> group(makeGroup());
    if (group->load(file)) return true;
    appendGroup(group.release());
  }
  return false;
}
