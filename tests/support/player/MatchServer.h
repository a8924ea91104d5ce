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
class MatchServer {
public:
  using Millis = std::chrono::milliseconds;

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
  testing::AssertionResult admit(std::size_t count, Seating const& seating, std::string const& mode,
                                 Millis deadline);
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

  std::vector<Client>& clients() { return clients_; }
  // What admit sends after the init reply; a test may change it before.
  std::vector<std::string> parameters = serverParameters();
  Client* clientWithNumber(int number);

private:
  void send(Client const& client, std::string const& text);
  // Files one datagram under its client; false when it came from none.
  bool take(FakeServer::Datagram const& datagram);

  FakeServer& server_;
  std::vector<Client> clients_;
  int cycleIndex_ = -1;
};


#endif
