/*
 * Builds the controls of a printed label on a design surface from stored layouts and XML
 * definitions. A layout's names choose the printer setup and the definitions; the page size comes
 * from the printer, converted to 96 pixels per inch, and LabelSelection carries the result.
 * Loading takes the printer first, the orientation next and the definitions last, then rebuilds:
 * old controls are deleted and one is made per field element. The list controller holds one label
 * per listed layout and keeps a caller's string list in step with them.
 */
#include "report/ui/label_print.h"

#include <zint.h>

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QPrinter>
#include <cmath>
#include <unistd.h>

#include "platform/text_case.h"
#include "report/ui/printer_manager.h"

namespace qv {

namespace {

std::string Trim(const std::string& s) {
  const size_t a = s.find_first_not_of(" \t\r\n");
  if (a == std::string::npos) return {};
  return s.substr(a, s.find_last_not_of(" \t\r\n") - a + 1);
}

// The integer of the text, or nothing when it is not one.
bool ToInt(const std::string& text, int& value) {
  const std::string t = Trim(text);
  if (t.empty()) return false;
  char* end = nullptr;
  const long v = std::strtol(t.c_str(), &end, 10);
  // Trailing characters reject the text, so "12cm" fails and leaves value untouched. The range
  // also catches strtol's saturated result for an overflow and keeps the cast to int exact.
  if (*end != '\0' || v < -1000000 || v > 1000000) return false;
  value = static_cast<int>(v);
  return true;
}

// The default stands in for a missing parent, a missing child and a text that is no integer alike,
// so callers may pass a definition that was not found.
int ChildInt(TXMLNode* parent, const char* name, int def) {
  if (!parent) return def;
  TXMLNode* child = parent->FindChild(name);
  int value = def;
  if (child && ToInt(child->GetText(), value)) return value;
  return def;
}

// The first element under root/section whose TYPE is the name.
TXMLNode* Definition(TXMLDoc& doc, const char* section, const char* element, const std::string& type) {
  TXMLNode* s = doc.GetRoot()->FindChild(section);
  if (!s) return nullptr;
  for (TXMLNode* e : s->Children()->ElementList())
    if (e->Name() == element && e->GetAttribute("TYPE") == type) return e;
  return nullptr;
}

// Read from the process's own link, so the folder does not depend on how the program was started;
// the current folder serves only when the link cannot be read.
std::filesystem::path ProgramFolder() {
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::filesystem::current_path() : exe.parent_path();
}

}  // namespace

bool DrawCode128BarCode(const std::string& text, QPainter& painter, const QRectF& rect, bool showText) {
  zint_symbol* symbol = ZBarcode_Create();
  if (!symbol) return false;
  symbol->symbology = BARCODE_CODE128;
  symbol->show_hrt = showText ? 1 : 0;
  symbol->scale = 1;
  // Zint's result codes below 5 are warnings, with which a symbol is still produced; from 5 on
  // they are errors.
  bool ok = ZBarcode_Encode(symbol, reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size())) < 5 &&
            ZBarcode_Buffer(symbol, 0) < 5 && symbol->bitmap;
  if (ok) {
    QImage image(symbol->bitmap_width, symbol->bitmap_height, QImage::Format_RGB32);
    for (int y = 0; y < symbol->bitmap_height; ++y)
      for (int x = 0; x < symbol->bitmap_width; ++x) {
        // Three bytes per pixel, row after row without padding: with a width of 100, the pixel x =
        // 2, y = 1 starts at byte 3 * 102 = 306.
        const unsigned char* px = symbol->bitmap + 3 * (y * symbol->bitmap_width + x);
        image.setPixel(x, y, qRgb(px[0], px[1], px[2]));
      }
    painter.fillRect(rect, Qt::white);
    // The image is stretched to the rectangle in both directions, so the symbol's own scale does
    // not decide the printed size.
    painter.drawImage(rect, image);
  }
  // Reached on success and failure alike, as the symbol belongs to this function once created; the
  // pixels have been copied into the image by then.
  ZBarcode_Delete(symbol);
  return ok;
}

// "Patient Name" at position 3 becomes "_Patient_Name_3". The position keeps two fields with the
// same data name apart, and a UTF-8 character of several bytes yields one underscore per byte.
std::string LabelFieldName(const std::string& dataName, int position) {
  std::string name = Trim(dataName);
  for (char& c : name)
    if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) c = '_';
  return "_" + name + "_" + std::to_string(position);
}

// TebPrintLabel

