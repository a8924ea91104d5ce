// QorInterface: situations out and back in, the actions message, and tool
// input that is truncated, overlong or garbled.
#include "debugtool/QorRecords.h"
#include "player/Configuration.h"
#include "tests/debugtool/DebugLinkTestSupport.h"
#include "worldmodel/Situation.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace {

using toolwire::hex;

constexpr unsigned int RECORD = 4;  // where the player's situation record starts
// The tool's datagrams carry two more bytes, the step, between the four-byte header and the
// record. Offsets inside the record are therefore the same in both directions once this base is
// added.
constexpr unsigned int TOOL_RECORD = 6;

// Sets the fields the tests depend on and leaves the others, such as arm, attention and
// confidences, as the Player constructor made them.
Player fieldPlayer(PLAYER_ID id, double x, double y) {
  Player player;
  player.id = id;
  player.pos = Vector(x, y);
  player.vel = Vector(0.0, 0.0);
  player.faceDir = 0.0;
  player.bodyDir = 0.0;
  player.tackleTimer = 0;
  player.stamina = 8000.0;
  player.effort = 1.0;
  player.recovery = 1.0;
  return player;
}

// n players spread over the field, the ball at rest on the centre mark.
Situation situationWith(int count) {
  // Step and time differ on purpose here and in the next helper, so that exchanging the two would
  // show.
  Situation situation(120, 118, PLAY_ON);
  situation.ball = Ball(Vector(0.0, 0.0), Vector(0.0, 0.0), confidence(120, 0.1, 1.0), confidence(120, 0.1, 1.0));
  for (int k = 0; k < count; ++k) {
    // Team mates and opponents alternate, and the ids start over after 22 players: k = 22 gives
    // TEAMMATE_1 again. Larger counts therefore contain duplicate ids, which the message has to
    // carry like any others.
    PLAYER_ID const id = static_cast<PLAYER_ID>(k % 2 == 0 ? TEAMMATE_1 + (k / 2) % 11 : OPPONENT_1 + (k / 2) % 11);
    // Rows of ten, 10 apart: k = 53 stands at x = -50 + 3 * 10 = -20 and y = -30 + 5 * 10 = 20.
    situation.players.push_back(fieldPlayer(id, -50.0 + (k % 10) * 10.0, -30.0 + (k / 10) * 10.0));
  }
  return situation;
}

// A situation whose fields all differ from their neutral values.
Situation distinctiveSituation() {
  Situation situation(321, 300, KICK_IN_R);
  // Travels as 16 unsigned bits, so -1 arrives as 65535 and also reads back as 65535. The
  // initiative below is signed on the wire and stays -1.
  situation.lastPlayModeChange = -1;
  situation.initiative = -1;
  situation.lastKickerId = OPPONENT_9;
  situation.theCyclesUntilBallCatchable = 4;
  situation.scores[OWN_TEAM] = 2;
  situation.scores[OPPONENT_TEAM] = 1;
  // Only the first and third of the four flags are set (ballVelUpdated stays false), so that flags
  // written in the wrong order would be noticed.
  situation.ballPosUpdated = true;
  situation.seeIntegrated = true;
  situation.selfCorrection = Vector(0.5, -0.25);
  situation.updateTime = UniTime(12, 345678901);
  Player me = fieldPlayer(TEAMMATE_7, -10.0, 5.5);
  me.arm = pointToStruct(1, 30.0, Vector(3.0, -4.0), 2);
  me.attentionId = TEAMMATE_9;
  me.viewWidth = VIEW_WIDE;
  me.viewQuality = VIEW_LOW;
  me.goalie = false;
  // Only this confidence is set; the others keep the constructor's time of -1 and are read as
  // 65535.
  me.posConf = confidence(320, 0.5, 0.75);
  me.velSeen = true;
  Player keeper = fieldPlayer(OPPONENT_1, 50.0, 0.0);
  // One goalie and one field player, so that both values of the flag are sent.
  keeper.goalie = true;
  keeper.bodyDir = 180.0;
  situation.players.push_back(me);
  situation.players.push_back(keeper);
  // Vectors without coordinates have no value of their own on the wire: the tool reads 0.0, and so
  // does the player when the record comes back.
  situation.ball = Ball(Vector(), Vector(), confidence(), confidence());  // undefined
  situation.relBall = Ball(Vector(1.0, 2.0), Vector(-0.5, 0.0), confidence(300, 0.2, 0.9), confidence());
  situation.bodyInfo.viewWidth = VIEW_NARROW;
  situation.bodyInfo.stamina = 7000.5;
  // 70000 - 65536 = 4464 is what arrives.
  situation.bodyInfo.dashCount = 70000;  // low 16 bits
  situation.bodyInfo.focusSide = 2;
  situation.bodyInfo.tackleCount = 3;
  // This value does not survive the round trip: the situation read back has 0 here.
  situation.bodyInfo.collision = 1;
  // The cache as the world model left it.
  situation.cacheValid = true;
  // Positions in the players list pushed above: 0 is TEAMMATE_7, 1 is OPPONENT_1. The second
  // nearest ones stay unset and go out as FF FF.
  situation.nearestTeammateIndex = 0;
  situation.nearestOpponentIndex = 1;
  // Only three of the five step entries are set; the tool reads 1000 for the other two.
  situation.steps[Situation::MYSELF] = 6;
  situation.steps[Situation::NEAREST_TEAMMATE] = 6;
  situation.steps[Situation::NEAREST_OPPONENT] = 9;
  return situation;
}

