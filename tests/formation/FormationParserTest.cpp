#include "FormationTestSupport.h"

#include "formation/Formation.h"
#include "formation/FormationParser.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

namespace {

std::string elementCount(std::string const& path) {
  CommandResult const result = runCommand({"xmllint", "--xpath", "count(//*)", path});
  EXPECT_TRUE(result.exited && result.status == 0) << result.err;
  std::string count = result.out;
  while (!count.empty() && (count.back() == '\n' || count.back() == ' ')) count.pop_back();
  return count;
}

std::string successText(std::string const& dir, std::string const& file, std::string const& count) {
  return "\nParsing formation in " + dir + "/" + file + "\n -standard parsing-\n  parsing " + dir + "/pp/" + file +
         ".pp\n > processing Formation 'default'\nParsing of " + file + " successful  -  (" + count +
         " elements)\n\n";
}

// Sets PATH for the life of the object.
class PathSetting {
public:
  explicit PathSetting(std::string const& value) {
    char const* old = std::getenv("PATH");
    hadOld_ = old != nullptr;
    if (hadOld_) old_ = old;
    setenv("PATH", value.c_str(), 1);
  }
  ~PathSetting() {
    if (hadOld_) {
      setenv("PATH", old_.c_str(), 1);
    } else {
      unsetenv("PATH");
    }
  }

private:
  bool hadOld_ = false;
  std::string old_;
};

std::string const FAILED = "im FormationParser ist was schiefgegangen!";

// ---- The shipped formation ------------------------------------------------------------------

TEST(FormationReadShipped, PreprocessesValidatesAndReportsTheElementCount) {
  std::string const dir = repoFormationDir();
  ReadOutcome const read = readFormation("default.xml", dir, false, true, false);
  ASSERT_EQ(read.thrown, "") << read.err;
  std::string const count = elementCount(dir + "/pp/default.xml.pp");
  ASSERT_FALSE(count.empty());
  EXPECT_EQ(read.out, successText(dir, "default.xml", count));
  EXPECT_EQ(read.err, "");
  EXPECT_EQ(temporaryFiles(dir + "/pp"), std::vector<std::string>());
  EXPECT_EQ(read.formation->name, "default");
  EXPECT_EQ(read.formation->type, "4-4-2");
}

TEST(FormationReadShipped, SkipPPParsesTheExistingFileWithoutXmllint) {
  FormationFolder folder;
  folder.write("default.xml", readWholeFile(repoFormationDir() + "/default.xml"));
  ReadOutcome const first = readFormation("default.xml", folder.dir(), false, true, false);
  ASSERT_EQ(first.thrown, "") << first.err;
  std::string const count = elementCount(folder.ppDir() + "/default.xml.pp");

  // Without xmllint on the search path only a read that skips it can succeed.
  TempDir emptyPath;
  PathSetting path(emptyPath.path());
  ReadOutcome const second = readFormation("default.xml", folder.dir(), false, true, true);
  ASSERT_EQ(second.thrown, "") << second.err;
  EXPECT_EQ(second.out, successText(folder.dir(), "default.xml", count));
  EXPECT_EQ(second.err, "");
}

TEST(FormationReadShipped, DecodesTheEncodedFileWithoutXmllint) {
  FormationFolder folder;
  folder.write("default.xml", readWholeFile(repoFormationDir() + "/default.xml"));
  ReadOutcome const first = readFormation("default.xml", folder.dir(), false, true, false);
  ASSERT_EQ(first.thrown, "") << first.err;
  std::string const count = elementCount(folder.ppDir() + "/default.xml.pp");
  folder.writeEncoded("default.xml", readWholeFile(folder.ppDir() + "/default.xml.pp"));
  std::remove((folder.ppDir() + "/default.xml.pp").c_str());

  TempDir emptyPath;
  PathSetting path(emptyPath.path());
  // The encoded text is parsed from memory, where the schema's relative location does not resolve.
  ReadOutcome const read = readFormation("default.xml", folder.dir(), true, false, false);
  ASSERT_EQ(read.thrown, "") << read.err;
  EXPECT_EQ(read.out, "\nParsing formation in " + folder.dir() + "/default.xml\n -decoding & parsing-\n" +
                          " > processing Formation 'default'\nParsing of default.xml successful  -  (" + count +
                          " elements)\n\n");
  EXPECT_EQ(read.err, "");
  EXPECT_EQ(read.formation->getHomePosition(TEAMMATE_1), first.formation->getHomePosition(TEAMMATE_1));
}

// Eleven players start together and preprocess the same file while others already parse it.
TEST(FormationReadShipped, ElevenProcessesReadTogether) {
  FormationFolder folder;
  folder.write("default.xml", readWholeFile(repoFormationDir() + "/default.xml"));
  TempDir outputs;
  int gate[2];
  ASSERT_EQ(pipe(gate), 0);
  std::vector<pid_t> children;
  std::cout.flush();
  std::cerr.flush();
  for (int i = 0; i < 11; ++i) {
    pid_t const child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(gate[1]);
      char go;
      while (read(gate[0], &go, 1) < 0) {
      }
      std::string const base = outputs.path() + "/" + std::to_string(i);
      int const out = open((base + ".out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      int const err = open((base + ".err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      dup2(out, 1);
      dup2(err, 2);
      int status = 0;
      try {
        useTestPlayerNumber();
        Formation formation("default.xml", folder.dir(), false, true, false);
      } catch (char const* text) {
        std::cerr << "thrown: " << text << std::endl;
        status = 1;
      }
      std::cout.flush();
      std::cerr.flush();
      _exit(status);
    }
    children.push_back(child);
  }
  close(gate[0]);
  close(gate[1]);  // everybody starts now
  for (pid_t child : children) {
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  std::string const count = elementCount(folder.ppDir() + "/default.xml.pp");
  std::string const success = "Parsing of default.xml successful  -  (" + count + " elements)\n\n";
  for (int i = 0; i < 11; ++i) {
    std::string const out = readWholeFile(outputs.path() + "/" + std::to_string(i) + ".out");
    std::string const err = readWholeFile(outputs.path() + "/" + std::to_string(i) + ".err");
    EXPECT_NE(out.find(success), std::string::npos) << "player " << i << ":\n" << out;
    EXPECT_EQ(err, "") << "player " << i;
  }
  EXPECT_EQ(temporaryFiles(folder.ppDir()), std::vector<std::string>());
}

// ---- Failures -------------------------------------------------------------------------------

TEST(FormationReadFailure, NoFormationElement) {
  FormationFolder folder;
  folder.writePreprocessed("other.xml", "<other-root><role-mapping/></other-root>");
  ReadOutcome const read = readFormation("other.xml", folder.dir(), false, false, true);
  EXPECT_EQ(read.thrown, FAILED);
  EXPECT_EQ(read.err, errorLine("readFormationFile", "FormationParser::initFormation war nicht erfolgreich") +
                          errorLine("readFormationFile", "no data available - parsing canceled\n"));
}

struct ParseFailureCase {
  char const* label;
  char const* content;  // nullptr: no file at all
  bool useDatFiles;
  bool validate;
  char const* handlerStart;  // how the error handler's report begins
};

class FormationReadParseFailure : public testing::TestWithParam<ParseFailureCase> {};

TEST_P(FormationReadParseFailure, HandlerLinesThenTheTwoErrorLinesAndTheThrow) {
  ParseFailureCase const& c = GetParam();
  FormationFolder folder;
  if (c.content != nullptr) {
    if (c.useDatFiles) {
      folder.writeEncoded("x.xml", c.content);
    } else {
      folder.writePreprocessed("x.xml", c.content);
    }
  }
  ReadOutcome const read = readFormation("x.xml", folder.dir(), c.useDatFiles, c.validate, true);
  EXPECT_EQ(read.thrown, FAILED);
  // A file that cannot be opened is reported without a system id.
  std::string const systemId = c.content == nullptr && !c.useDatFiles ? std::string()
                               : c.useDatFiles                        ? std::string("encodedFormation")
                                                                      : folder.ppDir() + "/x.xml.pp";
  std::string const start = std::string("\n") + c.handlerStart + " at file " + systemId + ", line ";
  EXPECT_EQ(read.err.compare(0, start.size(), start), 0) << read.err;
  EXPECT_NE(read.err.find("\n  Message: "), std::string::npos) << read.err;
  std::string const tail = errorLine("readFormationFile", "Errors occured during parsing: 'x.xml'") +
                           errorLine("readFormationFile", "no data available - parsing canceled\n");
  ASSERT_GE(read.err.size(), tail.size());
  EXPECT_EQ(read.err.substr(read.err.size() - tail.size()), tail) << read.err;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FormationReadParseFailure,
    testing::Values(
        ParseFailureCase{"NoSchemaNamed", "<kiv-formation name=\"v\"><role-mapping/></kiv-formation>", false, true,
                         "Error"},
        ParseFailureCase{"Malformed", "<kiv-formation name=\"m\"><role-mapping></kiv-formation>", false, false,
                         "Fatal Error"},
        ParseFailureCase{"MalformedEncoded", "<kiv-formation name=\"m\"><role-mapping>", true, false, "Fatal Error"},
        ParseFailureCase{"MissingEncoded", nullptr, true, false, "Fatal Error"},
        ParseFailureCase{"MissingPreprocessed", nullptr, false, false, "Fatal Error"}),
    [](testing::TestParamInfo<ParseFailureCase> const& info) { return std::string(info.param.label); });

TEST(FormationReadFailure, FileNameIsNeverRunThroughAShell) {
  std::string const victim = "/tmp/kiv_pwned";
  std::remove(victim.c_str());
  FormationFolder folder;
  ReadOutcome const read = readFormation("x;touch " + victim, folder.dir(), false, true, false);
  EXPECT_EQ(read.thrown, "Error during preprocessing: x;touch /tmp/kiv_pwned\n");
  struct stat info {};
  EXPECT_NE(stat(victim.c_str(), &info), 0) << victim << " was created";
  EXPECT_EQ(temporaryFiles(folder.ppDir()), std::vector<std::string>());
}

TEST(FormationReadFailure, XmllintMissingFromThePath) {
  FormationFolder folder;
  folder.write("default.xml", readWholeFile(repoFormationDir() + "/default.xml"));
  TempDir emptyPath;
  PathSetting path(emptyPath.path());
  ReadOutcome const read = readFormation("default.xml", folder.dir(), false, true, false);
  EXPECT_EQ(read.thrown, "Error during preprocessing: default.xml\n");
  EXPECT_EQ(temporaryFiles(folder.ppDir()), std::vector<std::string>());
  EXPECT_FALSE(folder.dir().empty());
}

TEST(FormationReadFailure, XmllintErrorLeavesNoFiles) {
  FormationFolder folder;
  folder.write("broken.xml", "<kiv-formation><role-mapping></kiv-formation>");
  ReadOutcome const read = readFormation("broken.xml", folder.dir(), false, false, false);
  EXPECT_EQ(read.thrown, "Error during preprocessing: broken.xml\n");
  EXPECT_EQ(temporaryFiles(folder.ppDir()), std::vector<std::string>());
  struct stat info {};
  EXPECT_NE(stat((folder.ppDir() + "/broken.xml.pp").c_str(), &info), 0);
}

}  // namespace
