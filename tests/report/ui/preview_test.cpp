// The pager and the print preview offscreen: real PDF output read back with
// poppler's tools, and the preview's controls driven as a user would.
#include "report/ui/preview_form.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <QToolButton>

#include "qt_test_application.h"
#include "user_actions.h"
#include "platform/ui/qt_text.h"
#include "report/ui/html_view.h"
#include "util/exceptions.h"

namespace qv {
namespace {

// Each paragraph but the last asks for a break after it, so Pages(3) has two breaks and makes
// three pages. A break after the last one could add a blank page and upset the counts.
std::string Pages(int count) {
  std::string html;
  for (int i = 1; i <= count; ++i)
    html += "<p" + std::string(i < count ? " style=\"page-break-after: always\"" : "") + ">Section " +
            std::to_string(i) + "</p>";
  return html;
}

// Runs a program with its arguments as a list, so paths need no quoting. It gives an empty string
// when the program cannot be started or has not finished within 60 seconds.
QString Tool(const QString& program, const QStringList& args) {
  QProcess p;
  p.start(program, args);
  if (!p.waitForFinished(60000)) return {};
  return QString::fromUtf8(p.readAllStandardOutput());
}

TEST(PrnStatusForm, APrinterThatFailsIsAnErrorOfTheFactory) {
  THtmlView view;
  view.SetPage(MakeRef<TFixedHTMLPage>(Pages(1)));
  THtmlPager pager(*view.document());
  QTemporaryDir dir;
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(dir.filePath("no/such/folder/report.pdf"));  // cannot be written
  TPrnStatusForm status(nullptr);
  try {
    // The output folder does not exist, so printing fails after the status window has come into
    // use. The error must arrive as the factory's wrapper with its class name, and the window must
    // be hidden again afterwards.
    status.DoPrint(pager, printer, 1, 1);
    ADD_FAILURE() << "no error";
  } catch (const EDelphiError& e) {
    EXPECT_STREQ(e.what(), "Printing failed");
    EXPECT_EQ(e.DelphiClassName, "EQvPrinterException");
  }
  EXPECT_FALSE(status.isVisible());
}

TEST(HtmlPager, PrintsPagesWithTheirHeadersToPDF) {
  THtmlView view;
  view.SetPage(MakeRef<TFixedHTMLPage>(Pages(3)));
  THtmlPager pager(*view.document());
  // The painter is called with the page's number counted from 1, and its text goes into the PDF as
  // text, which is how pdftotext can find "Page 2" below.
  pager.SetHeaderPainter([](QPainter& p, const QRectF& band, int page, int count) {
    p.drawText(band, Qt::AlignCenter, QString("Page %1").arg(page));
  });
  std::vector<int> progress;
  QTemporaryDir dir;
  const QString file = dir.filePath("report.pdf");
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(file);
  auto margins = MakeRef<TPrintMarginSettings>();
  ApplyPrintMargins(printer, *margins);
  // The range 1 to 99 is cut to the three pages there are. The callback gets 0 once before the
  // first page and then each page number, which makes 0, 1, 2, 3; its answer decides whether
  // printing goes on.
  ASSERT_TRUE(pager.Print(printer, 1, 99, [&](int page) {
    progress.push_back(page);
    return true;
  }));
  EXPECT_EQ(pager.PageCount(), 3);
  EXPECT_EQ(progress, (std::vector<int>{0, 1, 2, 3}));
  const QString info = Tool("pdfinfo", {file});
  // The word boundary keeps a count such as 30 from passing for 3.
  EXPECT_TRUE(info.contains(QRegularExpression("Pages:\\s+3\\b"))) << info.toStdString();
  const QString text = Tool("pdftotext", {file, "-"});
  EXPECT_TRUE(text.contains("Page 2")) << text.toStdString();
  EXPECT_TRUE(text.contains("Section 3")) << text.toStdString();

  // a range, and an abort part way
  const QString two = dir.filePath("two.pdf");
  printer.setOutputFileName(two);
  ASSERT_TRUE(pager.Print(printer, 2, 3));
  EXPECT_TRUE(Tool("pdfinfo", {two}).contains(QRegularExpression("Pages:\\s+2\\b")));
  EXPECT_FALSE(Tool("pdftotext", {two, "-"}).contains("Section 1"));
  printer.setOutputFileName(dir.filePath("aborted.pdf"));
  // The callback agrees at 0 and 1 and declines at 2, so printing stops part way and Print answers
  // false.
  EXPECT_FALSE(pager.Print(printer, 1, 3, [](int page) { return page < 2; }));
}

TEST(HtmlPager, ASmallerPrintScaleTakesMorePages) {
  THtmlView view;
  std::string html;
  for (int i = 0; i < 200; ++i) html += "<p>line " + std::to_string(i) + "</p>";
  view.SetPage(MakeRef<TFixedHTMLPage>(html));
  THtmlPager pager(*view.document());
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  // The scale works against the size of the print: 2.0 makes the text small and the pages few, 0.5
  // makes it large and the pages many. Each Layout uses the scale set just before it.
  pager.SetPrintScale(2.0);
  const int small = pager.Layout(printer);
  pager.SetPrintScale(0.5);
  const int large = pager.Layout(printer);
  EXPECT_GT(large, small);
  // The pictures follow the scale still in force, 0.5, with one for each page of that layout.
  EXPECT_EQ(pager.Pictures(printer).size(), static_cast<size_t>(large));
}

// The view is a member because the form keeps working with it through a pointer. Each test's form
// is a local, so it is destroyed before the view.
class PreviewTest : public ::testing::Test {
 protected:
  // Sets the page first, since the form lays out the view's content while it is being constructed.
  // The checks here and in Find are EXPECT because ASSERT cannot be used in a function that
  // returns a value.
  std::unique_ptr<TPreviewForm> Preview(int pages) {
    view_.SetPage(MakeRef<TFixedHTMLPage>(Pages(pages)));
    auto form = std::make_unique<TPreviewForm>(nullptr, &view_);
    form->resize(800, 600);
    EXPECT_TRUE(test::ShowWindow(form.get()));
    return form;
  }
  template <class T>
  static T* Find(QWidget* form, const char* name) {
    T* w = form->findChild<T*>(name);
    EXPECT_TRUE(w) << name;
    return w;
  }
  THtmlView view_;
};

TEST_F(PreviewTest, OnePageDisablesPaging) {
  auto form = Preview(1);
  EXPECT_TRUE(test::CheckWindow(form.get()));
  EXPECT_FALSE(form->Cancelled());
  EXPECT_EQ(form->PageCount(), 1);
  for (const char* name : {"FirstPageSpeed", "PrevPageSpeed", "NextPageSpeed", "LastPageSpeed", "PageNumSpeed"})
    EXPECT_FALSE(Find<QToolButton>(form.get(), name)->isEnabled()) << name;
  EXPECT_EQ(Find<QLabel>(form.get(), "CurPageLabel")->text(), "Page 1 of 1");
  EXPECT_EQ(form->windowTitle(), "Preview Form");
}

TEST_F(PreviewTest, PagingFollowsThePage) {
  auto form = Preview(3);
  ASSERT_EQ(form->PageCount(), 3);
  ASSERT_TRUE(test::Click(Find<QToolButton>(form.get(), "NextPageSpeed")));
  EXPECT_EQ(Find<QLabel>(form.get(), "CurPageLabel")->text(), "Page 2 of 3");
  EXPECT_TRUE(Find<QToolButton>(form.get(), "PrevPageSpeed")->isEnabled());
  ASSERT_TRUE(test::Click(Find<QToolButton>(form.get(), "LastPageSpeed")));
  // CurrentPage counts from 0 while the label counts from 1, so the last of three pages is 2 here
  // and "Page 3 of 3" to the user.
  EXPECT_EQ(form->CurrentPage(), 2);
  EXPECT_FALSE(Find<QToolButton>(form.get(), "NextPageSpeed")->isEnabled());
  EXPECT_TRUE(Find<QToolButton>(form.get(), "PageNumSpeed")->isEnabled());
  ASSERT_TRUE(test::Click(Find<QToolButton>(form.get(), "FirstPageSpeed")));
  EXPECT_EQ(form->CurrentPage(), 0);
}

TEST_F(PreviewTest, TheZoomToolStopsAtItsLimitsAndSwitchesToCustom) {
  auto form = Preview(1);
  auto* zoom = Find<QComboBox>(form.get(), "ZoomBox");
  EXPECT_EQ(zoom->currentText(), "Fit To Page");
  EXPECT_TRUE(Find<QToolButton>(form.get(), "FitPageBut")->isChecked());
  ASSERT_TRUE(test::ChooseInCombo(zoom, "100%"));
  EXPECT_DOUBLE_EQ(form->ZoomFactor(), 1.0);
  EXPECT_EQ(Find<QLabel>(form.get(), "ZoomLabel")->text(), "100%");
  // The zoom tool: a click on the page, left in, right out.
  QWidget* page = Find<QWidget>(form.get(), "PB1");
  auto zoomIn = [&] { ASSERT_TRUE(test::Click(page)); };
  auto zoomOut = [&] { ASSERT_TRUE(test::Click(page, {-1, -1}, Qt::RightButton)); };
  zoomIn();
  // A click multiplies the factor by 1.5. The result matches no entry of the list, so the box
  // turns to "Custom" and the fit button is released.
  EXPECT_DOUBLE_EQ(form->ZoomFactor(), 1.5);
  EXPECT_EQ(zoom->currentText(), "Custom");
  EXPECT_FALSE(Find<QToolButton>(form.get(), "FitPageBut")->isChecked());
  while (form->ZoomFactor() < 20) zoomIn();
  // The limit is tested before a step and not after it. From 1.5 the clicks give 2.25, 3.38, 5.06,
  // 7.59, 11.39, 17.09 and then 25.63, which is past 20 but below 30, the most one step from under
  // 20 can reach.
  const double top = form->ZoomFactor();
  EXPECT_LT(top, 30);
  {
    // Without the blocker, choosing "100%" would reach the form and set the factor back to 1.
    const QSignalBlocker quiet(zoom);  // the list shows something else, the factor stays
    zoom->setCurrentText("100%");
  }
  zoomIn();  // at 20 or more: kept, and the list says "Custom"
  EXPECT_DOUBLE_EQ(form->ZoomFactor(), top);
  EXPECT_EQ(zoom->currentText(), "Custom");
  while (form->ZoomFactor() > 0.1) zoomOut();
  // The lower end works the same way: the loop stops at the first factor of 0.1 or less, and one
  // more click must leave it alone.
  const double bottom = form->ZoomFactor();
  zoomOut();
  EXPECT_DOUBLE_EQ(form->ZoomFactor(), bottom);
}

TEST_F(PreviewTest, PrintSizeGoesFrom55To155) {
  // Set before the form exists, because the form takes its starting size from the view. The size
  // shown is 200 less 100 times the scale: 1.25 gives 75, 1.45 gives 55 and 0.45 gives 155.
  view_.SetPrintScale(1.25);
  auto form = Preview(2);
  EXPECT_EQ(form->PrintSize(), 75);
  auto* smaller = form->findChild<QAction*>("actSmaller");
  auto* bigger = form->findChild<QAction*>("actBigger");
  ASSERT_TRUE(smaller && bigger);
  // The tool bar's button of an action, pressed while it can be; on a
  // screen too narrow for the whole bar it is behind the bar's extension.
  auto press = [&](QAction* action, int times) {
    // A press moves the size by 5, so 75 to 55 takes four presses and 55 to 155 takes twenty. The
    // counts passed in are larger on purpose: the loop has to end because the action is disabled
    // at its limit.
    for (int i = 0; i < times && action->isEnabled(); ++i) {
      QToolButton* button = nullptr;
      for (QObject* o : action->associatedObjects())
        if (auto* b = qobject_cast<QToolButton*>(o); b && b->isVisible()) button = b;
      if (button) {
        ASSERT_TRUE(test::Click(button));
        continue;
      }
      auto* more = form->findChild<QToolButton*>("qt_toolbar_ext_button");
      ASSERT_NE(more, nullptr) << FromQString(action->text()) << " shows nowhere";
      // The handler is registered before the click on the extension button, so that it is in place
      // when the menu pops up. It then clicks the action's own rectangle inside that menu.
      test::RunWhenModal([&](QWidget* popup) {
        auto* menu = qobject_cast<QMenu*>(popup);
        ASSERT_NE(menu, nullptr);
        ASSERT_TRUE(menu->actions().contains(action));
        ASSERT_TRUE(test::Click(menu, menu->actionGeometry(action).center()));
      });
      ASSERT_TRUE(test::Click(more));
      test::Settle();
    }
  };
  press(smaller, 10);
  EXPECT_EQ(form->PrintSize(), 55);
  EXPECT_FALSE(smaller->isEnabled());
  EXPECT_DOUBLE_EQ(view_.PrintScale(), 1.45);
  press(bigger, 30);
  EXPECT_EQ(form->PrintSize(), 155);
  EXPECT_FALSE(bigger->isEnabled());
  EXPECT_TRUE(smaller->isEnabled());
  EXPECT_DOUBLE_EQ(view_.PrintScale(), 0.45);
  EXPECT_GE(form->PageCount(), 2);
}

}  // namespace
}  // namespace qv

