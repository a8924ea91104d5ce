/*
 * Checks the shipped formation as loaded data, through the Formation object from
 * shippedFormation(), and as XML, by running xmllint against the schema. In the data tests slots 0
 * to 10 stand for the player numbers 1 to 11 and the PLAYER_ID values 12 to 22, so the offsets +12
 * and +11 in the code turn a slot or a number into an id. The schema tests wrap a role mapping and
 * a body into a complete document with formationText(), write it to a FormationFolder and compare
 * the verdict of validate() with the expected one. The last test also hands its document to
 * readFormation(), so schema and reader must agree on included fragments.
 */
#include "FormationTestSupport.h"

#include "formation/Formation.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

using SP = Formation::strategicPositioningStruct;

// The limits are half of a 105 by 68 field with the origin at the centre spot; points exactly on a
// line count as on the field.
bool onField(Vector const& p) {
  return std::isfinite(p.x) && std::isfinite(p.y) && std::fabs(p.x) <= 52.5 && std::fabs(p.y) <= 34.0;
}

TEST(ShippedFormation, MapsElevenRolesWithTheGoalieFirst) {
  Formation const& f = shippedFormation();
  EXPECT_EQ(f.name, "default");
  EXPECT_EQ(f.type, "4-4-2");
  EXPECT_EQ(f.roleTypes[0].type, RoleType::GOALIE);
  // The index is the slot, so the order of this list is part of the expectation: moving a role to
  // another player number in the formation means moving its row here. UNKNOWN_SIDE belongs to the
  // two central roles, the goalie and #9.
  RoleType const expected[] = {
      {RoleType::GOALIE, RoleType::DEFENSIVE, RoleType::CENTER, RoleType::UNKNOWN_SIDE},
      {RoleType::DEFENDER, RoleType::DEFENSIVE, RoleType::INNER, RoleType::LEFT},
      {RoleType::DEFENDER, RoleType::DEFENSIVE, RoleType::INNER, RoleType::RIGHT},
      {RoleType::DEFENDER, RoleType::DEFENSIVE, RoleType::WINGER, RoleType::LEFT},
      {RoleType::DEFENDER, RoleType::DEFENSIVE, RoleType::WINGER, RoleType::RIGHT},
      {RoleType::MIDFIELDER, RoleType::DEFENSIVE, RoleType::INNER, RoleType::LEFT},
      {RoleType::MIDFIELDER, RoleType::OFFENSIVE, RoleType::WINGER, RoleType::LEFT},
      {RoleType::MIDFIELDER, RoleType::OFFENSIVE, RoleType::WINGER, RoleType::RIGHT},
      {RoleType::MIDFIELDER, RoleType::OFFENSIVE, RoleType::CENTER, RoleType::UNKNOWN_SIDE},
      {RoleType::FORWARD, RoleType::OFFENSIVE, RoleType::INNER, RoleType::LEFT},
      {RoleType::FORWARD, RoleType::OFFENSIVE, RoleType::INNER, RoleType::RIGHT},
  };
  for (int slot = 0; slot < Formation::SLOTS; ++slot) {
    EXPECT_EQ(f.roleTypes[slot], expected[slot]) << "slot " << slot;
    EXPECT_FALSE(f.roleFiles[slot].empty()) << "slot " << slot;
  }
  EXPECT_EQ(f.roleFiles[0], "goalie.xml");
  EXPECT_EQ(f.roleFiles[1], "defender.xml");
  EXPECT_EQ(f.roleFiles[5], "midfielder.xml");
  EXPECT_EQ(f.roleFiles[9], "forward.xml");
}

