/*
 * Keeps four collections of report settings (templates, headers and footers, links, shortcuts),
 * each as one HL7 message read from and written to its own file in one folder, and works out which
 * header and footer a report gets. A link joins a provider's ID number and a template's identifier
 * to the identifier of a header and footer. The counts, the link search and ExpandShortcut load
 * the files on first use; the getters by index read what is in memory, so a count or Load goes
 * before them. Changes stay in memory until Save. The shortcut index holds positions and is
 * rebuilt whenever the shortcuts change.
 */
#include "report/report_templates.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <stdexcept>

#include "framework/busy_cursor.h"
#include "framework/file_list.h"
#include "framework/framework.h"
#include "framework/registrar.h"
#include "hl7/hl7_datetime.h"
#include "hl7/hl7_message.h"
#include "hl7/hl7_object.h"
#include "hl7/hl7_routines.h"
#include "hl7/hl7_values.h"
#include "platform/sys_exceptions.h"
#include "platform/text_case.h"
#include "util/encoders.h"
#include "util/string_utils.h"

namespace qv {

namespace fs = std::filesystem;

namespace {

// Stands in a link for a provider or template that was not given. FindLink searches for the same
// word, so both sides have to keep using it.
constexpr const char* kDefault = "DEFAULT";

// g_store is written before g_made is released as true, so a thread that sees the flag set also
// sees the finished store and needs no lock.
std::atomic<int32_t> g_creationLock{clFree};
std::atomic<bool> g_made{false};
Ref<IReportTemplates> g_store;

// Releases the store when the library unloads; nothing is saved then.
struct TFinalisation {
  // Declared after the three globals, this object is destroyed before them, so they are still
  // alive here. The flag falls before the reference does, which closes the lock-free path to a
  // store that is going away.
  ~TFinalisation() {
    g_creationLock.store(clShutDown);
    g_made.store(false);
    g_store = nullptr;
  }
} g_finalisation;

// Called from catch blocks: a failing log must not replace the error being handled there.
void LogException(const std::exception& e) {
  try {
    GetFramework()->GetLog()->LogException(e);
  } catch (const std::exception&) {
    // Without a log there is nowhere to write it.
  }
}

// Only a missing provider becomes "DEFAULT"; one with an empty ID number gives an empty key, which
// does not match the default links.
std::string IDNumberOr(const Ref<IHL7XCN>& Provider) { return Provider ? Provider->GetIDNumber() : kDefault; }
std::string IdentifierOr(const Ref<IHL7CE>& Template) { return Template ? Template->GetIdentifier() : kDefault; }

Ref<IHL7XCN> DefaultProvider() {
  Ref<TDefaultXCN> xcn = MakeRef<TDefaultXCN>();
  xcn->SetIDNumber(kDefault);
  return xcn;
}

// Family, given and middle name and ID number, without regard to case.
bool SameProvider(const Ref<IHL7XCN>& a, const Ref<IHL7XCN>& b) {
  return SameText(a->GetFamilyName(), b->GetFamilyName()) && SameText(a->GetGivenName(), b->GetGivenName()) &&
         SameText(a->GetMiddleName(), b->GetMiddleName()) && SameText(a->GetIDNumber(), b->GetIDNumber());
}

// The segment's own copy; a source without the segment's interface raises.
template <class I>
void Assign(const Ref<I>& Dest, const Ref<I>& Source) {
  // The copy goes into the segment already in the message, so Dest keeps its position in the
  // collection.
  As<IHL7Assign>(Dest)->HL7Assign(Ref<IInterface>(Source));
}

}  // namespace

Ref<IReportTemplates> GetReportTemplates() {
  if (g_made.load(std::memory_order_acquire)) return g_store;
  TCreationLockGuard creation(g_creationLock);
  // Checked again under the lock, since another thread may have made the store between the first
  // check and this one.
  if (!g_made.load(std::memory_order_relaxed)) {
    g_store = MakeRef<TReportTemplates>(fs::path(GetFramework()->GetMainDirectory()));
    g_made.store(true, std::memory_order_release);
  }
  return g_store;
}

TReportTemplates::TReportTemplates(fs::path Folder) : folder_(std::move(Folder)) {
  // Every collection has a message from the start, so counting is possible before anything is
  // loaded and gives 0.
  for (TCollection* c : {&headerFooters_, &templates_, &links_, &shortcuts_}) c->combo = NewMessage();
}

TReportTemplates::~TReportTemplates() = default;

std::unique_ptr<THL7ComboBase> TReportTemplates::NewMessage() {
  auto combo = std::make_unique<THL7ComboBase>();
  // An empty value written clears its field.
  combo->GetHL7Message().SetRewritable(true);
  combo->AddMSH();
  return combo;
}

// A file that does not exist yet gets the path it will have, so Save can create it.
fs::path TReportTemplates::PathOf(const TCollection& c) const {
  const fs::path found = FindEntry(folder_, c.file);
  return found.empty() ? folder_ / c.file : found;
}

template <class I>
Ref<I> TReportTemplates::Item(TCollection& c, int Index) {
  // Segment 0 is the header, so item 0 is segment 1 and item 2 is segment 3. The index is not
  // checked here.
  return As<I>(c.combo->GetHL7Decoder().GetSegment(Index + 1));
}

template <class I>
Ref<I> TReportTemplates::Append(TCollection& c, const char* Name) {
  return As<I>(c.combo->AddSegment(Name));
}

// A message of four segments holds three items; one without even a header would give -1 and counts
// as 0.
int TReportTemplates::CountOf(TCollection& c) { return std::max(0, c.combo->GetHL7Decoder().GetSegmentCount() - 1); }

void TReportTemplates::EnsureLoaded() {
  if (!loaded_) Load(false);
}

// ---- Loading and saving

void TReportTemplates::Load(bool Force) {
  if (!Force && loaded_) return;
  for (TCollection* c : {&templates_, &headerFooters_, &links_, &shortcuts_}) {
    const fs::path file = FindEntry(folder_, c->file);
    std::error_code ec;
    // A missing file is no error: the collection keeps the message it has, which on a first load
    // is the empty one.
    if (file.empty() || !fs::is_regular_file(file, ec)) continue;
    try {
      // The program ends every segment it writes: a file whose last one is
      // unterminated was cut (its last template would load empty).
      const std::string text = FileToString(file.string());
      // Thrown inside the try, so a cut file is treated like an unreadable one.
      if (EndsInsideLastSegment(text)) throw std::runtime_error(CutFileMessage(file.string(), text));
      auto combo = std::make_unique<THL7ComboBase>();
      combo->LoadFromFile(file);
      combo->GetHL7Message().SetRewritable(true);
      // Items start after the header: a file without one gets a fresh one.
      if (combo->GetHL7Decoder().GetSegmentCount() == 0) combo->AddMSH();
      c->combo = std::move(combo);
      c->refused = false;
    } catch (const std::exception& e) {
      LogException(e);
      // The collection stays usable but empty, and the refused mark keeps Save from overwriting
      // the file on disk with that emptiness.
      c->combo = NewMessage();
      c->refused = true;
    }
  }
  // Fewer than two segments means a header and no shortcut. The sample then added exists only in
  // memory until the next Save.
  if (shortcuts_.combo->GetHL7Decoder().GetSegmentCount() < 2) {
    Ref<IZSC> sample = Append<IZSC>(shortcuts_, "ZSC");
    sample->SetShortcut("xxx");
    sample->SetShortcut_Text("Hello World");
  }
  RebuildIndex();
  // Set last: if the steps above throw, the next call of EnsureLoaded loads again.
  loaded_ = true;
}

void TReportTemplates::Save() {
  // Each file is written whole or not at all; a failure does not keep the
  // other collections from being saved.
  std::exception_ptr first;
  for (TCollection* c : {&templates_, &headerFooters_, &links_, &shortcuts_}) {
    try {
      if (c->refused) {
        // Writing it would replace what could not be read with what was.
        LogException(std::runtime_error("\"" + PathOf(*c).string() +
                                        "\" was not saved: it could not be read when the templates were loaded"));
        continue;
      }
      c->combo->SaveToFile(PathOf(*c));
    } catch (const std::exception& e) {
      LogException(e);
      // All four files are tried before the first failure is passed on; later ones are only
      // logged. A refused file is logged too but does not count as a failure.
      if (!first) first = std::current_exception();
    }
  }
  if (first) std::rethrow_exception(first);
}

// ---- Collections

int TReportTemplates::HeaderFooterCount() {
  EnsureLoaded();
  return CountOf(headerFooters_);
}

int TReportTemplates::TemplateCount() {
  EnsureLoaded();
  return CountOf(templates_);
}

int TReportTemplates::ShortcutCount() {
  EnsureLoaded();
  return CountOf(shortcuts_);
}

int TReportTemplates::LinkCount() {
  EnsureLoaded();
  return CountOf(links_);
}

// The getters give access to the segment in the message, which is how the Update methods change an
// item in place.
Ref<IZHF> TReportTemplates::GetHeaderFooter(int Index) { return Item<IZHF>(headerFooters_, Index); }
Ref<IZRT> TReportTemplates::GetTemplate(int Index) { return Item<IZRT>(templates_, Index); }
Ref<IZSC> TReportTemplates::GetShortcut(int Index) { return Item<IZSC>(shortcuts_, Index); }
Ref<IZRS> TReportTemplates::GetLink(int Index) { return Item<IZRS>(links_, Index); }

void TReportTemplates::UpdateHeaderFooter(int Index, const Ref<IZHF>& Source) {
  Assign(GetHeaderFooter(Index), Source);
}

void TReportTemplates::UpdateTemplate(int Index, const Ref<IZRT>& Source) {
  Assign(GetTemplate(Index), Source);
}

void TReportTemplates::UpdateShortcut(int Index, const Ref<IZSC>& Source) {
  Assign(GetShortcut(Index), Source);
  // The shortcut's word may have changed, and the index is searched by that word.
  RebuildIndex();
}

void TReportTemplates::AddShortcut(const Ref<IZSC>& Shortcut) {
  Assign(Append<IZSC>(shortcuts_, "ZSC"), Shortcut);
  RebuildIndex();
}

Ref<IZRT> TReportTemplates::AddTemplate(const Ref<IZRT>& Source) {
  // The caller gets the appended segment, not Source, and can go on filling it in.
  Ref<IZRT> added = Append<IZRT>(templates_, "ZRT");
  Assign(added, Source);
  return added;
}

std::string TReportTemplates::NewID() { return NewGuidText(); }

// Removes an item by copying all the others into a new message. The swap comes last, so a failure
// leaves the collection as it was. Segments fetched before belong to the old message and have to
// be fetched again.
void TReportTemplates::DeleteByRebuild(TCollection& c, int Index) {
  THL7ComboBase& old = *c.combo;
  std::unique_ptr<THL7ComboBase> rebuilt = NewMessage();
  try {
    // Copied as text (both messages have the standard delimiters), so every
    // field arrives as it was: a template's status too, which the segment's
    // own copy leaves out.
    THL7MsgTranslator& from = old.GetHL7Decoder();
    THL7MsgTranslator& to = rebuilt->GetHL7Decoder();
    // Starts at 1 because NewMessage has already written a header. With three items and Index 1,
    // segments 1 and 3 are copied and become items 0 and 1.
    for (int i = 1, n = from.GetSegmentCount(); i < n; ++i) {
      if (i == Index + 1) continue;
      const int at = to.AddSegment(from.GetSegmentName(i));
      rebuilt->GetHL7Message().SetSegmentText(at, old.GetHL7Message().GetSegmentText(i));
    }
  } catch (const std::exception& e) {
    LogException(e);
    throw;
  }
  c.combo = std::move(rebuilt);
}

void TReportTemplates::DeleteHeaderFooter(int Index) { DeleteByRebuild(headerFooters_, Index); }
void TReportTemplates::DeleteTemplate(int Index) { DeleteByRebuild(templates_, Index); }
void TReportTemplates::DeleteLink(int Index) { DeleteByRebuild(links_, Index); }

void TReportTemplates::DeleteShortcut(int Index) {
  // Never the header.
  Assert(Index >= 0 && Index < CountOf(shortcuts_), "No shortcut at that index");
  THL7ComboBase& combo = *shortcuts_.combo;
  combo.GetHL7Message().DeleteSegment(Index + 1);
  // The segment was deleted in the message itself, so the decoder reads it anew before
  // RebuildIndex counts by it. Items behind the deleted one move down by one.
  combo.GetHL7Decoder().ReadMessage();
  RebuildIndex();
}

// ---- Shortcuts

void TReportTemplates::RebuildIndex() {
  index_.clear();
  // Uses CountOf rather than ShortcutCount: Load calls this before loaded_ is set, and
  // ShortcutCount would start loading again without end.
  for (int i = 0, n = CountOf(shortcuts_); i < n; ++i) index_.emplace_back(AsciiUpper(GetShortcut(i)->GetShortcut()), i);
}

bool TReportTemplates::ExpandShortcut(const std::string& Word, std::string& Text) {
  Text.clear();
  EnsureLoaded();
  const std::string key = AsciiUpper(Word);
  // The index follows message order, so of two shortcuts with the same word the first one wins.
  for (const auto& [word, index] : index_)
    if (SameText(word, key)) {
      Text = GetShortcut(index)->GetShortcut_Text();
      return true;
    }
  return false;
}

void TReportTemplates::SortShortcuts() {
  const Ref<IInterface> busy = BusyCursor();
  std::vector<std::pair<std::string, int>> sorted = index_;
  // Stable, so shortcuts with equal words keep their order and ExpandShortcut still finds the same
  // one.
  std::stable_sort(sorted.begin(), sorted.end(),
                   [](const auto& a, const auto& b) { return CompareText(a.first, b.first) < 0; });
  // Not made by NewMessage: its header together with the copied one would shift every item by one.
  auto rebuilt = std::make_unique<THL7ComboBase>();
  Ref<IInterface> made;
  THL7MsgTranslator& to = rebuilt->GetHL7Decoder();
  // The old header stays.
  to.AddSegmentFrom("MSH", shortcuts_.combo->GetHL7Decoder().GetSegment(0), made);
  // The positions refer to the old message, so it is replaced only after this loop. With B at 0
  // and A at 1, item 1 is copied first, then item 0.
  for (const auto& entry : sorted) to.AddSegmentFrom("ZSC", Ref<IInterface>(GetShortcut(entry.second)), made);
  rebuilt->GetHL7Message().SetRewritable(true);
  shortcuts_.combo = std::move(rebuilt);
  RebuildIndex();
}

// ---- Links and their headers and footers

int TReportTemplates::FindLink(const Ref<IHL7XCN>& Provider, const Ref<IHL7CE>& Template, Ref<IZRS>& Link) {
  // A null provider or template searches for "DEFAULT" on that side. The first match wins; its
  // position serves DeleteLink. Without a match the result is -1 and Link is null.
  Link = nullptr;
  const std::string provider = IDNumberOr(Provider), report = IdentifierOr(Template);
  for (int i = 0, n = LinkCount(); i < n; ++i) {
    Ref<IZRS> candidate = GetLink(i);
    if (SameText(candidate->GetProvider_ID()->GetIDNumber(), provider) &&
        SameText(candidate->GetReport_Template_ID()->GetIdentifier(), report)) {
      Link = candidate;
      return i;
    }
  }
  return -1;
}

Ref<IZHF> TReportTemplates::NamedBy(const Ref<IZRS>& Link) {
  if (!Link) return nullptr;
  const std::string id = Link->GetHeader_Footer_ID()->GetIdentifier();
  // A link may name nothing, or something since deleted; both give null. The empty case is caught
  // here because FindHeaderFooterByID asserts a non-empty identifier.
  return id.empty() ? nullptr : FindHeaderFooterByID(id);
}

Ref<IZHF> TReportTemplates::FindHeaderFooterByID(const std::string& ID) {
  Assert(!ID.empty(), "A header and footer is found by a non-empty identifier");
  for (int i = 0, n = CountOf(headerFooters_); i < n; ++i) {
    Ref<IZHF> candidate = GetHeaderFooter(i);
    if (SameText(candidate->GetTemplateID()->GetIdentifier(), ID)) return candidate;
  }
  return nullptr;
}

Ref<IZHF> TReportTemplates::FindHeaderFooterByCode(const Ref<IHL7CE>& Code) {
  return FindHeaderFooterByID(Code->GetIdentifier());
}

Ref<IZHF> TReportTemplates::GetLinkedHeaderFooter(const Ref<IHL7XCN>& Provider, const Ref<IHL7CE>& Template) {
  Ref<IZRS> link;
  FindLink(Provider, Template, link);
  return NamedBy(link);
}

Ref<IZHF> TReportTemplates::GetProviderHeaderFooter(const Ref<IHL7XCN>& Provider) {
  return GetLinkedHeaderFooter(Provider, nullptr);
}

Ref<IZHF> TReportTemplates::GetDefaultHeaderFooter() {
  Ref<IZRS> link;
  // An existing default link is followed even when it names nothing, so the result can be null; a
  // new header and footer is made only when there is no such link.
  if (FindLink(nullptr, nullptr, link) >= 0) return NamedBy(link);
  Ref<IZHF> made = Append<IZHF>(headerFooters_, "ZHF");
  made->SetTemplateID(MakeRef<TDefaultCE>(NewID(), "Overall Default", "GUID"));
  link = Append<IZRS>(links_, "ZRS");
  link->SetUpdate_Date(NowAsHL7TS(5, true));
  link->SetHeader_Footer_ID(made->GetTemplateID());
  // With both sides set to "DEFAULT", the next call finds this link instead of making another
  // pair.
  link->GetProvider_ID()->SetIDNumber(kDefault);
  link->GetReport_Template_ID()->SetIdentifier(kDefault);
  return made;
}

// Goes from the most specific link to the most general. For provider 77 and template XR it tries
// 77/XR, DEFAULT/XR, 77/DEFAULT and DEFAULT/DEFAULT. The second is tried only when the first link
// does not exist; a link that names nothing leads straight to the third.
Ref<IZHF> TReportTemplates::FindHeaderFooter(const Ref<IHL7XCN>& Provider, const Ref<IHL7CE>& Template) {
  Ref<IZRS> link;
  if (FindLink(Provider, Template, link) < 0) FindLink(nullptr, Template, link);
  Ref<IZHF> found = NamedBy(link);
  if (!found) found = GetProviderHeaderFooter(Provider);
  if (!found) found = GetDefaultHeaderFooter();
  return found;
}

// A new link has its provider but no template yet; the caller has to set that, or later searches
// will not find the link.
Ref<IZRS> TReportTemplates::FindOrAppendLink(const Ref<IHL7XCN>& Provider, const Ref<IHL7CE>& Template) {
  Ref<IZRS> link;
  if (FindLink(Provider, Template, link) >= 0) return link;
  link = Append<IZRS>(links_, "ZRS");
  link->SetProvider_ID(Provider ? Provider : DefaultProvider());
  return link;
}

void TReportTemplates::SetProviderHeaderFooter(const Ref<IHL7XCN>& Provider, const Ref<IZHF>& HeaderFooter) {
  Assert(Provider != nullptr, "A provider's header and footer needs the provider");
  // A null header and footer removes only the link; the header and footer it named stays in its
  // collection.
  if (!HeaderFooter) {
    Ref<IZRS> link;
    if (const int at = FindLink(Provider, nullptr, link); at >= 0) DeleteLink(at);
    return;
  }
  Ref<IZRS> link = FindOrAppendLink(Provider, nullptr);
  link->SetHeader_Footer_ID(HeaderFooter->GetTemplateID());
  link->SetReport_Template_ID(MakeRef<TDefaultCE>(kDefault, "Default Header/Footer for this Provider", "L"));
  // The link was matched by ID number alone, so writing the provider again brings its other fields
  // up to date.
  link->SetProvider_ID(Provider);
}

void TReportTemplates::SetTemplateHeaderFooter(const Ref<IHL7XCN>& Provider, const Ref<IHL7CE>& Template,
                                               const Ref<IZHF>& HeaderFooter) {
  // The provider may be null: the link then holds for the template with every provider that has no
  // link of its own for it.
  Assert(Template != nullptr, "A template's header and footer needs the template");
  if (!HeaderFooter) {
    Ref<IZRS> link;
    if (const int at = FindLink(Provider, Template, link); at >= 0) DeleteLink(at);
    return;
  }
  Ref<IZRS> link = FindOrAppendLink(Provider, Template);
  link->SetHeader_Footer_ID(HeaderFooter->GetTemplateID());
  link->SetReport_Template_ID(Template);
}

void TReportTemplates::SetDefaultHeaderFooter(const Ref<IZHF>& HeaderFooter) {
  // Its identifier equals the word used for a missing template, so this finds the link
  // GetDefaultHeaderFooter makes.
  const Ref<IHL7CE> key = MakeRef<TDefaultCE>(kDefault, "Default Value for Header-Footer", "L");
  if (!HeaderFooter) {
    Ref<IZRS> link;
    if (const int at = FindLink(nullptr, key, link); at >= 0) DeleteLink(at);
    return;
  }
  Ref<IZRS> link = FindOrAppendLink(nullptr, key);
  link->SetHeader_Footer_ID(HeaderFooter->GetTemplateID());
  link->SetReport_Template_ID(key);
}

Ref<IZHF> TReportTemplates::AddHeaderFooter(const Ref<IZHF>& Source, const Ref<IHL7XCN>& Provider,
                                            const Ref<IHL7CE>& Template) {
  Ref<IZHF> added = Append<IZHF>(headerFooters_, "ZHF");
  Assign(added, Source);
  // With neither provider nor template no link is made, and the new entry can be found only by its
  // identifier or index.
  if (Provider || Template) {
    Ref<IZRS> link = Append<IZRS>(links_, "ZRS");
    link->SetHeader_Footer_ID(Source->GetTemplateID());
    if (Template) link->SetReport_Template_ID(Template);
    if (Provider) link->SetProvider_ID(Provider);
  }
  return added;
}

bool TReportTemplates::GetProviderHeaderFooters(const Ref<IHL7XCN>& Provider, TZHFArray& Result) {
  Assert(Provider != nullptr, "A provider's headers and footers need the provider");
  Result.clear();
  for (int i = 0, n = LinkCount(); i < n; ++i) {
    Ref<IZRS> link = GetLink(i);
    // Stricter than FindLink, as the names must agree too. A header and footer named by two of the
    // provider's links appears twice in the result.
    if (!SameProvider(link->GetProvider_ID(), Provider)) continue;
    if (Ref<IZHF> named = NamedBy(link)) Result.push_back(named);
  }
  return !Result.empty();
}

bool TReportTemplates::FindTemplate(const Ref<IHL7CE>& Code, Ref<IZRT>& Template) {
  Template = nullptr;
  THL7MsgTranslator& t = templates_.combo->GetHL7Decoder();
  for (int i = 0, n = t.GetSegmentCount(); i < n; ++i) {
    // Walks all segments from 0, so the header is passed over by its name and not by an offset as
    // in Item.
    if (t.GetSegmentName(i) != "ZRT") continue;
    Ref<IZRT> candidate = As<IZRT>(t.GetSegment(i));
    if (SameCE(Code, candidate->GetTemplateID(), false)) {
      Template = candidate;
      return true;
    }
  }
  return false;
}

}  // namespace qv
