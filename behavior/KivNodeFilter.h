#ifndef KIV_BEHAVIOR_KIVNODEFILTER_H
#define KIV_BEHAVIOR_KIVNODEFILTER_H

#include <xercesc/dom/DOMNode.hpp>
#include <xercesc/dom/DOMNodeFilter.hpp>

#include <string>

// A node filter whose criteria are switched on one by one; with none on it
// accepts every node. A failing criterion skips the node (never rejects it),
// so a tree walker still visits the node's descendants.
class KivNodeFilter : public xercesc::DOMNodeFilter {
public:
  KivNodeFilter();
  ~KivNodeFilter() override;

  FilterAction acceptNode(xercesc::DOMNode const* node) const override;

  bool restrictToParent;
  xercesc::DOMNode* parentNode;
  bool optionElementsOnly;
  bool conditionElementsOnly;
  bool byTagName;
  std::string tagName;
  bool byKey;
  std::string key;

private:
  static bool isOptionElement(std::string const& name);
  static bool isConditionElement(std::string const& name);
  static std::string keyOf(xercesc::DOMNode const* node);
};

#endif
