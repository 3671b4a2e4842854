// The code sets: small fixed hierarchies of SNOMED CT concepts (occupations,
// relatives, severities, courses ...), each an HL7 message of ZTV segments
// (one a concept, depth first; see hl7types/hl7_ztv_tree.h). Their content
// is SNOMED CT, so the program carries none: each is read from its file in
// the SNOMED table folder, where the terminology tools write them.
//
//   std::string text = ReadSnomedCodeSet("Velocities");   // "272147009.snomed"
//   TCETreeStore tree; tree.Load(text, "");
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "framework/binary_file.h"

namespace qv {

struct TSnomedCodeSet {
  const char* Name;      // "Velocities"
  const char* FileName;  // "272147009.snomed"
  const char* RootCode;  // "272147009"
};

// The ten code sets, in the order the program lists them.
const std::vector<TSnomedCodeSet>& SnomedCodeSets();

// The module of the code sets: one binary file a set, named "bf" and the
// set's name, whose data is the set's file in Folder (empty when missing).
class TdmSnomed {
 public:
  // The SNOMED table folder of the process configuration when empty.
  explicit TdmSnomed(std::string Folder = {});
  // The component "bf" + name (without regard to case), its file read on
  // first use; null for a name that is not a code set.
  TebBinaryFile* FindComponent(const std::string& Name);

 private:
  std::string FFolder;
  std::vector<std::unique_ptr<TebBinaryFile>> FFiles;
};

// The text of the named code set; empty for an unknown name or a set whose
// file is missing or cannot be read.
std::string ReadSnomedCodeSet(const std::string& Name);

}  // namespace qv
