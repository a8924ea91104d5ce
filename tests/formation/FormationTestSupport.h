#ifndef KIV_TESTS_FORMATION_FORMATIONTESTSUPPORT_H
#define KIV_TESTS_FORMATION_FORMATIONTESTSUPPORT_H

#include "formation/Formation.h"
#include "support/ErrorOutput.h"
#include "support/TempDir.h"
#include "support/player/ShippedFormation.h"

#include <memory>
#include <string>
#include <vector>

// How a command run by fork/exec (no shell) ended, with what it wrote.
struct CommandResult {
  bool exited = false;
  int status = -1;
  std::string out;
  std::string err;
};

// Runs argv[0] (searched on PATH) with the arguments and waits for it.
CommandResult runCommand(std::vector<std::string> const& argv);

std::string repoFormationDir();
std::string repoSchemaPath();
std::string readWholeFile(std::string const& path);
void writeWholeFile(std::string const& path, std::string const& content);
// Names in a folder (without "." and "..").
std::vector<std::string> folderEntries(std::string const& path);
// Names in the folder that look like unfinished preprocessing output.
std::vector<std::string> temporaryFiles(std::string const& ppDir);

// A formation folder with pp/ and the schema next to it, as in data/:
//   <tmp>/formations/{files, pp/}, <tmp>/schema/kiv-formation.xsd
class FormationFolder {
public:
  FormationFolder();
  std::string const& dir() const { return dir_; }
  std::string ppDir() const { return dir_ + "/pp"; }
  // Writes dir/name (and, for tests that skip preprocessing, dir/pp/name.pp).
  void write(std::string const& name, std::string const& content) const;
  void writePreprocessed(std::string const& name, std::string const& content) const;
  // dir/pp/name.dat with every byte b written as the pair (b, 0).
  void writeEncoded(std::string const& name, std::string const& content) const;

private:
  TempDir temp_;
  std::string dir_;
};

// The stdout, stderr and thrown text of one formation read.
struct ReadOutcome {
  std::unique_ptr<Formation> formation;
  std::string out;
  std::string err;
  std::string thrown;  // empty when nothing was thrown
};

ReadOutcome readFormation(std::string const& file, std::string const& dir, bool useDatFiles, bool validateFiles,
                          bool skipPP);

// Sets the number that error lines name for the tests of this folder.
void useTestPlayerNumber();

#endif
