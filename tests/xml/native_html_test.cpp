#include "xml/native_html.h"

#include <gtest/gtest.h>

namespace qv {
namespace {

const std::string kStart =
    "<?xml version=\"1.0\"?>\n<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Transitional//EN\" "
    "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd\">\n"
    "<html xmlns=\"http://www.w3.org/1999/xhtml\" xml:lang=\"en\">";

TEST(NativeHTML, AFreshPageHoldsHeadStyleAndBody) {
  TNativeHTML page;
  EXPECT_EQ(page.GetHTML(), kStart + "<head><style type=\"text/css\" /></head><body /></html>");
  EXPECT_EQ(page.Title(), nullptr);
}

TEST(NativeHTML, TitleFollowsTheStyleAndClearForgetsIt) {
  TNativeHTML page;
  page.SetStyleText("p > b {}");
  page.SetTitle("A & B");
  page.SetTitle("A & C");
  page.Body()->AddChild("p")->SetString("x");
  EXPECT_EQ(page.GetHTML(), kStart +
                                "<head><style type=\"text/css\">p &gt; b {}</style><title>A &amp; C</title></head>"
                                "<body><p>x</p></body></html>");
  page.Clear();
  EXPECT_EQ(page.GetHTML(), kStart + "<head><style type=\"text/css\" /></head><body /></html>");
  page.SetTitle("T");
  EXPECT_NE(page.GetHTML().find("<title>T</title>"), std::string::npos);
}

}  // namespace
}  // namespace qv
