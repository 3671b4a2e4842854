/*
 * Runs a dialog that picks images from an image server over HTTP. A choice in a filter box refills
 * the boxes after it and ends in a reload of the procedure grid, whose current row decides the
 * thumbnails built. Lists are requested on the GUI thread. Image files are fetched on the frame's
 * pool and return through a shared TNotifyObject as queued calls, so widgets and counters are
 * touched on the GUI thread alone. A page number, raised at each clearing, tells late images from
 * current ones. The server address must be set before the frame is initialised.
 */
#include "clinical/ui/image_client_frame.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRunnable>
#include <QScreen>
#include <QScrollArea>
#include <QSlider>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "clinical/image_server_discovery.h"
#include "config/framework_config.h"
#include "directory/ui/guarded_action.h"
#include "framework/user_dialogs.h"
#include "hl7/comma_text.h"
#include "hl7/hl7_datetime.h"
#include "platform/ui/qt_text.h"
#include "util/http_get.h"
#include "util/string_utils.h"

namespace qv {

namespace {

// Shared by the list requests in Get and the image fetches in Fetch, so text replies are held to
// the image size limit as well.
THttpOptions RequestOptions() {
  THttpOptions options;
  options.ConnectTimeoutSeconds = TImageClientLimits::ConnectSeconds;
  options.TimeoutSeconds = TImageClientLimits::RequestSeconds;
  options.MaxBodyBytes = TImageClientLimits::MaxImageBytes;
  return options;
}

Ref<IImageClientConfig> ClientConfig() { return GetFrameworkConfig()->GetImageClientConfig(); }

// Falls back to the first item when the text is not in the list, and to -1 (nothing selected) when
// the box is empty. The frame listens to activated, which Qt raises for user choices only, so a
// selection made here starts no refill.
void SelectText(QComboBox* box, const std::string& text) {
  const int at = box->findText(ToQString(text));
  box->setCurrentIndex(at >= 0 ? at : (box->count() > 0 ? 0 : -1));
}

// The function-local static is created on first use, so setting the hook does not depend on the
// initialisation order of other globals.
std::function<void(TfrmQvImageClient&)>& ShownHook() {
  static std::function<void(TfrmQvImageClient&)> hook;
  return hook;
}

// The reverse of the copy in Prepare: what the discoverer remembers goes back to the
// configuration, from where the next window seeds it.
void SaveDiscovererChoice() {
  Ref<IImageServerDiscoverer> d = GetImageServerDiscoverer();
  Ref<IImageClientConfig> config = ClientConfig();
  config->SetRememberServer(d->GetRememberServer());
  config->SetServerPort(d->GetRememberedServerPort());
  config->SetServerIP(d->GetRememberedServerIP());
}

// The choice of visible grid columns.
class TfrmColumnAdjuster : public QDialog {
 public:
  explicit TfrmColumnAdjuster(QWidget* parent) : QDialog(parent) {
    setWindowTitle("Columns...");
    auto* layout = new QVBoxLayout(this);
    list = new QListWidget(this);
    layout->addWidget(list);
    auto* buttons = new QHBoxLayout;
    auto* all = new QPushButton("Check All", this);
    auto* none = new QPushButton("Uncheck All", this);
    auto* ok = new QPushButton("OK", this);
    auto* cancel = new QPushButton("Cancel", this);
    for (QPushButton* b : {all, none, ok, cancel}) buttons->addWidget(b);
    layout->addLayout(buttons);
    auto setAll = [this](bool on) {
      for (int i = 0; i < list->count(); ++i) list->item(i)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
    };
    connect(all, &QPushButton::clicked, this, [setAll] { setAll(true); });
    connect(none, &QPushButton::clicked, this, [setAll] { setAll(false); });
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  }
  // Needs at least kProcedureFieldCount entries in visible, as both loops index it by field
  // number. Returns true only on OK; Cancel leaves visible as it was.
  bool EditColumns(std::vector<bool>& visible) {
    list->clear();
    for (int i = 0; i < kProcedureFieldCount; ++i) {
      // The item appends itself to the list it is given, so row i is field i, which the loop after
      // exec relies on.
      auto* item = new QListWidgetItem(kProcedureFieldNames[i], list);
      item->setCheckState(visible[static_cast<size_t>(i)] ? Qt::Checked : Qt::Unchecked);
    }
    if (exec() != QDialog::Accepted) return false;
    for (int i = 0; i < kProcedureFieldCount; ++i)
      visible[static_cast<size_t>(i)] = list->item(i)->checkState() == Qt::Checked;
    return true;
  }
  QListWidget* list;
};

}  // namespace

// ---- TNotifyObject ----------------------------------------------------------

TNotifyObject::TNotifyObject(TMethod Method) : method_(std::move(Method)) {
  if (!method_) throw std::logic_error("TNotifyObject needs a method");
}

// Called on a pool thread. The method runs with the lock held, so it must be short and must not
// call back into this object, whose mutex is not recursive; the frame's method merely posts an
// event.
void TNotifyObject::Notify(int32_t Page, const std::string& ID, const std::string& Bytes, bool OK) {
  std::lock_guard<std::mutex> guard(lock_);
  if (method_) method_(Page, ID, Bytes, OK);
}

// Waits for a Notify in progress, and once it returns no further call reaches the method. That
// lets the owner of the method be destroyed afterwards.
void TNotifyObject::Detach() {
  std::lock_guard<std::mutex> guard(lock_);
  method_ = nullptr;
}

bool TNotifyObject::Detached() {
  std::lock_guard<std::mutex> guard(lock_);
  return !method_;
}

// ---- TfrmImageViewer --------------------------------------------------------

TfrmImageViewer::TfrmImageViewer(QWidget* parent) : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  imgView = new QLabel(this);
  imgView->setAlignment(Qt::AlignCenter);
  imgView->setScaledContents(true);
  layout->addWidget(imgView);
}

