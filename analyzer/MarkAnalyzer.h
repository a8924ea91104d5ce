#ifndef KIV_ANALYZER_MARKANALYZER_H
#define KIV_ANALYZER_MARKANALYZER_H

#include "analyzer/AnalyzerTemplate.h"
#include "player/Vector.h"
#include "server/ServerTypes.h"

#include <vector>

class Player;

// Chooses the opponent the own player marks. Works for the whole team at once:
// marking team mates are matched to opponents by least total distance, and only
// the own player's pair is kept, so that every player picks a different one.
// Three results: standard marking in stopped play, dynamic and double marking
// in open play.
class MarkAnalyzer : public AnalyzerTemplate {
public:
  MarkAnalyzer(AnalyzerPool& pool, Formation const& formation, WorldModel const& worldModel);
  ~MarkAnalyzer() override;

  void deliberatorAnalyze(Situation const& situation) override;
  // Marking is decided in the deliberation only.
  void executorAnalyze(Situation const& situation) override;

  void calculate(Situation const& situation);
  void calculateStandardMarking(Situation const& situation);
  // Dynamic marking: one marker per opponent.
  void calculateNew(Situation const& situation);
  // Double marking: markers left over get a second opponent.
  void calculateNewDoubleMarking(Situation const& situation);

  // One result block of the pool.
  struct Block {
    PLAYER_ID& opponent;
    Vector& position;
    Vector& velocity;
    double& utility;
  };
  Block dynamicBlock();
  Block doubleBlock();
  Block standardBlock();
  static void clear(Block const& block);
  static void fill(Block const& block, Player const& opponent, double utility);

  typedef std::vector<Player const*> PlayerRefs;

  // Distances, markers as rows and targets as columns (UNDEF_DOUBLE when unknown).
  static std::vector<std::vector<double>> distanceCosts(PlayerRefs const& markers, PlayerRefs const& targets);
  // For each marker the index of its target, or -1 when it stays unassigned.
  static std::vector<int> assign(std::vector<std::vector<double>> const& costs, double bound);

  // Targets and markers of open play.
  struct OpenPlayChoice {
    PlayerRefs targets;
    PlayerRefs markers;
  };
  OpenPlayChoice chooseOpenPlay(Situation const& situation, bool doubleMarking) const;
  // How much the own player should mark this opponent.
  double openPlayUtility(Situation const& situation, Player const& target) const;

private:
  bool isOpenPlayTarget(Player const& player, Vector const& ball, bool doubleMarking) const;
  bool isOpenPlayMarker(Player const& player, Vector const& ball, bool doubleMarking) const;
  // How often a marker stands in the list (0, 1 or 2) for the wide flags.
  int markerEntries(Player const& player, bool upper, bool lower, bool doubleMarking) const;
  // Whether the opponents' restart leaves the defenders (numbers 1 to 5) out.
  static bool isRestrictedRestart(Situation const& situation);
};

#endif
