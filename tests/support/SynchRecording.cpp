/*
 * Cuts a recorded server session down to its first cycles and counts the messages in it that show
 * an expired tackle.
 */
#include "support/SynchRecording.h"

#include "support/FixtureFile.h"
#include "support/FixturePath.h"

std::vector<std::string> synchSessionUpToThink(int thinks) {
  std::vector<std::string> const recorded = FixtureFile::read(fixturePath("synch/player-field.txt")).fromServer();
  std::vector<std::string> session;
  int seen = 0;
  // Index 0 holds the init reply, so copying starts at 1. The last "(think)" is copied too; a
  // recording with fewer thinks is copied to its end.
  for (std::size_t i = 1; i < recorded.size() && seen < thinks; ++i) {
    session.push_back(recorded[i]);
    seen += recorded[i] == "(think)" ? 1 : 0;
  }
  return session;
}

std::size_t sensesWithoutTackleTime(std::vector<std::string> const& session) {
  std::size_t free = 0;
  for (std::string const& message : session) {
    if (message.rfind("(sense_body", 0) == 0 && message.find("(tackle (expires 0)") != std::string::npos) ++free;
  }
  return free;
}
