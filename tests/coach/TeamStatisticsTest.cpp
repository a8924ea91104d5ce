// The team statistics: which players take part, the per-cycle update and the
// sections that the getters cut out of the six collections.
#include "StatisticsScene.h"

#include "coach/Sectors.h"
#include "coach/TeamStatistics.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using Collections = TeamStatistics::Collections;

// A player's result with `sections` sections, each closed by its marker
// (1000, 1001, ...); section i of player p holds (100 i + 10 p + 1, i) and
// (100 i + 10 p + 2, i). leadingMarker: the first marker also opens the result.
StatisticResult layout(int sections, int player, bool leadingMarker = false) {
  StatisticResult result;
  if (leadingMarker) result.push_back(markerList(FIRST_MARKER));
  // With a leading marker the loop starts at 1, otherwise FIRST_MARKER would appear twice.
  // layout(2, p, true) gives marker 1000, section 1, marker 1001; there is no data for section 0.
  int const first = leadingMarker ? 1 : 0;
  for (int i = first; i < sections; ++i) {
    // Section 2 of player 1, for example, holds (211, 2) and (212, 2), so a pair cut from the
    // wrong section or player is recognisable by its value.
    result.push_back({{100 * i + 10 * player + 1, i}, {100 * i + 10 * player + 2, i}});
    result.push_back(markerList(FIRST_MARKER + i));
  }
  return result;
}

// The data pairs of section i of both players, by key.
PlayerSections sectionOfBoth(int i) {
  PlayerSections sections;
  for (int player = 0; player < 2; ++player) {
    // The same formula as in layout, and the two must stay in step: one writes the pairs, the
    // other states what a getter should find.
    sections[player] = {{100 * i + 10 * player + 1, i}, {100 * i + 10 * player + 2, i}};
  }
  return sections;
}

// The section counts follow what the getters expect: four zones for base sectors, start and angles
// for each zone in the runs, eight kinds of set play, three pass sections and two dribble
// sections. Only the total opens with a marker.
Collections twoPlayers() {
  Collections all;
  for (int player = 0; player < 2; ++player) {
    all.baseSectors.push_back(layout(4, player));
    all.baseSectorsTotal.push_back(layout(2, player, true));
    all.baseSectorsStandards.push_back(layout(8, player));
    all.pass.push_back(layout(3, player));
    all.walk.push_back(layout(8, player));
    all.dribble.push_back(layout(2, player));
  }
  return all;
}

// One table of getters serves three tests: with planted results, with no players at all, and after
// an update that finds nobody.
struct GetterCase {
  std::string name;
  std::function<PlayerSections(TeamStatistics const&, Situation const&)> getter;
  int section;  // index of the section in the player's result
};

std::vector<GetterCase> getterCases() {
  using T = TeamStatistics const&;
  using S = Situation const&;
  // Each lambda hides a getter's extra argument, so that all of them can be called with the same
  // two parameters.
  std::vector<GetterCase> cases = {
      {"total", [](T t, S s) { return t.getMostVisitedBaseSectorsTotal(s); }, 1},
      {"pass start", [](T t, S s) { return t.getHighestFrequencyOfPassStartSectors(s); }, 1},
      {"pass start and end", [](T t, S s) { return t.getPassStartSectorsWithEndSector(s); }, 2},
      {"dribble start", [](T t, S s) { return t.getHighestFrequencyOfDribbleStartSectors(s); }, 0},
      {"dribble angles", [](T t, S s) { return t.getDribbleStartSectorsWithAngles(s); }, 1},
  };
  for (int zone = 0; zone < PLAY_SITUATION_COUNT; ++zone) {
    // The zone is copied into the lambdas, because they are called long after the loop has ended.
    auto const p = static_cast<PLAY_SITUATION>(zone);
    cases.push_back({"base " + std::to_string(zone), [p](T t, S s) { return t.getMostVisitedBaseSectors(s, p); },
                     zone});
    // Runs alternate between starts and angles: zone 1 has its starts in section 2 and its angles
    // in section 3.
    cases.push_back({"run start " + std::to_string(zone),
                     [p](T t, S s) { return t.getHighestFrequencyOfWalkStartSectors(s, p); }, 2 * zone});
    cases.push_back({"run angles " + std::to_string(zone),
                     [p](T t, S s) { return t.getWalkStartSectorsWithAngles(s, p); }, 2 * zone + 1});
  }
  // The result's order: goal kicks, corners, free kicks after a catch.
  int const standardSection[] = {2, 3, 4, 5, 0, 1, 6, 7};
  // The enumeration's order differs from the result's: kind 0 lies in section 2, while kind 4 lies
  // in section 0.
  for (int kind = 0; kind < 8; ++kind) {
    auto const q = static_cast<STANDARD_SITUATION_PARAMETER>(kind);
    cases.push_back({"standards " + std::to_string(kind),
                     [q](T t, S s) { return t.getMostVisitedBaseSectorsStandards(s, q); }, standardSection[kind]});
  }
  // Values beyond the enumerations.
  cases.push_back({"base 7", [](T t, S s) { return t.getMostVisitedBaseSectors(s, static_cast<PLAY_SITUATION>(7)); },
                   3});
  // A value outside the enumeration ends up in the last section, whether it is too small or too
  // large: -1 is treated like zone 3, giving 2 x 3 = 6.
  cases.push_back({"run start -1",
                   [](T t, S s) { return t.getHighestFrequencyOfWalkStartSectors(s, static_cast<PLAY_SITUATION>(-1)); },
                   6});
  cases.push_back({"standards 9",
                   [](T t, S s) {
                     return t.getMostVisitedBaseSectorsStandards(s, static_cast<STANDARD_SITUATION_PARAMETER>(9));
                   },
                   7});
  return cases;
}

