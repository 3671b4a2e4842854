// "Load Image" driven offscreen: files, folders, DICOM, the clipboard and
// SANE's test scanner, and the preparation every image goes through.
#include "clinical/ui/image_loader.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTextEdit>
#include <QToolButton>
#include <QTest>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

#include "config/framework_config.h"
#include "editing/editing_model.h"
#include "framework/user_dialogs.h"
#include "clinical/ui/dismiss_test_support.h"
#include "clinical/ui/form_actions_test_support.h"
#include "qt_test_application.h"
#include "user_actions.h"
#include "util/email_manager.h"

namespace qv {
namespace {

namespace fs = std::filesystem;

// Solid colour at 32 bits a pixel, so the size is what the tests measure. The one picture with
// fewer bits a pixel is built by hand in its own test.
QImage Picture(int w, int h, QColor colour = Qt::darkGreen) {
  QImage image(w, h, QImage::Format_RGB32);
  image.fill(colour);
  return image;
}

// Yields a null QImage when the bytes are not a readable JPEG, so isNull() on the result doubles
// as the check that stored data really is one.
QImage Decoded(const std::string& jpeg) {
  QImage image;
  image.loadFromData(reinterpret_cast<const uchar*>(jpeg.data()), static_cast<int>(jpeg.size()), "JPEG");
  return image;
}

// The width follows the height in proportion and is cut to a whole number: 2000 * 1753 / 3000 =
// 1168.67 gives 1168. A picture exactly 1753 high is within the limit and keeps its size.
TEST(ImagePreparation, TallImagesAreLimitedTo1753Pixels) {
  const QImage limited = LimitReportImageHeight(Picture(2000, 3000));
  EXPECT_EQ(limited.height(), 1753);
  EXPECT_EQ(limited.width(), 1168);
  EXPECT_EQ(LimitReportImageHeight(Picture(2000, 1753)).size(), QSize(2000, 1753));
  int64_t size = 0;
  // The whole preparation applies the same limit before encoding, and the optional size output
  // reports the length of the JPEG that is returned.
  const std::string jpeg = PrepareReportImage(Picture(2000, 3000), TImageQuality::Auto, 100, &size);
  EXPECT_EQ(Decoded(jpeg).size(), QSize(1168, 1753));
  EXPECT_EQ(size, static_cast<int64_t>(jpeg.size()));
}

TEST(ImagePreparation, TheQualityStepsDownByTheTimesTheTrialExceedsTheTarget) {
  // Each case feeds made-up sizes against a target of 50000. With a trial of 120000, more than
  // twice the target, 100 goes to 50 and 11 goes to 5. Below twice the target the quality drops by
  // 5, as in 100, 95, 90. A size equal to the target is accepted. Once the quality is 10 or less
  // the search ends even if the size is still too large: 11 goes to 6 and stops at 90000, and a
  // start of 10 is never lowered.
  struct Case {
    int32_t start;
    std::vector<int64_t> trials;  // the sizes in the order they are tried
    int32_t quality;
    std::vector<int32_t> tried;
  } cases[] = {
      {100, {800000, 40000}, 14, {100, 14}},
      {100, {120000, 40000}, 50, {100, 50}},
      {100, {60000, 55000, 50000}, 90, {100, 95, 90}},
      {11, {90000, 90000}, 6, {11, 6}},
      {11, {120000, 120000}, 5, {11, 5}},
      {10, {900000}, 10, {10}},
      {100, {50000}, 100, {100}},
  };
  for (const Case& c : cases) {
    std::vector<int32_t> tried;
    size_t next = 0;
    // The lambda stands in for the encoder and records each quality asked for, so the order and
    // number of trials are checked as well as the result. When the list of sizes runs out its last
    // one is repeated, so an extra trial shows up as a difference in the tried list, not as an
    // exception from at().
    const int32_t q = ChooseJpegQuality(c.start, 50000, [&](int32_t quality) {
      tried.push_back(quality);
      return c.trials.at(std::min(next++, c.trials.size() - 1));
    });
    EXPECT_EQ(q, c.quality) << c.start << " " << c.trials[0];
    EXPECT_EQ(tried, c.tried) << c.start << " " << c.trials[0];
  }
}

TEST(ImagePreparation, FullQualityStoresWithoutASearchAndTheTargetsHold) {
  // Neighbouring pixels differ strongly here, which JPEG compresses badly. A plain colour would
  // fit any target at full quality and the search would have nothing to do.
  QImage noisy(900, 900, QImage::Format_RGB32);
  for (int y = 0; y < noisy.height(); ++y)
    for (int x = 0; x < noisy.width(); ++x) noisy.setPixel(x, y, qRgb((x * 7919 + y * 104729) % 256, (x ^ y) % 256, (x * y) % 256));
  // With Full the given quality of 90 is used as it is, so the bytes equal a direct encode. The
  // size output may be null.
  EXPECT_EQ(PrepareReportImage(noisy, TImageQuality::Full, 90, nullptr), EncodeJpeg(noisy, 90));
  int64_t autoSize = 0, highSize = 0;
  PrepareReportImage(noisy, TImageQuality::Auto, 100, &autoSize);
  PrepareReportImage(noisy, TImageQuality::HighDetail, 100, &highSize);
  // The bound is twice the 50000 target, since the search may end above the target when it reaches
  // a low quality. HighDetail must leave more bytes than Auto for the same picture.
  EXPECT_LE(autoSize, 50000 * 2);
  EXPECT_GT(highSize, autoSize);
  // A picture of fewer than eight bits a pixel is drawn black on white.
  QImage mono(16, 16, QImage::Format_Mono);
  mono.fill(1);
  EXPECT_FALSE(Decoded(PrepareReportImage(mono, TImageQuality::Auto, 100, nullptr)).isNull());
}

// A JPEG with an EXIF block whose IFD0 holds one DateTime entry.
std::string JpegWithExifDate(const std::string& date) {
  // Little-endian TIFF: the header puts the first directory at offset 8, then come a count of one
  // entry, the 12-byte entry and four zero bytes for "no further directory". The entry announces
  // 20 characters at offset 0x1a, and 8 + 2 + 12 + 4 = 26 is where the date begins. The date must
  // therefore be 19 characters, with the closing zero as the twentieth. The explicit lengths keep
  // the embedded zeros, at which a plain literal would end.
  std::string tiff = std::string("II*\0\x08\0\0\0", 8) + std::string("\x01\0", 2) +
                     std::string("\x32\x01\x02\0\x14\0\0\0\x1a\0\0\0", 12) + std::string(4, '\0') + date +
                     std::string(1, '\0');
  const std::string payload = std::string("Exif\0\0", 6) + tiff;
  // A JPEG segment's length counts its own two bytes but not the marker, and is stored high byte
  // first. With a 19-character date the payload is 6 + 46 = 52 bytes, so the length is 54.
  const size_t length = payload.size() + 2;
  const std::string app1 = std::string("\xff\xe1", 2) + static_cast<char>(length >> 8) + static_cast<char>(length & 0xff) + payload;
  const std::string jpeg = EncodeJpeg(Picture(10, 10), 80);
  // The segment goes right behind the two-byte start marker, ahead of everything the encoder
  // wrote.
  return jpeg.substr(0, 2) + app1 + jpeg.substr(2);
}

// Seconds are dropped, not rounded: 10:30:59 stays 1030. An all-zero date, a JPEG without EXIF and
// bytes that are no image give an empty string. The last case cuts the file to 30 bytes, which
// ends inside the directory entry before its value offset, so the reader has to check bounds.
TEST(ImagePreparation, TheDateAPhotoRecordsToTheMinute) {
  EXPECT_EQ(ExifImageDate(JpegWithExifDate("2026:12:28 10:30:59")), "202612281030");
  EXPECT_EQ(ExifImageDate(JpegWithExifDate("0000:00:00 00:00:00")), "");
  EXPECT_EQ(ExifImageDate(EncodeJpeg(Picture(10, 10), 80)), "");
  EXPECT_EQ(ExifImageDate("not an image"), "");
  EXPECT_EQ(ExifImageDate(JpegWithExifDate("2026:12:28 10:30:59").substr(0, 30)), "");
}

using test::ButtonOf;

// The form on the screen, wide enough that no tool waits behind the
// toolbar's overflow button.
::testing::AssertionResult ShowWide(TfrmImageLoader& form) {
  form.resize(1100, 700);
  return test::ShowWindow(&form);
}

// "Enable Scanner Controls" switched on by a click, unless the stored
// option has it on already.
::testing::AssertionResult ScannerOn(TfrmImageLoader& form) {
  // The option outlives the form, so a click without this check could switch the controls off.
  if (form.actScanning->isChecked()) return ::testing::AssertionSuccess();
  return test::Click(ButtonOf(form.actScanning));
}

// A click on the list's row.
::testing::AssertionResult ClickRow(QListWidget* list, int row) {
  // visualItemRect() is given in viewport coordinates, hence the click on the viewport and not on
  // the list. The row must exist and be in view.
  return test::Click(list->viewport(), list->visualItemRect(list->item(row)).center());
}

// Replaces the process-wide mail manager and user dialogs with recorders for each test and takes
// them away afterwards. The file chooser is not cleared in TearDown: a test that sets one clears
// it itself, because its lambda refers to that test's locals.
class ImageLoader : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running side by side out of each other's files.
    dir = fs::temp_directory_path() / ("qv_image_loader_" + std::to_string(getpid()));
    fs::create_directories(dir);
    mails = MakeRef<TRecordingEMailManager>();
    SetEMailManager(mails);
    TUserDialogs dialogs;
    // The callback holds a pointer to this fixture, so TearDown must remove it before the fixture
    // is destroyed.
    dialogs.showInformation = [this](const std::string& text) { shown.push_back(text); };
    SetUserDialogs(dialogs);
    // SANE looks here for its configuration, so the devices found depend on the test data and not
    // on the machine's own setup. The last argument overwrites a value already in the environment.
    setenv("SANE_CONFIG_DIR", (std::string(QV_TESTDATA_DIR) + "/sane").c_str(), 1);
    images = MakeRef<THL7ImageList>();
  }
  void TearDown() override {
    SetImageLoaderShownHook({});
    SetUserDialogs({});
    SetEMailManager(nullptr);
    std::error_code ec;
    // The error_code overload does not throw, so a folder that cannot be removed does not fail the
    // test.
    fs::remove_all(dir, ec);
  }
  // The format is named explicitly, so the extension in the name has no influence on what is
  // written. Returns the full path, ready to be passed to the form or a chooser.
  QString Jpg(const std::string& name, int w = 40, int h = 30) {
    const fs::path path = dir / name;
    Picture(w, h).save(QString::fromStdString(path.string()), "JPEG");
    return QString::fromStdString(path.string());
  }

