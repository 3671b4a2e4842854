/*
 * Converts archetypes between HL7 message segments and an editable tree with four code tables.
 * Loading walks the segments of a message in order, hangs each group or element below the node its
 * sub-ID leads to, and turns ontology segments into table rows; ADL text first passes through an
 * installed converter and then takes the same route. Saving goes the other way and numbers the
 * tree afresh from the node positions. Parents must come before their children, which the
 * depth-first writing ensures. The converter is shared by the whole process behind a lock, while
 * an archetype's own tree and tables have none.
 */
#include "archetype/hl7_archetype.h"

#include <algorithm>
#include <mutex>
#include <stdexcept>

#include "archetype/data_item.h"
#include "hl7/hl7_combo_base.h"
#include "hl7/hl7_datetime.h"
#include "hl7/hl7_msg_translator.h"
#include "hl7/hl7_values.h"
#include "platform/text_case.h"
#include "util/string_utils.h"

namespace qv {
namespace {

// A function-local static is built on first use, so a converter can be installed even while other
// static objects are still being initialised.
std::mutex& ConverterLock() {
  static std::mutex lock;
  return lock;
}
// Hands out a reference to the shared converter, so callers hold ConverterLock for as long as they
// read or assign it.
TADLToHL7Converter& Converter() {
  static TADLToHL7Converter converter;
  return converter;
}

// Keeps empty parts and answers at least one: "1.2.3" gives three parts, "1..2" has an empty one
// in the middle, and empty text gives a single empty part.
std::vector<std::string> SplitAt(std::string_view text, std::string_view separators) {
  std::vector<std::string> parts;
  std::string part;
  for (char c : text) {
    if (separators.find(c) != std::string_view::npos) {
      parts.push_back(part);
      part.clear();
    } else {
      part += c;
    }
  }
  parts.push_back(part);
  return parts;
}


// "at"/"ac" and one more than the largest number (at least 1) in four digits.
std::string NextCode(const std::string& prefix, const std::vector<std::string>& codes) {
  // Starting from 1 means an empty table yields number 2, for example "at0002".
  int largest = 1;
  for (const std::string& code : codes) {
    int n = -1;
    // The first two characters are skipped unchecked. A code with anything but digits after them,
    // such as "at0004.1", keeps n at -1 and does not count.
    if (code.size() > 2) {
      const std::string digits = code.substr(2);
      // At most nine digits are accepted, so neither stoi nor the later increment can overflow an
      // int.
      if (!digits.empty() && std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }) &&
          digits.size() < 10)
        n = std::stoi(digits);
    }
    largest = std::max(largest, n);
  }
  std::string number = std::to_string(largest + 1);
  // Pads only short numbers: 12 becomes "0012", while 10000 keeps its five digits.
  if (number.size() < 4) number.insert(0, 4 - number.size(), '0');
  return prefix + number;
}

// The cardinality limits are passed as text because the segment fields take them that way.
Ref<IZDG> NewGroup(const std::string& type, const std::string& low, const std::string& high) {
  Ref<IZDG> zdg = Supports<IZDG>(THL7ComboBase::NewSegment("ZDG", {}));
  zdg->SetOpenEHRNodeType(type);
  zdg->GetCardinality()->SetLowValue(low);
  zdg->GetCardinality()->SetHighValue(high);
  return zdg;
}

// A copy in a message of its own, so that the segment outlives the message
// it was read from.
Ref<IInterface> Kept(const std::string& name, const Ref<IInterface>& segment) {
  return THL7ComboBase::NewSegment(name, segment);
}

Ref<IZDE> NewElement() { return Supports<IZDE>(THL7ComboBase::NewSegment("ZDE", {})); }

// A group's path has one part per level. The archetype model and its XML
// take groups nested at most TDefinition::kMaxGroupDepth deep, so a deeper
// one is refused here as the XML reader refuses it: read on, it would give
// a collection whose saved file could not be opened again.
void CheckGroupDepth(IZDG& zdg) {
  const std::string path = Trim(zdg.GetSubID());
  // Levels are dots plus one, so "1.2.3" is three deep and an empty path counts as one. A path of
  // exactly the maximum depth passes.
  const auto depth = std::count(path.begin(), path.end(), '.') + 1;
  if (depth <= TDefinition::kMaxGroupDepth) return;
  const std::string code = zdg.GetQualifier();
  throw EArchetypeTooDeep("Data groups are nested deeper than " + std::to_string(TDefinition::kMaxGroupDepth) +
                          " levels" + (code.empty() ? std::string() : " at group \"" + code + "\""));
}

}  // namespace

