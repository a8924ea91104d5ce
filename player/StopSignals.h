#ifndef KIV_PLAYER_STOPSIGNALS_H
#define KIV_PLAYER_STOPSIGNALS_H

#include <atomic>
#include <string>

// SIGINT and SIGTERM from the start of main on: each only records that the
// player is asked to stop. The start-up looks at the record between its steps
// and in its waits and then ends as after a normal play; a timer puts its own
// action in place while it exists. Interrupted system calls that can be
// restarted are restarted, so a file being read is read to its end.
class StopSignals {
public:
  // Installs the recording action for both signals; false when that fails.
  static bool install();
  // True once SIGINT or SIGTERM has arrived since install(); never set back.
  static bool arrived();
  // Name of the first of them that arrived ("SIGINT", "SIGTERM"), else "".
  static std::string firstName();

private:
  static void record(int signal);

  static std::atomic<int> first;
};

#endif
