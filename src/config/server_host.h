// What a server entry's HOSTNAME may hold, checked where an entry is
// edited (the setup wizard) and where it is saved and used (the messaging
// client).
//
//   IsPlainHostName("10.0.0.1")              // true
//   IsPlainHostName("10.0.0.1@127.0.0.1")    // false: a user, then the host
#pragma once

#include <string>

namespace qv {

// The host as written without a leading "https://" or "http://".
std::string HostWithoutScheme(const std::string& host);

// The host name (after an optional "https://" or "http://") is a name or
// address alone, or an IPv6 literal in brackets: no "@", "/", ":", "\", "?",
// "#", "%", white space or control character, which would make the
// connection go to another host, user, port or path than the name reads.
bool IsPlainHostName(const std::string& host);

}  // namespace qv