// The player's SITUATION datagram as the tool sends it back: two bytes after the header.
std::string asToolSituation(std::string const& sent) { return sent.substr(0, 4) + toolwire::bytes({0xAB, 0xCD}) + sent.substr(4); }

class SituationMessageTest : public DebugLinkTest {
protected:
  // The header's agent number comes from this setting, which is why the expected headers end in 00
  // 07. It is set in the constructor so that it is in place before a test body creates its link.
  SituationMessageTest() { Configuration::instance()->myId = TEAMMATE_7; }

  // Waits up to two seconds for the datagram and returns an empty string if none comes. Callers
  // that cut at an offset would then get std::out_of_range, so most tests check the size first.
  std::string situationAtTool(QorInterface& link, Situation const& situation) {
    link.sendSituation(situation);
    std::optional<FakeTool::Datagram> datagram = tool.waitForType(qor::SITUATION, Millis(2000));
    return datagram ? datagram->bytes : std::string();
  }

  // Puts the bytes straight into the link's buffer, without the socket, and sets the length as a
  // real receive would. The copy has no bound of its own: callers must stay within qor::MAXMESG.
  static void received(QorInterface& link, std::string const& datagram) {
    std::copy(datagram.begin(), datagram.end(), link.buffer.get());
    link.receivedLength = static_cast<int>(datagram.size());
  }

  // The result of situationFromMessage when there is nothing usable. The tests start from
  // Situation(0, 0, PLAY_ON), so this state can only come from a real assignment.
  static bool isEmptySituation(Situation const& situation) {
    return situation.simStep == -1 && situation.time == -1 && situation.playMode == UNDEF_PLAY_MODE &&
           situation.players.empty();
  }
};

// The size is 204 + 148 * players. 53 players give 8048 bytes and are sent; 54 give 8196 and are
// refused with an error line, and nothing reaches the tool.
TEST_F(SituationMessageTest, SizesFollowThePlayerCountAndTooManyAreRefused) {
  std::unique_ptr<QorInterface> link = connectedLink(5);
  struct Case {
    int players;
    std::size_t bytes;
  };
  for (Case const c : {Case{0, 204}, Case{22, 3460}, Case{53, 8048}}) {
    Situation const situation = situationWith(c.players);
    std::string const sent = situationAtTool(*link, situation);
    ASSERT_EQ(sent.size(), c.bytes) << c.players;
    EXPECT_EQ(hex(sent.substr(0, 4)), "00 05 00 07");
    // Byte 66 is byte 62 of the record behind the four-byte header; the count stands directly
    // before the first player.
    EXPECT_EQ(toolwire::Reader(sent, 66).u16(), static_cast<unsigned int>(c.players));
    toolwire::Reader in(sent, RECORD);
    toolwire::SituationRecord record;
    EXPECT_TRUE(toolwire::readSituation(in, record));
    EXPECT_EQ(in.remaining(), 0u);
    EXPECT_EQ(record.players.size(), static_cast<std::size_t>(c.players));
  }
  // Bytes 58 to 65 are the four 16-bit cache positions. With no players there is nobody to point
  // at, so all four are FF FF.
  EXPECT_EQ(hex(situationAtTool(*link, situationWith(0)).substr(58, 8)), "FF FF FF FF FF FF FF FF");

  std::string const err = stderrOf([&] { link->sendSituation(situationWith(54)); });
  EXPECT_EQ(err, errorLine("sendSituation", "size = 8196 --> die Situation kann nicht gesendet werden."));
  EXPECT_TRUE(toolHearsNothing());
  // Far more than the buffer holds: measured, refused, nothing overwritten.
  EXPECT_EQ(stderrOf([&] { link->sendSituation(situationWith(1000)); }),
            errorLine("sendSituation", "size = 148204 --> die Situation kann nicht gesendet werden."));
}

