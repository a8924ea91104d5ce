// Formation files through the player's own reader, with or without the schema
// (first byte, bit 0) and plain or encoded as ".dat" (bit 1); the rest is the file.
// A formation that was read is asked for every player's role, behaviour and
// attention list.
#include "behavior/SchemaGrammarPool.h"
#include "formation/Formation.h"
#include "formation/FormationParser.h"
#include "fuzz/FuzzSupport.h"
#include "fuzz/PlayerSettings.h"
#include "fuzz/XmlFuzzSupport.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace {
std::string folder;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  silenceStandardStreams();
  PlayerSettings::startAsPlayerSeven();
  holdXercesWithoutNetwork();
  folder = dataFolderWithSchemas("formations");
  // The schema is parsed here, once, rather than within the first input's time limit.
  if (SchemaGrammarPool::forReaderFolder(folder, "kiv-formation.xsd") == nullptr) std::abort();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size) {
  if (size < 1) return 0;
  bool const validate = (data[0] & 1) != 0;
  bool const encoded = (data[0] & 2) != 0;
  char const* text = reinterpret_cast<char const*>(data) + 1;
  writeFile(folder + (encoded ? "/pp/f.xml.dat" : "/pp/f.xml.pp"), text, size - 1);
  std::unique_ptr<Formation> formation;
  try {
    formation = std::make_unique<Formation>("f.xml", folder, encoded, validate, true);
  } catch (char const*) {
  }
  if (formation != nullptr) {
    for (int id = TEAMMATE_1; id <= TEAMMATE_11; ++id) {
      PLAYER_ID const player = static_cast<PLAYER_ID>(id);
      formation->getRoleType(player);
      formation->getBehaviorFile(player);
      formation->getAttentionList(player);
    }
  }
  FormationParser::playerMap.clear();
  return 0;
}
