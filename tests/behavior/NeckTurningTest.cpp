/*
 * Tests how Neck::turnNeckAction turns a neck behaviour, an alignment, the body command of the
 * cycle and the world model into a TURN_NECK or an empty action. The fixture fills the newest
 * situation with the own player at the origin and a known ball. A test then alters that situation
 * through the small setters, configures a Neck, runs it through turn() and compares the result
 * with expectTurn(). The limits for neck, turn and view come from the shared Configuration
 * instance, so SetUp saves them and TearDown puts them back. Error output is kept per call in err
 * and has to be checked before the next turn().
 */
#include "behavior/Neck.h"

#include "analyzer/AnalyzerPool.h"
#include "player/Configuration.h"
#include "player/Log.h"
#include "player/Math.h"
#include "support/player/ShippedFormation.h"
#include "worldmodel/PlayerTypes.h"
#include "worldmodel/Situation.h"
#include "worldmodel/WorldModel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

namespace {

PLAYER_ID const ME = TEAMMATE_7;  // id 18
double const PI = 3.141592653589793;

// Direction is in degrees, counted from the x axis with positive angles to the left: polar(10,
// 120) is about (-5, 8.66). With the own player at the origin and body direction 0, it is also the
// angle the neck would need.
Vector polar(double length, double direction) {
  return Vector(length * std::cos(direction * PI / 180.0),
                length * std::sin(direction * PI / 180.0));
}

// Builds the complete line, prefix and newline included, because the tests compare the whole
// captured text. The 7 has to agree with the playerNumber that SetUp gives the log.
std::string errorLine(std::string const& text) {
  return "EE: player(7) function(turnNeckAction) : " + text + "\n";
}

// A Neck looks at the model when turnNeckAction runs, not when it is built, so a test may change
// the newest situation between two turns of the same Neck.
class NeckTurningTest : public ::testing::Test {
protected:
  // The configuration and the player types are set before model.init(), so whatever init() reads
  // from them already has the test's values.
  void SetUp() override {
    Log::instance()->playerNumber = 7;
    Math::instance();
    conf = Configuration::instance();
    // The values are assigned by position, so their order must match the fields of saved. Most
    // neighbours are doubles, and two swapped entries would compile and restore the wrong
    // settings.
    saved = {conf->myId,
             conf->playingSide,
             conf->synchSeeConfirmed,
             conf->visible_angle,
             conf->visible_distance,
             conf->minneckang,
             conf->maxneckang,
             conf->minmoment,
             conf->maxmoment,
             conf->worldModelHistory};
    conf->myId = ME;
    conf->playingSide = 0;
    conf->synchSeeConfirmed = false;
    // A normal view cone is as wide as this angle, so its edge lies 45 degrees from the face. The
    // expected values for edge alignment and oscillation build on that 45.
    conf->visible_angle = 90.0;
    // A ball nearer than this is noticed without being looked at; the 2.5 m row of the track-ball
    // test depends on it.
    conf->visible_distance = 3.0;
    // These two bound the face relative to the body, while the moment limits below bound the size
    // of a single turn. With a face at -60, reaching +90 is one turn of 150, which the moment
    // limits of 180 still allow.
    conf->minneckang = -90.0;
    conf->maxneckang = 90.0;
    conf->minmoment = -180.0;
    conf->maxmoment = 180.0;
    conf->worldModelHistory = 3;
    PlayerTypes* const types = PlayerTypes::instance();
    // All slots get the same player type, so results do not depend on which player id a test uses.
    std::fill(std::begin(types->typeOfSlot), std::end(types->typeOfSlot), 0);
    types->init();
    // A failed assertion here makes the framework skip the test body but still run TearDown, so
    // the saved configuration is restored in that case too.
    ASSERT_TRUE(model.init());
    // The own player alone at the centre, looking along its body; a known ball.
    Situation& s = newest();
    // The player is copied out before the list is cleared; afterwards there would be no entry left
    // to take the remaining fields from.
    Player me = s.playerWithId(ME);
    s.players.clear();
    me.pos = Vector(0, 0);
    me.vel = Vector(0, 0);
    me.bodyDir = 0.0;
    me.faceDir = 0.0;
    s.setPlayer(me);
    // Cycle 42 is shared by the confidences, the body commands and the check in expectTurn(), so
    // it has to be changed in all of them together.
    s.time = 42;
    setBall(Vector(10, 0), 1.0);
  }
  // The Configuration instance outlives the fixture, so changed limits would otherwise reach later
  // tests in the same process. Tests that alter these fields themselves rely on this and do not
  // clean up.
  void TearDown() override {
    conf->myId = saved.myId;
    conf->playingSide = saved.playingSide;
    conf->synchSeeConfirmed = saved.synchSeeConfirmed;
    conf->visible_angle = saved.visibleAngle;
    conf->visible_distance = saved.visibleDistance;
    conf->minneckang = saved.minneckang;
    conf->maxneckang = saved.maxneckang;
    conf->minmoment = saved.minmoment;
    conf->maxmoment = saved.maxmoment;
    conf->worldModelHistory = saved.history;
  }

