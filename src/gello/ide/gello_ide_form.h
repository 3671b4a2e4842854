// The GELLO IDE window: editor tabs of GELLO or MLM texts, compiled into
// instruction programs that run to the end or to a breakpoint, or step one
// instruction at a time; results, messages and the two explorers below.
// Everything runs on the GUI thread. The archetype editors open it on a
// rule's text with EditEmbeddedGello.
#pragma once

#include <QMainWindow>
#include <QStringList>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "archetype/gello_link.h"
#include "framework/services.h"
#include "gello/ide/gello_ide_prompt.h"
#include "gello/lang/arden_wrapper_parser.h"
#include "gello/lang/gello_parser.h"
#include "gello/lang/ocl_v20_parser.h"
#include "gello/values/ocl_snomed_expression.h"

class QAction;
class QActionGroup;
class QLabel;
class QListWidget;
class QMenu;
class QSplitter;
class QTabWidget;
class QTreeView;

namespace qv {

class TAdvGelloMemoStyler;
class TClassTreeModel;
class TGelloMemo;
class TGelloStatusClient;
class IProcessLauncher;
class IUpgradeHost;
class TUpgradeManager;
class TVariableTreeModel;

// What the IDE keeps of one editor tab.
struct TModuleInfo {
  TModuleInfo();
  ~TModuleInfo();
  bool FCompiled = false;
  bool FDebugging = false;
  Ref<IGelloProgram> FProgram;
  bool FEmbedded = false;
  std::string FFileName;
  TGelloMemo* FMemo = nullptr;
  Ref<IMLMList> FMLMList;
  bool FModified = false;

  bool IsModified() const;
  // False also empties the editor's undo list, so a saved tab is not modified.
  void SetModified(bool value);
};

class TfrmGelloIDE : public QMainWindow {
  Q_OBJECT
 public:
  // A prompt and a settings store may be given (tests); by default Qt's
  // dialogs and the framework's store.
  explicit TfrmGelloIDE(std::unique_ptr<IGelloIDEPrompt> prompt = nullptr, Ref<IebStore> store = {},
                        QWidget* parent = nullptr);
  ~TfrmGelloIDE() override;

  // Opens a window modally on the text, run at once with the parameters
  // (Parameter[1], ...) its owner runs it with; true with the edited text
  // when the embedded tab was changed.
  static bool EditEmbeddedGello(std::string& text, const Ref<IOCLModel>& model,
                                std::unique_ptr<IGelloIDEPrompt> prompt = nullptr, Ref<IebStore> store = {},
                                const Ref<IOCLSequence>& parameters = {});

  // The parts a user sees.
  QAction* Action(const QString& name) const;
  QTabWidget* EditorTabs() const { return editorTabs_; }
  QTabWidget* DisplayPages() const { return pcDisplay_; }
  QListWidget* Results() const { return lbResults_; }
  QListWidget* Messages() const { return lbMessages_; }
  QTreeView* ClassTree() const { return classTree_; }
  QTreeView* VariableTree() const { return variableTree_; }
  QString StatusText() const;
  QMenu* ResultsMenu() const { return resultsMenu_; }
  TGelloMemo* ActiveMemo() const;
  TModuleInfo* ActiveInfo() const;
  TModuleInfo* InfoAt(int index) const;
  TGelloStatusClient* StatusClient() const { return statusClient_; }
  TGelloParser* GelloParser() const { return FGelloParser.get(); }
  const QStringList& Completions() const { return FCompletions; }
  // Checks for a newer build without needing a login; none without settings.
  TUpgradeManager* UpgradeManager() const { return upgradeManager_.get(); }

  // The operations behind the actions, on the active tab.
  void NewTab();
  void NewFile();
  bool SaveFile(bool saveAs);
  void LoadFile(const std::string& fileName);
  void SetMLMMode(bool isMLM);
  bool LoadMLM();
  bool SaveMLM();
  bool ShowMLMDetails();
  void SaveResults(bool asXML);
  void CopyResults();
  void LoadHL7Data();
  void OpenArchetype();
  void CloseTab(int index);
  void SetTabCaption(const std::string& name);
  void LoadSample(const std::string& text);
  void Compile();
  bool RunProgram(bool stepOnly, bool resume);
  void Run();
  void Step();
  void ResetProgram();
  void ToggleBreakpoint(int line);
  void ShowParseError(const std::string& text, int32_t line, int32_t offset);
  void ShowResults();
  void RefreshVariables();
  void NewStatusText(const std::string& text, int channel);

 signals:
  void closed();

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void CreateActions();
  void CreateMenus();
  void CreateLayout();
  void ConnectMemo(TGelloMemo* memo);
  void ConnectSignals(TGelloMemo* memo);
  void SetStatus(const std::string& text);
  void ReportError(const std::exception& e);
  // The application's error display.
  void ShowError(const std::string& text);
  // Runs an action's work; an error goes to the error display.
  void Guard(const std::function<void()>& work);
  void HighlightCurrentLine();
  void ActiveTabChanged(int index);
  void TextEdited(TGelloMemo* memo);
  void ChooseLanguage(QAction* action);
  void ParseToCursor();
  Ref<IGello> Environment() const;
  std::string EditorText() const;
  TModuleInfo* InfoOf(QWidget* page) const;
  TMLM* Module() const;
  TIDEAnswer AskToSave();

  std::unique_ptr<IGelloIDEPrompt> prompt_;
  Ref<IebStore> store_;

  // The fields of the window, in the order the window keeps them.
  Ref<IInterface> FCurrentParser;
  int FCompiling = 0;
  TAdvGelloMemoStyler* FStyler = nullptr;
  Ref<IOCLModel> FModel;
  Ref<TGelloParser> FGelloParser;
  QStringList FCompletions;
  std::string FMessageText;
  Ref<IGello> FLastEnvironment;
  Ref<IOCLV20Parser> FOCLParser;
  Ref<ISnomedCTParser> FSnomedParser;
  QString FCompletionToken;

  std::map<QWidget*, std::unique_ptr<TModuleInfo>> infos_;
  std::map<QString, QAction*> actions_;
  QActionGroup* languages_ = nullptr;
  QTabWidget* editorTabs_ = nullptr;
  QTabWidget* pcDisplay_ = nullptr;
  QListWidget* lbResults_ = nullptr;
  QListWidget* lbMessages_ = nullptr;
  QTreeView* classTree_ = nullptr;
  QTreeView* variableTree_ = nullptr;
  TClassTreeModel* classModel_ = nullptr;
  TVariableTreeModel* variableModel_ = nullptr;
  QSplitter* splitter_ = nullptr;
  QLabel* pnlError_ = nullptr;
  QMenu* resultsMenu_ = nullptr;
  TGelloStatusClient* statusClient_ = nullptr;
  bool closing_ = false;
  std::unique_ptr<IProcessLauncher> upgradeLauncher_;
  std::unique_ptr<IUpgradeHost> upgradeHost_;
  std::unique_ptr<TUpgradeManager> upgradeManager_;
};

}  // namespace qv
