// QorInterface: the option tree's structure and states, condition values,
// target and texts.
#include "behavior/BasicOption.h"
#include "behavior/ChoiceOption.h"
#include "behavior/Condition.h"
#include "behavior/ConditionFactory.h"
#include "behavior/SequenceOption.h"
#include "behavior/ZelBehavior.h"
#include "support/TempDir.h"
#include "support/player/ShippedFormation.h"
#include "support/player/StartedWorldModel.h"
#include "tests/debugtool/DebugLinkTestSupport.h"

#include <initializer_list>

namespace {

using toolwire::hex;

class TestBasic : public BasicOption {
public:
  explicit TestBasic(std::string const& name) : BasicOption(name) {}
  void setParameter(std::string, std::string) override {}
  Action execute(Situation const& situation, Neck&) override { return Action(DASH, situation.time, 10.0); }
};

// An option of none of the three kinds.
class OddOption : public Option {
public:
  OddOption() : Option("odd") {}
  std::string getTypeAsString() const override { return "odd"; }
  void setParameter(std::string, std::string) override {}
};

// The children are added in the order given, which is also their order in the messages. A null
// child is passed on, since one test needs a tree with a missing option.
template <typename Inner>
Inner* inner(std::string const& name, std::initializer_list<Option*> children) {
  Inner* option = new Inner(name);
  for (Option* child : children) option->addSubOption(child);
  return option;
}

Option* basic(std::string const& name) { return new TestBasic(name); }

// A string is sent as its length in a 16-bit number, high byte first, followed by the bytes
// without a closing zero: "a" becomes 00 01 61.
std::string str(std::string const& text) { return toolwire::u16(static_cast<int>(text.size())) + text; }
std::string u16s(std::initializer_list<int> values) {
  std::string out;
  for (int value : values) out += toolwire::u16(value);
  return out;
}

class BehaviorMessageTest : public DebugLinkTest {
protected:
  // The behaviour is loaded from a minimal file just to have a working ZelBehavior; useTree() then
  // swaps in the tree a test wants. The file lies under pp/ with the suffix .pp, although the
  // constructor is given plain probe.xml. Stdout is captured while loading to keep it out of the
  // test output.
  BehaviorMessageTest() {
    dir.write("pp/probe.xml.pp",
              "<zel-behavior name=\"probe\"><root-option><choice-option name=\"root\"/></root-option></zel-behavior>");
    testing::internal::CaptureStdout();
    behavior = std::make_unique<ZelBehavior>("probe.xml", dir.path(), shippedFormation(), startedWorldModel(), false,
                                             false, true);
    testing::internal::GetCapturedStdout();
  }

  // Makes `root` the behaviour's tree.
  void useTree(Option* root, unsigned int options, unsigned int conditions = 0) {
    // The behaviour takes over root, and the old tree is deleted first. The counts are not derived
    // from the tree: the messages announce what is given here, so the caller has to count the
    // nodes.
    delete behavior->rootOption;
    behavior->rootOption = root;
    behavior->optionCount = options;
    behavior->conditionCount = conditions;
  }

  Condition* condition(std::string const& type, std::initializer_list<Condition*> subs = {}) {
    Condition* made = ConditionFactory::instance()->createCondition(type, behavior->analyzerPool, *behavior->formation);
    EXPECT_NE(made, nullptr) << type;
    for (Condition* sub : subs) made->setSubCondition(sub);
    return made;
  }

  // The structure datagrams the tool receives for the behaviour.
  std::vector<std::string> structureAtTool(QorInterface& link) {
    // The number of chunks is not known beforehand, so datagrams are collected until 300 ms pass
    // without one. If nothing is sent, the list is empty.
    link.sendOptionTreeStructure(*behavior);
    std::vector<std::string> datagrams;
    while (std::optional<FakeTool::Datagram> d = tool.next(Millis(300))) datagrams.push_back(d->bytes);
    return datagrams;
  }

