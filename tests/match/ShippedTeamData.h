#ifndef KIV_TESTS_MATCH_SHIPPEDTEAMDATA_H
#define KIV_TESTS_MATCH_SHIPPEDTEAMDATA_H

#include "support/TeamDataDir.h"

#include <string>
#include <vector>

// The team's shipped data in a temporary folder, as the players read it
// (TeamDataDir copies data/ with the behaviour files and their parts), so that
// preprocessing writes only into the copy.
using ShippedTeamData = TeamDataDir;

// The team's four behaviour files, in slot order of their first player.
std::vector<std::string> const& teamBehaviorFiles();

// Entries of a folder (no "." and ".."), sorted.
std::vector<std::string> folderEntries(std::string const& folder);

#endif
