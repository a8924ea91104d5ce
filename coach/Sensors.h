#ifndef KIV_COACH_SENSORS_H
#define KIV_COACH_SENSORS_H

#include "coach/SensorRecords.h"

#include <list>
#include <string>
#include <string_view>

class Communicator;

// The coach's reader of the server's messages: sorts each datagram by its
// opening word, parses global views, heard messages and receipts into plain
// records and raises one flag per kind of news; Coach::run hands the records
// on and clears the flags. Faults are reported on the error stream; nothing
// here throws on bad input.
class Sensors {
public:
  explicit Sensors(Communicator& communicator);

  // Takes the next message from the link; true when there was one to parse.
  bool waitForNextSenseInfo();
  void parseSensoryData(std::string const& message);
  void parseSeeInfo(std::string const& message);
  void parseHearMessage(std::string const& message);
  void parseReceipt(std::string const& message);

  Communicator& communicator;
  int seeTime;
  seenBallStruct seenBall;
  std::list<seenPlayerStruct> seenPlayers;
  int hearTime;
  hearMessageStruct hearMessage;
  receiptStruct receipt;
  bool seeInfoReady;
  bool hearInfoReady;
  bool receiptReady;
  bool serverParamReceived;
  bool seeGlobalReceived;
  bool thinkReceived;

private:
  enum PlayerParse { PLAYER_READ, PLAYER_FAULT, PLAYER_SILENT_END };
  // One player object of a global view: its head (p "team" number [goalie])
  // and its values; faults are reported here.
  PlayerParse parseSeenPlayer(std::string_view head, std::string_view values, std::string const& message,
                              seenPlayerStruct& player);
  void reportSeeFault(char const* words, std::string_view text);
  bool parseRefereeMessage(std::string_view text, int time);
  bool parsePlayerMessage(std::string_view text, int time);
};

#endif
