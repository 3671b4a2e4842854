// Strict dotted IPv4 text: four numbers 0 to 255, three dots, no leading
// zeros and nothing else. E-mail routing tells address literals from host
// names with it.
#pragma once

#include <string>
#include <string_view>

namespace qv {

// Field n (from 1) of the text split at the separator; empty when there are
// fewer fields. Adjacent separators enclose an empty field.
std::string GetToken(std::string_view text, int n, char separator);
int CountChar(std::string_view text, char c);
std::string StripCharSet(std::string_view text, std::string_view set);
// "10.0.12.255" gives "010000012255". A wrong length or dot count is an
// assertion failure; a wrong field a std::runtime_error.
std::string IPToPadded(const std::string& address);
void CheckPadded(const std::string& padded, const std::string& address);
void ValidateIPAddress(const std::string& address);
// False instead of any error.
bool IsValidIPAddress(const std::string& address);

}  // namespace qv
