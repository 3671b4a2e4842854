// The HTML viewer offscreen: pages, their images, links and the widgets laid
// in the text.
#include "report/ui/html_view.h"

#include <gtest/gtest.h>

#include <chrono>

#include <QApplication>
#include <QBuffer>
#include <QMouseEvent>
#include <QTextCursor>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextFragment>

#include "platform/ui/qt_text.h"
#include "qt_test_application.h"
#include "user_actions.h"
#include "platform/resources.h"
#include "report/display_images.h"
#include "report/ui/page_markup.h"
#include "report/user_messages.h"

namespace qv {
namespace {

// A page of fixed HTML that counts its renderings and the sizes asked.
class TFixedPage : public THTMLPage {
 public:
  explicit TFixedPage(std::string html) : html_(std::move(html)) {}
  // The height is ignored. The count lets a test tell whether an action showed the page again or
  // left it as it was.
  std::string GetContent(int32_t width, int32_t height) override {
    ++renderings;
    lastWidth = width;
    return html_;
  }
  int renderings = 0;
  // Stays -1 until the first rendering, so a page that was not asked can be told from one asked
  // with a width of 0.
  int lastWidth = -1;
  std::string html_;
};

// Encodes a plain red picture in memory. PNG is lossless, so a test may compare decoded pixels
// with the exact colour.
QByteArray RedPng(int width, int height) {
  QImage red(width, height, QImage::Format_RGB32);
  red.fill(Qt::red);
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  red.save(&buffer, "PNG");
  return png;
}

// Copies the bytes, so a temporary array may be passed in and the stream outlives it.
TStreamRef StreamOf(const QByteArray& bytes) {
  auto stream = std::make_shared<TMemoryStream>();
  stream->Bytes.assign(bytes.constData(), static_cast<size_t>(bytes.size()));
  return stream;
}

// The names of the images the document holds, in order, and whether each loaded.
std::vector<std::pair<QString, bool>> DocumentImages(QTextDocument* doc) {
  // Walks blocks and their fragments, since Qt keeps an inline image as a fragment whose character
  // format carries the name.
  std::vector<std::pair<QString, bool>> out;
  for (QTextBlock b = doc->begin(); b.isValid(); b = b.next())
    for (auto it = b.begin(); !it.atEnd(); ++it)
      if (it.fragment().charFormat().isImageFormat()) {
        const QString name = it.fragment().charFormat().toImageFormat().name();
        // Asking the document for a resource it does not hold yet makes it ask the viewer, so this
        // also exercises the viewer's own loading.
        const QVariant v = doc->resource(QTextDocument::ImageResource, QUrl(name));
        out.emplace_back(name, v.isValid() && !v.isNull());
      }
  return out;
}

TEST(PageMarkup, ControlsHiddenElementsWindowsAndImagesAreTakenOut) {
  const TPageMarkup m = ReadPageMarkup(
      "<style>div.window { position: absolute; left: 230px; top: 320px; }</style>"
      "<p>a<img src=\"http://example.com/x.png\" width=5>b</p>"
      "<div style=\"DISPLAY: none\">secret<div>inner</div>still</div>after"
      "<panel name=p1 type=\"input-checkbox\" src=\"x.rtf\" width=30 height=40></panel>"
      "<select name=s><option>One<option selected>Two</select>"
      "<input name=i value='v 1'><textarea name=t rows=2>text</textarea>"
      "<div class=\"window\"><img src=\"close.png\">notice</div>end<b");
  // The close.png inside the floating window is not listed here: a window's markup is kept as
  // written, to be read by itself.
  EXPECT_EQ(m.Images, (std::vector<std::string>{"http://example.com/x.png"}));
  // The number after "qvimg:" is the image's place in Images, so the page text no longer carries
  // the address itself. The unquoted width comes back quoted.
  EXPECT_NE(m.Html.find("<img src=\"qvimg:0\" width=\"5\">"), std::string::npos);
  EXPECT_EQ(m.Html.find("secret"), std::string::npos);
  // "still" stands after the inner div's end tag. It is gone only if nested divs are counted and
  // the hidden one ends at its own end tag.
  EXPECT_EQ(m.Html.find("still"), std::string::npos);
  EXPECT_NE(m.Html.find("after"), std::string::npos);
  // Controls are listed in page order: panel, select, input, textarea. The indexes below rely on
  // that.
  ASSERT_EQ(m.Controls.size(), 4u);
  EXPECT_EQ(m.Controls[0].Element, "panel");
  EXPECT_EQ(m.Controls[0].Type, "input-checkbox");
  EXPECT_EQ(m.Controls[0].Source, "x.rtf");
  EXPECT_EQ(m.Controls[0].Width, 30);
  EXPECT_EQ(m.Controls[0].Height, 40);
  EXPECT_EQ(m.Controls[1].Options, (std::vector<std::string>{"One", "Two"}));
  // Source depends on the element: the src of a panel, the value of an input, the text held by a
  // textarea.
  EXPECT_EQ(m.Controls[2].Source, "v 1");
  EXPECT_EQ(m.Controls[3].Source, "text");
  ASSERT_EQ(m.Windows.size(), 1u);
  // The position comes from the div.window rule in the page's style sheet, not from the element.
  EXPECT_EQ(m.Windows[0].Left, 230);
  EXPECT_EQ(m.Windows[0].Top, 320);
  EXPECT_EQ(m.Windows[0].Html, "<img src=\"close.png\">notice");
  // A tag cut off by the end of the page stays as text.
  EXPECT_EQ(m.Html.substr(m.Html.size() - 5), "end<b");
}

TEST(PageMarkup, SelfClosingElementsHoldNothing) {
  // XHTML writes empty elements as "<x ... />": the text after them is
  // theirs no more.
  const TPageMarkup m = ReadPageMarkup(
      "<panel type=\"input-checkbox\" src=\"a\" /><p>between</p>"
      "<div style=\"display:none;\" /><panel type=\"input-string\" src=\"b\" />after");
  // Were the self-closed hidden div taken as open, the second panel would be hidden with it; were
  // the first panel taken as open, "between" would be lost.
  ASSERT_EQ(m.Controls.size(), 2u);
  EXPECT_EQ(m.Controls[1].Source, "b");
  EXPECT_NE(m.Html.find("between"), std::string::npos);
  EXPECT_NE(m.Html.find("after"), std::string::npos);
}

TEST(PageMarkup, HostileMarkupNeverFails) {
  // Unfinished tags, quotes and elements, an end tag without a start, and sizes that are negative
  // or too large for 32 bits.
  const char* cases[] = {"<", "<<<>>>", "<div style=display:none>", "<img src=\"", "<select><option", "</x><y a=\"b",
                         "<panel width=999999999999 height=-3>", "<div class=window>"};
  for (const char* c : cases) {
    const TPageMarkup m = ReadPageMarkup(c);
    for (const TPageControl& ctl : m.Controls) {
      // Whatever number the markup gives, a control's width ends up between 1 and 10000. Cases
      // without a control check just that reading them returns.
      EXPECT_GE(ctl.Width, 1) << c;
      EXPECT_LE(ctl.Width, 10000) << c;
    }
  }
}

TEST(PageMarkup, AnUnclosedHiddenOrFloatingElementTakesNothingAfterIt) {
  struct TCase {
    const char* html;
    const char* shown;
    // How many floating windows must be taken out. Only the closed one counts; without its end tag
    // a window's content stays in the page text.
    size_t windows;
  } cases[] = {
      {"<div style=\"display:none\">x<p>rows</p>", "x<p>rows</p>", 0},
      {"<div class=\"window\">x<p>rows</p>", "x<p>rows</p>", 0},
      {"<div style=\"display:none\"><div>in</div>x<p>rows</p>", "x<p>rows</p>", 0},
      {"<div class=window><div>in</div></div><p>rows</p>", "<p>rows</p>", 1},
      {"a<script>never closed", "a", 0},
  };
  for (const TCase& c : cases) {
    const TPageMarkup m = ReadPageMarkup(c.html);
    // The third case closes the inner div but not the outer hidden one, so that end tag must not
    // be counted for the outer element. An unclosed script differs from the rest: nothing after it
    // is shown.
    EXPECT_NE(m.Html.find(c.shown), std::string::npos) << c.html << " -> " << m.Html;
    EXPECT_EQ(m.Windows.size(), c.windows) << c.html;
  }
  // The search in the loop would also accept text left after the "a"; the exact comparison shows
  // that the script's content is gone.
  EXPECT_EQ(ReadPageMarkup("a<script>never closed").Html, "a");
}

TEST(PageMarkup, ManyUnclosedOrNestedElementsAreReadInOnePass) {
  // Each element once searched the rest of the page for its end; the bound
  // only guards against that.
  for (const char* open : {"<div class=\"window\">", "<div style=\"display:none\">", "<textarea>"}) {
    std::string html;
    // 20000 start tags without an end tag are the worst case for a search that begins anew at each
    // one: about 200 million steps over tags instead of 20000.
    for (int i = 0; i < 20000; ++i) html += open;
    html += "end";
    // The steady clock is not moved by changes of the system time, which could otherwise upset the
    // measured span.
    const auto start = std::chrono::steady_clock::now();
    const TPageMarkup m = ReadPageMarkup(html);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5)) << open;
    EXPECT_NE(m.Html.find("end"), std::string::npos) << open;
    EXPECT_TRUE(m.Windows.empty()) << open;
  }
}