  // Silence for 2 s gives an empty string, so a missing datagram shows up as a failed comparison.
  std::string oneAtTool() {
    std::optional<FakeTool::Datagram> datagram = tool.next(Millis(2000));
    return datagram ? datagram->bytes : std::string();
  }

  TempDir dir;
  std::unique_ptr<ZelBehavior> behavior;
};

TEST_F(BehaviorMessageTest, AChoiceRootWithTwoBasicChildren) {
  useTree(inner<ChoiceOption>("root", {basic("a"), basic("b")}), 3);
  std::unique_ptr<QorInterface> link = connectedLink(5);
  // The structure starts with the behaviour's name and the option and condition counts. Each
  // option follows as kind, name, for an inner option the number of children, then the lengths of
  // its three condition lists; children come after their parent. Here that is 7 + 4 bytes, 16 for
  // root and 11 for each child, 49 in all. One chunk holds it, so total and chunk length in the
  // header are equal.
  std::string const structure = str("probe") + u16s({3, 0}) + u16s({1}) + str("root") + u16s({2, 0, 0, 0}) +
                                u16s({0}) + str("a") + u16s({0, 0, 0}) + u16s({0}) + str("b") + u16s({0, 0, 0});
  std::vector<std::string> const datagrams = structureAtTool(*link);
  ASSERT_EQ(datagrams.size(), 1u);
  EXPECT_EQ(hex(datagrams[0]), hex(u16s({34, 7}) + u16s({static_cast<int>(structure.size())}) +
                                   u16s({static_cast<int>(structure.size())}) + structure));
}

// A list is written as its length and then its entries. The name "not" is followed directly by its
// one sub-condition, "and" and "or" by a count and their sub-conditions, the other conditions by
// nothing. So not(playMode) has no inner count, while an empty "and" is its name and a 0.
TEST_F(BehaviorMessageTest, ConditionEntriesByKind) {
  std::unique_ptr<QorInterface> link = connectedLink(5);
  struct Case {
    char const* what;
    std::list<Condition*> conditions;
    std::string entries;
  };
  std::vector<Case> cases;
  cases.push_back({"not(playMode)", {condition("not", {condition("playMode")})},
                   u16s({1}) + str("not") + str("playMode")});
  cases.push_back({"and(initiative, playMode)", {condition("and", {condition("initiative"), condition("playMode")})},
                   u16s({1}) + str("and") + u16s({2}) + str("initiative") + str("playMode")});
  cases.push_back({"or(not(and()), playModeChanged), playMode",
                   {condition("or", {condition("not", {condition("and")}), condition("playModeChanged")}),
                    condition("playMode")},
                   u16s({2}) + str("or") + u16s({2}) + str("not") + str("and") + u16s({0}) +
                       str("playModeChanged") + str("playMode")});
  // Missing conditions: an empty name and nothing after it; the counts stay.
  cases.push_back({"a null condition", {nullptr}, u16s({1, 0})});
  cases.push_back({"not without sub-condition, null, or(null)",
                   {condition("not"), nullptr, condition("or", {nullptr, condition("playMode")})},
                   u16s({3}) + str("not") + u16s({0}) + u16s({0}) + str("or") + u16s({2, 0}) + str("playMode")});
  for (Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The longest case here takes 47 bytes, which 64 can hold; a longer case needs a larger
    // buffer.
    std::string entries(64, '\0');
    char* cursor = &entries[0];
    unsigned int length = 0;
    std::string const err = stderrOf([&] { link->addConditions(c.conditions, cursor, length); });
    EXPECT_EQ(err, "");
    EXPECT_EQ(hex(entries.substr(0, length)), hex(c.entries));
    // As the tool reads it inside a structure.
    Option* const root = basic("leaf");
    root->preConditions = c.conditions;
    useTree(root, 1);
    std::string joined;
    unsigned int announced = 0;
    toolwire::Structure decoded;
    ASSERT_TRUE(toolwire::joinStructure(structureAtTool(*link), joined, announced));
    ASSERT_TRUE(toolwire::readStructure(joined, decoded));
    EXPECT_EQ(decoded.root.conditions[0].size(), c.conditions.size());
  }
}

TEST_F(BehaviorMessageTest, UnknownAndMissingOptionsAreLeftOutEverywhere) {
  // Six options are counted: root, a, s, c and the two odd ones. Only four are sent, and the child
  // counts are lowered to match, or the reader would take the next bytes for a child that is not
  // there. The null causes the third error line but is not in the count.
  Option* const tree = inner<ChoiceOption>(
      "root", {basic("a"), new OddOption(), nullptr, inner<SequenceOption>("s", {basic("c"), new OddOption()})});
  tree->activation = 0.5;
  useTree(tree, 6);
  std::unique_ptr<QorInterface> link = connectedLink(5);
  std::vector<std::string> datagrams;
  std::string const err = stderrOf([&] { datagrams = structureAtTool(*link); });
  std::string const unknown = errorLine("processOptionTreeStructure", "Unknown Option.");
  EXPECT_EQ(err, unknown + unknown + unknown);
  std::string joined;
  unsigned int announced = 0;
  toolwire::Structure decoded;
  ASSERT_TRUE(toolwire::joinStructure(datagrams, joined, announced));
  ASSERT_TRUE(toolwire::readStructure(joined, decoded)) << hex(joined);
  EXPECT_EQ(decoded.optionCount, 6u);
  ASSERT_EQ(decoded.root.children.size(), 2u);
  EXPECT_EQ(decoded.root.children[0].name, "a");
  EXPECT_EQ(decoded.root.children[1].kind, 2);
  ASSERT_EQ(decoded.root.children[1].children.size(), 1u);

  // The state message skips the same options, now without error lines, so its four states match
  // the structure one for one. The activation 0.5 is sent as 500.
  EXPECT_EQ(stderrOf([&] { link->sendOptionTree(*behavior, true); }), "");
  unsigned int count = 0;
  std::vector<toolwire::OptionState> states;
  ASSERT_TRUE(toolwire::readOptionStates(oneAtTool(), count, states));
  EXPECT_EQ(states.size(), toolwire::nodeCount(decoded.root));
  EXPECT_EQ(states[0].activation, 500);
}

TEST_F(BehaviorMessageTest, StructuresAreCutIntoChunks) {
  std::unique_ptr<QorInterface> link = connectedLink(5);
  // Name (2 + L), counts (4) and a basic root without conditions (11): L + 17 bytes.
  struct Case {
    std::size_t nameLength;
    std::vector<std::size_t> chunks;
  };
  // A chunk carries at most 8182 bytes, which with the 8-byte header makes 8190. 8165 + 17 fills
  // one chunk exactly, one letter more opens a second with 1 byte, and 16382 + 17 = 16399 gives
  // two full chunks and 35 bytes. Each header repeats the total length.
  for (Case const& c : {Case{8165, {8182}}, Case{8166, {8182, 1}}, Case{16382, {8182, 8182, 35}}}) {
    SCOPED_TRACE(c.nameLength);
    useTree(basic("r"), 1);
    behavior->behaviorName = std::string(c.nameLength, 'n');
    std::vector<std::string> const datagrams = structureAtTool(*link);
    ASSERT_EQ(datagrams.size(), c.chunks.size());
    for (std::size_t k = 0; k < datagrams.size(); ++k) {
      toolwire::Reader in(datagrams[k]);
      EXPECT_EQ(in.u16(), 34u);
      EXPECT_EQ(in.u16(), 7u);
      EXPECT_EQ(in.u16(), c.nameLength + 17);
      EXPECT_EQ(in.u16(), c.chunks[k]);
      EXPECT_EQ(datagrams[k].size(), 8u + c.chunks[k]);
    }
  }
  // Longer than 65535 bytes: the total modulo 65536, the bytes all sent.
  useTree(inner<ChoiceOption>("root", {basic(std::string(30000, 'a')), basic(std::string(30000, 'b')),
                                       basic(std::string(30000, 'c'))}),
          4);
  // The loop above left a very long name behind. With the short one the structure has 27 + 3 *
  // 30010 = 90057 bytes, so the 16-bit total announces 24521.
  behavior->behaviorName = "probe";
  std::string joined;
  unsigned int announced = 0;
  ASSERT_TRUE(toolwire::joinStructure(structureAtTool(*link), joined, announced));
  EXPECT_EQ(announced, joined.size() % 65536);
  toolwire::Structure decoded;
  ASSERT_TRUE(toolwire::readStructure(joined, decoded));
  EXPECT_EQ(decoded.root.children[2].name, std::string(30000, 'c'));
  // More than the scratch area holds: refused.
  useTree(inner<ChoiceOption>("root", {basic(std::string(60000, 'a')), basic(std::string(60000, 'b')),
                                       basic(std::string(60000, 'c'))}),
          4);
  // Each name still fits a 16-bit length, so it is the sum, 27 + 3 * 60010 = 180057, that is
  // refused. Nothing is sent, not even a first chunk.
  EXPECT_EQ(stderrOf([&] { link->sendOptionTreeStructure(*behavior); }),
            errorLine("sendOptionTreeStructure", "size = 180057 --> option tree structure too large, not sent"));
  EXPECT_TRUE(toolHearsNothing());
}

TEST_F(BehaviorMessageTest, OptionStatesInPreOrder) {
  Option* a = basic("a");
  Option* b = basic("b");
  Option* c = basic("c");
  Option* s = inner<SequenceOption>("s", {b, c});
  Option* root = inner<ChoiceOption>("root", {a, s});
  root->state = Option::ACTIVE;
  a->state = Option::SLEEPING;
  s->state = Option::EXECUTED;
  b->state = Option::ABORTED;
  c->state = Option::INTENDED;
  root->activation = 0.25;
  a->activation = 0.0005;
  s->activation = 0.0015;
  b->activation = 40.0;
  c->activation = -1.0;
  useTree(root, 5);
  std::unique_ptr<QorInterface> link = connectedLink(5);
  link->sendOptionTree(*behavior, true);
  // Each option gives its state code and its activation in thousandths, in the order root, a, s,
  // b, c. 0.25 becomes 250 or 00FA, and -1.0 becomes -1000 or FC18. Halves go to the even
  // neighbour: 0.5 to 0, 1.5 to 2. 40.0 would be 40000, beyond a signed 16-bit number, and is
  // expected as 8000.
  EXPECT_EQ(hex(oneAtTool()), hex(u16s({27, 7, 5, 2, 0x00FA, 1, 0, 5, 2, 6, 0x8000, 3, 0xFC18})));
  link->sendOptionTree(*behavior, false);
  EXPECT_EQ(hex(oneAtTool()), hex(u16s({28, 7, 5, 2, 1, 5, 6, 3})));

  // 2047 options with activations: 6 + 4 * 2047 = 8194 bytes.
  Option* wide = new ChoiceOption("wide");
  for (int k = 0; k < 2046; ++k) static_cast<ChoiceOption*>(wide)->addSubOption(basic("x"));
  useTree(wide, 2047);
  EXPECT_EQ(stderrOf([&] { link->sendOptionTree(*behavior, true); }),
            errorLine("sendOptionTree", "size = 8194 --> die Markierung des Baums kann nicht gesendet werden."));
  // Leaving out the activations halves the part per option to 2 bytes, so the same tree of 2047
  // options fits into 4100 bytes.
  link->sendOptionTree(*behavior, false);
  EXPECT_EQ(oneAtTool().size(), 6u + 2u * 2047u);
}

TEST_F(BehaviorMessageTest, ConditionValues) {
  std::unique_ptr<QorInterface> link = connectedLink(5);
  link->sendConditionValues(true);  // no arrays yet: the header alone
  EXPECT_EQ(hex(oneAtTool()), "00 1D 00 07");
  behavior->conditionCount = 3;
  // The arrays take their length from the behaviour's count at this moment: 3 values take 12
  // bytes. A later change of the count needs another call.
  link->createConditionValueArray(behavior.get());
  EXPECT_EQ(link->conditionCount, 3);
  EXPECT_EQ(link->conditionArrayBytes, 12);
  link->conditionValues[0] = 1;
  link->conditionValues[1] = 0;
  // Values are sent as signed 16-bit numbers, so -1 arrives as FF FF. The zeroed array is separate
  // memory and stays 0.
  link->conditionValues[2] = -1;
  EXPECT_EQ(link->zeroedConditionValues[2], 0);
  link->sendConditionValues(true);
  EXPECT_EQ(hex(oneAtTool()), "00 1D 00 07 00 01 00 00 FF FF");
  link->sendConditionValues(false);
  EXPECT_EQ(hex(oneAtTool()), "00 1E 00 07 00 01 00 00 FF FF");

  behavior->conditionCount = 4094;  // 4 + 2 * 4094 = 8192 bytes
  link->createConditionValueArray(behavior.get());
  EXPECT_EQ(link->conditionValues[4093], 0);
  EXPECT_EQ(stderrOf([&] { link->sendConditionValues(true); }),
            errorLine("sendConditionValues", "size = 8192 --> die Conditionvalues koennen nicht gesendet werden."));
  EXPECT_TRUE(toolHearsNothing());

  // The structure announces the condition count of the arrays.
  behavior->conditionCount = 9;
  useTree(basic("r"), 1, 9);
  link->createConditionValueArray(behavior.get());
  std::string joined;
  unsigned int announced = 0;
  toolwire::Structure decoded;
  ASSERT_TRUE(toolwire::joinStructure(structureAtTool(*link), joined, announced));
  ASSERT_TRUE(toolwire::readStructure(joined, decoded));
  EXPECT_EQ(decoded.conditionCount, 9u);
}

TEST_F(BehaviorMessageTest, TargetAndTexts) {
  std::unique_ptr<QorInterface> link = connectedLink(5);
  // Coordinates are sent as 32-bit fixed-point numbers, the value times 65536: 1.5 gives 98304 or
  // 00018000, and -2.0 gives FFFE0000. The target goes out only while targetSet is true, and
  // sending does not clear it.
  link->targetPoint = Vector(1.5, -2.0);
  link->sendTarget();
  EXPECT_TRUE(toolHearsNothing()) << "targetSet is false";
  link->targetSet = true;
  link->sendTarget();
  EXPECT_EQ(hex(oneAtTool()), "00 1F 00 07 00 01 80 00 FF FE 00 00");
  EXPECT_TRUE(link->targetSet);

  // 6 header bytes and 8184 letters, 1FF8 in the header, make a full message of 8190 bytes. One
  // more letter goes into a second message with a header and length of its own.
  link->sendString(std::string(8184, 't'));
  std::string first = oneAtTool();
  EXPECT_EQ(first.size(), 8190u);
  EXPECT_EQ(hex(first.substr(0, 6)), "00 1A 00 07 1F F8");
  link->sendString(std::string(8184, 'u') + "v");
  first = oneAtTool();
  std::string const second = oneAtTool();
  EXPECT_EQ(first.size(), 8190u);
  EXPECT_EQ(hex(second), "00 1A 00 07 00 01 76");
  EXPECT_EQ(stderrOf([&] { link->sendString(""); }), errorLine("sendString", "message is empty"));
  EXPECT_TRUE(toolHearsNothing());
}

TEST_F(BehaviorMessageTest, WithTheSettingOffNothingIsSentButTheArraysAreSized) {
  useTree(inner<ChoiceOption>("root", {basic("a")}), 2, 5);
  std::unique_ptr<QorInterface> link = connectedLink(5);
  // The setting is switched off only after the link is connected, so the silence is due to the
  // setting. It also comes before the check of the text: the empty string gives no error line
  // here.
  Configuration::instance()->qor = false;
  link->createConditionValueArray(behavior.get());
  EXPECT_EQ(link->conditionCount, 5);
  link->targetSet = true;
  std::string const err = stderrOf([&] {
    link->sendOptionTreeStructure(*behavior);
    link->sendOptionTree(*behavior, true);
    link->sendConditionValues(true);
    link->sendTarget();
    link->sendString("");
  });
  EXPECT_EQ(err, "");
  EXPECT_TRUE(toolHearsNothing());
}

TEST_F(BehaviorMessageTest, ABehaviourFileAsTheToolSeesIt) {
  dir.write("pp/file.xml.pp",
            "<zel-behavior name=\"file\"><root-option><choice-option name=\"play\">"
            "<pre-condition><not><basic-condition type=\"playMode\">"
            "<parameter name=\"playMode\" value=\"play_on\"/></basic-condition></not></pre-condition>"
            "<break-condition><or><basic-condition type=\"playModeChanged\"/>"
            "<basic-condition type=\"initiative\"><parameter name=\"initiative\" value=\"OUR\"/></basic-condition>"
            "</or></break-condition>"
            "<sequence-option name=\"seq\"><basic-option name=\"w\" type=\"wait\"/></sequence-option>"
            "<basic-option name=\"m\" type=\"wait\"/>"
            "</choice-option></root-option></zel-behavior>");
  testing::internal::CaptureStdout();
  // Here the loader builds the tree and sets the counts, so the messages are checked against a
  // real file instead of numbers given to useTree(). The four options are play, seq, w and m.
  behavior = std::make_unique<ZelBehavior>("file.xml", dir.path(), shippedFormation(), startedWorldModel(), false,
                                           false, true);
  testing::internal::GetCapturedStdout();
  std::unique_ptr<QorInterface> link = connectedLink(5);
  link->createConditionValueArray(behavior.get());
  std::string joined;
  unsigned int announced = 0;
  toolwire::Structure decoded;
  ASSERT_TRUE(toolwire::joinStructure(structureAtTool(*link), joined, announced));
  ASSERT_TRUE(toolwire::readStructure(joined, decoded)) << hex(joined);
  EXPECT_EQ(decoded.behaviorName, "file");
  EXPECT_EQ(decoded.optionCount, behavior->optionCount);
  EXPECT_EQ(decoded.conditionCount, behavior->conditionCount);
  EXPECT_EQ(toolwire::nodeCount(decoded.root), behavior->optionCount);
  EXPECT_EQ(decoded.root.name, "play");
  ASSERT_EQ(decoded.root.conditions[0].size(), 1u);
  EXPECT_EQ(decoded.root.conditions[0][0].name, "not");
  EXPECT_EQ(decoded.root.conditions[0][0].subs[0].name, "playMode");
  // List 0 holds the pre-conditions and list 2 the break-conditions. The "or" is one entry with
  // its two conditions beneath it.
  ASSERT_EQ(decoded.root.conditions[2].size(), 1u);
  EXPECT_EQ(decoded.root.conditions[2][0].subs.size(), 2u);
  EXPECT_EQ(decoded.root.children[0].kind, 2);
  EXPECT_EQ(decoded.root.children[0].children[0].name, "w");

  link->sendOptionTree(*behavior, true);
  unsigned int count = 0;
  std::vector<toolwire::OptionState> states;
  ASSERT_TRUE(toolwire::readOptionStates(oneAtTool(), count, states));
  EXPECT_EQ(count, behavior->optionCount);
  EXPECT_EQ(states.size(), behavior->optionCount);
}

}  // namespace
