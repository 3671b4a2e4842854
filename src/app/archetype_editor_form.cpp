/*
 * Builds the main window of the archetype editor and connects its actions to one shared
 * collection, shown through a tree, a property inspector and a grid of ontology tables. Choosing a
 * node refills the inspector and the grid, and an edit in either, or a move in the tree, sets a
 * flag that the title and the action states follow. Triggered actions run inside an error guard
 * and a wrapper that restores the tree's open branches. Two measures of change are kept: the cheap
 * flag for the title, and a digest compared before data is dropped. The views point at objects of
 * the collection, so they are emptied before it is replaced or released. Actions and widgets must
 * both exist before the menus are made.
 */
#include "app/archetype_editor_form.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QShortcut>
#include <QSplitter>
#include <QStatusBar>
#include <QTabBar>
#include <QTimer>
#include <QTableView>
#include <QToolBar>
#include <QTreeView>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <unordered_set>

#include "app/archetype_tree_model.h"
#include "app/collection_save.h"
#include "app/placed_window.h"
#include "app/inspector_items.h"
#include "app/mem_table_model.h"
#include "platform/ui/qt_process_launcher.h"
#include "adl/adl_factory.h"
#include "archetype/archetype.h"
#include "archetype/archetype_losses.h"
#include "archetype/data_item.h"
#include "archetype/description.h"
#include "archetype/domain_data_type.h"
#include "archetype/ontology.h"
#include "config/upgrade_manager.h"
#include "config/virtual_files.h"
#include "config_ui/upgrade/upgrade_prompt.h"
#include "framework/framework.h"
#include "framework/ui/auto_cursor.h"
#include "platform/sys_exceptions.h"
#include "platform/text_case.h"
#include "platform/ui/property_grid.h"
#include "platform/ui/qt_text.h"
#include "util/date_time.h"
#include "util/safe_file_writer.h"
#include "util/string_utils.h"

namespace fs = std::filesystem;

