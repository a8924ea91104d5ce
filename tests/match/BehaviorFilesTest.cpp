// The team's behaviour files, read by the player's reader with the real plug-ins.
#include "analyzer/AnalyzerPool.h"
#include "behavior/BasicOption.h"
#include "behavior/ChoiceOption.h"
#include "behavior/Option.h"
#include "behavior/SequenceOption.h"
#include "behavior/ZelBehavior.h"
#include "formation/Formation.h"
#include "formation/VectorTarget.h"
#include "plugins/actlets/CatchOption.h"
#include "plugins/actlets/GoToOption.h"
#include "plugins/actlets/KickOption.h"
#include "plugins/actlets/MarkOption.h"
#include "plugins/conditions/AndCondition.h"
#include "player/Configuration.h"
#include "player/Log.h"
#include "player/TableData.h"
#include "server/Sensors.h"
#include "server/ServerCommunicator.h"
#include "support/FakeServer.h"
#include "support/FixtureFile.h"
#include "support/FixturePath.h"
#include "tests/match/ShippedTeamData.h"
#include "worldmodel/Ball.h"
#include "worldmodel/Field.h"
#include "worldmodel/Player.h"
#include "worldmodel/Situation.h"
#include "worldmodel/WorldModel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

// The world model, formation and parameters a player has when it reads its
// behaviour file: the recorded start-up messages of a real server.
class ReaderRig {
public:
  ReaderRig() : communicator("127.0.0.1", server.port()), sensors(communicator) {
    Configuration* config = Configuration::instance();
    config->playingSide = 0;
    config->playerNumber = 2;
    config->myId = static_cast<PLAYER_ID>(13);
    for (std::string const& message : FixtureFile::read(fixturePath("synch/player-field.txt")).fromServer()) {
      if (message.rfind("(server_param", 0) == 0 || message.rfind("(player_", 0) == 0)
        sensors.parseSensoryData(message);
    }
    Field::init();
    TableData::initTables();
    worldModel = std::make_unique<WorldModel>();
    EXPECT_TRUE(worldModel->init());
    formation = std::make_unique<Formation>("default.xml", data.formationDir(), false, true, false);
    worldModel->setFormationPtr(formation.get());
  }

  FakeServer server;
  ServerCommunicator communicator;
  Sensors sensors;
  ShippedTeamData data;
  std::unique_ptr<WorldModel> worldModel;
  std::unique_ptr<Formation> formation;
};

struct Read {
  std::unique_ptr<ZelBehavior> behavior;
  std::string thrown;
  std::string out;
  std::string err;
};

// Reads a file as player `number` does: preprocessed by the include resolver
// and validated against the schema that the file names.
Read readAs(ReaderRig& rig, std::string const& file, int number) {
  Configuration* config = Configuration::instance();
  config->playerNumber = number;
  config->myId = static_cast<PLAYER_ID>(number + 11);
  config->isGoalie = number == 1;
  Log::instance()->playerNumber = number;
  Read read;
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  try {
    read.behavior = std::make_unique<ZelBehavior>(file, rig.data.behaviorDir(), *rig.formation, *rig.worldModel,
                                                  false, true, false);
  } catch (char const* text) {
    read.thrown = text;
  }
  read.out = testing::internal::GetCapturedStdout();
  read.err = testing::internal::GetCapturedStderr();
  return read;
}

std::vector<Option*> childrenOf(Option const* option) {
  std::vector<Option*> children;
  if (auto const* choice = dynamic_cast<ChoiceOption const*>(option))
    children.assign(choice->getOptionlistBegin(), choice->getOptionlistEnd());
  if (auto const* sequence = dynamic_cast<SequenceOption const*>(option))
    children.assign(sequence->getOptionlistBegin(), sequence->getOptionlistEnd());
  return children;
}

// Every option below `option`, the option itself first.
void collect(Option* option, std::vector<Option*>& all) {
  all.push_back(option);
  for (Option* child : childrenOf(option)) collect(child, all);
}

struct RootChild {
  std::string name;
  double maxUtility;
};

struct ShippedFile {
  std::string file;
  int number;  // the first player of the formation that plays it
  std::vector<std::pair<AnalyzerId::AnalyzerIdEnum, AnalyzerId::PassIdEnum>> rootAnalyzers;
  std::vector<RootChild> rootChildren;
};

