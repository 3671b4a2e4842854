// Medical logic module text: reading into slots, writing back, and the GELLO
// text of a module's data, logic and action slots.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "gello/lang/arden_wrapper_parser.h"
#include "parser/ss_exception.h"
#include "parser/ss_lex_table.h"
#include "parser/ss_yacc_table.h"

namespace qv {
namespace {

const char* const kCheck =
    "maintenance:\n"
    "  title: Potassium check;;\n"
    "  filename: check_k;;\n"
    "knowledge:\n"
    "  data: let k = 4.2 /* mmol/L;; from the lab */;;\n"
    "  logic:\n"
    "    k < 3.5 or k > 5.0 // 'low;; or high'\n"
    "    ;;\n"
    "end:\n";

std::vector<std::string> Keys(const TMLM& m) {
  std::vector<std::string> keys;
  for (int32_t i = 0; i < m.SlotCount(); ++i) keys.push_back(m.SlotKey(i));
  return keys;
}

TEST(ArdenWrapperGrammar, TablesTokenNamesAndClasses) {
  auto yacc = SSYaccTable::CreateFromResource("BIN", "ARDENWRAPPERYACC");
  EXPECT_EQ(yacc->StateCount(), 48);
  EXPECT_EQ(yacc->ProductionCount(), 31);
  EXPECT_NO_THROW(SSLexTable::CreateFromResource("BIN", "ardenwrapperlex"));
  const std::pair<int32_t, const char*> names[] = {
      {51, "COMMENT"}, {52, "WHITESPACE"}, {58, "PUNCTUATION"}, {59, ";;"},         {61, "END:"},
      {62, "MAINTENANCE:"}, {69, "LOGIC:"}, {71, "URGENCY:"},  {72, "STRCONSTANT"}, {-1, "eof"},
      {-2, "%error"},  {50, "Token Not Found"}, {73, "Token Not Found"}};
  for (const auto& [token, name] : names) EXPECT_EQ(ArdenWrapperTokenName(token), name) << token;
  Ref<IArdenWrapperParser> p = NewArdenWrapperParser();
  EXPECT_EQ(p->GetTokenKind(51), 4);
  for (int32_t token : {52, 53, 56, 59, 72, -1}) EXPECT_EQ(p->GetTokenKind(token), 0) << token;
}

TEST(ArdenWrapper, SlotsReadAsWrittenAndWriteBackInTheSlotLayout) {
  Ref<IMLMList> list = ReadMLMText(kCheck);
  ASSERT_EQ(list->Count(), 1);
  const TMLM& m = *list->GetMLM(0);
  EXPECT_EQ(Keys(m), (std::vector<std::string>{"MAINTENANCE:TITLE", "MAINTENANCE:FILENAME", "KNOWLEDGE:DATA",
                                               "KNOWLEDGE:LOGIC"}));
  // Values keep their blanks, line breaks, comments and the ";;" inside them.
  EXPECT_EQ(m.GetSlot("maintenance:title"), " Potassium check");
  EXPECT_EQ(m.GetSlot("KNOWLEDGE:DATA"), " let k = 4.2 /* mmol/L;; from the lab */");
  EXPECT_EQ(m.GetSlot("KNOWLEDGE:LOGIC"), "\n    k < 3.5 or k > 5.0 // 'low;; or high'\n    ");
  EXPECT_EQ(m.GetSlot("KNOWLEDGE:ACTION"), "");
  EXPECT_EQ(m.GetText(),
            "MAINTENANCE:\r\n"
            "  TITLE: Potassium check;;\r\n"
            "  FILENAME: check_k;;\r\n"
            "KNOWLEDGE:\r\n"
            "  DATA: let k = 4.2 /* mmol/L;; from the lab */;;\r\n"
            "  LOGIC:\n    k < 3.5 or k > 5.0 // 'low;; or high'\n    ;;\r\n"
            "END:\r\n");
  // What was written reads back into the same slots.
  Ref<IMLMList> again = ReadMLMText(m.GetText());
  ASSERT_EQ(again->Count(), 1);
  EXPECT_EQ(again->GetMLM(0)->GetText(), m.GetText());
}

TEST(ArdenWrapper, FreeTextSlotsEndAtTheFirstDoubleSemicolon) {
  // Quotes and comment openers in a maintenance or library slot are text.
  Ref<IMLMList> list = ReadMLMText(
      "MAINTENANCE: title: Don't 'stop;; author: O'Neil /* x;; library: purpose: a:b \xC3\xA9;; end:");
  const TMLM& m = *list->GetMLM(0);
  EXPECT_EQ(m.GetSlot("MAINTENANCE:TITLE"), " Don't 'stop");
  EXPECT_EQ(m.GetSlot("MAINTENANCE:AUTHOR"), " O'Neil /* x");
  EXPECT_EQ(m.GetSlot("LIBRARY:PURPOSE"), " a:b \xC3\xA9");
}

TEST(ArdenWrapper, ModulesAreNamedByFileNameElseByPlace) {
  Ref<IMLMList> list = ReadMLMText(
      "maintenance: filename: zeta;; end:\n"
      "maintenance: title: second;; end:\n"
      "/* between modules */ maintenance: filename: Alpha;; end:\n");
  ASSERT_EQ(list->Count(), 3);
  // Name order: "2", "ALPHA", "ZETA"; the first module read stays known.
  EXPECT_EQ(list->GetMLM(0)->GetSlot("MAINTENANCE:TITLE"), " second");
  EXPECT_EQ(list->GetMLM(1)->GetSlot("MAINTENANCE:FILENAME"), " Alpha");
  EXPECT_EQ(list->GetFirstAdded()->GetSlot("MAINTENANCE:FILENAME"), " zeta");
  EXPECT_EQ(list->GetText(), list->GetMLM(0)->GetText() + list->GetMLM(1)->GetText() + list->GetMLM(2)->GetText());
  EXPECT_THROW(list->GetMLM(3), std::out_of_range);

  try {
    ReadMLMText("maintenance: filename: same;; end: maintenance: filename: SAME ;; end:");
    ADD_FAILURE() << "two modules of one name were taken";
  } catch (const std::exception& e) {
    EXPECT_STREQ(e.what(), "String list does not allow duplicates");
  }
}

TEST(ArdenWrapper, TextsWithoutModulesAndTextsTheGrammarRefuses) {
  for (const char* empty : {"", "  \r\n\t", "/* nothing here */ // nor here"})
    EXPECT_EQ(ReadMLMText(empty)->Count(), 0) << empty;
  // A slot before any section has no section prefix and no section line.
  Ref<IMLMList> bare = ReadMLMText("title: t;; end:");
  EXPECT_EQ(bare->GetMLM(0)->GetText(), "  TITLE: t;;\r\nEND:\r\n");

  const char* const refused[] = {
      "maintenance: title: t;;",          // no end
      "maintenance: title: t end:",       // the value never ends
      "maintenance: title t;; end:",      // no colon after the name
      "maintenance: 12: t;; end:",        // a number is no slot name
      "knowledge: logic: \"x;; end:\"",   // the string holds the end, the slot never ends
  };
  for (const char* text : refused) {
    SCOPED_TRACE(text);
    EXPECT_ANY_THROW(ReadMLMText(text));
  }
}

TEST(ArdenWrapper, HostileTextNeverCrashes) {
  // Cuts and byte changes of a real module either read or raise.
  const std::string base = kCheck;
  std::mt19937 random(61);
  Ref<IArdenWrapperParser> p = NewArdenWrapperParser();
  for (int i = 0; i < 2000; ++i) {
    std::string text = base.substr(0, random() % (base.size() + 1));
    for (int k = random() % 4; k > 0 && !text.empty(); --k) text[random() % text.size()] = static_cast<char>(random());
    try {
      p->Parse(text);
    } catch (const std::exception&) {
    }
  }
}

TEST(ArdenWrapper, EveryParseStartsANewList) {
  Ref<IArdenWrapperParser> p = NewArdenWrapperParser();
  p->Parse("maintenance: filename: a;; end:");
  Ref<IMLMList> first = p->GetArdenYacc()->GetModules();
  p->Parse("maintenance: filename: a;; end:");
  EXPECT_EQ(first->Count(), 1);
  EXPECT_EQ(p->GetArdenYacc()->GetModules()->Count(), 1);
  EXPECT_NE(first.get(), p->GetArdenYacc()->GetModules().get());
}

TEST(MLMGelloText, MarkersPrecedeEachPartAndAMissingActionLeavesItsMarkerLast) {
  Ref<IMLMList> list = ReadMLMText(kCheck);
  const std::string gello = list->GetMLM(0)->GetGelloText();
  EXPECT_EQ(gello,
            "/*DATA-SLOT*/\r\n let k = 4.2 /* mmol/L;; from the lab */\r\n"
            "/*LOGIC-SLOT*/\r\n\n    k < 3.5 or k > 5.0 // 'low;; or high'\n    \r\n"
            "/*ACTION-SLOT*/\r\n");
}

struct TTakeBackCase {
  const char* text;
  const char* data;
  const char* logic;
  const char* action;
  bool actionThere;
};

TEST(MLMGelloText, TakingTextBackFillsTheSlotsOfTheMarkersFound) {
  const TTakeBackCase cases[] = {
      // No marker: the whole text is the logic; data and action keep theirs.
      {"a\r\nb", "old data", "a\r\nb", "", false},
      // A marker after a blank is no marker.
      {" /*DATA-SLOT*/\nx", "old data", " /*DATA-SLOT*/\r\nx", "", false},
      // Each part runs to the next marker; lines before the first are dropped.
      {"lost\n/*DATA-SLOT*/\nd1\nd2\n/*LOGIC-SLOT*/\nl\n/*ACTION-SLOT*/\nact\n", "d1\r\nd2", "l", "act", true},
      // A present but empty part empties its slot; an absent one keeps it.
      {"/*DATA-SLOT*/\r\n/*LOGIC-SLOT*/\r\nnew", "", "new", "", false},
      // Text after a marker on its line does not matter; CR alone breaks lines.
      {"/*LOGIC-SLOT*/ here\rx\ry", "old data", "x\r\ny", "", false},
      {"/*ACTION-SLOT*/", "old data", "old logic", "", true},
  };
  for (const TTakeBackCase& c : cases) {
    SCOPED_TRACE(c.text);
    TMLM m;
    m.FSection = "KNOWLEDGE:";
    m.AddSlot("data", "old data");
    m.AddSlot("logic", "old logic");
    m.SetGelloText(c.text);
    EXPECT_EQ(m.GetSlot(kMLMDataKey), c.data);
    EXPECT_EQ(m.GetSlot(kMLMLogicKey), c.logic);
    EXPECT_EQ(m.GetSlot(kMLMActionKey), c.action);
    EXPECT_EQ(m.HasSlot(kMLMActionKey), c.actionThere);
  }
}

TEST(MLMGelloText, ARoundTripKeepsSlotsWithWindowsLineBreaks) {
  TMLM m;
  m.SetSlot(kMLMDataKey, "let a = 1\r\nlet b = 2");
  m.SetSlot(kMLMLogicKey, "a < b");
  m.SetSlot(kMLMActionKey, "");
  TMLM back;
  back.SetGelloText(m.GetGelloText());
  EXPECT_EQ(back.GetText(), m.GetText());
  EXPECT_EQ(back.GetSlot(kMLMDataKey), "let a = 1\r\nlet b = 2");
}

// Open and save as the editor does: the module's GELLO text is edited in
// lines (a CR LF, LF or lone CR ends one) and taken back at the save with CR
// LF between them. The second save writes the bytes of the first, and the
// first the slots as they were read.
TEST(MLMGelloText, OpenSaveOpenSaveWritesTheFirstSaveAgain) {
  const auto save = [](const std::string& file) {
    Ref<IMLMList> list = ReadMLMText(file);
    EXPECT_EQ(list->Count(), 1);
    if (list->Count() != 1) return std::string();
    TMLM& m = *list->GetFirstAdded();
    const std::string edited = m.GetGelloText();
    std::string lines;
    for (size_t i = 0; i < edited.size(); ++i) {
      if (edited[i] != '\r' && edited[i] != '\n') {
        lines += edited[i];
        continue;
      }
      lines += "\r\n";
      if (edited[i] == '\r' && i + 1 < edited.size() && edited[i + 1] == '\n') ++i;
    }
    m.SetGelloText(lines);
    return list->GetText();
  };
  const struct {
    const char* what;
    std::string text;
  } cases[] = {
      {"data and logic", kCheck},
      {"every part", "maintenance:\r\n  title: t;;\r\nknowledge:\r\n  data: let a = 1;;\r\n  logic: a > 0;;\r\n"
                     "  action: write \"x\";;\r\nend:\r\n"},
      {"slots ending in line breaks", "maintenance:\n  title: t;;\nknowledge:\n  data:\n  let a = 1\n;;\n"
                                      "  logic:\n    a > 0\n\n;;\n  action:\n;;\nend:\n"},
      {"logic only", "knowledge:\n  logic: true;;\nend:\n"},
      {"blanks around the texts", "knowledge:\n  data:   let a = 1   ;;\n  logic:\t a > 0 \t;;\nend:\n"},
      // The editor breaks the line at a lone CR: a comment ends there too.
      {"a comment ending at a lone CR", "knowledge:\n  data: let a = 1 // one\r;;\n  logic: a > 0 // two\r;;\n"
                                        "  action: write a;;\nend:\n"},
      {"a string beside a lone CR", "knowledge:\n  data: let s = 'a'\r// x\rlet t = \"b\";;\n  logic: s;;\nend:\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string first = save(c.text);
    EXPECT_EQ(save(first), first);
    Ref<IMLMList> read = ReadMLMText(c.text), saved = ReadMLMText(first);
    for (const char* key : {kMLMDataKey, kMLMLogicKey, kMLMActionKey}) {
      std::string was = read->GetFirstAdded()->GetSlot(key), now = saved->GetFirstAdded()->GetSlot(key);
      // The editor's line ends, any of CR LF, LF or CR, are the file's CR LF.
      for (std::string* t : {&was, &now}) {
        for (size_t at = 0; (at = t->find("\r\n", at)) != std::string::npos;) t->erase(at, 1);
        std::replace(t->begin(), t->end(), '\r', '\n');
      }
      EXPECT_EQ(now, was) << key;
    }
  }
}

}  // namespace
}  // namespace qv
