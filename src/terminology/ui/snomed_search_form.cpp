#include "terminology/ui/snomed_search_form.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

#include "framework/framework.h"
#include "framework/ui/auto_cursor.h"
#include "framework/ui/eb_buttons.h"
#include "framework/ui/placed_window.h"
#include "platform/sys_exceptions.h"
#include "terminology/ui/terminology_prompt.h"
#include "util/exception_factory.h"
#include "util/string_utils.h"

namespace qv {
std::function<int(QDialog&)>& TfrmSnomedSearch::ExecHook() {
  static std::function<int(QDialog&)> hook;
  return hook;
}

TfrmSnomedSearch::TfrmSnomedSearch(QWidget* parent) : QDialog(parent) {
  setObjectName("frmSnomedSearch");
  setWindowTitle("Search for a Snomed Code");
  resize(594, 335);
  CentreOnScreen(*this);

  actSearch_ = NewAction("actSearch", "Search", "Perform search", &TfrmSnomedSearch::Search);
  actOK_ = new QAction("&OK", this);
  actOK_->setObjectName("actOK");
  actOK_->setToolTip("Select this code");
  connect(actOK_, &QAction::triggered, this, [this] {
    if (actOK_->isEnabled()) accept();
  });
  actCancel_ = new QAction("&Cancel", this);
  actCancel_->setObjectName("actCancel");
  connect(actCancel_, &QAction::triggered, this, &QDialog::reject);
  actNext_ = NewAction("actNext", "Next", "Look at next search", &TfrmSnomedSearch::Next);
  actPrev_ = NewAction("actPrev", "Back", "Go back to last search", &TfrmSnomedSearch::Back);
  actHome_ = NewAction("actHome", "Top level", "Look at top level concepts", &TfrmSnomedSearch::TopLevel);
  actZoomout_ = NewAction("actZoomout", "More general", "Go to more general level", &TfrmSnomedSearch::ZoomOut);

  panel_ = new QWidget(this);
  panel_->setObjectName("RzPanel1");
  panel_->setFixedHeight(49);
  auto* row = new QHBoxLayout(panel_);
  edSearch_ = new QLineEdit(panel_);
  edSearch_->setObjectName("edSearch");
  edSearch_->setToolTip("Type words to search for");
  edSearch_->setFixedWidth(249);
  edSearch_->installEventFilter(this);
  connect(edSearch_, &QLineEdit::textChanged, this, [this] { UpdateActions(); });
  row->addWidget(edSearch_);
  const struct {
    const char* name;
    QAction* action;
  } buttons[] = {{"SpeedButton1", actSearch_},
                 {"SpeedButton5", actZoomout_},
                 {"SpeedButton4", actHome_},
                 {"SpeedButton2", actPrev_},
                 {"SpeedButton3", actNext_}};
  for (const auto& b : buttons) {
    auto* button = new QToolButton(panel_);
    button->setObjectName(b.name);
    button->setAutoRaise(true);
    button->setDefaultAction(b.action);
    row->addWidget(button);
    nextButton_ = button;
  }
  cbProcedure_ = new QCheckBox("Procedure", panel_);
  cbProcedure_->setObjectName("cbProcedure");
  row->addWidget(cbProcedure_);
  cbStructured_ = new QCheckBox("Structured", panel_);
  cbStructured_->setObjectName("cbStructured");
  cbStructured_->setChecked(true);
  row->addWidget(cbStructured_);
  row->addStretch();

  vst_ = new QTreeView(this);
  vst_->setObjectName("VST");
  vst_->setHeaderHidden(true);
  vst_->header()->setSectionsMovable(true);
  vst_->installEventFilter(this);
  model_ = new TTreeDataModel<ISMTreeData>(true, this);
  model_->SetColour([](const Ref<ISMTreeData>& Data, bool) -> QVariant {
    Ref<ISMConcept> found = Supports<ISMConcept>(Data);
    if (found && found->Status() != csCurrent) return QBrush(Qt::blue);
    return {};
  });
  vst_->setModel(model_);
  connect(vst_->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& current) {
    model_->SetSelected(current);
    UpdateActions();
  });
  connect(model_, &QAbstractItemModel::modelReset, this, [this] { UpdateActions(); });

