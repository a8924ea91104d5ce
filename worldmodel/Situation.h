#ifndef KIV_WORLDMODEL_SITUATION_H
#define KIV_WORLDMODEL_SITUATION_H

#include "common/UniTime.h"
#include "player/Vector.h"
#include "server/SensorRecords.h"
#include "server/ServerTypes.h"
#include "worldmodel/Ball.h"
#include "worldmodel/Player.h"

#include <list>
#include <vector>

class Action;

// One snapshot of the game: step and time, play mode, players, ball and the own
// body state, with the server's physics to move it forward. A plain value type
// that copies deeply; queries that find no player answer theUndefPlayer.
class Situation {
public:
  typedef std::list<Player> PlayerList;

  // Number of entries of `steps`, and its value for a player that does not reach the ball.
  static constexpr int STEP_ENTRIES = 6;
  static constexpr int NOT_REACHED = 1000;
  // Look-ahead of estimateStepsToBall in cycles.
  static constexpr int BALL_PATH_CYCLES = 50;
  // Entries of `steps`.
  enum StepIndex {
    NEAREST_TEAMMATE = 0,
    SECOND_TEAMMATE = 1,
    NEAREST_OPPONENT = 2,
    SECOND_OPPONENT = 3,
    MYSELF = 4,
    OPPONENT_RESTING_BALL = 5
  };

  Situation(int simStep, int time, PLAY_MODE mode);
  ~Situation() {}

  // Team of a player id: 12..23 own team, 0..11 opponents, else no team.
  static TEAM_ID teamOf(PLAYER_ID id);

  void calculateInitiative();
  void setPlayMode(PLAY_MODE mode);

  int score(TEAM_ID team) const;
  void setScore(TEAM_ID team, int goals);

  Player const& goalie(TEAM_ID team) const;
  Player const& playerWithId(PLAYER_ID id) const;
  Player const& myself() const;

  // The one way to put a changed player or ball back into the situation.
  void setPlayer(Player const& player);
  void setBall(Ball const& newBall);
  // relBall from the ball and the own player (nothing without the own player).
  void updateRelativeBall();

  double offsideLineX(TEAM_ID team) const;

  // Forward model.
  void simulate(int cycles, PLAYER_ID actor);
  void updateWithAction(Action const& action, bodyInfoStruct const& newBodyInfo, PLAYER_ID player);
  // After my own kick I stay the last kicker while the ball is within
  // OWN_KICK_REACH of me and no opponent has it within its kickable area.
  void forgetOwnKickAwayFromBall(PLAYER_ID me);
  static constexpr double OWN_KICK_REACH = 2.5;
  // Other players' kicks, read from the seen ball (my own come from my commands):
  // when its velocity jumped away from `predicted`, the player nearest to where
  // the ball was a cycle before, within its kickable area and a slack, kicked it;
  // with both teams there, the one whose kick runs toward the other's goal. The
  // goalie may not catch a ball a team mate played last.
  void noteKickerAtBall(Ball const& predicted, PLAYER_ID me);
  static constexpr double KICK_VELOCITY_JUMP = 0.3;
  static constexpr double KICK_REACH_SLACK = 0.3;
  // Our set play goes on: the team mate nearest to the ball took it, and it may
  // not play the ball again before another player has (setPlayTakerId).
  void noteSetPlayTaker();
  // Another player than our set play's taker played the ball: the taker may play it again.
  void notePlayedBy(PLAYER_ID player);
  // The player took our set play and no other player has played the ball since.
  bool leavesBallToOthers(PLAYER_ID player) const { return player != UNDEF_PLAYER && player == setPlayTakerId; }
  void estimateStepsToBall() const;
  // What a partial estimate looks for: the nearest teammates and opponents (0 to
  // 2 each) and the opponent nearest to the resting ball.
  struct StepsWanted {
    int teammates;
    int opponents;
    bool restingBall;
  };
  // The estimate cut short once the wanted players are found: their entries of
  // `steps` and their indices come out as the full estimate has them (the own
  // player's entry only when it is among the wanted teammates), the others may
  // stay unset. The cache stays invalid, so the next query estimates in full.
  void estimateStepsToBall(StepsWanted const& wanted) const;
  // The player at a position of `players` (the cache's indices); theUndefPlayer for NO_ENTRY.
  Player const& playerAt(int index) const;

