/*
 * Turns reads and writes on typed HL7 objects into cursor operations on the message they view.
 * Each access goes through PositionCursor, which aims the message's cursor at the object's
 * segment, repetition and field before a component is chosen. Data-type objects forward reference
 * counting, segment index and message lookup to their root segment, which holds the real ones. The
 * segment adds field, repetition and list access on top, and a weak cache hung on the message lets
 * SegmentObject find live segment objects again.
 */
#include "hl7types/hl7_message_base.h"

#include <stdexcept>

#include "hl7types/hl7_segment_support.h"
#include "platform/text_case.h"
#include "util/exceptions.h"
#include "util/string_utils.h"

namespace qv {

// ---- THL7MessageBase -----------------------------------------------------

THL7MessageBase::THL7MessageBase(THL7MessageSegment* RootSegment) : FRootObject(RootSegment) {
  // A data-type object has no message or reference count of its own, so it is useless without a
  // root.
  if (!RootSegment) throw EAssertionFailed("Assertion failure");
}

// Self is only stored here: the segment around this base is not yet constructed, so nothing may be
// called on it.
THL7MessageBase::THL7MessageBase(SegmentTag, THL7MessageSegment* Self) : FSegmentMode(true), FRootObject(Self) {}

THL7MessageBase::~THL7MessageBase() = default;

int32_t THL7MessageBase::_AddRef() {
  if (!FRootObject) return -1;
  return FRootObject->_AddRef();
}

int32_t THL7MessageBase::_Release() {
  // The root may free this object with itself: touch nothing afterwards.
  if (!FRootObject) return -1;
  return FRootObject->_Release();
}

void THL7MessageBase::SetField(int32_t Value) {
  // Stopping early is sound because AddChild gives a composite's new child the current number, so
  // the two start in step.
  if (Value == FField) return;
  FField = Value;
  // A segment's children each sit on their own field; passing the segment's number on would aim
  // them all at the last field read.
  if (FSegmentMode) return;
  for (auto& child : FChildren) child->SetField(Value);
}

void THL7MessageBase::SetRepetition(int32_t Value) {
  if (Value == FRepetition) return;
  FRepetition = Value;
  if (FSegmentMode) return;
  for (auto& child : FChildren) child->SetRepetition(Value);
}

void THL7MessageBase::SetSegmentIndex(int32_t) {
  throw std::runtime_error("Should only be set on Segment Object");
}

int32_t THL7MessageBase::GetSegmentIndex() {
  if (!FRootObject) throw EAssertionFailed("RootObject is nil in GetSegmentIndex in" + ClassName());
  return FRootObject->GetSegmentIndex();
}

Ref<IHL7Message> THL7MessageBase::HL7Message() {
  if (!FRootObject) throw EAssertionFailed("FRootObject is not assigned in call to HL7Message in " + ClassName());
  return FRootObject->HL7Message();
}

// A child of a composite takes over its field and repetition, while a child of a segment keeps the
// field it already had.
int32_t THL7MessageBase::AddChild(THL7MessageBase* Child, int32_t Slot) {
  // Owned from the first statement, so Child is freed if the check below throws.
  std::unique_ptr<THL7MessageBase> owned(Child);
  if (!FRootObject) throw EAssertionFailed("setting nil root object on " + ClassName());
  owned->FRootObject = FRootObject;
  owned->FSlot = Slot;
  owned->FField = FSegmentMode ? owned->FField : FField;
  owned->FRepetition = FSegmentMode ? owned->FRepetition : FRepetition;
  // In a composite on a whole field, the child at slot 4 gets component 4, offset 0, so its part 2
  // is subcomponent 2 of component 4. A grandchild at slot 3 there gets offset 0 + 3 - 1 = 2, and
  // its part 1 is subcomponent 3.
  if (!FSegmentMode) {
    if (FComponent == 0) owned->Nest(Slot, 0);
    else owned->Nest(FComponent, FOffset + Slot - 1);
  }
  FChildren.push_back(std::move(owned));
  return ChildCount() - 1;
}

// Recomputes the whole subtree, because a composite may have received its own children before it
// was placed in a parent.
void THL7MessageBase::Nest(int32_t Component, int32_t Offset) {
  FComponent = Component;
  FOffset = Offset;
  for (auto& child : FChildren) {
    if (Component == 0) child->Nest(child->FSlot, 0);
    else child->Nest(Component, Offset + child->FSlot - 1);
  }
}

// The cursor is shared by every view of the message, so no position survives from an earlier
// access. Component and subcomponent are left for the caller to set afterwards.
void THL7MessageBase::PositionCursor() {
  Ref<IHL7Message> m = HL7Message();
  m->ResetCursor();
  m->SetSegmentIndex(GetSegmentIndex());
  m->SetRepetition(FRepetition);
  m->SetField(FField);
}

std::string THL7MessageBase::GetValue(int32_t Component, int32_t SubComponent) {
  Ref<IHL7Message> m = HL7Message();
  PositionCursor();
  m->SetComponent(Component);
  m->SetSubComponent(SubComponent);
  std::string text = m->GetText();
  // A segment object serves many fields, so a repetition chosen for one read must not carry over
  // to the next plain field read.
  if (FSegmentMode) SetRepetition(0);
  return text;
}

void THL7MessageBase::SetValue(const std::string& Text, int32_t Component, int32_t SubComponent) {
  Ref<IHL7Message> m = HL7Message();
  if (Text.empty() && !m->GetRewritable()) return;
  PositionCursor();
  m->SetComponent(Component);
  m->SetSubComponent(SubComponent);
  bool same = m->GetText() == Text;
  if (same && m->GetRewritable()) {
    // Writing replaces a deeper structure there: only a plain value is
    // already what writing would make it.
    PositionCursor();
    // Reading a field or component that has deeper parts can give the same text as a plain value.
    // A non-zero count shows such parts, and the write then goes ahead to replace them.
    if (Component == 0) same = m->GetComponentCount() == 0;
    else if (SubComponent == 0) same = m->GetSubComponentCount(FField, FRepetition, Component) == 0;
  }
  if (!same) {
    // Reading moved the cursor's zero levels to 1; start again.
    PositionCursor();
    m->SetComponent(Component);
    m->SetSubComponent(SubComponent);
    m->SetText(Text);
  }
  if (FSegmentMode) SetRepetition(0);
}

// With a parent component, Component becomes the subcomponent and SubComponent is dropped: (3, 2,
// 1) reads component 3, subcomponent 2, whereas (0, 2, 1) reads component 2, subcomponent 1.
std::string THL7MessageBase::GetNestedValue(int32_t ParentComponent, int32_t Component, int32_t SubComponent) {
  if (ParentComponent != 0) return GetValue(ParentComponent, Component);
  return GetValue(Component, SubComponent);
}

void THL7MessageBase::SetNestedValue(int32_t ParentComponent, const std::string& Text, int32_t Component,
                                     int32_t SubComponent) {
  if (ParentComponent != 0) SetValue(Text, ParentComponent, Component);
  else SetValue(Text, Component, SubComponent);
}

int32_t THL7MessageBase::GetRepetitionCount() {
  PositionCursor();
  return HL7Message()->GetRepetitionCount();
}

int32_t THL7MessageBase::GetComponentCount() {
  PositionCursor();
  return HL7Message()->GetComponentCount();
}

int32_t THL7MessageBase::GetFieldCount() {
  PositionCursor();
  return HL7Message()->GetFieldCount();
}

int32_t THL7MessageBase::GetSubComponentCount(int32_t Component) {
  PositionCursor();
  return HL7Message()->GetSubComponentCount(FField, FRepetition, Component);
}

// ---- THL7MessageSegment --------------------------------------------------

THL7MessageSegment::THL7MessageSegment(const Ref<IHL7Message>& Message)
    : THL7MessageBase(SegmentTag{}, this), FMessage(Message) {
  // Counted before any derived constructor runs, so a temporary reference taken and dropped there
  // cannot end the object's life.
  TebInterfacedObject::_AddRef();
}

// Must not fall back to the base version: that forwards to the root, which for a segment is this
// same object, and would recurse without end.
int32_t THL7MessageSegment::_AddRef() { return TebInterfacedObject::_AddRef(); }

int32_t THL7MessageSegment::_Release() { return TebInterfacedObject::_Release(); }

void THL7MessageSegment::SetSegmentIndex(int32_t Value) {
  if (Value == FSegmentIndex) return;
  FSegmentIndex = Value;
  Changed();
}

// A list view's index outside the field's repetitions is the list's index
// error, and nothing changes: the message would assert, do nothing or (for
// repetition 0 of a single value) clear the value, depending on what the
// field holds.
void THL7MessageSegment::CheckRepetition(int32_t Field, int32_t Repetition) {
  // RepeatCount also leaves the segment aimed at Field. The error carries the list's zero-based
  // index, so repetition 3 of a field with two is reported as index 2.
  if (Repetition < 1 || Repetition > RepeatCount(Field)) throw std::out_of_range(ListIndexError(Repetition - 1));
}

void THL7MessageSegment::DeleteRepetition(int32_t Field, int32_t Repetition) {
  CheckRepetition(Field, Repetition);
  PositionCursor();
  FMessage->ClearField(FSegmentIndex, Field, Repetition);
}

void THL7MessageSegment::SwapRepetitions(int32_t Field, int32_t Repetition1, int32_t Repetition2) {
  CheckRepetition(Field, Repetition1);
  CheckRepetition(Field, Repetition2);
  if (Repetition1 == Repetition2) return;  // a single value has no list to exchange in
  PositionCursor();
  FMessage->SwapRepetitions(FSegmentIndex, Field, Repetition1, Repetition2);
}

// Changed is called even for the same message, unlike SetSegmentIndex, which stays silent when the
// number is equal.
void THL7MessageSegment::SetHL7Message(const Ref<IHL7Message>& Message) {
  FMessage = Message;
  Changed();
}

std::string THL7MessageSegment::GetFieldText(int32_t Field, int32_t Repetition, int32_t Component,
                                             int32_t SubComponent) {
  SetField(Field);
  SetRepetition(Repetition);
  return GetValue(Component, SubComponent);
}

std::string THL7MessageSegment::GetSegmentText() { return FMessage->GetSegmentString(FSegmentIndex); }

// MSH-9 becomes cursor field 8, while PID-5 stays 5.
int32_t THL7MessageSegment::CursorField(std::string_view SegmentName, int32_t N) {
  const bool header = SegmentName == "MSH" || SegmentName == "FHS" || SegmentName == "BHS";
  return header ? N - 1 : N;
}

std::string THL7MessageSegment::GetFieldValue(int32_t Field) {
  SetField(Field);
  return GetValue(0, 0);
}

void THL7MessageSegment::SetFieldValue(int32_t Field, const std::string& Text) {
  SetField(Field);
  SetValue(Text, 0, 0);
}

// Index 0 is repetition 1. GetValue puts the segment's repetition back to 0 afterwards.
std::string THL7MessageSegment::GetRepeatValue(int32_t Field, int32_t Index) {
  SetRepetition(Index + 1);
  SetField(Field);
  return GetValue(0, 0);
}

void THL7MessageSegment::SetRepeatValue(int32_t Field, int32_t Index, const std::string& Text) {
  SetRepetition(Index + 1);
  SetField(Field);
  SetValue(Text, 0, 0);
}

int32_t THL7MessageSegment::RepeatCount(int32_t Field) {
  SetField(Field);
  return GetRepetitionCount();
}

// Any number but 0 is true, whole or not ("1.5" too), as is "true" in any case.
bool THL7MessageSegment::GetFieldBool(int32_t Field) {
  const std::string text = GetFieldValue(Field);
  return IsNonZeroNumber(text) || SameText(text, "true");
}

void THL7MessageSegment::SetFieldBool(int32_t Field, bool Value) {
  // Compares truth, not text: setting true over "1" keeps "1", and setting false on an empty field
  // leaves it empty.
  if (Value == GetFieldBool(Field)) return;
  SetFieldValue(Field, Value ? "-1" : "0");
}

// The callbacks capture a plain this and take no reference, so whoever stores them must keep the
// segment alive.
THL7StringListCallbacks THL7MessageSegment::StringList(int32_t Field) {
  THL7StringListCallbacks c;
  c.GetCount = [this, Field] { return RepeatCount(Field); };
  c.GetItem = [this, Field](int Index) { return GetRepeatValue(Field, Index); };
  c.SetItem = [this, Field](int Index, const std::string& Text) { SetRepeatValue(Field, Index, Text); };
  c.DeleteItem = [this, Field](int Index) { DeleteRepetition(Field, Index + 1); };
  c.SwapItems = [this, Field](int A, int B) { SwapRepetitions(Field, A + 1, B + 1); };
  return c;
}

// ---- The message's cache of segment objects ------------------------------

namespace {

// Reference counted so that the message can own it through its segment cache slot.
class THL7SegmentCache : public TebInterfacedObject {
 public:
  // The segment index is not stored, because a segment object can be re-aimed after it was cached;
  // lookups ask the live object instead.
  struct TEntry {
    WeakRef<THL7MessageSegment> segment;
    std::type_index cls;
  };
  std::vector<TEntry> entries;

