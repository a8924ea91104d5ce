/*
 * Decides from the analyzer pool's intercept step counts, flags and case number whether the own
 * player should go for the ball. setParameter chooses the question and result switches on it, with
 * longer rules in helpers. The SMART rule runs through its cases in a fixed order and hands over
 * to opponentFasterThanTeam when an opponent beats both the own player and the first team mate.
 * Fewer steps mean faster, and the step arrays are read with the fastest player at index 0.
 */
#include "plugins/conditions/InterceptCondition.h"

#include "analyzer/AnalyzerPool.h"
#include "player/Configuration.h"
#include "player/Log.h"
#include "plugins/conditions/ConditionParameter.h"
#include "worldmodel/Situation.h"

#include <algorithm>
#include <cmath>
#include <iostream>
#include <sstream>

namespace {

char const* truthWord(bool value) { return value ? "TRUE" : "FALSE"; }

}  // namespace

InterceptCondition::InterceptCondition(std::string name, AnalyzerPool& pool, Formation const& formation)
    : Condition(name, pool, formation), type(SMART), maxDiffForOpponentAttack(12) {}

InterceptCondition::~InterceptCondition() {}

bool InterceptCondition::result(Situation const& situation) {
  int const my = pool->MyInterceptSteps;
  int const firstMate = pool->TeammateInterceptSteps[0];
  switch (type) {
    case POSSIBLE: return pool->InterceptPossible;
    case IMPOSSIBLE: return pool->InterceptImpossible;
    // The numbers of MyInterceptType are a separate code from the values of InterceptType: RANGE
    // has the value 4 but asks for case 5.
    case BORDER: return pool->MyInterceptType == 1;
    case OWN_GOAL: return pool->MyInterceptType == 2;
    case RANGE: return pool->MyInterceptType == 5;
    // Equal step counts count as being first, against team mates as well as opponents.
    case FIRST: return my <= firstMate && my <= pool->OpponentInterceptSteps[0];
    case FIRST_TEAMMATE: return my <= firstMate;
    case SECOND_TEAMMATE: return my <= pool->TeammateInterceptSteps[1];
    case FIRST_OPPONENT: return pool->MyInterceptType == 3;
    case SMART: return smartResult(situation);
    case PENALTY_POSSIBLE: return penaltyPossible();
    default: return false;
  }
}

bool InterceptCondition::smartResult(Situation const& situation) const {
  // The wider type keeps the differences below from overflowing when a step count is very large or
  // very small.
  long long const my = pool->MyInterceptSteps;
  long long const firstMate = pool->TeammateInterceptSteps[0];
  long long const secondMate = pool->TeammateInterceptSteps[1];
  long long const opponent = pool->OpponentInterceptSteps[0];
  long long const ours = std::min(my, firstMate);

  // Cases 1 and 3 have rules of their own and return here, before the general comparison with the
  // opponent.
  if (pool->MyInterceptType == 1) return !pool->InterceptImpossible && my <= firstMate;
  if (pool->MyInterceptType == 3) {
    if (my > firstMate) return false;
    // The amount is taken without its sign, so 12 and -12 act alike. With 12 and my = 20, an
    // opponent at 9 steps still passes, since -11 > -12, while one at 8 does not.
    return opponent - my > -std::llabs(static_cast<long long>(maxDiffForOpponentAttack));
  }
  // Only a strictly faster opponent leads here; with equal steps the team's own order decides
  // below.
  if (opponent < ours) return opponentFasterThanTeam(situation);
  if (my <= firstMate) return true;
  if (my > secondMate) return false;
  // The second-fastest may go too when the fastest team mate is far: up to 4 steps of lag.
  long long const lag = std::min(4LL, static_cast<long long>(std::floor(ours / 4.99)));
  // The fastest team mate is ahead here, so ours is that player's count. At 12 steps the permitted
  // lag is 2, as 12 / 4.99 is about 2.4, so my = 14 passes and 15 does not; from 20 steps on the
  // lag stays at 4.
  return lag >= my - ours;
}

bool InterceptCondition::opponentFasterThanTeam(Situation const& situation) const {
  long long const my = pool->MyInterceptSteps;
  long long const ours = std::min(my, static_cast<long long>(pool->TeammateInterceptSteps[0]));
  long long const opponent = pool->OpponentInterceptSteps[0];
  // With my = 10, an opponent at 8 gives -2 and the answer true, while one at 7 gives -3 and the
  // answer false.
  bool const forgotten = opponent - my <= -3;
  if (forgotten) std::cout << "Fall vergessen ALT " << std::endl;
  std::ostringstream text;
  text << "true wegen positiver Moeglichkeit (statt Fall vergessen):\n"
       << " border/op first/impos/poss/my/our/our2nd/opp/ \n"
       << "FALSE/FALSE/" << truthWord(pool->InterceptImpossible) << "/" << truthWord(pool->InterceptPossible) << "/"
       << my << "/" << ours << "/" << pool->TeammateInterceptSteps[1] << "/" << opponent << "\n"
       << "Simsteps\t" << situation.time << "\n"
       << "myDiff\t" << opponent - my << "\n";
  logError("result", text.str());
  return !forgotten;
}

bool InterceptCondition::penaltyPossible() const {
  if (!pool->InterceptPossible) return false;
  Configuration const* conf = Configuration::instance();
  double const x = pool->MyInterceptPoint.x;
  // The intercept point has to lie beyond 32 on the half where the penalty is taken, which is the
  // negative one when the two sides agree.
  if (conf->penaltySide == conf->playingSide) return x < -32.0;
  return x > 32.0;
}

void InterceptCondition::setParameter(std::string parameterName, std::string value) {
  if (parameterName == "type") {
    // The words must keep the order of InterceptType because their position becomes the type. A
    // word not in the list leaves the earlier type, at first SMART.
    int const word = ConditionParameter::wordIndex(
        value, {"POSSIBLE", "IMPOSSIBLE", "BORDER", "OWN_GOAL", "RANGE", "FIRST", "FIRST_TEAMMATE",
                "SECOND_TEAMMATE", "FIRST_OPPONENT", "SMART", "PENALTY_POSSIBLE"});
    if (word < 0) ConditionParameter::reportUnknownWord("InterceptConditionType", value);
    else type = word;
  } else if (parameterName == "maxDiffForOpponentAttack") {
    maxDiffForOpponentAttack = ConditionParameter::toInt(value);
  } else {
    ConditionParameter::reportUnknownParameter(parameterName, "InterceptCondition");
  }
}

namespace __intercept__ {
Condition* createCondition(std::string const& name, AnalyzerPool& pool, Formation const& formation) {
  return new InterceptCondition(name, pool, formation);
}
}  // namespace __intercept__
