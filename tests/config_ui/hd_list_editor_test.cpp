// The HD editors, offscreen: "Edit Identifier", the HD list frame and
// "Edit identifiers".
#include "config_ui/hd_list_editor.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "editing/editing_model.h"
#include "editing/ui/hl7_combos.h"
#include "hl7/hl7_dt_decoder.h"
#include "hl7/hl7_lookup_tables.h"
#include "hl7/hl7_values.h"
#include "qt_test_application.h"
#include "type_over.h"

namespace qv {
namespace {

// Drives the HD dialogs and the HD list frame with typed text, clicks and key presses on offscreen
// windows, then checks the rows, the HL7 text and the objects behind them. A dialog is answered by
// the function in DataTypeDialogExecHook, which receives it and returns its result code, so a test
// installs the hook before the call or click that opens the dialog. The fixture puts its lookup
// table and error collector in process-wide places and replaces them after each test. In the
// expected texts, "~" parts identifiers and "^" parts the components of one.
Ref<IHL7HD> HD(const std::string& n, const std::string& u, const std::string& t) {
  Ref<IHL7HD> hd = MakeRef<TDefaultHD>();
  hd->SetNameSpaceID(n);
  hd->SetUniversalID(u);
  hd->SetUniversalIDType(t);
  return hd;
}

// Chooses the type whose shown text begins with the code, by keyboard.
::testing::AssertionResult ChooseType(QComboBox* types, const std::string& code) {
  // An empty code has to be ruled out by hand: startsWith is true for an empty string, so the
  // first type would be chosen instead of a failure being reported.
  for (int i = 0; i < types->count(); ++i)
    if (!code.empty() && types->itemText(i).startsWith(QString::fromStdString(code)))
      return test::ChooseInCombo(types, types->itemText(i));
  return ::testing::AssertionFailure() << "no type " << code;
}

// The frame shown as its own window, as the user finds it in a page.
void ShowFrame(TFraHDList& frame) {
  // ASSERT_TRUE in a void helper leaves only the helper. A test whose frame does not show is
  // marked failed but still runs on.
  frame.resize(320, 240);
  ASSERT_TRUE(test::ShowWindow(&frame));
}

// A click on one of the frame's buttons; the window it opened gives the
// frame the focus back, as a window manager does.
::testing::AssertionResult Press(TFraHDList& frame, const char* button) {
  // A dialog opened by the button runs to its end inside this click, through the exec hook. The
  // click's outcome is kept and returned after the focus is restored, so the caller judges the
  // click alone.
  auto r = test::Click(frame.Button(button));
  frame.activateWindow();
  QApplication::setActiveWindow(&frame);
  test::Settle();
  return r;
}

std::vector<std::string> Rows(const TFraHDList& frame) {
  std::vector<std::string> rows;
  for (int i = 0; i < frame.Rows()->count(); ++i) rows.push_back(frame.Rows()->item(i)->text().toStdString());
  return rows;
}

// The universal ID types the type box offers.
class TTable301 : public TebInterfacedObject, public IHL7LookupFetcher {
 public:
  // For a number other than 301 the table is left as it came in, with no rows added.
  void FetchTable(int number, THL7TableRows& table) override {
    if (number != 301) return;
    table.AddRow("ISO", "ISO Object Identifier", "HL70301");
    table.AddRow("GUID", "Globally unique identifier", "HL70301");
  }
};

class HDEditors : public ::testing::Test {
 protected:
  // The setter hands back the fetcher it replaces, which is kept for TearDown to put back.
  void SetUp() override {
    oldFetcher_ = SetHL7LookupFetcher(MakeRef<TTable301>());
    // The collector stores each message in this fixture object and answers OK, so no error dialog
    // waits for a user. It captures this and must not stay installed once the fixture is gone.
    SetErrorDialogs({[this](const TRzErrorHandler& h) {
                       for (const TRzError& e : h.Items()) shownErrors_.push_back(e.Message);
                       return int32_t(mrOk);
                     },
                     nullptr});
  }
  // The hooks outlive a test while their lambdas may refer to its locals, so they are emptied
  // here. The error dialogs get a handler that captures nothing and answers Cancel.
  void TearDown() override {
    SetHL7LookupFetcher(oldFetcher_);
    DataTypeDialogExecHook() = nullptr;
    TFraHDList::ServerLookup() = nullptr;
    SetErrorDialogs({[](const TRzErrorHandler&) { return int32_t(mrCancel); }, nullptr});
  }
  // "Edit Identifier" answered with the three texts and OK.
  static int AnswerHD(QDialog& d, const char* n, const char* u, const char* t) {
    // A dialog of another type is answered as cancelled, which leaves the caller's data checks to
    // fail instead of a null pointer being followed.
    auto* form = dynamic_cast<TfrmHDEdit*>(&d);
    if (!form) return int(QDialog::Rejected);
    EXPECT_TRUE(test::ShowWindow(form));
    EXPECT_TRUE(test::TypeOver(form->Frame()->NameSpaceEdit(), n));
    EXPECT_TRUE(test::TypeOver(form->Frame()->UniversalEdit(), u));
    // An empty type means leaving the box as it is; ChooseType would report a failure for it.
    if (*t) {
      EXPECT_TRUE(ChooseType(form->Frame()->TypeCombo(), t));
    }
    EXPECT_TRUE(test::Click(test::FindByText<QPushButton>(form, "OK")));
    // The result is read from the dialog, not assumed. If OK was refused by validation, this still
    // returns Rejected.
    return d.result();
  }
  std::vector<std::string> shownErrors_;
  Ref<IHL7LookupFetcher> oldFetcher_;
};

// One HD object passes through both halves: the first call must change it in place, and the second
// must leave what the first one wrote.
TEST_F(HDEditors, EditIdentifierKeepsAnInvalidHDOpenAndCancelChangesNothing) {
  Ref<IHL7HD> hd = HD("OLD", "", "");
  int runs = 0;
  DataTypeDialogExecHook() = [&](QDialog& d) {
    ++runs;
    auto* form = dynamic_cast<TfrmHDEdit*>(&d);
    EXPECT_EQ(d.windowTitle().toStdString(), "Edit Identifier");
    EXPECT_EQ(form->Frame()->NameSpaceEdit()->text().toStdString(), "OLD");
    // A universal ID without its type is refused and the dialog stays.
    EXPECT_TRUE(test::TypeOver(form->Frame()->UniversalEdit(), "1.2.36"));
    EXPECT_TRUE(test::Click(test::FindByText<QPushButton>(form, "OK")));
    EXPECT_TRUE(form->isVisible());
    // Rejected is also what a QDialog holds before it is finished, so together with the visible
    // form this shows that OK did not close it.
    EXPECT_EQ(d.result(), int(QDialog::Rejected));
    EXPECT_FALSE(shownErrors_.empty());
    // The same open dialog is corrected and accepted, so the hook has run just once although OK
    // was clicked twice.
    return AnswerHD(d, "NEW", "1.2.36", "ISO");
  };
  EXPECT_TRUE(EditHD(hd, true, false));
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(hd->GetNameSpaceID() + "|" + hd->GetUniversalID() + "|" + hd->GetUniversalIDType(), "NEW|1.2.36|ISO");

  DataTypeDialogExecHook() = [](QDialog& d) {
    // The text is typed before Cancel so that there is an edit to lose. The HD still reads "NEW"
    // afterwards, so typing alone does not reach the object.
    EXPECT_TRUE(test::TypeOver(dynamic_cast<TfrmHDEdit*>(&d)->Frame()->NameSpaceEdit(), "LOST"));
    EXPECT_TRUE(test::Click(test::FindByText<QPushButton>(&d, "Cancel")));
    return d.result();
  };
  EXPECT_FALSE(EditHD(hd, false, false));
  EXPECT_EQ(hd->GetNameSpaceID(), "NEW");
}

TEST_F(HDEditors, ASortedListInsertsInPlaceAndOffersNoMoves) {
  TFraHDList frame;
  int changes = 0;
  frame.OnChange = [&] { ++changes; };
  // SetSorted is not called, so this also pins sorting as the frame's default: "ZED~ALPHA" shows
  // as ALPHA, ZED.
  frame.LoadFromText("ZED~ALPHA");
  ShowFrame(frame);
  EXPECT_TRUE(test::CheckWindow(&frame));
  EXPECT_EQ(Rows(frame), (std::vector<std::string>{"ALPHA", "ZED"}));
  EXPECT_TRUE(frame.Button("btnMoveUp")->isHidden());
  EXPECT_TRUE(frame.Button("btnMoveDown")->isHidden());
  EXPECT_TRUE(frame.Button("btnLookup")->isHidden());
  // Counting restarts here, so notices from loading or showing, if there were some, do not blur
  // the count for the insert.
  changes = 0;
  DataTypeDialogExecHook() = [](QDialog& d) { return AnswerHD(d, "MIDDLE", "", ""); };
  ASSERT_TRUE(Press(frame, "btnInsert"));
  EXPECT_EQ(Rows(frame), (std::vector<std::string>{"ALPHA", "MIDDLE", "ZED"}));
  EXPECT_EQ(frame.GetText(), "ALPHA~MIDDLE~ZED");
  EXPECT_EQ(changes, 1);
  // A cancelled insert adds nothing.
  DataTypeDialogExecHook() = [](QDialog& d) {
    EXPECT_TRUE(test::ShowWindow(&d));
    // Escape rejects a QDialog, so the insert ends without OK: the count of changes stays at 1 and
    // the list at three items.
    EXPECT_TRUE(test::PressKey(Qt::Key_Escape));
    return d.result();
  };
  ASSERT_TRUE(Press(frame, "btnInsert"));
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(frame.List()->Count(), 3);
}

TEST_F(HDEditors, AnUnsortedListMovesEditsAndDeletes) {
  TFraHDList frame;
  // Sorting is switched off before the load, so that "C~A~B" keeps its order and the move buttons
  // have a meaning.
  frame.SetSorted(false);
  frame.LoadFromText("C~A~B");
  EXPECT_FALSE(frame.Button("btnEdit")->isEnabled()) << "nothing selected";
  ShowFrame(frame);
  EXPECT_EQ(Rows(frame), (std::vector<std::string>{"C", "A", "B"}));
  EXPECT_FALSE(frame.Button("btnMoveUp")->isHidden());
  ASSERT_TRUE(test::ChooseInList(frame.Rows(), "C"));
  EXPECT_TRUE(test::CheckWindow(&frame));
  // C is in row 0, so it can only go down. Below, B in the last row can only go up.
  EXPECT_FALSE(frame.Button("btnMoveUp")->isEnabled());
  EXPECT_TRUE(frame.Button("btnMoveDown")->isEnabled());
  ASSERT_TRUE(Press(frame, "btnMoveDown"));
  EXPECT_EQ(Rows(frame), (std::vector<std::string>{"A", "C", "B"}));
  // The selection follows the moved item from row 0 to row 1, so a further press would move the
  // same identifier.
  EXPECT_EQ(frame.Rows()->currentRow(), 1);
  ASSERT_TRUE(test::ChooseInList(frame.Rows(), "B"));
  EXPECT_FALSE(frame.Button("btnMoveDown")->isEnabled());
  // B goes from row 2 to row 1, turning A, C, B into A, B, C.
  ASSERT_TRUE(Press(frame, "btnMoveUp"));
  EXPECT_EQ(Rows(frame), (std::vector<std::string>{"A", "B", "C"}));
  DataTypeDialogExecHook() = [](QDialog& d) {
    EXPECT_EQ(dynamic_cast<TfrmHDEdit*>(&d)->Frame()->NameSpaceEdit()->text().toStdString(), "B");
    return AnswerHD(d, "B", "1.2", "ISO");
  };
  ASSERT_TRUE(test::ChooseInList(frame.Rows(), "B"));
  ASSERT_TRUE(Press(frame, "btnEdit"));
  EXPECT_EQ(frame.GetText(), "A~B^1.2^ISO~C");
  // B is not chosen again: the edited row must still be the current one, or another identifier
  // would be deleted.
  ASSERT_TRUE(Press(frame, "btnDelete"));
  EXPECT_EQ(frame.GetText(), "A~C");
  frame.setEnabled(false);
  EXPECT_FALSE(frame.Button("btnInsert")->isEnabled());
  EXPECT_FALSE(test::Click(frame.Button("btnDelete"))) << "a disabled frame takes no click";
  EXPECT_EQ(frame.GetText(), "A~C");
}

// Bound to a field of the real editing model: the model's load fills the
// list, its save writes the edited list back, its validation reaches the
// frame, and an edit tells the model.
TEST_F(HDEditors, AListBoundToAModelFieldLoadsSavesAndValidatesWithIt) {
  // The test follows one field through load, edit, save, validation and a direct text load, in
  // that order, as each step starts from the list the former one left.
  THL7EditingModel model;
  model.GetZPP()->GetDefault_Clinical_Provider_List()->Item(0)->SetNameSpaceID("B");
  model.GetZPP()->GetDefault_Clinical_Provider_List()->Item(1)->SetNameSpaceID("A");
  TFraHDList frame;
  // The binding takes three parts: the model, the segment and the field's name. All are set before
  // Load, which is what fills the frame.
  frame.SetHL7Model(&model);
  frame.SetHL7Segment(sZPP);
  frame.SetHL7Fieldname("Default_Clinical_Provider_List");
  int loads = 0, validations = 0;
  frame.HL7Load = [&](QObject* sender, THL7EditingModelBase* m) {
    EXPECT_EQ(sender, &frame);
    EXPECT_EQ(m, &model);
    ++loads;
  };
  TRzErrorHandler errors;
  // The handler is given to the model, and the frame's validation callback must receive this very
  // object.
  model.ErrorHandler = &errors;
  frame.HL7Validate = [&](QObject*, TRzErrorHandler* handler) {
    EXPECT_EQ(handler, &errors);
    ++validations;
  };
  model.Load();
  EXPECT_EQ(loads, 1);
  // The frame is still in its default sorted mode here, yet its text keeps the field's order, B
  // before A. Loading a model therefore does not reorder the data.
  EXPECT_EQ(frame.GetText(), "B~A") << "loaded as the field holds it";
  frame.SetSorted(false);
  ShowFrame(frame);
  ASSERT_TRUE(test::ChooseInList(frame.Rows(), "A"));
  ASSERT_TRUE(Press(frame, "btnDelete"));
  EXPECT_EQ(model.GetZPP()->GetDefault_Clinical_Provider_List()->Count(), 2) << "written on save only";
  model.Save();
  // The list is fetched from the segment again after the save, so the check does not depend on
  // whether the field kept its list object or got a new one.
  Ref<IHL7HDList> saved = model.GetZPP()->GetDefault_Clinical_Provider_List();
  ASSERT_EQ(saved->Count(), 1);
  EXPECT_EQ(saved->Item(0)->GetNameSpaceID(), "B");
  model.Validate(false);
  EXPECT_EQ(validations, 1);
  // Unlike the deletion above, which waited for Save, this text must be in the field without a
  // save.
  frame.LoadFromText("C~D");
  saved = model.GetZPP()->GetDefault_Clinical_Provider_List();
  ASSERT_EQ(saved->Count(), 2) << "a loaded text goes to the field at once";
  EXPECT_EQ(saved->Item(1)->GetNameSpaceID(), "D");
}

TEST_F(HDEditors, LookupsAddOnlyWhatIsNotListed) {
  TFraHDList frame;
  frame.LoadFromText("NTH^1.2^ISO");
  int changes = 0;
  frame.OnChange = [&] { ++changes; };
  Ref<IHL7HD> answer = HD("NTH", "1.2", "ISO");
  // The lambda refers to the local variable, so assigning a new HD to answer changes what the next
  // lookup finds.
  TFraHDList::ServerLookup() = [&] { return answer; };
  frame.SetLookupType(hdServer);
  ShowFrame(frame);
  EXPECT_FALSE(frame.Button("btnLookup")->isHidden());
  ASSERT_TRUE(Press(frame, "btnLookup"));
  // The answer equals the listed identifier in all three components, so nothing is added and
  // OnChange stays silent.
  EXPECT_EQ(frame.GetText(), "NTH^1.2^ISO");
  EXPECT_EQ(changes, 0);
  answer = HD("STH", "", "");
  ASSERT_TRUE(Press(frame, "btnLookup"));
  EXPECT_EQ(frame.GetText(), "NTH^1.2^ISO~STH");
  EXPECT_EQ(changes, 1);

  std::vector<std::string> messages;
  frame.message = [&](QWidget*, TMessageKind, const std::string& t) { messages.push_back(t); };
  frame.SetLookupType(hdPractice);
  ASSERT_TRUE(Press(frame, "btnLookup"));
  // With this lookup type the button only shows a message; the list is not touched.
  EXPECT_EQ(messages, std::vector<std::string>{"Practice Lookup"});

  frame.SetLookupType(hdSpecifiedList);
  Ref<IHDEdit> candidates = Supports<IHDEdit>(frame.SpecifiedList());
  ASSERT_TRUE(candidates);
  candidates->SetText("EAST~STH");
  std::vector<std::string> offered;
  frame.selectFrom = [&](const std::vector<std::string>& texts) {
    // The return value is an index into the offered texts, so 0 picks "EAST".
    offered = texts;
    return 0;
  };
  ASSERT_TRUE(Press(frame, "btnLookup"));
  // STH is offered although the frame already lists it: candidates are not filtered beforehand.
  EXPECT_EQ(offered, (std::vector<std::string>{"EAST", "STH"}));
  EXPECT_EQ(frame.GetText(), "EAST~NTH^1.2^ISO~STH");

  frame.SetLookupType(hdNone);
  EXPECT_TRUE(frame.Button("btnLookup")->isHidden());
}

TEST_F(HDEditors, EditIdentifiersGivesTheListTextOnlyOnOK) {
  TFraHDList empty;
  // Empty text must give an empty list, not one identifier with empty components.
  empty.LoadFromText("");
  EXPECT_EQ(empty.List()->Count(), 0);
  EXPECT_EQ(empty.GetText(), "");

  std::string text = "B~A";
  DataTypeDialogExecHook() = [](QDialog& d) {
    auto* form = dynamic_cast<TfrmHDListEdit*>(&d);
    if (!form) return int(QDialog::Rejected);
    EXPECT_EQ(d.windowTitle().toStdString(), "Edit identifiers");
    EXPECT_TRUE(form->Frame()->Sorted());
    EXPECT_EQ(form->Frame()->LookupType(), hdServer);
    EXPECT_TRUE(test::ShowWindow(form));
    EXPECT_TRUE(test::CheckWindow(form));
    EXPECT_TRUE(test::ChooseInList(form->Frame()->Rows(), "A"));
    // The deletion is made before Cancel so that the dialog holds a real change, which must not
    // reach the caller's text.
    EXPECT_TRUE(test::Click(form->Frame()->Button("btnDelete")));
    EXPECT_TRUE(test::Click(test::FindByText<QPushButton>(form, "Cancel")));
    return d.result();
  };
  EXPECT_FALSE(EditHDList(text));
  EXPECT_EQ(text, "B~A");
  DataTypeDialogExecHook() = [](QDialog& d) {
    auto* form = dynamic_cast<TfrmHDListEdit*>(&d);
    EXPECT_TRUE(test::ShowWindow(form));
    EXPECT_TRUE(test::ChooseInList(form->Frame()->Rows(), "A"));
    EXPECT_TRUE(test::Click(form->Frame()->Button("btnDelete")));
    EXPECT_TRUE(test::Click(test::FindByText<QPushButton>(form, "OK")));
    return d.result();
  };
  // The same deletion, now confirmed with OK, turns "B~A" into "B".
  EXPECT_TRUE(EditHDList(text));
  EXPECT_EQ(text, "B");
}


TEST_F(HDEditors, ARaisingHandlerShowsItsMessageAndTheListStays) {
  TFraHDList frame;
  std::vector<std::string> messages;
  frame.message = [&](QWidget*, TMessageKind, const std::string& t) { messages.push_back(t); };
  // The return type is spelled out because a body that only throws would be deduced as void, which
  // does not fit a hook returning int.
  DataTypeDialogExecHook() = [](QDialog&) -> int { throw std::runtime_error("the identifier editor failed"); };
  ShowFrame(frame);
  // The exception has to be caught between the hook and this click. Its text arrives through
  // frame.message, and the frame stays open with nothing inserted.
  ASSERT_TRUE(Press(frame, "btnInsert"));
  EXPECT_EQ(messages, std::vector<std::string>{"the identifier editor failed"});
  EXPECT_TRUE(frame.isVisible());
  EXPECT_EQ(frame.GetText(), "");
}
}  // namespace
}  // namespace qv
