/*
 * Implements the panels that enter coded values: lists, radio groups, a yes/no group, ordinals, a
 * series by day and terminology search boxes. BindElement reads an element's choices and default
 * into the control, FillOBX and WriteOwnValue turn the selection into a CE observation, and
 * LoadFromOBX and SetFromValue go the other way. The selection lives in the control itself; in
 * radio groups the checked index points into choices_, so buttons and choices must be replaced
 * together. Shared helpers compare codes, promote alternate codes and handle the observation date.
 */
#include "forms/ui/coded_panels.h"

#include <QRadioButton>
#include <exception>

#include "archetype/domain_data_type.h"
#include "forms/ui/panel_factory.h"
#include "framework/framework.h"
#include "gello/values/gello_globals.h"
#include "gello/values/ocl_coded_value.h"
#include "gello/values/ocl_snomed_expression.h"
#include "gello/values/ocl_string.h"
#include "hl7/hl7_copy.h"
#include "hl7/hl7_datetime.h"
#include "hl7/hl7_dt_decoder.h"
#include "hl7/hl7_values.h"
#include "hl7/hl7_routines.h"
#include "platform/class_registry.h"
#include "platform/text_case.h"
#include "terminology/terminology_reader.h"
#include "terminology/ui/hl7_series.h"
#include "terminology/ui/snomed_lite_combo.h"
#include "terminology/ui/snomed_lookup_combo.h"
#include "terminology/ui/snomed_selection_combo.h"
#include "util/string_utils.h"

