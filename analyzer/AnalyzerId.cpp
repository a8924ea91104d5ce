/*
 * Maps the words for analyzers and passes to enum values. Analyzer names go through a shared map
 * filled during static initialization, which AnalyzerTemplate's destructor also uses to turn an id
 * back into its name; pass names are compared one by one.
 */
#include "analyzer/AnalyzerId.h"

#include "player/Log.h"

#include <iostream>

// The map is defined before the flag that fills it.
std::map<std::string, AnalyzerId::AnalyzerIdEnum> AnalyzerId::theAnalyzerIdMap;

namespace {
// Static objects of one file are initialized in order of definition, so the map is already
// constructed when this call writes to it.
bool const analyzerIdMapFilled = AnalyzerId::initAnalyzerIdMap();
}

bool AnalyzerId::initAnalyzerIdMap() {
  std::cout << ">> AnalyzerId::initAnalyzerIdMap()     ";
  theAnalyzerIdMap["ASSIST"] = ASSIST;
  theAnalyzerIdMap["BREAK_THROUGH"] = BREAK_THROUGH;
  theAnalyzerIdMap["BREAK_THROUGH_PASS"] = BREAK_THROUGH_PASS;
  theAnalyzerIdMap["CLEAR_BALL"] = CLEAR_BALL;
  theAnalyzerIdMap["DIRECT_PASS"] = DIRECT_PASS;
  theAnalyzerIdMap["DRIBBLE"] = DRIBBLE;
  theAnalyzerIdMap["GAMEPLAY"] = GAMEPLAY;
  theAnalyzerIdMap["GOALIE_POSITION"] = GOALIE_POSITION;
  theAnalyzerIdMap["INTERCEPT"] = INTERCEPT;
  theAnalyzerIdMap["LEADING_PASS"] = LEADING_PASS;
  theAnalyzerIdMap["MARK"] = MARK;
  theAnalyzerIdMap["OUTPLAY"] = OUTPLAY;
  theAnalyzerIdMap["PENALTY_GOALIE"] = PENALTY_GOALIE;
  theAnalyzerIdMap["PENALTY_STRIKER"] = PENALTY_STRIKER;
  theAnalyzerIdMap["SCORE_GOAL"] = SCORE_GOAL;
  theAnalyzerIdMap["STANDARD_SITUATION"] = STANDARD_SITUATION;
  theAnalyzerIdMap["VIEW_DATA"] = VIEW_DATA;
  std::cout << "[" << theAnalyzerIdMap.size() << " registered IDs]\n";
  return true;
}

// The match is case-sensitive, and AnalyzerManager::analyzerForPass refuses the 0 returned for an
// unknown word.
AnalyzerId::PassIdEnum AnalyzerId::getPassIdEnum(std::string const& name) {
  if (name == "DELIBERATOR") return DELIBERATOR;
  if (name == "EXECUTOR") return EXECUTOR;
  if (name == "BOTH") return BOTH;
  logError("getPassIdEnum", name + " is not a PassIdEnum");
  return static_cast<PassIdEnum>(0);
}
