#ifndef KIV_SERVER_FULLSTATEPARSER_H
#define KIV_SERVER_FULLSTATEPARSER_H

#include "server/SensorRecords.h"

#include <cstddef>
#include <string>

// The elements of a fullstate message. Each reader takes the text of one
// element; fields that its pattern does not reach keep their values.
class FullStateParser {
public:
  // End of the element at the front of the text: just past the first
  // separator found from position `from` on, or the end of the text.
  static std::size_t elementEnd(std::string const& rest, char const* separator, std::size_t from);

  static void readPlayMode(std::string const& element, fullStateStruct& state);
  static void readViewMode(std::string const& element, fullStateStruct& state);
  static void readCounts(std::string const& element, fullStateStruct& state);
  static void readArm(std::string const& element, fullStateStruct& state);
  static void readScore(std::string const& element, fullStateStruct& state);
  static void readBall(std::string const& element, ballFullStateStruct& ball);
  // False, after an error line, when the player carries no uniform number 1..11.
  static bool readPlayer(std::string const& element, playerFullStateStruct& player);

  // Blanks between the values' start and the stamina element: 8 when the player points.
  static int blanksBeforeStamina(std::string const& element);

private:
  static void readSide(std::string const& word, playerFullStateStruct& player);
  static void readType(std::string const& word, std::string const& element,
                       playerFullStateStruct& player);
};

#endif
