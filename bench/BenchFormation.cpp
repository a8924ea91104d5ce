#include "bench/BenchFormation.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <sys/stat.h>

namespace {

bool copyFile(std::string const& from, std::string const& to) {
  std::ifstream in(from, std::ios::binary);
  std::ofstream out(to, std::ios::binary);
  out << in.rdbuf();
  return in.good() && out.good();
}

}  // namespace

// The reader writes its preprocessed file next to the formation, hence the copy.
Formation const& benchShippedFormation() {
  static std::unique_ptr<Formation> formation;
  if (formation) return *formation;
  char folder[] = "/tmp/kiv-bench-formation-XXXXXX";
  if (mkdtemp(folder) == nullptr) std::abort();
  std::string const base(folder);
  static struct Remover {
    std::string path;
    ~Remover() {
      std::error_code ignored;
      std::filesystem::remove_all(path, ignored);
    }
  } remover{base};
  std::string const formations = base + "/formations";
  if (mkdir((base + "/schema").c_str(), 0700) != 0 || mkdir(formations.c_str(), 0700) != 0 ||
      mkdir((formations + "/pp").c_str(), 0700) != 0)
    std::abort();
  if (!copyFile(std::string(KIV_SOURCE_DIR) + "/data/schema/kiv-formation.xsd", base + "/schema/kiv-formation.xsd") ||
      !copyFile(std::string(KIV_SOURCE_DIR) + "/data/formations/default.xml", formations + "/default.xml"))
    std::abort();
  formation.reset(new Formation("default.xml", formations, false, true, false));
  return *formation;
}
