/*
 * Offers GELLO expressions a terminology service for SNOMED-CT: validating a coded value, naming
 * the match algorithms and finding concepts by text. Registration binds each GELLO property and
 * method name to a small callback, which casts the receiver and the arguments and calls the typed
 * method behind it. A validation collects its findings as tuples in one sequence and returns it
 * together with separate error and warning counts. The return type has to be registered before the
 * service type, whose method signature refers to it.
 */
#include "gello/values/gello_cts.h"

#include "gello/values/gello_globals.h"
#include "gello/values/ocl_snomed_expression.h"
#include "gello/values/ocl_tuple.h"
#include "platform/class_registry.h"

namespace qv {

namespace {

Ref<IOCLValidationCodeReturn> VR(const Ref<IOCLAny>& v) { return GelloCast<IOCLValidationCodeReturn>(v); }
// The property readers get the receiver as a general value and cast it back before asking for the
// field.
Ref<IOCLAny> ErrorsP(const Ref<IOCLAny>& s) { return VR(s)->nErrors(); }
Ref<IOCLAny> WarningsP(const Ref<IOCLAny>& s) { return VR(s)->nWarnings(); }
Ref<IOCLAny> DetailP(const Ref<IOCLAny>& s) { return VR(s)->detail(); }

Ref<IOCLCTS> CTS(const Ref<IOCLAny>& v) { return GelloCast<IOCLCTS>(v); }
// The argument helpers take a zero-based position in the method's declared parameter list and cast
// the item to the type declared there.
Ref<IOCLString> Str(const Ref<IGelloList>& a, int i) { return GelloCast<IOCLString>(a->GetItem(i)); }
Ref<IOCLBoolean> Bool(const Ref<IGelloList>& a, int i) { return GelloCast<IOCLBoolean>(a->GetItem(i)); }
int32_t Int(const Ref<IGelloList>& a, int i) { return GelloCast<IOCLInteger>(a->GetItem(i))->GetIntegerValue(); }

// Positions 0 to 4 match the parameter names given to AddMethod for validateCode; reordering one
// list means reordering the other.
Ref<IOCLAny> ValidateCodeM(const Ref<IOCLAny>& s, const Ref<IGelloList>& a) {
  return CTS(s)->validateCode(Str(a, 0), GelloCast<IOCLCodedValue>(a->GetItem(1)), Str(a, 2), Bool(a, 3), Bool(a, 4));
}
Ref<IOCLAny> MatchAlgorithmsM(const Ref<IOCLAny>& s, const Ref<IGelloList>&) {
  return CTS(s)->getSupportedmatchAlgorithms();
}
// Unlike validateCode, the lookup takes plain C++ values, so each argument is unwrapped here.
// Position 4 is activeConceptsOnly, 5 the timeout and 6 the size limit.
Ref<IOCLAny> LookupM(const Ref<IOCLAny>& s, const Ref<IGelloList>& a) {
  return CTS(s)->lookupConceptCodesByDesignation(Str(a, 0)->GetValue(), Str(a, 1)->GetValue(), Str(a, 2)->GetValue(),
                                                 Str(a, 3)->GetValue(), Bool(a, 4)->IsTrue(), Int(a, 5), Int(a, 6));
}

// This fills the global type that TOCL_CTS::RegisterType uses as the result type of validateCode,
// so it must come before the step below.
const TGelloStartupStep returnStep(38, [](const Ref<IGelloRegistry>& r) {
  GelloValidationCodeReturnType = TOCL_ValidationCodeReturn::RegisterType(r);
});
const TGelloStartupStep ctsStep(39, [](const Ref<IGelloRegistry>& r) { GelloCTSType = TOCL_CTS::RegisterType(r); });
const TGelloInterfaceRegistration<IOCLValidationCodeReturn> returnInterface;
const TGelloInterfaceRegistration<IOCLCTS> ctsInterface;
const TClassRegistration<TOCL_ValidationCodeReturn> returnClass("TOCL_ValidationCodeReturn");
const TClassRegistration<TOCL_CTS> ctsClass("TOCL_CTS");

}  // namespace

// Appends one finding to the detail sequence as a tuple of four named parts. It does not touch the
// error and warning counts, which the caller has to keep in step with the sequence.
void AddValidationError(const Ref<IOCLSequence>& detail, const Ref<IOCLAny>& codeInError,
                        const Ref<IOCLBoolean>& isError, const std::string& errorId, const std::string& errorText) {
  Ref<TOCLTuple> t(new TOCLTuple());
  t->SetGelloType(GelloTupleType);
  t->AddPart("codeInError", codeInError);
  t->AddPart("isError", isError);
  t->AddPart("error_id", NewOCLString(errorId));
  t->AddPart("errortext", NewOCLString(errorText));
  detail->AddElement(t);
}

const IGelloValueClass& TOCL_ValidationCodeReturn::Class() {
  // Built on first use and kept until the program ends, so the address passed to RegisterType
  // stays valid.
  static const TGelloValueClassOf<TOCL_ValidationCodeReturn> cls("TOCL_ValidationCodeReturn");
  return cls;
}

Ref<IGelloType> TOCL_ValidationCodeReturn::RegisterType(const Ref<IGelloRegistry>& registry) {
  // The sequence type is registered first because the detail property below is declared with it.
  Ref<IGelloType> detail =
      registry->RegisterCollectionType("ValidationDetail", GelloSequenceType, GelloTupleType, IOCLSequence::IID);
  Ref<IGelloType> t = registry->RegisterType("CTS_ValidationCodeReturn", gkPlain, GelloAnyType, &Class(),
                                             IOCLValidationCodeReturn::IID);
  t->SetClassName("TOCL_ValidationCodeReturn");
  t->AddProperty("nErrors", GelloIntegerType, ErrorsP, nullptr);
  t->AddProperty("nWarnings", GelloIntegerType, WarningsP, nullptr);
  t->AddProperty("detail", detail, DetailP, nullptr);
  return t;
}

std::string TOCL_ValidationCodeReturn::AsString() {
  // A missing detail sequence counts as 0 entries. One warning with its entry reads "Errors: 0;
  // Warnings: 1; DetailCount: 1".
  return "Errors: " + std::to_string(errors_) + "; Warnings: " + std::to_string(warnings_) +
         "; DetailCount: " + std::to_string(detail_ ? detail_->Count() : 0);
}

Ref<IOCLInteger> TOCL_ValidationCodeReturn::nErrors() { return NewOCLInteger(errors_); }
Ref<IOCLInteger> TOCL_ValidationCodeReturn::nWarnings() { return NewOCLInteger(warnings_); }

const IGelloValueClass& TOCL_CTS::Class() {
  static const TGelloValueClassOf<TOCL_CTS> cls("TOCL_CTS");
  return cls;
}

Ref<IGelloType> TOCL_CTS::RegisterType(const Ref<IGelloRegistry>& registry) {
  // The two list types come first, since the method signatures below use them as result types.
  Ref<IGelloType> algorithms =
      registry->RegisterCollectionType("MatchAlgorithmCodeList", GelloBagType, GelloStringType, IOCLBag::IID);
  Ref<IGelloType> ids =
      registry->RegisterCollectionType("ConceptIdList", GelloSequenceType, GelloCodedValueType, IOCLSequence::IID);
  Ref<IGelloType> t = registry->RegisterType("CTS", gkPlain, GelloAnyType, &Class(), IOCLCTS::IID);
  t->SetClassName("TOCL_CTS");
  const Ref<IGelloType>& s = GelloStringType;
  const Ref<IGelloType>& b = GelloBooleanType;
  // Names and types are matched by position, so both lists need the same length and order, and the
  // callback reads its arguments by that order.
  t->AddMethod("validateCode",
               {"vocabularyDomain_name", "codeToValidate", "applicationContext_code", "activeConceptsOnly",
                "errorCheckOnly"},
               {s, GelloCodedValueType, s, b, b}, GelloValidationCodeReturnType, ValidateCodeM);
  t->AddMethod("getSupportedmatchAlgorithms", {}, {}, algorithms, MatchAlgorithmsM);
  t->AddMethod("lookupConceptCodesByDesignation",
               {"codeSystem_id", "matchText", "matchAlgorithm_code", "language_code", "activeConceptsOnly", "timeout",
                "sizeLimit"},
               {s, s, s, s, b, GelloIntegerType, GelloIntegerType}, ids, LookupM);
  return t;
}

// Checks a coded value, first by its code system and then as a SNOMED expression. An unsuitable
// code system is reported in the returned object and not raised.
Ref<IOCLValidationCodeReturn> TOCL_CTS::validateCode(const Ref<IOCLString>& vocabularyDomain_name,
                                                     const Ref<IOCLCodedValue>& codeToValidate,
                                                     const Ref<IOCLString>&, const Ref<IOCLBoolean>&,
                                                     const Ref<IOCLBoolean>&) {
  // A missing domain or code raises at once, before any result is built.
  if (!vocabularyDomain_name || !codeToValidate) RaiseInterfaceNotSupported();
  Ref<IOCLSequence> detail = NewOCLSequenceValue();
  int32_t errors = 0, warnings = 0;
  const std::string domain = vocabularyDomain_name->GetValue();
  // The check fails only if the domain is given, is not SNOMED-CT and the code itself is not from
  // SNOMED-CT either. A SNOMED-CT code under another domain goes on to be validated, as does any
  // code when the domain is empty.
  if (domain != "SNOMED-CT" && !domain.empty() && codeToValidate->GetCodeSystemText() != "SNOMED-CT") {
    AddValidationError(detail, codeToValidate, GetGelloGlobals()->Unknown(), "E001", "Unknown Code System");
    // The arguments are errors, detail, warnings: the unknown system counts as one warning and no
    // error, and its tuple carries Unknown as isError.
    return Ref<IOCLValidationCodeReturn>(new TOCL_ValidationCodeReturn(0, detail, 1));
  }
  // A value that already is a SNOMED utterance is validated as it stands; any other coded value is
  // wrapped in a new one first.
  Ref<IOCLSnomedUtterance> expression = Supports<IOCLSnomedUtterance>(codeToValidate);
  if (!expression) expression = Ref<IOCLSnomedUtterance>(new TOCLSnomedUtterance(codeToValidate));
  // The counts start at 0 and the sequence empty, so what is returned comes from this call alone.
  expression->ValidateWithDetail(errors, warnings, detail);
  return Ref<IOCLValidationCodeReturn>(new TOCL_ValidationCodeReturn(errors, detail, warnings));
}

Ref<IOCLBag> TOCL_CTS::getSupportedmatchAlgorithms() {
  // Each call builds a new bag, so a caller that changes its bag does not affect another's.
  Ref<TOCLBag> bag(new TOCLBag());
  bag->Add(NewOCLString("WordsAnyOrderIgnoreCase"));
  return bag;
}

// Searches concepts by text and returns them as coded values in the order the query gave them.
// Another code system yields an empty sequence, not an error; an empty id is searched like
// SNOMED-CT.
Ref<IOCLSequence> TOCL_CTS::lookupConceptCodesByDesignation(const std::string& codeSystem_id,
                                                            const std::string& matchText, const std::string&,
                                                            const std::string&, bool activeConceptsOnly, int32_t,
                                                            int32_t sizeLimit) {
  Ref<TOCLSequence> result = NewOCLSequenceValue();
  if (!codeSystem_id.empty() && codeSystem_id != "SNOMED-CT") return result;
  Ref<ISMCache> cache = GetSMCache();
  Ref<TsmQuery> query = cache->NewQuery();
  // The limit goes to the query and is applied again in the loop, so a longer answer is still cut.
  query->SetMaxResults(sizeLimit);
  query->SetSearchText(matchText);
  // The flag is turned round: asking for active concepts only means not wanting outdated ones.
  query->SetWantOutdated(!activeConceptsOnly);
  query->SetStructured(false);
  // A limit of 0 or below leaves the answer as the server gives it.
  for (const Ref<ISMConcept>& c : cache->RunQuery(query, false)) {
    // Each hit becomes a new utterance made from the concept's id and text; the cast fixes
    // IOCLCodedValue as the interface through which it is stored.
    result->Add(Ref<IOCLAny>(static_cast<IOCLCodedValue*>(new TOCLSnomedUtterance(c->GetConceptID(), c->GetText()))));
    // Tested after adding, when the count is at least 1, so a limit of 0 or below never matches.
    // With a limit of 2 the loop ends right after the second concept.
    if (result->Count() == sizeLimit) break;
  }
  return result;
}

}  // namespace qv
