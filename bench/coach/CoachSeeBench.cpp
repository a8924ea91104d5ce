// The coach's per-cycle path: one see_global with 22 players parsed and
// taken into the world model.
#include "coach/Communicator.h"
#include "coach/Configuration.h"
#include "coach/Globals.h"
#include "coach/PlayerTypes.h"
#include "coach/Sensors.h"
#include "coach/WorldModel.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// Both teams get the same numbers for the same shirt. Player 4 stands at -13.600000 8.800000, with
// the angles -22 and 28 and the extra 45 that players 4 and 8 carry; players 5 and 10 end in " t"
// instead. Number 1 is the goalie. The mix makes the parser meet entries of different lengths.
std::string fullView(int time) {
  std::string text = "(see_global " + std::to_string(time) +
                     " ((g r) 52.5 0) ((g l) -52.5 0) ((b) 12.3456 -7.891 0.5678 -0.1234)";
  for (int number = 1; number <= 11; ++number) {
    for (char const* team : {"Velmora", "Opp"}) {
      text += " ((p \"" + std::string(team) + "\" " + std::to_string(number) + (number == 1 ? " goalie" : "") + ") " +
              std::to_string(-50.0 + 9.1 * number) + " " + std::to_string(30.0 - 5.3 * number) + " 0.0123 -0.456 " +
              std::to_string(17 * number - 90) + " " + std::to_string(number * 7 % 90) +
              (number % 4 == 0 ? " 45" : "") + (number % 5 == 0 ? " t" : "") + ")";
    }
  }
  return text + ")";
}

// The play mode is set through a hear message at time 0, after init(), so the views processed from
// time 1 on are taken in during play.
void prepareWorldModel() {
  globalConf.playingSide = 1;
  globalPlayerTypes.init();
  globalWorldModel.init();
  globalWorldModel.processHearMessage(hearMessageStruct{0, 0, "play_on", 0}, 0);
}

void BM_ParseFullView(benchmark::State& state) {
  // Needed to construct Sensors; the message is handed over as a string, and the loop makes no
  // call on the communicator.
  Communicator communicator("127.0.0.1", 9);
  Sensors sensors(communicator);
  std::string const view = fullView(1234);
  for (auto _ : state) {
    sensors.parseSensoryData(view);
    benchmark::DoNotOptimize(sensors.seenPlayers.size());
  }
}
BENCHMARK(BM_ParseFullView);

void BM_ProcessFullView(benchmark::State& state) {
  prepareWorldModel();
  Communicator communicator("127.0.0.1", 9);
  Sensors sensors(communicator);
  // Parsed once outside the loop, so only the world model's share is timed. The same players and
  // ball are passed in every iteration.
  sensors.parseSensoryData(fullView(1234));
  int time = 1;
  for (auto _ : state) {
    // The time counts up from 1, independent of the 1234 in the text, so each call is a new cycle
    // to the world model.
    globalWorldModel.processSeeInfo(sensors.seenBall, sensors.seenPlayers, time++);
    benchmark::DoNotOptimize(globalWorldModel.situation(0));
  }
}
BENCHMARK(BM_ProcessFullView);

// Joins the work of the two benchmarks above in one loop, parsing included.
void BM_CoachCycle(benchmark::State& state) {
  prepareWorldModel();
  Communicator communicator("127.0.0.1", 9);
  Sensors sensors(communicator);
  std::string const view = fullView(1234);
  int time = 1;
  for (auto _ : state) {
    sensors.parseSensoryData(view);
    // Resets the flag by hand between parsing and processing, so each iteration starts its parse
    // with the flag down.
    sensors.seeInfoReady = false;
    globalWorldModel.processSeeInfo(sensors.seenBall, sensors.seenPlayers, time++);
    benchmark::DoNotOptimize(globalWorldModel.situation(0));
  }
}
BENCHMARK(BM_CoachCycle);

}  // namespace
