#include "framework/binary_file.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace qv {

void TebBinaryFile::SetBinaryName(const std::string& name, bool loading) {
  if (name.empty()) {
    binaryName_.clear();
    data_.clear();
    return;
  }
  binaryName_ = std::filesystem::path(name).filename().string();
  std::error_code ec;
  if (!loading && std::filesystem::is_regular_file(name, ec)) LoadFromFile(name);
}

void TebBinaryFile::LoadFromStream(std::istream& stream) {
  std::vector<uint8_t> data;
  char buffer[65536];
  while (stream) {
    stream.read(buffer, sizeof buffer);
    const auto got = static_cast<size_t>(stream.gcount());
    if (data.size() + got > kMaxSize) throw std::runtime_error("The binary file is too large");
    data.insert(data.end(), buffer, buffer + got);
  }
  data_ = std::move(data);
}

void TebBinaryFile::SaveToStream(std::ostream& stream) const {
  if (!data_.empty()) stream.write(reinterpret_cast<const char*>(data_.data()), static_cast<std::streamsize>(data_.size()));
}

void TebBinaryFile::LoadFromFile(const std::string& fileName) {
  std::ifstream in(fileName, std::ios::binary);
  if (!in) throw std::runtime_error("Cannot open file \"" + fileName + "\"");
  LoadFromStream(in);
}

bool TebBinaryFile::SameData(const TObject* other) const {
  const auto* o = dynamic_cast<const TebBinaryFile*>(other);
  if (!o) return false;
  if (IsEmpty() && o->IsEmpty()) return true;
  if (IsEmpty() != o->IsEmpty()) return false;
  if (typeid(*this) != typeid(*o)) return false;
  return data_ == o->data_;
}

bool TebBinaryFile::ShouldWriteData(const TObject* ancestor) const {
  if (!ancestor) return !IsEmpty();
  const auto* a = dynamic_cast<const TebBinaryFile*>(ancestor);
  return a && !SameData(a);
}

std::string BinaryFileToString(const TebBinaryFile& file) {
  return std::string(file.Data().begin(), file.Data().end());
}

}  // namespace qv
