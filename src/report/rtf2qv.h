// An RTF report read once into HL7 formatted text (lines ended by CR LF,
// character 2 bold on, 3 bold off), laid out as fixed-width text, with what
// the document carries besides: its fields, its properties (the information
// block's title and author, user properties, and HL7 segments written as
// annotations: M_PID, M_PID_1, ...) and its tables as data tables.
//
//   TRTF2Qv reader;
//   std::string text = reader.Convert(rtf);
//   std::string pid = reader.GetProperty("M_PID");
//
// Callers that only want the text use RTFToText.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "hl7/hl7_segments.h"
#include "report/data_table.h"
#include "report/rtf_field.h"
#include "report/rtf_reader.h"
#include "report/rtf_section_list.h"
#include "report/rtf_tab_manager.h"

namespace qv {

class TRTF2Qv : public TebRTFReader {
 public:
  TRTF2Qv();
  ~TRTF2Qv() override;

  std::string Convert(const std::string& rtf);

  // Empty when absent; names compared without regard to case.
  std::string GetProperty(const std::string& name) const;
  bool HasProperty(const std::string& name) const;
  // name=value, in the order first set.
  std::vector<std::string> GetProperties() const;

  int32_t TableCount();
  Ref<IDataTable> GetTable(int32_t index);

  int32_t FieldCount() const { return static_cast<int32_t>(Fields.size()); }
  Ref<IRTFField> GetField(int32_t index) const { return Fields.at(static_cast<size_t>(index)); }
  // The result of the first field named exactly the upper-cased name.
  std::string FieldValueByName(const std::string& name);
  // A merge field of a letter template's patient block is present.
  bool HasPatientFields() const;
  // Sets the patient's name, birth date and address from the merge fields
  // that exist; fields the document lacks are left as they were.
  void FillPID(const Ref<IPID>& pid);

  // Paragraphs laid out at 80 columns instead of never wrapped.
  bool WrapLines = false;

 protected:
  void DoAnyText(const std::string& text, int32_t kind) override;
  bool HandleControlWord(const std::string& word, const std::string& parameter) override;
  void CharStateChanged(const TebRTFCharState& oldState, const TebRTFCharState& newState) override;
  void DoText(const std::string& text, int32_t kind) override;
  void GroupOpen() override;
  void DoSkippedText(const std::string& text, int32_t kind) override;
  void DoSkippedControlWord(const std::string& word, const std::string& parameter) override;
  void SkipChanged(bool skipping) override;
  void GroupClosed(int32_t newDepth) override;

 private:
  int32_t LineWidth() const;
  void NewParagraph();
  // The current item into the section list.
  void Commit();
  void SetProperty(const std::string& name, const std::string& value);
  void AppendProperty(const std::string& name, const std::string& text);
  // The annotation line gathered so far becomes a segment property.
  void EndSegmentLine();
  void StoreSegment(const std::string& line);
  bool HasTables() const;

  TRTFSectionList Sections;
  std::unique_ptr<TRTFSectionItem> CurrentItem;
  uint8_t Align = 0;
  Ref<IRTFField> CurrentField;
  Ref<ITabManager> Tabs;
  std::vector<Ref<IRTFField>> Fields;
  bool InTable = false;
  std::vector<std::pair<std::string, std::string>> Properties;
  std::string PropertyName;
  int32_t InfoState = 0;
  std::string SegmentName;
  int32_t SegmentCounter = 0;
  // A property value read in several chunks (the reader cuts text at 512
  // characters) is one value: the name of the value still open.
  std::string OpenValue;
  std::string SegmentLine;
  std::vector<Ref<IDataTable>> Tables;
  bool TablesBuilt = false;
};

// The report text of an RTF text; Wrap lays paragraphs out at 80 columns.
std::string RTFToText(const std::string& rtf, bool wrap);
std::string RTFToTextWrapped(const std::string& rtf);
std::string StripBoldMarkers(const std::string& text);

}  // namespace qv
