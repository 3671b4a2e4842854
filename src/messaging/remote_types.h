// The structures, arrays and enumerations that the five remote services of
// an HL7 messaging server carry over SOAP. Each structure publishes its
// fields in one table (wire name, kind, member) that reading, writing and
// copying walk; the serializer (soap_message.h) decides whether a structure
// travels in its declared field order or in the order of the field names.
//
//   AddReportCommentResponse r;
//   r.CreatedReportId = "R1";
//   soapWriter.WriteStruct("Result", r);
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/interfaced.h"
#include "util/date_time.h"

namespace qv {

class TROArray;
class TROComplexType;

// An enumeration's type name and its value names in ordinal order; on the
// wire a value travels as its name without the in-memory prefix.
struct TROEnumInfo {
  const char* TypeName;
  std::vector<const char*> Values;
};

// What reads or writes the fields of a structure and the items of an array.
// Inside an array the names given are the item names, and reads take the
// next item whatever its name.
class TROSerializer {
 public:
  virtual ~TROSerializer() = default;
  // True: structures travel in their declared field order; false: sorted by
  // field name without regard to case.
  virtual bool StrictOrder() const = 0;
  virtual std::string ItemName() const { return "item"; }

  virtual void WriteString(const std::string& name, const std::string& value, bool wide) = 0;
  virtual void WriteInteger(const std::string& name, int32_t value) = 0;
  virtual void WriteBoolean(const std::string& name, bool value) = 0;
  virtual void WriteDateTime(const std::string& name, TDateTime value) = 0;
  virtual void WriteEnumerated(const std::string& name, const TROEnumInfo& info, int32_t value) = 0;
  virtual void WriteBinary(const std::string& name, const std::string& bytes) = 0;
  virtual void WriteStruct(const std::string& name, TROComplexType& value) = 0;
  virtual void WriteArray(const std::string& name, TROArray& value) = 0;

  virtual std::string ReadString(const std::string& name, bool wide) = 0;
  virtual int32_t ReadInteger(const std::string& name) = 0;
  virtual bool ReadBoolean(const std::string& name) = 0;
  virtual TDateTime ReadDateTime(const std::string& name) = 0;
  virtual int32_t ReadEnumerated(const std::string& name, const TROEnumInfo& info) = 0;
  virtual std::string ReadBinary(const std::string& name) = 0;
  // Fills the object given (a missing element leaves it as it is).
  virtual void ReadStruct(const std::string& name, TROComplexType& value) = 0;
  virtual void ReadArray(const std::string& name, TROArray& value) = 0;
  // Inside ReadArray: the number of items the reply carries.
  virtual int32_t ItemCount() = 0;
};

enum class TROFieldKind { String, WideString, Integer, Boolean, DateTime, Enumeration, Array, Binary };

// One published field: its wire name and how to write, read and copy it.
struct TROField {
  std::string Name;
  TROFieldKind Kind;
  std::function<void(TROComplexType&, TROSerializer&)> Write;
  std::function<void(TROComplexType&, TROSerializer&)> Read;
  // Copies the field when the source is of the class that declares it.
  std::function<void(TROComplexType&, const TROComplexType&)> Copy;
};

// The base of every structure.
class TROComplexType : public TObject {
 public:
  ~TROComplexType() override = default;
  // Base fields first, in declared order.
  virtual const std::vector<TROField>& Fields() const = 0;
  // Every field the source's class shares with this one; an object that is
  // no structure raises EConvertError.
  virtual void Assign(const TObject& source);
  virtual void Read(TROSerializer& serializer);
  virtual void Write(TROSerializer& serializer);
  // The fields in the order the serializer asks for.
  std::vector<const TROField*> FieldsInOrder(bool strict) const;
};

// The base of every array: a count and a growable store of items.
class TROArray : public TObject {
 public:
  ~TROArray() override = default;
  virtual void Read(TROSerializer& serializer);
  virtual void Write(TROSerializer& serializer);
  virtual int32_t Count() const = 0;
  // The item type's name ("string", "Provider", ...).
  virtual std::string ItemType() const = 0;
  virtual void Resize(int32_t count) = 0;
  // Raises "Invalid index %d" outside the array.
  virtual void Delete(int32_t index) = 0;
  virtual void Clear() = 0;
  virtual int32_t Capacity() const = 0;
  // Raises EConvertError for an object that is no array; one of another
  // array class copies nothing.
  virtual void Assign(const TObject& source);

  // Capacity grows by a quarter above 64, by 16 from 9 to 64, else by 4.
  static int32_t GrownCapacity(int32_t capacity);

