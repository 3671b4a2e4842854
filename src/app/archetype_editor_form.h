// The editor's main window: at most one open archetype collection, shown as
// a tree, the selected node's published properties in the inspector and the
// current archetype's ontology tables in a grid, with the actions that open,
// edit and save the collection.
//
//   TfrmArchetypeEdit form(std::make_unique<TQtEditorPrompt>(nullptr), CreateCollectionFiles());
//   form.show();
#pragma once

#include <QMainWindow>
#include <map>
#include <functional>
#include <memory>
#include <string>

#include "app/collection_files.h"
#include "app/editor_prompt.h"
#include "app/editor_services.h"
#include "app/inspector_items.h"
#include "framework/services.h"
#include "platform/published.h"

class QAction;
class QPrinter;
class QMenu;
class QSplitter;
class QTabBar;
class QTableView;
class QTreeView;

namespace qv {

class TADLBase;
class TArchetype;
class IProcessLauncher;
class IUpgradeHost;
class TUpgradeManager;
class TArchetypeTreeModel;
class TMemTable;
class TMemTableModel;
class TPropertyGrid;

// Which node actions the selection allows (the selection table).
struct TNodeActionStates {
  bool moveUp = false, moveDown = false, newChild = false, deleteNode = false;
  bool addElement = false, addGroup = false, itemTerms = false, addRegion = false;
  bool cut = false, paste = false, copyCodes = false, pasteCodes = false;
};
// The states for an object at a row of its parent (null at the top level);
// holdsCut: a cut node is held; clipboardText: the clipboard holds text.
TNodeActionStates NodeActionStatesFor(TADLBase* object, TADLBase* parent, int row, bool holdsCut,
                                      bool clipboardText);

// Why an ADL file of another version cannot be read, for the messages that
// refuse it; empty for the versions this program reads. Only the file's
// head is read.
std::string ADLVersionNote(const std::string& file);

class TfrmArchetypeEdit : public QMainWindow {
  Q_OBJECT

 public:
  // The settings come from the store (the framework's when empty).
  TfrmArchetypeEdit(std::unique_ptr<IEditorPrompt> prompt, std::unique_ptr<ICollectionFiles> files,
                    Ref<IebStore> store = {}, QWidget* parent = nullptr);
  ~TfrmArchetypeEdit() override;

  // The form's operations (the actions call them).
  void SetCollection(Ref<IArchetypeCollection> collection);
  void RefreshTree();
  void ShowInInspector(TADLBase* object);
  TADLBase* CurrentObject() const;
  TArchetype* CurrentArchetype() const;
  TADLBase* ParentObject() const;
  bool IsModified() const;

  // The file roads; each answers whether it did its work.
  bool Open();
  // Open without the dialog, as the command line names a file.
  bool OpenPath(const std::string& fileName);
  // Save writes the collection's own file without asking for a name;
  // Save As asks, and the name chosen becomes the collection's file.
  bool Save();
  bool SaveAs();
  bool Clear();
  void NewArchetype();
  void MoveUp();
  void MoveDown();

  // The node and collection actions.
  void NewChild();
  void DeleteNode();
  void CutNode();
  void PasteNode();
  void AddElement();
  void AddGroup();
  void AssignLocalCode();
  void AddSnomedTerm();
  void AddLocalTerm();
  void AddRegion();
  void CopyCodes();
  void PasteCodes();
  void AddArchetype();
  void AddArchetypesFromFile();
  void DeleteArchetype();
  void SaveToOnlineRepository();
  void DeleteTemplateFromRepository();
  void EnterLabOrder();
  void VisualizeHL7();
  // The patient-history editor: a new referral, a referral file and a
  // result file edited again; the message written is shown.
  void EditEHR();
  void ReloadEHR();
  void ReloadORU();
  void EditTerms();
  void ExportAsADL();
  // The current archetype as an xHTML data-entry form, written where the
  // user chooses; and shown live as one.
  void CreateHTMLVersion();
  // "Preview Archetype" on the current archetype with the form's model.
  void Preview();
  void PreviewAsHTML();
  // The current archetype as an orderable-item master file, written where
  // the user chooses.
  void SaveAsOrderableItem();
  void ImportV3Template();
  void EditConstraints();
  void SelectArchetypePath();
  // "Load HL7 File": the open collection into the library, then a message
  // file previewed with its archetyped data.
  void LoadHL7File();
  // The archetype library: a folder's ADL files imported into it, one of
  // its collections opened, one of its archetypes added to the open
  // collection, its index written to a file.
  void ImportOpenEHRADL();
  void OpenFromCache();
  void AddExistingArchetype();
  void SaveArchetypeIndex();
  void LoadGelloModelData();
  // The form's GELLO model (none until one is loaded).
  Ref<IInterface> GetModel() const { return model_; }
  void SetModel(Ref<IInterface> model) { model_ = std::move(model); }
  // The tree as drawn (its expanded rows, with their indentation and
  // icons), page after page, without header; answers the rows printed.
  int PrintTree(QPrinter& printer);
  void PrintTreeOnDefaultPrinter();
  // The cut node: held until pasted; a new cut frees the one held.
  void HoldCutNode(std::unique_ptr<TADLBase> node);
  TADLBase* CutNodeHeld() const { return cutNode_.get(); }

