/*
 * Turns the server's command log into steps, client commands and referee calls, and answers
 * questions about a match from them. parse() sorts the stamped lines into the three containers,
 * and the queries only read them. gameSteps() cuts the steps down to the span between kickOff()
 * and timeOver(), and faultsOf() walks that span with the help of countIn() and lastAnswerOf().
 * Steps and calls stay in the order they were read, so several queries rely on a log in time
 * order.
 */
#include "tests/realserver/ServerCommandLog.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>

namespace {

// Accepts only digits, one comma and digits before the first tab; parse() skips every other line.
// "120,0\tRecv" has its comma at 3 and its tab at 5, which gives cycle 120, sub 0 and textStart 6.
// On false neither output has been changed.
bool readStep(std::string const& line, ServerCommandLog::Step& step, std::size_t& textStart) {
  std::size_t const comma = line.find(',');
  std::size_t const tab = line.find('\t');
  if (comma == std::string::npos || tab == std::string::npos || comma > tab || comma == 0) return false;
  for (std::size_t i = 0; i < tab; ++i) {
    if (i != comma && (line[i] < '0' || line[i] > '9')) return false;
  }
  if (comma + 1 == tab) return false;
  step.cycle = std::atoi(line.substr(0, comma).c_str());
  step.sub = std::atoi(line.substr(comma + 1, tab - comma - 1).c_str());
  textStart = tab + 1;
  return true;
}

// The name runs up to the first space or parenthesis: "(dash 100)" gives "dash", "(done)" gives
// "done". The command must not be empty, since substr(1) would throw.
std::string commandName(std::string const& command) {
  std::size_t end = 1;
  while (end < command.size() && command[end] != ' ' && command[end] != '(' && command[end] != ')') ++end;
  return command.substr(1, end - 1);
}

}  // namespace

ServerCommandLog ServerCommandLog::read(std::string const& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  // A file that cannot be opened adds no text, so the result is an empty log, not an error.
  text << in.rdbuf();
  return parse(text.str());
}

ServerCommandLog ServerCommandLog::parse(std::string const& text) {
  ServerCommandLog log;
  std::istringstream lines(text);
  std::string line;
  std::string const received = "Recv ";
  std::string const referee = "(referee ";
  while (std::getline(lines, line)) {
    Step step;
    std::size_t start = 0;
    if (!readStep(line, step, start)) continue;
    std::string const rest = line.substr(start);
    if (rest.compare(0, received.size(), received) == 0) {
      // Comparing with the last step alone drops repeats as long as equal stamps stand next to
      // each other.
      if (log.steps_.empty() || !(log.steps_.back() == step)) log.steps_.push_back(step);
      std::size_t const colon = rest.find(": ");
      if (colon == std::string::npos) continue;
      std::string const client = rest.substr(received.size(), colon - received.size());
      // The entry is made even when the datagram holds no command, so such a client still appears
      // in clients().
      std::vector<std::string>& commands = log.commands_[client][step];
      for (std::string const& command : commandsOf(rest.substr(colon + 2))) commands.push_back(command);
    } else if (rest.compare(0, referee.size(), referee) == 0) {
      std::size_t const close = rest.find(')');
      if (close == std::string::npos) continue;
      log.calls_.push_back({step, rest.substr(referee.size(), close - referee.size())});
    }
  }
  return log;
}

// Cuts out the top-level groups: (say (freeform "a)")) is one command, because depth falls to 0
// only at the last parenthesis and the quoted one is not counted. Text between groups and a group
// that is never closed are dropped.
std::vector<std::string> ServerCommandLog::commandsOf(std::string const& datagram) {
  std::vector<std::string> commands;
  int depth = 0;
  bool quoted = false;
  std::size_t start = 0;
  for (std::size_t i = 0; i < datagram.size(); ++i) {
    char const c = datagram[i];
    if (c == '"') quoted = !quoted;
    if (quoted) continue;
    if (c == '(') {
      if (depth == 0) start = i;
      ++depth;
    } else if (c == ')' && depth > 0) {
      --depth;
      if (depth == 0) commands.push_back(datagram.substr(start, i - start + 1));
    }
  }
  return commands;
}

bool ServerCommandLog::isBodyCommand(std::string const& command) {
  static std::set<std::string> const body{"dash", "turn", "kick", "tackle", "catch", "move"};
  return body.count(commandName(command)) != 0;
}

std::vector<std::string> ServerCommandLog::clients() const {
  std::vector<std::string> names;
  for (auto const& entry : commands_) names.push_back(entry.first);
  return names;
}

std::optional<ServerCommandLog::Step> ServerCommandLog::kickOff() const {
  for (RefereeCall const& call : calls_) {
    if (call.word == "kick_off_l" || call.word == "kick_off_r") return call.step;
  }
  return std::nullopt;
}

std::optional<ServerCommandLog::Step> ServerCommandLog::timeOver() const {
  for (RefereeCall const& call : calls_) {
    if (call.word == "time_over") return call.step;
  }
  return std::nullopt;
}

