/*
 * Checks the queries of a loaded formation: per-slot positions, roles, strategic positions, zones,
 * celebration positions and the ids derived from roles. The fixture copies the shipped formation
 * for every test, so a test may overwrite tables and parameter sets and then read them back
 * through the public getters. Queries that can report an error run inside errOf, which captures
 * stderr and fixes the player number first, so the whole line can be compared. Throughout, ids 0
 * to 10 and 12 to 22 stand for slots 0 to 10, and the other ids have to give a defined fallback
 * value.
 */
#include "FormationTestSupport.h"

#include "formation/Formation.h"
#include "player/Math.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

using SP = Formation::strategicPositioningStruct;

// Runs `call` with stderr captured and returns what it wrote.
template <typename Call>
std::string errOf(Call call) {
  // The number has to be set before the call, because error lines contain it as "player(7)". It
  // stays set afterwards.
  useTestPlayerNumber();
  // GoogleTest allows one stderr capture at a time, so `call` must not start its own, as
  // readFormation would, and errOf calls cannot be nested.
  testing::internal::CaptureStderr();
  call();
  return testing::internal::GetCapturedStderr();
}

// A set whose strategic position is (x, y) for every ball, with wide limits.
void fixedPosition(SP& set, int slot, double x, double y) {
  set.baseX[slot] = x;
  set.baseY[slot] = y;
  // With the attraction factors at 0 the ball's distance from the pivot is multiplied away and
  // only the base remains. A test that wants attraction sets pivot and factors after this call.
  set.pivotX[slot] = set.pivotY[slot] = 0.0;
  set.attractXX[slot] = set.attractXY[slot] = set.attractYY[slot] = set.attractYX[slot] = 0.0;
  // The limits lie far outside the field, whose borders are at 52.5 and 34, so only the field
  // border can still move the result until a test narrows one of them.
  set.minX[slot] = -200.0;
  set.maxX[slot] = 200.0;
  set.minY[slot] = -200.0;
  set.maxY[slot] = 200.0;
  // 400 is more than any distance between a ball on the field and a limit of 200, so the bounds
  // relative to the ball do not act either.
  set.maxXDistAhead[slot] = set.maxXDistBehind[slot] = 400.0;
  set.maxYDistAbove[slot] = set.maxYDistBelow[slot] = 400.0;
}

// Holds its own copy of the shipped formation. GoogleTest builds a new fixture for each test, so
// changes to the copy end with the test, while static members such as nullVector are shared by all
// of them.
class FormationQueries : public testing::Test {
protected:
  FormationQueries() : formation(shippedFormation()) {}
  Formation formation;
};

// ---- Per-slot look-ups and their id checks ----------------------------------------------------

struct TableQuery {
  // Doubles as the function name and as part of the message in the expected error line, so it must
  // be spelled exactly like the getter.
  char const* name;
  // The getters return references, which lets the test compare addresses and not just values.
  Vector const& (Formation::*query)(PLAYER_ID) const;
  // Points to the member array that the getter is expected to read, so the test can fill it
  // directly.
  Vector (Formation::*table)[Formation::SLOTS];
};

