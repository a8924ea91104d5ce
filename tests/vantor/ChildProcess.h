#ifndef KIV_TESTS_VANTOR_CHILDPROCESS_H
#define KIV_TESTS_VANTOR_CHILDPROCESS_H

#include <functional>
#include <string>

// Runs `body` in a forked child, so that signal masks and pending signals stay
// there, and returns the text it reported; "abnormal end" when it did not exit cleanly.
std::string runInChild(std::function<std::string()> const& body);

#endif
