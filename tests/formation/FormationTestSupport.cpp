/*
 * Gives the formation tests their surroundings: a temporary folder laid out like the data folder,
 * file helpers, a runner for external commands and a formation read that records its output. A
 * test typically creates a FormationFolder, writes files into it and passes its dir() to
 * readFormation, then inspects the ReadOutcome. File helpers report trouble as a failed
 * expectation and carry on.
 */
#include "FormationTestSupport.h"

#include "player/Log.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>

namespace {

// Reads one chunk and clears `open` at end of file or on a real error; an interrupted read leaves
// it set, so the caller tries again.
void drain(int fd, std::string& into, bool& open) {
  char buffer[4096];
  ssize_t const got = read(fd, buffer, sizeof buffer);
  if (got > 0) {
    into.append(buffer, static_cast<std::size_t>(got));
  } else if (got == 0 || errno != EINTR) {
    open = false;
  }
}

}  // namespace

CommandResult runCommand(std::vector<std::string> const& argv) {
  CommandResult result;
  std::vector<char*> args;
  for (std::string const& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  // execvp finds the end of the arguments by this null pointer.
  args.push_back(nullptr);
  int outPipe[2];
  int errPipe[2];
  if (pipe(outPipe) != 0 || pipe(errPipe) != 0) return result;
  std::cout.flush();
  std::cerr.flush();
  pid_t const child = fork();
  if (child == 0) {
    dup2(outPipe[1], 1);
    dup2(errPipe[1], 2);
    close(outPipe[0]);
    close(errPipe[0]);
    close(outPipe[1]);
    close(errPipe[1]);
    execvp(args[0], args.data());
    // Reached only if execvp fails. _exit ends the copied process without running the test
    // program's exit handlers; 127 is also the shell's status for a command not found.
    _exit(127);
  }
  // While the parent holds the write ends open, its reads would never see the end of file.
  close(outPipe[1]);
  close(errPipe[1]);
  bool outOpen = child > 0;
  bool errOpen = child > 0;
  // Both pipes are emptied together, since a child that fills one of them would block while the
  // parent waits on the other.
  while (outOpen || errOpen) {
    pollfd fds[2] = {{outPipe[0], POLLIN, 0}, {errPipe[0], POLLIN, 0}};
    if (poll(fds, 2, -1) < 0 && errno != EINTR) break;
    if (outOpen && (fds[0].revents & (POLLIN | POLLHUP))) drain(outPipe[0], result.out, outOpen);
    if (errOpen && (fds[1].revents & (POLLIN | POLLHUP))) drain(errPipe[0], result.err, errOpen);
  }
  close(outPipe[0]);
  close(errPipe[0]);
  if (child > 0) {
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    result.exited = WIFEXITED(status);
    // A child ended by a signal has no exit status and keeps -1.
    result.status = result.exited ? WEXITSTATUS(status) : -1;
  }
  return result;
}

std::string repoFormationDir() { return std::string(KIV_SOURCE_DIR) + "/data/formations"; }

std::string repoSchemaPath() { return std::string(KIV_SOURCE_DIR) + "/data/schema/kiv-formation.xsd"; }

std::string readWholeFile(std::string const& path) {
  std::ifstream in(path, std::ios::binary);
  EXPECT_TRUE(in.good()) << "cannot read " << path;
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

void writeWholeFile(std::string const& path, std::string const& content) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << content;
  // Closing flushes the buffer, so the check below also notices a write that fails only then.
  out.close();
  EXPECT_TRUE(out.good()) << "cannot write " << path;
}

std::vector<std::string> folderEntries(std::string const& path) {
  std::vector<std::string> names;
  DIR* folder = opendir(path.c_str());
  // A folder that cannot be opened looks the same as an empty one.
  if (folder == nullptr) return names;
  while (dirent* entry = readdir(folder)) {
    std::string const name = entry->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  closedir(folder);
  return names;
}

std::vector<std::string> temporaryFiles(std::string const& ppDir) {
  std::vector<std::string> found;
  for (std::string const& name : folderEntries(ppDir)) {
    if (name.find(".tmp") != std::string::npos) found.push_back(name);
  }
  return found;
}

FormationFolder::FormationFolder() : dir_(temp_.path() + "/formations") {
  temp_.write("schema/kiv-formation.xsd", readWholeFile(repoSchemaPath()));
  // An ofstream creates no folders, so pp/ has to exist before writePreprocessed or writeEncoded
  // is called.
  temp_.write("formations/pp/.keep", "");
}

void FormationFolder::write(std::string const& name, std::string const& content) const {
  writeWholeFile(dir_ + "/" + name, content);
}

void FormationFolder::writePreprocessed(std::string const& name, std::string const& content) const {
  writeWholeFile(ppDir() + "/" + name + ".pp", content);
}

void FormationFolder::writeEncoded(std::string const& name, std::string const& content) const {
  std::string encoded;
  for (char c : content) {
    encoded.push_back(c);
    encoded.push_back('\0');
  }
  writeWholeFile(ppDir() + "/" + name + ".dat", encoded);
}

// Only thrown C strings are caught. In that case `formation` stays null, and the output written
// before the throw is still collected.
ReadOutcome readFormation(std::string const& file, std::string const& dir, bool useDatFiles, bool validateFiles,
                          bool skipPP) {
  useTestPlayerNumber();
  ReadOutcome outcome;
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  try {
    outcome.formation.reset(new Formation(file, dir, useDatFiles, validateFiles, skipPP));
  } catch (char const* text) {
    outcome.thrown = text != nullptr ? text : "(null)";
  }
  outcome.err = testing::internal::GetCapturedStderr();
  outcome.out = testing::internal::GetCapturedStdout();
  return outcome;
}

void useTestPlayerNumber() { Log::instance()->playerNumber = 7; }
