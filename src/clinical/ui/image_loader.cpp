/*
 * Runs the dialog that edits a report's image list in place, and registers it with the report
 * set-up. Pictures from files, the clipboard or a scanner pass through Prepare to become JPEG and
 * then through Store; DICOM files go to Store with their bytes untouched, and server images join
 * the list as they come. The list widget's row is the index into images_, so adding or deleting is
 * followed by RefreshList and SelectImage, which reloads the box, caption and comment. opening_
 * holds the list as found, and done() writes it back unless the dialog was accepted.
 */
#include "clinical/ui/image_loader.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QTextEdit>
#include <QTimer>
#include <QToolBar>
#include <QTransform>
#include <QVBoxLayout>
#include <algorithm>
#include <ctime>
#include <fstream>
#include <functional>

#include "clinical/ui/image_client_frame.h"
#include "config/framework_config.h"
#include "directory/ui/guarded_action.h"
#include "editing/editing_model.h"
#include "editing/ui/obr_setup.h"
#include "framework/framework.h"
#include "framework/ui/placed_window.h"
#include "framework/ui/typed_work.h"
#include "framework/user_dialogs.h"
#include "platform/interfaced.h"
#include "platform/ui/qt_text.h"
#include "util/email_manager.h"
#include "util/string_utils.h"

