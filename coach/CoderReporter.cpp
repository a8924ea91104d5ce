/*
 * Gives the shared bit-string coder a callback that prints a fault as one line, flushed at once.
 */
#include "coach/CoderReporter.h"

#include <iostream>

void CoderReporter::install() { BitStringCoder::setReporter(report); }

void CoderReporter::report(BitStringCoder::FaultKind kind, std::string const& function, std::string const& text) {
  switch (kind) {
    case BitStringCoder::LOSSY_INT_RANGE:
      std::cout << "WARNING: " << text << std::endl;
      break;
    case BitStringCoder::CODE_ABOVE_STEPS:
      std::cerr << "ERROR: " << text << std::endl;
      break;
    case BitStringCoder::NON_POSITIVE_RANGE:
      // The function name matters for this kind alone: the int writer's line gets a prefix, other
      // functions' lines do not.
      if (function == "writeIntToBitString") {
        std::cerr << "ERROR: AgentCommunication::writeIntToBitString : " << text << std::endl;
      } else {
        std::cerr << "ERROR : " << text << std::endl;
      }
      break;
  }
}
