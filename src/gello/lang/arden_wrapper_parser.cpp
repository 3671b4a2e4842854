/*
 * Turns MLM text into a list of modules and moves a module's GELLO in and out of its slots. During
 * a parse, Reduce gathers token texts in a buffer, stores the buffer as a slot of the list's
 * current module, and enters that module in the list once it is complete. SSYaccAW::Reset must run
 * before the first reduction, since it creates the buffer and the list. Afterwards the modules
 * work without the parser: they are edited through keys or marker lines and written out again.
 */
#include "gello/lang/arden_wrapper_parser.h"

#include <algorithm>
#include <array>
#include <stdexcept>

#include "gello/values/gello_types.h"
#include "parser/symbol_table.h"
#include "platform/class_registry.h"
#include "platform/text_case.h"
#include "util/string_utils.h"

namespace qv {

namespace {

// TArdenWrapperParser passes these same names to its base, so a rename has to be made in both
// places.
const TClassRegistration<ArdenWrapperLexClass> lexReg("ArdenWrapperLexClass");
const TClassRegistration<ArdenWrapperYaccClass> yaccReg("ArdenWrapperYaccClass");

struct TGelloPart {
  const char* key;
  const char* marker;
};
// GetGelloText writes the parts in this order, and kLogicPart is an index into it.
constexpr std::array<TGelloPart, 3> kParts{{
    {kMLMDataKey, kMLMDataMarker},
    {kMLMLogicKey, kMLMLogicMarker},
    {kMLMActionKey, kMLMActionMarker},
}};
constexpr size_t kLogicPart = 1;

}  // namespace

std::string ArdenWrapperTokenName(int32_t token) {
  static const char* const names[] = {
      "COMMENT", "WHITESPACE", "ID",        "INTEGER",    "REAL",      "STRING1", "STRING2",  "PUNCTUATION",
      ";;",      ":",          "END:",      "MAINTENANCE:", "LIBRARY:", "KNOWLEDGE:", "TYPE:", "DATA:",
      "PRIORITY:", "EVOKE:",   "LOGIC:",    "ACTION:",    "URGENCY:",  "STRCONSTANT"};
  // The names follow the order of the token enum, which starts at 51: token 59 gives names[8],
  // ";;". A token added to the enum needs its name at the same place.
  if (token >= kAWComment && token <= kAWStrConstant) return names[token - kAWComment];
  if (token == -1) return "eof";
  if (token == -2) return "%error";
  return "Token Not Found";
}

// ---- TMLM ----

const TSlot* TMLM::Find(const std::string& key) const {
  // The first match wins. AddSlot does not look for duplicates, so a second slot of the same key
  // is still written by GetText but cannot be reached by key.
  for (const auto& [k, slot] : FSlots)
    if (SameText(k, key)) return slot.get();
  return nullptr;
}

void TMLM::AddSlot(const std::string& name, const std::string& text) {
  FSlots.emplace_back(FSection + AsciiUpper(name), std::make_unique<TSlot>(text));
}

void TMLM::SetSlot(const std::string& key, const std::string& text) {
  for (auto& [k, slot] : FSlots)
    if (SameText(k, key)) {
      slot->FText = text;
      return;
    }
  FSlots.emplace_back(key, std::make_unique<TSlot>(text));
}

std::string TMLM::GetSlot(const std::string& key) const {
  const TSlot* s = Find(key);
  return s ? s->FText : std::string();
}

bool TMLM::HasSlot(const std::string& key) const { return Find(key) != nullptr; }

std::string TMLM::GetText() const {
  TStringBuffer out(4096, 4096);
  std::string previous;
  bool first = true;
  for (const auto& [key, slot] : FSlots) {
    // The section keeps its colon: "KNOWLEDGE:DATA" splits at 9 into "KNOWLEDGE:" and "DATA". Only
    // neighbouring slots share a section line, so a section that comes back later is written
    // again.
    const size_t colon = key.find(':');
    const std::string section = colon == std::string::npos ? std::string() : key.substr(0, colon + 1);
    const std::string name = colon == std::string::npos ? key : key.substr(colon + 1);
    if (first || section != previous) {
      // A key without a colon has no section, so it starts none.
      if (!section.empty()) out.AppendLine(section);
      previous = section;
      first = false;
    }
    out.Append("  ");
    out.Append(name);
    out.Append(":");
    out.Append(slot->FText);
    out.AppendLine(";;");
  }
  out.AppendLine("END:");
  return out.CopyText();
}

std::string TMLM::GetGelloText() const {
  TStringBuffer out(4096, 4096);
  std::string log = "Slots";
  for (const auto& [key, slot] : FSlots) log += "\r\n" + key;
  GelloDebugLog(log);
  for (const TGelloPart& part : kParts) {
    out.AppendLine(part.marker);
    if (const TSlot* s = Find(part.key)) out.AppendLine(s->FText);
  }
  return out.CopyText();
}

// A first pass finds the line range of each part, a second one stores the ranges. For the lines
// data marker, "a", logic marker, "b" the ranges are 1 to 2 for data and 3 to 4 for logic, the end
// being exclusive.
void TMLM::SetGelloText(const std::string& text) {
  const std::vector<std::string> lines = SplitTextLines(text);
  const int64_t count = static_cast<int64_t>(lines.size());
  struct TRange {
    // An end below the start marks a part whose marker was not found. A marker with nothing after
    // it gives start equal to end instead, which sets the slot to empty text.
    int64_t start = 0, end = -1;
  };
  std::array<TRange, kParts.size()> ranges;
  int previous = -1;
  for (int64_t i = 0; i < count; ++i) {
    for (size_t p = 0; p < kParts.size(); ++p) {
      if (lines[static_cast<size_t>(i)].rfind(kParts[p].marker, 0) != 0) continue;
      // The next marker closes the part before it. If a marker occurs twice, the later range
      // replaces the earlier.
      if (previous >= 0) ranges[static_cast<size_t>(previous)].end = i;
      ranges[p].start = i + 1;
      previous = static_cast<int>(p);
      break;
    }
  }
  if (previous >= 0) {
    ranges[static_cast<size_t>(previous)].end = count;
  } else {
    ranges[kLogicPart] = {0, count};
  }
  for (size_t p = 0; p < kParts.size(); ++p) {
    const TRange& r = ranges[p];
    if (r.end < r.start) continue;
    std::string joined;
    for (int64_t i = r.start; i < r.end; ++i) {
      if (i > r.start) joined += "\r\n";
      joined += lines[static_cast<size_t>(i)];
    }
    SetSlot(kParts[p].key, joined);
  }
}

// ---- TMLMList ----

void TMLMList::Add(const std::string& name) {
  const std::string key = AsciiUpper(name);
  auto at = std::lower_bound(FModules.begin(), FModules.end(), key,
                             [](const auto& entry, const std::string& k) { return entry.first < k; });
  // Checked before the current module is moved, so after the error it is still the current one.
  if (at != FModules.end() && at->first == key) throw EStringListError("String list does not allow duplicates");
  // The address stays valid after the move and when the vector grows, because the entries own
  // their modules through pointers. Moving FCurrent leaves it null, so the next GetCurrent starts
  // a fresh module.
  TMLM* added = GetCurrent();
  FModules.emplace(at, key, std::move(FCurrent));
  if (!FFirst) FFirst = added;
}

void TMLMList::Clear() {
  FModules.clear();
  // It points into the list just emptied. The current module is not part of that list and is kept.
  FFirst = nullptr;
}

std::string TMLMList::GetText() {
  std::string text;
  for (const auto& entry : FModules) text += entry.second->GetText();
  return text;
}

TMLM* TMLMList::GetCurrent() {
  if (!FCurrent) NewCurrent();
  return FCurrent.get();
}

TMLM* TMLMList::GetMLM(int32_t index) {
  if (index < 0 || index >= Count())
    throw std::out_of_range("List index out of bounds (" + std::to_string(index) + ")");
  return FModules[static_cast<size_t>(index)].second.get();
}

// ---- the parser object ----

void SSYaccAW::Reset() {
  SSYacc::Reset();
  FBuffer = std::make_unique<TStringBuffer>(4096, 4096);
  // A new list rather than a Clear, so modules handed out by an earlier parse stay with their
  // holder.
  FModules = Ref<IMLMList>(new TMLMList());
  FModuleName.clear();
  FModulesRead = 0;
}

SSYaccStackElementRef SSYaccAW::CreateStackElement() { return SSYaccStackElementRef(new TAWStackElement()); }

SSYaccStackElementRef ArdenWrapperYaccClass::Reduce(int32_t production, int32_t) {
  SSYaccStackElement* e = CurrentElement();
  auto text = [&](int32_t k) {
    SSLexLexeme* l = ElementFromProduction(k)->Lexeme();
    return l ? l->Text() : std::string();
  };
  // Takes everything gathered since the last slot and empties the buffer, so that the next slot
  // starts clean.
  auto slot = [&](const std::string& name) {
    FModules->GetCurrent()->AddSlot(name, FBuffer->CopyText());
    FBuffer->Reset(4096, 4096);
  };
  switch (production) {
    case 4: {
      // A module is known by its file name slot, else by its place in the text.
      TMLM* module = FModules->GetCurrent();
      // Counts named modules as well: an unnamed module that follows a named one is called "2".
      ++FModulesRead;
      FModuleName = Trim(module->GetSlot("MAINTENANCE:FILENAME"));
      if (FModuleName.empty()) FModuleName = std::to_string(FModulesRead);
      FModules->Add(FModuleName);
      break;
    }
    case 9:
    case 10:
    // The prefix holds for all slots added until the next section heading, so this reduction has
    // to come before those of its slots.
    case 11: FModules->GetCurrent()->FSection = AsciiUpper(text(0)); break;
    case 12: slot(text(0)); break;
    case 13: slot("TYPE"); break;
    case 14: slot("DATA"); break;
    case 15: slot("PRIORITY"); break;
    case 16: slot("EVOKE"); break;
    case 17: slot("LOGIC"); break;
    case 18: slot("ACTION"); break;
    case 19: slot("URGENCY"); break;
    // These productions add one token's text each; the buffer joins them in the order they are
    // reduced.
    case 22: case 23: case 24: case 25: case 26: case 27: case 28: case 29: case 30:
      FBuffer->Append(text(0));
      break;
    default: break;
  }
  return SSYaccStackElementRef(e);
}

// ---- the parser ----

TArdenWrapperParser::TArdenWrapperParser()
    : TParserBase("ARDENWRAPPERLEX", "ArdenWrapperYaccClass", "ArdenWrapperLexClass", "ARDENWRAPPERYACC") {}

SSYaccAW* TArdenWrapperParser::GetArdenYacc() {
  SSYaccAW* y = dynamic_cast<SSYaccAW*>(TParserBase::GetYacc());
  if (!y) throw EInvalidCast();
  return y;
}

Ref<IArdenWrapperParser> NewArdenWrapperParser() {
  Ref<TArdenWrapperParser> p = MakeRef<TArdenWrapperParser>();
  p->Init();
  return Ref<IArdenWrapperParser>(p.get());
}

// Uses a parser of its own for each call; the returned reference keeps the list alive after that
// parser is gone.
Ref<IMLMList> ReadMLMText(const std::string& text) {
  Ref<IArdenWrapperParser> p = NewArdenWrapperParser();
  p->Parse(text);
  return p->GetArdenYacc()->GetModules();
}

}  // namespace qv