  // Returns a reference into the history, so writes through it change what the Neck sees. It needs
  // a non-empty history, which SetUp relies on model.init() to provide.
  Situation& newest() { return model.history.back(); }

  // The ball is at rest, so its predicted place stays where it was put unless a kick is passed in.
  // Position and velocity have separate reliabilities because BALL_AND_GOALIE also weighs the
  // velocity one.
  void setBall(Vector const& pos, double reliability, double velReliability = 1.0) {
    newest().setBall(Ball(pos, Vector(0, 0), confidence(42, 0.1, reliability),
                          confidence(42, 0.1, velReliability)));
  }
  // Works on a copy that must be stored again with setPlayer(). Both angles are absolute, so the
  // neck angle is face minus body; fields not named here keep their values.
  void setMe(Vector const& pos, double body, double face) {
    Player me = newest().playerWithId(ME);
    me.pos = pos;
    me.bodyDir = body;
    me.faceDir = face;
    newest().setPlayer(me);
  }
  // The reliability parameter reaches the position confidence alone and the others stay at 1.0, so
  // a test can make a player's place poorly known without changing anything else.
  static Player other(PLAYER_ID id, Vector const& pos, double reliability = 1.0) {
    confidence const sure(42, 0.1, 1.0);
    confidence const position(42, 0.1, reliability);
    return Player(id, pos, Vector(0, 0), 0.0, 0.0, pointToStruct(), UNDEF_PLAYER, 0, VIEW_NORMAL,
                  VIEW_HIGH, 8000.0, 1.0, 1.0, false, sure, sure, position, sure, sure, sure, sure,
                  sure, true, true);
  }
  void addGoalie(Vector const& pos) {
    Player goalie = other(OPPONENT_1, pos);
    goalie.goalie = true;
    newest().setPlayer(goalie);
  }

  // The neck turn asked for, with what was written to the error stream.
  Action turn(Neck& neck, Action const& body = Action(UNDEF_ACTION, 42)) {
    ::testing::internal::CaptureStderr();
    // Capturing begins right before this call and ends right after it, so err holds the output of
    // this one call and replaces that of the previous one.
    Action const action = neck.turnNeckAction(body);
    err = ::testing::internal::GetCapturedStderr();
    return action;
  }

