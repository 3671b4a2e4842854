// The value constraints of data elements. Each kind of constraint says what
// values an element accepts and names, for the rest of the system, the
// data-entry classes that render it, the HL7 v2 type that carries its value,
// the GELLO type of the value in rules and its cADL text.
#pragma once

#include <bitset>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "archetype/adl_base.h"
#include "archetype/adl_strings.h"
#include "archetype/gello_link.h"

namespace qv {

class TStringBuffer;

// The order is significant. A member's number is its bit position in THL7Datatypes, the names are
// listed in the same order, and the HL7 v2 type comes from the last member present. Moving a
// member can therefore change the HL7 v2 type of a constraint that holds several.
enum class THL7Datatype {
  ANY, PQ, ED, ST, FT, RTO, BL, BN, CE, SD, URL, TEL, AD, REAL, INT, MO, TS, UID, PNAME, ONAME, TNAME, DUR,
};
// Must stay one more than the number of the last member: DUR is 21, so the count is 22. It sizes
// the bitset, and with a smaller count Include, Exclude and Contains would throw std::out_of_range
// for the members beyond it.
constexpr int kHL7DatatypeCount = 22;

// A set in two parts. Known datatypes are bits, so including one twice has no effect and their
// reading order is lost. Other names are a list that keeps order and repeats.
class THL7Datatypes {
 public:
  THL7Datatypes() = default;
  // Not explicit, so the constraint constructors can pass a braced list such as {THL7Datatype::ST,
  // THL7Datatype::FT} directly. The order inside the braces does not matter, because each member
  // only sets its bit.
  THL7Datatypes(std::initializer_list<THL7Datatype> members) {
    for (THL7Datatype m : members) Include(m);
  }
  void Include(THL7Datatype m) { bits_.set(static_cast<size_t>(m)); }
  void Exclude(THL7Datatype m) { bits_.reset(static_cast<size_t>(m)); }
  bool Contains(THL7Datatype m) const { return bits_.test(static_cast<size_t>(m)); }
  // Names that are no member (the HL7 v2 type names, "NM SN", of an
  // imported archetype), in the order read: the list is kept as read, so a
  // file saves back as it was loaded.
  const std::vector<std::string>& Others() const { return others_; }
  // Appends without looking for the name among the datatypes or the names already held. A datatype
  // name added here stays plain text, and Contains does not find it.
  void IncludeOther(std::string_view name) { others_.emplace_back(name); }
  // A set that holds only other names is not empty, although Contains is false for every datatype.
  bool Empty() const { return bits_.none() && others_.empty(); }
  void Clear() {
    bits_.reset();
    others_.clear();
  }
  // Compares both parts. Members are equal whatever order they were included in, but the other
  // names must match in order too: "NM SN" and "SN NM" give unequal sets.
  bool operator==(const THL7Datatypes&) const = default;

 private:
  std::bitset<kHL7DatatypeCount> bits_;
  std::vector<std::string> others_;
};

// "ANY" ... "DUR", in enumeration order.
const std::vector<std::string>& HL7DatatypeNames();
// The members' names in enumeration order, then the other names, separated
// by single blanks.
std::string HL7DatatypesToText(const THL7Datatypes& set);
// The blank-separated names: datatype names as members, any other as an
// other name.
THL7Datatypes HL7DatatypesFromText(std::string_view text);

enum class TCodeDisplayStyle { dsList, dsRadio, dsRadioHorizontal };
const std::vector<std::string>& CodeDisplayStyleNames();
const std::vector<std::string>& OCLBoolNames();

// Base of the value constraints. The virtual methods give the answers for a plain string element,
// and a derived class overrides just those that differ, so a class that leaves one out gets the
// string data class, the string panel or the GELLO type "NULL". Loading and saving work through
// the hooks XMLName, ReadXML and WriteXML, which a concrete class supplies.
class TDomainDataType : public TADLBase {
 public:
  TDomainDataType(IArchetypeCollection* collection, TArchetype* archetype, THL7Datatypes datatypes = {});

