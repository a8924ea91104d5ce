/*
 * Collects flow records in memory and sends error lines straight to stderr. Each LogFlow writes an
 * opening record when built and a closing one when destroyed, tied together by its id, so nested
 * scopes give nested records. Error lines take only the player number from the Log singleton and
 * bypass its stream.
 */
#include "player/Log.h"

#include "common/UniTime.h"

#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <iomanip>
#include <iostream>

Log* Log::instance() {
  static Log theLog;
  return &theLog;
}

Log::Log()
    : playerNumber(0), flowStep(0), logFile(nullptr), logBuffer(nullptr), logStream(nullptr) {
  std::cout << ">> creating Log Singleton" << std::endl;
  logBuffer = new std::ostringstream(std::ios::out);
  logStream = logBuffer;
}

Log::~Log() {
  std::cout << "<< destroying Log Singleton" << std::endl;
  if (logFile != nullptr) {
    if (logFile->is_open()) {
      *logFile << "\n\n</log>\n";
      logFile->flush();
      logFile->close();
    }
    delete logFile;
    logFile = nullptr;
  }
  // logStream is an alias of logBuffer from the constructor on, so it is only cleared and not
  // deleted a second time.
  delete logBuffer;
  logBuffer = nullptr;
  logStream = nullptr;
}

bool Log::setFilename(std::string const&) { return true; }

void logError(std::string const& function, std::string const& text) {
  // The whole line in one write, so that the lines of players sharing one stderr never mix.
  std::string const line = "EE: player(" + std::to_string(Log::instance()->playerNumber) + ") function(" +
                           function + ") : " + text + "\n";
  // Flushing and writing can change errno; it is put back at the end so that a caller may log
  // first and test errno afterwards.
  int const savedErrno = errno;
  std::cerr.flush();
  std::size_t written = 0;
  // write may take only part of the line, so the loop goes on with the rest. An interrupted call
  // is repeated; any other error or a zero return ends the loop and drops the remainder.
  while (written < line.size()) {
    ssize_t const n = ::write(STDERR_FILENO, line.data() + written, line.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    written += static_cast<std::size_t>(n);
  }
  errno = savedErrno;
}

unsigned int LogFlow::counter = 0;

namespace {
void writeElapsed(std::ostream& out) {
  UniTime elapsed = UniTime::now() - UniTime::startTime;
  // Padding to nine digits keeps the fraction right: 3 s and 5000000 ns give 3.005000000, not
  // 3.5000000. The fill character outlasts the value, so it is set back to a blank.
  out << " t=\"" << elapsed.seconds << "." << std::setw(9) << std::setfill('0')
      << elapsed.nanoseconds << std::setfill(' ') << "\"";
}
}  // namespace

LogFlow::LogFlow(char const* n, char const* u, char const* f, bool const& isTimed)
    : flowId(counter++), timed(isTimed) {
  Log* log = Log::instance();
  if (log->logStream == nullptr) return;
  std::ostream& out = *log->logStream;
  out << "<lf+ s=\"" << log->flowStep << "\"";
  if (timed) writeElapsed(out);
  if (n != nullptr) out << " n=\"" << n << "\"";
  out << " f=\"" << (f != nullptr ? f : "") << "\"";
  out << " u=\"" << (u != nullptr ? u : "") << "\"";
  out << " id=\"" << flowId << "\" />\n";
}

LogFlow::~LogFlow() {
  Log* log = Log::instance();
  if (log->logStream == nullptr) return;
  std::ostream& out = *log->logStream;
  out << "<lf- ref=\"" << flowId << "\" s=\"" << log->flowStep << "\"";
  if (timed) writeElapsed(out);
  out << " />\n";
}

LogClock::LogClock(char const* name, bool const& isTimed)
    : clockName(name != nullptr ? name : ""), timed(isTimed), ticks(static_cast<long>(clock())) {}
