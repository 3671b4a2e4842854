// Segments are split on first use. A message written before any read must
// write, count and index exactly as one whose tree was built first.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "hl7/hl7_message.h"

namespace qv::test {
namespace {

namespace fs = std::filesystem;

struct TShape {
  std::string text;
  std::vector<int32_t> fieldCounts, itemIndexes;
  bool operator==(const TShape&) const = default;
};

// The written text, then each segment's field count and item index.
TShape ShapeOf(THL7_Message& m) {
  TShape s{m.GetMessageString(), {}, {}};
  for (int32_t i = 0; i < m.GetSegmentCount(); ++i) {
    THL7List* fields = m.GetSegmentTree(i);
    s.fieldCounts.push_back(fields ? fields->Count() : -1);
    s.itemIndexes.push_back(fields ? fields->GetItemIndex() : -2);
  }
  return s;
}

TShape WrittenFirst(const std::string& text, bool readDelimitors) {
  Ref<THL7_Message> m = MakeRef<THL7_Message>();
  m->SetReadDelimitors(readDelimitors);
  m->SetMessageString(text);
  return ShapeOf(*m);
}

TShape BuiltFirst(const std::string& text, bool readDelimitors) {
  Ref<THL7_Message> m = MakeRef<THL7_Message>();
  m->SetReadDelimitors(readDelimitors);
  m->SetMessageString(text);
  for (int32_t i = 0; i < m->GetSegmentCount(); ++i)
    if (THL7List* fields = m->GetSegmentTree(i)) fields->HasContent();
  return ShapeOf(*m);
}

std::vector<std::string> Cases() {
  std::vector<std::string> cases = {
      "MSH|^~\\&|A||||||ORU^R01|1|P|2.5\rPID|1||123^^^MR~456^^^NI||Doe^Jane^^^^||||||^^^^|\rOBX|1||\r",
      "MSH|^~\\&|A\rNTE|||a&&&^^~~|||\rZZZ\rZZY|\rZZX|^~&\r",
      // Separators read from a later header apply from it on.
      "MSH|^~\\&|A|B\rPID|1|x^y\rBHS#*!\\$#B*C#D!E\rPID#1#a*b$c!d*#\r",
      "FHS|^~\\&\rMSH|^~\\&|\rPID|\r",
      // A value broken over lines continues its segment.
      "MSH|^~\\&|A\rOBX|1|TX|x||first\nsecond^part||\r",
      // Empty items inside lists are kept; at their ends they are pruned.
      "MSH|^~\\&|A\rPID|a^&b|a^&|a&|x~|a^^^b|c\rPV1|b^c&d~e^f|\rPV2|1234^Smith^^^Dr~5678^^^^^\r",
      "MSH|^~\\&|A\rNK1|^|~|&|^~&|a~^b|a&^|~~x|\rNK2|\rNK3|a||b\rNK4|a|&&&|b~~\r",
  };
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(fs::path(QV_TESTDATA_DIR) / "hl7", ec)) {
    std::ifstream in(e.path(), std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    cases.push_back(ss.str());
  }
  return cases;
}

TEST(HL7DeferredSplit, WritingBeforeReadingWritesCountsAndIndexesAsABuiltTree) {
  const std::vector<std::string> cases = Cases();
  ASSERT_GT(cases.size(), 5u);
  for (bool readDelimitors : {false, true})
    for (const std::string& text : cases) {
      TShape written;
      try {
        written = WrittenFirst(text, readDelimitors);
      } catch (const EHL7ParserException&) {
        EXPECT_THROW(BuiltFirst(text, readDelimitors), EHL7ParserException);
        continue;
      }
      EXPECT_EQ(written, BuiltFirst(text, readDelimitors)) << text.substr(0, 80);
      // Written twice, the second text is the first.
      Ref<THL7_Message> m = MakeRef<THL7_Message>();
      m->SetReadDelimitors(readDelimitors);
      m->SetMessageString(text);
      const std::string once = m->GetMessageString();
      EXPECT_EQ(m->GetMessageString(), once);
    }
}

// A segment written before it is read is copied whole unless a list in it
// ends in an empty item: a separator followed by one of a level above it or
// by the end. Such a pair (and pairs that prune nothing) at every offset
// around the sixteen-character blocks the text is looked at in, in short
// and long segments, written as the built tree writes them.
TEST(HL7DeferredSplit, TrailingEmptiesArePrunedWhereverTheyStand) {
  const std::vector<std::string> pairs = {"&^", "&~", "&|", "^~", "^|", "~|", "^^", "||", "|^", "^&", "~^",
                                          "&&", "~~", "|~", "a&", "a^", "a~", "a|"};
  for (const std::string& pair : pairs)
    for (size_t pad = 0; pad <= 40; ++pad)
      for (size_t tail : {size_t{0}, size_t{1}, size_t{15}, size_t{16}, size_t{17}}) {
        const std::string segment = "ZZZ|" + std::string(pad, 'x') + pair + std::string(tail, 'y');
        const std::string text = "MSH|^~\\&|A\r" + segment + "\rZZY|z\r";
        EXPECT_EQ(WrittenFirst(text, false), BuiltFirst(text, false)) << segment;
      }
}

TEST(HL7DeferredSplit, TheSplitKeepsTheSeparatorsItWasReadUnder) {
  Ref<THL7_Message> m = MakeRef<THL7_Message>();
  m->SetMessageString("MSH|^~\\&|A\rPID|1|x^y\r");
  m->SetComponentSep("*");  // changed before the segment is first read
  m->SetSegmentIndex(1);
  m->SetField(2);
  m->SetComponent(2);
  EXPECT_EQ(m->GetComponentCount(), 2);  // split by "^", not the new "*"
  EXPECT_EQ(m->GetMessageString(), "MSH|^~\\&|A\rPID|1|x^y\r");
}

TEST(HL7DeferredSplit, TheTextOutlivesTheCallersBuffer) {
  Ref<THL7_Message> m = MakeRef<THL7_Message>();
  {
    std::string text = "MSH|^~\\&|A\rPID|1|Doe^John\r";
    m->SetMessageString(text);
    text.assign(text.size(), 'x');
  }
  m->SetSegmentIndex(1);
  m->SetField(2);
  m->SetComponent(2);
  EXPECT_EQ(m->GetText(), "John");
}

// Segments after a header with other separators, and after a segment whose
// text was joined from broken lines, are read and written under what was in
// force where they stand: before and after their first read.
TEST(HL7DeferredSplit, EachSegmentKeepsTheTextAndSeparatorsWhereItStands) {
  struct TRead {
    int32_t segment, field, repetition, component, subComponent;
    std::string text;
  };
  struct TCase {
    std::string text;
    bool readDelimitors;
    std::string written;
    std::vector<TRead> reads;
  };
  const std::vector<TCase> cases = {
      // Read by the separators in force at the end; written each by its own.
      {"MSH|^~\\&|A\rPID|1|x^y\rBHS#*!\\$#B\rPID#1#a*b*#\rMSH|^~\\&|Z\rPID|1|p^q~r^\r", true,
       "MSH|^~\\&|A\rPID|1|x^y\rBHS#*!\\$#B\rPID#1#a*b\rMSH|^~\\&|Z\rPID|1|p^q~r\r",
       {{1, 2, 0, 2, 0, "y"}, {5, 2, 1, 2, 0, "q"}, {5, 2, 2, 1, 0, "r"}, {4, 2, 0, 0, 0, "Z"}}},
      {"MSH|^~\\&|A\rOBX|1|TX|x||first\nsecond^part||\rNTE|1||note^two\rNTE|2|a~b\r", false,
       "MSH|^~\\&|A\rOBX|1|TX|x||first\\X0A\\second^part\rNTE|1||note^two\rNTE|2|a~b\r",
       {{1, 3, 0, 0, 0, "x"}, {1, 5, 0, 2, 0, "part"}, {2, 3, 0, 2, 0, "two"}, {3, 2, 2, 0, 0, "b"}}},
  };
  for (const TCase& c : cases)
    for (bool readFirst : {true, false}) {
      Ref<THL7_Message> m = MakeRef<THL7_Message>();
      m->SetReadDelimitors(c.readDelimitors);
      m->SetMessageString(c.text);
      auto read = [&] {
        for (const TRead& r : c.reads) {
          m->SetSegmentIndex(r.segment);
          m->SetField(r.field);
          m->SetRepetition(r.repetition);
          m->SetComponent(r.component);
          m->SetSubComponent(r.subComponent);
          EXPECT_EQ(m->GetText(), r.text) << c.text << " segment " << r.segment << " field " << r.field;
        }
      };
      if (readFirst) read();
      EXPECT_EQ(m->GetMessageString(), c.written) << c.text;
      if (!readFirst) read();
    }
}

}  // namespace
}  // namespace qv::test
