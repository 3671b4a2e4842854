/*
 * Turns an ADL archetype into a tree of XML nodes holding concept, description, definition and
 * ontology. Each entry point ends in Convert, which keeps the parsed archetype in archetype_ while
 * the write methods read their section from it. The definition is walked recursively by WriteNode:
 * inner nodes become groups, the rest become elements whose constraint is written by WriteValue or
 * WriteAllowArchetype. The free functions hide the two ontology layouts and tolerate absent
 * statements, so an absent optional part is mostly left out of the XML instead of stopping the
 * conversion.
 */
#include "adl/openehr_converter.h"

#include <cctype>

#include "adl/adl_factory.h"
#include "adl/adl_match.h"
#include "adl/adl_utils.h"
#include "archetype/adl_xml.h"
#include "platform/sys_exceptions.h"
#include "platform/text_case.h"
#include "util/date_time.h"
#include "util/string_utils.h"
#include "xml/xml_doc.h"
#include "xml/xml_node.h"

namespace qv {
namespace {

using adlxml::AddTextChild;

const char* Bool(bool b) { return adlxml::BoolText(b); }

// "DRAFT" and "draft" give "Draft"; every word begins with a capital.
std::string CapitaliseWords(const std::string& text) {
  std::string r = text;
  bool start = true;
  for (char& c : r) {
    // The character functions are undefined for negative values, which a plain char above 127 can
    // have, hence the unsigned copy.
    const unsigned char u = static_cast<unsigned char>(c);
    // White space is kept as it stands and only arms the next capital, so "in  REVIEW" becomes "In
    // Review" with both spaces.
    if (std::isspace(u)) {
      start = true;
      continue;
    }
    c = static_cast<char>(start ? std::toupper(u) : std::tolower(u));
    start = false;
  }
  return r;
}

// "yyyy-mm-dd", optionally followed by " hh:mm" or " hh:mm:ss".
bool ISODateTimeValue(const std::string& text, TDateTime& value) {
  // Accepts a trimmed text of exactly 10, 16 or 19 characters; the separator before the time may
  // be a space or "T".
  const std::string t = Trim(text);
  double day = 0;
  if (!ISOTextToDate(t, day)) return false;
  // From here on value holds the bare day, also when the time part then fails and the result is
  // false, so a caller must go by the result and not by value.
  value = day;
  if (t.size() == 10) return true;
  if (t.size() != 16 && t.size() != 19) return false;
  if (t[10] != ' ' && t[10] != 'T') return false;
  // True when two digits stand at the given position. It reads t without a bounds check, so it may
  // be called only after the length test above.
  auto digits = [&](size_t at) {
    return std::isdigit(static_cast<unsigned char>(t[at])) && std::isdigit(static_cast<unsigned char>(t[at + 1]));
  };
  if (!digits(11) || t[13] != ':' || !digits(14)) return false;
  int seconds = 0;
  if (t.size() == 19) {
    if (t[16] != ':' || !digits(17)) return false;
    // The digits are checked first, so std::stoi has a number to read and cannot throw here or
    // below.
    seconds = std::stoi(t.substr(17, 2));
  }
  const int h = std::stoi(t.substr(11, 2)), m = std::stoi(t.substr(14, 2));
  if (h > 23 || m > 59 || seconds > 59) return false;
  // A TDateTime counts days, with the time as a fraction: 06:00 is 21600 seconds, and 21600 /
  // 86400.0 adds 0.25. The divisor must stay a floating-point number, or integer division would
  // drop the time.
  value += (h * 3600 + m * 60 + seconds) / 86400.0;
  return true;
}

// Gives null both for a missing child and for a null parent, so lookups can be nested without a
// test in between.
TdADLStatement* Child(TdADLStatement* s, const std::string& name) {
  TdADLStatement* found = nullptr;
  return s && s->FindChild(name, "", found) ? found : nullptr;
}

// A missing statement and an empty value both give "", so callers that must tell them apart test
// the pointer first.
std::string ValueOf(TdADLStatement* s) { return s ? StripQuotes(s->ValueText()) : ""; }

// The keyed statements of one name: below an unkeyed statement of that name
// (the 1.2 layout), or side by side in the section or node (the 1.1 layout).
std::vector<TdADLStatement*> KeyedOfSection(TdADL& section, const std::string& name) {
  std::vector<TdADLStatement*> r;
  TdADLStatement* holder = nullptr;
  // The nested layout is tried first and, once a holder is found, decides alone: its children are
  // returned as they are, without a look at their names or keys.
  if (section.FindStatement(name, "", holder) && holder) {
    for (int i = 0; i < holder->ChildCountOf(); ++i) r.push_back(holder->Child(i));
    return r;
  }
  for (int i = 0; i < section.Count(); ++i) {
    TdADLStatement* s = section.Statement(i);
    // In the flat layout the section also holds other statements, so both the name and a non-empty
    // key are required.
    if (SameText(s->Name(), name) && !s->KeyText().empty()) r.push_back(s);
  }
  return r;
}

// The code statements of a language or terminology: the children of its
// one "items" child, or (1.1) its own keyed children.
std::vector<TdADLStatement*> Codes(TdADLStatement* language) {
  std::vector<TdADLStatement*> r;
  // An "items" child counts as the wrapper only when it has no key and has something below it. A
  // keyed one is itself a code statement, and then the children of the language are returned
  // directly. The language must not be null.
  if (TdADLStatement* items = Child(language, "items"); items && items->KeyText().empty() && !items->IsLeaf()) {
    for (int i = 0; i < items->ChildCountOf(); ++i) r.push_back(items->Child(i));
    return r;
  }
  for (int i = 0; i < language->ChildCountOf(); ++i) r.push_back(language->Child(i));
  return r;
}

// One object converts one archetype at a time, since the write methods share the archetype_ field;
// a second Convert running on the same object would replace the archetype under the first.
class TOpenEHRtoXMLNative : public TebInterfacedObject, public IOpenEHRtoXMLNative {
 public:
  void ConvertText(const std::string& adlText, TXMLDoc& document) override {
    Convert(LoadADLText(adlText, "Autodetect"), document);
  }

