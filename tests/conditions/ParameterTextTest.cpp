/*
 * Feeds parameter names and values as text to conditions made by type name and checks what they
 * store and what they write to stderr. Most tests are tables: each row makes a fresh condition,
 * sets one parameter inside stderrOf() and compares the whole message, where an empty string means
 * silence. What was stored is read back from the members after a dynamic_cast to the concrete
 * class. Refusal is not uniform: some conditions report an unknown name, others ignore it, and
 * some words change the member even though they are unknown. The last tests cover number reading
 * and the word search that the parameters rest on.
 */
#include "plugins/conditions/ConditionParameter.h"
#include "plugins/conditions/InitiativeCondition.h"
#include "plugins/conditions/LastKickedCondition.h"
#include "plugins/conditions/PlayModeCondition.h"
#include "plugins/conditions/PlayerDiffCondition.h"
#include "plugins/conditions/RandomCondition.h"
#include "plugins/conditions/RoleTypeCondition.h"
#include "tests/conditions/ConditionTestSupport.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

using ParameterTextTest = ConditionTest;

// The message is compared as a whole, including the player number, the German wording and the
// empty line at its end, so a change to any of these breaks the tests.
std::string const WAS_SOLL_PARAMETER =
    "EE: player(7) function(setParameter) : Condition::setParameter() -> was soll denn das ?\n\n";
// Differs from the line above only in the method it names, which shows which of the two calls was
// refused.
std::string const WAS_SOLL_SUB =
    "EE: player(7) function(setSubCondition) : Condition::setSubCondition() -> was soll denn das ?\n\n";

TEST_F(ParameterTextTest, ConditionsWithoutParametersRefuseEachOne) {
  for (char const* type : {"not", "and", "or", "playModeChanged"}) {
    auto condition = make(type);
    EXPECT_EQ(stderrOf([&] { condition->setParameter("type", "OUR"); }), WAS_SOLL_PARAMETER) << type;
    // An empty name and value get the same refusal; the text is not looked at first.
    EXPECT_EQ(stderrOf([&] { condition->setParameter("", ""); }), WAS_SOLL_PARAMETER) << type;
  }
}

TEST_F(ParameterTextTest, OnlyTheLogicalConditionsTakeSubConditions) {
  for (char const* type : {"playMode", "playModeChanged", "initiative", "lastKicked", "random", "playerDiff",
                           "roleType"}) {
    auto condition = make(type);
    auto sub = make("random");
    // Only lends the child: the unique_ptr keeps it, so a condition that refuses it must neither
    // store nor delete it, or it would be freed twice.
    EXPECT_EQ(stderrOf([&] { condition->setSubCondition(sub.get()); }), WAS_SOLL_SUB) << type;
  }
}

TEST_F(ParameterTextTest, UnknownNamesAndWords) {
  struct Row {
    char const* type;
    char const* name;
    char const* value;
    // The complete expected output; empty for names and words that are dropped silently.
    std::string err;
  };
  // A wrong name and a wrong word give different lines, and both are case-sensitive: "teamid" is
  // an unknown name, "our" an unknown word. For roleType the line names getEnumFromString, because
  // the lookup in the map reports the word and not setParameter. playMode and initiative say
  // nothing.
  Row const rows[] = {
      {"lastKicked", "foo", "OUR", errorLine("setParameter", "unknown Parameter foo in LastKickedCondition")},
      {"lastKicked", "teamid", "OUR", errorLine("setParameter", "unknown Parameter teamid in LastKickedCondition")},
      {"lastKicked", "teamID", "THEM", errorLine("setParameter", "unknown LastKickedConditionType THEM")},
      {"lastKicked", "teamID", "our", errorLine("setParameter", "unknown LastKickedConditionType our")},
      {"random", "probability", "1", errorLine("setParameter", "unknown Parameter probability in RandomCondition")},
      {"playerDiff", "Min", "1", errorLine("setParameter", "unknown Parameter Min in PlayerDiffCondition")},
      {"roleType", "role", "LEFT", errorLine("setParameter", "unknown Parameter role in RoleTypeCondition")},
      {"roleType", "type", "XYZ",
       errorLine("getEnumFromString", "XYZ has no corresponding type in PlayMode::theRoleTypeMap")},
      {"roleType", "task", "attack",
       errorLine("getEnumFromString", "attack has no corresponding type in PlayMode::theRoleTypeTaskMap")},
      {"roleType", "pos", "left",
       errorLine("getEnumFromString", "left has no corresponding type in PlayMode::theRoleTypePosMap")},
      {"roleType", "side", "MIDDLE",
       errorLine("getEnumFromString", "MIDDLE has no corresponding type in PlayMode::theRoleTypeSideMap")},
      {"playMode", "mode", "play_on", ""},
      {"playMode", "PlayMode", "play_on", ""},
      {"initiative", "side", "OUR", ""},
      {"initiative", "initiative", "both", ""},
  };
  for (Row const& row : rows) {
    auto condition = make(row.type);
    EXPECT_EQ(stderrOf([&] { condition->setParameter(row.name, row.value); }), row.err)
        << row.type << " " << row.name << " " << row.value;
  }
}

