#include "support/player/ShippedFormation.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace {

std::string sourceFile(std::string const& relative) {
  std::ifstream in(std::string(KIV_SOURCE_DIR) + "/" + relative, std::ios::binary);
  EXPECT_TRUE(in.good()) << "cannot read " << relative;
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

}  // namespace

Formation const& shippedFormation() {
  static TempDir folder;
  static std::unique_ptr<Formation> formation;
  if (!formation) {
    folder.write("schema/kiv-formation.xsd", sourceFile("data/schema/kiv-formation.xsd"));
    folder.write("formations/pp/.keep", "");
    folder.write("formations/default.xml", sourceFile("data/formations/default.xml"));
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    std::string thrown;
    try {
      formation.reset(new Formation("default.xml", folder.path() + "/formations", false, true, false));
    } catch (char const* text) {
      thrown = text != nullptr ? text : "(null)";
    }
    testing::internal::GetCapturedStdout();
    std::string const err = testing::internal::GetCapturedStderr();
    if (!formation) {
      ADD_FAILURE() << "default.xml unreadable: " << thrown << "\n" << err;
      std::abort();
    }
  }
  return *formation;
}
