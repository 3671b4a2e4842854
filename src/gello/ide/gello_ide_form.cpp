/*
 * Runs the window in which GELLO rules are edited, compiled, stepped and saved. Each editor tab
 * has a TModuleInfo, found in infos_ by its page widget, with the file name, program, MLM list and
 * the compiled and debugging flags; commands work on the active tab's record. Compile turns the
 * text into a program, RunProgram executes it, and ShowResults reads the environment of the one
 * GELLO parser that the tabs share. Switching tabs clears the compiled flag, so the next fresh run
 * parses that tab's text. Parse errors and completion words come back through callbacks.
 */
#include "gello/ide/gello_ide_form.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QScreen>
#include <QSplitter>
#include <QStatusBar>
#include <QStyle>
#include <QTabWidget>
#include <QToolBar>
#include <QTreeView>
#include <filesystem>

#include "config/upgrade_manager.h"
#include "config_ui/upgrade/upgrade_prompt.h"
#include "framework/framework.h"
#include "framework/ui/placed_window.h"
#include "gello/ide/gello_archetype_text.h"
#include "gello/ide/gello_explorers.h"
#include "gello/ide/gello_memo.h"
#include "gello/ide/gello_mlm_details.h"
#include "gello/ide/gello_samples.h"
#include "gello/ide/gello_splash.h"
#include "gello/ide/gello_styler.h"
#include "gello/ide/status_client.h"
#include "gello/lang/gello_code_generator.h"
#include "gello/values/gello_globals.h"
#include "gello/values/gello_registry.h"
#include "platform/sys_exceptions.h"
#include "platform/text_case.h"
#include "platform/ui/qt_process_launcher.h"
#include "platform/ui/qt_text.h"
#include "util/string_buffer.h"
#include "util/string_utils.h"
#include "util/utf8_text.h"
#include "xml/xml_doc.h"

namespace qv {
namespace {

// The editor's text of a file's text: each line end, CR LF, LF or a lone
// CR, one line break. Taken one at a time, a lone CR before a CR LF stays
// a line of its own (replacing CR LF first would join the two), so that
// the text saved is the text read.
QString EditorLines(std::string_view text) {
  // As an example, "a", CR, CR LF, "b" becomes "a", two LF, "b". The result is at most as long as
  // the input, so one reservation is enough.
  std::string lines;
  lines.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\r') {
      lines += text[i];
      continue;
    }
    lines += '\n';
    // The LF of a pair is skipped, as its break was already written for the CR.
    if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
  }
  return ToQString(lines);
}


// Numbers new tabs across every IDE window of the process.
int g_tabCounter = 0;

// The status channel that carries the parser's completion words; NewStatusText drops texts of
// other channels.
constexpr int kCompletionChannel = 25;

// The result includes the dot: "rule.mlm" gives ".MLM", and a name without an extension gives an
// empty string.
std::string UpperExtension(const std::string& path) {
  return AsciiUpper(std::filesystem::path(path).extension().string());
}

std::string WithoutFolder(const std::string& path) { return std::filesystem::path(path).filename().string(); }

}  // namespace

// ---- TModuleInfo

TModuleInfo::TModuleInfo() : FProgram(new TGelloProgram) {}

TModuleInfo::~TModuleInfo() {
  if (FProgram) FProgram->Clear();
}

// Either sign is enough: the flag covers changes that leave no undo step, such as a loaded sample,
// and the undo list covers typing.
bool TModuleInfo::IsModified() const { return FModified || (FMemo && !FMemo->IsUndoListEmpty()); }

void TModuleInfo::SetModified(bool value) {
  FModified = value;
  // The undo list goes with the flag, or IsModified would still answer true. The price is that a
  // save cannot be undone past.
  if (!value && FMemo) FMemo->ClearUndoList();
}

// ---- the window

TfrmGelloIDE::TfrmGelloIDE(std::unique_ptr<IGelloIDEPrompt> prompt, Ref<IebStore> store, QWidget* parent)
    : QMainWindow(parent), prompt_(std::move(prompt)), store_(std::move(store)) {
  if (!prompt_) prompt_ = std::make_unique<TQtGelloIDEPrompt>(this);
  if (!store_) {
    try {
      store_ = GetFramework()->GetStore();
    } catch (const std::exception&) {
      // Without settings the window keeps its design placement.
    }
  }
  setObjectName("frmGelloIDE");
  setWindowTitle("Quorvane Gello");
  resize(1135, 750);
  // Centres the window in the screen's free area: at 1920 wide, starting at 0, x is (1920 - 1135)
  // / 2 = 392. This is only a default, as RestorePlacement runs later.
  if (QScreen* s = QGuiApplication::primaryScreen()) {
    const QRect a = s->availableGeometry();
    move(a.x() + (a.width() - width()) / 2, a.y() + (a.height() - height()) / 2);
  }
  statusClient_ = new TGelloStatusClient(this);
  // Wired here but switched on only in showEvent, once the widgets that receive the texts exist.
  statusClient_->OnNewStatusText = [this](const std::string& text, int channel) { NewStatusText(text, channel); };
  // The order matters: CreateMenus looks up actions by name and attaches the context menu to
  // lbResults_, so both the actions and the layout must be there first.
  CreateActions();
  CreateLayout();
  CreateMenus();

  // 1. placement
  RestorePlacement(store_, *this);
  // 3. the parsers, each reporting its errors here
  FGelloParser = NewGelloParserObject();
  // One handler serves all the parsers. It holds a plain pointer to the window, so no parser may
  // report through it after the window is gone.
  auto onError = [this](const std::string& text, int32_t line, int32_t, int32_t offset) {
    ShowParseError(text, line, offset);
  };
  FGelloParser->SetOnParseError(onError);
  FOCLParser = NewOCLV20Parser();
  FOCLParser->SetOnParseError(onError);
  try {
    FSnomedParser = CreateSnomedCTParser();
    if (Ref<IParser> p = Supports<IParser>(FSnomedParser)) p->SetOnParseError(onError);
  } catch (const std::exception&) {
    // No SNOMED CT expression parser in this build: "Snomed CT" chooses nothing to parse with.
  }
  FCurrentParser = FGelloParser;
  // 4. and 5. the first tab with its editor and the styler
  FStyler = new TAdvGelloMemoStyler(this);
  auto* memo = new TGelloMemo;
  memo->setObjectName("AdvMemo1");
  memo->StartWithEmptyLine();
  memo->SetStyler(FStyler);
  ConnectMemo(memo);
  auto info = std::make_unique<TModuleInfo>();
  // infos_ owns the record and the tab control owns the editor. The record is keyed by the
  // editor's address, so the two have to be added and removed together.
  info->FMemo = memo;
  infos_[memo] = std::move(info);
  editorTabs_->addTab(memo, "New file " + QString::number(++g_tabCounter));
  // Tab goes from the editor's tabs into the editor, then to the pages below.
  QWidget::setTabOrder(editorTabs_->tabBar(), memo);
  // Connected after the first tab is in, so ActiveTabChanged does not run while the window is
  // still being built.
  connect(editorTabs_, &QTabWidget::currentChanged, this, [this](int index) { ActiveTabChanged(index); });
  try {
    upgradeLauncher_ = std::make_unique<TQtProcessLauncher>();
    upgradeHost_ = std::make_unique<TQtUpgradeHost>(*upgradeLauncher_);
    upgradeManager_ = std::make_unique<TUpgradeManager>(*upgradeHost_);
    upgradeManager_->CheckOnlyWhenAlreadyLoggedIn = false;
    upgradeManager_->SetEnabled(true);
    upgradeManager_->SetInitialWaitSecs(10);
    upgradeManager_->LoginNotNeeded = true;
    upgradeManager_->ServerToContact = daDOZ_A;
  } catch (const std::exception&) {
    // Without settings there is nothing to check with.
  }
}

