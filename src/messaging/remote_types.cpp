/*
 * Describes the structures and arrays that travel in remote calls, so that reading, writing,
 * copying and creation by name run from tables instead of code for each class. A structure's
 * Fields() returns a table of descriptors built by the small helpers at the top, and the base
 * class walks it to read, write or assign. Array fields are made on first access by their getters.
 * Table order is the strict field order; otherwise the fields are sorted by name. Enumerations
 * have name tables of their own, and CreateRemoteType makes a listed class from its name.
 */
#include "messaging/remote_types.h"

#include <algorithm>
#include <map>
#include <stdexcept>

#include "platform/text_case.h"

namespace qv {
namespace {

// Field descriptors from members; the class that declares the member decides
// which sources a copy takes the field from.
template <class C>
TROField Str(const char* name, std::string C::*m, bool wide = false) {
  // The three steps are write, read and copy, in that order. They capture the name as a pointer,
  // so it must be a literal or live as long as the table. The casts to C& are unchecked: a
  // descriptor may only run on an object that is a C, which holds while it stands in the table of
  // C or of a class derived from C.
  return {name, wide ? TROFieldKind::WideString : TROFieldKind::String,
          [=](TROComplexType& o, TROSerializer& s) { s.WriteString(name, static_cast<C&>(o).*m, wide); },
          [=](TROComplexType& o, TROSerializer& s) { static_cast<C&>(o).*m = s.ReadString(name, wide); },
          [=](TROComplexType& t, const TROComplexType& src) {
            // A source that is not a C leaves the target's field as it was. For an inherited
            // member, C is deduced as the class that declares it, so two classes with a common
            // base can still exchange the base's fields.
            if (auto* f = dynamic_cast<const C*>(&src)) static_cast<C&>(t).*m = f->*m;
          }};
}
template <class C>
TROField Wide(const char* name, std::string C::*m) {
  // Storage is the same std::string as for Str; only the kind and the flag given to the serializer
  // differ.
  return Str(name, m, true);
}
template <class C>
TROField Int(const char* name, int32_t C::*m) {
  return {name, TROFieldKind::Integer,
          [=](TROComplexType& o, TROSerializer& s) { s.WriteInteger(name, static_cast<C&>(o).*m); },
          [=](TROComplexType& o, TROSerializer& s) { static_cast<C&>(o).*m = s.ReadInteger(name); },
          [=](TROComplexType& t, const TROComplexType& src) {
            if (auto* f = dynamic_cast<const C*>(&src)) static_cast<C&>(t).*m = f->*m;
          }};
}
template <class C>
TROField Bool(const char* name, bool C::*m) {
  return {name, TROFieldKind::Boolean,
          [=](TROComplexType& o, TROSerializer& s) { s.WriteBoolean(name, static_cast<C&>(o).*m); },
          [=](TROComplexType& o, TROSerializer& s) { static_cast<C&>(o).*m = s.ReadBoolean(name); },
          [=](TROComplexType& t, const TROComplexType& src) {
            if (auto* f = dynamic_cast<const C*>(&src)) static_cast<C&>(t).*m = f->*m;
          }};
}
template <class C>
TROField Date(const char* name, TDateTime C::*m) {
  return {name, TROFieldKind::DateTime,
          [=](TROComplexType& o, TROSerializer& s) { s.WriteDateTime(name, static_cast<C&>(o).*m); },
          [=](TROComplexType& o, TROSerializer& s) { static_cast<C&>(o).*m = s.ReadDateTime(name); },
          [=](TROComplexType& t, const TROComplexType& src) {
            if (auto* f = dynamic_cast<const C*>(&src)) static_cast<C&>(t).*m = f->*m;
          }};
}
template <class C, class E>
TROField Enum(const char* name, E C::*m) {
  // E comes from the member pointer and selects the name table, so a row cannot pair an enum
  // member with the names of another enum.
  return {name, TROFieldKind::Enumeration,
          [=](TROComplexType& o, TROSerializer& s) { s.WriteEnumerated(name, EnumInfo<E>(), static_cast<C&>(o).*m); },
          [=](TROComplexType& o, TROSerializer& s) {
            static_cast<C&>(o).*m = static_cast<E>(s.ReadEnumerated(name, EnumInfo<E>()));
          },
          [=](TROComplexType& t, const TROComplexType& src) {
            if (auto* f = dynamic_cast<const C*>(&src)) static_cast<C&>(t).*m = f->*m;
          }};
}
template <class C>
TROField Bytes(const char* name, std::string C::*m) {
  // The bytes are kept in a std::string, which carries its length and can therefore hold zero
  // bytes.
  return {name, TROFieldKind::Binary,
          [=](TROComplexType& o, TROSerializer& s) { s.WriteBinary(name, static_cast<C&>(o).*m); },
          [=](TROComplexType& o, TROSerializer& s) { static_cast<C&>(o).*m = s.ReadBinary(name); },
          [=](TROComplexType& t, const TROComplexType& src) {
            if (auto* f = dynamic_cast<const C*>(&src)) static_cast<C&>(t).*m = f->*m;
          }};
}
// An array field through its getter, which makes it on first use.
template <class C, class A>
TROField Arr(const char* name, A& (C::*get)()) {
  // Both directions go through the getter. An array that was never touched is therefore written as
  // an empty one, and reading fills the array the object already owns instead of replacing it.
  return {name, TROFieldKind::Array,
          [=](TROComplexType& o, TROSerializer& s) { s.WriteArray(name, (static_cast<C&>(o).*get)()); },
          [=](TROComplexType& o, TROSerializer& s) { s.ReadArray(name, (static_cast<C&>(o).*get)()); },
          [=](TROComplexType& t, const TROComplexType& src) {
            // The getter is not const because it may make the array, hence the const_cast; a
            // source without an array gains an empty one. The target keeps its own array object
            // and takes the contents through Assign.
            if (auto* f = dynamic_cast<const C*>(&src)) (static_cast<C&>(t).*get)().Assign((const_cast<C*>(f)->*get)());
          }};
}

// Base fields come first, so in strict order a derived structure is written as its base followed
// by its additions. The base table itself is left untouched.
std::vector<TROField> Join(const std::vector<TROField>& base, std::vector<TROField> own) {
  own.insert(own.begin(), base.begin(), base.end());
  return own;
}

// Returns the same object on every later call. The unique_ptr keeps ownership, so the reference is
// good only as long as the structure that holds the pointer.
template <class T>
T& Made(std::unique_ptr<T>& p) {
  if (!p) p = std::make_unique<T>();
  return *p;
}

}  // namespace

// ---- enumerations ----

template <>
const TROEnumInfo& EnumInfo<ServerType>() {
  // The names carry no numbers, so position alone ties them to the enum's values: the list must
  // follow the declaration of ServerType. The serializer takes its texts from here, so spelling
  // and letter case count as well.
  static const TROEnumInfo i{"ServerType", {"stPractice", "stDistribution", "stStaff", "stBackup", "stRouting",
                                            "stRegistration", "stgateway"}};
  return i;
}
template <>
const TROEnumInfo& EnumInfo<EncryptionType>() {
  // The order is neither alphabetical nor grouped by meaning, with etOther second and etNone last;
  // sorting it would attach names to the wrong values.
  static const TROEnumInfo i{"EncryptionType", {"etPGP", "etOther", "etPKI", "etGNUPG", "etNone"}};
  return i;
}
template <>
const TROEnumInfo& EnumInfo<EmailFormat>() {
  static const TROEnumInfo i{"EmailFormat", {"Native", "SMIME_Batch", "SMIME_NoBatch", "SOAP"}};
  return i;
}
template <>
const TROEnumInfo& EnumInfo<Protocol>() {
  // SOAP is also a name in EmailFormat, at another position. Each enum has its own table, so the
  // two do not mix.
  static const TROEnumInfo i{"Protocol", {"HTTP", "LLP", "SOAP", "BINSOAP", "NEXUS", "JABBER", "OTHER"}};
  return i;
}
template <>
const TROEnumInfo& EnumInfo<LookupValues>() {
  static const TROEnumInfo i{"LookupValues", {"TestType", "Detail", "SpecimanSite", "FinancialClass"}};
  return i;
}

// ---- bases ----

void TROComplexType::Assign(const TObject& source) {
  // This decides only whether the source is a structure at all. A structure of another class is
  // accepted and handled field by field.
  auto* s = dynamic_cast<const TROComplexType*>(&source);
  if (!s) throw EConvertError("Cannot assign a " + source.ClassName() + " to a " + ClassName());
  // The target's table drives the copy, so fields that only the source has are ignored. Assigning
  // a ResultsInterfaceGenericResult to an AddReportCommentResponse copies WasSuccessful and
  // ErrorDescription, while CreatedReportId and ProviderName fail the cast inside Copy and keep
  // their old values.
  for (const TROField& f : Fields()) f.Copy(*this, *s);
}

// Pointers are sorted instead of the descriptors, so the shared table keeps its order. They stay
// valid because the tables below are function statics that are not changed after they are built.
std::vector<const TROField*> TROComplexType::FieldsInOrder(bool strict) const {
  std::vector<const TROField*> list;
  for (const TROField& f : Fields()) list.push_back(&f);
  // Upper-casing makes the sort ignore case. SearchResultsReturnValue lists WasSuccessful,
  // ErrorDescription, results and goes out as ErrorDescription, results, WasSuccessful; a plain
  // comparison would put results last, since small letters follow capitals in ASCII.
  if (!strict)
    std::stable_sort(list.begin(), list.end(),
                     [](const TROField* a, const TROField* b) { return AsciiUpper(a->Name) < AsciiUpper(b->Name); });
  return list;
}

// Takes the order from the serializer's own setting, as Write does, so both directions visit the
// fields alike when the setting is the same.
void TROComplexType::Read(TROSerializer& s) {
  for (const TROField* f : FieldsInOrder(s.StrictOrder())) f->Read(*this, s);
}

// Not const, since the write steps take a mutable object and the getter of an array field may have
// to make the array.
void TROComplexType::Write(TROSerializer& s) {
  for (const TROField* f : FieldsInOrder(s.StrictOrder())) f->Write(*this, s);
}

void TROArray::Read(TROSerializer& s) {
  // The count comes from the serializer, which must already stand at this array. Resizing first
  // gives every item a slot to be read into, and a count of zero empties an array that was filled
  // before.
  Resize(s.ItemCount());
  for (int32_t i = 0; i < Count(); ++i) ReadItem(s, i);
}

// Writes the items in index order and no count, so an empty array writes nothing at this level.
void TROArray::Write(TROSerializer& s) {
  for (int32_t i = 0; i < Count(); ++i) WriteItem(s, i);
}

// Checks only that the source is an array of some kind. No items are copied here and the item
// types are not compared.
void TROArray::Assign(const TObject& source) {
  if (!dynamic_cast<const TROArray*>(&source))
    throw EConvertError("Cannot assign a " + source.ClassName() + " to a " + ClassName());
}

// Small arrays grow by fixed steps and larger ones by a quarter, rounded down. Starting from 0 the
// capacities run 4, 8, 12, 28, 44, 60, 76, 95, 118. The limits themselves belong to the lower
// step: 8 gives 12 and 64 gives 80, while 65 gives 81.
int32_t TROArray::GrownCapacity(int32_t capacity) {
  if (capacity > 64) return capacity + capacity / 4;
  if (capacity > 8) return capacity + 16;
  return capacity + 4;
}

// Valid indexes run from 0 to Count() - 1. With three items 2 passes, while 3 and -1 throw; an
// empty array rejects every index.
void TROArray::CheckIndex(int32_t index) const {
  if (index < 0 || index >= Count())
    throw std::out_of_range("Array index out of bounds (" + std::to_string(index) + ").");
}

// Makes no test, unlike CheckIndex: it throws for whatever index it is given, so the caller must
// already know that the index is wrong.
void TROArray::InvalidIndex(int32_t index) { throw std::out_of_range("Invalid index " + std::to_string(index)); }

// ---- field tables ----

const std::vector<TROField>& Provider::Fields() const {
  using C = Provider;
  // Row order matters under strict order, where it is the order of writing, so a new row cannot go
  // just anywhere. The table is built on the first call and shared by all objects of the class,
  // which is why rows refer to members and not to an object.
  static const std::vector<TROField> f{Str("IDNumber", &C::IDNumber),       Str("Family_Name", &C::Family_Name),
                                       Str("Given_Name", &C::Given_Name),   Str("Middle_Name", &C::Middle_Name),
                                       Str("Suffix", &C::Suffix),           Str("Prefix", &C::Prefix),
                                       Str("Degree", &C::Degree),           Str("Assigning_Authority", &C::Assigning_Authority)};
  return f;
}
const std::vector<TROField>& Address::Fields() const {
  using C = Address;
  static const std::vector<TROField> f{Str("Street_Address", &C::Street_Address), Str("Other_designation", &C::Other_designation),
                                       Str("City", &C::City),           Str("State", &C::State),
                                       Str("Post_Code", &C::Post_Code), Str("Country", &C::Country),
                                       Str("Address_Type", &C::Address_Type)};
  return f;
}
const std::vector<TROField>& ServerContact::Fields() const {
  using C = ServerContact;
  // The protocol goes through an enum name table, while Port and Priority are plain integers.
  // Sorted, the fields run Comment, Communications_Link, Displayname, Host, Path, Port, Priority,
  // ProtocolType.
  static const std::vector<TROField> f{Str("Host", &C::Host),           Enum("ProtocolType", &C::ProtocolType),
                                       Int("Port", &C::Port),           Str("Path", &C::Path),
                                       Int("Priority", &C::Priority),   Str("Communications_Link", &C::Communications_Link),
                                       Str("Displayname", &C::Displayname), Str("Comment", &C::Comment)};
  return f;
}
const std::vector<TROField>& HD::Fields() const {
  using C = HD;
  // Used in both directions: read as the result of PracticeID and written as a parameter of
  // SetupConnectionForPractice.
  static const std::vector<TROField> f{Str("NamespaceID", &C::NamespaceID), Str("UniversalID", &C::UniversalID),
                                       Str("UniversalIDType", &C::UniversalIDType)};
  return f;
}
const std::vector<TROField>& SearchInformation::Fields() const {
  using C = SearchInformation;
  // Every row is written whatever the values are. A date goes out even when its HasFromDate,
  // HasToDate or HasDateOfBirth is false; the flag travels beside the date and does not suppress
  // it.
  static const std::vector<TROField> f{
      Wide("UserName", &C::UserName),         Wide("PatientSurname", &C::PatientSurname),
      Wide("PatientGivenNames", &C::PatientGivenNames), Date("FromDate", &C::FromDate),
      Date("ToDate", &C::ToDate),             Date("DateOfBirth", &C::DateOfBirth),
      Bool("HasFromDate", &C::HasFromDate),   Bool("HasToDate", &C::HasToDate),
      Bool("HasDateOfBirth", &C::HasDateOfBirth), Bool("NewResultsInSearch", &C::NewResultsInSearch),
      Bool("UnviewedResultsInSearch", &C::UnviewedResultsInSearch), Bool("AbnormalResult", &C::AbnormalResult)};
  return f;
}
const std::vector<TROField>& SearchResult::Fields() const {
  using C = SearchResult;
  // PatientGivennames has a small n here and a capital one in SearchInformation. The serializer
  // gets each name as spelled, so the two are not interchangeable.
  static const std::vector<TROField> f{
      Date("ExaminationDate", &C::ExaminationDate), Wide("PatientSurname", &C::PatientSurname),
      Wide("PatientGivennames", &C::PatientGivennames), Wide("RequestedBy", &C::RequestedBy),
      Wide("TestType", &C::TestType),             Wide("TestsPerformed", &C::TestsPerformed),
      Bool("HasBeenMarkedAsReviewed", &C::HasBeenMarkedAsReviewed), Wide("ReportIdentifier", &C::ReportIdentifier),
      Bool("IsUrgent", &C::IsUrgent),             Bool("IsAbnormal", &C::IsAbnormal)};
  return f;
}
// Callers and the Arr row below use the same getter, so neither has to test for a missing array.
ArrayOfSearchResult& SearchResultsReturnValue::results() { return Made(results_); }
const std::vector<TROField>& SearchResultsReturnValue::Fields() const {
  using C = SearchResultsReturnValue;
  static const std::vector<TROField> f{Bool("WasSuccessful", &C::WasSuccessful),
                                       Wide("ErrorDescription", &C::ErrorDescription), Arr("results", &C::results)};
  return f;
}
const std::vector<TROField>& HTMLResult::Fields() const {
  using C = HTMLResult;
  static const std::vector<TROField> f{Bool("WasSuccessful", &C::WasSuccessful),
                                       Wide("ErrorDescription", &C::ErrorDescription), Wide("HTML", &C::HTML)};
  return f;
}
// Adds no fields. The inherited table fits because an object of this class is also an HTMLResult,
// which is what its rows cast to.
const std::vector<TROField>& GetCummulativeResultsResponse::Fields() const { return HTMLResult::Fields(); }
const std::vector<TROField>& GetPatientHTMLFromReportIDResponse::Fields() const { return HTMLResult::Fields(); }
ArrayOfString& PathologyOrder::TestsLists() { return Made(TestsLists_); }
const std::vector<TROField>& PathologyOrder::Fields() const {
  using C = PathologyOrder;
  // The array stands second in strict order. Sorted by name, TestDate comes before TestsLists,
  // because the two first differ at D and S.
  static const std::vector<TROField> f{
      Wide("ProviderNumber", &C::ProviderNumber), Arr("TestsLists", &C::TestsLists),
      Date("TestDate", &C::TestDate),             Wide("Detail", &C::Detail),
      Wide("SpecimanSite", &C::SpecimanSite),     Wide("Surname", &C::Surname),
      Wide("FirstName", &C::FirstName),           Wide("MiddleName", &C::MiddleName),
      Date("DateOfBirth", &C::DateOfBirth),       Wide("MedicareNumber", &C::MedicareNumber),
      Wide("StreetAddress", &C::StreetAddress),   Wide("City", &C::City),
      Wide("State", &C::State),                   Wide("Postcode", &C::Postcode),
      Wide("SpecificPractitioner", &C::SpecificPractitioner), Wide("ClinicalNotes", &C::ClinicalNotes),
      Wide("FinancialClass", &C::FinancialClass), Bool("Urgent", &C::Urgent),
      Bool("Caution", &C::Caution),               Bool("CervicalSmear", &C::CervicalSmear),
      Bool("PatientIsPregnant", &C::PatientIsPregnant), Bool("SpecimanTaken", &C::SpecimanTaken),
      Bool("HormoneTherapy", &C::HormoneTherapy), Bool("Fasting", &C::Fasting),
      Bool("Radiotherapy", &C::Radiotherapy),     Bool("Confidential", &C::Confidential),
      Bool("Inpatient", &C::Inpatient)};
  return f;
}
ArrayOfString& PathologyOrderResults::errors() { return Made(errors_); }
const std::vector<TROField>& PathologyOrderResults::Fields() const {
  using C = PathologyOrderResults;
  // errors is a list, where HTMLResult has a single ErrorDescription. Sorted, the fields run
  // errors, ReportID, WasSuccessful.
  static const std::vector<TROField> f{Bool("WasSuccessful", &C::WasSuccessful), Arr("errors", &C::errors),
                                       Wide("ReportID", &C::ReportID)};
  return f;
}
const std::vector<TROField>& ResultsInterfaceGenericResult::Fields() const {
  using C = ResultsInterfaceGenericResult;
  static const std::vector<TROField> f{Bool("WasSuccessful", &C::WasSuccessful),
                                       Wide("ErrorDescription", &C::ErrorDescription)};
  return f;
}
const std::vector<TROField>& AddReportCommentResponse::Fields() const {
  using C = AddReportCommentResponse;
  // The base table is built on demand inside this call, so no order of initialization has to be
  // arranged. Strict order gives WasSuccessful, ErrorDescription, CreatedReportId, ProviderName;
  // sorting mixes the two groups into CreatedReportId, ErrorDescription, ProviderName,
  // WasSuccessful.
  static const std::vector<TROField> f = Join(
      ResultsInterfaceGenericResult::Fields(), {Str("CreatedReportId", &C::CreatedReportId), Str("ProviderName", &C::ProviderName)});
  return f;
}
const std::vector<TROField>& ForwardResultToProviderResponse::Fields() const {
  return ResultsInterfaceGenericResult::Fields();
}
const std::vector<TROField>& CanLogonResult::Fields() const {
  using C = CanLogonResult;
  // password begins with a small letter and is passed to the serializer that way; the upper-casing
  // in FieldsInOrder affects only the comparison.
  static const std::vector<TROField> f{Wide("Identity", &C::Identity), Wide("password", &C::password)};
  return f;
}
const std::vector<TROField>& LogonResult::Fields() const {
  using C = LogonResult;
  static const std::vector<TROField> f{Bool("WasSuccessful", &C::WasSuccessful),
                                       Wide("ErrorDescription", &C::ErrorDescription),
                                       Wide("ProviderNumber", &C::ProviderNumber)};
  return f;
}
const std::vector<TROField>& LookupNameValuePair::Fields() const {
  using C = LookupNameValuePair;
  // SortPosition is plain data: reading an array of these pairs does not sort by it, and the items
  // keep the serializer's order.
  static const std::vector<TROField> f{Wide("Name", &C::Name), Wide("Value", &C::Value),
                                       Int("SortPosition", &C::SortPosition)};
  return f;
}
// Inside this class the name LookupValues means this getter and hides the enum of the same name.
ArrayOfLookupNameValuePair& GetLookupValuesResult::LookupValues() { return Made(LookupValues_); }
const std::vector<TROField>& GetLookupValuesResult::Fields() const {
  using C = GetLookupValuesResult;
  static const std::vector<TROField> f{Bool("WasSuccessful", &C::WasSuccessful),
                                       Wide("ErrorDescription", &C::ErrorDescription),
                                       Arr("LookupValues", &C::LookupValues)};
  return f;
}
const std::vector<TROField>& ImageRequestResult::Fields() const {
  using C = ImageRequestResult;
  // ImageData is the one binary row in these tables and passes through WriteBinary and ReadBinary,
  // not the string calls.
  static const std::vector<TROField> f{Bool("WasSuccessful", &C::WasSuccessful),
                                       Wide("ErrorDescription", &C::ErrorDescription),
                                       Wide("ContentType", &C::ContentType), Bytes("ImageData", &C::ImageData)};
  return f;
}
const std::vector<TROField>& GelloVariable::Fields() const {
  using C = GelloVariable;
  // VarValue stays text whatever VarType says; nothing is converted here.
  static const std::vector<TROField> f{Str("VarName", &C::VarName), Str("VarType", &C::VarType),
                                       Str("VarValue", &C::VarValue)};
  return f;
}
GelloVariables& GelloResult::Variables() { return Made(Variables_); }
const std::vector<TROField>& GelloResult::Fields() const {
  using C = GelloResult;
  // The underscore belongs to the field name Result_. It is distinct from the element Result, from
  // which the proxy reads this whole structure.
  static const std::vector<TROField> f{Bool("Result_", &C::Result_), Str("Exception", &C::Exception),
                                       Arr("Variables", &C::Variables)};
  return f;
}
const std::vector<TROField>& ResultsInterfaceAddCommentResult::Fields() const {
  using C = ResultsInterfaceAddCommentResult;
  // ErrorDescription is narrow here and in GetProviderNoForReportResult but wide in HTMLResult, so
  // the choice of Str or Wide has to be kept row by row.
  static const std::vector<TROField> f{Bool("WasSuccessful", &C::WasSuccessful),
                                       Str("ErrorDescription", &C::ErrorDescription),
                                       Str("CreatedReportId", &C::CreatedReportId)};
  return f;
}
const std::vector<TROField>& UserInfo::Fields() const {
  using C = UserInfo;
  // A listed user carries a Displayname, whereas UserAdd sends FamilyName, GivenName and Password;
  // none of those three comes back here.
  static const std::vector<TROField> f{Str("Username", &C::Username), Int("UserLevel", &C::UserLevel),
                                       Str("ProviderNumber", &C::ProviderNumber), Str("Displayname", &C::Displayname)};
  return f;
}
const std::vector<TROField>& GetProviderNoForReportResult::Fields() const {
  using C = GetProviderNoForReportResult;
  static const std::vector<TROField> f{Bool("WasSuccessful", &C::WasSuccessful),
                                       Str("ErrorDescription", &C::ErrorDescription),
                                       Str("ProviderNumber", &C::ProviderNumber)};
  return f;
}

// ---- the registry by name ----

std::unique_ptr<TObject> CreateRemoteType(const std::string& className) {
  using F = std::unique_ptr<TObject> (*)();
  // Filled by a lambda that runs once, on the first call; later calls only search the map.
  static const std::map<std::string, F> classes = [] {
    std::map<std::string, F> m;
    // The pointer argument is null and serves only to tell the lambda its T. A temporary T is made
    // to ask for its ClassName(), which becomes the key, so if two classes gave the same name the
    // later one would win. The stored maker captures nothing and can therefore convert to the
    // plain function pointer F.
    auto add = [&m]<class T>(T*) { m[T().ClassName()] = [] { return std::unique_ptr<TObject>(new T); }; };
    // A class left out of this list still works as a field or as a result type, since those are
    // made directly, but it cannot be made by name.
    add(static_cast<Provider*>(nullptr));
    add(static_cast<Address*>(nullptr));
    add(static_cast<ServerContact*>(nullptr));
    add(static_cast<HD*>(nullptr));
    add(static_cast<SearchInformation*>(nullptr));
    add(static_cast<SearchResultsReturnValue*>(nullptr));
    add(static_cast<SearchResult*>(nullptr));
    add(static_cast<HTMLResult*>(nullptr));
    add(static_cast<GetCummulativeResultsResponse*>(nullptr));
    add(static_cast<GetPatientHTMLFromReportIDResponse*>(nullptr));
    add(static_cast<PathologyOrder*>(nullptr));
    add(static_cast<PathologyOrderResults*>(nullptr));
    add(static_cast<ResultsInterfaceGenericResult*>(nullptr));
    add(static_cast<AddReportCommentResponse*>(nullptr));
    add(static_cast<ForwardResultToProviderResponse*>(nullptr));
    add(static_cast<CanLogonResult*>(nullptr));
    add(static_cast<LogonResult*>(nullptr));
    add(static_cast<GetLookupValuesResult*>(nullptr));
    add(static_cast<LookupNameValuePair*>(nullptr));
    add(static_cast<ImageRequestResult*>(nullptr));
    add(static_cast<GelloResult*>(nullptr));
    add(static_cast<GelloVariable*>(nullptr));
    add(static_cast<ResultsInterfaceAddCommentResult*>(nullptr));
    add(static_cast<UserInfo*>(nullptr));
    add(static_cast<GetProviderNoForReportResult*>(nullptr));
    // Arrays share the map with the structures, which is why the result is the common base TObject
    // and has to be cast by whoever needs the actual type.
    add(static_cast<Providers*>(nullptr));
    add(static_cast<Locations*>(nullptr));
    add(static_cast<EncryptionTypes*>(nullptr));
    add(static_cast<Connections*>(nullptr));
    add(static_cast<StringList*>(nullptr));
    add(static_cast<EMailFormats*>(nullptr));
    add(static_cast<ArrayOfSearchResult*>(nullptr));
    add(static_cast<ArrayOfString*>(nullptr));
    add(static_cast<ArrayOfLookupNameValuePair*>(nullptr));
    add(static_cast<GelloVariables*>(nullptr));
    add(static_cast<Userlist*>(nullptr));
    return m;
  }();
  // The name must match exactly, letter case included. An unknown name gives null and no
  // exception, so the caller has to test; a known one gives a new object that the caller owns.
  auto it = classes.find(className);
  return it == classes.end() ? nullptr : it->second();
}

}  // namespace qv
