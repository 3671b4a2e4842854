// The patient of a message and the clinical record objects: medication
// orders (ORC, RXO, RXR), allergies (AL1) and the history kinds that GELLO
// names but nothing fills.
#pragma once

#include <string>

#include "gello/bindings/ocl_combo_to_collection.h"
#include "gello/values/ocl_gts.h"

namespace qv {

// What GELLO and C++ code can ask of a patient. The demographic answers have no setters here; to
// change whom the patient describes, a caller replaces the source.
class IOCLPatient : public virtual IOCLAny {
 public:
  static constexpr TGUID IID{"{ACC4E26D-1BBD-4DA8-B954-4A5059524C91}"};
  virtual Ref<IOCLInteger> AgeAt(const Ref<IOCLAbsoluteTime>& date) = 0;
  virtual Ref<IPID> GetPID() = 0;
  virtual Ref<IOCLObservationManager> GetSource() = 0;
  virtual Ref<IOCLAbsoluteTime> GetDateOfBirth() = 0;
  virtual Ref<IOCLString> GetFamilyName() = 0;
  virtual Ref<IOCLString> GetGender() = 0;
  virtual Ref<IOCLString> GetGivenName() = 0;
  virtual Ref<IOCLString> GetMiddleName() = 0;
  virtual Ref<IOCLString> GetPatientId() = 0;
  virtual Ref<IOCLString> GetPrefix() = 0;
  virtual void SetSource(const Ref<IOCLObservationManager>& source) = 0;
};

// Reads every answer from the PID of its source at each call; without a
// source, from a PID of its own made empty on first use.
class TOCLPatient : public THL7RIM, public virtual IOCLPatient {
 public:
  TOCLPatient() = default;
  // The source may be an empty Ref, which gives the same state as the default constructor.
  explicit TOCLPatient(const Ref<IOCLObservationManager>& source) : FSource(source) {}
  static const IGelloValueClass& Class();
  static Ref<IGelloType> RegisterType(const Ref<IGelloRegistry>& registry);
  std::string GetTypeName() override { return "Patient"; }

  // Whole years from the date of birth; "date of birth unknown" without one.
  Ref<IOCLInteger> AgeAt(const Ref<IOCLAbsoluteTime>& date) override;
  // The one way to the data: the other readers call it each time and hold no copy of what they
  // read.
  Ref<IPID> GetPID() override;
  Ref<IOCLObservationManager> GetSource() override { return FSource; }
  // An empty PID-7 is an undefined time.
  Ref<IOCLAbsoluteTime> GetDateOfBirth() override;
  Ref<IOCLString> GetFamilyName() override;
  Ref<IOCLString> GetGender() override;
  Ref<IOCLString> GetGivenName() override;
  Ref<IOCLString> GetMiddleName() override;
  // The Medicare number, else the home patient identifier, else empty; PID-3
  // is only read.
  Ref<IOCLString> GetPatientId() override;
  Ref<IOCLString> GetPrefix() override;
  // Takes effect at the next read, since no answer is cached. An empty Ref sends the patient back
  // to its own PID, which keeps its content while a source is in use.
  void SetSource(const Ref<IOCLObservationManager>& source) override { FSource = source; }

