// The prior-results formatter that the Model's codesToCumulative and
// observationsToString ask for their texts. The report library installs
// the real one; until then the stand-in raises "No prior-results formatter
// is installed".
#pragma once

#include <functional>
#include <string>

#include "hl7/hl7_datatypes.h"
#include "hl7/hl7_segments.h"
#include "platform/interfaced.h"

namespace qv {

class IOCLCollection;
class IOCLPatient;

class IHL7SeriesFormatter : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{087B93B1-9F29-4F0B-B945-2990526F3EE0}"};
  // A cumulative text table of the patient's results of those tests (coded
  // values) before the HL7 timestamp, at most Count of them.
  virtual void FormatPriorResultsOfCodes(const Ref<IOCLPatient>& patient, const Ref<IOCLCollection>& codes,
                                         std::string& text, const std::string& beforeTS, int32_t count) = 0;
  // A text table of the observations in aligned columns.
  virtual void FormatObservations(const Ref<IOCLCollection>& observations, std::string& text) = 0;
  // The same as the first for codes held as an HL7 list; the two request
  // texts go to the server's query as they are.
  virtual void FormatPriorResults(const Ref<IPID>& patient, const Ref<IHL7CEList>& codes, std::string& text,
                                  const std::string& firstRequest, const std::string& secondRequest,
                                  int32_t count) = 0;
};

Ref<IHL7SeriesFormatter> CreateSeriesFormatter();
// Installs the maker of formatters; an empty one brings the stand-in back.
void SetSeriesFormatterMaker(std::function<Ref<IHL7SeriesFormatter>()> maker);

}  // namespace qv