namespace qv {
namespace {

// Not an owner. showEvent sets it, so the form shown last wins, and the destructor clears it only
// when it still names the form being destroyed.
TfrmArchetypeEdit* g_mainForm = nullptr;

// The form's actions: name, caption, hint. Actions whose work belongs to
// forms and services not built yet stay disabled.
struct TActionSpec {
  // Serves as the QAction's object name and as its key in actions_, so the spelling must match the
  // menu lists, kHidden, kBuilt and the rules in UpdateActions letter for letter.
  const char* name;
  // The ampersand marks the mnemonic letter that Qt underlines.
  const char* caption;
  // May be empty but not null: CreateActions reads its first character to decide whether to set
  // tool tip and status tip.
  const char* hint;
};

// A name that is connected, given a shortcut or put in a menu must have a row here, because those
// places look it up with at(), which throws in the constructor when the key is missing. Extra rows
// do no harm: without an entry in kBuilt they stay disabled.
const TActionSpec kActions[] = {
    {"actExit", "E&xit", ""},
    {"actOpen", "&Open", ""},
    {"actSaveToFile", "&Save", "Save to file"},
    {"actSaveAs", "Save &As...", ""},
    {"actClear", "&Clear", "Clear viewer without saving"},
    {"actNewArchetype", "&New Archetype", ""},
    {"actAddARchetype", "Add &Archetype", ""},
    {"actAddArchetypesFromFile", "Add Archetypes from &File", ""},
    {"actDeleteArchetype", "&Delete Archetype", ""},
    {"actAddExisting", "&Add Existing Archetype", ""},
    {"actLoadFromcache", "&Open from Cache", ""},
    {"actimportOpenEHR", "&Import OpenEHR ADL", ""},
    {"actIndex", "&Save Archetype Index", ""},
    {"actOnlineRepository", "Save to Online Re&pository", ""},
    {"actDeleteTemplate", "&Delete Template from Repository", "Delete Template From Server"},
    {"actV3TemplateImport", "Import &V3 Template", ""},
    {"actADLExport", "&Export as ADL", "Export as CEN ADL"},
    {"actTermEdit", "Edit &Terms", "Edit terms"},
    {"actConstraintsEdit", "Edit C&onstraints", "Edit constraints"},
    {"actPreview", "&Preview", "Preview Archetype in editor"},
    {"actLoadHL7", "&Load HL7 File", "Reload Archetyped HL7"},
    {"actVisualizeHL7", "Visuali&ze HL7", ""},
    {"actSelectPath", "Select Archetype &Path", ""},
    {"actModelData", "Load &Gello Model Data", ""},
    {"actEditConfig", "Edit &Config", ""},
    {"actPrintTree", "&Print Tree", ""},
    {"actNewChild", "New &Child", ""},
    {"actDelete", "&Delete", ""},
    {"actNodeCut", "Cu&t", ""},
    {"actNodePaste", "&Paste", ""},
    {"actMoveUP", "Move &up", ""},
    {"actMoveDown", "Move Do&wn", ""},
    {"actAddElement", "Add &Element", ""},
    {"actAddGroup", "Add Data &Group", ""},
    {"actAssignLocalCode", "&Assign Local Code", "Assign a local code to this node"},
    {"actAddSnomedTerm", "Add Snomed Term to &Node", "Create local Term from Snomed Concept"},
    {"actAddLocalTerm", "Add &Local Term", "Create new Local Term"},
    {"actAddRegion", "Add &Region", ""},
    {"actCopyCodes", "C&opy codes", "Copy Reference Section Codes"},
    {"actPasteCodes", "Paste Code&s", "Paste codes"},
    {"actEnterLabOrder", "E&nter Order", ""},
    {"actObservation", "New O&bservation", "New Observation"},
    {"actFilterTerms", "&Filter Terms", ""},
    {"actMultiEdit", "&Multi Edit", ""},
    {"actCreateHTML", "&Create HTML Version", ""},
    {"actPreviewHTML", "Preview as &HTML", ""},
    {"actImportHTMLExtras", "Import &HTML customizations", ""},
    {"actSaveAsOrder", "Save as O&rderable Item", ""},
    {"actBatterry", "Current &Battery Codes", ""},
    {"actEHREdit", "&EHR Edit", ""},
    {"actPracticeRegistration", "&Practice Registration", ""},
    {"actSeriesTest", "actSeriesText", ""},
    {"actTestControls", "Control &Tester", ""},
    {"actTestLoadEHR", "Reload EH&R", ""},
    {"actReloadORU", "Reload &ORU", ""},
    {"actvalueset", "Show &ValueSet Editor", ""},
};

// Hidden whenever the actions update.
const char* const kHidden[] = {"actEnterLabOrder", "actFilterTerms",  "actMultiEdit",    "actCreateHTML",
                               "actPreviewHTML",   "actImportHTMLExtras", "actSaveAsOrder", "actBatterry",
                               "actEHREdit",       "actPracticeRegistration", "actSeriesTest", "actTestControls",
                               "actTestLoadEHR",   "actReloadORU",    "actvalueset"};

// The actions that do their work in this form.
const char* const kBuilt[] = {"actExit",          "actOpen",          "actSaveToFile",     "actSaveAs",
                              "actClear",         "actNewArchetype",  "actMoveUP",         "actMoveDown",
                              "actObservation",   "actEditConfig",    "actNewChild",       "actDelete",
                              "actNodeCut",       "actNodePaste",     "actAddElement",     "actAddGroup",
                              "actAssignLocalCode", "actAddSnomedTerm", "actAddLocalTerm", "actAddRegion",
                              "actCopyCodes",     "actPasteCodes",    "actAddARchetype",   "actAddArchetypesFromFile",
                              "actDeleteArchetype", "actOnlineRepository", "actEnterLabOrder", "actPrintTree",
                              "actVisualizeHL7",  "actSelectPath",    "actModelData",      "actTermEdit",
                              "actConstraintsEdit", "actADLExport",    "actV3TemplateImport", "actSaveAsOrder",
                              "actDeleteTemplate", "actCreateHTML",   "actPreviewHTML",     "actPreview",
                              "actLoadHL7",       "actPracticeRegistration", "actEHREdit", "actTestLoadEHR",
                              "actReloadORU",     "actimportOpenEHR", "actLoadFromcache",  "actAddExisting",
                              "actIndex",         "actvalueset"};

// The desktop's keys for an action, or the usual ones where the platform
// names none.
QList<QKeySequence> StandardKeys(QKeySequence::StandardKey key, const char* fallback) {
  // A platform may bind several key sequences to one standard key, and all of them are kept. The
  // fallback is used only when the list is empty, never in addition.
  QList<QKeySequence> keys = QKeySequence::keyBindings(key);
  if (keys.isEmpty()) keys << QKeySequence(fallback);
  return keys;
}

// Comparing a std::string with a const char* compares the characters, so the tables may hold their
// own literals. The range is half open, as std::begin and std::end give it.
bool IsOneOf(const std::string& name, const char* const* begin, const char* const* end) {
  return std::any_of(begin, end, [&](const char* n) { return name == n; });
}

// Doubles as the bare title when no collection is open, as the tail of the title otherwise, and as
// the name handed to the upgrade host.
const char* const kTitle = "Quorvane Template Editor";
const char* const kFormName = "frmArchetypeEdit";
// The three patterns match the three extensions OpenPath accepts, so a new format has to be added
// in both places.
const char* const kOpenFilter =
    "Quorvane Archetype (*.xml);;HL7 Archetype (*.hl7);;OpenEHR Archetype (*.adl)";
// The dialog lists XML only, yet SaveUnder looks at the final name itself and treats one ending in
// .hl7 as the HL7 format.
const char* const kSaveFilter = "XML File (*.xml)";
const char* const kHL7Format = "An HL7 archetype file (.hl7)";

// Letter case does not matter: "Lab.HL7" has the extension ".HL7", which is lowered to ".hl7" and
// matches.
bool IsHL7ArchetypeName(const std::string& name) { return AsciiLower(fs::path(name).extension().string()) == ".hl7"; }

// The result is local time in whole seconds, with the milliseconds given as 0. struct tm counts
// years from 1900 and months from 0, hence the corrections: tm_year 124 and tm_mon 0 become 2024
// and 1. The date and the time of day are encoded apart and added.
TDateTime LocalNow() {
  const std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  return EncodeDate(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday) + EncodeTime(tm.tm_hour, tm.tm_min, tm.tm_sec, 0);
}

}  // namespace

// Returns text to append to a syntax error, or an empty string when the version gives nothing to
// add. It opens with two line breaks so that it stands apart from the parser's message. For
// version "1.4" the note names the file and that version, then the versions that can be read.
std::string ADLVersionNote(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  // Only the first 64 KB are examined, so a large file costs no more than a small one, and a
  // version declared further on is not found.
  std::string head(64 * 1024, '\0');
  in.read(head.data(), static_cast<std::streamsize>(head.size()));
  // A file shorter than the buffer ends the read early. gcount tells how much arrived, and cutting
  // the string to that length keeps the zero padding out of the search.
  head.resize(static_cast<size_t>(std::max<std::streamsize>(in.gcount(), 0)));
  const std::string version = DeclaredADLVersion(head);
  if (version.empty() || version == "1.1" || version == "1.2") return {};
  return "\n\n\"" + file + "\" is ADL " + version + " (adl_version=" + version +
         "); this program reads ADL 1.1 and 1.2.";
}

// Works from its arguments alone, without touching the form, so the rules can be applied to any
// node. The row is the node's position under its parent. A null object returns the states as
// constructed, and a null parent rules out moving, deleting and cutting.
TNodeActionStates NodeActionStatesFor(TADLBase* object, TADLBase* parent, int row, bool holdsCut,
                                      bool clipboardText) {
  TNodeActionStates s;
  if (!object) return s;
  const int siblings = parent ? parent->GetChildCount() : 0;
  const bool movable = parent && parent->CanMoveChild();
  // With three children, row 0 can only go down (0 < 2), row 1 both ways, and row 2 only up, since
  // 2 < 2 fails. An only child can do neither.
  s.moveUp = movable && row > 0 && siblings > 1;
  s.moveDown = movable && row < siblings - 1;
  s.newChild = object->CanCreateChild();
  s.deleteNode = parent && parent->CanDeleteChild();
  const bool group = dynamic_cast<TDataGroup*>(object) != nullptr;
  // Elements and groups may go into a group or directly into the definition, while regions and
  // pasted nodes are accepted by a group alone.
  s.addElement = s.addGroup = group || dynamic_cast<TDefinition*>(object) != nullptr;
  s.itemTerms = dynamic_cast<TDataItem*>(object) != nullptr;
  s.addRegion = group;
  s.cut = parent && parent->CanCutChild();
  // Both halves are needed: a node waiting from an earlier cut, and a group under the cursor to
  // receive it.
  s.paste = holdsCut && group;
  const bool codes = dynamic_cast<TReferenceSectionData*>(object) != nullptr;
  s.copyCodes = codes;
  // Only the presence of clipboard text is tested here, not whether it holds codes.
  s.pasteCodes = codes && clipboardText;
  return s;
}

// Null until a form has been shown, and again once the form shown last is destroyed, so callers
// have to test it.
TfrmArchetypeEdit* MainEditorForm() { return g_mainForm; }

const char* TfrmArchetypeEdit::OpenFilter() { return kOpenFilter; }

// A null prompt is replaced by the Qt one, and a null store makes Store() ask the framework
// instead, so a caller can supply its own dialogs, files and settings. files is used without a
// test and must not be null.
TfrmArchetypeEdit::TfrmArchetypeEdit(std::unique_ptr<IEditorPrompt> prompt, std::unique_ptr<ICollectionFiles> files,
                                     Ref<IebStore> store, QWidget* parent)
    : QMainWindow(parent), prompt_(std::move(prompt)), files_(std::move(files)), store_(std::move(store)) {
  if (!prompt_) prompt_ = std::make_unique<TQtEditorPrompt>(this);
  // Needed before CreateLayout, because the inspector's editors are given a context that reaches
  // prompt_ and services_.
  services_ = CreateEditorServices();
  setObjectName(kFormName);
  setWindowTitle(kTitle);
  resize(1350, 690);
  if (QScreen* s = QGuiApplication::primaryScreen()) {
    const QRect a = s->availableGeometry();
    // Centres the window in the area left free by panels and docks. On a free area of 1920 by 1080
    // at the origin, 1350 by 690 gives x = 285 and y = 195. A stored placement may override this
    // below.
    move(a.x() + (a.width() - width()) / 2, a.y() + (a.height() - height()) / 2);
  }
  // The order matters: CreateMenus looks up the actions in actions_ and adds the node keys to the
  // tree, so both calls before it must have run.
  CreateActions();
  CreateLayout();
  CreateMenus();
  // QMainWindow makes the status bar on the first call, and the actions' status tips appear there.
  statusBar();
  try {
    if (Ref<IebStore> st = Store()) {
      TebReadLock<IebStore> lock(*st);
      TPlacedWindow placed(*this);
      st->GetFormStorage()->RestoreFormPlacement(placed);
    }
  } catch (const std::exception&) {
    // Without settings the window keeps its design size.
  }
  // A placement stored at another screen size or scale stays reachable.
  KeepOnScreen(*this);
  // Comes after the placement is restored, because the inspector's share is worked out from the
  // window's current width.
  RestoreLayout();
  UpdateActions();
  try {
    // Each of the three objects is built on the one before it, so the order is fixed. When one
    // throws, the later pointers stay empty and the editor opens without the upgrade check.
    upgradeLauncher_ = std::make_unique<TQtProcessLauncher>();
    upgradeHost_ = std::make_unique<TQtUpgradeHost>(*upgradeLauncher_, kTitle);
    upgradeManager_ = std::make_unique<TUpgradeManager>(*upgradeHost_);
    upgradeManager_->CheckOnlyWhenAlreadyLoggedIn = true;
    upgradeManager_->SetEnabled(true);
    upgradeManager_->SetInitialWaitSecs(10);
    upgradeManager_->LoginNotNeeded = false;
    upgradeManager_->ServerToContact = daDOZ_A;
  } catch (const std::exception&) {
    // Without settings there is nothing to check with.
  }
}

// Qt deletes child widgets and models in the base class destructor, after this class's members,
// collection_ among them, are gone. Emptying the views first keeps them from holding pointers into
// a collection that may already be released.
TfrmArchetypeEdit::~TfrmArchetypeEdit() {
  if (g_mainForm == this) g_mainForm = nullptr;
  JvInspector1_->SetObject(nullptr);
  ontologyModel_->SetTable(nullptr);
  treeModel_->SetCollection({});
}

// A store given to the constructor takes precedence over the framework's. Callers test the result
// for null before they lock it.
Ref<IebStore> TfrmArchetypeEdit::Store() const {
  if (store_) return store_;
  return GetFramework()->GetStore();
}

// Qt does not support exceptions leaving a slot, so work started by a signal goes through here.
// EAbort ends the action silently, as a cancelled step should, and a std::exception is shown to
// the user. Anything of another type passes on.
template <class F>
void TfrmArchetypeEdit::Guarded(F&& action) {
  try {
    action();
  } catch (const EAbort&) {
  } catch (const std::exception& e) {
    prompt_->Message(TPromptKind::pkError, e.what());
  }
}

void TfrmArchetypeEdit::CreateActions() {
  for (const TActionSpec& spec : kActions) {
    // The form is the parent and owns the action; actions_ holds plain pointers to it.
    auto* a = new QAction(spec.caption, this);
    a->setObjectName(spec.name);
    // With no hint the tool tip is left alone, and Qt then derives it from the caption.
    if (*spec.hint) {
      a->setToolTip(spec.hint);
      a->setStatusTip(spec.hint);
    }
    actions_[spec.name] = a;
  }
  // No action folds the tree away under the user.
  auto on = [this](const char* name, auto fn) {
    // Guarded is the outer layer, so an exception from the action also skips the second walk in
    // KeepingExpansion and ends as a message. The handler gets the form as an argument, which lets
    // the lambdas below do without captures.
    connect(actions_.at(name), &QAction::triggered, this,
            [this, fn] { Guarded([this, fn] { KeepingExpansion([this, fn] { fn(this); }); }); });
  };
  // Goes through closeEvent, so leaving by the menu asks about unsaved changes just as the
  // window's close button does.
  on("actExit", [](TfrmArchetypeEdit* f) { f->close(); });
  on("actOpen", [](TfrmArchetypeEdit* f) { f->Open(); });
  on("actSaveToFile", [](TfrmArchetypeEdit* f) { f->Save(); });
  on("actSaveAs", [](TfrmArchetypeEdit* f) { f->SaveAs(); });
  on("actClear", [](TfrmArchetypeEdit* f) { f->Clear(); });
  on("actNewArchetype", [](TfrmArchetypeEdit* f) { f->NewArchetype(); });
  on("actMoveUP", [](TfrmArchetypeEdit* f) { f->MoveUp(); });
  on("actMoveDown", [](TfrmArchetypeEdit* f) { f->MoveDown(); });
  // The one handler here that needs nothing from the form: the configuration editor belongs to the
  // framework.
  on("actEditConfig", [](TfrmArchetypeEdit*) { GetFramework()->GetEditConfig()->Show(); });
  on("actNewChild", [](TfrmArchetypeEdit* f) { f->NewChild(); });
  on("actDelete", [](TfrmArchetypeEdit* f) { f->DeleteNode(); });
  on("actNodeCut", [](TfrmArchetypeEdit* f) { f->CutNode(); });
  on("actNodePaste", [](TfrmArchetypeEdit* f) { f->PasteNode(); });
  on("actAddElement", [](TfrmArchetypeEdit* f) { f->AddElement(); });
  on("actAddGroup", [](TfrmArchetypeEdit* f) { f->AddGroup(); });
  on("actAssignLocalCode", [](TfrmArchetypeEdit* f) { f->AssignLocalCode(); });
  on("actAddSnomedTerm", [](TfrmArchetypeEdit* f) { f->AddSnomedTerm(); });
  on("actAddLocalTerm", [](TfrmArchetypeEdit* f) { f->AddLocalTerm(); });
  on("actAddRegion", [](TfrmArchetypeEdit* f) { f->AddRegion(); });
  on("actCopyCodes", [](TfrmArchetypeEdit* f) { f->CopyCodes(); });
  on("actPasteCodes", [](TfrmArchetypeEdit* f) { f->PasteCodes(); });
  on("actAddARchetype", [](TfrmArchetypeEdit* f) { f->AddArchetype(); });
  on("actAddArchetypesFromFile", [](TfrmArchetypeEdit* f) { f->AddArchetypesFromFile(); });
  on("actDeleteArchetype", [](TfrmArchetypeEdit* f) { f->DeleteArchetype(); });
  on("actOnlineRepository", [](TfrmArchetypeEdit* f) { f->SaveToOnlineRepository(); });
  on("actDeleteTemplate", [](TfrmArchetypeEdit* f) { f->DeleteTemplateFromRepository(); });
  on("actEnterLabOrder", [](TfrmArchetypeEdit* f) { f->EnterLabOrder(); });
  // The registration request goes to the clipboard, for the user to send.
  on("actvalueset", [](TfrmArchetypeEdit* f) { f->services_->EditValueSets(); });
  // Without a request the clipboard keeps what it had. Setting the text also raises dataChanged,
  // which updates the action states.
  on("actPracticeRegistration", [](TfrmArchetypeEdit* f) {
    if (const std::optional<std::string> request = f->services_->RegisterPractice())
      QGuiApplication::clipboard()->setText(ToQString(*request));
  });
  on("actPrintTree", [](TfrmArchetypeEdit* f) { f->PrintTreeOnDefaultPrinter(); });
  on("actVisualizeHL7", [](TfrmArchetypeEdit* f) { f->VisualizeHL7(); });
  on("actEHREdit", [](TfrmArchetypeEdit* f) { f->EditEHR(); });
  on("actTestLoadEHR", [](TfrmArchetypeEdit* f) { f->ReloadEHR(); });
  on("actReloadORU", [](TfrmArchetypeEdit* f) { f->ReloadORU(); });
  on("actTermEdit", [](TfrmArchetypeEdit* f) { f->EditTerms(); });
  on("actADLExport", [](TfrmArchetypeEdit* f) { f->ExportAsADL(); });
  on("actCreateHTML", [](TfrmArchetypeEdit* f) { f->CreateHTMLVersion(); });
  on("actPreview", [](TfrmArchetypeEdit* f) { f->Preview(); });
  on("actPreviewHTML", [](TfrmArchetypeEdit* f) { f->PreviewAsHTML(); });
  on("actSaveAsOrder", [](TfrmArchetypeEdit* f) { f->SaveAsOrderableItem(); });
  on("actV3TemplateImport", [](TfrmArchetypeEdit* f) { f->ImportV3Template(); });
  on("actConstraintsEdit", [](TfrmArchetypeEdit* f) { f->EditConstraints(); });
  on("actSelectPath", [](TfrmArchetypeEdit* f) { f->SelectArchetypePath(); });
  on("actModelData", [](TfrmArchetypeEdit* f) { f->LoadGelloModelData(); });
  on("actLoadHL7", [](TfrmArchetypeEdit* f) { f->LoadHL7File(); });
  on("actimportOpenEHR", [](TfrmArchetypeEdit* f) { f->ImportOpenEHRADL(); });
  on("actLoadFromcache", [](TfrmArchetypeEdit* f) { f->OpenFromCache(); });
  on("actAddExisting", [](TfrmArchetypeEdit* f) { f->AddExistingArchetype(); });
  on("actIndex", [](TfrmArchetypeEdit* f) { f->SaveArchetypeIndex(); });
  // The usual desktop keys. Ctrl+O stays with the hidden order entry.
  actions_.at("actSaveToFile")->setShortcuts(StandardKeys(QKeySequence::Save, "Ctrl+S"));
  actions_.at("actSaveAs")->setShortcuts(StandardKeys(QKeySequence::SaveAs, "Ctrl+Shift+S"));
  actions_.at("actExit")->setShortcuts(StandardKeys(QKeySequence::Quit, "Ctrl+Q"));
  actions_.at("actNodeCut")->setShortcuts(StandardKeys(QKeySequence::Cut, "Ctrl+X"));
  actions_.at("actCopyCodes")->setShortcuts(StandardKeys(QKeySequence::Copy, "Ctrl+C"));
  actions_.at("actNodePaste")->setShortcuts(StandardKeys(QKeySequence::Paste, "Ctrl+V"));
  actions_.at("actDelete")->setShortcuts(StandardKeys(QKeySequence::Delete, "Del"));
  actions_.at("actEnterLabOrder")->setShortcut(QKeySequence("Ctrl+O"));
  // The action is hidden, and hidden actions take no shortcut: the key
  // reaches it through a shortcut of the window's own.
  auto* order = new QShortcut(QKeySequence("Ctrl+O"), this);
  order->setObjectName("scEnterLabOrder");
  // The window's shortcut triggers the same action, so the order entry passes through the same
  // guard as a menu click would.
  connect(order, &QShortcut::activated, actions_.at("actEnterLabOrder"), &QAction::trigger);
}

// Returns null for an unknown name, unlike the at() lookups in this class, which throw.
QAction* TfrmArchetypeEdit::Action(const std::string& name) const {
  auto it = actions_.find(name);
  return it == actions_.end() ? nullptr : it->second;
}

void TfrmArchetypeEdit::CreateMenus() {
  // An empty string in the list stands for a separator, and the two casts let one helper fill both
  // menus and toolbars. Any other name must be a key of actions_.
  auto add = [this](QWidget* target, std::initializer_list<const char*> names) {
    for (const char* n : names) {
      if (!*n) {
        if (auto* m = qobject_cast<QMenu*>(target)) m->addSeparator();
        if (auto* t = qobject_cast<QToolBar*>(target)) t->addSeparator();
      } else {
        target->addAction(actions_.at(n));
      }
    }
  };
  QMenu* file = menuBar()->addMenu("&File");
  add(file, {"actOpen", "actV3TemplateImport", "actAddARchetype", "actAddArchetypesFromFile", "actNewArchetype",
             "actSaveToFile", "actSaveAs", "actVisualizeHL7", "actEditConfig", "actModelData", "actPrintTree", "",
             "actExit"});
  // The menu shows this action under its own caption.
  for (QAction* a : file->actions())
    if (a == actions_.at("actAddARchetype")) {
      auto* item = new QAction("&Load Archetype Collection", file);
      item->setObjectName("mnuLoadArchetypeCollection");
      connect(item, &QAction::triggered, a, &QAction::trigger);
      // Repeats each later change of the real action, since UpdateActions sets states only on the
      // entries of actions_. With item as the context the connection ends when the item is
      // deleted.
      connect(a, &QAction::changed, item, [item, a] {
        item->setEnabled(a->isEnabled());
        item->setVisible(a->isVisible());
      });
      item->setEnabled(a->isEnabled());
      // Inserting before removing keeps the place in the menu: the real action marks the spot
      // until the new item stands there.
      file->insertAction(a, item);
      file->removeAction(a);
      break;
    }
  QMenu* archetypes = menuBar()->addMenu("&Archetypes");
  add(archetypes, {"actimportOpenEHR", "actADLExport", "actLoadFromcache", "actAddExisting", "actIndex", "",
                   "actSaveAsOrder", "actBatterry", "actDeleteTemplate", "actOnlineRepository", "",
                   "actCreateHTML", "actImportHTMLExtras"});
  // What the toolbars alone would offer, in menus of their own: the
  // keyboard reaches every action, and a narrow window hides none.
  add(menuBar()->addMenu("&Edit"),
      {"actObservation", "actDeleteArchetype", "actClear", "", "actTermEdit", "actConstraintsEdit", "actFilterTerms",
       "actMultiEdit", "", "actAddSnomedTerm", "actAddLocalTerm", "actAssignLocalCode", "", "actMoveUP",
       "actMoveDown", "", "actSelectPath"});
  add(menuBar()->addMenu("&View"), {"actPreview", "actPreviewHTML", "actLoadHL7"});
  add(menuBar()->addMenu("&Tools"), {"actEnterLabOrder", "", "actEHREdit", "actReloadORU", "actTestLoadEHR",
                                     "actPracticeRegistration", "actTestControls", "actvalueset"});

  QToolBar* main = addToolBar("Main Toolbar");
  main->setObjectName("TBToolbar2");
  add(main, {"actExit", "", "actOpen", "actAddARchetype", "actDeleteArchetype", "actSaveToFile", "actClear", "",
             "actFilterTerms", "", "actNewArchetype", "actObservation", "", "actTermEdit", "actConstraintsEdit", "",
             "actPreview", "actLoadHL7", "actMultiEdit", "actPreviewHTML"});
  QToolBar* context = addToolBar("Context Toolbar");
  context->setObjectName("TBToolbar3");
  add(context, {"actAddSnomedTerm", "actAddLocalTerm", "actAssignLocalCode", "", "actMoveUP", "actMoveDown", "",
                "actSelectPath", "", "actEHREdit", "actReloadORU", "actTestLoadEHR", "actPracticeRegistration",
                "actTestControls", "actvalueset"});
  // Shortcuts of actions that are in no menu still work.
  addAction(actions_.at("actEnterLabOrder"));
  // The node keys act on the tree only: in the inspector or the grid, Del,
  // Cut, Copy and Paste edit the text being typed.
  for (const char* n : {"actNodeCut", "actCopyCodes", "actNodePaste", "actDelete"}) {
    QAction* a = actions_.at(n);
    // The key then works only while a widget holding the action, or a child of it, has the focus.
    // These four are in no menu of the menu bar and in no toolbar, so adding them to the tree is
    // what makes their keys work.
    a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    VST_->addAction(a);
  }

  // Filled once and reused for every node; UpdateActions, run just before the menu pops up,
  // decides which entries can be chosen.
  pmnuVST_ = new QMenu(this);
  pmnuVST_->setObjectName("pmnuVST");
  add(pmnuVST_, {"actNewChild", "actDelete", "actNodeCut", "actNodePaste", "actAssignLocalCode", "actMoveUP",
                 "actMoveDown", "actAddElement", "actAddGroup", "actAddSnomedTerm", "actAddLocalTerm", "actAddRegion",
                 "actCopyCodes", "actPasteCodes"});
}

void TfrmArchetypeEdit::CreateLayout() {
  splMain_ = new QSplitter(Qt::Vertical, this);
  splMain_->setObjectName("splMain");
  // Dragging the divider cannot squeeze either pane to nothing.
  splMain_->setChildrenCollapsible(false);

  splDefinition_ = new QSplitter(Qt::Horizontal, splMain_);
  splDefinition_->setObjectName("splDefinition");
  splDefinition_->setChildrenCollapsible(false);
  VST_ = new QTreeView(splDefinition_);
  VST_->setObjectName("VST");
  VST_->setHeaderHidden(true);
  VST_->setContextMenuPolicy(Qt::CustomContextMenu);
  treeModel_ = new TArchetypeTreeModel(this);
  VST_->setModel(treeModel_);
  JvInspector1_ = new TPropertyGrid(splDefinition_);
  JvInspector1_->setObjectName("JvInspector1");
  // Errors raised inside the inspector are reported through the form's own prompt, so a prompt
  // given to the constructor receives them too.
  JvInspector1_->SetErrorHandler([this](const QString& m) { prompt_->Message(TPromptKind::pkError, FromQString(m)); });
  // The return value tells the inspector whether the property was changed.
  JvInspector1_->SetDialogHandler([this](TObject& owner, const TPropertyInfo& info) { return EditListProperty(owner, info); });
  RegisterArchetypeEditors(*JvInspector1_, ItemContext());
  splDefinition_->addWidget(VST_);
  splDefinition_->addWidget(JvInspector1_);
  // With factors 0 and 1, extra width goes to the inspector and the tree keeps its size.
  splDefinition_->setStretchFactor(0, 0);
  splDefinition_->setStretchFactor(1, 1);

  auto* lower = new QWidget(splMain_);
  auto* layout = new QVBoxLayout(lower);
  layout->setContentsMargins(2, 2, 2, 2);
  // The label and the tabs share one line: the rows below get the room.
  auto* heading = new QHBoxLayout;
  heading->setContentsMargins(0, 0, 0, 0);
  auto* label = new QLabel("Ontology", lower);
  QFont bold = label->font();
  bold.setBold(true);
  label->setFont(bold);
  heading->addWidget(label);
  tcOntology_ = new QTabBar(lower);
  tcOntology_->setObjectName("tcOntology");
  tcOntology_->setExpanding(false);
  // The order of the tabs is a contract: SelectOntologyTable picks the table by tab index, 0 to 3.
  for (const char* t : {"Term Definitions", "Term Binding", "Constaint Definition", "Constraint Binding"})
    tcOntology_->addTab(t);
  heading->addWidget(tcOntology_);
  heading->addStretch(1);
  layout->addLayout(heading);
  ClientDataSetGrid1_ = new QTableView(lower);
  ClientDataSetGrid1_->setObjectName("ClientDataSetGrid1");
  // One line per term: long descriptions do not make rows tall.
  ClientDataSetGrid1_->setWordWrap(false);
  ClientDataSetGrid1_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  // One line of text plus 6 pixels, taken from the grid's own font so that the rows follow the
  // desktop's text size.
  ClientDataSetGrid1_->verticalHeader()->setDefaultSectionSize(ClientDataSetGrid1_->fontMetrics().height() + 6);
  ontologyModel_ = new TMemTableModel(this);
  // An edit in the grid has to mark the collection as changed just as one in the inspector does;
  // the table model itself knows nothing of the form.
  ontologyModel_->OnEdited = [this] { Changed(); };
  ontologyModel_->OnError = [this](const QString& m) { prompt_->Message(TPromptKind::pkError, FromQString(m)); };
  ontologyModel_->Validate = LocalCodeRefusal;
  ClientDataSetGrid1_->setModel(ontologyModel_);
  EditOnRequestOnly(*ClientDataSetGrid1_);
  ClientDataSetGrid1_->horizontalHeader()->setStretchLastSection(true);
  layout->addWidget(ClientDataSetGrid1_);
  splMain_->addWidget(splDefinition_);
  splMain_->addWidget(lower);
  setCentralWidget(splMain_);

  // Connected after setModel, because a view gets a new selection model with each model and a
  // connection to an older one would no longer report.
  connect(VST_->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { FocusChanged(); });
  // A click on the row that is already current raises no currentChanged. This connection still
  // refills an inspector that RefreshTree has emptied.
  connect(VST_, &QTreeView::clicked, this, [this] { FocusChanged(); });
  connect(VST_, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
    const QModelIndex current = VST_->currentIndex();
    // Fetched before the rows are rebuilt, as the old index may name nothing afterwards. IndexOf
    // finds the row again by object.
    TADLBase* focused = CurrentObject();
    if (current.isValid()) {
      KeepingExpansion([&] {
        treeModel_->Reinitialise(current.parent());
        VST_->setCurrentIndex(treeModel_->IndexOf(focused));
      });
    }
    // Must run before the popup, so that the entries show the states of the node just made
    // current.
    UpdateActions();
    pmnuVST_->popup(VST_->viewport()->mapToGlobal(pos));
  });
  // A changed property can alter the node's own rows, so the subtree is read again, not only the
  // title.
  connect(JvInspector1_, &TPropertyGrid::PropertyChanged, this, [this] { NodeEdited(); });
  connect(tcOntology_, &QTabBar::currentChanged, this, [this] { SelectOntologyTable(); });
  // Whether codes can be pasted depends on clipboard text, which other programs change as well.
  connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, [this] { UpdateActions(); });
}

