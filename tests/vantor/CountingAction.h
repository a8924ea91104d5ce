/*
 * Each destruction adds one to an int that the caller owns and that must outlive the action.
 */
#ifndef KIV_TESTS_VANTOR_COUNTINGACTION_H
#define KIV_TESTS_VANTOR_COUNTINGACTION_H

#include "vantor/AbstractAction.h"

// An action that counts its deletions.
class CountingAction : public AbstractAction {
 public:
  explicit CountingAction(int* deletions) : deletions(deletions) {}
  ~CountingAction() override { ++*deletions; }

 private:
  int* deletions;
};

#endif
