/*
 * Checks which references in a behaviour file count as local files and what happens when one names
 * a folder. The first test feeds pairs of system id and base straight to
 * LocalEntityResolver::localPath; the second lets a whole read run into the refusal.
 */
#include "behavior/LocalEntityResolver.h"
#include "player/Math.h"
#include "support/RemoteReference.h"
#include "tests/behavior/BehaviorTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

TEST(LocalEntityResolverPath, LocalFilesOnlyRelativeToTheirBase) {
  std::string const cwd = std::filesystem::current_path().string();
  struct Row {
    char const* systemId;
    char const* base;
    std::string path;  // empty: no local file
  };
  // The last part of the base is dropped before joining: from /data/behavior/pp/ two steps up lead
  // to /data, then down to schema/zel-behavior.xsd. Schemes match in either case, %20 becomes a
  // space, and a file URL may name no host or localhost. A base without a folder, such as
  // "encodedFormation", stands for the working directory. A remote base makes a relative id remote
  // too.
  Row const rows[] = {
      {"../../schema/zel-behavior.xsd", "/data/behavior/pp/goalie.xml.pp7", "/data/schema/zel-behavior.xsd"},
      {"parts/./a.xml", "/data/behavior/goalie.xml", "/data/behavior/parts/a.xml"},
      {"/etc/../data/x.dtd", "/other/file.xml", "/data/x.dtd"},
      {"file:///data/a%20b.dtd", "/x/y.xml", "/data/a b.dtd"},
      {"FILE://localhost/data/a.dtd", "", "/data/a.dtd"},
      {"a.dtd", "file:///data/pp/f.pp", "/data/pp/a.dtd"},
      {"a.dtd", "encodedFormation", cwd + "/a.dtd"},
      {"file://example.org/data/a.dtd", "/x/y.xml", ""},
      {"http://127.0.0.1:1/a.dtd", "/x/y.xml", ""},
      {"HTTPS://example.org/a.xsd", "/x/y.xml", ""},
      {"ftp://127.0.0.1/a.xsd", "/x/y.xml", ""},
      {"jar:file:///data/a.jar!/a.dtd", "/x/y.xml", ""},
      {"a.dtd", "http://127.0.0.1:1/dir/y.xml", ""},
      {"", "/x/y.xml", ""},
  };
  for (Row const& row : rows) {
    SCOPED_TRACE(std::string(row.systemId) + " from " + row.base);
    EXPECT_EQ(LocalEntityResolver::localPath(row.systemId, row.base).string(), row.path);
  }
}

// A folder is no file to read, even below the data folders: the parser is not
// handed it (reading a folder as a document leaks in the library).
TEST(LocalEntityResolverFolder, ASchemaLocationNamingAFolderFailsTheBehaviourFile) {
  useTestPlayerNumber();
  Math::instance();
  BehaviorDir dir;
  // The file goes straight to pp because the read below skips preprocessing. From there
  // "../../schema" leads to the schema folder that BehaviorDir created, so the name exists but is
  // a folder.
  dir.write("pp/f.xml.pp",
            "<zel-behavior name=\"f\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"\n"
            "              xsi:noNamespaceSchemaLocation=\"../../schema\"><root-option/></zel-behavior>\n");
  ReadOutcome const read = readBehavior("f.xml", dir.path(), false, true, true);
  EXPECT_EQ(read.thrown, "im Behaviorparser ist was schiefgegangen!") << read.err;
  EXPECT_EQ(occurrences(read.err, refusalLine("readBehaviorSpec", "../../schema")), 1u) << read.err;
}

}  // namespace
