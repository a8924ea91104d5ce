#include "coach/AnalyzeStatistics.h"
