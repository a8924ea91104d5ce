/*
 * Keeps an ordered list of child options that it owns; the destructor deletes each entry, so a
 * child must be added only once and to one parent.
 */
#include "behavior/SequenceOption.h"

#include <iostream>

SequenceOption::SequenceOption(std::string optionName) : Option(optionName) {}

// Children go first, in list order, before the Option part.
SequenceOption::~SequenceOption() {
  for (Option* option : subOptions) delete option;
  subOptions.clear();
}

std::string SequenceOption::getTypeAsString() const { return "SEQUENCE_OPTION"; }

void SequenceOption::setParameter(std::string, std::string) {
  std::cerr << "SequenceOption::setParameter(...) is not implemented!\n" << std::flush;
}

void SequenceOption::addSubOption(Option* option) { subOptions.push_back(option); }
