// Saving a collection's text under its ".xml" (or ".hl7") name: the text
// goes to the ".~xml" (".~hl7") file beside it first (opened safely, see util/safe_file_writer.h),
// flushed to disk, and is then renamed over the ".xml" file, so a failed save
// leaves the old file as it was and no ".~xml" behind. A symbolic link is
// written through to its target, and the old file's mode is kept.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace qv {

extern const char* const kSaveDeleteFailed;  // "File save failed (unable to delete old file)."
extern const char* const kSaveRenameFailed;  // "File save failed (unable to rename new file)."

enum class TSaveReplaceResult { srSaved, srDeleteFailed, srRenameFailed, srReadOnly };

// The file a save under the chosen name writes: the chosen name when it ends
// in ".xml" or ".hl7" in any case ("Mixed.XML"), else the name with ".xml".
// The text written must be the one that name's format asks for
// (ICollectionFiles::SaveToTextFor).
std::filesystem::path FinalSaveName(const std::filesystem::path& chosen);
// The ".~xml" name beside the final name (beside a link's target); ".~hl7"
// for an HL7 file.
std::filesystem::path TemporarySaveName(const std::filesystem::path& chosen);

// A file that exists and may not be written: no write permission bit, or
// the system refuses writing.
bool IsReadOnlyFile(const std::filesystem::path& file);
// "File save failed: "name" is read-only."
std::string ReadOnlySaveMessage(const std::filesystem::path& file);

// Writes the text to the temporary name, then puts it in the final name's
// place. Nothing is written over a read-only file or a folder. A failed
// write raises ESafeFileWrite (a std::runtime_error) naming the file.
TSaveReplaceResult SaveReplacing(const std::filesystem::path& chosen, std::string_view text);

}  // namespace qv