  fs::path dir;
  Ref<TRecordingEMailManager> mails;
  // Texts passed to the information box, in order; no real box opens in front of the test.
  std::vector<std::string> shown;
  // The list handed to the form. The form works on this same list, so tests read results from it
  // directly.
  Ref<IHL7ImageList> images;
};

TEST_F(ImageLoader, FilesAreStoredAsJpegImagesAndDicomFilesAreSkipped) {
  TfrmImageLoader form(images);
  EXPECT_FALSE(form.btnOK->isEnabled());
  // The upper-case extension shows that a DICOM file is recognised whatever its case.
  std::ofstream(dir / "scan.DCM") << "DICM";
  form.LoadFiles({Jpg("a.jpg"), QString::fromStdString((dir / "scan.DCM").string()), Jpg("b.JPG")});
  ASSERT_EQ(images->Count(), 2);
  EXPECT_EQ(images->GetImage(0)->GetDataType(), 4);
  EXPECT_EQ(images->GetImage(0)->GetSubType(), 7);
  // Pictures written by Jpg() carry no EXIF date, and no other date is put in its place.
  EXPECT_EQ(images->GetImage(0)->GetDate(), "");
  // An image without a title is listed by its position among the stored images, so the skipped
  // DICOM file leaves no gap: the third file is "Image 2". The last image loaded ends up selected.
  EXPECT_EQ(form.lbImages->item(1)->text(), "Image 2");
  EXPECT_EQ(form.SelectedIndex(), 1);
  EXPECT_TRUE(form.btnOK->isEnabled());
  EXPECT_FALSE(form.ShownImage().isNull());
}

