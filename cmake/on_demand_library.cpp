/*
 * Opens a library with dlopen on the first call that needs it and fills the caller's slots, one
 * pointer per name. The once flag makes racing first calls wait for a single binding. Later calls
 * only load their slot, and a null one ends the program.
 */
#include "on_demand_library.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

[[noreturn]] void Fail(const char* soname, const char* what, const char* name = "") {
  std::fprintf(stderr, "%s: %s%s\n", soname, what, name);
  std::fflush(stderr);
  std::abort();
}

void Bind(const TQvOnDemandLibrary* library) {
  // RTLD_NOW brings a library's unresolved functions to light here, not in some later call.
  void* handle = dlopen(library->soname, RTLD_NOW | RTLD_LOCAL);
  if (!handle) Fail(library->soname, dlerror());
  const char* name = library->names;
  for (unsigned i = 0; i < library->count; ++i) {
    // A function the run-time library lacks stays unbound; only calling it fails.
    __atomic_store_n(&library->slots[i], dlsym(handle, name), __ATOMIC_RELEASE);
    name += std::strlen(name) + 1;
  }
}

}  // namespace

extern "C" void* qv_on_demand_resolve(const TQvOnDemandLibrary* library, unsigned index) noexcept {
  std::call_once(*library->once, Bind, library);
  void* function = __atomic_load_n(&library->slots[index], __ATOMIC_ACQUIRE);
  if (!function) {
    const char* name = library->names;
    // The names can be reached only in sequence, hence the walk.
    for (unsigned i = 0; i < index; ++i) name += std::strlen(name) + 1;
    Fail(library->soname, "no function ", name);
  }
  return function;
}