std::vector<ShippedFile> const& shippedFiles() {
  using A = AnalyzerId;
  // The game-play analyzer runs before the mark analyzer, which reads its danger level.
  std::vector<std::pair<A::AnalyzerIdEnum, A::PassIdEnum>> const FIELD_ANALYZERS_WITH_MARK{
      {A::INTERCEPT, A::BOTH}, {A::GAMEPLAY, A::DELIBERATOR}, {A::MARK, A::DELIBERATOR}};
  static std::vector<ShippedFile> const files{
      {"goalie.xml", 1, {{A::INTERCEPT, A::BOTH}, {A::GOALIE_POSITION, A::BOTH}},
       {{"kickOff", 1.0}, {"penaltyGoalie", 0.995}, {"penalty", 0.99}, {"catchBall", 0.98}, {"goalieSetPlays", 0.97},
        {"withBall", 0.95}, {"intercept", 0.9}, {"saveShot", 0.85}, {"position", 0.3}, {"scan", 0.15}}},
      {"defender.xml", 2, FIELD_ANALYZERS_WITH_MARK,
       {{"kickOff", 1.0}, {"penalty", 0.99}, {"setPlays", 0.97}, {"withBall", 0.95}, {"tackle", 1.0}, {"intercept", 0.9}, {"leaveOffside", 0.7},
        {"mark", 1.0}, {"openPosition", 0.5}, {"offensivePosition", 0.4}, {"position", 0.3}, {"scan", 0.15}}},
      {"midfielder.xml", 6, FIELD_ANALYZERS_WITH_MARK,
       {{"kickOff", 1.0}, {"penalty", 0.99}, {"setPlays", 0.97}, {"withBall", 0.95}, {"tackle", 1.0}, {"intercept", 0.9}, {"leaveOffside", 0.7},
        {"mark", 1.0}, {"openPosition", 0.5}, {"offensivePosition", 0.4}, {"position", 0.3}, {"scan", 0.15}}},
      {"forward.xml", 10, {{A::INTERCEPT, A::BOTH}, {A::GAMEPLAY, A::DELIBERATOR}},
       {{"kickOff", 1.0}, {"penalty", 0.99}, {"setPlays", 0.97}, {"withBall", 0.95}, {"tackle", 1.0}, {"intercept", 0.9}, {"leaveOffside", 0.7},
        {"breakThroughRun", 0.6}, {"openPosition", 0.5}, {"offensivePosition", 0.4}, {"position", 0.3},
        {"scan", 0.15}}},
  };
  return files;
}

class BehaviorFilesTest : public testing::Test {
protected:
  BehaviorFilesTest()
      : savedNumber(Configuration::instance()->playerNumber),
        savedId(Configuration::instance()->myId),
        savedGoalie(Configuration::instance()->isGoalie),
        savedLogNumber(Log::instance()->playerNumber) {}
  ~BehaviorFilesTest() override {
    Configuration* config = Configuration::instance();
    config->playerNumber = savedNumber;
    config->myId = savedId;
    config->isGoalie = savedGoalie;
    Log::instance()->playerNumber = savedLogNumber;
  }

  int savedNumber;
  PLAYER_ID savedId;
  bool savedGoalie;
  int savedLogNumber;
};

// Reads every shipped file as its first player does and hands it to `check`;
// a file that cannot be read fails the test and ends the walk.
void forEachShippedFile(ReaderRig& rig, std::function<void(ShippedFile const&, Read const&)> const& check) {
  for (ShippedFile const& shipped : shippedFiles()) {
    SCOPED_TRACE(shipped.file);
    Read const read = readAs(rig, shipped.file, shipped.number);
    ASSERT_NE(read.behavior, nullptr) << read.thrown << "\n" << read.err;
    check(shipped, read);
  }
}

TEST_F(BehaviorFilesTest, TheFormationNamesTheFourFiles) {
  ReaderRig rig;
  std::vector<std::string> const expected{"goalie.xml",     "defender.xml",   "defender.xml",   "defender.xml",
                                          "defender.xml",   "midfielder.xml", "midfielder.xml", "midfielder.xml",
                                          "midfielder.xml", "forward.xml",    "forward.xml"};
  for (int slot = 0; slot < Formation::SLOTS; ++slot) {
    EXPECT_EQ(rig.formation->getBehaviorFile(static_cast<PLAYER_ID>(slot + 12)), expected[slot]) << "slot " << slot;
  }
  std::vector<std::string> shipped;
  for (std::string const& name : folderEntries(std::string(KIV_SOURCE_DIR) + "/data/behavior")) {
    if (name.size() > 4 && name.compare(name.size() - 4, 4, ".xml") == 0) shipped.push_back(name);
  }
  for (std::string const& file : teamBehaviorFiles()) {
    EXPECT_NE(std::find(shipped.begin(), shipped.end(), file), shipped.end()) << file << " is not shipped";
  }
}

