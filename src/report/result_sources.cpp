// What the reports take from the layers below them: the result model reads
// prior-results replies (the first message, patient and order group), the
// messaging client's graph-data job fetches them from "DEFAULT", and the
// registrar's LOINC names name the tests of the cumulative table.
#include <mutex>

#include "messaging/hl7_registrar.h"
#include "messaging/hl7_request_jobs.h"
#include "processing/orx_handler.h"
#include "report/hl7_series_formatter.h"
#include "report/obx_matrix.h"

namespace qv {
namespace {

bool RequestGraphData(const Ref<IPID>& Patient, const Ref<IHL7CEList>& Codes, const std::string& FirstRequest,
                      const std::string& SecondRequest, int32_t Count, std::string& Reply) {
  auto job = MakeRef<TGraphDataRetrieve>(0, Patient, Codes, Count, FirstRequest, SecondRequest);
  try {
    if (!job->Execute()) return false;
  } catch (const std::exception& e) {
    GetFramework()->GetLog()->LogException(e);
    return false;
  }
  Reply = job->GetResponse();
  return true;
}

std::string LOINCTestName(const Ref<IHL7CE>& Code) {
  static std::mutex lock;
  static Ref<ILOINCNameManager> names;
  static IHL7Registrar* namesOf = nullptr;
  Ref<IHL7Registrar> registrar = GetHL7Registrar();
  std::string name;
  if (auto* real = dynamic_cast<THL7Registrar*>(registrar.get())) {
    std::lock_guard<std::mutex> g(lock);
    if (namesOf != registrar.get()) {
      names = real->NewLOINCNameManager();
      namesOf = registrar.get();
    }
    names->GetName(Code, name);
  } else if (Code) {
    name = Code->GetText().empty() ? Code->GetIdentifier() : Code->GetText();
  }
  return name;
}

const bool kInstalled = [] {
  SetResultReplyReader([](const std::string& text) { return CreateORXHandler(text)->SelectResult(0, 0, 0); });
  SetGraphDataRequest(RequestGraphData);
  SetTestNameHook(LOINCTestName);
  return true;
}();

}  // namespace
}  // namespace qv
