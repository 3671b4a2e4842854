// The text conversions of the light XML document: entity escaping and
// decoding, UTF-8, Base64 for binary values, the XML date-time text and the
// number texts of the typed values. Values are kept escaped in the tree and
// converted on access. An empty input gives an empty output everywhere.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "util/date_time.h"
#include "util/encoders.h"

namespace qv {

// "&" "<" ">" '"' "'" as entities, the control bytes 1-8, 11 and 14-31 as
// "&#n;"; tab, line breaks, form feed and bytes from 127 up unchanged (so a
// UTF-8 sequence is never touched). A NUL byte ends the text.
std::string XMLEscape(std::string_view S);
// The five entities and decimal ("&#n;") or hexadecimal ("&#xh;")
// references. A reference to a character from 128 up gives its UTF-8 form;
// below 128 the byte itself.
// Never fails: an "&" that starts nothing known is dropped before "a", "g",
// "l" or "q" and kept otherwise.
std::string XMLUnescape(std::string_view S);

// ISO 8859-1 codecs for 8-bit peers. The document itself keeps UTF-8 as it
// is and never calls them: a character beyond Latin-1 becomes "?".
std::string UTF8ToAnsi(std::string_view S);
std::string AnsiToUTF8(std::string_view S);
// UTF-8 to UTF-16 and back; characters beyond the 16-bit range become (and
// come from) surrogate pairs. Malformed UTF-8 raises "UTF decode failed : "
// with the reason.
std::u16string UTF8ToWide(std::string_view S);
std::string WideToUTF8(std::u16string_view W);

// Base64Encode (util/encoders.h) writes the values. The decoded length of a
// text: "bad base64 length" when its length is not a multiple of 4.
size_t Base64DecodedLength(std::string_view S);
// Decodes into Out, which must have exactly Base64DecodedLength(S) bytes of
// room ("base64 decode length mismatch"); bytes outside the alphabet count as 0.
void Base64Decode(std::string_view S, char* Out, size_t Room);
// Without the characters below 32 (line breaks and tabs; blanks stay).
std::string StripControlChars(std::string_view S);

namespace xml {
// The reader's trim: tab, line feed, carriage return and blank at the start
// go, trailing ones stay. (qv::TrimLeadingBlanks removes blanks only.)
std::string TrimLeadingBlanks(std::string_view S);
}  // namespace xml

// "yyyy-mm-dd" for a value without time of day; otherwise
// "yyyy-mm-ddThh:nn:ss.zzzZ": the value as it is held, with "Z", whatever
// the computer's zone.
std::string XMLDateTimeToStr(TDateTime Value);
// The value the text names: a "+hh:mm" or "-hh:mm" zone is taken off, "Z"
// takes nothing off; EConvertError "XML DateTime conversion error (text)".
// The computer's zone plays no part either way.
TDateTime XMLStrToDateTime(std::string_view S);

// The number texts of the typed values, independent of the locale: decimal
// or "$"/"0x" hexadecimal integers, "." as the decimal separator.
// EConvertError "'text' is not a valid integer value" / "... floating point value".
int32_t XMLStrToInt(std::string_view S);
int64_t XMLStrToInt64(std::string_view S);
double XMLStrToFloat(std::string_view S);
// Fifteen significant digits, the shortest form ("1.5", "1E20"), with "."
// whatever the locale.
std::string XMLFloatToStr(double V);

}  // namespace qv
