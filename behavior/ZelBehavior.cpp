/*
 * Builds, replaces and frees the option tree of the behaviour engine. BehaviorParser fills the
 * object from the file, then one pass per attribute walks the tree from the root and hands an
 * option's value to those children that have none. The passes must follow the read, since they
 * need the finished tree. The constructor and updateBehavior share both steps, but an update first
 * drops the old tree and asks for a restart through `replan`, which the deliberation consumes.
 */
#include "behavior/ZelBehavior.h"

#include "behavior/BasicOption.h"
#include "behavior/BehaviorParser.h"
#include "behavior/ChoiceOption.h"
#include "behavior/Option.h"
#include "behavior/SequenceOption.h"
#include "player/Configuration.h"
#include "player/Log.h"

#include <cmath>

std::string const ZelBehavior::ROOT_OPTION_NAME = "Lord Of The Options";
std::list<Player>::const_iterator const ZelBehavior::PlayerNullConstIterator{};

namespace {

char const* const PROPAGATE = "propagateBehaviorAttribute";

// The neck player options start with; it also stands for "not set".
PLAYER_ID const NECK_PLAYER_UNSET = UNKNOWN_TEAMMATE;

template <typename T>
bool sameAttributeValue(T a, T b) {
  // Exact comparison does for doubles too, because it looks for a fixed mark such as UNDEF_DOUBLE,
  // not for a calculated result.
  return a == b;
}

// Neck positions count as equal within a small tolerance, so a position near
// the origin counts as unset.
template <>
bool sameAttributeValue<Vector>(Vector a, Vector b) {
  // With `b` at the origin, (0.000005, 0) counts as unset and (0.00002, 0) as set; both
  // coordinates must lie within the tolerance.
  return std::fabs(a.x - b.x) < 0.00001 && std::fabs(a.y - b.y) < 0.00001;
}

template <typename Inner, typename Visit>
void forEachChild(Inner* inner, Visit visit) {
  for (auto child = inner->getOptionlistBegin(); child != inner->getOptionlistEnd(); ++child) visit(*child);
}

}  // namespace

// Members are initialised in the order of their declaration, not of this list, so analyzerPool
// must stay declared before the manager and the neck that are built from it. Formation and world
// model are kept as pointers and must outlive the engine.
ZelBehavior::ZelBehavior(std::string behaviorFile, std::string behaviorDir, Formation const& teamFormation,
                         WorldModel& playerWorldModel, bool useDatFiles, bool validateFiles, bool skipPP)
    : optionCount(0),
      basicOptionCount(0),
      conditionCount(0),
      behaviorName(""),
      rootOption(nullptr),
      roleType(),
      replan(false),
      analyzerPool(),
      analyzerManager(analyzerPool, teamFormation, playerWorldModel),
      formation(&teamFormation),
      worldModel(&playerWorldModel),
      neck(playerWorldModel, teamFormation, analyzerPool),
      neckBehavior(Neck::AUTO),
      neckAlignment(Neck::CENTER),
      neckOverlapping(UNDEF_DOUBLE),
      viewBehavior(Neck::AUTO_WIDTH),
      neckPos(0.0, 0.0),
      neckPlayer(Configuration::instance()->myId),
      neckTarget(VectorTargetId::UNKNOWN),
      sayType(static_cast<TeamCommunicator::TEAM_MESSAGE_TYPE>(9)),
      attentionIndex(0),
      lastAttentionId(UNDEF_PLAYER),
      lastExecutedOption(nullptr),
      timer(nullptr) {
  // A throw leaves the constructor without the destructor: free the partial tree here.
  try {
    readBehaviorFile(behaviorFile, behaviorDir, useDatFiles, validateFiles, skipPP);
  } catch (...) {
    delete rootOption;
    rootOption = nullptr;
    throw;
  }
  propagateAllAttributes(true);
}

// The members then go in reverse order of declaration: neck, manager, pool, strings.
ZelBehavior::~ZelBehavior() {
  // The body runs before the members are destroyed, so the tree goes while pool, manager and neck
  // still exist. A null root is harmless to delete.
  delete rootOption;
  rootOption = nullptr;
}