void TfrmArchetypeEdit::RestoreLayout() {
  // These values stay in force when there is no store, and a read that throws leaves the remaining
  // ones as they are here.
  int percent = 75, divider = 100, position = 530;
  try {
    if (Ref<IebStore> st = Store()) {
      TebReadLock<IebStore> lock(*st);
      Ref<iebUserStorage> user = st->GetUserStorage();
      percent = user->ReadInteger("SplitterMain", "Percent", 75);
      // No stored width: the names decide (an old default would cut them).
      divider = user->ValueExists("Inspector", "Divider") ? user->ReadInteger("Inspector", "Divider", 100) : -1;
      position = user->ReadInteger("Definition", "Splitter", 530);
    }
  } catch (const std::exception&) {
  }
  // The limits keep both panes usable whatever was stored: 95 becomes 80 and 5 becomes 20.
  percent = std::clamp(percent, 20, 80);
  // Space the window gains or loses is shared in the same proportion.
  splMain_->setStretchFactor(0, percent);
  splMain_->setStretchFactor(1, 100 - percent);
  // QSplitter spreads the sizes over the space it has, so only the ratio counts: 75 gives 750 to
  // 250.
  splMain_->setSizes({percent * 10, (100 - percent) * 10});
  if (divider < 0) {
    JvInspector1_->SetDividerToNames();
  } else {
    JvInspector1_->SetDivider(std::max(divider, 10));
  }
  position = std::max(position, 20);
  // At a width of 1350 and a position of 530 the inspector gets 820. In a narrow window it is
  // still given 100.
  splDefinition_->setSizes({position, std::max(width() - position, 100)});
}