// With SizeToImage a 640 by 480 image gives a window of 650 by 490 at 10,10. Without it the window
// keeps its size and the label stretches the image to fill it.
void TfrmImageViewer::ShowBitmap(const QPixmap& Bitmap, bool SizeToImage) {
  imgView->setPixmap(Bitmap);
  if (SizeToImage) setGeometry(10, 10, Bitmap.width() + 10, Bitmap.height() + 10);
  show();
}

// ---- TebImageClientFrame ----------------------------------------------------

TebImageClientFrame::TebImageClientFrame(QWidget* parent) : QWidget(parent) {
  setObjectName("ImageClientFrame");
  pool_.setMaxThreadCount(TImageClientLimits::FetchThreads);
  // Runs on a pool thread, so the result is copied into a queued call that ImageArrived takes on
  // the GUI thread. The raw this holds because the destructor detaches before anything of the
  // frame is torn down.
  notify_ = std::make_shared<TNotifyObject>([this](int32_t page, const std::string& id, const std::string& bytes, bool ok) {
    QMetaObject::invokeMethod(this, [this, page, id, bytes, ok] { ImageArrived(page, id, bytes, ok); },
                              Qt::QueuedConnection);
  });
  columnVisible_.assign(kProcedureFieldCount, true);
  // Each field's own length until the settings give another.
  columnWidths_ = {6, 20, 50, 60, 20, 20, 60, 60, 20, 80};

  auto* layout = new QVBoxLayout(this);
  auto* filters = new QHBoxLayout;
  auto box = [&](const char* name, const char* label) {
    auto* b = new QComboBox(this);
    b->setObjectName(name);
    filters->addWidget(new QLabel(label, this));
    filters->addWidget(b, 1);
    return b;
  };
  cbxRooms = box("cbxRooms", "Rooms");
  cbxDoctor = box("cbxDoctor", "Doctors");
  cbxExamDate = box("cbxExamDate", "Exam Date");
  cbxMedicalProcedure = box("cbxMedicalProcedure", "Procedure");
  cbxReported = box("cbxReported", "Status");
  cbxReported->addItems({"Unreported", "Reported", "ALL"});
  cbxReported->setCurrentIndex(0);
  btnRefresh = new QPushButton("&Refresh (F5)", this);
  filters->addWidget(btnRefresh);
  auto* config = new QToolButton(this);
  config->setText("Config");
  config->setPopupMode(QToolButton::InstantPopup);
  auto* menu = new QMenu(config);
  QMenu* server = menu->addMenu("Server");
  actReconnect = server->addAction("Reconnect");
  actSelectAnother = server->addAction("Select Another Server");
  actColumns = menu->addAction("Columns");
  actPreview = menu->addAction("Preview Image");
  actPreview->setCheckable(true);
  actPreview->setChecked(true);
  actRefreshAll = menu->addAction("Refresh ");
  actRefreshAll->setShortcut(Qt::Key_F5);
  // Adding the action to the frame itself lets F5 work while the menu is closed.
  addAction(actRefreshAll);
  actTextView = menu->addAction("Text View");
  actTextView->setCheckable(true);
  config->setMenu(menu);
  filters->addWidget(config);
  layout->addLayout(filters);

  grdProcedures = new QTableWidget(0, kProcedureFieldCount, this);
  grdProcedures->setObjectName("grdProcedures");
  QStringList headers;
  for (const char* name : kProcedureFieldNames) headers << name;
  grdProcedures->setHorizontalHeaderLabels(headers);
  grdProcedures->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grdProcedures->setSelectionBehavior(QAbstractItemView::SelectRows);
  grdProcedures->setSelectionMode(QAbstractItemView::SingleSelection);
  layout->addWidget(grdProcedures, 1);

  auto* ticks = new QHBoxLayout;
  btnCheckAll = new QPushButton("Check All", this);
  btnUncheckAll = new QPushButton("Uncheck All", this);
  tbrImageWidth = new QSlider(Qt::Horizontal, this);
  tbrImageWidth->setObjectName("tbrImageWidth");
  // LoadSettings clamps the saved width to these same bounds; change both together.
  tbrImageWidth->setRange(70, 800);
  tbrImageWidth->setTickInterval(10);
  tbrImageWidth->setTickPosition(QSlider::TicksBelow);
  ticks->addWidget(btnCheckAll);
  ticks->addWidget(btnUncheckAll);
  ticks->addWidget(tbrImageWidth, 1);
  layout->addLayout(ticks);

  pages = new QStackedWidget(this);
  scrThumbnails = new QScrollArea(pages);
  scrThumbnails->setObjectName("scrThumbnails");
  scrThumbnails->setWidgetResizable(true);
  // The viewport is watched, not the scroll area, because its width decides how many thumbnails
  // fit in a row.
  scrThumbnails->viewport()->installEventFilter(this);
  memText = new QPlainTextEdit(pages);
  memText->setReadOnly(true);
  // The order of the two pages matters: the Text View action switches by index, 0 for the
  // thumbnails and 1 for the text.
  pages->addWidget(scrThumbnails);
  pages->addWidget(memText);
  layout->addWidget(pages, 2);

  auto* bottom = new QHBoxLayout;
  pbrImages = new QProgressBar(this);
  pbrImages->setValue(0);
  btnOK = new QPushButton("OK", this);
  btnOK->setObjectName("btnOK");
  btnCancel = new QPushButton("Cancel", this);
  btnCancel->setObjectName("btnCancel");
  bottom->addWidget(pbrImages, 1);
  bottom->addWidget(btnOK);
  bottom->addWidget(btnCancel);
  layout->addLayout(bottom);
  lblStatus = new QLabel(this);
  layout->addWidget(lblStatus);

  // A request the server fails goes to the error box; the window stays open.
  auto guarded = [](auto fn) { return [fn] { RunGuarded(fn); }; };
  connect(cbxRooms, QOverload<int>::of(&QComboBox::activated), this, guarded([this] { FillDoctors(); }));
  connect(cbxDoctor, QOverload<int>::of(&QComboBox::activated), this, guarded([this] { FillExamDates(); }));
  connect(cbxExamDate, QOverload<int>::of(&QComboBox::activated), this, guarded([this] { FillProcedures(); }));
  connect(cbxMedicalProcedure, QOverload<int>::of(&QComboBox::activated), this,
          guarded([this] { ProcedureChanged(); }));
  connect(cbxReported, QOverload<int>::of(&QComboBox::activated), this, [this] {
    RunGuarded([this] {
      ReloadProcedureList();
      FillRooms();
    });
  });
  // The button reloads the procedures for the present filters, while the Refresh action below
  // starts at the rooms and refills the whole chain.
  connect(btnRefresh, &QPushButton::clicked, this, guarded([this] { ReloadProcedureList(); }));
  connect(actRefreshAll, &QAction::triggered, this, guarded([this] { FillRooms(); }));
  connect(actReconnect, &QAction::triggered, this, guarded([this] { Reconnect(1); }));
  connect(actSelectAnother, &QAction::triggered, this, guarded([this] { Reconnect(2); }));
  connect(actColumns, &QAction::triggered, this, [this] {
    TfrmColumnAdjuster adjuster(this);
    if (adjuster.EditColumns(columnVisible_)) ApplyColumns();
  });
  connect(actTextView, &QAction::toggled, this, [this](bool on) { pages->setCurrentIndex(on ? 1 : 0); });
  connect(btnCheckAll, &QPushButton::clicked, this, [this] {
    for (auto& [id, check] : Checks) check->setChecked(true);
  });
  connect(btnUncheckAll, &QPushButton::clicked, this, [this] {
    for (auto& [id, check] : Checks) check->setChecked(false);
  });
  connect(tbrImageWidth, &QSlider::valueChanged, this, [this](int value) { SetThumbnailSize(value); });
  // Moving to another column of the same row is ignored, as the images belong to the row.
  connect(grdProcedures, &QTableWidget::currentCellChanged, this,
          [this](int row, int, int previous, int) {
            if (row != previous) RunGuarded([this] { CurrentRowChanged(); });
          });
  connect(btnOK, &QPushButton::clicked, this, guarded([this] { ReportedOK(); }));
  connect(btnCancel, &QPushButton::clicked, this, [this] { Cancelled(); });
}