// Replaces any converter set before. Passing an empty function removes it, after which
// LoadFromADLText raises.
void SetADLToHL7Converter(TADLToHL7Converter converter) {
  std::lock_guard<std::mutex> guard(ConverterLock());
  Converter() = std::move(converter);
}

// --- TDefinitionNode

TDefinitionNode::TDefinitionNode(TQvArchetype* controller, Ref<IZDG> group)
    : controller_(controller), group_(std::move(group)) {}

// IsElement tests this segment reference, so an element node depends on being given a non-null
// one.
TDefinitionNode::TDefinitionNode(TQvArchetype* controller, Ref<IZDE> element)
    : controller_(controller), element_(std::move(element)) {}

// The node owns the new child and the caller gets a plain pointer. It stays valid while further
// siblings are added, since the vector moves the owning pointers and not the nodes, and ends when
// the tree is replaced.
TDefinitionNode* TDefinitionNode::AddGroup(Ref<IZDG> group) {
  if (IsElement()) throw std::runtime_error("Adding Datagroup to Element");
  children_.push_back(std::make_unique<TDefinitionNode>(controller_, std::move(group)));
  children_.back()->parent_ = this;
  return children_.back().get();
}

TDefinitionNode* TDefinitionNode::AddElement(Ref<IZDE> element) {
  if (IsElement()) throw std::runtime_error("Adding Element to Element");
  children_.push_back(std::make_unique<TDefinitionNode>(controller_, std::move(element)));
  children_.back()->parent_ = this;
  return children_.back().get();
}

// The bounds check also guards ParentByPath, which passes positions taken from message text:
// position 0 arrives here as index -1 and raises.
TDefinitionNode* TDefinitionNode::Child(int index) const {
  if (index < 0 || index >= ChildCount())
    throw std::out_of_range("List index out of bounds (" + std::to_string(index) + ")");
  return children_[static_cast<size_t>(index)].get();
}

// Indexes count from 0 and path parts from 1: index 0 below the root's empty path gives "1", and
// index 2 below "1.2" gives "1.2.3".
std::string TDefinitionNode::ChildPath(const std::string& parentPath, int index) {
  const std::string own = std::to_string(index + 1);
  return parentPath.empty() ? own : parentPath + "." + own;
}

// Writes a node before its children, the order ParentByPath needs when the message is read back.
// The sub-ID is set on the node's own segment, so saving also changes the tree's stored sub-IDs.
void TDefinitionNode::WriteSegments(THL7MsgTranslator& translator, const std::string& path) {
  Ref<IInterface> written;
  if (element_) {
    element_->SetSubID(path);
    translator.AddSegmentFrom("ZDE", element_, written);
    return;
  }
  // The root has no segment and writes nothing itself; its children start the numbering at "1".
  if (group_) {
    group_->SetSubID(path);
    translator.AddSegmentFrom("ZDG", group_, written);
  }
  for (int i = 0; i < ChildCount(); ++i) children_[static_cast<size_t>(i)]->WriteSegments(translator, ChildPath(path, i));
}

std::vector<std::pair<std::string, int>> TDefinitionNode::Commands() const {
  if (IsElement()) return {{"Delete", 2}};
  return {{"Add Data Group", 0}, {"Add Element", 1}, {"Delete", 2}};
}

// --- TQvArchetype

TQvArchetype::TQvArchetype() : root_(std::make_unique<TDefinitionNode>(this, Ref<IZDG>())) {}

TQvArchetype::~TQvArchetype() = default;

// Destroys the whole tree, so node pointers obtained earlier must not be used afterwards.
void TQvArchetype::Clear() {
  root_ = std::make_unique<TDefinitionNode>(this, Ref<IZDG>());
  terms_.clear();
  termBindings_.clear();
  constraints_.clear();
  constraintBindings_.clear();
}

