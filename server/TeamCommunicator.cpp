/*
 * Packs what the player knows into short team messages, and merges messages heard from team mates,
 * the coach and the referee into the newest situation of the world model. Saying predicts the own
 * player and the ball one cycle ahead, appends fixed-width fields to a bit string and turns it
 * into the text of a SAY action. Hearing goes the other way: processHearMessage picks a handler by
 * sender, the text becomes bits again, and the take functions consume them in the order they were
 * put. Each team layout therefore exists twice, in putFields and in a hear function, and both must
 * change together.
 */
#include "server/TeamCommunicator.h"

#include "common/BitStringCoder.h"
#include "common/CoachMessageLayout.h"
#include "formation/FileNameCheck.h"
#include "player/Configuration.h"
#include "player/Log.h"
#include "server/Action.h"
#include "server/PlayMode.h"
#include "server/SensorRecords.h"
#include "worldmodel/Ball.h"
#include "worldmodel/PlayerTypes.h"
#include "worldmodel/Situation.h"
#include "worldmodel/WorldModel.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

namespace {

// A field is a bit width followed by the smallest and largest value it covers, so {9, -55.0, 55.0}
// spreads 110 units over 512 codes, about 0.2 apart.
typedef CoachMessageLayout::IntField IntField;
typedef CoachMessageLayout::RealField RealField;

// ------------------------------------------------------------ field coding

void put(double value, RealField const& field, std::string& bits) {
  BitStringCoder::writeDoubleToBitString(value, field.bits, field.min, field.max, bits);
}

// The field type picks the overload together with the value, so an id or class needs an IntField
// and a coordinate a RealField; the same constant is later handed to takeInt or takeReal, which
// keeps width and range equal on both sides.
void put(int value, IntField const& field, std::string& bits) {
  BitStringCoder::writeIntToBitString(value, field.bits, field.min, field.max, bits);
}

void put(bool value, std::string& bits) { BitStringCoder::writeBoolToBitString(value, bits); }

// Reading shortens bits by the field just read, so the next take call starts at the following
// field. Skipping or swapping a call shifts everything after it.
double takeReal(RealField const& field, std::string& bits) {
  return BitStringCoder::readDoubleFromBitString(field.bits, field.min, field.max, bits);
}

int takeInt(IntField const& field, std::string& bits) {
  return BitStringCoder::readIntFromBitString(field.bits, field.min, field.max, bits);
}

bool takeBool(std::string& bits) { return BitStringCoder::readBoolFromBitString(bits); }

// ------------------------------------------------------------ team message layout

IntField const kMessageKind{4, 0, 9};
// Five bits have room for 32 codes but the numbering ends at 24, which is why hearFurtherPlayer
// checks the range of the id after reading it.
IntField const kPlayerId{5, 0, 24};
// staminaClassOf yields 0 to 2; the spare value 3 is treated like 2 by mergeStaminaClass.
IntField const kStaminaClass{2, 0, 3};

// Position fields of a player or ball of one kind.
struct PointFields {
  // The axes have separate widths because their ranges differ; a kind can spend one bit less on y
  // and still resolve it about as finely as x.
  RealField x;
  RealField y;
};

// The digit at the end of a constant's name is the message kind that uses it. Widening a field
// lengthens the said text, which sayMessage checks against say_msg_size. With the 4 kind bits,
// kind 0 takes 4 + 17 for the ball + 18 for the caller + 2 for the stamina class + 21 for the
// further player = 62 bits.
PointFields const kBall0{{9, -55.0, 55.0}, {8, -36.0, 36.0}};
PointFields const kCaller0{{9, -55.0, 55.0}, {8, -36.0, 36.0}};
PointFields const kPlayer0{{8, -55.0, 55.0}, {7, -36.0, 36.0}};

PointFields const kBall1{{10, -55.0, 55.0}, {10, -36.0, 36.0}};
RealField const kBallVel1{8, -3.02, 3.02};
PointFields const kCaller1{{10, -55.0, 55.0}, {9, -36.0, 36.0}};

PointFields const kBall2{{13, -55.0, 55.0}, {12, -36.0, 36.0}};
RealField const kReliability2{6, 0.0, 1.0};
RealField const kBallVel2{10, -3.02, 3.02};

PointFields const kCaller3{{8, -55.0, 55.0}, {7, -36.0, 36.0}};
PointFields const kPlayer3{{7, -55.0, 55.0}, {7, -36.0, 36.0}};

PointFields const kCaller4{{11, -55.0, 55.0}, {11, -36.0, 36.0}};
RealField const kCallerBody4{6, 0.0, 360.0};
PointFields const kPlayer4{{11, -55.0, 55.0}, {10, -36.0, 36.0}};

PointFields const kCaller5{{12, -55.0, 55.0}, {12, -36.0, 36.0}};
RealField const kCallerVel5{8, -1.0, 1.0};
RealField const kCallerBody5{9, 0.0, 360.0};
RealField const kCallerStamina5{8, 0.0, 4000.0};

// The x range starts at 0 because penalty positions are sent without their sign; hearPenalty puts
// the sign back from the side the penalties are taken on.
PointFields const kGoalie6{{8, 0.0, 55.0}, {8, -25.0, 25.0}};
RealField const kGoalieVel6{4, -0.5, 0.5};
RealField const kGoalieBody6{5, 0.0, 360.0};
PointFields const kBall6{{8, 0.0, 55.0}, {8, -25.0, 25.0}};
RealField const kBallVel6{6, -3.0, 3.0};

PointFields const kBall8{{9, -52.5, 52.5}, {8, -34.0, 34.0}};
RealField const kBallVel8{7, -3.0, 3.0};
PointFields const kPlayer8{{9, -52.5, 52.5}, {8, -34.0, 34.0}};

void putPoint(Vector const& point, PointFields const& fields, std::string& bits) {
  put(point.x, fields.x, bits);
  put(point.y, fields.y, bits);
}

void putVelocity(Vector const& velocity, RealField const& field, std::string& bits) {
  put(velocity.x, field, bits);
  put(velocity.y, field, bits);
}

Vector takePoint(PointFields const& fields, std::string& bits) {
  // x is read in a statement of its own because C++ leaves the evaluation order of function
  // arguments open. With both reads inside the call, y could be taken from the bits of x.
  double const x = takeReal(fields.x, bits);
  return Vector(x, takeReal(fields.y, bits));
}

Vector takeVelocity(RealField const& field, std::string& bits) {
  double const x = takeReal(field, bits);
  return Vector(x, takeReal(field, bits));
}

// ------------------------------------------------------------ small helpers

std::string numberText(long long value) { return std::to_string(value); }

// Compares addresses, not ids: a failed lookup by playerWithId yields a reference to this one
// shared object. The test must therefore run on the returned reference, before the player is
// copied; code that already holds a copy checks its id for UNDEF_PLAYER instead.
bool isTheUndefPlayer(Player const& player) { return &player == &Situation::theUndefPlayer; }

// The ids for players with unseen numbers, 23 here and 11 for opponents, are outside these ranges,
// so they have no slot in PlayerTypes.
bool isTeammateId(int id) { return id >= TEAMMATE_1 && id <= TEAMMATE_11; }
bool isOpponentId(int id) { return id >= OPPONENT_1 && id <= OPPONENT_11; }

// Slot of a player in PlayerTypes: team mates 0..10, opponents 11..21, else -1.
int slotOf(int id) {
  // Number 3 of the own team has id 14 and gets slot 2; number 3 of the opponents has id 2 and
  // gets slot 13.
  if (isTeammateId(id)) return id - TEAMMATE_1;
  if (isOpponentId(id)) return id + 11;
  return -1;
}

// A heard type above the table's types leaves the slot as it was.
void setHeardPlayerType(int id, int type) {
  int const slot = slotOf(id);
  if (slot < 0 || type < 0 || type >= PlayerTypes::TYPE_COUNT) return;
  PlayerTypes::instance()->typeOfSlot[slot] = type;
}

// The upper bounds belong to the lower class: 1500 is class 0 and 2000 is class 1. The hearer
// turns the class back into a representative value, so 1800 is sent as 1 and arrives as 1750.
int staminaClassOf(double stamina) {
  if (stamina <= 1500.0) return 0;
  if (stamina <= 2000.0) return 1;
  return 2;
}

// Shows a name from the network with every byte outside printable ASCII as '?'.
std::string printable(std::string const& text) {
  std::string shown = text;
  for (char& c : shown) {
    // The cast keeps bytes above 0x7f from being negative where char is signed; they would then
    // pass for codes below 0x20 instead of above 0x7e.
    unsigned char const code = static_cast<unsigned char>(c);
    if (code < 0x20 || code > 0x7e) c = '?';
  }
  return shown;
}

// ------------------------------------------------------------ saying

// The own player and the ball as they will be when the message is heard.
struct Prediction {
  Player self;
  Ball ball;
};

// Works on copies, so the situation stays as it is. Actions that move neither the player nor the
// ball fall through to the default, but both are still advanced by one cycle.
Prediction predict(Situation const& situation, Action const& action) {
  Prediction next{situation.playerWithId(Configuration::instance()->myId), situation.ball};
  switch (action.type) {
    case DASH: next.self.dash(action.value1, action.value2); break;
    case TURN: next.self.turn(action.value1); break;
    case KICK: next.ball.kick(action.value1, action.value2, next.self); break;
    case TACKLE: next.ball.tackle(action.value1, next.self); break;
    case MOVE: next.self.move(action.value1, action.value2, action.cycle); break;
    case CATCH: next.ball.catchBall(action.value1, next.self, action.cycle + 1); break;
    default: break;
  }
  // The action is applied before the cycle is simulated, so a kick or tackle is computed from
  // where the player stands now and not from where it will be.
  next.self.simulate(1);
  next.ball.simulate(1);
  return next;
}

// Unlike the caller and the ball, this player is taken from the present situation without
// prediction. The id written is that of the entry found: for a missing player this is
// UNDEF_PLAYER, which the hearer skips, and the remaining fields are still written so that the
// layout keeps its length.
void putFurtherPlayer(Situation const& situation, PLAYER_ID id, PointFields const& fields, std::string& bits) {
  Player const& player = situation.playerWithId(id);
  put(static_cast<int>(player.id), kPlayerId, bits);
  put(player.goalie, bits);
  putPoint(player.pos, fields, bits);
}

void putCaller(Player const& self, PointFields const& fields, std::string& bits) {
  put(self.goalie, bits);
  putPoint(self.pos, fields, bits);
}

void putStaminaClass(Player const& self, std::string& bits) { put(staminaClassOf(self.stamina), kStaminaClass, bits); }

// Appends the fields of a kind; false for a kind without a layout.
bool putFields(TeamCommunicator::TEAM_MESSAGE_TYPE type, Situation const& situation, Prediction const& next,
               PLAYER_ID first, PLAYER_ID second, Ball const& passBall, std::string& bits) {
  // The order of the calls in each case is the message format and has to match the hear function
  // of that kind. Self and ball come from the prediction, further players and the opposing goalie
  // from the present situation.
  Player const& self = next.self;
  Ball const& ball = next.ball;
  switch (type) {
    case TeamCommunicator::BALL_CALLER_AND_PLAYER:
      putPoint(ball.pos, kBall0, bits);
      putCaller(self, kCaller0, bits);
      putStaminaClass(self, bits);
      putFurtherPlayer(situation, first, kPlayer0, bits);
      return true;
    case TeamCommunicator::BALL_AND_CALLER:
      putPoint(ball.pos, kBall1, bits);
      putVelocity(ball.vel, kBallVel1, bits);
      putCaller(self, kCaller1, bits);
      putStaminaClass(self, bits);
      return true;
    case TeamCommunicator::BALL:
      putPoint(ball.pos, kBall2, bits);
      put(ball.posConf.reliability, kReliability2, bits);
      putVelocity(ball.vel, kBallVel2, bits);
      put(ball.velConf.reliability, kReliability2, bits);
      return true;
    case TeamCommunicator::CALLER_AND_TWO_PLAYERS:
      putCaller(self, kCaller3, bits);
      putStaminaClass(self, bits);
      putFurtherPlayer(situation, first, kPlayer3, bits);
      putFurtherPlayer(situation, second, kPlayer3, bits);
      return true;
    case TeamCommunicator::CALLER_AND_PLAYER:
      putCaller(self, kCaller4, bits);
      // In this kind the body direction stands before the stamina class, and hearCallerAndPlayer
      // reads it in that order.
      put(self.bodyDir, kCallerBody4, bits);
      putStaminaClass(self, bits);
      putFurtherPlayer(situation, first, kPlayer4, bits);
      return true;
    case TeamCommunicator::CALLER:
      putCaller(self, kCaller5, bits);
      putVelocity(self.vel, kCallerVel5, bits);
      put(self.bodyDir, kCallerBody5, bits);
      put(self.stamina, kCallerStamina5, bits);
      return true;
    case TeamCommunicator::PENALTY: {
      Player const& goalie = situation.goalie(OPPONENT_TEAM);
      // The absolute value fits the field's range of 0 to 55: a goalie at x = -50 is sent as 50.
      // The y coordinate and the velocities keep their signs.
      putPoint(Vector(std::fabs(goalie.pos.x), goalie.pos.y), kGoalie6, bits);
      putVelocity(goalie.vel, kGoalieVel6, bits);
      put(goalie.bodyDir, kGoalieBody6, bits);
      putPoint(Vector(std::fabs(ball.pos.x), ball.pos.y), kBall6, bits);
      putVelocity(ball.vel, kBallVel6, bits);
      return true;
    }
    case TeamCommunicator::PASS:
      // The ball of a pass is the one handed in by the caller of sayMessage, not the predicted
      // one, and its fields end at 52.5 and 34 instead of 55 and 36.
      putPoint(passBall.pos, kBall8, bits);
      putVelocity(passBall.vel, kBallVel8, bits);
      putFurtherPlayer(situation, first, kPlayer8, bits);
      return true;
    default:
      // AUTO ends here as well, since it has no case of its own. Nothing beyond the kind has been
      // written then, and sayMessage discards the bits.
      return false;
  }
}

// ------------------------------------------------------------ hearing team mates

// What a team mate's message is merged into, and the values of its merge rules.
struct HearContext {
  // A reference into the world model's history, so what the merge functions store is at once
  // visible to whatever is merged next from the same message.
  Situation& situation;
  PLAYER_ID sender;   // UNDEF_PLAYER when the message names no valid team mate
  int time;

