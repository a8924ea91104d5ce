#ifndef KIV_TESTS_FIXTUREFILE_H
#define KIV_TESTS_FIXTUREFILE_H

#include <cstddef>
#include <string>
#include <vector>

// One datagram of a recorded session: "< text" came from the server,
// "> text" was sent by the client.
struct FixtureLine {
  enum class Direction { FromServer, FromClient };
  Direction direction;
  std::string text;      // without the "< " / "> " marker
  std::size_t lineNumber;  // 1-based line of the datagram's first line
};

// The datagrams of a recorded session, in file order.
// A line without a marker continues the datagram before it (a datagram whose
// text holds a line feed is written over two lines).
class FixtureFile {
 public:
  // Reads a file; a missing file or unusable content fails the current test
  // and leaves the list empty or partial.
  static FixtureFile read(std::string const& path);
  // Parses recorded text as read() does; 'name' appears in failure messages.
  static FixtureFile parse(std::string const& content, std::string const& name = "<text>");

  std::vector<FixtureLine> const& lines() const { return lines_; }
  std::vector<std::string> fromServer() const;  // texts of the "<" lines
  std::vector<std::string> fromClient() const;  // texts of the ">" lines

 private:
  std::vector<FixtureLine> lines_;
};

#endif
