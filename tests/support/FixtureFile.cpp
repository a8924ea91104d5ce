/*
 * Turns a recorded session into a list of datagrams with direction and starting line, from which
 * the texts of either side can be drawn in file order.
 */
#include "support/FixtureFile.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

FixtureFile FixtureFile::read(std::string const& path) {
  // Binary mode keeps line ends as they are stored.
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    ADD_FAILURE() << "cannot read fixture " << path;
    return FixtureFile();
  }
  std::ostringstream content;
  content << in.rdbuf();
  return parse(content.str(), path);
}

FixtureFile FixtureFile::parse(std::string const& content, std::string const& name) {
  FixtureFile file;
  std::size_t lineNumber = 0;
  std::size_t start = 0;
  while (start < content.size()) {
    std::size_t end = content.find('\n', start);
    // A last line without a line feed still counts; start then passes the size and ends the loop.
    if (end == std::string::npos) end = content.size();
    std::string line = content.substr(start, end - start);
    start = end + 1;
    ++lineNumber;

    // The space is part of the marker, so a line such as "<x" continues the datagram before it.
    bool marked = line.size() >= 2 && (line[0] == '<' || line[0] == '>') && line[1] == ' ';
    if (marked) {
      FixtureLine::Direction direction =
          line[0] == '<' ? FixtureLine::Direction::FromServer : FixtureLine::Direction::FromClient;
      file.lines_.push_back({direction, line.substr(2), lineNumber});
    } else if (!file.lines_.empty()) {
      // Puts back the line feed the split removed: "< a", "b" becomes one datagram of two lines,
      // still numbered by its first.
      file.lines_.back().text += "\n" + line;
    } else {
      ADD_FAILURE() << name << ":" << lineNumber << ": line without '< ' or '> ' before any datagram";
    }
  }
  return file;
}

std::vector<std::string> FixtureFile::fromServer() const {
  std::vector<std::string> texts;
  for (auto const& line : lines_) {
    if (line.direction == FixtureLine::Direction::FromServer) texts.push_back(line.text);
  }
  return texts;
}

std::vector<std::string> FixtureFile::fromClient() const {
  std::vector<std::string> texts;
  for (auto const& line : lines_) {
    if (line.direction == FixtureLine::Direction::FromClient) texts.push_back(line.text);
  }
  return texts;
}
