/*
 * Finds the basic option to run in a cycle and turns it into the body command. execute() descends
 * from the root through findExecutableBasicOption; the check functions test conditions and return
 * a leaf, or null with the reason left in the option's state. The parent reads that state to try
 * another child, finish or give up, so a search changes states even when nothing runs. A found
 * leaf gets its analyzers and neck settings before it acts, and its path is marked active for the
 * next deliberation. If no leaf is found, `replan` requests a restart.
 */
#include "behavior/ZelBehavior.h"

#include "behavior/BasicOption.h"
#include "behavior/ChoiceOption.h"
#include "behavior/SequenceOption.h"
#include "player/Configuration.h"
#include "player/Log.h"
#include "worldmodel/Ball.h"
#include "worldmodel/Situation.h"
#include "worldmodel/WorldModel.h"

#include <string>

namespace {

bool isRunnable(Option::OptionStateEnum state) {
  return state == Option::ACTIVE || state == Option::INTENDED || state == Option::DESIRED;
}

// For the cycles after a tackle, and after an opponent's foul on the own player,
// the server carries out none of these (the move to the kick-off position after
// a goal included); sent anyway, they only come back as lost actions.
bool isHeldBodyCommand(ACTION_ID type) {
  return type == DASH || type == TURN || type == KICK || type == TACKLE || type == CATCH || type == MOVE;
}

bool touchesBall(ACTION_ID type) { return type == KICK || type == TACKLE; }

// Our set play's taker may not play the ball again before another player has.
bool mustLeaveBall(Situation const& situation) {
  return situation.leavesBallToOthers(Configuration::instance()->myId);
}

bool tackleTimeRuns(Situation const& situation) {
  int const timer = situation.myself().tackleTimer;
  // The first test keeps an unknown timer from counting as running.
  return timer != UNDEF_INT && timer > 0;
}

}  // namespace

Action ZelBehavior::callExecutor() { return execute(worldModel->situation(0)); }

Action ZelBehavior::execute(Situation const& situation) {
  int const cycle = situation.time;
  BasicOption* const option = findExecutableBasicOption(rootOption, situation);
  if (option == nullptr) {
    logError("execute",
             "ZelBehavior::execute(); did not find an executable Option [" + std::to_string(cycle) + "]\n");
    // The next deliberate() call takes this up and marks the root's children anew, active ones
    // included.
    replan = true;
    return Action(UNDEF_ACTION, cycle);
  }
  // The search has tested its conditions by now, so results of these analyzers can serve the
  // option's execute() but not the choice just made.
  runExecutorAnalyzers(option, situation);
  markExecutionPathAsActive(option);
  applyNeckSettings(option);
  lastExecutedOption = option;
  ++option->executionCount;
  sayType = option->sayBehavior;
  // The neck must be set up by now, as the option receives it. The option has run and been counted
  // even if its command is withheld below and UNDEF_ACTION returned instead.
  Action const action = option->execute(situation, neck);
  if (tackleTimeRuns(situation) && isHeldBodyCommand(action.type)) return Action(UNDEF_ACTION, cycle);
  if (mustLeaveBall(situation) && touchesBall(action.type)) return Action(UNDEF_ACTION, cycle);
  // Counts only the cycles that get this far: one that returned above for tackle time or a
  // withheld ball contact uses up none.
  if (worldModel->foulHoldThinks > 0) {
    --worldModel->foulHoldThinks;
    if (isHeldBodyCommand(action.type)) return Action(UNDEF_ACTION, cycle);
  }
  // Reached only when the command is kept, so a withheld kick leaves passedBall unchanged.
  if (Ball const* planned = option->getPassedBall()) worldModel->passedBall = *planned;
  return action;
}

// Leaf first, root last.
void ZelBehavior::runExecutorAnalyzers(BasicOption* option, Situation const& situation) {
  for (Option* node = option; node != nullptr; node = node->parent) {
    for (AnalyzerAttachment const& attachment : node->analyzers) {
      if (attachment.pass != AnalyzerId::EXECUTOR && attachment.pass != AnalyzerId::BOTH) continue;
      analyzerManager.callAnalyzer(attachment.id, AnalyzerId::EXECUTOR, situation);
    }
  }
}

