#ifndef KIV_COACH_VECTOR_H
#define KIV_COACH_VECTOR_H

#include <iosfwd>

// How the two numbers of a vector are meant: x and y, or length and direction.
enum CoordinateSystemEnum : int { CARTESIAN = 0, POLAR = 1 };
enum AngleSystemEnum : int { RADIANS = 0, DEGREES = 1 };

// The coach's two-dimensional vector: metres, metres per cycle, directions in
// degrees counter-clockwise. A component equal to the largest finite double
// marks the vector as undefined; sums and differences with an undefined vector
// stay undefined. Trigonometry comes from the tables of globalMath.
class Vector {
public:
  double x;
  double y;

  Vector();  // undefined
  // Throws "unknown CoordinateSystem" / "unknown AngleSystem" for other values.
  Vector(double a, double b, CoordinateSystemEnum system = CARTESIAN, AngleSystemEnum angles = DEGREES);

  bool isDefined() const;
  // Root of x*x + y*y; the largest finite double when undefined.
  double length() const;
  // Direction in [0, 360) degrees (or radians); reports and gives the undefined value when undefined.
  double angle(AngleSystemEnum angles = DEGREES) const;
  Vector& setPolar(double length, double direction, AngleSystemEnum angles = DEGREES);

  Vector operator+(Vector const& other) const;
  Vector operator-(Vector const& other) const;
  Vector operator*(double factor) const;
  Vector& operator+=(Vector const& other);
  Vector& operator*=(double factor);
  bool operator==(Vector const& other) const { return x == other.x && y == other.y; }
  bool operator!=(Vector const& other) const { return !(*this == other); }

private:
  // Direction in degrees of a polar value; throws for an unknown angle system.
  static double toDegrees(double direction, AngleSystemEnum angles);
  void setFromPolarDegrees(double length, double degrees);
};

// " kartesisch : (x,y)  polar : (length,direction ) "
std::ostream& operator<<(std::ostream& out, Vector const& vector);

#endif