// Pairs each getter with its table. A new per-slot position getter is covered by adding one row
// here; a row with the wrong table fails, because the marked values are written to one array and
// read from another.
TableQuery const TABLE_QUERIES[] = {
    {"getKickOffPositionOurInitiative", &Formation::getKickOffPositionOurInitiative,
     &Formation::kickOffPositionsOurInitiative},
    {"getKickOffPositionTheirInitiative", &Formation::getKickOffPositionTheirInitiative,
     &Formation::kickOffPositionsOpponentInitiative},
    {"getLeftCornerPositionsOurInitiative", &Formation::getLeftCornerPositionsOurInitiative,
     &Formation::leftCornerPositionsOurInitiative},
    {"getRightCornerPositionsOurInitiative", &Formation::getRightCornerPositionsOurInitiative,
     &Formation::rightCornerPositionsOurInitiative},
    {"getLeftCornerPositionsOpponentInitiative", &Formation::getLeftCornerPositionsOpponentInitiative,
     &Formation::leftCornerPositionsOpponentInitiative},
    {"getRightCornerPositionsOpponentInitiative", &Formation::getRightCornerPositionsOpponentInitiative,
     &Formation::rightCornerPositionsOpponentInitiative},
    {"getGoalKickAfterCatchPositionsOurInitiative", &Formation::getGoalKickAfterCatchPositionsOurInitiative,
     &Formation::goalKickAfterCatchPositionsOurInitiative},
    {"getGoalKickAfterCatchPositionsOurInitiativeBefore", &Formation::getGoalKickAfterCatchPositionsOurInitiativeBefore,
     &Formation::goalKickAfterCatchPositionsOurInitiativeBefore},
    {"getGoalKickAfterCatchPositionsOpponentInitiative", &Formation::getGoalKickAfterCatchPositionsOpponentInitiative,
     &Formation::goalKickAfterCatchPositionsOpponentInitiative},
    {"getGoalKickAfterGoalOutPositionsOurInitiative", &Formation::getGoalKickAfterGoalOutPositionsOurInitiative,
     &Formation::goalKickAfterGoalOutPositionsOurInitiative},
    {"getGoalKickAfterGoalOutPositionsOurInitiativeBefore",
     &Formation::getGoalKickAfterGoalOutPositionsOurInitiativeBefore,
     &Formation::goalKickAfterGoalOutPositionsOurInitiativeBefore},
    {"getGoalKickAfterGoalOutPositionsOpponentInitiative",
     &Formation::getGoalKickAfterGoalOutPositionsOpponentInitiative,
     &Formation::goalKickAfterGoalOutPositionsOpponentInitiative},
    {"getHomePosition", &Formation::getHomePosition, &Formation::homePositions},
};

// Every slot gets a value that names it, so a wrong index shows up at once. Id 15, for example,
// maps to slot 15 - 12 = 3 and must return (3, -3), and so must id 3.
TEST_F(FormationQueries, PositionTablesAcceptOwnAndOpponentIdsOnly) {
  for (TableQuery const& q : TABLE_QUERIES) {
    SCOPED_TRACE(q.name);
    for (int slot = 0; slot < Formation::SLOTS; ++slot) (formation.*q.table)[slot] = Vector(slot, -slot);
    for (int id = 0; id <= 22; ++id) {
      // Id 11 lies between the two teams and belongs to no slot; it is tested with the bad ids
      // below.
      if (id == 11) continue;
      int const slot = id < 11 ? id : id - 12;
      std::string const err = errOf([&] { EXPECT_EQ((formation.*q.query)(PLAYER_ID(id)), Vector(slot, -slot)); });
      EXPECT_EQ(err, "") << id;
    }
    for (int id : {11, 23, 24, -1, 1000}) {
      Vector const* result = nullptr;
      std::string const err = errOf([&] { result = &(formation.*q.query)(PLAYER_ID(id)); });
      // Comparing addresses proves that a bad id yields the shared nullVector itself and not some
      // table entry that happens to be (0, 0), as slot 0 is here.
      EXPECT_EQ(result, &Formation::nullVector) << id;
      EXPECT_EQ(err, errorLine(q.name, std::string("playerIdToUId returned 0 in ") + q.name + "()")) << id;
    }
  }
  // The getters hand out references to this shared object, so it is checked once more after all
  // calls that it still holds (0, 0).
  EXPECT_EQ(Formation::nullVector, Vector(0, 0));
}

// Spells the error line out in full, where the table test builds it with errorLine. The format is
// thus checked without relying on that helper.
TEST_F(FormationQueries, HomePositionOfId11IsReported) {
  Vector result;
  std::string const err = errOf([&] { result = formation.getHomePosition(UNKNOWN_OPPONENT); });
  EXPECT_EQ(result, Vector(0, 0));
  EXPECT_EQ(err, "EE: player(7) function(getHomePosition) : playerIdToUId returned 0 in getHomePosition()\n");
  EXPECT_EQ(formation.getHomePosition(PLAYER_ID(3)), formation.homePositions[3]);
}