void ZelBehavior::applyNeckSettings(BasicOption* option) {
  viewBehavior = option->viewBehavior;
  neckAlignment = option->neckAlignment;
  neckOverlapping = option->neckOverlapping;
  neckBehavior = option->neckBehavior;
  neckPos = option->neckPos;
  neckPlayer = option->neckPlayer;
  neckTarget = option->neckTarget;
  // Set before the early return below, so the view holds for the fallback as well.
  neck.setViewBehavior(viewBehavior, VIEW_HIGH);
  // Relies on the order of the enum: a value after AUTO is replaced by LOOK_SMART for the neck,
  // while the member neckBehavior keeps it.
  if (neckBehavior > Neck::AUTO) {
    logError("execute", "kein NeckBehavior gefunden -> use LOOK_SMART !\n");
    neck.setNeckBehavior(Neck::LOOK_SMART, Neck::AUTO_ALIGNMENT, 0.0);
    return;
  }
  // The type of the fourth argument selects the overload: target, position or player.
  switch (neckBehavior) {
    case Neck::TO_TARGET:
      neck.setNeckBehavior(neckBehavior, neckAlignment, neckOverlapping, neckTarget);
      return;
    case Neck::TO_POS:
      neck.setNeckBehavior(neckBehavior, neckAlignment, neckOverlapping, neckPos);
      return;
    case Neck::TO_PLAYER:
      neck.setNeckBehavior(neckBehavior, neckAlignment, neckOverlapping, neckPlayer);
      return;
    default:
      neck.setNeckBehavior(neckBehavior, neckAlignment, neckOverlapping);
      return;
  }
}

void ZelBehavior::markExecutionPathAsActive(Option* option) {
  // Siblings are left alone. While the ACTIVE mark lasts, these options skip their preconditions
  // in later searches.
  for (Option* node = option; node != nullptr; node = node->parent) node->state = Option::ACTIVE;
}

// A null result need not end the whole search: the caller looks at the state of the option it
// passed in to decide what comes next.
BasicOption* ZelBehavior::findExecutableBasicOption(Option* option, Situation const& situation) {
  if (option == nullptr) {
    logError("findExecutableBasicOption", "call ZelBehavior::getNextExecutableBasicOption(NULL) !!!\n");
    return nullptr;
  }
  if (ChoiceOption* choice = dynamic_cast<ChoiceOption*>(option)) return checkChoiceOption(choice, situation);
  if (SequenceOption* sequence = dynamic_cast<SequenceOption*>(option)) return checkSequenceOption(sequence, situation);
  if (BasicOption* basic = dynamic_cast<BasicOption*>(option)) return checkBasicOption(basic, situation);
  logError("findExecutableBasicOption", "Found an unknown OptionType in Behavior " + behaviorName + "\n");
  return nullptr;
}

BasicOption* ZelBehavior::checkBasicOption(BasicOption* option, Situation const& situation) {
  if (option == nullptr) {
    logError("checkBasicOption", "call ZelBehavior::checkBasicOption(NULL) !!!\n");
    return nullptr;
  }
  // Every option examined other than the one executed last starts afresh.
  if (option != lastExecutedOption) {
    // Runs before the conditions are tested, and so also for options that are then turned down.
    option->init(situation);
    option->executionCount = 0;
  }
  if (!isRunnable(option->state)) {
    logError("checkBasicOption", "ZelBehavior::findExecutableBasicOption(); inconsistant state of currentOption\n");
    return nullptr;
  }
  bool const broken = option->checkBreakCond(situation);
  bool const preHolds = option->state == Option::ACTIVE || option->checkPreCond(situation);
  bool const postHolds = option->checkPostCond(situation);
  // With ttl 3 the option runs at counts 0, 1 and 2 and expires at 3; with ttl 0 it expires before
  // its first run, and a negative ttl sets no limit.
  bool const expired = option->ttl >= 0 && option->executionCount >= option->ttl;
  // A break condition wins over a holding postcondition. A failed precondition with a holding
  // postcondition counts as done, not as aborted, which lets a sequence move on.
  if (broken || (!preHolds && !postHolds)) {
    option->state = Option::ABORTED;
    return nullptr;
  }
  if (expired || postHolds) {
    option->state = Option::EXECUTED;
    return nullptr;
  }
  return option;
}

