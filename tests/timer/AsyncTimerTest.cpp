// The real-time timer: its scheduling rules without real time, then a played
// stretch against a scripted real-time server.
#include "player/Configuration.h"
#include "server/Action.h"
#include "support/FixtureFile.h"
#include "support/FixturePath.h"
#include "support/PacedCycles.h"
#include "support/player/TimerRig.h"
#include "timer/AsyncTimer.h"
#include "timer/CycleSchedule.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <string>
#include <vector>

namespace {

using Millis = std::chrono::milliseconds;

// simulator_step 100, send_step 150, synch_see_offset 30,
// sendActionTimeOffset 20, sendActionSafetyTime 10.
CycleSchedule::Timing const TIMING{100, 150, 30, 20, 10};

UniTime at(int ms) { return UniTime(1000, 0) + UniTime(ms / 1000, (ms % 1000) * 1000000); }

// One event of a schedule's history.
struct Event {
  enum Kind { BODY, SEE, SENT } kind;
  int ms;
  VIEW_WIDTH width = VIEW_NORMAL;
  VIEW_QUALITY quality = VIEW_HIGH;
};
Event body(int ms, VIEW_WIDTH width, VIEW_QUALITY quality = VIEW_HIGH) { return Event{Event::BODY, ms, width, quality}; }
Event see(int ms) { return Event{Event::SEE, ms}; }
Event sent() { return Event{Event::SENT, 0}; }

struct ScheduleCase {
  char const* name;
  bool synchSee;
  CycleSchedule::Timing timing;
  std::vector<Event> history;  // the last BODY opens the cycle looked at
  bool due;
  int sendMs;                  // latest send time of that cycle
};

std::vector<ScheduleCase> const SCHEDULE_CASES = {
    // synch_see: every cycle at narrow, every second at normal, every third at wide,
    // counted from the cycle of the last see.
    {"synch narrow, see last cycle", true, TIMING, {body(0, VIEW_NARROW), see(30), sent(), body(100, VIEW_NARROW)},
     true, 150},
    {"synch normal, see last cycle", true, TIMING, {body(0, VIEW_NORMAL), see(30), sent(), body(100, VIEW_NORMAL)},
     false, 100},
    {"synch normal, see two cycles ago", true, TIMING,
     {body(0, VIEW_NORMAL), see(30), sent(), body(100, VIEW_NORMAL), sent(), body(200, VIEW_NORMAL)}, true, 250},
    {"synch normal, phase of a see after the command", true, TIMING,
     {body(0, VIEW_NORMAL), sent(), see(60), body(100, VIEW_NORMAL), sent(), body(200, VIEW_NORMAL)}, true, 250},
    {"synch wide, two cycles after", true, TIMING,
     {body(0, VIEW_WIDE), see(30), sent(), body(100, VIEW_WIDE), sent(), body(200, VIEW_WIDE)}, false, 200},
    {"synch wide, three cycles after", true, TIMING,
     {body(0, VIEW_WIDE), see(30), sent(), body(100, VIEW_WIDE), sent(), body(200, VIEW_WIDE), sent(),
      body(300, VIEW_WIDE)},
     true, 350},
    {"synch, no see yet", true, TIMING, {body(0, VIEW_NORMAL)}, true, 50},
    {"synch, offset beyond the safety time", true, CycleSchedule::Timing{100, 150, 80, 20, 10},
     {body(0, VIEW_NARROW)}, true, 90},
    // Without synch_see: the next see predicted from the last one's arrival.
    {"normal high, last see 70 ms before", false, TIMING, {see(30), body(100, VIEW_NORMAL)}, true, 190},
    {"normal high, last see 50 ms before", false, TIMING, {see(50), body(100, VIEW_NORMAL)}, false, 100},
    {"normal low, last see 50 ms before", false, TIMING, {see(50), body(100, VIEW_NORMAL, VIEW_LOW)}, true, 145},
    {"narrow high, last see 60 ms before", false, TIMING, {see(40), body(100, VIEW_NARROW)}, true, 135},
    {"narrow high, a missed see, the one after", false, TIMING, {see(10), body(100, VIEW_NARROW)}, true, 180},
    {"wide high, a missed see, the one after", false, TIMING, {see(0), body(310, VIEW_WIDE)}, false, 310},
    {"no see ever", false, TIMING, {body(0, VIEW_NARROW)}, false, 0},
};

CycleSchedule replay(ScheduleCase const& c) {
  CycleSchedule schedule(c.timing);
  for (Event const& event : c.history) {
    if (event.kind == Event::BODY) schedule.bodyArrived(at(event.ms), event.width, event.quality, c.synchSee);
    if (event.kind == Event::SEE) schedule.seeArrived(at(event.ms));
    if (event.kind == Event::SENT) schedule.commandSent();
  }
  return schedule;
}

int lastBodyMs(ScheduleCase const& c) {
  int ms = 0;
  for (Event const& event : c.history) {
    if (event.kind == Event::BODY) ms = event.ms;
  }
  return ms;
}

TEST(CycleSchedule, DueSeesAndSendTimes) {
  for (ScheduleCase const& c : SCHEDULE_CASES) {
    CycleSchedule const schedule = replay(c);
    int const bodyMs = lastBodyMs(c);
    EXPECT_TRUE(schedule.waitingForCommand()) << c.name;
    EXPECT_EQ(schedule.seeDue(), c.due) << c.name;
    EXPECT_EQ(schedule.sendTime(), at(c.sendMs)) << c.name;
    // Never later than simulator_step - sendActionSafetyTime after the sense_body.
    EXPECT_LE(schedule.sendTime(), at(bodyMs + c.timing.simulatorStep - c.timing.sendActionSafetyTime)) << c.name;
    if (c.due) {
      EXPECT_FALSE(schedule.readyToSend(at(c.sendMs - 1))) << c.name;
      EXPECT_FALSE(schedule.readyToSend(at(bodyMs))) << c.name;
    }
    EXPECT_TRUE(schedule.readyToSend(at(c.sendMs))) << c.name;
  }
}

TEST(CycleSchedule, TheDueSeeReleasesTheCommandAtOnce) {
  for (ScheduleCase const& c : SCHEDULE_CASES) {
    if (!c.due) continue;
    CycleSchedule schedule = replay(c);
    int const bodyMs = lastBodyMs(c);
    schedule.seeArrived(at(bodyMs + 5));
    EXPECT_TRUE(schedule.dueSeeArrived()) << c.name;
    EXPECT_TRUE(schedule.readyToSend(at(bodyMs + 5))) << c.name;
    schedule.commandSent();
    EXPECT_FALSE(schedule.waitingForCommand()) << c.name;
    EXPECT_FALSE(schedule.readyToSend(at(bodyMs + 99))) << c.name;
  }
}

TEST(CycleSchedule, OneCommandPerCycle) {
  CycleSchedule schedule(TIMING);
  // Before any sense_body there is nothing to answer.
  EXPECT_FALSE(schedule.readyToSend(at(0)));
  EXPECT_FALSE(schedule.bodyArrived(at(0), VIEW_NARROW, VIEW_HIGH, true));
  // A second sense_body before the command abandons the first cycle.
  EXPECT_TRUE(schedule.bodyArrived(at(100), VIEW_NARROW, VIEW_HIGH, true));
  EXPECT_FALSE(schedule.readyToSend(at(120)));
  EXPECT_EQ(schedule.sendTime(), at(150));
  schedule.commandSent();
  // A late see is integrated, but the closed cycle is not answered again.
  schedule.seeArrived(at(170));
  EXPECT_FALSE(schedule.readyToSend(at(199)));
  EXPECT_FALSE(schedule.bodyArrived(at(200), VIEW_NARROW, VIEW_HIGH, true));
  EXPECT_FALSE(schedule.dueSeeArrived());
}

}  // namespace

