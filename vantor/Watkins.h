/*
 * Declares the learner that adds action choice and updates to the base episode loop.
 */
#ifndef KIV_VANTOR_WATKINS_H
#define KIV_VANTOR_WATKINS_H

#include "vantor/ActionValueFunction.h"
#include "vantor/VANTOR.h"

// Watkins's Q(lambda) over an owned action-value function.
class Watkins : public VANTOR {
 public:
  // Owned and deleted by the destructor; while it is null, controlLoop returns without running an
  // episode.
  ActionValueFunction* valueFunction;

  explicit Watkins(std::string const& confFile);
  ~Watkins() override;

  void initEpisode() override;
  void step() override;
  bool checkValueFunction() const override;

 private:
  void exploreAndCutTraces();
  void drawSoftMaxAction();
};

#endif
