/*
 * Asks the user about one provider found by a directory query. A preview call replaces the
 * previous form and query, Show builds a new form only when a record was found, Apply carries the
 * owner's stored caption, text and buttons into it, and exec waits for the answer. Settings made
 * while no form exists are kept and reach the next one through Apply. The button frame holds each
 * button's result and its "cancel" mark: a click ends the dialog through them, and so does Escape
 * in TFrmStaffPreview::reject.
 */
#include "directory/ui/staff_preview.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <stdexcept>

#include "report/stf_html_page.h"
#include "framework/busy_cursor.h"
#include "framework/error_handler.h"
#include "platform/ui/qt_text.h"
#include "report/ui/html_view.h"

namespace qv {

namespace {

// Layout indexes kKinds with the TMsgDlgBtn value itself, so the rows must keep the enum's order:
// mbOK is 2, and row 2 is "OK" with mrOk.
struct TKindRow {
  const char* caption;
  int32_t result;
};
// By ordinal.
constexpr TKindRow kKinds[] = {{"&Yes", mrYes},    {"&No", mrNo},         {"OK", mrOk},
                               {"Cancel", mrCancel}, {"&Abort", mrAbort},   {"&Retry", mrRetry},
                               {"&Ignore", mrIgnore}, {"&All", mrAll},      {"N&o to All", mrNoToAll},
                               {"Yes to &All", mrYesToAll}, {"&Help", mrNone}};
// The order buttons are placed in.
constexpr TMsgDlgBtn kPlacing[] = {mbAbort, mbRetry,   mbIgnore, mbAll, mbYesToAll, mbYes,
                                   mbNoToAll, mbNo, mbOK, mbCancel, mbHelp};

// Captions by modal result, for SetValues. mrNone and the "all" results 8 to 10 have no row, so
// FindButtonCaption raises for them.
struct TButtonCaptionRec {
  int32_t result;
  const char* caption;
};
constexpr TButtonCaptionRec kCaptions[] = {{mrOk, "OK"},       {mrCancel, "Cancel"}, {mrAbort, "&Abort"},
                                           {mrRetry, "&Retry"}, {mrIgnore, "&Ignore"}, {mrYes, "&Yes"},
                                           {mrNo, "&No"}};

}  // namespace

// A kind named twice sets the same bit, so it counts once towards the limit that Layout checks.
TMsgDlgButtons MsgDlgButtons(std::initializer_list<TMsgDlgBtn> kinds) {
  TMsgDlgButtons set;
  for (TMsgDlgBtn k : kinds) set.set(k);
  return set;
}

// ---- TFraDynamicButtons ----

TFraDynamicButtons::TFraDynamicButtons(QWidget* parent) : QWidget(parent) {
  setObjectName("FraDynamicButtons");
  ButtonPanel = new QWidget(this);
  ButtonPanel->setObjectName("ButtonPanel");
  auto* row = new QHBoxLayout(ButtonPanel);
  row->setContentsMargins(0, 0, 0, 0);
  row->addStretch();
  // The five panels and buttons are made once and live as long as the frame. Every later layout
  // only relabels, shows or hides them.
  for (int i = 0; i < kButtons; ++i) {
    panels_[i] = new QWidget(ButtonPanel);
    panels_[i]->setObjectName(QString("Panel%1").arg(i));
    buttons_[i] = new QPushButton(QString("Button%1").arg(i), panels_[i]);
    buttons_[i]->setObjectName(QString("Button%1").arg(i));
    auto* cell = new QHBoxLayout(panels_[i]);
    cell->setContentsMargins(0, 0, 0, 0);
    cell->addWidget(buttons_[i]);
    row->addWidget(panels_[i]);
    connect(buttons_[i], &QPushButton::clicked, this, [this, i] { ButtonClick(i); });
  }
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(ButtonPanel);
  SetVisibleButtons(MsgDlgButtons({mbOK, mbCancel}));
}

// Layout comes first because it may raise; visible_ then keeps its former value.
void TFraDynamicButtons::SetVisibleButtons(TMsgDlgButtons kinds) {
  Layout(kinds, mbCancel, mbOK);
  visible_ = kinds;
}

// autoDefault follows the default flag because Qt otherwise turns it on for buttons in a dialog,
// and Enter would press whichever had the focus. The "cancel" property is what reject looks for.
void TFraDynamicButtons::Place(int index, const std::string& caption, int32_t result, bool isDefault,
                               bool isCancel) {
  panels_[index]->setVisible(true);
  buttons_[index]->setText(ToQString(caption));
  buttons_[index]->setDefault(isDefault);
  buttons_[index]->setAutoDefault(isDefault);
  buttons_[index]->setProperty("cancel", isCancel);
  results_[index] = result;
}

// The marks go too, since a hidden button could keep them from an earlier layout. results_ is left
// as it was, so a result counts only while its panel is visible.
void TFraDynamicButtons::HideFrom(int index) {
  for (int i = index; i < kButtons; ++i) {
    panels_[i]->setVisible(false);
    buttons_[i]->setDefault(false);
    buttons_[i]->setProperty("cancel", false);
  }
}

// The limit is checked before any button changes. With mbYes and mbNo, default mbYes and cancel
// mbNo, Yes takes place 0 with result 6, No takes place 1 with result 7 and the cancel mark, and
// places 2 to 4 are hidden. mbCancel carries the mark whatever cancelKind is.
void TFraDynamicButtons::Layout(TMsgDlgButtons kinds, TMsgDlgBtn cancelKind, TMsgDlgBtn defaultKind) {
  if (kinds.count() > kButtons) throw std::runtime_error("Too many buttons specified");
  int next = 0;
  for (TMsgDlgBtn kind : kPlacing) {
    if (!kinds.test(kind)) continue;
    Place(next++, kKinds[kind].caption, kKinds[kind].result, kind == defaultKind,
          kind == mbCancel || kind == cancelKind);
  }
  HideFrom(next);
}

void TFraDynamicButtons::SetCustomCaptions(const std::vector<std::string>& captions, int defaultIndex) {
  HideFrom(0);
  const int n = std::min<int>(static_cast<int>(captions.size()), kButtons);
  // No custom button gets the cancel mark, so Escape falls through to QDialog::reject.
  for (int i = 0; i < n; ++i) Place(i, captions[static_cast<size_t>(i)], i, i == defaultIndex, false);
}

void TFraDynamicButtons::SetValues(const std::vector<TButtonValue>& values, int count, int defaultIndex) {
  const int n = std::min({count, static_cast<int>(values.size()), kButtons});
  for (int i = 0; i < n; ++i) {
    const TButtonValue& v = values[static_cast<size_t>(i)];
    // Only an integer gives a button that closes the dialog. A character or text gets mrNone, so
    // its click is merely kept for LastClicked.
    if (const int32_t* result = std::get_if<int32_t>(&v)) {
      Place(i, FindButtonCaption(*result), *result, i == defaultIndex, *result == mrCancel);
    } else if (const char* ch = std::get_if<char>(&v)) {
      Place(i, std::string(1, *ch), mrNone, i == defaultIndex, false);
    } else if (const std::string* text = std::get_if<std::string>(&v)) {
      Place(i, *text, mrNone, i == defaultIndex, false);
    } else {
      throw std::runtime_error("Unsuppored parameter type " + std::to_string(v.index()));
    }
  }
  HideFrom(n);
}

std::string TFraDynamicButtons::FindButtonCaption(int32_t modalResult) {
  for (const TButtonCaptionRec& row : kCaptions)
    if (row.result == modalResult) return row.caption;
  throw std::runtime_error("FindButtonCaption failed to find id=" + std::to_string(modalResult));
}

// The nearest dialog among the parents is closed; on a plain widget the click is only recorded.
void TFraDynamicButtons::ButtonClick(int index) {
  lastClicked_ = buttons_[index];
  if (results_[index] == mrNone) return;
  for (QWidget* w = parentWidget(); w; w = w->parentWidget())
    if (auto* dialog = qobject_cast<QDialog*>(w)) {
      dialog->done(results_[index]);
      return;
    }
}

// ---- TFrmStaffPreview ----

TFrmStaffPreview::TFrmStaffPreview(QWidget* parent) : QDialog(parent) {
  setObjectName("frmStaffPreview");
  setWindowTitle("Staff Preview");
  FormText = new QLabel(this);
  FormText->setObjectName("FormText");
  FormText->setWordWrap(true);
  FormText->setTextFormat(Qt::PlainText);
  Viewer = new THtmlView(this);
  FraDynamicButtons = new TFraDynamicButtons(this);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(FormText);
  layout->addWidget(Viewer, 1);
  layout->addWidget(FraDynamicButtons);
  resize(480, 400);
}

void TFrmStaffPreview::SetSTF(const Ref<ISTF>& stf) {
  stf_ = stf;
  Viewer->SetPage(MakeRef<TSTFHTMLPage>(stf, true));
}

// The first visible button with the cancel mark decides, so with Yes and No and cancel kind mbNo,
// Escape returns 7. isVisibleTo asks about the panel itself, whatever the state of the dialog
// around it.
void TFrmStaffPreview::reject() {
  for (int i = 0; i < TFraDynamicButtons::kButtons; ++i)
    if (FraDynamicButtons->Panel(i)->isVisibleTo(FraDynamicButtons) &&
        FraDynamicButtons->Button(i)->property("cancel").toBool()) {
      done(FraDynamicButtons->ModalResult(i));
      return;
    }
  QDialog::reject();
}

// ---- THL7StaffPreview ----

THL7StaffPreview::THL7StaffPreview() : visibleButtons_(MsgDlgButtons({mbOK, mbCancel})) {}
THL7StaffPreview::~THL7StaffPreview() = default;

void THL7StaffPreview::SetCustomButtons(std::vector<std::string> lines) {
  customButtons_ = std::move(lines);
  Apply();
}
void THL7StaffPreview::SetCancelButton(TMsgDlgBtn kind) {
  cancelButton_ = kind;
  Apply();
}
void THL7StaffPreview::SetDefaultButton(TMsgDlgBtn kind) {
  defaultButton_ = kind;
  if (customButtons_.empty()) Apply();
}
void THL7StaffPreview::SetVisibleButtons(TMsgDlgButtons kinds) {
  visibleButtons_ = kinds;
  if (customButtons_.empty()) Apply();
}
void THL7StaffPreview::SetFormCaption(std::string caption) {
  formCaption_ = std::move(caption);
  Apply();
}
void THL7StaffPreview::SetFormText(std::vector<std::string> lines) {
  formText_ = std::move(lines);
  Apply();
}

// Empty lines inside the text stay, but all those at its end go: "a", "", "" gives "a".
std::string THL7StaffPreview::JoinedText(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  return text;
}

// Custom captions win over the standard kinds, with the first caption as default. That is why the
// setters for the default and visible kinds skip Apply while captions are set.
void THL7StaffPreview::Apply() {
  if (!form_) return;
  if (!customButtons_.empty())
    form_->FraDynamicButtons->SetCustomCaptions(customButtons_, 0);
  else
    form_->FraDynamicButtons->Layout(visibleButtons_, cancelButton_, defaultButton_);
  form_->setWindowTitle(ToQString(formCaption_));
  form_->FormText->setText(ToQString(JoinedText(formText_)));
}

bool THL7StaffPreview::PreviewByProviderNumber(const std::string& providerNumber, int32_t& modalResult) {
  Ref<IInterface> hourglass = BusyCursor();
  // The old form goes before the query whose record it shows, and Form() gives none if the new
  // query finds nothing.
  form_.reset();
  mfq_ = std::make_unique<TMFQCreate>();
  return Show(mfq_->QueryStaffByProviderNumber(providerNumber, mtSTF, "DEFAULT"), modalResult);
}

bool THL7StaffPreview::PreviewByName(const std::string& surname, const std::string& givenName, int32_t& modalResult,
                                     const std::string& filterText) {
  Ref<IInterface> hourglass = BusyCursor();
  form_.reset();
  mfq_ = std::make_unique<TMFQCreate>();
  return Show(mfq_->QueryStaffByName(surname, givenName, 50, false, mtSTF, "UPIN", filterText), modalResult);
}

// found is the record's position in the reply held by mfq_; zero or less means no record.
// modalResult is reset first, so a caller cannot act on an answer from an earlier preview.
bool THL7StaffPreview::Show(int32_t found, int32_t& modalResult) {
  found_ = found;
  modalResult = mrNone;
  if (found <= 0) return false;
  form_ = std::make_unique<TFrmStaffPreview>(QApplication::activeWindow());
  Apply();
  form_->SetSTF(mfq_->GetSTF(found));
  modalResult = form_->exec();
  return true;
}

// The query outlives exec, so the caller can fetch the record after the user has answered.
Ref<ISTF> THL7StaffPreview::FoundSTF() { return mfq_ && found_ > 0 ? mfq_->GetSTF(found_) : Ref<ISTF>(); }

}  // namespace qv
