// QorInterface: the option tree, condition, target and text messages.
#include "behavior/BasicOption.h"
#include "behavior/ChoiceOption.h"
#include "behavior/Condition.h"
#include "behavior/SequenceOption.h"
#include "behavior/ZelBehavior.h"
#include "debugtool/QorInterface.h"
#include "player/Log.h"
#include "plugins/conditions/AndCondition.h"
#include "plugins/conditions/NotCondition.h"
#include "plugins/conditions/OrCondition.h"

#include <algorithm>

namespace {

// Limits on the tree or text bytes in one datagram. The header and the fields beside them come on
// top, and the sending loops check no total size, so adding fields to these messages means
// lowering the values.
constexpr unsigned int MAX_STRUCTURE_CHUNK = 8182;
constexpr unsigned int MAX_TEXT_CHUNK = 8184;

enum NodeKind : unsigned int { BASIC_NODE = 0, CHOICE_NODE = 1, SEQUENCE_NODE = 2 };

// Must accept the same kinds that processOptionTreeStructure writes and processOptionTree gives a
// state. A null option fails all three casts and counts as unknown.
bool isKnownOption(Option const* option) {
  return dynamic_cast<ChoiceOption const*>(option) != nullptr ||
         dynamic_cast<SequenceOption const*>(option) != nullptr ||
         dynamic_cast<BasicOption const*>(option) != nullptr;
}

// Children that the messages show: options of the three kinds.
template <typename Inner>
unsigned int shownChildren(Inner const* option) {
  // Unknown children write no node, so announcing them would make a reader take the data that
  // follows for a child: of 3 children with 1 unknown, 2 are announced and 2 follow.
  return static_cast<unsigned int>(
      std::count_if(option->getOptionlistBegin(), option->getOptionlistEnd(), isKnownOption));
}

// Appends the structure node of a choice or sequence option.
template <typename Inner>
void addInnerNode(QorInterface& link, NodeKind kind, Inner const* option, char*& cursor, unsigned int& length) {
  // A node holds kind, name, child count, three condition lists and then the children in list
  // order, depth first. There is no end mark, so a reader depends on these counts. cursor and
  // length are references, so that the recursion through processOptionTreeStructure appends right
  // behind.
  qor::addUnsignedInt(kind, cursor, length);
  qor::addString(option->name, cursor, length);
  qor::addUnsignedInt(shownChildren(option), cursor, length);
  link.addConditions(option->preConditions, cursor, length);
  link.addConditions(option->postConditions, cursor, length);
  link.addConditions(option->breakConditions, cursor, length);
  for (auto child = option->getOptionlistBegin(); child != option->getOptionlistEnd(); ++child) {
    link.processOptionTreeStructure(*child, cursor, length);
  }
}

template <typename Inner>
void addInnerStates(QorInterface& link, Inner const* option, char*& cursor, unsigned int& length,
                    bool withActivations) {
  // No child count is written; the states line up with the nodes of the structure message because
  // both walk the children in the same order.
  for (auto child = option->getOptionlistBegin(); child != option->getOptionlistEnd(); ++child) {
    link.processOptionTree(*child, cursor, length, withActivations);
  }
}

}  // namespace

// Builds the whole tree in scratch first, because each datagram names the total size and buffer is
// needed for the datagrams. conditionCount is this object's own, so createConditionValueArray has
// to run for the behaviour beforehand.
void QorInterface::sendOptionTreeStructure(ZelBehavior const& behavior) {
  if (!linkEnabled()) return;
  char* cursor = scratch.get();
  unsigned int length = 0;
  qor::addString(behavior.behaviorName, cursor, length);
  qor::addUnsignedInt(behavior.optionCount, cursor, length);
  qor::addUnsignedInt(static_cast<unsigned int>(conditionCount), cursor, length);
  processOptionTreeStructure(behavior.rootOption, cursor, length);
  if (length > qor::AREA_SIZE) {
    logError("sendOptionTreeStructure",
             "size = " + std::to_string(length) + " --> option tree structure too large, not sent");
    return;
  }
  unsigned int const total = length;
  for (unsigned int done = 0; done < total;) {
    // A tree of 20000 bytes goes out in pieces of 8182, 8182 and 3636. They carry the total and
    // their own size but no offset, so they can be joined only in the order of sending.
    unsigned int const chunk = std::min(total - done, MAX_STRUCTURE_CHUNK);
    char* out = buffer.get();
    unsigned int size = 0;
    qor::addHeader(qor::OPTION_TREE_STRUCTURE, agentNumber, out, size);
    qor::addUnsignedInt(total, out, size);
    qor::addUnsignedInt(chunk, out, size);
    qor::addBytes(scratch.get() + done, chunk, out, size);
    sendToQor(buffer.get(), static_cast<int>(size));
    done += chunk;
  }
}

void QorInterface::processOptionTreeStructure(Option const* option, char*& cursor, unsigned int& length) {
  if (auto const* choice = dynamic_cast<ChoiceOption const*>(option)) {
    addInnerNode(*this, CHOICE_NODE, choice, cursor, length);
  } else if (auto const* sequence = dynamic_cast<SequenceOption const*>(option)) {
    addInnerNode(*this, SEQUENCE_NODE, sequence, cursor, length);
  } else if (dynamic_cast<BasicOption const*>(option) != nullptr) {
    qor::addUnsignedInt(BASIC_NODE, cursor, length);
    qor::addString(option->name, cursor, length);
    addConditions(option->preConditions, cursor, length);
    addConditions(option->postConditions, cursor, length);
    addConditions(option->breakConditions, cursor, length);
  } else {
    logError("processOptionTreeStructure", "Unknown Option.");
  }
}

