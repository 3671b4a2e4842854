// "Load HL7 File" on every result the project holds, as a user opens it
// (View menu, the program's own file dialog) on a 1600 by 1000 screen and on
// a 1366 by 768 screen at scale 2: every value, unit, reference range and
// abnormal flag of each observation can be scrolled into the preview's view
// and shows there whole, not cut by its box or by the window's edge.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <filesystem>

#include "app/archetype_preview_form.h"
#include "app/editor_form_fixture.h"
#include "app/editor_startup.h"
#include "forms/ui/container_panels.h"
#include "forms/ui/form_user_actions.h"
#include "forms/ui/pq_archetype_panel.h"
#include "forms/ui/qv_archetype_editor_box.h"
#include "framework/ui/eb_buttons.h"
#include "framework/ui/screen_fit.h"
#include "hl7/hl7_message.h"
#include "small_screen_run.h"
#include "user_actions.h"
#include "util/string_utils.h"

namespace qv::test {
namespace {

TEST(ResultOnScreens, OnA1600By1000Screen) {
  if (qEnvironmentVariableIsSet(kSmallScreenRun)) GTEST_SKIP() << "the run on the screen";
  EXPECT_EQ(RunOnScreen("ResultInItsWindow.*", 1600, 1000, 1), 0) << "see the run's output above";
}

TEST(ResultOnScreens, OnA1366By768ScreenAtScaleTwo) {
  if (qEnvironmentVariableIsSet(kSmallScreenRun)) GTEST_SKIP() << "the run on the screen";
  EXPECT_EQ(RunOnScreen("ResultInItsWindow.*", 1366, 768, 2), 0) << "see the run's output above";
}

// Every file of tests/data that holds a result. A batch (FHS, BHS) the
// preview refuses in words (see laboratory_messages_test).
std::vector<fs::path> ResultFiles() {
  std::vector<fs::path> files;
  for (const char* folder : {"hl7", "models", "pit"})
    for (const auto& e : fs::directory_iterator(fs::path(QV_TESTDATA_DIR) / folder)) {
      const std::string ext = e.path().extension().string();
      if (ext != ".hl7" && ext != ".oru") continue;
      const std::string text = FileToString(e.path().string());
      if (text.find("|ORU^R") != std::string::npos && text.rfind("FHS", 0) != 0 && text.rfind("BHS", 0) != 0)
        files.push_back(e.path());
    }
  std::sort(files.begin(), files.end());
  return files;
}

// What a numeric observation of the file says: the preview must show each.
struct TQuantity {
  std::string value, unit, unitText, range, flag;
};

std::vector<std::string> Split(const std::string& text, char at) {
  std::vector<std::string> parts(1);
  for (char c : text)
    if (c == at) parts.emplace_back();
    else parts.back() += c;
  return parts;
}

// The numeric observations of the text, in order.
std::vector<TQuantity> QuantitiesOf(const std::string& text) {
  std::vector<TQuantity> found;
  std::string lines = text;
  std::replace(lines.begin(), lines.end(), '\n', '\r');
  for (const std::string& line : Split(lines, '\r')) {
    const std::string segment = Trim(line);
    if (segment.rfind("OBX|", 0) != 0) continue;
    std::vector<std::string> f = Split(segment, '|');
    f.resize(std::max<size_t>(f.size(), 9));
    if (f[2] != "NM") continue;
    TQuantity q;
    q.value = Trim(f[5]);
    const std::vector<std::string> unit = Split(f[6], '^');
    q.unit = unit[0];
    q.unitText = unit.size() > 1 ? unit[1] : std::string();
    q.range = f[7];
    q.flag = f[8];
    found.push_back(q);
  }
  return found;
}

// The room a control gives its text, and the width the text needs.
int TextRoom(QWidget* w) {
  if (auto* combo = qobject_cast<QComboBox*>(w)) {
    QStyleOptionComboBox option;
    option.initFrom(combo);
    option.editable = combo->isEditable();
    return combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo).width();
  }
  if (auto* edit = qobject_cast<QLineEdit*>(w)) {
    // The frame and the line edit's own margin of two pixels a side.
    return edit->contentsRect().width() - edit->textMargins().left() - edit->textMargins().right() - 4 -
           (edit->hasFrame() ? 2 * edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth) : 0);
  }
  return w->contentsRect().width();
}

QString ShownText(QWidget* w) {
  if (auto* combo = qobject_cast<QComboBox*>(w)) return combo->currentText();
  if (auto* edit = qobject_cast<QLineEdit*>(w)) return edit->text();
  if (auto* label = qobject_cast<QLabel*>(w)) return label->text();
  return {};
}

// Why the user could not read the text in w once scrolled to it, or "".
std::string Unreadable(QWidget* w, QScrollArea* area) {
  if (!w) return "no control";
  if (!w->isVisible()) return "not shown";
  ScrollTo(w);
  const QRect inViewport(w->mapTo(area->viewport(), QPoint(0, 0)), w->size());
  if (!area->viewport()->rect().contains(inViewport))
    return "at " + RectText(inViewport) + ", outside the view " + RectText(area->viewport()->rect());
  const QRect inWindow(w->mapTo(w->window(), QPoint(0, 0)), w->size());
  if (!w->window()->rect().contains(inWindow)) return "off the window's edge at " + RectText(inWindow);
  const QString text = ShownText(w);
  const int needed = w->fontMetrics().horizontalAdvance(text);
  if (needed > TextRoom(w))
    return "cut: '" + Utf8(text) + "' needs " + std::to_string(needed) + " pixels, its box gives " +
           std::to_string(TextRoom(w));
  return "";
}

