/*
 * Builds one Formation from the repository's default.xml on first use and returns the same object
 * from then on. The schema and the formation file are first copied into a temporary folder, and
 * what the constructor prints goes to a file there. That output is shown only when the constructor
 * throws a text, after which the program aborts.
 */
#include "support/player/ShippedFormation.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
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

// Sends stdout and stderr to a file while it lives. Works below a capture
// that a test holds, which is why it does not use the test framework's own.
class OutputToFile {
public:
  explicit OutputToFile(std::string const& path) {
    // Text buffered so far must leave through the old descriptors, or it would land in the file.
    flush();
    int const file = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    savedOut_ = dup(1);
    savedErr_ = dup(2);
    if (file >= 0) {
      dup2(file, 1);
      dup2(file, 2);
      close(file);
    }
  }
  ~OutputToFile() {
    // Flushed while 1 and 2 still point at the file, so late text does not reach the restored
    // output.
    flush();
    dup2(savedOut_, 1);
    dup2(savedErr_, 2);
    close(savedOut_);
    close(savedErr_);
  }
  OutputToFile(OutputToFile const&) = delete;
  OutputToFile& operator=(OutputToFile const&) = delete;

private:
  static void flush() {
    std::cout.flush();
    std::cerr.flush();
    std::fflush(nullptr);
  }
  int savedOut_;
  int savedErr_;
};

}  // namespace

Formation const& shippedFormation() {
  // Declared before the formation, so at exit the folder outlives it.
  static TempDir folder;
  static std::unique_ptr<Formation> formation;
  if (!formation) {
    folder.write("schema/kiv-formation.xsd", sourceFile("data/schema/kiv-formation.xsd"));
    folder.write("formations/pp/.keep", "");
    folder.write("formations/default.xml", sourceFile("data/formations/default.xml"));
    std::string thrown;
    {
      // Ends with its block, before the failure is reported, so that message reaches the real
      // output.
      OutputToFile const quiet(folder.path() + "/read-output.txt");
      try {
        formation.reset(new Formation("default.xml", folder.path() + "/formations", false, true, false));
      } catch (char const* text) {
        thrown = text != nullptr ? text : "(null)";
      }
    }
    if (!formation) {
      ADD_FAILURE() << "default.xml unreadable: " << thrown << "\n" << folder.read("read-output.txt");
      std::abort();
    }
  }
  return *formation;
}
