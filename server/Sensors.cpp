/*
 * Turns text messages from the server into typed records for the rest of the player to read.
 * waitForNextSenseInfo fetches one message from the communicator and passes it to
 * parseSensoryData, which picks a parser by the leading keyword. The parsers cut the text into
 * tokens or scan it against a pattern, then fill the public members and set the Arrived flags.
 * State carries over between messages: the view quality from sense_body decides whether later see
 * messages are read, and see and see_global share one flag and one cycle. Problems go to the log
 * or to stderr; the caller gets no error value.
 */
#include "server/Sensors.h"

#include "player/Configuration.h"
#include "player/Log.h"
#include "server/FullStateParser.h"
#include "server/PatternParser.h"
#include "server/SeeParser.h"
#include "server/ServerCommunicator.h"
#include "worldmodel/PlayerTypes.h"

#include <algorithm>
#include <iostream>

namespace {

bool startsWith(std::string const& text, char const* prefix) {
  return text.compare(0, std::char_traits<char>::length(prefix), prefix) == 0;
}

// Takes the text up to the next blank and drops it with the blank; false,
// with nothing taken, when no blank is left.
bool takeToken(std::string& rest, std::string& token) {
  // Only one blank is dropped per call: "120 our 7)" gives "120" and leaves "our 7)", while two
  // blanks in a row make the next token empty.
  std::size_t blank = rest.find(' ');
  if (blank == std::string::npos) return false;
  token = rest.substr(0, blank);
  rest.erase(0, blank + 1);
  return true;
}

// Takes the next token, or the whole rest up to ")" when it is the last one.
std::string takeLastToken(std::string& rest) {
  std::string token;
  if (takeToken(rest, token)) return token;
  // "120)" gives "120"; without a parenthesis substr takes everything. The rest is emptied either
  // way, so a loop over further elements finds nothing more.
  token = rest.substr(0, rest.find(')'));
  rest.clear();
  return token;
}

// The characters between the first and the last double quote; false for fewer than two.
bool quotedText(std::string const& text, std::string& inner) {
  // Searching from both ends keeps quotes inside the text. A pair with nothing between gives an
  // empty string and still counts as success.
  std::size_t first = text.find('"');
  std::size_t last = text.rfind('"');
  if (first == std::string::npos || first == last) return false;
  inner = text.substr(first + 1, last - first - 1);
  return true;
}

void reportHearError(std::string const& message) {
  std::cerr << "Sensors::parseHearMessage --> Die hearmessage sieht merkwuerdig aus : " << message
            << std::endl;
}

void reportReceipt(std::string const& text) { std::cerr << "Sensors::parseReceipt --> " << text << std::endl; }

}  // namespace

// Holds the communicator by reference, so it has to outlive this object. The three times start at
// construction, so an age taken before the first message counts from there. lowViewQuality starts
// false, which lets see messages be read before the first sense_body.
Sensors::Sensors(ServerCommunicator& communicator)
    : serverCommunicator(communicator),
      seenGlobalBall{UNDEF_DOUBLE, UNDEF_DOUBLE, UNDEF_DOUBLE, UNDEF_DOUBLE},
      receiptType(UNDEF_ACTION),
      receiptUnum(UNDEF_INT),
      receiptPlayerType(-1),
      receiptEyeOn(false),
      bodyInfoTime(UniTime::now()),
      seeInfoTime(UniTime::now()),
      hearInfoTime(UniTime::now()),
      bodyInfoArrived(false),
      bodyInfoCycle(0),
      seeInfoArrived(false),
      seeInfoCycle(0),
      hearInfoArrived(false),
      hearInfoCycle(0),
      substitutionArrived(false),
      fullStateArrived(false),
      fullStateCycle(0),
      serverParamArrived(false),
      playerParamArrived(false),
      playerTypeCount(0),
      thinkArrived(false),
      lowViewQuality(false),
      receiptArrived(false) {}

Sensors::~Sensors() = default;

