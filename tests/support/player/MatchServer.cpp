/*
 * Plays the server's side of a synchronous match for player programs and an optional coach.
 * admit() seats the players, awaitTimers() waits for their (synch_see), and admitCoach() does the
 * coach's handshake; cycle() then sends one cycle and waits for the (done) answers. Player
 * datagrams pass through take(), which files them under their sender and updates the command
 * counts that the next sense_body and fullstate report. Field states are given in a team's own
 * frame, and the text builders turn them into the server's.
 */
#include "support/player/MatchServer.h"

#include "support/FixtureFile.h"
#include "support/FixturePath.h"

#include <arpa/inet.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <sstream>

namespace {

using Clock = std::chrono::steady_clock;

// A direction brought into [-180, 180).
double serverAngle(double degrees) {
  // 190 gives 370, then 10, then -170. fmod() keeps the sign, so -190 gives -10, which is lifted
  // to 350 and ends as 170. 180 itself becomes -180.
  double a = std::fmod(degrees + 180.0, 360.0);
  if (a < 0.0) a += 360.0;
  return a - 180.0;
}

// The own frame of `side` into the server's frame.
Point serverPoint(Point p, char side) { return side == 'l' ? Point{p.x, -p.y} : Point{-p.x, p.y}; }
// Follows from serverPoint(): flipping y negates an angle, flipping x takes it from 180. An own
// direction of 30 is -30 for the left side and 150 for the right.
double serverDirection(double ownDirection, char side) {
  return serverAngle(side == 'l' ? -ownDirection : 180.0 - ownDirection);
}

// The port must match too, since several players on one machine share the IP address.
bool sameAddress(sockaddr_in const& a, sockaddr_in const& b) {
  return a.sin_addr.s_addr == b.sin_addr.s_addr && a.sin_port == b.sin_port;
}

std::string refereeText(int time, std::string const& text, char side) {
  return "(hear " + std::to_string(time) + " referee " + sidedText(text, side) + ")";
}

std::string const TEAM = "Velmora";
std::string const OPPONENTS = "Opp";

// The recorded parameters of a synchronous server for the online coach.
std::vector<std::string> const& coachParameters() {
  // The recording is read once, at the first call; later calls return the same list.
  static std::vector<std::string> const parameters = [] {
    std::vector<std::string> messages;
    for (std::string const& message : FixtureFile::read(fixturePath("synch/coach.txt")).fromServer()) {
      if (message.rfind("(server_param", 0) == 0 || message.rfind("(player_", 0) == 0) messages.push_back(message);
    }
    return messages;
  }();
  return parameters;
}

std::string const SAY_HEAD = "(say (freeform \"";
std::string const SAY_TAIL = "\"))";

}  // namespace

char otherSide(char side) { return side == 'l' ? 'r' : 'l'; }

// For side 'r', "kick_off_{own}" becomes "kick_off_r" and "{opp}" becomes "l". Each search resumes
// where the letter was put; a letter cannot start a token, so the loop ends.
std::string sidedText(std::string text, char side) {
  for (auto const& [token, letter] : {std::pair<std::string, char>{"{own}", side}, {"{opp}", otherSide(side)}}) {
    for (std::size_t at = text.find(token); at != std::string::npos; at = text.find(token, at))
      text.replace(at, token.size(), 1, letter);
  }
  return text;
}

// The counts are running totals, as the sense_body reports them. A command of another kind changes
// nothing.
void CommandCounts::count(std::string const& command) {
  std::string const kind = commandKind(command);
  if (kind == "kick") ++kick;
  if (kind == "dash") ++dash;
  if (kind == "turn") ++turn;
  if (kind == "say") ++say;
  if (kind == "turn_neck") ++turnNeck;
  if (kind == "catch") ++catchBall;
  if (kind == "move") ++move;
  if (kind == "tackle") ++tackle;
  if (kind == "pointto") ++arm;
  if (kind == "attentionto") {
    ++focus;
    // Drops the brackets: "(attentionto our 7)" is read as "attentionto our 7".
    std::istringstream words(command.substr(1, command.find(')') - 1));
    std::string keyword, team, number;
    words >> keyword >> team >> number;
    // The command names a team relative to the player, the sense_body by side. For side 'l', "our
    // 7" becomes "l 7" and "opp 3" becomes "r 3". This needs side to be set before the first
    // command is counted.
    focusTarget = team == "off" ? "none" : std::string(1, team == "our" ? side : otherSide(side)) + " " + number;
  }
  if (kind == "change_view") {
    ++changeView;
    // The command gives the width first, then the quality. With a width alone, the second
    // extraction meets the end of the text and leaves viewQuality as it was.
    std::istringstream words(command.substr(1, command.find(')') - 1));
    std::string keyword;
    words >> keyword >> viewWidth >> viewQuality;
  }
}

