#include "coach/PrintStatistics.h"

void PrintStatistics::printSelection(Situation const&, PRINT_STATISTICS) {}
