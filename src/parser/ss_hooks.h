// Whether an object's class overrides a virtual hook, for compilers without
// GCC's bound member function extension: the function the object's virtual
// table holds for the hook. Null where it cannot be told (callers then take
// the hook as overridden).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace qv {

template <class T, class F>
const void* SSResolvedHook(const T* object, F hook) {
#if defined(__clang__) && defined(__x86_64__)
  // The x86-64 C++ ABI: a pointer to a virtual member function holds one
  // plus the byte offset of its slot, and the adjustment to the object part
  // whose table holds it.
  struct TRep {
    uintptr_t ptr;
    ptrdiff_t adj;
  };
  static_assert(sizeof(F) == sizeof(TRep));
  TRep r;
  std::memcpy(&r, &hook, sizeof r);
  if (!(r.ptr & 1)) return reinterpret_cast<const void*>(r.ptr);
  const char* self = reinterpret_cast<const char*>(object) + r.adj;
  const char* table;
  std::memcpy(&table, self, sizeof table);
  const void* f;
  std::memcpy(&f, table + (r.ptr - 1), sizeof f);
  return f;
#else
  (void)object;
  (void)hook;
  return nullptr;
#endif
}

// True when both resolve to the same known function.
template <class T, class U, class F>
bool SSSameHook(const T* object, const U* base, F hook) {
  const void* a = SSResolvedHook(object, hook);
  return a && a == SSResolvedHook(static_cast<const T*>(base), hook);
}

}  // namespace qv