// Writes the counterpart of what RestoreLayout reads, under the same keys. It must run while the
// inspector still shows its node, which is why closeEvent calls it before emptying the views.
void TfrmArchetypeEdit::SaveLayout() {
  const QList<int> main = splMain_->sizes();
  const int total = main.size() == 2 ? main[0] + main[1] : 0;
  // Heights of 420 and 140 give 42000 / 560 = 75. A total of 0, as before any layout, would divide
  // by zero and falls back to 75. The limits are those RestoreLayout applies.
  const int percent = total > 0 ? std::clamp(main[0] * 100 / total, 20, 80) : 75;
  const QList<int> def = splDefinition_->sizes();
  Ref<IebStore> st = Store();
  if (!st) return;
  // Takes its own write lock, so the caller has to release one it holds first, as closeEvent does.
  TebWriteLock<IebStore> lock(*st);
  Ref<iebUserStorage> user = st->GetUserStorage();
  user->WriteInteger("SplitterMain", "Percent", percent);
  // A width that follows the names means something only while names are
  // shown: an empty inspector's would cut every name at the next start.
  if (!JvInspector1_->DividerFollowsNames() || JvInspector1_->Model()->rowCount() > 0)
    user->WriteInteger("Inspector", "Divider", JvInspector1_->Divider());
  if (!def.isEmpty()) user->WriteInteger("Definition", "Splitter", def[0]);
}