 protected:
  virtual void WriteItem(TROSerializer& serializer, int32_t index) = 0;
  virtual void ReadItem(TROSerializer& serializer, int32_t index) = 0;
  // "Array index out of bounds (%d)." outside 0 .. Count() - 1.
  void CheckIndex(int32_t index) const;
  [[noreturn]] static void InvalidIndex(int32_t index);
};

// An array of values (strings or an enumeration).
template <class V>
class TROValueArray : public TROArray {
 public:
  int32_t Count() const override { return static_cast<int32_t>(items_.size()); }
  const V& GetItem(int32_t index) const {
    CheckIndex(index);
    return items_[static_cast<size_t>(index)];
  }
  void SetItem(int32_t index, const V& value) {
    CheckIndex(index);
    items_[static_cast<size_t>(index)] = value;
  }
  void Add(const V& value) {
    Reserve();
    items_.push_back(value);
  }
  void Resize(int32_t count) override { items_.resize(count > 0 ? static_cast<size_t>(count) : 0, V{}); }
  void Delete(int32_t index) override {
    if (index < 0 || index >= Count()) InvalidIndex(index);
    items_.erase(items_.begin() + index);
  }
  void Clear() override { items_.clear(); }
  int32_t Capacity() const override { return static_cast<int32_t>(items_.capacity()); }
  void Assign(const TObject& source) override {
    auto* s = dynamic_cast<const TROValueArray<V>*>(&source);
    if (!s || s->ClassName() != ClassName()) return TROArray::Assign(source);
    items_ = s->items_;
  }

 protected:
  void Reserve() {
    if (items_.size() == items_.capacity())
      items_.reserve(static_cast<size_t>(GrownCapacity(static_cast<int32_t>(items_.capacity()))));
  }
  std::vector<V> items_;
};

// An array of structures: it owns its items, and every slot holds one.
template <class T>
class TROStructArray : public TROArray {
 public:
  int32_t Count() const override { return static_cast<int32_t>(items_.size()); }
  std::string ItemType() const override { return T().ClassName(); }
  T& GetItem(int32_t index) const {
    CheckIndex(index);
    return *items_[static_cast<size_t>(index)];
  }
  // Takes the item; the one it replaces is freed.
  void SetItem(int32_t index, std::unique_ptr<T> item) {
    CheckIndex(index);
    items_[static_cast<size_t>(index)] = item ? std::move(item) : std::make_unique<T>();
  }
  T& Add() {
    if (items_.size() == items_.capacity())
      items_.reserve(static_cast<size_t>(GrownCapacity(static_cast<int32_t>(items_.capacity()))));
    items_.push_back(std::make_unique<T>());
    return *items_.back();
  }
  void Resize(int32_t count) override {
    const size_t n = count > 0 ? static_cast<size_t>(count) : 0;
    if (n < items_.size()) items_.resize(n);
    while (items_.size() < n) items_.push_back(std::make_unique<T>());
  }
  void Delete(int32_t index) override {
    if (index < 0 || index >= Count()) InvalidIndex(index);
    items_.erase(items_.begin() + index);
  }
  void Clear() override { items_.clear(); }
  int32_t Capacity() const override { return static_cast<int32_t>(items_.capacity()); }
  void Assign(const TObject& source) override {
    auto* s = dynamic_cast<const TROStructArray<T>*>(&source);
    if (!s || s->ClassName() != ClassName()) return TROArray::Assign(source);
    Clear();
    Resize(s->Count());
    for (int32_t i = 0; i < s->Count(); ++i) items_[static_cast<size_t>(i)]->Assign(*s->items_[static_cast<size_t>(i)]);
  }

 protected:
  void WriteItem(TROSerializer& s, int32_t i) override { s.WriteStruct(s.ItemName(), GetItem(i)); }
  void ReadItem(TROSerializer& s, int32_t i) override { s.ReadStruct(s.ItemName(), GetItem(i)); }