  void Convert(const Ref<IArchetype>& archetype, TXMLDoc& document) override {
    Assert(archetype != nullptr, "Nil Archetype passed in for conversion");
    archetype_ = archetype;
    // Drops the reference on every way out of Convert, including an exception from a write method,
    // so the converter does not keep the archetype alive between calls.
    struct TClear {
      Ref<IArchetype>& a;
      ~TClear() { a = nullptr; }
    } clear{archetype_};
    // The existing root is renamed and added to, and nothing here empties it, so the document
    // passed in should be a new one, as ConvertFileToText and ConvertToCollection do it.
    TXMLNode& root = *document.GetRoot();
    root.SetName(adlxml::kRootName);
    root.AddAttribute("xmlns:qva", adlxml::kArchetypeNamespace);
    root.AddAttribute("xmlns:xsi", adlxml::kSchemaInstanceNamespace);
    TXMLNode& node = *root.AddChild("archetype");
    node.AddAttribute("useage", "openEHR");
    TXMLNode& conceptNode = *node.AddChild("concept");
    AddTextChild(conceptNode, "identifier", archetype_->GetArchetypeID());
    // The concept's text is the English term of code at0000, whatever other languages the
    // archetype defines.
    AddTextChild(conceptNode, "text", archetype_->OntologyManager()->TermDescription("at0000", "en"));
    AddTextChild(conceptNode, "nameOfCodingSystem", "OpenEHR");
    // The description, definition and ontology elements are added before their content is looked
    // up, so they are present, though perhaps empty, even when the archetype lacks the section.
    WriteDescription(*node.AddChild("description"));
    TXMLNode& definition = *node.AddChild("definition");
    if (TcADL* d = archetype_->Definition())
      for (int i = 0; i < d->Count(); ++i) WriteNode(*d->Statement(i), definition);
    WriteOntology(*node.AddChild("ontology"));
  }

  void ConvertFileToText(const std::string& fileName, std::string& xmlText) override {
    Ref<IArchetype> a = LoadADLFile(fileName, "Autodetect");
    TXMLDoc document;
    Convert(a, document);
    xmlText = document.GetXML();
  }

  // The document is checked before the file is loaded, so a null one fails without any reading or
  // parsing.
  void ConvertFile(const std::string& fileName, TXMLDoc* document) override {
    Assert(document != nullptr);
    Convert(LoadADLFile(fileName, "Autodetect"), *document);
  }

