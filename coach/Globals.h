#ifndef KIV_COACH_GLOBALS_H
#define KIV_COACH_GLOBALS_H

// The coach's process-wide objects, built before main in this order and
// destroyed at process exit in the reverse order.
class Configuration;
class Math;
class PlayerTypes;
class WorldModel;
class Substitute;

extern Configuration globalConf;
extern Math globalMath;
extern PlayerTypes globalPlayerTypes;
extern WorldModel globalWorldModel;
extern Substitute changeHeterogene;  // read by no part of the coach

#endif
