#ifndef KIV_BEHAVIOR_XMLHELPERS_H
#define KIV_BEHAVIOR_XMLHELPERS_H

#include <xercesc/dom/DOMDocument.hpp>
#include <xercesc/dom/DOMNode.hpp>
#include <xercesc/util/XercesDefs.hpp>

#include <string>

// Small helpers of the XML readers. All of them need an initialised Xerces platform.

// The value of the element's attribute, or null when it has none (or is no element).
// The text belongs to the document.
XMLCh const* getAttributeValue(xercesc::DOMNode* element, char const* name);

// The text in the local code page; null gives "".
std::string xmlChToString(XMLCh const* text);
// The leading decimal integer (0 without digits, clamped to the int range);
// null gives the largest int, the readers' mark of an absent attribute.
int xmlChToInt(XMLCh const* text);
// The text as a C floating-point number; null gives the largest finite double.
double xmlChToDouble(XMLCh const* text);
// True exactly for the text "true"; null and every other text give false.
bool xmlChToBool(XMLCh const* text);

// First element named `name` at or below `start`, in document order; null if none.
xercesc::DOMNode* findElement(xercesc::DOMDocument* document, xercesc::DOMNode* start,
                              std::string const& name);
// First element named `name` that is a direct child of `parent`; null if none.
xercesc::DOMNode* findChildElement(xercesc::DOMDocument* document, xercesc::DOMNode* parent,
                                   std::string const& name);
// First option element at or below `start` whose "key" is `key`; null if none.
xercesc::DOMNode* derefOption(xercesc::DOMDocument* document, xercesc::DOMNode* start,
                              std::string const& key);
// The text of the element's first "description" child; "" when there is none.
std::string getDescription(xercesc::DOMNode* element);

#endif