 private:
  // The first repetition of the name, or an empty Ref if there is none; it does not add a
  // repetition to the message.
  Ref<IHL7XPN> FirstName();
  Ref<IOCLObservationManager> FSource;
  // Filled by GetPID only when the source gives no PID, and not cleared once made.
  Ref<IPID> FOwnPID;
};

// The parts of an order. Only the two dose bounds can be set; the rest is fixed once the object is
// built.
class IOCLMedication : public virtual IOCLAny {
 public:
  static constexpr TGUID IID{"{A4B5F21A-61EF-4D8A-975E-869297E8E227}"};
  virtual Ref<IOCLCodedValue> GetMedicationCode() = 0;
  virtual Ref<IOCLPhysicalQuantity> GetDoseQuantityHigh() = 0;
  virtual Ref<IOCLPhysicalQuantity> GetDoseQuantityLow() = 0;
  virtual Ref<IOCLCodedValue> GetDoseForm() = 0;
  virtual Ref<IOCLGTS> GetEffectiveTime() = 0;
  virtual Ref<IOCLPhysicalQuantity> GetMaxDoseQuantity() = 0;
  virtual Ref<IOCLCodedValue> GetRoute() = 0;
  virtual void SetDoseQuantityHigh(const Ref<IOCLPhysicalQuantity>& q) = 0;
  virtual void SetDoseQuantityLow(const Ref<IOCLPhysicalQuantity>& q) = 0;
};

// One medication order, read once from its ORC, RXO and (optional) RXR.
class TOCLMedication : public THL7RIM, public virtual IOCLMedication {
 public:
  // Leaves each part an empty Ref, so the getters must be tested. An object built from segments
  // instead holds quantity objects even where an amount is missing.
  TOCLMedication() = default;
  // Requires orc and rxo. The segment index is accepted but has no effect on the object.
  TOCLMedication(const Ref<IORC>& orc, const Ref<IRXO>& rxo, const Ref<IRXR>& rxr, int32_t segmentIndex);
  static const IGelloValueClass& Class();
  static Ref<IGelloType> RegisterType(const Ref<IGelloRegistry>& registry);
  std::string GetTypeName() override { return "Medication"; }
  // Reads the global that the startup step fills, so it gives the registered type only after that
  // step has run.
  Ref<IGelloType> GetGelloType() override { return GelloMedicationType; }

  Ref<IOCLCodedValue> GetMedicationCode() override { return FMedicationCode; }
  Ref<IOCLPhysicalQuantity> GetDoseQuantityHigh() override { return FDoseQuantityHigh; }
  Ref<IOCLPhysicalQuantity> GetDoseQuantityLow() override { return FDoseQuantityLow; }
  Ref<IOCLCodedValue> GetDoseForm() override { return FDoseForm; }
  Ref<IOCLGTS> GetEffectiveTime() override { return FEffectiveTime; }
  Ref<IOCLPhysicalQuantity> GetMaxDoseQuantity() override { return FMaxDoseQuantity; }
  Ref<IOCLCodedValue> GetRoute() override { return FRoute; }
  // Replaces the bound without comparing it with the low dose, and accepts an empty Ref; code that
  // needs low not above high must check for itself.
  void SetDoseQuantityHigh(const Ref<IOCLPhysicalQuantity>& q) override { FDoseQuantityHigh = q; }
  void SetDoseQuantityLow(const Ref<IOCLPhysicalQuantity>& q) override { FDoseQuantityLow = q; }

 private:
  Ref<IOCLCodedValue> FMedicationCode, FDoseForm, FRoute;
  Ref<IOCLGTS> FEffectiveTime;
  // The total daily dose and the two bounds. An amount missing from the segments is a quantity
  // without an amount, and a maximum of -1 marks a total that was no number.
  Ref<IOCLPhysicalQuantity> FMaxDoseQuantity, FDoseQuantityLow, FDoseQuantityHigh;
};

// Five parts, each with a getter and a setter. A setter changes only the object and does not write
// to a segment.
class IOCLAllergy : public virtual IOCLAny {
 public:
  static constexpr TGUID IID{"{0FE3CE7B-1700-469A-80A5-D42E7BBF9B05}"};
  virtual Ref<IOCLCodedValue> GetAllergySeverity() = 0;
  virtual Ref<IOCLCodedValue> GetAllergyType() = 0;
  virtual Ref<IOCLCodedValue> GetAllergyCode() = 0;
  virtual Ref<IOCLAbsoluteTime> GetAllergyEffectiveTime() = 0;
  virtual Ref<IOCLString> GetReaction() = 0;
  virtual void SetAllergySeverity(const Ref<IOCLCodedValue>& v) = 0;
  virtual void SetAllergyType(const Ref<IOCLCodedValue>& v) = 0;
  virtual void SetAllergyCode(const Ref<IOCLCodedValue>& v) = 0;
  virtual void SetAllergyEffectiveTime(const Ref<IOCLAbsoluteTime>& v) = 0;
  virtual void SetReaction(const Ref<IOCLString>& v) = 0;
};

// One allergy, read once from its AL1 (type in HL7 table 0127, severity in
// table 0128).
class TOCLAllergy : public THL7RIM, public virtual IOCLAllergy {
 public:
  // Leaves the five parts as empty Refs until a setter fills them; a reader of such an object must
  // test what it gets.
  TOCLAllergy() = default;
  // Requires al1; the two indexes are accepted but not kept.
  TOCLAllergy(const Ref<IAL1>& al1, int32_t segmentIndex, int32_t messageIndex);
  static const IGelloValueClass& Class();
  static Ref<IGelloType> RegisterType(const Ref<IGelloRegistry>& registry);
  std::string GetTypeName() override { return "Allergy"; }
  Ref<IGelloType> GetGelloType() override { return GelloAllergyType; }

