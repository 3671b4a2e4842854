/*
 * Lets the user maintain a list of named files, each kept with its local path and an MD5 digest of
 * its content. Add, Edit and Delete change only the list held in memory and mark the page as
 * modified; Store saves that list and has the file manager reload. Each change ends in Show, which
 * rebuilds all rows from the list, so row numbers and list indexes stay the same.
 */
#include "config_ui/utility_files_page.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <filesystem>

#include "config_ui/page_action.h"
#include "framework/ui/auto_cursor.h"
#include "platform/ui/qt_text.h"
#include "util/encoders.h"
#include "util/string_utils.h"

namespace qv {
namespace {

// The comma operator runs the registration while static objects are initialised, before any page
// can be asked for by name.
const bool kFrameClass =
    (RegisterConfigFrameClass("TfraVirtualFileManager", [] { return new TfraVirtualFileManager; }), true);

std::string FileDigest(const std::string& path) { return MD5Hex(FileToString(path)); }

}  // namespace

TfraVirtualFileManager::TfraVirtualFileManager(QWidget* parent)
    : TConfigPage(parent), files_(std::make_unique<TVirtualFileList>()) {
  setObjectName("fraVirtualFileManager");
  resize(330, 330);
  auto* layout = new QVBoxLayout(this);
  list_ = new QListWidget(this);
  list_->setObjectName("lbVirtualFiles");
  layout->addWidget(list_, 1);
  auto* row = new QHBoxLayout;
  auto* add = new QPushButton("&Add", this);
  edit_ = new QPushButton("&Edit", this);
  delete_ = new QPushButton("&Delete", this);
  auto* refresh = new QPushButton("&Refresh", this);
  for (QPushButton* b : {add, edit_, delete_, refresh}) row->addWidget(b);
  layout->addLayout(row);
  QObject::connect(add, &QPushButton::clicked, this, PageActionSlot(this, &TfraVirtualFileManager::Add));
  QObject::connect(edit_, &QPushButton::clicked, this, PageActionSlot(this, &TfraVirtualFileManager::Edit));
  QObject::connect(delete_, &QPushButton::clicked, this, PageActionSlot(this, &TfraVirtualFileManager::Delete));
  QObject::connect(refresh, &QPushButton::clicked, this, PageActionSlot(this, &TfraVirtualFileManager::Refresh));
  QObject::connect(list_, &QListWidget::currentRowChanged, this, GuardedSlot(this, [this] { SelectionChanged(); }));
  chooseFile = [this] { return FromQString(QFileDialog::getOpenFileName(this)); };
  askName = [](std::string& name) { return InputQueryDialog("Select Virtual Filename", "Name", name); };
  SelectionChanged();
}

void TfraVirtualFileManager::RegisterConfigPage(const Ref<IFramework>& framework) {
  Ref<IFramework> fw = framework ? framework : GetFramework();
  As<IEditConfigPages>(fw->GetEditConfig())->RegisterPage("TfraVirtualFileManager", "Utility Files", 0, nullptr);
}

// Gives "a.txt (/data/a.txt)", or "Missing! - a.txt (/data/a.txt)" when the path is empty or not
// found. With the error_code overload a failing check does not throw and the file counts as
// missing.
std::string TfraVirtualFileManager::RowText(const TVirtualFile& file) {
  std::error_code ec;
  const bool exists = !file.LocalPath.empty() && std::filesystem::exists(file.LocalPath, ec);
  return (exists ? "" : "Missing! - ") + file.Name + " (" + file.LocalPath + ")";
}

void TfraVirtualFileManager::Show(int select) {
  // Clearing and refilling the list would emit currentRowChanged for passing states. The signals
  // are blocked, and SelectionChanged is called once at the end instead.
  QSignalBlocker block(list_);
  list_->clear();
  for (int i = 0; i < files_->Count(); ++i) list_->addItem(ToQString(RowText(files_->Item(i))));
  // Deleting the last of three rows asks for row 2 with two left, so min(2, 1) selects row 1. An
  // empty list gives -1, which is no selection and disables Edit and Delete.
  list_->setCurrentRow(std::min(select, files_->Count() - 1));
  list_->update();
  SelectionChanged();
}

void TfraVirtualFileManager::SelectionChanged() {
  const bool selected = list_->currentRow() >= 0;
  edit_->setEnabled(selected);
  delete_->setEnabled(selected);
}

void TfraVirtualFileManager::Load() {
  files_->Load();
  Show(-1);
}

void TfraVirtualFileManager::Store() {
  files_->Save();
  // Comes after Save, so that the file manager reloads the list just written.
  GetFileManager()->Reload();
}

void TfraVirtualFileManager::Add() {
  const std::string path = chooseFile();
  if (path.empty()) return;
  std::string name = std::filesystem::path(path).filename().string();
  // Cancel and a name already in the list both end here without a message.
  if (!askName(name) || files_->IndexOf(name) >= 0) return;
  // A name the section could not give back (keys end at "=") is ignored too.
  if (Trim(name).empty() || name.find('=') != std::string::npos) return;
  const std::string digest = FileDigest(path);  // a file that cannot be read adds nothing
  TVirtualFile& f = files_->Add(name);
  f.Digest = digest;
  f.LocalPath = path;
  Show(files_->IndexOf(name));
  SetModified(true);
}

void TfraVirtualFileManager::Edit() {
  const int row = list_->currentRow();
  if (row < 0) return;
  const std::string path = chooseFile();
  if (path.empty()) return;
  // Read before the entry is touched, so a file that fails to read leaves the old path and digest
  // together.
  const std::string digest = FileDigest(path);
  TVirtualFile& f = files_->Item(row);
  f.Digest = digest;
  f.LocalPath = path;
  Show(row);
  SetModified(true);
}

void TfraVirtualFileManager::Delete() {
  const int row = list_->currentRow();
  if (row < 0) return;
  files_->Delete(row);
  // The same row now holds the entry that followed the deleted one.
  Show(row);
  SetModified(true);
}

void TfraVirtualFileManager::Refresh() {
  // The reference holds the busy cursor until the method ends, also when the update throws.
  Ref<IInterface> busy = HourglassCursor();
  GetFileManager()->UpdateFiles();
  files_->Load();
  Show(list_->currentRow());
  SetModified(false);
}

}  // namespace qv
