#ifndef KIV_BEHAVIOR_ZELBEHAVIOR_H
#define KIV_BEHAVIOR_ZELBEHAVIOR_H

#include "analyzer/AnalyzerManager.h"
#include "analyzer/AnalyzerPool.h"
#include "behavior/Neck.h"
#include "formation/RoleType.h"
#include "formation/VectorTarget.h"
#include "player/Vector.h"
#include "server/ServerTypes.h"
#include "server/TeamCommunicator.h"

#include <string>

class BasicOption;
class Formation;
class Option;
class Timer;
class WorldModel;

// The behaviour engine of one player: its analyzer pool, analyzer manager and
// neck controller, and the option tree read from the behaviour file (owned
// through rootOption).
class ZelBehavior {
public:
  // Reads dir/file into the option tree; a failed read throws the reader's text
  // and leaves nothing behind.
  ZelBehavior(std::string behaviorFile, std::string behaviorDir, Formation const& teamFormation,
              WorldModel& playerWorldModel, bool useDatFiles, bool validateFiles, bool skipPP);
  ~ZelBehavior();

  void setTimerPtr(Timer* cycleTimer) { timer = cycleTimer; }

  static std::string const ROOT_OPTION_NAME;

  unsigned int optionCount;
  unsigned int basicOptionCount;
  unsigned int conditionCount;
  std::string behaviorName;
  Option* rootOption;
  RoleType roleType;
  bool replan;
  AnalyzerPool analyzerPool;
  AnalyzerManager analyzerManager;
  Formation const* formation;
  WorldModel* worldModel;
  Neck neck;
  Neck::NECK_BEHAVIOR neckBehavior;
  Neck::NECK_ALIGNMENT neckAlignment;
  double neckOverlapping;
  Neck::VIEW_BEHAVIOR viewBehavior;
  Vector neckPos;
  PLAYER_ID neckPlayer;
  VectorTargetId::TargetIdEnum neckTarget;
  TeamCommunicator::TEAM_MESSAGE_TYPE sayType;
  unsigned int attentionIndex;
  PLAYER_ID lastAttentionId;
  BasicOption* lastExecutedOption;
  Timer* timer;

private:
  ZelBehavior(ZelBehavior const&) = delete;
  ZelBehavior& operator=(ZelBehavior const&) = delete;
};

#endif