  // The services of other subsystems (the program's own by default).
  void SetServices(std::unique_ptr<IEditorServices> services);
  // Keeps the program up to date (checks once logged in); null when the
  // settings could not be read.
  TUpgradeManager* UpgradeManager() const { return upgradeManager_.get(); }

  IArchetypeCollection* Collection() const { return collection_.get(); }
  const std::string& CurrentFileName() const { return currentFileName_; }
  const std::string& SavedDigest() const { return savedDigest_; }

  // The action of that name ("actSaveToFile"); null when there is none.
  QAction* Action(const std::string& name) const;
  QTreeView* Tree() const { return VST_; }
  TArchetypeTreeModel* TreeModel() const { return treeModel_; }
  TPropertyGrid* Inspector() const { return JvInspector1_; }
  QTabBar* OntologyTabs() const { return tcOntology_; }
  QTableView* OntologyGrid() const { return ClientDataSetGrid1_; }
  TMemTableModel* OntologyModel() const { return ontologyModel_; }
  QSplitter* MainSplitter() const { return splMain_; }
  QSplitter* DefinitionSplitter() const { return splDefinition_; }
  QMenu* TreePopup() const { return pmnuVST_; }

  // The actions' states anew, as after any change.
  void UpdateActions();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  // Takes the focused node out of its parent (deleting or cutting it), keeping
  // the tree's rows and the focus in step.
  void RemoveFocusedNode(const std::function<void(TADLBase& parent, int row)>& remove, bool selectPrevious);
  void CreateActions();
  void CreateMenus();
  void CreateLayout();
  void RestoreLayout();
  void SaveLayout();
  void FocusChanged();
  void SelectOntologyTable();
  // After the terms or constraints dialog: the grid shown anew, and the
  // collection marked changed when its digest is no longer digestBefore.
  void AfterOntologyDialog(const std::string& digestBefore);
  void NodeEdited();
  // The inspector's "…" button: the list editor over the property.
  bool EditListProperty(TObject& owner, const TPropertyInfo& info);
  TInspectorItemContext ItemContext();
  void MoveNode(int delta);
  void AddItemNode(bool group);
  // A collection read from an ".adl" or ".xml" file for adding; null (after
  // the warning) for any other kind of file.
  Ref<IArchetypeCollection> LoadForAdding(const std::string& fileName);
  // The filter of the "Open Archetype" dialog.
  static const char* OpenFilter();
  // Re-reads the focused node (or its parent) and shows the focused object.
  void ReinitialiseFocused();
  void ShowFocused();
  // Runs a change that makes tree rows anew; every node expanded before
  // that still shows the same object is expanded after it.
  void KeepingExpansion(const std::function<void()>& change);
  // Expands the rows down to the object's, makes it current and scrolls to it.
  void RevealNode(const TADLBase* object);
  // "Delete "text" and the n nodes below it?", asked with No as default.
  bool ConfirmDelete(TADLBase& object);
  void TakeDigest();
  // Writes the collection under the name (asking before replacing another
  // file); answers whether it was written.
  bool SaveUnder(const std::string& chosen);
  void AfterSave();
  // Before a save in a format that holds less than the collection: the user
  // is told, once, the kinds it cannot hold, and may call the save off.
  bool AcceptLosses(const std::string& format, const std::vector<std::string>& kinds);
  // The title names the file and marks unsaved changes.
  void UpdateTitle();
  // After every change to the collection: the actions and the title.
  void Changed();
  // Asks about unsaved changes; false when the user's save did not happen.
  bool ConfirmDiscard();
  // Runs an action; an error is shown, never thrown into Qt.
  template <class F>
  void Guarded(F&& action);
  Ref<IebStore> Store() const;

  std::unique_ptr<IEditorPrompt> prompt_;
  std::unique_ptr<ICollectionFiles> files_;
  std::unique_ptr<IEditorServices> services_;
  Ref<IInterface> model_;
  Ref<IebStore> store_;
  Ref<IArchetypeCollection> collection_;
  std::string savedDigest_;
  // Set by every edit, cleared when the digest is taken: the title's mark.
  bool editedSinceDigest_ = false;
  std::string currentFileName_;
  // The file a collection without a file of its own was read from (".adl",
  // ".hl7"), named in the title until it is saved.
  std::string sourceName_;
  std::unique_ptr<TADLBase> cutNode_;

  std::map<std::string, QAction*> actions_;
  QSplitter* splMain_ = nullptr;
  QSplitter* splDefinition_ = nullptr;
  QTreeView* VST_ = nullptr;
  TArchetypeTreeModel* treeModel_ = nullptr;
  TPropertyGrid* JvInspector1_ = nullptr;
  QTabBar* tcOntology_ = nullptr;
  QTableView* ClientDataSetGrid1_ = nullptr;
  TMemTableModel* ontologyModel_ = nullptr;
  QMenu* pmnuVST_ = nullptr;
  bool closing_ = false;
  bool painted_ = false;
  std::unique_ptr<IProcessLauncher> upgradeLauncher_;
  std::unique_ptr<IUpgradeHost> upgradeHost_;
  std::unique_ptr<TUpgradeManager> upgradeManager_;
};

// The process-wide main form, set when it is shown; null before and after.
TfrmArchetypeEdit* MainEditorForm();

}  // namespace qv