// Unlike the position tables, these look-ups refuse the other team's ids: 5 is as invalid as 11 or
// -3. Role and behaviour fall back silently, whereas the attention list writes an error line and
// returns the shared empty list.
TEST_F(FormationQueries, RoleBehaviourAndAttentionAcceptOwnIdsOnly) {
  for (int id : {11, 5, 23, 24, -3}) {
    std::string const err = errOf([&] {
      EXPECT_EQ(&formation.getRoleType(PLAYER_ID(id)), &RoleType::UNDEF_ROLE_TYPE);
      EXPECT_EQ(formation.getBehaviorFile(PLAYER_ID(id)), "");
    });
    EXPECT_EQ(err, "") << id;
  }
  EXPECT_EQ(formation.getRoleType(TEAMMATE_1).type, RoleType::GOALIE);
  EXPECT_EQ(formation.getBehaviorFile(TEAMMATE_1), "goalie.xml");

  std::vector<PLAYER_ID> const* list = nullptr;
  std::string const err = errOf([&] { list = &formation.getAttentionList(PLAYER_ID(5)); });
  EXPECT_EQ(err, "EE: player(7) function(getAttentionList) : playerId invalid 5\n");
  EXPECT_EQ(list, &Formation::nullAttentionList);
  EXPECT_TRUE(list->empty());
  // TEAMMATE_3 is the third own player and so reads slot 2; the address shows that the list is
  // returned without a copy.
  EXPECT_EQ(&formation.getAttentionList(TEAMMATE_3), &formation.attentionLists[2]);
}

// One id with the y it must get at x = 0. An empty `err` means that nothing may be written;
// otherwise it is the message part of the line.
struct PenaltyCase {
  int id;
  double y;
  char const* err;
};

// The expected y values follow a pattern: half of (id - 12) in integer division, times 1.5,
// negated for even ids. Id 17 gives 5 / 2 = 2 and so 3, id 18 gives 3 and so -4.5, and id 0 gives
// -6 * 1.5 = -9, negated to 9. Ids 10 and 22, the last slot of each team, are reported and get 0,
// as do ids that belong to no slot.
TEST_F(FormationQueries, PenaltySetupPositions) {
  PenaltyCase const cases[] = {
      {12, 0, ""},
      {13, 0, ""},
      {14, -1.5, ""},
      {15, 1.5, ""},
      {16, -3, ""},
      {17, 3, ""},
      {18, -4.5, ""},
      {19, 4.5, ""},
      {20, -6, ""},
      {21, 6, ""},
      {0, 9, ""},  // the other team's ids go through the same formula
      {22, 0, "playerIdToUId returned 11 in getPenaltySetupPosition()"},
      {10, 0, "playerIdToUId returned 11 in getPenaltySetupPosition()"},
      {11, 0, "playerIdToUId returned 0 in getPenaltySetupPosition()"},
      {23, 0, "playerIdToUId returned 0 in getPenaltySetupPosition()"},
      {-2, 0, "playerIdToUId returned 0 in getPenaltySetupPosition()"},
  };
  for (PenaltyCase const& c : cases) {
    Vector result;
    std::string const err = errOf([&] { result = formation.getPenaltySetupPosition(PLAYER_ID(c.id)); });
    EXPECT_EQ(result, Vector(0, c.y)) << c.id;
    EXPECT_EQ(err, *c.err ? errorLine("getPenaltySetupPosition", c.err) : "") << c.id;
  }
}

// ---- Strategic position ---------------------------------------------------------------------

TEST_F(FormationQueries, StrategicPositionOfABadIdIsReported) {
  // The id check comes before any use of a parameter set: a bad id gives (0, 0), and the message
  // carries -1 where the table look-ups report 0.
  Vector result;
  std::string const err = errOf([&] {
    result = formation.getStrategicPosition(UNDEF_PLAYER, Vector(0, 0), 0.0, false, Formation::OFFENSIVE_SP);
  });
  EXPECT_EQ(result, Vector(0, 0));
  EXPECT_EQ(err, "EE: player(7) function(getStrategicPosition) : playerIdToUId returned -1 in getPassivePosition()\n");
}

// The pivot is subtracted from the ball first: (13, 14) - (3, 4) = (10, 10). That gives x = 5 * 2
// + 1 = 11 and y = 3 * 3 + 2 = 11, well inside the wide limits, so the bare formula is visible.
TEST_F(FormationQueries, StrategicFormulaWithAttraction) {
  SP& set = formation.offensiveSP;
  fixedPosition(set, 4, 1.0, 2.0);
  set.pivotX[4] = 3.0;
  set.pivotY[4] = 4.0;
  set.attractXX[4] = 0.5;
  set.attractXY[4] = 0.1;
  set.attractYY[4] = 0.3;
  set.attractYX[4] = 0.2;
  // dx = dy = 10: x = 10 * 0.5 * (10 * 0.1 + 1) + 1, y = 10 * 0.3 * (10 * 0.2 + 1) + 2
  Vector const p = formation.getStrategicPosition(TEAMMATE_5, Vector(13, 14), 0.0, false, Formation::OFFENSIVE_SP);
  EXPECT_NEAR(p.x, 11.0, 1e-9);
  EXPECT_NEAR(p.y, 11.0, 1e-9);
  // The other team's id 4 reads the same slot.
  EXPECT_EQ(formation.getStrategicPosition(PLAYER_ID(4), Vector(13, 14), 0.0, false, Formation::OFFENSIVE_SP), p);
}

