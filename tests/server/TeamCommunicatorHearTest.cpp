/*
 * Checks how a player takes in the messages it hears, from the referee, team-mates and coaches.
 * Hand-made messages go through processHearMessage, or straight into hearCoachMessage, and the
 * tests then compare the newest situation, the shared configuration, the player types and the text
 * on stderr. Coach texts are built field by field with BitStringCoder in the widths and ranges of
 * CoachMessageLayout, so the order of the writes is the message format. One suite replays recorded
 * sessions through the Sensors parser instead. Because situation and configuration persist within
 * a test, loops over several cases put back the values they examine before each round.
 */
#include "server/TeamCommunicatorTestSupport.h"

#include "common/CoachMessageLayout.h"
#include "formation/FileNameCheck.h"
#include "server/Sensors.h"
#include "server/ServerCommunicator.h"
#include "support/FixtureFile.h"
#include "support/FixturePath.h"

#include <cstdlib>
#include <sstream>
#include <vector>

namespace {

typedef TeamCommunicator TC;
typedef CoachMessageLayout CML;

// Sets or removes an environment variable for one scope.
class ScopedEnvironment {
public:
  ScopedEnvironment(char const* name, char const* value) : name_(name) {
    // getenv hands back a pointer into the environment itself, which a later setenv may change, so
    // the value is copied into old_ before anything is written.
    char const* old = std::getenv(name);
    hadValue_ = old != nullptr;
    if (hadValue_) old_ = old;
    // A null value stands for "not set", which differs from an empty string: the variable is
    // removed.
    if (value != nullptr) setenv(name, value, 1); else unsetenv(name);
  }
  ~ScopedEnvironment() {
    // Restores both possible starting states. A variable that did not exist before is removed
    // again rather than left behind as an empty one.
    if (hadValue_) setenv(name_.c_str(), old_.c_str(), 1); else unsetenv(name_.c_str());
  }

private:
  std::string name_;
  std::string old_;
  bool hadValue_ = false;
};

// Base of the suites here. It places the hearer at (-5, 0) and the ball at the origin, 5 apart, so
// a test can tell from these known positions whether a message moved anything.
class TeamHearTest : public TeamCommunicatorTestBase {
protected:
  void SetUp() override {
    TeamCommunicatorTestBase::SetUp();
    newest().setPlayer(player(kHearer, Vector(-5.0, 0.0)));
    newest().setBall(ball(Vector(0.0, 0.0), Vector(0.0, 0.0), 0.5));
  }

  // Runs the full path of a heard message, including the choice by sender. The result is 1 for a
  // message handled for this player and 0 for one that was ignored. `at` is expected to become the
  // creation time of the newest situation, which is why tests compare with UniTime(77, 5).
  int process(hearMessageStruct const& message, int hearCycle = kTime, UniTime const& at = UniTime(77, 5)) {
    return TC::processHearMessage(message, hearCycle, at, *model);
  }

  std::vector<std::string> linesOf(std::string const& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    // getline strips the newline and yields no extra empty line after a final one, so the size of
    // the result equals the number of lines written.
    std::string line;
    while (std::getline(in, line)) lines.push_back(line);
    return lines;
  }

  // ---------------------------------------------------------- coach texts

  static void rawBits(int value, int bits, std::string& out) {
    // Lowest bit first: 6 in three bits becomes "011" and 5 becomes "101". Nothing is scaled or
    // limited to a field's range, so values that the field itself does not allow can be sent too.
    for (int bit = 0; bit < bits; ++bit) out += ((value >> bit) & 1) ? '1' : '0';
  }
  // Scaled counterpart of rawBits: the coder maps the value from the field's range onto its bits.
  // Use it for values inside the range, and rawBits for those meant to lie outside.
  static void putInt(CML::IntField const& f, int value, std::string& bits) {
    BitStringCoder::writeIntToBitString(value, f.bits, f.min, f.max, bits);
  }
  static void putReal(CML::RealField const& f, double value, std::string& bits) {
    BitStringCoder::writeDoubleToBitString(value, f.bits, f.min, f.max, bits);
  }
  // Tolerance for comparing a decoded real with the value that was sent. Rounding to the nearest
  // code can move a value by up to half a step, so exact comparison would fail.
  static double step(CML::RealField const& f) { return halfStep(f.bits, f.min, f.max); }

  // A coach message: the kind as raw bits (so 5 to 7 as well), then `fields`.
  static std::string coachText(int kind, std::function<void(std::string&)> const& fields) {
    std::string bits;
    // The kind has to come first because it decides how the remaining bits are read. After the
    // fields the whole bit string is packed into sayable characters in one go.
    rawBits(kind, CML::kind.bits, bits);
    fields(bits);
    return BitStringCoder::bitStringToSayString(bits);
  }

  static std::string formationText(std::string const& name) {
    // This kind has neither cycle nor ball, so the name follows the kind directly and putHead must
    // not be called.
    return coachText(CML::FORMATION_NAME, [&](std::string& bits) { BitStringCoder::writeStringToBitString(name, bits); });
  }

  // Cycle and ball of every kind but the formation name.
  static void putHead(int cycle, Vector const& ballPos, std::string& bits) {
    // The bits carry no field names, so cycle, ball x and ball y have to be written in exactly
    // this order. A swap would still decode, but into wrong values.
    putInt(CML::cycle, cycle, bits);
    putReal(CML::ballX, ballPos.x, bits);
    putReal(CML::ballY, ballPos.y, bits);
  }

  // One player in a message about both teams. Ids run from 0 to 10 for opponents 1 to 11 and from
  // 12 to 22 for team-mates 1 to 11, so opponent 9 has id 8 and team-mate 2 has id 13.
  struct AllEntry {
    int id;   // written raw, so ids above 24 as well
    bool goalie;
    int type;  // written raw
    Vector pos;
  };

  static std::string allPlayersText(int cycle, Vector const& ballPos, std::vector<AllEntry> const& entries) {
    return coachText(CML::SITUATION_ALL_PLAYERS, [&](std::string& bits) {
      putHead(cycle, ballPos, bits);
      // The count precedes the entries and tells the reader how many follow. It is taken from the
      // list, so the two agree unless a test cuts the finished text.
      rawBits(static_cast<int>(entries.size()), CML::allCount.bits, bits);
      for (AllEntry const& e : entries) {
        rawBits(e.id, CML::allId.bits, bits);
        BitStringCoder::writeBoolToBitString(e.goalie, bits);
        rawBits(e.type, CML::allType.bits, bits);
        putReal(CML::allX, e.pos.x, bits);
        putReal(CML::allY, e.pos.y, bits);
      }
    });
  }

  // One player in a message about a single team. The shirt number is enough here because the
  // message kind already says which team is meant; velocity and directions come in addition to
  // what AllEntry holds.
  struct TeamEntry {
    int number;   // written raw, so 12 to 16 as well
    bool goalie;
    int type;
    Vector pos;
    Vector vel;
    double bodyDir;
    double faceDir;
  };

