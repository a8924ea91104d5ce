// QorInterface: drawings in their single, stored and list forms.
#include "player/Configuration.h"
#include "tests/debugtool/DebugLinkTestSupport.h"

#include <functional>
#include <limits>

namespace {

using toolwire::hex;

qor::colorStruct const RED{255, 0, 0};
qor::colorStruct const BLUE{0, 0, 255};

// Offers two ways to read what was drawn: one datagram where a test expects exactly one, or the
// whole series where the number of datagrams is itself being tested.
class DrawingMessageTest : public DebugLinkTest {
protected:
  // An empty result means that nothing came within two seconds, and it then fails the caller's
  // comparison of bytes or size.
  std::string oneAtTool() {
    std::optional<FakeTool::Datagram> datagram = tool.next(Millis(2000));
    return datagram ? datagram->bytes : std::string();
  }
  std::vector<std::string> allAtTool() {
    // Collects until the tool has heard nothing for 300 ms, so a call lasts at least that long
    // even when no datagram arrives.
    std::vector<std::string> datagrams;
    while (std::optional<FakeTool::Datagram> d = tool.next(Millis(300))) datagrams.push_back(d->bytes);
    return datagrams;
  }
};

TEST_F(DrawingMessageTest, APointInRed) {
  std::unique_ptr<QorInterface> link = connectedLink(7);
  link->sendPoint(Vector(1.0, 2.0), RED, 1.0, 0);
  // Type 10, agent 7 and step 7 come first, then red, green and blue with two bytes each.
  // Coordinates are fixed-point numbers with 16 bits before and 16 after the point, so 1.0 is 00
  // 01 00 00.
  EXPECT_EQ(hex(oneAtTool()), "00 0A 00 07 00 07 00 FF 00 00 00 00 00 01 00 00 00 02 00 00");
}

TEST_F(DrawingMessageTest, ColoursBlendWithTheFieldGreen) {
  std::unique_ptr<QorInterface> link = connectedLink(7);
  double const nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    double opacity;
    char const* rgb;
  };
  // Opacity weighs the colour against a green of 154 (0x9A). At 0.5 red gives 127.5, sent as 128
  // (0x80), and green gives 77 (0x4D). NaN and 1e30 are not limited to the range from 0 to 1 but
  // yield zeros.
  for (Case const c : {Case{1.0, "00 FF 00 00 00 00"}, Case{0.0, "00 00 00 9A 00 00"},
                       Case{0.5, "00 80 00 4D 00 00"}, Case{nan, "00 00 00 00 00 00"},
                       Case{1e30, "00 00 00 00 00 00"}}) {
    link->sendPoint(Vector(0.0, 0.0), RED, c.opacity, 0);
    // Skips type, agent and step, two bytes each, and compares the six colour bytes.
    EXPECT_EQ(hex(oneAtTool().substr(6, 6)), c.rgb) << c.opacity;
  }
}

