/*
 * Plays the server's side of a UDP conversation in tests, on up to three loopback sockets.
 * readPending empties the sockets, merges the datagrams by arrival and gives each to record, which
 * logs it and makes its sender the client that send and sendRaw address. next and waitFor consume
 * this log through cursor_, while expectSilence and receivedTexts leave the cursor alone. run and
 * the replay functions build scripted exchanges on these. A client must have been heard before
 * send, sendRaw or a replay can work.
 */
#include "support/FakeServer.h"

#include "support/FixtureFile.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sstream>
#include <stdexcept>

namespace {

// More than the 65507 bytes a UDP datagram over IPv4 can carry, so no read cuts one short.
constexpr std::size_t kMaxDatagram = 65536;

// Makes bytes fit for a failure message: long texts are cut at the limit, and a NUL is shown as
// '@' so that it stays visible.
std::string shortened(std::string const& text, std::size_t limit = 160) {
  std::string shown = text.size() > limit ? text.substr(0, limit) + "..." : text;
  for (char& c : shown) {
    if (c == '\0') c = '@';
  }
  return shown;
}

sockaddr_in loopback(char const* address, int port) {
  sockaddr_in where{};
  where.sin_family = AF_INET;
  where.sin_port = htons(static_cast<uint16_t>(port));
  inet_pton(AF_INET, address, &where.sin_addr);
  return where;
}

// A non-blocking UDP socket bound to address:port, or -1 with errno set.
int boundSocket(char const* address, int port) {
  // Non-blocking, because readPending reads until the socket reports that nothing is left; waiting
  // is done in poll. Close-on-exec keeps the socket out of programs the test starts.
  int fd = socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  int on = 1;
  setsockopt(fd, SOL_SOCKET, SO_TIMESTAMPNS, &on, sizeof on);  // arrival time from the kernel
  sockaddr_in where = loopback(address, port);
  if (bind(fd, reinterpret_cast<sockaddr*>(&where), sizeof where) != 0) {
    // close may change errno, from which the callers build their message.
    int saved = errno;
    close(fd);
    errno = saved;
    return -1;
  }
  return fd;
}

// Asks the kernel, because a socket bound to port 0 gets a port of the kernel's choice.
int localPort(int fd) {
  sockaddr_in where{};
  socklen_t length = sizeof where;
  if (getsockname(fd, reinterpret_cast<sockaddr*>(&where), &length) != 0) return -1;
  return ntohs(where.sin_port);
}

int millisecondsUntil(FakeServer::Clock::time_point until) {
  // The cast cuts 4.7 ms to 4, and the result is then 5.
  auto left = std::chrono::duration_cast<FakeServer::Millis>(until - FakeServer::Clock::now()).count();
  if (left < 0) return 0;
  // Round up so that a wait never ends just before its deadline.
  return static_cast<int>(left) + 1;
}

// The monotonic time at which the wall clock showed 'wall': of a few
// readings of both clocks the closest pair is used.
FakeServer::Clock::time_point monotonicAt(std::chrono::system_clock::time_point wall) {
  using namespace std::chrono;
  FakeServer::Clock::time_point steadyNow;
  system_clock::time_point wallNow;
  FakeServer::Clock::duration bestSpread = FakeServer::Clock::duration::max();
  // Stops early once both clocks were read within 20 microseconds; otherwise the best of eight
  // tries is used.
  for (int attempt = 0; attempt < 8 && bestSpread > microseconds(20); ++attempt) {
    FakeServer::Clock::time_point before = FakeServer::Clock::now();
    system_clock::time_point wallReading = system_clock::now();
    FakeServer::Clock::duration spread = FakeServer::Clock::now() - before;
    if (spread < bestSpread) {
      bestSpread = spread;
      // The wall clock was read between the two steady readings, so their midpoint is off by at
      // most half the spread.
      steadyNow = before + spread / 2;
      wallNow = wallReading;
    }
  }
  auto age = wallNow - wall;
  // A wall clock set back since the arrival would give a negative age and so an arrival in the
  // future; it is taken as just now.
  if (age < system_clock::duration::zero()) age = system_clock::duration::zero();
  return steadyNow - duration_cast<FakeServer::Clock::duration>(age);
}

// The kernel stamps arrivals with the wall clock; without a stamp the arrival is now.
// The kernel's arrival stamp (wall clock), or now when there is none.
std::chrono::system_clock::time_point wallArrivalOf(msghdr& message) {
  using namespace std::chrono;
  for (cmsghdr* header = CMSG_FIRSTHDR(&message); header != nullptr; header = CMSG_NXTHDR(&message, header)) {
    if (header->cmsg_level != SOL_SOCKET || header->cmsg_type != SCM_TIMESTAMPNS) continue;
    timespec stamp{};
    // Copied, because the data of a control message need not be aligned for a timespec.
    std::memcpy(&stamp, CMSG_DATA(header), sizeof stamp);
    return system_clock::time_point(
        duration_cast<system_clock::duration>(seconds(stamp.tv_sec) + nanoseconds(stamp.tv_nsec)));
  }
  return system_clock::now();
}

// The kernel turns arrival stamps on a little after the first socket asks for
// them (deferred work, late under load); until then a datagram is stamped when
// it is read. Waits, at most about a second, until a datagram sent to itself
// comes with a stamp older than its reading.
void awaitKernelStamping() {
  using namespace std::chrono;
  // A socket of its own, so the probe datagrams never reach the log of a FakeServer.
  int fd = boundSocket("127.0.0.1", 0);
  if (fd < 0) return;
  sockaddr_in self = loopback("127.0.0.1", localPort(fd));
  bool live = false;
  for (int attempt = 0; attempt < 250 && !live; ++attempt) {
    sendto(fd, "x", 1, 0, reinterpret_cast<sockaddr*>(&self), sizeof self);
    // Without descriptors poll only sleeps, here for 2 ms. A stamp made on arrival is then older
    // than the 1 ms tested below, while one made on reading has an age near zero.
    poll(nullptr, 0, 2);
    for (;;) {
      char byte = 0;
      iovec data{&byte, 1};
      alignas(cmsghdr) char control[256];
      msghdr message{};
      message.msg_iov = &data;
      message.msg_iovlen = 1;
      message.msg_control = control;
      message.msg_controllen = sizeof control;
      // Ends the inner loop when the queue is empty, and the next attempt sends a new probe.
      if (recvmsg(fd, &message, 0) < 0) break;
      if (system_clock::now() - wallArrivalOf(message) >= milliseconds(1)) live = true;
    }
  }
  close(fd);
}

// A datagram read from one socket with its raw arrival stamp.
struct Stamped {
  std::chrono::system_clock::time_point wall;
  FakeServer::Datagram datagram;
};

// Merges the sockets' queues by arrival stamp. Each queue keeps its own
// order: the kernel queued it in arrival order, while stamps may tie or the
// wall clock may step.
std::vector<FakeServer::Datagram> mergedByArrival(std::vector<std::vector<Stamped>>& queues) {
  std::vector<FakeServer::Datagram> merged;
  // For each queue, the index of its first datagram not yet merged.
  std::vector<std::size_t> heads(queues.size(), 0);
  for (;;) {
    std::size_t pick = queues.size();
    for (std::size_t q = 0; q < queues.size(); ++q) {
      if (heads[q] >= queues[q].size()) continue;
      // Only the heads are compared, and on a tie the earlier queue wins. Queues stamped 10, 30
      // and 20 merge to 10, 20, 30. If the clock stepped back and the first queue holds 30, 10,
      // the result is 20, 30, 10: its own order stays.
      if (pick == queues.size() || queues[q][heads[q]].wall < queues[pick][heads[pick]].wall) pick = q;
    }
    // No queue had a head left, so everything is merged.
    if (pick == queues.size()) return merged;
    merged.push_back(std::move(queues[pick][heads[pick]++].datagram));
  }
}

}  // namespace

