#ifndef KIV_DEBUGTOOL_QORINTERFACE_H
#define KIV_DEBUGTOOL_QORINTERFACE_H

#include "debugtool/QorWire.h"
#include "player/Vector.h"
#include "server/Action.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>

#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class Condition;
class Option;
class Situation;
class ZelBehavior;

// The player's end of the UDP link to the outside debugging tool ("Qor"): the
// socket, one buffer for every datagram sent and received, a scratch area, and
// the little state the protocol needs. Members are public; the caller fills
// conditionValues, targetPoint, targetSet and actions.
//
// With the `qor` setting off every sender and storer, sendDoneRequest and
// waitForContinue do nothing; connecting, disconnecting, receiving,
// classifying, situationFromMessage and createConditionValueArray always work.
//
// Peer rule: until the link is pinned only datagrams from the tool's resolved
// host count and sends go to qorhost:qorport. The first datagram from that host
// that carries this player's agent number (normally the reply to CONNECT) pins
// its address and port: from then on sends go there and datagrams from any
// other address or port are dropped unread, each sender reported once.
class QorInterface {
public:
  static QorInterface* instance();

  QorInterface();
  // An independent object on the same socket, which it does not own: its
  // destruction neither sends DISCONNECT nor closes anything.
  QorInterface(QorInterface const& other);
  ~QorInterface();

  // --- connection and stepping ------------------------------------------------
  // Opens the socket (closing an own earlier one), sends CONNECT and waits at
  // most connectWait for CONNECTION_ESTABLISHED.
  void connectToQor();
  void disconnectFromQor();
  void sendToQor(void const* data, int length) const;
  // Blocking read of one datagram from the tool into buffer; always true.
  bool waitForMessageFromQor();
  // True when a datagram from the tool was read within the time-out (or QUIT
  // came earlier); false on time-out or an error, and when only strangers'
  // datagrams were there (those queued are all passed over).
  bool waitForMessageFromQor(timeval timeout);
  // The kind of the datagram last received (0 none, 8 outdated step, 9 another agent's).
  int messageType(bool keepStep);
  void waitForContinue(std::string const& first, std::string const& second, unsigned int requestNumber);
  void sendDoneRequest();

  // --- situation and actions ---------------------------------------------------
  void sendSituation(Situation const& situation);
  void sendActions();
  Situation situationFromMessage();

  // --- behaviour -------------------------------------------------------------
  void sendOptionTreeStructure(ZelBehavior const& behavior);
  void processOptionTreeStructure(Option const* option, char*& cursor, unsigned int& length);
  void addConditions(std::list<Condition*> const& conditionList, char*& cursor, unsigned int& length);
  void addCondition(Condition const* condition, char*& cursor, unsigned int& length);
  void sendOptionTree(ZelBehavior const& behavior, bool withActivations);
  void processOptionTree(Option const* option, char*& cursor, unsigned int& length, bool withActivations);
  void createConditionValueArray(ZelBehavior const* behavior);
  void sendConditionValues(bool first);
  void sendTarget();
  void sendString(std::string const& text);

  // --- drawings --------------------------------------------------------------
  void sendPoint(Vector const& position, qor::colorStruct const& colour, double opacity, int stepOffset);
  void sendLine(Vector const& start, Vector const& end, qor::colorStruct const& colour, double opacity, int stepOffset);
  void sendCircle(Vector const& centre, double radius, qor::colorStruct const& colour, double opacity, int stepOffset);
  void sendCircleArc(Vector const& centre, double startAngle, double endAngle, double radius,
                     qor::colorStruct const& colour, double opacity, int stepOffset);
  void sendRectangle(Vector const& point1, Vector const& point2, qor::colorStruct const& colour, double opacity,
                     int stepOffset);
  void sendCross(Vector const& centre, double radius, qor::colorStruct const& colour, double opacity, int stepOffset);
  void sendPlus(Vector const& centre, double radius, qor::colorStruct const& colour, double opacity, int stepOffset);
  void sendArrow(Vector const& from, Vector const& to, qor::colorStruct const& colour, double opacity, int stepOffset);

  void storePoint(Vector const& position, qor::colorStruct const& colour, double opacity, int stepOffset);
  void storeLine(Vector const& start, Vector const& end, qor::colorStruct const& colour, double opacity,
                 int stepOffset);
  void storeCircle(Vector const& centre, double radius, qor::colorStruct const& colour, double opacity,
                   int stepOffset);
  void storeCircleArc(Vector const& centre, double startAngle, double endAngle, double radius,
                      qor::colorStruct const& colour, double opacity, int stepOffset);
  void storeRectangle(Vector const& point1, Vector const& point2, qor::colorStruct const& colour, double opacity,
                      int stepOffset);
  void storeCross(Vector const& centre, double radius, qor::colorStruct const& colour, double opacity,
                  int stepOffset);
  void storePlus(Vector const& centre, double radius, qor::colorStruct const& colour, double opacity, int stepOffset);
  void storeArrow(Vector const& from, Vector const& to, qor::colorStruct const& colour, double opacity,
                  int stepOffset);

