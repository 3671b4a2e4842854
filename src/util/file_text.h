// A file's bytes read whole into a buffer of their own.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace qv {

// The bytes of a file, in a buffer that is not cleared before the read fills
// it (a large text is written once, not twice).
struct TFileText {
  std::unique_ptr<char[]> Data;
  size_t Size = 0;
  std::string_view View() const { return std::string_view(Data.get(), Size); }
};

// The bytes of a file open for reading from where it stands to its end, as
// ReadOpenFile (string_utils.h) reads them, with the same errors.
TFileText ReadOpenFileText(int Fd, const std::string& FileName);

}  // namespace qv