TEST(ShippedFormation, EveryPositionTableAndParameterSetIsComplete) {
  Formation const& f = shippedFormation();
  // Each entry points to a whole table and not to its first element, so the slot count stays in
  // the type and a table of another length would not compile.
  Vector const (*tables[])[Formation::SLOTS] = {
      &f.kickOffPositionsOurInitiative,          &f.kickOffPositionsOpponentInitiative,
      &f.leftCornerPositionsOurInitiative,       &f.rightCornerPositionsOurInitiative,
      &f.leftCornerPositionsOpponentInitiative,  &f.rightCornerPositionsOpponentInitiative,
      &f.goalKickAfterCatchPositionsOurInitiative, &f.goalKickAfterCatchPositionsOurInitiativeBefore,
      &f.goalKickAfterCatchPositionsOpponentInitiative, &f.goalKickAfterGoalOutPositionsOurInitiative,
      &f.goalKickAfterGoalOutPositionsOurInitiativeBefore, &f.goalKickAfterGoalOutPositionsOpponentInitiative,
      &f.homePositions};
  // The bound must match the list above. A new table needs both an entry and a higher count,
  // otherwise it goes unchecked. The table number in a failure message is the position in that
  // list, starting at 0.
  for (std::size_t t = 0; t < 13; ++t) {
    for (int slot = 0; slot < Formation::SLOTS; ++slot) {
      EXPECT_TRUE((*tables[t])[slot].isDefined() && onField((*tables[t])[slot])) << "table " << t << " slot " << slot;
    }
  }
  SP const* sets[] = {&f.defensiveSP,
                      &f.defensiveMajoritySP,
                      &f.offensiveSP,
                      &f.penaltyAreaPositioningSP,
                      &f.goalSupportPositioningSP,
                      &f.kickInPositioningOppOwnHalfSP,
                      &f.kickInPositioningOppOppHalfSP,
                      &f.kickInPositioningOurSP,
                      &f.freekickPositioningOurSP,
                      &f.freekickPositioningOppSP,
                      &f.indirectFreekickPositioningOurSP,
                      &f.indirectFreekickPositioningOppSP};
  // Twelve sets of sixteen numbers for eleven players make 2112 values. As with the tables, both
  // bounds are written out and have to grow with their lists.
  for (std::size_t s = 0; s < 12; ++s) {
    double const (*numbers[])[Formation::SLOTS] = {
        &sets[s]->baseX,     &sets[s]->baseY,     &sets[s]->pivotX,        &sets[s]->pivotY,
        &sets[s]->attractXX, &sets[s]->attractXY, &sets[s]->attractYY,     &sets[s]->attractYX,
        &sets[s]->minX,      &sets[s]->maxX,      &sets[s]->minY,          &sets[s]->maxY,
        &sets[s]->maxXDistAhead, &sets[s]->maxXDistBehind, &sets[s]->maxYDistAbove, &sets[s]->maxYDistBelow};
    for (std::size_t n = 0; n < 16; ++n) {
      for (int slot = 0; slot < Formation::SLOTS; ++slot) {
        double const value = (*numbers[n])[slot];
        // Both conditions are needed: UNDEF_DOUBLE marks a number that was not set, and a NaN
        // would pass the inequality because it is unequal to everything.
        EXPECT_TRUE(value != UNDEF_DOUBLE && std::isfinite(value)) << "set " << s << " number " << n << " slot " << slot;
      }
    }
  }
}

TEST(ShippedFormation, KickOffPositionsKeepTheRules) {
  Formation const& f = shippedFormation();
  for (int slot = 0; slot < Formation::SLOTS; ++slot) {
    // The comparison is strict, so a player standing on the halfway line fails.
    EXPECT_LT(f.kickOffPositionsOurInitiative[slot].x, 0.0) << slot;
    EXPECT_LT(f.kickOffPositionsOpponentInitiative[slot].x, 0.0) << slot;
    // The length of a position is its distance from the centre spot. When the opponents kick off,
    // the players must also stay out of the centre circle, whose radius is 9.15 m; exactly on the
    // circle is allowed.
    EXPECT_GE(f.kickOffPositionsOpponentInitiative[slot].length(), 9.15) << slot;
  }
}

