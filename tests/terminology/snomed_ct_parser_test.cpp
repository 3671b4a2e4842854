// SNOMED CT compositional expressions read into SD values, and the value
// stack the parser's actions build them on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gello/values/gello_types.h"
#include "parser/ss_exception.h"
#include "parser/ss_lex_table.h"
#include "parser/ss_yacc_table.h"
#include "platform/resources.h"
#include "terminology/gello_stack.h"
#include "terminology/snomed_ct_parser.h"

namespace qv {
namespace {

// Identifiers of six or more digits; E sorts before C as text, so the
// ungrouped attributes read E=F then C=D after the parse's sort as well.
const std::string A = "200001", B = "200002", C = "400003", D = "400004", E = "300005", F = "300006",
                  G = "500007", H = "500008";

// Parses with a parser of its own, which is released on return. The expression lives on through
// the reference handed back.
Ref<IOCLSnomedUtterance> ParseOf(const std::string& text) {
  Ref<ISnomedCTParser> p = CreateSnomedCTParser();
  EXPECT_TRUE(p->Parse(text)) << text;
  Ref<IOCLSnomedUtterance> x = p->GetExpression();
  EXPECT_TRUE(x) << text;
  return x;
}

std::vector<std::string> Codes(const Ref<IOCLSequence>& list) {
  std::vector<std::string> codes;
  for (int32_t i = 0, n = list->Count(); i < n; ++i) codes.push_back(GelloCast<IOCLCodedValue>(list->Element(i))->GetCodeText());
  return codes;
}

// "name=value" of each attribute, the value's focus concepts joined by "+".
std::vector<std::string> Attributes(const Ref<IOCLSequence>& list) {
  std::vector<std::string> out;
  for (int32_t i = 0, n = list->Count(); i < n; ++i) {
    Ref<IOCLSnomedAttribute> a = GelloCast<IOCLSnomedAttribute>(list->Element(i));
    std::string v;
    // Shows the value's focus concepts and drops its own refinement, so C=(B:D=E) reads as "C=B".
    // Nested attributes need a second call on the value.
    for (const std::string& c : Codes(a->GetValue()->concepts())) v += (v.empty() ? "" : "+") + c;
    out.push_back(a->GetName()->GetCodeText() + "=" + v);
  }
  return out;
}

// Ties the embedded scanner and parser tables to one state of the grammar. Regenerating either
// table after a grammar change means updating these figures, and the conflict count has to stay 0.
TEST(SnomedCTParser, TablesHaveTheGrammarsFigures) {
  EXPECT_EQ(FindResource("BIN", "SNOMEDCTLEX")->size(), 1352u);
  auto yacc = SSYaccTable::CreateFromResource("BIN", "SNOMEDCTYACC");
  EXPECT_EQ(yacc->ProductionCount(), 17);
  EXPECT_EQ(FindResource("BIN", "SNOMEDCTYACC")->size(), 1516u);
  EXPECT_EQ(yacc->StateCount(), 30);
  EXPECT_EQ(yacc->ConflictCount(), 0);
}

TEST(SnomedCTParser, SingleConcepts) {
  Ref<IOCLSnomedUtterance> x = ParseOf("123456");
  EXPECT_EQ(Codes(x->concepts()), std::vector<std::string>{"123456"});
  EXPECT_FALSE(x->HasRefinement());
  EXPECT_EQ(GelloCast<IOCLCodedValue>(x->concepts()->Element(0))->GetCodeSystemText(), "SNOMED-CT");
  // An identifier written without a term gives an empty name, not a missing one.
  EXPECT_EQ(GelloCast<IOCLCodedValue>(x->concepts()->Element(0))->GetConceptNameText(), "");
  // Blanks outside the bars are skipped, inside they belong to the term;
  // braces and colons in a term are text.
  struct Case {
    const char* text;
    const char* code;
    // The text between the bars as written, with its leading and trailing blanks.
    const char* term;
  } cases[] = {
      {"73211009 | Diabetes mellitus |", "73211009", " Diabetes mellitus "},
      {"\t123456|{a}: b=(c)|\r\n", "123456", "{a}: b=(c)"},
  };
  for (const Case& c : cases) {
    Ref<IOCLSnomedUtterance> y = ParseOf(c.text);
    ASSERT_EQ(y->count()->GetIntegerValue(), 1) << c.text;
    Ref<IOCLCodedValue> cv = GelloCast<IOCLCodedValue>(y->concepts()->Element(0));
    EXPECT_EQ(cv->GetCodeText(), c.code);
    EXPECT_EQ(cv->GetConceptNameText(), c.term);
  }
}

TEST(SnomedCTParser, ScanningAndSyntaxErrorsRaise) {
  // Five digits and a leading zero are no concept identifier; a group
  // before ungrouped attributes, an empty term and a missing value are no
  // expression.
  for (const std::string& text : {std::string("12345"), std::string("0123456"), std::string("123456 x"),
                                   A + ":{" + C + "=" + D + "}" + E + "=" + F, A + "||", A + ":" + C + "=",
                                   std::string()}) {
    Ref<ISnomedCTParser> p = CreateSnomedCTParser();
    EXPECT_THROW(p->Parse(text), SSException) << text;
  }
  // The loop above has already shown that this text raises, so here just the error code is read.
  try {
    CreateSnomedCTParser()->Parse("12345");
  } catch (const SSException& e) {
    // The failure comes from the scanner: five digits form no token, so the grammar does not get
    // to judge them.
    EXPECT_EQ(e.ErrorCode(), kSSErrInvalidToken);
  }
}

TEST(SnomedCTParser, RefinementsAttributesThenGroups) {
  // The group follows the last ungrouped attribute directly, with no comma before the brace.
  Ref<IOCLSnomedUtterance> x = ParseOf(A + "+" + B + ":" + C + "=" + D + "," + E + "=" + F + "{" + G + "=" + H + "}");
  EXPECT_EQ(Codes(x->concepts()), (std::vector<std::string>{A, B}));
  EXPECT_EQ(Attributes(x->attributes()), (std::vector<std::string>{E + "=" + F, C + "=" + D}));
  ASSERT_EQ(x->group_count()->GetIntegerValue(), 1);
  EXPECT_EQ(Attributes(x->GetGroup(0)->attributes()), std::vector<std::string>{G + "=" + H});
  // Groups only, several of them.
  Ref<IOCLSnomedUtterance> y = ParseOf(A + ":{" + C + "=" + D + "}{" + G + "=" + H + "," + E + "=" + F + "}");
  EXPECT_EQ(y->attribute_count()->GetIntegerValue(), 0);
  // A group lists its attributes last written first; the groups are
  // sorted by their first attribute.
  ASSERT_EQ(y->group_count()->GetIntegerValue(), 2);
  // The group written second comes out first. Its attributes are reversed to E=F, G=H, and its
  // first name 300005 then sorts before 400003 of the other group.
  EXPECT_EQ(Attributes(y->GetGroup(0)->attributes()), (std::vector<std::string>{E + "=" + F, G + "=" + H}));
  EXPECT_EQ(Attributes(y->GetGroup(1)->attributes()), std::vector<std::string>{C + "=" + D});
}

// The inner expression is built while the outer one is still open, so attributes collected so far
// must not leak from one level to the other.
TEST(SnomedCTParser, NestedExpressionsKeepTheirOwnAttributes) {
  Ref<IOCLSnomedUtterance> x = ParseOf(A + ":" + C + "=(" + B + ":" + D + "=" + E + ")");
  ASSERT_EQ(x->attribute_count()->GetIntegerValue(), 1);
  Ref<IOCLSnomedUtterance> value = x->GetAttribute(0)->GetValue();
  EXPECT_EQ(x->GetAttribute(0)->GetName()->GetCodeText(), C);
  EXPECT_EQ(Codes(value->concepts()), std::vector<std::string>{B});
  EXPECT_EQ(Attributes(value->attributes()), std::vector<std::string>{D + "=" + E});
  // An attribute written before the nested expression stays the outer one's.
  Ref<IOCLSnomedUtterance> y = ParseOf(A + ":" + F + "=" + G + "," + C + "=(" + B + ":" + D + "=" + E + ")");
  // The outer list holds F and C alone: D=E belongs to the value of C. F comes first because
  // 300006 sorts before 400003.
  EXPECT_EQ(Attributes(y->attributes()), (std::vector<std::string>{F + "=" + G, C + "=" + B}));
  EXPECT_EQ(Attributes(y->GetAttribute(1)->GetValue()->attributes()), std::vector<std::string>{D + "=" + E});
  Ref<IOCLSnomedUtterance> z = ParseOf(A + ":{" + F + "=" + G + "," + C + "=(" + B + ":" + D + "=" + E + ")}");
  ASSERT_EQ(z->group_count()->GetIntegerValue(), 1);
  // The same two attributes inside a group come out last written first, so C stands before F here.
  EXPECT_EQ(Attributes(z->GetGroup(0)->attributes()), (std::vector<std::string>{C + "=" + B, F + "=" + G}));
}

TEST(SnomedCTParser, EachParserIsNewAndAnswersTheEngine) {
  Ref<ISnomedCTParser> a = CreateSnomedCTParser(), b = CreateSnomedCTParser();
  EXPECT_NE(a.get(), b.get());
  // The engine interface belongs to the same object, so events set through it fire during
  // a->Parse.
  Ref<IParser> engine = Supports<IParser>(a);
  ASSERT_TRUE(engine);
  std::vector<std::string> tokens;
  // The handler has to be set before Parse. It refers to the local tokens and engine, which must
  // stay alive for as long as the parser may call it.
  engine->SetOnToken([&](const std::string& text, int32_t, int32_t token, int32_t) {
    tokens.push_back(text + "/" + std::to_string(engine->GetTokenKind(token)));
  });
  a->Parse(A + "|x|:" + C + "=" + D);
  // Each entry is the token's text and its kind: 5 for identifiers, 4 for the bars and the term, 1
  // for the colon and the equals sign.
  EXPECT_EQ(tokens, (std::vector<std::string>{A + "/5", "|/4", "x/4", "|/4", ":/1", C + "/5", "=/1", D + "/5"}));
  // The outermost expression stays on the stack below the next parse's values.
  auto* p = dynamic_cast<TSnomedCTParser*>(a.get());
  ASSERT_TRUE(p);
  EXPECT_EQ(p->GetParser(), engine->GetYacc());
  EXPECT_EQ(p->GetParser()->Expressions->Count(), 1u);
  EXPECT_EQ(p->TokenCategory(0), 0);
  EXPECT_EQ(p->TokenCategory(kSnomedComma), 1);
  SnomedCTLexClass lex;
  EXPECT_EQ(lex.TokenName(kSnomedConceptId), "conceptid");
  // Token numbers without a name of their own still give a text: -2 reads as the error token, an
  // unknown number as "Token Not Found".
  EXPECT_EQ(lex.TokenName(-2), "%error");
  EXPECT_EQ(lex.TokenName(99), "Token Not Found");
}

// The handler receives the offending token, and the exception still reaches the caller: setting a
// handler does not turn the error into a result.
TEST(SnomedCTParser, ParseErrorsReachTheEnginesEvent) {
  Ref<ISnomedCTParser> p = CreateSnomedCTParser();
  std::string seen;
  Supports<IParser>(p)->SetOnParseError([&](const std::string& text, int32_t, int32_t, int32_t) { seen = text; });
  EXPECT_THROW(p->Parse(A + ":" + C + "=)"), SSException);
  EXPECT_EQ(seen, ")");
}

TEST(SnomedCTParser, NestingIsBounded) {
  // Builds depth opening brackets around B; depth 1 gives A:C=(B).
  auto nested = [](int depth) {
    std::string t;
    for (int i = 0; i < depth; ++i) t += A + ":" + C + "=(";
    return t + B + std::string(static_cast<size_t>(depth), ')');
  };
  Ref<ISnomedCTParser> p = CreateSnomedCTParser();
  // One below the limit is the deepest text accepted. It is parsed twice on one parser because
  // values stay on the stack after a parse, and a limit on the stack's total size would refuse the
  // second run.
  EXPECT_TRUE(p->Parse(nested(SnomedCTYaccClass::kMaxNesting - 1)));
  // Leftovers of earlier parses do not count against the next one.
  EXPECT_TRUE(p->Parse(nested(SnomedCTYaccClass::kMaxNesting - 1)));
  // The limit itself is already refused, and a text far beyond it must end in the same error
  // instead of exhausting the stack.
  for (int depth : {SnomedCTYaccClass::kMaxNesting, 100000}) {
    try {
      CreateSnomedCTParser()->Parse(nested(depth));
      ADD_FAILURE() << depth;
    } catch (const std::runtime_error& e) {
      EXPECT_STREQ(e.what(), "SNOMED CT expression nested too deeply") << depth;
    }
  }
}

// The SD value's factory takes the expression as text and must give the same concepts and
// attributes as the parser used directly.
TEST(SnomedCTParser, GelloSDValuesParseTheirText) {
  Ref<TOCLSnomedUtterance> sd = TOCLSnomedUtterance::CreateFromText(A + ":" + C + "=" + D);
  EXPECT_EQ(Codes(sd->concepts()), std::vector<std::string>{A});
  EXPECT_EQ(Attributes(sd->attributes()), std::vector<std::string>{C + "=" + D});
}

TEST(GelloStack, LastInFirstOut) {
  Ref<TGelloStack> s(new TGelloStack);
  EXPECT_EQ(s->GetTypeName(), "GelloStack");
  EXPECT_TRUE(s->IsEmpty());
  // A stack is itself a GELLO value, so empty stacks serve as two distinct items that are told
  // apart by address.
  Ref<IOCLAny> a(new TGelloStack), b(new TGelloStack);
  s->Push(a);
  s->Push(b);
  EXPECT_EQ(s->Top().get(), b.get());
  // Asked twice to show that Top leaves the value in place, unlike Pop.
  EXPECT_EQ(s->Top().get(), b.get());
  EXPECT_EQ(s->Count(), 2u);
  EXPECT_EQ(s->Pop().get(), b.get());
  EXPECT_EQ(s->Pop().get(), a.get());
  EXPECT_TRUE(s->IsEmpty());
  // Runs both operations on the empty stack through member pointers. Each has to raise instead of
  // handing back a null value.
  for (auto op : {&IGelloStack::Pop, &IGelloStack::Top}) {
    try {
      (s.get()->*op)();
      ADD_FAILURE() << "no error";
    } catch (const EGelloException& e) {
      EXPECT_STREQ(e.what(), "Stack is empty");
    }
  }
  // A value pushed twice is held twice; Clear drops everything.
  s->Push(a);
  s->Push(a);
  // Pushing the same value again adds a second entry, so one Pop leaves the stack non-empty.
  EXPECT_EQ(s->Pop().get(), a.get());
  EXPECT_FALSE(s->IsEmpty());
  s->Clear();
  EXPECT_TRUE(s->IsEmpty());
}

}  // namespace
}  // namespace qv
