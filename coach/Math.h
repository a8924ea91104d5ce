#ifndef KIV_COACH_MATH_H
#define KIV_COACH_MATH_H

// Tables of trigonometric values for the coach's geometry, read with linear
// interpolation: `accuracy` entries per degree (sine, cosine) or per unit of
// tangent (arc tangent), 360 * accuracy entries per table.
class Math {
public:
  explicit Math(int accuracy);
  ~Math();
  Math(Math const&) = delete;
  Math& operator=(Math const&) = delete;

  // Frees the tables held and builds all five anew for the stored accuracy.
  void init();

  // Sine and cosine of a direction in degrees; 0 without tables or for a
  // direction that is no finite number.
  double sine(double degrees) const;
  double cosine(double degrees) const;
  // Arc tangent of q in degrees: the table for |q| up to 180, the library beyond.
  double arcTangent(double q) const;

  // A direction in degrees brought into [0, 360). The undefined value (and any
  // value that is no finite number) reports and gives the undefined value.
  static double normalizeAngle(double degrees);
  // A difference of directions brought into [-180, 180); undefined as above.
  static double normalizeAngle180(double degrees);

  // Entries per table; 0 for an accuracy of 0 or less or one too large to hold.
  // value limited to [low, high]; with low above high the result is low.
  static double clamp(double value, double low, double high) {
    return value > high ? (high < low ? low : high) : (value < low ? low : value);
  }

  int tableSize() const { return accuracy > 0 && accuracy <= maxAccuracy ? 360 * accuracy : 0; }
  static constexpr int maxAccuracy = 1000000;

  double* sinTable;
  double* cosTable;
  double* asinTable;
  double* acosTable;
  double* atanTable;
  int accuracy;

private:
  void freeTables();
  double interpolatedWrapped(double const* table, double degrees) const;
};

#endif