// For "1.2.3" this goes to the root's first child and then to that node's second child. The final
// 3 is not looked at: the caller appends, so a node's place comes from its order of arrival. A
// one-part or empty path answers the root.
TDefinitionNode* TQvArchetype::ParentByPath(const std::string& subID) {
  const std::vector<std::string> parts = SplitAt(Trim(subID), ".");
  TDefinitionNode* node = root_.get();
  for (size_t i = 0; i + 1 < parts.size(); ++i) {
    const std::string part = Trim(parts[i]);
    int position = 0;
    try {
      size_t used = 0;
      position = std::stoi(part, &used);
      // stoi stops at the first character it cannot use, so "2x" would pass as 2 without this
      // comparison. An empty part makes stoi throw and ends in the same message.
      if (used != part.size()) throw std::invalid_argument(part);
    } catch (const std::exception&) {
      throw std::runtime_error("'" + part + "' is not a valid integer value");
    }
    // Raises when the parent has not been loaded yet, since Child refuses an index beyond the
    // nodes present.
    node = node->Child(position - 1);
  }
  return node;
}

// Adds to the tree and tables already held and does not clear them. Segments with other names are
// skipped. An error part-way leaves what was loaded up to then in place.
void TQvArchetype::LoadFromTranslator(THL7MsgTranslator& translator, int start) {
  const int count = translator.GetSegmentCount();
  for (int i = start; i < count; ++i) {
    const std::string name = translator.GetSegmentName(i);
    if (name == "ZAD") {
      // One archetype has one header, so a further ZAD ends the reading. A header set before the
      // call has the same effect on the first ZAD met.
      if (zad_) break;
      zad_ = Supports<IZAD>(Kept("ZAD", translator.GetSegment(i)));
    } else if (name == "ZDG") {
      Ref<IZDG> zdg = Supports<IZDG>(Kept("ZDG", translator.GetSegment(i)));
      // Checked before the parent is sought, so a group nested too deep gets its own error whether
      // or not its parent exists.
      CheckGroupDepth(*zdg);
      TDefinitionNode* parent = ParentByPath(zdg->GetSubID());
      if (parent->IsElement()) throw std::runtime_error("Assertion failure: a data group placed below an element");
      parent->AddGroup(zdg);
    } else if (name == "ZDE") {
      Ref<IZDE> zde = Supports<IZDE>(Kept("ZDE", translator.GetSegment(i)));
      TDefinitionNode* parent = ParentByPath(zde->GetSubID());
      if (parent->IsElement()) throw std::runtime_error("Assertion failure: an element placed below an element");
      parent->AddElement(zde);
    } else if (name == "ZTD") {
      // Ontology segments are not copied with Kept, because their texts go into table rows and the
      // segment is not needed after that.
      Ref<IZTD> s = Supports<IZTD>(translator.GetSegment(i));
      terms_.push_back({s->GetAT_Code(), s->GetLanguage_Code(), s->GetText(), s->GetDescription(),
                        s->GetQuality_Control()->GetIdentifier(), s->GetProvenance()});
    } else if (name == "ZTB") {
      Ref<IZTB> s = Supports<IZTB>(translator.GetSegment(i));
      Ref<IHL7CE> code = s->GetCode();
      termBindings_.push_back({s->GetAT_Code(), s->GetTerminology()->GetIdentifier(), code->GetIdentifier(),
                               code->GetText(), code->GetNameOfCodingSystem()});
    } else if (name == "ZCD") {
      Ref<IZCD> s = Supports<IZCD>(translator.GetSegment(i));
      constraints_.push_back({s->GetAC_Code(), s->GetLanguage_Code(), s->GetText(), s->GetDescription()});
    } else if (name == "ZCB") {
      Ref<IZCB> s = Supports<IZCB>(translator.GetSegment(i));
      constraintBindings_.push_back({s->GetAC_Code(), s->GetTerminology()->GetIdentifier(), s->GetTerminology_Query()});
    }
  }
}

