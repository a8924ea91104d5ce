#ifndef KIV_PLUGINS_LEARNING_DRIBBLELEARNINGTIMER_H
#define KIV_PLUGINS_LEARNING_DRIBBLELEARNINGTIMER_H

#include "player/Configuration.h"
#include "plugins/learning/DribbleLearnerData.h"
#include "timer/SyncModeTimer.h"
#include "vantor/Watkins.h"

#include <string>
#include <vector>

class ActionTileCoding;
class MetaAction;
class Situation;
class State;

// What the three dribble learners share: a Watkins Q(lambda) learner over the
// tile-coded values of meta-actions that runs its episodes as the player's
// timer against a synchronous server with full state. Every episode starts with
// a move of the player; every step sends one command and one "(done)" and waits
// for the next cycle. The learners differ in the constants below and in the few
// virtual operations at the end.
class DribbleLearningTimer : public Watkins, public SyncModeTimer {
public:
  static constexpr int VARIABLE_COUNT = 7;
  static constexpr int HISTOGRAM_ENTRIES = 50;
  static constexpr int DISTANCE_ENTRIES = 41;  // entries 0 to 40 of distanceHistogram are used
  static constexpr double STANDARD_KICKABLE_AREA = 1.085;

  // One stage of the learning schedule, from tEpisodes `from` to the next stage.
  struct ScheduleStage {
    enum Selection { KEEP, TOGGLE, ALWAYS_GREEDY };
    int from;
    double alpha;    // NaN: unchanged
    double epsilon;  // NaN: unchanged
    Selection selection;
    int threshold;   // pruning threshold when tEpisodes is a multiple of 10; -1: none
    int raise;       // above 0: threshold is the cap of pruneThreshold, which then rises by this
  };

  struct Constants {
    char const* className;
    DribbleLearnerData::Learner learner;
    std::string Configuration::*maSetting;
    std::string Configuration::*vfSetting;
    char const* variableNames[VARIABLE_COUNT];
    int maxSteps;
    double kickRowFactor;
    double dashRowFactor;
    double collisionReward;
    double failureReward;
    double emptyActionReward;
    int dashRowCap;               // dash runs earn dashRowFactor times at most this
    double minRewardedDashPower;  // dashes below this power earn 0
    double simulatedDashPower;    // of kickRangeDist and the dash forecast
    bool dashMaxIsDash;           // DASH_MAX takes the dash branch
    bool forecasts;               // simOutDash and simOutKick are counted and reported
    int pruneThreshold;           // its start value
    int mostUsedListed;           // entries of the report's most-used list
    int distanceEntriesShown;     // distanceHistogram entries in the report
    bool thresholdRemovalTexts;   // "Removing Actions (threshold: ..." or "before remove actions: ..."
    std::vector<ScheduleStage> schedule;
  };

  DribbleLearningTimer(Constants const& constants, std::string const& rlConfFile, Sensors& sensors,
                       Effectors& effectors, ZelBehavior& behavior, WorldModel& worldModel);
  ~DribbleLearningTimer() override;

  // Whether the server lets a learner work: synchronous mode and full state
  // for the own side. Otherwise one error line under the learner's name.
  static bool serverGrantsLearning(char const* className);

  // Runs the learner's episodes until SIGINT, SIGTERM or the server's silence.
  void mainLoop() override;

  void setInitialState() override;
  void takeAction() override;
  bool observeState() override;
  double calculateReward() override;
  void finishEpisode() override;

  typedef double Features[VARIABLE_COUNT];
  // The State's variables from a situation: its features, clamped into the ranges.
  virtual void computeVariables(Situation const& situation);
  // The standard learners' features of a situation, in the order of their
  // variables: relBallX, relBallY, ballVelAbs, playerVelAbs, ballVelDevFull,
  // ballVelDevCut, kickRangeDist (after a dash of that power).
  static void standardFeatures(Situation const& situation, double dashPower, Features& features);

