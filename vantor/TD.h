#ifndef KIV_VANTOR_TD_H
#define KIV_VANTOR_TD_H

#include "vantor/StateValueFunction.h"
#include "vantor/VANTOR.h"

// TD(lambda) over an owned state-value function; the policy is the user's.
class TD : public VANTOR {
 public:
  StateValueFunction* valueFunction;

  explicit TD(std::string const& confFile);
  ~TD() override;

  void initEpisode() override;
  void step() override;
  bool checkValueFunction() const override;
};

#endif
