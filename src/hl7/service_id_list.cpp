/*
 * Holds a map from upper-case codes to item lists, read from and written to a settings section as
 * "key=value" lines. Parse fills FEntries, and RebuildIndex then derives FOrder and FIndex from
 * it, so a change to FEntries needs a rebuild before the lookups are right again. Expansion walks
 * from an entry down through the entries it names, while the Resolve and Find methods go from an
 * item back to its entries through FIndex. The client variant exchanges the same text with a
 * process-wide connection that a mutex guards.
 */
#include "hl7/service_id_list.h"

#include <mutex>
#include <stdexcept>

#include "framework/framework.h"
#include "hl7/comma_text.h"
#include "platform/sys_exceptions.h"
#include "platform/text_case.h"
#include "util/exception_factory.h"
#include "util/exceptions.h"
#include "util/string_utils.h"

namespace qv {

namespace {

constexpr const char* kNoSection = "You must specify a section to load/save to";

// Splits at line feeds, takes one carriage return off each end and drops blank lines: "A\r\n\nB"
// gives "A" and "B". The last line needs no terminator.
std::vector<std::string> Lines(const std::string& Text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < Text.size()) {
    size_t end = Text.find('\n', start);
    if (end == std::string::npos) end = Text.size();
    std::string line = Text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty()) lines.push_back(std::move(line));
    start = end + 1;
  }
  return lines;
}

// A function-local static is built on first use, so a caller running during static initialisation
// finds it ready.
std::mutex& ConnectionLock() {
  static std::mutex m;
  return m;
}
Ref<IServiceIDConnection>& ConnectionSlot() {
  static Ref<IServiceIDConnection> c;
  return c;
}
// Hands out its own reference, so the lock is free again before the server is called and a swap
// meanwhile cannot take the connection away from that call.
Ref<IServiceIDConnection> Connection() {
  std::lock_guard g(ConnectionLock());
  if (!ConnectionSlot()) throw std::runtime_error("No connection to the messaging server");
  return ConnectionSlot();
}

}  // namespace

TServiceIDList::TServiceIDList(std::string Section) : FSection(std::move(Section)) {}

TServiceIDList::~TServiceIDList() { Clear(); }

void TServiceIDList::Clear() {
  FEntries.clear();
  FOrder.clear();
  FIndex.clear();
  FVisited.clear();
  FLines.clear();
}

// A second Load without Clear would fail on the first code already held;
// loading means the stored list, so the held one goes first.
void TServiceIDList::Load() { Reload(); }

// The text is read before Clear, so a failed read leaves the held list as it was. Reload is not
// virtual: on a TServiceIDClient it reads the local section and does not ask the server.
void TServiceIDList::Reload() {
  const std::string text = ReadStorage();
  Clear();
  Parse(text);
}

void TServiceIDList::Save() { WriteStorage(Serialize()); }

std::string TServiceIDList::ReadStorage() {
  Assert(!FSection.empty(), kNoSection);
  Ref<IFramework> framework = GetFramework();
  Ref<IebStore> store = framework->GetStore();
  // Held until the method returns, so the key names and their values come from one state of the
  // store.
  TebReadLock<IebStore> lock(*store);
  Ref<IebGlobalStorage> storage = framework->GetGlobalStorage();
  std::vector<std::string> keys;
  storage->ReadSection(FSection, keys);
  std::string text;
  // The key itself carries "code|display", so key "LAB|Laboratory" with value "A,B" becomes the
  // line "LAB|Laboratory=A,B".
  for (const std::string& key : keys) text += key + "=" + storage->ReadString(FSection, key, "") + "\n";
  return text;
}

void TServiceIDList::WriteStorage(const std::string& Text) {
  Assert(!FSection.empty(), kNoSection);
  Ref<IFramework> framework = GetFramework();
  Ref<IebStore> store = framework->GetStore();
  TebWriteLock<IebStore> lock(*store);
  Ref<IebGlobalStorage> storage = framework->GetGlobalStorage();
  // The display name is part of the key, so a renamed entry gets a new key. Without the erase
  // "LAB|Lab" would stay beside "LAB|Laboratory", and the next Parse would raise on the duplicate
  // code LAB.
  storage->EraseSection(FSection);
  for (const std::string& line : Lines(Text)) {
    const size_t eq = line.find('=');
    // Only the first "=" divides key from value; a line without one is stored as a key with an
    // empty value.
    storage->WriteString(FSection, line.substr(0, eq), eq == std::string::npos ? std::string() : line.substr(eq + 1));
  }
  storage->UpdateFile();
}

