// The provider list and its online state, offscreen: the look-ups answer
// through their hooks, the background check runs on the real thread pool
// and answers through the event loop.
#include "editing/ui/xcn_list.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>

#include "../../qt_test_application.h"
#include "bound_model.h"
#include "editing/ui/hd_editor.h"
#include "editing/ui/person_lookup_hooks.h"
#include "editing/ui/xcn_editor.h"
#include "hl7/hl7_values.h"
#include "hl7/staff_cache.h"
#include "person_test_support.h"
#include "framework/ui/error_dlg.h"
#include "type_over.h"
#include "user_actions.h"

namespace qv {
namespace {

// A staff cache that fails for one provider and knows one routable one.
class TFailingCache : public TebInterfacedObject, public ISTFCache {
 public:
  // No provider is ever found as a record, so a test with this cache sees only what the states
  // below give.
  Ref<ISTFRecord> FindByIdentifier(std::string_view, std::string_view) override { return nullptr; }
  // The three states the tests use: 0 routable, 1 not routable, 2 undetermined. "BAD" stands for a
  // query that fails, "2426621B" is the routable one, and every other identifier gives 1.
  int GetRoutableState(const std::string& ID) override { return ID == "BAD" ? 2 : ID == "2426621B" ? 0 : 1; }
  // Only counts the identifiers asked for. The list's background check calls this away from the
  // test's thread.
  int PrefetchIDs(const std::vector<std::string>& IDs) override {
    fetched += static_cast<int>(IDs.size());
    return 0;
  }
  // Atomic because a pool thread adds to it while the test reads it on its own thread.
  std::atomic<int> fetched{0};
};

// Covers the cache alone, without a list: updates gathered into one notice, the answer before it
// is ready, the staff cache asked once ready, and a stored state used in preference to a new
// query.
TEST(OnlineCache, NotifiesOnceAnUpdateAndAsksTheStaffCacheOnlyWhenReady) {
  Ref<IOnlineCache> cache = MakeRef<TOnLineCache>();
  int notices = 0;
  cache->SetOnChange([&](IOnlineCache&) { ++notices; });
  // The three SetStatus calls up to EndUpdate give one notice instead of three. "A" is set to 0
  // and then to 1, and the later value must be the one kept.
  cache->BeginUpdate();
  cache->SetStatus("A", 0);
  cache->SetStatus("B", 1);
  cache->SetStatus("A", 1);
  EXPECT_EQ(notices, 0);
  cache->EndUpdate();
  EXPECT_EQ(notices, 1);
  EXPECT_EQ(cache->GetStatus("A"), 1);
  // Not ready: 2, nothing stored, no notice.
  EXPECT_EQ(cache->GetStatus("C"), 2);
  EXPECT_EQ(notices, 1);
  cache->SetReady(true);
  Ref<TFailingCache> staff = MakeRef<TFailingCache>();
  SetSTFCache(Ref<ISTFCache>(staff));
  EXPECT_EQ(cache->GetStatus("2426621B"), 0);
  EXPECT_EQ(cache->GetStatus("BAD"), 2);
  EXPECT_EQ(cache->GetStatus("C"), 1);
  // One notice came from the batch; the switch to ready and the three look-ups after it bring
  // three more: 1 + 3 = 4.
  EXPECT_EQ(notices, 4);
  // Without this staff cache a fresh query could not give 0, so the 0 read next must come from the
  // state stored by the earlier look-up.
  SetSTFCache(nullptr);
  EXPECT_EQ(cache->GetStatus("2426621B"), 0) << "a stored state wins";
}

// Binds a list to one field of an in-memory model and drives it as a user would. Load puts
// providers into the field, the user-action helpers work on the shown widget, and IDs, Stored and
// States read back what the list holds, what reached the model and what the rows display.
class XCNList : public test::TShownErrorsTest {
 protected:
  void SetUp() override {
    TShownErrorsTest::SetUp();
    // Records the list's messages with their kind in front, so one comparison covers both the kind
    // and the wording.
    list_.message = [this](QWidget*, TMessageKind kind, const std::string& text) {
      messages_.push_back((kind == TMessageKind::Error ? "error: " : "info: ") + text);
    };
    // Right 11 is the one that shows "actAddSTF"; a test that needs it hidden replaces this
    // function and refreshes the list.
    list_.UserRights = [] { return test::RightsWith({11}); };
    list_.SetHL7Model(&model_);
    list_.SetHL7Segment(sOBR);
    list_.SetHL7Fieldname("Result_Copies_To_List");
  }
  // The look-up hooks and the staff cache are global, and several tests install lambdas that
  // capture their own locals by reference. They are cleared here so that none is called after
  // those locals are gone.
  void TearDown() override {
    SetStaffLookupHook(nullptr);
    SetDoctorLookupHook(nullptr);
    SetSTFCache(nullptr);
    TShownErrorsTest::TearDown();
  }
  // Replaces the whole field with a new list and lets the model hand it to the control. The
  // surname is "DOC" plus the identifier, so sorting by name gives the same order as sorting by
  // identifier: C1, A2, B3 becomes A2, B3, C1.
  void Load(std::initializer_list<const char*> ids) {
    Ref<TXCNDecoder> field = MakeRef<TXCNDecoder>();
    for (const char* id : ids) field->Add(test::Doctor(id, std::string("DOC") + id, "A"));
    model_.fields["Result_Copies_To_List"] = Ref<IHL7XCNList>(field);
    model_.Load();
  }
  // Reads the state from the rows and not from the cache, so it also proves that the display was
  // brought up to date. A row without any state would read as 0 here, because toInt() of an
  // invalid QVariant is 0.
  std::vector<int> States() {
    std::vector<int> states;
    for (int i = 0; i < list_.Rows()->count(); ++i)
      states.push_back(list_.Rows()->item(i)->data(kOnlineStateRole).toInt());
    return states;
  }
  std::vector<std::string> IDs() {
    std::vector<std::string> ids;
    for (int i = 0; i < list_.List()->Count(); ++i) ids.push_back(list_.List()->Item(i)->GetIDNumber());
    return ids;
  }
  // Reads the model's field, while IDs reads the list's own copy; comparing the two shows that an
  // edit was written back. Load must have run first, since it puts the list under this key.
  std::vector<std::string> Stored() {
    std::vector<std::string> ids;
    Ref<IHL7XCNList> stored = As<IHL7XCNList>(model_.fields["Result_Copies_To_List"]);
    for (int i = 0; i < stored->Count(); ++i) ids.push_back(stored->Item(i)->GetIDNumber());
    return ids;
  }
  // The check's answer arrives through the event loop, so the events must be processed while
  // waiting; merely sleeping would never see it. It gives up after 10 seconds. A failed ASSERT
  // leaves only this helper, and the test that called it goes on.
  void WaitReady() {
    QElapsedTimer t;
    t.start();
    while (!list_.OnlineCache()->GetReady() && t.elapsed() < 10000) QCoreApplication::processEvents();
    ASSERT_TRUE(list_.OnlineCache()->GetReady());
  }
  // What the user does on the shown list: a key on its rows, a click on a
  // row or a button, an entry of the rows' context menu.
  void Show() {
    if (!list_.isVisible() || QApplication::activeWindow() != &list_) {
      ASSERT_TRUE(test::ShowWindow(&list_));
    }
  }
  // Brings the focus to the rows by the Tab key first, because a key press goes to the widget that
  // has the focus.
  void Press(Qt::Key key, Qt::KeyboardModifiers modifiers) {
    Show();
    ASSERT_TRUE(test::FocusByTab(list_.Rows()));
    ASSERT_TRUE(test::PressKey(key, modifiers));
  }
  void Select(int row) {
    Show();
    // visualItemRect answers in the coordinates of the viewport, so the click must go to the
    // viewport and not to the list widget around it.
    ASSERT_TRUE(test::Click(list_.Rows()->viewport(), list_.Rows()->visualItemRect(list_.Rows()->item(row)).center()));
  }
  void ClickButton(const char* name) {
    Show();
    ASSERT_TRUE(test::Click(list_.findChild<QToolButton*>(name)));
  }
  // The bottom panel's "&Lookup" menu ("..." brings the bottom panel).
  void FromLookupMenu(const char* entry) {
    Show();
    if (!list_.BottomPanel()->isVisible()) ClickButton("btnOtherOptions");
    // The choice is prepared before the click that opens the menu; FromContextMenu keeps the same
    // order.
    test::ChooseInMenu(entry);
    ClickButton("btnLookup");
  }
  void FromContextMenu(const char* entry) {
    Show();
    test::ChooseInMenu(entry);
    ASSERT_TRUE(test::OpenContextMenu(list_.Rows()));
  }
  // Declared before list_, so it is destroyed after it: the list keeps working with this model
  // until its own end.
  test::TFieldStoreModel model_;
  TFraXCNList list_;
  test::TPeople people_;
  std::vector<std::string> messages_;
};

TEST_F(XCNList, EveryProviderIsUndeterminedUntilTheCheckAnswers) {
  int changes = 0;
  list_.OnChange = [&] { ++changes; };
  Load({"2426621B", "BAD", "OTHER"});
  EXPECT_TRUE(list_.OnlineCache()->GetCheckStarted());
  // No events have been processed since Load, so the background answer cannot have come in yet and
  // each row still shows 2.
  EXPECT_EQ(States(), (std::vector<int>{2, 2, 2}));
  WaitReady();
  EXPECT_EQ(States(), (std::vector<int>{1, 1, 1})) << "the empty staff cache routes nobody";
  // A second load starts no second check.
  Load({"2426621B"});
  // Read without waiting: the first check has already settled the state of this identifier, so its
  // row shows 1 at once.
  EXPECT_EQ(States(), (std::vector<int>{1}));
}

TEST_F(XCNList, TheCheckWarmsTheStaffCacheAndAFailureStaysUndetermined) {
  Ref<TFailingCache> staff = MakeRef<TFailingCache>();
  // Must be in place before Load, because Load starts the check that uses it.
  SetSTFCache(Ref<ISTFCache>(staff));
  Load({"2426621B", "BAD", "OTHER"});
  WaitReady();
  // One prefetch for each of the three loaded identifiers. "BAD" then answers 2, so its row looks
  // the same as before the check, although the cache is ready.
  EXPECT_EQ(staff->fetched, 3);
  EXPECT_EQ(States(), (std::vector<int>{0, 2, 1}));
}

// With no identifiers to fetch the cache is ready at once. A provider added later therefore gets
// its state directly, with no WaitReady before the row is read.
TEST_F(XCNList, AnEmptyListStartsNoCheckAndAsksTheStaffCacheDirectly) {
  Load({});
  EXPECT_FALSE(list_.OnlineCache()->GetCheckStarted());
  EXPECT_TRUE(list_.OnlineCache()->GetReady());
  SetDoctorLookupHook([](Ref<IHL7XCN>& chosen) {
    chosen = test::Doctor("2426621B", "JONES", "AMY");
    return true;
  });
  Press(Qt::Key_Insert, Qt::ShiftModifier);
  EXPECT_EQ(States(), (std::vector<int>{1}));
  EXPECT_EQ(Stored(), (std::vector<std::string>{"2426621B"}));
  // The same doctor again is refused.
  Press(Qt::Key_Insert, Qt::ShiftModifier);
  EXPECT_EQ(IDs().size(), 1u);
  EXPECT_EQ(messages_, (std::vector<std::string>{"error: Provider is already in the list!"}));
}

TEST_F(XCNList, TheStaffLookupAddsTheNewOneAndReportsTheListedOne) {
  Load({});
  Ref<ISTF> listed = people_.Staff("2426621B^^^AUSHICPR", "CITIZEN^JOHN");
  Ref<ISTF> fresh = people_.Staff("2426620A^^^AUSHICPR", "BROWN^KATE");
  // Put into the list behind the control's back, so Refresh is needed before the rows show it.
  list_.List()->Add(As<IHL7XCNSource>(listed)->MakeXCN());
  list_.Refresh();
  bool multi = false;
  SetStaffLookupHook([&](const TStaffLookupRequest& r, std::vector<Ref<ISTF>>& chosen) {
    // Stays false unless the hook is called with multiple selection on and the central server off,
    // so the check after the click also proves that the look-up ran.
    multi = r.MultiSelect && !r.UseCentralStaffServer;
    chosen = {listed, fresh};
    return true;
  });
  ClickButton("btnRightLookup");
  EXPECT_TRUE(multi);
  EXPECT_EQ(IDs().size(), 2u);
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_NE(messages_[0].find("CITIZEN"), std::string::npos) << messages_[0];
  // 24 is the length of the expected ending, its line feed included.
  EXPECT_EQ(messages_[0].substr(messages_[0].size() - 24), " is already in the list\n");
  EXPECT_EQ(messages_[0].find("BROWN"), std::string::npos);
  EXPECT_EQ(Stored().size(), 2u);
}

TEST_F(XCNList, AllRoutingIDsAddsARoutedMemberTwice) {
  Load({});
  list_.AddAllRoutingIDs = true;
  Ref<ISTF> member = people_.Staff("2426621B^^^AUSHICPR", "CITIZEN^JOHN");
  // A second identifier for the same member, placed at index 1 after the one from the staff
  // record. With AddAllRoutingIDs set, one chosen member thus gives two entries in the list.
  Ref<IHL7CX> routing = MakeRef<TSpecificCX>(cxQuorvane);
  routing->SetIDNumber("AB1234ABCDJ");
  member->SetStaff_ID_Code(1, routing);
  SetStaffLookupHook([&](const TStaffLookupRequest&, std::vector<Ref<ISTF>>& chosen) {
    chosen = {member};
    return true;
  });
  ClickButton("btnRightLookup");
  std::vector<std::string> ids = IDs();
  // Both entries carry the same person's name, so the test sorts the identifiers and does not
  // depend on which of them comes first.
  std::sort(ids.begin(), ids.end());
  EXPECT_EQ(ids, (std::vector<std::string>{"2426621B", "AB1234ABCDJ"}));
  EXPECT_TRUE(messages_.empty());
  // Chosen again: both refused, the long identifier silently.
  ClickButton("btnRightLookup");
  EXPECT_EQ(IDs().size(), 2u);
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_EQ(std::count(messages_[0].begin(), messages_[0].end(), '\n'), 1);
}

TEST_F(XCNList, DeletingKeepsThePositionAndSortedHidesTheMoves) {
  // Switched off before Load, otherwise the rows would come in name order and row 1 would not be
  // A2.
  list_.SetSorted(false);
  Load({"C1", "A2", "B3"});
  // Lets the check finish first, so that its answer cannot arrive among the clicks and keys that
  // follow.
  WaitReady();
  EXPECT_TRUE(list_.Action("actMoveUp")->isVisible());
  Select(1);
  Press(Qt::Key_Delete, Qt::NoModifier);
  EXPECT_EQ(IDs(), (std::vector<std::string>{"C1", "B3"}));
  EXPECT_EQ(Stored(), IDs());
  EXPECT_EQ(list_.Rows()->currentRow(), 1) << "the row that took its place";
  Select(1);
  ClickButton("btnRightDelete");
  EXPECT_EQ(list_.Rows()->currentRow(), 0) << "the new last row";
  // Sorted hides the moves; turned off again the order stays.
  Load({"C1", "A2", "B3"});
  FromContextMenu("Sorted");
  EXPECT_TRUE(list_.Sorted);
  EXPECT_FALSE(list_.Action("actMoveUp")->isVisible());
  EXPECT_EQ(IDs(), (std::vector<std::string>{"A2", "B3", "C1"}));
  FromContextMenu("Sorted");
  EXPECT_EQ(IDs(), (std::vector<std::string>{"A2", "B3", "C1"}));
}

TEST_F(XCNList, InsertKeysFollowTheOptionsAndAddSTFNeedsTheRight) {
  Load({});
  int staff = 0, doctors = 0;
  // The comma expression counts the call and then returns false, which stands for a cancelled
  // look-up: the list stays empty and only the counters change.
  SetStaffLookupHook([&](const TStaffLookupRequest&, std::vector<Ref<ISTF>>&) { return ++staff, false; });
  SetDoctorLookupHook([&](Ref<IHL7XCN>&) { return ++doctors, false; });
  // Shift+Insert opens the staff look-up while xeXCN is off and the doctor look-up while it is on.
  list_.HL7EditOptions.reset(xeXCN);
  Press(Qt::Key_Insert, Qt::ShiftModifier);
  EXPECT_EQ(staff, 1);
  EXPECT_EQ(doctors, 0);
  list_.HL7EditOptions.set(xeXCN);
  Press(Qt::Key_Insert, Qt::ShiftModifier);
  EXPECT_EQ(doctors, 1);
  // "Add &STF Record" only with right 11.
  list_.Refresh();
  EXPECT_TRUE(list_.Action("actAddSTF")->isVisible());
  list_.UserRights = [] { return test::RightsWith({12}); };
  list_.Refresh();
  EXPECT_FALSE(list_.Action("actAddSTF")->isVisible());
  // The layouts of the buttons.
  ClickButton("btnOtherOptions");
  EXPECT_TRUE(list_.BottomPanel()->isVisibleTo(&list_));
  EXPECT_FALSE(list_.RightPanel()->isVisibleTo(&list_));
}

// One list taken through several ways of adding: a provider typed in by hand, then the doctors of
// a routing record, then an edit of the last row. The expected order depends on the names: DOCX1,
// LOCAL, TWO.
TEST_F(XCNList, LocalProvidersAndTheRoutingRecordAreAddedOnce) {
  Load({"X1"});
  WaitReady();
  // Prepared before the key press, because the dialog is modal and Press returns only after it has
  // closed.
  test::RunWhenModal([](QWidget* d) {
    auto* form = dynamic_cast<TfrmXCN*>(d);
    ASSERT_TRUE(form) << test::Describe(d);
    ASSERT_TRUE(test::TypeOver(form->Frame()->ProvNoEdit(), "2426621B"));
    ASSERT_TRUE(test::TypeOver(form->Frame()->SurnameEdit(), "Local"));
    ASSERT_TRUE(test::TypeOver(form->Frame()->FirstnameEdit(), "Lee"));
    ASSERT_TRUE(test::TypeOver(form->Frame()->DegreeEdit(), "MB"));
    ASSERT_TRUE(test::TypeOver(form->Frame()->PrefixCombo(), "Dr"));
    ASSERT_TRUE(test::Click(test::FindByText<QPushButton>(d, "OK")));
  });
  Press(Qt::Key_Insert, Qt::AltModifier);
  // The designator look-up asks a directory server: answered here.
  DataTypeDialogExecHook() = [](QDialog& d) {
    auto* lookup = dynamic_cast<TfrmHDLookup*>(&d);
    if (!lookup) return int(QDialog::Rejected);
    lookup->NameSpaceID = "LAB";
    return int(QDialog::Accepted);
  };
  // Sorted by name: DOCX1 before LOCAL.
  EXPECT_EQ(IDs(), (std::vector<std::string>{"X1", "2426621B"}));
  EXPECT_EQ(list_.Rows()->currentRow(), 1) << "the new provider is selected";
  // The routing record's doctors not listed yet.
  Ref<IZDL> zdl = people_.Segment<THL7ZDL, IZDL>("ZDL||||||||||X1^ONE~N2^TWO~2426621B^THREE");
  std::string asked;
  SetRoutingRecordHook([&](const Ref<IHL7HD>& facility) {
    asked = facility->GetNameSpaceID();
    return zdl;
  });
  FromLookupMenu("Add from Routing Record");
  EXPECT_EQ(asked, "LAB");
  EXPECT_EQ(IDs(), (std::vector<std::string>{"X1", "2426621B", "N2"}));
  EXPECT_EQ(Stored(), IDs());
  // No record: an error, nothing added.
  SetRoutingRecordHook([](const Ref<IHL7HD>&) { return Ref<IZDL>(); });
  FromLookupMenu("Add from Routing Record");
  EXPECT_EQ(IDs().size(), 3u);
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_EQ(messages_[0].substr(0, 7), "error: ");
  // TearDown does not reset this hook, so the test does it.
  SetRoutingRecordHook(nullptr);
  // Edit keeps the row selected; the online display can be turned off.
  Select(2);
  // The hook must go before the edit: it rejects any dialog but the designator look-up, and the
  // edit form would never be shown.
  DataTypeDialogExecHook() = nullptr;
  answer_ = mrProceed;  // past the warnings of a record without prefix
  test::RunWhenModal([](QWidget* d) {
    auto* form = dynamic_cast<TfrmXCN*>(d);
    ASSERT_TRUE(form) << test::Describe(d);
    EXPECT_EQ(form->Frame()->ProvNoEdit()->text().toStdString(), "N2");
    ASSERT_TRUE(test::TypeOver(form->Frame()->FirstnameEdit(), "Tom"));
    ASSERT_TRUE(test::TypeOver(form->Frame()->DegreeEdit(), "PHD"));
    ASSERT_TRUE(test::Click(test::FindByText<QPushButton>(d, "OK")));
  });
  Press(Qt::Key_Insert, Qt::ControlModifier);
  // The edited provider is still named TWO, so sorting leaves it in row 2, and the selection stays
  // with it.
  EXPECT_EQ(list_.Rows()->currentRow(), 2);
  EXPECT_EQ(As<IHL7XCNList>(model_.fields["Result_Copies_To_List"])->Item(2)->GetDegree(), "PHD");
  FromContextMenu("Show Online Status");
  EXPECT_FALSE(list_.ShowOnlineStatus());
  // Asks for the presence of the value and not for its number, since a missing state would read as
  // 0, the same as routable.
  EXPECT_FALSE(list_.Rows()->item(0)->data(kOnlineStateRole).isValid());
}


// Two providers typed in by hand without a number, as a user does: each
// gets the default number, the list shows and stores them in name order,
// and the one just inserted is selected, not the first with that number.
TEST_F(XCNList, TheProviderInsertedByHandIsTheOneSelected) {
  // Replaces the canned answer with the real error window, because this test clicks its "Proceed"
  // button. The canned Cancel is put back at the end.
  SetErrorDialogs({[](const TRzErrorHandler& h) { return ShowErrorDialog(h); }, nullptr});
  Load({"X1"});
  WaitReady();
  ASSERT_TRUE(test::ShowWindow(&list_));
  // Compares surnames, because both providers typed in here end up with the same number.
  auto names = [this](const Ref<IHL7XCNList>& l) {
    std::vector<std::string> out;
    for (int i = 0; i < l->Count(); ++i) out.push_back(l->Item(i)->GetFamilyName());
    return out;
  };
  auto insert = [&](const QString& surname) {
    // The list's window is active again once the dialog before has gone.
    ASSERT_TRUE(test::ShowWindow(&list_));
    ASSERT_TRUE(test::Click(list_.Rows()));
    // Two modal windows follow each other: the form, and over it the warnings that its OK button
    // brings up. The handler for the second is therefore set up inside the first, just before OK
    // is clicked.
    test::RunWhenModal([&](QWidget* d) {
      auto* form = dynamic_cast<TfrmXCN*>(d);
      ASSERT_NE(form, nullptr) << test::Describe(d);
      ASSERT_TRUE(test::Click(form->Frame()->FirstnameEdit()));
      ASSERT_TRUE(test::TypeText("lee"));
      ASSERT_TRUE(test::Click(form->Frame()->SurnameEdit()));
      ASSERT_TRUE(test::TypeText(surname));
      // No number, degree or prefix: warnings only, passed with Proceed.
      test::RunWhenModal([](QWidget* errors) {
        ASSERT_TRUE(test::Click(test::FindByText<QPushButton>(errors, "Proceed")));
      });
      ASSERT_TRUE(test::Click(test::FindByText<QPushButton>(d, "OK")));
    });
    ASSERT_TRUE(test::PressKey(Qt::Key_Insert, Qt::AltModifier));
  };
  insert("able");
  EXPECT_EQ(names(list_.List()), (std::vector<std::string>{"ABLE", "DOCX1"}));
  EXPECT_EQ(names(As<IHL7XCNList>(model_.fields["Result_Copies_To_List"])), names(list_.List()))
      << "the field holds the order the list shows";
  insert("zed");
  ASSERT_EQ(IDs(), (std::vector<std::string>{"0000000Y", "X1", "0000000Y"}));
  // A search by "0000000Y" would stop at row 0, which is ABLE; row 2 shows that the new entry
  // itself was found.
  EXPECT_EQ(list_.Rows()->currentRow(), 2) << "ZED, just inserted, is selected";
  EXPECT_EQ(names(As<IHL7XCNList>(model_.fields["Result_Copies_To_List"])), names(list_.List()));
  // Sorted: moving makes no sense and neither button shows; the narrow
  // right panel's buttons show whole glyphs, not cut captions.
  for (const char* name : {"btnMoveUp", "btnMoveDown"})
    EXPECT_FALSE(list_.findChild<QToolButton*>(name)->isVisibleTo(&list_)) << name;
  for (const char* name : {"btnRightLookup", "btnRightDelete"}) {
    auto* b = list_.findChild<QToolButton*>(name);
    // A button passes if it has no caption or shows only its icon; it must also have an icon and
    // fit into the panel's width.
    EXPECT_TRUE(b->text().isEmpty() || b->toolButtonStyle() == Qt::ToolButtonIconOnly) << name;
    EXPECT_FALSE(b->icon().isNull()) << name;
    EXPECT_LE(b->sizeHint().width(), list_.RightPanel()->width()) << name;
  }
  ASSERT_TRUE(test::ShowWindow(&list_));
  EXPECT_TRUE(test::CheckWindow(&list_));
  SetErrorDialogs({[](const TRzErrorHandler&) { return int32_t(mrCancel); }, nullptr});
}

}  // namespace
}  // namespace qv
