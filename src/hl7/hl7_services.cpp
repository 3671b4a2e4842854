/*
 * Keeps three process-wide hook slots that the rest of the program fills and calls through free
 * functions. Setters swap a slot under one shared mutex; callers copy the slot under that mutex,
 * then run the copy unlocked or fall back when it is empty.
 */
#include "hl7/hl7_services.h"

#include <mutex>

#include "hl7/hl7_values.h"

namespace qv {

namespace {

// Hooks are installed at start and read on every use; the lock keeps a
// replacement from racing a call.
std::mutex& HookLock() {
  // Built on first use, so calls made during static initialisation also work.
  static std::mutex lock;
  return lock;
}

THL7LogHook& LogHook() {
  static THL7LogHook hook;
  return hook;
}

THL7HomeDesignators& HomeHooks() {
  static THL7HomeDesignators hooks;
  return hooks;
}

THL7EditingDefaults& EditingHooks() {
  static THL7EditingDefaults hooks;
  return hooks;
}

template <class T>
T Replace(T& slot, T value) {
  // After the swap, value holds the previous hook, which the caller receives and destroys outside
  // the lock.
  std::lock_guard<std::mutex> g(HookLock());
  std::swap(slot, value);
  return value;
}

template <class T>
T Read(const T& slot) {
  // Copying lets a hook log or replace hooks without deadlocking on this non-recursive mutex; a
  // call already under way finishes on the old hook.
  std::lock_guard<std::mutex> g(HookLock());
  return slot;
}

}  // namespace

THL7LogHook SetHL7LogHook(THL7LogHook Hook) { return Replace(LogHook(), std::move(Hook)); }

void HL7Log(int Level, std::string_view Category, std::string_view Text) {
  if (auto hook = Read(LogHook())) hook(Level, Category, Text);
}

THL7HomeDesignators SetHL7HomeDesignators(THL7HomeDesignators Hooks) { return Replace(HomeHooks(), std::move(Hooks)); }

Ref<IHL7HD> GetHomeAuthorityHD() {
  auto hook = Read(HomeHooks()).Authority;
  return hook ? hook() : GetNullHD();
}

Ref<IHL7HD> GetHomeFacilityHD() {
  auto hook = Read(HomeHooks()).Facility;
  return hook ? hook() : GetNullHD();
}

THL7EditingDefaults SetHL7EditingDefaults(THL7EditingDefaults Hooks) { return Replace(EditingHooks(), std::move(Hooks)); }

std::string EditingDefaultAreaCode() {
  // The fallback covers only an unset hook; an empty string from an installed one is returned
  // unchanged.
  auto hook = Read(EditingHooks()).AreaCode;
  return hook ? hook() : "07";
}

std::string EditingDefaultCountryCode() {
  auto hook = Read(EditingHooks()).CountryCode;
  return hook ? hook() : "61";
}

}  // namespace qv
