// The bound edit controls over a model of the test's own: what each shows
// on "LOAD", what it writes and when, and how the check box, the rich edits
// and the unbound controls behave.
#include "editing/ui/hl7_edits.h"

#include <gtest/gtest.h>

#include <QCalendarWidget>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>
#include <QMenu>
#include <QTextCursor>

#include "../../qt_test_application.h"
#include "bound_model.h"
#include "editing/ui/edit_xcn.h"
#include "editing/ui/hl7_combos.h"
#include "editing/ui/hl7_date_edit.h"
#include "framework/ui/typed_work.h"
#include "util/exceptions.h"
#include "type_over.h"
#include "user_actions.h"

namespace qv {
namespace {

using test::Bind;
using test::TFieldStoreModel;

// Runs each bound control through load, input and save against a TFieldStoreModel and compares its
// display with the stored field. Bind gives a control its model and field, model.Load() fills it,
// and model.writes shows whether and when it wrote. THL7Edit, the spin edit, the check box and
// THL7RichEdit write as the user changes them, whereas THL7RichText waits for a save. Mouse and
// key input needs a shown window, so those tests show one first.
TEST(HL7Edits, UnboundControlsShowTheirDefaults) {
  TFieldStoreModel model;
  THL7Edit edit;
  THL7SpinEdit spin;
  THL7RzDateEdit date;
  THL7RichEdit rich;
  // A model but no field: nothing to read.
  Bind(edit, model, "");
  Bind(spin, model, "");
  Bind(date, model, "");
  Bind(rich, model, "");
  model.Load();
  EXPECT_EQ(edit.text().toStdString(), "HL7 Field Unassigned");
  // A spin edit without a field shows -1, which keeps it apart from a bound one whose empty field
  // counts as 0.
  EXPECT_EQ(spin.value(), -1);
  EXPECT_TRUE(date.IsEmpty());
  EXPECT_EQ(date.GetHL7DateText(), "");
  EXPECT_EQ(rich.toPlainText().toStdString(), "HL7 Field Unassigned");
  // A form's handler supplies another text.
  edit.HL7Load = [](QObject*, THL7EditingModelBase*, std::string& text) { text = "from the form"; };
  // The handler gets the text by reference, and what it leaves there is displayed in place of the
  // default.
  model.Load();
  EXPECT_EQ(edit.text().toStdString(), "from the form");
  EXPECT_EQ(model.writes, 0);
}

TEST(HL7Edits, AnEditWritesAtEachKeystrokeAndNotAgainAtSave) {
  TFieldStoreModel model;
  model.SetText("Name", "Ann");
  THL7Edit edit;
  Bind(edit, model, "Name");
  model.Load();
  EXPECT_EQ(edit.text().toStdString(), "Ann");
  EXPECT_EQ(model.writes, 0) << "a load writes nothing back";
  EXPECT_FALSE(edit.ChangedSinceLoad());
  ASSERT_TRUE(test::ShowWindow(&edit));
  ASSERT_TRUE(test::Click(&edit));
  ASSERT_TRUE(test::PressKey(Qt::Key_End));
  ASSERT_TRUE(test::TypeText("ie"));
  // Two keys, two writes: Anni, then Annie. Each write settles the change, so the save below finds
  // nothing left to do.
  EXPECT_EQ(model.writes, 2);
  EXPECT_EQ(model.Text("Name"), "Annie");
  EXPECT_TRUE(edit.ChangedSinceLoad());
  model.Save();
  EXPECT_EQ(model.writes, 2) << "nothing is still changed";
  // A refused write reaches HL7Save.
  std::string refused;
  THL7Edit loose;
  // A model but no field name: the typed text cannot be stored and is handed to the handler
  // instead.
  loose.SetHL7Model(&model);
  loose.HL7Save = [&](QObject*, THL7EditingModelBase*, std::string& text) { refused = text; };
  ASSERT_TRUE(test::ShowWindow(&loose));
  ASSERT_TRUE(test::Click(&loose));
  ASSERT_TRUE(test::TypeText("x"));
  EXPECT_EQ(refused, "x");
}

TEST(HL7Edits, ASpinEditShowsTheFieldAsAnInteger) {
  TFieldStoreModel model;
  THL7SpinEdit spin;
  Bind(spin, model, "Count");
  // A text that is not wholly a number counts as 0; 12a is not cut down to 12.
  for (auto [text, shown] : {std::pair{"12a", 0}, std::pair{"", 0}, std::pair{"42", 42}, std::pair{"-3", -3}}) {
    model.SetText("Count", text);
    model.Load();
    EXPECT_EQ(spin.value(), shown) << text;
  }
  ASSERT_TRUE(test::TypeOver(&spin, "7"));
  EXPECT_EQ(model.Text("Count"), "7");
}

// Each kind of bound control on a shown window, walked through by Tab and
// saved as a form saves them all: nothing typed, nothing shown differently
// and nothing written.
TEST(HL7Edits, AWalkByTabChangesNoBoundControl) {
  TFieldStoreModel model;
  Ref<IHL7XPN> mother = MakeRef<TDefaultXPN>();
  mother->SetFamilyName("BROWN");
  // A name is stored as an object, not as text, so it is kept out of the table below and is
  // compared only through the window's state.
  model.fields["Mother"] = mother;
  const struct {
    const char* path;
    const char* text;
  } fields[] = {{"Name", "Ann"}, {"Order", ""}, {"Count", "2"}, {"Birth", "19800507"}, {"Death", ""},
                {"Title", "Mr."}, {"Other", ""}};
  for (const auto& f : fields) model.SetText(f.path, f.text);
  QWidget window;
  auto* layout = new QVBoxLayout(&window);
  // Binds a control and hands it to the layout, so that the window owns it; the control is
  // returned for the caller to fill or keep. The window is declared after the model and is
  // destroyed first.
  const auto bound = [&](auto* control, const char* path) {
    Bind(*control, model, path);
    layout->addWidget(control);
    return control;
  };
  bound(new THL7Edit, "Name");
  auto* order = bound(new THL7SpinEdit, "Order");
  bound(new THL7SpinEdit, "Count");
  bound(new THL7DateEdit, "Birth");
  bound(new THL7DateEdit, "Death");
  // The choices are there before the load, so that Mr. and the empty value each find their item.
  for (const char* path : {"Title", "Other"}) bound(new THL7STComboBox, path)->addItems({"", "Mr.", "Dr."});
  bound(new TEditXPN, "Mother");
  model.Load();
  // Taken after the load and before any focus moves, this is the state that the walk must leave
  // unchanged.
  const std::string shown = EnteredState(window);
  // Showing 0 here would hide the difference between an empty field and a stored 0, which the last
  // row of the table below needs.
  EXPECT_EQ(order->text(), "") << "an empty field shows empty";
  EXPECT_EQ(model.writes, 0);
  ASSERT_TRUE(test::ShowWindow(&window));
  // Gaining and losing the focus is where a control might reformat its text and store it. Twenty
  // steps are more than enough to pass eight controls once.
  for (int i = 0; i < 20; ++i) ASSERT_TRUE(test::Tab());
  model.Save();
  EXPECT_EQ(EnteredState(window), shown);
  EXPECT_EQ(model.writes, 0);
  for (const auto& f : fields) EXPECT_EQ(model.Text(f.path), f.text) << f.path;

  // The empty box takes a number typed or stepped, and can be emptied again.
  const struct {
    // Qt::Key_unknown marks a row that types its text; any other key is pressed in the empty box.
    // Up gives 1, as an empty box steps from 0.
    Qt::Key key;
    const char* typed;
    const char* stored;
  } edits[] = {{Qt::Key_unknown, "3", "3"}, {Qt::Key_unknown, "", ""}, {Qt::Key_Up, "", "1"}, {Qt::Key_unknown, "0", "0"}};
  for (const auto& e : edits) {
    SCOPED_TRACE(std::string(e.typed) + " " + std::to_string(e.key));
    // The box is shared by the rows, so each starts again from an empty field.
    model.SetText("Order", "");
    model.Load();
    if (e.key == Qt::Key_unknown) {
      ASSERT_TRUE(test::TypeOver(order, e.typed));
    } else {
      ASSERT_TRUE(test::Click(order));
      ASSERT_TRUE(test::PressKey(e.key));
    }
    ASSERT_TRUE(test::Tab());
    EXPECT_EQ(model.Text("Order"), e.stored);
    EXPECT_EQ(order->text(), e.stored);
  }
}

TEST(HL7Edits, ADateEditWritesTheDayOrNothing) {
  TFieldStoreModel model;
  model.SetText("Birth", "19790503123000");
  THL7RzDateEdit date;
  Bind(date, model, "Birth");
  model.Load();
  // The stored time is not part of this control's value: 19790503123000 gives just the day.
  EXPECT_EQ(date.GetHL7DateText(), "19790503");
  // A date set from code is written at once too, without a save.
  date.setDate(QDate(1980, 2, 29));
  EXPECT_EQ(model.Text("Birth"), "19800229");
  // Text that is no date empties this control without an exception, unlike SetHL7Value() of
  // THL7DateEdit, which throws and keeps its text.
  date.SetHL7DateText("nonsense");
  EXPECT_TRUE(date.IsEmpty());
}

// An empty date holds the lowest date underneath: its calendar opens on
// this month, and the day the user clicks there is what is stored.
TEST(HL7Edits, AnEmptyDatesCalendarOpensOnThisMonth) {
  TFieldStoreModel model;
  QWidget window;
  auto* layout = new QVBoxLayout(&window);
  auto* date = new THL7RzDateEdit(&window);
  layout->addWidget(date);
  window.resize(300, 80);
  Bind(*date, model, "Birth");
  model.Load();
  ASSERT_TRUE(date->IsEmpty());
  ASSERT_TRUE(test::ShowWindow(&window));
  // The arrow at the box's right end.
  ASSERT_TRUE(test::Click(date, QPoint(date->width() - 6, date->height() / 2)));
  QCalendarWidget* calendar = date->calendarWidget();
  ASSERT_TRUE(calendar->isVisible()) << "the arrow opens the calendar";
  // The expected page and the expected value both come from this one reading of the clock.
  const QDate today = QDate::currentDate();
  EXPECT_EQ(calendar->yearShown(), today.year());
  EXPECT_EQ(calendar->monthShown(), today.month());
  // The 15th of the month shown, clicked where it is drawn.
  auto* days = calendar->findChild<QTableView*>();
  ASSERT_NE(days, nullptr);
  QModelIndex fifteenth;
  // The break below leaves only the inner loop, so the outer one also stops once an index is
  // found.
  for (int r = 0; r < days->model()->rowCount() && !fifteenth.isValid(); ++r)
    for (int c = 0; c < days->model()->columnCount(); ++c) {
      const QModelIndex i = days->model()->index(r, c);
      // The month's own 15th: rows before the 3rd hold the month before.
      if (i.data().toInt() == 15 && r >= 2) {
        fifteenth = i;
        break;
      }
    }
  ASSERT_TRUE(fifteenth.isValid());
  ASSERT_TRUE(test::Click(days->viewport(), days->visualRect(fifteenth).center()));
  // Picking the day stores it straight away; no save is called.
  EXPECT_EQ(model.Text("Birth"), QDate(today.year(), today.month(), 15).toString("yyyyMMdd").toStdString());
  EXPECT_FALSE(calendar->isVisible());
}

TEST(HL7CheckBox, LoadsSavesAndRefusesAClickWithoutAField) {
  TFieldStoreModel model;
  model.SetText("VIP", "");
  THL7CheckBox box;
  Bind(box, model, "VIP");
  model.Load();
  // An exception to loads writing nothing: the unticked box puts its own N into an empty field.
  EXPECT_EQ(model.Text("VIP"), "N") << "an empty field takes the box's state";
  // Only a capital Y ticks the box; a small y counts as unticked.
  for (auto [text, checked] : {std::pair{"Y", true}, std::pair{"y", false}, std::pair{"N", false}}) {
    model.SetText("VIP", text);
    model.Load();
    EXPECT_EQ(box.isChecked(), checked) << text;
  }
  ASSERT_TRUE(test::ShowWindow(&box));
  ASSERT_TRUE(test::Click(&box));
  EXPECT_EQ(model.Text("VIP"), "Y");
  box.HL7CheckedValue = "V1";
  ASSERT_TRUE(test::Click(&box));
  // The click before this unticked the box and Space ticks it again, so the new checked value is
  // what gets stored.
  ASSERT_TRUE(test::PressKey(Qt::Key_Space));
  EXPECT_EQ(model.Text("VIP"), "V1");

  // Called from code (a user's click reports it instead), the refusal raises.
  THL7CheckBox loose;
  // A model but no field, so the click has nowhere to save to.
  loose.SetHL7Model(&model);
  try {
    loose.Click();
    ADD_FAILURE() << "saved";
  } catch (const EHL7FailedMethod& e) {
    EXPECT_EQ(std::string(e.what()), "Failed to Save Checkbox value");
  }
  EXPECT_TRUE(loose.Changed) << "the value is tried again";
}

TEST(HL7RichEdit, BoldRunsAreTheFormattedTextsHighlight) {
  TFieldStoreModel model;
  const std::string stored = "Plain \\H\\bold\\N\\ and\\.br\\second \\T\\ line";
  model.SetText("Report", stored);
  THL7RichEdit rich;
  Bind(rich, model, "Report");
  model.Load();
  EXPECT_EQ(rich.toPlainText().toStdString(), "Plain bold and\nsecond & line");
  QTextCursor at(rich.document());
  // A cursor reports the format of the character before it. Plain and its space fill positions 0
  // to 5, so 7 stands just behind the b of bold.
  at.setPosition(7);
  EXPECT_EQ(at.charFormat().fontWeight(), QFont::Bold);
  EXPECT_EQ(model.writes, 0);
  // Typing writes the whole text back, highlight and escapes included.
  ASSERT_TRUE(test::ShowWindow(&rich));
  ASSERT_TRUE(test::Click(&rich));
  ASSERT_TRUE(test::PressKey(Qt::Key_End, Qt::ControlModifier));
  ASSERT_TRUE(test::TypeText("!"));
  // A single key writes the whole text again, so each escape has to come back exactly as it was
  // loaded.
  EXPECT_EQ(model.Text("Report"), stored + "!");
}

TEST(HL7RichText, FieldAtEachSaveAndTheWholeReportThroughTheReader) {
  TFieldStoreModel model;
  model.SetText("Report", "\\H\\A\\N\\");
  THL7RichText rich;
  Bind(rich, model, "Report");
  model.Load();
  EXPECT_EQ(rich.toPlainText().toStdString(), "A");
  EXPECT_FALSE(rich.Changed);
  rich.insertPlainText("b");
  EXPECT_TRUE(rich.Changed) << "a change does not save";
  EXPECT_EQ(model.writes, 0);
  model.Save();
  EXPECT_EQ(model.writes, 1);
  EXPECT_FALSE(rich.Changed);

  THL7RichText master;
  // In this mode the control works on the model's whole report instead of one field, so it is
  // given no field name.
  master.MasterRTF = true;
  master.SetHL7Model(&model);
  model.SetReportText("{\\rtf1 Report \\b text\\b0}");
  master.Load();
  EXPECT_EQ(master.toPlainText().toStdString(), "Report text");
  // The document goes back as RTF and its formatted text.
  master.Save();
  // The formatted text marks the bold run with the characters 2 and 3 in place of the RTF codes.
  EXPECT_EQ(model.GetOBXText(), "Report \x02text\x03");
  // A search from position 0 backwards can match only at the start, so this asks whether the text
  // begins with the RTF header.
  EXPECT_EQ(model.GetReportText().rfind("{\\rtf1", 0), 0u);
  std::string seen;
  TMasterRTFSaver old = SetMasterRTFSaver(
      [&](THL7EditingModelBase&, const QTextDocument& document) { seen = document.toPlainText().toStdString(); });
  master.Save();
  EXPECT_EQ(seen, "Report text");
  // The saver is global and refers to the local variable seen, so it must be taken out before the
  // test ends.
  SetMasterRTFSaver(old);
}

TEST(HL7Edits, DesignTimeBindingsShowAsText) {
  TFieldStoreModel model;
  THL7Edit edit;
  // While designing, the edit shows its segment and field name instead of a value, and no load is
  // needed.
  edit.SetDesigning(true);
  edit.SetHL7Segment(sPV1);
  edit.SetHL7Fieldname("VIP_Indicator");
  EXPECT_EQ(edit.text().toStdString(), "sPV1:VIP_Indicator");
  Ref<IHL7FieldControl> control = Supports<IHL7FieldControl>(Ref<IInterface>(static_cast<IHL7FieldControl*>(&edit)));
  ASSERT_TRUE(control);
  EXPECT_EQ(control->GetHL7Segment(), sPV1);
  THL7DataTypes types;
  control->GetAllowedTypes(types);
  EXPECT_EQ(types, HL7DataTypes({dtHL7ST, dtHL7NM}));
}

TEST(HL7Buttons, SizesAndItems) {
  THL7SpeedButton speed;
  EXPECT_EQ(speed.size(), QSize(28, 28));
  THL7MenuButton menu;
  EXPECT_EQ(menu.width(), 17);
  auto* popup = new QMenu(&menu);
  menu.SetDropDownMenu(popup);
  EXPECT_EQ(menu.DropDownMenu(), popup);
  // Deleting the popup also takes it out of its parent, so the button does not delete it again;
  // the button must drop its own pointer too.
  delete popup;
  EXPECT_EQ(menu.DropDownMenu(), nullptr) << "a destroyed menu is forgotten";
  THL7TriBooleanComboBox tri;
  // Stops the test on a wrong count before the items are read by index.
  ASSERT_EQ(tri.count(), 3);
  EXPECT_EQ(tri.itemText(0), "True");
  EXPECT_EQ(tri.itemText(1), "False");
  EXPECT_EQ(tri.itemText(2), "Unknown");
}

}  // namespace
}  // namespace qv
