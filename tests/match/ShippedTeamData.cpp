/*
 * Reads folder listings through the POSIX directory calls and keeps one fixed list of file names;
 * the two functions share no state.
 */
#include "tests/match/ShippedTeamData.h"

#include <dirent.h>

#include <algorithm>

std::vector<std::string> folderEntries(std::string const& folder) {
  std::vector<std::string> names;
  DIR* dir = opendir(folder.c_str());
  // A folder that can't be opened gives an empty list, just as an empty folder does.
  if (dir == nullptr) return names;
  while (dirent const* entry = readdir(dir)) {
    std::string const name = entry->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  closedir(dir);
  // readdir promises no order, so without the sort equal folders could give different lists.
  std::sort(names.begin(), names.end());
  return names;
}

std::vector<std::string> const& teamBehaviorFiles() {
  static std::vector<std::string> const files{"goalie.xml", "defender.xml", "midfielder.xml", "forward.xml"};
  return files;
}
