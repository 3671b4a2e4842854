// A system library that a program calls but does not link: the program holds
// one small entry per function of the library, and the first call of any of
// them opens the library and binds them all (cmake/QvOnDemand.cmake makes the
// entries). The loader then maps it, and what it pulls in, only for the
// program's runs that use it.
#pragma once

#include <mutex>

struct TQvOnDemandLibrary {
  const char* soname;
  // The functions' names one after another, each ended by a zero byte, in
  // the order of `slots` (one string: no relocation at start).
  const char* names;
  void** slots;
  unsigned count;
  std::once_flag* once;
};

// The address of function `index`, the library opened and bound on the
// first call. A library or function that cannot be found ends the program
// with the loader's reason: it is as needed as a linked one.
extern "C" __attribute__((visibility("hidden"))) void* qv_on_demand_resolve(const TQvOnDemandLibrary* library, unsigned index) noexcept;