// Each test gets a view of its own, already shown at a fixed size, so that widths and positions
// come from a real layout. The notices of GetUserMessages are shared between tests, so those that
// count them clear them first.
class HtmlViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    view_.resize(500, 400);
    view_.show();
  }
  THtmlView view_;
};

// An archetype's form gives every element an id; Qt's rich text made each an
// anchor name of its own and looked each up among all the others. The ids
// stay in the page's document; the viewer's text has none, and a control's
// placeholder is one shared pixel, sized by its width and height.
TEST_F(HtmlViewTest, ElementIdsAndControlPlaceholdersCostNothingPerElement) {
  // The id goes in either case and with either kind of quotes, while the space before it stays.
  // The link keeps its href, "#x" included.
  EXPECT_EQ(ReadPageMarkup("<div id=\"subid-1\" class=a><p ID='x'>t</p></div><a href=\"#x\" id=y>l</a>").Html,
            "<div  class=a><p >t</p></div><a href=\"#x\" >l</a>");
  std::string page;
  for (int i = 0; i < 50; ++i)
    page += "<div id=\"subid-1-" + std::to_string(i) + "\"><table class=\"table-string\"><tr><th><label for=\"subid-1-" +
            std::to_string(i) + "\">Name</label></th><td><panel type=\"input-string\" src=\"s" + std::to_string(i) +
            "\"></panel></td></tr></table></div>";
  view_.SetPage(MakeRef<TFixedPage>(page));
  EXPECT_EQ(view_.Controls().size(), 50);
  // Looks through the formats of the whole document, so an anchor name left on a table or cell
  // would be found as well as one on text.
  for (const QTextFormat& f : view_.document()->allFormats())
    EXPECT_FALSE(f.hasProperty(QTextFormat::AnchorName)) << FromQString(f.stringProperty(QTextFormat::AnchorName));
  // The number in "qvctl:7" is the control's place in Controls(), which ties a placeholder in the
  // text to its widget.
  const QImage placeholder = view_.document()->resource(QTextDocument::ImageResource, QUrl("qvctl:7")).value<QImage>();
  EXPECT_EQ(placeholder.size(), QSize(1, 1));
  // These panels give no width or height, so the size is the default of 200 by 100.
  EXPECT_EQ(view_.Controls()[7]->size(), QSize(200, 100));
  // Placed where its placeholder is, below the one before it.
  EXPECT_GT(view_.Controls()[8]->y(), view_.Controls()[7]->y());
}

