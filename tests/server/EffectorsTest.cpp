/*
 * These tests drive Effectors through a ServerCommunicator against a FakeServer on the loopback
 * address and check replies, thrown texts, log lines and sent datagrams. In a scripted test, a
 * list of steps is started with runAsync before the handshake call, because that call waits for
 * the reply; script.get() then joins the two sides. A successful handshake changes both the link
 * (isPinned) and the Effectors (fieldEntered), so tests that loop over cases build a fresh server,
 * link and Effectors for each one. Captured stdout and stderr show how often something was sent or
 * refused.
 */
#include "server/Effectors.h"

#include "player/Configuration.h"
#include "server/Action.h"
#include "server/ServerCommunicator.h"
#include "support/FakeServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <regex>
#include <string>
#include <vector>

namespace {

using Channel = FakeServer::Channel;
using Millis = std::chrono::milliseconds;
using Step = FakeServer::Step;

// The text a call throws as a character string; "<nothing thrown>" otherwise.
std::string thrownText(std::function<void()> const& call) {
  // Effectors reports failure by throwing plain C strings, and only that type is caught here. An
  // exception of another type passes through and fails the test in GoogleTest instead of being
  // mistaken for "<nothing thrown>". The text is copied into a std::string on return.
  try {
    call();
  } catch (char const* text) {
    return text;
  }
  return "<nothing thrown>";
}

// Counts matches that don't overlap. The pattern is a regular expression, so callers must escape
// literal parentheses, as in "\\(init".
std::size_t countMatches(std::string const& text, std::string const& pattern) {
  // The iterators refer to this object while they walk the text, so it needs a name and must
  // outlive them; a temporary would not compile.
  std::regex const expression(pattern);
  return static_cast<std::size_t>(
      std::distance(std::sregex_iterator(text.begin(), text.end(), expression), std::sregex_iterator()));
}

// One script step that waits for a text starting with "(init " and then sends the reply. By
// default the reply comes from the Reply channel, not from the main port the init went to. Tests
// that care about the exact command replace 'expect' afterwards.
Step answer(std::string reply, Channel from = Channel::Reply) {
  return Step(TextMatch::prefix("(init "), std::move(reply), from);
}

// A fake server and a non-blocking link to its main port, as the Agent sets it up.
class EffectorsTest : public testing::Test {
 protected:
  // A fatal failure in SetUp keeps the test body from running, so no test goes on with a blocking
  // socket, on which waiting for a silent server could hang.
  void SetUp() override { ASSERT_TRUE(link.setSocketNonBlock(true)); }

  // Runs the handshake against a server that plays 'steps'.
  Effectors::initReplyStruct enter(std::vector<Step> steps, bool goalie = false) {
    // Order matters: the script must be running before initPlayer is called on this thread, and
    // script.get() comes after it because the script can finish only once the init has been sent.
    auto script = server.runAsync(std::move(steps));
    Effectors::initReplyStruct reply{};
    std::string const thrown = thrownText([&] { reply = effectors.initPlayer(5, "Velmora", 12, goalie); });
    EXPECT_TRUE(script.get());
    EXPECT_EQ(thrown, "<nothing thrown>");
    return reply;
  }

  // Keeps the order in which the server recorded the datagrams, so callers can compare whole
  // command sequences. It sees just what the server has already read; tests without a script call
  // drain() or waitFor() first.
  std::vector<std::string> textsOn(Channel channel) const {
    std::vector<std::string> texts;
    for (auto const& datagram : server.received()) {
      if (datagram.channel == channel) texts.push_back(datagram.text);
    }
    return texts;
  }

