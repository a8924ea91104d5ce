// Say message choice, attention and point-to per cycle.
#include "tests/behavior/ZelBehaviorTestSupport.h"

#include <gtest/gtest.h>

#include <functional>

using namespace engine;

namespace {

typedef TeamCommunicator::TEAM_MESSAGE_TYPE Type;

// A player seen with the given position reliability (every other confidence 1.0).
Player seenPlayer(PLAYER_ID id, Vector const& pos, double reliability, bool goalie = false) {
  confidence const sure(10, 0.0, 1.0);
  confidence const position(10, 0.0, reliability);
  return Player(id, pos, Vector(0.0, 0.0), 0.0, 0.0, pointToStruct(), UNDEF_PLAYER, 0, VIEW_NORMAL, VIEW_HIGH, 4000.0,
                1.0, 1.0, goalie, sure, sure, position, sure, sure, sure, sure, sure, false, false);
}

Ball seenBall(Vector const& pos, double posReliability = 1.0, double velReliability = 1.0) {
  return Ball(pos, Vector(0.0, 0.0), confidence(10, 0.0, posReliability), confidence(10, 0.0, velReliability));
}

struct SayRow {
  char const* what;
  Type strategy;
  std::vector<Player> players;  // besides the own player at (0, 0)
  Ball ball;
  std::function<void(Formation&)> formationEdit;
  Type type;
  PLAYER_ID first;
  PLAYER_ID second;
  Vector cmpPos;  // undefined: not checked
};

Vector const ME_POS(0.0, 0.0);

}  // namespace

class ZelBehaviorSayTest : public EngineTest {
protected:
  Situation situationWith(std::vector<Player> const& others, Ball const& ball, PLAY_MODE mode = PLAY_ON) {
    Situation situation(100, 100, mode);
    situation.setPlayer(seenPlayer(kMe, ME_POS, 1.0));
    for (Player const& player : others) situation.setPlayer(player);
    situation.setBall(ball);
    situation.updateRelativeBall();
    return situation;
  }
};

