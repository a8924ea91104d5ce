#ifndef KIV_SERVER_TEAMCOMMUNICATOR_H
#define KIV_SERVER_TEAMCOMMUNICATOR_H

// Team say messages between players.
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
};

#endif
