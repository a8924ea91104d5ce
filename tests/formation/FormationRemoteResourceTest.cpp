// A formation file that names a resource elsewhere than in the data folders
// (by http, ftp or as a local file outside them) opens no connection: the
// reader refuses the resource with a line naming it and fails the file as it
// fails an invalid one.
#include "FormationTestSupport.h"

#include "support/RemoteReference.h"
#include "support/TcpListener.h"
#include "support/TeamDataDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(FormationRemoteResource, IsRefusedWithoutAConnectionAndFailsTheFile) {
  for (RefusedReference const& row : refusedReferences()) {
    SCOPED_TRACE(describe(row));
    TcpListener listener;
    TeamDataDir data;
    std::string const resource = refusedResource(row, listener, data.root(), "kiv-formation.xsd");
    writeWholeFile(data.formationDir() + "/default.xml",
                   withReference(readWholeFile(repoFormationDir() + "/default.xml"), "kiv-formation", row.kind,
                                 resource));

    ReadOutcome const read = readFormation("default.xml", data.formationDir(), false, true, false);

    EXPECT_EQ(listener.connections(), 0);
    EXPECT_EQ(read.formation, nullptr);
    if (row.kind == ReferenceKind::XInclude) {
      // xmllint resolves the inclusions and names what it does not load.
      EXPECT_EQ(read.thrown, "Error during preprocessing: default.xml\n");
      EXPECT_NE(read.err.find(resource), std::string::npos) << read.err;
    } else {
      EXPECT_EQ(read.thrown, "im FormationParser ist was schiefgegangen!");
      EXPECT_EQ(occurrences(read.err, refusalLine("readFormationFile", resource)), 1u) << read.err;
      EXPECT_NE(read.err.find("no data available - parsing canceled"), std::string::npos) << read.err;
    }
  }
}

}  // namespace
