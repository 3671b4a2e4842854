// The typed view of a parsed HL7 v2 message: segment objects and the
// data-type objects inside them read and write single values through the
// message cursor on every access and keep nothing of their own, so two views
// of one position always agree.
//
//   Ref<THL7PID> pid = SegmentObject<THL7PID>(message, 1);
//   pid->GetPatient_Name(0)->GetFamilyName();   // reads PID-5.1
//
// A segment object counts references for itself and its child objects; a
// reference to any part of it (a data-type interface, a list adapter) keeps
// the whole segment alive, and the segment keeps its message alive. The
// message's cache of segment objects holds them weakly.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "hl7/hl7_message.h"
#include "hl7/hl7_object.h"

namespace qv {

class THL7MessageSegment;

// What the rest of the system asks a segment object for (signing a segment
// needs its message and its raw text).
class IHL7SegmentObject : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{12B43A06-C672-4228-8E21-E719A9016C1C}"};
  virtual Ref<IHL7Message> HL7Message() = 0;
  virtual std::string GetFieldText(int32_t Field, int32_t Repetition, int32_t Component, int32_t SubComponent) = 0;
  virtual std::string GetSegmentText() = 0;
};

// Every typed object. Field and repetition are in the cursor's numbering
// (1-based, 0 = first). A data-type object sits either on a whole field or,
// nested, on one component of an enclosing composite: then its component k
// is subcomponent k of that component, and composites inside it flatten into
// further subcomponents of the same component.
class THL7MessageBase : public THL7Object {
 public:
  // Data-type objects: Root must be given.
  explicit THL7MessageBase(THL7MessageSegment* RootSegment);
  ~THL7MessageBase() override;

  int32_t _AddRef() override;
  int32_t _Release() override;

  // Passed on to the children unless this is a segment, and only when the
  // number changes.
  virtual void SetField(int32_t Value);
  virtual void SetRepetition(int32_t Value);
  // Raises: only a segment has an index.
  virtual void SetSegmentIndex(int32_t Value);
  virtual int32_t GetSegmentIndex();
  virtual Ref<IHL7Message> HL7Message();

  int32_t GetField() const { return FField; }
  int32_t GetRepetition() const { return FRepetition; }
  // The component of the enclosing field this object sits on (0: the field).
  int32_t GetComponent() const { return FComponent; }
  THL7MessageSegment* RootObject() const { return FRootObject; }

  // Takes ownership of Child as the part at Slot (its component number in
  // this object) and answers its index among the children.
  int32_t AddChild(THL7MessageBase* Child, int32_t Slot);
  int32_t ChildCount() const { return static_cast<int32_t>(FChildren.size()); }
  THL7MessageBase* Child(int32_t Index) const { return FChildren.at(static_cast<size_t>(Index)).get(); }

  void PositionCursor();
  std::string GetValue(int32_t Component, int32_t SubComponent);
  // An empty Text changes nothing unless the message is Rewritable. A Text
  // equal to what the position holds is not written again, so writing back
  // what was read keeps the stored bytes (escapes and all).
  void SetValue(const std::string& Text, int32_t Component, int32_t SubComponent);
  std::string GetNestedValue(int32_t ParentComponent, int32_t Component, int32_t SubComponent);
  void SetNestedValue(int32_t ParentComponent, const std::string& Text, int32_t Component, int32_t SubComponent);
  int32_t GetRepetitionCount();
  int32_t GetComponentCount();
  int32_t GetFieldCount();
  int32_t GetSubComponentCount(int32_t Component);

  // Own part k (j = 0) or part j of the composite at own part k, wherever
  // this object sits.
  std::string GetPart(int32_t K, int32_t J = 0) { return GetValue(PartComponent(K, J), PartSub(K, J)); }
  void SetPart(const std::string& Text, int32_t K, int32_t J = 0) { SetValue(Text, PartComponent(K, J), PartSub(K, J)); }
  int32_t PartComponent(int32_t K, int32_t J) const { return FComponent == 0 ? K : FComponent; }
  int32_t PartSub(int32_t K, int32_t J) const {
    if (FComponent == 0) return J;
    return FOffset + K + (J > 0 ? J - 1 : 0);
  }

 protected:
  // The segment constructor's form: the segment is its own root.
  struct SegmentTag {};
  THL7MessageBase(SegmentTag, THL7MessageSegment* Self);
  bool IsSegment() const { return FSegmentMode; }
  // AddChild, answering the child as its own class.
  template <class T>
  T* AddPart(T* Child, int32_t Slot) {
    AddChild(Child, Slot);
    return Child;
  }

 private:
  void Nest(int32_t Component, int32_t Offset);

  std::vector<std::unique_ptr<THL7MessageBase>> FChildren;
  int32_t FField = 0;
  bool FSegmentMode = false;
  int32_t FRepetition = 0;
  THL7MessageSegment* FRootObject = nullptr;
  int32_t FComponent = 0;
  int32_t FOffset = 0;  // subcomponents before this object's first part
  int32_t FSlot = 0;    // this object's part number in its parent
};

