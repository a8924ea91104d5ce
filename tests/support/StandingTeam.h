#ifndef KIV_TESTS_STANDINGTEAM_H
#define KIV_TESTS_STANDINGTEAM_H

#include <netinet/in.h>

#include <atomic>
#include <chrono>
#include <string>
#include <vector>

// An opponent that does nothing: eleven clients join the server as one team
// (the goalie first), move to kick-off positions in their own half and then
// stand. In synchronous mode each answers every "(think)" with "(done)"; in
// real time it sends nothing more. A client leaves with "(bye)" when it hears
// time_over, when play() is stopped, or when the team is destroyed.
//
//   StandingTeam team("127.0.0.1", port, "Standing");
//   if (!team.join(std::chrono::seconds(10))) ... team.problem() ...
//   std::atomic<bool> stop{false};
//   team.play(stop, std::chrono::seconds(30));   // until time_over, stop or silence
//
// Each client takes its init reply only from the server's host and from then
// on talks to the port that reply came from; datagrams from anywhere else are
// dropped by its connected socket.
class StandingTeam {
 public:
  static constexpr int PLAYERS = 11;

  struct Position {
    double x;
    double y;
  };

  enum class End { TimeOver, Stopped, Silence, Failed };

  StandingTeam(std::string host, int port, std::string team);
  ~StandingTeam();
  StandingTeam(StandingTeam const&) = delete;
  StandingTeam& operator=(StandingTeam const&) = delete;

  // Every client has its init reply and has sent its move, each reply waited
  // for at most `timeout`. False, with problem() saying why, otherwise.
  bool join(std::chrono::milliseconds timeout);
  // Answers the server until every client has heard time_over, `stop` is set,
  // or no datagram has come for `silence`; then every client leaves.
  End play(std::atomic<bool> const& stop, std::chrono::milliseconds silence);
  // Sends "(bye)" from every client still in the game.
  void leave();

  std::string const& problem() const { return problem_; }
  char side() const { return side_; }
  // Uniform numbers from the init replies, in join order.
  std::vector<int> numbers() const;

  // Where player `number` (1 the goalie) stands, in the team's own frame
  // (own goal at x = -52.5): a 4-4-2 in the own half, out of the centre circle.
  static Position kickOffPosition(int number);

 private:
  struct Client {
    int fd = -1;
    int number = 0;
    bool inGame = false;
  };

  bool joinOne(Client& client, bool goalie, std::chrono::milliseconds timeout);
  bool send(Client const& client, std::string const& text, sockaddr_in const* to = nullptr);
  // One datagram's text (up to its NUL) from a client; false on none or error.
  bool receive(Client& client, std::string& text, sockaddr_in* from = nullptr);
  // What a client does with one datagram during play; true when it left.
  bool answer(Client& client, std::string const& text);

  std::string host_;
  int port_;
  std::string team_;
  sockaddr_in server_{};
  bool resolved_ = false;
  std::vector<Client> clients_;
  char side_ = '?';
  std::string problem_;
};

#endif
