// QorInterface: the drawing messages in their single, stored and list forms.
#include "debugtool/QorInterface.h"
#include "player/Configuration.h"
#include "player/Log.h"

#include <initializer_list>
#include <string>

namespace {

// The colour of the field, which `opacity` blends with.
constexpr double FIELD_GREEN[3] = {0.0, 154.0, 0.0};
// Longest geometry among the figures: a circle arc needs five values, x, y, radius and two angles.
// sendFigureList sizes its local array with it and the callbacks write without a bounds check, so
// a figure with more values needs a larger limit.
constexpr int MAX_GEOMETRY = 5;

// Each component is a weighted mean of the given colour and the field colour: opacity 1 keeps the
// colour, 0 yields the field. For instance (200, 0, 0) at 0.5 gives red 100, green 0.5 * 154 = 77
// and blue 0. The single and stored forms blend this way, while the list forms send their colours
// unchanged.
qor::colorStruct blended(qor::colorStruct const& colour, double opacity) {
  auto mix = [opacity](double component, double green) {
    return static_cast<std::int16_t>(qor::roundedLowBits(opacity * component + (1.0 - opacity) * green));
  };
  return qor::colorStruct{mix(colour.red, FIELD_GREEN[0]), mix(colour.green, FIELD_GREEN[1]),
                          mix(colour.blue, FIELD_GREEN[2])};
}

// The sizes of a list form's lists for its error line, as "name = size" pairs.
std::string listSizes(std::initializer_list<std::pair<char const*, std::size_t>> sizes) {
  // The separator goes in front of each pair except the first, which gives for example "points = 3
  // colors = 0".
  std::string text;
  for (auto const& size : sizes) {
    if (!text.empty()) text += "  ";
    text += std::string(size.first) + " = " + std::to_string(size.second);
  }
  return text;
}

// The geometry lists hold equally many elements, at least one, and there is a colour.
bool listsFit(std::initializer_list<std::size_t> sizes, std::size_t colours) {
  // Reading the first size needs a non-empty initializer list, which the callers provide. The
  // number of colours is only tested for zero: sizes {3, 3} with 1 colour fit, {3, 2} do not.
  std::size_t const first = *sizes.begin();
  if (first == 0 || colours == 0) return false;
  for (std::size_t size : sizes) {
    if (size != first) return false;
  }
  return true;
}

}  // namespace

// The sum is formed in long long so that adding the offset cannot overflow an int, then cut to the
// low 16 bits. The step therefore wraps: 65535 with offset 1 becomes 0, and 0 with offset -1
// becomes 65535.
unsigned int QorInterface::drawingStep(int stepOffset) const {
  long long const step = static_cast<long long>(toolStep) + stepOffset;
  return static_cast<unsigned int>(static_cast<unsigned long long>(step) & 0xFFFFu);
}

// Builds one figure at the start of the shared buffer and returns its length in bytes. The order
// is type, agent number if wanted, step, blended colour, geometry. Whatever the buffer held before
// is overwritten, so the caller has to send or copy the bytes before anything else is assembled.
unsigned int QorInterface::assembleFigure(qor::MessageType type, bool withAgent, double const* geometry,
                                          int geometryCount, qor::colorStruct const& colour, double opacity,
                                          int stepOffset) {
  char* cursor = buffer.get();
  unsigned int length = 0;
  // A stored record carries its type but no agent number, because sendBuffer writes that number
  // once in the header around all records.
  if (withAgent) {
    qor::addHeader(type, agentNumber, cursor, length);
  } else {
    qor::addUnsignedInt(static_cast<unsigned int>(type), cursor, length);
  }
  qor::addUnsignedInt(drawingStep(stepOffset), cursor, length);
  qor::addColorStruct(blended(colour, opacity), cursor, length);
  for (int k = 0; k < geometryCount; ++k) qor::addFixed(geometry[k], cursor, length);
  return length;
}

// Common path of the single forms: the figure is assembled with a full header and goes out at once
// as a message of its own. With the link off nothing is assembled.
void QorInterface::sendFigure(qor::MessageType type, double const* geometry, int geometryCount,
                              qor::colorStruct const& colour, double opacity, int stepOffset) {
  if (!linkEnabled()) return;
  unsigned int const length = assembleFigure(type, true, geometry, geometryCount, colour, opacity, stepOffset);
  sendToQor(buffer.get(), static_cast<int>(length));
}

