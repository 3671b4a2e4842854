#include "config/server_host.h"

#include <cctype>
#include <string_view>

#include "platform/text_case.h"

namespace qv {

std::string HostWithoutScheme(const std::string& host) {
  for (std::string_view scheme : {"https://", "http://"})
    if (host.size() > scheme.size() && SameText(std::string_view(host).substr(0, scheme.size()), scheme))
      return host.substr(scheme.size());
  return host;
}

bool IsPlainHostName(const std::string& host) {
  const std::string bare = HostWithoutScheme(host);
  if (!bare.empty() && bare.front() == '[') {
    // An IPv6 literal, and nothing after it.
    if (bare.size() < 3 || bare.back() != ']') return false;
    for (char c : std::string_view(bare).substr(1, bare.size() - 2))
      if (!std::isxdigit(static_cast<unsigned char>(c)) && c != ':' && c != '.') return false;
    return true;
  }
  // Each of these would make the URL or the connection name another host,
  // a user, a port or a path than the name reads.
  for (char c : bare)
    if (std::string_view("@/:\\?#%").find(c) != std::string_view::npos || static_cast<unsigned char>(c) <= ' ' ||
        c == 0x7f)
      return false;
  return true;
}

}  // namespace qv
