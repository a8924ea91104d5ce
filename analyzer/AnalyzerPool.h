#ifndef KIV_ANALYZER_ANALYZERPOOL_H
#define KIV_ANALYZER_ANALYZERPOOL_H

#include "formation/RoleType.h"
#include "player/Log.h"
#include "player/Vector.h"
#include "server/ServerTypes.h"

#include <list>
#include <map>
#include <string>

// The analyzers' result blackboard. Analyzers write their results here; options,
// conditions, targets and other analyzers read them, directly or by symbol name.
// The member order and types are shared with the plug-in libraries.
// Every member starts neutral; the attached analyzers set their own start values on top.
class AnalyzerPool {
public:
  AnalyzerPool();
  ~AnalyzerPool();

  // The symbol maps point into this pool, so a copy would point into the original.
  AnalyzerPool(AnalyzerPool const&) = delete;
  AnalyzerPool& operator=(AnalyzerPool const&) = delete;

  // Value of a registered double (or bool) result. An unknown name gets an empty
  // entry in the map, an error line and 0.0 (false), on every look-up.
  double getDoubleSymbolValue(std::string name) {
    double* const member = theAnalyzerDoubleSymbolMap[name];
    if (member != nullptr) return *member;
    logError("getDoubleSymbolValue", "unknown Symbol " + name + " in theAnalyzerDoubleSymbolMap");
    return 0.0;
  }
  bool getBoolSymbolValue(std::string name) {
    bool* const member = theAnalyzerBoolSymbolMap[name];
    if (member != nullptr) return *member;
    logError("getBoolSymbolValue", "unknown Symbol " + name + " in theAnalyzerBoolSymbolMap");
    return false;
  }

  RoleType role;
  double FixedUtility;

  // assist
  PLAYER_ID AssistReceiver;
  Vector AssistTarget;
  double AssistEndVel;
  double AssistUtility;

  // break-through
  Vector OffsideBreakThroughPosition;
  Vector OffensiveOpenPosition;
  Vector DefensiveOpenPosition;
  Vector GoalSupportOpenPosition;
  Vector OffsideBreakThroughOpenPosition;

  // break-through pass
  Vector BreakThroughPassTarget;
  double BreakThroughPassEndVel;
  double BreakThroughPassUtility;

  // clear ball
  double ClearBallSafety;
  Vector ClearBallTarget;

  // direct pass
  PLAYER_ID DirectPassReceiver;
  Vector DirectPassTarget;
  double DirectPassUtility;

  // dribble
  double DribbleSafety;
  double OpenSpaceDribbling;
  double DribbleDir;
  Vector BackwardsDribbleTarget;
  double BackwardsDribbleActivation;

  // game play and tackling
  double OffensivityLevel;
  double DefensivityLevel;
  double DangerLevel;
  double DangerLevelStriker;
  bool IsGoalChance;
  bool IsNotGoalChance;
  double MyTackleProb;
  double OpponentTackleProb;
  double TackleAngle;
  double TackleUtility;
  PLAYER_ID ObstructionOpponent;
  PLAYER_ID BreakThroughForward;
  Vector ObstructionPosition;
  double OffsideX;
  double ProgressiveOffsideX;
  int MinorityMajorityDefense;

  // goalie position
  Vector GoaliePositionTarget;
  double DesiredGoalieBodyDir;
  double GoaliePositionMaxPower;
  bool GoaliePositionRunBackwards;

  // intercept
  int MyInterceptSteps;
  Vector MyInterceptPoint;
  bool InterceptPossible;
  bool InterceptImpossible;
  int MyInterceptType;
  int GoalieInterceptSteps;
  Vector GoalieInterceptPoint;
  bool GoalieInterceptBackwards;
  double GoalieInterceptStaminaLimit;
  bool GoalieCanIntercept;
  int GoalieInterceptType;
  int TeammateInterceptSteps[2];
  int OpponentInterceptSteps[2];
  PLAYER_ID TeammateInterceptIds[2];
  PLAYER_ID OpponentInterceptIds[2];
  Vector TeammateInterceptPoints[2];
  Vector OpponentInterceptPoints[2];
  Vector NextPassPosition;