  // The file name is only handed on to the collection; the text converted is adlText and no file
  // is opened here.
  void ConvertToCollection(const std::string& adlText, const std::string& fileName,
                           Ref<IArchetypeCollection>& collection) override {
    // The caller's collection is replaced before the conversion starts, so after a parse error it
    // refers to a new collection that nothing was loaded into, not to its former one.
    collection = MakeRef<TArchetypeCollection>();
    TXMLDoc document;
    ConvertText(adlText, document);
    collection->LoadFromDoc(document, fileName);
  }

 private:
  void WriteDescription(TXMLNode& out) {
    TdADL* d = archetype_->Description();
    if (!d) return;
    // Looks up a top-level statement of the description, null when there is none; each block below
    // writes its element only for a statement that was found.
    auto find = [&](const std::string& name, const std::string& key = "") {
      TdADLStatement* s = nullptr;
      return d->FindStatement(name, key, s) ? s : nullptr;
    };
    // An author entry as the archetype XML keeps it ("name:e-mail" in one
    // text, as the export writes it).
    if (TdADLStatement* s = find("author")) {
      TXMLNode& author = *out.AddChild("author");
      AddTextChild(author, "idNumber", ValueOf(s));
      const std::string entry = ValueOf(s);
      if (!entry.empty()) {
        // "name:mail" gives the name "name" and the email "mail", split at the first colon.
        // Without a colon, substr up to npos takes the whole text as the name and the email stays
        // empty. The idNumber above keeps the entry unsplit.
        const size_t colon = entry.find(':');
        TXMLNode& item = *author.AddChild("item");
        item.AddAttribute("name", entry.substr(0, colon));
        item.AddAttribute("email", colon == std::string::npos ? "" : entry.substr(colon + 1));
      }
    }
    if (TdADLStatement* s = find("submission")) {
      // The submission element is written for any submission statement, even when neither its
      // organisation nor a readable date follows.
      TXMLNode& submission = *out.AddChild("submission");
      if (TdADLStatement* o = Child(s, "organisation"))
        AddTextChild(*submission.AddChild("organisation"), "namespaceID", ValueOf(o));
      // A date that does not read as one is left out rather than failing the
      // whole archetype.
      TDateTime date = 0;
      if (TdADLStatement* t = Child(s, "date"); t && ISODateTimeValue(ValueOf(t), date))
        AddTextChild(submission, "date", adlxml::DateTimeToText(date));
    }
    if (TdADLStatement* s = find("version")) out.AddChild("version")->SetInteger(adlxml::TextToInt(ValueOf(s), 1));
    if (TdADLStatement* s = find("status")) AddTextChild(out, "status", CapitaliseWords(ValueOf(s)));
    if (TdADLStatement* s = find("revision")) AddTextChild(out, "revision", ValueOf(s));
    // Only the description keyed "en" is carried over, with its parts in the fixed order of the
    // list below.
    if (TdADLStatement* s = find("description", "en")) {
      TXMLNode& english = *out.AddChild("description");
      english.AddAttribute("lang", "en");
      for (const char* name : {"purpose", "use", "misuse"})
        if (TdADLStatement* p = Child(s, name)) AddTextChild(english, name, ValueOf(p));
    }
    if (TdADLStatement* s = find("rights")) AddTextChild(out, "rights", ValueOf(s));
  }

  // Serves both occurrences and cardinality, with the attribute names given by the caller. A null
  // range is written as 1 to 1, so the two attributes are present on every node.
  static void Occurrences(TXMLNode& node, TOccurrences* o, const char* low, const char* high) {
    node.AddIntegerAttribute(low, o ? o->Lower() : 1);
    node.AddIntegerAttribute(high, o ? o->Upper() : 1);
  }

