/*
 * Works out which file a save writes, then replaces it by way of a temporary file beside it. Both
 * names start from FinalSaveName, so the two stay in step. SaveReplacing looks for a non-file and
 * a read-only file before it writes. Those cases and a failed replace come back as results, while
 * other write failures leave as exceptions.
 */
#include "app/collection_save.h"

#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "platform/text_case.h"
#include "util/safe_file_writer.h"

namespace fs = std::filesystem;

namespace qv {

const char* const kSaveDeleteFailed = "File save failed (unable to delete old file).";
const char* const kSaveRenameFailed = "File save failed (unable to rename new file).";

fs::path FinalSaveName(const fs::path& chosen) {
  const std::string ext = AsciiLower(chosen.extension().string());
  if (ext == ".xml" || ext == ".hl7") return chosen;
  fs::path p = chosen;
  // The last extension is swapped, not added to: "notes.v2" is saved as "notes.xml".
  return p.replace_extension(".xml");
}

fs::path TemporarySaveName(const fs::path& chosen) {
  // The extension is read after links are resolved, so a link "a.xml" to "b.hl7" gives "b.~hl7".
  fs::path p = SafeWriteTarget(FinalSaveName(chosen));
  const bool hl7 = AsciiLower(p.extension().string()) == ".hl7";
  return p.replace_extension(hl7 ? ".~hl7" : ".~xml");
}

bool IsReadOnlyFile(const fs::path& file) {
  std::error_code ec;
  const fs::file_status st = fs::status(file, ec);
  // A file that does not exist yet counts as writable here, so a first save goes ahead.
  if (ec || !fs::is_regular_file(st)) return false;
  // The super-user may write anything; a file marked read-only is still
  // not overwritten behind the user's back.
  const fs::perms writable = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
  return (st.permissions() & writable) == fs::perms::none || ::access(file.c_str(), W_OK) != 0;
}

std::string ReadOnlySaveMessage(const fs::path& file) {
  return "File save failed: \"" + file.string() + "\" is read-only.";
}

TSaveReplaceResult SaveReplacing(const fs::path& chosen, std::string_view text) {
  const fs::path final = SafeWriteTarget(FinalSaveName(chosen));
  std::error_code ec;
  const fs::file_status st = fs::symlink_status(final, ec);
  // The rename replaces an old file in one step; only something that is
  // not a file stands in its way.
  if (fs::exists(st) && !fs::is_regular_file(st)) return TSaveReplaceResult::srDeleteFailed;
  if (IsReadOnlyFile(final)) return TSaveReplaceResult::srReadOnly;
  TSafeWriteOptions options;
  options.temporaryName = TemporarySaveName(chosen).filename().string();
  try {
    WriteFileSafely(final, text, std::move(options));
  } catch (const ESafeFileWrite& e) {
    if (e.Step() == TSafeWriteStep::swReplace) return TSaveReplaceResult::srRenameFailed;
    throw;
  }
  return TSaveReplaceResult::srSaved;
}

}  // namespace qv