  Ref<IOCLCodedValue> GetAllergySeverity() override { return FAllergySeverity; }
  Ref<IOCLCodedValue> GetAllergyType() override { return FAllergyType; }
  Ref<IOCLCodedValue> GetAllergyCode() override { return FAllergyCode; }
  Ref<IOCLAbsoluteTime> GetAllergyEffectiveTime() override { return FAllergyEffectiveTime; }
  Ref<IOCLString> GetReaction() override { return FReaction; }
  // Stores the reference as given, without checking that the code belongs to the severity table;
  // the other setters are just as plain.
  void SetAllergySeverity(const Ref<IOCLCodedValue>& v) override { FAllergySeverity = v; }
  void SetAllergyType(const Ref<IOCLCodedValue>& v) override { FAllergyType = v; }
  void SetAllergyCode(const Ref<IOCLCodedValue>& v) override { FAllergyCode = v; }
  void SetAllergyEffectiveTime(const Ref<IOCLAbsoluteTime>& v) override { FAllergyEffectiveTime = v; }
  void SetReaction(const Ref<IOCLString>& v) override { FReaction = v; }

 private:
  Ref<IOCLCodedValue> FAllergySeverity, FAllergyType, FAllergyCode;
  // The first reaction only, even where the AL1 repeats the field.
  Ref<IOCLString> FReaction;
  Ref<IOCLAbsoluteTime> FAllergyEffectiveTime;
};

// The history kinds: GELLO can name them and ask their properties, which
// stay empty.
class IOCLPastHistory : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{B6563358-462F-44AD-A3DD-C2A018B14898}"};
  virtual Ref<IOCLGTS> GetHistoryEffectiveTime() = 0;
  virtual Ref<IOCLCodedValue> GetHistoryCode() = 0;
};

// Declares the same two getters as the past history interface, but with an id of its own, so a
// cast tells the two kinds apart. A getter added to one is not added to the other.
class IOCLProcedure : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{5C21D11C-84C5-4D09-96FD-DEBC9C76DDED}"};
  virtual Ref<IOCLGTS> GetHistoryEffectiveTime() = 0;
  virtual Ref<IOCLCodedValue> GetHistoryCode() = 0;
};

// No constructor or setter assigns the two fields, so both getters give empty Refs, which a caller
// must test before use.
class TOCLPastHistory : public THL7RIM, public virtual IOCLPastHistory {
 public:
  static const IGelloValueClass& Class();
  static Ref<IGelloType> RegisterType(const Ref<IGelloRegistry>& registry);
  std::string GetTypeName() override { return "PastHistory"; }
  Ref<IGelloType> GetGelloType() override { return GelloPastHistoryType; }
  Ref<IOCLGTS> GetHistoryEffectiveTime() override { return FEffectiveTime; }
  Ref<IOCLCodedValue> GetHistoryCode() override { return FHistoryCode; }

 private:
  Ref<IOCLGTS> FEffectiveTime;
  Ref<IOCLCodedValue> FHistoryCode;
};

// Kept apart from the past history class so that it has its own type name and its own registered
// type; its data behaves the same way.
class TOCLProcedure : public THL7RIM, public virtual IOCLProcedure {
 public:
  static const IGelloValueClass& Class();
  static Ref<IGelloType> RegisterType(const Ref<IGelloRegistry>& registry);
  std::string GetTypeName() override { return "Procedure"; }
  Ref<IGelloType> GetGelloType() override { return GelloProcedureType; }
  Ref<IOCLGTS> GetHistoryEffectiveTime() override { return FEffectiveTime; }
  Ref<IOCLCodedValue> GetHistoryCode() override { return FHistoryCode; }

