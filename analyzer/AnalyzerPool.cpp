/*
 * Sets up the shared result store so that its values can be read by name before any analyzer has
 * written one. The constructor first enters the addresses of the double and bool members in two
 * symbol maps and then uses those maps to reset the members. Integers and player ids are in
 * neither map and are set one by one. Later look-ups follow the stored addresses, so they see
 * whatever an analyzer wrote last.
 */
#include "analyzer/AnalyzerPool.h"

AnalyzerPool::AnalyzerPool() {
  // Both registrations must come before setNeutralStartValues, which finds the doubles and bools
  // only through the maps. With empty maps its loops would do nothing and those members would stay
  // uninitialized.
  registerDoubleSymbols();
  registerBoolSymbols();
  setNeutralStartValues();
}

// The maps hold addresses of this object's own members, so there is nothing to free through them.
AnalyzerPool::~AnalyzerPool() {}

// Every double and every bool result is registered, so the maps reach them all.
// Vectors start undefined and the histories empty through their own constructors.
void AnalyzerPool::setNeutralStartValues() {
  // Expects maps without null entries. A look-up of an unknown name adds one, so this must run
  // before any look-up, as it does in the constructor.
  for (auto const& entry : theAnalyzerDoubleSymbolMap) *entry.second = 0.0;
  for (auto const& entry : theAnalyzerBoolSymbolMap) *entry.second = false;
  // FixedUtility is registered too and has just been set to 0.0 by the loop, so this line has to
  // follow it.
  FixedUtility = 1.0;

  // A new int member needs its own line here, since no map reaches it.
  MinorityMajorityDefense = 0;
  MyInterceptSteps = 0;
  MyInterceptType = 0;
  // No goalie interception known: a small count would read as a goalie at the ball.
  GoalieInterceptSteps = 1000;
  GoalieInterceptType = 0;
  OpponentGoalLastSeen = 0;
  OpponentGoalieLastSeen = 0;
  ViewHistoryLength = 0;
  for (int i = 0; i < 2; ++i) {
    TeammateInterceptSteps[i] = 0;
    OpponentInterceptSteps[i] = 0;
    TeammateInterceptIds[i] = UNDEF_PLAYER;
    OpponentInterceptIds[i] = UNDEF_PLAYER;
  }

  // Player ids start as UNDEF_PLAYER, so a reader can tell that no player has been chosen yet.
  AssistReceiver = UNDEF_PLAYER;
  DirectPassReceiver = UNDEF_PLAYER;
  ObstructionOpponent = UNDEF_PLAYER;
  BreakThroughForward = UNDEF_PLAYER;
  LeadingPassReceiver = UNDEF_PLAYER;
  DynamicMarkOpponent = UNDEF_PLAYER;
  DoubleMarkOpponent = UNDEF_PLAYER;
  StandardMarkOpponent = UNDEF_PLAYER;
  PenaltyExecutor = UNDEF_PLAYER;
  FreeKickExecutor = UNDEF_PLAYER;
  CornerKickExecutor = UNDEF_PLAYER;
  KickOffExecutor = UNDEF_PLAYER;
  GoalKickExecutor = UNDEF_PLAYER;
  GoalKickAttacker = UNDEF_PLAYER;
  KickInExecutor = UNDEF_PLAYER;
  IndirectFreeKickExecutor = UNDEF_PLAYER;
}

