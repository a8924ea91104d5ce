/*
 * Prints the behaviour tree to standard output, one line per option, parents before their
 * children. printOptionTree writes a node through the stream operator and then calls itself for
 * the children of choice and sequence options; other types end the branch.
 */
#include "behavior/OptionTreeDump.h"

#include "behavior/ChoiceOption.h"
#include "behavior/Option.h"
#include "behavior/SequenceOption.h"
#include "behavior/ZelBehavior.h"
#include "player/Configuration.h"
#include "player/EnumMap.h"

#include <iostream>

std::ostream& operator<<(std::ostream& stream, Option const& option) {
  stream << option.getTypeAsString() << " " << option.name << " (" << option.description << ")"
         << "  |  State: " << getStringFromEnum(option.state, Option::theOptionStateMap, "theOptionStateMap")
         << "  |  MaxUtility = " << option.maxUtility << "  |  Activation = " << option.activation
         << "  |  ParentOption : " << (option.parent != nullptr ? option.parent->name : std::string(" - "));
  return stream;
}

void ZelBehavior::printOptionTree(Option* option, int depth) {
  if (!Configuration::instance()->printOptionTree || option == nullptr) return;
  // Depth 0 already gets one indent of two spaces, so a node at depth 2 starts after six.
  for (int level = 0; level <= depth; ++level) std::cout << "  ";
  std::cout << *option << std::endl;
  // Generic because the two inner node types are reached through separate casts and Option itself
  // offers no child list.
  auto const printChildren = [&](auto* inner) {
    for (auto child = inner->getOptionlistBegin(); child != inner->getOptionlistEnd(); ++child) {
      printOptionTree(*child, depth + 1);
    }
  };
  if (ChoiceOption* choice = dynamic_cast<ChoiceOption*>(option)) {
    printChildren(choice);
  } else if (SequenceOption* sequence = dynamic_cast<SequenceOption*>(option)) {
    printChildren(sequence);
  }
}