 private:
  Ref<IOCLGTS> FEffectiveTime;
  Ref<IOCLCodedValue> FHistoryCode;
};

// Describes a family member by text identifiers, two ages and a relationship. The parents are
// given as identifiers, not as objects to follow.
class IOCLRelative : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{001737B4-52C1-4E9B-B114-80165C08B28F}"};
  virtual Ref<IOCLPatient> GetPerson() = 0;
  virtual Ref<IOCLReal> GetDeceasedEstimatedAge() = 0;
  virtual Ref<IOCLString> GetPersonID() = 0;
  virtual Ref<IOCLReal> GetLivingEstimatedAge() = 0;
  virtual Ref<IOCLString> GetNaturalFatherID() = 0;
  virtual Ref<IOCLString> GetNaturalMotherID() = 0;
  virtual Ref<IOCLCodedValue> GetRelationshipCode() = 0;
};

// The getters wrap plain fields in new GELLO values at each call, so, unlike the two kinds above,
// an unfilled relative answers with objects rather than empty Refs.
class TOCLRelative : public THL7RIM, public virtual IOCLRelative {
 public:
  static const IGelloValueClass& Class();
  static Ref<IGelloType> RegisterType(const Ref<IGelloRegistry>& registry);
  std::string GetTypeName() override { return "Relative"; }
  Ref<IGelloType> GetGelloType() override { return GelloRelativeType; }
  // A new undefined Patient at every call.
  Ref<IOCLPatient> GetPerson() override;
  // A real made from the field, so it reads 0 when no age was given; 0 here does not state an age.
  Ref<IOCLReal> GetDeceasedEstimatedAge() override;
  Ref<IOCLString> GetPersonID() override;
  Ref<IOCLReal> GetLivingEstimatedAge() override;
  Ref<IOCLString> GetNaturalFatherID() override;
  Ref<IOCLString> GetNaturalMotherID() override;
  // Nothing gives a relative a code: a coded value without a CE.
  Ref<IOCLCodedValue> GetRelationshipCode() override;

 private:
  std::string FPersonID, FNaturalMotherID, FNaturalFatherID;
  // Both start at 0 because a plain double would otherwise hold an indeterminate value; the
  // strings above start empty by themselves.
  double FLivingEstimatedAge = 0, FDeceasedEstimatedAge = 0;
};

// Offers the relatives in two ways: as one bag for GELLO, and by count and index for C++ code.
class IOCLFamilyHistory : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{53F930BD-BB12-43B0-A1D9-4D2D0B6A11A6}"};
  virtual Ref<IOCLCodedValue> GetFamilyHistoryCode() = 0;
  virtual Ref<IOCLRelative> GetRelative(int32_t index) = 0;
  virtual Ref<IOCLBag> GetRelatives() = 0;
  virtual int32_t RelativeCount() = 0;
};

class TOCLFamilyHistory : public THL7RIM, public virtual IOCLFamilyHistory {
 public:
  static const IGelloValueClass& Class();
  static Ref<IGelloType> RegisterType(const Ref<IGelloRegistry>& registry);
  std::string GetTypeName() override { return "FamilyHistory"; }
  Ref<IGelloType> GetGelloType() override { return GelloFamilyHistoryType; }
  Ref<IOCLCodedValue> GetFamilyHistoryCode() override { return FFamilyHistoryCode; }
  // Casts the bag's item to a relative; an empty Ref when there is no bag.
  Ref<IOCLRelative> GetRelative(int32_t index) override;
  // The bag itself and not a copy, or an empty Ref when there is none; a missing bag is not
  // replaced by an empty one.
  Ref<IOCLBag> GetRelatives() override { return FRelatives; }
  // Answers 0 for a missing bag, so a loop from 0 to below the count never reaches GetRelative in
  // that case.
  int32_t RelativeCount() override { return FRelatives ? FRelatives->Count() : 0; }

 private:
  Ref<IOCLCodedValue> FFamilyHistoryCode;
  // Not assigned by any method of the class, so each method that calls through it tests it first;
  // a new one must do the same.
  Ref<IOCLBag> FRelatives;
};

}  // namespace qv