  // Heard values are stamped one cycle before the situation's time. The stamina classes and the
  // announced pass do not use this and carry the current time.
  confidence heard(double deviation, double reliability) const {
    return confidence(time - 1, deviation, reliability);
  }
};

void reportMissingPlayer(long long id) {
  logError("hearTeamMessage", "Player with Id " + numberText(id) + " not in Situation!");
}

// The sayer's own fields of kinds 0, 1, 3, 4 and 5.
struct HeardCaller {
  // The defaults stay in place for fields a kind does not carry. mergeCaller must therefore look
  // at the kind before it uses bodyDir, vel, stamina or staminaClass.
  bool goalie = false;
  Vector pos;
  int staminaClass = 0;
  double bodyDir = UNDEF_DOUBLE;
  Vector vel;
  double stamina = UNDEF_DOUBLE;
};

// The first two classes become a value with a spread around it: class 1 covers 1500 to 2000 and is
// stored as 1750 with deviation 250. Anything else counts as full stamina with the wide deviation
// of 2000.
void mergeStaminaClass(HearContext const& context, int staminaClass, Player& player) {
  if (staminaClass == 0) {
    player.stamina = 1350.0;
    player.staminaConf = confidence(context.time, 150.0, 1.0);
  } else if (staminaClass == 1) {
    player.stamina = 1750.0;
    player.staminaConf = confidence(context.time, 250.0, 1.0);
  } else {
    player.stamina = Configuration::instance()->stamina_max;
    player.staminaConf = confidence(context.time, 2000.0, 1.0);
  }
}

void mergeCaller(HearContext const& context, TeamCommunicator::TEAM_MESSAGE_TYPE kind, HeardCaller const& heard,
                 double positionDeviation) {
  // An invalid sender number and a sender missing from the situation are both reported and end the
  // merge here. Other parts of the message, such as the ball, are merged by their own calls and
  // are not affected.
  if (context.sender == UNDEF_PLAYER) {
    reportMissingPlayer(UNDEF_PLAYER);
    return;
  }
  Player const& found = context.situation.playerWithId(context.sender);
  if (isTheUndefPlayer(found)) {
    reportMissingPlayer(context.sender);
    return;
  }
  Player player = found;
  // The sayer's position about itself replaces the stored one without comparing reliabilities,
  // unlike the position of a further player.
  player.pos = heard.pos;
  player.posConf = context.heard(positionDeviation, 0.9);
  // The flag can be set by a message but not cleared, here and for further players.
  player.goalie = player.goalie || heard.goalie;
  // A body direction known with at least 0.9 is kept. Six bits over 360 degrees give steps of
  // about 5.6, the deviation stored with the heard value.
  if (kind == TeamCommunicator::CALLER_AND_PLAYER && player.bodyDirConf.reliability < 0.9) {
    player.bodyDir = heard.bodyDir;
    player.bodyDirConf = context.heard(5.6, 0.9);
  }
  // This kind sends the stamina itself and no class. Its staminaClass is still the default 0, so
  // merging the class here would overwrite the heard stamina with 1350.
  if (kind == TeamCommunicator::CALLER) {
    player.vel = heard.vel;
    player.velConf = context.heard(0.05, 0.9);
    player.bodyDir = heard.bodyDir;
    player.bodyDirConf = context.heard(1.4, 0.9);
    player.stamina = heard.stamina;
    player.staminaConf = context.heard(16.0, 0.9);
  } else {
    mergeStaminaClass(context, heard.staminaClass, player);
  }
  context.situation.setPlayer(player);
}

// Reads the part that the caller layouts have in common. What follows differs by kind, so the hear
// functions read the rest themselves before they merge.
HeardCaller takeCaller(PointFields const& fields, std::string& bits) {
  HeardCaller caller;
  caller.goalie = takeBool(bits);
  caller.pos = takePoint(fields, bits);
  return caller;
}

// One further player: read whole, then merged unless it is the hearer itself,
// "no player" (24) or an id outside the numbering.
void hearFurtherPlayer(HearContext const& context, PointFields const& fields, double deviation, std::string& bits) {
  // The fields are read before any early return because another player may follow: in kind 3 the
  // second player starts right behind the first, and leaving early would decode it from the wrong
  // bits.
  int const id = takeInt(kPlayerId, bits);
  bool const goalie = takeBool(bits);
  Vector const pos = takePoint(fields, bits);
  if (id == Configuration::instance()->myId || id == UNDEF_PLAYER) return;
  if (id < 0 || id > UNDEF_PLAYER) {
    reportMissingPlayer(id);
    return;
  }
  Player const& found = context.situation.playerWithId(static_cast<PLAYER_ID>(id));
  if (isTheUndefPlayer(found)) {
    reportMissingPlayer(id);
    return;
  }
  // Own knowledge of 0.85 or better wins. A merged player is stored with 0.85 itself, so if one
  // message names the same player twice, the second position is not taken.
  if (found.posConf.reliability >= 0.85) return;
  Player player = found;
  player.pos = pos;
  player.posConf = context.heard(deviation, 0.85);
  player.goalie = player.goalie || goalie;
  context.situation.setPlayer(player);
}

// Ball position (and velocity) taken when the own reliability is below `below`.
void mergeBallBelow(HearContext const& context, Vector const& pos, Vector const* vel, double below) {
  // Position and velocity are judged separately on a copy, which is stored once at the end. Heard
  // values get 0.81, just above the limit of 0.8 that the callers pass: an own reliability of 0.75
  // is replaced, and the next such message in the same cycle finds 0.81 and changes nothing.
  Ball ball = context.situation.ball;
  bool changed = false;
  if (ball.posConf.reliability < below) {
    ball.pos = pos;
    ball.posConf = context.heard(0.5, 0.81);
    context.situation.ballPosUpdated = true;
    changed = true;
  }
  if (vel != nullptr && ball.velConf.reliability < below) {
    ball.vel = *vel;
    ball.velConf = context.heard(0.2, 0.81);
    context.situation.ballVelUpdated = true;
    changed = true;
  }
  if (changed) context.situation.setBall(ball);
}

void hearBallCallerAndPlayer(HearContext const& context, std::string& bits) {
  Vector const ballPos = takePoint(kBall0, bits);
  HeardCaller caller = takeCaller(kCaller0, bits);
  caller.staminaClass = takeInt(kStaminaClass, bits);
  // Kind 0 carries no ball velocity, so a null pointer is passed and the known velocity stays
  // untouched.
  mergeBallBelow(context, ballPos, nullptr, 0.8);
  mergeCaller(context, TeamCommunicator::BALL_CALLER_AND_PLAYER, caller, 0.5);
  hearFurtherPlayer(context, kPlayer0, 0.8, bits);
}

void hearBallAndCaller(HearContext const& context, std::string& bits) {
  Vector const ballPos = takePoint(kBall1, bits);
  Vector const ballVel = takeVelocity(kBallVel1, bits);
  HeardCaller caller = takeCaller(kCaller1, bits);
  caller.staminaClass = takeInt(kStaminaClass, bits);
  mergeBallBelow(context, ballPos, &ballVel, 0.8);
  mergeCaller(context, TeamCommunicator::BALL_AND_CALLER, caller, 0.3);
}

void hearBall(HearContext const& context, std::string& bits) {
  Vector const pos = takePoint(kBall2, bits);
  double const posReliability = takeReal(kReliability2, bits);
  Vector const vel = takeVelocity(kBallVel2, bits);
  double const velReliability = takeReal(kReliability2, bits);
  Ball ball = context.situation.ball;
  bool changed = false;
  // Here the sayer's own reliability decides, and it must be better by more than 0.02. Six bits
  // over 0 to 1 give steps of about 0.016, so rounding in the message alone cannot win: against an
  // own 0.90, a heard 0.91 is ignored and 0.93 is taken.
  if (posReliability > ball.posConf.reliability + 0.02) {
    ball.pos = pos;
    ball.posConf = context.heard(0.4, posReliability);
    context.situation.ballPosUpdated = true;
    changed = true;
  }
  // Position and velocity carry separate reliabilities, so a message can improve one of them and
  // leave the other.
  if (velReliability > ball.velConf.reliability + 0.02) {
    ball.vel = vel;
    ball.velConf = context.heard(0.2, velReliability);
    context.situation.ballVelUpdated = true;
    changed = true;
  }
  if (changed) context.situation.setBall(ball);
}

void hearCallerAndTwoPlayers(HearContext const& context, std::string& bits) {
  HeardCaller caller = takeCaller(kCaller3, bits);
  caller.staminaClass = takeInt(kStaminaClass, bits);
  mergeCaller(context, TeamCommunicator::CALLER_AND_TWO_PLAYERS, caller, 0.7);
  hearFurtherPlayer(context, kPlayer3, 1.1, bits);
  // Reads on where the previous call stopped; the two calls look the same but decode different
  // players.
  hearFurtherPlayer(context, kPlayer3, 1.1, bits);
}

void hearCallerAndPlayer(HearContext const& context, std::string& bits) {
  HeardCaller caller = takeCaller(kCaller4, bits);
  caller.bodyDir = takeReal(kCallerBody4, bits);
  caller.staminaClass = takeInt(kStaminaClass, bits);
  mergeCaller(context, TeamCommunicator::CALLER_AND_PLAYER, caller, 0.3);
  hearFurtherPlayer(context, kPlayer4, 0.5, bits);
}

void hearCaller(HearContext const& context, std::string& bits) {
  HeardCaller caller = takeCaller(kCaller5, bits);
  caller.vel = takeVelocity(kCallerVel5, bits);
  caller.bodyDir = takeReal(kCallerBody5, bits);
  caller.stamina = takeReal(kCallerStamina5, bits);
  mergeCaller(context, TeamCommunicator::CALLER, caller, 0.3);
}

void hearPenalty(HearContext const& context, std::string& bits) {
  Vector goaliePos = takePoint(kGoalie6, bits);
  Vector const goalieVel = takeVelocity(kGoalieVel6, bits);
  double const goalieBody = takeReal(kGoalieBody6, bits);
  Vector ballPos = takePoint(kBall6, bits);
  // The ball velocity belongs to the layout and is consumed, but its value is not merged.
  takeVelocity(kBallVel6, bits);
  Configuration const* conf = Configuration::instance();
  // Restores the sign removed by putFields. If penaltySide and playingSide are both 0, a sent x of
  // 50 becomes -50; if they differ, it stays 50. The ball is mirrored together with the goalie.
  if (conf->playingSide == conf->penaltySide) {
    goaliePos.x = -goaliePos.x;
    ballPos.x = -ballPos.x;
  }

  // Position, velocity and body direction are each replaced when the own reliability is below
  // 0.85, so a goalie seen well but with an unknown body direction gains just the direction.
  Player goalie = context.situation.goalie(OPPONENT_TEAM);
  bool changed = false;
  if (goalie.posConf.reliability < 0.85) {
    goalie.pos = goaliePos;
    goalie.posConf = context.heard(0.5, 0.85);
    changed = true;
  }
  if (goalie.velConf.reliability < 0.85) {
    goalie.vel = goalieVel;
    goalie.velConf = context.heard(0.5, 0.85);
    changed = true;
  }
  if (goalie.bodyDirConf.reliability < 0.85) {
    goalie.bodyDir = goalieBody;
    goalie.bodyDirConf = context.heard(0.5, 0.85);
    changed = true;
  }
  // Stored once, so a goalie the situation did not know is added once.
  if (changed) context.situation.setPlayer(goalie);

  Ball ball = context.situation.ball;
  if (ball.posConf.reliability < 0.85) {
    ball.pos = ballPos;
    ball.posConf = context.heard(0.4, 0.85);
    context.situation.ballPosUpdated = true;
    context.situation.setBall(ball);
  }
}

void hearPass(HearContext const& context, WorldModel& worldModel, std::string& bits) {
  Vector const pos = takePoint(kBall8, bits);
  Vector const vel = takeVelocity(kBallVel8, bits);
  confidence const certain(context.time, 0.0, 1.0);
  Ball ball(pos, vel, certain, certain);
  // The announced ball is moved on by one cycle before it is stored, so passedBall differs from
  // the position in the message.
  ball.simulate(1);
  worldModel.passedBall = ball;
  // passedBall is set in any case, but the situation's ball is replaced just when no velocity has
  // been updated in it yet. Both flags are then set, because the stored ball brings position and
  // velocity.
  if (!context.situation.ballVelUpdated) {
    context.situation.ballPosUpdated = true;
    context.situation.ballVelUpdated = true;
    context.situation.setBall(ball);
  }
  // May be UNDEF_PLAYER if the sender number was invalid; the pass itself is kept even then.
  // hearReferee resets it together with passedBall on a new play mode.
  worldModel.passBallSender = context.sender;
  hearFurtherPlayer(context, kPlayer8, 0.5, bits);
}

// ------------------------------------------------------------ coach messages

confidence coachConfidence(int hearCycle, double deviation) { return confidence(hearCycle, deviation, 1.0); }

void reportCoach(std::string const& text) { logError("hearCoachMessage", text); }

void hearFormationName(std::string& bits) {
  std::string const name = BitStringCoder::readStringFromBitString(bits);
  // The name comes from the network and ends up as a file name in the configuration, so it has to
  // pass isPlainFileName first. On rejection waitForCoachFormation keeps its value, and the name
  // is logged through printable.
  if (!isPlainFileName(name)) {
    reportCoach("Formation name from coach rejected: " + printable(name));
    return;
  }
  Configuration* conf = Configuration::instance();
  conf->formationFile = name;
  conf->waitForCoachFormation = false;
}

// Whether a coach message of `cycle` belongs to the situation's time.
bool isCurrentCoachCycle(int cycle, int time) {
  // The coach's cycle is compared with the time inside a period of half_time * 10 cycles. With
  // half_time 300 the period is 3000, so time 3120 matches a sent cycle of 120. A half_time of 0
  // or less skips the modulo, which would otherwise divide by zero; the wide type keeps the
  // product from overflowing.
  long long const halfCycles = static_cast<long long>(Configuration::instance()->half_time) * 10;
  long long const now = halfCycles > 0 ? time % halfCycles : time;
  return cycle == now;
}

// Coach values replace the ball without comparing reliabilities. withVelocity must match the kind
// of message, because without a velocity the next bits already belong to the player part.
void hearCoachBall(Situation& situation, int hearCycle, bool withVelocity, std::string& bits) {
  Ball ball = situation.ball;
  double const x = takeReal(CoachMessageLayout::ballX, bits);
  ball.pos = Vector(x, takeReal(CoachMessageLayout::ballY, bits));
  ball.posConf = coachConfidence(hearCycle, 0.01);
  situation.ballPosUpdated = true;
  if (withVelocity) {
    ball.vel = takeVelocity(CoachMessageLayout::ballVel, bits);
    ball.velConf = coachConfidence(hearCycle, 0.01);
    situation.ballVelUpdated = true;
  }
  situation.setBall(ball);
}

// The player a coach snapshot starts from when the situation has no entry to copy.
Player defaultCoachPlayer(PLAYER_ID id, int time) {
  Configuration const* conf = Configuration::instance();
  pointToStruct const armOff(2, UNDEF_DOUBLE, Vector(), conf->point_to_duration);
  // The first two confidences have reliability 1 and the other six have 0, so values the coach
  // does not send count as unknown. hearAllPlayers then overwrites the id, the goalie flag and the
  // position.
  return Player(id, Vector(0.0, 0.0), Vector(0.0, 0.0), 0.0, 0.0, armOff, UNDEF_PLAYER, 0, VIEW_NORMAL, VIEW_HIGH,
                conf->stamina_max, conf->effort_max, conf->recover_max, false, confidence(time, 0.0, 1.0),
                confidence(time, 0.0, 1.0), confidence(time, 50.0, 0.0),
                confidence(time, conf->player_speed_max, 0.0), confidence(time, 180.0, 0.0),
                confidence(time, 180.0, 0.0), confidence(time, 50.0, 0.0), confidence(time, conf->stamina_max, 0.0),
                false, false);
}

// The coach's full list has no velocities or directions, so those are carried over from the best
// entry at hand: the player itself, then the unknown player of its team, then the undefined
// player, and at last a default. The id of the copy may be a different one and is set by the
// caller.
Player startOfAllPlayersEntry(Situation const& situation, PLAYER_ID id) {
  Player copy = situation.playerWithId(id);
  if (copy.id != UNDEF_PLAYER) return copy;
  if (isTeammateId(id)) {
    copy = situation.playerWithId(UNKNOWN_TEAMMATE);
  } else if (isOpponentId(id)) {
    copy = situation.playerWithId(UNKNOWN_OPPONENT);
  } else {
    reportCoach("Wrong PlayerId from Coach!");
  }
  if (copy.id != UNDEF_PLAYER) return copy;
  copy = situation.playerWithId(UNDEF_PLAYER);
  // An undefined position shows that the lookup found no real entry to copy.
  if (!copy.pos.isDefined()) {
    reportCoach("No undef player where undef player was expected!");
    copy = defaultCoachPlayer(id, situation.time);
  }
  return copy;
}

// Uniform numbers heard from the coach, ascending.
std::vector<int> sortedNumbers(std::vector<int> numbers) {
  std::sort(numbers.begin(), numbers.end());
  return numbers;
}

void reportUnknownCoachPlayer(int id) { reportCoach("Unknown player sent by Coach! id = " + numberText(id)); }

void hearAllPlayers(Situation& situation, int hearCycle, std::string& bits) {
  int const count = takeInt(CoachMessageLayout::allCount, bits);
  // The new list is collected apart from the situation because startOfAllPlayersEntry still looks
  // up the old entries while the loop runs.
  Situation::PlayerList players;
  int own = 0;
  int opponents = 0;
  std::vector<int> ownNumbers;
  std::vector<int> opponentNumbers;
  for (int i = 0; i < count; ++i) {
    int const id = takeInt(CoachMessageLayout::allId, bits);
    bool const goalie = takeBool(bits);
    int const type = takeInt(CoachMessageLayout::allType, bits);
    double const x = takeReal(CoachMessageLayout::allX, bits);
    Vector const pos(x, takeReal(CoachMessageLayout::allY, bits));
    if (isTeammateId(id)) {
      ++own;
      // Converts ids to uniform numbers: 14 becomes 3 for a team mate, and 2 becomes 3 for an
      // opponent below.
      ownNumbers.push_back(id - 11);
    } else if (isOpponentId(id)) {
      ++opponents;
      opponentNumbers.push_back(id + 1);
    } else {
      reportUnknownCoachPlayer(id);
      // Marks both counts as unusable. Later players can only raise them, so the check for at most
      // 11 fails and the configuration keeps its old numbers.
      own = opponents = 100;
    }
    // Drops ids outside the numbering, after their fields have been read. The ids 11, 23 and 24
    // have been reported but still get an entry; they have no slot, so their type is ignored.
    if (id < 0 || id > UNDEF_PLAYER) continue;
    Player player = startOfAllPlayersEntry(situation, static_cast<PLAYER_ID>(id));
    player.id = static_cast<PLAYER_ID>(id);
    player.numberConf = coachConfidence(hearCycle, 0.0);
    player.goalie = goalie;
    player.pos = pos;
    player.posConf = coachConfidence(hearCycle, 0.04);
    players.push_back(player);
    setHeardPlayerType(id, type);
  }
  // Replacing the list directly bypasses setPlayer, so the change counter and the cache flag are
  // updated by hand. Players missing from the message are gone from the situation afterwards.
  ++situation.changeCounter;
  situation.cacheValid = false;
  situation.players = players;
  if (own <= 11 && opponents <= 11) {
    Configuration* conf = Configuration::instance();
    conf->numberOfOwnPlayers = own;
    conf->numberOfOpponents = opponents;
    conf->maxPlayerCount = own + opponents;
    conf->ownNumbersOnField = sortedNumbers(ownNumbers);
    conf->opponentNumbersOnField = sortedNumbers(opponentNumbers);
  }
}

// Team mates (12..23) and opponents (0..11) of the situation.
void countSituationPlayers(Situation const& situation, int& teammates, int& opponents) {
  teammates = opponents = 0;
  for (Player const& player : situation.players) {
    // The unknown player of a team counts for that team, while entries with UNDEF_PLAYER count for
    // neither.
    if (player.id >= TEAMMATE_1 && player.id <= UNKNOWN_TEAMMATE) {
      ++teammates;
    } else if (player.id >= OPPONENT_1 && player.id <= UNKNOWN_OPPONENT) {
      ++opponents;
    } else if (player.id != UNDEF_PLAYER) {
      reportCoach("id = " + numberText(player.id) + " unbekannt!");
    }
  }
}

// Looks for an entry to start from in the order player, unknown player of the same team, undefined
// player. Fields the message does not set keep the values of that entry.
Player startOfTeamEntry(Situation const& situation, PLAYER_ID id, bool ownTeam) {
  Player copy = situation.playerWithId(id);
  if (copy.id != UNDEF_PLAYER) return copy;
  copy = situation.playerWithId(ownTeam ? UNKNOWN_TEAMMATE : UNKNOWN_OPPONENT);
  if (copy.id != UNDEF_PLAYER) return copy;
  int teammates = 0;
  int opponents = 0;
  countSituationPlayers(situation, teammates, opponents);
  Configuration const* conf = Configuration::instance();
  // An undefined player could belong to either side. It is used once the situation holds as many
  // players of the other team as the configuration expects, because then it cannot be one of
  // those.
  bool const otherTeamComplete =
      ownTeam ? opponents == conf->numberOfOpponents : teammates == conf->numberOfOwnPlayers;
  if (otherTeamComplete) {
    copy = situation.playerWithId(UNDEF_PLAYER);
    if (!copy.pos.isDefined()) reportCoach("No undef player where undef player was expected!");
  } else {
    reportCoach("Id (" + numberText(id) + ") not in situation but no undef player found!");
  }
  return copy;
}

// SITUATION_OWN_TEAM and SITUATION_OPPONENTS: heard players merged into the list.
void hearTeam(Situation& situation, int hearCycle, bool ownTeam, std::string& bits) {
  int const count = takeInt(CoachMessageLayout::teamCount, bits);
  int counted = 0;
  std::vector<int> numbers;
  for (int i = 0; i < count; ++i) {
    int const number = takeInt(CoachMessageLayout::teamNumber, bits);
    bool const goalie = takeBool(bits);
    int const type = takeInt(CoachMessageLayout::teamType, bits);
    double const x = takeReal(CoachMessageLayout::teamX, bits);
    Vector const pos(x, takeReal(CoachMessageLayout::teamY, bits));
    Vector const vel = takeVelocity(CoachMessageLayout::teamVel, bits);
    double const bodyDir = takeReal(CoachMessageLayout::teamBodyDir, bits);
    double const faceDir = takeReal(CoachMessageLayout::teamFaceDir, bits);
    // Number 7 becomes id 18 in the own team and id 6 among the opponents.
    int const id = ownTeam ? number + 11 : number - 1;
    // Checked after the player's fields have been read, so the next player is still decoded from
    // the right bits. The count of 100 keeps the team's size and numbers from being stored, but
    // valid players of the message are merged all the same.
    if (number < 1 || number > 11) {
      reportUnknownCoachPlayer(id);
      counted = 100;
      continue;
    }
    ++counted;
    numbers.push_back(number);
    Player player = startOfTeamEntry(situation, static_cast<PLAYER_ID>(id), ownTeam);
    player.id = static_cast<PLAYER_ID>(id);
    player.goalie = goalie;
    player.pos = pos;
    player.posConf = coachConfidence(hearCycle, 0.04);
    player.vel = vel;
    player.velConf = coachConfidence(hearCycle, 0.01);
    // For the hearer itself the coach's directions are left out, and the body and face direction
    // already in the entry stay.
    if (id != Configuration::instance()->myId) {
      player.bodyDir = bodyDir;
      player.bodyDirConf = coachConfidence(hearCycle, 1.4);
      player.faceDir = faceDir;
      player.faceDirConf = coachConfidence(hearCycle, 2.8);
    }
    // Stored one by one, so players the message does not name remain in the situation, unlike
    // after hearAllPlayers. The next lookup already sees this entry.
    situation.setPlayer(player);
    setHeardPlayerType(id, type);
  }
  if (counted <= 11) {
    Configuration* conf = Configuration::instance();
    (ownTeam ? conf->numberOfOwnPlayers : conf->numberOfOpponents) = counted;
    (ownTeam ? conf->ownNumbersOnField : conf->opponentNumbersOnField) = sortedNumbers(numbers);
    // The message describes one team, so the sum is formed again from the new count and the stored
    // count of the other team.
    conf->maxPlayerCount = conf->numberOfOwnPlayers + conf->numberOfOpponents;
  }
}

// PENALTY_KICKER after the ball; a message that ends after the ball has no kicker.
void hearPenaltyKicker(Situation& situation, int hearCycle, std::string& bits) {
  // bits holds what is left after the ball, so its size tells whether a kicker follows.
  if (static_cast<int>(bits.size()) < CoachMessageLayout::kickerBits) return;
  int const id = takeInt(CoachMessageLayout::kickerId, bits);
  int const type = takeInt(CoachMessageLayout::kickerType, bits);
  double const x = takeReal(CoachMessageLayout::kickerX, bits);
  Vector const pos(x, takeReal(CoachMessageLayout::kickerY, bits));
  Vector const vel = takeVelocity(CoachMessageLayout::kickerVel, bits);
  double const bodyDir = takeReal(CoachMessageLayout::kickerDir, bits);
  // Body and face direction share one field description and are told apart by their order alone.
  double const faceDir = takeReal(CoachMessageLayout::kickerDir, bits);
  // UNDEF_PLAYER is refused here together with ids outside the numbering. A kicker the situation
  // does not know is ignored too, not added.
  if (id < 0 || id >= UNDEF_PLAYER) return;
  Player const& found = situation.playerWithId(static_cast<PLAYER_ID>(id));
  if (isTheUndefPlayer(found)) return;
  Player player = found;
  confidence const heard = coachConfidence(hearCycle, 0.01);
  player.pos = pos;
  player.posConf = heard;
  player.vel = vel;
  player.velConf = heard;
  player.bodyDir = bodyDir;
  player.bodyDirConf = heard;
  player.faceDir = faceDir;
  player.faceDirConf = heard;
  situation.setPlayer(player);
  setHeardPlayerType(id, type);
}

// ------------------------------------------------------------ dispatch

// The server holds a fouled player for this many cycles (its foul_cycles, which
// the server parameters of protocol 12 do not carry).
int const FOUL_HOLD_THINKS = 5;

// A foul call of the opponents ("foul_charge_r" or "foul_push_r" when we play
// on the left).
bool isOpponentFoul(std::string const& text, int playingSide) {
  // rfind with start position 0 can match at the beginning of the text alone, so this is a prefix
  // test.
  bool const foul = text.rfind("foul_charge_", 0) == 0 || text.rfind("foul_push_", 0) == 0;
  // Both prefixes have at least ten characters, so the index is valid. The text "foul_push_"
  // without a side letter has 'h' at this place and is refused, while "foul_push_r" has the
  // underscore there and its side at the end.
  if (!foul || text[text.size() - 2] != '_') return false;
  return text.back() == (playingSide == 0 ? 'r' : 'l');
}

void hearReferee(hearMessageStruct const& message, Situation& situation, WorldModel& worldModel) {
  Configuration* conf = Configuration::instance();
  std::string const& text = message.text;
  if (text.find("penalty_onfield") != std::string::npos) {
    // "penalty_onfield_" has 16 characters, so the side letter is at index 16. With 'l' the side
    // is 0; another letter or a text that is too short gives 1. The play mode is not touched by
    // this message.
    conf->penaltySide = text.size() >= 17 && text[16] == 'l' ? 0 : 1;
    return;
  }
  // Comes before the play mode lookup, because a text without a known mode leaves the function
  // there. The hold is set if the opponents fouled while the own player had the ball within
  // kicking reach.
  if (isOpponentFoul(text, conf->playingSide) && situation.ballWithinKickableArea(situation.myself()))
    worldModel.foulHoldThinks = FOUL_HOLD_THINKS;
  PLAY_MODE const mode = PlayMode::getPlayModeFromString(text);
  if (mode == UNDEF_PLAY_MODE) {
    logError("processHearMessage", "ignoring UNDEF_PLAY_MODE!");
    return;
  }
  situation.setPlayMode(mode);
  // A new play mode ends an announced pass, so the ball and sender stored by hearPass are cleared.
  worldModel.passedBall = Ball();
  worldModel.passBallSender = UNDEF_PLAYER;
  // GOAL_L is a goal of the left team: playing on the left (0) it sets the own score, otherwise
  // that of the opponents. GOAL_R below works the other way round.
  if (mode == GOAL_L) situation.setScore(conf->playingSide == 0 ? OWN_TEAM : OPPONENT_TEAM, message.goals);
  if (mode == GOAL_R) situation.setScore(conf->playingSide == 1 ? OWN_TEAM : OPPONENT_TEAM, message.goals);
}

void reportCoderFault(BitStringCoder::FaultKind kind, std::string const& function, std::string const& text) {
  // Notices about a lossy integer range are dropped; other faults of the coder go to the error log
  // under the function name the coder passes.
  if (kind == BitStringCoder::LOSSY_INT_RANGE) return;
  logError(function, text);
}

// The comma expression registers the reporter while this file's static objects are initialised,
// without a call from elsewhere; the variable exists to trigger that.
bool const coderReportsErrorLines = (TeamCommunicator::useErrorLinesForCoder(), true);

}  // namespace