TEST_F(SituationMessageTest, EveryFieldAsTheToolReadsIt) {
  std::unique_ptr<QorInterface> link = connectedLink(5);
  Situation const situation = distinctiveSituation();
  std::string const sent = situationAtTool(*link, situation);
  // Fatal, because a wrong length would shift all fields after it and bury the cause under
  // follow-up failures.
  ASSERT_EQ(sent.size(), 204u + 2 * 148u);
  toolwire::Reader in(sent, RECORD);
  toolwire::SituationRecord r;
  ASSERT_TRUE(toolwire::readSituation(in, r));
  EXPECT_EQ(r.simStep, 321u);
  EXPECT_EQ(r.time, 300u);
  EXPECT_EQ(r.playMode, KICK_IN_R);
  EXPECT_EQ(r.lastPlayModeChange, 65535u);
  EXPECT_EQ(r.initiative, -1);
  EXPECT_EQ(r.lastKicker, OPPONENT_9);
  EXPECT_EQ(r.catchBan, 4u);
  EXPECT_TRUE(r.cacheValid);
  EXPECT_EQ(r.ownScore, 2u);
  EXPECT_EQ(r.opponentScore, 1u);
  EXPECT_TRUE(r.flags[0]);
  EXPECT_FALSE(r.flags[1]);
  EXPECT_TRUE(r.flags[2]);
  EXPECT_FALSE(r.flags[3]);
  EXPECT_EQ(r.selfCorrectionX, 0.5);
  EXPECT_EQ(r.selfCorrectionY, -0.25);
  EXPECT_EQ(r.seconds, 12);
  EXPECT_EQ(r.nanoseconds, 345678901);
  // The order is that of the Situation step constants: MYSELF, NEAREST_TEAMMATE, an unset entry,
  // NEAREST_OPPONENT, an unset entry.
  EXPECT_EQ(std::vector<unsigned int>(r.steps, r.steps + 5), (std::vector<unsigned int>{6, 6, 1000, 9, 1000}));
  // Nearest team mate at 0, nearest opponent at 1, and 0xFFFF for the two second nearest players
  // that were never set.
  EXPECT_EQ(std::vector<unsigned int>(r.positions, r.positions + 4),
            (std::vector<unsigned int>{0, 0xFFFF, 1, 0xFFFF}));
  ASSERT_EQ(r.players.size(), 2u);
  toolwire::PlayerRecord const& me = r.players[0];
  EXPECT_EQ(me.id, TEAMMATE_7);
  EXPECT_EQ(me.x, -10.0);
  EXPECT_EQ(me.y, 5.5);
  EXPECT_EQ(me.armMode, 1);
  EXPECT_EQ(me.armDirection, 30.0);
  EXPECT_EQ(me.armTargetX, 3.0);
  EXPECT_EQ(me.armTargetY, -4.0);
  EXPECT_EQ(me.armTimer, 2u);
  EXPECT_EQ(me.attention, TEAMMATE_9);
  EXPECT_EQ(me.viewWidth, VIEW_WIDE);
  EXPECT_EQ(me.viewQuality, VIEW_LOW);
  EXPECT_EQ(me.stamina, 8000.0);
  EXPECT_FALSE(me.goalie);
  EXPECT_EQ(me.confidences[2].time, 320u);
  EXPECT_EQ(me.confidences[2].deviation, 0.5);
  EXPECT_EQ(me.confidences[2].reliability, 0.75);
  EXPECT_EQ(me.confidences[0].time, 65535u);  // never updated: -1
  EXPECT_FALSE(me.posSeen);
  EXPECT_TRUE(me.velSeen);
  EXPECT_TRUE(r.players[1].goalie);
  EXPECT_EQ(r.players[1].bodyDir, 180.0);
  EXPECT_EQ(r.ball.x, 0.0);  // undefined
  EXPECT_EQ(r.relativeBall.x, 1.0);
  EXPECT_EQ(r.relativeBall.vx, -0.5);
  EXPECT_EQ(r.relativeBall.position.time, 300u);
  EXPECT_EQ(r.body.viewWidth, VIEW_NARROW);
  EXPECT_EQ(r.body.stamina, 7000.5);
  EXPECT_EQ(r.body.commandCounts[1], 70000u & 0xFFFFu);
  EXPECT_EQ(r.body.focusSide, 2);
  EXPECT_EQ(r.body.focusNumber, 0xFFFFu);
  EXPECT_EQ(r.body.tackleCount, 3u);
}