TEST_F(BehaviorFilesTest, EachFileReadsSilentlyWithTheRealPlugins) {
  ReaderRig rig;
  forEachShippedFile(rig, [&](ShippedFile const& shipped, Read const& read) {
    EXPECT_EQ(read.err, "");
    EXPECT_NE(read.out.find("Parsing of " + shipped.file + " successful  -  ("), std::string::npos) << read.out;
    std::string const preprocessed = shipped.file + ".pp" + std::to_string(shipped.number);
    std::vector<std::string> const written = folderEntries(rig.data.behaviorDir() + "/pp");
    EXPECT_NE(std::find(written.begin(), written.end(), preprocessed), written.end());
  });
}

TEST_F(BehaviorFilesTest, RootsFollowTheTeamDesign) {
  ReaderRig rig;
  forEachShippedFile(rig, [&](ShippedFile const& shipped, Read const& read) {
    Option const* root = read.behavior->rootOption;
    ASSERT_NE(dynamic_cast<ChoiceOption const*>(root), nullptr);
    EXPECT_TRUE(root->evaluatePreConds);
    EXPECT_TRUE(root->evaluateBreakConds);
    EXPECT_EQ(root->sayBehavior, TeamCommunicator::AUTO);
    EXPECT_EQ(root->neckBehavior, Neck::LOOK_SMART);
    EXPECT_EQ(root->neckAlignment, Neck::CENTER);
    EXPECT_EQ(root->viewBehavior, Neck::AUTO_WIDTH);
    EXPECT_DOUBLE_EQ(root->minUtility, 0.1);

    std::vector<std::pair<AnalyzerId::AnalyzerIdEnum, AnalyzerId::PassIdEnum>> analyzers;
    for (AnalyzerAttachment const& attached : root->analyzers) analyzers.emplace_back(attached.id, attached.pass);
    EXPECT_EQ(analyzers, shipped.rootAnalyzers);

    std::vector<Option*> const children = childrenOf(root);
    ASSERT_EQ(children.size(), shipped.rootChildren.size());
    for (std::size_t i = 0; i < children.size(); ++i) {
      EXPECT_EQ(children[i]->name, shipped.rootChildren[i].name);
      EXPECT_DOUBLE_EQ(children[i]->maxUtility, shipped.rootChildren[i].maxUtility) << children[i]->name;
    }
  });
}

// An active child gives way to a sibling valued at least its activation plus
// the bonus: the ball holder (0.95) must be able to take over from a running
// intercept (0.9), and no child may stay the best at its own utility forever.
TEST_F(BehaviorFilesTest, TheBallHolderCanTakeOverFromTheIntercept) {
  ReaderRig rig;
  forEachShippedFile(rig, [&](ShippedFile const&, Read const& read) {
    Option const* root = read.behavior->rootOption;
    Option const* withBall = nullptr;
    Option const* intercept = nullptr;
    for (Option* child : childrenOf(root)) {
      if (child->name == "withBall") withBall = child;
      if (child->name == "intercept") intercept = child;
    }
    ASSERT_NE(withBall, nullptr);
    ASSERT_NE(intercept, nullptr);
    EXPECT_GE(withBall->maxUtility, intercept->maxUtility + root->utilityBonus);
    EXPECT_GT(root->utilityBonus, 0.0);
  });
}