  // Declaration order is construction order: the link needs the server's port and the Effectors
  // need the link. Destruction runs the other way round.
  FakeServer server;
  ServerCommunicator link{"127.0.0.1", server.port()};
  Effectors effectors{link};
};

// The expected id is the uniform number plus 11, whatever the side: "r 7" gives 18 and "l 1" gives
// 12. The side letter sets only 'side', 0 for l and 1 for r.
TEST_F(EffectorsTest, InitReplyGivesSideIdAndPlayMode) {
  struct Case {
    std::string reply;
    int side;
    PLAYER_ID id;
    std::string playMode;
  };
  // The number follows C notation, so 010 is 8 and gives id 19, while 0xA is 10 and gives 21. The
  // last row shows that runs of blanks and tabs between the words are accepted, as is text after
  // the closing parenthesis.
  std::vector<Case> const cases = {
      {"(init r 7 before_kick_off)", 1, static_cast<PLAYER_ID>(18), "before_kick_off"},
      {"(init l 1 play_on)", 0, static_cast<PLAYER_ID>(12), "play_on"},
      {"(init l 11 kick_off_r)", 0, static_cast<PLAYER_ID>(22), "kick_off_r"},
      {"(init r 010 play_on)", 1, static_cast<PLAYER_ID>(19), "play_on"},  // C notation: octal
      {"(init r 0xA goal_l_1)", 1, static_cast<PLAYER_ID>(21), "goal_l_1"},
      {"(init  l\t2  play_on) trailing", 0, static_cast<PLAYER_ID>(13), "play_on"},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.reply);
    FakeServer caseServer;
    ServerCommunicator caseLink("127.0.0.1", caseServer.port());
    ASSERT_TRUE(caseLink.setSocketNonBlock(true));
    Effectors caseEffectors(caseLink);
    auto script = caseServer.runAsync({answer(c.reply)});
    Effectors::initReplyStruct reply{};
    EXPECT_EQ(thrownText([&] { reply = caseEffectors.initPlayer(5, "Velmora", 12, false); }),
              "<nothing thrown>");
    ASSERT_TRUE(script.get());
    EXPECT_EQ(reply.side, c.side);
    EXPECT_EQ(reply.id, c.id);
    EXPECT_EQ(reply.playMode, c.playMode);
    EXPECT_TRUE(caseEffectors.fieldEntered);
    EXPECT_TRUE(caseLink.isPinned());
  }
}

TEST_F(EffectorsTest, InitCommandText) {
  struct Case {
    std::string team;
    int version;
    bool goalie;
    std::string command;
  };
  std::vector<Case> const cases = {
      {"Velmora", 12, false, "(init Velmora (version 12))"},
      {"Foo", 12, true, "(init Foo (version 12)(goalie))"},
      {"T", 9, false, "(init T (version 9))"},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.command);
    FakeServer caseServer;
    ServerCommunicator caseLink("127.0.0.1", caseServer.port());
    ASSERT_TRUE(caseLink.setSocketNonBlock(true));
    Effectors caseEffectors(caseLink);
    Step step = answer("(init l 2 before_kick_off)");
    // Replaces the prefix match set by answer(), so that the step checks the complete command,
    // including the "(goalie)" that follows the version without a blank.
    step.expect = TextMatch::exact(c.command);
    auto script = caseServer.runAsync({step});
    EXPECT_EQ(thrownText([&] { caseEffectors.initPlayer(5, c.team, c.version, c.goalie); }),
              "<nothing thrown>");
    EXPECT_TRUE(script.get());
  }
}