// Sets no limit on the wait itself: without a message the call returns at once only if the socket
// was made non-blocking through setSocketNonBlock. An empty string stands for a receive error too,
// so false does not tell the two apart.
bool Sensors::waitForNextSenseInfo() {
  std::string message = serverCommunicator.getNextMessage();
  if (message.empty()) return false;
  parseSensoryData(message);
  return true;
}

// Handles one message per call, so a caller that wants to empty the queue repeats it until false.
// True means that a message came, not that its parser understood it.
bool Sensors::waitForNextSenseInfo(UniTime const& timeout) {
  std::string message = serverCommunicator.getNextMessage(timeout.toTimeval());
  if (message.empty()) return false;
  parseSensoryData(message);
  return true;
}

// The first keyword that fits wins. "(see_global" has to stay ahead of "(see", which would match
// it as well.
void Sensors::parseSensoryData(std::string const& message) {
  if (startsWith(message, "(sense_body")) {
    bodyInfoTime = UniTime::now();
    parseBodyInfo(message);
  } else if (startsWith(message, "(see_global")) {
    parseSeeGlobalInfo(message);
  } else if (startsWith(message, "(see")) {
    seeInfoTime = UniTime::now();
    parseSeeInfo(message);
  } else if (startsWith(message, "(hear")) {
    hearInfoTime = UniTime::now();
    parseHearMessage(message);
  } else if (startsWith(message, "(fullstate")) {
    parseFullState(message);
  } else if (startsWith(message, "(think)")) {
    thinkArrived = true;
  } else if (startsWith(message, "(server_param")) {
    // The parameters are parsed before PlayerTypes is initialised, so init runs with the new
    // values already in Configuration.
    Configuration::instance()->parseServerParameters(message);
    serverParamArrived = true;
    PlayerTypes::instance()->init();
  } else if (startsWith(message, "(player_param")) {
    PlayerTypes::instance()->parsePlayerParamMessage(message);
    playerParamArrived = true;
  } else if (startsWith(message, "(player_type")) {
    if (PlayerTypes::instance()->parsePlayerTypeMessage(message)) ++playerTypeCount;
  } else if (startsWith(message, "(change_player_type")) {
    parseSubstitution(message);
  } else if (startsWith(message, "(clang")) {
    // Coach language messages are not read by the player.
  } else if (startsWith(message, "(ok")) {
    parseReceipt(message);
  } else if (startsWith(message, "(error")) {
    logError("parseSensoryData", "Die folgende error-message wurde empfangen." + message);
  } else if (startsWith(message, "(warning")) {
    logError("parseSensoryData", "Die folgende Warnung wurde empfangen." + message);
  } else {
    logError("parseSensoryData",
             "Etwas schreckliches ist in den Sensoren passiert!Die Nachricht ist unbekannt!" + message);
  }
}

// ---------------------------------------------------------------- sense_body

void Sensors::parseBodyInfo(std::string const& message) {
  bodyInfoArrived = true;
  bodyInfoStruct& b = bodyInfo;
  std::string quality;
  std::string width;
  std::string focusTarget;
  std::string collisionText;
  // One pattern reads the whole message, and n tells how many fields were filled, so the targets
  // must stand in the order of the conversions. The pattern has no parenthesis after the second
  // view word, so width can come back as "normal)".
  int n = PatternParser::scan(
      message,
      "(sense_body %d (view_mode %8s %8s (stamina %lf %lf) (speed %lf %lf) (head_angle %lf) "
      "(kick %d) (dash %d) (turn %d) (say %d) (turn_neck %d) (catch %d) (move %d) "
      "(change_view %d) (arm (movable %d) (expires %d) (target %lf %lf) (count %d)) "
      "(focus (target %8[^)]) (count %d)) (tackle (expires %d) (count %d)) "
      "(collision %30[a-z() ]))",
      {&bodyInfoCycle, &quality, &width, &b.stamina, &b.effort, &b.speedAmount,
       &b.speedDirection, &b.headAngle, &b.kickCount, &b.dashCount, &b.turnCount, &b.sayCount,
       &b.turnNeckCount, &b.catchCount, &b.moveCount, &b.changeViewCount, &b.armMovable,
       &b.armExpires, &b.armTargetDistance, &b.armTargetDirection, &b.armCount, &focusTarget,
       &b.focusCount, &b.tackleExpires, &b.tackleCount, &collisionText});
  // A short scan is logged, but what was read is still used. The focus target is field 22 and the
  // collision text field 26, hence the limits below.
  if (n < 26) {
    logError("parseBodyInfo", "Die BodyInfos sehen merkw\xFCrdig aus !\n n = " + std::to_string(n) +
                                  " - Bodyinfo = " + message);
  }
  applyViewMode(quality, width, n);
  if (n >= 22) applyFocusTarget(focusTarget);
  if (n >= 26) applyCollision(collisionText);
}