BasicOption* ZelBehavior::checkChoiceOption(ChoiceOption* option, Situation const& situation) {
  if (option == nullptr) {
    logError("checkChoiceOption", "call ZelBehavior::checkChoiceOptions(NULL) !!!\n");
    return nullptr;
  }
  // Unlike the other two kinds, a choice with a failed precondition is aborted even if its
  // postcondition holds.
  if (option->checkBreakCond(situation) || (option->state != Option::ACTIVE && !option->checkPreCond(situation))) {
    markSubTree(option, Option::ABORTED);
    return nullptr;
  }
  if (option->checkPostCond(situation)) {
    markSubTree(option, Option::EXECUTED);
    return nullptr;
  }
  // The first active candidate, else the best valued one (the first of equals).
  Option* chosen = nullptr;
  for (Option* child : option->subOptions) {
    if (!isRunnable(child->state)) continue;
    if (child->state == Option::ACTIVE) {
      chosen = child;
      break;
    }
    if (chosen == nullptr || child->activation > chosen->activation) chosen = child;
  }
  if (chosen == nullptr) {
    option->state = Option::ABORTED;
    return nullptr;
  }
  if (BasicOption* found = findExecutableBasicOption(chosen, situation)) return found;
  // The chosen child is no candidate any more, so each repetition has one fewer.
  switch (chosen->state) {
    case Option::ABORTED:
    case Option::SLEEPING:
      return checkChoiceOption(option, situation);
    case Option::EXECUTED:
      // RETAIN goes on with the remaining children, while DELEGATE lets one finished child finish
      // the choice.
      if (option->controlMode == Option::RETAIN) return checkChoiceOption(option, situation);
      if (option->controlMode == Option::DELEGATE) {
        option->state = Option::EXECUTED;
        return nullptr;
      }
      logError("checkChoiceOption", "unknown controlMode");
      return nullptr;
    // A child can come back null and still runnable, as an empty sequence does; a repeat could
    // pick it again, so the search stops here.
    default:
      logError("checkChoiceOption", "unexpected OptionState in " + option->name + " - " +
                                        std::to_string(static_cast<int>(chosen->state)));
      return nullptr;
  }
}

BasicOption* ZelBehavior::checkSequenceOption(SequenceOption* option, Situation const& situation) {
  if (option == nullptr) {
    logError("checkSequenceOption", "call ZelBehavior::checkSequenceOptions(NULL) !!!\n");
    return nullptr;
  }
  // As for a basic option, a holding postcondition saves a failed precondition from aborting; the
  // next test then marks the sequence EXECUTED.
  if (option->checkBreakCond(situation) ||
      (option->state != Option::ACTIVE && !option->checkPreCond(situation) && !option->checkPostCond(situation))) {
    markSubTree(option, Option::ABORTED);
    return nullptr;
  }
  if (option->checkPostCond(situation)) {
    markSubTree(option, Option::EXECUTED);
    return nullptr;
  }
  if (option->subOptions.empty()) return nullptr;
  Option* step = nullptr;
  for (Option* child : option->subOptions) {
    if (isRunnable(child->state)) {
      step = child;
      break;
    }
  }
  bool const fallback = step == nullptr;
  // With no runnable step left, the last one speaks for the sequence: if it is EXECUTED, so is the
  // sequence, whatever the earlier steps are.
  if (fallback) {
    switch (option->subOptions.back()->state) {
      case Option::EXECUTED:
        option->state = Option::EXECUTED;
        return nullptr;
      case Option::ABORTED:
        option->state = Option::ABORTED;
        return nullptr;
      case Option::SLEEPING:
        logError("checkSequenceOption", "SLEEPING item in sequence-option " + option->name);
        option->state = Option::SLEEPING;
        return nullptr;
      default:
        step = option->subOptions.front();
        break;
    }
  }
  if (BasicOption* found = findExecutableBasicOption(step, situation)) return found;
  switch (step->state) {
    // One aborted step aborts the sequence; the later steps are not tried.
    case Option::ABORTED:
      option->state = Option::ABORTED;
      return nullptr;
    case Option::SLEEPING:
      logError("checkSequenceOption", "SLEEPING item in sequence-option " + option->name);
      option->state = Option::SLEEPING;
      return nullptr;
    case Option::EXECUTED:
      // Only a runnable step that finished moves the sequence on; the fallback
      // step would be picked again and again.
      if (fallback) return nullptr;
      // The finished step is no longer runnable, so the repeat takes the next one within the same
      // cycle or, if none is left, goes by the last step's state.
      return checkSequenceOption(option, situation);
    default:
      return nullptr;
  }
}
