/*
 * Drives the property grid as a user would, through its editors, and checks that edits reach the
 * object's setters and that refusals are reported without changing anything. TSample offers a
 * property of each kind through its table, and PropertyGridTest shows one in a grid, collecting
 * error messages and changed paths. Tests address a row by a dotted path such as "Range.Low":
 * NameCell finds it, OpenEditor opens its value, and Type or Choose enters something. The object's
 * fields, its count of setter calls and the shown text are then compared with each other.
 */
#include "platform/ui/property_grid.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <stdexcept>

#include "platform/sys_exceptions.h"
#include "platform/ui/property_model.h"
#include "qt_test_application.h"

namespace qv {
namespace {

// The child that TSample starts with. Its setters don't touch TSample::writes, so edits below
// "Range" can't be counted there.
class TRange : public TObject, public IPublished {
 public:
  static const TPropertyTable& PropertyTable() {
    static const TPropertyTable t = TPropertyTableBuilder<TRange>()
                                        .Float("Low", &TRange::low, &TRange::SetLow)
                                        .Float("High", &TRange::high, &TRange::SetHigh)
                                        .Build();
    return t;
  }
  const TPropertyTable* GetPropertyTable() const override { return &PropertyTable(); }
  void SetLow(double v) { low = v; }
  void SetHigh(double v) { high = v; }
  double low = 0, high = 10;
};

// Replaces TRange as the child when the shape changes. It has no property name in common with it,
// so stale rows are easy to tell.
class TCircle : public TObject, public IPublished {
 public:
  static const TPropertyTable& PropertyTable() {
    static const TPropertyTable t =
        TPropertyTableBuilder<TCircle>().Float("Radius", &TCircle::radius, &TCircle::SetRadius).Build();
    return t;
  }
  const TPropertyTable* GetPropertyTable() const override { return &PropertyTable(); }
  void SetRadius(double v) { radius = v; }
  double radius = 1;
};

// The enumerators must stand in the same order as the names in TSample's table, since a value is
// mapped to its name by position.
enum TColour { clRed, clGreen, clBlue };
enum TShape { shRange, shCircle };

// One property of every kind, read-only ones, failing setters, a child
// object that a setter replaces, and a child that answers its own parent.
class TSample : public TObject, public IPublished {
 public:
  static const TPropertyTable& PropertyTable() {
    // Properties given only a getter are read-only: "Id", "Size" and "Codes". The order here is
    // the order of the top rows in the grid.
    static const TPropertyTable t =
        TPropertyTableBuilder<TSample>()
            .Str("Name", &TSample::name, &TSample::SetName)
            .Str("Id", &TSample::id)
            .Int("Count", &TSample::count, &TSample::SetCount)
            .Int("Size", &TSample::size)
            .Int("Limit", &TSample::limit, &TSample::SetLimit)
            .Float("Ratio", &TSample::ratio, &TSample::SetRatio)
            .Bool("Active", &TSample::active, &TSample::SetActive)
            .Enum("Colour", {"clRed", "clGreen", "clBlue"}, &TSample::colour, &TSample::SetColour)
            .Dialog("Note", &TSample::note, &TSample::SetNote)
            .Dialog("Codes", &TSample::codes)
            .Str("Guarded", &TSample::guarded, &TSample::SetGuarded)
            .Enum("Shape", {"shRange", "shCircle"}, &TSample::shape, &TSample::SetShape)
            .Object("Range", &TSample::Child)
            .Object("Self", &TSample::Self)
            .Build();
    return t;
  }
  const TPropertyTable* GetPropertyTable() const override { return &PropertyTable(); }

  // writes goes up with each setter call, so a test can tell an edit that wrote the same value
  // from one that wrote nothing.
  void SetName(const std::string& v) { ++writes, name = v; }
  void SetCount(int64_t v) { ++writes, count = v; }
  void SetLimit(int64_t v) {
    ++writes;
    // Thrown before the assignment, so a refused value leaves limit as it was. The message is what
    // the user gets to see.
    if (v > 100) throw std::out_of_range("Limit must not exceed 100");
    limit = v;
  }
  void SetRatio(double v) { ++writes, ratio = v; }
  void SetActive(bool v) { ++writes, active = v; }
  void SetColour(TColour v) { ++writes, colour = v; }
  void SetNote(const std::string& v) { ++writes, note = v; }
  void SetGuarded(const std::string&) {
    ++writes;
    // EAbort stands for a refusal without a message: the grid has to keep the old value and report
    // nothing.
    throw EAbort();
  }
  void SetShape(TShape v) {
    ++writes;
    shape = v;
    // The assignment destroys the old child at once. A grid still holding a pointer to it after
    // this setter would read freed memory, so it must fetch the child again.
    if (v == shCircle) child = std::make_unique<TCircle>();
    else child = std::make_unique<TRange>();
  }
  TObject* Child() { return child.get(); }
  // Makes the object its own child, so a grid that expanded it without a check would never finish.
  TSample* Self() { return this; }