TfrmGelloIDE::~TfrmGelloIDE() {
  // Stopped first, so that no status text reaches the window while it is being taken down.
  statusClient_->SetActive(false);
  if (TModuleInfo* info = ActiveInfo()) info->FMLMList.reset();
  FCurrentParser.reset();
  FGelloParser.reset();
  FOCLParser.reset();
  FSnomedParser.reset();
  // Done here, while the window still has its geometry to save.
  SavePlacement(store_, *this);
  // The tabs' editors die with the window; their programs are emptied first.
  infos_.clear();
}

// Opens a window on the given rule, runs it once, waits in ShowModal and copies the edited text
// back only if the embedded tab still counts as modified. The result tells whether text was
// replaced. When the user refuses the changes on closing, closeEvent clears the modified state,
// and text stays as it was.
bool TfrmGelloIDE::EditEmbeddedGello(std::string& text, const Ref<IOCLModel>& model,
                                     std::unique_ptr<IGelloIDEPrompt> prompt, Ref<IebStore> store,
                                     const Ref<IOCLSequence>& parameters) {
  // Kept as a plain pointer because ownership moves into the window on the next line; without a
  // given prompt the window's own default is used.
  IGelloIDEPrompt* shown = prompt.get();
  auto window = std::make_unique<TfrmGelloIDE>(std::move(prompt), std::move(store));
  if (!shown) shown = window->prompt_.get();
  TModuleInfo* info = window->ActiveInfo();
  info->FEmbedded = true;
  info->FFileName = "[embedded_gello]";
  window->editorTabs_->setTabText(window->editorTabs_->currentIndex(), "[Embedded GELLO]");
  // The rule goes back through text and not to a file. ActiveTabChanged applies the same setting
  // whenever the user moves between tabs.
  window->Action("actSave")->setEnabled(false);
  info->FMemo->setPlainText(ToQString(text));
  // Model and parameters must be in place before Run, which compiles with them.
  window->FModel = model;
  window->FGelloParser->SetParameters(parameters);
  window->Run();
  shown->ShowModal(*window);
  bool changed = false;
  // All records are searched, because the embedded tab need not be the active one: ShowResults may
  // have opened a tab for generated declarations.
  for (auto& [page, i] : window->infos_)
    if (i->FEmbedded && i->IsModified()) {
      std::string edited = FromQString(i->FMemo->toPlainText());
      text.clear();
      // The editor separates lines with LF, while the rule is handed back with CR LF: "a", LF, "b"
      // becomes "a", CR LF, "b".
      for (char c : edited) {
        if (c == '\n') text += '\r';
        text += c;
      }
      changed = true;
    }
  return changed;
}

// An unknown name gives null here, whereas the menus use at(), which raises.
QAction* TfrmGelloIDE::Action(const QString& name) const {
  auto it = actions_.find(name);
  return it == actions_.end() ? nullptr : it->second;
}

QString TfrmGelloIDE::StatusText() const { return pnlError_->text(); }

// Null for a page without a record, and also for the null page that an empty tab control or an
// index out of range yields.
TModuleInfo* TfrmGelloIDE::InfoOf(QWidget* page) const {
  auto it = infos_.find(page);
  return it == infos_.end() ? nullptr : it->second.get();
}

TModuleInfo* TfrmGelloIDE::ActiveInfo() const { return InfoOf(editorTabs_->currentWidget()); }
TModuleInfo* TfrmGelloIDE::InfoAt(int index) const { return InfoOf(editorTabs_->widget(index)); }
TGelloMemo* TfrmGelloIDE::ActiveMemo() const {
  TModuleInfo* i = ActiveInfo();
  return i ? i->FMemo : nullptr;
}

// Taken from the GELLO parser whichever language is chosen, so every tab sees the same variables
// and result.
Ref<IGello> TfrmGelloIDE::Environment() const { return FGelloParser->GetGelloYacc()->GetEnvironment(); }

// Joins the lines with CR LF and puts none after the last, unlike the plain save, which ends every
// line with one. It needs an active editor.
std::string TfrmGelloIDE::EditorText() const {
  std::string text;
  TGelloMemo* memo = ActiveMemo();
  for (int i = 0, n = memo->LineCount(); i < n; ++i) {
    if (i) text += "\r\n";
    text += FromQString(memo->LineText(i));
  }
  return text;
}

// Only the first module of a list is edited. Null means the active tab is not in MLM mode or its
// list is empty.
TMLM* TfrmGelloIDE::Module() const {
  TModuleInfo* info = ActiveInfo();
  return info && info->FMLMList && info->FMLMList->Count() > 0 ? info->FMLMList->GetMLM(0) : nullptr;
}

// ---- building the window

