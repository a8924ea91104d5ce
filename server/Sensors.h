#ifndef KIV_SERVER_SENSORS_H
#define KIV_SERVER_SENSORS_H

#include "common/UniTime.h"
#include "server/SensorRecords.h"

#include <string>
#include <vector>

class ServerCommunicator;

// Turns the server's messages into plain records and flags. The parsers set
// the flags (names ending in Arrived); only the readers clear them. The
// parameter flags and playerTypeCount are never cleared.
class Sensors {
public:
  explicit Sensors(ServerCommunicator& communicator);
  ~Sensors();

  // One pending message without waiting; false when there was none.
  bool waitForNextSenseInfo();
  // One message, waiting at most timeout; false when none came.
  bool waitForNextSenseInfo(UniTime const& timeout);

  // Hands one message to its parser by its leading keyword.
  void parseSensoryData(std::string const& message);

  void parseBodyInfo(std::string const& message);
  void parseHearMessage(std::string const& message);
  void parseReceipt(std::string const& message);
  void parseSubstitution(std::string const& message);
  void parseSeeInfo(std::string const& message);
  void parseSeeGlobalInfo(std::string const& message);
  void parseFullState(std::string const& message);

  ServerCommunicator& serverCommunicator;
  bodyInfoStruct bodyInfo;
  std::vector<sensedFlagStruct> seenFlags;
  std::vector<sensedLineStruct> seenLines;
  std::vector<sensedPlayerStruct> seenPlayers;
  sensedBallStruct seenBall;
  std::vector<ServerTypes::Coach::seenPlayerStruct> seenGlobalPlayers;
  double seenGlobalBall[4];  // x, y, velocity x, velocity y
  int receiptType;           // an ACTION_ID: SAY, EYE or CHANGE_PLAYER_TYPE
  int receiptUnum;
  int receiptPlayerType;
  bool receiptEyeOn;
  hearMessageStruct hearMessage;
  substitutionStruct substitution;
  fullStateStruct fullState;
  std::vector<playerFullStateStruct> fullStatePlayers;
  ballFullStateStruct fullStateBall;
  UniTime bodyInfoTime;
  UniTime seeInfoTime;
  UniTime hearInfoTime;
  bool bodyInfoArrived;
  int bodyInfoCycle;
  bool seeInfoArrived;
  int seeInfoCycle;
  bool hearInfoArrived;
  int hearInfoCycle;
  bool substitutionArrived;
  bool fullStateArrived;
  int fullStateCycle;
  bool serverParamArrived;
  bool playerParamArrived;
  int playerTypeCount;
  bool thinkArrived;
  bool lowViewQuality;
  bool receiptArrived;

  // Steps of the parsers.
  void applyViewMode(std::string const& quality, std::string const& width, int fieldsRead);
  void applyFocusTarget(std::string const& target);
  void applyCollision(std::string const& text);

  bool readHearReferee(std::string const& rest);
  bool readHearCoach(std::string const& rest, std::string const& message);
  bool readHearPlayer(std::string rest);
  bool readHearDirection(std::string const& direction, std::string rest);

  void readReceiptKeywordOnly(std::string const& rest);
  void readClangReceipt(std::string const& rest);
  void readChangePlayerTypeReceipt(std::string const& rest, std::string const& message);
  void readEyeReceipt(std::string const& rest, std::string const& message);
  void readTeamNamesReceipt(std::string const& rest);

  void storeSeenObject(std::string const& name, std::string const& values,
                       std::string const& message, std::string const& rest);
  void storeSeenPlayer(std::string const& name, std::string const& values);
  bool readSeeGlobalHead(std::string& rest, std::string const& message);

  void readFullStateElement(std::string& rest);

private:
  Sensors(Sensors const&) = delete;
  Sensors& operator=(Sensors const&) = delete;
};

#endif
