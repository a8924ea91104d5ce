#ifndef KIV_TESTS_WORLDMODEL_SESSIONREPLAY_H
#define KIV_TESTS_WORLDMODEL_SESSIONREPLAY_H

#include "server/Action.h"
#include "server/Sensors.h"
#include "server/ServerCommunicator.h"
#include "worldmodel/WorldModel.h"

#include <functional>
#include <string>
#include <vector>

// A recorded session of one player replayed message by message into a world
// model, in the order the timer hands them over: sense_body, see, fullstate,
// change_player_type, hear. The client's recorded commands are registered as
// sent actions of the newest situation's cycle (those sent before the model
// exists once it does), as the timer registers what it sends.
//
//   SessionReplay replay("synch/player-goalie.txt");   // sets side, id, goalie
//   replay.run(model, [&](SessionReplay::Event event) { ... model.situation(0) ... });
//
// The constructor sets the own side, id, number, team name and goalie flag from
// the session's init lines and the default server parameters; the caller keeps
// the other settings (useFullState, worldModelHistory) and puts them back.
class SessionReplay {
public:
  enum class Event { SenseBody, See, FullState, Substitution, Hear };

  struct Counts {
    int senseBodies = 0;
    int sees = 0;
    int seesIntegrated = 0;
    int fullStates = 0;
    int substitutions = 0;
    int commands = 0;   // registered with the model
  };

  explicit SessionReplay(std::string const& fixture);

  // Replays the whole session into 'model' (built, not yet initialised); calls
  // 'afterEvent' after each integration once the model exists. Fails the
  // current test when the model cannot be set up or a command does not read back.
  void run(WorldModel& model, std::function<void(Event)> const& afterEvent = {});

  // The server command text as an action of the given cycle; UNDEF_ACTION for
  // the commands the world model does not replay (done, say, ear, init, ...).
  static Action actionOf(std::string const& command, int cycle);

  Counts const& counts() const { return counted; }
  Sensors const& sensors() const { return sensorRecords; }
  int lastBodyCycle() const { return lastBody; }

private:
  void integrate(WorldModel& model, std::function<void(Event)> const& afterEvent);
  void registerCommand(WorldModel& model, std::string const& command);

  std::string fixture;
  ServerCommunicator link;
  Sensors sensorRecords;
  Counts counted;
  int lastBody = -1;
  std::vector<std::string> heldCommands;
};

#endif
