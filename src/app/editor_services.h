// What the editor's actions need of subsystems that stand above or beside
// this program's libraries: the SNOMED CT search forms of the terminology
// services, the laboratory order entry of the clinical records, the
// messaging client's send, and the online template repository. Each comes
// through this one small interface; the stand-in says plainly that the
// service is not part of this build, so an action never pretends to work.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "archetype/terminology_link.h"

namespace qv {

class IArchetypeCollection;
class TArchetype;

class IEditorServices {
 public:
  virtual ~IEditorServices() = default;
  // The SNOMED CT search form "Search for a Snomed Code" (restricting: only
  // concepts of the local subset); null when cancelled.
  virtual Ref<ISMConcept> PickSnomedConcept(bool restricting) = 0;
  // The search form in a search mode, starting from a text; null when cancelled.
  virtual Ref<ISMConcept> SearchSnomedConcept(int searchMode, const std::string& initialText) = 0;
  // The laboratory order-entry form "Select Items to Order" without a
  // patient: the order message text on OK, nothing otherwise.
  virtual std::optional<std::string> EnterLabOrder() = 0;
  // Sends a message to a server configuration ("DEFAULT") as a request of
  // the kind given and answers the reply text.
  virtual std::string SendMessage(const std::string& server, int requestKind, const std::string& message) = 0;
  // Publishes the archetype (the collection's one Published archetype) to
  // the online template repository.
  virtual void PublishTemplate(TArchetype& archetype, IArchetypeCollection& collection) = 0;
};

// Raises "<service> is not available in this build" for every service.
std::unique_ptr<IEditorServices> CreateStandInEditorServices();

}  // namespace qv
