#include "util/exceptions.h"

#include <cxxabi.h>

#include <cstdlib>
#include <typeinfo>

namespace qv {

namespace detail {
std::string DemangledClassName(const std::type_info& type) {
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                              std::free);
  std::string full = status == 0 && name ? name.get() : type.name();
  auto angle = full.find('<');
  auto colon = full.rfind("::", angle == std::string::npos ? std::string::npos : angle);
  return colon == std::string::npos ? full : full.substr(colon + 2);
}
}  // namespace detail

std::string ExceptionClassName(const std::exception& e) { return detail::DemangledClassName(typeid(e)); }

}  // namespace qv
