/*
 * Holds an archetype's content as two kinds of tree, dADL statements (nodes and leaves) and cADL
 * statements, and writes them back as ADL text. Owners keep each child beside a lookup key taken
 * when the child is added, and the searches by name, key or path compare those stored keys.
 * Writing runs from the top down, each statement getting its indent; a dADL statement also gets
 * its position in a run of keyed siblings, because in the 1.2 layout one sibling opens the shared
 * bracket and another closes it. A cADL statement first fills its missing parts with defaults,
 * then leaves its constraint to its match.
 */
#include "adl/adl_model.h"

#include <stdexcept>

#include "adl/adl_archetype.h"
#include "adl/adl_match.h"
#include "adl/adl_utils.h"
#include "archetype/adl_strings.h"
#include "archetype/adl_xml.h"
#include "platform/sys_exceptions.h"
#include "platform/text_case.h"
#include "util/string_utils.h"

namespace qv {
namespace {

// Shared by occurrence lists and integer-list names; an empty list gives "".
std::string JoinInts(const std::vector<int32_t>& v) {
  std::string r;
  for (size_t i = 0; i < v.size(); ++i) {
    if (i) r += ", ";
    r += std::to_string(v[i]);
  }
  return r;
}

// Searches in order and returns the first hit, so of several entries with the same key the later
// ones can be reached by index alone.
template <class List>
int IndexOfKey(const List& list, const std::string& key) {
  for (size_t i = 0; i < list.size(); ++i)
    if (SameText(list[i].first, key)) return static_cast<int>(i);
  return -1;
}

// Must stay outside 0 to 3: WriteHead tests that range to add the extra indent, and the writers
// close a bracket for 2 and 3.
constexpr int kNamedByParent = 4;

// The position of statement i in the run of keyed siblings of its name
// (0 first, 1 middle, 2 last, 3 only), by which the 1.2 layout writes the
// name once around the run: name = < ["a"] = <..> ["b"] = <..> >. Below an
// unkeyed statement of the same name (as the 1.2 reader builds them) the
// name is already written: kNamedByParent, nothing opens or closes there.
int KeyedRunPosition(const TdADLStatementList& list, size_t i, const TdADLStatement* parent) {
  // For the siblings a("x"), a("y"), a("z") the results are 0, 1 and 2. Positions must come in
  // such matching sets, or the brackets would not balance.
  const TdADLStatement& s = *list[i].second;
  // The value has no effect for an unkeyed statement, since the writers test the key before the
  // position.
  if (s.KeyText().empty()) return 1;
  if (parent && parent->KeyText().empty() && SameText(parent->Name(), s.Name())) return kNamedByParent;
  auto sameRun = [&](size_t j) {
    const TdADLStatement& o = *list[j].second;
    return !o.KeyText().empty() && SameText(o.Name(), s.Name());
  };
  // Looks at the direct neighbours alone, so another name between them splits a run: a("x"), b,
  // a("y") gives 3 for both a's, and each opens and closes its own bracket. The index tests keep
  // the look to either side within the list.
  const bool before = i > 0 && sameRun(i - 1), after = i + 1 < list.size() && sameRun(i + 1);
  if (!before && !after) return 3;
  if (!before) return 0;
  if (!after) return 2;
  return 1;
}

// Stands in until a lookup is set, so termLookup can be called without a null test. Setting a null
// lookup puts it back.
IADLTermSource* NoTerms(IArchetype*) { return nullptr; }
IADLTermSource* (*termLookup)(IArchetype*) = NoTerms;

}  // namespace

void SetArchetypeTermSourceLookup(IADLTermSource* (*lookup)(IArchetype*)) { termLookup = lookup ? lookup : NoTerms; }
// The result can be null, for want of an archetype or of terms, and callers have to test it.
IADLTermSource* ArchetypeTermSource(IArchetype* archetype) { return archetype ? termLookup(archetype) : nullptr; }

// Column 0 is the name, 1 the value and -1 both together; other columns are empty.
std::string TTreeItem::Caption(int column) {
  if (column == 0) return name_;
  if (column == 1) return value_;
  if (column == -1) return name_ + " : " + value_;
  return "";
}

// ---------------------------------------------------------------------------

std::string TReferenceList::Item(int index) const { return items_.at(static_cast<size_t>(index)); }

void TReferenceList::SetItem(int index, std::string text) { items_.at(static_cast<size_t>(index)) = std::move(text); }

// The terminology stands once, before the first code: "local::at0001, at0002". Without a
// terminology the codes follow each other with no prefix.
std::string TReferenceList::AsText() const {
  if (terminologyId_.empty() && items_.empty()) return "";
  std::string r;
  if (!terminologyId_.empty()) r = terminologyId_ + "::";
  for (size_t i = 0; i < items_.size(); ++i) {
    if (i) r += ", ";
    r += items_[i];
  }
  return r;
}

void TReferenceList::WriteADL(TStringBuffer& buffer) const {
  // Nothing at all is written for an empty list, not "[]", so callers needn't test for one.
  if (terminologyId_.empty() && items_.empty()) return;
  buffer.Append("[");
  buffer.Append(AsText());
  buffer.Append("]");
}

// One occurrence is the default and gives an empty text, from which OccurrenceParts knows to leave
// the clause out.
std::string TOccurrences::AsText() const { return value_ == 1 ? "" : std::to_string(value_); }

// An upper bound of kADLOpenUpper means no limit. 0 without limit is "*", 1 without limit is
// "1..*", and 2 to 5 is "2..5". Unlike the single count, 1 to 1 is spelled out as "1..1".
std::string TRangeOccurrences::AsText() const {
  if (value_ == 0 && upper_ == kADLOpenUpper) return "*";
  return std::to_string(value_) + ".." + (upper_ == kADLOpenUpper ? std::string("*") : std::to_string(upper_));
}

// The base value of 0 is not used by Matches or AsText here; the list alone decides.
TListOccurences::TListOccurences(std::unique_ptr<std::vector<int32_t>> list) : TOccurrences(0), list_(std::move(list)) {
  Assert(list_ != nullptr);
}

bool TListOccurences::Matches(int32_t n) const {
  for (int32_t v : *list_)
    if (v == n) return true;
  return false;
}

std::string TListOccurences::AsText() const { return JoinInts(*list_); }

// ---------------------------------------------------------------------------

TdADLNodeName::TdADLNodeName(std::string name, uint8_t kind, std::string_view keyText)
    : name_(std::move(name)), kind_(kind), keyText_(StripQuotes(keyText)) {}

// Keys are held without their quotes, as in the constructor; WriteHead puts quotes and escapes
// back for the 1.2 layout.
void TdADLNodeName::SetKeyText(std::string_view text) { keyText_ = StripQuotes(text); }

TdADLNodenameStringList::TdADLNodenameStringList(std::string name, std::vector<std::string> strings)
    : TdADLNodeName(std::move(name), 0, ""), strings_(std::move(strings)) {}

// Worked out from the list at each call, which is why the constructor hands the base an empty key
// text. The number and integer-list names do the same.
std::string TdADLNodenameStringList::KeyText() const {
  std::string r;
  for (size_t i = 0; i < strings_.size(); ++i) {
    if (i) r += ", ";
    r += strings_[i];
  }
  return r;
}

TdADLNodeNameExtended::TdADLNodeNameExtended(std::string name, double value)
    : TdADLNodeName(std::move(name), 1, ""), value_(value) {}

std::string TdADLNodeNameExtended::KeyText() const { return ADLFloatText(value_); }

TdADLNodeNameIntegerList::TdADLNodeNameIntegerList(std::string name, std::unique_ptr<std::vector<int32_t>> list)
    : TdADLNodeName(std::move(name), 2, ""), list_(std::move(list)) {
  Assert(list_ != nullptr);
}

std::string TdADLNodeNameIntegerList::KeyText() const { return JoinInts(*list_); }

// ---------------------------------------------------------------------------

TdADLStatement::TdADLStatement(std::unique_ptr<TdADLNodeName> name) : name_(std::move(name)) {
  Assert(name_ != nullptr);
}

// Looks for a direct child first, then for the key one level down. For name "items" and key
// "at0001" without a direct hit, it takes the unkeyed child "items" and searches that one's
// children for "items" with the key. On failure found is null and the result false.
bool TdADLStatement::FindChild(const std::string& name, const std::string& key, TdADLStatement*& found) {
  found = nullptr;
  int i = IndexOfChild(name, key);
  if (i < 0 && !key.empty()) {
    // Keyed children may sit below an unkeyed statement of the same name.
    int plain = IndexOfChild(name, "");
    if (plain >= 0) {
      TdADLStatement* holder = Child(plain);
      int j = holder ? holder->IndexOfChild(name, key) : -1;
      if (j >= 0) found = holder->Child(j);
      return found != nullptr;
    }
  }
  if (i >= 0) found = Child(i);
  return found != nullptr;
}

// The default for statements that carry no codes. It throws instead of returning null, so ask only
// where a list is expected; TdADLLeaf overrides it.
TReferenceList* TdADLStatement::ReferenceList() { throw std::runtime_error("Do not have a reference list"); }

// Returns the index of the child that holds a matching "text" statement, not of the "text" itself.
// In items("at0001") = <text = <"Pulse">>, searching for "Pulse" gives the position of the at0001
// entry.
int TdADLStatement::IndexOfTextChild(const std::string& text) {
  for (int i = 0; i < ChildCountOf(); ++i) {
    TdADLStatement* c = Child(i);
    TdADLStatement* t = nullptr;
    if (c && c->FindChild("text", "", t) && SameText(t->ValueText(), text)) return i;
  }
  return -1;
}

std::string TdADLStatement::Caption(int column) {
  if (column != 0 && column != -1) return "";
  std::string k = KeyText();
  return k.empty() ? Name() : Name() + "(" + k + ")";
}

// Writes what stands before " =" and reports in level the indent at which the caller must put its
// own brackets. In 1.1 that is name(key) at the given indent. A version other than "1.1" gets the
// 1.2 layout, where the first or only statement of a run also opens the shared "name = <".
void TdADLStatement::WriteHead(TStringBuffer& b, int indent, const std::string& version, int pos, int& level) const {
  level = indent;
  std::string key = KeyText();
  if (version == "1.1") {
    WriteIndent(b, indent);
    b.Append(Name());
    if (!key.empty()) b.Append("(" + key + ")");
    return;
  }
  if (!key.empty()) {
    if (pos == 0 || pos == 3) {
      WriteIndent(b, indent);
      b.AppendLine(Name() + " =");
      WriteIndent(b, indent);
      b.AppendLine("<");
    }
    // Inside the run's "name = <" (opened by the first of the run).
    if (pos >= 0 && pos <= 3) level = indent + 1;
    // With kNamedByParent the level is still the given indent, because the unkeyed parent has
    // already moved its children one step in.
    WriteIndent(b, level);
    b.Append("[" + ADLQuoted(key) + "]");  // a quote in the key escaped, as the reader takes it
  } else {
    WriteIndent(b, indent);
    b.Append(Name());
  }
}

void TdADLNode::AddChild(std::unique_ptr<TdADLStatement> child) {
  Assert(child != nullptr);
  // The key is fixed at this moment. Changing the child's key text afterwards doesn't reach the
  // stored copy, and lookups would go on using the old one.
  std::string key = child->DADLKey();
  children_.emplace_back(std::move(key), std::move(child));
}

// An index out of range gives null here, while SetChild throws for it.
TdADLStatement* TdADLNode::Child(int index) {
  if (index < 0 || index >= ChildCountOf()) return nullptr;
  return children_[static_cast<size_t>(index)].second.get();
}

// Relies on DADLKeyOf building the same form that DADLKey gave when the child was added.
int TdADLNode::IndexOfChild(const std::string& name, const std::string& key) const {
  return IndexOfKey(children_, DADLKeyOf(name, key));
}

// Looks at leaves alone and compares their text exactly, without the SameText used for names and
// keys.
int TdADLNode::IndexOfValue(const std::string& text) const {
  for (size_t i = 0; i < children_.size(); ++i)
    if (children_[i].second->IsLeaf() && children_[i].second->ValueText() == text) return static_cast<int>(i);
  return -1;
}

// A node has children instead of a value, so there is no value type to set.
void TdADLNode::SetValueType(uint8_t) { throw std::runtime_error("Cannot be changed"); }

// Replaces the statement but keeps the stored key, so the new one needs the same name and key to
// be found properly. The old statement is destroyed, and pointers to it become invalid.
void TdADLNode::SetChild(int index, std::unique_ptr<TdADLStatement> child) {
  children_.at(static_cast<size_t>(index)).second = std::move(child);
}

void TdADLNode::SetReferenceList(std::unique_ptr<TReferenceList>) { throw std::runtime_error("Not supported"); }

// In the 1.2 layout, two children item("a") and item("b") come out as item = < ["a"] = <..> ["b"]
// = <..> >. The first writes the outer opening through WriteHead, the second its closing at the
// end of this method.
void TdADLNode::WriteADL(TStringBuffer& b, int indent, const std::string& version, int pos) {
  int level = indent;
  WriteHead(b, indent, version, pos, level);
  b.AppendLine(" =");
  WriteIndent(b, level);
  b.AppendLine("<");
  const int n = ChildCountOf();
  // Passing this node as the parent lets keyed children of the same name see that their name is
  // already written.
  for (int i = 0; i < n; ++i)
    children_[static_cast<size_t>(i)].second->WriteADL(b, level + 1, version,
                                                       KeyedRunPosition(children_, static_cast<size_t>(i), this));
  WriteIndent(b, level);
  b.AppendLine(">");
  // Closes the bracket that WriteHead opened for position 0 or 3. It stands at indent, one step
  // left of the statement's own brackets at level.
  if (version != "1.1" && !KeyText().empty() && (pos == 2 || pos == 3)) {
    WriteIndent(b, indent);
    b.AppendLine(">");
  }
}

TdADLLeaf::TdADLLeaf(std::unique_ptr<TdADLNodeName> name, uint8_t valueType, std::string valueText)
    : TdADLStatement(std::move(name)), valueType_(valueType), valueText_(std::move(valueText)) {}

// Throws when no list was set; callers that can do without one must know beforehand that the leaf
// holds codes.
TReferenceList* TdADLLeaf::ReferenceList() {
  if (!referenceList_) throw std::runtime_error("Do not have a reference list");
  return referenceList_.get();
}

// Creates the list on first use. From then on a leaf of type 11 takes its text from this list and
// no longer from valueText_, even while the list is empty.
std::vector<std::string>& TdADLLeaf::ValueStrings() {
  if (!valueStrings_) valueStrings_ = std::make_unique<std::vector<std::string>>();
  return *valueStrings_;
}

std::string TdADLLeaf::ValueText() const {
  // Each string is quoted by itself and "..." is left bare, since in quotes it would read back as
  // an ordinary string.
  if (valueType_ == 11 && valueStrings_) {
    std::string r;
    for (size_t i = 0; i < valueStrings_->size(); ++i) {
      if (i) r += ", ";
      const std::string& s = (*valueStrings_)[i];
      r += s == "..." ? s : ADLQuoted(s);
    }
    return r;
  }
  // A text that parses as a date is reduced to its first ten characters, the yyyy-mm-dd part; one
  // that doesn't parse is returned as it stands.
  if (valueType_ == 8) {
    double d = 0;
    if (ISOTextToDate(valueText_, d)) return ISODateTimeText(d).substr(0, 10);
  }
  return valueText_;
}

// Shows the raw valueText_, not the formatted ValueText. Type 9 has no value, so its caption ends
// with the name and key.
std::string TdADLLeaf::Caption(int column) {
  std::string c = TdADLStatement::Caption(column);
  if ((column == 0 || column == -1) && valueType_ != 9) c += "->" + valueText_;
  return c;
}

void TdADLLeaf::WriteADL(TStringBuffer& b, int indent, const std::string& version, int pos) {
  int level = indent;
  WriteHead(b, indent, version, pos, level);
  // Type 9 is a leaf without a value: its head is written and nothing more. Strings of type 11
  // reach the last branch, because ValueText has already quoted them and a second quoting would
  // merge them into one string.
  if (valueType_ != 9) {
    b.Append(" = <");
    // Quotes escaped and an interval between its bars, as the reader wants them.
    // ADL 1.2 has no list of codes as a value ("<[" opens a keyed
    // attribute there): the list is written whole, "[local::at0001, at0002]",
    // as a string.
    if (valueType_ == 0) b.Append(ADLQuoted(ValueText()));
    else if (valueType_ == 6) b.Append(ADLQuoted(referenceList_ ? "[" + referenceList_->AsText() + "]" : ValueText()));
    else if (valueType_ == 12) b.Append("|" + ValueText() + "|");
    else if (valueType_ == 3) b.Append(adlxml::ADLRealText(ValueText()));  // "2.0", not the integer 2
    else b.Append(ValueText());
    b.Append(">");
  }
  b.AppendLine("");
  // A leaf can end a run just as a node can, so it closes the shared bracket by the same rule.
  if (version != "1.1" && !KeyText().empty() && (pos == 2 || pos == 3)) {
    WriteIndent(b, indent);
    b.AppendLine(">");
  }
}

void TdADL::AddStatement(std::unique_ptr<TdADLStatement> statement) {
  Assert(statement != nullptr);
  // As in TdADLNode, the key is taken once, when the statement is added.
  std::string key = statement->DADLKey();
  statements_.emplace_back(std::move(key), std::move(statement));
}

// There is no parent at the top, so the neighbours alone decide where a run opens and closes.
void TdADL::WriteADL(TStringBuffer& b, int indent, const std::string& version) {
  for (size_t i = 0; i < statements_.size(); ++i)
    statements_[i].second->WriteADL(b, indent, version, KeyedRunPosition(statements_, i, nullptr));
}

// The same search in two steps as TdADLStatement::FindChild, for the top level: the direct key
// first, then the children of the unkeyed statement of that name.
bool TdADL::FindStatement(const std::string& name, const std::string& key, TdADLStatement*& found) {
  found = nullptr;
  int i = IndexOfKey(statements_, TdADLStatement::DADLKeyOf(name, key));
  if (i >= 0) {
    found = statements_[static_cast<size_t>(i)].second.get();
    return true;
  }
  int plain = IndexOfKey(statements_, TdADLStatement::DADLKeyOf(name, ""));
  if (plain < 0) return false;
  TdADLStatement* holder = statements_[static_cast<size_t>(plain)].second.get();
  int j = holder->IndexOfChild(name, key);
  if (j >= 0) found = holder->Child(j);
  return found != nullptr;
}

TdADLStatement* TdADL::Statement(int index) {
  if (index < 0 || index >= Count()) return nullptr;
  return statements_[static_cast<size_t>(index)].second.get();
}

int TdADL::IndexOf(const std::string& name, const std::string& key) const {
  return IndexOfKey(statements_, TdADLStatement::DADLKeyOf(name, key));
}

void TdADL::SetStatement(int index, std::unique_ptr<TdADLStatement> statement) {
  statements_.at(static_cast<size_t>(index)).second = std::move(statement);
}

// ---------------------------------------------------------------------------

std::string TcADLNodeName::Text() const {
  // Kind 0 is an ordinary object, with its id in brackets when it has one: "ELEMENT[at0004]", or
  // "ELEMENT" alone. The other kinds start with their ADL keyword, and an unknown kind throws
  // instead of writing a broken line.
  switch (nodeKind) {
    case 0: return nodeId.empty() ? typeName : typeName + "[" + nodeId + "]";
    case 1: return "use_node " + typeName + " " + nodeId;
    case 2: return "use_archetype " + typeName;
    case 3: return "allow_archetype " + typeName + " ";
    case 4: return "include " + typeName + " ";
    case 5: return "exclude " + typeName + " ";
    default: throw std::runtime_error("New Node type");
  }
}

const TcADLNodeName& TcADLNodeReference::Segment(int index) const { return segments_.at(static_cast<size_t>(index)); }

void TcADLNodeReference::AddSegment(std::string typeName, std::string nodeId) {
  segments_.push_back({std::move(typeName), 1, std::move(nodeId)});
}

// Each segment ends with a slash, and its brackets are written even round an empty id. Segments
// without a type, at0000 and at0004, give "[at0000]/[at0004]/".
std::string TcADLNodeReference::PathText() const {
  std::string r;
  for (const TcADLNodeName& s : segments_) r += s.typeName + "[" + s.nodeId + "]/";
  return r;
}

TcADLStatement::TcADLStatement(IArchetype* archetype, TcADLNodeName name) : archetype_(archetype), name_(std::move(name)) {}
// Defined here because destroying the match needs the full TMatch type, which this source gets
// from adl_match.h.
TcADLStatement::~TcADLStatement() = default;

TcADLStatement* TcADLStatement::Child(int index) {
  if (index < 0 || index >= ChildCountOf()) return nullptr;
  return children_[static_cast<size_t>(index)].second.get();
}

// The key is the node id, or else the type name, as it is at this moment. Set the codes before
// adding the child, because later changes don't update the stored key.
void TcADLStatement::AddChild(std::unique_ptr<TcADLStatement> child) {
  Assert(child != nullptr, "Trying to add nil cADL statement");
  std::string key = child->Key();
  children_.emplace_back(std::move(key), std::move(child));
}

void TcADLStatement::SetCardinality(std::unique_ptr<TOccurrences> o) {
  // Cardinality, occurrences and match can each be set once. ApplyDefaults fills them too, so set
  // them before the statement is first written.
  Assert(cardinality_ == nullptr);
  cardinality_ = std::move(o);
}

void TcADLStatement::SetOccurrences(std::unique_ptr<TOccurrences> o) {
  Assert(occurrences_ == nullptr);
  occurrences_ = std::move(o);
}

void TcADLStatement::SetMatch(std::unique_ptr<TMatch> m) {
  Assert(match_ == nullptr);
  match_ = std::move(m);
}

void TcADLStatement::SetReferenceList(std::unique_ptr<TReferenceList> list) {
  // Unlike the parts above, the list may be replaced, but not by null.
  Assert(list != nullptr);
  referenceList_ = std::move(list);
}

TcADLStatement* TcADLStatement::FindChild(const std::string& key) {
  int i = IndexOfKey(children_, key);
  return i < 0 ? nullptr : children_[static_cast<size_t>(i)].second.get();
}

// Falls back on the reference list when it holds exactly one code. With two or more no single code
// identifies the node, so the result is empty.
std::string TcADLStatement::NodeId() const {
  if (!name_.nodeId.empty()) return name_.nodeId;
  if (referenceList_ && referenceList_->Count() == 1) return referenceList_->Item(0);
  return "";
}

// Siblings of one type without an id share a key, and FindChild then returns the first of them.
std::string TcADLStatement::Key() const {
  std::string id = NodeId();
  return id.empty() ? name_.typeName : id;
}

// Creates an empty list on demand, so the result is never null and callers can add codes to it
// directly.
TReferenceList* TcADLStatement::ReferenceList() {
  if (!referenceList_) referenceList_ = std::make_unique<TReferenceList>();
  return referenceList_.get();
}

int TcADLStatement::IndexOfType(const std::string& typeName) const {
  for (size_t i = 0; i < children_.size(); ++i)
    if (children_[i].second->TypeName() == typeName) return static_cast<int>(i);
  return -1;
}

// Prefers the path held by the match and falls back on the node id when the match is absent or of
// another class. Kinds other than 1 and 2 refer to nothing and give "".
std::string TcADLStatement::ReferencePath() const {
  if (name_.nodeKind == 1) {
    if (auto* u = dynamic_cast<TUseNodeMatch*>(match_.get())) return u->Reference().PathText();
    return name_.nodeId;
  }
  if (name_.nodeKind == 2) {
    if (auto* a = dynamic_cast<TArchetypeMatch*>(match_.get())) return a->ConstraintText();
    return name_.nodeId;
  }
  return "";
}

// Changes the statement itself. Afterwards the four parts are non-null, and WriteADL depends on
// that. The default counts of 1 give no text, and the default match isn't simple, so the statement
// is then written bare or with its children in braces.
void TcADLStatement::ApplyDefaults() {
  if (!occurrences_) occurrences_ = std::make_unique<TOccurrences>(1);
  if (!cardinality_) cardinality_ = std::make_unique<TOccurrences>(1);
  if (!match_) match_ = std::make_unique<TObjectmatch>("");
  if (!referenceList_) referenceList_ = std::make_unique<TReferenceList>();
}

// Occurrences 0 to 1 with an open cardinality from 0 and flags 6 give " occurrences matches {0..1}
// cardinality matches {*; ordered; unique}". The flags are written inside the cardinality clause,
// so they appear only when the cardinality has a text.
std::string TcADLStatement::OccurrenceParts(const char* word) const {
  std::string r;
  std::string occ = occurrences_ ? occurrences_->AsText() : "";
  if (!occ.empty()) r += std::string(" ") + word + " matches {" + occ + "}";
  std::string card = cardinality_ ? cardinality_->AsText() : "";
  if (!card.empty()) {
    r += " cardinality matches {" + card;
    // Unordered is written too (the readers keep it as a flag of its own).
    if (cardinalityFlags_ & 4) r += "; ordered";
    else if (cardinalityFlags_ & 1) r += "; unordered";
    if (cardinalityFlags_ & 2) r += "; unique";
    r += "}";
  }
  return r;
}

void TcADLStatement::WriteADL(TStringBuffer& b, int indent, IADLTermSource* terms) {
  // Must come first: the code below dereferences the list and the match without a test.
  ApplyDefaults();
  WriteIndent(b, indent);
  if (name_.nodeKind == 1) {
    // A use_node is its type and path alone: the grammars give it neither
    // codes nor occurrences.
    b.AppendLine("use_node " + UseNodeType() + " " + ReferencePath());
    return;
  }
  b.Append(name_.Text());
  referenceList_->WriteADL(b);
  b.Append(OccurrenceParts("occurrences"));
  if (match_->IsSimple()) {
    // The flags are written with the cardinality above; inside the
    // constraint's braces no reader takes them.
    match_->WriteADL(b, indent, 0);
    return;
  }
  if (children_.empty() && match_->MatchType() == TcADLMatchType::mtObject) {
    // An object with nothing inside is written bare: the readers refuse an
    // empty "matches { }".
    b.AppendLine("");
    return;
  }
  b.Append(" matches");
  if (referenceList_->Count() > 0) {
    b.Append("   --");
    if (terms) b.Append(terms->TermText(NodeId(), "en"));
  }
  // The line has to end before the brace, as a "--" comment runs to the end of its line and would
  // take the brace with it.
  b.AppendLine("");
  WriteIndent(b, indent);
  b.AppendLine("{");
  for (auto& [key, child] : children_) child->WriteADL(b, indent + 1, terms);
  WriteIndent(b, indent);
  // The invariant goes just before the brace that closes the matches part
  // (the readers take one only after the objects inside): the scanner reads
  // its text up to that brace and drops the last character, the blank
  // written here, so the text reads back as it was.
  if (!statementText_.empty()) b.Append("invariant" + statementText_ + " ");
  b.AppendLine("}");
}

// ADL 1.1 gives a use_node no type (its reader names it "USE_NODE", which
// ADL 1.2 reads as the keyword): it is written with the type of the node its
// path reaches, or C_OBJECT when the path leads out of the definition.
std::string TcADLStatement::UseNodeType() const {
  if (!SameText(name_.typeName, "USE_NODE")) return name_.typeName;
  TcADL* definition = archetype_ ? archetype_->Definition() : nullptr;
  const TcADLStatement* target = definition ? definition->FindByPath(ReferencePath()) : nullptr;
  // A path that ends at another use_node counts as unresolved, since that node may have no real
  // type to give either.
  return target && target->NodeKind() != 1 ? target->TypeName() : "C_OBJECT";
}

// With a dADL match the tree shows the dADL statements in place of the cADL children. ChildItem
// makes the same choice, and the two must stay in step or an index would address the wrong list.
int TcADLStatement::ChildCount() {
  if (auto* d = dynamic_cast<TdADLMatch*>(match_.get())) return d->DADL() ? d->DADL()->Count() : 0;
  return ChildCountOf();
}

ITreeItem* TcADLStatement::ChildItem(int index) {
  if (auto* d = dynamic_cast<TdADLMatch*>(match_.get())) return d->DADL() ? d->DADL()->Statement(index) : nullptr;
  return Child(index);
}

// The first code of the reference list supplies the comment. Without such codes, an ordinary
// object with a reference section joins the texts of that section's codes, each after " --". Terms
// can be missing, so they are tested at each use.
std::string TcADLStatement::Comment() {
  IADLTermSource* terms = ArchetypeTermSource(archetype_);
  if (referenceList_ && referenceList_->Count() > 0) return terms ? terms->TermText(referenceList_->Item(0), "en") : "";
  if (name_.nodeKind == 0)
    if (auto* r = dynamic_cast<TReferenceSectionMatch*>(match_.get())) {
      std::string c;
      for (const std::string& code : r->List().Items()) c += " --" + (terms ? terms->TermText(code, "en") : "");
      return c;
    }
  return "";
}

std::string TcADLStatement::Hint() { return Comment(); }

std::string TcADLStatement::Caption(int column) {
  if (column != 0 && column != -1) return "";
  TStringBuffer b(100, 100);
  b.Append(name_.Text());
  // A caption may be asked for before ApplyDefaults has run, so the list and the match are tested
  // here, unlike in WriteADL.
  if (referenceList_) referenceList_->WriteADL(b);
  b.Append(OccurrenceParts("occurences"));
  if (match_ && match_->IsSimple()) {
    // A dADL match would write a block of several lines, so the caption shows just its type.
    if (dynamic_cast<TdADLMatch*>(match_.get())) {
      b.Append(" C_QUANTITY");
    } else {
      // The match ends its text with a line break, so it is written to a buffer of its own and
      // trimmed before it joins the caption.
      TStringBuffer m(100, 100);
      match_->WriteADL(m, 0, cardinalityFlags_);
      b.Append(TrimTrailingLineBreaks(m.CopyText()));
    }
  }
  std::string comment = Comment();
  if (!comment.empty()) {
    // Comments made from a reference section already start with " --" and mustn't get a second
    // mark.
    if (comment.rfind(" --", 0) != 0 && comment.rfind("--", 0) != 0) b.Append(" --");
    b.Append(comment);
  }
  return b.CopyText();
}

void TcADL::AddStatement(std::unique_ptr<TcADLStatement> statement) {
  Assert(statement != nullptr, "Trying to add nil cADL statement");
  std::string key = statement->Key();
  statements_.emplace_back(std::move(key), std::move(statement));
}

void TcADL::WriteADL(TStringBuffer& b, int indent, IADLTermSource* terms) {
  for (auto& [key, s] : statements_) s->WriteADL(b, indent, terms);
}

TcADLStatement* TcADL::Statement(int index) {
  if (index < 0 || index >= Count()) return nullptr;
  return statements_[static_cast<size_t>(index)].second.get();
}

// Cuts the path at slashes and brackets, then follows the pieces down by key. "[at0000]/[at0004]/"
// gives the pieces "", "at0000", "", "", "at0004", "", "": at0000 is sought among the top
// statements and at0004 among its children.
TcADLStatement* TcADL::FindByPath(const std::string& path) {
  std::vector<std::string> items;
  std::string cur;
  for (char c : path) {
    if (c == '/' || c == '[' || c == ']') {
      items.push_back(Trim(cur));
      cur.clear();
    } else {
      cur.push_back(c);
    }
  }
  items.push_back(Trim(cur));
  TcADLStatement* at = nullptr;
  bool top = true;
  // Starts at 1, so whatever stands before the first slash or bracket is not used as a key.
  for (size_t i = 1; i < items.size(); ++i) {
    // Empty pieces come from neighbouring separators such as "]/" and name no step.
    if (items[i].empty()) continue;
    if (top) {
      int k = IndexOfKey(statements_, items[i]);
      if (k < 0) return nullptr;
      at = statements_[static_cast<size_t>(k)].second.get();
      top = false;
    } else {
      at = at->FindChild(items[i]);
      if (!at) return nullptr;
    }
  }
  // Still null when the path held no usable piece, so callers test the result for that as well as
  // for a failed step.
  return at;
}

}  // namespace qv