  const THL7Datatypes& GetHL7Datatypes() const { return hl7Datatypes_; }
  // Replaces the whole set, other names included. To add a single datatype, copy the current set,
  // include the member and set the copy.
  void SetHL7Datatypes(const THL7Datatypes& v) { hl7Datatypes_ = v; }
  std::string GetHL7DatatypesText() const { return HL7DatatypesToText(hl7Datatypes_); }
  // Replaces the set by the parsed names. Text read back may be ordered differently, since members
  // come first in enumeration order: "CE NM ST" holds ST and CE as members and NM as another name,
  // and reads back as "ST CE NM".
  void SetHL7DatatypesText(std::string text) { hl7Datatypes_ = HL7DatatypesFromText(text); }
  TcADLMatchType GetKind() const { return kind_; }
  // Stores the kind only; the class of the object does not change with it. An object constructed
  // directly keeps mtAny until this is called, whereas CreateDomainDataType sets the kind itself.
  void SetKind(TcADLMatchType kind) { kind_ = kind; }

  // The data-entry classes the forms create for this constraint, by name.
  virtual std::string GetDataClassName() { return "TStringArchetypeData"; }
  virtual std::string GetPanelClassName() { return "TStringArchetypePanel"; }
  // The HL7 v2 type of the value: the mapping of the last member of
  // HL7Datatypes in enumeration order, "ST" for an empty set.
  virtual std::string GetHL7Type();
  virtual std::string GetGELLOType() { return "NULL"; }
  // The cADL "value matches" text, each line ended by CR LF.
  virtual void WriteADL(TStringBuffer& buffer, int indent);

  // The constraint's own element is a child of the "DataElement" element:
  // read when present (a missing one leaves the values as created) and
  // appended when written.
  void LoadXML(const TArchetypeXMLIn& dataElement) override;
  void SaveXML(TArchetypeXMLOut& out) override;
  // The "HL7Datatypes" child that leads most constraint elements.
  void ReadHL7Datatypes(const TArchetypeXMLIn& element);
  void WriteHL7Datatypes(TArchetypeXMLOut& out);

  static const TPropertyTable& PropertyTable();
  // The static table belongs to a class, and this virtual method finds the table for an object
  // known only by a base pointer. A class that does not publish its own inherits the answer of its
  // nearest base that does.
  const TPropertyTable* GetPropertyTable() const override { return &PropertyTable(); }

 protected:
  static void Line(TStringBuffer& buffer, int tabs, std::string_view text);
  // Any text: the ADL of free text, which has no kind of its own.
  static void WriteAnyTextADL(TStringBuffer& buffer, int indent);
  // The name of the constraint's element; empty writes nothing.
  virtual const char* XMLName() const { return ""; }
  // The content of the constraint's element.
  virtual void ReadXML(const TArchetypeXMLIn& element) {}
  // Does nothing by default, as does ReadXML, so a class without an element of its own needs
  // neither. A class that names an element should override both together, or what it saves would
  // not be read back.
  virtual void WriteXML(TArchetypeXMLOut& out) {}

 private:
  THL7Datatypes hl7Datatypes_;
  TcADLMatchType kind_ = TcADLMatchType::mtAny;
};

// Publishes the properties of a class, chained to its base's table.
#define QV_PUBLISHES()                                             \
  static const TPropertyTable& PropertyTable();                    \
  const TPropertyTable* GetPropertyTable() const override { return &PropertyTable(); }

// The element a leaf reads and writes.
#define QV_XML_FORM(name)                                          \
 protected:                                                        \
  const char* XMLName() const override { return name; }            \
  void ReadXML(const TArchetypeXMLIn& element) override;          \
  void WriteXML(TArchetypeXMLOut& out) override;                  \
                                                                   \
 public:

// --- intermediate classes

class TNumericalData : public TDomainDataType {
 public:
  using TDomainDataType::TDomainDataType;
  int GetDecimalPlaces() const { return decimalPlaces_; }
  void SetDecimalPlaces(int v) { decimalPlaces_ = v; }
  QV_PUBLISHES()