  void WriteNode(TcADLStatement& s, TXMLNode& parent) {
    const uint8_t kind = s.NodeKind();
    // A node is a group when it has children, is no ELEMENT and is not of kind 1, 2 or 3. Kind 3
    // must be kept out although it has children, because WriteAllowArchetype reads those itself as
    // include and exclude rules.
    if (s.ChildCountOf() > 0 && s.TypeName() != "ELEMENT" && kind != 1 && kind != 2 && kind != 3) {
      TXMLNode& group = *parent.AddChild("DataGroup");
      group.AddAttribute("openEHR", s.TypeName());
      group.AddAttribute("choice", Bool(s.TypeName() == "events"));
      if (!s.NodeId().empty()) group.AddAttribute("id", s.NodeId());
      Occurrences(group, s.Occurrences(), "minOccur", "maxOccur");
      Occurrences(group, s.Cardinality(), "cardinalityLow", "cardinalityHigh");
      // The flags are bits: 6 has both 4 and 2 set and gives ordered and unique, while 2 gives
      // unique alone.
      group.AddAttribute("ordered", Bool(s.CardinalityFlags() & 4));
      group.AddAttribute("unique", Bool(s.CardinalityFlags() & 2));
      // Children are written into the new group in their own order, so the nesting of the XML
      // follows that of the definition.
      for (int i = 0; i < s.ChildCountOf(); ++i) WriteNode(*s.Child(i), group);
      return;
    }
    TXMLNode& element = *parent.AddChild("DataElement");
    Occurrences(element, s.Occurrences(), "minOccur", "maxOccur");
    if (kind == 3) WriteAllowArchetype(s, element);
    else WriteValue(s, element);
  }

  static void WriteValue(TcADLStatement& s, TXMLNode& element) {
    // The id comes from the outer node, but type name and match come from the leaf reached by
    // following the first child at each level. Further children on the way are not visited.
    if (!s.NodeId().empty()) element.AddAttribute("id", s.NodeId());
    TcADLStatement* v = &s;
    while (v->ChildCountOf() > 0) v = v->Child(0);
    element.AddAttribute("openEHR", v->TypeName());
    TMatch* m = v->Match();
    // Without a match the element keeps its occurrences, id and type name, but has no elementType
    // and no value child.
    if (!m) return;
    // One row ties a match type to its elementType text, the name of the value element and the HL7
    // data types allowed for it; null datatypes means that no such child is written.
    struct TRow {
      TcADLMatchType type;
      const char *name, *child, *datatypes;
    };
    static const TRow rows[] = {
        {TcADLMatchType::mtIntegerRange, "mtIntegerRange", "integerRange", "NM SN"},
        {TcADLMatchType::mtIntegerList, "mtIntegerList", "integerList", "NM SN"},
        {TcADLMatchType::mtExtendedrange, "mtExtendedrange", "extendedRange", nullptr},
        {TcADLMatchType::mtExtendedList, "mtExtendedList", "extendedList", "NM SN"},
        {TcADLMatchType::mtAny, "mtAny", "any", "FT"},
        {TcADLMatchType::mtBoolean, "mtBoolean", "boolean", "BL"},
        {TcADLMatchType::mtCharacter, "mtCharacter", "character", "ST"},
        {TcADLMatchType::mtDuration, "mtDuration", "duration", "NM"},
        {TcADLMatchType::mtNumericalComparator, "mtNumericalComparator", "numericalComparator", "NM SN"},
        {TcADLMatchType::mtRegex, "mtRegex", "regex", "ST"},
        {TcADLMatchType::mtDate, "mtDate", "date", "DT"},
        {TcADLMatchType::mtDateTime, "mtDateTime", "dateTime", "TS"},
        {TcADLMatchType::mtStringlist, "mtStringlist", "stringlist", "ST"},
        {TcADLMatchType::mtOrdinalChoice, "mtOrdinalChoice", "ordinal", "CE"},
        {TcADLMatchType::mtReferenceSection, "mtReferenceSection", "referenceSection", "CE"},
        {TcADLMatchType::mtUseNode, "mtUseNode", "useNode", "ANY"},
        {TcADLMatchType::mtArchetype, "mtArchetype", "useArchetype", "ANY"},
        {TcADLMatchType::mtQuantity, "mtQuantity", "quantity", "PQ"},
    };
    const TcADLMatchType type = m->MatchType();
    const TRow* row = nullptr;
    for (const TRow& r : rows)
      if (r.type == type) row = &r;
    // Decided before anything is written: a type without a row, or a quantity whose match is not a
    // TdADLMatch, leaves the element without elementType. The quantity case below relies on this
    // test when it dereferences the pointer.
    auto* quantity = dynamic_cast<TdADLMatch*>(m);
    if (!row || (type == TcADLMatchType::mtQuantity && !quantity)) return;
    element.AddAttribute("elementType", row->name);
    TXMLNode& value = *element.AddChild(row->child);
    // The model keeps no type list for a real range.
    if (row->datatypes) AddTextChild(value, "HL7Datatypes", row->datatypes);
    // A new match type needs a row in the table first, as types without one have returned by now.
    // Its own case is needed only when the data belongs in a named child; the default writes
    // straight into the value element.
    switch (type) {
      case TcADLMatchType::mtAny: AddTextChild(value, "matchValue", m->ValueText()); break;
      // Both flags are fixed texts; nothing is read from the match itself.
      case TcADLMatchType::mtBoolean:
        AddTextChild(value, "useYesNo", "false");
        AddTextChild(value, "allowUnknown", "false");
        break;
      case TcADLMatchType::mtCharacter: AddTextChild(value, "characterChoices", m->ValueText()); break;
      case TcADLMatchType::mtDuration: AddTextChild(value, "matchData", m->ValueText()); break;
      case TcADLMatchType::mtRegex: m->WriteMatchData(*value.AddChild("pattern")); break;
      case TcADLMatchType::mtDate: m->WriteMatchData(*value.AddChild("precision")); break;
      case TcADLMatchType::mtDateTime: m->WriteMatchData(*value.AddChild("timePrecision")); break;
      case TcADLMatchType::mtStringlist: m->WriteMatchData(*value.AddChild("choices")); break;
      case TcADLMatchType::mtOrdinalChoice: m->WriteMatchData(*value.AddChild("ordinalChoices")); break;
      case TcADLMatchType::mtArchetype: m->WriteMatchData(*value.AddChild("archetypeID")); break;
      case TcADLMatchType::mtQuantity: WriteQuantity(*quantity->DADL(), value); break;
      case TcADLMatchType::mtNumericalComparator:
        // The model's own form of a comparison: its sign and its operand.
        if (auto* c = dynamic_cast<TNumericalComparison*>(m)) {
          AddTextChild(value, "operator", c->Sign());
          AddTextChild(value, "value", adlxml::RealToText(c->Operand()));
        }
        // A match that is not a TNumericalComparison ends here with the data types alone.
        break;
      default: m->WriteMatchData(value); break;  // numbers, codes, use_node
    }
  }

