#ifndef KIV_BEHAVIOR_CHOICEOPTION_H
#define KIV_BEHAVIOR_CHOICEOPTION_H

#include "behavior/Option.h"

#include <list>
#include <string>

// An inner node that chooses one of its children by activation.
class ChoiceOption : public Option {
public:
  explicit ChoiceOption(std::string optionName);
  ~ChoiceOption() override;

  std::string getTypeAsString() const override;
  // Takes no parameters: reports the call and ignores it.
  void setParameter(std::string parameterName, std::string value) override;

  // The choice takes ownership; the reader sets the child's parent.
  void addSubOption(Option* option);
  std::list<Option*>::const_iterator getOptionlistBegin() const { return subOptions.begin(); }
  std::list<Option*>::const_iterator getOptionlistEnd() const { return subOptions.end(); }

  std::list<Option*> subOptions;
};

#endif