void TfrmArchetypeEdit::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  g_mainForm = this;
}

void TfrmArchetypeEdit::paintEvent(QPaintEvent* event) {
  QMainWindow::paintEvent(event);
  // The file update starts the worker threads: after the first picture is
  // on the screen, so that the window does not wait for them.
  if (!painted_) {
    // Set before the timer starts, so that later paint events do not start the update again.
    painted_ = true;
    QTimer::singleShot(0, this, [] { UpdateFilesInBackground(); });
  }
}

// Replaces the collection without asking, so callers run ConfirmDiscard first. The file names are
// not touched: the callers set them afterwards and call UpdateTitle once more.
void TfrmArchetypeEdit::SetCollection(Ref<IArchetypeCollection> collection) {
  // The inspector points at an object of the old collection, and the assignment below may drop the
  // last reference to it.
  JvInspector1_->SetObject(nullptr);
  collection_ = std::move(collection);
  savedDigest_.clear();
  editedSinceDigest_ = false;
  // The state just loaded becomes the reference for IsModified. With no collection the digest
  // stays empty.
  if (collection_) TakeDigest();
  RefreshTree();
  UpdateTitle();
}

// Resets both measures of change at once. Call it only when the collection equals what is on disk,
// since edits made before it no longer count as unsaved.
void TfrmArchetypeEdit::TakeDigest() {
  savedDigest_ = collection_ ? files_->Digest(*collection_) : std::string();
  editedSinceDigest_ = false;
}

