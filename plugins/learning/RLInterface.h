#ifndef KIV_PLUGINS_LEARNING_RLINTERFACE_H
#define KIV_PLUGINS_LEARNING_RLINTERFACE_H

#include "plugins/learning/MetaAction.h"

#include <string>

class ActionTileCoding;
class State;

// The three learned dribbling skills during play: for the standard player type a
// slow and a fast dribble, and a fast dribble for heterogeneous types. `init`
// loads their value functions and meta-action files; a query writes the features
// into the skill's State and answers its greedy meta-action (owned here), or null.
class RLInterface {
public:
  static constexpr int VARIABLE_COUNT = 7;

  // A value function with its State and the ids of its seven variables.
  struct Slot {
    ActionTileCoding* valueFunction = nullptr;  // owned; owns State and meta-actions
    State* state = nullptr;
    int variableIds[VARIABLE_COUNT] = {-1, -1, -1, -1, -1, -1, -1};
  };

  static RLInterface* instance();

  // Loads the slow, fast and heterogeneous skills; any failure ends the process with -1.
  void init();

  MetaAction const* getDribbleStdFastMetaAction(double relBallX, double relBallY, double ballVelAbs,
                                                double playerVelAbs, double ballVelDev, double kickRangeDist);
  MetaAction const* getDribbleStdSlowMetaAction(double relBallX, double relBallY, double ballVelAbs,
                                                double playerVelAbs, double ballVelDev, double kickRangeDist);
  MetaAction const* getDribbleHeteroFastMetaAction(double relBallX, double relBallY, double ballVelAbs,
                                                   double playerVelAbs, double ballVelDev, double kickRangeDist,
                                                   double heteroSpeedScale);

  // The velocity deviation of the standard skills' cut variable: degrees in
  // [-20, 20], 20 for the undefined value.
  static double ballVelDevCut(double ballVelDev);
  // Stores a value clamped into a double variable's range; anything else is left alone.
  static void setClampedValue(State* state, int id, double value);

  Slot dribbleStdFast;
  Slot dribbleStdSlow;
  Slot dribbleHeteroFast;

private:
  RLInterface();
  ~RLInterface();
  RLInterface(RLInterface const&) = delete;
  RLInterface& operator=(RLInterface const&) = delete;

  void loadSlot(Slot& slot, std::string const& directory, std::string const& vfSetting,
                std::string const& vfName, std::string const& maName, char const* const* variableNames);
  static void releaseSlot(Slot& slot);
  static MetaAction const* greedyAction(Slot& slot);
  static MetaAction const* queryStandard(Slot& slot, double const (&features)[6]);
};

#endif
