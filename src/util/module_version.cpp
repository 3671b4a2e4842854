#include "util/module_version.h"

#include <tuple>

#include "platform/app_paths.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <limits>
#include <filesystem>
#include <vector>


#ifndef QV_MODULE_VERSION
#define QV_MODULE_VERSION "0.0.0.0"
#endif

namespace qv {

TExeStream& TExeStream::operator=(TExeStream&& other) noexcept {
  if (this != &other) {
    Close();
    fd_ = other.fd_;
    other.fd_ = -1;
  }
  return *this;
}

void TExeStream::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

void TExeStream::Open(const std::string& fileName) {
  Close();
  const int fd = ::open(fileName.c_str(), O_RDONLY | O_CLOEXEC);
  struct stat st {};
  if (fd >= 0 && ::fstat(fd, &st) == 0 && !S_ISDIR(st.st_mode)) {
    fd_ = fd;
    return;
  }
  if (fd >= 0) ::close(fd);
  throw EFOpenError("Cannot open file \"" + fileName + "\"");
}

size_t TExeStream::ReadAt(uint64_t offset, void* buf, size_t size) {
  std::memset(buf, 0, size);
  // Offsets past what a file offset can hold read nothing, as a failed seek.
  if (fd_ < 0 || offset > static_cast<uint64_t>(std::numeric_limits<off_t>::max())) return 0;
  size_t got = 0;
  while (got < size) {
    const ssize_t n = ::pread(fd_, static_cast<char*>(buf) + got, size - got, static_cast<off_t>(offset + got));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += static_cast<size_t>(n);
  }
  return got;
}

uint16_t ReadLE16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
uint32_t ReadLE32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}
uint32_t Swap32(uint32_t v) {
  return (v >> 24) | ((v >> 8) & 0xFF00) | ((v << 8) & 0xFF0000) | (v << 24);
}

// ---- PE

bool TPEFile::LoadFromFile(const std::string& fileName) {
  stream_.Open(fileName);
  Arch = 0;
  Platform = 0;
  IsPE32 = IsPE32Plus = false;
  stream_.ReadAt(0, DOSHeader, sizeof DOSHeader);
  uint32_t peOffset = ReadLE32(DOSHeader + 60);
  if (DOSHeader[0] != 'M' || DOSHeader[1] != 'Z' || peOffset >= 1024) return false;
  stream_.ReadAt(peOffset, Header, sizeof Header);
  if (Header[0] != 'P' || Header[1] != 'E' || Header[2] != 0 || Header[3] != 0)
    throw std::runtime_error("Invalild EXE File PE signature not found");
  switch (ReadLE16(Header + 4)) {
    case 0x14C: Arch = 1; Platform = 1; break;
    case 0x200: Arch = 3; Platform = 2; break;
    case 0x8664: Arch = 2; Platform = 2; break;
    default: break;
  }
  uint16_t magic = ReadLE16(Header + 24);  // after the signature and the file header
  IsPE32Plus = magic == 0x20B;
  IsPE32 = magic == 0x10B;
  return true;
}

std::string TPEFile::GetArchName() const {
  switch (Arch) {
    case 1: return "i386";
    case 2: return "x64";
    case 3: return "IA64";
    default: return "unknown";
  }
}

std::string TPEFile::GetPlatformName() const {
  switch (Platform) {
    case 1: return "win32";
    case 2: return "win64";
    default: return "unknownOSplatform";
  }
}

std::string TPEFile::GetDescription() const { return GetPlatformName() + "-" + GetArchName(); }

// ---- Mach-O

bool TMachOFile::LoadFromFile(const std::string& fileName) {
  stream_.Open(fileName);
  return ReadHeader(0, stream_);
}

