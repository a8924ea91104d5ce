#ifndef KIV_BEHAVIOR_ZELBEHAVIOR_H
#define KIV_BEHAVIOR_ZELBEHAVIOR_H

#include "analyzer/AnalyzerManager.h"
#include "analyzer/AnalyzerPool.h"
#include "behavior/Neck.h"
#include "behavior/Option.h"
#include "formation/RoleType.h"
#include "formation/VectorTarget.h"
#include "player/Vector.h"
#include "server/Action.h"
#include "server/ServerTypes.h"
#include "server/TeamCommunicator.h"
#include "worldmodel/Player.h"

#include <list>
#include <string>

class BasicOption;
class ChoiceOption;
class Formation;
class SequenceOption;
class Situation;
class Timer;
class WorldModel;

// The behaviour engine of one player: its analyzer pool, analyzer manager and
// neck controller, and the option tree read from the behaviour file (owned
// through rootOption). Each cycle the timer calls callDeliberator, then
// callExecutor, then the say, attention and point-to operations.
class ZelBehavior {
public:
  // The argument of the deliberation calls; the mode itself comes from `replan`.
  enum DelibControlEnum { CONTINUE_DELIBERATION = 1, RESTART_DELIBERATION = 2 };

  // Orders players by their distance to cmpPos, nearest first; a player whose
  // distance is undefined counts as farthest.
  class DistToPos {
  public:
    bool operator()(Player const& a, Player const& b) const;
    static double squaredDistance(Player const& player);
    // Kept from call to call.
    static Vector cmpPos;
  };

  // Type and ids of a team say message.
  struct SayChoice {
    TeamCommunicator::TEAM_MESSAGE_TYPE type;
    PLAYER_ID first;
    PLAYER_ID second;
  };

  // Reads dir/file into the option tree; a failed read throws the reader's text
  // and leaves nothing behind. Unset option attributes then inherit from the parent.
  ZelBehavior(std::string behaviorFile, std::string behaviorDir, Formation const& teamFormation,
              WorldModel& playerWorldModel, bool useDatFiles, bool validateFiles, bool skipPP);
  // Frees the tree, then the neck, the analyzer manager (its summaries) and the pool.
  ~ZelBehavior();

  void setTimerPtr(Timer* cycleTimer) { timer = cycleTimer; }

  // Replaces the tree by the one of another file; counters, analyzers, pool and
  // neck are kept. The next deliberation starts over at the root.
  void updateBehavior(std::string behaviorFile, std::string behaviorDir, bool useDatFiles, bool validateFiles,
                      bool skipPP);

  // Lets every option whose attribute is unset take its parent's value (the
  // root takes `inherited`).
  // The getter type names the const return of Option's getters.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wignored-qualifiers"
  template <typename T>
  void propagateBehaviorAttribute(Option* option, T inherited, T unset, T const (Option::*getter)() const,
                                  void (Option::*setter)(T));
#pragma GCC diagnostic pop
  // The inheritance passes of all attributes, in their fixed order; the neck
  // target only when withNeckTarget.
  void propagateAllAttributes(bool withNeckTarget);

  // --- deliberation ---------------------------------------------------------
  // Deliberates on a copy of the newest situation; always 0.
  int callDeliberator(DelibControlEnum control);
  // 0 after a choice, sequence or basic option; -1 after a null or unknown option.
  int deliberate(DelibControlEnum control, Option* option, Situation const& situation);
  void markSubTree(Option* option, Option::OptionStateEnum state);
  void markActiveSubTree(Option* option, Option::OptionStateEnum state);

  // --- execution ------------------------------------------------------------
  // The body command of the cycle, on the newest situation itself.
  Action callExecutor();
  Action execute(Situation const& situation);
  BasicOption* findExecutableBasicOption(Option* option, Situation const& situation);
  BasicOption* checkBasicOption(BasicOption* option, Situation const& situation);
  BasicOption* checkChoiceOption(ChoiceOption* option, Situation const& situation);
  BasicOption* checkSequenceOption(SequenceOption* option, Situation const& situation);
  void markExecutionPathAsActive(Option* option);

  // --- say, attention, point-to --------------------------------------------
  Action getSayAction(Situation const& situation, Action const& bodyAction);
  // The message type and players getSayAction hands to the message builder.
  SayChoice chooseSayMessage(Situation const& situation);
  PLAYER_ID getAttentionId(Situation const& situation);
  Action getPointToAction(Action const& bodyAction) const;

  // --- debugging ------------------------------------------------------------
  // One line per option, indented by depth, only with the printOptionTree setting.
  void printOptionTree(Option* option, int depth);

  static std::string const ROOT_OPTION_NAME;
  // Stands for no player in the say logic.
  static std::list<Player>::const_iterator const PlayerNullConstIterator;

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

  void readBehaviorFile(std::string const& behaviorFile, std::string const& behaviorDir, bool useDatFiles,
                        bool validateFiles, bool skipPP);

  void runDeliberatorAnalyzers(Option* option, Situation const& situation);
  void deliberateChoice(DelibControlEnum mode, ChoiceOption* choice, Situation const& situation);
  void deliberateSequence(DelibControlEnum mode, SequenceOption* sequence, Situation const& situation);
  double rawChildValue(Option* child);

  void runExecutorAnalyzers(BasicOption* option, Situation const& situation);
  void applyNeckSettings(BasicOption* option);

  SayChoice choosePassMessage(Situation const& situation) const;
};

#endif
