// Values out of a query-string style text: "a=1&b=x%20y".
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qv {

// %XX escapes and "+" as a blank; a malformed escape raises EConvertError.
std::string UrlDecode(std::string_view text);
// Splits at "&" (not inside double quotes) into name=value items, each
// URL-decoded; with stripQuotes the double quotes around an item or its
// value are removed.
void ParseNameValueList(std::string_view text, std::vector<std::string>& list, bool stripQuotes);
// The value of the name (found without regard to case) decoded once more;
// the default, and false, when the name is absent.
bool GetListValue(std::string_view text, std::string_view name, const std::string& def, std::string& value,
                  bool stripQuotes);

}  // namespace qv