// The order of `sets` must match the numbers of strategicPositionTypeEnum, since the loop index is
// cast to that type. Each set gets the base x 10 + type, so the returned x tells which set was
// read. The largest is 21, far from the field border, so no clamp blurs the answer.
TEST_F(FormationQueries, StrategicTypeChoosesTheParameterSet) {
  SP Formation::*const sets[] = {&Formation::defensiveSP,
                                 &Formation::defensiveMajoritySP,
                                 &Formation::offensiveSP,
                                 &Formation::goalSupportPositioningSP,
                                 &Formation::penaltyAreaPositioningSP,
                                 &Formation::kickInPositioningOurSP,
                                 &Formation::kickInPositioningOppOwnHalfSP,
                                 &Formation::kickInPositioningOppOppHalfSP,
                                 &Formation::freekickPositioningOurSP,
                                 &Formation::freekickPositioningOppSP,
                                 &Formation::indirectFreekickPositioningOurSP,
                                 &Formation::indirectFreekickPositioningOppSP};
  for (int type = 0; type < 12; ++type) fixedPosition(formation.*sets[type], 6, 10.0 + type, 0.0);
  for (int type = 0; type < 12; ++type) {
    Vector const p = formation.getStrategicPosition(TEAMMATE_7, Vector(0, 0), 0.0, false,
                                                    Formation::strategicPositionTypeEnum(type));
    EXPECT_EQ(p.x, 10.0 + type) << type;
  }
  // Types outside 0 to 11 choose by the ball: x below 0 reads the defensive set, marked 10, and x
  // from 0 on reads the offensive set, marked 12. The probes at -0.1 and 0.0 fix on which side the
  // halfway line falls.
  auto other = [&](int type, double ballX) {
    return formation.getStrategicPosition(TEAMMATE_7, Vector(ballX, 0), 0.0, false,
                                          Formation::strategicPositionTypeEnum(type)).x;
  };
  EXPECT_EQ(other(12, -0.1), 10.0);  // defensive
  EXPECT_EQ(other(12, 0.0), 12.0);   // offensive
  EXPECT_EQ(other(-1, -30.0), 10.0);
  EXPECT_EQ(other(1000, 30.0), 12.0);
}

// One clamp situation: the unclamped x, the bounds that may move it and the x that must remain.
// `behind` and `ahead` are distances from the ball, `minX` and `maxX` are field coordinates.
struct ClampCase {
  char const* label;
  double formulaX;  // the base, with no attraction
  double ballX;
  double behind, ahead, minX, maxX;
  bool useXLimit;
  double xLimit;
  double expected;
};

// The rows show which bound has the last word. An x limit of 20 holds the position at 18.5, and a
// min x of 19 then lifts it to 19. With the ball at 10 and 5 allowed ahead, 40 becomes 15, and a
// min x of 20 raises that to 20. So min and max x act after the x limit and the ball distances,
// and swapping these steps changes the results.
TEST_F(FormationQueries, StrategicXClampsInTheirOrder) {
  ClampCase const cases[] = {
      {"x limit", 30, 20, 400, 400, -200, 200, true, 20, 18.5},
      {"x limit unused", 30, 20, 400, 400, -200, 200, false, 20, 30},
      {"min x over the x limit", 30, 20, 400, 400, 19, 200, true, 20, 19},
      {"behind the ball", -40, 10, 20, 400, -200, 200, false, 0, -10},
      {"ahead of the ball", 40, 10, 400, 20, -200, 200, false, 0, 30},
      {"min x wins over ahead", 40, 10, 400, 5, 20, 200, false, 0, 20},
      {"max x wins over behind", -40, 10, 5, 400, -200, -10, false, 0, -10},
      {"beyond the field", 80, 70, 400, 400, -200, 200, false, 0, 52.5},
      {"behind the own goal", -80, -70, 400, 400, -200, 200, false, 0, -52.5},
  };
  for (ClampCase const& c : cases) {
    SP& set = formation.defensiveSP;
    // Resets all bounds of the slot, so that no row inherits the narrow limits of the row before
    // it.
    fixedPosition(set, 2, c.formulaX, 0.0);
    set.maxXDistBehind[2] = c.behind;
    set.maxXDistAhead[2] = c.ahead;
    set.minX[2] = c.minX;
    set.maxX[2] = c.maxX;
    Vector const p = formation.getStrategicPosition(TEAMMATE_3, Vector(c.ballX, 0), c.xLimit, c.useXLimit,
                                                    Formation::DEFENSIVE_SP);
    EXPECT_DOUBLE_EQ(p.x, c.expected) << c.label;
  }
}