bool TMachOFile::ReadHeader(uint64_t offset, TExeStream& stream) {
  CPU = 0;
  IsLibrary = IsExecutable = Is32 = Is64 = Swapped = false;
  uint8_t raw[28];
  stream.ReadAt(offset, raw, sizeof raw);
  for (int i = 0; i < 7; ++i) Header[i] = ReadLE32(raw + 4 * i);
  switch (Header[0]) {
    case 0xFEEDFACE: Is32 = true; break;
    case 0xCEFAEDFE: Is32 = true; Swapped = true; break;
    case 0xFEEDFACF: Is64 = true; break;
    case 0xCFFAEDFE: Is64 = true; Swapped = true; break;
    default: return false;
  }
  auto field = [this](int i) { return Swapped ? Swap32(Header[i]) : Header[i]; };
  switch (field(1)) {
    case 7: CPU = 1; break;
    case 0x1000007: CPU = 2; break;
    case 18: CPU = 3; break;
    case 0x1000012: CPU = 4; break;
    default: CPU = 0; break;
  }
  IsExecutable = field(3) == 2;
  IsLibrary = field(3) == 6;
  return true;
}

std::string TMachOFile::GetArchName() const {
  switch (CPU) {
    case 1: return "i386";
    case 2: return "X86_64";
    case 3: return "ppc";
    case 4: return "ppc64";
    default: return "unknown";
  }
}

std::string TMachOFile::GetPlatformName() const {
  if (Is64) return "darwin64";
  if (Is32) return "darwin32";
  return std::string();
}

std::string TMachOFile::GetDescription() const { return GetPlatformName() + "-" + GetArchName(); }

// ---- universal Mach-O

bool TFATFile::LoadFromFile(const std::string& fileName) {
  stream_.Open(fileName);
  IsFat = Swapped = false;
  Description.clear();
  uint8_t raw[8];
  stream_.ReadAt(0, raw, sizeof raw);
  Header[0] = ReadLE32(raw);
  Header[1] = ReadLE32(raw + 4);
  if (Header[0] == 0xBEBAFECA)
    Swapped = true;
  else if (Header[0] != 0xCAFEBABE)
    return false;
  IsFat = true;
  uint32_t count = Swapped ? Swap32(Header[1]) : Header[1];
  std::vector<std::string> descriptions;
  TMachOFile macho;
  for (uint32_t i = 0; i < count; ++i) {
    uint8_t rec[20];
    // A count beyond the end of the file describes records that are not there.
    if (stream_.ReadAt(8 + 20ull * i, rec, sizeof rec) < sizeof rec) break;
    for (int k = 0; k < 5; ++k) Arch[k] = Swapped ? Swap32(ReadLE32(rec + 4 * k)) : ReadLE32(rec + 4 * k);
    macho.ReadHeader(Arch[2], stream_);
    descriptions.push_back(macho.GetDescription());
  }
  std::sort(descriptions.begin(), descriptions.end());
  for (size_t i = 0; i < descriptions.size(); ++i) {
    if (i) Description += "/";
    Description += descriptions[i];
  }
  return true;
}

// ---- ELF

bool TElfFile::LoadFromFile(const std::string& fileName) {
  stream_.Open(fileName);
  return ReadHeader(0, stream_);
}

bool TElfFile::ReadHeader(uint64_t offset, TExeStream& stream) {
  Is32 = Is64 = valid_ = false;
  stream.ReadAt(offset, Header, sizeof Header);
  if (Header[0] != 0x7F || Header[1] != 'E' || Header[2] != 'L' || Header[3] != 'F') return false;
  if (Header[4] != 1 && Header[4] != 2) return false;
  if (Header[6] == 0 || ReadLE32(Header + 20) == 0) return false;
  Is32 = Header[4] == 1;
  Is64 = Header[4] == 2;
  valid_ = true;
  return true;
}

