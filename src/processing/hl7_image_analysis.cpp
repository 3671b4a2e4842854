/*
 * Finds the first run of image observations by turning each OBX-3 into an "identifier^coding
 * system" string and parsing the image structure against that list. The structure that matched is
 * kept, and the later count and index look-ups read from it, so an analysis has to run first.
 */
#include "processing/hl7_image_analysis.h"

#include "processing/orx_handler.h"

namespace qv {

THL7ImageAnalysis::THL7ImageAnalysis() : FStructure(CreateImageListStructure()) {}
THL7ImageAnalysis::~THL7ImageAnalysis() = default;

Ref<IHL7ImageAnalysis> CreateImageAnalysis() { return MakeRef<THL7ImageAnalysis>(); }

void THL7ImageAnalysis::Reset() {
  FFirstIndex = -1;
  FLastIndex = -1;
  FIdentifiers.clear();
  // The last analysis's images are not this one's.
  FStructure = CreateImageListStructure();
}

// Tries each start position until the parse moves p forward. With i = 2 and p ending at 5, the run
// is 2 to 4.
bool THL7ImageAnalysis::Match() {
  const int32_t count = static_cast<int32_t>(FIdentifiers.size());
  for (int32_t i = 0; i < count; ++i) {
    int32_t p = i;
    FStructure->ParseSegmentList(FIdentifiers, p, 0, "", nullptr);
    if (p > i) {
      FFirstIndex = i;
      FLastIndex = p - 1;
      return true;
    }
  }
  FStructure = CreateImageListStructure();
  return false;
}

bool THL7ImageAnalysis::AnalyseResult(const Ref<IMESSAGE_ORX>& Result) {
  Reset();
  const int32_t count = Result->GetOBXCount();
  for (int32_t k = 0; k < count; ++k) {
    Result->SetOBXIndex(k);
    Ref<IHL7CE> id = Result->GetOBX()->GetObservation_Identifier();
    // An observation without an identifier still adds "^", so list positions stay equal to OBX
    // indexes.
    FIdentifiers.push_back(id ? id->GetIdentifier() + "^" + id->GetNameOfCodingSystem() : std::string("^"));
  }
  return Match();
}

bool THL7ImageAnalysis::AnalyseList(const std::vector<std::string>& Identifiers) {
  Reset();
  FIdentifiers = Identifiers;
  return Match();
}

bool THL7ImageAnalysis::AnalyseText(const std::string& Text) {
  Ref<IORXHandler> handler = CreateORXHandler(Text);
  for (int32_t i = 0, n = handler->GetMessageCount(); i < n; ++i)
    if (AnalyseResult(handler->SelectResult(i, 0, 0))) return true;
  return false;
}

int32_t THL7ImageAnalysis::PartIndex(const std::string& Part) const {
  // With image index 1 the path starts "IMAGES=1,".
  return FStructure->HL7SegmentIndex("IMAGES=" + std::to_string(FImageIndex) + "," + Part);
}

}  // namespace qv