void ZelBehavior::readBehaviorFile(std::string const& behaviorFile, std::string const& behaviorDir,
                                   bool useDatFiles, bool validateFiles, bool skipPP) {
  BehaviorParser::readBehaviorSpec(behaviorFile, behaviorDir, *this, analyzerManager, analyzerPool, *formation,
                                   useDatFiles, validateFiles, skipPP);
  // Copied after the read because the parser works on *this and may set roleType; if it throws,
  // the pool keeps its former role.
  analyzerPool.role = roleType;
}

void ZelBehavior::updateBehavior(std::string behaviorFile, std::string behaviorDir, bool useDatFiles,
                                 bool validateFiles, bool skipPP) {
  // After a throwing read rootOption is null or holds the part read so far, which the destructor
  // or the next update frees. lastExecutedOption has to be cleared along with the tree:
  // checkBasicOption compares addresses, and a new option at the old address would miss its
  // init().
  delete rootOption;
  rootOption = nullptr;
  // The executed option died with the tree; the new tree is deliberated from the root.
  lastExecutedOption = nullptr;
  replan = true;
  readBehaviorFile(behaviorFile, behaviorDir, useDatFiles, validateFiles, skipPP);
  // Unset neck targets stay as read here; the other attributes are inherited as in the
  // constructor.
  propagateAllAttributes(false);
}

void ZelBehavior::propagateAllAttributes(bool withNeckTarget) {
  // For most attributes `inherited` equals `unset`, so an unset root stays unset and only values
  // given in the tree travel down.
  propagateBehaviorAttribute<Neck::NECK_BEHAVIOR>(rootOption, Neck::NO_NECK_BEHAVIOR, Neck::NO_NECK_BEHAVIOR,
                                                  &Option::getNeckBehavior, &Option::setNeckBehavior);
  propagateBehaviorAttribute<Vector>(rootOption, Vector(0.0, 0.0), Vector(0.0, 0.0), &Option::getNeckPos,
                                     &Option::setNeckPos);
  propagateBehaviorAttribute<PLAYER_ID>(rootOption, NECK_PLAYER_UNSET, NECK_PLAYER_UNSET, &Option::getNeckPlayer,
                                        &Option::setNeckPlayer);
  if (withNeckTarget) {
    propagateBehaviorAttribute<VectorTargetId::TargetIdEnum>(rootOption, VectorTargetId::UNKNOWN,
                                                             VectorTargetId::UNKNOWN, &Option::getNeckTarget,
                                                             &Option::setNeckTarget);
  }
  propagateBehaviorAttribute<Neck::NECK_ALIGNMENT>(rootOption, Neck::NO_NECK_ALIGNMENT, Neck::NO_NECK_ALIGNMENT,
                                                   &Option::getNeckAlignment, &Option::setNeckAlignment);
  propagateBehaviorAttribute<double>(rootOption, UNDEF_DOUBLE, UNDEF_DOUBLE, &Option::getNeckOverlapping,
                                     &Option::setNeckOverlapping);
  propagateBehaviorAttribute<Neck::VIEW_BEHAVIOR>(rootOption, Neck::NO_VIEW_BEHAVIOR, Neck::NO_VIEW_BEHAVIOR,
                                                  &Option::getViewBehavior, &Option::setViewBehavior);
  TeamCommunicator::TEAM_MESSAGE_TYPE const noSay = static_cast<TeamCommunicator::TEAM_MESSAGE_TYPE>(9);
  propagateBehaviorAttribute<TeamCommunicator::TEAM_MESSAGE_TYPE>(rootOption, noSay, noSay,
                                                                  &Option::getSayBehavior, &Option::setSayBehavior);
  // These two have real defaults: with no value in the tree, all options get 0.1 and 0.05. If the
  // root has a bonus of 0.2, unset options below it get 0.2 unless one in between sets another.
  propagateBehaviorAttribute<double>(rootOption, 0.1, UNDEF_DOUBLE, &Option::getMinUtility, &Option::setMinUtility);
  propagateBehaviorAttribute<double>(rootOption, 0.05, UNDEF_DOUBLE, &Option::getUtilityBonus,
                                     &Option::setUtilityBonus);
}

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wignored-qualifiers"

