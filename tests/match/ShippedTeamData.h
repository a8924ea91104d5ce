#ifndef KIV_TESTS_MATCH_SHIPPEDTEAMDATA_H
#define KIV_TESTS_MATCH_SHIPPEDTEAMDATA_H

#include "support/TeamDataDir.h"

#include <string>
#include <vector>

// The team's shipped data in a temporary folder, as the players read it: the
// formation and schemas of TeamDataDir plus every behaviour file of
// data/behavior/ with its parts/ folder, so that preprocessing writes only
// into the copy.
class ShippedTeamData : public TeamDataDir {
public:
  ShippedTeamData();
};

// The team's four behaviour files, in slot order of their first player.
std::vector<std::string> const& teamBehaviorFiles();

// Entries of a folder (no "." and ".."), sorted.
std::vector<std::string> folderEntries(std::string const& folder);

#endif
