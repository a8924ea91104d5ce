// QorInterface: the situation and action messages.
#include "debugtool/QorInterface.h"
#include "debugtool/QorRecords.h"
#include "player/Configuration.h"
#include "player/Log.h"
#include "worldmodel/Situation.h"

// The record is assembled completely before its length is tested. One that is too long is logged
// and dropped as a whole, neither cut nor split over several messages.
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

// Writes the number of actions ahead of them, since their records differ in length. Having no
// actions is normal and returns without a log line.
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

// A negative received length counts as 0. A message of another type gives the undefined situation
// (-1, -1, UNDEF_PLAY_MODE) silently; a broken situation record gives the same result but is
// logged.
Situation QorInterface::situationFromMessage() {
  std::size_t const length = receivedLength > 0 ? static_cast<std::size_t>(receivedLength) : 0;
  Situation situation(-1, -1, UNDEF_PLAY_MODE);
  if (qor::readToolSituation(buffer.get(), length, situation) == qor::ToolSituation::INVALID) {
    logError("situationFromMessage", "size = " + std::to_string(length) + " --> situation record invalid, ignored");
  }
  return situation;
}
