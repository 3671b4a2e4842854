// GELLO collections: Sequence, Bag, Set, the Null value and the
// ObservationSequence, over one element store that keeps each element with
// its hash code in insertion order.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "gello/values/gello_value.h"

namespace qv {

// Forward declarations are enough because this header only names these types inside Ref; code that
// calls their methods needs the full definitions.
class IOCLIterator;
class IOCLBidirectionalIterator;
class IOCLInteger;

// Elements with their hash codes as keys, in insertion order. It never
// sorts, merges or refuses duplicates.
class TOCLInterfaceMap {
 public:
  int32_t Count() const { return static_cast<int32_t>(values_.size()); }
  void Add(int32_t key, const Ref<IOCLAny>& value);
  void Insert(int32_t index, int32_t key, const Ref<IOCLAny>& value);
  void Delete(int32_t index);
  void Exchange(int32_t a, int32_t b);
  void Clear();
  // Neither accessor checks the index, so callers stay below Count. Value returns a reference into
  // the vector, which is good only until the store next changes.
  int32_t Key(int32_t index) const { return keys_[static_cast<size_t>(index)]; }
  const Ref<IOCLAny>& Value(int32_t index) const { return values_[static_cast<size_t>(index)]; }
  void Set(int32_t index, int32_t key, const Ref<IOCLAny>& value);

 private:
  // The two vectors run in parallel: keys_[i] is the hash code of values_[i] as it was when
  // stored. Every change must touch both at the same position.
  std::vector<int32_t> keys_;
  std::vector<Ref<IOCLAny>> values_;
};

// The inheritance is virtual so that a class reaching this interface by several paths, such as
// TOCLObservationList, still has a single IOCLCollection part.
class IOCLCollection : public virtual IOCLAny {
 public:
  static constexpr TGUID IID{"{3EFF053C-E41C-4656-AC9C-7FC300B42451}"};
  virtual Ref<IOCLBoolean> AllowsDuplicates() = 0;
  // Appends the elements of the other collection to this one; the other is only read.
  virtual void AddAll(const Ref<IOCLCollection>& other) = 0;
  virtual Ref<IOCLBidirectionalIterator> CreateBidirectionalIterator(const Ref<IOCLBoolean>& option) = 0;
  virtual Ref<IOCLInteger> Size() = 0;
  virtual void Clear() = 0;
  // A key match confirmed by the values' equality.
  virtual Ref<IOCLBoolean> Includes(const Ref<IOCLAny>& value) = 0;
  virtual int32_t Count() = 0;
  virtual void Exchange(int32_t index1, int32_t index2) = 0;
  // Any position outside answers the shared Null.
  virtual Ref<IOCLAny> GetItem(int32_t index) = 0;
  // The value must not be an empty Ref.
  virtual void Add(const Ref<IOCLAny>& value) = 0;
  virtual Ref<IOCLBoolean> IsEmpty() = 0;
  virtual Ref<IOCLBoolean> IsOrdered() = 0;
  virtual Ref<IOCLIterator> CreateIterator(const Ref<IOCLBoolean>& option) = 0;
  // Takes away one matching element at most; an absent value is not an error.
  virtual void Remove(const Ref<IOCLAny>& value) = 0;
  virtual Ref<IOCLIterator> GetIterator() = 0;
  // Replaces an existing element and never extends the collection; a position outside raises an
  // error.
  virtual void SetItem(int32_t index, const Ref<IOCLAny>& value) = 0;
  virtual Ref<IOCLBoolean> Sort() = 0;
};

class IOCLBag : public virtual IOCLCollection {
 public:
  static constexpr TGUID IID{"{D7A42F94-EB8B-4120-BA0C-E281535D4310}"};
  virtual Ref<IOCLInteger> OccurencesOf(const Ref<IOCLAny>& value) = 0;
};

// Adds no operations; it gives sets an interface identifier of their own to be asked for.
class IOCLSet : public virtual IOCLCollection {
 public:
  static constexpr TGUID IID{"{705DA4BD-5CEB-428C-90AD-31CDCFD12732}"};
};

// Joins the sequence and collection interfaces, and adds access that returns elements already cast
// to IOCLObservation.
class IOCLObservationSequence : public virtual IOCLSequence, public virtual IOCLCollection {
 public:
  static constexpr TGUID IID{"{CB77A7EC-A2C7-4B87-8E76-FBC4936A7112}"};
  virtual Ref<IOCLObservation> ObservationAt(int32_t index) = 0;
  virtual void RemoveObservation(const Ref<IOCLAny>& value) = 0;
  virtual Ref<IOCLObservation> RetrieveObservationAt(const Ref<IOCLInteger>& index) = 0;
  virtual Ref<IOCLObservation> RetrieveFirstObservation() = 0;
  virtual Ref<IOCLObservation> RetrieveLastObservation() = 0;
  virtual void SetObservationAt(int32_t index, const Ref<IOCLAny>& value) = 0;
};

class TOCLCollection : public TOCLAny, public virtual IOCLCollection {
 public:
  std::string GetTypeName() override { return "Collection"; }
  // May be empty here. ReadFromXML then throws, because it needs the type to learn the element
  // type; the kinds avoid this by falling back to their registered type.
  Ref<IGelloType> GetGelloType() override { return type_; }
  void SetGelloType(const Ref<IGelloType>& type) override { type_ = type; }
  std::string AsString() override;
  void ReadFromXML(TXMLNode* element) override;
  void WriteToXML(TXMLNode* element) override;
  void WriteJSON(TJSONEncoder& encoder, const std::string& name) override;
  // A collection equals only itself.
  Ref<IOCLBoolean> Equals(const Ref<IOCLAny>& other) override;
  IOCLCollection* AsCollectionValue() override { return this; }

