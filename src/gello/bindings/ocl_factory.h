// The GELLO global "Factory": GELLO text cannot call constructors, so the
// values no literal can write (coded values, times, durations, intervals,
// quantities, ratios, SNOMED CT expressions, observations, decision results,
// designators) are made through its methods. It holds no state.
#pragma once

#include <string>

#include "gello/values/gello_value.h"
#include "gello/values/ocl_absolute_time.h"
#include "gello/values/ocl_concept.h"
#include "gello/values/ocl_duration.h"
#include "gello/values/ocl_gts.h"
#include "gello/values/ocl_interval.h"
#include "gello/values/ocl_number.h"
#include "gello/values/ocl_physical_quantity.h"
#include "gello/values/ocl_ratio.h"
#include "gello/values/ocl_snomed_expression.h"
#include "gello/values/ocl_string.h"

namespace qv {

// Declared only by name, because these types appear here just as the targets of Ref results. Code
// that uses such a result needs the header that defines the type, as ocl_factory.cpp does.
class IOCLGLIFDecisionResult;
class IOCLHD;
class IOCLMLM;
class IOCLOutput;
class IOCLProvider;

// The interface through which the GELLO method wrappers reach the factory. A new method needs four
// matching parts: a pure virtual here, an override in TOCLFactory, a wrapper that unpacks the
// arguments, and an AddMethod entry in RegisterType.
class IOCLFactory : public virtual IOCLAny {
 public:
  // RegisterType gives this identifier to the registry together with the type "Factory", which
  // ties the GELLO type to this interface.
  static constexpr TGUID IID{"{995DFBB1-7C73-4471-B5A6-17A0E890DEB1}"};
  virtual Ref<IOCLAbsoluteTime> AbsoluteTime(const Ref<IOCLString>& s) = 0;
  // Each limit is given in the text form that AbsoluteTime reads.
  virtual Ref<IOCLAbsoluteTimeInterval> AbsoluteTimeInterval(const Ref<IOCLString>& lower,
                                                             const Ref<IOCLString>& upper) = 0;
  // The one-text form leaves the parsing to the coded value; the two-text form stores code and
  // code system as given, without parsing them here.
  virtual Ref<IOCLCodedValue> CodedValue(const Ref<IOCLString>& s) = 0;
  virtual Ref<IOCLCodedValue> CodedValue(const Ref<IOCLString>& code, const Ref<IOCLString>& codeSystem) = 0;
  // The amount is the Integer given, not a copy.
  virtual Ref<IOCLDuration> Duration(const Ref<IOCLInteger>& amount, const Ref<IOCLString>& units) = 0;
  // The four arguments are set on the result as the values given, in this order; none is unwrapped
  // to plain text on the way.
  virtual Ref<IOCLGLIFDecisionResult> GLIFDecisionResult(const Ref<IOCLString>& question,
                                                         const Ref<IOCLBoolean>& answer,
                                                         const Ref<IOCLString>& reason,
                                                         const Ref<IOCLInteger>& weight) = 0;
  // Joins a truth value with the reason for it. Raises if the class registered for the type is not
  // the expected implementation.
  virtual Ref<IOCLAnnotatedBoolean> AnnotatedBoolean(const Ref<IOCLBoolean>& value, const Ref<IOCLString>& reason) = 0;
  virtual Ref<IOCLGTS> GTS(const Ref<IOCLString>& intervals) = 0;
  // The three texts go to the new designator in this order, without a check of one against
  // another.
  virtual Ref<IOCLHD> HD(const Ref<IOCLString>& namespaceID, const Ref<IOCLString>& universalID,
                         const Ref<IOCLString>& universalIDType) = 0;
  virtual Ref<IOCLMLM> MLM(const Ref<IOCLString>& mlmName) = 0;
  // An observation over a new stand-alone OBX, in no message.
  virtual Ref<IOCLObservation> Observation(const Ref<IOCLAny>& value, const Ref<IOCLCodedValue>& code,
                                           const Ref<IOCLString>& valueType, const Ref<IOCLString>& referenceRange,
                                           const Ref<IOCLString>& abnormalFlag,
                                           const Ref<IOCLString>& observationDate) = 0;
  virtual Ref<IOCLOutput> Output(const Ref<IOCLString>& text) = 0;
  // For a number and unit already apart: 5 and "mg" give the same quantity as the text "5 mg".
  virtual Ref<IOCLPhysicalQuantity> PhysicalQuantity(const Ref<IOCLReal>& value, const Ref<IOCLString>& unit) = 0;
  // "number unit": the text up to the first blank is the number.
  virtual Ref<IOCLPhysicalQuantity> PhysicalQuantity(const Ref<IOCLString>& s) = 0;
  // Each limit is a "number unit" text of its own, so the unit has to be written in both.
  virtual Ref<IOCLPhysicalQuantityInterval> PhysicalQuantityInterval(const Ref<IOCLString>& lower,
                                                                     const Ref<IOCLString>& upper) = 0;
  virtual Ref<IOCLProvider> Provider(const Ref<IOCLString>& s) = 0;
  // "number separator number"; the separator is the first character that
  // cannot be part of a number, ":" when there is none.
  virtual Ref<IOCLRatio> Ratio(const Ref<IOCLString>& s) = 0;
  // For a code whose text is known already; nothing is parsed here, in contrast to the next two
  // methods.
  virtual Ref<IOCLCodedValue> SnomedCodedValue(const Ref<IOCLString>& code, const Ref<IOCLString>& text) = 0;
  // Parses the expression and returns it as an utterance, for callers that go on working with the
  // expression itself.
  virtual Ref<IOCLSnomedUtterance> SnomedUtterance(const Ref<IOCLString>& s) = 0;
  // Takes an expression too, but gives the result as a coded value, for places that expect one.
  virtual Ref<IOCLCodedValue> SnomedCV(const Ref<IOCLString>& expression) = 0;
  // A fresh version-4 UUID, 36 upper-case characters without braces.
  virtual Ref<IOCLString> uniqueID() = 0;
};

// Has no data members, so a fresh object can be made whenever a Factory global is wanted. A field
// added here would not be shared between those objects.
class TOCLFactory : public TOCLAny, public virtual IOCLFactory {
 public:
  // The class description that RegisterType passes to the registry; the same object is returned at
  // each call.
  static const IGelloValueClass& Class();
  // Adds the type "Factory" with its methods to the given registry and returns it. It looks up
  // several result types by name, so those have to be registered before.
  static Ref<IGelloType> RegisterType(const Ref<IGelloRegistry>& registry);

