/*
 * Fills the history with artificial situations so that the world model has a past before the first
 * cycle. init checks the configuration first and calls startSituation once per history entry,
 * which lines up both teams beside the field and puts the ball at the centre. The entries differ
 * only in their time.
 */
#include "worldmodel/WorldModel.h"

#include "player/Configuration.h"
#include "player/Log.h"
#include "server/PlayMode.h"

#include <sstream>

namespace {

constexpr double ROW_SPACING = 3.0;
constexpr double ROW_DISTANCE = 37.0;   // outside the touch line of a 68 m wide field

// Body and face share one direction, the player stands still, and the arm is off with its timer at
// the full duration.
Player startPlayer(PLAYER_ID id, Vector const& pos, double direction, bool goalie) {
  Configuration const* conf = Configuration::instance();
  confidence const certain(0, 0.0, 1.0);
  pointToStruct const armOff(2, 0.0, Vector(), conf->point_to_duration);
  return Player(id, pos, Vector(0.0, 0.0), direction, direction, armOff, UNDEF_PLAYER, 0, VIEW_NORMAL, VIEW_HIGH,
                conf->stamina_max, conf->effort_max, conf->recover_max, goalie, certain, certain, certain, certain,
                certain, certain, certain, certain, false, false);
}

}  // namespace

bool WorldModel::init() {
  Configuration const* conf = Configuration::instance();
  // This and the next two checks return before history is touched, so a failed init leaves no
  // partial entries.
  if (conf->worldModelHistory < 1) {
    std::ostringstream text;
    text << "WM::init --> worldModelHistory = " << conf->worldModelHistory << " < 1!";
    logError("init", text.str());
    return false;
  }
  if (conf->playingSide == 2) {
    logError("init", "WM::init --> Playingside is not defined!");
    return false;
  }
  if (conf->myId == UNDEF_PLAYER) {
    logError("init", "WM::init --> myId = UNDEF_PLAYER!");
    return false;
  }
  PLAY_MODE mode = PlayMode::getPlayModeFromString(conf->startPlayMode);
  // Unlike the checks above, an unknown play mode is not fatal and gets a default.
  if (mode == UNDEF_PLAY_MODE) {
    logError("init", "WM::init --> playMode == UNDEF_PLAY_MODE! Setting to BEFORE_KICK_OFF!");
    mode = BEFORE_KICK_OFF;
  }
  // Oldest first, so the newest entry is at the back: a history of 3 gets the times -3, -2 and -1.
  // Entries are appended without clearing, so init is meant to run once.
  for (int i = 0; i < conf->worldModelHistory; ++i) history.push_back(startSituation(i - conf->worldModelHistory, mode));
  return true;
}

Situation WorldModel::startSituation(int simStep, PLAY_MODE mode) const {
  Configuration const* conf = Configuration::instance();
  bool const left = conf->playingSide == 0;
  // The own frame is mirrored for the right side, so the opposite signs denote the same touch
  // line. The directions likewise both correspond to server direction 0.
  double const rowY = left ? ROW_DISTANCE : -ROW_DISTANCE;
  double const direction = left ? 0.0 : 180.0;

  Situation start(simStep, 0, mode);
  for (int slot = 0; slot < conf->numberOfOwnPlayers; ++slot) {
    PLAYER_ID const id = static_cast<PLAYER_ID>(TEAMMATE_1 + slot);
    // Only the own role is known from the configuration, so no other player is marked as goalie.
    bool const goalie = id == conf->myId && conf->isGoalie;
    // Own players go to x = -3, -6, -9 and so on, opponents to the same distances on the positive
    // side.
    start.setPlayer(startPlayer(id, Vector(-ROW_SPACING * (slot + 1), rowY), direction, goalie));
  }
  for (int slot = 0; slot < conf->numberOfOpponents; ++slot) {
    PLAYER_ID const id = static_cast<PLAYER_ID>(OPPONENT_1 + slot);
    start.setPlayer(startPlayer(id, Vector(ROW_SPACING * (slot + 1), rowY), direction, false));
  }

  confidence const certain(0, 0.0, 1.0);
  start.setBall(Ball(Vector(0.0, 0.0), Vector(0.0, 0.0), certain, certain));
  start.updateRelativeBall();

  bodyInfoStruct body;
  body.viewWidth = VIEW_NORMAL;
  body.viewQuality = VIEW_HIGH;
  body.stamina = conf->stamina_max;
  body.effort = conf->effort_max;
  // The focus starts on the player itself, given by its own side and number.
  body.focusSide = conf->playingSide;
  body.focusUnum = conf->playerNumber;
  start.bodyInfo = body;
  return start;
}