 private:
  // Shared by all numeric constraints through this class, including those that hold whole numbers.
  // The setter accepts any int, negative ones too.
  int decimalPlaces_ = 0;
};

// Supplies only the GELLO type of a coded value; the data and panel classes remain the string ones
// unless a derived class overrides them. Not every coded constraint derives from it: TOrdinalData
// returns the same GELLO type on its own, so a cast to this class does not find it.
class TCodedData : public TDomainDataType {
 public:
  using TDomainDataType::TDomainDataType;
  std::string GetGELLOType() override { return "CODEDVALUE"; }
};

class TStringGroupData : public TDomainDataType {
 public:
  using TDomainDataType::TDomainDataType;
  std::string GetGELLOType() override { return "STRING"; }
};

class TDateTimeGroupData : public TDomainDataType {
 public:
  using TDomainDataType::TDomainDataType;
  std::string GetDataClassName() override { return "TDateArchetypeData"; }
  std::string GetGELLOType() override { return "ABSOLUTEDATETIME"; }
};

// References to other nodes or archetypes.
class TRemoteData : public TDomainDataType {
 public:
  // Fixes the datatype to ANY and takes no set from the caller. The derived classes inherit this
  // constructor with a using declaration, so they start with ANY as well; another set has to be
  // assigned afterwards.
  TRemoteData(IArchetypeCollection* collection, TArchetype* archetype)
      : TDomainDataType(collection, archetype, {THL7Datatype::ANY}) {}
};

// --- numbers

class TIntegerRangeData : public TNumericalData {
 public:
  // The macro declares the two XML methods, so each class that uses it must also define ReadXML
  // and WriteXML. It switches to protected access and ends with "public:", which is why the
  // constructor after it is still public.
  QV_XML_FORM("integerRange")
  TIntegerRangeData(IArchetypeCollection* c, TArchetype* a) : TNumericalData(c, a, {THL7Datatype::INT}) {}
  int GetRangeLow() const { return rangeLow_; }
  void SetRangeLow(int v) { rangeLow_ = v; }
  int GetRangeHigh() const { return rangeHigh_; }
  void SetRangeHigh(int v) { rangeHigh_ = v; }
  std::string GetDataClassName() override { return "TINTArchetypeData"; }
  std::string GetPanelClassName() override { return "TINTArchetypePanel"; }
  std::string GetGELLOType() override { return "INTEGER"; }
  void WriteADL(TStringBuffer& buffer, int indent) override;
  QV_PUBLISHES()

 private:
  int rangeLow_ = 0;
  // The largest 32-bit signed int, so a new constraint accepts every non-negative int. The setters
  // do not compare the bounds with each other; a caller that changes both has to keep low at or
  // below high.
  int rangeHigh_ = 2147483647;
};

class TIntegerListData : public TNumericalData {
 public:
  QV_XML_FORM("integerList")
  TIntegerListData(IArchetypeCollection* c, TArchetype* a) : TNumericalData(c, a, {THL7Datatype::INT}) {}
  // Gives access to the list itself, so changes made through it alter the constraint at once. The
  // reference is good only as long as this object lives. The numbers are held as strings, and
  // nothing here checks that an entry is an integer.
  TADLStrings& GetIntegers() { return integers_; }
  std::string GetIntegersText() const { return integers_.GetText(); }
  void SetIntegersText(std::string t) { integers_.SetText(t); }
  std::string GetDataClassName() override { return "TINTArchetypeData"; }
  std::string GetPanelClassName() override { return "TINTArchetypePanel"; }
  std::string GetGELLOType() override { return "INTEGER"; }
  void WriteADL(TStringBuffer& buffer, int indent) override;
  QV_PUBLISHES()

 private:
  TADLStrings integers_;
};

// Passes no datatypes, so a new object has an empty set and reports "ST" as its HL7 v2 type until
// a datatype is included.
class TExtendedRangeData : public TNumericalData {
 public:
  QV_XML_FORM("extendedRange")
  TExtendedRangeData(IArchetypeCollection* c, TArchetype* a) : TNumericalData(c, a) {}
  double GetRangeLow() const { return rangeLow_; }
  void SetRangeLow(double v) { rangeLow_ = v; }
  double GetRangeHigh() const { return rangeHigh_; }
  void SetRangeHigh(double v) { rangeHigh_ = v; }
  std::string GetDataClassName() override { return "TRealArchetypeData"; }
  std::string GetPanelClassName() override { return "TRealArchetypePanel"; }
  std::string GetGELLOType() override { return "REAL"; }
  void WriteADL(TStringBuffer& buffer, int indent) override;
  QV_PUBLISHES()

