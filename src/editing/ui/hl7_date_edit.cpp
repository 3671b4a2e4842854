#include "editing/ui/hl7_date_edit.h"

#include <QAction>
#include <QCalendarWidget>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QStyle>
#include <QToolButton>
#include <regex>

#include "editing/date_edit_parser.h"
#include "editing/ui/data_type_dialog.h"
#include "framework/framework_settings.h"
#include "hl7/hl7_datatypes.h"
#include "hl7/hl7_datetime.h"
#include "platform/text_case.h"
#include "platform/ui/qt_text.h"
#include "util/crash_reporter.h"
#include "util/exception_factory.h"
#include "util/exceptions.h"
#include "util/string_utils.h"

namespace qv {

namespace {

[[noreturn]] void NotADate(const std::string& text) {
  ExceptionFactory().RaiseError<EHL7DateTimeConversion>(nullptr, "\"" + text + "\" is not a valid date");
}

// The value of a TS text; raises naming the text when it is none.
TDateTime ReadTS(const std::string& text) {
  TTSRec rec;
  if (!ParseHL7TS(text, rec)) NotADate(text);
  TDateTime value = HL7NullDateTime;
  try {
    value = HL7TSToDateTime(text);
  } catch (const std::exception&) {
  }
  if (value == HL7NullDateTime) NotADate(text);
  return value;
}

std::string UserDateFormat() {
  try {
    return GetDateFormat();
  } catch (const std::exception&) {
    return UserDateFormatSettings().ShortDateFormat;
  }
}

// The configured date format when it puts the day first, as the date grammar
// reads it; a month-first or year-first text would be read back as another
// date (or none) the next time the edit is saved.
std::string DisplayDateFormat() {
  const std::string format = UserDateFormat();
  const std::string lower = AsciiLower(format);
  const size_t day = lower.find('d'), month = lower.find('m'), year = lower.find('y');
  if (day != std::string::npos && day < month && day < year) return format;
  return UserDateFormatSettings().ShortDateFormat;
}

// A year or a month is shown as precise as it is ("1995", "03/1995"), as a
// whole date would read back as the first day.
bool PartialDateText(const std::string& value, std::string& text) {
  if (value.size() == 4) text = value;
  else if (value.size() == 6) text = value.substr(4, 2) + "/" + value.substr(0, 4);
  else return false;
  return true;
}

}  // namespace

THL7DateEdit::THL7DateEdit(QWidget* parent) : QLineEdit(parent), THL7BoundControl(this, HL7DataTypes({dtHL7DT, dtHL7TS})) {
  setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  setFrame(true);
  QAction* calendar = addAction(style()->standardIcon(QStyle::SP_FileDialogDetailedView), QLineEdit::TrailingPosition);
  connect(calendar, &QAction::triggered, this, [this] { ShowCalendar(); });
  connect(this, &QLineEdit::textEdited, this, [this] { Changed = true; });
}

void THL7DateEdit::ShowDesignText(const std::string& text) { setText(ToQString(text)); }

void THL7DateEdit::SetHL7Value(const std::string& value) {
  if (value.empty()) {
    clear();
    return;
  }
  const TDateTime when = ReadTS(value);
  if (std::string partial; PartialDateText(value, partial)) {
    setText(ToQString(partial));
    return;
  }
  const TDateFormatSettings& settings = UserDateFormatSettings();
  const std::string shown = value.size() < 9 ? FormatDateTimeWith(settings.ShortDateFormat, when, settings)
                                             : FormatDateTimeWith("dd\".\"mm\".\"yyyy hh\":\"nn", when, settings);
  setText(ToQString(shown));
}

std::string THL7DateEdit::ReadHL7Value() const {
  const std::string text = FromQString(this->text().trimmed());
  if (text.empty()) return {};
  static const std::regex digits(R"(^\d{4,14}(\.\d+)?([+-]\d{4})?$)");
  if (std::regex_match(text, digits)) {
    ReadTS(text);
    return text;
  }
  std::string value, error;
  if (!CreateDateEditParser()->ParseToHL7(text, value, error)) NotADate(text);
  // The grammar does not know the length of a month.
  if (value.size() >= 8 && !IsValidDate(std::stoi(value.substr(0, 4)), std::stoi(value.substr(4, 2)),
                                        std::stoi(value.substr(6, 2))))
    NotADate(text);
  return value;
}

std::string THL7DateEdit::GetHL7Value() {
  std::string value;
  try {
    value = ReadHL7Value();
  } catch (const std::exception&) {
    return {};
  }
  if (!HL7MaximumMask.empty() && value.size() > HL7MaximumMask.size()) value.resize(HL7MaximumMask.size());
  return value;
}

void THL7DateEdit::ShowHL7Value(const std::string& hl7Text) {
  if (std::string partial; PartialDateText(hl7Text, partial)) {
    setText(ToQString(partial));
    Changed = true;
    return;
  }
  setText(ToQString(hl7Text.size() < 9 ? FormatHL7Date(hl7Text, DisplayDateFormat())
                                       : FormatHL7DateSafe(hl7Text, "dd.mm.yyyy hh:nn")));
  Changed = true;
}

bool THL7DateEdit::ValidateDate(TRzErrorHandler& errorHandler) {
  const int32_t before = errorHandler.ErrorCount();
  try {
    std::string value;
    bool checkMinimum = true;
    if (!text().isEmpty()) {
      try {
        value = ReadHL7Value();
      } catch (const std::exception&) {
        errorHandler.AddError("Invalid date", TRzErrorKind::Validation);
      }
      if (!HL7MaximumMask.empty() && value.size() > HL7MaximumMask.size()) {
        errorHandler.AddError("Date value is more precise than allowed", TRzErrorKind::Warning);
        checkMinimum = false;
      }
      if (checkMinimum && !HL7MinimumMask.empty() && value.size() < HL7MinimumMask.size())
        errorHandler.AddError("Date value is not precise enough!", TRzErrorKind::Validation);
    }
    THL7EditingModelBase* model = GetHL7Model();
    if (model && HL7Validate) HL7Validate(this, &errorHandler, GetHL7Value());
  } catch (const std::exception& e) {
    errorHandler.AddError(e.what(), TRzErrorKind::Validation);
  }
  return errorHandler.ErrorCount() == before;
}

void THL7DateEdit::Load() {
  Ref<IInterface> value = FieldValue();
  if (value) {
    std::string text = As<IHL7SimpleTypes>(value)->GetSimpleTypeValue();
    FireLoad(text);
    setText(ToQString(FormatHL7DateSafe(StripTimeZone(text), "d.m.yyyy hh:nn")));
  }
  Changed = false;
}

void THL7DateEdit::Save() {
  if (!Changed || Designing() || !GetHL7Model()) return;
  WriteFieldText(GetHL7Value());
  Changed = false;
}

void THL7DateEdit::Validate() {
  THL7EditingModelBase* model = GetHL7Model();
  if (model && model->ErrorHandler) ValidateDate(*model->ErrorHandler);
}

void THL7DateEdit::Step(int months, int days) {
  const std::string value = GetHL7Value();
  if (value.empty()) return;
  ShowHL7Value(months ? IncHL7Months(value, months) : IncHL7Days(value, days));
}

void THL7DateEdit::keyPressEvent(QKeyEvent* event) {
  if (isReadOnly()) {
    QLineEdit::keyPressEvent(event);
    return;
  }
  const Qt::KeyboardModifiers mods = event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
  const int key = event->key();
  bool handled = true;
  if (mods == Qt::NoModifier && key == Qt::Key_PageUp) Step(-1, 0);
  else if (mods == Qt::NoModifier && key == Qt::Key_PageDown) Step(1, 0);
  else if (mods == Qt::NoModifier && key == Qt::Key_Up) Step(0, -1);
  else if (mods == Qt::NoModifier && key == Qt::Key_Down) Step(0, 1);
  else if (mods == Qt::NoModifier && key == Qt::Key_F2) ShowCalendar();
  else if (mods == Qt::ControlModifier && key == Qt::Key_PageUp) Step(-12, 0);
  else if (mods == Qt::ControlModifier && key == Qt::Key_PageDown) Step(12, 0);
  else if (mods == Qt::ControlModifier && key == Qt::Key_Up) Step(0, -7);
  else if (mods == Qt::ControlModifier && key == Qt::Key_Down) Step(0, 7);
  else if (mods == Qt::ControlModifier && (key == Qt::Key_Return || key == Qt::Key_Enter)) ShowCalendar();
  else if (mods == Qt::AltModifier && key == Qt::Key_Down) ShowCalendar();
  else if (key == Qt::Key_Space) {
    if (mods & Qt::ControlModifier) {
      ShowHL7Value(NowAsHL7TS(2, false));
      end(false);
    } else {
      const QString typed = text();
      const QString completed = ToQString(CompleteDateEntry(FromQString(typed), TakesTimes()));
      setText(completed);
      Changed = true;
      end(false);
      // The current time put after a whole date stays selected, so that a
      // user typing a date, a space and a time gets that time, not both.
      if (!typed.contains(':') && completed.contains(':')) {
        const int time = static_cast<int>(completed.lastIndexOf(' ')) + 1;
        setSelection(time, static_cast<int>(completed.size()) - time);
      }
    }
  } else {
    handled = false;
  }
  if (handled) {
    event->accept();
    update();
    return;
  }
  // Typed characters: digits and the date's punctuation only.
  const QString typed = event->text();
  if (typed.size() == 1 && typed[0].isPrint() && !(mods & (Qt::ControlModifier | Qt::AltModifier))) {
    const QChar c = typed[0];
    const QString configured = ToQString(std::string(1, HL7DateSeparator()));
    if (!(c.isDigit() || c == '.' || c == ':' || c == '/' || QString(c) == configured)) {
      event->accept();
      return;
    }
  }
  QLineEdit::keyPressEvent(event);
}

void THL7DateEdit::focusOutEvent(QFocusEvent* event) {
  // The calendar's popup takes the focus while it is open; the user has
  // not left the field, and the half-typed text is not to be saved yet.
  if (!IsLeavingField(event)) {
    QLineEdit::focusOutEvent(event);
    return;
  }
  try {
    Save();
  } catch (...) {
    setFocus();
    ReportException(std::current_exception(), true);
    return;
  }
  QLineEdit::focusOutEvent(event);
}

void THL7DateEdit::ShowCalendar() {
  auto* calendar = new QCalendarWidget(this);
  calendar->setObjectName("calendar");
  calendar->setWindowFlags(Qt::Popup);
  calendar->setAttribute(Qt::WA_DeleteOnClose);
  QFont font = calendar->font();
  font.setFamily(this->font().family());
  calendar->setFont(font);
  calendar->setPalette(palette());
  const std::string value = GetHL7Value();
  if (value.size() >= 8)
    calendar->setSelectedDate(QDate(std::stoi(value.substr(0, 4)), std::stoi(value.substr(4, 2)),
                                    std::stoi(value.substr(6, 2))));
  const auto pick = [this, calendar](QDate day) {
    ShowHL7Value(FromQString(day.toString("yyyyMMdd")));
    calendar->close();
  };
  // A day is picked by a click or, from the keyboard, by Enter.
  connect(calendar, &QCalendarWidget::clicked, this, pick);
  connect(calendar, &QCalendarWidget::activated, this, pick);
  calendar->move(mapToGlobal(QPoint(0, height())));
  calendar->show();
  // The days take the keys at once: a popup gives the focus to none itself.
  calendar->setFocus(Qt::PopupFocusReason);
}

// ---- TfraHL7Date ----

TfraHL7Date::TfraHL7Date(QWidget* parent)
    : QWidget(parent), edDay(new QLineEdit(this)), edMonth(new QLineEdit(this)), edYear(new QLineEdit(this)),
      sbLookup(new QToolButton(this)) {
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  edDay->setObjectName("edDay");
  edMonth->setObjectName("edMonth");
  edYear->setObjectName("edYear");
  sbLookup->setObjectName("sbLookup");
  for (auto [label, edit] : {std::pair{"Day", edDay}, std::pair{"Month", edMonth}, std::pair{"Year", edYear}}) {
    layout->addWidget(new QLabel(label, this));
    layout->addWidget(edit);
  }
  layout->addWidget(sbLookup);
}

std::string TfraHL7Date::GetHL7Date() const {
  const std::string day = FromQString(edDay->text().trimmed()), month = FromQString(edMonth->text().trimmed()),
                    year = FromQString(edYear->text().trimmed());
  if (day.empty() && month.empty() && year.empty()) return {};
  auto part = [&](const std::string& text, int low, int high, int width, const char* error) -> std::string {
    if (text.empty() && AllowBlankParts) return {};
    const int value = StrToIntSafe(text, low - 1);
    if (value < low || value > high) ExceptionFactory().RaiseError<EHL7DateTimeConversion>(nullptr, error);
    return PadLeftZeros(std::to_string(value), width);
  };
  const std::string y = part(year, 1880, 2099, 4, "Invalid Year");
  const std::string m = part(month, 1, 12, 2, "Invalid Month");
  const std::string d = part(day, 1, 31, 2, "Invalid Day");
  return y + m + (m.empty() ? std::string() : d);
}

}  // namespace qv