// The steps build on one another. Base y 50 is cut to the border at 34, then to 5 + 10 = 15 by the
// distance above the ball, and min y finally lifts 15 to 20. Their order matters, because the set
// is not reset in between.
TEST_F(FormationQueries, StrategicYClampsAndUnsetNumbersEndOnTheBorder) {
  SP& set = formation.offensiveSP;
  fixedPosition(set, 9, 0.0, 50.0);
  EXPECT_EQ(formation.getStrategicPosition(TEAMMATE_10, Vector(0, 0), 0, false, Formation::OFFENSIVE_SP).y, 34.0);
  set.maxYDistAbove[9] = 10.0;
  EXPECT_EQ(formation.getStrategicPosition(TEAMMATE_10, Vector(0, 5), 0, false, Formation::OFFENSIVE_SP).y, 15.0);
  set.minY[9] = 20.0;  // a later clamp wins where the bounds cross
  EXPECT_EQ(formation.getStrategicPosition(TEAMMATE_10, Vector(0, 5), 0, false, Formation::OFFENSIVE_SP).y, 20.0);

  // A number that is not a number ends at the next bound; unset numbers drive to the border.
  fixedPosition(set, 9, 0.0, 0.0);
  set.attractXX[9] = std::nan("");
  Vector p = formation.getStrategicPosition(TEAMMATE_10, Vector(5, 0), 0, false, Formation::OFFENSIVE_SP);
  EXPECT_EQ(p.x, -52.5);  // NaN -> -395 (behind the ball) -> -200 (min x) -> the field border
  // Removes the NaN factor, which would otherwise hide the effect of the unset base.
  fixedPosition(set, 9, 0.0, 0.0);
  set.baseX[9] = UNDEF_DOUBLE;
  p = formation.getStrategicPosition(TEAMMATE_10, Vector(5, 0), 0, false, Formation::OFFENSIVE_SP);
  EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
  EXPECT_EQ(p.x, 52.5);
}

// ---- Zones ----------------------------------------------------------------------------------

TEST_F(FormationQueries, ZoneEdgesCountAndTheFirstZoneWins) {
  int const slot = 5;
  PLAYER_ID const id = TEAMMATE_6;
  formation.preferredWalkDirZones[slot] = {{Vector(0, 0), Vector(10, 10), 45.0}, {Vector(5, 5), Vector(20, 20), 90.0}};
  formation.clearBallZones[slot] = {{Vector(0, 0), Vector(10, 10), Vector(1, 2), Vector(3, 4)},
                                    {Vector(5, 5), Vector(20, 20), Vector(5, 6), Vector(7, 8)}};
  formation.preferredPassDirZones[slot] = {{Vector(0, 0), Vector(10, 10), Vector(20, 20), Vector(20, -20)},
                                           {Vector(5, 5), Vector(20, 20), Vector(5, 6), Vector(7, 8)}};
  // `left` is the first of the two points stored in a clear-ball zone; the second is checked
  // separately below. A probe outside both zones expects the zero values.
  struct Probe {
    Vector pos;
    double walk;
    Vector left;
  } const probes[] = {
      {Vector(0, 0), 45.0, Vector(1, 2)},      // lower-left corner
      {Vector(10, 10), 45.0, Vector(1, 2)},    // upper-right corner, also inside the second zone
      {Vector(10, 0), 45.0, Vector(1, 2)},     // edge
      {Vector(7, 7), 45.0, Vector(1, 2)},      // overlap
      {Vector(15, 15), 90.0, Vector(5, 6)},    // second zone only
      {Vector(20.0001, 15), 0.0, Vector(0, 0)},  // none
      {Vector(), 0.0, Vector(0, 0)},           // undefined position
  };
  for (Probe const& probe : probes) {
    std::string const err = errOf([&] {
      EXPECT_EQ(formation.getPreferredWalkDir(id, probe.pos), probe.walk) << probe.pos;
      EXPECT_EQ(formation.getBisectorForClearBall(id, probe.pos).first, probe.left) << probe.pos;
    });
    // Finding no zone, or getting an undefined position, is a normal answer and writes nothing;
    // only bad ids are reported.
    EXPECT_EQ(err, "");
  }
  EXPECT_EQ(formation.getBisectorForClearBall(id, Vector(50, 50)), Formation::nullBisector);
  EXPECT_EQ(formation.getBisectorForClearBall(id, Vector(1, 1)).second, Vector(3, 4));

  // The two directions run from the given position to the zone's two target points. From (10, 0)
  // to (20, 20) is atan(20 / 10) = 63.4349 degrees; the mirrored one comes back as 360 - 63.4349
  // and not as a negative angle.
  Formation::TwoDirs const dirs = formation.getPreferredPassDir(id, Vector(10, 0));
  EXPECT_NEAR(dirs.first, 63.4349, 1e-3);  // towards (20, 20)
  EXPECT_NEAR(dirs.second, 296.5651, 1e-3);  // towards (20, -20)
  EXPECT_EQ(formation.getPreferredPassDir(id, Vector(-1, 0)), Formation::nullTwoDirs);
  // A slot with an empty zone list must answer 0 as well.
  formation.preferredWalkDirZones[slot].clear();
  EXPECT_EQ(formation.getPreferredWalkDir(id, Vector(1, 1)), 0.0);
}

