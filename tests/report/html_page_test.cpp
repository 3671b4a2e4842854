// The page object, its print margins and the built-in display images.
#include "report/html_page.h"

#include <gtest/gtest.h>

#include "config/config_test_support.h"
#include "report/display_images.h"

namespace qv {
namespace {

// A log that keeps each message as its level and caption, such as "2:Unknown button Image", and
// counts exceptions. The message text is dropped and the remaining calls do nothing, so tests
// compare levels and captions only.
class TCapturedLog : public TebInterfacedObject, public IebLog {
 public:
  int32_t GetLevel() override { return 9; }
  void SetLevel(int32_t) override {}
  void LogValue(int32_t, std::string_view, int32_t) override {}
  void LogMemory(int32_t) override {}
  void LogMessage(int32_t level, std::string_view caption, std::string_view) override {
    messages.push_back(std::to_string(level) + ":" + std::string(caption));
  }
  void LogEnterMethod(const TObject*, std::string_view) override {}
  void LogExitMethod(const TObject*, std::string_view) override {}
  void LogException(const std::exception&) override { ++exceptions; }
  std::string GetLogFileName() override { return {}; }
  TObject* GetLogObject() override { return this; }
  void LogStrings(int32_t, std::string_view, const std::vector<std::string>&) override {}
  std::string GetLogContents() override { return {}; }
  void SendStackTrace(int32_t, std::string_view, int32_t) override {}
  std::vector<std::string> messages;
  int exceptions = 0;
};

TStreamRef Bytes(const std::string& b) {
  auto s = std::make_shared<TMemoryStream>();
  s->Bytes = b;
  return s;
}

// Stands in for a drawn picture: saving it writes the given bytes, so a test can tell that an
// image set as a graphic is stored in its saved form.
class TTextGraphic : public TPageGraphic {
 public:
  explicit TTextGraphic(std::string b) : bytes_(std::move(b)) {}
  int32_t Width() const override { return 1; }
  int32_t Height() const override { return 1; }
  void SaveToStream(TMemoryStream& s) const override { s.Bytes = bytes_; }

