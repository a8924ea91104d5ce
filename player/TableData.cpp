/*
 * Precomputes the roll of a ball whose speed is multiplied by ball_decay each cycle. Distance rows
 * are 0.5 apart and speed columns 0.05 apart. initTables reads the decay and top speed once, so it
 * must run after those settings are final; later changes do not reach the tables.
 */
#include "player/TableData.h"

#include "player/Configuration.h"
#include "player/Log.h"

#include <algorithm>
#include <cmath>
#include <iostream>
#include <sstream>

int TableData::ballStepsForDistEndVelTable[DIST_ROWS][SPEED_COLUMNS];
double TableData::initialBallVelTable[DIST_ROWS][SPEED_COLUMNS];
int TableData::ballStepsForDistStartVelTable[DIST_ROWS][SPEED_COLUMNS];
double TableData::ballDistTable[CYCLE_ROWS][SPEED_COLUMNS];
double TableData::ballDecayPartialSumTable[CYCLE_ROWS];

// Column 0 gets 0.01 instead of 0, since a ball at rest would cover no distance.
double TableData::speedOfColumn(int column) { return std::max(column * 0.05, 0.01); }

void TableData::initTables() {
  Configuration const* conf = Configuration::instance();
  double const decay = conf->ball_decay;
  if (!(decay > 0.0 && decay < 1.0)) {
    std::ostringstream text;
    text << "ball_decay " << decay << " is outside (0, 1); ball tables not built";
    logError("initTables", text.str());
    return;
  }
  std::cout << "  TableData::initTables()          [4 Tables]" << std::endl;
  fillDistanceRows(decay, conf->ball_speed_max);
  fillCycleRows(decay);
}

void TableData::fillDistanceRows(double decay, double speedMax) {
  for (int i = 0; i < DIST_ROWS; ++i) {
    double const distance = i * 0.5;
    for (int j = 0; j < SPEED_COLUMNS; ++j) {
      double const speed = speedOfColumn(j);

      // Backwards from the end speed: how many cycles and which start speed.
      double rest = distance;
      double start = speed;
      int cycles = 0;
      // With decay 0.5, distance 2 and end speed 0.5, the passes use speeds 1 and 2, giving 2
      // cycles and start speed 2.
      while (rest > 0.0 && cycles < MAX_PASSES) {
        start /= decay;
        ++cycles;
        rest -= start;
      }
      ballStepsForDistEndVelTable[i][j] = cycles;
      initialBallVelTable[i][j] = std::min(start, speedMax);

      // Forwards from the start speed, at most 99 cycles.
      double covered = 0.0;
      double current = speed;
      int steps = 0;
      // The whole roll is bounded by speed / (1 - decay), so a slow ball may never arrive; the
      // step limit ends the loop and 99 is stored.
      while (distance > 0.0) {
        covered += current;
        ++steps;
        current *= decay;
        if (covered >= distance || steps > 98) break;
      }
      ballStepsForDistStartVelTable[i][j] = steps;
    }
  }
}

void TableData::fillCycleRows(double decay) {
  ballDecayPartialSumTable[0] = 1.0;
  for (int k = 1; k < CYCLE_ROWS; ++k) {
    ballDecayPartialSumTable[k] = ballDecayPartialSumTable[k - 1] + std::pow(decay, k);
  }
  for (int j = 0; j < SPEED_COLUMNS; ++j) {
    double const speed = speedOfColumn(j);
    ballDistTable[0][j] = 0.0;
    for (int k = 1; k < CYCLE_ROWS; ++k) {
      // Row k sums k cycles, while entry k of the partial sums has k + 1 terms, so this equals
      // speed times partial sum k - 1.
      ballDistTable[k][j] = ballDistTable[k - 1][j] + speed * std::pow(decay, k - 1);
    }
  }
}
