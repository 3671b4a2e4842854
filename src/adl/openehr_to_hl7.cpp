/*
 * Turns an ADL archetype into a flat sequence of HL7 segments: a header, one ZAD for the
 * archetype, a ZDG or ZDE for each definition node, then one segment per ontology entry. The entry
 * points end in Convert, which passes the definition to MapNode and the ontology to ForEachItem.
 * As segments do not nest, the tree survives only in the dotted sub-IDs that MapNode extends level
 * by level. Static initialisation also registers the converter for the HL7-centred archetype.
 */
#include "adl/openehr_to_hl7.h"

#include <limits>

#include "adl/adl_factory.h"
#include "adl/adl_match.h"
#include "adl/adl_model.h"
#include "adl/adl_utils.h"
#include "archetype/hl7_archetype.h"
#include "util/string_utils.h"

namespace qv {
namespace {

// Adds the segment at once, so the order of the calls is the order in the message. The name and T
// must belong together, since callers use the result without testing it.
template <typename T>
Ref<T> Append(THL7ComboBase& combo, const char* name) {
  return Supports<T>(combo.AddSegment(name));
}

// Lets a match write itself into a ZDE without depending on that segment: TMatch::WriteZDE calls
// these setters, which pass the values on. WriteMatch makes one for each match it writes.
class TZDEFields : public IZDEMatchFields {
 public:
  explicit TZDEFields(Ref<IZDE> zde) : zde_(std::move(zde)) {}
  void SetMatch_Type(const std::string& name) override { zde_->SetMatch_Type(name); }
  void SetMatch_Value(const std::string& value) override { zde_->SetMatch_Value(value); }
  void SetMatch_Code(int repetition, const std::string& identifier, const std::string& codingSystem,
                     const std::string& alternateIdentifier, const std::string& alternateCodingSystem) override {
    Ref<IHL7CE> ce = zde_->GetMatch_Codes(repetition);
    ce->SetIdentifier(identifier);
    ce->SetNameOfCodingSystem(codingSystem);
    ce->SetAlternateIdentifier(alternateIdentifier);
    ce->SetNameOfAlternateCodingSystem(alternateCodingSystem);
  }

