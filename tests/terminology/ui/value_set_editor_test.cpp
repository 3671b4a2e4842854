// "Edit Value Sets" offscreen over the terminology peer's value-set store:
// the tree, adding sets and values, deleting and undeleting, what may be
// pasted where, colours passed on to other providers, renaming, saving,
// a refused save, and closing with changes.
#include "terminology/ui/value_set_editor.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>
#include <QTreeView>
#include <deque>
#include <functional>

#include "editing/ui/person_lookup_hooks.h"
#include "hl7/hl7_combo_base.h"
#include "hl7/staff_cache.h"
#include "platform/ui/qt_text.h"
#include "qt_test_application.h"
#include "terminology/ui/html_color_combo.h"
#include "terminology/ui/terminology_prompt.h"
#include "terminology/ui/value_edit_frames.h"
#include "terminology/value_set_peer.h"
#include "user_actions.h"

namespace qv {
namespace {

// Runs the value set editor against a peer that answers in place of a server, with real clicks and
// keys on a shown form. SetUp loads the model from the peer; a test may alter the model before
// Open builds the form over it. ClickRow makes a row current, Run then picks from that row's menu,
// and the results are read from the model, the tree or the peer's recorded requests. Questions the
// form asks are logged in asked and answered from answers, so answers must be queued before the
// action that asks.
class ValueSetEditor : public ::testing::Test {
 protected:
  // Refuse goes straight to the peer, which therefore knows what to refuse before SetUp sends the
  // first request.
  explicit ValueSetEditor(const std::string& Refuse = "") : peer(Refuse) {}
  void SetUp() override {
    model.LoadValueSets();
    TerminologyErrorHook() = [this](const std::string& text) { errors.push_back(text); };
  }
  void TearDown() override {
    // Both hooks outlive the test. One captures this fixture and the other may capture locals of a
    // test body that has ended, so a hook left set would call into destroyed objects later.
    TerminologyErrorHook() = nullptr;
    TfrmValueSetName::ExecHook() = nullptr;
  }
  // The form on the screen, answering its questions from the queue (Yes
  // when empty).
  std::unique_ptr<TfrmValueSetEditor> Open() {
    auto f = std::make_unique<TfrmValueSetEditor>(model);
    // Ask replaces the message boxes, which would otherwise wait for a user. The text is logged
    // before the answer is chosen, so questions answered by the default Yes show up in asked as
    // well.
    f->Ask = [this](QWidget*, QMessageBox::Icon, const std::string& text, QMessageBox::StandardButtons) {
      asked.push_back(text);
      if (answers.empty()) return QMessageBox::Yes;
      const auto a = answers.front();
      answers.pop_front();
      return a;
    };
    EXPECT_TRUE(test::ShowWindow(f.get()));
    return f;
  }
  // Reads one level through the model and not the view, so rows under a closed parent are listed
  // too. Without a parent it gives the set names.
  static std::vector<std::string> Texts(TfrmValueSetEditor& f, const QModelIndex& Parent = {}) {
    std::vector<std::string> texts;
    QAbstractItemModel* m = f.TreeModel();
    for (int i = 0; i < m->rowCount(Parent); ++i) texts.push_back(FromQString(m->index(i, 0, Parent).data().toString()));
    return texts;
  }
  // Finds a row by the address of its set, provider list or member. The index is invalid once the
  // object has left the tree, and tests ask again after a refresh rather than keep an old one.
  static QModelIndex At(TfrmValueSetEditor& f, const void* Object) { return f.TreeModel()->IndexOf(Object); }
  // Opens a closed row with Right, clicking it first unless it is the
  // current row already (a click on a selected set row starts renaming it).
  static void OpenRow(TfrmValueSetEditor& f, const QModelIndex& Row) {
    QTreeView* tree = f.vstValueSet();
    // Right on a row that is already open can move the current row to its first child, so open
    // rows are left alone.
    if (tree->isExpanded(Row)) return;
    if (tree->currentIndex() != Row) {
      EXPECT_TRUE(test::Click(tree->viewport(), tree->visualRect(Row).center()));
    } else if (!test::HasFocus(tree)) {
      // Tab brings the focus back without touching the selection.
      EXPECT_TRUE(test::FocusByTab(tree));
    }
    EXPECT_TRUE(test::PressKey(Qt::Key_Right));
  }
  // Clicks the object's row, opening the rows above it first.
  static void ClickRow(TfrmValueSetEditor& f, const void* Object) {
    const QModelIndex at = At(f, Object);
    ASSERT_TRUE(at.isValid());
    std::vector<QModelIndex> above;
    // Each parent goes to the front, so the outermost comes first: for a member, the set and then
    // its provider. A provider row cannot be clicked open while its set is still closed.
    for (QModelIndex p = at.parent(); p.isValid(); p = p.parent()) above.insert(above.begin(), p);
    for (const QModelIndex& p : above) OpenRow(f, p);
    // The row has a rectangle to click only after its parents are open, so its position is taken
    // last.
    EXPECT_TRUE(test::Click(f.vstValueSet()->viewport(), f.vstValueSet()->visualRect(At(f, Object)).center()));
  }
  // Right-clicks the current row and chooses the item of its menu.
  static void Run(TfrmValueSetEditor& f, const char* Item) {
    QTreeView* tree = f.vstValueSet();
    // The menu acts on the current row, so a test has to make the wanted row current before
    // calling Run.
    ASSERT_TRUE(test::RightClick(tree->viewport(), tree->visualRect(tree->currentIndex()).center()));
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr) << "no menu opened";
    QAction* a = f.MenuItem(Item);
    EXPECT_TRUE(test::Click(menu, menu->actionGeometry(a).center())) << Item;
    // Clicking a disabled item leaves the menu open, and an open popup would catch the clicks and
    // keys that follow.
    if (QApplication::activePopupWidget() == menu) menu->close();
  }
  // Clicks into the edit, after its text.
  static void TypeAtEnd(QLineEdit* Edit, const QString& Text) {
    EXPECT_TRUE(test::Click(Edit));
    EXPECT_TRUE(test::PressKey(Qt::Key_End));
    EXPECT_TRUE(test::TypeText(Text));
  }
  static void TypeOver(QLineEdit* Edit, const QString& Text) {
    // An edit that has the focus already is not clicked again. Ctrl+A selects the old text and the
    // first character replaces it, so handlers see every text on the way, such as "#", "#0" and
    // "#00".
    if (!test::HasFocus(Edit)) {
      EXPECT_TRUE(test::Click(Edit));
    }
    EXPECT_TRUE(test::PressKey(Qt::Key_A, Qt::ControlModifier));
    EXPECT_TRUE(test::TypeText(Text));
  }
  // Relies on LABS being the first set. Provider 0 is its default list, 1 is "0123456A", and
  // providers added by a test follow. After a save, rename or undo the positions can differ: once
  // LABS becomes CHEMISTRY, List(0) is WARDS.
  TebProviderValues& Labs(int i) { return model.List(0).Provider(i); }

