#ifndef KIV_PLAYER_TABLEDATA_H
#define KIV_PLAYER_TABLEDATA_H

// Ball-motion tables built once from the server's ball_decay and ball_speed_max.
// Rows: distance i * 0.5 m (0 .. 49.5 m). Columns: speed j * 0.05 (0 .. 2.75), speed 0 counted as 0.01.
class TableData {
public:
  static constexpr int DIST_ROWS = 100;
  static constexpr int SPEED_COLUMNS = 56;
  static constexpr int CYCLE_ROWS = 100;
  // Longest loop of a table entry; a ball_decay close to 1 stops here.
  static constexpr int MAX_PASSES = 1000;

  TableData() {}
  ~TableData() {}

  // Fills the five tables from the current server parameters. A ball_decay outside
  // (0, 1) is reported and leaves the tables as they were.
  static void initTables();

  // Cycles to cover the distance and arrive with the speed.
  static int ballStepsForDistEndVelTable[DIST_ROWS][SPEED_COLUMNS];
  // Start speed this takes, at most ball_speed_max.
  static double initialBallVelTable[DIST_ROWS][SPEED_COLUMNS];
  // Cycles a ball started with the speed needs for the distance, at most 99.
  static int ballStepsForDistStartVelTable[DIST_ROWS][SPEED_COLUMNS];
  // Row k: distance a ball started with the speed covers in k cycles.
  static double ballDistTable[CYCLE_ROWS][SPEED_COLUMNS];
  // Entry k: 1 + d + d^2 + ... + d^k.
  static double ballDecayPartialSumTable[CYCLE_ROWS];

private:
  static double speedOfColumn(int column);
  static void fillDistanceRows(double decay, double speedMax);
  static void fillCycleRows(double decay);
};

#endif
