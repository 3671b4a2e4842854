/*
 * Presents an HL7 message as a list of segment names plus typed segment objects made on demand.
 * The names sit in segmentNames_, whose positions match the segment indexes of the underlying
 * message, so additions go to both. A message map built from those names marks where each MSH-led
 * message starts and ends; in individual-message mode, callers' indexes count from the start of
 * the current one. Segment objects come from per-name pools and are pointed at a message and an
 * index before use. A message component must be set first; public calls then fetch the message
 * through EnsureMessage.
 */
#include "hl7/hl7_msg_translator.h"

#include <algorithm>
#include <stdexcept>

#include "hl7/hl7_copy.h"
#include "hl7/hl7_datetime.h"
#include "hl7/hl7_registrar.h"
#include "platform/class_registry.h"
#include "platform/text_case.h"

namespace qv {

// ---- TebMessageMap -------------------------------------------------------

void TebMessageMap::Clear() {
  entries_.clear();
  // With no current entry, GetStart, GetEnd and SetEnd throw until SetCurrent is called.
  current_ = -1;
}

// An index beyond the end pads the list with default entries. An index of -1 adds none and leaves
// no entry current, which is how a list without an MSH ends up.
void TebMessageMap::SetCurrent(int32_t Index) {
  current_ = Index;
  while (Count() <= Index) entries_.push_back(TEntry{});
}

// Adds the entry without moving the cursor; the caller passes the returned index to SetCurrent.
int32_t TebMessageMap::Append(int32_t Start, int32_t End) {
  entries_.push_back(TEntry{Start, End});
  return Count() - 1;
}

const TebMessageMap::TEntry& TebMessageMap::Current() const {
  if (current_ < 0 || current_ >= Count()) throw std::out_of_range("Invalid message index in TebMessageMap");
  return entries_[static_cast<size_t>(current_)];
}

TebMessageMap::TEntry& TebMessageMap::Current() {
  return const_cast<TEntry&>(static_cast<const TebMessageMap*>(this)->Current());
}

int32_t TebMessageMap::GetStart() const { return Current().start; }
int32_t TebMessageMap::GetEnd() const { return Current().end; }
void TebMessageMap::SetEnd(int32_t End) { Current().end = End; }

// ---- The pool of segment objects -----------------------------------------

Ref<IHL7PooledSegment> TSegmentCache::GetObject(const Ref<IHL7Message>& Message) {
  // The scan resumes where the last call stopped, so reuse goes round the pool. With 3 objects and
  // next_ at 2 it looks at 2, 0 and 1. kScanLimit caps the cost in a large pool: after that many
  // busy objects a new one is made, even if a free one lies further on.
  const size_t count = objects_.size();
  for (size_t looked = 0; looked < count && looked < kScanLimit; ++looked) {
    if (next_ >= count) next_ = 0;
    const Ref<IHL7PooledSegment>& o = objects_[next_++];
    // An object still in use must be passed over, since pointing it at another message would
    // change it under its holder.
    if (o->IsInUse()) continue;
    o->SetHL7Message(Message);
    return o;
  }
  TObject* made = CreateRegisteredObject(className_);
  auto* segment = dynamic_cast<IHL7PooledSegment*>(made);
  if (!segment) {
    // No reference owns the object yet, so it has to be deleted by hand before the throw.
    delete made;
    throw std::runtime_error(className_ + " is not a segment class");
  }
  // A segment object starts with one reference: the cache's.
  Ref<IHL7PooledSegment> held = Ref<IHL7PooledSegment>::Adopt(segment);
  held->SetHL7Message(Message);
  objects_.push_back(held);
  return held;
}

// Keeps one pool per segment name, whatever its case: "pid" and "PID" share the pool of class
// THL7PID. The class is looked up before the pool is added, so an unknown name throws and leaves
// no pool behind.
Ref<IHL7PooledSegment> TSegmentStore::GetSegmentObject(const std::string& Name, const Ref<IHL7Message>& Message) {
  const std::string upper = AsciiUpper(Name);
  auto it = caches_.find(upper);
  if (it == caches_.end()) {
    const std::string className = "THL7" + upper;
    if (!FindClass(className)) throw EClassNotFound(className);
    it = caches_.emplace(upper, std::make_unique<TSegmentCache>(className)).first;
  }
  return it->second->GetObject(Message);
}

// ---- THL7MsgTranslator ---------------------------------------------------

namespace {

// Restores a flag when the scope ends, also by an exception.
class TFlagRestore {
 public:
  // The old value is saved in the initializer list, before the body overwrites the flag.
  TFlagRestore(bool& Flag, bool Value) : flag_(Flag), old_(Flag) { Flag = Value; }
  ~TFlagRestore() { flag_ = old_; }
  TFlagRestore(const TFlagRestore&) = delete;
  TFlagRestore& operator=(const TFlagRestore&) = delete;