  static void WriteQuantity(TdADL& dadl, TXMLNode& quantity) {
    TXMLNode& choices = *quantity.AddChild("choices");
    TdADLStatement* s = nullptr;
    // The property goes out as the model's text, whereas the units below have their quotes
    // stripped.
    if (dadl.FindStatement("property", "", s) && s) choices.AddAttribute("property", s->ValueText());
    if (dadl.FindStatement("list", "", s) && s) {
      // Each list entry gives one item, even if it has neither units nor magnitude, so the items
      // keep the positions of the entries.
      for (int i = 0; i < s->ChildCountOf(); ++i) {
        TdADLStatement* unit = s->Child(i);
        TXMLNode& item = *choices.AddChild("item");
        if (TdADLStatement* u = Child(unit, "units")) item.AddAttribute("units", StripQuotes(u->ValueText()));
        if (TdADLStatement* r = Child(unit, "magnitude")) {
          std::string range = r->ValueText();
          // The bars around an interval are skipped by moving the two ends. For "|0..300|" b
          // becomes 1 and e becomes 7, bounds is "0..300", and the range written is "0-300";
          // "|>=5|" gives "5". Any other form is written as it stands between the bars.
          size_t b = 0, e = range.size();
          while (b < e && range[b] == '|') ++b;
          while (e > b && range[e - 1] == '|') --e;
          // The model keeps a magnitude range as low "-" high, and a lower
          // bound alone (">=5") as its number.
          std::string_view bounds(range.data() + b, e - b);
          std::string interval;
          if (const size_t dots = bounds.find(".."); dots != std::string_view::npos)
            interval.append(bounds.substr(0, dots)).append("-").append(bounds.substr(dots + 2));
          else if (bounds.starts_with(">=")) interval = bounds.substr(2);
          else interval = bounds;
          item.AddAttribute("range", interval);
        }
      }
    }
    quantity.AddChild("defaultIndex")->SetInteger(-1);
  }

