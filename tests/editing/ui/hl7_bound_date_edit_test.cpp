// The bound free-text date edit: what it saves, what validation says, how
// it shows a loaded value, the keys that step it, and the three-box date.
#include <gtest/gtest.h>

#include <functional>

#include <QAction>
#include <QCalendarWidget>
#include <QLineEdit>
#include <QTest>

#include "../../qt_test_application.h"
#include "bound_model.h"
#include "editing/ui/hl7_date_edit.h"
#include "framework/framework.h"
#include "framework/framework_settings.h"
#include "hl7/hl7_datetime.h"
#include "util/exceptions.h"

namespace qv {
namespace {

using test::Bind;
using test::TFieldStoreModel;

std::vector<std::string> Messages(const TRzErrorHandler& handler) {
  std::vector<std::string> out;
  for (const TRzError& e : handler.Items())
    out.push_back(std::string(e.Kind == TRzErrorKind::Warning ? "warning: " : "error: ") + e.Message);
  return out;
}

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
    edit.setText(c.typed);
    edit.Changed = true;
    model.Save();
    EXPECT_EQ(model.Text("Date"), c.saved);
    model.Validate(false);
    EXPECT_EQ(Messages(handler), c.findings);
    EXPECT_EQ(edit.ValidateDate(handler), c.findings.empty());
  }
}

TEST(HL7DateEdit, TypingMarksItChangedAndLeavingSavesIt) {
  TFieldStoreModel model;
  THL7DateEdit edit;
  Bind(edit, model, "Date");
  QTest::keyClicks(&edit, "5x/6a/2008");
  EXPECT_EQ(edit.text().toStdString(), "5/6/2008") << "letters are dropped";
  EXPECT_EQ(model.writes, 0) << "typing alone writes nothing";
  model.Save();
  EXPECT_EQ(model.Text("Date"), "20080605");
  model.Save();
  EXPECT_EQ(model.writes, 1);
}

TEST(HL7DateEdit, ALoadedValueShowsDayMonthYearAndTime) {
  TFieldStoreModel model;
  model.SetText("Date", "200812251430+1000");
  THL7DateEdit edit;
  Bind(edit, model, "Date");
  model.Load();
  EXPECT_EQ(edit.text().toStdString(), "25.12.2008 14:30");
  EXPECT_FALSE(edit.Changed);
  // Without a value the text stays.
  edit.setText("kept");
  model.fields.erase("Date");
  model.Load();
  EXPECT_EQ(edit.text().toStdString(), "kept");
  THL7DateEdit loose;
  loose.SetHL7Model(&model);
  model.Load();
  EXPECT_EQ(loose.text().toStdString(), "") << "an unbound date edit shows nothing";
}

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
    edit.setText("31/01/2008");
    QTest::keyClick(&edit, c.key, c.mods);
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
  const std::string saved = global->ReadString("HTML", "DateFormat", "*");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.format);
    global->WriteString("HTML", "DateFormat", c.format);
    THL7DateEdit edit;
    edit.ShowHL7Value("20080304");
    EXPECT_EQ(edit.text().toStdString(), c.shown);
    EXPECT_EQ(edit.GetHL7Value(), "20080304");
    edit.setText("31/01/2008");
    QTest::keyClick(&edit, Qt::Key_Down);
    QTest::keyClick(&edit, Qt::Key_Down);
    EXPECT_EQ(edit.GetHL7Value(), "20080202") << "two steps from 31 January";
    // A year or a month stays as precise as it is.
    for (const char* partial : {"1995", "199503"}) {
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
  edit.setText("25");
  QTest::keyClick(&edit, Qt::Key_Space);
  const std::string completed = edit.text().toStdString();
  EXPECT_EQ(completed.substr(0, 3), "25/");
  EXPECT_EQ(completed.size(), std::string("25/12/2026 10:30").size()) << completed;
  EXPECT_EQ(edit.cursorPosition(), edit.text().size());

  THL7DateEdit picked;
  picked.setText("31/01/2008");
  picked.ShowCalendar();
  auto* calendar = picked.findChild<QCalendarWidget*>("calendar");
  ASSERT_TRUE(calendar);
  EXPECT_EQ(calendar->selectedDate(), QDate(2008, 1, 31));
  emit calendar->clicked(QDate(2008, 3, 4));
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
      {"F2", [](THL7DateEdit& e) { QTest::keyClick(&e, Qt::Key_F2); }},
      {"Alt+Down", [](THL7DateEdit& e) { QTest::keyClick(&e, Qt::Key_Down, Qt::AltModifier); }},
      {"button", [](THL7DateEdit& e) { e.actions().first()->trigger(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TFieldStoreModel model;
    QWidget window;
    auto* edit = new THL7DateEdit(&window);
    auto* other = new QLineEdit(&window);
    other->move(0, 40);
    Bind(*edit, model, "Date");
    window.show();
    window.activateWindow();
    edit->setFocus();
    QCoreApplication::processEvents();
    QTest::keyClicks(edit, "25/12");
    c.open(*edit);
    QCoreApplication::processEvents();
    auto* calendar = edit->findChild<QCalendarWidget*>("calendar");
    ASSERT_TRUE(calendar);
    EXPECT_EQ(model.writes, 0) << "opening the calendar saved " << model.Text("Date");
    emit calendar->clicked(QDate(2008, 3, 4));
    QCoreApplication::processEvents();
    EXPECT_EQ(edit->GetHL7Value(), "20080304");
    other->setFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(model.Text("Date"), "20080304");
    EXPECT_EQ(model.writes, 1);
  }
}

TEST(HL7DateFrame, DatesOfAnyPrecision) {
  struct Case {
    const char *day, *month, *year, *value;
  } cases[] = {
      {"", "5", "1979", "197905"}, {"3", "", "1979", "1979"}, {"3", "5", "1979", "19790503"}, {"", "", "", ""},
  };
  for (const Case& c : cases) {
    TfraHL7Date frame;
    frame.edDay->setText(c.day);
    frame.edMonth->setText(c.month);
    frame.edYear->setText(c.year);
    EXPECT_EQ(frame.GetHL7Date(), c.value) << c.year << c.month << c.day;
  }
  struct Bad {
    const char *day, *month, *year, *error;
  } bad[] = {{"1", "1", "2100", "Invalid Year"}, {"1", "0", "1979", "Invalid Month"},
             {"32", "1", "1979", "Invalid Day"}, {"1", "x", "1979", "Invalid Month"}};
  for (const Bad& b : bad) {
    TfraHL7Date frame;
    frame.edDay->setText(b.day);
    frame.edMonth->setText(b.month);
    frame.edYear->setText(b.year);
    try {
      frame.GetHL7Date();
      ADD_FAILURE() << b.error;
    } catch (const EHL7DateTimeConversion& e) {
      EXPECT_EQ(std::string(e.what()), b.error);
    }
  }
  TfraHL7Date strict;
  strict.AllowBlankParts = false;
  strict.edYear->setText("1979");
  EXPECT_THROW(strict.GetHL7Date(), EHL7DateTimeConversion);
}

}  // namespace
}  // namespace qv
