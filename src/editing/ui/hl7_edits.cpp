/*
 * Carries text between the fields of an HL7 editing model and Qt widgets, and sets up the small
 * buttons, combo and panels used beside them. A bound control typically loads by reading its
 * field, passing the text to FireLoad and showing it while loading_ is set, so that the widget's
 * own change signals are not taken for edits. A user's change sets Changed first and then, in the
 * controls that write at once, calls Save, which does nothing while Changed is clear. Formatted
 * text goes through HL7TextToDocument and comes back through DocumentToHL7Text. A whole report
 * instead leaves through one replaceable saver that the THL7RichText editors share.
 */
#include "editing/ui/hl7_edits.h"

#include <QAction>
#include <QCalendarWidget>
#include <QEvent>
#include <QMenu>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <climits>

#include "framework/framework.h"
#include "hl7/ft_converter.h"
#include "hl7/hl7_datatypes.h"
#include "hl7/hl7_datetime.h"
#include "hl7types/hl7_datatype_support.h"
#include "platform/ui/qt_text.h"
#include "editing/editing_model.h"
#include "report/rtf2qv.h"
#include "report/ui/hl7_rich_edit.h"
#include "report/ui/images_dm.h"
#include "report/ui/rtf_document_importer.h"
#include "util/exception_factory.h"
#include "util/crash_reporter.h"
#include "util/exceptions.h"
#include "util/string_utils.h"

