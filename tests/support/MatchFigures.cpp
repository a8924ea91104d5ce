/*
 * Derives the figures of a match by walking its shows once, in log order. Touches come from
 * comparing a player's counters with those last seen for that player, and the touch before decides
 * whether a new one completes a pass. Touches are counted in every show, whereas possession, ball
 * half and goalie figures need play_on and a cycle not yet counted. Adding up matches keeps raw
 * counts, so percentages are worked out only when asked for.
 */
#include "support/MatchFigures.h"

#include <cmath>
#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace {

constexpr double GOAL_LINE_X = 52.5;
constexpr double BALL_SIZE = 0.085;
constexpr double PENALTY_AREA_LENGTH = 16.5;
constexpr double PENALTY_AREA_HALF_WIDTH = 20.16;
constexpr double GOALIE_NEAR_BALL = 2.0;

struct Touch {
  char side = '?';
  int number = 0;
  bool kick = false;
};

// A stretch of play ends when the play mode changes to anything but play_on.
bool endsStretch(std::string const& before, std::string const& now) { return now != before && now != "play_on"; }

// Whether the ball, from where it is shown with the velocity it has, rolls
// over the goal line that `side` attacks between the posts.
bool headsIntoGoal(GameLog const& log, GameLog::Ball const& ball, char side) {
  double const lineX = side == 'l' ? GOAL_LINE_X : -GOAL_LINE_X;
  double const toward = side == 'l' ? ball.vx : -ball.vx;
  // A ball with vx 0 stops here, before the divisions by vx. With a decay of 1 or more the roll
  // would have no end, and the sum below would not hold.
  if (toward <= 0.0 || log.ballDecay() <= 0.0 || log.ballDecay() >= 1.0) return false;
  // Steps that shrink by the decay sum to speed / (1 - decay). From (42.5, 0) with velocity (2, 1)
  // and decay 0.94 the ball can roll 2.24 / 0.06 = 37.3 m, needs 10 * 2.24 / 2 = 11.2 m, and
  // crosses at y = 5, within 14.02 / 2 + 0.085 = 7.095.
  double const travel = std::hypot(ball.vx, ball.vy) / (1.0 - log.ballDecay());
  double const needed = std::fabs(lineX - ball.x) * std::hypot(ball.vx, ball.vy) / std::fabs(ball.vx);
  if (travel < needed) return false;
  double const yAtLine = ball.y + ball.vy * (lineX - ball.x) / ball.vx;
  return std::fabs(yAtLine) <= log.goalWidth() / 2.0 + BALL_SIZE;
}

// The touches of the ball that a show reveals: counters that went up with the
// matching success flag set and the fault flag clear.
std::vector<Touch> touchesIn(GameLog::Show const& show, std::map<std::pair<char, int>, GameLog::Player>& last) {
  std::vector<Touch> touches;
  for (GameLog::Player const& player : show.players) {
    auto const key = std::make_pair(player.side, player.number);
    auto const before = last.find(key);
    // A player not shown before has its counters at zero.
    GameLog::Player const was = before != last.end() ? before->second : GameLog::Player();
    {
      auto succeeded = [&player](unsigned flag, unsigned fault) {
        return (player.state & flag) != 0 && (player.state & fault) == 0;
      };
      if (player.kicks > was.kicks && succeeded(GameLog::KICK, GameLog::KICK_FAULT)) {
        touches.push_back({player.side, player.number, true});
      } else if (player.catches > was.catches && succeeded(GameLog::CATCH, GameLog::CATCH_FAULT)) {
        touches.push_back({player.side, player.number, false});
      } else if (player.tackles > was.tackles && succeeded(GameLog::TACKLE, GameLog::TACKLE_FAULT)) {
        touches.push_back({player.side, player.number, false});
      }
    }
    // Stored even when no touch was found, so a rise of a counter is judged in one show only. A
    // repeated show with the same counters then adds no touch.
    last[key] = player;
  }
  return touches;
}

// The side of the player nearest to the ball; nullopt without players.
std::optional<char> nearestSide(GameLog::Show const& show) {
  std::optional<char> side;
  double best = 0.0;
  for (GameLog::Player const& player : show.players) {
    double const distance = std::hypot(player.x - show.ball.x, player.y - show.ball.y);
    // On equal distances the player listed first wins.
    if (!side || distance < best) {
      side = player.side;
      best = distance;
    }
  }
  return side;
}