 private:
  std::string bytes_;
};

TEST(HTMLPage, ABasePageHasNoContentWhateverItsSize) {
  auto page = MakeRef<THTMLPage>();
  for (int32_t size : {0, 450, -1})
    EXPECT_EQ(page->GetContent(size, size), "<html><body>No content defined</body></html>");
  EXPECT_EQ(page->Navigate("somewhere"), "<html><body>No content defined</body></html>");
  // The base page keeps the location it was sent to, although the content it returns doesn't
  // depend on it.
  EXPECT_EQ(page->Location(), "somewhere");
  EXPECT_TRUE(page->GetFirstSwitch());
  EXPECT_FALSE(page->GetSecondSwitch());
  EXPECT_EQ(page->GetIntegerOption(), -1);
  Ref<IDisplayData> data = page->GetDisplayData();
  EXPECT_EQ(data->DataKind(), 5);
  EXPECT_FALSE(data->IsResult());
  EXPECT_FALSE(data->HasData());
}

TEST(HTMLPage, TheIntegerOptionKeepsMagnitudesOfTenAndMore) {
  auto page = MakeRef<THTMLPage>();
  // The sign is dropped and magnitudes below ten are stored as -1, so 9 replaces the earlier 25
  // instead of leaving it in place. INT32_MIN has no positive counterpart in 32 bits and is stored
  // as INT32_MAX.
  const std::pair<int32_t, int32_t> cases[] = {{-25, 25}, {9, -1}, {-9, -1}, {10, 10}, {0, -1}, {INT32_MIN, INT32_MAX}};
  for (auto [in, stored] : cases) {
    page->SetIntegerOption(in);
    EXPECT_EQ(page->GetIntegerOption(), stored) << in;
  }
}

TEST(HTMLPage, LinksGiveHintsAndClearGraphsEmptiesTheImages) {
  auto page = MakeRef<THTMLPage>();
  THTMLPageEvent hint(nullptr, "action=PIDDetails&hint=Click+here+to+show+patient+details.", 0);
  EXPECT_EQ(page->GetHint(hint), "Click here to show patient details.");
  // "%zz" is no valid escape, and the result is an empty hint rather than an error.
  THTMLPageEvent none(nullptr, "action=x&hint=bad%zz", 0);
  EXPECT_EQ(page->GetHint(none), "");

  page->SetImage("graph1", Bytes("one"));
  page->SetImage("GRAPH1", Bytes("two"));  // replaces, whatever the case
  ASSERT_EQ(page->GetImages().size(), 1u);
  EXPECT_EQ(page->GetImage("Graph1")->Bytes, "two");
  page->SetImageGraphic("pic", std::make_unique<TTextGraphic>("drawn"));
  EXPECT_EQ(page->GetImage("pic")->Bytes, "drawn");

  auto other = MakeRef<THTMLPageEvent>(nullptr, "action=PIDDetails", 0);
  // Starting from true shows that the page itself writes false for an action it doesn't know; it
  // doesn't merely leave the flag alone.
  bool handled = true;
  page->DoAction(*other, handled);
  EXPECT_FALSE(handled);
  EXPECT_FALSE(other->Reload());
  EXPECT_EQ(page->GetImages().size(), 2u);

  auto clear = MakeRef<THTMLPageEvent>(nullptr, "action=clearGRAPHS", 0);
  page->DoAction(*clear, handled);
  EXPECT_TRUE(handled);
  // Once the images are gone the page has to be drawn again, so the event asks for a reload.
  EXPECT_TRUE(clear->Reload());
  EXPECT_TRUE(page->GetImages().empty());
  EXPECT_THROW(page->SetImageStream("x", nullptr), EAssertionFailed);
}

TEST(HTMLPage, AnImageThePageLacksComesFromTheBuiltInOnes) {
  auto page = MakeRef<THTMLPage>();
  TStreamRef close = page->GetImage("close.png");
  ASSERT_TRUE(close);
  // The first byte of a PNG signature is not a letter, so the comparison starts at the second.
  EXPECT_EQ(close->Bytes.substr(1, 3), "PNG");
}

class PrintMarginsTest : public test::ConfigTest {};

TEST_F(PrintMarginsTest, DefaultsAndASavedValueReachANewObject) {
  auto first = MakeRef<TPrintMarginSettings>(framework_);
  EXPECT_EQ(first->GetMarginLeft(), 1.5);
  EXPECT_EQ(first->GetMarginRight(), 1.5);
  EXPECT_EQ(first->GetMarginBottom(), 2.0);
  EXPECT_EQ(first->GetMarginTop(), 2.0);
  EXPECT_EQ(first->GetScaling(), 1.25);
  EXPECT_FALSE(first->GetLandscape());
  EXPECT_TRUE(first->GetOverrideMargins());

  // Made before the save, so that it can be checked below for still having the old margin:
  // settings are read when the object is made and aren't refreshed afterwards.
  auto second = MakeRef<TPrintMarginSettings>(framework_);
  first->SetMarginLeft(3.25);
  first->SetLandscape(true);
  EXPECT_EQ(MakeRef<TPrintMarginSettings>(framework_)->GetMarginLeft(), 1.5);  // not saved yet
  first->Save();
  EXPECT_EQ(second->GetMarginLeft(), 1.5);  // read when made
  auto third = MakeRef<TPrintMarginSettings>(framework_);
  EXPECT_EQ(third->GetMarginLeft(), 3.25);
  EXPECT_TRUE(third->GetLandscape());
  EXPECT_EQ(Global("PRINT SETUP", "MARGIN_LEFT"), "3.25");
}

TEST(DisplayImages, FileNamesGiveTypeAndKey) {
  // A name without an extension counts as a GIF, and the type is cut to three letters, so "jpeg"
  // gives "JPE". Anything up to a backslash or colon is dropped from the key, but a forward slash
  // stays, as in "DIR/X".
  const char* cases[][3] = {{"close.png", "PNG", "CLOSE"},   {"PRINTER2", "GIF", "PRINTER2"},
                            {"a\\b:SilverBar.png", "PNG", "SILVERBAR"}, {"x.jpeg", "JPE", "X"},
                            {"dir/x.gif", "GIF", "DIR/X"}};
  for (auto& c : cases) {
    std::string type, key;
    ImageResourceName(c[0], type, key);
    EXPECT_EQ(type, c[1]) << c[0];
    EXPECT_EQ(key, c[2]) << c[0];
  }
}

TEST(DisplayImages, BuiltInImagesAreCachedAndRewound) {
  auto log = MakeRef<TCapturedLog>();
  auto images = MakeRef<TDisplayImages>(log);
  TStreamRef close = images->GetImage("close.png");
  ASSERT_TRUE(close);
  EXPECT_EQ(close->Bytes.substr(0, 4), "\x89PNG");
  EXPECT_EQ(close->Position, 0u);
  // The cache hands out one shared stream for a name, whatever its case. Asking again rewinds it
  // to 0, which also moves the position for anyone still holding it.
  close->Position = 7;
  TStreamRef again = images->GetButtonImage("CLOSE.PNG");
  EXPECT_EQ(again.get(), close.get());
  EXPECT_EQ(again->Position, 0u);
  TStreamRef printer = images->GetImage("PRINTER2");
  ASSERT_TRUE(printer);
  EXPECT_EQ(printer->Bytes.substr(0, 6), "GIF89a");
  EXPECT_EQ(images->GetLogo()->Bytes.substr(0, 3), "GIF");
  EXPECT_TRUE(log->messages.empty());
}

TEST(DisplayImages, AMissingImageIsLoggedEachTime) {
  auto log = MakeRef<TCapturedLog>();
  auto images = MakeRef<TDisplayImages>(log);
  EXPECT_FALSE(images->GetImage("nosuch.gif"));
  EXPECT_FALSE(images->GetImage("nosuch.gif"));
  // A failed lookup isn't remembered, so the second request logs the same message and exception
  // again.
  EXPECT_EQ(log->messages, (std::vector<std::string>{"2:Unknown button Image", "2:Unknown button Image"}));
  EXPECT_EQ(log->exceptions, 2);
}

TEST(DisplayImages, TheWashIsABlueColumnOfTheAskedHeight) {
  auto images = MakeRef<TDisplayImages>(MakeRef<TCapturedLog>());
  // Only the height has an effect; the colours are ignored, readable or not. A height that is
  // missing, not a number or far too large falls back to 48, while 7 is used as given.
  const std::pair<const char*, int> cases[] = {
      {"wash:height=48&washtop=#F0F0FF&washbottom=#FFFFFF", 48},
      {"wash:washtop=#000000&washbottom=#FFFFFF", 48},
      {"wash:height=7&washtop=#1", 7},
      {"wash:height=x&washtop=%zz", 48},
      {"wash:height=99999999&washtop=", 48}};
  for (auto [name, height] : cases) {
    TStreamRef s = images->GetImage(name);
    ASSERT_TRUE(s) << name;
    EXPECT_EQ(s->Bytes, WashBitmap(height)) << name;
  }
  const std::string bmp = WashBitmap(48);
  // The two headers take 14 + 40 bytes. A row is one pixel of three bytes, padded to four as the
  // BMP format requires, so 48 rows add 192 bytes and the file has 246.
  ASSERT_EQ(bmp.size(), 54u + 4 * 48);
  EXPECT_EQ(bmp.substr(0, 2), "BM");
  EXPECT_EQ(static_cast<uint8_t>(bmp[18]), 1);   // width
  EXPECT_EQ(static_cast<uint8_t>(bmp[22]), 48);  // height
  // The length is given because the expected bytes contain zeros, at which a plain literal would
  // end.
  EXPECT_EQ(bmp.substr(54, 3), std::string("\xFF\x00\x00", 3));  // blue, green, red
}

}  // namespace
}  // namespace qv
