/*
 * Copies the source tree's data folders into a fresh directory under /tmp and loads one Formation
 * from that copy. Both accessors keep their result in a function static, so later calls return the
 * same object, and asking for the formation creates the directory first if needed. A failed step
 * in building the copy aborts the program.
 */
#include "bench/BenchFormation.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

namespace fs = std::filesystem;

// The plain files of data/<folder>, sub-folders included and pp/ left empty.
void copyDataFolder(fs::path const& root, std::string const& folder) {
  fs::path const source = fs::path(KIV_SOURCE_DIR) / "data" / folder;
  fs::create_directories(root / folder);
  for (auto it = fs::recursive_directory_iterator(source); it != fs::recursive_directory_iterator(); ++it) {
    fs::path const target = root / folder / fs::relative(it->path(), source);
    if (it->is_directory()) {
      fs::create_directories(target);
      if (it->path().filename() == "pp") it.disable_recursion_pending();
    } else if (!it->is_symlink() && it->is_regular_file()) {
      fs::copy_file(it->path(), target);
    }
  }
}

}  // namespace

std::string const& benchDataRoot() {
  static std::string root;
  if (!root.empty()) return root;
  char folder[] = "/tmp/kiv-bench-data-XXXXXX";
  if (mkdtemp(folder) == nullptr) std::abort();
  root = folder;
  // Constructed after root and therefore destroyed before it, so the path is still valid when the
  // destructor removes the tree.
  static struct Remover {
    ~Remover() {
      std::error_code ignored;
      fs::remove_all(root, ignored);
    }
  } remover;
  try {
    for (char const* name : {"schema", "formations", "behavior"}) copyDataFolder(root, name);
    fs::create_directories(root + "/formations/pp");
    fs::create_directories(root + "/behavior/pp");
  } catch (fs::filesystem_error const&) {
    std::abort();
  }
  std::string const resolver = std::string(KIV_SOURCE_DIR) + "/scripts/XInclude_resolver.sh";
  // symlink fails if the name is taken; copyDataFolder skips links, so one of this name in the
  // source does not collide.
  if (symlink(resolver.c_str(), (root + "/behavior/XInclude_resolver.sh").c_str()) != 0) std::abort();
  return root;
}

Formation const& benchShippedFormation() {
  static std::unique_ptr<Formation> formation;
  if (!formation) formation.reset(new Formation("default.xml", benchDataRoot() + "/formations", false, true, false));
  return *formation;
}