TebImageClientFrame::~TebImageClientFrame() {
  // Closing by the window's border ends the fetches as Cancel does.
  notify_->Detach();
  // Drops the fetches not yet started; those running are then waited for, so no pool thread
  // outlives the frame.
  pool_.clear();
  pool_.waitForDone();
  // If the settings were not loaded, the boxes hold defaults or nothing, and saving would
  // overwrite the stored choices with them. An exception must not leave a destructor, hence the
  // empty catch.
  if (settingsLoaded_) {
    try {
      SaveSettings();
    } catch (const std::exception&) {
    }
  }
}

// Registers the filters and the OK and Cancel buttons with the state, which switches them through
// the callback. The state keeps raw widget pointers in these callbacks, so it must not switch them
// after the frame is gone.
void TebImageClientFrame::SetControlState(TebControlState* State) {
  state_ = State;
  if (!state_) return;
  for (QWidget* w : std::initializer_list<QWidget*>{cbxRooms, cbxDoctor, cbxExamDate, cbxMedicalProcedure,
                                                    cbxReported, btnOK, btnCancel})
    state_->Add([w](bool on) { w->setEnabled(on); });
}

void TebImageClientFrame::SetServer(const std::string& IP, int32_t Port) {
  ip_ = IP;
  port_ = Port;
}