  // Has to stay equal to the name under which RegisterType registers the type.
  std::string GetTypeName() override { return "Factory"; }
  // A fixed text, since there is no content to show.
  std::string AsString() override { return "Singleton"; }

  // Also makes both limits of AbsoluteTimeInterval, so a change here reaches intervals too.
  Ref<IOCLAbsoluteTime> AbsoluteTime(const Ref<IOCLString>& s) override;
  Ref<IOCLAbsoluteTimeInterval> AbsoluteTimeInterval(const Ref<IOCLString>& lower,
                                                     const Ref<IOCLString>& upper) override;
  // The two overloads differ in the number of arguments, in C++ as in GELLO.
  Ref<IOCLCodedValue> CodedValue(const Ref<IOCLString>& s) override;
  Ref<IOCLCodedValue> CodedValue(const Ref<IOCLString>& code, const Ref<IOCLString>& codeSystem) override;
  Ref<IOCLDuration> Duration(const Ref<IOCLInteger>& amount, const Ref<IOCLString>& units) override;
  Ref<IOCLGLIFDecisionResult> GLIFDecisionResult(const Ref<IOCLString>& question, const Ref<IOCLBoolean>& answer,
                                                 const Ref<IOCLString>& reason,
                                                 const Ref<IOCLInteger>& weight) override;
  Ref<IOCLAnnotatedBoolean> AnnotatedBoolean(const Ref<IOCLBoolean>& value, const Ref<IOCLString>& reason) override;
  Ref<IOCLGTS> GTS(const Ref<IOCLString>& intervals) override;
  Ref<IOCLHD> HD(const Ref<IOCLString>& namespaceID, const Ref<IOCLString>& universalID,
                 const Ref<IOCLString>& universalIDType) override;
  Ref<IOCLMLM> MLM(const Ref<IOCLString>& mlmName) override;
  Ref<IOCLObservation> Observation(const Ref<IOCLAny>& value, const Ref<IOCLCodedValue>& code,
                                   const Ref<IOCLString>& valueType, const Ref<IOCLString>& referenceRange,
                                   const Ref<IOCLString>& abnormalFlag,
                                   const Ref<IOCLString>& observationDate) override;
  Ref<IOCLOutput> Output(const Ref<IOCLString>& text) override;
  Ref<IOCLPhysicalQuantity> PhysicalQuantity(const Ref<IOCLReal>& value, const Ref<IOCLString>& unit) override;
  // Also parses both limits of PhysicalQuantityInterval, so a change to the accepted text changes
  // intervals as well.
  Ref<IOCLPhysicalQuantity> PhysicalQuantity(const Ref<IOCLString>& s) override;
  Ref<IOCLPhysicalQuantityInterval> PhysicalQuantityInterval(const Ref<IOCLString>& lower,
                                                             const Ref<IOCLString>& upper) override;
  Ref<IOCLProvider> Provider(const Ref<IOCLString>& s) override;
  Ref<IOCLRatio> Ratio(const Ref<IOCLString>& s) override;
  Ref<IOCLCodedValue> SnomedCodedValue(const Ref<IOCLString>& code, const Ref<IOCLString>& text) override;
  Ref<IOCLSnomedUtterance> SnomedUtterance(const Ref<IOCLString>& s) override;
  Ref<IOCLCodedValue> SnomedCV(const Ref<IOCLString>& expression) override;
  // Makes a new identifier at each call, so two calls in one GELLO expression give different
  // texts.
  Ref<IOCLString> uniqueID() override;
};

}  // namespace qv
