// The coach's server link and command side against a scripted server on the
// loopback interface: handshakes, refused replies, the peer rule, the receive
// time-out and the datagram size.
#include "CoachTestSupport.h"

#include "coach/Action.h"
#include "coach/Communicator.h"
#include "coach/Configuration.h"
#include "coach/Effectors.h"
#include "coach/Globals.h"
#include "coach/WorldModel.h"
#include "support/ErrorOutput.h"
#include "support/FakeServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using Channel = FakeServer::Channel;
using Millis = std::chrono::milliseconds;
using Step = FakeServer::Step;

// The two blanks enclose the place of the coach name. LeftSideAndCoachName fills it with
// "Trainerin"; here nothing stands between them, and both blanks are still sent.
std::string const INIT_TEXT = "(init Velmora  (version 12))";

// Every test owns a scripted server and a real link to it. The server plays two roles towards the
// link: the handshake text arrives on its main port, while an accepted answer comes from the Reply
// port and moves all later traffic there. A test therefore tells handshake datagrams from commands
// by their channel.
class CoachLinkTest : public CoachTest {
protected:
  // The order matters: the server comes first because its port goes into the configuration, the
  // communicator is built from that configuration, and the effectors work on the communicator.
  // Tests that loop over cases call this again to get an unused server and link.
  void SetUp() override {
    CoachTest::SetUp();
    server = std::make_unique<FakeServer>();
    server->requireNul = false;
    globalConf.host = "127.0.0.1";
    globalConf.olcoach_port = server->port();
    // SilentServer overwrites this after the link is built and still gets the new limit, so the
    // value is read during the handshake and not fixed at construction.
    globalConf.communicationTimeout = 2;
    communicator = std::make_unique<Communicator>(globalConf.host, globalConf.olcoach_port);
    effectors = std::make_unique<Effectors>(*communicator);
  }

  // Runs the handshake while the server plays its script; returns the thrown
  // text ("" when none) and leaves the standard output in 'out'.
  std::string handshake(std::vector<Step> const& steps, bool reconnect = false) {
    // The script must run beside the handshake: the call below blocks until an answer arrives, and
    // the answers come from this script.
    std::future<testing::AssertionResult> script = server->runAsync(steps);
    std::string thrown;
    testing::internal::CaptureStdout();
    try {
      if (reconnect) {
        effectors->reenterField();
      } else {
        effectors->enterField();
      }
    } catch (char const* text) {
      // The link throws plain C strings. They are caught here so that the capture below is still
      // ended; another exception type would leave the helper.
      thrown = text;
    }
    out = testing::internal::GetCapturedStdout();
    // Waits for the script to end, so that no server step is still running when the caller looks
    // at the received datagrams, and reports a step that did not match.
    EXPECT_TRUE(script.get());
    return thrown;
  }

  // Returns what has arrived on one channel since the server was created, not since the last call.
  // Draining first picks up datagrams that came in after the script had ended.
  std::vector<std::string> bytesOn(Channel channel) {
    server->drain();
    std::vector<std::string> bytes;
    for (auto const& datagram : server->received()) {
      if (datagram.channel == channel) bytes.push_back(datagram.bytes);
    }
    return bytes;
  }

  // Members are destroyed in reverse order, so the effectors go before the communicator they use,
  // and the server goes after both.
  std::unique_ptr<FakeServer> server;
  std::unique_ptr<Communicator> communicator;
  std::unique_ptr<Effectors> effectors;
  std::string out;
};

TEST_F(CoachLinkTest, InitHandshakeRepeatsUntilTheReplyAndPinsItsSender) {
  TextMatch const init = TextMatch::exact(INIT_TEXT);
  // The first two steps give no answer, which forces the client to repeat its text; the third
  // answers from the Reply port.
  EXPECT_EQ(handshake({Step(init), Step(init), Step(init, "(init r ok)", Channel::Reply)}), "");
  EXPECT_TRUE(effectors->fieldEntered);
  // The side is 0 for "l" and 1 for "r"; it stays 2 as long as no reply has been accepted.
  EXPECT_EQ(globalConf.playingSide, 1);
  std::vector<std::string> const sent = bytesOn(Channel::Main);
  // The number of repeats depends on timing, so a range is accepted. The printed lines below must
  // match the real number exactly, one per datagram.
  EXPECT_GE(sent.size(), 2u);
  EXPECT_LE(sent.size(), 4u);
  // The datagram carries a terminating zero byte that the printed line does not show.
  for (std::string const& bytes : sent) EXPECT_EQ(bytes, INIT_TEXT + '\0');
  EXPECT_EQ(countOf(out, "--> " + INIT_TEXT + "\n"), sent.size()) << out;
  // 16 is the length of the expected line with its line feed: 4 for the arrow and blank, 11 for
  // the reply, 1 for the end. The reply must be the last thing printed.
  EXPECT_EQ(out.substr(out.size() - 16), "<-- (init r ok)\n");

  // Commands now go to the reply's port.
  effectors->sendCommand(Action(DONE, 0));
  ASSERT_TRUE(server->waitFor(TextMatch::exact("(done)"), Millis(3000)));
  // The explicit length 7 keeps the zero byte after the 6 visible characters; without it the
  // string would end before that byte.
  EXPECT_EQ(bytesOn(Channel::Reply), std::vector<std::string>{std::string("(done)\0", 7)});
}

