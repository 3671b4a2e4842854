// The terminology query language read into concept searches, and the link
// through which the archetype model asks whether a query is simple.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "adl/parser_guard.h"
#include "archetype/archetype_fixture.h"
#include "archetype/terminology_link.h"
#include "parser/parser_notices.h"
#include "terminology/sm_types.h"
#include "terminology/terminology_reader.h"

namespace qv {
namespace {

// Parses with the process-wide reader; answers the error text, "" when it parsed.
std::string ParseOf(const std::string& text, Ref<ISMQuery>& query) {
  try {
    // When Parse throws, query keeps whatever was filled in before the error.
    // ErrorsKeepThePartlyFilledQuery depends on this.
    GetTerminologyReader()->Parse(text, query);
  } catch (const std::exception& e) {
    return e.what();
  }
  return "";
}

Ref<ISMQuery> Parsed(const std::string& text) {
  Ref<ISMQuery> query;
  // Only records a failure and goes on, so the caller then receives whatever Parse left in query.
  EXPECT_EQ(ParseOf(text, query), "") << text;
  return query;
}

std::string ErrorOf(const std::string& text) {
  Ref<ISMQuery> query;
  return ParseOf(text, query);
}

// Gives the concepts in the order of their statements, with "not " before negated ones.
std::vector<std::string> ChildOf(const Ref<ISMQuery>& q) {
  std::vector<std::string> out;
  for (int i = 0; i < q->ChildOfCount(); ++i)
    out.push_back((q->ChildOfItem(i)->Negated() ? "not " : "") + q->ChildOfItem(i)->Concept());
  return out;
}

std::vector<std::string> Qualifiers(const Ref<ISMQuery>& q) {
  std::vector<std::string> out;
  for (int i = 0; i < q->QualifierCount(); ++i) {
    Ref<ISMQualifier> x = q->QualifierItem(i);
    // The flag here is the reverse of the one on child-of items: a qualifier says that it is
    // included, a child-of item that it is negated.
    out.push_back((x->Include() ? "" : "not ") + x->Name() + "=" + x->Value());
  }
  return out;
}

std::vector<int32_t> Tokens(const std::string& text) {
  TTerminologyReader::TLexer lexer;
  lexer.SetInputText(text);
  std::vector<int32_t> tokens;
  // The limit ends the loop even if the lexer never reports the end of the text. That end is token
  // 0, and it stays in the list so that callers can check for it.
  for (int i = 0; i < 20; ++i) {
    tokens.push_back(lexer.Execute());
    if (tokens.back() == 0) break;
  }
  return tokens;
}

// Counts the statements applied.
class TCountingReader : public TTerminologyReader {
 public:
  void Apply() override {
    ++applied;
    // The base class does the actual filling of the query, so an override that left this out would
    // count statements and lose their content.
    TTerminologyReader::Apply();
  }
  int applied = 0;
};

TEST(TerminologyQuery, TablesHaveTheGrammarsFigures) {
  auto parser = TLexYaccParserTables::FromResource("TERMINOLOGYQUERYYACC");
  EXPECT_EQ(parser->states.size(), 70u);
  EXPECT_EQ(parser->rules.size(), 24u);
  // No conflicts means that no choice in the grammar is settled by a default of the parser
  // generator. A change to the grammar moves the other figures here too.
  EXPECT_EQ(parser->shiftReduce, 0);
  EXPECT_EQ(parser->reduceReduce, 0);
  auto scanner = TLexYaccScannerTables::FromResource("TERMINOLOGYQUERYLEX");
  EXPECT_EQ(scanner->rules, 21);
  EXPECT_EQ(scanner->states.size(), 243u);
}

TEST(TerminologyQuery, KeywordsAndTheirJoints) {
  using R = TTerminologyReader;
  for (const char* text : {"HAS RELATION", "has_relation", "Has-Relation", "hasrelation"})
    EXPECT_EQ(Tokens(text), (std::vector<int32_t>{R::kHasRelation, 0})) << text;
  // The two halves of a keyword may be joined by one blank, an underscore, a hyphen or nothing.
  // With two blanks they fall apart into plain identifiers.
  EXPECT_EQ(Tokens("has  relation"), (std::vector<int32_t>{R::kIdentifier, R::kIdentifier, 0}));
  // At equal length a keyword wins; a longer identifier wins over it.
  EXPECT_EQ(Tokens("query queryx TOP-LEVEL_concept terminology id terminology"),
            (std::vector<int32_t>{R::kQuery, R::kIdentifier, R::kTopLevelConcept, R::kTerminologyId,
                                  R::kTerminology, 0}));
  // The note up to the line end yields no token. Identifiers may hold hyphens, dots and
  // underscores, quotes and braces both give quoted text, and single characters are their own
  // token numbers.
  EXPECT_EQ(Tokens("-- a note\n[x-C12.1_b] 'a \"b\"' {c} ;"),
            (std::vector<int32_t>{'[', R::kIdentifier, ']', R::kQuotedText, R::kQuotedText, ';', 0}));
}

TEST(TerminologyQuery, StatementsFillTheQuery) {
  const std::string procedure = TopLevelConceptToID(tlProcedure);
  const std::string site = RelationshipToID(rlFindingSite);
  // Names such as tlProcedure are turned into identifiers, while other concepts are taken over as
  // written. The relation is given once by name and once by identifier, and both must come out the
  // same.
  Ref<ISMQuery> q = Parsed("child of [tlProcedure]; NOT child of [12345]; CHILD OF [x-C12];\n"
                           "not has relation [rlFindingSite] with target [123037004];\n"
                           "has relation [" + site + "] with target [tlProcedure];\n"
                           "top level concept [tlClinicalFinding]; structured");
  EXPECT_EQ(ChildOf(q), (std::vector<std::string>{procedure, "not 12345", "x-C12"}));
  EXPECT_EQ(Qualifiers(q), (std::vector<std::string>{"not " + site + "=123037004", site + "=" + procedure}));
  EXPECT_EQ(q->GetRootConcept(), TopLevelConceptToID(tlClinicalFinding));
  EXPECT_TRUE(q->GetStructured());
  // An unknown relationship name gives an empty relationship.
  EXPECT_EQ(Qualifiers(Parsed("has relation [rlBogus] with target [123037004]")),
            std::vector<std::string>{"=123037004"});
  // Statements that change nothing are accepted.
  Ref<ISMQuery> none = Parsed("in subset [123]; not in extension [x]; parent of [1]; has ancestor [2];"
                              "has descendant [3]; synonym of []");
  // Compared with the text of a new query, so any of these statements leaving a trace would show
  // up.
  EXPECT_EQ(none->AsText(), MakeRef<TsmQuery>()->AsText());
}

TEST(TerminologyQuery, SearchPhrasesAndTerminologyIdStay) {
  EXPECT_EQ(Parsed("search phrase ['heart attack']")->GetSearchText(), "heart attack");
  EXPECT_EQ(Parsed("Search_Phrase [{chest \"pain\"}]")->GetSearchText(), "chest \"pain\"");
  // With the hyphen inside, the text is not read as quoted text at all, so the error names the
  // opening quote: "search phrase [" takes 15 columns and the quote stands in column 16.
  EXPECT_EQ(ErrorOf("search phrase ['heart-attack']"), "syntax error Line:1 Col: 16 Token: '");
  Ref<ISMQuery> q = Parsed("terminology id = SNOMED-CT");
  EXPECT_EQ(q->GetSearchText(), "");
  // The process-wide reader keeps its fields between parses. Its search phrase is still the one
  // from two parses ago, because neither the failed parse nor the terminology id statement
  // replaced it. The order of the parses above therefore matters.
  auto* reader = dynamic_cast<TTerminologyReader*>(GetTerminologyReader().get());
  ASSERT_TRUE(reader);
  EXPECT_EQ(reader->GetTerminologyID(), "SNOMED-CT");
  EXPECT_EQ(reader->GetSearchPhrase(), "chest \"pain\"");
  EXPECT_EQ(reader->GetKind(), 0);
}

TEST(TerminologyQuery, BareAndWrappedForms) {
  EXPECT_EQ(ChildOf(Parsed("child of [12345]; ")), std::vector<std::string>{"12345"});
  // A closing semicolon is fine in the bare form but not inside the wrapper. The semicolon is in
  // column 39, and the quote after it, in column 40, is the token refused.
  EXPECT_EQ(ErrorOf("query(\"terminology\", \"child of [12345];\")"), "syntax error Line:1 Col: 40 Token: \"");
  std::vector<std::string> traced;
  TParserDiagnosticSink old =
      SetParserDiagnosticSink([&](const std::string&, const std::string& m) { traced.push_back(m); });
  Ref<ISMQuery> q = Parsed("query(\"terminology\",\n  \"terminology id = SNOMED-CT; child of [404684003]\")");
  // The sink writes to a local vector by reference, so it has to be taken out before the test
  // ends.
  SetParserDiagnosticSink(old);
  EXPECT_EQ(traced, std::vector<std::string>{"Finished"});
  EXPECT_EQ(ChildOf(q), std::vector<std::string>{"404684003"});
  EXPECT_EQ(ChildOf(Parsed("QUERY(terminology, child of [1])")), std::vector<std::string>{"1"});
  TCountingReader reader;
  Ref<ISMQuery> two;
  reader.Parse("STRUCTURED;STRUCTURED", two);
  // Apply runs once per statement, not once per parse.
  EXPECT_EQ(reader.applied, 2);
  EXPECT_TRUE(two->GetStructured());
  // Statements must be parted by a semicolon. The second word is refused where it starts: ten
  // letters, one blank, column 12.
  EXPECT_EQ(ErrorOf("STRUCTURED STRUCTURED"), "syntax error Line:1 Col: 12 Token: STRUCTURED");
  Ref<ISMQuery> bad;
  EXPECT_THROW(GetTerminologyReader()->Parse("child of [1] ,", bad), EYaccException);
}

TEST(TerminologyQuery, ErrorsKeepThePartlyFilledQuery) {
  struct Case {
    const char* text;
    const char* error;
  } cases[] = {
      {"child of [ ]", "Invalid Concept ID"},
      {"top level concept []", "Invalid Concept ID"},
      {"has relation [rlFindingSite] with target [tlBogus]", "Unknown Top Level Concept"},
      {"child of [tlBogus]", "Unknown Top Level Concept"},
      {"child of [12345]\nchild of [1]", "syntax error Line:2 Col: 1 Token: child of"},
      {"child of [1", "syntax error Line:1 Col: 12 Token: "},
      {"", "syntax error Line:1 Col: 1 Token: "},
  };
  // Bad concepts are reported by their own message without a position, grammar errors with line,
  // column and token. At the end of the text the token is empty and the column is one past the
  // last character: "child of [1" has 11 characters, hence column 12.
  for (const Case& c : cases) EXPECT_EQ(ErrorOf(c.text), c.error) << c.text;
  Ref<ISMQuery> q;
  EXPECT_EQ(ParseOf("child of [123]; child of []", q), "Invalid Concept ID");
  ASSERT_TRUE(q);
  // The statement before the faulty one had already been applied and stays.
  EXPECT_EQ(ChildOf(q), std::vector<std::string>{"123"});
  // A relation statement with one value is an internal fault, not a crash.
  EXPECT_NE(ErrorOf("has relation [] with target [1]"), "");
  // Nothing of a failed statement reaches the next parse.
  EXPECT_NE(ErrorOf("has relation [rlFindingSite] with"), "");
  // If the value left by the failed statement above were still held, this relation would get the
  // wrong values.
  EXPECT_EQ(Qualifiers(Parsed("has relation [rlFindingSite] with target [1]")),
            std::vector<std::string>{RelationshipToID(rlFindingSite) + "=1"});
}

TEST(TerminologyQuery, HostileTextEndsInAnError) {
  // Statement lists do not deepen the parse stack.
  std::string many;
  // Enough statements that a parse stack growing with each one would show it.
  for (int i = 0; i < 5000; ++i) many += "child of [1];";
  EXPECT_EQ(Parsed(many)->ChildOfCount(), 5000);
  // An over-long identifier ends in an error from the lexer's own bound.
  EXPECT_EQ(ErrorOf("child of [" + std::string(5000, 'x') + "]"), "LexLib: match stack overflow");
  std::string bytes;
  // Counts in an int, as a one-byte counter could not reach 256. The zero byte is left out.
  for (int c = 1; c < 256; ++c) bytes += static_cast<char>(c);
  EXPECT_NE(ErrorOf(bytes), "");
  // The shared reader must still work after the failures above.
  EXPECT_EQ(ChildOf(Parsed("child of [1]")), std::vector<std::string>{"1"});
}

TEST(TerminologyQuery, OneParseAtATime) {
  Ref<ISMQuery> q;
  {
    // The lock every ADL read holds.
    TParserLock lock;
    // The lock is held by this same thread. The parse is refused at once instead of waiting, which
    // would never end.
    EXPECT_EQ(ParseOf("child of [1]", q), "Parsing recursion is not allowed");
    // Even a refused parse hands out a query object.
    EXPECT_TRUE(q);
  }
  EXPECT_EQ(ParseOf("child of [1]", q), "");
  // A parse from inside an action of a parse.
  class TNestingReader : public TTerminologyReader {
   public:
    void Apply() override {
      Ref<ISMQuery> inner;
      try {
        // This goes to the shared reader while a different reader is parsing, so the refusal
        // applies across the process and not per reader.
        GetTerminologyReader()->Parse("child of [2]", inner);
      } catch (const std::exception& e) {
        error = e.what();
      }
      // The inner error was caught above, so the outer statement is still applied and its query
      // comes out whole.
      TTerminologyReader::Apply();
    }
    std::string error;
  };
  TNestingReader outer;
  outer.Parse("child of [1]", q);
  EXPECT_EQ(outer.error, "Parsing recursion is not allowed");
  EXPECT_EQ(ChildOf(q), std::vector<std::string>{"1"});
}

TEST(TerminologyLink, SimpleQueriesHaveNoParentOfAndNoQualifiers) {
  Ref<ITerminologyLink> link = GetTerminologyLink();
  EXPECT_FALSE(link->IsLocalSnomedAvailable());
  EXPECT_TRUE(link->IsSimpleQuery("child of [12345]; search phrase ['x']"));
  // "parent of" statements are read and dropped, so they leave it simple.
  EXPECT_TRUE(link->IsSimpleQuery("parent of [12345]"));
  EXPECT_FALSE(link->IsSimpleQuery("has relation [rlFindingSite] with target [1]"));
  // A query that does not parse counts as not simple; the link answers false and lets no exception
  // through.
  EXPECT_FALSE(link->IsSimpleQuery("child of ["));
}

// The installed link over a local database that is there.
class TLocalLink : public TebInterfacedObject, public virtual ITerminologyLink {
 public:
  explicit TLocalLink(Ref<ITerminologyLink> link) : link_(std::move(link)) {}
  bool IsLocalSnomedAvailable() override { return true; }
  // Passed on to the installed link, so that only the availability of the database differs from
  // the normal case.
  bool IsSimpleQuery(const std::string& query) override { return link_->IsSimpleQuery(query); }

