/*
 * Turns ADL text into an archetype. LoadADL reads the text, picks the version, rewrites the text
 * where needed and runs the grammar registered for that version under the parser lock. The result
 * is built up in one shared factory, which keeps open statements, names and values until they are
 * closed and attached to their parents; the finished archetype is then taken out of it. A parse
 * starts by replacing the factory, so that nothing left over from an earlier or failed one is
 * picked up.
 */
#include "adl/adl_factory.h"

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>

#include "adl/adl_utils.h"
#include "adl/lex_yacc.h"
#include "adl/parser_guard.h"
#include "platform/sys_exceptions.h"
#include "platform/text_case.h"
#include "util/string_utils.h"

namespace qv {
namespace {

// A function-local static exists from its first use, so static initialisers in other files can
// reach it too. Returning a reference lets GetADLFactory fill the slot and ResetADLFactory empty
// it.
Ref<TADLFactory>& FactorySlot() {
  static Ref<TADLFactory> factory;
  return factory;
}

std::string FactoryVersion() {
  Ref<TADLFactory>& f = FactorySlot();
  return f ? f->GetADLVersion() : "";
}

struct TVersionSourceInstaller {
  TVersionSourceInstaller() { SetBuilderADLVersionSource(FactoryVersion); }
} installVersionSource;

std::map<std::string, TADLGrammarParse>& Grammars() {
  static std::map<std::string, TADLGrammarParse> g;
  return g;
}

// A version registered with a null function counts as missing, the same as one that was not
// registered.
void RunGrammar(const std::string& version, std::istream& stream) {
  auto it = Grammars().find(version);
  if (it == Grammars().end() || !it->second) throw std::runtime_error("No ADL " + version + " grammar");
  it->second(stream);
}

}  // namespace

TADLFactory::TADLFactory() = default;
TADLFactory::~TADLFactory() = default;

IArchetype* TADLFactory::GetArchetype() {
  Assert(archetype_ != nullptr);
  return archetype_.get();
}

TcADLStackItem& TADLFactory::CurrentItem() {
  Assert(!items_.empty());
  return *items_.back();
}

void TADLFactory::AddPathSegment(const std::string& typeName, const std::string& nodeId) {
  TcADLStackItem& item = CurrentItem();
  if (!item.nodeReference) item.nodeReference = std::make_shared<TcADLNodeReference>();
  item.nodeReference->AddSegment(typeName, nodeId);
}

// Sets the comparison back to 5, which is "=" in GetComparisonText. The version is cleared as
// well, so CreateArchetype has to run before a reset, or the archetype gets an empty version.
void TADLFactory::ResetValues() {
  valueText_.clear();
  integerLow_ = integerHigh_ = 0;
  realHigh_ = realLow_ = 0;
  doubleValue_ = 0;
  comparison_ = 5;
  strings_.clear();
  stringObjects_.clear();
  realList_.clear();
  adlVersion_.clear();
}

std::string TADLFactory::GetComparisonText() const {
  static const char* const signs[] = {">=", ">", "<=", "<", "<>", "="};
  return comparison_ <= 5 ? signs[comparison_] : "";
}

TReferenceList* TADLFactory::CurrentReferenceList() {
  Assert(!referenceLists_.empty());
  return referenceLists_.back().get();
}

TcADL* TADLFactory::GetcADL() {
  if (!cadl_) cadl_ = std::make_unique<TcADL>();
  return cadl_.get();
}

TdADL* TADLFactory::GetdADL() {
  if (!dadl_) dadl_ = std::make_unique<TdADL>();
  return dadl_.get();
}

TdADLStatement* TADLFactory::CurrentdADLStatement() {
  if (pendingLeaf_) return pendingLeaf_.get();
  Assert(!dadlStatements_.empty(), "No statements on stack");
  return dadlStatements_.back().get();
}

void TADLFactory::CreateArchetype(const std::string& id) {
  archetype_ = MakeEHRArchetype(id);
  archetype_->SetADLVersion(adlVersion_);
}

void TADLFactory::SetStatementText(const std::string& text) { CurrentItem().statementText = text; }

void TADLFactory::SetCardinalityFlags(uint8_t flags) { CurrentItem().cardinalityFlags = flags; }

// Builds the match from the values collected so far and stores it in the current item. What is
// passed with std::move is used up, so the next AddIntegerValue or GetdADL starts afresh, while
// the list of reals is copied and stays behind.
void TADLFactory::CreateMatch(TcADLMatchType type, const std::string& text) {
  GetController();
  TcADLStackItem& item = CurrentItem();
  std::unique_ptr<TMatch> m;
  switch (type) {
    case TcADLMatchType::mtIntegerRange: m = std::make_unique<TIntegerRange>(integerLow_, integerHigh_); break;
    case TcADLMatchType::mtIntegerList: m = std::make_unique<TIntegerMatchList>(std::move(integerList_)); break;
    case TcADLMatchType::mtExtendedrange: m = std::make_unique<TExtendedRange>(realLow_, realHigh_); break;
    case TcADLMatchType::mtExtendedList: m = std::make_unique<TExtendedList>(text, realList_); break;
    case TcADLMatchType::mtAny: m = std::make_unique<TMatch>(text); break;
    case TcADLMatchType::mtBoolean: m = std::make_unique<TBooleanMatch>(text); break;
    case TcADLMatchType::mtCharacter: m = std::make_unique<TCharacter>(text); break;
    case TcADLMatchType::mtDuration: m = std::make_unique<TDuration>(text); break;
    case TcADLMatchType::mtNumericalComparator: m = std::make_unique<TNumericalComparison>(realLow_, comparison_); break;
    case TcADLMatchType::mtRegex: {
      static const TcADLMatchType byKind[] = {TcADLMatchType::mtRegex,          TcADLMatchType::mtUseNode,
                                              TcADLMatchType::mtArchetype,      TcADLMatchType::mtAllowArchetype,
                                              TcADLMatchType::mtInclude,        TcADLMatchType::mtExclude};
      // The kind of the innermost open statement picks the type given to the pattern: 4 gives
      // mtInclude, for example. 255 stands for no open statement and, like any kind above 5, leads
      // to mtObject.
      uint8_t kind = cadlStatements_.empty() ? 255 : cadlStatements_.back()->NodeKind();
      m = std::make_unique<TRegexMatch>(text, kind <= 5 ? byKind[kind] : TcADLMatchType::mtObject);
      break;
    }
    case TcADLMatchType::mtDate: m = std::make_unique<TDateMatch>(text); break;
    case TcADLMatchType::mtDateTime: m = std::make_unique<TDateTimeMatch>(text); break;
    case TcADLMatchType::mtStringlist: m = std::make_unique<TStringListMatch>(strings_); break;
    case TcADLMatchType::mtOrdinalChoice: {
      std::vector<TOrdinalChoice::TLine> lines;
      // strings_ and stringObjects_ run in step, as AddNameValue and AddString extend both.
      // "1=mild" is split at the first "=" into "1" and "mild", so the value may itself contain
      // "=".
      for (size_t i = 0; i < strings_.size(); ++i) {
        const std::string& s = strings_[i];
        size_t eq = s.find('=');
        lines.push_back({s.substr(0, eq), eq == std::string::npos ? "" : s.substr(eq + 1), stringObjects_[i]});
      }
      m = std::make_unique<TOrdinalChoice>(std::move(lines));
      break;
    }
    case TcADLMatchType::mtReferenceSection: m = std::make_unique<TReferenceSectionMatch>(PopReferenceList()); break;
    case TcADLMatchType::mtUseNode: m = std::make_unique<TUseNodeMatch>(item.nodeReference); break;
    case TcADLMatchType::mtObject: m = std::make_unique<TObjectmatch>(text); break;
    case TcADLMatchType::mtArchetype:
      // The item gives its reference away and is cleared, so StartNodeReference can be called for
      // it again. A use_node match shares the reference with the item instead.
      m = std::make_unique<TArchetypeMatch>(std::move(item.nodeReference));
      item.nodeReference.reset();
      break;
    case TcADLMatchType::mtdADL: m = std::make_unique<TdADLMatch>(std::move(dadl_)); break;
    case TcADLMatchType::mtQuantity: m = std::make_unique<TQuantityMatch>(std::move(dadl_)); break;
    case TcADLMatchType::mtAllowArchetype: m = std::make_unique<TAllowArchetypeMatch>(text); break;
    default: throw std::runtime_error("Unhandled Match type");
  }
  // An earlier match of the item is replaced (and freed).
  item.match = std::move(m);
  // The strings belong to this match: left behind, they would become the key
  // of the next dADL node name (term_definitions("en") read as "a, b, en").
  if (type == TcADLMatchType::mtStringlist || type == TcADLMatchType::mtOrdinalChoice) {
    strings_.clear();
    stringObjects_.clear();
  }
}

// Opens a statement. EndcADLStatement takes one statement, one stack item and one reference list,
// so a PushcADLStackItem and a PushReferenceList must go with each call of this.
void TADLFactory::BegincADLStatement(const std::string& typeName, uint8_t nodeKind) {
  cadlStatements_.push_back(std::make_unique<TcADLStatement>(GetController(), TcADLNodeName{typeName, nodeKind, ""}));
}

void TADLFactory::StartNodeReference(const std::string& typeName, const std::string& nodeId) {
  TcADLStackItem& item = CurrentItem();
  Assert(item.nodeReference == nullptr, "cADLNode reference leak");
  item.nodeReference = std::make_shared<TcADLNodeReference>();
  item.nodeReference->AddSegment(typeName, nodeId);
}

void TADLFactory::CreatecADL() {
  Assert(cadl_ == nullptr);
  cadl_ = std::make_unique<TcADL>();
}

// A value has followed the waiting name, which makes it a leaf. It is held apart from the stack
// until EnddADLStatement attaches it. The strings are cleared because the next name of kind 0
// would otherwise take them as its key.
void TADLFactory::CreatedADLLeaf() {
  Assert(!nodeNames_.empty(), "No nodenames on stack");
  std::unique_ptr<TdADLNodeName> name = std::move(nodeNames_.back());
  nodeNames_.pop_back();
  auto leaf = std::make_unique<TdADLLeaf>(std::move(name), valueType_, valueText_);
  if (valueType_ == 11) leaf->ValueStrings() = strings_;
  // A leaf left pending by a statement that never ended is dropped with it.
  pendingLeaf_ = std::move(leaf);
  strings_.clear();
  stringObjects_.clear();
}

// A pushed name waits until what follows decides what it is: a value makes it a leaf, another name
// or key makes it a node. With term_definitions("en") holding items("at0000") holding a text,
// pushing "items" turns the first name into an open node, pushing "text" does the same with
// "items", and CreatedADLLeaf takes "text". Three calls of EnddADLStatement then close them from
// the inside out.
void TADLFactory::PushdADLNodeName(const std::string& name, const std::string& keyText, uint8_t kind) {
  if (kind > 4) throw std::runtime_error("Unknown TdADLNodeType");
  if (!nodeNames_.empty()) {
    std::unique_ptr<TdADLNodeName> top = std::move(nodeNames_.back());
    nodeNames_.pop_back();
    dadlStatements_.push_back(std::make_unique<TdADLNode>(std::move(top)));
  }
  std::unique_ptr<TdADLNodeName> n;
  switch (kind) {
    case 0: n = std::make_unique<TdADLNodenameStringList>(name, strings_); break;
    case 1: n = std::make_unique<TdADLNodeNameExtended>(name, std::strtod(keyText.c_str(), nullptr)); break;
    case 2:
      if (!integerList_) integerList_ = std::make_unique<std::vector<int32_t>>();
      n = std::make_unique<TdADLNodeNameIntegerList>(name, std::move(integerList_));
      break;
    default: n = std::make_unique<TdADLNodeName>(name, kind, keyText); break;
  }
  nodeNames_.push_back(std::move(n));
  strings_.clear();
  stringObjects_.clear();
}

// For a keyed block without a name of its own. The waiting name becomes the enclosing node and the
// block takes over that node's name: after term_definitions, the key "en" yields
// term_definitions("en") inside it. Once that block has ended, the next key finds the same node on
// top and becomes its sibling.
void TADLFactory::PushdADLKey(const std::string& keyText, uint8_t kind) {
  if (kind != 4) throw std::runtime_error("Unknown TdADLNodeType");
  if (!nodeNames_.empty()) {
    std::unique_ptr<TdADLNodeName> top = std::move(nodeNames_.back());
    nodeNames_.pop_back();
    dadlStatements_.push_back(std::make_unique<TdADLNode>(std::move(top)));
  }
  // A keyed block with no attribute before it to key (the first line of a
  // section) is bad text, not a broken parser.
  if (dadlStatements_.empty()) throw EYaccActionSyntaxError();
  nodeNames_.push_back(std::make_unique<TdADLNodeName>(dadlStatements_.back()->Name(), 4, keyText));
}

void TADLFactory::CreatedADL() { dadl_ = std::make_unique<TdADL>(); }

// Kind 0 uses first alone, 1 the integers collected so far and 2 the range from first to second.
// occurrencesTarget_ must be set before the call: 1 for occurrences, anything else for
// cardinality.
void TADLFactory::SetOccurrences(int kind, int32_t first, int32_t second) {
  TcADLStackItem& item = CurrentItem();
  // An object may carry both occurrences and cardinality; only a second of
  // the same kind is wrong.
  std::unique_ptr<TOccurrences>& slot = occurrencesTarget_ == 1 ? item.occurrences : item.cardinality;
  Assert(slot == nullptr, "Occurrences is not nil");
  std::unique_ptr<TOccurrences> o;
  switch (kind) {
    case 0: o = std::make_unique<TOccurrences>(first); break;
    case 1:
      if (!integerList_) integerList_ = std::make_unique<std::vector<int32_t>>();
      o = std::make_unique<TListOccurences>(std::move(integerList_));
      break;
    case 2: o = std::make_unique<TRangeOccurrences>(first, second); break;
    default: throw std::runtime_error("Unknown Occurrences type");
  }
  slot = std::move(o);
}

void TADLFactory::PushcADLStackItem() { items_.push_back(std::make_unique<TcADLStackItem>()); }

void TADLFactory::PushReferenceList() { referenceLists_.push_back(std::make_unique<TReferenceList>()); }

Ref<IArchetype> TADLFactory::TakeArchetype() {
  Assert(archetype_ != nullptr);
  return std::move(archetype_);
}

std::unique_ptr<TReferenceList> TADLFactory::PopReferenceList() {
  Assert(!referenceLists_.empty(), "Reference List stack is empty");
  std::unique_ptr<TReferenceList> r = std::move(referenceLists_.back());
  referenceLists_.pop_back();
  return r;
}

std::unique_ptr<TcADL> TADLFactory::TakecADL() {
  Assert(cadl_ != nullptr);
  return std::move(cadl_);
}

// Closes the innermost statement and fills in what was not given: occurrences of 1, a cardinality
// from 1 with an open upper end, and an empty object match. The statement leaves the stack before
// it is attached, so the top is then its parent; without a parent it goes to the section itself.
void TADLFactory::EndcADLStatement() {
  Assert(!items_.empty());
  std::unique_ptr<TcADLStackItem> item = std::move(items_.back());
  items_.pop_back();
  if (!item->occurrences) item->occurrences = std::make_unique<TOccurrences>(1);
  if (!item->cardinality) item->cardinality = std::make_unique<TRangeOccurrences>(1, kADLOpenUpper);
  if (!item->match) item->match = std::make_unique<TObjectmatch>("");
  Assert(!cadlStatements_.empty());
  std::unique_ptr<TcADLStatement> s = std::move(cadlStatements_.back());
  cadlStatements_.pop_back();
  s->SetReferenceList(PopReferenceList());
  s->SetOccurrences(std::move(item->occurrences));
  s->SetCardinality(std::move(item->cardinality));
  s->SetStatementText(item->statementText);
  s->SetMatch(std::move(item->match));
  s->SetCardinalityFlags(item->cardinalityFlags);
  if (!cadlStatements_.empty()) cadlStatements_.back()->AddChild(std::move(s));
  else GetcADL()->AddStatement(std::move(s));
}

std::unique_ptr<TdADL> TADLFactory::TakedADL() {
  Assert(dadl_ != nullptr, "Current dADLObject is nil");
  return std::move(dadl_);
}

// Closes the pending leaf if there is one, else the innermost open node. Type 6 takes a reference
// list from the stack, which must have been pushed before. Collected integers and strings are
// dropped here so that they do not end up in the next statement.
void TADLFactory::EnddADLStatement() {
  std::unique_ptr<TdADLStatement> s;
  if (pendingLeaf_) {
    s = std::move(pendingLeaf_);
  } else {
    Assert(!dadlStatements_.empty(), "Attempting to retrieve dADL statement that does not exist on stack");
    s = std::move(dadlStatements_.back());
    dadlStatements_.pop_back();
  }
  if (valueType_ > 13) throw std::runtime_error("Unknown dADL datatype");
  if (valueType_ == 6) s->SetReferenceList(PopReferenceList());
  integerList_.reset();
  strings_.clear();
  stringObjects_.clear();
  if (dadlStatements_.empty()) GetdADL()->AddStatement(std::move(s));
  else dadlStatements_.back()->AddChild(std::move(s));
}

// The list is made on the first value because its users move it away.
void TADLFactory::AddIntegerValue(int32_t v) {
  if (!integerList_) integerList_ = std::make_unique<std::vector<int32_t>>();
  integerList_->push_back(v);
}

void TADLFactory::AddNameValue(int32_t object, const std::string& name, const std::string& value) {
  strings_.push_back(name + "=" + value);
  stringObjects_.push_back(object);
}

void TADLFactory::AddString(const std::string& text) {
  strings_.push_back(text);
  stringObjects_.push_back(0);
}

Ref<TADLFactory> GetADLFactory() {
  Ref<TADLFactory>& f = FactorySlot();
  if (!f) f = MakeRef<TADLFactory>();
  return f;
}

void ResetADLFactory() { FactorySlot() = Ref<TADLFactory>(); }

// An empty stack gives 0 rather than failing, so callers cannot tell it from a pushed 0.
int32_t TStateStack::Pop() {
  if (items_.empty()) return 0;
  int32_t v = items_.back();
  items_.pop_back();
  return v;
}

// Lives for the whole process and is not replaced like the factory, which is why ParseADL12 clears
// it.
Ref<TStateStack> GetStateStack() {
  static Ref<TStateStack> stack = MakeRef<TStateStack>();
  return stack;
}

// ---------------------------------------------------------------------------

TADLGrammarParse SetADLGrammar(const std::string& version, TADLGrammarParse parse) {
  // Indexing makes a null entry for a new version, so its first registration returns null. With
  // the result a caller can put the former grammar back.
  TADLGrammarParse before = Grammars()[version];
  Grammars()[version] = parse;
  return before;
}

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The version clause of an ADL 1.1 header, "archetype (adl_version=1.1)",
// blanks allowed between its tokens and the keyword in any letter case.
bool HasADL11VersionClause(const std::string& text) {
  const std::string key = "adl_version";
  // Walks back from the key over blanks, the bracket and blanks to "archetype", then forward over
  // "=" to the number. An occurrence that fails a test is skipped and the search goes on, since
  // the word may also stand elsewhere in the text.
  for (size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + 1)) {
    size_t i = at;
    while (i > 0 && IsBlank(text[i - 1])) --i;
    if (i == 0 || text[i - 1] != '(') continue;
    --i;
    while (i > 0 && IsBlank(text[i - 1])) --i;
    if (i < 9 || !SameText(std::string_view(text).substr(i - 9, 9), "archetype")) continue;
    size_t j = at + key.size();
    while (j < text.size() && IsBlank(text[j])) ++j;
    if (j >= text.size() || text[j] != '=') continue;
    ++j;
    while (j < text.size() && IsBlank(text[j])) ++j;
    if (text.compare(j, 3, "1.1") != 0) continue;
    j += 3;
    // Refuses "1.10" and "1.1.2", which merely begin like 1.1.
    if (j < text.size() && ((text[j] >= '0' && text[j] <= '9') || text[j] == '.')) continue;
    return true;
  }
  return false;
}

}  // namespace

