#ifndef KIV_BEHAVIOR_BASICOPTION_H
#define KIV_BEHAVIOR_BASICOPTION_H

#include "behavior/Option.h"
#include "server/Action.h"

#include <string>

class Ball;
class Neck;
class Situation;
class VectorTarget;

// A leaf of the behaviour tree: yields the body command of a cycle. The
// basic-option plug-in derives every basic option from it.
class BasicOption : public Option {
public:
  explicit BasicOption(std::string optionName);
  ~BasicOption() override;

  std::string getTypeAsString() const override;
  void setParameter(std::string parameterName, std::string value) override = 0;
  // Called when the option is about to become the executed one.
  virtual void init(Situation const& situation);
  // The option's target, handed to its conditions by the reader; null when none.
  virtual VectorTarget* getTarget();
  // The ball of a kick just planned by execute; null when none.
  virtual Ball* getPassedBall();
  virtual Action execute(Situation const& situation, Neck& neck) = 0;
};

#endif