TEST_F(ImageLoader, LoadFileStartsInTheImportFolderAndKeepsThePhotosDate) {
  const std::string photo = (dir / "photo.jpg").string();
  std::ofstream(photo, std::ios::binary) << JpegWithExifDate("2026:12:28 10:30:59");
  QString folder;
  // Stands in for the file dialog: it notes the folder the dialog would open in and checks that
  // several files may be chosen.
  SetImageFileChooser([&](const QString&, const QString& start, const QString&, bool several) {
    folder = start;
    EXPECT_TRUE(several);
    return QStringList{QString::fromStdString(photo)};
  });
  TfrmImageLoader form(images);
  ASSERT_TRUE(ShowWide(form));
  ASSERT_TRUE(test::Click(ButtonOf(form.actLoadFile)));
  SetImageFileChooser({});
  ASSERT_EQ(images->Count(), 1);
  EXPECT_EQ(images->GetImage(0)->GetDate(), "202612281030");
  EXPECT_EQ(folder.toStdString(), GetFrameworkConfig()->GetImageImport()->GetSingleImageImportPath());
}

TEST_F(ImageLoader, AFolderGivesAtMostTwelveImagesOfTheChosenKind) {
  // Numbering from 100 keeps the names equally long, so sorting by name is sorting by number.
  // Thirty files are well over the limit of twelve.
  for (int i = 0; i < 30; ++i) Jpg("img" + std::to_string(100 + i) + ".jpg", 8, 8);
  Picture(8, 8).save(QString::fromStdString((dir / "other.png").string()), "PNG");
  TfrmImageLoader form(images);
  // The argument is a file in the folder, not the folder itself. Which twelve files are taken is
  // not checked, only how many, and that the last one is selected.
  form.LoadDirectory(QString::fromStdString((dir / "img105.jpg").string()));
  EXPECT_EQ(images->Count(), 12);
  EXPECT_EQ(form.SelectedIndex(), 11);
}

