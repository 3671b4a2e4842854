// The hand-written part of the copy routines' surface: helpers that are no
// copy routine of one interface, and the template behind HL7Assign of the
// segment classes. The routines themselves are declared in hl7/hl7_copy.h,
// which is written from the data-type and segment tables.
#pragma once

#include <string_view>

#include "hl7/hl7_datatypes.h"

namespace qv {

// Sets the three components to empty text; an unassigned HD is an
// assertion failure.
void ClearHD(const Ref<IHL7HD>& HD);
// Asks Dest for IHL7HD (raising EIntfCastError when it has none), then
// runs CopyHD.
void CopyHDToInterface(const Ref<IHL7HD>& Source, const Ref<IInterface>& Dest);
// The same as CopyStringList.
void CopyStringListA(const Ref<IHL7StringList>& Source, const Ref<IHL7StringList>& Dest);

namespace detail {
// A free-standing copy of every component of Source.
Ref<IHL7CX> DetachedCopyOfCX(const Ref<IHL7CX>& Source);
}  // namespace detail

// What HL7Assign of a segment object does: asks Source for the segment's
// interface and copies it in. A missing Source does nothing for the segments
// the table does not mark strict and raises "Source should support
// <interface>" for the others; a Source without the interface raises "No
// <interface> interface" or "Source should support <interface>" likewise.
// Nothing is copied then. The traits of each segment are generated.
template <class I>
struct THL7SegmentTraits;

void RaiseUnsuitableSegmentSource(std::string_view InterfaceName, bool Strict);

template <class I>
void HL7AssignSegment(const Ref<IInterface>& Source, const Ref<I>& Dest) {
  using Traits = THL7SegmentTraits<I>;
  if (!Source) {
    if (Traits::Strict) RaiseUnsuitableSegmentSource(Traits::Name, true);
    return;
  }
  Ref<I> typed = Supports<I>(Source);
  if (!typed) RaiseUnsuitableSegmentSource(Traits::Name, Traits::Strict);
  Traits::Copy(typed, Dest);
}

}  // namespace qv
