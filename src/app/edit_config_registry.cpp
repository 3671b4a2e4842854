/*
 * Registers the program's configuration pages and runs the page that lists the installed archetype
 * collections. The page works on manager_, which Load takes from Library, so Load has to run
 * before the buttons are used. Row i of the list stands for collection i of the manager; Fill
 * rebuilds the rows and ShowDetails shows the first archetype of the selected one. Refresh and
 * Find do their repository work in background jobs that share ownership of the library and of
 * their result lists.
 */
#include "app/edit_config_registry.h"
#include "config_ui/page_action.h"

#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <filesystem>
#include <memory>

#include "app/archetype_search_form.h"
#include "app/background_job_dialog.h"
#include "archetype/archetype.h"
#include "archetype/archetype_collection.h"
#include "archetype/description.h"
#include "platform/text_case.h"
#include "platform/ui/qt_text.h"
#include "util/string_utils.h"

namespace qv {
namespace {

// The comma expression runs the registration during static initialisation and then yields true;
// the value itself carries nothing.
const bool kFrameClass =
    (RegisterConfigFrameClass("TfraArchetypeInstaller", [] { return new TfraArchetypeInstaller; }), true);

// Answers null for a missing or empty collection. The result is a plain pointer, so the caller
// must hold the collection's Ref while using it.
TArchetype* FirstArchetype(const Ref<IArchetypeCollection>& c) {
  return c && c->GetCount() > 0 ? c->GetArchetype(0) : nullptr;
}

}  // namespace

const std::vector<TProgramConfigPage>& ProgramConfigPages() {
  static const std::vector<TProgramConfigPage> pages = {
      {"TfraArchetypeInstaller", "Archetypes Installed"},
      {"TfArchetypeFormat", "Archetype Format"},
      {"TfraVirtualFileManager", "Utility Files"},
      {"TCOMSrv_Config", "Report Defaults"},
      {"TFrareportCode", "Reports of Interest"},
      {"TfraAllServerGroups", "Server Group Manager"},
      {"TfraSharedServers", "Server Setup"},
      {"TPGP_Edit", "PGP Configuration"},
      {"TMainHDSetup", "Practice Identifiers"},
      {"TFSnomedLite", "Snomed Lookup"},
  };
  return pages;
}

void RegisterProgramConfigPages(IEditConfig& editor) {
  // Null when the editor does not offer IEditConfigPages, which selects the registration by class
  // name alone.
  auto* pages = dynamic_cast<IEditConfigPages*>(&editor);
  for (const auto& p : ProgramConfigPages()) {
    if (pages)
      pages->RegisterPage(p.className, p.caption, 0, nullptr);
    else
      editor.RegisterFrame(p.className);
  }
}

// Answers a reference so that the source can be replaced. Load calls it afresh each time, so a
// replacement takes effect at the next Load.
std::function<Ref<IQvADLManager>()>& TfraArchetypeInstaller::Library() {
  static std::function<Ref<IQvADLManager>()> library = [] { return GetArchetypeManager(); };
  return library;
}

void TfraArchetypeInstaller::RegisterConfigPage(const Ref<IFramework>& framework) {
  Ref<IFramework> fw = framework ? framework : GetFramework();
  // This path needs an editor that offers IEditConfigPages, where RegisterProgramConfigPages can
  // also do without it.
  As<IEditConfigPages>(fw->GetEditConfig())->RegisterPage("TfraArchetypeInstaller", "Archetypes Installed", 0, nullptr);
}

TfraArchetypeInstaller::TfraArchetypeInstaller(QWidget* parent) : TConfigPage(parent) {
  setObjectName("fraArchetypeInstaller");
  resize(330, 380);
  auto* layout = new QVBoxLayout(this);
  ids_ = new QListWidget(this);
  ids_->setObjectName("lbArchetypeIDs");
  ids_->setToolTip("Archetype IDs");
  layout->addWidget(ids_, 1);
  auto* details = new QGroupBox("Details", this);
  auto* form = new QFormLayout(details);
  keywords_ = new QListWidget(details);
  purpose_ = new QLineEdit(details);
  version_ = new QLineEdit(details);
  revision_ = new QLineEdit(details);
  // These fields are for display: Store writes nothing back.
  for (QLineEdit* e : {purpose_, version_, revision_}) e->setReadOnly(true);
  form->addRow("Keywords", keywords_);
  form->addRow("Purpose", purpose_);
  form->addRow("Version", version_);
  form->addRow("Revision", revision_);
  layout->addWidget(details);
  auto* row = new QHBoxLayout;
  auto* add = new QPushButton("Add", this);
  delete_ = new QPushButton("Delete", this);
  auto* find = new QPushButton("Find", this);
  refresh_ = new QPushButton("Refresh", this);
  export_ = new QPushButton("Export", this);
  for (QPushButton* b : {add, delete_, find, refresh_, export_}) row->addWidget(b);
  layout->addLayout(row);
  QObject::connect(add, &QPushButton::clicked, this, GuardedSlot(this, [this] { Add(); }));
  QObject::connect(delete_, &QPushButton::clicked, this, GuardedSlot(this, [this] { Delete(); }));
  QObject::connect(find, &QPushButton::clicked, this, GuardedSlot(this, [this] { Find(); }));
  QObject::connect(refresh_, &QPushButton::clicked, this, GuardedSlot(this, [this] { Refresh(); }));
  QObject::connect(export_, &QPushButton::clicked, this, GuardedSlot(this, [this] { Export(); }));
  // This serves selection by the user; Fill blocks the signal and calls ShowDetails itself.
  QObject::connect(ids_, &QListWidget::currentRowChanged, this, GuardedSlot(this, [this] { ShowDetails(); }));
  chooseOpenFile = [this] {
    return FromQString(QFileDialog::getOpenFileName(this, "Add", {}, "Qv Archetypes (*.xml);;ADL (*.adl)"));
  };
  chooseSaveFile = [this] {
    return FromQString(QFileDialog::getSaveFileName(this, "Export", {}, "XML Index File (*.xml)"));
  };
}

void TfraArchetypeInstaller::Load() {
  // The first pair of brackets answers the stored function, the second runs it.
  manager_ = Library()();
  Fill(0);
}

void TfraArchetypeInstaller::Fill(int select) {
  // Clearing and refilling the list would otherwise trigger ShowDetails on a half-built list. It
  // is called once at the end instead.
  QSignalBlocker block(ids_);
  ids_->clear();
  const int n = manager_->GetCollectionCount();
  for (int i = 0; i < n; ++i) {
    Ref<IArchetypeCollection> c = manager_->GetCollection(i);  // a copy: keep it while reading
    TArchetype* a = FirstArchetype(c);
    // An empty collection still gets a row. Skipping it would shift the later rows away from their
    // collection indexes, and Delete would then hit the wrong one.
    ids_->addItem(a ? ToQString(a->GetArchetypeID()) : QString("<blank>"));
  }
  // The selection is clamped to the last row. After the last of five collections is deleted,
  // select is 4 and n is 4, so row 3 is chosen. With no collections the row stays -1.
  if (n > 0) ids_->setCurrentRow(std::min(select, n - 1));
  ShowDetails();
}

void TfraArchetypeInstaller::ShowDetails() {
  // Everything is cleared first, so that the early returns below leave blanks and not the details
  // of the previous selection.
  keywords_->clear();
  purpose_->clear();
  version_->clear();
  revision_->clear();
  const int row = ids_->currentRow();
  delete_->setEnabled(row >= 0);
  refresh_->setEnabled(row >= 0);
  // Export writes the index of the whole library, so it depends on there being rows and not on a
  // selection.
  export_->setEnabled(ids_->count() > 0);
  if (row < 0 || !manager_) return;
  // c keeps the collection alive while a and d, plain pointers, are read.
  Ref<IArchetypeCollection> c = manager_->GetCollection(row);
  TArchetype* a = FirstArchetype(c);
  if (!a || !a->GetDescription()) return;
  TDescription* d = a->GetDescription();
  for (int i = 0; i < d->GetKeywords().Count(); ++i) keywords_->addItem(ToQString(d->GetKeywords().Get(i)));
  version_->setText(QString::number(d->GetVersion()));
  revision_->setText(ToQString(d->GetRevision()));
  // The purpose comes from the "en" description alone; without one the field stays blank.
  if (TArchetypeDescription* en = d->FindLanguage("en")) purpose_->setText(ToQString(en->GetPurpose()));
}

void TfraArchetypeInstaller::Add() {
  const std::string file = chooseOpenFile();
  if (file.empty()) return;
  namespace fs = std::filesystem;
  Ref<IArchetypeCollection> c;
  // Any other extension, not just ".adl", goes to the converter.
  if (SameText(fs::path(file).extension().string(), ".xml")) {
    c = MakeRef<TArchetypeCollection>();
    c->LoadFromFile(file);
  } else {
    // The ADL reader, once installed, converts; the collection takes the
    // file's name with ".xml".
    c = ArchetypeLibrarySources().ConvertADLFile(fs::path(file));
    c->SetFileName(fs::path(file).replace_extension(".xml").string());
  }
  // A file that fails to load raises before this point, so the library and the list stay as they
  // were.
  manager_->AddCollection(c, true);
  Fill(0);
}

void TfraArchetypeInstaller::Delete() {
  const int row = ids_->currentRow();
  if (row < 0) return;
  manager_->DeleteCollection(row);
  // Asks for the same position again, so the selection stays near the deleted row; Fill corrects
  // it when that row was the last.
  Fill(row);
}

void TfraArchetypeInstaller::Refresh() {
  // A slow repository must not hold the window: the refresh runs in the
  // background and can be cancelled.
  auto lines = std::make_shared<std::vector<std::string>>();
  // The job gets a counted reference of its own, so it keeps this library even if manager_ is set
  // again meanwhile.
  const Ref<IQvADLManager> library = manager_;
  if (!RunBackgroundJob(this, "Refreshing Archetypes from repository",
                        [library, lines] { library->RefreshFromRepository(lines.get()); }))
    return;
  lines->insert(lines->begin(), {"Archetypes Refreshed", ""});
  std::string text;
  for (const auto& l : *lines) text += l + "\n";
  message(this, TMessageKind::Information, text);
  ShowDetails();
}

void TfraArchetypeInstaller::Find() {
  // The repository is asked in the background, as by Refresh.
  auto index = std::make_shared<Ref<IQvIndexList>>();
  const Ref<IQvADLManager> library = manager_;
  if (!RunBackgroundJob(this, "Reading the archetype index", [library, index] { *index = library->GetServerIndex(); }))
    return;
  std::vector<std::string> picked;
  // The index is written by the job and read here only after the job has reported success.
  if (FindArchetypes(*index, nullptr, &picked, this)) {
    auto fetched = std::make_shared<std::vector<std::string>>();
    auto missing = std::make_shared<std::vector<std::string>>();
    RunBackgroundJob(this, "Fetching archetypes", [library, picked, fetched, missing] {
      for (const std::string& id : picked) {
        const Ref<IArchetypeCollection> collection = library->FetchByID(id);
        if (!collection) {
          missing->push_back(id);
          // One archetype that cannot be fetched does not stop the rest.
          continue;
        }
        library->AddCollection(collection, true);
        // Recorded only after AddCollection has returned, so the message names just those that
        // were added.
        fetched->push_back(id);
      }
    });
    // After a cancel the window has waited for the work: what came before
    // the cancel is kept and told, and so is what the repository could not
    // give.
    std::string text;
    if (!fetched->empty()) {
      text = "These Archetype files have been retrieved:\n";
      for (const std::string& id : *fetched) text += id + "\n";
    }
    if (!missing->empty()) {
      if (!text.empty()) text += "\n";
      text += "These Archetype files could not be retrieved from the repository:\n";
      for (const std::string& id : *missing) text += id + "\n";
    }
    // With both lists empty, as when a cancel comes before the first fetch, nothing is shown. A
    // single missing archetype turns the message into a warning.
    if (!text.empty()) message(this, missing->empty() ? TMessageKind::Information : TMessageKind::Warning, text);
  }
  // Runs even when nothing was picked, and puts the selection back on the first row.
  Fill(0);
}

void TfraArchetypeInstaller::Export() {
  const std::string file = chooseSaveFile();
  if (file.empty()) return;
  StringToFile(file, manager_->GetIndexXML());
}

}  // namespace qv
