/*
 * Declares the command line options, parses arguments against them and brings the results into
 * Configuration. Options bound to a field are written by the library when the caller calls notify
 * on the filled variables map. Plain flags and the two player counts are bound to nothing and
 * reach their fields only through processCommandLineArguments. The caller therefore registers,
 * parses and stores before processing the map.
 */
#include "player/ProgramOptions.h"

#include "player/Configuration.h"

#include <string>

namespace po = boost::program_options;

namespace {

void addGeneralOptions(po::options_description& description, Configuration* conf) {
  po::options_description group("General options", OPTION_LINE_LENGTH);
  // The bound values have no default, so an omitted option leaves its field as it was. The short
  // form -h belongs to host, which is why help has only a long form.
  group.add_options()
      ("team,t", po::value<std::string>(&conf->teamName), "set teamname")
      ("host,h", po::value<std::string>(&conf->serverName), "set hostname of the server machine")
      ("port,p", po::value<int>(&conf->port), "set port to connect to server")
      ("goalie,g", "connect as goalie")
      ("help", "print help message");
  // add() stores a copy of the group, so the local object may go out of scope.
  description.add(group);
}

void addDebugOptions(po::options_description& description, Configuration* conf) {
  po::options_description group("Debug options", OPTION_LINE_LENGTH);
  group.add_options()
      ("qor", "connect player to Qor")
      ("qorhost", po::value<std::string>(&conf->qorhost), "set hostname of the Qor machine")
      ("qorport", po::value<int>(&conf->qorport), "set port to connect to Qor")
      ("pot", "print option tree (ASCII) in execute and deliberate");
  description.add(group);
}

void addBehaviorOptions(po::options_description& description, Configuration* conf) {
  po::options_description group("Behavior options", OPTION_LINE_LENGTH);
  // The two counts are typed but unbound, because changing either one also means recomputing
  // maxPlayerCount.
  group.add_options()
      ("behavior,b", po::value<std::string>(&conf->behaviorFile), "set behavior specification file")
      ("formation,f", po::value<std::string>(&conf->formationFile), "set formation specification file")
      ("waitForCoachFormation", "use formation specification assigned by online coach")
      ("opponents,O", po::value<int>(), "set the number of opponents on the field")
      ("teammates,T", po::value<int>(), "set the number of teammates on the field")
      ("useFullState", "use fullstate to overwrite seen situations");
  description.add(group);
}

void addBehaviorParserOptions(po::options_description& description) {
  po::options_description group("BehaviorParser options", OPTION_LINE_LENGTH);
  group.add_options()
      ("useDat", "use *.dat (encoded) behavior files for parsing")
      ("validate", "validate behavior files against ZEL-SCHEMA")
      ("skipPP", "no xslt preprocessing, assumes that all .pp-files are already generated!");
  description.add(group);
}

void addLearningOptions(po::options_description& description, Configuration* conf) {
  po::options_description group("Learning (RL) options", OPTION_LINE_LENGTH);
  // Giving tEpisodes or rlconf fills only its own field; learning is switched on by its own flag.
  group.add_options()
      ("learning", "enables RL, loads a learning-timer")
      ("tEpisodes", po::value<int>(&conf->tEpisodes), "sets the tEpisodes counter for resuming learning")
      ("rlconf", po::value<std::string>(&conf->rlconf), "filename of the RL configuration")
      ("newVF", "creates a new valueFunction")
      ("newMA", "creates a new set of metaActions");
  description.add(group);
}

// A flag can only switch a field on: when it is absent, a value that was already true stays true.
void setWhenGiven(po::variables_map const& map, char const* option, bool& field) {
  if (map.count(option) != 0) field = true;
}

}  // namespace

void registerProgramOptions(po::options_description& description) {
  Configuration* conf = Configuration::instance();
  addGeneralOptions(description, conf);
  addDebugOptions(description, conf);
  addBehaviorOptions(description, conf);
  addBehaviorParserOptions(description);
  addLearningOptions(description, conf);
}

po::parsed_options parseCommandLine(int argc, char const* const argv[],
                                    po::options_description const& table) {
  // The empty description allows zero positional arguments, so a stray word makes the parser
  // throw; without it, such words would pass through parsing unreported.
  po::positional_options_description noPositionals;
  // The library's default style also accepts unambiguous prefixes of long names, such as --form
  // for --formation, so a new option can make a shortened form ambiguous.
  return po::command_line_parser(argc, argv).options(table).positional(noPositionals).run();
}

bool processCommandLineArguments(po::variables_map& map) {
  Configuration* conf = Configuration::instance();
  setWhenGiven(map, "goalie", conf->isGoalie);
  setWhenGiven(map, "qor", conf->qor);
  setWhenGiven(map, "pot", conf->printOptionTree);
  setWhenGiven(map, "waitForCoachFormation", conf->waitForCoachFormation);
  setWhenGiven(map, "useFullState", conf->useFullState);
  setWhenGiven(map, "useDat", conf->useDatFiles);
  setWhenGiven(map, "validate", conf->validateFiles);
  setWhenGiven(map, "skipPP", conf->skipPP);
  setWhenGiven(map, "learning", conf->learning);
  setWhenGiven(map, "newVF", conf->newVF);
  setWhenGiven(map, "newMA", conf->newMA);
  if (map.count("opponents") != 0) {
    // as<int>() has to match the type given at registration, or the library throws.
    conf->numberOfOpponents = map["opponents"].as<int>();
    conf->maxPlayerCount = conf->numberOfOpponents + conf->numberOfOwnPlayers;
  }
  if (map.count("teammates") != 0) {
    conf->numberOfOwnPlayers = map["teammates"].as<int>();
    // Each branch adds the current value of the other count, so the last one to run leaves the
    // right total. Starting from 11 and 11, 5 opponents give 16, and 4 teammates then give 9.
    conf->maxPlayerCount = conf->numberOfOpponents + conf->numberOfOwnPlayers;
  }
  return true;
}