TEST_F(HtmlViewTest, ABasePageShowsNoContent) {
  view_.SetPage(MakeRef<THTMLPage>());
  EXPECT_EQ(view_.toPlainText(), "No content defined");
  // The viewer passes its width on to the notices, but never less than 200.
  EXPECT_EQ(GetUserMessages()->GetWidth(), std::max(200, view_.viewport()->width()));
}

TEST_F(HtmlViewTest, ImagesComeFromThePageTheBuiltInOnesOrTheHostAndNeverFromOutside) {
  auto page = MakeRef<TFixedPage>(
      "<img src=\"graph\"><img src=\"close.png\"><img src=\"hl7://msg/1\"><img src=\"http://127.0.0.1:1/x.png\">"
      "<img src=\"file:///etc/hostname\"><img src=\"../../etc/passwd\">");
  const QByteArray png = RedPng(3, 3);
  // Set before SetPage, which renders the page at once; the same holds for the resolver below.
  page->SetImage("graph", StreamOf(png));
  QStringList asked;
  view_.SetImageResolver([&](const QString& name) {
    // Records what reaches the host. The resolver would answer any name with a picture, so the
    // images that fail below were refused before it was asked.
    asked << name;
    return png;
  });
  view_.SetPage(page);
  const auto images = DocumentImages(view_.document());
  ASSERT_EQ(images.size(), 6u);
  EXPECT_TRUE(images[0].second);   // the page's own
  EXPECT_TRUE(images[1].second);   // built in
  EXPECT_TRUE(images[2].second);   // through the host
  EXPECT_FALSE(images[3].second);  // nothing from outside
  EXPECT_FALSE(images[4].second);
  EXPECT_FALSE(images[5].second);
  // The page's own and the built-in image were found without the host, and the outside addresses
  // were not passed to it.
  EXPECT_EQ(asked, QStringList{"hl7://msg/1"});
}

