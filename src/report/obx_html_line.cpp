// Observation lines: one class per kind of value, picked by value type.
#include "report/obx_html_line.h"

#include <mutex>

#include "config/framework_config.h"
#include "hl7/hl7_registrar.h"
#include "hl7/hl7_routines.h"
#include "messaging/hl7_registrar.h"
#include "platform/text_case.h"
#include "report/html_text.h"
#include "report/obx_html_line_kinds.h"
#include "util/encoders.h"
#include "util/http_get.h"
#include "util/utf8_text.h"

namespace qv {

bool ReportImageListHolds(const TReportImageList& list, std::string_view name) {
  for (const TReportImage& image : list)
    if (image.Name == name) return true;
  return false;
}

// Asks the line for image 0, 1, 2 and so on until it answers false, so an implementation of
// TakeImage has to refuse at some index. The list gathered so far is passed along for the line to
// consult.
void CollectLineImages(IOBXHtmlLine& line, TReportImageList* list) {
  if (!list) return;
  std::string name;
  TStreamRef stream;
  for (int32_t k = 0; line.TakeImage(k, name, list, stream); ++k) {
    list->push_back({name, stream});
    // Cleared so that the next call does not start with the previous image's name and stream.
    name.clear();
    stream = nullptr;
  }
}

// Takes one observation through its whole course: pick the line class, write the rows, gather the
// images, report the flags. A null image list skips the gathering.
TLineFlags RenderOBXLine(TStringBuffer& buffer, const Ref<IMESSAGE_ORX>& message, const Ref<IOBX>& observation,
                         const std::string& rowClass, bool showName, const TLineOptions& options, int32_t& index,
                         TReportImageList* images) {
  Ref<IOBXHtmlLine> line;
  CreateOBXHtmlLine(ValueTypeReadAs(observation->GetValue_Type()), rowClass, showName, line, message, observation);
  line->Render(buffer, options, index);
  CollectLineImages(*line, images);
  return {line->IsCorrected(), line->IsAbnormal()};
}

// The html goes in as it stands, so message text must have been through TextToHTML first. The span
// of 5 matches the table's columns: name, value, units, range and flags.
std::string FreeTextRow(const std::string& rowClass, const std::string& html) {
  return "<tr class=\"" + rowClass + "\"><td colspan=\"5\" class=\"freeText\">" + html + "</td></tr>";
}

void WriteReportHTMLRow(TStringBuffer& buffer, const std::string& rowClass, std::string_view html) {
  buffer.AppendLine("<tr class=\"" + rowClass + "\">");
  buffer.Append("<td colspan=\"5\">" + SanitiseReportHTML(html) + "</td>");
  buffer.AppendLine("</tr>");
}

// A status without a remark, such as "F", gives an empty string. Deleted results are marked only
// for callers that ask for it.
std::string ResultStatusSuffix(std::string_view status, bool withDeleted) {
  if (SameText(status, "C")) return "  (Result has been updated since first viewed)";
  if (SameText(status, "P")) return "  (Provisional result)";
  if (SameText(status, "R")) return "  (Not yet verified)";
  if (SameText(status, "X")) return "  (Order cancelled)";
  if (withDeleted && SameText(status, "D")) return "  (Deleted)";
  return {};
}

// Identifier "FBC" of coding system "L" gives the link target "hint=ID:+FBC^L". The suffix is not
// escaped here, so it must be fit for HTML already.
std::string OrderHeadingRow(const Ref<IOBR>& obr, const std::string& suffix) {
  const Ref<IHL7CE> service = obr->GetUniversal_Service_ID();
  return "<tr><td colspan=\"5\" class=\"resultsHeader\">" + TextToHTML(service->GetText()) + suffix +
         "<a href=\"hint=ID:+" + TextToHTML(service->GetIdentifier() + "^" + service->GetNameOfCodingSystem()) +
         "\" class=\"ReportTitle\">&#149;</a></td></tr>";
}

void TLineOptions::Set(const std::string& name, const std::string& value) {
  // Names match without regard to case, and a later value replaces the earlier one, so setting a
  // name twice leaves one entry with its first spelling.
  for (auto& item : items_)
    if (SameText(item.first, name)) {
      item.second = value;
      return;
    }
  items_.emplace_back(name, value);
}

bool TLineOptions::Has(std::string_view name) const {
  for (const auto& item : items_)
    if (SameText(item.first, name)) return true;
  return false;
}

// An absent option and one set to an empty value both give an empty string; Has tells them apart.
std::string TLineOptions::Value(std::string_view name) const {
  for (const auto& item : items_)
    if (SameText(item.first, name)) return item.second;
  return {};
}

bool TLineOptions::Boolean(std::string_view name, bool def) const {
  // The default counts only when the option is absent. One set to "yes" or "1" is false, even with
  // a default of true.
  if (!Has(name)) return def;
  return SameText(Value(name), "true");
}

// ---------------------------------------------------------------------------

TOBXHtmlLine::TOBXHtmlLine(Ref<IOBX> observation, Ref<IMESSAGE_ORX> message, std::string rowClass)
    : Observation(std::move(observation)),
      ResultMessage(std::move(message)),
      Display(Observation),
      BaseRowClass(std::move(rowClass)) {}

// The plain layout for types without a class of their own: the value fills the four columns beside
// the name, or all five when there is no name.
void TOBXHtmlLine::Render(TStringBuffer& buffer, const TLineOptions&, int32_t&) {
  const std::string N = Display.GetNameHTML(ShowName);
  buffer.Append("<tr class=\"" + RowClass() + "\"" + RowStyle() + ">");
  if (!N.empty()) {
    buffer.Append(NameCell());
    buffer.AppendLine("");
    buffer.Append("<td colspan=\"4\"");
  } else {
    // GetCellOpen gives a cell's opening tag without its closing bracket, so that attributes can
    // follow; the bracket comes with the value below.
    buffer.Append(Display.GetCellOpen());
    buffer.Append(" colspan=\"5\"");
  }
  buffer.Append(">" + CellText(Display.GetValueText()) + "</td></tr>");
  // Must follow the end of the row, since it writes whole rows, and must follow the CellText calls
  // that collect what they hold.
  buffer.Append(CutCellRows());
}

// Shortens a long text for its cell and puts the full text aside in cutCells_ for CutCellRows.
// Each call on a long text adds another entry, so a cell's text should pass through here once per
// row.
std::string TOBXHtmlLine::CellText(const std::string& text) {
  // A text has no more characters than bytes, so the byte test spares the count for short ones.
  if (text.size() <= kCellChars || CharCount(text) <= kCellChars) return TextToHTML(text);
  // Finds the byte offset after kCellChars whole characters. With a limit of 3, the UTF-8 text
  // "añbc" would be cut at byte 4, after the "b". The cut is made in the raw text, before
  // escaping, so it cannot split an entity.
  size_t end = 0;
  for (size_t n = 0; n < kCellChars; ++n) end += CharLengthAt(text, end);
  cutCells_.push_back(TextToHTML(text));
  return TextToHTML(std::string_view(text).substr(0, end)) + "&hellip; (in full below)";
}

std::string TOBXHtmlLine::CutCellRows() {
  std::string rows;
  for (const std::string& html : cutCells_) rows += FreeTextRow(RowClass(), html);
  // Emptied so that rendering the same line again does not repeat these rows.
  cutCells_.clear();
  return rows;
}

bool TOBXHtmlLine::TakeImage(int32_t, std::string&, const TReportImageList*, TStreamRef&) { return false; }

std::string TOBXHtmlLine::RowClass() {
  std::string result = Display.IsCorrected() ? "modified" : BaseRowClass;
  const std::string sub = Observation->GetObservation_SubID();
  // Sub-ID "3" gives class "SUBID3", which replaces even "modified"; "3.1" and "5" leave the class
  // as it was. The configuration is consulted only once the sub-ID qualifies.
  if (!sub.empty() && sub.find('.') == std::string::npos && sub[0] >= '0' && sub[0] <= '4' &&
      GetFrameworkConfig()->GetHTMLConfig()->GetHighlightSubID())
    result = std::string("SUBID") + sub[0];
  return result;
}

// NameCell repeats this style on its link, because browsers give links a colour of their own and
// the row's red would not reach the name.
std::string TOBXHtmlLine::RowStyle() {
  return Display.IsAbnormal() ? "style= \"color:red; font-weight:bold;\"" : std::string();
}

// Encoded because the key is placed inside a link's address.
std::string TOBXHtmlLine::K() { return FormEncode(CEResultKey(Observation->GetObservation_Identifier())); }

std::string TOBXHtmlLine::NameCell() {
  // This is markup, which may be longer than the name it shows. Its length only decides whether
  // CellText looks at the raw name, which it then measures itself. A name cut there is put aside
  // too, so CutCellRows has to come after this call.
  std::string name = Display.GetNameHTML(ShowName);
  // The name shown is OBX-3's text: held to a cell as the values are.
  if (name.size() > kCellChars && name != "&nbsp;") name = CellText(Identifier());
  return Display.GetCellOpen() + "><a href=\"hint=CODE:+" + K() + "\" class=\"hint\" " + RowStyle() + ">" +
         NbspIfBlank(name) + "</a></td>";
}

std::string TOBXHtmlLine::Units() {
  Ref<IHL7CE> units = Observation->GetUnits();
  // An observation without units gives an empty string, which callers turn into a blank cell or
  // leave out.
  return units ? units->GetIdentifier() : std::string();
}

// The text of the identifier, not its code.
std::string TOBXHtmlLine::Identifier() { return Observation->GetObservation_Identifier()->GetText(); }

// ---------------------------------------------------------------------------

namespace {

// The full five-column row: name, value, units, range and flags. Missing values still get a cell,
// holding "&nbsp;", so the columns stay aligned.
class TOBXHtmlLineNM : public TOBXHtmlLine {
 public:
  using TOBXHtmlLine::TOBXHtmlLine;
  static bool HandlesType(const std::string& key) {
    // The blank before and the bar after make this a whole-word search: "ST" is not found inside "
    // STE|". An empty key becomes " |", which is in the list. TXE and STE are keys that
    // CreateOBXHtmlLine builds.
    return std::string_view(" SN| NM| TM| DT| TS| \"\"| | TXE| STE|").find(" " + key + "|") != std::string_view::npos;
  }
  void Render(TStringBuffer& b, const TLineOptions&, int32_t&) override {
    b.AppendLine("<tr class=\"" + RowClass() + "\"" + RowStyle() + ">");
    b.AppendLine(NameCell());
    b.AppendLine(" <td align=\"left\">" + NbspIfBlank(CellText(Display.GetValueText())) + "</td>");
    b.AppendLine(" <td>" + NbspIfBlank(CellText(Units())) + "</td>");
    b.AppendLine(" <td>" + NbspIfBlank(CellText(Observation->GetReferences_Range())) + "</td>");
    b.AppendLine("  <td>" + NbspIfBlank(CellText(Display.GetAbnormalFlagsText())) + "</td>");
    b.AppendLine("</tr>");
    b.Append(CutCellRows());
  }
};

class TOBXHtmlLineSTWithDate : public TOBXHtmlLine {
 public:
  using TOBXHtmlLine::TOBXHtmlLine;
  static bool HandlesType(const std::string& key) { return key == "STDATE" || key == "ST"; }
  void Render(TStringBuffer& b, const TLineOptions&, int32_t&) override {
    const std::string U = Units(), R = Observation->GetReferences_Range(), F = Display.GetAbnormalFlagsText();
    // The value takes over the columns of missing units, range and flags, and gives one back to
    // the name. With a name and only units, the span is 1 + 0 + 1 + 1 = 3, then 2: name 1, value
    // 2, date 1 and units 1 fill five columns.
    int span = 1 + (U.empty() ? 1 : 0) + (R.empty() ? 1 : 0) + (F.empty() ? 1 : 0);
    b.AppendLine("<tr class=\"" + RowClass() + "\"" + RowStyle() + ">");
    if (!Display.GetNameHTML(ShowName).empty()) {
      // The value keeps at least one column.
      if (span > 1) --span;
      b.Append(NameCell());
    }
    b.AppendLine(" <td align=\"left\" colspan=\"" + std::to_string(span) + "\">" +
                 NbspIfBlank(CellText(Display.GetValueText())) + "</td><td align=\"left\">" +
                 NbspIfBlank(TextToHTML(Display.GetObservationDateText())) + "</td>");
    if (!U.empty()) b.AppendLine(" <td>" + NbspIfBlank(CellText(U)) + "</td>");
    if (!R.empty()) b.AppendLine(" <td>" + NbspIfBlank(CellText(R)) + "</td>");
    if (!F.empty()) b.AppendLine("  <td>" + NbspIfBlank(CellText(F)) + "</td>");
    b.AppendLine("</tr>");
    b.Append(CutCellRows());
  }
};

class TOBXHtmlLineCE : public TOBXHtmlLine {
 public:
  using TOBXHtmlLine::TOBXHtmlLine;
  static bool HandlesType(const std::string& key) { return key == "CE"; }
  // Three layouts fill the first two columns: name and value with the date joined on, value and
  // date apart, or the value across both. Units, range and flags follow as three cells in each
  // case.
  void Render(TStringBuffer& b, const TLineOptions&, int32_t&) override {
    const std::string A = Display.GetRowClass(), V = Display.GetValueText();
    const bool dated = !Observation->GetDate_Of_Observation().empty();
    b.AppendLine("<tr class=\"" + RowClass() + "\" " + RowStyle() + ">");
    if (!Display.GetNameHTML(ShowName).empty()) {
      b.AppendLine(NameCell());
      // Escaped here too: the value is message text.
      const std::string shown = dated ? V + " - " + Display.GetObservationDateText() : V;
      b.AppendLine(" <td align=\"left\"" + A + ">" + NbspIfBlank(CellText(shown)) + "</td>");
    } else if (dated) {
      b.AppendLine(" <td align=\"left\"" + A + ">" + NbspIfBlank(CellText(V)) + "</td>");
      b.Append("<td align=\"left\"" + A + ">" + NbspIfBlank(TextToHTML(Display.GetObservationDateText())) + "</td>");
    } else {
      b.AppendLine(" <td colspan=\"2\" align=\"left\"" + A + ">" + NbspIfBlank(CellText(V)) + "</td>");
    }
    const std::string U = Units();
    // Without units the column is not left blank: it carries a bullet whose link holds the encoded
    // code text.
    if (!U.empty())
      b.AppendLine("<td>" + NbspIfBlank(CellText(U)) + "</td>");
    else
      b.AppendLine("<td><a href=\"Hint=" + FormEncode(Display.GetCECodeText()) + "\">&#149;</a></td>");
    b.AppendLine(" <td>" + NbspIfBlank(CellText(Observation->GetReferences_Range())) + "</td>");
    b.AppendLine("  <td>" + NbspIfBlank(CellText(Display.GetAbnormalFlagsText())) + "</td>");
    b.AppendLine("</tr>");
    b.Append(CutCellRows());
  }
};

}  // namespace

// The free-text kinds: rich text, signatures, deliberate HTML and text.
bool TOBXHtmlLineFT::HandlesType(const std::string& key) { return key == "TX" || key == "FT"; }

// Tries the forms in order, and the first that fits writes the row: rich text, signature, HTML,
// short text beside its name, then text across the full width. The identifier and its coding
// system decide the first three.
void TOBXHtmlLineFT::Render(TStringBuffer& b, const TLineOptions& options, int32_t&) {
  const Ref<IHL7CE> id = Observation->GetObservation_Identifier();
  const std::string I = id->GetIdentifier(), Y = id->GetNameOfCodingSystem();
  const std::string V = Display.GetValueText();
  const bool red = options.Has("ALTERNATIVE_DISPLAY") && options.Value("ALTERNATIVE_DISPLAY") == "Y";
  if ((SameText(I, "Document") && SameText(Y, "RTF")) || (SameText(I, "RTF") && SameText(Y, "RUVUVU")) ||
      (SameText(I, "REPORT") && SameText(Y, "RTF"))) {
    // The panel refers to the rich text by its MD5 sum, the name under which TakeImage hands over
    // the bytes. Both must be derived from the same value, or the panel's source matches no image.
    b.Append("<tr><td colspan=\"5\"><panel name=\"wptools\" src=\"" + MD5Hex(V) +
             "\" align=\"left\" alt=\"This is a RTF display Panel\" Height=\"" +
             std::to_string(GetRTFMeasurement()->MeasureHeight(V)) +
             "\" Width=\"100%\" border=\"0\" hspace=\"0\"></td></tr>");
    return;
  }
  const std::string C = RowClass(), S = RowStyle();
  // Unlike the other identifiers here, these two must match in case.
  if (I == "Qv_SIGNATURE_V1" || I == "AUSETAV1") {
    b.AppendLine("<tr class=\"" + C + "\"" + S + ">");
    b.Append("<td colspan=\"5\" align=\"center\"><img src=\"pki_logo.gif\"><br>" + TextToHTML(V, red) + "</td>");
    b.AppendLine("</tr>");
    return;
  }
  if ((SameText(I, "HTML") && SameText(Y, "RUVUVU")) || (SameText(I, "REPORT") && SameText(Y, "HTML"))) {
    b.AppendLine("<tr class=\"" + C + "\"" + S + ">");
    // The value goes through SanitiseReportHTML in place of TextToHTML, which would turn its tags
    // into visible text.
    b.Append("<td colspan=\"5\">" + SanitiseReportHTML(V) + "</td>");
    b.AppendLine("</tr>");
    return;
  }
  const std::string N = Display.GetNameHTML(ShowName);
  // Shorter than 80 characters, not bytes: a short text in Cyrillic or
  // Greek keeps its name beside it too.
  if (CharCount(V) < 80 && !N.empty()) {
    b.AppendLine("<tr class=\"" + C + "\"" + S + ">");
    b.AppendLine(NameCell());
    b.Append("<td colspan=\"4\" class=\"freeText\" >" + TextToHTML(V, red) + "</td>");
    b.AppendLine("</tr>");
    // The value is written whole, but NameCell may have cut a long name, whose full text follows
    // here.
    b.Append(CutCellRows());
    return;
  }
  // Reached by texts of 80 characters or more, or without a name; the name is not written. The row
  // class gets its own ending, so "modified" becomes "modifiedFT".
  b.Append("<tr class=\"" + C + "FT\" >" + Display.GetCellOpen() + " colspan=\"5\" class=\"freeText\">" +
           TextToHTML(V, red) + "</td></tr>");
}

bool TOBXHtmlLineFT::TakeImage(int32_t k, std::string& name, const TReportImageList*, TStreamRef& stream) {
  // There is one image per line, at index 0; refusing the others ends the loop in
  // CollectLineImages.
  if (k != 0) return false;
  const std::string V = Display.GetValueText();
  name = MD5Hex(V);
  stream = std::make_shared<TMemoryStream>();
  stream->Bytes = V;
  return true;
}

// ---------------------------------------------------------------------------

Ref<IInterface> FirstOBXValue(const Ref<IOBX>& obx) {
  // An observation that does not offer IOBXValues counts as having no value.
  const Ref<IOBXValues> values = Supports<IOBXValues>(obx);
  if (!values) return {};
  // A failure to read the first value is also answered with nothing, so callers test for null and
  // need not catch.
  try {
    return values->GetObservationValue(0);
  } catch (const std::exception&) {
    return {};
  }
}

bool IsCommentCode(const Ref<IHL7CE>& code) {
  if (!code) return false;
  // A registrar of this class decides alone. The text search below serves only when there is none:
  // "Lab comment" passes, in the text or the alternate text.
  if (auto* registrar = dynamic_cast<THL7Registrar*>(GetHL7Registrar().get())) return registrar->IsComment(code);
  auto holds = [](const std::string& text) { return AsciiUpper(text).find("COMMENT") != std::string::npos; };
  return holds(code->GetText()) || holds(code->GetAlternateText());
}

void CreateOBXHtmlLine(const std::string& valueType, const std::string& rowClass, bool showName,
                       Ref<IOBXHtmlLine>& line, const Ref<IMESSAGE_ORX>& message, const Ref<IOBX>& observation) {
  std::string key = valueType;
  const Ref<IHL7CE> id = observation->GetObservation_Identifier();
  // A coded and named result gets the key "TXE" or "STE" and so the five-column row. TX with code
  // "GLU" and text "Glucose" becomes "TXE", while a comment or an unnamed TX stays "TX" and is
  // laid out as free text.
  if ((key == "ST" || key == "TX") && !IsCommentCode(id) && !id->GetIdentifier().empty() && !id->GetText().empty())
    key += "E";
  // Looks at the observation's own type, not the one passed in, and overrides the step above.
  // "STE" is thus left for types that were read as "ST" without being sent as such.
  if (observation->GetValue_Type() == "ST") key = "STDATE";
  Ref<TOBXHtmlLine> made;
  if (TOBXHtmlLineFT::HandlesType(key))
    made = MakeRef<TOBXHtmlLineFT>(observation, message, rowClass);
  else if (TOBXHtmlLineNM::HandlesType(key))
    made = MakeRef<TOBXHtmlLineNM>(observation, message, rowClass);
  else if (SameText(key, "ED"))
    made = MakeEDLine(observation, message, rowClass);
  else if (TOBXHtmlLineSTWithDate::HandlesType(key))
    made = MakeRef<TOBXHtmlLineSTWithDate>(observation, message, rowClass);
  else if (TOBXHtmlLineCE::HandlesType(key))
    made = MakeRef<TOBXHtmlLineCE>(observation, message, rowClass);
  else if (SameText(key, "RP"))
    made = MakeRPLine(observation, message, rowClass);
  else if (SameText(key, "CD"))
    made = MakeCDLine(observation, message, rowClass);
  // The plain line steps in for unknown types and whenever the branch taken made nothing, so the
  // caller gets a line in either case.
  if (!made) made = MakeRef<TOBXHtmlLine>(observation, message, rowClass);
  // Set after construction, so constructors cannot depend on it; Render reads it later.
  made->ShowName = showName;
  line = made;
}

// ---------------------------------------------------------------------------

namespace {

std::function<int32_t(const std::string&, int32_t)>& HeightMeasure() {
  // A local static exists from its first use, so a measure can be installed even while other
  // units' statics are being set up.
  static std::function<int32_t(const std::string&, int32_t)> measure;
  return measure;
}

class TRTFMeasurement : public TebInterfacedObject, public IRTFMeasurement {
 public:
  int32_t GetWidth() override { return width_; }
  void SetWidth(int32_t value) override { width_ = value; }
  int32_t MeasureHeight(const std::string& rtf) override {
    const auto& measure = HeightMeasure();
    // Until a measure is installed the height is 0, and rich-text panels are written with that
    // height.
    return measure ? measure(rtf, width_) : 0;
  }

 private:
  int32_t width_ = 700;
};

}  // namespace

Ref<IRTFMeasurement> GetRTFMeasurement() {
  // One instance serves the whole process, so SetWidth affects the height of each panel rendered
  // afterwards.
  static Ref<IRTFMeasurement> instance = MakeRef<TRTFMeasurement>();
  return instance;
}

void SetRTFHeightMeasure(std::function<int32_t(const std::string& rtf, int32_t width)> measure) {
  // Replaces the earlier measure; passing an empty function brings back the height of 0.
  HeightMeasure() = std::move(measure);
}

}  // namespace qv