// The size includes null entries; addCondition writes an empty name for them, which keeps the
// announced number right.
void QorInterface::addConditions(std::list<Condition*> const& conditionList, char*& cursor, unsigned int& length) {
  qor::addUnsignedInt(static_cast<unsigned int>(conditionList.size()), cursor, length);
  for (Condition const* condition : conditionList) addCondition(condition, cursor, length);
}

void QorInterface::addCondition(Condition const* condition, char*& cursor, unsigned int& length) {
  // A missing condition has no name: an empty text and nothing after it.
  if (condition == nullptr) {
    qor::addString("", cursor, length);
    return;
  }
  // No kind is written, only the name. A negation is followed by its one part without a count, the
  // other two by a counted list: a negation over a conjunction of two plain conditions gives name,
  // name, 2, name, name.
  qor::addString(condition->name, cursor, length);
  if (auto const* negation = dynamic_cast<NotCondition const*>(condition)) {
    addCondition(negation->theSubCondition, cursor, length);
  } else if (auto const* disjunction = dynamic_cast<OrCondition const*>(condition)) {
    addConditions(disjunction->theSubConditions, cursor, length);
  } else if (auto const* conjunction = dynamic_cast<AndCondition const*>(condition)) {
    addConditions(conjunction->theSubConditions, cursor, length);
  }
}

void QorInterface::sendOptionTree(ZelBehavior const& behavior, bool withActivations) {
  if (!linkEnabled()) return;
  char* cursor = buffer.get();
  unsigned int length = 0;
  qor::addHeader(withActivations ? qor::OPTION_TREE_WITH_ACTIVATIONS : qor::OPTION_TREE, agentNumber, cursor, length);
  qor::addUnsignedInt(behavior.optionCount, cursor, length);
  processOptionTree(behavior.rootOption, cursor, length, withActivations);
  // Unlike the structure, the states are not split: they go out in one datagram or not at all.
  if (length > qor::MAX_MESSAGE) {
    logError("sendOptionTree",
             "size = " + std::to_string(length) + " --> die Markierung des Baums kann nicht gesendet werden.");
    return;
  }
  sendToQor(buffer.get(), static_cast<int>(length));
}

void QorInterface::processOptionTree(Option const* option, char*& cursor, unsigned int& length,
                                     bool withActivations) {
  auto const* choice = dynamic_cast<ChoiceOption const*>(option);
  auto const* sequence = choice == nullptr ? dynamic_cast<SequenceOption const*>(option) : nullptr;
  // Options that the structure leaves out have no state either.
  if (choice == nullptr && sequence == nullptr && dynamic_cast<BasicOption const*>(option) == nullptr) return;
  // A choice with two basic children yields three states, parent first; with activations each
  // state is followed at once by its own activation.
  qor::addUnsignedInt(static_cast<unsigned int>(option->state), cursor, length);
  if (withActivations) qor::addMilli(option->activation, cursor, length);
  if (choice != nullptr) {
    addInnerStates(*this, choice, cursor, length, withActivations);
  } else if (sequence != nullptr) {
    addInnerStates(*this, sequence, cursor, length, withActivations);
  }
}

void QorInterface::createConditionValueArray(ZelBehavior const* behavior) {
  int const count = behavior == nullptr ? 0 : static_cast<int>(behavior->conditionCount);
  conditionCount = count;
  // Old values are lost and pointers into the former arrays become invalid. A null behaviour gives
  // count 0 and empty, non-null arrays; with 3 conditions there are 3 zeroed ints and
  // conditionArrayBytes is 12.
  conditionValues.reset(new int[count]());
  zeroedConditionValues.reset(new int[count]());
  conditionArrayBytes = 4 * count;
}

void QorInterface::sendConditionValues(bool first) {
  if (!linkEnabled()) return;
  char* cursor = buffer.get();
  unsigned int length = 0;
  qor::addHeader(first ? qor::CONDITION_VALUES_1 : qor::CONDITION_VALUES_2, agentNumber, cursor, length);
  // The values go out in index order without a count, which the structure message carries instead.
  // Before createConditionValueArray has run, the header goes out alone.
  if (conditionValues) {
    for (int i = 0; i < conditionCount; ++i) {
      qor::addUnsignedInt(static_cast<unsigned int>(conditionValues[i]), cursor, length);
    }
  }
  if (length > qor::MAX_MESSAGE) {
    logError("sendConditionValues",
             "size = " + std::to_string(length) + " --> die Conditionvalues koennen nicht gesendet werden.");
    return;
  }
  sendToQor(buffer.get(), static_cast<int>(length));
}

void QorInterface::sendTarget() {
  if (!linkEnabled() || !targetSet) return;
  char* cursor = buffer.get();
  unsigned int length = 0;
  qor::addHeader(qor::TARGET, agentNumber, cursor, length);
  qor::addFixed(targetPoint.x, cursor, length);
  qor::addFixed(targetPoint.y, cursor, length);
  sendToQor(buffer.get(), static_cast<int>(length));
}

void QorInterface::sendString(std::string const& text) {
  if (!linkEnabled()) return;
  if (text.empty()) {
    logError("sendString", "message is empty");
    return;
  }
  for (std::size_t done = 0; done < text.size();) {
    // A text of 10000 characters becomes two STRING messages of 8184 and 1816, with nothing in
    // them that marks them as parts of one text.
    std::size_t const chunk = std::min<std::size_t>(text.size() - done, MAX_TEXT_CHUNK);
    char* cursor = buffer.get();
    unsigned int length = 0;
    qor::addHeader(qor::STRING, agentNumber, cursor, length);
    qor::addString(text.substr(done, chunk), cursor, length);
    sendToQor(buffer.get(), static_cast<int>(length));
    done += chunk;
  }
}
