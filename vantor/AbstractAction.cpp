/*
 * Actions describe themselves only if they override addInformation.
 */
#include "vantor/AbstractAction.h"

AbstractAction::AbstractAction() = default;

AbstractAction::~AbstractAction() = default;

void AbstractAction::addInformation(std::ostream&) const {}