TEST_F(ImageLoader, DicomFilesAreKeptWholeAndShowTheirCaption) {
  // A DICOM file starts with a 128-byte preamble followed by "DICM". The text after it is no valid
  // content, which does not matter because the bytes are stored without being decoded.
  const std::string bytes = std::string(128, '\0') + "DICM" + std::string("\x02\x00\x10\x00", 4) + "rest";
  std::ofstream(dir / "chest.dcm", std::ios::binary) << bytes;
  std::ofstream(dir / "second.dcm", std::ios::binary) << "DICM2";
  TfrmImageLoader form(images);
  // The missing file is passed over and the one after it still loads. That one has no preamble, so
  // a file is not turned away for its content here.
  form.LoadDicom({QString::fromStdString((dir / "chest.dcm").string()), QString::fromStdString((dir / "gone.dcm").string()),
                  QString::fromStdString((dir / "second.dcm").string())});
  ASSERT_EQ(images->Count(), 2);
  // Byte for byte the file: DICOM data does not go through the JPEG preparation. The file name
  // serves as the title.
  EXPECT_EQ(images->GetImage(0)->GetRawData(), bytes);
  EXPECT_EQ(images->GetImage(0)->GetSubType(), 2);
  EXPECT_EQ(images->GetImage(0)->GetTitle(), "chest.dcm");
  EXPECT_EQ(images->GetImage(0)->GetDate(), "");
  // Selecting one shows its caption; turning it does nothing.
  EXPECT_NO_THROW(form.SelectImage(0));
  EXPECT_EQ(form.edImageTitle->text(), "chest.dcm");
  EXPECT_NO_THROW(form.RotateImage());
  EXPECT_EQ(images->GetImage(0)->GetRawData(), bytes);
}

