#ifndef KIV_PLAYER_LOG_H
#define KIV_PLAYER_LOG_H

#include <fstream>
#include <sstream>
#include <string>

// Knows the player's number that every error line names; owns the flow-record stream.
class Log {
public:
  static Log* instance();

  bool setFilename(std::string const& fileName);

  int playerNumber;
  unsigned int flowStep;
  std::ofstream* logFile;
  std::ostringstream* logBuffer;
  std::ostream* logStream;

private:
  Log();
  ~Log();
  Log(Log const&) = delete;
  Log& operator=(Log const&) = delete;
};

// Writes one error line to stderr with a single write, so that the lines of
// processes sharing stderr do not interleave:
// "EE: player(<number>) function(<function>) : <text>".
void logError(std::string const& function, std::string const& text);

// A scoped flow step written to Log's stream.
class LogFlow {
public:
  LogFlow(char const* n, char const* u, char const* f, bool const& timed);
  ~LogFlow();

  static unsigned int counter;
  unsigned int flowId;
  bool timed;

private:
  LogFlow(LogFlow const&) = delete;
  LogFlow& operator=(LogFlow const&) = delete;
};

// Processor time at construction, kept for the log.
class LogClock {
public:
  LogClock(char const* name, bool const& timed);

  std::string clockName;
  bool timed;
  long ticks;
};

#endif
