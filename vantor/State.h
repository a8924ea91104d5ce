#ifndef KIV_VANTOR_STATE_H
#define KIV_VANTOR_STATE_H

#include <cstdio>
#include <string>
#include <vector>

#include "vantor/VarValues.h"

// The learner's view of the world: named variables, all integer (kind 1) or all
// double (kind 2); the index in `variables` is a variable's id. Owns its variables.
class State {
 public:
  int kind;
  std::vector<VarValues*> variables;

  State();
  explicit State(FILE* file);
  ~State();
  State(State const&) = delete;
  State& operator=(State const&) = delete;

  int registerVariable(std::string const& name, int min, int max);
  int registerVariable(std::string const& name, double min, double max);
  int getVariableId(std::string const& name) const;

  bool save(FILE* file) const;
  bool load(FILE* file);

 private:
  void releaseVariables();
  bool loadVariables(FILE* file, int count);
};

#endif