// The cache positions stand before the player list but are known only once the cache has been
// computed, so the writer fills them in afterwards. The test starts with an invalid cache and
// checks both the situation and the bytes.
TEST_F(SituationMessageTest, TheCacheIsComputedWhileWritingAndItsPositionsPatchedIn) {
  std::unique_ptr<QorInterface> link = connectedLink(5);
  Situation situation(10, 10, PLAY_ON);
  situation.ball = Ball(Vector(0.0, 0.0), Vector(0.0, 0.0), confidence(10, 0.1, 1.0), confidence(10, 0.1, 1.0));
  situation.players.push_back(fieldPlayer(OPPONENT_2, 30.0, 0.0));
  situation.players.push_back(fieldPlayer(TEAMMATE_7, -20.0, 0.0));
  situation.players.push_back(fieldPlayer(TEAMMATE_3, 1.0, 0.0));
  // Precondition: with a valid cache the writer would have nothing to compute, and the test would
  // prove nothing.
  ASSERT_FALSE(situation.cacheValid);
  std::string const sent = situationAtTool(*link, situation);
  // The situation is passed by const reference and still changes: its cache members are filled in
  // by sending it.
  EXPECT_TRUE(situation.cacheValid);
  // The ball lies at the origin. TEAMMATE_3 at x = 1 is closer than TEAMMATE_7 at x = -20, so list
  // position 2 wins.
  EXPECT_EQ(situation.nearestTeammateIndex, 2);
  EXPECT_EQ(hex(sent.substr(18, 2)), "00 00") << "field 8: the cache as the writer found it";
  EXPECT_EQ(hex(sent.substr(58, 2)), "00 02") << "the nearest team mate is the third player";
  toolwire::Reader in(sent, RECORD);
  toolwire::SituationRecord r;
  ASSERT_TRUE(toolwire::readSituation(in, r));
  // TEAMMATE_7 at position 1 comes second, OPPONENT_2 at position 0 is the nearest opponent, and
  // with a single opponent the last place stays 0xFFFF.
  EXPECT_EQ(r.positions[1], 1u);
  EXPECT_EQ(r.positions[2], 0u);
  EXPECT_EQ(r.positions[3], 0xFFFFu);
  EXPECT_EQ(r.steps[0], static_cast<unsigned int>(situation.steps[Situation::MYSELF]));
  EXPECT_EQ(r.steps[1], static_cast<unsigned int>(situation.steps[Situation::NEAREST_TEAMMATE]));
  EXPECT_EQ(r.steps[3], static_cast<unsigned int>(situation.steps[Situation::NEAREST_OPPONENT]));

  // A cached position beyond the list stays a place holder.
  situation.nearestOpponentIndex = 3;
  EXPECT_EQ(hex(situationAtTool(*link, situation).substr(62, 2)), "FF FF");
}

