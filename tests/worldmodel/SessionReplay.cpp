/*
 * Feeds a recorded player session into a WorldModel, one line at a time. The constructor reads the
 * fixture once to fill Configuration from the init exchange; run() reads it again, parses server
 * lines into the Sensors record and lets integrate() pass on what has arrived. Client lines become
 * Actions registered with the model, but wait in heldCommands until the server parameters have
 * come and the model is initialised. An arrival flag in Sensors is the signal between parser and
 * model, and integrate() clears it once the message is taken.
 */
#include "SessionReplay.h"

#include "player/Configuration.h"
#include "player/Log.h"
#include "server/TeamCommunicator.h"
#include "support/CommandText.h"
#include "support/FixtureFile.h"
#include "support/FixturePath.h"
#include "worldmodel/Field.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

// "(init l 1 before_kick_off)" of the server; false when the text is no such reply.
bool readInitReply(std::string const& text, char& side, int& number) {
  std::istringstream in(text);
  std::string word;
  // Splitting at blanks leaves the parenthesis on the first word, hence "(init". A client's "(init
  // Name ...)" fails because no number follows its first letter. The outputs may be written even
  // on failure, so use them only after true.
  return static_cast<bool>(in >> word >> side >> number) && word == "(init" && (side == 'l' || side == 'r');
}

// The words of a command or reply, without the parentheses.
std::vector<std::string> wordsOf(std::string const& command) {
  std::string inner = command;
  // Parentheses become blanks instead of vanishing, so neighbouring groups stay separate words:
  // "(init A (goalie))" gives init, A, goalie.
  for (char& c : inner)
    if (c == '(' || c == ')') c = ' ';
  std::istringstream in(inner);
  std::vector<std::string> words;
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

}  // namespace

// The sensors are built on the link, so link has to stay declared before sensorRecords in the
// class.
SessionReplay::SessionReplay(std::string const& fixtureName)
    : fixture(fixtureName), link("127.0.0.1", 9), sensorRecords(link) {
  Configuration* conf = Configuration::instance();
  conf->setDefaultServerParameters();
  FixtureFile const session = FixtureFile::read(fixturePath(fixture));
  for (FixtureLine const& line : session.lines()) {
    char side = 0;
    int number = 0;
    if (line.direction == FixtureLine::Direction::FromClient && line.text.rfind("(init ", 0) == 0) {
      std::vector<std::string> const words = wordsOf(line.text);
      conf->teamName = words.size() > 1 ? words[1] : "";
      conf->isGoalie = line.text.find("(goalie)") != std::string::npos;
    } else if (line.direction == FixtureLine::Direction::FromServer && readInitReply(line.text, side, number)) {
      conf->playingSide = side == 'l' ? 0 : 1;
      conf->playerNumber = number;
      // Numbers start at 1, so number 1 gives TEAMMATE_1 itself; this relies on consecutive ids.
      conf->myId = static_cast<PLAYER_ID>(TEAMMATE_1 + number - 1);
      std::istringstream reply(line.text);
      std::string word;
      // The play mode is the fourth word and still carries the closing parenthesis,
      // "before_kick_off)", which the next line cuts off.
      reply >> word >> word >> word >> conf->startPlayMode;
      if (!conf->startPlayMode.empty() && conf->startPlayMode.back() == ')') conf->startPlayMode.pop_back();
      Log::instance()->playerNumber = number;
      return;
    }
  }
  ADD_FAILURE() << fixture << ": no init reply";
}

