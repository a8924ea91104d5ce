#ifndef KIV_BEHAVIOR_BEHAVIORPARSER_H
#define KIV_BEHAVIOR_BEHAVIORPARSER_H

#include <xercesc/dom/DOMDocument.hpp>
#include <xercesc/dom/DOMNode.hpp>

#include <map>
#include <string>

class AnalyzerManager;
class AnalyzerPool;
class Condition;
class Formation;
class Option;
class ZelBehavior;

// Reads a behaviour file into the option tree of a ZelBehavior. Every failure of
// the read ends in a thrown character string; an unknown basic-option type ends
// the process with status 1.
class BehaviorParser {
public:
  // Preprocesses dir/file (unless skipPP or useDatFiles) and reads the result.
  static int readBehaviorSpec(std::string file, std::string dir, ZelBehavior& behavior,
                              AnalyzerManager& manager, AnalyzerPool& pool, Formation const& formation,
                              bool useDatFiles, bool validateFiles, bool skipPP);

  // Name and role of the behaviour; -1 without zel-behavior or root-option.
  static int initBehavior(xercesc::DOMDocument* document, xercesc::DOMNode* documentElement,
                          ZelBehavior& behavior);
  // Creates every option element below root-option; -1 when one yields no option.
  static int buildOptionTree(xercesc::DOMDocument* document, xercesc::DOMNode* documentElement,
                             xercesc::DOMNode* rootOptionElement, ZelBehavior& behavior,
                             AnalyzerManager& manager, AnalyzerPool& pool, Formation const& formation);
  // The option of the element, placed under its parent's option; null when it
  // has no name or type or cannot be placed (then it is freed).
  static Option* createOption(xercesc::DOMNode* element, xercesc::DOMNode* parentElement,
                              ZelBehavior& behavior, std::string tagName, AnalyzerPool& pool,
                              Formation const& formation);

  static void attachParams(xercesc::DOMDocument* document, xercesc::DOMNode* element, Option* option);
  static void attachAnalyzers(xercesc::DOMDocument* document, xercesc::DOMNode* element, Option* option,
                              AnalyzerManager& manager);
  static void attachAnalyzerCoefficients(xercesc::DOMDocument* document, xercesc::DOMNode* element,
                                         Option* option);
  static void attachConditions(xercesc::DOMDocument* document, xercesc::DOMNode* element, Option* option,
                               ZelBehavior& behavior, AnalyzerPool& pool, Formation const& formation);
  static void attachNeck(xercesc::DOMDocument* document, xercesc::DOMNode* element, Option* option);

  // The condition of the first condition element at or after `first` among its
  // siblings; null when there is none or it cannot be created.
  static Condition* buildCondition(xercesc::DOMDocument* document, xercesc::DOMNode* first, Option* option,
                                   ZelBehavior& behavior, AnalyzerPool& pool, Formation const& formation);
  static void attachConditionParams(xercesc::DOMDocument* document, xercesc::DOMNode* basicConditionElement,
                                    Condition* condition);

  // Option element of the current read -> its option. Owns nothing.
  static std::map<xercesc::DOMNode*, Option*> optionMap;

private:
  BehaviorParser() = delete;
};

#endif
