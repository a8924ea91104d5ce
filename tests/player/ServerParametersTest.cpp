// The server parameter table and the server_param parser.
#include "player/Configuration.h"
#include "player/Log.h"
#include "support/FixtureFile.h"
#include "support/FixturePath.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

std::string parserError(std::string const& text) {
  // The 0 is the player number that SetUp puts into the Log; another number there would break each
  // comparison with this text.
  return "EE: player(0) function(parseServerParameters) : " + text + "\n";
}

// All tests work on the one Configuration singleton. The defaults are restored before and after
// each test, so values parsed in one do not reach the next or other tests in the same process.
class ServerParametersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    conf = Configuration::instance();
    conf->setDefaultServerParameters();
    Log::instance()->playerNumber = 0;
  }
  void TearDown() override { conf->setDefaultServerParameters(); }

  // Parses a message and returns what went to stderr.
  std::string parse(std::string const& message) {
    testing::internal::CaptureStderr();
    conf->parseServerParameters(message);
    return testing::internal::GetCapturedStderr();
  }

  std::string serverParamFromFixture() {
    FixtureFile file = FixtureFile::read(fixturePath("normal/player-field.txt"));
    for (std::string const& text : file.fromServer()) {
      if (text.rfind("(server_param", 0) == 0) return text;
    }
    // The failure is recorded here, and the empty string lets the caller stop with its own
    // assertion.
    ADD_FAILURE() << "no (server_param line in normal/player-field.txt";
    return "";
  }

  Configuration* conf = nullptr;
};

TEST_F(ServerParametersTest, TableKindsAndDefaults) {
  ASSERT_EQ(conf->theServerConfigMap.size(), 180u);
  // The kinds serve as indices into this vector, and at() throws on one outside 0 to 4. The four
  // counts below add up to the table size: 34 + 55 + 79 + 12 = 180.
  std::vector<int> kindCount(5, 0);
  for (auto const& entry : conf->theServerConfigMap) ++kindCount.at(entry.second.type);
  EXPECT_EQ(kindCount[Configuration::KIND_BOOL], 34);
  EXPECT_EQ(kindCount[Configuration::KIND_INT], 55);
  EXPECT_EQ(kindCount[Configuration::KIND_DOUBLE], 79);
  EXPECT_EQ(kindCount[Configuration::KIND_STRING], 12);

  EXPECT_EQ(conf->version, "12.0.0");
  EXPECT_DOUBLE_EQ(conf->ball_decay, 0.94);
  EXPECT_DOUBLE_EQ(conf->ball_speed_max, 3.0);
  EXPECT_EQ(conf->half_time, 300);
  EXPECT_EQ(conf->port, 6000);
  EXPECT_EQ(conf->coach_port, 6001);
  EXPECT_EQ(conf->olcoach_port, 6002);
  EXPECT_EQ(conf->keepaway_start, -1);
  EXPECT_EQ(conf->max_monitors, -1);
  EXPECT_DOUBLE_EQ(conf->minmoment, -180.0);
  EXPECT_DOUBLE_EQ(conf->stamina_max, 4000.0);
  EXPECT_TRUE(conf->back_passes);
  EXPECT_FALSE(conf->synch_mode);
  EXPECT_EQ(conf->game_log_dir, "./");
  EXPECT_EQ(conf->landmark_file, "~/.rcssserver-landmark.xml");
  EXPECT_EQ(conf->log_date_format, "%Y%m%d%H%M-");
  EXPECT_EQ(conf->team_l_start, "");
  EXPECT_DOUBLE_EQ(conf->recover_max, 1.0);
  EXPECT_DOUBLE_EQ(conf->effort_max, 1.0);
  EXPECT_EQ(conf->say_msg_size, 10);
}

TEST_F(ServerParametersTest, EffortMaxIsRegisteredBeforeRecoverMax) {
  // The fields stand in table order, recover_max first ...
  EXPECT_LT(static_cast<void*>(&conf->recover_max), static_cast<void*>(&conf->effort_max));
  // ... while the defaults are stored in registration order, effort_max first.
  double* effortDefault = static_cast<double*>(conf->theServerConfigMap.at("effort_max").defaultValue);
  double* recoverDefault = static_cast<double*>(conf->theServerConfigMap.at("recover_max").defaultValue);
  // Both defaults are doubles lying side by side in one store, so the next address means the next
  // registration. Registering the two in the other order would fail here, even with the fields
  // unchanged.
  EXPECT_EQ(effortDefault + 1, recoverDefault);
}