void TfrmGelloIDE::CreateActions() {
  // Registers the action under its name for Action and the menus. SP_CustomBase serves as "no
  // icon".
  auto make = [this](const char* name, const QString& caption, const QString& hint = {},
                     QKeySequence key = {}, QStyle::StandardPixmap icon = QStyle::SP_CustomBase) {
    auto* a = new QAction(caption, this);
    a->setObjectName(name);
    if (!hint.isEmpty()) a->setToolTip(hint);
    if (!key.isEmpty()) a->setShortcut(key);
    if (icon != QStyle::SP_CustomBase) a->setIcon(style()->standardIcon(icon));
    actions_[name] = a;
    // Adding it to the window makes its shortcut work even when no menu shows the action, as with
    // Toggle Breakpoint on F5.
    addAction(a);
    return a;
  };
  auto on = [this](QAction* a, std::function<void()> work) {
    // The work runs inside Guard, because an exception must not travel through Qt's signal
    // delivery.
    connect(a, &QAction::triggered, this, [this, work] { Guard(work); });
  };
  on(make("actLoadArchetype", "Open Archetype..."), [this] { OpenArchetype(); });
  on(make("actLoad", "Open...", "Load", {}, QStyle::SP_DialogOpenButton), [this] {
    TIDEFileDialog d{"Open Gello Source", "Gello files (*.gello)|*.gello|MLM files (*.mlm)|*.mlm", ".gello", ""};
    if (auto f = prompt_->OpenFile(d)) LoadFile(*f);
  });
  on(make("actLoadHL7Data", "Load HL7 data..."), [this] { LoadHL7Data(); });
  on(make("actSave", "Save", "Save", {}, QStyle::SP_DialogSaveButton), [this] {
    // Tested here as well as through the disabled action, so an embedded rule is not written to a
    // file by this command.
    if (TModuleInfo* i = ActiveInfo(); i && !i->FEmbedded) SaveFile(false);
  });
  on(make("actSaveAs", "Save as...", "Save as", {}, QStyle::SP_DriveFDIcon), [this] { SaveFile(true); });
  on(make("actSaveResults", "Save Results"), [this] { SaveResults(false); });
  on(make("actConfigEdit", "Edit Config", {}, QKeySequence("Ctrl+S")),
     [] { GetFramework()->GetEditConfig()->Show(); });
  on(make("actExit", "E&xit", "Quit", {}, QStyle::SP_DialogCloseButton), [this] { close(); });
  on(make("actRun", "Run", "Run", QKeySequence(Qt::Key_F9), QStyle::SP_MediaPlay), [this] { Run(); });
  on(make("actStep", "Step", "Step", QKeySequence(Qt::Key_F7), QStyle::SP_MediaSeekForward), [this] { Step(); });
  on(make("actResetProgram", "Reset Program"), [this] { ResetProgram(); });
  on(make("actNew", "New", "New", {}, QStyle::SP_FileIcon), [this] { NewFile(); });
  on(make("actMLMDetails", "MlLM Details..."), [this] { ShowMLMDetails(); });
  on(make("actAbout", "About", "About"), [this] { (new TfrmGelloSplash(this))->show(); });
  on(make("actSaveResultsAsXML", "Save Results as XML"), [this] { SaveResults(true); });
  on(make("actCopyResultstoClipboard", "Copy"), [this] { CopyResults(); });
  on(make("actToggleBreakpoint", "Toggle Breakpoint", {}, QKeySequence(Qt::Key_F5)), [this] {
    if (TGelloMemo* m = ActiveMemo()) ToggleBreakpoint(m->CursorLine());
  });
  // Action groups are exclusive by default, so checking one language unchecks the others.
  languages_ = new QActionGroup(this);
  for (const char* name : {"actGello", "actOCL", "actSnomedCT"}) {
    // The std::string makes the comparison one of contents; two plain character pointers would
    // compare addresses.
    QAction* a = make(name, name == std::string("actGello") ? "Gello" : name == std::string("actOCL") ? "OCL V20"
                                                                                                     : "Snomed CT");
    a->setCheckable(true);
    languages_->addAction(a);
    connect(a, &QAction::triggered, this, [this, a] { ChooseLanguage(a); });
  }
  actions_["actGello"]->setChecked(true);
  on(make("actSampleGLIF", "GLIF Decision"), [this] { LoadSample(GelloSampleGLIF()); });
  on(make("actSampleArchetype", "Archetype Sample"), [this] { LoadSample(GelloSampleArchetype()); });
  // The editor's own actions work on the active tab.
  struct TEdit {
    const char* name;
    const char* caption;
    void (QPlainTextEdit::*slot)();
  };
  for (TEdit e : {TEdit{"actUndo", "Undo", &QPlainTextEdit::undo}, TEdit{"actRedo", "Redo", &QPlainTextEdit::redo},
                  TEdit{"actCut", "Cut", &QPlainTextEdit::cut}, TEdit{"actCopy", "Copy", &QPlainTextEdit::copy},
                  TEdit{"actPaste", "Paste", &QPlainTextEdit::paste},
                  TEdit{"actSelectAll", "Select All", &QPlainTextEdit::selectAll}}) {
    QAction* a = make(e.name, e.caption);
    // Copied out because the lambda outlives the loop variable.
    auto slot = e.slot;
    connect(a, &QAction::triggered, this, [this, slot] {
      if (TGelloMemo* m = ActiveMemo()) (m->*slot)();
    });
  }
  connect(make("actDelete", "Delete"), &QAction::triggered, this, [this] {
    if (TGelloMemo* m = ActiveMemo()) m->textCursor().removeSelectedText();
  });
}

void TfrmGelloIDE::CreateMenus() {
  // An empty name adds a separator. A name that was not registered raises while the window is
  // built, so a misspelt entry shows up at once.
  auto add = [this](QMenu* m, std::initializer_list<const char*> names) {
    for (const char* n : names) {
      if (!*n) m->addSeparator();
      else m->addAction(actions_.at(n));
    }
  };
  menuBar()->setObjectName("TBXMainMenu");
  add(menuBar()->addMenu("&File"), {"actLoadArchetype", "actLoad", "actLoadHL7Data", "", "actSave", "actSaveAs",
                                    "actSaveResults", "", "actConfigEdit", "", "actExit"});
  add(menuBar()->addMenu("&Run"), {"actRun", "actStep", "actResetProgram"});
  add(menuBar()->addMenu("&Edit"), {"actNew", "", "actGello", "", "actMLMDetails", "", "actUndo", "actRedo", "",
                                    "actCut", "actCopy", "actPaste", "actDelete", "", "actSelectAll"});
  QMenu* help = menuBar()->addMenu("&Help");
  add(help, {"actAbout", ""});
  add(help->addMenu("Samples"), {"actSampleGLIF", "actSampleArchetype"});
  for (QMenu* m : menuBar()->findChildren<QMenu*>()) m->setStyleSheet({});

  QToolBar* files = addToolBar("Files");
  files->setObjectName("tbFiles");
  files->setIconSize(QSize(24, 24));
  for (const char* n : {"actExit", "actLoad", "actSave", "actSaveAs", "actNew"}) files->addAction(actions_.at(n));
  QToolBar* run = addToolBar("Run");
  run->setObjectName("tbRun");
  run->setIconSize(QSize(24, 24));
  for (const char* n : {"actRun", "actStep"}) run->addAction(actions_.at(n));

  resultsMenu_ = new QMenu(this);
  resultsMenu_->setObjectName("pmResults");
  add(resultsMenu_, {"actCopyResultstoClipboard", "actSaveResults", "actSaveResultsAsXML"});
  // With this policy Qt only signals the request. The point comes in the list's own coordinates
  // and is mapped to the screen before the menu opens.
  lbResults_->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(lbResults_, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& p) { resultsMenu_->popup(lbResults_->mapToGlobal(p)); });
}