 private:
  std::vector<std::unique_ptr<T>> items_;
};

// ---- enumerations ----

enum ServerType {
  ServerType_stPractice,
  ServerType_stDistribution,
  ServerType_stStaff,
  ServerType_stBackup,
  ServerType_stRouting,
  ServerType_stRegistration,
  ServerType_stgateway
};
enum EncryptionType { EncryptionType_etPGP, EncryptionType_etOther, EncryptionType_etPKI, EncryptionType_etGNUPG, EncryptionType_etNone };
enum EmailFormat { EmailFormat_Native, EmailFormat_SMIME_Batch, EmailFormat_SMIME_NoBatch, EmailFormat_SOAP };
enum Protocol { Protocol_HTTP, Protocol_LLP, Protocol_SOAP, Protocol_BINSOAP, Protocol_NEXUS, Protocol_JABBER, Protocol_OTHER };
enum LookupValues { LookupValues_TestType, LookupValues_Detail, LookupValues_SpecimanSite, LookupValues_FinancialClass };

template <class E>
const TROEnumInfo& EnumInfo();
template <>
const TROEnumInfo& EnumInfo<ServerType>();
template <>
const TROEnumInfo& EnumInfo<EncryptionType>();
template <>
const TROEnumInfo& EnumInfo<EmailFormat>();
template <>
const TROEnumInfo& EnumInfo<Protocol>();
template <>
const TROEnumInfo& EnumInfo<LookupValues>();

// ---- structures ----

#define QV_RO_STRUCT(Name, Base)                         \
  class Name : public Base {                             \
   public:                                               \
    std::string ClassName() const override { return #Name; } \
    const std::vector<TROField>& Fields() const override;

QV_RO_STRUCT(Provider, TROComplexType)
  std::string IDNumber, Family_Name, Given_Name, Middle_Name, Suffix, Prefix, Degree, Assigning_Authority;
};
QV_RO_STRUCT(Address, TROComplexType)
  std::string Street_Address, Other_designation, City, State, Post_Code, Country, Address_Type;
};
QV_RO_STRUCT(ServerContact, TROComplexType)
  std::string Host;
  Protocol ProtocolType = Protocol_HTTP;
  int32_t Port = 0;
  std::string Path;
  int32_t Priority = 0;
  std::string Communications_Link, Displayname, Comment;
};
QV_RO_STRUCT(HD, TROComplexType)
  std::string NamespaceID, UniversalID, UniversalIDType;
};
QV_RO_STRUCT(SearchInformation, TROComplexType)
  std::string UserName, PatientSurname, PatientGivenNames;
  TDateTime FromDate = 0, ToDate = 0, DateOfBirth = 0;
  bool HasFromDate = false, HasToDate = false, HasDateOfBirth = false, NewResultsInSearch = false,
       UnviewedResultsInSearch = false, AbnormalResult = false;
};
QV_RO_STRUCT(SearchResult, TROComplexType)
  TDateTime ExaminationDate = 0;
  std::string PatientSurname, PatientGivennames, RequestedBy, TestType, TestsPerformed;
  bool HasBeenMarkedAsReviewed = false;
  std::string ReportIdentifier;
  bool IsUrgent = false, IsAbnormal = false;
};

class ArrayOfSearchResult : public TROStructArray<SearchResult> {
 public:
  std::string ClassName() const override { return "ArrayOfSearchResult"; }
};
class ArrayOfString : public TROValueArray<std::string> {
 public:
  std::string ClassName() const override { return "ArrayOfString"; }
  std::string ItemType() const override { return "wide string"; }

 protected:
  void WriteItem(TROSerializer& s, int32_t i) override { s.WriteString(s.ItemName(), GetItem(i), true); }
  void ReadItem(TROSerializer& s, int32_t i) override { SetItem(i, s.ReadString(s.ItemName(), true)); }
};

