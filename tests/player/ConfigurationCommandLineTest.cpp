// The option table and the command line on top of the settings.
#include "player/Configuration.h"
#include "player/Log.h"
#include "player/ProgramOptions.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace po = boost::program_options;

namespace {

// Both ends of each test put the agent and server settings back to their defaults, because
// Configuration is one shared object that the parsed options write to. Without the reset in
// TearDown a team name or port from here would still be set when the next test reads it.
class CommandLineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    conf = Configuration::instance();
    conf->setDefaultAgentParameters();
    conf->setDefaultServerParameters();
    Log::instance()->playerNumber = 0;
  }
  void TearDown() override {
    conf->setDefaultAgentParameters();
    conf->setDefaultServerParameters();
  }

  // Parses the arguments as main does and returns the variable map.
  po::variables_map parse(std::vector<std::string> const& arguments) {
    po::options_description table(OPTION_LINE_LENGTH);
    registerProgramOptions(table);
    // The parser takes the first entry as the program name and skips it. The pointers added after
    // it point into the caller's strings, which live until parse returns.
    std::vector<char const*> argv{"kiv-player"};
    for (std::string const& argument : arguments) argv.push_back(argument.c_str());
    po::variables_map map;
    // store converts the texts and throws on a bad one; notify then hands the values to the
    // variables bound in the table. Hence this order, with the processing of the finished map
    // last.
    po::store(parseCommandLine(static_cast<int>(argv.size()), argv.data(), table), map);
    po::notify(map);
    EXPECT_TRUE(processCommandLineArguments(map));
    return map;
  }

  // The text of the exception that parsing throws.
  std::string parseError(std::vector<std::string> const& arguments) {
    try {
      parse(arguments);
    } catch (std::exception const& error) {
      return error.what();
    }
    // No expected library text equals this one, so a command line that parses without complaint
    // fails the comparison.
    return "no exception";
  }

  Configuration* conf = nullptr;
};

// The file is read first and the command line second, as the later writer wins. The team name is
// set by both, the timeout and the flag by the file alone.
TEST_F(CommandLineTest, CommandLineOverridesPlayerConf) {
  TempDir dir;
  std::string path = dir.write("player.conf", "connectTimeout 3\nteamName \"FromFile\"\nuseDatFiles 1\n");
  testing::internal::CaptureStderr();
  conf->readConfigurationFile(path);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");

  parse({"-t", "X"});
  EXPECT_EQ(conf->teamName, "X");
  // The file's 3 instead of the default 5 shows that parsing resets no setting it was not given.
  EXPECT_EQ(conf->connectTimeout, 3);
  EXPECT_TRUE(conf->useDatFiles);  // no option switches a flag off
  EXPECT_EQ(conf->protocolVersion, 12);
}

// The arguments mix the short form, the long form with an equals sign and the long form with a
// separate value, so each style is seen to reach its field.
TEST_F(CommandLineTest, ValuesAreBoundToTheirFields) {
  parse({"--team=T1", "-h", "server.example", "--port=7000", "-b", "b.xml", "--formation", "f.xml",
         "--qorhost", "qor.example", "--qorport", "6111", "--tEpisodes", "17", "--rlconf", "r.conf"});
  EXPECT_EQ(conf->teamName, "T1");
  EXPECT_EQ(conf->serverName, "server.example");
  EXPECT_EQ(conf->port, 7000);
  EXPECT_EQ(conf->behaviorFile, "b.xml");
  EXPECT_EQ(conf->formationFile, "f.xml");
  EXPECT_EQ(conf->qorhost, "qor.example");
  EXPECT_EQ(conf->qorport, 6111);
  EXPECT_EQ(conf->tEpisodes, 17);
  EXPECT_EQ(conf->rlconf, "r.conf");

  // The map is new but the settings object is the same, so this second command line works on top
  // of the first one.
  parse({"-p", "7001"});
  EXPECT_EQ(conf->port, 7001);
  EXPECT_EQ(conf->teamName, "T1");  // options not given keep their fields
}