// The lines of the game-play, observation, kick, catch, stamina, player-id,
// tackle, offside, position, velocity and target conditions.
TEST_F(ParameterTextTest, UnknownNamesAndWordsOfTheSituationConditions) {
  struct Row {
    char const* type;
    char const* name;
    char const* value;
    std::string err;
  };
  // Adds the part these lines have in common, so a row holds only what differs.
  auto unknown = [](std::string const& text) { return errorLine("setParameter", "unknown " + text); };
  // The same word can be valid for one condition and unknown to another: lastSeen refuses "BALL",
  // which objectReliability accepts. Some pairs expect silence, such as "foo" for
  // objectReliability, "id" for playerId and "margin" for reachedTarget, while turnedTo reports
  // that same "margin". A bad target name is reported by the map lookup, as with the role names.
  Row const rows[] = {
      {"gamePlay", "type", "goal_chance", unknown("GamePlayConditionType goal_chance")},
      {"gamePlay", "foo", "GOAL_CHANCE", unknown("Parameter foo in GamePlayCondition")},
      {"objectReliability", "object", "BALLS", unknown("FieldObjectEnum BALLS")},
      {"objectReliability", "foo", "1", ""},
      {"lastSeen", "object", "BALL", unknown("FieldObjectEnum BALL")},
      {"lastSeen", "safety", "1", unknown("Parameter safety in LastSeenCondition")},
      {"kickPossible", "type", "THEIR", unknown("KickPossibleConditionType THEIR")},
      {"kickPossible", "safetydist", "1", unknown("Parameter safetydist in KickPossibleCondition")},
      {"kickImpossible", "type", "NEXTSTEP", unknown("KickImpossibleConditionType NEXTSTEP")},
      {"kickImpossible", "nextSteps", "1", unknown("Parameter nextSteps in KickImpossibleCondition")},
      {"catchPossible", "type", "GOALIE", unknown("CatchPossibleConditionType GOALIE")},
      {"catchPossible", "radius", "1", unknown("Parameter radius in CatchPossibleCondition")},
      {"penaltyLayOnPossible", "type", "OUR", unknown("Parameter type in PenaltyLayOnPossibleCondition")},
      {"penaltyLayOnPossible", "x", "1", unknown("Parameter x in PenaltyLayOnPossibleCondition")},
      {"stamina", "min", "Max-stamina", ""},
      {"stamina", "Min", "1", unknown("Parameter Min in StaminaCondition")},
      {"playerId", "playerId", "kickoffexecutor", unknown("PlayerIDConditionType kickoffexecutor")},
      {"playerId", "id", "kickOffExecutor", ""},
      {"tackle", "type", "OUR", unknown("TackleConditionType OUR")},
      {"tackle", "prob", "1", unknown("Parameter prob in TackleCondition")},
      {"offside", "type", "ONSIDE", unknown("OffsideConditionType ONSIDE")},
      {"offside", "margin", "1", unknown("Parameter margin in OffsideCondition")},
      {"objectPos", "object", "GOALIE", unknown("ObjectPosConditionType GOALIE")},
      {"objectPos", "minZ", "1", unknown("Parameter minZ in ObjectPosCondition")},
      {"objectPos", "targetID", "NO_SUCH_TARGET",
       errorLine("getEnumFromString", "NO_SUCH_TARGET has no corresponding type in XXX-TargetIdMap")},
      {"objectVel", "object", "OPPONENT_GOALIE", unknown("ObjectVelConditionType OPPONENT_GOALIE")},
      {"objectVel", "maxDist", "1", unknown("Parameter maxDist in ObjectVelCondition")},
      {"reachedTarget", "margin", "1", ""},
      {"turnedTo", "margin", "1", unknown("Parameter margin in TurnedToCondition")},
  };
  for (Row const& row : rows) {
    auto condition = make(row.type);
    EXPECT_EQ(stderrOf([&] { condition->setParameter(row.name, row.value); }), row.err)
        << row.type << " " << row.name << " " << row.value;
  }
}