TEST(ShippedFormation, SpecialIdsAndAttentionLists) {
  Formation const& f = shippedFormation();
  // These ids have to fit the roles by slot: TEAMMATE_10 is slot 9, the left inner forward, and
  // TEAMMATE_7 is slot 6, the left offensive winger in midfield. Swapping two roles in the
  // formation changes the expected ids too.
  EXPECT_EQ(f.leftForwardId, TEAMMATE_10);
  EXPECT_EQ(f.rightForwardId, TEAMMATE_11);
  EXPECT_EQ(f.leftWingMidfielderId, TEAMMATE_7);
  EXPECT_EQ(f.rightWingMidfielderId, TEAMMATE_8);
  EXPECT_EQ(f.leftDefensiveMidfielderId, TEAMMATE_6);
  // #9 plays in the centre behind the forwards: there is no right defensive midfielder.
  EXPECT_EQ(f.rightDefensiveMidfielderId, UNKNOWN_TEAMMATE);
  for (int slot = 0; slot < Formation::SLOTS; ++slot) {
    std::vector<PLAYER_ID> const& list = f.attentionLists[slot];
    EXPECT_FALSE(list.empty()) << slot;
    for (PLAYER_ID id : list) {
      EXPECT_TRUE(id >= TEAMMATE_1 && id <= TEAMMATE_11) << slot << ": " << id;
      // The id of the player in a slot is slot + 12, so slot 0 must not list 12, which is
      // TEAMMATE_1.
      EXPECT_NE(id, slot + 12) << "slot " << slot << " attends to itself";
    }
  }
}

TEST(ShippedFormation, EveryPlayerHasZones) {
  Formation const& f = shippedFormation();
  for (int slot = 0; slot < Formation::SLOTS; ++slot) {
    EXPECT_FALSE(f.clearBallZones[slot].empty()) << slot;
    EXPECT_FALSE(f.preferredPassDirZones[slot].empty()) << slot;
    EXPECT_FALSE(f.preferredWalkDirZones[slot].empty()) << slot;
    // Every point of the field lies in a zone of each kind.
    for (Vector const& corner : {Vector(-52.5, -34), Vector(52.5, 34), Vector(0, 0)}) {
      EXPECT_NE(f.getBisectorForClearBall(PLAYER_ID(slot + 12), corner), Formation::nullBisector) << slot;
    }
  }
}

TEST(ShippedFormation, StrategicPositionsAreOnTheFieldForEveryBall) {
  Formation const& f = shippedFormation();
  for (int slot = 0; slot < Formation::SLOTS; ++slot) {
    // Thirteen type values, 0 to 12, are combined with a grid of 11 by 7 ball positions and both
    // settings of the x limit, about 22000 queries for the eleven players. The grid steps are
    // whole numbers, which a double holds exactly, so the end values 50 and 30 are included.
    for (int type = 0; type <= 12; ++type) {
      for (double x = -50; x <= 50; x += 10) {
        for (double y = -30; y <= 30; y += 10) {
          for (bool useXLimit : {false, true}) {
            Vector const p = f.getStrategicPosition(PLAYER_ID(slot + 12), Vector(x, y), 20.0, useXLimit,
                                                    Formation::strategicPositionTypeEnum(type));
            // An assertion and not an expectation: one bad parameter could fail for a great many
            // balls, and the first case is enough to find it.
            ASSERT_TRUE(onField(p)) << "slot " << slot << " type " << type << " ball " << x << "," << y;
          }
        }
      }
    }
  }
}

// Without the ball the four midfielders (#6 to #9) follow it back into the own penalty area when the
// opponents reach the goal line beside it: a ball cut back to the penalty spot finds them there.
// With the ball in midfield they keep their places in front of the defence.
TEST(ShippedFormation, MidfieldersDropIntoTheAreaOnlyWithTheBallDeep) {
  Formation const& f = shippedFormation();
  struct Case {
    Vector ball;
    double minX;
    double maxX;
  };
  // The bound -36 is the front edge of the penalty area, 16.5 m from the goal line at -52.5. The
  // deep balls therefore demand a place inside the area's depth, and the midfield balls one
  // between -25 and the halfway line. Only x is checked; y is left free.
  Case const cases[] = {
      {Vector(-47.0, 18.0), -52.5, -36.0},   // beside the area, at the goal line
      {Vector(-47.0, -18.0), -52.5, -36.0},
      {Vector(-44.0, 0.0), -52.5, -36.0},    // in front of the goal
      {Vector(0.0, 0.0), -25.0, 0.0},        // halfway line
      {Vector(0.0, 25.0), -25.0, 0.0},
  };
  for (Case const& c : cases) {
    for (int number = 6; number <= 9; ++number) {
      // Player number 6 becomes id 17, which is slot 5, the first midfielder in the role table.
      Vector const p = f.getStrategicPosition(static_cast<PLAYER_ID>(number + 11), c.ball, 0.0, false,
                                              Formation::DEFENSIVE_SP);
      EXPECT_GE(p.x, c.minX) << "player " << number << " ball " << c.ball;
      EXPECT_LE(p.x, c.maxX) << "player " << number << " ball " << c.ball;
    }
  }
}

