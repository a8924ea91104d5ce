#include "CoachTestSupport.h"

#include "coach/Configuration.h"
#include "coach/Globals.h"
#include "coach/PlayerTypes.h"
#include "coach/Sensors.h"
#include "coach/WorldModel.h"
#include "support/FixtureFile.h"
#include "support/FixturePath.h"

#include <sstream>

void resetCoachGlobals() {
  globalConf = Configuration();
  globalPlayerTypes = PlayerTypes();
  globalWorldModel = WorldModel();
}

void CoachTest::SetUp() { resetCoachGlobals(); }

void CoachTest::TearDown() { resetCoachGlobals(); }

std::vector<std::string> recordedMessages(std::string const& fixtureFile, std::string const& start) {
  std::vector<std::string> messages;
  for (std::string const& text : FixtureFile::read(fixturePath(fixtureFile)).fromServer()) {
    if (text.rfind(start, 0) == 0) messages.push_back(text);
  }
  return messages;
}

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

std::vector<std::string> linesOf(std::string const& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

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
