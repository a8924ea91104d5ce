/*
 * Supplies a leaf option's defaults: init does nothing, and there is no target or passed ball
 * unless overridden.
 */
#include "behavior/BasicOption.h"

BasicOption::BasicOption(std::string optionName) : Option(optionName) {}

BasicOption::~BasicOption() {}

std::string BasicOption::getTypeAsString() const { return "BASIC_OPTION"; }

void BasicOption::init(Situation const&) {}

VectorTarget* BasicOption::getTarget() { return nullptr; }

Ball* BasicOption::getPassedBall() { return nullptr; }
