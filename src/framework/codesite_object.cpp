// The log entry; kept apart from the log service because it needs
// the exception family's class names.
#include <sys/syscall.h>
#include <unistd.h>

#include "framework/cs_log.h"
#include "util/exceptions.h"

namespace qv {

uint32_t CallingThreadId() {
  thread_local const uint32_t id = static_cast<uint32_t>(::syscall(SYS_gettid));
  return id;
}

// ---- TLogEntry ----

void TLogEntry::Stamp(int32_t kind) {
  kind_ = kind;
  threadId_ = CallingThreadId();
  when_ = std::chrono::system_clock::now();
}

void TLogEntry::SetEnter(const TObject* object, std::string_view method) {
  Stamp(lkEnter);
  first_ = object ? object->ClassName() : "Nil";
  second_ = method;
}

void TLogEntry::SetExit(const TObject* object, std::string_view method) {
  SetEnter(object, method);
  kind_ = lkExit;
}

void TLogEntry::SetException(const std::exception* e) {
  Stamp(lkException);
  if (!e) {
    first_ = "Nil Exception";
    second_.clear();
    return;
  }
  first_ = ExceptionClassName(*e);
  second_ = e->what();
}

void TLogEntry::SetNamedValue(int32_t type, std::string_view name, int32_t value) {
  Stamp(lkNamedValue);
  recordType_ = type;
  first_ = name;
  value_ = value;
}

void TLogEntry::SetMemory(int32_t level) {
  Stamp(lkMemory);
  recordType_ = level;
}

void TLogEntry::SetTextData(int32_t type, std::string_view caption, std::string_view text) {
  Stamp(lkTextData);
  recordType_ = type;
  first_ = caption;
  second_ = text;
}

void TLogEntry::SetPlainText(int32_t type, std::string_view text) {
  Stamp(lkPlainText);
  recordType_ = type;
  first_ = text;
}

void TLogEntry::SetStringsText(int32_t type, std::string_view caption, const std::vector<std::string>& lines) {
  Stamp(lkStrings);
  recordType_ = type;
  first_ = caption;
  second_.clear();
  for (const auto& line : lines) {
    second_ += line;
    second_ += "\r\n";
  }
}

void TLogEntry::Trim() {
  // A slot keeps what a usual entry needs, not a long text it once held.
  constexpr size_t kKept = 4096;
  if (first_.capacity() > kKept) std::string().swap(first_);
  if (second_.capacity() > kKept) std::string().swap(second_);
}

void TLogEntry::WriteTo(TebCodeSite& writer) const {
  writer.SetThreadId(threadId_);
  writer.SetTimeStamp(ToLogTimeStamp(when_));
  switch (kind_) {
    case lkEnter: writer.LogEnter(first_ + ":" + second_); break;
    case lkExit: writer.LogExit(first_ + ":" + second_); break;
    case lkException: writer.LogNamedText(csmError, "Exception", first_ + ":" + second_); break;
    case lkNamedValue: writer.LogNamedInteger(recordType_, first_, value_); break;
    case lkMemory: writer.LogMemoryStatus(); break;
    case lkTextData:
    case lkStrings: writer.LogNamedText(recordType_, first_, second_); break;
    case lkPlainText: writer.LogText(recordType_, first_); break;
    default: writer.LogNamedInteger(csmError, "Unknown Log Message", kind_); break;
  }
}

}  // namespace qv
