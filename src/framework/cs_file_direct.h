// The binary log record and the writer that appends records to ".csl" files.
// TebCodeSite turns a log call into one record (fixed header, message, data,
// closing zero); TebCSFileDirect appends it to the current file, opening and
// closing the file for every record so that other programs can read the log,
// and rotates a fixed number of numbered parts when the current one is full.
//
//   TebCSFileDirect w;
//   w.SetPath(dir + "LOG/Site.csl"); w.SetMaxSize(4000); w.SetMaxParts(3);
//   w.SetThreadId(id); w.SetTimeStamp(stamp);
//   w.LogNamedText(25, "Caption", "text");   // writes Site1.csl
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "framework/format_text.h"
#include "platform/interfaced.h"

namespace qv {

class ECSFileDirect : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The time of an entry as a record stores it: milliseconds since local
// midnight, and days since 1 January 0001 plus one.
struct TLogTimeStamp {
  int32_t Time = 0;
  int32_t Date = 0;
};
TLogTimeStamp ToLogTimeStamp(std::chrono::system_clock::time_point when);

// Record types the system writes.
enum : int32_t {
  csmLevel0 = 0,
  csmError = 2,
  csmObject = 4,
  csmEnterMethod = 9,
  csmExitMethod = 10,
  csmSeparator = 11,
  csmMemoryStatus = 20,
  csmLevel1 = 24,  // levels 1 to 6 are 24 to 29
  csmLevelAbove = 30,
};

// Offsets and widths of the record header.
namespace csl {
inline constexpr size_t kType = 0, kTime = 4, kDate = 8, kBias = 12, kMessageLength = 16, kDataLength = 20,
                        kProcessId = 24, kThreadId = 28, kReserved = 32, kComputer = 74, kApplication = 90,
                        kCategory = 131, kCategoryColor = 172, kSource = 176, kMessage = 217;
inline constexpr size_t kReservedWidth = 42, kComputerWidth = 16, kNameWidth = 41;
// A record is this many bytes plus its message and data.
inline constexpr size_t kFixedSize = 218;
}  // namespace csl

// What the log names as a component: an object with a name of its own.
class IComponentName {
 public:
  virtual ~IComponentName() = default;
  virtual std::string GetComponentName() const = 0;
};

class TebCodeSite : public TObject {
 public:
  TebCodeSite();
  ~TebCodeSite() override = default;

  bool Enabled = true;
  std::string Category;
  uint32_t CategoryColor = 0xFF000005;
  std::string DateTimeFormat;  // kept, used by no operation
  std::string HexNumPrefix = "$";
  int32_t HexViewWidth = 8;
  char QuoteChar = '\'';

  // What goes into the next record; the caller sets them before each send.
  void SetThreadId(uint32_t id) { threadId_ = id; }
  void SetTimeStamp(TLogTimeStamp stamp) { timeStamp_ = stamp; }

  virtual TLogTimeStamp GetTimeStamp() const { return timeStamp_; }
  virtual uint32_t GetProcessId() const;
  virtual uint32_t GetThreadId() const { return threadId_; }
  // At most 15 characters; empty when the system gives none.
  virtual std::string GetComputerName() const;
  // The program's file name without folder and extension, at most 40 characters.
  virtual std::string GetApplicationName() const;
  // The record as a whole; does nothing here.
  virtual int32_t WriteRecord(int32_t type, const std::string& record) { return 0; }
  // Records between the two may be held and go out together at EndBatch,
  // which raises what their writes would have; nothing is held here.
  virtual void BeginBatch() {}
  virtual void EndBatch() {}
  virtual void BuildRecord(int32_t type, std::string_view message, std::string_view source, std::string_view data);
  // The record bytes BuildRecord passes on.
  std::string MakeRecord(int32_t type, std::string_view message, std::string_view source, std::string_view data) const;

  void LogText(int32_t type, std::string_view text);
  // The formatted text (FormatText); a pattern that does not fit its values
  // logs that error instead.
  void LogFormatted(int32_t type, std::string_view format, const std::vector<TFormatArg>& args);
  void LogErrorText(std::string_view text);
  // Type 2 with the description of the exception being handled.
  void LogCurrentException();
  void LogNamedInteger(int32_t type, std::string_view name, int32_t value);
  void LogNamedText(int32_t type, std::string_view name, std::string_view value);
  void LogSeparator();
  // Type 20, "Memory Status", with the heap and system memory figures as data.
  void LogMemoryStatus();
  virtual void LogEnter(std::string_view text);
  virtual void LogEnterOf(const TObject* object, std::string_view text);
  virtual void LogExit(std::string_view text);
  virtual void LogExitOf(const TObject* object, std::string_view text);
  // text + " - " + the formatted text.
  virtual void LogEnterFormatted(std::string_view text, std::string_view format, const std::vector<TFormatArg>& args);
  virtual void LogExitFormatted(std::string_view text, std::string_view format, const std::vector<TFormatArg>& args);
  // A type-4 record of the object's published properties, one line each
  // ("Name='x'", nested objects one level deeper), source as the message and
  // the class name as the source; no object or no properties give an error.
  virtual void SendObject(std::string_view source, const TObject* object);
  // The dump lines SendObject writes, each ended by CR LF.
  static std::string ObjectDump(const TObject& object);

  // The memory lines of LogMemoryStatus, each ended by CR LF.
  static std::string MemoryStatusText();

 private:
  std::string computerName_;
  std::string applicationName_;
  int32_t bias_ = 0;
  uint32_t processId_ = 0;
  uint32_t threadId_ = 0;
  TLogTimeStamp timeStamp_;
};

class TebCSFileDirect : public TebCodeSite {
 public:
  TebCSFileDirect() = default;
  ~TebCSFileDirect() override;

  bool KeepOpen = false;
  bool SilentErrors = true;

  const std::string& GetPath() const { return path_; }
  // Quotes around the value are dropped and the extension becomes ".csl";
  // a folder that does not exist leaves the path empty (and raises unless
  // errors are silent).
  virtual void SetPath(std::string_view value);
  int32_t GetMaxSize() const { return maxSize_; }
  void SetMaxSize(int32_t kilobytes) { maxSize_ = kilobytes; }
  int32_t GetMaxParts() const { return maxParts_; }
  // At most kMaxLogParts: each rotation walks every part name, so a stored
  // count in the millions would stall the log thread (and the program's
  // end, which waits for it).
  static constexpr int32_t kMaxLogParts = 999;
  void SetMaxParts(int32_t parts) { maxParts_ = std::min(parts, kMaxLogParts); }

  // The file of a part: Path itself for one part, else Path with the number
  // before its extension ("Site2.csl").
  std::string PartFileName(int32_t part) const;

  // Drops the types that are never written; appends the rest to part 1,
  // rotating first when it is full. Raises ECSFileDirect on a short or
  // failed write.
  int32_t WriteRecord(int32_t type, const std::string& record) override;
  // With the file kept open, a batch's records go out in one write; the
  // size limit is still checked before each record, at the size the file
  // has with the held records.
  void BeginBatch() override;
  void EndBatch() override;

 private:
  bool OpenFile(const std::string& name);
  void CloseFile();
  void Rotate();
  // The file's size, raising when it cannot be read.
  off_t FileSize();
  // Writes the held records.
  void Flush();

  std::string path_;
  int32_t maxSize_ = 0;
  int32_t maxParts_ = 1;
  int fd_ = -1;
  std::string fileInUse_;
  static constexpr size_t kHeldBytes = 64 * 1024;
  bool batching_ = false;
  std::string held_;
  off_t heldFrom_ = -1;  // the file's size before the held records
};

}  // namespace qv