// The full round trip: the player's own datagram, with two step bytes inserted, goes back over the
// socket and is decoded. Differences from the original come only from the format: 16-bit fields,
// undefined vectors and the cache flag.
TEST_F(SituationMessageTest, ASituationSentBackByTheToolReadsBack) {
  std::unique_ptr<QorInterface> link = connectedLink(5);
  Situation const original = distinctiveSituation();
  std::string const sent = situationAtTool(*link, original);
  ASSERT_TRUE(tool.send(asToolSituation(sent)));
  timeval const wait = {2, 0};
  ASSERT_TRUE(link->waitForMessageFromQor(wait));
  // Asking for the type leaves the message in the buffer, so situationFromMessage can decode it
  // afterwards.
  EXPECT_EQ(link->messageType(false), qor::SITUATION);
  Situation back(0, 0, PLAY_ON);
  EXPECT_EQ(stderrOf([&] { back = link->situationFromMessage(); }), "");

  EXPECT_EQ(back.simStep, 321);
  EXPECT_EQ(back.time, 300);
  EXPECT_EQ(back.playMode, KICK_IN_R);
  // The reader does not turn 65535 back into -1; code that tests for -1 would not recognise such a
  // value. The same goes for the confidence times and focusUnum below.
  EXPECT_EQ(back.lastPlayModeChange, 65535);
  EXPECT_EQ(back.initiative, -1);
  EXPECT_EQ(back.lastKickerId, OPPONENT_9);
  EXPECT_EQ(back.theCyclesUntilBallCatchable, 4);
  EXPECT_EQ(back.score(OWN_TEAM), 2);
  EXPECT_EQ(back.score(OPPONENT_TEAM), 1);
  EXPECT_TRUE(back.ballPosUpdated);
  EXPECT_FALSE(back.ballVelUpdated);
  EXPECT_TRUE(back.seeIntegrated);
  EXPECT_EQ(back.selfCorrection.x, 0.5);
  EXPECT_EQ(back.updateTime, UniTime(12, 345678901));
  // The record said the cache was valid, yet the decoded situation does not claim so. The
  // positions are taken over all the same, with 0xFFFF becoming NO_ENTRY.
  EXPECT_FALSE(back.cacheValid);
  EXPECT_EQ(back.nearestTeammateIndex, 0);
  EXPECT_EQ(back.secondNearestTeammateIndex, Situation::NO_ENTRY);
  EXPECT_EQ(back.nearestOpponentIndex, 1);
  ASSERT_EQ(back.players.size(), 2u);
  Player const& me = back.players.front();
  EXPECT_EQ(me.id, TEAMMATE_7);
  EXPECT_EQ(me.pos.x, -10.0);
  EXPECT_EQ(me.arm.mode, 1);
  EXPECT_EQ(me.arm.target.y, -4.0);
  EXPECT_EQ(me.attentionId, TEAMMATE_9);
  EXPECT_EQ(me.viewWidth, VIEW_WIDE);
  EXPECT_EQ(me.posConf.time, 320);
  EXPECT_EQ(me.posConf.reliability, 0.75);
  EXPECT_EQ(me.numberConf.time, 65535);
  EXPECT_TRUE(me.velSeen);
  EXPECT_TRUE(back.players.back().goalie);
  EXPECT_EQ(back.ball.pos.x, 0.0);
  EXPECT_EQ(back.ball.pos.y, 0.0);
  EXPECT_EQ(back.relBall.pos.y, 2.0);
  EXPECT_EQ(back.relBall.posConf.time, 300);
  EXPECT_EQ(back.bodyInfo.viewWidth, VIEW_NARROW);
  EXPECT_EQ(back.bodyInfo.stamina, 7000.5);
  EXPECT_EQ(back.bodyInfo.dashCount, 70000 & 0xFFFF);
  EXPECT_EQ(back.bodyInfo.focusUnum, 65535);
  EXPECT_EQ(back.bodyInfo.collision, 0);
}

// Distinguishes a message of another kind from a broken situation: both yield the empty situation,
// but only the broken one is reported.
TEST_F(SituationMessageTest, OtherMessagesAreNoSituation) {
  std::unique_ptr<QorInterface> link = quietLink();
  // Set by hand to match the 7 in the datagram, since this link never connected.
  link->agentNumber = 7;
  // One well-formed message of another type, one without bytes, and one too short to contain a
  // type.
  for (std::string const& datagram :
       {FakeTool::message(qor::STEP_UPDATE, 7, {3}), std::string(), toolwire::bytes({0x00})}) {
    received(*link, datagram);
    Situation situation(0, 0, PLAY_ON);
    EXPECT_EQ(stderrOf([&] { situation = link->situationFromMessage(); }), "") << hex(datagram);
    EXPECT_TRUE(isEmptySituation(situation)) << hex(datagram);
  }
}