void TQvArchetype::LoadFromText(const std::string& text) {
  THL7ComboBase combo;
  combo.SetMessageText(text);
  THL7MsgTranslator& translator = combo.GetHL7Decoder();
  // When the text holds several messages, the first one is selected and the archetype is read from
  // it.
  if (translator.GetMessageCount() > 1) {
    translator.SetIndividualMessages(true);
    translator.SetMessageIndex(0);
  }
  // Starts at 1 to pass over segment 0, the MSH that SaveToTranslator writes first.
  LoadFromTranslator(translator, 1);
}

void TQvArchetype::LoadFromFile(const std::string& fileName) { LoadFromText(FileToString(fileName)); }

void TQvArchetype::LoadFromADLText(const std::string& text) {
  TADLToHL7Converter converter;
  {
    std::lock_guard<std::mutex> guard(ConverterLock());
    // Copies the converter under the lock and runs it after release. A long conversion then does
    // not block others, and a converter that itself calls SetADLToHL7Converter does not deadlock.
    converter = Converter();
  }
  if (!converter) throw std::runtime_error("Reading openEHR ADL is not available in this build");
  THL7ComboBase combo;
  converter(text, combo, "1");
  LoadFromTranslator(combo.GetHL7Decoder(), 1);
}

void TQvArchetype::LoadFromADLFile(const std::string& fileName) { LoadFromADLText(FileToString(fileName)); }

// Appends the segments in the order MSH, ZAD, tree, ZTD, ZTB, ZCD, ZCB. AddSegment puts the new
// segment last, which is why each is fetched back at count minus one.
void TQvArchetype::SaveToTranslator(THL7MsgTranslator& translator) {
  translator.AddSegment("MSH");
  Ref<IMSH> msh = Supports<IMSH>(translator.GetSegment(translator.GetSegmentCount() - 1));
  msh->GetMessage_Type()->SetMessageType("ADL");
  msh->GetMessage_Type()->SetTriggerEvent("A01");
  Ref<IInterface> written;
  if (zad_) translator.AddSegmentFrom("ZAD", zad_, written);
  root_->WriteSegments(translator, "");

  // Sorts pointers and not rows, so the table keeps its own order and no texts are copied.
  std::vector<const TQvTermRow*> terms;
  for (const TQvTermRow& row : terms_) terms.push_back(&row);
  // The stable sort keeps rows of the same code, such as its translations, in table order. Codes
  // that differ only in ASCII case count as equal.
  std::stable_sort(terms.begin(), terms.end(),
                   [](const TQvTermRow* a, const TQvTermRow* b) { return AsciiLower(a->atCode) < AsciiLower(b->atCode); });
  for (const TQvTermRow* row : terms) {
    translator.AddSegment("ZTD");
    Ref<IZTD> s = Supports<IZTD>(translator.GetSegment(translator.GetSegmentCount() - 1));
    s->SetAT_Code(row->atCode);
    s->SetLanguage_Code(row->Language_Code);
    s->SetText(row->Text);
    s->SetDescription(row->Description);
    s->GetQuality_Control()->SetIdentifier(row->Quality_Control);
    s->SetProvenance(row->Provenance);
  }
  std::vector<const TQvTermBindingRow*> bindings;
  for (const TQvTermBindingRow& row : termBindings_) bindings.push_back(&row);
  std::stable_sort(bindings.begin(), bindings.end(), [](const TQvTermBindingRow* a, const TQvTermBindingRow* b) {
    const std::string ka = AsciiLower(a->atCode), kb = AsciiLower(b->atCode);
    // The code decides first and the terminology breaks ties, both without regard to ASCII case.
    return ka != kb ? ka < kb : AsciiLower(a->Terminology) < AsciiLower(b->Terminology);
  });
  for (const TQvTermBindingRow* row : bindings) {
    translator.AddSegment("ZTB");
    Ref<IZTB> s = Supports<IZTB>(translator.GetSegment(translator.GetSegmentCount() - 1));
    s->SetAT_Code(row->atCode);
    s->GetTerminology()->SetIdentifier(row->Terminology);
    s->GetCode()->SetIdentifier(row->Code);
    s->GetCode()->SetText(row->Text);
    s->GetCode()->SetNameOfCodingSystem(row->Coding_Scheme);
  }
  // Constraints and their bindings are written in table order, without the sorting given to terms.
  for (const TQvConstraintRow& row : constraints_) {
    translator.AddSegment("ZCD");
    Ref<IZCD> s = Supports<IZCD>(translator.GetSegment(translator.GetSegmentCount() - 1));
    s->SetAC_Code(row.acCode);
    s->SetLanguage_Code(row.Language_Code);
    s->SetText(row.Text);
    s->SetDescription(row.Description);
  }
  for (const TQvConstraintBindingRow& row : constraintBindings_) {
    translator.AddSegment("ZCB");
    Ref<IZCB> s = Supports<IZCB>(translator.GetSegment(translator.GetSegmentCount() - 1));
    s->SetAC_Code(row.acCode);
    s->GetTerminology()->SetIdentifier(row.Terminology);
    s->SetTerminology_Query(row.Terminology_Query);
  }
}

