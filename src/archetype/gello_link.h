// What the archetype rules need of the GELLO services: values, a Model to
// run against, a parameter sequence and a parser that runs a text. The GELLO
// libraries stand above this one and install their own objects through
// SetGelloServices; until they do, the stand-ins give an empty Model and a
// plain sequence, and running a rule fails with a clear message.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/interfaced.h"

namespace qv {

enum class TOCLBool : uint8_t { oclUnknown, oclFalse, oclTrue };

class IGelloType;
class IGelloProperty;
class IGelloList;
class IOCLAny;
class IOCLBoolean;
class IOCLCollection;
class IOCLInteger;
class IOCLReal;
class IOCLString;
class IOCLTuple;
class IOCLObservation;
class TJSONEncoder;
class TXMLNode;

// What a GELLO method declaration calls: the receiver and the evaluated
// arguments in, the result out.
using TGelloMethodCallback = Ref<IOCLAny> (*)(const Ref<IOCLAny>& self, const Ref<IGelloList>& args);

// The operations of every GELLO value, implemented by the GELLO value
// classes. The defaults raise "unsupported interface in typecast": an object
// that only passes through the archetype model is no GELLO value.
class IGelloValue : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{70986CB2-1D01-47D0-8DC4-BDEC0AEB2DA3}"};
  virtual std::string GetTypeName();
  virtual std::string AsJSON();
  virtual std::string AsString();
  virtual Ref<IGelloType> GetGelloType();
  virtual int32_t GetHashCode();
  virtual void ReadFromXML(TXMLNode* element);
  virtual Ref<IOCLAny> GetPropertyValue(const Ref<IGelloProperty>& property);
  virtual void ReservedOperation();
  virtual void SetFromString(const std::string& text);
  virtual void SetGelloType(const Ref<IGelloType>& type);
  virtual void SetPropertyValue(const Ref<IGelloProperty>& property, const Ref<IOCLAny>& value);
  virtual void WriteJSON(TJSONEncoder& encoder, const std::string& name);
  virtual void WriteToXML(TXMLNode* element);
};

// Any GELLO value.
class IOCLAny : public virtual IGelloValue {
 public:
  static constexpr TGUID IID{"{29926E97-AA7E-4212-A876-B9D54AE54706}"};
  virtual TObject* Self();
  virtual int32_t Compare(const Ref<IOCLAny>& other);
  virtual Ref<IOCLBoolean> Equals(const Ref<IOCLAny>& other);
  virtual Ref<IOCLAny> InvokeMethod(const std::string& name, const Ref<IGelloList>& args);
  virtual Ref<IOCLAny> CallMethod(TGelloMethodCallback callback, const Ref<IGelloList>& args);
  virtual Ref<IOCLAny> GenericAdd(const Ref<IOCLAny>& other);
  virtual Ref<IOCLAny> GenericDivide(const Ref<IOCLAny>& other);
  virtual Ref<IOCLAny> GenericMultiply(const Ref<IOCLAny>& other);
  virtual Ref<IOCLAny> GenericNegate();
  virtual Ref<IOCLAny> GenericSqrt();
  virtual Ref<IOCLAny> GenericSubtract(const Ref<IOCLAny>& other);
  virtual Ref<IOCLObservation> AsObservation();
  virtual Ref<IOCLAny> GetNamedProperty(const std::string& name);
  virtual Ref<IOCLBoolean> GreaterThan(const Ref<IOCLAny>& other);
  virtual Ref<IOCLBoolean> GreaterOrEqual(const Ref<IOCLAny>& other);
  virtual bool HasInterface(const Ref<IGelloType>& type);
  virtual bool IsTypeName(const std::string& name);
  virtual Ref<IOCLBoolean> IsDefined();
  virtual bool SameHash(const Ref<IOCLAny>& other);
  virtual bool IsNull();
  virtual bool IsOfType(const Ref<IGelloType>& type);
  virtual bool IsCollection();
  virtual Ref<IOCLBoolean> IsTypeOfName(const Ref<IOCLString>& name);
  virtual Ref<IOCLBoolean> IsUndefined();
  virtual void AssignFrom(const Ref<IOCLAny>& other);
  virtual Ref<IOCLBoolean> LessThan(const Ref<IOCLAny>& other);
  virtual Ref<IOCLBoolean> LessOrEqual(const Ref<IOCLAny>& other);
  virtual Ref<IOCLBoolean> NotEquals(const Ref<IOCLAny>& other);
  // The value as one of the kinds evaluation asks for most, or null: the
  // value answers for itself in place of a cast. A value that AnswersKinds
  // answers null only when it is not of that kind.
  virtual IOCLBoolean* AsBooleanValue();
  virtual IOCLReal* AsRealValue();
  virtual IOCLInteger* AsIntegerValue();
  virtual IOCLCollection* AsCollectionValue();
  virtual IOCLTuple* AsTupleValue();
  virtual IOCLString* AsStringValue();
  virtual bool AnswersKinds();
};

