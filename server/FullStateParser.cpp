/*
 * Takes a fullstate message apart element by element: elementEnd tells where the front element
 * stops, and each reader copies one element's values into a record owned by the caller. Most of
 * the reading is done by PatternParser::scan, which stores values as it meets them, so a malformed
 * element can leave a record partly updated. Of the readers, only readPlayer reports failure. No
 * state is kept between calls.
 */
#include "server/FullStateParser.h"

#include "player/Log.h"
#include "server/PatternParser.h"

#include <algorithm>
#include <iostream>

std::size_t FullStateParser::elementEnd(std::string const& rest, char const* separator,
                                        std::size_t from) {
  // The separator counts as part of the element: for "(a) (b)" with separator ") " and from 0, the
  // match is at 2 and the result is 4, the start of "(b)".
  std::size_t found = rest.find(separator, std::min(from, rest.size()));
  if (found == std::string::npos) return rest.size();
  return found + std::string(separator).size();
}

void FullStateParser::readPlayMode(std::string const& element, fullStateStruct& state) {
  // Seven characters, the length of "(pmode ", are dropped without being checked, so "(pmode
  // play_on)" gives "play_on". Shorter elements leave the old play mode in place.
  if (element.size() <= 7) return;
  std::string word = element.substr(7);
  if (!word.empty() && word.back() == ')') word.pop_back();
  state.playMode = word;
}

void FullStateParser::readViewMode(std::string const& element, fullStateStruct& state) {
  std::string quality;
  std::string width;
  int n = PatternParser::scan(element, "(vmode %[^ )] %[^)]", {&quality, &width});
  // The count guards both fields, since an unread word is still empty here and would otherwise be
  // taken for low or narrow. A word that was read but is not known does fall back to low or
  // narrow.
  if (n >= 1) state.viewQuality = quality == "high" ? VIEW_HIGH : VIEW_LOW;
  if (n >= 2) state.viewWidth = width == "wide" ? VIEW_WIDE : width == "normal" ? VIEW_NORMAL : VIEW_NARROW;
}

void FullStateParser::readCounts(std::string const& element, fullStateStruct& state) {
  int* c = state.counts;
  PatternParser::scan(element, "(count %d %d %d %d %d %d %d %d)",
                      {&c[0], &c[1], &c[2], &c[3], &c[4], &c[5], &c[6], &c[7]});
}

void FullStateParser::readArm(std::string const& element, fullStateStruct& state) {
  PatternParser::scan(element, "(arm (movable %d) (expires %d) (target %lf %lf) (count %d))",
                      {&state.armMovable, &state.armExpires, &state.armTargetDistance,
                       &state.armTargetDirection, &state.armCount});
}

void FullStateParser::readScore(std::string const& element, fullStateStruct& state) {
  PatternParser::scan(element, "(score %d %d)", {&state.scoreLeft, &state.scoreRight});
}

void FullStateParser::readBall(std::string const& element, ballFullStateStruct& ball) {
  PatternParser::scan(element, "((b) %lf %lf %lf %lf)", {&ball.x, &ball.y, &ball.vx, &ball.vy});
}

int FullStateParser::blanksBeforeStamina(std::string const& element) {
  std::size_t close = element.find(')');
  if (close == std::string::npos) return 0;
  // Steps over ") " after the name part. Six values as in "1 2 3 4 5 6 (stamina" hold 6 blanks,
  // counting the one before the parenthesis, and the two pointing values raise that to 8.
  std::size_t start = std::min(close + 2, element.size());
  std::size_t stop = element.find('(', start);
  if (stop == std::string::npos) stop = element.size();
  return static_cast<int>(std::count(element.begin() + static_cast<std::ptrdiff_t>(start),
                                     element.begin() + static_cast<std::ptrdiff_t>(stop), ' '));
}

bool FullStateParser::readPlayer(std::string const& element, playerFullStateStruct& player) {
  std::string side;
  std::string type;
  int unum = 0;
  int n = 0;
  // The layout must be known before scanning, because the pointing values stand between the neck
  // direction and the stamina element. %8s reads up to the next blank, so the type word takes its
  // closing parenthesis along, as in "7)", and the pattern has none of its own there.
  if (blanksBeforeStamina(element) == 8) {
    n = PatternParser::scan(element,
                            "((p %8s %d %8s %lf %lf %lf %lf %lf %lf %lf %lf (stamina %lf %lf %lf))",
                            {&side, &unum, &type, &player.x, &player.y, &player.vx, &player.vy,
                             &player.bodyDirection, &player.neckDirection, &player.pointDistance,
                             &player.pointDirection, &player.stamina, &player.effort,
                             &player.recovery});
  } else {
    n = PatternParser::scan(element, "((p %8s %d %8s %lf %lf %lf %lf %lf %lf (stamina %lf %lf %lf))",
                            {&side, &unum, &type, &player.x, &player.y, &player.vx, &player.vy,
                             &player.bodyDirection, &player.neckDirection, &player.stamina,
                             &player.effort, &player.recovery});
    // Clears pointing values that a reused record may still hold from an earlier message.
    player.pointDistance = UNDEF_DOUBLE;
    player.pointDirection = UNDEF_DOUBLE;
  }
  if (n >= 1) readSide(side, player);
  // By now the scan has already written positions and the side is set, so a false result does not
  // mean an untouched record.
  if (n < 2 || unum < 1 || unum > 11) {
    logError("parseFullState", "Sensors --> Fullstate : player without valid uniform number : " + element);
    return false;
  }
  player.unum = unum;
  if (n >= 3) readType(type, element, player);
  return true;
}

void FullStateParser::readSide(std::string const& word, playerFullStateStruct& player) {
  if (word[0] == 'l') {
    player.side = 0;
  } else if (word[0] == 'r') {
    player.side = 1;
  } else {
    player.side = 2;
    std::cerr << "Sensors --> Fullstate : Player hat unbekannte SideId!\n" << std::flush;
  }
}

void FullStateParser::readType(std::string const& word, std::string const& element,
                               playerFullStateStruct& player) {
  if (word[0] == 'g') {
    player.goalie = true;
    player.type = 0;
    return;
  }
  player.goalie = false;
  int type = 0;
  // readInt stops at the first non-digit, so "7)" gives 7. A bad type is logged and the old type
  // stays, but readPlayer still returns true.
  if (!PatternParser::readInt(word, type) || type < 0 || type > 17) {
    logError("parseFullState", "Sensors --> Fullstate : player type out of range : " + element);
    return;
  }
  player.type = type;
}
