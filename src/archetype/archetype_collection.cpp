/*
 * Keeps archetypes in an ordered list, each beside the key it was filed under, and moves them
 * between that list and archetype XML. Loading tries a quick reader on the whole text and falls
 * back to the XML tree reader; both ways end in LoadFromInput, which appends only after the whole
 * input has been read. Files, digests and single-archetype texts come from Text, which writes
 * straight from the model, while SaveToNode fills a tree. A key is fixed when its archetype is
 * appended: a later change of the archetype's own identifier does not reach it.
 */
#include "archetype/archetype_collection.h"

#include "archetype/data_item.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "archetype/adl_xml.h"
#include "archetype/archetype.h"
#include "archetype/archetype_xml_in.h"
#include "archetype/archetype_xml_out.h"
#include "platform/text_case.h"
#include "util/exception_factory.h"
#include "util/encoders.h"
#include "util/string_utils.h"
#include "xml/xml_doc.h"

namespace qv {

TArchetypeCollection::TArchetypeCollection() = default;

// Clearing in the body destroys the archetypes while the collection's other members still exist.
TArchetypeCollection::~TArchetypeCollection() { Clear(); }

void TArchetypeCollection::CheckIndex(int index) const {
  if (index < 0 || index >= static_cast<int>(archetypes_.size()))
    ExceptionFactory().RaiseError<EHL7FailedMethod>(this, "List index out of bounds (" + std::to_string(index) + ")");
}

TArchetype* TArchetypeCollection::GetArchetype(int index) {
  CheckIndex(index);
  return archetypes_[static_cast<size_t>(index)].second.get();
}

const std::string& TArchetypeCollection::KeyOf(int index) const {
  CheckIndex(index);
  return archetypes_[static_cast<size_t>(index)].first;
}

TArchetype* TArchetypeCollection::Append(std::string key, std::unique_ptr<TArchetype> archetype) {
  archetypes_.emplace_back(std::move(key), std::move(archetype));
  return archetypes_.back().second.get();
}

TArchetype* TArchetypeCollection::NewArchetype(const std::string& archetypeID) {
  return Append(archetypeID, std::make_unique<TArchetype>(this));
}

TArchetype* TArchetypeCollection::AddArchetype(std::unique_ptr<TArchetype> archetype) {
  if (!archetype) ExceptionFactory().RaiseError<EHL7FailedMethod>(this, "No archetype to add");
  // The key is a trimmed copy: " A1 " is filed as "A1", while the archetype's own identifier keeps
  // its spaces.
  std::string key = Trim(archetype->GetArchetypeID());
  return Append(std::move(key), std::move(archetype));
}

// Looks at the keys, not at the archetypes' own identifiers. Duplicates are allowed in the list,
// and the lowest index wins; -1 means none.
int TArchetypeCollection::IndexOfID(const std::string& archetypeID) {
  for (size_t i = 0; i < archetypes_.size(); ++i)
    if (SameText(archetypes_[i].first, archetypeID)) return static_cast<int>(i);
  return -1;
}

TArchetype* TArchetypeCollection::FindArchetype(const std::string& archetypeID) {
  const int i = IndexOfID(archetypeID);
  return i < 0 ? nullptr : archetypes_[static_cast<size_t>(i)].second.get();
}

int TArchetypeCollection::IndexOfArchetype(const TArchetype* archetype) {
  for (size_t i = 0; i < archetypes_.size(); ++i)
    if (archetypes_[i].second.get() == archetype) return static_cast<int>(i);
  return -1;
}

void TArchetypeCollection::Clear() { archetypes_.clear(); }

void TArchetypeCollection::Delete(int index) {
  CheckIndex(index);
  // The archetype is moved out first and destroyed on return, so by the time its destructor runs
  // the list no longer has an entry for it.
  std::unique_ptr<TArchetype> gone = std::move(archetypes_[static_cast<size_t>(index)].second);
  archetypes_.erase(archetypes_.begin() + index);
}

// An archetype not held here gives index -1, which Delete refuses with the out-of-bounds error;
// the list is then unchanged.
void TArchetypeCollection::Remove(const TArchetype* archetype) { Delete(IndexOfArchetype(archetype)); }

// --- XML

void TArchetypeCollection::NameRoot(TXMLNode& root) {
  root.SetName(adlxml::kRootName);
  root.SetAttribute("xmlns:qva", adlxml::kArchetypeNamespace);
  root.SetAttribute("xmlns:xsi", adlxml::kSchemaInstanceNamespace);
}

namespace {
// The reader stops a file nested past what the definition could hold (the
// group limit plus the levels around and inside the groups), naming the line.
constexpr int32_t kMaxElementDepth = TDefinition::kMaxGroupDepth + 16;

// Files up to this size are read whole by the quick reader; longer ones go
// through the XML reader, which reads in pieces.
constexpr uintmax_t kMaxQuickFileSize = uintmax_t(256) << 20;

// The bytes the XML reader reads: carriage returns and Ctrl-Z dropped.
void DropStripped(std::string& text) {
  // A text with neither byte is left alone after two scans and is not rewritten.
  if (!std::memchr(text.data(), '\r', text.size()) && !std::memchr(text.data(), 26, text.size())) return;
  std::erase_if(text, [](char c) { return c == '\r' || c == 26; });
}

// The whole file, or false when it cannot be read at once.
bool ReadWholeFile(const std::string& fileName, std::string& text) {
  std::error_code ec;
  const uintmax_t size = std::filesystem::file_size(fileName, ec);
  // The limit is 256 * 2^20 = 268435456 bytes; a file of exactly that size is still read whole.
  if (ec || size > kMaxQuickFileSize) return false;
  std::FILE* file = std::fopen(fileName.c_str(), "rb");
  if (!file) return false;
  text.resize(static_cast<size_t>(size));
  const size_t got = std::fread(text.data(), 1, text.size(), file);
  // A file that changed size while being read is left to the XML reader.
  const bool whole = got == text.size() && std::fgetc(file) == EOF && !std::ferror(file);
  std::fclose(file);
  return whole;
}

// The common shape of a file read by the quick reader into input; false
// when the XML reader must read it.
bool ReadQuickly(std::string text, TArchetypeXMLInput& input) {
  DropStripped(text);
  return input.ReadText(std::move(text), kMaxElementDepth);
}

}  // namespace

bool TArchetypeCollection::LoadQuickly(const std::string& fileName,
                                       const std::function<bool(std::string_view)>& rootOk) {
  std::string text;
  TArchetypeXMLInput input;
  if (!ReadWholeFile(fileName, text) || !ReadQuickly(std::move(text), input)) return false;
  // The root's name is checked before anything is loaded, so a refusal leaves the collection
  // untouched. After this point a bad archetype throws out of LoadFromInput instead of answering
  // false, and the file is not read a second time.
  if (rootOk && !rootOk(input.Root()->Name())) return false;
  LoadFromInput(*input.Root());
  return true;
}

void TArchetypeCollection::LoadFromFile(const std::string& fileName) {
  if (LoadQuickly(fileName, {})) {
    SetFileName(fileName);
    return;
  }
  TXMLDoc document;
  document.MaxDepth = kMaxElementDepth;
  document.LoadFromFile(fileName);
  // LoadFromDoc sets the name it is given, here an empty one, so the real name must be set after
  // it. Both happen only once loading has succeeded, which keeps the old name on failure.
  LoadFromDoc(document, {});
  SetFileName(fileName);
}

void TArchetypeCollection::LoadFromString(const std::string& xmlText, const std::string& fileName) {
  {
    TArchetypeXMLInput input;
    // ReadQuickly works on its own copy of the text, so xmlText is still whole for the XML reader
    // below. The enclosing block also frees the quick reader's input before a tree is built.
    if (ReadQuickly(xmlText, input)) {
      LoadFromInput(*input.Root());
      SetFileName(fileName);
      return;
    }
  }
  TXMLDoc document;
  document.MaxDepth = kMaxElementDepth;
  document.LoadFromString(xmlText);
  LoadFromDoc(document, fileName);
  SetFileName(fileName);
}

void TArchetypeCollection::LoadFromDoc(TXMLDoc& document, const std::string& fileName) {
  LoadFromNode(*document.GetRoot());
  SetFileName(fileName);
}

void TArchetypeCollection::LoadFromNode(TXMLNode& root) {
  // Wraps the tree in the same input type the quick reader fills, so that one loading routine
  // serves both.
  const TArchetypeXMLInput input(root);
  LoadFromInput(*input.Root());
}

void TArchetypeCollection::LoadFromInput(const TArchetypeXMLIn& root) {
  // Every archetype is read before any joins: a file that fails halfway
  // leaves the collection as it was.
  std::vector<std::unique_ptr<TArchetype>> loaded;
  for (const TArchetypeXMLIn& element : root.Children()) {
    if (element.Name() != "archetype") continue;
    auto archetype = std::make_unique<TArchetype>(this);
    archetype->LoadXML(element);
    loaded.push_back(std::move(archetype));
  }
  for (auto& archetype : loaded) {
    // Filed under the identifier exactly as read, without the trimming AddArchetype does.
    std::string key = archetype->GetArchetypeID();
    Append(std::move(key), std::move(archetype));
  }
}

void TArchetypeCollection::SaveToNode(TXMLNode& root) {
  NameRoot(root);
  for (auto& [key, archetype] : archetypes_) archetype->SaveToXML(root);
}

void TArchetypeCollection::SaveToDoc(TXMLDoc& document) { SaveToNode(*document.GetRoot()); }

std::string TArchetypeCollection::Text(TArchetype* only) {
  std::string text;
  // Reserves the last length plus a sixteenth: after a text of 1600000 bytes, 1700000 are set
  // aside. The text of a single archetype neither uses the hint nor changes it.
  if (!only && textSizeHint_) text.reserve(textSizeHint_ + textSizeHint_ / 16);
  {
    // The text has its exact length once the writer is gone.
    TArchetypeXMLText out(text);
    out.Declaration();
    out.Open(adlxml::kRootName);
    out.Attribute("xmlns:qva", adlxml::kArchetypeNamespace);
    out.Attribute("xmlns:xsi", adlxml::kSchemaInstanceNamespace);
    if (only) {
      only->SaveXML(out);
    } else {
      for (auto& [key, archetype] : archetypes_) archetype->SaveXML(out);
    }
    out.Close();
    out.EndOfDocument();
  }
  if (!only) textSizeHint_ = text.size();
  return text;
}

std::string TArchetypeCollection::GetXML() { return Text(nullptr); }

void TArchetypeCollection::SaveToFile(const std::string& fileName) {
  StringToFile(fileName, Text(nullptr));
  SetFileName(fileName);
}

std::string TArchetypeCollection::GetArchetypeXML(int index) { return Text(GetArchetype(index)); }

// The text is built once and digested as it stands.
std::string TArchetypeCollection::GetMD5() { return MD5Hex(Text(nullptr)); }

// The filter is compared with each archetype's own identifier, not its key, and the copies are
// filed anew under their trimmed identifiers. The new collection starts with an empty file name
// and unmodified; callers that need a name must set it.
Ref<IArchetypeCollection> TArchetypeCollection::CopyTo(const std::vector<std::string>* filter) {
  Ref<IArchetypeCollection> copy = MakeRef<TArchetypeCollection>();
  for (auto& [key, archetype] : archetypes_) {
    if (filter && std::none_of(filter->begin(), filter->end(),
                               [&](const std::string& id) { return SameText(id, archetype->GetArchetypeID()); }))
      continue;
    CopyArchetypeToCollection(*archetype, *copy);
  }
  return copy;
}

TArchetype* CopyArchetypeToCollection(TArchetype& archetype, IArchetypeCollection& collection) {
  // The root "X" is only a holder for the element SaveToXML writes under it; it is dropped with
  // the scratch document.
  TXMLDoc scratch("X");
  archetype.SaveToXML(*scratch.GetRoot());
  // Built for the target collection from the start, because AddArchetype only files an archetype
  // and does not change the collection it was made with.
  auto copy = std::make_unique<TArchetype>(&collection);
  copy->LoadFromXML(*scratch.GetRoot()->FindDescendant("archetype"));
  return collection.AddArchetype(std::move(copy));
}

}  // namespace qv
