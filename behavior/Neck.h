#ifndef KIV_BEHAVIOR_NECK_H
#define KIV_BEHAVIOR_NECK_H

#include "common/UniTime.h"
#include "formation/VectorTarget.h"
#include "player/Vector.h"
#include "server/Action.h"
#include "server/ServerTypes.h"

#include <string>

class AnalyzerPool;
class Formation;
class Situation;
class WorldModel;

// What the player wants to do with its head and eyes in the current cycle: where to
// point the view cone (neck behaviour, alignment, overlap) and how wide and how good
// the view should be.
class Neck {
public:
  // The behaviour file's words; the last value of each means "not set".
  enum NECK_BEHAVIOR : int {
    TO_CENTER = 0,
    TO_LEFT = 1,
    TO_RIGHT = 2,
    TO_TARGET = 3,
    TO_POS = 4,
    TO_BALL = 5,
    TO_PLAYER = 6,
    TRACK_BALL = 7,
    LOOK_AROUND = 8,
    LOOK_SMART = 9,
    LOOK_INTERCEPT = 10,
    BALL_AND_GOALIE = 11,
    AUTO = 12,
    NO_NECK_BEHAVIOR = 13
  };
  // "AUTO" in a file; the enumerator differs from the neck behaviour's AUTO.
  enum NECK_ALIGNMENT : int {
    CENTER = 0,
    LEFT = 1,
    RIGHT = 2,
    OSCILLATE = 3,
    AUTO_ALIGNMENT = 4,
    NO_NECK_ALIGNMENT = 5
  };
  enum VIEW_BEHAVIOR : int {
    NARROW = 0,
    NORMAL = 1,
    WIDE = 2,
    AUTO_WIDTH = 3,
    INTERCEPT_WIDTH = 4,
    GOALIE_POSITION_WIDTH = 5,
    NO_VIEW_BEHAVIOR = 6
  };

  Neck(WorldModel const& worldModel, Formation const& formation, AnalyzerPool& pool);

  Neck(Neck const&) = delete;
  Neck& operator=(Neck const&) = delete;

  // Angle of the view cone in degrees.
  static double viewWidth2Deg(VIEW_WIDTH width);

  // Exact names; any other name gives the catch-all value.
  static NECK_BEHAVIOR getNeckBehavior(std::string name);
  static NECK_ALIGNMENT getNeckAlignment(std::string name);
  static VIEW_BEHAVIOR getViewBehavior(std::string name);

  // Each form accepts only the behaviours that use its extra argument; a refused
  // call writes an error line and changes nothing. An overlap of UNDEF_DOUBLE
  // stands for the default overlap.
  void setNeckBehavior(NECK_BEHAVIOR behavior, NECK_ALIGNMENT alignment, double overlap,
                       Vector const& pos);
  void setNeckBehavior(NECK_BEHAVIOR behavior, NECK_ALIGNMENT alignment, double overlap,
                       VectorTargetId::TargetIdEnum target);
  void setNeckBehavior(NECK_BEHAVIOR behavior, NECK_ALIGNMENT alignment, double overlap,
                       PLAYER_ID player);
  void setNeckBehavior(NECK_BEHAVIOR behavior, NECK_ALIGNMENT alignment, double overlap);

  // Sets the view width by the behaviour's rules on the newest situation (an unknown
  // behaviour keeps it, with an error line) and always the quality.
  void setViewBehavior(VIEW_BEHAVIOR behavior, VIEW_QUALITY quality);

  // CHANGE_VIEW when the wanted view differs from the own player's, else the empty
  // action; both for the newest situation's time.
  Action changeViewAction();
  // The turn_neck command of the cycle for the body command that goes with it.
  Action turnNeckAction(Action const& bodyAction);

  // The view width that a behaviour asks for in a situation; `current` for an
  // unknown behaviour.
  static VIEW_WIDTH viewWidthFor(VIEW_BEHAVIOR behavior, Situation const& situation,
                                 VIEW_WIDTH current);

  WorldModel const& worldModel;
  Formation const& formation;
  AnalyzerPool& pool;
  NECK_BEHAVIOR neckBehavior;
  NECK_ALIGNMENT neckAlignment;
  VIEW_WIDTH viewWidth;
  VIEW_QUALITY viewQuality;
  Vector neckPos;
  PLAYER_ID neckPlayer;
  VectorTarget neckTarget;
  bool oscillationSide;
  double defaultOverlap;
  double minOscillationOverlap;
  double overlap;
  UniTime lastAlignmentTime;

private:
  // The own player and the ball at the end of the cycle, after the body command.
  struct NeckPrediction {
    Vector myPos;    // P
    Vector ballPos;  // Q
    double faceDir;  // F
    double bodyDir;  // B
  };

  NeckPrediction predictAfter(Action const& bodyAction, Situation const& newest) const;
  // Each gives false (after its error line, if any) when no neck turn can be formed.
  bool wantedFaceDir(Situation const& newest, NeckPrediction const& at, double& face);
  bool pointStep(Situation const& newest, NeckPrediction const& at, double& face);
  bool trackBall(NeckPrediction const& at, double& face);
  bool lookAround(Situation const& newest, NeckPrediction const& at);
  void chooseSmartBehavior(Situation const& newest, NeckPrediction const& at);
  bool ballAndGoalie(Situation const& newest, NeckPrediction const& at, double& face);
  // The face direction held within the neck range, as a TURN_NECK or the empty action.
  Action neckTurnCommand(double face, NeckPrediction const& at, int time) const;

  bool acceptNeckBehavior(bool accepted, char const* form, NECK_BEHAVIOR behavior,
                          NECK_ALIGNMENT alignment, double overlap);
};

#endif
