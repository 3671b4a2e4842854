/*
 * Renders the reports' CSS from three templates whose placeholders are filled at render time by
 * one shared handler. Construction binds that handler, installs the built-in texts, loads the
 * colours and then lets a readable "WEB.css" replace the web template. Every rendering entry point
 * first refreshes the colours, so a long-lived instance follows a changed alternate row colour.
 * The main template pulls the banner rules in through its NHS placeholder, subject to the settings
 * and to a flag that lasts for one rendering. Colours are held without "#", which is added as they
 * are written out.
 */
#include "report/orx_style_sheet.h"

#include <filesystem>
#include <fstream>
#include <system_error>

#include "config/framework_config.h"
#include "framework/file_list.h"
#include "framework/framework.h"
#include "platform/text_case.h"
#include "report/user_messages.h"
#include "util/string_utils.h"
#include "util/utf8_text.h"

namespace qv {

namespace fs = std::filesystem;

namespace {

// Holds bare CSS with no style element, so that StyleSheetText can return it as it stands and
// WriteStyleBlock can wrap it. The NHS placeholder comes last, which lets the banner rules
// override earlier rules of equal weight, such as the one for small.
const char* const kMainSheet = R"(body, table, input, select, textarea, button { font-family: Tahoma,Verdana,Arial,Helvetica,sans-serif; font-size: 10pt; }
small { font-size: 8pt; }
h1 { font-size: 14pt; font-weight: bold; margin: 4px 0px; }
h2 { font-size: 12pt; font-weight: bold; margin: 3px 0px; }
table.oddcolor { background-color: <#RowColor class=odd>; }
td.spacer { width: 10px; }
td { padding: <#CellPadding>; vertical-align: top; }
td.dataheading { font-weight: bold; background-color: #E8E8E8; }
td.dataitems { padding-left: 4px; }
td.cluster { font-weight: bold; padding-top: 4px; }
td.entry { padding-left: 8px; }
td.itemtree { padding-left: 4px; font-style: italic; }
td.snomed { color: blue; }
<#TDINDENTS>
tr.Indent { padding-left: 10px; }
th { text-align: left; font-weight: bold; background-color: #E0E0E0; }
th.underline { border-bottom: 1px solid #808080; }
tr.Header { font-weight: bold; background-color: #E0E0E0; }
tr.odd { background-color: <#RowColor class=odd>; }
tr.even { background-color: <#RowColor class=even>; }
tr.modified { background-color: <#RowColor class=modified>; }
tr.odd FT { font-family: "Courier New",Courier,monospace; background-color: <#RowColor class=odd>; }
tr.evenFT { font-family: "Courier New",Courier,monospace; background-color: <#RowColor class=even>; }
tr.modified FT { font-family: "Courier New",Courier,monospace; background-color: <#RowColor class=modified>; }
b, strong { font-weight: bold; }
a:hover { color: red; }
a.Hint { color: #606060; text-decoration: none; }
a.Action { color: blue; font-weight: bold; }
a.reporttitle { font-size: 12pt; font-weight: bold; text-decoration: none; }
a.smallaction { font-size: 8pt; }
div.actions { margin: 4px 0px; }
blockquote { margin: 0px 0px 0px 20px; }
.smallprint { font-size: 7pt; color: #606060; }
.smalldate { font-size: 8pt; }
.dropcap { font-size: 14pt; font-weight: bold; }
.headingfont { font-size: 11pt; font-weight: bold; }
.freeText { white-space: pre; font-family: "Courier New",Courier,monospace; }
.highlightText { color: red; font-weight: bold; }
.resultsHeader { font-size: 11pt; font-weight: bold; background-color: #E0E0E0; }
.smallresultsHeader { font-size: 9pt; font-weight: bold; background-color: #E0E0E0; }
tr.SUBID1 { background-color: <#SUBID index=1>; }
tr.SUBID2 { background-color: <#SUBID index=2>; }
tr.SUBID3 { background-color: <#SUBID index=3>; }
tr.SUBID4 { background-color: <#SUBID index=4>; }
tr.SUBID5 { background-color: <#SUBID index=5>; }
tr.SUBID6 { background-color: <#SUBID index=6>; }
td.NHS_PB_Name { font-size: 12pt; font-weight: bold; }
td.NHS_PB_Other { font-size: 9pt; }
td.NHS_PB_Detail { font-size: 9pt; font-weight: bold; }
td.NHS_PB_Right { text-align: right; }
table.NHS_PB { width: 100%; border: 1px solid #808080; }
tr.NHS_Detailsbar { background-color: #E8E8E8; }
tr.NHS_PB_Main { background-color: #F4F4F4; }
.NHS_PB_Label { color: #606060; font-size: 8pt; }
td.RDTHeader { font-weight: bold; background-color: #E0E0E0; }
a.RDTSort { color: black; text-decoration: none; }
div.window { position: absolute; width: 220px; height: 100px; left: <#WindowLeft>; top: <#WindowTop>; border: 1px solid #808080; background-color: #FFFFE0; overflow: auto; }
div.titlebar { height: 16px; background-color: #C0C0C0; }
.ageUnder18 { color: white; background-color: red; font-weight: bold; }
<#NHS>
)";

// Brings its own style element, so it must not be written through WriteStyleBlock. It has no NHS
// placeholder, hence the banner rules do not reach the built-in web sheet.
const char* const kWebSheet = R"(<style>
BODY, TABLE, INPUT, SELECT, TEXTAREA, BUTTON { font-family: Tahoma,Verdana,Arial,Helvetica,sans-serif; font-size: 9pt; }
SMALL { font-size: 7pt; }
H1 { font-size: 13pt; font-weight: bold; margin: 3px 0px; }
H2 { font-size: 11pt; font-weight: bold; margin: 2px 0px; }
TABLE.oddcolor { background-color: <#RowColor class=odd>; }
TD.spacer { width: 8px; }
TD { padding: <#CellPadding>; vertical-align: top; }
TD.dataheading { font-weight: bold; background-color: #E8E8E8; }
TD.cluster { font-weight: bold; padding-top: 3px; }
TD.itemtree { padding-left: 3px; font-style: italic; }
TD.snomed { color: blue; }
<#TDINDENTS>
TR.Indent { padding-left: 8px; }
TH { text-align: left; font-weight: bold; background-color: #E0E0E0; }
TH.underline { border-bottom: 1px solid #808080; }
TR.Header { font-weight: bold; background-color: #E0E0E0; }
TR.odd { background-color: <#RowColor class=odd>; }
TR.even { background-color: <#RowColor class=even>; }
TR.modified { background-color: <#RowColor class=modified>; }
TR.odd FT { font-family: "Courier New",Courier,monospace; background-color: <#RowColor class=odd>; }
TR.evenFT { font-family: "Courier New",Courier,monospace; background-color: <#RowColor class=even>; }
TR.modified FT { font-family: "Courier New",Courier,monospace; background-color: <#RowColor class=modified>; }
B, STRONG { font-weight: bold; }
A:hover { color: red; }
A.Hint { color: #606060; text-decoration: none; }
A.Action { color: blue; font-weight: bold; }
A.reporttitle { font-size: 11pt; font-weight: bold; text-decoration: none; }
A.smallaction { font-size: 7pt; }
A.namewaslink { color: black; text-decoration: none; }
DIV.actions { margin: 3px 0px; }
BLOCKQUOTE { margin: 0px 0px 0px 16px; }
.smallprint { font-size: 6pt; color: #606060; }
.smalldate { font-size: 7pt; }
.dropcap { font-size: 13pt; font-weight: bold; }
.headingfont { font-size: 10pt; font-weight: bold; }
.freeText { white-space: pre; font-family: "Courier New",Courier,monospace; }
.highlightText { color: red; font-weight: bold; }
.resultsHeader { font-size: 10pt; font-weight: bold; background-color: #E0E0E0; }
.smallresultsHeader { font-size: 8pt; font-weight: bold; background-color: #E0E0E0; }
TR.SUBID1 { background-color: <#SUBID index=1>; }
TR.SUBID2 { background-color: <#SUBID index=2>; }
TR.SUBID3 { background-color: <#SUBID index=3>; }
TR.SUBID4 { background-color: <#SUBID index=4>; }
TR.SUBID5 { background-color: <#SUBID index=5>; }
TR.SUBID6 { background-color: <#SUBID index=6>; }
</style>
)";

// Rendered into the middle of the main sheet's output, so it must stay bare CSS. It must not
// contain the NHS placeholder itself, or the rendering would call itself without end.
const char* const kNHSStyles = R"(table.patientHeader { width: 750px; background-image: url(wash:height=48&washtop=<#WashTop>&washbottom=<#WashBottom>); background-position: bottom left; background-repeat: repeat-x; }
tr.topline { font-size: 12pt; font-weight: bold; }
tr.bottomline { font-size: 9pt; }
td.top { vertical-align: top; }
td.bottom { vertical-align: bottom; }
small { font-size: 8pt; }
.content { padding: 4px; }
.popup { background-color: <#WashTop>; border: 1px solid #808080; }
a.titlelink { color: black; text-decoration: none; }
)";

// The text of "WEB.css" when the file is a regular file inside the CSS
// folder of the main directory (a link out of either is not followed) and of
// a sane size; otherwise none, and the built-in sheet stays.
bool ReadWebSheet(const std::string& mainDirectory, std::string& text) {
  // An empty directory would turn the lookup into one relative to the working directory.
  if (mainDirectory.empty()) return false;
  std::error_code ec;
  const fs::path css = FindEntry(fs::path(mainDirectory), "CSS");
  if (css.empty() || !fs::is_directory(css, ec)) return false;
  const fs::path file = FindEntry(css, "WEB.css");
  if (file.empty()) return false;
  // The main directory is resolved too, so an installation reached through a link still compares
  // equal to the resolved parent of its CSS folder.
  const fs::path main = fs::canonical(fs::path(mainDirectory), ec);
  if (ec) return false;
  const fs::path folder = fs::canonical(css, ec);
  // If CSS is a link to /srv/styles, its resolved parent is /srv and not the main directory, so
  // the file is refused.
  if (ec || folder.parent_path() != main) return false;
  const fs::path real = fs::canonical(file, ec);
  // The resolved file must sit directly in the folder. A WEB.css that links to another file in the
  // same folder therefore passes, while one that links to a subfolder or elsewhere does not.
  if (ec || real.parent_path() != folder || !fs::is_regular_file(real, ec)) return false;
  const uintmax_t size = fs::file_size(real, ec);
  // The limit is inclusive: 1048576 bytes are still read, one more is not.
  if (ec || size > TdmHTMLORXStyleSheet::kMaxWebSheetSize) return false;
  std::ifstream in(real, std::ios::binary);
  if (!in) return false;
  std::string raw(static_cast<size_t>(size), '\0');
  in.read(raw.data(), static_cast<std::streamsize>(size));
  // The file may have shrunk since its size was taken; cutting to the count really read keeps
  // padding zeros out of the sheet. Bytes added since then are not read.
  raw.resize(static_cast<size_t>(in.gcount()));
  text = EnsureUtf8(raw);
  return true;
}

}  // namespace

TdmHTMLORXStyleSheet::TdmHTMLORXStyleSheet()
    : TdmHTMLORXStyleSheet(GetFrameworkConfig()->GetHTMLConfig(), GetFramework()->GetMainDirectory()) {}

TdmHTMLORXStyleSheet::TdmHTMLORXStyleSheet(Ref<IHTMLConfig> config, std::string mainDirectory)
    : config_(std::move(config)), mainDirectory_(std::move(mainDirectory)) {
  // The handler captures this instance, so the producers' callbacks are valid only while it lives
  // at the same address. One handler serves all three, which is why a placeholder means the same
  // in each template.
  const auto handler = [this](TTagItem& tag) { NeedContentProcedure(tag); };
  for (THL7ContentProducer* p : {&StyleSheetPageProducer, &WebStyleSheet, &NHSStyles}) p->OnNeedContentProcedure = handler;
  StyleSheetPageProducer.HTMLDoc().SetText(kMainSheet);
  WebStyleSheet.HTMLDoc().SetText(kWebSheet);
  NHSStyles.HTMLDoc().SetText(kNHSStyles);
  LoadColours();
  // Must follow the SetText of the built-in web sheet, which would otherwise overwrite the text
  // taken from the file.
  LoadWebStyleSheet();
}

// With alternate colouring off, odd rows take the even colour and the banding disappears. The
// sub-identifier colours are loaded last because they are filtered against the OddColour set here.
void TdmHTMLORXStyleSheet::LoadColours() {
  EvenColour = "FFFFFF";
  OtherColour = "FFFFFF";
  CellPadding = "2px";
  ModifiedColour = config_->GetModifiedColor();
  OddColour = config_->GetUseAltColor() ? config_->GetAltColor() : EvenColour;
  LoadSubIdColours();
}

// Takes the row colour out of the choices, so that a sub-identifier row does not look like an
// ordinary odd row. Removal shifts the later entries: choices A, B, C with odd colour B become A,
// C, and index 1 then yields C.
void TdmHTMLORXStyleSheet::LoadSubIdColours() {
  SubIdColours.clear();
  config_->GetAltColorChoices(&SubIdColours);
  for (auto it = SubIdColours.begin(); it != SubIdColours.end(); ++it)
    if (SameText(*it, OddColour)) {
      // Erasing invalidates the iterator, so the loop has to end here; a second entry of the same
      // colour would stay.
      SubIdColours.erase(it);
      break;
    }
}

// The alternate colour is the trigger, and a reload takes up the other colour settings with it.
// While alternate colouring is off OddColour is "FFFFFF", so any other configured value causes a
// reload at each rendering.
void TdmHTMLORXStyleSheet::RefreshColours() {
  if (config_->GetAltColor() != OddColour) LoadColours();
}

// When no file can be read the current template stays, which on a repeated call may be one loaded
// earlier.
void TdmHTMLORXStyleSheet::LoadWebStyleSheet() {
  std::string text;
  if (!ReadWebSheet(mainDirectory_, text)) return;
  // A file that is no template leaves the built-in sheet in place.
  THL7ContentProducer trial;
  // The text is tried in a separate producer so that a failed parse cannot disturb WebStyleSheet.
  // ContentList is called just for the exception it may throw; its result is dropped.
  trial.HTMLDoc().SetText(text);
  try {
    trial.ContentList();
  } catch (const std::runtime_error& e) {
    GetFramework()->GetLog()->LogMessage(2, "WEB.css not used", e.what());
    return;
  }
  WebStyleSheet.HTMLDoc().SetText(text);
}

std::string TdmHTMLORXStyleSheet::StyleSheetText(bool suppressBanner) {
  RefreshColours();
  TStringBuffer buffer(4096, 4096);
  // Resets the flag even when rendering throws; otherwise later style blocks would lose their
  // banner rules. It resets to false, not to the value found before.
  struct TRestore {
    bool& flag;
    ~TRestore() { flag = false; }
  } restore{NoNHS};
  // The choice travels through a member because the placeholder callback has no parameter for it.
  // Two renderings of one instance must therefore not overlap.
  NoNHS = suppressBanner;
  StyleSheetPageProducer.RenderTo(buffer);
  return buffer.GetText();
}

void TdmHTMLORXStyleSheet::WriteStyleBlock(TStringBuffer& buffer) {
  RefreshColours();
  buffer.AppendLine("<style type=\"text/css\">");
  StyleSheetPageProducer.RenderTo(buffer);
  buffer.AppendLine("</style>");
}

void TdmHTMLORXStyleSheet::WriteWebStyleSheet(TStringBuffer& buffer) {
  RefreshColours();
  WebStyleSheet.RenderTo(buffer);
}

// The returned procedure keeps a pointer to this instance, so the style sheet must outlive any
// producer that holds it. Colours are refreshed when the tag is rendered, not when it is bound.
TTagContentProc TdmHTMLORXStyleSheet::StyleSheetTag() {
  return [this](TTagItem&, TTagEventData& data) { WriteStyleBlock(*data.Buffer); };
}

// Class names match in any case; an unknown or empty one gets OtherColour, which LoadColours sets
// to white.
std::string TdmHTMLORXStyleSheet::RowColour(std::string_view className) {
  if (SameText(className, "odd")) return "#" + OddColour;
  if (SameText(className, "even")) return "#" + EvenColour;
  if (SameText(className, "modified")) return "#" + ModifiedColour;
  return "#" + OtherColour;
}

std::string TdmHTMLORXStyleSheet::SubIdColour(std::string_view index) {
  // A missing or non-numeric index falls back to 0, the first colour. Indexes count from zero, so
  // the SUBID1 row class uses the second entry. With four colours left, SUBID1 to SUBID3 get their
  // own and SUBID4 to SUBID6 share the fallback.
  const int32_t i = StrToIntSafe(index, 0);
  if (i < 0 || static_cast<size_t>(i) >= SubIdColours.size()) return "#FFFFCC";
  return "#" + SubIdColours[static_cast<size_t>(i)];
}

// Only attaches procedures; the values are read when these run, so they reflect the colours and
// window size of that moment. Names are compared in upper case, however the template spells them,
// and an unknown name is left without a procedure.
void TdmHTMLORXStyleSheet::NeedContentProcedure(TTagItem& tag) {
  const std::string& n = tag.Name;
  if (n == "ROWCOLOR") {
    tag.ContentProc = [this](TTagItem& t, TTagEventData& d) { d.Write(RowColour(t.AttributeValue("class"))); };
  } else if (n == "CELLPADDING") {
    tag.ContentProc = [this](TTagItem&, TTagEventData& d) { d.Write(CellPadding); };
  } else if (n == "SUBID") {
    tag.ContentProc = [this](TTagItem& t, TTagEventData& d) { d.Write(SubIdColour(t.AttributeValue("index"))); };
  } else if (n == "TDINDENTS") {
    tag.ContentProc = [](TTagItem&, TTagEventData& d) {
      for (int i = 1; i <= 20; ++i) {
        const std::string n = std::to_string(i);
        // Level 1 gives 6px, level 3 gives 10px and level 20 gives 44px. Both classes of a level
        // share the value, so coded and plain cells line up.
        const std::string pad = std::to_string(2 * i + 4);
        d.WriteLine("");
        d.Write("TD.IN" + n + " { padding-left: " + pad);
        d.WriteLine("px; }");
        d.Write("TD.Snomed" + n + " { padding-left: " + pad + "px; color: blue; font-weight: bold;");
        d.WriteLine("}");
      }
    };
  } else if (n == "WINDOWTOP") {
    tag.ContentProc = [](TTagItem&, TTagEventData& d) {
      // The window rule is 100px high, so subtracting 130 leaves a 30px gap below it: a height of
      // 600 puts the top at 470 and the bottom edge at 570. The left offset works alike with a
      // width of 220. Changing the box size means changing these numbers too.
      d.Write(std::to_string(GetUserMessages()->GetHeight() - 130) + "px");
    };
  } else if (n == "WINDOWLEFT") {
    tag.ContentProc = [](TTagItem&, TTagEventData& d) {
      d.Write(std::to_string(GetUserMessages()->GetWidth() - 250) + "px");
    };
  } else if (n == "NHS") {
    tag.ContentProc = [this](TTagItem&, TTagEventData& d) {
      // Writes into the buffer of the rendering in progress, so the rules land at the
      // placeholder's position. Both conditions must hold: no suppression for this call and banner
      // headers enabled in the settings.
      if (!NoNHS && config_->GetUseNHSHeaders()) NHSStyles.RenderTo(*d.Buffer);
    };
  } else if (n == "WASHTOP") {
    // The banner wash borrows the sub-identifier colours: entry 1 at the top, entry 0 at the
    // bottom. Removing the row colour from that list can therefore change the wash as well.
    tag.ContentProc = [this](TTagItem&, TTagEventData& d) { d.Write(SubIdColour("1")); };
  } else if (n == "WASHBOTTOM") {
    tag.ContentProc = [this](TTagItem&, TTagEventData& d) { d.Write(SubIdColour("0")); };
  }
}

}  // namespace qv
