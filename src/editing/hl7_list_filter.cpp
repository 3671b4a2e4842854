/*
 * Handles keys that pick one entry out of a repeating field. ParseKey takes the entry type and
 * selecting value out of a field reference, and the other steps depend on that state. PromptFilter
 * then asks the user for an identifier and fills in the placeholder, while FindEntry compares the
 * parsed value with the list. The installed prompt is shared by the whole process and guarded by
 * one mutex.
 */
#include "editing/hl7_list_filter.h"

#include <mutex>
#include <vector>

#include "hl7/hl7_dt_decoder.h"
#include "util/string_utils.h"

namespace qv {

namespace {

std::mutex& PromptLock() {
  static std::mutex lock;
  return lock;
}

THL7IdentifierPrompt& InstalledPrompt() {
  static THL7IdentifierPrompt prompt;
  return prompt;
}

// Empty pieces are kept, so "a||b" gives "a", "" and "b", and an empty text gives one empty piece.
// ParseKey relies on this to find parts by position.
std::vector<std::string> SplitAt(const std::string& text, char separator) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (;;) {
    const size_t p = text.find(separator, start);
    parts.push_back(text.substr(start, p == std::string::npos ? std::string::npos : p - start));
    if (p == std::string::npos) return parts;
    start = p + 1;
  }
}

std::string Join(const std::vector<std::string>& parts, size_t from, size_t to) {
  std::string r;
  for (size_t i = from; i < to; ++i) {
    if (i > from) r += ' ';
    r += parts[i];
  }
  return r;
}

// A null HD reads as three empty strings, so it equals an HD whose parts are all empty.
bool SameHDParts(const Ref<IHL7HD>& a, const Ref<IHL7HD>& b) {
  auto part = [](const Ref<IHL7HD>& hd, int n) {
    if (!hd) return std::string();
    return n == 0 ? hd->GetNameSpaceID() : n == 1 ? hd->GetUniversalID() : hd->GetUniversalIDType();
  };
  for (int n = 0; n < 3; ++n)
    if (part(a, n) != part(b, n)) return false;
  return true;
}

}  // namespace

void SetHL7IdentifierPrompt(THL7IdentifierPrompt prompt) {
  std::lock_guard<std::mutex> g(PromptLock());
  InstalledPrompt() = std::move(prompt);
}

void THL7ListFilter::GetKey(std::string& key) {
  key = listName_ + "|" + HL7DataTypeName(dataType_) + ":[*]|" + label_;
}

void THL7ListFilter::Setup(const std::string& listName, THL7DataType dataType, std::string& key,
                           const std::string& label) {
  dataType_ = dataType;
  label_ = label;
  listName_ = listName;
  GetKey(key);
}

bool THL7ListFilter::Substitute(std::string& text, const Ref<IHL7CX>& cx) {
  const std::string value = cx ? CXToText(cx) : std::string();
  ReplaceAllInPlace(text, "[*]", value);
  return true;
}

// In "X|dtHL7ListFilter|L|dtHL7CX:12 A|U" the marker is part 1, so the typed value is part 3,
// "dtHL7CX:12 A". Its tokens are "dtHL7CX", "12" and "A": the first names the type, the rest give
// "12 A". A colon inside the value therefore turns into a blank. A value already held is kept and
// the new one follows it after a blank.
void THL7ListFilter::ParseKey(const std::string& text) {
  if (text.find("|dtHL7ListFilter|") == std::string::npos) return;
  const std::vector<std::string> parts = SplitAt(text, '|');
  size_t k = 0;
  while (k < parts.size() && parts[k] != "dtHL7ListFilter") ++k;
  // The list's name follows the marker; the typed value runs up to the label.
  if (k + 2 >= parts.size()) return;
  const std::string typed = Join(parts, k + 2, parts.size() - 1);
  std::vector<std::string> tokens;
  for (const std::string& piece : SplitAt(typed, ':'))
    for (const std::string& word : SplitAt(piece, ' '))
      if (!word.empty()) tokens.push_back(word);
  if (tokens.empty()) return;
  const std::string value = Join(tokens, 1, tokens.size());
  if (!value.empty()) filterValue_ += (filterValue_.empty() ? "" : " ") + value;
  THL7DataType type;
  if (HL7DataTypeOfName(tokens[0], type)) dataType_ = type;
}

std::string THL7ListFilter::FilterValueText() {
  if (dataType_ != dtHL7CX) return {};
  THL7IdentifierPrompt prompt;
  {
    // The prompt is copied under the lock and called after its release, so a slow dialog holds up
    // no other thread and a prompt that installs another one does not deadlock.
    std::lock_guard<std::mutex> g(PromptLock());
    prompt = InstalledPrompt();
  }
  Ref<IHL7CX> cx;
  if (!prompt || !prompt("Identifier", cx) || !cx) return {};
  return CXToText(cx);
}

bool THL7ListFilter::PromptFilter(std::string& text) {
  // Parsing comes first because the key may set the data type, without which FilterValueText asks
  // nobody.
  ParseKey(text);
  const std::string value = FilterValueText();
  if (value.empty()) return false;
  return Substitute(text, CXFromText(value));
}

void THL7ListFilter::FindEntry(const Ref<IInterface>& list, const std::string& text, std::string& result) {
  ParseKey(text);
  if (!list || dataType_ != dtHL7CX) return;
  Ref<IHL7CXList> cxList = Supports<IHL7CXList>(list);
  if (cxList) MatchCX(filterValue_, cxList, result);
}

// The filter's own identifier number plays no part in the match, and the first hit in list order
// wins.
void THL7ListFilter::MatchCX(const std::string& filterValue, const Ref<IHL7CXList>& list, std::string& result) {
  if (!list) return;
  const Ref<IHL7CX> filter = CXFromText(filterValue);
  if (!filter) return;
  for (int i = 0; i < list->Count(); ++i) {
    Ref<IHL7CX> entry = list->Item(i);
    if (!entry) continue;
    if (SameHDParts(entry->GetAssigningAuthority(), filter->GetAssigningAuthority()) &&
        SameHDParts(entry->GetAssigningFacility(), filter->GetAssigningFacility())) {
      result = entry->GetIDNumber();
      return;
    }
  }
}

}  // namespace qv