// The three-valued GELLO Boolean.
class IOCLBoolean : public virtual IOCLAny {
 public:
  static constexpr TGUID IID{"{6D3CE4E9-C55A-4A66-94C1-36140D59AA76}"};
  // False and True as they are; Unknown raises "unknown boolean result".
  virtual bool IsTrue() = 0;
  virtual TOCLBool GetValue();
  virtual Ref<IOCLBoolean> And(const Ref<IOCLBoolean>& other);
  virtual Ref<IOCLBoolean> Implies(const Ref<IOCLBoolean>& other);
  virtual Ref<IOCLBoolean> Not();
  virtual Ref<IOCLBoolean> Or(const Ref<IOCLBoolean>& other);
  virtual Ref<IOCLBoolean> Xor(const Ref<IOCLBoolean>& other);
  virtual void SetBoolean(bool value);
  virtual void SetValue(TOCLBool value);
  virtual Ref<IOCLString> AsOCLString();
};

// A Boolean with the reason it was concluded (GELLO type AnnotatedBoolean).
class IOCLAnnotatedBoolean : public virtual IOCLAny {
 public:
  static constexpr TGUID IID{"{37DCBCD6-C9FB-4907-B88D-2CCF355467D9}"};
  virtual Ref<IOCLBoolean> GetValue() = 0;
  // The text of the Reason string.
  virtual std::string GetReasonText() = 0;
};

class IOCLCodedValue;
class IOCLInteger;
class IOCLReal;
class IOCLAbsoluteTime;
class IOCLPhysicalQuantity;
class IOCLObservationSequence;
class IOCLSnomedUtterance;
class IOBX;
class IOBR;

// An observation handed to a rule; the model only passes it through. The
// clinical bindings (results read from a message) and the data-entry forms
// implement the operations; the defaults raise as the value operations do.
class IOCLObservation : public virtual IOCLAny {
 public:
  static constexpr TGUID IID{"{3E3E582D-8606-480B-966E-D125472DC8AD}"};
  virtual Ref<IOCLCodedValue> GetObservationCode();
  virtual void AddComponent(const Ref<IOCLObservation>& component);
  virtual Ref<IOBR> GetOBR();
  virtual Ref<IOBX> GetOBX();
  virtual Ref<IOCLInteger> GetComponentCount();
  virtual int32_t GetSegmentIndex();
  virtual Ref<IOCLAbsoluteTime> GetObservationDate();
  // Positions from 0.
  virtual Ref<IOCLObservation> GetComponent(const Ref<IOCLInteger>& index);
  virtual Ref<IOCLObservation> FindObservation(const Ref<IOCLString>& path);
  virtual Ref<IOCLString> GetArchetypeId();
  virtual Ref<IOCLObservationSequence> GetComponents();
  virtual Ref<IOCLObservation> GetParentObservation();
  virtual Ref<IOCLAbsoluteTime> GetValueAsAbsoluteTime();
  virtual Ref<IOCLCodedValue> GetValueAsCodedValue();
  virtual Ref<IOCLPhysicalQuantity> GetValueAsPQ();
  virtual Ref<IOCLReal> GetValueAsReal();
  virtual Ref<IOCLSnomedUtterance> GetValueAsSD();
  virtual Ref<IOCLString> GetValueAsString();
  virtual Ref<IOCLString> GetDisplayString(const Ref<IOCLBoolean>& shortForm);
  virtual Ref<IOCLBoolean> GetNoSubIDFlag();
  virtual Ref<IOCLAny> GetReferenceRange();
  virtual Ref<IOCLAny> GetObservationValue();
  virtual Ref<IOCLString> GetValueType();
  virtual void SetArchetypeId(const Ref<IOCLString>& id);
  virtual void SetParentObservation(const Ref<IOCLObservation>& parent);
  virtual void SetObservationCode(const Ref<IOCLCodedValue>& code);
  virtual void SetNoSubIDFlag(const Ref<IOCLBoolean>& flag);
  virtual void SetValueType(const Ref<IOCLString>& valueType);
};

class IOCLObservationManager;
class IOCLPatient;
class IOCLLib;
class IOCLCTS;
class IOCLCollection;
class IOCLSequence;
class THL7ComboBase;

