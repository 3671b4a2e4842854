// The observation-line classes behind IOBXHtmlLine, for the report and the
// embedded-data lines.
#pragma once

#include <string>
#include <vector>

#include "report/obx_html_line.h"
#include "report/obx_value_display.h"

namespace qv {

class TOBXHtmlLine : public TebInterfacedObject, public IOBXHtmlLine {
 public:
  TOBXHtmlLine(Ref<IOBX> observation, Ref<IMESSAGE_ORX> message, std::string rowClass);

  void Render(TStringBuffer& buffer, const TLineOptions& options, int32_t& index) override;
  bool TakeImage(int32_t k, std::string& name, const TReportImageList* list, TStreamRef& stream) override;
  bool IsCorrected() override { return Display.IsCorrected(); }
  bool IsAbnormal() override { return Display.IsAbnormal(); }

  bool ShowName = false;

 protected:
  // "modified" for a corrected result, "SUBID0".."SUBID4" for a highlighted
  // sub-identifier group, else the alternating class.
  std::string RowClass();
  // Right after the class attribute's closing quote, without a blank.
  std::string RowStyle();
  // The identifier's result key, form-encoded.
  std::string K();
  // The name cell with its code hint.
  std::string NameCell();
  std::string Units();
  // OBX-3's text.
  std::string Identifier();
  // A table cell's text, escaped. Qt lays a long text out in a narrow cell
  // in quadratic time: beyond kCellChars characters it is cut with a note,
  // and shown whole in a free-text row after the line (CutCellRows).
  static constexpr size_t kCellChars = 200;
  std::string CellText(const std::string& text);
  // The free-text rows of the cells this line cut, in the order cut; once.
  std::string CutCellRows();

  Ref<IOBX> Observation;
  Ref<IMESSAGE_ORX> ResultMessage;
  TOBXValueDisplay Display;
  std::string BaseRowClass;

 private:
  std::vector<std::string> cutCells_;
};

class TOBXHtmlLineFT : public TOBXHtmlLine {
 public:
  using TOBXHtmlLine::TOBXHtmlLine;
  static bool HandlesType(const std::string& key);
  void Render(TStringBuffer& buffer, const TLineOptions& options, int32_t& index) override;
  // Offers its text once per call, without looking at the list.
  bool TakeImage(int32_t k, std::string& name, const TReportImageList* list, TStreamRef& stream) override;
};

// The encapsulated-data, reference-pointer and waveform lines.
Ref<TOBXHtmlLine> MakeEDLine(const Ref<IOBX>& observation, const Ref<IMESSAGE_ORX>& message,
                             const std::string& rowClass);
Ref<TOBXHtmlLine> MakeRPLine(const Ref<IOBX>& observation, const Ref<IMESSAGE_ORX>& message,
                             const std::string& rowClass);
Ref<TOBXHtmlLine> MakeCDLine(const Ref<IOBX>& observation, const Ref<IMESSAGE_ORX>& message,
                             const std::string& rowClass);

// The first observation value; nothing for a value type without a value
// class.
Ref<IInterface> FirstOBXValue(const Ref<IOBX>& obx);

// The registrar's comment test (its "LOINC COMMENTS"); without the messaging
// client's registrar, a text or alternate text holding "COMMENT".
bool IsCommentCode(const Ref<IHL7CE>& code);

// An HTML observation made safe to show: formatting stays; scripts, style
// blocks, forms and their controls, embedded objects and frames, comments,
// event attributes and links that would start a page action are dropped.
// What it keeps cannot reach past it: its elements are balanced and nest a
// few levels at most, and nothing in it hides, places or floats itself, or
// lays the page's table out with numbers Qt cannot handle. One pass, linear.
std::string SanitiseReportHTML(std::string_view html);

}  // namespace qv