void TeamCommunicator::useErrorLinesForCoder() { BitStringCoder::setReporter(reportCoderFault); }

Action TeamCommunicator::sayMessage(TEAM_MESSAGE_TYPE type, Situation const& situation, Action const& action,
                                    PLAYER_ID first, PLAYER_ID second, Ball const& passBall) {
  // Done before anything is packed, so the message describes the cycle in which it is heard,
  // including the effect of the action sent along with it.
  Prediction const next = predict(situation, action);
  std::string bits;
  // The kind goes first because the hearer needs it to choose the layout of the remaining bits.
  put(static_cast<int>(type), kMessageKind, bits);
  if (!putFields(type, situation, next, first, second, passBall, bits)) {
    logError("sayMessage", "unknown messageType = " + numberText(type));
    return Action(UNDEF_ACTION, situation.time);
  }
  std::string const text = BitStringCoder::bitStringToSayString(bits);
  int const limit = Configuration::instance()->say_msg_size;
  // A text over the limit is not cut, since missing characters would take whole fields with them.
  // Like an unknown kind, it gives an UNDEF_ACTION, which sends nothing. The size is widened so
  // that it is compared with the signed limit as a signed number.
  if (static_cast<long long>(text.size()) > limit) {
    logError("sayMessage", "message.length(" + numberText(static_cast<long long>(text.size())) +
                               ") > globalConf.say_msg_size(" + numberText(limit) + ") --> returning \"\"");
    return Action(UNDEF_ACTION, situation.time);
  }
  return Action(SAY, situation.time, text);
}

