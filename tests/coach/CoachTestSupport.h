#ifndef KIV_TESTS_COACH_COACHTESTSUPPORT_H
#define KIV_TESTS_COACH_COACHTESTSUPPORT_H

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Tests of the coach share its global objects: this fixture gives every test
// fresh settings, player types and world model, and restores them afterwards.
class CoachTest : public testing::Test {
protected:
  void SetUp() override;
  void TearDown() override;

  // Server and player parameters and the player types of a recorded session, parsed.
  static void loadRecordedParameters(std::string const& fixtureFile = "normal/coach.txt");
  // An initialised world model on the given side with the recorded parameters.
  static void startWorldModel(int side);
};

void resetCoachGlobals();

// The "<" texts of a recorded session that start with 'start'.
std::vector<std::string> recordedMessages(std::string const& fixtureFile, std::string const& start);

// Lines of a text, without their line feeds (a last line without one included).
std::vector<std::string> linesOf(std::string const& text);

std::size_t countOf(std::string const& text, std::string const& part);

// A see_global message with the two goals, the ball and the given player objects
// ("((p \"Velmora\" 1) 1 2 0 0 0 0)" ...), in the server's form.
std::string seeGlobal(int time, std::string const& ball, std::vector<std::string> const& players);

#endif