TebPrintLabel::TebPrintLabel(Ref<IPrinterLabels> config, Ref<IPrinterManager> manager, TPrinterObject* printer)
    : config_(std::move(config)), manager_(std::move(manager)), printer_(printer ? *printer : Printer()) {}

TebPrintLabel::~TebPrintLabel() = default;

// Works out the whole page record again from the printer as it is now, so it has to run after a
// change of printer, orientation or distances.
void TebPrintLabel::Geometry(int rows, int columns) {
  QPrinter& p = printer_.Printer();
  const QRect printable = p.pageRect(QPrinter::DevicePixel).toRect();
  const int dpiX = p.logicalDpiX() > 0 ? p.logicalDpiX() : 96, dpiY = p.logicalDpiY() > 0 ? p.logicalDpiY() : 96;
  // Device pixels become pixels at 96 per inch: 4800 at 600 dpi give 4800 * 96 / 600 = 768.
  int w = static_cast<int>(std::lround(printable.width() * 96.0 / dpiX));
  int h = static_cast<int>(std::lround(printable.height() * 96.0 / dpiY));
  // The sides are exchanged when the printer's page lies the other way from Landscape: 1056 by 768
  // with Landscape false becomes 768 by 1056.
  if ((!Landscape && h < w) || (Landscape && w < h)) std::swap(w, h);
  PageWidth = w;
  PageHeight = h;
  LabelSelection.pvPaperWidth = w;
  LabelSelection.pvPaperHeight = h;
  LabelSelection.pvRows = LabelSelection.pvColumns = 1;
  DesignWidth = w;
  DesignHeight = h;
  // The DYMO setup keeps the box and pitch of its own labels.
  if (PrinterSetupName != "DYMO LabelWriter 400 Turbo") {
    // Box and pitch take the full page here, whatever rows and columns were passed.
    LabelSelection.pvPitchVert = LabelSelection.pvBoxHeight = h;
    LabelSelection.pvPitchHorz = LabelSelection.pvBoxWidth = w;
  }
  LabelSelection.pvDistanceHorz = DistanceHorz;
  LabelSelection.pvDistanceVert = DistanceVert;
  LabelSelection.pvLeft = PageMarginLeft;
  LabelSelection.pvTop = PageMarginTop;
  LabelSelection.pvRight = PageMarginRight;
  LabelSelection.pvBottom = PageMarginBottom;
  LabelSelection.pvRows = rows;
  LabelSelection.pvColumns = columns;
}

// The name is kept even without a manager or when no setup has it; the geometry then stays as it
// was. Otherwise it is worked out for the printer in force, and the grid goes back to one by one.
void TebPrintLabel::SetPrinterSetupName(const std::string& name) {
  PrinterSetupName = name;
  if (!manager_) return;
  const int32_t index = manager_->IndexOfPrintSetup(name);
  if (index < 0) return;
  try {
    manager_->GetPrintSetup(index)->Apply();  // a printer not installed leaves the current one
  } catch (const std::exception&) {
  }
  Geometry(1, 1);
}

void TebPrintLabel::SetLandscape(bool value) {
  Landscape = value;
  // The present rows and columns are passed back in, so turning the page keeps the grid.
  Geometry(LabelSelection.pvRows, LabelSelection.pvColumns);
}

// Margins are written both to the members and to the page record, because Geometry later copies
// the members over the record.
void TebPrintLabel::SetMargins(int left, int top, int right, int bottom) {
  PageMarginLeft = LabelSelection.pvLeft = left;
  PageMarginTop = LabelSelection.pvTop = top;
  PageMarginRight = LabelSelection.pvRight = right;
  PageMarginBottom = LabelSelection.pvBottom = bottom;
  WriteInfo();
}

void TebPrintLabel::SetDistances(int horizontal, int vertical) {
  DistanceHorz = horizontal;
  DistanceVert = vertical;
  Geometry(LabelSelection.pvRows, LabelSelection.pvColumns);
  if (DesignControl) DesignControl->resize(LabelSelection.pvBoxWidth, LabelSelection.pvBoxHeight);
  WriteInfo();
}

void TebPrintLabel::LoadFromConfig() {
  // The getters below take no index, so the layout has to be selected before the first of them is
  // called.
  config_->SetLabelIndex(ConfigIndex);
  LayoutName = config_->GetLabelLayoutName();
  SetPrinterSetupName(config_->GetPrinter());
  PrintLabelName = config_->GetPrintLabel();
  PageMarginsName = config_->GetPageMargins();
  PageLayoutName = config_->GetPageLayout();
  // Goes last because setting the printer has already worked out the geometry with the previous
  // orientation. The call is virtual, and a derived class may do more in it.
  SetLandscape(config_->GetLandscape());
}