  static void WriteAllowArchetype(TcADLStatement& s, TXMLNode& element) {
    element.AddAttribute("elementType", "mtAllowArchetype");
    if (!s.NodeId().empty()) element.AddAttribute("id", s.NodeId());
    TXMLNode& allow = *element.AddChild("allowArchetype");
    AddTextChild(allow, "HL7Datatypes", "ANY");
    // The include, exclude and list elements are created up front, so they exist even with no rule
    // to fill them.
    TXMLNode& include = *allow.AddChild("includeRegex");
    TXMLNode& exclude = *allow.AddChild("excludeRegex");
    allow.AddChild("archetypeList");
    for (int i = 0; i < s.ChildCountOf(); ++i) {
      TcADLStatement* c = s.Child(i);
      // A child without a match has nothing to write. Of the others, kind 4 adds to the include
      // element and kind 5 to the exclude element, several of one kind sharing the same element,
      // and other kinds are passed over.
      if (!c->Match()) continue;
      if (c->NodeKind() == 4) c->Match()->WriteMatchData(include);
      else if (c->NodeKind() == 5) c->Match()->WriteMatchData(exclude);
    }
  }

  void WriteOntology(TXMLNode& out) {
    TdADL* o = archetype_->Ontology();
    // All four containers are added before the test for a missing ontology, so a reader of the XML
    // finds them in every case.
    TXMLNode& termDefinitions = *out.AddChild("termDefinitions");
    TXMLNode& termBindings = *out.AddChild("termBindings");
    TXMLNode& constraintDefinitions = *out.AddChild("constraintDefinitions");
    TXMLNode& constraintBindings = *out.AddChild("constraintBindings");
    if (!o) return;
    // KeyedOfSection gives one statement per language and Codes one per code below it, so this
    // loop and the three after it need not know which layout the archetype uses.
    for (TdADLStatement* language : KeyedOfSection(*o, "term_definitions")) {
      TXMLNode& d = *termDefinitions.AddChild("termDefinition");
      d.AddAttribute("language", language->KeyText());
      for (TdADLStatement* code : Codes(language)) {
        TXMLNode& item = *d.AddChild("item");
        item.AddAttribute("localCode", code->KeyText());
        for (const char* name : {"text", "description", "provenance"})
          if (TdADLStatement* t = Child(code, name)) AddTextChild(item, name, t->ValueText());
      }
    }
    for (TdADLStatement* terminology : KeyedOfSection(*o, "term_binding")) {
      TXMLNode& b = *termBindings.AddChild("termBinding");
      b.AddAttribute("terminology", terminology->KeyText());
      for (TdADLStatement* code : Codes(terminology)) {
        TXMLNode& binding = *b.AddChild("binding");
        binding.AddAttribute("localCode", code->KeyText());
        // A target "[T::1234]" loses its brackets, is trimmed to "T::1234", and the text after the
        // first "::" gives the targetCode "1234". Without "::" the whole text is the code. The
        // terminology is written once, on the parent, from the key.
        std::string target;
        for (char c : code->ValueText())
          if (c != '[' && c != ']') target += c;
        target = Trim(target);
        const size_t at = target.find("::");
        binding.AddAttribute("targetCode", at == std::string::npos ? target : target.substr(at + 2));
      }
    }
    // Built like the term definitions, but without a provenance.
    for (TdADLStatement* language : KeyedOfSection(*o, "constraint_definitions")) {
      TXMLNode& d = *constraintDefinitions.AddChild("constraintDefinition");
      d.AddAttribute("language", language->KeyText());
      for (TdADLStatement* code : Codes(language)) {
        TXMLNode& item = *d.AddChild("item");
        item.AddAttribute("localCode", code->KeyText());
        for (const char* name : {"text", "description"})
          if (TdADLStatement* t = Child(code, name)) AddTextChild(item, name, t->ValueText());
      }
    }
    for (TdADLStatement* terminology : KeyedOfSection(*o, "constraint_binding")) {
      TXMLNode& b = *constraintBindings.AddChild("constraintBinding");
      b.AddAttribute("terminology", terminology->KeyText());
      for (TdADLStatement* code : Codes(terminology)) {
        TXMLNode& binding = *b.AddChild("binding");
        binding.AddAttribute("localCode", code->KeyText());
        // The constraint is written whole; unlike a term binding it loses neither brackets nor a
        // prefix.
        AddTextChild(binding, "constraint", code->ValueText());
      }
    }
  }

  // Set only while Convert runs; the write methods use it without a null test and so must be
  // called from there.
  Ref<IArchetype> archetype_;
};

}  // namespace

Ref<IOpenEHRtoXMLNative> CreateOpenEHRtoXMLNative() { return MakeRef<TOpenEHRtoXMLNative>(); }

}  // namespace qv
