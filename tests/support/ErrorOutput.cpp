/*
 * Builds the exact text of one logged error, newline included.
 */
#include "support/ErrorOutput.h"

std::string errorLine(std::string const& function, std::string const& text, int playerNumber) {
  return "EE: player(" + std::to_string(playerNumber) + ") function(" + function + ") : " + text + "\n";
}