  Configuration* conf = nullptr;
  // The field order is part of the contract with the braced assignment in SetUp.
  struct {
    PLAYER_ID myId;
    int playingSide;
    bool synchSeeConfirmed;
    double visibleAngle;
    double visibleDistance;
    double minneckang;
    double maxneckang;
    double minmoment;
    double maxmoment;
    int history;
  } saved{};
  // The framework builds a new fixture for each test, so changes to the model do not carry over.
  // The Neck objects are locals of the test bodies and are gone before the model and the pool are
  // destroyed.
  WorldModel model;
  AnalyzerPool pool;
  std::string err;
};

// A TURN_NECK of that many degrees in the own orientation, or the empty action (0).
void expectTurn(Action const& action, double degrees, double tolerance = 1e-6) {
  EXPECT_EQ(action.cycle, 42);
  // Exactly 0.0 selects the check for the empty action, so a row with 0 demands that no command is
  // given at all, not a TURN_NECK by zero degrees.
  if (degrees == 0.0) {
    EXPECT_EQ(action.type, UNDEF_ACTION);
    return;
  }
  // A failure here leaves expectTurn() but not the calling test, which goes on with its next
  // check.
  ASSERT_EQ(action.type, TURN_NECK);
  EXPECT_NEAR(action.value1, degrees, tolerance);
}

// The action counts left as positive, whereas the command string carries the opposite sign: a turn
// of +90 is sent as -90. The zero tolerance demands that the limit is hit exactly.
TEST_F(NeckTurningTest, ToLeftTurnsTheFaceToTheNeckLimit) {
  Neck neck(model, shippedFormation(), pool);
  neck.setNeckBehavior(Neck::TO_LEFT, Neck::CENTER, UNDEF_DOUBLE);
  Action const action = turn(neck);
  expectTurn(action, 90.0, 0.0);
  EXPECT_EQ(action.commandString(), "(turn_neck -90)");
  EXPECT_EQ(err, "");
}

// The turn is the wanted face, held within 90 degrees of the body, minus the current face. Looking
// at (0, 10) from a face of -60 gives 90 - (-60) = 150.
TEST_F(NeckTurningTest, WantedFaceByBehaviourHeldInTheNeckRange) {
  struct Case {
    std::string what;
    Neck::NECK_BEHAVIOR behavior;
    Neck::NECK_ALIGNMENT alignment;
    Vector pos;          // look-at point of TO_POS
    double face;         // current face direction (body 0)
    double turnDegrees;  // 0: the empty action
  };
  // For the edge rows, the point at 0 must lie 10 degrees inside the cone's border: the left edge
  // gives a face of 0 - 45 + 10 = -35, the right edge its mirror image. The 0.6 and 1.5 degree
  // rows enclose the threshold below which no turn is made.
  Case const cases[] = {
      {"to the right", Neck::TO_RIGHT, Neck::CENTER, Vector(), 0.0, -90.0},
      {"straight ahead", Neck::AUTO, Neck::CENTER, Vector(), 0.0, 0.0},
      {"straight ahead from a turned neck", Neck::AUTO, Neck::CENTER, Vector(), 30.0, -30.0},
      {"back to the centre", Neck::TO_CENTER, Neck::CENTER, Vector(), 30.0, -30.0},
      {"a point to the left", Neck::TO_POS, Neck::CENTER, Vector(0, 10), 0.0, 90.0},
      {"120 degrees left: the limit", Neck::TO_POS, Neck::CENTER, polar(10, 120), 0.0, 90.0},
      {"120 degrees right: the limit", Neck::TO_POS, Neck::CENTER, polar(10, -120), 0.0, -90.0},
      {"0.6 degrees: no turn", Neck::TO_POS, Neck::CENTER, polar(10, 0.6), 0.0, 0.0},
      {"1.5 degrees", Neck::TO_POS, Neck::CENTER, polar(10, 1.5), 0.0, 1.5},
      {"unset alignment as centre", Neck::TO_POS, Neck::NO_NECK_ALIGNMENT, Vector(0, 10), 0.0,
       90.0},
      {"point at the left edge of the cone", Neck::TO_POS, Neck::LEFT, Vector(10, 0), 0.0, -35.0},
      {"point at the right edge of the cone", Neck::TO_POS, Neck::RIGHT, Vector(10, 0), 0.0, 35.0},
      {"from a turned face", Neck::TO_POS, Neck::CENTER, Vector(0, 10), -60.0, 150.0},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.what);
    setMe(Vector(0, 0), 0.0, c.face);
    Neck neck(model, shippedFormation(), pool);
    // The look-at point is passed for TO_POS alone. The overlap of 10 goes to all rows but shows
    // in the result just for the LEFT and RIGHT alignments.
    if (c.behavior == Neck::TO_POS) {
      neck.setNeckBehavior(c.behavior, c.alignment, 10.0, c.pos);
    } else {
      neck.setNeckBehavior(c.behavior, c.alignment, 10.0);
    }
    expectTurn(turn(neck), c.turnDegrees, 1e-3);
    EXPECT_EQ(err, "");
  }
}