void TebPrintLabel::SaveToConfig(int32_t index) {
  config_->SetLabelIndex(index);
  // A blank name is composed once and kept in LayoutName: "Front", "Small" and "Grid" give "Front
  // Small Grid".
  if (Trim(LayoutName).empty()) LayoutName = PrinterSetupName + " " + PrintLabelName + " " + PageLayoutName;
  config_->SetLabelLayoutName(LayoutName);
  config_->SetPrinter(PrinterSetupName);
  config_->SetPrintLabel(PrintLabelName);
  config_->SetPageMargins(PageMarginsName);
  config_->SetPageLayout(PageLayoutName);
  config_->SetLandscape(Landscape);
}

void TebPrintLabel::WriteInfo() {
  if (!InfoLines) return;
  // These two figures are in the printer's device pixels, while the page record below is in pixels
  // at 96 per inch.
  const QRect printable = printer_.Printer().pageRect(QPrinter::DevicePixel).toRect();
  const TLabelPage& l = LabelSelection;
  auto v = [](const char* label, int value) { return std::string(label) + std::to_string(value); };
  *InfoLines = {"All measurements in pixels",
                v("Printer Width:", printable.width()),
                v("Printer Height:", printable.height()),
                "------------------",
                v("pvPaperWidth:", l.pvPaperWidth),
                v("pvPaperHeight:", l.pvPaperHeight),
                "Page Margins",
                v("pvLeft:", l.pvLeft),
                v("pvTop:", l.pvTop),
                v("pvRight:", l.pvRight),
                v("pvBottom:", l.pvBottom),
                "Box size (Label Size?)",
                v("pvBoxWidth:", l.pvBoxWidth),
                v("pvBoxHeight:", l.pvBoxHeight),
                v("pvDistanceHorz:", l.pvDistanceHorz),
                v("pvDistanceVert:", l.pvDistanceVert),
                "Pitch size (Distance from label1 left/top to label2 left/top)",
                v("pvPitchHorz:", l.pvPitchHorz),
                v("pvPitchVert:", l.pvPitchVert),
                v("Layout.width:", DesignWidth),
                "Rows/Cols (pitch and box size must fit)",
                v("pvColumns:", l.pvColumns),
                v("pvRows:", l.pvRows)};
}

// Field controls

void TebXMLTLabel::SetCaption(const std::string& value) {
  // Trimming removes the joining blank when the prefix or the value is empty.
  setText(QString::fromStdString(Trim(Prefix + " " + value)));
  // Sized to the text where the definition gives no size; a right-aligned
  // label keeps its right edge.
  const QSize text = sizeHint();
  const int w = FixedWidth ? width() : text.width(), h = FixedHeight ? height() : text.height();
  // Uses the old place and width, so it must come before setGeometry: a right-aligned label at x =
  // 100, 80 wide, that shrinks to 50 moves to 130 and still ends at 180.
  const int left = (alignment() & Qt::AlignRight) ? x() + width() - w : x();
  setGeometry(left, y(), w, h);
}

// TebXMLPrintLabel

TebXMLPrintLabel::TebXMLPrintLabel(Ref<IPrinterLabels> config, Ref<IPrinterManager> manager, TPrinterObject* printer,
                                   std::filesystem::path folder)
    : TebPrintLabel(std::move(config), std::move(manager), printer), defs_(std::make_unique<TXMLDoc>()) {
  const std::filesystem::path file = (folder.empty() ? ProgramFolder() : folder) / "labelDefs.Xml";
  std::error_code ec;
  if (std::filesystem::is_regular_file(file, ec)) defs_->LoadFromFile(file);
  // Needs the definitions loaded above. DesignControl is still null at this point, so names and
  // geometry are set but no field control is made; that takes a Rebuild once a surface is
  // assigned.
  LoadFromConfig();
}

TebXMLPrintLabel::~TebXMLPrintLabel() {
  // The controls are also Qt children of the design surface, which would delete them with itself;
  // the surface therefore has to outlive this object. Deleting a control here takes it off its
  // parent.
  for (QWidget* w : fields_) delete w;
}

void TebXMLPrintLabel::SetLandscape(bool value) {
  TebPrintLabel::SetLandscape(value);
  // While a layout is loading, the definitions still belong to the previous one, so the rebuild is
  // left to the end of LoadFromConfig.
  if (!loading_) Rebuild();
}

