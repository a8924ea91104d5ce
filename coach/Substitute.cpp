#include "coach/Substitute.h"
