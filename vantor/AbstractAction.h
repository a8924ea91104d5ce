#ifndef KIV_VANTOR_ABSTRACTACTION_H
#define KIV_VANTOR_ABSTRACTACTION_H

#include <ostream>

// Base of the user's actions held by an action-value function.
class AbstractAction {
 public:
  AbstractAction();
  virtual ~AbstractAction();
  // Writes a description of the action; the base writes nothing.
  virtual void addInformation(std::ostream& out) const;
};

#endif