void TebXMLPrintLabel::LoadFromConfig() {
  loading_ = true;
  try {
    TebPrintLabel::LoadFromConfig();
  } catch (...) {
    // Without this reset a failed load would leave the flag set, and later changes of orientation
    // would no longer rebuild.
    loading_ = false;
    throw;
  }
  loading_ = false;
  // The three nodes are borrowed from defs_, and each is null when no definition has the name.
  label_ = Definition(*defs_, "Label_Defs", "LABEL", PrintLabelName);
  margins_ = Definition(*defs_, "Margins_Defs", "PAGE_MARGINS", PageMarginsName);
  cells_ = Definition(*defs_, "Layout_Defs", "CELLS", PageLayoutName);
  Rebuild();
}

std::string TebXMLPrintLabel::SourceDataType() const { return label_ ? label_->GetAttribute("SOURCEDATATYPE") : ""; }

void TebXMLPrintLabel::Rebuild() {
  if (!DesignControl) return;
  for (QWidget* w : fields_) delete w;
  fields_.clear();
  // Margins and distances come before Geometry, which copies them into the page record. They are
  // applied even when the label definition is missing and no fields follow.
  SetMargins(ChildInt(margins_, "LEFT", 0), ChildInt(margins_, "TOP", 0), ChildInt(margins_, "RIGHT", 0),
             ChildInt(margins_, "BOTTOM", 0));
  SetDistances(ChildInt(margins_, "Pitch_HORZ", 0), ChildInt(margins_, "Pitch_VERT", 0));
  if (!label_) return;
  Geometry(ChildInt(cells_, "ROWS", 1), ChildInt(cells_, "COLUMNS", 1));
  DesignControl->resize(LabelSelection.pvBoxWidth, LabelSelection.pvBoxHeight);
  WriteInfo();
  TXMLNode* fields = label_->FindChild("Fields");
  if (!fields) return;
  int position = 0;
  for (TXMLNode* e : fields->Children()->ElementList()) AddField(*e, position++);
}

void TebXMLPrintLabel::AddField(TXMLNode& element, int position) {
  const std::string dataName = element.Children()->HasContent() ? element.GetText() : std::string();
  // The data name decides the kind of control, in any case and with blanks around it ignored.
  const bool barcode = AsciiUpper(Trim(dataName)) == "BARCODE";
  QLabel* control = barcode ? static_cast<QLabel*>(new TebXMLTImage(DesignControl))
                            : static_cast<QLabel*>(new TebXMLTLabel(DesignControl));
  int value = 0;
  // Size, then the vertical and horizontal place.
  int w = control->width(), h = control->height();
  // A missing or invalid number leaves the control's own width or height in place.
  if (ToInt(element.GetAttribute("WIDTH"), value)) w = value;
  if (ToInt(element.GetAttribute("HEIGHT"), value)) h = value;
  control->resize(w, h);
  const int parentW = DesignControl->width(), parentH = DesignControl->height();
  int top = control->y(), left = control->x();
  const std::string valign = AsciiUpper(element.GetAttribute("VALIGN"));
  if (valign == "STRETCH") {
    top = 2;
    h -= 4;
  } else if (valign == "BOTTOM") {
    // VALIGN goes before Y: a field 30 high on a surface of 200 is put at 169, one pixel above the
    // bottom edge, and Y is not read.
    top = parentH - h - 1;
  } else if (ToInt(element.GetAttribute("Y"), value)) {
    top = value;
  }
  const std::string align = AsciiUpper(element.GetAttribute("ALIGN"));
  if (align == "CENTER") {
    left = (parentW - w) / 2;
    control->setAlignment(Qt::AlignHCenter);
  } else if (align == "RIGHT") {
    // With ALIGN="RIGHT", X is the distance from the right edge and stays 0 when absent: on a
    // surface of 400, a width of 100 and X of 10 give 290.
    int x = 0;
    ToInt(element.GetAttribute("X"), x);
    left = parentW - w - x;
    control->setAlignment(Qt::AlignRight);
  } else if (ToInt(element.GetAttribute("X"), value)) {
    left = value;
  }
  control->setGeometry(left, top, w, h);
  const std::string prefix = element.GetAttribute("LABEL");
  if (barcode) {
    auto* image = static_cast<TebXMLTImage*>(control);
    image->Prefix = prefix;
    // At least one pixel each way, since a pixmap without area is null and cannot be painted on.
    QPixmap bitmap(std::max(1, w), std::max(1, h));
    bitmap.fill(Qt::white);
    {
      // The block ends the painter before the pixmap is handed to the control.
      QPainter painter(&bitmap);
      DrawCode128BarCode(GetFieldValue(dataName), painter, QRectF(0, 0, bitmap.width(), bitmap.height()), false);
    }
    image->setPixmap(bitmap);
  } else {
    auto* text = static_cast<TebXMLTLabel*>(control);
    QFont font;
    std::string style = element.GetAttribute("FONT_STYLE");
    // Commas and quotes become blanks, so a quoted list and a plain one split alike into words;
    // only the upper-case words BOLD and ITALIC count.
    for (char& c : style)
      if (c == ',' || c == '"') c = ' ';
    for (size_t a = 0; a < style.size();) {
      const size_t b = style.find(' ', a);
      const std::string item = style.substr(a, b == std::string::npos ? std::string::npos : b - a);
      if (item == "BOLD") font.setBold(true);
      if (item == "ITALIC") font.setItalic(true);
      if (b == std::string::npos) break;
      a = b + 1;
    }
    if (const std::string name = element.GetAttribute("FONT_NAME"); !name.empty()) font.setFamily(QString::fromStdString(name));
    if (const std::string size = element.GetAttribute("FONT_SIZE"); !size.empty()) {
      // A font size that is not a positive integer ends the rebuild with an exception, whereas bad
      // places and sizes are passed over.
      if (!ToInt(size, value) || value <= 0) throw std::invalid_argument("'" + size + "' is not a valid integer value");
      font.setPointSize(value);
    }
    text->setFont(font);
    text->Prefix = prefix;
    text->FixedWidth = ToInt(element.GetAttribute("WIDTH"), value);
    text->FixedHeight = ToInt(element.GetAttribute("HEIGHT"), value) || valign == "STRETCH";
    // Comes after the font, the prefix and the two flags, because the caption's size is measured
    // with them.
    text->SetCaption(GetFieldValue(dataName));
  }
  control->setObjectName(QString::fromStdString(LabelFieldName(dataName, position)));
  // Qt leaves a child hidden when it is added to a parent that is already visible.
  control->show();
  fields_.push_back(control);
}

