/*
 * Declares a learner whose step continues from the action value that initEpisode left behind, and
 * whose valueFunction is null after construction.
 */
#ifndef KIV_VANTOR_SARSA_H
#define KIV_VANTOR_SARSA_H

#include "vantor/ActionValueFunction.h"
#include "vantor/VANTOR.h"

// On-policy Sarsa(lambda) over an owned action-value function.
class Sarsa : public VANTOR {
 public:
  ActionValueFunction* valueFunction;

  explicit Sarsa(std::string const& confFile);
  ~Sarsa() override;

  void initEpisode() override;
  void step() override;
  bool checkValueFunction() const override;

 private:
  double selectAction();
};

#endif