  // leading pass
  PLAYER_ID LeadingPassReceiver;
  Vector LeadingPassTarget;
  double LeadingPassEndVel;
  double LeadingPassUtility;

  // mark
  PLAYER_ID DynamicMarkOpponent;
  Vector DynamicMarkOpponentPos;
  Vector DynamicMarkOpponentVel;
  double DynamicMarkUtility;
  PLAYER_ID DoubleMarkOpponent;
  Vector DoubleMarkOpponentPos;
  Vector DoubleMarkOpponentVel;
  double DynamicMarkUtilityDouble;
  PLAYER_ID StandardMarkOpponent;
  Vector StandardMarkOpponentPos;
  Vector StandardMarkOpponentVel;
  double DynamicMarkUtilityStandard;
  double MarkBallLength;
  double MarkGoalLength;
  double MarkPassLength;
  double MarkBisectorLength;

  // out-play
  Vector OutPlayDribblePath;
  double OutPlayDribbleActivation;
  double OutPlayLayOnEndVel;
  Vector OutPlayLayOnTarget;
  double OutPlayLayOnActivation;
  double OutPlayActivation;
  double FreeSpaceProb;
  Vector FreeSpaceDribbleDir;
  double FreeSpaceLayOnEndVel;
  Vector FreeSpaceLayOnTarget;
  double FreeSpaceLayOnActivation;
  double FreeSpaceDribbleActivation;
  double LayOnSideActivation;
  double LayOnSideEndVel;
  Vector LayOnSideTarget;

  // penalty goalie
  Vector GoaliePenaltyDefensePosition;
  Vector GoaliePenaltyBodyDirPoint;
  double GoaliePenaltyBodyDirProb;
  double GoaliePenaltyBodyDirBallProb;
  bool GoaliePenaltyGoBehavior;
  Vector GoaliePenaltyBehindGoalLinePosition;

  // penalty striker
  PLAYER_ID PenaltyExecutor;
  Vector PenaltyTakenPosition;
  Vector PenaltyReadyShotPosition;
  Vector PenaltyDribbleDir;
  Vector PenaltyDribbleDir2;
  Vector PenaltyLayOnTarget;
  Vector PenaltyKickTarget;
  double PenaltyLayOnSpeed;
  double PenaltyChoiceDecisionDribble;
  double PenaltyChoiceDecisionLayOn;
  double PenaltyChoiceDecisionSectorAnalyze;
  double PenaltyRiskShootDecision;
  double PenaltyReadyDecision;
  Vector PenaltyDribbleTargetSolo;
  Vector PenaltyDribbleTargetBack;

  // score goal
  double GoaliePassProb;
  double ScoreGoalProb;
  Vector ScoreGoalTarget;
  double PenaltyScoreGoalProb;
  Vector PenaltyScoreGoalTarget;
  double OpponentScoreGoalProb;

  // standard situations
  PLAYER_ID FreeKickExecutor;
  bool ExecuteFreeKick;
  PLAYER_ID CornerKickExecutor;
  bool ExecuteCornerKick;
  PLAYER_ID KickOffExecutor;
  PLAYER_ID GoalKickExecutor;
  PLAYER_ID GoalKickAttacker;
  PLAYER_ID KickInExecutor;
  bool ExecuteKickIn;
  PLAYER_ID IndirectFreeKickExecutor;
  Vector GoalKickAttackPosition;
  double BeforeOpponentIndirectFreeKickActivation;
  Vector BeforeOpponentIndirectFreeKickPosition;
  double PassActivationForIndirectFreeKick;

  // view data
  int OpponentGoalLastSeen;
  int OpponentGoalieLastSeen;
  int ViewHistoryLength;
  std::list<Vector> MyPositionHistory;
  std::list<double> FaceDirHistory;
  std::list<double> ViewWidthHistory;
  std::list<bool> PositionSeenHistory;

  std::map<std::string, double*> theAnalyzerDoubleSymbolMap;
  std::map<std::string, bool*> theAnalyzerBoolSymbolMap;

private:
  void setNeutralStartValues();
  void registerDoubleSymbols();
  void registerBoolSymbols();
};

#endif