// Builds the message in a combo of its own, but the nodes' sub-IDs are still renumbered on the
// way.
std::string TQvArchetype::GetMessageText() {
  THL7ComboBase combo;
  // The file reads back to the texts written: tabs, lone line ends, control
  // characters and closing blanks included.
  combo.GetHL7Message().Message()->SetExactText(true);
  SaveToTranslator(combo.GetHL7Decoder());
  return combo.GetMessageText();
}

void TQvArchetype::ExportCodes(const Ref<IHL7CEList>& list, int kind) {
  // Fetches the entry back by the index Add answers, so the fields are set on what the list holds.
  auto add = [&]() { return list->Item(list->Add(MakeRef<TDefaultCE>())); };
  switch (kind) {
    case 0:
      for (const TQvTermRow& row : terms_) {
        // This is an exact match on "en", unlike the look-ups below, which compare through
        // SameText.
        if (row.Language_Code != "en") continue;
        Ref<IHL7CE> ce = add();
        ce->SetIdentifier(row.atCode);
        ce->SetText(row.Text);
        ce->SetNameOfCodingSystem(row.Language_Code);
      }
      break;
    case 1:
      for (const TQvTermBindingRow& row : termBindings_) {
        Ref<IHL7CE> ce = add();
        // The local code is the primary identifier here and the bound code the alternate one.
        // LookupBoundTerm fills the two the other way round.
        ce->SetIdentifier(row.atCode);
        ce->SetNameOfCodingSystem("L");
        ce->SetAlternateIdentifier(row.Code);
        ce->SetNameOfAlternateCodingSystem(row.Terminology);
      }
      break;
    case 2:
      for (const TQvConstraintRow& row : constraints_) {
        Ref<IHL7CE> ce = add();
        ce->SetIdentifier(row.acCode);
        ce->SetText(row.Text);
        ce->SetNameOfCodingSystem(row.Language_Code);
      }
      break;
    case 3:
      for (const TQvConstraintBindingRow& row : constraintBindings_) {
        Ref<IHL7CE> ce = add();
        ce->SetIdentifier(row.acCode);
        // A constraint binding has no code of its own, so its query travels in the text field.
        ce->SetText(row.Terminology_Query);
        ce->SetNameOfCodingSystem(row.Terminology);
      }
      break;
    default:
      throw std::runtime_error("Unknown code type");
  }
}

// The first row matching code and language wins. On a miss the entry still carries the requested
// code, and its other fields are left as they were.
bool TQvArchetype::LookupTerm(const std::string& atCode, const Ref<IHL7CE>& ce, const std::string& language) {
  ce->SetIdentifier(atCode);
  for (const TQvTermRow& row : terms_) {
    if (SameText(row.atCode, atCode) && SameText(row.Language_Code, language)) {
      // Replaces the requested code with the spelling used in the table.
      ce->SetIdentifier(row.atCode);
      ce->SetText(row.Text);
      ce->SetNameOfCodingSystem("L");
      return true;
    }
  }
  return false;
}