namespace qv {
namespace {

TEST_F(PreviewTest, CancellingTheFirstLayoutAnswersCancelled) {
  view_.SetPage(MakeRef<TFixedHTMLPage>(Pages(3)));
  // The constructor lays out the pages before it returns, so the cancelling click has to be queued
  // beforehand. The timer fires when the layout lets events through, and finds the status window
  // among the top-level widgets because the test has no pointer to it.
  QTimer::singleShot(0, [] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* status = qobject_cast<TPrnStatusForm*>(w); status && status->isVisible()) {
        ASSERT_TRUE(test::Click(status->findChild<QPushButton*>("CancelButton")));
      }
  });
  TPreviewForm form(nullptr, &view_);
  // A cancelled first layout leaves a form that exists but holds no pages, so a caller has to ask
  // Cancelled() before showing it.
  EXPECT_TRUE(form.Cancelled());
  EXPECT_EQ(form.PageCount(), 0);
}

TEST_F(PreviewTest, InTwoPageModeTheLastPageLeavesTheSecondBoxEmpty) {
  auto form = Preview(3);
  ASSERT_TRUE(test::Click(Find<QToolButton>(form.get(), "TwoPageBut")));
  EXPECT_TRUE(Find<QWidget>(form.get(), "PagePanel2")->isVisible());
  // True only if each pixel of the box is opaque white, so a page's text, a grid line or a border
  // would make it false.
  auto blank = [&](const char* box) {
    const QImage shot = Find<QWidget>(form.get(), box)->grab().toImage();
    for (int y = 0; y < shot.height(); ++y)
      for (int x = 0; x < shot.width(); ++x)
        if (shot.pixel(x, y) != qRgb(255, 255, 255)) return false;
    return true;
  };
  EXPECT_FALSE(blank("PB2"));  // page 2 beside page 1
  // The last page of three goes into the first box and there is no fourth for the second.
  ASSERT_TRUE(test::Click(Find<QToolButton>(form.get(), "LastPageSpeed")));
  EXPECT_FALSE(blank("PB1"));
  EXPECT_TRUE(blank("PB2"));
  ASSERT_TRUE(test::Click(Find<QToolButton>(form.get(), "GridBut")));
  EXPECT_TRUE(blank("PB2"));  // no page, no grid either
  EXPECT_FALSE(blank("PB1"));
}

}  // namespace
}  // namespace qv