void TfrmGelloIDE::CreateLayout() {
  splitter_ = new QSplitter(Qt::Vertical, this);
  editorTabs_ = new QTabWidget;
  editorTabs_->setObjectName("RzPageControl1");
  editorTabs_->setTabsClosable(true);
  connect(editorTabs_, &QTabWidget::tabCloseRequested, this, [this](int index) {
    Guard([this, index] { CloseTab(index); });
  });
  pcDisplay_ = new QTabWidget;
  pcDisplay_->setObjectName("pcDisplay");
  lbResults_ = new QListWidget;
  lbResults_->setObjectName("lbResults");
  lbMessages_ = new QListWidget;
  lbMessages_->setObjectName("lbMessages");
  classModel_ = new TClassTreeModel(this);
  classTree_ = new QTreeView;
  classTree_->setObjectName("ClassTree");
  classTree_->setHeaderHidden(true);
  classTree_->setModel(classModel_);
  variableModel_ = new TVariableTreeModel(this);
  variableTree_ = new QTreeView;
  variableTree_->setObjectName("VariableTree");
  variableTree_->setModel(variableModel_);
  // With stretching off and the last section made very wide, long values can be scrolled into view
  // instead of being cut at the window's edge.
  variableTree_->header()->setStretchLastSection(false);
  variableTree_->header()->resizeSection(0, 200);
  variableTree_->header()->resizeSection(1, 200);
  variableTree_->header()->resizeSection(2, 10000);
  pcDisplay_->addTab(lbResults_, "Results");
  pcDisplay_->addTab(lbMessages_, "Messages");
  pcDisplay_->addTab(classTree_, "Class Explorer");
  pcDisplay_->addTab(variableTree_, "Variable Explorer");
  pcDisplay_->addTab(new QWidget, "Loaded Data");
  pcDisplay_->setCurrentWidget(lbMessages_);
  splitter_->addWidget(editorTabs_);
  splitter_->addWidget(pcDisplay_);
  // QSplitter treats sizes as shares when they do not add up to its height, so the editor gets
  // about 68 percent; the stretch factors keep that ratio when the window is resized.
  splitter_->setSizes({68, 32});
  splitter_->setStretchFactor(0, 68);
  splitter_->setStretchFactor(1, 32);
  setCentralWidget(splitter_);
  pnlError_ = new QLabel;
  pnlError_->setObjectName("pnlError");
  pnlError_->setFixedWidth(393);
  statusBar()->addWidget(pnlError_);
}

// Needed for each editor separately: these connections name the memo itself, while the completion
// callbacks hold only the window and can be copied from tab to tab by NewTab.
void TfrmGelloIDE::ConnectSignals(TGelloMemo* memo) {
  connect(memo, &TGelloMemo::TextEdited, this, [this, memo] { TextEdited(memo); });
  connect(memo, &TGelloMemo::CursorMoved, this, [this, memo] {
    TModuleInfo* info = InfoOf(memo);
    // Moving the cursor removes the highlight that an error left, but during debugging the
    // highlight shows where execution stands and has to stay.
    if (info && !info->FDebugging) memo->SetActiveLineHighlight(false);
  });
  connect(memo, &TGelloMemo::GutterClicked, this, [this, memo](int line) {
    // ToggleBreakpoint works on the active tab, so a click from another editor must not reach it.
    if (memo == ActiveMemo()) ToggleBreakpoint(line);
  });
}

void TfrmGelloIDE::ConnectMemo(TGelloMemo* memo) {
  ConnectSignals(memo);
  // Completion parses the text up to the cursor; the words the parser expects there arrive as
  // status texts, which NewStatusText gathers in FCompletions. The list is emptied first, so that
  // only words for this position are offered.
  memo->OnBeforeAutoCompletion = [this](QString& token, bool& show) {
    FCompletions.clear();
    FCompletionToken = token;
    ParseToCursor();
    // Lets texts that are still queued arrive before the words are counted.
    QCoreApplication::processEvents();
    // With one word or none, show keeps the value the editor gave it.
    if (FCompletions.size() > 1) show = true;
  };
  memo->OnGetAutoCompletionList = [this](QStringList& list) { list.append(FCompletions); };
  memo->OnInsertAutoCompletion = [this](QString& entry) {
    // An entry that does not begin with the typed token is taken as its continuation: for token
    // "pat", "Patient" goes in as it is, while ".name" becomes "pat.name". Case is ignored in the
    // test.
    if (!entry.toLower().startsWith(FCompletionToken.toLower())) entry = FCompletionToken + entry;
  };
}

void TfrmGelloIDE::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  // Spontaneous events come from the window system, for example on restoring a minimised window.
  // Refilling the class tree then would reset it and collapse what the user had opened.
  if (event->spontaneous()) return;
  classModel_->Fill();
  statusClient_->SetActive(true);
}

// Goes through the modified tabs one by one and makes each active before asking, since SaveFile
// works on the active tab. Cancel or an unsuccessful save keeps the window open; tabs saved up to
// then remain saved.
void TfrmGelloIDE::closeEvent(QCloseEvent* event) {
  for (int i = 0; i < editorTabs_->count(); ++i) {
    TModuleInfo* info = InfoAt(i);
    if (!info || !info->IsModified()) continue;
    editorTabs_->setCurrentIndex(i);
    if (info->FEmbedded) {
      // The edited rule goes back into the node only when the user says so.
      const TIDEAnswer keep = prompt_->Ask("Embedded GELLO", "The rule has changed.  Do you want to keep the changes?",
                                           TIDEButtons::YesNoCancel, TIDEIcon::None);
      if (keep == TIDEAnswer::Cancel) {
        event->ignore();
        return;
      }
      if (keep == TIDEAnswer::No) info->SetModified(false);
      // After Yes the modified state is left set on purpose of the caller: EditEmbeddedGello reads
      // it to decide whether to copy the text back.
      continue;
    }
    const TIDEAnswer a = AskToSave();
    if (a == TIDEAnswer::Cancel || (a == TIDEAnswer::Yes && !SaveFile(false))) {
      event->ignore();
      return;
    }
  }
  event->accept();
  // Reached only when no tab has held the closing up, so a cancelled close leaves the globals and
  // the status client as they were.
  ClearGelloGlobals();
  statusClient_->SetActive(false);
  emit closed();
}

TIDEAnswer TfrmGelloIDE::AskToSave() {
  return prompt_->Ask("Quit program", "Source file has changed.  Do you want to save it?", TIDEButtons::YesNoCancel,
                      TIDEIcon::None);
}

// ---- small helpers

void TfrmGelloIDE::SetStatus(const std::string& text) { pnlError_->setText(ToQString(text)); }

