/*
 * Builds coach commands and turns them into the text for the server. Each constructor gives
 * neutral values to the fields its kind does not use, and commandString reads just those its kind
 * needs.
 */
#include "coach/Action.h"

#include <cmath>
#include <limits>
#include <iostream>

Action::Action(ACTION_ID kind, int cycle)
    : kind(kind), cycle(cycle), player(UNDEF_PLAYER), value(0), flag(false), text() {}

Action::Action(ACTION_ID kind, int cycle, bool flag)
    : kind(kind), cycle(cycle), player(UNDEF_PLAYER), value(0), flag(flag), text() {}

Action::Action(ACTION_ID kind, int cycle, PLAYER_ID player, int value)
    : kind(kind), cycle(cycle), player(player), value(value), flag(false), text() {}

// Pass a std::string here: a bare literal would convert to bool first and pick the flag
// constructor.
Action::Action(ACTION_ID kind, int cycle, std::string const& text)
    : kind(kind), cycle(cycle), player(UNDEF_PLAYER), value(0), flag(false), text(text) {}

int Action::uniformNumberOf(PLAYER_ID player) {
  bool const onField = (player >= FIRST_OPPONENT && player <= LAST_OPPONENT) ||
                       (player >= FIRST_TEAMMATE && player <= LAST_TEAMMATE);
  return onField ? player % 12 + 1 : 0;
}

std::string Action::commandString() const {
  switch (kind) {
    case CHECK_BALL:
      return "(check_ball)";
    case LOOK:
      return "(look)";
    case EYE:
      // Appending the char to a std::string makes the NUL count in its length; inside the literal
      // it would be lost.
      return std::string(flag ? "(eye on)" : "(eye off)") + '\0';
    case TEAM_NAMES:
      return "(team_names)";
    case SAY_FREEFORM:
      return "(say (freeform \"" + text + "\"))";
    case CHANGE_PLAYER_TYPE:
      return "(change_player_type " + std::to_string(uniformNumberOf(player)) + " " + std::to_string(value) + ")" +
             '\0';
    case DONE:
      return "(done)";
    case BYE:
      return "(bye)";
    case UNDEF_ACTION:
      return "";
  }
  std::cerr << "Invalid Action with id " << static_cast<int>(kind) << std::endl;
  return "";
}

double Action::convertAngleToServerSystem(double angle) {
  if (angle == std::numeric_limits<double>::max() || !std::isfinite(angle)) {
    std::cerr << " cannot normalize undef angle\n";
    return -std::numeric_limits<double>::max();
  }
  if (angle > 360.0 || angle < 0.0) {
    angle = std::fmod(angle, 360.0);
    if (angle < 0.0) angle += 360.0;
  }
  // The sense is flipped by negation, then brought into range: 270 gives -270, then 90. Exactly
  // 180 stays at -180 because the test is strict, which keeps the range half-open.
  double result = -angle;
  if (std::fabs(result) > 180.0) result += 360.0;
  return result + 0.0;  // no negative zero
}