TEST_F(ServerParametersTest, RecordedServerParamMessage) {
  std::string message = serverParamFromFixture();
  ASSERT_FALSE(message.empty());

  // Every name the server sends is in the table.
  std::set<std::string> sent;
  // Starting at 1 skips the message's own parenthesis; each later one opens a pair whose name runs
  // up to the next blank. In "(server_param (ball_decay 0.94)" they stand at 14 and 25, so the
  // name has 25 - 14 - 1 = 10 characters.
  for (std::size_t open = message.find('(', 1); open != std::string::npos; open = message.find('(', open + 1)) {
    sent.insert(message.substr(open + 1, message.find(' ', open) - open - 1));
  }
  // These 173 names and the seven absent ones listed below make up the 180 entries of the table.
  EXPECT_EQ(sent.size(), 173u);
  for (std::string const& name : sent) EXPECT_EQ(conf->theServerConfigMap.count(name), 1u) << name;

  conf->version = "12.0.0";
  EXPECT_EQ(parse(message), "");
  EXPECT_EQ(conf->half_time, 30);
  EXPECT_DOUBLE_EQ(conf->stamina_max, 8000.0);
  EXPECT_FALSE(conf->synch_mode);
  // Quotes sent by the server stay part of a string value, so a parsed "./" differs from the
  // unquoted default.
  EXPECT_EQ(conf->game_log_dir, "\"./\"");
  EXPECT_EQ(conf->team_l_start, "\"\"");
  EXPECT_TRUE(conf->auto_mode);

  // The seven parameters the message does not name keep their defaults.
  for (char const* name : {"coach_msg_file", "effort_max", "max_monitors", "min_catch_probability",
                           "recover_max", "reliable_catch_area_l", "version"}) {
    EXPECT_EQ(sent.count(name), 0u) << name;
  }
  EXPECT_EQ(conf->version, "12.0.0");
  EXPECT_DOUBLE_EQ(conf->recover_max, 1.0);
  EXPECT_DOUBLE_EQ(conf->effort_max, 1.0);
  EXPECT_EQ(conf->coach_msg_file, "");
  EXPECT_EQ(conf->max_monitors, -1);
  EXPECT_DOUBLE_EQ(conf->min_catch_probability, 1.0);
  EXPECT_DOUBLE_EQ(conf->reliable_catch_area_l, 1.2);
}

TEST_F(ServerParametersTest, ThreePairs) {
  // Values other than the expected ones are set first, so that the checks can pass only if the
  // parser really writes the fields.
  conf->ball_decay = 0.5;
  conf->say_msg_size = 3;
  EXPECT_EQ(parse("(server_param (ball_decay 0.94)(auto_mode 1)(say_msg_size 10))"), "");
  EXPECT_DOUBLE_EQ(conf->ball_decay, 0.94);
  EXPECT_TRUE(conf->auto_mode);
  EXPECT_EQ(conf->say_msg_size, 10);
}

TEST_F(ServerParametersTest, ValueTextsByKind) {
  struct Case {
    char const* pair;
    bool expectedBool;
  };
  // Not only 1 counts as true, as 10 shows. Words are matched by their exact case: TRUE is true,
  // but True is not and gives false without an error.
  std::vector<Case> bools = {{"(auto_mode 0)", false},  {"(auto_mode no)", false}, {"(auto_mode off)", false},
                             {"(auto_mode 1)", true},   {"(auto_mode 10)", true},  {"(auto_mode yes)", true},
                             {"(auto_mode on)", true},  {"(auto_mode TRUE)", true}, {"(auto_mode True)", false}};
  for (Case const& c : bools) {
    // Starting from the opposite value exposes a pair that was silently ignored.
    conf->auto_mode = !c.expectedBool;
    EXPECT_EQ(parse(std::string("(server_param ") + c.pair + ")"), "") << c.pair;
    EXPECT_EQ(conf->auto_mode, c.expectedBool) << c.pair;
  }

  // Numbers are read as far as they make sense: 12.5 gives 12 for an integer, "-7x" gives -7 in
  // spite of the extra blank before it, and text without a number gives 0. None of this is
  // reported.
  EXPECT_EQ(parse("(server_param (half_time 12.5)(ball_decay abc)(drop_ball_time  -7x)(kick_rand 1e-2))"), "");
  EXPECT_EQ(conf->half_time, 12);
  EXPECT_DOUBLE_EQ(conf->ball_decay, 0.0);
  EXPECT_EQ(conf->drop_ball_time, -7);
  EXPECT_DOUBLE_EQ(conf->kick_rand, 0.01);

  // A string value is everything between the first blank and the closing parenthesis, with its
  // quotes and inner blanks.
  EXPECT_EQ(parse("(server_param (version \"19.0.0\")(landmark_file a b c))"), "");
  EXPECT_EQ(conf->version, "\"19.0.0\"");
  EXPECT_EQ(conf->landmark_file, "a b c");
}

