#ifndef KIV_COACH_WORLDMODEL_H
#define KIV_COACH_WORLDMODEL_H

#include "coach/CoachTypes.h"
#include "coach/Field.h"
#include "coach/SensorRecords.h"
#include "coach/Situation.h"
#include "common/CoachMessageLayout.h"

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
  // In play_on: the type of an opponent whose type is not known since its
  // substitution, from the ratio of its speed to the distance it moved.
  void analysePlayerTypes();
  // Within the field's length and width (an unknown position is not).
  bool isOnField(Vector const& position) const;
  // The say text of a kind 0, 1, 2 or 4 message of the newest situation; ""
  // for another kind or for a text longer than say_coach_msg_size (both reported).
  std::string saySituation(CoachMessageLayout::COACH_MESSAGE_TYPE kind) const;
  // The say text of a kind 3 message naming the formation file; "" when too long.
  std::string sayFormation(std::string const& name) const;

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
  // One player of the newest situation against its place in the one before.
  void inferPlayerType(Player const& player, Situation const& before, int time);
  // The packed text of a message; "" and a line when it exceeds the say limit.
  static std::string sayText(char const* function, std::string const& bits);
  Situation const& newest() const;

  Situation predicted;
  Situation empty;
};

#endif