TEST_F(HtmlViewTest, LinksGiveHintsAndActionsThatReload) {
  auto page = MakeRef<TFixedPage>(
      "<a href=\"action=PIDDetails&hint=Click+here+to+show+patient+details.\">patient</a> "
      "<a href=\"action=ClearGraphs\">clear</a>");
  // An empty stream is enough here: it gives the ClearGraphs action an image to remove.
  page->SetImage("g", std::make_shared<TMemoryStream>());
  view_.SetPage(page);
  EXPECT_EQ(page->renderings, 1);
  EXPECT_EQ(page->lastWidth, view_.viewport()->width());
  // The hint is the part after "hint=", with each plus sign turned into a space.
  EXPECT_EQ(view_.HintFor("action=PIDDetails&hint=Click+here+to+show+patient+details."),
            "Click here to show patient details.");
  QStringList unhandled;
  QObject::connect(&view_, &THtmlView::LinkAction, [&](const QString& l) { unhandled << l; });
  view_.Activate("action=PIDDetails");
  // The viewer has no action of its own for this link, so it emits the link for the host and
  // leaves the page as it is.
  EXPECT_EQ(unhandled, QStringList{"action=PIDDetails"});
  EXPECT_EQ(page->renderings, 1);
  view_.Activate("action=ClearGraphs");
  EXPECT_TRUE(page->GetImages().empty());
  // ClearGraphs is handled inside the viewer: it empties the page's images, renders the page again
  // and emits nothing, so the unhandled count stays at 1.
  EXPECT_EQ(page->renderings, 2);
  EXPECT_EQ(unhandled.size(), 1);
}

TEST_F(HtmlViewTest, TheNoticeWindowFloatsAndItsCloseLinkClearsTheNotices) {
  // The notices are shared by the whole program, so what an earlier test left would show up here.
  GetUserMessages()->Clear();
  GetUserMessages()->Add("disk nearly full", 1, 60, false);
  TStringBuffer window(64, 64);
  GetUserMessages()->RenderTo(window);
  // The window's markup comes from the notices themselves, its position from the page's style
  // rule: left 40 and top 50 become the point checked below.
  auto page = MakeRef<TFixedPage>("<style>div.window { left: 40px; top: 50px; }</style><p>report</p>" +
                                  window.CopyText());
  view_.SetPage(page);
  ASSERT_EQ(view_.Windows().size(), 1);
  EXPECT_EQ(view_.Windows()[0]->pos(), QPoint(40, 50));
  EXPECT_TRUE(view_.Windows()[0]->toPlainText().contains("disk nearly full"));
  // The window's text is taken out of the report, not shown in both places.
  EXPECT_FALSE(view_.toPlainText().contains("disk nearly full"));
  view_.Activate("action=CLEARMESSAGES");
  EXPECT_FALSE(GetUserMessages()->HasMessages());
  // Clearing the notices also shows the page again; otherwise the window would go on showing
  // notices that no longer exist.
  EXPECT_EQ(page->renderings, 2);
}

// A page that shows the notices as report pages do: placed near the bottom
// right of the view by the size the view reported.
class TNoticePage : public THTMLPage {
 public:
  // Works only if the viewer reports its size before it asks for the content. With a reported
  // width of 500 the window starts at 500 - 250 = 250.
  std::string GetContent(int32_t, int32_t) override {
    Ref<IUserMessages> notices = GetUserMessages();
    TStringBuffer buffer(256, 256);
    buffer.Append("<style>div.window { left: " + std::to_string(notices->GetWidth() - 250) +
                  "px; top: " + std::to_string(notices->GetHeight() - 130) + "px; }</style><p>report</p>");
    notices->RenderTo(buffer);
    return buffer.CopyText();
  }
};

// Clicks the middle of where a link is drawn. The close link is a picture
// floated to the right, which has no width where its text position is.
::testing::AssertionResult ClickFloatingLink(QTextBrowser* view, const QString& href) {
  QRect drawn;
  for (int y = 0; y < view->viewport()->height(); ++y)
    for (int x = 0; x < view->viewport()->width(); ++x)
      if (view->anchorAt(QPoint(x, y)) == href) drawn |= QRect(x, y, 1, 1);
  if (drawn.isEmpty()) return ::testing::AssertionFailure() << "the link '" << test::Utf8(href) << "' is not drawn";
  // Sent to the viewport, because a scrolling widget takes its mouse events there.
  return test::Click(view->viewport(), drawn.center());
}