// Common path of the stored forms: the figure is kept until sendBuffer is called. Its step is
// worked out here, so a later change of toolStep does not move a drawing that is already stored.
void QorInterface::storeFigure(qor::MessageType type, double const* geometry, int geometryCount,
                               qor::colorStruct const& colour, double opacity, int stepOffset) {
  if (!linkEnabled()) return;
  unsigned int const length = assembleFigure(type, false, geometry, geometryCount, colour, opacity, stepOffset);
  // The explicit length matters, since the binary record may contain zero bytes that would end a
  // plain C string early. The copy also frees the shared buffer for the next figure.
  storedDrawings.emplace_back(buffer.get(), length);
}

// Sends count elements in as many messages as MAX_MESSAGE requires. geometryOf is called exactly
// once per element, in order; it writes that element's values, moves its own iterators on and
// returns how many values it wrote. The caller must have checked the lists with listsFit, because
// an empty colour list would break the access to the first colour.
template <typename Geometry>
void QorInterface::sendFigureList(qor::MessageType type, std::size_t count, std::list<qor::colorStruct> const& colours,
                                  int stepOffset, Geometry geometryOf) {
  // With as many colours as elements, each element is preceded by its own colour. Otherwise the
  // first colour is written once per message and serves all elements: 5 points with 1 colour share
  // it, and so would 5 points with 2 colours.
  bool const perElement = colours.size() == count;
  auto colour = colours.begin();
  char* cursor = nullptr;
  unsigned int length = 0;
  char* counts = nullptr;
  unsigned int elements = 0;
  // Begins a message from scratch. Header, step and, where it is shared, the colour are repeated
  // in every message, so each can be read without the one before.
  auto start = [&] {
    cursor = buffer.get();
    length = 0;
    elements = 0;
    qor::addHeader(type, agentNumber, cursor, length);
    qor::addUnsignedInt(drawingStep(stepOffset), cursor, length);
    // The number of elements that will fit is not known yet, so the place of the count is
    // remembered for finish.
    counts = cursor;
    qor::addUnsignedInt(0, cursor, length);
    // The second count is that of the colours. The 1 is already right for a shared colour; only
    // colours per element need it patched.
    qor::addUnsignedInt(1, cursor, length);
    if (!perElement) qor::addColorStruct(colours.front(), cursor, length);
  };
  auto finish = [&] {
    qor::patchUnsignedInt(elements, counts);
    // The colour count follows the element count directly, and a count field is two bytes wide,
    // hence the offset of 2.
    if (perElement) qor::patchUnsignedInt(elements, counts + 2);
    sendToQor(buffer.get(), static_cast<int>(length));
  };

  start();
  for (std::size_t k = 0; k < count; ++k) {
    // The element is built in the scratch area first, so its size is known before it is committed
    // to the message. It also survives there when start resets the main buffer.
    char* element = scratch.get();
    unsigned int size = 0;
    // The colour iterator advances only in this mode, where there is one colour per element, so it
    // cannot run past the end of its list.
    if (perElement) qor::addColorStruct(*colour++, element, size);
    double geometry[MAX_GEOMETRY];
    int const values = geometryOf(geometry);
    for (int v = 0; v < values; ++v) qor::addFixed(geometry[v], element, size);
    // An element that would cross the limit closes the current message and opens the next, so no
    // element is split. Filling the message exactly is allowed: with 12 bytes left a 12-byte
    // element still goes in, a 13-byte one starts a new message.
    if (length + size > qor::MAX_MESSAGE) {
      finish();
      start();
    }
    qor::addBytes(scratch.get(), size, cursor, length);
    ++elements;
  }
  // Sends the last message. A flush in the loop is followed at once by an append, so with a count
  // of at least 1 this message holds at least one element.
  finish();
}

// ------------------------------------------------------------------ single forms

void QorInterface::sendPoint(Vector const& position, qor::colorStruct const& colour, double opacity, int stepOffset) {
  double const geometry[] = {position.x, position.y};
  sendFigure(qor::POINT, geometry, 2, colour, opacity, stepOffset);
}

// The four values go out as start x, start y, end x, end y, the same order as an element of
// sendLineList.
void QorInterface::sendLine(Vector const& start, Vector const& end, qor::colorStruct const& colour, double opacity,
                            int stepOffset) {
  double const geometry[] = {start.x, start.y, end.x, end.y};
  sendFigure(qor::LINE, geometry, 4, colour, opacity, stepOffset);
}

void QorInterface::sendCircle(Vector const& centre, double radius, qor::colorStruct const& colour, double opacity,
                              int stepOffset) {
  double const geometry[] = {centre.x, centre.y, radius};
  sendFigure(qor::CIRCLE, geometry, 3, colour, opacity, stepOffset);
}