// The type of the last argument to setNeckBehavior selects what is followed: a PLAYER_ID for a
// player, a VectorTargetId for a target.
TEST_F(NeckTurningTest, BallPlayerAndTargetAreLookedAt) {
  setBall(Vector(5, 5), 1.0);
  newest().setPlayer(other(TEAMMATE_3, Vector(0, -10)));
  Neck ball(model, shippedFormation(), pool);
  ball.setNeckBehavior(Neck::TO_BALL, Neck::CENTER, UNDEF_DOUBLE);
  expectTurn(turn(ball), 45.0, 1e-3);
  // neckPos records the point that was looked at, so it shows that the angle came from the ball
  // itself.
  EXPECT_NEAR(ball.neckPos.x, 5.0, 1e-9);

  Neck mate(model, shippedFormation(), pool);
  mate.setNeckBehavior(Neck::TO_PLAYER, Neck::CENTER, UNDEF_DOUBLE, TEAMMATE_3);
  expectTurn(turn(mate), -90.0, 1e-3);

  Neck target(model, shippedFormation(), pool);
  target.setNeckBehavior(Neck::TO_TARGET, Neck::CENTER, UNDEF_DOUBLE, VectorTargetId::FIXED);
  // Has to follow setNeckBehavior(), which was given just the target id; the point itself is
  // filled in here.
  target.neckTarget.value = Vector(-10, 10);  // 135 degrees: held at the limit
  expectTurn(turn(target), 90.0, 1e-3);
  // The turn is held at the limit, but neckPos keeps the wanted point unchanged.
  EXPECT_EQ(target.neckPos, Vector(-10, 10));
}

// The neck moves along with the body, so the centre is judged after the body command. With a body
// turn of 60 a face of 30 becomes 90, and returning to the body's 60 takes -30, the same as
// without a command.
TEST_F(NeckTurningTest, BodyCommandOfTheCycleIsTakenIntoAccount) {
  struct Case {
    std::string what;
    double face;
    Action body;
    double turnDegrees;
  };
  Case const cases[] = {
      {"turn with a straight neck", 0.0, Action(TURN, 42, 60.0), 0.0},
      {"turn with a turned neck", 30.0, Action(TURN, 42, 60.0), -30.0},
      {"no command", 30.0, Action(UNDEF_ACTION, 42), -30.0},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.what);
    setMe(Vector(0, 0), 0.0, c.face);
    Neck neck(model, shippedFormation(), pool);
    neck.setNeckBehavior(Neck::TO_CENTER, Neck::CENTER, UNDEF_DOUBLE);
    expectTurn(turn(neck, c.body), c.turnDegrees, 1e-3);
  }
  // A kick moves the predicted ball: the face follows the ball's new place.
  setMe(Vector(0, 0), 0.0, 0.0);
  // The ball is placed within kicking reach, straight ahead, so the turn without a kick is empty
  // and the later turn can come from the kick alone.
  setBall(Vector(0.5, 0), 1.0);
  Neck neck(model, shippedFormation(), pool);
  neck.setNeckBehavior(Neck::TO_BALL, Neck::CENTER, UNDEF_DOUBLE);
  expectTurn(turn(neck), 0.0);
  Action const afterKick = turn(neck, Action(KICK, 42, 100.0, 90.0));
  ASSERT_EQ(afterKick.type, TURN_NECK);
  // The exact angle depends on the kick model, so the test asks just for a clear turn towards the
  // kick direction of 90.
  EXPECT_GT(afterKick.value1, 30.0);
}

TEST_F(NeckTurningTest, OscillationChangesSideOncePerNewSituation) {
  Neck neck(model, shippedFormation(), pool);
  neck.setNeckBehavior(Neck::TO_POS, Neck::OSCILLATE, 10.0, Vector(10, 0));
  // The situation is newer than the start time: the side flips once, to the right.
  expectTurn(turn(neck), -25.0, 1e-3);  // 0 - 45 + 20
  EXPECT_FALSE(neck.oscillationSide);
  // The requested overlap of 10 is raised to 20 when oscillating, which is where the 20 in 0 - 45
  // + 20 comes from. The 30 used in the next test is kept.
  EXPECT_EQ(neck.overlap, 20.0);
  // turn() returns a command without carrying it out, so the face is still at 0 and the full -25
  // is expected again. The side must not flip because the situation is the same.
  expectTurn(turn(neck), -25.0, 1e-3);
  EXPECT_FALSE(neck.oscillationSide);
  // A newer situation: the other side.
  newest().creationTime = neck.lastAlignmentTime + UniTime(0, 1);
  // The mirrored edge: 0 + 45 - 20 = 25.
  expectTurn(turn(neck), 25.0, 1e-3);
  EXPECT_TRUE(neck.oscillationSide);
  expectTurn(turn(neck), 25.0, 1e-3);
}

