/*
 * Checks dotted IPv4 text by rewriting it as twelve characters and testing those. IPToPadded
 * checks length, dots and field sizes; CheckPadded then checks digits and ranges. Neither is
 * enough alone, since "1a.2.3.4" pads without an error. ValidateIPAddress runs both in that order,
 * and IsValidIPAddress turns a failure into false.
 */
#include "config/ip_addr_utils.h"

#include <algorithm>
#include <stdexcept>

#include "platform/sys_exceptions.h"
#include "util/string_utils.h"

namespace qv {

std::string GetToken(std::string_view text, int n, char separator) {
  std::string_view rest = text;
  std::string_view field;
  for (int i = 0; i < n; ++i) {
    // A text used up early gives an empty field: "10.0.12." has no fourth one, and IPToPadded
    // refuses it.
    if (rest.empty()) return {};
    const size_t sep = rest.find(separator);
    field = rest.substr(0, sep);
    rest = sep == std::string_view::npos ? std::string_view() : rest.substr(sep + 1);
  }
  return std::string(field);
}

int CountChar(std::string_view text, char c) { return static_cast<int>(std::count(text.begin(), text.end(), c)); }

std::string StripCharSet(std::string_view text, std::string_view set) { return StripChars(text, set); }

std::string IPToPadded(const std::string& address) {
  Assert(address.size() <= 15, "Illegal length for IPString![" + address + "(" + std::to_string(address.size()) + ")]");
  Assert(CountChar(address, '.') == 3, "Must include exactly 3 dots! [" + address + "]");
  std::string padded;
  for (int i = 1; i <= 4; ++i) {
    const std::string field = GetToken(address, i, '.');
    if (field.empty() || field.size() > 3)
      throw std::runtime_error("IPAddress must include 4 pieces of length 1..3. IPAddressString[" + address + "]");
    // A single "0" passes; "00" and "01" do not.
    if (field.size() > 1 && field[0] == '0')
      throw std::runtime_error("Leading zero not allowed. IPAddressString[" + address + "]");
    padded += PadLeftZeros(field, 3);
  }
  return StripCharSet(padded, ".");
}

void CheckPadded(const std::string& padded, const std::string& address) {
  Assert(padded.size() == 12,
         "Illegal length for IPString![" + address + " (Length:" + std::to_string(padded.size()) + ") ]");
  for (size_t i = 0; i < 4; ++i) {
    int value = 0;
    for (char c : padded.substr(i * 3, 3)) {
      if (c < '0' || c > '9')
        throw std::runtime_error("IP Address contains illegal symbols. IPAddressString[" + address + "]");
      // "255" builds up as 2, 25, 255 and passes; "256" fails the test below.
      value = value * 10 + (c - '0');
    }
    if (value > 255) throw std::runtime_error("Triplets must be of range 0..255  IPAddressString[" + address + "]");
  }
}

void ValidateIPAddress(const std::string& address) { CheckPadded(IPToPadded(address), address); }

bool IsValidIPAddress(const std::string& address) {
  try {
    ValidateIPAddress(address);
    return true;
  } catch (...) {
    return false;
  }
}

}  // namespace qv
