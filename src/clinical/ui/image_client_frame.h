// The image client: the filters of an image server's procedures, the grid of
// matching procedures, the ticked thumbnails of the selected one, fetched on
// a small pool of threads, and on OK the ticked images as report images.
//
//   Ref<IHL7ImageList> images = MakeRef<THL7ImageList>();
//   if (ShowImageClient(images)) ...;   // the ticked images were added
#pragma once

#include <QDialog>
#include <QThreadPool>
#include <QWidget>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "clinical/image_client.h"
#include "report/hl7_image_list.h"

class QAction;
class QCheckBox;
class QComboBox;
class QGridLayout;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QScrollArea;
class QSlider;
class QStackedWidget;
class QTableWidget;

namespace qv {

class TebImageClientFrame;

// Where a finished fetch reports: the frame until it detaches, then nobody.
class TNotifyObject {
 public:
  // Page is the page the fetch was made for.
  using TMethod = std::function<void(int32_t Page, const std::string& ID, const std::string& Bytes, bool OK)>;
  explicit TNotifyObject(TMethod Method);
  void Notify(int32_t Page, const std::string& ID, const std::string& Bytes, bool OK);
  void Detach();
  bool Detached();

 private:
  std::mutex lock_;
  TMethod method_;
};

class TfrmImageViewer : public QWidget {
  Q_OBJECT

 public:
  explicit TfrmImageViewer(QWidget* parent = nullptr);
  void ShowBitmap(const QPixmap& Bitmap, bool SizeToImage);
  QLabel* imgView;
};

class TebImageClientFrame : public QWidget {
  Q_OBJECT

 public:
  explicit TebImageClientFrame(QWidget* parent = nullptr);
  // Detaches from fetches still running and saves the settings.
  ~TebImageClientFrame() override;

  void SetControlState(TebControlState* State);
  void SetServer(const std::string& IP, int32_t Port);
  void SetImageList(const Ref<IHL7ImageList>& List) { result_ = List; }
  // Fills the filters, loads the settings and the procedures; a failure is
  // shown as "INITIALIZATION PROBLEM".
  void Initialise();
  // 1 "Reconnect", 2 "Select Another Server".
  void Reconnect(int32_t Mode);
  // After OK: the ticked images that arrived, in the order of their IDs.
  Ref<IHL7ImageList> GetSelectedImages();

  std::function<void(TebImageClientFrame*)> OnOK;
  std::function<void(TebImageClientFrame*)> OnCancel;

  // Until every fetch of the page has reported (tests and the progress bar).
  bool WaitForImages(int Milliseconds);
  int32_t ImagesReceived() const { return received_; }
  TImageClientFilter Filter() const;
  int32_t CurrentKey() const;
  void SelectRow(int Row);
  void SetThumbnailSize(int32_t W);
  // The row of each thumbnail on the page.
  std::vector<int32_t> ThumbnailRows() const { return rows_; }

  QComboBox* cbxRooms;
  QComboBox* cbxDoctor;
  QComboBox* cbxExamDate;
  QComboBox* cbxMedicalProcedure;
  QComboBox* cbxReported;
  QPushButton* btnRefresh;
  QPushButton* btnCheckAll;
  QPushButton* btnUncheckAll;
  QPushButton* btnOK;
  QPushButton* btnCancel;
  QAction* actReconnect;
  QAction* actSelectAnother;
  QAction* actColumns;
  QAction* actPreview;
  QAction* actRefreshAll;
  QAction* actTextView;
  QTableWidget* grdProcedures;
  QStackedWidget* pages;
  QScrollArea* scrThumbnails;
  QPlainTextEdit* memText;
  QProgressBar* pbrImages;
  QSlider* tbrImageWidth;
  QLabel* lblStatus;
  std::map<std::string, QCheckBox*> Checks;
  std::map<std::string, QLabel*> Thumbnails;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::string Get(const std::string& Resource);
  void FillBox(QComboBox* Box, const std::string& Resource);
  void FillRooms();
  void FillDoctors();
  void FillExamDates();
  void FillProcedures();
  void ProcedureChanged();
  void ReloadProcedureList();
  void ClearPage();
  void CurrentRowChanged();
  void BuildPage(const std::string& Reply);
  void Fetch(const std::string& ID, const std::string& URL);
  void ImageArrived(int32_t Page, const std::string& ID, const std::string& Bytes, bool OK);
  void ShowPreview(const std::string& ID);
  void LoadSettings();
  void SaveSettings();
  void ReportedOK();
  void Cancelled();
  void ApplyColumns();

  std::string ip_;
  int32_t port_ = 0;
  TebControlState* state_ = nullptr;
  std::string imageIDsReply_;
  std::map<std::string, std::string> fetched_;
  int32_t w_ = 150;
  int32_t imageCount_ = 0;
  int32_t received_ = 0;
  std::string lastImageListURL_;
  bool loading_ = false;
  bool settingsLoaded_ = false;
  Ref<IHL7ImageList> result_;
  std::shared_ptr<TNotifyObject> notify_;
  TfrmImageViewer* viewer_ = nullptr;
  std::vector<TProcedureRow> procedures_;
  std::vector<bool> columnVisible_;
  std::vector<int> columnWidths_;
  std::vector<int32_t> rows_;
  QWidget* thumbnailPage_ = nullptr;
  QThreadPool pool_;
  int32_t pending_ = 0;
  // Counts cleared pages, so late images of an earlier one are dropped.
  int32_t page_ = 0;
};

// The window that hosts the frame; stays on top.
class TfrmQvImageClient : public QDialog {
  Q_OBJECT

 public:
  explicit TfrmQvImageClient(QWidget* parent = nullptr);
  ~TfrmQvImageClient() override;
  // Finds the server and fills the frame; false when there is none.
  bool Prepare();
  TebImageClientFrame* Frame() const { return frame_; }

 private:
  TebControlState state_;
  TebImageClientFrame* frame_ = nullptr;
};

// True on OK, the ticked images then appended to the list.
bool ShowImageClient(const Ref<IHL7ImageList>& List);
// Called with the window once it is ready, before it is shown (tests).
void SetImageClientShownHook(std::function<void(TfrmQvImageClient&)> Hook);

}  // namespace qv
