/*
 * Exercises the scalar GELLO values, numbers, strings and Booleans, through direct calls, through
 * their declared methods and through their XML and JSON forms. Many checks pin exact texts and
 * error messages, because results are compared by what a user or a stored document would see. Two
 * small value types defined here cover object-like values: one declares its properties with
 * accessor functions, the other serves them from a published property table. Both must be
 * registered before their instances are used, since each instance gets its GELLO type from a
 * static slot that registration fills.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <functional>
#include <string>

#include "gello/values/gello_globals.h"
#include "gello/values/ocl_collection.h"
#include "gello/values/ocl_number.h"
#include "gello/values/ocl_string.h"
#include "xml/xml_doc.h"

namespace qv {
namespace {

class GelloScalars : public ::testing::Test {
 protected:
  void SetUp() override { RegisterGelloTypes(); }
  static Ref<IOCLInteger> I(int64_t v) { return NewOCLInteger(v); }
  static Ref<IOCLReal> R(double v) { return NewOCLReal(v); }
  static Ref<IOCLString> S(const std::string& v) { return NewOCLString(v); }
  // Returns a fixed text when nothing is thrown, so success can be asserted just like an error
  // message.
  static std::string ErrorOf(const std::function<void()>& f) {
    try {
      f();
    } catch (const std::exception& e) {
      return e.what();
    }
    return "no error";
  }
  Ref<IGelloGlobals> g = GetGelloGlobals();
};

// Runs a block with a decimal-comma locale when the machine has one.
bool WithCommaLocale(const std::function<void()>& body) {
  // The name is copied into a string at once, because a later setlocale call may overwrite the
  // buffer that this one returns.
  const std::string saved = std::setlocale(LC_ALL, nullptr);
  // Systems spell the same locale differently, so the first name that is accepted is used.
  for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE"}) {
    if (std::setlocale(LC_ALL, name)) {
      body();
      // The locale belongs to the whole process, so it is put back for the tests that follow.
      std::setlocale(LC_ALL, saved.c_str());
      return true;
    }
  }
  // Reports that the body did not run, which lets the caller skip the test instead of passing it
  // unproven.
  return false;
}

// The rows pin these rules: "/" on Integers gives a Real, div cuts toward zero (-7 div 2 is -3),
// and mod takes the sign of the left operand. Round sends halves to the even neighbour, 2.5 to 2
// and 3.5 to 4. An Integer result may not pass 9007199254740991, which is 2^53 - 1, but adding a
// Real 1.0 moves the sum to Real, where that limit does not apply.
TEST_F(GelloScalars, ArithmeticTable) {
  struct Case {
    std::string name;
    std::function<Ref<IOCLAny>()> run;
    std::string text;  // the answer's text, or the error's message
    // Left empty when the case is expected to fail.
    std::string type;
  };
  // Format takes a minimum width and a number of decimals: 3.14 is padded to 8 characters, while
  // 1234.5 is not cut to 2. It rounds 2.5 to 3, unlike Round, and -0.004 loses its sign once it
  // becomes 0.00. Power always gives a Real, even for two Integers. ToChr covers codes 1 to 255
  // with Windows-1252 meanings, so 128 is the euro sign; 0 and 256 give an empty string, and a
  // value beyond 32 bits is an error.
  const std::vector<Case> cases = {
      {"7/2", [] { return I(7)->GenericDivide(I(2)); }, "3.5", "Real"},
      {"7 div 2", [] { return I(7)->IntDiv(I(2)); }, "3", "Integer"},
      {"-7 div 2", [] { return I(-7)->IntDiv(I(2)); }, "-3", "Integer"},
      {"-7 mod 2", [] { return I(-7)->IntMod(I(2)); }, "-1", "Integer"},
      {"7 mod -2", [] { return I(7)->IntMod(I(-2)); }, "1", "Integer"},
      {"round 2.5", [] { return R(2.5)->Round(); }, "2", "Integer"},
      {"round 3.5", [] { return R(3.5)->Round(); }, "4", "Integer"},
      {"round -0.5", [] { return R(-0.5)->Round(); }, "0", "Integer"},
      {"round -2.5", [] { return R(-2.5)->Round(); }, "-2", "Integer"},
      {"max+1", [] { return I(9007199254740991)->GenericAdd(I(1)); }, "Integer value too large", ""},
      {"max+1.0", [] { return I(9007199254740991)->GenericAdd(R(1.0)); }, "9.00719925474099E15", "Real"},
      {"1/0", [] { return I(1)->GenericDivide(I(0)); }, "Floating point division by zero", ""},
      {"0/0", [] { return R(0)->GenericDivide(R(0)); }, "Invalid floating point operation", ""},
      {"sqrt -1", [] { return R(-1)->GenericSqrt(); }, "Invalid floating point operation", ""},
      {"overflow", [] { return R(1e308)->GenericMultiply(R(10)); }, "Floating point overflow", ""},
      {"div 0", [] { return I(1)->IntDiv(I(0)); }, "Division by zero", ""},
      {"2*3", [] { return I(2)->GenericMultiply(I(3)); }, "6", "Integer"},
      {"2*1.5", [] { return I(2)->GenericMultiply(R(1.5)); }, "3", "Real"},
      {"5-7", [] { return I(5)->GenericSubtract(I(7)); }, "-2", "Integer"},
      {"neg", [] { return I(5)->GenericNegate(); }, "-5", "Integer"},
      {"int product beyond 64 bits", [] { return I(9007199254740991)->Multiply(I(9007199254740991)); },
       "Invalid floating point operation", ""},
      {"format 3.14159,8,2", [] { return R(3.14159)->Format(I(8), I(2)); }, "    3.14", "String"},
      {"format 2.5,0,0", [] { return R(2.5)->Format(I(0), I(0)); }, "3", "String"},
      {"format 1234.5,2,1", [] { return R(1234.5)->Format(I(2), I(1)); }, "1234.5", "String"},
      {"format -0.004,0,2", [] { return R(-0.004)->Format(I(0), I(2)); }, "0.00", "String"},
      {"format 9.995,0,2", [] { return R(9.996)->Format(I(0), I(2)); }, "10.00", "String"},
      {"power 2^-1", [] { return I(2)->Power(R(-1)); }, "0.5", "Real"},
      {"power -8^0.5", [] { return I(-8)->Power(R(0.5)); }, "Invalid floating point operation", ""},
      {"power 0^0", [] { return I(0)->Power(R(0)); }, "1", "Real"},
      {"power -2^3", [] { return I(-2)->Power(I(3)); }, "-8", "Real"},
      {"power 0^-1", [] { return I(0)->Power(I(-1)); }, "Floating point division by zero", ""},
      {"to_chr 65", [] { return I(65)->ToChr(); }, "A", "String"},
      {"to_chr 0", [] { return I(0)->ToChr(); }, "", "String"},
      {"to_chr 256", [] { return I(256)->ToChr(); }, "", "String"},
      {"to_chr 128", [] { return I(128)->ToChr(); }, "\xE2\x82\xAC", "String"},
      {"to_chr 233", [] { return I(233)->ToChr(); }, "\xC3\xA9", "String"},
      {"to_chr 3e9", [] { return Ref<IOCLInteger>(new TOCLInteger(3e9))->ToChr(); }, "integer 32 bits overflow", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Declared outside the lambda so that the value outlives the call and can be inspected.
    Ref<IOCLAny> result;
    std::string error = ErrorOf([&] { result = c.run(); });
    if (c.type.empty()) {
      EXPECT_EQ(error, c.text);
    } else {
      // A failed ASSERT leaves the test here, before the next line would use a result that was
      // never set.
      ASSERT_EQ(error, "no error");
      EXPECT_EQ(result->AsString(), c.text);
      EXPECT_EQ(result->GetTypeName(), c.type);
    }
  }
}

TEST_F(GelloScalars, NumberTexts) {
  // Reals are shown with at most 15 significant digits. Very large values switch to an exponent,
  // and so do small ones: 0.0001 is still written out, while 0.00001 becomes 1E-5.
  EXPECT_EQ(R(1e20)->AsString(), "1E20");
  EXPECT_EQ(R(123456789012345678.0)->AsString(), "1.23456789012346E17");
  EXPECT_EQ(R(0.00001)->AsString(), "1E-5");
  EXPECT_EQ(R(0.0001)->AsString(), "0.0001");
  EXPECT_EQ(R(1.5e-7)->AsString(), "1.5E-7");
  EXPECT_EQ(R(2.0)->AsString(), "2");
  EXPECT_EQ(R(0.1)->AsString(), "0.1");
  EXPECT_EQ(R(-0.25)->AsString(), "-0.25");
  // The Integer is built directly from a double, and its digits are written in full although it
  // exceeds 32 bits.
  EXPECT_EQ(Ref<IOCLInteger>(new TOCLInteger(3e9))->AsString(), "3000000000");

  Ref<IOCLInteger> i = I(0);
  // Both "$" and "0x" introduce hexadecimal: FF is 15 * 16 + 15 = 255 and 10 is 16.
  i->SetFromString("$FF");
  EXPECT_EQ(i->GetInt64Value(), 255);
  i->SetFromString("0x10");
  EXPECT_EQ(i->GetInt64Value(), 16);
  i->SetFromString("  -42");
  EXPECT_EQ(i->GetInt64Value(), -42);
  // An Integer does not accept a decimal point, even when the fraction is zero.
  EXPECT_EQ(ErrorOf([&] { i->SetFromString("1.0"); }), "'1.0' is not a valid integer value");
  // 2^53 is one more than the largest Integer allowed.
  EXPECT_EQ(ErrorOf([&] { i->SetFromString("9007199254740992"); }), "Integer value too large");
  // A text that fails to parse leaves the previous value in place.
  EXPECT_EQ(i->GetInt64Value(), -42);

  Ref<IOCLReal> r = R(0);
  // Reading a Real tolerates spaces on both sides and takes either a point or a comma as the
  // decimal mark, but not two marks.
  r->SetFromString(" 1.5e3 ");
  EXPECT_EQ(r->GetValue(), 1500);
  r->SetFromString("2,5");
  EXPECT_EQ(r->GetValue(), 2.5);
  EXPECT_EQ(ErrorOf([&] { r->SetFromString("abc"); }), "'abc' is not a valid floating point value");
  EXPECT_EQ(ErrorOf([&] { r->SetFromString("1.2.3"); }), "'1.2.3' is not a valid floating point value");
  EXPECT_EQ(r->GetValue(), 2.5);
}

TEST_F(GelloScalars, DisplayTextKeepsTheLocaleWhileStoredFormsKeepThePoint) {
  // Text meant for display follows the locale, while JSON and XML keep the point so that stored
  // data can be read on a machine with other settings.
  const bool ran = WithCommaLocale([&] {
    Ref<IOCLReal> r = R(1.5);
    EXPECT_EQ(r->AsString(), "1,5");
    EXPECT_EQ(r->AsJSON(), "1.5");
    EXPECT_EQ(R(3.14159)->Format(I(0), I(2))->GetValue(), "3,14");
    TXMLNode node("v");
    r->WriteToXML(&node);
    EXPECT_EQ(node.GetAttribute("gelloValue"), "1.5");
    Ref<IOCLReal> back = R(0);
    // Reading the stored form must work while the comma locale is still active; otherwise 1.5
    // could be cut off at the point.
    back->ReadFromXML(&node);
    EXPECT_EQ(back->GetValue(), 1.5);
    back->SetFromString("2,25");
    EXPECT_EQ(back->GetValue(), 2.25);
    back->SetFromString("2.75");
    EXPECT_EQ(back->GetValue(), 2.75);
  });
  // Without such a locale the checks did not run, so the test is reported as skipped.
  if (!ran) GTEST_SKIP() << "no decimal-comma locale";
}

TEST_F(GelloScalars, HashCodes) {
  // The high half of the double 2.0 is hexadecimal 40000000, which is 1073741824, and its low half
  // is zero. Integer 2 hashes to 2, so equal numbers of different kinds have different hash codes.
  EXPECT_EQ(R(2.0)->GetHashCode(), 1073741824);
  EXPECT_EQ(R(0.0)->GetHashCode(), 0);
  EXPECT_EQ(I(2)->GetHashCode(), 2);
  // Beyond 32 bits the Integer still hashes.
  EXPECT_NO_THROW(Ref<IOCLInteger>(new TOCLInteger(3e9))->GetHashCode());
  EXPECT_EQ(S("")->GetHashCode(), 0);
  EXPECT_EQ(S("a")->GetHashCode(), 97);
  // The plain sum of the three character codes would be 294, so the hash is more than a sum.
  EXPECT_EQ(S("abc")->GetHashCode(), 291);
  EXPECT_EQ(g->False()->GetHashCode(), 0);
  EXPECT_EQ(g->True()->GetHashCode(), 1);
  EXPECT_EQ(g->Unknown()->GetHashCode(), 2);
}

TEST_F(GelloScalars, EqualityAcrossKinds) {
  // Integer and Real compare by value, so 2 equals 2.0.
  EXPECT_TRUE(I(2)->Equals(R(2.0))->IsTrue());
  EXPECT_FALSE(I(2)->NotEquals(R(2.0))->IsTrue());
  EXPECT_FALSE(I(2)->Equals(S("2"))->IsTrue());
  // NotEquals is not simply the opposite of Equals: for values of unrelated kinds, and against the
  // null value, both answer False.
  EXPECT_FALSE(I(2)->NotEquals(S("2"))->IsTrue());
  // Ordering unrelated kinds raises an error, unlike testing them for equality.
  EXPECT_EQ(ErrorOf([&] { I(2)->LessThan(S("2")); }), "Interface not supported");
  EXPECT_FALSE(g->True()->Equals(S("True"))->IsTrue());
  EXPECT_FALSE(g->True()->NotEquals(S("True"))->IsTrue());
  EXPECT_FALSE(S("1")->Equals(I(1))->IsTrue());
  EXPECT_FALSE(S("1")->NotEquals(I(1))->IsTrue());
  EXPECT_FALSE(I(1)->Equals(g->Null())->IsTrue());
  EXPECT_FALSE(I(1)->NotEquals(g->Null())->IsTrue());
  EXPECT_EQ(ErrorOf([&] { I(1)->GenericAdd(g->Null()); }), "Interface not supported");
  EXPECT_EQ(ErrorOf([&] { I(1)->Compare(g->Null()); }), "Interface not supported");
  // Equality compares the stored states, so Unknown equals Unknown and the answer is True, not
  // Unknown.
  EXPECT_TRUE(g->Unknown()->Equals(g->Unknown())->IsTrue());
  EXPECT_FALSE(g->Unknown()->NotEquals(g->Unknown())->IsTrue());
  // The answer is the shared True object itself.
  EXPECT_TRUE(I(1)->Equals(I(1)) == g->True());
}

TEST_F(GelloScalars, Booleans) {
  Ref<IOCLBoolean> f = g->False(), u = g->Unknown(), t = g->True();
  // False decides the And although the other side is Unknown.
  EXPECT_EQ(f->And(u)->GetValue(), TOCLBool::oclFalse);
  EXPECT_FALSE(f->And(u) == f);  // a new value, never a shared one
  EXPECT_EQ(u->Not()->GetValue(), TOCLBool::oclUnknown);
  EXPECT_EQ(t->Or(u)->GetValue(), TOCLBool::oclTrue);
  EXPECT_EQ(f->Implies(u)->GetValue(), TOCLBool::oclTrue);
  // Unknown cannot be reduced to a C++ bool, so IsTrue throws; read GetValue where Unknown may
  // occur.
  EXPECT_EQ(ErrorOf([&] { u->IsTrue(); }), "unknown boolean result");
  Ref<IOCLBoolean> b = NewOCLBoolean(TOCLBool::oclUnknown);
  b->SetFromString("tRuE");
  EXPECT_TRUE(b->IsTrue());
  EXPECT_EQ(ErrorOf([&] { b->SetFromString("yes"); }), "'yes' is not a valid boolean value");
  // The rejected text has left the earlier value unchanged.
  EXPECT_TRUE(b->IsTrue());
  EXPECT_EQ(ErrorOf([&] { t->And(GelloCast<IOCLBoolean>(g->Null())); }), "Interface not supported");
  TJSONEncoder enc;
  enc.BeginObject();
  u->WriteJSON(enc, "flag");
  t->WriteJSON(enc, "yes");
  enc.EndObject();
  // JSON has no third truth value, so Unknown is written as null.
  EXPECT_EQ(enc.GetText(), "{\"flag\":null, \"yes\":true}");
  EXPECT_EQ(f->AsString(), "False");
}

TEST_F(GelloScalars, Strings) {
  auto sub = [&](const std::string& s, int start, int length) {
    return S(s)->Substring(I(start), I(length))->GetValue();
  };
  // Positions count from 1, so position 2 of "abcdef" is "b".
  EXPECT_EQ(sub("abcdef", 2, 3), "bcd");
  // A start below 1 is raised to 1 without shortening the length, so 0 with 3 gives "abc" and -5
  // with 2 gives "ab".
  EXPECT_EQ(sub("abcdef", 0, 3), "abc");
  // A length that runs past the end is cut there. A start beyond the end or a negative length
  // gives an empty string.
  EXPECT_EQ(sub("abcdef", 5, 10), "ef");
  EXPECT_EQ(sub("abc", 4, 1), "");
  EXPECT_EQ(sub("abc", 1, -1), "");
  EXPECT_EQ(sub("abc", -5, 2), "ab");
  EXPECT_EQ(sub("", 1, 1), "");
  // Characters, not bytes.
  EXPECT_EQ(sub("\xC3\xA9t\xC3\xA9", 2, 2), "t\xC3\xA9");
  // Each accented letter takes two bytes in UTF-8, so the 5 bytes make 3 characters.
  EXPECT_EQ(S("\xC3\xA9t\xC3\xA9")->Size()->GetInt64Value(), 3);
  EXPECT_EQ(S("")->Size()->GetInt64Value(), 0);
  // Case conversion changes only the ASCII letters here; the accented ones stay as they are.
  EXPECT_EQ(S("ab\xC3\xA9")->ToUpper()->GetValue(), "AB\xC3\xA9");
  EXPECT_EQ(S("AB\xC3\x89")->ToLower()->GetValue(), "ab\xC3\x89");
  EXPECT_EQ(S("ab")->Concat(S("cd"))->GetValue(), "abcd");
  EXPECT_FALSE(S("abc")->Equals(S("ABC"))->IsTrue());
  EXPECT_TRUE(S("abc")->LessThan(S("abd"))->IsTrue());
  // Strings are ordered by character code, not by number or dictionary: "1" comes before "9", and
  // "B" (66) before "a" (97). A prefix comes before the longer text.
  EXPECT_TRUE(S("10")->LessThan(S("9"))->IsTrue());
  EXPECT_TRUE(S("B")->LessThan(S("a"))->IsTrue());
  EXPECT_TRUE(S("ab")->LessThan(S("abc"))->IsTrue());
  EXPECT_EQ(ErrorOf([&] { S("a")->Compare(I(1)); }), "Interface not supported");
  EXPECT_EQ(S("say \"hi\"")->AsJSON(), "\"say \\\"hi\\\"\"");
}

TEST_F(GelloScalars, MethodsThroughTheirDeclarations) {
  // Follows the path of a call by name: the value's type finds the declaration, and the value then
  // runs its callback with the arguments in a list. This also checks that each name is bound to
  // the right C++ method.
  auto call = [](const Ref<IOCLAny>& self, const std::string& name, std::initializer_list<Ref<IOCLAny>> args) {
    Ref<IGelloMethod> m = self->GetGelloType()->FindMethod(name);
    return self->CallMethod(m->GetCallback(), Ref<IGelloList>(new TGelloList(args)));
  };
  EXPECT_EQ(call(S("abcdef"), "substring", {I(0), I(3)})->AsString(), "abc");
  EXPECT_EQ(call(S("abc"), "size", {})->AsString(), "3");
  // The Integer type inherits format from Real, so the callback must work on an Integer receiver
  // too.
  EXPECT_EQ(call(I(7), "format", {I(3), I(1)})->AsString(), "7.0");
  EXPECT_EQ(call(R(2.5), "round", {})->AsString(), "2");
  EXPECT_EQ(call(I(3), "power", {I(2)})->AsString(), "9");
  EXPECT_EQ(call(I(66), "to_chr", {})->AsString(), "B");
  EXPECT_TRUE(GelloCast<IOCLBoolean>(call(I(1), "equals", {R(1)}))->IsTrue());
  // isTypeOf ignores case but wants the exact type, so an Integer is not reported as a Real
  // although it derives from it.
  EXPECT_TRUE(GelloCast<IOCLBoolean>(call(I(1), "isTypeOf", {S("integer")}))->IsTrue());
  EXPECT_FALSE(GelloCast<IOCLBoolean>(call(I(1), "isTypeOf", {S("Real")}))->IsTrue());
  // The callback checks the kind of its argument; a number is not turned into text.
  EXPECT_EQ(ErrorOf([&] { call(S("a"), "concat", {I(1)}); }), "Interface not supported");
}

TEST_F(GelloScalars, DefinednessAndTypeTests) {
  // An undefined Integer answers False to both questions, so IsUndefined is not the opposite of
  // IsDefined. Its number reads as 0, which makes IsDefined the way to tell it from a real zero.
  Ref<IOCLAny> undefined = TOCLInteger::Class().CreateUndefined();
  EXPECT_FALSE(undefined->IsDefined()->IsTrue());
  EXPECT_FALSE(undefined->IsUndefined()->IsTrue());
  EXPECT_EQ(GelloCast<IOCLInteger>(undefined)->GetInt64Value(), 0);
  EXPECT_TRUE(I(1)->IsDefined()->IsTrue());
  EXPECT_FALSE(g->Null()->IsDefined()->IsTrue());
  EXPECT_TRUE(g->Null()->IsUndefined()->IsTrue());
  EXPECT_EQ(I(1)->GetNamedProperty("datatype")->AsString(), "Integer");
  // An unknown name gives null here instead of an error.
  EXPECT_EQ(I(1)->GetNamedProperty("other"), nullptr);
  // HasInterface accepts a parent type, while IsOfType wants the exact one.
  EXPECT_TRUE(I(1)->HasInterface(GelloRealType));
  EXPECT_FALSE(R(1)->HasInterface(GelloIntegerType));
  EXPECT_TRUE(I(1)->IsOfType(GelloIntegerType));
  EXPECT_FALSE(I(1)->IsOfType(GelloRealType));
  EXPECT_FALSE(I(1)->IsCollection());
  // 5 and 5.0 are equal by value, but their hash codes differ.
  EXPECT_TRUE(I(5)->SameHash(R(5)) == false);
  // The null value as receiver has messages of its own, distinct from those of a value that lacks
  // the operation.
  EXPECT_EQ(ErrorOf([&] { g->Null()->GenericAdd(I(1)); }), "null value in add.");
  EXPECT_EQ(ErrorOf([&] { S("a")->GenericAdd(S("b")); }), "GenericAdd not supported.");
  EXPECT_EQ(ErrorOf([&] { S("a")->GenericSqrt(); }), "GenericSqrt not supported.");
  EXPECT_EQ(ErrorOf([&] { g->Null()->GenericNegate(); }), "null value in negate.");
}

// A value with a Real property p and a String property s.
class TPair : public TOCLAny {
 public:
  // One slot for the whole process, empty until RegisterType fills it.
  static Ref<IGelloType>& Type() {
    static Ref<IGelloType> t;
    return t;
  }
  // The accessors are static and receive the object as a value, which is the form AddProperty
  // takes; ObjectOf gets back to the C++ object.
  static Ref<IOCLAny> GetP(const Ref<IOCLAny>& self) { return ObjectOf<TPair>(self)->p; }
  static void SetP(const Ref<IOCLAny>& self, const Ref<IOCLAny>& v) { ObjectOf<TPair>(self)->p = v; }
  static Ref<IOCLAny> GetS(const Ref<IOCLAny>& self) { return ObjectOf<TPair>(self)->s; }
  static void SetS(const Ref<IOCLAny>& self, const Ref<IOCLAny>& v) { ObjectOf<TPair>(self)->s = v; }
  static const IGelloValueClass& Class() {
    static const TGelloValueClassOf<TPair> cls("TPair");
    return cls;
  }
  static Ref<IGelloType> RegisterType(const Ref<IGelloRegistry>& r) {
    // Returning early keeps a second call from declaring the properties p and s again.
    if (Type()) return Type();
    Type() = r->RegisterType("TestPair", gkPlain, GelloAnyType, &Class(), IOCLAny::IID);
    Type()->AddProperty("p", GelloRealType, GetP, SetP);
    Type()->AddProperty("s", GelloStringType, GetS, SetS);
    return Type();
  }
  Ref<IGelloType> GetGelloType() override { return Type(); }
  // Both properties start with a value, so a fresh object can be written or compared before
  // anything is set.
  Ref<IOCLAny> p = NewOCLReal(0), s = NewOCLString("");
};

TEST_F(GelloScalars, XmlAndJsonForms) {
  TXMLNode plain("v");
  NewOCLInteger(5)->WriteToXML(&plain);
  // A simple value is stored as exactly two attributes, its type and its text.
  EXPECT_EQ(plain.AttributeCount(), 2);
  EXPECT_EQ(plain.GetAttribute("gelloType"), "Integer");
  EXPECT_EQ(plain.GetAttribute("gelloValue"), "5");
  EXPECT_EQ(TOCLAny::Class().Create()->AsJSON(), "null");

  // Must come before the first use of a TPair, whose GetGelloType would otherwise return an empty
  // reference.
  TPair::RegisterType(GetGelloRegistry());
  Ref<IOCLAny> pair(new TPair());
  ObjectOf<TPair>(pair)->p = NewOCLReal(1.5);
  ObjectOf<TPair>(pair)->s = NewOCLString("x<y");
  TXMLNode node("pair");
  pair->WriteToXML(&node);
  EXPECT_EQ(node.GetAttribute("gelloType"), "TestPair");
  EXPECT_EQ(node.GetAttribute("p"), "1.5");
  EXPECT_EQ(node.GetAttribute("s"), "x<y");
  // A value with properties stores each simple one as an attribute under the property's name and
  // has no text of its own.
  EXPECT_FALSE(node.HasAttribute("gelloValue"));
  EXPECT_EQ(pair->AsJSON(), "{\"p\":1.5, \"s\":\"x<y\"}");

  Ref<IOCLAny> copy(new TPair());
  copy->ReadFromXML(&node);
  // The two objects are distinct, so Equals must compare property by property; changing s alone
  // makes them unequal.
  EXPECT_TRUE(copy->Equals(pair)->IsTrue());
  ObjectOf<TPair>(copy)->s = NewOCLString("other");
  EXPECT_FALSE(copy->Equals(pair)->IsTrue());

  // An Integer child where Real is declared is read; a String child is not.
  TXMLNode withChild("pair");
  withChild.AddAttribute("s", "t");
  // A property may also be stored as a child element that names its own type. The declared type is
  // Real, and Integer conforms to it, so p becomes an Integer.
  TXMLNode* child = withChild.AddChild("p");
  child->AddAttribute("gelloType", "Integer");
  child->AddAttribute("gelloValue", "7");
  copy->ReadFromXML(&withChild);
  EXPECT_EQ(ObjectOf<TPair>(copy)->p->GetTypeName(), "Integer");
  child->SetAttribute("gelloType", "String");
  EXPECT_EQ(ErrorOf([&] { copy->ReadFromXML(&withChild); }),
            "ReadFromXML: data types do not match for property p. Expected: Real, got String");
  TXMLNode missing("pair");
  missing.AddAttribute("p", "1");
  // Each declared property has to be present; a missing one is an error and not a default.
  EXPECT_EQ(ErrorOf([&] { copy->ReadFromXML(&missing); }), "ReadFromXML: data missing for property s.");
}

}  // namespace
}  // namespace qv

namespace qv {
namespace {

// A value served through its published properties.
class TPublishedValue : public TOCLAny, public IPublished {
 public:
  // The table is built once and shared by all instances. Flag has a getter only.
  static const TPropertyTable& Table() {
    static const TPropertyTable t = TPropertyTableBuilder<TPublishedValue>()
                                        .Int("Count", &TPublishedValue::GetCount, &TPublishedValue::SetCount)
                                        .Str("Name", &TPublishedValue::GetName, &TPublishedValue::SetName)
                                        .Bool("Flag", &TPublishedValue::GetFlag)
                                        .Build();
    return t;
  }
  static Ref<IGelloType>& Type() {
    static Ref<IGelloType> t;
    return t;
  }
  // Property reads and writes by GELLO name reach the C++ getters and setters through this table.
  const TPropertyTable* GetPropertyTable() const override { return &Table(); }
  Ref<IGelloType> GetGelloType() override { return Type(); }
  int64_t GetCount() const { return count; }
  void SetCount(int64_t v) { count = v; }
  std::string GetName() const { return name; }
  void SetName(const std::string& v) { name = v; }
  bool GetFlag() const { return true; }
  int64_t count = 3;
  std::string name = "n";
};

TEST(GelloPublished, PropertiesServedByThePublishedTable) {
  RegisterGelloTypes();
  Ref<IGelloRegistry> r = GetGelloRegistry();
  // The slot outlives a single test, so the check avoids registering the properties again when the
  // test is repeated in one process.
  if (!TPublishedValue::Type()) {
    TPublishedValue::Type() = r->RegisterType("TestPublished", gkPlain, GelloAnyType, nullptr, IOCLAny::IID);
    TOCLAny::RegisterPublishedProperties(r, TPublishedValue::Type(), TPublishedValue::Table(), "TPublishedValue");
  }
  Ref<IGelloType> t = TPublishedValue::Type();
  EXPECT_EQ(t->PropertyCount(), 2);  // Booleans are not published to GELLO
  // The table's kinds are mapped to GELLO types: Int becomes Integer and Str becomes String.
  EXPECT_EQ(t->FindProperty("count")->GetType(), GelloIntegerType);
  EXPECT_EQ(t->FindProperty("name")->GetType(), GelloStringType);
  Ref<IOCLAny> v(new TPublishedValue());
  EXPECT_EQ(v->GetPropertyValue(t->FindProperty("Count"))->AsString(), "3");
  // Goes through the table to SetName, so the C++ field itself changes.
  v->SetPropertyValue(t->FindProperty("Name"), NewOCLString("changed"));
  EXPECT_EQ(ObjectOf<TPublishedValue>(v)->name, "changed");
  try {
    // The type error raised while converting the string is wrapped in one that names the property,
    // with the original message in brackets.
    v->SetPropertyValue(t->FindProperty("Count"), NewOCLString("x"));
    FAIL();
  } catch (const EGelloException& e) {
    EXPECT_STREQ(e.what(), "Exception writing GELLO property Count (Interface not supported)");
  }
  TXMLNode node("v");
  // XML output uses the published properties as well, so Count is written with its starting value
  // 3 after the failed assignment.
  v->WriteToXML(&node);
  EXPECT_EQ(node.GetAttribute("Count"), "3");
  EXPECT_EQ(node.GetAttribute("Name"), "changed");
}

}  // namespace
}  // namespace qv