 private:
  double rangeLow_ = 0;
  // The same upper bound as the integer range. A double holds it exactly, so no rounding occurs
  // here.
  double rangeHigh_ = 2147483647;
};

class TExtendedListData : public TNumericalData {
 public:
  QV_XML_FORM("extendedList")
  TExtendedListData(IArchetypeCollection* c, TArchetype* a) : TNumericalData(c, a, {THL7Datatype::INT}) {}
  // Not published.
  TADLStrings& GetValues() { return values_; }
  std::string GetDataClassName() override { return "TRealArchetypeData"; }
  std::string GetPanelClassName() override { return "TRealArchetypePanel"; }
  std::string GetGELLOType() override { return "REAL"; }
  void WriteADL(TStringBuffer& buffer, int indent) override;

 private:
  // With no table of its own, this class answers GetPropertyTable with that of TNumericalData.
  // Code that works through published properties sees the decimal places but not these values.
  TADLStrings values_;
};

class TNumericalComparatorData : public TNumericalData {
 public:
  QV_XML_FORM("numericalComparator")
  TNumericalComparatorData(IArchetypeCollection* c, TArchetype* a) : TNumericalData(c, a, {THL7Datatype::REAL}) {}
  const std::string& GetOperator() const { return operator_; }
  void SetOperator(std::string v) { operator_ = std::move(v); }
  double GetValue() const { return value_; }
  void SetValue(double v) { value_ = v; }
  void WriteADL(TStringBuffer& buffer, int indent) override;
  QV_PUBLISHES()

 private:
  // Plain text that the setter does not check against a list of operators. With the default value
  // of 0, a new constraint reads "> 0".
  std::string operator_ = ">";
  double value_ = 0;
};

// One unit of a quantity with its magnitude range ("low-high").
class TQuantityItem : public TADLBase {
 public:
  using TADLBase::TADLBase;
  const std::string& GetRange() const { return range_; }
  // Takes the text as it is; the setter neither splits it at the hyphen nor checks that both ends
  // are numbers.
  void SetRange(std::string v) { range_ = std::move(v); }
  const std::string& GetUnits() const { return units_; }
  void SetUnits(std::string v) { units_ = std::move(v); }
  QV_PUBLISHES()

 private:
  std::string range_, units_;
};

// Holds one item per unit and offers the items as child nodes. The child methods and the quantity
// item methods work on the same list, so an item added through either is visible through both.
class TQuantityData : public TNumericalData {
 public:
  QV_XML_FORM("quantity")
  TQuantityData(IArchetypeCollection* c, TArchetype* a) : TNumericalData(c, a) {}
  // Overrides a virtual destructor, so deleting the object through a base pointer, such as the one
  // CreateDomainDataType returns, also destroys the items.
  ~TQuantityData() override;
  int GetDefaultIndex() const { return defaultIndex_; }
  void SetDefaultIndex(int v) { defaultIndex_ = v; }
  const std::string& GetPropertyType() const { return propertyType_; }
  void SetPropertyType(std::string v) { propertyType_ = std::move(v); }

  // Units come first and range second. Both are strings, so swapped arguments still compile. The
  // list owns the new item: the caller must not delete the returned pointer, nor use it after the
  // item is deleted or the list cleared.
  TQuantityItem* AddQuantityItem(const std::string& units, const std::string& range);
  // Destroys the items, so pointers obtained from AddQuantityItem, GetQuantityItem or GetChild are
  // no longer valid. DefaultIndex keeps its value.
  void ClearQuantityItems() { items_.clear(); }
  TQuantityItem* GetQuantityItem(int index);
  // Converted to a signed int, so "count - 1" on an empty list gives -1 and not a huge unsigned
  // number.
  int QuantityItemCount() const { return static_cast<int>(items_.size()); }

  // These three answers state that children can be deleted, created and moved. They belong with
  // DeleteChild, CreateChild and ExchangeChildren below: a change to one side needs the matching
  // change on the other.
  bool CanDeleteChild() const override { return true; }
  bool CanCreateChild() const override { return true; }
  bool CanMoveChild() const override { return true; }
  TADLBase* GetChild(int index) override { return GetQuantityItem(index); }
  // The new item has empty units and an empty range, to be filled in by the caller. It is already
  // in the list and owned by it when returned.
  TADLBase* CreateChild() override { return AddQuantityItem({}, {}); }
  int GetChildCount() override { return QuantityItemCount(); }
  void DeleteChild(int index) override;
  void ExchangeChildren(int i, int j) override;

