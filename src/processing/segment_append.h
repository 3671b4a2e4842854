// Appending typed segments to a translator, as the conversions write their
// messages.
#pragma once

#include <string>

#include "hl7/hl7_object.h"
#include "hl7/hl7_values.h"

namespace qv {

// A new segment of that name, with a header's defaults for MSH, FHS and BHS.
template <class I>
Ref<I> AppendSegment(THL7Translator& Translator, const std::string& Name) {
  return As<I>(Translator.GetSegment(Translator.AddSegment(Name)));
}

// A new segment of that name holding a copy of Source.
template <class I>
Ref<I> AppendSegmentCopy(THL7Translator& Translator, const std::string& Name, const Ref<IInterface>& Source) {
  Ref<IInterface> made;
  Translator.AddSegmentFrom(Name, Source, made);
  return As<I>(made);
}

inline Ref<IHL7CE> MakeCE(const std::string& Identifier, const std::string& Text, const std::string& System) {
  return MakeRef<TDefaultCE>(Identifier, Text, System);
}

}  // namespace qv
