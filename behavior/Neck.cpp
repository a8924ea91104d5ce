/*
 * Holds the player's wishes for neck and view and turns the view wish into a command. The
 * setNeckBehavior overloads check that the behaviour fits their argument and then store it.
 * setViewBehavior works out a concrete width at once from the newest situation, and
 * changeViewAction later compares the stored width and quality with what the player has now. A
 * distance-dependent width therefore stays as computed until setViewBehavior is called again.
 */
#include "behavior/Neck.h"

#include "player/Configuration.h"
#include "player/Log.h"
#include "worldmodel/PlayerTypes.h"
#include "worldmodel/Situation.h"
#include "worldmodel/WorldModel.h"

namespace {

// Whether a player is close enough to the ball to play it soon.
bool isAtBall(Player const& player, Vector const& ball) {
  double const distance = player.distTo(ball);
  // An unknown distance counts as not at the ball, so it cannot narrow the view.
  if (distance == UNDEF_DOUBLE) return false;
  double const kickableArea =
      PlayerTypes::instance()->paramOfPlayer(PlayerTypes::KICKABLE_AREA, player.id);
  // The margin of 2.0 comes on top of the player's own kickable area: with an area of 1.0, a
  // player 2.9 away counts and one 3.0 away does not.
  return distance < kickableArea + 2.0;
}

}  // namespace

// The three references are stored, not copied, so their objects must outlive this one. Until
// setViewBehavior is called, changeViewAction asks for the normal width and high quality set here.
Neck::Neck(WorldModel const& model, Formation const& ownFormation, AnalyzerPool& analyzerPool)
    : worldModel(model),
      formation(ownFormation),
      pool(analyzerPool),
      neckBehavior(TO_CENTER),
      neckAlignment(CENTER),
      viewWidth(VIEW_NORMAL),
      viewQuality(VIEW_HIGH),
      neckPos(),
      neckPlayer(UNDEF_PLAYER),
      neckTarget(analyzerPool, ownFormation, VectorTargetId::UNKNOWN),
      oscillationSide(true),
      defaultOverlap(10.0),
      minOscillationOverlap(20.0),
      overlap(10.0),
      lastAlignmentTime(UniTime::startTime) {}

double Neck::viewWidth2Deg(VIEW_WIDTH width) {
  Configuration const* const configuration = Configuration::instance();
  if (configuration->synchSeeConfirmed) {
    if (width == VIEW_NARROW) return 60.0;
    if (width == VIEW_NORMAL) return 120.0;
    return 180.0;
  }
  // Without confirmed synch see the angles scale with the configured one: a visible_angle of 90
  // gives 45, 90 and 180 degrees.
  double const visibleAngle = configuration->visible_angle;
  if (width == VIEW_NARROW) return visibleAngle * 0.5;
  if (width == VIEW_NORMAL) return visibleAngle;
  return visibleAngle * 2.0;
}

Neck::NECK_BEHAVIOR Neck::getNeckBehavior(std::string name) {
  if (name == "TO_CENTER") return TO_CENTER;
  if (name == "TO_LEFT") return TO_LEFT;
  if (name == "TO_RIGHT") return TO_RIGHT;
  if (name == "TO_TARGET") return TO_TARGET;
  if (name == "TO_POS") return TO_POS;
  if (name == "TO_BALL") return TO_BALL;
  if (name == "TO_PLAYER") return TO_PLAYER;
  if (name == "TRACK_BALL") return TRACK_BALL;
  if (name == "LOOK_AROUND") return LOOK_AROUND;
  if (name == "LOOK_SMART") return LOOK_SMART;
  if (name == "LOOK_INTERCEPT") return LOOK_INTERCEPT;
  if (name == "BALL_AND_GOALIE") return BALL_AND_GOALIE;
  // Covers the word "AUTO" as well as any unknown one, so a misspelling acts as AUTO and not as
  // NO_NECK_BEHAVIOR.
  return AUTO;
}

Neck::NECK_ALIGNMENT Neck::getNeckAlignment(std::string name) {
  if (name == "CENTER") return CENTER;
  if (name == "LEFT") return LEFT;
  if (name == "RIGHT") return RIGHT;
  if (name == "OSCILLATE") return OSCILLATE;
  // Needs its own line, unlike in getNeckBehavior, because unknown words end in NO_NECK_ALIGNMENT
  // here.
  if (name == "AUTO") return AUTO_ALIGNMENT;
  return NO_NECK_ALIGNMENT;
}

Neck::VIEW_BEHAVIOR Neck::getViewBehavior(std::string name) {
  if (name == "NARROW") return NARROW;
  if (name == "NORMAL") return NORMAL;
  if (name == "WIDE") return WIDE;
  if (name == "AUTO_WIDTH") return AUTO_WIDTH;
  if (name == "INTERCEPT_WIDTH") return INTERCEPT_WIDTH;
  if (name == "GOALIE_POSITION_WIDTH") return GOALIE_POSITION_WIDTH;
  return NO_VIEW_BEHAVIOR;
}

// Common part of the four setNeckBehavior forms. It writes no field before the check has passed,
// and its result tells the caller whether to store the extra argument; form only marks the
// overload in the error line.
bool Neck::acceptNeckBehavior(bool accepted, char const* form, NECK_BEHAVIOR behavior,
                              NECK_ALIGNMENT alignment, double wantedOverlap) {
  if (!accepted) {
    logError("setNeckBehavior", std::string("Neck::setNeckBehavior ") + form +
                                    "--> called with wrong behavior : " +
                                    std::to_string(static_cast<int>(behavior)));
    return false;
  }
  neckBehavior = behavior;
  neckAlignment = alignment;
  overlap = wantedOverlap == UNDEF_DOUBLE ? defaultOverlap : wantedOverlap;
  return true;
}

