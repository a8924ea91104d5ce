// The formation reader validates against its schema kept for the process: a
// document naming the kept schema is judged exactly as one naming a fresh copy
// of it, an invalid file is still rejected after valid ones were read, and the
// schema is not read again.
#include "FormationTestSupport.h"

#include "formation/FormationParser.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

using testing::HasSubstr;

char const* const FAILED = "im FormationParser ist was schiefgegangen!";
char const* const KEPT = "../../schema/kiv-formation.xsd";

// The shipped formation, roles renamed so that the process-wide role map of
// other tests stays as it is, naming its schema at `location`, changed by `edit`.
std::string shippedFormation(std::string const& location, std::string const& from = "",
                             std::string const& to = "") {
  std::string text = readWholeFile(repoFormationDir() + "/default.xml");
  std::string const role = "active-role=\"";
  for (std::size_t at = text.find(role); at != std::string::npos; at = text.find(role, at + role.size())) {
    text.insert(at + role.size(), "cache");
  }
  std::size_t const at = text.find(KEPT);
  text.replace(at, std::string(KEPT).size(), location);
  if (!from.empty()) {
    std::size_t const edit = text.find(from);
    EXPECT_NE(edit, std::string::npos) << from;
    if (edit != std::string::npos) text.replace(edit, from.size(), to);
  }
  return text;
}

struct FormationCase {
  char const* label;
  char const* from;  // replaced by `to` in the shipped file; empty keeps it
  char const* to;
  bool valid;
};

FormationCase const CASES[] = {
    {"shipped", "", "", true},
    {"unknown attribute", "<kiv-formation ", "<kiv-formation colour=\"red\" ", false},
    {"unknown element", "<role-mapping>", "<role-mapping><dance/>", false},
    {"shipped again", "", "", true},
};

std::string replaced(std::string text, std::string const& from, std::string const& to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

ReadOutcome readValidated(FormationFolder const& folder, std::string const& file, std::string const& text) {
  folder.writePreprocessed(file, text);
  ReadOutcome outcome = readFormation(file, folder.dir(), false, true, true);
  FormationParser::playerMap.clear();
  return outcome;
}

TEST(FormationSchemaCache, KeptSchemaJudgesEveryDocumentAsAFreshCopyOfIt) {
  FormationFolder folder;
  std::string const schemaFolder = folder.dir() + "/../schema/";
  // A name as long as the kept one: the error lines' columns then match too.
  std::filesystem::copy_file(schemaFolder + "kiv-formation.xsd", schemaFolder + "kiv-freshform.xsd");
  for (int round = 0; round < 2; ++round) {
    for (FormationCase const& c : CASES) {
      SCOPED_TRACE(c.label);
      ReadOutcome const kept = readValidated(folder, "kept.xml", shippedFormation(KEPT, c.from, c.to));
      ReadOutcome const fresh =
          readValidated(folder, "fresh.xml", shippedFormation("../../schema/kiv-freshform.xsd", c.from, c.to));
      EXPECT_EQ(kept.thrown.empty(), c.valid) << kept.err;
      EXPECT_EQ(kept.thrown, fresh.thrown);
      EXPECT_EQ(replaced(kept.err, "kept.xml", "X"), replaced(fresh.err, "fresh.xml", "X"));
      EXPECT_EQ(replaced(kept.out, "kept.xml", "X"), replaced(fresh.out, "fresh.xml", "X"));
      if (!c.valid) {
        EXPECT_EQ(kept.thrown, FAILED);
        EXPECT_THAT(kept.err, HasSubstr("\nError at file " + folder.ppDir() + "/kept.xml.pp, line "));
      }
    }
  }
}

TEST(FormationSchemaCache, TheSchemaIsReadOnceAndStillRejectsInvalidFiles) {
  FormationFolder folder;
  ASSERT_EQ(readValidated(folder, "a.xml", shippedFormation(KEPT)).thrown, "");
  ASSERT_EQ(std::remove((folder.dir() + "/../schema/kiv-formation.xsd").c_str()), 0);

  ReadOutcome const valid = readValidated(folder, "b.xml", shippedFormation(KEPT));
  EXPECT_EQ(valid.thrown, "") << valid.err;
  ReadOutcome const invalid = readValidated(folder, "c.xml", shippedFormation(KEPT, "<role-mapping>", "<x/>"));
  EXPECT_EQ(invalid.thrown, FAILED);
  EXPECT_THAT(invalid.err, HasSubstr("\nError at file " + folder.ppDir() + "/c.xml.pp, line "));
}

}  // namespace
