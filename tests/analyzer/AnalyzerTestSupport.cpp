/*
 * Prepares the singletons and tables the analyzers read, and builds players, balls and situations
 * that are all stamped with the same cycle.
 */
#include "tests/analyzer/AnalyzerTestSupport.h"

void AnalyzerTest::SetUp() {
  Log::instance()->playerNumber = 7;
  conf = Configuration::instance();
  conf->myId = FORWARD;
  conf->playingSide = 0;
  conf->maxPlayerCount = 22;
  Math::instance();
  types = PlayerTypes::instance();
  TableData::initTables();
}

Player AnalyzerTest::makePlayer(PLAYER_ID id, Vector const& pos, double bodyDir, Vector const& vel, double stamina) {
  confidence const sure(TIME, 0.0, 1.0);
  return Player(id, pos, vel, bodyDir, bodyDir, pointToStruct(), UNDEF_PLAYER, 0, VIEW_NORMAL, VIEW_HIGH, stamina, 1.0,
                1.0, false, sure, sure, sure, sure, sure, sure, sure, sure, true, true);
}

Ball AnalyzerTest::makeBall(Vector const& pos, Vector const& vel, double velReliability) {
  // velReliability goes into the second confidence alone; the first stays at 1.0.
  return Ball(pos, vel, confidence(TIME, 0.0, 1.0), confidence(TIME, 0.0, velReliability));
}

// Returns a new situation by value, to which a test can add further players.
Situation AnalyzerTest::situationWith(Player const& me, Ball const& ball, PLAY_MODE mode) const {
  Situation s(TIME, TIME, mode);
  s.setPlayer(me);
  s.setBall(ball);
  return s;
}
