// Entry point of the online coach.
#include "coach/Coach.h"
#include "coach/CoderReporter.h"
#include "coach/Configuration.h"
#include "coach/Globals.h"

#include <iostream>

// Both handlers end with status 1, while a normal finish and the help exit return 0.
int main(int argc, char** argv) {
  std::cout << ">> Start KIV-Coach" << std::endl;
  CoderReporter::install();
  globalConf.readConfigurationFile();
  // A nonzero result ends the program here, before a Coach exists.
  if (Coach::readCommandLineArguments(argc, argv) != 0) {
    Coach::printHelp();
    return 0;
  }
  try {
    Coach coach(globalConf);
    coach.run();
    std::cout << "<< Terminate Coach" << std::endl;
  } catch (char const* text) {
    std::cerr << "EE exeption in main() : " << text << std::endl;
    return 1;
  } catch (...) {
    // Anything thrown that is not a C string lands here, std::exception objects included.
    std::cerr << "EE unhandled exception in main()!" << std::endl;
    return 1;
  }
  return 0;
}
