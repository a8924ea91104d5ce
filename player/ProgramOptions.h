#ifndef KIV_PLAYER_PROGRAMOPTIONS_H
#define KIV_PLAYER_PROGRAMOPTIONS_H

#include <boost/program_options.hpp>

// Line length of the option table and its groups.
constexpr unsigned int OPTION_LINE_LENGTH = 80;

// Adds the player's five option groups; typed values are bound to Configuration fields.
void registerProgramOptions(boost::program_options::options_description& description);

// Parses the whole command line against the table: long and short options, no
// positional arguments. Throws the library's exceptions on any fault.
boost::program_options::parsed_options parseCommandLine(
    int argc, char const* const argv[], boost::program_options::options_description const& table);

// Copies the flags and the two player counts from the parsed map into Configuration.
bool processCommandLineArguments(boost::program_options::variables_map& map);

#endif