// Only the time, the view mode, the focus target and the counts vary; stamina, speed and the rest
// are fixed, so commands have no physical effect here. The quality stands before the width, the
// reverse of change_view.
std::string senseBodyText(int time, CommandCounts const& c) {
  std::ostringstream text;
  text << "(sense_body " << time << " (view_mode " << c.viewQuality << " " << c.viewWidth
       << ") (stamina 8000 1) (speed 0 0) (head_angle 0) (kick " << c.kick << ") (dash " << c.dash << ") (turn "
       << c.turn << ") (say " << c.say << ") (turn_neck " << c.turnNeck << ") (catch " << c.catchBall << ") (move "
       << c.move << ") (change_view " << c.changeView
       << ") (arm (movable 0) (expires 0) (target 0 0) (count " << c.arm << ")) (focus (target " << c.focusTarget
       << ") (count " << c.focus << ")) (tackle (expires 0) (count " << c.tackle << ")) (collision none))";
  return text.str();
}

// The state is in the frame of the receiving side, so one situation needs a separate text for each
// side. Its players are copied because they are sorted below.
std::string fullStateText(FieldState const& state, char side, int time, CommandCounts const& c) {
  std::ostringstream text;
  Point const ball = serverPoint(state.ball, side);
  Point const ballVel = serverPoint(state.ballVel, side);
  text << "(fullstate " << time << " (pmode " << sidedText(state.playMode, side) << ") (vmode " << c.viewQuality << " "
       << c.viewWidth << ") (count " << c.kick << " " << c.dash << " " << c.turn << " " << c.catchBall << " " << c.move
       << " " << c.turnNeck << " " << c.changeView << " " << c.say
       << ") (arm (movable 0) (expires 0) (target 0 0) (count 0)) (score 0 0) ((b) " << ball.x << " " << ball.y << " "
       << ballVel.x << " " << ballVel.y << ")";
  std::vector<PlacedPlayer> players = state.players;
  // The server lists the left team first.
  std::stable_sort(players.begin(), players.end(), [side](PlacedPlayer const& a, PlacedPlayer const& b) {
    // True when a belongs to the left team and b does not. For side 'r' the left team is the
    // opponents, so they come first; the stable sort keeps the given order within each team.
    return (a.ownTeam == (side == 'l')) && !(b.ownTeam == (side == 'l'));
  });
  for (PlacedPlayer const& p : players) {
    Point const pos = serverPoint(p.pos, side);
    Point const vel = serverPoint(p.vel, side);
    text << " ((p " << (p.ownTeam ? side : otherSide(side)) << " " << p.number << " " << (p.goalie ? "g" : "0")
         << ") " << pos.x << " " << pos.y << " " << vel.x << " " << vel.y << " " << serverDirection(p.bodyDir, side)
         << " 0 (stamina 8000 1 1))";
  }
  text << ")";
  return text.str();
}

// Unlike fullStateText(), this names players by team name, not side letter, and keeps them in the
// given order. The names must be those that takeFromCoach() gives in its team_names answer, or the
// coach could not tell the teams apart.
std::string seeGlobalText(FieldState const& state, char side, int time) {
  std::ostringstream text;
  Point const ball = serverPoint(state.ball, side);
  Point const ballVel = serverPoint(state.ballVel, side);
  text << "(see_global " << time << " ((g r) 52.5 0) ((g l) -52.5 0) ((b) " << ball.x << " " << ball.y << " "
       << ballVel.x << " " << ballVel.y << ")";
  for (PlacedPlayer const& p : state.players) {
    Point const pos = serverPoint(p.pos, side);
    Point const vel = serverPoint(p.vel, side);
    text << " ((p \"" << (p.ownTeam ? TEAM : OPPONENTS) << "\" " << p.number << (p.goalie ? " goalie" : "") << ") "
         << pos.x << " " << pos.y << " " << vel.x << " " << vel.y << " " << serverDirection(p.bodyDir, side) << " 0)";
  }
  text << ")";
  return text.str();
}

