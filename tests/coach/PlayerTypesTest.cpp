// The coach's player-type store: parameter messages, slots, the
// change_player_type messages and the figures derived per type.
#include "CoachTestSupport.h"

#include "coach/Configuration.h"
#include "coach/Globals.h"
#include "coach/PlayerTypes.h"
#include "support/ErrorOutput.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

using CoachPlayerTypesTest = CoachTest;

// The slot maps are read before init() runs, because the fresh store must already hold type 0,
// marked as known, for every slot.
TEST_F(CoachPlayerTypesTest, FreshStoreKnowsEveryPlayerAsTypeZero) {
  for (int slot = 0; slot < PlayerTypes::SLOT_COUNT; ++slot) {
    EXPECT_EQ(globalPlayerTypes.thePlayerMap[slot], 0);
    EXPECT_TRUE(globalPlayerTypes.thePlayerTypeKnownMap[slot]);
  }
  EXPECT_EQ(globalPlayerTypes.receivedPlayerTypes, 0);
  EXPECT_EQ(globalPlayerTypes.substitutionCount, 0);
  // The figures per type are checked only after init(), which gives every type the same defaults.
  // The 1.085 is 0.7 + 0.3 + 0.085, the sum that RecordedParameterMessages spells out for type 0.
  globalPlayerTypes.init();
  for (int type = 0; type < PlayerTypes::TYPE_COUNT; ++type) {
    EXPECT_DOUBLE_EQ(globalPlayerTypes.kickableArea[type], 1.085);
    EXPECT_DOUBLE_EQ(globalPlayerTypes.player_speed_max[type], 1.2);
    EXPECT_DOUBLE_EQ(globalPlayerTypes.extra_stamina[type], 0.0);
  }
}

TEST_F(CoachPlayerTypesTest, SlotsOfPlayerIds) {
  struct Case {
    // Ids 12 to 22 map to slots 0 to 10 (id - 12) and ids 0 to 10 to slots 11 to 21 (id + 11). The
    // ids 11 and 23 lie just past the two ranges and get -1, like anything else outside them.
    int id;
    int slot;
  } const cases[] = {{12, 0}, {22, 10}, {0, 11}, {10, 21}, {11, -1}, {23, -1}, {24, -1}, {-1, -1}, {INT_MAX, -1}};
  for (Case const& c : cases) EXPECT_EQ(PlayerTypes::slotOf(c.id), c.slot) << c.id;

  // Id 14 is slot 14 - 12 = 2, so the raw map and the accessor must agree on the same entry.
  globalPlayerTypes.setTypeOfPlayer(14, 7, true);
  EXPECT_EQ(globalPlayerTypes.thePlayerMap[2], 7);
  EXPECT_EQ(globalPlayerTypes.typeOfPlayer(14), 7);
  // Starts at -1, so the 0 checked below can only come from the call: an id without a slot is
  // reported and read as type 0.
  int type = -1;
  EXPECT_EQ(stderrOf([&] { type = globalPlayerTypes.typeOfPlayer(23); }),
            "referenced thePlayerMap with undef PlayerId\n");
  EXPECT_EQ(type, 0);
  EXPECT_EQ(stderrOf([] { globalPlayerTypes.setTypeOfPlayer(24, 3, true); }),
            "referenced thePlayerMap with undef PlayerId\n");
  // The known flag has its own message naming its own map, and an id without a slot counts as not
  // known.
  EXPECT_EQ(stderrOf([] { EXPECT_FALSE(globalPlayerTypes.isTypeKnown(11)); }),
            "referenced thePlayerTypeKnownMap with undef PlayerId\n");
  // Types run from 0 to 17, so 18 is one past the end and slot 2 must keep its 7.
  globalPlayerTypes.setTypeOfPlayer(14, 18, true);  // no such type
  EXPECT_EQ(globalPlayerTypes.thePlayerMap[2], 7);
}