// The close link is clicked where it is drawn, in the floating window that
// the click itself replaces when the page is shown again.
TEST_F(HtmlViewTest, NoticesComeAndGoAndTheirCloseLinkClearsThem) {
  Ref<IUserMessages> notices = GetUserMessages();
  notices->Clear();
  ASSERT_TRUE(test::ShowWindow(&view_));
  view_.SetPage(MakeRef<TNoticePage>());
  EXPECT_TRUE(view_.Windows().empty()) << "no notices, no window";
  // The angle brackets must appear as text, so the notice has to be escaped when it is written as
  // HTML.
  notices->Add("disk <nearly> full", 1, 60, false);
  notices->Add("printer offline", 2, 60, false);
  // The last argument makes this notice replace the earlier one with the same number 2, so two of
  // the three notices are left.
  notices->Add("printer back", 2, 60, true);
  // Adding a notice does not change a page already shown; it must be rendered again.
  view_.Reload();
  ASSERT_EQ(view_.Windows().size(), 1);
  // This pointer is not used after the click, since showing the page again replaces the floating
  // windows.
  QTextBrowser* window = view_.Windows()[0];
  EXPECT_TRUE(window->toPlainText().contains("disk <nearly> full\nprinter back")) << test::Utf8(window->toPlainText());
  EXPECT_FALSE(window->toPlainText().contains("printer offline")) << "replaced by the newer notice of its kind";
  const QRect inside = view_.viewport()->rect();
  EXPECT_TRUE(inside.contains(window->geometry())) << test::Describe(window);
  EXPECT_TRUE(ClickFloatingLink(window, "action=CLEARMESSAGES"));
  test::Settle();
  EXPECT_FALSE(notices->HasMessages());
  EXPECT_TRUE(view_.Windows().empty()) << "the page was shown again without the window";
  EXPECT_EQ(view_.toPlainText().trimmed(), "report");
}

TEST_F(HtmlViewTest, PanelsAndFormControlsBecomeWidgetsInTheText) {
  int calls = 0;
  QString got;
  // The hook is asked for panels only; the viewer makes the widgets for form controls itself. The
  // caller fills the empty panel widget it is given.
  view_.SetPanelHook([&](const QString& name, const QString& type, const QString& source, QWidget* panel) {
    ++calls;
    got = name + "|" + type + "|" + source;
    // The panel, as parent, owns the check box and deletes it when the page is rendered again.
    new QCheckBox("agreed", panel);
  });
  view_.SetPage(MakeRef<TFixedPage>(
      "<p>first line</p><p>second line</p>"
      "<panel name=\"consent\" type=\"input-checkbox\" src=\"c1\" width=\"80\" height=\"30\"></panel>"
      "<select name=sex><option>Male</option><option>Female</option></select>"
      "<input name=given value=\"Ann\"><input type=checkbox name=flag>"
      "<textarea name=note>hello</textarea><div style=\"display:none\"><input name=hidden></div>"));
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(got, "consent|input-checkbox|c1");
  QWidget* panel = view_.Control("consent");
  ASSERT_TRUE(panel);
  EXPECT_EQ(panel->size(), QSize(80, 30));
  EXPECT_GT(panel->y(), 0);  // below the two lines of text
  EXPECT_EQ(qobject_cast<QComboBox*>(view_.Control("sex"))->count(), 2);
  EXPECT_EQ(qobject_cast<QLineEdit*>(view_.Control("given"))->text(), "Ann");
  EXPECT_TRUE(qobject_cast<QCheckBox*>(view_.Control("flag")));
  EXPECT_EQ(qobject_cast<QPlainTextEdit*>(view_.Control("note"))->toPlainText(), "hello");
  // A control inside a hidden element gets no widget at all, so it cannot be found by name.
  EXPECT_EQ(view_.Control("hidden"), nullptr);
  // The panel, the select, the text input, the check box and the textarea.
  EXPECT_EQ(view_.Controls().size(), 5);
  view_.Reload();  // a new rendering replaces the widgets and asks the hook again
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(view_.Controls().size(), 5);
}

}  // namespace
}  // namespace qv