namespace {

using Clock = std::chrono::steady_clock;
using Channel = FakeServer::Channel;

// The first recorded message of a kind, with its cycle number replaced by a
// placeholder and its view mode by another. A sense_body's tackle time is
// taken as run out: the probe option's dashes would be held back otherwise.
std::string recordedTemplate(std::string const& prefix) {
  for (std::string const& message : FixtureFile::read(fixturePath("normal/player-field.txt")).fromServer()) {
    if (message.rfind(prefix + " ", 0) == 0 && message.find("(view_mode high narrow)") != std::string::npos) {
      return std::regex_replace(message, std::regex("\\(tackle \\(expires [0-9]+\\)"), "(tackle (expires 0)");
    }
    if (prefix == "(see" && message.rfind("(see ", 0) == 0) return message;
  }
  ADD_FAILURE() << "no recorded " << prefix;
  return "";
}

std::string forCycle(std::string const& message, int cycle, char const* viewMode = "high narrow") {
  std::string text = std::regex_replace(message, std::regex("^\\((sense_body|see) [0-9]+ "),
                                        "($1 " + std::to_string(cycle) + " ");
  return std::regex_replace(text, std::regex("\\(view_mode [a-z]+ [a-z]+\\)"),
                            std::string("(view_mode ") + viewMode + ")");
}

// Reads the client's datagrams until `until`.
void pumpUntil(FakeServer& server, Clock::time_point until) {
  for (Clock::time_point now = Clock::now(); now < until; now = Clock::now()) {
    server.next(std::chrono::duration_cast<Millis>(until - now) + Millis(1));
  }
}

// 50 cycles at narrow width with a see each, then 20 at normal width with a
// see in every second; the last cycle, after the referee's time_over, ends the
// loop. The server waits for each cycle's body command, so however slowly the
// timer runs, every cycle must get one, and before the cycle's see only once
// the timer has waited synch_see_offset + sendActionTimeOffset for it.
TEST(AsyncTimer, OneBodyCommandPerCycleAfterTheCyclesSee) {
  FakeServer server;
  TimerRig rig(server, TimerRig::probeOptions(), [] { Configuration::instance()->synch_see_offset = 30; });
  AsyncTimer timer(*rig.sensors, *rig.effectors, *rig.behavior, *rig.worldModel);
  LoopThread loop(timer);
  ASSERT_TRUE(server.waitFor(TextMatch::exact("(synch_see)"), Millis(10000)).has_value());
  ASSERT_TRUE(server.send("(ok synch_see)"));
  ASSERT_TRUE(server.send("(hear 0 referee play_on)"));

  std::string const bodyTemplate = recordedTemplate("(sense_body");
  std::string const seeTemplate = recordedTemplate("(see");
  CycleSchedule::Timing const configured = CycleSchedule::Timing::fromConfiguration();
  PacedCycles::Timing timing;
  timing.seeWait = Millis(std::min(configured.synchSeeOffset + configured.sendActionTimeOffset,
                                   configured.simulatorStep - configured.sendActionSafetyTime));
  PacedCycles cycles(server, Channel::Main, [&server](Clock::time_point until) { pumpUntil(server, until); }, timing);
  for (int k = 1; k <= 71; ++k) {
    bool const narrow = k <= 50 || k == 71;
    bool const withSee = narrow || k % 2 == 0;
    if (k == 71) {
      ASSERT_TRUE(server.send("(hear 70 referee time_over)"));
    }
    if (!cycles.play(k, forCycle(bodyTemplate, k, narrow ? "high narrow" : "high normal"),
                     withSee ? forCycle(seeTemplate, k) : "")) {
      break;
    }
  }
  EXPECT_TRUE(loop.join(Millis(10000)));
  server.drain();

  EXPECT_TRUE(cycles.answeredOnceEach(validCycleCommands));
  EXPECT_EQ(rig.worldModel->situation().playMode, TIME_OVER);
}

TEST(AsyncTimer, ABacklogOfCyclesGetsOneCommandForTheNewest) {
  FakeServer server;
  TimerRig rig(server);
  // The server learns the player's address; then the cycles pile up before the loop runs.
  rig.effectors->sendCommand(Action(SYNCH_SEE, 0));
  ASSERT_TRUE(server.waitFor(TextMatch::exact("(synch_see)"), Millis(5000)).has_value());
  std::string const bodyTemplate = recordedTemplate("(sense_body");
  for (int k = 1; k <= 4; ++k) ASSERT_TRUE(server.send(forCycle(bodyTemplate, k)));
  ASSERT_TRUE(server.send("(hear 5 referee time_over)"));
  ASSERT_TRUE(server.send(forCycle(bodyTemplate, 5)));

  AsyncTimer timer(*rig.sensors, *rig.effectors, *rig.behavior, *rig.worldModel);
  LoopThread loop(timer);
  EXPECT_TRUE(loop.join(Millis(10000)));
  server.drain();
  std::vector<std::string> bodies;
  for (std::string const& text : server.receivedTexts()) {
    if (isBodyCommand(text)) bodies.push_back(text);
  }
  EXPECT_EQ(bodies, std::vector<std::string>{"(dash 40)"});
  EXPECT_EQ(rig.worldModel->situation().time, 5);
}

}  // namespace