namespace qv {
namespace {

// A page whose print settings are its own, not the stored ones.
class TScaledPage : public TFixedHTMLPage {
 public:
  using TFixedHTMLPage::TFixedHTMLPage;
  // Makes a new settings object at each call, so a change to one that was handed out does not
  // carry over to the next. The left margin is in centimetres: 3.0 here is the 30 mm expected of
  // the printer below.
  Ref<IPrintMarginSettings> GetPrintMarginSettings() override {
    auto m = MakeRef<TPrintMarginSettings>();
    m->SetScaling(1.5);
    m->SetMarginLeft(3.0);
    m->SetOverrideMargins(true);
    return m;
  }
};

TEST(PreviewPrinting, ThePagesSettingsGiveTheScaleAndTheMarginsAndARangePrints) {
  THtmlView view;
  view.SetPage(MakeRef<TScaledPage>(Pages(3)));
  // Setting the page is enough for its scale to replace the view's. A scale of 1.5 gives print
  // size 50, which lies below the 55 where the Smaller button stops, so the page's own value is
  // not cut to the buttons' range.
  EXPECT_DOUBLE_EQ(view.PrintScale(), 1.5);
  TPreviewForm form(nullptr, &view);
  EXPECT_EQ(form.PrintSize(), 50);
  EXPECT_NEAR(form.Meta().Printer.pageLayout().margins(QPageLayout::Millimeter).left(), 30.0, 0.01);
  QTemporaryDir dir;
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(dir.filePath("range.pdf"));
  // Prints from a form that was never shown, to a printer of the caller's own. Both ends of the
  // range count, so 2 to 3 gives two pages.
  ASSERT_TRUE(form.PrintRange(printer, 2, 3));
  EXPECT_TRUE(Tool("pdfinfo", {dir.filePath("range.pdf")}).contains(QRegularExpression("Pages:\\s+2\\b")));
}

}  // namespace
}  // namespace qv