void TeamCommunicator::hearTeamMessage(hearMessageStruct const& message, Situation& situation,
                                       WorldModel& worldModel) {
  if (message.text.empty()) return;
  std::string bits = BitStringCoder::sayStringToBitString(message.text);
  int const kind = takeInt(kMessageKind, bits);
  // After this check PASS is the one kind without a case of its own, and the default branch of the
  // switch relies on that.
  if (kind == AUTO || kind > PASS) {
    logError("hearTeamMessage", "Unknown messageType = " + numberText(kind));
    return;
  }
  // Sender number 3 becomes id 14. A number outside 1 to 11 does not end the message: ball and
  // further players are merged, and just the part about the sayer is refused by mergeCaller.
  bool const validSender = message.senderNumber >= 1 && message.senderNumber <= 11;
  PLAYER_ID const sender = validSender ? static_cast<PLAYER_ID>(message.senderNumber + 11) : UNDEF_PLAYER;
  HearContext const context{situation, sender, situation.time};
  switch (kind) {
    case BALL_CALLER_AND_PLAYER: hearBallCallerAndPlayer(context, bits); break;
    case BALL_AND_CALLER: hearBallAndCaller(context, bits); break;
    case BALL: hearBall(context, bits); break;
    case CALLER_AND_TWO_PLAYERS: hearCallerAndTwoPlayers(context, bits); break;
    case CALLER_AND_PLAYER: hearCallerAndPlayer(context, bits); break;
    case CALLER: hearCaller(context, bits); break;
    case PENALTY: hearPenalty(context, bits); break;
    default: hearPass(context, worldModel, bits); break;
  }
}

