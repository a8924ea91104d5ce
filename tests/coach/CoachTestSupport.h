#ifndef KIV_TESTS_COACH_COACHTESTSUPPORT_H
#define KIV_TESTS_COACH_COACHTESTSUPPORT_H

#include "coach/Player.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ios>
#include <list>
#include <string>
#include <vector>

// Tests of the coach share its global objects: this fixture gives every test
// fresh settings, player types and world model, and restores them afterwards,
// with the coder's default reporter and the standard output's number format.
class CoachTest : public testing::Test {
protected:
  void SetUp() override;
  void TearDown() override;

  // Server and player parameters and the player types of a recorded session, parsed.
  static void loadRecordedParameters(std::string const& fixtureFile = "normal/coach.txt");
  // An initialised world model on the given side with the recorded parameters.
  static void startWorldModel(int side);

private:
  std::ios_base::fmtflags coutFlags_{};
  std::streamsize coutPrecision_ = 0;
};

void resetCoachGlobals();

// The coach's init command with the default team name and no coach name.
extern std::string const COACH_INIT_TEXT;
// How long a coach process just started may take to send its init: generous,
// as a loaded machine can take seconds to start a sanitized program.
std::chrono::milliseconds const COACH_START_WAIT(20000);
// A coach.conf in the folder that points the coach at the server's port, with
// a short time-out and the given further lines.
void writeCoachSettings(TempDir const& dir, int port, std::string const& more = "");

// The "<" texts of a recorded session that start with 'start'.
std::vector<std::string> recordedMessages(std::string const& fixtureFile, std::string const& start);

// Lines of a text, without their line feeds (a last line without one included).
std::vector<std::string> linesOf(std::string const& text);

std::size_t countOf(std::string const& text, std::string const& part);

// A player of the coach's frame, not pointing, fresh.
Player placedPlayer(int id, Vector const& position, bool goalie = false, Vector const& velocity = Vector(0, 0),
                    double body = 0.0, double neck = 0.0);
// Both teams inside the field in list order: own players 1..11 (the first a
// goalie) at x -45 + 4 n, then the opponents 1..11 (the first a goalie) at x 45 - 4 n.
std::list<Player> wholeField();

// A see_global message with the two goals, the ball and the given player objects
// ("((p \"Velmora\" 1) 1 2 0 0 0 0)" ...), in the server's form.
std::string seeGlobal(int time, std::string const& ball, std::vector<std::string> const& players);

#endif
