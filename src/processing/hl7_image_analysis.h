// Where the images of a result are: the first run of image observations in
// an order group, each image an optional title observation, the image
// observation and an optional comment observation, told apart by OBX-3
// identifier and coding system ("Qv_IMAGE_TITLE^L", "Qv_IMAGE^L",
// "Qv_IMAGE_COMMENT^L").
//
//   Ref<IHL7ImageAnalysis> a = CreateImageAnalysis();
//   if (a->AnalyseResult(orx))
//     for (int32_t i = 0; i < a->GetImageCount(); ++i) { a->SetImageIndex(i); a->GetImageOBXIndex(); }
//
// Indexes are observation positions in the order group, -1 for none.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "hl7/hl7_msg_intf.h"
#include "hl7/structure_node.h"

namespace qv {

class IHL7ImageAnalysis : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{3416083A-8726-478B-8F8C-3382BB054308}"};
  virtual int32_t GetLastIndex() = 0;
  virtual int32_t GetCommentIndex() = 0;
  // The current order group of Result; true when it holds a run.
  virtual bool AnalyseResult(const Ref<IMESSAGE_ORX>& Result) = 0;
  // The first order group of each message in turn, until one holds a run.
  virtual bool AnalyseText(const std::string& Text) = 0;
  virtual int32_t GetImageIndex() = 0;
  virtual int32_t GetFirstIndex() = 0;
  virtual int32_t GetImageCount() = 0;
  virtual int32_t GetImageOBXIndex() = 0;
  // Not checked: past the images the look-ups answer -1.
  virtual void SetImageIndex(int32_t Index) = 0;
  // Entries of identifier "^" coding system, one per observation.
  virtual bool AnalyseList(const std::vector<std::string>& Identifiers) = 0;
  virtual int32_t GetTitleIndex() = 0;
};

class THL7ImageAnalysis : public TebInterfacedObject, public IHL7ImageAnalysis {
 public:
  THL7ImageAnalysis();
  ~THL7ImageAnalysis() override;

  int32_t GetLastIndex() override { return FLastIndex; }
  int32_t GetCommentIndex() override { return PartIndex("Qv_IMAGE_COMMENT^L"); }
  bool AnalyseResult(const Ref<IMESSAGE_ORX>& Result) override;
  bool AnalyseText(const std::string& Text) override;
  int32_t GetImageIndex() override { return FImageIndex; }
  int32_t GetFirstIndex() override { return FFirstIndex; }
  int32_t GetImageCount() override { return FStructure->HL7SegmentCount("IMAGES"); }
  int32_t GetImageOBXIndex() override { return PartIndex("Qv_IMAGE^L"); }
  void SetImageIndex(int32_t Index) override { FImageIndex = Index; }
  bool AnalyseList(const std::vector<std::string>& Identifiers) override;
  int32_t GetTitleIndex() override { return PartIndex("Qv_IMAGE_TITLE^L"); }

 private:
  void Reset();
  bool Match();
  int32_t PartIndex(const std::string& Part) const;

  int32_t FLastIndex = -1;
  int32_t FImageIndex = 0;
  std::vector<std::string> FIdentifiers;
  std::unique_ptr<TRootNode> FStructure;
  int32_t FFirstIndex = -1;
};

Ref<IHL7ImageAnalysis> CreateImageAnalysis();

}  // namespace qv