  std::string name = "Pulse", id = "at0001", note = "none", codes = "(Codes)", guarded = "g";
  int64_t count = 3, size = 42, limit = 10;
  double ratio = 0.5;
  bool active = false;
  TColour colour = clGreen;
  TShape shape = shRange;
  std::unique_ptr<TObject> child = std::make_unique<TRange>();
  // Counts calls of this object's setters, refused ones included.
  int writes = 0;
};

// The name cell of a property by its dotted path.
QModelIndex NameCell(const QAbstractItemModel& m, const QString& path) {
  // Goes down one level for each part of the path: "Range.Low" looks for "Range" at the top, then
  // for "Low" among its rows. An invalid parent means the top level.
  QModelIndex parent, found;
  for (const QString& part : path.split('.')) {
    found = {};
    for (int r = 0; r < m.rowCount(parent) && !found.isValid(); ++r)
      if (m.index(r, 0, parent).data().toString() == part) found = m.index(r, 0, parent);
    // A part not found gives an invalid index, which tests use to show that a row is gone.
    if (!found.isValid()) return {};
    parent = found;
  }
  return found;
}

// An editor may be the line edit itself or a widget around one, as with the dialog button. Returns
// null for no editor or one without a line edit.
QLineEdit* LineEditIn(QWidget* editor) {
  if (auto* e = qobject_cast<QLineEdit*>(editor)) return e;
  return editor ? editor->findChild<QLineEdit*>() : nullptr;
}

// The grid keeps a pointer to obj, and the collected messages and paths let a test check both what
// was reported and what was not.
class PropertyGridTest : public ::testing::Test {
 protected:
  // The tester listens to the model from before the first object is set, so each reset and change
  // in the tests is checked for consistency too. Fatal ends the program at the first broken rule.
  PropertyGridTest() : tester_(grid.Model(), QAbstractItemModelTester::FailureReportingMode::Fatal) {
    grid.SetErrorHandler([this](const QString& m) { errors << m; });
    // Notes the dotted path of each completed change, in order.
    QObject::connect(&grid, &TPropertyGrid::PropertyChanged, [this](const QString& p) { changed << p; });
    grid.resize(400, 600);
    grid.show();
    grid.SetObject(&obj);
  }

  // Column 1 holds the value beside the name. For a path that isn't there the result is an invalid
  // index, and Shown() gives an empty string.
  QModelIndex ValueCell(const QString& path) { return NameCell(*grid.Model(), path).siblingAtColumn(1); }
  QString Shown(const QString& path) { return ValueCell(path).data().toString(); }

  // Opens the value cell's editor the way the user does: by making it current.
  QWidget* OpenEditor(const QString& path) {
    const QModelIndex at = ValueCell(path);
    grid.View()->setCurrentIndex(at);
    // Making the cell current may already have opened the editor; edit() is called only when it
    // hasn't.
    if (!grid.View()->indexWidget(at)) grid.View()->edit(at);
    // Null when the cell can't be edited, which the read-only test relies on.
    return grid.View()->indexWidget(at);
  }
  // Types over the editor's text (text of any script, as an input method
  // delivers it) and confirms with Return.
  void Type(const QString& path, const QString& text) {
    QLineEdit* edit = LineEditIn(OpenEditor(path));
    ASSERT_NE(edit, nullptr) << path.toStdString();
    edit->selectAll();
    // A line edit inserts the text the event carries, so one event brings in the whole string
    // whatever keyboard it would need.
    QKeyEvent key(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, text);
    QApplication::sendEvent(edit, &key);
    QTest::keyClick(edit, Qt::Key_Return);
    QApplication::processEvents();  // the view commits a confirmed editor queued
  }
  void Choose(const QString& path, const QString& item) {
    auto* combo = qobject_cast<QComboBox*>(OpenEditor(path));
    ASSERT_NE(combo, nullptr) << path.toStdString();
    // Setting the index from code doesn't count as a choice by the user, so the Return below is
    // needed to commit it.
    combo->setCurrentIndex(combo->findText(item));
    QTest::keyClick(combo, Qt::Key_Return);
    QApplication::processEvents();
  }