 private:
  Ref<ITerminologyLink> link_;
};

using ArchetypePanels = test::ArchetypeFixture;

TEST_F(ArchetypePanels, SimpleQueriesOverALocalDatabaseUseIt) {
  TDataElement* e = AddElement(Root(), "at0001", TcADLMatchType::mtReferenceSection);
  auto* r = static_cast<TReferenceSectionData*>(e->GetDomainDataType());
  r->GetChoices().Add("ac0001");
  Ref<ITerminologyLink> installed = GetTerminologyLink();
  SetTerminologyProvider([installed] { return Ref<ITerminologyLink>(MakeRef<TLocalLink>(installed).get()); });
  struct Case {
    const char* query;
    const char* panel;
  } cases[] = {
      {"child of [12345]", "TSQLiteSnomedArchetypePanel"},
      {"has relation [rlFindingSite] with target [1]", "TSnomedArchetypePanel"},
      {"child of", "TSnomedArchetypePanel"},
  };
  for (const Case& c : cases) {
    // Leaves one binding for ac0001 in each round; without this the earlier queries would still be
    // there.
    Constraints()->GetConstraintBindings().EmptyDataSet();
    Constraints()->AddConstraintBinding("ac0001", "SNOMED-CT", c.query);
    // The panel is chosen from the link and the binding at the time of the call. Only the simple
    // query gets the local panel; the relation and the text that does not parse both go to the
    // server's.
    EXPECT_EQ(r->GetPanelClassName(), c.panel) << c.query;
  }
  // The lambda holds the link by value because the provider outlives this test.
  SetTerminologyProvider([installed] { return installed; });
  // Without a local database every query goes to the server's panel.
  EXPECT_EQ(r->GetPanelClassName(), "TSnomedArchetypePanel");
}

}  // namespace
}  // namespace qv
