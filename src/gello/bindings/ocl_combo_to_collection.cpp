/*
 * Turns the segments of an HL7 message into GELLO collections of results, reports, archetypes,
 * medications and allergies. LoadMessage clears the object, creates the lists and runs
 * BuildCollections, which walks the segments and then lets GroupReports attach results to their
 * OBR and NestArchetypes arrange details by dotted sub-ID. These steps share FNames, the segment
 * names, and FIndexMap, which leads from a segment index to its observation. AddMessage appends to
 * the held message and builds the new part in a second object. Towards GELLO the object is a
 * read-only collection over FObservations.
 */
#include "gello/bindings/ocl_combo_to_collection.h"

#include <atomic>
#include <filesystem>
#include <set>
#include <stdexcept>
#include <vector>

#include "framework/config_list.h"
#include "gello/bindings/obx_value_display.h"
#include "hl7/hl7_routines.h"
#include "gello/values/gello_globals.h"
#include "gello/values/ocl_iterator.h"
#include "gello/values/ocl_number.h"
#include "gello/values/ocl_string.h"
#include "gello/bindings/ocl_patient.h"
#include "hl7/hl7_object.h"
#include "hl7/hl7_routines.h"

namespace qv {

namespace {

// Atomic, so loads running on several threads still get different "Temp_" names.
std::atomic<int64_t> g_loadCounter{0};

// A sub-ID part beyond this position is appended instead of padding the
// tree with that many empty positions.
constexpr int64_t kMaxArchetypePosition = 10000;
// A deeper sub-ID is appended to its header: trees stay shallow enough to
// walk and free.
constexpr size_t kMaxArchetypeDepth = 256;
// Nodes and placements one message may add to its archetype trees.
constexpr int64_t kMaxArchetypePlacements = 100000;

// Counts what the trees of one load receive.
struct TPlacementBudget {
  // One budget serves all headers of a load, because a detail under nested headers is placed once
  // for each of them; the 100001st placement raises.
  int64_t left = kMaxArchetypePlacements;
  void Spend() {
    if (--left < 0) throw EGelloException("Too many archetype details in the message");
  }
};

[[noreturn]] void NotSupported() { throw std::runtime_error("Not Supported"); }

Ref<TOCLObservationList> NewObservationList() { return MakeRef<TOCLObservationList>(); }
Ref<TOCLSequence> NewSequence() { return MakeRef<TOCLSequence>(); }

// Gives a 1-based position, or 0 for "no usable position", which PlaceObservation takes as an
// order to append. "3" gives 3; "abc", "-2" and "10001" give 0.
int64_t PartNumber(const std::string& part) {
  try {
    const int64_t n = GelloTextToInt64(part);
    // A negative part names no position: it reads as 0, as text does.
    return n < 0 || n > kMaxArchetypePosition ? 0 : n;
  } catch (const std::exception&) {
    return 0;
  }
}

Ref<IOCLObservation> ComponentAt(const Ref<IOCLObservation>& parent, int64_t index) {
  return parent->GetComponents()->ObservationAt(static_cast<int32_t>(index));
}

int32_t CountOf(const Ref<IOCLObservationSequence>& s) { return static_cast<IOCLCollection*>(s.get())->Count(); }
int64_t ComponentCount(const Ref<IOCLObservation>& parent) { return CountOf(parent->GetComponents()); }

// Places X under Parent by the 1-based numbers of a dotted path, holding
// the positions of missing observations with structural nodes.
void PlaceObservation(Ref<IOCLObservation> parent, const Ref<IOCLObservation>& x, const std::vector<std::string>& parts,
                      TPlacementBudget& budget) {
  // parent is captured by reference, so add always works on the node the loop has reached. The
  // budget is charged before the node is added.
  auto add = [&](const Ref<IOCLObservation>& o) {
    budget.Spend();
    parent->AddComponent(o);
  };
  if (parts.size() > kMaxArchetypeDepth) return add(x);
  for (size_t depth = 0;; ++depth) {
    // An empty path gives 0 at once, so x is appended directly to the header.
    const int64_t n = depth < parts.size() ? PartNumber(parts[depth]) : 0;
    if (n == 0) return add(x);
    // For path "2.3" the header is padded to two components, the walk enters the second, pads that
    // to two and adds x as its third. Nothing is replaced: if position n is already filled, x goes
    // to the end, so details reach their numbered places when they arrive in ascending order.
    if (depth + 1 == parts.size()) {
      while (ComponentCount(parent) < n - 1) add(MakeRef<TOCLObservationStrucuralNode>());
      return add(x);
    }
    while (ComponentCount(parent) <= n - 1) add(MakeRef<TOCLObservationStrucuralNode>());
    // The padding has made at least n components, so index n - 1 exists.
    parent = ComponentAt(parent, n - 1);
  }
}

// Every node of the tree names its container; a node met twice keeps the
// first.
void LinkParents(const Ref<IOCLObservation>& root) {
  // The root counts as seen from the start, so a path leading back to it gives it no parent. The
  // set lasts for one call: a node also found under a later root is linked again there. An
  // explicit stack takes the place of recursion.
  std::set<IOCLObservation*> seen{root.get()};
  std::vector<Ref<IOCLObservation>> pending{root};
  while (!pending.empty()) {
    Ref<IOCLObservation> o = pending.back();
    pending.pop_back();
    Ref<IOCLObservationSequence> components = o->GetComponents();
    for (int32_t i = 0, n = CountOf(components); i < n; ++i) {
      Ref<IOCLObservation> c = components->ObservationAt(i);
      if (!seen.insert(c.get()).second) continue;
      c->SetParentObservation(o);
      pending.push_back(c);
    }
  }
}

}  // namespace

// Creates every list and marks the object as done, so BuildCollections has nothing left to do and
// callers meet empty lists, not null ones.
Ref<TOCLComboToCollection> TOCLComboToCollection::CreateEmpty() {
  Ref<TOCLComboToCollection> c(new TOCLComboToCollection());
  c->FObservations = NewObservationList();
  c->FReports = NewObservationList();
  c->FArchetypes = NewObservationList();
  c->FMedications = NewSequence();
  c->FAllergies = NewSequence();
  c->FCombo = std::make_shared<THL7ComboBase>();
  c->FDone = true;
  return c;
}

// ---- loading ----

void TOCLComboToCollection::LoadMessageText(const std::string& text, std::string& name) {
  auto combo = std::make_shared<THL7ComboBase>();
  combo->SetMessageText(text);  // a parse error leaves this collection as it was
  LoadMessage(combo, name, 0);
}

// A file that cannot be read leaves the collection as it was.
void TOCLComboToCollection::LoadMessageFile(const std::string& fileName, std::string& name) {
  auto combo = std::make_shared<THL7ComboBase>();
  combo->LoadFromFile(std::filesystem::path(fileName));
  LoadMessage(combo, name, 0);
}

Ref<IOCLString> TOCLComboToCollection::LoadObservationsFromFile(const Ref<IOCLString>& fileName) {
  std::string name;
  // The name comes from a GELLO string, so it must pass ConfineToWorkingFolder before the file is
  // opened. The result is the generated "Temp_" name, not the file name.
  LoadMessageFile(ConfineToWorkingFolder(GelloCast<IOCLString>(fileName)->GetValue()), name);
  return NewOCLString(name);
}

void TOCLComboToCollection::LoadMessage(const std::shared_ptr<THL7ComboBase>& combo, std::string& name,
                                        int32_t start) {
  const std::shared_ptr<THL7ComboBase> held = combo;  // Clear may drop the caller's copy
  name = "Temp_" + std::to_string(++g_loadCounter);
  // Clear leaves FDone alone; if it stayed true, BuildCollections would return at once and the
  // lists would remain empty.
  FDone = false;
  Clear();
  FCombo = held;
  // The lists must exist before BuildCollections, which adds to them without a null check.
  FObservations = NewObservationList();
  FReports = NewObservationList();
  FArchetypes = NewObservationList();
  FMedications = NewSequence();
  FAllergies = NewSequence();
  BuildCollections(start);
  // Sorting waits until NestArchetypes has gone through the headers in the order GroupReports
  // found them.
  FArchetypes->Sort();
}

void TOCLComboToCollection::AddMessageText(const std::string& text, bool sortOBX) {
  THL7ComboBase combo;
  // Parsed into a separate message first, so a parse error changes nothing held here.
  combo.SetMessageText(text);
  AddMessage(combo, sortOBX);
}

void TOCLComboToCollection::AddMessage(THL7ComboBase& combo, bool sortOBX) {
  if (!FCombo) {
    // Nothing held yet: start from an empty message.
    Ref<TOCLComboToCollection> empty = CreateEmpty();
    FCombo = empty->FCombo;
    FObservations = empty->FObservations;
    FReports = empty->FReports;
    FArchetypes = empty->FArchetypes;
    FMedications = empty->FMedications;
    FAllergies = empty->FAllergies;
    FDone = true;
  }
  THL7MsgTranslator& held = FCombo->GetHL7Decoder();
  THL7MsgTranslator& added = combo.GetHL7Decoder();
  // Index of the first added segment: with 12 segments held, the new ones start at 12.
  const int32_t base = held.GetSegmentCount();
  for (int i = 0, n = added.GetSegmentCount(); i < n; ++i) {
    Ref<IInterface> made;
    held.AddSegmentFrom(added.GetSegmentName(i), added.GetSegment(i), made);
  }
  // Sorting starts at base because earlier observations remember their segment index, and moving
  // their segments would break that link. It must also come before the load below, which records
  // the new indexes.
  if (sortOBX) SortOBXRuns(held, base);
  Ref<TOCLComboToCollection> part(new TOCLComboToCollection());
  std::string name;
  // The part reads the same joined message from base on, so its observations carry indexes valid
  // for the whole message. Its lists are then appended to the ones here.
  part->LoadMessage(FCombo, name, base);
  FReports->AddAll(part->FReports);
  FObservations->AddAll(part->FObservations);
  FMedications->AddAll(part->FMedications);
  FArchetypes->AddAll(part->FArchetypes);
  FAllergies->AddAll(part->FAllergies);
}

// An index outside the message gives an empty name, which equals no segment name. That lets the
// callers look at index - 1 and index + 1, or run a loop to the end, without bounds checks.
const std::string& TOCLComboToCollection::SegmentName(int32_t index) {
  static const std::string none;
  return index >= 0 && index < static_cast<int32_t>(FNames.size()) ? FNames[static_cast<size_t>(index)] : none;
}

bool TOCLComboToCollection::IsObservationOBX(const Ref<IOBX>& obx, int32_t index) {
  // Ordinary results always count; the neighbour test below is for report bodies alone.
  if (!IsReportHD(obx->GetObservation_Identifier())) return true;
  // A report body counts only as the one OBX of its group; past the last
  // segment there is no further OBX.
  return SegmentName(index - 1) == "OBR" && SegmentName(index + 1) != "OBX";
}

void TOCLComboToCollection::BuildCollections(int32_t start) {
  if (FDone || !FCombo) return;
  THL7MsgTranslator& t = FCombo->GetHL7Decoder();
  // The walk reads names many times; the message does not change meanwhile.
  FNames.clear();
  // Names are taken for the whole message even when start is greater than 0, so a look back at the
  // segment before start still works.
  for (int32_t i = 0, n = t.GetSegmentCount(); i < n; ++i) FNames.push_back(t.GetSegmentName(i));
  // State carried from segment to segment: the current report and its date, the index of the last
  // MSH and whether the walk is inside a medication order.
  Ref<IOCLObservation> report;
  std::string reportDate;
  int32_t msh = -1;
  bool inMedication = false;
  const int32_t count = t.GetSegmentCount();
  for (int32_t i = std::max(start, 0); i < count; ++i) {
    const std::string& name = FNames[static_cast<size_t>(i)];
    if (name == "OBR") {
      Ref<IOBR> obr = As<IOBR>(t.GetSegment(i));
      reportDate = obr->GetObservation_Date();
      report = MakeRef<TOCLOBRObservation>(obr, i);
      FReports->Add(report);
      // An OBR ends the medication part: its results are read again.
      inMedication = false;
    } else if (name == "OBX" && !inMedication) {
      Ref<IOBX> obx = As<IOBX>(t.GetSegment(i));
      // A body that does not count gets no FIndexMap entry, and GroupReports passes over it for
      // that reason.
      if (!IsObservationOBX(obx, i)) continue;
      Ref<IOCLObservation> o = MakeRef<TOCLObservation>(obx, i, reportDate);
      FObservations->Add(o);
      // A missing sub-ID sets the flag to true; a present one sets it to unknown, not false.
      o->SetNoSubIDFlag(obx->GetObservation_SubID().empty() ? GetGelloGlobals()->True()
                                                            : GetGelloGlobals()->Unknown());
      FIndexMap.emplace(i, o);
      // This is null for a result that has no OBR before it in its message. LinkParents may later
      // replace the report with the archetype node that contains the result.
      o->SetParentObservation(report);
    } else if (name == "RXO") {
      report = nullptr;
      // An order is read as the three neighbours ORC, RXO, RXR; if either neighbour is not there,
      // the load raises before the segments are cast.
      if (SegmentName(i - 1) != "ORC") RaiseHL7Assertion(__FILE__, __LINE__);
      if (SegmentName(i + 1) != "RXR") RaiseHL7Assertion(__FILE__, __LINE__);
      FMedications->Add(MakeRef<TOCLMedication>(As<IORC>(t.GetSegment(i - 1)), As<IRXO>(t.GetSegment(i)),
                                                As<IRXR>(t.GetSegment(i + 1)), i));
      // OBX segments from here to the next OBR or MSH make no observations.
      inMedication = true;
    } else if (name == "MSH") {
      // A new message starts no report: its results join none of the last one.
      report = nullptr;
      reportDate.clear();
      inMedication = false;
      msh = i;
    } else if (name == "AL1") {
      // msh is -1 when the walk has met no MSH since start.
      FAllergies->Add(MakeRef<TOCLAllergy>(As<IAL1>(t.GetSegment(i)), i, msh));
    }
  }
  // Both steps need the finished FIndexMap, and NestArchetypes works on the archetype headers that
  // GroupReports collects, so this order is fixed.
  GroupReports();
  NestArchetypes();
  FDone = true;
}

void TOCLComboToCollection::GroupReports() {
  for (int32_t r = 0, n = FReports->Count(); r < n; ++r) {
    Ref<IOCLObservation> report = As<IOCLObservation>(FReports->GetItem(r));
    if (report->GetOBR()->GetUniversal_Service_ID()->GetNameOfAlternateCodingSystem() == "ARCHETYPE")
      FArchetypes->Add(report);
    // A report owns the unbroken run of OBX right behind its OBR; any other segment ends it.
    for (int32_t i = report->GetSegmentIndex() + 1; SegmentName(i) == "OBX"; ++i) {
      auto found = FIndexMap.find(i);
      if (found == FIndexMap.end()) continue;
      const Ref<IOCLObservation>& o = found->second;
      report->AddComponent(o);
      // An archetype result stays a component of its report and also becomes a header of its own.
      if (IsArchetypeOBX(o->GetOBX())) {
        FArchetypes->Add(o);
        GelloDebugLog("Adding Archetype: " + o->AsString());
      }
    }
  }
}

void TOCLComboToCollection::NestArchetypes() {
  THL7MsgTranslator& t = FCombo->GetHL7Decoder();
  // What each OBX position offers as a detail, worked out once.
  struct TDetail {
    bool decided = false, candidate = false;
    Ref<IOCLObservation> observation;
    std::string subId;
  };
  std::unordered_map<int32_t, TDetail> details;
  // Headers in one run scan the same OBX segments again, so each answer is kept. The returned
  // reference stays valid while details grows, since an unordered_map does not move its elements.
  auto detailAt = [&](int32_t i) -> const TDetail& {
    TDetail& d = details[i];
    if (d.decided) return d;
    d.decided = true;
    auto found = FIndexMap.find(i);
    // A result was made exactly for the OBX that count as observations,
    // unless a medication order skipped them.
    d.candidate = found != FIndexMap.end() || IsObservationOBX(As<IOBX>(t.GetSegment(i)), i);
    if (!d.candidate) return d;
    if (found == FIndexMap.end()) throw std::runtime_error("Did not find expected detail OBX");
    d.observation = found->second;
    if (!d.observation->GetOBX()) throw std::runtime_error("Expecting detail OBX");
    d.subId = d.observation->GetOBX()->GetObservation_SubID();
    return d;
  };
  TPlacementBudget budget;
  for (int32_t h = 0, n = FArchetypes->Count(); h < n; ++h) {
    Ref<IOCLObservation> header = FArchetypes->ObservationAt(h);
    std::string prefix;
    if (Ref<IOBR> obr = header->GetOBR()) {
      // For an OBR the archetype ID is the alternate identifier of its service ID; an OBX takes it
      // from its own identifier or, failing that, from its value.
      header->SetArchetypeId(NewOCLString(obr->GetUniversal_Service_ID()->GetAlternateIdentifier()));
    } else {
      Ref<IOBX> obx = header->GetOBX();
      Ref<IHL7CE> id = obx->GetObservation_Identifier();
      if (id->GetNameOfAlternateCodingSystem() == "ARCHETYPE") {
        header->SetArchetypeId(NewOCLString(id->GetAlternateIdentifier()));
      } else {
        // The identifier does not name the archetype, so the first value does: the code of a CE,
        // the text of an ST or the pointer of an RP. Other types leave the ID unset.
        const std::string type = ValueTypeReadAs(obx->GetValue_Type());
        auto* values = dynamic_cast<IOBXValues*>(obx.get());
        if (type == "CE" && values) {
          if (Ref<IHL7CE> ce = Supports<IHL7CE>(values->GetObservationValue(0)))
            header->SetArchetypeId(NewOCLString(ce->GetIdentifier()));
        } else if (type == "ST") {
          header->SetArchetypeId(NewOCLString(obx->GetObservation_ValueCount() ? obx->GetObservation_Value(0) : ""));
        } else if (type == "RP" && values) {
          if (Ref<IHL7RP> rp = Supports<IHL7RP>(values->GetObservationValue(0)))
            header->SetArchetypeId(NewOCLString(rp->GetPointer()));
        }
      }
      prefix = obx->GetObservation_SubID();
      if (prefix.empty()) continue;  // a header without sub-ID gets no details
    }
    // The dot keeps whole parts apart: header "1" takes "1.2" but not "10.2".
    const std::string lead = prefix + ".";
    // Details are sought behind the header up to the end of its OBX run; one standing before its
    // header is not found.
    for (int32_t i = header->GetSegmentIndex() + 1; SegmentName(i) == "OBX"; ++i) {
      const TDetail& d = detailAt(i);
      if (!d.candidate) continue;
      if (d.subId.size() < lead.size() || d.subId.compare(0, lead.size(), lead) != 0) continue;
      // Under header "1" the sub-ID "1.2.3" leaves the parts "2" and "3": third component of the
      // second component.
      std::vector<std::string> parts;
      SplitToStrings(parts, d.subId.substr(lead.size()), ".");
      // A sub-ID that is only the prefix leaves no parts: appended.
      PlaceObservation(header, d.observation, parts, budget);
    }
  }
  // Parents are linked after every header has its details, because one header can sit inside the
  // tree of another and its components must be complete by then.
  for (int32_t h = 0, n = FArchetypes->Count(); h < n; ++h) LinkParents(FArchetypes->ObservationAt(h));
}

// The first PID of the message is kept until Clear. A held message without a PID gives null, while
// an object holding no message creates a new PID segment and keeps that.
Ref<IPID> TOCLComboToCollection::GetPID() {
  if (FPID) return FPID;
  if (FCombo) {
    THL7MsgTranslator& t = FCombo->GetHL7Decoder();
    for (int32_t i = 0, n = t.GetSegmentCount(); i < n; ++i)
      if (t.GetSegmentName(i) == "PID") return FPID = As<IPID>(t.GetSegment(i));
    return {};
  }
  return FPID = As<IPID>(THL7ComboBase::NewSegment("PID", nullptr));
}

Ref<IOCLObservationSequence> TOCLComboToCollection::GetArchetypes() {
  // Created on demand, so a call after Clear gets an empty list instead of null.
  if (!FArchetypes) FArchetypes = NewObservationList();
  return FArchetypes;
}

Ref<IOCLSequence> TOCLComboToCollection::GetMedications() {
  if (!FMedications) FMedications = NewSequence();
  return FMedications;
}

Ref<IOCLSequence> TOCLComboToCollection::GetReports() {
  if (!FReports) FReports = NewSequence();
  return FReports;
}

// ---- the read-only collection ----

Ref<TOCLObservationList> TOCLComboToCollection::EnsureObservations() {
  if (!FObservations) FObservations = NewObservationList();
  return FObservations;
}

Ref<IOCLBoolean> TOCLComboToCollection::AllowsDuplicates() { return GetGelloGlobals()->False(); }
// The content comes from messages alone, so the GELLO operations that add, remove, replace or
// reorder items raise; Includes and GetIterator raise as well.
void TOCLComboToCollection::AddAll(const Ref<IOCLCollection>&) { NotSupported(); }
Ref<IOCLBidirectionalIterator> TOCLComboToCollection::CreateBidirectionalIterator(const Ref<IOCLBoolean>& option) {
  return EnsureObservations()->CreateBidirectionalIterator(option);
}
Ref<IOCLInteger> TOCLComboToCollection::Size() { return NewOCLInteger(Count()); }

// Index map, names and PID go together with the message they were read from; stale entries would
// point to segments of the old one.
void TOCLComboToCollection::Clear() {
  FCombo.reset();
  FObservations = nullptr;
  FReports = nullptr;
  FArchetypes = nullptr;
  FMedications = nullptr;
  FAllergies = nullptr;
  FIndexMap.clear();
  FNames.clear();
  FPID = nullptr;
}

Ref<IOCLBoolean> TOCLComboToCollection::Includes(const Ref<IOCLAny>&) { NotSupported(); }
void TOCLComboToCollection::Exchange(int32_t, int32_t) { NotSupported(); }
Ref<IOCLAny> TOCLComboToCollection::GetItem(int32_t index) {
  // Reading an item creates no list: without one the answer is the GELLO null.
  return FObservations ? FObservations->GetItem(index) : GetGelloGlobals()->Null();
}
void TOCLComboToCollection::Add(const Ref<IOCLAny>&) { NotSupported(); }
Ref<IOCLBoolean> TOCLComboToCollection::IsEmpty() {
  return FObservations ? FObservations->IsEmpty() : GetGelloGlobals()->True();
}
Ref<IOCLBoolean> TOCLComboToCollection::IsOrdered() { return GetGelloGlobals()->True(); }
Ref<IOCLIterator> TOCLComboToCollection::CreateIterator(const Ref<IOCLBoolean>& option) {
  return EnsureObservations()->CreateIterator(option);
}
void TOCLComboToCollection::Remove(const Ref<IOCLAny>&) { NotSupported(); }
Ref<IOCLIterator> TOCLComboToCollection::GetIterator() { NotSupported(); }
void TOCLComboToCollection::SetItem(int32_t, const Ref<IOCLAny>&) { NotSupported(); }
Ref<IOCLBoolean> TOCLComboToCollection::Sort() { NotSupported(); }

// Resolves a name against the current folder and gives the full path, or raises when the result is
// not below that folder.
std::string ConfineToWorkingFolder(const std::string& fileName) {
  namespace fs = std::filesystem;
  std::string name = fileName;
  // Backslashes become slashes first, so "..\x" is seen as a step upward also where a backslash is
  // an ordinary character.
  for (char& c : name)
    if (c == '\\') c = '/';
  const fs::path base = fs::weakly_canonical(fs::current_path());
  // weakly_canonical follows links and removes ".." even if the file does not exist yet. An
  // absolute name replaces base in the join and then has to pass the same test.
  const fs::path target = fs::weakly_canonical(base / fs::path(name));
  // "a/../b.hl7" becomes "b.hl7" and passes; "../b.hl7" still begins with ".." and is refused, as
  // is "." for the folder itself. An empty result means that no relative path exists, as between
  // two drives.
  const fs::path relative = target.lexically_relative(base);
  if (name.empty() || relative.empty() || *relative.begin() == ".." || relative == ".")
    throw EGelloException("File name outside the working folder: " + fileName);
  return target.string();
}

}  // namespace qv