TEST_F(ParameterTextTest, SituationConditionsTakeNoSubConditions) {
  for (char const* type : {"gamePlay", "objectReliability", "lastSeen", "kickPossible", "kickImpossible",
                           "catchPossible", "penaltyLayOnPossible", "stamina", "playerId", "tackle", "offside",
                           "objectPos", "objectVel", "reachedTarget", "turnedTo"}) {
    auto condition = make(type);
    auto sub = make("random");
    // As with the conditions above, the child stays with the test and must not be kept after the
    // refusal.
    EXPECT_EQ(stderrOf([&] { condition->setSubCondition(sub.get()); }), WAS_SOLL_SUB) << type;
  }
}

TEST_F(ParameterTextTest, RefusedValuesLeaveTheMembersAsTheyWere) {
  auto lastKicked = make("lastKicked", {{"teamID", "OPPONENT"}});
  stderrOf([&] {
    lastKicked->setParameter("teamID", "THEM");
    lastKicked->setParameter("foo", "OUR");
  });
  // OPPONENT was stored as 1; neither the unknown word nor the unknown name may change it.
  EXPECT_EQ(dynamic_cast<LastKickedCondition&>(*lastKicked).team, 1);

  auto playMode = make("playMode", {{"playMode", "play_on"}});
  playMode->setParameter("mode", "kick_in_l");
  // The unknown name must not add its play mode, so the list still holds the one entry.
  EXPECT_EQ(dynamic_cast<PlayModeCondition&>(*playMode).playModes, (std::list<PLAY_MODE>{PLAY_ON}));

  auto initiative = make("initiative", {{"initiative", "BOTH"}});
  initiative->setParameter("side", "OUR");
  EXPECT_EQ(dynamic_cast<InitiativeCondition&>(*initiative).initiative, 2);
  // Unlike lastKicked, this condition does not keep its old value: an unknown word replaces the 2
  // of BOTH by 3, and no refusal protects the member.
  initiative->setParameter("initiative", "OURS");
  EXPECT_EQ(dynamic_cast<InitiativeCondition&>(*initiative).initiative, 3);

  auto random = make("random", {{"prob", "0.25"}});
  // Parameter names are case-sensitive, so "Prob" is reported and the 0.25 stays.
  stderrOf([&] { random->setParameter("Prob", "0.75"); });
  EXPECT_EQ(dynamic_cast<RandomCondition&>(*random).probability, 0.25);
}