// Returns 1 if the message was passed to a handler and 0 if it was ignored. A handler may still
// reject the content, so 1 does not mean that the situation holds new values.
int TeamCommunicator::processHearMessage(hearMessageStruct const& message, int hearCycle,
                                         UniTime const& receiveTime, WorldModel& worldModel) {
  if (worldModel.history.empty()) {
    logError("processHearMessage", "no situation to hear into!");
    return 0;
  }
  // A reference to the newest situation, so the handlers change the history itself.
  Situation& situation = worldModel.history.back();
  Configuration const* conf = Configuration::instance();
  switch (message.sender) {
    case REFEREE:
      hearReferee(message, situation, worldModel);
      break;
    case TEAMMATE:
      // With full state information team messages are ignored, as are messages of the player
      // itself and of opponents.
      if (conf->useFullState) return 0;
      hearTeamMessage(message, situation, worldModel);
      break;
    case COACH_LEFT:
    case COACH_RIGHT:
      // The distance from COACH_LEFT gives the coach's side, 0 for left and 1 for right, in the
      // numbering of playingSide; the other team's coach is ignored.
      if (conf->playingSide != message.sender - COACH_LEFT) return 0;
      hearCoachMessage(message, situation, hearCycle);
      break;
    case SELF:
    case OPPONENT:
      return 0;
    default:
      logError("processHearMessage", "Unknown Caller " + numberText(message.sender));
      return 0;
  }
  ++situation.changeCounter;
  situation.creationTime = receiveTime;
  return 1;
}

