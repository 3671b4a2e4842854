// Names the platform and processor of an executable or library from its
// header ("win32-i386", "darwin32-i386/darwin32-ppc", "SysV-64-x86_64") and
// reads its version, combined by TModuleVersion into "1.2.3 (Build 45)
// [win32-i386]". Linux files carry no version resource: this program's own
// version comes from the build.
#pragma once

#include <cstdint>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>

#include "platform/interfaced.h"

namespace qv {

// A file that cannot be opened for reading.
class EFOpenError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A file opened read-only; multi-byte fields little-endian unless swapped.
class TExeStream {
 public:
  TExeStream() = default;
  TExeStream(TExeStream&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
  TExeStream& operator=(TExeStream&& other) noexcept;
  TExeStream(const TExeStream&) = delete;
  TExeStream& operator=(const TExeStream&) = delete;
  ~TExeStream() { Close(); }

  // Raises EFOpenError when the file cannot be opened.
  void Open(const std::string& fileName);
  bool IsOpen() const { return fd_ >= 0; }
  // Reads up to size bytes at the offset; the rest of buf is zeroed.
  // Returns the number of bytes read.
  size_t ReadAt(uint64_t offset, void* buf, size_t size);

 private:
  void Close();
  // A plain descriptor: a stream object would set up the locale machinery
  // for a few header reads, and the program's own header is read at start.
  int fd_ = -1;
};

uint16_t ReadLE16(const uint8_t* p);
uint32_t ReadLE32(const uint8_t* p);
uint32_t Swap32(uint32_t v);

// Windows PE.
class TPEFile : public TObject {
 public:
  bool LoadFromFile(const std::string& fileName);
  std::string GetArchName() const;
  std::string GetPlatformName() const;
  std::string GetDescription() const;

  uint8_t Header[52] = {};
  uint8_t Arch = 0;  // 0 unknown, 1 i386, 2 x64, 3 IA64
  uint8_t DOSHeader[64] = {};
  bool IsPE32Plus = false;
  bool IsPE32 = false;
  uint8_t Platform = 0;  // 0 unknown, 1 win32, 2 win64

 private:
  TExeStream stream_;
};

// Mach-O.
class TMachOFile : public TObject {
 public:
  bool LoadFromFile(const std::string& fileName);
  // Reads a header at an offset of an open stream (one architecture of a
  // universal file).
  bool ReadHeader(uint64_t offset, TExeStream& stream);
  std::string GetArchName() const;
  std::string GetPlatformName() const;
  std::string GetDescription() const;

  uint8_t CPU = 0;  // 0 unknown, 1 i386, 2 X86_64, 3 ppc, 4 ppc64
  bool IsLibrary = false;
  bool IsExecutable = false;
  bool Is32 = false;
  bool Is64 = false;
  uint32_t Header[7] = {};  // magic, CPU type, subtype, file type, command count, size, flags
  bool Swapped = false;

 private:
  TExeStream stream_;
};

// Universal Mach-O with several architectures.
class TFATFile : public TObject {
 public:
  bool LoadFromFile(const std::string& fileName);

  bool IsFat = false;
  uint32_t Arch[5] = {};    // CPU type, subtype, offset, size, alignment
  uint32_t Header[2] = {};  // magic, architecture count
  bool Swapped = false;
  std::string Description;

 private:
  TExeStream stream_;
};

// ELF.
class TElfFile : public TObject {
 public:
  bool LoadFromFile(const std::string& fileName);
  bool ReadHeader(uint64_t offset, TExeStream& stream);
  std::string GetOSABIName() const;
  std::string GetClassName() const;
  std::string GetMachineName() const;
  std::string GetDescription() const;

  bool Is32 = false;
  bool Is64 = false;
  uint8_t Header[64] = {};

 private:
  bool valid_ = false;
  TExeStream stream_;
};

// The first description of the PE, Mach-O, universal and ELF readers;
// empty when none recognises the file.
std::string DetermineExeType(const std::string& fileName);

// The file's version numbers (false when it has none) and its type.
bool GetModuleVersion(const std::string& fileName, uint16_t& major, uint16_t& minor, uint16_t& release,
                      uint16_t& build, std::string& exeType);

class TModuleVersion : public TObject {
 public:
  TModuleVersion() = default;
  static TModuleVersion CreateForFile(const std::string& fileName);

  // "1.2", then ".3" when release is not 0, " (Build 45)" when build is not
  // 0, and always " [type]".
  std::string GetVersionText() const;
  // Up to four dotted parts; a missing or non-numeric part gives 0.
  void SetVersionText(const std::string& text);
  void SetExeType(const std::string& text) { ExeType = text; }
  // True when this version is not 0.0.0.0 and is greater than the other,
  // compared part by part from major to build.
  bool IsNewerThan(const TModuleVersion& other) const;

  std::string FileName;
  uint16_t Major = 0;
  uint16_t Minor = 0;
  uint16_t Release = 0;
  uint16_t Build = 0;
  std::string ExeType;
};

// The version of this program, as the build gives it ("1.0.0.1").
std::string BuildVersionText();
// The running executable's file (from /proc/self/exe).
std::string ThisProgramFile();

}  // namespace qv