std::string channelName(FakeServer::Channel channel) {
  switch (channel) {
    case FakeServer::Channel::Main:
      return "main";
    case FakeServer::Channel::Reply:
      return "reply";
    case FakeServer::Channel::Attacker:
      return "attacker";
  }
  return "?";
}

int FakeServer::Datagram::senderPort() const { return ntohs(sender.sin_port); }

std::string FakeServer::Datagram::senderAddress() const {
  char text[INET_ADDRSTRLEN] = "";
  inet_ntop(AF_INET, &sender.sin_addr, text, sizeof text);
  return std::string(text) + ":" + std::to_string(senderPort());
}

FakeServer::FakeServer(int port) {
  mainFd_ = boundSocket("127.0.0.1", port);
  if (mainFd_ < 0) {
    throw std::runtime_error("FakeServer: cannot bind 127.0.0.1:" + std::to_string(port) + ": " +
                             std::strerror(errno));
  }
  replyFd_ = boundSocket("127.0.0.1", 0);
  if (replyFd_ < 0) {
    // The destructor does not run when a constructor throws, so the main socket is closed here,
    // after errno is saved for the message.
    int saved = errno;
    close(mainFd_);
    throw std::runtime_error(std::string("FakeServer: cannot bind the reply socket: ") + std::strerror(saved));
  }
  awaitKernelStamping();
}

