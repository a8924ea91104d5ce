/*
 * Feeds cut, oversized and randomly damaged formation files to the reader and checks that each
 * read ends in one of two agreed ways. The tests build a text, store it in a FormationFolder as
 * preprocessed or encoded file, call readFormation on it and hand the ReadOutcome to
 * expectOrderlyOutcome. The flags passed to readFormation are, in order, encoded input, validation
 * and skipping the preprocessing. The inputs are the same in each run, so a label in a failure
 * message is enough to find the input again.
 */
#include "FormationTestSupport.h"

#include "formation/Formation.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// The shipped formation with every role renamed, so that these reads leave the
// process-wide role map of the other tests alone.
std::string renamedDefault(std::string const& prefix) {
  // Definitions and references both carry active-role, so they get the same prefix and still
  // match: with "cut", a role X becomes cutX in the role mapping and in the maps alike.
  std::string text = readWholeFile(repoFormationDir() + "/default.xml");
  std::string const key = "active-role=\"";
  // The search resumes behind the key just handled; starting again at the same place would find
  // that key forever.
  for (std::size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + key.size())) {
    text.insert(at + key.size(), prefix);
  }
  return text;
}

// A read of hostile input either succeeds or ends in the reader's own thrown text; it never crashes.
void expectOrderlyOutcome(ReadOutcome const& read, std::string const& label) {
  // An empty thrown text stands for success, which must come with both the success line and a
  // formation object. A failure must carry the exact text and its closing error line, so a
  // half-finished read matches neither branch.
  if (read.thrown.empty()) {
    EXPECT_NE(read.out.find(" successful  -  ("), std::string::npos) << label;
    EXPECT_TRUE(read.formation != nullptr) << label;
  } else {
    EXPECT_EQ(read.thrown, "im FormationParser ist was schiefgegangen!") << label;
    EXPECT_NE(read.err.find("no data available - parsing canceled"), std::string::npos) << label;
  }
}

TEST(FormationReadHostileInput, TruncatedFiles) {
  std::string const text = renamedDefault("cut");
  FormationFolder folder;
  // Steps through proper prefixes of the text, starting with the empty file at length 0. A plain
  // prefix has to be rejected, while the encoded one may end either way as long as it ends
  // orderly.
  for (std::size_t length = 0; length < text.size(); length += 307) {
    std::string const label = "length " + std::to_string(length);
    folder.writePreprocessed("t.xml", text.substr(0, length));
    ReadOutcome const plain = readFormation("t.xml", folder.dir(), false, false, true);
    EXPECT_EQ(plain.thrown, "im FormationParser ist was schiefgegangen!") << label;
    folder.writeEncoded("t.xml", text.substr(0, length));
    expectOrderlyOutcome(readFormation("t.xml", folder.dir(), true, false, false), label + " encoded");
  }
  // Encoded files cut inside a pair.
  for (std::size_t length : {1u, 2u, 3u, 101u, 1001u}) {
    // Each character is followed by a zero byte, so an odd length such as 101 ends on a character
    // whose partner is gone, and length 2 holds exactly one pair.
    std::string encoded;
    for (char c : text) {
      encoded.push_back(c);
      encoded.push_back('\0');
    }
    writeWholeFile(folder.ppDir() + "/t.xml.dat", encoded.substr(0, length));
    expectOrderlyOutcome(readFormation("t.xml", folder.dir(), true, false, false), "encoded cut " + std::to_string(length));
  }
}

struct OverlongCase {
  char const* label;
  std::string text;
};

std::string repeat(std::string const& part, std::size_t times) {
  std::string out;
  out.reserve(part.size() * times);
  for (std::size_t i = 0; i < times; ++i) out += part;
  return out;
}