TEST_F(ZelBehaviorSayTest, MessageTypeAndPlayersFollowTheStrategyAndWhatIsSeen) {
  Ball const nearMe = seenBall(Vector(0.5, 0.0));
  Ball const inPenaltyArea = seenBall(Vector(45.0, 5.0));
  SayRow const rows[] = {
      {"two players asked, one reliable opponent and no reliable team mate: CALLER without players",
       TeamCommunicator::CALLER_AND_TWO_PLAYERS,
       {seenPlayer(OPPONENT_3, Vector(5.0, 0.0), 0.9), seenPlayer(TEAMMATE_2, Vector(3.0, 0.0), 0.8)},
       seenBall(Vector(20.0, 0.0)),
       nullptr,
       TeamCommunicator::CALLER,
       UNDEF_PLAYER,
       UNDEF_PLAYER,
       ME_POS},
      {"two reliable opponents are reported nearest first",
       TeamCommunicator::CALLER_AND_TWO_PLAYERS,
       {seenPlayer(OPPONENT_3, Vector(5.0, 0.0), 0.9), seenPlayer(OPPONENT_4, Vector(-2.0, 1.0), 0.9),
        seenPlayer(OPPONENT_5, Vector(1.0, 0.0), 0.85)},
       seenBall(Vector(20.0, 0.0)),
       nullptr,
       TeamCommunicator::CALLER_AND_TWO_PLAYERS,
       OPPONENT_4,
       OPPONENT_3,
       ME_POS},
      {"one opponent and a team mate: the opponent first, the team mate second",
       TeamCommunicator::CALLER_AND_TWO_PLAYERS,
       {seenPlayer(TEAMMATE_2, Vector(9.0, 0.0), 0.9), seenPlayer(OPPONENT_3, Vector(5.0, 0.0), 0.9),
        seenPlayer(TEAMMATE_3, Vector(4.0, 0.0), 0.9)},
       seenBall(Vector(20.0, 0.0)),
       nullptr,
       TeamCommunicator::CALLER_AND_TWO_PLAYERS,
       OPPONENT_3,
       TEAMMATE_3,
       ME_POS},
      {"no opponent: the two nearest team mates",
       TeamCommunicator::CALLER_AND_PLAYER,
       {seenPlayer(TEAMMATE_2, Vector(9.0, 0.0), 0.9), seenPlayer(TEAMMATE_3, Vector(4.0, 0.0), 0.9),
        seenPlayer(UNKNOWN_TEAMMATE, Vector(1.0, 0.0), 0.9), seenPlayer(UNKNOWN_OPPONENT, Vector(1.0, 1.0), 0.9)},
       seenBall(Vector(20.0, 0.0)),
       nullptr,
       TeamCommunicator::CALLER_AND_PLAYER,
       TEAMMATE_3,
       TEAMMATE_2,
       ME_POS},
      {"unreliable ball velocity, reliable position: BALL_CALLER_AND_PLAYER stays and a player is chosen",
       TeamCommunicator::BALL_CALLER_AND_PLAYER,
       {seenPlayer(OPPONENT_3, Vector(5.0, 0.0), 0.9), seenPlayer(OPPONENT_4, Vector(2.0, 0.0), 0.9)},
       seenBall(Vector(20.0, 0.0), 0.9, 0.5),
       nullptr,
       TeamCommunicator::BALL_CALLER_AND_PLAYER,
       OPPONENT_4,
       OPPONENT_3,
       ME_POS},
      {"unreliable ball position: BALL_CALLER_AND_PLAYER becomes CALLER_AND_TWO_PLAYERS",
       TeamCommunicator::BALL_CALLER_AND_PLAYER,
       {seenPlayer(OPPONENT_3, Vector(5.0, 0.0), 0.9), seenPlayer(OPPONENT_4, Vector(2.0, 0.0), 0.9)},
       seenBall(Vector(20.0, 0.0), 0.5, 0.5),
       nullptr,
       TeamCommunicator::CALLER_AND_TWO_PLAYERS,
       OPPONENT_4,
       OPPONENT_3,
       ME_POS},
      {"BALL_CALLER_AND_PLAYER without anyone to report becomes BALL_AND_CALLER",
       TeamCommunicator::BALL_CALLER_AND_PLAYER,
       {seenPlayer(OPPONENT_3, Vector(5.0, 0.0), 0.5)},
       seenBall(Vector(20.0, 0.0)),
       nullptr,
       TeamCommunicator::BALL_AND_CALLER,
       UNDEF_PLAYER,
       UNDEF_PLAYER,
       ME_POS},
      {"the opponents' goalie at 0.8 with the ball in their penalty area is first and not listed",
       TeamCommunicator::CALLER_AND_TWO_PLAYERS,
       {seenPlayer(OPPONENT_1, Vector(50.0, 0.0), 0.8, true), seenPlayer(OPPONENT_5, Vector(40.0, 2.0), 0.8),
        seenPlayer(OPPONENT_6, Vector(30.0, 0.0), 0.9), seenPlayer(OPPONENT_7, Vector(35.0, 0.0), 0.9)},
       inPenaltyArea,
       nullptr,
       TeamCommunicator::CALLER_AND_TWO_PLAYERS,
       OPPONENT_1,
       OPPONENT_6,
       ME_POS},
      {"with the ball elsewhere the goalie is sorted like any opponent; a field player at 0.8 is not",
       TeamCommunicator::CALLER_AND_TWO_PLAYERS,
       {seenPlayer(OPPONENT_1, Vector(50.0, 0.0), 0.8, true), seenPlayer(OPPONENT_5, Vector(4.0, 2.0), 0.8),
        seenPlayer(OPPONENT_6, Vector(60.0, 0.0), 0.9)},
       seenBall(Vector(20.0, 0.0)),
       nullptr,
       TeamCommunicator::CALLER_AND_TWO_PLAYERS,
       OPPONENT_1,
       OPPONENT_6,
       ME_POS},
      {"the goalie rule with nothing else listed: the first team mate is second",
       TeamCommunicator::CALLER_AND_PLAYER,
       {seenPlayer(OPPONENT_1, Vector(50.0, 0.0), 0.8, true), seenPlayer(TEAMMATE_9, Vector(30.0, 0.0), 0.9)},
       inPenaltyArea,
       nullptr,
       TeamCommunicator::CALLER_AND_PLAYER,
       OPPONENT_1,
       TEAMMATE_9,
       ME_POS},
      {"AUTO with the own player as caller: BALL_AND_CALLER without players",
       TeamCommunicator::AUTO,
       {seenPlayer(TEAMMATE_2, Vector(9.0, 0.0), 0.9)},
       nearMe,
       nullptr,
       TeamCommunicator::BALL_AND_CALLER,
       UNDEF_PLAYER,
       UNDEF_PLAYER,
       ME_POS},
      {"AUTO with the own player as caller and an unreliable ball position: CALLER_AND_PLAYER sorted from the own "
       "position",
       TeamCommunicator::AUTO,
       {seenPlayer(TEAMMATE_2, Vector(-9.0, 0.0), 0.9), seenPlayer(TEAMMATE_3, Vector(5.0, 0.0), 0.9)},
       seenBall(Vector(0.5, 0.0), 0.5),
       nullptr,
       TeamCommunicator::CALLER_AND_PLAYER,
       TEAMMATE_3,
       TEAMMATE_2,
       ME_POS},
      {"AUTO with the own player as caller and an unreliable ball velocity: BALL_CALLER_AND_PLAYER",
       TeamCommunicator::AUTO,
       {seenPlayer(OPPONENT_2, Vector(3.0, 0.0), 0.9), seenPlayer(TEAMMATE_3, Vector(8.0, 0.0), 0.9)},
       seenBall(Vector(0.5, 0.0), 1.0, 0.5),
       nullptr,
       TeamCommunicator::BALL_CALLER_AND_PLAYER,
       OPPONENT_2,
       TEAMMATE_3,
       ME_POS},
      {"one opponent and no team mate: nobody, so BALL_CALLER_AND_PLAYER becomes BALL_AND_CALLER",
       TeamCommunicator::AUTO,
       {seenPlayer(OPPONENT_2, Vector(3.0, 0.0), 0.9)},
       seenBall(Vector(0.5, 0.0), 1.0, 0.5),
       nullptr,
       TeamCommunicator::BALL_AND_CALLER,
       UNDEF_PLAYER,
       UNDEF_PLAYER,
       ME_POS},
      {"AUTO: a caller that listens to the own player gets two players sorted from its position",
       TeamCommunicator::AUTO,
       {seenPlayer(TEAMMATE_2, Vector(30.0, 0.0), 0.9), seenPlayer(OPPONENT_2, Vector(28.0, 0.0), 0.9),
        seenPlayer(OPPONENT_3, Vector(2.0, 0.0), 0.9)},
       seenBall(Vector(30.5, 0.0)),
       [](Formation& f) {
         f.attentionLists[1] = {TEAMMATE_5, TEAMMATE_7};
       },
       TeamCommunicator::CALLER_AND_TWO_PLAYERS,
       OPPONENT_2,
       OPPONENT_3,
       Vector(30.0, 0.0)},
      {"AUTO: a caller that does not listen to the own player: BALL_AND_CALLER",
       TeamCommunicator::AUTO,
       {seenPlayer(TEAMMATE_2, Vector(30.0, 0.0), 0.9), seenPlayer(OPPONENT_2, Vector(28.0, 0.0), 0.9)},
       seenBall(Vector(30.5, 0.0)),
       [](Formation& f) { f.attentionLists[1] = {TEAMMATE_5}; },
       TeamCommunicator::BALL_AND_CALLER,
       UNDEF_PLAYER,
       UNDEF_PLAYER,
       ME_POS},
      {"a strategy without players is sent as it is",
       TeamCommunicator::BALL,
       {seenPlayer(OPPONENT_2, Vector(3.0, 0.0), 0.9)},
       seenBall(Vector(20.0, 0.0)),
       nullptr,
       TeamCommunicator::BALL,
       UNDEF_PLAYER,
       UNDEF_PLAYER,
       ME_POS},
  };
  for (SayRow const& row : rows) {
    SCOPED_TRACE(row.what);
    std::unique_ptr<ZelBehavior> behavior = build("minimal.xml");
    ASSERT_TRUE(behavior);
    std::vector<std::vector<PLAYER_ID>> const savedLists(std::begin(formation->attentionLists),
                                                         std::end(formation->attentionLists));
    if (row.formationEdit) row.formationEdit(*formation);
    behavior->sayType = row.strategy;
    Situation const situation = situationWith(row.players, row.ball);
    ZelBehavior::SayChoice choice{};
    EXPECT_EQ(stderrOf([&] { choice = behavior->chooseSayMessage(situation); }), "");
    EXPECT_EQ(choice.type, row.type);
    EXPECT_EQ(choice.first, row.first);
    EXPECT_EQ(choice.second, row.second);
    if (row.cmpPos.isDefined()) { EXPECT_EQ(ZelBehavior::DistToPos::cmpPos, row.cmpPos); }
    std::copy(savedLists.begin(), savedLists.end(), std::begin(formation->attentionLists));
  }
}

