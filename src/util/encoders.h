// Small stateless encoders and checks shared by messaging, mail, signing and
// validation: checksum, Base64, MD5, RFC 822 date stamps, e-mail address
// syntax and host-name resolution.
#pragma once

#include <cstdint>
#include <ctime>
#include <istream>
#include <string>
#include <string_view>

namespace qv {

// Table-driven 16-bit checksum; see the .cpp for why it matches no
// published variant. Stored check characters depend on it bit for bit.
uint16_t Crc16String(std::string_view Text, uint16_t Initial);

// Standard alphabet, "=" padding, no line breaks.
std::string Base64Encode(std::string_view Bytes);
// Skips every character outside the alphabet; a lone final character is
// dropped. Never fails.
std::string Base64Decode(std::string_view Text);
// Base64 as HL7 carries it: the alphabet, line breaks and blanks, padding
// only at the end. Anything else is damage, not data to skip.
bool IsBase64Text(std::string_view Text);
// The whole stream from its start; Stream must be given (std::logic_error).
std::string Base64EncodeStream(std::istream* Stream);

// MD5 as 32 lower-case hexadecimal digits.
std::string MD5Hex(std::string_view Text);

// "ddd, dd mmm yyyy hh:nn:ss +hhmm" for the current local time.
std::string RFC822Now();
// The same for a given instant.
std::string RFC822DateTime(std::time_t When);

bool IsValidEmailAddress(std::string_view S);

// The dotted IPv4 address of a host; std::runtime_error when it cannot be
// resolved.
std::string ResolveHost(const std::string& HostName);

// A new random (version 4) GUID, "XXXXXXXX-XXXX-4XXX-YXXX-XXXXXXXXXXXX" in
// upper case (36 characters, no braces or blanks), from the kernel's random
// bytes. The one definition for every library: message and file names use it.
std::string NewGuidText();

}  // namespace qv
