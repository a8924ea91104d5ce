/*
 * Records when this player could last see the opponents' goal and goalie, and keeps a short
 * history of its own position, facing, view width and see flag. A calculation searches the stored
 * situations, shifts the histories by the steps elapsed, fills entry 0 with the current values and
 * copies the result to the pool. The deliberator pass notes the change counter, so an executor
 * pass on that same situation is skipped.
 */
#include "analyzer/ViewDataAnalyzer.h"

#include "analyzer/AnalyzerPool.h"
#include "behavior/Neck.h"
#include "player/Configuration.h"
#include "player/Log.h"
#include "worldmodel/Field.h"
#include "worldmodel/Situation.h"
#include "worldmodel/WorldModel.h"

#include <string>

ViewDataAnalyzer::ViewDataAnalyzer(AnalyzerPool& pool, Formation const& formation,
                                   WorldModel const& worldModel)
    : AnalyzerTemplate(pool, formation, worldModel),
      goalSeen(false),
      goalieSeen(false),
      historyLength(5),
      positionHistory(6, Vector(0.0, 0.0)),
      faceDirHistory(6, 0.0),
      viewWidthHistory(6, 0.0),
      seenHistory(6, false),
      lastStep(-1),
      lastChangeCount(-1) {
  id = AnalyzerId::VIEW_DATA;
  pool.OpponentGoalLastSeen = -1;
  pool.OpponentGoalieLastSeen = -1;
  pool.ViewHistoryLength = historyLength;
}

ViewDataAnalyzer::~ViewDataAnalyzer() {}

void ViewDataAnalyzer::deliberatorAnalyze(Situation const& situation) {
  calculate(situation);
  lastChangeCount = situation.changeCounter;
}

void ViewDataAnalyzer::executorAnalyze(Situation const& situation) {
  if (situation.changeCounter != lastChangeCount) calculate(situation);
}

void ViewDataAnalyzer::calculate(Situation const& situation) {
  goalSeen = false;
  goalieSeen = false;
  int const depth = Configuration::instance()->worldModelHistory;
  // Goes from the newest situation to older ones, so the first hit is the latest sighting; goal
  // and goalie may come from different cycles. Without a hit the pool keeps the step found
  // earlier.
  for (int i = 0; !(goalSeen && goalieSeen) && i > -depth; --i) {
    Situation const& past = worldModel.situation(i);
    if (past.seeIntegrated) checkSituation(past);
  }

  // Has to come before the writes below, because entry 0 still holds the previous calculation and
  // must move on first. A second calculation in the same step has a gap of 0 and only replaces
  // entry 0.
  shiftHistories(situation);
  Player const& me = situation.playerWithId(Configuration::instance()->myId);
  positionHistory[0] = me.pos;
  faceDirHistory[0] = me.faceDir;
  viewWidthHistory[0] = Neck::viewWidth2Deg(me.viewWidth);
  seenHistory[0] = situation.seeIntegrated;
  publishHistories();
}

// Entry k holds the calculation k steps back: a gap of g steps moves every entry by
// g places; the places it leaves unfilled keep their values with the see flag cleared.
void ViewDataAnalyzer::shiftHistories(Situation const& situation) {
  int const gap = situation.simStep - lastStep;
  lastStep = situation.simStep;
  if (gap <= 0) return;
  // Runs downwards so that each source is read before it is overwritten. With a gap of 2, entries
  // 5 to 2 take over 3 to 0 and entry 1 is left unfilled. At time 0 an unfilled entry keeps its
  // flag too, and nothing is logged.
  for (int idx = historyLength; idx >= 1; --idx) {
    if (idx >= gap) {
      positionHistory[idx] = positionHistory[idx - gap];
      faceDirHistory[idx] = faceDirHistory[idx - gap];
      viewWidthHistory[idx] = viewWidthHistory[idx - gap];
      seenHistory[idx] = seenHistory[idx - gap];
    } else if (situation.time > 0) {
      seenHistory[idx] = false;
      logError("calculate", "ViewDataAnalyzer::calculate was not called in " + std::to_string(gap) + " timeSteps");
    }
  }
}

void ViewDataAnalyzer::publishHistories() {
  pool.MyPositionHistory.assign(positionHistory.begin(), positionHistory.end());
  pool.FaceDirHistory.assign(faceDirHistory.begin(), faceDirHistory.end());
  pool.ViewWidthHistory.assign(viewWidthHistory.begin(), viewWidthHistory.end());
  pool.PositionSeenHistory.assign(seenHistory.begin(), seenHistory.end());
}

bool ViewDataAnalyzer::insideCone(Player const& me, double coneWidth, Vector const& point) {
  Vector const towards = point - me.pos;
  if (!towards.isDefined() || me.faceDir == UNDEF_DOUBLE) return false;
  // Folded to the shorter way round: facing 10 with the point at 350 gives 340 and then 20, which
  // a cone of 90 accepts since 20 < 45. A point exactly on the edge is outside.
  double off = normalizeAngle(towards.angle(Vector::DEGREES) - me.faceDir);
  if (off > 180.0) off = 360.0 - off;
  return off < coneWidth / 2.0;
}

bool ViewDataAnalyzer::withinRange(Player const& me, Vector const& point) {
  double const dist = me.distTo(point);
  return dist != UNDEF_DOUBLE && dist <= Configuration::instance()->visible_distance;
}

void ViewDataAnalyzer::checkSituation(Situation const& situation) {
  Configuration const* conf = Configuration::instance();
  Player const& me = situation.playerWithId(conf->myId);
  // The server's cone, not the neck's synchronous-see widths.
  double coneWidth = 2.0 * conf->visible_angle;
  if (me.viewWidth == VIEW_NARROW)
    coneWidth = conf->visible_angle / 2.0;
  else if (me.viewWidth == VIEW_NORMAL)
    coneWidth = conf->visible_angle;

  if (!goalSeen) {
    Vector const& centre = Field::theFlagPositions[13];
    Vector const& upperPost = Field::theFlagPositions[17];
    Vector const& lowerPost = Field::theFlagPositions[18];
    bool const centreSeen = insideCone(me, coneWidth, centre) || withinRange(me, centre);
    bool const postSeen = insideCone(me, coneWidth, upperPost) || insideCone(me, coneWidth, lowerPost) ||
                          withinRange(me, upperPost) || withinRange(me, lowerPost);
    // The centre and at least one post are required, each either in the cone or near enough
    // whatever the facing. The goalie below must meet both conditions at once.
    if (centreSeen && postSeen) {
      goalSeen = true;
      pool.OpponentGoalLastSeen = situation.simStep;
    }
  }
  if (!goalieSeen) {
    Player const& goalie = situation.goalie(OPPONENT_TEAM);
    if (goalie.id != UNDEF_PLAYER && insideCone(me, coneWidth, goalie.pos) && withinRange(me, goalie.pos)) {
      goalieSeen = true;
      pool.OpponentGoalieLastSeen = situation.simStep;
    }
  }
}