TEST_F(ZelBehaviorSayTest, DistToPosPutsUndefinedPositionsLastAndKeepsTheOrderOfEquals) {
  ZelBehavior::DistToPos::cmpPos = Vector(1.0, 1.0);
  std::list<Player> players = {seenPlayer(OPPONENT_1, Vector(), 1.0), seenPlayer(OPPONENT_2, Vector(4.0, 1.0), 1.0),
                               seenPlayer(OPPONENT_3, Vector(1.0, 4.0), 1.0),
                               seenPlayer(OPPONENT_4, Vector(1.0, 2.0), 1.0)};
  players.sort(ZelBehavior::DistToPos());
  std::vector<PLAYER_ID> order;
  for (Player const& player : players) order.push_back(player.id);
  EXPECT_EQ(order, (std::vector<PLAYER_ID>{OPPONENT_4, OPPONENT_2, OPPONENT_3, OPPONENT_1}));
  ZelBehavior::DistToPos::cmpPos = Vector();
  EXPECT_FALSE(ZelBehavior::DistToPos()(players.front(), players.back()));
}

TEST_F(ZelBehaviorSayTest, PassReportsTheOpponentNearestToTheReceiver) {
  std::unique_ptr<ZelBehavior> behavior = build("minimal.xml");
  ASSERT_TRUE(behavior);
  behavior->sayType = TeamCommunicator::PASS;
  model->passedBall = seenBall(Vector(21.0, 5.0));
  // Reliability 0.8 counts for no player here, not even a goalie.
  std::vector<Player> const players = {
      seenPlayer(TEAMMATE_2, Vector(19.0, 4.0), 0.9), seenPlayer(OPPONENT_3, Vector(5.0, -1.0), 0.9),
      seenPlayer(OPPONENT_2, Vector(20.0, 8.0), 0.9), seenPlayer(OPPONENT_1, Vector(21.0, 5.5), 0.8, true)};
  Situation const situation = situationWith(players, seenBall(Vector(0.5, 0.0), 0.5));
  ZelBehavior::SayChoice choice{};
  stderrOf([&] { choice = behavior->chooseSayMessage(situation); });
  EXPECT_EQ(choice.type, TeamCommunicator::PASS);
  EXPECT_EQ(choice.first, OPPONENT_2);
  EXPECT_EQ(choice.second, UNDEF_PLAYER);
  EXPECT_EQ(ZelBehavior::DistToPos::cmpPos, Vector(19.0, 4.0));

  Situation const alone = situationWith({seenPlayer(OPPONENT_3, Vector(5.0, -1.0), 0.5)}, seenBall(Vector(0.5, 0.0)));
  stderrOf([&] { choice = behavior->chooseSayMessage(alone); });
  EXPECT_EQ(choice.type, TeamCommunicator::PASS);
  EXPECT_EQ(choice.first, kMe);
}