// The values are positional and must follow the field order of TImageClientFilter: room, doctor,
// exam date, procedure, status.
TImageClientFilter TebImageClientFrame::Filter() const {
  return {FromQString(cbxRooms->currentText()), FromQString(cbxDoctor->currentText()),
          FromQString(cbxExamDate->currentText()), FromQString(cbxMedicalProcedure->currentText()),
          FromQString(cbxReported->currentText())};
}

// Blocks the GUI thread until the reply is in. Failures are not caught here; they pass to
// RunGuarded or to the catch in Initialise.
std::string TebImageClientFrame::Get(const std::string& Resource) {
  return HttpGet("http://" + ip_ + ":" + std::to_string(port_) + "/rest/images/" + Resource, RequestOptions());
}

// Refills a box and keeps its choice if the new list still has it, else takes the first item.
void TebImageClientFrame::FillBox(QComboBox* Box, const std::string& Resource) {
  TBusyScope busy(state_);
  const std::string shown = FromQString(Box->currentText());
  // The request comes before the box is cleared: the query includes the box's own current text,
  // and a failed request leaves the old items in place.
  const std::vector<std::string> items = ReadCommaText(Get(Resource + ImageClientFilterQuery(Filter())));
  QSignalBlocker block(Box);
  Box->clear();
  for (const std::string& item : items) Box->addItem(ToQString(item));
  SelectText(Box, shown);
}

void TebImageClientFrame::FillRooms() {
  FillBox(cbxRooms, "rooms");
  FillDoctors();
}

void TebImageClientFrame::FillDoctors() {
  FillBox(cbxDoctor, "doctors");
  FillExamDates();
}

// FillBox leaves the dates in the server's form, so they are rewritten in the short form and the
// earlier choice is looked up again afterwards.
void TebImageClientFrame::FillExamDates() {
  {
    const std::string shown = FromQString(cbxExamDate->currentText());
    FillBox(cbxExamDate, "examdates");
    QSignalBlocker block(cbxExamDate);
    for (int i = 0; i < cbxExamDate->count(); ++i)
      cbxExamDate->setItemText(i, ToQString(ServerDateToShortDate(FromQString(cbxExamDate->itemText(i)))));
    // The index is taken before TODAY goes in at the top, hence the plus one: a date found at 2
    // ends up at 3. A date that is gone, or TODAY itself when the server does not list it, gives
    // 0, which is TODAY.
    const int at = cbxExamDate->findText(ToQString(shown));
    cbxExamDate->insertItem(0, "TODAY");
    cbxExamDate->setCurrentIndex(at >= 0 ? at + 1 : 0);
  }
  FillProcedures();
}

void TebImageClientFrame::FillProcedures() {
  FillBox(cbxMedicalProcedure, "medicalprocedures");
  ProcedureChanged();
}

// Sends the filter to the server under "SQL" and ignores the reply, then reloads the grid. A
// failure of the first request stops the reload.
void TebImageClientFrame::ProcedureChanged() {
  {
    TBusyScope busy(state_);
    Get("SQL" + ImageClientFilterQuery(Filter()));
  }
  ReloadProcedureList();
}

// Fetches and shows the procedures for the present filters, selects the last one and loads its
// images.
void TebImageClientFrame::ReloadProcedureList() {
  {
    TBusyScope busy(state_);
    loading_ = true;
    // Resets the flag on an exception too; left set, it would make CurrentRowChanged ignore later
    // row changes.
    struct TLoadingEnd {
      bool& flag;
      ~TLoadingEnd() { flag = false; }
    } end{loading_};
    // Requested before anything is cleared, so a failed request leaves the grid and the thumbnails
    // standing.
    const std::string reply = Get("procedurelist/xml" + ImageClientFilterQuery(Filter()));
    // Emptying and filling the grid moves the current cell; with signals blocked, that does not
    // request images for rows in between.
    QSignalBlocker block(grdProcedures);
    grdProcedures->setRowCount(0);
    procedures_.clear();
    ClearPage();
    procedures_ = ReadProcedureList(reply);
    grdProcedures->setRowCount(static_cast<int>(procedures_.size()));
    for (size_t r = 0; r < procedures_.size(); ++r)
      for (int c = 0; c < kProcedureFieldCount; ++c)
        grdProcedures->setItem(static_cast<int>(r), c,
                               new QTableWidgetItem(ToQString(ProcedureField(procedures_[r], c))));
    if (!procedures_.empty()) grdProcedures->setCurrentCell(static_cast<int>(procedures_.size()) - 1, 0);
    // Forgotten so that the call below asks for the images even if the same procedure is selected
    // again.
    lastImageListURL_.clear();
  }
  // Called by hand because the grid's signals were blocked, and outside the block so that loading_
  // is already false.
  CurrentRowChanged();
}

