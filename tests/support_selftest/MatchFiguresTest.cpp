#include "support/CycleCpuRecord.h"
#include "support/GameLog.h"
#include "support/MatchFigures.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Shown {
  char side;
  int number;
  unsigned state;
  double x, y;
  int kicks = 0, catches = 0, tackles = 0;
};

std::string hex(unsigned value) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%x", value);
  return text;
}

// A show line as the server logs it.
std::string show(int cycle, double bx, double by, double bvx, double bvy, std::vector<Shown> const& players) {
  std::string line = "(show " + std::to_string(cycle) + " ((b) " + std::to_string(bx) + " " + std::to_string(by) +
                     " " + std::to_string(bvx) + " " + std::to_string(bvy) + ")";
  for (Shown const& p : players) {
    line += " ((" + std::string(1, p.side) + " " + std::to_string(p.number) + ") 0 " + hex(p.state) + " " +
            std::to_string(p.x) + " " + std::to_string(p.y) +
            " 0 0 0 0 (v h 90) (fp 0 0) (s 8000 1 1 130600) (f l 1) (c " + std::to_string(p.kicks) + " 3 2 " +
            std::to_string(p.catches) + " 1 0 0 0 " + std::to_string(p.tackles) + " 0 0 0))";
  }
  return line + ")\n";
}

constexpr unsigned STAND = 0x1;
constexpr unsigned KICKED = 0x3;

}  // namespace

TEST(GameLog, ReadsShowsPlayModesScoreAndParameters) {
  std::string const text =
      "ULG6\n"
      "(server_param (ball_decay 0.9)(goal_width 20)(half_time 300))\n"
      "(playmode 1 play_on)\n"
      "(team 1 Velmora Rival 0 0)\n" +
      show(1, -12.2, -3.1, -0.93, -0.1, {{'l', 1, 0x9, -44.9, -0.06, 0, 1, 0}, {'r', 11, KICKED, 5.0, 1.0, 4, 0, 2}}) +
      "(playmode 195 goal_r)\n"
      "(team 195 Velmora Rival 0 1)\n" + show(195, 52.6, 0.0, 0.0, 0.0, {});
  GameLog const log = GameLog::parse(text);
  EXPECT_EQ(log.unreadLines(), 0);
  EXPECT_EQ(log.team('l'), "Velmora");
  EXPECT_EQ(log.team('r'), "Rival");
  EXPECT_EQ(log.score('l'), 0);
  EXPECT_EQ(log.score('r'), 1);
  EXPECT_DOUBLE_EQ(log.ballDecay(), 0.9);
  EXPECT_DOUBLE_EQ(log.goalWidth(), 20.0);
  ASSERT_EQ(log.shows().size(), 2u);
  GameLog::Show const& first = log.shows()[0];
  EXPECT_EQ(first.cycle, 1);
  EXPECT_EQ(first.playMode, "play_on");
  EXPECT_DOUBLE_EQ(first.ball.x, -12.2);
  EXPECT_DOUBLE_EQ(first.ball.vy, -0.1);
  ASSERT_EQ(first.players.size(), 2u);
  GameLog::Player const& goalie = first.players[0];
  EXPECT_EQ(goalie.side, 'l');
  EXPECT_EQ(goalie.number, 1);
  EXPECT_EQ(goalie.state, 0x9u);
  EXPECT_DOUBLE_EQ(goalie.x, -44.9);
  EXPECT_EQ(goalie.catches, 1);
  GameLog::Player const& forward = first.players[1];
  EXPECT_EQ(forward.side, 'r');
  EXPECT_EQ(forward.number, 11);
  EXPECT_EQ(forward.kicks, 4);
  EXPECT_EQ(forward.tackles, 2);
  EXPECT_EQ(log.shows()[1].playMode, "goal_r");
}