  // The peer is declared before the model, so it is built first and destroyed last.
  TValueSetPeer peer;
  TebValueSetModel model;
  std::vector<std::string> errors, asked;
  std::deque<QMessageBox::StandardButton> answers;
};

TEST_F(ValueSetEditor, TheTreeShowsSetsListsAndMembers) {
  auto f = Open();
  EXPECT_EQ(f->windowTitle(), "Edit Value Sets");
  EXPECT_EQ(Texts(*f), (std::vector<std::string>{"LABS", "WARDS", "EQUIPMENT", "PLACES", "PROCEDURES"}));
  const QModelIndex labs = f->TreeModel()->index(0, 0);
  EXPECT_EQ(Texts(*f, labs), (std::vector<std::string>{"default", "0123456A"}));
  // Row 1 under LABS is the provider's own list. Its members are the third level of the tree.
  EXPECT_EQ(Texts(*f, f->TreeModel()->index(1, 0, labs)), (std::vector<std::string>{"Lipids", "Glucose"}));
  EXPECT_TRUE(labs.data(Qt::FontRole).value<QFont>().underline());
  EXPECT_EQ(labs.data(Qt::BackgroundRole).value<QColor>(), QColor(0xEE, 0xEE, 0xEE));
  // ImageRole tells the state of a row: 4 is expected for this set, and the tests below expect 1
  // for a new member, 2 for a modified one and 3 for a deleted one.
  EXPECT_EQ(labs.data(TValueSetTreeModel::ImageRole).toInt(), 4);
  // Set names can be edited in place, which is how a set is renamed. Provider rows refuse it.
  EXPECT_TRUE(f->TreeModel()->flags(labs) & Qt::ItemIsEditable);
  EXPECT_FALSE(f->TreeModel()->flags(f->TreeModel()->index(0, 0, labs)) & Qt::ItemIsEditable);
  EXPECT_FALSE(f->btnSave()->isEnabled());
  EXPECT_FALSE(f->btnUndo()->isEnabled());
  EXPECT_TRUE(test::CheckWindow(f.get()));

  // A CE member shows in the coded-value frames, a PL one in the location frame.
  ClickRow(*f, Labs(0).Member(0).get());
  EXPECT_TRUE(f->fraCVEFirst()->isVisible());
  EXPECT_EQ(f->fraCVEFirst()->Identifier(), "LIP");
  EXPECT_FALSE(f->fraPL()->isVisible());
  EXPECT_FALSE(f->pnlValues()->isVisible());
  ClickRow(*f, model.List(1).Provider(0).Member(0).get());
  EXPECT_TRUE(f->fraPL()->isVisible());
  EXPECT_EQ(FromQString(f->fraPL()->edtRoom()->text()), "Room 1");
  EXPECT_TRUE(test::CheckWindow(f.get()));
  ClickRow(*f, &model.List(0));
  // On a set row there is no member to edit, so the frame is disabled.
  EXPECT_FALSE(f->fraCVEFirst()->isEnabled());
}

// A staff cache that knows one provider; detail 3 is the name (STF-3).
class TOneDoctor : public TebInterfacedObject, public ISTFCache, public ISTFRecord {
 public:
  Ref<ISTFRecord> FindByIdentifier(std::string_view id, std::string_view kind) override {
    // One object plays both the cache and its single record. The cast picks the record interface,
    // and the lookup succeeds only when identifier and kind both match.
    if (id == "0123456A" && kind == "UPIN") return Ref<ISTFRecord>(static_cast<ISTFRecord*>(this));
    return {};
  }
  std::string GetDetail(int index) override { return index == 3 ? "SMITH^JOHN^^^DR" : ""; }
};

TEST_F(ValueSetEditor, ProvidersShowByNameAndRowsKeepTheirShape) {
  // The staff cache is global, so the former one is kept and put back after the provider's label
  // has been read.
  Ref<ISTFCache> saved = GetSTFCache();
  SetSTFCache(MakeRef<TOneDoctor>());
  auto f = Open();
  const QModelIndex labs = At(*f, &model.List(0));
  const std::string doctor = FromQString(f->TreeModel()->index(1, 0, labs).data().toString());
  // The record holds "JOHN" in capitals, while the row shows the name in mixed case.
  EXPECT_NE(doctor.find("John"), std::string::npos) << doctor;
  // The last 11 characters are the space, two brackets and the 8 characters of the identifier.
  EXPECT_EQ(doctor.substr(doctor.size() - 11), " (0123456A)") << doctor;
  SetSTFCache(saved);

  OpenRow(*f, labs);
  // The open state is stored in the model's list, not just in the view. That is how a row stays
  // open, or closed, when RefreshValueSets renews the tree.
  EXPECT_TRUE(model.List(0).Expanded);
  OpenRow(*f, At(*f, &Labs(1)));
  f->RefreshValueSets(false);
  EXPECT_TRUE(f->vstValueSet()->isExpanded(At(*f, &model.List(0))));
  EXPECT_TRUE(f->vstValueSet()->isExpanded(At(*f, &Labs(1))));
  EXPECT_FALSE(f->vstValueSet()->isExpanded(At(*f, &Labs(0))));
  ClickRow(*f, &model.List(0));
  EXPECT_TRUE(test::PressKey(Qt::Key_Left));
  EXPECT_FALSE(model.List(0).Expanded);
  f->RefreshValueSets(false);
  EXPECT_FALSE(f->vstValueSet()->isExpanded(At(*f, &model.List(0))));
}

TEST_F(ValueSetEditor, AUsedNameIsAskedForAgain) {
  auto f = Open();
  std::vector<std::string> messages;
  int shown = 0;
  // The hook runs in place of the dialog's modal loop, once for each time the editor asks for a
  // name. It has to show the dialog, work it and return its result.
  TfrmValueSetName::ExecHook() = [&](QDialog& d) {
    auto& n = dynamic_cast<TfrmValueSetName&>(d);
    EXPECT_TRUE(test::ShowWindow(&n));
    EXPECT_TRUE(test::CheckWindow(&n));
    messages.push_back(FromQString(n.lblMessage()->text()));
    QPushButton* ok = test::FindByText<QPushButton>(&n, "OK");
    if (++shown == 1) {
      EXPECT_TRUE(test::Click(ok));  // no name: stays open
      EXPECT_TRUE(n.isVisible());
      // PLACES exists already. The dialog itself accepts the name, and the editor finds the clash
      // and asks again with the other message.
      TypeOver(n.edtSetName(), "places");
      EXPECT_TRUE(test::Click(ok));
      return n.result();
    }
    TypeOver(n.edtSetName(), "theatres");
    EXPECT_EQ(n.SetName(), "THEATRES");  // typed in upper case
    EXPECT_TRUE(test::ChooseInCombo(n.cbxType(), "Person Location (PL)"));
    EXPECT_TRUE(test::Click(ok));
    return n.result();
  };
  ClickRow(*f, &model.List(0));
  Run(*f, "mitemAddValueSet");
  EXPECT_EQ(messages, (std::vector<std::string>{"Enter a unique name for the new value set",
                                                "Value set name has already been used"}));
  TebValueSetList* added = model.FindList("THEATRES");
  ASSERT_NE(added, nullptr);
  EXPECT_EQ(added->ValueType(), "PL");
  // The new set becomes the current row, so a following menu command would apply to it.
  EXPECT_EQ(f->CurrentNode()->Set, added);
  EXPECT_EQ(Texts(*f).back(), "THEATRES");
}

TEST_F(ValueSetEditor, DeletingNewAndExistingMembers) {
  auto f = Open();
  ClickRow(*f, &Labs(0));
  Run(*f, "mitemAddValue");
  // Levels count from the root: 0 is a set, 1 a provider list and 2 a member. Adding a value moves
  // the current row to the new member, which is why mitemDelete below removes that one.
  ASSERT_EQ(f->CurrentNode()->Level, 2);
  // The reference keeps the member alive after the list drops it, so its address can still be
  // looked up and found missing.
  Ref<TebValueSet> added = f->CurrentNode()->Member;
  EXPECT_EQ(added->GetLabel(), "New value");
  EXPECT_EQ(At(*f, added.get()).data(TValueSetTreeModel::ImageRole).toInt(), 1);
  EXPECT_TRUE(f->btnSave()->isEnabled());
  Run(*f, "mitemDelete");
  // A member the server has never seen is simply removed. One that was loaded is only marked,
  // since its deletion must still be sent.
  EXPECT_EQ(Labs(0).Count(), 1);  // gone at once
  EXPECT_FALSE(At(*f, added.get()).isValid());

  Ref<TebValueSet> lipids = Labs(0).Member(0);
  ClickRow(*f, lipids.get());
  Run(*f, "mitemDelete");
  EXPECT_TRUE(lipids->Deleted);
  EXPECT_TRUE(At(*f, lipids.get()).data(Qt::FontRole).value<QFont>().strikeOut());
  EXPECT_EQ(At(*f, lipids.get()).data(TValueSetTreeModel::ImageRole).toInt(), 3);
  // UpdateMenu sets the texts and the enabled state for the current row. It is called here because
  // the items are read without opening the menu.
  f->UpdateMenu();
  EXPECT_EQ(f->MenuItem("mitemDelete")->text(), "Undelete Value(s)");
  EXPECT_FALSE(f->MenuItem("mitemCopyValues")->isEnabled());
  Run(*f, "mitemDelete");
  EXPECT_FALSE(lipids->Deleted);
  // Undeleting puts the member back to its loaded state, so nothing is left to save. The delete
  // after this marks it once more for the save below.
  EXPECT_FALSE(model.HasChanges());
  Run(*f, "mitemDelete");

  // Drops the requests recorded so far, so that requests[0] is the first one the save sends.
  peer.Forget();
  EXPECT_TRUE(test::Click(f->btnSave()));
  EXPECT_EQ(asked, (std::vector<std::string>{"Are you sure you want to save all your current changes?"}));
  const auto requests = peer.Requests();
  ASSERT_GE(requests.size(), 1u);
  // MFE-1 is the record-level event of an HL7 master file message, and MDL deletes the record
  // whose key stands in MFE-4.
  EXPECT_EQ(RequestField(requests[0], "MFE", 1), "MDL");
  EXPECT_EQ(RequestField(requests[0], "MFE", 4), "3^^L");
  // Reloaded: the server has no default list of LABS any more.
  EXPECT_EQ(model.FindProvider(*model.FindList("LABS"), "default"), nullptr);
  EXPECT_TRUE(errors.empty());
}

TEST_F(ValueSetEditor, MembersPasteOnlyWhereTheirTypeFits) {
  auto f = Open();
  TValueSetNode* places = f->TreeModel()->Node(At(*f, model.FindList("PLACES")));
  EXPECT_FALSE(f->CanPasteValues(places));  // nothing copied yet
  ClickRow(*f, &Labs(1));
  Run(*f, "mitemCopyValues");
  // Copying from a provider row takes all its members, here Lipids and Glucose, and remembers the
  // provider they came from.
  ASSERT_EQ(f->Clipboard().Count(), 2);
  EXPECT_EQ(f->Clipboard().Provider(), "0123456A");
  EXPECT_FALSE(f->CanPasteValues(places));
  EXPECT_FALSE(f->CanPasteValues(f->TreeModel()->Node(At(*f, &model.List(1)))));  // WARDS: PL
  EXPECT_FALSE(f->CanPasteValues(f->TreeModel()->Node(At(*f, Labs(0).Member(0).get()))));  // a member row
  QMimeData data;
  // The data carries the format name but no bytes. The drop further down takes its members from
  // the form's clipboard.
  data.setData("application/x-qv-value-set-members", QByteArray());
  EXPECT_FALSE(f->TreeModel()->canDropMimeData(&data, Qt::CopyAction, -1, -1, At(*f, model.FindList("PLACES"))));

  TebValueSetList& misc = model.AddList("MISC", "");
  // MISC was added to the model directly, so the tree must be refreshed before At can find its
  // row.
  f->RefreshValueSets(false);
  EXPECT_TRUE(f->CanPasteValues(f->TreeModel()->Node(At(*f, &misc))));
  ClickRow(*f, &misc);
  Run(*f, "mitemPasteValues");
  // Pasting on a set row keeps the provider the members were copied from and creates that
  // provider's list in MISC. The copies take the new set name, and the last one becomes the
  // current row.
  TebProviderValues* pasted = model.FindProvider(misc, "0123456A");
  ASSERT_NE(pasted, nullptr);
  ASSERT_EQ(pasted->Count(), 2);
  EXPECT_EQ(pasted->Member(0)->ChangeState, vscNew);
  EXPECT_EQ(pasted->Member(1)->GetSetName(), "MISC");
  EXPECT_EQ(f->CurrentNode()->Member.get(), pasted->Member(1).get());

  // Dropped onto the default list of LABS: Lipids is there already and
  // takes the copied text, Glucose is added.
  ClickRow(*f, &Labs(1));
  Run(*f, "mitemCopyValues");
  ASSERT_TRUE(f->TreeModel()->dropMimeData(&data, Qt::CopyAction, -1, -1, At(*f, &Labs(0))));
  // Work the drop leaves to the event loop has to run before the result is read.
  QApplication::processEvents();
  ASSERT_EQ(Labs(0).Count(), 2);
  // Members are matched by label, so one plus two gives two and not three. The default Lipids had
  // the text "Lipid panel" and now has the copied "Lipids".
  EXPECT_EQ(Labs(0).Member(0)->AsCE()->GetText(), "Lipids");
  EXPECT_EQ(Labs(0).Member(0)->ChangeState, vscModified);
  EXPECT_EQ(Labs(0).Member(1)->GetLabel(), "Glucose");
  EXPECT_EQ(Labs(0).Member(1)->GetProvider(), "");
}

TEST_F(ValueSetEditor, DeletingFromAllListsAndAWholeProvider) {
  auto f = Open();
  // A new Lipids in the provider list goes at once, the others are marked.
  Ref<TebValueSet> fresh = model.GetOrAddMember("LABS", "0999999X", "CE", "LIPIDS");
  f->RefreshValueSets(false);
  ClickRow(*f, Labs(0).Member(0).get());
  Run(*f, "mitemDeleteFromAll");
  EXPECT_TRUE(Labs(0).Member(0)->Deleted);
  EXPECT_TRUE(Labs(1).Member(0)->Deleted);
  EXPECT_FALSE(Labs(1).Member(1)->Deleted);  // Glucose
  EXPECT_EQ(Labs(2).Count(), 0);

  // The answers are used in order: Cancel leaves Glucose as it is, and Yes lets the second attempt
  // mark it. Deleting from all lists took no answer, since asked ends up with two entries.
  answers = {QMessageBox::Cancel, QMessageBox::Yes};
  ClickRow(*f, &Labs(1));
  Run(*f, "mitemDeleteProvider");
  EXPECT_FALSE(Labs(1).Member(1)->Deleted);
  Run(*f, "mitemDeleteProvider");
  EXPECT_EQ(asked, (std::vector<std::string>{"Are you sure you want to delete the values for this provider?",
                                             "Are you sure you want to delete the values for this provider?"}));
  EXPECT_TRUE(Labs(1).Member(1)->Deleted);
}

TEST_F(ValueSetEditor, PastingToAllProvidersOfASet) {
  auto f = Open();
  // This also creates the provider list for 0999999X, which becomes Labs(2).
  model.GetOrAddMember("LABS", "0999999X", "CE", "Urate");
  f->RefreshValueSets(false);
  ClickRow(*f, Labs(2).Member(0).get());
  Run(*f, "mitemCopyValues");
  ClickRow(*f, &model.List(0));
  Run(*f, "mitemPastetoAll");
  // Each copy belongs to the list it was pasted into and is marked new there. Labels are found in
  // any case, so "urate" and "URATE" both give Urate.
  EXPECT_EQ(Labs(0).FindLabel("urate")->ChangeState, vscNew);
  EXPECT_EQ(Labs(1).FindLabel("URATE")->GetProvider(), "0123456A");
  EXPECT_EQ(Labs(2).Count(), 1);  // already there: nothing to copy
  EXPECT_EQ(Texts(*f, At(*f, &Labs(0))), (std::vector<std::string>{"Lipids", "Urate"}));
}

TEST_F(ValueSetEditor, AColourChangeReachesTheProvidersThatHadTheOldOne) {
  auto colour = [&](const std::string& provider, const std::string& label, const std::string& value) {
    Ref<TebValueSet> m = model.GetOrAddMember("PROCEDURES", provider, "CE", label);
    m->SetValue1("30");
    m->SetValue2(value);
    // The setters are test data and not edits. Resetting the state means that a later vscModified
    // can only come from the form.
    m->ChangeState = vscUnchanged;
    return m;
  };
  Ref<TebValueSet> mine = colour("default", "ECG", "#FF0000");
  // Four members cover the cases: same has mine's label in another case and its colour, other has
  // another colour, and label has the colour under a different label. Only same may follow mine.
  Ref<TebValueSet> same = colour("0123456A", "ecg", "#FF0000");
  Ref<TebValueSet> other = colour("0555551H", "ECG", "#00FF00");
  Ref<TebValueSet> label = colour("0123456A", "EEG", "#FF0000");
  auto f = Open();
  ClickRow(*f, mine.get());
  ASSERT_TRUE(f->pnlValues()->isVisible());
  EXPECT_EQ(FromQString(f->lblValue1()->text()), "Duration");
  EXPECT_EQ(FromQString(f->lblValue2()->text()), "Color");
  EXPECT_TRUE(f->cbxUpdateOthers()->isChecked());
  EXPECT_EQ(FromQString(f->edtValue2()->text()), "#FF0000");
  TypeOver(f->edtValue2(), "#0000FF");  // "#" alone on the way is passed on to nobody
  EXPECT_EQ(mine->GetValue2(), "#0000FF");
  EXPECT_EQ(mine->ChangeState, vscModified);
  // The final colour arrives although mine passed through partial texts while it was typed. The
  // followers are those that shared the colour before typing began, not those equal to the
  // previous keystroke.
  EXPECT_EQ(same->GetValue2(), "#0000FF");
  EXPECT_EQ(same->ChangeState, vscModified);
  EXPECT_EQ(other->GetValue2(), "#00FF00");
  EXPECT_EQ(label->GetValue2(), "#FF0000");
  // The tree is not redrawn at once for each key; a running timer leaves the refresh for later.
  EXPECT_TRUE(f->RefreshTimer().isActive());
  // A second colour follows for the same providers.
  TypeOver(f->edtValue2(), "#00FF00");
  EXPECT_EQ(same->GetValue2(), "#00FF00");
  EXPECT_EQ(other->GetValue2(), "#00FF00");
  // This member had the new colour on its own account. It is not written to, so it will not be
  // sent needlessly.
  EXPECT_EQ(other->ChangeState, vscUnchanged);

  // A provider's own member passes nothing on.
  ClickRow(*f, same.get());
  TypeOver(f->edtValue2(), "#123456");
  // Changes spread from the default list outwards. Editing a provider's member does not reach back
  // to the default one.
  EXPECT_EQ(mine->GetValue2(), "#00FF00");
}

TEST_F(ValueSetEditor, EditingAMemberMarksItModified) {
  auto f = Open();
  Ref<TebValueSet> lipids = Labs(0).Member(0);
  ClickRow(*f, lipids.get());
  EXPECT_FALSE(model.HasChanges());  // showing it changed nothing
  TypeAtEnd(f->fraCVEFirst()->edtText(), "s");
  // The label follows the text: "Lipid panel" with an "s" typed behind it becomes the new label
  // and so the new row text.
  EXPECT_EQ(lipids->GetLabel(), "Lipid panels");
  EXPECT_EQ(lipids->AsCE()->GetText(), "Lipid panels");
  EXPECT_EQ(lipids->ChangeState, vscModified);
  EXPECT_EQ(At(*f, lipids.get()).data(TValueSetTreeModel::ImageRole).toInt(), 2);
  EXPECT_TRUE(f->btnSave()->isEnabled());
  // The second frame edits the alternate half of the same value. No system was typed; SNOMED-CT is
  // the scheme that frame had selected, and it is written with the identifier.
  TypeAtEnd(f->fraCVESecond()->edtIdentifier(), "X1");
  EXPECT_EQ(lipids->AsCE()->GetAlternateIdentifier(), "X1");
  EXPECT_EQ(lipids->AsCE()->GetNameOfAlternateCodingSystem(), "SNOMED-CT");

  answers = {QMessageBox::Yes};
  EXPECT_TRUE(test::Click(f->btnUndo()));
  EXPECT_EQ(asked.back(), "Are you sure you want to undo all your current changes?");
  EXPECT_FALSE(model.HasChanges());
  // The member is fetched from the model again, because lipids may no longer be the object the
  // model holds after an undo.
  EXPECT_EQ(model.List(0).Provider(0).Member(0)->GetLabel(), "Lipids");
}

TEST_F(ValueSetEditor, ASchemeTheUserPicksIsWrittenToTheMember) {
  auto f = Open();
  Ref<TebValueSet> lipids = Labs(0).Member(0);
  ClickRow(*f, lipids.get());
  TfraCVEdit* first = f->fraCVEFirst();
  ASSERT_EQ(lipids->AsCE()->GetNameOfCodingSystem(), "L");
  // Builds a step that opens the scheme menu and clicks the entry with the given text. The
  // callback is registered before the button is clicked, because it has to run while the menu is
  // open.
  const auto menu = [first](const char* name) {
    return [first, name] {
      test::RunWhenModal([name](QWidget* popup) {
        auto* m = qobject_cast<QMenu*>(popup);
        ASSERT_NE(m, nullptr);
        for (QAction* a : m->actions())
          if (a->text() == name) {
            EXPECT_TRUE(test::Click(m, m->actionGeometry(a).center()));
          }
      });
      EXPECT_TRUE(test::Click(first->findChild<QToolButton*>("btnScheme")));
    };
  };
  // The order matters, as each step starts from what the one before left. The second Other finds
  // "XYZ" from the typed step, and the last Lookup returns to LN because LOINC was picked from the
  // menu.
  const struct {
    const char* step;
    std::function<void()> pick;
    const char* system;
  } steps[] = {
      {"Lookup radio", [first] { EXPECT_TRUE(test::Click(first->rbLookup())); }, "SNOMED-CT"},
      {"LOINC from the menu", menu("LOINC"), "LN"},
      {"Other radio", [first] { EXPECT_TRUE(test::Click(first->rbOther())); }, ""},
      {"typed other scheme", [first] { TypeAtEnd(first->edtScheme(), "XYZ"); }, "XYZ"},
      {"Local radio", [first] { EXPECT_TRUE(test::Click(first->rbLocal())); }, "L"},
      {"Other radio again", [first] { EXPECT_TRUE(test::Click(first->rbOther())); }, "XYZ"},
      {"Lookup radio again", [first] { EXPECT_TRUE(test::Click(first->rbLookup())); }, "LN"},
  };
  for (const auto& s : steps) {
    s.pick();
    // The member is checked after each step without saving or leaving the row, so a pick has to be
    // written at once. The step name tells which one failed.
    EXPECT_EQ(lipids->AsCE()->GetNameOfCodingSystem(), s.system) << s.step;
    EXPECT_EQ(lipids->ChangeState, vscModified) << s.step;
  }
  EXPECT_TRUE(f->btnSave()->isEnabled());
}

TEST_F(ValueSetEditor, TheKeyboardMovesTheEditorsWithTheFocusedRow) {
  auto f = Open();
  Ref<TebValueSet> lipids = Labs(1).Member(0), glucose = Labs(1).Member(1);
  ClickRow(*f, lipids.get());
  ASSERT_EQ(f->fraCVEFirst()->Identifier(), "LIP");
  // Down moves from Lipids to Glucose in the provider's list, and the editors must follow the
  // current row just as they do after a click.
  EXPECT_TRUE(test::PressKey(Qt::Key_Down));
  ASSERT_EQ(f->TreeModel()->Node(f->vstValueSet()->currentIndex())->Member, glucose);
  EXPECT_EQ(f->fraCVEFirst()->Identifier(), "GLU");
  EXPECT_EQ(f->fraCVEFirst()->Text(), "Glucose");
  // An edit now belongs to the row the keyboard reached, not the one clicked.
  TypeAtEnd(f->fraCVEFirst()->edtText(), "s");
  EXPECT_EQ(glucose->AsCE()->GetIdentifier(), "GLU");
  EXPECT_EQ(glucose->GetLabel(), "Glucoses");
  EXPECT_EQ(lipids->AsCE()->GetText(), "Lipids");
  EXPECT_EQ(lipids->ChangeState, vscUnchanged);
  // Up to the provider row: nothing to edit.
  EXPECT_TRUE(test::FocusByTab(f->vstValueSet()));
  EXPECT_TRUE(test::PressKey(Qt::Key_Up));
  // The first Up reaches Lipids and the second the provider row above it.
  EXPECT_TRUE(test::PressKey(Qt::Key_Up));
  EXPECT_EQ(f->TreeModel()->Node(f->vstValueSet()->currentIndex())->Level, 1);
  EXPECT_FALSE(f->fraCVEFirst()->isEnabled());
  EXPECT_TRUE(f->fraCVEFirst()->Identifier().empty());
}

// The Menu key opens the same menu for the current row as a right click.
TEST_F(ValueSetEditor, TheMenuKeyOpensTheRowsMenu) {
  auto f = Open();
  ClickRow(*f, &Labs(0));
  ASSERT_TRUE(test::OpenContextMenu(f->vstValueSet()));
  auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  ASSERT_NE(menu, nullptr) << "no menu opened";
  QAction* add = f->MenuItem("mitemAddValue");
  EXPECT_TRUE(add->isEnabled());  // on a provider row
  EXPECT_TRUE(test::Click(menu, menu->actionGeometry(add).center()));
  // The command has run on the provider row, and the current row is now the member it added.
  ASSERT_EQ(f->CurrentNode()->Level, 2);
  EXPECT_EQ(f->CurrentNode()->Member->GetLabel(), "New value");
}

TEST_F(ValueSetEditor, RenamingASetSendsItsMembersAgain) {
  auto f = Open();
  // With unsaved changes the rename asks first; Cancel refuses the edit.
  Labs(0).Member(0)->ChangeState = vscModified;
  // One answer is queued for one question. Cancel must stop the rename before an in-place editor
  // appears.
  answers = {QMessageBox::Cancel};
  ClickRow(*f, &model.List(0));
  EXPECT_TRUE(test::PressKey(Qt::Key_F2));
  EXPECT_EQ(asked.size(), 1u);
  EXPECT_TRUE(f->vstValueSet()->viewport()->findChildren<QLineEdit*>().isEmpty());  // no in-place editor
  answers = {QMessageBox::Yes};
  EXPECT_TRUE(test::PressKey(Qt::Key_F2));
  EXPECT_EQ(f->vstValueSet()->viewport()->findChildren<QLineEdit*>().size(), 1);
  // Yes saves the pending changes before the editor opens, so the rename starts from what the
  // server holds.
  EXPECT_FALSE(model.HasChanges());  // saved first
  EXPECT_TRUE(test::PressKey(Qt::Key_Escape));
  EXPECT_TRUE(f->isVisible());  // Esc ends the edit, not the form

  // The save above sent requests of its own. They are dropped so that the positions checked below
  // count from the rename.
  peer.Forget();
  EXPECT_TRUE(test::PressKey(Qt::Key_F2));
  EXPECT_TRUE(test::PressKey(Qt::Key_A, Qt::ControlModifier));
  EXPECT_TRUE(test::TypeText("CHEMISTRY"));
  EXPECT_TRUE(test::PressKey(Qt::Key_Return));
  // Lets the work that follows the end of the edit run before the requests and the tree are read.
  QApplication::processEvents();
  const auto requests = peer.Requests();
  ASSERT_GE(requests.size(), 6u);
  // A renamed set is sent as a delete of a record followed by an update (MUP) that carries the new
  // name in RDT-1. The first pair is checked.
  EXPECT_EQ(RequestField(requests[0], "MFE", 1), "MDL");
  EXPECT_EQ(RequestField(requests[1], "MFE", 1), "MUP");
  EXPECT_EQ(RequestField(requests[1], "RDT", 1), "CHEMISTRY");
  // The renamed set is now second, so rows and List positions taken before the rename no longer
  // point at it.
  EXPECT_EQ(Texts(*f), (std::vector<std::string>{"WARDS", "CHEMISTRY", "EQUIPMENT", "PLACES", "PROCEDURES"}));
  EXPECT_TRUE(errors.empty());
}

TEST_F(ValueSetEditor, ClosingWithChangesAsks) {
  auto f = Open();
  ClickRow(*f, Labs(0).Member(0).get());
  Run(*f, "mitemDelete");
  // Queued before the click, because an empty queue would answer Yes and save.
  answers = {QMessageBox::Cancel};
  EXPECT_TRUE(test::Click(f->btnClose()));
  EXPECT_EQ(asked.back(), "Do you want to save your changes?");
  EXPECT_TRUE(f->isVisible());
  // Esc asks the same.
  answers = {QMessageBox::Cancel};
  asked.clear();
  EXPECT_TRUE(test::PressKey(Qt::Key_Escape));
  EXPECT_EQ(asked, std::vector<std::string>{"Do you want to save your changes?"});
  EXPECT_TRUE(f->isVisible());
  answers = {QMessageBox::No};
  EXPECT_TRUE(test::Click(f->btnClose()));
  EXPECT_FALSE(f->isVisible());
  // Declining to save still closes with Accepted. The result therefore does not tell a caller
  // whether anything was saved; HasChanges on the model does.
  EXPECT_EQ(f->result(), QDialog::Accepted);
  EXPECT_TRUE(model.HasChanges());  // kept in the model
}

class RefusingValueSetEditor : public ValueSetEditor {
 protected:
  // The peer refuses Glucose, the second member of the provider's list, so a save gets one member
  // through before it fails.
  RefusingValueSetEditor() : ValueSetEditor("Glucose") {}
};

TEST_F(RefusingValueSetEditor, ARefusedSaveKeepsTheFormAndTheRestChanged) {
  auto f = Open();
  // The states are set directly in the model, so the form has to be refreshed before its Save
  // button can take the click.
  for (int i = 0; i < Labs(1).Count(); ++i) Labs(1).Member(i)->ChangeState = vscModified;
  f->RefreshValueSets(false);
  EXPECT_TRUE(test::Click(f->btnSave()));
  // The question before saving is answered by the default Yes. The refusal is then reported once
  // through the error hook.
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("Refused"), std::string::npos) << errors[0];
  EXPECT_EQ(Labs(1).Member(0)->ChangeState, vscUnchanged);  // sent before the refusal
  // The refused member stays modified, so Save remains enabled and can send it again.
  EXPECT_EQ(Labs(1).Member(1)->ChangeState, vscModified);
  EXPECT_TRUE(f->btnSave()->isEnabled());
  EXPECT_TRUE(f->isVisible());
}

