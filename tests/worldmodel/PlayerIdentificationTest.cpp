/*
 * Checks how Situation::identifySeenPlayers works out team and number of players that were seen
 * with incomplete names, using their order in the listing. Cases are written as short tokens:
 * listing turns them into sensed players, and describe turns the result back into text for the
 * comparison. A case also sets the playing side, the own number and, where needed, the numbers
 * still on the field, since these decide which players can stand at a position. The own player is
 * not part of the listing, so two full teams give 21 entries.
 */
#include "SituationSeeTestSupport.h"

#include <sstream>
#include <string>
#include <vector>

namespace {

// Seen players as written in the cases: "V:7" a "Velmora" player with number 7,
// "V" one without number, "O:3" and "O" the same for "Opp", "-" a nameless player.
std::vector<sensedPlayerStruct> listing(std::vector<std::string> const& tokens) {
  std::vector<sensedPlayerStruct> seen;
  for (std::string const& token : tokens) {
    sensedPlayerStruct p;
    // Distance and direction are the same for all, so only names and order can decide the result.
    p.distance = 30.0;
    p.direction = 0.0;
    if (token != "-") {
      p.team = token[0] == 'V' ? "Velmora" : "Opp";
      // The number starts after the colon, and signs are kept, so "O:-5" gives -5. Shorter tokens
      // leave the number as the record sets it by default.
      if (token.size() > 2) p.unum = std::stoi(token.substr(2));
    }
    seen.push_back(p);
  }
  return seen;
}

// Result in the same notation: "own:4", "own", "opp:11", "opp", "none".
std::vector<std::string> describe(std::vector<TEAM_ID> const& teams, std::vector<int> const& numbers) {
  std::vector<std::string> out;
  for (std::size_t k = 0; k < teams.size(); ++k) {
    std::string text = teams[k] == OWN_TEAM ? "own" : (teams[k] == OPPONENT_TEAM ? "opp" : "none");
    // An undefined number is left out, which makes "own" and "own:4" different results: the team
    // can be known without the number.
    if (numbers[k] != UNDEF_INT) text += ":" + std::to_string(numbers[k]);
    out.push_back(text);
  }
  return out;
}

std::vector<std::string> repeated(std::string const& token, int count) {
  return std::vector<std::string>(static_cast<std::size_t>(count), token);
}

std::vector<std::string> join(std::vector<std::vector<std::string>> const& parts) {
  std::vector<std::string> all;
  for (auto const& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

std::vector<std::string> numbered(std::string const& team, std::vector<int> const& numbers) {
  std::vector<std::string> out;
  for (int n : numbers) out.push_back(team + ":" + std::to_string(n));
  return out;
}

struct IdentificationCase {
  // Also becomes part of the test name, so it must be unique and made of letters and digits.
  char const* name;
  // Decides which team is listed first: own players before opponents for 0, opponents before own
  // players for 1.
  int side;
  // This number is skipped when positions are counted. With own number 4, the positions between 3
  // and 5 in a full listing do not exist, so 3 is directly followed by 5.
  int ownNumber;
  std::vector<std::string> seen;
  // One entry for each seen player, in the same order. "own" or "opp" without a number means that
  // more than one number would fit.
  std::vector<std::string> expected;
  // Uniform numbers on the field as the coach named them; empty: the whole team.
  std::vector<int> ownOnField = {};
  std::vector<int> opponentsOnField = {};
};

class PlayerIdentificationTest : public SeeTestBase, public testing::WithParamInterface<IdentificationCase> {};

TEST_P(PlayerIdentificationTest, TeamsAndNumbersFromListingOrder) {
  IdentificationCase const& c = GetParam();
  conf->playingSide = c.side;
  conf->playerNumber = c.ownNumber;
  // An empty list leaves the configuration as the fixture prepared it, so most cases run with
  // whole teams.
  if (!c.ownOnField.empty()) {
    conf->ownNumbersOnField = c.ownOnField;
    // The team size has to change together with the list, because a list whose length differs from
    // the team size is not used.
    conf->numberOfOwnPlayers = static_cast<int>(c.ownOnField.size());
  }
  if (!c.opponentsOnField.empty()) {
    conf->opponentNumbersOnField = c.opponentsOnField;
    conf->numberOfOpponents = static_cast<int>(c.opponentsOnField.size());
  }
  std::vector<TEAM_ID> teams;
  std::vector<int> numbers;
  std::string const err = stderrOf([&] { Situation::identifySeenPlayers(listing(c.seen), teams, numbers); });
  // Must hold before describe runs, as it reads both vectors with the same index.
  ASSERT_EQ(teams.size(), c.seen.size());
  ASSERT_EQ(numbers.size(), c.seen.size());
  EXPECT_EQ(describe(teams, numbers), c.expected);
  // Impossible numbers such as 12, 0 or -5 are dropped without a message; the team of such a
  // player is kept.
  EXPECT_EQ(err, "");
}

// Positions get numbers only if the count fits exactly. After own 9 come 10 and 11, and before
// opponent 2 comes 1: three numbers for three nameless places. Between own 2 and 7 with own number
// 4 there are 3, 5 and 6 for one place, so only the team is known. A complete listing goes by
// order alone, so "O:7" in first place becomes own 1. With own numbers 2, 6, 7, 9, 10 and 11 left
// and 2 being the own one, 5 + 11 = 16 entries are already complete.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlayerIdentificationTest,
    testing::Values(
        IdentificationCase{"AllSeenIgnoresNames", 0, 4,
                           join({{"O:7", "V:9"}, repeated("-", 19)}),
                           join({numbered("own", {1, 2, 3, 5, 6, 7, 8, 9, 10, 11}),
                                 numbered("opp", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11})})},
        IdentificationCase{"AllSeenFromTheRight", 1, 11, repeated("-", 21),
                           join({numbered("opp", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}),
                                 numbered("own", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10})})},
        IdentificationCase{"TooManyNumbersForTheGap", 0, 4, {"V:2", "-", "V:7", "O", "O"},
                           {"own:2", "own", "own:7", "opp", "opp"}},
        IdentificationCase{"OwnNumberElevenEndsWithTen", 0, 11, {"V:9", "V:10", "-", "-"},
                           {"own:9", "own:10", "opp", "opp"}},
        IdentificationCase{"RightSideOwnBlockAfterOpponentEleven", 1, 1,
                           join({repeated("O", 4), {"O:11"}, repeated("-", 10)}),
                           join({repeated("opp", 4), {"opp:11"}, numbered("own", {2, 3, 4, 5, 6, 7, 8, 9, 10, 11})})},
        IdentificationCase{"RightSideNamedOwnBlock", 1, 1,
                           join({repeated("O", 4), {"O:11"}, repeated("V", 10)}),
                           join({repeated("opp", 4), {"opp:11"}, numbered("own", {2, 3, 4, 5, 6, 7, 8, 9, 10, 11})})},
        IdentificationCase{"NamelessBetweenThreeAndFive", 0, 9, {"V:3", "-", "V:5"}, {"own:3", "own:4", "own:5"}},
        IdentificationCase{"NoNames", 0, 2, {"-", "-", "-"}, {"none", "none", "none"}},
        IdentificationCase{"BlockStartNumbersEarlierPositions", 0, 4, {"-", "-", "V:3", "O"},
                           {"own:1", "own:2", "own:3", "opp"}},
        IdentificationCase{"GapExplainedByBothTeams", 0, 4, {"V:9", "-", "-", "-", "O:2", "-"},
                           {"own:9", "own:10", "own:11", "opp:1", "opp:2", "opp"}},
        IdentificationCase{"OpponentTail", 0, 4, {"V:11", "O:9", "-", "-"}, {"own:11", "opp:9", "opp:10", "opp:11"}},
        IdentificationCase{"OwnTailFromTheRight", 1, 5, join({{"O:11", "V:3"}, repeated("-", 7)}),
                           join({{"opp:11"}, numbered("own", {3, 4, 6, 7, 8, 9, 10, 11})})},
        // The own number is the highest: the team mates after 3 are 4 to 10, seven of them.
        IdentificationCase{"GapWithOwnNumberHighest", 0, 11, join({{"V:3"}, repeated("-", 7), {"O:1"}}),
                           join({numbered("own", {3, 4, 5, 6, 7, 8, 9, 10}), {"opp:1"}})},
        // Numbers that name no player count as not seen.
        IdentificationCase{"TeamMateNumberTwelve", 0, 2, {"V:12"}, {"own"}},
        IdentificationCase{"OpponentNumberZero", 0, 2, {"O:0"}, {"opp"}},
        IdentificationCase{"OpponentNumberNegative", 1, 2, {"O:-5", "-"}, {"opp", "none"}},
        IdentificationCase{"TeamMateWithOwnNumber", 0, 4, {"V:4", "O"}, {"own", "opp"}},
        IdentificationCase{"HugeNumbersInAGap", 0, 4, {"V:2", "V:99", "-", "O:2147483646"},
                           {"own:2", "own", "none", "opp"}},
        IdentificationCase{"NothingSeen", 0, 2, {}, {}},
        // Players who left the field leave gaps in the numbers: the listing names those still there.
        IdentificationCase{"AllSeenAfterTeamMatesLeft", 0, 2, repeated("-", 16),
                           join({numbered("own", {6, 7, 9, 10, 11}), numbered("opp", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11})}),
                           {2, 6, 7, 9, 10, 11}},
        IdentificationCase{"GapAfterTeamMatesLeft", 0, 2, {"V:9", "-", "-", "-", "O:2", "-"},
                           {"own:9", "own:10", "own:11", "opp:1", "opp:2", "opp"}, {2, 6, 7, 9, 10, 11}},
        IdentificationCase{"AllSeenAfterAnOpponentLeft", 1, 5, repeated("-", 20),
                           join({numbered("opp", {1, 2, 3, 4, 5, 6, 7, 8, 9, 11}),
                                 numbered("own", {1, 2, 3, 4, 6, 7, 8, 9, 10, 11})}),
                           {}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 11}}),
    [](testing::TestParamInfo<IdentificationCase> const& info) { return std::string(info.param.name); });

// Numbers on the field heard for another team size than the present one are not used.
TEST_F(SeeTestBase, NumbersOnFieldOfAnotherTeamSizeAreNotUsed) {
  // Only the lists are set and the team sizes stay as they are, so six and three numbers do not
  // fit them.
  conf->ownNumbersOnField = {2, 6, 7, 9, 10, 11};
  conf->opponentNumbersOnField = {1, 2, 3};
  std::vector<TEAM_ID> teams;
  std::vector<int> numbers;
  // 21 entries are complete for two whole teams. Had the short lists been used, they would have
  // allowed only 5 + 3 = 8.
  Situation::identifySeenPlayers(listing(repeated("-", 21)), teams, numbers);
  // The own number here is 2, so it is the one left out of the first block.
  EXPECT_EQ(describe(teams, numbers), join({numbered("own", {1, 3, 4, 5, 6, 7, 8, 9, 10, 11}),
                                            numbered("opp", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11})}));
}

}  // namespace