namespace qv {

namespace {

const char* const kRichTextFont = "Lucinda Console";
constexpr int kRichTextFontSize = 13;

// The text of a field that may be free text.
std::string FreeOrSimpleText(const Ref<IInterface>& value) {
  // Free text is asked for first; what lacks that interface is read as a simple type. The value
  // must not be null, so callers test it before the call.
  if (Ref<IHL7FreeText> ft = Supports<IHL7FreeText>(value)) return ft->GetFreeText();
  return As<IHL7SimpleTypes>(value)->GetSimpleTypeValue();
}


// A std::exception from the logger is swallowed, so a failed log entry cannot stop the load that
// asked for it.
void LogFieldLoaded(const std::string& path) {
  // The field's text may be a patient's details: the log names the path only.
  try {
    if (Ref<IFramework> fw = GetFramework())
      if (Ref<IebLog> log = fw->GetLog()) log->LogMessage(3, path, "Field loaded");
  } catch (const std::exception&) {
  }
}

// The document as RTF becomes the report; a full model also writes the
// report's tables as it does for an imported one.
void SaveDocumentAsReport(THL7EditingModelBase& model, const QTextDocument& document) {
  const std::string rtf = DocumentToRTF(document);
  // The cast gives null for a model that is only the base; that one gets the RTF and the plain
  // text drawn from the same string, so the two agree.
  if (auto* full = dynamic_cast<THL7EditingModel*>(&model)) {
    full->LoadFromRTF(rtf, false, true);
  } else {
    model.SetReportText(rtf);
    model.SetOBXText(RTFToText(rtf, false));
  }
}

// Built at first use, so a saver can be installed at any time, even before the first editor
// exists. The reference lets SetMasterRTFSaver replace it in place.
TMasterRTFSaver& MasterRTFSaver() {
  static TMasterRTFSaver saver = SaveDocumentAsReport;
  return saver;
}

}  // namespace

// ---- THL7Edit ----

THL7Edit::THL7Edit(QWidget* parent) : QLineEdit(parent), THL7BoundControl(this, HL7DataTypes({dtHL7ST, dtHL7NM})) {
  setFrame(true);
  connect(this, &QLineEdit::textChanged, this, [this] { Changing(); });
}

// setText fires textChanged, so Changing runs here too; the Designing test in Save keeps the
// design text out of the field.
void THL7Edit::ShowDesignText(const std::string& text) { setText(ToQString(text)); }

// Compares with the text of the last Load, not of the last Save: an edit already written to the
// model still counts as changed.
bool THL7Edit::ChangedSinceLoad() const { return FromQString(text()) != loadedText_; }

void THL7Edit::Changing() {
  if (loading_) return;
  Changed = true;
  Save();
}

void THL7Edit::Load() {
  std::string text = kHL7FieldUnassigned;
  if (ReadFieldText(text)) LogFieldLoaded(GetHL7Fieldname());
  FireLoad(text);
  {
    TFlagScope loading(loading_);
    setText(ToQString(text));
  }
  loadedText_ = text;
  Changed = false;
}

void THL7Edit::Save() {
  if (!Changed || Designing() || !GetHL7Model()) return;
  WriteFieldText(FromQString(text()));
  // Cleared only after the write, so an exception from it leaves the change pending for the next
  // Save.
  Changed = false;
}

void THL7Edit::Validate() { FireValidate(FromQString(text())); }

// ---- THL7ButtonEdit ----

THL7ButtonEdit::THL7ButtonEdit(QWidget* parent)
    : QLineEdit(parent), THL7BoundControl(this, HL7DataTypes({dtHL7ST, dtHL7NM})) {
  setFrame(true);
  button_ = addAction(style()->standardIcon(QStyle::SP_ArrowDown), QLineEdit::TrailingPosition);
  connect(this, &QLineEdit::textChanged, this, [this] {
    if (loading_) return;
    Changed = true;
    Save();
  });
}

void THL7ButtonEdit::ShowDesignText(const std::string& text) { setText(ToQString(text)); }

void THL7ButtonEdit::Load() {
  std::string text = kHL7FieldUnassigned;
  ReadFieldText(text);
  FireLoad(text);
  {
    TFlagScope loading(loading_);
    setText(ToQString(text));
  }
  Changed = false;
}

void THL7ButtonEdit::Save() {
  if (!Changed || Designing() || !GetHL7Model()) return;
  WriteFieldText(FromQString(text()));
  Changed = false;
}

void THL7ButtonEdit::Validate() { FireValidate(FromQString(text())); }

// ---- THL7SpinEdit ----

THL7SpinEdit::THL7SpinEdit(QWidget* parent) : QSpinBox(parent), THL7BoundControl(this, HL7DataTypes({dtHL7NM, dtHL7SI})) {
  setFrame(true);
  // A QSpinBox starts with the range 0 to 99 and clamps what lies outside; the -1 that Load may
  // show needs the wider range.
  setRange(INT_MIN, INT_MAX);
  connect(this, &QSpinBox::valueChanged, this, [this] {
    if (loading_) return;
    blank_ = false;
    Changed = true;
    Save();
  });
  // Typing a number over the empty box, or emptying it, is a change even
  // when the number is the one the box held.
  connect(lineEdit(), &QLineEdit::textEdited, this, [this](const QString& text) {
    if (loading_) return;
    blank_ = text.trimmed().isEmpty();
    Changed = true;
  });
  // Writes what valueChanged did not report: an emptied box, or the same number typed again.
  connect(this, &QAbstractSpinBox::editingFinished, this, [this] {
    if (!loading_) Save();
  });
}

QString THL7SpinEdit::textFromValue(int value) const { return blank_ ? QString() : QSpinBox::textFromValue(value); }

// An empty text answers the present value, so emptying the box is no change of value. With 5 in
// the box, deleting the digit leaves value() at 5, while blank_ makes ValueText empty.
int THL7SpinEdit::valueFromText(const QString& text) const {
  return text.trimmed().isEmpty() ? value() : QSpinBox::valueFromText(text);
}

// QSpinBox alone would rate an empty text as unfinished and not let it stand as input.
QValidator::State THL7SpinEdit::validate(QString& input, int& pos) const {
  if (input.trimmed().isEmpty()) return QValidator::Acceptable;
  return QSpinBox::validate(input, pos);
}

void THL7SpinEdit::stepBy(int steps) {
  // Stepping an empty box starts from the 0 it holds.
  if (blank_) blank_ = false, Changed = true;
  QSpinBox::stepBy(steps);
}

void THL7SpinEdit::Load() {
  if (Designing() || !GetHL7Model()) return;
  std::string text = "-1";
  ReadFieldText(text);
  FireLoad(text);
  const int value = StrToIntSafe(text, 0);
  {
    TFlagScope loading(loading_);
    // Set before setValue, because textFromValue reads it. A field text "" gives value 0 with
    // blank_ set and shows nothing; "12" gives 12 and shows "12".
    blank_ = Trim(text).empty();
    setValue(value);
    lineEdit()->setText(textFromValue(value));
  }
  Changed = false;
}

void THL7SpinEdit::Save() {
  if (!Changed || Designing() || !GetHL7Model()) return;
  WriteFieldText(ValueText());
  Changed = false;
}

void THL7SpinEdit::Validate() { FireValidate(ValueText()); }

// ---- THL7RzDateEdit ----

THL7RzDateEdit::THL7RzDateEdit(QWidget* parent)
    : QDateEdit(parent), THL7BoundControl(this, HL7DataTypes({dtHL7DT, dtHL7TS})) {
  setFrame(true);
  setCalendarPopup(true);
  // The lowest date stands for no date and shows nothing.
  setMinimumDate(QDate(1752, 9, 14));
  // A single space, because Qt takes an empty special text as none and would then show the lowest
  // date itself.
  setSpecialValueText(" ");
  setDisplayFormat("dd/MM/yyyy");
  Clear();
  // The calendar exists only once the popup is turned on, so this must follow setCalendarPopup.
  calendarWidget()->installEventFilter(this);
  connect(this, &QDateEdit::dateChanged, this, [this] {
    if (loading_) return;
    Changed = true;
    Save();
  });
}

bool THL7RzDateEdit::eventFilter(QObject* watched, QEvent* event) {
  // The date that stands for none is in 1752: an empty date's calendar
  // opens on this month instead, with nothing chosen until a day is.
  if (watched == calendarWidget() && event->type() == QEvent::Show && IsEmpty()) {
    const QDate today = QDate::currentDate();
    calendarWidget()->setCurrentPage(today.year(), today.month());
  }
  return QDateEdit::eventFilter(watched, event);
}

// Runs under loading_, so emptying the edit this way neither marks a change nor writes to the
// field.
void THL7RzDateEdit::Clear() {
  TFlagScope loading(loading_);
  setDate(minimumDate());
}

std::string THL7RzDateEdit::GetHL7DateText() const {
  return IsEmpty() ? std::string() : FromQString(date().toString("yyyyMMdd"));
}

// Emptied first, so a blank text or a null date leaves no earlier date showing. Only the day is
// taken over: "202701310830" shows 31/01/2027, and a Save after an edit writes eight digits.
void THL7RzDateEdit::SetHL7DateText(const std::string& text) {
  Clear();
  if (text.empty()) return;
  try {
    const TDateTime when = HL7DateToDateTime(text);
    if (when == HL7NullDateTime) return;
    int year, month, day;
    DecodeDate(when, year, month, day);
    TFlagScope loading(loading_);
    setDate(QDate(year, month, day));
  } catch (const std::exception&) {
    Clear();
  }
}

void THL7RzDateEdit::Load() {
  // Starts empty rather than as kHL7FieldUnassigned, since the text is to be read as a date.
  std::string text;
  ReadFieldText(text);
  FireLoad(text);
  SetHL7DateText(text);
  Changed = false;
}

void THL7RzDateEdit::Save() {
  if (!Changed || Designing() || !GetHL7Model()) return;
  WriteFieldText(GetHL7DateText());
  Changed = false;
}

void THL7RzDateEdit::Validate() { FireValidate(GetHL7DateText()); }

// ---- THL7CheckBox ----

THL7CheckBox::THL7CheckBox(QWidget* parent)
    : QCheckBox(parent), THL7BoundControl(this, HL7DataTypes({dtHL7ST, dtHL7IS, dtHL7ID})) {
  // A user's click must not leave the event loop with an exception.
  connect(this, &QCheckBox::clicked, this, [this] {
    if (loading_) return;
    try {
      Changed = true;
      Save();
    } catch (...) {
      ReportException(std::current_exception(), true);
    }
  });
}

// Unlike the clicked handler, this lets an exception from Save go on to the caller.
void THL7CheckBox::Click() {
  setChecked(!isChecked());
  Changed = true;
  Save();
}

void THL7CheckBox::Load() {
  Ref<IInterface> value = FieldValue();
  if (!value) return;
  const std::string text = As<IHL7SimpleTypes>(value)->GetSimpleTypeValue();
  if (text.empty()) {
    // Loading writes to the model here: an empty field under an unchecked box becomes
    // HL7UncheckedValue.
    link_.SetValue(MakeRef<TSimpleHL7DataType>(StateValue()));
  } else {
    TFlagScope loading(loading_);
    // The match is exact; a text other than HL7CheckedValue, "y" against "Y" included, unchecks
    // the box.
    setChecked(text == HL7CheckedValue);
  }
}

void THL7CheckBox::Save() {
  if (!Changed || Designing() || !GetHL7Model()) return;
  if (!link_.SetValue(MakeRef<TSimpleHL7DataType>(StateValue())))
    ExceptionFactory().RaiseError<EHL7FailedMethod>(nullptr, "Failed to Save Checkbox value");
  Changed = false;
}

void THL7CheckBox::Validate() { FireValidate(std::string()); }

// ---- Formatted text ----

void HL7TextToDocument(const std::string& formattedText, QTextDocument& document) {
  std::string shown;
  try {
    shown = TFTConverter("|^~\\&", true, 80).Decode(formattedText, false);
  } catch (const std::exception&) {
    // Text that is no formatted text is shown as it stands.
    shown = formattedText;
  }
  document.clear();
  QTextCursor cursor(&document);
  QTextCharFormat plain, bold;
  plain.setFontWeight(QFont::Normal);
  bold.setFontWeight(QFont::Bold);
  bool highlighted = false;
  // Collects the characters of one weight, so that each stretch goes in with a single format. "a",
  // highlight on, "b", highlight off gives a plain "a" and a bold "b".
  std::string run;
  auto flush = [&] {
    if (run.empty()) return;
    cursor.insertText(ToQString(run), highlighted ? bold : plain);
    run.clear();
  };
  for (size_t i = 0; i < shown.size(); ++i) {
    const char c = shown[i];
    if (c == kFTHighlightOn || c == kFTHighlightOff) {
      // The run must go out before the flag changes, as flush picks its format from the flag.
      flush();
      highlighted = c == kFTHighlightOn;
    } else if (c == '\r' || c == '\n') {
      flush();
      // Skips the line feed of a CR LF pair, which is one break; "\r\r" still makes two.
      if (c == '\r' && i + 1 < shown.size() && shown[i + 1] == '\n') ++i;
      cursor.insertBlock();
    } else if (static_cast<unsigned char>(c) >= 0x0E && static_cast<unsigned char>(c) <= 0x12) {
      // Other display marks have no rich-text form.
    } else {
      run += c;
    }
  }
  // The last run has no mark or break after it to send it out.
  flush();
}

std::string DocumentToHL7Text(const QTextDocument& document) {
  std::string text;
  // Kept across paragraphs: a bold stretch over two of them gets one mark at its start and one at
  // its end, with the line break between.
  bool highlighted = false;
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
    // The break goes before each paragraph but the first, so the text does not gain one at its
    // end.
    if (block != document.begin()) text += "\r\n";
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextFragment fragment = it.fragment();
      if (!fragment.isValid()) continue;
      const bool bold = fragment.charFormat().fontWeight() >= QFont::Bold;
      if (bold != highlighted) {
        text += bold ? kFTHighlightOn : kFTHighlightOff;
        highlighted = bold;
      }
      QString part = fragment.text();
      // A soft break inside a paragraph is written like a paragraph end, so it comes back from HL7
      // text as a new paragraph.
      part.replace(QChar::LineSeparator, QStringLiteral("\r\n"));
      part.replace(QChar::Nbsp, QLatin1Char(' '));
      text += FromQString(part);
    }
  }
  if (highlighted) text += kFTHighlightOff;
  // Uses the same delimiters and settings as the Decode in HL7TextToDocument; change both
  // together.
  return TFTConverter("|^~\\&", true, 80).Encode(text);
}