TEST_F(ParameterTextTest, RoleNamesThatNoMapHoldsStoreTheFirstName) {
  auto condition = make("roleType");
  // The four lookups fail and report, yet each still hands back a value, so the members do change.
  // A misspelt role name therefore turns into a real role and not into an undefined one.
  std::string const err = stderrOf([&] {
    condition->setParameter("type", "XYZ");
    condition->setParameter("task", "x");
    condition->setParameter("pos", "x");
    condition->setParameter("side", "x");
  });
  EXPECT_NE(err, "");
  RoleTypeCondition const& role = dynamic_cast<RoleTypeCondition&>(*condition);
  // Alphabetically first: DEFENDER, DEFENSIVE, CENTER, LEFT.
  EXPECT_EQ(role.type, RoleType::DEFENDER);
  EXPECT_EQ(role.task, RoleType::DEFENSIVE);
  EXPECT_EQ(role.pos, RoleType::CENTER);
  EXPECT_EQ(role.side, RoleType::LEFT);
}

TEST_F(ParameterTextTest, IntegerParametersFollowStrtolAndStayInTheIntRange) {
  struct Row {
    char const* text;
    int stored;
  };
  // Read in base 10: blanks and a sign may lead, and the first other character ends the number, so
  // "0x10" is 0 and "010" is 10. Text without digits gives 0. Values outside the int range stop at
  // its ends: 2147483648 becomes INT_MAX, and so do 24 digits, which are too many even for a
  // 64-bit long.
  Row const rows[] = {
      {"abc", 0},          {"3.5", 3},          {"-3.5", -3},         {"12abc", 12},        {" 7", 7},
      {"", 0},             {"0x10", 0},         {"010", 10},          {"+4", 4},            {"-0", 0},
      {"2147483647", INT_MAX}, {"2147483648", INT_MAX}, {"99999999999", INT_MAX},
      {"-2147483648", INT_MIN}, {"-99999999999", INT_MIN},
      {"999999999999999999999999", INT_MAX}, {"-999999999999999999999999", INT_MIN},
  };
  for (Row const& row : rows) {
    SCOPED_TRACE(row.text);
    EXPECT_EQ(ConditionParameter::toInt(row.text), row.stored);
    // The same text goes through a condition as well, for both bounds, so a parameter that used
    // another conversion would show.
    auto condition = make("playerDiff", {{"min", row.text}, {"max", row.text}});
    PlayerDiffCondition const& diff = dynamic_cast<PlayerDiffCondition&>(*condition);
    EXPECT_EQ(diff.minimum, row.stored);
    EXPECT_EQ(diff.maximum, row.stored);
  }
}

TEST_F(ParameterTextTest, RealParametersFollowStrtod) {
  struct Row {
    char const* text;
    double stored;
  };
  // As with integers, reading ends at the first character that does not fit: ".5x" is 0.5, and
  // text without a number is 0. Exact comparison works because the text and the literal round to
  // the same double.
  Row const rows[] = {{"0.3", 0.3}, {"abc", 0.0}, {"1e-1", 0.1}, {".5x", 0.5}, {"-2", -2.0}, {"", 0.0}};
  for (Row const& row : rows) {
    auto condition = make("random", {{"prob", row.text}});
    EXPECT_EQ(dynamic_cast<RandomCondition&>(*condition).probability, row.stored) << row.text;
  }
}

// Needs no fixture, since the search depends on its arguments alone. The result is the place in
// the given list, so the order of the words there decides the number a caller gets.
TEST(ConditionParameterWords, ExactCaseSensitiveMatchInOrder) {
  EXPECT_EQ(ConditionParameter::wordIndex("OUR", {"OUR", "OPPONENT"}), 0);
  EXPECT_EQ(ConditionParameter::wordIndex("OPPONENT", {"OUR", "OPPONENT"}), 1);
  EXPECT_EQ(ConditionParameter::wordIndex("Our", {"OUR", "OPPONENT"}), -1);
  // Blanks are not trimmed, so a trailing one makes the word unknown.
  EXPECT_EQ(ConditionParameter::wordIndex("OUR ", {"OUR", "OPPONENT"}), -1);
  // An empty text matches no word of the list and gives -1 like any unknown one.
  EXPECT_EQ(ConditionParameter::wordIndex("", {"OUR"}), -1);
}

}  // namespace
