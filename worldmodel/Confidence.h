#ifndef KIV_WORLDMODEL_CONFIDENCE_H
#define KIV_WORLDMODEL_CONFIDENCE_H

#include "server/ServerTypes.h"

// Quality of a modelled value: when it was last updated (-1 never), its expected
// error (UNDEF_DOUBLE when not known) and how far it can be trusted (0 to 1).
struct confidence {
  int time;
  double deviation;
  double reliability;

  confidence() : time(-1), deviation(UNDEF_DOUBLE), reliability(0.0) {}
  confidence(int t, double dev, double rel) : time(t), deviation(dev), reliability(rel) {}
};

#endif