// A complete recording must parse without any report. The count of announced types (player_types)
// and the count of type messages taken in (receivedPlayerTypes) are separate values that both end
// at 18.
TEST_F(CoachPlayerTypesTest, RecordedParameterMessages) {
  std::string const err = stderrOf([] { loadRecordedParameters("normal/coach.txt"); });
  EXPECT_EQ(err, "");
  EXPECT_EQ(globalPlayerTypes.player_types, 18);
  EXPECT_EQ(globalPlayerTypes.subs_max, 3);
  EXPECT_EQ(globalPlayerTypes.pt_max, 1);
  EXPECT_DOUBLE_EQ(globalPlayerTypes.effort_max_delta_factor, -0.004);
  EXPECT_DOUBLE_EQ(globalPlayerTypes.extra_stamina_delta_max, 50);
  EXPECT_DOUBLE_EQ(globalPlayerTypes.inertia_moment_delta_factor, 25);
  EXPECT_EQ(globalPlayerTypes.receivedPlayerTypes, 18);
  EXPECT_DOUBLE_EQ(globalPlayerTypes.player_decay[1], 0.355444);
  EXPECT_DOUBLE_EQ(globalPlayerTypes.effort_min[17], 0.524405);
  EXPECT_DOUBLE_EQ(globalPlayerTypes.extra_stamina[0], 50);
  // The kickable area is derived as kickable margin + player size + 0.085. For type 7 that is
  // 0.788106 + 0.3 + 0.085 = 1.173106, so only the margin differs from type 0 here.
  EXPECT_DOUBLE_EQ(globalPlayerTypes.kickableArea[0], 0.7 + 0.3 + 0.085);
  EXPECT_DOUBLE_EQ(globalPlayerTypes.kickableArea[7], 0.788106 + 0.3 + 0.085);
}

TEST_F(CoachPlayerTypesTest, PlayerTypeMessagesWithoutBlanksOrWithMissingValues) {
  std::string const blanks =
      "(player_type (id 3) (player_speed_max 1.1) (stamina_inc_max 40) (player_decay 0.5) (inertia_moment 4) "
      "(dash_power_rate 0.007) (player_size 0.3) (kickable_margin 0.8) (kick_rand 0.2) (extra_stamina 60) "
      "(effort_max 0.9) (effort_min 0.5))";
  std::string packed = blanks;
  // Removes the blank between two groups by erasing the character after the closing bracket. The
  // search restarts from the front after each erase and ends because every pass removes one match.
  // The blank after "player_type" stays, as no closing bracket precedes it.
  for (std::size_t at = packed.find(") ("); at != std::string::npos; at = packed.find(") (")) packed.erase(at + 1, 1);
  for (std::string const& message : {blanks, packed}) {
    SCOPED_TRACE(message);
    // Without the reset the second form would find the values of the first already stored, and
    // receivedPlayerTypes would reach 2.
    resetCoachGlobals();
    EXPECT_EQ(stderrOf([&] { globalPlayerTypes.parsePlayerTypeMessage(message); }), "");
    EXPECT_DOUBLE_EQ(globalPlayerTypes.player_decay[3], 0.5);
    EXPECT_DOUBLE_EQ(globalPlayerTypes.effort_min[3], 0.5);
    EXPECT_DOUBLE_EQ(globalPlayerTypes.kickableArea[3], 0.8 + 0.3 + 0.085);
    EXPECT_EQ(globalPlayerTypes.receivedPlayerTypes, 1);
  }

  resetCoachGlobals();
  // Cuts the message before its last group and closes it again, leaving eleven of the twelve
  // values. The id is one of the twelve.
  std::string const eleven = blanks.substr(0, blanks.find(" (effort_min")) + ")";
  std::string const err = stderrOf([&] { globalPlayerTypes.parsePlayerTypeMessage(eleven); });
  EXPECT_EQ(err, "PlayerTypes::parsePlayerTypeMessage --> Some error occured n = 11 != 12\nMessage = " + eleven + "\n");
  // An incomplete message is reported but not undone: it counts as received, effort_max keeps the
  // 0.9 that was read, and the missing effort_min reads as 0.0.
  EXPECT_EQ(globalPlayerTypes.receivedPlayerTypes, 1);
  EXPECT_DOUBLE_EQ(globalPlayerTypes.effort_max[3], 0.9);
  EXPECT_DOUBLE_EQ(globalPlayerTypes.effort_min[3], 0.0);
}

TEST_F(CoachPlayerTypesTest, PlayerTypeIdsOutsideTheTypesChangeNothing) {
  // The first id past the last type, a negative one, one too large for a 32-bit int, a word and
  // nothing at all must end in the same report. The id is needed to choose the entry to write, so
  // the values after it are not taken and the message does not count.
  for (char const* id : {"18", "-1", "99999999999", "x", ""}) {
    SCOPED_TRACE(id);
    resetCoachGlobals();
    std::string const message = std::string("(player_type (id ") + id + ")(player_speed_max 1.1)(stamina_inc_max 40))";
    std::string const err = stderrOf([&] { globalPlayerTypes.parsePlayerTypeMessage(message); });
    EXPECT_EQ(err, "PlayerTypes::parsePlayerTypeMessage --> player type id out of range! Message = " + message + "\n");
    EXPECT_EQ(globalPlayerTypes.receivedPlayerTypes, 0);
  }
  // With no groups at all, the test asks only that something is reported, not for a particular
  // text.
  EXPECT_NE(stderrOf([] { globalPlayerTypes.parsePlayerTypeMessage("(player_type)"); }), "");
  EXPECT_EQ(globalPlayerTypes.receivedPlayerTypes, 0);
}

