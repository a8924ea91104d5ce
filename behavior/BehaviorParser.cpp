/*
 * Reads a behaviour specification from XML and builds its options, conditions, analyzer links and
 * neck settings into a ZelBehavior. readBehaviorSpec prepares and parses the document, then
 * initBehavior checks its frame and buildOptionTree walks the option elements in document order.
 * For each one createOption makes the option and hangs it under its parent, found through
 * optionMap; this works because a parent element is visited before its children. The attach
 * methods then fill the option from its child elements, with buildCondition recursing into nested
 * conditions. The map is static and shared, so two reads must not overlap.
 */
#include "behavior/BehaviorParser.h"

#include "analyzer/AnalyzerId.h"
#include "analyzer/AnalyzerManager.h"
#include "behavior/BasicOption.h"
#include "behavior/BasicOptionFactory.h"
#include "behavior/ChoiceOption.h"
#include "behavior/Condition.h"
#include "behavior/ConditionFactory.h"
#include "behavior/EncodedXMLFile.h"
#include "behavior/KivNodeFilter.h"
#include "behavior/KivXMLErrorHandler.h"
#include "behavior/LocalEntityResolver.h"
#include "behavior/Neck.h"
#include "behavior/SchemaGrammarPool.h"
#include "behavior/SequenceOption.h"
#include "behavior/XMLHelpers.h"
#include "behavior/XercesPlatform.h"
#include "behavior/ZelBehavior.h"
#include "formation/VectorTarget.h"
#include "player/Configuration.h"
#include "player/EnumMap.h"
#include "player/Log.h"
#include "player/ThrownText.h"

#include <xercesc/dom/DOMElement.hpp>
#include <xercesc/dom/DOMException.hpp>
#include <xercesc/dom/DOMNodeList.hpp>
#include <xercesc/dom/DOMTreeWalker.hpp>
#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/parsers/XercesDOMParser.hpp>
#include <xercesc/util/PlatformUtils.hpp>
#include <xercesc/util/XMLException.hpp>
#include <xercesc/util/XMLString.hpp>

#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <memory>
#include <vector>

using namespace xercesc;

// Leads from an element to the option built from it, so that a child element can find its parent
// option. It does not own the options: clearing it deletes none of them.
std::map<DOMNode*, Option*> BehaviorParser::optionMap;