namespace qv {

namespace {

constexpr TEDDataType kTypeIM = 4, kTypeSD = 6;
constexpr TEDDataSubtype kSubtypeDICOM = 2, kSubtypeJPEG = 7;
constexpr int kMaxDirectoryImages = 12;
// A file larger than this is no report image.
constexpr qint64 kMaxImageFileBytes = 256LL * 1024 * 1024;

// A function-local static is built at the first call, so it is ready whichever code asks first. An
// empty function means that no chooser is set.
TImageFileChooser& FileChooser() {
  static TImageFileChooser chooser;
  return chooser;
}
std::function<void(TfrmImageLoader&)>& ShownHook() {
  static std::function<void(TfrmImageLoader&)> hook;
  return hook;
}

// A chooser that has been set takes the place of Qt's dialogs. Cancel in either Qt dialog gives an
// empty list: the single-file dialog's empty path becomes no entry, not a list with one empty
// name.
QStringList ChooseFiles(QWidget* parent, const QString& caption, const QString& folder, const QString& filter,
                        bool several) {
  if (FileChooser()) return FileChooser()(caption, folder, filter, several);
  if (several) return QFileDialog::getOpenFileNames(parent, caption, folder, filter);
  const QString one = QFileDialog::getOpenFileName(parent, caption, folder, filter);
  return one.isEmpty() ? QStringList() : QStringList{one};
}

// Local time, not UTC. The longest format passed here yields 14 digits and a five-character
// offset, 19 characters, which fits the 40-byte buffer with its closing null.
std::string TimeText(const char* format) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[40];
  std::strftime(text, sizeof text, format, &local);
  return text;
}

// The size is checked before a byte is read, so an oversized file costs no memory; exactly
// 268,435,456 bytes still passes. A missing file reports size 0, gets past that test and fails at
// the open instead.
std::string ReadWholeFile(const QString& path) {
  QFileInfo info(path);
  if (info.size() > kMaxImageFileBytes) throw std::runtime_error("The file is too large: " + FromQString(path));
  std::ifstream in(info.absoluteFilePath().toStdString(), std::ios::binary);
  if (!in) throw std::runtime_error("The file could not be read: " + FromQString(path));
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The comment box's lines as HL7 formatted text, and back.
std::string CommentText(const QString& text) { return ReplaceAll(FromQString(text), "\n", "\\.br\\"); }
QString CommentShown(const std::string& text) { return ToQString(ReplaceAll(text, "\\.br\\", "\n")); }

// A failure to log is swallowed so that the mail is still queued. The box joins the caller's text
// and whatever QueueEMail returned, with a line break only when both exist; when both are empty no
// box appears, so a caller passing an empty text can fail quietly.
void ReportScannerError(const std::exception& e, const std::string& subject, const std::string& body,
                        const std::string& shown) {
  try {
    GetFramework()->GetLog()->LogException(e);
  } catch (...) {
  }
  const std::string unsent = GetEMailManager()->QueueEMail(body, "", subject, nullptr, false);
  if (!shown.empty() || !unsent.empty())
    ShowInformationBox(shown.empty() ? unsent : unsent.empty() ? shown : shown + "\r\n" + unsent);
}

std::string ClassName(const std::exception& e) { return ClassNameOf(typeid(e)); }

}  // namespace

// Passing an empty function brings Qt's own dialogs back.
void SetImageFileChooser(TImageFileChooser Chooser) { FileChooser() = std::move(Chooser); }
void SetImageLoaderShownHook(std::function<void(TfrmImageLoader&)> Hook) { ShownHook() = std::move(Hook); }

// Images is edited directly, not through a copy, so edits reach the caller's list at once and
// Cancel depends on opening_. The order below matters: the widgets exist before the connections,
// and the opening state is taken before the list can be edited.
TfrmImageLoader::TfrmImageLoader(const Ref<IHL7ImageList>& Images, QWidget* parent)
    : QDialog(parent), images_(Images) {
  setObjectName("frmImageLoader");
  setWindowTitle("Load Image");
  auto* layout = new QVBoxLayout(this);
  auto* tools = new QToolBar(this);
  auto action = [&](QToolBar* bar, const char* text, const char* hint) {
    QAction* a = bar->addAction(text);
    if (hint) a->setToolTip(hint);
    return a;
  };
  actLoadFile = action(tools, "Load File", nullptr);
  actCapture = action(tools, "Capture", "Import Images from Image server");
  actLoadDirectory = action(tools, "Load Directory", "Load all images in a directory");
  actDicom = action(tools, "Dicom", "Load Dicom Images");
  actDelete = action(tools, "Delete", "Delete Single Image");
  actPaste = action(tools, "Paste Image", nullptr);
  actFlip = action(tools, "Flip Image", "Flip Image ( Rotate image 180 degrees )");
  actRotate = action(tools, "Rotate Image", "Rotate current Image by 90 degrees");
  layout->addWidget(tools);
  auto* scanner = new QToolBar(this);
  actScanning = action(scanner, "Enable Scanner Controls", "Enable/Disable Scanner");
  actScanning->setCheckable(true);
  actSelectSource = action(scanner, "Select Twain Source", nullptr);
  actScan = action(scanner, "Scan Image", nullptr);
  cbQuality = new QComboBox(this);
  // Quality() goes by position in this list, so reordering or inserting an entry means changing
  // its switch too.
  cbQuality->addItems({"Auto Quality", "High Detail", "Full Quality"});
  cbQuality->setToolTip("Set Scan Quality (May not work on some scanners)");
  cbSource = new QComboBox(this);
  cbSource->setToolTip("List of TWAIN sources on this computer. Select Scanner from this list");
  scanner->addWidget(cbQuality);
  scanner->addWidget(cbSource);
  layout->addWidget(scanner);

  auto* body = new QHBoxLayout;
  lbImages = new QListWidget(this);
  lbImages->setObjectName("lbImages");
  lbImages->setMaximumWidth(140);
  body->addWidget(lbImages);
  auto* right = new QVBoxLayout;
  imgBox = new QLabel(this);
  imgBox->setMinimumSize(320, 240);
  imgBox->setAlignment(Qt::AlignCenter);
  right->addWidget(imgBox, 1);
  lblImageParams = new QLabel(this);
  lblImageParams->hide();
  right->addWidget(lblImageParams);
  edImageTitle = new QLineEdit(this);
  edImageTitle->setObjectName("edImageTitle");
  right->addWidget(edImageTitle);
  edComment = new QTextEdit(this);
  edComment->setObjectName("edComment");
  edComment->setAcceptRichText(false);
  right->addWidget(edComment);
  body->addLayout(right, 1);
  layout->addLayout(body, 1);
  auto* buttons = new QHBoxLayout;
  btnOK = new QPushButton("&OK", this);
  btnCancel = new QPushButton("&Cancel", this);
  buttons->addStretch();
  buttons->addWidget(btnOK);
  buttons->addWidget(btnCancel);
  layout->addLayout(buttons);

  connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
  // Cancel is the user's own choice to drop the changes.
  connect(btnCancel, &QPushButton::clicked, this, [this] { QDialog::reject(); });
  // A file that is no picture, or any other failure of an action, goes to
  // the error box: the form stays open with what it holds.
  auto on = [this](QAction* action, std::function<void()> run) {
    connect(action, &QAction::triggered, this, [run = std::move(run)] { RunGuarded(run); });
  };
  on(actLoadFile, [this] {
    LoadFiles(ChooseFiles(this, "Load File",
                          ToQString(GetFrameworkConfig()->GetImageImport()->GetSingleImageImportPath()),
                          "Images (*.jpg *.jpeg *.png *.bmp *.gif *.tif *.tiff);;All Files (*)", true));
  });
  on(actLoadDirectory, [this] {
    const QStringList chosen =
        ChooseFiles(this, "Load Directory", ToQString(GetFrameworkConfig()->GetImageImport()->GetBulkImageImportPath()),
                    "Images (*.jpg *.jpeg *.png *.bmp *.gif *.tif *.tiff);;All Files (*)", false);
    if (!chosen.isEmpty()) LoadDirectory(chosen.front());
  });
  on(actDicom, [this] { LoadDicom(ChooseFiles(this, "Dicom", QString(), "Dicom (*.dcm);;All Files (*)", true)); });
  on(actCapture, [this] { CaptureFromServer(); });
  on(actPaste, [this] { PasteImage(); });
  on(actDelete, [this] { DeleteSelected(); });
  on(actRotate, [this] { RotateImage(); });
  on(actFlip, [this] { FlipImage(); });
  on(actScan, [this] { Scan(); });
  connect(actScanning, &QAction::toggled, this, [this](bool on) {
    // Queued, so the toggle returns first and the sources are listed from the event loop; when the
    // constructor switches scanning on, the form is finished by then. Qt drops the call if the
    // form is destroyed before it runs.
    if (on) QMetaObject::invokeMethod(this, [this] { FillSources(); }, Qt::QueuedConnection);
    UpdateActions();
  });
  connect(lbImages, &QListWidget::currentRowChanged, this, [this] { ShowSelected(); });
  // textEdited fires for the user's typing but not for setText, so ShowSelected does not write
  // captions back and the setText below does not call this again. Typing "left" stores "Left". The
  // caret is saved because setText moves it to the end; replacing one character by one keeps the
  // saved position valid.
  connect(edImageTitle, &QLineEdit::textEdited, this, [this](const QString& text) {
    const int at = SelectedIndex();
    if (at < 0) return;
    QString title = text;
    if (!title.isEmpty() && title[0] != title[0].toUpper()) {
      const int caret = edImageTitle->cursorPosition();
      title[0] = title[0].toUpper();
      edImageTitle->setText(title);
      edImageTitle->setCursorPosition(caret);
    }
    images_->GetImage(at)->SetTitle(FromQString(title));
  });
  connect(edComment, &QTextEdit::textChanged, this, [this] {
    const int at = SelectedIndex();
    // Unlike textEdited, textChanged also fires when the program fills the box. Without the
    // showing_ test, merely selecting an image would write its comment back.
    if (at >= 0 && !showing_) images_->GetImage(at)->SetComment(CommentText(edComment->toPlainText()));
  });
  connect(QApplication::clipboard(), &QClipboard::dataChanged, this, [this] { UpdateActions(); });

  // The form sees Up and Down before its controls.
  for (QWidget* child : findChildren<QWidget*>()) child->installEventFilter(this);
  // This is the state Changed() compares with and done() restores, so it is taken before any
  // handler can touch an image.
  opening_ = TakeState();
  RefreshList();
  if (images_->Count() > 0) SelectImage(0);
  Ref<IebStore> store = GetFramework()->GetStore();
  RestorePlacement(store, *this);
  // Scanning stays off when there is no store or the option cannot be read; a failed read must not
  // keep the form from opening.
  bool scanning = false;
  if (store) {
    try {
      TebReadLock<IebStore> lock(*store);
      scanning = store->GetFormStorage()->ReadComponentInteger(ScanningOption()) > 0;
    } catch (const std::exception&) {
    }
  }
  // Switching it on fills the source box.
  actScanning->setChecked(scanning);
  // setChecked(false) on an unchecked action emits no toggled signal, so the buttons are set here
  // whichever way the option went.
  UpdateActions();
}

// The key includes the object name, which the constructor therefore sets before anything else.
// Renaming the form would orphan the stored option.
TebComponentName TfrmImageLoader::ScanningOption() const { return {"cbScanning", FromQString(objectName())}; }

// The child widgets are still alive here, as the base class deletes them after this body, so their
// state can be read. Storage errors are swallowed because an exception must not leave a
// destructor.
TfrmImageLoader::~TfrmImageLoader() {
  Ref<IebStore> store = GetFramework()->GetStore();
  if (!store) return;
  try {
    TebWriteLock<IebStore> lock(*store);
    store->GetFormStorage()->WriteComponentInteger(ScanningOption(), actScanning->isChecked() ? 1 : 0);
    store->GetUserStorage()->WriteString("TWAIN", "DEFAULT SOURCE", FromQString(cbSource->currentText()));
  } catch (const std::exception&) {
  }
  SavePlacement(store, *this);
}

// Up and Down change the image whichever child has the focus, even in the comment box, where they
// would otherwise move the caret. At either end of the list the key goes on to the control: with
// three images and row 2 selected, Down is not taken. With no row selected, Down selects row 0.
bool TfrmImageLoader::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    const int at = SelectedIndex();
    if (key == Qt::Key_Down && at + 1 < images_->Count()) {
      SelectImage(at + 1);
      return true;
    }
    if (key == Qt::Key_Up && at > 0) {
      SelectImage(at - 1);
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

// The values are held beside the reference because the form edits the image object itself; the
// reference alone would show the edited values.
TfrmImageLoader::TImageState::TImageState(const Ref<IHL7Image>& Image)
    : image(Image),
      title(Image->GetTitle()),
      comment(Image->GetComment()),
      data(Image->GetRawData()),
      date(Image->GetDate()),
      type(Image->GetDataType()),
      subtype(Image->GetSubType()),
      changed(Image->IsChanged()) {}

// The changed flag is recorded for done() but left out of the comparison, so a flag that moved on
// its own does not count as an edit.
bool TfrmImageLoader::TImageState::operator==(const TImageState& other) const {
  return image == other.image && title == other.title && comment == other.comment && data == other.data &&
         date == other.date && type == other.type && subtype == other.subtype;
}

std::vector<TfrmImageLoader::TImageState> TfrmImageLoader::TakeState() {
  std::vector<TImageState> state;
  for (int32_t i = 0; i < images_->Count(); ++i) state.emplace_back(images_->GetImage(i));
  return state;
}

// Vectors compare by length and then element by element, so additions, deletions and a new order
// all show up. A caption edited and then typed back counts as unchanged.
bool TfrmImageLoader::Changed() { return TakeState() != opening_; }

// The callback handed to AskBeforeDiscarding accepts only while OK is enabled, which takes at
// least one image. The Cancel button calls QDialog::reject directly and so skips this question,
// but both ways end in done().
void TfrmImageLoader::reject() {
  if (AskBeforeDiscarding(*this, Changed(), [this] {
        if (btnOK->isEnabled()) accept();
      }))
    QDialog::reject();
}

// QDialog's accept and reject both arrive here, which makes it the one place where the list is
// restored.
void TfrmImageLoader::done(int result) {
  // The list is put back whole, by the images themselves: trimming it to
  // its opening length would keep an image added after a deletion and lose
  // the deleted one.
  if (result != QDialog::Accepted && Changed()) {
    images_->Clear();
    for (const TImageState& kept : opening_) {
      const Ref<IHL7Image>& image = kept.image;
      image->SetTitle(kept.title);
      image->SetComment(kept.comment);
      image->SetData(kept.data);
      image->SetDate(kept.date);
      image->SetDataType(kept.type);
      image->SetSubType(kept.subtype);
      // Set after the other setters, so the flag ends as recorded whatever they did to it.
      image->SetChanged(kept.changed);
      images_->Add(image);
    }
  }
  QDialog::done(result);
}

TImageQuality TfrmImageLoader::Quality() const {
  switch (cbQuality->currentIndex()) {
    case 1: return TImageQuality::HighDetail;
    case 2: return TImageQuality::Full;
    // Index 0 and an empty selection (-1) both mean automatic quality.
    default: return TImageQuality::Auto;
  }
}

// The height is limited here as well as in PrepareReportImage so that the label can show the final
// width and height; the second pass returns the image as it is, since it already fits. A null
// image throws there, before the label changes.
std::string TfrmImageLoader::Prepare(const QImage& Image) {
  int64_t size = 0;
  const QImage limited = LimitReportImageHeight(Image);
  std::string jpeg = PrepareReportImage(limited, Quality(), ownQuality_, &size);
  lblImageParams->setText(QString("Width:%1 : Height:%2 : Quality:%3 : Size:%4")
                              .arg(limited.width())
                              .arg(limited.height())
                              .arg(ownQuality_)
                              .arg(size));
  return jpeg;
}

// The new row must exist before it can be selected, so RefreshList comes before SelectImage. The
// selection then reloads shown_ from the stored bytes, so a JPEG is displayed as it was saved, not
// as it was read.
void TfrmImageLoader::Store(const std::string& Data, const std::string& Date, TEDDataType Type,
                            TEDDataSubtype Subtype, const std::string& Title) {
  Ref<IHL7Image> image = images_->NewImage();
  TMemoryStream stream;
  stream.Bytes = Data;
  image->SetImage(stream, Date, Type, Subtype);
  image->SetTitle(Title);
  images_->Add(image);
  RefreshList();
  SelectImage(images_->Count() - 1);
}

// Decoding and preparing come before Store, so a file that is no picture throws with the list
// untouched. The date is read from the file's own bytes because the stored JPEG is encoded afresh
// from the pixels. The size limit in ReadWholeFile keeps the cast to int in range.
void TfrmImageLoader::LoadImageFile(const QString& File) {
  const std::string bytes = ReadWholeFile(File);
  QImage image;
  if (!image.loadFromData(reinterpret_cast<const uchar*>(bytes.data()), static_cast<int>(bytes.size())))
    throw std::runtime_error("Not an image: " + FromQString(File));
  shown_ = image;
  Store(Prepare(image), ExifImageDate(bytes), kTypeIM, kSubtypeJPEG, "");
}

// DICOM files are passed over here and need LoadDicom. If one file throws, those before it stay in
// the list and the rest are not tried.
void TfrmImageLoader::LoadFiles(const QStringList& Files) {
  for (const QString& file : Files) {
    if (QFileInfo(file).suffix().compare("dcm", Qt::CaseInsensitive) == 0) continue;
    LoadImageFile(file);
  }
}

// The chosen file only names the folder and the extension. The first 12 matches by name are
// loaded, so a chosen file that sorts fifteenth is not among them. Case is ignored, but "jpg" and
// "jpeg" count as different, and a file without an extension matches nothing.
void TfrmImageLoader::LoadDirectory(const QString& ChosenFile) {
  const QFileInfo chosen(ChosenFile);
  const QString suffix = chosen.suffix();
  QDir folder = chosen.absoluteDir();
  QStringList entries;
  for (const QFileInfo& entry : folder.entryInfoList(QDir::Files, QDir::Name | QDir::IgnoreCase))
    if (!suffix.isEmpty() && entry.suffix().compare(suffix, Qt::CaseInsensitive) == 0) entries << entry.absoluteFilePath();
  int loaded = 0;
  for (const QString& file : entries) {
    if (loaded >= kMaxDirectoryImages) break;
    // Counted before the existence test, so a file that vanished since the listing still uses up
    // one of the 12 places.
    ++loaded;
    if (!QFileInfo::exists(file)) continue;
    LoadImageFile(file);
    // Lets the form repaint between files. User input is handled here too; the loop keeps paths
    // rather than rows, so a changed selection does not disturb it.
    QApplication::processEvents();
  }
}

void TfrmImageLoader::LoadDicom(const QStringList& Files) {
  for (const QString& file : Files) {
    if (!QFileInfo::exists(file)) continue;
    // The bytes are stored as read, without Prepare, with an empty date and the file name as
    // caption.
    Store(ReadWholeFile(file), "", kTypeIM, kSubtypeDICOM, FromQString(QFileInfo(file).fileName()));
  }
}

void TfrmImageLoader::PasteImage() {
  const QImage image = QApplication::clipboard()->image();
  if (image.isNull()) throw std::runtime_error("The clipboard holds no picture");
  // Prepared like every other source, so a pasted picture is kept small.
  shown_ = image;
  Store(Prepare(image), TimeText("%Y%m%d"), kTypeIM, kSubtypeJPEG, "");
}

// The server's images are gathered in a separate list, so leaving that dialog without accepting
// changes nothing here. The first newcomer is selected: with three images already present, first
// is 3, shown as "Image 4".
void TfrmImageLoader::CaptureFromServer() {
  Ref<IHL7ImageList> fetched = MakeRef<THL7ImageList>();
  if (!ShowImageClient(fetched)) return;
  const int first = images_->Count();
  for (int32_t i = 0; i < fetched->Count(); ++i) images_->Add(fetched->GetImage(i));
  RefreshList();
  if (images_->Count() > first) SelectImage(first);
}

// Errors reading the stored source leave it empty, and the scanners are listed all the same. If
// the listing fails, the error is reported and a partly filled box is emptied again.
void TfrmImageLoader::FillSources() {
  cbSource->clear();
  std::string stored;
  try {
    Ref<IebStore> store = GetFramework()->GetStore();
    if (store) {
      TebReadLock<IebStore> lock(*store);
      stored = store->GetUserStorage()->ReadString("TWAIN", "DEFAULT SOURCE", "");
    }
  } catch (const std::exception&) {
  }
  try {
    for (const std::string& source : ScannerSources()) cbSource->addItem(ToQString(source));
  } catch (const std::exception& e) {
    ReportScannerError(e, "Twain woes", "Twain Error:" + ClassName(e) + "-" + e.what(), "");
    cbSource->clear();
    return;
  }
  // Adding the first item selects it by itself. When the stored source is not found, findText
  // gives -1, which clears that selection, so no scanner is chosen on the user's behalf.
  cbSource->setCurrentIndex(cbSource->findText(ToQString(stored)));
}

// Errors are handled here rather than by RunGuarded, because the log, the mail and the buttons
// need attention. UpdateActions on both ways out undoes the disabling.
void TfrmImageLoader::Scan() {
  const std::string source = FromQString(cbSource->currentText());
  actScan->setEnabled(false);
  actSelectSource->setEnabled(false);
  try {
    shown_ = AcquireScannerImage(source);
    imgBox->setPixmap(QPixmap::fromImage(shown_).scaled(imgBox->size(), Qt::KeepAspectRatio));
  } catch (const std::exception& e) {
    ReportScannerError(e, "Twain Error", ClassName(e) + ":" + e.what(), "Error acquiring image from scanner");
    ClearBox();
    UpdateActions();
    return;
  }
  UpdateActions();
  // Stored once the acquisition has returned.
  QMetaObject::invokeMethod(this, [this] { StoreScanned(); }, Qt::QueuedConnection);
}

// Called from the event loop, outside RunGuarded, so it must catch its own errors. A page that has
// become null makes Prepare throw and is reported like any other failure.
void TfrmImageLoader::StoreScanned() {
  try {
    Store(Prepare(shown_), TimeText("%Y%m%d%H%M%S%z"), kTypeSD, kSubtypeJPEG, "Scanned Document");
  } catch (const std::exception& e) {
    ReportScannerError(e, "Error saving Image", ClassName(e) + ":" + e.what(), "Error converting image from scanner");
    ClearBox();
  }
}

// Works on the decoded picture in shown_, so it does nothing for a DICOM image or for data that
// could not be decoded. Each turn encodes again from the JPEG stored last: four quarter turns mean
// four encodings, not a return to the first bytes.
void TfrmImageLoader::Turn(bool Rotate) {
  const int at = SelectedIndex();
  if (at < 0 || shown_.isNull() || images_->GetImage(at)->GetSubType() == kSubtypeDICOM) return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  setEnabled(false);
  const QImage turned = shown_.transformed(QTransform().rotate(Rotate ? 90 : 180));
  setEnabled(true);
  QApplication::restoreOverrideCursor();
  QImage kept = turned;
  kept.setDotsPerMeterX(shown_.dotsPerMeterX());
  kept.setDotsPerMeterY(shown_.dotsPerMeterY());
  Ref<IHL7Image> image = images_->GetImage(at);
  TMemoryStream stream;
  stream.Bytes = Prepare(kept);
  // The same image object takes the new data, so its place in the list is kept; the date becomes
  // today's and the type kTypeIM, whatever they were.
  image->SetImage(stream, TimeText("%Y%m%d"), kTypeIM, kSubtypeJPEG);
  ShowSelected();
}

void TfrmImageLoader::RotateImage() { Turn(true); }
void TfrmImageLoader::FlipImage() { Turn(false); }

void TfrmImageLoader::DeleteSelected() {
  const int at = SelectedIndex();
  if (at < 0) return;
  images_->Delete(at);
  ClearBox();
  RefreshList();
  const int count = images_->Count();
  // The row now holds the image that followed the deleted one. Deleting row 2 of three leaves a
  // count of 2, so min(2, 1) selects row 1; deleting the only image selects nothing.
  SelectImage(count == 0 ? -1 : std::min(at, count - 1));
}

// Signals are blocked so that clearing and refilling do not run ShowSelected on a half-built list.
// The box and texts are therefore left as they were, and the caller follows with SelectImage. The
// old row is kept where possible; an empty list gives -1.
void TfrmImageLoader::RefreshList() {
  QSignalBlocker block(lbImages);
  const int at = lbImages->currentRow();
  lbImages->clear();
  for (int32_t i = 0; i < images_->Count(); ++i) lbImages->addItem(QString("Image %1").arg(i + 1));
  lbImages->setCurrentRow(std::min(at, lbImages->count() - 1));
  UpdateActions();
}

// currentRowChanged stays silent when the row number is the same, yet after a deletion that row
// holds another image. The direct call covers this; when the row does change, the display is
// simply loaded twice.
void TfrmImageLoader::SelectImage(int Index) {
  lbImages->setCurrentRow(Index);
  ShowSelected();
}

// Checked against images_ as well as the widget, because the widget lags behind between a deletion
// and RefreshList.
int TfrmImageLoader::SelectedIndex() const {
  const int at = lbImages->currentRow();
  return at >= 0 && at < images_->Count() ? at : -1;
}

void TfrmImageLoader::ClearBox() {
  shown_ = QImage();
  imgBox->clear();
}

// showing_ is raised around both branches, since clearing the comment box fires textChanged just
// as filling it does.
void TfrmImageLoader::ShowSelected() {
  showing_ = true;
  const int at = SelectedIndex();
  if (at < 0) {
    edImageTitle->clear();
    edComment->clear();
    ClearBox();
  } else {
    Ref<IHL7Image> image = images_->GetImage(at);
    edImageTitle->setText(ToQString(image->GetTitle()));
    edComment->setPlainText(CommentShown(image->GetComment()));
    ClearBox();
    // A DICOM image shows its caption and comment; its pixels are not read.
    if (image->GetSubType() != kSubtypeDICOM) {
      const std::string data = image->GetRawData();
      shown_.loadFromData(reinterpret_cast<const uchar*>(data.data()), static_cast<int>(data.size()), "JPEG");
      // Data that does not decode leaves shown_ null and the box empty, while caption and comment
      // can still be edited.
      if (!shown_.isNull()) imgBox->setPixmap(QPixmap::fromImage(shown_).scaled(imgBox->size(), Qt::KeepAspectRatio));
      lblImageParams->show();
    }
    // The constructor selects the first image before the form is visible, so focus is only moved
    // once it is on screen.
    if (isVisible()) {
      edImageTitle->setFocus();
      edImageTitle->setCursorPosition(edImageTitle->text().size());
    }
  }
  showing_ = false;
  UpdateActions();
}

void TfrmImageLoader::UpdateActions() {
  // An emptied list cannot be accepted, so a user who deletes the last image can only add another
  // or leave without OK.
  btnOK->setEnabled(images_->Count() > 0);
  actDelete->setEnabled(SelectedIndex() >= 0);
  const QMimeData* clip = QApplication::clipboard()->mimeData();
  actPaste->setEnabled(clip && clip->hasImage());
  const bool scanning = actScanning->isChecked();
  actScan->setEnabled(scanning);
  actSelectSource->setEnabled(scanning);
  cbQuality->setEnabled(scanning);
  cbSource->setEnabled(scanning);
}

bool LoadReportImages(THL7EditingModel& Model) {
  TfrmImageLoader form(Model.GetImages());
  // The zero timer fires once exec() runs its event loop, so the hook meets an open form. exec()
  // blocks, which keeps the reference to the local form valid.
  if (ShownHook()) QTimer::singleShot(0, &form, [&form] { ShownHook()(form); });
  return form.exec() == QDialog::Accepted;
}

namespace {
// "Add Images" of the report set-up opens this form.
const bool kAddImagesInstalled = [] {
  // Runs as the constant is initialised, normally before main. It only hands over a function and
  // must not build a widget, as no QApplication exists that early.
  SetAddImagesAction(LoadReportImages);
  return true;
}();
}  // namespace

}  // namespace qv
