/*
 * Decides for each node of a DOM traversal whether it is shown. The enabled criteria are tested in
 * turn and the first failure skips the node, so an accepted node meets them all.
 */
#include "behavior/KivNodeFilter.h"

#include "behavior/XMLHelpers.h"

#include <xercesc/dom/DOMElement.hpp>

using xercesc::DOMNode;

KivNodeFilter::KivNodeFilter()
    : restrictToParent(false),
      parentNode(nullptr),
      optionElementsOnly(false),
      conditionElementsOnly(false),
      byTagName(false),
      byKey(false) {}

KivNodeFilter::~KivNodeFilter() = default;

KivNodeFilter::FilterAction KivNodeFilter::acceptNode(DOMNode const* node) const {
  if (node == nullptr) return FILTER_SKIP;
  // Compares node identity, so only direct children of parentNode pass, not deeper descendants.
  if (restrictToParent && node->getParentNode() != parentNode) return FILTER_SKIP;
  if (optionElementsOnly || conditionElementsOnly || byTagName) {
    std::string const name = xmlChToString(node->getNodeName());
    // The option and condition name lists share no entry, so switching both criteria on accepts
    // nothing.
    if (optionElementsOnly && !isOptionElement(name)) return FILTER_SKIP;
    if (conditionElementsOnly && !isConditionElement(name)) return FILTER_SKIP;
    if (byTagName && name != tagName) return FILTER_SKIP;
  }
  if (byKey && keyOf(node) != key) return FILTER_SKIP;
  return FILTER_ACCEPT;
}

bool KivNodeFilter::isOptionElement(std::string const& name) {
  return name == "basic-option" || name == "choice-option" || name == "sequence-option" ||
         name == "option-ref";
}

bool KivNodeFilter::isConditionElement(std::string const& name) {
  return name == "pre-condition" || name == "post-condition" || name == "break-condition";
}

std::string KivNodeFilter::keyOf(DOMNode const* node) {
  // The cast is there because getAttributeValue is handed a non-const node, while the filter
  // interface supplies a const one.
  return xmlChToString(getAttributeValue(const_cast<DOMNode*>(node), "key"));
}