// The radius is written before the two angles although it comes after them in the parameter list.
// sendCircleArcList uses the same order.
void QorInterface::sendCircleArc(Vector const& centre, double startAngle, double endAngle, double radius,
                                 qor::colorStruct const& colour, double opacity, int stepOffset) {
  double const geometry[] = {centre.x, centre.y, radius, startAngle, endAngle};
  sendFigure(qor::CIRCLE_ARC, geometry, 5, colour, opacity, stepOffset);
}

// The two corner points are passed on as given, without sorting them into a minimum and a maximum.
void QorInterface::sendRectangle(Vector const& point1, Vector const& point2, qor::colorStruct const& colour,
                                 double opacity, int stepOffset) {
  double const geometry[] = {point1.x, point1.y, point2.x, point2.y};
  sendFigure(qor::RECTANGLE, geometry, 4, colour, opacity, stepOffset);
}

// Cross, plus and circle have the same three values, centre and radius; only the message type
// tells them apart.
void QorInterface::sendCross(Vector const& centre, double radius, qor::colorStruct const& colour, double opacity,
                             int stepOffset) {
  double const geometry[] = {centre.x, centre.y, radius};
  sendFigure(qor::CROSS, geometry, 3, colour, opacity, stepOffset);
}

void QorInterface::sendPlus(Vector const& centre, double radius, qor::colorStruct const& colour, double opacity,
                            int stepOffset) {
  double const geometry[] = {centre.x, centre.y, radius};
  sendFigure(qor::PLUS, geometry, 3, colour, opacity, stepOffset);
}

// The order of the points gives the direction: the values of from come first, then those of to.
void QorInterface::sendArrow(Vector const& from, Vector const& to, qor::colorStruct const& colour, double opacity,
                             int stepOffset) {
  double const geometry[] = {from.x, from.y, to.x, to.y};
  sendFigure(qor::ARROW, geometry, 4, colour, opacity, stepOffset);
}

// ------------------------------------------------------------------ stored forms

void QorInterface::storePoint(Vector const& position, qor::colorStruct const& colour, double opacity,
                              int stepOffset) {
  double const geometry[] = {position.x, position.y};
  storeFigure(qor::POINT, geometry, 2, colour, opacity, stepOffset);
}

void QorInterface::storeLine(Vector const& start, Vector const& end, qor::colorStruct const& colour, double opacity,
                             int stepOffset) {
  double const geometry[] = {start.x, start.y, end.x, end.y};
  storeFigure(qor::LINE, geometry, 4, colour, opacity, stepOffset);
}

void QorInterface::storeCircle(Vector const& centre, double radius, qor::colorStruct const& colour, double opacity,
                               int stepOffset) {
  double const geometry[] = {centre.x, centre.y, radius};
  storeFigure(qor::CIRCLE, geometry, 3, colour, opacity, stepOffset);
}

// As in sendCircleArc, the radius moves in front of the angles, so sent and stored arcs have the
// same geometry layout.
void QorInterface::storeCircleArc(Vector const& centre, double startAngle, double endAngle, double radius,
                                  qor::colorStruct const& colour, double opacity, int stepOffset) {
  double const geometry[] = {centre.x, centre.y, radius, startAngle, endAngle};
  storeFigure(qor::CIRCLE_ARC, geometry, 5, colour, opacity, stepOffset);
}

void QorInterface::storeRectangle(Vector const& point1, Vector const& point2, qor::colorStruct const& colour,
                                  double opacity, int stepOffset) {
  double const geometry[] = {point1.x, point1.y, point2.x, point2.y};
  storeFigure(qor::RECTANGLE, geometry, 4, colour, opacity, stepOffset);
}

void QorInterface::storeCross(Vector const& centre, double radius, qor::colorStruct const& colour, double opacity,
                              int stepOffset) {
  double const geometry[] = {centre.x, centre.y, radius};
  storeFigure(qor::CROSS, geometry, 3, colour, opacity, stepOffset);
}

void QorInterface::storePlus(Vector const& centre, double radius, qor::colorStruct const& colour, double opacity,
                             int stepOffset) {
  double const geometry[] = {centre.x, centre.y, radius};
  storeFigure(qor::PLUS, geometry, 3, colour, opacity, stepOffset);
}

// From goes before to, as in sendArrow, so a stored arrow points the same way as a sent one.
void QorInterface::storeArrow(Vector const& from, Vector const& to, qor::colorStruct const& colour, double opacity,
                              int stepOffset) {
  double const geometry[] = {from.x, from.y, to.x, to.y};
  storeFigure(qor::ARROW, geometry, 4, colour, opacity, stepOffset);
}