TEST(ValueSetEditorProviders, AProviderIsChosenWithTheStaffLookUp) {
  // The staff look-up answers one member known by a local identifier and a
  // provider number: the provider number is the provider.
  THL7ComboBase holder;
  // STF-2 holds two identifiers separated by "~": L1 from LOCAL and 0423451X from AUSHICPR. The
  // first one is not the answer wanted, so taking it blindly would fail the test.
  holder.SetMessageText("MSH|^~\\&|A|B|||20261228||MFN^M02|1|P|2.3.1\rSTF|77|L1^^^LOCAL~0423451X^^^AUSHICPR|SMITH^JOHN\r");
  SetStaffLookupHook([&](const TStaffLookupRequest&, std::vector<Ref<ISTF>>& chosen) {
    // Segment 1 is the STF, as the MSH is segment 0. The hook refers to holder, which must live as
    // long as the hook is set.
    chosen.push_back(As<ISTF>(holder.GetHL7Decoder().GetSegment(1)));
    return true;
  });
  std::string provider;
  // The editor's own hook is called without a parent window. It passes the question to the staff
  // look-up and picks the provider number from the member chosen.
  EXPECT_TRUE(TfrmValueSetEditor::StaffLookupHook()(nullptr, provider));
  EXPECT_EQ(provider, "0423451X");
  // The hook is global and refers to the local holder, so it is removed before the test ends.
  SetStaffLookupHook({});
  provider.clear();
  EXPECT_FALSE(TfrmValueSetEditor::StaffLookupHook()(nullptr, provider)) << "the stand-in chooses nobody";
}

}  // namespace
}  // namespace qv