// Used for errors of compiling and running: the text joins the Messages page, which comes to the
// front, and no dialog interrupts the user.
void TfrmGelloIDE::ReportError(const std::exception& e) {
  lbMessages_->addItem(ToQString(e.what()));
  lbMessages_->setCurrentRow(lbMessages_->count() - 1);
  pcDisplay_->setCurrentWidget(lbMessages_);
}

void TfrmGelloIDE::ShowError(const std::string& text) {
  prompt_->Ask("Quorvane Gello", text, TIDEButtons::Ok, TIDEIcon::Error);
}

void TfrmGelloIDE::Guard(const std::function<void()>& work) {
  // EAbort is caught first and ends the work without a word; other exceptions become an error box.
  // Nothing derived from std::exception gets past here unless the box itself fails.
  try {
    work();
  } catch (const EAbort&) {
  } catch (const std::exception& e) {
    ShowError(e.what());
  }
}

void TfrmGelloIDE::HighlightCurrentLine() {
  TModuleInfo* info = ActiveInfo();
  info->FMemo->SetActiveLine(info->FProgram->CurrentLine() - 1);
}

// ---- tabs

void TfrmGelloIDE::NewTab() {
  // The new editor takes its styler and completion callbacks from the tab that was active; the
  // callbacks capture only the window, so they serve any editor.
  TGelloMemo* from = ActiveMemo();
  auto* memo = new TGelloMemo;
  if (from) {
    memo->SetStyler(from->Styler());
    memo->OnBeforeAutoCompletion = from->OnBeforeAutoCompletion;
    memo->OnGetAutoCompletionList = from->OnGetAutoCompletionList;
    memo->OnInsertAutoCompletion = from->OnInsertAutoCompletion;
  }
  ConnectSignals(memo);
  // Words collected for the previous tab's text must not be offered in this one.
  FCompletions.clear();
  FCompletionToken.clear();
  auto info = std::make_unique<TModuleInfo>();
  info->FMemo = memo;
  // Registered before the tab is selected, because the selection runs ActiveTabChanged, which
  // looks the record up.
  infos_[memo] = std::move(info);
  // The caption is left empty for the caller to set on what is now the current tab.
  editorTabs_->setCurrentIndex(editorTabs_->addTab(memo, QString()));
  QWidget::setTabOrder(editorTabs_->tabBar(), memo);
}

void TfrmGelloIDE::NewFile() {
  NewTab();
  ActiveInfo()->FFileName.clear();
  editorTabs_->setTabText(editorTabs_->currentIndex(), "New file " + QString::number(++g_tabCounter));
}

void TfrmGelloIDE::SetTabCaption(const std::string& name) {
  QFileInfo fi(ToQString(name));
  QString caption = ToQString(name);
  const QString folder = ToQString(std::filesystem::path(name).parent_path().string());
  if (!folder.isEmpty() && QDir::cleanPath(folder).compare(QDir::cleanPath(QDir::currentPath()), Qt::CaseInsensitive) == 0)
    caption = fi.fileName();
  // The six characters cut are ".gello", dot included; the test ignores case.
  if (QFileInfo(caption).suffix().compare("gello", Qt::CaseInsensitive) == 0 && caption.contains('.'))
    caption.chop(6);
  editorTabs_->setTabText(editorTabs_->currentIndex(), caption);
}

void TfrmGelloIDE::ActiveTabChanged(int) {
  TModuleInfo* info = ActiveInfo();
  if (!info) return;
  // The parser and its environment may last have served another tab, so this one has to be
  // compiled before a fresh run.
  info->FCompiled = false;
  Action("actSave")->setEnabled(!info->FEmbedded);
}

void TfrmGelloIDE::CloseTab(int index) {
  TModuleInfo* info = InfoAt(index);
  // The window keeps at least one tab, and an embedded rule stays open until the window closes,
  // when its changes are asked about.
  if (editorTabs_->count() <= 1 || !info || info->FEmbedded) return;
  // Made active before asking, because the question refers to it and SaveFile saves the active
  // tab.
  editorTabs_->setCurrentIndex(index);
  if (info->IsModified()) {
    const TIDEAnswer a = AskToSave();
    if (a == TIDEAnswer::Cancel) return;
    if (a == TIDEAnswer::Yes && !SaveFile(false)) return;
  }
  // Moves to a neighbour before the page goes: closing index 2 selects 1, and closing index 0
  // selects 1, which exists because at least two tabs are open.
  editorTabs_->setCurrentIndex(index > 0 ? index - 1 : 1);
  QWidget* page = editorTabs_->widget(index);
  // removeTab only takes the page out of the control and does not delete it. The record goes next,
  // so that none is left pointing at a deleted editor.
  editorTabs_->removeTab(index);
  infos_.erase(page);
  delete page;
}

// ---- files

bool TfrmGelloIDE::SaveFile(bool saveAs) {
  // The result is true only when the tab's own file was written, and closing a tab or the window
  // relies on that. Cancelling, a failed write and an HTML export all give false.
  TModuleInfo* info = ActiveInfo();
  if (info->FFileName.empty()) saveAs = true;
  bool confirmed = true, isHTML = false;
  std::string chosen = info->FFileName;
  if (saveAs) {
    TIDEFileDialog d{"", "Gello files (*.gello)|*.gello|MLM files (*.mlm)|*.mlm|HTML files (*.html)|*.html", "",
                     info->FFileName, true};
    std::optional<std::string> f = prompt_->SaveFile(d);
    confirmed = f.has_value();
    if (f) chosen = *f;
    isHTML = UpperExtension(chosen) == ".HTML";
    // An HTML export is a copy: the tab keeps its file name and its modified state.
    if (!isHTML) info->FFileName = chosen;
  }
  if (isHTML && confirmed) {
    try {
      StringToFile(chosen, FromQString(info->FMemo->ToHTML(12)));
    } catch (const std::exception& e) {
      prompt_->Ask("Save as HTML", e.what(), TIDEButtons::Ok, TIDEIcon::None);
    }
    return false;
  }
  SetTabCaption(WithoutFolder(info->FFileName));
  // The extension decides the mode: .mlm in any case gives the tab a module list, and any other
  // extension drops the list.
  SetMLMMode(UpperExtension(info->FFileName) == ".MLM");
  if (!confirmed) return false;
  // Saving an MLM under a chosen name passes through the details dialog first; a false answer
  // there ends the save before anything is written.
  if (saveAs && info->FMLMList && !ShowMLMDetails()) return false;
  if (info->FMLMList) {
    const bool saved = SaveMLM();
    if (saved) info->SetModified(false);
    return saved;
  }
  // A name entered as "rule" is written to "rule.gello".
  const std::string target = std::filesystem::path(info->FFileName).replace_extension(".gello").string();
  try {
    std::string text;
    // Every line, the last included, ends in CR LF. LoadFile removes one final break, so loading
    // and saving again does not add a line.
    for (int i = 0, n = info->FMemo->LineCount(); i < n; ++i) text += FromQString(info->FMemo->LineText(i)) + "\r\n";
    StringToFile(target, text);
  } catch (const std::exception& e) {
    // Said plainly, so a failed save is never taken for a saved file.
    prompt_->Ask("Save", "The file \"" + target + "\" could not be saved: " + e.what(), TIDEButtons::Ok,
                 TIDEIcon::Error);
    return false;
  }
  // Cleared only after the write went through, so a failed save still counts as unsaved when the
  // tab is closed.
  info->SetModified(false);
  return true;
}

