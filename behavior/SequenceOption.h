#ifndef KIV_BEHAVIOR_SEQUENCEOPTION_H
#define KIV_BEHAVIOR_SEQUENCEOPTION_H

#include "behavior/Option.h"

#include <list>
#include <string>

// An inner node whose children run one after another, in file order.
class SequenceOption : public Option {
public:
  explicit SequenceOption(std::string optionName);
  ~SequenceOption() override;

  std::string getTypeAsString() const override;
  // Takes no parameters: reports the call and ignores it.
  void setParameter(std::string parameterName, std::string value) override;

  // The sequence takes ownership; the reader sets the child's parent.
  void addSubOption(Option* option);
  std::list<Option*>::const_iterator getOptionlistBegin() const { return subOptions.begin(); }
  std::list<Option*>::const_iterator getOptionlistEnd() const { return subOptions.end(); }

  std::list<Option*> subOptions;
};

#endif
