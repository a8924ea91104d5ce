// Entry point of kiv-player: banner, settings, command line, the Agent.
#include "player/Agent.h"
#include "player/Configuration.h"
#include "player/ProgramOptions.h"
#include "player/StopSignals.h"

#include <boost/program_options.hpp>

#include <signal.h>

#include <cerrno>
#include <cstring>
#include <exception>
#include <iostream>
#include <memory>

namespace po = boost::program_options;

namespace {

void printBanner() {
  std::cout << "\n\n*** Velmora 2008 Soccer Simulation Agent****\n...\n";
  std::cout << ">> Start Agent (enter main())" << std::endl;
}

void printUsage(po::options_description const& table) {
  std::cout << "Usage: kiv-player [options]\n" << table << std::endl;
}

// Once the play has ended, a further Ctrl-C (a terminal's SIGINT to the whole
// group, then the team script's own) must not cut the player's end short:
// SIGINT is held blocked from here on and ignored once the Agent is gone.
void holdInterrupts() {
  sigset_t interrupt;
  sigemptyset(&interrupt);
  sigaddset(&interrupt, SIGINT);
  sigprocmask(SIG_BLOCK, &interrupt, nullptr);
}

void ignoreInterrupts() {
  struct sigaction ignore;
  std::memset(&ignore, 0, sizeof ignore);
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGINT, &ignore, nullptr);
}

// Builds the Agent, lets it run and destroys it; 1 when its start-up stopped.
int runAgent() {
  std::unique_ptr<Agent> agent(new Agent());
  agent->run();
  holdInterrupts();
  std::cout << "<< Terminate Agent (leave main())" << std::endl;
  bool failed = agent->startUpFailed();
  agent.reset();
  ignoreInterrupts();
  return failed ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (!StopSignals::install()) {
    int const error = errno;
    std::cerr << "EE cannot set the actions of SIGINT and SIGTERM: " << std::strerror(error) << std::endl;
    return 1;
  }
  printBanner();
  try {
    po::options_description table(OPTION_LINE_LENGTH);
    registerProgramOptions(table);
    Configuration::instance()->readConfigurationFile("player.conf");

    po::variables_map map;
    po::store(parseCommandLine(argc, argv, table), map);
    po::notify(map);
    processCommandLineArguments(map);

    if (map.count("help") != 0) {
      printUsage(table);
      return 1;
    }
    return runAgent();
  } catch (std::exception const& error) {
    std::cerr << "EE exeption in main() : " << error.what() << std::endl;
  } catch (char const* text) {
    std::cerr << "EE exeption in main() : " << text << std::endl;
  } catch (...) {
    std::cerr << "EE unknown exception in main()!" << std::endl;
  }
  return 1;
}
