#ifndef KIV_SERVER_TEAMCOMMUNICATOR_H
#define KIV_SERVER_TEAMCOMMUNICATOR_H

#include "server/ServerTypes.h"

class Action;
class Ball;
class Situation;
struct UniTime;
class WorldModel;
struct hearMessageStruct;

// Team say messages between players, and what the player hears: referee calls,
// team mates' messages and its own coach's messages, applied to the newest
// situation of the world model. A class without instances.
class TeamCommunicator {
public:
  // Kinds of team say messages; the names are the behaviour files' say strategies.
  // 9 stands for no say strategy.
  enum TEAM_MESSAGE_TYPE : int {
    BALL_CALLER_AND_PLAYER = 0,
    BALL_AND_CALLER = 1,
    BALL = 2,
    CALLER_AND_TWO_PLAYERS = 3,
    CALLER_AND_PLAYER = 4,
    CALLER = 5,
    PENALTY = 6,
    AUTO = 7,
    PASS = 8
  };

  // Sender kinds of a heard message.
  enum HEAR_SENDER : int { REFEREE = 1, SELF = 2, TEAMMATE = 3, OPPONENT = 4, COACH_LEFT = 5, COACH_RIGHT = 6 };

  typedef ::hearMessageStruct hearMessageStruct;

  // The say command of this cycle: the own player and the ball after `action` and one
  // more cycle, with the further players `first` and `second` and the pass ball.
  // UNDEF_ACTION for a kind without a layout or a text longer than say_msg_size.
  static Action sayMessage(TEAM_MESSAGE_TYPE type, Situation const& situation, Action const& action,
                           PLAYER_ID first, PLAYER_ID second, Ball const& passBall);

  // Merges a team mate's message into the situation; a pass sets the world model's pass ball.
  static void hearTeamMessage(hearMessageStruct const& message, Situation& situation, WorldModel& worldModel);

  // Applies one heard message to the newest situation: 1 when applied, 0 when ignored.
  static int processHearMessage(hearMessageStruct const& message, int hearCycle, UniTime const& receiveTime,
                                WorldModel& worldModel);

  // Reads a message of the own coach: a formation name, or ball and players of a cycle.
  static void hearCoachMessage(hearMessageStruct const& message, Situation& situation, int hearCycle);

  // Lets the bit-string coder report its faults as the player's error lines.
  // Done once before main; a program that replaced the hook can restore it with this.
  static void useErrorLinesForCoder();
};

#endif