// The point lies at about -174.3 degrees. Its right cone edge would need a face of -174.3 - 45 +
// 30 = -189.3, which wraps to 170.7, and holding that in range would send the neck to +90, away
// from the point. The expected -90 shows that the point's own side decides.
TEST_F(NeckTurningTest, OscillationWithAPointBehind) {
  Neck neck(model, shippedFormation(), pool);
  neck.setNeckBehavior(Neck::TO_POS, Neck::OSCILLATE, 30.0, Vector(-10, -1));
  // The cone's edge lies on the other side of the body than the point: as far round
  // as the neck goes towards the point.
  expectTurn(turn(neck), -90.0, 1e-3);
  EXPECT_EQ(neck.overlap, 30.0);
}

// The smart behaviours settle on tracking or looking around from the ball's reliability and
// distance. The distances are measured from the origin: (10, 5) is about 11.2 m away, (8, 5) about
// 9.4 m.
TEST_F(NeckTurningTest, SmartBehavioursChooseTrackingOrLookingAround) {
  struct Case {
    std::string what;
    Neck::NECK_BEHAVIOR behavior;
    Vector ball;
    double reliability;
    Neck::NECK_BEHAVIOR chosen;
  };
  Case const cases[] = {
      {"smart, poorly known ball", Neck::LOOK_SMART, Vector(5, 5), 0.5, Neck::TRACK_BALL},
      {"smart, well known near ball", Neck::LOOK_SMART, Vector(1, 1), 0.9, Neck::LOOK_AROUND},
      {"smart, known ball within 15 m", Neck::LOOK_SMART, Vector(10, 5), 0.9, Neck::TRACK_BALL},
      {"smart, sure ball far away", Neck::LOOK_SMART, Vector(30, 5), 0.96, Neck::LOOK_AROUND},
      {"intercept, ball within 10 m", Neck::LOOK_INTERCEPT, Vector(8, 5), 0.99, Neck::TRACK_BALL},
      {"intercept, sure ball at 15 m", Neck::LOOK_INTERCEPT, Vector(15, 0), 0.96,
       Neck::LOOK_AROUND},
      {"intercept, unsure ball at 15 m", Neck::LOOK_INTERCEPT, Vector(15, 0), 0.9,
       Neck::TRACK_BALL},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.what);
    setBall(c.ball, c.reliability);
    // turnNeckAction overwrites neckBehavior and neckAlignment with its choice, so a reused Neck
    // would start the next row with the earlier decision instead of the smart behaviour.
    Neck neck(model, shippedFormation(), pool);
    neck.setNeckBehavior(c.behavior, Neck::OSCILLATE, UNDEF_DOUBLE);
    Action const action = turn(neck);
    EXPECT_EQ(neck.neckBehavior, c.chosen);
    EXPECT_EQ(neck.neckAlignment, Neck::CENTER);
    // For LOOK_AROUND no angle is checked here. A tracked ball at (15, 0) gives atan2 = 0 and
    // therefore expects the empty action.
    if (c.chosen == Neck::TRACK_BALL)
      expectTurn(action, std::atan2(c.ball.y, c.ball.x) * 180.0 / PI, 1e-3);
  }
}

TEST_F(NeckTurningTest, TrackBallBehindTheNeckWidensTheView) {
  // How far the ball lies beyond the reachable face includes the overlap of 10: for 174 degrees it
  // is 174 - 90 + 10 = 94, for 120 it is 40 and for 100 it is 20. The view is widened just far
  // enough for half its cone to cover that amount.
  struct Case {
    Vector ball;
    VIEW_WIDTH before;
    double turnDegrees;
    VIEW_WIDTH after;
  };
  Case const cases[] = {
      {polar(10, 45), VIEW_NORMAL, 45.0, VIEW_NORMAL},
      {polar(10, 174), VIEW_NORMAL, 90.0, VIEW_WIDE},  // 94 beyond: more than 45
      {polar(10, -174), VIEW_NORMAL, -90.0, VIEW_WIDE},
      {polar(10, 120), VIEW_NARROW, 90.0, VIEW_NORMAL},   // 40 beyond: within 45
      {polar(10, 100), VIEW_NARROW, 90.0, VIEW_NARROW},   // 20 beyond: inside the cone
      {polar(2.5, 174), VIEW_NORMAL, 90.0, VIEW_NORMAL},  // close enough to feel
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(std::to_string(c.ball.x) + "," + std::to_string(c.ball.y));
    setBall(c.ball, 1.0);
    Neck neck(model, shippedFormation(), pool);
    neck.setNeckBehavior(Neck::TRACK_BALL, Neck::CENTER, 10.0);
    // Set directly because turnNeckAction both reads this width and replaces it when a wider view
    // is needed.
    neck.viewWidth = c.before;
    expectTurn(turn(neck), c.turnDegrees, 1e-3);
    EXPECT_EQ(neck.viewWidth, c.after);
  }
}

