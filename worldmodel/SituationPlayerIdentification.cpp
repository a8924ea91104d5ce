#include "worldmodel/Situation.h"

#include "player/Configuration.h"

#include <algorithm>
#include <vector>

// Team and uniform number of every seen player. The server lists the left team
// before the right one and each team in ascending uniform numbers, so the
// players named in a see message tell much about the nameless ones between them.

namespace {

constexpr int NONE = -1;         // no position, no place
constexpr int NO_NUMBER = 0;     // uniform number not known
constexpr int HIGHEST_UNIFORM_NUMBER = 11;

// The uniform numbers of one team in listing order: those on the field without `skipped`.
class NumberSequence {
public:
  NumberSequence(std::vector<int> const& onField, int skipped) {
    for (int number : onField)
      if (number >= 1 && number <= HIGHEST_UNIFORM_NUMBER && number != skipped) numbers_.push_back(number);
    std::sort(numbers_.begin(), numbers_.end());
    numbers_.erase(std::unique(numbers_.begin(), numbers_.end()), numbers_.end());
  }

  int size() const { return static_cast<int>(numbers_.size()); }

  // Place 1..size() of a number, NONE when the sequence does not hold it.
  int placeOf(int number) const {
    std::vector<int>::const_iterator const it = std::find(numbers_.begin(), numbers_.end(), number);
    return it == numbers_.end() ? NONE : static_cast<int>(it - numbers_.begin()) + 1;
  }

  // Number at place 1..size(), NO_NUMBER for any other place.
  int numberAt(int place) const {
    if (place < 1 || place > size()) return NO_NUMBER;
    return numbers_[static_cast<std::size_t>(place) - 1];
  }

  int lowest() const { return numberAt(1); }
  int highest() const { return numberAt(size()); }

private:
  std::vector<int> numbers_;
};

// Working state of one identification: F is the team listed first, S the second.
struct Listing {
  Listing(TEAM_ID first, TEAM_ID second, NumberSequence const& firstNumbers, NumberSequence const& secondNumbers,
          int count)
      : teamF(first), teamS(second), seqF(firstNumbers), seqS(secondNumbers), n(count),
        team(static_cast<std::size_t>(count), NO_TEAM), num(static_cast<std::size_t>(count), NO_NUMBER) {}