TEST_F(ImageLoader, CaptionsCommentsTurnsAndDeletes) {
  TfrmImageLoader form(images);
  form.LoadFiles({Jpg("a.jpg", 40, 30), Jpg("b.jpg"), Jpg("c.jpg"), Jpg("d.jpg"), Jpg("e.jpg")});
  ASSERT_TRUE(ShowWide(form));
  ASSERT_TRUE(ClickRow(form.lbImages, 0));
  ASSERT_TRUE(test::Click(form.edImageTitle));
  ASSERT_TRUE(test::TypeText("chest"));
  // The first letter typed into the caption becomes a capital.
  EXPECT_EQ(images->GetImage(0)->GetTitle(), "Chest");
  ASSERT_TRUE(test::Click(form.edComment->viewport()));
  ASSERT_TRUE(test::TypeText("line one\nline two"));
  // A line break in the comment is stored as the HL7 escape \.br\, not as a newline character.
  EXPECT_EQ(images->GetImage(0)->GetComment(), "line one\\.br\\line two");
  ASSERT_TRUE(test::Click(ButtonOf(form.actRotate)));
  // A quarter turn swaps 40 x 30 to 30 x 40 in the stored JPEG, not just in the view. The date,
  // empty after loading, now has eight characters, while the title is left alone.
  EXPECT_EQ(Decoded(images->GetImage(0)->GetRawData()).size(), QSize(30, 40));
  EXPECT_EQ(images->GetImage(0)->GetDate().size(), 8u);
  EXPECT_EQ(images->GetImage(0)->GetTitle(), "Chest");
  // Down moves to the next image; at the last it passes on.
  ASSERT_TRUE(test::PressKey(Qt::Key_Down));
  EXPECT_EQ(form.SelectedIndex(), 1);
  ASSERT_TRUE(ClickRow(form.lbImages, 4));
  ASSERT_TRUE(test::PressKey(Qt::Key_Down));
  EXPECT_EQ(form.SelectedIndex(), 4);
  ASSERT_TRUE(test::Click(ButtonOf(form.actDelete)));
  EXPECT_EQ(images->Count(), 4);
  // Deleting the last row moves the selection to the new last one, so the loop below can go on
  // clicking Delete without selecting anything. With the list empty the selection is -1 and OK is
  // disabled again.
  EXPECT_EQ(form.SelectedIndex(), 3);
  while (images->Count() > 0) ASSERT_TRUE(test::Click(ButtonOf(form.actDelete)));
  EXPECT_EQ(images->Count(), 0);
  EXPECT_EQ(form.SelectedIndex(), -1);
  EXPECT_FALSE(form.btnOK->isEnabled());
}

TEST_F(ImageLoader, APastedPictureIsPreparedLikeTheOthers) {
  // The picture is on the clipboard before the form exists, so Paste is expected to be enabled
  // from the start.
  QApplication::clipboard()->setImage(Picture(1000, 2000));
  TfrmImageLoader form(images);
  ASSERT_TRUE(ShowWide(form));
  EXPECT_TRUE(form.actPaste->isEnabled());
  ASSERT_TRUE(test::Click(ButtonOf(form.actPaste)));
  ASSERT_EQ(images->Count(), 1);
  EXPECT_EQ(Decoded(images->GetImage(0)->GetRawData()).height(), 1753);
  EXPECT_EQ(images->GetImage(0)->GetDate().size(), 8u);
}

TEST_F(ImageLoader, CancelDropsTheAddedImagesOnly) {
  THL7EditingModel model;
  for (int i = 0; i < 3; ++i) model.GetImages()->Add(model.GetImages()->NewImage());
  // The chooser reads this variable by reference, so the same chooser serves both rounds with
  // different files.
  QStringList chosen;
  SetImageFileChooser([&](const QString&, const QString&, const QString&, bool) { return chosen; });
  chosen = {Jpg("a.jpg"), Jpg("b.jpg")};
  // LoadReportImages returns only after the form has closed, so the clicks have to come from this
  // hook, set beforehand. A failed ASSERT in it leaves the hook only, not the test.
  SetImageLoaderShownHook([&](TfrmImageLoader& form) {
    ASSERT_TRUE(ShowWide(form));
    ASSERT_TRUE(test::Click(ButtonOf(form.actLoadFile)));
    // The form lists the report's three images together with the two added ones.
    ASSERT_EQ(form.lbImages->count(), 5);
    ASSERT_TRUE(test::Click(form.btnCancel));
  });
  EXPECT_FALSE(LoadReportImages(model));
  EXPECT_EQ(model.GetImages()->Count(), 3);
  chosen = {Jpg("a.jpg")};
  SetImageLoaderShownHook([&](TfrmImageLoader& form) {
    ASSERT_TRUE(ShowWide(form));
    ASSERT_TRUE(test::Click(ButtonOf(form.actLoadFile)));
    ASSERT_TRUE(test::Click(form.btnOK));
  });
  EXPECT_TRUE(LoadReportImages(model));
  SetImageFileChooser({});
  EXPECT_EQ(model.GetImages()->Count(), 4);
}

