// A forward-only JSON writer. Nested values are written by child encoders
// that share their parent's buffer and keep their own separator state, so a
// routine writing one value needs no idea where in the document it stands.
// It does not check that the document is well formed.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "util/string_buffer.h"

namespace qv {

class TJSONEncoder : public TObject {
 public:
  // Without a parent the encoder has its own buffer; with one it shares the
  // parent's, which must outlive it.
  explicit TJSONEncoder(TJSONEncoder* Parent = nullptr);

  void Separate();
  void BeginObject();
  void EndObject();
  void BeginArray();
  void EndArray();
  // "name": for a value a child encoder writes next.
  void WriteName(std::string_view Name);
  // Marks the place between two elements written by child encoders. Whether
  // called before every element or before all but the first, the elements
  // come out separated once each: what children wrote here counts as written.
  void WriteSeparator();
  // An empty name writes the bare value (an array element).
  void WriteString(std::string_view Name, std::string_view Value);
  void WriteInteger(std::string_view Name, int64_t Value);
  // Always with "." and at most 15 significant digits; a value that is not
  // finite has no JSON form and is written as null.
  void WriteFloat(std::string_view Name, double Value);
  void WriteBoolean(std::string_view Name, bool Value);
  void WriteNull(std::string_view Name);
  // Starts this level again; empties the buffer only when it is its own.
  void Reset();

  const std::string& GetText() { return Buffer->GetText(); }
  TStringBuffer& GetBuffer() { return *Buffer; }

 private:
  void WriteQuoted(std::string_view Text);
  // Separate, then "name": unless the name is empty.
  void WriteKey(std::string_view Name);
  void WriteMember(std::string_view Name, std::string_view RawValue);

  std::unique_ptr<TStringBuffer> Own;
  TStringBuffer* Buffer;
  bool Shared;
  bool NeedComma = false;
  int32_t Opened = 0;  // buffer length where this level began
};

// The float-to-text form the writer uses: shortest of up to 15 significant
// digits, "." as the decimal point whatever the locale, exponent as "1E20".
std::string JSONFloatText(double Value);

}  // namespace qv