bool TfrmGelloIDE::SaveMLM() {
  TModuleInfo* info = ActiveInfo();
  TMLM* module = Module();
  if (!module) return false;
  try {
    // The editor's text goes into the module before the list is turned into text, or the file
    // would receive the rule as it was last loaded or saved.
    module->SetGelloText(EditorText());
    StringToFile(info->FFileName, info->FMLMList->GetText());
  } catch (const std::exception& e) {
    prompt_->Ask("Save", "The file \"" + info->FFileName + "\" could not be saved: " + e.what(), TIDEButtons::Ok,
                 TIDEIcon::Error);
    return false;
  }
  return true;
}

void TfrmGelloIDE::LoadFile(const std::string& fileName) {
  // A tab without a name and without changes is reused; otherwise the file gets a new tab, and the
  // current text stays untouched.
  if (TModuleInfo* info = ActiveInfo(); !info->FFileName.empty() || info->IsModified()) NewTab();
  // Asked for again, since NewTab may have changed which record is active.
  TModuleInfo* info = ActiveInfo();
  // Set before the mode, because SetMLMMode and LoadMLM both read the name from the record.
  info->FFileName = fileName;
  SetMLMMode(UpperExtension(fileName) == ".MLM");
  if (info->FMLMList) {
    LoadMLM();
  } else {
    // Files of older tools may be Windows-1252; read as such they save back
    // unchanged instead of as replacement marks.
    QString text = EditorLines(EnsureUtf8(FileToString(fileName)));
    // The last line's break ends that line; it starts no empty one.
    if (text.endsWith('\n')) text.chop(1);
    info->FMemo->setPlainText(text);
  }
  SetTabCaption(WithoutFolder(fileName));
  // Both flags belong to the text that was replaced; left set, Run would continue the old program.
  info->FCompiled = false;
  info->FDebugging = false;
}

void TfrmGelloIDE::SetMLMMode(bool isMLM) {
  TModuleInfo* info = ActiveInfo();
  if (!isMLM) {
    info->FMLMList.reset();
    return;
  }
  // An existing list is kept, so saving an MLM again does not overwrite its slots with the presets
  // below.
  if (info->FMLMList) return;
  // A new list gets one module with preset slots: "..." in the maintenance and library slots,
  // empty text in the knowledge slots.
  info->FMLMList = Ref<IMLMList>(new TMLMList);
  info->FMLMList->NewCurrent();
  info->FMLMList->Add(info->FFileName);
  TMLM* module = info->FMLMList->GetMLM(0);
  for (const char* key : {"MAINTENANCE:TITLE", "MAINTENANCE:FILENAME", "MAINTENANCE:VERSION",
                          "MAINTENANCE:INSTITUTION", "MAINTENANCE:AUTHOR", "MAINTENANCE:SPECIALIST",
                          "MAINTENANCE:DATE", "MAINTENANCE:VALIDATION", "LIBRARY:PURPOSE", "LIBRARY:EXPLANATION",
                          "LIBRARY:KEYWORDS", "LIBRARY:CITATIONS", "LIBRARY:LINKS"})
    module->SetSlot(key, "...");
  for (const char* key :
       {"KNOWLEDGE:TYPE", "KNOWLEDGE:DATA", "KNOWLEDGE:EVOKE", "KNOWLEDGE:LOGIC", "KNOWLEDGE:ACTION"})
    module->SetSlot(key, "");
}

bool TfrmGelloIDE::LoadMLM() {
  TModuleInfo* info = ActiveInfo();
  // Drops the preset list that SetMLMMode made; the parsed modules take its place.
  info->FMLMList.reset();
  Ref<IArdenWrapperParser> parser = NewArdenWrapperParser();
  parser->Parse(EnsureUtf8(FileToString(info->FFileName)));
  info->FMLMList = parser->GetArdenYacc()->GetModules();
  // With no module in the file the editor shows a comment saying so, and the result is false.
  if (!info->FMLMList || info->FMLMList->Count() == 0) {
    info->FMemo->setPlainText("/* no MLM found */");
    return false;
  }
  QString text = EditorLines(Module()->GetGelloText());
  info->FMemo->setPlainText(text);
  return true;
}

bool TfrmGelloIDE::ShowMLMDetails() {
  TMLM* module = Module();
  // The qv:: is needed: inside the class the bare name would find this method and not the
  // function. Without a module no dialog opens and the result is false.
  return module && qv::ShowMLMDetails(*module, *prompt_, this);
}

void TfrmGelloIDE::SaveResults(bool asXML) {
  TModuleInfo* info = ActiveInfo();
  // The results file takes its name from the tab's file, so an unnamed tab has nowhere to save to.
  if (info->FFileName.empty()) return;
  // For "rule.gello" the name is "rule.gelloresult", or "rule.gelloresult.xml" for XML. An
  // existing file is replaced only after a Yes.
  const std::string name = ExtractFileNameNoExt(info->FFileName) + (asXML ? ".gelloresult.xml" : ".gelloresult");
  if (std::filesystem::exists(name) &&
      prompt_->Ask("Save Results File", "Results file \"" + name + "\" exists.  Overwrite it?", TIDEButtons::YesNo,
                   TIDEIcon::None) != TIDEAnswer::Yes)
    return;
  Ref<IGello> env = Environment();
  StringToFile(name, asXML ? env->GetResultsXML() : env->GetResultsJSON());
}

void TfrmGelloIDE::CopyResults() {
  // Before the first run there are no results to copy.
  if (FLastEnvironment) QApplication::clipboard()->setText(ToQString(FLastEnvironment->GetResultsText()));
}

void TfrmGelloIDE::LoadHL7Data() {
  TIDEFileDialog d{"", "HL7 data files|*.oru", ".oru", ""};
  std::optional<std::string> f = prompt_->OpenFile(d);
  if (!f) return;
  // The data is only stored here; Compile hands it to the parser, which is why the active tab has
  // to be compiled again to see it.
  FMessageText = FileToString(*f);
  ActiveInfo()->FCompiled = false;
}