// Settles an option before its children, so a value of its own starts a new inheritance for its
// subtree: with 0.1 at the root, an unset child and 0.3 at the grandchild, the child gets 0.1 and
// unset options below the grandchild get 0.3. A null or unknown option is logged and ends only its
// own branch.
template <typename T>
void ZelBehavior::propagateBehaviorAttribute(Option* option, T inherited, T unset,
                                             T const (Option::*getter)() const, void (Option::*setter)(T)) {
  if (option == nullptr) {
    logError(PROPAGATE, "call ZelBehavior::propagateBehaviorAttribute(NULL) !!!\n");
    return;
  }
  if (sameAttributeValue<T>((option->*getter)(), unset)) (option->*setter)(inherited);
  // Read again after the setter may have run, so for an option that had no value this is the
  // inherited one.
  T const own = (option->*getter)();
  auto const passDown = [&](Option* child) { propagateBehaviorAttribute<T>(child, own, unset, getter, setter); };
  if (ChoiceOption* choice = dynamic_cast<ChoiceOption*>(option)) {
    forEachChild(choice, passDown);
  } else if (SequenceOption* sequence = dynamic_cast<SequenceOption*>(option)) {
    forEachChild(sequence, passDown);
  } else if (dynamic_cast<BasicOption*>(option) == nullptr) {
    logError(PROPAGATE, "Found an unknown OptionType in Behavior " + behaviorName + "\n");
  }
}

// The template is defined in this source file, so code elsewhere can link only against the types
// instantiated here; a new attribute type needs its own entry.
template void ZelBehavior::propagateBehaviorAttribute<Neck::NECK_BEHAVIOR>(
    Option*, Neck::NECK_BEHAVIOR, Neck::NECK_BEHAVIOR, Neck::NECK_BEHAVIOR const (Option::*)() const,
    void (Option::*)(Neck::NECK_BEHAVIOR));
template void ZelBehavior::propagateBehaviorAttribute<Neck::NECK_ALIGNMENT>(
    Option*, Neck::NECK_ALIGNMENT, Neck::NECK_ALIGNMENT, Neck::NECK_ALIGNMENT const (Option::*)() const,
    void (Option::*)(Neck::NECK_ALIGNMENT));
template void ZelBehavior::propagateBehaviorAttribute<Neck::VIEW_BEHAVIOR>(
    Option*, Neck::VIEW_BEHAVIOR, Neck::VIEW_BEHAVIOR, Neck::VIEW_BEHAVIOR const (Option::*)() const,
    void (Option::*)(Neck::VIEW_BEHAVIOR));
template void ZelBehavior::propagateBehaviorAttribute<VectorTargetId::TargetIdEnum>(
    Option*, VectorTargetId::TargetIdEnum, VectorTargetId::TargetIdEnum,
    VectorTargetId::TargetIdEnum const (Option::*)() const, void (Option::*)(VectorTargetId::TargetIdEnum));
template void ZelBehavior::propagateBehaviorAttribute<PLAYER_ID>(Option*, PLAYER_ID, PLAYER_ID,
                                                                 PLAYER_ID const (Option::*)() const,
                                                                 void (Option::*)(PLAYER_ID));
template void ZelBehavior::propagateBehaviorAttribute<TeamCommunicator::TEAM_MESSAGE_TYPE>(
    Option*, TeamCommunicator::TEAM_MESSAGE_TYPE, TeamCommunicator::TEAM_MESSAGE_TYPE,
    TeamCommunicator::TEAM_MESSAGE_TYPE const (Option::*)() const,
    void (Option::*)(TeamCommunicator::TEAM_MESSAGE_TYPE));
template void ZelBehavior::propagateBehaviorAttribute<double>(Option*, double, double,
                                                              double const (Option::*)() const,
                                                              void (Option::*)(double));
template void ZelBehavior::propagateBehaviorAttribute<Vector>(Option*, Vector, Vector,
                                                              Vector const (Option::*)() const,
                                                              void (Option::*)(Vector));

#pragma GCC diagnostic pop
