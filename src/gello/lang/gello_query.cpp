/*
 * Evaluates the collection operations of a GELLO expression tree: queries with a body, sorting,
 * aggregates, membership tests, set algebra and collection literals. An Evaluate runs its operand
 * expressions, reads the source mostly through Walk and puts any elements it gathers into a new
 * collection, so the source keeps its content and order. Query nodes pass the current element to
 * the body through the variable iterator_, which therefore has to be set before each run of body_.
 * That variable, the accumulator and the sort buffers are held by the node and not by the call, so
 * two evaluations of one node must not overlap.
 */
#include "gello/lang/gello_query.h"

#include <algorithm>
#include <functional>
#include <set>
#include <typeinfo>
#include <unordered_map>

#include "gello/values/gello_globals.h"
#include "gello/values/ocl_iterator.h"
#include "gello/values/ocl_number.h"
#include "gello/values/ocl_string.h"
#include "platform/sys_exceptions.h"

namespace qv {

namespace {

Ref<IOCLCollection> AsCollection(const Ref<IOCLAny>& v) { return GelloCast<IOCLCollection>(v); }

// Visits every element in index order through an iterator (a collection
// may make its elements when asked for one); stops early when the visitor
// answers false.
template <class F>
void Walk(const Ref<IOCLCollection>& c, F&& visit) {
  Ref<IOCLIterator> it = c->CreateIterator(GetGelloGlobals()->False());
  Ref<IOCLAny> element;
  // Next answers true when no element is left, hence the negation; element is valid only after a
  // false answer.
  while (!it->Next(element))
    if (!visit(element)) return;
}

// C picks the container class while type is only the GELLO type recorded on it, so the two are
// chosen separately by the caller.
template <class C>
Ref<IOCLCollection> NewResult(const Ref<IGelloType>& type) {
  Ref<IOCLCollection> c(new C());
  c->SetGelloType(type);
  return c;
}

Ref<IOCLBoolean> NewBoolean(bool v) { return NewOCLBoolean(v ? TOCLBool::oclTrue : TOCLBool::oclFalse); }

bool EqualTrue(const Ref<IOCLAny>& a, const Ref<IOCLAny>& b) { return a->Equals(b)->IsTrue(); }

// A dynamic_cast to void gives the address of the complete object, so two references to one object
// yield the same key even when they point at different interface parts of it.
const void* Identity(const Ref<IOCLAny>& v) { return dynamic_cast<const void*>(v.get()); }

}  // namespace

// Sets the iterator variable first, because the body finds the current element only there. The
// value stays in the variable afterwards, and select and reject read it back from there to fill
// their result.
bool TGelloQueryCall::BodyIsTrue(const Ref<IOCLAny>& element) {
  iterator_->SetValue(element);
  Ref<IOCLAny> answer = body_->Evaluate();
  return GelloCastHeld<IOCLBoolean>(answer)->IsTrue();
}

Ref<IOCLAny> TGelloSelectQuery::Evaluate() {
  Ref<IOCLCollection> source = AsCollection(source_->Evaluate());
  Ref<IOCLCollection> result = NewResult<TOCLBag>(resultType_);
  Walk(source, [&](const Ref<IOCLAny>& e) {
    if (BodyIsTrue(e)) result->Add(iterator_->GetValue());
    return true;
  });
  return result;
}

Ref<IOCLAny> TGelloRejectQuery::Evaluate() {
  Ref<IOCLCollection> source = AsCollection(source_->Evaluate());
  Ref<IOCLCollection> result = NewResult<TOCLBag>(resultType_);
  Walk(source, [&](const Ref<IOCLAny>& e) {
    if (!BodyIsTrue(e)) result->Add(iterator_->GetValue());
    return true;
  });
  return result;
}

// Adds one body value per source element, in source order; a body value that is itself a
// collection is added as a single element and not spliced in.
Ref<IOCLAny> TGelloCollectQuery::Evaluate() {
  Ref<IOCLCollection> source = AsCollection(source_->Evaluate());
  Ref<IOCLCollection> result = NewResult<TOCLSequence>(resultType_);
  Walk(source, [&](const Ref<IOCLAny>& e) {
    iterator_->SetValue(e);
    result->Add(body_->Evaluate());
    return true;
  });
  return result;
}

// The last body answer decides: the walk ends at the first element whose body is not true. An
// empty source never runs the body and answers true.
Ref<IOCLAny> TGelloForAllQuery::Evaluate() {
  Ref<IOCLCollection> source = AsCollection(source_->Evaluate());
  bool answer = true;
  Walk(source, [&](const Ref<IOCLAny>& e) {
    answer = BodyIsTrue(e);
    return answer;
  });
  return NewBoolean(answer);
}

// The mirror of forAll: the walk ends at the first element whose body is true, and an empty source
// answers false.
Ref<IOCLAny> TGelloExistsQuery::Evaluate() {
  Ref<IOCLCollection> source = AsCollection(source_->Evaluate());
  bool answer = false;
  Walk(source, [&](const Ref<IOCLAny>& e) {
    answer = BodyIsTrue(e);
    return !answer;
  });
  return NewBoolean(answer);
}

// Follows the body from element to element, depth first, and gathers whatever is reached. An
// element met again is added again but not expanded again, which is what ends a cycle: from source
// {a}, with body(a) = {b} and body(b) = {a}, the result is a, b, a.
Ref<IOCLAny> TGelloFlattenQuery::Evaluate() {
  Ref<IOCLCollection> result = NewResult<TOCLBag>(resultType_);
  Ref<IOCLCollection> source = AsCollection(source_->Evaluate());
  std::set<const void*> reached;
  std::function<void(const Ref<IOCLCollection>&)> expand = [&](const Ref<IOCLCollection>& c) {
    Walk(c, [&](const Ref<IOCLAny>& e) {
      result->Add(e);
      // The result holds every reached element, so the addresses stay unique.
      if (!reached.insert(Identity(e)).second) return true;
      iterator_->SetValue(e);
      // The body is evaluated before expand is entered, so the deeper levels may overwrite
      // iterator_; the next element of this level sets it anew.
      expand(AsCollection(body_->Evaluate()));
      return true;
    });
  };
  expand(source);
  return result;
}

// The base class is initialized before the members, so accumulator->GetType() still reads the
// parameter before it is moved into accumulator_.
TGelloIterateQuery::TGelloIterateQuery(Ref<IGelloExpression> source, Ref<IGelloVariable> iterator,
                                       Ref<IGelloVariable> accumulator, Ref<IGelloExpression> initial,
                                       Ref<IGelloExpression> body)
    : TGelloQueryCall(std::move(source), std::move(iterator), std::move(body), accumulator->GetType()),
      initial_(std::move(initial)),
      accumulator_(std::move(accumulator)) {}

// Folds the source into the accumulator variable, which the body can read beside the iterator.
// With source 1, 2, 3, initial value 0 and a body that adds the two, the accumulator goes 0, 1, 3,
// 6. An empty source answers the initial value.
Ref<IOCLAny> TGelloIterateQuery::Evaluate() {
  Ref<IOCLCollection> source = AsCollection(source_->Evaluate());
  Ref<IOCLIterator> it = source->CreateIterator(GetGelloGlobals()->False());
  accumulator_->SetValue(initial_->Evaluate());
  Ref<IOCLAny> element;
  while (!it->Next(element)) {
    iterator_->SetValue(element);
    accumulator_->SetValue(body_->Evaluate());
  }
  return accumulator_->GetValue();
}

// ---- sortBy ----

TGelloSortBy::TGelloSortBy(Ref<IGelloExpression> source, Ref<IGelloVariable> iterator, Ref<IGelloExpressionList> keys)
    : TGelloExpression(source->GetResultType()),
      source_(std::move(source)),
      iterator_(std::move(iterator)),
      keys_(std::move(keys)) {}

// Compares the elements at two positions, negative, zero or positive, by the first key that
// differs. Keys lie in flat buffers with n entries per element, so with 2 keys the element at
// position 3 owns entries 6 and 7. The buffers are usable only while their rows stand in the same
// order as the elements of c.
int32_t TGelloSortBy::ComparePositions(IOCLCollection& c, int32_t a, int32_t b) {
  int32_t r = 0;
  Ref<IOCLAny> kx, ky;
  const int32_t n = keys_->Count();
  if (!numbers_.empty()) {
    // Numbers compared as TOCLReal::Compare compares them.
    const double* x = &numbers_[static_cast<size_t>(a) * n];
    const double* y = &numbers_[static_cast<size_t>(b) * n];
    // A NaN is neither less than nor equal to anything, so it yields 1 even against itself; when a
    // equals b that ends in the Assert below.
    int32_t k = 0;
    while (k < n && (r = x[k] < y[k] ? -1 : (x[k] == y[k] ? 0 : 1)) == 0) ++k;
    // The loop stops without advancing k on a difference, so k still names the deciding key. The
    // objects are fetched from held_ only for the message.
    if (a == b && r != 0) kx = held_[static_cast<size_t>(a) * n + k], ky = held_[static_cast<size_t>(b) * n + k];
  } else if (!held_.empty()) {
    // The keys computed before the sort, element by element in key order.
    const Ref<IOCLAny>* x = &held_[static_cast<size_t>(a) * n];
    const Ref<IOCLAny>* y = &held_[static_cast<size_t>(b) * n];
    int32_t k = 0;
    while (k < n && (r = x[k]->Compare(y[k])) == 0) ++k;
    if (a == b && r != 0) kx = x[k], ky = y[k];
  } else {
    // Reached when no keys were stored: for a single element, whose keys are thus still evaluated
    // once it is compared with itself, or for an empty key list, where the answer is 0.
    Ref<IOCLAny> x = c.GetItem(a), y = c.GetItem(b);
    for (int32_t k = 0; k < n && r == 0; ++k) {
      iterator_->SetValue(x);
      kx = keys_->GetItem(k)->Evaluate();
      // Both sides share one iterator variable, so it has to be switched to y before the second
      // evaluation and back to x for the next key.
      iterator_->SetValue(y);
      ky = keys_->GetItem(k)->Evaluate();
      r = kx->Compare(ky);
    }
  }
  // QuickSort depends on this rule: its scans have no bounds check and stop at the pivot because
  // the pivot compares as 0 with itself.
  if (a == b && r != 0)
    Assert(false, "Compare: Result must be 0 when x = y. result = " + std::to_string(r) + " key1=" + kx->AsString() +
                      " key2=" + ky->AsString());
  return r;
}

// Sorts positions l to r, both included, by partitioning around the middle element, recursing into
// the left part and looping on the right. It is not stable: two elements with equal keys come out
// swapped, since both scans stop at once and the pair is exchanged.
void TGelloSortBy::QuickSort(IOCLCollection& c, int32_t l, int32_t r) {
  int32_t i;
  do {
    i = l;
    int32_t j = r;
    int32_t p = (l + r) / 2;
    do {
      while (ComparePositions(c, i, p) < 0) ++i;
      while (ComparePositions(c, j, p) > 0) --j;
      if (i <= j) {
        c.Exchange(i, j);
        // The key rows move with their elements, otherwise later comparisons would read another
        // element's keys. held_ moves even when numbers_ is in use, as the Assert message reads
        // from it.
        if (!held_.empty()) {
          const size_t n = static_cast<size_t>(keys_->Count());
          std::swap_ranges(held_.begin() + i * n, held_.begin() + (i + 1) * n, held_.begin() + j * n);
          if (!numbers_.empty())
            std::swap_ranges(numbers_.begin() + i * n, numbers_.begin() + (i + 1) * n, numbers_.begin() + j * n);
        }
        // The pivot is known by position, not by value, so p must follow when the exchange moves
        // it: with p = i = 2 and j = 5 the pivot now sits at 5.
        if (p == i) p = j;
        else if (p == j) p = i;
        ++i;
        --j;
      }
    } while (i <= j);
    if (l < j) QuickSort(c, l, j);
    l = i;
  } while (i < r);
}

// Copies the source into a new Sequence and sorts the copy, using the node's buffers for the keys.
// Each exit leaves the buffers empty, so they hold no references to key objects between runs.
Ref<IOCLAny> TGelloSortBy::Evaluate() {
  Ref<IOCLCollection> result = NewResult<TOCLSequence>(resultType_);
  Walk(AsCollection(source_->Evaluate()), [&](const Ref<IOCLAny>& e) {
    result->Add(e);
    return true;
  });
  const int32_t count = result->Count(), n = keys_->Count();
  // An expression has no side effect, so each element's keys are computed
  // once before the sort rather than at every comparison: the same order at
  // a cost linear in the elements.
  const bool once = count > 1;
  held_.clear();
  numbers_.clear();
  if (once) {
    held_.reserve(static_cast<size_t>(count) * n);
    for (int32_t i = 0; i < count; ++i) {
      iterator_->SetValue(result->GetItem(i));
      for (int32_t k = 0; k < n; ++k) held_.push_back(keys_->GetItem(k)->Evaluate());
    }
    // Keys that are all plain numbers are compared as numbers.
    numbers_.reserve(held_.size());
    for (const Ref<IOCLAny>& key : held_) {
      IOCLReal* real = key->AsRealValue();
      const std::type_info& kind = typeid(*key);
      // typeid matches the exact class, so a key of a class derived from either one is left to its
      // own Compare. One such key drops the whole numeric buffer, and an empty numbers_ sends
      // ComparePositions to held_.
      if (!real || (kind != typeid(TOCLReal) && kind != typeid(TOCLInteger))) {
        numbers_.clear();
        break;
      }
      numbers_.push_back(real->GetValue());
    }
  }
  try {
    if (count > 0) QuickSort(*result, 0, count - 1);
  } catch (...) {
    held_.clear();
    numbers_.clear();
    throw;
  }
  held_.clear();
  numbers_.clear();
  return result;
}

// ---- Positional access and counts ----

Ref<IOCLAny> TGelloCollectionSize::Evaluate() { return AsCollection(operand_->Evaluate())->Size(); }

Ref<IOCLAny> TGelloFirst::Evaluate() { return AsCollection(operand_->Evaluate())->GetItem(0); }

// For an empty collection the index asked for is -1, so the outcome rests with GetItem.
Ref<IOCLAny> TGelloLast::Evaluate() {
  Ref<IOCLCollection> c = AsCollection(operand_->Evaluate());
  return c->GetItem(c->Count() - 1);
}

Ref<IOCLAny> TGelloIsEmpty::Evaluate() { return NewBoolean(AsCollection(operand_->Evaluate())->Count() == 0); }
Ref<IOCLAny> TGelloNotEmpty::Evaluate() { return NewBoolean(AsCollection(operand_->Evaluate())->Count() != 0); }

// The count is evaluated before the source. It is tested before each addition, so zero or a
// negative count gives an empty Sequence, and a count above the size gives the whole source.
Ref<IOCLAny> TGelloFirstN::Evaluate() {
  const int32_t count = GelloCast<IOCLInteger>(right_->Evaluate())->GetIntegerValue();
  Ref<IOCLCollection> result = NewResult<TOCLSequence>(resultType_);
  Ref<IOCLCollection> source = AsCollection(left_->Evaluate());
  Walk(source, [&](const Ref<IOCLAny>& e) {
    if (result->Count() >= count) return false;
    result->Add(e);
    return true;
  });
  return result;
}

Ref<IOCLAny> TGelloLastN::Evaluate() {
  const int32_t count = GelloCast<IOCLInteger>(right_->Evaluate())->GetIntegerValue();
  Ref<IOCLCollection> result = NewResult<TOCLSequence>(resultType_);
  Ref<IOCLCollection> source = AsCollection(left_->Evaluate());
  Ref<IOCLIterator> it = source->CreateIterator(GetGelloGlobals()->False());
  // Skips the leading elements: of 5 elements with a count of 2, three are passed over and the
  // last two kept, in source order. A count above the size makes skip negative, so nothing is
  // passed over.
  for (int64_t skip = static_cast<int64_t>(source->Count()) - count; skip > 0; --skip) it->Advance();
  Ref<IOCLAny> element;
  while (result->Count() < count && !it->Next(element)) result->Add(element);
  return result;
}

Ref<IOCLAny> TGelloElemAt::Evaluate() {
  const int32_t index = GelloCast<IOCLInteger>(right_->Evaluate())->GetIntegerValue();
  // GELLO positions start at 1 and GetItem's at 0, so position 1 asks for item 0.
  return AsCollection(left_->Evaluate())->GetItem(index - 1);
}

// ---- Aggregates ----

namespace {
// Starts from the first element and not from a zero, so no neutral value of the element type is
// needed. An empty collection gives a null reference, which is why the callers test Count first.
Ref<IOCLAny> RunningSum(const Ref<IOCLCollection>& c) {
  Ref<IOCLAny> sum;
  Walk(c, [&](const Ref<IOCLAny>& e) {
    sum = sum ? sum->GenericAdd(e) : e;
    return true;
  });
  return sum;
}
}  // namespace

Ref<IOCLAny> TGelloSum::Evaluate() {
  Ref<IOCLCollection> c = AsCollection(operand_->Evaluate());
  // With no element to start from, the answer is a new instance of the element type, taken from
  // the collection's own type at run time.
  if (c->Count() == 0) return GelloCast<IGelloType>(c->GetGelloType())->GetElementType()->CreateInstance();
  return RunningSum(c);
}

Ref<IOCLAny> TGelloAverage::Evaluate() {
  Ref<IOCLCollection> c = AsCollection(operand_->Evaluate());
  if (c->Count() == 0) throw EGelloException("average() with 0 elements.");
  return RunningSum(c)->GenericDivide(c->Size());
}

// Gathers the sum s and the sum of squares q in one pass, then computes (n*q - s*s) / n / (n - 1),
// the sample variance. For 1, 2, 3: s = 6, q = 14, so (42 - 36) / 3 / 2 = 1. With one element the
// last divisor is 0 and the outcome is GenericDivide's.
Ref<IOCLAny> TGelloVariance::Evaluate() {
  Ref<IOCLCollection> c = AsCollection(operand_->Evaluate());
  if (c->Count() == 0) throw EGelloException("variance() with 0 elements.");
  Ref<IOCLAny> s, q;
  Walk(c, [&](const Ref<IOCLAny>& x) {
    Ref<IOCLAny> xx = x->GenericMultiply(x);
    s = s ? s->GenericAdd(x) : x;
    q = q ? q->GenericAdd(xx) : xx;
    return true;
  });
  Ref<IOCLInteger> n = c->Size();
  Ref<IOCLInteger> n1 = n->Subtract(NewOCLInteger(1));
  return q->GenericMultiply(n)->GenericSubtract(s->GenericMultiply(s))->GenericDivide(n)->GenericDivide(n1);
}

// The qualified name calls the base version directly; a virtual call would come back here without
// end. An empty collection thus raises the variance() message.
Ref<IOCLAny> TGelloStDev::Evaluate() { return TGelloVariance::Evaluate()->GenericSqrt(); }

// Among elements that compare equal the first one is kept, because only a strictly smaller one
// replaces it. An empty collection gives a null reference, not an exception.
Ref<IOCLAny> TGelloMin::Evaluate() {
  Ref<IOCLAny> best;
  Walk(AsCollection(operand_->Evaluate()), [&](const Ref<IOCLAny>& e) {
    if (!best || e->Compare(best) < 0) best = e;
    return true;
  });
  return best;
}

Ref<IOCLAny> TGelloMax::Evaluate() {
  Ref<IOCLAny> best;
  Walk(AsCollection(operand_->Evaluate()), [&](const Ref<IOCLAny>& e) {
    if (!best || e->Compare(best) > 0) best = e;
    return true;
  });
  return best;
}

Ref<IOCLAny> TGelloReverse::Evaluate() {
  Ref<IOCLCollection> result = GelloCast<IOCLCollection>(resultType_->CreateInstance());
  Walk(AsCollection(operand_->Evaluate()), [&](const Ref<IOCLAny>& e) {
    result->Add(e);
    return true;
  });
  // Swaps the ends of the copy inwards, reading both items before writing either; with an odd
  // count the middle one stays in place.
  for (int32_t j = 0, i = result->Count() - 1; j < i; ++j, --i) {
    Ref<IOCLAny> a = result->GetItem(j), b = result->GetItem(i);
    result->SetItem(j, b);
    result->SetItem(i, a);
  }
  return result;
}

// ---- Membership: the collection first, then the value ----

Ref<IOCLAny> TGelloCount::Evaluate() {
  Ref<IOCLCollection> c = AsCollection(left_->Evaluate());
  Ref<IOCLAny> value = right_->Evaluate();
  int64_t n = 0;
  Walk(c, [&](const Ref<IOCLAny>& e) {
    if (EqualTrue(e, value)) ++n;
    return true;
  });
  return NewOCLInteger(n);
}

Ref<IOCLAny> TGelloIncludes::Evaluate() {
  Ref<IOCLCollection> c = AsCollection(left_->Evaluate());
  Ref<IOCLAny> value = right_->Evaluate();
  Ref<IOCLBoolean> answer = NewBoolean(false);
  Walk(c, [&](const Ref<IOCLAny>& e) {
    if (!EqualTrue(e, value)) return true;
    answer->SetBoolean(true);
    return false;
  });
  return answer;
}

// Looks for each wanted value in the collection and stops at the first one missing. No wanted
// values answers true; a value wanted twice needs to be present only once.
Ref<IOCLAny> TGelloIncludesAll::Evaluate() {
  Ref<IOCLCollection> c = AsCollection(left_->Evaluate());
  Ref<IOCLCollection> values = AsCollection(right_->Evaluate());
  bool answer = true;
  Walk(values, [&](const Ref<IOCLAny>& value) {
    // Reset for each value, so that an empty collection, whose inner walk never runs, counts the
    // value as missing.
    answer = false;
    Walk(c, [&](const Ref<IOCLAny>& e) {
      answer = EqualTrue(e, value);
      return !answer;
    });
    return answer;
  });
  return NewBoolean(answer);
}

Ref<IOCLAny> TGelloIncluding::Evaluate() {
  Ref<IOCLCollection> result = GelloCast<IOCLCollection>(resultType_->CreateInstance());
  Ref<IOCLCollection> c = AsCollection(left_->Evaluate());
  Ref<IOCLAny> value = right_->Evaluate();
  bool found = false;
  Walk(c, [&](const Ref<IOCLAny>& e) {
    result->Add(e);
    if (EqualTrue(value, e)) found = true;
    return true;
  });
  // Only a Set leaves out a value it already has, keeping its own equal element; other kinds get
  // it appended at the end, duplicate or not.
  if (!(resultType_->GetKind() == gkSet && found)) result->Add(value);
  return result;
}

Ref<IOCLAny> TGelloExcluding::Evaluate() {
  Ref<IOCLCollection> result = NewResult<TOCLSequence>(resultType_);
  Ref<IOCLCollection> c = AsCollection(left_->Evaluate());
  Ref<IOCLAny> value = right_->Evaluate();
  Walk(c, [&](const Ref<IOCLAny>& e) {
    // Drops every equal element, not just the first. Equals is asked of the value here, whereas
    // count and includes ask it of the element.
    if (!EqualTrue(value, e)) result->Add(e);
    return true;
  });
  return result;
}

// ---- Set algebra: the result first, then the left and the right operand ----

Ref<IOCLAny> TGelloIntersection::Evaluate() {
  Ref<IOCLCollection> result = NewResult<TOCLSet>(resultType_);
  Ref<IOCLCollection> left = AsCollection(left_->Evaluate());
  Ref<IOCLCollection> right = AsCollection(right_->Evaluate());
  Walk(left, [&](const Ref<IOCLAny>& e) {
    // A Bag on the left may hold an element more than once; the Set once.
    if (right->Includes(e)->IsTrue() && !result->Includes(e)->IsTrue()) result->Add(e);
    return true;
  });
  return result;
}

Ref<IOCLAny> TGelloSetUnion::Evaluate() {
  Ref<IOCLCollection> result = NewResult<TOCLSet>(resultType_);
  Ref<IOCLCollection> left = AsCollection(left_->Evaluate());
  Ref<IOCLCollection> right = AsCollection(right_->Evaluate());
  result->AddAll(left);
  // The check runs against the growing result, so it drops repeats within the right operand as
  // well as elements already taken from the left.
  Walk(right, [&](const Ref<IOCLAny>& e) {
    if (!result->Includes(e)->IsTrue()) result->Add(e);
    return true;
  });
  return result;
}

// No membership test is made, so an element found in both operands is added twice.
Ref<IOCLAny> TGelloBagUnion::Evaluate() {
  Ref<IOCLCollection> result = NewResult<TOCLBag>(resultType_);
  Ref<IOCLCollection> left = AsCollection(left_->Evaluate());
  Ref<IOCLCollection> right = AsCollection(right_->Evaluate());
  result->AddAll(left);
  result->AddAll(right);
  return result;
}

Ref<IOCLAny> TGelloSequenceUnion::Evaluate() {
  Ref<IOCLCollection> result = NewResult<TOCLSequence>(resultType_);
  Ref<IOCLCollection> left = AsCollection(left_->Evaluate());
  Ref<IOCLCollection> right = AsCollection(right_->Evaluate());
  result->AddAll(left);
  result->AddAll(right);
  return result;
}

// ---- Builders ----

Ref<IOCLAny> TGelloCollectionBuilder::Evaluate() {
  const IGelloValueClass* cls = type_->GetClass();
  if (!cls) throw EGelloClassError("Type " + type_->GetName() + " has no value class");
  Ref<IOCLCollection> result = GelloCast<IOCLCollection>(cls->Create());
  result->SetGelloType(type_);
  // A Set keeps the first of equal items: equal values share a hash code,
  // and Equals confirms, as a collection's own membership test does.
  const bool distinct = type_->GetKind() == gkSet;
  // A multimap, because unequal values may share a hash code and each must stay available for
  // comparison.
  std::unordered_multimap<int32_t, Ref<IOCLAny>> held;
  auto add = [&](const Ref<IOCLAny>& v) {
    if (distinct) {
      const int32_t key = v->GetHashCode();
      for (auto [at, end] = held.equal_range(key); at != end; ++at)
        if (EqualTrue(v, at->second)) return;
      held.emplace(key, v);
    }
    result->Add(v);
  };
  for (int32_t i = 0, n = elements_->Count(); i < n; ++i) {
    Ref<IGelloExpression> e = elements_->GetItem(i);
    // A range is recognized by its expression class and its values are added one by one, so a Set
    // of 1..3, 2 and 5 holds 1, 2, 3, 5. Another expression that yields a collection is added as
    // one nested element.
    if (dynamic_cast<TGelloCollectionRange*>(e->Self())) {
      Ref<IOCLCollection> range = AsCollection(e->Evaluate());
      for (int32_t k = 0; k < range->Count(); ++k) add(range->GetItem(k));
    } else {
      add(e->Evaluate());
    }
  }
  return result;
}

Ref<IOCLAny> TGelloCollectionRange::Evaluate() {
  Ref<IOCLCollection> result(new TOCLCollection());
  result->SetGelloType(resultType_);
  const int32_t low = GelloCast<IOCLInteger>(low_->Evaluate())->GetIntegerValue();
  const int32_t high = GelloCast<IOCLInteger>(high_->Evaluate())->GetIntegerValue();
  // Widened to 64 bits because the size of a range between int32_t extremes does not fit in 32.
  // The check comes before any value is made, and a range of exactly the limit passes.
  if (static_cast<int64_t>(high) - low + 1 > kGelloMaxRangeValues)
    throw EGelloException("collection range " + std::to_string(low) + ".." + std::to_string(high) +
                          " has more than " + std::to_string(kGelloMaxRangeValues) + " values");
  // The 64-bit counter can step past a high bound of the largest int32_t, which ends the loop.
  // When low is above high, as in 5..3, the result is empty.
  for (int64_t v = low; v <= high; ++v) result->Add(NewOCLInteger(v));
  return result;
}

}  // namespace qv
