#ifndef KIV_VANTOR_VARVALUES_H
#define KIV_VANTOR_VARVALUES_H

#include <cstdint>
#include <cstdio>
#include <string>

// A named state variable; its record in a value-function file is written and
// read by the concrete kinds. save and load return true on failure.
class VarValues {
 public:
  std::string name;

  VarValues() = default;
  explicit VarValues(std::string const& name);
  virtual ~VarValues();
  virtual bool save(FILE* file) const = 0;
  virtual bool load(FILE* file) = 0;

 protected:
  bool saveName(FILE* file) const;
  // Reads a name length and name; false when the name was read completely.
  bool loadName(FILE* file, std::int64_t boundsBytes);
};

#endif
