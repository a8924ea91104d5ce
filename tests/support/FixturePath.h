#ifndef KIV_TESTS_FIXTUREPATH_H
#define KIV_TESTS_FIXTUREPATH_H

#include <string>

// Path of a file below the recorded server traffic; fails the test when it is missing.
std::string fixturePath(std::string const& relative);

#endif