void TfrmGelloIDE::OpenArchetype() {
  TIDEFileDialog d{"Open Archetype File", "Archetype files (*.xml)|*.xml", "", ""};
  std::optional<std::string> f = prompt_->OpenFile(d);
  if (!f) return;
  // The outline gets a tab of its own, so it replaces no text and needs no question as LoadSample
  // does.
  NewTab();
  editorTabs_->setTabText(editorTabs_->currentIndex(), ToQString("Generated Gello (" + *f + ")"));
  TXMLDoc document;
  document.LoadFromFile(*f);
  Ref<TGelloArchetypeCollection> collection(new TGelloArchetypeCollection);
  collection->LoadFromDoc(document, "");
  std::string text;
  collection->asGello(text);
  QString shown = ToQString(text);
  shown.replace("\r\n", "\n");
  ActiveMemo()->setPlainText(shown);
}

void TfrmGelloIDE::ChooseLanguage(QAction* action) {
  action->setChecked(true);
  if (action == Action("actGello")) FCurrentParser = FGelloParser;
  else if (action == Action("actOCL")) FCurrentParser = FOCLParser;
  else FCurrentParser = FSnomedParser;
  // Run compiles with FGelloParser and not with FCurrentParser, so it is offered for GELLO only.
  Action("actRun")->setEnabled(action == Action("actGello"));
}

void TfrmGelloIDE::LoadSample(const std::string& text) {
  TModuleInfo* info = ActiveInfo();
  if (!info->FMemo->HasNoLines() &&
      prompt_->Ask("", "File is not blank - Overwrite?", TIDEButtons::YesNo, TIDEIcon::Information) != TIDEAnswer::Yes)
    return;
  QString shown = ToQString(text);
  shown.replace("\r\n", "\n");
  info->FMemo->setPlainText(shown);
  // setPlainText starts a new undo history, so without the flag the sample would not count as
  // unsaved text.
  info->SetModified(true);
}

// ---- compile, run and debug

void TfrmGelloIDE::Compile() {
  TModuleInfo* info = ActiveInfo();
  TGelloMemo* memo = info->FMemo;
  // While this is above 0, TextEdited returns at once; an edit signal arriving during the compile
  // would otherwise clear the marks being set.
  ++FCompiling;
  SetStatus("Compiling...");
  lbMessages_->clear();
  memo->ClearErrorMarks();
  memo->ClearExecutableMarks();
  // False from the start and true only as the last step, so a failure anywhere leaves the tab
  // uncompiled. Run and Step learn the outcome from this flag.
  info->FCompiled = false;
  try {
    // Message data and model go in before Parse, which works with them.
    FGelloParser->SetData(FMessageText);
    FGelloParser->SetModel(FModel);
    FGelloParser->Parse(EditorText());
    SetStatus("Compile complete.");
    // The old instructions go only after the parse has succeeded; BuildProgram then fills the same
    // program object, which the record keeps.
    info->FProgram->Clear();
    if (Ref<IGelloStatements> program = FGelloParser->GetGelloYacc()->GetProgram())
      program->BuildProgram(info->FProgram);
    for (int i = 0, n = info->FProgram->Count(); i < n; ++i) {
      const int line = info->FProgram->GetInstruction(i)->GetLine();
      if (line > 0) memo->SetExecutable(line - 1, true);
    }
    // Before a compile a breakpoint may be put on any line; those that turn out to carry no
    // instruction are removed here.
    for (int l = 0, n = memo->LineCount(); l < n; ++l)
      if (!memo->IsExecutable(l) && memo->IsBreakpoint(l)) memo->SetBreakpoint(l, false);
    info->FCompiled = true;
  } catch (const std::exception& e) {
    // The parser loads the message data before it reads any GELLO text; a
    // failure there is the data's, and Messages tells why.
    const bool data = !FGelloParser->IsPrepared() && !FModel && !FMessageText.empty();
    SetStatus(data ? "Errors in HL7 data." : "Syntax Errors in Gello Source.");
    ReportError(e);
  }
  --FCompiling;
}

// Returns true when the program has concluded, by reaching its end or by yielding a result, and
// false when it stops on the way. With stepOnly at most one instruction is executed; otherwise it
// goes on to the end, a result or a breakpoint.
bool TfrmGelloIDE::RunProgram(bool stepOnly, bool resume) {
  TModuleInfo* info = ActiveInfo();
  const Ref<IGelloProgram>& program = info->FProgram;
  Ref<IGello> env = Environment();
  // Executes one instruction and stores its result in the environment, null included. A result
  // that is not null concludes the program even if instructions remain.
  auto execute = [&] {
    Ref<IOCLAny> result;
    program->Step(result);
    env->SetResult(result);
    return env->GetResult() != nullptr;
  };
  if (stepOnly) {
    if (program->GetPC() < program->Count()) {
      const bool concluded = execute();
      return program->GetPC() >= program->Count() || concluded;
    }
    return false;
  }
  bool concluded = false;
  // On resuming, the instruction at the stopping point runs before any breakpoint is tested;
  // otherwise the run would stop at the same breakpoint again without moving.
  if (resume && program->GetPC() < program->Count()) concluded = execute();
  for (;;) {
    // The end is tested before the breakpoint, so no current line is asked for once the
    // instructions are used up.
    if (program->GetPC() >= program->Count() || concluded) return true;
    if (info->FMemo->IsBreakpoint(program->CurrentLine() - 1)) return false;
    concluded = execute();
  }
}

void TfrmGelloIDE::Run() {
  TModuleInfo* info = ActiveInfo();
  if (!info->FCompiled) Compile();
  // Compile reports its own errors and does not raise them, so the flag is tested a second time.
  if (!info->FCompiled) return;
  SetStatus("Running...");
  lbMessages_->clear();
  TGelloMemo* memo = info->FMemo;
  try {
    // A fresh run starts from null variables, since the environment outlives a run. While
    // debugging, variables and position are kept, so Run continues where the program stopped.
    if (!info->FDebugging) {
      Environment()->ResetVariablesToNull();
      info->FProgram->Reset();
    }
    if (RunProgram(false, info->FDebugging)) {
      SetStatus("Success.");
      info->FDebugging = false;
      memo->SetActiveLineHighlight(false);
      memo->SetActiveLineIndicator(false);
    } else {
      SetStatus("Stopped on breakpoint.");
      // Makes the next Run resume, and the next Step execute, from this point.
      info->FDebugging = true;
      memo->SetActiveLineIndicator(true);
      HighlightCurrentLine();
    }
    ShowResults();
    // Kept for CopyResults, and only after a run that ended or paused without raising.
    FLastEnvironment = Environment();
  } catch (const std::exception& e) {
    SetStatus("Stopped on Gello Error.");
    // The tab stays in the debugging state with the line highlighted. ResetProgram or an edit
    // clears that state, after which Run starts afresh.
    info->FDebugging = true;
    memo->SetActiveLineHighlight(true);
    HighlightCurrentLine();
    ReportError(e);
  }
}