// Each of the three zone queries is given an id without a slot and must return its own null value
// and name itself in the error line.
TEST_F(FormationQueries, ZoneQueriesReportBadIds) {
  std::string err = errOf([&] { EXPECT_EQ(formation.getPreferredWalkDir(UNKNOWN_TEAMMATE, Vector(0, 0)), 0.0); });
  EXPECT_EQ(err, errorLine("getPreferredWalkDir", "playerIdToUId returned 0 in getPreferredWalkDir()"));
  err = errOf([&] {
    EXPECT_EQ(formation.getBisectorForClearBall(UNDEF_PLAYER, Vector(0, 0)), Formation::nullBisector);
  });
  EXPECT_EQ(err, errorLine("getBisectorForClearBall", "playerIdToUId returned 0 in getBisectorForClearBall()"));
  err = errOf([&] { EXPECT_EQ(formation.getPreferredPassDir(UNKNOWN_OPPONENT, Vector(0, 0)), Formation::nullTwoDirs); });
  EXPECT_EQ(err, errorLine("getPreferredPassDir", "playerIdToUId returned 0 in getPreferredPassDir()"));
}

// ---- Goal celebration -----------------------------------------------------------------------

TEST_F(FormationQueries, CheeringPositionsStayFiniteForEveryTime) {
  Math::instance();
  for (int id : {0, 12, 13, 17, 22, 23, 24, -100000, 2000000000}) {
    for (int t : {-600, 0, 1, 59, 60, 61, 80, 600, 100000, 2000000000}) {
      for (Vector const& p : {formation.getCheeringPosition1(PLAYER_ID(id), t),
                              formation.getCheeringPosition3(PLAYER_ID(id), t),
                              formation.getCheeringPosition4(PLAYER_ID(id), t)}) {
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y)) << "id " << id << " t " << t;
      }
    }
  }
}

// Eight metres at 180 degrees is (-8, 0), so the x expected here is -33 - 8 = -41 and y stays 10.
TEST_F(FormationQueries, CheeringPositionThreeAtTheStart) {
  Math::instance();
  // b = 0, t = 0: c = 8, d = 0, e = -1, r = -1, f = -1: (-33, 10) + polar(8, 180)
  Vector const p = formation.getCheeringPosition3(TEAMMATE_1, 0);
  EXPECT_NEAR(p.x, -41.0, 1e-6);
  EXPECT_NEAR(p.y, 10.0, 1e-6);
}