TEST_F(ZelBehaviorSayTest, SayActionComesFromTheMessageBuilder) {
  std::unique_ptr<ZelBehavior> behavior = build("minimal.xml");
  ASSERT_TRUE(behavior);
  Situation const situation =
      situationWith({seenPlayer(OPPONENT_3, Vector(5.0, 0.0), 0.9)}, seenBall(Vector(3.0, 1.0)));
  Action const body(TURN, 100, 10.0);

  behavior->sayType = static_cast<Type>(9);
  Action action;
  std::string const err = stderrOf([&] { action = behavior->getSayAction(situation, body); });
  EXPECT_NE(err.find(" : unknown messageType = 9"), std::string::npos) << err;
  EXPECT_EQ(action.type, UNDEF_ACTION);

  behavior->sayType = TeamCommunicator::BALL_CALLER_AND_PLAYER;
  EXPECT_EQ(stderrOf([&] { action = behavior->getSayAction(situation, body); }), "");
  EXPECT_EQ(action.type, SAY);
  EXPECT_EQ(action.cycle, 100);
  EXPECT_FALSE(action.text.empty());
}

TEST_F(ZelBehaviorSayTest, AttentionGoesToTheGoalieTheBallHolderOrRoundTheList) {
  struct Row {
    char const* what;
    PLAY_MODE mode;
    std::vector<Player> players;
    Ball ball;
    std::vector<PLAYER_ID> list;
    PLAYER_ID lastAttention;
    unsigned int indexBefore;
    PLAYER_ID expected;
    unsigned int indexAfter;
    PLAYER_ID lastAfter;
    int ownPlayers = 11;
  };
  Player const holder = seenPlayer(TEAMMATE_2, Vector(10.0, 0.0), 0.9);
  Ball const atHolder = seenBall(Vector(11.0, 0.0));
  std::vector<PLAYER_ID> const three = {TEAMMATE_2, TEAMMATE_3, TEAMMATE_4};
  Row const rows[] = {
      {"penalty shoot-out: the own goalie, even beside a ball holder",
       PENALTY_TAKEN_L,
       {holder, seenPlayer(TEAMMATE_1, Vector(-50.0, 0.0), 0.9, true)},
       atHolder,
       three,
       UNDEF_PLAYER,
       0,
       TEAMMATE_1,
       0,
       UNDEF_PLAYER},
      {"penalty shoot-out: the goalie itself attends to nobody",
       PENALTY_READY_R,
       {holder, seenPlayer(kMe, ME_POS, 1.0, true)},
       atHolder,
       three,
       UNDEF_PLAYER,
       0,
       UNDEF_PLAYER,
       0,
       UNDEF_PLAYER},
      {"penalty shoot-out without an own goalie",
       PENALTY_SETUP_R,
       {holder},
       atHolder,
       three,
       UNDEF_PLAYER,
       0,
       UNDEF_PLAYER,
       0,
       UNDEF_PLAYER},
      {"a team mate holding the ball near the player",
       PLAY_ON,
       {holder},
       atHolder,
       three,
       UNDEF_PLAYER,
       0,
       TEAMMATE_2,
       0,
       UNDEF_PLAYER},
      {"a ball holder the player sees the ball of itself is no reason",
       PLAY_ON,
       {holder},
       seenBall(Vector(2.0, 0.0)),
       three,
       UNDEF_PLAYER,
       0,
       TEAMMATE_2,
       1,
       TEAMMATE_2},
      {"a ball holder too far away is no reason",
       PLAY_ON,
       {seenPlayer(TEAMMATE_2, Vector(40.0, 0.0), 0.9)},
       seenBall(Vector(41.0, 0.0)),
       three,
       TEAMMATE_2,
       0,
       TEAMMATE_3,
       2,
       TEAMMATE_3},
      {"the first of the list is the last one attended to: the second, index up by two",
       PLAY_ON,
       {},
       seenBall(Vector(20.0, 0.0)),
       three,
       TEAMMATE_2,
       0,
       TEAMMATE_3,
       2,
       TEAMMATE_3},
      {"the index goes round the list",
       PLAY_ON,
       {},
       seenBall(Vector(20.0, 0.0)),
       three,
       UNDEF_PLAYER,
       5,
       TEAMMATE_4,
       6,
       TEAMMATE_4},
      {"a reliably seen candidate out of hearing range is skipped",
       PLAY_ON,
       {seenPlayer(TEAMMATE_2, Vector(46.0, 0.0), 0.9), seenPlayer(TEAMMATE_3, Vector(46.0, 0.0), 0.6)},
       seenBall(Vector(-20.0, 0.0)),
       three,
       UNDEF_PLAYER,
       0,
       TEAMMATE_3,
       2,
       TEAMMATE_3},
      {"numbers beyond the own team's size and no-player entries are skipped",
       PLAY_ON,
       {},
       seenBall(Vector(20.0, 0.0)),
       {UNDEF_PLAYER, TEAMMATE_11, TEAMMATE_5},
       UNDEF_PLAYER,
       0,
       TEAMMATE_5,
       3,
       TEAMMATE_5,
       10},
      {"every candidate skipped",
       PLAY_ON,
       {},
       seenBall(Vector(20.0, 0.0)),
       {TEAMMATE_2},
       TEAMMATE_2,
       7,
       UNDEF_PLAYER,
       8,
       TEAMMATE_2},
      {"an empty list", PLAY_ON, {}, seenBall(Vector(20.0, 0.0)), {}, TEAMMATE_2, 3, UNDEF_PLAYER, 3, TEAMMATE_2},
  };
  for (Row const& row : rows) {
    SCOPED_TRACE(row.what);
    std::unique_ptr<ZelBehavior> behavior = build("minimal.xml");
    ASSERT_TRUE(behavior);
    formation->attentionLists[kMe - TEAMMATE_1] = row.list;
    conf->numberOfOwnPlayers = row.ownPlayers;
    behavior->lastAttentionId = row.lastAttention;
    behavior->attentionIndex = row.indexBefore;
    Situation const situation = situationWith(row.players, row.ball, row.mode);
    PLAYER_ID result = UNDEF_PLAYER;
    EXPECT_EQ(stderrOf([&] { result = behavior->getAttentionId(situation); }), "");
    EXPECT_EQ(result, row.expected);
    EXPECT_EQ(behavior->attentionIndex, row.indexAfter);
    EXPECT_EQ(behavior->lastAttentionId, row.lastAfter);
  }
}