  buttons_ = new TebButtons(this);
  buttons_->setObjectName("ebButtons1");
  buttons_->setFixedHeight(41);
  buttons_->SetOKButton(true);
  buttons_->SetCancelButton(true);
  buttons_->btnOKButton()->setText(actOK_->text());
  buttons_->btnOKButton()->setToolTip(actOK_->toolTip());
  buttons_->btnCancel()->setText(actCancel_->text());
  buttons_->OnOKButtonClick = [this](TebButtons*) { actOK_->trigger(); };
  buttons_->OnCancelButtonClick = [this](TebButtons*) { actCancel_->trigger(); };

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(panel_);
  layout->addWidget(vst_, 1);
  layout->addWidget(buttons_);

  ListTopLevelConcepts(scopeList_);
  UpdateActions();
}

TfrmSnomedSearch::~TfrmSnomedSearch() = default;

QAction* TfrmSnomedSearch::NewAction(const char* name, const QString& caption, const QString& hint,
                                     void (TfrmSnomedSearch::*run)()) {
  auto* a = new QAction(caption, this);
  a->setObjectName(name);
  a->setToolTip(hint);
  a->setStatusTip(hint);
  connect(a, &QAction::triggered, this, [this, a, run] {
    UpdateActions();
    if (a->isEnabled()) Guarded([&] { (this->*run)(); });
  });
  return a;
}

template <class F>
void TfrmSnomedSearch::Guarded(F&& action) {
  try {
    action();
  } catch (const std::exception& e) {
    ShowTerminologyError(this, e);
  }
  UpdateActions();
}

void TfrmSnomedSearch::UpdateActions() {
  actSearch_->setEnabled(edSearch_->isHidden() || !edSearch_->text().isEmpty());
  const bool selected = vst_->currentIndex().isValid();
  actOK_->setEnabled(selected);
  buttons_->btnOKButton()->setEnabled(selected);
  actNext_->setEnabled(history_.CanGoForward());
  actPrev_->setEnabled(history_.CanGoBack());
  actZoomout_->setEnabled(model_->rowCount(QModelIndex()) > 0);
}

void TfrmSnomedSearch::SetScope(TsmTopLevelConcept Scope) {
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
    for (const std::string& line : scopeList_) scopeCombo_->addItem(ToQString(NameOfPair(line)));
    scopeCombo_->setCurrentIndex(-1);
    auto* row = static_cast<QHBoxLayout*>(panel_->layout());
    row->insertSpacing(row->indexOf(nextButton_) + 1, 20);
    row->insertWidget(row->indexOf(nextButton_) + 2, scopeCombo_);
  } else {
    delete scopeCombo_;
    scopeCombo_ = nullptr;
    cbProcedure_->setVisible(true);
    cbStructured_->setVisible(true);
  }
}

Ref<ISMConcept> TfrmSnomedSearch::SelectedConcept() const {
  return Supports<ISMConcept>(model_->DataOf(vst_->currentIndex()));
}

void TfrmSnomedSearch::ShowRootList(const Ref<ISMTreeData>& List) {
  model_->SetRoot(List);
  if (!List) {
    history_.MoveToEnd();
    return;
  }
  if (model_->rowCount(QModelIndex()) <= 0) {
    history_.MoveToEnd();
    return;
  }
  const QModelIndex first = model_->index(0, 0, QModelIndex());
  vst_->setCurrentIndex(first);
  Ref<ISMTreeData> data = model_->DataOf(first);
  if (data && data->ConceptID() != "-1") {
    history_.Add(List);
    vst_->setFocus();
  }
}