// The first point is -25 + 6 = -19 on the x axis. For the fourth position the x parts add up to
// -48.4, and the expected y is computed with std::sin, which takes radians, hence the conversion
// of the 55 degrees.
TEST_F(FormationQueries, CheeringPositionOneAndFour) {
  Math::instance();
  // t = 0, b = 0: (-25, 0) + polar(6, 0)
  Vector p = formation.getCheeringPosition1(TEAMMATE_1, 0);
  EXPECT_NEAR(p.x, -19.0, 1e-6);
  EXPECT_NEAR(p.y, 0.0, 1e-6);
  // t = 3, b = 1: a = 55, (-52.5 + 2 + 2.1, (6 - 1/3) sin 55)
  p = formation.getCheeringPosition4(TEAMMATE_2, 3);
  EXPECT_NEAR(p.x, -48.4, 1e-6);
  EXPECT_NEAR(p.y, (6.0 - 1.0 / 3.0) * std::sin(55.0 * 3.141592653589793 / 180.0), 1e-4);
}

// Up to t = 5 a player stands on a circle of radius 2 around (-15, 0), and from t = 30 on at the
// kick-off position. Every slot is checked at both ends, negative time included.
TEST_F(FormationQueries, CheeringPositionTenWalksFromTheRingToTheKickOffPosition) {
  Math::instance();
  for (int slot = 0; slot < Formation::SLOTS; ++slot) {
    PLAYER_ID const id = PLAYER_ID(slot + 12);
    Vector const kickOff = formation.getKickOffPositionOurInitiative(id);
    Vector const ring(-15, 0);
    for (int t : {-5, 0, 5}) {
      Vector const p = formation.getCheeringPosition10(id, t);
      EXPECT_NEAR((p - ring).length(), 2.0, 1e-3) << slot;
      // on the side of the kick-off position
      EXPECT_GT((p - ring).x * (kickOff - ring).x + (p - ring).y * (kickOff - ring).y, 0.0) << slot;
    }
    for (int t : {30, 31, 1000}) {
      Vector const p = formation.getCheeringPosition10(id, t);
      EXPECT_NEAR(p.x, kickOff.x, 1e-9);
      EXPECT_NEAR(p.y, kickOff.y, 1e-9);
    }
  }
  // The time is past the walk, and the error line names the kick-off getter, because the target
  // position is looked up through it.
  std::string const err = errOf([&] { formation.getCheeringPosition10(UNDEF_PLAYER, 40); });
  EXPECT_EQ(err, errorLine("getKickOffPositionOurInitiative",
                           "playerIdToUId returned 0 in getKickOffPositionOurInitiative()"));
}

// ---- Special ids ----------------------------------------------------------------------------

TEST_F(FormationQueries, SpecialIdsFollowTheRoles) {
  // Clears the shipped roles first, so that only the three roles set below can supply an id.
  for (RoleType& role : formation.roleTypes) role = RoleType();
  formation.roleTypes[2] = RoleType(RoleType::FORWARD, RoleType::OFFENSIVE, RoleType::INNER, RoleType::LEFT);
  formation.roleTypes[8] = RoleType(RoleType::FORWARD, RoleType::OFFENSIVE, RoleType::WINGER, RoleType::LEFT);
  // One player may fill several special ids: this defensive right winger in midfield becomes both
  // the wing and the defensive midfielder of the right side.
  formation.roleTypes[4] = RoleType(RoleType::MIDFIELDER, RoleType::DEFENSIVE, RoleType::WINGER, RoleType::RIGHT);
  formation.initPlayerIds();
  EXPECT_EQ(formation.leftForwardId, TEAMMATE_9);  // the later slot
  EXPECT_EQ(formation.rightForwardId, UNKNOWN_TEAMMATE);
  EXPECT_EQ(formation.rightWingMidfielderId, TEAMMATE_5);
  EXPECT_EQ(formation.rightDefensiveMidfielderId, TEAMMATE_5);
  EXPECT_EQ(formation.leftWingMidfielderId, UNKNOWN_TEAMMATE);
  EXPECT_EQ(formation.leftDefensiveMidfielderId, UNKNOWN_TEAMMATE);

  // Leaves no forward at all. The second call must then take back the TEAMMATE_9 found before, so
  // the ids may not survive from an earlier run.
  for (RoleType& role : formation.roleTypes) role = RoleType(RoleType::DEFENDER, RoleType::DEFENSIVE, RoleType::INNER, RoleType::LEFT);
  formation.initPlayerIds();
  EXPECT_EQ(formation.leftForwardId, UNKNOWN_TEAMMATE);
  EXPECT_EQ(formation.rightForwardId, UNKNOWN_TEAMMATE);
}

}  // namespace
