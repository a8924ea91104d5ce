#ifndef KIV_TESTS_MATCHFIGURES_H
#define KIV_TESTS_MATCHFIGURES_H

#include "support/GameLog.h"

#include <string>

// What a match's game log says about how the two sides played. Cycles count
// only in play_on, each once.
//   possession:  cycles in which a player of the side was nearest to the ball
//   ownHalf:     cycles with the ball in the side's own half
//   passes:      a kick by one player whose next touch of the ball (kick,
//                catch, tackle) is by a team mate, in the same stretch of play
//                (a stoppage other than the set play's own kick ends it)
//   shots:       kicks that send the ball, rolling out with the ball decay,
//                over the opponent's goal line between the posts
//   goalieOut:   of the cycles with the ball in the side's penalty area and
//                more than 2 m from its goalie (goalieTested), those with the
//                goalie beside its posts (|y| above half the goal width)
class MatchFigures {
 public:
  struct Side {
    int goals = 0;
    int possession = 0;
    int ownHalf = 0;
    int kicks = 0;
    int passes = 0;
    int shots = 0;
    int goalieTested = 0;
    int goalieOut = 0;
  };

  static MatchFigures of(GameLog const& log);

  MatchFigures& operator+=(MatchFigures const& other);

  Side const& side(char which) const { return which == 'l' ? left_ : right_; }
  int playOnCycles() const { return playOnCycles_; }
  int matches() const { return matches_; }
  // Share of the play_on cycles in percent; 0 without any.
  double percentOfPlay(int cycles) const;

 private:
  Side& sideOf(char which) { return which == 'l' ? left_ : right_; }
  void countGoalie(GameLog const& log, GameLog::Show const& show, char side);

  Side left_;
  Side right_;
  int playOnCycles_ = 0;
  int matches_ = 0;
};

#endif