TEST_F(CoachLinkTest, LeftSideAndCoachName) {
  // Set after the effectors exist, so the name has to be read when the init text is composed.
  globalConf.coachName = "Trainerin";
  EXPECT_EQ(handshake({Step(TextMatch::exact("(init Velmora Trainerin (version 12))"), "(init l ok)", Channel::Reply)}),
            "");
  EXPECT_EQ(globalConf.playingSide, 0);
}

// A closed "(error ...)" is thrown unchanged, even with an empty reason. Whatever else is not
// exactly an init reply for side l or r gets the "unexpected" prefix, including a valid reply with
// text after it and an error without its closing bracket.
TEST_F(CoachLinkTest, RefusedAndUnexpectedRepliesAreThrown) {
  struct Case {
    std::string reply;
    std::string thrown;
  } const cases[] = {
      {"(error no_more_team_or_player_or_goalie)", "(error no_more_team_or_player_or_goalie)"},
      {"(error )", "(error )"},
      {"(init x ok)", "unexpected init reply: (init x ok)"},
      {"(init l ok) more", "unexpected init reply: (init l ok) more"},
      {"(init l 3 before_kick_off)", "unexpected init reply: (init l 3 before_kick_off)"},
      {"(error", "unexpected init reply: (error"},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.reply);
    // The reset has to come before SetUp, which writes the new server's port and the time-out into
    // the same configuration.
    resetCoachGlobals();
    SetUp();
    EXPECT_EQ(handshake({Step(TextMatch::any(), c.reply, Channel::Reply)}), c.thrown);
    EXPECT_FALSE(effectors->fieldEntered);
    EXPECT_EQ(globalConf.playingSide, 2);
    // The reply is printed before it is judged, so a refused one can be found in the output too.
    EXPECT_NE(out.find("<-- " + c.reply + "\n"), std::string::npos) << out;
  }
}

TEST_F(CoachLinkTest, SilentServer) {
  globalConf.communicationTimeout = 1;
  EXPECT_EQ(handshake({}), "Server didn't respond");
  EXPECT_GE(bytesOn(Channel::Main).size(), 1u);
  // The last five characters are an arrow line with nothing after the blank: running out of time
  // is printed like an empty reply.
  EXPECT_EQ(out.substr(out.size() - 5), "<-- \n");
  globalConf.communicationTimeout = 0;
  // Late datagrams of the first attempt must be counted now; otherwise they would look as if the
  // second attempt had sent them.
  server->drain();
  std::size_t const before = server->received().size();
  EXPECT_EQ(handshake({}), "Server didn't respond");
  EXPECT_EQ(bytesOn(Channel::Main).size(), before);  // no time: nothing sent
}

