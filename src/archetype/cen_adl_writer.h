#pragma once

// Writes an archetype as CEN ADL 1.2 text: header, concept, description,
// definition tree and ontology. The model is only read.

#include <filesystem>
#include <string>

#include "platform/interfaced.h"

namespace qv {

class TArchetype;
class TStream;

class IArchetypeToCENADL : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{8D9C1247-7BDA-479B-8FCE-6C3C5AB92861}"};
  virtual void WriteToStream(TArchetype* archetype, TStream& stream) = 0;
  // Replaces the file only once the whole text is on disk.
  virtual void WriteToFile(TArchetype* archetype, const std::filesystem::path& fileName) = 0;
  // The text WriteToStream writes.
  virtual std::string WriteToString(TArchetype* archetype) = 0;
};

Ref<IArchetypeToCENADL> CreateCENADLWriter();

}  // namespace qv