void THL7FTtoUIParser_ToRichEdit::Render(const std::string& formattedText) {
  const QTextCursor before = editor_->textCursor();
  // Taken as numbers before the content is replaced, which would move the old cursor.
  const int anchor = before.anchor(), position = before.position();
  HL7TextToDocument(formattedText, *editor_->document());
  QTextCursor after(editor_->document());
  // The count includes the closing paragraph mark: "abc" counts 4, so the last caret position is 3
  // and an old caret at 10 lands there.
  const int last = editor_->document()->characterCount() - 1;
  // The first call moves both ends to the anchor; the second, with KeepAnchor, moves only the
  // caret, which also keeps the direction of the selection.
  after.setPosition(std::min(anchor, last));
  after.setPosition(std::min(position, last), QTextCursor::KeepAnchor);
  editor_->setTextCursor(after);
}

// ---- THL7RichEdit ----

THL7RichEdit::THL7RichEdit(QWidget* parent)
    : QTextEdit(parent), THL7BoundControl(this, HL7DataTypes({dtHL7ST, dtHL7FT})), converter_(this) {
  connect(this, &QTextEdit::textChanged, this, [this] {
    if (loading_) return;
    Changed = true;
    Save();
  });
}

void THL7RichEdit::Load() {
  // Held for the whole load, since rendering changes the document step by step and each change can
  // fire textChanged.
  TFlagScope loading(loading_);
  std::string text = kHL7FieldUnassigned;
  if (Ref<IInterface> value = FieldValue()) text = FreeOrSimpleText(value);
  FireLoad(text);
  setUpdatesEnabled(false);
  converter_.Render(text);
  setUpdatesEnabled(true);
  Changed = false;
}