// From the own third every player clears forward toward the touchline on its own side of the field,
// never across the front of the own goal; beyond x = -18 the whole forward arc is open.
TEST(ShippedFormation, ClearancesFromTheOwnThirdGoToTheNearWing) {
  Formation const& f = shippedFormation();
  for (int number = 1; number <= 11; ++number) {
    PLAYER_ID const id = static_cast<PLAYER_ID>(number + 11);
    for (double side : {1.0, -1.0}) {
      // The three points run from the goal mouth to the touchline and all lie behind x = -18.
      // Multiplying y by the side mirrors them; even the point next to the goal is 1 m off the
      // middle, so its near side is defined.
      for (Vector const& at : {Vector(-50.0, 1.0 * side), Vector(-40.0, 15.0 * side), Vector(-20.0, 33.0 * side)}) {
        Formation::Bisector const arc = f.getBisectorForClearBall(id, at);
        for (Vector const& edge : {arc.first, arc.second}) {
          // Multiplying by the side lets one comparison serve both halves: for a ball at (-40,
          // -15) an edge with y = -30 gives 30 and passes, while y = 30 gives -30 and fails. Both
          // edges are tested, so the arc as a whole stays on the near side.
          EXPECT_GT(edge.y * side, 0.0) << "player " << number << " at " << at << " edge " << edge;
          EXPECT_GT(edge.x, at.x) << "player " << number << " at " << at << " edge " << edge;
        }
      }
    }
    // At x = -10 the arc has to span the field, with the first edge on the left, at positive y,
    // and the second on the right.
    Formation::Bisector const open = f.getBisectorForClearBall(id, Vector(-10.0, 5.0));
    EXPECT_GT(open.first.y, 30.0) << "player " << number;
    EXPECT_LT(open.second.y, -30.0) << "player " << number;
  }
}

TEST(ShippedFormation, NamesItsSchemaRelativeToThePreprocessedFile) {
  // The raw text is searched, since the path matters as it is spelled in the file. Even a change
  // of quotes or spacing in the attribute breaks this test.
  std::string const text = readWholeFile(repoFormationDir() + "/default.xml");
  EXPECT_NE(text.find("xsi:noNamespaceSchemaLocation=\"../../schema/kiv-formation.xsd\""), std::string::npos);
}

// ---- The schema -----------------------------------------------------------------------------

CommandResult validate(std::string const& path) {
  return runCommand({"xmllint", "--xinclude", "--noout", "--schema", repoSchemaPath(), path});
}

TEST(FormationSchema, EveryShippedFormationValidates) {
  std::vector<std::string> checked;
  for (std::string const& name : folderEntries(repoFormationDir())) {
    // The length test comes first because compare() throws when its start lies past the end, and
    // size() - 4 would wrap around for a shorter name. Other entries, such as subfolders with
    // fragments, are skipped.
    if (name.size() < 4 || name.compare(name.size() - 4, 4, ".xml") != 0) continue;
    CommandResult const result = validate(repoFormationDir() + "/" + name);
    EXPECT_TRUE(result.exited && result.status == 0) << name << ":\n" << result.err;
    checked.push_back(name);
  }
  // Without this an empty or wrong folder would pass, as the loop would have nothing to validate.
  EXPECT_NE(std::find(checked.begin(), checked.end(), "default.xml"), checked.end());
}