// Quality is field 2 and width field 3 of the scan; a field that was not reached keeps its earlier
// value. Only prefixes are compared, because a closing parenthesis may hang on the word.
void Sensors::applyViewMode(std::string const& quality, std::string const& width, int fieldsRead) {
  if (fieldsRead >= 2) {
    lowViewQuality = startsWith(quality, "low");
    bodyInfo.viewQuality = lowViewQuality ? VIEW_LOW : VIEW_HIGH;
  }
  if (fieldsRead >= 3) {
    bodyInfo.viewWidth = startsWith(width, "wide") ? VIEW_WIDE
                         : startsWith(width, "normal") ? VIEW_NORMAL
                                                       : VIEW_NARROW;
  }
}

// "none", or a side letter and a uniform number ("l 5", "r 11").
void Sensors::applyFocusTarget(std::string const& target) {
  // focusSide is 0 for left, 1 for right and 2 for no target, so readers have to rule out 2 before
  // using it as a side.
  if (startsWith(target, "none")) {
    bodyInfo.focusSide = 2;
    bodyInfo.focusUnum = UNDEF_INT;
    return;
  }
  bodyInfo.focusSide = target[0] == 'l' ? 0 : 1;
  int unum = 0;
  // The number starts at index 2, after letter and blank, and has at most two digits: "r 11" gives
  // 11. The size test comes first because substr throws when its start lies past the end. An
  // invalid number becomes UNDEF_INT while the side is kept.
  bool valid = target.size() > 2 && PatternParser::readInt(target.substr(2, 2), unum) &&
               unum >= 1 && unum <= 11;
  bodyInfo.focusUnum = valid ? unum : UNDEF_INT;
}

// The result is a sum of 1 for ball, 2 for player and 4 for post, so several can hold at once:
// "(ball) (post)" gives 5.
void Sensors::applyCollision(std::string const& text) {
  if (text.find("none") != std::string::npos) {
    bodyInfo.collision = 0;
    return;
  }
  bodyInfo.collision = (text.find("ball") != std::string::npos ? 1 : 0) +
                       (text.find("player") != std::string::npos ? 2 : 0) +
                       (text.find("post") != std::string::npos ? 4 : 0);
}

// ---------------------------------------------------------------- hear

void Sensors::parseHearMessage(std::string const& message) {
  // Only sender and text are reset; goals, senderNumber and senderDirection keep their values
  // until a message brings new ones. Sender codes: 0 unknown, 1 referee, 2 self, 3 own team, 4
  // opponents, 5 left coach, 6 right coach.
  hearMessage.sender = 0;
  hearMessage.text.clear();
  std::string rest = message;
  std::string token;
  int cycle = 0;
  if (!takeToken(rest, token) || !takeToken(rest, token) || !PatternParser::isWholeInt(token, cycle)) {
    reportHearError(message);
    return;
  }
  hearInfoCycle = cycle;
  std::string sender;
  // No further blank means that the message ends with the sender word. Only "our" and "opp" are
  // accepted then; they set the sender and leave hearInfoArrived as it was.
  if (!takeToken(rest, sender)) {
    std::string word = rest.substr(0, rest.find(')'));
    if (word == "our" || word == "opp") {
      hearMessage.sender = word == "our" ? 3 : 4;
    } else {
      reportHearError(message);
    }
    return;
  }
  bool understood = false;
  if (sender == "referee") {
    understood = readHearReferee(rest);
  } else if (sender == "online_coach_left" || sender == "online_coach_right") {
    hearMessage.sender = sender == "online_coach_left" ? 5 : 6;
    understood = readHearCoach(rest, message);
  } else if (sender == "(p") {
    understood = readHearPlayer(rest);
  } else if (sender == "self") {
    hearMessage.sender = 2;
    quotedText(rest, hearMessage.text);
    understood = true;
  } else {
    understood = readHearDirection(sender, rest);
  }
  if (understood) {
    hearInfoArrived = true;
  } else if (hearMessage.sender != 5 && hearMessage.sender != 6) {
    reportHearError(message);
  }
}

