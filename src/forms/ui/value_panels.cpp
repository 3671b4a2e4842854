/*
 * Gives element values their entry or display controls, 300 pixels from the left of the row, and
 * moves values between these, OBX segments and expression values. Create builds the control,
 * BindElement fits it to the element's data type, LoadFromOBX and SetFromValue fill it, and
 * FillOBX and GetValue read it back. The control itself holds the value, except in the multimedia
 * panel, which keeps a copy of the OBX. Create must come first, since binding, loading and writing
 * use the control without a check.
 */
#include "forms/ui/value_panels.h"

#include <QAbstractTextDocumentLayout>
#include <QImage>
#include <QPixmap>
#include <QFontDatabase>
#include <QIntValidator>
#include <QKeyEvent>
#include <QPalette>
#include <QRegularExpressionValidator>
#include <QTextCursor>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <memory>
#include <exception>

#include "archetype/domain_data_type.h"
#include "forms/ui/panel_factory.h"
#include "gello/values/gello_globals.h"
#include "gello/values/ocl_absolute_time.h"
#include "gello/values/ocl_coded_value.h"
#include "gello/values/ocl_number.h"
#include "gello/values/ocl_string.h"
#include "framework/framework.h"
#include "hl7/hl7_copy.h"
#include "hl7/hl7_dt_decoder.h"
#include "hl7/hl7_routines.h"
#include "hl7/hl7_values.h"
#include "report/ui/metafile_drawer.h"
#include "util/encoders.h"
#include "platform/class_registry.h"
#include "report/report_templates.h"
#include "report/ui/addict_spell.h"
#include "platform/text_case.h"
#include "util/string_utils.h"