// Each case takes a valid datagram and breaks one thing. The reader must then reject the whole
// record and report its size, never returning a half-filled situation.
TEST_F(SituationMessageTest, ToolSituationsThatDoNotHoldTheirRecordAreIgnored) {
  std::unique_ptr<QorInterface> link = connectedLink(5);
  std::string const valid = asToolSituation(situationAtTool(*link, distinctiveSituation()));
  // 6 bytes of header and step, 200 fixed bytes and two players of 148 make 502. The offsets below
  // rely on this layout.
  ASSERT_EQ(valid.size(), 6u + 200u + 2 * 148u);
  std::size_t const firstPlayer = TOOL_RECORD + 64;
  // 6 + 64 + 296 + 72 = 438, which leaves the last 64 bytes of the 502 for the body record.
  std::size_t const body = TOOL_RECORD + 64 + 2 * 148 + 72;
  // Overwrites one 16-bit field of a fresh copy, so the length stays right and only the value can
  // be the reason for a rejection.
  auto with = [&valid](std::size_t offset, int value) {
    std::string changed = valid;
    changed.replace(offset, 2, toolwire::u16(value));
    return changed;
  };
  std::string claiming60000 = valid.substr(0, 100);
  // The count must be checked against the received length before players are read: 60000 of them
  // would take 8880000 bytes.
  claiming60000.replace(TOOL_RECORD + 62, 2, toolwire::u16(60000));
  struct Case {
    char const* what;
    std::string datagram;
  };
  // The cases down to the cut record fail on their length. The others have the full length and a
  // single enumeration or number outside its range.
  Case const cases[] = {
      {"60000 players in 100 bytes", claiming60000},
      {"two players, one byte short", valid.substr(0, valid.size() - 1)},
      {"header and skipped bytes only", valid.substr(0, 6)},
      {"header only", valid.substr(0, 4)},
      {"record cut in its fixed part", valid.substr(0, 50)},
      {"play mode 54", with(TOOL_RECORD + 4, 54)},
      {"play mode -1", with(TOOL_RECORD + 4, -1)},
      {"last kicker 25", with(TOOL_RECORD + 10, 25)},
      {"player id 25", with(firstPlayer, 25)},
      {"player id -1", with(firstPlayer, -1)},
      {"arm mode 3", with(firstPlayer + 26, 3)},
      {"attention 300", with(firstPlayer + 42, 300)},
      {"view width 3", with(firstPlayer + 46, 3)},
      {"view quality 2", with(firstPlayer + 48, 2)},
      {"body view width -2", with(body, -2)},
      {"body view quality 2", with(body + 2, 2)},
      {"focus side 3", with(body + 54, 3)},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.what);
    received(*link, c.datagram);
    Situation situation(0, 0, PLAY_ON);
    std::string const err = stderrOf([&] { situation = link->situationFromMessage(); });
    EXPECT_EQ(err, errorLine("situationFromMessage", "size = " + std::to_string(c.datagram.size()) +
                                                         " --> situation record invalid, ignored"));
    EXPECT_TRUE(isEmptySituation(situation));
  }
  // The limits themselves are fine; bytes beyond the record are not read.
  for (std::string const& datagram : {with(TOOL_RECORD + 4, UNDEF_PLAY_MODE), with(firstPlayer, UNDEF_PLAYER),
                                      with(body + 54, 0), valid + "trailing"}) {
    received(*link, datagram);
    Situation situation(0, 0, PLAY_ON);
    EXPECT_EQ(stderrOf([&] { situation = link->situationFromMessage(); }), "");
    // The step of the original shows that the record was really decoded and not just passed over
    // in silence.
    EXPECT_EQ(situation.simStep, 321);
  }
}

// The same kinds of input as above, now through the real socket, where an overlong datagram has to
// be cut to the buffer.
TEST_F(SituationMessageTest, TruncatedOverlongAndGarbledDatagramsFromTheTool) {
  std::unique_ptr<QorInterface> link = connectedLink(5);
  std::string const valid = asToolSituation(situationAtTool(*link, situationWith(22)));
  std::vector<std::string> datagrams = {std::string(), std::string(1, '\x05'), valid.substr(0, 3),
                                        valid.substr(0, 5), valid.substr(0, 8191), valid,
                                        FakeTool::message(qor::SITUATION, 7) + std::string(8188, '\xFF'),
                                        FakeTool::message(qor::SITUATION, 7) + std::string(9000, '\x7F'),
                                        FakeTool::message(qor::STEP_UPDATE, 7, {9}) + std::string(9000, '\x01')};
  for (std::string const& datagram : datagrams) {
    SCOPED_TRACE(datagram.size());
    ASSERT_TRUE(tool.send(datagram));
    timeval const wait = {2, 0};
    // An empty datagram counts as a message too: the wait succeeds and the received length is 0.
    ASSERT_TRUE(link->waitForMessageFromQor(wait));
    // Anything longer than the buffer is cut: the last entry has 6 + 9000 = 9006 bytes but is
    // recorded as qor::MAXMESG.
    EXPECT_EQ(link->receivedLength, static_cast<int>(std::min<std::size_t>(datagram.size(), qor::MAXMESG)));
    std::string err;
    err += stderrOf([&] {
      int const type = link->messageType(false);
      Situation const situation = link->situationFromMessage();
      // Of the whole list, only content equal to the intact datagram may give a situation, with
      // its 22 players.
      if (type != qor::SITUATION || datagram != valid) EXPECT_TRUE(isEmptySituation(situation));
      else EXPECT_EQ(situation.players.size(), 22u);
    });
  }
  // The last datagram was a step update with step 9. Its first six bytes are intact, so the step
  // counts although the rest was garbage and was cut.
  EXPECT_EQ(link->toolStep, 9);
}

