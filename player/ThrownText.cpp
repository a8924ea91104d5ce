#include "player/ThrownText.h"

#include <deque>

void throwText(std::string const& text) {
  static std::deque<std::string> kept;
  kept.push_back(text);
  throw kept.back().c_str();
}