void TeamCommunicator::hearCoachMessage(hearMessageStruct const& message, Situation& situation, int hearCycle) {
  if (message.text.empty()) return;
  std::string bits = BitStringCoder::sayStringToBitString(message.text);
  int const kind = takeInt(CoachMessageLayout::kind, bits);
  // A formation name has no cycle field, so it must be handled before the cycle is read, and it is
  // accepted at any time.
  if (kind == CoachMessageLayout::FORMATION_NAME) {
    hearFormationName(bits);
    return;
  }
  int const cycle = takeInt(CoachMessageLayout::cycle, bits);
  // Checked before the first merge, so a message of another cycle leaves the situation as it is.
  if (!isCurrentCoachCycle(cycle, situation.time)) {
    reportCoach("Nachricht vom Coach zu alt --> cycle = " + numberText(cycle) +
                " simStep = " + numberText(situation.time));
    return;
  }
  // Must come before the ball is merged. It relies on PENALTY_KICKER being the highest kind, and
  // it leaves that kind to the default branch below.
  if (kind > CoachMessageLayout::PENALTY_KICKER) {
    reportCoach("Unknown TEAM_ID = " + numberText(kind));
    return;
  }
  // The ball stands before the player part in these kinds, so it is consumed first; its velocity
  // is present just in the penalty message.
  hearCoachBall(situation, hearCycle, kind == CoachMessageLayout::PENALTY_KICKER, bits);
  switch (kind) {
    case CoachMessageLayout::SITUATION_ALL_PLAYERS: hearAllPlayers(situation, hearCycle, bits); break;
    case CoachMessageLayout::SITUATION_OWN_TEAM: hearTeam(situation, hearCycle, true, bits); break;
    case CoachMessageLayout::SITUATION_OPPONENTS: hearTeam(situation, hearCycle, false, bits); break;
    default: hearPenaltyKicker(situation, hearCycle, bits); break;
  }
}