FakeServer::~FakeServer() {
  for (int fd : {mainFd_, replyFd_, attackerFd_}) {
    if (fd >= 0) close(fd);
  }
}

int FakeServer::port() const { return localPort(mainFd_); }

int FakeServer::port(Channel channel) { return localPort(socketOf(channel)); }

// Opens the socket once, on first use. It tries the port of the reply socket on the other address,
// so that the two senders differ in nothing but the address, and takes any free port if that one
// is in use.
void FakeServer::openAttacker() {
  if (attackerFd_ >= 0) return;
  attackerFd_ = boundSocket("127.0.0.2", localPort(replyFd_));
  if (attackerFd_ < 0) attackerFd_ = boundSocket("127.0.0.2", 0);
  if (attackerFd_ < 0) {
    throw std::runtime_error(std::string("FakeServer: cannot bind 127.0.0.2: ") + std::strerror(errno));
  }
}

// Asking for the attacker channel opens its socket, so even port(Channel::Attacker) has this
// effect and can throw.
int FakeServer::socketOf(Channel channel) {
  switch (channel) {
    case Channel::Main:
      return mainFd_;
    case Channel::Reply:
      return replyFd_;
    case Channel::Attacker:
      openAttacker();
      return attackerFd_;
  }
  return -1;
}

void FakeServer::record(Datagram datagram) {
  std::string const& bytes = datagram.bytes;
  std::size_t firstNul = bytes.find('\0');
  // True only if the one NUL is the last byte: "abc\0" passes, "a\0b\0" does not, since its first
  // NUL is at index 1.
  datagram.nulTerminated = !bytes.empty() && firstNul == bytes.size() - 1;
  bool endsInNul = !bytes.empty() && bytes.back() == '\0';
  // Removes a single NUL, so of two at the end one stays in the text.
  datagram.text = endsInNul ? bytes.substr(0, bytes.size() - 1) : bytes;
  if (requireNul && !datagram.nulTerminated) {
    ADD_FAILURE() << "datagram from " << datagram.senderAddress() << " on the " << channelName(datagram.channel)
                  << " socket does not end in exactly one NUL (" << bytes.size() << " bytes, "
                  << (firstNul == std::string::npos ? std::string("no NUL")
                                                    : "first NUL at " + std::to_string(firstNul))
                  << "): \"" << shortened(bytes) << "\"";
  }
  // The newest sender becomes the client, so send follows a client that continues from another
  // port.
  client_ = datagram.sender;
  hasClient_ = true;
  // Comes last because `bytes` refers into the datagram, whose contents are moved away here.
  received_.push_back(std::move(datagram));
}

std::size_t FakeServer::readPending() {
  std::vector<std::vector<Stamped>> queues;
  std::vector<char> buffer(kMaxDatagram);
  for (Channel channel : {Channel::Main, Channel::Reply, Channel::Attacker}) {
    // Picks the descriptors directly, because socketOf would open the attacker socket merely to
    // read from it.
    int fd = channel == Channel::Main ? mainFd_ : channel == Channel::Reply ? replyFd_ : attackerFd_;
    if (fd < 0) continue;
    std::vector<Stamped>& queue = queues.emplace_back();
    for (;;) {
      sockaddr_in sender{};
      iovec data{buffer.data(), buffer.size()};
      alignas(cmsghdr) char control[CMSG_SPACE(sizeof(timespec)) + 64];
      msghdr message{};
      message.msg_name = &sender;
      message.msg_namelen = sizeof sender;
      message.msg_iov = &data;
      message.msg_iovlen = 1;
      message.msg_control = control;
      message.msg_controllen = sizeof control;
      ssize_t n = recvmsg(fd, &message, 0);
      if (n < 0) {
        if (errno == EINTR) continue;
        break;  // EAGAIN: nothing more on this socket
      }
      Stamped stamped{wallArrivalOf(message), Datagram{}};
      Datagram& datagram = stamped.datagram;
      // Copies the bytes out, since the buffer is used again for the next datagram. An empty
      // datagram has n == 0 and is logged like the others.
      datagram.bytes.assign(buffer.data(), static_cast<std::size_t>(n));
      // Each conversion reads both clocks anew, so the monotonic stamps jitter:
      // they are for the log, never for the order.
      datagram.receivedAt = monotonicAt(stamped.wall);
      datagram.sender = sender;
      datagram.channel = channel;
      queue.push_back(std::move(stamped));
    }
  }
  // The sockets are read one after the other; the log keeps the order of arrival.
  std::vector<Datagram> arrived = mergedByArrival(queues);
  for (auto& datagram : arrived) record(std::move(datagram));
  return arrived.size();
}