// A file that is no picture, met by "Load File" or "Load Directory", goes to
// the error box; the form stays open with what loaded before it, and Cancel
// still drops every image added.
TEST_F(ImageLoader, AFileThatIsNoPictureIsReportedAndTheFormStaysOpen) {
  std::vector<std::string> errors;
  // Starts from the dialogs SetUp installed, so the information recorder stays in place and only
  // the error box is replaced.
  TUserDialogs dialogs = GetUserDialogs();
  dialogs.showError = [&](const std::string& text) { errors.push_back(text); };
  SetUserDialogs(dialogs);
  const QString good = Jpg("a.jpg");
  const fs::path bad = dir / "b.jpg";
  std::ofstream(bad) << "no picture";
  // Both rounds meet a.jpg first and then b.jpg. "Load File" is given both names, while "Load
  // Directory" is given only the good one and comes across the bad file in the same folder.
  struct {
    const char* action;
    QStringList chosen;
  } cases[] = {{"Load File", {good, QString::fromStdString(bad.string())}}, {"Load Directory", {good}}};
  for (const auto& c : cases) {
    errors.clear();
    THL7EditingModel model;
    model.GetImages()->Add(model.GetImages()->NewImage());
    SetImageFileChooser([&](const QString&, const QString&, const QString&, bool) { return c.chosen; });
    // Stays -1 if the hook never gets as far as counting. The expected 2 is the report's own image
    // plus a.jpg.
    int loadedBeforeCancel = -1;
    SetImageLoaderShownHook([&](TfrmImageLoader& form) {
      QAction* action = c.action == std::string("Load File") ? form.actLoadFile : form.actLoadDirectory;
      ASSERT_TRUE(ShowWide(form));
      ASSERT_TRUE(test::Click(ButtonOf(action)));
      loadedBeforeCancel = form.lbImages->count();
      ASSERT_TRUE(test::Click(form.btnCancel));
    });
    // Starts as true so that a call that throws cannot pass for a cancelled one.
    bool accepted = true;
    EXPECT_NO_THROW(accepted = LoadReportImages(model)) << c.action;
    EXPECT_FALSE(accepted);
    SetImageFileChooser({});
    EXPECT_EQ(loadedBeforeCancel, 2) << c.action << ": the picture before the bad file is kept";
    ASSERT_EQ(errors.size(), 1u) << c.action;
    EXPECT_NE(errors[0].find("b.jpg"), std::string::npos) << errors[0];
    EXPECT_EQ(model.GetImages()->Count(), 1) << c.action;
  }
}

TEST_F(ImageLoader, TheSaneTestDeviceGivesAScannedDocument) {
  // Held by pointer so that the first form can be destroyed before the second is created, which
  // then has to take its settings from storage.
  auto form_ = std::make_unique<TfrmImageLoader>(images);
  TfrmImageLoader& form = *form_;
  ASSERT_TRUE(ShowWide(form));
  // Switching the controls on fills the source box once the switch returns.
  ASSERT_TRUE(ScannerOn(form));
  ASSERT_GE(form.cbSource->findText("test:0"), 0) << "SANE's test backend is not installed";
  ASSERT_TRUE(test::ChooseAfterClick(form.cbSource, "test:0"));
  ASSERT_TRUE(test::Click(ButtonOf(form.actScan)));
  ASSERT_EQ(images->Count(), 1);
  EXPECT_EQ(images->GetImage(0)->GetTitle(), "Scanned Document");
  // A scan gets a different data type from a loaded file, which has 4, but the same subtype.
  EXPECT_EQ(images->GetImage(0)->GetDataType(), 6);
  EXPECT_EQ(images->GetImage(0)->GetSubType(), 7);
  EXPECT_EQ(images->GetImage(0)->GetDate().size(), 19u);  // yyyymmddhhnnss+zzzz
  EXPECT_FALSE(Decoded(images->GetImage(0)->GetRawData()).isNull());
  EXPECT_TRUE(mails->Mails().empty());
  // The next form starts with the scanner controls on and the same source.
  form_.reset();
  TfrmImageLoader again(images);
  ASSERT_TRUE(ShowWide(again));
  EXPECT_TRUE(again.actScanning->isChecked());
  EXPECT_EQ(again.cbSource->currentText(), "test:0");
  // Switches the stored option off again so that it does not stay on after this test.
  ASSERT_TRUE(test::Click(ButtonOf(again.actScanning)));
}

