// A result builder of archetyped data for a new result: its own editing
// model, its language, terminology, style and switches from the archetype
// settings. The data objects' observations write through one, and so does
// whoever writes a data model without a builder of the editing library's.
#pragma once

#include <functional>
#include <memory>

#include "archetype/archetype_collection.h"
#include "editing/editing_model.h"
#include "editing/hl7_result_builder.h"

namespace qv {

class TArchetypeResultWriter : public TebInterfacedObject, public IHL7ResultBuilder {
 public:
  // Settings from "ARCHETYPE_SETUP"; the model is prepared as a new result.
  explicit TArchetypeResultWriter(Ref<IArchetypeCollection> Collection = {});
  ~TArchetypeResultWriter() override;

  std::vector<std::string>& GetNotes() override { return notes_; }
  void NextObservationID(const Ref<IHL7CE>& CE) override;
  int32_t NextLineNumber() override { return line_++; }
  THl7Style GetHL7Style() override { return style_; }
  THL7EditingModelBase& GetEditingModel() override { return *model_; }
  std::string GetLanguage() override { return language_; }
  std::string GetTerminology() override { return terminology_; }
  bool GetUseArchetypeHash() override { return useHash_; }
  bool GetUseATCodes() override { return useATCodes_; }
  bool GetUseFullPath() override { return useFullPath_; }
  bool GetUseRPSegment() override { return useRP_; }

  void SetHL7Style(THl7Style Value) { style_ = Value; }
  void SetLanguage(std::string Value) { language_ = std::move(Value); }
  void SetTerminology(std::string Value) { terminology_ = std::move(Value); }
  void SetUseArchetypeHash(bool Value) { useHash_ = Value; }
  void SetUseATCodes(bool Value) { useATCodes_ = Value; }
  void SetUseFullPath(bool Value) { useFullPath_ = Value; }
  void SetUseRPSegment(bool Value) { useRP_ = Value; }
  const Ref<IArchetypeCollection>& GetCollection() const { return collection_; }

 private:
  Ref<IArchetypeCollection> collection_;
  std::unique_ptr<THL7EditingModel> model_;
  std::vector<std::string> notes_;
  int32_t line_ = 0;
  THl7Style style_ = hsQv;
  std::string language_ = "en", terminology_ = "SNOMED-CT";
  bool useHash_ = false, useATCodes_ = false, useFullPath_ = false, useRP_ = true;
};

// A new result builder for the collection (options as the data-entry form
// passes them). The editing library's builder replaces the stand-in above
// through SetResultBuilderFactory when it is there.
using TResultBuilderFactory = std::function<Ref<IHL7ResultBuilder>(const Ref<IArchetypeCollection>&, int32_t)>;
Ref<IHL7ResultBuilder> NewArchetypeResultBuilder(const Ref<IArchetypeCollection>& Collection, int32_t Options);
void SetResultBuilderFactory(TResultBuilderFactory Factory);

}  // namespace qv