// Empties the inspector and the grid before the tree model changes, so neither shows an object the
// tree no longer has, then chooses the table for whatever node is current now.
void TfrmArchetypeEdit::RefreshTree() {
  JvInspector1_->SetObject(nullptr);
  ontologyModel_->SetTable(nullptr);
  treeModel_->SetCollection(collection_);
  SelectOntologyTable();
  UpdateActions();
}

void TfrmArchetypeEdit::ShowInInspector(TADLBase* object) { JvInspector1_->SetObject(object); }

TADLBase* TfrmArchetypeEdit::CurrentObject() const { return treeModel_->ObjectOf(VST_->currentIndex()); }

// Works from any node inside an archetype, not just from its top row. Null when no object is
// current.
TArchetype* TfrmArchetypeEdit::CurrentArchetype() const {
  TADLBase* o = CurrentObject();
  return o ? o->GetArchetype() : nullptr;
}

TADLBase* TfrmArchetypeEdit::ParentObject() const {
  const QModelIndex current = VST_->currentIndex();
  return current.isValid() ? treeModel_->ObjectOf(current.parent()) : nullptr;
}

// Computes the digest of the whole collection, so it is kept for closing, opening and clearing.
// Because it compares content, a value changed and then set back by hand counts as unmodified,
// even while the title still shows the mark.
bool TfrmArchetypeEdit::IsModified() const { return collection_ && files_->Digest(*collection_) != savedDigest_; }

void TfrmArchetypeEdit::FocusChanged() {
  UpdateActions();
  if (TADLBase* o = CurrentObject()) {
    ShowInInspector(o);
  } else {
    JvInspector1_->SetObject(nullptr);
  }
  SelectOntologyTable();
}

// Also called when only the tab or the node has changed. Each step on the way to a table may be
// null, and the grid is then left without one.
void TfrmArchetypeEdit::SelectOntologyTable() {
  TMemTable* table = nullptr;
  TArchetype* a = CurrentArchetype();
  if (TOntology* o = a ? a->GetOntology() : nullptr) {
    TTermDefinitionManager* terms = o->GetTerminologyDefinition();
    TConstraintDefinitionManager* constraints = o->GetConstraintDefinition();
    switch (tcOntology_->currentIndex()) {
      case 0:
        table = terms ? &terms->GetTermDefinitions() : nullptr;
        break;
      case 1:
        table = terms ? &terms->GetTermBindings() : nullptr;
        break;
      case 2:
        table = constraints ? &constraints->GetConstraintDefinitions() : nullptr;
        break;
      case 3:
        table = constraints ? &constraints->GetConstraintBindings() : nullptr;
        break;
      default:
        break;
    }
  }
  // The tables belong to the archetype's ontology and are compared by address. Moving between
  // nodes of one archetype finds the same table, which is then only refreshed if it changed
  // instead of being set anew.
  if (table != ontologyModel_->Table()) {
    ontologyModel_->SetTable(table);
  } else {
    ontologyModel_->RefreshIfChanged();
  }
}

// Hands out functions, not values: the editors are registered once in CreateLayout but must see
// the archetype, model and collection current at the moment of use.
TInspectorItemContext TfrmArchetypeEdit::ItemContext() {
  return {[this] { return CurrentArchetype(); }, [this]() -> IEditorPrompt& { return *prompt_; },
          [this]() -> IEditorServices& { return *services_; }, [this] { return model_; },
          [this] { return collection_; }};
}

// Three handlers are tried in order. An empty optional from EditArchetypeList means that the
// property is not one of its own, whereas false means that it was handled without a change. What
// remains is edited as plain lines.
bool TfrmArchetypeEdit::EditListProperty(TObject& owner, const TPropertyInfo& info) {
  if (std::optional<bool> changed = EditArchetypeList(owner, info, ItemContext())) return *changed;
  // The subscriptions are a list edited in place; its published text takes
  // no writes.
  if (auto* element = dynamic_cast<TDataElement*>(&owner); element && info.name == "SubscribeTo") {
    TADLStrings& list = element->GetSubscribeTo();
    QString text = ToQString(list.GetText());
    // The dialog works on lines parted by a single line feed, so the carriage returns of the
    // stored text are taken out first.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // Cancelling returns before SetText, so the list stays as it was.
    if (!EditLinesDialog(this, ToQString(info.name), text, false)) return false;
    list.SetText(FromQString(text));
    return true;
  }
  return JvInspector1_->EditAsLines(owner, info);
}

// Reads the current node's rows again, because a property may have altered its text or children,
// and then marks the collection as changed.
void TfrmArchetypeEdit::NodeEdited() {
  const QModelIndex current = VST_->currentIndex();
  if (current.isValid()) KeepingExpansion([&] { treeModel_->Reinitialise(current); });
  Changed();
}

// Runs a change that may rebuild rows and opens the same branches again afterwards. Nodes are
// remembered by object address, because model indexes do not outlive a rebuild. An object the
// change removed is simply not met on the second walk, and a branch open below a closed node is
// not recorded.
void TfrmArchetypeEdit::KeepingExpansion(const std::function<void()>& change) {
  // Only the rows under expanded nodes are walked: they are made already.
  auto walk = [this](const std::function<bool(const QModelIndex&)>& visit) {
    // The invalid index stands for the invisible root. A stack takes the place of recursion, and
    // visit decides whether the rows below a node are looked at.
    std::vector<QModelIndex> pending{QModelIndex()};
    while (!pending.empty()) {
      const QModelIndex parent = pending.back();
      pending.pop_back();
      const int rows = treeModel_->rowCount(parent);
      for (int r = 0; r < rows; ++r) {
        const QModelIndex i = treeModel_->index(r, 0, parent);
        if (visit(i)) pending.push_back(i);
      }
    }
  };
  std::unordered_set<const TADLBase*> expanded;
  // Kept only for comparing addresses. The collection may be gone after the change, so this
  // pointer must not be followed.
  const IArchetypeCollection* before = treeModel_->Collection();
  walk([&](const QModelIndex& i) {
    if (!VST_->isExpanded(i)) return false;
    expanded.insert(treeModel_->ObjectOf(i));
    return true;
  });
  change();
  // Another collection shows other objects, whatever their addresses.
  if (expanded.empty() || treeModel_->Collection() != before) return;
  // Goes from the top down, so a node is opened before its children are looked at. When A and its
  // child B were open and C closed, A and B open again and C is left alone.
  walk([&](const QModelIndex& i) {
    if (!expanded.count(treeModel_->ObjectOf(i))) return false;
    VST_->expand(i);
    return true;
  });
}

