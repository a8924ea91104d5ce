// Error lines: their form, and one write per line, so that the lines of the
// eleven players that share the team script's stderr never mix.
#include "player/Log.h"

#include "support/ErrorOutput.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Every write to stderr while 'call' runs, one entry per write: stderr is a
// datagram socket for that time, which keeps the writes apart.
template <typename Call>
std::vector<std::string> stderrWrites(Call call) {
  int pair[2];
  if (socketpair(AF_UNIX, SOCK_DGRAM, 0, pair) != 0) {
    ADD_FAILURE() << "socketpair";
    return {};
  }
  // Keeps the real stderr open under another descriptor, so that it can be put back after the
  // call.
  int const saved = dup(STDERR_FILENO);
  dup2(pair[0], STDERR_FILENO);
  call();
  dup2(saved, STDERR_FILENO);
  close(saved);
  close(pair[0]);
  std::vector<std::string> writes;
  // Larger than the longest line tested, about 3000 characters; a datagram that does not fit its
  // buffer would be cut off.
  char buffer[65536];
  for (;;) {
    // The call is over, so all its writes are already queued. MSG_DONTWAIT makes recv fail on an
    // empty queue, which ends the loop where a blocking read would hang.
    ssize_t const n = recv(pair[1], buffer, sizeof buffer, MSG_DONTWAIT);
    if (n <= 0) break;
    writes.emplace_back(buffer, static_cast<std::size_t>(n));
  }
  close(pair[1]);
  return writes;
}

TEST(Log, ErrorLinesNameTheCurrentPlayer) {
  Log::instance()->playerNumber = 7;
  testing::internal::CaptureStderr();
  logError("Agent", "something");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "EE: player(7) function(Agent) : something\n");
  Log::instance()->playerNumber = 0;
  EXPECT_TRUE(Log::instance()->setFilename("../log/x_7.log.xml"));
}

TEST(Log, FlowRecordsGoToTheInMemoryStream) {
  std::ostringstream captured;
  std::ostream* saved = Log::instance()->logStream;
  Log::instance()->logStream = &captured;
  // Read before the flow is built, because the flow takes the current counter as its id. The inner
  // block then ends the flow, which writes the "lf-" record while the stream is still swapped.
  unsigned int id = LogFlow::counter;
  { LogFlow flow("name", "unit", "func", false); }
  Log::instance()->logStream = saved;
  std::string expected = "<lf+ s=\"0\" n=\"name\" f=\"func\" u=\"unit\" id=\"" + std::to_string(id) +
                         "\" />\n<lf- ref=\"" + std::to_string(id) + "\" s=\"0\" />\n";
  EXPECT_EQ(captured.str(), expected);
}

TEST(Log, AnErrorLineIsOneWrite) {
  int const number = Log::instance()->playerNumber;
  Log::instance()->playerNumber = 7;
  struct Case {
    std::string function;
    std::string text;
  };
  // Covers a text that brings its own newline, one of 3000 characters, and an empty function and
  // text; each must still leave in one write.
  std::vector<Case> const cases = {
      {"integrateBodyInfo", "inconsistent collision info"},
      {"getNextMessage", "received SIGINT\n"},
      {"parsePlayerTypeMessage", "Message = " + std::string(3000, 'x')},
      {"", ""},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.function);
    int errnoAfter = 0;
    std::vector<std::string> const writes = stderrWrites([&] {
      // An errno value set beforehand shows that logError leaves errno alone. It is read back
      // inside the call, before the socket clean-up can change it.
      errno = EILSEQ;
      logError(c.function, c.text);
      errnoAfter = errno;
    });
    EXPECT_EQ(errnoAfter, EILSEQ);
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_EQ(writes.front(), errorLine(c.function, c.text, 7));
  }
  Log::instance()->playerNumber = number;
}

}  // namespace