namespace qv {
namespace {

TEST(BuiltInImages, EveryPictureDecodes) {
  int count = 0;
  for (const char* type : {"GIF", "PNG"})
    for (const std::string& name : ResourceNames(type)) {
      const auto bytes = FindResource(type, name);
      ASSERT_TRUE(bytes);
      QImage image;
      EXPECT_TRUE(image.loadFromData(reinterpret_cast<const uchar*>(bytes->data()), static_cast<int>(bytes->size())))
          << name;
      EXPECT_FALSE(image.isNull()) << name;
      ++count;
    }
  // The loop passes if the resource lists are empty, so the total is checked as well. It has to
  // change whenever a picture is added or removed.
  EXPECT_EQ(count, 25 + 10);  // the PNGs include the add-event link's ADD
  QImage wash;
  // Made in code instead of read from the resources: one pixel wide, to be stretched sideways, and
  // as high as asked.
  const std::string bmp = WashBitmap(48);
  ASSERT_TRUE(wash.loadFromData(reinterpret_cast<const uchar*>(bmp.data()), static_cast<int>(bmp.size()), "BMP"));
  EXPECT_EQ(wash.size(), QSize(1, 48));
  // The top and bottom rows have the same pure blue.
  EXPECT_EQ(wash.pixel(0, 0), qRgb(0, 0, 255));
  EXPECT_EQ(wash.pixel(0, 47), qRgb(0, 0, 255));
}

}  // namespace
}  // namespace qv

#include "report/ui/images_dm.h"

namespace qv {
namespace {

TEST(ImageLists, SizesAndCounts) {
  TImagesDM& dm = GetImagesDM();
  // Both calls must give the same object, so the lists are built once and shared.
  EXPECT_EQ(&GetImagesDM(), &dm);
  // Each entry holds a list, the side of its square icons in pixels and the number of icons.
  const std::tuple<const TImageList*, int, int> cases[] = {
      {&dm.Images, 24, 84}, {&dm.SmallImages, 16, 82}, {&dm.HotImages, 24, 82}, {&dm.ThreadImages, 16, 3},
      {&dm.Security, 16, 3}, {&dm.Extra, 16, 6},      {&dm.GLIFSmallN, 16, 23}, {&dm.ListboxImages, 16, 29}};
  for (auto [list, side, count] : cases) {
    EXPECT_EQ(list->Size, QSize(side, side));
    EXPECT_EQ(list->Count(), count);
    // A picture that failed to load would still count as an icon; drawing the first one at the
    // list's size shows that it holds pixels.
    EXPECT_FALSE(list->Icons.front().pixmap(list->Size).isNull());
  }
  for (const QPixmap& p : dm.ThreadBitmaps) EXPECT_EQ(p.size(), QSize(16, 16));
  for (const QPixmap& p : dm.SecurityBitmaps) EXPECT_EQ(p.size(), QSize(16, 16));
}

}  // namespace
}  // namespace qv

#include <QTemporaryDir>