std::vector<ServerCommandLog::Step> ServerCommandLog::gameSteps() const {
  std::vector<Step> game;
  std::optional<Step> const first = kickOff();
  std::optional<Step> const last = timeOver();
  if (!first || !last) return game;
  for (Step const& step : steps_) {
    if (!(step < *first) && step < *last) game.push_back(step);
  }
  return game;
}

std::vector<int> ServerCommandLog::missingCycles() const {
  std::vector<int> missing;
  std::optional<Step> const first = kickOff();
  std::optional<Step> const last = timeOver();
  if (!first || !last) return missing;
  std::set<int> seen;
  // One datagram in any sub-cycle is enough for the whole cycle to count as seen.
  for (Step const& step : steps_) seen.insert(step.cycle);
  for (int cycle = first->cycle; cycle < last->cycle; ++cycle) {
    if (seen.count(cycle) == 0) missing.push_back(cycle);
  }
  return missing;
}

ServerCommandLog::StepCount ServerCommandLog::countIn(std::string const& client, Step const& step) const {
  StepCount count;
  auto const found = commands_.find(client);
  if (found == commands_.end()) return count;
  auto const inStep = found->second.find(step);
  if (inStep == found->second.end()) return count;
  // Body commands count as acting too: "(turn 10)(dash 50)(done)" gives done 1, acting 2, body 2.
  for (std::string const& command : inStep->second) {
    if (command == "(done)") {
      ++count.done;
    } else {
      ++count.acting;
    }
    if (isBodyCommand(command)) ++count.body;
  }
  return count;
}

std::optional<ServerCommandLog::Step> ServerCommandLog::lastAnswerOf(std::string const& client) const {
  auto const found = commands_.find(client);
  if (found == commands_.end()) return std::nullopt;
  // The map is sorted by step, so walking it backwards meets the latest (done) first.
  for (auto step = found->second.rbegin(); step != found->second.rend(); ++step) {
    for (std::string const& command : step->second) {
      if (command == "(done)") return step->first;
    }
  }
  return std::nullopt;
}

ServerCommandLog::PlayerFaults ServerCommandLog::faultsOf(std::string const& client) const {
  PlayerFaults faults;
  std::vector<Step> const game = gameSteps();
  // Tells a step answered late from one never answered: after the last (done), or without any, no
  // step counts as passed over and each is judged as it stands.
  std::optional<Step> const lastAnswer = lastAnswerOf(client);
  // Whether the player may still be answering an older step than the server's;
  // the step before the kick-off counts as well (its late answer meets the first).
  bool behind = false;
  if (!game.empty() && lastAnswer) {
    // The binary search needs steps_ in ascending order. It finds the first game step, whose
    // predecessor, if there is one, shows whether the player enters the game still owing an
    // answer.
    auto const first = std::lower_bound(steps_.begin(), steps_.end(), game.front());
    behind = first != steps_.begin() && countIn(client, *std::prev(first)).done == 0;
  }
  // Example with 0, 1, 2 and 1 (done) in four steps: the first is passed over, the second is
  // skipped as its successor, the third is skipped because two answers meet there and clears
  // behind, and the fourth is judged again.
  for (std::size_t i = 0; i < game.size(); ++i) {
    StepCount const count = countIn(client, game[i]);
    // A synchronous server only leaves a step without the player's (done)
    // when it stepped past the late player; its answer comes in a later step.
    if (count.done == 0 && lastAnswer && game[i] < *lastAnswer) {
      faults.passedOver.push_back(game[i]);
      behind = true;
      continue;
    }
    // Right after such a step the late answer (or the rest of it) arrives;
    // a late answer and the next one may meet in one step, up to when the
    // player has caught up.
    bool const afterPassedOver = !faults.passedOver.empty() && i > 0 && faults.passedOver.back() == game[i - 1];
    bool const catchingUp = behind && count.done >= 2;
    // Cleared only after catchingUp has read it, so that the step where the answers meet is itself
    // left out.
    if (count.done >= 2) behind = false;
    if (afterPassedOver || catchingUp) continue;
    if (count.acting == 0) faults.silent.push_back(game[i]);
    if (count.body > 1) faults.twoBodyCommands.push_back(game[i]);
  }
  return faults;
}

int ServerCommandLog::goals(char side) const {
  std::string const prefix = std::string("goal_") + side + "_";
  int goals = 0;
  for (RefereeCall const& call : calls_) {
    if (call.word.compare(0, prefix.size(), prefix) == 0) {
      // The number follows the prefix: "goal_r_2" gives 2 for side 'r'. Without a goal call the
      // result stays 0.
      goals = std::max(goals, std::atoi(call.word.c_str() + prefix.size()));
    }
  }
  return goals;
}

std::string ServerCommandLog::playModeAt(int cycle) const {
  std::string mode = "before_kick_off";
  for (RefereeCall const& call : calls_) {
    // Stopping at the first later call needs calls_ in cycle order. Sub-cycles are ignored, so the
    // last call within the cycle wins.
    if (call.step.cycle > cycle) break;
    mode = call.word;
  }
  return mode;
}