// The first call only prepares: it compiles if needed, resets the program and highlights the first
// instruction without executing it. Each further call while debugging executes one instruction.
void TfrmGelloIDE::Step() {
  TModuleInfo* info = ActiveInfo();
  TGelloMemo* memo = info->FMemo;
  if (info->FDebugging) {
    try {
      // True means the program has concluded, so the marks go and the next Step starts from the
      // beginning.
      if (RunProgram(true, false)) {
        memo->SetActiveLineHighlight(false);
        memo->SetActiveLineIndicator(false);
        info->FDebugging = false;
        SetStatus("Finished debugging.");
      } else {
        HighlightCurrentLine();
      }
      ShowResults();
    } catch (const std::exception& e) {
      SetStatus("Stopped on Gello Error.");
      info->FDebugging = true;
      memo->SetActiveLineHighlight(true);
      HighlightCurrentLine();
      ReportError(e);
    }
    return;
  }
  if (!info->FCompiled) Compile();
  if (!info->FCompiled) return;
  Environment()->ResetVariablesToNull();
  info->FProgram->Reset();
  info->FDebugging = true;
  // A program without instructions offers nothing to step through, so the debugging state is
  // withdrawn at once.
  if (info->FProgram->GetPC() < info->FProgram->Count()) {
    HighlightCurrentLine();
    memo->SetActiveLineHighlight(true);
    memo->SetActiveLineIndicator(true);
    SetStatus("Debugging...");
  } else {
    info->FDebugging = false;
  }
  ShowResults();
}

void TfrmGelloIDE::ResetProgram() {
  TModuleInfo* info = ActiveInfo();
  if (!info->FDebugging) return;
  info->FMemo->SetActiveLineHighlight(false);
  info->FMemo->SetActiveLineIndicator(false);
  // Variables and program position are left alone here; with the flag false, the next Run or Step
  // resets both before it starts.
  info->FDebugging = false;
  SetStatus("Program Reset.");
}

void TfrmGelloIDE::ToggleBreakpoint(int line) {
  TModuleInfo* info = ActiveInfo();
  // The line counts from 0. In a compiled tab only lines with an instruction can change; before
  // that any line can, and Compile sorts them out.
  if (!info->FCompiled || info->FMemo->IsExecutable(line))
    info->FMemo->SetBreakpoint(line, !info->FMemo->IsBreakpoint(line));
}

void TfrmGelloIDE::TextEdited(TGelloMemo* memo) {
  if (FCompiling > 0) return;
  TModuleInfo* info = InfoOf(memo);
  if (!info) return;
  // The program no longer matches the text, so its line numbers could point at the wrong lines:
  // marks, highlight and debugging state all go. Breakpoints stay until the next compile checks
  // them.
  info->FCompiled = false;
  info->FDebugging = false;
  memo->ClearExecutableMarks();
  memo->ClearErrorMarks();
  memo->SetActiveLineHighlight(false);
  memo->SetActiveLineIndicator(false);
}

void TfrmGelloIDE::ShowParseError(const std::string& text, int32_t line, int32_t offset) {
  GelloDebugLog(text + "Line:" + std::to_string(line) + " :  Offset:" + std::to_string(offset));
  TGelloMemo* memo = ActiveMemo();
  if (!memo) return;
  const int editorLine = line - 1;
  // The engine counts the offset from 0 on the first line and from 1 after it.
  const int column = editorLine > 0 ? offset - 1 : offset;
  // An error without a line, given as 0, has no place in the editor and is only logged.
  if (editorLine < 0) return;
  memo->AddErrorMark(editorLine, column, static_cast<int>(text.size()));
  memo->SetActiveLineHighlight(true);
  memo->SetActiveLine(editorLine);
}

// Called after each run, pause and step that did not raise. It may end by opening another tab, so
// whatever concerns the executed tab, such as highlighting its current line, has to be done before
// this call.
void TfrmGelloIDE::ShowResults() {
  Ref<IGello> env = Environment();
  lbResults_->clear();
  std::vector<std::string> lines;
  env->VariablesToStrings(lines);
  for (const std::string& l : lines) lbResults_->addItem(ToQString(l));
  Ref<IOCLAny> result = env->GetResult();
  lbResults_->addItem(ToQString("Result is " + (result ? result->AsString() : std::string("<undefined>"))));
  pcDisplay_->setCurrentWidget(variableTree_);
  // The tree's nodes keep the values they were filled with, so it is rebuilt to show the present
  // ones.
  RefreshVariables();
  Ref<ISymbolTable> types = FGelloParser->GetGelloYacc()->GetTypes();
  // Only a program that declares types goes on from here, to have its declarations shown in a new
  // tab.
  if (!types || types->Count() < 1) return;
  Ref<TGelloCodeGenerator> generator = GetGelloCodeGenerator();
  // Emptied first, so that lines the generator may hold from an earlier use are not shown again.
  generator->FLines.clear();
  generator->GenerateUnit("test", types);
  NewTab();
  editorTabs_->setTabText(editorTabs_->currentIndex(), "Generated class declarations");
  QStringList shown;
  for (const std::string& l : generator->FLines) shown << ToQString(l);
  TGelloMemo* memo = ActiveMemo();
  memo->SetHighlighter(new TDeclarationHighlighter(memo->document()));
  memo->setPlainText(shown.join('\n'));
}

// Run and Step reach this through ShowResults; it reads the shared environment and not one
// belonging to a tab.
void TfrmGelloIDE::RefreshVariables() { variableModel_->Refresh(Environment()); }

// ---- completion

void TfrmGelloIDE::ParseToCursor() {
  TGelloMemo* memo = ActiveMemo();
  TStringBuffer buffer(4096, 4096);
  const int line = memo->CursorLine();
  for (int i = 0; i < line; ++i) buffer.AppendLine(FromQString(memo->LineText(i)));
  buffer.Append(FromQString(memo->LineText(line).left(memo->CursorColumn())));
  const std::string text = buffer.GetText();
  GelloDebugLog(text);
  // An error the parse reports earlier in the text marks its line; the word
  // being completed stays where the cursor is.
  const QTextCursor cursor = memo->textCursor();
  try {
    FGelloParser->Parse(text);
  } catch (...) {
    // The parser's expected tokens arrive as status texts whatever ended the parse.
  }
  memo->setTextCursor(cursor);
  // Delivers the status texts the parse has queued, so that they reach NewStatusText before the
  // caller looks at the words.
  QCoreApplication::processEvents();
}

void TfrmGelloIDE::NewStatusText(const std::string& text, int channel) {
  if (channel != kCompletionChannel) return;
  lbMessages_->addItem(ToQString(text));
  // A single space is a signal and not a word: it empties the list, so the words after it form a
  // new set. Every text on this channel, the space included, is also listed in Messages.
  if (text == " ") FCompletions.clear();
  else FCompletions.append(ToQString(text));
}

}  // namespace qv