void THL7RichEdit::Save() {
  if (!Changed || Designing() || !GetHL7Model()) return;
  const QTextCursor selection = textCursor();
  {
    // Should the write lead back into this editor, its text changes do not start another Save.
    TFlagScope loading(loading_);
    WriteFieldText(DocumentToHL7Text(*document()));
    Changed = false;
  }
  setTextCursor(selection);
}

void THL7RichEdit::Validate() { FireValidate(FromQString(toPlainText())); }

// ---- THL7RichText ----

TMasterRTFSaver SetMasterRTFSaver(TMasterRTFSaver saver) {
  // The stored saver is never empty, so THL7RichText::Save can call it untested. The one returned
  // lets a caller put it back later.
  if (!saver) saver = SaveDocumentAsReport;
  return std::exchange(MasterRTFSaver(), std::move(saver));
}

THL7RichText::THL7RichText(QWidget* parent)
    : TWPHL7RichEdit(parent), THL7BoundControl(this, HL7DataTypes({dtHL7ST, dtHL7FT})) {
  ResetFont();
  // Only marks the change; converting the whole document waits for Save or SaveIfModified.
  connect(this, &QTextEdit::textChanged, this, [this] {
    if (!loading_) Changed = true;
  });
}

void THL7RichText::ResetFont() {
  // Drops bold, colour and other formatting first, as setCurrentFont sets only the font
  // properties.
  setCurrentCharFormat(QTextCharFormat());
  QFont font(kRichTextFont);
  font.setPointSize(kRichTextFontSize);
  setCurrentFont(font);
}