// TebLabelListController

TebLabelListController::TebLabelListController(Ref<IFramework> framework, Ref<IPrinterLabels> config,
                                               Ref<IPrinterManager> manager, TPrinterObject* printer,
                                               std::filesystem::path folder)
    : framework_(framework ? std::move(framework) : GetFramework()),
      config_(std::move(config)),
      manager_(std::move(manager)),
      printer_(printer),
      folder_(std::move(folder)) {}

TebLabelListController::~TebLabelListController() = default;

// The list is borrowed from the caller and must live as long as it is the target. The old list is
// emptied before the switch, and null detaches the controller.
void TebLabelListController::SetTarget(std::vector<std::string>* target) {
  if (target == target_) return;
  ResetLabels();
  target_ = target;
  Refresh();
}

void TebLabelListController::Refresh() {
  ResetLabels();
  if (!target_) return;
  // Numbering must have no gaps: with LABELS0, LABELS1 and LABELS3 stored, only the first two are
  // reached.
  for (int32_t n = 0;; ++n) {
    bool exists;
    {
      Ref<ISync> sync = framework_->GetSync();
      // The lock covers only the look-up and is released before the label reads its layout.
      TebReadLock<ISync> lock(*sync);
      exists = framework_->GetGlobalStorage()->SectionExists("LABELS" + std::to_string(n));
    }
    if (!exists) break;
    auto label = std::make_unique<TebXMLPrintLabel>(config_, manager_, printer_, folder_);
    label->ConfigIndex = n;
    // The constructor has already loaded layout 0, so this second load brings in layout n.
    label->LoadFromConfig();
    // A filtered layout uses up its number but no list place: if 0 is skipped, layout 1 stands at
    // position 0. That is why each label carries its ConfigIndex.
    if (!SourceDataType.empty() && SourceDataType != label->SourceDataType()) continue;
    target_->push_back(label->LayoutName);
    labels_.push_back(std::move(label));
  }
}

// Takes the label out of both lists at the same position. The stored layout is not touched and
// returns with the next Refresh.
void TebLabelListController::RemoveLabel(int index) {
  if (index < 0 || index >= Count()) throw std::out_of_range("List index out of bounds (" + std::to_string(index) + ")");
  labels_.erase(labels_.begin() + index);
  if (target_) target_->erase(target_->begin() + index);
}

// Under a filter the list position is not the layout number: each label
// goes back to its own.
void TebLabelListController::SaveLabel(int index) {
  TebXMLPrintLabel& label = *labels_.at(index);
  label.SaveToConfig(label.ConfigIndex);
}

void TebLabelListController::ResetLabels() {
  labels_.clear();
  if (target_) target_->clear();
}

}  // namespace qv