// Each key is the member's exact name, case included, and a new double must be entered here both
// to be found by name and to get its start value. The stored addresses stay right because the pool
// cannot be copied.
void AnalyzerPool::registerDoubleSymbols() {
  // It has to be a reference; a copy would be filled and then lost at the end of the function.
  std::map<std::string, double*>& m = theAnalyzerDoubleSymbolMap;
  m["FixedUtility"] = &FixedUtility;
  m["AssistEndVel"] = &AssistEndVel;
  m["AssistUtility"] = &AssistUtility;
  m["BreakThroughPassEndVel"] = &BreakThroughPassEndVel;
  m["BreakThroughPassUtility"] = &BreakThroughPassUtility;
  m["ClearBallSafety"] = &ClearBallSafety;
  m["DirectPassUtility"] = &DirectPassUtility;
  m["DribbleSafety"] = &DribbleSafety;
  m["OpenSpaceDribbling"] = &OpenSpaceDribbling;
  m["DribbleDir"] = &DribbleDir;
  m["BackwardsDribbleActivation"] = &BackwardsDribbleActivation;
  m["OffensivityLevel"] = &OffensivityLevel;
  m["DefensivityLevel"] = &DefensivityLevel;
  m["DangerLevel"] = &DangerLevel;
  m["DangerLevelStriker"] = &DangerLevelStriker;
  m["MyTackleProb"] = &MyTackleProb;
  m["OpponentTackleProb"] = &OpponentTackleProb;
  m["TackleAngle"] = &TackleAngle;
  m["TackleUtility"] = &TackleUtility;
  m["OffsideX"] = &OffsideX;
  m["ProgressiveOffsideX"] = &ProgressiveOffsideX;
  m["DesiredGoalieBodyDir"] = &DesiredGoalieBodyDir;
  m["GoaliePositionMaxPower"] = &GoaliePositionMaxPower;
  m["GoalieInterceptStaminaLimit"] = &GoalieInterceptStaminaLimit;
  m["LeadingPassEndVel"] = &LeadingPassEndVel;
  m["LeadingPassUtility"] = &LeadingPassUtility;
  m["DynamicMarkUtility"] = &DynamicMarkUtility;
  m["DynamicMarkUtilityDouble"] = &DynamicMarkUtilityDouble;
  m["DynamicMarkUtilityStandard"] = &DynamicMarkUtilityStandard;
  m["MarkBallLength"] = &MarkBallLength;
  m["MarkGoalLength"] = &MarkGoalLength;
  m["MarkPassLength"] = &MarkPassLength;
  m["MarkBisectorLength"] = &MarkBisectorLength;
  m["OutPlayDribbleActivation"] = &OutPlayDribbleActivation;
  m["OutPlayLayOnEndVel"] = &OutPlayLayOnEndVel;
  m["OutPlayLayOnActivation"] = &OutPlayLayOnActivation;
  m["OutPlayActivation"] = &OutPlayActivation;
  m["FreeSpaceProb"] = &FreeSpaceProb;
  m["FreeSpaceLayOnEndVel"] = &FreeSpaceLayOnEndVel;
  m["FreeSpaceLayOnActivation"] = &FreeSpaceLayOnActivation;
  m["FreeSpaceDribbleActivation"] = &FreeSpaceDribbleActivation;
  m["LayOnSideActivation"] = &LayOnSideActivation;
  m["LayOnSideEndVel"] = &LayOnSideEndVel;
  m["GoaliePenaltyBodyDirProb"] = &GoaliePenaltyBodyDirProb;
  m["GoaliePenaltyBodyDirBallProb"] = &GoaliePenaltyBodyDirBallProb;
  m["PenaltyLayOnSpeed"] = &PenaltyLayOnSpeed;
  m["PenaltyChoiceDecisionDribble"] = &PenaltyChoiceDecisionDribble;
  m["PenaltyChoiceDecisionLayOn"] = &PenaltyChoiceDecisionLayOn;
  m["PenaltyChoiceDecisionSectorAnalyze"] = &PenaltyChoiceDecisionSectorAnalyze;
  m["PenaltyRiskShootDecision"] = &PenaltyRiskShootDecision;
  m["PenaltyReadyDecision"] = &PenaltyReadyDecision;
  m["GoaliePassProb"] = &GoaliePassProb;
  m["ScoreGoalProb"] = &ScoreGoalProb;
  m["PenaltyScoreGoalProb"] = &PenaltyScoreGoalProb;
  m["OpponentScoreGoalProb"] = &OpponentScoreGoalProb;
  m["BeforeOpponentIndirectFreeKickActivation"] = &BeforeOpponentIndirectFreeKickActivation;
  m["PassActivationForIndirectFreeKick"] = &PassActivationForIndirectFreeKick;
}

// Opposites such as IsGoalChance and IsNotGoalChance are separate entries, and both start false.
// Nothing here links them, so whoever writes one has to write the other as well.
void AnalyzerPool::registerBoolSymbols() {
  std::map<std::string, bool*>& m = theAnalyzerBoolSymbolMap;
  m["IsGoalChance"] = &IsGoalChance;
  m["IsNotGoalChance"] = &IsNotGoalChance;
  m["GoaliePositionRunBackwards"] = &GoaliePositionRunBackwards;
  m["InterceptPossible"] = &InterceptPossible;
  m["InterceptImpossible"] = &InterceptImpossible;
  m["GoalieInterceptBackwards"] = &GoalieInterceptBackwards;
  m["GoalieCanIntercept"] = &GoalieCanIntercept;
  m["GoaliePenaltyGoBehavior"] = &GoaliePenaltyGoBehavior;
  m["ExecuteFreeKick"] = &ExecuteFreeKick;
  m["ExecuteCornerKick"] = &ExecuteCornerKick;
  m["ExecuteKickIn"] = &ExecuteKickIn;
}
