/*
 * Checks the XML helpers, the node filter, the Xerces error handler, the decoder for encoded files
 * and the check on plain file names. The XML tests parse small texts from memory through one
 * fixture, which holds the parser and through it the document, and then search, convert or filter
 * its nodes. The Xerces platform has to be up before any parser, handler or exception is made and
 * may go down only after they are gone. The remaining tests are tables of inputs with expected
 * results.
 */
#include "FormationTestSupport.h"

#include "behavior/EncodedXMLFile.h"
#include "behavior/KivNodeFilter.h"
#include "behavior/KivXMLErrorHandler.h"
#include "behavior/XMLHelpers.h"
#include "formation/FileNameCheck.h"

#include <gtest/gtest.h>
#include <xercesc/dom/DOMDocument.hpp>
#include <xercesc/dom/DOMElement.hpp>
#include <xercesc/dom/DOMTreeWalker.hpp>
#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/parsers/XercesDOMParser.hpp>
#include <xercesc/sax/SAXParseException.hpp>
#include <xercesc/util/PlatformUtils.hpp>

#include <climits>
#include <memory>
#include <string>
#include <vector>

using namespace xercesc;

namespace {

// Parses a text with the platform up for the life of the fixture.
class XmlDocument : public testing::Test {
protected:
  void SetUp() override { XMLPlatformUtils::Initialize(); }
  void TearDown() override {
    // The parser must be destroyed while the platform is still up, since its cleanup uses the
    // platform's memory manager.
    parser_.reset();
    XMLPlatformUtils::Terminate();
  }

  // The returned document belongs to parser_, so the next call destroys it together with every
  // node taken from it. A test that parses twice must be done with the first document by then.
  DOMDocument* parse(std::string const& text) {
    parser_.reset(new XercesDOMParser());
    parser_->setDoNamespaces(true);
    parser_->setErrorHandler(&handler_);
    // The false means that the source does not take over the buffer. It reads straight from text,
    // which outlives the parse call.
    MemBufInputSource source(reinterpret_cast<XMLByte const*>(text.data()), text.size(), "test", false);
    parser_->parse(source);
    return parser_->getDocument();
  }

  DOMElement* root(DOMDocument* document) { return document->getDocumentElement(); }

  std::string nameOf(DOMNode* node) { return node == nullptr ? "(none)" : xmlChToString(node->getNodeName()); }
  // A null node gives "(none)" so that a failed search shows up as a readable mismatch. An element
  // without an id gives an empty string, which keeps the two apart.
  std::string idOf(DOMNode* node) { return node == nullptr ? "(none)" : xmlChToString(getAttributeValue(node, "id")); }

