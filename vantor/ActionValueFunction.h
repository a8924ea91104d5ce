#ifndef KIV_VANTOR_ACTIONVALUEFUNCTION_H
#define KIV_VANTOR_ACTIONVALUEFUNCTION_H

#include <vector>

#include "vantor/AbstractAction.h"
#include "vantor/ValueFunction.h"

// Values of state-action pairs: the registered actions (owned) and the greedy,
// random and softmax selection of the active action.
class ActionValueFunction : public ValueFunction {
 public:
  int nActions;
  int activeAction;
  std::vector<AbstractAction const*> actions;
  std::vector<double> softMaxValues;

  explicit ActionValueFunction(State* state);
  ~ActionValueFunction() override;

  using ValueFunction::load;
  using ValueFunction::save;
  bool save(std::string const& fileName) const override;
  bool load(std::string const& fileName) override;

  virtual void registerAction(AbstractAction const* action);
  virtual void unregisterAction(AbstractAction const* action);
  virtual void unregisterAction(int index);
  virtual void setAction(int index, AbstractAction const* action);
  virtual double setGreedyActionIndex();
  virtual double setRandomActionIndex();
  virtual double setSoftMaxActionIndex(double temperature);
  virtual double getActionValue(int action) const = 0;
  virtual void removeAction(int action) = 0;

  // Largest action count accepted from a file.
  static const int MAX_FILE_ACTIONS = 1000000;

 private:
  void deleteActions();
  bool loadActionCount(FILE* file);
  int drawIndex(int count) const;
  double noActionSelected();
};

#endif