// A string list view's callbacks and a composite list's (item i is
// repetition i + 1). Delete and swap may be left empty.
template <class I>
struct THL7ListCallbacks {
  std::function<int()> GetCount;
  std::function<Ref<I>(int)> GetItem;
  std::function<void(int)> DeleteItem;
  std::function<void(int, int)> SwapItems;
};
struct THL7StringListCallbacks {
  std::function<int()> GetCount;
  std::function<std::string(int)> GetItem;
  std::function<void(int, const std::string&)> SetItem;
  std::function<void(int)> DeleteItem;
  std::function<void(int, int)> SwapItems;
};

class THL7MessageSegment : public THL7MessageBase, public virtual IHL7SegmentObject, public virtual IHL7PooledSegment {
 public:
  // Starts with one reference, the creator's: adopt it (NewSegment does).
  explicit THL7MessageSegment(const Ref<IHL7Message>& Message);

  int32_t _AddRef() override;
  int32_t _Release() override;
  void SetSegmentIndex(int32_t Value) override;
  int32_t GetSegmentIndex() override { return FSegmentIndex; }
  Ref<IHL7Message> HL7Message() override { return FMessage; }
  // The notice that the object now views another position or message.
  virtual void Changed() {}

  void DeleteRepetition(int32_t Field, int32_t Repetition);
  void SwapRepetitions(int32_t Field, int32_t Repetition1, int32_t Repetition2);
  // Someone besides the creator holds the object.
  bool IsInUse() const override { return GetRefCount() > 1; }
  void SetHL7Message(const Ref<IHL7Message>& Message) override;
  std::string GetFieldText(int32_t Field, int32_t Repetition, int32_t Component, int32_t SubComponent) override;
  std::string GetSegmentText() override;

  // The cursor field of HL7 field N of a segment of that name: one less in
  // the header segments, whose field 1 is the encoding characters.
  static int32_t CursorField(std::string_view SegmentName, int32_t N);

  // Simple field n, read and written at its first component.
  std::string GetFieldValue(int32_t Field);
  void SetFieldValue(int32_t Field, const std::string& Text);
  // Repetition Index + 1 of simple field n.
  std::string GetRepeatValue(int32_t Field, int32_t Index);
  void SetRepeatValue(int32_t Field, int32_t Index, const std::string& Text);
  int32_t RepeatCount(int32_t Field);
  // A Boolean kept as text: "-1" for true, "0" for false; read as a number
  // (non-zero is true) or as "true"/"false" in any case, anything else false.
  bool GetFieldBool(int32_t Field);
  void SetFieldBool(int32_t Field, bool Value);  // writes nothing when the value reads so already

  // The callbacks a list adapter over field n works with; Child is the
  // field's one data-type object, re-aimed at each requested repetition.
  template <class I>
  THL7ListCallbacks<I> CompositeList(int32_t Field, THL7MessageBase* Child) {
    THL7ListCallbacks<I> c;
    c.GetCount = [this, Field] { return RepeatCount(Field); };
    c.GetItem = [Child](int Index) {
      Child->SetRepetition(Index + 1);
      return Ref<I>(dynamic_cast<I*>(Child));
    };
    c.DeleteItem = [this, Field](int Index) { DeleteRepetition(Field, Index + 1); };
    c.SwapItems = [this, Field](int A, int B) { SwapRepetitions(Field, A + 1, B + 1); };
    return c;
  }
  THL7StringListCallbacks StringList(int32_t Field);

 private:
  void CheckRepetition(int32_t Field, int32_t Repetition);

  int32_t FSegmentIndex = 0;
  Ref<IHL7Message> FMessage;
};

// A new segment object of class T over Message, its first reference adopted.
template <class T, class... A>
Ref<T> NewSegment(const Ref<IHL7Message>& Message, A&&... Args) {
  return Ref<T>::Adopt(new T(Message, std::forward<A>(Args)...));
}

namespace detail {
Ref<THL7MessageSegment> CachedSegment(const Ref<IHL7Message>& Message, int32_t Index, std::type_index Class);
void CacheSegment(const Ref<IHL7Message>& Message, const Ref<THL7MessageSegment>& Segment);
}  // namespace detail

// The segment object of class T over segment Index: the one made before
// while anybody still holds it, else a new one that the message's cache
// keeps a weak reference to. Messages other than THL7_Message have no cache
// and get a new object each time.
template <class T>
Ref<T> SegmentObject(const Ref<IHL7Message>& Message, int32_t Index) {
  if (Ref<THL7MessageSegment> found = detail::CachedSegment(Message, Index, typeid(T)))
    return Ref<T>(static_cast<T*>(found.get()));
  Ref<T> made = NewSegment<T>(Message);
  made->SetSegmentIndex(Index);
  detail::CacheSegment(Message, made);
  return made;
}

}  // namespace qv
