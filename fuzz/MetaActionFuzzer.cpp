// Meta-action files: MetaAction::readMetaActionFile on a file in memory; every
// action read is applied to the start situation of a started world model.
#include "fuzz/FuzzSupport.h"
#include "fuzz/PlayerSettings.h"
#include "plugins/learning/MetaAction.h"
#include "server/Action.h"
#include "worldmodel/WorldModel.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {
MemoryFile* file = nullptr;
WorldModel* model = nullptr;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  silenceStandardStreams();
  PlayerSettings::startAsPlayerSeven();
  file = new MemoryFile();
  model = new WorldModel();
  if (!model->init()) std::abort();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size) {
  file->write(data, size);
  for (MetaAction const* action : MetaAction::readMetaActionFile(file->path())) {
    Situation situation = model->situation();
    action->calculateAction(situation);
    action->calculateSituation(situation);
    delete action;
  }
  return 0;
}
