#include "report/orx_style_sheet.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "config/config_test_support.h"
#include "report/media_html_filter.h"
#include "report/user_messages.h"

namespace qv {
namespace {

namespace fs = std::filesystem;

class StyleSheetTest : public test::ConfigTest {
 protected:
  Ref<IHTMLConfig> Html() { return config_->GetHTMLConfig(); }
  TdmHTMLORXStyleSheet& Sheet() {
    if (!sheet_) sheet_ = std::make_unique<TdmHTMLORXStyleSheet>(Html(), dir_.string() + "/");
    return *sheet_;
  }
  // One tag rendered by the sheet's own handler.
  std::string Tag(const std::string& tag) {
    THL7ContentProducer p;
    p.OnNeedContentProcedure = Sheet().StyleSheetPageProducer.OnNeedContentProcedure;
    p.SetHTMLDoc({tag});
    return p.Content();
  }
  std::string Web() {
    TStringBuffer buffer(64, 64);
    Sheet().WriteWebStyleSheet(buffer);
    return buffer.CopyText();
  }
  void WriteFile(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
  }

  std::unique_ptr<TdmHTMLORXStyleSheet> sheet_;
};

TEST_F(StyleSheetTest, RowColoursComeFromTheSettings) {
  EXPECT_EQ(Tag("<#RowColor class=odd>"), "#F0F0FF");
  EXPECT_EQ(Tag("<#RowColor class=\"even\">"), "#FFFFFF");
  EXPECT_EQ(Tag("<#RowColor class=Modified>"), "#FFC0CB");
  EXPECT_EQ(Tag("<#RowColor class=other>"), "#FFFFFF");
  EXPECT_EQ(Tag("<#CellPadding>"), "2px");
  Html()->SetUseAltColor(false);
  sheet_.reset();
  EXPECT_EQ(Tag("<#RowColor class=odd>"), "#FFFFFF");
}

TEST_F(StyleSheetTest, SubIdentifierColoursLeaveOutTheOddColour) {
  struct TCase {
    const char* index;
    const char* colour;
  } cases[] = {{"0", "#F0FFF0"}, {"1", "#FFF0F0"}, {"4", "#F0F0F0"}, {"6", "#CCCCCC"}, {"11", "#F6F9F9"},
               {"12", "#FFFFCC"}, {"-1", "#FFFFCC"}, {"x", "#F0FFF0"}};
  for (const TCase& c : cases)
    EXPECT_EQ(Tag(std::string("<#SUBID index=") + c.index + ">"), c.colour) << c.index;
  EXPECT_EQ(Tag("<#WashTop>"), "#FFF0F0");
  EXPECT_EQ(Tag("<#WashBottom>"), "#F0FFF0");
}

TEST_F(StyleSheetTest, AChangedAlternateColourShowsAtTheNextRendering) {
  const std::string before = Sheet().StyleSheetText(false);
  EXPECT_NE(before.find("tr.SUBID1 { background-color: #FFF0F0; }"), std::string::npos);
  Html()->SetAltColor("123456");
  const std::string after = Sheet().StyleSheetText(false);
  EXPECT_NE(after.find("tr.odd { background-color: #123456; }"), std::string::npos);
  EXPECT_NE(after.find("tr.SUBID1 { background-color: #F0FFF0; }"), std::string::npos);
  EXPECT_EQ(Sheet().SubIdColour("1"), "#F0FFF0");
}

TEST_F(StyleSheetTest, TheMessageWindowSitsNearTheBottomRight) {
  Ref<IUserMessages> m = GetUserMessages();
  const int32_t height = m->GetHeight();
  const int32_t width = m->GetWidth();
  m->SetHeight(450);
  m->SetWidth(450);
  EXPECT_EQ(Tag("<#WindowLeft>"), "200px");
  EXPECT_EQ(Tag("<#WindowTop>"), "320px");
  m->SetHeight(150);
  EXPECT_EQ(Tag("<#WindowTop>"), "70px");
  const std::string sheet = Sheet().StyleSheetText(false);
  EXPECT_NE(sheet.find("left: 200px; top: 70px;"), std::string::npos);
  m->SetHeight(height);
  m->SetWidth(width);
}

TEST_F(StyleSheetTest, IndentRulesForTwentyLevels) {
  const std::string t = Tag("<#TDINDENTS>");
  EXPECT_EQ(t.rfind("\r\nTD.IN1 { padding-left: 6px; }\r\n", 0), 0u);
  EXPECT_NE(t.find("TD.Snomed1 { padding-left: 6px; color: blue; font-weight: bold;}\r\n"), std::string::npos);
  EXPECT_NE(t.find("\r\nTD.IN20 { padding-left: 44px; }\r\nTD.Snomed20 { padding-left: 44px; "), std::string::npos);
  EXPECT_EQ(t.find("TD.IN21"), std::string::npos);
}

TEST_F(StyleSheetTest, TheBannerRulesFollowTheSettingUnlessSuppressed) {
  const auto banner = [](const std::string& s) { return s.find("table.patientHeader") != std::string::npos; };
  EXPECT_FALSE(banner(Sheet().StyleSheetText(false)));
  Html()->SetUseNHSHeaders(true);
  const std::string with = Sheet().StyleSheetText(false);
  EXPECT_TRUE(banner(with));
  EXPECT_NE(with.find("url(wash:height=48&washtop=#FFF0F0&washbottom=#F0FFF0)"), std::string::npos);
  EXPECT_FALSE(banner(Sheet().StyleSheetText(true)));
  EXPECT_FALSE(Sheet().NoNHS);
  EXPECT_TRUE(banner(Sheet().StyleSheetText(false)));
  // Every placeholder of the three sheets is claimed.
  EXPECT_EQ(with.find("<b>"), std::string::npos);
  EXPECT_EQ(with.find("<#"), std::string::npos);
}

TEST_F(StyleSheetTest, TheStyleBlockAndTheStyleSheetTag) {
  THL7ContentProducer page;
  page.OnNeedContentProcedure = [&](TTagItem& tag) {
    if (tag.Name == "STYLESHEET") tag.ContentProc = Sheet().StyleSheetTag();
  };
  page.SetHTMLDoc({"<head>", "<#StyleSheet>", "</head>"});
  const std::string html = page.Content();
  EXPECT_EQ(html.rfind("<head><style type=\"text/css\">\r\nbody, table", 0), 0u);
  EXPECT_NE(html.find(".ageUnder18 {"), std::string::npos);
  EXPECT_EQ(html.substr(html.size() - 17), "</style>\r\n</head>");
}

TEST_F(StyleSheetTest, TheWebSheetCarriesItsOwnStyleElement) {
  const std::string w = Web();
  EXPECT_EQ(w.rfind("<style>\r\nBODY, TABLE", 0), 0u);
  EXPECT_NE(w.find("TR.SUBID6 { background-color: #CCCCCC; }"), std::string::npos);
  EXPECT_EQ(w.find("div.window"), std::string::npos);
  EXPECT_EQ(w.substr(w.size() - 8), "</style>");
}

TEST_F(StyleSheetTest, WebCssInTheCssFolderReplacesTheWebSheet) {
  WriteFile(dir_ / "css" / "web.CSS", "<style>\r\ntr.odd { color: <#RowColor class=odd>; }\r\n</style>\r\n");
  EXPECT_EQ(Web(), "<style>\r\ntr.odd { color: #F0F0FF; }\r\n</style>");
}

TEST_F(StyleSheetTest, AWebCssThatIsNoTemplateOrLeadsOutIsNotUsed) {
  const std::string builtIn = Web();
  sheet_.reset();
  WriteFile(dir_ / "CSS" / "WEB.css", "<style> <#RowColor class=\"odd");
  EXPECT_EQ(Web(), builtIn);
  sheet_.reset();
  fs::remove(dir_ / "CSS" / "WEB.css");
  WriteFile(dir_ / "outside.css", "stolen");
  fs::create_symlink(dir_ / "outside.css", dir_ / "CSS" / "WEB.css");
  EXPECT_EQ(Web(), builtIn);
  sheet_.reset();
  fs::remove(dir_ / "CSS" / "WEB.css");
  fs::create_directory(dir_ / "CSS" / "WEB.css");
  EXPECT_EQ(Web(), builtIn);
  sheet_.reset();
  fs::remove(dir_ / "CSS" / "WEB.css");
  WriteFile(dir_ / "CSS" / "WEB.css", std::string(TdmHTMLORXStyleSheet::kMaxWebSheetSize + 1, 'x'));
  EXPECT_EQ(Web(), builtIn);
  sheet_.reset();
  fs::remove_all(dir_ / "CSS");
  const fs::path outside = dir_.string() + "_outside";
  WriteFile(outside / "WEB.css", "elsewhere");
  fs::create_directory_symlink(outside, dir_ / "CSS");
  EXPECT_EQ(Web(), builtIn);
  fs::remove_all(outside);
}

// ---- media sections

std::string RenderMedia(TMediaHTMLFilter& filter, const std::string& text) {
  THL7ContentProducer p;
  p.OnNeedContentProcedure = [&](TTagItem& tag) { filter.ClaimTag(tag); };
  p.SetHTMLDoc({text});
  return p.Content();
}

TEST(MediaSections, HiddenSectionsAreComments) {
  struct TCase {
    uint8_t mode;
    const char* type;
    bool shows;
  } cases[] = {{0, "screen", true},   {0, "printer", false}, {0, "BOTH", true},  {1, "screen", false},
               {1, "Printer", true},  {1, "both", true},     {2, "screen", true}, {2, "printer", true}};
  for (const TCase& c : cases) {
    TMediaHTMLFilter f;
    f.Mode = c.mode;
    const std::string html = RenderMedia(f, std::string("a<#Media type=") + c.type + ">b<#MediaEnd>c");
    EXPECT_EQ(html, c.shows ? "abc" : "a<!--b-->c") << int(c.mode) << c.type;
  }
}

TEST(MediaSections, MisplacedTagsFail) {
  const auto error = [](TMediaHTMLFilter& f, const std::string& text) {
    try {
      RenderMedia(f, text);
    } catch (const std::runtime_error& e) {
      return std::string(e.what());
    }
    return std::string("<rendered>");
  };
  TMediaHTMLFilter f;
  f.Mode = 1;
  EXPECT_EQ(error(f, "<#Media type=screen><#Media type=printer>"),
            "Unterminated MEDIA filter tag detected: type=screen");
  // A failed rendering leaves the section open for the next one.
  EXPECT_EQ(error(f, "<#Media type=both>"), "Unterminated MEDIA filter tag detected: type=screen");
  EXPECT_EQ(f.EndSection(""), "-->");
  EXPECT_EQ(error(f, "<#MediaEnd type=screen>"), "MEDIA end found before start: type=screen");
  EXPECT_EQ(error(f, "<#Media type=screen><#MediaEnd type=printer>"),
            "Unmatched MEDIA end: expected type=screen, actual type=printer");
  EXPECT_EQ(f.EndSection("SCREEN"), "-->");
  EXPECT_EQ(error(f, "<#Media type=paper>"), "Unknown MEDIA filter type detected: type=paper");
  EXPECT_TRUE(f.IsOpen());
  EXPECT_EQ(error(f, "<#Media>"), "Unterminated MEDIA filter tag detected: type=paper");
}

}  // namespace
}  // namespace qv