// Accepts both adl_version=1.1 and adl_version = <"1.4">, giving "1.1" and "1.4". Unlike
// DetectADLVersion it reports whatever number stands there, at most 16 digits and dots, or an
// empty string when no occurrence has one.
std::string DeclaredADLVersion(const std::string& text) {
  const std::string key = "adl_version";
  for (size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + 1)) {
    size_t j = at + key.size();
    while (j < text.size() && IsBlank(text[j])) ++j;
    if (j >= text.size() || text[j] != '=') continue;
    ++j;
    while (j < text.size() && (IsBlank(text[j]) || text[j] == '<' || text[j] == '"')) ++j;
    size_t end = j;
    while (end < text.size() && end - j < 16 && ((text[end] >= '0' && text[end] <= '9') || text[end] == '.')) ++end;
    if (end > j) return text.substr(j, end - j);
  }
  return {};
}

// The first "language = <" whose key is the whole word: "original_language
// = <" is another statement, which the renaming must leave alone.
static size_t FindLanguageKey(const std::string& text) {
  static const std::string key = "language = <";
  for (size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + 1)) {
    // The start of the text counts as a blank. The cast keeps bytes above 127 from reaching
    // isalnum as negative values, for which its behaviour is undefined.
    const unsigned char before = at ? static_cast<unsigned char>(text[at - 1]) : ' ';
    if (!std::isalnum(before) && before != '_') return at;
  }
  return std::string::npos;
}

