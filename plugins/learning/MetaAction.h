#ifndef KIV_PLUGINS_LEARNING_METAACTION_H
#define KIV_PLUGINS_LEARNING_METAACTION_H

#include "server/Action.h"
#include "vantor/AbstractAction.h"

#include <cstdio>
#include <map>
#include <ostream>
#include <string>
#include <vector>

class ActionValueFunction;
class Situation;

// One parameterised dribbling step of the own player: a dash or a kick given
// relative to the player and the ball. A learner's value function holds these as
// its actions; `calculate` turns one into the command for a situation.
class MetaAction : public AbstractAction {
public:
  enum metaActionType : int {
    DASH = 0,
    DASH_MAX = 1,
    KICK_POSITION = 2,
    KICK_POSITION_ADVANCED = 3,
    KICK_POSITION_ADVANCED_SCALE = 4,
    KICK_VELOCITY = 5,
    KICK_VELOCITY_SCALE = 6,
    KICK_ALIGN = 7,
    KICK_ALIGN_ADVANCED = 8,
    KICK_ALIGN_SCALE = 9
  };

  MetaAction(metaActionType type, double value1, double value2);

  // The command for the own player; the situation is advanced one cycle with it.
  // An unknown type gives the empty command and leaves the situation as it was.
  Action calculate(Situation& situation) const;
  // The same on a copy: the caller's situation stays unchanged.
  Action calculateAction(Situation const& situation) const;
  // Only the effect on the situation.
  void calculateSituation(Situation& situation) const;

  static bool isDashType(metaActionType type) { return type == DASH || type == DASH_MAX; }
  static bool isKnownType(metaActionType type) { return type >= DASH && type <= KICK_ALIGN_SCALE; }

  // Meta-action files: one action per line, "#" lines and empty lines are skipped.
  static std::map<std::string, metaActionType> theMetaActionTypeMap;
  static bool initMetaActionTypeMap();
  // Next line that is neither a comment nor empty, at most 127 characters with its
  // newline, in one static buffer that the next call overwrites; null at the end.
  static char* readLine(FILE* file);
  // The file's actions in line order; the caller owns them. Unreadable: empty.
  static std::vector<MetaAction const*> readMetaActionFile(std::string path);
  // Both return the number of actions written, 0 when the file cannot be written.
  static int writeMetaActionFile(std::string path, ActionValueFunction* valueFunction);
  static int writeMetaActionFile(std::string path, std::vector<MetaAction const*> actions);

  metaActionType type;
  double value1;
  double value2;

private:
  Action calculateDash(Situation& situation) const;
  Action calculateDashMax(Situation& situation) const;
  Action calculateKick(Situation& situation) const;
  static int writeActions(std::string const& path, std::vector<MetaAction const*> const& actions);
};

// One action line without its line end, e.g. "KICK_POSITION \t0.6 \t0.3".
std::ostream& operator<<(std::ostream& out, MetaAction const& action);

#endif