namespace qv {

namespace {

// These constants exist for their constructors: during static initialisation they enter the panel
// classes in the class registry under the quoted names, which have to match the names used for a
// lookup.
const TClassRegistration<TReferenceSectionArchetypePanel> kList("TReferenceSectionArchetypePanel");
const TClassRegistration<TReferenceSectionRadioArchetypePanel> kRadio("TReferenceSectionRadioArchetypePanel");
const TClassRegistration<TBooleanRadioButtonPanel> kBooleanRadio("TBooleanRadioButtonPanel");
const TClassRegistration<TSnomedArchetypePanel> kSnomed("TSnomedArchetypePanel");
const TClassRegistration<TSimpleSnomedArchetypePanel> kSimpleSnomed("TSimpleSnomedArchetypePanel");
const TClassRegistration<TSQLiteSnomedArchetypePanel> kSQLiteSnomed("TSQLiteSnomedArchetypePanel");
const TClassRegistration<TFragmentSnomedArchetypePanel> kFragmentSnomed("TFragmentSnomedArchetypePanel");
const TClassRegistration<TCodedOrdinalArchetypePanel> kOrdinal("TCodedOrdinalArchetypePanel");
const TClassRegistration<TCodedOrdinalRadioArchetypePanel> kOrdinalRadio("TCodedOrdinalRadioArchetypePanel");
const TClassRegistration<TCodedOrdinalByDayArchetypePanel> kOrdinalByDay("TCodedOrdinalByDayArchetypePanel");

QString Q(const std::string& s) { return QString::fromUtf8(s); }
std::string S(const QString& s) { return s.toUtf8().toStdString(); }

IOBXValues* Values(const Ref<IOBX>& obx) { return dynamic_cast<IOBXValues*>(obx.get()); }

// Answers null when the OBX offers no value interface or its first value is not a CE, so the
// loaders test the result before using it.
Ref<IHL7CE> FirstCE(const Ref<IOBX>& obx) {
  IOBXValues* values = Values(obx);
  return values ? Supports<IHL7CE>(values->GetObservationValue(0)) : nullptr;
}

std::string FirstText(const Ref<IOBX>& obx) {
  return obx->GetObservation_ValueCount() > 0 ? obx->GetObservation_Value(0) : std::string();
}

// The text a choice shows: its text, else its alternate text, else its code.
QString DisplayText(const Ref<IHL7CE>& ce) {
  if (!ce->GetText().empty()) return Q(ce->GetText());
  if (!ce->GetAlternateText().empty()) return Q(ce->GetAlternateText());
  return Q(ce->GetIdentifier());
}

// Keeps the code, the name and the system. Alternates are not carried over, and a value that is
// not coded gives null.
Ref<IHL7CE> CEOfValue(const Ref<IOCLAny>& value) {
  Ref<IOCLCodedValue> coded = Supports<IOCLCodedValue>(value);
  if (!coded) return nullptr;
  return MakeRef<TDefaultCE>(coded->GetCodeText(), coded->GetConceptNameText(), coded->GetCodeSystemText());
}

// A code and coding system the two share, primary or alternate on either side.
bool SharesCode(const Ref<IHL7CE>& a, const Ref<IHL7CE>& b) {
  // Tries the four pairings of primary and alternate. An empty code is not allowed to match, or
  // two entries without alternates would count as the same. Example: a choice with primary
  // at0005/local and alternate 123/SNOMED-CT matches a value whose primary is 123/SNOMED-CT.
  const std::pair<std::string, std::string> as[] = {{a->GetIdentifier(), a->GetNameOfCodingSystem()},
                                                    {a->GetAlternateIdentifier(), a->GetNameOfAlternateCodingSystem()}};
  const std::pair<std::string, std::string> bs[] = {{b->GetIdentifier(), b->GetNameOfCodingSystem()},
                                                    {b->GetAlternateIdentifier(), b->GetNameOfAlternateCodingSystem()}};
  for (const auto& x : as)
    for (const auto& y : bs)
      if (!x.first.empty() && x.first == y.first && SameText(x.second, y.second)) return true;
  return false;
}

// Equal in all six components.
bool SameCE(const Ref<IHL7CE>& a, const Ref<IHL7CE>& b) {
  return a->GetIdentifier() == b->GetIdentifier() && a->GetText() == b->GetText() &&
         a->GetNameOfCodingSystem() == b->GetNameOfCodingSystem() &&
         a->GetAlternateIdentifier() == b->GetAlternateIdentifier() &&
         a->GetAlternateText() == b->GetAlternateText() &&
         a->GetNameOfAlternateCodingSystem() == b->GetNameOfAlternateCodingSystem();
}

// A null code or one without a match gives -1, which the callers pass on as "nothing selected".
int FindSameCE(const Ref<IHL7CEList>& list, const Ref<IHL7CE>& ce) {
  for (int i = 0; ce && i < list->Count(); ++i)
    if (SameCE(list->Item(i), ce)) return i;
  return -1;
}

Ref<IOCLAny> OrdinalValueOf(TDataElement* element, int index) {
  // No selection still yields a coded value, 0 in the system ORDINAL, so an expression reading the
  // item gets a zero and not a gap.
  if (index < 0) return Ref<IOCLAny>(new TOCLCodedvalue("0", "", "ORDINAL"));
  return Ref<IOCLAny>(new TOCLCodedvalue(OrdinalCE(element, index)));
}

// Ignoring case.
bool Contains(const std::string& text, const char* part) {
  // The text is lowered but the part is not, so the part has to be passed in lower case, as the
  // callers here do.
  return AsciiLower(text).find(part) != std::string::npos;
}

void LogChange() {
  // Runs inside the controls' change handling, so a log that fails must not interrupt the user's
  // edit.
  try {
    GetFramework()->GetLog()->LogMessage(3, "Coded Value data changed", "");
  } catch (const std::exception&) {
  }
}

}  // namespace

// Looks for SNOMED-CT in the primary place first, then in the alternate one; a CE with neither is
// kept whole. Example: primary at0004/local with alternate 123/SNOMED-CT becomes a SNOMED value of
// 123. Null gives an empty coded value, so callers can pass on a missing selection untested.
Ref<IOCLAny> CodedValueOf(const Ref<IHL7CE>& ce) {
  if (!ce) return Ref<IOCLAny>(new TOCLCodedvalue());
  if (SameText(ce->GetNameOfCodingSystem(), "SNOMED-CT"))
    return Ref<IOCLAny>(new TOCLSnomedUtterance(ce->GetIdentifier(), ce->GetText()));
  if (SameText(ce->GetNameOfAlternateCodingSystem(), "SNOMED-CT"))
    return Ref<IOCLAny>(new TOCLSnomedUtterance(ce->GetAlternateIdentifier(), ce->GetAlternateText()));
  return Ref<IOCLAny>(new TOCLCodedvalue(ce));
}

// Works on a copy, so the choice held by the control keeps its alternates. A code found in the
// alternate place alone moves to the primary one together with its system, and the alternate text
// fills an empty text. Example: an empty primary with alternate 123, "Asthma", SNOMED-CT comes out
// as primary 123, "Asthma", SNOMED-CT. When both codes are present both stay, but the alternate
// text is still cleared. Null gives an empty CE.
Ref<IHL7CE> PromotedCE(const Ref<IHL7CE>& ce) {
  Ref<IHL7CE> out = MakeRef<TDefaultCE>();
  if (ce) CopyCE(ce, out);
  if (out->GetIdentifier().empty() && !out->GetAlternateIdentifier().empty()) {
    out->SetIdentifier(out->GetAlternateIdentifier());
    out->SetNameOfCodingSystem(out->GetNameOfAlternateCodingSystem());
    out->SetAlternateIdentifier({});
    out->SetNameOfAlternateCodingSystem({});
  }
  if (out->GetText().empty()) out->SetText(out->GetAlternateText());
  out->SetAlternateText({});
  return out;
}

// ---- radio group ----

TChoiceRadioGroup::TChoiceRadioGroup(QWidget* parent) : QFrame(parent), group_(new QButtonGroup(this)) {
  group_->setExclusive(true);
}

void TChoiceRadioGroup::SetChoices(const std::vector<QString>& texts, bool horizontal) {
  // A deleted button leaves its QButtonGroup by itself, so the ids can start from 0 again. The
  // selection goes with the buttons, and the caller has to select anew.
  for (QAbstractButton* b : buttons_) delete b;
  buttons_.clear();
  horizontal_ = horizontal;
  for (size_t i = 0; i < texts.size(); ++i) {
    auto* b = new QRadioButton(texts[i], this);
    // The id is the position in the list; Selected answers it and the panels use it to index their
    // choices.
    group_->addButton(b, static_cast<int>(i));
    buttons_.push_back(b);
    b->show();
  }
  // The given width, or wider where the captions need it (a larger font).
  if (NeededWidth() > width()) resize(NeededWidth(), height());
  // A resize event comes only when the size really changes, so the new buttons are placed here in
  // any case.
  Place();
}

// The group answers -1 while no button is checked, which is also a value that makes Select clear
// the group.
int TChoiceRadioGroup::Selected() const { return group_->checkedId(); }

// An index outside the list is a request to clear, not an error, so callers can pass the -1 of a
// failed search straight in.
void TChoiceRadioGroup::Select(int index) {
  if (index >= 0 && index < Count()) {
    buttons_[static_cast<size_t>(index)]->setChecked(true);
    return;
  }
  // An exclusive group keeps one button checked; clearing needs it open.
  group_->setExclusive(false);
  for (QAbstractButton* b : buttons_) b->setChecked(false);
  group_->setExclusive(true);
}

// Measured by the widest caption, because Place gives the buttons equal shares. Three buttons with
// a widest hint of 60 need 3 * 64 + 4 = 196 side by side, or 60 + 8 = 68 stacked.
int TChoiceRadioGroup::NeededWidth() const {
  int widest = 0;
  for (QAbstractButton* b : buttons_) widest = std::max(widest, b->sizeHint().width());
  const int n = Count();
  return horizontal_ ? n * (widest + 4) + 4 : widest + 8;
}

void TChoiceRadioGroup::resizeEvent(QResizeEvent* event) {
  QFrame::resizeEvent(event);
  Place();
}

void TChoiceRadioGroup::Place() {
  const int n = Count();
  // Also guards the division by n below.
  if (n == 0) return;
  for (int i = 0; i < n; ++i) {
    QAbstractButton* b = buttons_[static_cast<size_t>(i)];
    if (horizontal_) {
      // Shares are whole pixels: a width of 250 over three buttons gives 83 each, so they start at
      // 4, 87 and 170 and are 79 wide.
      const int w = width() / n;
      b->setGeometry(i * w + 4, (height() - 20) / 2, std::max(w - 4, 1), 20);
    } else {
      b->setGeometry(4, 10 + i * 20, std::max(width() - 8, 1), 20);
    }
  }
}

// ---- shared ----

void TCodedEntryArchetypePanel::CreateDateEdit(QWidget* mainControl) {
  date_ = new THL7DateEdit(TopRow());
  date_->setObjectName(Q(NextControlName("eddate")));
  // Placed from the main control's current geometry, so that control must be sized before this is
  // called. ShowChoices moves the field again when a radio group changes its width.
  date_->setGeometry(mainControl->x() + mainControl->width() + 10, 0, 125, 21);
  date_->setFrame(true);
  date_->HL7MaximumMask = "YYYYMMDDHH";
  date_->HL7MinimumMask = "YYYY";
  date_->hide();
  // Unlike textEdited, textChanged also reports text set from code, so a date filled in by the
  // program passes through MarkModified as well.
  connect(date_, &QLineEdit::textChanged, this, [this] {
    LogChange();
    MarkModified(date_);
  });
}

// Compares the assumed value with both identifiers and leaves the coding systems aside. HasValue
// relies on this to treat a default left standing as not entered. A missing item or an empty
// assumed value matches nothing.
bool TCodedEntryArchetypePanel::IsAssumedCE(const Ref<IHL7CE>& ce) const {
  if (!ce || !GetItem()) return false;
  const std::string& assumed = static_cast<TDataElement*>(GetItem())->GetAssumedValue();
  return !assumed.empty() && (ce->GetIdentifier() == assumed || ce->GetAlternateIdentifier() == assumed);
}

void TCodedEntryArchetypePanel::WriteOwnValue(IHL7ResultBuilder& builder, const std::string& path) {
  if (!HasValue() && !GetWriteIfEmpty()) return;
  // The date below goes to the last OBX in the model, so it relies on this call having just
  // appended the panel's own. Set beforehand, the date would land on an earlier observation.
  TDataElementPanel::WriteOwnValue(builder, path);
  auto& model = builder.GetModel();
  if (date_ && !date_->text().isEmpty() && model.GetOBXCount() > 0)
    model.GetOBXItem(model.GetOBXCount() - 1)->SetDate_Of_Observation(StripTimeZone(date_->GetHL7Value()));
}

void TCodedEntryArchetypePanel::FillCodedOBX(const Ref<IOBX>& obx, const Ref<IHL7CE>& ce) {
  obx->SetObserv_Results_Status(ResultStatus());
  if (GetTerm()) obx->SetObservation_Identifier(GetTerm());
  obx->SetValue_Type("CE");
  // PromotedCE turns null into an empty CE, so a panel written while empty still gets a first
  // value.
  if (IOBXValues* values = Values(obx)) values->SetObservationValue(0, PromotedCE(ce));
}

void TCodedEntryArchetypePanel::LoadFromNode(TArchetypeNode* node) { TDataElementPanel::LoadFromNode(node); }

void TCodedEntryArchetypePanel::LoadDate(const Ref<IOBX>& obx) {
  const std::string date = obx->GetDate_Of_Observation();
  if (date.empty() || !date_) return;
  // The field appears even when the element declares no date, so a date that came with the
  // observation can be seen and is written again by WriteOwnValue. A date that the edit rejects is
  // logged, and the rest of the load stands.
  date_->show();
  try {
    date_->SetHL7Value(StripTimeZone(date));
  } catch (const std::exception& e) {
    try {
      GetFramework()->GetLog()->LogMessage(2, "Date of observation", e.what());
    } catch (const std::exception&) {
    }
  }
}

// ---- reference-section list ----

void TReferenceSectionArchetypePanel::Create(TArchetypePanel* parentPanel, QWidget* parentControl,
                                             TArchetypeUIController* controller) {
  TDataElementPanel::Create(parentPanel, parentControl, controller);
  TopRow()->resize(TopRow()->width(), 23);
  resize(width(), 23);
  list_ = new THL7CEComboBox(TopRow());
  list_->Sorted = false;
  list_->setObjectName(Q(NextControlName("ceList")));
  list_->setGeometry(300, 0, 250, 21);
  connect(list_, &QComboBox::currentIndexChanged, this, [this] {
    LogChange();
    MarkModified(list_);
  });
  // Typing into an editable list need not change the index, so the text needs a signal of its own.
  connect(list_, &QComboBox::editTextChanged, this, [this] { MarkModified(list_); });
  CreateDateEdit(list_);
}

void TReferenceSectionArchetypePanel::BindElement(TDataElement* element) {
  TDataElementPanel::BindElement(element);
  Ref<IHL7CEList> list = MakeRef<TCEDecoder>();
  // Null for other kinds of domain data; the list then stays empty and closed to typing.
  auto* codes = dynamic_cast<TReferenceSectionData*>(element->GetDomainDataType());
  if (codes) element->CodesAsCEs(codes->GetChoices().Items(), list, "SNOMED-CT", "en");
  list_->SetAllowEdit(codes && codes->GetAllowTextValue());
  list_->SetItems(list);
  // A QComboBox selects its first entry when it is filled, which would pass for an answer, so the
  // selection is cleared before the default is looked up.
  list_->setCurrentIndex(-1);
  if (!element->GetAssumedValue().empty())
    for (int i = 0; i < list->Count(); ++i)
      if (IsAssumedCE(list->Item(i))) {
        // The default is shown as selected, yet HasValue still answers false for it.
        list_->setCurrentIndex(i);
        break;
      }
  DateEdit()->setVisible(element->GetHasDateField());
}

void TReferenceSectionArchetypePanel::VisibilityChanged() {
  TDataElementPanel::VisibilityChanged();
  // A panel that is not shown drops out of the tab order, while its control can still take the
  // focus by a click.
  list_->setFocusPolicy(IsShown() ? Qt::StrongFocus : Qt::ClickFocus);
}

// In an editable list the index may lag behind the typing, so the selected item counts only while
// the text equals its caption. Otherwise the trimmed text becomes a CE without a code. Example:
// picking "Asthma" and altering it to "Asthma, mild" gives an empty identifier with that text.
// Blanks alone, or no selection in a fixed list, give null.
Ref<IHL7CE> TReferenceSectionArchetypePanel::CurrentCE() const {
  if (list_->currentIndex() >= 0 && (!list_->isEditable() || list_->currentText() == list_->itemText(list_->currentIndex())))
    return list_->GetSelectedItem();
  if (list_->isEditable() && !Trim(S(list_->currentText())).empty())
    return MakeRef<TDefaultCE>("", Trim(S(list_->currentText())));
  return nullptr;
}

bool TReferenceSectionArchetypePanel::HasValue() {
  Ref<IHL7CE> ce = CurrentCE();
  return ce && !IsAssumedCE(ce);
}

Ref<IOCLAny> TReferenceSectionArchetypePanel::GetValue() { return CodedValueOf(CurrentCE()); }

void TReferenceSectionArchetypePanel::FillOBX(const Ref<IOBX>& obx) { FillCodedOBX(obx, CurrentCE()); }

void TReferenceSectionArchetypePanel::LoadFromOBX(const Ref<IOBX>& obx) {
  const std::string type = ValueTypeReadAs(obx->GetValue_Type());
  if (type == "CE") {
    if (Ref<IHL7CE> ce = FirstCE(obx)) list_->SetCE(ce);
  } else if (type == "ST") {
    // A plain text goes into the edit line where typing is allowed; a fixed list gets it as a CE
    // without a code, and finding an entry for it is left to SetCE.
    const std::string text = FirstText(obx);
    list_->setCurrentIndex(-1);
    if (list_->isEditable()) list_->setEditText(Q(text));
    else list_->SetCE(MakeRef<TDefaultCE>("", text));
  }
  LoadDate(obx);
}

// There are three outcomes: a coded value with a code is handed to the list, one with an empty
// code clears the selection, and a value that is not coded changes nothing.
void TReferenceSectionArchetypePanel::SetFromValue(const Ref<IOCLAny>& value) {
  Ref<IHL7CE> ce = CEOfValue(value);
  if (ce && !ce->GetIdentifier().empty()) list_->SetCE(ce);
  else if (ce) list_->setCurrentIndex(-1);
}

// ---- reference-section radio ----

void TReferenceSectionRadioArchetypePanel::Create(TArchetypePanel* parentPanel, QWidget* parentControl,
                                                  TArchetypeUIController* controller) {
  TDataElementPanel::Create(parentPanel, parentControl, controller);
  TopRow()->resize(TopRow()->width(), 41);
  resize(width(), 41);
  radio_ = new TChoiceRadioGroup(TopRow());
  radio_->setObjectName(Q(NextControlName("radiogroup_")));
  radio_->setGeometry(300, 0, 250, 41);
  // idClicked reports clicks and not checks made from code, so Select during binding or loading
  // does not mark the panel as modified.
  connect(radio_->Group(), &QButtonGroup::idClicked, this, [this] {
    LogChange();
    MarkModified(radio_);
  });
  CreateDateEdit(radio_);
  // An empty list in place of null lets SelectedCE and FindChoice run before an element is bound.
  choices_ = MakeRef<TCEDecoder>();
}

void TReferenceSectionRadioArchetypePanel::ShowChoices(const Ref<IHL7CEList>& choices, bool horizontal, int width) {
  choices_ = choices;
  std::vector<QString> texts;
  for (int i = 0; i < choices->Count(); ++i) texts.push_back(DisplayText(choices->Item(i)));
  const int n = choices->Count();
  // Stacked choices need 20 each plus 21: four give 101, and Place puts the last at 10 + 3 * 20 =
  // 70, ending at 90. SetChoices may still widen the group, which is why the date field is moved
  // after that call.
  radio_->resize(width, horizontal ? 41 : 20 * n + 21);
  radio_->SetChoices(texts, horizontal);
  DateEdit()->move(radio_->x() + radio_->width() + 10, 0);
  radio_->Select(defaultIndex_);
  const int row = radio_->height() + 3;
  TopRow()->resize(TopRow()->width(), row);
  if (row != 41) Relayout();
}

void TReferenceSectionRadioArchetypePanel::BindElement(TDataElement* element) {
  TDataElementPanel::BindElement(element);
  Ref<IHL7CEList> list = MakeRef<TCEDecoder>();
  auto* codes = dynamic_cast<TReferenceSectionData*>(element->GetDomainDataType());
  if (codes) element->CodesAsCEs(codes->GetChoices().Items(), list, "SNOMED-CT", "en");
  const bool horizontal = codes && codes->GetDisplayStyle() == TCodeDisplayStyle::dsRadioHorizontal;
  // Has to be settled before ShowChoices, which selects it. IsAssumedCE finds it by code, and -1
  // leaves the group without a selection.
  defaultIndex_ = -1;
  for (int i = 0; i < list->Count(); ++i)
    if (IsAssumedCE(list->Item(i))) defaultIndex_ = i;
  ShowChoices(list, horizontal, horizontal ? 510 : radio_->width());
  // Right of the group in both styles: a one-row group still records a date.
  DateEdit()->setVisible(element->GetHasDateField());
}

void TReferenceSectionRadioArchetypePanel::VisibilityChanged() {
  TDataElementPanel::VisibilityChanged();
  radio_->setFocusPolicy(IsShown() ? Qt::StrongFocus : Qt::ClickFocus);
}

Ref<IHL7CE> TReferenceSectionRadioArchetypePanel::SelectedCE() const {
  // With no button checked this is -1, which fails the range test and gives null.
  const int i = radio_->Selected();
  return i >= 0 && i < choices_->Count() ? choices_->Item(i) : nullptr;
}

bool TReferenceSectionRadioArchetypePanel::HasValue() {
  Ref<IHL7CE> ce = SelectedCE();
  return ce && !IsAssumedCE(ce);
}

Ref<IOCLAny> TReferenceSectionRadioArchetypePanel::GetValue() { return CodedValueOf(SelectedCE()); }

void TReferenceSectionRadioArchetypePanel::FillOBX(const Ref<IOBX>& obx) { FillCodedOBX(obx, SelectedCE()); }

// Asks for a shared code and not for equality, so a value whose text or alternates differ from the
// choice is still found. Null or no match gives -1, which clears the group when passed to Select.
int TReferenceSectionRadioArchetypePanel::FindChoice(const Ref<IHL7CE>& ce) const {
  for (int i = 0; ce && i < choices_->Count(); ++i)
    if (SharesCode(choices_->Item(i), ce)) return i;
  return -1;
}

void TReferenceSectionRadioArchetypePanel::LoadFromOBX(const Ref<IOBX>& obx) {
  // Cleared first, so that an observation of another type, or with a text that no choice has, does
  // not leave the default standing as if it had been loaded.
  radio_->Select(-1);
  const std::string type = ValueTypeReadAs(obx->GetValue_Type());
  if (type == "CE") {
    radio_->Select(FindChoice(FirstCE(obx)));
  } else if (type == "ST") {
    const std::string text = FirstText(obx);
    for (int i = 0; i < choices_->Count(); ++i)
      if (SameText(choices_->Item(i)->GetText(), text) || SameText(choices_->Item(i)->GetAlternateText(), text)) {
        radio_->Select(i);
        break;
      }
  }
  LoadDate(obx);
}

// Stricter than the list panel: a value that is not coded clears the group as well, and so does a
// code that none of the choices shares.
void TReferenceSectionRadioArchetypePanel::SetFromValue(const Ref<IOCLAny>& value) {
  Ref<IHL7CE> ce = CEOfValue(value);
  radio_->Select(ce && !ce->GetIdentifier().empty() ? FindChoice(ce) : -1);
}

// ---- Boolean radio ----

void TBooleanRadioButtonPanel::BindElement(TDataElement* element) {
  TDataElementPanel::BindElement(element);
  auto* b = dynamic_cast<TBooleanData*>(element->GetDomainDataType());
  const bool uncertain = b && b->GetAllowUnknown();
  Ref<IHL7CEList> list = MakeRef<TCEDecoder>();
  // The order is fixed, because GetValue and SetFromValue go by position: 0 is yes, 1 is no and 2,
  // where present, is uncertain.
  list->Add(MakeRef<TDefaultCE>("31874001", "Yes", "SNOMED-CT"));
  list->Add(MakeRef<TDefaultCE>("64100000", "No", "SNOMED-CT"));
  if (uncertain) list->Add(MakeRef<TDefaultCE>("64957009", "Uncertain", "SNOMED-CT"));
  defaultIndex_ = -1;
  switch (b ? b->GetInitialValue() : TOCLBool::oclUnknown) {
    case TOCLBool::oclTrue:
      defaultIndex_ = 0;
      break;
    case TOCLBool::oclFalse:
      defaultIndex_ = 1;
      break;
    default:
      // An unknown start value selects Uncertain if that button exists and otherwise leaves the
      // group empty. Domain data that is not Boolean comes this way too and ends at -1.
      defaultIndex_ = uncertain ? 2 : -1;
  }
  ShowChoices(list, true, uncertain ? 165 : 100);
  DateEdit()->hide();
}

Ref<IOCLAny> TBooleanRadioButtonPanel::GetValue() {
  switch (RadioGroup()->Selected()) {
    case 0:
      return GetGelloGlobals()->True();
    case 1:
      return GetGelloGlobals()->False();
    // Uncertain and no selection both read as Unknown here; an expression cannot tell them apart.
    default:
      return GetGelloGlobals()->Unknown();
  }
}

void TBooleanRadioButtonPanel::SetFromValue(const Ref<IOCLAny>& value) {
  if (Ref<IOCLBoolean> b = Supports<IOCLBoolean>(value)) {
    const TOCLBool v = b->GetValue();
    // Position 2 exists only when the element allows an unknown answer, hence the count: with two
    // choices an unknown value clears the group instead.
    RadioGroup()->Select(v == TOCLBool::oclTrue ? 0 : v == TOCLBool::oclFalse ? 1 : (choices_->Count() > 2 ? 2 : -1));
    return;
  }
  TReferenceSectionRadioArchetypePanel::SetFromValue(value);
}

// ---- ordinals ----

Ref<IHL7CEList> OrdinalChoices(TDataElement* element) {
  Ref<IHL7CEList> list = MakeRef<TCEDecoder>();
  auto* ordinals = element ? dynamic_cast<TOrdinalData*>(element->GetDomainDataType()) : nullptr;
  if (!ordinals) return list;
  TOrdinalList* items = ordinals->GetOrdinalList();
  for (int i = 0; i < items->GetCount(); ++i) {
    const TOrdinalItem& item = items->GetItem(i);
    // Codes are resolved one at a time, with the bare code as a fallback, so that exactly one CE
    // comes out per ordinal. The positions must stay those of the ordinal list, since OrdinalCE is
    // called with an index taken from the control.
    Ref<IHL7CEList> one = MakeRef<TCEDecoder>();
    element->CodesAsCEs({item.Code}, one, "local", "en");
    Ref<IHL7CE> ce = one->Count() > 0 ? one->Item(0) : MakeRef<TDefaultCE>(item.Code);
    // The score travels in the alternate place: an item at0007 with the value 2 gets the alternate
    // 2 in the system ORDINAL, replacing an alternate code the lookup may have set.
    ce->SetNameOfAlternateCodingSystem("ORDINAL");
    ce->SetAlternateIdentifier(std::to_string(item.Value));
    list->Add(ce);
  }
  return list;
}

// Builds the form that goes into messages, asked for through the SNOMED-CT binding, while
// OrdinalChoices builds the local form that is shown; both index the same ordinal list. A null
// element, other domain data or an index out of range gives an empty CE and not null, so the
// result can be used at once.
Ref<IHL7CE> OrdinalCE(TDataElement* element, int index) {
  Ref<IHL7CE> ce = MakeRef<TDefaultCE>();
  auto* ordinals = element ? dynamic_cast<TOrdinalData*>(element->GetDomainDataType()) : nullptr;
  if (!ordinals || index < 0 || index >= ordinals->GetOrdinalList()->GetCount()) return ce;
  const TOrdinalItem& item = ordinals->GetOrdinalList()->GetItem(index);
  element->OrdinalAsCE(item.Code, ce, item.Value, "SNOMED-CT", "en");
  return ce;
}

void TCodedOrdinalArchetypePanel::Create(TArchetypePanel* parentPanel, QWidget* parentControl,
                                         TArchetypeUIController* controller) {
  TDataElementPanel::Create(parentPanel, parentControl, controller);
  TopRow()->resize(TopRow()->width(), 23);
  resize(width(), 23);
  list_ = new THL7CEComboBox(TopRow());
  list_->Sorted = false;
  list_->setObjectName(Q(NextControlName("ceList")));
  list_->setGeometry(300, 0, 250, 21);
  connect(list_, &QComboBox::currentIndexChanged, this, [this] { MarkModified(list_); });
}

void TCodedOrdinalArchetypePanel::BindElement(TDataElement* element) {
  TDataElementPanel::BindElement(element);
  list_->SetItems(OrdinalChoices(element));
  list_->setCurrentIndex(-1);
}

Ref<IOCLAny> TCodedOrdinalArchetypePanel::GetValue() {
  // Before an element is bound null is passed on, and OrdinalCE answers that with an empty CE.
  return OrdinalValueOf(GetItem() ? GetElement() : nullptr, list_->currentIndex());
}

void TCodedOrdinalArchetypePanel::FillOBX(const Ref<IOBX>& obx) {
  obx->SetObserv_Results_Status(ResultStatus());
  if (GetTerm()) obx->SetObservation_Identifier(GetTerm());
  obx->SetValue_Type("CE");
  // With nothing selected the OBX keeps its CE type but gets no value from here; the zero that
  // GetValue reports in that case is not written.
  if (list_->currentIndex() >= 0)
    if (IOBXValues* values = Values(obx)) values->SetObservationValue(0, OrdinalCE(GetElement(), list_->currentIndex()));
}

void TCodedOrdinalArchetypePanel::LoadFromOBX(const Ref<IOBX>& obx) {
  if (ValueTypeReadAs(obx->GetValue_Type()) != "CE") return;
  Ref<IHL7CE> ce = FirstCE(obx);
  if (!ce) return;
  // Written through the binding; matched against the list's own form.
  const int written = [&] {
    for (int i = 0; GetItem() && i < list_->count(); ++i)
      if (SameCE(OrdinalCE(GetElement(), i), ce)) return i;
    return -1;
  }();
  // Falls back to the form shown in the list, so an observation holding either form is read back.
  // If that fails too, the -1 clears the list.
  list_->setCurrentIndex(written >= 0 ? written : FindSameCE(list_->Items(), ce));
}

// Both the code and its system have to agree with a list entry. A value without a match, or one
// that is not coded, leaves the selection as it was.
void TCodedOrdinalArchetypePanel::SetFromValue(const Ref<IOCLAny>& value) {
  if (Ref<IHL7CE> ce = CEOfValue(value))
    for (int i = 0; i < list_->count(); ++i) {
      Ref<IHL7CE> item = list_->Items()->Item(i);
      if (item->GetIdentifier() == ce->GetIdentifier() && SameText(item->GetNameOfCodingSystem(), ce->GetNameOfCodingSystem())) {
        list_->setCurrentIndex(i);
        return;
      }
    }
}

void TCodedOrdinalRadioArchetypePanel::BindElement(TDataElement* element) {
  // Goes straight to the element panel's version: the reference-section one would look for another
  // kind of domain data and show an empty group.
  TDataElementPanel::BindElement(element);
  Ref<IHL7CEList> list = OrdinalChoices(element);
  auto* ordinals = dynamic_cast<TOrdinalData*>(element->GetDomainDataType());
  const bool horizontal = ordinals && ordinals->GetDisplayStyle() == TCodeDisplayStyle::dsRadioHorizontal;
  defaultIndex_ = -1;
  for (int i = 0; i < list->Count(); ++i)
    if (IsAssumedCE(list->Item(i))) defaultIndex_ = i;
  ShowChoices(list, horizontal, horizontal ? 510 : 250);
  DateEdit()->hide();
}

// Passes by the coded-entry version, so neither its HasValue test nor its date step applies to an
// ordinal; the date field is hidden in BindElement.
void TCodedOrdinalRadioArchetypePanel::WriteOwnValue(IHL7ResultBuilder& builder, const std::string& path) {
  TDataElementPanel::WriteOwnValue(builder, path);
}

Ref<IOCLAny> TCodedOrdinalRadioArchetypePanel::GetValue() {
  return OrdinalValueOf(GetItem() ? GetElement() : nullptr, RadioGroup()->Selected());
}

void TCodedOrdinalRadioArchetypePanel::FillOBX(const Ref<IOBX>& obx) {
  obx->SetObserv_Results_Status(ResultStatus());
  if (GetTerm()) obx->SetObservation_Identifier(GetTerm());
  obx->SetValue_Type("CE");
  if (RadioGroup()->Selected() >= 0)
    if (IOBXValues* values = Values(obx)) values->SetObservationValue(0, OrdinalCE(GetElement(), RadioGroup()->Selected()));
}

void TCodedOrdinalRadioArchetypePanel::LoadFromOBX(const Ref<IOBX>& obx) {
  if (ValueTypeReadAs(obx->GetValue_Type()) != "CE") return;
  Ref<IHL7CE> ce = FirstCE(obx);
  if (!ce) return;
  // The written form is tried first, item by item. The shown form is compared after the loop,
  // where a miss clears the group.
  for (int i = 0; GetItem() && i < choices_->Count(); ++i)
    if (SameCE(OrdinalCE(GetElement(), i), ce)) {
      RadioGroup()->Select(i);
      return;
    }
  RadioGroup()->Select(FindSameCE(choices_, ce));
}

// Compares the code alone, where the ordinal list also wants the system to agree. The first hit is
// taken, and without one the selection stays.
void TCodedOrdinalRadioArchetypePanel::SetFromValue(const Ref<IOCLAny>& value) {
  if (Ref<IHL7CE> ce = CEOfValue(value))
    for (int i = 0; i < choices_->Count(); ++i)
      if (choices_->Item(i)->GetIdentifier() == ce->GetIdentifier()) {
        RadioGroup()->Select(i);
        return;
      }
}

// ---- ordinal by day ----

void TCodedOrdinalByDayArchetypePanel::Create(TArchetypePanel* parentPanel, QWidget* parentControl,
                                              TArchetypeUIController* controller) {
  TDataElementPanel::Create(parentPanel, parentControl, controller);
  TopRow()->resize(TopRow()->width(), 23);
  resize(width(), 23);
  series_ = new THL7Series(TopRow());
  series_->move(300, 0);
  series_->BeginUpdate();
  series_->SetMaxValue(10);
  series_->SetMinValue(0);
  series_->SetTermCount(7);
  series_->EndUpdate();
  // Assigned after the settings above, so setting up the series cannot start the change timer.
  series_->OnChange = [this] { StartChangeTimer(); };
}

void TCodedOrdinalByDayArchetypePanel::BindElement(TDataElement* element) {
  TDataElementPanel::BindElement(element);
  auto* days = dynamic_cast<TOrdinalDayData*>(element->GetDomainDataType());
  // Other domain data leaves the series as Create made it, with values from 0 to 10 over seven
  // terms.
  if (!days) return;
  series_->BeginUpdate();
  series_->SetMaxValue(days->GetMax());
  series_->SetMinValue(days->GetMin());
  series_->SetTermCount(days->GetDayCount());
  series_->EndUpdate();
}

// The total is -1 while there is no entry, so a total of 0 counts as a value.
bool TCodedOrdinalByDayArchetypePanel::HasValue() { return series_->GetTotal() != -1; }

Ref<IOCLAny> TCodedOrdinalByDayArchetypePanel::GetValue() {
  // An empty series gives an empty coded value, not a zero as the ordinal list and radio panels
  // do.
  if (series_->GetValueText().empty()) return Ref<IOCLAny>(new TOCLCodedvalue());
  return Ref<IOCLAny>(new TOCLCodedvalue(series_->GetValue()));
}

void TCodedOrdinalByDayArchetypePanel::FillOBX(const Ref<IOBX>& obx) {
  obx->SetObserv_Results_Status(ResultStatus());
  if (GetTerm()) obx->SetObservation_Identifier(GetTerm());
  obx->SetValue_Type("CE");
  if (IOBXValues* values = Values(obx)) values->SetObservationValue(0, series_->GetValue());
}

void TCodedOrdinalByDayArchetypePanel::LoadFromOBX(const Ref<IOBX>& obx) {
  if (ValueTypeReadAs(obx->GetValue_Type()) != "CE") return;
  if (Ref<IHL7CE> ce = FirstCE(obx)) series_->SetValueText(ce->GetText());
}

void TCodedOrdinalByDayArchetypePanel::SetFromValue(const Ref<IOCLAny>& value) {
  if (Ref<IOCLCodedValue> coded = Supports<IOCLCodedValue>(value)) series_->SetValueText(coded->GetCodeText());
}

// ---- terminology search ----

void TSnomedPanelBase::Create(TArchetypePanel* parentPanel, QWidget* parentControl,
                              TArchetypeUIController* controller) {
  TDataElementPanel::Create(parentPanel, parentControl, controller);
  TopRow()->resize(TopRow()->width(), 23);
  resize(width(), 23);
  // The derived class picks the search box here and ties its change event to Changed. This works
  // because Create is not a constructor, so the virtual call reaches the override. The box must
  // have its geometry before CreateDateEdit, which places the date beside it.
  box_ = MakeBox(TopRow());
  box_->setObjectName(Q(NextControlName("lb")));
  box_->setGeometry(300, 0, 250, 21);
  CreateDateEdit(box_);
}

void TSnomedPanelBase::Changed() {
  LogChange();
  MarkModified(box_);
}

void TSnomedPanelBase::BindElement(TDataElement* element) {
  TDataElementPanel::BindElement(element);
  auto* codes = dynamic_cast<TReferenceSectionData*>(element->GetDomainDataType());
  std::string query;
  // A query is applied only for a single choice whose id has the "ac" prefix of a constraint code
  // and for which the element holds a SNOMED-CT query. Otherwise the box keeps its own settings.
  // The count is tested first, so Get(0) is not asked of an empty list.
  if (codes && codes->GetChoices().Count() == 1 && codes->GetChoices().Get(0).starts_with("ac") &&
      element->GetConstraintQuery(codes->GetChoices().Get(0), "SNOMED-CT", query))
    ApplyQuery(query);
  DateEdit()->setVisible(element->GetHasDateField());
}

// A concept without a code is no value here, whereas the editable list accepts text alone.
bool TSnomedPanelBase::HasValue() {
  Ref<IHL7CE> ce = Concept();
  return ce && !ce->GetIdentifier().empty() && !IsAssumedCE(ce);
}

Ref<IOCLAny> TSnomedPanelBase::GetValue() { return CodedValueOf(Concept()); }

void TSnomedPanelBase::WriteOwnValue(IHL7ResultBuilder& builder, const std::string& path) {
  Ref<IHL7CE> ce = Concept();
  // Tests the code and not HasValue, so a concept equal to the assumed value gets past this point,
  // which the coded-entry version would stop.
  if ((!ce || ce->GetIdentifier().empty()) && !GetWriteIfEmpty()) return;
  TDataElementPanel::WriteOwnValue(builder, path);
  auto& model = builder.GetModel();
  if (!DateEdit()->text().isEmpty() && model.GetOBXCount() > 0)
    model.GetOBXItem(model.GetOBXCount() - 1)->SetDate_Of_Observation(StripTimeZone(DateEdit()->GetHL7Value()));
}

void TSnomedPanelBase::FillOBX(const Ref<IOBX>& obx) {
  obx->SetObserv_Results_Status(ResultStatus());
  if (GetTerm()) obx->SetObservation_Identifier(GetTerm());
  obx->SetValue_Type("CE");
  // A copy is written, so the message does not share the object held by the box. PromotedCE is not
  // applied, so alternates stay in their place. Without a concept the value is an empty CE.
  Ref<IHL7CE> copy = MakeRef<TDefaultCE>();
  if (Ref<IHL7CE> ce = Concept()) CopyCE(ce, copy);
  if (IOBXValues* values = Values(obx)) values->SetObservationValue(0, copy);
}

void TSnomedPanelBase::LoadFromOBX(const Ref<IOBX>& obx) {
  // Another value type ends the load here, date included. A CE observation without a readable
  // first value keeps the old concept but still gets its date.
  if (ValueTypeReadAs(obx->GetValue_Type()) != "CE") return;
  if (Ref<IHL7CE> ce = FirstCE(obx)) SetConcept(ce);
  LoadDate(obx);
}

void TSnomedPanelBase::SetFromValue(const Ref<IOCLAny>& value) {
  if (Ref<IHL7CE> ce = CEOfValue(value)) SetConcept(ce);
}

namespace {

// A binding's query read into a concept search; none, and logged, when the
// archetype's text does not read, so the box searches as it did.
Ref<ISMQuery> ParsedQuery(const std::string& text) {
  Ref<ISMQuery> query;
  try {
    GetTerminologyReader()->Parse(text, query);
    return query;
  } catch (const std::exception& e) {
    // Guarded on its own: an exception thrown here would pass out of the handler and make the
    // binding of the element fail over a log entry.
    try {
      GetFramework()->GetLog()->LogMessage(2, "Terminology query not read: " + std::string(e.what()), text);
    } catch (const std::exception&) {
    }
    return {};
  }
}

}  // namespace

void TSnomedArchetypePanel::ApplyQuery(const std::string& query) {
  if (Ref<ISMQuery> parsed = ParsedQuery(query)) Box()->SetQuery(parsed);
}

QWidget* TSnomedArchetypePanel::MakeBox(QWidget* parent) {
  auto* box = new TSnomedLookupCombo(parent);
  box->SearchMode = smSearch;
  box->OnValueChange = [this](QObject*) { Changed(); };
  return box;
}
// The cast is unchecked and holds because MakeBox of this same class created the box; a change of
// the box's type has to be made in both places.
TSnomedLookupCombo* TSnomedArchetypePanel::Box() const { return static_cast<TSnomedLookupCombo*>(SearchBox()); }
Ref<IHL7CE> TSnomedArchetypePanel::Concept() const { return Box()->Value(); }
void TSnomedArchetypePanel::SetConcept(const Ref<IHL7CE>& ce) { Box()->SetValue(ce); }

QWidget* TSimpleSnomedArchetypePanel::MakeBox(QWidget* parent) {
  auto* box = new TebSnomedSelectionCombo(parent);
  box->OnValueChange = [this](QObject*) { Changed(); };
  return box;
}
TebSnomedSelectionCombo* TSimpleSnomedArchetypePanel::Box() const {
  return static_cast<TebSnomedSelectionCombo*>(SearchBox());
}
Ref<IHL7CE> TSimpleSnomedArchetypePanel::Concept() const { return Box()->Value(); }
void TSimpleSnomedArchetypePanel::SetConcept(const Ref<IHL7CE>& ce) { Box()->SetValue(ce); }
// This box is given no parsed query. The text is merely searched for one word, so a query that
// mentions procedures switches the box to procedure codes.
void TSimpleSnomedArchetypePanel::ApplyQuery(const std::string& query) {
  if (Contains(query, "procedure")) Box()->ProcedureCode = true;
}

QWidget* TSQLiteSnomedArchetypePanel::MakeBox(QWidget* parent) {
  auto* box = new TebSnomedLiteSelectionCombo(parent);
  box->OnValueSelected = [this](QObject*) { Changed(); };
  return box;
}
TebSnomedLiteSelectionCombo* TSQLiteSnomedArchetypePanel::Box() const {
  return static_cast<TebSnomedLiteSelectionCombo*>(SearchBox());
}
Ref<IHL7CE> TSQLiteSnomedArchetypePanel::Concept() const { return Box()->GetValue(); }
void TSQLiteSnomedArchetypePanel::SetConcept(const Ref<IHL7CE>& ce) { Box()->SetValue(ce); }
// Text without the "SM-" prefix is parsed as a query. With the prefix it is reduced to a top-level
// concept by the words in it, procedure before medication, with clinical findings for the rest.
// Example: "SM-MedicationList" selects tlPharmProduct. The prefix must be in upper case, while the
// words are found in either case.
void TSQLiteSnomedArchetypePanel::ApplyQuery(const std::string& query) {
  if (!query.starts_with("SM-")) {
    if (Ref<ISMQuery> parsed = ParsedQuery(query)) Box()->ApplyQuery(parsed);
    return;
  }
  if (Contains(query, "procedure")) Box()->SetTopLevelConcept(tlProcedure);
  else if (Contains(query, "medication")) Box()->SetTopLevelConcept(tlPharmProduct);
  else Box()->SetTopLevelConcept(tlClinicalFinding);
}

QWidget* TFragmentSnomedArchetypePanel::MakeBox(QWidget* parent) {
  auto* box = new TebSnomedFragmentSelectionCombo(parent);
  box->OnValueSelected = [this](QObject*) { Changed(); };
  return box;
}
TebSnomedFragmentSelectionCombo* TFragmentSnomedArchetypePanel::Box() const {
  return static_cast<TebSnomedFragmentSelectionCombo*>(SearchBox());
}
Ref<IHL7CE> TFragmentSnomedArchetypePanel::Concept() const { return Box()->GetValue(); }
void TFragmentSnomedArchetypePanel::SetConcept(const Ref<IHL7CE>& ce) { Box()->SetValue(ce); }
void TFragmentSnomedArchetypePanel::ApplyQuery(const std::string& query) {
  // This panel searches by fragment name, so text without the prefix is logged and the box stays
  // as it was.
  if (!query.starts_with("SMF-")) {
    try {
      GetFramework()->GetLog()->LogMessage(2, "This should not happen, no fragment name on fragment lookup", query);
    } catch (const std::exception&) {
    }
    return;
  }
  try {
    // Drops the four characters of the prefix: "SMF-Allergies" asks for "Allergies", and the
    // prefix alone asks for an empty name.
    Box()->SetFragmentName(query.substr(4));
  } catch (const std::exception&) {
    // A name that is no code set leaves the box searching as it was.
  }
}

}  // namespace qv
