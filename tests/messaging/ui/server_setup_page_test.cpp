// "Server Setup" offscreen over settings of the test's own: the list, the
// summaries, the wizards (driven through their real pages), deletion and
// the network scan.
#include "messaging/ui/server_setup_page.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QToolButton>

#include "config_ui/wizard.h"
#include "messaging/discovery_client.h"
#include "messaging/messaging_test_support.h"
#include "qt_test_application.h"
#include "util/python_peer.h"
#include "type_over.h"
#include "user_actions.h"
#include "util/string_utils.h"

namespace qv {
namespace {

// Keeps the text messages in the order they arrive, so that a test can compare the whole sequence.
// Glyph changes and events are dropped.
class TStatusRecorder : public TebInterfacedObject, public IStatusListener {
 public:
  void GlyphChanged(const std::string&, int32_t, int32_t) override {}
  void TextChanged(const std::string& text, int32_t) override { texts.push_back(text); }
  void EventSignalled(int32_t, const std::string&, int32_t, int32_t) override {}
  std::vector<std::string> texts;
};

// The wizard's page of that class (the pages carry no Qt meta-object of
// their own, so findChild cannot tell them apart).
template <class T>
T* Find(QWidget& dialog) {
  // findChildren goes through all levels below the dialog, and the first widget that casts to T
  // wins. A page that is not there gives null, so callers either check the result or rely on the
  // page being part of that wizard.
  for (QWidget* w : dialog.findChildren<QWidget*>())
    if (auto* t = dynamic_cast<T*>(w)) return t;
  return nullptr;
}

// Holds a page over the shared test store and replaces its two ways of stopping for the user:
// messages go into a list, and a wizard can be driven by a hook. SetUp leaves the page unloaded,
// so that a test can first fill the store and then call Load.
class ServerSetupPage : public test::MessagingTest {
 protected:
  void SetUp() override {
    MessagingTest::SetUp();
    page_ = std::make_unique<TfraSharedServers>();
    // The hook records the text alone. A test that expects no complaint checks that the list
    // stayed empty.
    page_->message = [this](QWidget*, TMessageKind, const std::string& t) { messages_.push_back(t); };
    page_->SetEditedFramework(shared_);
  }
  void TearDown() override {
    // The hook is reached through the class and not through this fixture, so it would outlive the
    // test with a captured pointer to a destroyed fixture. The page goes next, before the base
    // takes down the framework it works on.
    TWizardItemList::ExecHook() = nullptr;
    page_.reset();
    MessagingTest::TearDown();
  }
  // Entries have to be written before this call if they are to be listed when the page opens.
  void Load() {
    page_->SetData(nullptr);
    ASSERT_TRUE(test::ShowWindow(page_.get()));
  }
  // An entry of the Add button's menu, opened by its arrow.
  void ChooseAdd(const QString& entry) {
    // The choice is arranged before the click, because it has to be waiting when the menu opens.
    test::ChooseInMenu(entry);
    QToolButton* add = page_->AddButton();
    // The point lies 5 pixels from the right edge, at x = 95 for a button 100 wide, which hits the
    // arrow. A click on the button itself would start the HTTP wizard instead.
    ASSERT_TRUE(test::Click(add, QPoint(add->width() - 5, add->height() / 2)));
    BackToPage();
  }
  // The page's window is the active one again once a dialog closed, as a
  // window manager makes it.
  void BackToPage() {
    page_->activateWindow();
    QApplication::setActiveWindow(page_.get());
    test::Settle();
  }
  std::vector<std::string> Listed() const {
    std::vector<std::string> names;
    for (int i = 0; i < page_->Servers()->count(); ++i) names.push_back(page_->Servers()->item(i)->text().toStdString());
    return names;
  }
  bool Sections(const std::string& name) {
    return shared_->GetSharedStorage()->SectionExists("SERVERS\\" + name);
  }
  // The wizard runs through the hook: `drive` acts on the open dialog.
  void OnWizard(std::function<int(TfrmWizardContainer&)> drive) {
    // The lambda takes `drive` by value because it runs long after OnWizard has returned. The hook
    // stays in place until the next OnWizard or TearDown, so one call can serve several wizards.
    // The number returned by `drive` is what the page receives as the dialog's result.
    TWizardItemList::ExecHook() = [this, drive](TfrmWizardContainer& d) {
      captions_.push_back(d.windowTitle().toStdString());
      EXPECT_TRUE(test::ShowWindow(&d));
      const int result = drive(d);
      BackToPage();
      return result;
    };
  }
  // Every file of the shared store's folder, name and content.
  std::string StoreFiles() {
    std::string all;
    // The path is put in beside the content, so a file added, removed or renamed changes the
    // result just as a changed byte does.
    for (const auto& e : std::filesystem::recursive_directory_iterator(dir_ / "shared"))
      if (e.is_regular_file()) all += e.path().string() + "\n" + FileToString(e.path().string()) + "\n";
    return all;
  }
  std::unique_ptr<TfraSharedServers> page_;
  // Neither list is cleared during a test, so one that opens several wizards finds all their
  // captions here in order.
  std::vector<std::string> messages_, captions_;
};

TEST_F(ServerSetupPage, AnEmptyListOffersOnlyAddingAndShowsNoInfo) {
  // The actions do not start alike: before Load the HTTP one is disabled while the SOAP one is
  // already enabled.
  EXPECT_FALSE(page_->Action("actAddHTTP")->isEnabled()) << "nothing before the page is loaded";
  EXPECT_TRUE(page_->Action("actAddSOAP")->isEnabled());
  Load();
  EXPECT_TRUE(Listed().empty());
  EXPECT_FALSE(page_->EditButton()->isEnabled());
  EXPECT_FALSE(page_->DeleteButton()->isEnabled());
  EXPECT_FALSE(page_->Action("actEdit")->isEnabled());
  EXPECT_TRUE(page_->Action("actAddHTTP")->isEnabled());
  EXPECT_TRUE(page_->Action("actScanForServers")->isEnabled());
  EXPECT_EQ(page_->NoInfo()->text(), "No Info Available");
  // isVisibleTo asks whether the label would show whenever the page does, so the check does not
  // depend on the state of the window on screen.
  EXPECT_TRUE(page_->NoInfo()->isVisibleTo(page_.get()));
  EXPECT_EQ(page_->Summary(), nullptr);
  page_->ShowHelp();  // the editor's Help
  EXPECT_EQ(messages_, std::vector<std::string>{"No help currenly available!"});
}

TEST_F(ServerSetupPage, AFinishedAddWizardWritesTheEntryAndSelectsIt) {
  AddServer("ALPHA", "10.0.0.1", 80);
  Load();
  OnWizard([](TfrmWizardContainer& d) {
    auto* name = Find<TFWizardServerName>(d);
    // EXPECT with an explicit return, because a failed ASSERT returns no value and this lambda has
    // to return an int.
    EXPECT_NE(name, nullptr);
    if (!name) return int(QDialog::Rejected);
    EXPECT_TRUE(test::TypeOver(name->NameEdit(), "newlab"));
    // Only the name page is walked. The hook then reports the wizard as accepted, which is enough
    // for the page to write the entry.
    EXPECT_TRUE(test::Click(d.NextButton()));
    return int(QDialog::Accepted);
  });
  ASSERT_TRUE(test::Click(page_->AddButton()));  // the button itself: the HTTP wizard
  EXPECT_EQ(captions_, std::vector<std::string>{"Add HTTP Server"});
  // The name was typed as "newlab" and is stored and listed in upper case.
  ASSERT_TRUE(Sections("NEWLAB"));
  EXPECT_EQ(shared_->GetSharedStorage()->ReadString("SERVERS\\NEWLAB", "CLASSNAME", ""), "THTTPServer");
  EXPECT_EQ(Listed(), (std::vector<std::string>{"ALPHA", "NEWLAB"}));
  EXPECT_EQ(page_->Servers()->currentItem()->text(), "NEWLAB");
  // The streamed part is evaluated only when the expectation fails, so front() is never called on
  // an empty list.
  EXPECT_TRUE(messages_.empty()) << messages_.front();

  // An AS2 server is made with the PKI engine.
  OnWizard([](TfrmWizardContainer& d) {
    EXPECT_TRUE(test::TypeOver(Find<TFWizardServerName>(d)->NameEdit(), "hub"));
    EXPECT_TRUE(test::Click(d.NextButton()));
    return int(QDialog::Accepted);
  });
  ChooseAdd("AS2 Server");
  // No page after the name was visited, so both the encryption and the class name come from the
  // kind chosen in the menu.
  EXPECT_EQ(shared_->GetSharedStorage()->ReadString("SERVERS\\HUB", "ENCRYPTION", ""), "etPKI");
  EXPECT_EQ(shared_->GetSharedStorage()->ReadString("SERVERS\\HUB", "CLASSNAME", ""), "TAS2HTTPServer");
}

// The user types a host name holding a user and another host into the
// wizard's address page: Next refuses it with the reason and stays, and the
// cancelled wizard writes nothing.
TEST_F(ServerSetupPage, TheWizardRefusesAnAddressHoldingMoreThanAHost) {
  AddServer("ALPHA", "10.0.0.1", 80);
  Load();
  ASSERT_TRUE(test::ShowWindow(page_.get()));
  std::string refusal;
  bool stayed = false;
  // The steps are queued before the Add button is clicked, as that click does not return until the
  // wizard has closed. For the same reason the locals captured by reference are still alive while
  // the steps run.
  test::RunWhenModal([&](QWidget* dialog) {
    auto* wizard = dynamic_cast<TfrmWizardContainer*>(dialog);
    ASSERT_NE(wizard, nullptr);
    auto* name = Find<TFWizardServerName>(*wizard);
    ASSERT_NE(name, nullptr);
    EXPECT_TRUE(test::FocusByTab(name->NameEdit()));
    EXPECT_TRUE(test::TypeText("newlab"));
    EXPECT_TRUE(test::Click(wizard->NextButton()));
    auto* address = Find<TFWizardServerAddress>(*wizard);
    ASSERT_NE(address, nullptr);
    EXPECT_TRUE(test::FocusByTab(address->AddressEdit()));
    EXPECT_TRUE(test::TypeText("10.255.0.1@127.0.0.1"));
    // The refusal box opens inside the click on Next below, so its answer has to be queued first.
    // The text is read before Return closes the box.
    test::RunWhenModal([&](QWidget* box) {
      if (auto* m = dynamic_cast<QMessageBox*>(box)) refusal = m->text().toStdString();
      EXPECT_TRUE(test::PressKey(Qt::Key_Return));
    });
    EXPECT_TRUE(test::Click(wizard->NextButton()));
    // Read while the wizard is still open, since after Cancel the address page would be hidden
    // whether Next had moved on or not.
    stayed = address->isVisible();
    QPushButton* cancel = nullptr;
    // text() returns the label with the ampersand that marks its shortcut key, so the comparison
    // has to include it.
    for (auto* b : wizard->findChildren<QPushButton*>())
      if (b->text() == "&Cancel") cancel = b;
    ASSERT_NE(cancel, nullptr);
    EXPECT_TRUE(test::Click(cancel));
  });
  EXPECT_TRUE(test::Click(page_->AddButton()));
  EXPECT_EQ(refusal,
            "The server address may hold no @, /, :, white space or other part of an address (the port has a page of "
            "its own)");
  EXPECT_TRUE(stayed);
  EXPECT_FALSE(Sections("NEWLAB"));
  EXPECT_EQ(Listed(), std::vector<std::string>{"ALPHA"});
}

TEST_F(ServerSetupPage, ACancelledWizardChangesNothing) {
  AddServer("ALPHA", "10.0.0.1", 80, "etPGP");
  Load();
  // Taken after Load, so that only what the wizards do can make a difference.
  const std::string before = StoreFiles();
  OnWizard([](TfrmWizardContainer& d) {
    // The same steps serve the five Add wizards and the Edit wizard, which opens on the address
    // and has no name page. Hence each page is used only if it is found.
    if (auto* name = Find<TFWizardServerName>(d)) {
      EXPECT_TRUE(test::TypeOver(name->NameEdit(), "GHOST"));
      EXPECT_TRUE(test::Click(d.NextButton()));
    }
    if (auto* address = Find<TFWizardServerAddress>(d)) {
      EXPECT_TRUE(test::TypeOver(address->AddressEdit(), "10.9.9.9"));
    }
    // Esc after typing asks; No lets the typed work go.
    test::RunWhenModal([](QWidget* box) { EXPECT_TRUE(test::Click(test::FindByText<QPushButton>(box, "No"))); });
    EXPECT_TRUE(test::PressKey(Qt::Key_Escape));
    EXPECT_FALSE(d.isVisible());
    // The hook hands back the result the dialog got from being closed by Esc, so the page reacts
    // to a real cancellation and not to an invented one.
    return d.result();
  });
  for (const char* entry : {"Add HTTP Server", "Add LLP Server", "SOAP Server", "Nexus Server", "AS2 Server"})
    ChooseAdd(entry);
  ASSERT_TRUE(test::Click(page_->EditButton()));
  EXPECT_EQ(captions_, (std::vector<std::string>{"Add HTTP Server", "Add LLP Server", "Add SOAP Server",
                                                 "Add Nexus Server", "Add AS2 Server", "Edit Server"}));
  EXPECT_FALSE(Sections("GHOST"));
  EXPECT_EQ(shared_->GetSharedStorage()->ReadString("SERVERS\\ALPHA", "HOSTNAME", ""), "10.0.0.1");
  EXPECT_EQ(Listed(), std::vector<std::string>{"ALPHA"});
  // Comparing the whole store also catches changes that the checks on single values would miss.
  EXPECT_EQ(StoreFiles(), before);
}

// A server is written as its wizard finishes; the configuration editor's
// Cancel takes back the servers added since the page opened, its OK keeps
// them.
TEST_F(ServerSetupPage, TheEditorsCancelTakesBackTheServersAdded) {
  AddServer("ALPHA", "10.0.0.1", 80);
  Load();
  // Each call installs a new hook for its name and accepts the wizard after the name page, so an
  // entry is in the store when the lambda returns.
  auto add = [this](const char* name) {
    OnWizard([name](TfrmWizardContainer& d) {
      EXPECT_TRUE(test::TypeOver(Find<TFWizardServerName>(d)->NameEdit(), name));
      EXPECT_TRUE(test::Click(d.NextButton()));
      return int(QDialog::Accepted);
    });
    ASSERT_TRUE(test::Click(page_->AddButton()));
  };
  IConfigEditor& editor = *page_;  // the configuration editor's OK and Cancel
  add("first");
  add("second");
  ASSERT_TRUE(Sections("FIRST"));
  ASSERT_TRUE(Sections("SECOND"));
  // Two servers were added since the page was loaded, and a single Cancel has to remove both.
  editor.Cancel();
  EXPECT_FALSE(Sections("FIRST"));
  EXPECT_FALSE(Sections("SECOND"));
  EXPECT_TRUE(Sections("ALPHA")) << "what was there before stays";
  EXPECT_EQ(Listed(), std::vector<std::string>{"ALPHA"});
  // Kept with OK, a later Cancel takes back nothing.
  add("kept");
  // Save moves the point that Cancel returns to. The Cancel that follows finds nothing newer than
  // KEPT.
  editor.Save();
  editor.Cancel();
  EXPECT_TRUE(Sections("KEPT"));
  EXPECT_EQ(Listed(), (std::vector<std::string>{"ALPHA", "KEPT"}));
  // An edit is taken back by Cancel too, twice over the same entry included.
  std::vector<std::string> before, after;
  // The whole section is kept and not only the host name, so a value added to the entry by an edit
  // would show in the comparison at the end.
  shared_->GetSharedStorage()->ReadSectionValues("SERVERS\\ALPHA", before);
  for (const char* address : {"10.0.0.33", "10.0.0.44"}) {
    OnWizard([address](TfrmWizardContainer& d) {
      EXPECT_TRUE(test::TypeOver(Find<TFWizardServerAddress>(d)->AddressEdit(), address));
      EXPECT_TRUE(test::Click(d.NextButton()));
      return int(QDialog::Accepted);
    });
    ASSERT_TRUE(test::ChooseInList(page_->Servers(), "ALPHA"));
    ASSERT_TRUE(test::Click(page_->EditButton()));
  }
  // Without this check the test could pass although neither edit had been written.
  ASSERT_EQ(shared_->GetSharedStorage()->ReadString("SERVERS\\ALPHA", "HOSTNAME", ""), "10.0.0.44");
  editor.Cancel();
  EXPECT_EQ(shared_->GetSharedStorage()->ReadString("SERVERS\\ALPHA", "HOSTNAME", ""), "10.0.0.1");
  shared_->GetSharedStorage()->ReadSectionValues("SERVERS\\ALPHA", after);
  EXPECT_EQ(after, before);
}

TEST_F(ServerSetupPage, EditingShowsThePagesOfTheEntrysKind) {
  AddServer("HUB", "10.0.0.2", 80, "etPKI", "", "TAS2HTTPServer");
  AddServer("LLP", "10.0.0.3", 2575, "etPGP", "", "TIdHL7Server");
  Load();
  // The pages of the last wizard can still be read once it has closed. The second part of each
  // pair is the key compared here.
  auto keys = [this] {
    std::vector<std::string> k;
    for (const auto& p : page_->LastWizardPages()) k.push_back(p.second);
    return k;
  };
  // The user opens each entry's wizard and leaves it with Esc.
  auto openAndLeave = [this](const QString& server) {
    ASSERT_TRUE(test::ChooseInList(page_->Servers(), server));
    // No hook is set yet, so the real dialog runs. Nothing is typed into it, and Esc therefore
    // closes it without a question.
    test::RunWhenModal([](QWidget* wizard) {
      EXPECT_TRUE(test::CheckWindow(wizard));
      EXPECT_TRUE(test::PressKey(Qt::Key_Escape));
    });
    ASSERT_TRUE(test::Click(page_->EditButton()));
  };
  openAndLeave("HUB");
  EXPECT_EQ(keys(), (std::vector<std::string>{"IPAddress", "Port", "PGP_SETUP", "Sign Server Key",
                                              "Upload Public PGP Key", "AS2 Configuration", "Activate server", "FINAL"}));
  openAndLeave("LLP");
  // The LLP entry gets five pages where the AS2 entry got eight: signing the server key, uploading
  // the public key and the AS2 settings are left out.
  EXPECT_EQ(keys(), (std::vector<std::string>{"IPAddress", "Port", "PGP_SETUP", "Activate server", "FINAL"}));

  // A finished edit writes the entry under its own name.
  OnWizard([](TfrmWizardContainer& d) {
    EXPECT_TRUE(test::TypeOver(Find<TFWizardServerAddress>(d)->AddressEdit(), "10.0.0.33"));
    EXPECT_TRUE(test::Click(d.NextButton()));
    return int(QDialog::Accepted);
  });
  // LLP is still the selected entry from openAndLeave, so the button edits it without a new
  // choice.
  ASSERT_TRUE(test::Click(page_->EditButton()));
  EXPECT_EQ(shared_->GetSharedStorage()->ReadString("SERVERS\\LLP", "HOSTNAME", ""), "10.0.0.33");
  EXPECT_EQ(page_->Servers()->currentItem()->text(), "LLP");
  EXPECT_TRUE(messages_.empty()) << messages_.front();
}

TEST_F(ServerSetupPage, DeleteErasesTheEntryAndSelectsTheFirst) {
  AddServer("ALPHA", "10.0.0.1", 80);
  AddServer("BETA", "10.0.0.2", 80);
  Load();
  ASSERT_TRUE(test::ChooseInList(page_->Servers(), "BETA"));
  // Deleting asks nothing: no answer to a dialog is queued here, and the entry is gone when the
  // click returns.
  ASSERT_TRUE(test::Click(page_->DeleteButton()));
  EXPECT_FALSE(Sections("BETA"));
  EXPECT_TRUE(Sections("ALPHA"));
  EXPECT_EQ(Listed(), std::vector<std::string>{"ALPHA"});
  // The selection moves to row 0, and that is why the second click on Delete removes ALPHA without
  // choosing it first.
  EXPECT_EQ(page_->Servers()->currentRow(), 0);
  ASSERT_TRUE(test::Click(page_->DeleteButton()));
  EXPECT_TRUE(Listed().empty());
  EXPECT_FALSE(page_->DeleteButton()->isEnabled());
  EXPECT_TRUE(page_->NoInfo()->isVisibleTo(page_.get()));
}

TEST_F(ServerSetupPage, TheSummaryFollowsTheSelectedEntrysKind) {
  // The first letters fix the order of the list. A_SOAP comes first, and its summary is shown
  // after Load without any choice being made.
  AddServer("A_SOAP", "10.0.0.1", 81, "etGNUPG", "/s", "TSOAPServer");
  AddServer("B_SOAP", "10.0.0.2", 82, "etNone", "", "TSOAPServer");
  AddServer("C_HTTP", "10.0.0.3", 83);
  AddServer("D_NEXUS", "10.0.0.4", 84, "etNone", "", "TNexusServer");
  // Written before Load, as the summary is filled from the store when the entry is shown.
  shared_->GetSharedStorage()->WriteString("SERVERS\\A_SOAP", "KEY", "hub key");
  Load();
  auto* soap = dynamic_cast<TfraSOAPServerSummary*>(page_->Summary());
  ASSERT_NE(soap, nullptr);
  EXPECT_EQ(soap->Field("IP Address")->text(), "10.0.0.1");
  EXPECT_EQ(soap->Field("Port")->text(), "81");
  EXPECT_EQ(soap->Field("Server Key")->text(), "hub key");
  // The summary shows wording of its own and not the stored value: etGNUPG becomes GNUPG, and
  // etNone becomes Plain Text below.
  EXPECT_EQ(soap->Field("Encryption Type")->text(), "GNUPG");
  EXPECT_EQ(soap->Field("Server Type")->text(), "SOAP Server");
  EXPECT_TRUE(soap->ActiveBox()->isChecked());
  EXPECT_FALSE(page_->NoInfo()->isVisibleTo(page_.get()));
  EXPECT_TRUE(test::CheckWindow(page_.get()));
  ASSERT_TRUE(test::ChooseInList(page_->Servers(), "B_SOAP"));
  // The pointer is compared because the widget is refilled and not replaced. That also lets the
  // next line go on reading through `soap`.
  EXPECT_EQ(page_->Summary(), soap) << "two SOAP entries share one summary";
  EXPECT_EQ(soap->Field("Encryption Type")->text(), "Plain Text");
  ASSERT_TRUE(test::ChooseInList(page_->Servers(), "C_HTTP"));
  EXPECT_NE(dynamic_cast<TServerSummaryFrame*>(page_->Summary()), nullptr);
  ASSERT_TRUE(test::ChooseInList(page_->Servers(), "D_NEXUS"));
  // A kind without a summary frame is no error: the summary becomes null, the "no info" label
  // returns and no message is raised.
  EXPECT_EQ(page_->Summary(), nullptr);
  EXPECT_TRUE(page_->NoInfo()->isVisibleTo(page_.get()));
  EXPECT_TRUE(messages_.empty());

  // The SOAP summary shows SOAP servers only.
  TWizardServer http(TWizardServerKind::HTTP);
  TfraSOAPServerSummary alone;
  // A server of the wrong kind is refused with an exception, so the frame never shows the fields
  // of another kind.
  EXPECT_THROW(alone.ShowServer(http), EInvalidCast);
}

TEST_F(ServerSetupPage, AScanNobodyAnswersReportsTheClearedListOnce) {
  AddServer("ALPHA", "10.0.0.1", 80);
  // Sending to the loopback address keeps the scan on this machine, where other servers on the
  // network cannot answer and change the result.
  SetGlobalValue("DISCOVERY", "BROADCAST_ADDRESS", "127.0.0.1");
  Load();
  Ref<TStatusRecorder> status = MakeRef<TStatusRecorder>();
  // The manager gets a plain pointer while `status` owns the recorder. It is taken off again
  // before the checks, so nothing can be added to the texts while they are compared.
  shared_->GetStatusManager()->AddListener(status.get());
  const std::string before = StoreFiles();
  ChooseAdd("Scan for Servers");
  shared_->GetStatusManager()->RemoveListener(status.get());
  // The one text does not stand for a server that was found. It is sent when the scan clears its
  // list, and it has the same wording as a real find.
  EXPECT_EQ(status->texts, std::vector<std::string>{"Discovery service found new server: TDiscoveryClient"});
  EXPECT_EQ(StoreFiles(), before);
  EXPECT_EQ(Listed(), std::vector<std::string>{"ALPHA"});
}

TEST_F(ServerSetupPage, AServerThatAnswersTheScanIsReportedAndNotAdded) {
  // Declared outside the try block, so that the peer goes on running after the block ends and can
  // answer the scan.
  std::unique_ptr<TPythonPeer> peer;
  try {
    // The page makes its own scan, which uses the client's fixed port, so the peer has to listen
    // there. If it cannot start, the constructor throws and the test is skipped.
    peer = std::make_unique<TPythonPeer>(std::vector<std::string>{
        std::string(QV_SOURCE_DIR) + "/tests/messaging/discovery_peer.py",
        std::to_string(TdmDiscoveryClient::kPort), "HUB-1"});
  } catch (const std::exception&) {
    GTEST_SKIP() << "UDP port 8090 of 127.0.0.1 is taken";
  }
  SetGlobalValue("DISCOVERY", "BROADCAST_ADDRESS", "127.0.0.1");
  Load();
  Ref<TStatusRecorder> status = MakeRef<TStatusRecorder>();
  shared_->GetStatusManager()->AddListener(status.get());
  ChooseAdd("Scan for Servers");
  shared_->GetStatusManager()->RemoveListener(status.get());
  const std::string service = "Discovery service found new service: (Application: QvHub, Facility: LAB, URL: http://127.0.0.1/)";
  const std::string server = "Discovery service found new server: TDiscoveryClient";
  // The first text reports the cleared list. The first reply then gives a service and a new
  // server, and a further reply from the same server gives its service only.
  EXPECT_EQ(status->texts, (std::vector<std::string>{server, service, server, service}));
  EXPECT_TRUE(Listed().empty());
}

TEST_F(ServerSetupPage, ALostRequestIsSentAgainUntilAServerAnswers) {
  SetGlobalValue("DISCOVERY", "BROADCAST_ADDRESS", "127.0.0.1");
  // With n requests lost the answer can come to request n + 1 at the earliest: 2 lost means at
  // least 3 heard. One more is allowed, as the next request may leave before the answer is in.
  // With 100 lost nobody answers, so all six requests are sent.
  const struct {
    int lost;          // requests the peer does not answer
    bool found;
    int heardAtLeast, heardAtMost;
  } cases[] = {{0, true, 1, 2}, {2, true, 3, 4}, {100, false, 6, 6}};  // the first and five more
  for (const auto& c : cases) {
    // Each case counts in a file of its own, heard0, heard2 and heard100, so no case reads the
    // number of the one before.
    const std::string counted = (dir_ / ("heard" + std::to_string(c.lost))).string();
    // Port 0 lets the system pick a free port, which is read back through peer.Port(). Unlike the
    // scan started from the page, this one can be told its port, so the test needs no fixed one.
    TPythonPeer peer({std::string(QV_SOURCE_DIR) + "/tests/messaging/discovery_peer.py", "0", "HUB-1",
                      std::to_string(c.lost), counted});
    TdmDiscoveryClient scan(shared_);
    scan.Port = peer.Port();
    // Half a second between requests, so that a peer slowed by a loaded
    // machine still answers before the next one goes.
    scan.ReplyTimeoutMs = 3000;
    scan.Discover({});
    std::vector<std::string> servers;
    scan.CollectServers(servers);
    // The comparison is itself compared with `found`, so one line covers both the cases with an
    // answer and the one without.
    EXPECT_EQ(servers == std::vector<std::string>{"HUB-1"}, c.found) << c.lost;
    // The last datagram may still be on its way to the peer.
    int heard = 0;
    // Waits at most 100 times 20 ms, about two seconds, and stops as soon as the lowest expected
    // count is reached.
    for (int i = 0; i < 100 && heard < c.heardAtLeast; ++i) {
      std::ifstream in(counted);
      // A file that cannot be opened yet leaves `heard` unchanged, and one still being written may
      // hold no number. Both count as 0, and the loop reads again.
      if (!(in >> heard)) heard = 0;
      if (heard < c.heardAtLeast) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_GE(heard, c.heardAtLeast) << c.lost;
    EXPECT_LE(heard, c.heardAtMost) << c.lost;
  }
}

TEST_F(ServerSetupPage, DiscoveryRepliesAreReportedOncePerServer) {
  TdmDiscoveryClient scan(shared_);
  Ref<TStatusRecorder> status = MakeRef<TStatusRecorder>();
  shared_->GetStatusManager()->AddListener(status.get());
  // Each reply is fed in directly, without a network. This first one names an unknown server and
  // gives two texts, its service and the new server.
  scan.HandleReply("QVDISCOVERED 1\nServer=LAB-1\nApplication=Hub\nFacility=F\nURL=http://lab\n");
  // The same server again gives a service text, with empty fields as the reply holds none, but no
  // second server text.
  scan.HandleReply("QVDISCOVERED 1\nServer=LAB-1\n");
  // The first line is not the expected header, so the reply is dropped even though it names a
  // server. The next one has the header but no server, and is dropped as well. Hence three texts
  // come from four replies.
  scan.HandleReply("garbage\nServer=X\n");
  scan.HandleReply("QVDISCOVERED 1\nApplication=no server\n");
  shared_->GetStatusManager()->RemoveListener(status.get());
  EXPECT_EQ(status->texts,
            (std::vector<std::string>{"Discovery service found new service: (Application: Hub, Facility: F, URL: http://lab)",
                                      "Discovery service found new server: TDiscoveryClient",
                                      "Discovery service found new service: (Application: , Facility: , URL: )"}));
  // There is nobody to wait for, so with a timeout of 0 the list is made from the replies handled
  // above.
  scan.ReplyTimeoutMs = 0;
  std::vector<std::string> servers;
  scan.CollectServers(servers);
  EXPECT_EQ(servers, std::vector<std::string>{"LAB-1"});
}

}  // namespace
}  // namespace qv

namespace qv {
namespace {

TEST_F(ServerSetupPage, ThePageIsMadeByNameAndHoldsNoPendingChanges) {
  std::unique_ptr<QWidget> made(CreateConfigFrame("TfraSharedServers"));
  // QWidget and IConfigEditor are reached from each other only through the object's real class, so
  // the cast must be a dynamic one. `made` remains the owner.
  auto* editor = dynamic_cast<IConfigEditor*>(made.get());
  ASSERT_NE(editor, nullptr);
  TConfigController controller;
  QPushButton help;
  controller.HelpButton = &help;
  // The frame is marked as modified on purpose. The empty list checked below then shows that
  // setting the page up removed the mark, and not just that none was ever made.
  controller.AddModifiedFrame(made.get());
  editor->SetEditedFramework(shared_);
  editor->SetController(&controller);
  editor->SetData(nullptr);
  EXPECT_TRUE(controller.ModifiedFrames().empty());
  editor->Activate();
  // The button starts enabled, as a QPushButton does by default, so it is Activate that turned it
  // off.
  EXPECT_FALSE(help.isEnabled());
  // Without a controller the page cannot be shown.
  TfraSharedServers alone;
  // This page was given no controller, and Activate must stop with an assertion failure instead of
  // going on without one.
  EXPECT_THROW(alone.Activate(), EAssertionFailed);

  Ref<TConfigItemList> registry = MakeRef<TConfigItemList>();
  // Differs from the plain test framework only in handing out a list of configuration items, which
  // is where the registration puts the page.
  struct TEditConfigFramework : test::TSharedTestFramework {
    using TSharedTestFramework::TSharedTestFramework;
    Ref<IEditConfig> GetEditConfig() override { return registry; }
    Ref<IEditConfig> registry;
  };
  Ref<TEditConfigFramework> fw = MakeRef<TEditConfigFramework>(dir_ / "shared", "alice");
  // Has to come before the registration, because GetEditConfig returns null until the list is set.
  fw->registry = registry;
  TfraSharedServers::RegisterServerSetupPage(fw);
  // The registered name is the one given to CreateConfigFrame above, so the editor can make the
  // page from its entry in the list.
  EXPECT_EQ(registry->GetFrames(), std::vector<std::string>{"TfraSharedServers"});
  EXPECT_EQ(registry->Items().front()->Caption, "Server Setup");
}

}  // namespace
}  // namespace qv

namespace qv {
namespace {

// "Add HTTP Server" walked page by page as the user does: the name, the
// address, the port typed, no encryption (which skips the key pages), the
// server left active, and OK on the final page. Each page passes the
// window check, and what was typed is what the entry holds.
TEST_F(ServerSetupPage, TheAddWizardWalkedToItsEndWritesWhatWasTyped) {
  Load();
  // Faults are collected and not asserted, so that one bad page does not end the walk. An early
  // return would leave the wizard open, and the click that opened it would not come back.
  std::vector<std::string> faults;
  test::RunWhenModal([&](QWidget* dialog) {
    auto* wizard = dynamic_cast<TfrmWizardContainer*>(dialog);
    ASSERT_NE(wizard, nullptr);
    auto check = [&](const char* page) {
      if (auto r = test::CheckWindow(wizard); !r) faults.push_back(std::string(page) + ": " + r.message());
    };
    check("name");
    EXPECT_TRUE(test::HasFocus(Find<TFWizardServerName>(*wizard)->NameEdit())) << "the name is typed at once";
    EXPECT_TRUE(test::TypeText("lab"));
    EXPECT_TRUE(test::Click(wizard->NextButton()));
    check("address");
    auto* address = Find<TFWizardServerAddress>(*wizard);
    ASSERT_NE(address, nullptr);
    EXPECT_TRUE(test::HasFocus(address->AddressEdit()));
    EXPECT_TRUE(test::TypeText("127.0.0.1"));
    // TypeOver replaces what the field already holds, while TypeText above types into the field as
    // it stands.
    EXPECT_TRUE(test::TypeOver(address->PathEdit(), "/hl7"));
    EXPECT_TRUE(test::Click(wizard->NextButton()));
    check("port");
    auto* port = Find<TfraWizardPort>(*wizard);
    ASSERT_NE(port, nullptr);
    EXPECT_TRUE(test::TypeOver(port->PortEdit(), "8088"));
    EXPECT_TRUE(test::Click(wizard->NextButton()));
    check("encryption");
    auto* encryption = Find<TfraWizardEncryption>(*wizard);
    ASSERT_NE(encryption, nullptr);
    QComboBox* kinds = encryption->List();
    // The entry is looked up by its data value and then chosen by its text, so the test does not
    // depend on how "no encryption" is worded.
    EXPECT_TRUE(test::ChooseInCombo(kinds, kinds->itemText(kinds->findData(int(etNone)))));
    EXPECT_TRUE(test::Click(wizard->NextButton()));
    check("activation");
    auto* active = Find<TfraWizardServerActive>(*wizard);
    ASSERT_NE(active, nullptr) << "no encryption goes straight to the activation page";
    EXPECT_TRUE(test::Click(wizard->NextButton()));
    check("final");
    // The last page has nothing to go on to: Next is disabled, and only OK ends the wizard with
    // its result kept.
    EXPECT_FALSE(wizard->NextButton()->isEnabled());
    EXPECT_TRUE(test::Click(test::FindByText<QPushButton>(wizard, "OK")));
  });
  // This click returns once the queued steps have pressed OK, so the entry can be checked right
  // after it.
  ASSERT_TRUE(test::Click(page_->AddButton()));
  EXPECT_TRUE(faults.empty()) << faults.front();
  ASSERT_TRUE(Sections("LAB"));
  Ref<IebSharedStorage> s = shared_->GetSharedStorage();
  EXPECT_EQ(s->ReadString("SERVERS\\LAB", "HOSTNAME", ""), "127.0.0.1");
  EXPECT_EQ(s->ReadString("SERVERS\\LAB", "PATH", ""), "/hl7");
  EXPECT_EQ(s->ReadString("SERVERS\\LAB", "PORT", ""), "8088");
  EXPECT_EQ(s->ReadString("SERVERS\\LAB", "ENCRYPTION", ""), "etNone");
  EXPECT_EQ(Listed(), std::vector<std::string>{"LAB"});
  EXPECT_EQ(page_->Servers()->currentItem()->text(), "LAB");
}

}  // namespace
}  // namespace qv

namespace qv {
namespace {

// Work typed into the wizard is not dropped by Esc or the close box without
// a word: Cancel and Yes stay in the wizard (nothing is stored before its
// final page), No closes it and nothing is written. Esc with nothing typed
// closes at once, and the wizard's own Cancel button is the user's choice.
TEST_F(ServerSetupPage, EscAfterTypingInTheWizardAsksFirst) {
  Load();
  QStringList asked;
  std::vector<bool> open;
  test::RunWhenModal([&](QWidget* dialog) {
    auto* wizard = dynamic_cast<TfrmWizardContainer*>(dialog);
    ASSERT_NE(wizard, nullptr);
    EXPECT_TRUE(test::TypeText("lab"));
    EXPECT_TRUE(test::Click(wizard->NextButton()));
    // The address is typed without setting the focus first, so the page has to give it to that
    // field when it opens.
    EXPECT_TRUE(test::TypeText("10.0.0.9"));
    // "No" must come last, because it closes the wizard and leaves nothing for another answer to
    // act on.
    for (const char* answer : {"Cancel", "Yes", "No"}) {
      // `answer` is captured by value, since the lambda runs later, when the box opens. The box is
      // opened by the key press or the close() below, so the reply is queued before either.
      test::RunWhenModal([&, answer](QWidget* box) {
        if (auto* m = qobject_cast<QMessageBox*>(box)) asked << m->text();
        EXPECT_TRUE(test::Click(test::FindByText<QPushButton>(box, answer)));
      });
      if (std::string(answer) == "Yes")
        wizard->close();  // the close box
      else
        EXPECT_TRUE(test::PressKey(Qt::Key_Escape));
      test::Settle();
      open.push_back(wizard->isVisible());
      // The closed box may have left the wizard inactive. Unless it is made active again, the next
      // Esc would not reach it.
      if (wizard->isVisible()) {
        wizard->activateWindow();
        QApplication::setActiveWindow(wizard);
      }
    }
  });
  ASSERT_TRUE(test::Click(page_->AddButton()));
  EXPECT_EQ(asked, QStringList(3, "Keep the changes you made?"));
  // One value for each answer in order: Cancel and Yes leave the wizard open, No closes it.
  EXPECT_EQ(open, (std::vector<bool>{true, true, false}));
  EXPECT_FALSE(Sections("LAB"));
  EXPECT_TRUE(Listed().empty());

  // Nothing typed: Esc closes at once; typed, the Cancel button closes too.
  for (bool type : {false, true}) {
    bool closed = false;
    // No answer is queued for a question in this loop. The wizard has to be closed by the single
    // key or click, and `closed` is read straight after it.
    test::RunWhenModal([&](QWidget* dialog) {
      auto* wizard = dynamic_cast<TfrmWizardContainer*>(dialog);
      ASSERT_NE(wizard, nullptr);
      if (type) {
        EXPECT_TRUE(test::TypeText("lab"));
        EXPECT_TRUE(test::Click(test::FindByText<QPushButton>(wizard, "Cancel")));
      } else {
        EXPECT_TRUE(test::PressKey(Qt::Key_Escape));
      }
      closed = !wizard->isVisible();
    });
    ASSERT_TRUE(test::Click(page_->AddButton()));
    EXPECT_TRUE(closed) << type;
  }
  EXPECT_TRUE(Listed().empty());
}

}  // namespace
}  // namespace qv