// Empties everything that belongs to the shown procedure. The maps go first, since they hold raw
// pointers to children of the page that is about to be deleted.
void TebImageClientFrame::ClearPage() {
  Checks.clear();
  Thumbnails.clear();
  rows_.clear();
  if (thumbnailPage_) {
    // takeWidget hands the ownership back, so the page has to be deleted here. deleteLater puts
    // that off until control returns to the event loop, in case one of its children is still
    // handling an event.
    scrThumbnails->takeWidget();
    thumbnailPage_->deleteLater();
    thumbnailPage_ = nullptr;
  }
  memText->clear();
  imageIDsReply_.clear();
  fetched_.clear();
  imageCount_ = received_ = 0;
  pbrImages->setValue(0);
  // Fetches already under way carry the old number, so ImageArrived drops their images. They stay
  // counted in pending_ until they report.
  ++page_;
}

// Gives 0 when no row is current.
int32_t TebImageClientFrame::CurrentKey() const {
  const int row = grdProcedures->currentRow();
  if (row < 0 || row >= static_cast<int>(procedures_.size())) return 0;
  return procedures_[static_cast<size_t>(row)].Key;
}

void TebImageClientFrame::SelectRow(int Row) { grdProcedures->setCurrentCell(Row, 0); }

void TebImageClientFrame::CurrentRowChanged() {
  ClearPage();
  const int row = grdProcedures->currentRow();
  if (loading_ || row < 0 || row >= static_cast<int>(procedures_.size()) || !procedures_[static_cast<size_t>(row)].HasKey)
    return;
  const std::string url = "imagelist?ProcedureID=" + std::to_string(procedures_[static_cast<size_t>(row)].Key);
  if (url == lastImageListURL_) return;
  TBusyScope busy(state_);
  const std::string reply = Get(url);
  BuildPage(reply);
  lastImageListURL_ = url;
}

bool TebImageClientFrame::eventFilter(QObject* watched, QEvent* event) {
  if (watched == scrThumbnails->viewport() && event->type() == QEvent::Resize && !imageIDsReply_.empty()) {
    // Queued because BuildPage replaces the scroll area's widget, which should not happen in the
    // middle of the area's own resize.
    QMetaObject::invokeMethod(this, [this] { BuildPage(imageIDsReply_); }, Qt::QueuedConnection);
  } else if (event->type() == QEvent::MouseButtonRelease) {
    for (const auto& [id, label] : Thumbnails)
      if (label == watched) {
        // The label is matched by its address to find the image ID; returning true keeps the click
        // from going further.
        ShowPreview(id);
        return true;
      }
  }
  return QWidget::eventFilter(watched, event);
}

// W is not clamped here; the slider and LoadSettings both supply 70 to 800. A page already shown
// is laid out again at the new size without new fetches.
void TebImageClientFrame::SetThumbnailSize(int32_t W) {
  w_ = W;
  if (tbrImageWidth->value() != W) {
    // Without the block, setValue would raise valueChanged and enter this method a second time.
    QSignalBlocker block(tbrImageWidth);
    tbrImageWidth->setValue(W);
  }
  if (!imageIDsReply_.empty()) BuildPage(imageIDsReply_);
}

// Builds the thumbnail page from an image list reply, either for a newly selected procedure or
// again for the same one after a change of width.
void TebImageClientFrame::BuildPage(const std::string& Reply) {
  const std::vector<std::string> ids = ReadImageIDs(Reply);
  std::map<std::string, bool> ticked;
  // Read before the old check boxes are dropped, so that a new layout keeps the user's ticks.
  for (const auto& [id, check] : Checks) ticked[id] = check->isChecked();
  // After ClearPage there is no page, so a newly selected procedure counts as new even if its
  // reply has the same text. A rebuild keeps the counts and the progress bar.
  const bool rebuild = Reply == imageIDsReply_ && thumbnailPage_;
  Checks.clear();
  Thumbnails.clear();
  if (thumbnailPage_) {
    scrThumbnails->takeWidget();
    thumbnailPage_->deleteLater();
  }
  if (!rebuild) {
    imageCount_ = static_cast<int32_t>(ids.size());
    received_ = 0;
    // A range of 0 to 0 would turn the bar into a busy indicator, so an empty list still gets a
    // maximum of 1.
    pbrImages->setRange(0, std::max(1, imageCount_));
    pbrImages->setValue(0);
  }
  const std::string base = "http://" + ip_ + ":" + std::to_string(port_) + "/rest/images/";
  const TThumbnailPage page = BuildThumbnailPage(ids, base, w_, scrThumbnails->viewport()->width());
  rows_ = page.Rows;
  thumbnailPage_ = new QWidget;
  auto* grid = new QGridLayout(thumbnailPage_);
  grid->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  int column = 0, lastRow = -1;
  for (size_t i = 0; i < ids.size(); ++i) {
    const std::string& id = ids[i];
    // The column restarts with each new row: rows 0, 0, 0, 1, 1 give the cells 0/0, 0/1, 0/2, 1/0,
    // 1/1. Starting lastRow at -1 makes the first image open a row.
    if (page.Rows[i] != lastRow) {
      column = 0;
      lastRow = page.Rows[i];
    }
    auto* cell = new QFrame(thumbnailPage_);
    cell->setFrameStyle(QFrame::Panel | QFrame::Raised);
    auto* cellLayout = new QVBoxLayout(cell);
    auto* image = new QLabel(cell);
    image->setObjectName(ToQString("img" + id));
    image->setFixedSize(w_, w_);
    image->setScaledContents(true);
    image->installEventFilter(this);
    auto* check = new QCheckBox("Select", cell);
    check->setObjectName(ToQString("chk" + id));
    // Images not seen before start ticked.
    check->setChecked(ticked.count(id) ? ticked[id] : true);
    cellLayout->addWidget(image);
    cellLayout->addWidget(check);
    grid->addWidget(cell, page.Rows[i], column++);
    Checks[id] = check;
    Thumbnails[id] = image;
    // Images that have arrived are drawn from the stored bytes. On a rebuild the others are not
    // requested again: the page number is unchanged, so their fetches find the new label by its
    // ID.
    if (auto f = fetched_.find(id); f != fetched_.end()) {
      QPixmap pixmap;
      pixmap.loadFromData(reinterpret_cast<const uchar*>(f->second.data()), static_cast<uint>(f->second.size()));
      image->setPixmap(pixmap);
    } else if (!rebuild) {
      Fetch(id, base + "imagefile?ID=" + id);
    }
  }
  scrThumbnails->setWidget(thumbnailPage_);
  memText->setPlainText(ToQString(page.Text()));
  imageIDsReply_ = Reply;
}