TEST_F(CoachPlayerTypesTest, PlayerParamMessageWithTooFewValues) {
  // Two names are known and "oops" is not, so n is 2 of the expected 24. The values read before
  // the count is checked stay stored.
  std::string const message = "(player_param (allow_mult_default_type 1)(dash_power_rate_delta_max 0.5)(oops 1))";
  std::string const err = stderrOf([&] { globalPlayerTypes.parsePlayerParamMessage(message); });
  EXPECT_EQ(err, "PlayerTypes::parsePlayerParamMessage --> Some error occured n = 2 != 24\nMessage = " + message + "\n");
  EXPECT_EQ(globalPlayerTypes.allow_mult_default_type, 1);
  EXPECT_DOUBLE_EQ(globalPlayerTypes.dash_power_rate_delta_max, 0.5);
}

TEST_F(CoachPlayerTypesTest, ChangePlayerTypeMessages) {
  // A slot of -1 means that no entry may change; type and known are then not used by the checks.
  // Two numbers name an own player and its new type, so 2 becomes slot 2 - 1 = 1. One number names
  // an opponent whose new type is not told: 4 becomes slot 4 + 10 = 14, set to type 0 and marked
  // unknown.
  struct Case {
    std::string message;
    int slot;
    int type;
    bool known;
    std::string err;
  } const cases[] = {
      {"(change_player_type 2 7)", 1, 7, true, ""},
      {"(change_player_type 11 17)", 10, 17, true, ""},
      {"(change_player_type 4)", 14, 0, false,
       "PlayerTypes::parseSubstituteMessage --> Opponent changed type of player 4\n"},
      {"(change_player_type 2 18)", 1, 0, true,
       "PlayerTypes::parseSubstituteMessage --> Ignoring message: (change_player_type 2 18)\n"},
      {"(change_player_type 12 3)", -1, 0, true,
       "PlayerTypes::parseSubstituteMessage --> Ignoring message: (change_player_type 12 3)\n"},
      {"(change_player_type 0)", -1, 0, true,
       "PlayerTypes::parseSubstituteMessage --> Opponent changed type of player 0\n"},
      {"(change_player_type 99999999999 1)", -1, 0, true, ""},
      {"(change_player_type)", -1, 0, true, ""},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.message);
    resetCoachGlobals();
    // Slot 14 starts with type 5, so that the opponent's fall back to type 0 can be told from an
    // entry nobody touched.
    globalPlayerTypes.thePlayerMap[14] = 5;
    EXPECT_EQ(stderrOf([&] { globalPlayerTypes.parseSubstituteMessage(c.message); }), c.err);
    // Goes through every slot, not just the expected one, to show that a message changes at most
    // one player.
    for (int slot = 0; slot < PlayerTypes::SLOT_COUNT; ++slot) {
      bool const changed = slot == c.slot;
      int const before = slot == 14 ? 5 : 0;
      EXPECT_EQ(globalPlayerTypes.thePlayerMap[slot], changed ? c.type : before) << slot;
      EXPECT_EQ(globalPlayerTypes.thePlayerTypeKnownMap[slot], changed ? c.known : true) << slot;
    }
  }
}