  // Drops the entries whose objects died.
  void Prune() {
    std::erase_if(entries, [](const TEntry& e) { return e.segment.Expired(); });
  }
};

// Answers null for a message that is not a THL7_Message, and also when there is no cache yet and
// create is false. The plain pointer is valid only while the message keeps its cache.
THL7SegmentCache* CacheOf(const Ref<IHL7Message>& Message, bool create) {
  auto* message = ObjectOf<THL7_Message>(Message);
  if (!message) return nullptr;
  auto* cache = ObjectOf<THL7SegmentCache>(message->GetSegmentCache());
  if (!cache && create) {
    Ref<THL7SegmentCache> fresh = MakeRef<THL7SegmentCache>();
    message->SetSegmentCache(fresh);
    cache = fresh.get();
  }
  return cache;
}

}  // namespace

namespace detail {

Ref<THL7MessageSegment> CachedSegment(const Ref<IHL7Message>& Message, int32_t Index, std::type_index Class) {
  THL7SegmentCache* cache = CacheOf(Message, false);
  if (!cache) return {};
  cache->Prune();
  for (const auto& e : cache->entries) {
    if (e.cls != Class) continue;
    Ref<THL7MessageSegment> s = e.segment.Lock();
    // Index and message are checked on the locked object, since SetSegmentIndex or SetHL7Message
    // may have moved it since it was cached here.
    if (s && s->GetSegmentIndex() == Index && s->HL7Message() == Message) return s;
  }
  return {};
}

void CacheSegment(const Ref<IHL7Message>& Message, const Ref<THL7MessageSegment>& Segment) {
  // The key is the object's dynamic class, which equals the typeid(T) that SegmentObject searches
  // with, as it creates exactly a T.
  if (THL7SegmentCache* cache = CacheOf(Message, true))
    cache->entries.push_back({WeakRef<THL7MessageSegment>(Segment), std::type_index(typeid(*Segment))});
}

}  // namespace detail

}  // namespace qv

namespace qv {

void RegisterClassGroup(std::string_view Guard, std::initializer_list<TClassEntry> Classes) {
  // One registered Guard class stands for the whole group, so a repeated call registers nothing;
  // with an empty Guard the group is registered on every call.
  if (!Guard.empty() && FindClass(Guard)) return;
  for (const TClassEntry& c : Classes) RegisterClass(c.name, c.create);
}

}  // namespace qv
