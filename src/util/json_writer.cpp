/*
 * Writes JSON text front to back into a string buffer that parent and child encoders share. The
 * writing methods put the separator and name down first, then the value, then set NeedComma, so a
 * comma is written when the next element comes. Each encoder has its own NeedComma and Opened; a
 * parent learns of a child's output through its own WriteName or WriteSeparator. Floats and quoted
 * strings get their JSON form here.
 */
#include "util/json_writer.h"

#include <charconv>
#include <cmath>

#include "util/utf8_text.h"

namespace qv {

namespace {
constexpr int32_t BufferSize = 256;
}

std::string JSONFloatText(double Value) {
  if (!std::isfinite(Value)) return "null";
  // Fifteen digits with sign, point and exponent need far less than 64 characters, so the
  // conversion cannot run out of room.
  char Buf[64];
  const auto Res = std::to_chars(Buf, Buf + sizeof Buf, Value, std::chars_format::general, 15);
  std::string S(Buf, Res.ptr);
  // to_chars writes "1e+20" / "1e-05"; the system has always written "1E20" / "1E-5".
  const size_t E = S.find('e');
  if (E != std::string::npos) {
    std::string Exp = S.substr(E + 1);
    const bool Negative = Exp[0] == '-';
    if (Exp[0] == '-' || Exp[0] == '+') Exp.erase(0, 1);
    // Strips leading zeros but keeps the last digit: for "1e-05" the exponent "05" becomes "5" and
    // the result "1E-5".
    Exp.erase(0, std::min(Exp.find_first_not_of('0'), Exp.size() - 1));
    S = S.substr(0, E) + "E" + (Negative ? "-" : "") + Exp;
  }
  // Negative zero would otherwise show its sign.
  if (S == "-0") S = "0";
  return S;
}

TJSONEncoder::TJSONEncoder(TJSONEncoder* Parent) : Shared(Parent != nullptr) {
  if (Parent) {
    Buffer = Parent->Buffer;
  } else {
    Own = std::make_unique<TStringBuffer>(BufferSize, BufferSize);
    Buffer = Own.get();
  }
  // A child starts with no comma due, so its first value follows directly on what the parent
  // wrote.
  Opened = Buffer->Length();
}

// Writing the comma before an element rather than after it keeps one from standing before a
// closing bracket.
void TJSONEncoder::Separate() {
  if (NeedComma) Buffer->Append(", ");
  NeedComma = false;
}

void TJSONEncoder::BeginObject() {
  Separate();
  Buffer->AppendChar('{');
  NeedComma = false;
  Opened = Buffer->Length();
}

void TJSONEncoder::EndObject() {
  Buffer->AppendChar('}');
  // The closed object now counts as a written element of the level around it.
  NeedComma = true;
}

void TJSONEncoder::BeginArray() {
  Separate();
  Buffer->AppendChar('[');
  NeedComma = false;
  Opened = Buffer->Length();
}

void TJSONEncoder::EndArray() {
  Buffer->AppendChar(']');
  NeedComma = true;
}

// Leaves NeedComma false, so callers must set it once the value is written.
void TJSONEncoder::WriteKey(std::string_view Name) {
  Separate();
  if (!Name.empty()) {
    WriteQuoted(Name);
    Buffer->AppendChar(':');
  }
}

void TJSONEncoder::WriteName(std::string_view Name) {
  WriteKey(Name);
  // The child's value does not touch this flag; it is set in advance for the member after it.
  NeedComma = true;
}

void TJSONEncoder::WriteSeparator() {
  // With children writing A and B in an array, a call before A finds nothing written and adds no
  // comma; the call before B does. If the call before A is left out, the grown buffer shows that A
  // is there.
  if (Buffer->Length() > Opened) NeedComma = true;
  Separate();
  NeedComma = true;
}

// RawValue goes in unescaped and must already be valid JSON.
void TJSONEncoder::WriteMember(std::string_view Name, std::string_view RawValue) {
  WriteKey(Name);
  Buffer->Append(RawValue);
  NeedComma = true;
}

void TJSONEncoder::WriteString(std::string_view Name, std::string_view Value) {
  WriteKey(Name);
  WriteQuoted(Value);
  NeedComma = true;
}

void TJSONEncoder::WriteInteger(std::string_view Name, int64_t Value) { WriteMember(Name, std::to_string(Value)); }

void TJSONEncoder::WriteFloat(std::string_view Name, double Value) { WriteMember(Name, JSONFloatText(Value)); }

void TJSONEncoder::WriteBoolean(std::string_view Name, bool Value) { WriteMember(Name, Value ? "true" : "false"); }

void TJSONEncoder::WriteNull(std::string_view Name) { WriteMember(Name, "null"); }

void TJSONEncoder::Reset() {
  NeedComma = false;
  if (!Shared) Buffer->Reset(BufferSize, BufferSize);
  // In a shared buffer the earlier text stays, and moving the mark keeps it from counting as an
  // element here.
  Opened = Buffer->Length();
}

void TJSONEncoder::WriteQuoted(std::string_view Text) {
  static const char Hex[] = "0123456789abcdef";
  Buffer->AppendChar('"');
  // JSON text is UTF-8: stray 8-bit bytes are read as Windows-1252.
  const bool Valid = IsValidUtf8(Text);
  // Has to outlive the view T, which may point into it.
  const std::string Converted = Valid ? std::string() : EnsureUtf8(Text);
  const std::string_view T = Valid ? Text : std::string_view(Converted);
  bool Plain = true;
  for (char C : T)
    if (static_cast<unsigned char>(C) < 32 || C == '"' || C == '\\') Plain = false;
  // Text that needs no escape is appended in one piece.
  if (Plain) {
    Buffer->Append(T);
  } else {
    for (char C : T) {
      switch (C) {
        case '\b': Buffer->Append("\\b"); break;
        case '\t': Buffer->Append("\\t"); break;
        case '\n': Buffer->Append("\\n"); break;
        case '\f': Buffer->Append("\\f"); break;
        case '\r': Buffer->Append("\\r"); break;
        case '"': Buffer->Append("\\\""); break;
        case '\\': Buffer->Append("\\\\"); break;
        default:
          if (static_cast<unsigned char>(C) < 32) {
            const char Esc[] = {'\\', 'u', '0', '0', Hex[(C >> 4) & 15], Hex[C & 15]};
            Buffer->Append(std::string_view(Esc, sizeof Esc));
          } else {
            Buffer->AppendChar(C);
          }
      }
    }
  }
  Buffer->AppendChar('"');
}

}  // namespace qv