TEST_F(DrawingMessageTest, EverySingleAndStoredFigure) {
  std::unique_ptr<QorInterface> link = connectedLink(3);
  Vector const p(1.0, 2.0);
  Vector const q(-3.0, 4.0);
  struct Case {
    char const* name;
    int type;
    std::function<void(QorInterface&)> send;
    std::function<void(QorInterface&)> store;
    std::string geometry;  // the FX32 fields in hex
  };
  // Negative values use two's complement, so -3.0 is FF FD 00 00.
  std::string const fx1 = "00 01 00 00", fx2 = "00 02 00 00", fxm3 = "FF FD 00 00", fx4 = "00 04 00 00",
                    fx5 = "00 05 00 00", fx10 = "00 0A 00 00", fx20 = "00 14 00 00";
  // Each figure is called with offset 1 on a link at step 3, which makes the step field 4. Full
  // opacity keeps the blue unblended, so the cases differ just in type and geometry.
  std::vector<Case> const cases = {
      {"point", 10, [&](QorInterface& l) { l.sendPoint(p, BLUE, 1.0, 1); },
       [&](QorInterface& l) { l.storePoint(p, BLUE, 1.0, 1); }, fx1 + " " + fx2},
      {"line", 12, [&](QorInterface& l) { l.sendLine(p, q, BLUE, 1.0, 1); },
       [&](QorInterface& l) { l.storeLine(p, q, BLUE, 1.0, 1); }, fx1 + " " + fx2 + " " + fxm3 + " " + fx4},
      {"circle", 14, [&](QorInterface& l) { l.sendCircle(p, 5.0, BLUE, 1.0, 1); },
       [&](QorInterface& l) { l.storeCircle(p, 5.0, BLUE, 1.0, 1); }, fx1 + " " + fx2 + " " + fx5},
      // The arc takes its angles first and writes its radius first.
      {"circle arc", 16, [&](QorInterface& l) { l.sendCircleArc(p, 10.0, 20.0, 5.0, BLUE, 1.0, 1); },
       [&](QorInterface& l) { l.storeCircleArc(p, 10.0, 20.0, 5.0, BLUE, 1.0, 1); },
       fx1 + " " + fx2 + " " + fx5 + " " + fx10 + " " + fx20},
      {"rectangle", 18, [&](QorInterface& l) { l.sendRectangle(p, q, BLUE, 1.0, 1); },
       [&](QorInterface& l) { l.storeRectangle(p, q, BLUE, 1.0, 1); }, fx1 + " " + fx2 + " " + fxm3 + " " + fx4},
      {"cross", 20, [&](QorInterface& l) { l.sendCross(p, 5.0, BLUE, 1.0, 1); },
       [&](QorInterface& l) { l.storeCross(p, 5.0, BLUE, 1.0, 1); }, fx1 + " " + fx2 + " " + fx5},
      {"plus", 22, [&](QorInterface& l) { l.sendPlus(p, 5.0, BLUE, 1.0, 1); },
       [&](QorInterface& l) { l.storePlus(p, 5.0, BLUE, 1.0, 1); }, fx1 + " " + fx2 + " " + fx5},
      {"arrow", 24, [&](QorInterface& l) { l.sendArrow(p, q, BLUE, 1.0, 1); },
       [&](QorInterface& l) { l.storeArrow(p, q, BLUE, 1.0, 1); }, fx1 + " " + fx2 + " " + fxm3 + " " + fx4},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.name);
    // The single form carries the agent number after the type. The stored form leaves it out,
    // because the buffer datagram names the agent once for all its drawings.
    std::string const head = hex(toolwire::u16(c.type)) + " 00 07 00 04 00 00 00 00 00 FF ";
    c.send(*link);
    EXPECT_EQ(hex(oneAtTool()), head + c.geometry);
    c.store(*link);
    ASSERT_EQ(link->storedDrawings.size(), 1u);
    EXPECT_EQ(hex(link->storedDrawings.back()), hex(toolwire::u16(c.type)) + " 00 04 00 00 00 00 00 FF " + c.geometry);
    link->sendBuffer();
    // Type 0x23, agent 7 and a count of 1 come before the stored bytes, which follow unchanged.
    EXPECT_EQ(hex(oneAtTool()), "00 23 00 07 00 01 " + hex(toolwire::u16(c.type)) + " 00 04 00 00 00 00 00 FF " +
                                    c.geometry);
    // Sending must empty the store, or the next case would find two drawings where it expects one.
    EXPECT_TRUE(link->storedDrawings.empty());
  }
}

TEST_F(DrawingMessageTest, StepFieldIsTheToolsStepPlusTheOffset) {
  std::unique_ptr<QorInterface> link = quietLink();
  // The step counts as a plain number even before the tool has given one: -1 + 2 = 1.
  link->toolStep = -1;
  link->storePoint(Vector(0.0, 0.0), RED, 1.0, 2);
  EXPECT_EQ(hex(link->storedDrawings.back().substr(2, 2)), "00 01");
  // The sum of two largest ints is 2^32 - 2, whose low 16 bits are FF FE. The field keeps the low
  // bits instead of stopping at a maximum, and for the same reason 65535 + 1 gives 0 below.
  link->toolStep = std::numeric_limits<int>::max();
  link->storePoint(Vector(0.0, 0.0), RED, 1.0, std::numeric_limits<int>::max());
  EXPECT_EQ(hex(link->storedDrawings.back().substr(2, 2)), "FF FE");
  link->toolStep = 65535;
  link->storePoint(Vector(0.0, 0.0), RED, 1.0, 1);
  EXPECT_EQ(hex(link->storedDrawings.back().substr(2, 2)), "00 00");
}

