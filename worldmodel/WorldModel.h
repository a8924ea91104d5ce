#ifndef KIV_WORLDMODEL_WORLDMODEL_H
#define KIV_WORLDMODEL_WORLDMODEL_H

#include "common/UniTime.h"
#include "server/Action.h"
#include "server/SensorRecords.h"
#include "server/ServerTypes.h"
#include "worldmodel/Ball.h"
#include "worldmodel/Situation.h"

#include <fstream>
#include <list>
#include <vector>

class Formation;

// The player's belief over time: a history of situations, oldest first, one per
// sense_body message, into which every sense_body, see, fullstate and
// change_player_type message is integrated. Commands sent since the last
// sense_body are kept until it confirms them. The integration operations never
// throw; inconsistencies become error lines.
class WorldModel {
public:
  WorldModel();
  ~WorldModel() {}

  // Fills the history with the start situations; false (history untouched) when
  // the settings do not allow it yet.
  bool init();
  void setFormationPtr(Formation const* formationPtr) { formation = formationPtr; }

  // 0 the newest situation, -1 the one before it, and so on.
  Situation const& situation(int offset = 0) const;

  void registerSentAction(Action const& action);
  void integrateBodyInfo(bodyInfoStruct const& info, int time, UniTime const& received);
  // 1 when the see message was integrated, 0 when it was skipped.
  int integrateSeeInfo(std::vector<sensedFlagStruct> const& flags, std::vector<sensedLineStruct> const& lines,
                       std::vector<sensedPlayerStruct> const& players, sensedBallStruct const& ball, int time,
                       UniTime const& received);
  void setCorrectSituation(fullStateStruct const& state, std::vector<playerFullStateStruct> const& players,
                           ballFullStateStruct const& ball, int time);
  void playerSubstitution(substitutionStruct const& change);

  // Rules of the game and the formation applied to a freshly integrated situation.
  void improveConsistency(Situation& situation, bool afterBodyInfo);
  // Filters the ball of a seen situation against the model before the merge.
  void trackBall(Situation& seen);
  // One table of model errors against the ground truth into errorLog.
  void logErrorsprint();

  std::ofstream errorLog;
  std::list<Situation> history;
  Formation const* formation;
  Situation groundTruth;
  int errorTableCount;
  bool seeDone;
  std::list<Action> sentActions;
  Ball passedBall;
  PLAYER_ID passBallSender;
  // Thinks left in which the server refuses the own body commands after an
  // opponent's foul on the own player (the referee names no player: the one
  // who could kick the ball when the call came takes it as his).
  int foulHoldThinks;

private:
  WorldModel(WorldModel const&) = delete;
  WorldModel& operator=(WorldModel const&) = delete;

  Situation startSituation(int simStep, PLAY_MODE mode) const;
  void resolveBallCollision(Situation& next, Player& self, Vector const& startPos, Vector const& cyclePos) const;
  // Newest entry of the history with that time; history.end() when there is none.
  std::list<Situation>::iterator entryWithTime(int time);
  // Latest situation before the newest one that had the ball or see information; null when none.
  Situation const* ballReference() const;
  Player fullStatePlayer(fullStateStruct const& state, playerFullStateStruct const& record, PLAYER_ID id,
                         int time) const;
  void writePlayerType(PLAYER_ID id, int type) const;

  // The last move sent until a sense_body's move counter grows: a player behind
  // the server's messages sees the counter confirm it only after its queue was emptied.
  Action unconfirmedMove;
};

#endif
