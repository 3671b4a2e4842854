// The prior-results formatter that the Model's codesToCumulative and
// observationsToString ask for their texts. The report library installs
// the real one; until then the stand-in raises "No prior-results formatter
// is installed".
#pragma once

#include <functional>
#include <string>

#include "platform/interfaced.h"

namespace qv {

class IOCLCollection;
class IOCLPatient;

class IPriorResultsFormatter : public virtual IInterface {
 public:
  // A cumulative text table of the patient's results of those tests before
  // the HL7 timestamp, at most Count of them.
  virtual void CumulativeText(const Ref<IOCLPatient>& patient, const Ref<IOCLCollection>& codes, std::string& text,
                              const std::string& beforeTS, int32_t count) = 0;
  // A text table of the observations in aligned columns.
  virtual void ObservationsText(const Ref<IOCLCollection>& observations, std::string& text) = 0;
};

Ref<IPriorResultsFormatter> CreateSeriesFormatter();
// Installs the maker of formatters; an empty one brings the stand-in back.
void SetSeriesFormatterMaker(std::function<Ref<IPriorResultsFormatter>()> maker);

}  // namespace qv