TEST_F(DrawingMessageTest, CircleListsWithOneOrManyColours) {
  std::unique_ptr<QorInterface> link = connectedLink(7);
  std::list<Vector> const centres = {Vector(1.0, 1.0), Vector(2.0, 2.0), Vector(3.0, 3.0)};
  std::list<double> const radii = {1.0, 2.0, 3.0};
  struct Case {
    std::list<qor::colorStruct> colours;
    std::size_t bytes;
    unsigned int colourCount;
  };
  // The head takes 10 bytes, a colour 6 and a circle 12. One colour for three circles makes 10 + 6
  // + 36 = 52, three colours make 10 + 18 + 36 = 64. Two colours do not match three circles, so
  // just the first is sent, again 52 bytes.
  for (Case const& c : {Case{{RED}, 52, 1}, Case{{RED, BLUE, RED}, 64, 3}, Case{{BLUE, RED}, 52, 1}}) {
    SCOPED_TRACE(c.colours.size());
    link->sendCircleList(centres, radii, c.colours, 0);
    std::string const sent = oneAtTool();
    ASSERT_EQ(sent.size(), c.bytes);
    toolwire::Reader in(sent);
    EXPECT_EQ(in.u16(), 15u);
    EXPECT_EQ(in.u16(), 7u);
    EXPECT_EQ(in.u16(), 7u);
    EXPECT_EQ(in.u16(), 3u);
    EXPECT_EQ(in.u16(), c.colourCount);
    // List colours are sent as they are, without blending.
    EXPECT_EQ(in.u16(), static_cast<unsigned int>(c.colours.front().red));
  }
}

TEST_F(DrawingMessageTest, LongListsAndBuffersAreSplitBeforeTheLimit) {
  std::unique_ptr<QorInterface> link = connectedLink(7);
  std::list<Vector> centres;
  std::list<double> radii;
  std::list<qor::colorStruct> colours;
  for (int k = 0; k < 1000; ++k) {
    centres.push_back(Vector(k, -k));
    radii.push_back(k / 10.0);
    colours.push_back(qor::colorStruct{static_cast<std::int16_t>(k % 256), 0, 0});
    // Storing happens in the same loop, but sendCircleList must leave the stored points alone.
    // They go out later through sendBuffer.
    link->storePoint(Vector(k, k), RED, 1.0, 0);
  }
  link->sendCircleList(centres, radii, colours, 0);
  std::vector<std::string> lists = allAtTool();
  ASSERT_EQ(lists.size(), 3u);
  // With its own colour a circle takes 18 bytes, so 454 of them make 10 + 18 * 454 = 8182 bytes.
  // One more would give 8200, above the 8191 allowed below. Of 1000 circles 92 remain for the
  // third datagram.
  std::vector<unsigned int> const expected = {454, 454, 92};
  for (std::size_t d = 0; d < lists.size(); ++d) {
    toolwire::Reader in(lists[d], 6);
    EXPECT_EQ(in.u16(), expected[d]);
    EXPECT_EQ(in.u16(), expected[d]);
    EXPECT_EQ(lists[d].size(), 10u + 18u * expected[d]);
    EXPECT_LE(lists[d].size(), 8191u);
  }
  // The second datagram starts with element 454 and its own colour.
  toolwire::Reader second(lists[1], 10);
  // Element 454 has the red value 454 % 256 = 198. After its green and blue the centre follows
  // directly, which shows that each colour stands right before its own circle.
  EXPECT_EQ(second.u16(), 454u % 256u);
  second.u16();
  second.u16();
  EXPECT_EQ(second.fx32(), 454.0);

  link->sendBuffer();
  std::vector<std::string> const buffers = allAtTool();
  ASSERT_EQ(buffers.size(), 3u);
  for (std::size_t d = 0; d < buffers.size(); ++d) {
    EXPECT_EQ(hex(buffers[d].substr(0, 4)), "00 23 00 07");
    EXPECT_EQ(toolwire::Reader(buffers[d], 4).u16(), expected[d]);
    // A stored point also takes 18 bytes: type, step, colour and two coordinates. Behind a head of
    // 6 bytes 454 of them make 8178, and another would give 8196, so the split falls at the same
    // places as for the circles.
    EXPECT_EQ(buffers[d].size(), 6u + 18u * expected[d]);
  }
  // The store is empty after the three datagrams, so a second call reports an error and sends
  // nothing.
  EXPECT_EQ(stderrOf([&] { link->sendBuffer(); }), errorLine("sendBuffer", "Tried to send an empty buffer!"));
  EXPECT_TRUE(toolHearsNothing());
}

