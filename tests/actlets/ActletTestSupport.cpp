/*
 * Prints situations as exact text and gives option tests a known world to start from. The
 * fixture's constructor fills the process-wide log, configuration, maths and player tables, and
 * the members hold the pool, formation, world model and neck that options work with. A test then
 * builds a situation from the static helpers, gets an option through create or make, and can
 * compare describeSituation before and after a call to see whether anything was changed.
 */
#include "tests/actlets/ActletTestSupport.h"

#include "behavior/BasicOptionFactory.h"
#include "player/Log.h"
#include "player/Math.h"
#include "player/TableData.h"

#include <sstream>

namespace {

void describe(std::ostream& out, char const* label, Vector const& v) {
  out << label << ' ' << v.x << ' ' << v.y << '\n';
}

void describe(std::ostream& out, char const* label, confidence const& c) {
  out << label << ' ' << c.time << ' ' << c.deviation << ' ' << c.reliability << '\n';
}

void describe(std::ostream& out, char const* label, Ball const& ball) {
  out << label << '\n';
  describe(out, " pos", ball.pos);
  describe(out, " vel", ball.vel);
  describe(out, " posConf", ball.posConf);
  describe(out, " velConf", ball.velConf);
}

// The number format comes from the stream, so the caller must set the precision before the first
// describe. The two seen flags are printed without a space between them.
void describe(std::ostream& out, Player const& p) {
  out << "player " << p.id << " face " << p.faceDir << " body " << p.bodyDir << " arm " << p.arm.mode << ' '
      << p.arm.direction << ' ' << p.arm.target.x << ' ' << p.arm.target.y << ' ' << p.arm.timer << " attention "
      << p.attentionId << " tackle " << p.tackleTimer << " view " << p.viewWidth << ' ' << p.viewQuality
      << " stamina " << p.stamina << ' ' << p.effort << ' ' << p.recovery << " goalie " << p.goalie << " seen "
      << p.posSeen << p.velSeen << '\n';
  describe(out, " pos", p.pos);
  describe(out, " vel", p.vel);
  describe(out, " numberConf", p.numberConf);
  describe(out, " teamConf", p.teamConf);
  describe(out, " posConf", p.posConf);
  describe(out, " velConf", p.velConf);
  describe(out, " faceDirConf", p.faceDirConf);
  describe(out, " bodyDirConf", p.bodyDirConf);
  describe(out, " pointToConf", p.pointToConf);
  describe(out, " staminaConf", p.staminaConf);
}

}  // namespace

// With 17 significant digits two different finite doubles never print alike: 0.3 gives
// 0.29999999999999999, while 0.1 + 0.2 gives 0.30000000000000004. Fewer digits could hide a tiny
// change.
std::string describeSituation(Situation const& s) {
  std::ostringstream out;
  out.precision(17);
  out << "step " << s.simStep << " time " << s.time << " mode " << s.playMode << " initiative " << s.initiative
      << " lastKicker " << s.lastKickerId << " catchBan " << s.theCyclesUntilBallCatchable << " scores "
      << s.scores[0] << ' ' << s.scores[1] << " lastModeChange " << s.lastPlayModeChange << " changes "
      << s.changeCounter << " flags " << s.ballPosUpdated << s.ballVelUpdated << s.seeIntegrated
      << s.ballCollision << '\n';
  out << "cache " << s.cacheValid << ' ' << s.nearestTeammateIndex << ' ' << s.secondNearestTeammateIndex << ' '
      << s.nearestOpponentIndex << ' ' << s.secondNearestOpponentIndex << ' ' << s.opponentRestingBallIndex;
  for (int step : s.steps) out << ' ' << step;
  out << '\n';
  out << "body " << s.bodyInfo.stamina << ' ' << s.bodyInfo.effort << ' ' << s.bodyInfo.kickCount << ' '
      << s.bodyInfo.dashCount << ' ' << s.bodyInfo.turnCount << ' ' << s.bodyInfo.catchCount << ' '
      << s.bodyInfo.moveCount << ' ' << s.bodyInfo.tackleCount << '\n';
  describe(out, "selfCorrection", s.selfCorrection);
  describe(out, "ball", s.ball);
  describe(out, "relBall", s.relBall);
  for (Player const& p : s.players) describe(out, p);
  return out.str();
}

// Members are built in the order of their declaration, so the pool, formation and world model
// exist before the neck is given them. The body then writes to singletons, which outlive the
// fixture.
ActletTest::ActletTest()
    : settings(),
      conf(Configuration::instance()),
      pool(),
      formation(shippedFormation()),
      worldModel(),
      neck(worldModel, formation, pool) {
  Log::instance()->playerNumber = 7;
  conf->playerNumber = 7;
  conf->myId = ME;
  conf->playingSide = 0;
  conf->synchSeeConfirmed = false;
  // Called for the side effect of creating the singleton; the result is not needed.
  Math::instance();
  TableData::initTables();
}

std::unique_ptr<BasicOption> ActletTest::create(std::string const& type, std::string const& name) {
  std::unique_ptr<BasicOption> option(BasicOptionFactory::instance()->createBasicOption(type, name, pool, formation));
  // An ASSERT cannot be used in a function that returns a value, so a missing option is reported
  // here and the caller still receives null.
  EXPECT_NE(option, nullptr) << type;
  return option;
}

std::unique_ptr<BasicOption> ActletTest::make(std::string const& type, ParameterList const& parameters) {
  std::unique_ptr<BasicOption> option = create(type);
  if (!option) return option;
  // Captures what the setters write, so that a misspelt parameter in a test shows up here and not
  // as a puzzling result later.
  std::string const err = stderrOf([&] {
    for (auto const& parameter : parameters) option->setParameter(parameter.first, parameter.second);
  });
  EXPECT_EQ(err, "") << type;
  return option;
}

Player ActletTest::player(PLAYER_ID id, Vector const& pos, double bodyDir, VIEW_WIDTH width) {
  // Time 100 is the time of the situations built below, so nothing in them is outdated.
  confidence const sure(100, 0.0, 1.0);
  return Player(id, pos, Vector(0.0, 0.0), bodyDir, bodyDir, pointToStruct(), UNDEF_PLAYER, 0, width, VIEW_HIGH,
                4000.0, 1.0, 1.0, false, sure, sure, sure, sure, sure, sure, sure, sure, true, true);
}

Situation ActletTest::situation(Vector const& me, double bodyDir, Vector const& ball, Vector const& ballVel) {
  confidence const sure(100, 0.0, 1.0);
  Situation s(100, 100, PLAY_ON);
  s.setPlayer(player(ME, me, bodyDir));
  s.setBall(Ball(ball, ballVel, sure, sure));
  return s;
}

// Clearing first leaves exactly one entry, so a second call replaces the situation of the first.
void ActletTest::showToNeck(Situation const& newest) {
  worldModel.history.clear();
  worldModel.history.push_back(newest);
}