// Defines the two roles, keeper and back, that the bodies in the tests below refer to. The keeper
// leaves out task, position and side, so the minimal case also shows that these are optional for a
// goalie.
std::string const MINIMAL_MAPPING =
    "<role-mapping>"
    "<player player-number=\"1\" active-role=\"keeper\" role-file=\"goalie.xml\" role-type=\"GOALIE\"/>"
    "<player player-number=\"2\" active-role=\"back\" role-file=\"field.xml\" role-type=\"DEFENDER\" "
    "role-task=\"DEFENSIVE\" role-pos=\"INNER\" role-side=\"LEFT\"/>"
    "</role-mapping>";

// Both parts are inserted as they are, so they must be well-formed XML. The root declares the xi
// prefix, which is what lets a body contain xi:include without declaring it again.
std::string formationText(std::string const& mapping, std::string const& body) {
  return "<kiv-formation name=\"s\" type=\"t\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
         "xmlns:xi=\"http://www.w3.org/2001/XInclude\" xsi:noNamespaceSchemaLocation=\"../../schema/kiv-formation.xsd\">" +
         mapping + body + "</kiv-formation>";
}

// One document and the verdict expected for it; the label identifies the case when a check fails.
struct SchemaCase {
  char const* label;
  std::string mapping;
  std::string body;
  bool valid;
};

TEST(FormationSchema, DescribesTheFormat) {
  std::string const home = "<position-map name=\"homePositions\"><player active-role=\"keeper\"><position x=\"-50\" "
                           "y=\"0\"/></player></position-map>";
  // Fifteen of the sixteen numbers. The missing one is max-y-dist-below: the valid case appends
  // it, and the invalid case uses the string as it stands, so the two differ in that attribute
  // alone.
  std::string const params =
      " base-x=\"1\" base-y=\"1\" pivot-x=\"0\" pivot-y=\"0\" attract-xx=\"0.5\" attract-xy=\"0\" attract-yy=\"0.3\" "
      "attract-yx=\"0\" min-x=\"-50\" max-x=\"50\" min-y=\"-34\" max-y=\"34\" max-x-dist-ahead=\"30\" "
      "max-x-dist-behind=\"30\" max-y-dist-above=\"20\"";
  // The invalid documents each break one rule: numbers from 1 to 11 and used once, exact spelling
  // of types and map names, references to mapped roles, complete items. The xml:base case must be
  // accepted because XInclude processing may add that attribute to the elements it brings in.
  SchemaCase const cases[] = {
      {"minimal", MINIMAL_MAPPING, home, true},
      {"all sixteen numbers",
       MINIMAL_MAPPING,
       "<strategic-positioning-parameters name=\"offensive-SP\"><player active-role=\"back\"" + params +
           " max-y-dist-below=\"20\"/></strategic-positioning-parameters>",
       true},
      {"a number missing",
       MINIMAL_MAPPING,
       "<strategic-positioning-parameters name=\"offensive-SP\"><player active-role=\"back\"" + params +
           "/></strategic-positioning-parameters>",
       false},
      {"zones and attention",
       MINIMAL_MAPPING,
       "<bisector-zone-map name=\"clearBallZones\"><player active-role=\"keeper\"><item><zone><lower-left x=\"-52.5\" "
       "y=\"-34\"/><upper-right x=\"52.5\" y=\"34\"/></zone><left-position x=\"1\" y=\"2\"/><right-position x=\"1\" "
       "y=\"-2\"/></item></player></bisector-zone-map>"
       "<direction-zone-map name=\"preferredWalkDir\"><player active-role=\"back\"><item direction=\"0\"><zone>"
       "<lower-left x=\"0\" y=\"0\"/><upper-right x=\"1\" y=\"1\"/></zone></item></player></direction-zone-map>"
       "<attention-map name=\"standard\"><player active-role=\"back\"><attention-to active-role=\"keeper\"/></player>"
       "</attention-map>",
       true},
      {"player number 12",
       "<role-mapping><player player-number=\"12\" active-role=\"keeper\" role-file=\"g\" role-type=\"GOALIE\"/>"
       "</role-mapping>",
       "", false},
      {"player number 0",
       "<role-mapping><player player-number=\"0\" active-role=\"keeper\" role-file=\"g\" role-type=\"GOALIE\"/>"
       "</role-mapping>",
       "", false},
      {"number twice",
       "<role-mapping><player player-number=\"1\" active-role=\"a\" role-file=\"g\" role-type=\"GOALIE\"/>"
       "<player player-number=\"1\" active-role=\"b\" role-file=\"g\" role-type=\"GOALIE\"/></role-mapping>",
       "", false},
      {"role type in lower case",
       "<role-mapping><player player-number=\"1\" active-role=\"a\" role-file=\"g\" role-type=\"goalie\"/>"
       "</role-mapping>",
       "", false},
      {"unknown role in a map", MINIMAL_MAPPING,
       "<position-map name=\"homePositions\"><player active-role=\"nobody\"><position x=\"0\" y=\"0\"/></player>"
       "</position-map>",
       false},
      {"unknown role in attention", MINIMAL_MAPPING,
       "<attention-map name=\"standard\"><player active-role=\"back\"><attention-to active-role=\"nobody\"/>"
       "</player></attention-map>",
       false},
      {"misspelt map name", MINIMAL_MAPPING,
       "<position-map name=\"homePosition\"><player active-role=\"keeper\"><position x=\"0\" y=\"0\"/></player>"
       "</position-map>",
       false},
      {"item without right position", MINIMAL_MAPPING,
       "<bisector-zone-map name=\"clearBallZones\"><player active-role=\"keeper\"><item><zone><lower-left x=\"0\" "
       "y=\"0\"/><upper-right x=\"1\" y=\"1\"/></zone><left-position x=\"1\" y=\"2\"/></item></player>"
       "</bisector-zone-map>",
       false},
      {"xml:base on any element", MINIMAL_MAPPING,
       "<position-map name=\"homePositions\" xml:base=\"fragments/home.xml\"><player active-role=\"keeper\" "
       "xml:base=\"x.xml\"><position x=\"0\" y=\"0\" xml:base=\"y.xml\"/></player></position-map>",
       true},
  };
  FormationFolder folder;
  for (SchemaCase const& c : cases) {
    // The same file is overwritten for each case, so the validation has to finish before the next
    // round.
    folder.write("case.xml", formationText(c.mapping, c.body));
    CommandResult const result = validate(folder.dir() + "/case.xml");
    // A run that did not exit normally counts as a rejection here. The valid cases in the table
    // are therefore also the proof that the tool and the schema were found.
    EXPECT_EQ(result.exited && result.status == 0, c.valid) << c.label << ":\n" << result.err;
  }
}