// When ball and goalie are close enough together the face goes to the middle of the two, (10 + 20)
// / 2 = 15. Otherwise one is chosen, and an unsure ball velocity favours the ball.
TEST_F(NeckTurningTest, BallAndGoalie) {
  struct Case {
    std::string what;
    double ballDir;
    double goalieDir;
    double velReliability;
    double turnDegrees;
  };
  // Directions 175 and -175 are 10 degrees apart across the back. A plain average would be 0 and
  // face away from both, so this row checks that the middle is taken on the circle.
  Case const cases[] = {
      {"10 degrees apart: between them", 10.0, 20.0, 1.0, 15.0},
      // The middle, 180, is out of the neck's reach; both are, too: the goalie, held.
      {"across the back", 175.0, -175.0, 1.0, -90.0},
      {"apart, sure ball velocity: the goalie", 0.0, 80.0, 1.0, 80.0},
      {"apart, unsure ball velocity: the ball", 0.0, 80.0, 0.5, 0.0},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.what);
    setBall(polar(20, c.ballDir), 1.0, c.velReliability);
    addGoalie(polar(20, c.goalieDir));
    Neck neck(model, shippedFormation(), pool);
    neck.setNeckBehavior(Neck::BALL_AND_GOALIE, Neck::OSCILLATE, UNDEF_DOUBLE);
    Action const action = turn(neck);
    if (c.turnDegrees != 0.0) expectTurn(action, c.turnDegrees, 1e-3);
    EXPECT_EQ(neck.viewWidth, VIEW_NARROW);
    EXPECT_EQ(neck.neckAlignment, Neck::CENTER);
  }
}

TEST_F(NeckTurningTest, LookAroundFindsTheWorstKnownDirection) {
  // Alone: every direction ties; the one farthest from the face wins, the first on a tie.
  struct Case {
    double face;
    double turnDegrees;
  };
  // With the neck range of -90 to 90, a face of 0 is equally far from both ends and the first,
  // -90, wins. From -30 the far end is +90, a turn of 120; from 40 it is -90, a turn of -130.
  Case const alone[] = {{0.0, -90.0}, {-30.0, 120.0}, {40.0, -130.0}};
  for (Case const& c : alone) {
    setMe(Vector(0, 0), 0.0, c.face);
    Neck neck(model, shippedFormation(), pool);
    neck.setNeckBehavior(Neck::LOOK_AROUND, Neck::CENTER, UNDEF_DOUBLE);
    expectTurn(turn(neck), c.turnDegrees, 1e-3);
    EXPECT_EQ(err, "") << c.face;
  }
  // A poorly known opponent to the left marks the bins of its cone.
  setMe(Vector(0, 0), 0.0, 0.0);
  newest().setPlayer(other(OPPONENT_4, polar(15, 50), 0.2));
  newest().setPlayer(other(TEAMMATE_2, polar(15, -50), 1.0));
  Neck neck(model, shippedFormation(), pool);
  neck.setNeckBehavior(Neck::LOOK_AROUND, Neck::CENTER, UNDEF_DOUBLE);
  Action const action = turn(neck);
  ASSERT_EQ(action.type, TURN_NECK);
  // The tie rule on its own would give -90 here, so a turn to the left proves that the low
  // reliability of the opponent was counted.
  EXPECT_GT(action.value1, 0.0);
  // The chosen direction is stored as a point 10 m from the own player, who stands at the origin.
  EXPECT_NEAR(neck.neckPos.length(), 10.0, 1e-6);
}

