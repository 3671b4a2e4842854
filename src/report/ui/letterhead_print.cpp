/*
 * Prints a report copy for one recipient with a letterhead and a footer on each page. Header,
 * footer and style sheets are templates whose tags NeedContent fills from the current result, the
 * recipient, the lab's settings and the page numbers. PaintBand renders a template for one page,
 * cuts out its style rules and paints the positioned divisions with a small CSS subset. PrintCopy
 * drives it all: it needs SetResult first and Recipient after it, then chooses the printer setup,
 * renders the body, lays out the pages and records the copy as printed.
 */
#include "report/ui/letterhead_print.h"

#include <QAbstractTextDocumentLayout>
#include <QFont>
#include <QPainter>
#include <QPrinter>
#include <QTextDocument>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "config/virtual_files.h"
#include "framework/framework_settings.h"
#include "framework/list_value.h"
#include "hl7/hl7_copy.h"
#include "hl7/hl7_datetime.h"
#include "hl7/hl7_routines.h"
#include "hl7/hl7_segments.h"
#include "hl7/hl7_validity.h"
#include "hl7/hl7_values.h"
#include "hl7/staff_cache.h"
#include "platform/sys_exceptions.h"
#include "platform/text_case.h"
#include "report/hl7_image_list.h"
#include "report/hl7_type_display.h"
#include "report/html_text.h"
#include "report/orx_report.h"
#include "report/ui/html_pager.h"
#include "report/ui/html_view.h"
#include "util/exception_factory.h"

