// The patient and provider pages shown by the HTML viewer: the XHTML of the
// provider page reads as a page, and its links reach the page.
#include <gtest/gtest.h>

#include "../report_test_segments.h"
#include "../rights_guard.h"
#include "report/stf_html_page.h"
#include "report/ui/html_view.h"
#include "user_actions.h"

namespace qv {
namespace {

// Answers for the dialog behind the page's links. View() only counts. Edit() fails when no edited
// segment was given; otherwise it swaps that segment in, so a later GetSTF() returns the new
// provider.
class TCountingEditor : public TebInterfacedObject, public ISTFPageEditor {
 public:
  explicit TCountingEditor(Ref<ISTF> stf, Ref<ISTF> edited = nullptr) : stf_(std::move(stf)), edited_(std::move(edited)) {}
  bool Edit() override {
    if (!edited_) return false;
    stf_ = edited_;
    return true;
  }
  void View() override { ++views; }
  Ref<ISTF> GetSTF() override { return stf_; }
  int views = 0;

 private:
  Ref<ISTF> stf_, edited_;
};

TEST(PersonPagesView, TheProviderPageReadsAndItsLinksReachThePage) {
  test::TSegmentMaker make;
  Ref<ISTF> stf = make.Make<ISTF>("STF|K1|0123456A^^^AUSHICPR^UPIN|Smith^John^^^^MBBS|||||||07 5555 1234^WPN^PH|"
                                  "9 Office Rd^^Sydney^NSW^2000");
  Ref<TCountingEditor> editor;
  // The maker keeps references to this test's locals, so it is set back to null before they go out
  // of scope. The editor variable is filled only when the page asks for an editor.
  SetSTFPageEditorMaker([&](const Ref<ISTF>& s) {
    editor = MakeRef<TCountingEditor>(s);
    return Ref<ISTFPageEditor>(editor);
  });
  THtmlView view;
  view.resize(600, 500);
  ASSERT_TRUE(test::ShowWindow(&view));
  view.SetPage(MakeRef<TSTFHTMLPage>(stf, false));
  const QString text = view.toPlainText();
  EXPECT_TRUE(text.contains("John Smith")) << text.toStdString();
  EXPECT_TRUE(text.contains("(0123456A)")) << text.toStdString();
  EXPECT_TRUE(text.contains("Business Address Details")) << text.toStdString();
  EXPECT_TRUE(text.contains("Office Rd")) << text.toStdString();
  EXPECT_FALSE(text.contains("View")) << "a page made without asking for rights has no links";

  // A user with the right sees the links and clicks View.
  test::TRightsGuard rights(test::kEditSTFRight);
  ASSERT_TRUE(rights.Installed());
  view.SetPage(MakeRef<TSTFHTMLPage>(stf, true));
  int unhandled = 0;
  // Counts the actions the view passes on to its listeners. It has to stay at zero, which shows
  // that the page dealt with the click itself.
  QObject::connect(&view, &THtmlView::LinkAction, [&](const QString&) { ++unhandled; });
  ASSERT_TRUE(test::ClickLink(&view, "action=VIEWSTF&hint=View+staff+details&refresh=1"));
  ASSERT_TRUE(editor);
  EXPECT_EQ(editor->views, 1);
  EXPECT_EQ(unhandled, 0);
  // The hint comes out of the link's own query text, with each plus sign turned into a space.
  EXPECT_EQ(view.HintFor("action=VIEWSTF&hint=View+staff+details&refresh=1"), "View staff details");
  SetSTFPageEditorMaker(nullptr);

  // A page without a segment still gives readable text, a sentence saying that there is no data.
  view.SetPage(MakeRef<TSTFHTMLPage>(nullptr, false));
  EXPECT_EQ(view.toPlainText(), "No staff data available for provider .");
}

TEST(PersonPagesView, AnEditThroughTheRefreshLinkShowsTheEditedProviderAtOnce) {
  test::TSegmentMaker make;
  Ref<ISTF> stf = make.Make<ISTF>("STF|K1|0123456A^^^AUSHICPR^UPIN|Smith^John");
  Ref<ISTF> edited = make.Make<ISTF>("STF|K1|0123456A^^^AUSHICPR^UPIN|Jones^Mary");
  // Each editor made here holds both segments, so Edit() answers true and the provider changes
  // from John Smith to Mary Jones.
  SetSTFPageEditorMaker([&](const Ref<ISTF>& s) { return Ref<ISTFPageEditor>(MakeRef<TCountingEditor>(s, edited)); });
  test::TRightsGuard rights(test::kEditSTFRight);
  ASSERT_TRUE(rights.Installed());
  THtmlView view;
  view.resize(600, 500);
  ASSERT_TRUE(test::ShowWindow(&view));
  view.SetPage(MakeRef<TSTFHTMLPage>(stf, true));
  ASSERT_TRUE(view.toPlainText().contains("John Smith"));
  ASSERT_TRUE(test::ClickLink(&view, "action=Edit&hint=Edit+staff+details&refresh=1"));
  // Nothing calls SetPage again after the click, so the new name can only come from the view
  // rereading its page.
  EXPECT_TRUE(view.toPlainText().contains("Mary Jones")) << view.toPlainText().toStdString();
  EXPECT_FALSE(view.toPlainText().contains("John Smith"));
  SetSTFPageEditorMaker(nullptr);
}

TEST(PersonPagesView, ThePatientPageReads) {
  test::TSegmentMaker make;
  THtmlView view;
  view.resize(600, 500);
  view.show();
  // The segment gives the family name first, Citizen^Jane, while the page reads given name first.
  view.SetPage(MakeRef<TPIDHTMLPage>(make.PID("1|E77^^^CLIN||||Citizen^Jane||19800101|F")));
  const QString text = view.toPlainText();
  EXPECT_TRUE(text.contains("Jane Citizen")) << text.toStdString();
  EXPECT_TRUE(text.contains("External")) << text.toStdString();
  EXPECT_TRUE(text.contains("Go back"));
}

}  // namespace
}  // namespace qv