  // Fixed, so the datatype set has no influence on it. The constructor passes no datatypes, and
  // the inherited method would answer "ST" for that empty set.
  std::string GetHL7Type() override { return "NM"; }
  std::string GetGELLOType() override { return "PHYSICALQUANTITY"; }
  std::string GetDataClassName() override { return "TPQArchetypeData"; }
  std::string GetPanelClassName() override { return "TPQArchetypePanel"; }
  void WriteADL(TStringBuffer& buffer, int indent) override;
  QV_PUBLISHES()

 private:
  int defaultIndex_ = 0;
  std::string propertyType_;
  // Held by pointer so that an item keeps its address when the vector grows: adding an item does
  // not invalidate pointers handed out before.
  std::vector<std::unique_ptr<TQuantityItem>> items_;
};

// Changes only the GELLO type and the stored choices. The data class, the panel class and the cADL
// text come from the base class.
class TRatioData : public TNumericalData {
 public:
  QV_XML_FORM("ratio")
  TRatioData(IArchetypeCollection* c, TArchetype* a) : TNumericalData(c, a, {THL7Datatype::RTO}) {}
  TADLStrings& GetRatioChoices() { return ratioChoices_; }
  std::string GetRatioChoicesText() const { return ratioChoices_.GetText(); }
  void SetRatioChoicesText(std::string t) { ratioChoices_.SetText(t); }
  std::string GetGELLOType() override { return "RATIO"; }
  QV_PUBLISHES()

 private:
  TADLStrings ratioChoices_;
};

class TCountData : public TNumericalData {
 public:
  QV_XML_FORM("count")
  TCountData(IArchetypeCollection* c, TArchetype* a) : TNumericalData(c, a, {THL7Datatype::INT}) {}
  TADLStrings& GetExpression() { return expression_; }
  std::string GetExpressionText() const { return expression_.GetText(); }
  void SetExpressionText(std::string t) { expression_.SetText(t); }
  std::string GetGELLOType() override { return "INTEGER"; }
  std::string GetDataClassName() override { return "TINTArchetypeData"; }
  QV_PUBLISHES()

 private:
  TADLStrings expression_;
};

class TIntervalCountData : public TNumericalData {
 public:
  // TCountData uses the same element name, so "count" alone does not tell which of the two classes
  // wrote it. The right object must already have been created when its LoadXML is called.
  QV_XML_FORM("count")
  TIntervalCountData(IArchetypeCollection* c, TArchetype* a) : TNumericalData(c, a) {}
  std::string GetGELLOType() override { return "INTEGER"; }
};

// --- texts

class TAnyData : public TStringGroupData {
 public:
  QV_XML_FORM("any")
  TAnyData(IArchetypeCollection* c, TArchetype* a)
      : TStringGroupData(c, a, {THL7Datatype::ST, THL7Datatype::FT}) {}
  const std::string& GetMatchValue() const { return matchValue_; }
  void SetMatchValue(std::string v) { matchValue_ = std::move(v); }
  std::string GetDataClassName() override { return "TFreeTextArchetypeData"; }
  std::string GetPanelClassName() override { return "TFreeTextArchetypePanel"; }
  void WriteADL(TStringBuffer& buffer, int indent) override;
  QV_PUBLISHES()

 private:
  // A new constraint starts with "*", not with an empty text as TStringData does.
  std::string matchValue_ = "*";
};

class TCharacterData : public TStringGroupData {
 public:
  QV_XML_FORM("character")
  TCharacterData(IArchetypeCollection* c, TArchetype* a) : TStringGroupData(c, a, {THL7Datatype::ST}) {}
  const std::string& GetCharacters() const { return characters_; }
  void SetCharacters(std::string v) { characters_ = std::move(v); }
  QV_PUBLISHES()

 private:
  std::string characters_;
};

class TRegexData : public TStringGroupData {
 public:
  QV_XML_FORM("regex")
  TRegexData(IArchetypeCollection* c, TArchetype* a) : TStringGroupData(c, a) {}
  const std::string& GetRegex() const { return regex_; }
  // Only stores the pattern. It is not compiled here, so an invalid expression raises no error at
  // this point.
  void SetRegex(std::string v) { regex_ = std::move(v); }
  QV_PUBLISHES()

 private:
  std::string regex_;
};

class TStringData : public TStringGroupData {
 public:
  QV_XML_FORM("string")
  TStringData(IArchetypeCollection* c, TArchetype* a) : TStringGroupData(c, a) {}
  const std::string& GetMatchValue() const { return matchValue_; }
  void SetMatchValue(std::string v) { matchValue_ = std::move(v); }
  std::string GetPanelClassName() override { return "TStringArchetypePanel"; }
  void WriteADL(TStringBuffer& buffer, int indent) override;
  QV_PUBLISHES()