  KivXMLErrorHandler handler_;
  std::unique_ptr<XercesDOMParser> parser_;
};

// The blanks between the tags become text nodes, so the finders have to pass over nodes that are
// not elements. Both b and item occur once nested and once directly under the root, which tells a
// deep search from a search among children.
std::string const TREE =
    "<root id='r'>"
    "  <a id='a1'><b id='b1'/><item id='i1'/></a>"
    "  <sequence-option key='s' id='s1'>"
    "    <pre-condition id='c1'/><basic-option key='k' id='o1'><description>kick it</description></basic-option>"
    "  </sequence-option>"
    "  <item id='i2' empty=''/>"
    "  <b id='b2'/>"
    "</root>";

TEST_F(XmlDocument, FindersWalkInDocumentOrder) {
  DOMDocument* document = parse(TREE);
  ASSERT_NE(document, nullptr);
  EXPECT_EQ(idOf(findElement(document, root(document), "root")), "r");  // the start itself
  EXPECT_EQ(idOf(findElement(document, root(document), "item")), "i1");
  // Depth first: b1 lies inside the first child and is met before b2, although b2 is closer to the
  // root.
  EXPECT_EQ(idOf(findElement(document, root(document), "b")), "b1");
  EXPECT_EQ(findElement(document, root(document), "nothing"), nullptr);
  // A null start is allowed and finds nothing.
  EXPECT_EQ(findElement(document, nullptr, "b"), nullptr);

  // Direct children only: the grandchild b1 and i1 are not found.
  EXPECT_EQ(idOf(findChildElement(document, root(document), "item")), "i2");
  EXPECT_EQ(idOf(findChildElement(document, root(document), "b")), "b2");
  DOMNode* a = findElement(document, root(document), "a");
  EXPECT_EQ(findChildElement(document, root(document), "basic-option"), nullptr);
  EXPECT_EQ(idOf(findChildElement(document, a, "b")), "b1");

  // The option is found by its key attribute at any depth: "k" sits inside the sequence-option,
  // "s" directly under the root.
  EXPECT_EQ(idOf(derefOption(document, root(document), "k")), "o1");
  EXPECT_EQ(idOf(derefOption(document, root(document), "s")), "s1");
  EXPECT_EQ(derefOption(document, root(document), "missing"), nullptr);
}

TEST_F(XmlDocument, DescriptionOfAnElement) {
  DOMDocument* document = parse(TREE);
  EXPECT_EQ(getDescription(derefOption(document, root(document), "k")), "kick it");
  // The root has a description only further down, inside o1, and that one does not count.
  EXPECT_EQ(getDescription(root(document)), "");
  EXPECT_EQ(getDescription(nullptr), "");
  // This parse invalidates the document above. An empty description element reads the same as none
  // at all.
  DOMDocument* empty = parse("<o><description/></o>");
  EXPECT_EQ(getDescription(root(empty)), "");
}

TEST_F(XmlDocument, AttributeConversions) {
  DOMDocument* document = parse(
      "<r i='12abc' l='abc' e='' d='1e3' n='-7' big='99999999999999999999' small='-99999999999999999999' "
      "f='2.5x'/>");
  DOMNode* r = root(document);
  // Conversion stops at the first character that does not fit: "12abc" gives 12, and "abc" gives 0
  // because no digit comes first.
  EXPECT_EQ(xmlChToInt(getAttributeValue(r, "i")), 12);
  EXPECT_EQ(xmlChToInt(getAttributeValue(r, "l")), 0);
  EXPECT_EQ(xmlChToInt(getAttributeValue(r, "n")), -7);
  // Twenty digits do not fit even a 64-bit integer, so the result is held at the limits of int.
  EXPECT_EQ(xmlChToInt(getAttributeValue(r, "big")), INT_MAX);
  EXPECT_EQ(xmlChToInt(getAttributeValue(r, "small")), INT_MIN);
  // An absent attribute also gives INT_MAX, so from the number alone it cannot be told from one
  // that is too large.
  EXPECT_EQ(xmlChToInt(getAttributeValue(r, "absent")), INT_MAX);
  EXPECT_EQ(xmlChToDouble(getAttributeValue(r, "d")), 1000.0);
  EXPECT_EQ(xmlChToDouble(getAttributeValue(r, "f")), 2.5);
  EXPECT_EQ(xmlChToDouble(getAttributeValue(r, "absent")), UNDEF_DOUBLE);
  EXPECT_EQ(xmlChToString(getAttributeValue(r, "absent")), "");
  // Present but empty is not absent.
  ASSERT_NE(getAttributeValue(r, "e"), nullptr);
  EXPECT_EQ(xmlChToString(getAttributeValue(r, "e")), "");
  EXPECT_EQ(xmlChToInt(getAttributeValue(r, "e")), 0);
  EXPECT_EQ(getAttributeValue(nullptr, "e"), nullptr);
  // A document node carries no attributes, so asking it for one gives null, as a null node does.
  EXPECT_EQ(getAttributeValue(r->getOwnerDocument(), "e"), nullptr);
}

TEST_F(XmlDocument, FilterCriteria) {
  DOMDocument* document = parse(TREE);
  DOMNode* sequence = derefOption(document, root(document), "s");
  DOMNode* condition = findElement(document, root(document), "pre-condition");
  DOMNode* item = findChildElement(document, root(document), "item");

  // With no criterion set the filter accepts everything, even the document node, which is not an
  // element.
  KivNodeFilter none;
  EXPECT_EQ(none.acceptNode(root(document)), DOMNodeFilter::FILTER_ACCEPT);
  EXPECT_EQ(none.acceptNode(document), DOMNodeFilter::FILTER_ACCEPT);

  KivNodeFilter options;
  options.optionElementsOnly = true;
  EXPECT_EQ(options.acceptNode(sequence), DOMNodeFilter::FILTER_ACCEPT);
  EXPECT_EQ(options.acceptNode(condition), DOMNodeFilter::FILTER_SKIP);

  KivNodeFilter conditions;
  conditions.conditionElementsOnly = true;
  EXPECT_EQ(conditions.acceptNode(condition), DOMNodeFilter::FILTER_ACCEPT);
  EXPECT_EQ(conditions.acceptNode(sequence), DOMNodeFilter::FILTER_SKIP);

  KivNodeFilter keyed;
  // The filter's own key was never set, so it is compared as empty: the item without a key
  // matches, the sequence with key 's' does not.
  keyed.byKey = true;  // an element without a key has the empty key
  EXPECT_EQ(keyed.acceptNode(item), DOMNodeFilter::FILTER_ACCEPT);
  EXPECT_EQ(keyed.acceptNode(sequence), DOMNodeFilter::FILTER_SKIP);

  KivNodeFilter parent;
  parent.restrictToParent = true;
  // The condition is a direct child of the sequence, while the item hangs under the root.
  parent.parentNode = sequence;
  EXPECT_EQ(parent.acceptNode(condition), DOMNodeFilter::FILTER_ACCEPT);
  EXPECT_EQ(parent.acceptNode(item), DOMNodeFilter::FILTER_SKIP);

  // Skipped nodes are not rejected: a tree walker still descends through them.
  KivNodeFilter basic;
  basic.byTagName = true;
  basic.tagName = "basic-option";
  // The walker meets sequence-option first, which has the wrong name. A rejected node would hide
  // its whole subtree and with it the basic-option inside. The filter is passed by pointer and
  // must live as long as the walker is used.
  DOMTreeWalker* walker = document->createTreeWalker(root(document), DOMNodeFilter::SHOW_ELEMENT, &basic, true);
  EXPECT_EQ(nameOf(walker->nextNode()), "basic-option");
  walker->release();
}

// The inner block ends the lives of the handler and the exception before Terminate. This test has
// no fixture, so it brings the platform up and down itself.
TEST(KivXMLErrorHandlerReport, WritesKindPlaceAndMessage) {
  XMLPlatformUtils::Initialize();
  {
    KivXMLErrorHandler handler;
    EXPECT_FALSE(handler.sawErrors);
    // The arguments are the message, an empty public id, the system id that is printed as the
    // file, then line and column.
    SAXParseException const problem(u"bad thing", u"", u"some/file.xml", 3, 14);
    testing::internal::CaptureStderr();
    handler.warning(problem);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err, "\nWarning at file some/file.xml, line 3, char 14\n  Message: bad thing\n");
    EXPECT_FALSE(handler.sawErrors);

    testing::internal::CaptureStderr();
    handler.error(problem);
    err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err, "\nError at file some/file.xml, line 3, char 14\n  Message: bad thing\n");
    EXPECT_TRUE(handler.sawErrors);
    // Cleared here so that the last check shows that fatalError sets the flag by itself. A warning
    // leaves it alone.
    handler.resetErrors();
    EXPECT_FALSE(handler.sawErrors);