// The GELLO global "Model" a rule is evaluated against: the observations of
// a message, the patient, a library of modules and the archetype look-ups.
// The clinical bindings implement it; the defaults raise as the value
// operations do, except that a Model without a library answers none.
class IOCLModel : public virtual IOCLAny {
 public:
  static constexpr TGUID IID{"{8D1C203E-4590-4788-B075-6AE1E2BDB2B2}"};
  virtual Ref<IOCLObservationManager> GetObservations();
  virtual void AddMessageText(const std::string& text);
  virtual void AddMessage(THL7ComboBase& combo);
  // The last archetype header of that identifier, or null.
  virtual Ref<IOCLObservation> FindArchetype(const std::string& id);
  virtual Ref<IOCLObservation> GetArchetypeById(const Ref<IOCLString>& id);
  virtual Ref<IOCLString> CodesToCumulative(const Ref<IOCLCollection>& codes, const Ref<IOCLInteger>& count,
                                            const Ref<IOCLAbsoluteTime>& beforeTS);
  virtual Ref<IOCLObservation> FindArchetypeObservationText(const std::string& id, const std::string& path);
  virtual Ref<IOCLObservation> FindArchetypeObservation(const Ref<IOCLString>& id, const Ref<IOCLString>& path);
  virtual Ref<IOCLSequence> GetAllergies();
  virtual Ref<IOCLObservationSequence> GetArchetypes();
  virtual Ref<IOCLCTS> GetCTS();
  // The library of modules, as a value (null: the run makes an empty one).
  virtual Ref<IOCLAny> GetLibrary();
  virtual Ref<IOCLSequence> GetMedications();
  virtual Ref<IOCLPatient> GetPatient();
  virtual Ref<IOCLSequence> GetPedigree();
  virtual Ref<IOCLSequence> GetProblemList();
  virtual Ref<IOCLSequence> GetProcedures();
  virtual Ref<IOCLSequence> GetReports();
  virtual bool HasPatient();
  virtual Ref<IOCLString> ObservationsToString(const Ref<IOCLCollection>& observations);
  virtual Ref<IOCLAny> RunLibraryModule(const Ref<IOCLString>& name, const Ref<IOCLSequence>& params);
  virtual void SetLibrary(const Ref<IOCLLib>& lib);
  virtual void SetManager(const Ref<IOCLObservationManager>& manager);
  virtual void SetPatient(const Ref<IOCLPatient>& patient);
  virtual void MakeSamplePatient();
};

// A GELLO Sequence, the parameters of a run. The GELLO Sequence class also
// answers the collection interface of the GELLO values.
class IOCLSequence : public virtual IOCLAny {
 public:
  static constexpr TGUID IID{"{C379EB0E-3553-41B8-BDC3-EDACBED077F0}"};
  virtual void AddElement(const Ref<IOCLAny>& value) = 0;
  virtual int Count() = 0;
  virtual Ref<IOCLAny> Element(int index) = 0;
  // The Sequence operations of GELLO (positions from 0).
  virtual void AppendAll(const Ref<IOCLCollection>& other);
  virtual void InsertAt(const Ref<IOCLAny>& value, const Ref<IOCLInteger>& index);
  virtual void Prepend(const Ref<IOCLAny>& value);
  virtual void Append(const Ref<IOCLAny>& value);
  virtual void DeleteAt(const Ref<IOCLInteger>& index);
  virtual void DeleteFirst();
  virtual void DeleteLast();
  virtual void SetAt(const Ref<IOCLAny>& value, const Ref<IOCLInteger>& index);
  virtual Ref<IOCLAny> At(const Ref<IOCLInteger>& index);
  virtual Ref<IOCLAny> First();
  virtual Ref<IOCLAny> Last();
};

class IGelloParser : public virtual IInterface {
 public:
  // Parses the text and runs it against the Model with the parameters;
  // answers the concluded value. Syntax and run-time errors are raised.
  virtual Ref<IOCLAny> ExecuteWithModel(const std::string& text, const Ref<IOCLModel>& model,
                                        const Ref<IOCLSequence>& parameters) = 0;
};

struct TGelloServices {
  std::function<Ref<IGelloParser>()> NewGelloParser;
  std::function<Ref<IOCLModel>()> NewModel;     // an empty Model
  std::function<Ref<IOCLSequence>()> NewSequence;  // an empty Sequence
};

// Installs the GELLO services; members left empty keep their stand-ins.
void SetGelloServices(TGelloServices services);
// Installs the members given and keeps the others: each GELLO library adds
// its own part (the parser, the Model).
void AddGelloServices(TGelloServices services);
Ref<IGelloParser> NewGelloParser();
Ref<IOCLModel> NewOCLModel();
Ref<IOCLSequence> NewOCLSequence();

}  // namespace qv