namespace qv {
namespace {

// A page is cut only at the rows of a long table: rows of nested tables,
// short tables and tables whose rows span rows stay whole; the parts put
// together hold every row once, in order, under the table's own tag.
TEST(PageMarkup, OnlyALongTableIsCutAndOnlyBetweenItsRows) {
  // Makes n rows numbered from 0. The row tags are in upper case while the tables use lower case,
  // so tags must be matched whatever their case.
  const auto rows = [](int n, const std::string& cell) {
    std::string r;
    for (int i = 0; i < n; ++i) r += "<TR><td>" + cell + std::to_string(i) + "</td></TR>";
    return r;
  };
  const std::string style = "<style>td { padding: 2px; }</style>";
  const std::string head = "<html><head>" + style + "</head><body><table width=1><tr><td>Patient</td></tr></table>";
  const struct {
    const char* what;
    std::string html;
    // The number of parts after the first. Seven rows cut by two give r0 and r1 in First, then
    // r2-r3, r4-r5 and r6, and last the text after the table: 4 in Rest.
    size_t parts;  // 0: not cut
  } cases[] = {
      {"a long table", head + "<table width=\"600\">" + rows(7, "r") + "</table><p>Legend</body></html>", 4},
      {"too short", head + "<table>" + rows(3, "r") + "</table>", 0},
      {"rows in a nested table", head + "<table><tr><td><table>" + rows(9, "n") + "</table></td></tr></table>", 0},
      {"a row spanning rows", head + "<table>" + rows(6, "r") + "<tr><td rowspan=2>x</td></tr></table>", 0},
      {"a <track> is no row", head + "<table>" + std::string(9, ' ') + "<track><tr><td>a</td></tr></table>", 0},
      // What would not read the same part by part keeps the page whole.
      {"a control further down", head + "<table>" + rows(6, "r") + "<tr><td><INPUT name=x></td></tr></table>", 0},
      {"a comment further down", head + "<table>" + rows(6, "r") + "<!-- <tr> --></table>", 0},
      {"a window after the table", head + "<table>" + rows(6, "r") + "</table><div class=\"window\">x</div>", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // At two rows a part, three rows are still too short to cut. The other uncut cases have more
    // rows or hold something that would read differently in pieces.
    const std::optional<TPageParts> parts = SplitLongTable(c.html, 2);
    if (c.parts == 0) {
      EXPECT_FALSE(parts.has_value());
      continue;
    }
    ASSERT_TRUE(parts.has_value());
    ASSERT_EQ(parts->Rest.size(), c.parts);
    // First keeps what stands before the long table, the patient table included, and gets its own
    // end tags so that it is a whole page.
    EXPECT_EQ(parts->First, head + "<table width=\"600\"><TR><td>r0</td></TR><TR><td>r1</td></TR></table></body></html>");
    // Later parts repeat the style sheet and the table's start tag, so their rows look the same,
    // but not the patient table.
    EXPECT_EQ(parts->Rest[0], "<html><head>" + style + "</head><body><table width=\"600\"><TR><td>r2</td></TR><TR><td>r3</td></TR>"
                              "</table></body></html>");
    EXPECT_EQ(parts->Rest[2], "<html><head>" + style + "</head><body><table width=\"600\"><TR><td>r6</td></TR></table></body></html>");
    // The text after the table comes last and already ends in the page's own end tags, so none are
    // added.
    EXPECT_EQ(parts->Rest.back(), "<html><head>" + style + "</head><body><p>Legend</body></html>");
  }
  // Without an end tag there is no telling where the table stops, so the page stays whole.
  EXPECT_FALSE(SplitLongTable("<table><tr><td>unclosed", 1).has_value());
  // A part read after others numbers its images after theirs.
  const TPageMarkup part = ReadPageMarkup("<td><img src=\"flag.png\"></td>", 3);
  EXPECT_EQ(part.Html, "<td><img src=\"qvimg:3\"></td>");
  EXPECT_EQ(part.Images, std::vector<std::string>{"flag.png"});
  EXPECT_FALSE(SplitLongTable("", 1).has_value());
}

TEST(PageMarkup, ScriptsFramesAndObjectsAreLeftOut) {
  const TPageMarkup m = ReadPageMarkup(
      "a<script>alert(1)</script>b<SCRIPT src=x.js></SCRIPT>c<iframe src=\"http://x\">f</iframe>d"
      "<object data=x><embed src=y></object>e");
  // The content goes with the element, the frame's fallback text included, and the text between
  // them stays. The embed inside the object has no end tag and must not hide the "e".
  EXPECT_EQ(m.Html, "abcde");
}

TEST(PageMarkup, FileLinksAreConfinedToTheLocalFolder) {
  QTemporaryDir dir;
  const std::filesystem::path root = FromQString(dir.path());
  std::filesystem::create_directories(root / "docs" / "sub");
  // A link inside the folder that leads out of it: "out/passwd" looks local by its text, so the
  // check must follow links on disk.
  std::filesystem::create_directory_symlink("/etc", root / "docs" / "out");
  // The temporary folder may itself be reached through a link, so the folder is resolved before
  // paths are compared with it.
  const std::filesystem::path docs = std::filesystem::weakly_canonical(root / "docs");
  const std::pair<std::string, bool> cases[] = {
      {"file:" + (docs / "a.pdf").string(), true},
      {"file://" + (docs / "sub" / "b.pdf").string(), true},
      {"file://localhost" + (docs / "c.pdf").string(), true},
      {"file:sub/d.pdf", true},
      {"file:../x.pdf", false},
      {"file:" + (docs / "sub" / ".." / ".." / "x.pdf").string(), false},
      {"file:out/passwd", false},
      {"file:/etc/passwd", false},
      {"file://otherhost/share/x", false},
      {"file:" + docs.string(), false},
      {"http://127.0.0.1/x", false}};
  // The files named do not exist; it is the path that is judged. Relative links start from the
  // folder, docs/sub/../../x.pdf ends up above it, and the folder itself does not count as being
  // inside.
  for (const auto& [link, inside] : cases) EXPECT_EQ(ConfinedLinkPath(link, docs).has_value(), inside) << link;
  // With no folder set, even a plain relative link is refused.
  EXPECT_FALSE(ConfinedLinkPath("file:a.pdf", {}).has_value());
}

TEST_F(HtmlViewTest, FileLinksOpenOnlyInsideTheLocalFolder) {
  QTemporaryDir dir;
  view_.SetLocalFolder(FromQString(dir.path()));
  auto page = MakeRef<TFixedPage>("<p>x</p>");
  view_.SetPage(page);
  QStringList opened, unhandled;
  QObject::connect(&view_, &THtmlView::LocalFileLink, [&](const QString& p) { opened << p; });
  QObject::connect(&view_, &THtmlView::LinkAction, [&](const QString& l) { unhandled << l; });
  view_.Activate("file:report.pdf");
  // A refused link ends here: it is neither opened nor passed on as an unhandled action.
  view_.Activate("file:/etc/passwd");
  ASSERT_EQ(opened.size(), 1);
  // The signal carries the full path, whose start depends on the temporary folder, so just its end
  // is compared.
  EXPECT_TRUE(opened[0].endsWith("/report.pdf"));
  EXPECT_TRUE(unhandled.isEmpty());
}

// Makes loadResource callable from a test.
class TOpenView : public THtmlView {
 public:
  using THtmlView::loadResource;
};

TEST(HtmlViewResources, StyleSheetImagesResolveLikeImagesAndNothingElseLoads) {
  TOpenView view;
  view.SetPage(MakeRef<TFixedPage>("<table style=\"background-image: url(titlebar_bg.png)\"><tr><td>x</td></tr></table>"));
  // Qt asks for a style sheet's background image through the same function as for an img element,
  // so the built-in names must work there too.
  EXPECT_TRUE(view.loadResource(QTextDocument::ImageResource, QUrl("titlebar_bg.png")).isValid());
  // The type of the request is enough to refuse it: style sheets and pages are not read from
  // files, even where an image request would be looked up.
  EXPECT_FALSE(view.loadResource(QTextDocument::StyleSheetResource, QUrl("file:///etc/hostname")).isValid());
  EXPECT_FALSE(view.loadResource(QTextDocument::HtmlResource, QUrl("file:///etc/hostname")).isValid());
}

TEST_F(HtmlViewTest, HoverAndClickOfALinkReachThePageWithTheLinkAsWritten) {
  // The ampersand stands unescaped in the href, and the link must still reach the host exactly as
  // written here.
  const QString link = "action=PIDDetails&hint=Click+here+to+show+patient+details.";
  view_.SetPage(MakeRef<TFixedPage>("<p><a href=\"" + FromQString(link) + "\">patient details</a></p>"));
  QTextCursor c(view_.document());
  c.setPosition(3);
  // Position 3 lies within "patient", so the middle of the cursor there is a point on the link.
  const QPoint at = view_.cursorRect(c).center();
  QStringList hints, clicked;
  QObject::connect(&view_, &THtmlView::HintChanged, [&](const QString& h) { hints << h; });
  QObject::connect(&view_, &THtmlView::LinkAction, [&](const QString& l) { clicked << l; });
  const QPointF global = view_.viewport()->mapToGlobal(QPointF(at));
  // A move with no button held counts as hovering. sendEvent runs the handlers before it returns
  // and does not take ownership, so the event can live on the stack and the hints can be checked
  // at once.
  QMouseEvent move(QEvent::MouseMove, QPointF(at), global, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(view_.viewport(), &move);
  EXPECT_EQ(hints, QStringList{"Click here to show patient details."});
  EXPECT_EQ(view_.viewport()->toolTip(), "Click here to show patient details.");
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(at), global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  // The button that changed is the left one, but it is no longer held, so the set of held buttons
  // is empty. The click counts once press and release have both arrived on the link.
  QMouseEvent release(QEvent::MouseButtonRelease, QPointF(at), global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(view_.viewport(), &press);
  QApplication::sendEvent(view_.viewport(), &release);
  EXPECT_EQ(clicked, QStringList{link});
}

TEST(DrawPageImage, DrawsOnlyThePagesOwnImages) {
  auto page = MakeRef<THTMLPage>();
  page->SetImage("Graph", StreamOf(RedPng(4, 2)));
  // An empty stream is found by its name but cannot be decoded.
  page->SetImage("broken", std::make_shared<TMemoryStream>());
  QImage target(1, 1, QImage::Format_RGB32);
  // Names match whatever their case. The target takes the image's size, 4 by 2 instead of 1 by 1,
  // and (3, 1) is its last pixel.
  EXPECT_TRUE(DrawPageImage(*page, "GRAPH", target));
  EXPECT_EQ(target.size(), QSize(4, 2));
  EXPECT_EQ(target.pixel(3, 1), qRgb(255, 0, 0));
  QImage untouched(1, 1, QImage::Format_RGB32);
  EXPECT_FALSE(DrawPageImage(*page, "close.png", untouched));  // built-in images are not the page's
  EXPECT_FALSE(DrawPageImage(*page, "broken", untouched));
  // A failed call leaves the target as it was, so the caller can keep what it had.
  EXPECT_EQ(untouched.size(), QSize(1, 1));
}

}  // namespace
}  // namespace qv