    testing::internal::CaptureStderr();
    handler.fatalError(problem);
    err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err, "\nFatal Error at file some/file.xml, line 3, char 14\n  Message: bad thing\n");
    EXPECT_TRUE(handler.sawErrors);
  }
  XMLPlatformUtils::Terminate();
}

// ---- Encoded files --------------------------------------------------------------------------

struct DecodeCase {
  char const* label;
  // Bytes are read in pairs: the first is the character and the top bit of the second says whether
  // to take one off. So 'b' followed by 0x80 gives 'a', while 'a' followed by 0x7f stays 'a'.
  std::vector<unsigned char> bytes;
  std::string text;
};

TEST(DecodeXMLFile, PairsOfBytes) {
  // A last byte without a partner serves as its own second byte: 'y' has a clear top bit and
  // stays, 0xC8 has it set and becomes 0xC7. Results that hold a zero byte need the explicit
  // length, or the string would end there.
  DecodeCase const cases[] = {
      {"empty", {}, ""},
      {"pairs with a clear second byte", {'<', 0, 'a', 0x7f, '>', 0x01}, "<a>"},
      {"lone last byte pairs with itself", {'x', 0, 'y'}, "xy"},
      {"lone high byte pairs with itself", {'x', 0, 0xC8}, std::string("x\xC7", 2)},
      {"set top bit takes one off", {'b', 0x80, 'c', 0xFF}, "ab"},
      {"zero minus one wraps", {0x00, 0x80}, std::string("\xFF", 1)},
      {"zero with a clear byte stays", {0x00, 0x00, 'z', 0x00}, std::string("\0z", 2)},
  };
  TempDir dir;
  for (DecodeCase const& c : cases) {
    std::string const path = dir.write("f.dat", std::string(c.bytes.begin(), c.bytes.end()));
    EXPECT_EQ(decodeXMLFile(path), c.text) << c.label;
  }
  // A missing file gives the same empty text as an empty file, so a caller cannot tell them apart
  // by the result.
  EXPECT_EQ(decodeXMLFile(dir.path() + "/missing.dat"), "");
  EXPECT_EQ(decodeXMLFile(dir.path()), "");  // a folder reads as nothing
}

// ---- Plain file names -----------------------------------------------------------------------

TEST(PlainFileName, LettersDigitsDotsUnderscoresAndDashesOnly) {
  // Dashes and dots are allowed but not everywhere: a dash may not come first, and two dots may
  // not stand together, even inside a name such as "a..b.xml".
  struct {
    char const* name;
    bool plain;
  } const cases[] = {
      {"default.xml", true},   {"4-4-2_v2.xml", true},   {"a", true},
      {"", false},             {"-f.xml", false},        {"..", false},
      {"a..b.xml", false},     {"../x.xml", false},      {"sub/x.xml", false},
      {"/etc/passwd", false},  {"x;touch y", false},     {"x y.xml", false},
      {"x$(id).xml", false},   {"ä.xml", false},         {"x\n.xml", false},
  };
  for (auto const& c : cases) EXPECT_EQ(isPlainFileName(c.name), c.plain) << "'" << c.name << "'";
  // The length is given because a plain literal would end at the zero byte and leave "a", which is
  // a valid name.
  EXPECT_FALSE(isPlainFileName(std::string("a\0b", 3)));
}

}  // namespace
