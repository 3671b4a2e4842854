// The smallest result builder the panels write through: a new result over
// its own editing model, its settings read from the archetype setup when it
// is made.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "archetype/archetype_collection.h"
#include "editing/editing_model.h"
#include "editing/hl7_result_builder.h"

namespace qv {

class TPanelResultBuilder : public TebInterfacedObject, public virtual IHL7ResultBuilder {
 public:
  // Kind 0, a new result, is the only kind the panels make.
  TPanelResultBuilder(const Ref<IArchetypeCollection>& collection, int32_t options, int32_t kind = 0);

  std::vector<std::string>& GetNotes() override { return notes_; }
  THL7EditingModel& GetEditingModel() override { return *model_; }
  std::string GetLanguage() override { return language_; }
  std::string GetTerminology() override { return terminology_; }
  bool GetUseArchetypeHash() override { return useHash_; }
  bool GetUseATCodes() override { return useATCodes_; }
  bool GetUseFullPath() override { return useFullPath_; }
  bool GetUseRPSegment() override { return useRP_; }
  THl7Style GetHL7Style() override { return style_; }
  int32_t NextLineNumber() override { return line_++; }
  void NextObservationID(const Ref<IHL7CE>& ce) override;

  // Tests and hosts change what the setup gave.
  void SetLanguage(std::string value) { language_ = std::move(value); }
  void SetTerminology(std::string value) { terminology_ = std::move(value); }
  void SetUseArchetypeHash(bool value) { useHash_ = value; }
  void SetUseATCodes(bool value) { useATCodes_ = value; }
  void SetUseFullPath(bool value) { useFullPath_ = value; }
  void SetUseRPSegment(bool value) { useRP_ = value; }
  void SetHL7Style(THl7Style value) { style_ = value; }
  const Ref<IArchetypeCollection>& GetCollection() const { return collection_; }
  int32_t GetOptions() const { return options_; }

 private:
  Ref<IArchetypeCollection> collection_;
  int32_t options_;
  std::unique_ptr<THL7EditingModel> model_;
  std::vector<std::string> notes_;
  std::string language_ = "en", terminology_ = "SNOMED-CT";
  bool useHash_ = false, useATCodes_ = false, useFullPath_ = false, useRP_ = true;
  THl7Style style_ = hsQv;
  int32_t line_ = 0;
};

}  // namespace qv
