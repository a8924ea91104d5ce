/*
 * Measures how far the newest situation is from the ground truth and appends the result to
 * errorLog as a tab-separated table, one row per modelled player and then one for the ball and the
 * offside lines. Both situations must carry the same time; otherwise a single error line is
 * written and the table counter stays put.
 */
#include "worldmodel/WorldModel.h"

#include <cmath>
#include <iomanip>
#include <ostream>

namespace {

bool defined(double value) { return value != UNDEF_DOUBLE; }

double absoluteError(double model, double truth) {
  // An undefined side gives UNDEF_DOUBLE, which writeCell prints as a number like any other, so
  // readers of the log must recognise it.
  return defined(model) && defined(truth) ? std::fabs(model - truth) : UNDEF_DOUBLE;
}

// Difference of two directions as an amount in [0, 180].
double angleError(double model, double truth) {
  if (!defined(model) || !defined(truth)) return UNDEF_DOUBLE;
  // Directions across zero stay close: 350 against 10 gives 340, then -20, and an error of 20.
  double gap = normalizeAngle(model - truth);
  if (gap >= 180.0) gap -= 360.0;
  return std::fabs(gap);
}

double directionOf(Vector const& v) { return v.isDefined() ? v.angle() : UNDEF_DOUBLE; }

void writeCell(std::ostream& out, char letter, double value) {
  // The width applies only to the value that follows it, while fixed notation and precision stay
  // set on the stream.
  out << '\t' << letter << std::fixed << std::setprecision(4) << std::setw(8) << std::setfill(' ') << value;
}

}  // namespace

void WorldModel::logErrorsprint() {
  Situation const& model = situation(0);
  if (model.time != groundTruth.time) {
    errorLog << "EE Simstep mismatch\n";
    return;
  }

  errorLog << "Takt\t" << errorTableCount << "\nSimstep\t" << groundTruth.time
           << "\n\tBallDist\tDist\t\tPosX\t\tPosY\t\tfDir\t\tbDir\t\tvelAng\t\tvellen\n";
  Player const& trueSelf = groundTruth.myself();
  for (Player const& p : model.players) {
    Player const& truth = groundTruth.playerWithId(p.id);
    errorLog << "ID:" << static_cast<int>(p.id);
    // Columns a and b are distances, not errors: a lies wholly within the model, b runs from the
    // true own position to the modelled player.
    writeCell(errorLog, 'a', p.distTo(model.ball.pos));
    writeCell(errorLog, 'b', trueSelf.distTo(p.pos));
    writeCell(errorLog, 'c', absoluteError(p.pos.x, truth.pos.x));
    writeCell(errorLog, 'd', absoluteError(p.pos.y, truth.pos.y));
    writeCell(errorLog, 'f', angleError(p.faceDir, truth.faceDir));
    writeCell(errorLog, 'g', angleError(p.bodyDir, truth.bodyDir));
    writeCell(errorLog, 'h', angleError(directionOf(p.vel), directionOf(truth.vel)));
    writeCell(errorLog, 'i', absoluteError(p.vel.length(), truth.vel.length()));
    errorLog << "\n";
  }

  Ball const& ball = model.ball;
  Ball const& trueBall = groundTruth.ball;
  errorLog << "\n\tBPosX\t\tBPosY\t\tBVelAng\t\tBVelLen\t\tOSOUR\t\tOSOPP\n\t";
  writeCell(errorLog, 'j', absoluteError(ball.pos.x, trueBall.pos.x));
  writeCell(errorLog, 'k', absoluteError(ball.pos.y, trueBall.pos.y));
  writeCell(errorLog, 'l', angleError(directionOf(ball.vel), directionOf(trueBall.vel)));
  writeCell(errorLog, 'm', absoluteError(ball.vel.length(), trueBall.vel.length()));
  writeCell(errorLog, 'n', absoluteError(model.offsideLineX(OWN_TEAM), groundTruth.offsideLineX(OWN_TEAM)));
  writeCell(errorLog, 'o', absoluteError(model.offsideLineX(OPPONENT_TEAM), groundTruth.offsideLineX(OPPONENT_TEAM)));
  errorLog << "\n\n";
  ++errorTableCount;
}
