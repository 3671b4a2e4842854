// The general exceptions every layer raises: the silent abort that ends the
// current action without a message, and the failed internal consistency check.
#pragma once

#include <source_location>
#include <stdexcept>
#include <string>
#include <string_view>

namespace qv {

// Ends the current action quietly: handlers that show errors pass it by.
class EAbort : public std::runtime_error {
 public:
  EAbort() : std::runtime_error("Operation aborted") {}
};

// A broken internal consistency check. The text names the source file and
// line of the check, as "text (file, line n)".
class EAssertionFailed : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

// An object of another class than a checked cast asked for: "Invalid class typecast".
class EInvalidCast : public std::runtime_error {
 public:
  EInvalidCast() : std::runtime_error("Invalid class typecast") {}
};

// Raises EAssertionFailed with the text and the caller's location when the
// condition does not hold; never aborts the process.
void Assert(bool condition, std::string_view text = "Assertion failure",
            std::source_location where = std::source_location::current());

}  // namespace qv
