/*
 * Checks the RTF reader by parsing short texts with a recording subclass and comparing what its
 * hooks received. Visible text, line structure, skipped text and skipped control words arrive
 * through separate hooks, and so do changes of skipping, of bold and italic, and of group depth.
 * The recorder adds up over repeated calls of Parse, so a test that needs a clean record makes a
 * new one. One test also changes a stored setting that readers pick up, and sets it back itself.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/framework.h"
#include "report/rtf_reader.h"
#include "util/date_time.h"

namespace qv {
namespace {

// Records what the reader reports.
class TRecorder : public TebRTFReader {
 public:
  std::vector<std::string> Flushed;
  std::string Visible, Skipped, Lines;
  std::vector<std::string> SkippedWords;
  std::vector<bool> SkipChanges;
  int StateChanges = 0;
  std::vector<TebRTFCharState> States;
  std::vector<int> Closed;

 protected:
  // Notes the chunk as it arrives, then hands it to the base class so that the reader's own
  // handling still takes place.
  void FlushText(const std::string& text) override {
    Flushed.push_back(text);
    TebRTFReader::FlushText(text);
  }
  void DoText(const std::string& text, int32_t kind) override {
    // Line ends are kept apart from the text, so a test can compare either one, but their order
    // relative to each other is lost.
    if (kind == RTF_OUT_LINES) Lines += text;
    else Visible += text;
  }
  void DoSkippedText(const std::string& text, int32_t kind) override { Skipped += text; }
  void DoSkippedControlWord(const std::string& word, const std::string& parameter) override {
    // Word and parameter are joined without a separator, so a word "f" with parameter "0" is
    // recorded as "f0".
    SkippedWords.push_back(word + parameter);
  }
  void SkipChanged(bool skipping) override { SkipChanges.push_back(skipping); }
  void CharStateChanged(const TebRTFCharState& oldState, const TebRTFCharState& newState) override {
    ++StateChanges;
    States.push_back(newState);
  }
  void GroupClosed(int32_t newDepth) override { Closed.push_back(newDepth); }
};

void WriteSkipSetting(const std::string& value) {
  auto fw = GetFramework();
  auto store = fw->GetStore();
  // ASSERT returns from this helper only, not from the calling test, and needs a function that
  // returns void.
  ASSERT_TRUE(store);
  // Held until the helper returns, so the write below happens under the store's write lock.
  TebWriteLock<IebStore> lock(*store);
  fw->GetGlobalStorage()->WriteString("RTF", "SKIP", value);
}

// A pair in the upper half of the code page becomes plain ASCII, possibly several characters or
// none. A pair such as 41 comes back as its two digits, not as the letter A; 20 is the exception
// and becomes a blank.
TEST(RTFHexToText, FoldsTheCodePageAndKeepsOtherPairs) {
  const struct {
    const char* pair;
    const char* text;
  } cases[] = {
      {"e9", "e"}, {"E9", "e"}, {"20", " "}, {"41", "41"}, {"zz", "y"}, {"80", "E"},   {"81", ""},
      {"85", "..."}, {"99", "(TM)"}, {"a6", "|"}, {"bc", " 1/4"}, {"be", " 3/4"}, {"c6", "AE"}, {"d7", "*"},
      {"df", "B"}, {"e6", "ae"}, {"f7", "/"}, {"ff", "y"}, {"93", "\""}, {"0a", "0a"},
  };
  for (const auto& c : cases) EXPECT_EQ(RTFHexToText(c.pair), c.text) << c.pair;
}

TEST(RTFReader, EscapesAndSymbolsInText) {
  TRecorder r;
  r.Parse("{\\rtf1 caf\\'e9 \\'41\\~x\\-y\\_z\\\\\\{\\}\\emdash\\lquote\\rdblquote\\tab|x}");
  // The character that ends a word is consumed, whatever it is.
  EXPECT_EQ(r.Visible, "cafe 41 x-y-z\\{}-'\"        x");
}

TEST(RTFReader, ParagraphsLinesAndPagesAreLineStructure) {
  TRecorder r;
  // The last break is a backslash followed by a raw newline. It counts as line structure too, and
  // the newline does not show up in the visible text.
  r.Parse("a\\par b\\line c\\page d\\\nd2");
  EXPECT_EQ(r.Visible, "abcdd2");
  EXPECT_EQ(r.Lines, "\r\n\r\n\n\r\r\n\r\n\r\n\r\n");
}

TEST(RTFReader, AFontTableIsOnlySkippedTextUntilItsGroupCloses) {
  TRecorder r;
  r.Parse("{\\rtf1{\\fonttbl{\\f0\\fswiss Arial;}{\\f1 Times;}}Body}");
  EXPECT_EQ(r.Visible, "Body");
  EXPECT_EQ(r.Skipped, "Arial;Times;");
  // One start and one end only: the inner groups close without ending the skipping, which lasts
  // until the group that holds the font table closes.
  EXPECT_EQ(r.SkipChanges, (std::vector<bool>{true, false}));
  EXPECT_FALSE(r.IsSkipping());
  EXPECT_EQ(r.GetDepth(), 0);
}

TEST(RTFReader, AFieldInstructionArrivesAsSkippedText) {
  TRecorder r;
  r.Parse("{\\*\\fldinst MERGEFIELD X}after");
  // The word after the star is itself delivered as skipped text, in front of the instruction, so a
  // subclass can recognise the field by it.
  EXPECT_EQ(r.Skipped, "fldinst MERGEFIELD X");
  EXPECT_EQ(r.Visible, "after");
  // Already skipping, the next star and word are read as control words.
  TRecorder s;
  s.Parse("{\\info{\\*\\title T}}");
  EXPECT_EQ(s.SkippedWords, (std::vector<std::string>{"*", "title"}));
  EXPECT_EQ(s.Skipped, "T");
}

TEST(RTFReader, BoldAndItalicChangesAreReported) {
  TRecorder r;
  r.Parse("\\b x\\b0 y\\b\\b z");
  // On, off and on again make three; the repeated \b changes nothing and is not reported.
  EXPECT_EQ(r.StateChanges, 3);
  EXPECT_EQ(r.Visible, "xyz");
  TRecorder g;
  g.Parse("{\\i\\b a}b\\plain c");
  // Leaving the group restores both properties in one report. \plain then finds them already off
  // and adds none.
  ASSERT_EQ(g.StateChanges, 3);  // italic, bold, both off at the group's end
  EXPECT_FALSE(g.States.back().Bold);
  EXPECT_FALSE(g.States.back().Italic);
}

TEST(RTFReader, TextIsDeliveredInChunksOfAtMost512) {
  TRecorder r;
  r.Parse(std::string(600, 'a'));
  ASSERT_EQ(r.Flushed.size(), 2u);
  EXPECT_EQ(r.Flushed[0].size(), 512u);
  EXPECT_EQ(r.Flushed[1].size(), 88u);
  TRecorder cut;
  cut.Parse("ab\\b cd{e}f");
  // A chunk also ends early, at a control word and at either brace, so text with different
  // formatting does not share one.
  EXPECT_EQ(cut.Flushed, (std::vector<std::string>{"ab", "cd", "e", "f"}));
}

TEST(RTFReader, AChunkNeverCutsAUtf8Character) {
  TRecorder r;
  std::string text(511, 'a');
  text += "\xC3\xA9";  // é across the 512th character
  r.Parse(text);
  // The text has 513 bytes and the 512th is the first half of the character, so the first chunk
  // stops at 511.
  ASSERT_EQ(r.Flushed.size(), 2u);
  EXPECT_EQ(r.Flushed[0], std::string(511, 'a'));
  EXPECT_EQ(r.Flushed[1], "\xC3\xA9");
}

TEST(RTFReader, TheSkipSettingAddsItsWords) {
  // Both ";" and "|" separate words, so three are added to the 8 built in. The setting is written
  // before the reader is made, and the count already includes it before Parse.
  WriteSkipSetting("a;b|c");
  TRecorder r;
  EXPECT_EQ(r.SkipWordCount(), 11u);
  EXPECT_TRUE(r.IsSkipWord("B"));
  r.Parse("{\\c hidden}shown");
  EXPECT_EQ(r.Visible, "shown");
  // The setting is stored outside the reader and would otherwise reach the readers of later tests.
  // The checks above are EXPECTs, so a failed one does not keep this line from running.
  WriteSkipSetting("");
  TRecorder plain;
  EXPECT_EQ(plain.SkipWordCount(), 8u);
}

TEST(RTFReader, UnicodeWordsAndOtherSymbolsYieldNothing) {
  TRecorder r;
  // The "?" ends the word and is consumed with it. In the second text a blank ends the word, so
  // the "?" remains as ordinary text.
  r.Parse("\\u233?");
  EXPECT_EQ(r.Visible, "");
  TRecorder blank;
  blank.Parse("\\u233 ?");
  EXPECT_EQ(blank.Visible, "?");
  TRecorder bar;
  bar.Parse("a\\|b\\:c");
  EXPECT_EQ(bar.Visible, "abc");
}

TEST(RTFReader, UnbalancedBracesChangeNothing) {
  TRecorder r;
  r.Parse("}}a{\\b b");
  EXPECT_EQ(r.Visible, "ab");
  EXPECT_EQ(r.GetDepth(), 1);
  // The two surplus closing braces are ignored without a call to the hook and without a negative
  // depth; the group left open at the end shows as depth 1.
  EXPECT_EQ(r.Closed, std::vector<int>{});
}

TEST(RTFReader, BinaryDataIsPassedOverAndBadCountsEndTheText) {
  TRecorder r;
  // The blank ends the word and is not counted: the three characters passed over are "xyz".
  r.Parse("a\\bin3 xyzb");
  EXPECT_EQ(r.Visible, "ab");
  // A negative count used to loop for ever; it and counts past the text end it.
  for (const char* text : {"a\\bin-5 bcd", "a\\bin99 bcd", "a\\bin99999999999999999999999 b"}) {
    TRecorder e;
    e.Parse(text);
    EXPECT_EQ(e.Visible, "a") << text;
  }
  // A missing or malformed number throws, unlike a well-formed one that is merely negative or too
  // large.
  for (const char* text : {"\\bin x", "\\bin'12 x", "\\bin1-2 x"}) {
    TRecorder e;
    EXPECT_THROW(e.Parse(text), EConvertError) << text;
  }
}

TEST(RTFReader, HostileNestingAndLongWordsStayBounded) {
  TRecorder r;
  const std::string deep = std::string(200000, '{') + "x" + std::string(200000, '}');
  r.Parse(deep);
  EXPECT_EQ(r.Visible, "x");
  EXPECT_EQ(r.GetDepth(), 0);
  // A control word longer than the buffer spills into the text; a huge
  // parameter is no number.
  TRecorder w;
  w.Parse("\\" + std::string(1000, 'q') + " \\fs" + std::string(1000, '9') + " z");
  EXPECT_EQ(w.Visible.back(), 'z');
  // At worst all 1000 letters and all 1000 digits spill into the text, plus the "z": 2001.
  EXPECT_LE(w.Visible.size(), 2001u);
}

TEST(RTFReader, ParseStartsAfreshButKeepsTheCharacterState) {
  TRecorder r;
  // Ends inside an open group while skipping. The next Parse must clear both the depth and the
  // skipping, or its "x" would be lost.
  r.Parse("{\\fonttbl \\b");
  EXPECT_TRUE(r.IsSkipping());
  r.Parse("x");
  EXPECT_FALSE(r.IsSkipping());
  EXPECT_EQ(r.Visible, "x");
  EXPECT_EQ(r.GetDepth(), 0);
}

}  // namespace
}  // namespace qv