bool Sensors::readHearReferee(std::string const& rest) {
  hearMessage.sender = 1;
  hearMessage.text = rest.substr(0, rest.find(')'));
  std::string& text = hearMessage.text;
  // A goal message may carry the score: "goal_l_3" has 8 characters, the text from index 7 gives 3
  // goals, and the cut to 6 leaves "goal_l". A plain "goal_l" passes unchanged.
  if (text.size() > 6 && (startsWith(text, "goal_l") || startsWith(text, "goal_r"))) {
    int goals = 0;
    if (text.size() > 7 && PatternParser::readInt(text.substr(7), goals)) hearMessage.goals = goals;
    text.resize(6);
  }
  return true;
}

bool Sensors::readHearCoach(std::string const& rest, std::string const& message) {
  std::string remaining = rest;
  std::string token;
  if (!takeToken(remaining, token) || token != "(freeform") {
    std::cerr << "Sensors::parseHearMessage --> Freeform message expected! Message = " << message
              << std::endl;
    return false;
  }
  if (!quotedText(remaining, hearMessage.text)) {
    reportHearError(message);
    return false;
  }
  return true;
}

// "(p" was taken: a quoted team name and "NUMBER)"; no text is kept.
bool Sensors::readHearPlayer(std::string rest) {
  std::string team;
  int unum = 0;
  if (!takeToken(rest, team)) return false;
  // The number may end the message or have text after it. takeLastToken strips the parenthesis
  // only in the first case, so "7)" from the second loses it here.
  std::string numberWord = takeLastToken(rest);
  if (!numberWord.empty() && numberWord.back() == ')') numberWord.pop_back();
  if (!SeeParser::readUniformNumber(numberWord, unum)) return false;
  // teamName is compared without quotes, so they are removed first. The sender is written only
  // after both parts were read; a rejected message leaves it at 0.
  if (team.size() >= 2 && team.front() == '"' && team.back() == '"') team = team.substr(1, team.size() - 2);
  hearMessage.sender = team == Configuration::instance()->teamName ? 3 : 4;
  hearMessage.senderNumber = unum;
  return true;
}

// A direction, then "our NUMBER" or "opp", then the quoted text.
bool Sensors::readHearDirection(std::string const& direction, std::string rest) {
  double value = 0.0;
  if (!PatternParser::isWholeDouble(direction, value)) return false;
  std::string side = takeLastToken(rest);
  int unum = 0;
  if (side == "our") {
    if (!SeeParser::readUniformNumber(takeLastToken(rest), unum)) return false;
  } else if (side != "opp") {
    return false;
  }
  // Nothing is stored until direction, side and number have passed. An opponent comes without a
  // number, so senderNumber is not touched for it.
  hearMessage.senderDirection = value;
  hearMessage.sender = side == "our" ? 3 : 4;
  if (side == "our") hearMessage.senderNumber = unum;
  quotedText(rest, hearMessage.text);
  return true;
}

// ---------------------------------------------------------------- receipts

