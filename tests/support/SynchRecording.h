#ifndef KIV_TESTS_SYNCHRECORDING_H
#define KIV_TESTS_SYNCHRECORDING_H

#include <cstddef>
#include <string>
#include <vector>

// The server's datagrams of the recorded synchronous session
// (synch/player-field.txt) after the init reply, up to its `thinks`-th "(think)".
std::vector<std::string> synchSessionUpToThink(int thinks);

// The sense_bodies of a session whose tackle time has run out. The recorded
// player tackled again and again; the server refuses every body command while
// the tackle time runs, and the player sends none then.
std::size_t sensesWithoutTackleTime(std::vector<std::string> const& session);

#endif
