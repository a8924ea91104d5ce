#ifndef KIV_TESTS_PLAYER_SHIPPEDFORMATION_H
#define KIV_TESTS_PLAYER_SHIPPEDFORMATION_H

#include "formation/Formation.h"

// The shipped 4-4-2 (data/formations/default.xml), validated and preprocessed once
// per program from a private copy of data/: #1 goalie, #2, #3 inner and #4, #5 wing
// defenders, #6 the defensive inner midfielder (left), #7 and #8 offensive wing
// midfielders, #9 the offensive centre midfielder, #10 and #11 forwards. A program
// that cannot read it stops.
Formation const& shippedFormation();

#endif
