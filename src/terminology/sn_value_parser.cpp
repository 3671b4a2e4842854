/*
 * Reads the typed text one character at a time and sorts each into its part: 1:128 gives the
 * number 1, the separator and the number 128.
 */
#include "terminology/sn_value_parser.h"

#include <stdexcept>

namespace qv {

void ParseSNValue(const Ref<IHL7SN>& SN) {
  std::string comparator, num1, separator, num2;
  for (char c : SN->GetComparator()) {
    if (c == '+' || c == '-' || c == ':') {
      if (!separator.empty()) throw std::runtime_error("Double separator in SN value");
      separator = c;
    } else if ((c >= '0' && c <= '9') || c == '.') {
      (separator.empty() ? num1 : num2) += c;
    } else if (c == '<' || c == '=' || c == '>') {
      comparator += c;
    }
  }
  // Written only after the whole text was read without an error.
  SN->SetComparator(comparator);
  SN->SetNum1(num1);
  SN->SetNum2(num2);
  SN->SetSeparator(separator);
}

}  // namespace qv