TEST_F(CommandLineTest, FlagsSwitchSettingsOn) {
  struct Case {
    char const* option;
    bool Configuration::*field;
  };
  std::vector<Case> cases = {
      {"-g", &Configuration::isGoalie},
      {"--goalie", &Configuration::isGoalie},
      {"--qor", &Configuration::qor},
      {"--pot", &Configuration::printOptionTree},
      {"--waitForCoachFormation", &Configuration::waitForCoachFormation},
      {"--useFullState", &Configuration::useFullState},
      {"--useDat", &Configuration::useDatFiles},
      {"--validate", &Configuration::validateFiles},
      {"--skipPP", &Configuration::skipPP},
      {"--learning", &Configuration::learning},
      {"--newVF", &Configuration::newVF},
      {"--newMA", &Configuration::newMA},
  };
  for (Case const& c : cases) {
    // Flags can only switch on, so each case needs a fresh start. validateFiles is true by default
    // and has to be cleared by hand, or it would be counted in each case.
    conf->setDefaultAgentParameters();
    conf->validateFiles = false;
    parse({c.option});
    EXPECT_TRUE(conf->*c.field) << c.option;
    // Counts the table rows whose field is set, which shows that an option touches no other flag
    // in the table. For --qor that is 1; for -g it is 2, because two rows name isGoalie.
    int switchedOn = 0;
    for (Case const& other : cases) switchedOn += (conf->*other.field) ? 1 : 0;
    // -g and --goalie share their field.
    EXPECT_EQ(switchedOn, c.field == &Configuration::isGoalie ? 2 : 1) << c.option;
  }
}

// maxPlayerCount is the sum of both teams: 3 + 11 = 14, 11 + 5 = 16 and 2 + 4 = 6. A team that is
// not given counts with its default of 11.
TEST_F(CommandLineTest, PlayerCounts) {
  parse({"-O", "3"});
  EXPECT_EQ(conf->numberOfOpponents, 3);
  EXPECT_EQ(conf->numberOfOwnPlayers, 11);
  EXPECT_EQ(conf->maxPlayerCount, 14);

  // Without this reset the 3 opponents of the first command line would remain and the sum would be
  // 8 instead of 16.
  conf->setDefaultAgentParameters();
  parse({"--teammates", "5"});
  EXPECT_EQ(conf->numberOfOwnPlayers, 5);
  EXPECT_EQ(conf->maxPlayerCount, 16);

  conf->setDefaultAgentParameters();
  parse({"-T", "4", "-O", "2"});
  EXPECT_EQ(conf->numberOfOpponents, 2);
  EXPECT_EQ(conf->numberOfOwnPlayers, 4);
  EXPECT_EQ(conf->maxPlayerCount, 6);
}

TEST_F(CommandLineTest, FaultyCommandLinesThrowTheLibraryTexts) {
  struct Case {
    std::vector<std::string> arguments;
    std::string text;
  };
  std::vector<Case> cases = {
      {{"--nosuchoption"}, "unrecognised option '--nosuchoption'"},
      {{"-p", "abc"}, "the argument ('abc') for option '--port' is invalid"},
      {{"-p"}, "the required argument for option '--port' is missing"},
      {{"extra"}, "too many positional options have been specified on the command line"},
      {{"-h"}, "the required argument for option '--host' is missing"},
      {{"--goalie=1"}, "option '--goalie' does not take any arguments"},
  };
  for (Case const& c : cases) {
    EXPECT_EQ(parseError(c.arguments), c.text) << c.arguments.front();
  }
  // Neither the refused "abc" nor the missing value has changed the port.
  EXPECT_EQ(conf->port, 6000);
}

TEST(OptionTable, UsageListingHasFiveGroupsAndAllHelpTexts) {
  po::options_description table(OPTION_LINE_LENGTH);
  registerProgramOptions(table);
  std::ostringstream listing;
  listing << table;
  std::string text = listing.str();

  // The captions in table order.
  std::size_t from = 0;
  for (char const* caption : {"General options:", "Debug options:", "Behavior options:",
                              "BehaviorParser options:", "Learning (RL) options:"}) {
    // The line end in the search text pins the caption to the end of its line.
    std::size_t at = text.find(std::string(caption) + "\n", from);
    ASSERT_NE(at, std::string::npos) << caption << " in order in\n" << text;
    // The next search starts behind this caption, which is what checks the order. The assertion
    // above must stop the test on npos, since npos + 1 is 0 and would restart the search at the
    // top.
    from = at + 1;
  }
  EXPECT_EQ(table.options().size(), 23u);
  for (auto const& option : table.options()) {
    // Long help texts wrap; compare their first words.
    std::string help = option->description();
    EXPECT_NE(text.find(help.substr(0, 40)), std::string::npos) << help;
  }
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size(), 80u) << line;
}

}  // namespace
