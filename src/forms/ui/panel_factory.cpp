/*
 * Maps definition nodes to panel class names and registers the classes under those names. The
 * choice looks at occurrences, constraint, openEHR name and local code, and returns a string, so
 * the registered names and the returned ones have to agree. Resolving a node for the form and
 * numbering control names are helpers for the code that builds the panels.
 */
#include "forms/ui/panel_factory.h"

#include <atomic>
#include <exception>

#include "archetype/domain_data_type.h"
#include "forms/ui/container_panels.h"
#include "forms/ui/data_element_panel.h"
#include "forms/ui/group_panels.h"
#include "forms/ui/pq_archetype_panel.h"
#include "forms/ui/repeating_panels.h"
#include "forms/ui/segment_panels.h"
#include "framework/framework.h"
#include "util/exceptions.h"
#include "platform/class_registry.h"

namespace qv {

namespace {

std::atomic<int64_t> controlCounter{0};

// In the order the family registers; the members still to come register
// from their own units.
const TClassRegistration<TPQArchetypePanel> kPQ("TPQArchetypePanel");
// Constructing these constants at load time does the registering; nothing else refers to them. A
// class renamed here must be renamed in the Choose functions too.
const TClassRegistration<TDataElementPanel> kElement("TDataElementPanel");
const TClassRegistration<TPatientArchetypePanel> kPatient("TPatientArchetypePanel");
const TClassRegistration<TRTOArchetypePanel> kRTO("TRTOArchetypePanel");
const TClassRegistration<TDataGroupPanel> kGroup("TDataGroupPanel");
const TClassRegistration<TArchetypeContainerPanel> kContainer("TArchetypeContainerPanel");
const TClassRegistration<TChoiceArchetypePanel> kChoice("TChoiceArchetypePanel");
const TClassRegistration<TMessageTypeArchetypePanel> kMessageType("TMessageTypeArchetypePanel");
const TClassRegistration<TRepeatingElementPanel> kRepeatingElement("TRepeatingElementPanel");
const TClassRegistration<TReportHeaderArchetypePanel> kReportHeader("TReportHeaderArchetypePanel");
const TClassRegistration<TRedundantPanel> kRedundant("TRedundantPanel");
const TClassRegistration<TEventsArchetypePanel> kEvents("TEventsArchetypePanel");
const TClassRegistration<TSectionHeaderArchetypePanel> kSectionHeader("TSectionHeaderArchetypePanel");
const TClassRegistration<TGenericGroupArchetypePanel> kGenericGroup("TGenericGroupArchetypePanel");
const TClassRegistration<TCodedTextArchetypePanel> kCodedText("TCodedTextArchetypePanel");
const TClassRegistration<TEVENTArchetypePanel> kEvent("TEVENTArchetypePanel");
const TClassRegistration<TPIDPanel> kPID("TPIDPanel");
const TClassRegistration<TPV1Panel> kPV1("TPV1Panel");
const TClassRegistration<TPRDHost> kPRDHost("TPRDHost");
const TClassRegistration<TPRDPanel> kPRD("TPRDPanel");
const TClassRegistration<TGenericGroupRepeater> kGroupRepeater("TGenericGroupRepeater");
const TClassRegistration<TRepeatingClusterPanel> kRepeatingCluster("TRepeatingClusterPanel");

bool NameIn(const std::string& name, std::initializer_list<const char*> names) {
  for (const char* n : names)
    if (name == n) return true;
  return false;
}

}  // namespace

// The counter is shared by all prefixes: a first call with "ed" gives "edX_1" and a second with
// "cbx" gives "cbxX_2". It is atomic, so two threads cannot draw the same number.
std::string NextControlName(const std::string& prefix) { return prefix + "X_" + std::to_string(++controlCounter); }

TDataItem* ResolveForForm(TDataItem* item) {
  auto* element = dynamic_cast<TDataElement*>(item);
  // Everything but an element that uses another archetype resolves outside the try, so a failure
  // there reaches the caller.
  if (!element || !dynamic_cast<TUseArchetypeData*>(element->GetDomainDataType())) return item->Resolve();
  try {
    return item->Resolve();
  } catch (const EHL7FailedMethod& e) {
    GetFramework()->GetLog()->LogMessage(2, "Archetype not open", e.what());
    return nullptr;
  }
}

std::string ChooseElementPanelClass(TDataElement& element, const std::string& callerClassName) {
  // With occurrences up to 5, an ordinary caller gets the repeating panel, and that panel, asking
  // for its rows, gets the constraint's class. Without the caller test it would nest itself
  // endlessly.
  if (element.GetOccurrencesHigh() < 2 || callerClassName == "TRepeatingElementPanel") {
    TDomainDataType* constraint = element.GetDomainDataType();
    return constraint ? constraint->GetPanelClassName() : "TStringArchetypePanel";
  }
  return "TRepeatingElementPanel";
}

namespace {
// An element that may occur more than once has rows of its own: a list
// around it that repeated it again would have rows no user could add to
// (one add button beside a row serves the inner rows).
bool RepeatsByItself(TDataItem* item) {
  auto* element = dynamic_cast<TDataElement*>(item);
  return element && element->GetOccurrencesHigh() > 1;
}
}  // namespace

// The order of the tests decides. A group named "items" with code "at0000" is caught by the first
// test and never becomes a section header, and a CLUSTER is a section header however often it may
// occur. The single flag matters only once no name or code has matched.
std::string ChooseGroupPanelClass(TDataGroup& group, bool single) {
  const std::string& name = group.GetOpenEHRName();
  const std::string& code = group.GetLocalCode();
  // For "items" with a cardinality up to 5, one child that occurs once gives the repeater, while
  // two children, or one element that may itself repeat, give TRedundantPanel. ItemCount() is
  // tested before GetItem(0), so an empty group is not indexed.
  std::string result;
  if (NameIn(name, {"items", "data", "EVENT_SERIES", "ITEM_LIST", "name", "FRAGMENT"}))
    result = group.GetCardinalityHigh() > 1 && group.ItemCount() == 1 && !RepeatsByItself(group.GetItem(0))
                 ? "TGenericGroupRepeater"
                 : "TRedundantPanel";
  else if (name == "ITEM_TREE" && !code.empty() && group.GetEnglishTerm() != "@ internal @")
    result = "TRedundantPanel";
  else if (code == "at0000" || NameIn(name, {"ENTRY", "OBSERVATION", "EVALUATION", "state", "protocol", "CLUSTER"}))
    result = "TSectionHeaderArchetypePanel";
  else if (name == "events" || group.GetChoiceNode())
    result = "TEventsArchetypePanel";
  else if (name == "EVENT")
    result = "TEVENTArchetypePanel";
  else if (name == "REPEAT")
    result = "TGenericGroupRepeater";
  else if (name == "CODED_TEXT")
    result = "TCodedTextArchetypePanel";
  else if (single || group.GetOccurrencesHigh() < 2)
    result = "TSectionHeaderArchetypePanel";
  else
    result = "TRepeatingClusterPanel";
  // The choice is already made, so a log that throws does not keep the panel from being built.
  try {
    GetFramework()->GetLog()->LogMessage(3, "GROUP class for: \"" + name + "\" - " + code, result);
  } catch (const std::exception&) {
  }
  return result;
}

}  // namespace qv