// The ball holder's block runs the analyzers its children are valued by (the
// game-play analyzer first: the passes read its offside line; the out-play
// analyzer before the through pass, which reads its free-space result) and
// shoots at the point the score-goal analyzer chose.
TEST_F(BehaviorFilesTest, TheBallHolderShootsAtTheScoreGoalPoint) {
  ReaderRig rig;
  forEachShippedFile(rig, [&](ShippedFile const&, Read const& read) {
    std::vector<Option*> all;
    collect(read.behavior->rootOption, all);
    Option const* withBall = nullptr;
    BasicOption* shot = nullptr;
    for (Option* option : all) {
      if (option->name == "withBall") withBall = option;
      if (option->name == "kickToGoal") shot = dynamic_cast<BasicOption*>(option);
    }
    ASSERT_NE(withBall, nullptr);
    ASSERT_NE(shot, nullptr);
    std::vector<std::pair<AnalyzerId::AnalyzerIdEnum, AnalyzerId::PassIdEnum>> analyzers;
    for (AnalyzerAttachment const& attached : withBall->analyzers) analyzers.emplace_back(attached.id, attached.pass);
    using A = AnalyzerId;
    std::vector<std::pair<A::AnalyzerIdEnum, A::PassIdEnum>> const expected{
        {A::GAMEPLAY, A::DELIBERATOR},    {A::SCORE_GOAL, A::BOTH},          {A::OUTPLAY, A::DELIBERATOR},
        {A::DRIBBLE, A::DELIBERATOR},     {A::DIRECT_PASS, A::DELIBERATOR},  {A::LEADING_PASS, A::DELIBERATOR},
        {A::ASSIST, A::DELIBERATOR},      {A::BREAK_THROUGH_PASS, A::DELIBERATOR},
        {A::CLEAR_BALL, A::DELIBERATOR}};
    EXPECT_EQ(analyzers, expected);
    ASSERT_NE(shot->getTarget(), nullptr);
    EXPECT_EQ(shot->getTarget()->id, VectorTargetId::SCORE_GOAL);
  });
}

// The analyzer that writes each result a coefficient of the files reads;
// FixedUtility is the pool's constant.
std::map<std::string, AnalyzerId::AnalyzerIdEnum> const& resultWriters() {
  using A = AnalyzerId;
  static std::map<std::string, A::AnalyzerIdEnum> const writers{
      {"AssistUtility", A::ASSIST},
      {"BreakThroughPassUtility", A::BREAK_THROUGH_PASS},
      {"ClearBallSafety", A::CLEAR_BALL},
      {"DirectPassUtility", A::DIRECT_PASS},
      {"DribbleSafety", A::DRIBBLE},
      {"OpenSpaceDribbling", A::DRIBBLE},
      {"TackleUtility", A::GAMEPLAY},
      {"LeadingPassUtility", A::LEADING_PASS},
      {"DynamicMarkUtility", A::MARK},
      {"OutPlayDribbleActivation", A::OUTPLAY},
      {"OutPlayLayOnActivation", A::OUTPLAY},
      {"FreeSpaceLayOnActivation", A::OUTPLAY},
      {"FreeSpaceDribbleActivation", A::OUTPLAY},
      {"LayOnSideActivation", A::OUTPLAY},
      {"ScoreGoalProb", A::SCORE_GOAL},
      {"PenaltyScoreGoalProb", A::SCORE_GOAL},
      {"PenaltyChoiceDecisionLayOn", A::PENALTY_STRIKER},
      {"PenaltyRiskShootDecision", A::PENALTY_STRIKER},
      {"BeforeOpponentIndirectFreeKickActivation", A::STANDARD_SITUATION},
  };
  return writers;
}

void expectCoefficientsHaveTheirAnalyzers(Option const* option, AnalyzerPool& pool,
                                          std::vector<AnalyzerId::AnalyzerIdEnum> attached) {
  for (AnalyzerAttachment const& attachment : option->analyzers) attached.push_back(attachment.id);
  for (AnalyzerCoefficient const& coefficient : option->analyzerCoefficients) {
    SCOPED_TRACE(option->name + ": " + coefficient.symbol);
    EXPECT_NE(pool.theAnalyzerDoubleSymbolMap[coefficient.symbol], nullptr) << "not a result of the pool";
    if (coefficient.symbol == "FixedUtility") continue;
    auto const writer = resultWriters().find(coefficient.symbol);
    ASSERT_NE(writer, resultWriters().end()) << "no writer known";
    EXPECT_NE(std::find(attached.begin(), attached.end(), writer->second), attached.end())
        << "its analyzer is not attached on the way to the option";
  }
  for (Option* child : childrenOf(option)) expectCoefficientsHaveTheirAnalyzers(child, pool, attached);
}

