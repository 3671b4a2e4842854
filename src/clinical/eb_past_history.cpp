/*
 * Turns the nodes of an archetyped history message into typed answers. Each request becomes a node
 * path, which the history looks up through the reader, and the first value of the node's OBX
 * segment is then taken as code, text or number. The section objects hold no data of their own and
 * pass their lookups to the history that contains them. History items are different: they are
 * copied out of the tree into separate objects.
 */
#include "clinical/eb_past_history.h"

#include <charconv>
#include <cmath>
#include <stdexcept>

#include "clinical/eb_ehr_data.h"
#include "hl7/hl7_copy.h"
#include "hl7/hl7_routines.h"
#include "messaging/common_server.h"

namespace qv {

namespace {

// Null when the segment does not offer typed values.
Ref<IInterface> FirstValue(const Ref<IOBX>& obx) {
  Ref<IOBXValues> values = Supports<IOBXValues>(obx);
  return values ? values->GetObservationValue(0) : Ref<IInterface>();
}

Ref<IHL7CE> FirstCE(TArchetypeNode* node) { return Supports<IHL7CE>(FirstValue(node->GetOBX())); }

std::string FirstText(TArchetypeNode* node) {
  Ref<IOBX> obx = node->GetOBX();
  return obx->GetObservation_ValueCount() > 0 ? obx->GetObservation_Value(0) : std::string();
}

// Child index (0-based) of a node, or null when the node has fewer.
TArchetypeNode* ChildOf(TArchetypeNode* node, int32_t index) {
  return node && index < node->GetChildCount() ? node->GetChild(index) : nullptr;
}

// A node can stand in the tree without a segment behind it, so this test comes before any use of
// its OBX.
bool HasSegment(TArchetypeNode* node) { return node && !node->IsPlaceholder(); }

}  // namespace

void TCENSnomedContextObject::LoadFromNode(TArchetypeNode* node) {
  // A short item (fewer children than the archetype's four) leaves the
  // missing values empty rather than failing on the node list.
  if (TArchetypeNode* c = ChildOf(node, 0); HasSegment(c)) CopyCE(FirstCE(c), subjectRelationshipContext_);
  if (TArchetypeNode* c = ChildOf(node, 1); HasSegment(c)) CopyCE(FirstCE(c), temporalContext_);
  if (TArchetypeNode* c = ChildOf(node, 2); HasSegment(c)) CopyCE(FirstCE(c), findingContext_);
  TArchetypeNode* data = ChildOf(node, 3);
  // The code sits two levels below the data node. A null from the inner call passes through the
  // outer one, so no separate check is needed.
  if (TArchetypeNode* c = ChildOf(ChildOf(data, 0), 0); HasSegment(c)) {
    CopyCE(FirstCE(c), code_);
    // The item's date is the observation date of the segment holding its code, so without that
    // segment there is no date either.
    date_ = c->GetOBX()->GetDate_Of_Observation();
  }
  if (TArchetypeNode* c = ChildOf(data, 1); HasSegment(c)) notes_ = FirstText(c);
}

// Runs while the owner is still being constructed, so it may only store the reference and register
// the controller, not look anything up.
TCENHistorySection::TCENHistorySection(TCENPastHistory& owner) : owner_(owner) {
  SetController(static_cast<ICENPastHistory*>(&owner));
}

TArchetypeNode* TCENHistorySection::Find(const std::string& path) { return owner_.Find(path); }

// False covers a missing node, a placeholder and any other code alike, so it does not prove that
// "no" was recorded.
bool TCENHistorySection::YesNo(const std::string& path) {
  TArchetypeNode* node = Find(path);
  if (!HasSegment(node)) return false;
  return CEMatchesCE(FirstCE(node), MakeRef<TDefaultCE>("31874001", "", "SNOMED-CT"));
}

bool TCENHistorySection::Quantity(const std::string& path, double& value, Ref<IHL7CE>& units) {
  value = 0;
  units = nullptr;
  TArchetypeNode* node = Find(path);
  if (!HasSegment(node)) return false;
  const std::string text = FirstText(node);
  const char* end = text.data() + text.size();
  // from_chars also takes "nan" and "inf", which are no quantity and which
  // the editor's whole-number boxes cannot hold.
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  // The whole text must be a number: "80" gives 80, while "80kg" stops early and gives 0, as do
  // "+5" and an empty text. The method still returns true, because the segment was found.
  if (ec != std::errc() || ptr != end || !std::isfinite(value)) value = 0;
  units = MakeRef<TDefaultCE>();
  CopyCE(node->GetOBX()->GetUnits(), units);
  return true;
}

TCENPastHistory::TCENPastHistory(Ref<IArchetypedMessageReader> reader)
    : reader_(std::move(reader)), alcohol_(*this), smoking_(*this), baseline_(*this) {
  // Uses the member because the parameter has been moved from; the reader must not be null.
  MessagingFramework()->GetLog()->LogMessage(1, "Message Structure", reader_->GetStructureText());
}

Ref<ICENAlcoholHistory> TCENPastHistory::GetAlcoholHistory() { return Ref<ICENAlcoholHistory>(&alcohol_); }
Ref<ICENBaselineData> TCENPastHistory::GetBaselineData() { return Ref<ICENBaselineData>(&baseline_); }
Ref<ICENSmokingHistory> TCENPastHistory::GetSmokingHistory() { return Ref<ICENSmokingHistory>(&smoking_); }

TArchetypeNode* TCENPastHistory::Find(const std::string& path) {
  TArchetypeNode* node = nullptr;
  return reader_->FindArchetypedDataNode(kPatientHistoryArchetype, path, node, 0) ? node : nullptr;
}

int32_t TCENPastHistory::Count(const std::string& path) {
  TArchetypeNode* node = Find(path);
  return node ? node->GetChildCount() : 0;
}

std::string TCENPastHistory::GetSocialHistoryNotes() {
  TArchetypeNode* node = Find("1.4.1.1");
  return HasSegment(node) ? FirstText(node) : std::string();
}

Ref<ISnomedContextObject> TCENPastHistory::Item(const std::string& prefix, int32_t index) {
  // Paths count from 1, so index 0 under "1.1.1.1." looks up "1.1.1.1.1". A negative index is
  // refused without a lookup.
  TArchetypeNode* node = index >= 0 ? Find(prefix + std::to_string(index + 1)) : nullptr;
  if (!node) throw std::out_of_range("Invalid Past History Index");
  Ref<TCENSnomedContextObject> item = MakeRef<TCENSnomedContextObject>();
  item->LoadFromNode(node);
  return item;
}

}  // namespace qv