// Whatever is not marked as 1.1 is taken as 1.2, even if it declares another version. The
// preparation is asked for when a language key stands before the first "definition".
std::string DetectADLVersion(const std::string& text, bool& prepare) {
  prepare = false;
  if (text.find("adl_version = <\"1.1\">") != std::string::npos || HasADL11VersionClause(text)) return "1.1";
  // Any key ending in "language" asks for the preparation (an ADL 1.4 style
  // language section's "original_language" does): its other steps are needed
  // there, and the renaming takes the whole key only.
  size_t lang = text.find("language = <");
  size_t def = text.find("definition");
  prepare = lang != std::string::npos && def != std::string::npos && lang < def;
  return "1.2";
}

// The first whole language key becomes "_language", " = <>" (with exactly these blanks) becomes an
// empty quoted value, and use_node lines get a fixed form. Lines end in CR LF afterwards,
// including a last one that had no line end.
std::string PrepareADL12Text(const std::string& text) {
  std::string t = text;
  size_t lang = FindLanguageKey(t);
  if (lang != std::string::npos) t.insert(lang, "_");
  std::string r;
  const std::string empty = " = <>";
  for (size_t i = 0; i < t.size();) {
    if (t.compare(i, empty.size(), empty) == 0) {
      r += " = <\"\">";
      i += empty.size();
    } else {
      r.push_back(t[i++]);
    }
  }
  std::string out;
  size_t start = 0;
  while (start < r.size()) {
    size_t nl = r.find('\n', start);
    std::string line = r.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
    start = nl == std::string::npos ? r.size() : nl + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // "use_node ELEMENT /data[at0001] -- copy" becomes "use_node ELEMENT /data[at0001]/". The
    // comment has to go first, or the slash would be added to it and not to the path.
    if (Trim(line).rfind("use_node", 0) == 0) {
      size_t dash = line.find("--");
      if (dash != std::string::npos) line.erase(dash);
      line = TrimTrailingBlanks(line);
      if (line.empty() || line.back() != '/') line.push_back('/');
    }
    out += line + "\r\n";
  }
  return out;
}