void THL7RichText::Clear() {
  clear();
  ResetFont();
}

void THL7RichText::SaveIfModified() {
  if (Changed) Save();
}

void THL7RichText::Load() {
  THL7EditingModelBase* model = GetHL7Model();
  if (!model) return;
  TFlagScope loading(loading_);
  setUpdatesEnabled(false);
  try {
    if (MasterRTF) {
      // An empty report is not given to the importer; the editor is just cleared.
      if (model->GetReportText().empty())
        Clear();
      else
        TRTFDocumentImporter().Import(model->GetReportText(), *document());
    } else {
      std::string text = kHL7FieldUnassigned;
      if (Ref<IInterface> value = FieldValue()) text = FreeOrSimpleText(value);
      FireLoad(text);
      Clear();
      HL7TextToDocument(text, *document());
    }
    HL7TextLoaded();
  } catch (...) {
    // Without this a failed load would leave the editor no longer repainting. Changed keeps its
    // earlier state, as the line clearing it is not reached.
    setUpdatesEnabled(true);
    throw;
  }
  setUpdatesEnabled(true);
  Changed = false;
}

void THL7RichText::Save() {
  THL7EditingModelBase* model = GetHL7Model();
  if (Designing() || !model) return;
  TFlagScope loading(loading_);
  if (MasterRTF) {
    MasterRTFSaver()(*model, *document());
  } else {
    WriteFieldText(DocumentToHL7Text(*document()));
  }
  Changed = false;
}