  void sendPointList(std::list<Vector> const& points, std::list<qor::colorStruct> const& colours, int stepOffset);
  void sendLineList(std::list<Vector> const& startPoints, std::list<Vector> const& endPoints,
                    std::list<qor::colorStruct> const& colours, int stepOffset);
  void sendCircleList(std::list<Vector> const& points, std::list<double> const& radii,
                      std::list<qor::colorStruct> const& colours, int stepOffset);
  void sendCircleArcList(std::list<Vector> const& points, std::list<double> const& radii,
                         std::list<double> const& startAngles, std::list<double> const& endAngles,
                         std::list<qor::colorStruct> const& colours, int stepOffset);
  void sendRectangleList(std::list<Vector> const& points1, std::list<Vector> const& points2,
                         std::list<qor::colorStruct> const& colours, int stepOffset);
  void sendCrossList(std::list<Vector> const& points, std::list<double> const& radii,
                     std::list<qor::colorStruct> const& colours, int stepOffset);
  void sendPlusList(std::list<Vector> const& points, std::list<double> const& radii,
                    std::list<qor::colorStruct> const& colours, int stepOffset);
  void sendArrowList(std::list<Vector> const& fromPoints, std::list<Vector> const& toPoints,
                     std::list<qor::colorStruct> const& colours, int stepOffset);
  void sendBuffer();

  // The longest wait for the reply to CONNECT.
  static timeval const connectWait;
  // The wait of one pass of waitForContinue.
  static timeval const continueWait;
  // Largest number of senders reported as dropped; later ones stay silent.
  static constexpr std::size_t maxReportedSenders = 32;

  int socketFd;
  sockaddr_in toolAddress;
  socklen_t toolAddressLength;
  std::int16_t agentNumber;
  int toolStep;
  int receivedLength;
  std::unique_ptr<char[]> buffer;
  std::unique_ptr<char[]> scratch;
  std::unique_ptr<int[]> conditionValues;
  std::unique_ptr<int[]> zeroedConditionValues;
  int conditionArrayBytes;
  int conditionCount;
  Vector targetPoint;
  bool targetSet;
  bool quitReceived;
  std::list<std::string> storedDrawings;
  std::list<Action> actions;

private:
  QorInterface& operator=(QorInterface const&) = delete;

  enum class Receipt { Datagram, Dropped, Nothing };

  // Reads one pending datagram into buffer and applies the peer rule.
  Receipt receiveDatagram(int flags);
  // Waits at most `timeout` for a datagram and reads it.
  Receipt receiveWithin(timeval timeout);
  bool isAcceptedSender(sockaddr_in const& sender) const;
  void reportDroppedSender(sockaddr_in const& sender);
  // Type, agent number and step of the datagram last received, within receivedLength.
  qor::DatagramHead receivedHead() const;
  // The received datagram holds a header with this agent's number.
  bool carriesOwnAgentNumber() const;
  void reportWrongAgent(std::int16_t agent) const;
  bool linkEnabled() const;
  void closeOwnSocket();

  // The step field of the drawings: toolStep + stepOffset, low 16 bits.
  unsigned int drawingStep(int stepOffset) const;
  // A single figure of `type` with its geometry, assembled in buffer without
  // (stored form) or with the agent number.
  unsigned int assembleFigure(qor::MessageType type, bool withAgent, double const* geometry, int geometryCount,
                              qor::colorStruct const& colour, double opacity, int stepOffset);
  void sendFigure(qor::MessageType type, double const* geometry, int geometryCount, qor::colorStruct const& colour,
                  double opacity, int stepOffset);
  void storeFigure(qor::MessageType type, double const* geometry, int geometryCount, qor::colorStruct const& colour,
                   double opacity, int stepOffset);
  // Sends `count` figures of a list type; `geometryOf(k, out)` fills the
  // geometry of element k (in list order) and returns how many values it wrote.
  template <typename Geometry>
  void sendFigureList(qor::MessageType type, std::size_t count, std::list<qor::colorStruct> const& colours,
                      int stepOffset, Geometry geometryOf);

  bool ownsSocket;
  bool pinned;
  in_addr toolHost;
  std::vector<std::pair<std::uint32_t, std::uint16_t>> reportedSenders;
};

#endif