void TfrmSnomedSearch::Search() {
  Ref<IInterface> busy = HourglassCursor();
  Ref<ISMCache> cache = GetSMCache();
  const std::string text = FromQString(edSearch_->text());
  if (!browseOnly_ && IsAllDigits(text)) {
    ShowRootList(MakeRef<TConceptHolder>(cache->GetConcept(text)));
    return;
  }
  Ref<ISMQuery> query = query_ ? query_ : Ref<ISMQuery>(cache->NewQuery());
  if (!browseOnly_) {
    query->SetStructured(cbStructured_->isChecked());
    query->SetSearchText(text);
    std::string root;
    if (cbProcedure_->isVisibleTo(this)) {
      root = TopLevelConceptToID(cbProcedure_->isChecked() ? tlProcedure : tlClinicalFinding);
    } else if (scopeListOn_ && scopeCombo_->currentIndex() >= 0) {
      root = ValueOfPair(scopeList_.at(static_cast<size_t>(scopeCombo_->currentIndex())));
    } else if (scope_ != tlNull) {
      root = TopLevelConceptToID(scope_);
    }
    if (!root.empty()) query->SetRootConcept(root);
  }
  ShowRootList(Supports<ISMTreeData>(cache->RunQuery(query, true)));
}

void TfrmSnomedSearch::TopLevel() {
  const std::string id = scope_ != tlNull ? TopLevelConceptToID(scope_) : std::string("138875005");
  ShowRootList(Supports<ISMTreeData>(GetSMCache()->GetConcept(id)));
}

void TfrmSnomedSearch::ZoomOut() {
  Ref<ISMTreeData> data = model_->DataOf(vst_->currentIndex());
  const std::string id = data ? data->ConceptID() : std::string("-1");
  if (id == "-1") return;
  Ref<IInterface> busy = HourglassCursor();
  ShowRootList(Supports<ISMTreeData>(GetSMCache()->GetImmediateParents(id)));
}

void TfrmSnomedSearch::Back() {
  setUpdatesEnabled(false);
  model_->SetRoot(history_.GoBack());
  setUpdatesEnabled(true);
}

void TfrmSnomedSearch::Next() {
  setUpdatesEnabled(false);
  model_->SetRoot(history_.GoForward());
  setUpdatesEnabled(true);
}

void TfrmSnomedSearch::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (placed_) return;
  placed_ = true;
  RestorePlacement(TerminologyPlacementStore(), *this);
  // After pending events: the form is on the screen when the search starts.
  QMetaObject::invokeMethod(this, [this] { SearchOnShow(); }, Qt::QueuedConnection);
}

void TfrmSnomedSearch::SearchOnShow() {
  if (!edSearch_->isHidden() && edSearch_->text().trimmed().isEmpty()) return;
  actSearch_->trigger();
}

void TfrmSnomedSearch::done(int result) {
  SavePlacement(TerminologyPlacementStore(), *this);
  QDialog::done(result);
}

bool TfrmSnomedSearch::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, event);
  const int key = static_cast<QKeyEvent*>(event)->key();
  const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
  if (watched == edSearch_ && enter) {
    actSearch_->trigger();
    return true;
  }
  if (watched == vst_ && enter && vst_->currentIndex().isValid()) {
    actOK_->trigger();
    return true;
  }
  if (watched == vst_ && key == Qt::Key_Backspace) {
    edSearch_->clear();
    ShowRootList(nullptr);
    edSearch_->setFocus();
    UpdateActions();
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

namespace {

// Prepares a new form, runs it and reads the concept of the selected row.
template <class F>
bool RunSearch(Ref<ISMConcept>& Concept, F&& Prepare) {
  Concept = nullptr;
  TfrmSnomedSearch form(QApplication::activeWindow());
  Prepare(form);
  if (RunTerminologyDialog(form, TfrmSnomedSearch::ExecHook()) != QDialog::Accepted) return false;
  Concept = form.SelectedConcept();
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
  Concept = nullptr;
  if (SearchType < 0 || SearchType > 2)
    ExceptionFactory().RaiseError<EHL7ParameterError>(nullptr, "Unknown Term Search Type");
  return RunSearch(Concept, [&](TfrmSnomedSearch& f) {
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
    f.SetBrowseOnly(!AllowSearch);
  });
}

}  // namespace qv