bool TQvArchetype::LookupConstraint(const std::string& acCode, const Ref<IHL7CE>& ce, const std::string& language) {
  ce->SetIdentifier(acCode);
  for (const TQvConstraintRow& row : constraints_) {
    if (SameText(row.acCode, acCode) && SameText(row.Language_Code, language)) {
      ce->SetIdentifier(row.acCode);
      ce->SetText(row.Text);
      ce->SetNameOfCodingSystem("L");
      return true;
    }
  }
  return false;
}

// Needs the term in the requested language: without it the answer is false even if a binding
// exists, and only the identifier is set. With the term but no binding, the answer is also false,
// yet the entry is filled with the local code and text.
bool TQvArchetype::LookupBoundTerm(const std::string& atCode, const Ref<IHL7CE>& ce, const std::string& language,
                                   const std::string& terminology) {
  ce->SetIdentifier(atCode);
  const TQvTermRow* term = nullptr;
  for (const TQvTermRow& row : terms_)
    if (SameText(row.atCode, atCode) && SameText(row.Language_Code, language)) {
      term = &row;
      break;
    }
  if (!term) return false;
  // The local term goes into the alternate fields first, leaving the primary ones for the bound
  // code.
  ce->SetAlternateIdentifier(term->atCode);
  ce->SetAlternateText(term->Text);
  ce->SetNameOfAlternateCodingSystem("L");
  const TQvTermBindingRow* binding = nullptr;
  for (const TQvTermBindingRow& row : termBindings_)
    if (SameText(row.atCode, atCode) && SameText(row.Terminology, terminology)) {
      binding = &row;
      break;
    }
  // Without a binding in the requested terminology, the first binding of the code to any
  // terminology serves. A true result therefore does not prove the terminology asked for; the
  // coding system field shows what was found.
  if (!binding)
    for (const TQvTermBindingRow& row : termBindings_)
      if (SameText(row.atCode, atCode)) {
        binding = &row;
        break;
      }
  if (binding) {
    ce->SetIdentifier(binding->Code);
    ce->SetText(binding->Text);
    ce->SetNameOfCodingSystem(binding->Coding_Scheme);
    // A binding without text borrows the local term's text.
    if (ce->GetText().empty()) ce->SetText(ce->GetAlternateText());
    return true;
  }
  // Moves the local term to the primary fields. The text must be copied before the alternate text
  // is emptied.
  ce->SetIdentifier(ce->GetAlternateIdentifier());
  ce->SetText(ce->GetAlternateText());
  ce->SetAlternateText("");
  ce->SetNameOfCodingSystem(ce->GetNameOfAlternateCodingSystem());
  return false;
}

// Rewrites the entries in place, taking each one's identifier as the local code. It goes on after
// a success so that every entry is handled; true means at least one received a bound code.
bool TQvArchetype::LookupBoundTerms(const Ref<IHL7CEList>& list, const std::string& language,
                                    const std::string& terminology) {
  bool any = false;
  for (int i = 0; i < list->Count(); ++i) {
    Ref<IHL7CE> ce = list->Item(i);
    if (LookupBoundTerm(ce->GetIdentifier(), ce, language, terminology)) any = true;
  }
  return any;
}

// Here code is the bound external code, not the local at-code, and both comparisons are
// case-sensitive.
bool TQvArchetype::HasBinding(const std::string& code, const std::string& terminology) {
  return std::any_of(termBindings_.begin(), termBindings_.end(), [&](const TQvTermBindingRow& row) {
    return row.Terminology == terminology && row.Code == code;
  });
}