  static std::string teamText(int kind, int cycle, Vector const& ballPos, std::vector<TeamEntry> const& entries) {
    return coachText(kind, [&](std::string& bits) {
      putHead(cycle, ballPos, bits);
      putInt(CML::teamCount, static_cast<int>(entries.size()), bits);
      for (TeamEntry const& e : entries) {
        // Raw bits skip the coder's shift by the minimum, so it is done by hand. The stored bits
        // are then the ones the coder would use for a number inside the range, while numbers
        // beyond 11 still get through.
        rawBits(e.number - CML::teamNumber.min, CML::teamNumber.bits, bits);
        BitStringCoder::writeBoolToBitString(e.goalie, bits);
        rawBits(e.type, CML::teamType.bits, bits);
        putReal(CML::teamX, e.pos.x, bits);
        putReal(CML::teamY, e.pos.y, bits);
        // Both velocity components share one field description, so they have the same width and
        // range and differ only by their place in the message.
        putReal(CML::teamVel, e.vel.x, bits);
        putReal(CML::teamVel, e.vel.y, bits);
        putReal(CML::teamBodyDir, e.bodyDir, bits);
        putReal(CML::teamFaceDir, e.faceDir, bits);
      }
    });
  }

  // Writes the kicker apart from the rest of the penalty message, so that a test can leave it out
  // altogether or give it an id that belongs to no player.
  static void putKicker(int id, int type, Vector const& pos, Vector const& vel, double body, double face,
                        std::string& bits) {
    rawBits(id, CML::kickerId.bits, bits);
    rawBits(type, CML::kickerType.bits, bits);
    putReal(CML::kickerX, pos.x, bits);
    putReal(CML::kickerY, pos.y, bits);
    putReal(CML::kickerVel, vel.x, bits);
    putReal(CML::kickerVel, vel.y, bits);
    putReal(CML::kickerDir, body, bits);
    putReal(CML::kickerDir, face, bits);
  }

  static std::string penaltyText(int cycle, Vector const& ballPos, Vector const& ballVel,
                                 std::function<void(std::string&)> const& kicker) {
    return coachText(CML::PENALTY_KICKER, [&](std::string& bits) {
      putHead(cycle, ballPos, bits);
      putReal(CML::ballVel, ballVel.x, bits);
      putReal(CML::ballVel, ballVel.y, bits);
      // The kicker comes last. With a callback that writes nothing, the message ends after the
      // ball velocity.
      kicker(bits);
    });
  }