TEST_F(EffectorsTest, RefusedOrMalformedInitReplyThrowsAndLeavesLinkUnpinned) {
  struct Case {
    std::string reply;
    std::string thrown;
  };
  // A reply that isn't understood comes back whole behind a fixed prefix and with a newline added,
  // whereas the refusals in the first three rows below are thrown exactly as received.
  auto const unexpected = [](std::string const& reply) { return "unexpected init reply: " + reply + "\n"; };
  // Valid numbers run from 1 to 11, so 0, 12, 99 and -3 are refused. 4294967299 is 2^32 + 3 and
  // would become a valid 3 if it were cut to 32 bits; the longer number does not fit 64 bits
  // either. The other rows break the side letter, the play mode or the closing parenthesis, and
  // the last one checks that a play mode of 1100 letters is refused and still quoted in full.
  std::vector<Case> const cases = {
      {"(error no_more_team_or_player_or_goalie)", "(error no_more_team_or_player_or_goalie)"},
      {"(error illegal_command_form) and more", "(error illegal_command_form) and more"},
      {"(can't reconnect)", "(can't reconnect)"},
      {"(init l 99 play_on)", unexpected("(init l 99 play_on)")},
      {"(init x 3 play_on)", unexpected("(init x 3 play_on)")},
      {"(see 0 ((b) 1 2))", unexpected("(see 0 ((b) 1 2))")},
      {"(init l 0 play_on)", unexpected("(init l 0 play_on)")},
      {"(init r 12 play_on)", unexpected("(init r 12 play_on)")},
      {"(init l -3 play_on)", unexpected("(init l -3 play_on)")},
      {"(init l 4294967299 play_on)", unexpected("(init l 4294967299 play_on)")},
      {"(init l 99999999999999999999999 play_on)", unexpected("(init l 99999999999999999999999 play_on)")},
      {"(init l 3 play_on", unexpected("(init l 3 play_on")},
      {"(init l 3 )", unexpected("(init l 3 )")},
      {"(init l three play_on)", unexpected("(init l three play_on)")},
      {"(init", unexpected("(init")},
      {"(init l 3 play-on)", unexpected("(init l 3 play-on)")},
      {"(init l 3 " + std::string(1100, 'a') + ")", unexpected("(init l 3 " + std::string(1100, 'a') + ")")},
  };
  for (Case const& c : cases) {
    // Only the start of the reply goes into the trace, since one case is over 1100 characters
    // long.
    SCOPED_TRACE(c.reply.substr(0, 60));
    FakeServer caseServer;
    ServerCommunicator caseLink("127.0.0.1", caseServer.port());
    ASSERT_TRUE(caseLink.setSocketNonBlock(true));
    Effectors caseEffectors(caseLink);
    auto script = caseServer.runAsync({answer(c.reply)});
    EXPECT_EQ(thrownText([&] { caseEffectors.initPlayer(5, "Velmora", 12, false); }), c.thrown);
    EXPECT_TRUE(script.get());
    // A failed handshake must leave no trace: the field doesn't count as entered and the link
    // isn't tied to the address that sent the bad reply.
    EXPECT_FALSE(caseEffectors.fieldEntered);
    EXPECT_FALSE(caseLink.isPinned());
  }
}

TEST_F(EffectorsTest, InitIsResentUntilTheServerAnswers) {
  // A step without a reply: the server takes the init and stays quiet, so the client has to send
  // again. Two of these before the answer force at least three sends.
  Step const silent(TextMatch::exact("(init Velmora (version 12))"));
  testing::internal::CaptureStdout();
  Effectors::initReplyStruct reply = enter({silent, silent, answer("(init r 7 before_kick_off)")});
  std::string const out = testing::internal::GetCapturedStdout();

  EXPECT_EQ(reply.id, static_cast<PLAYER_ID>(18));
  std::vector<std::string> const sent = textsOn(Channel::Main);
  // At least three, not exactly three, because another resend may go out before the answer is
  // read. The log check below therefore compares with the number actually sent.
  ASSERT_GE(sent.size(), 3u);
  for (std::string const& text : sent) EXPECT_EQ(text, "(init Velmora (version 12))");
  EXPECT_EQ(countMatches(out, ">> Effectors::connect: --> \\(init Velmora \\(version 12\\)\\)\n"), sent.size())
      << out;
  EXPECT_EQ(countMatches(out, "<< Effectors::connect: <-- "), 1u) << out;
  EXPECT_NE(out.find("<< Effectors::connect: <-- (init r 7 before_kick_off)\n"), std::string::npos) << out;
}

TEST_F(EffectorsTest, SilentServerTimesOutAfterAboutTenTries) {
  testing::internal::CaptureStdout();
  std::string const thrown = thrownText([&] { effectors.connectWithString("(init Velmora (version 12))", 1); });
  std::string const out = testing::internal::GetCapturedStdout();
  // No script reads the socket in this test, so the waiting datagrams must be collected before
  // textsOn() can see them.
  server.drain();

  EXPECT_EQ(thrown, "Server didn't respond\n");
  std::vector<std::string> const sent = textsOn(Channel::Main);
  // One try per 100 ms for a second; a loaded machine may manage fewer.
  EXPECT_GE(sent.size(), 5u);
  // One second at 100 ms per try makes ten sends; eleven leaves room for one more at the edge of
  // the interval.
  EXPECT_LE(sent.size(), 11u);
  EXPECT_EQ(countMatches(out, ">> Effectors::connect: --> "), sent.size()) << out;
  // The reply line is printed on a timeout too, with nothing after the arrow.
  EXPECT_NE(out.find("<< Effectors::connect: <-- \n"), std::string::npos) << out;
}