  // See integration: the own player localised from flags and lines (first), then
  // the seen ball and players, each in field coordinates with confidences.
  void modelOfSelf(Player self, std::vector<sensedFlagStruct> const& flags,
                   std::vector<sensedLineStruct> const& lines);
  void addSeenObjects(std::vector<sensedPlayerStruct> const& seenPlayers, sensedBallStruct const& seenBall,
                      Ball const& modelledBall, Ball const& modelledRelBall, Ball const& previousBall);
  // Team (NO_TEAM when unknown) and uniform number (UNDEF_INT when unknown) of every
  // seen player, from the message and the order in which the server lists players.
  static void identifySeenPlayers(std::vector<sensedPlayerStruct> const& seenPlayers, std::vector<TEAM_ID>& teams,
                                  std::vector<int>& numbers);
  // Rows to columns by smallest total distance; match holds rows + 1 ints,
  // match[k] is the 1-based column of row k - 1 or 0. True when every row got one.
  bool calculatePlayerMatching(std::vector<PlayerList::iterator> const& rows,
                               std::vector<PlayerList::iterator> const& columns, int* match) const;
  // Velocity and body direction of near players seen without a velocity, from their displacement.
  void estimatePlayerVel(Situation const& previous);
  // Merges a seen situation of the same cycle into this one; the player list is rebuilt.
  void merge(Situation const& seen);
  Player mergePlayer(Player const& modelled, Player const& seen);

  // Nearest-to-ball cache, filled on demand.
  Player const& nearestPlayer(TEAM_ID team) const;
  Player const& secondNearestPlayer(TEAM_ID team) const;
  Player const& nearestOpponentRestingBall() const;
  // The ball lies within the player's kickable area (false for an unknown position).
  bool ballWithinKickableArea(Player const& player) const;

  // Answered by every query that finds no player; never changed.
  static Player const theUndefPlayer;
  // Value-initialised iterator that marks "no player found" among the caller's own iterators.
  static PlayerList::iterator const PlayerNullIterator;

  int simStep;
  int time;
  PLAY_MODE playMode;
  int initiative;
  PlayerList players;
  Ball ball;
  Ball relBall;
  PLAYER_ID lastKickerId;
  // Our set play's taker while no other player has played the ball since its
  // kick (a second touch is the server's free kick fault); UNDEF_PLAYER otherwise.
  PLAYER_ID setPlayTakerId;
  int theCyclesUntilBallCatchable;
  bodyInfoStruct bodyInfo;
  mutable bool cacheValid;
  // Cache as positions in `players` (NO_ENTRY for none), so copies stay valid on their own.
  static constexpr int NO_ENTRY = -1;
  mutable int nearestTeammateIndex;
  mutable int secondNearestTeammateIndex;
  mutable int nearestOpponentIndex;
  mutable int secondNearestOpponentIndex;
  mutable int opponentRestingBallIndex;
  mutable int steps[STEP_ENTRIES];
  // Goals of the own team (0) and of the opponents (1); read through score().
  int scores[2];
  Vector selfCorrection;
  UniTime creationTime;
  UniTime updateTime;
  bool ballPosUpdated;
  bool ballVelUpdated;
  bool seeIntegrated;
  bool ballCollision;
  int lastPlayModeChange;
  mutable int changeCounter;

private:
  PlayerList::iterator findPlayer(PLAYER_ID id);
  PlayerList::const_iterator findPlayer(PLAYER_ID id) const;
  void computeRelativeBall();
  void moveBallWithGoalie();
  void resolveCollision(PLAYER_ID actor);
  void applyCatch(Action const& action, Player& player);
  void resetCache() const;
};

#endif