// The defaults of the coach's settings: effort 1, dash power rate 0.006,
// decay 0.4, stamina increase 45, inertia moment 5, maxmoment 180.
TEST_F(CoachPlayerTypesTest, DerivedFiguresOfTheDefaultType) {
  // The table entry for k turns is a running sum. The turns are 180 / (1 + 5 * speed), with the
  // speed starting at 0.4, one decay after the top speed of 1.0: 180 / 3 = 60, then 180 / 1.8 =
  // 100 at speed 0.16, which makes 160. One turn thus covers 35 degrees and two cover 135.
  globalPlayerTypes.init();
  PlayerTypes const& types = globalPlayerTypes;
  EXPECT_NEAR(types.maxVel[0], 1.0, 1e-6);  // 0.6 / (1 - 0.4)
  // The 0.27 is the stamina increase of 45 times the dash rate of 0.006, the speed gain of a dash
  // that costs no more than is regained.
  EXPECT_NEAR(types.maxVelWithMinStamina[0], 0.45, 1e-5);  // 0.27 / 0.6
  // A dash of power 100 gives the 0.6 used above and costs 100, of which 45 come back, leaving 55.
  EXPECT_NEAR(types.staminaConsumePerCycle[0], 55.0, 1e-3);
  double const turned[] = {0.0, 60.0, 160.0, 296.3636, 455.9378};
  for (int k = 0; k < PlayerTypes::TURN_COUNTS; ++k) EXPECT_NEAR(types.maxTurnAngle[0][k], turned[k], 1e-3) << k;
  EXPECT_EQ(types.stepsForTurn35[0], 1);
  EXPECT_EQ(types.stepsForTurn135[0], 2);
  // From rest: full dashes of 0.6 while below 1.2; positions 0, 0.6, 0.6 + 0.84.
  EXPECT_DOUBLE_EQ(types.playerDistTable[0][0][0], 0.0);
  // The indices are type, cycles and starting speed in tenths. After the first cycle 0.6 decays to
  // 0.24, and the next dash makes it 0.84.
  EXPECT_NEAR(types.playerDistTable[0][1][0], 0.6, 1e-9);
  EXPECT_NEAR(types.playerDistTable[0][2][0], 1.44, 1e-9);
  // From 0.5: the first cycle moves 0.5 + 0.6 (capped at 1.2 for 0.8).
  EXPECT_NEAR(types.playerDistTable[0][1][5], 1.1, 1e-9);
  EXPECT_NEAR(types.playerDistTable[0][1][8], 1.2, 1e-9);
  // Against itself every feature is 1 (6 divided by maxVel 1.0), but the kick randomness itself.
  double const own[] = {1, 1, 1, 1, 1, 1, 1, 1, 0.1};
  for (int f = 0; f < PlayerTypes::FEATURE_COUNT; ++f) EXPECT_NEAR(types.featureValues[0][f], own[f], 1e-6) << f;
}

TEST_F(CoachPlayerTypesTest, DistanceTableTakesTheTypeOfTheTestPlayerOnlyForItsRun) {
  globalPlayerTypes.init();
  // Slot 0 gets a type other than 4, so that a distance run using slot 0's own type, or failing to
  // put it back, would show in the checks below.
  globalPlayerTypes.thePlayerMap[0] = 9;
  globalPlayerTypes.thePlayerTypeKnownMap[0] = false;
  globalPlayerTypes.player_speed_max[4] = 0.5;
  globalPlayerTypes.calculateDependentParameters(4);
  EXPECT_EQ(globalPlayerTypes.thePlayerMap[0], 9);
  // The type of slot 0 comes back as 9, whereas its known flag, false before the call, is true
  // afterwards.
  EXPECT_TRUE(globalPlayerTypes.thePlayerTypeKnownMap[0]);
  // Its own speed limit, not the one of slot 0's type.
  EXPECT_NEAR(globalPlayerTypes.playerDistTable[4][2][0], 1.0, 1e-9);
  // The unlimited value would be 1.0 as for the default type; the limit of 0.5 cuts it, and the
  // feature is 0.5 / 1.0. Likewise two cycles cover 2 * 0.5 = 1.0 instead of 1.44.
  EXPECT_NEAR(globalPlayerTypes.maxVel[4], 0.5, 1e-12);
  EXPECT_NEAR(globalPlayerTypes.featureValues[4][0], 0.5, 1e-6);
}

// Turn counts compare as whole numbers; no moment at all ends the count.
TEST_F(CoachPlayerTypesTest, TurnCounts) {
  // Must be set before init(), which derives the turn counts from it. Later changes to the
  // settings or to a type take effect only through calculateDependentParameters.
  globalConf.maxmoment = 45;  // type 0: 15 + 25 > 35
  globalPlayerTypes.init();
  globalPlayerTypes.inertia_moment[1] = 10;  // 9 + 17.3 + 27.4
  globalPlayerTypes.calculateDependentParameters(1);
  EXPECT_EQ(globalPlayerTypes.stepsForTurn35[0], 2);
  EXPECT_EQ(globalPlayerTypes.stepsForTurn35[1], 3);
  // The feature is 3 turns divided by 2 turns in whole numbers, which gives 1 and not 1.5.
  EXPECT_DOUBLE_EQ(globalPlayerTypes.featureValues[1][4], 1.0);

  // A moment of zero or below never adds up to 35 or 135 degrees, so only the limit
  // MAX_TURNS_COUNTED ends the loop. Both counts being equal to those of type 0, the feature stays
  // 1.
  for (double moment : {0.0, -180.0}) {
    SCOPED_TRACE(moment);
    globalConf.maxmoment = moment;
    globalPlayerTypes.calculateDependentParameters(0);
    EXPECT_EQ(globalPlayerTypes.stepsForTurn35[0], PlayerTypes::MAX_TURNS_COUNTED);
    EXPECT_EQ(globalPlayerTypes.stepsForTurn135[0], PlayerTypes::MAX_TURNS_COUNTED);
    EXPECT_DOUBLE_EQ(globalPlayerTypes.featureValues[0][4], 1.0);
  }
}