// The collections are static, so the team object carries nothing from test to test and the
// fixture's reset is what empties them. The getters are asked with a situation that has no
// players, so the keys come from the collections.
class TeamStatisticsTest : public CoachStatisticsTest {
protected:
  TeamStatistics team;
  Situation const anySituation = scene(Vector(0, 0), {});
};

TEST_F(TeamStatisticsTest, EveryGetterCutsItsSectionOfEachPlayer) {
  // Planting the results directly tests the cutting alone, without the calculations that normally
  // fill the collections.
  TeamStatistics::resetMemoryForTests(twoPlayers());
  for (GetterCase const& test : getterCases()) {
    EXPECT_EQ(test.getter(team, anySituation), sectionOfBoth(test.section)) << test.name;
    // Asked again without an update: the same.
    EXPECT_EQ(test.getter(team, anySituation), sectionOfBoth(test.section)) << test.name;
  }
}

TEST_F(TeamStatisticsTest, GettersAreEmptyWithoutPlayers) {
  // Without results the map has no keys at all, rather than keys with empty lists.
  for (GetterCase const& test : getterCases()) EXPECT_TRUE(test.getter(team, anySituation).empty()) << test.name;
  EXPECT_TRUE(team.getPossiblePassCounts(anySituation).empty());
}

// A result without its markers: the section machine reads on into the next player's result.
TEST_F(TeamStatisticsTest, ResultWithoutMarkersShiftsTheKeys) {
  Collections all;
  // The first result has one pair and no marker, so nothing ends its section before the next
  // player's marker 1000.
  all.baseSectors = {{{{7, 7}}}, layout(4, 1)};
  TeamStatistics::resetMemoryForTests(all);
  PlayerSections const offensive = team.getMostVisitedBaseSectors(anySituation, OFFENSIVE);
  // Pair (7, 7) and the second player's section 0 merge under key 0. Keys number the sections that
  // were closed, not the results.
  EXPECT_EQ(offensive, (PlayerSections{{0, {{7, 7}, {11, 0}, {12, 0}}}}));
  PlayerSections const defensive = team.getMostVisitedBaseSectors(anySituation, DEFENSIVE);
  // Only the second result has a section between 1000 and 1001. As the first one found it gets key
  // 0, although it belongs to the second player.
  EXPECT_EQ(defensive, (PlayerSections{{0, {{111, 1}, {112, 1}}}}));
  // With nothing to read no section is ever closed, so the map stays empty.
  EXPECT_EQ(TeamStatistics::extractSection({}, FIRST_MARKER, FIRST_MARKER + 1), PlayerSections());
}

TEST_F(TeamStatisticsTest, PassCountsPlayerAfterPlayer) {
  Collections all;
  for (int player = 0; player < 3; ++player) {
    // The counts are the first members of the pairs before the first marker: 5, 2, 3 for player 0
    // and 6, 2, 4 for player 1. The pairs in the later sections must not show up in the list.
    all.pass.push_back({{{5 + player, 1}, {2, 2}, {3 + player, 3}},
                        markerList(FIRST_MARKER),
                        {{74, 2}},
                        markerList(FIRST_MARKER + 1),
                        {{74, 85}, {74, 1000}},
                        markerList(FIRST_MARKER + 2)});
  }
  TeamStatistics::resetMemoryForTests(all);
  EXPECT_EQ(team.getPossiblePassCounts(anySituation), (std::list<int>{5, 2, 3, 6, 2, 4, 7, 2, 5}));
}

