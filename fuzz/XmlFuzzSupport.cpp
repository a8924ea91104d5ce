/*
 * Prepares Xerces and the files on disk for targets whose readers take XML by path.
 */
#include "fuzz/XmlFuzzSupport.h"

#include "fuzz/FuzzSupport.h"

#include <xercesc/util/PlatformUtils.hpp>
#include <xercesc/util/XMLNetAccessor.hpp>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

void holdXercesWithoutNetwork() {
  xercesc::XMLPlatformUtils::Initialize();
  // Initialize() has to come first, since it installs the accessor deleted here.
  delete xercesc::XMLPlatformUtils::fgNetAccessor;
  xercesc::XMLPlatformUtils::fgNetAccessor = nullptr;
}

std::string dataFolderWithSchemas(std::string const& name) {
  static ProcessTempDir const root;
  std::filesystem::path const folder = std::filesystem::path(root.path()) / name;
  std::filesystem::create_directories(folder / "pp");
  std::filesystem::path const schema = std::filesystem::path(root.path()) / "schema";
  // Later calls share the root and find the link already there; creating it again would throw.
  if (!std::filesystem::exists(schema)) {
    std::filesystem::create_directory_symlink(std::filesystem::path(KIV_SOURCE_DIR) / "data" / "schema", schema);
  }
  return folder.string();
}

void writeFile(std::string const& path, char const* data, std::size_t size) {
  FILE* file = std::fopen(path.c_str(), "wb");
  // fclose is checked too, because buffered bytes may fail to reach the file only then.
  if (file == nullptr || std::fwrite(data, 1, size, file) != size || std::fclose(file) != 0) {
    std::perror(path.c_str());
    std::abort();
  }
}
