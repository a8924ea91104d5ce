#include "tests/conditions/ConditionTestSupport.h"

#include "behavior/ConditionFactory.h"
#include "player/Configuration.h"
#include "player/Log.h"
#include "support/TempDir.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

std::string repoFile(std::string const& relative) {
  std::ifstream in(std::string(KIV_SOURCE_DIR) + "/" + relative, std::ios::binary);
  EXPECT_TRUE(in.good()) << "cannot read " << relative;
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

}  // namespace

void useTestPlayerNumber() {
  Log::instance()->playerNumber = 7;
  Configuration::instance()->playerNumber = 7;
}

std::string errorLine(std::string const& function, std::string const& text) {
  return "EE: player(7) function(" + function + ") : " + text + "\n";
}

Formation const& shippedFormation() {
  static TempDir folder;
  static std::unique_ptr<Formation> formation;
  if (!formation) {
    folder.write("schema/kiv-formation.xsd", repoFile("data/schema/kiv-formation.xsd"));
    folder.write("formations/pp/.keep", "");
    folder.write("formations/default.xml", repoFile("data/formations/default.xml"));
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    try {
      formation.reset(new Formation("default.xml", folder.path() + "/formations", false, true, false));
    } catch (char const* text) {
      ADD_FAILURE() << "default.xml unreadable: " << text;
    }
    testing::internal::GetCapturedStdout();
    std::string const err = testing::internal::GetCapturedStderr();
    if (!formation) {
      ADD_FAILURE() << err;
      std::abort();
    }
  }
  return *formation;
}

std::unique_ptr<Condition> makeCondition(std::string const& type, AnalyzerPool& pool, Formation const& formation) {
  return std::unique_ptr<Condition>(ConditionFactory::instance()->createCondition(type, pool, formation));
}

std::unique_ptr<Condition> ConditionTest::make(std::string const& type,
                                               std::vector<std::pair<std::string, std::string>> const& parameters) {
  std::unique_ptr<Condition> condition = makeCondition(type, pool, formation);
  EXPECT_NE(condition, nullptr) << type;
  if (!condition) return condition;
  std::string const err = stderrOf([&] {
    for (auto const& parameter : parameters) condition->setParameter(parameter.first, parameter.second);
  });
  EXPECT_EQ(err, "") << type;
  return condition;
}
