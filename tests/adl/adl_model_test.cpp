// The openEHR object model's texts, look-ups and matches, and the parser guard.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "adl/adl_match.h"
#include "adl/adl_model.h"
#include "adl/adl_utils.h"
#include "adl/parser_guard.h"
#include "archetype/adl_strings.h"
#include "platform/sys_exceptions.h"
#include "xml/xml_node.h"

namespace qv {
namespace {

// Checks the ADL object model by building small objects by hand and comparing what they write and
// find, then drives the parser guard from one thread and from two. Expected texts are compared
// whole, indentation and CRLF included, so a change in a writer's layout shows here. Tables of
// cases own their objects, and some checks after a loop pick rows by index, so those rows must
// keep their places.
std::unique_ptr<std::vector<int32_t>> Ints(std::vector<int32_t> v) {
  return std::make_unique<std::vector<int32_t>>(std::move(v));
}

TEST(ADLOccurrences, Texts) {
  struct Case {
    std::unique_ptr<TOccurrences> o;
    const char* text;
    int32_t lower, upper;
  };
  Case cases[] = {
      {std::make_unique<TOccurrences>(1), "", 1, 1},
      {std::make_unique<TOccurrences>(2), "2", 2, 1},
      {std::make_unique<TRangeOccurrences>(0, kADLOpenUpper), "*", 0, kADLOpenUpper},
      {std::make_unique<TRangeOccurrences>(1, kADLOpenUpper), "1..*", 1, kADLOpenUpper},
      {std::make_unique<TRangeOccurrences>(2, 5), "2..5", 2, 5},
      {std::make_unique<TListOccurences>(Ints({1, 2, 3})), "1, 2, 3", 0, 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.o->AsText(), c.text);
    EXPECT_EQ(c.o->Lower(), c.lower) << c.text;
    EXPECT_EQ(c.o->Upper(), c.upper) << c.text;
  }
  // Row 4 is the range 2..5, whose upper end is included. Row 5 is the list 1, 2, 3, where
  // membership decides: 2 matches although Upper() reports 1.
  EXPECT_TRUE(cases[4].o->Matches(5));
  EXPECT_FALSE(cases[4].o->Matches(6));
  EXPECT_TRUE(cases[5].o->Matches(2));
  EXPECT_FALSE(cases[5].o->Matches(4));
  EXPECT_THROW(TListOccurences(nullptr), EAssertionFailed);
}

TEST(ADLReferenceList, Texts) {
  TReferenceList l;
  TStringBuffer b(16, 16);
  // An empty list writes nothing at all, not even brackets, so the buffer is still empty when the
  // filled list goes into it below.
  l.WriteADL(b);
  EXPECT_EQ(b.CopyText(), "");
  l.SetTerminologyID("local");
  l.Add("at0001");
  l.Add("at0002");
  l.WriteADL(b);
  EXPECT_EQ(b.CopyText(), "[local::at0001, at0002]");
  EXPECT_EQ(l.AsText(), "local::at0001, at0002");
}

// ConstraintText is the form with ADL's delimiters, ValueText the bare one. Only the first escapes
// quotes, collapses 5..5 to 5 and keeps a whole real recognisable: 0.5 to 2 gives |0.5..2.0|
// against 0.5..2.
TEST(ADLMatches, ConstraintAndValueTexts) {
  struct Case {
    std::unique_ptr<TMatch> m;
    const char* constraint;
    const char* value;
  };
  std::vector<std::string> quoted{"say \"hi\"", "b"};
  // In the expected texts \? is a plain question mark; the escape keeps two in a row from ever
  // starting a trigraph.
  Case cases[] = {
      {std::make_unique<TIntegerRange>(5, 5), "5", "5..5"},
      {std::make_unique<TIntegerRange>(0, 10), "|0..10|", "0..10"},
      {std::make_unique<TIntegerMatchList>(Ints({1, 2})), "1, 2", "1, 2"},
      {std::make_unique<TExtendedRange>(0.5, 2), "|0.5..2.0|", "0.5..2"},
      {std::make_unique<TExtendedList>("", std::vector<double>{1.5, 3}), "1.5, 3.0", "1.5, 3"},
      {std::make_unique<TMatch>(""), "TMatch Not Complete", ""},
      {std::make_unique<TMatch>("*"), "*", "*"},
      {std::make_unique<TMatch>("x"), "\"x\"", "x"},
      {std::make_unique<TBooleanMatch>("TRUE"), "TRUE", "Y"},
      {std::make_unique<TBooleanMatch>("TRUE, FALSE"), "TRUE, FALSE", "N"},
      {std::make_unique<TCharacter>("abc"), "'abc'", "abc"},
      {std::make_unique<TCharacter>("a'b"), "'a\\'b'", "a'b"},
      {std::make_unique<TDuration>("PT1H"), "PT1H", "PT1H"},
      {std::make_unique<TNumericalComparison>(5, 0), "|>= 5|", ">= 5"},
      {std::make_unique<TRegexMatch>("/a.b/", TcADLMatchType::mtRegex), "/a.b/", "a.b"},
      {std::make_unique<TDateMatch>("FULL"), "yyyy-mm-dd", "FULL"},
      {std::make_unique<TDateMatch>("YYYYMM"), "yyyy-mm-?\?", "YYYYMM"},
      {std::make_unique<TDateMatch>("DAY"), "TDateMatch", "DAY"},
      {std::make_unique<TDateTimeMatch>("MIN"), "yyyy-mm-dd hh:mm:?\?", "MIN"},
      {std::make_unique<TDateTimeMatch>("YYYYMMDDHH"), "yyyy-mm-dd hh:?\?:XX", "YYYYMMDDHH"},
      {std::make_unique<TStringListMatch>(quoted), "\"say \\\"hi\\\"\", \"b\"", "say \"hi\", b"},
      {std::make_unique<TOrdinalChoice>(std::vector<TOrdinalChoice::TLine>{{"local", "at1", 1}, {"local", "at2", 2}}),
       "1|[local::at1], 2|[local::at2]", "1|local::at1, 2|local::at2"},
      {std::make_unique<TObjectmatch>(""), "", ""},
      {std::make_unique<TAllowArchetypeMatch>("x"), "x", "x"},
      // A pattern given without its slashes gets them once.
      {std::make_unique<TRegexMatch>("a.b", TcADLMatchType::mtRegex), "/a.b/", "a.b"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.m->ConstraintText(), c.constraint) << c.m->ClassName();
    EXPECT_EQ(c.m->ValueText(), c.value) << c.m->ClassName();
  }
  // Row 1 is the range 0..10. The 6 is 4 | 2, the flags that come out as "ordered" and "unique"
  // after the constraint, inside the same braces. The leading space lets the text follow a node's
  // name on its line.
  TStringBuffer b(32, 32);
  cases[1].m->WriteADL(b, 0, 6);
  EXPECT_EQ(b.CopyText(), " matches {|0..10|; ordered; unique}\r\n");
  EXPECT_FALSE(TObjectmatch("").IsSimple());
}

TEST(ADLMatches, NumericalComparisonRangesAndTests) {
  struct Case {
    uint8_t comparison;
    double operand;
    const char *low, *high;
  };
  // The match data holds a comparison as a whole-number range with both ends included. Comparison
  // 0 with 5 is ">= 5", so it runs from 5 to the largest 32-bit integer; comparison 3 with 10 is
  // "less than", so it ends at 9.
  const Case cases[] = {
      {0, 5, "5", "2147483647"}, {1, 5, "6", "2147483647"}, {4, 5, "6", "2147483647"},
      {2, 5, "0", "5"},          {3, 10, "0", "9"},          {5, 2.7, "2", "2"},
  };
  for (const Case& c : cases) {
    TXMLNode n("matchData");
    TNumericalComparison m(c.operand, c.comparison);
    m.WriteMatchData(n);
    // The cast makes a failure print the number; a uint8_t would be streamed as a character.
    EXPECT_EQ(n.FindChild("rangeLowExt")->AsString(), c.low) << int(c.comparison);
    EXPECT_EQ(n.FindChild("rangeHighExt")->AsString(), c.high) << int(c.comparison);
  }
  // Matches compares the real number, not the whole-number range above: 9.5 is accepted although
  // that range ends at 9. Text that is no number is simply no match and does not throw.
  TNumericalComparison lt(10, 3);
  EXPECT_TRUE(lt.Matches("9.5"));
  EXPECT_FALSE(lt.Matches("10"));
  EXPECT_FALSE(lt.Matches("abc"));
  // The constructor takes an unknown comparison without complaint; the error comes from whichever
  // of these methods first has to interpret it.
  TNumericalComparison bad(1, 9);
  EXPECT_THROW(bad.Matches("1"), std::runtime_error);
  EXPECT_THROW(bad.ValueText(), std::runtime_error);
  TXMLNode n("x");
  EXPECT_THROW(bad.WriteMatchData(n), std::runtime_error);
}

TEST(ADLMatches, MatchDataAndZDE) {
  // Records what a match sets. Codes are appended rather than replaced, so one string shows their
  // order, their number and which parts were empty; a fresh recorder is therefore used for each
  // match.
  struct TZDE : IZDEMatchFields {
    std::string type, value, codes;
    void SetMatch_Type(const std::string& n) override { type = n; }
    void SetMatch_Value(const std::string& v) override { value = v; }
    void SetMatch_Code(int r, const std::string& id, const std::string& cs, const std::string& alt,
                       const std::string& altcs) override {
      codes += std::to_string(r) + ":" + id + "^" + cs + "^" + alt + "^" + altcs + ";";
    }
  };
  auto list = std::make_unique<TReferenceList>();
  list->SetTerminologyID("local");
  list->Add("at1");
  list->Add("at2");
  TReferenceSectionMatch ref(std::move(list));
  EXPECT_EQ(ref.ConstraintText(), "[local::at1, at2]");
  TZDE z;
  ref.WriteZDE(z);
  EXPECT_EQ(z.type, "mtReferenceSection");
  // Codes are numbered from 0 in list order, and the list's terminology is repeated as the system
  // of each one.
  EXPECT_EQ(z.codes, "0:at1^local^^;1:at2^local^^;");
  TXMLNode n("matchData");
  ref.WriteMatchData(n);
  EXPECT_EQ(n.FindChild("choices")->GetAttribute("namespace"), "local");
  EXPECT_EQ(n.FindChild("choices")->ElementCount(), 2);
  // Without a default the index is -1, because 0 would already mean the first choice.
  EXPECT_EQ(n.FindChild("defaultIndex")->AsString(), "-1");

  TZDE r;
  TIntegerRange(1, 3).WriteZDE(r);
  EXPECT_EQ(r.type, "mtIntegerRange");
  EXPECT_EQ(r.value, "1..3");
  TZDE o;
  TOrdinalChoice({{"local", "at9", 4}}).WriteZDE(o);
  // An ordinal's number travels as the alternate code, with "Ordinal" as its system: the line
  // {local, at9, 4} gives at9^local^4^Ordinal.
  EXPECT_EQ(o.codes, "0:at9^local^4^Ordinal;");

  auto path = std::make_shared<TcADLNodeReference>();
  path->AddSegment("ELEMENT", "at0001");
  TUseNodeMatch use(path);
  EXPECT_EQ(use.ValueText(), "ELEMENT[at0001]/");
  EXPECT_THROW(TUseNodeMatch(nullptr), EAssertionFailed);
}

TEST(ADLdADL, KeysLookupsAndText) {
  TdADL section;
  // The 3 goes with a quoted key and the 4 with no key. The key is passed here with its quotes,
  // yet KeyText and the look-up below use it without them.
  auto node = std::make_unique<TdADLNode>(std::make_unique<TdADLNodeName>("items", 3, "\"at0000\""));
  node->AddChild(std::make_unique<TdADLLeaf>(std::make_unique<TdADLNodeName>("text", 4, ""), 0, "Test"));
  node->AddChild(std::make_unique<TdADLLeaf>(std::make_unique<TdADLNodeName>("text", 4, ""), 0, "Second"));
  section.AddStatement(std::move(node));
  TdADLStatement* found = nullptr;
  // Names and keys are found whatever their case. The pointer handed back is borrowed: the section
  // still owns the statement.
  ASSERT_TRUE(section.FindStatement("ITEMS", "AT0000", found));
  EXPECT_EQ(found->KeyText(), "at0000");
  TdADLStatement* text = nullptr;
  ASSERT_TRUE(found->FindChild("text", "", text));
  EXPECT_EQ(text->ValueText(), "Test");  // the first of two equal keys
  EXPECT_EQ(found->ChildCountOf(), 2);
  // The statement found is a node with children, not a leaf, and it refuses both calls.
  EXPECT_THROW(found->SetValueType(0), std::runtime_error);
  EXPECT_THROW(found->ReferenceList(), std::runtime_error);

  // The version decides where a key goes. 1.1 puts it in parentheses after the name; 1.2 opens a
  // group under the name and writes the key in square brackets one level deeper. An indent of 1
  // means two spaces.
  TStringBuffer b(64, 64);
  section.WriteADL(b, 1, "1.1");
  EXPECT_EQ(b.CopyText(),
            "  items(at0000) =\r\n  <\r\n    text = <\"Test\">\r\n    text = <\"Second\">\r\n  >\r\n");
  TStringBuffer c(64, 64);
  section.WriteADL(c, 0, "1.2");
  EXPECT_EQ(c.CopyText(),
            "items =\r\n<\r\n  [\"at0000\"] =\r\n  <\r\n    text = <\"Test\">\r\n    text = <\"Second\">\r\n  >\r\n>\r\n");
}

// In the 1.2 layout keyed statements of one name are written under that
// name once: "name = < ["a"] = <...> ["b"] = <...> >". Below an unkeyed
// statement of the same name (as the 1.2 reader builds them) the name is
// already written.
TEST(ADLdADL, KeyedStatementsKeepTheirNamesIn12) {
  // An empty key selects 4, the unkeyed form. Keys are passed bare here, unlike the quoted one in
  // the test before, and are still written with one pair of quotes.
  auto leaf = [](const char* name, const char* key, const char* value) {
    return std::make_unique<TdADLLeaf>(std::make_unique<TdADLNodeName>(name, key[0] ? 3 : 4, key), 0, value);
  };
  TdADL section;
  section.AddStatement(leaf("author", "", "me"));
  // Two neighbours of one name must end up in a single group, in the order they were added;
  // "other" shows that a lone keyed statement gets a group as well.
  section.AddStatement(leaf("details", "en", "E"));
  section.AddStatement(leaf("details", "de", "D"));
  section.AddStatement(leaf("other", "x", "X"));
  // The child repeats its parent's name. Writing both would nest "items" within "items", so just
  // the parent's is expected.
  auto group = std::make_unique<TdADLNode>(std::make_unique<TdADLNodeName>("items", 4, ""));
  group->AddChild(leaf("items", "at1", "one"));
  section.AddStatement(std::move(group));
  TStringBuffer b(64, 64);
  section.WriteADL(b, 0, "1.2");
  EXPECT_EQ(b.CopyText(),
            "author = <\"me\">\r\n"
            "details =\r\n<\r\n  [\"en\"] = <\"E\">\r\n  [\"de\"] = <\"D\">\r\n>\r\n"
            "other =\r\n<\r\n  [\"x\"] = <\"X\">\r\n>\r\n"
            "items =\r\n<\r\n  [\"at1\"] = <\"one\">\r\n>\r\n");
}

TEST(ADLcADL, UseNodeIsWrittenOnce) {
  auto path = std::make_shared<TcADLNodeReference>();
  path->AddSegment("/", "at0000");
  path->AddSegment("data", "at0001");
  // The 1 is what puts "use_node" before the type; the other statements here use 0. The path then
  // follows directly, without "matches" or braces. Each segment ends in a slash, so "/" with
  // at0000 and "data" with at0001 give /[at0000]/data[at0001]/.
  TcADLStatement use(nullptr, TcADLNodeName{"ITEM_TREE", 1, ""});
  use.SetMatch(std::make_unique<TUseNodeMatch>(path));
  TStringBuffer b(64, 64);
  use.WriteADL(b, 1, nullptr);
  EXPECT_EQ(b.CopyText(), "  use_node ITEM_TREE /[at0000]/data[at0001]/\r\n");
  EXPECT_EQ(use.Caption(0), "use_node ITEM_TREE /[at0000]/data[at0001]/");
}

TEST(ADLdADL, ValueTexts) {
  TdADLLeaf list(std::make_unique<TdADLNodeName>("l", 4, ""), 11, "");
  // The "..." is ADL's mark for a list that may go on, not a value, so it must stay unquoted.
  list.ValueStrings() = {"a", "..."};
  EXPECT_EQ(list.ValueText(), "\"a\", ...");
  // A leaf of type 8 keeps just the date of a text that also holds a time.
  TdADLLeaf date(std::make_unique<TdADLNodeName>("d", 4, ""), 8, "2006-03-01 10:00:00");
  EXPECT_EQ(date.ValueText(), "2006-03-01");
  TdADLLeaf bare(std::make_unique<TdADLNodeName>("b", 4, ""), 9, "b");
  TStringBuffer b(16, 16);
  // The last argument, 3, is the position SiblingPosition gives an only statement in 1.1. This
  // leaf then comes out as its bare text, without a name, equals sign or angle brackets.
  bare.WriteADL(b, 0, "1.1", 3);
  EXPECT_EQ(b.CopyText(), "b\r\n");
  EXPECT_EQ(bare.Caption(0), "b");
  EXPECT_EQ(list.Caption(0), "l->");
}

TEST(ADLcADL, WritesDefaultsChildrenAndPaths) {
  TcADL def;
  auto obs = std::make_unique<TcADLStatement>(nullptr, TcADLNodeName{"OBSERVATION", 0, "at0000"});
  auto data = std::make_unique<TcADLStatement>(nullptr, TcADLNodeName{"data", 0, ""});
  auto el = std::make_unique<TcADLStatement>(nullptr, TcADLNodeName{"ELEMENT", 0, "at0001"});
  el->SetOccurrences(std::make_unique<TRangeOccurrences>(0, 1));
  el->SetMatch(std::make_unique<TIntegerRange>(0, 10));
  // A statement takes one match, and a second is refused instead of replacing the first. The check
  // has to stand before el is moved into data, which leaves el null.
  EXPECT_THROW(el->SetMatch(std::make_unique<TMatch>("")), EAssertionFailed);
  data->AddChild(std::move(el));
  obs->AddChild(std::move(data));
  def.AddStatement(std::move(obs));
  EXPECT_THROW(def.AddStatement(nullptr), EAssertionFailed);

  // Occurrences are written just where they were set, so the outer two statements show none. A
  // statement with children opens its brace on a line of its own, while a single constraint stays
  // on the statement's line.
  TStringBuffer b(64, 64);
  def.WriteADL(b, 0, nullptr);
  EXPECT_EQ(b.CopyText(),
            "OBSERVATION[at0000] matches\r\n{\r\n"
            "  data matches\r\n  {\r\n"
            "    ELEMENT[at0001] occurrences matches {0..1} matches {|0..10|}\r\n"
            "  }\r\n}\r\n");
  // The first step names the root by its node code alone. The step data[at0001] goes through the
  // attribute to its child with that code, so the result is the ELEMENT, not the "data" statement.
  // A step that leads nowhere gives null.
  ASSERT_NE(def.FindByPath("/at0000/data[at0001]"), nullptr);
  EXPECT_EQ(def.FindByPath("/at0000/data[at0001]")->TypeName(), "ELEMENT");
  EXPECT_EQ(def.FindByPath("/at0000/nothing"), nullptr);
  EXPECT_EQ(def.Statement(0)->Child(0)->Child(0)->Caption(0),
            "ELEMENT[at0001] occurences matches {0..1} matches {|0..10|}");
  // The extra parentheses keep the macro from splitting the braced list at its commas. The name
  // can be built with the unknown kind 9; turning it into text is what throws.
  EXPECT_THROW((TcADLNodeName{"X", 9, ""}.Text()), std::runtime_error);
}

TEST(ADLUtils, StripQuotesAndFriends) {
  EXPECT_EQ(StripQuotes("  'abc' "), "abc");
  EXPECT_EQ(StripQuotes("\"say \\\"hi\\\"\""), "say \"hi\"");
  // Without surrounding quotes the text is trimmed and its backslash is left alone; escapes count
  // only within quotes.
  EXPECT_EQ(StripQuotes(" a\\b "), "a\\b");
  EXPECT_EQ(StripQuotes("\"abc"), "abc");  // not closed: nothing lost
  // Two backslashes before the last quote are one escaped backslash, so the quote closes the
  // string. In the next case a single backslash makes the quote part of the content.
  EXPECT_EQ(StripQuotes("'a\\\\'"), "a\\");
  EXPECT_EQ(StripQuotes("'a\\'"), "a'");  // the quote is escaped
  EXPECT_EQ(UnescapeBackslashes("a\\\\b"), "a\\b");
  // The line ends a string cannot hold as they are, and the writer's form of them.
  EXPECT_EQ(StripQuotes("\"one\\r\\ntwo\\n\\\\n\""), "one\r\ntwo\n\\n");
  // The reverse direction: real line ends become \r and \n, and a backslash already in the text is
  // doubled, or its "\n" would read back as a line break.
  EXPECT_EQ(ADLQuoted("one\r\ntwo \"q\" \\n"), "\"one\\r\\ntwo \\\"q\\\" \\\\n\"");
  // A comment ends with its line, so CR and LF each become a space, hence two spaces here;
  // otherwise "two" would be read as ADL.
  EXPECT_EQ(ADLComment("one\r\ntwo"), "one  two");
  EXPECT_EQ(BracketContent("x[at0001]y"), "at0001");
  // Brackets in the wrong order count as no brackets.
  EXPECT_EQ(BracketContent("]x["), "");
  // The arguments are index, count and version. In 1.1 the first of several gives 0, one in
  // between 1, the last 2 and an only one 3; in 1.2 an only one gives 1.
  EXPECT_EQ(SiblingPosition(0, 1, "1.1"), 3);
  EXPECT_EQ(SiblingPosition(0, 3, "1.1"), 0);
  EXPECT_EQ(SiblingPosition(1, 3, "1.1"), 1);
  EXPECT_EQ(SiblingPosition(2, 3, "1.1"), 2);
  EXPECT_EQ(SiblingPosition(0, 1, "1.2"), 1);
}

TEST(ParserGuard, RecursionAndUnlockWithoutLock) {
  Ref<IParserGuard> g = GetParserGuard();
  try {
    g->Unlock();
    FAIL();
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "You do not have a lock on Parser!");
  }
  g->Lock();
  // A second lock from the same thread must throw at once, since waiting for itself would never
  // end. The refused attempt adds nothing to be undone: one Unlock frees the guard and the next
  // one throws.
  try {
    g->Lock();
    FAIL();
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "Parsing recursion is not allowed");
  }
  g->Unlock();  // the first lock was still held
  EXPECT_THROW(g->Unlock(), std::runtime_error);
}

TEST(ParserGuard, TwoThreadsParseOneAfterTheOther) {
  std::atomic<int> inside{0}, most{0};
  auto parse = [&] {
    for (int i = 0; i < 20; ++i) {
      // Released at the end of each pass, after inside has been counted down, so the next thread
      // finds the count at 0.
      TParserLock lock;
      int now = ++inside;
      most = std::max(most.load(), now);
      // Staying inside for a while gives the other thread time to enter; if the lock did not hold
      // it back, most would reach 2.
      std::this_thread::sleep_for(std::chrono::microseconds(200));
      --inside;
    }
  };
  std::thread a(parse), b(parse);
  a.join();
  b.join();
  EXPECT_EQ(most.load(), 1);
}

}  // namespace
}  // namespace qv
