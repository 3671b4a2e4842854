// Saving a collection's text under its ".xml" name: the text goes to the
// ".~xml" file beside it first, flushed to disk, and is then renamed over the
// ".xml" file, so a failed save leaves the old file as it was.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace qv {

extern const char* const kSaveDeleteFailed;  // "File save failed (unable to delete old file)."
extern const char* const kSaveRenameFailed;  // "File save failed (unable to rename new file)."

enum class TSaveReplaceResult { srSaved, srDeleteFailed, srRenameFailed };

// The chosen name with its extension replaced by ".~xml" and by ".xml".
std::filesystem::path TemporarySaveName(const std::filesystem::path& chosen);
std::filesystem::path FinalSaveName(const std::filesystem::path& chosen);

// Writes the text to the temporary name (std::runtime_error when that
// fails), then puts it in the final name's place. An old ".xml" that is not
// a file (a folder) cannot be replaced; the temporary file stays then.
TSaveReplaceResult SaveReplacing(const std::filesystem::path& chosen, std::string_view text);

// Creates or truncates the file, writes the text and flushes it to disk;
// std::runtime_error on failure.
void WriteFileFlushed(const std::filesystem::path& file, std::string_view text);

}  // namespace qv
