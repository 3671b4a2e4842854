// Opening a system library on first use rather than linking it. Every
// program carries qv_util, and loading a large library with its own
// dependencies (libcurl's network stack, OpenSSL) cost each of them
// milliseconds at start although few ever call it.
#pragma once

#include <dlfcn.h>

namespace qv {

// The library of that run-time name (e.g. "libcurl.so.4"), or null when it
// cannot be opened. It stays loaded for the life of the process.
inline void* OpenLazyLibrary(const char* soname) { return dlopen(soname, RTLD_NOW | RTLD_LOCAL); }

// Points `function` at the library's function of that name; false when the
// library has none.
template <class F>
bool BindLazyFunction(void* library, const char* name, F& function) {
  function = reinterpret_cast<F>(dlsym(library, name));
  return function != nullptr;
}

}  // namespace qv