TEST_F(ImageLoader, AScannerFailureQueuesOneMailAndClearsTheBox) {
  TfrmImageLoader form(images);
  // A picture has to be on view first, otherwise the empty box after the failed scan would prove
  // nothing.
  form.LoadFiles({Jpg("a.jpg")});
  ASSERT_FALSE(form.ShownImage().isNull());
  ASSERT_TRUE(ShowWide(form));
  ASSERT_TRUE(ScannerOn(form));
  // A source the scanner library does not know, as a stale setting names one.
  form.cbSource->addItem("nosuch:device");
  ASSERT_TRUE(test::ChooseAfterClick(form.cbSource, "nosuch:device"));
  ASSERT_TRUE(test::Click(ButtonOf(form.actScan)));
  ASSERT_EQ(mails->Mails().size(), 1u);
  EXPECT_EQ(mails->Mails()[0].Description, "Twain Error");
  // rfind with position 0 matches only at the start, so this checks that the message begins with
  // the error's class name.
  EXPECT_EQ(mails->Mails()[0].Message.rfind("EScannerError:", 0), 0u) << mails->Mails()[0].Message;
  EXPECT_TRUE(form.ShownImage().isNull());
  // Only the view is cleared; the image loaded earlier stays in the list. The user sees one short
  // sentence, and the details go into the mail.
  EXPECT_EQ(images->Count(), 1);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0], "Error acquiring image from scanner");
}

// Three images as the editing model holds them before the form opens.
void ThreeImages(const Ref<IHL7ImageList>& list) {
  const char* titles[] = {"Chest", "Knee", "Hand"};
  // A different colour for each image makes the JPEG data differ, so stored bytes can tell one
  // image from another.
  const QColor colours[] = {Qt::red, Qt::green, Qt::blue};
  for (int i = 0; i < 3; ++i) {
    Ref<IHL7Image> image = list->NewImage();
    TMemoryStream stream;
    stream.Bytes = EncodeJpeg(Picture(20, 10, colours[i]), 80);
    image->SetImage(stream, "20261228", 4, 7);
    image->SetTitle(titles[i]);
    image->SetComment(std::string("seen ") + titles[i]);
    list->Add(image);
  }
}

