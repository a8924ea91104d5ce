/*
 * Values the option tree and gives its options the states by which the executor later chooses.
 * From the root down, an option's analyzers run first, then a choice weighs its children and a
 * sequence passes its own activation on; runnable children are deliberated in turn. The path
 * executed last is favoured: its active child skips the precondition and yields only to a sibling
 * that leads by the bonus. After a failed execution `replan` suspends this for the root's
 * children.
 */
#include "behavior/ZelBehavior.h"

#include "behavior/BasicOption.h"
#include "behavior/ChoiceOption.h"
#include "behavior/SequenceOption.h"
#include "player/Log.h"
#include "player/Timer.h"
#include "worldmodel/Situation.h"
#include "worldmodel/WorldModel.h"

namespace {

template <typename Inner, typename Visit>
void forEachChild(Inner* inner, Visit visit) {
  for (auto child = inner->getOptionlistBegin(); child != inner->getOptionlistEnd(); ++child) visit(*child);
}

bool isRunnable(Option::OptionStateEnum state) {
  return state == Option::ACTIVE || state == Option::INTENDED || state == Option::DESIRED;
}

}  // namespace

int ZelBehavior::callDeliberator(DelibControlEnum control) {
  // Conditions and analyzers of the whole pass get this one copy, so they judge the same
  // situation.
  Situation const copy = worldModel->situation(0);
  deliberate(control, rootOption, copy);
  return 0;
}

// The mode comes from `replan`, not from the argument, so only the first call
// after a failed execution (the root's) restarts.
int ZelBehavior::deliberate(DelibControlEnum, Option* option, Situation const& situation) {
  DelibControlEnum mode = CONTINUE_DELIBERATION;
  if (replan) {
    mode = RESTART_DELIBERATION;
    replan = false;
  }
  if (option == nullptr) {
    logError("deliberate", "ZelBehavior::deliberate(); OptionPointer is NULL\n");
    return -1;
  }
  // Comes before the children are valued, so that rawChildValue finds the symbols these analyzers
  // set.
  runDeliberatorAnalyzers(option, situation);
  if (ChoiceOption* choice = dynamic_cast<ChoiceOption*>(option)) {
    deliberateChoice(mode, choice, situation);
    return 0;
  }
  if (SequenceOption* sequence = dynamic_cast<SequenceOption*>(option)) {
    deliberateSequence(mode, sequence, situation);
    return 0;
  }
  if (dynamic_cast<BasicOption*>(option) != nullptr) return 0;
  logError("deliberate", "ZelBehavior::deliberate(); unknown OptionType\n");
  return -1;
}

void ZelBehavior::runDeliberatorAnalyzers(Option* option, Situation const& situation) {
  for (AnalyzerAttachment const& attachment : option->analyzers) {
    if (attachment.pass != AnalyzerId::DELIBERATOR && attachment.pass != AnalyzerId::BOTH) continue;
    analyzerManager.callAnalyzer(attachment.id, AnalyzerId::DELIBERATOR, situation);
    // Follows each analyzer that ran, so a long pass gives the timer regular turns; before
    // setTimerPtr there is none.
    if (timer != nullptr) timer->interrupt();
  }
}

// 1.0 without coefficients; else the sum of the weighted results, or with
// maxCoefficients the largest product, never below 0.0.
double ZelBehavior::rawChildValue(Option* child) {
  if (child->analyzerCoefficients.empty()) return 1.0;
  double value = 0.0;
  for (AnalyzerCoefficient const& entry : child->analyzerCoefficients) {
    // Products 1.0 and -0.25 give 0.75 as a sum and 1.0 as a maximum; a sum may end below zero.
    double const product = analyzerPool.getDoubleSymbolValue(entry.symbol) * entry.coefficient;
    if (!child->maxCoefficients) {
      value += product;
    } else if (!(value > product)) {
      value = product;
    }
  }
  return value;
}

