/*
 * Builds the settings page for a local SNOMED CT database and starts imports into it. Load copies
 * the stored path and the embedded-codes choice from the configuration into the controls, and
 * Store writes them back. The look-up test, the import and the closing in Store all go through the
 * one manager that GetSnomedLiteManager returns. An import is handed to the thread pool as a
 * builder job, whose OnBuilt callback posts the closing message back to the GUI thread.
 */
#include "config_ui/snomed_lookup_page.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>

#include "config/archetype_config.h"
#include "config_ui/page_action.h"
#include "framework/thread_pool.h"
#include "platform/ui/qt_text.h"
#include "terminology/snomed_lite_manager.h"
#include "terminology/ui/snomed_lite_combo.h"

namespace qv {
namespace {

const bool kFrameClass = (RegisterConfigFrameClass("TFSnomedLite", [] { return new TFSnomedLite; }), true);

}  // namespace

// OnBuilt runs only when BuildFromFolder returns normally. An exception leaves the method before
// that call, so a failed build reports no success.
void TebSnomedLiteBuilder::Execute(TMclThread*) {
  GetSnomedLiteManager()->BuildFromFolder(folder_);
  if (OnBuilt) OnBuilt();
}

TFSnomedLite::TFSnomedLite(QWidget* parent) : TConfigPage(parent) {
  setObjectName("FSnomedLite");
  resize(380, 300);
  auto* pathLabel = new QLabel("Path to Data Files", this);
  pathLabel->setGeometry(32, 16, 300, 18);
  dataPath_ = new QLineEdit(this);
  dataPath_->setObjectName("edDataPath");
  dataPath_->setGeometry(32, 36, 276, 24);
  auto* browse = new QToolButton(this);
  browse->setObjectName("edDataPathButton");
  browse->setText("...");
  browse->setGeometry(308, 36, 24, 24);
  useEmbedded_ = new QCheckBox("Use Embedded Codes", this);
  useEmbedded_->setObjectName("cbUseEmbedded");
  useEmbedded_->setGeometry(32, 72, 300, 22);
  auto* test = new QPushButton("Test Lookup", this);
  test->setObjectName("btnTest");
  test->setGeometry(32, 108, 140, 28);
  auto* add = new QPushButton("Add Data Files", this);
  add->setObjectName("btnAddDataFiles");
  add->setGeometry(32, 148, 140, 28);
  auto* addAMT = new QPushButton("Add AMT Data Files", this);
  addAMT->setObjectName("btnAddAMTDataFiles");
  addAMT->setGeometry(192, 148, 140, 28);
  auto* comboLabel = new QLabel("Test Lookup", this);
  comboLabel->setGeometry(32, 230, 300, 18);

  QObject::connect(dataPath_, &QLineEdit::textChanged, this, GuardedSlot(this, [this] { SetModified(true); }));
  // clicked fires for the user's click and not for setChecked, so filling the box in Load does not
  // mark the page through this connection.
  QObject::connect(useEmbedded_, &QCheckBox::clicked, this, GuardedSlot(this, [this] { SetModified(true); }));
  QObject::connect(browse, &QToolButton::clicked, this, PageActionSlot(this, &TFSnomedLite::BrowseFolder));
  QObject::connect(test, &QPushButton::clicked, this, PageActionSlot(this, &TFSnomedLite::TestLookup));
  QObject::connect(add, &QPushButton::clicked, this, PageActionSlot(this, &TFSnomedLite::AddDataFiles));
  QObject::connect(addAMT, &QPushButton::clicked, this, PageActionSlot(this, &TFSnomedLite::AddAMTDataFiles));
  chooseFolder = [this] { return FromQString(QFileDialog::getExistingDirectory(this)); };
}

void TFSnomedLite::RegisterConfigPage(const Ref<IFramework>& framework) {
  Ref<IFramework> fw = framework ? framework : GetFramework();
  As<IEditConfigPages>(fw->GetEditConfig())->RegisterPage("TFSnomedLite", "Snomed Lookup", 0, nullptr);
}

void TFSnomedLite::Load() {
  Ref<ISnomedConfig> c = Config()->GetSnomedConfig();
  useEmbedded_->setChecked(c->GetUseEmbedded());
  dataPath_->setText(ToQString(c->GetTablePath()));
  // Load can run more than once, but the combo is made only the first time. It needs show()
  // because Qt keeps a child hidden when it is added to a parent that is already visible.
  if (!combo_) {
    combo_ = new TebSnomedLiteSelectionCombo(this);
    combo_->setGeometry(32, 250, 300, combo_->sizeHint().height());
    combo_->show();
  }
}

void TFSnomedLite::Store() {
  Ref<ISnomedConfig> c = Config()->GetSnomedConfig();
  c->SetUseEmbedded(useEmbedded_->isChecked());
  c->SetTablePath(FromQString(dataPath_->text()));
  // The next search opens the database at the new folder.
  GetSnomedLiteManager()->Close();
}

void TFSnomedLite::BrowseFolder() {
  const std::string folder = chooseFolder();
  if (folder.empty()) return;
  dataPath_->setText(ToQString(folder));
  // textChanged stays silent when the chosen folder equals the text already there, so the page is
  // marked here as well.
  SetModified(true);
}

// Makes the same check as Import(false): while this answers True, "Add Data Files" refuses with
// "Data has already been loaded".
void TFSnomedLite::TestLookup() {
  message(this, TMessageKind::Information,
          GetSnomedLiteManager()->IsReady(false)
              ? "True: the local SNOMED CT database answers searches."
              : "False: the local SNOMED CT database does not answer; add its data files first.");
}

void TFSnomedLite::Import(bool amt) {
  if (GetSnomedLiteManager()->IsReady(amt)) {
    message(this, TMessageKind::Error, "Data has already been loaded");
    return;
  }
  const std::string folder = chooseFolder();
  if (folder.empty()) return;
  // The build runs in the background: the page says when it has finished
  // (while it is still open).
  auto builder = MakeRef<TebSnomedLiteBuilder>(folder);
  // The page may be closed during the build, and the QPointer then turns null. It is tested inside
  // the queued call, which runs on the GUI thread where widgets are destroyed, so the page cannot
  // vanish between test and use.
  QPointer<TFSnomedLite> page(this);
  builder->OnBuilt = [page, folder] {
    QMetaObject::invokeMethod(
        qApp,
        [page, folder] {
          if (page && page->message)
            page->message(page, TMessageKind::Information,
                          "The local SNOMED CT database has been built from \"" + folder + "\".");
        },
        Qt::QueuedConnection);
  };
  // Queued last, because the job may start at once on another thread and must find OnBuilt already
  // set.
  QueueThreadPoolJob(builder);
}

void TFSnomedLite::AddDataFiles() { Import(false); }
void TFSnomedLite::AddAMTDataFiles() { Import(true); }

}  // namespace qv
