// Behaviour files through the player's own reader (ZelBehavior), with or without
// the schema (first byte, bit 0) and plain or encoded as ".dat" (bit 1); the rest
// is the file. The reader ends the process on a basic option of an unknown type,
// as the player must not play without one of its options: inputs with a "type"
// value that names neither a basic option nor a condition are skipped, and so
// are entity references and markup declarations (a document type), which could
// spell one; comments are kept, as every shipped file has them.
#include "behavior/BasicOptionFactory.h"
#include "behavior/ConditionFactory.h"
#include "behavior/EncodedXMLFile.h"
#include "behavior/SchemaGrammarPool.h"
#include "behavior/ZelBehavior.h"
#include "formation/Formation.h"
#include "formation/FormationParser.h"
#include "fuzz/FuzzSupport.h"
#include "fuzz/PlayerSettings.h"
#include "fuzz/XmlFuzzSupport.h"
#include "worldmodel/WorldModel.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <regex>
#include <sstream>

namespace {

std::string folder;
Formation* formation = nullptr;
WorldModel* model = nullptr;

// "<!" other than the start of a comment: a document type or another declaration.
bool hasDeclaration(std::string const& text) {
  for (std::size_t at = text.find("<!"); at != std::string::npos; at = text.find("<!", at + 2)) {
    if (text.compare(at + 2, 2, "--") != 0) return true;
  }
  return false;
}

bool namesOnlyKnownTypes(std::string const& text) {
  if (text.find('&') != std::string::npos || hasDeclaration(text)) return false;
  // The attribute "type" itself, not one ending in it such as "role-type".
  static std::regex const typeValue(R"((?:^|[^\w.:-])type\s*=\s*("[^"]*"|'[^']*'))");
  for (std::sregex_iterator it(text.begin(), text.end(), typeValue), end; it != end; ++it) {
    std::string const quoted = (*it)[1].str();
    std::string const value = quoted.substr(1, quoted.size() - 2);
    if (BasicOptionFactory::instance()->creators.count(value) == 0 &&
        ConditionFactory::instance()->creators.count(value) == 0) {
      return false;
    }
  }
  return true;
}

std::string sourceFile(std::string const& relative) {
  std::ifstream in(std::string(KIV_SOURCE_DIR) + "/" + relative, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  silenceStandardStreams();
  PlayerSettings::startAsPlayerSeven();
  holdXercesWithoutNetwork();
  std::string const formations = dataFolderWithSchemas("formations");
  std::string const shipped = sourceFile("data/formations/default.xml");
  writeFile(formations + "/pp/default.xml.pp", shipped.data(), shipped.size());
  formation = new Formation("default.xml", formations, false, true, true);
  model = new WorldModel();
  model->setFormationPtr(formation);
  if (!model->init()) std::abort();
  folder = dataFolderWithSchemas("behavior");
  // The schema is parsed here, once, rather than within the first input's time limit.
  if (SchemaGrammarPool::forReaderFolder(folder, "zel-behavior.xsd") == nullptr) std::abort();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size) {
  if (size < 1) return 0;
  bool const validate = (data[0] & 1) != 0;
  bool const encoded = (data[0] & 2) != 0;
  std::string const text(reinterpret_cast<char const*>(data) + 1, size - 1);
  std::string const path = folder + (encoded ? "/pp/b.xml.dat" : "/pp/b.xml.pp");
  writeFile(path, text.data(), text.size());
  // What the reader will parse: the text up to its first zero byte after decoding.
  std::string const parsed = encoded ? decodeXMLFile(path).c_str() : text;
  if (!namesOnlyKnownTypes(parsed)) return 0;
  try {
    ZelBehavior behavior("b.xml", folder, *formation, *model, encoded, validate, true);
  } catch (char const*) {
  }
  return 0;
}