namespace qv {
namespace {

// The page-mode pair and the tool pair are two groups: choosing the hand
// keeps the page mode, choosing two pages keeps the tool. The keyboard
// reaches the other button of each pair with the arrow keys.
TEST_F(PreviewTest, ThePageModeAndTheToolAreTwoGroups) {
  auto form = Preview(3);
  auto* one = Find<QToolButton>(form.get(), "OnePageBut");
  auto* two = Find<QToolButton>(form.get(), "TwoPageBut");
  auto* zoom = Find<QToolButton>(form.get(), "ZoomCursorBut");
  auto* hand = Find<QToolButton>(form.get(), "HandCursorBut");
  EXPECT_TRUE(test::CheckWindow(form.get()));
  // Tab stops at one button of each pair, the arrows choose within it.
  ASSERT_TRUE(test::FocusByTab(one));
  // The arrow key moves the focus and checks the button in one go, so no key press is needed to
  // choose it.
  ASSERT_TRUE(test::PressKey(Qt::Key_Right));
  EXPECT_TRUE(test::HasFocus(two));
  EXPECT_TRUE(two->isChecked());
  EXPECT_FALSE(one->isChecked());
  EXPECT_TRUE(zoom->isChecked()) << "the tool stays";
  EXPECT_TRUE(Find<QWidget>(form.get(), "PagePanel2")->isVisible());
  // The mouse on the other pair.
  ASSERT_TRUE(test::Click(hand));
  EXPECT_TRUE(hand->isChecked());
  EXPECT_FALSE(zoom->isChecked());
  EXPECT_TRUE(two->isChecked()) << "the page mode stays";
  ASSERT_TRUE(test::Click(one));
  EXPECT_TRUE(one->isChecked());
  EXPECT_TRUE(hand->isChecked()) << "the tool stays";
}

}  // namespace
}  // namespace qv

