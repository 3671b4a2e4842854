/*
 * Edits lists of "code=text" lines in a dialog that works on its own copy, lines_, and writes back
 * to the caller only after OK. The base form owns the list box, the tool buttons and the
 * reordering; the two derived forms supply Add and the lookup of missing texts. Every change goes
 * to lines_ first and then through Refresh, which rebuilds the rows and the enabled state of the
 * actions. The Edit functions show the order of calls: set the query or archetype, then SetLines,
 * then FillTexts, then run the dialog.
 */
#include "terminology/ui/code_list_forms.h"

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QHBoxLayout>
#include <QListWidget>
#include <QTemporaryFile>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include "archetype/archetype.h"
#include "archetype/ontology.h"
#include "framework/ui/eb_buttons.h"
#include "gello/values/gello_terminology.h"
#include "hl7/hl7_dt_decoder.h"
#include "hl7/hl7_values.h"
#include "platform/sys_exceptions.h"
#include "platform/text_case.h"
#include "platform/ui/qt_text.h"
#include "terminology/ui/ce_select_form.h"
#include "terminology/ui/snomed_search_form.h"
#include "terminology/ui/terminology_prompt.h"
#include "util/string_utils.h"
#include "xml/native_html.h"

namespace qv {
namespace {


// Print joins these entries into one style text, ending each with a line break.
const char* const kPrintStyle[] = {
    "<!--",
    "body { background-color: #FFFFF0; }",
    "p {font-family: sans-serif; font-size: 0.9em;}",
    "h1 {font-style: normal; font-size: 1em; font-weight: bold; font-family: sans-serif;\tfont-variant: "
    "small-caps;\tcolor: Blue;}",
    "tr { border-width: 0; font-family: sans-serif;\tfont-size: 0.9em;}",
    ".odd {background-color: #FFEFD5;}",
    ".even {background-color: #E0FFFF;}",
    ".Header {background-color: #9370DB;}",
    "-->",
};

}  // namespace

// --- the shared editor

TCodeListForm::TCodeListForm(const char* Name, const char* Caption, QWidget* parent) : QDialog(parent) {
  setObjectName(Name);
  setWindowTitle(Caption);
  resize(437, 312);
  CentreOnScreen(*this);
  lbItems_ = new QListWidget(this);
  lbItems_->setObjectName("lbItems");
  lbItems_->setUniformItemSizes(true);
  // Follows the selection and not the current row, because SelectedRow counts selected rows only.
  connect(lbItems_, &QListWidget::itemSelectionChanged, this, [this] { UpdateActions(); });
  auto* tools = new QWidget(this);
  tools_ = new QVBoxLayout(tools);
  tools_->addStretch();
  buttons_ = new TebButtons(this);
  buttons_->setObjectName("ebButtons1");
  buttons_->SetOKButton(true);
  buttons_->SetCancelButton(true);
  buttons_->btnOKButton()->setText("&OK");
  buttons_->btnCancel()->setText("&Cancel");
  buttons_->OnOKButtonClick = [this](TebButtons*) { accept(); };
  buttons_->OnCancelButtonClick = [this](TebButtons*) { reject(); };
  auto* middle = new QHBoxLayout;
  middle->addWidget(lbItems_, 1);
  middle->addWidget(tools);
  layout_ = new QVBoxLayout(this);
  layout_->setContentsMargins(0, 0, 0, 0);
  layout_->addLayout(middle, 1);
  layout_->addWidget(buttons_);

  // AddAction puts its button into tools_ and reorders the Tab chain with layout_ and buttons_, so
  // all three must be set by now.
  AddAction("actAdd", "Add", [this] { Add(); });
  // Relies on UpdateActions having disabled the action while SelectedRow is -1, which would erase
  // before the first line. Refresh keeps the row number, so the line after the deleted one becomes
  // selected; after deleting the last line nothing is.
  AddAction("actDelete", "Delete", [this] {
    lines_.erase(lines_.begin() + SelectedRow());
    Refresh();
  });
  // Refresh selects the old row number again, so the selection is then moved to follow the line.
  // With lines a, b, c and row 2 selected, the list becomes a, c, b with row 1 selected. The
  // action must be disabled on row 0, where row - 1 is out of range.
  AddAction("actMoveUp", "Move up", [this] {
    const int row = SelectedRow();
    std::swap(lines_[static_cast<size_t>(row)], lines_[static_cast<size_t>(row - 1)]);
    Refresh();
    lbItems_->setCurrentRow(row - 1);
  });
  // The mirror of moving up: row + 1 must exist, which UpdateActions ensures by disabling the
  // action on the last row.
  AddAction("actMoveDown", "Move Down", [this] {
    const int row = SelectedRow();
    std::swap(lines_[static_cast<size_t>(row)], lines_[static_cast<size_t>(row + 1)]);
    Refresh();
    lbItems_->setCurrentRow(row + 1);
  });
}

QAction* TCodeListForm::AddAction(const char* Name, const char* Caption, std::function<void()> Run) {
  QAction* a = NewTerminologyAction(this, Name, Caption, [this] { UpdateActions(); }, std::move(Run));
  auto* button = new QToolButton(this);
  button->setDefaultAction(a);
  button->setToolButtonStyle(Qt::ToolButtonTextOnly);
  button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  // The stretch added in the constructor stays last, so buttons stack from the top in the order
  // they are added. The first goes in at 0 while the count is 1, the second at 1 while it is 2.
  tools_->insertWidget(tools_->count() - 1, button);
  // Tab reaches the buttons beside the list before the OK/Cancel bar below.
  TakeLastInTabChain(layout_, {buttons_});
  return a;
}

// Finds the action by its object name; UpdateActions uses the result unchecked, so the names there
// must match those given to AddAction.
QAction* TCodeListForm::Action(const QString& Name) const { return findChild<QAction*>(Name); }

void TCodeListForm::SetLines(std::vector<std::string> Lines) {
  lines_ = std::move(Lines);
  Refresh();
}

void TCodeListForm::Append(const std::string& Line) {
  lines_.push_back(Line);
  Refresh();
}

// Rebuilds all rows from lines_, so that row i shows line i. The selection is read first because
// clear drops it, and it is restored by number, not by content. The number can lie past the end
// when lines_ has become shorter, and then nothing is selected.
void TCodeListForm::Refresh() {
  const int row = SelectedRow();
  lbItems_->clear();
  for (const std::string& line : lines_) lbItems_->addItem(ToQString(ValueOfPair(line) + " (" + NameOfPair(line) + ")"));
  if (row >= 0 && row < lbItems_->count()) lbItems_->setCurrentRow(row);
  UpdateActions();
}

int TCodeListForm::SelectedRow() const {
  // The view makes a row current when it takes the focus; only a selected one counts.
  const int row = lbItems_->currentRow();
  return row >= 0 && lbItems_->item(row)->isSelected() ? row : -1;
}

void TCodeListForm::UpdateActions() {
  const int row = SelectedRow();
  const int count = static_cast<int>(lines_.size());
  // The row comes from the list box and the count from lines_, so one is checked against the
  // other. With three lines, row 0 allows Delete and Move Down, row 2 allows Delete and Move up; a
  // single line allows Delete only.
  const bool selected = row >= 0 && row < count;
  Action("actDelete")->setEnabled(selected);
  Action("actMoveUp")->setEnabled(count >= 2 && selected && row > 0);
  Action("actMoveDown")->setEnabled(count >= 2 && selected && row < count - 1);
}

// --- "Snomed-CT codes"

std::function<int(QDialog&)>& TfrmSnomedList::ExecHook() {
  static std::function<int(QDialog&)> hook;
  return hook;
}

TfrmSnomedList::TfrmSnomedList(QWidget* parent) : TCodeListForm("frmSnomedList", "Snomed-CT codes", parent) {
  // The default query; EditSnomedCodeList replaces it when its caller passes one.
  query_ = GetSMCache()->NewQuery();
}

void TfrmSnomedList::FillTexts() {
  for (std::string& line : lines_) {
    // A line that has a text already keeps it and is not looked up again.
    if (!ValueOfPair(line).empty()) continue;
    Ref<ISMConcept> found = GetSMCache()->GetConcept(NameOfPair(line));
    // A concept that is also a coded element is read through that interface; otherwise its own
    // identifier and text are used. An identifier of "-1" marks a code that was not found.
    Ref<IHL7CE> ce = Supports<IHL7CE>(found);
    const std::string id = ce ? ce->GetIdentifier() : found->GetConceptID();
    if (id != "-1")
      line = id + "=" + (ce ? ce->GetText() : found->GetText());
    else
      line += "=Invalid ConceptID";
  }
  Refresh();
}

void TfrmSnomedList::Add() {
  Ref<ISMConcept> found;
  // Leaving the search without a choice changes nothing in the list.
  if (!TfrmSnomedSearch::BrowseSnomedQuery(query_, found, true)) return;
  Ref<IHL7CE> ce = Supports<IHL7CE>(found);
  Append(ce ? ce->GetIdentifier() + "=" + ce->GetText() : found->GetConceptID() + "=" + found->GetText());
}

bool EditSnomedCodeList(const Ref<ISMQuery>& Query, TADLStrings& Codes) {
  TfrmSnomedList form(QApplication::activeWindow());
  if (Query) form.SetQuery(Query);
  form.SetLines(Codes.Items());
  form.FillTexts();
  if (RunTerminologyDialog(form, TfrmSnomedList::ExecHook()) != QDialog::Accepted) return false;
  // The form holds its own vector, so clearing Codes does not touch the lines about to be added.
  // Code and text both go back, unlike in EditReferenceList.
  Codes.Clear();
  for (const std::string& line : form.Lines()) Codes.Add(line);
  return true;
}

// --- "Selected codes or restraints"

std::function<int(QDialog&)>& TfrmReferenceListEdit::ExecHook() {
  static std::function<int(QDialog&)> hook;
  return hook;
}

std::function<void(const std::string&)>& TfrmReferenceListEdit::OpenHook() {
  static std::function<void(const std::string&)> hook;
  return hook;
}

TfrmReferenceListEdit::TfrmReferenceListEdit(QWidget* parent)
    : TCodeListForm("frmReferenceListEdit", "Selected codes or restraints", parent) {
  // The base constructor has added its four actions by now, so these two buttons come below them.
  AddAction("actConstraint", "Constraint", [this] { Constraint(); });
  AddAction("actPrint", "Print", [this] { Print(); });
}

// Must be called before FillTexts, Add or Constraint, which use archetype_ without checking it.
void TfrmReferenceListEdit::SetTarget(TArchetype* Archetype) {
  Assert(Archetype != nullptr, "TfrmReferenceListEdit.SetTarget - Value is nil");
  archetype_ = Archetype;
}

void TfrmReferenceListEdit::FillTexts() {
  TOntology* ontology = archetype_->GetOntology();
  for (std::string& line : lines_) {
    if (!ValueOfPair(line).empty()) continue;
    const std::string code = NameOfPair(line);
    // A new element for each line, so no text can carry over from the line before.
    Ref<IHL7CE> ce = MakeRef<TDefaultCE>();
    // The prefix alone decides where to look, in either letter case: at0004 and AT0004 are sought
    // among the terms, ac0001 among the constraints.
    const bool term = AsciiLower(code).rfind("at", 0) == 0;
    const bool found = term ? ontology->GetTerminologyDefinition()->GetTermDefinition(code, ce, "en")
                            : ontology->GetConstraintDefinition()->GetConstraintDefinition(code, ce, "en");
    if (found)
      line = code + "=" + ce->GetText();
    else
      line += term ? "=Invalid code" : "=Invalid constraint";
  }
  Refresh();
}

void TfrmReferenceListEdit::Add() {
  Ref<IHL7CEList> codes = MakeRef<TCEDecoder>();
  archetype_->GetOntology()->ExportCodes(codes, 0);
  Ref<IHL7CE> chosen;
  if (!SelectCodedValue(codes, chosen)) return;
  Append(chosen->GetIdentifier() + "=" + chosen->GetText());
}

// A constraint stands alone: picking one replaces all lines. The question comes first, but the
// lines are removed only after a choice, so declining the question or cancelling the selection
// leaves the list as it was.
void TfrmReferenceListEdit::Constraint() {
  if (!lines_.empty() && !AskTerminologyQuestion(this, "Existing items will be removed to add constraint - continue?"))
    return;
  Ref<IHL7CEList> codes = MakeRef<TCEDecoder>();
  archetype_->GetOntology()->ExportCodes(codes, 2);
  Ref<IHL7CE> chosen;
  if (!SelectCodedValue(codes, chosen)) return;
  lines_.clear();
  Append(chosen->GetIdentifier() + "=" + chosen->GetText());
}

void TfrmReferenceListEdit::Print() {
  TNativeHTML page;
  page.SetTitle("Reference Section Codes");
  std::string style;
  for (const char* line : kPrintStyle) style += std::string(line) + "\r\n";
  page.SetStyleText(style);
  TXMLNode* table = page.Body()->AddChild("table");
  for (const std::string& line : lines_) table->AddChild("tr")->AddChild("td")->SetString(line);
  // A private file of our own in the temporary folder (owner-only, a fresh
  // name), kept for the viewer that opens it after this form is gone.
  QTemporaryFile file(QDir::tempPath() + "/atcodes-XXXXXX.html");
  // Without this the file would be deleted when the local object goes out of scope, perhaps before
  // the viewer has read it.
  file.setAutoRemove(false);
  if (!file.open()) throw std::runtime_error("Cannot create " + FromQString(file.fileTemplate()));
  const std::string html = page.GetHTML();
  // Writes are buffered, so a full disk may show only at the flush; both results are checked
  // before the path is passed on.
  if (file.write(html.data(), static_cast<qint64>(html.size())) != static_cast<qint64>(html.size()) || !file.flush())
    throw std::runtime_error("Cannot write " + FromQString(file.fileName()));
  const std::string path = FromQString(file.fileName());
  file.close();
  // A hook that is set takes the place of the desktop's viewer.
  if (OpenHook()) {
    OpenHook()(path);
    return;
  }
  if (!QDesktopServices::openUrl(QUrl::fromLocalFile(ToQString(path))))
    throw std::runtime_error("Cannot open " + path);
}

bool EditReferenceList(TArchetype* Archetype, TADLStrings& Codes) {
  Assert(Archetype != nullptr, "Passing nil Archetype");
  TfrmReferenceListEdit form(QApplication::activeWindow());
  form.SetTarget(Archetype);
  form.SetLines(Codes.Items());
  form.FillTexts();
  if (RunTerminologyDialog(form, TfrmReferenceListEdit::ExecHook()) != QDialog::Accepted) return false;
  Codes.Clear();
  // Only the code goes back, so "at0004=Fever" is stored as "at0004"; FillTexts finds the text
  // again at the next opening.
  for (const std::string& line : form.Lines()) Codes.Add(NameOfPair(line));
  return true;
}

}  // namespace qv