void Sensors::parseReceipt(std::string const& message) {
  std::string rest = message;
  std::string token;
  if (!takeToken(rest, token)) {
    reportReceipt("Die Quittung sieht merkwuerdig aus! (A) restMessage = " + rest);
    return;
  }
  std::string keyword;
  // takeToken takes nothing when it fails, so "(ok synch_see)" leaves "synch_see)" in rest for the
  // keyword-only reader. Longer receipts go on with the text behind the keyword.
  if (!takeToken(rest, keyword)) {
    readReceiptKeywordOnly(rest);
  } else if (keyword == "clang") {
    readClangReceipt(rest);
  } else if (keyword == "change_player_type") {
    readChangePlayerTypeReceipt(rest, message);
  } else if (keyword == "say") {
    receiptType = SAY;
    receiptArrived = true;
  } else if (keyword == "eye") {
    readEyeReceipt(rest, message);
  } else if (keyword == "team_names") {
    readTeamNamesReceipt(rest);
  } else {
    reportReceipt("Unknown Receipt! value = " + keyword + " restMessage = " + rest);
  }
}

void Sensors::readReceiptKeywordOnly(std::string const& rest) {
  std::size_t close = rest.find(')');
  if (close == std::string::npos) {
    reportReceipt("Die Quittung sieht merkwuerdig aus! (I) restMessage = " + rest);
    return;
  }
  std::string keyword = rest.substr(0, close);
  if (keyword != "synch_see") {
    reportReceipt("Unknown Receipt! value = " + keyword + " restMessage = " + rest);
    return;
  }
  std::cerr << "Sensors --> Receipt for synch_see -> OK\n" << std::flush;
  Configuration::instance()->synchSeeConfirmed = true;
  receiptArrived = true;
}

// "(ver MIN MAX))"
void Sensors::readClangReceipt(std::string const& rest) {
  std::string remaining = rest;
  std::string word;
  if (!takeToken(remaining, word)) {
    reportReceipt("Die Quittung sieht merkwuerdig aus! (B) restMessage = " + remaining);
    return;
  }
  int minVersion = 0;
  int maxVersion = 0;
  if (!takeToken(remaining, word) || !PatternParser::isWholeInt(word, minVersion)) {
    reportReceipt("Die Quittung sieht merkwuerdig aus! (C) restMessage = " + remaining);
    return;
  }
  std::size_t close = remaining.find(')');
  if (close == std::string::npos || !PatternParser::isWholeInt(remaining.substr(0, close), maxVersion)) {
    reportReceipt("Die Quittung sieht merkwuerdig aus! (D) restMessage = " + remaining);
    return;
  }
  Configuration* conf = Configuration::instance();
  // Both limits have to equal the configured ones; an overlapping range is not enough. The receipt
  // counts as arrived either way, so clangVersionOK has to be read as well.
  conf->clangVersionOK = minVersion == conf->clangMinVersion && maxVersion == conf->clangMaxVersion;
  std::cout << "Sensors --> Receipt for clang version received! clangVersionOK = "
            << (conf->clangVersionOK ? 1 : 0) << std::endl;
  receiptArrived = true;
}

// "UNUM TYPE)"
void Sensors::readChangePlayerTypeReceipt(std::string const& rest, std::string const& message) {
  std::string remaining = rest;
  std::string word;
  int unum = 0;
  int type = 0;
  // "5 3)" gives unum 5 and type 3. The receipt members are written only after both values passed,
  // so a malformed receipt leaves the earlier one intact.
  if (!takeToken(remaining, word) || !SeeParser::readUniformNumber(word, unum)) {
    reportReceipt("Die Quittung sieht merkwuerdig aus (E) : " + message);
    return;
  }
  std::size_t close = remaining.find(')');
  if (close == std::string::npos || !PatternParser::isWholeInt(remaining.substr(0, close), type) ||
      type < 0 || type > 17) {
    reportReceipt("Die Quittung sieht merkwuerdig aus (F) : " + message);
    return;
  }
  receiptType = CHANGE_PLAYER_TYPE;
  receiptUnum = unum;
  receiptPlayerType = type;
  receiptArrived = true;
}

// "on)" or "off)"
void Sensors::readEyeReceipt(std::string const& rest, std::string const& message) {
  std::size_t close = rest.find(')');
  if (close == std::string::npos) {
    reportReceipt("Die Quittung sieht merkwuerdig aus (H) : " + message);
    return;
  }
  std::string value = rest.substr(0, close);
  if (value != "on" && value != "off") {
    reportReceipt("Die Quittung sieht merkwuerdig aus (G) : " + message);
    return;
  }
  receiptType = EYE;
  receiptEyeOn = value == "on";
  receiptArrived = true;
}

