#include "tests/match/ShippedTeamData.h"

#include <gtest/gtest.h>

#include <dirent.h>

#include <algorithm>
#include <fstream>
#include <sstream>

namespace {

std::string const BEHAVIOR_SOURCE = std::string(KIV_SOURCE_DIR) + "/data/behavior";

std::string wholeFile(std::string const& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) ADD_FAILURE() << "cannot read " << path;
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

bool isXml(std::string const& name) { return name.size() > 4 && name.compare(name.size() - 4, 4, ".xml") == 0; }

}  // namespace

std::vector<std::string> folderEntries(std::string const& folder) {
  std::vector<std::string> names;
  DIR* dir = opendir(folder.c_str());
  if (dir == nullptr) return names;
  while (dirent const* entry = readdir(dir)) {
    std::string const name = entry->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  closedir(dir);
  std::sort(names.begin(), names.end());
  return names;
}

std::vector<std::string> const& teamBehaviorFiles() {
  static std::vector<std::string> const files{"goalie.xml", "defender.xml", "midfielder.xml", "forward.xml"};
  return files;
}

ShippedTeamData::ShippedTeamData() {
  for (std::string const& name : folderEntries(BEHAVIOR_SOURCE)) {
    if (isXml(name)) writeBehavior(name, wholeFile(BEHAVIOR_SOURCE + "/" + name));
  }
  for (std::string const& name : folderEntries(BEHAVIOR_SOURCE + "/parts")) {
    if (isXml(name)) writeBehavior("parts/" + name, wholeFile(BEHAVIOR_SOURCE + "/parts/" + name));
  }
}