std::vector<std::string> const& serverParameters() {
  static std::vector<std::string> const parameters = [] {
    std::vector<std::string> messages;
    for (std::string message : FixtureFile::read(fixturePath("synch/player-field.txt")).fromServer()) {
      if (message.rfind("(server_param", 0) == 0) {
        // Full state is switched on for the right side as well, because cycle() sends a fullstate
        // to players of both sides. A recording without this exact text passes unchanged.
        std::string const closed = "(fullstate_r 0)";
        std::size_t const at = message.find(closed);
        if (at != std::string::npos) message.replace(at, closed.size(), "(fullstate_r 1)");
      }
      if (message.rfind("(server_param", 0) == 0 || message.rfind("(player_", 0) == 0) messages.push_back(message);
    }
    return messages;
  }();
  return parameters;
}

// The first match in order of admission wins, whatever its side; null when nobody has the number.
MatchServer::Client* MatchServer::clientWithNumber(int number) {
  for (Client& client : clients_) {
    if (client.number == number) return &client;
  }
  return nullptr;
}

void MatchServer::send(Client const& client, std::string const& text) {
  server_.sendRawTo(client.address, text + std::string(1, '\0'), FakeServer::Channel::Reply);
}

// Returns false for an unknown sender, which is how admit() recognises a newcomer. The whole
// traffic goes into sent, but (done), (synch_see) and (bye) are kept out of the cycle's commands
// and the counts.
bool MatchServer::take(FakeServer::Datagram const& datagram) {
  for (Client& client : clients_) {
    if (!sameAddress(client.address, datagram.sender)) continue;
    std::string const& text = datagram.text;
    client.sent.push_back(text);
    if (text == "(done)") {
      // Marks the current cycle as answered; cycle() compares this with cycleIndex_ to see who is
      // still thinking.
      client.done = cycleIndex_;
    } else if (text == "(synch_see)") {
      client.synchSee = true;
      send(client, "(ok synch_see)");
    } else if (text == "(bye)") {
      client.bye = true;
    } else if (!client.cycles.empty()) {  // a client admitted after the first cycle has fewer
      client.cycles.back().push_back(text);
      client.counts.count(text);
    }
    return true;
  }
  return false;
}

// The deadline covers the admission of all players together, not each one. Clients admitted
// earlier count towards count, so a second call with a higher number adds players.
testing::AssertionResult MatchServer::admit(std::size_t count, Seating const& seating, std::string const& mode,
                                            Millis deadline, bool keepAwake) {
  Clock::time_point const until = Clock::now() + deadline;
  Clock::time_point nextSign = Clock::now() + Millis(1000);
  while (clients_.size() < count) {
    if (keepAwake && Clock::now() >= nextSign) {
      // Players already seated hear a sense_body of time 0 about once a second while the others
      // are still starting.
      for (Client const& client : clients_) send(client, senseBodyText(0, client.counts));
      nextSign = Clock::now() + Millis(1000);
    }
    Millis const left = std::chrono::duration_cast<Millis>(until - Clock::now());
    // With keepAwake the wait is cut to 100 ms so that the next sign goes out on time; otherwise
    // the whole remaining time can be spent in one wait.
    Millis const wait = keepAwake ? std::min(left, Millis(100)) : left;
    std::optional<FakeServer::Datagram> datagram = server_.next(wait.count() > 0 ? wait : Millis(0));
    // An empty wait counts as failure only once the deadline has passed.
    if (!datagram && Clock::now() < until) continue;
    if (!datagram) {
      return testing::AssertionFailure() << "only " << clients_.size() << " of " << count
                                         << " players sent their init";
    }
    // take() goes first, so an init repeated from a known address is filed with that client and
    // does not seat it twice. Other texts from strangers are dropped.
    if (take(*datagram) || datagram->text.rfind("(init ", 0) != 0) continue;
    Client client;
    client.address = datagram->sender;
    client.init = datagram->text;
    // The caller picks the side and number from the init text, so the seats need not depend on the
    // order of arrival.
    std::pair<char, int> const seat = seating(client.init);
    client.side = seat.first;
    client.number = seat.second;
    // The counts need the side to turn "our" and "opp" into side letters.
    client.counts.side = client.side;
    clients_.push_back(client);
    send(client, "(init " + std::string(1, client.side) + " " + std::to_string(client.number) + " " +
                     sidedText(mode, client.side) + ")");
    for (std::string const& parameter : parameters) send(client, parameter);
  }
  return testing::AssertionSuccess();
}

