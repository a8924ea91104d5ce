#ifndef KIV_TESTS_TEXTMATCH_H
#define KIV_TESTS_TEXTMATCH_H

#include <string>

// What a datagram text must look like: the whole text, its start, or an
// ECMAScript regular expression that must match the whole text.
//   TextMatch::exact("(bye)"), TextMatch::prefix("(init "), TextMatch::regex("\\(dash [0-9.]+\\)")
class TextMatch {
 public:
  enum class Kind { Any, Exact, Prefix, Regex };

  static TextMatch any();
  static TextMatch exact(std::string text);
  static TextMatch prefix(std::string text);
  static TextMatch regex(std::string pattern);

  bool matches(std::string const& text) const;
  std::string describe() const;  // e.g. prefix "(init "

  Kind kind() const { return kind_; }
  std::string const& pattern() const { return pattern_; }

 private:
  TextMatch(Kind kind, std::string pattern) : kind_(kind), pattern_(std::move(pattern)) {}

  Kind kind_;
  std::string pattern_;
};

#endif