 private:
  std::string matchValue_;
};

class TStringListData : public TStringGroupData {
 public:
  // All lower case, unlike "integerList". XML names are case-sensitive, so changing the spelling
  // would keep existing files from being recognised.
  QV_XML_FORM("stringlist")
  TStringListData(IArchetypeCollection* c, TArchetype* a) : TStringGroupData(c, a, {THL7Datatype::ST}) {}
  TADLStrings& GetChoices() { return choices_; }
  std::string GetChoicesText() const { return choices_.GetText(); }
  void SetChoicesText(std::string t) { choices_.SetText(t); }
  QV_PUBLISHES()

 private:
  TADLStrings choices_;
};

class TURIData : public TStringGroupData {
 public:
  QV_XML_FORM("uri")
  TURIData(IArchetypeCollection* c, TArchetype* a) : TStringGroupData(c, a, {THL7Datatype::URL}) {}
  const std::string& GetURI() const { return uri_; }
  void SetURI(std::string v) { uri_ = std::move(v); }
  QV_PUBLISHES()

 private:
  std::string uri_;
};

// --- coded values

class TBooleanData : public TDomainDataType {
 public:
  QV_XML_FORM("boolean")
  TBooleanData(IArchetypeCollection* c, TArchetype* a) : TDomainDataType(c, a, {THL7Datatype::CE}) {}
  bool GetAllowUnknown() const { return allowUnknown_; }
  void SetAllowUnknown(bool v) { allowUnknown_ = v; }
  TOCLBool GetInitialValue() const { return initialValue_; }
  void SetInitialValue(TOCLBool v) { initialValue_ = v; }
  TOCLBool GetNormalValue() const { return normalValue_; }
  void SetNormalValue(TOCLBool v) { normalValue_ = v; }
  bool GetUseYesNo() const { return useYesNo_; }
  void SetUseYesNo(bool v) { useYesNo_ = v; }
  std::string GetGELLOType() override { return "BOOLEAN"; }
  std::string GetDataClassName() override { return "TBooleanArchetypeData"; }
  std::string GetPanelClassName() override;
  void WriteADL(TStringBuffer& buffer, int indent) override;
  QV_PUBLISHES()

 private:
  bool allowUnknown_ = false;
  // A three-state value, which a bool could not hold. It is independent of allowUnknown_: a new
  // constraint has AllowUnknown false while both the initial and the normal value are oclUnknown.
  TOCLBool initialValue_ = TOCLBool::oclUnknown;
  TOCLBool normalValue_ = TOCLBool::oclUnknown;
  bool useYesNo_ = false;
};

class TReferenceSectionData : public TCodedData {
 public:
  QV_XML_FORM("referenceSection")
  TReferenceSectionData(IArchetypeCollection* c, TArchetype* a) : TCodedData(c, a, {THL7Datatype::CE}) {}
  bool GetAllowTextValue() const { return allowTextValue_; }
  void SetAllowTextValue(bool v) { allowTextValue_ = v; }
  // Returns the codes themselves, for editing in place. Whether they form a local list is worked
  // out by IsLocalList and not stored, so nothing needs refreshing after an edit. By its rule a
  // single code is never a local list, nor are two codes when the first is a constraint code.
  TArchetypeCodes& GetChoices() { return choices_; }
  std::string GetChoicesText() const { return choices_.GetText(); }
  void SetChoicesText(std::string t) { choices_.SetText(t); }
  int GetDefaultIndex() const { return defaultIndex_; }
  void SetDefaultIndex(int v) { defaultIndex_ = v; }
  TCodeDisplayStyle GetDisplayStyle() const { return displayStyle_; }
  void SetDisplayStyle(TCodeDisplayStyle v) { displayStyle_ = v; }
  std::string GetDataClassName() override;
  std::string GetPanelClassName() override;
  void WriteADL(TStringBuffer& buffer, int indent) override;
  QV_PUBLISHES()

 private:
  // At least two codes of which the first is not a constraint code.
  bool IsLocalList() const;

