/*
 * Gives each test a fresh Sensors over its own link and captures what a parse prints. SetUp saves
 * the shared Configuration settings before overwriting them and TearDown writes them back, so one
 * test's settings do not leak into the next.
 */
#ifndef KIV_TESTS_SERVER_SENSORSTESTSUPPORT_H
#define KIV_TESTS_SERVER_SENSORSTESTSUPPORT_H

#include "player/Configuration.h"
#include "player/Log.h"
#include "server/Sensors.h"
#include "server/ServerCommunicator.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

// A Sensors on a link that is never used, with the team settings of the
// recorded sessions ("Velmora" on the left); the settings are put back afterwards.
class SensorsTestBase : public testing::Test {
protected:
  void SetUp() override {
    Configuration* conf = Configuration::instance();
    saved = {conf->teamName, conf->opponentName, conf->playingSide, conf->clangVersionOK,
             conf->synchSeeConfirmed};
    conf->teamName = "Velmora";
    conf->opponentName = "";
    conf->playingSide = 0;
    conf->clangVersionOK = false;
    conf->synchSeeConfirmed = false;
    // Sensors takes a reference to the link, so the link has to exist first; TearDown releases the
    // two in reverse.
    link = std::make_unique<ServerCommunicator>("127.0.0.1", 9);
    sensors = std::make_unique<Sensors>(*link);
  }

  void TearDown() override {
    sensors.reset();
    link.reset();
    Configuration* conf = Configuration::instance();
    conf->teamName = saved.teamName;
    conf->opponentName = saved.opponentName;
    conf->playingSide = saved.playingSide;
    conf->clangVersionOK = saved.clangVersionOK;
    conf->synchSeeConfirmed = saved.synchSeeConfirmed;
  }

  // What the parse writes to stderr.
  std::string stderrOf(std::string const& message) {
    // gtest allows one capture per stream at a time, so a test must not call this while it
    // captures stderr itself.
    testing::internal::CaptureStderr();
    sensors->parseSensoryData(message);
    return testing::internal::GetCapturedStderr();
  }

  // What the parse writes to stdout.
  std::string stdoutOf(std::string const& message) {
    testing::internal::CaptureStdout();
    sensors->parseSensoryData(message);
    return testing::internal::GetCapturedStdout();
  }

  // Splits at newlines and drops them: "a\n\nb\n" gives "a", "" and "b", with no extra entry for
  // the final newline.
  static std::vector<std::string> linesOf(std::string const& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) lines.push_back(line);
    return lines;
  }

  static std::string errorLine(std::string const& function, std::string const& text) {
    return "EE: player(" + std::to_string(Log::instance()->playerNumber) + ") function(" + function +
           ") : " + text + "\n";
  }

  // SetUp fills this by position, so the field order must match its brace list.
  struct SavedSettings {
    std::string teamName;
    std::string opponentName;
    int playingSide;
    bool clangVersionOK;
    bool synchSeeConfirmed;
  } saved;
  std::unique_ptr<ServerCommunicator> link;
  std::unique_ptr<Sensors> sensors;
};

#endif
