// A plug-in built like the real ones: the player's symbols stay undefined here and
// are taken from the program that loads it. It reports the name maps it sees.
#include "analyzer/AnalyzerId.h"
#include "formation/DoubleTarget.h"
#include "formation/RoleType.h"
#include "formation/VectorTarget.h"
#include "player/EnumMap.h"

#include <cstddef>

extern "C" {

struct KivMapProbe {
  void const* vectorTargetMap;
  std::size_t vectorTargetCount;
  void const* doubleTargetMap;
  std::size_t doubleTargetCount;
  void const* analyzerIdMap;
  std::size_t analyzerIdCount;
  void const* roleTypeMap;
  std::size_t roleTypeCount;
  int markId;  // "MARK" looked up from inside the plug-in
};

void kivProbeMaps(KivMapProbe* probe) {
  auto const& vectorTargets = Target<Vector, VectorTargetId::TargetIdEnum>::theTargetIdMap;
  auto const& doubleTargets = Target<double, DoubleTargetId::TargetIdEnum>::theTargetIdMap;
  probe->vectorTargetMap = &vectorTargets;
  probe->vectorTargetCount = vectorTargets.size();
  probe->doubleTargetMap = &doubleTargets;
  probe->doubleTargetCount = doubleTargets.size();
  probe->analyzerIdMap = &AnalyzerId::theAnalyzerIdMap;
  probe->analyzerIdCount = AnalyzerId::theAnalyzerIdMap.size();
  probe->roleTypeMap = &RoleType::theRoleTypeMap;
  probe->roleTypeCount = RoleType::theRoleTypeMap.size();
  probe->markId = getEnumFromString(std::string("MARK"), vectorTargets, "XXX-TargetIdMap");
}
}
