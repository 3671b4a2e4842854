/*
 * Turns a failed check into an EAssertionFailed that names the file without its directories:
 * src/a.cpp reads a.cpp.
 */
#include "platform/sys_exceptions.h"

#include <filesystem>

namespace qv {

void Assert(bool condition, std::string_view text, std::source_location where) {
  if (condition) return;
  std::string file = std::filesystem::path(where.file_name()).filename().string();
  throw EAssertionFailed(std::string(text) + " (" + file + ", line " + std::to_string(where.line()) + ")");
}

}  // namespace qv