// With a timeout of 0 or less the time is up before the first try. The call still prints the empty
// reply line and throws the same text as a real timeout, but the server gets no datagram.
TEST_F(EffectorsTest, NoTimeLeftSendsNothing) {
  for (int timeout : {0, -1}) {
    SCOPED_TRACE(timeout);
    testing::internal::CaptureStdout();
    EXPECT_EQ(thrownText([&] { effectors.connectWithString("(init Velmora (version 12))", timeout); }),
              "Server didn't respond\n");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "<< Effectors::connect: <-- \n");
  }
  EXPECT_EQ(server.drain(), 0u);
}

// With the socket closed the first sendto fails. The single errno line shows that a failed send
// isn't retried, unlike a missing answer, and the thrown text differs from the timeout text.
TEST_F(EffectorsTest, FailedSendEndsTheHandshake) {
  link.closeConnection();
  testing::internal::CaptureStderr();
  EXPECT_EQ(thrownText([&] { effectors.initPlayer(5, "Velmora", 12, false); }), "connect to server failed\n");
  EXPECT_EQ(countMatches(testing::internal::GetCapturedStderr(), "sendto --> errno = "), 1u);
}

TEST_F(EffectorsTest, ForeignHostCannotAnswerTheInit) {
  // The first step sends a well-formed reply from a different channel; if it were taken, the
  // result would be side 0 and id 14. Side 1 and id 18 can come only from the second step, which
  // is reached because the client keeps resending its init.
  Effectors::initReplyStruct reply =
      enter({answer("(init l 3 play_on)", Channel::Attacker), answer("(init r 7 before_kick_off)")});
  EXPECT_EQ(reply.side, 1);
  EXPECT_EQ(reply.id, static_cast<PLAYER_ID>(18));
  EXPECT_EQ(reply.playMode, "before_kick_off");
}

TEST_F(EffectorsTest, CommandsAfterTheHandshakeGoToTheReplySocketOnly) {
  enter({answer("(init r 7 before_kick_off)")});
  EXPECT_TRUE(effectors.sendCommand(Action(EAR, 0, false, OPPONENT_TEAM, false)));
  EXPECT_TRUE(effectors.sendCommand(Action(CLANG, 0, 7, 8)));
  EXPECT_TRUE(effectors.leaveField());
  // "(bye)" is the last of the three commands, so waiting for it lets the earlier ones arrive
  // before the lists are compared.
  ASSERT_TRUE(server.waitFor(TextMatch::exact("(bye)"), Millis(3000)).has_value());

  std::vector<std::string> const expected = {"(ear (off opp p))", "(clang (ver 7 8))", "(bye)"};
  EXPECT_EQ(textsOn(Channel::Reply), expected);
  for (std::string const& text : textsOn(Channel::Main)) EXPECT_EQ(text, "(init Velmora (version 12))");
}

TEST_F(EffectorsTest, SecondInitIsRefused) {
  enter({answer("(init l 4 before_kick_off)")});
  testing::internal::CaptureStderr();
  // No script runs for this call, so it has to return without the server's help. It doesn't throw;
  // it gives the neutral reply of side 2, UNDEF_PLAYER and an empty play mode, and the first entry
  // stays valid.
  Effectors::initReplyStruct again = effectors.initPlayer(5, "Velmora", 12, false);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "EE Field already entered. Ignoring command.\n");
  EXPECT_EQ(again.side, 2);
  EXPECT_EQ(again.id, UNDEF_PLAYER);
  EXPECT_EQ(again.playMode, "");
  EXPECT_TRUE(effectors.fieldEntered);
}