std::string TElfFile::GetOSABIName() const {
  switch (Header[7]) {
    case 0: return "SysV";
    case 1: return "HPUX";
    case 2: return "NetBSD";
    case 3: return "Linux";
    case 6: return "Solaris";
    case 7: return "IBM_AIX";
    case 8: return "SGI_Irix";
    case 9: return "FreeBSD";
    case 10: return "Compaq_TRU64_UNIX";
    case 11: return "Novell_Modesto";
    case 12: return "OpenBSD";
    case 97: return "ARM";
    case 255: return "Standalone_(embedded)_application";
    default: return std::string();
  }
}

std::string TElfFile::GetClassName() const {
  if (Is32) return "-32";
  if (Is64) return "-64";
  return std::string();
}

std::string TElfFile::GetMachineName() const {
  // Several texts are cut to 33 characters, as the system has always
  // written them.
  // Sorted by number: looked up without building anything.
  struct TName {
    uint16_t machine;
    const char* name;
  };
  static constexpr TName names[] = {
      {0, "No machine"},
      {1, "AT&T WE 32100"},
      {2, "SPARC"},
      {3, "i386"},
      {4, "m68k"},
      {5, "m88k"},
      {7, "i80860"},
      {8, "MIPS R3000 big-endian"},
      {9, "IBM System/370"},
      {10, "MIPS R3000 little-endian"},
      {15, "HPPA"},
      {17, "Fujitsu VPP500"},
      {18, "Sun's \"v8plus\""},
      {19, "Intel 80960"},
      {20, "ppc"},
      {21, "ppc_64"},
      {22, "IBM S390"},
      {36, "NEC V800 series"},
      {37, "Fujitsu FR20"},
      {38, "TRW RH-32"},
      {39, "Motorola RCE"},
      {40, "ARM"},
      {41, "Digital Alpha"},
      {42, "Hitachi SH"},
      {43, "SPARC v9 64-bit"},
      {44, "Siemens Tricore"},
      {45, "Argonaut RISC Core"},
      {46, "Hitachi H8/300"},
      {47, "Hitachi H8/300H"},
      {48, "Hitachi H8S"},
      {49, "Hitachi H8/500"},
      {50, "Intel Merced"},
      {51, "Stanford MIPS-X"},
      {52, "Motorola Coldfire"},
      {53, "Motorola M68HC12"},
      {54, "Fujitsu MMA Multimedia Accelerato"},
      {55, "Siemens PCP"},
      {56, "Sony nCPU embeeded RISC"},
      {57, "Denso NDR1 microprocessor"},
      {58, "Motorola Start*Core processor"},
      {59, "Toyota ME16 processor"},
      {60, "STMicroelectronic ST100 processor"},
      {61, "Advanced Logic Corp. Tinyj emb.fa"},
      {62, "x86_64"},
      {63, "Sony DSP Processor"},
      {66, "Siemens FX66 microcontroller"},
      {67, "STMicroelectronics ST9+ 8/16 mc"},
      {68, "STmicroelectronics ST7 8 bit mc"},
      {69, "Motorola MC68HC16 microcontroller"},
      {70, "Motorola MC68HC11 microcontroller"},
      {71, "Motorola MC68HC08 microcontroller"},
      {72, "Motorola MC68HC05 microcontroller"},
      {73, "Silicon Graphics SVx"},
      {74, "STMicroelectronics ST19 8 bit mc"},
      {75, "Digital VAX"},
      {76, "Axis Communications 32-bit embedded processor"},
      {77, "Infineon Technologies 32-bit embedded processor"},
      {78, "Element 14 64-bit DSP Processor"},
      {79, "LSI Logic 16-bit DSP Processor"},
      {80, "Donald Knuth's educational 64-bit"},
      {81, "Harvard University machine-independent object files"},
      {82, "SiTera Prism"},
      {83, "Atmel AVR 8-bit microcontroller"},
      {84, "Fujitsu FR30"},
      {85, "Mitsubishi D10V"},
      {86, "Mitsubishi D30V"},
      {87, "NEC v850"},
      {88, "Mitsubishi M32R"},
      {89, "Matsushita MN10300"},
      {90, "Matsushita MN10200"},
      {91, "picoJava"},
      {92, "OpenRISC 32-bit embedded processor"},
      {93, "ARC Cores Tangent-A5"},
      {94, "Tensilica Xtensa Architecture"},
      {0x9026, "ALPHA"},
  };
  const uint16_t machine = ReadLE16(Header + 18);
  const auto it = std::lower_bound(std::begin(names), std::end(names), machine,
                                   [](const TName& n, uint16_t m) { return n.machine < m; });
  return it == std::end(names) || it->machine != machine ? std::string() : it->name;
}

