/*
 * Holds one expectation about a datagram's text, tests texts against it and words it for failure
 * messages. The factories fix the kind and the pattern, and matches() and describe() branch on
 * that kind.
 */
#include "support/TextMatch.h"

#include <regex>
#include <stdexcept>

TextMatch TextMatch::any() { return TextMatch(Kind::Any, ""); }

TextMatch TextMatch::exact(std::string text) { return TextMatch(Kind::Exact, std::move(text)); }

TextMatch TextMatch::prefix(std::string text) { return TextMatch(Kind::Prefix, std::move(text)); }

TextMatch TextMatch::regex(std::string pattern) {
  std::regex{pattern};  // a bad pattern throws here, where the test wrote it
  return TextMatch(Kind::Regex, std::move(pattern));
}

bool TextMatch::matches(std::string const& text) const {
  switch (kind_) {
    case Kind::Any:
      return true;
    case Kind::Exact:
      return text == pattern_;
    case Kind::Prefix:
      // compare() cuts the range at the text's end, so "(in" is unequal to the prefix "(init " and
      // does not throw.
      return text.compare(0, pattern_.size(), pattern_) == 0;
    case Kind::Regex:
      // The whole text must match: "\(dash" alone does not accept "(dash 50)".
      return std::regex_match(text, std::regex(pattern_));
  }
  return false;
}

std::string TextMatch::describe() const {
  switch (kind_) {
    case Kind::Any:
      return "any datagram";
    case Kind::Exact:
      return "exact \"" + pattern_ + "\"";
    case Kind::Prefix:
      return "prefix \"" + pattern_ + "\"";
    case Kind::Regex:
      return "regex /" + pattern_ + "/";
  }
  return "?";
}
