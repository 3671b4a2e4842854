// The terminology service GELLO code reaches through the Model ("CTS"):
// validating a code, the supported match algorithms and concept searches by
// designation. Only SNOMED CT is served; other code systems get the
// unknown-code-system note or an empty result.
#pragma once

#include <cstdint>
#include <string>

#include "gello/values/ocl_collection.h"
#include "gello/values/ocl_concept.h"

namespace qv {

// Carries what validateCode hands back: a sequence of detail tuples and two counts. The counts are
// separate values, so a tuple appended to the sequence afterwards changes neither of them.
class IOCLValidationCodeReturn : public virtual IOCLAny {
 public:
  static constexpr TGUID IID{"{3113AEBA-224B-4F91-876B-0A6E782B050E}"};
  // The detail sequence itself, not a copy.
  virtual Ref<IOCLSequence> detail() = 0;
  virtual Ref<IOCLInteger> nErrors() = 0;
  virtual Ref<IOCLInteger> nWarnings() = 0;
};

class IOCLCTS : public virtual IOCLAny {
 public:
  // Identifies the interface in run-time interface look-ups, so it must differ from the IID of
  // every other interface.
  static constexpr TGUID IID{"{9AFB52BA-0018-4495-9895-94C2F6034247}"};
  // Names, code and both flags arrive as GELLO references, so an argument can be a null reference,
  // unlike the plain C++ values that lookupConceptCodesByDesignation takes.
  virtual Ref<IOCLValidationCodeReturn> validateCode(const Ref<IOCLString>& vocabularyDomain_name,
                                                     const Ref<IOCLCodedValue>& codeToValidate,
                                                     const Ref<IOCLString>& applicationContext_code,
                                                     const Ref<IOCLBoolean>& activeConceptsOnly,
                                                     const Ref<IOCLBoolean>& errorCheckOnly) = 0;
  virtual Ref<IOCLBag> getSupportedmatchAlgorithms() = 0;
  // Four strings stand in a row, as do two int32_t values, so arguments passed in the wrong order
  // still compile. Check callers against this order, above all timeout before sizeLimit.
  virtual Ref<IOCLSequence> lookupConceptCodesByDesignation(const std::string& codeSystem_id,
                                                            const std::string& matchText,
                                                            const std::string& matchAlgorithm_code,
                                                            const std::string& language_code, bool activeConceptsOnly,
                                                            int32_t timeout, int32_t sizeLimit) = 0;
};

class TOCL_ValidationCodeReturn : public TOCLAny, public virtual IOCLValidationCodeReturn {
 public:
  // The default is a result with no errors, no warnings and a sequence obtained anew for this
  // object.
  TOCL_ValidationCodeReturn() : TOCL_ValidationCodeReturn(0, NewOCLSequenceValue(), 0) {}
  // Keeps the reference to the given sequence, so tuples the caller appends later show up in
  // detail(). The detail argument sits between the counts: (2, d, 1) stores errors_ 2 and
  // warnings_ 1.
  TOCL_ValidationCodeReturn(int32_t errors, const Ref<IOCLSequence>& detail, int32_t warnings)
      : detail_(detail), errors_(errors), warnings_(warnings) {}
  static const IGelloValueClass& Class();
  static Ref<IGelloType> RegisterType(const Ref<IGelloRegistry>& registry);

  std::string AsString() override;
  // Reads the global type handle at each call instead of storing it, so the answer follows
  // whatever registration last put there.
  Ref<IGelloType> GetGelloType() override { return GelloValidationCodeReturnType; }
  std::string GetTypeName() override { return "CTS_ValidationCodeReturn"; }

  Ref<IOCLSequence> detail() override { return detail_; }
  Ref<IOCLInteger> nErrors() override;
  Ref<IOCLInteger> nWarnings() override;

 private:
  Ref<IOCLSequence> detail_;
  // Set once by the constructor and not recomputed from detail_, so whoever builds the result must
  // count the tuples itself.
  int32_t errors_, warnings_;
};

// Adds no data members of its own, so nothing about one call is kept here for the next; each
// request must carry all its settings in its arguments.
class TOCL_CTS : public TOCLAny, public virtual IOCLCTS {
 public:
  static const IGelloValueClass& Class();
  static Ref<IGelloType> RegisterType(const Ref<IGelloRegistry>& registry);

  std::string AsString() override { return "CTS Interface"; }
  Ref<IGelloType> GetGelloType() override { return GelloCTSType; }
  std::string GetTypeName() override { return "CTS"; }

  Ref<IOCLValidationCodeReturn> validateCode(const Ref<IOCLString>& vocabularyDomain_name,
                                             const Ref<IOCLCodedValue>& codeToValidate,
                                             const Ref<IOCLString>& applicationContext_code,
                                             const Ref<IOCLBoolean>& activeConceptsOnly,
                                             const Ref<IOCLBoolean>& errorCheckOnly) override;
  Ref<IOCLBag> getSupportedmatchAlgorithms() override;
  Ref<IOCLSequence> lookupConceptCodesByDesignation(const std::string& codeSystem_id, const std::string& matchText,
                                                    const std::string& matchAlgorithm_code,
                                                    const std::string& language_code, bool activeConceptsOnly,
                                                    int32_t timeout, int32_t sizeLimit) override;
};

// Appends a detail tuple (codeInError, isError, error_id, errortext).
void AddValidationError(const Ref<IOCLSequence>& detail, const Ref<IOCLAny>& codeInError,
                        const Ref<IOCLBoolean>& isError, const std::string& errorId, const std::string& errorText);

}  // namespace qv
