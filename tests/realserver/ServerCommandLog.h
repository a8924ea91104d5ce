#ifndef KIV_TESTS_REALSERVER_SERVERCOMMANDLOG_H
#define KIV_TESTS_REALSERVER_SERVERCOMMANDLOG_H

#include <map>
#include <optional>
#include <string>
#include <vector>

// The server's command log (rcssserver.rcl): every datagram a client sent,
// stamped with the step it arrived in, and the referee's calls:
//   "120,0\tRecv Velmora_7: (dash 100)"   "0,57\t(referee kick_off_l)"
// A step is the cycle and the stoppage sub-cycle; the game time stands still
// in stoppages, but each sub-cycle is one cycle of the players. A referee call
// that ends a stoppage is stamped one sub-cycle after its last one, which is
// no step: steps are the stamps of client datagrams.
class ServerCommandLog {
 public:
  struct Step {
    int cycle = 0;
    int sub = 0;
    bool operator<(Step const& other) const {
      return cycle != other.cycle ? cycle < other.cycle : sub < other.sub;
    }
    bool operator==(Step const& other) const { return cycle == other.cycle && sub == other.sub; }
  };
  struct RefereeCall {
    Step step;
    std::string word;  // kick_off_l, goal_r_2, play_on, ...
  };
  // What one player did wrong in the game: steps without any command besides
  // (done), steps with two body commands (dash, turn, kick, tackle, catch, move).
  // Steps the synchronous server passed over (no (done) of the player in the
  // step, one in a later step) are no fault of the player: they, the step
  // right after them, and the steps in which late answers meet the current
  // one until the player has caught up are left out of the other two lists.
  // A client that never sends (done) (real time) has no steps passed over.
  struct PlayerFaults {
    std::vector<Step> silent;
    std::vector<Step> twoBodyCommands;
    std::vector<Step> passedOver;
  };

  static ServerCommandLog parse(std::string const& text);
  static ServerCommandLog read(std::string const& path);

  // The commands of one datagram: "(turn 10)(dash 50)" gives both.
  static std::vector<std::string> commandsOf(std::string const& datagram);
  static bool isBodyCommand(std::string const& command);

  // Clients in the log ("Velmora_7"), sorted.
  std::vector<std::string> clients() const;
  std::vector<RefereeCall> const& refereeCalls() const { return calls_; }
  std::optional<Step> kickOff() const;   // the first kick_off_l or kick_off_r
  std::optional<Step> timeOver() const;  // the time_over call
  // Every step from kick-off up to, not including, time_over.
  std::vector<Step> gameSteps() const;
  // Cycles from kick-off to time_over that do not appear in the log at all.
  std::vector<int> missingCycles() const;
  PlayerFaults faultsOf(std::string const& client) const;
  // Goals of a side ('l' or 'r'): the highest count of its goal calls.
  int goals(char side) const;
  // The play mode in force during a cycle: the last referee call at or before it.
  std::string playModeAt(int cycle) const;

 private:
  struct StepCount {
    int done = 0;
    int acting = 0;
    int body = 0;
  };
  StepCount countIn(std::string const& client, Step const& step) const;
  // The last step (also after time_over) in which the client sent a (done).
  std::optional<Step> lastAnswerOf(std::string const& client) const;

  std::map<std::string, std::map<Step, std::vector<std::string>>> commands_;
  std::vector<Step> steps_;  // every stamp of a client datagram, in order, no repeats
  std::vector<RefereeCall> calls_;
};

#endif
