#ifndef KIV_COACH_COACHMESSAGEWRITER_H
#define KIV_COACH_COACHMESSAGEWRITER_H

#include "common/CoachMessageLayout.h"

#include <string>

class Player;
class Situation;

// Writes the bit strings of the coach's say messages to its players with the
// shared coder, field by field in the order and with the widths of
// CoachMessageLayout, so that the players' reader takes exactly these fields.
// Positions and directions are the coach's own frame, the frame the players
// decode into; the types are the ones PlayerTypes assumes for the players.
class CoachMessageWriter {
public:
  // Appends a kind 0, 1, 2 or 4 message of the situation; false (nothing
  // written) for any other kind.
  static bool writeSituation(CoachMessageLayout::COACH_MESSAGE_TYPE kind, Situation const& situation,
                             std::string& bits);
  // Appends a kind 3 message naming the formation file; a byte of the name
  // above 127 is written as 0.
  static void writeFormation(std::string const& name, std::string& bits);
  // The cycle field of a time: the time modulo half_time * 10, or the time
  // itself when half_time is not positive.
  static long long cycleOf(int time);
  // The penalty kicker: the first player of the list that is not a goalie and
  // whose position is unknown or more than 10 m from the centre; null when none.
  static Player const* penaltyKicker(Situation const& situation);

private:
  static void writeHeader(CoachMessageLayout::COACH_MESSAGE_TYPE kind, Situation const& situation,
                          std::string& bits);
  static void writeAllPlayers(Situation const& situation, std::string& bits);
  static void writeTeam(bool ownTeam, Situation const& situation, std::string& bits);
  static void writeTeamPlayer(Player const& player, std::string& bits);
  static void writePenaltyKicker(Situation const& situation, std::string& bits);
};

#endif