  bool allowTextValue_ = false;
  TArchetypeCodes choices_;
  // Zero even while there are no choices, so a valid position must not be assumed from this value
  // alone.
  int defaultIndex_ = 0;
  TCodeDisplayStyle displayStyle_ = TCodeDisplayStyle::dsList;
};

struct TOrdinalItem {
  std::string Code;
  std::string Namespace;
  int Value = 0;
};

// Holds its items by value, in the order added. Copying the list copies the items, so two lists
// never share one.
class TOrdinalList : public TObject {
 public:
  // Returns a reference into the vector, for the caller to fill in. Finish with it before the next
  // Add, since growth may move the items and leave the reference dangling.
  TOrdinalItem& Add();
  // LoadXML appends to what is there, so call this first when loaded items are to replace the
  // present ones.
  void Clear() { items_.clear(); }
  int GetCount() const { return static_cast<int>(items_.size()); }
  TOrdinalItem& GetItem(int index);
  void Delete(int index);
  void Exchange(int i, int j);
  // Replaces all items by copies; later changes to the other list do not show here.
  void Assign(const TOrdinalList& other) { items_ = other.items_; }
  // Appends an item per child of the "ordinalChoices" element.
  void LoadXML(const TArchetypeXMLIn& ordinalChoices);
  // Appends the "ordinalChoices" element to the parent.
  void SaveXML(TArchetypeXMLOut& out) const;

 private:
  std::vector<TOrdinalItem> items_;
};

class TOrdinalData : public TDomainDataType {
 public:
  QV_XML_FORM("ordinal")
  TOrdinalData(IArchetypeCollection* c, TArchetype* a) : TDomainDataType(c, a, {THL7Datatype::CE}) {}
  TCodeDisplayStyle GetDisplayStyle() const { return displayStyle_; }
  void SetDisplayStyle(TCodeDisplayStyle v) { displayStyle_ = v; }
  // Points to the member inside this object: the caller can edit the list through it but must not
  // delete it or keep it longer than the constraint.
  TOrdinalList* GetOrdinalList() { return &ordinalList_; }
  // Copies the items and keeps no link to the list passed in, which the caller still owns.
  void SetOrdinalList(const TOrdinalList& list) { ordinalList_.Assign(list); }
  std::string GetGELLOType() override { return "CODEDVALUE"; }
  std::string GetDataClassName() override;
  std::string GetPanelClassName() override;
  void WriteADL(TStringBuffer& buffer, int indent) override;
  QV_PUBLISHES()

 private:
  TCodeDisplayStyle displayStyle_ = TCodeDisplayStyle::dsList;
  TOrdinalList ordinalList_;
};

// Names its own data and panel classes but takes its GELLO type and cADL text from
// TDomainDataType.
class TOrdinalDayData : public TDomainDataType {
 public:
  QV_XML_FORM("ordinalDay")
  TOrdinalDayData(IArchetypeCollection* c, TArchetype* a) : TDomainDataType(c, a, {THL7Datatype::CE}) {}
  int GetDayCount() const { return dayCount_; }
  void SetDayCount(int v) { dayCount_ = v; }
  int GetMax() const { return max_; }
  void SetMax(int v) { max_ = v; }
  int GetMin() const { return min_; }
  void SetMin(int v) { min_ = v; }
  std::string GetDataClassName() override { return "TCodedOrdinalByDayArchetypeData"; }
  std::string GetPanelClassName() override { return "TCodedOrdinalByDayArchetypePanel"; }
  QV_PUBLISHES()

 private:
  int dayCount_ = 7;
  int max_ = 10;
  int min_ = 0;
};

// --- dates and times

class TDateData : public TDateTimeGroupData {
 public:
  QV_XML_FORM("date")
  TDateData(IArchetypeCollection* c, TArchetype* a) : TDateTimeGroupData(c, a, {THL7Datatype::TS}) {}
  const std::string& GetDateMask() const { return dateMask_; }
  void SetDateMask(std::string v) { dateMask_ = std::move(v); }
  // Needed because the date and the date-time constraint both hold the datatype TS, so the set
  // cannot tell them apart. The answer stays "DT" even if the datatypes are changed.
  std::string GetHL7Type() override { return "DT"; }
  std::string GetPanelClassName() override { return "TDateArchetypePanel"; }
  QV_PUBLISHES()