// The opponents' goalie, own players and opponents without a known number take no key.
TEST_F(TeamStatisticsTest, UpdateTakesTheOpponentsFieldPlayersInListOrder) {
  // Only 5 and 2 remain of the six. As 5 is listed first it gets key 0 and 2 gets key 1, so keys
  // follow the list and not the numbers.
  Situation const situation =
      scene(Vector(-10, 0), {{0, Vector(45, 0), Vector(0, 0), true},
                             {14, Vector(-20, 0)},
                             {11, Vector(-15, 5)},
                             {5, Vector(-17.5, -2.125)},
                             {24, Vector(0, 0)},
                             {2, Vector(-7.5, 6.375)}});
  team.getTeamStatisticsForAllPlayers(situation, false);
  Collections const& all = TeamStatistics::collections();
  for (auto const* collection : {&all.baseSectors, &all.baseSectorsStandards, &all.baseSectorsTotal, &all.pass,
                                 &all.dribble, &all.walk}) {
    // Every collection gets one result per player taking part, even those for which nothing has
    // been counted yet.
    EXPECT_EQ(collection->size(), 2u);
  }
  PlayerSections const offensive = team.getMostVisitedBaseSectors(situation, OFFENSIVE);
  // After a single cycle the one visited sector has the full 100, and a (0, 0) pair fills the
  // second place.
  EXPECT_EQ(offensive, (PlayerSections{{0, {{74, 100}, {0, 0}}}, {1, {{95, 100}, {0, 0}}}}));
  // Three counts for each of the two players, all zero because no pass has been seen.
  EXPECT_EQ(team.getPossiblePassCounts(situation), (std::list<int>{0, 0, 0, 0, 0, 0}));
  // Nothing was counted for ids 11 and 24, nor for the goalie (id 0).
  Sectors::Counters const& counters = Sectors::counters();
  // The counters are indexed by player id, not by the key used in the results.
  EXPECT_EQ(counters.bySituation[OFFENSIVE].cycles[0], 0);
  EXPECT_EQ(counters.bySituation[OFFENSIVE].cycles[5], 1);
  EXPECT_EQ(counters.bySituation[OFFENSIVE].cycles[2], 1);
}

TEST_F(TeamStatisticsTest, UpdateWithoutOpponentFieldPlayersEmptiesTheCollections) {
  // The collections are filled beforehand, so that finding them empty shows that the update
  // discards the old results even when no player replaces them.
  TeamStatistics::resetMemoryForTests(twoPlayers());
  team.getTeamStatisticsForAllPlayers(
      scene(Vector(0, 0), {{0, Vector(45, 0), Vector(0, 0), true}, {13, Vector(-20, 0)}}), false);
  for (GetterCase const& test : getterCases()) EXPECT_TRUE(test.getter(team, anySituation).empty()) << test.name;
  EXPECT_TRUE(team.getPossiblePassCounts(anySituation).empty());
}

// Set plays advance the standard-situation counters only and leave the collections empty.
TEST_F(TeamStatisticsTest, StandardsOnlyCountsTheSetPlay) {
  TeamStatistics::resetMemoryForTests(twoPlayers());
  // The ball's negative y and the left side's corner select the counter that is checked below.
  Situation const corner =
      scene(Vector(52, -33.5), {{3, Vector(-17.5, -2.125)}, {4, Vector(-7.5, 6.375)}}, CORNER_KICK_L);
  // The second argument restricts the update to set plays. The planted results are dropped all the
  // same and nothing takes their place.
  team.getTeamStatisticsForAllPlayers(corner, true);
  Collections const& all = TeamStatistics::collections();
  EXPECT_TRUE(all.baseSectors.empty());
  EXPECT_TRUE(all.baseSectorsStandards.empty());
  EXPECT_TRUE(all.pass.empty());
  EXPECT_EQ(Sectors::counters().corner[CORNER_LEFT_WITH_NEGATIVE_Y_BALL].cycles[3], 1);
  EXPECT_EQ(Sectors::counters().corner[CORNER_LEFT_WITH_NEGATIVE_Y_BALL].cycles[4], 1);
  // A cycle of a set play does not enter the overall count.
  EXPECT_EQ(Sectors::counters().total.cycles[3], 0);

  // An ordinary update turns the stored counters into results, which makes the corner counted
  // earlier visible. Only player 3 is in this scene, so player 4 gets no key despite having been
  // counted.
  team.getTeamStatisticsForAllPlayers(scene(Vector(0, 0), {{3, Vector(-17.5, -2.125)}}), false);
  PlayerSections const corners = team.getMostVisitedBaseSectorsStandards(corner, CORNER_LEFT_WITH_NEGATIVE_Y_BALL);
  // The share is still 100, since the ordinary cycle is not added to the corner's counter.
  EXPECT_EQ(corners, (PlayerSections{{0, {{74, 100}, {0, 0}}}}));
}

}  // namespace