// The command name counts as a word but not as a number. Text with an unexpected count falls
// through to the undefined action, which registerCommand() skips.
Action SessionReplay::actionOf(std::string const& command, int cycle) {
  std::string const kind = commandKind(command);
  std::vector<double> const n = commandNumbers(command);
  std::vector<std::string> const w = wordsOf(command);
  // Angles and y coordinates of the server are the other way round in the own frame.
  // A dash with a direction is not among the team's commands.
  if (kind == "dash" && w.size() == 2 && n.size() == 1) return Action(DASH, cycle, n[0]);
  // "(turn 30)" becomes a turn by -30; powers, distances and x coordinates keep their sign.
  if (kind == "turn" && n.size() == 1) return Action(TURN, cycle, -n[0]);
  if (kind == "kick" && n.size() == 2) return Action(KICK, cycle, n[0], -n[1]);
  if (kind == "tackle" && n.size() == 1) return Action(TACKLE, cycle, -n[0]);
  if (kind == "move" && n.size() == 2) return Action(MOVE, cycle, n[0], -n[1]);
  if (kind == "catch" && n.size() == 1) return Action(CATCH, cycle, -n[0]);
  if (kind == "turn_neck" && n.size() == 1) return Action(TURN_NECK, cycle, -n[0]);
  if (kind == "pointto" && n.size() == 2) return Action(POINTTO, cycle, n[0], -n[1]);
  if (kind == "change_view" && w.size() == 3) {
    VIEW_WIDTH const width = w[1] == "narrow" ? VIEW_NARROW : w[1] == "wide" ? VIEW_WIDE : VIEW_NORMAL;
    return Action(CHANGE_VIEW, cycle, width, w[2] == "low" ? VIEW_LOW : VIEW_HIGH);
  }
  if (kind == "attentionto" && w.size() == 3 && n.size() == 1) {
    int const unum = static_cast<int>(n[0]);
    // "(attentionto our 5)" gives TEAMMATE_1 + 4; a first word other than "our" selects the
    // opponents.
    PLAYER_ID const id = static_cast<PLAYER_ID>((w[1] == "our" ? TEAMMATE_1 : OPPONENT_1) + unum - 1);
    return Action(ATTENTIONTO, cycle, id);
  }
  return Action();
}

void SessionReplay::registerCommand(WorldModel& model, std::string const& command) {
  Action const action = actionOf(command, model.situation(0).time);
  if (action.type == UNDEF_ACTION) return;
  // What the timer would have sent for it.
  EXPECT_EQ(action.commandString(), command) << fixture;
  // The expectation above does not return, so a command that reads back differently is still
  // registered and counted.
  model.registerSentAction(action);
  ++counted.commands;
}

void SessionReplay::run(WorldModel& model, std::function<void(Event)> const& afterEvent) {
  bool modelReady = false;
  FixtureFile const session = FixtureFile::read(fixturePath(fixture));
  for (FixtureLine const& line : session.lines()) {
    if (line.direction == FixtureLine::Direction::FromClient) {
      if (modelReady)
        registerCommand(model, line.text);
      else
        heldCommands.push_back(line.text);
      continue;
    }
    sensorRecords.parseSensoryData(line.text);
    if (!modelReady && sensorRecords.serverParamArrived) {
      Field::init();
      // A failed assertion leaves run() only; the calling test goes on after it.
      ASSERT_TRUE(model.init()) << fixture;
      modelReady = true;
      for (std::string const& command : heldCommands) registerCommand(model, command);
      heldCommands.clear();
    }
    if (modelReady) integrate(model, afterEvent);
  }
}

void SessionReplay::integrate(WorldModel& model, std::function<void(Event)> const& afterEvent) {
  Sensors& s = sensorRecords;
  auto report = [&afterEvent](Event event) {
    // The default callback is empty, and calling an empty std::function would throw.
    if (afterEvent) afterEvent(event);
  };
  if (s.bodyInfoArrived) {
    s.bodyInfoArrived = false;
    model.integrateBodyInfo(s.bodyInfo, s.bodyInfoCycle, s.bodyInfoTime);
    lastBody = s.bodyInfoCycle;
    ++counted.senseBodies;
    report(Event::SenseBody);
  }
  if (s.seeInfoArrived) {
    s.seeInfoArrived = false;
    // The call's result is added here while sees grows by one per message, so the two counts can
    // differ.
    counted.seesIntegrated +=
        model.integrateSeeInfo(s.seenFlags, s.seenLines, s.seenPlayers, s.seenBall, s.seeInfoCycle, s.seeInfoTime);
    ++counted.sees;
    report(Event::See);
  }
  if (s.fullStateArrived) {
    s.fullStateArrived = false;
    model.setCorrectSituation(s.fullState, s.fullStatePlayers, s.fullStateBall, s.fullStateCycle);
    ++counted.fullStates;
    report(Event::FullState);
  }
  if (s.substitutionArrived) {
    s.substitutionArrived = false;
    model.playerSubstitution(s.substitution);
    ++counted.substitutions;
    report(Event::Substitution);
  }
  if (s.hearInfoArrived) {
    s.hearInfoArrived = false;
    TeamCommunicator::processHearMessage(s.hearMessage, s.hearInfoCycle, s.hearInfoTime, model);
    report(Event::Hear);
  }
}
