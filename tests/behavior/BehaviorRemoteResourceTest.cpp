// A behaviour file that names a resource elsewhere than in the data folders
// (by http, ftp or as a local file outside them) opens no connection: the
// reader refuses the resource with a line naming it and fails the file as it
// fails an invalid one.
#include "tests/behavior/BehaviorTestSupport.h"

#include "support/RemoteReference.h"
#include "support/TcpListener.h"
#include "support/TeamDataDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

TEST(BehaviorRemoteResource, IsRefusedWithoutAConnectionAndFailsTheFile) {
  for (RefusedReference const& row : refusedReferences()) {
    SCOPED_TRACE(describe(row));
    TcpListener listener;
    TeamDataDir data;
    std::string const resource = refusedResource(row, listener, data.root(), "zel-behavior.xsd");
    std::ifstream shipped(std::string(KIV_SOURCE_DIR) + "/data/behavior/goalie.xml");
    std::ostringstream text;
    text << shipped.rdbuf();
    data.writeBehavior("goalie.xml", withReference(text.str(), "zel-behavior", row.kind, resource));

    useTestPlayerNumber();
    ReadOutcome const read = readBehavior("goalie.xml", data.behaviorDir());

    EXPECT_EQ(listener.connections(), 0);
    EXPECT_TRUE(read.threw);
    if (row.kind == ReferenceKind::XInclude) {
      // The inclusion resolver (xmllint) names what it does not load.
      EXPECT_EQ(read.thrown, "Error during preprocessing: goalie.xml with entity_resolver.sh\n");
      EXPECT_NE(read.err.find(resource), std::string::npos) << read.err;
    } else {
      EXPECT_EQ(read.thrown, "im Behaviorparser ist was schiefgegangen!");
      EXPECT_EQ(occurrences(read.err, refusalLine("readBehaviorSpec", resource)), 1u) << read.err;
      EXPECT_NE(read.err.find("no data available - parsing canceled"), std::string::npos) << read.err;
    }
  }
}

}  // namespace