// Adds to the entries already held, so callers that want a replacement call Clear first. The line
// "lab|Laboratory=A,B" gives code LAB, display name Laboratory and items A and B; without a bar
// the whole name is the code and the display name stays empty.
void TServiceIDList::Parse(const std::string& Text) {
  FLines = Lines(Text);
  for (const std::string& line : FLines) {
    const size_t eq = line.find('=');
    const std::string name = line.substr(0, eq);
    const std::string value = eq == std::string::npos ? std::string() : line.substr(eq + 1);
    const size_t bar = name.find('|');
    const std::string code = AsciiUpper(name.substr(0, bar));
    TServiceIDItemList entry;
    entry.DisplayName = bar == std::string::npos ? std::string() : name.substr(bar + 1);
    entry.Items = ReadCommaText(value);
    if (!FEntries.emplace(code, std::move(entry)).second) {
      // Entries ahead of the duplicate are already in the map, so the index is brought level with
      // them before the exception leaves.
      RebuildIndex();
      throw std::runtime_error("String list does not allow duplicates");
    }
  }
  FLines.clear();
  RebuildIndex();
}

// Walks the entries in code order, and the first one listing an item gives that item its display
// name. With LAB=A,B and PATH=a, index key A holds the codes LAB, PATH and the display name of
// LAB.
void TServiceIDList::RebuildIndex() {
  FOrder.clear();
  FIndex.clear();
  for (const auto& [code, entry] : FEntries) {
    FOrder.push_back(code);
    for (const std::string& item : entry.Items) {
      auto [it, added] = FIndex.try_emplace(AsciiUpper(item));
      if (added) it->second.DisplayName = entry.DisplayName;
      it->second.Items.push_back(code);
    }
  }
}

// Writes the form Parse reads, in code order with upper-case codes. The bar is written even when
// the display name is empty.
std::string TServiceIDList::Serialize() const {
  std::string text;
  for (const auto& [code, entry] : FEntries) text += code + "|" + entry.DisplayName + "=" + WriteCommaText(entry.Items) + "\n";
  return text;
}

// A negative index turns into a huge unsigned one, so at() raises std::out_of_range for it just as
// for one past the end.
std::string TServiceIDList::EntryCode(int32_t Index) const { return FOrder.at(static_cast<size_t>(Index)); }
std::string TServiceIDList::EntryDisplayName(int32_t Index) const { return FEntries.at(EntryCode(Index)).DisplayName; }
std::vector<std::string> TServiceIDList::EntryItems(int32_t Index) const { return FEntries.at(EntryCode(Index)).Items; }

void TServiceIDList::ListEntries(std::vector<std::string>* List) const {
  Assert(List != nullptr, "ListEntries needs a list");
  for (const auto& [code, entry] : FEntries) List->push_back(code + "=" + entry.DisplayName);
}

// FVisited is emptied for each expansion, since codes left from the last one would be taken for
// cycles. It is a member, so two threads must not expand on the same list at once. Results are
// appended, and List is untouched when the code yields nothing.
void TServiceIDList::ExpandCodes(const std::string& Code, std::vector<std::string>& List) {
  FVisited.clear();
  if (!ExpandEntry(Code, List)) ExceptionFactory().RaiseError<EHL7ConfigError>(this, "No Entries for: " + Code);
}

void TServiceIDList::ExpandEntryAt(int32_t Index, std::vector<std::string>& List) { ExpandCodes(EntryCode(Index), List); }

