#ifndef KIV_COACH_CODERREPORTER_H
#define KIV_COACH_CODERREPORTER_H

#include "common/BitStringCoder.h"

#include <string>

// The coach's lines for faults of the shared bit-string coder: range faults
// as "ERROR" lines on the standard error stream, a lossy int range as a
// "WARNING" line on the standard output stream.
class CoderReporter {
public:
  // Makes the coder report through `report` for the rest of the program.
  static void install();
  static void report(BitStringCoder::FaultKind kind, std::string const& function, std::string const& text);
};

#endif