// A coefficient that names no result only shows in play, as an error line per
// evaluation; one whose analyzer is not attached reads a stale or neutral value.
TEST_F(BehaviorFilesTest, EveryCoefficientReadsAResultOfAnAttachedAnalyzer) {
  ReaderRig rig;
  forEachShippedFile(rig, [&](ShippedFile const&, Read const& read) {
    expectCoefficientsHaveTheirAnalyzers(read.behavior->rootOption, read.behavior->analyzerPool, {});
  });
}

// Every pass, in open play and at set plays, is announced, so that the
// receiver hears the ball coming; the shot and the clearance are not passes.
TEST_F(BehaviorFilesTest, PassesAnnounceThemselves) {
  ReaderRig rig;
  std::vector<VectorTargetId::TargetIdEnum> const passTargets{
      VectorTargetId::ASSIST, VectorTargetId::DIRECT_PASS, VectorTargetId::LEADING_PASS,
      VectorTargetId::BREAK_THROUGH_PASS_TARGET};
  forEachShippedFile(rig, [&](ShippedFile const&, Read const& read) {
    std::vector<Option*> all;
    collect(read.behavior->rootOption, all);
    std::set<VectorTargetId::TargetIdEnum> passesFound;
    for (Option* option : all) {
      auto* basic = dynamic_cast<BasicOption*>(option);
      if (basic == nullptr || basic->getTarget() == nullptr) continue;
      bool const pass = std::find(passTargets.begin(), passTargets.end(), basic->getTarget()->id) != passTargets.end();
      if (pass) passesFound.insert(basic->getTarget()->id);
      EXPECT_EQ(option->sayBehavior == TeamCommunicator::PASS, pass) << option->name;
    }
    EXPECT_EQ(passesFound, std::set<VectorTargetId::TargetIdEnum>(passTargets.begin(), passTargets.end()));
  });
}

// Deliberation keeps an active child without looking at its pre-conditions,
// so every option that has some must also break off when they fail; choices
// that value their children must do so with both kinds of condition.
TEST_F(BehaviorFilesTest, EveryGuardedOptionBreaksOffAndEveryChoiceValuesItsChildren) {
  ReaderRig rig;
  forEachShippedFile(rig, [&](ShippedFile const&, Read const& read) {
    std::vector<Option*> all;
    collect(read.behavior->rootOption, all);
    for (Option const* option : all) {
      if (!option->preConditions.empty()) {
        EXPECT_FALSE(option->breakConditions.empty()) << option->name;
      }
      if (dynamic_cast<ChoiceOption const*>(option) != nullptr) {
        EXPECT_TRUE(option->evaluatePreConds) << option->name;
        EXPECT_TRUE(option->evaluateBreakConds) << option->name;
      }
    }
  });
}

Option* findOption(Option* root, std::string const& name) {
  std::vector<Option*> all;
  collect(root, all);
  for (Option* option : all) {
    if (option->name == name) return option;
  }
  return nullptr;
}

std::vector<std::pair<AnalyzerId::AnalyzerIdEnum, AnalyzerId::PassIdEnum>> analyzersOf(Option const* option) {
  std::vector<std::pair<AnalyzerId::AnalyzerIdEnum, AnalyzerId::PassIdEnum>> analyzers;
  for (AnalyzerAttachment const& attached : option->analyzers) analyzers.emplace_back(attached.id, attached.pass);
  return analyzers;
}

// Every player plays the set plays through the standard-situation analyzer and the
// penalty shoot-out through the penalty analyzers: the field players the shared
// parts, the goalie its own restarts and the goalie's part of the shoot-out.
TEST_F(BehaviorFilesTest, SetPlaysAndPenaltiesRunThroughTheirAnalyzers) {
  using A = AnalyzerId;
  ReaderRig rig;
  forEachShippedFile(rig, [&](ShippedFile const& shipped, Read const& read) {
    Option* root = read.behavior->rootOption;
    Option const* penalty = findOption(root, "penalty");
    ASSERT_NE(penalty, nullptr);
    EXPECT_EQ(analyzersOf(penalty), (std::vector<std::pair<A::AnalyzerIdEnum, A::PassIdEnum>>{
                                        {A::PENALTY_STRIKER, A::DELIBERATOR}, {A::SCORE_GOAL, A::BOTH}}));
    if (shipped.number == 1) {
      Option const* goalie = findOption(root, "penaltyGoalie");
      ASSERT_NE(goalie, nullptr);
      EXPECT_EQ(analyzersOf(goalie),
                (std::vector<std::pair<A::AnalyzerIdEnum, A::PassIdEnum>>{{A::PENALTY_GOALIE, A::DELIBERATOR}}));
      ASSERT_NE(findOption(root, "goalieSetPlays"), nullptr);
    } else {
      Option const* setPlays = findOption(root, "setPlays");
      ASSERT_NE(setPlays, nullptr);
      EXPECT_EQ(analyzersOf(setPlays),
                (std::vector<std::pair<A::AnalyzerIdEnum, A::PassIdEnum>>{{A::STANDARD_SITUATION, A::BOTH}}));
    }
  });
}

