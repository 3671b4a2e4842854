// The rights-changed notice (message 2026): the registrar records the rights
// and the security-aware controls re-test themselves. Listeners are called on
// the calling thread (the GUI thread for the login services).
#pragma once

#include <cstdint>
#include <functional>

namespace qv {

using TSecurityListener = std::function<void(int32_t rights)>;
// An id for RemoveSecurityListener.
int AddSecurityListener(TSecurityListener listener);
void RemoveSecurityListener(int id);
// Registrar().BroadcastSecurity(2026, rights, 0), then every listener.
void BroadcastUserSecurity(int32_t rights);

}  // namespace qv