// Waits until every admitted client has sent (synch_see); with no clients it succeeds at once.
testing::AssertionResult MatchServer::awaitTimers(Millis deadline) {
  Clock::time_point const until = Clock::now() + deadline;
  auto const waiting = [this] {
    return std::count_if(clients_.begin(), clients_.end(), [](Client const& c) { return !c.synchSee; });
  };
  // A player whose timer runs ends after 3 s without a message; while the
  // others are still starting, it hears the receipt again every second.
  Clock::time_point nextReceipt = Clock::now() + Millis(1000);
  while (waiting() > 0) {
    if (Clock::now() >= until) return testing::AssertionFailure() << waiting() << " players never started their cycle";
    keepCyclingClientsAwake(nextReceipt);
    // Short waits bring the loop back in time to check the deadline and repeat the receipts.
    std::optional<FakeServer::Datagram> datagram = server_.next(Millis(100));
    if (datagram) take(*datagram);
  }
  return testing::AssertionSuccess();
}

// The deadline applies to each of the two waits, so the call can take up to twice as long.
testing::AssertionResult MatchServer::admitCoach(char side, Millis deadline) {
  if (coachServer_ == nullptr) return testing::AssertionFailure() << "no coach server attached";
  std::optional<FakeServer::Datagram> const init = coachServer_->waitFor(TextMatch::prefix("(init "), deadline);
  if (!init) return testing::AssertionFailure() << "the coach sent no init";
  // sendToCoach() uses this address, so it is set before the first reply.
  coach_.address = init->sender;
  coach_.side = side;
  sendToCoach("(init " + std::string(1, side) + " ok)");
  for (std::string const& parameter : coachParameters()) sendToCoach(parameter);
  if (!coachServer_->waitFor(TextMatch::prefix("(eye on)"), deadline)) {
    return testing::AssertionFailure() << "the coach did not switch its eye on";
  }
  // Set last: from here on cycle() includes the coach and waits for its answers, so a failed
  // handshake leaves the coach out.
  coach_.admitted = true;
  return testing::AssertionSuccess();
}

void MatchServer::sendToCoach(std::string const& text) {
  coachServer_->sendRawTo(coach_.address, text + std::string(1, '\0'), FakeServer::Channel::Reply);
}

// Needs an open entry in coach_.cycles, which coachCycle() adds before it receives anything.
void MatchServer::takeFromCoach(std::string const& text) {
  if (text == "(done)") {
    // The index of the newest cycle: with three cycles begun, done becomes 2.
    coach_.done = static_cast<int>(coach_.cycles.size()) - 1;
    return;
  }
  if (text == "(bye)") coach_.bye = true;
  coach_.cycles.back().push_back(text);
  if (text == "(team_names)") {
    char const opponentSide = otherSide(coach_.side);
    sendToCoach("(ok team_names (team " + std::string(1, coach_.side) + " " + TEAM + ") (team " +
                std::string(1, opponentSide) + " " + OPPONENTS + "))");
  }
  // The size test keeps head and tail from overlapping and leaves out an empty message. From (say
  // (freeform "abc")) the text abc is kept.
  bool const say = text.size() > SAY_HEAD.size() + SAY_TAIL.size() && text.rfind(SAY_HEAD, 0) == 0 &&
                   text.compare(text.size() - SAY_TAIL.size(), SAY_TAIL.size(), SAY_TAIL) == 0;
  if (say) coach_.says.push_back(text.substr(SAY_HEAD.size(), text.size() - SAY_HEAD.size() - SAY_TAIL.size()));
}

testing::AssertionResult MatchServer::coachCycle(int time, FieldState const& state,
                                                 std::vector<std::string> const& refereeTexts, Millis deadline,
                                                 std::vector<std::string>& says) {
  coach_.cycles.emplace_back();
  // With two texts from earlier cycles and one new, only the element at index 2 is handed back in
  // says.
  std::size_t const saidBefore = coach_.says.size();
  for (std::string const& text : refereeTexts) sendToCoach(refereeText(time, text, coach_.side));
  sendToCoach(seeGlobalText(state, coach_.side, time));
  // Goes last, because it asks the coach to answer what it has just been sent.
  sendToCoach("(think)");
  int const thisCycle = static_cast<int>(coach_.cycles.size()) - 1;
  Clock::time_point const until = Clock::now() + deadline;
  Clock::time_point nextReceipt = Clock::now() + Millis(1000);
  // A (bye) ends the wait as well, since no (done) need follow it.
  while (coach_.done < thisCycle && !coach_.bye) {
    if (Clock::now() >= until) return testing::AssertionFailure() << "the coach did not answer the think of " << time;
    keepCyclingClientsAwake(nextReceipt);  // while the coach thinks
    std::optional<FakeServer::Datagram> const datagram = coachServer_->next(Millis(100));
    if (datagram && sameAddress(datagram->sender, coach_.address)) takeFromCoach(datagram->text);
  }
  says.assign(coach_.says.begin() + static_cast<long>(saidBefore), coach_.says.end());
  return testing::AssertionSuccess();
}