// The task captures no pointer to the frame, only copies and a share of the notifier, which
// therefore lives as long as the last fetch needs it.
void TebImageClientFrame::Fetch(const std::string& ID, const std::string& URL) {
  std::shared_ptr<TNotifyObject> notify = notify_;
  // Raised here and lowered in ImageArrived, both on the GUI thread, so the counter needs no lock.
  ++pending_;
  const int32_t page = page_;
  pool_.start(QRunnable::create([notify, page, ID, URL] {
    THttpOptions options = RequestOptions();
    // Hands HttpGet a test that turns true once the frame has detached.
    options.Cancelled = [notify] { return notify->Detached(); };
    std::string bytes;
    bool ok = true;
    try {
      bytes = HttpGet(URL, options);
    } catch (const std::exception&) {
      // A failure is reported like a success, with ok false, because the report is what lowers
      // pending_.
      ok = false;
    }
    notify->Notify(page, ID, bytes, ok);
  }));
}

void TebImageClientFrame::ImageArrived(int32_t Page, const std::string& ID, const std::string& Bytes, bool OK) {
  // Comes before the checks below, as failed and outdated fetches have to be counted off too.
  --pending_;
  auto label = Thumbnails.find(ID);
  // A page cleared since the request was made does not take the image.
  if (!OK || Page != page_ || label == Thumbnails.end()) return;
  QPixmap pixmap;
  pixmap.loadFromData(reinterpret_cast<const uchar*>(Bytes.data()), static_cast<uint>(Bytes.size()));
  label->second->setPixmap(pixmap);
  // The bytes are kept as received: rebuilds and the preview decode them again, and
  // GetSelectedImages passes them on unchanged.
  fetched_[ID] = Bytes;
  ++received_;
  // The bar returns to empty when the last image is in: with three images it shows 1, 2, then 0.
  pbrImages->setValue(received_ >= imageCount_ ? 0 : received_);
}

// To be called on the GUI thread. It counts all outstanding fetches, including those of pages
// already cleared, and returns false if some have not reported in time. After a detach the reports
// no longer arrive, so pending_ stops falling.
bool TebImageClientFrame::WaitForImages(int Milliseconds) {
  QElapsedTimer timer;
  timer.start();
  while (pending_ > 0 && timer.elapsed() < Milliseconds) {
    // The results are queued calls to this thread, so waiting on the pool alone would not lower
    // pending_.
    QApplication::processEvents(QEventLoop::AllEvents, 20);
    pool_.waitForDone(10);
  }
  QApplication::processEvents();
  return pending_ == 0;
}

// Does nothing when previews are switched off or the image has not arrived yet.
void TebImageClientFrame::ShowPreview(const std::string& ID) {
  if (!actPreview->isChecked()) return;
  auto f = fetched_.find(ID);
  if (f == fetched_.end()) return;
  QPixmap pixmap;
  pixmap.loadFromData(reinterpret_cast<const uchar*>(f->second.data()), static_cast<uint>(f->second.size()));
  // The viewer is created once and reused. Only the first image sets its size, so a size or place
  // the user gives it later is kept.
  const bool first = viewer_ == nullptr;
  if (first) viewer_ = new TfrmImageViewer(this);
  viewer_->setWindowTitle(ToQString("http://" + ip_ + ":" + std::to_string(port_) + "/rest/images/imagefile?ID=" + ID));
  viewer_->ShowBitmap(pixmap, first);
}