  TEAM_ID teamF;
  TEAM_ID teamS;
  NumberSequence seqF;
  NumberSequence seqS;
  int n;
  std::vector<TEAM_ID> team;
  std::vector<int> num;
  int lastF = NONE;
  int firstS = NONE;
  std::vector<int> knownF;
  std::vector<int> knownS;
};

// A seen number that names no player counts as not seen; so does a team mate
// carrying the own number, which would otherwise become the own id.
int checkedNumber(int unum, TEAM_ID team, int ownNumber) {
  if (unum < 1 || unum > HIGHEST_UNIFORM_NUMBER) return NO_NUMBER;
  if (team == OWN_TEAM && unum == ownNumber) return NO_NUMBER;
  return unum;
}

// Every player seen: the names do not matter, the blocks are numbered in order.
void numberAllPlayers(Listing& l) {
  int const sizeF = l.seqF.size();
  for (int k = 0; k < l.n; ++k) {
    bool const inF = k < sizeF;
    l.team[k] = inF ? l.teamF : l.teamS;
    l.num[k] = inF ? l.seqF.numberAt(k + 1) : l.seqS.numberAt(k - sizeF + 1);
  }
}

void classify(Listing& l, std::vector<sensedPlayerStruct> const& seen, std::string const& teamName, int ownNumber) {
  for (int k = 0; k < l.n; ++k) {
    sensedPlayerStruct const& p = seen[static_cast<std::size_t>(k)];
    TEAM_ID const team = p.team.empty() ? NO_TEAM : (p.team == teamName ? OWN_TEAM : OPPONENT_TEAM);
    l.team[k] = team;
    l.num[k] = checkedNumber(p.unum, team, ownNumber);
    if (team == NO_TEAM) continue;
    if (team == l.teamF) {
      l.lastF = k;
      if (l.num[k] != NO_NUMBER) l.knownF.push_back(k);
    } else {
      if (l.firstS == NONE) l.firstS = k;
      if (l.num[k] != NO_NUMBER) l.knownS.push_back(k);
    }
  }
}

// The last F player ends the F block when F has no more players or it has F's highest number.
void findEndOfFirstTeam(Listing& l) {
  int const maxF = l.seqF.highest();
  if (l.lastF == NONE || maxF == NO_NUMBER) return;
  if (l.lastF != l.seqF.size() - 1 && l.num[l.lastF] != maxF) return;
  if (l.lastF + 1 < l.n) l.firstS = l.lastF + 1;
  if (l.knownF.empty() || l.knownF.back() != l.lastF) {
    l.knownF.push_back(l.lastF);
    l.num[l.lastF] = maxF;
  }
}

// The first S player starts the S block when all S players follow it or it has number 1.
void findStartOfSecondTeam(Listing& l) {
  int const lowS = l.seqS.lowest();
  if (l.firstS == NONE || lowS == NO_NUMBER) return;
  if (l.firstS + l.seqS.size() != l.n && l.num[l.firstS] != 1) return;
  if (l.firstS >= 1) l.lastF = l.firstS - 1;
  if (l.knownS.empty() || l.knownS.front() != l.firstS) {
    l.knownS.insert(l.knownS.begin(), l.firstS);
    l.num[l.firstS] = lowS;
  }
}

// The gap between the last numbered F player and the first numbered S player, when
// the missing numbers of both teams fill it exactly.
void explainGap(Listing& l) {
  int const g = l.knownF.back();
  int const p = l.knownS.front();
  if (g == p - 1) return;
  int const placeG = l.seqF.placeOf(l.num[g]);
  int const placeP = l.seqS.placeOf(l.num[p]);
  if (placeG == NONE || placeP == NONE) return;
  int const followF = l.seqF.size() - placeG;   // F players that must follow g
  int const precedeS = placeP - 1;              // S players that must precede p
  if (g + followF + precedeS != p - 1) return;
  l.lastF = g + followF;
  l.firstS = p - precedeS;
  if (l.knownF.back() != l.lastF) {
    l.knownF.push_back(l.lastF);
    l.num[l.lastF] = l.seqF.highest();
  }
  if (l.knownS.front() != l.firstS) {
    l.knownS.insert(l.knownS.begin(), l.firstS);
    l.num[l.firstS] = l.seqS.lowest();
  }
}

// The last player of the list is S's highest number when exactly the missing ones follow the last known.
void findTailOfSecondTeam(Listing& l) {
  int const last = l.knownS.back();
  if (last >= l.n - 1) return;
  int const place = l.seqS.placeOf(l.num[last]);
  if (place == NONE) return;
  if (l.n - 1 - last != l.seqS.size() - place) return;
  l.knownS.push_back(l.n - 1);
  l.num[l.n - 1] = l.seqS.highest();
}

void assignBlockTeams(Listing& l) {
  for (int k = 0; k <= l.lastF && k < l.n; ++k) l.team[k] = l.teamF;
  if (l.firstS == NONE) return;
  for (int k = l.firstS; k < l.n; ++k) l.team[k] = l.teamS;
}

// Numbers between the known ones of a block, where the places leave no choice.
void fillNumbers(Listing& l, std::vector<int> const& known, NumberSequence const& seq, int blockStart) {
  if (known.empty()) return;
  if (blockStart != NONE) {
    int const e = known.front();
    int const place = seq.placeOf(l.num[e]);
    if (place != NONE && e - blockStart + 1 == place) {
      for (int i = blockStart; i < e; ++i) l.num[i] = seq.numberAt(i - blockStart + 1);
    }
  }
  for (std::size_t idx = 1; idx < known.size(); ++idx) {
    int const e = known[idx];
    int const before = known[idx - 1];
    int const placeE = seq.placeOf(l.num[e]);
    int const placeBefore = seq.placeOf(l.num[before]);
    if (placeE == NONE || placeBefore == NONE || e <= before) continue;
    if (placeE - placeBefore != e - before) continue;
    for (int i = before + 1; i < e; ++i) l.num[i] = seq.numberAt(placeBefore + (i - before));
  }
}

}  // namespace

void Situation::identifySeenPlayers(std::vector<sensedPlayerStruct> const& seenPlayers, std::vector<TEAM_ID>& teams,
                                    std::vector<int>& numbers) {
  Configuration const* conf = Configuration::instance();
  int const ownNumber = conf->playerNumber;
  NumberSequence const own(conf->numbersOnField(true), ownNumber);
  NumberSequence const opponents(conf->numbersOnField(false), NO_NUMBER);
  bool const ownFirst = conf->playingSide == 0;
  int const n = static_cast<int>(seenPlayers.size());
  Listing l(ownFirst ? OWN_TEAM : OPPONENT_TEAM, ownFirst ? OPPONENT_TEAM : OWN_TEAM, ownFirst ? own : opponents,
            ownFirst ? opponents : own, n);

  if (n == own.size() + opponents.size()) {
    numberAllPlayers(l);
  } else {
    classify(l, seenPlayers, conf->teamName, ownNumber);
    findEndOfFirstTeam(l);
    findStartOfSecondTeam(l);
    if (!l.knownF.empty() && !l.knownS.empty()) {
      explainGap(l);
      findTailOfSecondTeam(l);
    }
    assignBlockTeams(l);
    fillNumbers(l, l.knownF, l.seqF, 0);
    fillNumbers(l, l.knownS, l.seqS, l.firstS);
  }

  teams = l.team;
  numbers.assign(static_cast<std::size_t>(n), UNDEF_INT);
  for (int k = 0; k < n; ++k)
    if (l.num[k] != NO_NUMBER) numbers[static_cast<std::size_t>(k)] = l.num[k];
}
