#include "behavior/ZelBehavior.h"

#include "behavior/BehaviorParser.h"
#include "behavior/Option.h"
#include "player/Configuration.h"

std::string const ZelBehavior::ROOT_OPTION_NAME = "Lord Of The Options";

ZelBehavior::ZelBehavior(std::string behaviorFile, std::string behaviorDir, Formation const& teamFormation,
                         WorldModel& playerWorldModel, bool useDatFiles, bool validateFiles, bool skipPP)
    : optionCount(0),
      basicOptionCount(0),
      conditionCount(0),
      behaviorName(""),
      rootOption(nullptr),
      roleType(),
      replan(false),
      analyzerPool(),
      analyzerManager(analyzerPool, teamFormation, playerWorldModel),
      formation(&teamFormation),
      worldModel(&playerWorldModel),
      neck(playerWorldModel, teamFormation, analyzerPool),
      neckBehavior(Neck::AUTO),
      neckAlignment(Neck::CENTER),
      neckOverlapping(UNDEF_DOUBLE),
      viewBehavior(Neck::AUTO_WIDTH),
      neckPos(0.0, 0.0),
      neckPlayer(Configuration::instance()->myId),
      neckTarget(VectorTargetId::UNKNOWN),
      sayType(static_cast<TeamCommunicator::TEAM_MESSAGE_TYPE>(9)),
      attentionIndex(0),
      lastAttentionId(UNDEF_PLAYER),
      lastExecutedOption(nullptr),
      timer(nullptr) {
  // A throw leaves the constructor without the destructor: free the partial tree here.
  try {
    BehaviorParser::readBehaviorSpec(behaviorFile, behaviorDir, *this, analyzerManager, analyzerPool, teamFormation,
                                     useDatFiles, validateFiles, skipPP);
  } catch (...) {
    delete rootOption;
    rootOption = nullptr;
    throw;
  }
  analyzerPool.role = roleType;
}

ZelBehavior::~ZelBehavior() {
  delete rootOption;
  rootOption = nullptr;
}
