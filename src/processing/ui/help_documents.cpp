// Help pages and their images come from the default server through the HL7
// client, installed into the help windows when this library loads.
#include <sstream>

#include "framework/ui/help_and_search.h"
#include "processing/hl7_client.h"

namespace qv {
namespace {

const bool kInstalled = [] {
  SetHelpDocumentFetcher([](const std::string& address) {
    std::ostringstream document;
    std::string contentType;
    TebHL7Client("DEFAULT").GetDocument(address, document, 3, contentType);
    return document.str();
  });
  return true;
}();

}  // namespace
}  // namespace qv