TEST_F(CoachPlayerTypesTest, MaxDistAfterStepsKeepsToTheTable) {
  globalPlayerTypes.init();
  PlayerTypes const& types = globalPlayerTypes;
  double const nan = std::numeric_limits<double>::quiet_NaN();
  // The speed picks the nearest tenth: 0.34 reads column 3 and 0.36 column 4, while 1.1 reads
  // column 8. A speed above the type's limit is reported and taken as 0; negative and NaN speeds
  // become 0 without a report. Cycles are held between 0 and 100, and a type outside the store
  // gives 0.0.
  struct Case {
    int type;
    double speed;
    int cycles;
    double expected;
    bool reported;
  } const cases[] = {
      {0, 0.0, 15, types.playerDistTable[0][15][0], false},
      {3, 0.34, 7, types.playerDistTable[3][7][3], false},
      {3, 0.36, 7, types.playerDistTable[3][7][4], false},
      {3, 1.1, 7, types.playerDistTable[3][7][8], false},
      {3, 1.3, 7, types.playerDistTable[3][7][0], true},
      {3, UNDEF_VALUE, 7, types.playerDistTable[3][7][0], true},
      {3, -0.5, 7, types.playerDistTable[3][7][0], false},
      {3, nan, 7, types.playerDistTable[3][7][0], false},
      {3, 0.0, -5, 0.0, false},
      {3, 0.0, 1000, types.playerDistTable[3][100][0], false},
      {18, 0.0, 5, 0.0, false},
      {-1, 0.0, 5, 0.0, false},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(std::to_string(c.type) + " " + std::to_string(c.speed) + " " + std::to_string(c.cycles));
    // Starts at a value no case expects, so an expected 0.0 cannot pass by accident.
    double distance = -1.0;
    std::string const err = stderrOf([&] { distance = types.getMaxDistAfterSteps(c.type, c.speed, c.cycles); });
    EXPECT_DOUBLE_EQ(distance, c.expected);
    // Searching backwards from position 0 tests whether the output starts with this text.
    EXPECT_EQ(err.rfind("PlayerTypes::getMaxDistAfterSteps --> vel = ", 0) == 0, c.reported) << err;
  }
  EXPECT_EQ(stderrOf([&] { types.getMaxDistAfterSteps(0, 1.5, 3); }),
            "PlayerTypes::getMaxDistAfterSteps --> vel = 1.5 > maxVel = 1.2  --> vel = 0.0 !\n");
}

// Each type's features compare with type 0 as it was when the type arrived.
TEST_F(CoachPlayerTypesTest, RecordedTypesCompareWithTypeZeroInMessageOrder) {
  loadRecordedParameters("normal/coach.txt");
  PlayerTypes const& types = globalPlayerTypes;
  for (int t = 0; t < PlayerTypes::TYPE_COUNT; ++t) {
    SCOPED_TRACE(t);
    // The divisor is type 0 as it stands after the whole recording. The check therefore relies on
    // type 0 having its final values before the other types are derived.
    EXPECT_NEAR(types.featureValues[t][0], types.maxVel[t] / types.maxVel[0], 1e-12);
    EXPECT_NEAR(types.featureValues[t][2], types.playerDistTable[t][15][0] / types.playerDistTable[0][15][0], 1e-12);
    EXPECT_NEAR(types.featureValues[t][7], types.kickable_margin[t] / types.kickable_margin[0], 1e-12);
    // Kick randomness is kept as an absolute value and not divided by that of type 0.
    EXPECT_DOUBLE_EQ(types.featureValues[t][8], types.kick_rand[t]);
    EXPECT_GT(types.maxVel[t], 0.5);
    EXPECT_LE(types.maxVel[t], types.player_speed_max[t]);
  }
}

}  // namespace