void THL7RichText::Validate() { FireValidate(std::string()); }

// ---- Buttons, the three-valued combo and the panels ----

THL7SpeedButton::THL7SpeedButton(QWidget* parent) : QToolButton(parent) {
  setAutoRaise(true);
  setFixedSize(28, 28);
  setToolButtonStyle(Qt::ToolButtonIconOnly);
}

THL7MenuButton::THL7MenuButton(QWidget* parent) : THL7SpeedButton(parent) {
  setFixedWidth(17);
  const TImageList& images = GetImagesDM().ListboxImages;
  // Index 26 needs at least 27 images; with fewer the button goes without an icon.
  if (images.Count() > 26) setIcon(images.Icons[26]);
  // Qt's instant popup drops the menu below the button, keeps it on the
  // screen, and a press on the button while it is open only closes it.
  setPopupMode(QToolButton::InstantPopup);
}

void THL7MenuButton::SetDropDownMenu(QMenu* menu) {
  // The old menu's connections go first; otherwise its later destruction would reset menu_ while
  // it points to the new menu. A null menu just detaches the old one.
  disconnect(menuGone_);
  disconnect(menuShows_);
  menu_ = menu;
  setMenu(menu);
  if (!menu) return;
  menuGone_ = connect(menu, &QObject::destroyed, this, [this] { menu_ = nullptr; });
  menuShows_ = connect(menu, &QMenu::aboutToShow, this, [this] {
    // Looked up at each showing, so OnDropDown may be set after the menu and may refill it before
    // it appears.
    if (OnDropDown) OnDropDown(menu_);
  });
}

THL7TriBooleanComboBox::THL7TriBooleanComboBox(QWidget* parent) : QComboBox(parent) {
  setFixedWidth(105);
  const TImageList& images = GetImagesDM().GLIFSmallN;
  // An image list that is too short gives an empty icon instead of a read past its end.
  auto icon = [&](int i) { return i < images.Count() ? images.Icons[i] : QIcon(); };
  addItem(icon(1), "True");
  addItem(icon(0), "False");
  addItem(icon(8), "Unknown");
}

TSpacer::TSpacer(QWidget* parent) : QWidget(parent) { setFixedWidth(6); }
TLabelPanel::TLabelPanel(QWidget* parent) : QWidget(parent) { setFixedHeight(19); }
TFieldPanel::TFieldPanel(QWidget* parent) : QWidget(parent) { setFixedHeight(21); }
TLeftAlignedPanel::TLeftAlignedPanel(QWidget* parent) : QWidget(parent) { setFixedWidth(100); }
TFillerPanel::TFillerPanel(QWidget* parent) : QWidget(parent) {
  // Expands both ways, taking up the room that the fixed-size panels leave.
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

}  // namespace qv