TEST(GameLog, GarbledTruncatedAndOutOfRangeInputIsSkipped) {
  std::string const good = show(7, 1.0, 2.0, 0.0, 0.0, {{'l', 2, STAND, 0.0, 0.0}});
  struct Case {
    std::string line;
    int unread;      // lines counted as unread
    int shows;       // shows kept
    int players;     // players in the kept show
  };
  std::vector<Case> const cases{
      {good, 0, 1, 1},
      {good.substr(0, 20) + "\n", 1, 0, 0},                       // cut in the ball
      {good.substr(0, good.size() - 30) + "\n", 0, 1, 0},        // cut in the player: left out
      {"(show x ((b) 1 2 3 4))\n", 1, 0, 0},
      {"(show -3 ((b) 1 2 3 4))\n", 1, 0, 0},
      {"(show 3 ((b) nan 2 3 4))\n", 1, 0, 0},
      {show(7, 1.0, 2.0, 0.0, 0.0, {{'x', 2, STAND, 0.0, 0.0}}), 0, 1, 0},
      {show(7, 1.0, 2.0, 0.0, 0.0, {{'l', 12, STAND, 0.0, 0.0}}), 0, 1, 0},
      {show(7, 1.0, 2.0, 0.0, 0.0, {{'r', 0, STAND, 0.0, 0.0}}), 0, 1, 0},
      {"(show 7 ((b) 1 2 3 4) ((l 2) 0 0x1 1 1 0 0 0 0 (v h 90)))\n", 0, 1, 0},  // no counters
      {"(show 7 ((b) 1 2 3 4) ((l 2) 0 0x1 1 1 0 0 0 0 (c 1 2 3)))\n", 0, 1, 0},  // too few counters
      {"(show 7 ((b) 1 2 3 4) ((((((((\n", 0, 1, 0},
      {"(playmode 5\n", 1, 0, 0},
      {"(team 1 A B -1 0)\n", 1, 0, 0},
      {"(team 1 A\n", 1, 0, 0},
      {std::string(100000, '('), 0, 0, 0},
      {"garbage\n\n\x01\x02\n", 0, 0, 0},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.line.substr(0, 80));
    GameLog const log = GameLog::parse(c.line);
    EXPECT_EQ(log.unreadLines(), c.unread);
    ASSERT_EQ(log.shows().size(), static_cast<std::size_t>(c.shows));
    if (c.shows > 0) {
      EXPECT_EQ(log.shows()[0].players.size(), static_cast<std::size_t>(c.players));
    }
  }
}

// Kicks, catches and stoppages in order, and what each does to the passes.
TEST(MatchFigures, PassesAreKicksWhoseNextTouchIsATeamMates) {
  std::string text = "(playmode 1 play_on)\n";
  // l2 kicks, l3 takes it: a pass of the left.
  text += show(1, -10, 0, 0.5, 0, {{'l', 2, KICKED, -10, 0, 1}, {'l', 3, STAND, 0, 0}, {'r', 4, STAND, 5, 5}});
  text += show(3, 0, 0, 0.5, 0, {{'l', 2, STAND, -10, 0, 1}, {'l', 3, KICKED, 0, 0, 1}, {'r', 4, STAND, 5, 5}});
  // r4 intercepts and dribbles: no pass for anybody.
  text += show(5, 5, 5, 0.5, 0, {{'l', 2, STAND, -10, 0, 1}, {'l', 3, STAND, 0, 0, 1}, {'r', 4, KICKED, 5, 5, 1}});
  text += show(7, 6, 5, 0.5, 0, {{'l', 2, STAND, -10, 0, 1}, {'l', 3, STAND, 0, 0, 1}, {'r', 4, KICKED, 6, 5, 2}});
  // A failed kick of l3 is no touch; r5 takes r4's ball: a pass of the right.
  text += show(9, 7, 5, 0.5, 0,
               {{'l', 2, STAND, -10, 0, 1}, {'l', 3, 0x7, 0, 0, 2}, {'r', 4, STAND, 6, 5, 2},
                {'r', 5, KICKED, 7, 5, 1}});
  // r5 kicks out: the kick-in of l2 goes to l3 (a pass), l3 kicks, the ball
  // goes in: l2's kick after the kick-off is no pass from l3.
  text += show(11, 8, 5, 0.5, 0, {{'r', 5, KICKED, 8, 5, 2}});
  text += "(playmode 12 kick_in_l)\n";
  text += show(12, 30, 34, 0, 0, {{'l', 2, STAND, 30, 34, 1}, {'r', 5, STAND, 8, 5, 2}});
  text += show(13, 30, 34, 0, -1, {{'l', 2, KICKED, 30, 34, 2}});
  text += "(playmode 14 play_on)\n";
  text += show(15, 30, 30, 0, -1, {{'l', 3, KICKED, 30, 30, 3}});
  text += "(playmode 16 goal_l)\n";
  text += show(16, 53, 0, 0, 0, {{'l', 3, STAND, 30, 30, 3}});
  text += "(playmode 17 kick_off_r)\n";
  text += show(17, 0, 0, 0, 0, {{'l', 2, KICKED, 0, 0, 3}});
  // r6 kicks back to its goalie, who catches: a pass of the right.
  text += "(playmode 18 play_on)\n";
  text += show(18, -40, 0, 1, 0, {{'r', 6, KICKED, 40, 0, 1}});
  text += show(20, -48, 0, 0, 0, {{'r', 1, 0x19, 48, 0, 0, 1}});
  text += "(playmode 20 goalie_catch_ball_r)\n";
  text += show(20, -48, 0, 0, 0, {{'r', 1, 0x19, 48, 0, 0, 1}});
  // A failed catch and a failed tackle touch nothing.
  text += show(21, -48, 0, 0, 0, {{'r', 1, 0x39, 48, 0, 0, 2}, {'l', 9, 0x2001, 0, 0, 0, 0, 1}});

  MatchFigures const figures = MatchFigures::of(GameLog::parse(text));
  EXPECT_EQ(figures.side('l').passes, 2);
  EXPECT_EQ(figures.side('r').passes, 2);
  EXPECT_EQ(figures.side('l').kicks, 5);
  EXPECT_EQ(figures.side('r').kicks, 5);
}