TEST_F(ServerParametersTest, UnknownNameIsReportedAndLaterPairsApply) {
  EXPECT_EQ(parse("(server_param (half_time 10)(foo 1)(say_msg_size 20))"),
            parserError("unbekannter Parameter : foo(1)"));
  EXPECT_EQ(conf->half_time, 10);
  EXPECT_EQ(conf->say_msg_size, 20);
}

TEST_F(ServerParametersTest, MessagesWithoutPairsChangeNothing) {
  for (char const* message : {"(server_param)", "(server_param", "", "(server_param )", "(half_time 10)"}) {
    EXPECT_EQ(parse(message), "") << message;
  }
  // Still the default, so the last message of the list, a pair without the server_param head, was
  // not applied either.
  EXPECT_EQ(conf->half_time, 300);
  // Text after the last pair changes nothing.
  EXPECT_EQ(parse("(server_param (half_time 10)) (say_msg_size"), "");
  EXPECT_EQ(conf->half_time, 10);
  EXPECT_EQ(conf->say_msg_size, 10);
}

TEST_F(ServerParametersTest, MalformedTextEndsOrSkipsSafely) {
  struct Case {
    std::string message;
    std::string expectedErrors;
  };
  // The cases run in order without a reset between them, so each one starts from the values left
  // by those before. A pair without a value is reported only when a blank still follows somewhere
  // later: "()()" alone is silent, but with " (x" after it both pairs are named. In "( )" the
  // blank separates an empty name from an empty value, so it counts as an unknown parameter.
  std::vector<Case> cases = {
      // A ")" ahead of the next "(": the pair after it is still read.
      {"(server_param )(half_time 10))", ""},
      {"(server_param ) ) (half_time 11))", ""},
      // A blank ahead of the next "(".
      {"(server_param  (half_time 12) (say_msg_size 5))", ""},
      // No blank at all inside the parentheses.
      {"(server_param (half_time)(say_msg_size 6))", parserError("pair without value : (half_time)")},
      {"(server_param (a)(b c", parserError("pair without value : (a)")},
      // Without a head word the first blank cuts into the text: nothing is left.
      {"(a)(b c", ""},
      {"(server_param (half_time 13", ""},
      {"(server_param (say_msg_size 6)(", ""},
      {"(server_param ((((", ""},
      {"(server_param ()())", ""},
      {"(server_param ()() (x", parserError("pair without value : ()") + parserError("pair without value : ()")},
      {"(server_param ( )", parserError("unbekannter Parameter : ()")},
  };
  for (Case const& c : cases) {
    EXPECT_EQ(parse(c.message), c.expectedErrors) << c.message;
  }
  // The 12 comes from the third case. The later "(half_time)" has no value and "(half_time 13" is
  // never closed, so neither may replace it.
  EXPECT_EQ(conf->half_time, 12);
  EXPECT_EQ(conf->say_msg_size, 6);
}

TEST_F(ServerParametersTest, LargeGarbledTextsReturn) {
  std::string opens(20000, '(');
  EXPECT_EQ(parse(opens), "");
  EXPECT_EQ(parse("(server_param " + opens), "");
  EXPECT_EQ(parse(std::string(20000, ')')), "");
  EXPECT_EQ(parse(std::string(20000, ' ')), "");

  std::string pattern;
  while (pattern.size() < 20000) pattern += ")( (";
  // The result is dropped, because this text may well cause error lines; what counts is that the
  // parser comes back.
  parse(pattern);

  // A fixed start value gives the same bytes in every run, so a failure can be repeated. The state
  // carries over from round to round, which makes the five texts differ.
  unsigned int state = 4711;
  for (int round = 0; round < 5; ++round) {
    std::string bytes;
    for (int i = 0; i < 20000; ++i) {
      // Unsigned arithmetic wraps by definition, so the overflow is harmless. The bytes are taken
      // from bit 16 upwards, as the low bits of such a generator repeat after short periods.
      state = state * 1103515245u + 12345u;
      bytes.push_back(static_cast<char>(state >> 16));
    }
    // The same bytes go in with and without the head word, since the parser skips to the first
    // blank before it looks for pairs.
    parse(bytes);
    parse("(server_param " + bytes);
  }
  // A well-formed message still parses after all that.
  EXPECT_EQ(parse("(server_param (half_time 15))"), "");
  EXPECT_EQ(conf->half_time, 15);
}

}  // namespace