// -------------------------------------------------------------------- list forms

void QorInterface::sendPointList(std::list<Vector> const& points, std::list<qor::colorStruct> const& colours,
                                 int stepOffset) {
  if (!linkEnabled()) return;
  if (!listsFit({points.size()}, colours.size())) {
    logError("sendPointList", listSizes({{"points", points.size()}, {"colors", colours.size()}}));
    return;
  }
  auto point = points.begin();
  // The callback captures the iterator by reference and advances it once per call. As it is called
  // points.size() times, it never reads from the end position.
  sendFigureList(qor::POINT_LIST, points.size(), colours, stepOffset, [&](double* out) {
    out[0] = point->x;
    out[1] = point->y;
    ++point;
    return 2;
  });
}

void QorInterface::sendLineList(std::list<Vector> const& startPoints, std::list<Vector> const& endPoints,
                                std::list<qor::colorStruct> const& colours, int stepOffset) {
  if (!linkEnabled()) return;
  // sendFigureList is given only the number of start points. A shorter list of end points would be
  // read past its end, so equal sizes must be established here first.
  if (!listsFit({startPoints.size(), endPoints.size()}, colours.size())) {
    logError("sendLineList", listSizes({{"startPoints", startPoints.size()},
                                        {"endPoints", endPoints.size()},
                                        {"colors", colours.size()}}));
    return;
  }
  auto start = startPoints.begin();
  auto end = endPoints.begin();
  // Both iterators move together, so the k-th start point is joined to the k-th end point.
  sendFigureList(qor::LINE_LIST, startPoints.size(), colours, stepOffset, [&](double* out) {
    out[0] = start->x;
    out[1] = start->y;
    out[2] = end->x;
    out[3] = end->y;
    ++start;
    ++end;
    return 4;
  });
}

namespace {

// The element of the circle, cross and plus lists: centre and radius.
template <typename Point, typename Radius>
int centreAndRadius(double* out, Point& point, Radius& radius) {
  // The iterators are references to those of the caller, so advancing them here prepares the next
  // element. The radius list must be as long as the point list.
  out[0] = point->x;
  out[1] = point->y;
  out[2] = *radius;
  ++point;
  ++radius;
  return 3;
}

}  // namespace

void QorInterface::sendCircleList(std::list<Vector> const& points, std::list<double> const& radii,
                                  std::list<qor::colorStruct> const& colours, int stepOffset) {
  if (!linkEnabled()) return;
  if (!listsFit({points.size(), radii.size()}, colours.size())) {
    logError("sendCircleList",
             listSizes({{"points", points.size()}, {"radiuses", radii.size()}, {"colors", colours.size()}}));
    return;
  }
  auto point = points.begin();
  auto radius = radii.begin();
  // Unlike a list of points, each element has three values; the helper returns that count, which
  // sendFigureList uses to know how much to write.
  sendFigureList(qor::CIRCLE_LIST, points.size(), colours, stepOffset,
                 [&](double* out) { return centreAndRadius(out, point, radius); });
}

void QorInterface::sendCircleArcList(std::list<Vector> const& points, std::list<double> const& radii,
                                     std::list<double> const& startAngles, std::list<double> const& endAngles,
                                     std::list<qor::colorStruct> const& colours, int stepOffset) {
  if (!linkEnabled()) return;
  // All four geometry lists are walked in step by the callback, so a single one of different
  // length rejects the whole call.
  if (!listsFit({points.size(), radii.size(), startAngles.size(), endAngles.size()}, colours.size())) {
    logError("sendCircleArcList", listSizes({{"points", points.size()},
                                             {"radiuses", radii.size()},
                                             {"startAngles", startAngles.size()},
                                             {"endAngles", endAngles.size()},
                                             {"colors", colours.size()}}));
    return;
  }
  auto point = points.begin();
  auto radius = radii.begin();
  auto startAngle = startAngles.begin();
  auto endAngle = endAngles.begin();
  sendFigureList(qor::CIRCLE_ARC_LIST, points.size(), colours, stepOffset, [&](double* out) {
    // Fills the first three places and advances point and radius. Its return value is not used,
    // because the two angles below bring the element to five values, the full MAX_GEOMETRY.
    centreAndRadius(out, point, radius);
    out[3] = *startAngle++;
    out[4] = *endAngle++;
    return 5;
  });
}