 private:
  std::string dateMask_;
};

class TDateTimeData : public TDateTimeGroupData {
 public:
  QV_XML_FORM("dateTime")
  TDateTimeData(IArchetypeCollection* c, TArchetype* a) : TDateTimeGroupData(c, a, {THL7Datatype::TS}) {}
  const std::string& GetDateTimeMask() const { return dateTimeMask_; }
  void SetDateTimeMask(std::string v) { dateTimeMask_ = std::move(v); }
  std::string GetHL7Type() override { return "TS"; }
  std::string GetPanelClassName() override { return "TDateArchetypePanel"; }
  QV_PUBLISHES()

 private:
  std::string dateTimeMask_;
};

class TDurationData : public TDateTimeGroupData {
 public:
  QV_XML_FORM("duration")
  TDurationData(IArchetypeCollection* c, TArchetype* a) : TDateTimeGroupData(c, a, {THL7Datatype::DUR}) {}
  const std::string& GetDurationMask() const { return durationMask_; }
  void SetDurationMask(std::string v) { durationMask_ = std::move(v); }
  std::string GetPanelClassName() override { return "TDurationArchetypePanel"; }
  QV_PUBLISHES()

 private:
  std::string durationMask_;
};

// --- multimedia

class TMultimediaData : public TDomainDataType {
 public:
  // The set built below holds ED and URL. URL is number 10 and ED number 2, so GetHL7Type uses the
  // mapping of URL, the later one, until URL is taken out of the set.
  QV_XML_FORM("multimedia")
  TMultimediaData(IArchetypeCollection* c, TArchetype* a)
      : TDomainDataType(c, a, {THL7Datatype::ED, THL7Datatype::URL}) {}
  TADLStrings& GetAllowedTypes() { return allowedTypes_; }
  std::string GetAllowedTypesText() const { return allowedTypes_.GetText(); }
  void SetAllowedTypesText(std::string t) { allowedTypes_.SetText(t); }
  int GetMaxSizeKb() const { return maxSizeKb_; }
  void SetMaxSizeKb(int v) { maxSizeKb_ = v; }
  std::string GetPanelClassName() override { return "TMultimediaArchetypePanel"; }
  QV_PUBLISHES()

 private:
  TADLStrings allowedTypes_;
  // In kilobytes, so a size in bytes has to be converted before it is compared with this limit.
  int maxSizeKb_ = 500;
};

// --- references

class TUseNodeData : public TRemoteData {
 public:
  QV_XML_FORM("useNode")
  using TRemoteData::TRemoteData;
  const std::string& GetNodePath() const { return nodePath_; }
  void SetNodePath(std::string v) { nodePath_ = std::move(v); }
  QV_PUBLISHES()

 private:
  std::string nodePath_;
};

class TUseArchetypeData : public TRemoteData {
 public:
  QV_XML_FORM("useArchetype")
  using TRemoteData::TRemoteData;
  const std::string& GetArchetypeID() const { return archetypeID_; }
  void SetArchetypeID(std::string v) { archetypeID_ = std::move(v); }
  QV_PUBLISHES()

 private:
  std::string archetypeID_;
};

class TAllowArchetypeData : public TRemoteData {
 public:
  QV_XML_FORM("allowArchetype")
  using TRemoteData::TRemoteData;
  // Excludes and includes are two separate texts, stored as given; the setters do not check one
  // against the other.
  const std::string& GetExcludes() const { return excludes_; }
  void SetExcludes(std::string v) { excludes_ = std::move(v); }
  const std::string& GetIncludes() const { return includes_; }
  void SetIncludes(std::string v) { includes_ = std::move(v); }
  TADLStrings& GetSelectArchetype() { return selectArchetype_; }
  std::string GetSelectArchetypeText() const { return selectArchetype_.GetText(); }
  void SetSelectArchetypeText(std::string t) { selectArchetype_.SetText(t); }
  std::string GetPanelClassName() override { return "TAllowArchetypePanel"; }
  QV_PUBLISHES()

 private:
  std::string excludes_, includes_;
  TADLStrings selectArchetype_;
};

#undef QV_PUBLISHES
#undef QV_XML_FORM

// A new constraint of the class that serves the kind, its Kind set (mtAny
// for mtObject); null for mtdADL, mtInclude and mtExclude.
std::unique_ptr<TDomainDataType> CreateDomainDataType(TcADLMatchType kind, IArchetypeCollection* collection,
                                                      TArchetype* archetype);

}  // namespace qv