  // A plain collection is only a holder; the kinds answer this.
  Ref<IOCLBoolean> AllowsDuplicates() override;
  void AddAll(const Ref<IOCLCollection>& other) override;
  Ref<IOCLBidirectionalIterator> CreateBidirectionalIterator(const Ref<IOCLBoolean>& option) override;
  Ref<IOCLInteger> Size() override;
  // Drops the elements but keeps the type set by SetGelloType.
  void Clear() override { items_.Clear(); }
  Ref<IOCLBoolean> Includes(const Ref<IOCLAny>& value) override;
  int32_t Count() override { return items_.Count(); }
  void Exchange(int32_t index1, int32_t index2) override;
  Ref<IOCLAny> GetItem(int32_t index) override;
  void Add(const Ref<IOCLAny>& value) override;
  Ref<IOCLBoolean> IsEmpty() override;
  Ref<IOCLBoolean> IsOrdered() override;
  Ref<IOCLIterator> CreateIterator(const Ref<IOCLBoolean>& option) override;
  void Remove(const Ref<IOCLAny>& value) override;
  Ref<IOCLIterator> GetIterator() override;
  void SetItem(int32_t index, const Ref<IOCLAny>& value) override;
  Ref<IOCLBoolean> Sort() override;

  // Both bounds are inclusive and must be valid positions; Sort calls it only for two or more
  // elements.
  void QuickSort(int32_t l, int32_t r);
  // Inserts before a position (at Count it appends).
  void InsertItem(int32_t index, const Ref<IOCLAny>& value);
  // Raises an error for a position outside 0 to Count - 1.
  void DeleteItem(int32_t index);
  // The first position holding a value equal to Value (key and equality), or -1.
  int32_t IndexOfValue(const Ref<IOCLAny>& value, int32_t from = 0);

  // The collection methods every kind declares; the element type becomes Any.
  static void RegisterCollectionMethods(const Ref<IGelloType>& type);

 protected:
  TOCLInterfaceMap items_;
  // Empty until SetGelloType is called; it lets one instance carry a more specific type than its
  // kind.
  Ref<IGelloType> type_;
};

class TOCLSequence : public TOCLCollection, public virtual IOCLSequence {
 public:
  static const IGelloValueClass& Class();
  static Ref<IGelloType> RegisterType(const Ref<IGelloRegistry>& registry);
  std::string GetTypeName() override { return "Sequence"; }
  // The type given to this instance wins over the general one from startup.
  Ref<IGelloType> GetGelloType() override { return type_ ? type_ : GelloSequenceType; }
  Ref<IOCLBoolean> AllowsDuplicates() override;
  Ref<IOCLBoolean> IsOrdered() override;