std::string TElfFile::GetDescription() const {
  if (!valid_) return std::string();
  return GetOSABIName() + GetClassName() + "-" + GetMachineName();
}

// ---- type and version

std::string DetermineExeType(const std::string& fileName) {
  {
    TPEFile pe;
    if (pe.LoadFromFile(fileName)) {
      std::string d = pe.GetDescription();
      if (!d.empty()) return d;
    }
  }
  {
    TMachOFile macho;
    if (macho.LoadFromFile(fileName)) {
      std::string d = macho.GetDescription();
      if (!d.empty()) return d;
    }
  }
  {
    TFATFile fat;
    if (fat.LoadFromFile(fileName) && !fat.Description.empty()) return fat.Description;
  }
  TElfFile elf;
  if (elf.LoadFromFile(fileName)) return elf.GetDescription();
  return std::string();
}

std::string BuildVersionText() { return QV_MODULE_VERSION; }

std::string ThisProgramFile() { return ProgramPath().string(); }

namespace {
// Only this program carries a version: the one its build was given.
bool IsThisProgram(const std::string& fileName) {
  std::error_code ec;
  return std::filesystem::equivalent(fileName, ThisProgramFile(), ec) && !ec;
}
}  // namespace

bool GetModuleVersion(const std::string& fileName, uint16_t& major, uint16_t& minor, uint16_t& release,
                      uint16_t& build, std::string& exeType) {
  exeType = DetermineExeType(fileName);
  if (!IsThisProgram(fileName)) return false;
  TModuleVersion v;
  v.SetVersionText(BuildVersionText());
  major = v.Major;
  minor = v.Minor;
  release = v.Release;
  build = v.Build;
  return true;
}

TModuleVersion TModuleVersion::CreateForFile(const std::string& fileName) {
  TModuleVersion v;
  v.FileName = fileName;
  GetModuleVersion(fileName, v.Major, v.Minor, v.Release, v.Build, v.ExeType);
  return v;
}

bool TModuleVersion::IsNewerThan(const TModuleVersion& other) const {
  if (Major == 0 && Minor == 0 && Release == 0 && Build == 0) return false;
  return std::tie(Major, Minor, Release, Build) > std::tie(other.Major, other.Minor, other.Release, other.Build);
}

std::string TModuleVersion::GetVersionText() const {
  std::string s = std::to_string(Major) + "." + std::to_string(Minor);
  if (Release != 0) s += "." + std::to_string(Release);
  if (Build != 0) s += " (Build " + std::to_string(Build) + ")";
  return s + " [" + ExeType + "]";
}

void TModuleVersion::SetVersionText(const std::string& text) {
  uint16_t* parts[4] = {&Major, &Minor, &Release, &Build};
  std::string_view rest = text;
  for (auto* part : parts) {
    std::string_view piece = rest.substr(0, rest.find('.'));
    rest = piece.size() < rest.size() ? rest.substr(piece.size() + 1) : std::string_view();
    int v = 0;
    auto [p, ec] = std::from_chars(piece.data(), piece.data() + piece.size(), v);
    *part = ec == std::errc() && p == piece.data() + piece.size() && !piece.empty() ? static_cast<uint16_t>(v) : 0;
  }
}

}  // namespace qv
