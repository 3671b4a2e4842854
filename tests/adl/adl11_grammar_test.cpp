// The ADL scanner and the ADL 1.1 grammar.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "adl/adl11_grammar.h"
#include "adl/adl12_grammar.h"
#include "adl/adl_factory.h"
#include "adl/adl_scanner.h"

namespace qv {
namespace {

// Drives the scanners and parsers with short literal texts and one data file, and compares token
// lists, token values, syntax tree nodes, error messages and rewritten text with fixed
// expectations. Scan works on the lexer alone, so a start condition can be tried without a parse
// around it, while Parse feeds a string to the 1.1 grammar and SyntaxError turns its exception
// into text to compare. A few cases go through LoadADLText instead, to cover the choice of reader,
// the 1.2 reader and the byte-order mark. A lexer needs its text set first, then its start
// condition, and only then calls to Execute.
std::string ReadData(const std::string& name) {
  std::ifstream in(std::string(QV_SOURCE_DIR) + "/tests/adl/data/" + name, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Tokens of a text scanned from a start condition.
std::vector<int> Scan(const std::string& text, int32_t condition = SC_INITIAL, std::vector<std::string>* values = nullptr) {
  std::unique_ptr<TOOLexer> lex = MakeADL11Lexer();
  lex->SetInputText(text);
  lex->Start(condition);
  std::vector<int> t;
  // The bound of 200 tokens makes a scanner that never reaches its end fail the comparison instead
  // of hanging the run. The closing 0 is added before the loop stops, so an expected list has to
  // end with 0 as well.
  for (int i = 0; i < 200; ++i) {
    int tok = lex->Execute();
    t.push_back(tok);
    // One value is stored for every token, including those without a text of their own, so index i
    // in the values belongs to index i in the tokens.
    if (values) values->push_back(lex->Value.StrValue);
    if (tok == 0) break;
  }
  return t;
}

TEST(ADLScanner, Tokens) {
  struct Case {
    const char* text;
    int32_t condition;
    std::vector<int> tokens;
  };
  // A single-character token is its own character code, and the other tokens have TK_ names. The
  // condition matters as much as the text: "[local::at0001]" is four tokens from SC_INITIAL but a
  // single TK_TERM_CODE_REF from SC_ONTOLOGY. "1..5" must give integer, dots, integer, so the
  // scanner may not take "1." as the start of a real.
  const Case cases[] = {
      {"{|0..5|}", SC_INITIAL, {'{', '|', TK_INTEGER, TK_DOTDOT, TK_INTEGER, '|', '}', 0}},
      {"{|>5|}", SC_INITIAL, {'{', '|', TK_GT, TK_INTEGER, '|', '}', 0}},
      {"> <", SC_INITIAL, {'>', '<', 0}},
      // "<>" compares only between bars; elsewhere it is an empty value.
      {"|<=5|<>", SC_INITIAL, {'|', TK_LE, TK_INTEGER, '|', '<', '>', 0}},
      {"{|<>5|}", SC_INITIAL, {'{', '|', TK_NE, TK_INTEGER, '|', '}', 0}},
      {"x = <>", SC_DESCRIPTION, {TK_IDENTIFIER, '=', '<', '>', 0}},
      {"1..5", SC_INITIAL, {TK_INTEGER, TK_DOTDOT, TK_INTEGER, 0}},
      {"1.5 2e3 -4", SC_INITIAL, {TK_REAL, TK_REAL, TK_INTEGER, 0}},
      {"{P1DT2H}", SC_INITIAL, {'{', TK_DURATION, '}', 0}},
      {"{P1Y}", SC_INITIAL, {'{', TK_IDENTIFIER, '}', 0}},
      {"Occurences occurrences OCCURRENCES", SC_INITIAL, {TK_OCCURRENCES, TK_OCCURRENCES, TK_OCCURRENCES, 0}},
      {"specialise specialize", SC_HEADER, {TK_SPECIALISE, TK_SPECIALISE, 0}},
      {"archetype_id archetype", SC_INITIAL, {TK_IDENTIFIER, TK_ARCHETYPE, 0}},
      {"x -- comment\ny", SC_INITIAL, {TK_IDENTIFIER, TK_IDENTIFIER, 0}},
      {"x --", SC_INITIAL, {TK_IDENTIFIER, '-', '-', 0}},
      {"[local::at0001]", SC_INITIAL, {TK_LBRACKET, TK_TERM_PREFIX, TK_CODE, TK_RBRACKET, 0}},
      {"[local::at0001]", SC_ONTOLOGY, {TK_TERM_CODE_REF, 0}},
      {"2006-03-01", SC_INITIAL, {TK_DATE, 0}},
      {"{yyyy-mm-dd hh:mm:ss}", SC_INITIAL, {'{', TK_DATETIME_FULL, '}', 0}},
      {"{/a|b/}", SC_INITIAL, {'{', TK_REGEX, '}', 0}},
      {"{true, FALSE}", SC_INITIAL, {'{', TK_TRUE, ',', TK_FALSE, '}', 0}},
      {"\"open\nx", SC_INITIAL, {TK_STRING, TK_IDENTIFIER, 0}},
      {"... 1e999", SC_INITIAL, {TK_STRING, TK_BAD_REAL, 0}},
      {"definition invariant a > 1 }", SC_DESCRIPTION, {TK_DEFINITION, TK_INVARIANT, TK_INVARIANT_TEXT, '}', 0}},
      {"", SC_INITIAL, {0}},
  };
  for (const Case& c : cases) EXPECT_EQ(Scan(c.text, c.condition), c.tokens) << c.text;
}

TEST(ADLScanner, Values) {
  std::vector<std::string> v;
  // The tokens count as 0 the string, 1 the opening bracket, 2 the prefix, 3 the code, 4 the
  // closing bracket, 5 the brace and 6 the quoted character, which is why the checks use 0, 2, 3
  // and 6.
  Scan("\"say \\\"hi\\\"\" [local::at1] {'x'}", SC_INITIAL, &v);
  EXPECT_EQ(v[0], "say \"hi\"");
  EXPECT_EQ(v[2], "local");
  EXPECT_EQ(v[3], "at1");
  EXPECT_EQ(v[6], "x");
  std::vector<std::string> inv;
  // Index 0 belongs to the keyword; the invariant's text is the token after it and stops before
  // the brace.
  Scan("invariant a > 1 }", SC_DEFINITION, &inv);
  EXPECT_EQ(inv[1], " a > 1");  // the text less its last character
  // 99999999999 is above 2147483647, the largest signed 32-bit integer, and the scanner raises an
  // error instead of giving a token.
  EXPECT_THROW(Scan("99999999999"), std::runtime_error);
  // The text has the shape of a date, but February has no 30th day, so the shape alone is not
  // enough to make a TK_DATE.
  EXPECT_THROW(Scan("2006-02-30"), std::runtime_error);
}

// A string closed by the line end keeps every character; a backslash
// escapes the character after it, so "a\\" ends at its own quote. Both
// scanners read strings alike.
TEST(ADLScanner, Strings) {
  struct Case {
    const char* text;
    int32_t condition;
    std::vector<std::string> strings;  // the values of the string tokens, in order
  };
  // The C++ escapes hide the real input. The sixth case is x, two backslashes, a backslash with a
  // quote, then y: the first pair gives one backslash, the second a quote, so the value is x\"y.
  // In "C:\dir" the backslash goes and the d stays. The two blanks before the line end in the
  // third case are not in the expected value.
  const Case cases[] = {
      {"\"abc\"", SC_INITIAL, {"abc"}},
      {"\"open\nx", SC_INITIAL, {"open"}},
      {"\"open  \n", SC_INITIAL, {"open"}},
      {"\"a\\\\\" \"b\"", SC_INITIAL, {"a\\", "b"}},
      {"\"say \\\"hi\\\"\" \"b\"", SC_INITIAL, {"say \"hi\"", "b"}},
      {"\"x\\\\\\\"y\"", SC_INITIAL, {"x\\\"y"}},
      {"\"C:\\dir\"", SC_INITIAL, {"C:dir"}},
      {"\"\\\"\n", SC_INITIAL, {"\""}},
      {"\"\"", SC_INITIAL, {""}},
      {"{'xy\n", SC_BRACE, {"xy"}},
      {"{'a\\\\' 'b'", SC_BRACE, {"a\\", "b"}},
      {"{'it\\'s'", SC_BRACE, {"it's"}},
  };
  for (auto make : {MakeADL11Lexer, MakeADL12Lexer})
    for (const Case& c : cases) {
      // Each case gets a new lexer, so no start condition or rest of input carries over from the
      // case before.
      std::unique_ptr<TOOLexer> lex = make();
      lex->SetInputText(c.text);
      lex->Start(c.condition);
      std::vector<std::string> strings;
      // Starting tok at -1 lets the loop begin, and 0 ends it, with 50 tokens as the bound. Braces
      // and identifiers are read but not collected, so the lists hold string and character values
      // only.
      for (int i = 0, tok = -1; i < 50 && tok != 0; ++i)
        if ((tok = lex->Execute()) == TK_STRING || tok == TK_CHAR) strings.push_back(lex->Value.StrValue);
      EXPECT_EQ(strings, c.strings) << c.text;
    }
}

TEST(ADL11Grammar, Figures) {
  auto t = ADL11ParserTables();
  // Bison counts its start rule, its nonterminal and a final state: one more
  // than the grammar's 230 states, 136 productions and 52 nonterminals.
  EXPECT_EQ(t->states.size(), 231u);
  EXPECT_EQ(t->rules.size(), 137u);
  EXPECT_EQ(t->nonterminals, 53);
  // Bison settles a shift/reduce conflict by shifting and a reduce/reduce conflict by taking the
  // earlier rule, unless precedence decides. A change in either count therefore means that some
  // input may now parse differently, even if the other tests still pass.
  EXPECT_EQ(t->shiftReduce, 2);
  EXPECT_EQ(t->reduceReduce, 6);
  EXPECT_EQ(ADL11ScannerTables()->rules, 70);
  EXPECT_EQ(ADL11ScannerTables()->startStates, 20);
}

Ref<IArchetype> Parse(const std::string& text) {
  std::istringstream in(text);
  return ParseADL11(in);
}

// Only EYaccException is turned into text; another exception type leaves the function and fails
// the test. "no error" cannot equal an expected message, so a text that parses by mistake shows up
// in the comparison.
std::string SyntaxError(const std::string& text) {
  try {
    Parse(text);
  } catch (const EYaccException& e) {
    return e.what();
  }
  return "no error";
}

TEST(ADL11Grammar, EveryProductionParsesAndWritesBack) {
  Ref<IArchetype> a = Parse(ReadData("every_production.adl"));
  EXPECT_EQ(a->GetArchetypeID(), "openEHR-EHR-OBSERVATION.every_production.v1");
  EXPECT_EQ(a->ParentArchetypeID(), "openEHR-EHR-OBSERVATION.parent.v1");
  EXPECT_EQ(a->Concept()->AsText(), "at0000");
  EXPECT_EQ(a->ADLVersion(), "1.1");
  TcADLStatement* data = a->Definition()->FindByPath("/at0000/data");
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(data->CardinalityFlags(), 6);
  EXPECT_EQ(data->Cardinality()->AsText(), "0..1");
  EXPECT_EQ(data->ChildCountOf(), 41);
  // The match compared is that of the statement's first child, so a code listed below must have
  // one. An unknown code gives null, which the loop reports by name.
  auto value = [&](const char* code) {
    TcADLStatement* s = data->FindChild(code);
    return s ? s->Child(0)->Match() : nullptr;
  };
  struct Case {
    const char* code;
    TcADLMatchType type;
    const char* constraint;
  };
  const Case cases[] = {
      {"at0001", TcADLMatchType::mtIntegerRange, "|0..5|"},
      {"at0002", TcADLMatchType::mtNumericalComparator, "|>= 5|"},
      {"at0003", TcADLMatchType::mtNumericalComparator, "|> 5|"},
      {"at0004", TcADLMatchType::mtNumericalComparator, "|<= 2.5|"},
      {"at0005", TcADLMatchType::mtNumericalComparator, "|< 5|"},
      {"at0006", TcADLMatchType::mtNumericalComparator, "|<> 5|"},
      {"at0007", TcADLMatchType::mtIntegerRange, "|0..2147483647|"},
      {"at0008", TcADLMatchType::mtIntegerRange, "5"},
      {"at0009", TcADLMatchType::mtIntegerList, "1, 2, 3"},
      {"at0010", TcADLMatchType::mtIntegerRange, "|0..5|"},
      {"at0012", TcADLMatchType::mtStringlist, "\"a\", \"b\""},
      {"at0013", TcADLMatchType::mtExtendedrange, "|2.5..2.5|"},
      {"at0014", TcADLMatchType::mtExtendedList, "1.5, 2.5"},
      {"at0015", TcADLMatchType::mtExtendedrange, "|0.5..1.5|"},
      {"at0016", TcADLMatchType::mtAny, "*"},
      {"at0017", TcADLMatchType::mtRegex, "/[a-z]+/"},
      {"at0018", TcADLMatchType::mtBoolean, "TRUE"},
      {"at0020", TcADLMatchType::mtBoolean, "TRUE, FALSE"},
      {"at0021", TcADLMatchType::mtCharacter, "'xyz'"},
      {"at0022", TcADLMatchType::mtDate, "yyyy-mm-dd"},
      {"at0033", TcADLMatchType::mtDateTime, "yyyy-?\?-?\? ?\?:?\?:?\?"},
      {"at0034", TcADLMatchType::mtDuration, "PT1H"},
      {"at0035", TcADLMatchType::mtDuration, "P1DT2H"},
      {"at0036", TcADLMatchType::mtReferenceSection, "[local::at0040, at0041]"},
      {"at0037", TcADLMatchType::mtOrdinalChoice, "0|[local::at0042], 1|[at0043]"},
  };
  for (const Case& c : cases) {
    TMatch* m = value(c.code);
    // ASSERT stops the test here because the next lines follow the pointer.
    ASSERT_NE(m, nullptr) << c.code;
    EXPECT_EQ(m->MatchType(), c.type) << c.code;
    EXPECT_EQ(m->ConstraintText(), c.constraint) << c.code;
  }
  EXPECT_EQ(data->FindChild("at0004")->Occurrences()->AsText(), "1, 2");
  EXPECT_EQ(data->FindChild("at0004")->CardinalityFlags(), 1);
  EXPECT_EQ(data->FindChild("at0003")->Occurrences()->AsText(), "3");
  EXPECT_EQ(data->FindChild("at0038")->Child(0)->StatementText(), " x > 1");
  // The reference is looked up by the key USE_NODE, not by an at-code as its siblings are.
  TcADLStatement* use = data->FindChild("USE_NODE");
  ASSERT_NE(use, nullptr);
  EXPECT_EQ(use->ReferencePath(), "OBSERVATION[at0000]/data[at0001]/");
  TcADLStatement* ua = data->FindChild("at0039");
  ASSERT_NE(ua, nullptr);
  EXPECT_EQ(ua->NodeKind(), 2);
  // Here the match is read from the statement itself, not from a first child as in the table
  // above.
  EXPECT_EQ(ua->Match()->MatchType(), TcADLMatchType::mtArchetype);

  // FindStatement fills this pointer through a reference, and it is used again for each lookup.
  // Each lookup is asserted before s is read, so a failed one cannot be judged by the statement
  // found before it.
  TdADLStatement* s = nullptr;
  ASSERT_TRUE(a->Description()->FindStatement("keywords", "", s));
  EXPECT_EQ(s->ValueType(), 11);
  // A list keeps its quotes and its closing "..." in the value text, whereas the single string
  // original_author below comes without its outer quotes and with its escapes resolved.
  EXPECT_EQ(s->ValueText(), "\"a\", \"b\", ...");
  ASSERT_TRUE(a->Description()->FindStatement("codes", "", s));
  EXPECT_EQ(s->ValueType(), 6);
  EXPECT_EQ(s->ReferenceList()->AsText(), "local::at0001, at0002, at0003");
  ASSERT_TRUE(a->Description()->FindStatement("original_author", "", s));
  EXPECT_EQ(s->ValueText(), "Sam \"the\" Tester");
  ASSERT_TRUE(a->Description()->FindStatement("when", "", s));
  EXPECT_EQ(s->ValueType(), 8);
  EXPECT_EQ(s->ValueText(), "2006-03-01");
  ASSERT_TRUE(a->Description()->FindStatement("items", "1, 2", s));
  ASSERT_TRUE(a->Description()->FindStatement("details", "en", s));
  EXPECT_EQ(s->ChildCountOf(), 2);
  EXPECT_EQ(a->OntologyManager()->TermText("at0000", "en"), "Every production");
  EXPECT_EQ(a->OntologyManager()->TermBinding("at0001", "SNOMED-CT"), "123456");

  // Compares the whole written text, so a change in blanks, order or line ends in the writer fails
  // here even when the tree is right.
  EXPECT_EQ(a->AsADL(), ReadData("every_production.expected"));

  // Its own header, "archetype (adl_version=1.1)", sends it to this grammar.
  Ref<IArchetype> detected = LoadADLText(ReadData("every_production.adl"), "Autodetect");
  EXPECT_EQ(detected->ADLVersion(), "1.1");
  EXPECT_EQ(detected->AsADL(), ReadData("every_production.expected"));
}

// A use_node path ends with its line: the object after it is its sibling.
TEST(ADL11Grammar, UseNodePathEndsAtItsLine) {
  Ref<IArchetype> a = Parse(
      "archetype x concept [at0000]\n"
      "definition\n OBSERVATION[at0000] matches {\n"
      "  use_node OBSERVATION[at0000]/data[at0001]/\n"
      "  ELEMENT[at0002] matches {*}\n"
      " }\n"
      "ontology a = <\"b\">\n");
  TcADLStatement* obs = a->Definition()->FindByPath("/at0000");
  ASSERT_NE(obs, nullptr);
  // If the path ran on past its line, ELEMENT would not be a second child; the count is asserted
  // first because Child(1) is read below.
  ASSERT_EQ(obs->ChildCountOf(), 2);
  EXPECT_EQ(obs->Child(0)->ReferencePath(), "OBSERVATION[at0000]/data[at0001]/");
  EXPECT_EQ(obs->Child(1)->Key(), "at0002");
}

TEST(ADL11Grammar, SmallestArchetypeGetsAnEmptyDescription) {
  Ref<IArchetype> a = Parse("archetype x concept [at0000] definition ITEM ontology a = <\"b\">");
  EXPECT_EQ(a->ADLVersion(), "");
  ASSERT_NE(a->Description(), nullptr);
  EXPECT_EQ(a->Description()->Count(), 0);
  ASSERT_EQ(a->Definition()->Count(), 1);
  TcADLStatement* s = a->Definition()->Statement(0);
  EXPECT_EQ(s->TypeName(), "ITEM");
  // Neither value is in the text: an object written as a bare ITEM gets the cardinality 1..* and
  // an object match by default.
  EXPECT_EQ(s->Cardinality()->AsText(), "1..*");
  EXPECT_EQ(s->Match()->MatchType(), TcADLMatchType::mtObject);
}

TEST(ADL11Grammar, AnEmptyValueNeedsNoBlankBetweenItsBrackets) {
  for (const char* value : {"< >", "<>"}) {
    SCOPED_TRACE(value);
    Ref<IArchetype> a = Parse(std::string("archetype x concept [at0000] description blank = ") + value +
                              " definition ITEM ontology a = <\"b\">");
    TdADLStatement* s = nullptr;
    ASSERT_TRUE(a->Description()->FindStatement("blank", "", s));
    EXPECT_EQ(s->ValueText(), "");
  }
  // The 1.2 reader too, without a language section before the definition.
  Ref<IArchetype> twelve =
      LoadADLText("archetype x concept [at0000] description blank = <> definition ITEM ontology a = <\"b\">", "1.2");
  TdADLStatement* s = nullptr;
  EXPECT_TRUE(twelve->Description()->FindStatement("blank", "", s));
  // Between bars it still compares.
  Ref<IArchetype> ne = Parse(
      "archetype x concept [at0000] definition ELEMENT[at0001] matches { value matches {|<>5|} } ontology a = <\"b\">");
  // Finding the node shows that the text parsed to its end with "<>" read as one comparison token,
  // where the cases above need two brackets.
  EXPECT_NE(ne->Definition()->FindByPath("/at0001"), nullptr);
}

TEST(ADL11Grammar, SyntaxErrors) {
  EXPECT_EQ(SyntaxError("archetype x\nconcept [at0000]\nlanguage = <\"en\">\n"),
            "syntax error Line:3 Col: 1 Token: language");
  // The column is the token's first, on the first line and after it, a tab
  // counting 8.
  EXPECT_EQ(SyntaxError("archetype x concept [at0000] language"), "syntax error Line:1 Col: 30 Token: language");
  // The tab fills columns 1 to 8 and the two blanks 9 and 10, so the token starts at column 11.
  EXPECT_EQ(SyntaxError("archetype x\nconcept [at0000]\n\t  language = <\"en\">\n"),
            "syntax error Line:3 Col: 11 Token: language");
  EXPECT_EQ(SyntaxError(""), "syntax error Line:1 Col: 1 Token: ");
  // "ontology" with nothing after it is a syntax error, not an assertion.
  EXPECT_EQ(SyntaxError("archetype x concept [at0000] definition ITEM ontology"),
            "syntax error Line:1 Col: 54 Token: ");
  EXPECT_EQ(SyntaxError("archetype x concept [at0000] description [\"en\"] = <\"x\"> definition ITEM ontology a"),
            "syntax error Line:1 Col: 42 Token: [");
  // A byte-order mark before the text is skipped.
  EXPECT_EQ(LoadADLText("\xEF\xBB\xBF" "archetype x concept [at0000] definition ITEM ontology a = <\"b\">", "1.1")
                ->GetArchetypeID(),
            "x");
  // A parse may follow a failed one.
  EXPECT_NO_THROW(Parse("archetype x concept [at0000] definition ITEM ontology a = <\"b\">"));
}

}  // namespace
}  // namespace qv

namespace qv {
namespace {

// Longest match backs up: without remembering where the automaton dies, a run
// of commas inside brackets is scanned to its end for every comma, and list
// texts built by copying grow quadratically. Both inputs took minutes before.
TEST(ADL11Grammar, LongRunsAreReadOnce) {
  std::unique_ptr<TOOLexer> lex = MakeADL11Lexer();
  lex->SetInputText(std::string(100000, ','));
  lex->Start(SC_BRACKET);
  int commas = 0;
  while (lex->Execute() == ',') ++commas;
  // The loop stops at the first token that is not a comma, so the count proves that none was lost
  // or joined. No time limit is asserted; a quadratic scan would show only as a very long run.
  EXPECT_EQ(commas, 100000);

  std::string codes;
  // Builds "at0,at1," and so on up to at9999, with the comma put before every code but the first.
  for (int i = 0; i < 10000; ++i) codes += (i ? ",at" : "at") + std::to_string(i);
  Ref<IArchetype> a =
      Parse("archetype x concept [at0000] definition ITEM matches {[local::" + codes + "]} ontology a = <\"b\">");
  // The cast gives null for another kind of match, so the assertion also checks that the bracketed
  // codes became a reference section.
  auto* m = dynamic_cast<TReferenceSectionMatch*>(a->Definition()->Statement(0)->Match());
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->List().Count(), 10000);
}

}  // namespace
}  // namespace qv