Ref<IArchetype> ParseADL11(std::istream& stream) {
  // Held until the archetype has been taken, as the factory is shared by all parses. The return
  // value is built before the lock is released.
  TParserLock lock;
  ResetADLFactory();
  RunGrammar("1.1", stream);
  return GetADLFactory()->TakeArchetype();
}

Ref<IArchetype> ParseADL12(std::istream& stream) {
  Ref<IArchetype> result;
  {
    TParserLock lock;
    GetStateStack()->Clear();
    ResetADLFactory();
    RunGrammar("1.2", stream);
    result = GetADLFactory()->TakeArchetype();
  }
  return result;
}

// The stream is read from its start wherever it stood, so it must be seekable. The preparation
// belongs to "Autodetect": text loaded with an explicit "1.2" goes to the grammar as it is, apart
// from the byte-order mark.
Ref<IArchetype> LoadADL(std::istream& stream, const std::string& version) {
  // The whole text is read once; a UTF-8 byte-order mark (which archetype
  // tools write) is no part of the ADL text and would be a syntax error.
  stream.clear();
  stream.seekg(0);
  std::ostringstream copy;
  copy << stream.rdbuf();
  std::string text = copy.str();
  if (text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);
  std::string chosen = version;
  bool prepare = false;
  if (SameText(version, "Autodetect")) chosen = DetectADLVersion(text, prepare);
  if (chosen == "1.1") {
    std::istringstream in(text);
    return ParseADL11(in);
  }
  if (chosen == "1.2") {
    std::istringstream in(prepare ? PrepareADL12Text(text) : text);
    return ParseADL12(in);
  }
  throw std::runtime_error("Unknown ADL Version");
}

Ref<IArchetype> LoadADLText(const std::string& text, const std::string& version) {
  std::istringstream in(text);
  return LoadADL(in, version);
}

Ref<IArchetype> LoadADLFile(const std::string& fileName, const std::string& version) {
  std::ifstream in(fileName, std::ios::binary);
  if (!in) throw std::runtime_error("Cannot open file \"" + fileName + "\"");
  return LoadADL(in, version);
}

// Letter case does not matter, and a type without a match of its own gets mtAny.
TcADLMatchType MatchTypeOfDataType(const std::string& name) {
  if (SameText(name, "CO")) return TcADLMatchType::mtOrdinalChoice;
  if (SameText(name, "PQ")) return TcADLMatchType::mtQuantity;
  return TcADLMatchType::mtAny;
}

}  // namespace qv