void QorInterface::sendRectangleList(std::list<Vector> const& points1, std::list<Vector> const& points2,
                                     std::list<qor::colorStruct> const& colours, int stepOffset) {
  if (!linkEnabled()) return;
  if (!listsFit({points1.size(), points2.size()}, colours.size())) {
    logError("sendRectangleList",
             listSizes({{"points1", points1.size()}, {"points2", points2.size()}, {"colors", colours.size()}}));
    return;
  }
  auto first = points1.begin();
  auto second = points2.begin();
  // The k-th corners of both lists form one rectangle: x and y of the first, then x and y of the
  // second.
  sendFigureList(qor::RECTANGLE_LIST, points1.size(), colours, stepOffset, [&](double* out) {
    out[0] = first->x;
    out[1] = first->y;
    out[2] = second->x;
    out[3] = second->y;
    ++first;
    ++second;
    return 4;
  });
}

// Same check and same element layout as sendCircleList; the type CROSS_LIST makes the difference.
void QorInterface::sendCrossList(std::list<Vector> const& points, std::list<double> const& radii,
                                 std::list<qor::colorStruct> const& colours, int stepOffset) {
  if (!linkEnabled()) return;
  if (!listsFit({points.size(), radii.size()}, colours.size())) {
    logError("sendCrossList",
             listSizes({{"crosses", points.size()}, {"radiuses", radii.size()}, {"colors", colours.size()}}));
    return;
  }
  auto point = points.begin();
  auto radius = radii.begin();
  sendFigureList(qor::CROSS_LIST, points.size(), colours, stepOffset,
                 [&](double* out) { return centreAndRadius(out, point, radius); });
}

void QorInterface::sendPlusList(std::list<Vector> const& points, std::list<double> const& radii,
                                std::list<qor::colorStruct> const& colours, int stepOffset) {
  if (!linkEnabled()) return;
  if (!listsFit({points.size(), radii.size()}, colours.size())) {
    logError("sendPlusList",
             listSizes({{"plusses", points.size()}, {"radiuses", radii.size()}, {"colors", colours.size()}}));
    return;
  }
  auto point = points.begin();
  auto radius = radii.begin();
  // The callback is stateful through point and radius, so it serves one pass over the lists and
  // cannot be reused for a second.
  sendFigureList(qor::PLUS_LIST, points.size(), colours, stepOffset,
                 [&](double* out) { return centreAndRadius(out, point, radius); });
}

void QorInterface::sendArrowList(std::list<Vector> const& fromPoints, std::list<Vector> const& toPoints,
                                 std::list<qor::colorStruct> const& colours, int stepOffset) {
  if (!linkEnabled()) return;
  if (!listsFit({fromPoints.size(), toPoints.size()}, colours.size())) {
    logError("sendArrowList", listSizes({{"fromPoints", fromPoints.size()},
                                         {"toPoints", toPoints.size()},
                                         {"colors", colours.size()}}));
    return;
  }
  auto from = fromPoints.begin();
  auto to = toPoints.begin();
  // Pairs the lists element by element, tail before head, as in the single form.
  sendFigureList(qor::ARROW_LIST, fromPoints.size(), colours, stepOffset, [&](double* out) {
    out[0] = from->x;
    out[1] = from->y;
    out[2] = to->x;
    out[3] = to->y;
    ++from;
    ++to;
    return 4;
  });
}

// ----------------------------------------------------------------- stored records

void QorInterface::sendBuffer() {
  if (!linkEnabled()) return;
  if (storedDrawings.empty()) {
    logError("sendBuffer", "Tried to send an empty buffer!");
    return;
  }
  char* cursor = nullptr;
  unsigned int length = 0;
  char* count = nullptr;
  unsigned int records = 0;
  // Each message gets its own header and a record count of 0, which finish replaces with the real
  // number.
  auto start = [&] {
    cursor = buffer.get();
    length = 0;
    records = 0;
    qor::addHeader(qor::BUFFER, agentNumber, cursor, length);
    count = cursor;
    qor::addUnsignedInt(0, cursor, length);
  };
  auto finish = [&] {
    qor::patchUnsignedInt(records, count);
    sendToQor(buffer.get(), static_cast<int>(length));
  };
  start();
  for (std::string const& record : storedDrawings) {
    unsigned int const size = static_cast<unsigned int>(record.size());
    // Records are kept whole, as the elements are in sendFigureList. They live in their own
    // strings, so resetting the buffer for the next message does not harm the record about to be
    // added.
    if (length + size > qor::MAX_MESSAGE) {
      finish();
      start();
    }
    qor::addBytes(record.data(), size, cursor, length);
    ++records;
  }
  finish();
  // Cleared only after the last message has been handed over, so each stored record goes out once.
  storedDrawings.clear();
}