// Has no effect for an object the tree does not know. The ancestors are opened first, since a row
// under a closed node could not be scrolled into view.
void TfrmArchetypeEdit::RevealNode(const TADLBase* object) {
  const QModelIndex at = treeModel_->IndexOf(object);
  if (!at.isValid()) return;
  for (QModelIndex up = at.parent(); up.isValid(); up = up.parent()) VST_->expand(up);
  VST_->setCurrentIndex(at);
  VST_->scrollTo(at);
  ShowFocused();
}

// Counts all descendants, not just direct children, and leaves the node itself out. A node with
// two children, one of which has a child of its own, gives 3, and the question ends "and the 3
// nodes below it?". Nothing is deleted here.
bool TfrmArchetypeEdit::ConfirmDelete(TADLBase& object) {
  int below = 0;
  std::vector<TADLBase*> pending{&object};
  while (!pending.empty()) {
    TADLBase* o = pending.back();
    pending.pop_back();
    const int n = o->GetChildCount();
    for (int i = 0; i < n; ++i)
      if (TADLBase* c = o->GetChild(i)) {
        ++below;
        pending.push_back(c);
      }
  }
  std::string text = "Delete \"" + object.GetDisplayText() + "\"";
  if (below > 0) text += " and the " + std::to_string(below) + (below == 1 ? " node" : " nodes") + " below it";
  // Nothing deleted comes back: No is the default answer.
  return prompt_->AskYesNoDefaultNo(TPromptKind::pkWarning, text + "?");
}

// Recomputes all states from scratch, so it can be called after any change of node, clipboard or
// collection and needs no knowledge of what changed.
void TfrmArchetypeEdit::UpdateActions() {
  const QModelIndex current = VST_->currentIndex();
  TADLBase* object = CurrentObject();
  const QString clip = QGuiApplication::clipboard()->text();
  const TNodeActionStates s =
      NodeActionStatesFor(object, ParentObject(), current.row(), cutNode_ != nullptr, !clip.isEmpty());
  // Lists only actions with a condition; a name missing here is limited by kBuilt alone. The keys
  // must match kActions, as a misspelt rule would be ignored silently.
  std::map<std::string, bool> enabled = {
      {"actMoveUP", s.moveUp},
      {"actMoveDown", s.moveDown},
      {"actNewChild", s.newChild},
      {"actDelete", s.deleteNode},
      {"actAddElement", s.addElement},
      {"actAddGroup", s.addGroup},
      {"actAddSnomedTerm", s.itemTerms},
      {"actAddLocalTerm", s.itemTerms},
      {"actAssignLocalCode", s.itemTerms},
      {"actAddRegion", s.addRegion},
      {"actNodeCut", s.cut},
      {"actNodePaste", s.paste},
      {"actCopyCodes", s.copyCodes},
      {"actPasteCodes", s.pasteCodes},
      {"actSaveToFile", collection_ != nullptr},
      {"actDeleteArchetype", dynamic_cast<TArchetype*>(object) != nullptr},
      {"actOnlineRepository", collection_ && collection_->GetCount() > 0},
      {"actTermEdit", collection_ != nullptr},
      {"actConstraintsEdit", CurrentArchetype() != nullptr},
      {"actPreview", CurrentArchetype() != nullptr},
      {"actCreateHTML", CurrentArchetype() != nullptr},
      {"actPreviewHTML", CurrentArchetype() != nullptr},
      {"actSelectPath", CurrentArchetype() != nullptr},
      {"actSaveAsOrder", CurrentArchetype() != nullptr},
  };
  for (auto& [name, action] : actions_) {
    const bool built = IsOneOf(name, std::begin(kBuilt), std::end(kBuilt));
    auto rule = enabled.find(name);
    // Both tests must pass: the action does its work in this form, and its rule, if it has one,
    // holds. "actBatterry" is not in kBuilt and stays disabled, while "actOpen" has no rule and is
    // always enabled.
    action->setEnabled(built && (rule == enabled.end() || rule->second));
    bool visible = !IsOneOf(name, std::begin(kHidden), std::end(kHidden));
    // The one action whose visibility depends on the node: it has no rule above and disappears
    // when no archetype is current.
    if (name == "actADLExport") visible = CurrentArchetype() != nullptr;
    action->setVisible(visible);
  }
  // A menu whose every entry is hidden is not offered at all: its key
  // would open an empty list.
  for (QAction* entry : menuBar()->actions()) {
    QMenu* menu = entry->menu();
    if (!menu) continue;
    const QList<QAction*> items = menu->actions();
    // Separators do not count as entries. In the Tools menu every action is listed in kHidden, so
    // that menu is not offered, though its actions keep their connections.
    entry->setVisible(std::any_of(items.begin(), items.end(), [](QAction* a) { return a->isVisible() && !a->isSeparator(); }));
  }
}

// True means that the caller may drop the collection: nothing changed, the user declined to save,
// or the save succeeded.
bool TfrmArchetypeEdit::ConfirmDiscard() {
  if (!IsModified()) return true;
  switch (prompt_->AskYesNoCancel(TPromptKind::pkWarning, "File has changed - Save file?")) {
    case TPromptAnswer::paYes:
      // A save that fails or is cancelled returns false and so stops the caller, which keeps the
      // unsaved data.
      return Save();
    case TPromptAnswer::paNo:
      return true;
    case TPromptAnswer::paCancel:
      break;
  }
  return false;
}

bool TfrmArchetypeEdit::Open() {
  const std::optional<std::string> chosen =
      prompt_->OpenFileName({"Open Archetype", kOpenFilter, "xml", ""});
  if (!chosen) return false;
  return OpenPath(*chosen);
}

// The type is checked before the question about unsaved changes, so a file that cannot be opened
// costs the user no decision. Loading errors other than those of ADL leave as exceptions for the
// caller's guard.
bool TfrmArchetypeEdit::OpenPath(const std::string& fileName) {
  const std::optional<std::string> chosen = fileName;
  const std::string ext = AsciiLower(fs::path(*chosen).extension().string());
  if (ext != ".adl" && ext != ".hl7" && ext != ".xml") {
    prompt_->Message(TPromptKind::pkWarning, "File needs to be of type \"adl\", \"hl7\" or \"xml\"");
    return false;
  }
  // A changed collection is not dropped without asking.
  if (!ConfirmDiscard()) return false;
  // Holding the reference keeps the busy cursor; it ends with the function on every way out,
  // exceptions included.
  Ref<IInterface> busy = HourglassCursor();
  // Filled completely before SetCollection, so a file that fails to load leaves the present
  // collection and its name in place.
  Ref<IArchetypeCollection> loaded;
  if (ext == ".adl") {
    try {
      loaded = files_->LoadAdl(*chosen);
    } catch (const EFormatNotAvailable&) {
      // Not a fault in the file: shown as it is.
      throw;
    } catch (const std::exception& e) {
      // The note about the version is added because a file in another ADL version tends to show up
      // as a syntax error.
      prompt_->Message(TPromptKind::pkError, std::string("ADL Syntax Error:") + e.what() + ADLVersionNote(*chosen));
      return false;
    }
  } else if (ext == ".hl7") {
    loaded = files_->LoadHL7(*chosen);
  } else {
    loaded = files_->LoadXml(*chosen);
  }
  SetCollection(loaded);
  // A collection read from another format has no file of its own until it
  // is saved: Save must not offer the file open before.
  if (ext == ".xml") {
    currentFileName_ = *chosen;
    sourceName_.clear();
  } else {
    currentFileName_.clear();
    // Used only for the title, as in "Untitled (from x.adl)".
    sourceName_ = fs::path(*chosen).filename().string();
  }
  // SetCollection has already written a title, but with the names of the collection open before.
  UpdateTitle();
  return true;
}

bool TfrmArchetypeEdit::Save() {
  if (!collection_) return false;
  // A collection with a file of its own is written there; only one without
  // asks for a name.
  if (currentFileName_.empty()) return SaveAs();
  return SaveUnder(currentFileName_);
}