// The coach plays its cycle first, so what it says reaches the players in this same cycle. If it
// does not answer, the call fails before any player is sent anything and cycleIndex_ stays as it
// was.
testing::AssertionResult MatchServer::cycle(int time, std::function<FieldState(Client const&)> const& state,
                                            std::vector<std::string> const& refereeTexts, Millis deadline) {
  std::vector<std::string> says;
  if (coach_.admitted) {
    // The coach has no Client of its own, so state is called with one that has only its side
    // filled in; the callback must not rely on a number or address here.
    Client view;
    view.side = coach_.side;
    testing::AssertionResult const answered = coachCycle(time, state(view), refereeTexts, deadline, says);
    if (!answered) return answered;
  }
  // Raised before anything is sent, so that the earlier done values now count as unanswered.
  ++cycleIndex_;
  for (Client& client : clients_) {
    // Clients that have left get an empty entry too, which keeps the positions in cycles in step
    // with the cycles played.
    client.cycles.emplace_back();
    if (client.bye) continue;
    for (std::string const& text : refereeTexts) send(client, refereeText(time, text, client.side));
    std::string const coachName = client.side == 'l' ? "online_coach_left" : "online_coach_right";
    for (std::string const& text : says) {
      send(client, "(hear " + std::to_string(time) + " " + coachName + " (freeform \"" + text + "\"))");
    }
    send(client, senseBodyText(time, client.counts));
    // Each client gets the state made for it, so the callback can show different players different
    // situations.
    send(client, fullStateText(state(client), client.side, time, client.counts));
    // Sent after all the news of the cycle, as the player decides on what it has heard by then.
    send(client, "(think)");
  }
  Clock::time_point const until = Clock::now() + deadline;
  auto const waiting = [this] {
    // Waits for clients that have neither answered this cycle nor said (bye).
    return std::count_if(clients_.begin(), clients_.end(),
                         [this](Client const& c) { return !c.bye && c.done < cycleIndex_; });
  };
  // Players that are slow to answer (a timer that starts late) must not starve the others.
  Clock::time_point nextReceipt = Clock::now() + Millis(1000);
  while (waiting() > 0) {
    if (Clock::now() >= until) {
      return testing::AssertionFailure() << waiting() << " players did not answer the think of cycle " << time;
    }
    keepCyclingClientsAwake(nextReceipt);
    std::optional<FakeServer::Datagram> datagram = server_.next(Millis(100));
    if (datagram) take(*datagram);
  }
  return testing::AssertionSuccess();
}

// The wait loops call this on every pass, and next holds it to one round of receipts a second.
// Clients that have not sent (synch_see) are left out, so they do not get a receipt they never
// asked for.
void MatchServer::keepCyclingClientsAwake(Clock::time_point& next) {
  if (Clock::now() < next) return;
  for (Client const& client : clients_) {
    if (client.synchSee && !client.bye) send(client, "(ok synch_see)");
  }
  // Counted from now, not from the old mark, so a long delay is not followed by a burst of
  // receipts.
  next = Clock::now() + Millis(1000);
}

// A (bye) that arrived during an earlier cycle counts too. No receipts go out here, so nothing
// keeps a client going that should end.
testing::AssertionResult MatchServer::awaitBye(Millis deadline) {
  Clock::time_point const until = Clock::now() + deadline;
  auto const waiting = [this] {
    return std::count_if(clients_.begin(), clients_.end(), [](Client const& c) { return !c.bye; });
  };
  while (waiting() > 0) {
    Millis const left = std::chrono::duration_cast<Millis>(until - Clock::now());
    std::optional<FakeServer::Datagram> datagram = server_.next(left.count() > 0 ? left : Millis(0));
    // The wait covered all the time that was left, so an empty result means the deadline is over.
    if (!datagram) return testing::AssertionFailure() << waiting() << " players did not say bye";
    take(*datagram);
  }
  return testing::AssertionSuccess();
}