namespace {

char const* const READ_FUNCTION = "readBehaviorSpec";
char const* const RESOLVER_NAME = "/XInclude_resolver.sh";
char const* const SCHEMA_NAME = "zel-behavior.xsd";

// The option map holds nodes of the current document only: emptied on every way out.
class OptionMapScope {
public:
  // The keys are bare node pointers, and a later document may get the same addresses, so no entry
  // may be carried over from an earlier read.
  OptionMapScope() { BehaviorParser::optionMap.clear(); }
  ~OptionMapScope() { BehaviorParser::optionMap.clear(); }
  OptionMapScope(OptionMapScope const&) = delete;
  OptionMapScope& operator=(OptionMapScope const&) = delete;
};

std::string tagNameOf(DOMNode const* node) {
  // A null node gives an empty name, which matches no tag, so callers can compare without a null
  // check of their own.
  return node == nullptr ? std::string() : xmlChToString(node->getNodeName());
}

// Text and comments are child nodes too, so loops over children have to filter with this.
bool isElement(DOMNode const* node) { return node != nullptr && node->getNodeType() == DOMNode::ELEMENT_NODE; }

// The direct child elements of `parent` named `name`, in document order.
std::vector<DOMNode*> childElements(DOMNode* parent, std::string const& name) {
  // Deeper descendants are left out on purpose of the callers: a parameter inside a nested option
  // or a condition must not reach the outer option.
  std::vector<DOMNode*> found;
  for (DOMNode* child = parent->getFirstChild(); child != nullptr; child = child->getNextSibling()) {
    if (isElement(child) && tagNameOf(child) == name) found.push_back(child);
  }
  return found;
}

std::string attributeText(DOMNode* element, char const* name) {
  return xmlChToString(getAttributeValue(element, name));
}

bool isConditionElement(std::string const& name) {
  return name == "basic-condition" || name == "not" || name == "and" || name == "or";
}

TeamCommunicator::TEAM_MESSAGE_TYPE sayStrategyOf(std::string const& name) {
  static std::map<std::string, TeamCommunicator::TEAM_MESSAGE_TYPE> const strategies = {
      {"BALL_CALLER_AND_PLAYER", TeamCommunicator::BALL_CALLER_AND_PLAYER},
      {"BALL_AND_CALLER", TeamCommunicator::BALL_AND_CALLER},
      {"BALL", TeamCommunicator::BALL},
      {"CALLER_AND_TWO_PLAYERS", TeamCommunicator::CALLER_AND_TWO_PLAYERS},
      {"CALLER_AND_PLAYER", TeamCommunicator::CALLER_AND_PLAYER},
      {"CALLER", TeamCommunicator::CALLER},
      {"PENALTY", TeamCommunicator::PENALTY},
      {"AUTO", TeamCommunicator::AUTO},
      {"PASS", TeamCommunicator::PASS}};
  auto const found = strategies.find(name);
  // An unlisted name gives the value 9 without an error line, and readOptionAttributes passes it
  // on like a listed one.
  return found != strategies.end() ? found->second : static_cast<TeamCommunicator::TEAM_MESSAGE_TYPE>(9);
}

// Runs dir/XInclude_resolver.sh with file, dir and the uniform number as its
// arguments, without a shell; true only for a normal exit with status 0.
bool runResolver(std::string const& file, std::string const& dir, int playerNumber) {
  std::string const program = dir + RESOLVER_NAME;
  std::string const number = std::to_string(playerNumber);
  // execv wants a null-terminated array of non-const pointers, hence the casts. The first entry is
  // the program itself, so the script sees file, dir and number as its arguments 1 to 3.
  std::vector<char*> argv = {const_cast<char*>(program.c_str()), const_cast<char*>(file.c_str()),
                             const_cast<char*>(dir.c_str()), const_cast<char*>(number.c_str()), nullptr};
  // Flushed before the fork so that the text printed so far comes out ahead of anything the script
  // prints.
  std::cout.flush();
  std::cerr.flush();
  pid_t const child = fork();
  if (child < 0) return false;
  if (child == 0) {
    execv(program.c_str(), argv.data());
    // Reached only when execv failed. _exit skips the static destructors and stream buffers copied
    // from the parent, and status 127 makes the parent report a failure.
    _exit(127);
  }
  int status = 0;
  // A signal can interrupt the wait before the child has ended; only that case is retried, other
  // errors count as a failed run.
  while (waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) return false;
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void configure(XercesDOMParser& parser, bool validateFiles) {
  // Schema processing in Xerces requires namespace processing, so this stays on whether or not
  // files are validated.
  parser.setDoNamespaces(true);
  parser.setDoSchema(validateFiles);
  parser.setValidationScheme(validateFiles ? AbstractDOMParser::Val_Auto : AbstractDOMParser::Val_Never);
  parser.setValidationSchemaFullChecking(validateFiles);
}

// Parses the document of the read's mode; parser errors end up in the handler.
// With `schemas` the document is validated against the kept schema where it names it.
void parseDocument(XercesDOMParser& parser, SchemaGrammarPool* schemas, std::string const& file,
                   std::string const& dir, bool useDatFiles, bool skipPP) {
  if (useDatFiles) {
    std::cout << " -decoding & parsing-\n" << std::flush;
    std::string const text = decodeXMLFile(dir + "/pp/" + file + ".pp.dat");
    char const* const systemId = "encodedBehavior";
    // The source neither copies nor adopts the buffer (last argument false), so text must live
    // until parse returns. The length comes from strlen, so the document ends at the first zero
    // byte of the decoded text.
    MemBufInputSource source(reinterpret_cast<XMLByte const*>(text.c_str()), std::strlen(text.c_str()), systemId,
                             false);
    if (schemas != nullptr) schemas->setDocument(systemId);
    parser.parse(source);
    return;
  }
  std::string path = dir + "/pp/" + file + ".pp";
  // With file "attack" and player number 7 the path ends in /pp/attack.pp7; with skipPP it ends in
  // /pp/attack.pp.
  if (!skipPP) path += std::to_string(Configuration::instance()->playerNumber);
  std::cout << " -standard parsing-\n" << "  parsing " << path << "\n" << std::flush;
  if (schemas != nullptr) schemas->setDocument(path);
  parser.parse(path.c_str());
}

// Reads the document's content into the behaviour; false when it failed.
bool readDocument(DOMDocument* document, ZelBehavior& behavior, AnalyzerManager& manager, AnalyzerPool& pool,
                  Formation const& formation, XMLSize_t& elementCount) {
  // Counts every element of the document, the root included; the number is used only in the
  // closing success message.
  elementCount = document->getElementsByTagName(u"*")->getLength();
  DOMNode* const documentElement = document->getDocumentElement();
  bool succeeded = true;
  if (BehaviorParser::initBehavior(document, documentElement, behavior) != 0) {
    logError(READ_FUNCTION, "BehaviorParser::initRole war nicht erfolgreich");
    succeeded = false;
  }
  DOMNode* const rootOptionElement =
      documentElement == nullptr ? nullptr : findElement(document, documentElement, "root-option");
  // Runs even if initBehavior failed, so one read can log both errors. A missing root-option
  // arrives here as null and gives -1.
  if (BehaviorParser::buildOptionTree(document, documentElement, rootOptionElement, behavior, manager, pool,
                                      formation) != 0) {
    logError(READ_FUNCTION, "BehaviorParser::buildOptionTree war nicht erfolgreich");
    succeeded = false;
  }
  return succeeded;
}

// Puts the option under the option of its parent element; false when that is
// no choice or sequence.
bool placeOption(Option* option, DOMNode* element, DOMNode* parentElement, ZelBehavior& behavior) {
  if (tagNameOf(parentElement) == "root-option") {
    // Each option directly under root-option starts the tree anew: the last one is the root.
    BehaviorParser::optionMap.clear();
    // The map had to be emptied first: it may still lead to the old root, which is deleted here.
    // Deleting a null root, as for the first option, does nothing.
    delete behavior.rootOption;
    // No choice or sequence stands above the root, so its state and activation are set here.
    option->state = Option::ACTIVE;
    option->activation = 1.0;
    behavior.rootOption = option;
    BehaviorParser::optionMap[element] = option;
    return true;
  }
  auto const found = BehaviorParser::optionMap.find(parentElement);
  // Null when the parent element is no option. The casts below then fail just as they do for a
  // basic option, which can have no children.
  Option* const parentOption = found == BehaviorParser::optionMap.end() ? nullptr : found->second;
  if (ChoiceOption* choice = dynamic_cast<ChoiceOption*>(parentOption)) {
    choice->addSubOption(option);
  } else if (SequenceOption* sequence = dynamic_cast<SequenceOption*>(parentOption)) {
    sequence->addSubOption(option);
  } else {
    // Nothing has taken over the option at this point, so the caller still owns it and has to
    // delete it.
    return false;
  }
  BehaviorParser::optionMap[element] = option;
  option->parent = parentOption;
  return true;
}

// Changes only what the element specifies: UNDEF_DOUBLE and INT_MAX are taken as "no value given",
// and the option then keeps what it had from its construction.
void readOptionAttributes(DOMNode* element, Option* option) {
  std::string const sayStrategy = attributeText(element, "say-strategy");
  if (!sayStrategy.empty()) option->setSayBehavior(sayStrategyOf(sayStrategy));
  option->description = getDescription(element);
  double const maxUtility = xmlChToDouble(getAttributeValue(element, "max-utility"));
  if (maxUtility != UNDEF_DOUBLE) option->maxUtility = maxUtility;
  double const minActivation = xmlChToDouble(getAttributeValue(element, "min-activation"));
  if (minActivation != UNDEF_DOUBLE) option->setMinUtility(minActivation);
  double const activationBonus = xmlChToDouble(getAttributeValue(element, "activation-bonus"));
  if (activationBonus != UNDEF_DOUBLE) option->setUtilityBonus(activationBonus);
  // These two flags can only be switched on here; a false value leaves the option's own setting as
  // it is.
  if (xmlChToBool(getAttributeValue(element, "evaluate-pre-conds"))) option->evaluatePreConds = true;
  if (xmlChToBool(getAttributeValue(element, "evaluate-break-conds"))) option->evaluateBreakConds = true;
  std::string const controlMode = attributeText(element, "control-mode");
  // Any other text, including none, leaves the control mode unchanged.
  if (controlMode == "RETAIN") option->controlMode = Option::RETAIN;
  if (controlMode == "DELEGATE") option->controlMode = Option::DELEGATE;
  int const ttl = xmlChToInt(getAttributeValue(element, "ttl"));
  if (ttl != INT_MAX) option->ttl = ttl;
}

// The attribute's text when it is present and not empty.
bool nonEmptyAttribute(DOMNode* element, char const* name, std::string& text) {
  // text is overwritten even when the result is false, so the variable shared by the checks in
  // applyNeckControl never keeps the value of an earlier attribute.
  text = attributeText(element, name);
  return !text.empty();
}

void applyNeckControl(DOMNode* neckControl, Option* option) {
  std::string text;
  if (nonEmptyAttribute(neckControl, "behavior", text)) option->setNeckBehavior(Neck::getNeckBehavior(text));
  if (nonEmptyAttribute(neckControl, "align", text)) option->setNeckAlignment(Neck::getNeckAlignment(text));
  if (nonEmptyAttribute(neckControl, "overlapping", text)) {
    option->setNeckOverlapping(xmlChToDouble(getAttributeValue(neckControl, "overlapping")));
  }
  if (nonEmptyAttribute(neckControl, "pos-x", text)) {
    // Each coordinate is replaced on its own, so either may be given alone. From (0, 5), pos-x 10
    // gives (10, 5), and a following pos-y of -3 gives (10, -3).
    Vector const pos = option->getNeckPos();
    option->setNeckPos(Vector(xmlChToDouble(getAttributeValue(neckControl, "pos-x")), pos.y));
  }
  if (nonEmptyAttribute(neckControl, "pos-y", text)) {
    Vector const pos = option->getNeckPos();
    option->setNeckPos(Vector(pos.x, xmlChToDouble(getAttributeValue(neckControl, "pos-y"))));
  }
  if (nonEmptyAttribute(neckControl, "player", text)) {
    int const number = xmlChToInt(getAttributeValue(neckControl, "player"));
    // The range is checked before the cast so that no other number becomes a PLAYER_ID. Numbers 1
    // to 11 become ids 12 to 22, for example 5 becomes 16. A bad number is logged and the option
    // keeps its neck player.
    if (number >= 1 && number <= 11) {
      option->setNeckPlayer(static_cast<PLAYER_ID>(number + 11));
    } else {
      logError("attachNeck", "neck-control player " + text + " is no uniform number (1..11) of option " +
                                 option->name);
    }
  }
  if (nonEmptyAttribute(neckControl, "target", text)) {
    option->setNeckTarget(getEnumFromString(text, VectorTarget::theTargetIdMap, "XXX-TargetIdMap"));
  }
  if (nonEmptyAttribute(neckControl, "view-width", text)) option->setViewBehavior(Neck::getViewBehavior(text));
}

// Builds "not", "and" and "or" by mutual recursion with buildCondition, so conditions can be
// nested to any depth. The result is null only if the factory does not make the condition itself.
Condition* buildLogicalCondition(DOMDocument* document, DOMNode* element, std::string const& kind, Option* option,
                                 ZelBehavior& behavior, AnalyzerPool& pool, Formation const& formation) {
  Condition* const condition = ConditionFactory::instance()->createCondition(kind, pool, formation);
  if (condition == nullptr) return nullptr;
  if (kind == "not") {
    // buildCondition walks on from the first child to the first condition element, so "not" gets a
    // single operand and later siblings are not read.
    Condition* const sub =
        BehaviorParser::buildCondition(document, element->getFirstChild(), option, behavior, pool, formation);
    if (sub != nullptr) condition->setSubCondition(sub);
    return condition;
  }
  for (DOMNode* child = element->getFirstChild(); child != nullptr; child = child->getNextSibling()) {
    // Text nodes must be skipped: buildCondition searches forward from the node it gets, so
    // starting at the text before a condition would add that condition a second time.
    if (!isElement(child)) continue;
    Condition* const sub = BehaviorParser::buildCondition(document, child, option, behavior, pool, formation);
    // An operand that could not be built is left out, and the remaining ones are still added.
    if (sub != nullptr) condition->setSubCondition(sub);
  }
  return condition;
}

}  // namespace

// Returns 0 whenever it returns; failures leave through throwText. Parse exceptions, reported
// errors and a failed build are gathered in one flag and handled after the parser is gone.
int BehaviorParser::readBehaviorSpec(std::string file, std::string dir, ZelBehavior& behavior,
                                     AnalyzerManager& manager, AnalyzerPool& pool, Formation const& formation,
                                     bool useDatFiles, bool validateFiles, bool skipPP) {
  std::cout << "\nParsing behavior in " << dir << "/" << file << "\n" << std::flush;
  // Needed only when the file with the player number is going to be parsed; encoded files and
  // skipPP reads do without the script.
  if (!useDatFiles && !skipPP && !runResolver(file, dir, Configuration::instance()->playerNumber)) {
    throwText("Error during preprocessing: " + file + " with entity_resolver.sh\n");
  }

  OptionMapScope mapScope;
  bool failed = false;
  XMLSize_t elementCount = 0;
  {
    // Xerces objects may exist only while the library is initialised. The platform object is
    // therefore declared first in this block, so that it is destroyed last.
    XercesPlatform const platform(READ_FUNCTION);
    KivXMLErrorHandler errorHandler;
    LocalEntityResolver resolver(LocalEntityResolver::dataFolders(dir), READ_FUNCTION);
    SchemaGrammarPool* const schemas = validateFiles ? SchemaGrammarPool::forReaderFolder(dir, SCHEMA_NAME) : nullptr;
    // The parser uses the handler, the resolver and the grammar pool through plain pointers.
    // Declared after them, it is destroyed before the two local ones.
    std::unique_ptr<XercesDOMParser> parser(
        new XercesDOMParser(nullptr, XMLPlatformUtils::fgMemoryManager, schemas));
    configure(*parser, validateFiles);
    // With a schema pool the parser takes the grammar already kept there instead of loading the
    // schema again for this document.
    parser->useCachedGrammarInParse(schemas != nullptr);
    parser->setErrorHandler(&errorHandler);
    parser->setXMLEntityResolver(&resolver);
    errorHandler.resetErrors();
    parser->resetDocumentPool();
    try {
      parseDocument(*parser, schemas, file, dir, useDatFiles, skipPP);
    } catch (XMLException const& exception) {
      logError(READ_FUNCTION, "Error during parsing: '" + file + "'\n" + xmlChToString(exception.getMessage()));
      failed = true;
    } catch (DOMException const& exception) {
      logError(READ_FUNCTION, "DOM Error during parsing: '" + file + "'\n" + std::to_string(exception.code));
      failed = true;
    }

    // A reported error need not throw, so parse can return normally with an incomplete document.
    // The tree is built only if handler and resolver have nothing to report and no exception came.
    if (errorHandler.sawErrors || resolver.refused()) {
      logError(READ_FUNCTION, "Errors occured during parsing: '" + file + "'");
      failed = true;
    } else if (!failed) {
      // The parser keeps ownership of the document, so its nodes, the keys of optionMap among
      // them, are valid only inside this block.
      DOMDocument* const document = parser->getDocument();
      if (document == nullptr || !readDocument(document, behavior, manager, pool, formation, elementCount)) {
        failed = true;
      }
    }
  }

  // Placed after the block so that parser and platform are already cleaned up when the error is
  // thrown.
  if (failed) {
    logError(READ_FUNCTION, "no data available - parsing canceled\n");
    throwText("im Behaviorparser ist was schiefgegangen!");
  }
  // The option count includes the basic options, which are also counted separately. The counters
  // are not reset here, so they go on from the values the behaviour came with.
  std::cout << "Parsing of " << file << " successful  -  (" << elementCount << " elements) ("
            << behavior.optionCount << " (" << behavior.basicOptionCount << " basic-)options) ("
            << behavior.conditionCount << " conditions)\n\n"
            << std::flush;
  return 0;
}

// Gives -1 when zel-behavior or root-option is missing. The behaviour's name is already set when
// root-option is checked, so it may have changed despite a failure.
int BehaviorParser::initBehavior(DOMDocument* document, DOMNode* documentElement, ZelBehavior& behavior) {
  if (documentElement == nullptr) return -1;
  DOMNode* const zelBehavior = findElement(document, documentElement, "zel-behavior");
  if (zelBehavior == nullptr) return -1;
  behavior.behaviorName = attributeText(zelBehavior, "name");
  std::cout << " > processing Behavior '" << behavior.behaviorName << "'";
  // The role type is optional and only printed; nothing is stored from it.
  XMLCh const* const roleType = getAttributeValue(zelBehavior, "role-type");
  if (roleType != nullptr) std::cout << " as " << xmlChToString(roleType) << "-Role\n";
  std::cout << std::flush;
  if (findElement(document, documentElement, "root-option") == nullptr) return -1;
  return 0;
}

int BehaviorParser::buildOptionTree(DOMDocument* document, DOMNode*, DOMNode* rootOptionElement,
                                    ZelBehavior& behavior, AnalyzerManager& manager, AnalyzerPool& pool,
                                    Formation const& formation) {
  if (rootOptionElement == nullptr) return -1;
  KivNodeFilter filter;
  filter.optionElementsOnly = true;
  // The walker refers to the local filter, so it must be released before the filter goes out of
  // scope.
  DOMTreeWalker* const walker =
      document->createTreeWalker(rootOptionElement, DOMNodeFilter::SHOW_ELEMENT, &filter, true);
  int result = 0;
  // nextNode starts below root-option, which therefore gets no option itself, and goes in document
  // order: an option is in optionMap before its children ask for it.
  for (DOMNode* element = walker->nextNode(); element != nullptr; element = walker->nextNode()) {
    // The direct parent element is passed, so an option has to stand immediately inside
    // root-option, a choice or a sequence.
    Option* const option =
        createOption(element, element->getParentNode(), behavior, tagNameOf(element), pool, formation);
    if (option == nullptr) {
      result = -1;
      // Leaves the loop, not the method, so that the walker is still released. Options placed
      // before the failure stay in the behaviour's tree.
      break;
    }
    // Parameters come before conditions: buildCondition hands the basic option's target to its
    // conditions, so whatever a parameter changes about that target has to be done by then.
    attachParams(document, element, option);
    attachAnalyzers(document, element, option, manager);
    attachAnalyzerCoefficients(document, element, option);
    attachConditions(document, element, option, behavior, pool, formation);
    attachNeck(document, element, option);
  }
  walker->release();
  return result;
}

// Creates the option, places it in the tree and reads its attributes. Null means a missing name or
// type or an unsuitable parent, and makes buildOptionTree stop. An unregistered basic type is
// handled more harshly and ends the whole process.
Option* BehaviorParser::createOption(DOMNode* element, DOMNode* parentElement, ZelBehavior& behavior,
                                     std::string tagName, AnalyzerPool& pool, Formation const& formation) {
  // Counted before the checks, so an element that is then rejected is included.
  ++behavior.optionCount;
  XMLCh const* const nameText = getAttributeValue(element, "name");
  if (nameText == nullptr) return nullptr;
  std::string const name = xmlChToString(nameText);

  Option* option = nullptr;
  if (tagName == "basic-option") {
    ++behavior.basicOptionCount;
    XMLCh const* const typeText = getAttributeValue(element, "type");
    if (typeText == nullptr) return nullptr;
    option = BasicOptionFactory::instance()->createBasicOption(xmlChToString(typeText), name, pool, formation);
    if (option == nullptr) {
      logError("createOption", "newOptionPtr == 0!! Option: " + name + " konnte nicht " + "erstellt werden.\n");
      std::cout.flush();
      std::exit(1);
    }
  } else if (tagName == "choice-option") {
    option = new ChoiceOption(name);
  } else if (tagName == "sequence-option") {
    option = new SequenceOption(name);
  } else {
    logError("createOption", "Unknown option type specified: " + name + "\n");
    throwText("Falsche Option im xml file gefunden!");
  }

  // Once placed, the option is reachable from the tree and must not be deleted here; only an
  // unplaced one is.
  if (!placeOption(option, element, parentElement, behavior)) {
    logError("createOption", "das sollte nicht passieren: BehaviorParser::createOption(...)\n");
    delete option;
    return nullptr;
  }
  readOptionAttributes(element, option);
  return option;
}

// Hands over the parameters in document order, so with a repeated name setParameter is called
// again and sees the later value last.
void BehaviorParser::attachParams(DOMDocument*, DOMNode* element, Option* option) {
  for (DOMNode* parameter : childElements(element, "parameter")) {
    option->setParameter(attributeText(parameter, "name"), attributeText(parameter, "value"));
  }
}

void BehaviorParser::attachAnalyzers(DOMDocument*, DOMNode* element, Option* option, AnalyzerManager& manager) {
  for (DOMNode* analyzer : childElements(element, "analyzer")) {
    std::string const name = attributeText(analyzer, "name");
    // Several options may name the same analyzer, and the manager is then asked again with the
    // same id, so createAnalyzer has to cope with repeats.
    manager.createAnalyzer(getEnumFromString(name, AnalyzerId::theAnalyzerIdMap, "theAnalyzerIdMap"));
    option->addAnalyzer(name, attributeText(analyzer, "caller-pass"));
  }
}

void BehaviorParser::attachAnalyzerCoefficients(DOMDocument* document, DOMNode* element, Option* option) {
  // Coefficients are read from one place only: directly under the option or, if there is a max
  // element, from inside it. Those beside a max element are then ignored.
  DOMNode* source = element;
  if (DOMNode* const max = findChildElement(document, element, "max")) {
    option->maxCoefficients = true;
    source = max;
  }
  for (DOMNode* coefficient : childElements(source, "analyzer-coefficient")) {
    option->addAnalyzerCoefficient(attributeText(coefficient, "name"),
                                   xmlChToDouble(getAttributeValue(coefficient, "value")));
  }
}

// Each pre-, post- or break-condition element adds at most one condition, the first one inside it;
// to combine several within one element, wrap them in "and" or "or". Repeated elements of the same
// kind each add their own.
void BehaviorParser::attachConditions(DOMDocument* document, DOMNode* element, Option* option,
                                      ZelBehavior& behavior, AnalyzerPool& pool, Formation const& formation) {
  for (DOMNode* child = element->getFirstChild(); child != nullptr; child = child->getNextSibling()) {
    if (!isElement(child)) continue;
    std::string const kind = tagNameOf(child);
    if (kind != "pre-condition" && kind != "post-condition" && kind != "break-condition") continue;
    Condition* const condition = buildCondition(document, child->getFirstChild(), option, behavior, pool, formation);
    // Null stands for an element without a condition or for one that could not be built; neither
    // makes the read fail.
    if (condition == nullptr) continue;
    if (kind == "pre-condition") option->addPreCond(condition);
    if (kind == "post-condition") option->addPostCond(condition);
    if (kind == "break-condition") option->addBreakCond(condition);
  }
}

void BehaviorParser::attachNeck(DOMDocument*, DOMNode* element, Option* option) {
  // Several neck-control elements are applied in document order: a later one overrides just the
  // attributes it gives and leaves the others from before.
  for (DOMNode* neckControl : childElements(element, "neck-control")) applyNeckControl(neckControl, option);
}

// Searches from first through the following siblings for a condition element and builds that one
// alone. Null means that none was found or that the factory did not make it.
Condition* BehaviorParser::buildCondition(DOMDocument* document, DOMNode* first, Option* option,
                                          ZelBehavior& behavior, AnalyzerPool& pool, Formation const& formation) {
  // Counts each call, nested ones included: an "and" over two basic conditions adds 3. A search
  // that finds nothing is counted as well.
  ++behavior.conditionCount;
  DOMNode* element = first;
  while (element != nullptr && !(isElement(element) && isConditionElement(tagNameOf(element)))) {
    element = element->getNextSibling();
  }
  if (element == nullptr) return nullptr;

  std::string const kind = tagNameOf(element);
  if (kind != "basic-condition") {
    return buildLogicalCondition(document, element, kind, option, behavior, pool, formation);
  }
  std::string const type = attributeText(element, "type");
  Condition* const condition = ConditionFactory::instance()->createCondition(type, pool, formation);
  if (condition == nullptr) {
    logError("buildCondition", type + "konnte kein Condition-Objekt zugewiesen werden\n");
    return nullptr;
  }
  // Only basic options have a target to pass on, which may be null; under a choice or sequence
  // setTarget is not called. Operands of logical conditions get it too, as option is passed down
  // the recursion.
  if (BasicOption* const basicOption = dynamic_cast<BasicOption*>(option)) {
    condition->setTarget(basicOption->getTarget());
  }
  attachConditionParams(document, element, condition);
  return condition;
}

void BehaviorParser::attachConditionParams(DOMDocument*, DOMNode* basicConditionElement, Condition* condition) {
  // Runs after setTarget, so a condition of a basic option already has its target when its
  // parameters arrive.
  for (DOMNode* parameter : childElements(basicConditionElement, "parameter")) {
    condition->setParameter(attributeText(parameter, "name"), attributeText(parameter, "value"));
  }
}
