// Mail to the administrator through the outbound mail queue.
#pragma once

#include <string>

namespace qv {

// Queues the body (and the attachment text, when given) under the subject
// followed by a blank and the program's path, or "Admin Message: " and the
// path without a subject. An attachment over 2047999 characters drops the
// message, which the queue logs. Empty when queued, else why not.
std::string SendAdminMessage(const std::string& body, const std::string& attachment, const std::string& subject);

}  // namespace qv
