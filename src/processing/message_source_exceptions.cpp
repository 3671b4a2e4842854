/*
 * Holds the rules as ZME segments of one in-memory message, behind an MSH at index 0, and writes
 * each change through to the settings section under the source HD's text. Callers reach the shared
 * object through GetMessageSourceExceptions, which creates it, loads it and only then publishes
 * it. Public operations that touch the rules take FLock first and the settings lock second, and
 * new code must keep that order to avoid a deadlock. The lock is recursive, so one operation may
 * call another.
 */
#include "processing/message_source_exceptions.h"

#include <filesystem>

#include "framework/registrar.h"
#include "hl7/hl7_copy.h"
#include "hl7/hl7_datetime.h"
#include "hl7/hl7_dt_decoder.h"
#include "hl7/hl7_object.h"
#include "platform/text_case.h"
#include "util/exceptions.h"
#include "util/string_utils.h"

namespace qv {

namespace fs = std::filesystem;

namespace {

// ZME-2 as the multi-user check reads it.
int32_t UpdateNumber(const Ref<IZME>& Rule) { return StrToIntSafe(Rule->GetUpdate_No(), 1); }

std::string KeyOf(const Ref<IZME>& Rule) { return HDToText(Rule->GetSource_ID()); }

// A stored value becomes one ZME segment only when it is one: anything else
// (another segment, several of them) would change the message around it.
bool IsRuleText(const std::string& Text) {
  // Accepts "ZME" and "ZME|1", but refuses "ZMEX|1" because the name runs on, and "ZME|1" followed
  // by a line break and more text.
  return (Text == "ZME" || Text.rfind("ZME|", 0) == 0) && Text.find_first_of("\r\n") == std::string::npos;
}

}  // namespace

TMessageSourceExceptions::TMessageSourceExceptions(Ref<IFramework> Framework) : FFramework(std::move(Framework)) {
  FRules.GetHL7Message().SetRewritable(true);
  // This MSH takes segment index 0, which is why every loop over the rules starts at 1 and the
  // rule count is one less than the segment count.
  FRules.AddMSH()->GetMessage_Type()->SetMessageType("ZME");
}

// Answers the live segment, not a copy, so edits change the held rule. The caller must hold FLock,
// and must fetch the segment again after a deletion has shifted the indexes.
Ref<IZME> TMessageSourceExceptions::RuleAt(int32_t Index) { return As<IZME>(FRules.GetHL7Decoder().GetSegment(Index)); }

int32_t TMessageSourceExceptions::GetRuleCount() {
  std::lock_guard<std::recursive_mutex> g(FLock);
  return FRules.GetHL7Decoder().GetSegmentCount() - 1;
}

int32_t TMessageSourceExceptions::IndexOfKey(const std::string& Key) {
  for (int32_t i = 1, n = FRules.GetHL7Decoder().GetSegmentCount(); i < n; ++i)
    if (SameText(KeyOf(RuleAt(i)), Key)) return i;
  return -1;
}

int32_t TMessageSourceExceptions::SlotFor(const Ref<IHL7HD>& SourceHD) {
  // The store holds one rule per source key; so does memory, so that a rule
  // found now is the rule found after the next start.
  const int32_t index = IndexOfKey(HDToText(SourceHD));
  if (index >= 0) {
    // Blanks the old rule in place, so fields the caller does not set cannot keep values from the
    // rule being replaced.
    FRules.GetHL7Message().SetSegmentText(index, "ZME|");
    return index;
  }
  return FRules.GetHL7Decoder().AddSegment("ZME");
}

// Takes both key and value from the segment itself, so the source HD and all other fields must be
// set before the call. The caller holds FLock.
void TMessageSourceExceptions::Store(int32_t Index) {
  const std::string key = KeyOf(RuleAt(Index));
  const std::string value = FRules.GetHL7Message().GetSegmentText(Index);
  Ref<ISync> sync = FFramework->GetSync();
  TebWriteLock<ISync> lock(*sync);
  FFramework->GetGlobalStorage()->WriteString(kSection, key, value);
}

void TMessageSourceExceptions::AddRule(const Ref<IHL7HD>& SourceHD, const Ref<IHL7HD>& TargetHD,
                                       const std::string& Comment) {
  std::lock_guard<std::recursive_mutex> g(FLock);
  const int32_t index = SlotFor(SourceHD);
  Ref<IZME> rule = RuleAt(index);
  rule->SetSource_ID(SourceHD);
  rule->SetTarget_ID(TargetHD);
  rule->SetUpdate_date(NowAsHL7TS(5, true));
  rule->SetComment(Comment);
  Store(index);
}

void TMessageSourceExceptions::AddRuleFrom(const Ref<IZME>& Rule) {
  std::lock_guard<std::recursive_mutex> g(FLock);
  const int32_t index = SlotFor(Rule->GetSource_ID());
  CopyZME(Rule, RuleAt(index));
  Store(index);
}

void TMessageSourceExceptions::DeleteRule(const Ref<IHL7HD>& SourceHD) {
  std::lock_guard<std::recursive_mutex> g(FLock);
  const std::string key = HDToText(SourceHD);
  for (int32_t i = 1, n = FRules.GetHL7Decoder().GetSegmentCount(); i < n; ++i) {
    if (KeyOf(RuleAt(i)) != key) continue;
    {
      Ref<ISync> sync = FFramework->GetSync();
      TebWriteLock<ISync> lock(*sync);
      // The store goes first: if this throws, the rule is still in memory as well.
      FFramework->GetGlobalStorage()->DeleteKey(kSection, key);
    }
    FRules.GetHL7Message().DeleteSegment(i);
    // The segment was removed from the message text, so the decoder has to read it again before
    // its indexes and count are used. The loop's old bound no longer holds, hence the return right
    // after.
    FRules.GetHL7Decoder().ReadMessage();
    return;
  }
}

Ref<IZME> TMessageSourceExceptions::FindRule(const Ref<IHL7HD>& SourceHD) {
  if (!SourceHD) throw EAssertionFailed("TMessageSourceExceptions.Rule SourceHD is nil");
  std::lock_guard<std::recursive_mutex> g(FLock);
  for (int32_t i = 1, n = FRules.GetHL7Decoder().GetSegmentCount(); i < n; ++i) {
    Ref<IZME> rule = RuleAt(i);
    // A copy: the caller reads it outside the lock, and its edits reach the
    // store only through UpdateRule.
    if (IsSameHD(rule->GetSource_ID(), SourceHD)) return As<IZME>(THL7ComboBase::NewSegment("ZME", rule));
  }
  return {};
}

// Tests for nil before the call because FindRule raises on it; a nil source therefore answers
// false.
bool TMessageSourceExceptions::HasRule(const Ref<IHL7HD>& SourceHD) { return SourceHD && FindRule(SourceHD); }

int32_t TMessageSourceExceptions::AppendToTranslator(THL7Translator& Translator) {
  std::lock_guard<std::recursive_mutex> g(FLock);
  for (int32_t i = 1, n = FRules.GetHL7Decoder().GetSegmentCount(); i < n; ++i) {
    Ref<IInterface> made;
    Translator.AddSegmentFrom("ZME", RuleAt(i), made);
  }
  return 0;
}

void TMessageSourceExceptions::UpdateRule(const Ref<IZME>& Rule) {
  std::lock_guard<std::recursive_mutex> g(FLock);
  const int32_t number = UpdateNumber(Rule);
  const std::string id = Rule->GetInstance_ID();
  for (int32_t i = 1, n = FRules.GetHL7Decoder().GetSegmentCount(); i < n; ++i) {
    Ref<IZME> stored = RuleAt(i);
    if (!SameText(stored->GetInstance_ID(), id)) continue;
    // Checked before anything is changed, so a conflict leaves both memory and store as they were.
    if (UpdateNumber(stored) != number) RaiseHL7ParameterError("Multiuser conflict");
    const std::string oldKey = KeyOf(stored);
    const std::string newKey = HDToText(Rule->GetSource_ID());
    // Another rule of the new source would be overwritten in the store:
    // memory drops it too.
    int32_t index = i;
    // Runs from the end down, so a deletion moves only segments already visited. With rules at 1,
    // 2 and 3, moving rule 3 to the source of rule 1 deletes segment 1 and lowers the index from 3
    // to 2.
    for (int32_t j = FRules.GetHL7Decoder().GetSegmentCount() - 1; j >= 1; --j) {
      if (j == index || !SameText(KeyOf(RuleAt(j)), newKey)) continue;
      FRules.GetHL7Message().DeleteSegment(j);
      FRules.GetHL7Decoder().ReadMessage();
      if (j < index) --index;
    }
    // Fetched again because the deletions above may have moved the rule and made the decoder read
    // the message anew.
    stored = RuleAt(index);
    CopyZME(Rule, stored);
    if (!SameText(oldKey, newKey)) {
      // A stale key would bring the old rule back at the next start.
      Ref<ISync> sync = FFramework->GetSync();
      TebWriteLock<ISync> lock(*sync);
      FFramework->GetGlobalStorage()->DeleteKey(kSection, oldKey);
    }
    Store(index);
    return;
  }
  RaiseHL7ParameterError("Message Source Exception Rule not found");
}

void TMessageSourceExceptions::ImportFile() {
  const fs::path file = fs::path(FFramework->GetMainDirectory()) / kImportFile;
  std::error_code ec;
  // With the error code overload a missing or unreachable file is no exception, just nothing to
  // import.
  if (!fs::is_regular_file(file, ec)) return;
  try {
    THL7ComboBase old;
    old.LoadFromFile(file);
    THL7MsgTranslator& t = old.GetHL7Decoder();
    Ref<ISync> sync = FFramework->GetSync();
    // Held for the whole import, and released before Load takes its read lock.
    TebWriteLock<ISync> lock(*sync);
    Ref<IebGlobalStorage> storage = FFramework->GetGlobalStorage();
    for (int32_t i = 0, n = t.GetSegmentCount(); i < n; ++i) {
      if (!SameText(t.GetSegmentName(i), "ZME")) continue;
      const std::string value = old.GetHL7Message().GetSegmentText(i);
      // The key comes from the rule's own source, so an imported rule replaces a stored one with
      // the same key, and the last of several in the file wins.
      if (IsRuleText(value)) storage->WriteString(kSection, KeyOf(As<IZME>(t.GetSegment(i))), value);
    }
  } catch (const std::exception& e) {
    // The file stays for another try; the stored rules still load.
    FFramework->GetLog()->LogException(e);
    return;
  }
  // Reached only when the import went through, so that the next Load does not import the file
  // again. A failed rename is ignored; the file is then imported once more and writes the same
  // keys.
  fs::rename(file, fs::path(file.string() + ".imported"), ec);
}

void TMessageSourceExceptions::Load() {
  std::lock_guard<std::recursive_mutex> g(FLock);
  // Comes before the section is read, so imported rules are loaded along with the others.
  ImportFile();
  FRules.GetHL7Message().SetRewritable(true);
  // Copied out under the read lock; the segments are built after it is released.
  std::vector<std::string> keys, values;
  {
    Ref<ISync> sync = FFramework->GetSync();
    TebReadLock<ISync> lock(*sync);
    Ref<IebGlobalStorage> storage = FFramework->GetGlobalStorage();
    // By key, not by "key=value" lines: an HD text may hold "=".
    storage->ReadSection(kSection, keys);
    for (const std::string& key : keys) values.push_back(storage->ReadString(kSection, key, ""));
  }
  THL7Message& message = FRules.GetHL7Message();
  for (const std::string& value : values) {
    if (!IsRuleText(value)) {
      FFramework->GetLog()->LogMessage(2, "Message source exception rule skipped", value.substr(0, 200));
      continue;
    }
    // Appends without clearing what is held, so a second Load on the same object would hold the
    // stored rules twice.
    message.SetSegmentText(message.AddSegment("ZME"), value == "ZME" ? "ZME|" : value);
  }
  // One read after the loop makes all the added segments visible to the decoder.
  FRules.GetHL7Decoder().ReadMessage();
}

namespace {

std::atomic<int32_t> g_creationLock{clFree};
// Guards just the pointer, while the creation lock is held through the slow load. Callers that
// find a finished store never wait for the creation lock.
std::mutex g_storeLock;
Ref<IMessageSourceExceptions> g_store;

Ref<IMessageSourceExceptions> CurrentStore() {
  std::lock_guard<std::mutex> g(g_storeLock);
  return g_store;
}

}  // namespace

Ref<IMessageSourceExceptions> GetMessageSourceExceptions() {
  if (Ref<IMessageSourceExceptions> store = CurrentStore()) return store;
  TCreationLockGuard creation(g_creationLock);
  // Another thread may have finished the store while this one waited for the creation lock.
  if (Ref<IMessageSourceExceptions> store = CurrentStore()) return store;
  Ref<TMessageSourceExceptions> store = MakeRef<TMessageSourceExceptions>(GetFramework());
  // Loaded before it is published, so no other thread sees a partly filled store; if this throws,
  // the pointer stays empty and a later call starts over.
  store->Load();
  std::lock_guard<std::mutex> g(g_storeLock);
  g_store = Ref<IMessageSourceExceptions>(store.get());
  return g_store;
}

}  // namespace qv
