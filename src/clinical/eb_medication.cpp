/*
 * Holds medication orders as live HL7 segments, one small message holder for the order itself and
 * one for each repeating list. Each repeating list has a cursor, and reads go through it: the list
 * is grown until the cursor's segment exists, then that segment is handed out. Copying from
 * another order and writing to a message both walk the lists by moving these cursors, so they
 * change the current position as a side effect. The list class keeps the orders in sequence, and a
 * start-up step registers it with the editing model.
 */
#include "clinical/eb_medication.h"

#include <stdexcept>
#include <string_view>

#include "editing/model_services.h"
#include "hl7/hl7_copy.h"
#include "platform/text_case.h"

namespace qv {

// ---- TebMedication ----

TebMedication::TebMedication() { NewOrder(); }

// Both segments are made anew and the members replaced, so an ORC or RXO fetched before a clear no
// longer belongs to this order.
void TebMedication::NewOrder() {
  OrderHolder.Clear();
  ORC = OrderHolder.AddORC();
  RXO = OrderHolder.AddRXO();
}

void TebMedication::Clear() {
  NewOrder();
  RXCHolder.Clear();
  RXRHolder.Clear();
  OBXHolder.Clear();
  OBXIndex = RXRIndex = RXCIndex = 0;
}

// With one segment present and Index 2, two are appended and the count ends at 3. A list already
// long enough is left alone.
void TebMedication::Grow(THL7ComboBase& Holder, const std::string& Name, int32_t Index) {
  while (Count(Holder) <= Index) {
    if (Name == "OBX")
      Holder.AddOBX();
    else
      Holder.AddSegment(Name);
  }
}

// Reading is not neutral: on an empty list with the cursor at 0 it makes the first route, and the
// count goes from 0 to 1. Components and notes behave the same way.
Ref<IRXR> TebMedication::GetRXR() {
  Grow(RXRHolder, "RXR", RXRIndex);
  return As<IRXR>(RXRHolder.GetHL7Decoder().GetSegment(RXRIndex));
}

void TebMedication::SetRXRIndex(int32_t Index) {
  Grow(RXRHolder, "RXR", Index);
  RXRIndex = Index;
}

Ref<IRXC> TebMedication::GetRXC() {
  Grow(RXCHolder, "RXC", RXCIndex);
  return As<IRXC>(RXCHolder.GetHL7Decoder().GetSegment(RXCIndex));
}

void TebMedication::SetRXCIndex(int32_t Index) {
  Grow(RXCHolder, "RXC", Index);
  RXCIndex = Index;
}

Ref<IOBX> TebMedication::GetRXO_OBX() {
  Grow(OBXHolder, "OBX", OBXIndex);
  return As<IOBX>(OBXHolder.GetHL7Decoder().GetSegment(OBXIndex));
}

void TebMedication::SetRXO_OBXIndex(int32_t Index) {
  Grow(OBXHolder, "OBX", Index);
  OBXIndex = Index;
}

void TebMedication::LoadText(THL7ComboBase& Holder, const std::string& Name, const std::string& Text) {
  // The holders keep segments of one kind only: a header-led text cannot be
  // taken as it stands, and a segment of another kind would answer the
  // wrong interface later.
  Holder.Clear();
  THL7Message& message = Holder.GetHL7Message();
  std::string_view rest(Text);
  while (!rest.empty()) {
    const size_t end = rest.find_first_of("\r\n");
    const std::string_view line = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    // The name is compared without regard to case. A CR LF pair yields an empty line between its
    // two characters, which the length test drops.
    if (line.size() < 3 || !SameText(line.substr(0, 3), Name)) continue;
    // The name must end here: for "RXR", the line "RXR|1" is taken and "RXRX|1" is not.
    if (line.size() > 3 && line[3] != '|') continue;
    message.SetSegmentText(message.AddSegment(Name), line);
  }
  // The segments were added to the message directly, so the decoder has to read it again before
  // its count and segments are used.
  Holder.GetHL7Decoder().ReadMessage();
}

void TebMedication::LoadOBXText(const std::string& Text) { LoadText(OBXHolder, "OBX", Text); }
void TebMedication::LoadRXCText(const std::string& Text) { LoadText(RXCHolder, "RXC", Text); }
void TebMedication::LoadRXRText(const std::string& Text) { LoadText(RXRHolder, "RXR", Text); }

void TebMedication::Assign(const Ref<IMESSAGE_RXO>& Source) {
  // Assigning an order to itself must stop here, because the clear below would empty the source
  // before it was copied. A null source leaves the order unchanged.
  if (!Source || dynamic_cast<TebMedication*>(Source.get()) == this) return;
  Clear();
  CopyORC(Source->GetRXO_ORC(), ORC);
  CopyRXO(Source->GetRXO(), RXO);
  for (int32_t i = 0, n = Source->GetRXRCount(); i < n; ++i) {
    // This order's list is grown before the copy so that there is a segment to copy into. The
    // source's cursor moves too: after three routes both stand at 2.
    SetRXRIndex(i);
    Source->SetRXRIndex(i);
    CopyRXR(Source->GetRXR(), GetRXR());
  }
  for (int32_t i = 0, n = Source->GetRXCCount(); i < n; ++i) {
    SetRXCIndex(i);
    Source->SetRXCIndex(i);
    CopyRXC(Source->GetRXC(), GetRXC());
  }
  for (int32_t i = 0, n = Source->GetRXO_OBXCount(); i < n; ++i) {
    SetRXO_OBXIndex(i);
    Source->SetRXO_OBXIndex(i);
    CopyOBX(Source->GetRXO_OBX(), GetRXO_OBX());
  }
}

void TebMedication::WriteTo(THL7Translator& Translator) {
  Ref<IInterface> made;
  Translator.AddSegmentFrom("ORC", Ref<IInterface>(ORC), made);
  Translator.AddSegmentFrom("RXO", Ref<IInterface>(RXO), made);
  // The count is read before any segment is, so an empty list writes nothing instead of gaining an
  // empty segment.
  for (int32_t i = 0, n = GetRXRCount(); i < n; ++i) {
    SetRXRIndex(i);
    Translator.AddSegmentFrom("RXR", Ref<IInterface>(GetRXR()), made);
  }
  for (int32_t i = 0, n = GetRXCCount(); i < n; ++i) {
    SetRXCIndex(i);
    Translator.AddSegmentFrom("RXC", Ref<IInterface>(GetRXC()), made);
  }
  for (int32_t i = 0, n = GetRXO_OBXCount(); i < n; ++i) {
    SetRXO_OBXIndex(i);
    Translator.AddSegmentFrom("OBX", Ref<IInterface>(GetRXO_OBX()), made);
  }
}

// ---- TebMedications ----

size_t TebMedications::Checked(int32_t Index) const {
  if (Index < 0 || static_cast<size_t>(Index) >= items_.size())
    throw std::out_of_range("List index out of bounds (" + std::to_string(Index) + ")");
  return static_cast<size_t>(Index);
}

Ref<IebMedication> TebMedications::Items(int32_t Index) { return items_[Checked(Index)]; }

int32_t TebMedications::Add(Ref<IebMedication>& Medication) {
  Medication = MakeRef<TebMedication>();
  items_.push_back(Medication);
  return Count() - 1;
}

// A null source still adds an order, an empty one, since the assignment then does nothing.
void TebMedications::AddFromOrder(const Ref<IMESSAGE_RXO>& Source) {
  Ref<IebMedication> made = MakeRef<TebMedication>();
  made->Assign(Source);
  items_.push_back(made);
}

// The orders after the deleted one move down by one, so indexes held by a caller have to be
// adjusted.
void TebMedications::Delete(int32_t Index) { items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(Checked(Index))); }

void TebMedications::WriteTo(THL7Translator& Translator) {
  for (const Ref<IebMedication>& m : items_) m->WriteTo(Translator);
}

namespace {

// The editing model's medication orders are this list.
const bool installed = [] {
  SetMedicationsMaker([] { return Ref<IQvMedications>(MakeRef<TebMedications>()); });
  return true;
}();

}  // namespace

}  // namespace qv
