#ifndef KIV_ANALYZER_ANALYZERID_H
#define KIV_ANALYZER_ANALYZERID_H

#include <map>
#include <string>

// Names of the analyzers and of the two passes in which they run.
class AnalyzerId {
public:
  enum AnalyzerIdEnum : int {
    ASSIST = 1,
    BREAK_THROUGH = 2,
    BREAK_THROUGH_PASS = 3,
    CLEAR_BALL = 4,
    DIRECT_PASS = 5,
    DRIBBLE = 6,
    GAMEPLAY = 7,
    GOALIE_POSITION = 8,
    INTERCEPT = 9,
    LEADING_PASS = 10,
    MARK = 11,
    OUTPLAY = 12,
    PENALTY_GOALIE = 13,
    PENALTY_STRIKER = 14,
    SCORE_GOAL = 15,
    STANDARD_SITUATION = 16,
    VIEW_DATA = 17
  };
  // 0 stands for no pass.
  enum PassIdEnum : int { DELIBERATOR = 1, EXECUTOR = 2, BOTH = 3 };

  AnalyzerId() {}
  ~AnalyzerId() {}

  // Fills theAnalyzerIdMap and prints its progress line; runs once before main.
  static bool initAnalyzerIdMap();
  // "DELIBERATOR" 1, "EXECUTOR" 2, "BOTH" 3; any other word: error line and 0.
  static PassIdEnum getPassIdEnum(std::string const& name);

  // The only way a behaviour file names an analyzer.
  static std::map<std::string, AnalyzerIdEnum> theAnalyzerIdMap;
};

#endif
