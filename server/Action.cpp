/*
 * Holds one command as plain values and renders it as the text the server reads. The argument
 * types choose the constructor, which fills the fields its commands need and leaves the others at
 * their defaults. commandString then picks fields by type alone, so type and constructor must fit
 * together. Angles are negated only while rendering, so the stored values stay in the system's own
 * sense.
 */
#include "server/Action.h"

#include <iostream>
#include <sstream>

Action::Action() = default;

Action::Action(ACTION_ID actionType, int actionCycle) : type(actionType), cycle(actionCycle) {}

Action::Action(ACTION_ID actionType, int actionCycle, std::string const& actionText)
    : type(actionType), cycle(actionCycle), text(actionText) {}

// Delegates to the string form; a null pointer becomes an empty text.
Action::Action(ACTION_ID actionType, int actionCycle, char const* actionText)
    : Action(actionType, actionCycle, std::string(actionText != nullptr ? actionText : "")) {}

// A plain int argument is ambiguous between this form and the bool one, so write 30.0 rather than
// 30.
Action::Action(ACTION_ID actionType, int actionCycle, double first)
    : type(actionType), cycle(actionCycle), value1(first) {}

// Both values must be doubles: two ints select the next form and leave value1 and value2 at 0.
Action::Action(ACTION_ID actionType, int actionCycle, double first, double second)
    : type(actionType), cycle(actionCycle), value1(first), value2(second) {}

// Fills the version range of CLANG, the one command that reads these two fields: 7 and 8 give
// "(clang (ver 7 8))".
Action::Action(ACTION_ID actionType, int actionCycle, int first, int second)
    : type(actionType), cycle(actionCycle), intValue1(first), intValue2(second) {}

Action::Action(ACTION_ID actionType, int actionCycle, bool on)
    : type(actionType), cycle(actionCycle), flag(on) {}

Action::Action(ACTION_ID actionType, int actionCycle, bool on, TEAM_ID fromTeam, bool completeMessages)
    : type(actionType), cycle(actionCycle), flag(on), team(fromTeam), complete(completeMessages) {}

Action::Action(ACTION_ID actionType, int actionCycle, VIEW_WIDTH width, VIEW_QUALITY quality)
    : type(actionType), cycle(actionCycle), viewWidth(width), viewQuality(quality) {}

Action::Action(ACTION_ID actionType, int actionCycle, PLAYER_ID player)
    : type(actionType), cycle(actionCycle), playerId(player) {}

// A PLAYER_ID argument selects this form over the two-int one, because it matches without
// conversion.
Action::Action(ACTION_ID actionType, int actionCycle, PLAYER_ID player, int heteroType)
    : type(actionType), cycle(actionCycle), playerId(player), playerType(heteroType) {}

// The ids form two blocks of eleven with a gap at 11: id 4 gives 5, and id 15 gives 4.
int Action::uniformNumber(PLAYER_ID player) {
  int const id = player;
  if (id >= 0 && id <= 10) return id + 1;
  if (id >= 12 && id <= 22) return id - 11;
  return 0;
}

// Returns an empty string for an unknown width or quality, which makes Effectors::sendCommand send
// nothing.
std::string Action::changeViewString() const {
  static char const* const widthWords[] = {"narrow", "normal", "wide"};
  static char const* const qualityWords[] = {"low", "high"};
  // The values index the word tables directly, so the enumerators must keep the tables' order,
  // starting at 0.
  int const width = viewWidth;
  int const quality = viewQuality;
  if (width < 0 || width > 2) {
    std::cerr << "Action::commandString --> CHANGE_VIEW has unknown width as parameter !  return \"\" !"
              << std::endl;
    return "";
  }
  if (quality < 0 || quality > 1) {
    std::cerr << "Action::commandString --> CHANGE_VIEW has unknown quality as parameter !  return \"\" !"
              << std::endl;
    return "";
  }
  return std::string("(change_view ") + widthWords[width] + " " + qualityWords[quality] + ")";
}

std::string Action::commandString() const {
  // The stream's default precision applies, so numbers carry six significant digits: 12.3456789 is
  // written as 12.3457.
  std::ostringstream out;
  double const angle = convertAngleToServerSystem(value1);
  double const direction = convertAngleToServerSystem(value2);
  switch (type) {
    // The server takes no negative power (its min_dash_power is 0, whatever
    // protocol 12's server_param says): a backward dash runs to the rear.
    case DASH:
      // A power of -50 gives "(dash 50 180)", and value2 is ignored. A direction of 0 is left out
      // of the command.
      if (value1 < 0.0)
        out << "(dash " << -value1 << " 180)";
      else if (value2 != 0.0)
        out << "(dash " << value1 << " " << direction << ")";
      else
        out << "(dash " << value1 << ")";
      break;
    case TURN: out << "(turn " << angle << ")"; break;
    case KICK: out << "(kick " << value1 << " " << direction << ")"; break;
    case TACKLE: out << "(tackle " << angle << ")"; break;
    // value2 is the y coordinate here and changes sign like an angle: -10 and 5 give "(move -10
    // -5)".
    case MOVE: out << "(move " << value1 << " " << direction << ")"; break;
    case CATCH: out << "(catch " << angle << ")"; break;
    case SAY: out << "(say \"" << text << "\")"; break;
    case TURN_NECK: out << "(turn_neck " << angle << ")"; break;
    case CHANGE_VIEW: return changeViewString();
    case POINTTO: out << "(pointto " << value1 << " " << direction << ")"; break;
    case POINTTO_OFF: out << "(pointto off)"; break;
    case ATTENTIONTO:
      // Ids above 11 are the own team: 14 gives "our 3", and 4 gives "opp 5".
      out << "(attentionto " << (playerId > 11 ? "our" : "opp") << " " << uniformNumber(playerId) << ")";
      break;
    case ATTENTIONTO_OFF: out << "(attentionto off)"; break;
    case CHECK_BALL: out << "(check_ball)"; break;
    case LOOK: out << "(look)"; break;
    case EYE: out << "(eye " << (flag ? "on" : "off") << ")"; break;
    case TEAM_NAMES: out << "(team_names)"; break;
    case CHANGE_PLAYER_TYPE:
      // Only the uniform number is written, so the team part of the id is lost.
      out << "(change_player_type " << uniformNumber(playerId) << " " << playerType << ")";
      break;
    case SAY_FREEFORM: out << "(say (freeform \"" << text << "\"))"; break;
    case CLANG: out << "(clang (ver " << intValue1 << " " << intValue2 << "))"; break;
    case EAR:
      out << "(ear (" << (flag ? "on" : "off") << (team == OWN_TEAM ? " our" : " opp")
          << (complete ? " c" : " p") << "))";
      break;
    case SYNCH_SEE: out << "(synch_see)"; break;
    case DONE: out << "(done)"; break;
    case BYE: out << "(bye)"; break;
    // Stays silent and leaves the text empty, whereas an unknown type below also logs an error.
    case UNDEF_ACTION: break;
    default:
      std::cerr << "EE Action::commandString(): invalid action with id " << static_cast<int>(type)
                << std::endl;
      break;
  }
  return out.str();
}