// "(team l NAME) (team r NAME))": the other side's name becomes the opponent's.
void Sensors::readTeamNamesReceipt(std::string const& rest) {
  Configuration* conf = Configuration::instance();
  // Side 0 is the left one, so the opponent is then looked up on the right: "(team l A) (team r
  // B))" gives "B".
  std::string const key = conf->playingSide != 0 ? "(team l " : "(team r ";
  std::size_t start = rest.find(key);
  if (start == std::string::npos) return;
  start += key.size();
  // The name runs to the next parenthesis, so blanks inside it are kept. An empty name leaves
  // opponentName unchanged, and receiptArrived is not set for this receipt.
  std::string name = rest.substr(start, rest.find(')', start) - start);
  if (!name.empty()) conf->opponentName = name;
}

// ---------------------------------------------------------------- change_player_type

void Sensors::parseSubstitution(std::string const& message) {
  int unum = 0;
  int type = -1;
  // The type is optional: "(change_player_type 7)" fills one field and is stored with type -1,
  // while "(change_player_type 7 3)" fills two. A player number outside 1 to 11 or a given type
  // outside 0 to 17 rejects the message.
  int n = PatternParser::scan(message, "(change_player_type %d %d)", {&unum, &type});
  bool valid = n >= 1 && unum >= 1 && unum <= 11 && (n == 1 || (type >= 0 && type <= 17));
  if (!valid) {
    logError("parseSubstitution", "message corrupt --> " + message);
    return;
  }
  substitution.unum = unum;
  substitution.type = n == 2 ? type : -1;
  substitutionArrived = true;
}

// ---------------------------------------------------------------- see

void Sensors::parseSeeInfo(std::string const& message) {
  // Old objects are cleared before anything can fail, so the lists never mix two messages. In low
  // view quality the method then stops: the flag is set, but the lists stay empty and seeInfoCycle
  // keeps its old value.
  seeInfoArrived = true;
  seenFlags.clear();
  seenLines.clear();
  seenPlayers.clear();
  seenBall = sensedBallStruct();
  if (lowViewQuality) return;
  std::string rest = message;
  std::string token;
  if (!takeToken(rest, token)) return;
  // "(see 120)" has no objects: this gives "120" and empties rest.
  std::string cycleText = takeLastToken(rest);
  int cycle = 0;
  if (PatternParser::readInt(cycleText, cycle)) seeInfoCycle = cycle;
  SeeParser::SeenObject object;
  while (SeeParser::takeObject(rest, object)) storeSeenObject(object.name, object.values, message, rest);
}

void Sensors::storeSeenObject(std::string const& name, std::string const& values,
                              std::string const& message, std::string const& rest) {
  char const kind = name.empty() ? '\0' : name[0];
  double distance = UNDEF_DOUBLE;
  double direction = UNDEF_DOUBLE;
  bool const landmark = kind == 'f' || kind == 'g' || kind == 'F' || kind == 'G' || kind == 'l';
  if (kind == 'b' || kind == 'B') {
    sensedBallStruct ball;
    // Distance and direction are required, the two change values optional. A local record is
    // filled first, so a failed scan leaves seenBall as parseSeeInfo reset it.
    int n = PatternParser::scan(values, "%lf %lf %lf %lf",
                                {&ball.distance, &ball.direction, &ball.distChange, &ball.dirChange});
    if (n < 2) {
      logError("parseSeeInfo", "Problem with Ballparsing! parameterValues = " + values);
      return;
    }
    ball.seen = true;
    seenBall = ball;
  } else if (kind == 'p' || kind == 'P') {
    storeSeenPlayer(name, values);
  } else if (!landmark) {
    std::cerr << "Sensors --> unbekanntes Objekt :  objectType = " << name
              << "  parameterValues = " << values << std::endl;
  } else if ((kind == 'f' || kind == 'g') && SeeParser::landmarkId(name) < 0) {
    // A small f or g must name a known landmark, or the object is dropped. Capital F and G skip
    // this test and get id 55 without a lookup.
    std::cerr << "Sensors --> unbekannte Flagge : " << name << std::endl;
  } else if (!SeeParser::readDistanceDirection(values, distance, direction)) {
    logError("parseSeeInfo", "Problem with Flagparsing! parameterValues = " + values +
                                 " message = \"" + message + "\" restMessage = \"" + rest + "\"\n");
  } else if (kind == 'l') {
    int id = SeeParser::lineId(name);
    // An unknown line is reported and still stored, so readers of seenLines have to expect id 5.
    if (id == 5) std::cerr << "Sensors --> unbekannte Linie : " << name << std::endl;
    seenLines.push_back(sensedLineStruct{distance, direction, id});
  } else {
    int id = (kind == 'F' || kind == 'G') ? 55 : SeeParser::landmarkId(name);
    seenFlags.push_back(sensedFlagStruct{distance, direction, id});
  }
}

