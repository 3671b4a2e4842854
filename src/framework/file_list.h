// The sorted names of the files of a folder that match one or more patterns.
//
//   TFileList list; list.SetDirectory(dir); list.SetMask("*.hl7;*.oru");
//   list.ReadFileNames();   // list.Strings(): names without folder, sorted
#pragma once

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace qv {

class EFileListDirectoryNotSet : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

enum TFileAttr : uint8_t { ftReadOnly, ftHidden, ftSystem, ftVolumeID, ftDirectory, ftArchive, ftNormal };
using TFileType = uint8_t;  // a set of TFileAttr, one bit each
constexpr TFileType FileTypeOf(TFileAttr a) { return static_cast<TFileType>(1u << a); }

class TFileList {
 public:
  virtual ~TFileList() = default;
  const std::string& Directory() const { return directory_; }
  void SetDirectory(std::string value) { directory_ = std::move(value); }
  const std::string& Mask() const { return mask_; }
  void SetMask(std::string value) { mask_ = std::move(value); }
  TFileType FileType() const { return fileType_; }
  void SetFileType(TFileType value) { fileType_ = value; }

  // Files always; hidden ones (led by ".") with ftHidden, folders with
  // ftDirectory. Patterns are separated by ";" and matched without regard
  // to case; "*.*" matches every name.
  virtual void ReadFileNames();
  // Sorted without regard to case, each name once.
  const std::vector<std::string>& Strings() const { return names_; }

 private:
  std::string directory_;
  std::string mask_ = "*.*";
  TFileType fileType_ = FileTypeOf(ftNormal);
  std::vector<std::string> names_;
};

// The entry of the folder whose name matches without regard to case (the
// exact name first); empty when there is none.
std::filesystem::path FindEntry(const std::filesystem::path& folder, std::string_view name);

}  // namespace qv
