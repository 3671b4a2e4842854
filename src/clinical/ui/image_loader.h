// "Load Image": the images that go with a report being edited, from files,
// a folder, DICOM files, the clipboard, a scanner or the image server, each
// with a caption and a comment, turned or flipped as needed.
//
//   if (LoadReportImages(model)) ...;   // Cancel leaves the list as it was opened
#pragma once

#include <QDialog>
#include <QImage>
#include <functional>
#include <string>
#include <vector>

#include "clinical/ui/image_preparation.h"
#include "framework/services.h"
#include "report/hl7_image_list.h"

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTextEdit;

namespace qv {

class THL7EditingModel;

class TfrmImageLoader : public QDialog {
  Q_OBJECT

 public:
  TfrmImageLoader(const Ref<IHL7ImageList>& Images, QWidget* parent = nullptr);
  ~TfrmImageLoader() override;

  void LoadFiles(const QStringList& Files);
  // Every file beside the chosen one with its extension, at most 12.
  void LoadDirectory(const QString& ChosenFile);
  void LoadDicom(const QStringList& Files);
  void PasteImage();
  void CaptureFromServer();
  void Scan();
  void FillSources();
  void RotateImage();
  void FlipImage();
  void DeleteSelected();
  void SelectImage(int Index);
  int SelectedIndex() const;
  // The image the box holds (null when cleared).
  const QImage& ShownImage() const { return shown_; }
  // The list differs from the one the form opened on: an image added,
  // deleted, moved or turned, a caption or a comment edited.
  bool Changed();

  QAction* actLoadFile;
  QAction* actCapture;
  QAction* actLoadDirectory;
  QAction* actDicom;
  QAction* actDelete;
  QAction* actPaste;
  QAction* actFlip;
  QAction* actRotate;
  QAction* actScanning;
  QAction* actSelectSource;
  QAction* actScan;
  QComboBox* cbQuality;
  QComboBox* cbSource;
  QListWidget* lbImages;
  QLineEdit* edImageTitle;
  QTextEdit* edComment;
  QLabel* imgBox;
  QLabel* lblImageParams;
  QPushButton* btnOK;
  QPushButton* btnCancel;

  // Ended other than by OK (Cancel, Esc, the close box): the list is put
  // back as it was opened.
  void done(int result) override;
  // Esc and the close box ask before changes are thrown away.
  void reject() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  TImageQuality Quality() const;
  TebComponentName ScanningOption() const;
  std::string Prepare(const QImage& Image);
  void Store(const std::string& Data, const std::string& Date, TEDDataType Type, TEDDataSubtype Subtype,
             const std::string& Title);
  void LoadImageFile(const QString& File);
  void StoreScanned();
  void ShowSelected();
  void ClearBox();
  void Turn(bool Rotate);
  void UpdateActions();
  void RefreshList();

  // One image as the form found it.
  struct TImageState {
    Ref<IHL7Image> image;
    std::string title, comment, data, date;
    TEDDataType type = 0;
    TEDDataSubtype subtype = 0;
    bool changed = false;
    explicit TImageState(const Ref<IHL7Image>& Image);
    bool operator==(const TImageState& other) const;
  };
  std::vector<TImageState> TakeState();

  Ref<IHL7ImageList> images_;
  std::vector<TImageState> opening_;
  QImage shown_;
  int32_t ownQuality_ = 100;
  bool showing_ = false;
};

// The dialogs that pick files, replaceable by tests: (caption, folder,
// filter) → the chosen files, none on Cancel.
using TImageFileChooser = std::function<QStringList(const QString& Caption, const QString& Folder,
                                                    const QString& Filter, bool Several)>;
void SetImageFileChooser(TImageFileChooser Chooser);
// Called with the form once it is shown (tests).
void SetImageLoaderShownHook(std::function<void(TfrmImageLoader&)> Hook);

// The form on the model's image list; true on OK. Otherwise the list is as
// it was before.
bool LoadReportImages(THL7EditingModel& Model);

}  // namespace qv