// Reads before it looks at the clock, so datagrams already queued are found even when the deadline
// has passed. After a poll that timed out the loop reads once more before it gives up.
bool FakeServer::receiveUntil(Clock::time_point until) {
  for (;;) {
    if (readPending() > 0) return true;
    if (Clock::now() >= until) return false;
    pollfd fds[3];
    nfds_t used = 0;
    // The attacker socket takes part only once it is open; `used` counts the entries filled.
    for (int fd : {mainFd_, replyFd_, attackerFd_}) {
      if (fd >= 0) fds[used++] = pollfd{fd, POLLIN, 0};
    }
    int ready = poll(fds, used, millisecondsUntil(until));
    // An interrupted poll is no failure: the loop starts again with the time that is left.
    if (ready < 0 && errno != EINTR) {
      ADD_FAILURE() << "FakeServer: poll failed: " << std::strerror(errno);
      return false;
    }
  }
}

std::size_t FakeServer::drain() { return readPending(); }

// Gives the next logged datagram not yet consumed, and waits only when there is none. Each call
// that succeeds moves the cursor by one.
std::optional<FakeServer::Datagram> FakeServer::next(Millis timeout) {
  Clock::time_point until = Clock::now() + timeout;
  if (cursor_ >= received_.size()) readPending();
  while (cursor_ >= received_.size()) {
    if (!receiveUntil(until)) return std::nullopt;
  }
  return received_[cursor_++];
}

// Datagrams that do not match are consumed too, so a later wait will not find them, though they
// stay in the log.
std::optional<FakeServer::Datagram> FakeServer::waitFor(TextMatch const& match, Millis timeout) {
  Clock::time_point until = Clock::now() + timeout;
  for (;;) {
    Millis left = std::chrono::duration_cast<Millis>(until - Clock::now());
    // After the deadline next is still called with a zero timeout, so datagrams that are already
    // logged are all tested before the wait fails.
    std::optional<Datagram> datagram = next(left.count() > 0 ? left : Millis(0));
    if (!datagram) return std::nullopt;
    if (match.matches(datagram->text)) return datagram;
  }
}

testing::AssertionResult FakeServer::expectSilence(Millis window) {
  // Measured from the end of the log and not from the cursor: datagrams logged earlier but not yet
  // consumed do not count. Those still unread in a socket do, as they are read first.
  std::size_t first = received_.size();
  // Returns at the first arrival, so only a successful check lasts for the whole window.
  receiveUntil(Clock::now() + window);
  if (received_.size() == first) return testing::AssertionSuccess();
  return testing::AssertionFailure() << "expected no datagram within " << window.count() << " ms, got "
                                     << describeSince(first);
}

std::vector<std::string> FakeServer::receivedTexts() const {
  std::vector<std::string> texts;
  for (auto const& datagram : received_) texts.push_back(datagram.text);
  return texts;
}

std::vector<std::string> FakeServer::receivedTexts(Channel channel) const {
  std::vector<std::string> texts;
  for (auto const& datagram : received_) {
    if (datagram.channel == channel) texts.push_back(datagram.text);
  }
  return texts;
}

// Adds the closing NUL, whereas sendRaw sends the bytes as they are.
bool FakeServer::send(std::string const& text, Channel from) { return sendRaw(text + '\0', from); }

bool FakeServer::sendRaw(std::string const& bytes, Channel from) {
  if (!hasClient_) {
    ADD_FAILURE() << "FakeServer: no client to send to yet: \"" << shortened(bytes) << "\"";
    return false;
  }
  return sendRawTo(client_, bytes, from);
}

