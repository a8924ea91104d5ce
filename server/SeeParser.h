#ifndef KIV_SERVER_SEEPARSER_H
#define KIV_SERVER_SEEPARSER_H

#include "server/SensorRecords.h"

#include <string>
#include <vector>

// Pieces of the see and see_global messages: the object loop, landmark and
// line names, and the names and values of seen players.
class SeeParser {
public:
  // One object: its name without the parentheses and the text of its values.
  struct SeenObject {
    std::string name;
    std::string values;
  };

  // Takes the next object from the front of the text: the name runs from two
  // characters after the first "(" to the first ")", the values from two
  // characters after that to the next ")"; drops through it and one blank.
  // False, with the text unchanged, when no such object is left.
  static bool takeObject(std::string& rest, SeenObject& object);

  // Landmark id 0..54 from a name such as "f r t 20"; -1 when not recognised.
  static int landmarkId(std::string const& name);
  // Line id from a name such as "l r": 0 top, 1 bottom, 2 left, 3 right, 5 other.
  static int lineId(std::string const& name);

  // The first two values as distance and direction; false when they are not numbers.
  static bool readDistanceDirection(std::string const& values, double& distance, double& direction);

  // Splits at every single blank, so a trailing blank gives an empty last word.
  static std::vector<std::string> splitAtBlanks(std::string const& text);
  // The words of a text, runs of white space between them.
  static std::vector<std::string> words(std::string const& text);

  // Team (between the first two double quotes) and the words after it.
  // False when the name holds no quoted team.
  static bool splitPlayerName(std::string const& name, std::string& team,
                              std::vector<std::string>& after);
  // A uniform number 1..11; false for anything else.
  static bool readUniformNumber(std::string const& word, int& unum);

  // The values of a player of a see message; error lines for malformed ones,
  // the record keeps what could be read.
  static void readPlayerValues(std::string const& values, sensedPlayerStruct& player);

  // One player of a see_global message; false, after its error line where the
  // message has one, when the object is not a well-formed player.
  static bool readGlobalPlayer(std::string const& name, std::string const& values,
                               ServerTypes::Coach::seenPlayerStruct& player);

private:
  static int fieldFlagId(std::string const& name);
  static int sideFlagId(char side, std::string const& name);
  static int goalLineFlagId(char side, std::string const& name);
  static int goalOrPenaltyFlagId(char kind, std::string const& name);
  static bool readNumberSlots(std::vector<std::string> const& words, std::size_t count,
                              double* const slots[]);
  static void readPointOrTackle(std::string const& word, double& point, bool& tackle, bool& ok);
  static bool readGlobalName(std::string const& name, ServerTypes::Coach::seenPlayerStruct& player);
  static bool readGlobalValues(std::string const& values, ServerTypes::Coach::seenPlayerStruct& player);
};

#endif
