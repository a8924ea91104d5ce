#ifndef KIV_TESTS_SYNCHRECORDING_H
#define KIV_TESTS_SYNCHRECORDING_H

#include <string>
#include <vector>

// The server's datagrams of the recorded synchronous session
// (synch/player-field.txt) after the init reply, up to its `thinks`-th "(think)".
std::vector<std::string> synchSessionUpToThink(int thinks);

#endif
