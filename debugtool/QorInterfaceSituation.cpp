// QorInterface: the situation and action messages.
#include "debugtool/QorInterface.h"
#include "debugtool/QorRecords.h"
#include "player/Configuration.h"
#include "player/Log.h"
#include "worldmodel/Situation.h"

namespace {

// Where the situation record of a tool's SITUATION datagram starts.
constexpr unsigned int TOOL_SITUATION_OFFSET = 6;

}  // namespace

void QorInterface::sendSituation(Situation const& situation) {
  if (!linkEnabled()) return;
  char* cursor = buffer.get();
  unsigned int length = 0;
  qor::addHeader(qor::SITUATION, agentNumber, cursor, length);
  qor::addSituation(situation, cursor, length);
  if (length > qor::MAX_MESSAGE) {
    logError("sendSituation", "size = " + std::to_string(length) + " --> die Situation kann nicht gesendet werden.");
    return;
  }
  sendToQor(buffer.get(), static_cast<int>(length));
}

void QorInterface::sendActions() {
  if (!linkEnabled() || actions.empty()) return;
  char* cursor = buffer.get();
  unsigned int length = 0;
  qor::addHeader(qor::ACTIONS, agentNumber, cursor, length);
  qor::addUnsignedInt(static_cast<unsigned int>(actions.size()), cursor, length);
  for (Action const& action : actions) qor::addAction(action, cursor, length);
  if (length > qor::MAX_MESSAGE) {
    logError("sendActions", "size = " + std::to_string(length) + " --> die Situation kann nicht gesendet werden.");
    return;
  }
  sendToQor(buffer.get(), static_cast<int>(length));
}

Situation QorInterface::situationFromMessage() {
  Situation const none(-1, -1, UNDEF_PLAY_MODE);
  if (receivedLength < 2 || receivedType() != qor::SITUATION) return none;
  char const* const begin = buffer.get();
  char const* const end = begin + receivedLength;
  bool valid = receivedLength >= static_cast<int>(TOOL_SITUATION_OFFSET);
  Situation situation = none;
  if (valid) {
    char const* cursor = begin + TOOL_SITUATION_OFFSET;
    situation = qor::getSituation(cursor, end, valid);
  }
  if (!valid) {
    logError("situationFromMessage",
             "size = " + std::to_string(receivedLength) + " --> situation record invalid, ignored");
    return none;
  }
  return situation;
}