TEST(MatchFigures, ShotsAreKicksThatRollOverTheGoalLineBetweenThePosts) {
  struct Case {
    char side;
    double x, y, vx, vy;
    bool shot;
  };
  std::vector<Case> const cases{
      {'l', 40, 0, 2.0, 0.1, true},     // straight at the goal, far enough
      {'l', 40, 0, 0.5, 0.0, false},    // stops 8.3 m on, short of the line
      {'l', 40, 0, 1.0, 1.0, false},    // crosses the line 12.5 m wide
      {'l', 40, 6, 2.0, 0.0, true},     // inside the post
      {'l', 40, 8, 2.0, 0.0, false},    // outside the post
      {'l', 40, 0, -2.0, 0.0, false},   // back toward the own goal
      {'r', -40, 0, -2.0, 0.0, true},   // the right side attacks x = -52.5
      {'r', -40, 0, 2.0, 0.0, false},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(std::string(1, c.side) + " " + std::to_string(c.x) + "," + std::to_string(c.y) + " " +
                 std::to_string(c.vx) + "," + std::to_string(c.vy));
    std::string const text =
        "(playmode 1 play_on)\n" + show(5, c.x, c.y, c.vx, c.vy, {{c.side, 9, KICKED, c.x, c.y, 1}});
    MatchFigures const figures = MatchFigures::of(GameLog::parse(text));
    EXPECT_EQ(figures.side(c.side).shots, c.shot ? 1 : 0);
    EXPECT_EQ(figures.side(c.side).kicks, 1);
  }
}

TEST(MatchFigures, GoalieOutCountsCyclesBesideThePostsWithTheBallInTheArea) {
  constexpr unsigned GOALIE = 0x9;
  struct Case {
    char side;
    double bx, by;   // ball
    double gx, gy;   // that side's goalie
    int tested, out;
  };
  std::vector<Case> const cases{
      {'l', -47, 12, -50, 10, 1, 1},   // ball in the area, goalie beyond the post
      {'l', -47, 12, -50, 6, 1, 0},    // goalie inside the posts
      {'l', -47, 12, -50, -7.5, 1, 1}, // beyond the other post
      {'l', -47, 12, -47, 10.5, 0, 0}, // goalie within 2 m of the ball
      {'l', -30, 12, -50, 10, 0, 0},   // ball outside the area
      {'l', -47, 22, -50, 10, 0, 0},   // ball beside the area
      {'l', 47, 12, 50, 10, 0, 0},     // ball in the other area
      {'r', 47, -12, 50, -10, 1, 1},   // the right side's area is at x = 52.5
      {'r', 47, -12, 50, 0, 1, 0},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(std::string(1, c.side) + " ball " + std::to_string(c.bx) + "," + std::to_string(c.by) +
                 " goalie " + std::to_string(c.gx) + "," + std::to_string(c.gy));
    char const other = c.side == 'l' ? 'r' : 'l';
    // The other side's goalie stands in the middle of its goal, a field player beyond the post.
    double const otherGoalX = c.side == 'l' ? 50 : -50;
    std::string const text = "(playmode 1 play_on)\n" +
                             show(5, c.bx, c.by, 0, 0,
                                  {{c.side, 1, GOALIE, c.gx, c.gy}, {other, 1, GOALIE, otherGoalX, 0},
                                   {c.side, 2, STAND, c.gx, 15}});
    MatchFigures const figures = MatchFigures::of(GameLog::parse(text));
    EXPECT_EQ(figures.side(c.side).goalieTested, c.tested);
    EXPECT_EQ(figures.side(c.side).goalieOut, c.out);
    EXPECT_EQ(figures.side(other).goalieOut, 0);
  }
  // Matches add up.
  MatchFigures sum = MatchFigures::of(GameLog::parse("(playmode 1 play_on)\n" +
                                                     show(5, -47, 12, 0, 0, {{'l', 1, GOALIE, -50, 10}})));
  sum += sum;
  EXPECT_EQ(sum.side('l').goalieTested, 2);
  EXPECT_EQ(sum.side('l').goalieOut, 2);
  // Only play_on cycles count.
  std::string const stopped = "(playmode 1 free_kick_r)\n" + show(5, -47, 12, 0, 0, {{'l', 1, GOALIE, -50, 10}});
  EXPECT_EQ(MatchFigures::of(GameLog::parse(stopped)).side('l').goalieTested, 0);
}