// A restart is one touch: a second kick of its executor before anybody else plays
// the ball is a fault, so every kick of a set play plans a single kick.
TEST_F(BehaviorFilesTest, EveryRestartKickIsASingleTouch) {
  ReaderRig rig;
  forEachShippedFile(rig, [&](ShippedFile const& shipped, Read const& read) {
    Option* setPlays = findOption(read.behavior->rootOption, shipped.number == 1 ? "goalieSetPlays" : "setPlays");
    ASSERT_NE(setPlays, nullptr);
    std::vector<Option*> all;
    collect(setPlays, all);
    int kicks = 0;
    for (Option* option : all) {
      if (auto const* kick = dynamic_cast<KickOption const*>(option)) {
        ++kicks;
        EXPECT_EQ(kick->maxSteps, 1) << option->name;
      }
    }
    EXPECT_GT(kicks, 0);
  });
}

// The open-play situation of the test files: the ball resting at `ball`, the own player at `me`.
Situation restingBallAt(Vector const& ball, Vector const& me) {
  Situation situation(100, 100, PLAY_ON);
  confidence const sure(100, 0.0, 1.0);
  situation.setBall(Ball(ball, Vector(0.0, 0.0), sure, sure));
  situation.setPlayer(Player(Configuration::instance()->myId, me, Vector(0.0, 0.0), 0.0, 0.0, pointToStruct(),
                             UNDEF_PLAYER, 0, VIEW_NORMAL, VIEW_HIGH, 4000.0, 1.0, 1.0, false, sure, sure, sure, sure,
                             sure, sure, sure, sure, true, true));
  return situation;
}

// The largest max-utility of the leading passes whose pre-conditions hold in
// open play, the own player holding the ball at `ball`; -1 when none does.
double leadingPassWorth(Option* root, Vector const& ball) {
  std::vector<Option*> all;
  collect(root, all);
  Situation const situation = restingBallAt(ball, ball - Vector(0.5, 0.0));
  double worth = -1.0;
  for (Option* option : all) {
    auto* basic = dynamic_cast<BasicOption*>(option);
    if (basic == nullptr || basic->getTarget() == nullptr) continue;
    if (basic->getTarget()->id != VectorTargetId::LEADING_PASS) continue;
    if (option->checkPreCond(situation)) worth = std::max(worth, option->maxUtility);
  }
  return worth;
}

// Deep in the own half a lost pass into a run gives the opponents a chance at
// the goal: there the leading pass is worth less than the dribble and the
// direct pass at their best (0.45, 0.8); from x = -5 on it keeps 0.85.
TEST_F(BehaviorFilesTest, TheLeadingPassIsWorthLessDeepInTheOwnHalf) {
  ReaderRig rig;
  forEachShippedFile(rig, [&](ShippedFile const& shipped, Read const& read) {
    if (shipped.number == 1) return;
    struct Case {
      Vector ball;
      double low;
      double high;
    };
    Case const cases[] = {
        {Vector(-30.0, 5.0), 0.0, 0.45},
        {Vector(-45.0, -20.0), 0.0, 0.45},
        {Vector(-12.0, 0.0), 0.0, 0.45},
        {Vector(-8.0, 0.0), 0.0, 0.45},
        {Vector(-6.0, 10.0), 0.0, 0.45},
        {Vector(-4.0, -10.0), 0.85, 0.85},
        {Vector(1.0, -10.0), 0.85, 0.85},
        {Vector(5.0, 5.0), 0.85, 0.85},
        {Vector(30.0, -10.0), 0.85, 0.85},
    };
    for (Case const& c : cases) {
      double const worth = leadingPassWorth(read.behavior->rootOption, c.ball);
      EXPECT_GE(worth, c.low) << c.ball;
      EXPECT_LE(worth, c.high) << c.ball;
    }
  });
}