 private:
  bool& flag_;
  bool old_;
};

bool IsBatchSegment(const std::string& Name) {
  return Name == "FHS" || Name == "BHS" || Name == "BTS" || Name == "FTS";
}

}  // namespace

// The component may be a THL7Message, which is asked for its message, or may itself implement
// IHL7Message. The result is empty when neither holds.
Ref<IHL7Message> THL7MsgTranslator::TakeMessage() const {
  if (auto* component = dynamic_cast<THL7Message*>(messageComponent_)) return component->GetHL7Message();
  if (auto* message = dynamic_cast<IHL7Message*>(messageComponent_)) return Ref<IHL7Message>(message);
  return {};
}

void THL7MsgTranslator::SetMessageComponent(TObject* Component) {
  message_.reset();
  mapValid_ = false;
  // Cleared before the check, so a rejected component leaves the translator with none rather than
  // with the previous one.
  messageComponent_ = nullptr;
  if (Component && !dynamic_cast<THL7Message*>(Component) && !dynamic_cast<IHL7Message*>(Component))
    RaiseHL7ParameterError("Does not support IHL7Message interface");
  messageComponent_ = Component;
}

void THL7MsgTranslator::EnsureMessage() {
  if (!message_) {
    if (!messageComponent_) RaiseHL7ParameterError("No Message interface in translator");
    message_ = TakeMessage();
    if (!message_) RaiseHL7ParameterError("HL7Message Component Can't provide the interface IHL7Message");
  }
  // The map is built here only in individual-message mode; callers that need it in the other mode
  // build it themselves.
  if (individualMessages_ && !mapValid_) BuildMessageMap();
}

// Finds the messages in one pass over the names. For FHS, BHS, MSH, PID, MSH, PID, BTS, FTS the
// entries are 2 to 3 and 4 to 5: the second MSH ends the first message, BTS ends the second, and
// FTS changes nothing as no message is open.
void THL7MsgTranslator::BuildMessageMap() {
  map_.Clear();
  messageCount_ = 0;
  bool open = false;
  const auto count = static_cast<int32_t>(segmentNames_.size());
  for (int32_t i = 0; i < count; ++i) {
    const std::string& name = segmentNames_[static_cast<size_t>(i)];
    if (name == "MSH") {
      ++messageCount_;
      // Only an open message ends here: one closed by a trailer keeps its end.
      if (open) map_.SetEnd(i - 1);
      map_.SetCurrent(map_.Append(i, -1));
      open = true;
    } else if (open && (name == "BTS" || name == "FTS")) {
      map_.SetEnd(i - 1);
      open = false;
    }
  }
  // A rebuild makes the last message current, or none when there is no MSH. AddSegment relies on
  // this to answer an index within the message being written.
  map_.SetCurrent(map_.Count() - 1);
  // A last message without a trailer still has end -1 and runs to the final segment.
  if (map_.GetCurrent() >= 0 && map_.GetEnd() < 0) map_.SetEnd(count - 1);
  for (int32_t m = 0; m < map_.Count(); ++m)
    if (map_.StartOf(m) < 0) throw EAssertionFailed("Invalid Message start in Translator");
  mapValid_ = true;
}

int32_t THL7MsgTranslator::MessageStart() {
  EnsureMessage();
  return individualMessages_ ? map_.GetStart() : 0;
}

int32_t THL7MsgTranslator::WholeIndex(int32_t Index) { return MessageStart() + Index; }

int THL7MsgTranslator::GetSegmentCount() {
  EnsureMessage();
  // Both ends belong to the message: a start of 2 and an end of 3 make 2 segments.
  if (individualMessages_) return map_.GetEnd() - map_.GetStart() + 1;
  return static_cast<int>(segmentNames_.size());
}

std::string THL7MsgTranslator::GetSegmentName(int Index) {
  const int32_t whole = WholeIndex(Index);
  if (whole < 0 || whole >= static_cast<int32_t>(segmentNames_.size())) throw std::out_of_range(ListIndexError(Index));
  return segmentNames_[static_cast<size_t>(whole)];
}

// Takes an index into the whole list, not into the current message. It passes message_ on, so
// callers run EnsureMessage first.
Ref<IHL7PooledSegment> THL7MsgTranslator::GetSegmentObjectAt(int32_t Whole) {
  if (Whole < 0 || Whole >= static_cast<int32_t>(segmentNames_.size())) throw std::out_of_range(ListIndexError(Whole));
  Ref<IHL7PooledSegment> object = store_.GetSegmentObject(segmentNames_[static_cast<size_t>(Whole)], message_);
  object->SetSegmentIndex(Whole);
  return object;
}

Ref<IInterface> THL7MsgTranslator::GetSegment(int Index) {
  // Must come before the object is fetched, as working out the index also runs EnsureMessage,
  // which fills message_.
  const int32_t whole = WholeIndex(Index);
  return Ref<IInterface>(GetSegmentObjectAt(whole));
}

Ref<IHL7Message> THL7MsgTranslator::GetHL7Message() {
  EnsureMessage();
  return message_;
}

void THL7MsgTranslator::ReadMessage() {
  Clear();
  TFlagRestore off(individualMessages_, false);
  if (!messageComponent_) RaiseHL7Assertion(__FILE__, __LINE__);
  message_ = TakeMessage();
  if (!message_) RaiseHL7ParameterError("HL7Message Component Can't provide the interface IHL7Message");
  const int32_t count = message_->GetSegmentCount();
  segmentNames_.reserve(static_cast<size_t>(count));
  for (int32_t i = 0; i < count; ++i) segmentNames_.push_back(message_->GetSegmentName(i));
  // The map is rebuilt from the new names when next needed.
  mapValid_ = false;
}

void THL7MsgTranslator::Clear() {
  segmentNames_.clear();
  mapValid_ = false;
  map_.Clear();
  // The component itself stays set, so EnsureMessage can take the message from it again.
  message_.reset();
  store_.Clear();
}

void THL7MsgTranslator::CopyTo(THL7Translator& Dest) {
  Dest.Clear();
  EnsureMessage();
  // Runs over the whole list with whole indexes, so batch headers, trailers and all messages are
  // copied even in individual-message mode.
  for (int32_t i = 0; i < static_cast<int32_t>(segmentNames_.size()); ++i) {
    Ref<IInterface> made;
    Dest.AddSegmentFrom(segmentNames_[static_cast<size_t>(i)], Ref<IInterface>(GetSegmentObjectAt(i)), made);
  }
  Dest.Changed();
}

void THL7MsgTranslator::DoNewMessage() {
  if (onNewMessage_) onNewMessage_(this);
}

int THL7MsgTranslator::AddSegment(const std::string& Name) {
  EnsureMessage();
  const std::string name = AsciiUpper(Name);
  // Has to follow EnsureMessage, which could otherwise build the map and mark it valid before the
  // new name is in the list.
  mapValid_ = false;
  const int32_t index = message_->AddSegment(name);
  segmentNames_.push_back(name);
  // The name must already be in the list here: GetSegmentObjectAt looks it up, and the trailers
  // count from the same list.
  if (name == "MSH" || IsBatchSegment(name)) InitHeaderSegment(name, Ref<IInterface>(GetSegmentObjectAt(index)));
  // The answer is relative to the current message: adding PID after FHS, BHS, MSH gives whole
  // index 3, less start 2, so 1. Batch segments belong to no message and answer their whole index.
  if (individualMessages_ && !IsBatchSegment(name)) {
    BuildMessageMap();
    return index - map_.GetStart();
  }
  return index;
}

// Fills the header and trailer fields a new segment needs, from the registrar, the clock and the
// names listed so far. Other segment names are left untouched.
void THL7MsgTranslator::InitHeaderSegment(const std::string& Name, const Ref<IInterface>& Segment) {
  Ref<IHL7Registrar> registrar = GetHL7Registrar();
  const std::string name = AsciiUpper(Name);
  if (name == "MSH") {
    Ref<IMSH> msh = Supports<IMSH>(Segment);
    if (!msh) return;
    msh->SetField_Separator("|");
    msh->SetEncoding_Characters("^~\\&");
    CopyHD(registrar->GetHomeFacilityHD(), msh->GetSending_Facility());
    CopyHD(registrar->GetApplicationHD(), msh->GetSending_Application());
    msh->SetMessage_Control_ID(registrar->NewControlID());
    msh->SetDate_Of_Message(NowAsHL7TS(5, true));
    Ref<IHL7VID> version = msh->GetVersionID();
    version->SetVersionID("2.3.1");
    version->GetInternationalization_Code()->SetIdentifier("AUS");
    version->GetInternationalization_Code()->SetNameOfCodingSystem("ISO");
    version->GetInternational_VersionID()->SetIdentifier("AS4700.2");
    version->GetInternational_VersionID()->SetNameOfCodingSystem("L");
    msh->SetCountry_Code("AUS");
    msh->GetProcessing_ID()->SetProcessingID("P");
  } else if (name == "FHS" || name == "BHS") {
    // The two share their operations; each is filled through its own.
    auto fill = [&](auto header) {
      if (!header) return;
      header->SetField_Separator("|");
      header->SetEncoding_Char("^~\\&");
      // These two take just the universal ID as text, where MSH receives the full facility and
      // application values.
      header->SetSending_Facility(registrar->GetHomeFacilityHD()->GetUniversalID());
      header->SetSending_App(registrar->GetApplicationHD()->GetUniversalID());
      header->SetCreation_Date(NowAsHL7TS(5, true));
    };
    if (name == "FHS") fill(Supports<IFHS>(Segment));
    else fill(Supports<IBHS>(Segment));
  } else if (name == "BTS") {
    // For BHS, MSH, PID, MSH, BTS the count is 2.
    if (Ref<IBTS> bts = Supports<IBTS>(Segment)) bts->SetBatch_Message_Count(std::to_string(CountSinceLast("MSH", {"BHS", "FHS"})));
  } else if (name == "FTS") {
    if (Ref<IFTS> fts = Supports<IFTS>(Segment)) {
      fts->SetFile_Batch_Count(std::to_string(CountSinceLast("BHS", {"FHS"})));
      fts->SetFile_Trailer_Comment(kFileTrailerComment);
    }
  }
}

// The trailers count what their own batch or file holds, as a reader checks
// them: the messages since the last batch or file header, the batches since
// the last file header.
int64_t THL7MsgTranslator::CountSinceLast(std::string_view Counted, std::initializer_list<std::string_view> Headers) const {
  int64_t n = 0;
  // Walks back from the end and stops at the nearest header, so an earlier batch is not counted.
  // With no such header the whole list is counted.
  for (auto it = segmentNames_.rbegin(); it != segmentNames_.rend(); ++it) {
    if (std::find(Headers.begin(), Headers.end(), *it) != Headers.end()) break;
    if (*it == Counted) ++n;
  }
  return n;
}

// Gives the current message in individual-message mode, otherwise the whole list; a list that
// begins with a file header is refused in that second mode. An empty list gives an empty string,
// as last is then -1.
std::string THL7MsgTranslator::GetMessageString() {
  EnsureMessage();
  int32_t first = 0, last = static_cast<int32_t>(segmentNames_.size()) - 1;
  if (individualMessages_) {
    first = map_.GetStart();
    last = map_.GetEnd();
  } else if (!segmentNames_.empty() && SameText(segmentNames_.front(), "FHS")) {
    RaiseHL7Assertion(__FILE__, __LINE__);
  }
  Ref<IHL7SegmentAccess> access = Supports<IHL7SegmentAccess>(message_);
  std::string out;
  out.reserve(4096);
  for (int32_t i = first; i <= last; ++i) {
    // Writing straight into the buffer saves a temporary string per segment; a message without
    // that interface is asked for its text instead.
    if (access) access->WriteSegment(i, out);
    else out += message_->GetSegmentString(i);
    // The carriage return follows the last segment too.
    out += '\r';
  }
  return out;
}

void THL7MsgTranslator::AddSegmentFrom(const std::string& Name, const Ref<IInterface>& Source,
                                       Ref<IInterface>& Segment) {
  EnsureMessage();
  if (!message_) RaiseHL7Assertion(__FILE__, __LINE__);
  mapValid_ = false;
  // Fetched before anything is added, so a name without a registered class throws while the list
  // and the message are still unchanged.
  Ref<IHL7PooledSegment> object = store_.GetSegmentObject(Name, message_);
  // Kept as the message keeps it, so the map finds an "msh" added here.
  segmentNames_.push_back(AsciiUpper(Name));
  const int32_t index = message_->AddSegment(Name);
  object->SetSegmentIndex(index);
  message_->SetSegmentIndex(index);
  // The contents come from the source, so unlike AddSegment no header defaults are filled in.
  if (Ref<IHL7Assign> assign = Supports<IHL7Assign>(object)) assign->HL7Assign(Source);
  Segment = Ref<IInterface>(object);
}

template <class I>
Ref<I> THL7MsgTranslator::TypedSegmentAt(int32_t Whole, const char* Name) {
  // A missing position or a different segment gives an empty reference rather than an exception,
  // so the getters below can probe freely.
  if (Whole < 0 || Whole >= static_cast<int32_t>(segmentNames_.size())) return {};
  if (!SameText(segmentNames_[static_cast<size_t>(Whole)], Name)) return {};
  return Supports<I>(GetSegmentObjectAt(Whole));
}

Ref<IFHS> THL7MsgTranslator::GetFHS() {
  EnsureMessage();
  return TypedSegmentAt<IFHS>(0, "FHS");
}

Ref<IBHS> THL7MsgTranslator::GetBHS() {
  EnsureMessage();
  // Looked for at whole index 1 alone, the place right after a file header.
  return TypedSegmentAt<IBHS>(1, "BHS");
}

Ref<IBTS> THL7MsgTranslator::GetBTS() {
  EnsureMessage();
  const auto count = static_cast<int32_t>(segmentNames_.size());
  if (count < 2) return {};
  // With a file trailer last, the batch trailer is second from the end; without one it is last. In
  // a list of 6 that means index 4, then 5.
  if (Ref<IBTS> bts = TypedSegmentAt<IBTS>(count - 2, "BTS")) return bts;
  return TypedSegmentAt<IBTS>(count - 1, "BTS");
}

Ref<IFTS> THL7MsgTranslator::GetFTS() {
  EnsureMessage();
  return TypedSegmentAt<IFTS>(static_cast<int32_t>(segmentNames_.size()) - 1, "FTS");
}

void THL7MsgTranslator::SwapSegments(int Index1, int Index2) {
  // Converting the indexes also ensures message_ is set before the exchange uses it.
  const int32_t a = WholeIndex(Index1), b = WholeIndex(Index2);
  As<IHL7SegmentAccess>(message_)->ExchangeSegments(a, b);
}

int32_t THL7MsgTranslator::GetMessageCount() {
  EnsureMessage();
  // Needed outside individual-message mode, where EnsureMessage does not build the map.
  if (!mapValid_) BuildMessageMap();
  return messageCount_;
}

int32_t THL7MsgTranslator::GetMessageIndex() {
  EnsureMessage();
  if (!mapValid_) BuildMessageMap();
  return map_.GetCurrent();
}

void THL7MsgTranslator::SetMessageIndex(int32_t Index) {
  // GetMessageCount also brings the map up to date, and the range check keeps SetCurrent from
  // padding it with empty entries.
  if (Index < 0 || Index >= GetMessageCount()) throw std::runtime_error("Invalid Message Index");
  map_.SetCurrent(Index);
}

std::string THL7MsgTranslator::GetMessageText(int32_t Index) {
  // Switched on first, so that EnsureMessage builds the map and GetMessageString returns one
  // message, even from a list that starts with FHS.
  TFlagRestore on(individualMessages_, true);
  EnsureMessage();
  const int32_t previous = map_.GetCurrent();
  try {
    SetMessageIndex(Index);
    std::string text = GetMessageString();
    map_.SetCurrent(previous);
    return text;
  } catch (...) {
    // The caller's current message is put back on failure as well, for instance when Index is out
    // of range.
    map_.SetCurrent(previous);
    throw;
  }
}

}  // namespace qv
