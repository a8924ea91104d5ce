/*
 * Keeps the children of a choice node in the order they were added and deletes them with the node.
 */
#include "behavior/ChoiceOption.h"

#include <iostream>

ChoiceOption::ChoiceOption(std::string optionName) : Option(optionName) {}

// Children go first, in list order, before the Option part.
ChoiceOption::~ChoiceOption() {
  for (Option* option : subOptions) delete option;
  subOptions.clear();
}

std::string ChoiceOption::getTypeAsString() const { return "CHOICE_OPTION"; }

void ChoiceOption::setParameter(std::string, std::string) {
  std::cerr << "ChoiceOption::setParameter(...) is not implemented!\n" << std::flush;
}

// Add each option once only: the destructor deletes every entry.
void ChoiceOption::addSubOption(Option* option) { subOptions.push_back(option); }
