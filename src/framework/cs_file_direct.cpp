#include "framework/cs_file_direct.h"

#include <fcntl.h>
#include <malloc.h>
#include <sys/stat.h>
#include <sys/sysinfo.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <ctime>
#include <exception>
#include <filesystem>

#include "platform/app_paths.h"
#include "platform/published.h"
#include "util/date_time.h"
#include "util/exceptions.h"
#include "util/safe_file_writer.h"
#include "util/utf8_text.h"

namespace qv {
namespace {

namespace fs = std::filesystem;

// The longest head of the text of at most max bytes that ends on a
// character boundary.
std::string_view CutBytes(std::string_view s, size_t max) {
  size_t i = 0;
  while (i < s.size()) {
    size_t n = CharLengthAt(s, i);
    if (i + n > max) break;
    i += n;
  }
  return s.substr(0, i);
}

void PutInt(std::string& r, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) r[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

// A zero-terminated text field: at most width - 1 bytes.
void PutText(std::string& r, size_t at, size_t width, std::string_view s) {
  std::string_view cut = CutBytes(s, width - 1);
  if (!cut.empty()) std::memcpy(r.data() + at, cut.data(), cut.size());
}

// "#,#0": thousands separated by commas.
std::string Grouped(uint64_t v) {
  std::string digits = std::to_string(v);
  std::string out;
  for (size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

std::string ObjectText(const TObject* object, std::string_view text) {
  if (!object) return std::string(text);
  if (auto* component = dynamic_cast<const IComponentName*>(object))
    return object->ClassName() + "( " + component->GetComponentName() + " )." + std::string(text);
  return object->ClassName() + "." + std::string(text);
}

// The dump of one object's properties at an indent; objects already on the
// way down are named but not entered again, so a cycle ends.
void DumpProperties(const TObject& object, int level, std::vector<const TObject*>& path, std::string& out) {
  const TPropertyTable* table = PropertiesOf(object);
  if (!table) return;
  path.push_back(&object);
  const std::string indent(static_cast<size_t>(level) * 2, ' ');
  for (const TPropertyInfo* p : table->All()) {
    if (p->type == TPropType::ptObject) {
      TObject* child = p->child ? p->child(const_cast<TObject&>(object)) : nullptr;
      out += indent + p->name + "=";
      if (!child) {
        out += "nil\r\n";
      } else if (auto* component = dynamic_cast<const IComponentName*>(child)) {
        out += component->GetComponentName() + "\r\n";
      } else {
        out += "(" + child->ClassName() + ")\r\n";
        if (std::find(path.begin(), path.end(), child) == path.end()) DumpProperties(*child, level + 1, path, out);
      }
      continue;
    }
    if (!p->get) continue;
    const TPropValue value = p->get(object);
    std::string text;
    if (p->type == TPropType::ptString || p->type == TPropType::ptDialog) {
      const std::string* s = std::get_if<std::string>(&value);
      if (s && !s->empty()) text = "'" + *s + "'";
    } else {
      text = PropValueToText(*p, value);
    }
    out += indent + p->name + "=" + text + "\r\n";
  }
  path.pop_back();
}

std::string FolderOf(const std::string& path) {
  size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string(".") : path.substr(0, slash + 1);
}

}  // namespace

TLogTimeStamp ToLogTimeStamp(std::chrono::system_clock::time_point when) {
  using namespace std::chrono;
  const auto ms = duration_cast<milliseconds>(when.time_since_epoch()).count();
  std::time_t secs = static_cast<std::time_t>(ms / 1000 - (ms % 1000 < 0 ? 1 : 0));
  const int64_t milli = ms - static_cast<int64_t>(secs) * 1000;
  // The local day and second are looked up once per second of the clock:
  // a stream of entries takes the zone's lock once a second, not per entry.
  struct TLocalSecond {
    std::time_t secs = 0;
    bool known = false;
    int32_t secondOfDay = 0;
    int32_t date = 0;
  };
  thread_local TLocalSecond last;
  if (!last.known || last.secs != secs) {
    std::tm local{};
    localtime_r(&secs, &local);
    last.secondOfDay = local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec;
    // 1 January 1970 is day 719163 when 1 January 0001 is day 1.
    last.date = static_cast<int32_t>(DaysFromCivil(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday) + 719163);
    last.secs = secs;
    last.known = true;
  }
  TLogTimeStamp stamp;
  stamp.Time = static_cast<int32_t>(last.secondOfDay * 1000 + milli);
  stamp.Date = last.date;
  return stamp;
}

// ---- TebCodeSite ----

TebCodeSite::TebCodeSite() {
  char host[256] = {};
  if (gethostname(host, sizeof host - 1) == 0) computerName_ = std::string(CutBytes(host, 15));
  applicationName_ = std::string(CutBytes(fs::path(ProgramFileName()).stem().string(), 40));
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  bias_ = static_cast<int32_t>(-local.tm_gmtoff / 60);
  // Once: every record carries it.
  processId_ = static_cast<uint32_t>(getpid());
}

uint32_t TebCodeSite::GetProcessId() const { return processId_; }

std::string TebCodeSite::GetComputerName() const { return computerName_; }

std::string TebCodeSite::GetApplicationName() const { return applicationName_; }

std::string TebCodeSite::MakeRecord(int32_t type, std::string_view message, std::string_view source,
                                    std::string_view data) const {
  if (message.ends_with("\r\n")) message.remove_suffix(2);
  const TLogTimeStamp stamp = GetTimeStamp();
  std::string r(csl::kFixedSize + message.size() + data.size(), '\0');
  PutInt(r, csl::kType, static_cast<uint32_t>(type));
  PutInt(r, csl::kTime, static_cast<uint32_t>(stamp.Time));
  PutInt(r, csl::kDate, static_cast<uint32_t>(stamp.Date));
  PutInt(r, csl::kBias, static_cast<uint32_t>(bias_));
  PutInt(r, csl::kMessageLength, static_cast<uint32_t>(message.size()));
  PutInt(r, csl::kDataLength, static_cast<uint32_t>(data.size()));
  PutInt(r, csl::kProcessId, GetProcessId());
  PutInt(r, csl::kThreadId, GetThreadId());
  PutText(r, csl::kComputer, csl::kComputerWidth, GetComputerName());
  PutText(r, csl::kApplication, csl::kNameWidth, GetApplicationName());
  PutText(r, csl::kCategory, csl::kNameWidth, Category);
  PutInt(r, csl::kCategoryColor, CategoryColor);
  PutText(r, csl::kSource, csl::kNameWidth, source);
  if (!message.empty()) std::memcpy(r.data() + csl::kMessage, message.data(), message.size());
  if (!data.empty()) std::memcpy(r.data() + csl::kMessage + message.size(), data.data(), data.size());
  return r;
}

void TebCodeSite::BuildRecord(int32_t type, std::string_view message, std::string_view source,
                              std::string_view data) {
  WriteRecord(type, MakeRecord(type, message, source, data));
}

void TebCodeSite::LogText(int32_t type, std::string_view text) {
  if (Enabled) BuildRecord(type, text, {}, {});
}

void TebCodeSite::LogFormatted(int32_t type, std::string_view format, const std::vector<TFormatArg>& args) {
  if (!Enabled) return;
  std::string text;
  try {
    text = FormatText(format, args);
  } catch (const std::exception&) {
    LogCurrentException();
    return;
  }
  LogText(type, text);
}

void TebCodeSite::LogErrorText(std::string_view text) { LogText(csmError, text); }

void TebCodeSite::LogCurrentException() {
  std::string text = "Unknown exception";
  if (auto e = std::current_exception()) {
    try {
      std::rethrow_exception(e);
    } catch (const std::exception& x) {
      text = ExceptionClassName(x) + ": " + x.what();
    } catch (...) {
    }
  }
  LogText(csmError, CutBytes(text, 1024));
}

void TebCodeSite::LogNamedInteger(int32_t type, std::string_view name, int32_t value) {
  LogText(type, std::string(name) + " = " + std::to_string(value));
}

void TebCodeSite::LogNamedText(int32_t type, std::string_view name, std::string_view value) {
  std::string text(name);
  text += " = ";
  text += QuoteChar;
  text += value;
  text += QuoteChar;
  LogText(type, text);
}

void TebCodeSite::LogSeparator() { LogText(csmSeparator, {}); }

void TebCodeSite::LogMemoryStatus() {
  if (Enabled) BuildRecord(csmMemoryStatus, "Memory Status", {}, MemoryStatusText());
}

void TebCodeSite::LogEnter(std::string_view text) { LogText(csmEnterMethod, text); }
void TebCodeSite::LogEnterOf(const TObject* object, std::string_view text) { LogEnter(ObjectText(object, text)); }
void TebCodeSite::LogExit(std::string_view text) { LogText(csmExitMethod, text); }
void TebCodeSite::LogExitOf(const TObject* object, std::string_view text) { LogExit(ObjectText(object, text)); }

void TebCodeSite::LogEnterFormatted(std::string_view text, std::string_view format,
                                    const std::vector<TFormatArg>& args) {
  if (!Enabled) return;
  try {
    LogEnter(std::string(text) + " - " + FormatText(format, args));
  } catch (const EConvertError&) {
    LogCurrentException();
  }
}

void TebCodeSite::LogExitFormatted(std::string_view text, std::string_view format,
                                   const std::vector<TFormatArg>& args) {
  if (!Enabled) return;
  try {
    LogExit(std::string(text) + " - " + FormatText(format, args));
  } catch (const EConvertError&) {
    LogCurrentException();
  }
}

std::string TebCodeSite::ObjectDump(const TObject& object) {
  std::string out;
  std::vector<const TObject*> path;
  DumpProperties(object, 0, path, out);
  return out;
}

void TebCodeSite::SendObject(std::string_view source, const TObject* object) {
  if (!Enabled) return;
  if (!object) return LogText(csmError, std::string(source) + ": Call to SendObject with nil object");
  if (!PropertiesOf(*object)) return LogText(csmError, std::string(source) + ": Object has no RTTI");
  BuildRecord(csmObject, source, object->ClassName(), ObjectDump(*object));
}

std::string TebCodeSite::MemoryStatusText() {
  // The heap figures are glibc's; what it has no figure for is 0.
  const struct mallinfo2 heap = mallinfo2();
  struct sysinfo sys {};
  sysinfo(&sys);
  const uint64_t unit = sys.mem_unit ? sys.mem_unit : 1;
  const uint64_t totalPhys = sys.totalram * unit, freePhys = sys.freeram * unit;
  const uint64_t totalSwap = sys.totalswap * unit, freeSwap = sys.freeswap * unit;
  const uint64_t load = totalPhys ? 100 - freePhys * 100 / totalPhys : 0;
  std::string out;
  auto line = [&out](const char* name, uint64_t value) { out += std::string(name) + Grouped(value) + "\r\n"; };
  out += "Heap Status=\r\n";
  line("Total Address Space=", heap.arena + heap.hblkhd);
  line("Total Uncommitted=", 0);
  line("Total Committed=", heap.arena + heap.hblkhd);
  line("Total Allocated=", heap.uordblks + heap.hblkhd);
  line("TotalFree=", heap.fordblks);
  line("FreeSmall=", heap.fsmblks);
  line("FreeBig=", heap.fordblks - heap.fsmblks);
  line("Unused=", heap.keepcost);
  line("Overhead=", 0);
  line("Heap Error Code=", 0);
  out += "=\r\n";
  out += "Global Memory Status=\r\n";
  out += "Memory Load=" + std::to_string(load) + "%\r\n";
  line("Total Physical Memory=", totalPhys);
  line("Avail Physical Memory=", freePhys);
  line("Total Page File=", totalSwap);
  line("Avail Page File=", freeSwap);
  line("Total Virtual Memory=", totalPhys + totalSwap);
  line("Avail Virtual Memory=", freePhys + freeSwap);
  return out;
}

// ---- TebCSFileDirect ----

TebCSFileDirect::~TebCSFileDirect() {
  try {
    Flush();
  } catch (const ECSFileDirect&) {
  }
  CloseFile();
}

void TebCSFileDirect::SetPath(std::string_view value) {
  if (value == path_) return;
  if (KeepOpen) {
    try {
      Flush();
    } catch (const ECSFileDirect&) {
    }
    CloseFile();
  }
  std::string v(value);
  if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
  path_ = fs::path(v).replace_extension(".csl").string();
  if (!fs::is_directory(FolderOf(path_))) {
    std::string bad = path_;
    path_.clear();
    if (!SilentErrors) throw ECSFileDirect("Invalid Log file path: " + bad);
  }
}

std::string TebCSFileDirect::PartFileName(int32_t part) const {
  if (maxParts_ <= 1) return path_;
  fs::path p(path_);
  std::string ext = p.extension().string();
  if (ext.empty()) ext = ".csl";
  // The base is the path without its own extension, so that a folder whose
  // name holds the extension cannot move the parts elsewhere.
  std::string base = path_.ends_with(ext) ? path_.substr(0, path_.size() - ext.size()) : path_;
  const int width = static_cast<int>(std::floor(std::log10(static_cast<double>(maxParts_))));
  char number[32];
  std::snprintf(number, sizeof number, "%*d", width, static_cast<int>(part));
  return base + number + ext;
}

bool TebCSFileDirect::OpenFile(const std::string& name) {
  CloseFile();
  const char* failure = nullptr;
  if (fs::exists(name)) {
    fd_ = ::open(name.c_str(), O_RDWR | O_APPEND | O_CLOEXEC);
    // At level 3 and above the log carries message text: only its owner reads it.
    if (fd_ >= 0) NarrowToOwner(fd_);
  } else if (!fs::is_directory(FolderOf(name))) {
    failure = "Log file path is invalid: ";
  } else {
    fd_ = ::open(name.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
  }
  if (fd_ < 0 && !failure) failure = "Log file could not be opened: ";
  if (failure) {
    if (!SilentErrors) throw ECSFileDirect(failure + name);
    return false;
  }
  fileInUse_ = name;
  return true;
}

void TebCSFileDirect::CloseFile() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

void TebCSFileDirect::Rotate() {
  CloseFile();
  std::error_code ec;
  for (int32_t n = maxParts_ - 1; n >= 1; --n) {
    fs::remove(PartFileName(n + 1), ec);
    fs::rename(PartFileName(n), PartFileName(n + 1), ec);
  }
  fs::remove(PartFileName(1), ec);
}

off_t TebCSFileDirect::FileSize() {
  const off_t size = ::lseek(fd_, 0, SEEK_END);
  if (size < 0) {
    int err = errno;
    held_.clear();
    CloseFile();
    throw ECSFileDirect("Log file could not be read: " + fileInUse_ + ": " + std::strerror(err));
  }
  return size;
}

void TebCSFileDirect::Flush() {
  heldFrom_ = -1;
  if (held_.empty()) return;
  std::string out;
  out.swap(held_);
  if (fd_ < 0) return;
  ssize_t written = ::write(fd_, out.data(), out.size());
  if (written < 0) {
    int err = errno;
    CloseFile();
    throw ECSFileDirect("Log file could not be written: " + fileInUse_ + ": " + std::strerror(err));
  }
  if (static_cast<size_t>(written) < out.size()) {
    CloseFile();
    throw ECSFileDirect("Incomplete messages written to log file: " + fileInUse_);
  }
}

void TebCSFileDirect::BeginBatch() { batching_ = KeepOpen; }

void TebCSFileDirect::EndBatch() {
  batching_ = false;
  Flush();
}

int32_t TebCSFileDirect::WriteRecord(int32_t type, const std::string& record) {
  if (type < 0 || (type >= 12 && type <= 15) || type > 32) return 1;
  if (!(KeepOpen && fd_ >= 0)) {
    if (!OpenFile(PartFileName(1))) return 1;
  }
  // One look at the file a batch: the held records count as written.
  if (heldFrom_ < 0) heldFrom_ = FileSize();
  const off_t size = heldFrom_ + static_cast<off_t>(held_.size());
  if (maxSize_ != 0 && size >= static_cast<off_t>(maxSize_) * 1024) {
    Flush();
    Rotate();
    if (!OpenFile(PartFileName(1))) return 1;
    heldFrom_ = FileSize();
  }
  held_ += record;
  // A long batch is written in parts: the records do not wait long, nor pile up.
  if (!batching_ || held_.size() >= kHeldBytes) Flush();
  if (!KeepOpen) CloseFile();
  return 1;
}

}  // namespace qv
