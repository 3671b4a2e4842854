/*
 * Edits a numeric observation as a value, a unit, a reference range and an abnormal flag in one
 * row. Text takes one of three forms: a number, a structured value such as "<5", or other text
 * kept as typed. BindElement sets up units and range from the definition, LoadFromOBX and
 * SetFromValue fill the controls, and FillOBX writes them back. The number as received is kept
 * beside its rounded display, so rules and flags work on full precision until the user types.
 * Changes to the value, unit list, range or flag end in PlaceControls, which lays the row out
 * again.
 */
#include "forms/ui/pq_archetype_panel.h"

#include <QEvent>
#include <QPalette>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <exception>

#include "archetype/domain_data_type.h"
#include "forms/ui/panel_factory.h"
#include "framework/framework.h"
#include "gello/values/ocl_physical_quantity.h"
#include "gello/values/ocl_string.h"
#include "hl7/hl7_copy.h"
#include "hl7/hl7_dt_decoder.h"
#include "hl7/hl7_values.h"
#include "report/obx_value_display.h"
#include "terminology/sn_value_parser.h"
#include "util/string_utils.h"

namespace qv {

namespace {

// The status-text code of the value as received, shown on a mouse-over.
constexpr int32_t kOriginalValueStatusCode = 32;

QString Q(const std::string& s) { return QString::fromUtf8(s); }
std::string S(const QString& s) { return s.toUtf8().toStdString(); }

// The whole text as a number ("." whatever the locale); false when it is none.
bool TextToNumber(std::string_view text, double& value) {
  // std::from_chars does not accept a leading plus, so it is dropped; "+5" reads as 5, and a lone
  // "+" is left empty and refused.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return false;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  // All the text must be used up, so "5 mg" fails. The finite test turns away "inf" and "nan",
  // which from_chars would read.
  return ec == std::errc() && ptr == end && std::isfinite(value);
}

// A result of 0 means either a real zero or text that is no number.
double NumberOr0(const std::string& text) {
  double v = 0;
  return TextToNumber(Trim(text), v) ? v : 0;
}

// The parser expects the whole text in the comparator and spreads it over the parts from there.
Ref<IHL7SN> SplitSN(const std::string& text) {
  Ref<IHL7SN> sn = MakeRef<TDefaultSN>();
  sn->SetComparator(text);
  ParseSNValue(sn);
  return sn;
}

void SetColour(QLabel* label, QColor colour) {
  QPalette p = label->palette();
  p.setColor(QPalette::WindowText, colour);
  label->setPalette(p);
}

}  // namespace

// Only the characters are tested, not their order: "-1.5" passes, "<5" and "1e3" do not.
bool IsPlainNumberText(const std::string& text) {
  if (text.empty()) return false;
  for (char c : text)
    if (!(std::isdigit(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.')) return false;
  return true;
}

// Needs a digit and at least one space, "<" or ">", since text without these is already plain:
// "<5" and "> 10" pass, "5", "<" and empty text do not.
bool IsStructuredNumberText(const std::string& text) {
  if (IsPlainNumberText(text)) return false;
  bool digit = false;
  for (char c : text) {
    if (std::isdigit(static_cast<unsigned char>(c))) digit = true;
    else if (!(c == ' ' || c == '+' || c == '-' || c == '.' || c == '<' || c == '>')) return false;
  }
  return digit;
}

// Halves move away from zero, because the magnitude is rounded and the sign put back: 1.25 to one
// decimal becomes 12.5, then 13, then 1.3, and -2.5 to none becomes -3.
double RoundToDecimals(double value, int decimals) {
  const double scale = std::pow(10.0, decimals);
  double a = std::fabs(value) * scale;
  const double whole = std::floor(a);
  a = (a - whole >= 0.5) ? whole + 1 : whole;
  a /= scale;
  return value < 0 ? -a : a;
}

// The smallest step a display of so many decimals can show, with 0.001 for three or more.
double StepOfDecimals(int decimals) {
  switch (decimals) {
    case 0:
      return 1;
    case 1:
      return 0.1;
    case 2:
      return 0.01;
    default:
      return 0.001;
  }
}

std::string AbnormalFlagOf(double value, double low, double high, int decimals) {
  // Value and limits are rounded alike, so a value that displays as equal to a limit is not
  // flagged: with a high of 6.0 and one decimal, 6.04 counts as 6.0.
  const double v = RoundToDecimals(value, decimals);
  const double w = high - low;
  const double roundHigh = RoundToDecimals(high, decimals), roundLow = RoundToDecimals(low, decimals);
  if (v > roundHigh) {
    // The bands above are one range width each: for 3 to 6, 7 gives "+", 9 gives "++" and 12 gives
    // "+++".
    if (v < high + w) return "+";
    if (v < high + 2 * w) return "++";
    return "+++";
  }
  if (v < roundLow) {
    // When two widths below low would fall under zero, a third of low is the band instead, so the
    // lowest band can still be reached by a positive value. For 3 to 6 the band is 1: 2.5 gives
    // "-", 1.5 gives "--" and 0.5 gives "---". For 10 to 12 it stays 2.
    const double d = 2 * w > low ? low / 3 : w;
    if (v < low - 2 * d) return "---";
    if (v < low - d) return "--";
    return "-";
  }
  return {};
}

void TPQArchetypePanel::Create(TArchetypePanel* parentPanel, QWidget* parentControl,
                               TArchetypeUIController* controller) {
  TDataElementPanel::Create(parentPanel, parentControl, controller);
  TopRow()->resize(TopRow()->width(), 23);
  resize(width(), 23);
  edit_ = new THL7Edit(TopRow());
  edit_->setObjectName(Q(NextControlName("edPQ")));
  edit_->setGeometry(300, 0, 125, 21);
  edit_->installEventFilter(this);
  // MarkModified uses the unit box, range and flag, so the edit must get no text until all of them
  // are made.
  connect(edit_, &QLineEdit::textChanged, this, [this] { MarkModified(edit_); });
  unitsCaption_ = new QLabel("Units", TopRow());
  SetColour(unitsCaption_, QColor(0, 0, 255));
  units_ = new THL7CEComboBox(TopRow());
  // SelectUnit uses a position in the item list as the row to select, so the two orders must
  // agree.
  units_->Sorted = false;
  units_->setObjectName(Q(NextControlName("cbx")));
  // Click focus keeps the unit, and the range below, out of the Tab order, so Tab goes from value
  // to value.
  units_->setFocusPolicy(Qt::ClickFocus);
  rangeCaption_ = new QLabel("Reference Range", TopRow());
  SetColour(rangeCaption_, QColor(0, 0, 255));
  range_ = new QLineEdit(TopRow());
  range_->setObjectName(Q(NextControlName("ed")));
  range_->setFocusPolicy(Qt::ClickFocus);
  flag_ = new QLabel(TopRow());
  flag_->setObjectName(Q(NextControlName("lbFlag")));
  PlaceControls();
}

// Works from left to right, each position building on the one before, so it has to run again after
// a text or the unit list changes.
void TPQArchetypePanel::PlaceControls() {
  // Each box is as wide as its text ("mmol/L", "3.0-6.0"), never narrower
  // than the form's design gives it; what follows moves along.
  const int unitsLeft = edit_->x() + edit_->width() + 70;
  unitsCaption_->move(edit_->x() + edit_->width() + 30, 5);
  units_->setGeometry(unitsLeft, 0, ComboWidthForItems(units_, 55), 21);
  const int rangeLeft = units_->x() + units_->width();
  rangeCaption_->move(rangeLeft + 30, 5);
  const int rangeText = range_->fontMetrics().horizontalAdvance(range_->text()) + 12;
  // A range text 140 pixels wide asks for 152 and gets it; a short one stays at 121.
  range_->setGeometry(rangeLeft + 130, 0, std::max(121, rangeText), 21);
  // "N" is the laboratory's word for normal: only a flag that marks the
  // value out stands in red.
  const QString flag = flag_->text().trimmed();
  SetColour(flag_, flag.isEmpty() || flag == "N" ? palette().color(QPalette::WindowText) : QColor(255, 0, 0));
  flag_->adjustSize();
  flag_->move(range_->x() + range_->width() + 8, 5);
}

// The event is passed on to the base in every case, and a failing status display is ignored, as
// the hint is only an extra.
bool TPQArchetypePanel::eventFilter(QObject* watched, QEvent* event) {
  if (watched == edit_ && event->type() == QEvent::Enter && !originalText_.empty()) {
    try {
      const std::string term = GetTerm() ? GetTerm()->GetText() : std::string();
      GetFramework()->GetStatusManager()->ShowText(term + " original value = " + originalText_,
                                                   kOriginalValueStatusCode);
    } catch (const std::exception&) {
    }
  }
  return TDataElementPanel::eventFilter(watched, event);
}

// Without a quantity constraint this is 0, which would show 5.7 as "6"; LoadFromOBX asks
// UnitsDesigned() first for that reason.
int TPQArchetypePanel::Decimals() const {
  auto* element = dynamic_cast<TDataElement*>(GetItem());
  auto* q = element ? dynamic_cast<TQuantityData*>(element->GetDomainDataType()) : nullptr;
  return q ? q->GetDecimalPlaces() : 0;
}

std::string TPQArchetypePanel::DisplayForm(double value) const {
  const int p = Decimals();
  // Rounding comes before formatting, so the shown text follows the same rule for halves as
  // AbnormalFlagOf.
  return S(QString::number(RoundToDecimals(value, p), 'f', p));
}

// When nothing matches, the selection stays as it was and the caller decides what to do.
bool TPQArchetypePanel::SelectUnit(const std::string& unit) {
  const Ref<IHL7CEList>& list = units_->Items();
  for (int i = 0; i < list->Count(); ++i)
    if (SameText(list->Item(i)->GetIdentifier(), unit)) {
      units_->setCurrentIndex(i);
      return true;
    }
  return false;
}

bool TPQArchetypePanel::UnitsDesigned() const {
  auto* element = dynamic_cast<TDataElement*>(GetItem());
  auto* q = element ? dynamic_cast<TQuantityData*>(element->GetDomainDataType()) : nullptr;
  return q && q->QuantityItemCount() > 0;
}

// The element is used without a test, so it must not be null.
void TPQArchetypePanel::BindElement(TDataElement* element) {
  TDataElementPanel::BindElement(element);
  defaultUnit_.clear();
  if (auto* q = dynamic_cast<TQuantityData*>(element->GetDomainDataType())) {
    Ref<IHL7CEList> list = MakeRef<TCEDecoder>();
    for (int i = 0; i < q->QuantityItemCount(); ++i) {
      Ref<IHL7CE> ce = MakeRef<TDefaultCE>();
      ce->SetIdentifier(q->GetQuantityItem(i)->GetUnits());
      ce->SetNameOfCodingSystem("ISO+");
      list->Add(ce);
      if (i == q->GetDefaultIndex()) defaultUnit_ = q->GetQuantityItem(i)->GetUnits();
    }
    units_->SetItems(list);
    if (list->Count() > 0) {
      // The first unit stands in when the default index points at no listed unit.
      units_->setCurrentIndex(0);
      if (!defaultUnit_.empty()) SelectUnit(defaultUnit_);
    }
  }
  // No range hides both controls, and a fixed range is filled in here. A range that comes from a
  // rule is left blank until AfterRecalculate runs the rule.
  if (!element->GetHasReferenceRange()) {
    rangeCaption_->hide();
    range_->hide();
  } else if (!element->GetOnCalcReferenceRange() || !element->GetOnCalcReferenceRange()->HasExpression()) {
    range_->setText(Q(element->GetReferenceRange()));
  }
  PlaceControls();
}

// With two decimals "7.456" becomes "7.46", while "<5" or a word comes back as typed.
std::string TPQArchetypePanel::GetValueText() {
  const std::string text = Trim(S(edit_->text()));
  if (text.empty()) return text;
  double v = 0;
  return TextToNumber(text, v) ? DisplayForm(v) : text;
}

Ref<IOCLAny> TPQArchetypePanel::GetValue() {
  const std::string text = Trim(S(edit_->text()));
  // Nothing entered is no quantity: the rules test it with isDefined().
  if (text.empty()) return TOCLPhysicalQuantity::Class().CreateUndefined();
  const std::string unit = S(units_->currentText());
  double value = 0;
  if (IsStructuredNumberText(text)) {
    Ref<IHL7SN> sn = SplitSN(text);
    double first = 0;
    if (!TextToNumber(sn->GetNum1(), first)) return Ref<IOCLAny>(new TOCLNull());
    // A value beyond a limit counts as one step past it: with one decimal "<5" is 4.9 and ">5" is
    // 5.1. "<0.1" stays 0.1, so the step does not take it to zero. Structured text without a
    // comparator has no single value and gives null.
    const double step = StepOfDecimals(Decimals());
    const std::string comparator = sn->GetComparator();
    if (comparator.find('<') != std::string::npos) value = first > step ? first - step : first;
    else if (comparator.find('>') != std::string::npos) value = first + step;
    else return Ref<IOCLAny>(new TOCLNull());
  } else {
    // A received 7.456 shown as "7.46" still counts as 7.456 here. Zero doubles as "none kept",
    // and the text is then read instead.
    value = originalValue_ != 0 ? originalValue_ : NumberOr0(text);
  }
  return Ref<IOCLAny>(new TOCLPhysicalQuantity(unit, value));
}

bool TPQArchetypePanel::HasValue() { return !Trim(S(edit_->text())).empty(); }

void TPQArchetypePanel::MarkModified(QObject* sender) {
  // While the panel is busy the text is being filled in by code, and the kept number must not be
  // replaced by its rounded display. The base hears of the change either way.
  if (!IsBusy()) {
    originalValue_ = NumberOr0(S(edit_->text()));
    // A typed value is flagged as it will be written.
    flag_->setText(Q(RangeFlag()));
    PlaceControls();
  }
  TDataElementPanel::MarkModified(sender);
}

void TPQArchetypePanel::FillOBX(const Ref<IOBX>& obx) {
  if (GetTerm()) obx->SetObservation_Identifier(GetTerm());
  Ref<IHL7CE> unit = MakeRef<TDefaultCE>();
  if (Ref<IHL7CE> selected = units_->GetSelectedItem()) {
    unit->SetIdentifier(selected->GetIdentifier());
    unit->SetText(selected->GetText());
  }
  // The coding system is named only when there is a unit, so an empty choice writes an empty
  // field.
  unit->SetNameOfCodingSystem(unit->GetIdentifier().empty() ? std::string() : "ISO+");
  obx->SetUnits(unit);
  const std::string rangeText = S(range_->text());
  obx->SetReferences_Range(rangeText);
  obx->SetAbnormal_Flags(0, {});
  obx->SetObserv_Results_Status(ResultStatus());
  const std::string text = Trim(S(edit_->text()));
  // "<5" goes out as SN split into its parts; "5.25" with one decimal goes out as NM "5.3".
  if (IsStructuredNumberText(text)) {
    obx->SetValue_Type("SN");
    if (auto* values = dynamic_cast<IOBXValues*>(obx.get())) values->SetObservationValue(0, SplitSN(text));
  } else {
    obx->SetValue_Type("NM");
    const std::string valueText = GetValueText();
    if (!valueText.empty()) obx->SetObservation_Value(0, valueText);
  }
  obx->SetAbnormal_Flags(0, RangeFlag());
}

std::string TPQArchetypePanel::RangeFlag() {
  double low = 0, high = 0;
  const int p = Decimals();
  // Limits that coincide leave no width to measure the bands by, so they give no flag, as does a
  // range that cannot be parsed.
  if (ParseReferenceRange(S(range_->text()), low, high, StepOfDecimals(p)) && std::fabs(high - low) > 1e-12) {
    if (Ref<IOCLPhysicalQuantity> q = Supports<IOCLPhysicalQuantity>(GetValue()))
      return AbnormalFlagOf(q->GetQuantityValue()->GetValue(), low, high, p);
  }
  return {};
}

// Typing changes only the number, through MarkModified, so the tool tip and the mouse-over go on
// showing the value as received.
void TPQArchetypePanel::SetOriginal(double value, const std::string& text) {
  originalValue_ = value;
  originalText_ = text;
  edit_->setToolTip(Q("Original Value = " + text));
}

void TPQArchetypePanel::LoadFromOBX(const Ref<IOBX>& obx) {
  const std::string type = obx->GetValue_Type();
  const std::string first = obx->GetObservation_ValueCount() > 0 ? obx->GetObservation_Value(0) : std::string();
  if (type == "NM" || type == "ST") {
    double v = 0;
    if (TextToNumber(Trim(first), v)) {
      // Without a designed constraint (a panel made from the message
      // itself) nothing says how many decimals to show: the value shows as
      // written.
      edit_->setText(Q(UnitsDesigned() ? DisplayForm(v) : Trim(first)));
      // Must follow setText, whose change signal can put the rounded display into originalValue_;
      // this restores the full number.
      SetOriginal(v, first);
    } else {
      // A value that is no number is kept as it was typed.
      edit_->setText(Q(first));
      originalValue_ = 0;
      originalText_.clear();
      edit_->setToolTip({});
    }
  } else if (type == "SN") {
    auto* values = dynamic_cast<IOBXValues*>(obx.get());
    // The parts are joined without spaces, so "<" and "5" show as "<5", which GetValue can split
    // again.
    if (Ref<IHL7SN> sn = values ? Supports<IHL7SN>(values->GetObservationValue(0)) : nullptr)
      edit_->setText(Q(sn->GetComparator() + sn->GetNum1() + sn->GetSeparator() + sn->GetNum2()));
  }
  Ref<IHL7CE> unit = obx->GetUnits();
  if (unit && !unit->GetIdentifier().empty()) {
    if (unit->GetNameOfCodingSystem().empty()) unit->SetNameOfCodingSystem("ISO+");
    // A unit the constraint does not list is the observation's own: it
    // joins the box rather than being dropped.
    if (!SelectUnit(unit->GetIdentifier())) {
      // The box gets a copy, so it does not share its entry with the observation.
      Ref<IHL7CE> own = MakeRef<TDefaultCE>();
      CopyCE(unit, own);
      units_->AddCE(own);
      SelectUnit(unit->GetIdentifier());
    }
  }
  const std::string rangeText = obx->GetReferences_Range();
  // An observation without a range leaves the one from the definition standing.
  if (!rangeText.empty()) range_->setText(Q(rangeText));
  std::string flags;
  for (int32_t i = 0; i < obx->GetAbnormal_FlagsCount(); ++i)
    if (const std::string f = Trim(obx->GetAbnormal_Flags(i)); !f.empty()) flags += (flags.empty() ? "" : " ") + f;
  // Set after the value, so the received flags replace any flag worked out while the text was
  // filled in; "H", an empty one and "A" show as "H A".
  flag_->setText(Q(flags));
  PlaceControls();
}

// A value that is neither a quantity nor a string leaves the panel unchanged.
void TPQArchetypePanel::SetFromValue(const Ref<IOCLAny>& value) {
  if (Ref<IOCLPhysicalQuantity> q = Supports<IOCLPhysicalQuantity>(value)) {
    const double v = q->GetQuantityValue()->GetValue();
    const std::string text = GetItem() ? DisplayForm(v) : q->AsString();
    edit_->setText(Q(text));
    SetOriginal(v, text);
    if (Ref<IOCLString> unit = q->GetQuantityUnit()) SelectUnit(unit->GetValue());
  } else if (Ref<IOCLString> s = Supports<IOCLString>(value)) {
    originalValue_ = 0;
    edit_->setText(Q(s->GetValue()));
  }
}

void TPQArchetypePanel::AfterRecalculate() {
  // GetItem() is tested here because the element is used right below.
  if (!IsBusy() && IsShown() && GetItem() && !IsInitialised()) {
    TConstraint* rule = GetElement()->GetOnCalcReferenceRange();
    if (rule && rule->HasExpression()) try {
        // Only a string result replaces the range; a rule that throws leaves the old text in
        // place.
        if (Ref<IOCLString> s = Supports<IOCLString>(RunRule(rule, CreateObservation(), nullptr)))
          range_->setText(Q(s->GetValue()));
        PlaceControls();
      } catch (const std::exception&) {
      }
  }
  TDataElementPanel::AfterRecalculate();
}

void TPQArchetypePanel::VisibilityChanged() {
  TDataElementPanel::VisibilityChanged();
  // A hidden panel's edit drops out of the Tab order and returns to it when shown.
  edit_->setFocusPolicy(IsShown() ? Qt::StrongFocus : Qt::ClickFocus);
}

void TPQArchetypePanel::Validate(TRzErrorHandler* handler) {
  TDataElementPanel::Validate(handler);
  const std::string text = S(edit_->text());
  // Empty text is not reported here, and without a handler only the base's check runs.
  if (!handler || !IsShown() || Trim(text).empty()) return;
  if (IsPlainNumberText(Trim(text)) || IsStructuredNumberText(Trim(text))) return;
  // This is a warning about text such as "12 mg", which stays in the edit as typed.
  handler->AddError(S(Caption()) + " does not appear to be numeric \"" + text + "\"", TRzErrorKind::Warning);
  MarkError(true);
}

}  // namespace qv
