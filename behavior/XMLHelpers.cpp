/*
 * Reads attributes, elements and descriptions out of a Xerces DOM tree and turns parser text into
 * C++ values. The conversions make a temporary local copy, parse it and release it on return. The
 * element searches differ only in how they set up a KivNodeFilter; firstAccepted runs the walk for
 * them. Returned nodes and attribute text stay the document's, so they must not outlive it.
 */
#include "behavior/XMLHelpers.h"

#include "behavior/KivNodeFilter.h"
#include "server/ServerTypes.h"

#include <xercesc/dom/DOMAttr.hpp>
#include <xercesc/dom/DOMElement.hpp>
#include <xercesc/dom/DOMNodeIterator.hpp>
#include <xercesc/util/XMLString.hpp>

#include <climits>
#include <cstdlib>

using namespace xercesc;

namespace {

// A transcoded copy that is released when it goes.
class LocalText {
public:
  explicit LocalText(XMLCh const* text) : text_(XMLString::transcode(text)) {}
  ~LocalText() { XMLString::release(&text_); }
  LocalText(LocalText const&) = delete;
  LocalText& operator=(LocalText const&) = delete;
  char const* get() const { return text_ != nullptr ? text_ : ""; }

private:
  char* text_;
};

// A name as parser text, released when it goes.
class ParserText {
public:
  explicit ParserText(char const* text) : text_(XMLString::transcode(text)) {}
  ~ParserText() { XMLString::release(&text_); }
  ParserText(ParserText const&) = delete;
  ParserText& operator=(ParserText const&) = delete;
  XMLCh const* get() const { return text_; }

private:
  XMLCh* text_;
};

// The first node below `start` (itself included) that `filter` accepts.
DOMNode* firstAccepted(DOMDocument* document, DOMNode* start, KivNodeFilter& filter) {
  if (document == nullptr || start == nullptr) return nullptr;
  // The iterator keeps a pointer to `filter`, so the filter must live until release(). The node
  // found belongs to the document and outlasts the iterator.
  DOMNodeIterator* iterator = document->createNodeIterator(start, DOMNodeFilter::SHOW_ELEMENT, &filter, true);
  DOMNode* found = iterator->nextNode();
  iterator->release();
  return found;
}

}  // namespace

XMLCh const* getAttributeValue(DOMNode* element, char const* name) {
  if (element == nullptr || name == nullptr || element->getNodeType() != DOMNode::ELEMENT_NODE) return nullptr;
  ParserText attributeName(name);
  // getAttributeNode gives null for a missing attribute where getAttribute would give an empty
  // text, so callers can tell absent from empty.
  DOMAttr* attribute = static_cast<DOMElement*>(element)->getAttributeNode(attributeName.get());
  return attribute != nullptr ? attribute->getValue() : nullptr;
}

std::string xmlChToString(XMLCh const* text) {
  if (text == nullptr) return std::string();
  LocalText local(text);
  return std::string(local.get());
}

int xmlChToInt(XMLCh const* text) {
  if (text == nullptr) return INT_MAX;
  LocalText local(text);
  // "42px" gives 42 and "abc" gives 0; "3000000000" ends at INT_MAX, the same value as for null.
  long const value = std::strtol(local.get(), nullptr, 10);
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<int>(value);
}

double xmlChToDouble(XMLCh const* text) {
  if (text == nullptr) return UNDEF_DOUBLE;
  LocalText local(text);
  // strtod expects the decimal point of the current C locale; text without a number gives 0.0.
  return std::strtod(local.get(), nullptr);
}

bool xmlChToBool(XMLCh const* text) { return text != nullptr && XMLString::equals(text, u"true"); }

DOMNode* findElement(DOMDocument* document, DOMNode* start, std::string const& name) {
  KivNodeFilter filter;
  filter.byTagName = true;
  filter.tagName = name;
  return firstAccepted(document, start, filter);
}

DOMNode* findChildElement(DOMDocument* document, DOMNode* parent, std::string const& name) {
  KivNodeFilter filter;
  filter.byTagName = true;
  filter.tagName = name;
  // Without this the walk would also accept deeper descendants, and `parent` itself if it bears
  // the name.
  filter.restrictToParent = true;
  filter.parentNode = parent;
  return firstAccepted(document, parent, filter);
}

DOMNode* derefOption(DOMDocument* document, DOMNode* start, std::string const& key) {
  KivNodeFilter filter;
  filter.optionElementsOnly = true;
  filter.byKey = true;
  filter.key = key;
  return firstAccepted(document, start, filter);
}

std::string getDescription(DOMNode* element) {
  if (element == nullptr || element->getNodeType() != DOMNode::ELEMENT_NODE) return std::string();
  for (DOMNode* child = element->getFirstChild(); child != nullptr; child = child->getNextSibling()) {
    if (xmlChToString(child->getNodeName()) != "description") continue;
    DOMNode* content = child->getFirstChild();
    // Only the first node inside counts: text after a nested element or comment is not read, and
    // an element in first place has a null value and so gives "".
    return content != nullptr ? xmlChToString(content->getNodeValue()) : std::string();
  }
  return std::string();
}