 private:
  Ref<IZDE> zde_;
};

// Null in gives null out, so a lookup on an absent parent needs no test of its own.
TdADLStatement* ChildOf(TdADLStatement* s, const std::string& name, const std::string& key = "") {
  TdADLStatement* found = nullptr;
  return s && s->FindChild(name, key, found) ? found : nullptr;
}

// An absent child reads as "". With strip false the text comes back exactly as the model gives it.
std::string Leaf(TdADLStatement* s, const std::string& name, bool strip = true) {
  TdADLStatement* c = ChildOf(s, name);
  if (!c) return {};
  return strip ? StripQuotes(c->ValueText()) : c->ValueText();
}

std::string Bounds(int32_t v) { return std::to_string(v); }

void WriteMatch(TMatch* match, const Ref<IZDE>& zde) {
  // A null match leaves the segment untouched, so callers can pass Match() on directly.
  if (!match) return;
  TZDEFields fields(zde);
  match->WriteZDE(fields);
}

// Fills the value part of a ZDE from the nodes below s, with a as the first child and t as the
// first child of a. A quantity or a date is recognised by the match on a itself; otherwise the
// type name of t decides. A node without children adds nothing.
void MapValueType(TcADLStatement& s, const Ref<IZDE>& zde) {
  if (s.ChildCountOf() == 0) return;
  TcADLStatement* a = s.Child(0);
  TMatch* m = a->Match();
  if (auto* dadl = dynamic_cast<TdADLMatch*>(m)) {
    // The match is written first, so that the property set below replaces any match value it may
    // have left.
    WriteMatch(m, zde);
    // A quantity allows two value types, held as repetitions 0 and 1.
    zde->SetValue_Type(0, "NM");
    zde->SetValue_Type(1, "SN");
    TdADL* section = dadl->DADL();
    TdADLStatement* property = nullptr;
    if (section && section->FindStatement("property", "", property)) zde->SetMatch_Value(StripQuotes(property->ValueText()));
    TdADLStatement* list = nullptr;
    if (section && section->FindStatement("list", "", list)) {
      for (int i = 0; i < list->ChildCountOf(); ++i) {
        TdADLStatement* entry = list->Child(i);
        // Entry i of the list fills units repetition i, which keeps unit and magnitude together.
        Ref<IHL7CE_E> unit = zde->GetUnits(i);
        unit->SetIdentifier(Leaf(entry, "units"));
        // Read unstripped and then freed of its bars: "|0..300|" becomes "0..300". It travels in
        // the coding system version component of the same unit.
        std::string magnitude = Leaf(entry, "magnitude", false);
        while (!magnitude.empty() && magnitude.front() == '|') magnitude.erase(0, 1);
        while (!magnitude.empty() && magnitude.back() == '|') magnitude.pop_back();
        unit->SetCodingSystemVersionID(magnitude);
      }
    }
    return;
  }
  // Casting a null match gives null, so a node without a match passes both this test and the
  // quantity test and goes on to the type names.
  if (dynamic_cast<TDateMatch*>(m) || dynamic_cast<TDateTimeMatch*>(m)) {
    WriteMatch(m, zde);
    zde->SetValue_Type(0, HL7TypeOfDateMask(m->ValueText()));
    return;
  }
  if (a->ChildCountOf() == 0) return;
  TcADLStatement* t = a->Child(0);
  const std::string& type = t->TypeName();
  // For coded text, ordinals and counts the match sits one level below t, on its first child;
  // without such a child nothing is written.
  auto firstChildMatch = [&] {
    if (t->ChildCountOf() > 0) WriteMatch(t->Child(0)->Match(), zde);
  };
  if (type == "TEXT") {
    zde->SetValue_Type(0, "FT");
    WriteMatch(t->Match(), zde);
  } else if (type == "CODED_TEXT") {
    zde->SetValue_Type(0, "CE");
    firstChildMatch();
  } else if (type == "ORDINAL") {
    zde->SetValue_Type(0, "CE");
    // The match type is set before the match is written, here and in the branches below, so it
    // stays in place when there is no match, while a match that sets its own type replaces it.
    zde->SetMatch_Type("mtOrdinalChoice");
    firstChildMatch();
  } else if (type == "COUNT") {
    zde->SetValue_Type(0, "NM");
    zde->SetMatch_Type("mtCount");
    firstChildMatch();
  } else if (type == "URI") {
    zde->SetValue_Type(0, "ST");
    zde->SetMatch_Type("mtURI");
    WriteMatch(t->Match(), zde);
  } else if (type == "QUANTITY_RATIO") {
    zde->SetValue_Type(0, "SN");
    zde->SetMatch_Type("mtRatio");
    WriteMatch(t->Match(), zde);
  } else if (type == "MULTI_MEDIA") {
    zde->SetValue_Type(0, "ED");
    zde->SetMatch_Type("mtMultimedia");
    WriteMatch(t->Match(), zde);
  } else if (type == "INTERVAL_COUNT") {
    zde->SetValue_Type(0, "NM");
    zde->SetMatch_Type("mtIntervalCount");
    // The second child goes first. Both matches write through the same setters, so where they set
    // the same field the value of the first child is the one that stays.
    if (a->ChildCountOf() > 1) WriteMatch(a->Child(1)->Match(), zde);
    WriteMatch(t->Match(), zde);
  } else if (type == "INTERVAL_QUANTITY") {
    // A quantity: the reader knows no interval-quantity match type.
    zde->SetValue_Type(0, "NM");
    zde->SetMatch_Type("mtQuantity");
    WriteMatch(t->Match(), zde);
  } else {
    // An unlisted type still has its match written, but no value type is chosen for it here.
    WriteMatch(t->Match(), zde);
  }
}

// Writes a node and everything below it, parent before children. A node with children becomes a
// ZDG unless it is an ELEMENT or of kind 1 or 2; any other becomes a single ZDE, and its children
// are read only by MapValueType.
void MapNode(TcADLStatement& s, THL7ComboBase& combo, const std::string& subID) {
  const bool group = s.ChildCountOf() > 0 && s.TypeName() != "ELEMENT" && s.NodeKind() != 1 && s.NodeKind() != 2;
  if (group) {
    Ref<IZDG> zdg = Append<IZDG>(combo, "ZDG");
    zdg->SetSubID(subID);
    zdg->SetNodeType("DATAGROUP");
    zdg->SetOpenEHRNodeType(s.TypeName());
    zdg->SetQualifier(s.NodeId());
    // Cardinality and occurrences are set only when the model has them; no default range is put in
    // their place.
    if (TOccurrences* c = s.Cardinality()) {
      zdg->GetCardinality()->SetLowValue(Bounds(c->Lower()));
      zdg->GetCardinality()->SetHighValue(Bounds(c->Upper()));
    }
    if (TOccurrences* o = s.Occurrences()) {
      zdg->GetOccurences()->SetLowValue(Bounds(o->Lower()));
      zdg->GetOccurences()->SetHighValue(Bounds(o->Upper()));
    }
    if (TMatch* m = s.Match()) {
      zdg->SetMatch_Type(ADLMatchTypeName(m->MatchType()));
      zdg->SetMatch_Value(m->ValueText());
    }
    const uint8_t flags = s.CardinalityFlags();
    // Counts the modifiers actually written, so repetitions have no gaps: flags 6 give "Ordered"
    // in 0 and "Unique" in 1, while flags 2 give "Unique" in 0. Ordered takes precedence when the
    // bits 4 and 1 are both set.
    int rep = 0;
    auto modifier = [&](const char* name) {
      Ref<IHL7CE> ce = zdg->GetClassModifier(rep++);
      ce->SetIdentifier(name);
      ce->SetNameOfCodingSystem("L");
    };
    if (flags & 4) modifier("Ordered");
    else if (flags & 1) modifier("Unordered");
    if (flags & 2) modifier("Unique");
    // Children are numbered from 1 below the sub-ID of their parent: the second child of "1" is
    // "1.2", and its first child "1.2.1".
    for (int i = 0; i < s.ChildCountOf(); ++i) MapNode(*s.Child(i), combo, subID + "." + std::to_string(i + 1));
    return;
  }
  Ref<IZDE> zde = Append<IZDE>(combo, "ZDE");
  zde->SetSubID(subID);
  zde->SetQualifier(s.NodeId());
  if (TOccurrences* o = s.Occurrences()) {
    zde->GetOccurrences()->SetLowValue(Bounds(o->Lower()));
    zde->GetOccurrences()->SetHighValue(Bounds(o->Upper()));
  }
  // The node's own match goes first and MapValueType second, so where both set a field the value
  // found below the node stays.
  WriteMatch(s.Match(), zde);
  MapValueType(s, zde);
}

// yyyy-mm-dd (time ignored) as yyyymmdd; '' when it is not a date.
std::string ISODateAsDT(const std::string& text) {
  // Digits are collected across hyphens up to the first other character: "2004-05-17 10:30" stops
  // at the space and gives "20040517". "2004-05" has only six digits and gives the empty text.
  std::string digits;
  for (char c : text) {
    if (c >= '0' && c <= '9') digits += c;
    else if (c != '-') break;
  }
  return digits.size() >= 8 ? digits.substr(0, 8) : std::string();
}

// Every (key, entry) of a section: the statements of the section name keyed
// with a language or terminology, their entries the "items" children keyed
// with a code (directly or inside an unkeyed "items" node); a section written
// as one unkeyed statement holding the keyed ones is read too.
template <typename F>
void ForEachEntries(TdADLStatement* keyed, F& each) {
  for (int k = 0; k < keyed->ChildCountOf(); ++k) {
    TdADLStatement* child = keyed->Child(k);
    if (child->Name() != "items") continue;
    // An unkeyed "items" node is a wrapper and is opened one level; a keyed one is an entry
    // itself. Either way the callback gets the key of the enclosing statement, so an entry arrives
    // with its language or terminology.
    if (child->KeyText().empty()) {
      for (int j = 0; j < child->ChildCountOf(); ++j)
        if (child->Child(j)->Name() == "items") each(keyed->KeyText(), child->Child(j));
    } else {
      each(keyed->KeyText(), child);
    }
  }
}

template <typename F>
void ForEachItem(TdADL* ontology, const std::string& section, F each) {
  // Callers need not test for an archetype without an ontology.
  if (!ontology) return;
  for (int i = 0; i < ontology->Count(); ++i) {
    TdADLStatement* top = ontology->Statement(i);
    // The search does not stop at the first hit, because a section may be spread over several
    // statements of one name, each with its own key.
    if (top->Name() != section) continue;
    // Set when an unkeyed section holds statements of its own name. Those are then read in its
    // place, which keeps the outer statement from being searched for entries as well.
    bool wrapper = false;
    if (top->KeyText().empty())
      for (int k = 0; k < top->ChildCountOf(); ++k)
        if (top->Child(k)->Name() == section) {
          wrapper = true;
          ForEachEntries(top->Child(k), each);
        }
    // A section keyed with an empty text ('term_binding("")') holds its
    // items itself, under the empty key.
    if (!wrapper) ForEachEntries(top, each);
  }
}

// Holds no state of its own: Convert gets the message and the sub-ID as arguments, and results go
// only into that message.
class TOpenEHRtoHL7 : public TebInterfacedObject, public IOpenEHRtoHL7 {
 public:
  void ConvertText(const std::string& adlText, THL7ComboBase& combo, const std::string& subID) override {
    Convert(LoadADLText(adlText, "Autodetect"), combo, subID);
  }