TEST_F(DrawingMessageTest, ListsWhoseSizesDoNotFit) {
  std::unique_ptr<QorInterface> link = connectedLink(7);
  std::list<Vector> const three = {Vector(1.0, 1.0), Vector(2.0, 2.0), Vector(3.0, 3.0)};
  std::list<Vector> const two = {Vector(1.0, 1.0), Vector(2.0, 2.0)};
  std::list<double> const none;
  std::list<double> const threeRadii = {1.0, 2.0, 3.0};
  std::list<qor::colorStruct> const red = {RED};
  std::list<qor::colorStruct> const noColour;
  struct Case {
    std::function<void()> call;
    std::string line;
  };
  // A list call is refused if its geometry lists differ in length, if they are empty, or if no
  // colour is given. The error line states the length of every list passed, including those that
  // match.
  std::vector<Case> const cases = {
      {[&] { link->sendPlusList(three, none, red, 0); },
       errorLine("sendPlusList", "plusses = 3  radiuses = 0  colors = 1")},
      {[&] { link->sendPointList({}, red, 0); }, errorLine("sendPointList", "points = 0  colors = 1")},
      {[&] { link->sendPointList(three, noColour, 0); }, errorLine("sendPointList", "points = 3  colors = 0")},
      {[&] { link->sendLineList(three, two, red, 0); },
       errorLine("sendLineList", "startPoints = 3  endPoints = 2  colors = 1")},
      {[&] { link->sendCircleList(three, threeRadii, noColour, 0); },
       errorLine("sendCircleList", "points = 3  radiuses = 3  colors = 0")},
      {[&] { link->sendCircleArcList(three, threeRadii, threeRadii, none, red, 0); },
       errorLine("sendCircleArcList", "points = 3  radiuses = 3  startAngles = 3  endAngles = 0  colors = 1")},
      {[&] { link->sendRectangleList(two, three, red, 0); },
       errorLine("sendRectangleList", "points1 = 2  points2 = 3  colors = 1")},
      {[&] { link->sendCrossList(two, threeRadii, red, 0); },
       errorLine("sendCrossList", "crosses = 2  radiuses = 3  colors = 1")},
      {[&] { link->sendArrowList({}, {}, red, 0); }, errorLine("sendArrowList", "fromPoints = 0  toPoints = 0  colors = 1")},
  };
  for (Case const& c : cases) EXPECT_EQ(stderrOf(c.call), c.line);
  EXPECT_TRUE(toolHearsNothing());
}

TEST_F(DrawingMessageTest, EveryListKindWithOneColour) {
  std::unique_ptr<QorInterface> link = connectedLink(7);
  std::list<Vector> const points = {Vector(1.0, 1.0), Vector(2.0, 2.0)};
  std::list<double> const values = {1.0, 2.0};
  std::list<qor::colorStruct> const red = {RED};
  struct Case {
    int type;
    std::function<void()> call;
    std::size_t element;
  };
  // The element size is four bytes for each fixed-point field: two for a point, three for a
  // circle, cross or plus, four for a line, rectangle or arrow, and five for an arc.
  std::vector<Case> const cases = {
      {11, [&] { link->sendPointList(points, red, 0); }, 8},
      {13, [&] { link->sendLineList(points, points, red, 0); }, 16},
      {15, [&] { link->sendCircleList(points, values, red, 0); }, 12},
      {17, [&] { link->sendCircleArcList(points, values, values, values, red, 0); }, 20},
      {19, [&] { link->sendRectangleList(points, points, red, 0); }, 16},
      {21, [&] { link->sendCrossList(points, values, red, 0); }, 12},
      {23, [&] { link->sendPlusList(points, values, red, 0); }, 12},
      {25, [&] { link->sendArrowList(points, points, red, 0); }, 16},
  };
  for (Case const& c : cases) {
    c.call();
    std::string const sent = oneAtTool();
    EXPECT_EQ(toolwire::header(sent).type, c.type);
    // 16 is the 10-byte head plus one colour of 6 bytes shared by the elements. Two arcs therefore
    // make 16 + 2 * 20 = 56 bytes.
    EXPECT_EQ(sent.size(), 16u + 2u * c.element) << c.type;
  }
}

TEST_F(DrawingMessageTest, WithTheSettingOffNothingIsDrawnOrStored) {
  std::unique_ptr<QorInterface> link = connectedLink(7);
  // Stored while the setting is still on, so that the test can see whether sendBuffer clears the
  // store once it is off.
  link->storePoint(Vector(1.0, 1.0), RED, 1.0, 0);
  Configuration::instance()->qor = false;
  std::string const err = stderrOf([&] {
    link->sendPoint(Vector(1.0, 1.0), RED, 1.0, 0);
    link->sendCircleArc(Vector(1.0, 1.0), 0.0, 90.0, 2.0, RED, 1.0, 0);
    link->storeArrow(Vector(1.0, 1.0), Vector(2.0, 2.0), RED, 1.0, 0);
    // One plus without a radius would normally be reported. The silence shows that the setting is
    // checked before the list sizes, and the same holds for sendBuffer, which neither sends nor
    // empties.
    link->sendPlusList({Vector(1.0, 1.0)}, {}, {RED}, 0);
    link->sendBuffer();
  });
  EXPECT_EQ(err, "");
  EXPECT_EQ(link->storedDrawings.size(), 1u) << "the stored point stays, nothing was added";
  EXPECT_TRUE(toolHearsNothing());
}

}  // namespace