  // The qualified name is needed: a plain Count() here would call itself without end.
  int Count() override { return TOCLCollection::Count(); }
  void AddElement(const Ref<IOCLAny>& value) override { Add(value); }
  Ref<IOCLAny> Element(int index) override { return GetItem(index); }
  void AppendAll(const Ref<IOCLCollection>& other) override { AddAll(other); }
  void InsertAt(const Ref<IOCLAny>& value, const Ref<IOCLInteger>& index) override;
  // Also works on an empty sequence, where 0 equals Count and the insertion appends.
  void Prepend(const Ref<IOCLAny>& value) override { InsertItem(0, value); }
  void Append(const Ref<IOCLAny>& value) override { Add(value); }
  void DeleteAt(const Ref<IOCLInteger>& index) override;
  void DeleteFirst() override { DeleteItem(0); }
  // On an empty sequence this passes -1 and DeleteItem raises an error, as DeleteFirst does with
  // 0.
  void DeleteLast() override { DeleteItem(Count() - 1); }
  void SetAt(const Ref<IOCLAny>& value, const Ref<IOCLInteger>& index) override;
  Ref<IOCLAny> At(const Ref<IOCLInteger>& index) override;
  Ref<IOCLAny> First() override { return GetItem(0); }
  // On an empty sequence this asks for position -1, which GetItem answers with the shared Null.
  Ref<IOCLAny> Last() override { return GetItem(Count() - 1); }
};

class TOCLBag : public TOCLCollection, public virtual IOCLBag {
 public:
  static const IGelloValueClass& Class();
  static Ref<IGelloType> RegisterType(const Ref<IGelloRegistry>& registry);
  std::string GetTypeName() override { return "Bag"; }
  Ref<IGelloType> GetGelloType() override { return type_ ? type_ : GelloBagType; }
  Ref<IOCLBoolean> AllowsDuplicates() override;
  // Answers False although the store keeps insertion order; callers should not rely on positions
  // in a bag.
  Ref<IOCLBoolean> IsOrdered() override;
  // Counts matches by the same key and equality test as Includes, so an absent value gives 0.
  Ref<IOCLInteger> OccurencesOf(const Ref<IOCLAny>& value) override;
};

class TOCLSet : public TOCLCollection, public virtual IOCLSet {
 public:
  static const IGelloValueClass& Class();
  static Ref<IGelloType> RegisterType(const Ref<IGelloRegistry>& registry);
  std::string GetTypeName() override { return "Set"; }
  Ref<IGelloType> GetGelloType() override { return type_ ? type_ : GelloSetType; }
  Ref<IOCLBoolean> AllowsDuplicates() override;
  Ref<IOCLBoolean> IsOrdered() override;
};

// The GELLO null value: no elements, and none can be added (the one shared
// instance stands for every missing value).
class TOCLNull : public TOCLSequence {
 public:
  std::string AsString() override { return "<undefined>"; }
  std::string GetTypeName() override { return "Undefined"; }
  Ref<IGelloType> GetGelloType() override { return GelloAnyType; }
  // Tells this value from a real empty sequence, which also has no elements.
  bool IsNull() override { return true; }
  // Overriding Add also stops the inherited operations that are built on it, such as Append and
  // AddElement.
  void Add(const Ref<IOCLAny>& value) override;
  void InsertAt(const Ref<IOCLAny>& value, const Ref<IOCLInteger>& index) override;
  void Prepend(const Ref<IOCLAny>& value) override;
};

class TOCLObservationList : public TOCLSequence, public virtual IOCLObservationSequence {
 public:
  static const IGelloValueClass& Class();
  static Ref<IGelloType> RegisterType(const Ref<IGelloRegistry>& registry);
  std::string GetTypeName() override { return "ObservationSequence"; }
  // Does not look at type_, so SetGelloType does not change the type an observation list reports.
  Ref<IGelloType> GetGelloType() override { return GelloObservationSequenceType; }

  Ref<IOCLObservation> ObservationAt(int32_t index) override;
  void RemoveObservation(const Ref<IOCLAny>& value) override { Remove(value); }
  Ref<IOCLObservation> RetrieveObservationAt(const Ref<IOCLInteger>& index) override;
  Ref<IOCLObservation> RetrieveFirstObservation() override;
  Ref<IOCLObservation> RetrieveLastObservation() override;
  // Stores the value without testing that it is an observation; the cast happens when the element
  // is retrieved.
  void SetObservationAt(int32_t index, const Ref<IOCLAny>& value) override { SetItem(index, value); }
};

Ref<TOCLSequence> NewOCLSequenceValue();

}  // namespace qv
