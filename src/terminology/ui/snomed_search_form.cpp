/*
 * Lets the user search, browse and climb the concept hierarchy in a dialog and returns the
 * selected concept. The static functions each prepare a form through RunSearch, which runs it and
 * reads the selection. Searching, the top level and zooming out all end in ShowRootList with a new
 * root. What Search asks for depends on the browse-only flag, the visible controls and the scope,
 * so the order in which a form is prepared matters.
 */
#include "terminology/ui/snomed_search_form.h"

#include <QComboBox>

#include "framework/ui/auto_cursor.h"
#include "platform/sys_exceptions.h"
#include "util/exception_factory.h"
#include "util/exceptions.h"
#include "util/string_utils.h"

namespace qv {

// One function object is shared by all forms and returned by reference: an assignment holds for
// every later dialog until it is replaced.
std::function<int(QDialog&)>& TfrmSnomedSearch::ExecHook() {
  static std::function<int(QDialog&)> hook;
  return hook;
}

TfrmSnomedSearch::TfrmSnomedSearch(QWidget* parent)
    : TSearchForm("frmSnomedSearch", "Search for a Snomed Code", true, 249, parent) {
  actZoomout_ = NewAction("actZoomout", "More general", "Go to more general level", [this] { ZoomOut(); });
  AddButton("SpeedButton1", actSearch_);
  AddButton("SpeedButton5", actZoomout_);
  AddButton("SpeedButton4", actHome_);
  AddButton("SpeedButton2", actPrev_);
  nextButton_ = AddButton("SpeedButton3", actNext_);
  cbProcedure_ = AddCheckBox("cbProcedure", "Procedure");
  cbStructured_ = AddCheckBox("cbStructured", "Structured");
  cbStructured_->setChecked(true);
  row_->addStretch();
  model_->SetColour([](const Ref<ISMTreeData>& Data, bool) -> QVariant {
    Ref<ISMConcept> concept_ = Supports<ISMConcept>(Data);
    if (concept_ && concept_->Status() != csCurrent) return QBrush(Qt::blue);
    return {};
  });
  ListTopLevelConcepts(scopeList_);
  UpdateActions();
}

void TfrmSnomedSearch::UpdateActions() {
  TSearchForm::UpdateActions();
  // Zooming out starts from a selected row, so an empty tree disables it.
  actZoomout_->setEnabled(model_->rowCount(QModelIndex()) > 0);
}

void TfrmSnomedSearch::SetScope(TsmTopLevelConcept Scope) {
  // An unchanged scope touches nothing, neither title nor check box. A real change hides
  // cbProcedure, so a caller that wants the box must show it after this call.
  if (Scope == scope_) return;
  scope_ = Scope;
  cbProcedure_->setVisible(false);
  setWindowTitle(Scope == tlNull ? QStringLiteral("Search across entire snomed hierarchy")
                                 : "Search for: " + ToQString(TopLevelConceptToName(Scope)));
}

void TfrmSnomedSearch::SetBrowseOnly(bool On) {
  if (On == browseOnly_) return;
  browseOnly_ = On;
  edSearch_->setVisible(!On);
  // The buttons only: a hidden action is disabled, and the query still runs.
  for (QToolButton* b : panel_->findChildren<QToolButton*>()) {
    QAction* a = b->defaultAction();
    if (a == actSearch_ || a == actHome_ || a == actZoomout_) b->setVisible(!On);
  }
  cbProcedure_->setVisible(!On);
  UpdateActions();
}

void TfrmSnomedSearch::SetScopeList(bool On) {
  if (On == scopeListOn_) return;
  scopeListOn_ = On;
  if (On) {
    Assert(scopeCombo_ == nullptr, "Assertion failure (FSnomedSearch)");
    cbProcedure_->setVisible(false);
    cbStructured_->setVisible(false);
    scopeCombo_ = new QComboBox(panel_);
    scopeCombo_->setObjectName("cbScope");
    scopeCombo_->setFixedWidth(125);
    // Entries are added in the order of scopeList_, because Search uses the combo's index to find
    // the pair again.
    for (const std::string& line : scopeList_) scopeCombo_->addItem(ToQString(NameOfPair(line)));
    // Nothing is chosen at first, and Search then takes no root from the list.
    scopeCombo_->setCurrentIndex(-1);
    // The gap goes in right after the button and the combo one place further, which puts the 20
    // pixels between them.
    row_->insertSpacing(row_->indexOf(nextButton_) + 1, 20);
    row_->insertWidget(row_->indexOf(nextButton_) + 2, scopeCombo_);
    KeepBelowRow();
  } else {
    delete scopeCombo_;
    // Must be null again, or the assertion would fail the next time the list is turned on.
    scopeCombo_ = nullptr;
    cbProcedure_->setVisible(true);
    cbStructured_->setVisible(true);
  }
}

void TfrmSnomedSearch::Search() {
  Ref<IInterface> busy = HourglassCursor();
  Ref<ISMCache> cache = GetSMCache();
  const std::string text = FromQString(edSearch_->text());
  // A typed identifier is fetched directly; scope, check boxes and query play no part.
  if (!browseOnly_ && IsAllDigits(text)) {
    ShowRootList(MakeRef<TConceptHolder>(cache->GetConcept(text)));
    return;
  }
  Ref<ISMQuery> query = query_ ? query_ : Ref<ISMQuery>(cache->NewQuery());
  if (!browseOnly_) {
    query->SetStructured(cbStructured_->isChecked());
    query->SetSearchText(text);
    std::string root;
    // The visible check box comes first, then the chosen list entry, then the scope. isVisibleTo
    // also answers true while the form itself is not yet on screen.
    if (cbProcedure_->isVisibleTo(this)) {
      root = TopLevelConceptToID(cbProcedure_->isChecked() ? tlProcedure : tlClinicalFinding);
    } else if (scopeListOn_ && scopeCombo_->currentIndex() >= 0) {
      root = ValueOfPair(scopeList_.at(static_cast<size_t>(scopeCombo_->currentIndex())));
    } else if (scope_ != tlNull) {
      root = TopLevelConceptToID(scope_);
    }
    // With no root found the query keeps the one it has, which matters for a query given through
    // SetQuery.
    if (!root.empty()) query->SetRootConcept(root);
  }
  ShowRootList(Supports<ISMTreeData>(cache->RunQuery(query, true)));
}

void TfrmSnomedSearch::TopLevel() {
  const std::string id = scope_ != tlNull ? TopLevelConceptToID(scope_) : std::string("138875005");
  ShowRootList(Supports<ISMTreeData>(GetSMCache()->GetConcept(id)));
}

void TfrmSnomedSearch::ZoomOut() {
  Ref<ISMTreeData> data = SelectedData();
  // No selection and a row whose identifier is "-1" are treated alike: the tree stays as it is.
  const std::string id = data ? data->ConceptID() : std::string("-1");
  if (id == "-1") return;
  Ref<IInterface> busy = HourglassCursor();
  ShowRootList(Supports<ISMTreeData>(GetSMCache()->GetImmediateParents(id)));
}

void TfrmSnomedSearch::Shown() {
  // An empty visible field waits for the user; a given text, or a hidden field as in browse-only
  // mode, searches at once.
  if (!edSearch_->isHidden() && edSearch_->text().trimmed().isEmpty()) return;
  // trigger() does nothing on a disabled action, so actSearch_ has to stay enabled even when its
  // button is hidden.
  actSearch_->trigger();
}

namespace {

// Prepares a new form, runs it and reads the concept of the selected row.
template <class F>
bool RunSearch(Ref<ISMConcept>& Concept, F&& Prepare) {
  // Cleared first, so a cancelled dialog leaves the caller no concept from an earlier search.
  Concept = nullptr;
  TfrmSnomedSearch form(QApplication::activeWindow());
  Prepare(form);
  if (RunTerminologyDialog(form, TfrmSnomedSearch::ExecHook()) != QDialog::Accepted) return false;
  Concept = form.SelectedConcept();
  // Accepting without a selected concept also returns false; true means Concept is set.
  return Concept != nullptr;
}

}  // namespace

bool TfrmSnomedSearch::SearchSnomedConcept(TsmTopLevelConcept Scope, Ref<ISMConcept>& Concept,
                                           const std::string& InitialText) {
  return RunSearch(Concept, [&](TfrmSnomedSearch& f) {
    f.SetScope(Scope);
    f.edSearch()->setText(ToQString(InitialText));
  });
}

bool TfrmSnomedSearch::SearchSnomedFindingOrProcedure(int SearchType, Ref<ISMConcept>& Concept,
                                                      const std::string& InitialText) {
  // Cleared here as well, because a bad SearchType raises before RunSearch is reached.
  Concept = nullptr;
  if (SearchType < 0 || SearchType > 2)
    ExceptionFactory().RaiseError<EHL7ParameterError>(nullptr, "Unknown Term Search Type");
  return RunSearch(Concept, [&](TfrmSnomedSearch& f) {
    // Type 0 starts with findings and lets the check box switch to procedures, 1 is fixed to
    // procedures and 2 to findings. The box is set after SetScope, which may hide it.
    f.SetScope(SearchType == 1 ? tlProcedure : tlClinicalFinding);
    f.cbProcedure()->setVisible(SearchType == 0);
    f.edSearch()->setText(ToQString(InitialText));
  });
}

bool TfrmSnomedSearch::SearchSnomedConceptWithScopeList(Ref<ISMConcept>& Concept, bool ScopeList) {
  return RunSearch(Concept, [&](TfrmSnomedSearch& f) {
    if (ScopeList) f.SetScopeList(true);
  });
}

bool TfrmSnomedSearch::BrowseSnomedQuery(const Ref<ISMQuery>& Query, Ref<ISMConcept>& Concept, bool AllowSearch) {
  return RunSearch(Concept, [&](TfrmSnomedSearch& f) {
    f.SetScope(tlNull);
    f.cbProcedure()->setVisible(false);
    f.SetQuery(Query);
    // Without searching the field is hidden, so Shown runs the query at once and Search passes it
    // on with its settings untouched.
    f.SetBrowseOnly(!AllowSearch);
  });
}

}  // namespace qv
