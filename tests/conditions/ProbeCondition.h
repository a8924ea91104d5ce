#ifndef KIV_TESTS_CONDITIONS_PROBECONDITION_H
#define KIV_TESTS_CONDITIONS_PROBECONDITION_H

#include "behavior/Condition.h"

#include <string>
#include <vector>

// A condition of fixed value for the tests of this folder: it appends its name
// to `asked` on every evaluation and to `destroyed` when it goes.
class ProbeCondition : public Condition {
public:
  ProbeCondition(std::string name, bool value, AnalyzerPool& pool, Formation const& formation,
                 std::vector<std::string>& asked, std::vector<std::string>& destroyed);
  ~ProbeCondition() override;

  bool result(Situation const& situation) override;

  bool value;
  std::vector<std::string>& asked;
  std::vector<std::string>& destroyed;
};

#endif