// The readers take a byte buffer and its length and read nothing beyond: each
// datagram is given in a heap block of exactly its size.
TEST_F(SituationMessageTest, TheReadersStayInsideTheBytesTheyAreGiven) {
  std::unique_ptr<QorInterface> link = connectedLink(5);
  std::string const valid = asToolSituation(situationAtTool(*link, situationWith(2)));
  // A block of exactly the right size lets a memory checker see a read even one byte too far,
  // which a slice of a larger string would hide. Zero bytes are fine as well: new char[0] gives a
  // valid pointer that must not be read.
  auto exactCopy = [](std::string const& bytes) {
    std::unique_ptr<char[]> block(new char[bytes.size()]);
    std::copy(bytes.begin(), bytes.end(), block.get());
    return block;
  };
  // Runs through every prefix of the 502 bytes, from nothing up to the complete datagram.
  for (std::size_t length = 0; length <= valid.size(); ++length) {
    SCOPED_TRACE(length);
    std::unique_ptr<char[]> const block = exactCopy(valid.substr(0, length));
    qor::DatagramHead const head = qor::readDatagramHead(block.get(), length);
    // The header needs four bytes and the step two more. Below these lengths type and step are
    // reported as 0; the step 0xABCD is the pair put in by asToolSituation.
    EXPECT_EQ(head.hasHeader, length >= 4);
    EXPECT_EQ(head.hasStep, length >= 6);
    EXPECT_EQ(head.type, length >= 4 ? qor::SITUATION : 0);
    EXPECT_EQ(head.step, length >= 6 ? 0xABCDu : 0u);
    Situation situation(0, 0, PLAY_ON);
    qor::ToolSituation const read = qor::readToolSituation(block.get(), length, situation);
    // Two bytes are enough to recognise the type, so from then on a short datagram is an invalid
    // situation. With 0 or 1 byte it cannot be told to be one at all.
    qor::ToolSituation const expected = length < 2              ? qor::ToolSituation::NOT_A_SITUATION
                                        : length < valid.size() ? qor::ToolSituation::INVALID
                                                                : qor::ToolSituation::VALID;
    EXPECT_EQ(read, expected);
    if (read == qor::ToolSituation::VALID) {
      EXPECT_EQ(situation.players.size(), 2u);
    } else {
      EXPECT_TRUE(isEmptySituation(situation));
    }
  }
  Situation situation(0, 0, PLAY_ON);
  std::unique_ptr<char[]> const step = exactCopy(FakeTool::message(qor::STEP_UPDATE, 7, {9}));
  EXPECT_EQ(qor::readToolSituation(step.get(), 6, situation), qor::ToolSituation::NOT_A_SITUATION);
  // A null pointer is allowed together with length 0; the length has to be tested before any
  // access.
  EXPECT_EQ(qor::readToolSituation(nullptr, 0, situation), qor::ToolSituation::NOT_A_SITUATION);
  EXPECT_FALSE(qor::readDatagramHead(nullptr, 0).hasHeader);
}

// 3000 rounds in turn of random bytes, slightly damaged records and cut records. The test does not
// predict each result; it demands that decoding ends in an empty or a plausible situation.
TEST_F(SituationMessageTest, RandomToolInput) {
  std::unique_ptr<QorInterface> link = connectedLink(5);
  std::string const valid = asToolSituation(situationAtTool(*link, distinctiveSituation()));
  // The fixed seed makes a failing round come up again on the next run.
  std::mt19937 random(20080614);
  std::uniform_int_distribution<int> byte(0, 255);
  std::string garbage(qor::MAXMESG, '\0');
  std::string const err = stderrOf([&] {
    for (int round = 0; round < 3000; ++round) {
      std::string datagram;
      switch (round % 3) {
        case 0: {  // random bytes behind a plausible header
          std::size_t const length = std::uniform_int_distribution<std::size_t>(0, qor::MAXMESG)(random);
          for (std::size_t k = 0; k < length; ++k) garbage[k] = static_cast<char>(byte(random));
          // This case sees rounds 0, 3, 6 and so on, so even and odd alternate: half get the
          // situation type and half a random one.
          datagram = FakeTool::message(round % 2 == 0 ? qor::SITUATION : byte(random), 7) + garbage.substr(0, length);
          break;
        }
        case 1: {  // a valid record with a few bytes changed
          datagram = valid;
          for (int k = 0; k < 4; ++k) {
            // Starting at 4 spares the header, so the record is still taken for a situation. The
            // same byte may be hit twice or keep its value, so some of these stay valid.
            std::size_t const at = std::uniform_int_distribution<std::size_t>(4, valid.size() - 1)(random);
            datagram[at] = static_cast<char>(byte(random));
          }
          break;
        }
        default:  // a valid record cut anywhere
          // The upper bound is inclusive, so the uncut record can occur as well.
          datagram = valid.substr(0, std::uniform_int_distribution<std::size_t>(0, valid.size())(random));
          break;
      }
      // The header comes on top of up to MAXMESG random bytes, and received() copies without a
      // check.
      if (datagram.size() > qor::MAXMESG) datagram.resize(qor::MAXMESG);
      // The link is reused, so what an earlier random message may have left in this flag is
      // cleared first.
      link->quitReceived = false;
      received(*link, datagram);
      link->messageType(false);
      Situation const situation = link->situationFromMessage();
      // 54 players would need 6 + 200 + 54 * 148 = 8198 bytes, so a larger list could only come
      // from reading past the message. A failure here leaves just the lambda, not the test.
      ASSERT_TRUE(isEmptySituation(situation) || situation.players.size() <= 53u);
    }
  });
  // Proves that the damaged input really reached the rejecting branch.
  EXPECT_NE(err.find("situation record invalid, ignored"), std::string::npos);
}

