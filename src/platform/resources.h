// Files compiled into the program (parse tables, unit definitions, embedded
// archetypes, images), found by type and name without regard to case.
// CMake's qv_add_resources() generates the registrations.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qv {

// The bytes of the resource, or nothing when there is none of that type and
// name. The bytes live for the whole process.
std::optional<std::string_view> FindResource(std::string_view type, std::string_view name);
// Names of every resource of a type, in registration order.
std::vector<std::string> ResourceNames(std::string_view type);

struct TResourceRegistration {
  TResourceRegistration(const char* type, const char* name, const char* begin, const char* end);
};

}  // namespace qv