// The mark type of the most valued mark option whose pre-conditions hold; -1 when none does.
int markTypeChosen(Option* root, Situation const& situation) {
  std::vector<Option*> all;
  collect(root, all);
  double best = -1.0;
  int type = -1;
  for (Option* option : all) {
    auto* mark = dynamic_cast<MarkOption*>(option);
    if (mark == nullptr || !option->checkPreCond(situation) || option->maxUtility <= best) continue;
    best = option->maxUtility;
    type = mark->getTarget()->markType;
  }
  return type;
}

// Near the own goal a defender stands between its opponent's ways to the ball
// and to the goal; farther out it marks toward the ball.
TEST_F(BehaviorFilesTest, DefendersMarkOnTheBisectorNearTheOwnGoal) {
  ReaderRig rig;
  Read const read = readAs(rig, "defender.xml", 2);
  ASSERT_NE(read.behavior, nullptr) << read.thrown << "\n" << read.err;
  struct Case {
    Vector ball;
    Vector me;
    int type;
  };
  Case const cases[] = {
      {Vector(-45.0, 15.0), Vector(-40.0, 0.0), VectorTarget::BISECTOR},
      {Vector(-31.0, -20.0), Vector(-40.0, 0.0), VectorTarget::BISECTOR},
      {Vector(-29.0, 0.0), Vector(-40.0, 0.0), VectorTarget::BALL},
      {Vector(0.0, 0.0), Vector(-30.0, 0.0), VectorTarget::BALL},
  };
  for (Case const& c : cases) {
    EXPECT_EQ(markTypeChosen(read.behavior->rootOption, restingBallAt(c.ball, c.me)), c.type) << c.ball;
  }
}

// While the goalie guards the goal or runs for the ball its neck follows the ball,
// and at its stand point it turns its body across the line to the ball.
TEST_F(BehaviorFilesTest, TheGoalieWatchesTheBallAndStandsAcrossIt) {
  ReaderRig rig;
  Read const read = readAs(rig, "goalie.xml", 1);
  ASSERT_NE(read.behavior, nullptr) << read.thrown << "\n" << read.err;
  std::vector<Option*> all;
  collect(read.behavior->rootOption, all);
  std::set<std::string> found;
  for (Option const* option : all) {
    if (option->name != "intercept" && option->name != "saveShot" && option->name != "position") continue;
    found.insert(option->name);
    EXPECT_EQ(option->getNeckBehavior(), Neck::TRACK_BALL) << option->name;
    auto const* goTo = dynamic_cast<GoToOption const*>(option);
    ASSERT_NE(goTo, nullptr) << option->name;
    EXPECT_EQ(goTo->arrivedFacing, option->name == "position" ? GoToOption::ACROSS_BALL : GoToOption::ANY)
        << option->name;
  }
  EXPECT_EQ(found, (std::set<std::string>{"intercept", "saveShot", "position"}));
}

bool mentions(Condition const* condition, std::string const& type) {
  if (condition == nullptr) return false;
  if (condition->name == type) return true;
  if (auto const* all = dynamic_cast<AndCondition const*>(condition)) {
    for (Condition const* sub : all->theSubConditions) {
      if (mentions(sub, type)) return true;
    }
  }
  return false;
}

// The goalie tries a catch only where the server allows one: every catch of the
// file requires catchPossible among the conditions that all must hold.
TEST_F(BehaviorFilesTest, TheGoalieCatchesOnlyWhereTheServerAllowsIt) {
  ReaderRig rig;
  Read const read = readAs(rig, "goalie.xml", 1);
  ASSERT_NE(read.behavior, nullptr) << read.thrown << "\n" << read.err;
  std::vector<Option*> all;
  collect(read.behavior->rootOption, all);
  int catches = 0;
  for (Option const* option : all) {
    if (dynamic_cast<CatchOption const*>(option) == nullptr) continue;
    ++catches;
    bool guarded = false;
    for (Condition const* pre : option->preConditions) guarded = guarded || mentions(pre, "catchPossible");
    EXPECT_TRUE(guarded) << option->name;
  }
  EXPECT_EQ(catches, 2);
}

}  // namespace
