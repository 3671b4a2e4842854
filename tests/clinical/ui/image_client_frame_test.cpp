// The image client window against an image server on 127.0.0.1 that answers
// from fixture files; the server is taken as found, so no knock is sent.
#include "clinical/ui/image_client_frame.h"

#include <gtest/gtest.h>

#include <functional>

#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QAction>
#include <QImage>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QPushButton>
#include <QMenu>
#include <QScrollArea>
#include <QTableWidget>
#include <QToolButton>
#include <filesystem>
#include <fstream>

#include "clinical/image_server_discovery.h"
#include "config/framework_config.h"
#include "framework/user_dialogs.h"
#include "clinical/ui/form_actions_test_support.h"
#include "qt_test_application.h"
#include "util/python_peer.h"

namespace qv {
namespace {

namespace fs = std::filesystem;

// Encodes a plain 40 by 30 picture in memory. The tests call this again with the same colour and
// compare the bytes with what the frame returned, so size, pixel format and default quality must
// stay the same for both calls.
std::string Jpeg(QColor colour) {
  QImage image(40, 30, QImage::Format_RGB32);
  image.fill(colour);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "JPEG");
  // The length is passed because JPEG data holds zero bytes, which would end a C string early.
  return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

// SetUp fills a directory with canned answers, starts a Python server on it and registers that
// server as the discovered one. The tests then open the window through ShowImageClient and act on
// it inside the shown hook. Information and error messages both land in the one list, shown, in
// the order they come.
class ImageClient : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes that run at the same time out of each other's files;
    // within one process TearDown removes the directory before the next test makes it again.
    dir = fs::temp_directory_path() / ("qv_image_client_" + std::to_string(getpid()));
    fs::create_directories(dir);
    Write("rooms.txt", "ALL,\"Room 1\"");
    Write("doctors.txt", "ALL");
    Write("examdates.txt", "2026/12/28");
    Write("medicalprocedures.txt", "ALL");
    Write("SQL.txt", "done");
    Write("serverid.txt", "Ward 3 server");
    Write("reportrecord.txt", "");
    Write("procedurelist_xml.txt",
          "<?xml version=\"1.0\"?><Reply><Items>"
          "<P><ID>5</ID><Doctor>dr a</Doctor><PatientName>SMITH</PatientName></P>"
          "<P><ID>7</ID><Doctor>dr b</Doctor><PatientName>JONES</PatientName></P></Items></Reply>");
    // The order is deliberately unsorted: by number the IDs run 9, 10, 100, while sorting them as
    // text would give 10, 100, 9, so a test can tell these orders apart.
    Write("imagelist_7.txt", "100,9,10");
    // Image 4 is listed here but gets no .jpg below, which makes it the image that cannot arrive.
    Write("imagelist_5.txt", "3,4");
    // The ID doubles as the red value, so image 9 is Jpeg(QColor(9, 0, 0)) and a test can rebuild
    // the expected bytes from the ID.
    for (const char* id : {"9", "10", "100", "3"}) Write(std::string(id) + ".jpg", Jpeg(QColor(std::stoi(id), 0, 0)));
    try {
      server = std::make_unique<TPythonPeer>(
          std::vector<std::string>{std::string(QV_SOURCE_DIR) + "/tests/clinical/image_rest_server.py", dir.string()});
    } catch (const std::runtime_error&) {
      // The skip returns from SetUp at once, leaving discovery and dialogs unset. GoogleTest still
      // runs TearDown, which copes with a null server.
      GTEST_SKIP() << "python3 is not available";
    }
    // The discoverer outlives the fixture, so what is set here would carry over into later tests;
    // TearDown takes the discovery out again.
    Ref<IImageServerDiscoverer> d = GetImageServerDiscoverer();
    Ref<IServerDiscovery> found = MakeRef<TServerDiscovery>();
    found->SetIP("127.0.0.1");
    found->SetPort(server->Port());
    d->SetDiscovery(found);
    d->SetServerIP("127.0.0.1");
    d->SetServerPort(server->Port());
    TUserDialogs dialogs;
    dialogs.showInformation = [this](const std::string& text) { shown.push_back(text); };
    dialogs.showError = [this](const std::string& text) { shown.push_back(text); };
    SetUserDialogs(dialogs);
  }
  void TearDown() override {
    // The hook and the dialogs hold references to the test's locals and to this fixture, so both
    // are emptied before the fixture is destroyed.
    SetImageClientShownHook({});
    SetUserDialogs({});
    GetImageServerDiscoverer()->SetDiscovery(nullptr);
    // The server is stopped before its directory is removed, since it works from the files there.
    server.reset();
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  void Write(const std::string& name, const std::string& text) {
    // Binary mode keeps the JPEG bytes unchanged, and the temporary stream closes at the end of
    // the statement, so the file is complete when Write returns.
    std::ofstream(dir / name, std::ios::binary) << text;
  }
  std::vector<std::string> Requests() {
    std::vector<std::string> lines;
    std::ifstream in(dir / "requests.log");
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  // Compares the whole logged line, so the path, the parameters and their order must all match.
  bool Requested(const std::string& target) {
    for (const std::string& r : Requests())
      if (r == target) return true;
    return false;
  }

  fs::path dir;
  std::unique_ptr<TPythonPeer> server;
  std::vector<std::string> shown;
};

// A thumbnail's check box, scrolled into view as a user scrolls to it,
// then clicked on its box.
::testing::AssertionResult TickOrUntick(QCheckBox* check) {
  for (QWidget* p = check->parentWidget(); p; p = p->parentWidget())
    if (auto* area = qobject_cast<QScrollArea*>(p)) {
      area->ensureWidgetVisible(check);
      break;
    }
  return test::ClickBox(check);
}

// A window a failed step left open is closed, so that its exec returns.
struct TClosedAtEnd {
  QWidget& window;
  // A failed ASSERT in a shown hook leaves just the lambda, not the test, and the window would go
  // on waiting for a user. After a successful OK or Cancel the window is already hidden and
  // nothing happens here.
  ~TClosedAtEnd() {
    if (window.isVisible()) window.close();
  }
};

// An entry of the "Config" button's menu, by clicks.
::testing::AssertionResult ChooseInConfigMenu(TebImageClientFrame* frame, QAction* entry) {
  auto* config = test::FindByText<QToolButton>(frame, "Config");
  if (!config) return ::testing::AssertionFailure() << "no Config button";
  // By the arrow keys and Return: the library refuses clicks in a menu of a
  // modal window, taking the window for one that blocks the menu.
  test::RunWhenModal([entry](QWidget* shown) {
    auto* menu = qobject_cast<QMenu*>(shown);
    ASSERT_NE(menu, nullptr);
    // The entry is checked before each key press, and the presses stop at one more than the number
    // of actions, so an entry that cannot be reached ends in the ASSERT below instead of an
    // endless loop.
    for (int i = 0; i <= menu->actions().size() && menu->activeAction() != entry; ++i)
      ASSERT_TRUE(test::PressKey(Qt::Key_Down));
    ASSERT_EQ(menu->activeAction(), entry);
    EXPECT_TRUE(test::PressKey(Qt::Key_Return));
  });
  return test::Click(config);
}

// A click on a row of the procedures.
::testing::AssertionResult ClickProcedure(TebImageClientFrame* frame, int row) {
  QTableWidget* grid = frame->grdProcedures;
  // A hidden column has no area to click, so the first visible one is used: with column 0 hidden
  // the click goes to column 1.
  int column = 0;
  while (column < grid->columnCount() - 1 && grid->isColumnHidden(column)) ++column;
  // The item's rectangle is in viewport coordinates, so the click must go to the viewport and not
  // to the table itself.
  return test::Click(grid->viewport(), grid->visualItemRect(grid->item(row, column)).center());
}

TEST_F(ImageClient, OKReturnsTheTickedArrivedImagesInIDOrderAndMarksTheProcedureReported) {
  Ref<IHL7ImageList> list = MakeRef<THL7ImageList>();
  // An image already in the list shows that results are appended: it stays at index 0, and the two
  // ticked ones follow at 1 and 2.
  list->Add(list->NewImage());
  std::vector<int32_t> rows;
  SetImageClientShownHook([&](TfrmQvImageClient& window) {
    TebImageClientFrame* frame = window.Frame();
    TClosedAtEnd closed{window};
    ASSERT_TRUE(test::ShowWindow(&window));
    // The last procedure is current; its three images are fetched.
    EXPECT_EQ(frame->CurrentKey(), 7);
    EXPECT_TRUE(frame->WaitForImages(20000));
    EXPECT_EQ(frame->ImagesReceived(), 3);
    EXPECT_EQ(frame->grdProcedures->rowCount(), 2);
    EXPECT_EQ(frame->grdProcedures->item(0, 3)->text(), "Dr A");
    EXPECT_EQ(frame->cbxExamDate->itemText(0), "TODAY");
    EXPECT_EQ(frame->cbxRooms->count(), 2);
    // Images start out ticked, so this click unticks 10 and leaves 9 and 100 to be returned.
    ASSERT_TRUE(TickOrUntick(frame->Checks.at("10")));
    ASSERT_TRUE(test::Click(frame->btnOK));
  });
  ASSERT_TRUE(ShowImageClient(list)) << (shown.empty() ? "" : shown[0]);
  ASSERT_EQ(list->Count(), 3);
  EXPECT_EQ(list->GetImage(1)->GetRawData(), Jpeg(QColor(9, 0, 0)));
  EXPECT_EQ(list->GetImage(2)->GetRawData(), Jpeg(QColor(100, 0, 0)));
  EXPECT_EQ(list->GetImage(2)->GetDataType(), 4);
  EXPECT_EQ(list->GetImage(2)->GetSubType(), 7);
  EXPECT_FALSE(list->GetImage(2)->GetDate().empty());
  EXPECT_TRUE(Requested("/rest/images/reportrecord?ID=7"));
  EXPECT_TRUE(Requested("/rest/images/rooms?Room=&Doctor=&ExamDate=&MedicalProcedure=&Reported=0"));
  // The message is evaluated on failure alone, when shown has an element to index.
  EXPECT_TRUE(shown.empty()) << shown[0];
}

TEST_F(ImageClient, ColumnSettingsTextViewAndTicks) {
  Ref<IImageClientConfig> config = GetFrameworkConfig()->GetImageClientConfig();
  // These settings are shared by the whole process, so the old values are kept and put back at the
  // end.
  const std::string visibility = config->GetColumnVisibility(), widths = config->GetColumnWidths();
  // Both settings are incomplete on purpose: eight columns have no visibility and count as
  // visible, and the width "x" is not a number, so column 0 falls back to 6 while the 20 for
  // column 1 is kept.
  config->SetColumnVisibility("False,True");
  config->SetColumnWidths("x,20");
  Ref<IHL7ImageList> list = MakeRef<THL7ImageList>();
  SetImageClientShownHook([&](TfrmQvImageClient& window) {
    TebImageClientFrame* frame = window.Frame();
    TClosedAtEnd closed{window};
    ASSERT_TRUE(test::ShowWindow(&window));
    EXPECT_TRUE(frame->grdProcedures->isColumnHidden(0));
    for (int c = 1; c < 10; ++c) EXPECT_FALSE(frame->grdProcedures->isColumnHidden(c)) << c;
    // The stored width 20 becomes 160 pixels, eight for each unit.
    EXPECT_EQ(frame->grdProcedures->columnWidth(1), 160);
    EXPECT_TRUE(frame->WaitForImages(20000));
    ASSERT_TRUE(test::Click(frame->btnUncheckAll));
    for (const auto& [id, check] : frame->Checks) EXPECT_FALSE(check->isChecked());
    ASSERT_TRUE(TickOrUntick(frame->Checks.at("9")));
    ASSERT_TRUE(ChooseInConfigMenu(frame, frame->actTextView));
    EXPECT_EQ(frame->pages->currentIndex(), 1);
    // Image 100 is unticked by now, so the text view covers images whether or not they are ticked.
    EXPECT_NE(frame->memText->toPlainText().toStdString().find("imagefile?ID=100"), std::string::npos);
    ASSERT_TRUE(test::Click(frame->btnOK));
  });
  ASSERT_TRUE(ShowImageClient(list));
  ASSERT_EQ(list->Count(), 1);
  EXPECT_EQ(list->GetImage(0)->GetRawData(), Jpeg(QColor(9, 0, 0)));
  // The frame wrote its settings back, the widths and visibilities whole.
  EXPECT_EQ(config->GetColumnVisibility(), "False,True,True,True,True,True,True,True,True,True");
  EXPECT_EQ(config->GetColumnWidths(), "6,20,50,60,20,20,60,60,20,80");
  config->SetColumnVisibility(visibility);
  config->SetColumnWidths(widths);
}

TEST_F(ImageClient, AnImageThatNeverArrivedIsNotReturnedAndCancelReturnsNothing) {
  Ref<IHL7ImageList> list = MakeRef<THL7ImageList>();
  SetImageClientShownHook([&](TfrmQvImageClient& window) {
    TebImageClientFrame* frame = window.Frame();
    TClosedAtEnd closed{window};
    ASSERT_TRUE(test::ShowWindow(&window));
    ASSERT_TRUE(ClickProcedure(frame, 0));
    EXPECT_EQ(frame->CurrentKey(), 5);
    // The wait ends successfully although image 4 has no file: a failed fetch counts as finished,
    // but not as received.
    EXPECT_TRUE(frame->WaitForImages(20000));
    EXPECT_EQ(frame->ImagesReceived(), 1);
    // Image 4 is still ticked when OK is clicked, so it is its missing data, not its tick, that
    // keeps it out of the list.
    EXPECT_TRUE(frame->Checks.at("4")->isChecked());
    ASSERT_TRUE(test::Click(frame->btnOK));
  });
  ASSERT_TRUE(ShowImageClient(list));
  ASSERT_EQ(list->Count(), 1);
  EXPECT_EQ(list->GetImage(0)->GetRawData(), Jpeg(QColor(3, 0, 0)));
  EXPECT_TRUE(Requested("/rest/images/reportrecord?ID=5"));

  SetImageClientShownHook([&](TfrmQvImageClient& window) {
    TClosedAtEnd closed{window};
    ASSERT_TRUE(test::ShowWindow(&window));
    EXPECT_TRUE(test::Click(window.Frame()->btnCancel));
  });
  EXPECT_FALSE(ShowImageClient(list));
  // The one image is left from the first run; Cancel neither adds to the list nor empties it.
  EXPECT_EQ(list->Count(), 1);
}

TEST_F(ImageClient, ClosingWhileFetchesRunDetachesAndAFailingServerGivesTheControlsBack) {
  Ref<IHL7ImageList> list = MakeRef<THL7ImageList>();
  SetImageClientShownHook([&](TfrmQvImageClient& window) {
    // Closed by its border: late results must not reach the frame.
    EXPECT_TRUE(test::CloseByWindowManager(&window));
  });
  EXPECT_FALSE(ShowImageClient(list));
  // The server goes away: the status change fails, the boxes stay usable.
  SetImageClientShownHook([&](TfrmQvImageClient& window) {
    TebImageClientFrame* frame = window.Frame();
    // Letting the fetches finish first means the single message counted below comes from
    // Initialise.
    frame->WaitForImages(20000);
    server.reset();
    frame->Initialise();
    EXPECT_EQ(shown.size(), 1u);
    if (!shown.empty()) { EXPECT_EQ(shown[0].substr(0, 23), "INITIALIZATION PROBLEM\r"); }
    EXPECT_TRUE(frame->cbxRooms->isEnabled());
    EXPECT_TRUE(frame->btnOK->isEnabled());
    window.close();
  });
  EXPECT_FALSE(ShowImageClient(list));
  EXPECT_EQ(list->Count(), 0);
}

// The server going away after the window opened: choosing a room, a
// refresh and OK each report the failure in the error box, and the window
// stays open and usable.
TEST_F(ImageClient, ARequestThatFailsAfterOpeningGoesToTheErrorBox) {
  Ref<IHL7ImageList> list = MakeRef<THL7ImageList>();
  SetImageClientShownHook([&](TfrmQvImageClient& window) {
    TebImageClientFrame* frame = window.Frame();
    TClosedAtEnd closed{window};
    ASSERT_TRUE(test::ShowWindow(&window));
    frame->WaitForImages(20000);
    server.reset();
    const std::pair<const char*, std::function<::testing::AssertionResult()>> steps[] = {
        {"room",
         [&] {
           QComboBox* rooms = frame->cbxRooms;
           // Picks an entry other than the current one, as choosing the same room would change
           // nothing: index 0 leads to 1, any other to 0. The two rooms in rooms.txt make both
           // valid.
           return test::ChooseAfterClick(rooms, rooms->itemText(rooms->currentIndex() == 0 ? 1 : 0));
         }},
        {"refresh", [&] { return test::Click(frame->btnRefresh); }},
        {"refresh all", [&] { return test::PressKey(Qt::Key_F5); }},
        {"OK", [&] { return test::Click(frame->btnOK); }},
    };
    for (const auto& [name, step] : steps) {
      // Emptied before each step, so the count of one is that step's own message.
      shown.clear();
      EXPECT_TRUE(step()) << name;
      EXPECT_EQ(shown.size(), 1u) << name;
      EXPECT_TRUE(frame->cbxRooms->isEnabled()) << name;
      EXPECT_TRUE(window.isVisible()) << name;
    }
    window.close();
  });
  // Starts as true so that a call that throws also fails the check for a refusal.
  bool accepted = true;
  EXPECT_NO_THROW(accepted = ShowImageClient(list));
  EXPECT_FALSE(accepted);
  EXPECT_EQ(list->Count(), 0);
}

TEST_F(ImageClient, NoServerFoundShowsTheMessageAndOpensNothing) {
  GetImageServerDiscoverer()->SetDiscovery(nullptr);
  // Nobody answers on this loopback port and no address is typed.
  SetDiscoveryKnockTarget("127.0.0.1", 200);
  SetImageServerDialogs({});
  Ref<IHL7ImageList> list = MakeRef<THL7ImageList>();
  bool opened = false;
  SetImageClientShownHook([&](TfrmQvImageClient&) { opened = true; });
  EXPECT_FALSE(ShowImageClient(list));
  // The knock target is set again ahead of the ASSERT below, which could leave the test early.
  SetDiscoveryKnockTarget("255.255.255.255", 2000);
  EXPECT_FALSE(opened);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0], "No image servers found on the network");
}

}  // namespace
}  // namespace qv