TEST_F(CoachLinkTest, ReconnectHandshake) {
  globalConf.uniformNumber = 3;
  // Length 20 is 19 visible characters plus one zero byte that belongs to the text itself. Sending
  // appends another, so the datagram ends in two zero bytes, and the printed line contains the
  // inner one.
  std::string const text = std::string("(reconnect Velmora)\0", 20);
  EXPECT_EQ(handshake({Step(TextMatch::exact(text), "(reconnect l play_on)", Channel::Reply)}, true), "");
  EXPECT_EQ(globalConf.playingSide, 0);
  EXPECT_EQ(globalConf.playModeWord, "play_on");
  // Own player ids follow the eleven opponents: uniform number 3 gives 11 + 3 = 14.
  EXPECT_EQ(globalConf.ownPlayerId, 14);
  EXPECT_EQ(bytesOn(Channel::Main).front(), text + '\0');
  EXPECT_NE(out.find("--> " + text + "\n"), std::string::npos);

  struct Case {
    std::string reply;
    std::string thrown;
    std::string word;
    int side;
  } const cases[] = {
      {"(can't reconnect)", "(can't reconnect)", "before_kick_off", 2},
      {"(error no_such_team_or_already_have_coach)", "(error no_such_team_or_already_have_coach)", "before_kick_off", 2},
      {"(reconnect r kick_off_l extra)", "", "kick_off_l", 1},
      {"(reconnect r)", "", "before_kick_off", 1},
      {"(reconnect x play_on)", "unexpected init reply: (reconnect x play_on)", "before_kick_off", 2},
      {"(init l ok)", "unexpected init reply: (init l ok)", "before_kick_off", 2},
  };
  // Reconnect replies are read more loosely than init replies: a missing play mode leaves
  // "before_kick_off" in place and words after the mode are ignored. An unknown side is still
  // refused, and so is an init reply.
  for (Case const& c : cases) {
    SCOPED_TRACE(c.reply);
    resetCoachGlobals();
    SetUp();
    EXPECT_EQ(handshake({Step(TextMatch::any(), c.reply, Channel::Reply)}, true), c.thrown);
    EXPECT_EQ(globalConf.playModeWord, c.word);
    EXPECT_EQ(globalConf.playingSide, c.side);
    EXPECT_EQ(globalConf.ownPlayerId, UNDEF_PLAYER);  // no uniform number
  }
}

TEST_F(CoachLinkTest, ForeignSendersCannotTakeOverTheLink) {
  std::string const attacker = "127.0.0.2:" + std::to_string(server->port(Channel::Attacker));
  TextMatch const init = TextMatch::exact(INIT_TEXT);
  // An answer from another host before the real one is not taken.
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  // The helper cannot be used here, because the test has to act between two server steps while the
  // handshake is waiting.
  std::thread handshakeThread([this] { effectors->enterField(); });
  EXPECT_TRUE(server->run({Step(init), Step(init)}));
  // This answer names side l and the real one side r, so the side checked below shows which of the
  // two was taken.
  server->send("(init l ok)", Channel::Attacker);
  EXPECT_TRUE(server->run({Step(init, "(init r ok)", Channel::Reply)}));
  // The join must precede the end of the captures and the check of the configuration, both of
  // which the thread still writes to.
  handshakeThread.join();
  out = testing::internal::GetCapturedStdout();
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(globalConf.playingSide, 1);
  EXPECT_EQ(err, "Communicator::getNextMessage --> datagram from unexpected sender " + attacker + " dropped\n");

  // After the reply: the server host's other ports and other hosts are dropped, each reported once.
  std::string const main = "127.0.0.1:" + std::to_string(server->port());
  // All four datagrams are queued before the single read, which has to pass over three of them to
  // reach the one from the Reply port.
  server->send("(hear 50 referee time_over)", Channel::Main);
  server->send("(hear 50 referee time_over)", Channel::Attacker);
  server->send("(hear 51 referee time_over)", Channel::Main);
  server->send("(ok eye on)", Channel::Reply);
  err = stderrOf([&] { EXPECT_EQ(communicator->getNextMessage(), "(ok eye on)"); });
  // One line for three dropped datagrams: the other host was already reported during the
  // handshake, and the second datagram from the main port repeats a known sender.
  EXPECT_EQ(err, "Communicator::getNextMessage --> datagram from unexpected sender " + main + " dropped\n");
  effectors->sendCommand(Action(DONE, 1));
  ASSERT_TRUE(server->waitFor(TextMatch::exact("(done)"), Millis(3000)));
  EXPECT_EQ(bytesOn(Channel::Attacker), std::vector<std::string>{});
  EXPECT_EQ(bytesOn(Channel::Reply), std::vector<std::string>{std::string("(done)\0", 7)});
}

TEST_F(CoachLinkTest, BlockingReceiveEndsAfterTheTimeOut) {
  EXPECT_EQ(handshake({Step(TextMatch::any(), "(init l ok)", Channel::Reply)}), "");
  communicator->setReceiveTimeout(1);
  server->send("(think)", Channel::Reply);
  EXPECT_EQ(communicator->getNextMessage(), "(think)");
  EXPECT_FALSE(communicator->timedOut());
  // Foreign datagrams are no news from the server.
  server->send("(think)", Channel::Main);
  std::string const err = stderrOf([&] { EXPECT_EQ(communicator->getNextMessage(), ""); });
  // The dropped datagram neither ends the wait nor counts as a message, so the call returns an
  // empty string and marks the time-out.
  EXPECT_TRUE(communicator->timedOut());
  EXPECT_NE(err.find("dropped"), std::string::npos);
}

