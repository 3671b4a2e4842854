// The registry of classes by name that stands in for the platform's: filled
// at static initialisation, looked up without regard to case, order of
// registration kept.
#pragma once

#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/interfaced.h"

namespace qv {

using TClassFactory = std::function<TObject*()>;

struct TClassEntry {
  std::string name;
  TClassFactory create;
};

// Registers a class; a second registration of the same name (any case) is
// ignored, so the first one wins.
void RegisterClass(std::string_view name, TClassFactory create);
// The entry of that name (any case), or null.
const TClassEntry* FindClass(std::string_view name);
// A new instance of the named class, or null when the name is unknown.
TObject* CreateObjectByClassName(std::string_view name);
// A name nobody registered: "Class <name> not found".
class EClassNotFound : public std::runtime_error {
 public:
  explicit EClassNotFound(std::string_view name) : std::runtime_error("Class " + std::string(name) + " not found") {}
};
// As CreateObjectByClassName, but an unknown name raises EClassNotFound.
TObject* CreateRegisteredObject(std::string_view name);
// Every registered name, in registration order.
std::vector<std::string> RegisteredClassNames();

// Registers T under a name at static initialisation:
//   static const TClassRegistration<THL7PID> reg("THL7PID");
template <class T>
struct TClassRegistration {
  explicit TClassRegistration(std::string_view name) {
    RegisterClass(name, [] { return static_cast<TObject*>(new T()); });
  }
};

}  // namespace qv
