/*
 * Checks how GELLO sequences, bags, sets, tuples and their iterators behave at the edges: empty
 * collections, missing positions, duplicates, colliding hash codes and incomplete XML. Values are
 * built in memory and then driven either directly or through the method table of their type, as a
 * script call by name would be. Expected failures are compared by message text, so the wording of
 * those errors is part of what is fixed here. The XML test writes one sequence into a node and
 * reads the same node back into another, so both directions must agree on the attribute names.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "gello/values/gello_globals.h"
#include "gello/values/ocl_collection.h"
#include "gello/values/ocl_iterator.h"
#include "gello/values/ocl_number.h"
#include "gello/values/ocl_string.h"
#include "gello/values/ocl_tuple.h"
#include "platform/sys_exceptions.h"
#include "xml/xml_node.h"

namespace qv {
namespace {

class GelloCollections : public ::testing::Test {
 protected:
  void SetUp() override { RegisterGelloTypes(); }
  static Ref<IOCLInteger> I(int64_t v) { return NewOCLInteger(v); }
  static Ref<TOCLSequence> Seq(std::initializer_list<Ref<IOCLAny>> items) {
    Ref<TOCLSequence> s = NewOCLSequenceValue();
    for (auto& v : items) s->Add(v);
    return s;
  }
  // Answers the message of what f raised, or "no error" when it returned normally, so a missing
  // raise shows up as a plain text mismatch.
  static std::string ErrorOf(const std::function<void()>& f) {
    try {
      f();
    } catch (const std::exception& e) {
      return e.what();
    }
    return "no error";
  }
  // Looks the method up on the value's own type and runs its callback with the arguments as a
  // list. The name must be one the type knows, because the lookup result is used without a check.
  static Ref<IOCLAny> Call(const Ref<IOCLAny>& self, const std::string& name,
                           std::initializer_list<Ref<IOCLAny>> args = {}) {
    Ref<IGelloMethod> m = self->GetGelloType()->FindMethod(name);
    return self->CallMethod(m->GetCallback(), Ref<IGelloList>(new TGelloList(args)));
  }
  // This initializer runs when the fixture is constructed, which is before SetUp registers the
  // types for the test.
  Ref<IGelloGlobals> g = GetGelloGlobals();
};

TEST_F(GelloCollections, MissingPositionsAnswerTheSharedNull) {
  Ref<TOCLSequence> empty = Seq({});
  // Reading outside the range answers the shared null object, and the comparison is with that very
  // object. Operations that change the list raise instead and name the index they tried.
  EXPECT_TRUE(empty->GetItem(-1) == g->Null());
  EXPECT_TRUE(empty->GetItem(0) == g->Null());
  EXPECT_TRUE(empty->First() == g->Null());
  EXPECT_TRUE(empty->Last() == g->Null());
  Ref<IOCLAny> list(new TOCLObservationList());
  // Asking an empty observation list for position 0 raises, unlike GetItem on a sequence, which
  // answers the shared null.
  EXPECT_EQ(ErrorOf([&] { Call(list, "retrieve_observation_at", {I(0)}); }), "Interface not supported");
  EXPECT_EQ(ErrorOf([&] { empty->DeleteFirst(); }), "List index out of bounds (0)");
  // The last index is the count less one, so on an empty list the message names -1.
  EXPECT_EQ(ErrorOf([&] { empty->DeleteLast(); }), "List index out of bounds (-1)");
  EXPECT_EQ(ErrorOf([&] { empty->InsertAt(I(1), I(1)); }), "List index out of bounds (1)");
  EXPECT_THROW(empty->Add(nullptr), EAssertionFailed);
  Ref<TOCLSequence> one = Seq({I(1)});
  EXPECT_THROW(one->SetItem(0, nullptr), EAssertionFailed);
  EXPECT_THROW(GelloCast<IOCLCollection>(g->Null())->Add(I(1)), EGelloException);
}

TEST_F(GelloCollections, MethodsSortAndText) {
  Ref<TOCLSequence> s = Seq({I(3), I(1), I(2)});
  EXPECT_EQ(Call(Seq({}), "cardinality")->AsString(), "0");
  EXPECT_EQ(Call(Seq({}), "is_empty")->AsString(), "True");
  // sort reorders the sequence in place. What it answers is not the sorted list but a value that
  // prints as "Unknown", so the result has to be read from s.
  Ref<IOCLAny> sorted = Call(s, "sort");
  EXPECT_EQ(sorted->AsString(), "Unknown");
  EXPECT_EQ(s->AsString(), "Sequence{1, 2, 3}");
  EXPECT_EQ(Ref<IOCLAny>(new TOCLBag())->AsString(), "Bag{}");
  EXPECT_EQ(g->Null()->AsString(), "<undefined>");
  Ref<IOCLAny> set(new TOCLSet());
  Call(set, "insert_element", {I(4)});
  // The second insert of an equal element also answers true and brings the cardinality to 2.
  EXPECT_TRUE(GelloCast<IOCLBoolean>(Call(set, "insert_element", {I(4)}))->IsTrue());
  EXPECT_EQ(Call(set, "cardinality")->AsString(), "2");
  EXPECT_EQ(set->GetTypeName(), "Set");
  EXPECT_EQ(set->GetGelloType(), GelloSetType);
}

TEST_F(GelloCollections, MembershipConfirmsTheKeyWithEquality) {
  Ref<TOCLSequence> zero = Seq({I(0)});
  EXPECT_TRUE(zero->Includes(I(0))->IsTrue());
  // Boolean false shares the hash code 0 but is not equal to 0.
  EXPECT_FALSE(zero->Includes(g->False())->IsTrue());
  // Distinct texts with colliding hash codes: "b" is 98, "\x01`" is 2 xor 96.
  Ref<IOCLString> b = NewOCLString("b"), other = NewOCLString(std::string("\x01") + "`");
  // The rest of the test depends on this collision. If the hash function changed, the checks below
  // would pass without testing equality, so the test stops here instead.
  ASSERT_EQ(b->GetHashCode(), other->GetHashCode());
  Ref<TOCLSequence> texts = Seq({b});
  EXPECT_FALSE(texts->Includes(other)->IsTrue());
  // Remove also confirms by equality: the other text has the same hash code, but the stored "b"
  // stays.
  texts->Remove(other);
  EXPECT_EQ(texts->Count(), 1);

  Ref<IOCLBag> bag(new TOCLBag());
  EXPECT_EQ(bag->OccurencesOf(b)->GetInt64Value(), 0);
  bag->Add(b);
  bag->Add(b);
  bag->Add(I(5));
  bag->Add(b);
  EXPECT_EQ(bag->OccurencesOf(b)->GetInt64Value(), 3);
  Ref<TOCLSequence> twice = Seq({I(7), I(8), I(7)});
  // Only the first match goes: 7, 8, 7 becomes 8, 7.
  twice->Remove(I(7));
  EXPECT_EQ(twice->AsString(), "Sequence{8, 7}");
}

TEST_F(GelloCollections, ACollectionEqualsOnlyItself) {
  Ref<TOCLSequence> a = Seq({I(1)}), b = Seq({I(1)});
  // Two sequences with equal contents are still unequal, since equality goes by identity. Compare
  // the text forms when the contents matter, as other tests here do.
  EXPECT_FALSE(a->Equals(b)->IsTrue());
  EXPECT_TRUE(a->Equals(a)->IsTrue());
  EXPECT_TRUE(a->NotEquals(b)->IsTrue());
  EXPECT_TRUE(a->IsCollection());
}

TEST_F(GelloCollections, XmlAndJson) {
  Ref<TOCLSequence> s = Seq({I(3), I(5)});
  TXMLNode node("value");
  s->WriteToXML(&node);
  EXPECT_EQ(node.GetAttribute("gelloType"), "Sequence");
  EXPECT_EQ(node.GetAttribute("gelloCardinality"), "2");
  ASSERT_EQ(node.Children()->ElementCount(), 2);
  EXPECT_EQ(node.Children()->GetItem(0)->GetAttribute("gelloIndex"), "0");
  EXPECT_EQ(node.Children()->GetItem(1)->GetAttribute("gelloIndex"), "1");
  EXPECT_EQ(node.Children()->GetItem(1)->GetAttribute("gelloValue"), "5");
  EXPECT_EQ(s->AsJSON(), "[3, 5]");
  EXPECT_EQ(Seq({I(1), I(2)})->AsJSON(), "[1, 2]");

  Ref<TOCLSequence> back = Seq({I(9)});
  // Reading replaces the old contents: the 9 is gone and only the elements from the node remain.
  back->ReadFromXML(&node);
  EXPECT_EQ(back->AsString(), "Sequence{3, 5}");

  TXMLNode gap("value");
  // The node promises two elements but carries only index 0, so the read fails at index 1.
  gap.AddIntegerAttribute("gelloCardinality", 2);
  TXMLNode* first = gap.AddChild("gelloElement");
  first->AddIntegerAttribute("gelloIndex", 0);
  I(1)->WriteToXML(first);
  EXPECT_EQ(ErrorOf([&] { back->ReadFromXML(&gap); }), "ReadFromXML: data missing for collection element 1.");
  // A failed read does not restore the earlier contents. The 3 and 5 are gone, and the one element
  // read before the gap stays.
  EXPECT_EQ(back->Count(), 1);

  // Binding the element type to Integer makes the read check each element's type. The untyped
  // sequences above have no such expectation to break.
  Ref<IGelloType> ofInteger = CreateTempGelloType(GelloSequenceType, GelloIntegerType);
  Ref<IOCLAny> typed = ofInteger->CreateInstance();
  TXMLNode wrong("value");
  wrong.AddIntegerAttribute("gelloCardinality", 1);
  TXMLNode* e = wrong.AddChild("gelloElement");
  e->AddIntegerAttribute("gelloIndex", 0);
  NewOCLString("x")->WriteToXML(e);
  EXPECT_EQ(ErrorOf([&] { typed->ReadFromXML(&wrong); }),
            "ReadFromXML: data types do not match for collection element 0. Expected: Integer, got String");
  TXMLNode none("value");
  // A node without a cardinality attribute reads as an empty collection and raises nothing.
  typed->ReadFromXML(&none);
  EXPECT_EQ(GelloCast<IOCLCollection>(typed)->Count(), 0);
}

TEST_F(GelloCollections, Iterators) {
  Ref<TOCLSequence> seven = Seq({I(7)});
  Ref<IOCLIterator> it = seven->GetIterator();
  Ref<IOCLAny> element;
  // Next answers true when the walk is over, not when it found something. A loop therefore runs
  // while Next is false, and at the end the element is set to null.
  EXPECT_FALSE(it->Next(element));
  EXPECT_EQ(element->AsString(), "7");
  EXPECT_TRUE(it->Next(element));
  EXPECT_EQ(element, nullptr);
  it->Reset();
  EXPECT_FALSE(it->AtEnd()->IsTrue());
  EXPECT_EQ(it->Current()->AsString(), "7");

  Ref<IOCLIterator> empty = Seq({})->GetIterator();  // holds its collection
  EXPECT_TRUE(empty->AtEnd()->IsTrue());
  // The element is filled beforehand to show that Next clears it when there is nothing to deliver.
  element = I(1);
  EXPECT_TRUE(empty->Next(element));
  EXPECT_EQ(element, nullptr);

  Ref<IOCLBidirectionalIterator> bi = seven->CreateBidirectionalIterator(g->False());
  // The iterator begins on the first element here, so one step back puts it at index -1. There
  // Current answers the shared null, while SetCurrent raises with that index.
  bi->Back();
  EXPECT_TRUE(bi->BeforeStart()->IsTrue());
  EXPECT_FALSE(bi->AtEnd()->IsTrue());
  EXPECT_TRUE(bi->Current() == g->Null());
  EXPECT_EQ(bi->GetTypeName(), "Iterator");
  // An iterator has a type name but no type object, so Call cannot be used on it.
  EXPECT_EQ(bi->GetGelloType(), nullptr);
  EXPECT_EQ(ErrorOf([&] { bi->SetCurrent(I(2)); }), "List index out of bounds (-1)");
  // Before the start the walk is not over: Next delivers the first element.
  EXPECT_FALSE(bi->Next(element));
  EXPECT_EQ(element->AsString(), "7");
  EXPECT_TRUE(bi->Next(element));

  Ref<TOCLSequence> all = Seq({I(1)});
  all->AddAll(Seq({I(2), I(3)}));
  EXPECT_EQ(all->AsString(), "Sequence{1, 2, 3}");
}

TEST_F(GelloCollections, Tuples) {
  Ref<IOCLTuple> t(new TOCLTuple());
  t->AddPart("a", I(1));
  t->AddPart("b", NewOCLString("b"));
  // AddPart stores names in upper case, and lookup ignores case. A missing part answers a null
  // reference, not the shared null object.
  EXPECT_EQ(t->GetPart("A")->AsString(), "1");
  EXPECT_EQ(t->GetPart("c"), nullptr);
  EXPECT_EQ(t->PartName(0)->GetValue(), "A");
  EXPECT_EQ(t->AsString(), "Tuple{A=1, B=b}");
  EXPECT_EQ(t->AsJSON(), "{\"A\":1, \"B\":\"b\"}");
  // SetPart replaces the part found under any spelling and takes over the name as given, so A=1
  // becomes a=5 and the count stays 2.
  t->SetPart("a", I(5));
  EXPECT_EQ(t->AsString(), "Tuple{a=5, B=b}");
  EXPECT_EQ(t->PartCount(), 2);
  Ref<IOCLTuple> x(new TOCLTuple());
  x->AddPart("x", I(1));
  // AddPart does not merge equal names. Both parts are kept, and lookup by name finds the first.
  x->AddPart("x", I(2));
  EXPECT_EQ(x->PartCount(), 2);
  EXPECT_EQ(x->GetPart("x")->AsString(), "1");
  EXPECT_THROW(x->AddPart("nil", nullptr), EAssertionFailed);
  // Index 2 is out of range because the refused null part above was not added: the tuple still has
  // two parts.
  EXPECT_THROW(x->PartName(2), std::out_of_range);
  // A part that is a collection writes it as the member's value.
  x->AddPart("list", Seq({I(1), I(2)}));
  EXPECT_EQ(x->AsJSON(), "{\"X\":1, \"X\":2, \"LIST\":[1, 2]}");
  EXPECT_EQ(GelloTupleType->GetKind(), gkTuple);
}

}  // namespace
}  // namespace qv