TEST_F(CoachLinkTest, LargestDatagramsAreTakenWhole) {
  EXPECT_EQ(handshake({Step(TextMatch::any(), "(init l ok)", Channel::Reply)}), "");
  communicator->setReceiveTimeout(2);
  server->sendRaw(std::string(16384, 'a'), Channel::Reply);
  EXPECT_EQ(communicator->getNextMessage(), std::string(16384, 'a'));
  // A datagram above 16384 bytes is cut there. The remaining 3616 bytes are lost and do not show
  // up in the next read, which returns the following datagram.
  server->sendRaw(std::string(20000, 'b'), Channel::Reply);
  EXPECT_EQ(communicator->getNextMessage(), std::string(16384, 'b'));
  // A message ends at its first zero byte, so the two characters behind it are not returned.
  server->sendRaw(std::string("ab\0cd", 5), Channel::Reply);
  EXPECT_EQ(communicator->getNextMessage(), "ab");
}

TEST_F(CoachLinkTest, EnteringAndLeavingOnce) {
  EXPECT_EQ(handshake({Step(TextMatch::any(), "(init l ok)", Channel::Reply)}), "");
  EXPECT_EQ(stderrOf([&] { EXPECT_FALSE(effectors->enterField()); }), "Field already entered. Ignoring command.\n");
  // Both ways of entering share one state: after a successful init a reconnect is refused as well,
  // with the same text.
  EXPECT_EQ(stderrOf([&] { EXPECT_FALSE(effectors->reenterField()); }), "Field already entered. Ignoring command.\n");
  EXPECT_TRUE(effectors->leaveField());
  EXPECT_EQ(stderrOf([&] { EXPECT_FALSE(effectors->leaveField()); }), "Field not entered. Ignoring command.\n");
  ASSERT_TRUE(server->waitFor(TextMatch::exact("(bye)"), Millis(3000)));
  // A single "(bye)" on this channel shows that the refused calls above sent no datagram there.
  EXPECT_EQ(bytesOn(Channel::Reply), std::vector<std::string>{std::string("(bye)\0", 6)});
}

TEST_F(CoachLinkTest, SentCommandsAreRegisteredWithTheWorldModel) {
  EXPECT_EQ(handshake({Step(TextMatch::any(), "(init l ok)", Channel::Reply)}), "");
  // Any value but 0 will do: a registered say command sets it back to 0, which makes the
  // registration visible.
  globalWorldModel.cyclesSinceSay = 5;
  // The undefined action leaves no datagram; the list below holds just the two commands after it.
  effectors->sendCommand(Action(UNDEF_ACTION, 1));
  effectors->sendCommand(Action(SAY_FREEFORM, 1, std::string("x")));
  // Player id 13 is sent as uniform number 2, that is 13 - 11, followed by the type 4. This text
  // ends in two zero bytes, hence length 26 for 24 visible characters, while the say text has one.
  effectors->sendCommand(Action(CHANGE_PLAYER_TYPE, 1, static_cast<PLAYER_ID>(13), 4));
  ASSERT_TRUE(server->waitFor(TextMatch::prefix("(change_player_type"), Millis(3000)));
  EXPECT_EQ(globalWorldModel.cyclesSinceSay, 0);
  EXPECT_EQ(bytesOn(Channel::Reply), (std::vector<std::string>{std::string("(say (freeform \"x\"))\0", 21),
                                                               std::string("(change_player_type 2 4)\0\0", 26)}));

  // A link without a socket reports the failed send and registers nothing.
  communicator->closeConnection();
  globalWorldModel.cyclesSinceSay = 5;
  std::string const err = stderrOf([&] { effectors->sendCommand(Action(SAY_FREEFORM, 1, std::string("x"))); });
  EXPECT_EQ(err, "Error: Bad file descriptor in send(...)\nEffectors::sendCommand --> Error sending action\n");
  // Registration follows a successful send. After the failed one the counter keeps its 5, so the
  // world model does not believe that something was said.
  EXPECT_EQ(globalWorldModel.cyclesSinceSay, 5);
}

}  // namespace
