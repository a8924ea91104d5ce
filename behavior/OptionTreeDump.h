#ifndef KIV_BEHAVIOR_OPTIONTREEDUMP_H
#define KIV_BEHAVIOR_OPTIONTREEDUMP_H

#include <ostream>

class Option;

// One option as a line without line end: type, name, description, state,
// utility, activation and the parent's name (" - " for the root).
std::ostream& operator<<(std::ostream& stream, Option const& option);

#endif