// Each row ends in the empty action; the rows differ in the line written. NO_NECK_BEHAVIOR is the
// silent case, since asking for no neck movement is not an error.
TEST_F(NeckTurningTest, ErrorLinesWithTheEmptyAction) {
  struct Case {
    std::string what;
    int behavior;
    int alignment;
    PLAYER_ID player;
    std::string error;
  };
  Case const cases[] = {
      {"target 0", Neck::TO_TARGET, Neck::CENTER, UNDEF_PLAYER,
       errorLine("Neck::turnNeckAction --> Neck to Undef-Target ???")},
      {"myself", Neck::TO_PLAYER, Neck::CENTER, ME,
       errorLine("Neck::turnNeckAction --> Neck to Player with myId = 18 ???")},
      {"unknown teammate", Neck::TO_PLAYER, Neck::CENTER, UNKNOWN_TEAMMATE,
       errorLine("Neck::turnNeckAction --> Neck to Undef-Player with Id = 23 ???")},
      {"unknown opponent", Neck::TO_PLAYER, Neck::CENTER, UNKNOWN_OPPONENT,
       errorLine("Neck::turnNeckAction --> Neck to Undef-Player with Id = 11 ???")},
      {"nobody", Neck::TO_PLAYER, Neck::CENTER, UNDEF_PLAYER,
       errorLine("Neck::turnNeckAction --> Neck to Undef-Player with Id = 24 ???")},
      {"behaviour 14", 14, Neck::CENTER, UNDEF_PLAYER,
       errorLine("Neck::turnNeckAction --> Unknown Behavior = 14")},
      {"behaviour -1", -1, Neck::CENTER, UNDEF_PLAYER,
       errorLine("Neck::turnNeckAction --> Unknown Behavior = -1")},
      {"alignment AUTO", Neck::TO_CENTER, Neck::AUTO_ALIGNMENT, UNDEF_PLAYER,
       errorLine("Neck::turnNeckAction --> Unknown Alignment = 4")},
      {"alignment 9", Neck::TO_BALL, 9, UNDEF_PLAYER,
       errorLine("Neck::turnNeckAction --> Unknown Alignment = 9")},
      {"behaviour 13", Neck::NO_NECK_BEHAVIOR, Neck::CENTER, UNDEF_PLAYER, ""},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.what);
    Neck neck(model, shippedFormation(), pool);
    // The fields are written directly so that numbers outside the enumerations, such as -1 and 14,
    // can reach turnNeckAction.
    neck.neckBehavior = static_cast<Neck::NECK_BEHAVIOR>(c.behavior);
    neck.neckAlignment = static_cast<Neck::NECK_ALIGNMENT>(c.alignment);
    neck.neckPlayer = c.player;
    expectTurn(turn(neck), 0.0);
    EXPECT_EQ(err, c.error);
  }
}

TEST_F(NeckTurningTest, UndefinedLookAtPointIsReported) {
  Neck neck(model, shippedFormation(), pool);
  neck.setNeckBehavior(Neck::TO_POS, Neck::CENTER, UNDEF_DOUBLE, Vector());
  expectTurn(turn(neck), 0.0);
  // The printed coordinates stand between these two parts, so just the beginning and the end are
  // compared in full.
  std::string const start =
      "EE: player(7) function(turnNeckAction) : Neck::turnNeckAction --> Pos is not valid! Pos = ";
  std::string const end = " (Neckbehavior:4)\n";
  // Stops the test if the text is too short; otherwise the unsigned subtraction below would wrap
  // round and substr() would throw.
  ASSERT_GE(err.size(), start.size() + end.size());
  EXPECT_EQ(err.substr(0, start.size()), start);
  EXPECT_EQ(err.substr(err.size() - end.size()), end);
  EXPECT_NE(err.find("UNDEF_DOUBLE"), std::string::npos);
}

// The neck could go to 90, but one turn may not exceed 50, so the command is cut to 50 rather than
// dropped.
TEST_F(NeckTurningTest, MomentLimitsHoldTheTurn) {
  conf->minmoment = -50.0;
  conf->maxmoment = 50.0;
  Neck left(model, shippedFormation(), pool);
  left.setNeckBehavior(Neck::TO_LEFT, Neck::CENTER, UNDEF_DOUBLE);
  expectTurn(turn(left), 50.0);
  Neck right(model, shippedFormation(), pool);
  right.setNeckBehavior(Neck::TO_RIGHT, Neck::CENTER, UNDEF_DOUBLE);
  expectTurn(turn(right), -50.0);
}

