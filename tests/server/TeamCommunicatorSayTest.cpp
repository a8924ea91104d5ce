/*
 * Tests how a team message survives the trip from one player's situation into another's, and which
 * heard fields the receiver accepts. The fixture holds two views of the same moment: the sayer's,
 * with full reliability for players, and the hearer's, with deliberately poor entries. A test
 * encodes a message while acting as the sayer, switches to the hearer, merges the text into the
 * newest situation and compares the result with the sayer's values predicted one cycle ahead. A
 * table of parameterized cases covers the message kinds that have a layout. Later tests pin down
 * refusals, acceptance limits, stamina classes, odd ids and senders, and malformed text, often
 * from messages built bit by bit.
 */
#include "server/TeamCommunicatorTestSupport.h"

#include <cmath>
#include <vector>

namespace {

typedef TeamCommunicator TC;

// The sayer's and the hearer's situations of one round trip.
class TeamSayTest : public TeamCommunicatorTestBase {
protected:
  // The base fixture must be set up first, because newest() is used below. The sayer's objects get
  // positions well away from the origin, while the hearer's entries sit at or near it, so an
  // accepted field shows up as a changed position.
  void SetUp() override {
    TeamCommunicatorTestBase::SetUp();
    sayerSituation = std::make_unique<Situation>(kTime, kTime, PLAY_ON);
    Player self = player(kSayer, Vector(10.0, -5.0), 1.0, Vector(0.3, 0.1), 40.0);
    self.stamina = 1800.0;
    sayerSituation->setPlayer(self);
    sayerSituation->setPlayer(player(TEAMMATE_2, Vector(-10.0, 12.0), 1.0, Vector(0.0, 0.0), 0.0, true));
    sayerSituation->setPlayer(player(OPPONENT_5, Vector(20.0, -20.0)));
    sayerSituation->setPlayer(player(OPPONENT_1, Vector(48.0, 2.0), 1.0, Vector(0.1, -0.2), 200.0, true));
    sayerSituation->setBall(ball(Vector(5.0, 3.0), Vector(1.0, -0.5), 0.7));
    // The pass ball is separate from the ball in the sayer's situation and has other values, so a
    // pass message that used the wrong ball would fail its round trip.
    passBall = ball(Vector(1.0, 2.0), Vector(2.0, -1.0));

    Situation& hearer = newest();
    hearer.setPlayer(player(kHearer, Vector(0.0, 0.0)));
    // A reliability of 0.1 lies below the limits tested further down (0.8 for the ball of kinds 0
    // and 1, 0.85 for further players), so heard values replace these entries unless a test raises
    // them.
    for (PLAYER_ID id : {kSayer, TEAMMATE_2, OPPONENT_5}) hearer.setPlayer(player(id, Vector(0.0, 0.0), 0.1));
    hearer.setPlayer(player(OPPONENT_1, Vector(40.0, 0.0), 0.1, Vector(0.0, 0.0), 0.0, true));
    hearer.setBall(ball(Vector(0.0, 0.0), Vector(0.0, 0.0), 0.1));
  }

  // The sayer's message, said as the sayer, with an empty body command.
  Action say(TC::TEAM_MESSAGE_TYPE type, Action const& action = Action(UNDEF_ACTION, kTime)) {
    // The role is switched around the call and always left at the hearer, so that hear() can
    // follow directly. A test that needs the sayer's role afterwards has to call actAs again.
    actAs(kSayer);
    Action const said = TC::sayMessage(type, *sayerSituation, action, TEAMMATE_2, OPPONENT_5, passBall);
    actAs(kHearer);
    return said;
  }

  // Hears a text of the sayer (uniform number 7) into the newest situation.
  void hear(std::string const& text, int senderNumber = 7) {
    // The text is merged into the newest situation and, for a pass, into the model as well.
    // Uniform number 7 belongs to kSayer; tests pass another number to imitate a different or
    // impossible sender.
    TC::hearTeamMessage(heard(TC::TEAMMATE, text, senderNumber), newest(), *model);
  }

  Player const& heardPlayer(PLAYER_ID id) { return newest().playerWithId(id); }

  // The sayer's own player and ball after one cycle without a command.
  Player predictedSelf() const {
    // Works on a copy, so the sayer's situation stays at kTime and can be said from or predicted
    // again. A body command is not included; tests that use one compute their expected values
    // themselves.
    Player self = sayerSituation->playerWithId(kSayer);
    self.simulate(1);
    return self;
  }
  Ball predictedBall() const {
    Ball next = sayerSituation->ball;
    next.simulate(1);
    return next;
  }

  static void expectNear(Vector const& actual, Vector const& expected, double xTolerance, double yTolerance) {
    EXPECT_NEAR(actual.x, expected.x, xTolerance);
    EXPECT_NEAR(actual.y, expected.y, yTolerance);
  }

  // The reliability gets a tiny tolerance because it may come out of a multiplication, while time
  // and deviation are expected as stored constants.
  static void expectConfidence(confidence const& c, int time, double deviation, double reliability) {
    EXPECT_EQ(c.time, time);
    EXPECT_DOUBLE_EQ(c.deviation, deviation);
    EXPECT_NEAR(c.reliability, reliability, 1e-12);
  }

  // Builds a team message by hand: the kind as 4 raw bits (so 10 to 15 as well), then `fields`.
  static std::string teamText(int kind, std::function<void(std::string&)> const& fields) {
    // The kind is written lowest bit first, so kind 10 becomes "0101". The callback then appends
    // its fields directly behind these four bits, in the order in which the hearer reads them; a
    // field with a wrong width would shift all that follow.
    std::string bits;
    for (int bit = 0; bit < 4; ++bit) bits += ((kind >> bit) & 1) ? '1' : '0';
    fields(bits);
    return BitStringCoder::bitStringToSayString(bits);
  }