  void hearCoach(std::string const& text, int hearCycle = kTime) {
    // Goes past processHearMessage, so neither the playing side nor the change counter plays a
    // part. `hearCycle` is what ends up as the time of the confidences, while the cycle in the
    // message is checked against newest().time, which tests set separately.
    TC::hearCoachMessage(heard(TC::COACH_LEFT, text), newest(), hearCycle);
  }
};

// ------------------------------------------------------------ coder faults

TEST_F(TeamHearTest, CoderFaultsBecomeThePlayersErrorLines) {
  // The two starting bits show that a refused call leaves the string alone: the write appends
  // nothing, and the read returns 0.0 without taking any bits away.
  std::string bits = "01";
  std::string err = stderrOf([&] { BitStringCoder::writeIntToBitString(1, 4, 3, 3, bits); });
  EXPECT_EQ(err, errorLine("writeIntToBitString", "negative or zero range! (min=3 max=3)"));
  err = stderrOf([&] { EXPECT_EQ(BitStringCoder::readDoubleFromBitString(4, 2.0, 1.0, bits), 0.0); });
  EXPECT_EQ(err, errorLine("readDoubleFromBitString", "negative or zero range! (min=2 max=1)"));
  EXPECT_EQ(bits, "01");
  // A lossy int range is no error of the player.
  err = stderrOf([&] { BitStringCoder::writeIntToBitString(23, 4, 0, 30, bits); });
  EXPECT_EQ(err, "");
  // Four bits give 16 codes for the 31 values from 0 to 30, so values have to share codes. That is
  // accepted without a message, and the four new bits after "01" make six.
  EXPECT_EQ(bits.size(), 6u);
}

// ------------------------------------------------------------ referee

struct RefereeCase {
  char const* text;
  // Goals reported with the call; they belong to the side named in the text, not to the hearer's
  // team.
  int goals;
  // 0 when the own team plays on the left, 1 when it plays on the right.
  int playingSide;
  // 0 for left and 1 for right; 2 in the rows whose call says nothing about the penalty side.
  int penaltySide;      // expected afterwards
  PLAY_MODE playMode;   // expected afterwards
  int ownScore;
  int opponentScore;
  int lines;            // error lines written
};

class TeamHearReferee : public TeamHearTest, public testing::WithParamInterface<RefereeCase> {};

TEST_P(TeamHearReferee, SetsPlayModeScoreAndPenaltySide) {
  RefereeCase const& c = GetParam();
  conf->playingSide = c.playingSide;
  // Sets up a remembered pass beforehand, because otherwise it could not be seen whether the call
  // cleared it or left it alone.
  model->passBallSender = TEAMMATE_4;
  model->passedBall = ball(Vector(3.0, 3.0), Vector(1.0, 0.0));
  int const counter = newest().changeCounter;
  int result = -1;
  std::string const err = stderrOf([&] { result = process(heard(TC::REFEREE, c.text, UNDEF_INT, c.goals)); });
  EXPECT_EQ(result, 1);
  std::vector<std::string> const lines = linesOf(err);
  // An unknown call writes two lines. Only the last one comes from processHearMessage with the
  // text checked below, so the first is merely counted.
  EXPECT_EQ(static_cast<int>(lines.size()), c.lines) << err;
  if (c.lines > 0) {
    // linesOf removed the newline that errorLine includes, so it is added back for the comparison.
    EXPECT_EQ(lines.back() + "\n", errorLine("processHearMessage", "ignoring UNDEF_PLAY_MODE!"));
  }
  EXPECT_EQ(conf->penaltySide, c.penaltySide);
  EXPECT_EQ(newest().playMode, c.playMode);
  EXPECT_EQ(newest().score(OWN_TEAM), c.ownScore);
  EXPECT_EQ(newest().score(OPPONENT_TEAM), c.opponentScore);
  // Asks merely for a rise, since a referee call may count more than one change. The dispatch test
  // below is stricter and expects exactly one for its senders.
  EXPECT_GT(newest().changeCounter, counter);
  EXPECT_EQ(newest().creationTime, UniTime(77, 5));
  // PLAY_ON is also the mode before the call, so seeing it afterwards does not prove that the call
  // set it. The text decides: "play_on" forgets the remembered pass, while "half_time" or
  // "penalty_onfield_l" keeps it.
  bool const playModeCall = c.playMode != PLAY_ON || std::string(c.text) == "play_on";
  EXPECT_EQ(model->passBallSender, playModeCall ? UNDEF_PLAYER : TEAMMATE_4);
  EXPECT_EQ(model->passedBall.pos.isDefined(), !playModeCall);
}

// For the penalty side just the ending "_l" gives 0; "_r", a bare name and a lone underscore all
// give 1. Goals follow the playing side: "goal_l" with 2 goals and playing side 1 means that the
// opponents are on the left, so the score is 0 to 2.
INSTANTIATE_TEST_SUITE_P(
    Calls, TeamHearReferee,
    testing::Values(RefereeCase{"penalty_onfield_l", 0, 0, 0, PLAY_ON, 0, 0, 0},
                    RefereeCase{"penalty_onfield_r", 0, 0, 1, PLAY_ON, 0, 0, 0},
                    RefereeCase{"penalty_onfield", 0, 0, 1, PLAY_ON, 0, 0, 0},
                    RefereeCase{"penalty_onfield_", 0, 0, 1, PLAY_ON, 0, 0, 0},
                    RefereeCase{"half_time", 0, 0, 2, PLAY_ON, 0, 0, 2},
                    RefereeCase{"time_up", 0, 0, 2, PLAY_ON, 0, 0, 2},
                    RefereeCase{"", 0, 0, 2, PLAY_ON, 0, 0, 2},
                    RefereeCase{"goal_l", 2, 1, 2, GOAL_L, 0, 2, 0},
                    RefereeCase{"goal_l", 3, 0, 2, GOAL_L, 3, 0, 0},
                    RefereeCase{"goal_r", 1, 1, 2, GOAL_R, 1, 0, 0},
                    RefereeCase{"goal_r", 4, 0, 2, GOAL_R, 0, 4, 0},
                    RefereeCase{"kick_off_l", 0, 0, 2, KICK_OFF_L, 0, 0, 0},
                    RefereeCase{"play_on", 0, 0, 2, PLAY_ON, 0, 0, 0},
                    RefereeCase{"time_over", 0, 1, 2, TIME_OVER, 0, 0, 0}));

// An opponents' foul call while the own player can kick the ball: the server
// holds that player, so its body commands wait. The player's own fouls, calls
// far from the ball and other calls hold nothing.
TEST_F(TeamHearTest, AnOpponentsFoulOnTheBallHolderHoldsItsBodyCommands) {
  struct Row {
    std::string text;
    int playingSide;
    Vector ball;
    // Expected foulHoldThinks after the call; 0 means nothing is held.
    int hold;
  };
  // Half a unit from the hearer at (-5, 0), so the ball counts as kickable. The row with the ball
  // at the origin is 5 units away and must not hold.
  Vector const atMyFeet(-4.5, 0.0);
  // The ending names the side that fouled. With playing side 1 the own team is on the right, so
  // "_l" is then the opponents' foul and holds for 5. The ending must match exactly: "foul_charge"
  // and "foul_charge_rr" hold nothing.
  Row const rows[] = {
      {"foul_charge_r", 0, atMyFeet, 5},       {"foul_push_r", 0, atMyFeet, 5},
      {"foul_charge_l", 1, atMyFeet, 5},       {"foul_charge_l", 0, atMyFeet, 0},
      {"foul_charge_r", 0, Vector(0.0, 0.0), 0}, {"foul_charge", 0, atMyFeet, 0},
      {"foul_charge_rr", 0, atMyFeet, 0},      {"free_kick_r", 0, atMyFeet, 0},
  };
  for (Row const& row : rows) {
    SCOPED_TRACE(row.text + " playing side " + std::to_string(row.playingSide));
    conf->playingSide = row.playingSide;
    // Cleared for each row, or the 5 of an earlier row would still stand in a row that expects no
    // hold.
    model->foulHoldThinks = 0;
    newest().setBall(ball(row.ball, Vector(0.0, 0.0), 0.5));
    // Captures stderr just to keep the test output quiet; this test says nothing about which of
    // these texts write error lines.
    stderrOf([&] { process(heard(TC::REFEREE, row.text, UNDEF_INT, 0)); });
    EXPECT_EQ(model->foulHoldThinks, row.hold);
  }
}

// ------------------------------------------------------------ dispatch

struct DispatchCase {
  int sender;
  int playingSide;
  // With full state information switched on, a team-mate's message is ignored without an error
  // line.
  bool useFullState;
  int result;
  char const* line;   // error line text of processHearMessage, or ""
};

class TeamHearDispatch : public TeamHearTest, public testing::WithParamInterface<DispatchCase> {};

TEST_P(TeamHearDispatch, SortsBySender) {
  DispatchCase const& c = GetParam();
  conf->playingSide = c.playingSide;
  conf->useFullState = c.useFullState;
  int const counter = newest().changeCounter;
  UniTime const created = newest().creationTime;
  int result = -1;
  // The text is empty on purpose, so that the outcome depends on the sender alone. An accepted
  // sender still counts as handled: the result is 1, the counter rises by one and the creation
  // time is renewed.
  std::string const err = stderrOf([&] { result = process(heard(c.sender, "", 4)); });
  EXPECT_EQ(result, c.result);
  EXPECT_EQ(err, std::string(c.line).empty() ? "" : errorLine("processHearMessage", c.line));
  if (c.result == 1) {
    EXPECT_EQ(newest().changeCounter, counter + 1);
    EXPECT_EQ(newest().creationTime, UniTime(77, 5));
  } else {
    EXPECT_EQ(newest().changeCounter, counter);
    EXPECT_EQ(newest().creationTime, created);
  }
}

// A coach is heard only when its side is the own one: left with playing side 0, right with 1. The
// other coach, the player itself and opponents are ignored silently, whereas sender numbers
// without a meaning are reported.
INSTANTIATE_TEST_SUITE_P(Senders, TeamHearDispatch,
                         testing::Values(DispatchCase{TC::TEAMMATE, 0, false, 1, ""},
                                         DispatchCase{TC::TEAMMATE, 0, true, 0, ""},
                                         DispatchCase{TC::COACH_LEFT, 0, false, 1, ""},
                                         DispatchCase{TC::COACH_RIGHT, 1, false, 1, ""},
                                         DispatchCase{TC::COACH_RIGHT, 0, false, 0, ""},
                                         DispatchCase{TC::COACH_LEFT, 1, false, 0, ""},
                                         DispatchCase{TC::SELF, 0, false, 0, ""},
                                         DispatchCase{TC::OPPONENT, 0, false, 0, ""},
                                         DispatchCase{0, 0, false, 0, "Unknown Caller 0"},
                                         DispatchCase{7, 0, false, 0, "Unknown Caller 7"},
                                         DispatchCase{-1, 0, false, 0, "Unknown Caller -1"}));

TEST_F(TeamHearTest, ATeamMatesMessageIsMergedIntoTheNewestSituation) {
  Situation older(kTime - 1, kTime - 1, PLAY_ON);
  // The older situation goes to the front, so the newest one is no longer at that end. The last
  // check makes sure that the message did not land in the wrong situation.
  model->history.push_front(older);
  newest().setPlayer(player(TEAMMATE_7, Vector(0.0, 0.0), 0.1));
  // The text has to be composed in the role of team-mate 7 and heard in the role of the hearer, so
  // the identity is switched before saying and back again before hearing.
  actAs(TEAMMATE_7);
  Situation sayer(kTime, kTime, PLAY_ON);
  sayer.setPlayer(player(TEAMMATE_7, Vector(20.0, 20.0)));
  Action const said = TC::sayMessage(TC::CALLER, sayer, Action(), UNDEF_PLAYER, UNDEF_PLAYER, Ball());
  actAs(kHearer);
  EXPECT_EQ(process(heard(TC::TEAMMATE, said.text, 7)), 1);
  // The position travels in 12 bits over a range of 110, which makes half a step about 0.013.
  EXPECT_NEAR(newest().playerWithId(TEAMMATE_7).pos.x, 20.0, halfStep(12, -55, 55));
  EXPECT_TRUE(model->history.front().players.empty());
}

// Without a situation there is nothing to write into, so even a valid call gives 0 and an error
// line. newest() must not be used once the history has been cleared.
TEST_F(TeamHearTest, AnEmptyHistoryIsNotTouched) {
  model->history.clear();
  int result = -1;
  std::string const err = stderrOf([&] { result = process(heard(TC::REFEREE, "play_on")); });
  EXPECT_EQ(result, 0);
  EXPECT_TRUE(contains(err, "processHearMessage")) << err;
}

// ------------------------------------------------------------ recorded traffic

struct RecordedSession {
  char const* file;
  char const* team;
  int playingSide;
};

// Replays one recorded session per parameter. The team name is changed for the replay, so it is
// saved after the base set-up and put back before the base tear-down, while the configuration is
// still reachable through the base fixture.
class TeamHearRecorded : public TeamHearTest, public testing::WithParamInterface<RecordedSession> {
protected:
  void SetUp() override {
    TeamHearTest::SetUp();
    savedTeam = conf->teamName;
  }
  void TearDown() override {
    conf->teamName = savedTeam;
    TeamHearTest::TearDown();
  }
  std::string savedTeam;
};

// Every recorded hear line, parsed as the player does and applied in order.
TEST_P(TeamHearRecorded, EveryHearLineIsApplied) {
  RecordedSession const& session = GetParam();
  conf->playingSide = session.playingSide;
  conf->teamName = session.team;
  conf->half_time = 30;
  ServerCommunicator link("127.0.0.1", 9);
  Sensors sensors(link);
  FixtureFile const recorded = FixtureFile::read(fixturePath(session.file));
  int heardLines = 0;
  for (std::string const& text : recorded.fromServer()) {
    // Recordings contain other server messages as well; those are skipped here. A text shorter
    // than five characters simply compares as different.
    if (text.compare(0, 5, "(hear") != 0) continue;
    ++heardLines;
    // Reset before each line, since a flag left over from the previous one would hide a line that
    // the parser did not recognise.
    sensors.hearInfoArrived = false;
    std::string err = stderrOf([&] { sensors.parseSensoryData(text); });
    ASSERT_TRUE(sensors.hearInfoArrived) << text << err;
    // The coach check compares with the time of the newest situation, which nothing else advances
    // in this replay.
    newest().time = sensors.hearInfoCycle;
    int result = -1;
    err = stderrOf([&] { result = process(sensors.hearMessage, sensors.hearInfoCycle, sensors.hearInfoTime); });
    int const sender = sensors.hearMessage.sender;
    if (sender == TC::REFEREE) {
      EXPECT_EQ(result, 1) << text;
    } else if (sender == TC::COACH_LEFT) {
      // The left coach belongs to the opponents when the playing side is 1, so the message is then
      // ignored. For the own team the result is 1 even though the content is refused as too old.
      EXPECT_EQ(result, session.playingSide == 0 ? 1 : 0) << text;
      if (session.playingSide == 0) {
        EXPECT_EQ(err, errorLine("hearCoachMessage", "Nachricht vom Coach zu alt --> cycle = 1495 simStep = " +
                                                         std::to_string(newest().time)));
      }
    } else {
      // Other senders are expected to be ignored without a word. A recording with an accepted
      // message from a team-mate or from the right coach would need a branch of its own.
      EXPECT_EQ(result, 0) << text;
      EXPECT_EQ(err, "") << text;
    }
  }
  // Guards against a recording without hear lines, where the loop would check nothing.
  EXPECT_GT(heardLines, 0);
  // The situation is carried through the whole session, so this is the combined effect of its
  // referee calls, the last of which that set a play mode was the end of the game.
  EXPECT_EQ(newest().playMode, TIME_OVER);
}

INSTANTIATE_TEST_SUITE_P(Sessions, TeamHearRecorded,
                         testing::Values(RecordedSession{"normal/player-field.txt", "Velmora", 0},
                                         RecordedSession{"normal/player-goalie.txt", "Velmora", 0},
                                         RecordedSession{"normal/player-opponent.txt", "Opp", 1},
                                         RecordedSession{"synch/player-field.txt", "Velmora", 0},
                                         RecordedSession{"synch/player-goalie.txt", "Velmora", 0},
                                         RecordedSession{"synch/player-opponent.txt", "Opp", 1}));

// Shows why a plain greeting leads to a "too old" line: its characters are also valid coded text.
// Read as a coach message, "hello" starts with the kind PENALTY_KICKER, followed by cycle 1495.
TEST_F(TeamHearTest, TheRecordedCoachGreetingIsATooOldPenaltyMessage) {
  ServerCommunicator link("127.0.0.1", 9);
  Sensors sensors(link);
  stderrOf([&] { sensors.parseSensoryData("(hear 5 online_coach_left (freeform \"hello\"))"); });
  ASSERT_EQ(sensors.hearMessage.sender, TC::COACH_LEFT);
  ASSERT_EQ(sensors.hearMessage.text, "hello");

  std::string bits = BitStringCoder::sayStringToBitString("hello");
  // Each read takes its bits off the front of the string, so the kind has to be read before the
  // cycle.
  EXPECT_EQ(BitStringCoder::readIntFromBitString(3, 0, 4, bits), CML::PENALTY_KICKER);
  EXPECT_EQ(BitStringCoder::readIntFromBitString(12, 0, 3000, bits), 1495);

  conf->half_time = 30;
  newest().time = 5;
  Ball const before = newest().ball;
  int result = -1;
  std::string const err = stderrOf([&] { result = process(sensors.hearMessage, 5); });
  // The result tells that the message was meant for this player, not that its content was used;
  // the ball stays where it was.
  EXPECT_EQ(result, 1);
  // Spelled out in full instead of built with errorLine, which pins the exact output format for
  // player 3, the hearer.
  EXPECT_EQ(err, "EE: player(3) function(hearCoachMessage) : Nachricht vom Coach zu alt --> cycle = 1495 simStep = 5\n");
  EXPECT_EQ(newest().ball.pos, before.pos);
}

// ------------------------------------------------------------ coach: formation name

TEST_F(TeamHearTest, AFormationNameIsStoredBareWithoutACycle) {
  std::string const text = formationText("f433.xml");
  // The fixed text ties the message format to a known encoding. Without it, a change made to both
  // writer and reader would go unnoticed.
  EXPECT_EQ(text, "Sl4nKVlb7bNQp0c");
  // Runs with the directory variable removed and with it set, and the stored name must be the bare
  // one both times. The cast is needed because a list of a plain nullptr and a string literal has
  // no common type to deduce.
  for (char const* dir : {static_cast<char const*>(nullptr), "/opt/formations"}) {
    ScopedEnvironment const env("FORMATION_DIR", dir);
    conf->formationFile = "start.xml";
    conf->waitForCoachFormation = true;
    newest().time = 1234;   // no cycle check applies
    std::string const err = stderrOf([&] { hearCoach(text); });
    EXPECT_EQ(err, "");
    EXPECT_EQ(conf->formationFile, "f433.xml");
    EXPECT_FALSE(conf->waitForCoachFormation);
  }
}

// A name from the coach must be a plain file name. Separators, shell characters, blanks, a leading
// dash, ".." and an empty name are refused, and the configured file as well as the waiting flag
// stay as they were.
TEST_F(TeamHearTest, FormationNamesThatAreNoPlainFileNameAreRejected) {
  EXPECT_EQ(formationText("../x.xml"), "Slf0biwkvfNQp0c");
  struct Case {
    std::string name;
    // The name as the error line prints it: bytes that cannot be printed appear as "?", so a
    // newline in the name cannot split the line.
    std::string shown;
  } const cases[] = {{"../x.xml", "../x.xml"}, {"a/b", "a/b"},       {"a;b", "a;b"},
                     {"-x.xml", "-x.xml"},     {"", ""},             {"/etc/passwd", "/etc/passwd"},
                     {"a b.xml", "a b.xml"},   {"..", ".."},         {std::string("f\n4\x01\xff.xml"), "f?4??.xml"},
                     {"x.xml$(rm)", "x.xml$(rm)"}};
  for (Case const& c : cases) {
    conf->formationFile = "start.xml";
    conf->waitForCoachFormation = true;
    std::string const err = stderrOf([&] { hearCoach(formationText(c.name)); });
    EXPECT_EQ(err, errorLine("hearCoachMessage", "Formation name from coach rejected: " + c.shown)) << c.shown;
    EXPECT_EQ(conf->formationFile, "start.xml");
    EXPECT_TRUE(conf->waitForCoachFormation);
  }
}

// ------------------------------------------------------------ coach: cycle

TEST_F(TeamHearTest, CoachSituationsAreTakenOnlyInTheirCycle) {
  // Cycles repeat after ten times half_time. With 300, times 3017 and 6017 both reduce to 17 and
  // match, while 18 does not; with 30, time 317 reduces to 17. With a half time of zero or below
  // nothing is reduced, so 17 matches and 3017 does not.
  struct Case {
    int halfTime;
    int time;
    bool taken;
  } const cases[] = {{300, 17, true}, {300, 3017, true}, {300, 18, false}, {300, 6017, true},
                     {0, 17, true},   {0, 3017, false},  {-5, 17, true},   {30, 317, true}};
  for (Case const& c : cases) {
    conf->half_time = c.halfTime;
    newest().time = c.time;
    // Back to the origin for each case, because the ball position shows whether the message was
    // taken.
    newest().setBall(ball(Vector(0.0, 0.0), Vector(0.0, 0.0)));
    std::string const text = coachText(CML::SITUATION_OWN_TEAM, [](std::string& bits) {
      putHead(17, Vector(10.0, -8.0), bits);
      // A team message without players is the shortest one that still carries a cycle and a ball.
      putInt(CML::teamCount, 0, bits);
    });
    std::string const err = stderrOf([&] { hearCoach(text); });
    if (c.taken) {
      EXPECT_EQ(err, "") << c.halfTime << " " << c.time;
      EXPECT_NEAR(newest().ball.pos.x, 10.0, step(CML::ballX));
    } else {
      EXPECT_EQ(err, errorLine("hearCoachMessage", "Nachricht vom Coach zu alt --> cycle = 17 simStep = " +
                                                        std::to_string(c.time)));
      EXPECT_EQ(newest().ball.pos, Vector(0.0, 0.0));
    }
  }
}

// The server hands a coach message on at the end of the cycle it was said in,
// unless play_on has begun by then: then it holds it back up to
// clang_mess_delay cycles (until play stops again). A situation that old no
// longer describes the field, whatever the delay: the player takes only the
// messages heard in the cycle they were said in.
TEST_F(TeamHearTest, CoachSituationsHeardAfterTheirCycleAreRefused) {
  conf->half_time = 300;
  conf->clang_mess_delay = 50;
  struct Case {
    // Game cycles, not yet reduced. 154 heard at 204 is exactly the permitted delay of 50 and is
    // refused all the same. 2999 heard at 3000 compares 2999 with 0, while 3000 heard at 3000
    // compares 0 with 0 and is taken.
    int said;
    int heard;
  } const cases[] = {{154, 154},  {154, 204},   {1041, 1091}, {1911, 1952}, {1116, 1116},
                     {4427, 4427}, {4427, 4477}, {5013, 5029}, {2999, 3000}, {3000, 3000}};
  for (Case const& c : cases) {
    SCOPED_TRACE(std::to_string(c.said) + " heard at " + std::to_string(c.heard));
    newest().time = c.heard;
    newest().setPlayer(player(kHearer, Vector(-5.0, 0.0)));
    newest().setBall(ball(Vector(0.0, 0.0), Vector(0.0, 0.0)));
    // The cycle field covers a single period, so the cycle is reduced modulo 3000, ten times the
    // half time set above.
    std::string const text = allPlayersText(c.said % 3000, Vector(20.0, 10.0), {{kHearer, false, 0, Vector(30.0, -20.0)}});
    std::string const err = stderrOf([&] { hearCoach(text, c.heard); });
    if (c.said == c.heard) {
      EXPECT_EQ(err, "");
      EXPECT_NEAR(newest().ball.pos.x, 20.0, step(CML::ballX));
      EXPECT_NEAR(newest().playerWithId(kHearer).pos.x, 30.0, step(CML::allX));
    } else {
      EXPECT_EQ(err, errorLine("hearCoachMessage", "Nachricht vom Coach zu alt --> cycle = " +
                                                        std::to_string(c.said % 3000) +
                                                        " simStep = " + std::to_string(c.heard)));
      EXPECT_EQ(newest().ball.pos, Vector(0.0, 0.0));
      EXPECT_EQ(newest().playerWithId(kHearer).pos, Vector(-5.0, 0.0));
    }
  }
}

// The cycle in these messages is the current one, so it cannot be the reason for refusing them.
// The unknown kind alone must keep the ball from being moved.
TEST_F(TeamHearTest, CoachKindsAboveFourAreUnknown) {
  for (int kind : {5, 6, 7}) {
    std::string const text = coachText(kind, [](std::string& bits) { putHead(kTime, Vector(9.0, 9.0), bits); });
    Ball const before = newest().ball;
    std::string const err = stderrOf([&] { hearCoach(text); });
    EXPECT_EQ(err, errorLine("hearCoachMessage", "Unknown TEAM_ID = " + std::to_string(kind)));
    EXPECT_EQ(newest().ball.pos, before.pos);
  }
}

// ------------------------------------------------------------ coach: all players

TEST_F(TeamHearTest, AllPlayersRebuildTheListAndTheTeamSizes) {
  // Own players get ids 12 to 22 and ten opponents ids 0 to 9, which makes 21 entries. The uneven
  // teams show that each size is counted by itself.
  std::vector<AllEntry> entries;
  for (int number = 1; number <= 11; ++number)
    entries.push_back({number + 11, number == 1, number % 18, Vector(-40.0 + number, number - 6.0)});
  for (int number = 1; number <= 10; ++number)
    entries.push_back({number - 1, number == 1, (number + 3) % 18, Vector(40.0 - number, 6.0 - number)});
  newest().setPlayer(player(UNDEF_PLAYER, Vector(1.0, 1.0)));   // gone afterwards
  conf->numberOfOpponents = 11;
  // The hearing cycle 19 is expected below as the time of the position and number confidences.
  std::string const err = stderrOf([&] { hearCoach(allPlayersText(kTime, Vector(12.0, -3.0), entries), 19); });
  (void)err;
  EXPECT_EQ(conf->numberOfOwnPlayers, 11);
  EXPECT_EQ(conf->numberOfOpponents, 10);
  EXPECT_EQ(conf->maxPlayerCount, 21);
  ASSERT_EQ(newest().players.size(), 21u);
  // The list is walked in step with the entries, which also checks that the players stand in the
  // order of the message.
  auto it = newest().players.begin();
  for (AllEntry const& e : entries) {
    EXPECT_EQ(it->id, e.id);
    EXPECT_EQ(it->goalie, e.goalie);
    EXPECT_NEAR(it->pos.x, e.pos.x, step(CML::allX));
    EXPECT_NEAR(it->pos.y, e.pos.y, step(CML::allY));
    EXPECT_EQ(it->posConf.time, 19);
    EXPECT_DOUBLE_EQ(it->posConf.deviation, 0.04);
    EXPECT_DOUBLE_EQ(it->posConf.reliability, 1.0);
    EXPECT_EQ(it->numberConf.time, 19);
    EXPECT_EQ(types->typeOfPlayer(static_cast<PLAYER_ID>(e.id)), e.type);
    ++it;
  }
  Ball const& b = newest().ball;
  EXPECT_NEAR(b.pos.x, 12.0, step(CML::ballX));
  EXPECT_NEAR(b.pos.y, -3.0, step(CML::ballY));
  EXPECT_EQ(b.posConf.time, 19);
  EXPECT_DOUBLE_EQ(b.posConf.deviation, 0.01);
  EXPECT_TRUE(newest().ballPosUpdated);
  // A message about all players carries no ball velocity, so it must not be marked as updated.
  EXPECT_FALSE(newest().ballVelUpdated);
}

// After players have left the field, their numbers are missing from the team.
TEST_F(TeamHearTest, CoachSituationsNameTheNumbersOnTheField) {
  std::vector<AllEntry> entries;
  // Sent out of order on purpose: numbersOnField returns the numbers in ascending order, and the
  // missing 1, 3, 4, 5 and 8 must not appear.
  for (int number : {11, 2, 6, 7, 9, 10}) entries.push_back({number + 11, false, 0, Vector(-number, 0.0)});
  for (int number : {1, 2, 3, 5, 6, 7, 8, 9, 10, 11}) entries.push_back({number - 1, false, 0, Vector(number, 0.0)});
  stderrOf([&] { hearCoach(allPlayersText(kTime, Vector(0.0, 0.0), entries)); });
  EXPECT_EQ(conf->numbersOnField(true), (std::vector<int>{2, 6, 7, 9, 10, 11}));
  EXPECT_EQ(conf->numbersOnField(false), (std::vector<int>{1, 2, 3, 5, 6, 7, 8, 9, 10, 11}));

  std::vector<TeamEntry> team;
  // A message about one team replaces the numbers of that team alone; the own numbers from the
  // first message have to survive.
  for (int number : {4, 1, 8}) team.push_back({number, false, 0, Vector(number, 0.0), Vector(0.0, 0.0), 0.0, 0.0});
  stderrOf([&] { hearCoach(teamText(CML::SITUATION_OPPONENTS, kTime, Vector(0.0, 0.0), team)); });
  EXPECT_EQ(conf->numbersOnField(false), (std::vector<int>{1, 4, 8}));
  EXPECT_EQ(conf->numbersOnField(true), (std::vector<int>{2, 6, 7, 9, 10, 11}));
}

// The hearer is known already, so its entry is updated and keeps what the message does not carry,
// here the stamina. Opponent 9 is not in the situation and there is no unnumbered entry to take
// over, so this is reported and the player starts from the default values.
TEST_F(TeamHearTest, AllPlayersKeepTheHearersOwnEntryAndStartNewOnesFromTheDefaultPlayer) {
  Player me = player(kHearer, Vector(-5.0, 0.0));
  me.stamina = 1234.0;
  newest().setPlayer(me);
  std::string const text =
      allPlayersText(kTime, Vector(0.0, 0.0), {{kHearer, false, 0, Vector(-6.0, 1.0)}, {OPPONENT_9, true, 2, Vector(30.0, 5.0)}});
  std::string const err = stderrOf([&] { hearCoach(text); });
  EXPECT_TRUE(contains(err, errorLine("hearCoachMessage", "No undef player where undef player was expected!"))) << err;
  Player const& mine = newest().playerWithId(kHearer);
  EXPECT_DOUBLE_EQ(mine.stamina, 1234.0);
  EXPECT_NEAR(mine.pos.x, -6.0, step(CML::allX));
  Player const& fresh = newest().playerWithId(OPPONENT_9);
  EXPECT_TRUE(fresh.goalie);
  EXPECT_DOUBLE_EQ(fresh.stamina, conf->stamina_max);
  EXPECT_DOUBLE_EQ(fresh.effort, conf->effort_max);
  EXPECT_DOUBLE_EQ(fresh.recovery, conf->recover_max);
  EXPECT_EQ(fresh.vel, Vector(0.0, 0.0));
  EXPECT_EQ(fresh.arm.mode, 2);
  EXPECT_EQ(fresh.arm.timer, conf->point_to_duration);
  EXPECT_EQ(fresh.velConf.time, kTime);
  // The message says nothing about velocity or body direction, so a new player gets the widest
  // uncertainty for both: the top speed, and 180 degrees either way.
  EXPECT_DOUBLE_EQ(fresh.velConf.deviation, conf->player_speed_max);
  EXPECT_DOUBLE_EQ(fresh.bodyDirConf.deviation, 180.0);
  EXPECT_EQ(conf->numberOfOwnPlayers, 1);
  EXPECT_EQ(conf->numberOfOpponents, 1);
  EXPECT_EQ(conf->maxPlayerCount, 2);
}

// An entry with an impossible id is dropped, but its remaining bits must still be read, or the
// next player would be decoded from the wrong place. As the message is then incomplete, the team
// sizes are not taken from it.
TEST_F(TeamHearTest, AllPlayersDropIdsOutsideTheNumberingAndKeepTheSizes) {
  std::vector<AllEntry> entries = {{TEAMMATE_2, false, 1, Vector(-10.0, 0.0)},
                                   {30, false, 1, Vector(33.0, 33.0)},
                                   {OPPONENT_2, false, 20, Vector(10.0, 0.0)}};
  // Type slots are laid out the other way round from ids: own numbers 1 to 11 use slots 0 to 10
  // and opponents slots 11 to 21. Opponent 2 is therefore slot 12, preset here so that an ignored
  // type leaves a visible 5.
  types->typeOfSlot[1 + 11] = 5;
  std::string const err = stderrOf([&] { hearCoach(allPlayersText(kTime, Vector(0.0, 0.0), entries)); });
  EXPECT_TRUE(contains(err, errorLine("hearCoachMessage", "Unknown player sent by Coach! id = 30"))) << err;
  EXPECT_EQ(conf->numberOfOwnPlayers, 11);
  EXPECT_EQ(conf->numberOfOpponents, 11);
  EXPECT_EQ(conf->maxPlayerCount, 22);
  ASSERT_EQ(newest().players.size(), 2u);
  EXPECT_EQ(newest().players.front().id, TEAMMATE_2);
  EXPECT_EQ(newest().players.back().id, OPPONENT_2);
  EXPECT_NEAR(newest().players.back().pos.x, 10.0, step(CML::allX));   // read in step after the dropped entry
  EXPECT_EQ(types->typeOfSlot[1 + 11], 5);   // type 20 leaves the slot
  EXPECT_EQ(types->typeOfSlot[1], 1);
}

// Id 23 marks a team-mate without a number. Unlike id 30 it is reported but still entered in the
// list, which then holds nobody else: the hearer was not in the message and is gone. The team
// sizes stay, since nobody can be counted by number.
TEST_F(TeamHearTest, AllPlayersWithUnnumberedIdsAreReportedAndLeaveTheSizes) {
  std::string const err = stderrOf(
      [&] { hearCoach(allPlayersText(kTime, Vector(0.0, 0.0), {{UNKNOWN_TEAMMATE, false, 0, Vector(1.0, 1.0)}})); });
  EXPECT_TRUE(contains(err, errorLine("hearCoachMessage", "Unknown player sent by Coach! id = 23")));
  EXPECT_TRUE(contains(err, errorLine("hearCoachMessage", "Wrong PlayerId from Coach!")));
  EXPECT_EQ(conf->maxPlayerCount, 22);
  ASSERT_EQ(newest().players.size(), 1u);
  EXPECT_EQ(newest().players.front().id, UNKNOWN_TEAMMATE);
}

// ------------------------------------------------------------ coach: one team

TEST_F(TeamHearTest, OwnTeamUpdatesTheOwnPlayerButNotItsDirections) {
  // The body direction of 90 differs from the 10 and 20 sent for the hearer below, so it shows
  // that the player keeps its own directions while position and velocity come from the coach.
  Player me = player(kHearer, Vector(-5.0, 0.0), 1.0, Vector(0.0, 0.0), 90.0);
  newest().setPlayer(me);
  newest().setPlayer(player(TEAMMATE_5, Vector(0.0, 0.0), 0.5));
  std::vector<TeamEntry> entries = {{3, false, 4, Vector(-7.0, 2.0), Vector(0.4, -0.2), 10.0, 20.0},
                                    {5, true, 6, Vector(-30.0, 8.0), Vector(-0.5, 0.5), 180.0, 200.0}};
  // Starts at a size other than the two entries, so that the change shows. Afterwards 2 own
  // players and 11 opponents make a maximum of 13.
  conf->numberOfOwnPlayers = 3;
  std::string const err = stderrOf([&] { hearCoach(teamText(CML::SITUATION_OWN_TEAM, kTime, Vector(0.0, 0.0), entries), 18); });
  EXPECT_EQ(err, "");
  Player const& mine = newest().playerWithId(kHearer);
  EXPECT_NEAR(mine.pos.x, -7.0, step(CML::teamX));
  EXPECT_NEAR(mine.pos.y, 2.0, step(CML::teamY));
  EXPECT_NEAR(mine.vel.x, 0.4, step(CML::teamVel));
  EXPECT_DOUBLE_EQ(mine.bodyDir, 90.0);
  EXPECT_DOUBLE_EQ(mine.faceDir, 90.0);
  EXPECT_EQ(mine.posConf.time, 18);
  EXPECT_DOUBLE_EQ(mine.velConf.deviation, 0.01);
  Player const& mate = newest().playerWithId(TEAMMATE_5);
  EXPECT_TRUE(mate.goalie);
  EXPECT_NEAR(mate.bodyDir, 180.0, step(CML::teamBodyDir));
  EXPECT_NEAR(mate.faceDir, 200.0, step(CML::teamFaceDir));
  EXPECT_DOUBLE_EQ(mate.bodyDirConf.deviation, 1.4);
  EXPECT_DOUBLE_EQ(mate.faceDirConf.deviation, 2.8);
  EXPECT_EQ(types->typeOfPlayer(TEAMMATE_5), 6);
  EXPECT_EQ(types->typeOfPlayer(kHearer), 4);
  EXPECT_EQ(conf->numberOfOwnPlayers, 2);
  EXPECT_EQ(conf->maxPlayerCount, 13);
}

// Opponent ids are the number minus one, so 13 would become 12 and 16 would become 15, which are
// ids of team-mates. Such entries must be dropped before they overwrite one of those, while number
// 4 is updated as usual.
TEST_F(TeamHearTest, OpponentsAreMergedAndNumbersOutsideTheTeamDropped) {
  newest().setPlayer(player(OPPONENT_4, Vector(0.0, 0.0), 0.5));
  newest().setPlayer(player(TEAMMATE_2, Vector(1.0, 1.0), 0.5));
  std::vector<TeamEntry> entries = {{4, false, 3, Vector(20.0, 2.0), Vector(0.1, 0.1), 0.0, 0.0},
                                    {13, false, 3, Vector(33.0, 33.0), Vector(0.0, 0.0), 0.0, 0.0},
                                    {16, false, 3, Vector(34.0, 34.0), Vector(0.0, 0.0), 0.0, 0.0}};
  std::string const err =
      stderrOf([&] { hearCoach(teamText(CML::SITUATION_OPPONENTS, kTime, Vector(0.0, 0.0), entries)); });
  EXPECT_TRUE(contains(err, errorLine("hearCoachMessage", "Unknown player sent by Coach! id = 12"))) << err;
  EXPECT_TRUE(contains(err, errorLine("hearCoachMessage", "Unknown player sent by Coach! id = 15"))) << err;
  EXPECT_NEAR(newest().playerWithId(OPPONENT_4).pos.x, 20.0, step(CML::teamX));
  EXPECT_EQ(newest().playerWithId(TEAMMATE_2).pos, Vector(1.0, 1.0));   // number 13 names no opponent
  EXPECT_EQ(conf->numberOfOpponents, 11);   // a bad number leaves the sizes
  for (Player const& p : newest().players) EXPECT_NE(p.pos, Vector(33.0, 33.0));
}

// A count of zero is a valid statement about the team, not a missing one: the size becomes 0, and
// the 11 own players alone make up the maximum.
TEST_F(TeamHearTest, AnEmptyTeamSetsItsSizeToZero) {
  std::string const text = teamText(CML::SITUATION_OPPONENTS, kTime, Vector(0.0, 0.0), {});
  hearCoach(text);
  EXPECT_EQ(conf->numberOfOpponents, 0);
  EXPECT_EQ(conf->maxPlayerCount, 11);
}

// Number 8 is not in the situation, but an opponent without a number is. That entry serves as the
// start for the new player, who can afterwards be found under his id.
TEST_F(TeamHearTest, AnUnknownTeamPlayerStartsFromTheUnnumberedEntry) {
  newest().setPlayer(player(UNKNOWN_OPPONENT, Vector(5.0, 5.0), 0.5));
  std::vector<TeamEntry> entries = {{8, false, 0, Vector(25.0, -4.0), Vector(0.0, 0.0), 45.0, 45.0}};
  stderrOf([&] { hearCoach(teamText(CML::SITUATION_OPPONENTS, kTime, Vector(0.0, 0.0), entries)); });
  EXPECT_NEAR(newest().playerWithId(OPPONENT_8).pos.x, 25.0, step(CML::teamX));
}

// Without an unnumbered entry to start from there are two different reports. Between the rounds
// just the own team size and the number change, from 1 and 8 to 11 and 9, and the second report
// names id 8 because opponent 9 has that id.
TEST_F(TeamHearTest, AnUnknownTeamPlayerWithoutUnnumberedEntryIsReported) {
  conf->numberOfOwnPlayers = 1;
  std::vector<TeamEntry> entries = {{8, false, 0, Vector(25.0, -4.0), Vector(0.0, 0.0), 45.0, 45.0}};
  std::string err = stderrOf([&] { hearCoach(teamText(CML::SITUATION_OPPONENTS, kTime, Vector(0.0, 0.0), entries)); });
  EXPECT_TRUE(contains(err, errorLine("hearCoachMessage", "No undef player where undef player was expected!"))) << err;
  conf->numberOfOwnPlayers = 11;
  entries[0].number = 9;
  err = stderrOf([&] { hearCoach(teamText(CML::SITUATION_OPPONENTS, kTime, Vector(0.0, 0.0), entries)); });
  EXPECT_TRUE(contains(err, errorLine("hearCoachMessage", "Id (8) not in situation but no undef player found!")))
      << err;
}

// ------------------------------------------------------------ coach: penalty kicker

TEST_F(TeamHearTest, APenaltyKickerMessageSetsBallAndKicker) {
  // The kicker is in the situation beforehand, so the message updates an existing player and
  // stderr stays empty.
  newest().setPlayer(player(OPPONENT_10, Vector(0.0, 0.0), 0.5));
  std::string const text = penaltyText(kTime, Vector(-40.0, 3.0), Vector(2.5, -2.9), [](std::string& bits) {
    putKicker(OPPONENT_10, 7, Vector(-41.0, 2.0), Vector(1.2, -1.2), 30.0, 350.0, bits);
  });
  std::string const err = stderrOf([&] { hearCoach(text, 21); });
  EXPECT_EQ(err, "");
  Ball const& b = newest().ball;
  EXPECT_NEAR(b.pos.x, -40.0, step(CML::ballX));
  EXPECT_NEAR(b.vel.x, 2.5, step(CML::ballVel));
  EXPECT_NEAR(b.vel.y, -2.9, step(CML::ballVel));
  EXPECT_EQ(b.velConf.time, 21);
  // This kind carries a ball velocity, in contrast to the message about all players, so the
  // velocity counts as updated.
  EXPECT_TRUE(newest().ballVelUpdated);
  Player const& kicker = newest().playerWithId(OPPONENT_10);
  EXPECT_NEAR(kicker.pos.x, -41.0, step(CML::kickerX));
  EXPECT_NEAR(kicker.vel.y, -1.2, step(CML::kickerVel));
  EXPECT_NEAR(kicker.bodyDir, 30.0, step(CML::kickerDir));
  EXPECT_NEAR(kicker.faceDir, 350.0, step(CML::kickerDir));
  EXPECT_DOUBLE_EQ(kicker.faceDirConf.deviation, 0.01);
  EXPECT_EQ(types->typeOfPlayer(OPPONENT_10), 7);
}

TEST_F(TeamHearTest, APenaltyKickerMessageWithoutKickerChangesOnlyTheBall) {
  // Id 0 belongs to opponent 1. If the missing kicker were read as zeros, this player would be
  // moved and slot 11 given a type, so both are checked.
  newest().setPlayer(player(OPPONENT_1, Vector(0.0, 0.0), 0.5));
  std::size_t const before = newest().players.size();
  std::string const text = penaltyText(kTime, Vector(-40.0, 3.0), Vector(0.0, 0.0), [](std::string&) {});
  std::string const err = stderrOf([&] { hearCoach(text); });
  EXPECT_EQ(err, "");
  EXPECT_NEAR(newest().ball.pos.x, -40.0, step(CML::ballX));
  EXPECT_EQ(newest().players.size(), before);
  EXPECT_EQ(newest().playerWithId(OPPONENT_1).pos, Vector(0.0, 0.0));
  EXPECT_EQ(types->typeOfSlot[11], 0);
}

// Ids 24 and 29 belong to no player. In a penalty message they are dropped silently, whereas a
// message about all players reports such an id.
TEST_F(TeamHearTest, APenaltyKickerThatIsNoPlayerIsDropped) {
  for (int id : {24, 29}) {
    std::size_t const before = newest().players.size();
    std::string const text = penaltyText(kTime, Vector(-40.0, 3.0), Vector(0.0, 0.0), [id](std::string& bits) {
      putKicker(id, 3, Vector(1.0, 1.0), Vector(0.0, 0.0), 0.0, 0.0, bits);
    });
    std::string const err = stderrOf([&] { hearCoach(text); });
    EXPECT_EQ(err, "");
    EXPECT_EQ(newest().players.size(), before);
  }
}

// ------------------------------------------------------------ coach: damaged texts

TEST_F(TeamHearTest, GarbledCoachTextsAreReadWithoutFault) {
  // Covers empty and foreign characters, bytes outside the printable range, an overlong formation
  // name, and a list of 31 players with id and type 31 at a position far out.
  std::vector<std::string> texts = {
      "", "?????", "~~~~~", std::string(300, '?'), std::string(128, ' '), std::string("\0\x80\xff", 3), "(((((",
      formationText(std::string(300, 'a')),
      allPlayersText(kTime, Vector(0.0, 0.0), std::vector<AllEntry>(31, AllEntry{31, true, 31, Vector(60.0, 60.0)}))};
  std::vector<std::string> const full = {
      allPlayersText(kTime, Vector(1.0, 1.0), {{TEAMMATE_2, false, 1, Vector(1.0, 1.0)}, {OPPONENT_3, false, 2, Vector(2.0, 2.0)}}),
      teamText(CML::SITUATION_OWN_TEAM, kTime, Vector(1.0, 1.0), {{2, false, 1, Vector(1.0, 1.0), Vector(0.0, 0.0), 0.0, 0.0}}),
      penaltyText(kTime, Vector(1.0, 1.0), Vector(0.0, 0.0),
                  [](std::string& bits) { putKicker(OPPONENT_1, 1, Vector(1.0, 1.0), Vector(0.0, 0.0), 0.0, 0.0, bits); }),
      formationText("f433.xml")};
  for (std::string const& text : full) {
    // Cuts each valid message after every possible character, so that the text ends inside each
    // field once. The empty prefix is left out because the list already contains it.
    for (std::size_t length = 1; length < text.size(); ++length) texts.push_back(text.substr(0, length));
    // A valid message with surplus text behind it; the reader has to stop where its own fields
    // end.
    texts.push_back(text + text + std::string(200, 'Z'));
  }
  for (std::string const& text : texts) {
    newest().time = kTime;
    // Time and file name are reset for each text, but players and types are not. Changes from
    // earlier texts add up, and the limits below must hold for the accumulated state.
    conf->formationFile = "start.xml";
    stderrOf([&] { hearCoach(text); });
    EXPECT_LE(newest().players.size(), 32u);
    for (Player const& p : newest().players) {
      EXPECT_GE(p.id, 0);
      EXPECT_LE(p.id, UNDEF_PLAYER);
    }
    for (int slot = 0; slot < PlayerTypes::SLOT_COUNT; ++slot) {
      // Types are looked up by number, so a garbled text must never leave a slot outside the range
      // of known types.
      EXPECT_GE(types->typeOfSlot[slot], 0);
      EXPECT_LT(types->typeOfSlot[slot], PlayerTypes::TYPE_COUNT);
    }
    // Holds whether the name is still "start.xml" or was replaced by one that a text carried: both
    // must be plain file names.
    EXPECT_TRUE(isPlainFileName(conf->formationFile)) << conf->formationFile;
  }
}

TEST_F(TeamHearTest, AnEmptyCoachTextChangesNothing) {
  std::size_t const before = newest().players.size();
  int const counter = newest().changeCounter;
  EXPECT_EQ(stderrOf([&] { hearCoach(""); }), "");
  EXPECT_EQ(newest().players.size(), before);
  // The counter is raised by processHearMessage, which this test does not go through. That is why
  // an empty coach text counts as a change in the dispatch test but not here.
  EXPECT_EQ(newest().changeCounter, counter);
}

}  // namespace