// Appends to the list given by SetImageList, or to a new one if none was set; a second call
// appends the images again. Only images in fetched_ are considered, so a ticked one that has not
// arrived is left out.
Ref<IHL7ImageList> TebImageClientFrame::GetSelectedImages() {
  if (!result_) result_ = MakeRef<THL7ImageList>();
  std::map<std::string, std::string> byPadded;
  std::vector<std::string> ids;
  for (const auto& [id, bytes] : fetched_) {
    ids.push_back(id);
    // The order is worked out on padded IDs, and this map leads back to the real ones. As plain
    // text "10" sorts before "9"; as "0000000010" and "0000000009" they sort by number.
    byPadded[PadLeftZeros(id, 10)] = id;
  }
  const std::string date = FormatDateTimeWith("c", Now(), UserDateFormatSettings());
  for (const std::string& padded : SelectedImageOrder(ids)) {
    const std::string& id = byPadded[padded];
    auto check = Checks.find(id);
    if (check == Checks.end() || !check->second->isChecked()) continue;
    Ref<IHL7Image> image = result_->NewImage();
    TMemoryStream stream;
    stream.Bytes = fetched_[id];
    image->SetImage(stream, date, 4 /* IM */, 7 /* JPEG */);
    result_->Add(image);
  }
  return result_;
}

// Tells the server about the selected procedure before closing. If that request fails, the
// exception skips the detach and OnOK, so the window stays open and its fetches go on.
void TebImageClientFrame::ReportedOK() {
  if (grdProcedures->currentRow() >= 0) {
    TBusyScope busy(state_);
    Get("reportrecord?ID=" + std::to_string(CurrentKey()));
  }
  notify_->Detach();
  if (OnOK) OnOK(this);
}

void TebImageClientFrame::Cancelled() {
  notify_->Detach();
  if (OnCancel) OnCancel(this);
}

void TebImageClientFrame::ApplyColumns() {
  for (int c = 0; c < kProcedureFieldCount; ++c) {
    grdProcedures->setColumnHidden(c, !columnVisible_[static_cast<size_t>(c)]);
    // The stored widths count characters and are drawn at 8 pixels each, so 20 becomes 160 pixels.
    grdProcedures->setColumnWidth(c, columnWidths_[static_cast<size_t>(c)] * 8);
  }
}

// The filter boxes must be filled first, since SelectText can only choose items that are there.
// Selecting them requests nothing, so the caller has to reload the procedures afterwards.
void TebImageClientFrame::LoadSettings() {
  Ref<IImageClientConfig> config = ClientConfig();
  SelectText(cbxReported, config->GetStatus());
  std::vector<std::string> visible = ReadCommaText(config->GetColumnVisibility());
  // Columns without a saved entry are visible: with three entries saved, the fourth onwards count
  // as "True". The max keeps a longer list from being cut.
  visible.resize(std::max<size_t>(visible.size(), kProcedureFieldCount), "True");
  for (int c = 0; c < kProcedureFieldCount; ++c) columnVisible_[static_cast<size_t>(c)] = visible[static_cast<size_t>(c)] == "True";
  const std::vector<std::string> widths = ReadCommaText(config->GetColumnWidths());
  for (size_t c = 0; c < widths.size() && c < columnWidths_.size(); ++c) {
    const std::string w = Trim(widths[c]);
    // Accepts one to five digits, so stoi cannot fail or overflow; for anything else, such as "-5"
    // or an empty entry, the column keeps its present width.
    if (!w.empty() && w.size() < 6 && std::all_of(w.begin(), w.end(), [](unsigned char ch) { return std::isdigit(ch); }))
      columnWidths_[c] = std::stoi(w);
  }
  ApplyColumns();
  SelectText(cbxRooms, config->GetRoom());
  SelectText(cbxDoctor, config->GetDoctors());
  SelectText(cbxExamDate, config->GetExamDate());
  SelectText(cbxMedicalProcedure, config->GetMedicalProcedure());
  SetThumbnailSize(std::clamp(config->GetImageWidth(), 70, 800));
  // Set last, so that a first load that throws part way does not lead the destructor to save a
  // half-loaded state.
  settingsLoaded_ = true;
}

void TebImageClientFrame::SaveSettings() {
  Ref<IImageClientConfig> config = ClientConfig();
  config->SetStatus(FromQString(cbxReported->currentText()));
  config->SetRoom(FromQString(cbxRooms->currentText()));
  config->SetDoctors(FromQString(cbxDoctor->currentText()));
  config->SetExamDate(FromQString(cbxExamDate->currentText()));
  config->SetMedicalProcedure(FromQString(cbxMedicalProcedure->currentText()));
  config->SetImageWidth(tbrImageWidth->value());
  std::vector<std::string> widths, visible;
  for (int c = 0; c < kProcedureFieldCount; ++c) {
    widths.push_back(std::to_string(columnWidths_[static_cast<size_t>(c)]));
    visible.push_back(columnVisible_[static_cast<size_t>(c)] ? "True" : "False");
  }
  config->SetColumnWidths(WriteCommaText(widths));
  config->SetColumnVisibility(WriteCommaText(visible));
}

