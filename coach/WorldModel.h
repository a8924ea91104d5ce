#ifndef KIV_COACH_WORLDMODEL_H
#define KIV_COACH_WORLDMODEL_H

#include "coach/CoachTypes.h"
#include "coach/Field.h"
#include "coach/SensorRecords.h"
#include "coach/Situation.h"

#include <list>
#include <string>

class Action;

// The coach's memory of the game: a history of situations in its own frame
// (own goal at negative x, directions counter-clockwise), the newest at the
// back, and the counters of its say and substitution scheduling.
class WorldModel {
public:
  WorldModel();

  // Fills the history with the start situation; false while the side is not
  // known or when the history setting is below 1.
  bool init();
  // 0 the newest, -k k entries older (the oldest at most), +n the newest
  // advanced by n cycles (one object, overwritten by the next such call).
  Situation* situation(int offset);
  PLAY_MODE parsePlayMode(std::string const& word) const;
  void processSeeInfo(seenBallStruct const& ball, std::list<seenPlayerStruct> const& players, int time);
  void processHearMessage(hearMessageStruct const& message, int time);
  void updateWithAction(receiptStruct const& receipt);
  void registerSentAction(Action const& action);
  // Whether a player touches the ball or another player in the newest situation.
  bool collision(Player const& player);
  // The opponents' player types after their substitutions (filled in with the types' analysis).
  void analysePlayerTypes();

  std::list<Situation> history;
  Field field;
  int playOnStartTime;
  int cyclesSinceRefereeMessage;
  int cyclesSinceSay;
  int saysSinceRefereeMessage;
  int cyclesSinceSubstitution;
  int saysUsed;

private:
  // A player of the start situation: at rest, fresh, not pointing.
  static Player restingPlayer(PLAYER_ID id, Vector const& position);
  static void addPlayer(Situation& situation, Player const& player);
  // Seen values in the own frame: position, and a server direction.
  static Vector toOwnFrame(Vector const& seen);
  static double toOwnDirection(double seenDirection);
  // Uniform number + 11 for the own team, - 1 for the other; wide, so no number overflows.
  static long long seenPlayerId(seenPlayerStruct const& seen);
  // A seen player in the own frame; ids outside 0..24 are kept as 24.
  Player playerFromSeen(seenPlayerStruct const& seen, long long wideId, Situation const& newest) const;

  Situation predicted;
  Situation empty;
};

#endif