TEST(MatchFigures, PossessionAndHalvesCountPlayOnCyclesOnceAndAddUp) {
  std::string text = "(team 1 A B 2 1)\n(playmode 1 play_on)\n";
  // The left player is nearer in two cycles, the right one in one.
  text += show(1, -10, 0, 0, 0, {{'l', 2, STAND, -9, 0}, {'r', 3, STAND, 20, 0}});
  text += show(2, -5, 0, 0, 0, {{'l', 2, STAND, -5, 1}, {'r', 3, STAND, 20, 0}});
  text += show(3, 10, 0, 0, 0, {{'l', 2, STAND, -5, 1}, {'r', 3, STAND, 11, 0}});
  // Stoppage: its sub-cycles repeat cycle 3 and count for nothing.
  text += "(playmode 3 foul_charge_l)\n";
  text += show(3, 10, 0, 0, 0, {{'l', 2, STAND, 10, 0}, {'r', 3, STAND, 11, 0}});
  text += show(3, 10, 0, 0, 0, {{'l', 2, STAND, 10, 0}, {'r', 3, STAND, 11, 0}});
  MatchFigures figures = MatchFigures::of(GameLog::parse(text));
  EXPECT_EQ(figures.playOnCycles(), 3);
  EXPECT_EQ(figures.side('l').possession, 2);
  EXPECT_EQ(figures.side('r').possession, 1);
  EXPECT_EQ(figures.side('l').ownHalf, 2);
  EXPECT_EQ(figures.side('r').ownHalf, 1);
  EXPECT_EQ(figures.side('l').goals, 2);
  EXPECT_EQ(figures.side('r').goals, 1);
  EXPECT_NEAR(figures.percentOfPlay(figures.side('l').possession), 66.67, 0.01);

  figures += figures;
  EXPECT_EQ(figures.matches(), 2);
  EXPECT_EQ(figures.playOnCycles(), 6);
  EXPECT_EQ(figures.side('l').goals, 4);
  EXPECT_EQ(figures.side('r').possession, 2);
  EXPECT_DOUBLE_EQ(MatchFigures().percentOfPlay(5), 0.0);
}

TEST(CycleCpuRecord, WritesReadsAndMergesPlayersCycles) {
  CycleCpuRecord::Players const players{{"ours/player-1", {0.5, 1.25}}, {"opp/player-10", {}}};
  CycleCpuRecord const record = CycleCpuRecord::parse(CycleCpuRecord::text(players));
  EXPECT_EQ(record.players(), players);
  EXPECT_EQ(record.unreadLines(), 0);

  CycleCpuRecord merged = CycleCpuRecord::parse("ours/player-1 0.1\n\nours/player-1 0.2\n");
  merged += record;
  EXPECT_EQ(merged.players().at("ours/player-1"), (std::vector<double>{0.1, 0.2, 0.5, 1.25}));

  for (char const* bad : {"p 1 x", "p -1", "p nan", "p inf", "p 1e999", "p 0.5abc"}) {
    CycleCpuRecord const read = CycleCpuRecord::parse(std::string(bad) + "\nq 2\n");
    EXPECT_EQ(read.unreadLines(), 1) << bad;
    EXPECT_EQ(read.players().count("p"), 0u) << bad;
    EXPECT_EQ(read.players().at("q"), std::vector<double>{2.0}) << bad;
  }
}