class ResultInItsWindow : public ProgramEditorTest {
 protected:
  void SetUp() override {
    if (!qEnvironmentVariableIsSet(kSmallScreenRun)) GTEST_SKIP() << "runs on a screen of its own";
    PrepareTemplateEditor(*MakeRef<TConfigItemList>());
    KeepWindowsOnScreen(*qApp);
    ProgramEditorTest::SetUp();
  }
};

TEST_F(ResultInItsWindow, EveryValueUnitRangeAndFlagOfEveryResultShowsWhole) {
  const std::vector<fs::path> files = ResultFiles();
  ASSERT_GE(files.size(), 8u);
  ASSERT_TRUE(ShowWindow(form.get()));
  int checked = 0;
  for (const fs::path& file : files) {
    SCOPED_TRACE(file.filename().string());
    const fs::path copy = Path(file.filename().string());
    fs::copy_file(file, copy, fs::copy_options::overwrite_existing);
    const std::vector<TQuantity> expected = QuantitiesOf(FileToString(copy.string()));
    auto faults = std::make_shared<std::vector<std::string>>();
    auto seen = std::make_shared<int>(0);
    std::function<void(QWidget*)> onPreview;
    onPreview = [=, &onPreview](QWidget* dialog) {
      if (auto* box = qobject_cast<QMessageBox*>(dialog)) {
        // A notice on the way, answered with its default button.
        RunWhenModal(onPreview);
        QAbstractButton* answer = box->defaultButton() ? box->defaultButton() : box->buttons().value(0);
        EXPECT_TRUE(Click(answer));
        return;
      }
      auto* preview = dynamic_cast<TfrmArchetypePreview*>(dialog);
      ASSERT_NE(preview, nullptr) << Describe(dialog);
      EXPECT_TRUE(CheckOnScreen(preview));
      TQvArchetypeEditorBox* box = preview->QvArchetypeEditorBox1();
      if (qEnvironmentVariableIsSet("QV_GRAB")) {
        preview->grab().save(QString("/tmp/view161_%1_%2.png")
                                 .arg(QString::fromStdString(file.filename().string()))
                                 .arg(preview->width()));
      }
      // Where the screen has the room, the window is as wide as its rows:
      // no column runs off its edge.
      const int rows = box->widget()->minimumWidth();
      if (rows + 100 < preview->screen()->availableGeometry().width()) {
        EXPECT_EQ(box->horizontalScrollBar()->maximum(), 0)
            << "rows of " << rows << " pixels in a window of " << preview->width();
      }
      std::vector<TPQArchetypePanel*> panels = PanelsOf<TPQArchetypePanel>(box->GetRootPanel());
      *seen = static_cast<int>(panels.size());
      for (size_t i = 0; i < panels.size() && i < expected.size(); ++i) {
        TPQArchetypePanel* p = panels[i];
        const TQuantity& q = expected[i];
        const std::string name = Utf8(p->Caption());
        struct {
          const char* what;
          QWidget* control;
          std::string text;
        } shown[] = {{"value", p->ValueEdit(), q.value},
                     {"unit", p->UnitsBox(), q.unit},
                     {"range", p->ReferenceRangeEdit(), q.range},
                     {"flag", p->AbnormalFlagLabel(), q.flag}};
        for (const auto& s : shown) {
          if (s.text.empty()) continue;
          const std::string reads = Utf8(ShownText(s.control));
          // A unit shows by its code or by its name.
          if (reads != s.text && !(s.control == p->UnitsBox() && !q.unitText.empty() && reads == q.unitText)) {
            faults->push_back(name + ": the " + s.what + " reads '" + Utf8(ShownText(s.control)) + "', not '" +
                              s.text + "'");
            continue;
          }
          if (const std::string why = Unreadable(s.control, box); !why.empty())
            faults->push_back(name + ": the " + s.what + " '" + s.text + "' " + why);
        }
      }
      // Every other value the form shows (a text, a code) shows whole too.
      for (QWidget* w : box->widget()->findChildren<QWidget*>()) {
        if (!qobject_cast<QLineEdit*>(w) && !qobject_cast<QComboBox*>(w)) continue;
        if (!w->isVisible() || ShownText(w).trimmed().isEmpty() || qobject_cast<QComboBox*>(w->parentWidget())) continue;
        if (const std::string why = Unreadable(w, box); !why.empty())
          faults->push_back(Describe(w) + " " + why);
      }
      EXPECT_TRUE(Click(preview->Buttons()->btnOKButton()));
    };
    // View › Load HL7 File by its keys; the file named in the open dialog.
    RunWhenModal([=, &onPreview](QWidget* dialog) {
      EXPECT_EQ(Utf8(dialog->windowTitle()), "Open HL7 Message");
      ASSERT_NE(qobject_cast<QLineEdit*>(QApplication::focusWidget()), nullptr) << "the file name box has the focus";
      ASSERT_TRUE(TypeText(QString::fromStdString(copy.string())));
      RunWhenModal(onPreview);
      ASSERT_TRUE(PressKey(Qt::Key_Return));
    });
    ASSERT_TRUE(FocusByTab(form->Tree()));
    ASSERT_TRUE(PressKey(Qt::Key_V, Qt::AltModifier));
    ASSERT_TRUE(PressKey(Qt::Key_L));
    ASSERT_TRUE(ShowWindow(form.get())) << "the window system activates the window again";
    EXPECT_EQ(*seen, static_cast<int>(expected.size())) << "a quantity panel for each numeric observation";
    EXPECT_EQ(*faults, std::vector<std::string>{});
    checked += static_cast<int>(expected.size());
  }
  EXPECT_GT(checked, 20) << "numeric observations checked over " << files.size() << " files";
}

}  // namespace
}  // namespace qv::test
