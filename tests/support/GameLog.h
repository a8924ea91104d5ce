#ifndef KIV_TESTS_GAMELOG_H
#define KIV_TESTS_GAMELOG_H

#include <string>
#include <vector>

// The server's game log (rcssserver.rcg, text format ULG6): per cycle the ball
// and every player with its state flags and command counters, the play modes
// and the score.
//   (playmode 134 free_kick_l)
//   (team 195 Velmora Rival 0 1)
//   (show 50 ((b) X Y VX VY) ((l 1) TYPE STATE X Y VX VY BODY NECK ... (c KICK DASH TURN CATCH MOVE
//            TURN_NECK CHANGE_VIEW SAY TACKLE ...)) ...)
// A stoppage shows the same cycle once per sub-cycle. Lines it cannot read
// (garbled, truncated, out-of-range side or number) are counted and skipped;
// a player it cannot read is left out of its show.
class GameLog {
 public:
  // State flags of a player.
  static constexpr unsigned KICK = 0x2;
  static constexpr unsigned KICK_FAULT = 0x4;
  static constexpr unsigned GOALIE = 0x8;
  static constexpr unsigned CATCH = 0x10;
  static constexpr unsigned CATCH_FAULT = 0x20;
  static constexpr unsigned TACKLE = 0x1000;
  static constexpr unsigned TACKLE_FAULT = 0x2000;

  struct Ball {
    double x = 0.0, y = 0.0, vx = 0.0, vy = 0.0;
  };
  struct Player {
    char side = 'l';
    int number = 0;
    unsigned state = 0;
    double x = 0.0, y = 0.0;
    int kicks = 0, catches = 0, tackles = 0;  // the server's counters
  };
  struct Show {
    int cycle = 0;
    std::string playMode;  // in force when the show was logged
    Ball ball;
    std::vector<Player> players;
  };

  static GameLog parse(std::string const& text);
  static GameLog read(std::string const& path);

  std::vector<Show> const& shows() const { return shows_; }
  std::string const& team(char side) const { return side == 'l' ? teamLeft_ : teamRight_; }
  int score(char side) const { return side == 'l' ? scoreLeft_ : scoreRight_; }
  // From the server_param line; the defaults when it has none.
  double ballDecay() const { return ballDecay_; }
  double goalWidth() const { return goalWidth_; }
  int unreadLines() const { return unreadLines_; }

 private:
  void readLine(std::string const& line);
  bool readShow(std::string const& line);
  void readServerParam(std::string const& line);

  std::vector<Show> shows_;
  std::string playMode_;
  std::string teamLeft_, teamRight_;
  int scoreLeft_ = 0, scoreRight_ = 0;
  double ballDecay_ = 0.94;
  double goalWidth_ = 14.02;
  int unreadLines_ = 0;
};

#endif
