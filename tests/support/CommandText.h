#ifndef KIV_TESTS_COMMANDTEXT_H
#define KIV_TESTS_COMMANDTEXT_H

#include <string>
#include <vector>

// Reading the commands a client sent, as texts.

// The command's keyword: "(turn_neck 10)" -> "turn_neck"; "(pointto off)" -> "pointto".
std::string commandKind(std::string const& command);
// The command's numbers: "(kick 80 -12.5)" -> {80, -12.5}.
std::vector<double> commandNumbers(std::string const& command);
// Body commands: dash, turn, kick, tackle, move, catch.
bool isBodyCommand(std::string const& command);
// The body command among a cycle's commands; empty when the cycle had none.
std::string bodyCommand(std::vector<std::string> const& commands);
// A client's commands split into cycles at each "(done)", from its first
// "(synch_see)" on (which belongs to no cycle); the last element holds what
// followed the last "(done)".
std::vector<std::vector<std::string>> commandCycles(std::vector<std::string> const& texts);

#endif