bool FakeServer::sendRawTo(sockaddr_in const& to, std::string const& bytes, Channel from) {
  int fd = socketOf(from);
  for (;;) {
    ssize_t n = sendto(fd, bytes.data(), bytes.size(), 0, reinterpret_cast<sockaddr const*>(&to), sizeof to);
    if (n == static_cast<ssize_t>(bytes.size())) return true;
    if (n < 0 && errno == EINTR) continue;
    // The send buffer is full: waits up to a second for room and tries again, and reports a
    // failure if none comes.
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      pollfd out{fd, POLLOUT, 0};
      if (poll(&out, 1, 1000) > 0) continue;
    }
    ADD_FAILURE() << "FakeServer: sendto from the " << channelName(from) << " socket failed: "
                  << (n < 0 ? std::strerror(errno) : "short send");
    return false;
  }
}

// Names at most eight datagrams: with eleven since `first` the text ends in "and 3 more".
std::string FakeServer::describeSince(std::size_t first) const {
  if (first >= received_.size()) return "nothing";
  std::ostringstream text;
  for (std::size_t i = first; i < received_.size() && i < first + 8; ++i) {
    if (i > first) text << ", ";
    text << '"' << shortened(received_[i].text) << "\" (" << channelName(received_[i].channel) << ")";
  }
  if (received_.size() > first + 8) text << " and " << (received_.size() - first - 8) << " more";
  return text.str();
}

testing::AssertionResult FakeServer::run(std::vector<Step> const& steps) {
  for (std::size_t i = 0; i < steps.size(); ++i) {
    Step const& step = steps[i];
    // Kept for the failure message, which then also lists the datagrams that waitFor consumed
    // without a match.
    std::size_t first = cursor_;
    std::optional<Datagram> match = waitFor(step.expect, step.deadline);
    if (!match) {
      return testing::AssertionFailure() << "script step " << (i + 1) << ": no datagram matching "
                                         << step.expect.describe() << " within " << step.deadline.count()
                                         << " ms; seen meanwhile: " << describeSince(first);
    }
    // Answers the sender of the matching datagram and not client_, which a later datagram from
    // another port may have changed already. A step with an empty reply only waits.
    if (!step.reply.empty() && !sendRawTo(match->sender, step.reply + '\0', step.replyFrom)) {
      return testing::AssertionFailure() << "script step " << (i + 1) << ": cannot send \""
                                         << shortened(step.reply) << "\"";
    }
  }
  return testing::AssertionSuccess();
}

testing::AssertionResult FakeServer::replay(std::string const& fixtureFile, ReplayOptions const& options) {
  FixtureFile file = FixtureFile::read(fixtureFile);
  if (file.lines().empty()) return testing::AssertionFailure() << "no datagrams in " << fixtureFile;
  return replayTexts(file.fromServer(), options);
}

testing::AssertionResult FakeServer::replayTexts(std::vector<std::string> const& texts,
                                                 ReplayOptions const& options) {
  if (!hasClient_) return testing::AssertionFailure() << "replay: no client to send to yet";
  std::size_t sent = 0;
  // `skip` is an index into the texts, while `count` limits how many are sent. With skip 2 and
  // count 3 the texts 3, 4 and 5 go out, and messages name them by these numbers.
  for (std::size_t i = options.skip; i < texts.size() && sent < options.count; ++i, ++sent) {
    if (!send(texts[i], options.from)) {
      return testing::AssertionFailure() << "replay: cannot send datagram " << (i + 1);
    }
    // The whole text must equal waitAfter; when that is empty, everything is sent without a pause.
    if (options.waitAfter.empty() || texts[i] != options.waitAfter) continue;
    std::size_t first = cursor_;
    // The wait consumes from the log, so a text that occurs twice needs two replies. A matching
    // reply that was logged earlier but not yet consumed also satisfies it.
    if (!waitFor(options.awaitReply, options.deadline)) {
      return testing::AssertionFailure() << "replay: after datagram " << (i + 1) << " \"" << shortened(texts[i])
                                         << "\" no reply matching " << options.awaitReply.describe() << " within "
                                         << options.deadline.count() << " ms; seen meanwhile: "
                                         << describeSince(first);
    }
  }
  return testing::AssertionSuccess();
}

std::future<testing::AssertionResult> FakeServer::runAsync(std::vector<Step> steps) {
  // The steps are moved into the task, so the caller's script need not outlive the call, but the
  // server itself must. No lock protects the log, the cursor or the client, so other calls should
  // wait for the future. A future that is discarded blocks at once until the script ends, as
  // std::async prescribes.
  return std::async(std::launch::async, [this, steps = std::move(steps)] { return run(steps); });
}
