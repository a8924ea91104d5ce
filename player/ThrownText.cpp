#include "player/ThrownText.h"

#include <set>

void throwText(std::string const& text) {
  // Each distinct text is kept once: a reader failing again and again adds nothing.
  static std::set<std::string> kept;
  throw kept.insert(text).first->c_str();
}