void Sensors::storeSeenPlayer(std::string const& name, std::string const& values) {
  sensedPlayerStruct player;
  std::vector<std::string> after;
  // After the team name come the uniform number and perhaps "goalie". Parts may be missing; the
  // player is stored all the same with what was read.
  if (SeeParser::splitPlayerName(name, player.team, after)) {
    if (!after.empty() && !SeeParser::readUniformNumber(after[0], player.unum)) {
      logError("parseSeeInfo", "uniform number out of range : " + name);
    }
    player.goalie = after.size() >= 2 && after[1] == "goalie";
  }
  Configuration* conf = Configuration::instance();
  // A team name other than our own is taken as the opponent's. If it differs from the stored one,
  // that is logged and the new name wins.
  if (!player.team.empty() && player.team != conf->teamName) {
    if (!conf->opponentName.empty() && conf->opponentName != player.team) {
      logError("parseSeeInfo",
               "sensed opponent with different teamName " + player.team + " or " + conf->opponentName);
    }
    conf->opponentName = player.team;
  }
  SeeParser::readPlayerValues(values, player);
  seenPlayers.push_back(player);
}

// ---------------------------------------------------------------- see_global

void Sensors::parseSeeGlobalInfo(std::string const& message) {
  // The flag also marks success here: it is cleared again when the head or a player cannot be
  // read. Players read before the failure stay in the list, so check the flag before using it.
  seeInfoArrived = true;
  seenGlobalPlayers.clear();
  std::string rest = message;
  if (!readSeeGlobalHead(rest, message)) {
    seeInfoArrived = false;
    return;
  }
  SeeParser::SeenObject object;
  while (SeeParser::takeObject(rest, object)) {
    ServerTypes::Coach::seenPlayerStruct player;
    if (!SeeParser::readGlobalPlayer(object.name, object.values, player)) {
      seeInfoArrived = false;
      return;
    }
    seenGlobalPlayers.push_back(player);
  }
  seeInfoArrived = true;
}