void Neck::setNeckBehavior(NECK_BEHAVIOR behavior, NECK_ALIGNMENT alignment, double wantedOverlap,
                           Vector const& pos) {
  if (acceptNeckBehavior(behavior == TO_POS, "4", behavior, alignment, wantedOverlap)) {
    neckPos = pos;
  }
}

void Neck::setNeckBehavior(NECK_BEHAVIOR behavior, NECK_ALIGNMENT alignment, double wantedOverlap,
                           VectorTargetId::TargetIdEnum target) {
  if (acceptNeckBehavior(behavior == TO_TARGET, "3", behavior, alignment, wantedOverlap)) {
    // Only the id changes; the target keeps the pool and formation it was built with.
    neckTarget.id = target;
  }
}

void Neck::setNeckBehavior(NECK_BEHAVIOR behavior, NECK_ALIGNMENT alignment, double wantedOverlap,
                           PLAYER_ID player) {
  if (acceptNeckBehavior(behavior == TO_PLAYER, "2", behavior, alignment, wantedOverlap)) {
    neckPlayer = player;
  }
}

void Neck::setNeckBehavior(NECK_BEHAVIOR behavior, NECK_ALIGNMENT alignment,
                           double wantedOverlap) {
  // NO_NECK_BEHAVIOR lies within the range, so this form can also set the behaviour back to "not
  // set". The bounds catch integers cast to the enum that match no enumerator.
  bool const withoutArgument = behavior >= TO_CENTER && behavior <= NO_NECK_BEHAVIOR &&
                               behavior != TO_TARGET && behavior != TO_POS &&
                               behavior != TO_PLAYER;
  acceptNeckBehavior(withoutArgument, "1", behavior, alignment, wantedOverlap);
}

void Neck::setViewBehavior(VIEW_BEHAVIOR behavior, VIEW_QUALITY quality) {
  if (behavior < NARROW || behavior > NO_VIEW_BEHAVIOR) {
    logError("setViewBehavior",
             "unknown VIEW_BEHAVIOR" + std::to_string(static_cast<int>(behavior)));
  } else {
    // The current width goes in as the fallback. NO_VIEW_BEHAVIOR passes the check above and is
    // resolved by the automatic rule.
    viewWidth = viewWidthFor(behavior, worldModel.situation(), viewWidth);
  }
  viewQuality = quality;
}

Action Neck::changeViewAction() {
  Situation const& newest = worldModel.situation();
  Player const& me = newest.myself();
  // A difference in either value is enough, and the command then carries both.
  if (viewWidth == me.viewWidth && viewQuality == me.viewQuality) {
    return Action(UNDEF_ACTION, newest.time);
  }
  return Action(CHANGE_VIEW, newest.time, viewWidth, viewQuality);
}

VIEW_WIDTH Neck::viewWidthFor(VIEW_BEHAVIOR behavior, Situation const& situation,
                              VIEW_WIDTH current) {
  // The fixed widths return before the situation is looked at; only the remaining behaviours
  // depend on the ball.
  switch (behavior) {
    case NARROW:
      return VIEW_NARROW;
    case NORMAL:
      return VIEW_NORMAL;
    case WIDE:
      return VIEW_WIDE;
    default:
      break;
  }
  if (behavior < NARROW || behavior > NO_VIEW_BEHAVIOR) return current;

  Vector const& ball = situation.ball.pos;
  double const d = situation.myself().distTo(ball);
  // An undefined distance passes no bound.
  auto below = [d](double bound) { return d != UNDEF_DOUBLE && d < bound; };
  // Evaluated lazily: the callers test the distance first, so the nearest player is looked up only
  // when it can change the result.
  auto opponentAtBall = [&]() { return isAtBall(situation.nearestPlayer(OPPONENT_TEAM), ball); };
  auto teammateAtBall = [&]() { return isAtBall(situation.nearestPlayer(OWN_TEAM), ball); };

  switch (behavior) {
    // With the ball 20 away the view is narrow if an opponent is at it, otherwise normal. An
    // undefined distance gives normal.
    case INTERCEPT_WIDTH:
      if (below(15.0)) return VIEW_NARROW;
      if (below(30.0) && opponentAtBall()) return VIEW_NARROW;
      return VIEW_NORMAL;
    // At 25 the opponent decides between narrow and normal; from 30 on, or with an undefined
    // distance, the view is wide.
    case GOALIE_POSITION_WIDTH:
      if (below(20.0)) return VIEW_NARROW;
      if (below(30.0)) return opponentAtBall() ? VIEW_NARROW : VIEW_NORMAL;
      return VIEW_WIDE;
    // A player of either team at the ball narrows the view below 25. Without one, a ball 20 away
    // falls through to the 50 bound and gives normal; an undefined distance fails every bound and
    // gives wide.
    default:  // AUTO_WIDTH and no view behaviour set
      if (below(15.0)) return VIEW_NARROW;
      if (below(25.0) && (opponentAtBall() || teammateAtBall())) return VIEW_NARROW;
      if (below(50.0)) return VIEW_NORMAL;
      return VIEW_WIDE;
  }
}