TEST(FormationReadHostileInput, OverlongFiles) {
  // Gives the later cases a mapped role, longR for player 3, so that their entries reach the code
  // that stores values instead of being dropped as unknown. The role longGhost is left unmapped on
  // purpose.
  std::string const role = "<role-mapping><player player-number=\"3\" active-role=\"longR\" role-file=\"f\" "
                           "role-type=\"DEFENDER\"/></role-mapping>";
  std::string const home = "<position-map name=\"homePositions\">";
  // Each case stretches one dimension: attribute length (1 << 20 is 1048576 characters), number
  // size, entry count or nesting depth. The player number 4294967298 is 2^32 + 2, which would pass
  // for player 2 if it were cut to 32 bits.
  OverlongCase const cases[] = {
      {"megabyte attribute", "<kiv-formation name=\"" + std::string(1 << 20, 'n') + "\">" + role + "</kiv-formation>"},
      {"megabyte role name",
       "<kiv-formation><role-mapping><player player-number=\"4\" active-role=\"" + std::string(1 << 20, 'r') +
           "\" role-type=\"" + std::string(1 << 16, 'T') + "\"/></role-mapping></kiv-formation>"},
      {"huge numbers",
       "<kiv-formation>" + role + home + "<player active-role=\"longR\"><position x=\"1e999999\" y=\"-" +
           std::string(5000, '9') + "\"/></player></position-map></kiv-formation>"},
      {"huge player numbers",
       "<kiv-formation><role-mapping><player player-number=\"" + std::string(400, '9') +
           "\" active-role=\"longA\"/><player player-number=\"-" + std::string(400, '9') +
           "\" active-role=\"longB\"/><player player-number=\"4294967298\" active-role=\"longC\"/>"
           "</role-mapping></kiv-formation>"},
      {"many players in a map",
       "<kiv-formation>" + role + home +
           repeat("<player active-role=\"longR\"><position x=\"1\" y=\"2\"/></player>", 20000) +
           "</position-map></kiv-formation>"},
      {"many zone items",
       "<kiv-formation>" + role + "<bisector-zone-map name=\"clearBallZones\"><player active-role=\"longR\">" +
           repeat("<item><zone><lower-left x=\"0\" y=\"0\"/><upper-right x=\"1\" y=\"1\"/></zone>"
                  "<left-position x=\"1\" y=\"1\"/><right-position x=\"1\" y=\"1\"/></item>",
                  5000) +
           "</player></bisector-zone-map></kiv-formation>"},
      {"deep nesting",
       "<kiv-formation>" + role + home + "<player active-role=\"longR\">" + repeat("<d>", 3000) +
           "<position x=\"1\" y=\"2\"/>" + repeat("</d>", 3000) + "</player></position-map></kiv-formation>"},
      {"many attention entries",
       "<kiv-formation>" + role + "<attention-map name=\"standard\"><player active-role=\"longR\">" +
           repeat("<attention-to active-role=\"longR\"/><attention-to active-role=\"longGhost\"/>", 3000) +
           "</player></attention-map></kiv-formation>"},
  };
  FormationFolder folder;
  for (OverlongCase const& c : cases) {
    folder.writePreprocessed("o.xml", c.text);
    for (bool validate : {false, true}) {
      ReadOutcome const read = readFormation("o.xml", folder.dir(), false, validate, true);
      expectOrderlyOutcome(read, std::string(c.label) + (validate ? " validated" : ""));
      // These texts name no schema, so with validation on either outcome is accepted. Without
      // validation they are well-formed and must be read without a throw, whatever their size.
      if (!validate) {
        EXPECT_EQ(read.thrown, "") << c.label << "\n" << read.err.substr(0, 2000);
      }
    }
  }
}

// Deterministic byte noise.
class Noise {
public:
  // The seed must not be zero: shifts and exclusive-ors of a zero state give zero again, and the
  // noise would be constant.
  explicit Noise(std::uint32_t seed) : state_(seed) {}
  std::uint32_t next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return state_;
  }

private:
  std::uint32_t state_;
};

TEST(FormationReadHostileInput, GarbledFiles) {
  std::string const text = renamedDefault("gbl");
  FormationFolder folder;
  // All rounds draw from this one generator, so adding or removing a draw changes the input of the
  // rounds after it.
  Noise noise(0x5eed1234u);
  for (int round = 0; round < 120; ++round) {
    std::string garbled = text;
    int const changes = 1 + static_cast<int>(noise.next() % 8);
    for (int i = 0; i < changes; ++i) {
      // Takes the current size, since an earlier gap may have shortened the text.
      std::size_t const at = noise.next() % garbled.size();
      switch (noise.next() % 4) {
        case 0: garbled[at] = static_cast<char>(noise.next() & 0xff); break;  // any byte
        // The literal's ninth character is the written zero byte, so indexes 0 to 8 cover eight
        // markup characters and a NUL.
        case 1: garbled[at] = "<>\"=/&!?\0"[noise.next() % 9]; break;        // markup
        case 2: garbled[at] = static_cast<char>('0' + noise.next() % 10); break;  // digits
        // Removes 1 to 40 bytes; erase stops at the end of the string if fewer are left.
        default: garbled.erase(at, 1 + noise.next() % 40); break;             // a gap
      }
    }
    std::string const label = "round " + std::to_string(round);
    folder.writePreprocessed("g.xml", garbled);
    // Even rounds validate and odd rounds do not, so damage meets both paths.
    expectOrderlyOutcome(readFormation("g.xml", folder.dir(), false, round % 2 == 0, true), label);
    folder.writeEncoded("g.xml", garbled);
    expectOrderlyOutcome(readFormation("g.xml", folder.dir(), true, false, false), label + " encoded");
  }
  // Encoded files of raw noise.
  for (int round = 0; round < 20; ++round) {
    // The length runs from 1 to 3000, odd values included, and the bytes need not form pairs at
    // all.
    std::string raw(1 + noise.next() % 3000, '\0');
    for (char& c : raw) c = static_cast<char>(noise.next() & 0xff);
    writeWholeFile(folder.ppDir() + "/r.xml.dat", raw);
    expectOrderlyOutcome(readFormation("r.xml", folder.dir(), true, false, false), "noise " + std::to_string(round));
  }
}

}  // namespace