  TSample obj;  // outlives the grid
  TPropertyGrid grid;
  QStringList errors, changed;

 private:
  // Declared after grid, so the model exists when the tester is made and is still there when it is
  // destroyed.
  QAbstractItemModelTester tester_;
};

TEST_F(PropertyGridTest, ShowsEveryPropertyWithChildObjectsExpanded) {
  const auto& model = *grid.Model();
  // One top row for each entry of the table; the rows below "Range" belong to their parent and are
  // not counted here.
  EXPECT_EQ(model.rowCount(), static_cast<int>(TSample::PropertyTable().All().size()));
  struct Case {
    const char* path;
    const char* shown;
  } cases[] = {{"Name", "Pulse"},    {"Id", "at0001"},   {"Count", "3"},      {"Ratio", "0.5"},
               {"Active", "False"},  {"Colour", "clGreen"}, {"Codes", "(Codes)"}, {"Range", "(TRange)"},
               {"Range.Low", "0"},   {"Range.High", "10"}, {"Self", "(TSample)"}};
  // The texts show the conversion by kind: a false Bool reads "False", an enumeration its name,
  // and a child object its class name in brackets.
  for (auto& c : cases) EXPECT_EQ(Shown(c.path).toStdString(), c.shown) << c.path;
  EXPECT_TRUE(grid.View()->isExpanded(NameCell(model, "Range")));
  // A child answering its own parent is shown, but not expanded forever.
  EXPECT_EQ(model.rowCount(NameCell(model, "Self")), 0);
}

TEST_F(PropertyGridTest, EditsReachTheSetters) {
  // Numbers are written and shown with "." whatever the user's locale.
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  struct Case {
    const char* path;
    const char* input;
    bool choose;  // a drop-down rather than typed text
    const char* shown;
    // Looks at the field itself, so that a grid showing the right text without having stored it
    // would fail. The two ends of int64_t would not both survive a detour through double.
    std::function<bool(const TSample&)> holds;
  } cases[] = {
      {"Name", "Blood pressure", false, "Blood pressure", [](const TSample& o) { return o.name == "Blood pressure"; }},
      {"Count", "-9223372036854775808", false, "-9223372036854775808",
       [](const TSample& o) { return o.count == std::numeric_limits<int64_t>::min(); }},
      {"Count", "9223372036854775807", false, "9223372036854775807",
       [](const TSample& o) { return o.count == std::numeric_limits<int64_t>::max(); }},
      {"Ratio", "2.5e-3", false, "0.0025", [](const TSample& o) { return o.ratio == 0.0025; }},
      {"Ratio", "-1234.125", false, "-1234.125", [](const TSample& o) { return o.ratio == -1234.125; }},
      {"Active", "True", true, "True", [](const TSample& o) { return o.active; }},
      {"Colour", "clBlue", true, "clBlue", [](const TSample& o) { return o.colour == clBlue; }},
      {"Note", "see chart", false, "see chart", [](const TSample& o) { return o.note == "see chart"; }},
      {"Range.Low", "-1.5", false, "-1.5",
       [](const TSample& o) { return static_cast<const TRange&>(*o.child).low == -1.5; }},
  };
  for (auto& c : cases) {
    // Compared after the edit to make sure that one confirmation calls the setter once, not once
    // for the key and again when the editor closes.
    const int before = obj.writes;
    if (c.choose) Choose(c.path, c.input);
    else Type(c.path, c.input);
    EXPECT_TRUE(c.holds(obj)) << c.path << " " << c.input;
    // Nested properties are left out because "Range.Low" is written by TRange's setter.
    if (!QString(c.path).contains('.')) { EXPECT_EQ(obj.writes, before + 1) << c.path; }
    EXPECT_EQ(Shown(c.path).toStdString(), c.shown) << c.path;
    // The path is reported in full, so "Range.Low" can't be mistaken for a property of the same
    // name elsewhere.
    EXPECT_EQ(changed.size() > 0 ? changed.last().toStdString() : "", c.path);
  }
  EXPECT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
  // The default locale belongs to the whole program and would otherwise stay German for later
  // tests.
  QLocale::setDefault(QLocale::c());
}

TEST_F(PropertyGridTest, ChoiceTakesEffectAtOnceAndUnchangedTextWritesNothing) {
  auto* combo = qobject_cast<QComboBox*>(OpenEditor("Colour"));
  ASSERT_NE(combo, nullptr);
  // A key press in the drop-down is a choice by the user, so it is written without waiting for the
  // editor to close.
  QTest::keyClick(combo, Qt::Key_Down);  // clGreen -> clBlue, no Return
  EXPECT_EQ(obj.colour, clBlue);
  EXPECT_EQ(changed, QStringList{"Colour"});

  // Confirming the text the cell already shows must not reach the setter: neither writes nor the
  // list of changes grows.
  const int before = obj.writes;
  Type("Name", "Pulse");
  EXPECT_EQ(obj.writes, before);
  EXPECT_EQ(changed, QStringList{"Colour"});
}

TEST_F(PropertyGridTest, SelectingARowEditsItsValue) {
  // The name cell is selected, but the grid moves on to the value beside it and opens the editor
  // there.
  grid.View()->setCurrentIndex(NameCell(*grid.Model(), "Count"));
  EXPECT_EQ(grid.View()->currentIndex(), ValueCell("Count"));
  EXPECT_NE(qobject_cast<QLineEdit*>(grid.View()->indexWidget(ValueCell("Count"))), nullptr);
}

TEST_F(PropertyGridTest, ReadOnlyPropertiesRefuseEditing) {
  // Two plain properties without a setter and two child objects, which have no text to edit.
  for (const char* path : {"Id", "Size", "Range", "Self"}) {
    const QModelIndex at = ValueCell(path);
    const QString before = at.data().toString();
    EXPECT_FALSE(at.flags() & Qt::ItemIsEditable) << path;
    EXPECT_EQ(OpenEditor(path), nullptr) << path;
    // Writes to the model directly, past the view: the model itself has to refuse, not only the
    // missing editor.
    EXPECT_FALSE(grid.Model()->setData(at, "7")) << path;
    EXPECT_EQ(Shown(path), before) << path;
  }
  // A dialog property without setter opens for its button only.
  QLineEdit* codes = LineEditIn(OpenEditor("Codes"));
  ASSERT_NE(codes, nullptr);
  EXPECT_TRUE(codes->isReadOnly());
  // The keys reach an open but read-only editor, so they must change nothing, and Return must not
  // commit.
  Type("Codes", "typed");
  EXPECT_FALSE(grid.Model()->setData(ValueCell("Codes"), "typed"));
  EXPECT_EQ(obj.codes, "(Codes)");
  // Still 0, so no attempt above got as far as a setter.
  EXPECT_EQ(obj.writes, 0);
  EXPECT_TRUE(changed.isEmpty());
}

// Covers refusals at two stages: text that can't be converted never reaches the setter, while 500
// for "Limit" and "x" for "Guarded" are converted and then refused by it.
TEST_F(PropertyGridTest, RefusedEditReportsItsTextAndKeepsTheOldValue) {
  struct Case {
    const char* path;
    const char* input;
    const char* message;  // empty: refused silently
  } cases[] = {
      {"Limit", "500", "Limit must not exceed 100"},
      {"Count", "12x", "'12x' is not a valid value for Count"},
      {"Count", "9223372036854775808", "'9223372036854775808' is not a valid value for Count"},
      {"Ratio", "1,5", "'1,5' is not a valid value for Ratio"},
      {"Guarded", "x", ""},
  };
  for (auto& c : cases) {
    errors.clear();
    const QString before = Shown(c.path);
    Type(c.path, c.input);
    // An empty message in the table means that no error may be reported, not that an empty one is
    // expected.
    EXPECT_EQ(errors, *c.message ? QStringList{c.message} : QStringList{}) << c.path << " " << c.input;
    EXPECT_EQ(Shown(c.path), before) << c.path;
  }
  // The fields are checked besides the shown text, which could have been put back on its own.
  EXPECT_EQ(obj.limit, 10);
  EXPECT_EQ(obj.count, 3);
  EXPECT_EQ(obj.ratio, 0.5);
  EXPECT_TRUE(changed.isEmpty());
}

TEST_F(PropertyGridTest, Utf8TextRoundTripsUnchanged) {
  // Assigned past the setter, so the grid knows nothing of it until Refresh().
  obj.name = "体温";
  grid.Refresh();
  EXPECT_EQ(Shown("Name"), QStringLiteral("体温"));
  struct Case {
    const char* path;
    QString typed;
    // A pointer to member lets one loop check different fields of obj.
    std::string TSample::*field;
  } cases[] = {{"Name", QStringLiteral("Температура"), &TSample::name}, {"Note", QStringLiteral("体温 37.5 °C"), &TSample::note}};
  for (auto& c : cases) {
    Type(c.path, c.typed);
    EXPECT_EQ(obj.*c.field, c.typed.toStdString()) << c.path;
    EXPECT_EQ(Shown(c.path), c.typed) << c.path;
  }
}

// The handler's result decides what follows: true counts as a change, false as none, and an
// exception is reported like a refused edit.
TEST_F(PropertyGridTest, DialogButtonHandsThePropertyToTheHandler) {
  enum TResult { rChanged, rUnchanged, rFails };
  struct Case {
    TResult result;
    QStringList changed;
    QStringList errors;
    const char* shown;
  } cases[] = {
      {rChanged, {"Codes"}, {}, "(Codes) 1"},
      {rUnchanged, {}, {}, "(Codes)"},
      {rFails, {}, {"No archetype is open"}, "(Codes)"},
  };
  for (auto& c : cases) {
    // The first case leaves "(Codes) 1" behind, so each case starts from the same text again.
    obj.codes = "(Codes)";
    grid.Refresh();
    changed.clear();
    errors.clear();
    QStringList asked;
    // Each round sets a new handler, which replaces the one before and sees the current case.
    grid.SetDialogHandler([&](TObject& owner, const TPropertyInfo& info) {
      asked << QString::fromStdString(info.name);
      // The handler gets the object that owns the property, not a copy, so it can change it
      // directly.
      EXPECT_EQ(&owner, &obj);
      if (c.result == rFails) throw std::runtime_error("No archetype is open");
      if (c.result == rChanged) obj.codes = "(Codes) 1";
      // "Codes" has no setter: the handler changes the object itself, and its answer is how the
      // grid learns that the row must be read again.
      return c.result == rChanged;
    });
    QWidget* editor = OpenEditor("Codes");
    ASSERT_NE(editor, nullptr);
    auto* button = editor->findChild<QToolButton*>();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(), QStringLiteral("…"));
    QTest::mouseClick(button, Qt::LeftButton);
    // One click must ask once.
    EXPECT_EQ(asked, QStringList{"Codes"});
    EXPECT_EQ(changed, c.changed);
    EXPECT_EQ(errors, c.errors);
    EXPECT_EQ(Shown("Codes").toStdString(), c.shown);
  }
}

TEST_F(PropertyGridTest, ChildReplacedByASetterIsShownAnew) {
  Choose("Shape", "shCircle");  // the old range object is gone now
  EXPECT_EQ(Shown("Range").toStdString(), "(TCircle)");
  // The rows of the old child must be gone as well as its name, or an edit in them would go to a
  // destroyed object.
  EXPECT_FALSE(NameCell(*grid.Model(), "Range.Low").isValid());
  // The new rows must work, not only be shown: the edit has to arrive in the TCircle now held by
  // obj.
  Type("Range.Radius", "3.5");
  EXPECT_EQ(static_cast<const TCircle&>(*obj.child).radius, 3.5);
  EXPECT_EQ(changed, (QStringList{"Shape", "Range.Radius"}));
  EXPECT_TRUE(errors.isEmpty());
}

TEST_F(PropertyGridTest, ChangeHandlerMayShowAnotherObject) {
  // The form re-selects its tree node after an edit; the grid then shows
  // another object while its editor is still being committed.
  TSample other;
  other.name = "Other";
  // Runs inside the grid's own signal, after the fixture's slot that was connected earlier. The
  // grid may not go on using the first object once this returns.
  QObject::connect(&grid, &TPropertyGrid::PropertyChanged, &grid, [&] { grid.SetObject(&other); });
  Type("Name", "Edited");
  // The edit still belongs to the object shown when it was typed; "Other" must not receive it.
  EXPECT_EQ(obj.name, "Edited");
  EXPECT_EQ(grid.Object(), &other);
  EXPECT_EQ(Shown("Name").toStdString(), "Other");
  // other is destroyed at the end of this test, before the fixture's grid, so the grid has to let
  // go of it here.
  grid.SetObject(nullptr);
}

TEST(PropertyGridDates, DatesReadAndTypeAsDates) {
  struct Case {
    // Days since 1899-12-30, with the time as a fraction. For 40606.21258101852 the fraction times
    // 86400 is 18367 seconds, which is 5 hours, 6 minutes and 7 seconds; .5 is noon.
    double days;
    const char* text;
  } cases[] = {{40606.21258101852, "2011-03-04 05:06:07"}, {0.0, "1899-12-30 00:00:00"}, {45000.5, "2023-03-15 12:00:00"}};
  for (const auto& c : cases) {
    EXPECT_EQ(DateTimeText(c.days).toStdString(), c.text);
    ASSERT_TRUE(DateTimeFromText(c.text).has_value()) << c.text;
    // Compares the texts and not the doubles, since the way through whole seconds may change the
    // last digits.
    EXPECT_EQ(DateTimeText(*DateTimeFromText(c.text)).toStdString(), c.text);
  }
  // A date without a time means midnight, so the fraction is zero.
  EXPECT_NEAR(*DateTimeFromText("2011-03-04"), 40606.0, 1e-9);
  // The bare day number is refused too: only date text is accepted, and a month 13 is not carried
  // into the next year.
  for (const char* bad : {"", "40606.2", "2011-13-01", "yesterday"}) EXPECT_FALSE(DateTimeFromText(bad)) << bad;
}

// The divider has two modes: it follows the width of the names, or it keeps a width that was set.
// Either way of setting a width ends the first mode, and SetDividerToNames() brings it back.
TEST_F(PropertyGridTest, TheNameColumnFollowsTheNamesUntilAWidthIsSetOrDragged) {
  grid.SetDivider(20);
  EXPECT_FALSE(grid.DividerFollowsNames());
  grid.SetDividerToNames();
  EXPECT_TRUE(grid.DividerFollowsNames());
  // Wide enough for "Guarded" in the view's own font, so no fixed pixel count is needed.
  EXPECT_GE(grid.Divider(), grid.View()->fontMetrics().horizontalAdvance("Guarded"));
  EXPECT_FALSE(grid.View()->header()->isHidden());
  // Resizing the header section stands for the user dragging it; the grid has to notice this
  // although its own SetDivider() wasn't called.
  grid.View()->header()->resizeSection(0, 150);
  EXPECT_FALSE(grid.DividerFollowsNames());
  // Showing an object is when the column could be fitted to the names again; the dragged width
  // must survive it.
  grid.SetObject(&obj);
  EXPECT_EQ(grid.Divider(), 150);
}

TEST_F(PropertyGridTest, WithoutAHandlerTheButtonOpensTheListEditor) {
  // Lines are stored with CRLF but edited with a plain line feed, so both directions of the
  // conversion are seen below.
  obj.note = "first\r\nsecond";
  grid.Refresh();
  QWidget* editor = OpenEditor("Note");
  ASSERT_NE(editor, nullptr);
  QString shown;
  // The click below doesn't return while the dialog is open, so the user's part is queued first
  // and runs in the dialog's event loop.
  QTimer::singleShot(0, [&] {
    QWidget* dialog = QApplication::activeModalWidget();
    ASSERT_NE(dialog, nullptr);
    auto* lines = dialog->findChild<QPlainTextEdit*>("Lines");
    ASSERT_NE(lines, nullptr);
    shown = lines->toPlainText();
    lines->setPlainText("first\nthird");
    // Only a QWidget pointer is at hand, so the dialog's accept slot is called by name. Without it
    // the click would never return.
    QMetaObject::invokeMethod(dialog, "accept");
  });
  QTest::mouseClick(editor->findChild<QToolButton*>(), Qt::LeftButton);
  EXPECT_EQ(shown, "first\nsecond");
  // The new text goes back with CRLF between its lines, and the change is reported once, as for a
  // typed edit.
  EXPECT_EQ(obj.note, "first\r\nthird");
  EXPECT_EQ(changed, QStringList{"Note"});
}

}  // namespace
}  // namespace qv
