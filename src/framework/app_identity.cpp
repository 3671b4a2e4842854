#include "framework/app_identity.h"

#include <filesystem>

#include "framework/hl7_registrar_link.h"
#include "platform/app_paths.h"
#include "platform/text_case.h"

namespace qv {
namespace {

// The family's programs this build knows by name (upper case) and their
// short names. Kinds 1 to 11, 15 and 16 belong to programs outside this one.
struct TKnownProgram {
  std::string_view upperName;
  TApplicationKind kind;
  std::string_view shortName;
};
constexpr TKnownProgram kPrograms[] = {
    {"QVADLEDIT", akQvADLEdit, "QvADLEdit"},
};

}  // namespace

TApplicationKind ApplicationKindFromName(std::string_view name) {
  if (name.starts_with("ap")) name.remove_prefix(2);
  std::string upper = AsciiUpper(name);
  for (const auto& p : kPrograms)
    if (upper == p.upperName) return p.kind;
  return upper == "ANY" ? akAny : akUnknown;
}

TApplicationKind RunningApplicationKind() {
  return ApplicationKindFromName(AsciiUpper(std::filesystem::path(ProgramFileName()).stem().string()));
}

bool IsRunningApplication(TApplicationKind kind) { return kind == RunningApplicationKind(); }

TApplicationKind ApplicationKindFromRegistrar() {
  return ApplicationKindFromName(GetHL7RegistrarLink()->GetApplicationName());
}

std::string ApplicationShortName(TApplicationKind kind) {
  kind &= 0x7F;
  for (const auto& p : kPrograms)
    if (p.kind == kind) return std::string(p.shortName);
  return {};
}

void FillMonthNames(std::vector<TMonthName>& list) {
  static constexpr std::string_view kMonths[] = {"January", "February", "March",     "April",
                                                 "May",     "June",     "July",      "August",
                                                 "September", "October", "November", "December"};
  list.clear();
  for (int i = 0; i < 12; ++i) list.emplace_back(std::string(kMonths[i]), i + 1);
}

}  // namespace qv
