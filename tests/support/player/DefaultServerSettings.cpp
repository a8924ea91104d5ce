/*
 * Saves chosen fields of the shared configuration and the log's player number, and writes them
 * back on destruction. Both ends of the object's life also reset the server parameters, player
 * types and field through applyServerDefaults(). Because this state is global, objects of this
 * type must end in the reverse order of their making.
 */
#include "support/player/DefaultServerSettings.h"

#include "player/Log.h"
#include "worldmodel/Field.h"
#include "worldmodel/PlayerTypes.h"

#include <algorithm>
#include <iterator>

// The fields are copied before the defaults are applied, so the copies hold what was set before
// this object.
DefaultServerSettings::DefaultServerSettings() {
  Configuration const* conf = Configuration::instance();
  myId_ = conf->myId;
  playingSide_ = conf->playingSide;
  playerNumber_ = conf->playerNumber;
  numberOfOwnPlayers_ = conf->numberOfOwnPlayers;
  numberOfOpponents_ = conf->numberOfOpponents;
  maxPlayerCount_ = conf->maxPlayerCount;
  ownNumbersOnField_ = conf->ownNumbersOnField;
  opponentNumbersOnField_ = conf->opponentNumbersOnField;
  worldModelHistory_ = conf->worldModelHistory;
  penaltySide_ = conf->penaltySide;
  learning_ = conf->learning;
  useFullState_ = conf->useFullState;
  isGoalie_ = conf->isGoalie;
  synchSeeConfirmed_ = conf->synchSeeConfirmed;
  waitForCoachFormation_ = conf->waitForCoachFormation;
  startPlayMode_ = conf->startPlayMode;
  teamName_ = conf->teamName;
  formationFile_ = conf->formationFile;
  logNumber_ = Log::instance()->playerNumber;
  applyServerDefaults();
}

// Server parameters are not among the saved fields: a value that was set before the object was
// made ends as the default, not as its earlier value. A field added to the constructor's copies
// needs its line here too.
DefaultServerSettings::~DefaultServerSettings() {
  Configuration* conf = Configuration::instance();
  conf->myId = myId_;
  conf->playingSide = playingSide_;
  conf->playerNumber = playerNumber_;
  conf->numberOfOwnPlayers = numberOfOwnPlayers_;
  conf->numberOfOpponents = numberOfOpponents_;
  conf->maxPlayerCount = maxPlayerCount_;
  conf->ownNumbersOnField = ownNumbersOnField_;
  conf->opponentNumbersOnField = opponentNumbersOnField_;
  conf->worldModelHistory = worldModelHistory_;
  conf->penaltySide = penaltySide_;
  conf->learning = learning_;
  conf->useFullState = useFullState_;
  conf->isGoalie = isGoalie_;
  conf->synchSeeConfirmed = synchSeeConfirmed_;
  conf->waitForCoachFormation = waitForCoachFormation_;
  conf->startPlayMode = startPlayMode_;
  conf->teamName = teamName_;
  conf->formationFile = formationFile_;
  Log::instance()->playerNumber = logNumber_;
  applyServerDefaults();
}

// The order counts: the parameters come first because the type tables are built from them, and the
// slots are set to type 0 before init() runs.
void DefaultServerSettings::applyServerDefaults() {
  Configuration::instance()->setDefaultServerParameters();
  PlayerTypes* types = PlayerTypes::instance();
  std::fill(std::begin(types->typeOfSlot), std::end(types->typeOfSlot), 0);
  types->init();
  Field::init();
}