  // The archetype must not be null. The message takes the header first, then ZAD, the definition
  // and the ontology.
  void Convert(const Ref<IArchetype>& archetype, THL7ComboBase& combo, const std::string& subID) override {
    Ref<IMSH> msh = combo.AddMSH();
    msh->GetMessage_Type()->SetMessageType("ADL");
    msh->GetMessage_Type()->SetTriggerEvent("A01");
    // The place of the ZAD is fixed here, but its description fields are filled only after the
    // definition segments have been added.
    Ref<IZAD> zad = Append<IZAD>(combo, "ZAD");
    zad->GetArchetypeID()->SetIdentifier(archetype->GetArchetypeID());
    if (TReferenceList* conceptList = archetype->Concept()) {
      // The codes are joined after the terminology: "local" with at0000 and at0001 gives
      // "local::at0000, at0001".
      std::string codes;
      for (int i = 0; i < conceptList->Count(); ++i) codes += (i ? ", " : "") + conceptList->Item(i);
      zad->SetConcept(conceptList->TerminologyID() + "::" + codes);
    }
    zad->SetSubID(subID);
    // Top-level statements carry the archetype's own sub-ID; numbers are first added for their
    // children.
    if (TcADL* definition = archetype->Definition())
      for (int i = 0; i < definition->Count(); ++i) MapNode(*definition->Statement(i), combo, subID);
    if (TdADL* description = archetype->Description()) {
      // Shared by leaf and the lookups below, each of which overwrites it, so it may be read only
      // straight after a successful FindStatement.
      TdADLStatement* s = nullptr;
      auto leaf = [&](const char* name) {
        return description->FindStatement(name, "", s) ? StripQuotes(s->ValueText()) : std::string();
      };
      const std::string author = leaf("author");
      // An empty author leaves the author field alone, whereas the four fields after it are set
      // even to an empty text.
      if (!author.empty()) zad->GetAuthor(0)->SetIDNumber(author);
      zad->SetVersion(leaf("version"));
      zad->SetStatus(leaf("status"));
      zad->SetRevision(leaf("revision"));
      zad->SetRights(leaf("rights"));
      if (description->FindStatement("submission", "", s)) {
        zad->GetOrganisation()->SetNameSpaceID(Leaf(s, "organisation"));
        // A date that cannot be read sets an empty release date; the conversion goes on.
        zad->SetRelease_Date(ISODateAsDT(Leaf(s, "date")));
      }
      // Only the English description is carried over.
      if (description->FindStatement("description", "en", s)) {
        zad->SetPurpose(Leaf(s, "purpose"));
        zad->SetUse(Leaf(s, "use"));
        zad->SetMisuse(Leaf(s, "misuse"));
      }
    }
    TdADL* ontology = archetype->Ontology();
    ForEachItem(ontology, "term_definitions", [&](const std::string& language, TdADLStatement* item) {
      Ref<IZTD> ztd = Append<IZTD>(combo, "ZTD");
      ztd->SetLanguage_Code(language);
      ztd->SetAT_Code(item->KeyText());
      // A child that is absent leaves its field unset; the text is passed on without stripping
      // quotes.
      if (TdADLStatement* c = ChildOf(item, "text")) ztd->SetText(c->ValueText());
      if (TdADLStatement* c = ChildOf(item, "description")) ztd->SetDescription(c->ValueText());
      if (TdADLStatement* c = ChildOf(item, "provenance")) ztd->SetProvenance(c->ValueText());
    });
    ForEachItem(ontology, "term_binding", [&](const std::string& terminology, TdADLStatement* item) {
      Ref<IZTB> ztb = Append<IZTB>(combo, "ZTB");
      ztb->GetTerminology()->SetIdentifier(terminology);
      ztb->SetAT_Code(item->KeyText());
      // With an empty section key, "[T(1.0)::1234]" loses its brackets, splits into "T(1.0)" and
      // "1234", and the version in parentheses is cut off, which leaves system "T" and code
      // "1234". Without "::" the whole text counts as the system and the code stays empty.
      std::string value;
      for (char c : item->ValueText())
        if (c != '[' && c != ']') value += c;
      value = Trim(value);
      const size_t sep = value.find("::");
      std::string system = sep == std::string::npos ? value : value.substr(0, sep);
      const std::string code = sep == std::string::npos ? std::string() : value.substr(sep + 2);
      if (const size_t paren = system.find('('); paren != std::string::npos) system = system.substr(0, paren);
      // The key of the section outranks the system named in the value, which therefore counts only
      // for an empty key.
      if (!terminology.empty()) system = terminology;
      ztb->GetCode()->SetIdentifier(code);
      ztb->GetCode()->SetNameOfCodingSystem(system);
    });
    ForEachItem(ontology, "constraint_definitions", [&](const std::string& language, TdADLStatement* item) {
      Ref<IZCD> zcd = Append<IZCD>(combo, "ZCD");
      zcd->SetLanguage_Code(language);
      zcd->SetAC_Code(item->KeyText());
      if (TdADLStatement* c = ChildOf(item, "text")) zcd->SetText(c->ValueText());
      if (TdADLStatement* c = ChildOf(item, "description")) zcd->SetDescription(c->ValueText());
    });
    ForEachItem(ontology, "constraint_binding", [&](const std::string& terminology, TdADLStatement* item) {
      Ref<IZCB> zcb = Append<IZCB>(combo, "ZCB");
      zcb->GetTerminology()->SetIdentifier(terminology);
      zcb->SetAC_Code(item->KeyText());
      // The query is passed on whole, with no brackets removed and no split at "::".
      zcb->SetTerminology_Query(item->ValueText());
    });
  }