TEST_F(ZelBehaviorSayTest, PointToSignalsThePredictedStamina) {
  Vector const up(0.0, 1000000.0);
  Vector const down(0.0, -1000000.0);
  struct Row {
    char const* what;
    double stamina;
    Action body;
    pointToStruct arm;
    double faceDir;
    ACTION_ID expected;
    double direction;  // of a POINTTO
  };
  int const ban = 5;
  Row const rows[] = {
      {"low, pointing up for a while already", 1350.0, Action(TURN, 3, 0.0), pointToStruct(1, 0.0, up, 10), 0.0,
       UNDEF_ACTION, 0.0},
      {"low, pointing down with the timer at the ban: up", 1350.0, Action(TURN, 3, 0.0),
       pointToStruct(1, 0.0, down, ban), 0.0, POINTTO, 90.0},
      {"low, pointing down within the ban", 1350.0, Action(TURN, 3, 0.0), pointToStruct(1, 0.0, down, ban - 1), 0.0,
       UNDEF_ACTION, 0.0},
      {"low, arm off after the ban: up, relative to the face", 1350.0, Action(TURN, 3, 0.0),
       pointToStruct(2, 0.0, Vector(), ban), 30.0, POINTTO, 60.0},
      {"low, pointing up about to expire: again", 1350.0, Action(TURN, 3, 0.0), pointToStruct(1, 0.0, up, 19), 0.0,
       POINTTO, 90.0},
      {"middle, pointing up: down", 1800.0, Action(TURN, 3, 0.0), pointToStruct(1, 0.0, up, ban), 0.0, POINTTO, -90.0},
      {"middle, pointing down already", 1800.0, Action(TURN, 3, 0.0), pointToStruct(1, 0.0, down, ban), 0.0,
       UNDEF_ACTION, 0.0},
      {"middle, but the dash brings it low: up", 1520.0, Action(DASH, 3, 100.0), pointToStruct(1, 0.0, down, ban), 0.0,
       POINTTO, 90.0},
      {"middle without the dash: down", 1520.0, Action(TURN, 3, 0.0), pointToStruct(1, 0.0, up, ban), 0.0, POINTTO,
       -90.0},
      {"high while pointing, timer at the ban: off", 2500.0, Action(TURN, 3, 0.0), pointToStruct(1, 0.0, up, ban), 0.0,
       POINTTO_OFF, 0.0},
      {"high while pointing within the ban", 2500.0, Action(TURN, 3, 0.0), pointToStruct(1, 0.0, up, ban - 1), 0.0,
       UNDEF_ACTION, 0.0},
      {"high with the arm off", 2500.0, Action(TURN, 3, 0.0), pointToStruct(2, 0.0, Vector(), ban), 0.0, UNDEF_ACTION,
       0.0},
  };
  for (Row const& row : rows) {
    SCOPED_TRACE(row.what);
    std::unique_ptr<ZelBehavior> behavior = build("minimal.xml");
    ASSERT_TRUE(behavior);
    Situation& newest = model->history.back();
    Player me = newest.myself();
    me.pos = Vector(0.0, 0.0);
    me.vel = Vector(0.0, 0.0);
    me.stamina = row.stamina;
    me.arm = row.arm;
    me.faceDir = row.faceDir;
    newest.setPlayer(me);
    Action action;
    EXPECT_EQ(stderrOf([&] { action = behavior->getPointToAction(row.body); }), "");
    EXPECT_EQ(action.type, row.expected);
    EXPECT_EQ(action.cycle, newest.time);
    if (row.expected == POINTTO) {
      EXPECT_DOUBLE_EQ(action.value1, 1000000.0);
      EXPECT_NEAR(action.value2, row.direction, 1e-9);
    }
  }
}
