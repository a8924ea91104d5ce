#ifndef KIV_TESTS_PLAYER_MATCHSERVER_H
#define KIV_TESTS_PLAYER_MATCHSERVER_H

#include "support/CommandText.h"
#include "support/FakeServer.h"

#include <gtest/gtest.h>
#include <netinet/in.h>

#include <chrono>
#include <functional>
#include <string>
#include <utility>
#include <vector>

// A point or a direction in a team's own frame: the team plays toward +x,
// +y lies on its left; directions in degrees from +x toward +y.
struct Point {
  double x;
  double y;
};

// One player on the field, in the frame of the team under test.
struct PlacedPlayer {
  bool ownTeam;
  int number;
  Point pos;
  double bodyDir = 0.0;
  bool goalie = false;
  Point vel{0.0, 0.0};
};

// What the server's full state tells in one cycle, in the frame of the team
// under test. In playMode "{own}" and "{opp}" stand for the sides' letters.
struct FieldState {
  std::string playMode;
  Point ball{0.0, 0.0};
  Point ballVel{0.0, 0.0};
  std::vector<PlacedPlayer> players;
};

char otherSide(char side);
// "kick_off_{own}" as side 'r' sees it: "kick_off_r".
std::string sidedText(std::string text, char side);

// The command counters and the view mode the server reports back to a client,
// kept from what the client sent.
struct CommandCounts {
  int kick = 0, dash = 0, turn = 0, say = 0, turnNeck = 0, catchBall = 0, move = 0, changeView = 0;
  int tackle = 0, arm = 0, focus = 0;
  std::string viewQuality = "high";
  std::string viewWidth = "normal";
  std::string focusTarget = "none";  // "l 7" after "(attentionto our 7)" of a left player
  char side = 'l';                   // the client's side
  void count(std::string const& command);
};

std::string senseBodyText(int time, CommandCounts const& counts);
// The full state of `state` for a client on `side` (server frame, server directions).
std::string fullStateText(FieldState const& state, char side, int time, CommandCounts const& counts);

// The recorded parameter messages of a real synchronous server, with full
// state for both sides.
std::vector<std::string> const& serverParameters();

// The scripted synchronous server for whole players: admits clients in
// arrival order, sends each the recorded parameters of a real server (full
// state granted to both sides), then runs cycles of hear, sense_body,
// fullstate and think, and records what every client sent between a think
// and its done.
//
// With a coach's server attached, the team's online coach plays in every
// cycle first: the referee's texts, a see_global of the same field and
// "(think)", up to its "(done)"; every "(say (freeform \"T\"))" of that cycle
// reaches each player as "(hear <time> online_coach_<side> (freeform \"T\"))"
// before its sense_body. "(team_names)" is answered at once; receipts of says
// and type changes are the test's to send (sendToCoach).
class MatchServer {
public:
  using Millis = std::chrono::milliseconds;

  struct Coach {
    sockaddr_in address{};
    char side = 'l';
    bool admitted = false;
    std::vector<std::vector<std::string>> cycles;  // commands of each cycle (its "(done)" left out)
    std::vector<std::string> says;                 // the texts of all its freeform says, in order
    int done = -1;
    bool bye = false;  // it ended, at time_over for instance
  };

  struct Client {
    sockaddr_in address{};
    std::string init;  // its init datagram
    char side = 'l';
    int number = 0;
    CommandCounts counts;
    std::vector<std::vector<std::string>> cycles;  // commands of each cycle, in order
    std::vector<std::string> sent;                 // every datagram after the init
    bool synchSee = false;
    bool bye = false;
    int done = -1;  // the last cycle answered with "(done)"
  };

  explicit MatchServer(FakeServer& server) : server_(server) {}

  // Side and uniform number for a player, from its init datagram.
  using Seating = std::function<std::pair<char, int>(std::string const& init)>;

  // Takes `count` "(init" datagrams in arrival order and answers each from
  // the Reply socket with "(init <side> <number> <mode>)" and the parameters.
  // With `keepAwake`, the clients already admitted get a sense_body every
  // second meanwhile, as a server sends them (for players that stay in their
  // start-up wait, which ends after 3 s without a message).
  testing::AssertionResult admit(std::size_t count, Seating const& seating, std::string const& mode,
                                 Millis deadline, bool keepAwake = false);
  // Waits until every client's timer has started (its "(synch_see)", answered
  // with "(ok synch_see)"); the receipt is repeated every second to the
  // clients already running, so that none falls silent meanwhile.
  testing::AssertionResult awaitTimers(Millis deadline);
  // One cycle at `time`: to every client the referee's texts (each
  // "(hear <time> referee <text>)" with the sides resolved, sent first as the
  // server does), its sense_body, its full state and "(think)"; then waits
  // until each client still playing has sent "(done)".
  testing::AssertionResult cycle(int time, std::function<FieldState(Client const&)> const& state,
                                 std::vector<std::string> const& refereeTexts, Millis deadline);
  // Waits until every client has sent "(bye)".
  testing::AssertionResult awaitBye(Millis deadline);

  // The coach's scripted server; from now on every cycle starts with the coach.
  void attachCoach(FakeServer& coachServer) { coachServer_ = &coachServer; }
  // Takes the coach's "(init", answers "(init <side> ok)" and the recorded
  // parameters of a synchronous server (synch/coach.txt: server_param,
  // player_param, 18 player_type) and waits for its "(eye on)".
  testing::AssertionResult admitCoach(char side, Millis deadline);
  void sendToCoach(std::string const& text);
  Coach const& coach() const { return coach_; }

  std::vector<Client>& clients() { return clients_; }
  // What admit sends after the init reply; a test may change it before.
  std::vector<std::string> parameters = serverParameters();
  Client* clientWithNumber(int number);

private:
  void send(Client const& client, std::string const& text);
  // Files one datagram under its client; false when it came from none.
  bool take(FakeServer::Datagram const& datagram);
  // The coach's part of a cycle; the texts it said go to `says`.
  testing::AssertionResult coachCycle(int time, FieldState const& state, std::vector<std::string> const& refereeTexts,
                                      Millis deadline, std::vector<std::string>& says);
  void takeFromCoach(std::string const& text);
  // A player whose timer runs ends after 3 s without a message: while others
  // keep the server waiting, it hears the receipt of its synch_see every second.
  void keepCyclingClientsAwake(std::chrono::steady_clock::time_point& next);

  FakeServer& server_;
  std::vector<Client> clients_;
  int cycleIndex_ = -1;
  FakeServer* coachServer_ = nullptr;
  Coach coach_;
};

// The global view the online coach on `side` gets of `state` (server frame and directions).
std::string seeGlobalText(FieldState const& state, char side, int time);

#endif
