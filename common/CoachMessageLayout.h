#ifndef KIV_COMMON_COACHMESSAGELAYOUT_H
#define KIV_COMMON_COACHMESSAGELAYOUT_H

// Fields of the coach's say messages to its players, in the order in which they
// are coded with BitStringCoder. The coach writes and the player reads with
// these widths and ranges, so both sides agree bit for bit.
//
//   every kind:            kind
//   FORMATION_NAME:        string field with the formation file name (no cycle)
//   every other kind:      cycle (game time modulo half_time * 10), ball x, ball y
//   SITUATION_ALL_PLAYERS: count, then per player id, goalie flag, type, x, y
//   SITUATION_OWN_TEAM,
//   SITUATION_OPPONENTS:   count, then per player uniform number, goalie flag, type,
//                          x, y, velocity x, velocity y, body direction, face direction
//   PENALTY_KICKER:        ball velocity x and y, then, when there is a kicker, its id,
//                          type, x, y, velocity x, velocity y, body and face direction
class CoachMessageLayout {
public:
  enum COACH_MESSAGE_TYPE : int {
    SITUATION_ALL_PLAYERS = 0,
    SITUATION_OWN_TEAM = 1,
    SITUATION_OPPONENTS = 2,
    FORMATION_NAME = 3,
    PENALTY_KICKER = 4
  };

  struct IntField {
    int bits;
    int min;
    int max;
  };
  struct RealField {
    int bits;
    double min;
    double max;
  };

  static constexpr IntField kind{3, 0, 4};
  static constexpr IntField cycle{12, 0, 3000};
  static constexpr RealField ballX{14, -52.5, 52.5};
  static constexpr RealField ballY{14, -34.0, 34.0};

  // SITUATION_ALL_PLAYERS
  static constexpr IntField allCount{5, 0, 22};
  static constexpr IntField allId{5, 0, 24};
  static constexpr IntField allType{5, 0, 17};
  static constexpr RealField allX{11, -55.0, 55.0};
  static constexpr RealField allY{11, -36.0, 36.0};

  // SITUATION_OWN_TEAM and SITUATION_OPPONENTS
  static constexpr IntField teamCount{4, 0, 11};
  static constexpr IntField teamNumber{4, 1, 11};
  static constexpr IntField teamType{5, 0, 17};
  static constexpr RealField teamX{12, -55.0, 55.0};
  static constexpr RealField teamY{12, -36.0, 36.0};
  static constexpr RealField teamVel{10, -1.0, 1.0};
  static constexpr RealField teamBodyDir{8, 0.0, 360.0};
  static constexpr RealField teamFaceDir{7, 0.0, 360.0};

  // PENALTY_KICKER; the ball velocity range covers ball_speed_max 3.0.
  static constexpr RealField ballVel{10, -3.0, 3.0};
  static constexpr IntField kickerId{5, 0, 24};
  static constexpr IntField kickerType{5, 0, 17};
  static constexpr RealField kickerX{14, -55.0, 55.0};
  static constexpr RealField kickerY{14, -36.0, 36.0};
  static constexpr RealField kickerVel{10, -1.3, 1.3};
  static constexpr RealField kickerDir{14, 0.0, 360.0};
  // Bits of the kicker's fields: a message that ends before them has no kicker.
  static constexpr int kickerBits = 5 + 5 + 14 + 14 + 10 + 10 + 14 + 14;
};

#endif
