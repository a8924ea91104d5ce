// The behaviour reader validates against its schema kept for the process: a
// document naming the kept schema is judged exactly as one naming a fresh copy
// of it, an invalid file is still rejected after valid ones were read, the
// schema is not read again, and only a document naming that very file gets it.
#include "behavior/SchemaGrammarPool.h"
#include "behavior/XercesPlatform.h"
#include "player/Math.h"
#include "support/RemoteReference.h"
#include "tests/behavior/BehaviorTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

using testing::HasSubstr;

char const* const READ_FAILED = "im Behaviorparser ist was schiefgegangen!";
char const* const SCHEMA = "zel-behavior.xsd";

struct DocumentCase {
  char const* label;
  char const* body;  // the content of the root element
  bool valid;
};

DocumentCase const CASES[] = {
    {"valid", "<root-option><choice-option name=\"play\" ttl=\"3\"/></root-option>", true},
    {"ttl no number", "<root-option><choice-option name=\"play\" ttl=\"x\"/></root-option>", false},
    {"unknown attribute", "<root-option><choice-option name=\"play\" colour=\"red\"/></root-option>", false},
    {"unknown element", "<root-option><dance/></root-option>", false},
    {"valid again", "<root-option><sequence-option name=\"run\"/></root-option>", true},
};

std::string document(std::string const& schemaLocation, std::string const& body) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<zel-behavior name=\"cached\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"\n"
         "              xsi:noNamespaceSchemaLocation=\"" +
         schemaLocation + "\">\n  " + body + "\n</zel-behavior>\n";
}

std::string replaced(std::string text, std::string const& from, std::string const& to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

// Reads D/pp/<file>.pp as written, validated.
ReadOutcome readValidated(BehaviorDir const& dir, std::string const& file, std::string const& text) {
  dir.write("pp/" + file + ".pp", text);
  return readBehavior(file, dir.path(), false, true, true);
}

class BehaviorSchemaCache : public testing::Test {
protected:
  void SetUp() override {
    useTestPlayerNumber();
    Math::instance();
  }
  std::string schemaPath() const { return dir.root() + "/schema/" + SCHEMA; }

  BehaviorDir dir;
};

TEST_F(BehaviorSchemaCache, KeptSchemaJudgesEveryDocumentAsAFreshCopyOfIt) {
  // A name as long as the kept one: the error lines' columns then match too.
  std::filesystem::copy_file(schemaPath(), dir.root() + "/schema/zel-fresh-cp.xsd");
  for (int round = 0; round < 2; ++round) {
    for (DocumentCase const& c : CASES) {
      SCOPED_TRACE(c.label);
      ReadOutcome const kept = readValidated(dir, "kept.xml", document("../../schema/zel-behavior.xsd", c.body));
      ReadOutcome const fresh = readValidated(dir, "fresh.xml", document("../../schema/zel-fresh-cp.xsd", c.body));
      EXPECT_EQ(kept.threw, !c.valid) << kept.err;
      EXPECT_EQ(kept.thrown, fresh.thrown);
      EXPECT_EQ(replaced(kept.err, "kept.xml", "X"), replaced(fresh.err, "fresh.xml", "X"));
      EXPECT_EQ(replaced(kept.out, "kept.xml", "X"), replaced(fresh.out, "fresh.xml", "X"));
      if (!c.valid) {
        EXPECT_EQ(kept.thrown, READ_FAILED);
        EXPECT_THAT(kept.err, HasSubstr("\nError at file " + dir.path() + "/pp/kept.xml.pp, line 4, char "));
        EXPECT_THAT(kept.err, HasSubstr("Errors occured during parsing: 'kept.xml'\n"));
      }
    }
  }
}

TEST_F(BehaviorSchemaCache, TheSchemaIsReadOnceAndStillRejectsInvalidFiles) {
  std::string const location = "../../schema/zel-behavior.xsd";
  ASSERT_FALSE(readValidated(dir, "a.xml", document(location, CASES[0].body)).threw);
  ASSERT_EQ(std::remove(schemaPath().c_str()), 0);

  ReadOutcome const valid = readValidated(dir, "b.xml", document("../.././schema/zel-behavior.xsd", CASES[4].body));
  EXPECT_FALSE(valid.threw) << valid.err;
  ReadOutcome const invalid = readValidated(dir, "c.xml", document(location, CASES[1].body));
  EXPECT_EQ(invalid.thrown, READ_FAILED);
  EXPECT_THAT(invalid.err, HasSubstr("\nError at file " + dir.path() + "/pp/c.xml.pp, line 4, char "));
}

TEST_F(BehaviorSchemaCache, ADocumentNamingAnotherFileIsReadAsWithoutTheKeptSchema) {
  ASSERT_FALSE(readValidated(dir, "a.xml", document("../../schema/zel-behavior.xsd", CASES[0].body)).threw);

  // The same schema outside the data folders is refused, not taken from the pool.
  std::string const elsewhere = dir.root() + "/elsewhere.xsd";
  std::filesystem::copy_file(schemaPath(), elsewhere);
  ReadOutcome const outside = readValidated(dir, "b.xml", document(elsewhere, CASES[0].body));
  EXPECT_EQ(outside.thrown, READ_FAILED);
  EXPECT_EQ(occurrences(outside.err, refusalLine("readBehaviorSpec", elsewhere)), 1u) << outside.err;

  // A missing file in the schema folder: the parser warns and, finding no
  // grammar, leaves the document unvalidated.
  ReadOutcome const missing = readValidated(dir, "c.xml", document("../../schema/none.xsd", CASES[1].body));
  EXPECT_FALSE(missing.threw) << missing.err;
  EXPECT_THAT(missing.err, HasSubstr("\nWarning at file , line 0, char 0\n  Message: unable to open primary document "
                                     "entity '" + dir.root() + "/schema/none.xsd'\n"));
}

TEST_F(BehaviorSchemaCache, PoolPerSchemaFileAndNoneForASchemaThatDoesNotRead) {
  XercesPlatform const platform("test");
  SchemaGrammarPool* const pool = SchemaGrammarPool::forReaderFolder(dir.path(), SCHEMA);
  ASSERT_NE(pool, nullptr);
  EXPECT_EQ(pool->schema(), std::filesystem::path(schemaPath()));
  EXPECT_EQ(SchemaGrammarPool::forReaderFolder(dir.path() + "/../behavior/.", SCHEMA), pool);

  EXPECT_EQ(SchemaGrammarPool::forReaderFolder(dir.path(), "none.xsd"), nullptr);
  dir.write("../schema/broken.xsd", "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\"><xs:element/>");
  EXPECT_EQ(SchemaGrammarPool::forReaderFolder(dir.path(), "broken.xsd"), nullptr);
  dir.write("../schema/importing.xsd",
            "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\"><xs:include schemaLocation=\"" +
                std::string(SCHEMA) + "\"/></xs:schema>");
  EXPECT_EQ(SchemaGrammarPool::forReaderFolder(dir.path(), "importing.xsd"), nullptr);
}

}  // namespace
