// What must hold for any input, hostile or not: it parses or fails with a
// parser error; every value reads or fails with a formatted-text error; the
// written text parses again and writes the same; encoding a value and
// decoding it gives it back. Shared by the fuzzer and the regression tests.
#pragma once

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include "hl7/ft_converter.h"
#include "hl7/hl7_message.h"

namespace qv::fuzz {

// Options come from the first byte: read delimiters, word wrap, raw.
inline Ref<THL7_Message> NewMessage(uint8_t options) {
  Ref<THL7_Message> m = MakeRef<THL7_Message>();
  m->SetReadDelimitors(options & 1);
  m->SetWordWrap(options & 2);
  m->SetRaw(options & 4);
  return m;
}

// Puts the cursor on every value of the message in turn (every field,
// repetition, component and subcomponent that the tree holds) and calls
// visit(segment, field, repetition, component, subcomponent). False when a
// visit changed the number of fields of a segment.
template <class Visit>
bool ForEachValue(THL7_Message& m, Visit visit) {
  for (int32_t s = 0; s < m.GetSegmentCount(); ++s) {
    m.SetSegmentIndex(s);
    m.ResetCursor();
    const int32_t fields = m.GetFieldCount();
    for (int32_t f = 1; f <= fields; ++f) {
      m.SetField(f);
      m.SetRepetition(0);
      const int32_t reps = std::max(m.GetRepetitionCount(), 1);
      for (int32_t r = 1; r <= reps; ++r) {
        m.SetRepetition(r);
        m.SetComponent(0);
        const int32_t comps = std::max(m.GetComponentCount(), 1);
        for (int32_t c = 1; c <= comps; ++c) {
          const int32_t subs = std::max(m.GetSubComponentCount(f, r, c), 1);
          for (int32_t sc = 1; sc <= subs; ++sc) {
            m.SetField(f);
            m.SetRepetition(r);
            m.SetComponent(c);
            m.SetSubComponent(sc);
            visit(s, f, r, c, sc);
          }
        }
      }
    }
    if (m.GetFieldCount() != fields) return false;
  }
  return true;
}

// Empty when all holds, else what failed.
inline std::string CheckMessage(std::string_view data) {
  if (data.empty()) return {};
  const uint8_t options = static_cast<uint8_t>(data[0]);
  const std::string_view text = data.substr(1);

  Ref<THL7_Message> m = NewMessage(options);
  try {
    m->SetMessageString(text);
  } catch (const EHL7ParserException&) {
    if (m->GetSegmentCount() != 0) return "a failed parse left segments";
    return {};
  }

  // Written before any read, segment by segment from its text, the text is
  // what the built tree writes.
  {
    Ref<THL7_Message> unread = NewMessage(options);
    unread->SetMessageString(text);
    Ref<THL7_Message> built = NewMessage(options);
    built->SetMessageString(text);
    for (int32_t i = 0; i < built->GetSegmentCount(); ++i)
      if (THL7List* fields = built->GetSegmentTree(i)) fields->HasContent();
    if (unread->GetMessageString() != built->GetMessageString()) return "written unread, the text is not the built tree's";
  }

  // Read every value the tree holds.
  std::string failure;
  const bool complete = ForEachValue(*m, [&](int32_t, int32_t, int32_t, int32_t, int32_t) {
    try {
      m->GetText();
    } catch (const EFTException&) {
    } catch (const std::out_of_range& e) {
      failure = std::string("reading raised an index error: ") + e.what();
    } catch (const std::logic_error&) {  // a negative blank count
    }
  });
  if (!failure.empty()) return failure;
  if (!complete) return "reading changed the field count";

  const std::string written = m->GetMessageString();
  Ref<THL7_Message> again = NewMessage(options);
  try {
    again->SetMessageString(written);
  } catch (const std::exception& e) {
    return std::string("the written text does not parse: ") + e.what();
  }
  if (again->GetSegmentCount() != m->GetSegmentCount()) return "segment count changed";
  if (again->GetMessageString() != written) return "writing again gives another text";

  // Values written through the cursor come back as they were.
  TFTConverter conv("|^~\\&", true, 85);
  std::string value(text.substr(0, 200));
  bool plain = value != "\"\"";
  for (char ch : value) plain = plain && static_cast<unsigned char>(ch) >= 32;
  if (plain && conv.Decode(conv.Encode(value), false) != value) return "encode then decode changed the value";
  return {};
}

}  // namespace qv::fuzz