// Cancel after deleting an image, adding one, and editing a caption and a
// comment: the list is as it was opened. It was trimmed to its opening
// length, which kept the new image and lost the deleted one.
TEST_F(ImageLoader, CancelPutsTheListBackAsItWasOpened) {
  THL7EditingModel model;
  ThreeImages(model.GetImages());
  // Holds the very objects in the list, so the test can demand the same objects back in the same
  // order, not just images that look alike.
  std::vector<Ref<IHL7Image>> opened;
  for (int i = 0; i < 3; ++i) opened.push_back(model.GetImages()->GetImage(i));
  const std::string knee = opened[1]->GetRawData();
  SetImageFileChooser([&](const QString&, const QString&, const QString&, bool) { return QStringList{Jpg("new.jpg")}; });
  int listedBeforeCancel = -1;
  SetImageLoaderShownHook([&](TfrmImageLoader& form) {
    ASSERT_TRUE(ShowWide(form));
    ASSERT_TRUE(ClickRow(form.lbImages, 0));
    ASSERT_TRUE(test::Click(form.edImageTitle));
    // Puts the cursor behind the existing caption so that the typing extends it.
    ASSERT_TRUE(test::PressKey(Qt::Key_End));
    ASSERT_TRUE(test::TypeText(" x-ray"));
    ASSERT_TRUE(test::Click(form.edComment->viewport()));
    ASSERT_TRUE(test::TypeText(" twice"));
    ASSERT_TRUE(ClickRow(form.lbImages, 1));
    ASSERT_TRUE(test::Click(ButtonOf(form.actDelete)));
    ASSERT_TRUE(test::Click(ButtonOf(form.actLoadFile)));
    listedBeforeCancel = form.lbImages->count();
    ASSERT_TRUE(test::Click(form.btnCancel));
  });
  EXPECT_FALSE(LoadReportImages(model));
  SetImageFileChooser({});
  // One deleted and one added leaves three, the same as at the start. The count cannot show that
  // Cancel worked, which is why each image, title and comment is compared below.
  EXPECT_EQ(listedBeforeCancel, 3);
  ASSERT_EQ(model.GetImages()->Count(), 3);
  const char* titles[] = {"Chest", "Knee", "Hand"};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(model.GetImages()->GetImage(i), opened[i]) << i;
    EXPECT_EQ(model.GetImages()->GetImage(i)->GetTitle(), titles[i]) << i;
    EXPECT_EQ(model.GetImages()->GetImage(i)->GetComment(), std::string("seen ") + titles[i]) << i;
  }
  EXPECT_EQ(model.GetImages()->GetImage(1)->GetRawData(), knee);

  // OK keeps what was done.
  SetImageLoaderShownHook([&](TfrmImageLoader& form) {
    ASSERT_TRUE(ShowWide(form));
    ASSERT_TRUE(ClickRow(form.lbImages, 2));
    ASSERT_TRUE(test::Click(ButtonOf(form.actDelete)));
    ASSERT_TRUE(test::Click(form.btnOK));
  });
  EXPECT_TRUE(LoadReportImages(model));
  ASSERT_EQ(model.GetImages()->Count(), 2);
  EXPECT_EQ(model.GetImages()->GetImage(1)->GetTitle(), "Knee");
}

// Esc and the close box ask when the list changed: Yes keeps it as OK
// does, No puts it back and closes, Cancel stays. Unchanged, they close.
TEST_F(ImageLoader, EscAndTheCloseBoxAskWhenTheListChanged) {
  // The fields are: whether an image is deleted first, the button pressed if a question comes,
  // whether it is expected, whether the form is still open afterwards, the dialog result and the
  // number of images left. The result is compared only when the form has closed, so its value in
  // the Cancel row is not used.
  struct TCase {
    bool changed;
    QMessageBox::StandardButton answer;
    bool asked, open;
    int result, count;
  };
  const TCase cases[] = {
      {false, QMessageBox::NoButton, false, false, QDialog::Rejected, 3},
      {true, QMessageBox::Cancel, true, true, QDialog::Rejected, 2},
      {true, QMessageBox::No, true, false, QDialog::Rejected, 3},
      {true, QMessageBox::Yes, true, false, QDialog::Accepted, 2},
  };
  for (bool closeBox : {false, true})
    for (const TCase& c : cases) {
      // Each of the eight runs gets its own list, since a deletion kept by Yes or Cancel would
      // otherwise carry over into the next.
      Ref<IHL7ImageList> list = MakeRef<THL7ImageList>();
      ThreeImages(list);
      TfrmImageLoader form(list);
      ASSERT_TRUE(ShowWide(form));
      if (c.changed) {
        ASSERT_TRUE(ClickRow(form.lbImages, 0));
        ASSERT_TRUE(test::Click(ButtonOf(form.actDelete)));
      }
      const std::string what = std::string(closeBox ? "close box" : "Esc") + " changed " + std::to_string(c.changed) +
                               " answer " + std::to_string(c.answer);
      EXPECT_EQ(test::DismissAnswering(form, closeBox, c.answer), c.asked) << what;
      EXPECT_EQ(form.isVisible(), c.open) << what;
      if (!c.open) {
        EXPECT_EQ(form.result(), c.result) << what;
      }
      EXPECT_EQ(list->Count(), c.count) << what;
      // The deleted image was the first one, so finding "Chest" at index 0 shows that No puts it
      // back in its old place and not at the end.
      if (c.count == 3) {
        EXPECT_EQ(list->GetImage(0)->GetTitle(), "Chest") << what;
      }
    }
}

}  // namespace
}  // namespace qv