TEST(FormationSchema, IncludedFragmentsValidateAfterInclusion) {
  FormationFolder folder;
  // The fragment has a map as its root and no role mapping, so it makes sense only inside a
  // formation that defines keeper.
  std::string const fragment =
      "<position-map name=\"homePositions\"><player active-role=\"keeper\"><position x=\"-50\" y=\"0\"/></player>"
      "</position-map>";
  writeWholeFile(folder.dir() + "/with-include.xml",
                 formationText(MINIMAL_MAPPING, "<xi:include href=\"fragments/home.xml\"/>"));
  // Fragments live in a subfolder and are not formations of their own.
  std::string const fragments = folder.dir() + "/fragments";
  // The folder must exist before the fragment is written, and its name has to match the href,
  // which is resolved relative to the including file.
  ASSERT_EQ(mkdir(fragments.c_str(), 0700), 0);
  writeWholeFile(fragments + "/home.xml", fragment);
  CommandResult const result = validate(folder.dir() + "/with-include.xml");
  EXPECT_TRUE(result.exited && result.status == 0) << result.err;

  // And the reader takes the included map, with validation on.
  ReadOutcome const read = readFormation("with-include.xml", folder.dir(), false, true, false);
  // This has to stop the test, because the formation is dereferenced in the next line. The
  // reader's error output is added to explain a failure.
  ASSERT_EQ(read.thrown, "") << read.err;
  // The mapping gives keeper the player number 1, which is slot 0, so the position from the
  // fragment must arrive there.
  EXPECT_EQ(read.formation->homePositions[0], Vector(-50, 0));
}

}  // namespace