  void ConvertFileToText(const std::string& fileName, std::string& messageText) override {
    // The message is local and new, so the sub-ID can be the fixed "1", with the children of the
    // top node as "1.1", "1.2" and so on.
    THL7ComboBase combo;
    ConvertFile(fileName, combo, "1");
    messageText = combo.GetMessageText();
  }

  void ConvertFile(const std::string& fileName, THL7ComboBase& combo, const std::string& subID) override {
    Convert(LoadADLFile(fileName, "Autodetect"), combo, subID);
  }
};

// The HL7-centred archetype reads ADL through this converter.
const bool installed = (SetADLToHL7Converter([](const std::string& text, THL7ComboBase& combo,
                                                const std::string& subID) {
                          // Each call makes its own converter. The registration is a side effect
                          // of initialising the constant, and the language fixes no order between
                          // it and static objects of other source files, so it must not depend on
                          // them.
                          CreateOpenEHRtoHL7()->ConvertText(text, combo, subID);
                        }),
                        true);

}  // namespace

std::string HL7TypeOfDateMask(const std::string& mask) {
  // The rfind from position 0 tests for a prefix. "YYYYMMDD" has 8 characters and gives "DT",
  // "YYYYMMDDHHMM" has 12 and gives "TS"; a mask that does not begin with a capital "YYYY", the
  // empty one included, gives "TM".
  if (mask.rfind("YYYY", 0) != 0) return "TM";
  return mask.size() < 9 ? "DT" : "TS";
}

Ref<IOpenEHRtoHL7> CreateOpenEHRtoHL7() { return MakeRef<TOpenEHRtoHL7>(); }

}  // namespace qv