  virtual void printStatistics();
  virtual void removeUnusedActions(int threshold);
  virtual void setLearningParams();

  Constants const constants;
  std::string maFile;
  std::string vfFile;
  State* rlState;
  unsigned int actionCount;
  int maxSteps;
  double kickRowFactor;
  double dashRowFactor;
  double collisionReward;
  double failureReward;
  double emptyActionReward;
  int variableIds[VARIABLE_COUNT];
  int totalSteps;
  double distanceSum;
  int dashCount;
  int kickCount;
  int emptyCount;
  int collisionCount;
  double maxDistance;
  double minDistance;
  int dashRow;
  int maxDashRow;
  int dashRowSum;
  int dashRows;
  int kickRow;
  int maxKickRow;
  int kickRowSum;
  int kickRows;
  std::vector<int> actionUses;
  std::vector<int> actionFailures;
  int episodeLengthHistogram[HISTOGRAM_ENTRIES];
  int distanceHistogram[HISTOGRAM_ENTRIES];
  int simOutDash;
  int simOutKick;
  int tEpisodes;
  int pruneThreshold;

  // The histogram entry of an episode distance: rounded (halves to even) into
  // 0 to 40; an undefined or non-finite distance counts as 40.
  static int distanceEntry(double distance);
  // The direction of the ball's velocity in degrees, mirrored into [0, 360)
  // when the ball lies on the player's negative side; the largest double when
  // the velocity is undefined.
  static double ballVelocityDeviation(Situation const& situation);
  // The length of the relative ball after the own player dashed with that
  // power and the situation advanced one cycle.
  static double relativeBallAfterDash(Situation const& situation, double power);
  // The same after the own player's kick.
  static double relativeBallAfterKick(Situation const& situation, Action const& kick);

protected:
  Situation const& newest() const;
  Player const& ownPlayer(Situation const& situation) const;
  double kickableAreaOf(Situation const& situation) const;
  void storeFeatures(Features const& features);

  // Whether a kick may be sent in that situation.
  virtual bool kickAllowed(Situation const& situation) const;
  // The kickable area that ends an episode in observeState.
  virtual double observedKickableArea(Situation const& situation) const;
  // The reward of a dash command of that power.
  virtual double dashReward(double power) const;
  virtual Vector startPosition() const;
  // After the ground truth of an episode's start went into the history.
  virtual void episodeStarted() {}

private:
  DribbleLearningTimer(DribbleLearningTimer const&) = delete;
  DribbleLearningTimer& operator=(DribbleLearningTimer const&) = delete;

  [[noreturn]] void failSetUp(std::string const& text) const;
  void writeNewActionSet() const;
  void buildValueFunction();
  void loadValueFunction();
  void adoptValueFunction(ActionTileCoding* tileCoding);
  // Senses the next cycle; without its "(think)" the learner stops as after SIGINT.
  bool senseCycle();
  void copyGroundTruthIntoHistory();
  MetaAction const* activeMetaAction() const;
  bool takesDashBranch(MetaAction const& action) const;
  void countDash();
  void countKick();
  void forecastDash(Situation const& situation);
  void forecastKick(Situation const& situation);
  bool ballOutOfReach(Situation const& situation, double kickableArea) const;
  void closeRuns();
  void resetStatistics();
  void saveValueFunction();
  void printRanking() const;
  void printActionLine(int number, int index) const;
  ScheduleStage const& stageOf(int t) const;
};

// The factory's creator of a learner: none when the server does not grant
// learning. Deleting the returned Timer destroys the whole learner.
template <class Learner>
Timer* createDribbleLearner(char const* className, Sensors& sensors, Effectors& effectors, ZelBehavior& behavior,
                            WorldModel& worldModel, std::string const& rlConfFile) {
  if (!DribbleLearningTimer::serverGrantsLearning(className)) return nullptr;
  return new Learner(rlConfFile, sensors, effectors, behavior, worldModel);
}

#endif