// Each name and each bracketed code is one step down the tree. "/data[at0001]/events" becomes
// Name:data, Qualifier:at0001 and Name:events: a child group of type data, below it one with
// qualifier at0001, below that one of type events. An empty path answers the root.
TDefinitionNode* TQvArchetype::FindNodeByPath(const std::string& path) {
  std::vector<std::string> items;
  std::string part;
  auto flush = [&](bool closed) {
    const std::string item = Trim(part);
    part.clear();
    // Blank pieces are dropped, so a leading slash or the "]/" between two steps adds no step.
    if (!item.empty()) items.push_back((closed ? "Qualifier:" : "Name:") + item);
  };
  for (char c : path) {
    if (c == '/' || c == '[') flush(false);
    else if (c == ']') flush(true);
    else part += c;
  }
  flush(false);
  TDefinitionNode* node = root_.get();
  for (const std::string& item : items) {
    // Splits at the first colon, the one flush put in, so a colon inside the name itself is kept.
    const size_t colon = item.find(':');
    const bool byQualifier = item.compare(0, colon, "Qualifier") == 0;
    const std::string wanted = item.substr(colon + 1);
    TDefinitionNode* found = nullptr;
    // Takes the first matching child and does not go back to try a later sibling if a deeper step
    // fails.
    for (int i = 0; i < node->ChildCount() && !found; ++i) {
      TDefinitionNode* child = node->Child(i);
      // Elements are passed over, so the answer is a group or the root.
      if (child->IsElement() || !child->GetGroup()) continue;
      const std::string have = byQualifier ? child->GetGroup()->GetQualifier() : child->GetGroup()->GetOpenEHRNodeType();
      if (have == wanted) found = child;
    }
    // A failed step raises and does not answer null, so callers can use the result directly.
    if (!found) throw std::runtime_error("\"" + item + "\" could not be found");
    node = found;
  }
  return node;
}

// Follows an mtUseNode element to the node its match value names; other nodes answer themselves.
// One step is enough, because FindNodeByPath does not answer elements and so cannot lead to
// another reference.
TDefinitionNode* TQvArchetype::ResolveNode(TDefinitionNode* node) {
  if (!node) throw std::invalid_argument("Assertion failure: no node to resolve");
  if (node->IsElement()) {
    const std::string matchType = node->GetElement()->GetMatch_Type();
    if (SameText(matchType, "mtUseNode")) return FindNodeByPath(node->GetElement()->GetMatch_Value());
    if (SameText(matchType, "mtUseArchetype")) throw std::runtime_error("Use Archetype not supported currently");
  }
  return node;
}

// Computes the code without reserving it: two calls with no row added in between give the same
// code. Rows of all languages count.
std::string TQvArchetype::NextTermCode() {
  std::vector<std::string> codes;
  for (const TQvTermRow& row : terms_) codes.push_back(row.atCode);
  return NextCode("at", codes);
}

// Constraint codes are numbered from their own table, independently of the term codes.
std::string TQvArchetype::NextConstraintCode() {
  std::vector<std::string> codes;
  for (const TQvConstraintRow& row : constraints_) codes.push_back(row.acCode);
  return NextCode("ac", codes);
}

// Starts over with a new header and tree, so earlier node pointers become invalid. A root type
// other than OBSERVATION gets just its top group; OBSERVATION also gets a skeleton of data, state
// and protocol.
void TQvArchetype::NewArchetype(const std::string& rootType) {
  Clear();
  zad_ = Supports<IZAD>(THL7ComboBase::NewSegment("ZAD", {}));
  zad_->SetVersion("1");
  zad_->SetRevision("1");
  zad_->SetRelease_Date(NowAsHL7TS(5, false));
  TDefinitionNode* top = root_->AddGroup(NewGroup(rootType, "1", "1"));
  if (rootType != "OBSERVATION") return;
  const std::string many = "2147483647";
  // AddGroup answers the new node, so each chained call goes one level deeper: ITEM_LIST, then
  // items, then one blank element.
  auto itemList = [&](TDefinitionNode* under) {
    under->AddGroup(NewGroup("ITEM_LIST", "1", "1"))->AddGroup(NewGroup("items", "1", many))->AddElement(NewElement());
  };
  TDefinitionNode* data = top->AddGroup(NewGroup("data", "1", "1"));
  TDefinitionNode* event = data->AddGroup(NewGroup("EVENT_SERIES", "1", "1"))
                               ->AddGroup(NewGroup("events", "1", many))
                               ->AddGroup(NewGroup("EVENT", "1", "1"));
  itemList(event->AddGroup(NewGroup("data", "1", many)));
  // Added after data, so state is saved as "1.2" and protocol as "1.3"; changing the order of
  // these calls changes the paths.
  itemList(top->AddGroup(NewGroup("state", "1", "1")));
  itemList(top->AddGroup(NewGroup("protocol", "1", "1")));
}

}  // namespace qv
