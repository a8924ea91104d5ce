#ifndef KIV_BENCH_BENCHFORMATION_H
#define KIV_BENCH_BENCHFORMATION_H

#include "formation/Formation.h"

#include <string>

// A private copy of the team's data (data/schema, data/formations and
// data/behavior with empty pp/ folders and the XInclude resolver), made once
// per program and removed when it ends: the readers write their preprocessed
// files next to what they read.
std::string const& benchDataRoot();

// The shipped formation (data/formations/default.xml), validated and read once per
// program from the private copy.
Formation const& benchShippedFormation();

#endif