void ZelBehavior::deliberateChoice(DelibControlEnum mode, ChoiceOption* choice, Situation const& situation) {
  Option* best = choice->subOptions.empty() ? nullptr : choice->subOptions.front();
  double bestValue = 0.0;
  Option* activeChild = nullptr;
  for (Option* child : choice->subOptions) {
    double value = rawChildValue(child);
    // An active child may go on though its precondition has lapsed; a restart tests it again. A
    // failed test makes the value zero, which is below a positive minUtility.
    if (choice->evaluatePreConds && (child->state != Option::ACTIVE || mode == RESTART_DELIBERATION)) {
      value *= child->checkPreCond(situation) ? 1.0 : 0.0;
    }
    if (choice->evaluateBreakConds) value *= child->checkBreakCond(situation) ? 0.0 : 1.0;
    value *= child->maxUtility;
    child->activation = value;
    // The last of equal children wins here, and if all values are negative the first child stays
    // best.
    if (value >= bestValue) {
      bestValue = value;
      best = child;
    }
    if (child->state == Option::ACTIVE) activeChild = child;
  }

  // A sibling must beat the active child by the bonus to take over.
  if (activeChild != nullptr && bestValue >= activeChild->activation + choice->utilityBonus) {
    // With a bonus of 0.05 and the active child at 0.60, a sibling at 0.70 takes over and one at
    // 0.62 does not. The demoted child is DESIRED now, so the next loop marks it like the others.
    markActiveSubTree(activeChild, Option::DESIRED);
  }

  bool const parentLeads = choice->state == Option::ACTIVE || choice->state == Option::INTENDED;
  for (Option* child : choice->subOptions) {
    if (mode != RESTART_DELIBERATION && child->state == Option::ACTIVE) continue;
    if (child->activation >= choice->minUtility) {
      child->state = child == best && parentLeads ? Option::INTENDED : Option::DESIRED;
    } else {
      // The whole subtree is marked because a sleeping child is not deliberated, and its
      // descendants would keep their old states.
      markSubTree(child, Option::SLEEPING);
    }
  }

  // Active goes first, then intended, then desired; after a restart no child is still active at
  // this point.
  if (activeChild != nullptr && activeChild->state == Option::ACTIVE) deliberate(mode, activeChild, situation);
  for (Option* child : choice->subOptions) {
    if (child->state == Option::INTENDED) deliberate(mode, child, situation);
  }
  for (Option* child : choice->subOptions) {
    if (child->state == Option::DESIRED) deliberate(mode, child, situation);
  }
}

// The steps are not valued: they share the sequence's activation; their
// conditions are checked at execution.
void ZelBehavior::deliberateSequence(DelibControlEnum mode, SequenceOption* sequence, Situation const& situation) {
  bool const active = sequence->state == Option::ACTIVE;
  for (Option* child : sequence->subOptions) {
    child->activation = sequence->activation;
    // A restart makes the finished steps of an active sequence INTENDED again, so it begins at the
    // first. Without one, EXECUTED, ACTIVE, ABORTED becomes EXECUTED, ACTIVE, INTENDED, which
    // keeps the progress.
    if (mode == RESTART_DELIBERATION) {
      child->state = active ? Option::INTENDED : sequence->state;
    } else if (!active) {
      child->state = sequence->state;
    } else if (child->state != Option::EXECUTED && child->state != Option::ACTIVE) {
      child->state = Option::INTENDED;
    }
  }
  for (Option* child : sequence->subOptions) {
    if (isRunnable(child->state)) deliberate(mode, child, situation);
  }
}

void ZelBehavior::markSubTree(Option* option, Option::OptionStateEnum state) {
  if (option == nullptr) {
    logError("markSubTree", "ZelBehavior::markSubTree(); OptionPointer is NULL\n");
    return;
  }
  option->state = state;
  auto const mark = [&](Option* child) { markSubTree(child, state); };
  if (ChoiceOption* choice = dynamic_cast<ChoiceOption*>(option)) {
    forEachChild(choice, mark);
  } else if (SequenceOption* sequence = dynamic_cast<SequenceOption*>(option)) {
    forEachChild(sequence, mark);
  }
}

void ZelBehavior::markActiveSubTree(Option* option, Option::OptionStateEnum state) {
  if (option == nullptr) {
    logError("markActiveSubTree", "ZelBehavior::markActiveSubTree(); OptionPointer is NULL\n");
    return;
  }
  if (option->state != Option::ACTIVE) return;
  option->state = state;
  auto const markActive = [&](Option* child) {
    // Inactive children keep their state, but below an active child markSubTree sets all
    // descendants, whatever state they had.
    if (child->state == Option::ACTIVE) markSubTree(child, state);
  };
  if (ChoiceOption* choice = dynamic_cast<ChoiceOption*>(option)) {
    forEachChild(choice, markActive);
  } else if (SequenceOption* sequence = dynamic_cast<SequenceOption*>(option)) {
    forEachChild(sequence, markActive);
  }
}
