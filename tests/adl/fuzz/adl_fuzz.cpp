// Scan, parse and write back whatever the fuzzer makes up: every failure must
// be an exception, never a crash, a hang or unbounded memory.
#include <cstdint>
#include <string>

#include "adl/fuzz/adl_fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qv::fuzz::RunADLInput(std::string(reinterpret_cast<const char*>(data), size));
  return 0;
}
