/*
 * Builds what the coach's tests feed in and takes apart what they get back. Messages come either
 * from recorded sessions, filtered by how they start, or are composed in the server's form. The
 * fixture works on the shared global objects: it puts them into their default state before and
 * after each test, and the loading functions then fill them through the coach's own parsers. The
 * text helpers split and count captured output.
 */
#include "CoachTestSupport.h"

#include "coach/Configuration.h"
#include "coach/Globals.h"
#include "coach/PlayerTypes.h"
#include "coach/Sensors.h"
#include "coach/WorldModel.h"
#include "common/BitStringCoder.h"
#include "support/FixtureFile.h"
#include "support/FixturePath.h"

#include <iostream>
#include <sstream>

void resetCoachGlobals() {
  globalConf = Configuration();
  globalPlayerTypes = PlayerTypes();
  globalWorldModel = WorldModel();
}

std::string const COACH_INIT_TEXT = "(init Velmora  (version 12))";

// The short time-out replaces the default of 10. Further lines follow these two.
void writeCoachSettings(TempDir const& dir, int port, std::string const& more) {
  dir.write("coach.conf", "olcoach_port " + std::to_string(port) + "\ncommunicationTimeout 2\n" + more);
}

void CoachTest::SetUp() {
  coutFlags_ = std::cout.flags();
  coutPrecision_ = std::cout.precision();
  resetCoachGlobals();
}

void CoachTest::TearDown() {
  resetCoachGlobals();
  BitStringCoder::setReporter({});
  std::cout.flags(coutFlags_);
  std::cout.precision(coutPrecision_);
}

std::vector<std::string> recordedMessages(std::string const& fixtureFile, std::string const& start) {
  std::vector<std::string> messages;
  for (std::string const& text : FixtureFile::read(fixturePath(fixtureFile)).fromServer()) {
    // The search is tied to position 0, so a message that merely contains the text further on is
    // not taken.
    if (text.rfind(start, 0) == 0) messages.push_back(text);
  }
  return messages;
}

// The server parameters go first, because values of the player types are derived from them, such
// as the kickable area from ball_size.
void CoachTest::loadRecordedParameters(std::string const& fixtureFile) {
  for (std::string const& message : recordedMessages(fixtureFile, "(server_param")) {
    globalConf.parseServerParameters(message);
  }
  for (std::string const& message : recordedMessages(fixtureFile, "(player_param")) {
    globalPlayerTypes.parsePlayerParamMessage(message);
  }
  for (std::string const& message : recordedMessages(fixtureFile, "(player_type")) {
    globalPlayerTypes.parsePlayerTypeMessage(message);
  }
}

void CoachTest::startWorldModel(int side) {
  globalConf.playingSide = side;
  ASSERT_TRUE(globalWorldModel.init());
}

// "a\n\nb" gives "a", "" and "b"; an empty text gives no line at all.
std::vector<std::string> linesOf(std::string const& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Counts without overlap: "aa" is found twice in "aaaa". The part must not be empty, or the search
// would not move on.
std::size_t countOf(std::string const& text, std::string const& part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++count;
  return count;
}

std::string seeGlobal(int time, std::string const& ball, std::vector<std::string> const& players) {
  std::string text = "(see_global " + std::to_string(time) + " ((g r) 52.5 0) ((g l) -52.5 0) ((b) " + ball + ")";
  for (std::string const& player : players) text += " " + player;
  return text + ")";
}

Player placedPlayer(int id, Vector const& position, bool goalie, Vector const& velocity, double body, double neck) {
  // The constructor takes the neck before the body, the reverse of this function's parameters.
  return Player(static_cast<PLAYER_ID>(id), position, velocity, neck, body, pointToStruct{2, 0.0, Vector(), 20},
                UNDEF_PLAYER, 0, VIEW_NORMAL, VIEW_HIGH, 4000, 1, 1, goalie);
}

// Own numbers 1 to 11 get the ids 12 to 22, the opponents 0 to 10. Own player 1 stands at (-41,
// 24.5) and own player 11 at (-1, -30.5); the opponents mirror them.
std::list<Player> wholeField() {
  std::list<Player> players;
  for (int number = 1; number <= 11; ++number) {
    players.push_back(placedPlayer(number + 11, Vector(-45.0 + 4 * number, 30.0 - 5.5 * number), number == 1));
  }
  for (int number = 1; number <= 11; ++number) {
    players.push_back(placedPlayer(number - 1, Vector(45.0 - 4 * number, -30.0 + 5.5 * number), number == 1));
  }
  return players;
}