bool inPenaltyArea(GameLog::Ball const& ball, char side) {
  // `depth` is measured from the side's own goal line: for 'l' a ball at x = -40 is 12.5 deep and
  // inside, one at x = -30 is 22.5 deep and outside.
  double const depth = side == 'l' ? ball.x + GOAL_LINE_X : GOAL_LINE_X - ball.x;
  return depth >= 0.0 && depth <= PENALTY_AREA_LENGTH && std::fabs(ball.y) <= PENALTY_AREA_HALF_WIDTH;
}

GameLog::Player const* goalieOf(GameLog::Show const& show, char side) {
  for (GameLog::Player const& player : show.players) {
    if (player.side == side && (player.state & GameLog::GOALIE) != 0) return &player;
  }
  return nullptr;
}

}  // namespace

void MatchFigures::countGoalie(GameLog const& log, GameLog::Show const& show, char side) {
  GameLog::Player const* goalie = goalieOf(show, side);
  if (goalie == nullptr || !inPenaltyArea(show.ball, side)) return;
  if (std::hypot(goalie->x - show.ball.x, goalie->y - show.ball.y) <= GOALIE_NEAR_BALL) return;
  // goalieOut rises only together with goalieTested, so it stays a part of it.
  Side& counted = sideOf(side);
  ++counted.goalieTested;
  if (std::fabs(goalie->y) > log.goalWidth() / 2.0) ++counted.goalieOut;
}

MatchFigures MatchFigures::of(GameLog const& log) {
  MatchFigures figures;
  figures.matches_ = 1;
  figures.left_.goals = log.score('l');
  figures.right_.goals = log.score('r');
  std::map<std::pair<char, int>, GameLog::Player> last;
  Touch lastTouch;  // number 0: none in this stretch of play
  std::string mode;
  int lastPlayOnCycle = -1;
  for (GameLog::Show const& show : log.shows()) {
    for (Touch const& touch : touchesIn(show, last)) {
      // Compared before lastTouch is replaced. Kicks by l7 and then l9 give 'l' a pass; two by l7
      // give none. With a tackle by r3 in between, l9's touch does not follow a kick, so there is
      // none either.
      if (lastTouch.kick && lastTouch.side == touch.side && lastTouch.number != touch.number) {
        ++figures.sideOf(touch.side).passes;
      }
      if (touch.kick) {
        ++figures.sideOf(touch.side).kicks;
        if (headsIntoGoal(log, show.ball, touch.side)) ++figures.sideOf(touch.side).shots;
      }
      lastTouch = touch;
    }
    // A touch shown with the stoppage it caused (a catch) still ends a pass.
    if (endsStretch(mode, show.playMode)) lastTouch = Touch();
    mode = show.playMode;
    // Comes after the touch handling, so that touches in stoppages and in repeated shows are still
    // seen.
    if (show.playMode != "play_on" || show.cycle == lastPlayOnCycle) continue;
    lastPlayOnCycle = show.cycle;
    ++figures.playOnCycles_;
    if (std::optional<char> const side = nearestSide(show)) ++figures.sideOf(*side).possession;
    // A ball at x = 0 counts for neither half.
    if (show.ball.x < 0.0) ++figures.left_.ownHalf;
    if (show.ball.x > 0.0) ++figures.right_.ownHalf;
    figures.countGoalie(log, show, 'l');
    figures.countGoalie(log, show, 'r');
  }
  return figures;
}

MatchFigures& MatchFigures::operator+=(MatchFigures const& other) {
  for (char which : {'l', 'r'}) {
    Side& mine = sideOf(which);
    Side const& theirs = other.side(which);
    mine.goals += theirs.goals;
    mine.possession += theirs.possession;
    mine.ownHalf += theirs.ownHalf;
    mine.kicks += theirs.kicks;
    mine.passes += theirs.passes;
    mine.shots += theirs.shots;
    mine.goalieTested += theirs.goalieTested;
    mine.goalieOut += theirs.goalieOut;
  }
  playOnCycles_ += other.playOnCycles_;
  matches_ += other.matches_;
  return *this;
}

double MatchFigures::percentOfPlay(int cycles) const {
  // 100.0 comes first so that the division is not done on integers: 30 of 120 cycles give 25.
  return playOnCycles_ > 0 ? 100.0 * cycles / playOnCycles_ : 0.0;
}
