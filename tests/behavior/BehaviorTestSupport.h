#ifndef KIV_TESTS_BEHAVIOR_BEHAVIORTESTSUPPORT_H
#define KIV_TESTS_BEHAVIOR_BEHAVIORTESTSUPPORT_H

#include "behavior/ZelBehavior.h"
#include "support/TempDir.h"
#include "support/player/ShippedFormation.h"
#include "support/player/StartedWorldModel.h"

#include <memory>
#include <string>

// Player number 7 in Log (error lines) and in Configuration (file names).
void useTestPlayerNumber();

// Path and content of a file below tests/behavior/data/.
std::string behaviorFixturePath(std::string const& relative);
std::string behaviorFixture(std::string const& relative);

// A behaviour directory D = <temporary root>/behavior with the resolver link
// and the schema at <root>/schema, where files in D/pp find it.
class BehaviorDir {
public:
  BehaviorDir();
  std::string const& path() const { return dir_; }
  std::string const& root() const { return temp_.path(); }
  // Copies tests/behavior/data/<relative> to D/<relative>; returns the path.
  std::string addFixture(std::string const& relative) const;
  // Writes text to D/<relative>; returns the path.
  std::string write(std::string const& relative, std::string const& text) const;
  std::string read(std::string const& relative) const { return temp_.read("behavior/" + relative); }
  bool exists(std::string const& relative) const { return temp_.exists("behavior/" + relative); }

private:
  TempDir temp_;
  std::string dir_;
};

// What one construction of a ZelBehavior left: the engine (null when the read
// threw), the thrown text and what was written to stdout and stderr.
struct ReadOutcome {
  std::unique_ptr<ZelBehavior> behavior;
  bool threw = false;
  std::string thrown;
  std::string out;
  std::string err;
};

ReadOutcome readBehavior(std::string const& file, std::string const& dir, bool useDatFiles = false,
                         bool validateFiles = true, bool skipPP = false);

// The first option named `name` in the tree of root (root included, depth first); null if none.
Option* findOption(Option* root, std::string const& name);

#endif
