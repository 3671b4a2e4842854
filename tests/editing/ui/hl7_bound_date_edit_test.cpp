// The bound free-text date edit: what it saves, what validation says, how
// it shows a loaded value, the keys that step it, and the three-box date.
#include <gtest/gtest.h>

#include <functional>

#include <QAction>
#include <QCalendarWidget>
#include <QLineEdit>
#include <QTableView>
#include <QToolButton>

#include "../../qt_test_application.h"
#include "bound_model.h"
#include "editing/ui/hl7_date_edit.h"
#include "framework/framework.h"
#include "framework/framework_settings.h"
#include "hl7/hl7_datetime.h"
#include "type_over.h"
#include "util/exceptions.h"

namespace qv {
namespace {

using test::Bind;
using test::TFieldStoreModel;

// Drives THL7DateEdit and the three-box TfraHL7Date with typed, pasted and clicked input and
// checks the HL7 text that comes out. In the bound tests, input changes only the edit's text;
// model.Save() or leaving the field moves it to the Date field, and model.writes counts how often.
// Validation puts its findings into the handler, and they are flattened here to prefixed strings
// so that kind, wording and order are compared together. The unbound tests read GetHL7Value()
// straight from the edit.
std::vector<std::string> Messages(const TRzErrorHandler& handler) {
  std::vector<std::string> out;
  for (const TRzError& e : handler.Items())
    out.push_back(std::string(e.Kind == TRzErrorKind::Warning ? "warning: " : "error: ") + e.Message);
  return out;
}

// The masks limit precision. Too much is cut to the maximum with a warning: 14:30 under YYYYMMDD
// is saved as 20081225. Too little is saved as it stands but is an error: 12/2008 gives 200812. An
// empty minimum sets no lower limit.
TEST(HL7DateEdit, SavesWithinTheMasksAndValidationSaysWhy) {
  struct Case {
    const char* typed;
    const char* minimum;
    const char* maximum;
    const char* saved;
    std::vector<std::string> findings;
  } cases[] = {
      {"25/12/2008", "YYYYMMDD", "YYYYMMDD", "20081225", {}},
      {"25/12/2008 14:30", "YYYYMMDD", "YYYYMMDD", "20081225", {"warning: Date value is more precise than allowed"}},
      {"25/12/2008 14:30", "YYYYMMDD", "YYYYMMDDHHMM", "200812251430", {}},
      {"12/2008", "YYYYMMDD", "YYYYMMDD", "200812", {"error: Date value is not precise enough!"}},
      {"12/2008", "", "YYYYMMDD", "200812", {}},
      {"31/02/2008", "YYYYMMDD", "YYYYMMDD", "", {"error: Invalid date", "error: Date value is not precise enough!"}},
      {"abc", "", "YYYYMMDD", "", {"error: Invalid date"}},
      {"", "YYYYMMDD", "YYYYMMDD", "", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    TFieldStoreModel model;
    TRzErrorHandler handler;
    model.ErrorHandler = &handler;
    THL7DateEdit edit;
    edit.HL7MinimumMask = c.minimum;
    edit.HL7MaximumMask = c.maximum;
    Bind(edit, model, "Date");
    // Pasting keeps letters that typing would drop, so abc reaches the reader and is refused. For
    // the empty case a key and a Backspace leave an edited but empty field, which is saved empty
    // and gives no finding even with a minimum mask.
    if (*c.typed) {
      ASSERT_TRUE(test::PasteOver(&edit, c.typed));
    } else {
      // A field typed into and emptied again.
      ASSERT_TRUE(test::TypeOver(&edit, "1"));
      ASSERT_TRUE(test::PressKey(Qt::Key_Backspace));
    }
    model.Save();
    EXPECT_EQ(model.Text("Date"), c.saved);
    model.Validate(false);
    EXPECT_EQ(Messages(handler), c.findings);
    // Comes after the list is compared because it is given the same handler. A warning alone also
    // makes it false, as the second row shows.
    EXPECT_EQ(edit.ValidateDate(handler), c.findings.empty());
  }
}

TEST(HL7DateEdit, TypingMarksItChangedAndLeavingSavesIt) {
  TFieldStoreModel model;
  THL7DateEdit edit;
  Bind(edit, model, "Date");
  ASSERT_TRUE(test::TypeOver(&edit, "5x/6a/2008"));
  EXPECT_EQ(edit.text().toStdString(), "5/6/2008") << "letters are dropped";
  EXPECT_EQ(model.writes, 0) << "typing alone writes nothing";
  model.Save();
  EXPECT_EQ(model.Text("Date"), "20080605");
  model.Save();
  EXPECT_EQ(model.writes, 1);
}

TEST(HL7DateEdit, ALoadedValueShowsDayMonthYearAndTime) {
  TFieldStoreModel model;
  // The offset is left out of the text and does not shift the time: 14:30 stays 14:30.
  model.SetText("Date", "200812251430+1000");
  THL7DateEdit edit;
  Bind(edit, model, "Date");
  model.Load();
  EXPECT_EQ(edit.text().toStdString(), "25.12.2008 14:30");
  // A load is not the user's edit; with the flag set, the next save could write the value back
  // without its offset.
  EXPECT_FALSE(edit.Changed);
  // Without a value the text stays.
  ASSERT_TRUE(test::PasteOver(&edit, "kept"));
  model.fields.erase("Date");
  model.Load();
  EXPECT_EQ(edit.text().toStdString(), "kept");
  THL7DateEdit loose;
  loose.SetHL7Model(&model);
  model.Load();
  EXPECT_EQ(loose.text().toStdString(), "") << "an unbound date edit shows nothing";
}

// Plain arrows step a day, Control with Down a week, Page Down a month, and the Page keys with
// Control a year. The start at 31 January 2008 makes the month step shorten the day: February ends
// on the 29th in that leap year.
TEST(HL7DateEdit, KeysStepTheDate) {
  struct Case {
    Qt::Key key;
    Qt::KeyboardModifiers mods;
    const char* value;
  } cases[] = {
      {Qt::Key_Down, Qt::NoModifier, "20080201"},     {Qt::Key_Up, Qt::NoModifier, "20080130"},
      {Qt::Key_PageDown, Qt::NoModifier, "20080229"}, {Qt::Key_PageDown, Qt::ControlModifier, "20090131"},
      {Qt::Key_Down, Qt::ControlModifier, "20080207"}, {Qt::Key_PageUp, Qt::ControlModifier, "20070131"},
  };
  for (const Case& c : cases) {
    THL7DateEdit edit;
    ASSERT_TRUE(test::TypeOver(&edit, "31/01/2008"));
    ASSERT_TRUE(test::PressKey(c.key, c.mods));
    EXPECT_EQ(edit.GetHL7Value(), c.value);
  }
}

// A date the edit shows must read back as the same date: a month-first or
// year-first date format is shown day first, as the edit reads it, so a
// loaded or stepped date is not turned into another one on the next save.
TEST(HL7DateEdit, ShownDatesReadBackAsTheSameDateWhateverTheFormat) {
  struct Case {
    const char* format;
    const char* shown;  // of 4 March 2008
  } cases[] = {{"dd.mm.yyyy", "04.03.2008"}, {"mm/dd/yy", "04/03/2008"}, {"yyyy-mm-dd", "04/03/2008"}};
  Ref<IebGlobalStorage> global = GetFramework()->GetStore()->GetGlobalStorage();
  // The format is shared through the framework's store, so the present one is kept and written
  // back after the loop.
  const std::string saved = global->ReadString("HTML", "DateFormat", "*");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.format);
    global->WriteString("HTML", "DateFormat", c.format);
    THL7DateEdit edit;
    edit.ShowHL7Value("20080304");
    // With mm/dd/yy a month-first text would be 03/04/08, which the edit, reading day first, would
    // take for 3 April.
    EXPECT_EQ(edit.text().toStdString(), c.shown);
    EXPECT_EQ(edit.GetHL7Value(), "20080304");
    // The first step rewrites the text and the second has to read it again. Shown month first, 1
    // February would be 02/01/2008 and the second step would give 3 January.
    ASSERT_TRUE(test::TypeOver(&edit, "31/01/2008"));
    ASSERT_TRUE(test::PressKey(Qt::Key_Down));
    ASSERT_TRUE(test::PressKey(Qt::Key_Down));
    EXPECT_EQ(edit.GetHL7Value(), "20080202") << "two steps from 31 January";
    // A year or a month stays as precise as it is.
    for (const char* partial : {"1995", "199503"}) {
      // Both ways of showing a value are tried; neither may fill a missing month or day with 01.
      edit.SetHL7Value(partial);
      EXPECT_EQ(edit.GetHL7Value(), partial);
      edit.ShowHL7Value(partial);
      EXPECT_EQ(edit.GetHL7Value(), partial);
    }
  }
  global->WriteString("HTML", "DateFormat", saved);
}

TEST(HL7DateEdit, SpaceCompletesFromTodayAndTheCalendarPicks) {
  THL7DateEdit edit;
  edit.HL7MaximumMask = "YYYYMMDDHHMM";
  ASSERT_TRUE(test::TypeOver(&edit, "25"));
  ASSERT_TRUE(test::PressKey(Qt::Key_Space));
  const std::string completed = edit.text().toStdString();
  EXPECT_EQ(completed.substr(0, 3), "25/");
  // The rest comes from the clock, so only the length is fixed: sixteen characters for day, month,
  // four-digit year and HH:MM.
  EXPECT_EQ(completed.size(), std::string("25/12/2026 10:30").size()) << completed;
  EXPECT_EQ(edit.cursorPosition(), edit.text().size());
  // The time put in is the current one; a time typed next takes its place.
  ASSERT_TRUE(test::TypeText("10:30"));
  EXPECT_EQ(edit.text().toStdString(), completed.substr(0, completed.size() - 5) + "10:30");
  const std::string value = edit.GetHL7Value();
  ASSERT_EQ(value.size(), 12u) << edit.text().toStdString();
  EXPECT_EQ(value.substr(8), "1030");

  THL7DateEdit picked;
  ASSERT_TRUE(test::TypeOver(&picked, "31/01/2008"));
  ASSERT_TRUE(test::PressKey(Qt::Key_F2));
  auto* calendar = picked.findChild<QCalendarWidget*>("calendar");
  ASSERT_TRUE(calendar);
  EXPECT_EQ(calendar->selectedDate(), QDate(2008, 1, 31));
  // To 4 March by keyboard: two months on (29 March), three weeks back,
  // four days back; Enter picks it.
  for (Qt::Key key : {Qt::Key_PageDown, Qt::Key_PageDown, Qt::Key_Up, Qt::Key_Up, Qt::Key_Up, Qt::Key_Left,
                      Qt::Key_Left, Qt::Key_Left, Qt::Key_Left})
    ASSERT_TRUE(test::PressKey(key));
  // The first Page Down lands on 29 February, which has no 31st, and the second keeps the 29th; 29
  // less 21 less 4 is the 4th.
  EXPECT_EQ(calendar->selectedDate(), QDate(2008, 3, 4));
  ASSERT_TRUE(test::PressKey(Qt::Key_Return));
  EXPECT_EQ(picked.GetHL7Value(), "20080304");
}

// Opening the calendar moves the focus to its popup for a moment; the
// half-typed text must not be saved (nor read and refused) then, only when
// the user really leaves the field.
TEST(HL7DateEdit, OpeningTheCalendarIsNotLeavingTheField) {
  struct Case {
    const char* name;
    std::function<void(THL7DateEdit&)> open;
  } cases[] = {
      {"F2", [](THL7DateEdit&) { EXPECT_TRUE(test::PressKey(Qt::Key_F2)); }},
      {"Alt+Down", [](THL7DateEdit&) { EXPECT_TRUE(test::PressKey(Qt::Key_Down, Qt::AltModifier)); }},
      {"button", [](THL7DateEdit& e) {
         auto* button = e.findChild<QToolButton*>();
         ASSERT_TRUE(button);
         EXPECT_TRUE(test::Click(button));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TFieldStoreModel model;
    QWidget window;
    auto* edit = new THL7DateEdit(&window);
    auto* other = new QLineEdit(&window);
    other->move(0, 40);
    window.resize(240, 80);
    Bind(*edit, model, "Date");
    ASSERT_TRUE(test::ShowWindow(&window));
    ASSERT_TRUE(test::TypeOver(edit, "25/12"));
    c.open(*edit);
    // Pending focus events arrive here, so a save they cause is counted by the check on writes.
    QCoreApplication::processEvents();
    auto* calendar = edit->findChild<QCalendarWidget*>("calendar");
    ASSERT_TRUE(calendar);
    EXPECT_EQ(model.writes, 0) << "opening the calendar saved " << model.Text("Date");
    // A click on 4 March: the month the calendar opened on is today's, so
    // the day is chosen by keyboard first, then clicked where it shows.
    auto* days = calendar->findChild<QTableView*>();
    ASSERT_TRUE(days);
    // Turns the page without changing the selected date, so the value read below comes from the
    // click.
    calendar->setCurrentPage(2008, 3);
    test::Settle();
    const QModelIndex day = [&] {
      for (int r = 0; r < days->model()->rowCount(); ++r)
        for (int col = 0; col < days->model()->columnCount(); ++col) {
          const QModelIndex i = days->model()->index(r, col);
          // Row 0 holds the weekday names, and the last rows run on into April, which has a 4th of
          // its own; 4 March 2008 lies in row 2.
          if (r > 0 && i.data().toInt() == 4 && (r < 3)) return i;
        }
      return QModelIndex();
    }();
    ASSERT_TRUE(day.isValid());
    ASSERT_TRUE(test::Click(days->viewport(), days->visualRect(day).center()));
    EXPECT_EQ(edit->GetHL7Value(), "20080304");
    ASSERT_TRUE(test::Click(other));
    EXPECT_EQ(model.Text("Date"), "20080304");
    // One write for the whole course: opening, picking and leaving for the other box.
    EXPECT_EQ(model.writes, 1);
  }
}

// The value is built from the year down and stops at the first blank part, so day 3 without a
// month gives just 1979. All parts blank give an empty text, not an error.
TEST(HL7DateFrame, DatesOfAnyPrecision) {
  struct Case {
    const char *day, *month, *year, *value;
  } cases[] = {
      {"", "5", "1979", "197905"}, {"3", "", "1979", "1979"}, {"3", "5", "1979", "19790503"}, {"", "", "", ""},
  };
  for (const Case& c : cases) {
    TfraHL7Date frame;
    ASSERT_TRUE(test::TypeOver(frame.edDay, c.day));
    ASSERT_TRUE(test::TypeOver(frame.edMonth, c.month));
    ASSERT_TRUE(test::TypeOver(frame.edYear, c.year));
    EXPECT_EQ(frame.GetHL7Date(), c.value) << c.year << c.month << c.day;
  }
  struct Bad {
    // Each row has one bad part, and the error names it. The x stays in the month box and is
    // refused only on reading.
    const char *day, *month, *year, *error;
  } bad[] = {{"1", "1", "2100", "Invalid Year"}, {"1", "0", "1979", "Invalid Month"},
             {"32", "1", "1979", "Invalid Day"}, {"1", "x", "1979", "Invalid Month"}};
  for (const Bad& b : bad) {
    TfraHL7Date frame;
    ASSERT_TRUE(test::TypeOver(frame.edDay, b.day));
    ASSERT_TRUE(test::TypeOver(frame.edMonth, b.month));
    ASSERT_TRUE(test::TypeOver(frame.edYear, b.year));
    try {
      frame.GetHL7Date();
      ADD_FAILURE() << b.error;
    } catch (const EHL7DateTimeConversion& e) {
      EXPECT_EQ(std::string(e.what()), b.error);
    }
  }
  TfraHL7Date strict;
  strict.AllowBlankParts = false;
  ASSERT_TRUE(test::TypeOver(strict.edYear, "1979"));
  // A frame left at its default takes a year without a month; with blank parts forbidden the same
  // gap is an error.
  EXPECT_THROW(strict.GetHL7Date(), EHL7DateTimeConversion);
}

}  // namespace
}  // namespace qv