// Without the own position or directions, or with a ball that is not a number, no
// behaviour may turn the neck, and every call returns.
TEST_F(NeckTurningTest, UndefinedInputsGiveTheEmptyActionForEveryBehaviour) {
  double const nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    std::string what;
    Vector myPos;
    double body;
    double face;
    Vector ball;
  };
  // Each row spoils one input and leaves the others usable, so a failure points to the check for
  // that input.
  Case const cases[] = {
      {"body undefined", Vector(0, 0), UNDEF_DOUBLE, 0.0, Vector(10, 0)},
      {"face undefined", Vector(0, 0), 0.0, UNDEF_DOUBLE, Vector(10, 0)},
      {"position undefined", Vector(), 0.0, 0.0, Vector(10, 0)},
      {"body not a number", Vector(0, 0), nan, 0.0, Vector(10, 0)},
      {"face not a number", Vector(0, 0), 0.0, nan, Vector(10, 0)},
      {"ball not a number", Vector(0, 0), 0.0, 0.0, Vector(nan, 3)},
  };
  // These players and the targets set in the loop give every behaviour something valid to look at,
  // so the empty action must come from the spoiled input.
  newest().setPlayer(other(OPPONENT_4, polar(15, 50), 0.2));
  addGoalie(polar(20, 30));
  for (Case const& c : cases) {
    setMe(c.myPos, c.body, c.face);
    newest().setBall(
        Ball(c.ball, Vector(0, 0), confidence(42, 0.1, 0.5), confidence(42, 0.1, 1.0)));
    // Walks the behaviours by number, which relies on consecutive enumerators ending with
    // NO_NECK_BEHAVIOR; a behaviour added after it would not be covered.
    for (int behavior = Neck::TO_CENTER; behavior <= Neck::NO_NECK_BEHAVIOR; ++behavior) {
      for (int alignment : {Neck::CENTER, Neck::OSCILLATE}) {
        SCOPED_TRACE(c.what + ", behaviour " + std::to_string(behavior) + ", alignment " +
                     std::to_string(alignment));
        Neck neck(model, shippedFormation(), pool);
        neck.neckBehavior = static_cast<Neck::NECK_BEHAVIOR>(behavior);
        neck.neckAlignment = static_cast<Neck::NECK_ALIGNMENT>(alignment);
        neck.neckPos = Vector(5, 5);
        neck.neckPlayer = OPPONENT_4;
        neck.neckTarget.id = VectorTargetId::FIXED;
        neck.neckTarget.value = Vector(5, 5);
        expectTurn(turn(neck), 0.0);
      }
    }
  }
}

// The goalie is missing first, then the ball, so each half of the pair is tested as the absent
// one. The ball stays removed for the TRACK_BALL check at the end.
TEST_F(NeckTurningTest, BallAndGoalieWithoutAUsableDirection) {
  Neck neck(model, shippedFormation(), pool);
  neck.setNeckBehavior(Neck::BALL_AND_GOALIE, Neck::CENTER, UNDEF_DOUBLE);
  expectTurn(turn(neck), 0.0);  // no goalie
  addGoalie(polar(20, 30));
  newest().setBall(Ball());  // no ball
  expectTurn(turn(neck), 0.0);
  Neck track(model, shippedFormation(), pool);
  track.setNeckBehavior(Neck::TRACK_BALL, Neck::CENTER, UNDEF_DOUBLE);
  expectTurn(turn(track), 0.0);
}

// Players without a position mark no bin, and absurd neck ranges end.
TEST_F(NeckTurningTest, LookAroundStaysWithinItsBins) {
  // A reliability of 0 makes these players the most attractive to look at. They cover a position
  // undefined as a whole, one with a single undefined coordinate, and a defined one that is
  // extremely far away.
  newest().setPlayer(other(OPPONENT_4, Vector(), 0.0));
  newest().setPlayer(other(OPPONENT_5, Vector(UNDEF_DOUBLE, 3), 0.0));
  newest().setPlayer(other(OPPONENT_6, polar(1e9, 33), 0.0));
  // At 1e300 adding a few degrees no longer changes a double, so a loop that steps through the
  // range by a fixed angle would never reach its end. Returning from turn() is therefore part of
  // what is tested.
  for (double range : {90.0, 359.0, 1e300}) {
    conf->minneckang = -range;
    conf->maxneckang = range;
    conf->visible_angle = range;
    Neck neck(model, shippedFormation(), pool);
    neck.setNeckBehavior(Neck::LOOK_AROUND, Neck::CENTER, UNDEF_DOUBLE);
    turn(neck);
    EXPECT_TRUE(neck.neckPos.isDefined()) << range;
  }
}

}  // namespace