// The boxes are filled before the saved choices are selected in them, and the procedures are then
// loaded again to match those choices. An error is shown here and not passed on, so callers carry
// on as after a success.
void TebImageClientFrame::Initialise() {
  try {
    FillRooms();
    LoadSettings();
    ReloadProcedureList();
    lblStatus->setText(ToQString("  Image Server = " + GetImageServerDiscoverer()->GetDisplayName() + "   "));
  } catch (const std::exception& e) {
    ShowErrorBox(std::string("INITIALIZATION PROBLEM\r") + e.what());
  }
}

void TebImageClientFrame::Reconnect(int32_t Mode) {
  QWidget* host = window();
  const bool onTop = host && (host->windowFlags() & Qt::WindowStaysOnTopHint);
  if (onTop) host->setWindowFlag(Qt::WindowStaysOnTopHint, false);
  Ref<IImageServerDiscoverer> d = GetImageServerDiscoverer();
  try {
    d->Discover(kImageDiscoveryPort, Mode);
  } catch (...) {
    // The flag is restored on this path too before the error goes on to the guard around the menu
    // action.
    if (onTop) host->setWindowFlag(Qt::WindowStaysOnTopHint, true);
    throw;
  }
  if (onTop) host->setWindowFlag(Qt::WindowStaysOnTopHint, true);
  // The new address must be in place before Initialise, whose requests are built from it.
  SetServer(d->GetServerIP(), d->GetServerPort());
  SaveDiscovererChoice();
  Initialise();
}

// ---- TfrmQvImageClient --------------------------------------------------------

TfrmQvImageClient::TfrmQvImageClient(QWidget* parent) : QDialog(parent, Qt::Window | Qt::WindowStaysOnTopHint) {
  setObjectName("frmQvImageClient");
}

// Stores the window's place and size however it was closed, even when Prepare found no server.
TfrmQvImageClient::~TfrmQvImageClient() {
  try {
    Ref<IImageClientConfig> config = ClientConfig();
    config->SetLeft(x());
    config->SetTop(y());
    config->SetWidth(width());
    config->SetHeight(height());
  } catch (const std::exception&) {
  }
  // Deleted here because the frame points to state_, a member that would already be gone by the
  // time QDialog deletes its children.
  delete frame_;
  frame_ = nullptr;
}

// To be called once per window, before exec. When it returns false no frame has been created and
// Frame() is null.
bool TfrmQvImageClient::Prepare() {
  Ref<IImageClientConfig> config = ClientConfig();
  const QRect screen = QApplication::primaryScreen() ? QApplication::primaryScreen()->geometry() : QRect(0, 0, 1024, 768);
  const int left = config->GetLeft(), top = config->GetTop();
  // Without a saved size the window is fitted to the screen: at 1920 by 1080 with a left of 50 it
  // becomes 1820 wide and 980 high. Neither side goes below 200.
  const int w = config->GetWidth() > 0 ? config->GetWidth() : screen.width() - 2 * left;
  const int h = config->GetHeight() > 0 ? config->GetHeight() : screen.height() - 100;
  setGeometry(left, top, std::max(200, w), std::max(200, h));
  setWindowTitle("Image Client ");
  Ref<IImageServerDiscoverer> d = GetImageServerDiscoverer();
  // The discoverer is given the remembered server before Discover runs, so that the search can
  // take it into account.
  d->SetRememberServer(config->GetRememberServer());
  d->SetRememberedServerIP(config->GetServerIP());
  d->SetRememberedServerPort(config->GetServerPort());
  if (!d->Discover(kImageDiscoveryPort, 0)) {
    ShowInformationBox("No image servers found on the network");
    return false;
  }
  frame_ = new TebImageClientFrame(this);
  frame_->SetControlState(&state_);
  frame_->SetServer(d->GetServerIP(), d->GetServerPort());
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(frame_);
  frame_->OnOK = [this](TebImageClientFrame*) { accept(); };
  frame_->OnCancel = [this](TebImageClientFrame*) { reject(); };
  frame_->Initialise();
  SaveDiscovererChoice();
  return true;
}

void SetImageClientShownHook(std::function<void(TfrmQvImageClient&)> Hook) { ShownHook() = std::move(Hook); }

// Returns false both when no server is found and when the user cancels; in both cases nothing is
// added to List.
bool ShowImageClient(const Ref<IHL7ImageList>& List) {
  TfrmQvImageClient window;
  if (!window.Prepare()) return false;
  window.Frame()->SetImageList(List);
  // The zero timer fires only once exec runs its event loop, so the hook can work the open window
  // and close it.
  if (ShownHook()) QTimer::singleShot(0, &window, [&window] { ShownHook()(window); });
  if (window.exec() != QDialog::Accepted) return false;
  // The frame shares List as its result, so the images land there and the returned reference is
  // not needed. This must happen before window, and the frame with it, goes out of scope.
  window.Frame()->GetSelectedImages();
  return true;
}

}  // namespace qv