namespace qv {
namespace {

// On a narrow screen (1366 pixels at scale two) every tool of the bar
// still shows, Smaller and Bigger among them, and Tab reaches them.
TEST_F(PreviewTest, ANarrowPreviewShowsAndTabsToEveryTool) {
  auto form = Preview(2);
  form->resize(683, 384);
  test::Settle();
  // A form whose tools needed more room would refuse to shrink this far, and the visibility checks
  // below would then prove nothing.
  ASSERT_LE(form->width(), 683);
  EXPECT_TRUE(test::CheckWindow(form.get()));
  for (const char* name : {"actSmaller", "actBigger"}) {
    SCOPED_TRACE(name);
    auto* action = form->findChild<QAction*>(name);
    ASSERT_NE(action, nullptr);
    // Hidden buttons are accepted in this search, unlike in the print size test, so that the check
    // below can report one pushed behind the extension.
    QToolButton* button = nullptr;
    for (QObject* o : action->associatedObjects())
      if (auto* b = qobject_cast<QToolButton*>(o)) button = b;
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->isVisible()) << "not behind the bar's extension";
    EXPECT_TRUE(test::FocusByTab(button));
  }
  const int before = form->PrintSize();
  // The loop leaves the focus on the button it tabbed to last, so "actBigger" must stay the last
  // name in its list.
  ASSERT_TRUE(test::PressKey(Qt::Key_Space));  // Bigger, which has the focus
  EXPECT_EQ(form->PrintSize(), before + 5);
}

}  // namespace
}  // namespace qv