namespace qv {

namespace {

// The base sheet comes before the layout sheet, so a rule of the layout sheet overrides the same
// property in the base.
const char* const kProlog[] = {
    "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>",
    "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.1//EN\"",
    "  \"http://www.w3.org/TR/xhtml11/DTD/xhtml11.dtd\">",
    "<html xmlns=\"http://www.w3.org/1999/xhtml\">",
    "<head>",
    "<style type=\"text/css\" >",
    "  <#StylesheetQvPrint>",
    "  <#StylesheetChangeLayout>",
    "</style>"};

// The title is put in as it stands and may itself be a tag, as the header's is.
std::vector<std::string> Page(const std::string& title, std::vector<std::string> body) {
  std::vector<std::string> lines(std::begin(kProlog), std::end(kProlog));
  lines.push_back("<title>" + title + "</title>");
  lines.push_back("</head>");
  lines.push_back("<body>");
  for (std::string& l : body) lines.push_back(std::move(l));
  lines.push_back("</body>");
  lines.push_back("</html>");
  return lines;
}

std::vector<std::string> HeaderTemplate() {
  std::vector<std::string> body = {"<div id=\"DeliveryNameAndAddress\">", "<#TargetDoctorFullAddress>", "</div>",
                                   "<div id=\"LabNameandAddress\">",
                                   "<div id=\"LabStreetAddress\"><#LabStreetAddress><br></div>",
                                   "<div id=\"LabPhoneNumbers\"><#LabPhoneNumbers></div>",
                                   "<div id=\"LabTitle1\"><#LabTitle1></div>",
                                   "<div id=\"LabTitle2\"><#LabTitle2></div>",
                                   "<div id=\"LabTitle3\"><#LabTitle3></div>",
                                   "</div>",
                                   "<div id=\"ReportHeaderDetails\">"};
  // The texts that close a span close the label span which the loop below opens, so label and
  // value get different fonts.
  const char* const details[][2] = {{"LabNumber", "Lab No: </span><#LabNo>"},
                                    {"YourRef", "Your Ref: </span><#YourRef>"},
                                    {"Patientname", "Patient: </span><#PatientName>"},
                                    {"Patient_Address", ""},
                                    {"Sex", "Sex: </span><#PatientSex>"},
                                    {"Age", "Age: </span><#PatientAge>"},
                                    {"DOB", "Dob: </span><#DOB>"},
                                    {"RequestingDoctor", "Requesting doctor: </span><#RequestedBy>"},
                                    {"CopiesToHorizontal", "Copies to: </span><#CopiesToHorizontal>"},
                                    {"Requested", "Requested: </span><#Requested>"},
                                    {"Received", "Received: </span><#Testdate>"},
                                    {"Reported", "Reported: </span><#Reported>"},
                                    {"Printed", "Printed: </span><#Printed>"}};
  for (const auto& d : details)
    body.push_back(std::string("<div id=\"") + d[0] + "\">" +
                   (*d[1] ? std::string("<span id=\"label\">") + d[1] : std::string("<#PatientAddress>")) + "</div>");
  body.push_back("</div>");
  return Page("<#LabReportTitle>", body);
}

// The page tags are filled anew for each page, giving for example "Page 2 of 5". The division's id
// is in single quotes here, which the parser of divisions accepts as well.
std::vector<std::string> FooterTemplate() {
  return Page("Pathology Report",
              {"<div id='Footer'>",
               " <span id=\"FooterLabel\">Page </span><#PageNumber><span id=\"label\">  of </span><#PageCount>&nbsp; "
               "<span id=\"label\">For: </span><#CopyFor>",
               "</div>"});
}

std::string Box(const char* id, const std::string& rules) { return std::string("#") + id + " { " + rules + " }"; }

std::vector<std::string> BaseSheet() {
  const std::string abs = "position: absolute; font-family: Arial; ";
  std::vector<std::string> css = {
      "body { font-family: Arial; font-size: 8px; color: black; background-color: white }",
      Box("DeliveryNameAndAddress", abs + "left: 1.0cm; top: 0.8cm; width: 9.0cm; height: 3.0cm; background: white; "
                                          "font-variant: small-caps; font-weight: bold; font-size: 16px"),
      Box("LabNameandAddress", abs + "left: 11.0cm; top: 0.5cm; width: 9.0cm; height: 3.0cm; background: White"),
      Box("LabPhoneNumbers", "font-family: Arial; font-weight: bold; font-size: 12px"),
      Box("LabStreetAddress", "font-family: Arial; font-weight: bold; font-size: 14px"),
      Box("LabTitle1", "font-family: Arial; font-weight: bold; font-size: 18px"),
      Box("LabTitle2", "font-family: Arial; font-weight: bold; font-size: 12px; text-indent: \"20%\""),
      Box("LabTitle3", "font-family: Arial; font-weight: bold; font-size: 10px"),
      Box("ReportHeaderDetails",
          abs + "left: 0.0cm; top: 3.1cm; width: 21.0cm; height: 3.5cm; background-color: <#HIGHLIGHTCOLOUR>")};
  // Id, left and top in centimetres, measured from the corner of the enclosing ReportHeaderDetails
  // box, not from the page: Sex at 1.3 in a box at 3.1 is printed 4.4 cm down.
  const char* const details[][3] = {{"LabNumber", "2.7", "0.0"},         {"YourRef", "7.5", "0.0"},
                                    {"Patientname", "0.2", "0.4"},       {"Patient_Address", "8.0", "0.4"},
                                    {"Sex", "0.2", "1.3"},               {"Age", "3.0", "1.3"},
                                    {"DOB", "5.0", "1.3"},               {"RequestingDoctor", "0.2", "1.8"},
                                    {"CopiesToHorizontal", "0.2", "2.3"}, {"Requested", "13.0", "1.0"},
                                    {"Received", "13.0", "1.45"},        {"Reported", "13.0", "1.9"},
                                    {"Printed", "13.0", "2.35"}};
  for (const auto& d : details) {
    // The copies line gets a normal weight and a width of its own, so a long list wraps at 0.2 +
    // 12.0 = 12.2 cm, short of the date column at 13.0.
    const bool copies = std::string(d[0]) == "CopiesToHorizontal";
    css.push_back(Box(d[0], abs + "font-size: 14px; font-weight: " + (copies ? "normal" : "bold") +
                                "; left: " + d[1] + "cm; top: " + d[2] + "cm" + (copies ? "; width: 12.0cm" : "")));
  }
  // Matches the spans written with the id "label", because ids and selectors are both upper-cased
  // before they are compared.
  css.push_back(Box("Label", "font-size: 12px; font-weight: normal"));
  css.push_back(Box("Footer", "font-family: Arial; font-weight: bold; font-size: 12px"));
  css.push_back(Box("FooterLabel", "font-size: 10px; font-weight: normal"));
  return css;
}

// Holds only what differs from the base sheet; a property not named here, such as the place of the
// lab's block, stays as the base sets it.
std::vector<std::string> A4Sheet() {
  return {Box("LabNameandAddress", "display: <#LABDISPLAY>"),
          Box("DeliveryNameAndAddress", "position: absolute; left: 1.0cm; top: 0.5cm; width: 10.0cm; height: 3.0cm; "
                                        "background: white; font-variant: small-caps; font-weight: bold; "
                                        "font-size: 14px")};
}

// Hides the lab's own block and moves the address and the details down. The details' inner boxes
// move along, as their places are relative: Sex goes to 9.4 + 1.3 = 10.7 cm.
std::vector<std::string> CustomSheet() {
  return {Box("DeliveryNameAndAddress", "position: absolute; left: 2.9cm; top: 4.8cm; width: 9.0cm; height: 3.0cm; "
                                        "background: white; font-variant: small-caps; font-weight: bold; "
                                        "font-size: 16px"),
          Box("LabNameandAddress", "display: none"),
          Box("ReportHeaderDetails", "position: absolute; left: 0.0cm; top: 9.4cm; width: 21.0cm; height: 3.1cm; "
                                     "background-color: yellow")};
}

// The order must match the producer arrays in both loading methods, where file i replaces the text
// of producer i.
const char* const kFileNames[] = {"Path1_Header.html", "Path1_Footer.html", "Path1_Default.css", "Path1_A4.css",
                                  "Path1_Custom.css"};

// The style sheet's rules by upper-cased id; later rules add to earlier ones.
using TRules = std::map<std::string, std::map<std::string, std::string>>;

std::string Trim(std::string s) {
  const size_t a = s.find_first_not_of(" \t\r\n");
  if (a == std::string::npos) return {};
  return s.substr(a, s.find_last_not_of(" \t\r\n") - a + 1);
}

// Reads plain blocks of selector and declarations, one after the other. The text before a brace is
// one key as a whole, so a selector list with commas is not split.
TRules ParseRules(const std::string& css) {
  TRules rules;
  size_t pos = 0;
  while (true) {
    const size_t open = css.find('{', pos);
    if (open == std::string::npos) break;
    const size_t close = css.find('}', open);
    // A block without its closing brace is dropped and ends the reading.
    if (close == std::string::npos) break;
    std::string selector = Trim(css.substr(pos, open - pos));
    // Cuts off what precedes the selector, such as a statement ended by a semicolon, which would
    // otherwise become part of the key.
    if (const size_t cut = selector.find_last_of("};"); cut != std::string::npos) selector = Trim(selector.substr(cut + 1));
    // A selector met again goes on with its earlier properties: top 0.8cm from the base and 0.5cm
    // from the A4 sheet leave 0.5cm, while a property named only in the base survives.
    auto& props = rules[AsciiUpper(selector)];
    std::stringstream body(css.substr(open + 1, close - open - 1));
    for (std::string decl; std::getline(body, decl, ';');) {
      const size_t colon = decl.find(':');
      if (colon == std::string::npos) continue;
      // Property names are upper-cased for look-up; values keep their case, since a font family or
      // a colour is passed on as written.
      props[AsciiUpper(Trim(decl.substr(0, colon)))] = Trim(decl.substr(colon + 1));
    }
    pos = close + 1;
  }
  return rules;
}

// Reads the leading number and ignores the unit: "3.5cm" gives 3.5 and "16px" gives 16. The caller
// has to apply the right scale, and a value without a number counts as 0.
double Length(const std::map<std::string, std::string>& p, const char* key, double def) {
  auto it = p.find(key);
  return it == p.end() ? def : std::atof(it->second.c_str());
}

// Upper-cased for comparison with keywords; a missing property gives an empty text.
std::string Value(const std::map<std::string, std::string>& p, const char* key) {
  auto it = p.find(key);
  return it == p.end() ? std::string() : AsciiUpper(it->second);
}

// Offsets into the searched text: the inner range lies between the two tags, while Begin and End
// take the tags in. They hold only as long as that text is unchanged.
struct TDiv {
  std::string Id;
  size_t Begin, InnerBegin, InnerEnd, End;
};

// The divisions directly inside text[from, to), with nesting respected.
std::vector<TDiv> Divisions(const std::string& text, size_t from, size_t to) {
  std::vector<TDiv> result;
  size_t pos = from;
  while (true) {
    const size_t start = text.find("<div", pos);
    if (start == std::string::npos || start >= to) break;
    const size_t tagEnd = text.find('>', start);
    if (tagEnd == std::string::npos || tagEnd >= to) break;
    TDiv d{};
    const std::string tag = text.substr(start, tagEnd - start);
    // The character after the equals sign is taken as the quote, so single and double quotes both
    // work. A tag without an id keeps an empty Id and is still returned.
    if (size_t id = tag.find("id="); id != std::string::npos && id + 4 < tag.size()) {
      const char q = tag[id + 3];
      const size_t endQ = tag.find(q, id + 4);
      if (endQ != std::string::npos) d.Id = tag.substr(id + 4, endQ - id - 4);
    }
    d.Begin = start;
    d.InnerBegin = tagEnd + 1;
    // Counts open divisions to find the matching end: an outer one holding an inner one goes 1, 2,
    // 1, 0, and InnerEnd is overwritten until the outer closing tag is reached.
    int depth = 1;
    size_t scan = tagEnd + 1;
    while (depth > 0) {
      const size_t nextOpen = text.find("<div", scan);
      const size_t nextClose = text.find("</div>", scan);
      // A division that is never closed within the range runs to the end of the range.
      if (nextClose == std::string::npos || nextClose >= to) {
        scan = to;
        d.InnerEnd = to;
        break;
      }
      if (nextOpen != std::string::npos && nextOpen < nextClose) {
        ++depth;
        scan = nextOpen + 4;
      } else {
        --depth;
        d.InnerEnd = nextClose;
        scan = nextClose + 6;
      }
    }
    d.End = scan;
    result.push_back(d);
    // Goes on behind the closing tag, so nested divisions are skipped here; PaintBoxes asks for
    // them in a call of its own.
    pos = scan;
  }
  return result;
}

// The spans of a box's text with an id of a rule ("<span id=\"label\">")
// written with that rule's font, the pixel sizes in the device's pixels.
std::string StyledSpans(const std::string& text, const TRules& rules, double pxToDevice) {
  std::string out;
  size_t pos = 0;
  for (size_t at; (at = text.find("<span", pos)) != std::string::npos;) {
    const size_t end = text.find('>', at);
    if (end == std::string::npos) break;
    out += text.substr(pos, at - pos);
    std::string tag = text.substr(at, end - at);
    std::string style;
    if (const size_t id = tag.find("id="); id != std::string::npos && id + 4 < tag.size()) {
      const char q = tag[id + 3];
      const size_t endQ = tag.find(q, id + 4);
      // The id is looked up in the form the rules use: "label" becomes "#LABEL". No rule, or an
      // unclosed quote, leaves the span without an added style.
      auto rule = endQ == std::string::npos ? rules.end() : rules.find("#" + AsciiUpper(tag.substr(id + 4, endQ - id - 4)));
      if (rule != rules.end())
        for (const auto& [k, v] : rule->second) {
          // Scaled to the device but never below one pixel: 12px at 600 dpi, a factor of 600 / 96
          // = 6.25, becomes 75px.
          if (k == "FONT-SIZE")
            style += "font-size: " + std::to_string(std::max(1, static_cast<int>(std::atof(v.c_str()) * pxToDevice))) + "px; ";
          else if (k == "FONT-WEIGHT" || k == "FONT-FAMILY" || k == "FONT-VARIANT" || k == "FONT-STYLE")
            style += AsciiLower(k) + ": " + v + "; ";
        }
    }
    // A span with a style attribute of its own is left alone.
    if (!style.empty() && tag.find("style=") == std::string::npos) tag += " style=\"" + style + "\"";
    out += tag;
    // Continues at the closing bracket of the tag, which is not in the copied part and is written
    // out with the text that follows.
    pos = end;
  }
  return out + text.substr(pos);
}

// Paints the divisions directly inside the range and calls itself for the nested ones. Lengths of
// boxes are in centimetres, scaled by cm, and font sizes in CSS pixels, scaled by pxToDevice;
// origin and width describe the enclosing box in device pixels.
void PaintBoxes(QPainter& painter, const std::string& html, size_t from, size_t to, const TRules& rules,
                double cm, double pxToDevice, QPointF origin, double width, std::map<std::string, std::string> inherited,
                bool printBackground) {
  // The next free height for boxes without an absolute position, which are stacked below each
  // other.
  double flowTop = 0;
  for (const TDiv& d : Divisions(html, from, to)) {
    auto it = rules.find("#" + AsciiUpper(d.Id));
    // The box's own rules are laid over what it inherits.
    std::map<std::string, std::string> p = inherited;
    if (it != rules.end())
      for (const auto& [k, v] : it->second) p[k] = v;
    // A hidden box is skipped with everything inside it and takes up no height.
    if (Value(p, "DISPLAY") == "NONE") continue;
    const bool absolute = Value(p, "POSITION") == "ABSOLUTE";
    // An absolute place counts from the enclosing box's corner, and a missing side counts as 0.
    const QPointF at = absolute ? origin + QPointF(Length(p, "LEFT", 0) * cm, Length(p, "TOP", 0) * cm)
                                : origin + QPointF(0, flowTop);
    // Without a width the box takes what is left of the enclosing one: starting 5 cm into a box of
    // 9 cm leaves 4 cm.
    const double w = p.count("WIDTH") ? Length(p, "WIDTH", 0) * cm : width - (at.x() - origin.x());
    const double h = Length(p, "HEIGHT", 0) * cm;
    std::string background = p.count("BACKGROUND-COLOR") ? p["BACKGROUND-COLOR"] : p["BACKGROUND"];
    // Only a box with a height of its own gets a background; the height of its text is not yet
    // known here.
    if (printBackground && !background.empty() && h > 0) {
      const QColor colour(QString::fromStdString(Trim(background)));
      // A value that Qt does not read as a single colour paints nothing.
      if (colour.isValid()) painter.fillRect(QRectF(at, QSizeF(w, h)), colour);
    }
    // The box's own text: its inner HTML without the boxes inside it.
    std::string own;
    size_t cursor = d.InnerBegin;
    // Text of nested boxes is cut out here, or it would be printed twice: once with this box and
    // again by the recursive call.
    const std::vector<TDiv> inner = Divisions(html, d.InnerBegin, d.InnerEnd);
    for (const TDiv& c : inner) {
      own += html.substr(cursor, c.Begin - cursor);
      cursor = c.End;
    }
    own += html.substr(cursor, d.InnerEnd - cursor);
    double textHeight = 0;
    if (!Trim(own).empty()) {
      QTextDocument doc;
      QFont font(QString::fromStdString(p.count("FONT-FAMILY") ? p["FONT-FAMILY"] : std::string("Arial")));
      // Qt wants a pixel size above zero, so small results are raised to 1; a box without a font
      // size uses 8 CSS pixels.
      font.setPixelSize(std::max(1, static_cast<int>(Length(p, "FONT-SIZE", 8) * pxToDevice)));
      // Only the word bold counts; a numeric weight is drawn normal.
      font.setBold(Value(p, "FONT-WEIGHT") == "BOLD");
      if (Value(p, "FONT-VARIANT") == "SMALL-CAPS") font.setCapitalization(QFont::SmallCaps);
      doc.setDefaultFont(font);
      // A text document has a margin by default, which would push the text away from the box's
      // corner.
      doc.setDocumentMargin(0);
      doc.setTextWidth(std::max(1.0, w));
      doc.setHtml(QString::fromStdString(StyledSpans(own, rules, pxToDevice)));
      painter.save();
      // The layout draws from the painter's origin, so the origin is moved to the box and put back
      // afterwards.
      painter.translate(at);
      QAbstractTextDocumentLayout::PaintContext context;
      doc.documentLayout()->draw(&painter, context);
      painter.restore();
      textHeight = doc.size().height();
    }
    // Inside boxes take the font of the box unless they set their own.
    std::map<std::string, std::string> pass;
    // Only these three pass inwards. Position, size and background must not, or each inner box
    // would repeat those of its parent.
    for (const char* k : {"FONT-FAMILY", "FONT-SIZE", "FONT-WEIGHT"})
      if (p.count(k)) pass[k] = p[k];
    // Painted after this box's background and text, so inner boxes lie on top. This box's corner
    // and width become their frame.
    PaintBoxes(painter, html, d.InnerBegin, d.InnerEnd, rules, cm, pxToDevice, at, w, pass, printBackground);
    // Absolute boxes leave the stack alone; the others move it by the larger of the set height and
    // the text's height.
    if (!absolute) flowTop += std::max(h, textHeight);
  }
}

// Binary mode keeps the line endings as stored. A file that cannot be opened gives an empty text.
std::string ReadWholeFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// A doctor's display text: with the initials of the given name (the first
// option) or with the upper-cased ID number (the second). The display works
// on a copy, since the ID form would upper-case the message's own ID.
std::string DoctorText(const Ref<IHL7XCN>& doctor, bool initialsOnly, bool withID) {
  if (!doctor) return {};
  Ref<IHL7XCN> copy = MakeRef<TDefaultXCN>();
  // Fills the fresh copy; the display call below then has nothing of the message to change.
  CopyXCN(doctor, copy);
  return XCNToDisplayText(copy, initialsOnly, withID, false, true, false);
}

// The result's copies-to doctors, escaped, without the requesting one (the
// same ID in any case).
std::vector<std::string> CopiesTo(const Ref<IOBR>& obr) {
  std::vector<std::string> copies;
  if (!obr) return copies;
  const std::string first = obr->GetOrdering_ProviderCount() > 0 ? obr->GetOrdering_Provider(0)->GetIDNumber() : "";
  for (int i = 0; i < obr->GetResult_Copies_ToCount(); ++i) {
    Ref<IHL7XCN> c = obr->GetResult_Copies_To(i);
    // Without an ID for the requesting doctor nothing is filtered, since doctors with no ID would
    // otherwise count as the same person.
    if (!first.empty() && SameText(c->GetIDNumber(), first)) continue;
    copies.push_back(TextToHTML(DoctorText(c, true, false)));
  }
  return copies;
}

}  // namespace

// Style rules come apart from the HTML, and the painter's current origin is the page corner from
// which the outermost boxes are placed. The outermost width is 21 cm, that of an A4 page.
void PaintPositionedBoxes(QPainter& painter, const std::string& html, const std::string& css, double cmToPixels,
                          bool printBackground) {
  const TRules rules = ParseRules(css);
  // Skips the six characters of the opening body tag. Without the tag the whole text is painted,
  // and without the closing tag it runs to the end.
  size_t from = html.find("<body>");
  from = from == std::string::npos ? 0 : from + 6;
  size_t to = html.find("</body>", from);
  if (to == std::string::npos) to = html.size();
  std::map<std::string, std::string> body;
  // The body's properties are what the outermost boxes start from, mainly the font.
  if (auto it = rules.find("BODY"); it != rules.end()) body = it->second;
  // Left in, the page's white would be inherited by the outermost boxes and fill those with a
  // height.
  body.erase("BACKGROUND-COLOR");
  // CSS pixels are 1/96 inch.
  PaintBoxes(painter, html, from, to, rules, cmToPixels, cmToPixels * 2.54 / 96, QPointF(0, 0), 21.0 * cmToPixels,
             body, printBackground);
}

std::unique_ptr<TPrintModule> CreateProfessionalPrint(TPrinterManager& manager) {
  return std::make_unique<TdmProfessionalPrint>(manager);
}

// The manager is held by reference and must outlive this module.
TdmProfessionalPrint::TdmProfessionalPrint(TPrinterManager& manager) : manager_(manager) {
  ImageCache.SetCacheName("GLOBAL");
  ImageCache.SetCacheSize(50);
  // The built-in templates are set first; the two loading methods then replace single texts where
  // a file exists.
  ORUHeader.SetHTMLDoc(HeaderTemplate());
  ORUFooter.SetHTMLDoc(FooterTemplate());
  cssLetterheadBase.SetHTMLDoc(BaseSheet());
  cssLetterheadA4.SetHTMLDoc(A4Sheet());
  cssLetterheadCustom.SetHTMLDoc(CustomSheet());
  // All five share one handler, as the style sheets contain tags too: filling the header asks for
  // the sheets, and these ask for a colour or a display mode. The handler captures this object,
  // which therefore must not move.
  for (THL7ContentProducer* p : {&cssLetterheadBase, &cssLetterheadA4, &cssLetterheadCustom, &ORUHeader, &ORUFooter})
    p->OnNeedContentProcedure = [this](TTagItem& tag) { NeedContent(tag); };
  IFramework& fw = manager_.Framework();
  Ref<ISync> sync = fw.GetSync();
  // Held until the end of the constructor, so that the settings below are read under one lock.
  TebReadLock<ISync> lock(*sync);
  Ref<IebGlobalStorage> s = fw.GetGlobalStorage();
  Lab.StreetAddress = s->ReadString("LETTERHEAD", "LAB_STREET_ADDRESS", "");
  Lab.PhoneNumbers = s->ReadString("LETTERHEAD", "LAB_PHONE_NUMBERS", "");
  Lab.Title1 = s->ReadString("LETTERHEAD", "LAB_TITLE1", "");
  Lab.Title2 = s->ReadString("LETTERHEAD", "LAB_TITLE2", "");
  Lab.Title3 = s->ReadString("LETTERHEAD", "LAB_TITLE3", "");
  // The default is the title Lab already has, so a missing setting changes nothing.
  Lab.ReportTitle = s->ReadString("LETTERHEAD", "LAB_REPORT_TITLE", Lab.ReportTitle);
  Lab.Name = s->ReadString("LETTERHEAD", "LAB_NAME", "");
  Lab.Prefix = s->ReadString("LETTERHEAD", "LAB_PREFIX", "");
  Lab.Identifier1 = s->ReadString("LETTERHEAD", "LAB_ID1", "");
  Lab.Identifier2 = s->ReadString("LETTERHEAD", "LAB_ID2", "");
}

TdmProfessionalPrint::~TdmProfessionalPrint() = default;

void TdmProfessionalPrint::LoadTemplatesFromVirtualFiles() {
  Ref<IebLog> log = manager_.Framework().GetLog();
  if (log) log->LogMessage(3, "Start", "Loading CSS Templates from Virtual Files");
  Ref<IFileManager> files = GetFileManager();
  THL7ContentProducer* producers[] = {&ORUHeader, &ORUFooter, &cssLetterheadBase, &cssLetterheadA4,
                                      &cssLetterheadCustom};
  // Without a file manager the loop does not run, and the templates stay as they are.
  for (size_t i = 0; files && i < 5; ++i) {
    // A file that is not listed or not present locally leaves its template in place, so any subset
    // of the five may be supplied.
    if (files->IndexOf(kFileNames[i]) < 0 || !files->LocalFileExists(kFileNames[i])) continue;
    std::string text;
    files->ReadFile(kFileNames[i], text);
    producers[i]->HTMLDoc().SetText(text);
    if (log) log->LogMessage(3, kFileNames[i], "Loading CSS Template from Virtual Files");
  }
  if (log) log->LogMessage(3, "Finish", "Loading CSS Templates from Virtual Files");
}

// An empty result means no picture; that goes for other kinds of names, failed retrievals and
// empty replies alike.
QByteArray TdmProfessionalPrint::LetterheadImage(const std::string& name) {
  static const std::string prefix = "hl7://";
  if (name.rfind(prefix, 0) != 0) return {};
  const std::string key = prefix + UrlDecode(name.substr(prefix.size()));
  if (TStreamRef cached = ImageCache.GetImage(key, igServer))
    return QByteArray(cached->Bytes.data(), static_cast<qsizetype>(cached->Bytes.size()));
  const TRPImageReply reply = RetrieveRPImage(key);
  if (!reply.Success || reply.ImageData.empty()) return {};
  // QByteArray copies the bytes, so the result does not depend on the reply, which ends with this
  // call.
  return QByteArray(reply.ImageData.data(), static_cast<qsizetype>(reply.ImageData.size()));
}

std::string TdmProfessionalPrint::TemplateFolder() {
  // The folder name is appended as it is, so the main directory's path has to bring its own
  // trailing separator.
  const std::string folder = manager_.Framework().GetMainDirectory() + "CSS_TEMPLATES/";
  std::error_code ec;
  // Made on demand. A failure goes into ec and is passed over; the path is returned either way.
  std::filesystem::create_directories(folder, ec);
  return folder;
}

void TdmProfessionalPrint::LoadTemplatesFromFiles() {
  Ref<IebLog> log = manager_.Framework().GetLog();
  if (log) log->LogMessage(3, "Start", "Loading CSS Templates");
  const std::string folder = TemplateFolder();
  // Same order as kFileNames, which the loop relies on.
  THL7ContentProducer* producers[] = {&ORUHeader, &ORUFooter, &cssLetterheadBase, &cssLetterheadA4,
                                      &cssLetterheadCustom};
  for (size_t i = 0; i < 5; ++i) {
    const std::filesystem::path file = std::filesystem::path(folder) / kFileNames[i];
    // File errors are reported here instead of thrown. A size that cannot be read comes back as
    // the largest value, so the limit of 1 MiB below skips that file too.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) continue;
    // A template is a small text; a huge file is refused rather than read.
    if (std::filesystem::file_size(file, ec) > (1u << 20)) continue;
    producers[i]->HTMLDoc().SetText(ReadWholeFile(file));
    if (log) log->LogMessage(3, kFileNames[i], "Loading CSS Template");
  }
  if (log) log->LogMessage(3, "Finish", "Loading CSS Templates");
}

void TdmProfessionalPrint::SetResult(const Ref<IMESSAGE_ORX>& report) {
  // Setting the same report again keeps the recipient and the page numbers. A different one clears
  // the recipient, so Recipient has to be set after this call, or PrintCopy does nothing.
  if (report.get() == result_.get()) return;
  PageNumber = 0;
  PageCount = 1;
  Recipient = nullptr;
  result_ = report;
}

// Attaches to a tag the function that writes its content. The functions read result, recipient and
// page numbers when they run, so a tag prepared once still shows the values of the page being
// painted. Missing message parts mostly give an empty text.
void TdmProfessionalPrint::NeedContent(TTagItem& tag) {
  // Refers to the tag by reference and is used only during this call; the function it stores has
  // its own copy of f.
  auto text = [&tag](std::function<std::string()> f) {
    tag.ContentProc = [f = std::move(f)](TTagItem&, TTagEventData& d) { d.Write(f()); };
  };
  // Null when no report is set, which the functions below test before reading.
  auto obr = [this] { return result_ ? result_->GetOBR() : Ref<IOBR>(); };
  auto pid = [this] { return result_ ? result_->GetPID() : Ref<IPID>(); };
  auto date = [](const std::string& ts) { return TextToHTML(FormatHL7DateSafe(ts, GetDateTimeFormat())); };
  auto recipient = [this](bool withID) { return DoctorText(Recipient, false, withID); };
  // Tag names are matched in upper case, so the spelling in a template may vary. A name not listed
  // here gets no content function.
  const std::string n = AsciiUpper(tag.Name);
  if (n == "DOB")
    text([=] { return pid() ? date(pid()->GetDate_Of_Birth()) : ""; });
  else if (n == "PATIENTNAME")
    text([=] {
      Ref<IPID> p = pid();
      Ref<IXPNDisplay> d = p && p->GetPatient_NameCount() > 0 ? GetXPNDisplay(p->GetPatient_Name(0)) : nullptr;
      return d ? TextToHTML(d->GetShortName()) : std::string();
    });
  else if (n == "PATIENTADDRESS")
    text([=] {
      Ref<IPID> p = pid();
      Ref<IXADDisplay> d = p && p->GetPatient_AddressCount() > 0 ? GetXADDisplay(p->GetPatient_Address(0), 1) : nullptr;
      return d ? TextToHTML(d->GetStreetCityText()) : std::string();
    });
  else if (n == "PATIENTADDRESSFULL")
    text([=] {
      Ref<IPID> p = pid();
      if (!p || p->GetPatient_AddressCount() == 0) return std::string();
      // The country is left out for an Australian address only.
      Ref<IXADDisplay> d = GetXADDisplay(p->GetPatient_Address(0), 1);
      d->SetOmitDomesticCountry(true);
      std::vector<std::string> lines;
      d->AddLines(lines);
      std::string out;
      for (const std::string& line : lines) {
        // The break goes between lines only, so the address does not end with an empty line.
        if (!out.empty()) out += "<br>\r\n";
        out += TextToHTML(line);
      }
      return out;
    });
  else if (n == "PATIENTAGE")
    text([=] {
      Ref<IPID> p = pid();
      Ref<IOBR> o = obr();
      try {
        // Thrown on purpose, so that a missing segment and an unreadable date end in the same
        // error text.
        if (!p || !o) throw std::runtime_error("no dates");
        // The age on the day of the observation, not on the day of printing.
        return TextToHTML(AgeText(HL7TSToDateTime(o->GetObservation_Date()), HL7TSToDateTime(p->GetDate_Of_Birth())));
      } catch (const std::exception&) {
        return std::string("Error in age calculation");
      }
    });
  else if (n == "REPORTEDBY")
    text([=] {
      Ref<IOBR> o = obr();
      Ref<IHL7CM_OBR32_33_34_35> interpreter = o ? o->GetPrincipal_Result_Interpreter() : nullptr;
      Ref<IHL7XCN> name = interpreter ? interpreter->GetName() : nullptr;
      if (!name) return std::string();
      int kind = 0;
      // A valid name whose ID is recognised as a provider number of kind 1 to 3 is shown as a
      // doctor, with initials.
      if (IsValidXCN(name) && GetProviderNumberKind(name->GetIDNumber(), kind) && kind >= 1 && kind <= 3)
        return TextToHTML(DoctorText(name, true, false));
      // An ID without a family name would print as a bare code, so nothing is shown.
      if (!name->GetIDNumber().empty() && name->GetFamilyName().empty()) return std::string();
      Ref<IXCNDisplay> d = GetXCNDisplay(name);
      return TextToHTML(d ? d->GetShortName() : std::string());
    });
  else if (n == "URNUMBER")
    text([=] {
      // Read without the typed look-up, which would add an empty entry.
      Ref<IPID> p = pid();
      for (int i = 0, c = p ? p->GetInternal_IDCount() : 0; i < c; ++i)
        if (GetCXType(p->GetInternal_ID(i)) == cxUnitRecord)
          return TextToHTML(p->GetInternal_ID(i)->GetIDNumber());
      return std::string();
    });
  else if (n == "PATIENTSEX")
    text([=] {
      const std::string sex = pid() ? pid()->GetSex() : "";
      // M and F are written out in any case; another code is shown as received.
      return TextToHTML(SameText(sex, "M") ? "Male" : SameText(sex, "F") ? "Female" : sex);
    });
  else if (n == "YOURREF")
    text([=] {
      Ref<IOBR> o = obr();
      const std::string ref = o && o->GetPlacer_Order_No() ? o->GetPlacer_Order_No()->GetEntityIdentifier() : "";
      // A reference that starts with XX is left blank on the letterhead.
      return ref.rfind("XX", 0) == 0 ? std::string() : TextToHTML(ref);
    });
  else if (n == "LABNO")
    text([=] {
      Ref<IOBR> o = obr();
      if (!o) return std::string();
      // The "LN" value of the filler field, else the filler's order number.
      if (Ref<IHL7OBR20QLD> values = Supports<IHL7OBR20QLD>(o))
        for (const std::string& entry : values->GetValues())
          if (entry.starts_with("LN=") && entry.size() > 3) return TextToHTML(entry.substr(3));
      // Also reached when the entry is a bare "LN=", since the size test wants something after
      // those three characters.
      return o->GetFiller_Order_No() ? TextToHTML(o->GetFiller_Order_No()->GetEntityIdentifier()) : std::string();
    });
  else if (n == "REQUESTEDBY")
    text([=] {
      Ref<IOBR> o = obr();
      return o && o->GetOrdering_ProviderCount() > 0 ? TextToHTML(DoctorText(o->GetOrdering_Provider(0), true, false))
                                                     : std::string();
    });
  else if (n == "COPIESTOHORIZONTAL")
    text([=] {
      std::string out;
      // Each name has a span of its own and the comma belongs to the one before: two doctors A and
      // B print as "A, B". No doctors give an empty text without spans.
      for (const std::string& c : CopiesTo(obr())) out += (out.empty() ? "<span>" : ", </span><span>") + c;
      return out.empty() ? out : out + "</span>";
    });
  else if (n == "REQUESTED")
    text([=] {
      Ref<IOBR> o = obr();
      if (!o) return std::string();
      // The first timing's start, else the request date, else the observation.
      std::string when;
      if (Ref<IHL7TQ> timing = o->GetQuantity_Timing(0)) when = timing->GetStartDate();
      if (when.empty()) when = o->GetRequested_Date();
      if (when.empty()) when = o->GetObservation_Date();
      return date(when);
    });
  else if (n == "TESTDATE")
    text([=] { return obr() ? date(obr()->GetObservation_Date()) : ""; });
  else if (n == "REPORTED")
    text([=] { return obr() ? date(obr()->GetResult_Status_Date()) : ""; });
  else if (n == "PRINTED")
    text([] { return TextToHTML(FormatDateTimeWith("", Now(), UserDateFormatSettings())); });
  else if (n == "STYLESHEETQVPRINT")
    text([this] { return cssLetterheadBase.Content() + "\r\n"; });
  else if (n == "STYLESHEETCHANGELAYOUT")
    text([this] { return (CustomLayout ? cssLetterheadCustom.Content() : cssLetterheadA4.Content()) + "\r\n"; });
  else if (n == "TARGETDOCTORFULLADDRESS" || n == "TARGETDOCTORFULLADDRESSW")
    text([=, this] {
      // The tag name ending in W asks for the doctor's ID as well.
      std::string out = TextToHTML(recipient(n.back() == 'W'));
      if (!Recipient) return out;
      // The address is added only when the staff list knows the recipient's ID; otherwise the name
      // stands alone. Of several office addresses the first is used.
      if (Ref<ISTF> stf = FindStaffSegment(Recipient->GetIDNumber()))
        if (stf->GetOffice_Home_AddressCount() > 0) {
          Ref<IHL7XAD> a = stf->GetOffice_Home_Address(0);
          out += "<br>" + TextToHTML(a->GetOtherDesignation()) + "<br>" + TextToHTML(a->GetStreetAddress()) + "<br>" +
                 TextToHTML(a->GetCity()) + "&nbsp;" + TextToHTML(a->GetPostCode()) + "<br>";
        }
      return out;
    });
  else if (n == "COPIESTOVERTICLE")
    text([=] {
      std::string out;
      for (const std::string& c : CopiesTo(obr())) out += c + "<br>";
      return out;
    });
  else if (n == "PAGENUMBER")
    text([this] { return std::to_string(PageNumber); });
  else if (n == "PAGECOUNT")
    text([this] { return std::to_string(PageCount); });
  else if (n == "COPYFOR")
    text([=] { return TextToHTML(recipient(true)); });
  else if (n == "LABSTREETADDRESS" || n == "LABPHONENUMBERS" || n == "LABTITLE1" || n == "LABTITLE2" ||
           n == "LABTITLE3" || n == "LABREPORTTITLE")
    text([this, n] {
      const std::string& value = n == "LABSTREETADDRESS" ? Lab.StreetAddress
                                 : n == "LABPHONENUMBERS" ? Lab.PhoneNumbers
                                 : n == "LABTITLE1"       ? Lab.Title1
                                 : n == "LABTITLE2"       ? Lab.Title2
                                 : n == "LABTITLE3"       ? Lab.Title3
                                                          : Lab.ReportTitle;
      // A setting's line breaks are the block's; the title keeps its blanks.
      return TextToHTML(value, false, n == "LABREPORTTITLE");
    });
  else if (n == "LABDISPLAY")
    text([=, this] {
      Ref<IOBR> o = obr();
      const std::string ns = o && o->GetFiller_Order_No() ? o->GetFiller_Order_No()->GetNameSpaceID() : "";
      // With no lab name set, or a report from another name space, the lab's block is hidden in
      // the A4 layout. PaintBoxes tests only for "none", so "inline" just means shown.
      return std::string(!Lab.Name.empty() && SameText(ns, Lab.Name) ? "inline" : "none");
    });
  else if (n == "HIGHLIGHTCOLOUR")
    text([=, this] {
      Ref<IOBR> o = obr();
      Ref<IHL7EI> f = o ? o->GetFiller_Order_No() : Ref<IHL7EI>();
      const std::string ns = f ? f->GetNameSpaceID() : "", uid = f ? f->GetUniversalID() : "";
      // The first match wins, from prefix to second identifier. Empty settings are skipped,
      // because an empty prefix would match every name space and colour all reports alike.
      if (!Lab.Prefix.empty() && ns.rfind(Lab.Prefix, 0) == 0) return std::string("#FFFACD");
      if (!Lab.Identifier1.empty() && uid == Lab.Identifier1) return std::string("#E6E6FA");
      if (!Lab.Identifier2.empty() && uid == Lab.Identifier2) return std::string("#FDF5E6");
      return std::string("#F0FFFF");
    });
}

// The band's rectangle is not used: boxes are placed from the painter's origin, so a caller that
// wants them elsewhere translates the painter first.
void TdmProfessionalPrint::PaintBand(THL7ContentProducer& producer, QPainter& painter, const QRectF&, int page,
                                     int pageCount, bool printBackground) {
  // Set before the content is produced, because the page tags read these two members.
  PageNumber = page;
  PageCount = pageCount;
  const std::string html = producer.Content();
  const size_t a = html.find("<style");
  const size_t b = html.find("</style>");
  std::string css;
  // Takes the rules between the end of the opening style tag and the closing tag. The tags inside
  // have already been filled, so both sheets are in it.
  if (a != std::string::npos && b != std::string::npos && b > a) css = html.substr(html.find('>', a) + 1, b - html.find('>', a) - 1);
  // Device pixels per centimetre: 600 dpi give 600 / 2.54, about 236. The horizontal resolution
  // serves for both directions.
  const double cm = painter.device()->logicalDpiX() / 2.54;
  PaintPositionedBoxes(painter, html, css, cm, printBackground);
}

void TdmProfessionalPrint::PrintCopy(TReportSetup& setup, QWidget* host) {
  Assert(result_ != nullptr, "Nothing to print");
  // No recipient, a copy already printed for this one, or a recipient who gets no print: each ends
  // quietly, without an error.
  if (!Recipient) return;
  if (manager_.WasPrinted(result_, Recipient) || manager_.IsNonPrinting(Recipient->GetIDNumber())) return;
  double top;
  // Stays set for the painting further down, where the style sheet tag uses it to choose between
  // the custom and the A4 sheet.
  CustomLayout = manager_.IsCustomPrinting(Recipient->GetIDNumber());
  const std::string setupName = CustomLayout ? setup.CustomPrinter : setup.A4Printer;
  top = CustomLayout ? setup.MarginTopCustom : setup.MarginTopA4;
  // An unknown setup name leaves the printer as it is.
  if (const int32_t index = manager_.IndexOfPrintSetup(setupName); index >= 0) manager_.GetPrintSetup(index)->Apply();
  PrintBackgroundHeader = setup.PrintBackgroundHeader;

  std::string html;
  // Emptied first, since the rendering below collects this report's pictures here.
  images_.clear();
  TdmHTMLORXReport& report = AcquireHTMLORXReport(result_);
  // The report object is only borrowed, so its setting is saved and put back both after success
  // and after an exception, before the object is released.
  const bool extra = report.ShowExtra;
  report.ShowExtra = false;
  try {
    report.RenderHTML(&images_, 1, html, false, 1);
  } catch (...) {
    report.ShowExtra = extra;
    ReleaseHTMLORXReport(report);
    throw;
  }
  report.ShowExtra = extra;
  // From here on only the HTML text and the collected pictures are needed.
  ReleaseHTMLORXReport(report);

  // The viewer lives on the host only for this copy.
  auto viewer = std::make_unique<THtmlView>(host);
  viewer->hide();
  // Supplies pictures named in the report through the cache or a retrieval. It captures this
  // module, and the viewer is gone before the method returns.
  viewer->SetImageResolver([this](const QString& name) { return LetterheadImage(name.toStdString()); });
  auto page = MakeRef<TFixedHTMLPage>(html);
  for (const TReportImage& image : images_) page->SetImage(image.Name, image.Stream);
  viewer->SetPage(page);
  // Zero or less keeps the viewer's own font size.
  if (setup.BodyFontSize > 0) {
    QFont font = viewer->document()->defaultFont();
    font.setPointSize(setup.BodyFontSize);
    viewer->document()->setDefaultFont(font);
  }
  QPrinter& printer = manager_.PrinterObject().Printer();
  // The setup's margins are multiplied by ten to get millimetres, so 2.5 becomes 25.
  printer.setPageMargins(QMarginsF(setup.MarginLeft * 10, top * 10, setup.MarginRight * 10, setup.MarginBottom * 10),
                         QPageLayout::Millimeter);
  // Works on the viewer's document, so the viewer has to stay until printing is over.
  THtmlPager pager(*viewer->document());
  pager.SetPrintScale(viewer->PrintScale());
  pager.SetHeaderPainter([this](QPainter& p, const QRectF& band, int pg, int count) {
    // The header's backgrounds only when the setup asks for them; the footer
    // has the viewer's own print options, which print none.
    PaintBand(ORUHeader, p, band, pg, count, PrintBackgroundHeader);
  });
  pager.SetFooterPainter([this](QPainter& p, const QRectF& band, int pg, int count) {
    p.save();
    // Moves the origin to the footer band and 0.1 cm down, about 24 pixels at 600 dpi. The
    // surrounding save and restore keep the shifts from adding up over the pages.
    p.translate(band.topLeft() + QPointF(0, p.device()->logicalDpiY() * 0.1 / 2.54));
    PaintBand(ORUFooter, p, band, pg, count, false);
    p.restore();
  });
  // The layout must come after margins, fonts and painters are set; its count is the last page for
  // the print call.
  PageCount = pager.Layout(printer);
  // Every page is printed, however long the report.
  if (!pager.Print(printer, 1, PageCount))
    ExceptionFactory().RaiseError<EQvPrinterException>(&manager_, "The printer failed to print the report");
  viewer.reset();
  // Recorded last, behind the check for a failed print, because an entry here makes the next call
  // for this report and recipient return at once.
  manager_.AddPrintHistory(result_, Recipient);
}

}  // namespace qv
