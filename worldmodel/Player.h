#ifndef KIV_WORLDMODEL_PLAYER_H
#define KIV_WORLDMODEL_PLAYER_H

#include "player/Vector.h"
#include "server/ServerTypes.h"
#include "worldmodel/Confidence.h"

struct bodyInfoStruct;

// The arm: pointing in a direction (mode 0), at a position (mode 1) or not at all (mode 2).
struct pointToStruct {
  int mode;
  double direction;
  Vector target;
  int timer;   // cycles since the arm was last set

  pointToStruct() : mode(2), direction(0.0), target(), timer(0) {}
  pointToStruct(int m, double dir, Vector const& t, int tim) : mode(m), direction(dir), target(t), timer(tim) {}
};

// One player of a situation, own or other, with the server's rules for a player's
// body. Angles are degrees, counter-clockwise, normalised into [0, 360]; the neck
// angle is faceDir - bodyDir. The rules apply confirmed commands and never refuse
// them, except a pointing command inside the server's pointing ban.
class Player {
public:
  Player();
  Player(PLAYER_ID id, Vector const& pos, Vector const& vel, double faceDir, double bodyDir,
         pointToStruct arm, PLAYER_ID attention, int tackleTimer, VIEW_WIDTH viewWidth,
         VIEW_QUALITY viewQuality, double stamina, double effort, double recovery, bool goalie,
         confidence const& numberConf, confidence const& teamConf, confidence const& posConf,
         confidence const& velConf, confidence const& faceDirConf, confidence const& bodyDirConf,
         confidence const& pointToConf, confidence const& staminaConf, bool posSeen, bool velSeen);
  ~Player() {}

  // Free motion, stamina model, confidences and timers for n cycles (0..100).
  void simulate(int n);
  // direction: degrees from the body, counter-clockwise; 0 is straight ahead.
  void dash(double power, double direction = 0.0);
  // The server's share of the dash power that a dash in this direction uses.
  static double dashDirectionRate(double direction);
  void turn(double moment);
  void turnNeck(double angle);
  // Undefined direction: arm off. Undefined distance: point in a direction. Both
  // defined: point at the position distance away in faceDir + direction.
  void pointTo(double distance, double direction);
  void move(double x, double y, int time);
  void attentionTo(PLAYER_ID player) { attentionId = player; }
  void halfTimeReset(int time);
  // The own player after a sense-body message; lastPos is the own position at the
  // start of the cycle.
  void updateWithBodyInfo(bodyInfoStruct const& info, int time, Vector const& lastPos);

  // Distance from pos to a point; UNDEF_DOUBLE when the difference is undefined.
  double distTo(Vector const& point) const;

  PLAYER_ID id;
  Vector pos;
  Vector vel;
  double faceDir;
  double bodyDir;
  pointToStruct arm;   // the arm; `pointTo` is the command that sets it
  PLAYER_ID attentionId;
  int tackleTimer;
  VIEW_WIDTH viewWidth;
  VIEW_QUALITY viewQuality;
  double stamina;
  double effort;
  double recovery;
  bool goalie;
  confidence numberConf;
  confidence teamConf;
  confidence posConf;
  confidence velConf;
  confidence faceDirConf;
  confidence bodyDirConf;
  confidence pointToConf;
  confidence staminaConf;
  bool posSeen;
  bool velSeen;

private:
  void simulateCycle();
  void updateStaminaModel();
};

#endif
