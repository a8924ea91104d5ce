/*
 * Checks AnalyzerPool as a plain data holder: the order of its members in memory, the values its
 * constructor leaves behind, and the two maps that lead from a name to a pointer into the pool.
 * The name lists and pointer-to-member tables drive loops, so one assertion serves a whole group
 * of members and a failure prints the name or index. The tests that need a pool build their own,
 * so writes through the map pointers stay within one test. What they share is the Log singleton,
 * whose player number appears in the expected error lines.
 */
#include "analyzer/AnalyzerPool.h"

#include "player/Log.h"

#include <gtest/gtest.h>

#include <cstring>
#include <new>
#include <string>
#include <type_traits>
#include <vector>

namespace {

class AnalyzerPoolTest : public ::testing::Test {
protected:
  // The log outlives a single test, so the number is set again before each one; the unknown-symbol
  // test expects it as "player(7)".
  void SetUp() override { Log::instance()->playerNumber = 7; }
};

// A pool built over memory that holds a garbage pattern, so that a member the
// constructor forgets shows up as 0xA5 bytes instead of a lucky zero.
class DirtyPool {
public:
  DirtyPool() {
    // The pattern must be in place before the constructor runs; afterwards it would destroy the
    // finished object.
    std::memset(storage, 0xA5, sizeof storage);
    // Written without parentheses on purpose of the check: with "()" a class lacking a
    // user-provided constructor would be zeroed first, and a forgotten member would look
    // initialised.
    pool = new (storage) AnalyzerPool;
  }
  // Placement new has no matching delete, so the destructor is called by hand; it releases what
  // the maps and histories hold, while the bytes themselves go away with this object.
  ~DirtyPool() { pool->~AnalyzerPool(); }
  // Points into storage, so it must not be deleted and is valid only as long as this DirtyPool
  // lives.
  AnalyzerPool* pool;

private:
  // A char array alone guarantees an alignment of 1; alignas makes the address fit for an
  // AnalyzerPool, which placement new requires.
  alignas(AnalyzerPool) unsigned char storage[sizeof(AnalyzerPool)];
};

// Brings members of different types to one pointer type, so that their addresses can be compared
// with < and against the bounds of the pool.
char const* at(void const* member) { return static_cast<char const*>(member); }

// The 57 keys expected in theAnalyzerDoubleSymbolMap, with exact case: "offsidex" is an unknown
// symbol further down. A new registered double needs an entry here and a change of the literal 57
// in the size checks and in the unknown-symbol test.
std::string const DOUBLE_NAMES[] = {
    "FixedUtility", "AssistEndVel", "AssistUtility", "BreakThroughPassEndVel",
    "BreakThroughPassUtility", "ClearBallSafety", "DirectPassUtility", "DribbleSafety",
    "OpenSpaceDribbling", "DribbleDir", "BackwardsDribbleActivation", "OffensivityLevel",
    "DefensivityLevel", "DangerLevel", "DangerLevelStriker", "MyTackleProb", "OpponentTackleProb",
    "TackleAngle", "TackleUtility", "OffsideX", "ProgressiveOffsideX", "DesiredGoalieBodyDir",
    "GoaliePositionMaxPower", "GoalieInterceptStaminaLimit", "LeadingPassEndVel",
    "LeadingPassUtility", "DynamicMarkUtility", "DynamicMarkUtilityDouble",
    "DynamicMarkUtilityStandard", "MarkBallLength", "MarkGoalLength", "MarkPassLength",
    "MarkBisectorLength", "OutPlayDribbleActivation", "OutPlayLayOnEndVel",
    "OutPlayLayOnActivation", "OutPlayActivation", "FreeSpaceProb", "FreeSpaceLayOnEndVel",
    "FreeSpaceLayOnActivation", "FreeSpaceDribbleActivation", "LayOnSideActivation",
    "LayOnSideEndVel", "GoaliePenaltyBodyDirProb", "GoaliePenaltyBodyDirBallProb",
    "PenaltyLayOnSpeed", "PenaltyChoiceDecisionDribble", "PenaltyChoiceDecisionLayOn",
    "PenaltyChoiceDecisionSectorAnalyze", "PenaltyRiskShootDecision", "PenaltyReadyDecision",
    "GoaliePassProb", "ScoreGoalProb", "PenaltyScoreGoalProb", "OpponentScoreGoalProb",
    "BeforeOpponentIndirectFreeKickActivation", "PassActivationForIndirectFreeKick"};

// The 11 keys expected in theAnalyzerBoolSymbolMap; the literal 11 in the tests has to change
// along with this list.
std::string const BOOL_NAMES[] = {
    "IsGoalChance", "IsNotGoalChance", "GoaliePositionRunBackwards", "InterceptPossible",
    "InterceptImpossible", "GoalieInterceptBackwards", "GoalieCanIntercept",
    "GoaliePenaltyGoBehavior", "ExecuteFreeKick", "ExecuteCornerKick", "ExecuteKickIn"};

// The maps lead to doubles and bools only, so members of other types are reached through pointers
// to members, applied as pool.*pointer. The id arrays have another type and are checked element by
// element instead.
PLAYER_ID AnalyzerPool::* const PLAYER_ID_MEMBERS[] = {
    &AnalyzerPool::AssistReceiver,
    &AnalyzerPool::DirectPassReceiver,
    &AnalyzerPool::ObstructionOpponent,
    &AnalyzerPool::BreakThroughForward,
    &AnalyzerPool::LeadingPassReceiver,
    &AnalyzerPool::DynamicMarkOpponent,
    &AnalyzerPool::DoubleMarkOpponent,
    &AnalyzerPool::StandardMarkOpponent,
    &AnalyzerPool::PenaltyExecutor,
    &AnalyzerPool::FreeKickExecutor,
    &AnalyzerPool::CornerKickExecutor,
    &AnalyzerPool::KickOffExecutor,
    &AnalyzerPool::GoalKickExecutor,
    &AnalyzerPool::GoalKickAttacker,
    &AnalyzerPool::KickInExecutor,
    &AnalyzerPool::IndirectFreeKickExecutor,
};

// GoalieInterceptSteps is left out because it starts at 1000 and has its own check.
int AnalyzerPool::* const INT_MEMBERS_STARTING_AT_ZERO[] = {
    &AnalyzerPool::MinorityMajorityDefense,
    &AnalyzerPool::MyInterceptSteps,
    &AnalyzerPool::MyInterceptType,
    &AnalyzerPool::GoalieInterceptType,
    &AnalyzerPool::OpponentGoalLastSeen,
    &AnalyzerPool::OpponentGoalieLastSeen,
    &AnalyzerPool::ViewHistoryLength,
};

// These are expected to start undefined, which differs from the origin (0, 0). The two arrays of
// intercept points are checked separately, as their type does not fit this table.
Vector AnalyzerPool::* const VECTOR_MEMBERS[] = {
    &AnalyzerPool::AssistTarget,
    &AnalyzerPool::OffsideBreakThroughPosition,
    &AnalyzerPool::OffensiveOpenPosition,
    &AnalyzerPool::DefensiveOpenPosition,
    &AnalyzerPool::GoalSupportOpenPosition,
    &AnalyzerPool::OffsideBreakThroughOpenPosition,
    &AnalyzerPool::BreakThroughPassTarget,
    &AnalyzerPool::ClearBallTarget,
    &AnalyzerPool::DirectPassTarget,
    &AnalyzerPool::BackwardsDribbleTarget,
    &AnalyzerPool::ObstructionPosition,
    &AnalyzerPool::GoaliePositionTarget,
    &AnalyzerPool::MyInterceptPoint,
    &AnalyzerPool::GoalieInterceptPoint,
    &AnalyzerPool::NextPassPosition,
    &AnalyzerPool::LeadingPassTarget,
    &AnalyzerPool::DynamicMarkOpponentPos,
    &AnalyzerPool::DynamicMarkOpponentVel,
    &AnalyzerPool::DoubleMarkOpponentPos,
    &AnalyzerPool::DoubleMarkOpponentVel,
    &AnalyzerPool::StandardMarkOpponentPos,
    &AnalyzerPool::StandardMarkOpponentVel,
    &AnalyzerPool::OutPlayDribblePath,
    &AnalyzerPool::OutPlayLayOnTarget,
    &AnalyzerPool::FreeSpaceDribbleDir,
    &AnalyzerPool::FreeSpaceLayOnTarget,
    &AnalyzerPool::LayOnSideTarget,
    &AnalyzerPool::GoaliePenaltyDefensePosition,
    &AnalyzerPool::GoaliePenaltyBodyDirPoint,
    &AnalyzerPool::GoaliePenaltyBehindGoalLinePosition,
    &AnalyzerPool::PenaltyTakenPosition,
    &AnalyzerPool::PenaltyReadyShotPosition,
    &AnalyzerPool::PenaltyDribbleDir,
    &AnalyzerPool::PenaltyDribbleDir2,
    &AnalyzerPool::PenaltyLayOnTarget,
    &AnalyzerPool::PenaltyKickTarget,
    &AnalyzerPool::PenaltyDribbleTargetSolo,
    &AnalyzerPool::PenaltyDribbleTargetBack,
    &AnalyzerPool::ScoreGoalTarget,
    &AnalyzerPool::PenaltyScoreGoalTarget,
    &AnalyzerPool::GoalKickAttackPosition,
    &AnalyzerPool::BeforeOpponentIndirectFreeKickPosition,
};

// Walks the members in their expected order and demands strictly rising addresses. Comparing
// neighbours is enough, because "less than" carries over from pair to pair. A member that is moved
// in the class fails here; one that is added has to be entered at its place in the list to be
// covered.
TEST_F(AnalyzerPoolTest, MembersLieInTheSharedOrder) {
  AnalyzerPool p;
  // All addresses come from the same object, as only then does their order say something about the
  // layout. Arrays and maps count with the address where they begin.
  std::vector<char const*> const addresses = {
      at(&p.role),
      at(&p.FixedUtility),
      at(&p.AssistReceiver),
      at(&p.AssistTarget),
      at(&p.AssistEndVel),
      at(&p.AssistUtility),
      at(&p.OffsideBreakThroughPosition),
      at(&p.OffensiveOpenPosition),
      at(&p.DefensiveOpenPosition),
      at(&p.GoalSupportOpenPosition),
      at(&p.OffsideBreakThroughOpenPosition),
      at(&p.BreakThroughPassTarget),
      at(&p.BreakThroughPassEndVel),
      at(&p.BreakThroughPassUtility),
      at(&p.ClearBallSafety),
      at(&p.ClearBallTarget),
      at(&p.DirectPassReceiver),
      at(&p.DirectPassTarget),
      at(&p.DirectPassUtility),
      at(&p.DribbleSafety),
      at(&p.OpenSpaceDribbling),
      at(&p.DribbleDir),
      at(&p.BackwardsDribbleTarget),
      at(&p.BackwardsDribbleActivation),
      at(&p.OffensivityLevel),
      at(&p.DefensivityLevel),
      at(&p.DangerLevel),
      at(&p.DangerLevelStriker),
      at(&p.IsGoalChance),
      at(&p.IsNotGoalChance),
      at(&p.MyTackleProb),
      at(&p.OpponentTackleProb),
      at(&p.TackleAngle),
      at(&p.TackleUtility),
      at(&p.ObstructionOpponent),
      at(&p.BreakThroughForward),
      at(&p.ObstructionPosition),
      at(&p.OffsideX),
      at(&p.ProgressiveOffsideX),
      at(&p.MinorityMajorityDefense),
      at(&p.GoaliePositionTarget),
      at(&p.DesiredGoalieBodyDir),
      at(&p.GoaliePositionMaxPower),
      at(&p.GoaliePositionRunBackwards),
      at(&p.MyInterceptSteps),
      at(&p.MyInterceptPoint),
      at(&p.InterceptPossible),
      at(&p.InterceptImpossible),
      at(&p.MyInterceptType),
      at(&p.GoalieInterceptSteps),
      at(&p.GoalieInterceptPoint),
      at(&p.GoalieInterceptBackwards),
      at(&p.GoalieInterceptStaminaLimit),
      at(&p.GoalieCanIntercept),
      at(&p.GoalieInterceptType),
      at(&p.TeammateInterceptSteps),
      at(&p.OpponentInterceptSteps),
      at(&p.TeammateInterceptIds),
      at(&p.OpponentInterceptIds),
      at(&p.TeammateInterceptPoints),
      at(&p.OpponentInterceptPoints),
      at(&p.NextPassPosition),
      at(&p.LeadingPassReceiver),
      at(&p.LeadingPassTarget),
      at(&p.LeadingPassEndVel),
      at(&p.LeadingPassUtility),
      at(&p.DynamicMarkOpponent),
      at(&p.DynamicMarkOpponentPos),
      at(&p.DynamicMarkOpponentVel),
      at(&p.DynamicMarkUtility),
      at(&p.DoubleMarkOpponent),
      at(&p.DoubleMarkOpponentPos),
      at(&p.DoubleMarkOpponentVel),
      at(&p.DynamicMarkUtilityDouble),
      at(&p.StandardMarkOpponent),
      at(&p.StandardMarkOpponentPos),
      at(&p.StandardMarkOpponentVel),
      at(&p.DynamicMarkUtilityStandard),
      at(&p.MarkBallLength),
      at(&p.MarkGoalLength),
      at(&p.MarkPassLength),
      at(&p.MarkBisectorLength),
      at(&p.OutPlayDribblePath),
      at(&p.OutPlayDribbleActivation),
      at(&p.OutPlayLayOnEndVel),
      at(&p.OutPlayLayOnTarget),
      at(&p.OutPlayLayOnActivation),
      at(&p.OutPlayActivation),
      at(&p.FreeSpaceProb),
      at(&p.FreeSpaceDribbleDir),
      at(&p.FreeSpaceLayOnEndVel),
      at(&p.FreeSpaceLayOnTarget),
      at(&p.FreeSpaceLayOnActivation),
      at(&p.FreeSpaceDribbleActivation),
      at(&p.LayOnSideActivation),
      at(&p.LayOnSideEndVel),
      at(&p.LayOnSideTarget),
      at(&p.GoaliePenaltyDefensePosition),
      at(&p.GoaliePenaltyBodyDirPoint),
      at(&p.GoaliePenaltyBodyDirProb),
      at(&p.GoaliePenaltyBodyDirBallProb),
      at(&p.GoaliePenaltyGoBehavior),
      at(&p.GoaliePenaltyBehindGoalLinePosition),
      at(&p.PenaltyExecutor),
      at(&p.PenaltyTakenPosition),
      at(&p.PenaltyReadyShotPosition),
      at(&p.PenaltyDribbleDir),
      at(&p.PenaltyDribbleDir2),
      at(&p.PenaltyLayOnTarget),
      at(&p.PenaltyKickTarget),
      at(&p.PenaltyLayOnSpeed),
      at(&p.PenaltyChoiceDecisionDribble),
      at(&p.PenaltyChoiceDecisionLayOn),
      at(&p.PenaltyChoiceDecisionSectorAnalyze),
      at(&p.PenaltyRiskShootDecision),
      at(&p.PenaltyReadyDecision),
      at(&p.PenaltyDribbleTargetSolo),
      at(&p.PenaltyDribbleTargetBack),
      at(&p.GoaliePassProb),
      at(&p.ScoreGoalProb),
      at(&p.ScoreGoalTarget),
      at(&p.PenaltyScoreGoalProb),
      at(&p.PenaltyScoreGoalTarget),
      at(&p.OpponentScoreGoalProb),
      at(&p.FreeKickExecutor),
      at(&p.ExecuteFreeKick),
      at(&p.CornerKickExecutor),
      at(&p.ExecuteCornerKick),
      at(&p.KickOffExecutor),
      at(&p.GoalKickExecutor),
      at(&p.GoalKickAttacker),
      at(&p.KickInExecutor),
      at(&p.ExecuteKickIn),
      at(&p.IndirectFreeKickExecutor),
      at(&p.GoalKickAttackPosition),
      at(&p.BeforeOpponentIndirectFreeKickActivation),
      at(&p.BeforeOpponentIndirectFreeKickPosition),
      at(&p.PassActivationForIndirectFreeKick),
      at(&p.OpponentGoalLastSeen),
      at(&p.OpponentGoalieLastSeen),
      at(&p.ViewHistoryLength),
      at(&p.MyPositionHistory),
      at(&p.FaceDirHistory),
      at(&p.ViewWidthHistory),
      at(&p.PositionSeenHistory),
      at(&p.theAnalyzerDoubleSymbolMap),
      at(&p.theAnalyzerBoolSymbolMap),
  };
  // Starts at 1 because each step looks back at its predecessor. The printed number is the index
  // in the list: "member 1" is FixedUtility not lying behind role, which has index 0. EXPECT
  // instead of ASSERT reports every misplaced pair in one run.
  for (std::size_t i = 1; i < addresses.size(); ++i) {
    EXPECT_LT(addresses[i - 1], addresses[i]) << "member " << i << " is out of order";
  }
}

// Writes through each map pointer and reads the value back through the getter, which shows that
// map and getter work on the same storage.
TEST_F(AnalyzerPoolTest, MapsReachEveryRegisteredMemberByName) {
  AnalyzerPool pool;
  // The sizes are taken before the first operator[] below, since that operator inserts a missing
  // key and would change the count.
  EXPECT_EQ(pool.theAnalyzerDoubleSymbolMap.size(), 57u);
  EXPECT_EQ(pool.theAnalyzerBoolSymbolMap.size(), 11u);
  // Has to come before the loop, which overwrites this member with 0.25.
  EXPECT_EQ(pool.getDoubleSymbolValue("FixedUtility"), 1.0);
  // Runs through 0.25, 1.25, ... up to 56.25. These values are exact in binary, so EXPECT_EQ is
  // fitting, and none equals the starting values 0.0 and 1.0, so a getter that returned an
  // untouched default would fail.
  double written = 0.25;
  for (std::string const& name : DOUBLE_NAMES) {
    // For a name that is not registered, operator[] adds the key with a null pointer, which the
    // next line catches.
    double* const member = pool.theAnalyzerDoubleSymbolMap[name];
    // ASSERT ends the test here, because the write below would go through the null pointer.
    ASSERT_NE(member, nullptr) << name;
    EXPECT_GE(at(member), at(&pool)) << name;
    // &pool + 1 is the address just behind the object; it may be formed and compared, but not
    // read. Both bounds together show that the pointer leads into this pool and not to some other
    // object.
    EXPECT_LT(at(member), at(&pool + 1)) << name;
    *member = written;
    EXPECT_EQ(pool.getDoubleSymbolValue(name), written) << name;
    written += 1.0;
  }
  for (std::string const& name : BOOL_NAMES) {
    bool* const member = pool.theAnalyzerBoolSymbolMap[name];
    // Stops before the write, as for the doubles. Writing true is telling because the bools start
    // as false.
    ASSERT_NE(member, nullptr) << name;
    *member = true;
    EXPECT_TRUE(pool.getBoolSymbolValue(name)) << name;
  }
  // Distinct names reach distinct members.
  EXPECT_EQ(pool.theAnalyzerDoubleSymbolMap.size(), 57u);
  // Unchanged counts also show that operator[] inserted nothing, so each listed name had been
  // registered by the constructor.
  EXPECT_EQ(pool.theAnalyzerBoolSymbolMap.size(), 11u);
}

// Compares map pointers with the addresses of the members themselves. The write-and-read test
// above cannot see two swapped registrations, because it writes and reads through the same
// pointer; a sample of five doubles and two bools is pinned here.
TEST_F(AnalyzerPoolTest, NamesReachTheMembersOfTheSameName) {
  AnalyzerPool pool;
  struct Case {
    std::string name;
    // Points into the local pool, which is therefore declared before the table and outlives it.
    double* member;
  };
  Case const cases[] = {{"AssistUtility", &pool.AssistUtility},
                        {"AssistEndVel", &pool.AssistEndVel},
                        {"OffsideX", &pool.OffsideX},
                        {"MarkBisectorLength", &pool.MarkBisectorLength},
                        {"PassActivationForIndirectFreeKick", &pool.PassActivationForIndirectFreeKick}};
  for (Case const& c : cases) EXPECT_EQ(pool.theAnalyzerDoubleSymbolMap[c.name], c.member) << c.name;
  EXPECT_EQ(pool.theAnalyzerBoolSymbolMap["IsGoalChance"], &pool.IsGoalChance);
  EXPECT_EQ(pool.theAnalyzerBoolSymbolMap["ExecuteKickIn"], &pool.ExecuteKickIn);

  // The opposite direction: written to the member directly and read by name. The same double comes
  // back without arithmetic, so 0.45 may be compared exactly.
  pool.AssistUtility = 0.45;
  EXPECT_EQ(pool.getDoubleSymbolValue("AssistUtility"), 0.45);
}

// Checks the starting values on a pool whose memory was filled with 0xA5 beforehand. On fresh
// memory, which is often zero, a forgotten initialiser could pass unnoticed.
TEST_F(AnalyzerPoolTest, EveryMemberStartsNeutralOverGarbageMemory) {
  DirtyPool dirty;
  AnalyzerPool& pool = *dirty.pool;

  for (std::string const& name : DOUBLE_NAMES) {
    // FixedUtility is the single double that does not start at zero.
    double const expected = name == "FixedUtility" ? 1.0 : 0.0;
    // at() throws for a missing name, where operator[] would insert a null pointer that is then
    // dereferenced.
    EXPECT_EQ(*pool.theAnalyzerDoubleSymbolMap.at(name), expected) << name;
  }
  for (std::string const& name : BOOL_NAMES) {
    // Compare the byte, so a garbage pattern cannot pass as "true-ish false".
    unsigned char byte;
    // Reading a bool whose byte is neither 0 nor 1 is undefined behaviour; copying the byte out
    // avoids that, and 0xA5 shows as 165.
    std::memcpy(&byte, pool.theAnalyzerBoolSymbolMap.at(name), 1);
    EXPECT_EQ(byte, 0u) << name;
  }
  for (std::size_t i = 0; i < sizeof PLAYER_ID_MEMBERS / sizeof PLAYER_ID_MEMBERS[0]; ++i) {
    // The subscript binds tighter than .*, so the table entry is picked first and then applied to
    // the pool.
    EXPECT_EQ(pool.*PLAYER_ID_MEMBERS[i], UNDEF_PLAYER) << "PLAYER_ID member " << i;
  }
  for (std::size_t i = 0;
       i < sizeof INT_MEMBERS_STARTING_AT_ZERO / sizeof INT_MEMBERS_STARTING_AT_ZERO[0]; ++i) {
    EXPECT_EQ(pool.*INT_MEMBERS_STARTING_AT_ZERO[i], 0) << "int member " << i;
  }
  // No goalie interception is known yet.
  EXPECT_EQ(pool.GoalieInterceptSteps, 1000);
  for (std::size_t i = 0; i < sizeof VECTOR_MEMBERS / sizeof VECTOR_MEMBERS[0]; ++i) {
    // The inner parentheses are needed: the call of isDefined() binds tighter than .* and would
    // otherwise be tried on the member pointer itself.
    EXPECT_FALSE((pool.*VECTOR_MEMBERS[i]).isDefined()) << "Vector member " << i;
  }
  // The intercept arrays are checked at their indices 0 and 1, since no table above covers them.
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(pool.TeammateInterceptSteps[i], 0);
    EXPECT_EQ(pool.OpponentInterceptSteps[i], 0);
    EXPECT_EQ(pool.TeammateInterceptIds[i], UNDEF_PLAYER);
    EXPECT_EQ(pool.OpponentInterceptIds[i], UNDEF_PLAYER);
    EXPECT_FALSE(pool.TeammateInterceptPoints[i].isDefined());
    EXPECT_FALSE(pool.OpponentInterceptPoints[i].isDefined());
  }
  EXPECT_EQ(pool.role, RoleType());
  // The line before only says that the role equals a default RoleType; this one pins what that
  // default is.
  EXPECT_EQ(pool.role.type, RoleType::UNKNOWN);
  EXPECT_TRUE(pool.MyPositionHistory.empty());
  EXPECT_TRUE(pool.FaceDirHistory.empty());
  EXPECT_TRUE(pool.ViewWidthHistory.empty());
  EXPECT_TRUE(pool.PositionSeenHistory.empty());
}