QV_RO_STRUCT(SearchResultsReturnValue, TROComplexType)
  bool WasSuccessful = false;
  std::string ErrorDescription;
  // Made empty on first use, so never null.
  ArrayOfSearchResult& results();
  std::unique_ptr<ArrayOfSearchResult> results_;
};
QV_RO_STRUCT(HTMLResult, TROComplexType)
  bool WasSuccessful = false;
  std::string ErrorDescription, HTML;
};
QV_RO_STRUCT(GetCummulativeResultsResponse, HTMLResult)
};
QV_RO_STRUCT(GetPatientHTMLFromReportIDResponse, HTMLResult)
};
QV_RO_STRUCT(PathologyOrder, TROComplexType)
  std::string ProviderNumber;
  ArrayOfString& TestsLists();
  std::unique_ptr<ArrayOfString> TestsLists_;
  TDateTime TestDate = 0;
  std::string Detail, SpecimanSite, Surname, FirstName, MiddleName;
  TDateTime DateOfBirth = 0;
  std::string MedicareNumber, StreetAddress, City, State, Postcode, SpecificPractitioner, ClinicalNotes, FinancialClass;
  bool Urgent = false, Caution = false, CervicalSmear = false, PatientIsPregnant = false, SpecimanTaken = false,
       HormoneTherapy = false, Fasting = false, Radiotherapy = false, Confidential = false, Inpatient = false;
};
QV_RO_STRUCT(PathologyOrderResults, TROComplexType)
  bool WasSuccessful = false;
  ArrayOfString& errors();
  std::unique_ptr<ArrayOfString> errors_;
  std::string ReportID;
};
QV_RO_STRUCT(ResultsInterfaceGenericResult, TROComplexType)
  bool WasSuccessful = false;
  std::string ErrorDescription;
};
QV_RO_STRUCT(AddReportCommentResponse, ResultsInterfaceGenericResult)
  std::string CreatedReportId, ProviderName;
};
QV_RO_STRUCT(ForwardResultToProviderResponse, ResultsInterfaceGenericResult)
};
QV_RO_STRUCT(CanLogonResult, TROComplexType)
  std::string Identity, password;
};
QV_RO_STRUCT(LogonResult, TROComplexType)
  bool WasSuccessful = false;
  std::string ErrorDescription, ProviderNumber;
};
QV_RO_STRUCT(LookupNameValuePair, TROComplexType)
  std::string Name, Value;
  int32_t SortPosition = 0;
};
class ArrayOfLookupNameValuePair : public TROStructArray<LookupNameValuePair> {
 public:
  std::string ClassName() const override { return "ArrayOfLookupNameValuePair"; }
};
QV_RO_STRUCT(GetLookupValuesResult, TROComplexType)
  bool WasSuccessful = false;
  std::string ErrorDescription;
  ArrayOfLookupNameValuePair& LookupValues();
  std::unique_ptr<ArrayOfLookupNameValuePair> LookupValues_;
};
QV_RO_STRUCT(ImageRequestResult, TROComplexType)
  bool WasSuccessful = false;
  std::string ErrorDescription, ContentType;
  // The image's bytes.
  std::string ImageData;
};
QV_RO_STRUCT(GelloVariable, TROComplexType)
  std::string VarName, VarType, VarValue;
};
class GelloVariables : public TROStructArray<GelloVariable> {
 public:
  std::string ClassName() const override { return "GelloVariables"; }
};
QV_RO_STRUCT(GelloResult, TROComplexType)
  // On the wire "Result_".
  bool Result_ = false;
  std::string Exception;
  GelloVariables& Variables();
  std::unique_ptr<GelloVariables> Variables_;
};
QV_RO_STRUCT(ResultsInterfaceAddCommentResult, TROComplexType)
  bool WasSuccessful = false;
  std::string ErrorDescription, CreatedReportId;
};
QV_RO_STRUCT(UserInfo, TROComplexType)
  std::string Username;
  int32_t UserLevel = 0;
  std::string ProviderNumber, Displayname;
};
QV_RO_STRUCT(GetProviderNoForReportResult, TROComplexType)
  bool WasSuccessful = false;
  std::string ErrorDescription, ProviderNumber;
};

#undef QV_RO_STRUCT

// ---- arrays ----

class Providers : public TROStructArray<Provider> {
 public:
  std::string ClassName() const override { return "Providers"; }
};
class Locations : public TROStructArray<Address> {
 public:
  std::string ClassName() const override { return "Locations"; }
};
class Connections : public TROStructArray<ServerContact> {
 public:
  std::string ClassName() const override { return "Connections"; }
};
class Userlist : public TROStructArray<UserInfo> {
 public:
  std::string ClassName() const override { return "Userlist"; }
};
class StringList : public TROValueArray<std::string> {
 public:
  std::string ClassName() const override { return "StringList"; }
  std::string ItemType() const override { return "string"; }

 protected:
  void WriteItem(TROSerializer& s, int32_t i) override { s.WriteString(s.ItemName(), GetItem(i), false); }
  void ReadItem(TROSerializer& s, int32_t i) override { SetItem(i, s.ReadString(s.ItemName(), false)); }
};

template <class E>
class TROEnumArray : public TROValueArray<E> {
 public:
  std::string ItemType() const override { return EnumInfo<E>().TypeName; }

 protected:
  void WriteItem(TROSerializer& s, int32_t i) override { s.WriteEnumerated(s.ItemName(), EnumInfo<E>(), this->GetItem(i)); }
  void ReadItem(TROSerializer& s, int32_t i) override {
    this->SetItem(i, static_cast<E>(s.ReadEnumerated(s.ItemName(), EnumInfo<E>())));
  }
};
class EncryptionTypes : public TROEnumArray<EncryptionType> {
 public:
  std::string ClassName() const override { return "EncryptionTypes"; }
};
class EMailFormats : public TROEnumArray<EmailFormat> {
 public:
  std::string ClassName() const override { return "EMailFormats"; }
};

// A structure or array by its class name, as a reply names it; null for a
// name of no registered class.
std::unique_ptr<TObject> CreateRemoteType(const std::string& className);

}  // namespace qv