// The cycle, the two goals and the ball; false after the error line.
bool Sensors::readSeeGlobalHead(std::string& rest, std::string const& message) {
  std::string token;
  std::size_t afterGoals = std::string::npos;
  if (takeToken(rest, token) && takeToken(rest, token)) {
    int cycle = 0;
    if (PatternParser::readInt(token, cycle)) seeInfoCycle = cycle;
    std::size_t close = std::string::npos;
    // Each goal has two closing parentheses, so the fourth ends the second goal. In "((g l) -52.5
    // 0) ((g r) 52.5 0) ((b) 1 2 0 0)" they lie at 5, 14, 21 and 29, a blank follows at 30, and
    // the ball starts at 31.
    for (int i = 0; i < 4; ++i) {
      close = rest.find(')', close == std::string::npos ? 0 : close + 1);
      if (close == std::string::npos) break;
    }
    if (close != std::string::npos && close + 1 < rest.size() && rest[close + 1] == ' ') afterGoals = close + 2;
  }
  std::size_t ballEnd = afterGoals == std::string::npos ? std::string::npos : rest.find(')', afterGoals);
  // The first parenthesis closes the inner "(b)", the second the whole ball. In the example they
  // lie at 34 and 43, so 13 characters are cut out.
  if (ballEnd != std::string::npos) ballEnd = rest.find(')', ballEnd + 1);
  if (ballEnd == std::string::npos) {
    std::cerr << "Sensors::parseSeeGlobalInfo --> Error occured! message = " << message << std::endl;
    return false;
  }
  double ball[4] = {0.0, 0.0, 0.0, 0.0};
  std::string ballText = rest.substr(afterGoals, ballEnd + 1 - afterGoals);
  int n = PatternParser::scan(ballText, "((b) %lf %lf %lf %lf)", {&ball[0], &ball[1], &ball[2], &ball[3]});
  if (n < 4) {
    std::cerr << "Sensors::parseSeeGlobalInfo --> Error occured! n = " << n
              << " != 4  -  message = " << message << std::endl;
    return false;
  }
  // Copied only after all four numbers were read, so a failed message keeps the last complete
  // ball.
  for (int i = 0; i < 4; ++i) seenGlobalBall[i] = ball[i];
  std::size_t drop = ballEnd + 1;
  if (drop < rest.size() && rest[drop] == ' ') ++drop;
  rest.erase(0, drop);
  return true;
}

// ---------------------------------------------------------------- fullstate

void Sensors::parseFullState(std::string const& message) {
  fullStateArrived = true;
  fullStatePlayers.clear();
  std::string rest = message;
  std::string token;
  if (!takeToken(rest, token)) return;
  std::string cycleText = takeLastToken(rest);
  int cycle = 0;
  // The loop below relies on each readFullStateElement call to shorten rest; a call that left it
  // unchanged would keep it running forever.
  if (PatternParser::readInt(cycleText, cycle)) fullStateCycle = cycle;
  while (!rest.empty()) readFullStateElement(rest);
}

// Reads the element at the front of the text and drops it with the character after it.
void Sensors::readFullStateElement(std::string& rest) {
  // The second character tells the elements apart, and after a double parenthesis the third: "(p"
  // starts the play mode, "((p" a player. Missing characters become NUL, which matches no element.
  char const kind = rest.size() >= 2 ? rest[1] : '\0';
  char const inner = rest.size() >= 3 ? rest[2] : '\0';
  std::size_t end = 0;
  // The lone parenthesis that closes the message. end + 1 is 2 here, and the cap at the bottom
  // reduces it to the one character left.
  if (rest == ")") {
    end = 1;
  } else if (kind == 'p') {
    end = FullStateParser::elementEnd(rest, ")", 7);
    FullStateParser::readPlayMode(rest.substr(0, end), fullState);
  } else if (kind == 'v' || kind == 'c' || kind == 's') {
    end = FullStateParser::elementEnd(rest, ")", 0);
    std::string element = rest.substr(0, end);
    if (kind == 'v') FullStateParser::readViewMode(element, fullState);
    if (kind == 'c') FullStateParser::readCounts(element, fullState);
    if (kind == 's') FullStateParser::readScore(element, fullState);
  } else if (kind == 'a') {
    end = FullStateParser::elementEnd(rest, "))", 0);
    FullStateParser::readArm(rest.substr(0, end), fullState);
  } else if (kind == '(' && inner == 'b') {
    end = FullStateParser::elementEnd(rest, ")", 4);
    FullStateParser::readBall(rest.substr(0, end), fullStateBall);
  } else if (kind == '(' && inner == 'p') {
    end = FullStateParser::elementEnd(rest, "))", 0);
    playerFullStateStruct player;
    if (FullStateParser::readPlayer(rest.substr(0, end), player)) fullStatePlayers.push_back(player);
  } else {
    std::cerr << "Sensors --> Fullstate-Parameter unbekannt!"
              << (kind == '(' ? " Sollte ein Ball oder Spieler sein!" : "") << "\nRestmessage = " << rest
              << std::endl;
    // Where an unknown element ends cannot be told, so the remaining text is given up, which also
    // ends the loop in parseFullState.
    rest.clear();
    return;
  }
  rest.erase(0, std::min(end + 1, rest.size()));
}
