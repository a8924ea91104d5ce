#ifndef KIV_BEHAVIOR_OPTION_H
#define KIV_BEHAVIOR_OPTION_H

#include "analyzer/AnalyzerId.h"
#include "behavior/Neck.h"
#include "formation/VectorTarget.h"
#include "player/Vector.h"
#include "server/ServerTypes.h"
#include "server/TeamCommunicator.h"

#include <list>
#include <map>
#include <string>

class Condition;
class Situation;

// An analyzer an option runs, and in which pass (0: none, never run).
struct AnalyzerAttachment {
  AnalyzerId::AnalyzerIdEnum id;
  AnalyzerId::PassIdEnum pass;
};

// One weighted analyzer result entering an option's activation.
struct AnalyzerCoefficient {
  std::string symbol;
  double coefficient;
};

// A node of the behaviour tree. The plug-in libraries derive from it, so the
// field order and the virtual slot order are fixed. Attributes the behaviour
// file leaves out hold markers until the engine lets them inherit.
class Option {
public:
  enum OptionStateEnum : int {
    UNDEFINED_STATE = 0,
    SLEEPING = 1,
    ACTIVE = 2,
    INTENDED = 3,
    DESIRED = 4,
    EXECUTED = 5,
    ABORTED = 6
  };
  enum ControlModeEnum : int { RETAIN = 0, DELEGATE = 1 };

  explicit Option(std::string optionName);
  virtual ~Option();

  virtual std::string getTypeAsString() const = 0;
  virtual void setParameter(std::string parameterName, std::string value) = 0;

  // The getters return const values: the engine's inheritance pass names them by
  // the exact member-function type.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wignored-qualifiers"
  Neck::NECK_BEHAVIOR const getNeckBehavior() const { return neckBehavior; }
  void setNeckBehavior(Neck::NECK_BEHAVIOR value) { neckBehavior = value; }
  Neck::NECK_ALIGNMENT const getNeckAlignment() const { return neckAlignment; }
  void setNeckAlignment(Neck::NECK_ALIGNMENT value) { neckAlignment = value; }
  double const getNeckOverlapping() const { return neckOverlapping; }
  void setNeckOverlapping(double value) { neckOverlapping = value; }
  Vector const getNeckPos() const { return neckPos; }
  void setNeckPos(Vector value) { neckPos = value; }
  PLAYER_ID const getNeckPlayer() const { return neckPlayer; }
  void setNeckPlayer(PLAYER_ID value) { neckPlayer = value; }
  VectorTargetId::TargetIdEnum const getNeckTarget() const { return neckTarget; }
  void setNeckTarget(VectorTargetId::TargetIdEnum value) { neckTarget = value; }
  Neck::VIEW_BEHAVIOR const getViewBehavior() const { return viewBehavior; }
  void setViewBehavior(Neck::VIEW_BEHAVIOR value) { viewBehavior = value; }
  TeamCommunicator::TEAM_MESSAGE_TYPE const getSayBehavior() const { return sayBehavior; }
  void setSayBehavior(TeamCommunicator::TEAM_MESSAGE_TYPE value) { sayBehavior = value; }
  double const getMinUtility() const { return minUtility; }
  void setMinUtility(double value) { minUtility = value; }
  double const getUtilityBonus() const { return utilityBonus; }
  void setUtilityBonus(double value) { utilityBonus = value; }
#pragma GCC diagnostic pop

  // The option takes ownership of the condition.
  void addPreCond(Condition* condition);
  void addPostCond(Condition* condition);
  void addBreakCond(Condition* condition);

  // All pre-conditions hold (empty: true), asked in order up to the first false one.
  bool checkPreCond(Situation const& situation) const;
  // Any break condition holds (empty: false), asked in order up to the first true one.
  bool checkBreakCond(Situation const& situation) const;
  // All post-conditions hold; an empty list never does.
  bool checkPostCond(Situation const& situation) const;

  // Attaches the analyzer by its name; an unknown pass name is kept as pass 0.
  void addAnalyzer(std::string analyzerName, std::string passName);
  void addAnalyzerCoefficient(std::string symbol, double coefficient);

  // Fills theOptionStateMap and prints its progress line; runs once before main.
  static bool initOptionStateMap();
  static std::map<std::string, OptionStateEnum> theOptionStateMap;

  std::string name;
  std::string description;
  OptionStateEnum state;
  int ttl;
  int executionCount;
  double maxUtility;
  double activation;
  Option* parent;
  bool evaluatePreConds;
  bool evaluateBreakConds;
  ControlModeEnum controlMode;
  Neck::NECK_BEHAVIOR neckBehavior;
  Neck::NECK_ALIGNMENT neckAlignment;
  double neckOverlapping;
  Vector neckPos;
  PLAYER_ID neckPlayer;
  VectorTargetId::TargetIdEnum neckTarget;
  Neck::VIEW_BEHAVIOR viewBehavior;
  TeamCommunicator::TEAM_MESSAGE_TYPE sayBehavior;
  double minUtility;
  double utilityBonus;
  bool maxCoefficients;
  std::list<Condition*> preConditions;
  std::list<Condition*> postConditions;
  std::list<Condition*> breakConditions;
  std::list<AnalyzerAttachment> analyzers;
  std::list<AnalyzerCoefficient> analyzerCoefficients;

private:
  Option(Option const&) = delete;
  Option& operator=(Option const&) = delete;
};

#endif