namespace qv {

namespace {

const TClassRegistration<TStringArchetypePanel> kString("TStringArchetypePanel");
const TClassRegistration<TFreeTextArchetypePanel> kFreeText("TFreeTextArchetypePanel");
const TClassRegistration<TDateArchetypePanel> kDate("TDateArchetypePanel");
const TClassRegistration<TDurationArchetypePanel> kDuration("TDurationArchetypePanel");
const TClassRegistration<TINTArchetypePanel> kINT("TINTArchetypePanel");
const TClassRegistration<TRealArchetypePanel> kReal("TRealArchetypePanel");
const TClassRegistration<TBooleanArchetypePanel> kBoolean("TBooleanArchetypePanel");
const TClassRegistration<TBooleanCheckBoxArchetypePanel> kCheckBox("TBooleanCheckBoxArchetypePanel");
const TClassRegistration<TMultimediaArchetypePanel> kMultimedia("TMultimediaArchetypePanel");

QString Q(const std::string& s) { return QString::fromUtf8(s); }
std::string S(const QString& s) { return s.toUtf8().toStdString(); }

std::string FirstValue(const Ref<IOBX>& obx) {
  return obx->GetObservation_ValueCount() > 0 ? obx->GetObservation_Value(0) : std::string();
}

// The whole trimmed text as a number; 0 when it is none.
double NumberOr0(const std::string& text) {
  const std::string trimmed = Trim(text);
  std::string_view t = trimmed;
  // std::from_chars accepts a minus but no plus sign, so "+5" has to lose it first.
  if (!t.empty() && t.front() == '+') t.remove_prefix(1);
  double v = 0;
  auto [ptr, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
  // The end test rejects trailing text, so "12 kg" gives 0 and not 12. The finite test rejects
  // "inf" and "nan", which from_chars parses.
  return ec == std::errc() && ptr == t.data() + t.size() && std::isfinite(v) ? v : 0;
}

// The number a value stands for: a Real, an ordinal CE's alternate
// identifier or a String's text; false for anything else.
bool NumberOf(const Ref<IOCLAny>& value, double& number) {
  if (Ref<IOCLReal> r = Supports<IOCLReal>(value)) {
    number = r->GetValue();
    return true;
  }
  // A coded value counts when its alternate coding system is ORDINAL; other codes fall through to
  // the string test.
  if (auto* coded = dynamic_cast<TOCLCodedvalue*>(value.get()))
    if (Ref<IHL7CE> ce = coded->GetCE(); ce && ce->GetNameOfAlternateCodingSystem() == "ORDINAL") {
      number = NumberOr0(ce->GetAlternateIdentifier());
      return true;
    }
  if (Ref<IOCLString> s = Supports<IOCLString>(value)) {
    number = NumberOr0(s->GetValue());
    return true;
  }
  return false;
}

// OBX-3, OBX-8 cleared and the status: the start of most value panels.
void FillHead(TDataElementPanel& panel, const Ref<IOBX>& obx) {
  if (panel.GetTerm()) obx->SetObservation_Identifier(panel.GetTerm());
  obx->SetAbnormal_Flags(0, {});
  obx->SetObserv_Results_Status(panel.ResultStatus());
}

Ref<IHL7CE> BooleanCE(int index) {
  static const char* const texts[] = {"True", "False", "Uncertain"};
  static const char* const codes[] = {kTrueCode, kFalseCode, kUncertainCode};
  // The index must be 0, 1 or 2, as it goes straight into both arrays; the callers test or choose
  // it beforehand.
  return MakeRef<TDefaultCE>(codes[index], texts[index], kBooleanCodingSystem);
}

// 0 true, 1 false, 2 uncertain, -1 none, from a CE's code or text.
int BooleanIndexOf(const Ref<IOBX>& obx) {
  // A structured value gives code and text separately. Otherwise the raw first value serves for
  // both: "X^Yes" gives the id "X" and the text "X^Yes", while a bare word such as "true" can
  // still match as text.
  auto* values = dynamic_cast<IOBXValues*>(obx.get());
  Ref<IHL7CE> ce = values ? Supports<IHL7CE>(values->GetObservationValue(0)) : nullptr;
  std::string id, text;
  if (ce) {
    id = ce->GetIdentifier();
    text = ce->GetText();
  } else {
    text = FirstValue(obx);
    id = text.substr(0, text.find('^'));
  }
  if (id == kTrueCode || SameText(text, "true")) return 0;
  if (id == kFalseCode || SameText(text, "false")) return 1;
  if (id == kUncertainCode || SameText(text, "unknown")) return 2;
  // With -1 the loaders can tell an unrecognised value from False and leave their control alone.
  return -1;
}

void SetBooleanValue(const Ref<IOBX>& obx, int index) {
  if (auto* values = dynamic_cast<IOBXValues*>(obx.get())) values->SetObservationValue(0, BooleanCE(index));
}

// The common shape without the archetype path: OBX-4, then the value.
void WriteBareOBX(TDataElementPanel& panel, IHL7ResultBuilder& builder, const std::string& path) {
  Ref<IOBX> obx = builder.GetModel().AddOBX();
  obx->SetObservation_SubID(path);
  panel.FillOBX(obx);
}

// The base's frame with a top row of that height.
void CreateRow(TDataElementPanel& panel, TArchetypePanel* parentPanel, QWidget* parentControl,
               TArchetypeUIController* controller, int rowHeight, int height) {
  // Naming the base class makes this a non-virtual call. A plain call to Create would reach the
  // panel's own override, which calls CreateRow again without end.
  panel.TDataElementPanel::Create(parentPanel, parentControl, controller);
  panel.TopRow()->resize(panel.TopRow()->width(), rowHeight);
  panel.resize(panel.width(), height);
}

}  // namespace

// ---- text ----

void TStringArchetypePanel::Create(TArchetypePanel* parentPanel, QWidget* parentControl,
                                   TArchetypeUIController* controller) {
  CreateRow(*this, parentPanel, parentControl, controller, 23, 23);
  // The top row, as the Qt parent, owns and deletes the edit; edit_ just points to it. The other
  // panels do the same with their controls.
  edit_ = new THL7Edit(TopRow());
  edit_->setObjectName(Q(NextControlName("edST")));
  edit_->setGeometry(300, 0, 265, 21);
  // textChanged also fires on setText, so a value set by a load or an expression starts the timer
  // as typing does.
  connect(edit_, &QLineEdit::textChanged, this, [this] { StartChangeTimer(); });
}

bool TStringArchetypePanel::HasValue() { return !Trim(S(edit_->text())).empty(); }

Ref<IOCLAny> TStringArchetypePanel::GetValue() { return Ref<IOCLAny>(new TOCLString(S(edit_->text()))); }

void TStringArchetypePanel::FillOBX(const Ref<IOBX>& obx) {
  FillHead(*this, obx);
  obx->SetValue_Type("ST");
  obx->SetObservation_Value(0, S(edit_->text()));
}

void TStringArchetypePanel::LoadFromOBX(const Ref<IOBX>& obx) {
  const std::string type = obx->GetValue_Type();
  if (type != "FT" && type != "ST") return;
  std::string text = FirstValue(obx);
  // Drops the ASCII control characters for start and end of text, which have no printable form in
  // a line edit.
  std::erase_if(text, [](char c) { return c == '\x02' || c == '\x03'; });
  edit_->setText(Q(text));
}

void TStringArchetypePanel::SetFromValue(const Ref<IOCLAny>& value) {
  if (Ref<IOCLString> s = Supports<IOCLString>(value)) edit_->setText(Q(s->GetValue()));
  else if (Ref<IOCLReal> r = Supports<IOCLReal>(value)) edit_->setText(Q(value->AsString()));
}

// ---- free text ----

TFreeTextArchetypePanel::~TFreeTextArchetypePanel() {
  // edit_ is null when Create has not run. Otherwise the edit still exists here, since Qt deletes
  // child widgets in the base destructor, after this body.
  if (edit_) GetAddictSpell().DetachEditor(edit_);
}

void TFreeTextArchetypePanel::Create(TArchetypePanel* parentPanel, QWidget* parentControl,
                                     TArchetypeUIController* controller) {
  CreateRow(*this, parentPanel, parentControl, controller, 24, 24);
  edit_ = new TWPHL7RichEdit(TopRow());
  edit_->setObjectName(Q(NextControlName("edFT")));
  edit_->setGeometry(300, 0, std::max(TopRow()->width() - 300, 21), 21);
  edit_->setMinimumHeight(21);
  edit_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  edit_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Tab moves on to the next control; a tab character is entered with Ctrl+T, see eventFilter.
  edit_->setTabChangesFocus(true);
  edit_->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  edit_->setFrameShape(QFrame::NoFrame);
  QFont font(QFontDatabase::families().contains("Consolas") ? "Consolas" : "Lucinda Console");
  font.setPointSize(11);
  edit_->setFont(font);
  edit_->installEventFilter(this);
  connect(edit_, &QTextEdit::textChanged, this, [this] { StartChangeTimer(); });
  connect(edit_->document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this,
          [this] { FollowHeight(); });
  try {
    GetAddictSpell().AttachEditor(edit_);
  } catch (const std::exception&) {
    // Without dictionaries the edit still takes text.
  }
}

void TFreeTextArchetypePanel::FollowHeight() {
  // following_ is set by focus, a node load or a set value, and cleared when the focus leaves.
  // While it is false, a change of the document's size does not move the form.
  if (!following_) return;
  // Document heights are fractional, so they are rounded up lest the last line be cut: 35.2 gives
  // 36, and without a frame the row becomes 51 high.
  const int h = static_cast<int>(std::ceil(edit_->document()->size().height())) + edit_->frameWidth() * 2;
  if (h <= 20) return;
  edit_->resize(edit_->width(), h);
  TopRow()->resize(TopRow()->width(), h + 15);
  TArchetypeUIController* c = GetController();
  // BeginUpdate and EndUpdate must stay paired around Relayout; a panel without a controller lays
  // out directly.
  if (c) c->BeginUpdate();
  Relayout();
  if (c) c->EndUpdate();
}

// Sees the edit's events before the edit does. Returning true swallows a handled shortcut, so the
// edit does not act on it as well; the rest goes on to the base filter.
bool TFreeTextArchetypePanel::eventFilter(QObject* watched, QEvent* event) {
  if (watched == edit_) {
    if (event->type() == QEvent::FocusIn) {
      if (TArchetypeUIController* c = GetController(); c && c->GetFocusColour().isValid()) {
        QPalette p = edit_->palette();
        p.setColor(QPalette::Base, c->GetFocusColour());
        edit_->setPalette(p);
      }
      following_ = true;
      FollowHeight();
    } else if (event->type() == QEvent::FocusOut) {
      QPalette p = edit_->palette();
      p.setColor(QPalette::Base, palette().color(QPalette::Base));
      edit_->setPalette(p);
      following_ = false;
    } else if (event->type() == QEvent::KeyPress) {
      auto* key = static_cast<QKeyEvent*>(event);
      // Runs before the key itself is inserted, so the typed space or full stop lands after the
      // expansion. Ctrl and Alt combinations are commands and expand nothing.
      if (!(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) ExpandShortcutBeforeCursor(*key);
      if (key->modifiers() & Qt::ControlModifier) {
        if (key->key() == Qt::Key_B) {
          QTextCharFormat f;
          f.setFontWeight(edit_->fontWeight() > QFont::Normal ? QFont::Normal : QFont::Bold);
          edit_->mergeCurrentCharFormat(f);
          return true;
        }
        if (key->key() == Qt::Key_S) {
          GetAddictSpell().CheckEditor(edit_, 0);
          return true;
        }
        if (key->key() == Qt::Key_T) {
          edit_->insertPlainText("\t");
          return true;
        }
      }
    }
  }
  return TDataElementPanel::eventFilter(watched, event);
}

// Replaces the word before the cursor with its template text: typing "bp" and a space puts in the
// text stored for "bp", if there is one. Keys that end no word change nothing here.
void TFreeTextArchetypePanel::ExpandShortcutBeforeCursor(const QKeyEvent& key) {
  // A word ends where a space, a line break or punctuation is typed.
  const QString typed = key.text();
  const bool ends = key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter ||
                    (typed.size() == 1 && (typed[0].isSpace() || typed[0].isPunct()));
  if (!ends) return;
  QTextCursor cursor = edit_->textCursor();
  if (cursor.hasSelection()) return;
  // Selects from the cursor back to the start of the word; letters right of the cursor are not
  // part of the word looked up.
  cursor.movePosition(QTextCursor::StartOfWord, QTextCursor::KeepAnchor);
  const QString selected = cursor.selectedText();
  if (selected.isEmpty() || !std::all_of(selected.begin(), selected.end(), [](QChar c) { return c.isLetterOrNumber(); }))
    return;
  const std::string word = S(selected);
  std::string expansion;
  try {
    if (!GetReportTemplates()->ExpandShortcut(word, expansion)) return;
  } catch (const std::exception&) {
    return;  // without the templates the word stays as typed
  }
  // insertText replaces the selected word. The cursor is a copy of the edit's own, so it is set
  // back to leave the caret after the expansion.
  cursor.insertText(Q(expansion));
  edit_->setTextCursor(cursor);
}

void TFreeTextArchetypePanel::Command(uint8_t kind, const std::string& text, int32_t level, const std::string& path,
                                      TRzErrorHandler* handler) {
  TDataElementPanel::Command(kind, text, level, path, handler);
}

bool TFreeTextArchetypePanel::HasValue() { return !Trim(S(edit_->toPlainText())).empty(); }

std::string TFreeTextArchetypePanel::GetText() const {
  // Line breaks at the end are dropped, so one line followed by Enter is not taken for several
  // lines in FillOBX.
  std::string text = edit_->GetHL7Text();
  while (!text.empty() && (text.back() == '\r' || text.back() == '\n')) text.pop_back();
  return text;
}

Ref<IOCLAny> TFreeTextArchetypePanel::GetValue() { return Ref<IOCLAny>(new TOCLString(edit_->GetHL7Text())); }

void TFreeTextArchetypePanel::FillOBX(const Ref<IOBX>& obx) {
  FillHead(*this, obx);
  const std::string text = GetText();
  // GetElement is used after GetItem has shown that the panel is bound. Without a constraint the
  // set of types is empty, which leads to FT below.
  TDomainDataType* constraint = GetItem() ? GetElement()->GetDomainDataType() : nullptr;
  THL7Datatypes types = constraint ? constraint->GetHL7Datatypes() : THL7Datatypes();
  auto allows = [&](THL7Datatype type) { return types.Contains(type); };
  std::string type = "ST";
  // Where ST is allowed, a single line goes as ST, and text with a line break goes as FT if that
  // is allowed too, otherwise still as ST. Where ST is not allowed, the type is FT.
  if (!allows(THL7Datatype::ST)) type = "FT";
  else if (text.find('\n') != std::string::npos && allows(THL7Datatype::FT)) type = "FT";
  obx->SetValue_Type(type);
  obx->SetObservation_Value(0, text);
}

void TFreeTextArchetypePanel::LoadFromOBX(const Ref<IOBX>& obx) {
  const std::string type = obx->GetValue_Type();
  if (type != "FT" && type != "ST") return;
  // An element with an initialising expression keeps the text it has; the loaded value is ignored.
  if (GetItem() && GetElement()->GetOnInitialize() && GetElement()->GetOnInitialize()->HasExpression()) return;
  edit_->Clear();
  edit_->SetHL7Text(FirstValue(obx));
  edit_->moveCursor(QTextCursor::Start);
}

void TFreeTextArchetypePanel::LoadFromNode(TArchetypeNode* node) {
  // Must be set before the base loads, so that the height also fits text that arrives while the
  // edit lacks the focus.
  following_ = true;
  TDataElementPanel::LoadFromNode(node);
}

void TFreeTextArchetypePanel::SetFromValue(const Ref<IOCLAny>& value) {
  if (Ref<IOCLString> s = Supports<IOCLString>(value)) {
    edit_->Clear();
    following_ = true;
    edit_->SetHL7Text(s->GetValue());
  }
}

// ---- date ----

void TDateArchetypePanel::Create(TArchetypePanel* parentPanel, QWidget* parentControl,
                                 TArchetypeUIController* controller) {
  CreateRow(*this, parentPanel, parentControl, controller, 23, 23);
  edit_ = new THL7DateEdit(TopRow());
  edit_->setObjectName(Q(NextControlName("eddate")));
  edit_->setGeometry(300, 0, 125, 21);
  edit_->setFrame(true);
  connect(edit_, &QLineEdit::textChanged, this, [this] { MarkModified(edit_); });
}

void TDateArchetypePanel::BindElement(TDataElement* element) {
  TDataElementPanel::BindElement(element);
  std::string mask;
  if (auto* d = dynamic_cast<TDateData*>(element->GetDomainDataType())) mask = d->GetDateMask();
  else if (auto* dt = dynamic_cast<TDateTimeData*>(element->GetDomainDataType())) mask = dt->GetDateTimeMask();
  else return;
  // The maximum is the full mask, and the minimum drops the X places at its end: YYYYMMXX gives a
  // minimum of YYYYMM. Other data types returned above and leave both masks alone.
  edit_->HL7MaximumMask = mask;
  while (!mask.empty() && (mask.back() == 'X' || mask.back() == 'x')) mask.pop_back();
  edit_->HL7MinimumMask = mask;
}

void TDateArchetypePanel::CheckValidity(TRzErrorHandler* handler) {
  TDataElementPanel::CheckValidity(handler);
  if (edit_->text().isEmpty()) return;
  try {
    // Read for its exception: the value is discarded, and text that cannot be read becomes a
    // validation error. An empty edit was let through above.
    edit_->ReadHL7Value();
  } catch (const std::exception& e) {
    if (handler) handler->AddError(e.what(), TRzErrorKind::Validation);
  }
}

bool TDateArchetypePanel::HasValue() { return !edit_->text().isEmpty(); }

Ref<IOCLAny> TDateArchetypePanel::GetValue() { return TOCLAbsoluteTime::CreateFromText(edit_->GetHL7Value()); }

void TDateArchetypePanel::FillOBX(const Ref<IOBX>& obx) {
  obx->SetObserv_Results_Status(ResultStatus());
  if (GetTerm()) obx->SetObservation_Identifier(GetTerm());
  const std::string value = edit_->GetHL7Value();
  // The length decides: eight digits, year to day, go as DT, and twelve digits with hour and
  // minute go as TS.
  obx->SetValue_Type(value.size() < 9 ? "DT" : "TS");
  obx->SetObservation_Value(0, value);
}

void TDateArchetypePanel::LoadFromOBX(const Ref<IOBX>& obx) {
  const std::string type = ValueTypeReadAs(obx->GetValue_Type());
  if (type != "DT" && type != "TS") return;
  // SetHL7Value shows the value as the edit reads it back; a value that is
  // no timestamp is shown as it stands.
  try {
    edit_->SetHL7Value(FirstValue(obx));
  } catch (const std::exception&) {
    edit_->setText(Q(FirstValue(obx)));
  }
}

void TDateArchetypePanel::SetFromValue(const Ref<IOCLAny>& value) {
  if (Ref<IOCLAbsoluteTime> t = Supports<IOCLAbsoluteTime>(value)) try {
      // The first eight characters are year, month and day, so a time of day is cut off. A text
      // the edit rejects raises no error here.
      edit_->SetHL7Value(t->GetText().substr(0, 8));
    } catch (const std::exception&) {
    }
}

void TDateArchetypePanel::VisibilityChanged() {
  TDataElementPanel::VisibilityChanged();
  // ClickFocus takes the edit of a hidden panel out of the Tab order; StrongFocus puts it back.
  edit_->setFocusPolicy(IsShown() ? Qt::StrongFocus : Qt::ClickFocus);
}

// ---- duration ----

void TDurationArchetypePanel::Create(TArchetypePanel* parentPanel, QWidget* parentControl,
                                     TArchetypeUIController* controller) {
  CreateRow(*this, parentPanel, parentControl, controller, 23, 21);
  caption_ = new QLabel(TopRow());
  caption_->move(300, 5);
  QPalette p = caption_->palette();
  p.setColor(QPalette::WindowText, QColor(0, 0, 255));
  caption_->setPalette(p);
}

void TDurationArchetypePanel::BindElement(TDataElement* element) {
  TDataElementPanel::BindElement(element);
  GetLabel()->clear();
  std::string mask;
  if (auto* d = dynamic_cast<TDurationData*>(element->GetDomainDataType())) mask = d->GetDurationMask();
  // A data type without a duration mask leaves the caption at "Offset:" alone.
  caption_->setText(Q("Offset:" + mask));
  caption_->adjustSize();
}

void TDurationArchetypePanel::FillOBX(const Ref<IOBX>& obx) {
  // The user enters nothing here: the OBX carries the caption as shown, with "Offset:" in front of
  // the mask.
  if (GetTerm()) obx->SetObservation_Identifier(GetTerm());
  obx->SetValue_Type("ST");
  obx->SetObservation_Value(0, S(caption_->text()));
}

// ---- integer ----

void TINTArchetypePanel::Create(TArchetypePanel* parentPanel, QWidget* parentControl,
                                TArchetypeUIController* controller) {
  CreateRow(*this, parentPanel, parentControl, controller, 23, 23);
  edit_ = new THL7Edit(TopRow());
  edit_->setObjectName(Q(NextControlName("edINT")));
  edit_->setGeometry(300, 0, 125, 21);
  // QLineEdit takes no ownership of a validator, so the edit is made its parent. BindElement
  // replaces this range with the element's own.
  edit_->setValidator(new QIntValidator(0, 2147483647, edit_));
  connect(edit_, &QLineEdit::textChanged, this, [this] { StartChangeTimer(); });
}

void TINTArchetypePanel::BindElement(TDataElement* element) {
  TDataElementPanel::BindElement(element);
  min_ = 0;
  max_ = 2147483647;
  if (auto* r = dynamic_cast<TIntegerRangeData*>(element->GetDomainDataType())) {
    min_ = r->GetRangeLow();
    max_ = r->GetRangeHigh();
  }
  // The validator limits typing. The loaders use setText, which it does not check, so a value
  // outside the range can still be shown.
  edit_->setValidator(new QIntValidator(static_cast<int>(min_), static_cast<int>(max_), edit_));
}

bool TINTArchetypePanel::HasValue() { return !Trim(S(edit_->text())).empty(); }

Ref<IOCLAny> TINTArchetypePanel::GetValue() {
  // Loaded text can have decimals, which are cut off towards zero: "2.7" becomes 2 and "-2.7"
  // becomes -2.
  return Ref<IOCLAny>(new TOCLInteger(std::trunc(NumberOr0(S(edit_->text())))));
}

void TINTArchetypePanel::FillOBX(const Ref<IOBX>& obx) {
  FillHead(*this, obx);
  obx->SetValue_Type("NM");
  // The cast makes to_string print "2" where a double would print "2.000000".
  obx->SetObservation_Value(0, std::to_string(static_cast<int64_t>(NumberOr0(S(edit_->text())))));
}

void TINTArchetypePanel::LoadFromOBX(const Ref<IOBX>& obx) {
  const std::string type = obx->GetValue_Type();
  if (type == "NM" || type == "ST") edit_->setText(Q(FirstValue(obx)));
}

void TINTArchetypePanel::SetNumber(int64_t value) { edit_->setText(QString::number(value)); }

void TINTArchetypePanel::SetFromValue(const Ref<IOCLAny>& value) {
  double number = 0;
  if (NumberOf(value, number)) SetNumber(static_cast<int64_t>(std::trunc(number)));
}

// ---- real ----

void TRealArchetypePanel::Create(TArchetypePanel* parentPanel, QWidget* parentControl,
                                 TArchetypeUIController* controller) {
  CreateRow(*this, parentPanel, parentControl, controller, 23, 23);
  edit_ = new THL7Edit(TopRow());
  edit_->setObjectName(Q(NextControlName("edREAL")));
  edit_->setGeometry(300, 0, 125, 21);
  // Digits, a sign and a point whatever the locale.
  edit_->setValidator(new QRegularExpressionValidator(QRegularExpression(R"([-+]?\d*\.?\d*)"), edit_));
  connect(edit_, &QLineEdit::textChanged, this, [this] { MarkModified(edit_); });
}

void TRealArchetypePanel::BindElement(TDataElement* element) {
  TDataElementPanel::BindElement(element);
  TDomainDataType* constraint = element->GetDomainDataType();
  // Two decimal places give "#.##". Outside 1 to 18, format_ keeps its current value.
  if (auto* n = dynamic_cast<TNumericalData*>(constraint); n && n->GetDecimalPlaces() >= 1 && n->GetDecimalPlaces() <= 18)
    format_ = "#." + std::string(static_cast<size_t>(n->GetDecimalPlaces()), '#');
  min_ = -2147483647;
  max_ = 2147483647;
  if (auto* r = dynamic_cast<TExtendedRangeData*>(constraint)) {
    min_ = r->GetRangeLow();
    max_ = r->GetRangeHigh();
  }
}

bool TRealArchetypePanel::HasValue() { return !Trim(S(edit_->text())).empty(); }

Ref<IOCLAny> TRealArchetypePanel::GetValue() { return Ref<IOCLAny>(new TOCLReal(NumberOr0(S(edit_->text())))); }

void TRealArchetypePanel::FillOBX(const Ref<IOBX>& obx) {
  FillHead(*this, obx);
  obx->SetValue_Type("NM");
  // The text goes out as typed, apart from outer spaces: "1.50" keeps its zero, which a conversion
  // to a number would lose.
  obx->SetObservation_Value(0, Trim(S(edit_->text())));
}

void TRealArchetypePanel::LoadFromOBX(const Ref<IOBX>& obx) {
  const std::string type = obx->GetValue_Type();
  if (type == "NM" || type == "ST") edit_->setText(Q(FirstValue(obx)));
}

void TRealArchetypePanel::SetNumber(double value) {
  // BindElement builds format_ from "#." and one "#" per place, so its length less 2 is the number
  // of decimals: "#.##" gives 2.
  const int decimals = static_cast<int>(format_.size()) - 2;
  // With 2 places, 2.5 becomes "2.50" and then "2.5", and 3 becomes "3.00", "3." and "3". The test
  // for a point keeps a text such as "100" from losing its zeros.
  QString text = QString::number(value, 'f', decimals);
  // "#" places show no trailing zeros.
  if (text.contains('.')) {
    while (text.endsWith('0')) text.chop(1);
    if (text.endsWith('.')) text.chop(1);
  }
  edit_->setText(text);
}

void TRealArchetypePanel::SetFromValue(const Ref<IOCLAny>& value) {
  double number = 0;
  if (NumberOf(value, number)) SetNumber(number);
}

// ---- three-state Boolean ----

void TBooleanArchetypePanel::Create(TArchetypePanel* parentPanel, QWidget* parentControl,
                                    TArchetypeUIController* controller) {
  CreateRow(*this, parentPanel, parentControl, controller, 23, 23);
  box_ = new THL7TriBooleanComboBox(TopRow());
  box_->setGeometry(300, 0, 125, 21);
  // Set before the connection is made, so that the empty start does not mark the panel modified.
  box_->setCurrentIndex(-1);
  connect(box_, &QComboBox::currentIndexChanged, this, [this] { MarkModified(box_); });
}

bool TBooleanArchetypePanel::HasValue() { return box_->currentIndex() >= 0; }

Ref<IOCLAny> TBooleanArchetypePanel::GetValue() {
  Ref<IGelloGlobals> g = GetGelloGlobals();
  switch (box_->currentIndex()) {
    case 0:
      return g->True();
    case 1:
      return g->False();
    // Uncertain and no choice both come out as Unknown; HasValue tells them apart.
    default:
      return g->Unknown();
  }
}

void TBooleanArchetypePanel::WriteOwnValue(IHL7ResultBuilder& builder, const std::string& path) {
  // An unanswered question is left out unless the panel is set to write empty values; FillOBX then
  // writes a CE without a code.
  if (HasValue() || GetWriteIfEmpty()) WriteBareOBX(*this, builder, path);
}

void TBooleanArchetypePanel::FillOBX(const Ref<IOBX>& obx) {
  if (GetTerm()) obx->SetObservation_Identifier(GetTerm());
  obx->SetValue_Type("CE");
  obx->SetObserv_Results_Status(ResultStatus());
  const int index = box_->currentIndex();
  if (index >= 0 && index <= 2) SetBooleanValue(obx, index);
  else if (auto* values = dynamic_cast<IOBXValues*>(obx.get()))
    values->SetObservationValue(0, MakeRef<TDefaultCE>("", "", kBooleanCodingSystem));
}

void TBooleanArchetypePanel::LoadFromOBX(const Ref<IOBX>& obx) {
  if (ValueTypeReadAs(obx->GetValue_Type()) != "CE") return;
  const int index = BooleanIndexOf(obx);
  if (index >= 0) box_->setCurrentIndex(index);
}

void TBooleanArchetypePanel::SetFromValue(const Ref<IOCLAny>& value) {
  Ref<IOCLBoolean> b = Supports<IOCLBoolean>(value);
  // True and False select their entries; Unknown, like a value that is no Boolean, clears the
  // choice.
  if (b && b->GetValue() == TOCLBool::oclTrue) box_->setCurrentIndex(0);
  else if (b && b->GetValue() == TOCLBool::oclFalse) box_->setCurrentIndex(1);
  else box_->setCurrentIndex(-1);
}

// ---- check box ----

void TBooleanCheckBoxArchetypePanel::Create(TArchetypePanel* parentPanel, QWidget* parentControl,
                                            TArchetypeUIController* controller) {
  CreateRow(*this, parentPanel, parentControl, controller, 23, 23);
  box_ = new QCheckBox(TopRow());
  box_->setGeometry(300, 0, 125, 21);
  // clicked comes from the user and not from setChecked, so loading a value does not mark the box
  // modified.
  connect(box_, &QCheckBox::clicked, this, [this] { MarkModified(box_); });
}

Ref<IOCLAny> TBooleanCheckBoxArchetypePanel::GetValue() {
  return box_->isChecked() ? GetGelloGlobals()->True() : GetGelloGlobals()->False();
}

void TBooleanCheckBoxArchetypePanel::WriteOwnValue(IHL7ResultBuilder& builder, const std::string& path) {
  // Written without a HasValue test, because an unchecked box is an answer too: False.
  WriteBareOBX(*this, builder, path);
}

void TBooleanCheckBoxArchetypePanel::FillOBX(const Ref<IOBX>& obx) {
  if (GetTerm()) obx->SetObservation_Identifier(GetTerm());
  obx->SetValue_Type("CE");
  obx->SetObserv_Results_Status(ResultStatus());
  const bool checked = box_->isChecked();
  SetBooleanValue(obx, checked ? 0 : 1);
  TOCLBool normal = TOCLBool::oclUnknown;
  if (GetItem())
    if (auto* b = dynamic_cast<TBooleanData*>(GetElement()->GetDomainDataType())) normal = b->GetNormalValue();
  std::string flag;
  // The answer opposite to the normal one is flagged "A", abnormal in HL7: normal False with the
  // box checked, or normal True with it unchecked. Otherwise, or without a known normal value, the
  // flag is empty.
  if (normal == TOCLBool::oclFalse && checked) flag = "A";
  else if (normal == TOCLBool::oclTrue && !checked) flag = "A";
  obx->SetAbnormal_Flags(0, flag);
}

void TBooleanCheckBoxArchetypePanel::LoadFromOBX(const Ref<IOBX>& obx) {
  if (ValueTypeReadAs(obx->GetValue_Type()) != "CE") return;
  const int index = BooleanIndexOf(obx);
  // A box with two states has no place for uncertain, so index 2 clears it as False does; -1
  // leaves it as it was.
  if (index == 0) box_->setChecked(true);
  else if (index > 0) box_->setChecked(false);
}

void TBooleanCheckBoxArchetypePanel::SetFromValue(const Ref<IOCLAny>& value) {
  Ref<IOCLBoolean> b = Supports<IOCLBoolean>(value);
  box_->setChecked(b && b->GetValue() == TOCLBool::oclTrue);
}

// ---- multimedia ----

namespace {

// The width and height of an enhanced metafile's bounds; false when the
// header gives none.
bool MetafileSize(const std::string& emf, int32_t& width, int32_t& height) {
  // The bounds are four 32-bit numbers at bytes 8 to 23 (left, top, right, bottom), so 24 bytes
  // must be present.
  if (emf.size() < 24) return false;
  auto at = [&](size_t offset) {
    int32_t v = 0;
    std::memcpy(&v, emf.data() + offset, 4);
    return v;
  };
  // Bounds from 10,20 to 210,120 give 200 by 100. The test below refuses empty or reversed bounds,
  // so a caller can divide by the width.
  width = at(16) - at(8);
  height = at(20) - at(12);
  return width > 0 && height > 0;
}

}  // namespace

TMultimediaArchetypePanel::TMultimediaArchetypePanel() = default;
TMultimediaArchetypePanel::~TMultimediaArchetypePanel() = default;

void TMultimediaArchetypePanel::Create(TArchetypePanel* parentPanel, QWidget* parentControl,
                                       TArchetypeUIController* controller) {
  CreateRow(*this, parentPanel, parentControl, controller, 23, 23);
  // holder_ keeps the model that obx_ was added to for as long as the panel needs it. obx_ is the
  // panel's own store, apart from the result being written.
  holder_ = std::make_unique<THL7ResultBuilder>(nullptr, 0, 4);
  obx_ = holder_->GetModel().AddOBX();
  obx_->SetValue_Type("ED");
  image_ = new QLabel(TopRow());
  image_->setGeometry(300, 0, 125, 21);
  image_->setAlignment(Qt::AlignCenter);
  image_->hide();
  caption_ = new QLabel(TopRow());
  caption_->move(300, 0);
}

void TMultimediaArchetypePanel::ShowImage(const QImage& picture) {
  // The room right of the image's left edge: a panel 700 wide leaves 400, so a picture of 800 by
  // 600 is shown as 400 by 300. A narrower picture is not enlarged.
  const int w = std::max(width() - image_->x(), 1);
  QImage scaled = picture.width() > w ? picture.scaledToWidth(w, Qt::SmoothTransformation) : picture;
  image_->setPixmap(QPixmap::fromImage(scaled));
  image_->setGeometry(image_->x(), 0, std::max(scaled.width(), 1), scaled.height());
  TopRow()->resize(TopRow()->width(), scaled.height());
  resize(width(), scaled.height());
  Relayout();
  caption_->hide();
  image_->show();
}

void TMultimediaArchetypePanel::LoadFromOBX(const Ref<IOBX>& obx) {
  // The copy comes before the display, so a value that ends up as a message in the caption still
  // goes out through FillOBX.
  CopyOBX(obx, obx_);
  auto* values = dynamic_cast<IOBXValues*>(obx_.get());
  Ref<IInterface> first = values ? values->GetObservationValue(0) : nullptr;
  auto say = [this](const std::string& text) {
    caption_->setText(Q(text));
    caption_->adjustSize();
    caption_->show();
  };
  if (Ref<IHL7ED> ed = Supports<IHL7ED>(first)) {
    const std::string subtype = ed->GetDataSubType();
    if (SameText(subtype, "DICOM")) {
      say("Dicoom not supported");
      return;
    }
    try {
      const std::string data = SameText(ed->GetEncoding(), "Base64") ? Base64Decode(ed->GetData())
                                                                     : ed->GetDecodedData();
      QImage picture;
      if (SameText(subtype, "EMF")) {
        int32_t w = 0, h = 0;
        const int32_t room = std::max(width() - image_->x(), 1);
        std::string bmp;
        // MetafileSize must succeed first, since it fills w and h and ensures that w is not 0. The
        // height keeps the proportions: room 400 for bounds of 200 by 100 gives 200. The 64-bit
        // product cannot overflow.
        if (MetafileSize(data, w, h) &&
            DrawMetafile(data, room, static_cast<int32_t>(static_cast<int64_t>(room) * h / w), bmp))
          picture.loadFromData(reinterpret_cast<const uchar*>(bmp.data()), static_cast<int>(bmp.size()));
      } else {
        picture.loadFromData(reinterpret_cast<const uchar*>(data.data()), static_cast<int>(data.size()));
      }
      // An image that does not decode leaves the panel as it was.
      if (!picture.isNull()) ShowImage(picture);
    } catch (const std::exception&) {
    }
    return;
  }
  if (Ref<IHL7RP> rp = Supports<IHL7RP>(first)) {
    Ref<IHL7HD> app = rp->GetApplicationID();
    // Shows a reference as the application's name space, "://" and the pointer; a missing
    // application leaves the front part empty.
    say((app ? app->GetNameSpaceID() : std::string()) + "://" + rp->GetPointer());
    return;
  }
  const std::string text = obx_->GetObservation_ValueCount() > 0 ? obx_->GetObservation_Value(0) : std::string();
  say(text.empty() ? "Unable to display multimedia" : text);
}

bool TMultimediaArchetypePanel::HasValue() {
  auto* values = dynamic_cast<IOBXValues*>(obx_.get());
  Ref<IInterface> first = values ? values->GetObservationValue(0) : nullptr;
  const std::string type = obx_->GetValue_Type();
  // The type and the value object must agree: ED needs data and RP needs a pointer. Another type
  // gives false.
  if (type == "ED")
    if (Ref<IHL7ED> ed = Supports<IHL7ED>(first)) return !ed->GetData().empty();
  if (type == "RP")
    if (Ref<IHL7RP> rp = Supports<IHL7RP>(first)) return !rp->GetPointer().empty();
  return false;
}

void TMultimediaArchetypePanel::WriteOwnValue(IHL7ResultBuilder& builder, const std::string& path) {
  if (!HasValue() && !GetWriteIfEmpty()) return;
  Ref<IOBX> obx = builder.GetModel().AddOBX();
  FillOBX(obx);
  // After the copy, which brings the loaded sub-ID.
  obx->SetObservation_SubID(path);
}

void TMultimediaArchetypePanel::FillOBX(const Ref<IOBX>& obx) {
  // The copy must come first, as it would overwrite the term and the status that are set after it.
  CopyOBX(obx_, obx);
  if (GetTerm()) obx->SetObservation_Identifier(GetTerm());
  obx->SetObserv_Results_Status(ResultStatus());
}

}  // namespace qv
