#ifndef KIV_COACH_SUBSTITUTE_H
#define KIV_COACH_SUBSTITUTE_H

// The choice of heterogeneous player types for the own team before kick-off.
// The search itself is not built yet: the coach asks for no substitution.
class Substitute {
public:
  Substitute() = default;
};

#endif
