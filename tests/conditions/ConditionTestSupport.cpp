/*
 * Builds what the condition tests share: conditions from the factory, players and balls with sure
 * confidences, and the situation they are judged in. A test places players and ball with put() and
 * putBall(), then asks the condition directly or through evaluate(), which also collects what is
 * written. The own id in the configuration has to be set before that, since me() looks it up.
 */
#include "tests/conditions/ConditionTestSupport.h"

#include "behavior/ConditionFactory.h"
#include "player/Configuration.h"
#include "player/Log.h"
#include "player/Math.h"
#include "player/TableData.h"

void useTestPlayerNumber() {
  Log::instance()->playerNumber = 7;
  Configuration::instance()->playerNumber = 7;
}

std::unique_ptr<Condition> makeCondition(std::string const& type, AnalyzerPool& pool, Formation const& formation) {
  return std::unique_ptr<Condition>(ConditionFactory::instance()->createCondition(type, pool, formation));
}

std::unique_ptr<Condition> ConditionTest::make(std::string const& type,
                                               std::vector<std::pair<std::string, std::string>> const& parameters) {
  std::unique_ptr<Condition> condition = makeCondition(type, pool, formation);
  EXPECT_NE(condition, nullptr) << type;
  // EXPECT_NE records the failure but does not stop, so a missing condition has to be returned
  // before the lambda uses it.
  if (!condition) return condition;
  std::string const err = stderrOf([&] {
    for (auto const& parameter : parameters) condition->setParameter(parameter.first, parameter.second);
  });
  EXPECT_EQ(err, "") << type;
  return condition;
}

Player seenPlayer(PLAYER_ID id, Vector const& pos, Vector const& vel) {
  confidence const sure(100, 0.0, 1.0);
  return Player(id, pos, vel, 0.0, 0.0, pointToStruct(), UNDEF_PLAYER, 0, VIEW_NORMAL, VIEW_HIGH, 4000.0, 1.0, 1.0,
                false, sure, sure, sure, sure, sure, sure, sure, sure, true, true);
}

Ball seenBall(Vector const& pos, Vector const& vel) {
  confidence const sure(100, 0.0, 1.0);
  return Ball(pos, vel, sure, sure);
}

SituationConditionTest::SituationConditionTest() : conf(Configuration::instance()), situation(100, 100, PLAY_ON) {
  Math::instance();
  TableData::initTables();
}

void SituationConditionTest::put(Player const& player) {
  situation.setPlayer(player);
  // Repeated for every player, because the own player may arrive or move after the ball was set.
  situation.updateRelativeBall();
}

void SituationConditionTest::putBall(Vector const& pos, Vector const& vel) { situation.setBall(seenBall(pos, vel)); }

Player SituationConditionTest::me() const { return situation.playerWithId(conf->myId); }

SituationConditionTest::Outcome SituationConditionTest::evaluate(Condition& condition) {
  Outcome outcome;
  testing::internal::CaptureStdout();
  // stderrOf() returns the captured text, so the answer leaves the lambda through outcome. The
  // stdout capture has to enclose this call.
  outcome.err = stderrOf([&] { outcome.result = condition.result(situation); });
  outcome.out = testing::internal::GetCapturedStdout();
  return outcome;
}
