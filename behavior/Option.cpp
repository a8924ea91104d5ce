/*
 * Implements the common part of the behaviour tree's nodes: start values, the three condition
 * lists and the analyzer entries. The lists are filled through the add methods, and the check
 * methods ask their conditions about a given situation without changing the lists. The destructor
 * deletes the conditions, so each one must be added only once and to a single option. The state
 * name map is static and gets filled during static initialisation.
 */
#include "behavior/Option.h"

#include "behavior/Condition.h"
#include "player/EnumMap.h"

#include <iomanip>
#include <iostream>

namespace {

// This and the next constant are the values sayBehavior and neckPlayer hold until they are
// assigned.
TeamCommunicator::TEAM_MESSAGE_TYPE const NO_SAY_STRATEGY = static_cast<TeamCommunicator::TEAM_MESSAGE_TYPE>(9);
PLAYER_ID const NECK_PLAYER_NOT_SET = static_cast<PLAYER_ID>(23);

void deleteAll(std::list<Condition*>& conditions) {
  for (Condition* condition : conditions) delete condition;
  conditions.clear();
}

}  // namespace

// Defined before the flag below so that the map exists when the flag fills it.
std::map<std::string, Option::OptionStateEnum> Option::theOptionStateMap;

namespace {
// Initialising this constant is what triggers the filling. Within one source file such
// initialisation follows the order of definition, so moving it above the map would write into an
// object not yet constructed.
bool const optionStateMapFilled = Option::initOptionStateMap();
}

bool Option::initOptionStateMap() {
  theOptionStateMap["UNDEFINED_STATE"] = UNDEFINED_STATE;
  theOptionStateMap["SLEEPING"] = SLEEPING;
  theOptionStateMap["ACTIVE"] = ACTIVE;
  theOptionStateMap["INTENDED"] = INTENDED;
  theOptionStateMap["DESIRED"] = DESIRED;
  theOptionStateMap["EXECUTED"] = EXECUTED;
  theOptionStateMap["ABORTED"] = ABORTED;
  // Makes sure that std::cout is constructed, since this function runs during static
  // initialisation.
  std::ios_base::Init streams;
  std::cout << std::left << std::setw(39) << ">> Option::initOptionStateMap()" << std::right << "["
            << theOptionStateMap.size() << " OptionStates]\n"
            << std::flush;
  return true;
}

Option::Option(std::string optionName)
    : name(optionName),
      description(""),
      state(SLEEPING),
      ttl(-1),
      executionCount(0),
      maxUtility(1.0),
      activation(0.0),
      parent(nullptr),
      evaluatePreConds(false),
      evaluateBreakConds(false),
      controlMode(RETAIN),
      neckBehavior(Neck::NO_NECK_BEHAVIOR),
      neckAlignment(Neck::NO_NECK_ALIGNMENT),
      neckOverlapping(UNDEF_DOUBLE),
      neckPos(0.0, 0.0),
      neckPlayer(NECK_PLAYER_NOT_SET),
      neckTarget(VectorTargetId::UNKNOWN),
      viewBehavior(Neck::NO_VIEW_BEHAVIOR),
      sayBehavior(NO_SAY_STRATEGY),
      minUtility(UNDEF_DOUBLE),
      utilityBonus(UNDEF_DOUBLE),
      maxCoefficients(false) {}

Option::~Option() {
  // The parent is only referred to and is not deleted here.
  deleteAll(preConditions);
  deleteAll(postConditions);
  deleteAll(breakConditions);
}

void Option::addPreCond(Condition* condition) { preConditions.push_back(condition); }

void Option::addPostCond(Condition* condition) { postConditions.push_back(condition); }

void Option::addBreakCond(Condition* condition) { breakConditions.push_back(condition); }

bool Option::checkPreCond(Situation const& situation) const {
  for (Condition* condition : preConditions) {
    if (!condition->result(situation)) return false;
  }
  return true;
}

bool Option::checkBreakCond(Situation const& situation) const {
  for (Condition* condition : breakConditions) {
    if (condition->result(situation)) return true;
  }
  return false;
}

bool Option::checkPostCond(Situation const& situation) const {
  // Without this test an empty list would fall through the loop and count as fulfilled, as it does
  // for the pre-conditions.
  if (postConditions.empty()) return false;
  for (Condition* condition : postConditions) {
    if (!condition->result(situation)) return false;
  }
  return true;
}

void Option::addAnalyzer(std::string analyzerName, std::string passName) {
  AnalyzerAttachment attachment;
  attachment.id = getEnumFromString(analyzerName, AnalyzerId::theAnalyzerIdMap, "theAnalyzerIdMap");
  attachment.pass = AnalyzerId::getPassIdEnum(passName);
  // Entries are appended without a search for duplicates, so attaching the same analyzer twice
  // keeps both, in the order of the calls.
  analyzers.push_back(attachment);
}

void Option::addAnalyzerCoefficient(std::string symbol, double coefficient) {
  AnalyzerCoefficient entry;
  entry.symbol = symbol;
  entry.coefficient = coefficient;
  analyzerCoefficients.push_back(entry);
}