TEST_F(EffectorsTest, LeaveFieldOnlyOncePerEntry) {
  testing::internal::CaptureStderr();
  EXPECT_FALSE(effectors.leaveField());
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "WW Field not entered. Ignoring command.\n");

  enter({answer("(init l 4 before_kick_off)")});
  EXPECT_TRUE(effectors.leaveField());
  EXPECT_FALSE(effectors.fieldEntered);
  testing::internal::CaptureStderr();
  EXPECT_FALSE(effectors.leaveField());
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "WW Field not entered. Ignoring command.\n");

  ASSERT_TRUE(server.waitFor(TextMatch::exact("(bye)"), Millis(3000)).has_value());
  server.drain();
  // Three calls to leaveField() leave exactly one "(bye)" on the wire: the one before the entry
  // and the repeated one were refused before sending.
  std::vector<std::string> const byes = textsOn(Channel::Reply);
  EXPECT_EQ(byes, std::vector<std::string>{"(bye)"});
}

TEST_F(EffectorsTest, SendCommandSkipsEmptyTextsAndReportsFailedSends) {
  testing::internal::CaptureStderr();
  // A default Action yields no text. The result is false as for a failed send, but without an
  // error line and without a datagram.
  EXPECT_FALSE(effectors.sendCommand(Action()));
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(server.drain(), 0u);

  EXPECT_TRUE(effectors.sendCommand(Action(DASH, 3, 100.0)));
  auto dash = server.next(Millis(3000));
  ASSERT_TRUE(dash.has_value());
  // The terminating zero byte is sent as well: ten characters plus one make 11. The explicit
  // length is needed because a string built from the literal alone would stop at that zero.
  EXPECT_EQ(dash->bytes, std::string("(dash 100)\0", 11));

  link.closeConnection();
  testing::internal::CaptureStderr();
  EXPECT_FALSE(effectors.sendCommand(Action(TURN, 3, 30.0)));
  std::string const errors = testing::internal::GetCapturedStderr();
  EXPECT_EQ(countMatches(errors, "function\\(sendCommand\\) : Error sending action\n"), 1u) << errors;
}

TEST_F(EffectorsTest, CoachHandshake) {
  struct Case {
    std::string reply;
    std::string thrown;
    int playingSide;
  };
  std::vector<Case> const cases = {
      {"(init l ok)", "<nothing thrown>", 0},
      {"(init r ok)", "<nothing thrown>", 1},
      {"(error no_such_team)", "(error no_such_team)", 2},
      {"(init l 3 play_on)", "unexpected init reply: (init l 3 play_on)\n", 2},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.reply);
    // The configuration is a singleton shared by the cases. Setting the side to 2 first makes it
    // visible that a refused handshake leaves it alone, while "l" and "r" turn it into 0 and 1.
    Configuration::instance()->playingSide = 2;
    FakeServer caseServer;
    ServerCommunicator caseLink("127.0.0.1", caseServer.port());
    ASSERT_TRUE(caseLink.setSocketNonBlock(true));
    Effectors caseEffectors(caseLink);
    Step step = answer(c.reply);
    step.expect = TextMatch::exact("(init Velmora Trainer (version 12))");
    auto script = caseServer.runAsync({step});
    // Stays false when initCoach throws, because the assignment in the lambda is then not reached.
    bool entered = false;
    EXPECT_EQ(thrownText([&] { entered = caseEffectors.initCoach(5, "Velmora", "Trainer", 12); }), c.thrown);
    EXPECT_TRUE(script.get());
    EXPECT_EQ(entered, c.thrown == "<nothing thrown>");
    EXPECT_EQ(caseEffectors.fieldEntered, entered);
    EXPECT_EQ(caseLink.isPinned(), entered);
    EXPECT_EQ(Configuration::instance()->playingSide, c.playingSide);
  }
  // Puts the neutral side back for tests that run later in the same process.
  Configuration::instance()->playingSide = 2;
}

TEST(EffectorsLifetimeTest, EffectorsOutliveTheirLink) {
  auto link = std::make_unique<ServerCommunicator>("127.0.0.1", 6000);
  // Effectors works on the caller's link and doesn't own it. Since the link is destroyed first
  // here, the Effectors destructor must not touch it; the test passes by getting to its end
  // without a crash.
  auto effectors = std::make_unique<Effectors>(*link);
  link.reset();  // the Agent deletes the link first
  effectors.reset();
  SUCCEED();
}

}  // namespace
