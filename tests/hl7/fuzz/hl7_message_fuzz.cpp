// Parse, read, write and parse again whatever the fuzzer makes up.
#include <cstdio>
#include <cstdlib>

#include "hl7/fuzz/message_roundtrip.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string failure = qv::fuzz::CheckMessage(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!failure.empty()) {
    std::fprintf(stderr, "%s\n", failure.c_str());
    std::abort();
  }
  return 0;
}