  // Owned by the fixture and rebuilt in SetUp, so changes a test makes to the sayer's view do not
  // reach the next test.
  std::unique_ptr<Situation> sayerSituation;
  Ball passBall;
};

// ------------------------------------------------------------ round trips

struct RoundTripCase {
  // The name becomes the suffix of the generated test name, so it must be unique in the table and
  // a valid identifier part.
  char const* name;
  TC::TEAM_MESSAGE_TYPE type;
  // Takes the base fixture because TeamSayRoundTrip is declared only later and itself needs this
  // struct as its parameter type. The lambdas cast back down, which is valid because the test body
  // passes a TeamSayRoundTrip.
  std::function<void(TeamSayTest&)> check;
};

// The using declarations make protected fixture members public, since the free check functions and
// the lambdas in the table are not members and could not reach them otherwise.
class TeamSayRoundTrip : public TeamSayTest, public testing::WithParamInterface<RoundTripCase> {
public:
  using TeamSayTest::expectConfidence;
  using TeamSayTest::expectNear;
  using TeamSayTest::halfStep;
  using TeamSayTest::heardPlayer;
  using TeamSayTest::predictedBall;
  using TeamSayTest::predictedSelf;
  using TeamSayTest::newest;
  using TeamSayTest::model;
  using TeamSayTest::passBall;
};

// Heard positions are dated one cycle before the hearer's current time, although the text is
// merged into the newest situation. Stamina classes and the pass ball are exceptions and carry
// kTime.
int const kHeardTime = TeamCommunicatorTestBase::kTime - 1;

// Checks a player other than the sayer. The expected position is the one in the sayer's situation,
// and the tolerance follows from the field width: 8 bits over -55 to 55 give steps of 110 / 255 =
// 0.431, so about 0.216 either way. Such players are stored with 0.85, less than the sayer's 0.9.
void checkFurther(TeamSayRoundTrip& t, PLAYER_ID id, Vector const& expected, int xBits, int yBits, double xRange,
                  double yRange, double deviation) {
  Player const& p = t.heardPlayer(id);
  TeamSayRoundTrip::expectNear(p.pos, expected, TeamSayRoundTrip::halfStep(xBits, -xRange, xRange),
                               TeamSayRoundTrip::halfStep(yBits, -yRange, yRange));
  TeamSayRoundTrip::expectConfidence(p.posConf, kHeardTime, deviation, 0.85);
}

// Unlike further players, the sayer is compared with its state one cycle ahead, since it knows its
// own motion. The deviation is passed in because it differs between kinds: 0.7 with 8 and 7 bits,
// 0.3 with 12 and 12.
void checkSayerPosition(TeamSayRoundTrip& t, int xBits, int yBits, double deviation) {
  Player const& p = t.heardPlayer(TeamCommunicatorTestBase::kSayer);
  TeamSayRoundTrip::expectNear(p.pos, t.predictedSelf().pos, TeamSayRoundTrip::halfStep(xBits, -55, 55),
                               TeamSayRoundTrip::halfStep(yBits, -36, 36));
  TeamSayRoundTrip::expectConfidence(p.posConf, kHeardTime, deviation, 0.9);
}

// The predicted stamina 1845 is class 1.
void checkStaminaClassOne(TeamSayRoundTrip& t) {
  // The class covers 1500 to 2000, so the hearer stores the middle, 1750, with half the width,
  // 250, as deviation. The confidence is dated kTime with reliability 1.0, not kHeardTime with 0.9
  // as for an exact stamina.
  Player const& p = t.heardPlayer(TeamCommunicatorTestBase::kSayer);
  EXPECT_DOUBLE_EQ(p.stamina, 1750.0);
  TeamSayRoundTrip::expectConfidence(p.staminaConf, TeamCommunicatorTestBase::kTime, 250.0, 1.0);
}

// The flag is part of the check because later merging depends on such flags as well as on the
// values; the pass test below shows this for the velocity flag.
void checkBallPosition(TeamSayRoundTrip& t, int xBits, int yBits, double deviation, double reliability) {
  Ball const& b = t.newest().ball;
  TeamSayRoundTrip::expectNear(b.pos, t.predictedBall().pos, TeamSayRoundTrip::halfStep(xBits, -55, 55),
                               TeamSayRoundTrip::halfStep(yBits, -36, 36));
  TeamSayRoundTrip::expectConfidence(b.posConf, kHeardTime, deviation, reliability);
  EXPECT_TRUE(t.newest().ballPosUpdated);
}

// One entry per message kind with a layout. The bit counts and ranges repeat the layout of the
// coded fields, so a changed field width must be changed here too, or the tolerance no longer
// matches the rounding.
std::vector<RoundTripCase> const kRoundTrips = {
    {"BallCallerAndPlayer", TC::BALL_CALLER_AND_PLAYER,
     [](TeamSayTest& base) {
       auto& t = static_cast<TeamSayRoundTrip&>(base);
       checkBallPosition(t, 9, 8, 0.5, 0.81);
       // This kind has no room for a ball velocity, so the flag must stay unset even though the
       // position was accepted.
       EXPECT_FALSE(t.newest().ballVelUpdated);
       checkSayerPosition(t, 9, 8, 0.5);
       checkStaminaClassOne(t);
       checkFurther(t, TEAMMATE_2, Vector(-10.0, 12.0), 8, 7, 55, 36, 0.8);
     }},
    {"BallAndCaller", TC::BALL_AND_CALLER,
     [](TeamSayTest& base) {
       auto& t = static_cast<TeamSayRoundTrip&>(base);
       checkBallPosition(t, 10, 10, 0.5, 0.81);
       Ball const& b = t.newest().ball;
       double const velStep = TeamSayRoundTrip::halfStep(8, -3.02, 3.02);
       TeamSayRoundTrip::expectNear(b.vel, t.predictedBall().vel, velStep, velStep);
       TeamSayRoundTrip::expectConfidence(b.velConf, kHeardTime, 0.2, 0.81);
       EXPECT_TRUE(t.newest().ballVelUpdated);
       checkSayerPosition(t, 10, 9, 0.3);
       checkStaminaClassOne(t);
     }},
    {"Ball", TC::BALL,
     [](TeamSayTest& base) {
       auto& t = static_cast<TeamSayRoundTrip&>(base);
       Ball const& b = t.newest().ball;
       Ball const sent = t.predictedBall();
       TeamSayRoundTrip::expectNear(b.pos, sent.pos, TeamSayRoundTrip::halfStep(13, -55, 55),
                                    TeamSayRoundTrip::halfStep(12, -36, 36));
       // Here the reliability itself is transmitted instead of being a fixed value. Six bits over
       // 0 to 1 give steps of 1/63, so it can be off by about 0.008.
       double const relStep = TeamSayRoundTrip::halfStep(6, 0, 1);
       EXPECT_NEAR(b.posConf.reliability, sent.posConf.reliability, relStep);
       EXPECT_EQ(b.posConf.time, kHeardTime);
       EXPECT_DOUBLE_EQ(b.posConf.deviation, 0.4);
       double const velStep = TeamSayRoundTrip::halfStep(10, -3.02, 3.02);
       TeamSayRoundTrip::expectNear(b.vel, sent.vel, velStep, velStep);
       EXPECT_NEAR(b.velConf.reliability, sent.velConf.reliability, relStep);
       EXPECT_DOUBLE_EQ(b.velConf.deviation, 0.2);
       EXPECT_TRUE(t.newest().ballPosUpdated && t.newest().ballVelUpdated);
     }},
    {"CallerAndTwoPlayers", TC::CALLER_AND_TWO_PLAYERS,
     [](TeamSayTest& base) {
       auto& t = static_cast<TeamSayRoundTrip&>(base);
       checkSayerPosition(t, 8, 7, 0.7);
       checkStaminaClassOne(t);
       checkFurther(t, TEAMMATE_2, Vector(-10.0, 12.0), 7, 7, 55, 36, 1.1);
       checkFurther(t, OPPONENT_5, Vector(20.0, -20.0), 7, 7, 55, 36, 1.1);
       // The slots of this kind carry a goalie bit next to the id. One marked and one unmarked
       // player show that the bit is read per slot.
       EXPECT_TRUE(t.heardPlayer(TEAMMATE_2).goalie);
       EXPECT_FALSE(t.heardPlayer(OPPONENT_5).goalie);
       EXPECT_FALSE(t.newest().ballPosUpdated);
     }},
    {"CallerAndPlayer", TC::CALLER_AND_PLAYER,
     [](TeamSayTest& base) {
       auto& t = static_cast<TeamSayRoundTrip&>(base);
       checkSayerPosition(t, 11, 11, 0.3);
       checkStaminaClassOne(t);
       Player const& p = t.heardPlayer(TeamCommunicatorTestBase::kSayer);
       // Six bits over 360 degrees give steps of 360 / 63 = 5.71, so the heard direction is at
       // most about 2.86 degrees off.
       EXPECT_NEAR(p.bodyDir, t.predictedSelf().bodyDir, TeamSayRoundTrip::halfStep(6, 0, 360));
       TeamSayRoundTrip::expectConfidence(p.bodyDirConf, kHeardTime, 5.6, 0.9);
       checkFurther(t, TEAMMATE_2, Vector(-10.0, 12.0), 11, 10, 55, 36, 0.5);
     }},
    {"Caller", TC::CALLER,
     [](TeamSayTest& base) {
       auto& t = static_cast<TeamSayRoundTrip&>(base);
       checkSayerPosition(t, 12, 12, 0.3);
       Player const& p = t.heardPlayer(TeamCommunicatorTestBase::kSayer);
       Player const sent = t.predictedSelf();
       double const velStep = TeamSayRoundTrip::halfStep(8, -1, 1);
       TeamSayRoundTrip::expectNear(p.vel, sent.vel, velStep, velStep);
       TeamSayRoundTrip::expectConfidence(p.velConf, kHeardTime, 0.05, 0.9);
       EXPECT_NEAR(p.bodyDir, sent.bodyDir, TeamSayRoundTrip::halfStep(9, 0, 360));
       TeamSayRoundTrip::expectConfidence(p.bodyDirConf, kHeardTime, 1.4, 0.9);
       // This kind sends a number instead of a class: 8 bits over 0 to 4000 give steps of 15.7.
       // The predicted 1845 falls on code 118 and is heard as about 1851, within the half step of
       // 7.8.
       EXPECT_NEAR(p.stamina, sent.stamina, TeamSayRoundTrip::halfStep(8, 0, 4000));
       TeamSayRoundTrip::expectConfidence(p.staminaConf, kHeardTime, 16.0, 0.9);
     }},
    {"Penalty", TC::PENALTY,
     [](TeamSayTest& base) {
       auto& t = static_cast<TeamSayRoundTrip&>(base);
       Player const& goalie = t.heardPlayer(OPPONENT_1);
       // The goalie is said where it stands, not one cycle ahead: its y velocity of -0.2 would
       // already exceed the half step of 50 / 255 / 2 = 0.098. The x field runs from 0 to 55 and
       // so has no sign.
       TeamSayRoundTrip::expectNear(goalie.pos, Vector(48.0, 2.0), TeamSayRoundTrip::halfStep(8, 0, 55),
                                    TeamSayRoundTrip::halfStep(8, -25, 25));
       TeamSayRoundTrip::expectConfidence(goalie.posConf, kHeardTime, 0.5, 0.85);
       double const velStep = TeamSayRoundTrip::halfStep(4, -0.5, 0.5);
       TeamSayRoundTrip::expectNear(goalie.vel, Vector(0.1, -0.2), velStep, velStep);
       TeamSayRoundTrip::expectConfidence(goalie.velConf, kHeardTime, 0.5, 0.85);
       EXPECT_NEAR(goalie.bodyDir, 200.0, TeamSayRoundTrip::halfStep(5, 0, 360));
       TeamSayRoundTrip::expectConfidence(goalie.bodyDirConf, kHeardTime, 0.5, 0.85);
       Ball const& b = t.newest().ball;
       TeamSayRoundTrip::expectNear(b.pos, t.predictedBall().pos, TeamSayRoundTrip::halfStep(8, 0, 55),
                                    TeamSayRoundTrip::halfStep(8, -25, 25));
       TeamSayRoundTrip::expectConfidence(b.posConf, kHeardTime, 0.4, 0.85);
       EXPECT_EQ(b.vel, Vector(0.0, 0.0));   // the velocity is never taken
       EXPECT_FALSE(t.newest().ballVelUpdated);
     }},
    {"Pass", TC::PASS,
     [](TeamSayTest& base) {
       auto& t = static_cast<TeamSayRoundTrip&>(base);
       // The pass ball is sent unpredicted and advanced by the hearer, which is why its time is
       // kTime and why the rounding error of the velocity enters the position. The situation's
       // ball is replaced too, as no velocity had been observed before.
       Ball expected = t.passBall;
       expected.simulate(1);
       Ball const& pass = t.model->passedBall;
       double const velStep = TeamSayRoundTrip::halfStep(7, -3, 3);
       // Position steps grow by the velocity's step after one cycle.
       TeamSayRoundTrip::expectNear(pass.pos, expected.pos, TeamSayRoundTrip::halfStep(9, -52.5, 52.5) + velStep,
                                    TeamSayRoundTrip::halfStep(8, -34, 34) + velStep);
       TeamSayRoundTrip::expectNear(pass.vel, expected.vel, velStep, velStep);
       EXPECT_EQ(pass.posConf.time, TeamCommunicatorTestBase::kTime);
       EXPECT_DOUBLE_EQ(pass.posConf.deviation, 0.0);
       EXPECT_NEAR(pass.posConf.reliability, 0.9, 1e-12);   // one simulated cycle
       EXPECT_EQ(t.model->passBallSender, TeamCommunicatorTestBase::kSayer);
       EXPECT_EQ(t.newest().ball.pos, pass.pos);
       EXPECT_TRUE(t.newest().ballPosUpdated && t.newest().ballVelUpdated);
       checkFurther(t, TEAMMATE_2, Vector(-10.0, 12.0), 9, 8, 52.5, 34, 0.5);
     }},
};

TEST_P(TeamSayRoundTrip, SaidTextIsHeardWithinHalfAStep) {
  RoundTripCase const& c = GetParam();
  Action said;
  std::string const sayErrors = stderrOf([&] { said = say(c.type); });
  EXPECT_EQ(sayErrors, "");
  // Stops here if no say action came back, because the following checks and the hearing need a
  // real text.
  ASSERT_EQ(said.type, SAY);
  EXPECT_EQ(said.cycle, kTime);
  // The kinds in the table all fill ten characters; the test of the say limit relies on this
  // number.
  EXPECT_EQ(said.text.size(), 10u);
  EXPECT_TRUE(inAlphabet(said.text)) << said.text;
  EXPECT_EQ(said.commandString(), "(say \"" + said.text + "\")");

  std::string const hearErrors = stderrOf([&] { hear(said.text); });
  EXPECT_EQ(hearErrors, "");
  c.check(*this);
}

INSTANTIATE_TEST_SUITE_P(EveryKind, TeamSayRoundTrip, testing::ValuesIn(kRoundTrips),
                         [](testing::TestParamInfo<RoundTripCase> const& info) { return info.param.name; });

// ------------------------------------------------------------ saying

TEST_F(TeamSayTest, KindsWithoutLayoutAreNotSaid) {
  // These values have no layout on the saying side. sayMessage is called directly, so the role
  // stays at the sayer while the expected error line is built. The returned action has no command
  // but still carries the current cycle.
  for (int kind : {7, 9, 15, -1}) {
    Action said;
    actAs(kSayer);
    std::string const err = stderrOf([&] {
      said = TC::sayMessage(static_cast<TC::TEAM_MESSAGE_TYPE>(kind), *sayerSituation, Action(), TEAMMATE_2,
                            OPPONENT_5, passBall);
    });
    EXPECT_EQ(err, errorLine("sayMessage", "unknown messageType = " + std::to_string(kind)));
    EXPECT_EQ(said.type, UNDEF_ACTION);
    EXPECT_EQ(said.cycle, kTime);
  }
}

TEST_F(TeamSayTest, TextsLongerThanTheSayLimitAreRefused) {
  // One less than the ten characters of a finished message, so each kind listed fails by exactly
  // one character.
  conf->say_msg_size = 9;
  for (TC::TEAM_MESSAGE_TYPE type : {TC::BALL_CALLER_AND_PLAYER, TC::BALL_AND_CALLER, TC::BALL,
                                     TC::CALLER_AND_TWO_PLAYERS, TC::CALLER_AND_PLAYER, TC::CALLER, TC::PENALTY,
                                     TC::PASS}) {
    Action said;
    std::string const err = stderrOf([&] { said = say(type); });
    // say() has switched back to the hearer, so the sayer's role is restored before its expected
    // error line is built.
    actAs(kSayer);
    EXPECT_EQ(err, errorLine("sayMessage", "message.length(10) > globalConf.say_msg_size(9) --> returning \"\""))
        << type;
    EXPECT_EQ(said.type, UNDEF_ACTION);
    EXPECT_EQ(said.cycle, kTime);
  }
}

// Zero has no code of its own in a field with 511 steps: it lies at 255.5, between two codes, and
// is rounded up to 256. The hearer therefore gets 0.10763 instead of 0. The ball has no velocity,
// so the prediction leaves it at the centre.
TEST_F(TeamSayTest, KindZeroCarriesTheBallAtCentreAsTheNineBitCode) {
  Player self = sayerSituation->playerWithId(kSayer);
  self.vel = Vector(0.0, 0.0);
  sayerSituation->setPlayer(self);
  sayerSituation->setBall(ball(Vector(0.0, 0.0), Vector(0.0, 0.0), 0.7));
  hear(say(TC::BALL_CALLER_AND_PLAYER).text);
  EXPECT_NEAR(newest().ball.pos.x, -55.0 + 110.0 * 256.0 / 511.0, 1e-9);
  EXPECT_NEAR(newest().ball.pos.x, 0.10763, 1e-5);
}

// The command of this cycle is applied before the one-cycle prediction.
TEST_F(TeamSayTest, TheBodyCommandIsAppliedBeforeSaying) {
  Player self = sayerSituation->playerWithId(kSayer);
  // Without velocity the player stays at the target of the move during the predicted cycle, so the
  // target itself can be expected.
  self.vel = Vector(0.0, 0.0);
  sayerSituation->setPlayer(self);
  hear(say(TC::CALLER, Action(MOVE, kTime, -20.0, 10.0)).text);
  expectNear(heardPlayer(kSayer).pos, Vector(-20.0, 10.0), halfStep(12, -55, 55), halfStep(12, -36, 36));

  // A kick changes the said ball velocity.
  sayerSituation->setBall(ball(Vector(10.5, -5.0), Vector(0.0, 0.0)));
  Player const kicker = sayerSituation->playerWithId(kSayer);
  Ball expected = sayerSituation->ball;
  // The kick comes before the simulated cycle, in the same order as in the message; the other way
  // round the velocity would not have decayed yet.
  expected.kick(100.0, 0.0, kicker);
  expected.simulate(1);
  // Makes sure the kick has a clear effect, as a ball that hardly moves would satisfy the
  // comparison below even with the command ignored.
  ASSERT_GT(expected.vel.length(), 0.5);
  newest().setBall(ball(Vector(0.0, 0.0), Vector(0.0, 0.0), 0.1));
  hear(say(TC::BALL, Action(KICK, kTime, 100.0, 0.0)).text);
  double const velStep = halfStep(10, -3.02, 3.02);
  expectNear(newest().ball.vel, expected.vel, velStep, velStep);
}

// Stamina classes at their bounds: stamina_max caps the predicted stamina exactly.
TEST_F(TeamSayTest, StaminaClassBoundsAndTheirHeardValues) {
  // The upper bounds belong to the lower class: 1500 is still heard as 1350 and 2000 as 1750, but
  // 2000.5 falls into the top class. That class is heard as stamina_max with deviation 2000, not
  // as a class middle.
  struct Case {
    double staminaMax;
    double heardStamina;
    double deviation;
  } const cases[] = {{1500.0, 1350.0, 150.0}, {2000.0, 1750.0, 250.0}, {2000.5, 2000.5, 2000.0}, {8000.0, 8000.0, 2000.0}};
  for (Case const& c : cases) {
    conf->stamina_max = c.staminaMax;
    Player self = sayerSituation->playerWithId(kSayer);
    self.stamina = c.staminaMax;
    sayerSituation->setPlayer(self);
    // Guards the precondition: recovery in the predicted cycle must be cut off at the maximum, or
    // the value would slip past the bound under test.
    ASSERT_DOUBLE_EQ(predictedSelf().stamina, c.staminaMax);
    hear(say(TC::BALL_AND_CALLER).text);
    EXPECT_DOUBLE_EQ(heardPlayer(kSayer).stamina, c.heardStamina) << c.staminaMax;
    expectConfidence(heardPlayer(kSayer).staminaConf, kTime, c.deviation, 1.0);
  }
}

// ------------------------------------------------------------ hearing rules

TEST_F(TeamSayTest, StaminaClassThreeIsReadAsStaminaMax) {
  // The text ends after the two-bit stamina class, leaving out both player slots. Only the sayer's
  // stamina is checked, so what is read for them does not matter.
  std::string const text = teamText(TC::CALLER_AND_TWO_PLAYERS, [](std::string& bits) {
    BitStringCoder::writeBoolToBitString(false, bits);
    BitStringCoder::writeDoubleToBitString(0.0, 8, -55, 55, bits);
    BitStringCoder::writeDoubleToBitString(0.0, 7, -36, 36, bits);
    BitStringCoder::writeIntToBitString(3, 2, 0, 3, bits);
  });
  hear(text);
  EXPECT_DOUBLE_EQ(heardPlayer(kSayer).stamina, conf->stamina_max);
}

TEST_F(TeamSayTest, KindTwoTakesAHeardReliabilityOnlyAboveTheOwnPlusTwoHundredths) {
  // The fields follow in the order x, y, position reliability, velocity x and y, velocity
  // reliability. A reliability of 0.5 lands on 31.5 of 63 steps and is coded as 32, so it is heard
  // as 32/63 = 0.508.
  std::string const text = teamText(TC::BALL, [](std::string& bits) {
    BitStringCoder::writeDoubleToBitString(12.0, 13, -55, 55, bits);
    BitStringCoder::writeDoubleToBitString(-7.0, 12, -36, 36, bits);
    BitStringCoder::writeDoubleToBitString(0.5, 6, 0, 1, bits);
    BitStringCoder::writeDoubleToBitString(1.0, 10, -3.02, 3.02, bits);
    BitStringCoder::writeDoubleToBitString(0.0, 10, -3.02, 3.02, bits);
    BitStringCoder::writeDoubleToBitString(0.5, 6, 0, 1, bits);
  });
  struct Case {
    double own;
    bool taken;
  } const cases[] = {{0.48, true}, {0.49, false}, {0.0, true}, {0.9, false}};
  for (Case const& c : cases) {
    newest().setBall(ball(Vector(0.0, 0.0), Vector(0.0, 0.0), c.own));
    // The flags stay set once a ball has been accepted, so they are cleared for the next case;
    // otherwise a refusal could not be told from them.
    newest().ballPosUpdated = newest().ballVelUpdated = false;
    hear(text);
    Ball const& b = newest().ball;
    if (c.taken) {
      EXPECT_NEAR(b.pos.x, 12.0, halfStep(13, -55, 55));
      EXPECT_DOUBLE_EQ(b.posConf.reliability, 32.0 / 63.0);
      EXPECT_DOUBLE_EQ(b.velConf.reliability, 32.0 / 63.0);
      EXPECT_TRUE(newest().ballPosUpdated && newest().ballVelUpdated);
    } else {
      EXPECT_EQ(b.pos, Vector(0.0, 0.0)) << c.own;
      EXPECT_DOUBLE_EQ(b.posConf.reliability, c.own);
      EXPECT_FALSE(newest().ballPosUpdated || newest().ballVelUpdated);
    }
  }
}

// The limit is strict: an own reliability of exactly 0.8 keeps the ball. Position and velocity are
// accepted or refused together, although the accepted ones are stored with 0.81.
TEST_F(TeamSayTest, BallOfKindsZeroAndOneIsTakenOnlyBelowEightTenths) {
  for (double own : {0.79, 0.8}) {
    newest().setBall(ball(Vector(0.0, 0.0), Vector(0.0, 0.0), own));
    hear(say(TC::BALL_AND_CALLER).text);
    bool const taken = own < 0.8;
    EXPECT_EQ(newest().ball.pos != Vector(0.0, 0.0), taken) << own;
    EXPECT_EQ(newest().ball.vel != Vector(0.0, 0.0), taken) << own;
  }
}

TEST_F(TeamSayTest, FurtherPlayersAreTakenOnlyBelowEightyFiveHundredths) {
  Situation& s = newest();
  // One entry exactly at the limit and one just below, both named in the same message, show that
  // the slots are judged separately and that 0.85 itself is refused.
  s.setPlayer(player(TEAMMATE_2, Vector(0.0, 0.0), 0.85));
  s.setPlayer(player(OPPONENT_5, Vector(0.0, 0.0), 0.84));
  hear(say(TC::CALLER_AND_TWO_PLAYERS).text);
  EXPECT_EQ(heardPlayer(TEAMMATE_2).pos, Vector(0.0, 0.0));
  EXPECT_NE(heardPlayer(OPPONENT_5).pos, Vector(0.0, 0.0));
}

TEST_F(TeamSayTest, TheHearerNamedAsFurtherPlayerKeepsItsOwnEntry) {
  actAs(kSayer);
  Action const said = TC::sayMessage(TC::BALL_CALLER_AND_PLAYER, *sayerSituation, Action(), TEAMMATE_2, OPPONENT_5,
                                     passBall);
  actAs(kHearer);
  // The same message, but naming the hearer (id 14) as the further player.
  sayerSituation->setPlayer(player(kHearer, Vector(30.0, 30.0)));
  actAs(kSayer);
  Action const naming = TC::sayMessage(TC::BALL_CALLER_AND_PLAYER, *sayerSituation, Action(), kHearer, OPPONENT_5,
                                       passBall);
  actAs(kHearer);
  // Proves that the named player really changes the text; otherwise the checks below would say
  // nothing about the further-player slot.
  ASSERT_NE(said.text, naming.text);
  // With 0.1 the entry would lose under the reliability limit, so only the rule that the hearer's
  // own entry is left alone can preserve it.
  Player ownBefore = player(kHearer, Vector(0.0, 0.0), 0.1);
  newest().setPlayer(ownBefore);
  std::string const err = stderrOf([&] { hear(naming.text); });
  EXPECT_EQ(err, "");
  EXPECT_EQ(heardPlayer(kHearer).pos, Vector(0.0, 0.0));
  EXPECT_DOUBLE_EQ(heardPlayer(kHearer).posConf.reliability, 0.1);
}

// The result depends on the merge order: the sayer's fields are stored first with 0.9, which then
// fails the limit of 0.85 for further players. The deviation tells the two apart, being 0.3 for
// the sayer's fields and 0.5 for the slot.
TEST_F(TeamSayTest, TheSayerAsFurtherPlayerFailsTheReliabilityTest) {
  actAs(kSayer);
  Action const said = TC::sayMessage(TC::CALLER_AND_PLAYER, *sayerSituation, Action(), kSayer, OPPONENT_5, passBall);
  actAs(kHearer);
  hear(said.text);
  // The sayer's own fields were stored with 0.9, so the further-player slot is not taken.
  EXPECT_DOUBLE_EQ(heardPlayer(kSayer).posConf.reliability, 0.9);
  EXPECT_DOUBLE_EQ(heardPlayer(kSayer).posConf.deviation, 0.3);
}

// Ids 25 to 31 have no player; such a slot is read whole and dropped.
TEST_F(TeamSayTest, AFurtherPlayerIdOutsideTheNumberingIsReadAndDropped) {
  for (int id : {25, 31}) {
    std::string const text = teamText(TC::CALLER_AND_TWO_PLAYERS, [id](std::string& bits) {
      BitStringCoder::writeBoolToBitString(false, bits);
      BitStringCoder::writeDoubleToBitString(1.0, 8, -55, 55, bits);
      BitStringCoder::writeDoubleToBitString(1.0, 7, -36, 36, bits);
      BitStringCoder::writeIntToBitString(2, 2, 0, 3, bits);
      // First slot: the id written raw (the coder would cap it at 24).
      for (int bit = 0; bit < 5; ++bit) bits += ((id >> bit) & 1) ? '1' : '0';
      BitStringCoder::writeBoolToBitString(true, bits);
      BitStringCoder::writeDoubleToBitString(30.0, 7, -55, 55, bits);
      BitStringCoder::writeDoubleToBitString(30.0, 7, -36, 36, bits);
      // Second slot: a real player, still read in step.
      BitStringCoder::writeIntToBitString(OPPONENT_5, 5, 0, 24, bits);
      BitStringCoder::writeBoolToBitString(false, bits);
      BitStringCoder::writeDoubleToBitString(-20.0, 7, -55, 55, bits);
      BitStringCoder::writeDoubleToBitString(15.0, 7, -36, 36, bits);
    });
    // The first pass of the loop leaves this player at 0.85, which would be refused in the second,
    // so its low reliability is restored.
    newest().setPlayer(player(OPPONENT_5, Vector(0.0, 0.0), 0.1));
    std::size_t const before = newest().players.size();
    std::string const err = stderrOf([&] { hear(text); });
    EXPECT_EQ(err, errorLine("hearTeamMessage", "Player with Id " + std::to_string(id) + " not in Situation!"));
    EXPECT_EQ(newest().players.size(), before);
    for (Player const& p : newest().players) EXPECT_NE(p.pos, Vector(30.0, 30.0));
    expectNear(heardPlayer(OPPONENT_5).pos, Vector(-20.0, 15.0), halfStep(7, -55, 55), halfStep(7, -36, 36));
  }
}

// "No player" (24) is what a sayer writes when it has no further player: nothing is added.
TEST_F(TeamSayTest, AFurtherPlayerOfIdTwentyFourAddsNoPlayer) {
  actAs(kSayer);
  Action const said =
      TC::sayMessage(TC::CALLER_AND_PLAYER, *sayerSituation, Action(), UNDEF_PLAYER, UNDEF_PLAYER, passBall);
  actAs(kHearer);
  std::size_t const before = newest().players.size();
  std::string const err = stderrOf([&] { hear(said.text); });
  EXPECT_EQ(newest().players.size(), before);
  EXPECT_FALSE(contains(err, "not in Situation"));
}

TEST_F(TeamSayTest, AnUnknownSenderIsReportedAndTheRestIsStillMerged) {
  std::string const text = say(TC::BALL_CALLER_AND_PLAYER).text;
  // Number 6 maps to id 17, as the teammates' ids are eleven above their uniform numbers. That
  // player is not in the hearer's situation, so only the sayer's fields are lost while ball and
  // further player still go in.
  std::string const err = stderrOf([&] { hear(text, 6); });
  EXPECT_TRUE(contains(err, errorLine("hearTeamMessage", "Player with Id 17 not in Situation!"))) << err;
  EXPECT_FALSE(newest().players.empty());
  EXPECT_TRUE(newest().ballPosUpdated);
  EXPECT_NE(heardPlayer(TEAMMATE_2).pos, Vector(0.0, 0.0));
  EXPECT_DOUBLE_EQ(heardPlayer(kSayer).posConf.reliability, 0.1);   // the real sayer is untouched
}

TEST_F(TeamSayTest, ASenderNumberOutsideTheTeamIsNoPlayer) {
  std::string const text = say(TC::PASS).text;
  for (int number : {0, 12, -3, UNDEF_INT}) {
    // Set to a real player beforehand, so that the change to UNDEF_PLAYER is visible for each
    // number.
    model->passBallSender = TEAMMATE_5;
    std::string const err = stderrOf([&] { hear(text, number); });
    EXPECT_EQ(model->passBallSender, UNDEF_PLAYER) << number;
    EXPECT_EQ(err, "") << number;
  }
  // A caller message has fields for the sayer, so here the missing player is reported, with id 24;
  // the pass message above has none and stays silent.
  std::string const err = stderrOf([&] { hear(say(TC::CALLER).text, UNDEF_INT); });
  EXPECT_EQ(err, errorLine("hearTeamMessage", "Player with Id 24 not in Situation!"));
  EXPECT_DOUBLE_EQ(heardPlayer(kSayer).posConf.reliability, 0.1);
}

TEST_F(TeamSayTest, APassAfterAnObservedBallVelocityLeavesTheSituationsBall) {
  // An observed velocity takes precedence over the announced pass in the situation. The model
  // still records the pass ball and its sender, so the announcement is not lost.
  newest().ballVelUpdated = true;
  Ball const before = newest().ball;
  hear(say(TC::PASS).text);
  EXPECT_EQ(newest().ball.pos, before.pos);
  EXPECT_EQ(newest().ball.vel, before.vel);
  EXPECT_FALSE(newest().ballPosUpdated);
  EXPECT_TRUE(model->passedBall.pos.isDefined());
  EXPECT_EQ(model->passBallSender, kSayer);
}

TEST_F(TeamSayTest, PenaltyAtTheOwnGoalPutsGoalieAndBallAtNegativeX) {
  struct Case {
    int penaltySide;
    double sign;
  } const cases[] = {{0, -1.0}, {1, 1.0}, {2, 1.0}};
  for (Case const& c : cases) {
    // The sent x has no sign, so the hearer derives it from this setting: 0 mirrors goalie and
    // ball to negative x, while 1 and 2 leave them positive. A goalie said at 48 is heard near -48
    // or 48.
    conf->penaltySide = c.penaltySide;
    // The previous round stored goalie and ball with 0.85, so both are reset to a low reliability
    // before the next message.
    newest().setPlayer(player(OPPONENT_1, Vector(40.0, 0.0), 0.1, Vector(0.0, 0.0), 0.0, true));
    newest().setBall(ball(Vector(0.0, 0.0), Vector(0.0, 0.0), 0.1));
    hear(say(TC::PENALTY).text);
    EXPECT_NEAR(heardPlayer(OPPONENT_1).pos.x, c.sign * 48.0, halfStep(8, 0, 55)) << c.penaltySide;
    EXPECT_NEAR(newest().ball.pos.x, c.sign * predictedBall().pos.x, halfStep(8, 0, 55)) << c.penaltySide;
  }
}

TEST_F(TeamSayTest, PenaltyWithoutAKnownGoalieAddsItOnce) {
  Situation& s = newest();
  s.players.remove_if([](Player const& p) { return p.id == OPPONENT_1; });
  std::size_t const before = s.players.size();
  hear(say(TC::PENALTY).text);
  EXPECT_EQ(s.players.size(), before + 1);
  // A goalie that was not known is appended at the end of the list, which is why the last entry is
  // examined.
  EXPECT_NEAR(s.players.back().pos.x, 48.0, halfStep(8, 0, 55));
}

TEST_F(TeamSayTest, EmptyAndUnknownKindsChangeNothing) {
  int const counter = newest().changeCounter;
  EXPECT_EQ(stderrOf([&] { hear(""); }), "");
  EXPECT_EQ(newest().changeCounter, counter);
  for (int kind : {7, 9, 12, 15}) {
    // Four kind bits and 58 ones make 62 bits, as many as the layout with two further players, so
    // these texts fail by their kind and not by being short.
    std::string const text = teamText(kind, [](std::string& bits) { bits += std::string(58, '1'); });
    std::string const err = stderrOf([&] { hear(text); });
    EXPECT_EQ(err, errorLine("hearTeamMessage", "Unknown messageType = " + std::to_string(kind)));
    EXPECT_EQ(newest().changeCounter, counter);
  }
}

// Text that no coder wrote: every kind, cut short, overlong or outside the alphabet.
TEST_F(TeamSayTest, GarbledTextsAreReadWithoutFault) {
  std::vector<std::string> texts;
  for (TC::TEAM_MESSAGE_TYPE type : {TC::BALL_CALLER_AND_PLAYER, TC::BALL_AND_CALLER, TC::BALL,
                                     TC::CALLER_AND_TWO_PLAYERS, TC::CALLER_AND_PLAYER, TC::CALLER, TC::PENALTY,
                                     TC::PASS}) {
    std::string const full = say(type).text;
    // Cuts after 1 to 9 characters end at different places inside the fields, while the tripled
    // text has far more bits than a layout uses.
    for (std::size_t length = 1; length < full.size(); ++length) texts.push_back(full.substr(0, length));
    texts.push_back(full + full + full);
  }
  // The explicit length of 5 keeps the bytes after the leading zero byte; without it the string
  // would be empty.
  texts.insert(texts.end(), {"?????", "~~~~~", std::string(200, '?'), std::string("\0\xff\x80\x01z", 5),
                             std::string(1000, ' '), "\"\"()", "zzzzzzzzzzzzzzzzzzzz"});
  for (std::string const& text : texts) {
    // Error output is captured and ignored, since complaints about such texts are allowed. The
    // situation is not reset in between, so effects add up, and the ids must still lie between 0
    // and UNDEF_PLAYER after each text.
    stderrOf([&] { hear(text); });
    for (Player const& p : newest().players) {
      EXPECT_GE(p.id, 0);
      EXPECT_LE(p.id, UNDEF_PLAYER);
    }
  }
  SUCCEED();
}

}  // namespace
