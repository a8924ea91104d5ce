#ifndef KIV_BENCH_BENCHFORMATION_H
#define KIV_BENCH_BENCHFORMATION_H

#include "formation/Formation.h"

// The shipped formation (data/formations/default.xml), validated and read once per
// program from a private copy that goes when the program ends.
Formation const& benchShippedFormation();

#endif
