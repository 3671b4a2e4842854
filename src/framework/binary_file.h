// A named binary file carried inside a form or data module (the embedded
// archetypes, data files of other modules); streamed as the property "Data".
#pragma once

#include <cstdint>
#include <istream>
#include <ostream>
#include <string>
#include <vector>

#include "platform/interfaced.h"

namespace qv {

class TebBinaryFile : public TObject {
 public:
  const std::string& BinaryName() const { return binaryName_; }
  // Keeps the file-name part; loads the named file when it exists (and the
  // owner is not loading). An empty name frees the data.
  void SetBinaryName(const std::string& name, bool loading = false);

  // The whole rest of the stream; at most the limit (a larger stream is
  // refused with a clear error and the old data stays).
  virtual void LoadFromStream(std::istream& stream);
  virtual void SaveToStream(std::ostream& stream) const;
  void LoadFromFile(const std::string& fileName);
  bool IsEmpty() const { return data_.empty(); }
  bool SameData(const TObject* other) const;
  // Whether the "Data" property is written beside an ancestor (or none).
  bool ShouldWriteData(const TObject* ancestor) const;
  const std::vector<uint8_t>& Data() const { return data_; }

  static constexpr size_t kMaxSize = 256u * 1024u * 1024u;

 private:
  std::string binaryName_;
  std::vector<uint8_t> data_;
};

std::string BinaryFileToString(const TebBinaryFile& file);

}  // namespace qv
