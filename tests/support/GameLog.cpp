/*
 * Turns game log text into shows, team names, scores and two server parameters. The text is taken
 * line by line, and the start of a line picks its reader; lines with another start are passed over
 * without being counted as unread. Order matters: a show takes the play mode of the last playmode
 * line read before it, and a later team line replaces the names and scores of an earlier one.
 */
#include "support/GameLog.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

namespace {

// The end of the parenthesised group that starts at `open` (a '('), or npos.
std::size_t groupEnd(std::string const& text, std::size_t open) {
  // In "((b) 1 2)" with `open` 0 the depth goes 1, 2, 1, 0, so the result is 8, the index of the
  // last character.
  int depth = 0;
  for (std::size_t i = open; i < text.size(); ++i) {
    if (text[i] == '(') ++depth;
    if (text[i] == ')' && --depth == 0) return i;
  }
  return std::string::npos;
}

bool isFiniteNumber(double value) { return std::isfinite(value); }

// Whitespace-separated integers after "(c " in `group`; empty when there is none.
std::vector<int> counters(std::string const& group) {
  std::vector<int> values;
  std::size_t const at = group.find("(c ");
  if (at == std::string::npos) return values;
  // The 3 skips "(c ". The closing parenthesis ends the list, since strtol then consumes nothing;
  // a value below 0 or above 1000000 cuts it there, which also keeps the cast to int in range.
  char const* cursor = group.c_str() + at + 3;
  while (true) {
    char* end = nullptr;
    long const value = std::strtol(cursor, &end, 10);
    if (end == cursor || value < 0 || value > 1000000) break;
    values.push_back(static_cast<int>(value));
    cursor = end;
  }
  return values;
}

// "((l 7) TYPE STATE X Y ..." up to its closing parenthesis.
bool readPlayer(std::string const& group, GameLog::Player& player) {
  char side = 0;
  int number = 0;
  int type = 0;
  unsigned state = 0;
  double x = 0.0, y = 0.0;
  if (std::sscanf(group.c_str(), "((%c %d) %d %x %lf %lf", &side, &number, &type, &state, &x, &y) != 6) return false;
  if ((side != 'l' && side != 'r') || number < 1 || number > 11 || !isFiniteNumber(x) || !isFiniteNumber(y)) return false;
  std::vector<int> const counts = counters(group);
  // TACKLE is the ninth counter, index 8, so a shorter list is refused before it is indexed.
  // `player` stays untouched until every check has passed.
  if (counts.size() < 9) return false;
  player.side = side;
  player.number = number;
  player.state = state;
  player.x = x;
  player.y = y;
  player.kicks = counts[0];
  player.catches = counts[3];
  player.tackles = counts[8];
  return true;
}

// The number after "(NAME " in a server_param line, or `fallback`.
double parameter(std::string const& line, std::string const& name, double fallback) {
  // The parenthesis and the space make the match cover the whole name. In "(goal_width 14.02)" the
  // number starts at 10 + 2 = 12.
  std::size_t const at = line.find("(" + name + " ");
  if (at == std::string::npos) return fallback;
  char* end = nullptr;
  char const* start = line.c_str() + at + name.size() + 2;
  double const value = std::strtod(start, &end);
  return end != start && isFiniteNumber(value) ? value : fallback;
}

}  // namespace

GameLog GameLog::read(std::string const& path) {
  // A file that cannot be opened reads as empty text and so gives a log without shows.
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return parse(text.str());
}

GameLog GameLog::parse(std::string const& text) {
  GameLog log;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) log.readLine(line);
  return log;
}

void GameLog::readLine(std::string const& line) {
  if (line.rfind("(show ", 0) == 0) {
    if (!readShow(line)) ++unreadLines_;
  } else if (line.rfind("(playmode ", 0) == 0) {
    char mode[64] = {0};
    int cycle = 0;
    if (std::sscanf(line.c_str(), "(playmode %d %63[a-z_0-9])", &cycle, mode) == 2) {
      playMode_ = mode;
    } else {
      ++unreadLines_;
    }
  } else if (line.rfind("(team ", 0) == 0) {
    char left[64] = {0};
    char right[64] = {0};
    int cycle = 0, scoreLeft = 0, scoreRight = 0;
    if (std::sscanf(line.c_str(), "(team %d %63s %63s %d %d)", &cycle, left, right, &scoreLeft, &scoreRight) == 5 &&
        scoreLeft >= 0 && scoreRight >= 0) {
      teamLeft_ = left;
      teamRight_ = right;
      scoreLeft_ = scoreLeft;
      scoreRight_ = scoreRight;
    } else {
      ++unreadLines_;
    }
  } else if (line.rfind("(server_param ", 0) == 0) {
    readServerParam(line);
  }
}

void GameLog::readServerParam(std::string const& line) {
  // Passing the present value as the fallback keeps it when the line lacks the parameter.
  ballDecay_ = parameter(line, "ball_decay", ballDecay_);
  goalWidth_ = parameter(line, "goal_width", goalWidth_);
}

bool GameLog::readShow(std::string const& line) {
  Show show;
  show.playMode = playMode_;
  if (std::sscanf(line.c_str(), "(show %d ((b) %lf %lf %lf %lf)", &show.cycle, &show.ball.x, &show.ball.y,
                  &show.ball.vx, &show.ball.vy) != 5 ||
      show.cycle < 0 || !isFiniteNumber(show.ball.x) || !isFiniteNumber(show.ball.y) || !isFiniteNumber(show.ball.vx) ||
      !isFiniteNumber(show.ball.vy)) {
    return false;
  }
  // The search resumes at end + 1, just behind the group, so a "((" nested inside it is not taken
  // for a player. An unclosed group stops the loop, and the show keeps the players read before it.
  for (std::size_t at = line.find("(("); at != std::string::npos; at = line.find("((", at + 2)) {
    std::size_t const end = groupEnd(line, at);
    if (end == std::string::npos) break;
    Player player;
    if (line.compare(at, 4, "((b)") != 0 && readPlayer(line.substr(at, end - at + 1), player)) {
      show.players.push_back(player);
    }
    at = end - 1;
  }
  shows_.push_back(show);
  return true;
}
