#ifndef KIV_VANTOR_TYPES_H
#define KIV_VANTOR_TYPES_H

// Setting types of the learners and their value functions. The enumerations
// have int as underlying type: any int read from a file is a valid value.
namespace Types {

enum ACTION_SELECTION : int { GREEDY = 0, EPSILON_GREEDY = 1, SOFTMAX = 2 };

enum TRACE_TYPE : int { NONE = 0, REPLACING = 1, ACCUMULATING = 2 };

enum TRACE_STORAGE : int { SPARSE = 0, DENSE = 1 };

// Source of initial weights.
typedef double (*InitFunction)();

// How a tiling treats the ends of a variable's range.
enum TILINGS_VAR_KIND : int { WRAP_AROUND = 0, BOUNDED = 1, OPEN = 2 };

// One variable covered by a tiling group (16 bytes in a value-function file).
struct TILINGS_VAR_STRUCT {
  int id;
  double width;
  int kind;
};

}  // namespace Types

#endif
