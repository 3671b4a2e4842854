// GELLO expressions over collections: the query calls with an iterator
// variable and a body, sortBy, positional access, aggregates, membership,
// set algebra and the builders of collection literals and ranges. Every new
// collection a node makes carries the node's result type.
#pragma once

#include "gello/lang/gello_expression.h"
#include "gello/values/ocl_collection.h"

namespace qv {

class TGelloQueryCall : public TGelloExpression {
 public:
  TGelloQueryCall(Ref<IGelloExpression> source, Ref<IGelloVariable> iterator, Ref<IGelloExpression> body,
                  Ref<IGelloType> resultType)
      : TGelloExpression(std::move(resultType)),
        source_(std::move(source)),
        iterator_(std::move(iterator)),
        body_(std::move(body)) {}

 protected:
  // The body's truth for an element (the iterator variable set first).
  bool BodyIsTrue(const Ref<IOCLAny>& element);
  Ref<IGelloExpression> source_;
  Ref<IGelloVariable> iterator_;
  Ref<IGelloExpression> body_;
};

#define QV_GELLO_QUERY(Name)                   \
  class Name : public TGelloQueryCall {        \
   public:                                     \
    using TGelloQueryCall::TGelloQueryCall;    \
    Ref<IOCLAny> Evaluate() override;          \
  };
QV_GELLO_QUERY(TGelloSelectQuery)
QV_GELLO_QUERY(TGelloRejectQuery)
QV_GELLO_QUERY(TGelloCollectQuery)
QV_GELLO_QUERY(TGelloForAllQuery)
QV_GELLO_QUERY(TGelloExistsQuery)
#undef QV_GELLO_QUERY

// Depth first, each element before its descendants; an element already
// reached is not expanded again, so a structure that leads back ends.
class TGelloFlattenQuery : public TGelloQueryCall {
 public:
  using TGelloQueryCall::TGelloQueryCall;
  Ref<IOCLAny> Evaluate() override;
};

class TGelloIterateQuery : public TGelloQueryCall {
 public:
  TGelloIterateQuery(Ref<IGelloExpression> source, Ref<IGelloVariable> iterator, Ref<IGelloVariable> accumulator,
                     Ref<IGelloExpression> initial, Ref<IGelloExpression> body);
  Ref<IOCLAny> Evaluate() override;

 private:
  Ref<IGelloExpression> initial_;
  Ref<IGelloVariable> accumulator_;
};

class TGelloSortBy : public TGelloExpression {
 public:
  TGelloSortBy(Ref<IGelloExpression> source, Ref<IGelloVariable> iterator, Ref<IGelloExpressionList> keys);
  Ref<IOCLAny> Evaluate() override;

 private:
  int32_t ComparePositions(IOCLCollection& c, int32_t a, int32_t b);
  void QuickSort(IOCLCollection& c, int32_t l, int32_t r);
  Ref<IGelloExpression> source_;
  Ref<IGelloVariable> iterator_;
  Ref<IGelloExpressionList> keys_;
  // While a sort runs: each element's keys, when they can be computed once.
  std::vector<Ref<IOCLAny>> held_;
  std::vector<double> numbers_;  // the same keys when all are plain numbers
};

#define QV_GELLO_ONE(Name)                   \
  class Name : public TGelloOneOp {          \
   public:                                   \
    using TGelloOneOp::TGelloOneOp;          \
    Ref<IOCLAny> Evaluate() override;        \
  };
#define QV_GELLO_TWO(Name)                   \
  class Name : public TGelloTwoOp {          \
   public:                                   \
    using TGelloTwoOp::TGelloTwoOp;          \
    Ref<IOCLAny> Evaluate() override;        \
  };
QV_GELLO_ONE(TGelloCollectionSize)
QV_GELLO_ONE(TGelloFirst)
QV_GELLO_ONE(TGelloLast)
QV_GELLO_ONE(TGelloIsEmpty)
QV_GELLO_ONE(TGelloNotEmpty)
QV_GELLO_ONE(TGelloSum)
QV_GELLO_ONE(TGelloAverage)
QV_GELLO_ONE(TGelloVariance)
QV_GELLO_ONE(TGelloMin)
QV_GELLO_ONE(TGelloMax)
QV_GELLO_ONE(TGelloReverse)
QV_GELLO_TWO(TGelloFirstN)
QV_GELLO_TWO(TGelloLastN)
QV_GELLO_TWO(TGelloElemAt)
QV_GELLO_TWO(TGelloCount)
QV_GELLO_TWO(TGelloIncludes)
// Every element of the right collection is in the left one.
QV_GELLO_TWO(TGelloIncludesAll)
QV_GELLO_TWO(TGelloIncluding)
QV_GELLO_TWO(TGelloExcluding)
QV_GELLO_TWO(TGelloIntersection)
QV_GELLO_TWO(TGelloSetUnion)
QV_GELLO_TWO(TGelloBagUnion)
QV_GELLO_TWO(TGelloSequenceUnion)
#undef QV_GELLO_ONE
#undef QV_GELLO_TWO

class TGelloStDev : public TGelloVariance {
 public:
  using TGelloVariance::TGelloVariance;
  Ref<IOCLAny> Evaluate() override;
};

class TGelloCollectionBuilder : public TGelloExpression {
 public:
  TGelloCollectionBuilder(Ref<IGelloType> type, Ref<IGelloExpressionList> elements)
      : TGelloExpression(type), type_(std::move(type)), elements_(std::move(elements)) {}
  Ref<IOCLAny> Evaluate() override;

 private:
  Ref<IGelloType> type_;
  Ref<IGelloExpressionList> elements_;
};

// The most values one range may make: rules come from outside files, and a
// range makes every value it spans.
constexpr int64_t kGelloMaxRangeValues = 1'000'000;

// low..high inside a collection literal: a plain collection of Integers.
class TGelloCollectionRange : public TGelloExpression {
 public:
  TGelloCollectionRange(Ref<IGelloType> resultType, Ref<IGelloExpression> low, Ref<IGelloExpression> high)
      : TGelloExpression(std::move(resultType)), low_(std::move(low)), high_(std::move(high)) {}
  Ref<IOCLAny> Evaluate() override;

 private:
  Ref<IGelloExpression> low_;
  Ref<IGelloExpression> high_;
};

}  // namespace qv