// ------------------------------------------------------------------------- actions

TEST_F(SituationMessageTest, ActionsGoOutAsOneMessageAndStayInTheList) {
  std::unique_ptr<QorInterface> link = connectedLink(5);
  link->sendActions();  // an empty list sends nothing
  EXPECT_TRUE(toolHearsNothing());
  link->actions = {Action(DASH, 3, 100.0), Action(CHANGE_VIEW, 3, VIEW_WIDE, VIEW_HIGH), Action(UNDEF_ACTION, 3)};
  link->sendActions();
  std::optional<FakeTool::Datagram> sent = tool.waitForType(qor::ACTIONS, Millis(2000));
  ASSERT_TRUE(sent.has_value());
  // Type 0x24, agent 7, count 3. The dash is 00 00 with 100 as 00 64 and a second value of 0; the
  // change of view is 00 08 with its two arguments; the undefined action is its bare number 00 18.
  EXPECT_EQ(hex(sent->bytes), "00 24 00 07 00 03 00 00 00 64 00 00 00 08 00 02 00 01 00 18");
  // Sending does not clear the list, so the next call sends these three again along with whatever
  // is added.
  EXPECT_EQ(link->actions.size(), 3u);

  link->actions.push_back(Action(CHECK_BALL, 3));
  // An action type without an encoding of its own is reported but not dropped: the count rises to
  // 4 and the message ends with the bare type 00 0D.
  EXPECT_EQ(stderrOf([&] { link->sendActions(); }), errorLine("addAction", "Actiontype not implemented! Sorry!"));
  sent = tool.waitForType(qor::ACTIONS, Millis(2000));
  ASSERT_TRUE(sent.has_value());
  EXPECT_EQ(hex(sent->bytes.substr(4, 2)), "00 04");
  EXPECT_EQ(hex(sent->bytes.substr(sent->bytes.size() - 2)), "00 0D");

  link->actions.assign(1365, Action(DASH, 3, 10.0));  // 6 + 1365 * 6 = 8196 bytes
  EXPECT_EQ(stderrOf([&] { link->sendActions(); }),
            errorLine("sendActions", "size = 8196 --> die Situation kann nicht gesendet werden."));
  // One action fewer gives 6 + 1364 * 6 = 8190 bytes, which goes out. The refused list sent
  // nothing, so the datagram awaited next can only be this one.
  link->actions.assign(1364, Action(DASH, 3, 10.0));
  link->sendActions();
  sent = tool.waitForType(qor::ACTIONS, Millis(2000));
  ASSERT_TRUE(sent.has_value());
  EXPECT_EQ(sent->bytes.size(), 8190u);
}

TEST_F(SituationMessageTest, WithTheSettingOffOrBeforeConnectingNothingLeaves) {
  std::unique_ptr<QorInterface> unconnected = quietLink();
  unconnected->actions = {Action(DASH, 1, 50.0)};
  // Before a connection exists, both calls return without sending and without an error line.
  EXPECT_EQ(stderrOf([&] {
              unconnected->sendSituation(situationWith(22));
              unconnected->sendActions();
            }),
            "");
  std::unique_ptr<QorInterface> link = connectedLink(5);
  // Switched off after connecting, which shows that the setting is consulted when sending and not
  // only when the link is made.
  Configuration::instance()->qor = false;
  link->actions = {Action(DASH, 1, 50.0)};
  link->sendSituation(situationWith(3));
  link->sendActions();
  EXPECT_TRUE(toolHearsNothing());
}

}  // namespace
