/*
 * Gives the typed HL7 objects a default copy routine that raises, an equality test for HD values,
 * and the shared functions through which the HL7 units raise their errors.
 */
#include "hl7/hl7_object.h"

#include "util/exception_factory.h"

#include <stdexcept>

#include "hl7/hl7_datatypes.h"

namespace qv {

void THL7Object::HL7Assign(const Ref<IInterface>& Source) {
  throw std::runtime_error("HL7Assign needs to be implemented for this object - this should be overridden");
}

namespace {
// An empty HD leaves the three texts untouched, so the caller must pass them in empty. IsSameHD
// does, which makes two missing HDs equal.
void HDParts(const Ref<IHL7HD>& HD, std::string& NameSpace, std::string& Universal, std::string& Type) {
  if (!HD) return;
  NameSpace = HD->GetNameSpaceID();
  Universal = HD->GetUniversalID();
  Type = HD->GetUniversalIDType();
}
}  // namespace

bool IsSameHD(const Ref<IHL7HD>& A, const Ref<IHL7HD>& B) {
  std::string an, au, at, bn, bu, bt;
  HDParts(A, an, au, at);
  HDParts(B, bn, bu, bt);
  return an == bn && au == bu && at == bt;
}

void RaiseHL7ParameterError(const std::string& Message) {
  ExceptionFactory().RaiseError<EHL7ParameterError>(nullptr, Message);
}

void RaiseHL7FailedMethod(const std::string& Message) {
  ExceptionFactory().RaiseError<EHL7FailedMethod>(nullptr, Message);
}

void RaiseHL7Assertion(const char* File, int Line) {
  throw EAssertionFailed(std::string("Assertion failure (") + File + ", line " + std::to_string(Line) + ")");
}

}  // namespace qv
