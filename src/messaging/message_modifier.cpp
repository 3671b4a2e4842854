/*
 * Holds the process-wide modifier factory behind one mutex, which both the setter and the getter
 * take.
 */
#include "messaging/message_modifier.h"

#include <mutex>

#include "util/exception_factory.h"
#include "util/exceptions.h"

namespace qv {
namespace {

std::mutex& FactoryLock() {
  static std::mutex m;
  return m;
}

Ref<IMessageModifierFactory>& Installed() {
  static Ref<IMessageModifierFactory> factory;
  return factory;
}

}  // namespace

Ref<IMessageModifierFactory> SetMessageModifierFactory(Ref<IMessageModifierFactory> factory) {
  std::lock_guard<std::mutex> g(FactoryLock());
  // The swap leaves the old factory in the parameter, which is then returned.
  std::swap(Installed(), factory);
  return factory;
}

Ref<IMessageModifierFactory> GetMessageModifierFactory() {
  Ref<IMessageModifierFactory> factory;
  {
    std::lock_guard<std::mutex> g(FactoryLock());
    // The copy keeps the factory alive for the caller even if another thread replaces it.
    factory = Installed();
  }
  if (!factory) ExceptionFactory().RaiseError<EHL7ConfigError>(nullptr, "Message modifier factory is nil");
  return factory;
}

}  // namespace qv
