/*
 * Two lookups over the same name-to-value map: names are found by key, values by scanning the
 * entries, and both report a miss through logError instead of throwing.
 */
#ifndef KIV_PLAYER_ENUMMAP_H
#define KIV_PLAYER_ENUMMAP_H

#include "player/Log.h"

#include <map>
#include <string>

// Name <-> value translation over the system's static name maps.
// A failed lookup writes one error line and still returns a defined result.

template <typename T>
T const getEnumFromString(std::string const& name, std::map<std::string, T> const& map,
                          std::string const& mapName) {
  if (map.empty()) {
    logError("getEnumFromString", mapName + " is empty");
    return T{};
  }
  auto found = map.find(name);
  if (found != map.end()) return found->second;
  logError("getEnumFromString", name + " has no corresponding type in " + mapName);
  // An unknown name yields the value of the first key in map order, which the caller cannot tell
  // from a real hit.
  return map.begin()->second;
}

template <typename T>
std::string getStringFromEnum(T value, std::map<std::string, T> const& map,
                              std::string const& mapName) {
  if (map.empty()) {
    logError("getStringFromEnum", mapName + " is empty");
    return "empty string from an empty map";
  }
  // If several names share one value, the first in key order is returned.
  for (auto const& entry : map) {
    if (entry.second == value) return entry.first;
  }
  logError("getStringFromEnum",
           "type " + std::to_string(static_cast<long long>(value)) + " in " + mapName + " not found");
  return "not a known enum";
}

#endif