bool TfrmArchetypeEdit::SaveAs() {
  if (!collection_) return false;
  const std::optional<std::string> chosen =
      prompt_->SaveFileName({"Save as HL7 Archetype", kSaveFilter, "xml", currentFileName_});
  if (!chosen) return false;
  return SaveUnder(*chosen);
}

// Shared by Save and SaveAs. Both questions come before anything is written, and a refusal or
// failure returns before the name and the digest change, so the collection still counts as
// unsaved.
bool TfrmArchetypeEdit::SaveUnder(const std::string& chosen) {
  // The name written, in the format that name asks for.
  const std::string final = FinalSaveName(chosen).string();
  std::error_code ec;
  // Writing to the collection's own file needs no question. The error_code overload keeps exists
  // from throwing, and a path that cannot be examined counts as not existing.
  if (final != currentFileName_ && fs::exists(final, ec) &&
      !prompt_->AskYesNo(TPromptKind::pkWarning, "File exists - overwrite?"))
    return false;
  if (IsHL7ArchetypeName(final) && !AcceptLosses(kHL7Format, HL7ArchetypeLosses(*collection_))) return false;
  try {
    Ref<IInterface> busy = HourglassCursor();
    // The text is made in full before SaveReplacing is entered, so an error in the conversion
    // throws before the replacement of the file begins.
    switch (SaveReplacing(final, files_->SaveToTextFor(*collection_, final))) {
      case TSaveReplaceResult::srDeleteFailed:
        prompt_->Message(TPromptKind::pkError, kSaveDeleteFailed);
        return false;
      case TSaveReplaceResult::srRenameFailed:
        prompt_->Message(TPromptKind::pkError, kSaveRenameFailed);
        return false;
      case TSaveReplaceResult::srReadOnly:
        prompt_->Message(TPromptKind::pkError, ReadOnlySaveMessage(final));
        return false;
      case TSaveReplaceResult::srSaved:
        break;
    }
  } catch (const std::exception& e) {
    // The writer's text names the file that could not be saved.
    prompt_->Message(TPromptKind::pkError, std::string("File save failed: ") + e.what());
    return false;
  }
  // From now on the form edits the file written: the title names it and the
  // next Save writes it.
  currentFileName_ = final;
  sourceName_.clear();
  // Only now does the content equal the file, so the reference for IsModified moves here.
  // AfterSave follows because the title reads both the new name and the cleared flag.
  TakeDigest();
  AfterSave();
  return true;
}

// Asks nothing when the format can hold everything. Otherwise No is the default, so a hasty key
// press does not write a file that lacks data.
bool TfrmArchetypeEdit::AcceptLosses(const std::string& format, const std::vector<std::string>& kinds) {
  return kinds.empty() || prompt_->AskYesNoDefaultNo(TPromptKind::pkWarning, LossQuestion(format, kinds));
}

void TfrmArchetypeEdit::AfterSave() {
  // Writing rebuilds the uses lists: their rows are read again.
  treeModel_->Resync();
  UpdateActions();
  UpdateTitle();
}

void TfrmArchetypeEdit::UpdateTitle() {
  if (!collection_) {
    setWindowTitle(kTitle);
    setWindowModified(false);
    return;
  }
  std::string name = currentFileName_.empty() ? "Untitled" : fs::path(currentFileName_).filename().string();
  if (currentFileName_.empty() && !sourceName_.empty()) name += " (from " + sourceName_ + ")";
  // Qt replaces "[*]" with the platform's mark while windowModified is set and removes it
  // otherwise. "a.xml" gives "a.xml[*] - Quorvane Template Editor". The title without a collection
  // has no such place, so the flag is cleared there.
  setWindowTitle(ToQString(name) + "[*] - " + kTitle);
  // The edits' flag, not the digest: an edit costs the same however large
  // the collection is. Closing and opening still compare the digest.
  setWindowModified(editedSinceDigest_);
}

// To be called after each edit, whatever view it came from. It sets the flag without computing a
// digest, which keeps typing quick in large collections.
void TfrmArchetypeEdit::Changed() {
  editedSinceDigest_ = true;
  UpdateActions();
  UpdateTitle();
}

// Returns false and leaves everything in place when the user cancels or a requested save does not
// happen.
bool TfrmArchetypeEdit::Clear() {
  if (!ConfirmDiscard()) return false;
  SetCollection({});
  currentFileName_.clear();
  sourceName_.clear();
  UpdateTitle();
  return true;
}

void TfrmArchetypeEdit::NewArchetype() {
  JvInspector1_->SetObject(nullptr);
  if (!collection_) collection_ = MakeRef<TArchetypeCollection>();
  const std::optional<std::string> id = prompt_->InputQuery("Specify Archetype ID", "ArchetypeID", "");
  if (!id) return;
  TArchetype* a = collection_->NewArchetype(*id);
  TDescription* d = a->GetDescription();
  d->SetRevision("1");
  a->SetArchetypeID(*id);
  d->GetSubmission()->SetNameSpaceID("Quorvane");
  d->SetxslVersion("0.9");
  d->SetVersion(1);
  d->GetSubmission()->SetDate(LocalNow());
  RefreshTree();
  // Set by hand, as RefreshTree leaves the flag alone. The digest is not taken, so IsModified goes
  // on comparing with the state last opened or saved.
  editedSinceDigest_ = true;
  UpdateTitle();
}

void TfrmArchetypeEdit::MoveUp() { MoveNode(-1); }
void TfrmArchetypeEdit::MoveDown() { MoveNode(+1); }

// Exchanges the node with its neighbour; delta is -1 for up and +1 for down. The range is checked
// again here, apart from the action states: with three children, row 2 moved down gives 3 and
// nothing happens.
void TfrmArchetypeEdit::MoveNode(int delta) {
  const QModelIndex current = VST_->currentIndex();
  TADLBase* parent = ParentObject();
  if (!current.isValid() || !parent) return;
  const int i = current.row();
  const int j = i + delta;
  if (j < 0 || j >= parent->GetChildCount()) return;
  // Fetched before the exchange, because afterwards the current row holds the neighbour.
  TADLBase* moved = CurrentObject();
  parent->ExchangeChildren(i, j);
  const QModelIndex parentIndex = current.parent();
  treeModel_->Reinitialise(parentIndex);
  // The moved item stays the current node in its new place.
  const QModelIndex now = treeModel_->IndexOf(moved);
  // Looks the node up by object first; row j under the same parent serves when that finds nothing.
  VST_->setCurrentIndex(now.isValid() ? now : treeModel_->index(j, 0, parentIndex));
  // Called directly, so that the inspector and the action states are renewed even if the view
  // reports no change of the current node.
  FocusChanged();
  Changed();
}

// The question about unsaved data comes first, then the layout is stored, and only then are the
// views emptied. Each step relies on the one before it having finished.
void TfrmArchetypeEdit::closeEvent(QCloseEvent* event) {
  // A second close event, after the first was accepted, neither asks again nor stores the layout
  // of the emptied inspector.
  if (closing_) {
    event->accept();
    return;
  }
  bool keep = false;
  Guarded([&] { keep = !ConfirmDiscard(); });
  if (keep) {
    // A save that did not happen keeps the window and the data.
    event->ignore();
    return;
  }
  closing_ = true;
  // The layout is stored as the user saw it, before the inspector empties.
  try {
    if (Ref<IebStore> st = Store()) {
      {
        // The inner block releases this lock before SaveLayout takes one of its own on the same
        // store.
        TebWriteLock<IebStore> lock(*st);
        TPlacedWindow placed(*this);
        st->GetFormStorage()->SaveFormPlacement(placed);
      }
      SaveLayout();
    }
  } catch (const std::exception&) {
    // Settings that cannot be written do not keep the window open.
  }
  // The form object may live on after the window closes, so its views let go of the collection
  // here and not only in the destructor.
  JvInspector1_->SetObject(nullptr);
  ontologyModel_->SetTable(nullptr);
  treeModel_->SetCollection({});
  event->accept();
}

}  // namespace qv