// A name that the chosen map does not know yields false or 0.0 and one error line, on the first
// and on the second call alike, while the map gains a single entry. The rows cover wrong case, a
// double asked for as a bool, a bool asked for as a double, and the empty name.
TEST_F(AnalyzerPoolTest, UnknownSymbolsReportAndGrowTheMapOnce) {
  struct Case {
    std::string name;
    bool asBool;
    // For the empty name two blanks stand in a row, one from each side of the place where the name
    // would be.
    std::string text;
  };
  Case const cases[] = {
      {"offsidex", false, "unknown Symbol offsidex in theAnalyzerDoubleSymbolMap"},
      {"OffsideX", true, "unknown Symbol OffsideX in theAnalyzerBoolSymbolMap"},
      {"IsGoalChance", false, "unknown Symbol IsGoalChance in theAnalyzerDoubleSymbolMap"},
      {"", false, "unknown Symbol  in theAnalyzerDoubleSymbolMap"},
      {"", true, "unknown Symbol  in theAnalyzerBoolSymbolMap"},
  };
  for (Case const& c : cases) {
    // A new pool for each row, because the lookup adds an entry and the next row counts again from
    // 57 or 11.
    AnalyzerPool pool;
    std::string const function = c.asBool ? "getBoolSymbolValue" : "getDoubleSymbolValue";
    // For the first row this gives "EE: player(7) function(getDoubleSymbolValue) : unknown Symbol
    // offsidex in theAnalyzerDoubleSymbolMap" and a newline.
    std::string const line = "EE: player(7) function(" + function + ") : " + c.text + "\n";
    std::size_t const before = c.asBool ? 11u : 57u;
    // The second call meets the entry left by the first. It must report again and must not insert
    // again: 57 becomes 58 and stays 58.
    for (int call = 1; call <= 2; ++call) {
      ::testing::internal::CaptureStderr();
      // Only EXPECT is used while stderr is captured; an ASSERT would return early and leave the
      // capture running into the next test.
      if (c.asBool) {
        EXPECT_FALSE(pool.getBoolSymbolValue(c.name)) << c.name;
      } else {
        EXPECT_EQ(pool.getDoubleSymbolValue(c.name), 0.0) << c.name;
      }
      // Ends the capture and compares the whole text, so a second or missing line fails as well.
      EXPECT_EQ(::testing::internal::GetCapturedStderr(), line) << "call " << call;
      std::size_t const size = c.asBool ? pool.theAnalyzerBoolSymbolMap.size()
                                        : pool.theAnalyzerDoubleSymbolMap.size();
      EXPECT_EQ(size, before + 1) << c.name << ", call " << call;
    }
  }
}

// The maps hold pointers into their own pool; a member-wise copy would carry pointers to the
// members of the source. The traits turn a copy that becomes possible into a failing test.
TEST_F(AnalyzerPoolTest, CannotBeCopied) {
  EXPECT_FALSE(std::is_copy_constructible<AnalyzerPool>::value);
  EXPECT_FALSE(std::is_copy_assignable<AnalyzerPool>::value);
}

}  // namespace