// Depth first with a stack of its own: a long chain of entries in a stored
// list must not exhaust the call stack.
bool TServiceIDList::ExpandEntry(const std::string& Code, std::vector<std::string>& List) {
  // Answers the entry to descend into, or null when the code is unknown, has no items or was
  // opened before in this expansion; the caller then lists the item as it stands. Codes are not
  // unmarked afterwards, so ALL=LAB,LAB,C with LAB=A,B gives A, B, LAB, C.
  auto open = [&](const std::string& C) -> const TServiceIDItemList* {
    const std::string up = AsciiUpper(C);
    if (FVisited.count(up)) return nullptr;
    auto it = FEntries.find(up);
    if (it == FEntries.end() || it->second.Items.empty()) return nullptr;
    FVisited.insert(up);
    return &it->second;
  };
  const TServiceIDItemList* first = open(Code);
  if (!first) return false;
  struct TFrame {
    const TServiceIDItemList* entry;
    std::string code;
    size_t next;
  };
  std::vector<TFrame> stack{{first, Code, 0}};
  while (!stack.empty()) {
    TFrame& top = stack.back();
    if (top.next >= top.entry->Items.size()) {
      stack.pop_back();
      continue;
    }
    // The position moves on before any descent, so the frame resumes at the next item once the
    // inner entry is popped. The push below may move the frames, so top must not be used after it.
    const std::string item = top.entry->Items[top.next++];
    const std::string code = top.code;
    const TServiceIDItemList* inner = SameText(item, code) ? nullptr : open(item);
    if (inner)
      stack.push_back({inner, item, 0});
    else
      List.push_back(item);
  }
  return true;
}

void TServiceIDList::CodesForItem(const std::string& Item, std::vector<std::string>& List) const {
  auto it = FIndex.find(AsciiUpper(Item));
  if (it == FIndex.end()) return;
  List.insert(List.end(), it->second.Items.begin(), it->second.Items.end());
}

// Gathers the items of the entries that list Key, sorted and without exact repeats, and sets Code
// to the last of their codes. With LAB=A,B and PATH=A,C, key A gives A, B, C and Code PATH. An
// unknown Key is listed itself and Code comes back empty.
void TServiceIDList::ResolveComposite(const std::string& Key, std::vector<std::string>& List, std::string& Code) const {
  std::vector<std::string> codes;
  CodesForItem(Key, codes);
  Code = codes.empty() ? std::string() : codes.back();
  std::set<std::string> gathered;
  for (const std::string& c : codes) {
    auto it = FEntries.find(c);
    // Holds as long as FIndex was rebuilt after the last change to FEntries.
    Assert(it != FEntries.end(), "Service ID index names an entry that does not exist");
    gathered.insert(it->second.Items.begin(), it->second.Items.end());
  }
  List.insert(List.end(), gathered.begin(), gathered.end());
  if (gathered.empty()) List.push_back(Key);
}

// For an unknown key Code comes back empty, List gets the upper-cased key and Display the default,
// even an empty one.
void TServiceIDList::ResolveWithDisplay(const std::string& Key, const std::string& DefaultDisplay, std::string& Code,
                                        std::string& Display, std::vector<std::string>& List) const {
  const std::string up = AsciiUpper(Key);
  std::vector<std::string> gathered;
  ResolveComposite(up, gathered, Code);
  auto it = FIndex.find(up);
  if (it != FIndex.end()) {
    Display = it->second.DisplayName;
    List.insert(List.end(), gathered.begin(), gathered.end());
  } else {
    Display = DefaultDisplay;
    List.push_back(up);
  }
}

// Takes the first code in order, where ResolveComposite takes the last. An unknown item stands for
// itself: "a" with an empty default gives Code "A" and Display "A".
void TServiceIDList::FindServiceItem(const std::string& Item, const std::string& DefaultDisplay, std::string& Display,
                                     std::string& Code) const {
  auto it = FIndex.find(AsciiUpper(Item));
  if (it != FIndex.end()) {
    Assert(!it->second.Items.empty(), "Service ID index entry without codes");
    Display = it->second.DisplayName;
    Code = it->second.Items.front();
    return;
  }
  Code = AsciiUpper(Item);
  Display = DefaultDisplay.empty() ? Code : DefaultDisplay;
}

// Returns the connection held before, so a caller can put it back later; it is also not released
// while the lock is held.
Ref<IServiceIDConnection> SetServiceIDConnection(Ref<IServiceIDConnection> Connection) {
  std::lock_guard g(ConnectionLock());
  std::swap(ConnectionSlot(), Connection);
  return Connection;
}

// The server is asked first, so a failed fetch leaves both the local section and the held list
// unchanged.
void TServiceIDClient::Load() {
  const std::string text = Connection()->GetServiceIDText(GetSection());
  WriteStorage(text);
  Clear();
  Parse(text);
}

// Goes to the server only; the local section keeps its old text until the next Load.
void TServiceIDClient::Save() { Connection()->SaveServiceIDText(GetSection(), Serialize()); }

}  // namespace qv
